/*
 * Checks two text conversions against tables of expected results: date and time pictures,
 * formatted through a local helper with a fixed date, and words folded to plain letters by
 * language number. The picture test loads the language table before it formats anything and frees
 * it at the end; the country settings it changes are global, so it copies them first and puts them
 * back.
 */
#include <gtest/gtest.h>

#include <string>

#include "docstruct/date_pictures.h"
#include "layout/hyphenation_folding.h"
#include "services/language_table.h"
#include "services/locale_defaults.h"
#include "tests/support/test_paths.h"

namespace {
// The formatter is told capacity while the buffer has 100 characters, so a test may pass less to
// see the text cut, but never more.
std::wstring Format(const wchar_t* picture, int hour, int minute, int withAmPm = 1, int capacity = 100) {
    wchar_t buffer[100];
    // The year counts from 1900, so 106 is 2006, and weekday 5 is Friday with Sunday as 0.
    PictureDate date = {3, 3, 106, 5};  // Friday 3 March 2006
    PictureTime time = {hour, minute, 9};
    DateFormatToText(picture, buffer, capacity, date, time, 1033, withAmPm);
    return buffer;
}
}  // namespace

TEST(DatePictures, TokensAndKeywords) {
    ScratchFolder folder;
    ReadLanguageTableFrom(folder.File(L"none.cfn").c_str());  // the built-in English line
    // Upper-case M is minutes and lower-case m the month. The longest token goes first, so ddddd
    // reads as dddd and d: Friday, then 3. With HH the AM marker yields nothing, but the blank
    // before it stays.
    struct Case {
        const wchar_t* picture;
        int hour;
        const wchar_t* expected;
    } cases[] = {{L"hh:MM AM", 14, L"02:05 PM"},
                 {L"HH:MM AM", 14, L"14:05 "},
                 {L"hh:MM am", 14, L"02:05 pm"},
                 {L"h:MM", 0, L"12:05"},
                 {L"y", 0, L"y"},
                 {L"dddd, d. mmmm yyyy", 0, L"Friday, 3. March 2006"},
                 {L"ddd mmm. yy", 0, L"Fri Mar 06"},
                 {L"dd/mm/yy SS", 0, L"03/03/06 09"},
                 {L"\"d m\" \\d 'it''s'", 0, L"d m d its"},
                 {L"ddddd", 0, L"Friday3"},
                 {L"Ax", 0, L"Ax"}};
    for (const Case& c : cases) EXPECT_EQ(c.expected, Format(c.picture, c.hour, 5)) << c.picture;
        // The full date has ten characters; a capacity of 6 leaves five and the terminating zero.
        EXPECT_EQ(5u, Format(L"dd/mm/yyyy", 0, 0, 1, 6).size());

    CountrySettings saved = gCountrySettings;
    gCountrySettings.dateFlags = 0x0008 | 0x0010 | 0x0020 | 2;
    gCountrySettings.dateSeparator[0] = L'.';
    gCountrySettings.dateSeparator[1] = 0;
    EXPECT_EQ(L"03.03.2006", Format(L"autodate_short", 0, 0));
    gCountrySettings = saved;
    FreeLanguageTable();
}

TEST(HyphenationFolding, LanguagesFoldTheirLetters) {
    // Some literals are split because a hex escape takes every hex digit after it: without the
    // gap, the e after DF would become part of the number.
    struct Case {
        const char* word;
        int language;
        const char* expected;
    } cases[] = {{"Stra\xDF" "e", 1031, "straBe"},
                 {"\xC6" "BLE", 1030, "Eble"},
                 {"\xC9T\xC9", 1033, "\xC9t\xC9"},
                 {"", 1031, ""},
                 {"\xCC\xEE\xF1\xEA\xE2\xE0", 1049, "moskva"},
                 {"\xC2\xE5\xEB", 1032, "bel"}};
    for (const Case& c : cases) {
        char buffer[32];
        FoldWordForHyphenation(c.word, buffer, c.language);
        EXPECT_STREQ(c.expected, buffer) << c.language;
    }
    // Source and destination may be the same buffer.
    char inPlace[] = "\xC4RGER";
    FoldWordForHyphenation(inPlace, inPlace, 1031);
    EXPECT_STREQ("arger", inPlace);
}
