// Formatting commands on a view's selection that go through a format
// state: applying a paragraph style, reading and editing the selection's
// tab stops, and switching its numbering off and on again.
#pragma once
#include <cstdint>

struct View;
struct TabList;

// Undo name of paragraph formatting.
constexpr int kUndoNameNumbering = 16652;

// The style's paragraph format and mark format laid over the selection,
// with undo; 0 for an index that names no style or when it fails.
int ApplyParagraphStyle(View* view, int style);

// The tab stops common to the selected paragraphs (a self-contained list
// to free with FreeMem); null without a caret or text selection, without
// memory, or, unless keepMixed is set, when the paragraphs' stops differ.
// With keepMixed, stops that are not the same in all of them carry 0x04.
TabList* GetSelectionTabList(View* view, int keepMixed);

// One stop edit of the ruler: a stop put at newPosition (kNoTabPosition:
// none), the stop at removedPosition taken away (kNoTabPosition: none).
struct TabStopEdit {
    int32_t newPosition;
    int32_t removedPosition;
    uint8_t leader;
};
// Applies the edit to every selected paragraph's tab list, with undo.
int ApplyTabListToSelection(View* view, int kind, const TabStopEdit* edit);

// Numbered paragraphs of the selection are switched off (type 11), those
// switched off on again (type 10), with undo.
int ToggleNumbering(View* view);
