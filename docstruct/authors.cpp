/*
 * Looks names up in the document's author table, appends those that are missing, and derives the
 * current user's initials. Comments and tracked changes keep the index that comes back, so entries
 * are added only at the end.
 */
#include "docstruct/authors.h"

#include <cwchar>

#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docstruct/revision_authors.h"
#include "services/char_classes.h"
#include "docmodel/document_heaps.h"

namespace {

// The first letter of each word of the name.
void InitialsOf(const wchar_t* name, wchar_t* out, int capacity) {
    int n = 0;
    bool atWordStart = true;
    for (const wchar_t* c = name; *c && n < capacity; ++c) {
        const bool letter = IsAlphanumericChar(*c) != 0;
        // An apostrophe doesn't start a new word: "Ann O'Neil" gives "AO", not "AON".
        if (letter && atWordStart) out[n++] = *c;
        atWordStart = !letter && *c != L'\'';
    }
    if (n < capacity) out[n] = 0;
}

}  // namespace

int AddAuthor(Document* doc, const wchar_t* name) {
    if (!name) return -1;
    DocTable<wchar_t*>& t = doc->authors;
    const size_t length = wcslen(name);
    for (int i = 0; i < t.count; ++i) {
        const wchar_t* slot = t.items[i];
        if (!slot) continue;
        // An empty name matches only an empty entry, without asking the comparison.
        if (length > 0 ? CompareWideStrings(slot, name, 1) == 0 : slot[0] == 0) return i;
    }
    auto* items = static_cast<wchar_t**>(
        GrowDocumentTable(doc, t.items, t.count, sizeof(wchar_t*), t.count + 1, true));
    if (!items) return -1;
    t.items = items;
    auto* copy = static_cast<wchar_t*>(AllocDocumentBlock(doc, uint32_t(length + 1) * sizeof(wchar_t)));
    if (copy) wmemcpy(copy, name, length + 1);
    // The slot is taken even when the copy failed; it then stays null and the search above passes
    // over it.
    items[t.count] = copy;
    return t.count++;
}

int MakeUserAuthor(Document* doc, wchar_t* initials, int capacity) {
    // The user's name is the one tracked changes are stamped with; the
    // initials are taken from its words.
    wchar_t name[128];
    const int index = GetCurrentAuthorIndex(doc, name, 128);
    if (initials && capacity > 0) InitialsOf(name, initials, capacity);
    return index;
}
