/*
 * Holds the view options as one word for the whole process and gives the painters their shared
 * arithmetic: unpacking a run's area and column, pixel snapping, page spacing and end-mark width.
 * Brushes come from the colour list first, then from a ring of 16 made here.
 */
#include "layout/paint_flags.h"

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/pens_brushes.h"
#include "layout/layout_measure.h"

namespace {
uint32_t gViewOptions = 0;
}

uint32_t GetPaintViewOptions() { return gViewOptions; }
void SetPaintViewOptions(uint32_t options) { gViewOptions = options; }

// The low 12 bits hold the area and the bits above them the column: 0x2005 is area 5, column 2.
int RunArea(const TextRun& run) { return run.areaColumn & 0x0FFF; }
int RunColumn(const TextRun& run) { return run.areaColumn >> 12; }

int32_t SnapXToPixel(DeviceContext* dc, int32_t x) { return MapXToLogical(dc, MapXToDevice(dc, x)); }
int32_t SnapYToPixel(DeviceContext* dc, int32_t y) { return MapYToLogical(dc, MapYToDevice(dc, y)); }

int32_t GetPageGap(const Document* doc) {
    if (doc->noPageDisplay) return 0;
    return doc->viewMode == 2 || doc->viewMode == 3 ? 60 : 120;
}

int32_t GetFirstPageTop(const Document* doc) {
    if (doc->noPageDisplay) return 50;
    return doc->viewMode == 2 || doc->viewMode == 3 ? 94 : 236;
}

int32_t RunMarkWidth(Document* doc, const TextRun& run) {
    uint16_t mark = 0;
    // The paragraph mark's value contains the line break's bit, so it is tested first; a tab's bit
    // alone matches neither.
    if ((run.flags & kRunFlagParaMark) == kRunFlagParaMark) mark = 182;
    else if ((run.flags & kRunFlagParaMark) == kRunFlagLineBreak) mark = 172;
    if (!mark) return 0;
    int ascent = 0, descent = 0;
    if (!SelectMeasureFont(doc, run.charFormat, wchar_t(mark), &ascent, &descent)) return 0;
    const int32_t w = MeasureChar(doc, wchar_t(mark));
    // The mark never counts for more than the run it ends.
    return w < run.width ? w : run.width;
}

namespace {
struct CachedColourBrush {
    COLORREF rgb;
    BrushObject* brush;
};
CachedColourBrush gColourBrushes[16] = {};
int gNextColourBrush = 0;
}  // namespace

BrushObject* PaintColourBrush(uint16_t index) {
    if (BrushObject* b = GetColourBrush(index)) return b;
    const COLORREF rgb = GetColourRGB(index);
    for (const CachedColourBrush& e : gColourBrushes)
        if (e.brush && e.rgb == rgb) return e.brush;
    CachedColourBrush& e = gColourBrushes[gNextColourBrush];
    gNextColourBrush = (gNextColourBrush + 1) % 16;
    // The oldest slot is reused, so a brush returned from this ring must not be kept: the
    // sixteenth new colour after it destroys it.
    if (e.brush) DestroyBrush(e.brush);
    e = {rgb, CreateBrush(kBrushSolid, rgb, 0, rgb)};
    return e.brush;
}
