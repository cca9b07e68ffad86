/*
 * Converts between 32-bit time values, calendar records, SYSTEMTIME and file times, looks up
 * angles, sines and cosines in integer tables, and reads and prints decimal numbers. The calendar
 * conversions run through the 64-bit time functions of the C runtime, and wider results are
 * clamped to 32 bits. ToLocalTime and ToUniversalTime each return a record kept per thread, so a
 * caller must copy it before the same function runs again on that thread.
 */
#include "base/time_values.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "base/int_math.h"

int IsLeapYear(int year) { return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0; }

namespace {

CalendarTime FromTm(const tm& t) {
    return {t.tm_sec, t.tm_min, t.tm_hour, t.tm_mday, t.tm_mon, t.tm_year, t.tm_wday, t.tm_yday, t.tm_isdst};
}

int32_t ClampToTimeValue(int64_t seconds) {
    if (seconds > INT32_MAX) return INT32_MAX;
    if (seconds < INT32_MIN) return INT32_MIN;
    return int32_t(seconds);
}

// Per thread: a document read beside the main thread converts its dates too.
thread_local CalendarTime localRecord;
thread_local CalendarTime universalRecord;

}  // namespace

int32_t GetCurrentTime(int32_t* out) {
    const int32_t now = ClampToTimeValue(int64_t(_time64(nullptr)));
    if (out) *out = now;
    return now;
}

// Reads the record as local time and, on success, writes it back normalised: month 12 of year 99
// comes back as month 0 of year 100.
int32_t MakeTime(CalendarTime* local) {
    tm t{};
    t.tm_sec = local->second;
    t.tm_min = local->minute;
    t.tm_hour = local->hour;
    t.tm_mday = local->day;
    t.tm_mon = local->month;
    t.tm_year = local->year;
    t.tm_isdst = local->isDaylightSaving;
    const __time64_t value = _mktime64(&t);
    // On failure the caller's record stays as it was.
    if (value == -1) return -1;
    *local = FromTm(t);
    return ClampToTimeValue(int64_t(value));
}

CalendarTime* ToLocalTime(const int32_t* time) {
    const __time64_t value = *time;
    const tm* t = _localtime64(&value);
    if (!t) return nullptr;
    localRecord = FromTm(*t);
    return &localRecord;
}

CalendarTime* ToUniversalTime(const int32_t* time) {
    const __time64_t value = *time;
    const tm* t = _gmtime64(&value);
    if (!t) return nullptr;
    universalRecord = FromTm(*t);
    return &universalRecord;
}

// Milliseconds and day of the week are ignored and no time zone is applied. For 2000-03-01 the
// days are 30 * 365 + 7 + 59 + 0, plus 1 for the leap day, which makes 11017.
int32_t DateToTimeValue(const SYSTEMTIME* date) {
    static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int year = date->wYear;
    // A month outside 1 to 12 counts as January, which keeps the table index in range.
    const int month = date->wMonth >= 1 && date->wMonth <= 12 ? date->wMonth : 1;
    // Floor division, so that years before 1969 count their leap days too.
    const int quarter = (year - 1969) >= 0 ? (year - 1969) / 4 : -((1969 - year + 3) / 4);
    int64_t days = 365ll * (year - 1970) + quarter + kDaysBefore[month - 1] + (date->wDay - 1);
    // The quarter term covers the leap days of finished years only; this year's own counts from
    // March on.
    if (month >= 3 && IsLeapYear(year)) ++days;
    return ClampToTimeValue(days * 86400 + date->wHour * 3600 + date->wMinute * 60 + date->wSecond);
}

int32_t FileTimeToTimeValue(uint64_t fileTime) {
    if (fileTime >= kUnixEpochAsFileTime) {
        const uint64_t seconds = (fileTime - kUnixEpochAsFileTime) / 10000000;
        return seconds > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(seconds);
    }
    // Subtracting in this order keeps the unsigned difference from wrapping. The division drops
    // part seconds towards 1970, so half a second before it gives 0.
    return ClampToTimeValue(-int64_t((kUnixEpochAsFileTime - fileTime) / 10000000));
}

void TimeValueToFileTime(int32_t time, uint32_t* high, uint32_t* low) {
    // The product is signed so that times before 1970 work; the epoch constant is larger than any
    // such product, so the sum stays positive.
    const uint64_t value = uint64_t(int64_t(time) * 10000000 + int64_t(kUnixEpochAsFileTime));
    *high = uint32_t(value >> 32);
    *low = uint32_t(value);
}

// The record must describe the same instant as time, since only clock fields and the day of the
// year are compared.
int32_t GetUtcOffsetAt(int32_t time, const CalendarTime* universal) {
    const CalendarTime* local = ToLocalTime(&time);
    if (!local) return 0;
    // With universal 23:30 and local 00:30 on the next day this gives -82800; the day correction
    // below adds 86400, leaving 3600.
    int32_t offset = ((local->hour - universal->hour) * 60 + local->minute - universal->minute) * 60;
    if (local->yearDay != universal->yearDay) {
        // Local time is a day behind, either plainly or across New Year, where local day 364 meets
        // universal day 0.
        if (universal->yearDay == local->yearDay + 1 || local->yearDay > universal->yearDay + 1)
            offset -= 86400;
        else
            offset += 86400;
    }
    return offset;
}

int32_t GetUtcOffset(int32_t time) {
    // Zero stands for the current time, not for the start of 1970.
    if (time == 0) GetCurrentTime(&time);
    const CalendarTime* universal = ToUniversalTime(&time);
    if (!universal) return 0;
    const CalendarTime copy = *universal;
    return GetUtcOffsetAt(time, &copy);
}

// ----------------------------------------------------------- angles

namespace {

// 16384 x sin(d degrees), truncated.
constexpr uint16_t kSineTable[91] = {
    0, 285, 571, 857, 1142, 1427, 1712, 1996, 2280, 2563, 2845, 3126, 3406,
    3685, 3963, 4240, 4516, 4790, 5062, 5334, 5603, 5871, 6137, 6401, 6663, 6924,
    7182, 7438, 7691, 7943, 8192, 8438, 8682, 8923, 9161, 9397, 9630, 9860, 10086,
    10310, 10531, 10748, 10963, 11173, 11381, 11585, 11785, 11982, 12175, 12365, 12550, 12732,
    12910, 13084, 13254, 13420, 13582, 13740, 13894, 14043, 14188, 14329, 14466, 14598, 14725,
    14848, 14967, 15081, 15190, 15295, 15395, 15491, 15582, 15668, 15749, 15825, 15897, 15964,
    16025, 16082, 16135, 16182, 16224, 16261, 16294, 16321, 16344, 16361, 16374, 16381, 16384,
};

// 100 x atan(k / 100) in degrees, rounded.
constexpr uint16_t kArcTanTable[101] = {
    0, 57, 115, 172, 229, 286, 343, 400, 457, 514, 571, 628, 684,
    741, 797, 853, 909, 965, 1020, 1076, 1131, 1186, 1241, 1295, 1350, 1404,
    1457, 1511, 1564, 1617, 1670, 1722, 1774, 1826, 1878, 1929, 1980, 2030, 2081,
    2131, 2180, 2229, 2278, 2327, 2375, 2423, 2470, 2517, 2564, 2610, 2657, 2702,
    2747, 2792, 2837, 2881, 2925, 2968, 3011, 3054, 3096, 3138, 3180, 3221, 3262,
    3302, 3342, 3382, 3422, 3461, 3499, 3537, 3575, 3613, 3650, 3687, 3723, 3760,
    3795, 3831, 3866, 3901, 3935, 3969, 4003, 4036, 4070, 4102, 4135, 4167, 4199,
    4230, 4261, 4292, 4323, 4353, 4383, 4413, 4442, 4471, 4500,
};

// 4549 gives 45 and 4550 gives 46. An angle of -100 wraps to 42949672, beyond every table range.
uint32_t WholeDegrees(int32_t angle) { return (uint32_t(angle) + 50u) / 100u; }

// INT32_MIN has no positive counterpart, so it becomes the largest value instead of overflowing.
int32_t Magnitude(int32_t v) { return v < 0 ? (v == INT32_MIN ? INT32_MAX : -v) : v; }

}  // namespace

int32_t AngleOfVector(int32_t x, int32_t y) {
    if (x == 0 && y == 0) return 0;
    const int32_t ax = Magnitude(x);
    const int32_t ay = Magnitude(y);
    // Dividing the smaller side by the larger keeps the index within 0 to 100. For (100, 50) the
    // entry at 50 is 2657, so e is 6343.
    const int32_t e = ax <= ay ? kArcTanTable[MulDivRound(ax, 100, ay)]
                               : 9000 - kArcTanTable[MulDivRound(ay, 100, ax)];
    // The first-quadrant angle e is mirrored into the vector's own quadrant: (100, -50) gives
    // 18000 - 6343 = 11657.
    if (x >= 0) return y >= 0 ? e : 18000 - e;
    return y < 0 ? 18000 + e : 36000 - e;
}

// Folds the circle onto the 0 to 90 degree table: 21000 becomes 210 degrees and gives
// -kSineTable[30], which is -8192.
int32_t SinFixed(int32_t angle) {
    const uint32_t i = WholeDegrees(angle);
    if (i <= 90) return kSineTable[i];
    if (i <= 179) return kSineTable[180 - i];
    if (i <= 270) return -kSineTable[i - 180];
    if (i <= 360) return -kSineTable[360 - i];
    // Whole turns are not taken off; anything above 360 degrees gets the value of angle zero, here
    // and in CosFixed.
    return 0;
}

int32_t CosFixed(int32_t angle) {
    const uint32_t i = WholeDegrees(angle);
    // The cosine is the sine table read from its other end.
    if (i <= 90) return kSineTable[90 - i];
    if (i <= 179) return -kSineTable[i - 90];
    if (i <= 270) return -kSineTable[270 - i];
    if (i <= 360) return kSineTable[i - 270];
    return 16384;
}

// ----------------------------------------------------------- numbers

namespace {
bool IsDigitUnit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Multiplies by repeated squaring, for exponents of zero or more: 13 is 8 + 4 + 1, so three
// factors are used.
double PowerOfTen(int exponent) {
    double result = 1.0;
    double factor = 10.0;
    for (unsigned e = unsigned(exponent); e; e >>= 1) {
        if (e & 1) result *= factor;
        factor *= factor;
    }
    return result;
}
}  // namespace

// Gathers all digits as one whole number and applies a single power of ten at the end. For
// "-12.5e3" m is 125, with one fraction digit and exponent 3, so scale is 2 and the result -12500.
double ParseWideDouble(const wchar_t* text) {
    const wchar_t* p = text;
    while (*p == L' ') ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
    double m = 0;
    int fractionDigits = 0;
    while (IsDigitUnit(*p)) m = m * 10 + (*p++ - L'0');
    if (*p == L'.') {
        ++p;
        while (IsDigitUnit(*p)) {
            m = m * 10 + (*p++ - L'0');
            ++fractionDigits;
        }
    }
    int exponent = 0;
    if (*p == L'e' || *p == L'E') {
        ++p;
        bool negativeExponent = false;
        if (*p == L'+' || *p == L'-') negativeExponent = *p++ == L'-';
        while (IsDigitUnit(*p)) {
            // The exponent stops growing before it can overflow, but its digits are still
            // consumed.
            if (exponent < 100000) exponent = exponent * 10 + (*p - L'0');
            ++p;
        }
        if (negativeExponent) exponent = -exponent;
    }
    // Zero needs no scaling, and its sign is dropped.
    if (m == 0) return 0;
    int scale = exponent - fractionDigits;
    if (scale != 0) {
        int n = 0;
        // Counts the powers of ten in m, so 125 gives 2. The limits below then hold the scale near
        // the range of a double; here a positive scale ends at 305.
        for (double bound = 10; n < 400 && m >= bound; bound *= 10) ++n;
        if (scale > 0 && scale > 307 - n) scale = 307 - n;
        if (scale < 0 && scale < -308 - n) scale = -308 - n;
        int magnitude = scale < 0 ? -scale : scale;
        // Only a negative scale gets this large. Dividing in two steps keeps the divisor finite:
        // for -310, by 1e100 and then by 10 to the 210th.
        if (magnitude > 307) {
            m /= 1e100;
            magnitude -= 100;
        }
        const double power = PowerOfTen(magnitude);
        m = scale > 0 ? m * power : m / power;
    }
    return negative ? -m : m;
}

// Stops at the first unit that is not a digit, so "12.7" gives 12. Summing in a double allows
// values beyond 32 bits.
double ParseWideInteger(const wchar_t* text) {
    const wchar_t* p = text;
    while (*p == L' ') ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
    double value = 0;
    while (IsDigitUnit(*p)) value = value * 10 + (*p++ - L'0');
    return negative ? -value : value;
}

int FormatDoubleAnsi(double value, char* buffer, int precision, int capacity) {
    if (capacity <= 0) return 0;
    if (precision < 0) precision = 0;
    if (precision > 100) precision = 100;
    char text[512];
    // With precision held to 100, the longest value needs 309 digits, a sign, a point and 100
    // decimals, which fits.
    int n = std::snprintf(text, sizeof text, "%.*f", precision, value);
    if (n < 0) n = 0;
    if (n > int(sizeof text) - 1) n = int(sizeof text) - 1;
    // Leaves room for the terminator; the count returned is the one after this cut.
    if (n > capacity - 1) n = capacity - 1;
    for (int i = 0; i < n; ++i) buffer[i] = text[i];
    buffer[n] = 0;
    return n;
}

int FormatDouble(double value, wchar_t* buffer, int precision, int capacity) {
    if (capacity <= 0) return 0;
    char text[512];
    const int n = FormatDoubleAnsi(value, text, precision, capacity < 512 ? capacity : 512);
    // The loop includes index n to copy the terminator. The cast through uint8_t prevents sign
    // extension.
    for (int i = 0; i <= n; ++i) buffer[i] = wchar_t(uint8_t(text[i]));
    return n;
}
