// The OpenDocument vocabulary: names to ids, attribute getters, lengths.
#include <gtest/gtest.h>

#include "htmlodf/odf_vocabulary.h"

namespace {

// The prefix counts as part of the name: text:p is found in any case, while o:p is unknown
// although its local part is the same. The plain numbers pin the ids themselves, so a change that
// renumbers the names fails here.
TEST(OdfVocabulary, NamesMatchWithoutCaseButWithTheirPrefix) {
    EXPECT_EQ(FindOdfAttribute("STYLE:NAME"), kOdfAStyleName);
    EXPECT_EQ(FindOdfElement("Text:P"), kOdfETextP);
    EXPECT_EQ(FindOdfElement("o:p"), -1);
    EXPECT_EQ(FindOdfElement(""), -1);
    // Both generations side by side.
    EXPECT_EQ(FindOdfElement("style:properties"), 12);
    EXPECT_EQ(FindOdfElement("style:list-level-properties"), 175);
    EXPECT_EQ(FindOdfElement("manifest:file-entry"), 214);
    EXPECT_EQ(FindOdfAttribute("manifest:full-path"), 279);
    EXPECT_EQ(FindOdfAttribute("style:page-layout-name"), 94);
}

TEST(OdfVocabulary, LengthsAndTheirUnits) {
    // Values are in 1200ths of an inch, so 12pt gives 12 * 1200 / 72 = 200. The centimetre cases
    // fit 472 units each: 0.5cm gives 236, and 2.54cm gives 1198.88, rounded to 1199. A number too
    // large for 32 bits stops at the largest value instead of wrapping.
    struct Case {
        const wchar_t* text;
        int32_t value;
        int32_t unit;
    } cases[] = {
        {L"2.54cm", 1199, kOdfUnitMetric}, {L"1in", 1200, kOdfUnitInch},    {L"1inch", 1200, kOdfUnitInch},
        {L"12pt", 200, kOdfUnitPoints},    {L"1pt", 16, kOdfUnitPoints},    {L"1mm", 47, kOdfUnitMetric},
        {L"50%", 50, kOdfUnitPercent},     {L"3*", 3, kOdfUnitRelative},    {L"12px", 12, kOdfUnitNone},
        {L"2em", 94400, kOdfUnitMetric},   {L"-0.5cm", -235, kOdfUnitMetric}, {L"0.5cm", 236, kOdfUnitMetric},
        {L"auto", 0, kOdfUnitNone},        {L"%", 0, kOdfUnitPercent},      {L"1234*", 1234, kOdfUnitRelative},
        {L"1ft", 1200, kOdfUnitInch},      {L"9e9km", 2147483647, kOdfUnitMetric},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so a unit the call failed to store cannot pass as the one left
        // by the case before.
        int32_t unit = -1;
        EXPECT_EQ(ParseOdfLength(c.text, &unit), c.value) << c.text;
        EXPECT_EQ(unit, c.unit) << c.text;
    }
    // Empty text differs from auto: both give 0, but auto stores kOdfUnitNone while empty text
    // leaves the caller's unit alone.
    int32_t untouched = 77;
    EXPECT_EQ(ParseOdfLength(L"", &untouched), 0);
    EXPECT_EQ(untouched, 77);
}

TEST(OdfVocabulary, GettersTakeTheFirstAttributeOfTheId) {
    const std::string longValue(100, 'x');
    // Names and values alternate up to the null. The size stands twice in different case, so 200
    // (12pt) shows that the first one won; 99pt would give 1650.
    const char* attributes[] = {"fo:font-size", "12pt", "text:c", "3", "FO:FONT-SIZE", "99pt",
                                "style:name",   longValue.c_str(), nullptr};
    int32_t unit = 0;
    EXPECT_EQ(GetOdfLengthAttribute(attributes, kOdfAFoFontSize, -1, &unit), 200);
    EXPECT_EQ(unit, kOdfUnitPoints);
    unit = 9;
    // A missing attribute gives the caller's default and leaves the unit as it was.
    EXPECT_EQ(GetOdfLengthAttribute(attributes, kOdfAFoColor, -1, &unit), -1);
    EXPECT_EQ(unit, 9);
    // The integer getter reads the leading digits and drops the pt.
    EXPECT_EQ(GetOdfIntAttribute(attributes, kOdfAFoFontSize, 0), 12);
    EXPECT_EQ(GetOdfIntAttribute(attributes, kOdfATextC, 1), 3);
    EXPECT_EQ(GetOdfIntAttribute(attributes, kOdfATextLevel, 5), 5);
    wchar_t out[64];
    EXPECT_EQ(GetOdfStringAttribute(attributes, kOdfAStyleName, L"d", out, 64), 1);
    // The size counts the terminator, so 63 of the 100 letters fit.
    EXPECT_EQ(std::wstring(out), std::wstring(63, L'x'));
    EXPECT_EQ(GetOdfStringAttribute(attributes, kOdfATextLevel, L"default", out, 64), 0);
    EXPECT_STREQ(out, L"default");
    // Values are UTF-8: e-acute is one letter, a character beyond 16 bits
    // two units, and a cut-off sequence the replacement character.
    const char* accented[] = {"style:name", "\xC3\xA9\xF0\x9F\x98\x80\xC3", nullptr};
    GetOdfStringAttribute(accented, kOdfAStyleName, L"", out, 64);
    EXPECT_EQ(std::wstring(out), std::wstring(L"\u00E9\xD83D\xDE00\xFFFD"));
    // Room for two units and the terminator: after the e-acute one unit is left, too little for
    // the surrogate pair, so the whole pair is dropped.
    wchar_t small[3];
    GetOdfStringAttribute(accented, kOdfAStyleName, L"", small, 3);
    EXPECT_EQ(std::wstring(small), std::wstring(L"\u00E9"));  // no half of a pair
}

}  // namespace
