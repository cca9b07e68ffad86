/*
 * Maps rows of the editor's list to colour positions and edits the colour arrays behind them. Row
 * questions go through ColourPositionOfRow and RowOfColourPosition, so the shift for hidden
 * built-ins is made in one place. The array functions work on a list and count passed by the
 * caller, look entries up by name and answer with an index, -1 or a success flag. Adding replaces
 * the array and removing shifts its entries, so a pointer to an entry must not be kept across
 * either.
 */
#include "dialogs/graphics/colour_editor_lists.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "base/memory.h"
#include "base/string_functions.h"
#include "dialogs/message_box.h"
#include "services/language_file.h"

namespace {

void CopyName(wchar_t* out, const wchar_t* name) {
    wcsncpy(out, name ? name : L"", kColourNameCapacity - 1);
    out[kColourNameCapacity - 1] = 0;
}

int BuiltInsShown(const ColourEditorState* s) { return s->showBuiltIns && s->builtInCount > 0 ? 1 : 0; }

}  // namespace

int DocumentColourCount(const ColourEditorState* s) { return s->documentCount ? *s->documentCount : 0; }

// With 16 built-ins hidden, row 3 is position 19; with them shown it is position 3. A negative row
// means no selection and gives -1.
int ColourPositionOfRow(const ColourEditorState* s, int row) {
    if (row < 0) return -1;
    return BuiltInsShown(s) ? row : row + s->builtInCount;
}

int RowOfColourPosition(const ColourEditorState* s, int position) {
    if (position < 0) return -1;
    if (BuiltInsShown(s)) return position;
    // Hidden built-ins have no row: with 16 of them, position 5 gives -1 and position 19 gives row
    // 3.
    return position >= s->builtInCount ? position - s->builtInCount : -1;
}

// The upper bound matters because the row behind the document colours can stand for an unnamed
// colour, which has no entry in the document list.
bool RowIsDocumentColour(const ColourEditorState* s, int row) {
    const int position = ColourPositionOfRow(s, row);
    return position >= s->builtInCount && position < s->builtInCount + DocumentColourCount(s);
}

int RowAfterDocumentColours(const ColourEditorState* s) {
    return RowOfColourPosition(s, s->builtInCount + DocumentColourCount(s));
}

int SelectedIndexOfName(const ColourEditorState* s, const wchar_t* name) {
    if (BuiltInsShown(s)) {
        const int b = FindColourNameInList(s->builtInList, s->builtInCount, name);
        if (b >= 0) return b;
    }
    const int d = s->documentList ? FindColourNameInList(*s->documentList, DocumentColourCount(s), name) : -1;
    return d >= 0 ? RowOfColourPosition(s, s->builtInCount + d) : -1;
}

// A text that parses as a custom colour name counts as unnamed only when customNameOut is set. The
// row test uses selectedPosition, so the text passed in must be that of the selected row.
int KeepColourAction(const ColourEditorState* s, const wchar_t* selectedText) {
    COLORREF unused;
    const bool unnamed = s->customNameOut && selectedText && ParseCustomColourName(selectedText, &unused);
    if (selectedText && selectedText[0] && !unnamed && RowIsDocumentColour(s, s->selectedPosition)) return 1;
    return 2;
}

void SelectRenamedColour(ColourEditorState* s, int documentPosition) {
    s->selectedPosition = RowOfColourPosition(s, s->builtInCount + documentPosition);
}

void SelectUnkeptColour(ColourEditorState* s) { s->selectedPosition = RowAfterDocumentColours(s); }

void StoreEditorResult(ColourEditorState* s) {
    // Without a selection resultPosition keeps its earlier value, as an unsigned 16-bit field
    // cannot hold -1.
    if (s->selectedPosition >= 0) s->resultPosition = uint16_t(ColourPositionOfRow(s, s->selectedPosition));
    s->resultModified = s->listsModified;
}

int GetResultModified(const ColourEditorState* s) { return s->resultModified; }

// Built-ins are searched even while the list hides them, unlike in SelectedIndexOfName. Message 0
// asks silently.
int ColourNameExists(const ColourEditorState* s, const wchar_t* name, int message) {
    const bool exists = FindColourNameInList(s->builtInList, s->builtInCount, name) >= 0 ||
                        (s->documentList && FindColourNameInList(*s->documentList, DocumentColourCount(s), name) >= 0);
    if (exists && (message == 1 || message == 2))
        ShowMessageBox(s->dialogWindow, TEXT_ID(18458), message == 1 ? TEXT_ID(18455) : TEXT_ID(18456),
                       MB_OK | MB_ICONEXCLAMATION);
    return exists ? 1 : 0;
}

void MakeUniqueColourName(ColourEditorState* s) {
    const int tries = DocumentColourCount(s) + s->builtInCount;
    // The number of colours bounds the search: while the names are taken, "Red" becomes "Red 2",
    // then "Red 3".
    for (int i = 0; i < tries && ColourNameExists(s, s->paletteName, 0); ++i) {
        wchar_t next[64];
        const size_t n = wcslen(s->paletteName);
        size_t digits = n;
        while (digits > 0 && iswdigit(s->paletteName[digits - 1])) --digits;
        if (digits < n) {
            // The number the digits form, one up, in their place.
            const unsigned long number = wcstoul(s->paletteName + digits, nullptr, 10) + 1;
            swprintf(next, 64, L"%.*ls%lu", int(digits), s->paletteName, number);
        } else {
            swprintf(next, 64, L"%ls %d", s->paletteName, 2);
        }
        CopyName(s->paletteName, next);
    }
}

int FindColourNameInList(const ColourEntry* list, int count, const wchar_t* name) {
    for (int i = 0; list && name && i < count; ++i)
        if (CompareWideStrings(list[i].name, name, 0) == 0) return i;
    return -1;
}

int FindColourValueInList(const ColourEntry* list, int count, COLORREF rgb) {
    for (int i = 0; list && i < count; ++i)
        if (list[i].value[0] == GetRValue(rgb) && list[i].value[1] == GetGValue(rgb) && list[i].value[2] == GetBValue(rgb))
            return i;
    return -1;
}

// The old array is freed only after its entries are copied, so a duplicate name or failed
// allocation leaves list and count as they were. Entries are copied bytewise and keep their
// brushes.
int AddColourToList(bool recordBrush, ColourEntry** list, uint16_t* count, const wchar_t* name, int red, int green,
                    int blue) {
    if (FindColourNameInList(*list, *count, name) >= 0) return 0;
    // One spare entry behind the new last one, as the working copy has.
    auto* grown = static_cast<ColourEntry*>(AllocMem(uint32_t(*count + 2) * uint32_t(sizeof(ColourEntry))));
    if (!grown) return 0;
    if (*count && *list) std::memcpy(grown, *list, size_t(*count) * sizeof(ColourEntry));
    ColourEntry& e = grown[*count];
    std::memset(&e, 0, sizeof e);
    CopyName(e.name, name);
    e.model = 1;
    e.value[0] = uint8_t(red);
    e.value[1] = uint8_t(green);
    e.value[2] = uint8_t(blue);
    e.brush = MakeColourEntryBrush(RGB(red, green, blue));
    if (recordBrush) RecordAddedColourBrush(e.brush);
    if (*list) FreeMem(*list);
    *list = grown;
    *count = uint16_t(*count + 1);
    return 1;
}

// Matches the exact spelling, case included, unlike FindColourNameInList. It does not look for
// newName elsewhere in the list, so check that first with ColourNameExists.
int RenameColourInList(ColourEntry* list, int count, const wchar_t* oldName, const wchar_t* newName) {
    for (int i = 0; list && i < count; ++i)
        if (wcscmp(list[i].name, oldName) == 0) {
            CopyName(list[i].name, newName);
            return i;
        }
    return -1;
}

int SetColourValueInList(ColourEntry* list, int count, const wchar_t* name, int red, int green, int blue) {
    for (int i = 0; list && i < count; ++i)
        if (wcscmp(list[i].name, name) == 0) {
            list[i].value[0] = uint8_t(red);
            list[i].value[1] = uint8_t(green);
            list[i].value[2] = uint8_t(blue);
            return i;
        }
    return -1;
}

int RemoveColourFromList(bool recordBrush, ColourEntry** list, uint16_t* count, const wchar_t* name) {
    const int at = FindColourNameInList(*list, *count, name);
    if (at < 0) return -1;
    // The brush is not destroyed: a cancelled edit gives the entry back.
    if (recordBrush) RecordRemovedColourBrush((*list)[at].brush);
    // Source and target overlap, hence memmove. Removing index 1 of 4 moves two entries down;
    // removing the last moves none. The allocation keeps its size.
    std::memmove(*list + at, *list + at + 1, size_t(*count - at - 1) * sizeof(ColourEntry));
    *count = uint16_t(*count - 1);
    return at;
}
