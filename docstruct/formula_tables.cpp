// Table cells, ranges and named objects in formulas.
#include <cwchar>

#include "docstruct/formula_internal.h"

int ReadCellOfStoryTable(const wchar_t*, bool, FormulaValue*) { return kFormulaErrorNoTable; }
int ReadNamedObjectToken(const wchar_t*, FormulaValue*) { return kFormulaErrorNoObject; }
int MatchNamedObject(Document*, const wchar_t*, int* length) {
    *length = 0;
    return -1;
}
int AggregateRangeArgument(const wchar_t*, int, double* result) {
    *result = 0;
    return kFormulaErrorArguments;
}
