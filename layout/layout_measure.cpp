#include "layout/layout_measure.h"

#include <algorithm>

#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "graphics/measure_contexts.h"
#include "graphics/fonts.h"
#include "services/char_classes.h"

namespace {

constexpr int kEastAsianBlock = 2;  // the block kind of CJK text
constexpr int kComplexBlock = 3;    // the block kind of Hebrew, Arabic and the like
// Neutrals looked at past one character: a longer stretch of signs keeps
// the face it would have alone.
constexpr int kNeutralReach = 32;

bool IsScriptNeutral(uint16_t c) {
    return c >= 32 && GetCharBlockKind(wchar_t(c)) != kEastAsianBlock && GetCharBlockKind(wchar_t(c)) != kComplexBlock &&
           !IsLetterChar(wchar_t(c));
}

int RealSelect(Document* doc, int format, wchar_t c, int* ascent, int* descent) {
    DeviceContext* dc = LayoutMeasureContext(doc);
    if (!SelectCharFormatFont(doc, format, c, dc)) return 0;
    const SelectedLineMetrics& m = GetSelectedLineMetrics();
    *ascent = m.ascent;
    *descent = m.descent;
    // East Asian text that the face lacks is drawn in the linked CJK face,
    // and its lines take that face's height.
    FontMetrics linked;
    if (GetCharBlockKind(c) == kEastAsianBlock && GetLinkedFaceMetrics(dc, m.font, c, &linked)) {
        *ascent = std::max(*ascent, int(linked.ascent + linked.externalLeading));
        *descent = std::max(*descent, int(linked.height - linked.ascent));
    }
    return 1;
}

int RealWidth(Document*, wchar_t c) {
    FontObject* font = GetSelectedLineMetrics().font;
    return font ? GetCharWidthCached(font, c) : 0;
}

const LayoutMeasurer kRealMeasurer = {RealSelect, RealWidth};
const LayoutMeasurer* gMeasurer = &kRealMeasurer;

}  // namespace

const LayoutMeasurer* SetLayoutMeasurer(const LayoutMeasurer* measurer) {
    const LayoutMeasurer* old = gMeasurer;
    gMeasurer = measurer ? measurer : &kRealMeasurer;
    return old == &kRealMeasurer ? nullptr : old;
}

const LayoutMeasurer& CurrentMeasurer() { return *gMeasurer; }

DeviceContext* LayoutMeasureContext(Document* doc) {
    return doc && doc->measuringDevice ? doc->measuringDevice : GetScreenMeasureContext();
}

int MeasureTextWidth(Document* doc, int format, const uint16_t* text, int count) {
    if (count <= 0) return 0;
    int a = 0, d = 0;
    if (!SelectMeasureFont(doc, format, wchar_t(text[0]), &a, &d)) return 0;
    int w = 0;
    for (int i = 0; i < count; ++i) w += MeasureChar(doc, wchar_t(text[i]));
    return w;
}

bool ContinuesComplexStretch(wchar_t first, const uint16_t* text, int at, int length) {
    if (GetCharBlockKind(first) != kComplexBlock) return false;
    const int end = std::min(length, at + kNeutralReach);
    int i = at;
    while (i < end && IsScriptNeutral(text[i])) ++i;
    return i > at && i < end && GetCharBlockKind(wchar_t(text[i])) == kComplexBlock;
}

bool IsRightToLeftChar(uint16_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

bool IsLeftToRightChar(uint16_t c) {
    return !IsRightToLeftChar(c) && c < 0xFFFC &&
           ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7));
}
