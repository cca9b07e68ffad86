// Dates and times as text by a picture ("dd.mm.yyyy", "hh:MM AM", or the
// keywords "autodate_short" and "autodate_long" for the user's own dates).
// Day and month names come from the language table.
#pragma once

struct PictureDate {
    int month;  // 1-12
    int day;
    int year;     // counted from 1900
    int weekday;  // 0 = Sunday
};

struct PictureTime {
    int hour;  // 0-23
    int minute;
    int second;
};

int DateFormatToText(const wchar_t* picture, wchar_t* buffer, int capacity, const PictureDate& date,
                     const PictureTime& time, int languageId, int withAmPm);
// Pictures of at least 32 characters.
void BuildShortDatePicture(wchar_t* picture, int twoDigitYear);
void BuildLongDatePicture(wchar_t* picture);
