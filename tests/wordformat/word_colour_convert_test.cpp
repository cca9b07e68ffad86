// Word borders, shading, colours and dates in the document's terms.
#include <gtest/gtest.h>

#include "docmodel/border_format.h"
#include "graphics/colours.h"
#include "tests/support/shell_language_builder.h"
#include "wordformat/word_colour_convert.h"

TEST(WordColourConvert, BordersByTypeAndVersion) {
    struct Case { uint8_t type, width; int version; int kind, first, gap, second; } cases[] = {
        {1, 8, 8, 1, 17, 17, 17},    // 20 twips
        {1, 8, 6, 1, 100, 100, 100}, // the same value in a Word 6/95 file: 120 twips
        {2, 4, 8, 1, 16, 8, 8},      // thick: twice the width
        {3, 8, 8, 2, 17, 17, 17},
        {11, 8, 8, 2, 8, 8, 17},
        {17, 8, 8, 2, 8, 17, 25},
        {0, 8, 8, 0, 0, 0, 0},
        {26, 8, 8, 0, 0, 0, 0},      // art borders are no line
    };
    for (const Case& c : cases) {
        Brc80 brc;
        brc.brcType = c.type;
        brc.dptLineWidth = c.width;
        brc.ico = 6;
        BorderLine line;
        ASSERT_EQ(1, ConvertBorder(&brc, &line, c.version));
        EXPECT_EQ(c.kind, line.type) << int(c.type);
        EXPECT_EQ(c.first, line.width) << int(c.type);
        if (c.kind == 2) {
            EXPECT_EQ(c.gap, line.gap) << int(c.type);
            EXPECT_EQ(c.second, line.secondWidth) << int(c.type);
        }
    }
    // A Word 6/95 width code 6 or 7 of a single line is dotted or dashed.
    Brc80 dotted;
    dotted.brcType = 1;
    dotted.dptLineWidth = 6;
    BorderLine line;
    ConvertBorder(&dotted, &line, 6);
    EXPECT_EQ(1, line.type);
    EXPECT_EQ(13, line.width);  // width 1
}

TEST(WordColourConvert, ShadingColoursAndDates) {
    ShippedTexts texts;
    ASSERT_TRUE(LoadBuiltInColours());
    DocumentColours own;
    SelectDocumentColours(&own);
    Shading s;
    Shd80 none;
    ConvertShading(&none, &s);
    EXPECT_EQ(0, s.pattern);
    Shd80 back;
    back.icoBack = 4;
    ConvertShading(&back, &s);
    EXPECT_EQ(1, s.pattern);
    EXPECT_EQ(3, s.colour1);
    EXPECT_EQ(100, s.percent);
    EXPECT_EQ(7, s.colour2);
    Shd80 half;
    half.ipat = 8;
    EXPECT_EQ(50, ConvertShading(&half, &s));
    int grey = ComputeShadingColor(&s);
    ASSERT_GT(grey, 0);
    COLORREF rgb = GetColourRGB(uint16_t(grey - 1));
    EXPECT_EQ(GetRValue(rgb), GetGValue(rgb));
    EXPECT_GT(GetRValue(rgb), 100);
    EXPECT_LT(GetRValue(rgb), 160);
    EXPECT_EQ(0, ConvertColorToIndex(0));
    EXPECT_EQ(0, ConvertColorToIndex(0xFF000000u));
    int index = ConvertColorToIndex(0x00808080u);
    COLORREF c = GetColourRGB(uint16_t(index));
    EXPECT_EQ(127, GetRValue(c));
    EXPECT_EQ(127, GetBValue(c));
    Dttm zero;
    EXPECT_EQ(0, ConvertDateTime(&zero));
    Dttm day;
    day.mint = 30;
    day.hr = 12;
    day.dom = 2;
    day.mon = 1;
    day.yr = 100;  // 2000
    EXPECT_GT(ConvertDateTime(&day), 946000000);
    EXPECT_EQ(-1, SumBytes(nullptr, 4));
    SelectBuiltInColoursOnly();
    FreeDocumentColours(&own);
}
