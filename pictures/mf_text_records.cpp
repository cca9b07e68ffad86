// The two text records of metafiles, TextOut and ExtTextOut: the text is
// measured with a system font made from the player's font at the device
// height, aligned, entered into the bounds, and handed to the device.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/code_pages.h"
#include "pictures/mf_player.h"

// The font record's fields in a system font description; the caller sets
// height and width.
void FillPlayerLogFont(const PlayerFont* font, LOGFONTA* lf) {
    lf->lfEscapement = font->escapement;
    lf->lfOrientation = font->orientation;
    lf->lfWeight = font->weight;
    lf->lfItalic = font->italic;
    lf->lfUnderline = font->underline;
    lf->lfStrikeOut = font->strikeOut;
    lf->lfCharSet = font->charset;
    lf->lfOutPrecision = font->outPrecision;
    lf->lfClipPrecision = font->clipPrecision;
    lf->lfQuality = font->quality;
    lf->lfPitchAndFamily = font->pitchAndFamily;
    if (font->faceName) {
        std::strncpy(lf->lfFaceName, font->faceName, LF_FACESIZE - 1);
        lf->lfFaceName[LF_FACESIZE - 1] = 0;
    }
}

namespace {

struct TextMetricsResult {
    double width;     // text width without the overhang
    double overhang;
    double ascent;
    double height;
};

TextMetricsResult MeasureText(const PlayerDC* dc, const PlayerFont* font, double fontHeight, double ratio,
                              const char* text, int len) {
    LOGFONTA lf = {};
    lf.lfHeight = TruncToInt32(std::clamp(fontHeight, -1e6, 1e6));
    lf.lfWidth = std::fabs(ratio) > 0.0001 ? TruncToInt32(std::clamp(ratio * fontHeight, -1e6, 1e6)) : 0;
    FillPlayerLogFont(font, &lf);
    TextMetricsResult out = {};
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HFONT hfont = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(mem, hfont);
    TEXTMETRICW tm = {};
    GetTextMetricsW(mem, &tm);
    wchar_t stack[256];
    wchar_t* wide = len < 255 ? stack : static_cast<wchar_t*>(std::malloc((size_t(len) + 1) * sizeof(wchar_t)));
    SIZE extent = {};
    if (wide) {
        const int units = MultiByteToWide(CharsetToCodePage(font->charset), text, len, wide, len + 1);
        GetTextExtentPoint32W(mem, wide, units, &extent);
        if (wide != stack) std::free(wide);
    }
    const double width = double(extent.cx) + double(dc->charExtra) * len + dc->breakExtra;
    out.width = width - tm.tmOverhang;
    out.overhang = tm.tmOverhang;
    out.ascent = tm.tmAscent;
    out.height = tm.tmHeight;
    SelectObject(mem, old);
    DeleteObject(hfont);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return out;
}

}  // namespace

void PlayText(MetafilePlayer* player, const MetafileRecord& r) {
    PlayerState* s = player->state;
    PlayerDC* dc = s->dc;
    const bool ext = r.function == 0x0A32;
    const bool updateCp = (dc->textAlign & 1) != 0;
    int32_t x = s->curX, y = s->curY;
    uint32_t n = 0, stringWord = 0;
    uint16_t options = 0;
    DevicePoint rectTl{0, 0}, rectBr{0, 0};
    if (!ext) {
        n = GetParamU16(player, r, 0);
        stringWord = 1;
        if (!updateCp) {
            if (r.words <= 2) {
                SetPlayerError(player, kPlayerBadFormat);
                return;
            }
            x = GetParamS16(player, r, r.words - 1);
            y = GetParamS16(player, r, r.words - 2);
        }
    } else {
        if (!updateCp) {
            x = GetParamS16(player, r, 1);
            y = GetParamS16(player, r, 0);
        }
        n = GetParamU16(player, r, 2);
        options = GetParamU16(player, r, 3);
        stringWord = 4;
        if (options) {
            rectTl = LogicalToDevice(player, GetParamS16(player, r, 4), GetParamS16(player, r, 5));
            rectBr = LogicalToDevice(player, GetParamS16(player, r, 6), GetParamS16(player, r, 7));
            if (!PlayerIsPlaying(player) && !player->error) {
                ExtendPlayerBounds(player, rectTl.x, rectTl.y, 0);
                ExtendPlayerBounds(player, rectBr.x, rectBr.y, 0);
            }
            stringWord = 8;
        }
    }
    if (player->error) return;
    DevicePoint ref = LogicalToDevice(player, x, y);
    if (n == 0) return;
    // The string's bytes must lie inside the record.
    const uint32_t stringWords = (n + 1) / 2;
    if (uint64_t(stringWord) + stringWords > r.words) {
        SetPlayerError(player, kPlayerBadFormat);
        return;
    }
    auto* text = static_cast<char*>(PlayerAlloc(player, n + 1));
    if (!text) return;
    std::memcpy(text, r.params + 2 * stringWord, n);
    text[n] = 0;
    const PlayerFont* font = dc->font;
    const double fontHeight = font->height * std::fabs(dc->pixelHeight);
    // A font of height 0 has the ratio 0.
    const double ratio = font->height ? double(font->width) / font->height : 0.0;
    int32_t* advances = nullptr;
    double total = 0;
    const uint32_t after = stringWord + stringWords;
    if (ext && r.words >= after && r.words - after >= n) {
        advances = static_cast<int32_t*>(PlayerAlloc(player, (n + 1) * uint32_t(sizeof(int32_t))));
        if (!advances) {
            PlayerFree(player, text);
            return;
        }
        const double pw = GetPixelWidth(player);
        double remainder = 0;
        int16_t sum = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const uint16_t a = GetParamU16(player, r, after + i);
            const double d = a * pw;
            advances[i] = TruncToInt32(d);
            remainder += d - std::trunc(d);
            if (remainder > 1) {
                if (advances[i] < INT32_MAX) advances[i] += 1;
                remainder -= 1;
            }
            if (i + 1 < n) sum = int16_t(sum + a);
        }
        total = std::trunc(sum * pw);
        advances[n] = TruncToInt32(total);
    }
    const double theta = -font->escapement / 10.0 * 3.14159265358979323846 / 180.0;
    const double c = std::cos(theta), sn = std::sin(theta);
    auto rot = [&](double dx, double dy) { return DevicePoint{float(dx * c - dy * sn), float(dx * sn + dy * c)}; };
    const int len = int(std::strlen(text));
    if (len == 0) {
        PlayerFree(player, text);
        PlayerFree(player, advances);
        return;
    }
    const char* measured = advances ? text + len - 1 : text;
    const TextMetricsResult m =
        MeasureText(dc, font, fontHeight, ratio, measured, advances ? 1 : len);
    if (dc->textAlign & 8) {
        const DevicePoint d = rot(0, -m.ascent);
        ref.x += d.x, ref.y += d.y;
    }
    total += m.width;
    if (advances) advances[len] = TruncToInt32(double(advances[len]) + m.width);
    const double H = m.height;
    DevicePoint corners[4];
    auto set = [&](DevicePoint a, DevicePoint b, DevicePoint e, DevicePoint f) {
        corners[0] = a, corners[1] = b, corners[2] = e, corners[3] = f;
        for (DevicePoint& q : corners) q = DevicePoint{ref.x + q.x, ref.y + q.y};
    };
    const int align = dc->textAlign & 6;
    const int32_t totalInt = TruncToInt32(total);
    if (align == 6) {
        const int32_t h = totalInt / 2;
        set(rot(-h, H), rot(h, H), rot(-h, 0), rot(h, 0));
        const DevicePoint d = rot(-(totalInt / 2), 0);
        ref.x += d.x, ref.y += d.y;
    } else if (align == 2) {
        set(rot(-total, H), rot(0, H), rot(-total, 0), rot(0, 0));
        const DevicePoint d = rot(-total, 0);
        ref.x += d.x, ref.y += d.y;
        if (updateCp) {
            const LogicalPoint lp = DeviceToLogical(player, ref.x, ref.y);
            s->curX = lp.x, s->curY = lp.y;
        }
    } else {
        set(rot(0, H), rot(total, H), rot(0, 0), rot(total, 0));
        if (updateCp) {
            const DevicePoint d = rot(total + m.overhang, 0);
            const LogicalPoint lp = DeviceToLogical(player, ref.x + d.x, ref.y + d.y);
            s->curX = lp.x, s->curY = lp.y;
        }
    }
    for (const DevicePoint& q : corners) ExtendPlayerBounds(player, q.x, q.y, 0);
    if (PlayerIsPlaying(player) && player->device->DrawText) {
        TextArgs args{dc, ref, rectTl, rectBr, {corners[0], corners[1], corners[2], corners[3]}, text, options,
                      fontHeight, ratio};
        player->device->DrawText(player, &args, advances);
    }
    PlayerFree(player, text);
    PlayerFree(player, advances);
}
