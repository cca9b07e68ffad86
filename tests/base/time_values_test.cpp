/*
 * Checks conversions between calendar dates, FILETIME tick counts and signed 32-bit seconds since
 * 1970, then angles in hundredths of a degree, fixed-point sine and cosine, and the parsing and
 * printing of numbers. Results that hang on the machine's clock or time zone are compared with a
 * second reading or with one another, not with literals.
 */
#include "base/time_values.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
SYSTEMTIME Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    SYSTEMTIME d{};
    d.wYear = WORD(year);
    d.wMonth = WORD(month);
    d.wDay = WORD(day);
    d.wHour = WORD(hour);
    d.wMinute = WORD(minute);
    d.wSecond = WORD(second);
    return d;
}
}  // namespace

TEST(TimeValues, CalendarDates) {
    SYSTEMTIME d = Date(1970, 1, 1);
    EXPECT_EQ(DateToTimeValue(&d), 0);
    d = Date(2000, 3, 1);
    // 30 years of 365 days, 7 leap days from 1972 to 1996, then 31 + 29 days of 2000 make 11017
    // days, times 86400. A 2000 without its leap day would come out 86400 lower.
    EXPECT_EQ(DateToTimeValue(&d), 951868800);
    d = Date(2004, 2, 29, 12);
    EXPECT_EQ(DateToTimeValue(&d), 1078056000);
    d = Date(2038, 1, 19, 3, 14, 7);
    // The last second a signed 32-bit count can hold.
    EXPECT_EQ(DateToTimeValue(&d), INT32_MAX);
    EXPECT_EQ(IsLeapYear(1900), 0);
    EXPECT_EQ(IsLeapYear(2000), 1);
    EXPECT_EQ(IsLeapYear(2024), 1);
    EXPECT_EQ(IsLeapYear(2023), 0);
}

TEST(TimeValues, FileTimesAndTheClock) {
    EXPECT_EQ(FileTimeToTimeValue(kUnixEpochAsFileTime), 0);
    // 15,000,000 ticks of 100 ns are 1.5 seconds before 1970; rounding down would give -2.
    EXPECT_EQ(FileTimeToTimeValue(kUnixEpochAsFileTime - 15000000), -1);  // toward zero
    // A time too late for 32 bits is held at the largest value instead of wrapping.
    EXPECT_EQ(FileTimeToTimeValue(~0ull), INT32_MAX);
    uint32_t high, low;
    TimeValueToFileTime(1, &high, &low);
    EXPECT_EQ((uint64_t(high) << 32) | low, kUnixEpochAsFileTime + 10000000);
    EXPECT_EQ(high, 0x019DB1DEu);

    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const int32_t fromSystem = FileTimeToTimeValue((uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    int32_t out = 0;
    const int32_t current = GetCurrentTime(&out);
    EXPECT_EQ(out, current);
    // The clock is read twice, so a second may turn over between the readings.
    EXPECT_LE(std::abs(current - fromSystem), 2);
}

TEST(TimeValues, CalendarRecordsAndOffset) {
    const int32_t t = 951868800 + 3661;  // 2000-03-01 01:01:01 UTC
    const CalendarTime* u = ToUniversalTime(&t);
    ASSERT_NE(u, nullptr);
    // Years count from 1900, months and days of the year from 0, weekdays from Sunday as 0: 1
    // March 2000 is a Wednesday, and 31 + 29 days precede it.
    EXPECT_EQ(u->year, 100);
    EXPECT_EQ(u->month, 2);
    EXPECT_EQ(u->day, 1);
    EXPECT_EQ(u->hour, 1);
    EXPECT_EQ(u->weekDay, 3);
    EXPECT_EQ(u->yearDay, 60);
    CalendarTime local = *ToLocalTime(&t);
    EXPECT_EQ(MakeTime(&local), t);
    const int32_t offset = GetUtcOffset(t);
    const int32_t wall = local.hour * 3600 + local.minute * 60 + local.second;
    // Compares times of day only, since the local date may be a day off. At -5 hours the wall time
    // is 72061, and 72061 - 3661 + 18000 = 86400, which leaves 0; the second remainder serves
    // negative differences.
    EXPECT_EQ(((wall - 3661 - offset) % 86400 + 86400) % 86400, 0);
    EXPECT_LE(std::abs(offset), 14 * 3600);
}

TEST(Angles, VectorDirections) {
    EXPECT_EQ(AngleOfVector(0, 0), 0);
    // Angles run from the positive second coordinate towards the positive first one, so (1, 0) is
    // a quarter turn. The zero vector has no direction and gives 0.
    EXPECT_EQ(AngleOfVector(1, 0), 9000);
    EXPECT_EQ(AngleOfVector(0, 1), 0);
    EXPECT_EQ(AngleOfVector(0, -1), 18000);
    EXPECT_EQ(AngleOfVector(-1, 0), 27000);
    EXPECT_EQ(AngleOfVector(1, 1), 4500);
    EXPECT_EQ(AngleOfVector(-1, -1), 22500);
    EXPECT_EQ(AngleOfVector(-1, 1), 31500);
    EXPECT_NEAR(AngleOfVector(100, 173), 3000, 30);  // tan 30 degrees, by the table
    // INT32_MIN has no positive counterpart in 32 bits, so a plain negation would overflow here.
    EXPECT_EQ(AngleOfVector(INT32_MIN, 0), 27000);
}

TEST(Angles, FixedSineAndCosine) {
    EXPECT_EQ(SinFixed(3000), 8192);
    // The angle goes to the nearest whole degree: 2949 counts as 29 degrees, 2950 as 30. Results
    // are scaled so that 16384 is 1.0.
    EXPECT_EQ(SinFixed(2949), SinFixed(2900));
    EXPECT_EQ(SinFixed(2950), SinFixed(3000));
    EXPECT_EQ(CosFixed(0), 16384);
    EXPECT_EQ(CosFixed(18000), -16384);
    // A negative angle is taken as 0; the true sine of -1 degree would be about -286.
    EXPECT_EQ(SinFixed(-100), 0);
    EXPECT_EQ(CosFixed(-100), 16384);
    EXPECT_EQ(SinFixed(27000), -16384);
    EXPECT_EQ(CosFixed(36000), 16384);
    for (int d = 0; d <= 360; d += 7) {
        EXPECT_NEAR(SinFixed(d * 100), 16384 * std::sin(d * 3.14159265358979323846 / 180), 1.01) << d;
        EXPECT_NEAR(CosFixed(d * 100), 16384 * std::cos(d * 3.14159265358979323846 / 180), 1.01) << d;
    }
}

TEST(Numbers, ParsingAndFormatting) {
    EXPECT_EQ(ParseWideDouble(L"  -12.5e2"), -1250.0);
    EXPECT_DOUBLE_EQ(ParseWideDouble(L"1e400"), 1e307);
    EXPECT_DOUBLE_EQ(ParseWideDouble(L"1e-400"), 1e-308);
    EXPECT_EQ(ParseWideDouble(L"x12"), 0.0);
    EXPECT_EQ(ParseWideDouble(L"+0.25mm"), 0.25);
    EXPECT_EQ(ParseWideDouble(L"3.e1"), 30.0);
    // The digits are kept as 1.2 while the exponent, itself too long for 32 bits, is held at 307.
    EXPECT_DOUBLE_EQ(ParseWideDouble(L"12e99999999999999"), 1.2e307);
    EXPECT_EQ(ParseWideInteger(L" -42.7"), -42.0);
    EXPECT_EQ(ParseWideInteger(L"abc"), 0.0);

    wchar_t wide[16];
    EXPECT_EQ(FormatDouble(3.14159, wide, 2, 16), 4);
    EXPECT_STREQ(wide, L"3.14");
    char narrow[8];
    // Seven characters and the terminator fill the 8 places exactly; the returned length leaves
    // the terminator out.
    EXPECT_EQ(FormatDoubleAnsi(-1250, narrow, 1, 8), 7);
    EXPECT_STREQ(narrow, "-1250.0");
    EXPECT_EQ(FormatDoubleAnsi(1e300, narrow, 0, 8), 7);  // cut to the buffer
    EXPECT_EQ(narrow[7], 0);
}
