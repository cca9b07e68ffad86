/*
 * Writes a number in the style of an outline level and reads roman numerals and letter labels
 * back. The writer maps the level to a pattern, formats into a local buffer with FormatRoman,
 * FormatLetters or swprintf, and cuts the result to the caller's capacity at the end. The two
 * readers are independent of it and expect the bare numeral or label, without brackets or a full
 * stop.
 */
#include "docstruct/number_format.h"

#include <cwchar>

#include "base/string_functions.h"
#include "docstruct/number_text.h"

namespace {

constexpr int kPatternRoom = 80;

enum class Pattern { Roman, Letters, Decimal, LettersParen, Parens, LettersInParens, RomanInParensLower };

Pattern PatternOfLevel(int level) {
    // Levels 3 to 16 repeat a cycle of five patterns after the first two.
    static const Pattern kCycle[] = {Pattern::Decimal, Pattern::LettersParen, Pattern::Parens,
                                     Pattern::LettersInParens, Pattern::RomanInParensLower};
    if (level == 1) return Pattern::Roman;
    if (level == 2) return Pattern::Letters;
    // Level 7 gives (7 - 3) % 5 = 4, lower-case roman in brackets, and level 8 starts again with
    // the decimal pattern. The caller has already limited the level to 1 to 16, so the index is
    // not negative.
    return kCycle[(level - 3) % 5];
}

}  // namespace

int OutlineNumberText(int level, int n, wchar_t* out, int capacity) {
    if (capacity <= 0) return 0;
    out[0] = 0;
    if (level < 1 || level > 16) return 1;
    wchar_t part[kPatternRoom + 1] = {};
    // The extra room holds the brackets around a part of up to 80 characters.
    wchar_t text[kPatternRoom + 8] = {};
    switch (PatternOfLevel(level)) {
        case Pattern::Roman: FormatRoman(n, text, kPatternRoom + 1); break;
        case Pattern::Letters: FormatLetters(n, text, kPatternRoom + 1); break;
        case Pattern::Decimal: swprintf(text, kPatternRoom + 8, L"%d.", n); break;
        case Pattern::LettersParen:
            FormatLetters(n, part, kPatternRoom + 1);
            swprintf(text, kPatternRoom + 8, L"%ls)", LowerWide(part));
            break;
        case Pattern::Parens: swprintf(text, kPatternRoom + 8, L"(%d)", n); break;
        case Pattern::LettersInParens:
            FormatLetters(n, part, kPatternRoom + 1);
            swprintf(text, kPatternRoom + 8, L"(%ls)", LowerWide(part));
            break;
        case Pattern::RomanInParensLower:
            FormatRoman(n, part, kPatternRoom + 1);
            swprintf(text, kPatternRoom + 8, L"(%ls)", LowerWide(part));
            break;
    }
    int i = 0;
    for (; text[i] && i < capacity - 1; ++i) out[i] = text[i];
    out[i] = 0;
    return 1;
}

int ParseRoman(const wchar_t* text) {
    int total = 0;
    int right = 0;
    for (int i = int(wcslen(text)) - 1; i >= 0; --i) {
        int value;
        switch (UpperWide(text[i])) {
            case L'M': value = 1000; break;
            case L'D': value = 500; break;
            case L'C': value = 100; break;
            case L'L': value = 50; break;
            case L'X': value = 10; break;
            case L'V': value = 5; break;
            default: value = 1; break;
        }
        // Read from the right, a digit smaller than its right neighbour is subtracted: XIV gives
        // 5, then 5 - 1 = 4, then 4 + 10 = 14. Empty text gives 0.
        total += value < right ? -value : value;
        right = value;
    }
    return total;
}

int LettersToNumber(const wchar_t* text) {
    const wchar_t first = UpperWide(text[0]);
    if (first < L'A' || first > L'Z') return 1;
    // Only the first letter and the length count: BB gives 2 * 26 + (B - Z) = 52 - 24 = 28.
    return int(wcslen(text)) * 26 + (first - L'Z');
}
