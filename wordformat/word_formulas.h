// Formula fields between Word's expression syntax (infix "^", postfix "%",
// English or German function names, cell references and ranges inside
// tables) and the document's calculation fields ("#" cell references,
// POW, "&", "|", "%", "!").
#pragma once
#include <cstdint>

int FindWordFormulaFunction(const wchar_t* name);
const wchar_t* GetOwnFormulaFunctionName(int row);
int FindOwnFormulaFunction(const wchar_t* name);
const wchar_t* GetWordFormulaFunctionName(int row);
const wchar_t* MapWordOperatorToOwn(const wchar_t* op);
const wchar_t* MapOwnOperatorToWord(const wchar_t* op);
int GetFormulaOperatorClass(const wchar_t* op, int modulo);
int FindFormulaOperand(int side, const wchar_t* expression, int32_t position, int32_t length, int32_t* start,
                       wchar_t* buffer, int32_t room);
int GetFormulaListItem(int n, const wchar_t* text, wchar_t separator, wchar_t* buffer, int32_t room);
void FormatFormulaCellName(wchar_t* buffer, uint32_t row, uint32_t column);
// bookmarks: names joined by '\n', or none.
int ConvertFormulaField(const wchar_t* expression, wchar_t* buffer, int32_t room, int inTable, const void* table,
                        const wchar_t* bookmarks);
int ConvertFormulaToWord(const wchar_t* expression, wchar_t* buffer, int32_t room, wchar_t extra1, wchar_t extra2);
