// Changing comments: the undo bracket that every comment change records
// undo with, deleting a comment with its frame, and keeping the anchors in
// step when paragraphs of the body story are taken out, linked in or edited.
#pragma once
#include <cstdint>

#include "services/language_file.h"

#include "docmodel/model_declarations.h"

struct GroupUndo;

constexpr int kTextInsertComment = TEXT_ID(16712);
constexpr int kTextDeleteComment = TEXT_ID(16714);
constexpr int kTextPasteComments = TEXT_ID(16654);

// A group undo record made the document's open group, holding a copy of
// the comment table (and of the comment layer) taken before the change.
struct CommentUndoBracket {
    GroupUndo* group;
    UndoRecord* outer;  // the group that was open before, or null
    uint32_t wasOpen;   // the document's open-group flag before
};

// 1 when the bracket is open; 0 leaves everything as it was. The view,
// when given, has its selection kept with the comment table.
int OpenCommentUndo(Document* doc, int groupText, int recordText, View* view, CommentUndoBracket* bracket);
// Gives the document back its previous open group; the new group joins it
// as a child, or, without one, is chained to the last undo record (chain
// non-zero: ChainUndoRecord with chainId) or committed.
void CloseCommentUndo(Document* doc, CommentUndoBracket* bracket, int chain, int chainId = 0);
// The same, but the group is freed: nothing changed.
void DropCommentUndo(Document* doc, CommentUndoBracket* bracket);

// 1 when deleted; 0 when the object is no comment frame of the document or
// the undo bracket can't be opened.
int DeleteComment(View* view, InlineObject* frame, int chainUndo);
// The same for a document that may have no view (view null).
int DeleteCommentOf(Document* doc, View* view, InlineObject* frame, int chainUndo);

// Before the paragraphs from `first` up to, not including, `end` are taken
// out of the story (indices firstIndex and endIndex when the paragraphs
// are not given).
void AdjustCommentsForDeletion(View* view, Story* story, Paragraph* first, int firstIndex, Paragraph* end,
                               int endIndex);
// Before the chain is linked in behind `after` (at the story's head for
// null).
void ShiftCommentAnchors(Story* story, Paragraph* after, Paragraph* chain);
// Around an edit that puts `delta` units into the paragraph at unit
// position `at` (a negative delta takes units out): the anchors in the
// paragraph become unit offsets before it and characters again after it.
void CommentAnchorsToUnits(Document* doc, Story* story, Paragraph* para);
void CommentAnchorsToChars(Document* doc, Story* story, Paragraph* para, int at, int delta);
