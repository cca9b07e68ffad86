// The formula engine of calculation fields: a recursive-descent parser that
// evaluates while it parses, over numbers and strings, document variables,
// table cells and ranges, named objects, mail-merge values and the built-in
// functions. Its state is module-level: one evaluation at a time, on the
// user-interface thread, never from inside another.
#pragma once
#include <cstdint>

#include "services/language_file.h"

struct Document;
struct Story;
struct Table;

constexpr int kFormulaValueNone = 0;
constexpr int kFormulaValueNumber = 1;
constexpr int kFormulaValueString = 3;
constexpr int kFormulaStringMax = 100;
// The number format that writes numbers in the general form.
constexpr int kFormulaGeneralFormat = 240;

struct FormulaValue {
    int32_t kind;
    union {
        double number;
        wchar_t text[kFormulaStringMax + 1];
    };
};

// Evaluation flags.
constexpr int kFormulaThousands = 1;
constexpr int kFormulaAssign = 2;
constexpr int kFormulaStore = 4;

// Error numbers (the message text ids by FormulaErrorStringId).
constexpr int kFormulaErrorParenthesis = 1;
constexpr int kFormulaErrorOperand = 2;
constexpr int kFormulaErrorNoVariable = 3;
constexpr int kFormulaErrorSyntax = 4;
constexpr int kFormulaErrorNoFunction = 6;
constexpr int kFormulaErrorNotNumber = 7;
constexpr int kFormulaErrorDivision = 8;
constexpr int kFormulaErrorKinds = 9;
constexpr int kFormulaErrorAssignment = 10;
constexpr int kFormulaErrorArguments = 11;
constexpr int kFormulaErrorCell = 12;
constexpr int kFormulaErrorLongString = 13;
constexpr int kFormulaErrorDomain = 14;
constexpr int kFormulaErrorNoTable = 15;
constexpr int kFormulaErrorNoObject = 16;

// Evaluates the expression (read in place: the letters of names are turned
// to upper case in it). 0 with the result text in output, or the error
// number with span[0..1] the character positions of the failing part and
// the output left alone. numberFormat 240 is the general format, else the
// number of decimals.
int EvaluateFormula(Document* doc, Story* story, wchar_t* expression, wchar_t* output, int capacity, int* span,
                    int numberFormat, int flags);
// Evaluates a copy of the expression with assignments (and stores); on an
// error the output gets "{message}". 1 on success, 0 on error or without
// memory for the copy (the output is then left alone).
int EvaluateFormulaField(Document* doc, Story* story, const wchar_t* expression, wchar_t* output, int capacity,
                         int numberFormat, int thousands);

int FormulaErrorStringId(int error);
int GetFormulaErrorText(int error, wchar_t* buffer, int capacity);

// Numbers as fields show them, with the locale's separators. The general
// form needs at most kGeneralNumberRoom units.
constexpr int kGeneralNumberRoom = 40;
void FormatGeneralNumber(wchar_t* output, double value);
// "%.*lf" with the decimal separator; 0 and nothing written when it does
// not fit the capacity.
int FormatFixedNumber(wchar_t* output, int capacity, int decimals, double value);
int InsertThousandsSeparators(wchar_t* text, int capacity);

double ParseLocaleNumber(const wchar_t* text);
bool IsNumericText(const wchar_t* text);
bool ContainsNumber(const wchar_t* text);
// "%[A-Za-z]%u": column letters (A = 1, AA = 27) and row number, both from 1.
bool ParseCellReference(const wchar_t* text, int* column, int* row);

// The variables of the document being evaluated.
int SetFormulaVariable(const FormulaValue* value, wchar_t* name);
int GetFormulaVariable(FormulaValue* value, const wchar_t* name);
void FreeFormulaVariables(Document* doc);
// Calls back with every variable's name, newest first.
void ForEachFormulaVariable(Document* doc, void (*callback)(const wchar_t* name, void* user), void* user);

// Function ids of the function table and the range functions.
int FindFormulaFunction(const wchar_t* name);
int FindRangeFunction(const wchar_t* name);

// Empty date-typed merge fields read as 01.01.2000 while on.
void SetEmptyMergeDateDefault(bool on);

// Puts the text on the clipboard as CF_TEXT and CF_UNICODETEXT; true when
// the 8-bit form was placed.
bool CopyTextToClipboard(const wchar_t* text);
