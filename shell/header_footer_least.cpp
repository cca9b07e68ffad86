#include "shell/header_footer_least.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docstruct/docmodel_least.h"
#include "shell/document_heaps.h"

namespace {
int16_t* CopyCountedList(Document* doc, const int16_t* list) {
    if (!list) return nullptr;
    const uint32_t bytes = uint32_t(list[0] < 0 ? 0 : list[0]) * 2 + 2;
    auto* copy = static_cast<int16_t*>(AllocDocumentSmallBlock(doc, bytes));
    if (copy) std::memcpy(copy, list, bytes);
    return copy;
}

void FreeSet(Document* doc, HeaderFooterSet* set) {
    if (set->header) FreeInlineObject(doc, set->header);
    if (set->footer) FreeInlineObject(doc, set->footer);
    if (set->headerTabs) PoolFree(set->headerTabs);
    if (set->footerTabs) PoolFree(set->footerTabs);
    std::memset(set, 0, sizeof *set);
}
}  // namespace

void FreeSectionFrameSets(Document* doc, HeaderFooterSet* sets, int count) {
    if (!sets) return;
    for (int i = 0; i < count; ++i) FreeSet(doc, &sets[i]);
    PoolFree(sets);
}

int CopyFrameSet(Document* target, HeaderFooterSet* out, int, int, Document*, const HeaderFooterSet* in) {
    std::memset(out, 0, sizeof *out);
    out->headerTabs = CopyCountedList(target, in->headerTabs);
    out->footerTabs = CopyCountedList(target, in->footerTabs);
    return (!in->headerTabs || out->headerTabs) && (!in->footerTabs || out->footerTabs);
}

int AddEvenFrameSet(Document* doc, Section* section, Section*, int setIndex) {
    if (section->frameSetCount != 1 || !section->frameSets) return 0;
    auto* grown = static_cast<HeaderFooterSet*>(ReallocDocumentBlock(section->frameSets, 2 * sizeof(HeaderFooterSet)));
    if (!grown) return 0;
    section->frameSets = grown;
    if (!CopyFrameSet(doc, &grown[1], 0, setIndex, doc, &grown[0])) {
        FreeSet(doc, &grown[1]);
        return 0;
    }
    section->frameSetCount = 2;
    return 1;
}

void RemoveEvenFrameSet(Document* doc, Section* section, Section*) {
    if (section->frameSetCount < 2 || !section->frameSets) return;
    FreeSet(doc, &section->frameSets[1]);
    section->frameSetCount = 1;
}
