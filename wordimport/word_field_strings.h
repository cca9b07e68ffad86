// Small text steps the Word field converters share: trimming, a field's
// instruction without its begin and result, and case-insensitive searches.
#pragma once
#include <string>

// White space (and the field characters 0x13-0x15 never) removed at both ends.
std::wstring Trimmed(const std::wstring& text);
// The instruction: trimmed, a leading field begin dropped, cut at the
// separator, trimmed.
std::wstring InstructionOf(const wchar_t* fieldText);
bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix);
size_t FindNoCase(const std::wstring& text, const wchar_t* what);
