/*
 * Converts between stored lengths and the texts the user sees, in the unit and with the decimal
 * character of the current country settings. A stored length is inches times a divisor, so 1200
 * with divisor 1200 is one inch. Formatting scales it by the unit's fraction and parsing uses the
 * inverse, both in 64-bit whole numbers. Unit names come from the language resources through
 * GetUnitNames, which loads them on demand and shares them. Plain number parsing, grid steps and
 * message texts with placeholders complete the set.
 */
#include "services/measurements.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <mutex>

#include "services/char_classes.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"

namespace {

struct UnitEntry {
    uint32_t code;
    int nameIndex;
    int32_t showNumerator;  // shown value = length * showNumerator / showDenominator
    int32_t showDenominator;
    int minDecimals;
    // The inverse of the shown fraction: a typed number times parseNumerator / parseDenominator is
    // the length in inches.
    int32_t parseNumerator;
    int32_t parseDenominator;
};

// The second column is the position of the unit's name in the language's list, so that list must
// keep this order. Inch has to stay first because UnitFor falls back to entry 0.
constexpr UnitEntry kUnits[] = {
    {kUnitInch, 0, 1, 1, 0, 1, 1},
    {kUnitCentimetre, 1, 254, 100, 2, 100, 254},
    {kUnitPoint, 2, 72, 1, 0, 1, 72},
    {kUnitPica, 3, 6, 1, 0, 1, 6},
    {kUnitMillimetre, 4, 254, 10, 1, 10, 254},
};

void* g_unitNames = nullptr;
int g_unitCount = 0;

// Flags without a unit take the country's measurementUnit, whose values 2 and 4 are used directly
// as unit codes.
uint32_t ResolveUnit(uint32_t flags) {
    const uint32_t unit = flags & kUnitMask;
    return unit ? unit : gCountrySettings.measurementUnit;
}

const UnitEntry& UnitFor(uint32_t code) {
    for (const UnitEntry& u : kUnits)
        if (u.code == code) return u;
    return kUnits[0];  // any other code counts as inch
}

wchar_t DecimalCharacter() {
    return gCountrySettings.decimalSeparator[0] ? gCountrySettings.decimalSeparator[0] : L'.';
}

bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int64_t Power10(int n) {
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Digits of text[*pos...] up to `stop` (or the end); false on any other
// character or more than `limit` digits.
bool ReadDigits(const wchar_t* text, int* pos, wchar_t stop, int limit, int64_t* number, int* digits) {
    *number = 0;
    *digits = 0;
    for (; text[*pos] && text[*pos] != stop; ++*pos) {
        // The limit is tested before the digit is added, so with a limit of 9 the number can't
        // pass 999999999.
        if (!IsAsciiDigit(text[*pos]) || *digits >= limit) return false;
        *number = *number * 10 + (text[*pos] - L'0');
        ++*digits;
    }
    return true;
}

// An optional minus sign, whole digits and, behind the decimal character,
// fraction digits (at most `limit` of each), as value * divisor rounded.
bool ReadScaledNumber(const wchar_t* text, int32_t divisor, int limit, bool* negative, int64_t* scaled) {
    int pos = 0;
    *negative = text[0] == L'-';
    if (*negative) ++pos;
    const wchar_t point = DecimalCharacter();
    int64_t whole = 0, fraction = 0;
    int wholeDigits = 0, fractionDigits = 0;
    // No digits at all is accepted as 0, so ",5" reads as one half. The sign is handed back apart,
    // because "-0,5" has a whole part of 0 that couldn't carry it.
    if (!ReadDigits(text, &pos, point, limit, &whole, &wholeDigits)) return false;
    *scaled = whole * divisor;
    if (text[pos] == point) {
        ++pos;
        if (!ReadDigits(text, &pos, 0, limit, &fraction, &fractionDigits)) return false;
        // With divisor 1200, "2,54" gives 2400 + (1200 * 54 + 50) / 100 = 2400 + 648 = 3048.
        const int64_t p = Power10(fractionDigits);
        *scaled += (int64_t(divisor) * fraction + p / 2) / p;
    }
    return true;
}

}  // namespace

// A null count releases the list, after which pointers from earlier calls are invalid; the next
// normal call loads it again. The lock covers loading and releasing, not the caller's later use of
// the names. If loading fails, the result is null with count 0.
const wchar_t* const* GetUnitNames(int* count) {
    // Loaded on first use, which may come from a document read beside the
    // main thread.
    static std::mutex loading;
    std::lock_guard<std::mutex> guard(loading);
    if (!count) {
        if (g_unitNames) FreeLanguageStringList(g_unitNames);
        g_unitNames = nullptr;
        g_unitCount = 0;
        return nullptr;
    }
    if (!g_unitNames) g_unitNames = LoadLanguageStringList(kUnitNamesListId, &g_unitCount);
    *count = g_unitNames ? g_unitCount : 0;
    return static_cast<const wchar_t* const*>(g_unitNames);
}

int FormatDecimal(int32_t value, int32_t divisor, int decimals, wchar_t* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    if (divisor <= 0) divisor = 1;
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    const wchar_t* sign = value < 0 ? L"-" : L"";
    // Widened before the sign is turned, since the smallest 32-bit value has no positive
    // counterpart.
    const int64_t v = value < 0 ? -int64_t(value) : int64_t(value);
    const int64_t scale = Power10(decimals);
    int64_t fraction = ((v % divisor) * scale + divisor / 2) / divisor;
    int64_t whole = v / divisor;
    // Rounding can fill the fraction: 1999 with divisor 1000 and 2 decimals gives fraction 100,
    // which is carried to 2,00. With 0 decimals the scale is 1, so this carry does the whole
    // rounding.
    if (fraction >= scale) {
        fraction -= scale;
        whole += 1;
    }
    // Must return before the trimming below, which would turn "10" into "1".
    if (decimals == 0) {
        swprintf(out, size_t(capacity), L"%ls%lld", sign, static_cast<long long>(whole));
        return int(wcslen(out));
    }
    const wchar_t point = DecimalCharacter();
    // The fraction is padded with zeros on the left, so 5 hundredths come out as "05" and not as
    // "5".
    swprintf(out, size_t(capacity), L"%ls%lld%lc%0*lld", sign, static_cast<long long>(whole), point, decimals,
             static_cast<long long>(fraction));
    size_t n = wcslen(out);
    while (n > 0 && out[n - 1] == L'0') out[--n] = 0;
    // "2,50" ends as "2,5" and "2,00" as "2"; the decimal character stops the zero trimming before
    // the whole part.
    if (n > 0 && out[n - 1] == point) out[--n] = 0;
    return int(n);
}

// One inch in centimetres: 1200 * 254 / 100 = 3048, which divisor 1200 turns into "2.54", followed
// by a blank and the unit name. Without a name list, or without room, the number stands alone.
int FormatMeasurement(int32_t value, int32_t divisor, int decimals, uint32_t unitFlags, wchar_t* out, int capacity) {
    const UnitEntry& unit = UnitFor(ResolveUnit(unitFlags));
    const int64_t shown = int64_t(value) * unit.showNumerator / unit.showDenominator;
    if (decimals < unit.minDecimals) decimals = unit.minDecimals;
    int n = FormatDecimal(int32_t(shown), divisor, decimals, out, capacity);
    int count = 0;
    const wchar_t* const* names = GetUnitNames(&count);
    if (names && unit.nameIndex < count && n + 1 < capacity) {
        swprintf(out + n, size_t(capacity - n), L" %ls", names[unit.nameIndex]);
        n = int(wcslen(out));
    }
    return n;
}

int ParseFixedText(const wchar_t* text, int32_t divisor, int16_t* value) {
    if (!text || !text[0] || divisor <= 0) return 0;
    bool negative = false;
    int64_t scaled = 0;
    // The limit applies to the magnitude, so -32768 is refused too; *value is untouched on
    // failure.
    if (!ReadScaledNumber(text, divisor, 9, &negative, &scaled) || scaled > 32767) return 0;
    *value = int16_t(negative ? -scaled : scaled);
    return 1;
}

// Returns the code of the unit used, or 0 on failure. A unit name in the text outranks the flags.
// The caller's text is changed: lower-cased and cut at the unit name. "2.54 cm" with divisor 1200
// reads as 3048, and 3048 * 100 / 254 = 1200.
uint32_t ParseMeasurement(wchar_t* text, int32_t divisor, uint32_t unitFlags, int16_t* value) {
    if (!text || divisor <= 0) return 0;
    uint32_t unit = ResolveUnit(unitFlags);
    CharLowerW(text);
    int count = 0;
    const wchar_t* const* names = GetUnitNames(&count);
    for (int i = 0; names && i < count; ++i) {
        // An empty name would match at the start of any text and cut it to nothing.
        if (!names[i][0]) continue;
        wchar_t lower[64];
        wcsncpy(lower, names[i], 63);
        // wcsncpy leaves no terminator when the name fills the space.
        lower[63] = 0;
        CharLowerW(lower);
        wchar_t* at = wcsstr(text, lower);
        if (!at) continue;
        *at = 0;
        // ReadDigits refuses blanks, so those between number and unit have to go.
        for (size_t n = wcslen(text); n > 0 && text[n - 1] == L' '; --n) text[n - 1] = 0;
        for (const UnitEntry& u : kUnits)
            if (u.nameIndex == i) unit = u.code;
        break;
    }
    if (!text[0]) return 0;
    // Each factor of ten in the divisor costs one digit: 1200 allows 7, 1000 allows 6.
    int limit = 9;
    for (int32_t d = divisor; d > 1 && d % 10 == 0; d /= 10) --limit;
    bool negative = false;
    int64_t v = 0;
    if (!ReadScaledNumber(text, divisor, limit, &negative, &v)) return 0;
    const UnitEntry& u = UnitFor(unit);
    const int64_t result = u.parseNumerator * v / u.parseDenominator;
    if (result > 32767) return 0;
    *value = int16_t(negative ? -result : result);
    return u.code;
}

// Blanks around the number are allowed, but not between sign and digits. Blanks alone count as 0
// and succeed, while an empty text or a lone sign fails. The range is 268435455 either way.
int ParseNumberText(const wchar_t* text, int32_t* value) {
    *value = 0;
    if (!text || !text[0]) return 0;
    int pos = 0;
    while (text[pos] == L' ') ++pos;
    const int signAt = pos;
    if (text[pos] == L'+' || text[pos] == L'-') {
        ++pos;
        if (text[pos] == L' ') return 0;
    }
    const int digitsAt = pos;
    while (text[pos] && IsDigitChar(text[pos])) ++pos;
    const int digits = pos - digitsAt;
    while (text[pos] == L' ') ++pos;
    if (text[pos]) return 0;
    if (digits == 0) return text[signAt] == L'+' || text[signAt] == L'-' ? 0 : 1;
    long number = 0;
    if (swscanf(text + signAt, L"%ld", &number) != 1) return 0;
    if (number > 0x0FFFFFFF || number < -0x0FFFFFFF) return 0;
    *value = int32_t(number);
    return 1;
}

// Looser than ParseNumberText: whatever follows the digits is ignored, so "12abc" gives 12.
int ParseLongText(const wchar_t* text, int32_t* value) {
    long number = 0;
    *value = 0;
    if (!text || !text[0] || swscanf(text, L"%ld", &number) != 1) return 0;
    *value = int32_t(number);
    return 1;
}

// Distance from value to the grid line next to its nearest one; grid is in ten-thousandths. For 5
// on grid 30000 (3 units) the nearest line is 6: upward gives 4, to 9, and downward gives 2, to 3.
// The result is a distance, so the caller applies the direction.
int32_t GridStep(int32_t value, int32_t grid, bool downward) {
    if (grid <= 0) return 0;
    const int64_t m = (value < 0 ? -int64_t(value) : int64_t(value)) * 10000;
    int s = value > 0 ? 1 : -1;
    if (downward) s = -s;
    const int64_t r = m % grid;
    const int64_t t = r > grid / 2 ? grid + s * (grid - r) : grid - s * r;
    return int32_t(t / 10000 + (t % 10000 > 5000 ? 1 : 0));
}

namespace {
// Drops trailing zeros and then a trailing point.
void TrimZeros(wchar_t* s) {
    // Without a point the zeros belong to the whole number and must stay.
    if (!wcschr(s, L'.')) return;
    size_t n = wcslen(s);
    while (n && s[n - 1] == L'0') s[--n] = 0;
    if (n && s[n - 1] == L'.') s[--n] = 0;
}
}  // namespace

// The arguments are read in the order of the markers in the language text, so a translation must
// keep their order and kinds: D takes an int, F a stored length, P a double, S a text; U and %%
// take none.
int FormatMeasureMessage(wchar_t* out, int capacity, uint32_t textId, int width, ...) {
    if (capacity <= 0) return 0;
    const bool inches = gCountrySettings.measurementUnit == 2;
    // 1200 units to the inch; 472 is the same scale per centimetre, rounded from 1200 / 2.54.
    const double units = inches ? 1200.0 : 472.0;
    const wchar_t* unitName = inches ? L"in" : L"cm";
    const wchar_t decimal = gCountrySettings.decimalSeparator[0] ? gCountrySettings.decimalSeparator[0] : L'.';
    wchar_t format[257] = L"";
    GetLanguageString(textId, format, 257);
    constexpr int kLimit = 235;
    wchar_t result[kLimit + 1];
    int n = 0;
    va_list args;
    va_start(args, width);
    auto put = [&](const wchar_t* s) {
        for (; *s && n < kLimit; ++s) result[n++] = *s;
    };
    for (const wchar_t* p = format; *p && n < kLimit; ++p) {
        if (*p != L'%' || !p[1]) {
            result[n++] = *p;
            continue;
        }
        wchar_t piece[64] = L"";
        const wchar_t c = p[1];
        // A 0 right behind F or P belongs to the marker and asks for trimming: 1800 in inches is
        // "1.50" with %F and "1.5" with %F0.
        const bool trim = (c == L'F' || c == L'P') && p[2] == L'0';
        switch (c) {
            case L'%': put(L"%"); ++p; continue;
            case L'D': swprintf(piece, 64, L"%*d", width, va_arg(args, int)); break;
            case L'F': swprintf(piece, 64, L"%*.2f", width, double(va_arg(args, int32_t)) / units); break;
            case L'P': swprintf(piece, 64, L"%*.1f", width, va_arg(args, double)); break;
            case L'S': put(va_arg(args, const wchar_t*)); ++p; continue;
            case L'U': put(unitName); ++p; continue;
            default:
                // The letter isn't skipped, so the next round copies it as ordinary text; no
                // argument is used up.
                result[n++] = L'%';
                continue;
        }
        if (trim) TrimZeros(piece);
        // Done after TrimZeros, which looks for a point.
        for (wchar_t* q = piece; *q; ++q)
            if (*q == L'.') *q = decimal;
        put(piece);
        p += trim ? 2 : 1;
    }
    va_end(args);
    result[n] = 0;
    // Copied only now, so out may itself be one of the %S texts.
    wcsncpy(out, result, size_t(capacity - 1));
    out[capacity - 1] = 0;
    return int(wcslen(out));
}
