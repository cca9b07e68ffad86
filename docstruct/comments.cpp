/*
 * Keeps a document's comment records in a slot table and their frames in a separate drawing layer,
 * tied together by the frame index in each record. Deleting leaves the slot in place with a
 * negative frame index, so lookups pass over such slots and AddComment fills them again. Place
 * lookups build an anchor, then scan the table linearly for covering or exactly matching comments
 * and hand back either a frame index or a table index. The layer must exist before a record is
 * added. Layer snapshots hold their own object references and can be swapped with the live layer.
 */
#include "docstruct/comments.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "docstruct/inline_object.h"
#include "docmodel/drawing_model_hooks.h"
#include "docmodel/document_heaps.h"

namespace {

// Gives each record its own cell block. Null stands for an empty list as well as for failed
// memory, so callers set cellCount from the pointer they get, not from the source's count.
CommentCell* CopyCells(Document* doc, const CommentCell* cells, int count) {
    if (!cells || count <= 0) return nullptr;
    auto* copy = static_cast<CommentCell*>(AllocDocumentBlock(doc, uint32_t(count) * sizeof(CommentCell)));
    if (copy) std::memcpy(copy, cells, size_t(count) * sizeof(CommentCell));
    return copy;
}

bool HasCell(const Comment& c, int cell, int row) {
    for (int i = 0; c.cells && i < c.cellCount; ++i)
        if (c.cells[i].cell == cell && c.cells[i].row == row) return true;
    return false;
}

bool IsBody(const Document* doc, const Story* story) { return story && story == &doc->body; }

// Writes table indices, not frame indices, in table order. The caller's array has no bound here
// and must have room for every slot.
template <typename Test>
int ListMatching(const Document* doc, const TextAnchor& a, int* out, Test test) {
    int n = 0;
    for (int i = 0; i < doc->comments.count; ++i) {
        const Comment& c = doc->comments.items[i];
        if (IsLiveComment(c) && test(c, a)) out[n++] = i;
    }
    return n;
}

bool StartsAt(const Comment& c, const TextAnchor& a) { return SameAnchor(c.start, a); }
bool EndsAt(const Comment& c, const TextAnchor& a) { return SameAnchor(c.end, a); }

// Anchors store character indices, so the unit offset is converted first. Stories other than the
// document's body give 0, since comments are anchored only there.
int TextAnchorsAt(const Document* doc, const Story* story, const Paragraph* para, int units, int* out,
                  bool (*test)(const Comment&, const TextAnchor&)) {
    if (!IsBody(doc, story) || !para) return 0;
    const TextAnchor a = MakeTextAnchor(IndexOfParagraph(story, para), CharIndexFromUnits(para, units));
    return ListMatching(doc, a, out, test);
}

// Cell anchors name the table by the body paragraph its object is anchored in, so a table whose
// object sits in another story has no matches.
int CellAnchorsAt(const Document* doc, const InlineObject* object, int row, int cell, int* out,
                  bool (*test)(const Comment&, const TextAnchor&)) {
    if (!object || !IsBody(doc, object->anchorStory)) return 0;
    const TextAnchor a = MakeCellAnchor(IndexOfParagraph(&doc->body, object->anchorParagraph), row, cell);
    return ListMatching(doc, a, out, test);
}

// The covering slot whose end comes first, from the first `count` slots
// that cover the anchor; -1 for none.
int InnermostOf(const Document* doc, const TextAnchor& a) {
    int best = -1;
    for (int i = 0; i < doc->comments.count; ++i) {
        const Comment& c = doc->comments.items[i];
        if (!CommentCovers(c, a)) continue;
        // Strictly less, so on equal ends the earlier slot stays. With comments over 0 to 20 and 5
        // to 9 in one paragraph, position 6 picks the second, as 9 comes before 20.
        if (best < 0 || CompareTextAnchors(c.end, doc->comments.items[best].end) < 0) best = i;
    }
    // The slot was only needed for comparing; callers get its frame index.
    return best < 0 ? -1 : doc->comments.items[best].frame;
}

struct CommentFrameSearch {
    bool found;
};

// Walk callback: 0 lets the walk go on, 1 ends it. The verdict comes from the element at which it
// stops, so a frame nested inside a comment frame still counts as inside it.
int StopAtOutermostFrame(void* user, int event, void* element, void*) {
    auto* search = static_cast<CommentFrameSearch*>(user);
    const auto* object = static_cast<const InlineObject*>(element);
    // Objects anchored in text lead further out, unless they hang in a field.
    if (event == kWalkObjectInStory && !(object->flags & kObjectNote)) return 0;
    search->found = object->type == kObjectFrame && (object->flags & kObjectCommentFrame);
    return 1;
}

}  // namespace

// Needs the layer that GetCommentLayer makes. The caller's record is copied with its own cell
// list, so the caller keeps ownership of the one passed in.
int AddComment(Document* doc, const Comment* comment) {
    if (!doc->commentLayer) return -1;
    DocTable<Comment>& t = doc->comments;
    int slot = -1;
    for (int i = 0; i < t.count; ++i)
        if (!IsLiveComment(t.items[i])) {
            slot = i;
            break;
        }
    if (slot >= 0) {
        // A deleted slot may still own its cell list, which has to be released before the pointer
        // is overwritten below.
        ClearCommentCells(&t.items[slot]);
    } else {
        auto* items =
            static_cast<Comment*>(GrowDocumentTable(doc, t.items, t.count, sizeof(Comment), t.count + 1, true));
        if (!items) return -1;
        t.items = items;
        slot = t.count++;
        std::memset(&items[slot], 0, sizeof(Comment));
    }
    Comment& c = t.items[slot];
    c.start = comment->start;
    c.end = comment->end;
    c.frame = comment->frame;
    c.time = comment->time;
    c.author = comment->author;
    c.cells = CopyCells(doc, comment->cells, comment->cellCount);
    // If the list could not be copied the comment is still added, with a count of 0, so no later
    // loop runs over a null list.
    c.cellCount = c.cells ? comment->cellCount : 0;
    std::memcpy(c.initials, comment->initials, sizeof(c.initials));
    return slot;
}

void CopyCommentRecord(Document* doc, Comment* to, const Comment* from) {
    *to = *from;
    // The assignment above also copied the source's pointer; without a new block both records
    // would free the same one. Any list `to` held earlier is not freed, so it must own none on
    // entry.
    to->cells = CopyCells(doc, from->cells, from->cellCount);
    to->cellCount = to->cells ? from->cellCount : 0;
}

int ClearCommentCells(Comment* comment) {
    PoolFree(comment->cells);
    comment->cells = nullptr;
    comment->cellCount = 0;
    return 1;
}

// Deleted slots are copied too, so table indices mean the same in the copy. Release it with
// FreeCommentTable and the count the table had at this moment.
Comment* DuplicateCommentTable(Document* doc) {
    const int n = doc->comments.count;
    if (n <= 0 || !doc->comments.items) return nullptr;
    auto* copy = static_cast<Comment*>(GrowDocumentTable(doc, nullptr, 0, sizeof(Comment), n, true));
    if (!copy) return nullptr;
    for (int i = 0; i < n; ++i) CopyCommentRecord(doc, &copy[i], &doc->comments.items[i]);
    return copy;
}

int FreeCommentTable(Comment* comments, int count) {
    if (!comments) return 1;
    for (int i = 0; i < count; ++i) ClearCommentCells(&comments[i]);
    PoolFree(comments);
    return 1;
}

// Orders by paragraph, then by position or row, then by cell. Row 1 cell 5 comes before row 2 cell
// 0.
int CompareTextAnchors(const TextAnchor& a, const TextAnchor& b) {
    if (a.paragraph != b.paragraph) return a.paragraph < b.paragraph ? -1 : 1;
    // Bit 31 is masked off because a cell anchor's raw offset is negative and would sort before
    // every text position.
    const int32_t la = AnchorLowBits(a), lb = AnchorLowBits(b);
    if (la != lb) return la < lb ? -1 : 1;
    const bool ca = IsCellAnchor(a), cb = IsCellAnchor(b);
    // At equal low bits the text anchor comes first: position 2 sorts before any cell of row 2.
    if (ca != cb) return ca ? 1 : -1;
    return a.cell == b.cell ? 0 : (a.cell < b.cell ? -1 : 1);
}

// Orders by index in the author table, not by name.
int CompareCommentAuthors(const Comment& a, const Comment& b) { return a.author - b.author; }

// Relies on the order of the list, which is not sorted here. Call it again after cells are added,
// removed or moved to another paragraph; an empty list leaves the old ends.
void SetCellCommentEnds(Comment* c, int paragraph) {
    if (!c->cells || c->cellCount <= 0) return;
    c->start = CellAnchorOf(paragraph, c->cells[0]);
    c->end = CellAnchorOf(paragraph, c->cells[c->cellCount - 1]);
}

bool CommentCovers(const Comment& c, const TextAnchor& a) {
    if (!IsLiveComment(c) || IsCellAnchor(c.start) != IsCellAnchor(a)) return false;
    // The end is exclusive: a comment from 3 to 7 covers 3 and 6 but not 7, and one with equal
    // ends covers nothing.
    if (!IsCellAnchor(a)) return CompareTextAnchors(c.start, a) <= 0 && CompareTextAnchors(a, c.end) < 0;
    // Cells are looked up in the list rather than between start and end, so a comment may cover
    // scattered cells.
    return c.start.paragraph == a.paragraph && HasCell(c, a.cell, AnchorLowBits(a));
}

// Takes the first covering slot in table order, and a cell comment before a text comment. The
// fallback anchor is a text anchor, so the recursion goes one level deep.
int FindCommentAtAnchor(const Document* doc, const TextAnchor& a) {
    for (int i = 0; i < doc->comments.count; ++i)
        if (CommentCovers(doc->comments.items[i], a)) return doc->comments.items[i].frame;
    // A text comment over the table's paragraph covers all its cells.
    if (IsCellAnchor(a)) return FindCommentAtAnchor(doc, MakeTextAnchor(a.paragraph, 0));
    return -1;
}

// Continues in table order behind the slot that holds previousFrame; an unknown frame ends the
// search with -1. Unlike FindCommentAtAnchor, it does not fall back from a cell to the text
// comments over its paragraph.
int FindNextCommentAtAnchor(const Document* doc, const TextAnchor& a, int previousFrame) {
    if (previousFrame < 0) return -1;
    int i = 0;
    while (i < doc->comments.count && doc->comments.items[i].frame != previousFrame) ++i;
    for (++i; i < doc->comments.count; ++i)
        if (CommentCovers(doc->comments.items[i], a)) return doc->comments.items[i].frame;
    return -1;
}

int FindInnermostComment(const Document* doc, const TextAnchor& a) {
    const int found = InnermostOf(doc, a);
    if (found < 0 && IsCellAnchor(a)) return InnermostOf(doc, MakeTextAnchor(a.paragraph, 0));
    return found;
}

// The bits add up: a comment on a single cell starts and ends there, which gives 3.
int GetCommentMarksAt(const Document* doc, const TextAnchor& a) {
    int marks = 0;
    for (int i = 0; i < doc->comments.count; ++i) {
        const Comment& c = doc->comments.items[i];
        if (!IsLiveComment(c)) continue;
        if (SameAnchor(c.start, a)) marks |= 1;
        if (SameAnchor(c.end, a)) marks |= 2;
    }
    return marks;
}

int FindCommentByAnchor(const Document* doc, const TextAnchor& a, int atStart) {
    for (int i = 0; i < doc->comments.count; ++i) {
        const Comment& c = doc->comments.items[i];
        if (IsLiveComment(c) && SameAnchor(atStart ? c.start : c.end, a)) return i;
    }
    return -1;
}

int ListCommentsStartingAt(const Document* doc, const Story* story, const Paragraph* para, int units, int* out) {
    return TextAnchorsAt(doc, story, para, units, out, StartsAt);
}

int ListCommentsEndingAt(const Document* doc, const Story* story, const Paragraph* para, int units, int* out) {
    return TextAnchorsAt(doc, story, para, units, out, EndsAt);
}

int ListCommentsStartingAtCell(const Document* doc, const InlineObject* object, int row, int cell, int* out) {
    return CellAnchorsAt(doc, object, row, cell, out, StartsAt);
}

int ListCommentsEndingAtCell(const Document* doc, const InlineObject* object, int row, int cell, int* out) {
    return CellAnchorsAt(doc, object, row, cell, out, EndsAt);
}

// The one place here that creates the layer; the other functions treat a missing layer as having
// no frames.
DrawingPage* GetCommentLayer(Document* doc) {
    if (!doc->commentLayer) doc->commentLayer = GetDrawingModelHooks().newPage();
    return doc->commentLayer;
}

InlineObject* GetCommentFrame(const Document* doc, int k) {
    const DrawingModelHooks& drawing = GetDrawingModelHooks();
    const DrawingPage* layer = doc ? doc->commentLayer : nullptr;
    if (!layer || k < 0 || k >= drawing.objectCount(layer)) return nullptr;
    return drawing.hostItem(drawing.objectAt(layer, k));
}

int GetCommentFrameIndex(const Document* doc, const InlineObject* frame) {
    const DrawingModelHooks& drawing = GetDrawingModelHooks();
    const DrawingPage* layer = doc->commentLayer;
    // A null frame or missing layer sets the limit to 0, so the loop is skipped.
    for (int k = 0, n = frame && layer ? drawing.objectCount(layer) : 0; k < n; ++k)
        if (drawing.hostItem(drawing.objectAt(layer, k)) == frame) return k;
    return -1;
}

int GetCommentOfFrame(const Document* doc, const InlineObject* frame) {
    const int k = GetCommentFrameIndex(doc, frame);
    if (k < 0) return -1;
    // Deleted slots never match: their index has bit 31 set.
    for (int i = 0; i < doc->comments.count; ++i)
        if (doc->comments.items[i].frame == k) return i;
    return -1;
}

bool IsCommentFrame(const Document*, const InlineObject* object) {
    return object && object->type == kObjectFrame && (object->flags & kObjectCommentFrame);
}

bool IsInCommentFrame(Story* story, InlineObject* object, Table* table) {
    CommentFrameSearch search{false};
    WalkStories(story, table, object, StopAtOutermostFrame, &search, kWalkObjectInDrawing | kWalkObjectInStory | kWalkTopObject);
    return search.found;
}

// Keeps records in step when objects enter or leave the layer. With from 2 and delta -1, frames 0,
// 2 and 3 become 0, 1 and 2; deleted slots keep their mark.
void ShiftCommentFrameIndices(Document* doc, int from, int delta) {
    for (int i = 0; i < doc->comments.count; ++i) {
        Comment& c = doc->comments.items[i];
        if (IsLiveComment(c) && c.frame >= from) c.frame += delta;
    }
}

int TakeCommentLayerSnapshot(Document* doc, CommentLayerSnapshot* s) {
    *s = CommentLayerSnapshot{};
    const DrawingModelHooks& drawing = GetDrawingModelHooks();
    const DrawingPage* layer = doc->commentLayer;
    if (!layer) return 1;
    const int32_t count = drawing.objectCount(layer);
    if (count > 0) {
        s->objects = static_cast<DrawObject**>(AllocMem(uint32_t(count) * sizeof(DrawObject*)));
        // Count and taken are still 0 here, so after a failure swapping does nothing and freeing
        // releases no objects.
        if (!s->objects) return 0;
        for (int i = 0; i < count; ++i) {
            s->objects[i] = drawing.objectAt(layer, i);
            drawing.addRef(s->objects[i]);
        }
    }
    s->count = s->capacity = count;
    // Set for an empty layer as well, so that swapping can bring back the state without objects.
    s->taken = 1;
    return 1;
}

// Afterwards the snapshot holds what the layer had, so a second swap reverses the first.
void SwapCommentLayerSnapshot(Document* doc, CommentLayerSnapshot* s) {
    DrawingPage* layer = doc->commentLayer;
    if (!s->taken || !layer) return;
    // Both arrays hold one reference on each of their objects.
    GetDrawingModelHooks().swapObjects(layer, &s->objects, &s->count, &s->capacity);
}

// Releases whichever objects the snapshot holds now, which after a swap are the layer's former
// ones. The reset leaves it empty, so the references are not dropped twice.
void FreeCommentLayerSnapshot(CommentLayerSnapshot* s) {
    for (int i = 0; i < s->count; ++i) GetDrawingModelHooks().release(s->objects[i]);
    FreeMem(s->objects);
    *s = CommentLayerSnapshot{};
}
