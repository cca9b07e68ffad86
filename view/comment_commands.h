// The user's side of comments: the view commands that insert, open, delete
// and step through comments and show or hide them all, the rule that turns
// the current selection into a comment's anchors, and the values that
// painting asks for (colour, shading and the header line of a comment).
#pragma once
#include "docstruct/comment_headers.h"
#include <windows.h>

#include <cstdint>

#include "services/language_file.h"

struct Document;
struct View;
struct Comment;
struct InlineObject;
struct Shading;
struct HitResult;
struct PagePoint;
struct TextAnchor;

// Command ids.
constexpr int kCommandInsertComment = 6235;
constexpr int kCommandEditComment = 6236;
constexpr int kCommandDeleteComment = 6237;
constexpr int kCommandPreviousComment = 6238;
constexpr int kCommandNextComment = 6239;
constexpr int kCommandShowComments = 6248;

constexpr uint32_t kTextEmptyCommentRange = TEXT_ID(17090);
constexpr uint32_t kTextProgramTitle = TEXT_ID(1011);

// GoToComment flags.
constexpr int kGoToPrevious = 1;
constexpr int kGoToTestOnly = 2;

// The page rectangle (left, top, right, bottom) and the four margins of
// the section of the comment's end.
struct SectionHead {
    int16_t page[4];
    int16_t margins[4];
};

// Fills the record's anchors (and cell list, in the document's large pool:
// the caller clears it) from the view's cursor; 1 on success.
int BuildSelectionComment(View* view, Comment* out, SectionHead* head);
int InsertComment(View* view);
int OpenCommentFrame(View* view, InlineObject* frame);
InlineObject* GetCurrentComment(View* view);
int EditCurrentComment(View* view);
int DeleteCurrentComment(View* view);
// 1 when the comment before (flags 1) or after the cursor exists; it is
// opened unless flags has kGoToTestOnly.
int GoToComment(View* view, int flags);
// Selects the text or cells of the comment whose frame holds the cursor.
int LeaveCommentFrame(View* view);
bool IsSelectionInComment(View* view);
// 1 when comments became hidden, 0 when they became shown.
int ToggleCommentDisplay(View* view);
bool HasVisibleComments(const Document* doc);
// The live comments' table indices in the order layout stacks their frames
// beside a page and the step commands visit them: by end anchor, table
// order among equal ends. The array takes the table's count; the number.
int ListCommentsByEnd(const Document* doc, int* out);
// The document's comment layer holds a comment frame.
bool HoldsCommentFrames(const Document* doc);

// The body-story anchor of a hit-test place, climbing out of frames and
// cells like the selection rule; 0 when the place is in no body context.
int AnchorFromHitRecord(Document* doc, const HitResult* hit, TextAnchor* out);
// The frame of the innermost comment that covers the hit place, or null.
InlineObject* FindCommentAtHit(Document* doc, const HitResult* hit);
// The comment frame shown on the point's page whose rectangle holds the
// point strictly inside, the one at the cursor first; null for none.
InlineObject* FindCommentFrameAtPagePoint(View* view, const PagePoint* point);

// The command rows: whether the command may run (and for 6248 its check
// mark), and running it. Both 0 for other commands.
int GetCommentCommandState(View* view, int command, int* checked);
// True when the comment's end anchor lies on that page of the body (a
// cell comment: when the page holds its table's paragraph).
bool IsCommentOnPage(Document* doc, int comment, int page);
int RunCommentCommand(View* view, int command);
