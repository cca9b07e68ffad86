/*
 * Captures what an undo record needs to restore a document and exchanges it with the live state. A
 * paragraph range is copied before a change; SwapParagraphRange later puts the copy in and keeps
 * what it cut out, so the next call reverses the exchange. Because copies hold different stories,
 * tables and objects from their sources, pair lists are built alongside them, and
 * RemapUndoReferences uses these to redirect the other records' pointers, then reverses them for
 * the next exchange. Selections and range bounds are kept as indices, which stay usable when the
 * paragraphs themselves are replaced.
 */
#include "docmodel/undo_snapshots.h"
#include "docmodel/view_notifications.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "base/memory.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_kinds.h"
#include "docstruct/table.h"
#include "docmodel/document_heaps.h"
#include "docmodel/undo_list.h"
#include "docmodel/editing_view.h"

// Pairs the objects of one paragraph with those of its copy.
void PairParagraphObjects(Document* doc, ObjectPairs* pairs, const Paragraph* s, const Paragraph* c);

namespace {

constexpr int kPairBlock = 10;


// Grows the array by ten entries when it is full, for example from 10 to 20 at the eleventh pair.
// If memory runs out the new pair is dropped without a report, and Map then returns that pointer
// unchanged.
void AddPair(PairList* list, void* source, void* copy) {
    if (list->count == list->capacity) {
        const int capacity = list->capacity + kPairBlock;
        auto* grown = static_cast<PointerPair*>(ReallocMem(list->pairs, uint32_t(capacity) * sizeof(PointerPair)));
        if (!grown) return;  // the pairs so far stay usable
        list->pairs = grown;
        list->capacity = capacity;
    }
    list->pairs[list->count++] = PointerPair{source, copy};
}

void PairObject(Document* doc, ObjectPairs* pairs, InlineObject* source, InlineObject* copy);

// A linear search in which the first match wins. A pointer without a pair comes back as it was, so
// callers can pass pointers that have nothing to do with the exchanged range.
template <typename T>
T* Map(const PairList& list, T* p) {
    for (int i = 0; i < list.count; ++i)
        if (list.pairs[i].source == p) return static_cast<T*>(list.pairs[i].copy);
    return p;
}

// Turns a source-to-copy mapping into copy-to-source. After an exchange the copy is in the
// document and the source is held by the record, so the next exchange has to map the other way.
void ReverseList(PairList* list) {
    for (int i = 0; i < list->count; ++i) {
        void* t = list->pairs[i].source;
        list->pairs[i].source = list->pairs[i].copy;
        list->pairs[i].copy = t;
    }
}

// The table and its cell stories (with what they hold) paired with the
// copy's, so that undo moves a view's cell selection or caret in a cell
// over to the table it puts back.
void PairTables(Document* doc, ObjectPairs* pairs, Table* source, Table* copy, int depth) {
    // Nested tables are followed from depth 0 through 16; deeper ones stay unpaired. The null test
    // matters because cells pass their nested pointers here unchecked.
    if (!source || !copy || depth > 16) return;
    AddPair(&pairs->tables, source, copy);
    // Both loops stop at the smaller count, so tables of different shape are paired only where
    // they overlap.
    for (int r = 0; r < source->rowCount && r < copy->rowCount; ++r) {
        const TableRow& a = source->rows[r];
        const TableRow& b = copy->rows[r];
        for (int c = 0; c < a.cellCount && c < b.cellCount; ++c) {
            const int kind = a.cells[c].flags & kCellKindMask;
            // Cells of different kinds have no matching contents, so nothing below them can be
            // paired.
            if (kind != (b.cells[c].flags & kCellKindMask)) continue;
            if (kind == kCellHoldsStory && a.cells[c].story && b.cells[c].story) {
                AddPair(&pairs->stories, a.cells[c].story, b.cells[c].story);
                PairParagraphChainObjects(doc, pairs, a.cells[c].story->first, b.cells[c].story->first);
            } else if (kind == kCellHoldsTable) {
                PairTables(doc, pairs, a.cells[c].nested, b.cells[c].nested, depth + 1);
            }
        }
    }
}

// Pairs the object itself, then descends into a table or frame. The descent comes back here
// through PairParagraphChainObjects for objects inside cell and frame stories.
void PairObject(Document* doc, ObjectPairs* pairs, InlineObject* source, InlineObject* copy) {
    AddPair(&pairs->objects, source, copy);
    if (source->type == kObjectTable && copy->type == kObjectTable)
        PairTables(doc, pairs, static_cast<TableObject*>(source)->table, static_cast<TableObject*>(copy)->table, 0);
    if (source->type == kObjectFrame && copy->type == kObjectFrame) {
        FrameObject* a = AsFrame(source);
        FrameObject* b = AsFrame(copy);
        // A frame's story is paired only when the frame stands alone. A frame linked to a previous
        // or next one contributes just its own object pair.
        if (!a->previousFrame && !a->nextFrame && a->story && b->story) {
            AddPair(&pairs->stories, a->story, b->story);
            PairParagraphChainObjects(doc, pairs, a->story->first, b->story->first);
        }
    }
}

// Only the pointer is replaced. The paragraph and character indices stay, since they name the same
// places in the paired story.
void RemapSelection(const ObjectPairs* pairs, SavedSelection* saved) {
    if (!saved || !saved->valid) return;
    switch (saved->cursorKind) {
        case 0:
        case 1: saved->story = Map(pairs->stories, saved->story); break;
        case 2: saved->table = Map(pairs->tables, saved->table); break;
        case 3: saved->object = Map(pairs->objects, saved->object); break;
        default: break;
    }
}

// The pairs being applied are themselves part of a record in the list, so they must be skipped:
// mapping them through themselves would overwrite the sources still needed for the other records.
// In other records just the source side is mapped, as that side names objects in the document
// while the copy side belongs to the record's own chain.
void RemapOwnPairs(const ObjectPairs* pairs, ObjectPairs* own) {
    if (own == pairs) return;
    for (int i = 0; i < own->stories.count; ++i)
        own->stories.pairs[i].source = Map(pairs->stories, own->stories.pairs[i].source);
    for (int i = 0; i < own->tables.count; ++i)
        own->tables.pairs[i].source = Map(pairs->tables, own->tables.pairs[i].source);
    for (int i = 0; i < own->objects.count; ++i)
        own->objects.pairs[i].source = Map(pairs->objects, own->objects.pairs[i].source);
}

// Handles the kinds that hold story, table or object pointers covered by the pairs, and descends
// into a group's children. Other kinds are left untouched.
void RemapRecord(UndoRecord* record, const ObjectPairs* pairs) {
    switch (UndoKind(record)) {
        case kUndoTextChange: {
            auto* r = reinterpret_cast<TextChangeUndo*>(record);
            r->range.story = Map(pairs->stories, r->range.story);
            RemapSelection(pairs, &r->selection);
            RemapOwnPairs(pairs, &r->pairs);
            break;
        }
        case kUndoParagraphFormats: {
            auto* r = reinterpret_cast<ParagraphsUndo*>(record);
            RemapSelection(pairs, &r->selection);
            r->story = Map(pairs->stories, r->story);
            break;
        }
        case kUndoComments: RemapSelection(pairs, &reinterpret_cast<CommentsUndo*>(record)->selection); break;
        case kUndoGroup: {
            auto* g = reinterpret_cast<GroupUndo*>(record);
            for (int i = 0; i < g->count; ++i) RemapRecord(g->children[i], pairs);
            break;
        }
        case kUndoCapitalization: {
            auto* r = reinterpret_cast<CapitalizationUndo*>(record);
            r->story = Map(pairs->stories, r->story);
            break;
        }
        default: break;
    }
}

}  // namespace

// A caret (kind 0) is stored with its anchor equal to its cursor, so both kinds can be restored by
// the same code.
void SaveSelection(const View* view, SavedSelection* saved) {
    *saved = SavedSelection{};
    saved->valid = 1;
    saved->cursorKind = view->cursorKind;
    switch (view->cursorKind) {
        case 0:
        case 1: {
            saved->story = view->story;
            const TextPosition& c = view->cursor.pos;
            const TextPosition& a = view->cursorKind == 1 ? view->anchor.pos : view->cursor.pos;
            // Offsets are converted from text units to character indices here and back in
            // RestoreSavedSelection, against whichever paragraph then stands at that index.
            saved->cursorParagraph = IndexOfParagraph(view->story, c.paragraph);
            saved->cursorChar = CharIndexFromUnits(c.paragraph, c.offset);
            saved->anchorParagraph = IndexOfParagraph(view->story, a.paragraph);
            saved->anchorChar = CharIndexFromUnits(a.paragraph, a.offset);
            break;
        }
        case 2:
            saved->table = view->selectedTable;
            std::memcpy(saved->cellRange, view->cellRange, sizeof(saved->cellRange));
            break;
        case 3: saved->object = view->selectedFrame; break;
        default: break;
    }
}

// Start becomes the cursor and end the anchor. A null end saves a caret at start.
void SaveSelectionFromPositions(SavedSelection* saved, Story* story, const TextPosition* start,
                                const TextPosition* end) {
    *saved = SavedSelection{};
    saved->valid = 1;
    saved->cursorKind = end ? 1 : 0;
    saved->story = story;
    // Must follow the choice of cursorKind above, which depends on end still being null for a
    // caret.
    if (!end) end = start;
    saved->cursorParagraph = IndexOfParagraph(story, start->paragraph);
    saved->cursorChar = CharIndexFromUnits(start->paragraph, start->offset);
    saved->anchorParagraph = IndexOfParagraph(story, end->paragraph);
    saved->anchorChar = CharIndexFromUnits(end->paragraph, end->offset);
}

void InitObjectSelection(SavedSelection* saved, InlineObject* object) {
    *saved = SavedSelection{};
    saved->valid = 1;
    saved->cursorKind = 3;
    saved->object = object;
}

// Returns 1 in every case. An invalid selection leaves the view untouched; a valid one requests a
// new layout even if its paragraphs are no longer found and the cursor stays where it was.
int RestoreSavedSelection(View* view, const SavedSelection* saved) {
    if (!saved->valid) return 1;
    switch (saved->cursorKind) {
        case 0:
        case 1: {
            Paragraph* cp = ParagraphAtIndex(saved->story, saved->cursorParagraph);
            Paragraph* ap = ParagraphAtIndex(saved->story, saved->anchorParagraph);
            if (!cp || !ap) break;
            TextPosition c{cp, uint16_t(UnitsFromCharIndex(cp, saved->cursorChar)), 0, 0};
            TextPosition a{ap, uint16_t(UnitsFromCharIndex(ap, saved->anchorChar)), 0, 0};
            GetViewNotifications().setViewCursorSimple(view, saved->story, &c, &a);
            break;
        }
        case 2:
            view->cursorKind = kCursorCells;
            view->selectedTable = saved->table;
            std::memcpy(view->cellRange, saved->cellRange, sizeof(view->cellRange));
            break;
        case 3:
            view->cursorKind = kCursorFrame;
            view->selectedFrame = saved->object;
            break;
        default: break;
    }
    view->updateFlags |= kViewRelayout;
    return 1;
}

// Returns null with a count of 0 both when there are no comments and when the array can't be
// allocated. If one comment's cell array can't be allocated, its entry keeps a count of 0 and a
// null pointer, so the two agree.
CommentAnchorCopy* CopyCommentAnchors(Document* doc, int32_t* count) {
    *count = 0;
    const int n = doc->comments.count;
    if (n <= 0) return nullptr;
    auto* copies = static_cast<CommentAnchorCopy*>(AllocDocumentBlock(doc, uint32_t(n) * sizeof(CommentAnchorCopy)));
    if (!copies) return nullptr;
    for (int i = 0; i < n; ++i) {
        const Comment& c = doc->comments.items[i];
        CommentAnchorCopy& k = copies[i];
        k.start = c.start;
        k.end = c.end;
        k.cellAnchorCount = 0;
        k.cellAnchors = nullptr;
        if (c.cellCount > 0 && c.cells) {
            const uint32_t bytes = uint32_t(c.cellCount) * 8;
            k.cellAnchors = static_cast<CommentCell*>(AllocDocumentBlock(doc, bytes));
            if (k.cellAnchors) {
                std::memcpy(k.cellAnchors, c.cells, bytes);
                k.cellAnchorCount = c.cellCount;
            }
        }
    }
    *count = n;
    return copies;
}

// Matches copies to comments by position and stops at the shorter list. Cell arrays change owner
// with the swap: the comment takes the saved array and the copy takes the comment's, so a second
// call restores the earlier state.
void SwapCommentAnchors(Document* doc, CommentAnchorCopy* copies, int count) {
    for (int i = 0; i < count && i < doc->comments.count; ++i) {
        Comment& c = doc->comments.items[i];
        CommentAnchorCopy& k = copies[i];
        std::swap(c.start, k.start);
        std::swap(c.end, k.end);
        std::swap(c.cellCount, k.cellAnchorCount);
        std::swap(c.cells, k.cellAnchors);
    }
}

// Frees the cell arrays the copies hold at this moment, which after a swap are those that came
// from the document's comments.
void FreeCommentAnchors(CommentAnchorCopy* copies, int count) {
    if (!copies) return;
    for (int i = 0; i < count; ++i) PoolFree(copies[i].cellAnchors);
    PoolFree(copies);
}

// Widens the range over adjoining paragraphs flagged kParaObject on both sides before copying, and
// writes the widened bounds back to start and end with offset 0. With a null end, only start
// reports the change. Returns 0 if the copy failed.
int CaptureParagraphRange(ParagraphRangeCopy* copy, Story* story, TextPosition* start, TextPosition* end) {
    Document* doc = story->doc;
    Paragraph* first = start->paragraph;
    Paragraph* last = end ? end->paragraph : first;
    while (first->prev && (first->prev->flags & kParaObject)) first = first->prev;
    while (last->next && (last->next->flags & kParaObject)) last = last->next;
    copy->story = story;
    copy->copy = CopyParagraphRange(doc, doc, first, last, nullptr, kCopyShareSections);
    Paragraph* ends[2] = {first, last};
    int indexes[2] = {0, 0};
    FindParagraphIndexes(story, ends, indexes, 2);
    const int n = CountParagraphs(story->first);
    copy->firstIndex = indexes[0];
    // The end is stored as a distance from the story's end, so the range may grow or shrink before
    // it is exchanged. With 10 paragraphs and a range of indices 3 to 5, firstIndex is 3 and
    // countAfter is 10 - 5 - 1 = 4.
    copy->countAfter = n - indexes[1] - 1;
    start->paragraph = first;
    start->offset = 0;
    if (end) {
        end->paragraph = last;
        end->offset = 0;
    }
    copy->commentCount = 0;
    copy->comments = nullptr;
    // Comment anchors are saved only for the document's own body story; for other stories the
    // count stays 0 and the later swap does nothing.
    if ((story->kindFlags & kStoryKindMask) == kStoryBody && story == &doc->body)
        copy->comments = CopyCommentAnchors(doc, &copy->commentCount);
    return copy->copy != nullptr;
}

// Returns the first paragraph put back, or null if nothing was exchanged. On success the record
// owns the chain that was cut out.
Paragraph* SwapParagraphRange(ParagraphRangeCopy* copy) {
    // Without a saved chain an exchange would only cut the document's
    // paragraphs out: refuse it.
    if (!copy->copy) return nullptr;
    Story* story = copy->story;
    const int n = CountParagraphs(story->first);
    Paragraph* first = ParagraphAtIndex(story, copy->firstIndex);
    // The first paragraph behind the range. If an edit inserted two paragraphs into the range 3 to
    // 5 of 10, n is 12 and stop is 12 - 4 = 8, so indices 3 to 7 are replaced.
    Paragraph* stop = ParagraphAtIndex(story, n - copy->countAfter);
    if (!first || copy->firstIndex > n - copy->countAfter) return nullptr;
    // Read while first is still linked; it marks the insertion point once the range is cut out.
    Paragraph* before = first->prev;
    Paragraph* cut = nullptr;
    if (first != stop) {
        if (!UnlinkNodeChain(story, first, stop)) return nullptr;
        cut = first;
    }
    Paragraph* saved = copy->copy;
    if (!SpliceNodeChain(story, before, saved)) {
        // Puts the cut paragraphs back where they were, so a failed exchange leaves the record
        // still holding its saved chain.
        if (cut) SpliceNodeChain(story, before, cut);
        return nullptr;
    }
    copy->copy = cut;
    // The paragraphs put back hold their objects again.
    for (Paragraph* p = saved; p && p != stop; p = p->next) AnchorParagraphObjects(story->doc, story, p);
    SwapCommentAnchors(story->doc, copy->comments, copy->commentCount);
    return saved;
}

// Frees whichever chain the record holds now: the captured copy before an exchange, the paragraphs
// cut from the document after one.
void FreeParagraphRangeCopy(Document* doc, ParagraphRangeCopy* copy) {
    FreeParagraphChain(doc, copy->copy);
    copy->copy = nullptr;
    FreeCommentAnchors(copy->comments, copy->commentCount);
    copy->comments = nullptr;
    copy->commentCount = 0;
}

// Adds para to the front of a text-change record's range; call it before para is altered, since
// its present state is what gets copied. Returns 0 for a null record, another kind or a failed
// copy.
int ExtendRangeBackward(Story* story, Paragraph* para, UndoRecord* record) {
    if (!record || UndoKind(record) != kUndoTextChange) return 0;
    auto* r = reinterpret_cast<TextChangeUndo*>(record);
    // Only the paragraph directly in front can be added. With firstIndex 5, index 4 is copied and
    // firstIndex becomes 4; any other index counts as success with nothing to do.
    if (IndexOfParagraph(story, para) + 1 != r->range.firstIndex) return 1;
    Paragraph* copy = CopyParagraph(story->doc, story->doc, para, kCopyShareSections);
    if (!copy) return 0;
    copy->prev = nullptr;
    copy->next = r->range.copy;
    if (r->range.copy) r->range.copy->prev = copy;
    r->range.copy = copy;
    --r->range.firstIndex;
    PairParagraphObjects(story->doc, &r->pairs, para, copy);
    return 1;
}

// Here para is the last paragraph inside the range, and the one after it is added to the copy.
int ExtendRangeForward(Story* story, Paragraph* para, UndoRecord* record) {
    if (!record || UndoKind(record) != kUndoTextChange) return 0;
    auto* r = reinterpret_cast<TextChangeUndo*>(record);
    const int n = CountParagraphs(story->first);
    // With 10 paragraphs and countAfter 4, the range ends at index 5. If para is that paragraph,
    // index 6 is copied and countAfter drops to 3; otherwise, or when nothing follows para, there
    // is nothing to add.
    if (n - r->range.countAfter != IndexOfParagraph(story, para) + 1 || !para->next) return 1;
    Paragraph* copy = CopyParagraph(story->doc, story->doc, para->next, kCopyShareSections);
    if (!copy) return 0;
    Paragraph* last = GetLastParagraph(r->range.copy);
    copy->next = nullptr;
    copy->prev = last;
    if (last) last->next = copy;
    else r->range.copy = copy;
    --r->range.countAfter;
    PairParagraphObjects(story->doc, &r->pairs, para->next, copy);
    return 1;
}

void PairParagraphObjects(Document* doc, ObjectPairs* pairs, const Paragraph* s, const Paragraph* c) {
    {
        // Paragraphs without any of these flags are skipped, which saves scanning their text.
        if (!(s->flags & (kParaObject | kParaOwnsEscapes | kParaOwnsEscapes2))) return;
        InlineObject* previous = nullptr;
        // Steps over whole escapes, so units inside one aren't mistaken for the start of another.
        // The same offset is used in both texts, which relies on the copy having the same layout
        // as the source.
        for (int pos = 0; pos < s->length && pos < c->length; pos += EscapeUnitsAt(s->text, pos)) {
            const uint16_t unit = s->text[pos];
            if (unit == kEscObject && pos + kObjectEscUnits <= s->length && c->text[pos] == kEscObject) {
                InlineObject* a = ObjectFromHandle(doc, HandleAt(s->text + pos + 2));
                InlineObject* b = ObjectFromHandle(doc, HandleAt(c->text + pos + 2));
                // An object met by successive object escapes is paired once, not once for each
                // escape.
                if (a && b && a != previous) PairObject(doc, pairs, a, b);
                previous = a;
            } else if (unit == kEscField && pos + s->text[pos + 1] + kFieldEscOverhead <= s->length &&
                       (s->text[pos + 2] & 0xFF) == 10 && s->text[pos + 1] > 2 && (s->text[pos + 3] & 0xFF)) {
                // This field form keeps its handle four units from the start, where an object
                // escape keeps it at two.
                InlineObject* a = ObjectFromHandle(doc, HandleAt(s->text + pos + 4));
                InlineObject* b = ObjectFromHandle(doc, HandleAt(c->text + pos + 4));
                if (a && b) PairObject(doc, pairs, a, b);
            }
        }
    }
}

// Walks both chains in step and stops at the end of the shorter one.
void PairParagraphChainObjects(Document* doc, ObjectPairs* pairs, Paragraph* sources, Paragraph* copies) {
    for (Paragraph *s = sources, *c = copies; s && c; s = s->next, c = c->next) PairParagraphObjects(doc, pairs, s, c);
}

// Releases the arrays only; the stories, tables and objects they name belong elsewhere. The lists
// are left empty and can be filled again.
int FreeObjectPairs(ObjectPairs* pairs) {
    for (PairList* list : {&pairs->stories, &pairs->tables, &pairs->objects}) {
        FreeMem(list->pairs);
        *list = PairList{};
    }
    return 1;
}

// Redirects saved and the document's undo entries with a nonzero state to the objects now in the
// document. If table T was captured as copy C and C is put back, records naming T come to name C;
// the reversed pair then leads from C to T for the next application.
void RemapUndoReferences(Document* doc, UndoRecord*, ObjectPairs* pairs, SavedSelection* saved) {
    RemapSelection(pairs, saved);
    for (NotifyEntry* e = PreviousUndoEntryOfDocument(nullptr, doc); e; e = PreviousUndoEntryOfDocument(e, doc))
        if (e->state) RemapRecord(static_cast<UndoRecord*>(e->record), pairs);
    // Reversal has to wait until the loop is done, because every record is mapped with the same
    // direction.
    ReverseList(&pairs->stories);
    ReverseList(&pairs->tables);
    ReverseList(&pairs->objects);
}

// Drawing layers hold no objects until the drawing module exists, so a
// snapshot stays empty and restores nothing.
void TakeAnchorSnapshot(Document*, int, AnchorSnapshot* snapshot) { FreeAnchorSnapshot(snapshot); }

void RestoreAnchorSnapshot(Document*, int, const AnchorSnapshot*) {}

// TakeAnchorSnapshot calls this on the snapshot it receives, so entries must be initialised before
// the first use.
void FreeAnchorSnapshot(AnchorSnapshot* snapshot) {
    PoolFree(snapshot->entries);
    snapshot->entries = nullptr;
    snapshot->count = 0;
}
