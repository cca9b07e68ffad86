/*
 * Checks the HTML and CSS word tables and value parsers directly on literal strings, without a
 * document or a fixture. Tags, attributes and keywords become numbers, entities go both ways, and
 * colours, sizes and lengths become the program's own values. Input that cannot be read gives -1
 * from the tag, attribute, keyword and colour lookups, but 0 from the entity and size parsers, so
 * callers must test for the right one.
 */
#include <gtest/gtest.h>

#include <string>

#include "htmlodf/html_vocabulary.h"

// A closing tag's number is its opening tag's plus one, and names match in either case. A tag
// without a closing row, such as br, is given back as its own closing tag.
TEST(HtmlVocabulary, TagsAndTheirClosingTags) {
    EXPECT_EQ(FindHtmlTag(L"TABLE"), kTagTable);
    EXPECT_EQ(FindHtmlTag(L"/Table"), kTagTable + 1);
    EXPECT_EQ(FindHtmlTag(L"BlockQuote"), kTagBlockquote);
    EXPECT_EQ(FindHtmlTag(L"/code"), kTagCode + 1);
    EXPECT_EQ(FindHtmlTag(L"marquee"), -1);
    EXPECT_EQ(FindHtmlTag(L"!DOCTYPE"), -1);
    EXPECT_EQ(GetHtmlCloseTag(104), 105);
    EXPECT_EQ(GetHtmlCloseTag(kTagBr), kTagBr);  // no closing row
    EXPECT_EQ(GetHtmlCloseTag(3), 4);            // "/Address" still pairs with address
    EXPECT_EQ(GetHtmlTagName(kHtmlTagCount + 1), nullptr);
    EXPECT_EQ(FindHtmlAttribute(L"Text-Decoration"), kAttrTextDecoration);
    EXPECT_EQ(FindHtmlAttribute(L""), -1);
}

// The same word has a different value under each attribute: "center" is 2 for align but 1 for
// valign.
TEST(HtmlVocabulary, KeywordsFoldCaseAndTakeTheFirstRow) {
    EXPECT_EQ(FindHtmlKeyword(kAttrAlign, L"CENTER"), 2);
    EXPECT_EQ(FindHtmlKeyword(kAttrValign, L"center"), 1);
    EXPECT_EQ(FindHtmlKeyword(kAttrType, L"a"), 2);  // reached through "A"
    EXPECT_EQ(FindHtmlKeyword(kAttrBorderStyle, L"none"), -1);  // the row is "none " with a blank
    EXPECT_EQ(FindHtmlKeyword(kAttrBorder, L"none"), 0);
    EXPECT_STREQ(GetHtmlKeyword(kAttrType, 63), L"square");
}

// Case matters in entity names: eacute is 233, Eacute 201, and EACUTE matches neither. As 0 means
// "not decoded", NUL needs a result of its own.
TEST(HtmlVocabulary, EntitiesDecodeWithoutExpansion) {
    struct Case {
        const wchar_t* text;
        uint32_t code;
    };
    const Case cases[] = {
        // Beyond 16 bits, the old pages' 0x80-0x9F as Windows-1252 (a code it
        // leaves empty as the control code it is), a lone
        // surrogate half as the replacement character.
        {L"&#128512;", 0x1F600}, {L"&#x1F600;", 0x1F600}, {L"&#x110000;", 0}, {L"&#150;", 0x2013},
        {L"&#x81;", 0x81},       {L"&#xD800;", 0xFFFD},
        {L"&eacute;", 233}, {L"&Eacute;", 201}, {L"&EACUTE;", 0}, {L"&#233;", 233}, {L"&#xE9;", 233},
        {L"&#65;", 65},     {L"&#x41;", 65},    {L"&amp;", 38},   {L"&nbsp;", 160}, {L"&#99999999;", 0},
        {L"&#;", 0},        {L"&#xZZ;", 0},     {L"&euro;", 8364}, {L"&#32;", 32},
        // Control characters decode (the reader keeps them out of the
        // text); NUL is the replacement character.
        {L"&#1;", 1},       {L"&#x1F;", 0x1F},  {L"&#127;", 127}, {L"&#0;", 0xFFFD},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeHtmlEntity(c.text), c.code) << std::wstring(c.text).c_str();
    wchar_t out[12];
    // Returns the number of characters written, 8 for "&eacute;". A code without a name is written
    // as a decimal number.
    EXPECT_EQ(WriteHtmlEntity(233, out, 0), 8);
    EXPECT_STREQ(out, L"&eacute;");
    WriteHtmlEntity(0x263A, out, 0);
    EXPECT_STREQ(out, L"&#9786;");
}

TEST(HtmlVocabulary, ColoursByNameAndBuiltInText) {
    EXPECT_EQ(ParseHtmlColour(L"red"), 5);
    EXPECT_EQ(ParseHtmlColour(L"#FF0000"), 5);
    EXPECT_EQ(ParseHtmlColour(L"Fuchsia"), 4);
    EXPECT_EQ(ParseHtmlColour(L"#GG0000"), -1);
    EXPECT_EQ(ParseHtmlColour(L"transparent"), -1);
    EXPECT_EQ(ParseHtmlColour(L"#12"), -1);
    EXPECT_EQ(ParseHtmlColour(L"#12345"), -1);
    // The short form, the style sheets' keywords and rgb() read as the six
    // digits they stand for.
    const struct {
        const wchar_t* text;
        const wchar_t* same;
    } same[] = {{L"#fff", L"#ffffff"},
                {L"#A0c", L"#aa00cc"},
                {L"#f00a", L"#ff0000"},  // the alpha digit is not read
                {L"LightGrey", L"#d3d3d3"},
                {L"darkslateblue", L"#483d8b"},
                {L"Orange", L"#ffa500"},
                {L"rgb(100%, 0%, 50%)", L"#ff0080"},
                {L"rgb(300,-5,7)", L"#ff0007"},  // held to 0 to 255
                {L"rgba(1 2 3 / 0.5)", L"#010203"}};
    for (const auto& c : same) {
        // Without this check, two colours that both failed to parse would compare equal at -1.
        EXPECT_GE(ParseHtmlColour(c.text), 0) << c.text;
        EXPECT_EQ(ParseHtmlColour(c.text), ParseHtmlColour(c.same)) << c.text;
    }
    EXPECT_EQ(ParseHtmlColour(L"rgb(12)"), -1);
    EXPECT_EQ(ParseHtmlColour(L"notacolour"), -1);
    // Just enough for the seven letters of "Fuchsia" and the terminator.
    wchar_t text[8];
    FindHtmlColour(text, 4, 100);
    EXPECT_STREQ(text, L"Fuchsia");
    // Takes two digits, high one first: 15 * 16 + 15 = 255. A character that is no hex digit
    // counts as 0, so "x1" gives 1.
    EXPECT_EQ(ParseHexDigit(L'f', L'F'), 255);
    EXPECT_EQ(ParseHexDigit(L'x', L'1'), 1);
}

TEST(HtmlVocabulary, CssSizes) {
    struct Case {
        const wchar_t* text;
        int current;
        int16_t size;
    };
    // Sizes are in 1200ths of an inch with the fraction cut off: 12pt is 200, 1px is 12.5 and
    // gives 12, -1pt is -16.67 and gives -16. A bare number is read as points, so 10 gives 166.
    // "larger" takes one and a half times the current size, 200 to 300.
    const Case cases[] = {
        {L"12pt", 0, 200},  {L"1px", 0, 12},      {L"1.5in", 0, 1800}, {L"10", 0, 166},     {L"2em", 0, 0},
        {L"1234567", 0, 0}, {L"larger", 200, 300}, {L"SMALL", 0, 111}, {L"99999in", 0, 0},  {L"", 0, 0},
        {L"-1pt", 0, -16},  {L"2 cm", 0, 944},
    };
    for (const Case& c : cases) {
        // The parser takes a writable buffer, so the literal is copied first.
        std::wstring text(c.text);
        EXPECT_EQ(ParseCssSize(text.data(), c.current), c.size) << std::wstring(c.text).c_str();
    }
}

TEST(HtmlVocabulary, CssLengths) {
    struct Case {
        const wchar_t* text;
        int32_t kind, value;
    };
    // Kind 1 is a percentage in tenths, kind 2 a length in 1200ths of an inch, kind 0 neither.
    // Unlike a size, a bare number here means pixels (10 * 12.5 = 125), and 2cm, 944.88, is
    // rounded up to 945.
    const Case cases[] = {
        {L"50%", 1, 500}, {L"2cm", 2, 945}, {L"10", 2, 125}, {L"2em", 2, 333}, {L"1.5ex", 2, 125}, {L"auto", 0, 0},
        {L"1in", 2, 1200}, {L"99999999999999999999", 2, 0},
    };
    for (const Case& c : cases) {
        HtmlLength length{-1, -1};
        ParseCssLength(c.text, &length);
        EXPECT_EQ(length.kind, c.kind) << std::wstring(c.text).c_str();
        // A 0 in the table leaves the value unchecked; for those rows only the kind counts.
        if (c.value) {
            EXPECT_EQ(length.value, c.value) << std::wstring(c.text).c_str();
        }
    }
    // Starts as a set length, so the test shows that a plain "0" clears the kind.
    HtmlLength zero{2, 77};
    ParseCssLength(L"0", &zero);
    EXPECT_EQ(zero.kind, 0);
    // Each pixel counts 20 here, not 12.5. A unit after the digits makes the result 0, and large
    // numbers are held at the 16-bit maximum.
    EXPECT_EQ(ParseHtmlPixels(L"3"), 60);
    EXPECT_EQ(ParseHtmlPixels(L"3px"), 0);
    EXPECT_EQ(ParseHtmlPixels(L"999999999"), 32767);
}
