// Merge-field values in formulas: the values of the document's loaded
// record, dates in their raw form.
#include <cwchar>

#include "docstruct/formula_internal.h"
#include "docstruct/document_data_source.h"

void ReadMergeField(int k, FormulaValue* out) {
    Document* doc = gFormula.doc;
    SetStringValue(out, L"");
    const DataField* field = doc ? GetDataFieldEntry(doc, k) : nullptr;
    if (!field) return;
    wchar_t text[kFormulaStringMax + 1];
    wcsncpy(text, GetMergeFieldText(field, kMergeTextValue), kFormulaStringMax);
    text[kFormulaStringMax] = 0;
    if (field->kind == kDataNumber) {
        SetNumberValue(out, ParseLocaleNumber(text));
        return;
    }
    if (field->kind == kDataDate && !text[0] && EmptyMergeDateDefault())
        swprintf(text, kFormulaStringMax + 1, L"%02d.%02d.%04d", 1, 1, 2000);
    SetStringValue(out, text);
}
