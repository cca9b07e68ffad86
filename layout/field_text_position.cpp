#include "layout/field_text_position.h"

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/document_fields_least.h"

void SetLayoutPosition(Document* doc, int pageIndex, int sectionIndex) {
    if (DocumentFieldData* record = DocumentFields(doc)) {
        record->layoutPage = pageIndex;
        record->layoutSection = sectionIndex;
    }
}

void GetLayoutPosition(const Document* doc, int* pageIndex, int* sectionIndex) {
    const DocumentFieldData* record = FindDocumentFields(doc);
    *pageIndex = record ? record->layoutPage : 0;
    *sectionIndex = record ? record->layoutSection : 0;
}

void SetTotalPageCount(Document* doc, int count) {
    if (DocumentFieldData* record = DocumentFields(doc)) record->totalPageCount = count;
}

int GetTotalPageCount(const Document* doc) {
    const DocumentFieldData* record = FindDocumentFields(doc);
    const int counted = record ? record->totalPageCount : 0;
    return counted > doc->pageCount ? counted : doc->pageCount;
}

int SetSectionPageValue(Document* doc, int section, int value) {
    DocumentFieldData* record = DocumentFields(doc);
    if (!record || section < 0 || section >= 0x8000) return 0;
    if (section >= record->sectionPageValueCount) {
        const int count = section + 1;
        auto* grown = static_cast<int16_t*>(ReallocMem(record->sectionPageValues, uint32_t(count) * 2, 0));
        if (!grown) return 0;
        for (int i = record->sectionPageValueCount; i < count; ++i) grown[i] = 0;
        record->sectionPageValues = grown;
        record->sectionPageValueCount = count;
    }
    record->sectionPageValues[section] = int16_t(value);
    return 1;
}
