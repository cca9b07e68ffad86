/*
 * Converts lengths and numbers to text and back, and compares the results with values worked out
 * by hand. Formatting and parsing read the decimal separator and default unit from the global
 * gCountrySettings, so tests that depend on them hold a LocaleScope while they run. The length
 * test also needs the shipped texts loaded first. Lengths here count 1200 to the inch.
 */
#include "services/measurements.h"
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "services/language_file.h"
#include "services/locale_defaults.h"
#include "tests/support/shell_language_builder.h"

namespace {


// The locale's separator and unit for one test, restored after it.
struct LocaleScope {
    // Copied before the constructor body runs, so it holds the settings as they were before the
    // override.
    CountrySettings saved = gCountrySettings;
    LocaleScope(wchar_t decimal, uint16_t unit) {
        gCountrySettings.decimalSeparator[0] = decimal;
        gCountrySettings.decimalSeparator[1] = 0;
        gCountrySettings.measurementUnit = unit;
    }
    ~LocaleScope() {
        gCountrySettings = saved;
        GetUnitNames(nullptr);
    }
};

// Returns a copy of the text, so the local buffer may go out of scope.
std::wstring Fixed(int32_t value, int32_t divisor, int decimals) {
    wchar_t out[kMeasureTextCapacity];
    FormatDecimal(value, divisor, decimals, out, kMeasureTextCapacity);
    return out;
}

}  // namespace

TEST(Measurements, FixedTextsRoundAndDropTrailingZeros) {
    LocaleScope locale(L'.', kUnitInch);
    EXPECT_EQ(Fixed(1250, 1200, 2), L"1.04");
    EXPECT_EQ(Fixed(1200, 1200, 2), L"1");
    // The whole part is zero here, so the minus sign has to come from the value itself: -600/1200
    // is -0.5.
    EXPECT_EQ(Fixed(-600, 1200, 1), L"-0.5");
    EXPECT_EQ(Fixed(1199, 1200, 2), L"1");  // the fraction rounds into the whole
    EXPECT_EQ(Fixed(7, 1, 0), L"7");
    wchar_t cut[4];
    // The returned length leaves out the terminator: four places hold "123" and the closing zero.
    EXPECT_EQ(FormatDecimal(123456, 1, 0, cut, 4), 3);  // cut to the room there is
    EXPECT_STREQ(cut, L"123");
    int16_t v = 0;
    // The second argument scales the result: 1.5 times 100 is 150. The result must fit 16 bits, so
    // 400 times 100 is refused below.
    EXPECT_EQ(ParseFixedText(L"1.5", 100, &v), 1);
    EXPECT_EQ(v, 150);
    EXPECT_EQ(ParseFixedText(L"-0.25", 100, &v), 1);
    EXPECT_EQ(v, -25);
    EXPECT_EQ(ParseFixedText(L"", 100, &v), 0);
    EXPECT_EQ(ParseFixedText(L"1x", 100, &v), 0);
    EXPECT_EQ(ParseFixedText(L"400", 100, &v), 0);  // beyond 32767
}

TEST(Measurements, LengthsInEveryUnitAndBack) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    {
        LocaleScope locale(L',', kUnitCentimetre);
        wchar_t out[kMeasureTextCapacity];
        // A unit of 0 takes the locale's centimetre, and 1200/1200 is one inch, so 2,54 cm. The
        // later calls name their unit: 72 points to the inch, and half an inch is 12,7 mm.
        FormatMeasurement(1200, 1200, 0, 0, out, kMeasureTextCapacity);
        EXPECT_EQ(std::wstring(out), L"2,54 cm");
        FormatMeasurement(1200, 1200, 0, kUnitPoint, out, kMeasureTextCapacity);
        EXPECT_EQ(std::wstring(out), L"72 pt");
        FormatMeasurement(600, 1200, 0, kUnitMillimetre, out, kMeasureTextCapacity);
        EXPECT_EQ(std::wstring(out), L"12,7 mm");

        struct Case {
            const wchar_t* text;
            uint32_t flags;
            uint32_t unit;
            int16_t value;
        };
        // 2,5 cm is 2.5 / 2.54 * 1200 = 1181.1, stored as 1181. 28 inches would be 33600, which
        // does not fit an int16_t. A returned unit of 0 marks a refused text.
        const Case cases[] = {
            {L"2,5 cm", kUnitInch, kUnitCentimetre, 1181},  // the typed unit wins
            {L"1", kUnitInch, kUnitInch, 1200},
            {L"72 PT", 0, kUnitPoint, 1200},
            {L"6 pi", 0, kUnitPica, 1200},
            {L"-1", kUnitInch, kUnitInch, -1200},
            {L"1234567", kUnitInch, 0, 0},  // more than 6 whole digits at 1200
            {L"28", kUnitInch, 0, 0},       // beyond 32767
            {L" cm", 0, 0, 0},
            {L"1,2,3", kUnitInch, 0, 0},
        };
        for (const Case& c : cases) {
            // The parser takes a writable buffer, so each case works on its own copy of the
            // literal.
            std::wstring text = c.text;
            int16_t value = 0;
            const uint32_t unit = ParseMeasurement(text.data(), 1200, c.flags, &value);
            EXPECT_EQ(unit, c.unit) << c.text;
            if (c.unit) {
                EXPECT_EQ(value, c.value) << c.text;
            }
        }
    }
}

TEST(Measurements, NumberTextsAndGridSteps) {
    struct Case {
        const wchar_t* text;
        int ok;
        int32_t value;
    };
    // Blanks alone read as 0 and succeed, while an empty text fails. Since value starts at -1 and
    // is compared in each case, a refused text must also set it to 0.
    const Case cases[] = {
        {L" -42 ", 1, -42}, {L"+7", 1, 7}, {L"   ", 1, 0},  {L"- 4", 0, 0},
        {L"4 2", 0, 0},     {L"", 0, 0},   {L"268435456", 0, 0}, {L"12a", 0, 0},
    };
    for (const Case& c : cases) {
        int32_t value = -1;
        EXPECT_EQ(ParseNumberText(c.text, &value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int32_t v = -1;
    EXPECT_EQ(ParseLongText(L"", &v), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(ParseLongText(L"99999", &v), 1);
    EXPECT_EQ(v, 99999);
    // A grid of 0.1 inch in 1/1200 inch.
    EXPECT_EQ(10 + GridStep(10, 1200000, false), 120);
    // From 100 the line at 120 is only 20 away and is passed over for 240; likewise 130 steps back
    // to 0, not to 120.
    EXPECT_EQ(100 + GridStep(100, 1200000, false), 240);
    EXPECT_EQ(130 - GridStep(130, 1200000, true), 0);
}
