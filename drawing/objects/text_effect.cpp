/*
 * Turns a text into glyph outlines laid over the square from -1 to 1 and hands them to a path
 * builder, one part per glyph. LayoutTextEffect first measures lines in em units with undivided
 * glyphs, then remakes the glyphs with finer edges if steps are asked for and maps each one into
 * the square. Measuring and painting share this routine, so a change to line widths or heights
 * affects both. The object keeps the warp handles' limits in warpHandles and their current values
 * in adjusts, and BuildPath picks the edge steps from the variant.
 */
#include "drawing/objects/text_effect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "drawing/host/drawing_host.h"
#include "drawing/objects/factory_clone.h"
#include "drawing/host/tracking_records.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/line_paint.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/shape_path.h"
#include "graphics/device_context.h"
#include "shapes/shape_factory.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr double kTwoPi = 6.28318530718;
// Outlines larger than this are taken as damage and leave the glyph empty.
constexpr DWORD kMaxOutlineBytes = 1 << 20;
// Curves get this many pieces whatever the steps are; stepX and stepY divide straight edges alone.
constexpr int kQuadraticSteps = 6;
constexpr int kMaxSubdivisions = 256;

// Coordinates are em units with y growing downwards from the baseline at 0. points and kinds run
// in parallel, and the box bounds the points. Without an outline the box stays 0 and the layout
// counts the character as a blank of its advance.
struct Glyph {
    wchar_t character;
    int32_t advance;
    int32_t left, top, right, bottom;
    bool hasOutline;
    std::vector<POINT> points;
    std::vector<uint8_t> kinds;  // kPathMoveTo, kPathLineTo; kPathClose on a figure's last point
};

// One layout's glyphs, made on a screen memory context with the effect's
// font at 600 units to the em.
class TextEffectFontScope {
public:
    TextEffectFontScope(const TextEffectAttributes& a, int32_t stepX, int32_t stepY) : stepX_(stepX), stepY_(stepY) {
        dc_ = CreateCompatibleDC(nullptr);
        // The zeroed array keeps a terminator behind the copied name as long as fontName holds no
        // more than 32 characters.
        wchar_t face[33] = {};
        memcpy(face, a.fontName, sizeof a.fontName);
        if (!face[0]) wcscpy(face, L"Times New Roman");
        // The negative height asks for an em of 600 units rather than a cell of that height.
        // TrueType alone is requested because the glyphs are read as outlines.
        font_ = CreateFontW(-kTextEffectEm, 0, 0, 0, (a.styleFlags & kTextEffectBold) ? FW_BOLD : FW_NORMAL,
                            (a.styleFlags & kTextEffectItalic) ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
        if (dc_ && font_) old_ = SelectObject(dc_, font_);
        vertical_ = (a.styleFlags & kTextEffectVertical) != 0;
    }
    // The old font goes back first, since a font must not be deleted while it is selected into a
    // context.
    ~TextEffectFontScope() {
        if (dc_ && old_) SelectObject(dc_, old_);
        if (font_) DeleteObject(font_);
        if (dc_) DeleteDC(dc_);
    }
    // A copy would delete the same font and context twice.
    TextEffectFontScope(const TextEffectFontScope&) = delete;
    TextEffectFontScope& operator=(const TextEffectFontScope&) = delete;

    // Each character's glyph is made once per layout (an index by code unit,
    // so that a text of many different characters stays linear).
    const Glyph& FindGlyph(wchar_t c) {
        // The index is filled with -1, meaning not made yet, on first use and again after Clear.
        // The returned reference points into glyphs_, so it holds just until the next call that
        // adds a glyph.
        if (index_.empty()) index_.assign(0x10000, -1);
        int32_t& at = index_[size_t(uint16_t(c))];
        if (at < 0) {
            at = int32_t(glyphs_.size());
            glyphs_.push_back(AppendGlyphOutline(c));
        }
        return glyphs_[size_t(at)];
    }
    void Clear() {
        glyphs_.clear();
        index_.clear();
    }
    void SetSteps(int32_t x, int32_t y) { stepX_ = x, stepY_ = y; }

private:
    // Adds a half and cuts towards zero: 2.5 becomes 3. The fraction is unsigned, so -2.5 is
    // stored as -3 and 32768 and becomes -2.
    static int32_t Fixed(FIXED f) { return int32_t(std::trunc(f.value + f.fract / 65536.0 + 0.5)); }

    // Cuts a straight edge into equal pieces no longer than the step in either axis, up to the
    // cap; a step of 0 leaves that axis out. With stepX 100, a level edge of 450 units gives 450 /
    // 100 + 1 = 5 pieces of 90. The last piece lands exactly on the end point, so rounding does
    // not add up along a figure.
    void LineTo(Glyph* g, POINT from, POINT to) const {
        int n = 1;
        if (stepX_ > 0) n = std::max(n, int(std::abs(to.x - from.x) / stepX_) + 1);
        if (stepY_ > 0) n = std::max(n, int(std::abs(to.y - from.y) / stepY_) + 1);
        n = std::min(n, kMaxSubdivisions);
        for (int i = 1; i <= n; ++i) {
            g->points.push_back({from.x + LONG(int64_t(to.x - from.x) * i / n), from.y + LONG(int64_t(to.y - from.y) * i / n)});
            g->kinds.push_back(kPathLineTo);
        }
    }

    Glyph AppendGlyphOutline(wchar_t c) const {
        Glyph g = {};
        g.character = c;
        if (!dc_ || !font_) return g;
        GLYPHMETRICS m = {};
        // FIXED holds its fraction first, so {0, 1} is 1.0 and the matrix leaves the glyph
        // unchanged.
        const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        // The first call asks for the size and fills the metrics. A space has size 0 but still
        // gets its advance here.
        const DWORD size = GetGlyphOutlineW(dc_, c, GGO_NATIVE, &m, 0, nullptr, &identity);
        if (size != GDI_ERROR) g.advance = m.gmCellIncX;
        if (size != GDI_ERROR && size > 0 && size <= kMaxOutlineBytes) {
            std::vector<uint8_t> buffer(size);
            if (GetGlyphOutlineW(dc_, c, GGO_NATIVE, &m, size, buffer.data(), &identity) != GDI_ERROR)
                ReadOutline(buffer.data(), size, &g);
        }
        g.hasOutline = !g.points.empty();
        if (g.hasOutline) {
            g.left = g.right = g.points[0].x;
            g.top = g.bottom = g.points[0].y;
            for (const POINT& p : g.points) {
                g.left = std::min<int32_t>(g.left, p.x), g.right = std::max<int32_t>(g.right, p.x);
                g.top = std::min<int32_t>(g.top, p.y), g.bottom = std::max<int32_t>(g.bottom, p.y);
            }
        }
        if (vertical_) {
            if (g.hasOutline) {
                // Turns the glyph a quarter counterclockwise and centres it in an em square above
                // the baseline. A box of 50..350 by -400..0 gives A = -100 and B = 500, so the new
                // box is 100..500 by -450..-150.
                const int32_t A = g.left + ((g.right - g.left) - kTextEffectEm) / 2;
                const int32_t B = (kTextEffectEm - (g.bottom - g.top)) / 2 - g.top;
                for (POINT& p : g.points) p = {B + p.y, A - p.x};
                const int32_t l = g.left, t = g.top, r = g.right, b = g.bottom;
                // The old top and bottom become left and right, while the old right edge becomes
                // the top because x is negated. The copies are needed since all four sides change.
                g.left = B + t, g.right = B + b, g.top = A - r, g.bottom = A - l;
            }
            g.advance = kTextEffectEm;
        }
        return g;
    }

    // The native outline: polygons of line and quadratic spline records,
    // each record bounded by the buffer.
    void ReadOutline(const uint8_t* bytes, DWORD size, Glyph* g) const {
        DWORD at = 0;
        // Font outlines have y growing upwards; the sign is turned here so that the rest of the
        // layout works with y downwards.
        auto point = [](const POINTFX& p) { return POINT{Fixed(p.x), -Fixed(p.y)}; };
        while (at + sizeof(TTPOLYGONHEADER) <= size) {
            TTPOLYGONHEADER header;
            memcpy(&header, bytes + at, sizeof header);
            // A length shorter than the header would keep the loop from advancing, and one past
            // the buffer would read outside it. Figures already read are kept.
            if (header.cb < sizeof header || header.cb > size - at) return;
            const DWORD end = at + header.cb;
            POINT start = point(header.pfxStart), current = start;
            g->points.push_back(start);
            g->kinds.push_back(kPathMoveTo);
            DWORD c = at + sizeof header;
            while (c + 4 <= end) {
                WORD type, count;
                memcpy(&type, bytes + c, 2);
                memcpy(&count, bytes + c + 2, 2);
                if (c + 4 + DWORD(count) * sizeof(POINTFX) > end) return;
                // The records are copied out because the byte buffer need not be aligned for them.
                std::vector<POINTFX> p(count);
                if (count) memcpy(p.data(), bytes + c + 4, count * sizeof(POINTFX));
                if (type == TT_PRIM_LINE) {
                    for (const POINTFX& q : p) {
                        const POINT to = point(q);
                        LineTo(g, current, to);
                        current = to;
                    }
                } else {
                    // Quadratic pieces: each control point to the midpoint
                    // of the next one, the last ending at the last point.
                    for (int i = 0; i + 1 < count; ++i) {
                        const POINT control = point(p[size_t(i)]);
                        POINT to = point(p[size_t(i) + 1]);
                        // With three points c0, c1 and e, the first piece runs by c0 to the
                        // midpoint of c0 and c1, the second by c1 to e. That makes two curves and
                        // 12 points.
                        if (i + 2 < count) to = {(control.x + to.x) / 2, (control.y + to.y) / 2};
                        for (int k = 1; k <= kQuadraticSteps; ++k) {
                            const double t = double(k) / kQuadraticSteps, u = 1 - t;
                            const POINT q = {LONG(std::lround(u * u * current.x + 2 * u * t * control.x + t * t * to.x)),
                                             LONG(std::lround(u * u * current.y + 2 * u * t * control.y + t * t * to.y))};
                            g->points.push_back(q);
                            g->kinds.push_back(kPathLineTo);
                        }
                        current = to;
                    }
                }
                c += 4 + DWORD(count) * sizeof(POINTFX);
            }
            // The closing edge is divided like the others, so it can bend with them. LineTo adds
            // at least one point, and that one carries the close mark.
            LineTo(g, current, start);
            g->kinds.back() |= kPathClose;
            at = end;
        }
    }

    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
    bool vertical_ = false;
    int32_t stepX_, stepY_;
    std::vector<Glyph> glyphs_;
    std::vector<int32_t> index_;
};

// start and length count characters in the text; width, top and bottom are em units. blanks counts
// characters without an outline, whose widths are added once all lines are read.
struct Line {
    int32_t start, length, blanks, width, top, bottom;
};

// The glyph's points from its source box onto the target box.
void EmitMapped(PathBuilder* b, const Glyph& g, const double src[4], const double dst[4]) {
    // The caller must pass a source box with a positive width and height, as both are divisors. A
    // point at 150 in a source of 0..300 lands at -0.75 in a target of -1..-0.5.
    const double sx = (dst[2] - dst[0]) / (src[2] - src[0]), sy = (dst[3] - dst[1]) / (src[3] - src[1]);
    // The figure's first mapped point, kept so that closing can draw back to it.
    double fx = 0, fy = 0;
    for (size_t i = 0; i < g.points.size(); ++i) {
        const double x = dst[0] + (g.points[i].x - src[0]) * sx, y = dst[1] + (g.points[i].y - src[1]) * sy;
        if ((g.kinds[i] & kPathKindMask) == kPathMoveTo) {
            b->MoveTo(x, y);
            fx = x, fy = y;
        } else {
            b->LineTo(x, y);
        }
        if (g.kinds[i] & kPathClose) {
            b->LineTo(fx, fy);
            b->CloseFigure();
        }
    }
    b->EndPart();
}

// The spec lists marker, x, y, least, default and greatest value. Kind 1 thus has a handle on y =
// 1 that moves in x from -0.3 to 0.3 and starts at 0.
struct WarpRow {
    int32_t kind;
    WarpHandleSpec spec;
};
constexpr WarpRow kWarpRows[] = {
    {1, {2, 0, 1, -0.3, 0, 0.3}},          {2, {3, -1, -1, -1, -0.5, 0}},      {3, {3, -1, -1, -1, 0, 0.3}},
    {4, {3, -1, 1, -0.3, 0, 1}},           {5, {3, -1, -1, -1, -0.333, 0}},    {6, {3, 1, -1, -1, -0.333, 0}},
    {7, {2, -1, -1, -1, -0.5, 0}},         {8, {2, -1, 1, -1, -0.5, 0}},       {9, {3, 1, 1, -0.2, -0.111, 1}},
    {10, {3, -1, 1, -0.2, -0.111, 1}},     {11, {3, -1, -1, -1, 0, 1}},        {12, {3, -1, 1, -1, 0, 1}},
    {13, {3, -1, -1, -1, -0.75, 0.75}},    {14, {3, -1, 1, -0.75, 0.75, 1}},   {15, {3, -1, -1, -1, -0.5, 0}},
    {16, {3, 0, -1, -1, -0.5, 0}},         {17, {3, -1, 1, 0, 0.5, 1}},        {18, {3, 0, 1, 0, 0.5, 1}},
    {19, {3, -1, -1, -1, -0.5, 0}},        {20, {3, 0, -1, -1, -0.5, 0}},      {21, {3, 0, 1, 0, 0.5, 1}},
    {22, {3, 0, -1, -1, -0.5, 0}},         {23, {3, -1, -1, -1, -0.1, 0.2}},   {24, {3, 1, -1, -1, -0.1, 0.2}},
    {25, {3, -1, -1, -1, -0.8, -0.6}},     {26, {3, -1, -1, -1, -0.8, -0.6}},  {27, {3, -1, -1, -1, -0.8, -0.6}},
    {28, {3, -1, -1, -1, -0.8, -0.6}},     {29, {3, 0.5, -1, 0, 0.25, 1}},     {30, {3, -0.5, -1, 0, 0.25, 1}},
    {31, {6, -1, 1, 0, 0.5, 1}},           {32, {6, -1, 1, 0, 0.5, 1}},        {33, {6, 1, -1, 0, 0.5, 1}},
};

// Null for a kind without a row, such as 0.
const WarpHandleSpec* WarpRowOf(int32_t kind) {
    for (const WarpRow& r : kWarpRows)
        if (r.kind == kind) return &r.spec;
    return nullptr;
}

}  // namespace

// When no line has a positive width the result is 0 and sizeOut is left as it was, so callers
// preset it. Both builder and sizeOut may be null.
int LayoutTextEffect(PathBuilder* builder, const TextEffectAttributes& a, const wchar_t* text, int32_t length,
                     SIZE* sizeOut, int32_t stepX, int32_t stepY) {
    if (!text || length <= 0) {
        if (sizeOut) *sizeOut = {0, 0};
        return 0;
    }
    TextEffectFontScope glyphs(a, 0, 0);
    const bool vertical = (a.styleFlags & kTextEffectVertical) != 0;
    const bool normalised = (a.styleFlags & kTextEffectNormalised) != 0;
    // a. Lines.
    std::vector<Line> lines;
    int32_t blankAdvance = 0;
    // The end of the text is a valid start, so a text ending in a break gets an empty last line;
    // that line is left out of n below.
    for (int32_t i = 0; i <= length && int(lines.size()) < kMaxTextEffectLines;) {
        Line line = {i, 0, 0, 0, 99999, -99999};
        int32_t j = i;
        while (j < length && text[j] != L'\r' && text[j] != L'\n') ++j;
        line.length = j - i;
        int32_t prev = 0;
        for (int32_t k = i; k < j; ++k) {
            const Glyph& g = glyphs.FindGlyph(text[k]);
            if (!g.hasOutline) {
                ++line.blanks;
                blankAdvance = g.advance;
                continue;
            }
            // Spacing is a percentage of the previous glyph's advance: at 120 an advance of 400
            // adds 80 before the next glyph.
            line.width += prev * (a.spacing - 100) / 100;
            // A line is measured from ink to ink. Two glyphs with advances of 400, the first
            // starting at 20 and the last ending at 370, give 380 + 370 = 750.
            line.width += (k == j - 1 ? g.right : g.advance) - (k == i ? g.left : 0);
            prev = g.advance;
            line.top = std::min(line.top, g.top);
            line.bottom = std::max(line.bottom, g.bottom);
        }
        lines.push_back(line);
        if (j >= length) break;
        // CR, LF, CR LF and LF CR end a line.
        const wchar_t first = text[j++];
        if (j < length && (text[j] == L'\r' || text[j] == L'\n') && text[j] != first) ++j;
        i = j;
    }
    // b. Trailing spaces.
    const int keepTrailing = HostIsDocumentFlagged();
    if (!keepTrailing)
        for (Line& l : lines)
            while (l.length > 0 && text[l.start + l.length - 1] == L' ') --l.length, --l.blanks;
    // c. Totals.
    int32_t maxLength = 0, W = 0, minTop = 99999, maxBottom = -99999;
    for (Line& l : lines) {
        maxLength = std::max(maxLength, l.length);
        // A line without any outline kept its starting extremes; it gets the full em above the
        // baseline instead.
        if (l.top == 99999) l.top = -kTextEffectEm;
        if (l.bottom == -99999) l.bottom = 0;
        // Every blank counts with the advance of the last blank met in the text.
        l.width += std::max(0, l.blanks) * blankAdvance;
        W = std::max(W, l.width);
        minTop = std::min(minTop, l.top);
        maxBottom = std::max(maxBottom, l.bottom);
    }
    // d.
    if (W <= 0) return 0;
    int n = int(lines.size());
    if (n > 1 && lines.back().length == 0) --n;
    const int32_t gap0 = (a.lineSpacing - 100) * kTextEffectEm / 100;
    int32_t gap = gap0;
    double H;
    if (normalised) {
        gap += 120;
        // Here each line takes the same band, from the highest top to the lowest bottom of all
        // lines.
        H = double(maxBottom - minTop) * n + double(gap) * (n - 1);
    } else {
        const Line& first = vertical ? lines[size_t(n - 1)] : lines[0];
        const Line& last = vertical ? lines[0] : lines[size_t(n - 1)];
        // Must equal the sum of the line steps made while emitting. Two lines with a gap of 120, a
        // first top of -420 and a last bottom of 0 give 600 + 120 + 420 = 1140; emitting steps 420
        // + 120 and then covers 600.
        H = double(n - 1) * kTextEffectEm + double(gap) * (n - 1) + last.bottom - first.top;
    }
    // e. Size only.
    if (sizeOut) {
        // A width of 600 at fontSize 3600 gives 36 * 10000 / 600 = 600. The height uses gap0,
        // without the extra 120 of normalised text.
        const int64_t points = a.fontSize / 100;
        sizeOut->cx = LONG(points * ((int64_t(W) * 100 + 3) / 6) / kTextEffectEm);
        sizeOut->cy = LONG(points * (((int64_t(n) * kTextEffectEm + int64_t(gap0) * (n - 1)) * 100 + 3) / 6) /
                           kTextEffectEm);
    }
    // H is a divisor below, and a tight line spacing can bring it to 0 or less.
    if (!builder || H <= 0) return 1;
    // f. Emitting.
    if (stepX || stepY) {
        // The cached glyphs have undivided edges and must go before the new steps can take effect.
        // Scaling by the longest line keeps the piece count steady: 600 * maxLength units in steps
        // of 25 * maxLength make about 24 pieces across the text.
        glyphs.Clear();
        glyphs.SetSteps(stepX * maxLength, stepY * n);
    }
    double y = 0;
    for (int i = 0; i < n; ++i) {
        // Vertical text stacks its lines from last to first, matching the choice of first and last
        // for H.
        const Line& L = lines[size_t(vertical ? n - 1 - i : i)];
        // 0 starts at the left, 1 centres, 2 ends at the right, 3 spreads the slack over the
        // spaces, 4 over the gaps between characters, and 5 stretches each line to the full width.
        // Lines that 3 cannot spread fall back to 0 or 4.
        int align = a.alignment;
        if (align == 3 && !keepTrailing && (L.blanks <= 0 || i == n - 1)) align = 0;
        else if (align == 3 && keepTrailing && L.blanks <= 0) align = 4;
        // Spreading divides by length - 1, so a single character is centred instead.
        if (align == 4 && L.length < 2) align = 1;
        const double w = L.width;
        double x = -1.0;
        // With W = 1000 and w = 600 the line is 1.2 wide: it starts at -0.2 when set right and at
        // -0.6 when centred.
        if (align == 2) x = (W - w) * 2 / W - 1;
        if (align == 1) x = (W - w) / W - 1;
        double t, b;
        if (normalised) {
            t = minTop, b = maxBottom;
        } else {
            // The first line's top and the last line's bottom are cut to the ink so that the text
            // reaches the edges; the sides between lines use the em.
            t = i == 0 ? L.top : -kTextEffectEm;
            b = i == n - 1 ? L.bottom : 0;
        }
        const double D = align == 5 ? (w > 0 ? w : W) : W;
        const double widthWithoutBlanks = w - std::max(0, L.blanks) * double(blankAdvance);
        for (int32_t j = 0; j < L.length; ++j) {
            const wchar_t c = text[L.start + j];
            const Glyph& g = glyphs.FindGlyph(c);
            double s = g.advance * 2 / D;
            if (g.hasOutline) {
                // The outer glyphs are cut to their ink as in the measured width. Normalised text
                // uses each glyph's own top and bottom, which stretches every glyph to the whole
                // band.
                const double src[4] = {double(j == 0 ? g.left : 0), normalised ? double(g.top) : t,
                                       double(j == L.length - 1 ? g.right : g.advance),
                                       normalised ? double(g.bottom) : b};
                s = (src[2] - src[0]) * 2 / D;
                const double dst[4] = {x, y * 2 / H - 1, x + s, (y + b - t) * 2 / H - 1};
                if (src[2] > src[0] && src[3] > src[1]) EmitMapped(builder, g, src, dst);
            }
            // Spacing changes the step to the next character, not the glyph, whose target box is
            // already set.
            s = s * a.spacing / 100;
            // With W = 1000, w = 600 and five characters, each of the four gaps grows by 0.8 / 4 =
            // 0.2. In the next case the share replaces the space's own advance, since the blanks
            // were taken out of the width.
            if (align == 4) x += s + (W - w) * 2 / W / (L.length - 1);
            else if (align == 3 && c == L' ' && L.blanks > 0) x += (W - widthWithoutBlanks) * 2 / W / L.blanks;
            else x += s;
        }
        y += (b - t) + gap;
    }
    return 1;
}

TextEffectObject::TextEffectObject() {
    InitTextEffectAttributes(&attributes);
    // Until a variant is set the limits are 0, so SetAdjust holds the first two adjusts at 0.
    memset(warpHandles, 0, sizeof warpHandles);
    typeCode = kTypeTextEffect;
}

TextEffectObject::~TextEffectObject() = default;

TextEffectObject* AsTextEffect(DrawObject* object) { return dynamic_cast<TextEffectObject*>(object); }
const TextEffectObject* AsTextEffect(const DrawObject* object) { return dynamic_cast<const TextEffectObject*>(object); }

int32_t TextEffectObject::GetTypeCode() const { return kTypeTextEffect; }

// The size is zeroed first because the layout does not write it when nothing shows.
int MeasureTextEffect(const TextEffectAttributes& a, const wchar_t* text, int32_t length, SIZE* size) {
    *size = {0, 0};
    return LayoutTextEffect(nullptr, a, text, length, size, 0, 0) && size->cx > 0 && size->cy > 0 ? 1 : 0;
}

void TextEffectObject::GetDefaultSize(int32_t* width, int32_t* height) const {
    SIZE size = {0, 0};
    if (MeasureTextEffect(attributes, text.GetText(), text.GetLength(), &size)) {
        *width = size.cx;
        *height = size.cy;
    }
}

DrawObject* TextEffectObject::Clone() const { return CloneThroughFactory(*this); }

void TextEffectObject::CopyFrom(const TextEffectObject& other) {
    Shape::CopyFrom(other);
    attributes = other.attributes;
    text.AssignHolder(other.text);
}

void TextEffectObject::FitToText(int keepTopLeft) {
    // The current size is loaded first; GetDefaultSize leaves it alone when no glyph shows, and
    // the frame then keeps its size.
    int32_t w = int32_t(geometry.right - geometry.left), h = int32_t(geometry.bottom - geometry.top);
    GetDefaultSize(&w, &h);
    if (keepTopLeft) {
        SetFrame(geometry.left, geometry.top, geometry.left + w, geometry.top + h);
    } else {
        // The centre stays: a frame of 100..300 fitted to a width of 100 becomes 150..250.
        const double l = (geometry.left + geometry.right - w) / 2, t = (geometry.top + geometry.bottom - h) / 2;
        SetFrame(l, t, l + w, t + h);
    }
    RecomputeGeometry();
}

void TextEffectObject::Draw(const ObjectPaintRequest& request) {
    // A gradient that follows the outline is painted as a centre gradient.
    const int32_t kind = fill.kind, angle = fill.angle;
    if (fill.kind == kFillShape) fill.kind = kFillRectangular, fill.angle = 0;
    Shape::Draw(request);
    // The object's own fill was changed for the base class's drawing, so it must be put back for
    // later use.
    fill.kind = kind, fill.angle = angle;
}

void TextEffectObject::DrawSelectionFrame(const ObjectPaintRequest& request, int showExtras) {
    if (showExtras && request.dc) {
        CoordinateMapping* t = MakeTransform(1, 1.0);
        if (t) {
            ShapePath path;
            {
                // The inner block ends the builder before the path is stroked and before the
                // mapping it uses is deleted.
                PathBuilder b(request.dc, t, &path);
                b.MoveTo(-1, -1);
                // Each side is sent as many short pieces so that a bending mapping can curve it. A
                // loop stops at 49 / 25 - 1 = 0.96, and the next one begins on the corner.
                for (int i = 0; i < 50; ++i) b.LineTo(i / 25.0 - 1, -1);
                for (int i = 0; i < 50; ++i) b.LineTo(1, i / 25.0 - 1);
                for (int i = 0; i < 50; ++i) b.LineTo(1 - i / 25.0, 1);
                for (int i = 0; i < 50; ++i) b.LineTo(-1, 1 - i / 25.0);
                b.EndPart();
            }
            LineAttributes blue;
            InitLineAttributes(&blue);
            blue.present = 1, blue.width = 1, blue.color = 0xFF0000;
            StrokePath(request.dc, path, blue, 1.0);
            delete t;
        }
    }
    Shape::DrawSelectionFrame(request, showExtras);
}

void TextEffectObject::GetGeometryDescriptor(GeometryDescriptor* d) const {
    d->handleCount = variant == 0 ? 0 : (variant >= 25 && variant <= 28) ? 2 : 1;
    for (int i = 0; i < d->handleCount; ++i) {
        const WarpHandleSpec& h = warpHandles[i];
        d->handles[i].marker = h.marker;
        // The coordinate along which the handle moves is given its default, not the current
        // adjust.
        if (h.marker == 2) d->handles[i].x = h.def, d->handles[i].y = h.y;
        else if (h.marker == 3) d->handles[i].x = h.x, d->handles[i].y = h.def;
        else d->handles[i].x = h.def, d->handles[i].y = 0;
    }
}

// The first two values are held to their handle's limits, so 0.5 becomes 0.3 for kind 1; further
// ones are stored as given, and an index out of range is ignored.
void TextEffectObject::SetAdjust(int i, double value) {
    if (i < 0 || i >= kShapeAdjustCount) return;
    if (i < 2) {
        if (!(value >= warpHandles[i].min)) value = warpHandles[i].min;  // also for a non-number
        if (value > warpHandles[i].max) value = warpHandles[i].max;
    }
    adjusts[i] = value;
}

void TextEffectObject::SetFactoryVariant(int32_t kind) {
    // The first call goes through even if the kind equals the initial variant, because the handle
    // limits are not loaded yet. Later calls with the same kind leave the adjusts alone.
    if (variantSet_ && kind == variant) return;
    variantSet_ = true;
    Shape::SetFactoryVariant(kind);
    if (const WarpHandleSpec* row = WarpRowOf(kind)) {
        warpHandles[0] = *row;
        // Kinds 25 to 28 have a second handle that moves as in kind 1, so row 1 must stay in the
        // table.
        warpHandles[1] = (kind >= 25 && kind <= 28) ? *WarpRowOf(1) : *row;
        for (int i = 0; i < 2; ++i) adjusts[i] = warpHandles[i].def;
    }
    ResetAllAdjusts();
}

void TextEffectObject::GetHandlePosition(int i, double* x, double* y) const {
    // Any index but 1 reads the first handle.
    const WarpHandleSpec& h = warpHandles[i == 1 ? 1 : 0];
    *x = h.x, *y = h.y;
    if (h.marker == 2) *x = adjusts[i == 1 ? 1 : 0];
    else if (h.marker == 3) *y = adjusts[i == 1 ? 1 : 0];
}

void TextEffectObject::SetHandlePosition(int i, double x, double y) {
    const int32_t marker = warpHandles[i == 1 ? 1 : 0].marker;
    if (marker == 2) {
        SetAdjust(i, x);
    } else if (marker == 3) {
        SetAdjust(i, y);
    } else if (marker == 6) {
        const double angle = (x == 0 && y == 0) ? 0 : std::atan2(y, x);
        // The angle from -pi to pi becomes 0 to 1: the point (1, 0) gives 0.5 and (0, -1) gives
        // 0.25. The distance goes to the second adjust, whose limit of 1 brings (1, 1) down from
        // 1.41.
        SetAdjust(0, (angle + kPi) / kTwoPi);
        SetAdjust(1, std::sqrt(x * x + y * y));
    }
}

int TextEffectObject::BuildPath(PathBuilder* builder, int) const {
    // Variants not listed keep straight edges whole. All glyphs are emitted in one call, whatever
    // part is asked for.
    int32_t stepX = 0, stepY = 0;
    if (variant == 2 || (variant >= 11 && variant <= 24)) stepX = 25;
    else if (variant == 25 || variant == 26) stepX = 20;
    else if (variant == 27 || variant == 28) stepX = 10;
    else if (variant >= 29 && variant <= 33) stepX = stepY = 10;
    if (!LayoutTextEffect(builder, attributes, text.GetText(), text.GetLength(), nullptr, stepX, stepY))
        builder->EndPart();
    return 1;
}
