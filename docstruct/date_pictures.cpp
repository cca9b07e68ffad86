/*
 * Turns a date and time into text by walking a picture from left to right, and builds the pictures
 * for the user's own short and long dates from the country settings. DateFormatToText first
 * replaces the two keywords by a built picture, then takes one run of letters, quoted text or
 * single character at a time. Output goes through PictureWriter, which cuts it to the buffer. Case
 * matters: "m" is the month and "M" the minute, "h" the 12-hour and "H" the 24-hour clock.
 */
#include "docstruct/date_pictures.h"

#include <cwchar>

#include "services/language_table.h"
#include "services/locale_defaults.h"

namespace {
// Keeps the text terminated after each character, so it is complete wherever the output stops.
// Characters that don't fit are dropped without a sign to the caller, and a capacity of 0 or less
// writes nothing.
class PictureWriter {
public:
    PictureWriter(wchar_t* buffer, int capacity) : buffer(buffer), capacity(capacity) {
        if (capacity > 0) buffer[0] = 0;
    }
    void Put(wchar_t c) {
        if (used < capacity - 1) {
            buffer[used++] = c;
            buffer[used] = 0;
        }
    }
    void Put(const wchar_t* text) {
        for (; *text; ++text) Put(*text);
    }
    // The digits are a minimum: 7 with 2 digits gives "07", while 123 stays "123".
    void Number(unsigned value, int digits) {
        wchar_t text[16];
        if (digits == 2)
            swprintf(text, 16, L"%2.2u", value);
        else if (digits == 4)
            swprintf(text, 16, L"%4.4u", value);
        else
            swprintf(text, 16, L"%u", value);
        Put(text);
    }
    // A short name without a trailing '.'.
    void ShortName(const wchar_t* name, bool keepDot) {
        size_t n = wcslen(name);
        if (!keepDot && n > 0 && name[n - 1] == L'.') --n;
        for (size_t i = 0; i < n; ++i) Put(name[i]);
    }

private:
    wchar_t* buffer;
    int capacity;
    int used = 0;
};

// The limit splits long runs: "ddddd" is read as four letters and then one more.
int RunLength(const wchar_t* p, wchar_t c, int most) {
    int n = 0;
    while (p[n] == c && n < most) ++n;
    return n;
}

bool IsAmPmLetter(wchar_t c) { return c == L'A' || c == L'a' || c == L'P' || c == L'p'; }
}  // namespace

void BuildShortDatePicture(wchar_t* picture, int twoDigitYear) {
    const CountrySettings& s = gCountrySettings;
    const wchar_t* month = (s.dateFlags & kShortTwoDigitMonth) ? L"mm" : L"m";
    const wchar_t* day = (s.dateFlags & kShortTwoDigitDay) ? L"dd" : L"d";
    const wchar_t* year = ((s.dateFlags & kShortFourDigitYear) && !twoDigitYear) ? L"yyyy" : L"yy";
    wchar_t sep = s.dateSeparator[0];
    // 2 puts the day first, 4 the year, and any other value the month. Order 2 with "." and all
    // the long forms gives "dd.mm.yyyy".
    int order = s.dateFlags & kDateOrderMask;
    if (order == 2)
        swprintf(picture, 32, L"%ls%lc%ls%lc%ls", day, sep, month, sep, year);
    else if (order == 4)
        swprintf(picture, 32, L"%ls%lc%ls%lc%ls", year, sep, month, sep, day);
    else
        swprintf(picture, 32, L"%ls%lc%ls%lc%ls", month, sep, day, sep, year);
}

void BuildLongDatePicture(wchar_t* picture) {
    const CountrySettings& s = gCountrySettings;
    const wchar_t* day = (s.dateFlags & kLongTwoDigitDay) ? L"dd" : L"d";
    // The longest form is tested first, so it wins when several month bits are set.
    const wchar_t* month = (s.dateFlags & kLongMonth4)   ? L"mmmm"
                           : (s.dateFlags & kLongMonth3) ? L"mmm"
                           : (s.dateFlags & kLongMonth2) ? L"mm"
                                                         : L"m";
    const wchar_t* year = (s.dateFlags & kLongFourDigitYear) ? L"yyyy" : L"yy";
    int order = (s.dateFlags >> kLongDateOrderShift) & 7;
    if (order == 2)
        swprintf(picture, 64, L"%ls%ls%ls%ls%ls", day, s.firstSeparator, month, s.secondSeparator, year);
    else if (order == 4)
        swprintf(picture, 64, L"%ls%ls%ls%ls%ls", year, s.firstSeparator, month, s.secondSeparator, day);
    else
        swprintf(picture, 64, L"%ls%ls%ls%ls%ls", month, s.firstSeparator, day, s.secondSeparator, year);
}

int DateFormatToText(const wchar_t* picture, wchar_t* buffer, int capacity, const PictureDate& date,
                     const PictureTime& time, int languageId, int withAmPm) {
    PictureWriter out(buffer, capacity);
    // Large enough for both builders, which write up to 32 and 64 characters.
    wchar_t built[64];
    if (wcscmp(picture, L"autodate_short") == 0) {
        BuildShortDatePicture(built, 0);
        picture = built;
    } else if (wcscmp(picture, L"autodate_long") == 0) {
        BuildLongDatePicture(built);
        picture = built;
    }
    int language = ResolveLanguageId(languageId, 1);
    const DayName* days = GetDayNames(language);
    const DayName* months = GetMonthNames(language);
    bool ampm = withAmPm != 0;
    static const wchar_t* const kMarkers[] = {L"AM", L"am", L"Am", L"PM", L"Pm", L"pm"};
    bool anyMarker = false;
    for (const wchar_t* marker : kMarkers)
        if (wcsstr(picture, marker)) anyMarker = true;
    // Without a marker in the picture the caller's wish for AM or PM has no effect.
    if (!anyMarker) ampm = false;
    // Bad values fall back to entry 0 of the name tables. Only names use these two; the numeric
    // forms print the day and month as given.
    int weekday = date.weekday >= 0 && date.weekday < 7 ? date.weekday : 0;
    int month = date.month >= 1 && date.month <= 12 ? date.month : 0;

    for (const wchar_t* p = picture; *p;) {
        wchar_t c = *p;
        if (c == L'd' || c == L'm') {
            int n = RunLength(p, c, 4);
            p += n;
            if (n == 1) {
                out.Number(unsigned(c == L'd' ? date.day : date.month), 1);
            } else if (n == 2) {
                out.Number(unsigned(c == L'd' ? date.day : date.month), 2);
            } else if (n == 3) {
                // A full stop after the three letters belongs to the name. With the short name
                // "Jan.", both "mmm." and "mmm" give one form each: "Jan." and "Jan". A name that
                // has no full stop gets none added.
                bool keepDot = *p == L'.';
                if (keepDot) ++p;
                out.ShortName(c == L'd' ? days[weekday].shortName : months[month].shortName, keepDot);
            } else {
                out.Put(c == L'd' ? days[weekday].full : months[month].full);
            }
        } else if (c == L'y') {
            int n = RunLength(p, c, 4);
            if (n == 4) {
                // Years count from 1900, so 124 gives "2024" here and "24" in the short form.
                out.Number(unsigned(date.year + 1900), 4);
                p += 4;
            } else if (n >= 2) {
                // Three letters also come here and use up two, so the third is then copied as a
                // plain "y".
                out.Number(unsigned((date.year + 1900) % 100), 2);
                p += 2;
            } else {
                out.Put(c);
                ++p;
            }
        } else if (c == L'h' || c == L'H') {
            bool two = p[1] == L'h' || p[1] == L'H';
            p += two ? 2 : 1;
            int hour = time.hour;
            if (c == L'h') {
                // Hour 0 becomes 12, and 13 becomes 1.
                hour %= 12;
                if (hour == 0) hour = 12;
            }
            out.Number(unsigned(hour), two ? 2 : 1);
            // From here on the hour letter decides over the caller's wish: a marker after "H" is
            // left out, one after "h" is written. A marker before the first hour still follows
            // withAmPm.
            ampm = c == L'h';
        } else if (c == L'M' || c == L'S') {
            bool two = p[1] == c;
            p += two ? 2 : 1;
            out.Number(unsigned(c == L'M' ? time.minute : time.second), two ? 2 : 1);
        } else if (IsAmPmLetter(c) && (p[1] == L'M' || p[1] == L'm')) {
            if (ampm) {
                // The case of the second letter sets the case of both, and the hour, not the
                // picture, chooses between AM and PM.
                bool capitals = p[1] == L'M';
                out.Put(time.hour < 12 ? (capitals ? L"AM" : L"am") : (capitals ? L"PM" : L"pm"));
            }
            p += 2;
        } else if (c == L'"' || c == L'\'') {
            ++p;
            while (*p && *p != c) {
                // Inside quotes a backslash lets the quote character itself through. An unclosed
                // quote runs to the end of the picture.
                if (*p == L'\\' && p[1]) ++p;
                out.Put(*p++);
            }
            if (*p) ++p;
        } else if (c == L'\\' && p[1]) {
            out.Put(p[1]);
            p += 2;
        } else {
            out.Put(c);
            ++p;
        }
    }
    return 1;
}
