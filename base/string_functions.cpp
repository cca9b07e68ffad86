#include "base/string_functions.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/base_hooks.h"
#include "base/memory.h"

namespace {

// CharUpperW and CharLowerW take a single character in the low word of
// their pointer argument.
wchar_t MapCharUpper(wchar_t c) {
    return wchar_t(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t(c)))));
}
wchar_t MapCharLower(wchar_t c) {
    return wchar_t(reinterpret_cast<uintptr_t>(CharLowerW(reinterpret_cast<LPWSTR>(uintptr_t(c)))));
}

}  // namespace

// ------------------------------------------------------------- 8-bit

uint32_t GetAnsiLength(const char* text) { return uint32_t(std::strlen(text)); }

char* DuplicateAnsiString(const char* text) {
    if (!text) return nullptr;
    const uint32_t size = GetAnsiLength(text) + 1;
    char* copy = static_cast<char*>(AllocMem(size));
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

char* CopyAnsiString(char* target, const char* source) {
    if (!source) {
        target[0] = 0;
        return target;
    }
    std::memmove(target, source, GetAnsiLength(source) + 1);
    return target;
}

char* CopyAnsiN(char* target, const char* source, uint32_t n) {
    uint32_t i = 0;
    for (; i < n && source[i]; ++i) target[i] = source[i];
    for (; i < n; ++i) target[i] = 0;
    return target;
}

char* AppendAnsi(char* target, const char* source) {
    if (source) std::memmove(target + GetAnsiLength(target), source, GetAnsiLength(source) + 1);
    return target;
}

char* FindAnsiChar(const char* text, int c) { return const_cast<char*>(std::strchr(text, c)); }
char* FindLastAnsiChar(const char* text, int c) { return const_cast<char*>(std::strrchr(text, c)); }

char* FindAnsiSubstringExact(const char* text, const char* pattern) {
    return const_cast<char*>(std::strstr(text, pattern));
}

uint8_t FoldAnsiByte(uint8_t c) { return uint8_t(MapCharUpper(wchar_t(c))); }

char* FindAnsiSubstring(const char* text, const char* pattern) {
    const uint32_t m = GetAnsiLength(pattern);
    const uint32_t length = GetAnsiLength(text);
    if (m == 0) return const_cast<char*>(text);
    for (uint32_t start = 0; start + m <= length; ++start)
        if (CompareAnsiNoCaseN(text + start, pattern, m) == 0) return const_cast<char*>(text + start);
    return nullptr;
}

int CompareAnsi(const char* a, const char* b) {
    const auto* x = reinterpret_cast<const uint8_t*>(a);
    const auto* y = reinterpret_cast<const uint8_t*>(b);
    while (*x && *x == *y) ++x, ++y;
    return int(*x) - int(*y);
}

int CompareAnsiN(const char* a, const char* b, uint32_t n) {
    const auto* x = reinterpret_cast<const uint8_t*>(a);
    const auto* y = reinterpret_cast<const uint8_t*>(b);
    for (uint32_t i = 0; i < n; ++i) {
        if (x[i] != y[i]) return int(x[i]) - int(y[i]);
        if (!x[i]) break;
    }
    return 0;
}

int CompareAnsiNoCase(const char* a, const char* b) { return CompareAnsiNoCaseN(a, b, UINT32_MAX); }

int CompareAnsiNoCaseN(const char* a, const char* b, uint32_t n) {
    const auto* x = reinterpret_cast<const uint8_t*>(a);
    const auto* y = reinterpret_cast<const uint8_t*>(b);
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t fx = FoldAnsiByte(x[i]);
        const uint8_t fy = FoldAnsiByte(y[i]);
        if (fx != fy) return int(fx) - int(fy);
        if (!x[i]) break;
    }
    return 0;
}

char* LowerAnsiString(char* text) {
    for (char* p = text; *p; ++p) {
        const wchar_t c = wchar_t(uint8_t(*p));
        if (BaseIsUpperCase(c)) *p = char(uint8_t(MapCharLower(c)));
    }
    return text;
}

char* UpperAnsiString(char* text) {
    for (char* p = text; *p; ++p) {
        const wchar_t c = wchar_t(uint8_t(*p));
        if (BaseIsLowerCase(c)) *p = char(uint8_t(MapCharUpper(c)));
    }
    return text;
}

int32_t ParseAnsiLong(const char* text, char** end, int base) { return int32_t(std::strtol(text, end, base)); }

// ------------------------------------------------------------- UTF-16

wchar_t* DuplicateWideString(const wchar_t* text) {
    if (!text) return nullptr;
    const uint32_t units = uint32_t(std::wcslen(text)) + 1;
    auto* copy = static_cast<wchar_t*>(AllocMem(units * sizeof(wchar_t), kMemNoZero));
    if (copy) std::memcpy(copy, text, units * sizeof(wchar_t));
    return copy;
}

namespace {

constexpr uint32_t kShortCompare = 128;

uint32_t LengthUpTo(const wchar_t* s, uint32_t limit) {
    uint32_t n = 0;
    while (n < limit && s[n]) ++n;
    return n;
}

int DiffUnits(wchar_t x, wchar_t y) { return int(uint16_t(x)) - int(uint16_t(y)); }

// Code-unit comparison of the first la and lb units (each ends there).
int CompareUnits(const wchar_t* a, uint32_t la, const wchar_t* b, uint32_t lb) {
    const uint32_t common = la < lb ? la : lb;
    for (uint32_t i = 0; i < common; ++i)
        if (a[i] != b[i]) return DiffUnits(a[i], b[i]);
    if (la == lb) return 0;
    return la < lb ? -int(uint16_t(b[common])) : int(uint16_t(a[common]));
}


// ASCII folds as the system folds it: only A-Z change.
wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c + (L'a' - L'A')) : c; }

// The folded comparison while both texts stay ASCII, which needs no call
// to the system per compared name; false when a unit past ASCII comes
// before the answer.
bool CompareFoldedAscii(const wchar_t* a, const wchar_t* b, uint32_t limit, int* result) {
    for (uint32_t i = 0;; ++i) {
        const bool endA = i >= limit || !a[i];
        const bool endB = i >= limit || !b[i];
        if (endA && endB) {
            *result = 0;
            return true;
        }
        const wchar_t x = endA ? 0 : a[i], y = endB ? 0 : b[i];
        if (x >= 0x80 || y >= 0x80) return false;
        const wchar_t fx = FoldAscii(x), fy = FoldAscii(y);
        if (endA) *result = -int(uint16_t(fy));
        else if (endB) *result = int(uint16_t(fx));
        else if (fx != fy) *result = DiffUnits(fx, fy);
        else continue;
        return true;
    }
}

// Case-folded comparison of at most `limit` leading units.
int CompareFolded(const wchar_t* a, const wchar_t* b, uint32_t limit) {
    if (int ascii = 0; CompareFoldedAscii(a, b, limit, &ascii)) return ascii;
    const uint32_t la = LengthUpTo(a, limit);
    const uint32_t lb = LengthUpTo(b, limit);
    if (la < kShortCompare && lb < kShortCompare) {
        wchar_t fa[kShortCompare + 2];
        wchar_t fb[kShortCompare + 2];
        FoldWideCopy(fa, a, la);
        FoldWideCopy(fb, b, lb);
        return CompareUnits(fa, la, fb, lb);
    }
    auto* fa = static_cast<wchar_t*>(AllocMem((la + 1) * sizeof(wchar_t), kMemNoZero));
    auto* fb = static_cast<wchar_t*>(AllocMem((lb + 1) * sizeof(wchar_t), kMemNoZero));
    int result;
    if (fa && fb) {
        FoldWideCopy(fa, a, la);
        FoldWideCopy(fb, b, lb);
        result = CompareUnits(fa, la, fb, lb);
    } else {
        // Without room for the copies, fold unit by unit: the same order.
        result = 0;
        const uint32_t common = la < lb ? la : lb;
        uint32_t i = 0;
        for (; i < common; ++i) {
            const wchar_t x = MapCharLower(a[i]);
            const wchar_t y = MapCharLower(b[i]);
            if (x != y) {
                result = DiffUnits(x, y);
                break;
            }
        }
        if (i == common && la != lb)
            result = la < lb ? -int(uint16_t(MapCharLower(b[common]))) : int(uint16_t(MapCharLower(a[common])));
    }
    FreeMem(fa);
    FreeMem(fb);
    return result;
}

}  // namespace

int CompareWideStrings(const wchar_t* a, const wchar_t* b, int exact) {
    if (exact) {
        while (*a && *a == *b) ++a, ++b;
        return DiffUnits(*a, *b);
    }
    return CompareFolded(a, b, UINT32_MAX);
}

int CompareWideStringsN(const wchar_t* a, const wchar_t* b, uint32_t n, int exact) {
    if (exact) return CompareUnits(a, LengthUpTo(a, n), b, LengthUpTo(b, n));
    return CompareFolded(a, b, n);
}

int CompareWideLocale(const wchar_t* a, const wchar_t* b) { return lstrcmpW(a, b); }
int CompareWideNoCaseLocale(const wchar_t* a, const wchar_t* b) { return lstrcmpiW(a, b); }

// lstrcmpW and lstrcmpiW are CompareStringW on the user's locale; given the
// lengths it compares the first n units without copying them.
int CompareWideLocaleN(const wchar_t* a, const wchar_t* b, uint32_t n) {
    return CompareStringW(LOCALE_USER_DEFAULT, 0, a, int(LengthUpTo(a, n)), b, int(LengthUpTo(b, n))) - 2;
}
int CompareWideNoCaseLocaleN(const wchar_t* a, const wchar_t* b, uint32_t n) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, int(LengthUpTo(a, n)), b,
                          int(LengthUpTo(b, n))) - 2;
}

wchar_t* FindWideStringNoCase(const wchar_t* text, const wchar_t* pattern) {
    if (!*pattern) return const_cast<wchar_t*>(text);
    for (const wchar_t* start = text; *start; ++start) {
        uint32_t i = 0;
        while (pattern[i] && start[i] && MapCharUpper(start[i]) == MapCharUpper(pattern[i])) ++i;
        if (!pattern[i]) return const_cast<wchar_t*>(start);
        if (!start[i]) break;  // the rest of the text is shorter than the pattern
    }
    return nullptr;
}

wchar_t* UpperWide(wchar_t* text) { return CharUpperW(text); }
wchar_t* LowerWide(wchar_t* text) { return CharLowerW(text); }
wchar_t UpperWide(wchar_t c) { return MapCharUpper(c); }
wchar_t LowerWide(wchar_t c) { return MapCharLower(c); }

uint32_t ParseWideDigits(const wchar_t* text, const wchar_t** end, int base) {
    uint32_t value = 0;
    const wchar_t* p = text;
    if (end) *end = p;
    for (;;) {
        const int digit = int(*p) - L'0';
        if (digit < 0 || digit > base - 1 || digit > 9) break;
        value = value * uint32_t(base) + uint32_t(digit);
        ++p;
        if (end) *end = p;
    }
    return *p ? 0 : value;
}

wchar_t* AppendWideCharUnlessLast(wchar_t* text, wchar_t c) {
    const size_t n = std::wcslen(text);
    if (n && text[n - 1] != c) {
        text[n] = c;
        text[n + 1] = 0;
    }
    return text;
}

namespace {
bool IsDigitUnit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsHexUnit(wchar_t c) { return IsDigitUnit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }
}  // namespace

const wchar_t* ScanHexNumber(const wchar_t* text) {
    const wchar_t* p = text;
    if (!*p) return p;
    if (*p != L'0') return text;
    ++p;
    if (!*p) return p;
    if (*p != L'x' && *p != L'X') return text;
    ++p;
    if (!*p) return p;
    if (!IsHexUnit(*p)) return text;
    while (IsHexUnit(*p)) ++p;
    return p;
}

const wchar_t* ScanOctalNumber(const wchar_t* text) {
    const wchar_t* p = text;
    if (!*p) return p;
    if (*p != L'0') return text;
    while (*p >= L'0' && *p <= L'7') ++p;
    return p;
}

const wchar_t* ScanDecimalNumber(const wchar_t* text) {
    enum State { kStart, kSign, kLeadingFraction, kInteger, kFraction, kExponent, kExponentSign, kExponentDigits };
    wchar_t decimal, thousands;
    BaseNumberSeparators(&decimal, &thousands);
    State state = kStart;
    bool separatorMarked = false;
    int digitsAfterSeparator = 0;
    const wchar_t* exponentAt = nullptr;
    // A thousands separator must be followed by exactly three digits.
    auto groupComplete = [&] { return !separatorMarked || digitsAfterSeparator == 3; };
    for (const wchar_t* p = text;; ++p) {
        const wchar_t c = *p;
        if (!c) return p;
        switch (state) {
            case kStart:
                if (IsDigitUnit(c)) state = kInteger;
                else if (c == L'+' || c == L'-') state = kSign;
                else if (c == decimal) state = kLeadingFraction;
                else return text;
                break;
            case kSign:
                if (!IsDigitUnit(c)) return text;
                state = kInteger;
                break;
            case kLeadingFraction:
                if (!IsDigitUnit(c)) return text;
                state = kFraction;
                break;
            case kInteger:
                if (IsDigitUnit(c)) {
                    ++digitsAfterSeparator;
                } else if (c == L'e' || c == L'E') {
                    exponentAt = p;
                    state = kExponent;
                } else if (c == decimal) {
                    if (!groupComplete()) return text;
                    separatorMarked = false;
                    state = kFraction;
                } else if (c == thousands) {
                    if (!groupComplete()) return text;
                    separatorMarked = true;
                    digitsAfterSeparator = 0;
                } else {
                    return groupComplete() ? p : text;
                }
                break;
            case kFraction:
                if (IsDigitUnit(c)) break;
                if (c == L'e' || c == L'E') {
                    exponentAt = p;
                    state = kExponent;
                    break;
                }
                return p;
            case kExponent:
                if (separatorMarked) return exponentAt;
                if (IsDigitUnit(c)) state = kExponentDigits;
                else if (c == L'+' || c == L'-') state = kExponentSign;
                else return exponentAt;
                break;
            case kExponentSign:
                if (!IsDigitUnit(c)) return exponentAt;
                state = kExponentDigits;
                break;
            case kExponentDigits:
                if (!IsDigitUnit(c)) return p;
                break;
        }
    }
}

void FoldWideCopy(wchar_t* target, const wchar_t* source, uint32_t count) {
    std::memcpy(target, source, count * sizeof(wchar_t));
    target[count] = 0;
    if (count) CharLowerBuffW(target, count);
}
