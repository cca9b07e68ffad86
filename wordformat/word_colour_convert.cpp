#include "wordformat/word_colour_convert.h"

#include <cstring>

#include "base/int_math.h"
#include "base/time_values.h"
#include "docmodel/border_format.h"
#include "graphics/colours.h"

namespace {

constexpr uint8_t kPercentOfPattern[] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};      // ipat 2-13
constexpr uint8_t kHatchOfPattern[] = {12, 11, 9, 8, 13, 10, 6, 5, 3, 2, 7, 4};              // ipat 14-25
constexpr uint8_t kFinePercent[] = {3, 8, 13, 15, 18, 23, 28, 33, 35, 38, 43, 45, 48, 53,    // ipat 35-61
                                    55, 58, 63, 65, 68, 73, 78, 83, 85, 88, 93, 95, 98};

int Tint(int channel, int percent) {
    int v = channel + MulDivRound(100 - percent, 255 - channel, 100);
    return v & 0xFF;
}

}  // namespace

int ConvertBorder(const Brc80* brc, BorderLine* line, int version) {
    std::memset(line, 0, sizeof *line);
    int type = brc->brcType;
    int width = brc->dptLineWidth;
    if (version < 8 && (width == 6 || width == 7)) {
        type = width;
        width = 1;
    }
    int twips = version >= 8 ? width * 1440 / 576 : width * 3 * 1440 / 288;
    int e = MulDivRound(twips, 1200, 1440);
    line->width = line->gap = line->secondWidth = int16_t(e);
    line->colour = int16_t(brc->ico ? brc->ico - 1 : 0);
    auto twoLines = [&](int first, int gap, int second) {
        line->type = 2;
        line->width = int16_t(first);
        line->gap = int16_t(gap);
        line->secondWidth = int16_t(second);
    };
    switch (type) {
    case 0: std::memset(line, 0, sizeof *line); break;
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
        s->colour1 = s->colour2;
        s->colour2 = 7;
        s->percent = 100;
    } else {
        s->pattern = 0;
        s->percent = 0;
    }
    s->percent2 = uint8_t(100 - s->percent);
    return s->percent;
}

void ConvertColorShading(uint32_t cvFore, uint32_t cvBack, uint16_t ipat, Shading* s) {
    int back = cvBack == kWordAutoColour ? 7 : ConvertColorToIndex(cvBack);
    int fore = cvFore == kWordAutoColour ? 0 : ConvertColorToIndex(cvFore);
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
    shd.icoFore = uint8_t(fore & 31);
    shd.icoBack = uint8_t(back & 31);
    shd.ipat = uint8_t(ipat);
    ConvertShading(&shd, s);
    s->colour1 = int16_t(fore);
    s->colour2 = int16_t(back);
    if (ipat == 1 && (fore == 0 || fore == 7) && back != 0 && back != 7) {
        s->colour1 = int16_t(back);
        s->colour2 = 7;
        s->percent2 = 0;
    } else if (ipat == 0) {
        s->pattern = 0;
        s->percent = 0;
        s->percent2 = 0;
    }
}

int ComputeShadingColor(const Shading* s) {
    if (s->pattern != 1) return 0;
    COLORREF a = GetColourRGB(uint16_t(s->colour1)), b = GetColourRGB(uint16_t(s->colour2));
    uint8_t mixed[3];
    const int ca[3] = {GetRValue(a), GetGValue(a), GetBValue(a)};
    const int cb[3] = {GetRValue(b), GetGValue(b), GetBValue(b)};
    for (int i = 0; i < 3; ++i) {
        int first = Tint(ca[i], s->percent), second = Tint(cb[i], s->percent2);
        mixed[i] = uint8_t((255 - ((255 - first) + (255 - second))) & 0xFF);
    }
    return ConvertColorToIndex(uint32_t(mixed[0]) | uint32_t(mixed[1]) << 8 | uint32_t(mixed[2]) << 16) + 1;
}

int ConvertColorToIndex(uint32_t cv) {
    if (cv == 0 || cv == kWordAutoColour) return 0;
    uint8_t rgb[4] = {0, 0, 0, 0};
    if (cv >> 24) {
        int level = cv & 0xFF;
        int v = level <= 200 ? 255 * (200 - level) / 200 : 0;
        rgb[0] = rgb[1] = rgb[2] = uint8_t(v);
    } else {
        rgb[0] = uint8_t(cv);
        rgb[1] = uint8_t(cv >> 8);
        rgb[2] = uint8_t(cv >> 16);
    }
    for (int i = 0; i < 3; ++i)
        if (rgb[i] == 128) rgb[i] = 127;
    // The colour list answers one below the index it keeps the colour at.
    int index = FindOrAddColour(1, rgb, nullptr) + 1;
    return index < 0 ? 0 : index;
}

int QuantizeColorChannel(int value) { return value < 133 ? 0 : value >= 170 ? 255 : 127; }

int ColorIndexToIco(int index) {
    if (index < 16) return index;
    COLORREF c = GetColourRGB(uint16_t(index));
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (r >= 160 && r <= 224 && g >= 160 && g <= 224 && b >= 160 && b <= 224) return 15;
    int qr = QuantizeColorChannel(r), qg = QuantizeColorChannel(g), qb = QuantizeColorChannel(b);
    int s = r + g + b;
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
    if (!dttm || (!dttm->mint && !dttm->hr && !dttm->dom && !dttm->mon && !dttm->yr && !dttm->wdy)) return 0;
    CalendarTime t{};
    t.minute = dttm->mint;
    t.hour = dttm->hr;
    t.day = dttm->dom;
    t.month = dttm->mon - 1;
    t.year = dttm->yr;
    t.weekDay = dttm->wdy;
    t.isDaylightSaving = -1;
    int32_t value = MakeTime(&t);
    return value < 0 ? 0 : value;
}

int32_t SumBytes(const uint8_t* block, int32_t n) {
    if (!block || n < 0) return -1;
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += block[i];
    return sum;
}
