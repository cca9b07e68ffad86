#include "graphics/text_runs.h"
#include "base/thread_roles.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>
#include <cwctype>

#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "graphics/gfx_arith.h"
#include "graphics/pens_brushes.h"
#include "graphics/smoothed_text.h"
#include "services/char_classes.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "graphics/colours.h"

namespace {

int32_t gAdvances[kRunChunk];
wchar_t gUpper[kRunChunk + 1];
wchar_t gShown[kRunChunk + 1];

bool IsBlank(wchar_t c) { return c == 32 || c == 160; }

wchar_t UpperOf(wchar_t c) {
    return wchar_t(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<wchar_t*>(uintptr_t(c)))));
}

// Moves a device point along the run's direction by n advances.
void Advance(const DeviceContext* dc, int32_t* x, int32_t* y, const int32_t* advances, int32_t n) {
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += advances[i];
    switch (dc->turns) {
        case 1: *y += sum; break;
        case 2: *x -= sum; break;
        case 3: *y -= sum; break;
        default: *x += sum; break;
    }
}


bool IsHebrew(wchar_t c) { return (c >= 0x0591 && c <= 0x05F4) || (c >= 0xFB1D && c <= 0xFB4F); }
bool IsHebrewMark(wchar_t c) {
    return (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 || c == 0x05C2 || c == 0x05C4 ||
           c == 0x05C5 || c == 0x05C7;
}
// Letters the system must join or shape stay with its own ordering.
bool IsShapedRightToLeft(wchar_t c) { return (c >= 0x0600 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFEFC); }

wchar_t MirroredBracket(wchar_t c) {
    static const wchar_t kPairs[] = L"()[]{}<>\xAB\xBB\x2039\x203A";
    for (int i = 0; kPairs[i]; ++i)
        if (kPairs[i] == c) return kPairs[i ^ 1];
    return c;
}

}  // namespace

void ResolveBracketPairs(const wchar_t* chars, int* directions, int32_t n, int embedding) {
    static const wchar_t kOpening[] = L"([{", kClosing[] = L")]}";
    // Pairs found as the text is read: a closing bracket closes the nearest
    // open one of its kind and drops those opened after it; 63 open ones
    // at most, as deep as a reader nests them.
    std::vector<std::pair<int32_t, int32_t>> pairs;
    std::vector<std::pair<int32_t, int>> open;
    for (int32_t i = 0; i < n; ++i) {
        if (const wchar_t* o = std::wcschr(kOpening, chars[i]); o && chars[i]) {
            if (open.size() == 63) break;
            open.push_back({i, int(o - kOpening)});
        } else if (const wchar_t* c = std::wcschr(kClosing, chars[i]); c && chars[i]) {
            for (size_t k = open.size(); k-- > 0;)
                if (open[k].second == int(c - kClosing)) {
                    pairs.push_back({open[k].first, i});
                    open.resize(k);
                    break;
                }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [from, to] : pairs) {
        bool same = false, other = false;
        for (int32_t k = from + 1; k < to; ++k) {
            same = same || directions[k] == embedding;
            other = other || (directions[k] >= 0 && directions[k] != embedding);
        }
        if (!same && !other) continue;
        int d = embedding;
        if (!same) {
            int before = embedding;
            for (int32_t k = from; k-- > 0;)
                if (directions[k] >= 0) {
                    before = directions[k];
                    break;
                }
            if (before != embedding) d = before;
        }
        directions[from] = directions[to] = d;
    }
}

namespace {

int32_t gVisualAdvances[kRunChunk];
wchar_t gVisualChars[kRunChunk + 1];
uint8_t gLevels[kRunChunk];
int32_t gOrder[kRunChunk];

// The characters of a chunk and their advances put into the order they are
// seen in, from the left, by the bidirectional rules in small: Hebrew reads
// from the right, Latin letters and numbers from the left, and a blank or
// sign between them takes the direction of the letters on both its sides
// when they agree, else the paragraph's (right to left with `rtl`).
// Numbers after Hebrew stand inside its stretch; a letter keeps its points
// after it; brackets read from the right are mirrored. The system then
// draws the characters as they stand. False when nothing needs ordering
// (no Hebrew, nothing moved), or when the chunk holds a script the system
// must shape (Arabic), which it orders itself.
bool OrderForDisplay(const wchar_t* chars, int32_t* advances, int32_t n, bool rtl) {
    bool hebrew = false;
    for (int32_t i = 0; i < n; ++i) {
        if (IsShapedRightToLeft(chars[i])) return false;
        if (IsHebrew(chars[i])) hebrew = true;
    }
    if (!hebrew && !rtl) return false;
    // Strong kinds: 1 right to left, 0 left to right, 2 a number, -1 none.
    auto kind = [](wchar_t c) {
        if (IsHebrew(c) && !IsHebrewMark(c)) return 1;
        if (c >= L'0' && c <= L'9') return 2;
        if (c > 0x7F ? (iswalpha(c) != 0) : ((c | 0x20) >= L'a' && (c | 0x20) <= L'z')) return 0;
        return -1;
    };
    const int base = rtl ? 1 : 0;
    const uint8_t leftLevel = uint8_t(rtl ? 2 : 0);
    // Directions as neutrals see them (a number after Hebrew counts as
    // Hebrew), and the levels of the strong characters.
    std::vector<int> seen(size_t(n), -1);
    int lastStrong = base;
    for (int32_t i = 0; i < n; ++i) {
        const int k = IsHebrewMark(chars[i]) && i > 0 ? -2 : kind(chars[i]);
        if (k == 1) {
            seen[size_t(i)] = 1;
            gLevels[i] = 1;
            lastStrong = 1;
        } else if (k == 0) {
            seen[size_t(i)] = 0;
            gLevels[i] = leftLevel;
            lastStrong = 0;
        } else if (k == 2) {
            seen[size_t(i)] = lastStrong;
            gLevels[i] = lastStrong == 1 ? 2 : leftLevel;
        } else if (k == -2) {
            seen[size_t(i)] = -2;
        }
    }
    // Brackets read with their pair, and the text round them with them.
    const std::vector<int> unpaired = seen;
    ResolveBracketPairs(chars, seen.data(), n, base);
    for (int32_t i = 0; i < n; ++i)
        if (unpaired[size_t(i)] == -1 && seen[size_t(i)] >= 0) gLevels[i] = uint8_t(seen[size_t(i)] == 1 ? 1 : leftLevel);
    for (int32_t i = 0; i < n; ++i) {
        if (seen[size_t(i)] == -2) {
            gLevels[i] = gLevels[i - 1];
            continue;
        }
        if (seen[size_t(i)] >= 0) continue;
        int before = base, after = base;
        for (int32_t b = i - 1; b >= 0; --b)
            if (seen[size_t(b)] >= 0) {
                before = seen[size_t(b)];
                break;
            }
        int32_t a = i + 1;
        while (a < n && seen[size_t(a)] < 0) ++a;
        if (a < n) after = seen[size_t(a)];
        const int d = before == after ? before : base;
        for (int32_t k = i; k < a; ++k)
            if (seen[size_t(k)] == -1) gLevels[k] = uint8_t(d == 1 ? 1 : leftLevel);
    }
    // Clusters (a letter and its points) are turned round as one, from the
    // highest level down to 1.
    for (int32_t i = 0; i < n; ++i) gOrder[i] = i;
    for (int at = 2; at >= 1; --at) {
        for (int32_t k = 0; k < n;) {
            if (gLevels[gOrder[k]] < at) {
                ++k;
                continue;
            }
            int32_t e = k;
            while (e < n && gLevels[gOrder[e]] >= at) ++e;
            std::reverse(gOrder + k, gOrder + e);
            k = e;
        }
    }
    // A letter's points came to stand before it: put them back after it.
    for (int32_t k = 0; k < n;) {
        int32_t e = k;
        while (e < n && IsHebrewMark(chars[gOrder[e]]) && gOrder[e] > 0 && gLevels[gOrder[e]] % 2) ++e;
        if (e > k && e < n) std::rotate(gOrder + k, gOrder + e, gOrder + e + 1);
        k = e + 1;
    }
    bool moved = false;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = gOrder[k];
        gVisualChars[k] = gLevels[i] % 2 ? MirroredBracket(chars[i]) : chars[i];
        gVisualAdvances[k] = advances[i];
        moved = moved || i != k || gVisualChars[k] != chars[i];
    }
    // Hebrew always goes as ordered here, even a single letter, so that
    // all of it is drawn alike.
    if (!moved && !hebrew) return false;
    std::memcpy(advances, gVisualAdvances, size_t(n) * sizeof(int32_t));
    return true;
}


// On a vertical page the line runs down and its letters lie turned with it,
// but East Asian characters stand upright: each is drawn alone, in the
// run's font unturned, centred in its cell across the line.
constexpr int kEastAsianBlock = 2;

// Brackets, dashes and the long-vowel mark lie with the line as letters do.
bool LiesWithTheLine(wchar_t c) {
    return (c >= 0x3008 && c <= 0x3011) || (c >= 0x3014 && c <= 0x301F) || c == 0x30FC || c == 0x2015 ||
           c == 0x2026 || c == 0x2025 || c == 0xFF08 || c == 0xFF09 || c == 0xFF3B || c == 0xFF3D || c == 0xFF5B ||
           c == 0xFF5D || c == 0xFF5E || c == 0xFF0D || c == 0xFF1C || c == 0xFF1E || c == 0xFF1D;
}

bool StandsUpright(wchar_t c) { return GetCharBlockKind(c) == kEastAsianBlock && !LiesWithTheLine(c); }

// The comma and full stop sit at the top right of their cell, not at the
// foot of its left side.
bool SitsInTheTopCorner(wchar_t c) { return c == 0x3001 || c == 0x3002 || c == 0xFF0C || c == 0xFF0E; }

bool HasUprightEastAsian(const DeviceContext* dc, const wchar_t* text, int32_t n) {
    if (dc->turns != 1 || !dc->uprightEastAsian) return false;
    for (int32_t i = 0; i < n; ++i)
        if (StandsUpright(text[i])) return true;
    return false;
}

// The selected font unturned, made once for each font asked.
HFONT UnturnedFont(HDC hdc) {
    static HFONT made = nullptr;
    static LOGFONTW key = {};
    LOGFONTW lf = {};
    if (!GetObjectW(GetCurrentObject(hdc, OBJ_FONT), sizeof lf, &lf)) return nullptr;
    lf.lfEscapement = lf.lfOrientation = 0;
    if (made && std::memcmp(&lf, &key, sizeof lf) == 0) return made;
    if (made) DeleteObject(made);
    made = CreateFontIndirectW(&lf);
    key = lf;
    return made;
}

// The run drawn piece by piece from its baseline point (x, y): the letters
// turned, each East Asian character upright in its cell.
void DrawWithUprightEastAsian(DeviceContext* dc, int32_t x, int32_t y, UINT options, const RECT* rect,
                              const wchar_t* text, int32_t n, int32_t* advances) {
    HDC hdc = dc->hdc;
    if ((options & ETO_OPAQUE) && rect) ExtTextOutW(hdc, x, y, ETO_OPAQUE, rect, L"", 0, nullptr);
    options &= ~UINT(ETO_OPAQUE);
    HFONT upright = UnturnedFont(hdc);
    TEXTMETRICW m = {};
    HGDIOBJ turned = upright ? SelectObject(hdc, upright) : nullptr;
    if (turned) {
        GetTextMetricsW(hdc, &m);
        SelectObject(hdc, turned);
    }
    for (int32_t i = 0; i < n;) {
        const bool eastAsian = upright && StandsUpright(text[i]);
        int32_t j = i + 1;
        while (j < n && StandsUpright(text[j]) == eastAsian) ++j;
        if (!eastAsian) {
            ExtTextOutW(hdc, x, y, options, rect, text + i, UINT(j - i), reinterpret_cast<INT*>(advances + i));
            Advance(dc, &x, &y, advances + i, j - i);
            i = j;
            continue;
        }
        SelectObject(hdc, upright);
        const UINT align = SetTextAlign(hdc, TA_BASELINE | TA_LEFT);
        for (; i < j; ++i) {
            SIZE size = {};
            GetTextExtentPoint32W(hdc, text + i, 1, &size);
            // Across the line the cell reaches from the descent below the
            // baseline to the ascent above it (to the right when turned);
            // down the line it is the character's advance.
            int32_t middleAcross = x + (m.tmAscent - m.tmDescent) / 2;
            int32_t baseline = y + advances[i] / 2 + (m.tmAscent - m.tmDescent) / 2;
            if (SitsInTheTopCorner(text[i])) {
                middleAcross += size.cx * 3 / 5;
                baseline -= advances[i] * 3 / 5;
            }
            ExtTextOutW(hdc, middleAcross - size.cx / 2, baseline, options, rect, text + i, 1, nullptr);
            Advance(dc, &x, &y, advances + i, 1);
        }
        SetTextAlign(hdc, align);
        SelectObject(hdc, turned);
    }
}
}  // namespace

const int32_t* LastRunAdvances() { return gAdvances; }

bool DrawnLeftEdges(const wchar_t* chars, const int32_t* advances, int32_t n, bool rightToLeft, int32_t* left) {
    int32_t x = 0;
    for (int32_t i = 0; i < n; ++i) {
        left[i] = x;
        x += advances[i];
    }
    if (n <= 0 || n > kRunChunk) return false;
    std::vector<int32_t> visual(advances, advances + n);
    if (!OrderForDisplay(chars, visual.data(), n, rightToLeft)) return false;
    x = 0;
    for (int32_t k = 0; k < n; ++k) {
        left[gOrder[k]] = x;
        x += visual[size_t(k)];
    }
    return true;
}

int32_t CaretPlaceInRun(const wchar_t* chars, const int32_t* advances, int32_t n, bool rightToLeft, int32_t at) {
    at = at < 0 ? 0 : at > n ? n : at;
    int32_t before = 0;
    for (int32_t i = 0; i < at; ++i) before += advances[i];
    if (n <= 0 || n > kRunChunk) return before;
    std::vector<int32_t> left(size_t(n), 0);
    if (!DrawnLeftEdges(chars, advances, n, rightToLeft, left.data())) return before;
    // The caret follows the character before it (the first one's start
    // at the run's start): at its end, which is its left in text read
    // from the right.
    const int32_t i = at > 0 ? at - 1 : 0;
    const bool fromRight = gLevels[i] % 2 != 0;
    const bool atEnd = at > 0;
    return fromRight == atEnd ? left[size_t(i)] : left[size_t(i)] + advances[i];
}

bool IsStretchPoint(const wchar_t* text, int32_t i) {
    constexpr int kEastAsianBlock = 2;
    if (IsBlank(text[i])) return true;
    if (i == 0 || IsBlank(text[i - 1])) return false;
    return GetCharBlockKind(text[i]) == kEastAsianBlock || GetCharBlockKind(text[i - 1]) == kEastAsianBlock;
}

uint32_t ComputeJustifyExtra(const wchar_t* text, int32_t length, FontObject* font, int32_t target) {
    int32_t blanks = 0, sum = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (IsStretchPoint(text, i)) ++blanks;
        sum += GetCharWidthCached(font, text[i]);
    }
    if (blanks > 0 && sum < target) return (uint32_t(uint16_t(target - sum)) << 16) / uint32_t(blanks);
    return 0;
}

bool DrawSmallCapsRun(DeviceContext* dc, int32_t x, int32_t y, UINT options, const RECT* rect, const wchar_t* text,
                      int32_t n, const int32_t* advances) {
    FontObject* font = dc->currentFont;
    int32_t i = 0;
    while (i < n) {
        bool lower = IsLowerCaseChar(text[i]) != 0;
        int32_t j = i;
        while (j < n && (IsLowerCaseChar(text[j]) != 0) == lower) ++j;
        const wchar_t* segment = text + i;
        if (lower) {
            for (int32_t k = i; k < j; ++k) gUpper[k - i] = UpperOf(text[k]);
            segment = gUpper;
        }
        if (!RealizeFont(dc, font, lower ? 1 : 0)) return false;
        ExtTextOutW(dc->hdc, x, y, options, rect, segment, UINT(j - i), reinterpret_cast<const INT*>(advances + i));
        Advance(dc, &x, &y, advances + i, j - i);
        i = j;
    }
    return true;
}

void FillDecorationBar(HDC hdc, const RECT* r, HBRUSH brush, int32_t dx, int32_t dy) {
    FillRect(hdc, r, brush);
    if (dx || dy) {
        RECT second = *r;
        if (dx)
            OffsetRect(&second, dx, 0);
        else
            OffsetRect(&second, 0, dy);
        FillRect(hdc, &second, brush);
    }
}

void FillDottedBar(DeviceContext* dc, const RECT* r, BrushObject* brush) {
    int32_t phase = r->left & 3;
    int32_t width = r->right - r->left;
    if (width <= 0 || !brush) return;
    HDC mem = CreateCompatibleDC(dc->hdc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc->hdc, width + 4, 1);
    if (mem && bitmap) {
        HGDIOBJ old = SelectObject(mem, bitmap);
        SetTextColor(mem, brush->colour);
        SetBkColor(mem, brush->extra);
        SetBrushOrgEx(mem, 0, 0, nullptr);
        RECT all = {0, 0, width + 4, 1};
        FillRect(mem, &all, brush->hbrush);
        BitBlt(dc->hdc, r->left, r->top, width, 1, mem, phase, 0, SRCAND);
        SelectObject(mem, old);
    }
    if (bitmap) DeleteObject(bitmap);
    if (mem) DeleteDC(mem);
}

void DrawRunDecorations(DeviceContext* dc, FontObject* font, POINT P, const wchar_t* text, int32_t n, uint16_t flags,
                        const RECT* rect) {
    if (!rect) flags &= uint16_t(~kRunUnderlineToEnd);
    uint16_t style = font->style;
    bool toEnd = (flags & kRunUnderlineToEnd) && (style & kFontUnderline);
    bool underline = (style & 0x30) != 0;
    bool strike = (style & kFontStrikeOut) != 0;
    bool dotted = (flags & kRunDottedUnderline) != 0;
    if (dotted) toEnd = underline = true;
    HBRUSH solid = CreateSolidBrush(dc->textColour == kNoColour ? 0 : dc->textColour);
    const uint32_t o = dc->turns < 4 ? dc->turns : 0;
    int32_t limit = 0x7FFF;
    bool hasLimit = (flags & ETO_CLIPPED) && rect;
    if (hasLimit) limit = o == 0 ? rect->right : o == 1 ? rect->bottom : o == 2 ? rect->left : rect->top;
    const FontMetrics& m = font->metrics;
    int32_t t = LogicalToDeviceHeight(dc, MulDivRound(m.height, 5, 100));
    if (t < 1) t = 1;
    int32_t g = (style & kFontUnderlineDouble) ? LogicalToDeviceHeight(dc, MulDivRound(m.height, 10, 100)) : 0;
    int32_t s = strike ? LogicalToDeviceHeight(dc, MulDivRound(m.ascent, 40, 100)) : 0;
    int32_t px = P.x, py = P.y;
    // Along: the coordinate the run grows on; sign +1 or -1.
    int32_t sign = (o == 0 || o == 1) ? 1 : -1;
    bool alongX = (o == 0 || o == 2);
    auto edgeOfRect = [&]() { return o == 0 ? rect->right : o == 1 ? rect->bottom : o == 2 ? rect->left : rect->top; };
    auto cut = [&](int32_t v) {
        if (!hasLimit) return v;
        return sign > 0 ? (v > limit ? limit : v) : (v < limit ? limit : v);
    };
    auto barRect = [&](int32_t from, int32_t to, int32_t a0, int32_t a1) {
        RECT r;
        int32_t lo = from < to ? from : to, hi = from < to ? to : from;
        if (alongX)
            r = {lo, a0, hi, a1};
        else
            r = {a0, lo, a1, hi};
        return r;
    };
    // Across-the-run bands of the underline and strike-out.
    int32_t u0, u1, s0, s1, dx = 0, dy = 0;
    switch (o) {
        case 1: u0 = px - 2 * t; u1 = px - t; s0 = px + s - t; s1 = px + s; dx = -g; break;
        case 2: u0 = py - 2 * t; u1 = py - t; s0 = py + s - t; s1 = py + s; dy = -g; break;
        case 3: u0 = px + t; u1 = px + 2 * t; s0 = px - s; s1 = px - s + t; dx = g; break;
        default: u0 = py + t; u1 = py + 2 * t; s0 = py - s; s1 = py - s + t; dy = g; break;
    }
    int32_t start = alongX ? px : py;
    BrushObject* dottedBrush = dotted ? GetStockBrush(39) : nullptr;
    auto drawUnderline = [&](int32_t from, int32_t to) {
        to = cut(to);
        if ((to - from) * sign <= 0) return;
        if (hasLimit && (from - limit) * sign >= 0) return;
        RECT r = barRect(from, to, u0, u1);
        if (dotted)
            FillDottedBar(dc, &r, dottedBrush);
        else
            FillDecorationBar(dc->hdc, &r, solid, dx, dy);
    };
    bool words = (style & kFontUnderlineWords) != 0;
    int32_t end = start;
    if (!words && o == 0 && (flags & ~kRunDottedUnderline) != 0) {
        SIZE size;
        MeasureTextRun(dc, text, n, &size);
        end = px + LogicalToDeviceWidth(dc, size.cx);
    } else {
        int32_t segment = start;
        for (int32_t i = 0; i < n; ++i) {
            int32_t adv = gAdvances[i];
            if (!alongX) adv = MulDivRound(adv, dc->deviceScaleY, dc->deviceScaleX);
            if (words && text[i] == wchar_t(m.breakChar)) {
                if (underline) drawUnderline(segment, end);
                end += sign * adv;
                segment = end;
                continue;
            }
            end += sign * adv;
        }
        if (words) {
            if (underline && !toEnd) drawUnderline(segment, end);
            start = segment;
        }
    }
    if (underline && (!words || toEnd)) {
        int32_t farEnd = end;
        if (toEnd && rect) farEnd = edgeOfRect();
        drawUnderline(start, farEnd);
    }
    if (strike) {
        int32_t from = alongX ? px : py;
        int32_t farEnd = (rect && (flags & (kRunUnderlineToEnd | kRunDottedUnderline))) ? edgeOfRect() : end;
        farEnd = cut(farEnd);
        if ((farEnd - from) * sign > 0) {
            RECT r = barRect(from, farEnd, s0, s1);
            FillRect(dc->hdc, &r, solid);
        }
    }
    DeleteObject(solid);
}

bool DrawTextRun(DeviceContext* dc, int32_t x, int32_t y, uint16_t flags, const RECT* clipRect, const wchar_t* text,
                 int32_t length, const int32_t* widths, uint16_t options) {
    bool underlineAll = (flags & kRunUnderline) != 0;
    flags &= uint16_t(~kRunUnderline);
    ApplyDCTextColour(dc, dc->textColour);
    ApplyDCBackColour(dc, dc->backColour);
    FontObject* font = dc->currentFont;
    if (!font) return false;
    BindFontToDC(dc, font);
    if (length <= 0) return true;
    // A leading surrogate half without its trailing half takes no room (its
    // width is the pair's trailing half's): it is drawn as nothing, not as
    // a box over the character after it.
    std::wstring unpaired;
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] < 0xD800 || text[i] > 0xDBFF || (i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF))
            continue;
        if (unpaired.empty()) unpaired.assign(text, size_t(length));
        unpaired[size_t(i)] = 0x200B;
    }
    if (!unpaired.empty()) text = unpaired.c_str();
    int32_t p[2] = {x, y};
    MapPointsToDevice(dc, p, 1);
    RECT deviceRect = {};
    const RECT* rect = nullptr;
    if (clipRect) {
        int32_t c[4] = {clipRect->left, clipRect->top, clipRect->right, clipRect->bottom};
        MapPointsToDevice(dc, c, 2);
        OrderPair(&c[0], &c[2]);
        OrderPair(&c[1], &c[3]);
        deviceRect = {c[0], c[1], c[2], c[3]};
        rect = &deviceRect;
    }
    // A symbol face's codes are drawn as their look-alikes, never in capitals.
    const bool symbols = font->symbolFace != 0;
    const bool allCaps = (font->style & kFontAllCaps) && !symbols;
    const bool smallCaps = font->size[1].handle && !allCaps && !symbols;
    auto decorate = [&](const wchar_t* chars, int32_t n, int32_t dx, int32_t dy, uint16_t f) {
        uint16_t saved = font->style;
        if (underlineAll) {
            font->style |= kFontUnderline;
            f |= kRunUnderlineToEnd;
        }
        if ((font->style & (kFontUnderline | kFontUnderlineWords | kFontStrikeOut)) || (f & kRunDottedUnderline))
            DrawRunDecorations(dc, font, POINT{dx, dy}, chars, n, f, rect);
        font->style = saved;
    };

    if (!(options & kRunPlainPlacement) && font->referenceDC && !widths) {
        uint32_t extra = 0;
        if (clipRect && (flags & kRunJustify)) {
            extra = ComputeJustifyExtra(text, length, font, clipRect->right - clipRect->left - 1);
            flags &= uint16_t(~kRunJustify);
        }
        // Each glyph stands where the measured widths put it, rounded once to
        // the device: rounding each advance instead would add the errors up
        // into uneven gaps between letters. A screen that smooths text draws
        // the glyphs' grey images, which keep the measured widths; without
        // smoothing, where a glyph's hinted image is a pixel wider or
        // narrower than its measured cell, the image is centred in the cell,
        // so that the difference falls on both sides of the letter rather
        // than into the gap after it.
        const bool smoothed = !IsPrintTargetDC(dc) && dc->turns == 0 && RealizeFont(dc, font, 0) &&
                              FontIsSmoothed(dc->hdc);
        const bool centre = !IsPrintTargetDC(dc) && !smallCaps && !smoothed;
        auto cellShift = [&](wchar_t ch) {
            return centre ? GfxHalfAway(GetCharWidthCached(font, ch) - GetCharWidthCached(font, uint32_t(ch) + 0x10000))
                          : 0;
        };
        auto devicePos = [&](int64_t logical16, int32_t shift) {
            return MulDivRound(int32_t(logical16 >> 16) + shift, dc->deviceScaleX, dc->logicalScaleX);
        };
        int64_t acc = 0x8000;
        int32_t dx = p[0], dy = p[1];
        // The device place of the first glyph of the chunk, from the run's start.
        int32_t placed = 0;
        for (int32_t done = 0; done < length;) {
            int32_t n = length - done < kRunChunk ? length - done : kRunChunk;
            const wchar_t* chars = text + done;
            if (allCaps) {
                for (int32_t i = 0; i < n; ++i) gUpper[i] = UpperOf(chars[i]);
                gUpper[n] = 0;
                chars = gUpper;
            }
            if (done == 0) {
                placed = devicePos(acc + (IsStretchPoint(text, 0) ? extra : 0), cellShift(chars[0]));
                Advance(dc, &dx, &dy, &placed, 1);
            }
            for (int32_t i = 0; i < n; ++i) {
                if (IsStretchPoint(text, done + i)) acc += extra;
                acc += int64_t(GetCharWidthCached(font, chars[i])) << 16;
                // The next glyph's place, or the run's end after the last.
                int32_t next;
                if (i + 1 < n)
                    next = devicePos(acc + (IsStretchPoint(text, done + i + 1) ? extra : 0), cellShift(chars[i + 1]));
                else if (done + n < length)
                    next = devicePos(acc + (IsStretchPoint(text, done + n) ? extra : 0), cellShift(text[done + n]));
                else
                    next = devicePos(acc, 0);
                gAdvances[i] = next - placed;
                placed = next;
            }
            EnterDrawGuard();
            const wchar_t* drawn = chars;
            if (options & kRunShowBlanks) {
                for (int32_t i = 0; i < n; ++i)
                    gShown[i] = chars[i] == 32 ? 0xB7 : chars[i] == 160 ? 0xBA : ShownCharOf(font, chars[i]);
                drawn = gShown;
            } else if (symbols) {
                for (int32_t i = 0; i < n; ++i) gShown[i] = ShownCharOf(font, chars[i]);
                drawn = gShown;
            }
            bool ok;
            if (smallCaps) {
                ok = DrawSmallCapsRun(dc, dx, dy, flags & 0x6FFF, rect, drawn, n, gAdvances);
            } else {
                ok = RealizeFont(dc, font, 0);
                // A recorded picture keeps the text in reading order, which the
                // system orders when it plays it (left to right, as the advances
                // are put); elsewhere the characters go in the order seen.
                UINT order = 0;
                const DWORD kind = GetObjectType(dc->hdc);
                if (kind == OBJ_ENHMETADC || kind == OBJ_METADC) {
                    OrderForDisplay(drawn, gAdvances, n, false);
                } else if (OrderForDisplay(drawn, gAdvances, n, (options & kRunRightToLeft) != 0)) {
                    drawn = gVisualChars;
                    order = ETO_IGNORELANGUAGE;
                }
                if (ok && !order && HasUprightEastAsian(dc, drawn, n))
                    DrawWithUprightEastAsian(dc, dx, dy, flags & 0x6FFF, rect, drawn, n, gAdvances);
                else if (ok && !(smoothed && DrawSmoothedGlyphs(dc->hdc, dx, dy, flags & 0x6FFF, rect, drawn, n,
                                                                gAdvances, order != 0)))
                    ExtTextOutW(dc->hdc, dx, dy, (flags & 0x6FFF) | order, rect, drawn, UINT(n),
                                reinterpret_cast<INT*>(gAdvances));
            }
            if (!ok) {
                LeaveDrawGuard();
                return false;
            }
            decorate(chars, n, dx, dy, flags);
            LeaveDrawGuard();
            Advance(dc, &dx, &dy, gAdvances, n);
            done += n;
        }
        return true;
    }

    // Plain placement.
    int32_t n = length < kRunChunk ? length : kRunChunk;
    if (widths) {
        int32_t devSum = 0, logSum = 0;
        for (int32_t i = 0; i < n; ++i) {
            gAdvances[i] = LogicalToDeviceWidth(dc, widths[i] + (logSum - DeviceToLogicalWidth(dc, devSum)) / 2);
            devSum += gAdvances[i];
            logSum += widths[i];
        }
    }
    if (!RealizeFont(dc, font, 0)) return false;
    const wchar_t* chars = text;
    if (allCaps || symbols) {
        for (int32_t i = 0; i < n; ++i) gUpper[i] = symbols ? ShownCharOf(font, text[i]) : UpperOf(text[i]);
        chars = gUpper;
    }
    if (!widths) {
        // The device's own advances, kept for the decorations.
        for (int32_t i = 0; i < n; ++i) {
            SIZE sz = {};
            GetTextExtentPoint32W(dc->hdc, chars + i, 1, &sz);
            gAdvances[i] = sz.cx;
        }
    }
    const INT* advances = widths ? reinterpret_cast<INT*>(gAdvances) : nullptr;
    UINT etoFlags = flags & 0x0FFF;
    COLORREF grey = GetSysColorOrNone(COLOR_GRAYTEXT);
    const uint8_t disabledTextFlags = App().lookMetrics.disabledTextFlags;
    HDC hdc = dc->hdc;
    if ((dc->textColour == grey || dc->textColour == kNoColour) && !(disabledTextFlags & 1)) {
        COLORREF oldText = GetTextColor(hdc);
        if (!(etoFlags & ETO_OPAQUE)) {
            int oldMode = SetBkMode(hdc, TRANSPARENT);
            if (!(disabledTextFlags & 0x10)) {
                SetTextColor(hdc, GetSysColor(COLOR_BTNHIGHLIGHT));
                ExtTextOutW(hdc, p[0] + 1, p[1] + 1, etoFlags, rect, chars, UINT(n), advances);
            }
            SetTextColor(hdc, GetSysColor(COLOR_BTNSHADOW));
            ExtTextOutW(hdc, p[0], p[1], etoFlags, rect, chars, UINT(n), advances);
            SetBkMode(hdc, oldMode);
        } else {
            bool onShadow = dc->backColour == GetSysColor(COLOR_BTNSHADOW);
            SetTextColor(hdc, GetSysColor(onShadow ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
            ExtTextOutW(hdc, p[0], p[1], etoFlags, rect, chars, UINT(n), advances);
        }
        SetTextColor(hdc, oldText);
    } else if (dc->textColour == kNoColour) {
        // No colour and no embossing: the system's grey text.
        if (rect && dc->backColour != kTransparent) {
            BrushObject* back = CreateBrush(kBrushSolid, dc->backColour, 0, 0);
            if (back) {
                FillRect(hdc, rect, back->hbrush);
                DestroyBrush(back);
            }
        }
        SaveDC(hdc);
        if (rect) {
            HRGN clip = CreateRectRgnIndirect(rect);
            SelectClipRgn(hdc, clip);
            DeleteObject(clip);
        }
        GrayStringW(hdc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr, reinterpret_cast<LPARAM>(chars),
                    n, p[0], p[1], 0, 0);
        RestoreDC(hdc, -1);
    } else {
        int oldMode = 0;
        if (!(etoFlags & ETO_OPAQUE)) oldMode = SetBkMode(hdc, TRANSPARENT);
        ExtTextOutW(hdc, p[0], p[1], etoFlags, rect, chars, UINT(n), advances);
        if (!(etoFlags & ETO_OPAQUE)) SetBkMode(hdc, oldMode);
    }
    decorate(chars, n, p[0], p[1], flags);
    return true;
}

bool MeasureTextRun(DeviceContext* dc, const wchar_t* text, int32_t length, SIZE* size) {
    // Contexts and fonts are the main thread's (see SlotForVariant).
    if (IsOffMainThread()) {
        NoteMainThreadNeeded("measuring text");
        return false;
    }
    FontObject* font = dc->currentFont;
    if (!font) return false;
    BindFontToDC(dc, font);
    if (font->referenceDC) {
        int32_t w = 0;
        for (int32_t i = 0; i < length; ++i) w += GetCharWidthCached(font, text[i]);
        size->cx = w;
        size->cy = font->metrics.height;
        return true;
    }
    if (!RealizeFont(dc, font, 0)) return false;
    SIZE sz = {0, 0};
    if (length > 0) GetTextExtentPoint32W(dc->hdc, text, length, &sz);
    size->cx = DeviceToLogicalWidth(dc, sz.cx);
    size->cy = DeviceToLogicalHeight(dc, sz.cy);
    return true;
}
