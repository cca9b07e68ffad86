// Comments that travel with copied text and table cells: copies with
// anchors made relative to what was copied, frames and author names carried
// along, pasting them again with new frames and anchors rebased on the
// target, the copy of a whole document's comments, and the split of cell
// comments when a table is cut in two.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Paragraph;
struct Table;
struct View;
struct Comment;
struct InlineObject;
struct TextPosition;
struct CellRange;

// Mode of a cell-range copy.
constexpr int kCellCopy = 0;
constexpr int kCellCut = 1;
constexpr int kCellDelete = 2;
// Content flag of a cell paste: the cells' comments come along.
constexpr uint32_t kPasteCellComments = 0x20;

// Copies of the comments that overlap [from, to) of the source's body, in
// the target's memory. Every output may be null; what is not handed out
// is freed. The number of comments copied.
int CopyRangeComments(Document* source, Document* target, Story* story, const TextPosition* from,
                      const TextPosition* to, Comment** comments, InlineObject*** frames, int* authorCount,
                      wchar_t*** authors);
// Pastes the internal clipboard's comments at the position of the view's
// document body; a comment is not pasted again into itself.
int PasteComments(View* view, Story* story, const TextPosition* position, int withUndo, int chainUndo);
// The cell comments of a range of a body table (mode: copy, cut or
// delete); copies for the modes that copy, made relative to the range.
int CopyCellRangeComments(View* view, Table* table, const CellRange* range, int mode, Comment** comments,
                          InlineObject*** frames, int* authorCount, wchar_t*** authors);
// The clipboard's cell comments onto the table of the paragraph, their
// rows raised by rowOffset; 0 only without a paragraph.
int PasteTableComments(View* view, Story* story, Paragraph* tableParagraph, int withUndo, int chainUndo,
                       int rowOffset);
// The clipboard's cell comments onto cells pasted into a range of an
// existing table (mode 2: the clipboard's cells fill the whole range); 0
// without memory.
int PasteCellComments(View* view, Table* table, const CellRange* range, int mode, uint32_t contentFlags,
                      int withUndo, int chainUndo);
// Replaces the target's comments and comment layer by copies of the
// source's (nothing when the source has none); 0 without memory.
int CopyDocumentComments(Document* target, Document* source);
// After a table was cut before `row` into a new table in the next
// paragraph: the cell comments from that row on follow the new table.
int SplitTableComments(Document* doc, Table* table, int row);
// Splits the comment at table index `index` before the row: a new comment
// with a copy of its frame takes the cells from the row on. Its index, or
// -1 when nothing changed.
int SplitCellComment(Document* doc, Table* table, int index, int row);
