// Reading and writing the numbers of formulas with the locale's decimal and
// thousands separators.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/time_values.h"
#include "docstruct/formula.h"
#include "services/locale_defaults.h"

namespace {

// Converts between formula text and doubles, and reads cell references. The separators are fetched
// from gLocaleSettings on each use, so a changed setting applies to the next call. Reading turns
// the locale's decimal separator into "." before conversion, and writing formats with "." and
// replaces it afterwards. IsNumericText is the strict test of a whole text, while
// ParseLocaleNumber picks a number out of surrounding text. InsertThousandsSeparators works on
// text whose decimal separator is already the locale's, such as the output of FormatFixedNumber.
wchar_t DecimalSeparator() { return gLocaleSettings.decimalSeparator; }
wchar_t ThousandsSeparator() { return gLocaleSettings.thousandsSeparator; }
bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Every "." becomes the decimal separator.
void LocaliseSeparator(wchar_t* text) {
    for (wchar_t* p = text; *p; ++p)
        if (*p == L'.') *p = DecimalSeparator();
}

// Drops trailing zeros and then a trailing separator when the text holds
// the decimal separator.
void TrimTrailingZeros(wchar_t* text) {
    // Without this test a whole number such as "100" would shrink to "1".
    if (!wcschr(text, DecimalSeparator())) return;
    size_t n = wcslen(text);
    while (n > 0 && text[n - 1] == L'0') text[--n] = 0;
    if (n > 0 && text[n - 1] == DecimalSeparator()) text[--n] = 0;
}

}  // namespace

// Skips ahead to the first digit, or to a minus or decimal separator directly before a digit, and
// reads until a character that cannot belong to a number. With "." for thousands and "," for
// decimals, "EUR 1.234,50 net" is converted from "1234.50".
double ParseLocaleNumber(const wchar_t* text) {
    const wchar_t dec = DecimalSeparator();
    const wchar_t sep = ThousandsSeparator();
    const wchar_t* p = text;
    for (; *p; ++p) {
        if (IsAsciiDigit(*p)) break;
        if ((*p == L'-' || *p == dec) && IsAsciiDigit(p[1])) break;
    }
    wchar_t number[kFormulaStringMax + 1];
    int n = 0;
    // taken also counts the skipped thousands separators, and n never exceeds it, so the buffer
    // keeps room for the terminator.
    for (int taken = 0; *p && taken < kFormulaStringMax; ++p, ++taken) {
        const wchar_t c = *p;
        // If both separators are set to the same character, it is read as the decimal one.
        if (c == sep && sep != dec) continue;
        if (c == dec) number[n++] = L'.';
        else if (IsAsciiDigit(c) || c == L'-') number[n++] = c;
        else break;
    }
    number[n] = 0;
    return ParseWideDouble(number);
}

// Accepts a text only if each character can belong to a number. An empty text has no digits and is
// refused.
bool IsNumericText(const wchar_t* text) {
    const wchar_t dec = DecimalSeparator();
    const wchar_t sep = ThousandsSeparator();
    int digits = 0, minus = 0, decimals = 0, lastSeparator = -1;
    int i = 0;
    for (; text[i]; ++i) {
        const wchar_t c = text[i];
        if (IsAsciiDigit(c)) ++digits;
        else if (c == L'-') ++minus;
        else if (c == dec) ++decimals;
        else if (c == sep) {
            // Neighbouring thousands separators must be four places apart: "1.234.567" has them at
            // 1 and 5 and passes, "1.23.456" has them at 1 and 4 and fails.
            if (lastSeparator >= 0 && i - lastSeparator != 4) return false;
            lastSeparator = i;
        } else return false;
    }
    if (digits == 0 || minus > 1 || decimals > 1) return false;
    // Postal codes with a leading zero stay text.
    if (i == 5 && text[0] == L'0' && minus == 0 && decimals == 0) return false;
    return true;
}

// A number counts only where it does not continue a word: "page 4" has one, "A4" does not. A
// decimal separator or minus alone also counts as a start.
bool ContainsNumber(const wchar_t* text) {
    const wchar_t dec = DecimalSeparator();
    auto starts = [dec](wchar_t c) { return IsAsciiDigit(c) || c == dec || c == L'-'; };
    if (starts(text[0])) return true;
    for (int i = 1; text[i]; ++i) {
        const wchar_t before = text[i - 1];
        // iswalnum is asked only beyond ASCII, so that accented letters count as parts of words
        // too.
        const bool wordChar = IsAsciiLetter(before) || IsAsciiDigit(before) || (before > 127 && iswalnum(before));
        if (starts(text[i]) && (before == L' ' || !wordChar)) return true;
    }
    return false;
}

// Writes about 15 significant digits, plain for magnitudes from 1e-10 to 1e15 and with an exponent
// otherwise. The output needs kGeneralNumberRoom characters.
void FormatGeneralNumber(wchar_t* output, double value) {
    if (value == 0) {
        wcscpy(output, L"0");
        return;
    }
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-10 && magnitude <= 1e15) {
        const int n = int(std::log10(magnitude));  // truncated toward zero
        // Chooses the decimals that give 15 significant digits: 1234.5 has n = 3 and gets 11 after
        // its 4 integer digits, 0.05 has n = -1 and gets 16, the first of them a leading zero.
        int decimals = magnitude < 1 ? 15 - n : 14 - n;
        // At 1e15 the formula gives -1.
        if (decimals < 0) decimals = 0;
        FormatDouble(value, output, decimals, kGeneralNumberRoom);
        LocaliseSeparator(output);
        TrimTrailingZeros(output);
        return;
    }
    // Mantissa with 15 decimals, trailing zeros dropped, then E, the sign
    // and three exponent digits.
    char text[64];
    snprintf(text, sizeof text, "%.15e", value);
    char* e = std::strchr(text, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    // The exponent must be cut off before trimming, since the zeros to drop stand in front of it.
    // With a decimal comma, 2.5e20 ends as "2,5E+020".
    if (e) *e = 0;
    wchar_t mantissa[32];
    int n = 0;
    for (const char* p = text; *p && n < 31; ++p) mantissa[n++] = wchar_t(*p);
    mantissa[n] = 0;
    LocaliseSeparator(mantissa);
    TrimTrailingZeros(mantissa);
    swprintf(output, kGeneralNumberRoom, L"%lsE%lc%03d", mantissa, exponent < 0 ? L'-' : L'+',
             exponent < 0 ? -exponent : exponent);
}

// Returns 1 on success and 0 on failure. The text is built in a local buffer, so output is
// untouched when the number does not fit.
int FormatFixedNumber(wchar_t* output, int capacity, int decimals, double value) {
    // Room for 309 integer digits, sign, separator and 255 decimals.
    wchar_t text[600];
    if (decimals < 0) decimals = 0;
    if (decimals > 255 || !std::isfinite(value)) return 0;
    const int n = FormatDouble(value, text, decimals, 600);
    if (n <= 0 || n >= capacity) return 0;
    if (wchar_t* point = wcschr(text, L'.')) *point = DecimalSeparator();
    wcscpy(output, text);
    return 1;
}

// Works in place and returns 0 with the text unchanged if the longer text would not fit into
// capacity.
int InsertThousandsSeparators(wchar_t* text, int capacity) {
    const wchar_t dec = DecimalSeparator();
    const int length = int(wcslen(text));
    int start = (text[0] == L'-' || text[0] == L'+') ? 1 : 0;
    int end = start;
    while (end < length && text[end] != dec) ++end;
    const int digits = end - start;
    if (digits <= 3) return 1;
    // No separator goes before the first digit: 6 digits need 1, 7 digits need 2.
    const int added = (digits - 1) / 3;
    if (length + added >= capacity) return 0;
    // Move from the right end, putting a separator after every third digit.
    text[length + added] = 0;
    int from = length - 1, to = length + added - 1;
    // The decimal part moves first and as it is; going from the right keeps characters from being
    // overwritten before they are read.
    for (; from >= end; --from, --to) text[to] = text[from];
    for (int count = 0; from >= start; --from, --to) {
        // The separator is written only when another digit follows, so "123456" does not get one
        // in front.
        if (count == 3) {
            text[to--] = ThousandsSeparator();
            count = 0;
        }
        text[to] = text[from];
        ++count;
    }
    return 1;
}

// Columns count in base 26 without a zero: A is 1, Z is 26, and "AB12" gives column 28 and row 12.
// Text after the digits is ignored, and the outputs are set only on success.
bool ParseCellReference(const wchar_t* text, int* column, int* row) {
    int c = 0, i = 0;
    for (; IsAsciiLetter(text[i]); ++i) {
        // Clearing this bit makes an ASCII letter upper case, which is valid because the loop
        // admits no other characters.
        const wchar_t upper = wchar_t(text[i] & ~0x20);
        // Tested before multiplying, so c cannot overflow however many letters follow.
        if (c > 100000) return false;
        c = c * 26 + (upper - L'A' + 1);
    }
    if (i == 0 || !IsAsciiDigit(text[i])) return false;
    long r = 0;
    for (; IsAsciiDigit(text[i]); ++i) {
        r = r * 10 + (text[i] - L'0');
        if (r > 1000000) return false;
    }
    // Rows start at 1.
    if (r == 0) return false;
    *column = c;
    *row = int(r);
    return true;
}
