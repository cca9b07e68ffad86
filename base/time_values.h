// Time values (signed 32-bit seconds since 1970-01-01 00:00) and their
// calendar and file-time forms; directions of vectors and fixed-point sine
// and cosine (angles in 1/100 degree, results scaled by 16384); decimal
// numbers in UTF-16 text.
#pragma once
#include <windows.h>

#include <cstdint>

// The system headers make GetCurrentTime a macro for GetTickCount.
#ifdef GetCurrentTime
#undef GetCurrentTime
#endif

// The calendar form: month 0 to 11, year minus 1900, day of the week
// 0 = Sunday, day of the year 0 to 365.
struct CalendarTime {
    int32_t second;
    int32_t minute;
    int32_t hour;
    int32_t day;
    int32_t month;
    int32_t year;
    int32_t weekDay;
    int32_t yearDay;
    int32_t isDaylightSaving;
};

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr uint64_t kUnixEpochAsFileTime = 0x019DB1DED53E8000ull;

int IsLeapYear(int year);
int32_t GetCurrentTime(int32_t* out);
// Fields outside their ranges are normalised by the system's rules.
int32_t MakeTime(CalendarTime* local);
// One process-wide record each, overwritten by the next call.
CalendarTime* ToLocalTime(const int32_t* time);
CalendarTime* ToUniversalTime(const int32_t* time);
// Counts the calendar fields as given; exact for the years 1970 to 2099.
int32_t DateToTimeValue(const SYSTEMTIME* date);
// Times outside the range of a time value are held at its ends.
int32_t FileTimeToTimeValue(uint64_t fileTime);
void TimeValueToFileTime(int32_t time, uint32_t* high, uint32_t* low);
// Local time minus universal time in seconds.
int32_t GetUtcOffsetAt(int32_t time, const CalendarTime* universal);
int32_t GetUtcOffset(int32_t time);

// Measured from the positive y axis towards the positive x axis, 0 to 36000.
int32_t AngleOfVector(int32_t x, int32_t y);
// By whole degrees (halves up); a negative angle counts as a very large one.
int32_t SinFixed(int32_t angle);
int32_t CosFixed(int32_t angle);

double ParseWideDouble(const wchar_t* text);
double ParseWideInteger(const wchar_t* text);
// "%.*lf" into a buffer of `capacity` units (terminated, cut to fit); the
// character count written.
int FormatDouble(double value, wchar_t* buffer, int precision, int capacity);
int FormatDoubleAnsi(double value, char* buffer, int precision, int capacity);
