/*
 * Converts dates between "CCYYMMDD" text, Julian day numbers and display forms, and puts locale
 * separators into number text. The day number is the common form: text is parsed into it, and each
 * formatter splits it again through CivilFromDayNumber. Day number 0 means no date throughout.
 */
#include "datasources/merge_values.h"

#include <cwchar>

#include "services/locale_defaults.h"

namespace {

struct CivilDate {
    int year, month, day;
};

// Counts years from March, so that the leap day falls at the end: m is 0 for March and 10 for
// January. 2451545 gives b 67, d 99, e 306 and m 10, which is 1 January 2000. The year is held
// within 0 to 9999 to fit four digits.
CivilDate CivilFromDayNumber(int32_t dayNumber) {
    const int64_t a = int64_t(dayNumber) + 32044;
    const int64_t b = (4 * a + 3) / 146097;
    const int64_t c = a - 146097 * b / 4;
    const int64_t d = (4 * c + 3) / 1461;
    const int64_t e = c - 1461 * d / 4;
    const int64_t m = (5 * e + 2) / 153;
    CivilDate date;
    date.day = int(e - (153 * m + 2) / 5 + 1);
    date.month = int(m + 3 - 12 * (m / 10));
    int64_t year = 100 * b + d - 4800 + m / 10;
    date.year = int(year < 0 ? 0 : year > 9999 ? 9999 : year);
    return date;
}

}  // namespace

// Returns 0 for eight blanks and -1 for any other character that is not a digit. A blank among
// digits counts as 0. Month and day ranges are left to the caller. "20000101" gives 2451545.
int32_t DateTextToDayNumber(const wchar_t* text) {
    int digits[8];
    bool blank = true;
    for (int i = 0; i < 8; ++i) {
        const wchar_t c = text[i];
        if (c == L' ') {
            digits[i] = 0;
        } else if (c >= L'0' && c <= L'9') {
            digits[i] = c - L'0';
            blank = false;
        } else {
            return -1;  // also a text shorter than 8
        }
    }
    if (blank) return 0;
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    // Julian day number of the Gregorian date.
    const int64_t a = (14 - month) / 12;
    const int64_t y = year + 4800 - a;
    const int64_t m = month + 12 * a - 3;
    return int32_t(day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045);
}

// The output needs nine units: eight characters and the terminator.
void DayNumberToDateText(int32_t day, wchar_t* out) {
    if (day <= 0) {
        wcscpy(out, L"        ");
        return;
    }
    const CivilDate d = CivilFromDayNumber(day);
    swprintf(out, 9, L"%04d%02d%02d", d.year, d.month, d.day);
}

int DayNumberMonth(int32_t day) { return day > 0 ? CivilFromDayNumber(day).month : 0; }
int DayNumberDay(int32_t day) { return day > 0 ? CivilFromDayNumber(day).day : 0; }
int DayNumberYear(int32_t day) { return day > 0 ? CivilFromDayNumber(day).year : 0; }

// 29 becomes 2029, 30 becomes 1930, and 1985 stays as it is.
int ExpandTwoDigitYear(int year) {
    if (year < 30) return 2000 + year;
    if (year < 100) return 1900 + year;
    return year;
}

// Fixed form of ten characters, independent of the locale; day number 0 gives "00.00.0000".
void FormatDayNumber(wchar_t* out, int32_t day) {
    swprintf(out, 11, L"%02d.%02d.%04d", DayNumberDay(day), DayNumberMonth(day), DayNumberYear(day));
}

void FormatLocaleDate(wchar_t* out, int32_t day) {
    const CountrySettings& s = gCountrySettings;
    wchar_t d[8], m[8], y[8];
    swprintf(d, 8, (s.dateFlags & kShortTwoDigitDay) ? L"%02d" : L"%d", DayNumberDay(day));
    swprintf(m, 8, (s.dateFlags & kShortTwoDigitMonth) ? L"%02d" : L"%d", DayNumberMonth(day));
    if (s.dateFlags & kShortFourDigitYear) swprintf(y, 8, L"%d", DayNumberYear(day));
    else swprintf(y, 8, L"%02d", DayNumberYear(day) % 100);
    const wchar_t sep[2] = {s.dateSeparator[0], 0};
    // Order 2 is day, month, year; order 4 is year, month, day; anything else is month, day, year.
    const int order = s.dateFlags & kDateOrderMask;
    const wchar_t* parts[3] = {m, d, y};
    if (order == 2) parts[0] = d, parts[1] = m, parts[2] = y;
    else if (order == 4) parts[0] = y, parts[1] = m, parts[2] = d;
    swprintf(out, 31, L"%ls%ls%ls%ls%ls", parts[0], sep, parts[1], sep, parts[2]);
}

// Rewrites the text in place, reading at most 100 characters. The text can grow, so the buffer
// needs room for the separators: with a comma and a point, "-1234567.50" becomes "-1,234,567.50".
void LocalizeNumberText(wchar_t* text, int maximum) {
    constexpr int kMost = 100;
    wchar_t work[kMost + 1];
    int n = 0;
    while (n < kMost && text[n]) {
        work[n] = text[n];
        ++n;
    }
    work[n] = 0;
    // The sign is set aside so that it does not count as a digit; otherwise "-123" would get a
    // separator after the minus.
    const bool negative = n > 0 && work[0] == L'-';
    const wchar_t* digits = work + (negative ? 1 : 0);
    const int length = n - (negative ? 1 : 0);
    int point = -1;
    for (int i = length - 1; i >= 0; --i)
        if (digits[i] == L'.') {
            point = i;
            break;
        }
    const int integerLength = point < 0 ? length : point;
    // Built backwards: the fraction, the decimal separator, the integer
    // part with a thousands separator after every three digits.
    wchar_t reversed[3 * kMost];
    int r = 0;
    if (point >= 0) {
        for (int i = length - 1; i > point; --i) reversed[r++] = digits[i];
        reversed[r++] = gLocaleSettings.decimalSeparator;
    }
    for (int i = integerLength - 1, k = 0; i >= 0; --i, ++k) {
        if (k > 0 && k % 3 == 0 && gLocaleSettings.thousandsSeparator) reversed[r++] = gLocaleSettings.thousandsSeparator;
        reversed[r++] = digits[i];
    }
    // The maximum excludes the terminator, and a longer result loses its rightmost characters.
    int out = 0;
    if (negative && out < maximum) text[out++] = L'-';
    while (r > 0 && out < maximum) text[out++] = reversed[--r];
    text[out] = 0;
}
