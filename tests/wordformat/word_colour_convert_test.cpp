// Word borders, shading, colours and dates in the document's terms.
#include <gtest/gtest.h>

#include "docmodel/border_format.h"
#include "base/int_math.h"
#include "graphics/colours.h"
#include "tests/support/shell_language_builder.h"
#include "wordformat/word_colour_convert.h"
#include "drawing/render/attribute_records.h"

// Widths come out in 1/1200 inch. Version 8 counts eighths of a point, so 8 is 20 twips, and 20 *
// 1200 / 1440 rounds to 17. Version 6 counts 15 twips, so 8 is 120 twips or 100 units. For the
// thick line, 10 twips round to 8 before doubling, which gives 16.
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
        // The gap and second width are checked for double lines only; for the other kinds the last
        // two columns of the table are not used.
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
    // Code 6 is a line style here and not a width of 6: the line is treated as width 1, and 15
    // twips are 12.5 units, rounded to 13.
    EXPECT_EQ(13, line.width);  // width 1
}

TEST(WordColourConvert, PictureBordersBecomeTheFrameOutline) {
    ShippedTexts texts;
    ASSERT_TRUE(LoadBuiltInColours());
    // The first border with a line wins; a double line sums its parts.
    Brc80 brcs[4];
    brcs[1].brcType = 3;
    brcs[1].dptLineWidth = 8;
    brcs[1].ico = 6;  // red
    brcs[2].brcType = 1;
    brcs[2].dptLineWidth = 24;
    LineAttributes line{};
    // The first entry has no line and is passed over. The second gives 17 + 17 + 17 = 51, and the
    // third is ignored although it is wider.
    ConvertObjectBorders(&line, brcs, 4, 8);
    EXPECT_EQ(1, line.present);
    EXPECT_EQ(2, line.lineCount);
    EXPECT_EQ(17, line.lineWidths[0]);
    EXPECT_EQ(17, line.lineGap);
    EXPECT_EQ(17, line.lineWidths[1]);
    EXPECT_EQ(51, line.width);
    // Word's colour numbers are one above the palette index, so ico 6 is entry 5.
    EXPECT_EQ(GetColourRGB(5), line.color);
    ConvertObjectBorders(&line, brcs + 2, 2, 8);
    EXPECT_EQ(1, line.lineCount);
    EXPECT_EQ(50, line.width);
    Brc80 none[4];
    // The same record is used again on purpose: present was 1 after the calls above and must be
    // set back to 0.
    ConvertObjectBorders(&line, none, 4, 8);
    EXPECT_EQ(0, line.present);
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
    // icoBack 4 becomes palette index 3, as the main colour at 100 percent.
    EXPECT_EQ(3, s.colour1);
    EXPECT_EQ(100, s.percent);
    EXPECT_EQ(7, s.colour2);
    Shd80 half;
    half.ipat = 8;
    EXPECT_EQ(50, ConvertShading(&half, &s));
    // The result is one above the palette index, hence the check for more than 0 and the grey - 1
    // below.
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
    // The colour asked for has 128 in each component but reads back as 127, so going through an
    // index can shift a colour slightly.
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
    // Years count from 1900. The date is 946816200 as UTC seconds since 1970; the bound is about
    // nine days lower, so the check holds in any time zone.
    EXPECT_GT(ConvertDateTime(&day), 946000000);
    EXPECT_EQ(-1, SumBytes(nullptr, 4));
    // The built-in colours are selected before own is freed, so that the current selection does
    // not point at a freed table.
    SelectBuiltInColoursOnly();
    FreeDocumentColours(&own);
}

// The reverse of the reading tests: 17 units are 20 twips, which is 8 eighths of a point in
// version 8 but rounds to 1 in steps of 15 twips in version 6.
TEST(WordColourConvert, WriterSide) {
    BorderLine single{};
    single.type = 1;
    single.width = 17;
    Brc80 brc;
    ASSERT_EQ(1, BorderLineToBorder80(&single, &brc, 8));
    EXPECT_EQ(8, brc.dptLineWidth);
    EXPECT_EQ(1, brc.brcType);
    ASSERT_EQ(1, BorderLineToBorder80(&single, &brc, 6));
    EXPECT_EQ(1, brc.dptLineWidth);
    BorderLine twoLines{};
    twoLines.type = 2;
    twoLines.width = 10;
    twoLines.gap = 20;
    twoLines.secondWidth = 10;
    ASSERT_EQ(1, BorderLineToBorder80(&twoLines, &brc, 8));
    EXPECT_EQ(3, brc.brcType);
    // 20 units are 24 twips, and 24 * 576 / 1440 = 9.6 rounds to 10 eighths of a point.
    EXPECT_EQ(MulDivRound(MulDivRound(20, 1440, 1200), 576, 1440), brc.dptLineWidth);
    EXPECT_EQ(0, BorderLineToBorder80(nullptr, &brc, 8));
    Brc80 none;
    Brc wide;
    Border80ToBorder(&none, &wide, 5);
    EXPECT_EQ(kWordAutoColour, wide.cv);

    // Tints map to a fixed set of patterns, so different percentages can share one, as 96 and 97
    // do. The ends are exact: 100 is solid (1) and 0 is no pattern.
    struct Case { int percent; uint8_t ipat; } tints[] = {{100, 1}, {97, 62}, {96, 62}, {50, 8}, {25, 5}, {10, 3}, {2, 35}, {0, 0}};
    for (const Case& c : tints) {
        Shading s{};
        s.pattern = 1;
        s.percent = uint8_t(c.percent);
        s.colour2 = 7;
        Shd80 shd;
        ShadingToShd80(&s, &shd, 8);
        EXPECT_EQ(c.ipat, shd.ipat) << c.percent;
        EXPECT_EQ(0, shd.icoBack);
    }
    Dttm d;
    // An empty date converts to time 0, and this call passes that 0 back through TimeToDateTime;
    // its result is not checked.
    TimeToDateTime(ConvertDateTime(&d), &d);
    Dttm day;
    day.mint = 30;
    day.hr = 12;
    day.dom = 2;
    day.mon = 1;
    day.yr = 100;
    Dttm back;
    TimeToDateTime(ConvertDateTime(&day), &back);
    EXPECT_EQ(30, back.mint);
    EXPECT_EQ(2, back.dom);
    EXPECT_EQ(1, back.mon);
    EXPECT_EQ(100, back.yr);
}
