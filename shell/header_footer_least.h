// Header and footer sets of sections, as far as the section table needs
// them before the header/footer code exists: the set record, freeing,
// copying and the second (even-page) set of facing pages.
#pragma once
#include <cstdint>

struct Document;
struct InlineObject;
struct Section;

struct HeaderFooterSet {
    int16_t* headerTabs;  // counted lists: count, then the positions
    int16_t* footerTabs;
    InlineObject* header;  // frames (inline objects of type 1) or null
    InlineObject* footer;
    uint16_t flags;    // 0x8000: laid out anew for every page it serves
    int32_t lastPage;  // the page index it was last laid out for
};

void FreeSectionFrameSets(Document* doc, HeaderFooterSet* sets, int count);
// Copies both position lists; the frames go with the frame code and are
// left empty here. 1, or 0 without memory.
int CopyFrameSet(Document* target, HeaderFooterSet* out, int sectionIndex, int setIndex, Document* source,
                 const HeaderFooterSet* in);
// Grows the section to two sets, the second a copy of the first; 1 or 0.
int AddEvenFrameSet(Document* doc, Section* section, Section* saved, int setIndex);
// Frees the second set; the section keeps one.
void RemoveEvenFrameSet(Document* doc, Section* section, Section* saved);
