#include "docmodel/document_fields_least.h"

#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "shell/shell_text.h"
#include "tools/merge_data_least.h"

namespace {

DocumentFieldData** gRecords = nullptr;
int gRecordCount = 0;
int gRecordCapacity = 0;

int IndexOf(const Document* doc) {
    for (int i = 0; i < gRecordCount; ++i)
        if (gRecords[i]->doc == doc) return i;
    return -1;
}

}  // namespace

DocumentFieldData* FindDocumentFields(const Document* doc) {
    const int i = IndexOf(doc);
    return i < 0 ? nullptr : gRecords[i];
}

DocumentFieldData* DocumentFields(Document* doc) {
    if (DocumentFieldData* found = FindDocumentFields(doc)) return found;
    if (gRecordCount == gRecordCapacity) {
        const int capacity = gRecordCapacity + 8;
        auto* grown = static_cast<DocumentFieldData**>(ReallocMem(gRecords, capacity * sizeof(void*), 0));
        if (!grown) return nullptr;
        gRecords = grown;
        gRecordCapacity = capacity;
    }
    auto* record = static_cast<DocumentFieldData*>(AllocMem(sizeof(DocumentFieldData), 0));
    if (!record) return nullptr;
    record->doc = doc;
    record->untitledNumber = 1;
    gRecords[gRecordCount++] = record;
    return record;
}

void ForgetDocumentFields(Document* doc) {
    const int i = IndexOf(doc);
    if (i < 0) return;
    DocumentFieldData* record = gRecords[i];
    FreeMem(record->summary);
    FreeMem(record->userFirstNames);
    FreeMem(record->userLastName);
    FreeMem(record->namedObjects);
    FreeMem(record->storyMasks);
    FreeMem(record->sectionPageValues);
    FreeMergeDataSource(record->dataSource);
    FreeMem(record);
    gRecords[i] = gRecords[--gRecordCount];
}

int SetSummaryText(Document* doc, int offset, const wchar_t* text) {
    DocumentFieldData* record = DocumentFields(doc);
    if (!record || offset < 0 || offset >= kSummaryUnits) return 0;
    if (!record->summary) {
        record->summary = static_cast<wchar_t*>(AllocMem(kSummaryUnits * sizeof(wchar_t), 0));
        if (!record->summary) return 0;
    }
    static const int kOffsets[] = {kSummaryTitle, kSummarySubject, kSummaryAuthor, kSummaryKeywords,
                                   kSummaryComments, kSummaryUnits};
    int room = 0;
    for (int k = 0; k < 5; ++k)
        if (kOffsets[k] == offset) room = kOffsets[k + 1] - offset;
    if (!room) return 0;
    CopyWideText(record->summary + offset, text ? text : L"", room);
    return 1;
}

int SetUserNames(Document* doc, const wchar_t* firstNames, const wchar_t* lastName) {
    DocumentFieldData* record = DocumentFields(doc);
    if (!record) return 0;
    FreeMem(record->userFirstNames);
    FreeMem(record->userLastName);
    record->userFirstNames = DuplicateWideString(firstNames);
    record->userLastName = DuplicateWideString(lastName);
    return 1;
}

uint16_t GetDisplayOptions(const Document* doc) {
    const DocumentFieldData* record = FindDocumentFields(doc);
    return record ? record->displayOptions : 0;
}

void SetDisplayOptions(Document* doc, uint16_t options) {
    if (DocumentFieldData* record = DocumentFields(doc)) record->displayOptions = options;
}
