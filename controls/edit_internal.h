// What the edit field's text storage, layout and painting offer its
// editing half (keys, mouse, clipboard, undo).
#pragma once
#include "controls/edit_control.h"

// A forward declaration is enough, because this header passes the device context by pointer only.
struct DeviceContext;

// These tests read the style word on each call, so a change to e->style shows in the next call.
inline bool IsMultiLine(const EditRecord* e) { return (e->style & kEditMultiLine) != 0; }
inline bool HasHScroll(const EditRecord* e) { return (e->style & kEditHScroll) != 0; }
inline bool HasVScroll(const EditRecord* e) { return (e->style & kEditVScroll) != 0; }
inline bool IsReadOnly(const EditRecord* e) { return (e->style & kEditReadOnly) != 0; }
inline bool IsPassword(const EditRecord* e) { return (e->style & kEditPassword) != 0; }
// selectionLength is signed and counts from the anchor, so a negative length means a selection
// that runs backwards. Anchor 10 with length -4 gives 6 here and 10 from SelectionHigh; length 4
// gives 10 and 14. With length 0 both return the anchor.
inline int32_t SelectionLow(const EditRecord* e) {
    return e->selectionLength < 0 ? e->anchor + e->selectionLength : e->anchor;
}
// SelectionHigh minus SelectionLow is the size of the selection whichever way it runs, so code
// that needs an ordered range takes this pair rather than anchor and selectionLength.
inline int32_t SelectionHigh(const EditRecord* e) {
    return e->selectionLength < 0 ? e->anchor : e->anchor + e->selectionLength;
}
// The end opposite the anchor, not sorted: anchor 10 with length -4 gives 6, the low end, while
// length 4 gives 14, the high end.
inline int32_t MovingEnd(const EditRecord* e) { return e->anchor + e->selectionLength; }

void EditNotify(DialogRecord* container, EditRecord* e, uint32_t code);
int32_t EditCharWidth(const EditRecord* e, wchar_t c);
int32_t EditLineOf(const EditRecord* e, int32_t offset);
int32_t EditLineStart(const EditRecord* e, int32_t line);
int32_t EditLineVisibleEnd(const EditRecord* e, int32_t line);
int32_t EditXOfOffset(const EditRecord* e, int32_t offset);
// The record is not const here, unlike in EditXOfOffset, so do not count on this being a pure
// query.
int32_t EditOffsetAtPoint(EditRecord* e, int32_t x, int32_t y);
int32_t EditAdjustLineEnd(EditRecord* e, int32_t offset);
int32_t EditVisibleLines(const EditRecord* e);
void EditRebuildLines(DialogRecord* container, EditRecord* e, bool force);
void EditPlaceCaret(DialogRecord* container, EditRecord* e, int32_t offset);
void EditUpdateSystemCaret(DialogRecord* container, EditRecord* e);
void EditHideCaret(DialogRecord* container, EditRecord* e);
void EditSendPositions(DialogRecord* container, EditRecord* e);
void EditUpdateScrollBars(DialogRecord* container, EditRecord* e);
void EditScrollVertically(DialogRecord* container, EditRecord* e, int code, int32_t amount);
void EditScrollIntoView(DialogRecord* container, EditRecord* e, int32_t offset);
int EditSetText(DialogRecord* container, EditRecord* e, const wchar_t* text);
int32_t EditSetSelection(DialogRecord* container, EditRecord* e, int32_t start, int32_t end);
int EditInsertChar(DialogRecord* container, EditRecord* e, wchar_t c);
void EditDeleteSelection(DialogRecord* container, EditRecord* e);
int EditDeleteAtCaret(DialogRecord* container, EditRecord* e, bool backward);
// The length travels with the text, whereas EditSetText receives a pointer alone.
int EditInsertText(DialogRecord* container, EditRecord* e, const wchar_t* text, int32_t count);
void EditInvalidateTextArea(DialogRecord* container, EditRecord* e, BOOL erase);
void EditInvalidateRange(DialogRecord* container, EditRecord* e, int32_t from, int32_t to);
void EditPaint(DialogRecord* container, EditRecord* e, DeviceContext* dc);
void EditRepaintNow(DialogRecord* container, EditRecord* e);

// The editing half.
LRESULT EditHandleEditing(DialogRecord* container, EditRecord* e, UINT message, WPARAM wParam, LPARAM lParam,
                          bool* handled);
void EditRecordUndo(DialogRecord* container, EditRecord* e, bool merge, uint8_t kind);
// Selects the word at the anchor (a double click).
void EditSelectWord(DialogRecord* container, EditRecord* e);
void EditDropUndo(EditRecord* e);
void EditUndo(DialogRecord* container, EditRecord* e);
void EditPasteAnsiBytes(DialogRecord* container, EditRecord* e, const char* data, uint32_t size);
