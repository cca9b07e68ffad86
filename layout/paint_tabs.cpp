/*
 * Paints tab leaders, the arrows that mark tabs, the symbols beside outline paragraphs and
 * horizontal rules. For a leader, the tab origin and indent of the run's line are worked out
 * first, then the tab stop at the end of the run is looked up, and its leader kind selects a
 * filled line or a row of characters. Leaders and arrows share TabRunEnd for the space they may
 * fill. All four drawing functions return 1 on every path.
 */
#include "layout/paint_tabs.h"

#include <utility>
#include <vector>

#include "base/int_math.h"
#include "docmodel/border_format.h"
#include "docstruct/inline_object.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/tab_list.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "layout/layout_measure.h"
#include "layout/paint_flags.h"
#include "layout/paint_snap.h"

namespace {

// Null when the paragraph has no format or its tab list index lies outside the document's lists.
const TabList* TabsOf(const Document* doc, const ParaFormat* pf) {
    return pf && pf->tabList >= 0 && pf->tabList < doc->tabLists.count ? &doc->tabLists.items[pf->tabList] : nullptr;
}

// Gives the leader of the stop that a tab starting at x would reach, so x must lie just before the
// stop in question.
int LeaderAt(Document* doc, Paragraph* para, int runIndex, int32_t x) {
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    int32_t origin = 0, indent = 0;
    GetTabOrigin(doc, para, runIndex, &origin, &indent);
    int kind = 0, leader = 0;
    FindNextTabStop(doc, TabsOf(doc, pf), x, origin, indent, &kind, &leader);
    return leader;
}

// Where the room of a tab run ends: its right edge, or where the next run
// of its line starts when that lies further right.
int32_t TabRunEnd(const Paragraph* para, int runIndex) {
    const TextRun& run = para->runs[runIndex];
    int32_t end = run.x + run.width;
    if (runIndex + 1 < para->runCount) {
        const TextRun& next = para->runs[runIndex + 1];
        // The next run counts when it is on the same line and in the same column; otherwise its x
        // says nothing about this tab.
        if (!(next.flags & kRunFlagLineStart) && (next.areaColumn == run.areaColumn) && next.x > end) end = next.x;
    }
    return end;
}

}  // namespace

// Finds the zero point of the tab positions by taking the line's indent off its left bound. With a
// left indent of 400 and a first-line indent of -200, a first line bounded at 1200 and a later
// line bounded at 1400 both give the origin 1000.
void GetTabOrigin(Document* doc, Paragraph* para, int runIndex, int32_t* origin, int32_t* indent) {
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    int32_t in = pf ? pf->leftIndent : 0;
    bool earlierLine = false;
    for (int i = 0; i < runIndex && i < para->runCount; ++i)
        if (para->runs[i].flags & kRunFlagLineStart) earlierLine = true;
    // The line that holds the run starts at or before it.
    int lineStart = runIndex;
    while (lineStart > 0 && !(para->runs[lineStart].flags & kRunFlagLineStart)) --lineStart;
    earlierLine = false;
    for (int i = 0; i < lineStart; ++i)
        if (para->runs[i].flags & kRunFlagLineStart) earlierLine = true;
    // The first-line indent applies when no run before this line starts a line.
    if (!earlierLine && pf) in += pf->firstLineIndent;
    *indent = in;
    *origin = para->runs[runIndex].leftBound - in;
}

int DrawTabLeader(Document* doc, DeviceContext* dc, Paragraph* para, int runIndex) {
    const TextRun& run = para->runs[runIndex];
    int32_t end = TabRunEnd(para, runIndex);
    if (run.rightBound > 0 && run.rightBound < end) end = run.rightBound;
    const int32_t baseline = run.y + (run.baseline & 0x7FFF);
    // One unit before the end, so that the search finds the stop at the end and not the one after
    // it.
    const int leader = LeaderAt(doc, para, runIndex, end - 1);
    // The leader begins after the run's own text, if it has any.
    int32_t start = run.x + MeasureTextWidth(doc, run.charFormat, para->text + run.offset, run.length);
    if (leader == 1) {
        // The line's ends and foot are snapped to device pixels first and
        // its height, at least a pixel, is counted from the snapped foot:
        // snapped after, a top less than a pixel above the foot met it and
        // the line vanished.
        int32_t p[4] = {start, baseline, end, baseline};
        MapPointsToDevice(dc, p, 2);
        // The line is 3 percent of the text height: 240 gives 7 units, which are then converted to
        // pixels.
        int32_t h = LogicalToDeviceHeight(dc, MulDivRound(run.textHeight, 3, 100));
        p[1] = p[3] - (h < 1 ? 1 : h);
        MapPointsToLogical(dc, p, 2);
        const RECT r = {p[0], p[1], p[2], p[3]};
        const CharFormat* cf = run.charFormat < doc->charFormats.count ? &doc->charFormats.items[run.charFormat] : nullptr;
        if (r.right > r.left && r.bottom > r.top)
            FillLogicalRect(dc, &r, PaintColourBrush(uint16_t(cf ? cf->textColour : 0)));
        return 1;
    }
    // Any leader other than 1 and 2 gives dots here.
    const wchar_t c = leader == 2 ? L'-' : L'.';
    int ascent = 0, descent = 0;
    SelectMeasureFont(doc, run.charFormat, c, &ascent, &descent);
    const int32_t w = MeasureChar(doc, c);
    // This guards the divisions by w below.
    if (w <= 0) return 1;
    // Start is rounded up and end down to multiples of the character width, so that dots on
    // different lines stand in the same columns. With w = 50, 1210 to 1990 becomes 1250 to 1950,
    // which holds 14 dots.
    start = (start + w - 1) / w * w;
    // When another empty tab with the same leader follows, rounding both would leave a gap. Ending
    // at 1990 with w = 50, this run now goes to 2000, exactly where the next one starts after
    // rounding up.
    if (end % w != 0 && runIndex + 1 < para->runCount) {
        const TextRun& next = para->runs[runIndex + 1];
        if (next.length == 0 && (next.flags & kRunFlagParaMark) == kRunFlagTab &&
            LeaderAt(doc, para, runIndex + 1, end + 1) == leader)
            end += w;
    }
    end = end / w * w;
    if (start < end) {
        const int n = int((end - start) / w);
        std::vector<wchar_t> dots(size_t(n), c);
        std::vector<int32_t> widths(size_t(n), w);
        DrawTextRun(dc, start, baseline, 0, nullptr, dots.data(), n, widths.data(), kRunPlainPlacement);
    }
    return 1;
}

int DrawTabMark(DeviceContext* dc, Paragraph* para, int runIndex, COLORREF colour) {
    const TextRun& run = para->runs[runIndex];
    Document* doc = nullptr;
    (void)doc;
    int32_t left = run.x, right = TabRunEnd(para, runIndex);
    if (left > right) std::swap(left, right);
    // The arrow is at most 135 units long, however wide the tab is.
    if (right > left + 135) right = left + 135;
    const int32_t mid = run.y + run.textHeight / 2;
    // Below 54 units the head takes the full width and the shaft shrinks to nothing. At 135 the
    // head takes 27, the shaft starts 27 in from the left, and 81 remain for it.
    const int32_t head = right - left < 54 ? right - left : 27;
    const int32_t shaft = right - left < 54 ? 0 : 27;
    const int32_t half = run.textHeight / 2 < 27 ? run.textHeight / 2 : 27;
    POINT pts[7] = {{right - head, mid - half},      {right, mid},
                    {right - head, mid + half},      {right - head, mid + half / 3},
                    {left + shaft, mid + half / 3},  {left + shaft, mid - half / 3},
                    {right - head, mid - half / 3}};
    PenObject* pen = CreatePenObject(0, 1, colour);
    BrushObject* brush = CreateBrush(kBrushSolid, colour, 0, colour);
    DrawPolygon(dc, pts, 7, pen, brush);
    if (pen) DestroyPen(pen);
    if (brush) DestroyBrush(brush);
    return 1;
}

int DrawOutlineSymbol(DeviceContext* dc, Document* doc, Paragraph* para, int runIndex) {
    const TextRun& run = para->runs[runIndex];
    const int32_t ascent = run.baseline & 0x7FFF;
    const int32_t descent = run.textHeight - ascent;
    // With a text height of 240 and an ascent of 190, the descent is 50 and the symbol 140 high,
    // starting 50 below the run's top.
    const int32_t size = run.textHeight - 2 * descent;
    const int32_t left = run.x - 120;
    const int32_t top = run.y + descent;
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    const bool heading = pf && pf->outlineLevel > 0 && pf->outlineLevel < 10;
    // Kind 0 is a small square for text outside levels 1 to 9, kind 1 a plus for a heading whose
    // next paragraph carries flag 0x20, and kind 2 a flat bar for other headings.
    const int kind = !heading ? 0 : (para->next && (para->next->flags & 0x20)) ? 1 : 2;
    int32_t px = LogicalToDeviceWidth(dc, size) + 1;
    POINT pts[12];
    int n = 4;
    if (kind == 0) {
        // Rounded down to a multiple of 4 pixels so that quarters are whole: 18 becomes 16, and
        // the square covers pixels 4 to 12.
        const int32_t s = DeviceToLogicalWidth(dc, px / 4 * 4);
        RECT r = {left + s / 4, top + s / 4, left + 3 * s / 4, top + 3 * s / 4};
        SnapRectToDevice(dc, &r);
        pts[0] = {r.left, r.top}; pts[1] = {r.right, r.top}; pts[2] = {r.right, r.bottom}; pts[3] = {r.left, r.bottom};
    } else if (kind == 2) {
        // A multiple of 3 pixels lets the bar take exactly the middle third.
        const int32_t s = DeviceToLogicalWidth(dc, px / 3 * 3);
        RECT r = {left, top + s / 3, left + s, top + 2 * s / 3};
        SnapRectToDevice(dc, &r);
        pts[0] = {r.left, r.top}; pts[1] = {r.right, r.top}; pts[2] = {r.right, r.bottom}; pts[3] = {r.left, r.bottom};
    } else {
        // The plus is laid out on a grid of 3 by 3 steps of t. One snapped corner and one step
        // size keep its arms equally thick.
        const int32_t t = DeviceToLogicalWidth(dc, px / 3);
        const int32_t l = SnapXToPixel(dc, left), tp = SnapYToPixel(dc, top);
        static const int k[12][2] = {{0, 1}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {3, 1},
                                     {3, 2}, {2, 2}, {2, 3}, {1, 3}, {1, 2}, {0, 2}};
        for (int i = 0; i < 12; ++i) pts[i] = {l + k[i][0] * t, tp + k[i][1] * t};
        n = 12;
    }
    DrawPolygon(dc, pts, n, GetStockPen(20), GetStockBrush(8));
    return 1;
}

int DrawHorizontalRule(Document* doc, DeviceContext* dc, const HorizontalRuleObject* rule, const TextRun& run,
                       uint32_t flags) {
    (void)flags;
    const int32_t runWidth = run.width < 0 ? 0 : run.width;
    // With flag 4 the width is a percentage: 60 of a run 9000 wide gives 5400. Otherwise it is a
    // length, cut to the run's width.
    int32_t w = (rule->ruleFlags & 4) ? int32_t(ScaleUnsigned(uint32_t(runWidth), uint32_t(rule->ruleWidth < 0 ? 0 : rule->ruleWidth), 100))
                                      : (rule->ruleWidth < runWidth ? rule->ruleWidth : runWidth);
    // Snapping would widen an empty rule to a pixel.
    if (w <= 0 || rule->ruleHeight == 0) return 1;
    // For a rule of 5400 in 9000, alignment 0 starts at 0, 1 at 3600 and other values at 1800.
    const int32_t left = rule->alignment == 0 ? 0 : rule->alignment == 1 ? runWidth - w : (runWidth - w) / 2;
    const int32_t thickness = rule->ruleHeight;
    // Neither run.x nor run.y is added, so the context's origin must already stand at the rule,
    // one thickness above the baseline. With thickness 20, baseline 190 and text height 240, top
    // is -60; from an origin at 170 the rule covers 110 to 130, centred on the line.
    const int32_t top = thickness - (run.baseline & 0x7FFF) + run.textHeight / 2 - thickness / 2;
    RECT r = {left, top, left + w, top + thickness};
    SnapRectToDevice(dc, &r);
    if (rule->ruleFlags & 1) {
        FillLogicalRect(dc, &r, PaintColourBrush(rule->colours[0]));
        return 1;
    }
    const int32_t bottom = r.bottom - 1;
    // Lines take the context's current pen: the top and left edges in the
    // first colour, the bottom and right ones in the second.
    PenObject* old = dc->currentPen;
    // The frame is one continuous path: up the left side and along the top, then, with the second
    // pen, down the right side and back along the bottom. If a pen cannot be made, the one in use
    // stays.
    if (PenObject* pen = CreateBorderLinePen(doc, 1, rule->colours[0])) SetDCPen(dc, pen);
    MoveToLogical(dc, r.left, bottom);
    LineToLogical(dc, r.left, r.top);
    LineToLogical(dc, r.right + 1, r.top);
    if (PenObject* pen = CreateBorderLinePen(doc, 1, rule->colours[1])) SetDCPen(dc, pen);
    LineToLogical(dc, r.right + 1, bottom);
    LineToLogical(dc, r.left, bottom);
    SetDCPen(dc, old);
    return 1;
}
