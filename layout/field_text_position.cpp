#include "layout/field_text_position.h"

#include "base/memory.h"
#include "docmodel/document.h"

void SetLayoutPosition(Document* doc, int pageIndex, int sectionIndex) {
    if (doc) {
        doc->layoutPage = pageIndex;
        doc->layoutSection = sectionIndex;
    }
}

void GetLayoutPosition(const Document* doc, int* pageIndex, int* sectionIndex) {
    *pageIndex = doc ? doc->layoutPage : 0;
    *sectionIndex = doc ? doc->layoutSection : 0;
}

void SetTotalPageCount(Document* doc, int count) {
    if (doc) doc->totalPageCount = count;
}

int GetTotalPageCount(const Document* doc) {
    const int counted = doc ? doc->totalPageCount : 0;
    return counted > doc->pageCount ? counted : doc->pageCount;
}

int SetSectionPageValue(Document* doc, int section, int value) {
    if (!doc || section < 0 || section >= 0x8000) return 0;
    if (section >= doc->sectionPageValueCount) {
        const int count = section + 1;
        auto* grown = static_cast<int16_t*>(ReallocMem(doc->sectionPageValues, uint32_t(count) * 2, 0));
        if (!grown) return 0;
        for (int i = doc->sectionPageValueCount; i < count; ++i) grown[i] = 0;
        doc->sectionPageValues = grown;
        doc->sectionPageValueCount = count;
    }
    doc->sectionPageValues[section] = int16_t(value);
    return 1;
}
