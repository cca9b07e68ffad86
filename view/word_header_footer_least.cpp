/*
 * Finds a section's header or footer frame, creating the set and the frame when they do not exist
 * yet. GetHeaderFooterFrame checks the indexes, gets the set from SectionSet, and fills the empty
 * slot with a frame given default distances. Later calls return that same frame.
 */
#include "view/word_header_footer_least.h"

#include <cstring>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "shell/document_heaps.h"
#include "shell/header_footer_sets.h"

namespace {

constexpr int16_t kDefaultFrameDistance = 472;

// The section's set, the sets made when missing: one, or two for a section
// with facing pages.
HeaderFooterSet* SectionSet(Document* doc, Section& section, int setIndex) {
    // A facing-pages section gets both sets even when set 0 is asked for; other sections get
    // setIndex + 1.
    int needed = setIndex + 1;
    if ((section.flags & kSectionFacingPages) && needed < 2) needed = 2;
    if (section.frameSetCount < needed) {
        const uint32_t bytes = uint32_t(needed) * sizeof(HeaderFooterSet);
        auto* sets = static_cast<HeaderFooterSet*>(
            section.frameSets ? ReallocDocumentBlock(section.frameSets, bytes) : AllocDocumentBlock(doc, bytes));
        // On failure the section keeps its old pointer and count.
        if (!sets) return nullptr;
        // Clears only the added sets, since a null slot means "not made yet". Growing from one to
        // two leaves the first set's frames in place.
        std::memset(sets + section.frameSetCount, 0,
                    size_t(needed - section.frameSetCount) * sizeof(HeaderFooterSet));
        section.frameSets = sets;
        section.frameSetCount = needed;
    }
    return &section.frameSets[setIndex];
}

}  // namespace

FrameObject* GetHeaderFooterFrame(Document* doc, int section, int setIndex, int header, int styleIndex) {
    if (section < 0 || section >= doc->sections.count || setIndex < 0 || setIndex > 1) return nullptr;
    HeaderFooterSet* set = SectionSet(doc, doc->sections.items[section], setIndex);
    if (!set) return nullptr;
    InlineObject*& slot = header ? set->header : set->footer;
    // An existing frame is returned unchanged, and styleIndex has no effect on it.
    if (slot) return AsFrame(slot);
    FrameObject* frame = CreateFrameObject(doc, nullptr, header ? kObjectHeaderFrame : kObjectFooterFrame,
                                           styleIndex > 0 ? styleIndex : 0);
    // The slot is still null here, so a later call can try again.
    if (!frame) return nullptr;
    std::memset(frame->innerDistances, 0, sizeof frame->innerDistances);
    frame->innerDistances[header ? 1 : 3] = kDefaultFrameDistance;  // left, top, right, bottom
    frame->minHeight = kDefaultFrameDistance;
    frame->frameFlags |= 1;  // the height follows the text
    if (!header) frame->verticalAlignment = 2;
    slot = frame;
    return frame;
}
