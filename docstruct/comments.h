// Comments: a short text attached to a range of the body text or to a set
// of table cells. The document keeps one record per comment in its comment
// table and one frame per live comment in its comment layer, a drawing page
// of its own; the frame's story holds the comment's text.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Paragraph;
struct Table;
struct InlineObject;
struct DrawingPage;
class DrawObject;

// A place in the body story: a character position of a paragraph, or
// (bit 31 of the offset set) a cell of the table that the paragraph holds,
// the row in the offset's low 31 bits. The offset stays a signed word, so
// a cell anchor is also a negative offset.
struct TextAnchor {
    int32_t paragraph;
    int32_t offset;
    int32_t cell;  // cell anchors: the cell index in the row; text anchors: 0
};
static_assert(sizeof(TextAnchor) == 12, "three 32-bit words");

constexpr uint32_t kCellAnchorBit = 0x80000000u;

inline bool IsCellAnchor(const TextAnchor& a) { return (uint32_t(a.offset) & kCellAnchorBit) != 0; }
inline int32_t AnchorLowBits(const TextAnchor& a) { return int32_t(uint32_t(a.offset) & ~kCellAnchorBit); }
inline TextAnchor MakeTextAnchor(int paragraph, int position) { return {paragraph, position, 0}; }
inline TextAnchor MakeCellAnchor(int paragraph, int row, int cell) {
    return {paragraph, int32_t(uint32_t(row) | kCellAnchorBit), cell};
}
inline bool SameAnchor(const TextAnchor& a, const TextAnchor& b) {
    return a.paragraph == b.paragraph && a.offset == b.offset && a.cell == b.cell;
}

// A cell that a cell comment covers.
struct CommentCell {
    int32_t cell;
    int32_t row;
};

constexpr int kCommentInitialsUnits = 10;
// Bit 31 of a slot's frame index marks it deleted.
constexpr int32_t kDeletedCommentFrame = int32_t(0x80000000u);

struct Comment {
    TextAnchor start;  // first position, or the first listed cell
    TextAnchor end;    // just behind the covered text, or the last listed cell
    int32_t frame;     // position of the frame in the comment layer, oldest first
    int32_t time;      // creation time, seconds since 1970
    int32_t author;    // index into the author table
    int32_t cellCount;
    CommentCell* cells;  // large-pool block, or null for text comments
    wchar_t initials[kCommentInitialsUnits];  // not terminated when all are used
};

inline bool IsLiveComment(const Comment& c) { return c.frame >= 0; }
inline TextAnchor CellAnchorOf(int paragraph, const CommentCell& c) {
    return MakeCellAnchor(paragraph, c.row, c.cell);
}

// Records and the table.
// Index of the slot that now holds a copy (a deleted slot is reused); -1
// without a comment layer or without memory.
int AddComment(Document* doc, const Comment* comment);
// All fields; the cell list is duplicated in doc's large pool (none
// without memory).
void CopyCommentRecord(Document* doc, Comment* to, const Comment* from);
int ClearCommentCells(Comment* comment);
// Copies of every slot in doc's small pool; null for an empty table or
// without memory.
Comment* DuplicateCommentTable(Document* doc);
int FreeCommentTable(Comment* comments, int count);
int CompareTextAnchors(const TextAnchor& a, const TextAnchor& b);
int CompareCommentAuthors(const Comment& a, const Comment& b);
// Sets start and end from the first and last listed cell.
void SetCellCommentEnds(Comment* comment, int paragraph);

// Lookups. They skip deleted slots; frame-index results become frames
// through GetCommentFrame.
bool CommentCovers(const Comment& c, const TextAnchor& a);
int FindCommentAtAnchor(const Document* doc, const TextAnchor& a);
int FindNextCommentAtAnchor(const Document* doc, const TextAnchor& a, int previousFrame);
int FindInnermostComment(const Document* doc, const TextAnchor& a);
// Bit 1: a comment starts exactly at the anchor; bit 2: one ends there.
int GetCommentMarksAt(const Document* doc, const TextAnchor& a);
int FindCommentByAnchor(const Document* doc, const TextAnchor& a, int atStart);
// Table indices of the comments that start (end) at the place; the array
// takes at least the table's count.
int ListCommentsStartingAt(const Document* doc, const Story* story, const Paragraph* paragraph, int unitOffset,
                           int* out);
int ListCommentsEndingAt(const Document* doc, const Story* story, const Paragraph* paragraph, int unitOffset,
                         int* out);
int ListCommentsStartingAtCell(const Document* doc, const InlineObject* tableObject, int row, int cell,
                               int* out);
int ListCommentsEndingAtCell(const Document* doc, const InlineObject* tableObject, int row, int cell,
                             int* out);

// The comment layer and its frames.
constexpr uint32_t kCommentFrameFill = 0xE1FFFF;  // light yellow (red 255, green 255, blue 225)
// The document's comment layer, made when missing; null without memory.
DrawingPage* GetCommentLayer(Document* doc);
InlineObject* GetCommentFrame(const Document* doc, int frameIndex);
// Position of the frame's drawing object in the layer, -1 when absent.
int GetCommentFrameIndex(const Document* doc, const InlineObject* frame);
int GetCommentOfFrame(const Document* doc, const InlineObject* frame);
bool IsCommentFrame(const Document* doc, const InlineObject* object);
// True when the story, object or table lies inside a comment frame.
bool IsInCommentFrame(Story* story, InlineObject* object, Table* table);
// Adds delta to every live frame index at or above `from`.
void ShiftCommentFrameIndices(Document* doc, int from, int delta);

// The comment layer's objects as they stand, for undo: taking holds a
// reference on each; swapping exchanges them with the layer's.
struct CommentLayerSnapshot {
    DrawObject** objects;
    int32_t count;
    int32_t capacity;
    int32_t taken;  // 0: there was no layer, nothing to swap
};
int TakeCommentLayerSnapshot(Document* doc, CommentLayerSnapshot* snapshot);
void SwapCommentLayerSnapshot(Document* doc, CommentLayerSnapshot* snapshot);
void FreeCommentLayerSnapshot(CommentLayerSnapshot* snapshot);
