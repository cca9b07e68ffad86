/*
 * Keeps a lazily made side record for a document and reaches it through the document's
 * formulaVariables word. Setters go through DocumentFields, which makes the record when it is
 * missing, while readers use FindDocumentFields and so cost no allocation. ForgetDocumentFields
 * undoes it all, and a later setter would start a fresh record.
 */
#include "docmodel/document_fields_least.h"

#include <cwchar>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docstruct/formula.h"
#include "base/string_functions.h"
#include "shell/services/shell_text.h"
#include "docstruct/document_data_source.h"

DocumentFieldData* FindDocumentFields(const Document* doc) {
    return doc ? static_cast<DocumentFieldData*>(doc->formulaVariables) : nullptr;
}

DocumentFieldData* DocumentFields(Document* doc) {
    if (!doc) return nullptr;
    if (DocumentFieldData* found = FindDocumentFields(doc)) return found;
    auto* record = static_cast<DocumentFieldData*>(AllocMem(sizeof(DocumentFieldData), 0));
    if (!record) return nullptr;
    record->doc = doc;
    record->untitledNumber = 1;
    // -1 means not counted, so a new record cannot pass for a layout of 0 pages.
    record->storedPageCounts[0] = record->storedPageCounts[1] = -1;
    doc->formulaVariables = record;
    return record;
}

void ForgetDocumentFields(Document* doc) {
    DocumentFieldData* record = FindDocumentFields(doc);
    if (!record) return;
    // This and FreeDocumentMergeData take the document, not the record, so the record must stay
    // attached until both have run; the word is cleared last.
    FreeFormulaVariables(doc);
    FreeMem(record->summary);
    FreeMem(record->userFirstNames);
    FreeMem(record->userLastName);
    FreeMem(record->namedObjects);
    FreeMem(record->droppedFormEntries);
    FreeMem(record->storyMasks);
    FreeMem(record->sectionPageValues);
    FreeDocumentMergeData(doc);
    FreeFaxRecipients(&record->fax);
    FreePageBackground(&record->background);
    FreeMem(record);
    doc->formulaVariables = nullptr;
}

int SetSummaryText(Document* doc, int offset, const wchar_t* text) {
    DocumentFieldData* record = DocumentFields(doc);
    if (!record || offset < 0 || offset >= kSummaryUnits) return 0;
    if (!record->summary) {
        record->summary = static_cast<wchar_t*>(AllocMem(kSummaryUnits * sizeof(wchar_t), 0));
        if (!record->summary) return 0;
    }
    // The closing kSummaryUnits entry gives the last text an end as well: comments get 556 - 300 =
    // 256 units.
    static const int kOffsets[] = {kSummaryTitle, kSummarySubject, kSummaryAuthor, kSummaryKeywords,
                                   kSummaryComments, kSummaryUnits};
    int room = 0;
    // Only the exact start of a text is accepted. Offset 180 gives 300 - 180 = 120 units; offset
    // 200 matches nothing, leaves room at 0 and is refused.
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

void FreeFaxRecipients(FaxRecipientSet* list) {
    // Each recipient has two texts, so a count of 3 frees 6 blocks. The array itself must go after
    // them, and the reset leaves an empty set that can be released again.
    if (list->texts)
        for (int i = 0; i < 2 * list->count; ++i) FreeMem(list->texts[i]);
    FreeMem(list->texts);
    FreeMem(list->lengths);
    *list = FaxRecipientSet{};
}

void FreePageBackground(PageBackground* background) {
    FreeMem(background->data);
    *background = PageBackground{};
}
