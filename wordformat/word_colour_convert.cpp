/*
 * Converts borders, shading, colours and dates between Word's records and the program's own
 * structures, largely in both directions. Colours pass between RGB values, indexes into the shared
 * colour list, and Word's small colour numbers, which lie one above the index and use 0 for
 * automatic. ConvertColorToIndex may add to that list; the other conversions reach it through that
 * function or just read colours from it. Shading patterns go through fixed tables, whose reverse
 * is kept separately in ShadingToShd80. A version below 8 selects other width units and a narrower
 * choice of colours.
 */
#include "wordformat/word_colour_convert.h"

#include <cstring>

#include "base/int_math.h"
#include "base/time_values.h"
#include "docmodel/border_format.h"
#include "docmodel/section.h"
#include "drawing/render/attribute_records.h"
#include "graphics/colours.h"

namespace {

// Read at ipat minus the first value of the range, so order matters: ipat 5 reads entry 3, 25
// percent. A change here needs the matching change in ShadingToShd80.
constexpr uint8_t kPercentOfPattern[] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};      // ipat 2-13
constexpr uint8_t kHatchOfPattern[] = {12, 11, 9, 8, 13, 10, 6, 5, 3, 2, 7, 4};              // ipat 14-25
constexpr uint8_t kFinePercent[] = {3, 8, 13, 15, 18, 23, 28, 33, 35, 38, 43, 45, 48, 53,    // ipat 35-61
                                    55, 58, 63, 65, 68, 73, 78, 83, 85, 88, 93, 95, 98};

}  // namespace

int ConvertBorder(const Brc80* brc, BorderLine* line, int version) {
    std::memset(line, 0, sizeof *line);
    int type = brc->brcType;
    int width = brc->dptLineWidth;
    // In the older form widths 6 and 7 are codes for dotted and dashed lines, as MapBorderToWord6
    // writes them, so they become the type and the line gets width 1.
    if (version < 8 && (width == 6 || width == 7)) {
        type = width;
        width = 1;
    }
    // One unit is 2.5 twips from version 8 on and 15 before. Width 8 gives 20 twips and then 17 in
    // 1200ths of an inch; an old width of 2 gives 30 twips and 25.
    int twips = version >= 8 ? width * 1440 / 576 : width * 3 * 1440 / 288;
    int e = MulDivRound(twips, 1200, 1440);
    line->width = line->gap = line->secondWidth = int16_t(e);
    // Stored colours lie one above the index; 0, the automatic colour, becomes index 0.
    line->colour = int16_t(brc->ico ? brc->ico - 1 : 0);
    auto twoLines = [&](int first, int gap, int second) {
        line->type = 2;
        line->width = int16_t(first);
        line->gap = int16_t(gap);
        line->secondWidth = int16_t(second);
    };
    switch (type) {
    // Clears the widths and colour set above as well. The function returns 1 even so, and callers
    // recognise a missing border by type 0.
    case 0: std::memset(line, 0, sizeof *line); break;
    // Line styles without a counterpart here are drawn as one plain line.
    case 1: case 5: case 6: case 7: case 8: case 9: case 20: case 22: case 23: case 24: case 25:
        line->type = 1;
        break;
    case 2: line->type = 1; line->width = int16_t(2 * e); break;
    case 3: case 10: case 21: twoLines(e, e, e); break;
    case 11: twoLines(8, 8, e); break;
    case 12: case 13: twoLines(e, 8, 8); break;
    case 14: twoLines(e / 2, e / 2, e); break;
    case 15: case 16: twoLines(e, e / 2, e / 2); break;
    case 17: twoLines(8, e, 25); break;
    case 18: case 19: twoLines(25, e, 8); break;
    default: std::memset(line, 0, sizeof *line); break;
    }
    return 1;
}

int ConvertShading(const Shd80* shd, Shading* s) {
    std::memset(s, 0, sizeof *s);
    s->colour1 = int16_t(shd->icoFore ? shd->icoFore - 1 : 0);
    // An automatic background becomes index 7, just as in ConvertColorShading.
    s->colour2 = int16_t(shd->icoBack ? shd->icoBack - 1 : 7);
    s->pattern = 1;
    s->percent = 100;
    int ipat = shd->ipat;
    if (ipat == 1) {
        s->percent = 100;
    } else if (ipat >= 2 && ipat <= 13) {
        s->percent = kPercentOfPattern[ipat - 2];
    } else if (ipat >= 14 && ipat <= 25) {
        s->pattern = kHatchOfPattern[ipat - 14];
    } else if (ipat >= 35 && ipat <= 61) {
        s->percent = kFinePercent[ipat - 35];
    } else if (ipat == 62) {
        s->percent = 97;
    } else if (shd->icoBack) {
        // With no listed pattern but a background colour, the area is filled with that colour:
        // icoBack 3 gives colour1 2 at 100 percent over index 7.
        s->colour1 = s->colour2;
        s->colour2 = 7;
        s->percent = 100;
    } else {
        s->pattern = 0;
        s->percent = 0;
    }
    // The share of the second colour: 25 percent leaves 75. Hatches keep percent at 100 and so get
    // 0.
    s->percent2 = uint8_t(100 - s->percent);
    return s->percent;
}

void ConvertColorShading(uint32_t cvFore, uint32_t cvBack, uint16_t ipat, Shading* s) {
    int back = cvBack == kWordAutoColour ? 7 : ConvertColorToIndex(cvBack);
    int fore = cvFore == kWordAutoColour ? 0 : ConvertColorToIndex(cvFore);
    // A clear pattern over an explicit background is stored as 0 percent of the first colour and
    // 100 of the second. It returns early because ConvertShading would move the background into
    // colour1.
    if (ipat == 0 && cvBack != kWordAutoColour) {
        std::memset(s, 0, sizeof *s);
        s->pattern = 1;
        s->percent = 0;
        s->percent2 = 100;
        s->colour1 = int16_t(fore);
        s->colour2 = int16_t(back);
        return;
    }
    Shd80 shd;
    // These five-bit values only steer the choice inside ConvertShading; the colours it sets are
    // replaced by the full indexes afterwards.
    shd.icoFore = uint8_t(fore & 31);
    shd.icoBack = uint8_t(back & 31);
    shd.ipat = uint8_t(ipat);
    ConvertShading(&shd, s);
    s->colour1 = int16_t(fore);
    s->colour2 = int16_t(back);
    // A solid pattern whose foreground is index 0 or 7 gives way to a real background colour: fore
    // 0 and back 5 paint a solid 5.
    if (ipat == 1 && (fore == 0 || fore == 7) && back != 0 && back != 7) {
        s->colour1 = int16_t(back);
        s->colour2 = 7;
        s->percent2 = 0;
    } else if (ipat == 0) {
        // Reached only with an automatic background, since the explicit one returned above, so
        // nothing is painted.
        s->pattern = 0;
        s->percent = 0;
        s->percent2 = 0;
    }
}

int ComputeShadingColor(const Shading* s) {
    // Answers one above the colour index, which leaves 0 free for patterns that have no single
    // painted colour.
    if (s->pattern != 1) return 0;
    return ConvertColorToIndex(ShadingPaintedColour(*s)) + 1;
}

void ConvertWordShading(const Shd& shd, const Shd80& shd80, Shading* shading) {
    // Any value other than the default makes the newer record win; otherwise the older one is
    // used.
    if (shd.cvFore != kWordAutoColour || shd.cvBack != kWordAutoColour || shd.ipat)
        ConvertColorShading(shd.cvFore, shd.cvBack, shd.ipat, shading);
    else
        ConvertShading(&shd80, shading);
}

int ConvertColorToIndex(uint32_t cv) {
    if (cv == 0 || cv == kWordAutoColour) return 0;
    uint8_t rgb[4] = {0, 0, 0, 0};
    // A set top byte marks a grey level in the low byte: 0 gives 255, 100 gives 127 and 200 gives
    // 0. Higher levels are held at 0, as the formula would go negative.
    if (cv >> 24) {
        int level = cv & 0xFF;
        int v = level <= 200 ? 255 * (200 - level) / 200 : 0;
        rgb[0] = rgb[1] = rgb[2] = uint8_t(v);
    } else {
        rgb[0] = uint8_t(cv);
        rgb[1] = uint8_t(cv >> 8);
        rgb[2] = uint8_t(cv >> 16);
    }
    // Makes 128 and 127 share one entry, 127 being the middle level used by QuantizeColorChannel.
    for (int i = 0; i < 3; ++i)
        if (rgb[i] == 128) rgb[i] = 127;
    // The colour list answers one below the index it keeps the colour at.
    int index = FindOrAddColour(1, rgb, nullptr) + 1;
    return index < 0 ? 0 : index;
}

// Reduces a channel to three levels: 132 gives 0, 133 gives 127 and 170 gives 255.
int QuantizeColorChannel(int value) { return value < 133 ? 0 : value >= 170 ? 255 : 127; }

int ColorIndexToIco(int index) {
    if (index < 16) return index;
    COLORREF c = GetColourRGB(uint16_t(index));
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    // Tested before the channels are reduced, because a grey of 192 would turn into 255 in each
    // and come out as 7 instead of 15.
    if (r >= 160 && r <= 224 && g >= 160 && g <= 224 && b >= 160 && b <= 224) return 15;
    int qr = QuantizeColorChannel(r), qg = QuantizeColorChannel(g), qb = QuantizeColorChannel(b);
    int s = r + g + b;
    // All channels are lit, so the sum separates mid grey from white: three times 150 is 450 and
    // gives 14.
    if (qr && qg && qb) return s < 510 ? 14 : 7;
    if (!qr && !qg && qb) return qb == 255 ? 1 : 8;
    if (!qr && qg && qb) return s < 256 ? 9 : 2;
    if (!qr && qg && !qb) return qg == 255 ? 3 : 10;
    if (qr && !qg && qb) return s < 256 ? 11 : 4;
    if (qr && !qg && !qb) return qr == 255 ? 5 : 12;
    if (qr && qg && !qb) return s < 256 ? 13 : 6;
    return 0;
}

int32_t ConvertDateTime(const Dttm* dttm) {
    // A record of zeros means no date and gives 0, the same answer as a failed conversion.
    if (!dttm || (!dttm->mint && !dttm->hr && !dttm->dom && !dttm->mon && !dttm->yr && !dttm->wdy)) return 0;
    CalendarTime t{};
    t.minute = dttm->mint;
    t.hour = dttm->hr;
    t.day = dttm->dom;
    // The record counts months from 1, the calendar structure from 0; TimeToDateTime adds the 1
    // back.
    t.month = dttm->mon - 1;
    t.year = dttm->yr;
    t.weekDay = dttm->wdy;
    t.isDaylightSaving = -1;
    int32_t value = MakeTime(&t);
    return value < 0 ? 0 : value;
}

int32_t SumBytes(const uint8_t* block, int32_t n) {
    // Bad arguments give -1, which no sum of a short block can be; an empty block gives 0.
    if (!block || n < 0) return -1;
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += block[i];
    return sum;
}

void ShadingToShd80(const Shading* s, Shd80* shd, int version) {
    ResetShading(shd);
    if (!s) return;
    if (s->pattern == 1) {
        // ipat by the first percentage, from the nearest stored tint.
        struct Band { int low; uint8_t ipat; };
        // Sorted downwards, so the first band whose lower bound is reached wins: 50 stops at 49
        // and gives ipat 8, 48 stops at 47 and gives ipat 47. The order must be kept when adding
        // bands.
        static const Band kBands[] = {
            {100, 1}, {98, 61}, {96, 62}, {94, 60}, {92, 59}, {89, 13}, {87, 58}, {84, 57}, {82, 56}, {79, 12},
            {77, 55}, {74, 11}, {72, 54}, {69, 10}, {67, 53}, {64, 52}, {62, 51}, {59, 9}, {57, 50}, {54, 49},
            {52, 48}, {49, 8}, {47, 47}, {44, 46}, {42, 45}, {39, 7}, {37, 44}, {34, 43}, {32, 42}, {29, 6},
            {27, 41}, {24, 5}, {22, 40}, {19, 4}, {17, 39}, {14, 38}, {12, 37}, {9, 3}, {7, 36}, {4, 2}, {1, 35},
            {0, 0},
        };
        const int p = s->percent;
        for (const Band& b : kBands)
            if (p >= b.low) {
                shd->ipat = b.ipat;
                break;
            }
        if (p == 96 || p == 97) shd->ipat = 62;
    } else if (s->pattern >= 2 && s->pattern <= 13) {
        // The reverse of kHatchOfPattern: pattern 12 reads entry 10 and gives ipat 14, which maps
        // back to 12.
        static const uint8_t kHatch[] = {23, 22, 25, 21, 20, 24, 17, 16, 19, 15, 14, 18};
        shd->ipat = kHatch[s->pattern - 2];
    } else {
        return;
    }
    // Before version 8, indexes 16 to 19 and 20 to 23 are folded into 15 and 14 without looking at
    // their RGB values.
    auto fold = [version](int index) {
        if (version < 8 && index >= 16 && index <= 19) return 15;
        if (version < 8 && index >= 20 && index <= 23) return 14;
        return index;
    };
    int fore = fold(s->colour1), back = fold(s->colour2);
    // Index 0 in front and 7 behind are the defaults and are stored as 0, automatic. Any other is
    // stored one higher, so 5 becomes 6 and ConvertShading reads it back as 5.
    shd->icoFore = uint8_t(fore != 0 ? ColorIndexToIco(fore) + 1 : 0);
    shd->icoBack = uint8_t(back != 7 ? ColorIndexToIco(back) + 1 : 0);
}

void TimeToDateTime(int32_t time, Dttm* dttm) {
    *dttm = Dttm{};
    CalendarTime* t = ToLocalTime(&time);
    // On failure the record stays all zero, which ConvertDateTime reads as no date.
    if (!t) return;
    dttm->mint = uint8_t(t->minute);
    dttm->hr = uint8_t(t->hour);
    dttm->dom = uint8_t(t->day);
    dttm->mon = uint8_t(t->month + 1);
    // The year field of the record has nine bits.
    dttm->yr = uint16_t(t->year & 0x1FF);
    dttm->wdy = uint8_t(t->weekDay);
}

int SectionsNearlyEqual(const Section* a, const Section* b) {
    // Measurements may differ by up to 3 units; orientation, gutter, flags and paper bins must
    // match exactly.
    auto within4 = [](int x, int y) { return (x > y ? x - y : y - x) < 4; };
    return within4(a->pageLeft, b->pageLeft) && within4(a->pageTop, b->pageTop) && within4(a->pageWidth, b->pageWidth) &&
                   within4(a->pageHeight, b->pageHeight) && within4(a->marginLeft, b->marginLeft) &&
                   within4(a->marginTop, b->marginTop) && within4(a->marginRight, b->marginRight) &&
                   within4(a->marginBottom, b->marginBottom) && a->orientation == b->orientation &&
                   a->gutter == b->gutter && a->flags == b->flags && a->firstPageSource.bin == b->firstPageSource.bin &&
                   a->otherPagesSource.bin == b->otherPagesSource.bin
               ? 1
               : 0;
}

int BorderLineToBorder80(const BorderLine* line, Brc80* brc, int version) {
    if (!line || !brc) return 0;
    ResetBorder80(brc);
    // Other line types succeed too and leave the record without a border.
    if (line->type != 1 && line->type != 2) return 1;
    brc->brcType = line->type == 1 ? 1 : 3;
    // The older cap of 64 comes to 77 twips and a stored width of 5, which stays below the codes 6
    // and 7 for dotted and dashed lines.
    const int cap = version >= 8 ? 544 : 64;
    auto capped = [cap](int v) { return v > cap ? cap : v; };
    int width = capped(line->width);
    if (line->type == 2) {
        int gap = capped(line->gap), second = capped(line->secondWidth);
        // The record has a single width, so the widest of the two lines and the gap is stored: 8,
        // 17, 8 gives 17.
        if (gap > width) width = gap;
        if (second > width) width = second;
    }
    brc->ico = uint8_t(line->colour + 1);
    int twips = MulDivRound(width, 1440, 1200);
    int stored = version >= 8 ? MulDivRound(twips, 576, 1440) : MulDivRound(twips, 288, 4320);
    brc->dptLineWidth = uint8_t(stored);
    return 1;
}

void Border80ToBorder(const Brc80* brc80, Brc* brc, int colourIndex) {
    ResetBorder(brc);
    // The colour comes from the caller's index, not from the ico field; a missing border gets the
    // automatic colour.
    brc->cv = brc80->brcType == 0 ? kWordAutoColour : uint32_t(GetColourRGB(uint16_t(colourIndex)));
    brc->dptLineWidth = brc80->dptLineWidth;
    brc->brcType = brc80->brcType;
    brc->word3 = uint16_t((brc80->dptSpace & 31) | (brc80->fShadow & 1) << 5 | (brc80->fFrame & 1) << 6 |
                          (brc80->reserved & 1) << 7);
}

void ConvertObjectBorders(LineAttributes* line, const Brc80* brcs, int count, int version) {
    InitLineAttributes(line);
    line->present = 0;
    for (int i = 0; i < count; ++i) {
        BorderLine border;
        ConvertBorder(&brcs[i], &border, version);
        // The first visible border stands for the whole object, and the loop returns once it has
        // been copied. With none, present stays 0.
        if (!border.type) continue;
        line->present = 1;
        line->color = GetColourRGB(uint16_t(border.colour));
        if (border.type == 2) {
            line->lineCount = 2;
            line->lineWidths[0] = border.width;
            line->lineWidths[1] = border.secondWidth;
            line->lineGap = border.gap;
            // The total covers both lines and the gap between them: 17, 17, 17 gives 51.
            line->width = border.width + border.gap + border.secondWidth;
        } else {
            line->width = border.width;
        }
        return;
    }
}
