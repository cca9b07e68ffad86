/*
 * Keeps comments consistent with the body text: deletes a comment together with its frame and
 * moves anchors when paragraphs go, arrive or are edited. A deletion runs inside an undo bracket,
 * which opens a group holding the table's earlier state and gives the previous group back when
 * closed or dropped. Anchors name paragraphs by index, so the paragraph adjustments need the
 * story's old numbering and run before it changes. An edit within one paragraph is enclosed by two
 * conversions, to units before it and to characters after it.
 */
#include "docstruct/comment_changes.h"

#include <initializer_list>

#include "docmodel/document.h"
#include "docmodel/view_notifications.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_records.h"
#include "docstruct/comments.h"
#include "docstruct/comment_frame_objects.h"
#include "docmodel/editing_view.h"
#include "docmodel/field_kind_marks.h"

namespace {

bool IsBodyStory(const Story* story) { return story && story->doc && story == &story->doc->body; }

// The flag goes back to its saved state instead of simply being cleared, so a bracket opened
// inside another leaves the outer one collecting.
void RestoreOpenGroup(Document* doc, const CommentUndoBracket* b) {
    doc->undoGroup = b->outer;
    if (b->wasOpen) doc->stateFlags |= kDocCollectingUndo;
    else doc->stateFlags &= ~kDocCollectingUndo;
}

template <typename F>
void ForEachAnchorIn(Document* doc, int index, F f) {
    for (int i = 0; i < doc->comments.count; ++i) {
        Comment& c = doc->comments.items[i];
        // The offset of a cell anchor holds a row, not a text position, so it must not be
        // converted.
        if (!IsLiveComment(c) || IsCellAnchor(c.start)) continue;
        for (TextAnchor* a : {&c.start, &c.end})
            if (a->paragraph == index) f(*a);
    }
}

}  // namespace

int OpenCommentUndo(Document* doc, int groupText, int recordText, View* view, CommentUndoBracket* b) {
    b->wasOpen = doc->stateFlags & kDocCollectingUndo;
    b->outer = b->wasOpen ? doc->undoGroup : nullptr;
    b->group = NewGroupUndoRecord(doc, groupText);
    if (!b->group) return 0;
    doc->undoGroup = &b->group->header;
    doc->stateFlags |= kDocCollectingUndo;
    CommentsUndo* record = RecordCommentsUndo(doc, recordText, view);
    // A record that did not join the group is not freed with it, so it is freed here before the
    // bracket is dropped.
    if (!record || !AddChildUndoRecord(b->group, &record->header)) {
        if (record) FreeUndoRecord(&record->header);
        DropCommentUndo(doc, b);
        return 0;
    }
    return 1;
}

void CloseCommentUndo(Document* doc, CommentUndoBracket* b, int chain, int chainId) {
    // The new group must stop being the open one before it is filed.
    RestoreOpenGroup(doc, b);
    UndoRecord* group = &b->group->header;
    b->group = nullptr;
    int kept;
    if (b->outer) kept = AddChildUndoRecord(reinterpret_cast<GroupUndo*>(b->outer), group);
    else kept = chain ? ChainUndoRecord(group, chainId) : CommitUndoRecord(1, group);
    // A group that nobody took still belongs to this function; the change itself stands, only
    // without undo.
    if (!kept) FreeUndoRecord(group);
}

void DropCommentUndo(Document* doc, CommentUndoBracket* b) {
    RestoreOpenGroup(doc, b);
    if (b->group) FreeUndoRecord(&b->group->header);
    b->group = nullptr;
}

int DeleteComment(View* view, InlineObject* frame, int chainUndo) {
    return view ? DeleteCommentOf(view->document, view, frame, chainUndo) : 0;
}

// The record is flagged and keeps its slot, so loops over the table may call this and go on with
// the same indices.
int DeleteCommentOf(Document* doc, View* view, InlineObject* frame, int chainUndo) {
    if (!doc || !frame) return 0;
    const int slot = GetCommentOfFrame(doc, frame);
    if (slot < 0) return 0;
    // Read before the deleted flag is mixed into the same field below.
    const int k = doc->comments.items[slot].frame;
    if (!GetCommentFrame(doc, k)) return 0;
    const bool atCursor = view && GetViewNotifications().objectAtCursor(view) == frame;
    CommentUndoBracket bracket;
    if (!OpenCommentUndo(doc, kTextDeleteComment, kTextDeleteComment, nullptr, &bracket)) return 0;
    Comment& c = doc->comments.items[slot];
    c.frame |= kDeletedCommentFrame;
    RemoveObjectOfHostItem(doc->commentLayer, frame);
    // Frames above the removed one move down a place in the layer: when frame 2 goes, a comment
    // with frame 3 must now say 2.
    ShiftCommentFrameIndices(doc, k + 1, -1);
    CloseCommentUndo(doc, &bracket, chainUndo);
    const Comment& gone = doc->comments.items[slot];
    Paragraph* endPara = ParagraphAtIndex(&doc->body, gone.end.paragraph);
    if (endPara) endPara->flags |= kParaChanged;
    if (atCursor && endPara) {
        const int units = IsCellAnchor(gone.end) ? 0 : UnitsFromCharIndex(endPara, gone.end.offset);
        TextPosition pos{endPara, uint16_t(units), 0, 0};
        GetViewNotifications().setViewCursorSimple(view, &doc->body, &pos, nullptr);
    }
    SetDocumentModified(doc);
    return 1;
}

// The range is half open. With f = 3 and e = 5, a comment from paragraph 2 to 4 ends at the end of
// 2, one from 4 to 7 runs from the start of 3 to 5, and one from 6 to 7 becomes 4 to 5.
void AdjustCommentsForDeletion(View* view, Story* story, Paragraph* first, int f, Paragraph* end, int e) {
    if (!IsBodyStory(story)) return;
    Document* doc = story->doc;
    if (!view) view = doc->firstView;
    if (first) f = IndexOfParagraph(story, first);
    if (end) e = IndexOfParagraph(story, end);
    if (!first) first = ParagraphAtIndex(story, f);
    Paragraph* before = first ? first->prev : nullptr;
    const TextAnchor from = MakeTextAnchor(f, 0), to = MakeTextAnchor(e, 0);
    const int d = e - f;
    auto in = [&](const TextAnchor& a) { return CompareTextAnchors(from, a) <= 0 && CompareTextAnchors(a, to) < 0; };
    for (int i = 0; i < doc->comments.count; ++i) {
        Comment& c = doc->comments.items[i];
        if (!IsLiveComment(c)) continue;
        const bool startIn = in(c.start), endIn = in(c.end);
        if (startIn && endIn) {
            DeleteCommentOf(doc, view, GetCommentFrame(doc, c.frame), 1);
        } else if (startIn) {
            c.start = MakeTextAnchor(f, 0);
            c.end.paragraph -= d;
        } else if (endIn) {
            if (before) c.end = MakeTextAnchor(f - 1, CharIndexFromUnits(before, before->length));
            else DeleteCommentOf(doc, view, GetCommentFrame(doc, c.frame), 1);
        } else {
            // Each end is tested by itself, so a comment that spans the whole range keeps its
            // start and only its end moves.
            if (CompareTextAnchors(c.start, to) >= 0) c.start.paragraph -= d;
            if (CompareTextAnchors(c.end, to) >= 0) c.end.paragraph -= d;
        }
    }
}

void ShiftCommentAnchors(Story* story, Paragraph* after, Paragraph* chain) {
    if (!IsBodyStory(story)) return;
    Document* doc = story->doc;
    const int a = after ? IndexOfParagraph(story, after) : -1;
    const int r = CountParagraphs(chain);
    for (int i = 0; i < doc->comments.count; ++i) {
        Comment& c = doc->comments.items[i];
        if (!IsLiveComment(c)) continue;
        for (TextAnchor* anchor : {&c.start, &c.end})
            if (a < 0 || anchor->paragraph > a) anchor->paragraph += r;
    }
}

void CommentAnchorsToUnits(Document* doc, Story* story, Paragraph* para) {
    if (!IsBodyStory(story) || story->doc != doc) return;
    ForEachAnchorIn(doc, IndexOfParagraph(story, para),
                    [para](TextAnchor& a) { a.offset = UnitsFromCharIndex(para, a.offset); });
}

void CommentAnchorsToChars(Document* doc, Story* story, Paragraph* para, int at, int delta) {
    if (!IsBodyStory(story) || story->doc != doc) return;
    ForEachAnchorIn(doc, IndexOfParagraph(story, para), [para, at, delta](TextAnchor& a) {
        // An anchor exactly at the insertion point stays: with at = 5 and delta = 3, unit 5 stays
        // and 6 becomes 9. The shift precedes the conversion because the paragraph already holds
        // the edited text.
        if (a.offset > at) a.offset += delta;
        a.offset = CharIndexFromUnits(para, a.offset);
    });
}
