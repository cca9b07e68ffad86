#include "merge_fixtures.h"

#include <cstddef>
#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docstruct/document_data_source.h"

void GiveMergeRecord(Document* doc, const MergeFieldFixture* fields, int count) {
    DocumentMergeData* m = GetDocumentMergeData(doc);
    FreeDataFieldList(doc);
    FreeDataFieldNames(doc);
    // The lists as the document keeps them: pointers first, then the items.
    auto* names = static_cast<wchar_t**>(AllocMem(uint32_t(count) * (sizeof(wchar_t*) + 64 * sizeof(wchar_t))));
    auto* values = static_cast<DataField**>(AllocMem(uint32_t(count) * (sizeof(DataField*) + sizeof(DataField) + 128 * sizeof(wchar_t))));
    auto* nameText = reinterpret_cast<wchar_t*>(names + count);
    auto* valueBytes = reinterpret_cast<uint8_t*>(values + count);
    for (int i = 0; i < count; ++i) {
        names[i] = nameText + 64 * i;
        wcsncpy(names[i], fields[i].name, 63);
        DataField* made = NewDataField(fields[i].value, -1, fields[i].kind);
        if (fields[i].raw) wcsncpy(made->raw.dateText, fields[i].raw, 11);
        values[i] = reinterpret_cast<DataField*>(valueBytes + i * (sizeof(DataField) + 128 * sizeof(wchar_t)));
        std::memcpy(values[i], made, offsetof(DataField, text) + size_t(made->size - 18) * sizeof(wchar_t));
        FreeMem(made);
    }
    m->fieldNames = names;
    m->fieldNameCount = count;
    m->dataFields = values;
    m->dataFieldCount = count;
}
