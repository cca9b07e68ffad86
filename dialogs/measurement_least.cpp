/*
 * Turns scaled integer lengths into text in a chosen unit. FormatMeasurement picks a unit row,
 * converts the inch value with integer arithmetic and lets FormatFixed round and print it, then
 * appends the unit's name from the language file. The decimal character and the default unit come
 * from the country settings.
 */
#include "dialogs/measurement_least.h"

#include <cstdio>
#include <cwchar>

#include "shell/language_file.h"
#include "shell/locale_defaults.h"

namespace {

constexpr uint32_t kUnitNames = LIST_ID(15600);
int gMeasurementOption = 0;

// The row's index also selects the unit's name in the language file's list, so both must keep the
// same order.
struct UnitRow {
    int code;
    int numerator;
    int denominator;
    int minDecimals;
};
// Shown value = length in inches x divisor x numerator / denominator.
constexpr UnitRow kUnits[] = {
    {kUnitInch, 1, 1, 0}, {kUnitCentimetre, 254, 100, 2}, {kUnitPoint, 72, 1, 0},
    {kUnitPica, 6, 1, 0}, {kUnitMillimetre, 254, 10, 1},
};

wchar_t DecimalCharacter() {
    const wchar_t c = gCountrySettings.decimalSeparator[0];
    return c ? c : L'.';
}

}  // namespace

int FormatFixed(int32_t value, int32_t divisor, int decimals, wchar_t* out, int capacity) {
    if (capacity <= 0) return 0;
    if (divisor <= 0) divisor = 1;
    const bool negative = value < 0;
    const int64_t v = negative ? -int64_t(value) : int64_t(value);
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    int64_t whole = v / divisor;
    // Rounds half up on the magnitude. 1999 / 1000 with two decimals gives a fraction of 100,
    // which the next step carries into the whole part, so the text becomes "2".
    int64_t fraction = ((v % divisor) * scale + divisor / 2) / divisor;
    if (fraction >= scale) {
        fraction -= scale;
        ++whole;
    }
    if (decimals <= 0) {
        swprintf(out, size_t(capacity), L"%ls%lld", negative ? L"-" : L"", static_cast<long long>(whole));
        return int(wcslen(out));
    }
    swprintf(out, size_t(capacity), L"%ls%lld%lc%0*lld", negative ? L"-" : L"", static_cast<long long>(whole),
             DecimalCharacter(), decimals, static_cast<long long>(fraction));
    // A separator was printed, so dropping zeros stops there at the latest and cannot eat into the
    // whole part.
    size_t n = wcslen(out);
    while (n > 0 && out[n - 1] == L'0') out[--n] = 0;
    if (n > 0 && out[n - 1] == DecimalCharacter()) out[--n] = 0;
    // "-0" of a value that rounds to nothing
    if (n == 2 && out[0] == L'-' && out[1] == L'0') {
        out[0] = L'0';
        out[1] = 0;
        n = 1;
    }
    return int(n);
}

int FormatMeasurement(int32_t value, int32_t divisor, int decimals, int unitFlags, wchar_t* out, int capacity) {
    if (capacity <= 0) return 0;
    out[0] = 0;
    int unit = unitFlags & kUnitMask;
    if (unit == 0) unit = gCountrySettings.measurementUnit == kUnitCentimetre ? kUnitCentimetre : kUnitInch;
    // A unit code without a row falls back to inches.
    int row = 0;
    for (int i = 0; i < int(sizeof(kUnits) / sizeof(kUnits[0])); ++i)
        if (kUnits[i].code == unit) row = i;
    const UnitRow& u = kUnits[row];
    // 1440 / 1440 inches in centimetres becomes 3657, which prints as 2.54.
    const int64_t shown = int64_t(value) * u.numerator / u.denominator;
    if (decimals < u.minDecimals) decimals = u.minDecimals;
    // Keeps the narrowing from wrapping: in points, values above 29826161 hit the limit.
    const int32_t clamped = shown > INT32_MAX ? INT32_MAX : shown < -INT32_MAX ? -INT32_MAX : int32_t(shown);
    int n = FormatFixed(clamped, divisor, decimals, out, capacity);
    int count = 0;
    void* list = LoadLanguageStringList(kUnitNames, &count);
    if (list && row < count) {
        const wchar_t* name = static_cast<wchar_t**>(list)[row];
        // A name that does not fit with its blank and terminator is left out whole.
        if (size_t(n) + 1 + wcslen(name) < size_t(capacity)) {
            out[n++] = L' ';
            wcscpy(out + n, name);
            n += int(wcslen(name));
        }
    }
    FreeLanguageStringList(list);
    return n;
}

int GetMeasurementOption() { return gMeasurementOption; }
void SetMeasurementOption(int option) { gMeasurementOption = option; }
