/*
 * Cuts blanks off both ends of a text by narrowing a half-open range from each side and copying
 * what is left.
 */
#include "docstruct/field_instruction_text.h"

namespace {
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == 13 || c == 10 || c == 0xA0; }
}  // namespace

std::wstring Trimmed(const std::wstring& text) {
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}
