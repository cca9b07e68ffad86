#include "graphics/smoothed_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/bitmaps.h"
#include "services/alpha_blend.h"

namespace {

// One glyph's grey image: coverage 0..255 per pixel, placed from the pen
// at (left, -top) of the baseline.
struct GreyGlyph {
    int16_t left = 0, top = 0, width = 0, height = 0;
    bool missing = false;
    std::vector<uint8_t> coverage;
};

// A face's kept glyphs, and the characters it has (those it lacks are
// drawn by the system, which takes them from a linked face).
struct FontGlyphs {
    std::unordered_map<wchar_t, GreyGlyph> glyphs;
    std::vector<std::pair<wchar_t, wchar_t>> ranges;
    bool rangesRead = false;
};

std::map<std::string, FontGlyphs> gFonts;
size_t gKeptBytes = 0;
constexpr size_t kKeptBytesLimit = size_t(16) << 20;

// The blending surface, kept between runs and grown as needed.
HDC gSurfaceDC = nullptr;
HBITMAP gSurface = nullptr;
uint32_t* gSurfaceBits = nullptr;
int32_t gSurfaceWidth = 0, gSurfaceHeight = 0;
std::vector<uint8_t> gMask;

// The screen's depth and the system's smoothing choice, asked once until
// they change: each question goes through the system's list of displays,
// a round trip to the window server for every run of text drawn.
int gScreenBits = -1;
int gSystemSmooths = -1;

bool SystemSmooths() {
    if (gSystemSmooths < 0) {
        BOOL on = FALSE;
        gSystemSmooths = SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &on, 0) && on ? 1 : 0;
    }
    return gSystemSmooths != 0;
}

// The system's grey levels (0..64) raised a little, so that thin stems
// keep the weight they have on a printed page.
const uint8_t* CoverageLevels() {
    static uint8_t levels[65];
    static bool made = false;
    if (!made) {
        for (int i = 0; i <= 64; ++i) levels[i] = uint8_t(std::lround(255.0 * std::pow(i / 64.0, 1.0 / 1.25)));
        made = true;
    }
    return levels;
}

std::string FontKey(const LOGFONTW& lf) {
    LOGFONTW k = lf;
    const size_t len = wcsnlen(k.lfFaceName, LF_FACESIZE);
    for (size_t i = len; i < LF_FACESIZE; ++i) k.lfFaceName[i] = 0;
    return std::string(reinterpret_cast<const char*>(&k), sizeof k);
}

bool CurrentFont(HDC hdc, LOGFONTW* lf) {
    HGDIOBJ font = GetCurrentObject(hdc, OBJ_FONT);
    return font && GetObjectW(font, sizeof *lf, lf) == int(sizeof *lf);
}

// Scripts whose letters the system joins, reorders or shapes are left to
// it; Hebrew needs only its order, which `seenOrder` says it stands in.
bool DrawnInPlace(wchar_t c, bool seenOrder) {
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (seenOrder && ((c >= 0x0591 && c <= 0x05F4) || (c >= 0xFB1D && c <= 0xFB4F))) return true;
    if (c >= 0x0590 && c <= 0x1DFF) return c >= 0x10A0 && c <= 0x10FF;  // Georgian stands alone
    if (c >= 0xFB1D && c <= 0xFEFF) return false;
    return c >= 0x20;
}

bool FaceHas(HDC hdc, FontGlyphs& font, wchar_t c) {
    if (!font.rangesRead) {
        font.rangesRead = true;
        const DWORD size = GetFontUnicodeRanges(hdc, nullptr);
        if (size >= sizeof(GLYPHSET)) {
            std::vector<uint8_t> bytes(size);
            GLYPHSET* set = reinterpret_cast<GLYPHSET*>(bytes.data());
            set->cbThis = size;
            if (GetFontUnicodeRanges(hdc, set))
                for (DWORD i = 0; i < set->cRanges; ++i)
                    font.ranges.emplace_back(set->ranges[i].wcLow,
                                             wchar_t(set->ranges[i].wcLow + set->ranges[i].cGlyphs - 1));
        }
    }
    auto after = std::upper_bound(font.ranges.begin(), font.ranges.end(), c,
                                  [](wchar_t v, const std::pair<wchar_t, wchar_t>& r) { return v < r.first; });
    return after != font.ranges.begin() && c <= (after - 1)->second;
}

const GreyGlyph& GlyphOf(HDC hdc, FontGlyphs& font, wchar_t c) {
    auto found = font.glyphs.find(c);
    if (found != font.glyphs.end()) return found->second;
    GreyGlyph& g = font.glyphs[c];
    if (!FaceHas(hdc, font, c)) {
        g.missing = true;
        return g;
    }
    static const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm = {};
    const DWORD size = GetGlyphOutlineW(hdc, c, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &kIdentity);
    if (size == GDI_ERROR) {
        g.missing = true;
        return g;
    }
    if (size == 0) return g;  // a blank
    std::vector<uint8_t> rows(size);
    if (GetGlyphOutlineW(hdc, c, GGO_GRAY8_BITMAP, &gm, size, rows.data(), &kIdentity) == GDI_ERROR) {
        g.missing = true;
        return g;
    }
    const int32_t w = int32_t(gm.gmBlackBoxX), h = int32_t(gm.gmBlackBoxY);
    const int32_t pitch = (w + 3) & ~3;
    if (w <= 0 || h <= 0 || size_t(pitch) * size_t(h) > size) return g;
    g.left = int16_t(gm.gmptGlyphOrigin.x);
    g.top = int16_t(gm.gmptGlyphOrigin.y);
    g.width = int16_t(w);
    g.height = int16_t(h);
    g.coverage.resize(size_t(w) * size_t(h));
    const uint8_t* levels = CoverageLevels();
    for (int32_t row = 0; row < h; ++row)
        for (int32_t col = 0; col < w; ++col) {
            const uint8_t v = rows[size_t(row) * size_t(pitch) + size_t(col)];
            g.coverage[size_t(row) * size_t(w) + size_t(col)] = levels[v > 64 ? 64 : v];
        }
    gKeptBytes += g.coverage.size();
    return g;
}

bool EnsureSurface(HDC hdc, int32_t w, int32_t h) {
    if (gSurfaceDC && w <= gSurfaceWidth && h <= gSurfaceHeight) return true;
    const int32_t nw = w > gSurfaceWidth ? w + w / 2 : gSurfaceWidth;
    const int32_t nh = h > gSurfaceHeight ? h + h / 2 : gSurfaceHeight;
    if (!gSurfaceDC) gSurfaceDC = CreateCompatibleDC(hdc);
    if (!gSurfaceDC) return false;
    uint32_t* bits = nullptr;
    HBITMAP surface = CreateTrueColourSection(hdc, nw, nh, &bits);
    if (!surface) return false;
    SelectObject(gSurfaceDC, surface);
    if (gSurface) DeleteObject(gSurface);
    gSurface = surface;
    gSurfaceBits = bits;
    gSurfaceWidth = nw;
    gSurfaceHeight = nh;
    return true;
}

bool ContextTakesSmoothing(HDC hdc) {
    const DWORD kind = GetObjectType(hdc);
    if (kind != OBJ_DC && kind != OBJ_MEMDC) return false;
    if (GetDeviceCaps(hdc, TECHNOLOGY) != DT_RASDISPLAY) return false;
    // A memory context answers for the screen it is made for.
    if (ScreenColourBits(hdc) < 15) return false;
    if (GetMapMode(hdc) != MM_TEXT || GetGraphicsMode(hdc) != GM_COMPATIBLE || GetLayout(hdc) != 0) return false;
    return (GetTextAlign(hdc) & (TA_UPDATECP | TA_CENTER | TA_RIGHT | TA_RTLREADING)) == 0;
}

// The characters the face lacks, each stretch drawn by the system at its
// place (over the background already filled).
void DrawLackedGlyphs(HDC hdc, int32_t x, int32_t y, UINT options, const RECT* rect, const wchar_t* chars, int32_t n,
                      const int32_t* advances, FontGlyphs& font) {
    int32_t pen = x;
    for (int32_t i = 0; i < n;) {
        if (!GlyphOf(hdc, font, chars[i]).missing) {
            pen += advances[i++];
            continue;
        }
        int32_t j = i, width = 0;
        while (j < n && GlyphOf(hdc, font, chars[j]).missing) width += advances[j++];
        const int mode = SetBkMode(hdc, TRANSPARENT);
        ExtTextOutW(hdc, pen, y, options & ETO_CLIPPED, rect, chars + i, UINT(j - i), reinterpret_cast<const INT*>(advances + i));
        SetBkMode(hdc, mode);
        pen += width;
        i = j;
    }
}

}  // namespace

bool FontIsSmoothed(HDC hdc) {
    LOGFONTW lf;
    if (!CurrentFont(hdc, &lf)) return false;
    switch (lf.lfQuality) {
        case NONANTIALIASED_QUALITY: return false;
        case ANTIALIASED_QUALITY:
        case CLEARTYPE_QUALITY:
        case CLEARTYPE_NATURAL_QUALITY: return true;
        default: return SystemSmooths();
    }
}

int ScreenColourBits(HDC screen) {
    if (gScreenBits < 0) gScreenBits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    return gScreenBits;
}

void ForgetScreenSettings() {
    gScreenBits = -1;
    gSystemSmooths = -1;
}

void FlushSmoothedGlyphs() {
    gFonts.clear();
    gKeptBytes = 0;
}

bool DrawSmoothedGlyphs(HDC hdc, int32_t x, int32_t y, UINT options, const RECT* rect, const wchar_t* chars,
                        int32_t n, const int32_t* advances, bool seenOrder) {
    if (n <= 0 || !chars || !advances) return false;
    if (options & ~UINT(ETO_OPAQUE | ETO_CLIPPED)) return false;
    if (!ContextTakesSmoothing(hdc)) return false;
    LOGFONTW lf;
    if (!CurrentFont(hdc, &lf) || lf.lfEscapement || lf.lfOrientation || lf.lfUnderline || lf.lfStrikeOut) return false;
    if (!FontIsSmoothed(hdc)) return false;
    TEXTMETRICW tm;
    if (!GetTextMetricsW(hdc, &tm) || !(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR))) return false;
    const COLORREF colour = GetTextColor(hdc);
    if (colour == CLR_INVALID || (colour >> 24)) return false;
    for (int32_t i = 0; i < n; ++i)
        if (!DrawnInPlace(chars[i], seenOrder)) return false;

    if (gKeptBytes > kKeptBytesLimit) FlushSmoothedGlyphs();
    FontGlyphs& glyphs = gFonts[FontKey(lf)];
    const UINT align = GetTextAlign(hdc);
    const int32_t baseline = (align & TA_BASELINE) == TA_BASELINE ? y
                             : (align & TA_BOTTOM)               ? y - tm.tmDescent
                                                                  : y + tm.tmAscent;
    int32_t total = 0;
    for (int32_t i = 0; i < n; ++i) total += advances[i];
    const int32_t start = x;

    // The glyphs' box, from their images at their pen places.
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    int32_t pen = start;
    for (int32_t i = 0; i < n; ++i) {
        const GreyGlyph& g = GlyphOf(hdc, glyphs, chars[i]);
        if (g.width > 0) {
            left = std::min(left, pen + g.left);
            top = std::min(top, baseline - g.top);
            right = std::max(right, pen + g.left + g.width);
            bottom = std::max(bottom, baseline - g.top + g.height);
        }
        pen += advances[i];
    }

    // The background, as the system fills it.
    const COLORREF back = GetBkColor(hdc);
    if ((options & ETO_OPAQUE) && rect) {
        HBRUSH brush = CreateSolidBrush(back);
        FillRect(hdc, rect, brush);
        DeleteObject(brush);
    } else if (GetBkMode(hdc) == OPAQUE) {
        RECT cell = {start, baseline - tm.tmAscent, start + total, baseline + tm.tmDescent};
        if (!(options & ETO_CLIPPED) || !rect || IntersectRect(&cell, &cell, rect)) {
            HBRUSH brush = CreateSolidBrush(back);
            FillRect(hdc, &cell, brush);
            DeleteObject(brush);
        }
    }
    DrawLackedGlyphs(hdc, start, y, options, rect, chars, n, advances, glyphs);
    if (left >= right || top >= bottom) return true;  // blanks only

    RECT box = {left, top, right, bottom};
    if ((options & ETO_CLIPPED) && rect && !IntersectRect(&box, &box, rect)) return true;
    const int32_t w = box.right - box.left, h = box.bottom - box.top;
    if (!EnsureSurface(hdc, w, h)) return false;
    gMask.assign(size_t(w) * size_t(h), 0);
    pen = start;
    for (int32_t i = 0; i < n; ++i) {
        const GreyGlyph& g = GlyphOf(hdc, glyphs, chars[i]);
        const int32_t gx = pen + g.left - box.left, gy = baseline - g.top - box.top;
        pen += advances[i];
        for (int32_t row = 0; row < g.height; ++row) {
            const int32_t my = gy + row;
            if (my < 0 || my >= h) continue;
            for (int32_t col = 0; col < g.width; ++col) {
                const int32_t mx = gx + col;
                if (mx < 0 || mx >= w) continue;
                uint8_t& m = gMask[size_t(my) * size_t(w) + size_t(mx)];
                const uint8_t v = g.coverage[size_t(row) * size_t(g.width) + size_t(col)];
                // Touching letters add up, saturating.
                m = uint8_t(std::min(255, m + v));
            }
        }
    }
    const uint32_t r = GetRValue(colour), gr = GetGValue(colour), b = GetBValue(colour);
    GdiFlush();
    for (int32_t row = 0; row < h; ++row) {
        uint32_t* out = gSurfaceBits + size_t(row) * size_t(gSurfaceWidth);
        const uint8_t* in = gMask.data() + size_t(row) * size_t(w);
        for (int32_t col = 0; col < w; ++col) {
            const uint32_t a = in[col];
            out[col] = (a << 24) | (((r * a + 127) / 255) << 16) | (((gr * a + 127) / 255) << 8) | ((b * a + 127) / 255);
        }
    }
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return CallAlphaBlend(hdc, box.left, box.top, w, h, gSurfaceDC, 0, 0, w, h, blend) != 0;
}
