/*
 * Makes and removes the header and footer frames held in the sections' sets, and keeps both kinds
 * of change undoable with one record type. An undo entry notes which sets of a section are
 * concerned and holds the frame that is currently out of the document, or null. Undo and redo are
 * therefore the same step, a swap of the section's slot with the kept frame. Whichever side holds
 * a frame owns it, so freeing a record also frees the frames it still keeps.
 */
#include "view/header_footer_frame.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/styles.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "view/view_refresh.h"
#include "docmodel/document_heaps.h"
#include "docstruct/header_footer_sets.h"
#include "services/language_file.h"
#include "view/view_cursor.h"

namespace {

// Returns the slot by reference, so callers can fill or empty it in place.
InlineObject*& Slot(HeaderFooterSet* set, int header) { return header ? set->header : set->footer; }

// Finds the section's entry or appends one. Nothing checks the capacity: the block has room for
// one entry a section, which is enough because a section is never entered twice.
HeaderFooterUndoEntry* EntryFor(HeaderFooterFramesUndo* undo, int section) {
    for (int i = 0; i < undo->count; ++i)
        if (undo->entries[i].section == section) return &undo->entries[i];
    HeaderFooterUndoEntry* e = &undo->entries[undo->count++];
    *e = HeaderFooterUndoEntry{section, 0, {nullptr, nullptr}};
    return e;
}

}  // namespace

Story* GetHeaderFooterStory(Document* doc, int page, int header) {
    if (!doc || page < 0 || page >= doc->pageCount) return nullptr;
    const int setIndex = GetPageHeaderSlot(doc, page);
    const int section = doc->pages[page].section;
    if (setIndex < 0 || section < 0 || section >= doc->sections.count) return nullptr;
    const Section& s = doc->sections.items[section];
    if (setIndex >= s.frameSetCount || !s.frameSets) return nullptr;
    InlineObject* frame = header ? s.frameSets[setIndex].header : s.frameSets[setIndex].footer;
    return frame ? AsFrame(frame)->story : nullptr;
}

HeaderFooterFramesUndo* NewHeaderFooterFramesUndo(Document* doc, int header, int textId) {
    auto* r = reinterpret_cast<HeaderFooterFramesUndo*>(
        NewUndoRecord(doc, sizeof(HeaderFooterFramesUndo), kUndoHeaderFooterFrames, textId));
    if (!r) return nullptr;
    r->headerFlag = header ? 1 : 0;
    r->state = 0;
    r->count = 0;
    // At least one entry, so a document without sections does not ask for an empty block.
    const int sections = doc->sections.count > 0 ? doc->sections.count : 1;
    r->entries = static_cast<HeaderFooterUndoEntry*>(
        AllocDocumentSmallBlock(doc, uint32_t(sections) * sizeof(HeaderFooterUndoEntry)));
    if (!r->entries) {
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    return r;
}

int CreateHeaderFooterFrames(Document* doc, int firstPage, int lastPage, int header, HeaderFooterFramesUndo* undo) {
    if (!doc || doc->pageCount <= 0) return -1;
    if (firstPage < 0) firstPage = 0;
    if (lastPage >= doc->pageCount) lastPage = doc->pageCount - 1;
    int firstChanged = -1, previousSection = -1;
    int style = 0;
    bool styleLooked = false;
    for (int page = firstPage; page <= lastPage; ++page) {
        const int section = doc->pages[page].section;
        if (section == previousSection) continue;
        previousSection = section;
        const int setIndex = GetPageHeaderSlot(doc, page);
        if (setIndex < 0 || section < 0 || section >= doc->sections.count) continue;
        const Section& s = doc->sections.items[section];
        if (s.frameSets && setIndex < s.frameSetCount && Slot(&s.frameSets[setIndex], header)) continue;
        if (!styleLooked) {
            // Looked up at the first missing frame and then reused, so a call that finds nothing
            // missing does no lookup.
            style = GetBuiltinStyleFormat(doc, header ? TEXT_ID(16317) : TEXT_ID(16318));
            styleLooked = true;
        }
        if (!GetHeaderFooterFrame(doc, section, setIndex, header, style > 0 ? style : 0)) continue;
        // Only the flag is set. kept stays null because the slot was empty before, and that null
        // is what undo puts back.
        if (undo) EntryFor(undo, section)->flags |= setIndex ? 2u : 1u;
        if (firstChanged < 0) firstChanged = section;
    }
    if (firstChanged >= 0) RelayoutSection(doc, firstChanged);
    return firstChanged;
}

int InsertHeaderFooterFrames(Document* doc, int firstPage, int lastPage, int header) {
    HeaderFooterFramesUndo* undo = NewHeaderFooterFramesUndo(doc, header, header ? TEXT_ID(16953) : TEXT_ID(16954));
    const int changed = CreateHeaderFooterFrames(doc, firstPage, lastPage, header, undo);
    if (undo) {
        // A made frame is undone by taking it out again.
        undo->state = 1;
        // A record without entries is freed, so inserting where nothing is missing leaves no empty
        // undo step. When no record could be made, the frames are still made but cannot be undone.
        if (undo->count > 0) CommitUndoRecord(1, &undo->header);
        else FreeUndoRecord(&undo->header);
    }
    if (changed >= 0) SetDocumentModified(doc);
    return changed >= 0 ? 1 : 0;
}

int DeleteHeaderFooterFrame(Document* doc, int section, int setIndex, int header) {
    if (!doc || section < 0 || section >= doc->sections.count) return 0;
    Section& s = doc->sections.items[section];
    if (setIndex < 0 || setIndex >= s.frameSetCount || !s.frameSets) return 0;
    InlineObject*& slot = Slot(&s.frameSets[setIndex], header);
    if (!slot) return 0;
    HeaderFooterFramesUndo* undo = NewHeaderFooterFramesUndo(doc, header, header ? TEXT_ID(17101) : TEXT_ID(17102));
    if (undo) {
        HeaderFooterUndoEntry* e = EntryFor(undo, section);
        e->flags |= setIndex ? 2u : 1u;
        // The frame changes owner here, from the section to the record, so it must not be freed.
        // Without a record it is freed below and is gone for good.
        e->kept[setIndex] = slot;
        undo->state = 0;
        slot = nullptr;
        CommitUndoRecord(1, &undo->header);
    } else {
        FreeInlineObject(doc, slot);
        slot = nullptr;
    }
    SetDocumentModified(doc);
    RelayoutSection(doc, section);
    return 1;
}

// Serves undo and redo alike by swapping slot and kept. After an insertion the slot holds the
// frame and kept is null; undo leaves the slot null and the frame in kept, and redo swaps them
// back. A deletion starts from the opposite side. Sections or sets that are no longer there are
// passed over.
int ApplyHeaderFooterUndo(View*, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<HeaderFooterFramesUndo*>(record);
    Document* doc = record->doc;
    for (int i = 0; i < r->count; ++i) {
        HeaderFooterUndoEntry& e = r->entries[i];
        if (e.section < 0 || e.section >= doc->sections.count) continue;
        Section& s = doc->sections.items[e.section];
        for (int set = 0; set < 2; ++set) {
            // The flags have to tell which sets take part, since a null in kept is a valid value
            // to swap in.
            if (!(e.flags & (set ? 2u : 1u)) || set >= s.frameSetCount) continue;
            InlineObject*& slot = Slot(&s.frameSets[set], r->headerFlag);
            InlineObject* out = slot;
            slot = e.kept[set];
            e.kept[set] = out;
        }
    }
    r->state ^= 1;
    if (r->count > 0) RelayoutSection(doc, r->entries[0].section);
    return RefileUndoRecord(record, state);
}

// A frame in kept is out of the document, such as a deleted one or one whose insertion was undone,
// so nothing else would free it. The record itself is not freed here.
void FreeHeaderFooterUndoData(UndoRecord* record) {
    auto* r = reinterpret_cast<HeaderFooterFramesUndo*>(record);
    for (int i = 0; i < r->count; ++i)
        for (InlineObject*& kept : r->entries[i].kept)
            if (kept) {
                FreeInlineObject(record->doc, kept);
                kept = nullptr;
            }
    PoolFree(r->entries);
    r->entries = nullptr;
    r->count = 0;
}

// The last section and an index out of range both give -1, which ends the walk in
// MoveToAdjacentHeaderFooter.
int NextSectionIndex(Document* doc, int section) {
    return doc && section >= 0 && section + 1 < doc->sections.count ? section + 1 : -1;
}

int PreviousSectionIndex(Document* doc, int section) {
    return doc && section > 0 && section < doc->sections.count ? section - 1 : -1;
}

FrameObject* OtherHeaderFooterFrame(Document* doc, const FrameObject* frame) {
    if (!doc || !frame) return nullptr;
    const int code = frame->number;
    // The number holds section x 2 + set, so 5 means section 2, set 1.
    const int section = code / 2, setIndex = code % 2;
    if (section < 0 || section >= doc->sections.count) return nullptr;
    const Section& s = doc->sections.items[section];
    if (setIndex >= s.frameSetCount || !s.frameSets) return nullptr;
    InlineObject* other = (frame->flags & kObjectHeaderFrame) ? s.frameSets[setIndex].footer : s.frameSets[setIndex].header;
    return other ? AsFrame(other) : nullptr;
}

// A given frame overrides both distance and header with its own values; the arguments count only
// when frame is null. With a box height of 13200 a third is 4400: a margin of 1200 less a distance
// of 600 leaves 600, so 4400 is granted, while a margin of 6000 leaves 5400 and wins.
int32_t HeaderFooterSpace(const int16_t pageBox[8], const FrameObject* frame, int32_t distance, int header) {
    if (frame) {
        header = (frame->flags & kObjectHeaderFrame) ? 1 : 0;
        distance = frame->innerDistances[header ? 1 : 3];
    }
    const int32_t third = (int32_t(pageBox[3]) - pageBox[1]) / 3;
    const int32_t margin = (header ? pageBox[5] : pageBox[7]) - distance;
    return third > margin ? third : margin;
}
