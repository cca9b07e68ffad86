// What the readers of other formats share when they turn a file's comments
// into the document's: the cells a cell comment covers, a paragraph's
// character count, and the comment frame that takes the reader's own text
// frame.
#pragma once
#include <cstdint>
#include <vector>

#include "docstruct/comments.h"

struct Document;
struct DrawingPage;
struct FrameObject;

// The cells from the start cell to the end cell of the table that the end
// paragraph holds, in reading order; none outside a table.
std::vector<CommentCell> CommentCellsBetween(Document* doc, const TextAnchor& start, const TextAnchor& end);
// A read comment's range as the document keeps it: with both ends in cells,
// the cells between them (kept in `cells`, which must outlive the record
// until AddComment copies it); with one end in a cell, that end moved to the
// start or the end of its paragraph.
void AnchorImportedCommentCells(Document* doc, Comment* comment, std::vector<CommentCell>* cells);
// Characters of the body paragraph of that index; 0 past the last.
int BodyParagraphCharacterCount(Document* doc, int paragraph);
// The reader's text frame takes the place of the host item that the layer
// gives a new comment frame, with that frame's flags and sizes; its index
// in the layer, or the deleted mark (the frame is then left to the caller).
int32_t PlaceImportedCommentFrame(Document* doc, DrawingPage* layer, FrameObject* frame, const TextAnchor& end);
