// The header and footer sets of sections: one set for all pages, or a set
// for odd and one for even pages when the section has distinct odd and
// even pages. Pages ask which set serves them; sets are made on demand and
// switched between one and two with the section's facing-pages flag.
#pragma once
#include <cstdint>

#include "docmodel/position_lists.h"

struct Document;
struct FrameObject;
struct InlineObject;
struct Section;

struct HeaderFooterSet {
    PositionList* headerTabs;  // guides at vertical positions
    PositionList* footerTabs;  // guides at horizontal positions
    InlineObject* header;  // frames (inline objects of type 1) or null
    InlineObject* footer;
    uint16_t flags;    // 0x8000: laid out anew for every page it serves
    int32_t lastPage;  // the page index it was last laid out for
};

// The owner code a frame of the set carries (its placement page).
inline int16_t HeaderFooterOwnerCode(int sectionIndex, int second) {
    return int16_t(sectionIndex * 2 + (second ? 1 : 0));
}

// The section's first set, or its second when asked; the section's sets
// (two with distinct odd and even pages, else one) are made when it has
// none. Null without memory, for a bad index or a second set it lacks.
HeaderFooterSet* GetSectionHeaderFooterSet(Document* doc, int sectionIndex, int second);
// The section holds at least `count` sets, the new ones empty; 0 without
// memory (the section is then as it was).
int GrowSectionHeaderFooterSets(Document* doc, Section* section, int count);
constexpr int kSetCreate = 1;         // make the section's sets when missing
constexpr int kSetSkipLeadPages = 2;  // none on the section's leading pages without header
HeaderFooterSet* GetPageHeaderFooterSet(Document* doc, int pageIndex, int flags);
// 1 for the second set, 0 for the first, -1 outside the page list or (but
// in view mode 1) on a leading page without header.
int GetPageHeaderSlot(Document* doc, int pageIndex);
// Distinct odd and even pages and an odd page index (no range check).
bool IsEvenPageHeader(const Document* doc, int pageIndex);

// The frame, created with its story when missing; a negative style index
// takes the built-in style (16317 for headers, 16318 for footers), 0 none.
// The section's sets grow to the one asked for (two with distinct odd
// and even pages). Null when the set or frame cannot be made.
FrameObject* GetHeaderFooterFrame(Document* doc, int section, int setIndex, int header, int styleIndex);

void FreeHeaderFooterSet(Document* doc, HeaderFooterSet* set);
void FreeSectionFrameSets(Document* doc, HeaderFooterSet* sets, int count);
// Copies the set with its frames and position lists into the target; the
// frames get the owner code of sectionIndex and second. 1, or 0 without
// memory (the target then holds what was copied).
int CopyHeaderFooterSet(Document* target, HeaderFooterSet* out, int sectionIndex, int second, Document* source,
                        const HeaderFooterSet* in);
// Grows the section to two sets, the second a copy of the first, and
// copies the objects of its layer for the second set. A given other
// section without a layer gets one. 1, or 0 without memory.
int EnableDistinctOddEven(Document* doc, Section* section, Section* other, int sectionIndex);
// Frees the second set; the objects of the layer that belong to it move to
// the other section's layer, or are removed without one. 1.
int DisableDistinctOddEven(Document* doc, Section* section, Section* other);
