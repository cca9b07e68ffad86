/*
 * Manages the header and footer sets of sections: one set, or two when odd and even pages differ.
 * Sets are created on demand, found by section or by page, copied and freed here. Turning on
 * distinct pages copies the first set into a second and clones the text objects on the section's
 * drawing layer; turning it off frees the second set and moves or removes those objects. A layer
 * object belongs to the second set when the text frame it hosts is marked so, which means the sets
 * and the layer have to change together.
 */
#include "docstruct/header_footer_sets.h"

#include <cstring>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/styles.h"
#include "docmodel/text_frames.h"
#include "docmodel/drawing_model_hooks.h"
#include "docstruct/inline_object.h"
#include "docmodel/document_heaps.h"
#include "services/language_file.h"

namespace {

// Layer objects whose text frame belongs to a section's second (even-page)
// header/footer set.
constexpr int16_t kSecondSetSlot = 1;

// The mark sits on the hosted text frame, so an object without one never belongs to the second
// set.
bool InSecondSet(const DrawObject* object) {
    const InlineObject* host = object ? GetDrawingModelHooks().hostItem(object) : nullptr;
    return host && host->headerKind == kSecondSetSlot;
}

// The page's objects as they stand now, bottom first.
std::vector<DrawObject*> PageObjects(const DrawingPage* page) {
    const DrawingModelHooks& drawing = GetDrawingModelHooks();
    std::vector<DrawObject*> objects;
    for (int32_t i = 0, n = drawing.objectCount(page); i < n; ++i) objects.push_back(drawing.objectAt(page, i));
    return objects;
}

// Every layer object with a text frame of the first set gets a copy whose
// text frame belongs to the second set. The number of copies, or -1
// without memory.
int CloneObjectsForSecondSet(Document* doc, DrawingPage* layer, int sectionIndex) {
    // The copies join the page being walked: walk what it held before.
    const DrawingModelHooks& drawing = GetDrawingModelHooks();
    const std::vector<DrawObject*> objects = PageObjects(layer);
    int copies = 0;
    for (DrawObject* object : objects) {
        InlineObject* host = drawing.hostItem(object);
        // Objects already in the second set are passed over, so they are not cloned again.
        if (!host || InSecondSet(object) || host->type != kObjectFrame) continue;
        FrameObject* hostCopy = CopyFrameObject(doc, doc, AsFrame(host), 0);
        if (!hostCopy) return -1;
        hostCopy->headerKind = kSecondSetSlot;
        hostCopy->headerSection = int16_t(sectionIndex);
        DrawObject* clone = drawing.addClone(layer, object);
        if (!clone) {
            // No drawing object holds the copy yet, so it must be freed here. Clones finished
            // earlier stay on the layer.
            FreeInlineObject(doc, hostCopy);
            return -1;
        }
        // The clone gets its own frame, so the text of the two sets can be edited separately.
        drawing.setHostItem(clone, hostCopy);
        ++copies;
    }
    return copies;
}

// The second set's objects move to `to`, or go with their text frames.
void TakeSecondSetObjects(Document* doc, DrawingPage* from, DrawingPage* to) {
    const DrawingModelHooks& drawing = GetDrawingModelHooks();
    // A list taken beforehand, since moving and removing objects changes the page during the loop.
    const std::vector<DrawObject*> objects = PageObjects(from);
    for (DrawObject* object : objects) {
        if (!InSecondSet(object)) continue;
        if (to) {
            drawing.moveObject(from, object, to);
            continue;
        }
        InlineObject* host = drawing.hostItem(object);
        // The frame is detached before its object goes and freed last, so the drawing never holds
        // a pointer to a freed frame.
        drawing.setHostItem(object, nullptr);
        drawing.removeObject(from, object);
        FreeInlineObject(doc, host);
    }
}

// The first word is the count of the words that follow: a count of 3 takes 8 bytes. Null comes
// back both for a null list and without memory, so the caller has to compare with its source.
int16_t* CopyCountedList(Document* doc, const int16_t* list) {
    if (!list) return nullptr;
    const uint32_t bytes = uint32_t(list[0] < 0 ? 0 : list[0]) * 2 + 2;
    auto* copy = static_cast<int16_t*>(AllocDocumentNode(doc, bytes));
    if (copy) std::memcpy(copy, list, bytes);
    return copy;
}

Section* SectionAt(Document* doc, int index) {
    return doc && index >= 0 && index < doc->sections.count ? &doc->sections.items[index] : nullptr;
}

// Page indexes start at 0, so with facing pages 0 and 2 use the first set, 1 and 3 the second.
// Other sections use the first set throughout.
int SetIndexOfPage(const Section& s, int pageIndex) {
    return (s.flags & kSectionFacingPages) && (pageIndex & 1) ? 1 : 0;
}

// A page among the section's first pages that show no header or footer.
bool IsLeadingPage(const Section& s, int pageIndex) {
    // With firstPage 4 and titlePage 2, pages 4 and 5 are leading and page 6 is not.
    return s.titlePage > 0 && pageIndex >= s.firstPage && pageIndex - s.firstPage < s.titlePage;
}

}  // namespace

namespace {

constexpr int16_t kDefaultFrameDistance = 472;

// The section's set, the sets made when missing: one, or two for a section
// with distinct odd and even pages.
HeaderFooterSet* SectionSet(Document* doc, Section& section, int setIndex) {
    // A facing section gets both sets even when only the first is asked for; otherwise just as
    // many as the index needs, so index 1 makes two in any section.
    const int needed = (section.flags & kSectionFacingPages) && setIndex < 1 ? 2 : setIndex + 1;
    return GrowSectionHeaderFooterSets(doc, &section, needed) ? &section.frameSets[setIndex] : nullptr;
}

}  // namespace

// Only grows, never shrinks. The block may move, so pointers to a section's sets must be fetched
// again after this call.
int GrowSectionHeaderFooterSets(Document* doc, Section* section, int count) {
    if (section->frameSetCount >= count) return 1;
    const uint32_t bytes = uint32_t(count) * sizeof(HeaderFooterSet);
    auto* sets = static_cast<HeaderFooterSet*>(
        section->frameSets ? ReallocDocumentBlock(section->frameSets, bytes) : AllocDocumentBlock(doc, bytes));
    if (!sets) return 0;
    // Only the added sets are cleared; going from one to two leaves the first with its frames.
    std::memset(static_cast<void*>(sets + section->frameSetCount), 0,
                size_t(count - section->frameSetCount) * sizeof(HeaderFooterSet));
    // Stored only after the allocation succeeded, so a failure leaves the section unchanged.
    section->frameSets = sets;
    section->frameSetCount = count;
    return 1;
}

// Returns the header or footer frame of a set and creates it on first use. For an existing frame
// the style argument has no effect.
FrameObject* GetHeaderFooterFrame(Document* doc, int section, int setIndex, int header, int styleIndex) {
    if (!doc || section < 0 || section >= doc->sections.count || setIndex < 0 || setIndex > 1) return nullptr;
    HeaderFooterSet* set = SectionSet(doc, doc->sections.items[section], setIndex);
    if (!set) return nullptr;
    // A reference into the set, so the assignment at the end makes the new frame the section's
    // own.
    InlineObject*& slot = header ? set->header : set->footer;
    if (slot) return AsFrame(slot);
    // A negative index asks for the built-in header or footer style, and style 0 when that is not
    // found.
    if (styleIndex < 0) {
        const int style = GetBuiltinStyleFormat(doc, header ? TEXT_ID(16317) : TEXT_ID(16318));
        styleIndex = style > 0 ? style : 0;
    }
    FrameObject* frame = CreateFrameObject(doc, nullptr, header ? kObjectHeaderFrame : kObjectFooterFrame, styleIndex);
    if (!frame) return nullptr;
    std::memset(frame->innerDistances, 0, sizeof frame->innerDistances);
    // The distance lies at the top of a header and at the bottom of a footer; the other three
    // sides stay 0.
    frame->innerDistances[header ? 1 : 3] = kDefaultFrameDistance;  // left, top, right, bottom
    frame->minHeight = kDefaultFrameDistance;
    frame->frameFlags |= 1;  // the height follows the text
    frame->number = HeaderFooterOwnerCode(section, setIndex);
    if (!header) frame->verticalAlignment = 2;
    slot = frame;
    return frame;
}

HeaderFooterSet* GetSectionHeaderFooterSet(Document* doc, int sectionIndex, int second) {
    Section* s = SectionAt(doc, sectionIndex);
    if (!s) return nullptr;
    // Sets are made only when the section has none. A section that already has one set is not
    // grown, so asking for its second gives null.
    if (!s->frameSets && !GrowSectionHeaderFooterSets(doc, s, (s->flags & kSectionFacingPages) ? 2 : 1))
        return nullptr;
    const int index = second ? 1 : 0;
    return index < s->frameSetCount ? &s->frameSets[index] : nullptr;
}

HeaderFooterSet* GetPageHeaderFooterSet(Document* doc, int pageIndex, int flags) {
    if (!doc || pageIndex < 0 || pageIndex >= doc->pageCount) return nullptr;
    const int sectionIndex = doc->pages[pageIndex].section;
    Section* s = SectionAt(doc, sectionIndex);
    if (!s) return nullptr;
    // The leading pages are skipped only when the caller asks for it, and not in view mode 1.
    if ((flags & kSetSkipLeadPages) && doc->viewMode != 1 && IsLeadingPage(*s, pageIndex)) return nullptr;
    const int index = SetIndexOfPage(*s, pageIndex);
    if (flags & kSetCreate) return GetSectionHeaderFooterSet(doc, sectionIndex, index);
    // Without kSetCreate this is a plain lookup that leaves the document unchanged.
    return s->frameSets && index < s->frameSetCount ? &s->frameSets[index] : nullptr;
}

// Tells which set a page shows, 0 or 1, and -1 for a bad page or a leading page without header. It
// needs no set to exist.
int GetPageHeaderSlot(Document* doc, int pageIndex) {
    if (!doc || pageIndex < 0 || pageIndex >= doc->pageCount) return -1;
    const Section* s = SectionAt(doc, doc->pages[pageIndex].section);
    if (!s) return -1;
    if (doc->viewMode != 1 && IsLeadingPage(*s, pageIndex)) return -1;
    return SetIndexOfPage(*s, pageIndex);
}

// The page index must be valid and its section must exist; neither is checked here.
bool IsEvenPageHeader(const Document* doc, int pageIndex) {
    const Section& s = doc->sections.items[doc->pages[pageIndex].section];
    return (s.flags & kSectionFacingPages) && (pageIndex & 1);
}

void FreeHeaderFooterSet(Document* doc, HeaderFooterSet* set) {
    if (!set) return;
    if (set->header) FreeInlineObject(doc, set->header);
    if (set->footer) FreeInlineObject(doc, set->footer);
    if (set->headerTabs) PoolFree(set->headerTabs);
    if (set->footerTabs) PoolFree(set->footerTabs);
    // Cleared so that freeing the set again does nothing and the set can be filled anew.
    std::memset(set, 0, sizeof *set);
}

// Frees the block as well as its contents. The caller's pointer and count are not reset, so it
// must do that itself.
void FreeSectionFrameSets(Document* doc, HeaderFooterSet* sets, int count) {
    if (!sets) return;
    for (int i = 0; i < count; ++i) FreeHeaderFooterSet(doc, &sets[i]);
    PoolFree(sets);
}

// The output is overwritten without being freed, so it must not own anything yet. After a failure
// it holds what could be copied and can go to FreeHeaderFooterSet.
int CopyHeaderFooterSet(Document* target, HeaderFooterSet* out, int sectionIndex, int second, Document* source,
                        const HeaderFooterSet* in) {
    *out = *in;
    // The plain copy above shares the source's pointers. They are replaced before any frame is
    // copied, so a failure cannot leave two sets owning one frame.
    out->header = out->footer = nullptr;
    out->headerTabs = CopyCountedList(target, in->headerTabs);
    out->footerTabs = CopyCountedList(target, in->footerTabs);
    // A list missing in the source is no failure; only one that existed and was not copied is.
    int ok = (!in->headerTabs || out->headerTabs) && (!in->footerTabs || out->footerTabs);
    const InlineObject* frames[2] = {in->header, in->footer};
    InlineObject** copies[2] = {&out->header, &out->footer};
    for (int i = 0; i < 2; ++i) {
        if (!frames[i] || frames[i]->type != kObjectFrame) continue;
        FrameObject* copy = CopyFrameObject(target, source, AsFrame(frames[i]), 0);
        if (!copy) {
            ok = 0;
            // The other frame is still tried, but the result stays 0.
            continue;
        }
        // The copy is marked with the section and set it now belongs to, not those of its source.
        copy->placementPage = HeaderFooterOwnerCode(sectionIndex, second);
        *copies[i] = copy;
    }
    return ok;
}

// A section without sets gets two empty ones; one with a set gets a copy of it as the second, so
// even pages start out with the same content.
int EnableDistinctOddEven(Document* doc, Section* section, Section* other, int sectionIndex) {
    if (section->frameSetCount >= 2) return 1;
    if (!section->frameSets) {
        auto* sets = static_cast<HeaderFooterSet*>(AllocDocumentNode(doc, 2 * sizeof(HeaderFooterSet)));
        if (!sets) return 0;
        std::memset(sets, 0, 2 * sizeof(HeaderFooterSet));
        section->frameSets = sets;
    } else {
        auto* grown = static_cast<HeaderFooterSet*>(ReallocDocumentBlock(section->frameSets, 2 * sizeof(HeaderFooterSet)));
        if (!grown) return 0;
        // The block may have moved, so the pointer is stored at once, even if the copy then fails.
        // The count is raised only later, so until then the section has one valid set.
        section->frameSets = grown;
        if (!CopyHeaderFooterSet(doc, &grown[1], sectionIndex, 1, doc, &grown[0])) {
            FreeHeaderFooterSet(doc, &grown[1]);
            return 0;
        }
    }
    section->frameSetCount = 2;
    // The result is not looked at: the switch succeeds even when some objects could not be cloned.
    if (section->objectLayer) CloneObjectsForSecondSet(doc, section->objectLayer, sectionIndex);
    if (other && other != section && !other->objectLayer)
        other->objectLayer = GetDrawingModelHooks().newPage();
    return 1;
}

int DisableDistinctOddEven(Document* doc, Section* section, Section* other) {
    if (section->frameSetCount >= 2 && section->frameSets) {
        FreeHeaderFooterSet(doc, &section->frameSets[1]);
        // The block keeps its size; the lower count alone hides the freed second set.
        section->frameSetCount = 1;
    }
    if (!section->objectLayer) return 1;
    // Without another section the target stays null, and TakeSecondSetObjects then removes the
    // objects with their text frames.
    DrawingPage* to = nullptr;
    if (other && other != section) {
        if (!other->objectLayer) other->objectLayer = GetDrawingModelHooks().newPage();
        to = other->objectLayer;
    }
    TakeSecondSetObjects(doc, section->objectLayer, to);
    return 1;
}
