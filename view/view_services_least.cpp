/*
 * Answers which object the view's cursor rests on, and moves the cursor to a word, a neighbouring
 * character, an object, table cells or a frame's text. Text positions are found by two scans that
 * walk a paragraph from its start, and go to the view through SetViewCursorSimple. Object and cell
 * selections are written straight into the view's fields, where setting one clears the other.
 */
#include "view/view_services_least.h"

#include <cstring>

#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "shell/char_classes.h"
#include "view/view_cursor.h"

namespace {

bool IsCharacterUnit(uint16_t u) { return u != kEscFormat && u != kEscMarker; }

// Accepts any pos, including the -1 of a failed scan, so callers test a scan's result without
// checking it first.
bool IsWordUnit(const Paragraph* p, int pos) {
    return pos >= 0 && pos < p->length && p->text[pos] > kEscMarker && IsWordChar(wchar_t(p->text[pos]));
}

// Unit offset of the character before pos (format codes passed over), or -1.
int PreviousCharacter(const Paragraph* p, int pos) {
    // Codes can span several units, so stepping back one unit from pos could land inside one; the
    // scan therefore starts at 0 and keeps the last character seen.
    int last = -1;
    for (int at = 0; at < pos && at < p->length; at += EscapeUnitsAt(p->text, at))
        if (IsCharacterUnit(p->text[at])) last = at;
    return last;
}

// Unit offset of the character at or after pos, or -1 at the end.
int CharacterAtOrAfter(const Paragraph* p, int pos) {
    for (int at = 0; at < p->length; at += EscapeUnitsAt(p->text, at))
        if (at >= pos && IsCharacterUnit(p->text[at])) return at;
    return -1;
}

}  // namespace

InlineObject* GetObjectAtCursor(View* view) {
    switch (view->cursorKind) {
        case kCursorFrame: return view->selectedObject;
        case kCursorCells: {
            auto* table = static_cast<Table*>(view->cellTable);
            // The owner is an object only for this kind of table; cells of other tables yield
            // null.
            return table && table->kind == kTableOfObject ? static_cast<InlineObject*>(table->owner) : nullptr;
        }
        case kCursorCaret:
        case kCursorSelection:
            if (view->story && (view->story->kindFlags & kStoryKindMask) == kStoryFrame)
                return static_cast<InlineObject*>(view->story->owner);
            return nullptr;
        default: return nullptr;
    }
}

int SelectWordAtCursor(View* view) {
    if (view->cursorKind != kCursorCaret) return 0;
    Paragraph* p = view->cursor.pos.paragraph;
    if (!p) return 0;
    int at = CharacterAtOrAfter(p, view->cursor.pos.offset);
    // With the caret after "ab" in "ab cd", offset 2 is the space, so the character at 1 is tried
    // and units 0 to 2 become the selection.
    if (!IsWordUnit(p, at)) at = PreviousCharacter(p, view->cursor.pos.offset);
    if (!IsWordUnit(p, at)) return 0;
    int start = at;
    for (int before = PreviousCharacter(p, start); IsWordUnit(p, before); before = PreviousCharacter(p, before))
        start = before;
    int end = at + 1;
    // The scan passes over format codes, so a word whose formatting changes midway is still taken
    // whole, while a code after its last letter stays outside.
    for (int next = CharacterAtOrAfter(p, end); IsWordUnit(p, next); next = CharacterAtOrAfter(p, end))
        end = next + 1;
    TextPosition first{p, uint16_t(start), 0, 0};
    TextPosition last{p, uint16_t(end), 0, 0};
    return SetViewCursorSimple(view, view->story, &last, &first);
}

int MoveCaretOneCharacter(View* view, int right) {
    if (view->cursorKind != kCursorCaret) return 0;
    Paragraph* p = view->cursor.pos.paragraph;
    const int from = view->cursor.pos.offset;
    int to = -1;
    if (right) {
        const int at = CharacterAtOrAfter(p, from);
        if (at >= 0) to = at + EscapeUnitsAt(p->text, at);
    } else {
        to = PreviousCharacter(p, from);
    }
    // No character on that side: the caret stays put rather than crossing into another paragraph.
    if (to < 0) return 0;
    TextPosition pos{p, uint16_t(to), 0, 0};
    return SetViewCursorSimple(view, view->story, &pos, nullptr);
}

int SelectInlineObject(View* view, InlineObject* object) {
    if (!object) return 0;
    // An object without an anchor story leaves the view's current story in place.
    if (object->anchorStory) view->story = object->anchorStory;
    view->cursorKind = kCursorFrame;
    view->selectedObject = object;
    view->cellTable = nullptr;
    return 1;
}

int SelectTableCells(View* view, Table* table, const CellRange* range) {
    if (!table || !range) return 0;
    if (table->kind == kTableOfObject && table->owner) {
        auto* object = static_cast<InlineObject*>(table->owner);
        if (object->anchorStory) view->story = object->anchorStory;
    }
    view->cursorKind = kCursorCells;
    view->selectedObject = nullptr;
    view->cellTable = table;
    static_assert(sizeof(view->cellRange) == sizeof(CellRange), "the view keeps a cell range");
    // The range is copied, so the caller's need not outlive the call.
    std::memcpy(view->cellRange, range, sizeof(CellRange));
    return 1;
}

int EnterObjectStory(View* view, FrameObject* frame, int) {
    if (!frame || !frame->story) return 0;
    view->selectedObject = nullptr;
    view->cellTable = nullptr;
    return SetViewCursorSimple(view, frame->story, nullptr, nullptr);
}
