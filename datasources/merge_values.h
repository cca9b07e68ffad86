// Values of data sources as text: day numbers and "CCYYMMDD" dates, dates
// in the locale's short form, numbers with the locale's separators. The
// formula engine and the fax placeholders use the date functions too.
#pragma once
#include <cstdint>

// -1 when one of the 8 characters is neither a digit nor a blank, 0 for an
// all-blank date, else the day number (Julian day).
int32_t DateTextToDayNumber(const wchar_t* text);
// 8 characters and a terminator (blanks for 0).
void DayNumberToDateText(int32_t day, wchar_t* out);
int DayNumberMonth(int32_t day);
int DayNumberDay(int32_t day);
int DayNumberYear(int32_t day);
// 100 and above stay; 30 to 99 are 19xx; below 30 20xx.
int ExpandTwoDigitYear(int year);
// "DD.MM.YYYY" (11 units).
void FormatDayNumber(wchar_t* out, int32_t day);
// The locale's short date (at most 31 units with the terminator).
void FormatLocaleDate(wchar_t* out, int32_t day);
// Rewrites a "%f" text with the locale's decimal and thousands separators,
// cut to maximum characters (the buffer holds maximum + 1).
void LocalizeNumberText(wchar_t* text, int maximum);
