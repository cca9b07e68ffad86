/*
 * Builds, applies and frees the undo records for text changes, replacements, paragraph moves,
 * paragraph formats and capitalization. Most records work by exchange: applying one puts the held
 * state into the document, keeps what it displaced and files the record again, so one record
 * serves both directions. A nonzero state leads back to the time before the change, zero forward
 * again. Places are held as paragraph indexes, because the paragraphs themselves are swapped in
 * and out. Anchor snapshots from before and after the change travel with the records that move
 * paragraphs. Capitalization holds no text and changes the case of one letter instead.
 */
#include "docmodel/undo_kinds.h"
#include "docmodel/view_notifications.h"

#include <windows.h>

#include "base/memory.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "services/language_file.h"
#include "docmodel/undo_list.h"
#include "docmodel/editing_view.h"

namespace {

constexpr int kCapitalizationName = TEXT_ID(17072);

UndoRecord* LastDoneRecord(Document* doc) {
    NotifyEntry* e = LastUndoEntry(doc);
    return e ? static_cast<UndoRecord*>(e->record) : nullptr;
}

// A closed record takes no further changes: RecordTextChangeUndo and RecordReplaceUndo both pass
// over a record with kUndoClosed when they look for one to continue.
TextChangeUndo* NewTextChange(Document* doc, int name, int closed) {
    auto* r = reinterpret_cast<TextChangeUndo*>(NewUndoRecord(doc, sizeof(TextChangeUndo), kUndoTextChange, name));
    if (r && closed) r->header.flags |= kUndoClosed;
    return r;
}

// Fills the record from the range between the positions; a copy that
// fails leaves the record without a saved chain, which its exchange
// refuses.
void CaptureInto(TextChangeUndo* r, Story* story, TextPosition start, TextPosition end) {
    Document* doc = story->doc;
    CaptureParagraphRange(&r->range, story, &start, &end);
    Paragraph* first = ParagraphAtIndex(story, r->range.firstIndex);
    // Pairs the objects of the live paragraphs with those of the copy, while both chains still
    // match; ApplyTextChangeUndo needs the pairs to redirect references after the swap.
    PairParagraphChainObjects(doc, &r->pairs, first, r->range.copy);
    if (story == &doc->body) {
        r->layer = -1;
        TakeAnchorSnapshot(doc, -1, &r->before);
    }
}

void MarkChanged(Paragraph* p) {
    if (p) p->flags |= kParaChanged;
}

}  // namespace

// Has to run before the edit, since it copies the selected paragraphs as they stand. The returned
// record belongs to the undo list, whether it is new or an earlier one that goes on.
TextChangeUndo* RecordTextChangeUndo(View* view, int name, int closed) {
    Document* doc = view->document;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    if (!closed) {
        UndoRecord* last = LastDoneRecord(doc);
        if (last && UndoKind(last) == kUndoTextChange && last->name == name && !(last->flags & kUndoClosed)) {
            auto* r = reinterpret_cast<TextChangeUndo*>(last);
            // The edit continues the last record only when it starts where SetUndoMergePosition
            // left off. With character 5 of a paragraph stored, a start at character 5 of that
            // paragraph reuses the record and copies nothing, as the earlier copy already holds
            // the text; a start at character 3 gets a new record.
            if (r->mergeParagraph == start.paragraph &&
                r->mergeChar == CharIndexFromUnits(start.paragraph, start.offset))
                return r;
        }
    }
    TextChangeUndo* r = NewTextChange(doc, name, closed);
    if (!r) return nullptr;
    SaveSelectionFromPositions(&r->selection, view->story, &start, &end);
    CaptureInto(r, view->story, start, end);
    if (!r->range.copy) {
        // Without the saved paragraphs the change could not be undone.
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    if (!CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    return r;
}

int RecordClosedTextChangeUndo(View* view, int name) { return RecordTextChangeUndo(view, name, 1) ? 1 : 0; }

// Takes the place from the view's cursor, so it belongs after the edit, when the cursor stands
// where the next one may continue. Records of other kinds are left alone.
void SetUndoMergePosition(View* view, UndoRecord* record) {
    if (!record || UndoKind(record) != kUndoTextChange) return;
    auto* r = reinterpret_cast<TextChangeUndo*>(record);
    r->mergeParagraph = view->cursor.pos.paragraph;
    r->mergeChar = CharIndexFromUnits(view->cursor.pos.paragraph, view->cursor.pos.offset);
}

// Makes a closed record that is not yet committed: the caller has to commit it or free it. Without
// a view no selection is saved. The positions have offset 0, as the range is given by its first
// and last paragraph.
TextChangeUndo* BuildParagraphRangeUndo(View* view, Story* story, Paragraph* first, Paragraph* last, int name) {
    TextChangeUndo* r = NewTextChange(story->doc, name, 1);
    if (!r) return nullptr;
    if (view) SaveSelection(view, &r->selection);
    CaptureInto(r, story, TextPosition{first, 0, 0, 0}, TextPosition{last, 0, 0, 0});
    if (!r->range.copy) {
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    return r;
}

TextChangeUndo* RecordParagraphRangeUndo(View* view, Story* story, Paragraph* first, Paragraph* last, int name) {
    TextChangeUndo* r = BuildParagraphRangeUndo(view, story, first, last, name);
    if (r && !CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    return r;
}

int ApplyTextChangeUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<TextChangeUndo*>(record);
    Document* doc = record->doc;
    GetViewNotifications().setCaretVisible(view, 0);
    GetViewNotifications().resetViewCursor(view);
    // The state after the change is taken once, at the first application and before the swap;
    // later it would show the restored anchors. Further applications reuse it.
    if (!r->afterTaken) {
        TakeAnchorSnapshot(doc, r->layer, &r->after);
        r->afterTaken = 1;
    }
    Paragraph* first = SwapParagraphRange(&r->range);
    if (!first) return 0;
    RemapUndoReferences(doc, record, &r->pairs, &r->selection);
    RestoreAnchorSnapshot(doc, r->layer, state ? &r->before : &r->after);
    view->updateFlags |= kViewRelayout | kViewFastUpdateDone;
    // The paragraph before the range is marked, as its neighbour has changed; at the start of the
    // story the first swapped paragraph stands in for it.
    MarkChanged(first->prev ? first->prev : first);
    // The layout run and the stored pages may stand in the paragraphs
    // swapped out, which go with this record and are freed with it: the
    // layout starts again from the change before anything can resume it
    // there.
    GetViewNotifications().invalidateParagraphLayout(doc, r->range.story, first->prev ? first->prev : first);
    // The record holds the selection from before the change only. Going forward again, the cursor
    // is set to the start of the first paragraph put in.
    if (state) {
        RestoreSavedSelection(view, &r->selection);
    } else {
        TextPosition at{first, 0, 0, 0};
        GetViewNotifications().setViewCursorSimple(view, r->range.story, &at, nullptr);
    }
    view->updateFlags |= kViewFastUpdateDone;
    return RefileUndoRecord(record, state);
}

void FreeTextChangeUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<TextChangeUndo*>(record);
    FreeAnchorSnapshot(&r->before);
    FreeAnchorSnapshot(&r->after);
    // The range copy holds the paragraphs that are out of the story at this time, which are the
    // old or the new ones depending on the last application.
    FreeParagraphRangeCopy(record->doc, &r->range);
    FreeObjectPairs(&r->pairs);
}

namespace {

constexpr int kRunBlock = 5;
// Flag bits of the paragraph after a moved run that are exchanged together with its section and
// page format; its other bits stay with it.
constexpr uint16_t kFollowingBits = 0x74;

// The list grows by kRunBlock: the first item makes room for 5, the sixth for 10. When growing
// fails, the list keeps its fields and the item is not added, so a chain in it still belongs to
// the caller.
int AddRunItem(MoveRunList* list, const MoveRunItem& item) {
    if (list->count == list->capacity) {
        const int capacity = list->capacity + kRunBlock;
        auto* grown = static_cast<MoveRunItem*>(ReallocMem(list->items, uint32_t(capacity) * sizeof(MoveRunItem)));
        if (!grown) return 0;
        list->items = grown;
        list->capacity = capacity;
    }
    list->items[list->count++] = item;
    return 1;
}

MoveRunItem MakeRunItem(Story* story, int index, int count, Paragraph* chain, Paragraph* following) {
    MoveRunItem item{story, index, count, chain, 0, -1, 0, 0};
    if (following) {
        item.followingFlags = following->flags;
        item.followingSection = following->section;
        item.followingPageFormat = following->pageFormat;
        Document* doc = story->doc;
        // The item stores a section index, so it takes a use of that section for as long as the
        // record lives; FreeRunList gives it back where holdsSectionUse is set.
        if ((following->flags & kParaSectionStart) && following->section < doc->sections.count) {
            ++doc->sections.items[following->section].useCount;
            item.holdsSectionUse = 1;
        }
    }
    return item;
}

void ExchangeFollowing(MoveRunItem& item, Paragraph* following) {
    // A negative section marks an item that was made without a following paragraph, so there is
    // nothing to exchange.
    if (!following || item.followingSection < 0) return;
    const uint16_t section = following->section;
    const uint16_t page = following->pageFormat;
    const uint16_t bits = following->flags & kFollowingBits;
    following->section = uint16_t(item.followingSection);
    following->pageFormat = uint16_t(item.followingPageFormat);
    // With paragraph flags 0x161 and held flags 0x10, the paragraph keeps 0x101 and gets 0x10,
    // which makes 0x111, while the item ends up with 0x60. kParaChanged is then added to the
    // paragraph alone.
    following->flags = uint16_t((following->flags & ~kFollowingBits) | (item.followingFlags & kFollowingBits));
    following->flags |= kParaChanged;
    item.followingSection = section;
    item.followingPageFormat = page;
    item.followingFlags = uint16_t((item.followingFlags & ~kFollowingBits) | bits);
}

// Takes the paragraphs from index up to, but not including, index + count out of the story: index
// 4 and count 3 take 4, 5 and 6. Paragraph 7 must exist, since it receives the held section data,
// so a run that reaches the end of the story is refused. The item owns the chain from here on.
bool RemoveRun(MoveRunItem& item) {
    Paragraph* first = ParagraphAtIndex(item.story, item.index);
    Paragraph* stop = ParagraphAtIndex(item.story, item.index + item.count);
    if (!first || !stop || !UnlinkNodeChain(item.story, first, stop)) return false;
    item.chain = first;
    ExchangeFollowing(item, stop);
    return true;
}

// The reverse of RemoveRun: the chain goes in before the paragraph that now stands at index. The
// item then lets go of it, otherwise FreeRunList would free paragraphs that are in the story. The
// following paragraph is looked up after the splice, when it stands at index + count.
bool PutBackRun(MoveRunItem& item) {
    if (!item.chain) return false;
    Paragraph* at = ParagraphAtIndex(item.story, item.index);
    if (!at || !SpliceNodeChain(item.story, at->prev, item.chain)) return false;
    item.chain = nullptr;
    ExchangeFollowing(item, ParagraphAtIndex(item.story, item.index + item.count));
    return true;
}

void FreeRunList(Document* doc, MoveRunList* list, bool releaseSections) {
    for (int i = 0; i < list->count; ++i) {
        MoveRunItem& item = list->items[i];
        FreeParagraphChain(doc, item.chain);
        // Only an item that took a use of the following section gives one back.
        if (releaseSections && item.holdsSectionUse) ReleaseSection(doc, item.followingSection);
    }
    FreeMem(list->items);
    *list = MoveRunList{};
}

}  // namespace

namespace {

constexpr int kRangeBlock = 10;

ReplaceUndo* NewReplace(Document* doc, int name) {
    return reinterpret_cast<ReplaceUndo*>(NewUndoRecord(doc, sizeof(ReplaceUndo), kUndoReplace, name));
}

// The end is derived from the paragraphs after the range, so it follows a replacement that changes
// the number inside. With 20 paragraphs and 15 after the range the last index is 4; if the range
// grows by one, 21 paragraphs give 5.
int LastIndexOf(const ParagraphRangeCopy& range) {
    return CountParagraphs(range.story->first) - range.countAfter - 1;
}

// Saves the selected paragraphs unless the latest range already holds them. Paragraphs shared with
// that range are cut off, since it has them in their earlier state, and a remainder that touches
// it is joined to it. The direction tells on which side new paragraphs can lie.
void AddReplaceRange(ReplaceUndo* r, Story* story, const TextPosition& start, const TextPosition& end, int forward) {
    Document* doc = story->doc;
    int first = IndexOfParagraph(story, start.paragraph);
    int last = IndexOfParagraph(story, end.paragraph);
    const int n = CountParagraphs(story->first);
    ParagraphRangeCopy* previous = r->count ? &r->ranges[r->count - 1] : nullptr;
    bool join = false;
    if (previous && previous->story == story) {
        const int heldFirst = previous->firstIndex;
        const int heldLast = LastIndexOf(*previous);
        if (forward) {
            // With 2 to 4 held, a hit in 4 to 6 is cut to 5 to 6 and joined; one in 8 to 9 becomes
            // a range of its own.
            if (first <= heldLast) first = heldLast + 1;
            join = first == heldLast + 1;
        } else {
            // The mirror case: with 10 to 12 held, a hit in 9 to 10 is cut to 9 and joined in
            // front.
            if (last >= heldFirst) last = heldFirst - 1;
            join = last == heldFirst - 1;
        }
    }
    // A hit that lies wholly inside the held range has nothing left after the cut and needs no
    // copy.
    if (first > last || first < 0) return;
    Paragraph* from = ParagraphAtIndex(story, first);
    Paragraph* to = ParagraphAtIndex(story, last);
    Paragraph* copy = CopyParagraphRange(doc, doc, from, to, nullptr, kCopyShareSections);
    if (!copy) return;  // this range is left out; the earlier ones stay
    PairParagraphChainObjects(doc, &r->pairs, from, copy);
    const int copied = last - first + 1;
    if (join && forward) {
        Paragraph* tail = GetLastParagraph(previous->copy);
        tail->next = copy;
        copy->prev = tail;
        // The paragraphs taken in no longer count as following: a range 2 to 4 of 20 has 15 after
        // it, and with 5 and 6 added 13, so LastIndexOf gives 6.
        previous->countAfter -= copied;
        return;
    }
    if (join) {
        Paragraph* tail = GetLastParagraph(copy);
        tail->next = previous->copy;
        previous->copy->prev = tail;
        previous->copy = copy;
        previous->firstIndex -= copied;
        return;
    }
    if (r->count == r->capacity) {
        const int capacity = r->capacity + kRangeBlock;
        auto* grown =
            static_cast<ParagraphRangeCopy*>(ReallocMem(r->ranges, uint32_t(capacity) * sizeof(ParagraphRangeCopy)));
        if (!grown) {
            // No range has taken over the copy yet, so it has to be freed here.
            FreeParagraphChain(doc, copy);
            return;
        }
        r->ranges = grown;
        r->capacity = capacity;
    }
    r->ranges[r->count++] = ParagraphRangeCopy{copy, story, first, n - last - 1, 0, nullptr};
}

// Returns the record that took the range: the given one, or a new one that the caller still has to
// commit. Null means that no new record could be made; the given one is then unchanged.
ReplaceUndo* ExtendReplace(ReplaceUndo* r, View* view, int forward) {
    if (r->count == 0) {
        r->layer = -1;
        TakeAnchorSnapshot(view->document, -1, &r->before);
    } else {
        const ParagraphRangeCopy& last = r->ranges[r->count - 1];
        const bool sameDirection = ((r->header.flags & kUndoForward) != 0) == (forward != 0);
        // AddReplaceRange compares a hit with the latest range only, which works within one story
        // and one direction. A change of either starts a second record, and the flags mark the two
        // as one group.
        if (!sameDirection || view->story != last.story) {
            ReplaceUndo* next = NewReplace(view->document, r->header.name);
            if (!next) return nullptr;
            r->header.flags |= kUndoNotLastOfGroup;
            next->header.flags |= kUndoNotFirstOfGroup;
            r = next;
        }
    }
    if (forward) r->header.flags |= kUndoForward;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    AddReplaceRange(r, view->story, start, end, forward);
    return r;
}

}  // namespace

// Called before a replacement, with the hit selected. The result is 1 on every path, also when no
// record could be made, so it does not tell whether the replacement can be undone.
int RecordReplaceUndo(View* view, int name, int forward) {
    Document* doc = view->document;
    UndoRecord* last = LastDoneRecord(doc);
    ReplaceUndo* r = nullptr;
    if (last && UndoKind(last) == kUndoReplace && last->name == name && !(last->flags & kUndoClosed)) {
        r = ExtendReplace(reinterpret_cast<ReplaceUndo*>(last), view, forward);
        // The same record coming back is already in the undo list; committing it again would file
        // it twice.
        if (!r || &r->header == last) return 1;
    } else {
        ReplaceUndo* fresh = NewReplace(doc, name);
        if (!fresh) return 1;
        r = ExtendReplace(fresh, view, forward);
        if (r != fresh) FreeUndoRecord(&fresh->header);
    }
    if (r && !CommitUndoRecord(1, &r->header)) FreeUndoRecord(&r->header);
    return 1;
}

int ApplyReplaceUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<ReplaceUndo*>(record);
    Document* doc = record->doc;
    if (!r->afterTaken) {
        TakeAnchorSnapshot(doc, r->layer, &r->after);
        r->afterTaken = 1;
    }
    // Each index was taken when earlier ranges could already hold their replacement, so going back
    // starts with the latest range. If range 0 grew by one paragraph before range 1 was recorded
    // at 8, range 1 is at 8 only while range 0 is still grown. Going forward starts with range 0
    // for the same reason.
    if (state)
        for (int i = r->count - 1; i >= 0; --i) SwapParagraphRange(&r->ranges[i]);
    else
        for (int i = 0; i < r->count; ++i) SwapParagraphRange(&r->ranges[i]);
    RestoreAnchorSnapshot(doc, r->layer, state ? &r->before : &r->after);
    RemapUndoReferences(doc, record, &r->pairs, nullptr);
    const int result = RefileUndoRecord(record, state);
    for (Paragraph* p = doc->body.first; p; p = p->next) p->flags |= kParaChanged;
    // As after a text change: the layout may stand in the paragraphs
    // swapped out, which go with this record; it starts again.
    GetViewNotifications().invalidateParagraphLayout(doc, &doc->body, doc->body.first);
    GetViewNotifications().setViewCursorSimple(view, &doc->body, nullptr, nullptr);
    return result;
}

void FreeReplaceUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<ReplaceUndo*>(record);
    for (int i = 0; i < r->count; ++i) FreeParagraphRangeCopy(record->doc, &r->ranges[i]);
    FreeMem(r->ranges);
    FreeObjectPairs(&r->pairs);
    FreeAnchorSnapshot(&r->before);
    FreeAnchorSnapshot(&r->after);
}

// Has to run before paragraphs move, because it takes the anchors as they are. The record is not
// committed; the caller first adds its runs with AddUndoRangeItem and AddInsertedRangeItem.
ParagraphMoveUndo* NewParagraphMoveUndo(View* view, int name) {
    auto* r = reinterpret_cast<ParagraphMoveUndo*>(
        NewUndoRecord(view->document, sizeof(ParagraphMoveUndo), kUndoParagraphMove, name));
    if (!r) return nullptr;
    r->layer = -1;
    TakeAnchorSnapshot(view->document, -1, &r->before);
    return r;
}

// The chain must already be out of the story, since its length is counted to its end. Once added,
// it belongs to the record.
int AddUndoRangeItem(MoveRunList* removed, Story* story, int index, Paragraph* chain, Paragraph* following) {
    return AddRunItem(removed, MakeRunItem(story, index, CountParagraphs(chain), chain, following));
}

// Inserted paragraphs stand in the story, so the item has no chain and the caller gives the count;
// RemoveRun fills the chain when the insertion is undone.
int AddInsertedRangeItem(MoveRunList* inserted, Story* story, int index, int count, Paragraph* following) {
    MoveRunItem item = MakeRunItem(story, index, count, nullptr, following);
    return AddRunItem(inserted, item);
}

int ApplyParagraphMoveUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<ParagraphMoveUndo*>(record);
    Document* doc = record->doc;
    if (!r->afterTaken) {
        TakeAnchorSnapshot(doc, r->layer, &r->after);
        r->afterTaken = 1;
    }
    MoveRunList* last = nullptr;
    // The steps run backwards to undo and forwards to redo, because an index is valid only in the
    // state its step was recorded in. For paragraph 2 taken out and then inserted at 5, undo
    // removes the run at 5 and puts it back at 2; redo removes 2 and inserts at 5.
    if (state) {
        for (int i = r->inserted.count - 1; i >= 0; --i) RemoveRun(r->inserted.items[i]);
        for (int i = r->removed.count - 1; i >= 0; --i) PutBackRun(r->removed.items[i]);
        last = &r->removed;
    } else {
        for (int i = 0; i < r->removed.count; ++i) RemoveRun(r->removed.items[i]);
        for (int i = 0; i < r->inserted.count; ++i) PutBackRun(r->inserted.items[i]);
        last = &r->inserted;
    }
    RestoreAnchorSnapshot(doc, r->layer, state ? &r->before : &r->after);
    // As after a text change: the layout may stand in the paragraphs taken
    // out, which go with this record; it starts again.
    const MoveRunList& moved = r->removed.count > 0 ? r->removed : r->inserted;
    if (moved.count > 0 && moved.items[0].story)
        GetViewNotifications().invalidateParagraphLayout(doc, moved.items[0].story, moved.items[0].story->first);
    // A record with insertions or removals alone leaves the list handled last empty; the other one
    // then gives the place for the cursor.
    if (last->count == 0) last = state ? &r->inserted : &r->removed;
    if (last->count > 0) {
        const MoveRunItem& item = last->items[0];
        Paragraph* p = ParagraphAtIndex(item.story, item.index);
        if (!p || !p->next) {
            // The cursor is kept off the story's last paragraph: among three paragraphs the walk
            // ends on the second, and a single one is used as it is.
            p = item.story->first;
            while (p->next && p->next->next) p = p->next;
        }
        TextPosition at{p, 0, 0, 0};
        GetViewNotifications().setViewCursorSimple(view, item.story, &at, nullptr);
    }
    view->updateFlags |= kViewRelayout | kViewFastUpdateDone;
    return RefileUndoRecord(record, state);
}

void FreeParagraphMoveUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<ParagraphMoveUndo*>(record);
    FreeRunList(record->doc, &r->removed, true);
    FreeRunList(record->doc, &r->inserted, true);
    FreeAnchorSnapshot(&r->before);
    FreeAnchorSnapshot(&r->after);
}

// Saves paragraph formats, and outline words on request, instead of copying text. The selection's
// first and last paragraph both count: from 4 to 6 makes three entries.
int RecordParagraphsUndo(View* view, int name, int withOutline) {
    Document* doc = view->document;
    auto* r = reinterpret_cast<ParagraphsUndo*>(NewUndoRecord(doc, sizeof(ParagraphsUndo), kUndoParagraphFormats, name));
    if (!r) return 0;
    SaveSelection(view, &r->selection);
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    r->story = view->story;
    int count = 1;
    for (Paragraph* p = start.paragraph; p && p != end.paragraph; p = p->next) ++count;
    r->formats = static_cast<uint16_t*>(AllocMem(uint32_t(count) * sizeof(uint16_t)));
    if (withOutline) r->outlineWords = static_cast<uint32_t*>(AllocMem(uint32_t(count) * sizeof(uint32_t)));
    if (r->formats && (!withOutline || r->outlineWords)) {
        int i = 0;
        for (Paragraph* p = start.paragraph; p && i < count; p = p->next, ++i) {
            r->formats[i] = p->paraFormat;
            if (r->outlineWords) r->outlineWords[i] = p->outlineWord;
        }
        // The count is set only when the needed arrays exist and are filled; if either allocation
        // fails, both are dropped.
        r->count = count;
    } else {
        FreeMem(r->formats);
        FreeMem(r->outlineWords);
        r->formats = nullptr;
        r->outlineWords = nullptr;
    }
    r->firstIndex = IndexOfParagraph(view->story, start.paragraph);
    if (!CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return 0;
    }
    return 1;
}

int ApplyParagraphsUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<ParagraphsUndo*>(record);
    Paragraph* first = ParagraphAtIndex(r->story, r->firstIndex);
    int i = 0;
    // Trades entry for entry: a paragraph with format 7 and a held 3 ends with 3 in the paragraph
    // and 7 in the record. The test of p->next stops the loop before the story's last paragraph.
    for (Paragraph* p = first; p && p->next && i < r->count; p = p->next, ++i) {
        const uint16_t held = r->formats[i];
        r->formats[i] = p->paraFormat;
        p->paraFormat = held;
        p->flags |= kParaChanged;
        if (r->outlineWords) {
            const uint32_t word = r->outlineWords[i];
            r->outlineWords[i] = p->outlineWord;
            p->outlineWord = uint16_t(word);
        }
    }
    view->updateFlags |= kViewRelayout | kViewFastUpdateDone;
    if (state) {
        RestoreSavedSelection(view, &r->selection);
    } else if (first) {
        TextPosition at{first, 0, 0, 0};
        GetViewNotifications().setViewCursorSimple(view, r->story, &at, nullptr);
    }
    return RefileUndoRecord(record, state);
}

void FreeParagraphsUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<ParagraphsUndo*>(record);
    FreeMem(r->formats);
    FreeMem(r->outlineWords);
}

// Stores the direction of the change and the letter's place. The text is not copied, so applying
// the record relies on finding the letter at the same character index.
int RecordCapitalizationUndo(View* view, int change) {
    auto* r = reinterpret_cast<CapitalizationUndo*>(
        NewUndoRecord(view->document, sizeof(CapitalizationUndo), kUndoCapitalization, kCapitalizationName));
    if (!r) return 0;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    r->change = change;
    r->story = view->story;
    r->paragraph = IndexOfParagraph(view->story, view->cursor.pos.paragraph);
    r->charIndex = CharIndexFromUnits(start.paragraph, start.offset);
    if (!CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return 0;
    }
    return 1;
}

int ApplyCapitalizationUndo(View*, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<CapitalizationUndo*>(record);
    if (r->change == 0) return RefileUndoRecord(record, state);
    Paragraph* p = ParagraphAtIndex(r->story, r->paragraph);
    if (p) {
        // For a lowered capital the letter is the one after the stored place: index 4 means
        // character 4 when raised and 5 when lowered.
        const int index = r->charIndex + (r->change == kCapitalLowered ? 1 : 0);
        const int offset = UnitsFromCharIndex(p, index);
        // Units up to kEscMarker are escape codes, not characters; changing their case would
        // damage the stream.
        if (offset >= 0 && offset < p->length && p->text[offset] > kEscMarker) {
            // Undoing a raised letter or redoing a lowered one gives lower case; the other two
            // combinations give upper case.
            const bool lower = (r->change == kCapitalRaised) == (state != 0);
            wchar_t c = wchar_t(p->text[offset]);
            // CharLowerW and CharUpperW take a single character in place of a pointer when the
            // upper bits are zero, and return the converted one the same way. One unit replaces
            // one unit, so no offsets shift.
            c = lower ? wchar_t(uintptr_t(CharLowerW(reinterpret_cast<LPWSTR>(uintptr_t(c)))))
                      : wchar_t(uintptr_t(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t(c)))));
            p->text[offset] = uint16_t(c);
            p->flags |= kParaChanged;
        }
    }
    return RefileUndoRecord(record, state);
}

