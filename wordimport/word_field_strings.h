// Small text steps the Word field converters share: a field's instruction
// without its begin and result, and case-insensitive searches (trimming is
// every reader's, in the field instruction text).
#pragma once
#include <string>

#include "docstruct/field_instruction_text.h"

// The instruction: trimmed, a leading field begin dropped, cut at the
// separator, trimmed.
std::wstring InstructionOf(const wchar_t* fieldText);
bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix);
size_t FindNoCase(const std::wstring& text, const wchar_t* what);
