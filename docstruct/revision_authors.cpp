/*
 * Supplies the name that changes are stamped with and maps author indexes to names and colours. A
 * name given to SetCurrentAuthorName is kept in file-wide state and used from then on; null goes
 * back to asking Windows. GetCurrentAuthorIndex turns the name in force into an index of the
 * document's table.
 */
#include "docstruct/revisions.h"
#include "docstruct/revision_authors.h"

#include <windows.h>

#include <cwchar>

#include "docmodel/document.h"
#include "docstruct/authors.h"
#include "docstruct/revisions.h"

namespace {

wchar_t g_authorName[128];
bool g_authorNameSet = false;

void CurrentUserName(wchar_t* out, int capacity) {
    out[0] = 0;
    if (g_authorNameSet) {
        wcsncpy(out, g_authorName, size_t(capacity) - 1);
        out[capacity - 1] = 0;
        return;
    }
    DWORD size = DWORD(capacity);
    // When the call fails, the name is empty.
    if (!GetUserNameW(out, &size)) out[0] = 0;
}

}  // namespace

void SetCurrentAuthorName(const wchar_t* name) {
    g_authorNameSet = name != nullptr;
    g_authorName[0] = 0;
    if (name) {
        wcsncpy(g_authorName, name, 127);
        g_authorName[127] = 0;
    }
}

int GetCurrentAuthorIndex(Document* doc, wchar_t* name, int capacity) {
    wchar_t user[128];
    CurrentUserName(user, 128);
    if (name && capacity > 0) {
        wcsncpy(name, user, size_t(capacity) - 1);
        name[capacity - 1] = 0;
    }
    return AddAuthor(doc, user);
}

int GetAuthorColour(const Document*, int author) {
    static const int kColours[14] = {15, 5, 1, 2, 3, 4, 6, 12, 8, 9, 10, 11, 13, 14};
    if (author < 0) author = 0;
    // Colours repeat after 14 authors: index 14 gives 15 again, as index 0 does.
    return kColours[author % 14];
}

const wchar_t* GetAuthorName(const Document* doc, int author) {
    if (author < 0 || author >= doc->authors.count) return nullptr;
    return doc->authors.items[author];
}
