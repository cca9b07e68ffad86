// What the parts of the formula engine share among themselves: the engine
// state, the argument texts of function calls, and the readers of cells,
// named objects and merge fields.
#pragma once
#include <cstdint>

#include "docstruct/formula.h"

struct Document;
struct Story;

// Token kinds.
enum FormulaToken {
    kTokEnd = 0,
    kTokInvalid = 1,
    kTokNumber = 2,
    kTokString = 3,
    kTokMergeField = 4,
    kTokOpen = 5,
    kTokClose = 6,
    kTokSeparator = 7,
    kTokAssign = 8,
    kTokMultiply = 9,
    kTokDivide = 10,
    kTokPlus = 11,
    kTokMinus = 12,
    kTokModulo = 13,
    kTokNot = 14,
    kTokAnd = 15,
    kTokOr = 16,
    kTokLess = 17,
    kTokLessEqual = 18,
    kTokGreater = 19,
    kTokGreaterEqual = 20,
    kTokEqual = 21,
    kTokNotEqual = 22,
    kTokName = 23,
    kTokCellText = 24,
    kTokCellNumber = 25,
    kTokColonName = 26,
    kTokNamedObject = 27,
    kTokAbove = 28,
    kTokBelow = 29,
    kTokLeft = 30,
    kTokRight = 31,
    kTokFunction = 32,
};

// Arguments of a call are joined into one text: an empty value is this
// marker, arguments are separated by kArgumentSeparator.
constexpr wchar_t kEmptyArgument = 0x0001;
constexpr wchar_t kArgumentSeparator = 0x00EF;
constexpr int kArgumentTextMax = 200;

// Range functions.
constexpr int kFunctionSum = 21;
constexpr int kFunctionMin = 30;
constexpr int kFunctionMax = 31;
constexpr int kFunctionAvg = 32;
constexpr int kFunctionProd = 33;
constexpr int kFunctionCount = 34;

struct FormulaEngine {
    Document* doc;
    Story* story;
    wchar_t* start;
    wchar_t* pos;
    int token;
    wchar_t tokenText[kFormulaStringMax + 1];
    int tokensRead;
    int error;
    int spanStart;
    int spanEnd;
    int flags;
    int tokenStart;          // position of the current token
    int previousTokenStart;  // position of the token before it
};
extern FormulaEngine gFormula;

// Records the first error; later ones are ignored. Returns the error.
int SetFormulaError(int error);
void ClearFormulaValue(FormulaValue* value);
void SetNumberValue(FormulaValue* value, double number);
// Cut to 100 characters.
void SetStringValue(FormulaValue* value, const wchar_t* text);

// Calls function `id` on its joined argument text; the error number or 0.
int CallFormulaFunction(int id, wchar_t* arguments, FormulaValue* result);

// Cells of the table that holds the story being evaluated: "$" (as text) or
// "#" references. 0 or the error.
int ReadCellOfStoryTable(const wchar_t* reference, bool asText, FormulaValue* out);
// A named object token (name, optional "." and suffix). 0 or the error.
int ReadNamedObjectToken(const wchar_t* token, FormulaValue* out);
// A named object listed for formulas whose name starts the token, followed
// by the token's end or "."; its index and the name's length.
int MatchNamedObject(Document* doc, const wchar_t* text, int* length);
// Data field k of the current merge record.
void ReadMergeField(int k, FormulaValue* out);
bool EmptyMergeDateDefault();
// Aggregates a range argument text (a keyword or two corners). 0 or the error.
int AggregateRangeArgument(const wchar_t* arguments, int function, double* result);
