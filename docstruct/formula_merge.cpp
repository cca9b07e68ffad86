// Merge-field values in formulas.
#include <cwchar>

#include "docstruct/formula_internal.h"
#include "tools/merge_data_least.h"

void ReadMergeField(int k, FormulaValue* out) {
    Document* doc = gFormula.doc;
    SetStringValue(out, L"");
    if (!doc || !GetMergeDataSource(doc) || k < 0 || k >= GetDataFieldCount(doc)) return;
    wchar_t text[kFormulaStringMax + 1];
    GetMergeFieldText(doc, k, 9, text, kFormulaStringMax + 1);
    const int type = GetDataFieldType(doc, k);
    if (type == kMergeTypeNumeric) {
        SetNumberValue(out, ParseLocaleNumber(text));
        return;
    }
    if (type == kMergeTypeDate && !text[0] && EmptyMergeDateDefault())
        swprintf(text, kFormulaStringMax + 1, L"%02d.%02d.%04d", 1, 1, 2000);
    SetStringValue(out, text);
}
