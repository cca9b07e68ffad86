/*
 * Checks how date pictures become flags and separators, and how a locale id given as hex text
 * selects interface language and paper size.
 */
#include <gtest/gtest.h>

#include "services/locale_defaults.h"

TEST(LocaleDefaults, DatePicturesGiveFlagsAndSeparators) {
    struct Case {
        const wchar_t* picture;
        int flags;
        const wchar_t* separator;
    } shortCases[] = {{L"M/d/yyyy", 1 | 0x20, L"/"},
                      {L"yyyy-MM-dd", 4 | 0x10 | 0x08 | 0x20, L"-"},
                      {L"dd.MM.yy", 2 | 0x08 | 0x10, L"."}};
    for (const Case& c : shortCases) {
        CountrySettings s = {};
        ScanShortDatePicture(c.picture, &s);
        EXPECT_EQ(c.flags, s.dateFlags) << c.picture;
        EXPECT_STREQ(c.separator, s.dateSeparator) << c.picture;
    }
    CountrySettings s = {};
    ScanLongDatePicture(L"dddd, MMMM dd, yyyy", &s);
    EXPECT_EQ(0x0100 | 0x0200 | 0x0400 | 0x0800 | 0x0040 | 0x1000 | (1 << 13), s.dateFlags);
    EXPECT_STREQ(L", ", s.weekdayText);
    EXPECT_STREQ(L" ", s.firstSeparator);
    EXPECT_STREQ(L", ", s.secondSeparator);

    CountrySettings quoted = {};
    ScanLongDatePicture(L"d' de 'MMMM' de 'yyyy", &quoted);
    EXPECT_STREQ(L" de ", quoted.firstSeparator);
    // Long dates keep the order in bits 13 to 15, so day first is 2 << 13.
    EXPECT_EQ(2 << 13, quoted.dateFlags & (7 << 13));
}

TEST(LocaleDefaults, LanguageAndPaperFromTheLocaleId) {
    struct Case {
        const wchar_t* text;
        int language;
        int width;
    } cases[] = {{L"0409", 1033, 10200}, {L"0C0C", 1036, 10200}, {L"0807", 1031, 9922},
                 {L"0c0a", 3082, 9922},  {L"0804", 2052, 9922},  {L"0413", 2057, 9922}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.language, InterfaceLanguageOfLocaleIdText(c.text)) << c.text;
        int width = 0, height = 0;
        PaperSizeOfLocaleIdText(c.text, &width, &height);
        EXPECT_EQ(c.width, width) << c.text;
    }
    LoadCountrySettings();
    EXPECT_NE(0, gCountrySettings.decimalSeparator[0]);
    // If both were a comma, "1,5" could be one number or two.
    EXPECT_NE(gCountrySettings.decimalSeparator[0], gCountrySettings.listSeparator[0]);
}
