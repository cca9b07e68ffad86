// The built-in functions of formulas. Each takes the joined argument text
// of its call (arguments separated by U+00EF, empty ones as U+0001).
#include <cmath>
#include <cwchar>

#include "base/string_functions.h"
#include "services/shell_text.h"
#include "base/time_values.h"
#include "docstruct/formula.h"
#include "docstruct/formula_internal.h"
#include "services/application_record.h"
#include "services/locale_defaults.h"
#include "datasources/merge_values.h"

namespace {

// Evaluates one built-in function call from its joined argument text and leaves a number or a
// string in the result. CallFormulaFunction selects a case by id, and the helpers above it split
// the text, read numbers and dates, trim and round. Checks for a single argument run on the raw
// text, while most values are read after the empty marker has been skipped. The order of the ids
// is fixed: kSum is 21 and kMin to kCount are 30 to 34, equal to the kFunction constants in
// formula_internal.h, because the id goes on unchanged to AggregateRangeArgument.
enum FunctionId {
    kAbs, kAsc, kAt, kChr, kDay, kDton, kIf, kInt, kLeft, kLen, kLower, kLtrim, kMonth, kNtod,
    kRight, kRound, kRtrim, kSqrt, kStr, kString, kSubstr, kSum, kToday, kTrim, kTrunc, kUpper,
    kUser, kVal, kYear, kPow, kMin, kMax, kAvg, kProd, kCount,
};

// 200 characters of argument text, the terminator and one spare place.
constexpr int kArgumentRoom = kArgumentTextMax + 2;

// An empty argument still counts as one, since only the separator is looked for.
bool Single(const wchar_t* args) { return !wcschr(args, kArgumentSeparator); }
// Returns a pointer into the same text, so the result lives only as long as the argument buffer.
const wchar_t* Stripped(const wchar_t* arg) { return arg[0] == kEmptyArgument ? arg + 1 : arg; }

// Tests the raw first character, so an empty argument, which starts with its marker, is refused,
// and so is a leading blank.
bool StartsNumber(const wchar_t* arg) {
    const wchar_t c = arg[0];
    return (c >= L'0' && c <= L'9') || c == gLocaleSettings.decimalSeparator || c == L'-';
}

// The text up to the first separator ("%[^\xEF]"), and where the rest
// starts (after the separator, or at the end). False when the first part
// is empty, as the scan fails then.
bool SplitFirst(const wchar_t* args, wchar_t* first, const wchar_t** rest) {
    // An argument holding only the empty marker counts as one character and therefore succeeds.
    // Both first and rest are set even when the result is false, which kIf and kSubstr rely on
    // when they ignore the result.
    int n = 0;
    while (args[n] && args[n] != kArgumentSeparator && n < kArgumentTextMax) {
        first[n] = args[n];
        ++n;
    }
    first[n] = 0;
    *rest = args[n] ? args + n + 1 : args + n;
    return n > 0;
}

// The separators of a two-number argument text made "." for "%lf%*c%lf".
bool ReadTwoNumbers(const wchar_t* args, double* x, double* y, bool skipFirst) {
    // Works on a copy, because the separators are overwritten and the caller still reads strings
    // from the original text.
    wchar_t text[kArgumentRoom];
    CopyWideText(text, args, kArgumentRoom);
    for (wchar_t* p = text; *p; ++p)
        if (*p == gLocaleSettings.decimalSeparator) *p = L'.';
    const wchar_t* p = text;
    // For kSubstr the first argument is text, so reading starts behind the first separator.
    if (skipFirst) {
        p = wcschr(text, kArgumentSeparator);
        if (!p) return false;
        ++p;
    }
    wchar_t* end = nullptr;
    *x = wcstod(p, &end);
    // Fails when no number was read or when nothing follows it. Exactly one character is then
    // skipped as the separator; a blank before the real separator makes the second read fail.
    if (end == p || !*end) return false;
    p = end + 1;
    *y = wcstod(p, &end);
    // Text after the second number is ignored.
    return end != p;
}

// Removes blanks only, not tabs. The end is cut first, so less text has to move when the start is
// trimmed.
void TrimBlanks(wchar_t* text, bool start, bool end) {
    if (end) {
        size_t n = wcslen(text);
        while (n > 0 && text[n - 1] == L' ') text[--n] = 0;
    }
    if (start) {
        wchar_t* p = text;
        while (*p == L' ') ++p;
        // Source and target overlap, hence wmemmove; the extra character carries the terminator
        // along.
        wmemmove(text, p, wcslen(p) + 1);
    }
}

// Day, month and year of "dd.mm.yy" or "dd.mm.yyyy"; false when the text
// is neither 8 nor 10 characters long.
bool ReadDateParts(const wchar_t* arg, int* day, int* month, int* year) {
    // The parts sit at fixed positions 0, 3 and 6, and the characters between them are not
    // compared with a dot. "07.03.2024" gives 7, 3 and 2024.
    const size_t length = wcslen(arg);
    if (length != 8 && length != 10) return false;
    // Stops at the first character that is not a digit or at the end of the text, so the year can
    // be asked for with four places in the short form too. A part without digits gives 0.
    auto number = [arg](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count && arg[i]; ++i) {
            if (arg[i] < L'0' || arg[i] > L'9') break;
            v = v * 10 + (arg[i] - L'0');
        }
        return v;
    };
    *day = number(0, 2);
    *month = number(3, 2);
    *year = ExpandTwoDigitYear(number(6, 4));
    return true;
}

// The buffer behind out must hold kFormulaStringMax + 1 characters, as that is the limit given to
// swprintf.
void FormatDateText(wchar_t* out, int day, int month, int year) {
    swprintf(out, kFormulaStringMax + 1, L"%02d.%02d.%04d", day, month, year);
}

// Rounds halves away from zero. Negative n rounds before the decimal point: 1250 with -2 gives f =
// 0.01, v = 12.5 and the result 1300. A fraction in n is dropped after the limit to -15 and 15.
double RoundToDecimals(double x, double n) {
    if (n < -15) n = -15;
    if (n > 15) n = 15;
    const int places = int(n);
    double f = 1;
    for (int i = 0; i < places; ++i) f *= 10;
    for (int i = 0; i > places; --i) f /= 10;
    const double v = x * f;
    double w = v >= 0 ? v + 0.5 : v - 0.5;
    // One step further from zero makes up for products that land just below a half. 1.005 * 100 is
    // 100.49999999999999; adding 0.5 stays just under 101, and the step reaches 101, so the result
    // is 1.01 and not 1.
    w = std::nextafter(w, w >= 0 ? INFINITY : -INFINITY);
    return std::trunc(w) / f;
}

}  // namespace

// Returns 0 or an error number and does not record the error itself. The result is cleared first,
// so an early return leaves no value from a previous call. The argument text is only read here.
int CallFormulaFunction(int id, wchar_t* args, FormulaValue* out) {
    ClearFormulaValue(out);
    const wchar_t* arg = Stripped(args);
    wchar_t first[kArgumentRoom];
    const wchar_t* rest = nullptr;
    switch (id) {
        case kAbs:
        case kChr:
        case kSqrt: {
            if (!Single(args) || !StartsNumber(args)) return kFormulaErrorArguments;
            const double x = ParseLocaleNumber(args);
            if (id == kAbs) SetNumberValue(out, std::fabs(x));
            else if (id == kSqrt) {
                if (x < 0) return kFormulaErrorDomain;
                SetNumberValue(out, std::sqrt(x));
            } else {
                // The number becomes a one-character string: 65 gives "A".
                const wchar_t c[2] = {wchar_t(int(x)), 0};
                SetStringValue(out, c);
            }
            return 0;
        }
        case kAsc:
            if (!Single(args)) return kFormulaErrorArguments;
            SetNumberValue(out, args[0]);
            return 0;
        // Position of the second argument within the first, counted from 1, or 0 when it does not
        // occur: "nan" in "banana" is found at offset 2 and gives 3.
        case kAt: {
            if (!SplitFirst(args, first, &rest) || !*rest) return kFormulaErrorArguments;
            wchar_t sought[kArgumentRoom];
            int n = 0;
            // The sought text ends at the first blank, tab or newline, so one that begins with a
            // blank has no characters and is an argument error.
            while (rest[n] && rest[n] != L' ' && rest[n] != L'\t' && rest[n] != L'\n') {
                sought[n] = rest[n];
                ++n;
            }
            sought[n] = 0;
            if (n == 0) return kFormulaErrorArguments;
            const wchar_t* t = Stripped(first);
            const wchar_t* s = Stripped(sought);
            // wcsstr finds an empty text at the very start, so an empty sought text is handled
            // apart and gives 0.
            const wchar_t* found = *s ? wcsstr(t, s) : nullptr;
            SetNumberValue(out, found ? double(found - t + 1) : 0);
            return 0;
        }
        case kDay:
        case kMonth:
        case kYear:
        case kDton: {
            if (!Single(args)) return kFormulaErrorArguments;
            int day, month, year;
            if (!ReadDateParts(arg, &day, &month, &year)) return kFormulaErrorKinds;
            if (id == kDay) SetNumberValue(out, day);
            else if (id == kMonth) SetNumberValue(out, month);
            else if (id == kYear) SetNumberValue(out, year);
            else {
                wchar_t text[16];
                // The day number is computed from the date as yyyymmdd: 05.03.2024 becomes
                // "20240305".
                swprintf(text, 16, L"%04d%02d%02d", year, month, day);
                SetNumberValue(out, DateTextToDayNumber(text));
            }
            return 0;
        }
        case kNtod: {
            if (!Single(args)) return kFormulaErrorArguments;
            wchar_t text[16];
            // The opposite direction of kDton. A fraction of the day number is dropped, and the
            // text is read back by fixed widths of 4, 2 and 2 digits.
            DayNumberToDateText(long(ParseLocaleNumber(arg)), text);
            int year = 0, month = 0, day = 0;
            swscanf(text, L"%4d%2d%2d", &year, &month, &day);
            wchar_t date[kFormulaStringMax + 1];
            FormatDateText(date, day, month, year);
            SetStringValue(out, date);
            return 0;
        }
        case kIf: {
            SplitFirst(args, first, &rest);
            const double condition = ParseLocaleNumber(first);
            if (!*rest) return kFormulaErrorArguments;
            wchar_t a[kArgumentRoom], b[kArgumentRoom];
            // Passing rest as both source and target works because SplitFirst takes the source
            // pointer by value. Both alternatives must be present, but either may be the empty
            // marker.
            if (!SplitFirst(rest, a, &rest) || !SplitFirst(rest, b, &rest)) return kFormulaErrorArguments;
            const wchar_t* sa = Stripped(a);
            const wchar_t* sb = Stripped(b);
            const wchar_t* chosen = condition != 0 ? sa : sb;
            const wchar_t* other = condition != 0 ? sb : sa;
            // The result is a number only if both alternatives are numeric, so its kind does not
            // depend on the condition. With 5 and "abc" a true condition gives the string "5".
            bool numberKind = IsNumericText(sa) && IsNumericText(sb);
            // An empty alternative has no say in the kind: with 5 and an empty text, a true
            // condition gives the number 5.
            if (!*other) numberKind = IsNumericText(chosen);
            if (numberKind && IsNumericText(chosen)) SetNumberValue(out, ParseLocaleNumber(chosen));
            else SetStringValue(out, chosen);
            return 0;
        }
        case kInt:
            if (!Single(args)) return kFormulaErrorArguments;
            // Cuts toward zero, so -2.7 gives -2.
            SetNumberValue(out, std::trunc(ParseLocaleNumber(arg)));
            return 0;
        case kLeft:
        case kRight:
        case kString: {
            if (!SplitFirst(args, first, &rest)) return kFormulaErrorArguments;
            const wchar_t* t = Stripped(first);
            const double count = ParseLocaleNumber(rest);
            const int length = int(wcslen(t));
            wchar_t text[kFormulaStringMax + 1] = {};
            if (id == kLeft) {
                CopyWideText(text, t, kFormulaStringMax + 1);
                // A count outside 0 to 99, or one not below the length, does not shorten the text
                // here. "abcdef" with 2 gives "ab".
                if (count >= 0 && count <= 99 && int(count) < length) text[int(count)] = 0;
            } else if (id == kRight) {
                // Limiting the count to 0 up to the length keeps the start of the tail inside the
                // text: "abcdef" with 2 starts at offset 4 and gives "ef".
                int n = count < 0 ? 0 : count > length ? length : int(count);
                if (length - n < 100) CopyWideText(text, t + length - n, kFormulaStringMax + 1);
            } else {
                // The copies stop where the value is full.
                int n = 0;
                // The test for length ends the loop at once for an empty text, however large the
                // count is. "ab" with 3 gives "ababab".
                for (int k = 0; k < count && length > 0 && n < kFormulaStringMax; ++k)
                    for (int i = 0; i < length && n < kFormulaStringMax; ++i) text[n++] = t[i];
                text[n] = 0;
            }
            SetStringValue(out, text);
            return 0;
        }
        case kLen:
            if (!Single(args)) return kFormulaErrorArguments;
            SetNumberValue(out, double(wcslen(arg)));
            return 0;
        case kLower:
        case kUpper:
        case kLtrim:
        case kRtrim:
        case kTrim:
        case kStr: {
            if (!Single(args)) return kFormulaErrorArguments;
            wchar_t text[kFormulaStringMax + 1];
            CopyWideText(text, arg, kFormulaStringMax + 1);
            if (id == kLower) LowerWide(text);
            else if (id == kUpper) UpperWide(text);
            else if (id == kStr) {
                // Without a decimal separator the zeros are significant and stay: "100" is kept,
                // while with a decimal comma "12,500" becomes "12,5" and "12,00" becomes "12".
                if (wcschr(text, gLocaleSettings.decimalSeparator)) {
                    size_t n = wcslen(text);
                    while (n > 0 && text[n - 1] == L'0') text[--n] = 0;
                    if (n > 0 && text[n - 1] == gLocaleSettings.decimalSeparator) text[--n] = 0;
                }
            } else {
                // kLtrim spares the end, kRtrim spares the start, and kTrim cuts both.
                TrimBlanks(text, id != kRtrim, id != kLtrim);
            }
            SetStringValue(out, text);
            return 0;
        }
        case kPow:
        case kRound: {
            double x, y;
            if (!ReadTwoNumbers(args, &x, &y, false)) return kFormulaErrorArguments;
            if (id == kRound) {
                SetNumberValue(out, RoundToDecimals(x, y));
                return 0;
            }
            // These two cases are caught before std::pow, which would return an infinity or a NaN
            // instead of an error.
            if (x == 0 && y < 0) return kFormulaErrorDivision;
            if (x < 0 && y != std::trunc(y)) return kFormulaErrorDomain;
            SetNumberValue(out, std::pow(x, y));
            return 0;
        }
        case kSubstr: {
            // The result can be ignored, as ReadTwoNumbers fails when no separator follows the
            // first argument.
            SplitFirst(args, first, &rest);
            double p, n;
            if (!ReadTwoNumbers(args, &p, &n, true)) return kFormulaErrorArguments;
            const wchar_t* t = Stripped(first);
            const int length = int(wcslen(t));
            // Positions count from 1. Limiting start to the length means that t[start] is at worst
            // the terminator, so the copy below then yields an empty string. "abcdef" with 3 and 2
            // starts at offset 2 and gives "cd".
            int start = p - 1 < 0 ? 0 : p - 1 > length ? length : int(p - 1);
            int count = n < 0 ? 0 : n > 99 ? 99 : int(n);
            wchar_t text[kFormulaStringMax + 1] = {};
            int k = 0;
            for (; k < count && t[start + k]; ++k) text[k] = t[start + k];
            text[k] = 0;
            SetStringValue(out, text);
            return 0;
        }
        case kToday: {
            int32_t now = GetCurrentTime(nullptr);
            const CalendarTime* local = ToLocalTime(&now);
            wchar_t date[kFormulaStringMax + 1];
            // The calendar month counts from 0 and the year from 1900.
            FormatDateText(date, local->day, local->month + 1, local->year + 1900);
            SetStringValue(out, date);
            return 0;
        }
        case kTrunc: {
            if (!SplitFirst(args, first, &rest)) return kFormulaErrorArguments;
            wchar_t text[kArgumentRoom];
            // Digits are cut from the text and not by arithmetic, so binary fractions cannot
            // disturb the result: "2,789" with 2 places becomes "2,78" under a decimal comma.
            CopyWideText(text, Stripped(first), kArgumentRoom);
            double places = ParseLocaleNumber(rest);
            // A count outside 0 to 17 is replaced by 18, which leaves shorter fractions whole.
            if (places > 17 || places < 0) places = 18;
            if (wchar_t* point = wcschr(text, gLocaleSettings.decimalSeparator)) {
                const int keep = int(places);
                if (int(wcslen(point + 1)) > keep) point[1 + keep] = 0;
            }
            SetNumberValue(out, ParseLocaleNumber(text));
            return 0;
        }
        case kUser: {
            wchar_t name[kFormulaStringMax];
            CopyWideText(name, App().userName, 100);
            SetStringValue(out, name);
            return 0;
        }
        case kVal:
            if (!Single(args)) return kFormulaErrorArguments;
            SetNumberValue(out, ParseLocaleNumber(arg));
            return 0;
        case kSum:
        case kMin:
        case kMax:
        case kAvg:
        case kProd:
        case kCount: {
            double result = 0;
            // Gets the whole argument text, since a range is a keyword or two corners and not a
            // list of values.
            const int error = AggregateRangeArgument(args, id, &result);
            if (error) return error;
            SetNumberValue(out, result);
            return 0;
        }
        default: return kFormulaErrorSyntax;
    }
}
