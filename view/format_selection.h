// Changing the character format of what is selected: format instructions
// that a change overrides are removed, transitions are inserted at the ends
// of the range and paragraphs wholly inside it change their base format.
// Also the common character format of a range or of table cells.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Table;
struct CellRange;
struct TextPosition;
struct CharFormat;
struct View;

// Modes of a change.
constexpr int kFormatApply = 0;
constexpr int kFormatResetToBase = 1;
constexpr int kFormatResetToStyle = 2;

// Undo names.
constexpr int kUndoNameCharFormat = 16652;
constexpr int kUndoNameCellFormat = 16680;

// Kinds of ChangeSelectionCharFormat.
constexpr int kSetCharStyle = 0;
constexpr int kSetFont = 1;
constexpr int kSetSize = 2;
constexpr int kSetTextColour = 3;
constexpr int kSetShift = 6;
constexpr int kSetWeight = 7;
constexpr int kSetUnderline = 8;
constexpr int kSetWordUnderline = 9;
constexpr int kSetItalic = 10;
constexpr int kSetStrike = 11;
constexpr int kSetFlag200 = 12;
constexpr int kSetWidth = 13;
constexpr int kSetBlinking = 14;
constexpr int kSetHyperlink = 15;
constexpr int kSetBackground = 16;
constexpr int kSetFlag2000 = 17;
constexpr int kSetProtected = 18;
constexpr int kSetLanguage = 19;

constexpr int kWeightNormal = 4;
constexpr int kWeightBold = 7;

// Applies a change (mode kFormatApply), or resets to each paragraph's base
// or its style's format, from start to end (no end: to the end of the
// story). The positions stay on the same characters. 1, or 0 without memory.
int ApplyCharFormatToRange(Document* doc, Story* story, TextPosition* start, TextPosition* end,
                           const CharFormat* change, int mode);
int ApplyCharFormatToStory(Story* story, const CharFormat* change, int mode);
int ApplyCharFormatToCells(Document* doc, Table* table, const CellRange* range, const CharFormat* change, int mode);

// By the view's cursor kind: the pending format at a caret, the text of a
// selection, the cells of a cell range. Undo text 0 takes the default. 1,
// or 0 when the undo record or memory fails.
int ApplyCharFormatToSelection(View* view, const CharFormat* change, int mode, int withUndo, int undoText);
// Sets one attribute (the kinds above) on the selection, or on the pending
// format at a caret.
int ChangeSelectionCharFormat(View* view, int kind, int value, int second);
int ResetSelectionCharFormat(View* view, int toStyle);

// The common format of a range: a field in which the characters differ is
// not set. With first the common format starts from the range's first
// character; without it, it is merged into what `common` holds.
void GatherCharFormatOfRange(Document* doc, const TextPosition* start, const TextPosition* end, CharFormat* common,
                             int first);
// The same over every cell of the range; 0 when the range holds no cell.
int GatherCharFormatOfCells(Document* doc, const Table* table, const CellRange* range, CharFormat* common);
