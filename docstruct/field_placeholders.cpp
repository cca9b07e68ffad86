// The texts shown in place of field results while a document shows field
// codes: string list 15802 of the language file, kept from first use until
// the interface language changes.
#include <cwchar>

#include "base/string_functions.h"
#include "docstruct/field_evaluation.h"
#include "services/language_file.h"

namespace {

constexpr uint32_t kPlaceholderList = LIST_ID(15802);

void* gPlaceholders = nullptr;
int gPlaceholderCount = 0;
// Set before the load is tried, so a failed load is not repeated on every call; only
// FreeFieldPlaceholderTexts clears it.
bool gPlaceholdersTried = false;

const wchar_t* Entry(int index) {
    if (!gPlaceholdersTried) {
        gPlaceholdersTried = true;
        gPlaceholders = LoadLanguageStringList(kPlaceholderList, &gPlaceholderCount);
        if (!gPlaceholders) gPlaceholderCount = 0;
    }
    if (!gPlaceholders || index < 0 || index >= gPlaceholderCount) return nullptr;
    return static_cast<wchar_t**>(gPlaceholders)[index];
}

}  // namespace

// Pointers from GetFieldPlaceholderFormat lead into this list and must not be kept across this
// call.
void FreeFieldPlaceholderTexts() {
    FreeLanguageStringList(gPlaceholders);
    gPlaceholders = nullptr;
    gPlaceholderCount = 0;
    gPlaceholdersTried = false;
}

void ReloadFieldPlaceholderTexts() {
    FreeFieldPlaceholderTexts();
    // Asking for any entry triggers the load at once.
    Entry(0);
}

// The buffer must hold readable text on entry, since its old content is cleared up to its
// terminator. A missing entry leaves it untouched.
void GetFieldPlaceholderText(wchar_t* buffer, int capacity, int index) {
    const wchar_t* entry = Entry(index);
    if (!entry || capacity <= 0) return;
    for (int i = 0; i < capacity && buffer[i]; ++i) buffer[i] = 0;
    int i = 0;
    for (; entry[i] && i < capacity - 1; ++i) buffer[i] = entry[i];
    buffer[i] = 0;
}

const wchar_t* GetFieldPlaceholderFormat(int index) {
    const wchar_t* entry = Entry(index);
    return entry ? entry : L"";
}

// Only the first %s takes the text; later ones and other percent sequences are copied as they
// stand, and %% gives one percent sign. "<%s> 5%%" with "Date" becomes "<Date> 5%". Output that is
// too long is cut and still terminated.
void ApplyTextFormat(const wchar_t* format, const wchar_t* text, wchar_t* out, int capacity) {
    if (capacity <= 0) return;
    int n = 0;
    bool used = false;
    for (const wchar_t* p = format; *p && n < capacity - 1; ++p) {
        if (!used && p[0] == L'%' && p[1] == L's') {
            for (const wchar_t* t = text; *t && n < capacity - 1; ++t) out[n++] = *t;
            used = true;
            ++p;
        } else if (p[0] == L'%' && p[1] == L'%') {
            out[n++] = L'%';
            ++p;
        } else {
            out[n++] = *p;
        }
    }
    out[n] = 0;
}
