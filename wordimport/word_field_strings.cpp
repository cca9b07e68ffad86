// Small text steps the Word field converters share.
#include "wordimport/word_field_strings.h"

#include <cwchar>
#include <cwctype>

std::wstring InstructionOf(const wchar_t* fieldText) {
    std::wstring t = Trimmed(fieldText ? fieldText : L"");
    if (!t.empty() && t[0] == 0x13) t.erase(0, 1);
    const size_t separator = t.find(wchar_t(0x14));
    if (separator != std::wstring::npos) t.resize(separator);
    return Trimmed(t);
}

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
    const size_t n = wcslen(prefix);
    return text.size() >= n && _wcsnicmp(text.c_str(), prefix, n) == 0;
}

size_t FindNoCase(const std::wstring& text, const wchar_t* what) {
    const size_t n = wcslen(what);
    for (size_t i = 0; i + n <= text.size(); ++i)
        if (_wcsnicmp(text.c_str() + i, what, n) == 0) return i;
    return std::wstring::npos;
}
