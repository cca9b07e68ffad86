/*
 * Draws paragraph borders and shading, draws the lines between columns, and keeps body text off
 * objects that it wraps around. DrawStoryPass gathers the runs of an area once and uses them for
 * two passes chosen by bits. The border pass splits the runs by column block, column and border,
 * and hands each bordered group to DrawParagraphBorderGroup, or a whole multi-column block to
 * DrawBorderBox. The searches return run indexes with an exclusive end, which is where the next
 * search starts, so the runs have to stay in layout order. ClipPageTextArea works apart from this
 * and changes the clip of the page's context.
 */
#include "layout/paint_paragraph_borders.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "layout/layout_measure.h"
#include "layout/page_areas.h"
#include "layout/paint_borders.h"
#include "layout/paint_flags.h"
#include "layout/paint_labels.h"
#include "layout/paint_snap.h"
#include "layout/paint_lines.h"
#include "graphics/painting_resources.h"
#include "drawing/draw_object.h"
#include "layout/line_placement.h"
#include "layout/positioned_object_anchors.h"
#include "shapes/text_box_shape.h"
#include "docstruct/inline_object.h"
#include "layout/line_breaking.h"
#include "docmodel/page_formats.h"
#include "docmodel/editing_view.h"

namespace {

// Index 0 means no border, so entry 0 of the table is never used. An index out of range or a freed
// entry also gives null.
const BorderFormat* BorderOf(const Document* doc, const Paragraph* p) {
    const ParaFormat* pf = GetParagraphFormat(doc, p);
    if (!pf || pf->borderFormat <= 0 || pf->borderFormat >= doc->borderFormats.count) return nullptr;
    const BorderFormat* b = &doc->borderFormats.items[pf->borderFormat];
    return (b->flags & kBorderFormatFree) ? nullptr : b;
}

// Pattern values 0 and 0xFF both count as no shading.
bool HasShading(const BorderFormat* b) { return b->shading.pattern && b->shading.pattern != 0xFF; }

// Names a run by paragraph and index, so it holds only as long as the layout keeps its run arrays.
struct RunRef {
    Paragraph* para;
    int run;
};

// Appends in the order of the walk; the group searches below depend on it.
bool Collect(Paragraph* p, int i, void* user) {
    static_cast<std::vector<RunRef>*>(user)->push_back({p, i});
    return true;
}

int32_t Width(const BorderLine& line) { return GetBorderLineWidth(&line); }

}  // namespace

int32_t FillBorderShadingBand(Document* doc, DeviceContext* dc, Paragraph* para, int run, const BorderFormat* f,
                              int32_t left, int32_t right, int32_t previousBottom, uint32_t flags) {
    const TextRun& r = para->runs[run];
    const BorderLine& top = f->borders.top;
    const BorderLine& bottom = f->borders.bottom;
    const int32_t bandTop =
        (r.flags & kRunFlagGroupStart) ? r.y - f->distances[1] - (top.type ? Width(top) : 0) : previousBottom;
    int32_t bandBottom;
    // The last line's band takes in the lower distance and the bottom line's width. Other lines
    // end at the lower of line box and text, plus the lower distance where a GroupLineEnd leaves
    // room for a between line.
    if (r.flags & kRunFlagGroupEnd) {
        bandBottom = r.y + r.textHeight + f->distances[3] + (bottom.type ? Width(bottom) : 0);
    } else {
        bandBottom = std::max<int32_t>(r.lineTop + r.lineHeight, r.y + r.textHeight);
        if (r.flags & kRunFlagGroupLineEnd) bandBottom += f->distances[3];
    }
    RECT band = {left, bandTop, right, bandBottom};
    // An empty or reversed band paints nothing, but its bottom is still returned for the line
    // after it.
    if (band.bottom > band.top && band.right > band.left)
        FillShadingRect(doc, dc, &band, &f->shading, int(flags & kPaintPrinter));
    return bandBottom;
}

// Draws one group, or the piece of it that stands in this column. Run `endRun` of paragraph `end`
// is the first one no longer included. The sides are drawn in stretches, each closed when a
// between line or the foot is reached.
void DrawParagraphBorderGroup(Document* doc, DeviceContext* dc, Paragraph* first, int firstRun, Paragraph* end,
                              int endRun, int32_t left, int32_t right, const BorderFormat* f, uint32_t flags) {
    const BorderLine& top = f->borders.top;
    const BorderLine& bottom = f->borders.bottom;
    const BorderLine& lft = f->borders.left;
    const BorderLine& rgt = f->borders.right;
    const BorderLine& between = f->between;
    const bool shading = HasShading(f);
    if (!top.type && !bottom.type && !lft.type && !rgt.type && !between.type && !shading) return;
    BorderSegment sTop, sBottom, sBetween, sLeft, sRight, none, hnone;
    // The empty vertical and horizontal segments are passed at a joint where no line meets the one
    // being drawn.
    ClearBorderSegments(&none, &hnone);
    MakeBorderSegment(dc, &top, 1, &sTop);
    MakeBorderSegment(dc, &bottom, 1, &sBottom);
    MakeBorderSegment(dc, &between, 1, &sBetween);
    MakeBorderSegment(dc, &lft, 0, &sLeft);
    MakeBorderSegment(dc, &rgt, 0, &sRight);
    // With this layout option, shading reaches over the side distances even where there is no side
    // line.
    const bool over = shading && (doc->paintLayoutOptions & kLayoutOptShadingOverDistances);
    if (lft.type || over) left -= f->distances[0] + (lft.type ? Width(lft) / 2 : 0);
    if (rgt.type || over) right += f->distances[2] + (rgt.type ? Width(rgt) / 2 : 0);
    // Indents that cross would turn the box inside out, so it shrinks to zero width instead.
    if (right < left) right = left;
    // The runs of the group, in order.
    std::vector<RunRef> runs;
    // A paragraph without a successor ends the walk and adds no runs.
    for (Paragraph* p = first; p && p->next; p = p->next) {
        for (int i = p == first ? firstRun : 0; i < p->runCount; ++i) {
            if (p == end && i >= endRun) break;
            runs.push_back({p, i});
        }
        if (p == end) break;
    }
    if (runs.empty()) return;
    // The top line and the bottom line are drawn where the group starts and
    // ends (a group carried on from another column or page has neither
    // there); the side lines run down every piece.
    const TextRun& r0 = runs.front().para->runs[runs.front().run];
    // Starting point for the sides and the first shading band, also for a piece that carries on
    // from elsewhere and has no top line.
    const int32_t boxTop = r0.y - f->distances[1] - (top.type ? Width(top) : 0);
    int32_t segmentTop = boxTop;
    int32_t bandBottom = boxTop;
    // The horizontal line that meets the sides at the top of the current stretch; empty until a
    // top or between line has been drawn.
    BorderSegment hAbove = hnone;
    // A negative colour is painted as colour 0, since the cast to 16 bits would make it a large
    // index.
    auto brush = [](const BorderLine& line) { return PaintColourBrush(uint16_t(line.colour < 0 ? 0 : line.colour)); };
    // Draws both sides from one horizontal line to the next. The left line has its neighbours on
    // its right and the right line on its left, which is why the two calls pass above and below in
    // different places.
    auto drawSides = [&](int32_t from, int32_t to, const BorderSegment& above, const BorderSegment& below) {
        if (to <= from) return;
        RECT lr = {left, from, left, to};
        if (sLeft.type) DrawVerticalBorderSegment(dc, &lr, sLeft, none, none, hnone, above, hnone, below, brush(lft), 1, 0);
        RECT rr = {right, from, right, to};
        if (sRight.type)
            DrawVerticalBorderSegment(dc, &rr, sRight, none, none, above, hnone, below, hnone, brush(rgt), 1, 0);
    };
    const Paragraph* topDrawnFor = nullptr;
    bool ended = false;
    for (size_t k = 0; k < runs.size(); ++k) {
        Paragraph* para = runs[k].para;
        const TextRun& run = para->runs[runs[k].run];
        // The run that starts a line stands for the whole line; handling the others too would
        // shade and rule the line again for every run.
        const bool lineStart = k == 0 || (run.flags & kRunFlagLineStart) || runs[k - 1].para != para;
        if (!lineStart) continue;
        // Shading goes down before this line's borders, so that they lie on top of it. Without
        // shading the bottom is still tracked, because an unfinished piece ends its sides there.
        if (shading) bandBottom = FillBorderShadingBand(doc, dc, para, runs[k].run, f, left, right, bandBottom, flags);
        else bandBottom = std::max<int32_t>(run.lineTop + run.lineHeight, run.y + run.textHeight);
        // At most one top line for successive lines of the same paragraph. With y 1000, distance
        // 50 and width 20 its middle is at 940.
        if ((run.flags & kRunFlagGroupStart) && top.type && topDrawnFor != para) {
            topDrawnFor = para;
            const int32_t y = run.y - f->distances[1] - Width(top) / 2;
            RECT r = {left, y, right, y};
            // The top line meets the sides only below itself, so the upper pair of verticals is
            // empty. The bottom line passes the reverse, and a between line passes the sides in
            // both pairs.
            DrawHorizontalBorderSegment(dc, &r, sTop, hnone, hnone, none, none, sLeft, sRight, brush(top), 1, 0);
            segmentTop = y;
            hAbove = sTop;
        }
        // The first group end closes the box; `ended` then also stops the closing call after the
        // loop from drawing the sides again.
        if ((run.flags & kRunFlagGroupEnd) && !ended) {
            ended = true;
            const int32_t y = run.y + run.textHeight + f->distances[3] + (bottom.type ? Width(bottom) / 2 : 0);
            drawSides(segmentTop, y, hAbove, bottom.type ? sBottom : hnone);
            if (bottom.type) {
                RECT r = {left, y, right, y};
                DrawHorizontalBorderSegment(dc, &r, sBottom, hnone, hnone, sLeft, sRight, none, none, brush(bottom), 1, 0);
            }
            segmentTop = y;
        } else if ((run.flags & kRunFlagGroupLineEnd) && !(run.flags & kRunFlagGroupEnd) && between.type &&
                   k + 1 < runs.size()) {
            // A between line needs a further run in this piece, so none is drawn at the very end
            // of a column. It closes the stretch above and becomes the upper neighbour of the next
            // one.
            const int32_t y = run.y + run.textHeight + f->distances[3] + Width(between) / 2;
            drawSides(segmentTop, y, hAbove, sBetween);
            RECT r = {left, y, right, y};
            DrawHorizontalBorderSegment(dc, &r, sBetween, hnone, hnone, sLeft, sRight, sLeft, sRight, brush(between), 1,
                                        0);
            segmentTop = y;
            hAbove = sBetween;
        }
    }
    // A piece that goes on in another column or on the next page.
    if (!ended) drawSides(segmentTop, bandBottom, hAbove, hnone);
}

// Draws one closed box around a rectangle, without between lines. DrawBorderPass uses it for a
// border that spans all columns of a block.
void DrawBorderBox(Document* doc, DeviceContext* dc, const RECT* rect, const BorderFormat* f, uint32_t flags) {
    const BorderLine& top = f->borders.top;
    const BorderLine& bottom = f->borders.bottom;
    const BorderLine& lft = f->borders.left;
    const BorderLine& rgt = f->borders.right;
    const bool shading = HasShading(f);
    if (!top.type && !bottom.type && !lft.type && !rgt.type && !shading) return;
    RECT box = *rect;
    box.top -= f->distances[1] + (top.type ? Width(top) / 2 : 0);
    box.bottom += f->distances[3] + (bottom.type ? Width(bottom) / 2 : 0);
    // The sides move out by half a line width only, because the caller has already added the left
    // and right distances; the top and bottom distances are added here.
    box.left -= lft.type ? Width(lft) / 2 : 0;
    box.right += rgt.type ? Width(rgt) / 2 : 0;
    // Filled out to the middle of the border lines, which are then drawn over its edge.
    if (shading) FillShadingRect(doc, dc, &box, &f->shading, int(flags & kPaintPrinter));
    BorderSegment sTop, sBottom, sLeft, sRight, none, hnone;
    ClearBorderSegments(&none, &hnone);
    MakeBorderSegment(dc, &top, 1, &sTop);
    MakeBorderSegment(dc, &bottom, 1, &sBottom);
    MakeBorderSegment(dc, &lft, 0, &sLeft);
    MakeBorderSegment(dc, &rgt, 0, &sRight);
    auto brush = [](const BorderLine& line) { return PaintColourBrush(uint16_t(line.colour < 0 ? 0 : line.colour)); };
    RECT t = {box.left, box.top, box.right, box.top};
    if (top.type) DrawHorizontalBorderSegment(dc, &t, sTop, hnone, hnone, none, none, sLeft, sRight, brush(top), 1, 0);
    RECT b = {box.left, box.bottom, box.right, box.bottom};
    if (bottom.type)
        DrawHorizontalBorderSegment(dc, &b, sBottom, hnone, hnone, sLeft, sRight, none, none, brush(bottom), 1, 0);
    const BorderSegment& above = top.type ? sTop : hnone;
    const BorderSegment& below = bottom.type ? sBottom : hnone;
    RECT l = {box.left, box.top, box.left, box.bottom};
    if (lft.type) DrawVerticalBorderSegment(dc, &l, sLeft, none, none, hnone, above, hnone, below, brush(lft), 1, 0);
    RECT r = {box.right, box.top, box.right, box.bottom};
    if (rgt.type) DrawVerticalBorderSegment(dc, &r, sRight, none, none, above, hnone, below, hnone, brush(rgt), 1, 0);
}

// Draws the format's separator line, or on screen a thin guide when there is none and text
// boundaries are shown. In print a missing separator draws nothing.
void DrawColumnLine(View* view, DeviceContext* dc, int32_t top, int32_t height, int32_t x, const BorderLine* line,
                    uint32_t flags) {
    (void)view;
    BrushObject* brush = nullptr;
    // A copy, so that the guide's values can replace it without touching the page format.
    BorderLine drawn = *line;
    if (line->type) {
        brush = PaintColourBrush(uint16_t(line->colour));
    } else if (!(flags & kPaintPrinter) && (GetPaintViewOptions() & kViewOptTextBoundaries)) {
        brush = GetStockBrush(40);
        drawn = {1, 0, 1, 0, 0, 0};
    }
    if (!brush) return;
    BorderSegment s, none, hnone;
    ClearBorderSegments(&none, &hnone);
    MakeBorderSegment(dc, &drawn, 0, &s);
    RECT r = {x, top, x, top + height};
    DrawVerticalBorderSegment(dc, &r, s, none, none, hnone, hnone, hnone, hnone, brush, 1, 0);
}

namespace {

// Where a search over the runs of a column block stopped.
constexpr int kBorderStopColumnEnd = 1;
// Also returned when the next run is back in column 0, which means a new block has begun.
constexpr int kBorderStopBlockEnd = 2;
// The one state on which DrawBorderPass goes on searching the same column; the other two move it
// to the next column or block.
constexpr int kBorderStopOtherBorder = 3;

// The runs of one column that share a border: where the search stopped,
// the border, and the least indents, line start and largest line end.
struct BorderedColumnGroup {
    size_t end = 0;
    int borderIndex = 0;
    int32_t leftIndent = 0, rightIndent = 0, least = 0, most = 0;
};

// Paragraphs without a usable border all give 0, so neighbours of that kind form one group, which
// the border pass steps over without drawing.
int BorderIndexOf(const Document* doc, const Paragraph* p) {
    const ParaFormat* pf = GetParagraphFormat(doc, p);
    return pf && BorderOf(doc, p) ? pf->borderFormat : 0;
}

const TextRun& RunAt(const std::vector<RunRef>& runs, size_t k) { return runs[k].para->runs[runs[k].run]; }

// Null for an index out of range; the border pass then treats the block as a single column.
const PageFormat* BlockPageFormat(const Document* doc, const ColumnBlock& block) {
    return block.pageFormat >= 0 && block.pageFormat < doc->pageFormats.count ? &doc->pageFormats.items[block.pageFormat]
                                                                                : nullptr;
}

// A whole-column border from `from`: state 3 at a paragraph of another
// border (end is its run), else 2 at the block's end or the story's; the
// bottom is the block end or the lowest group end that reaches below it.
int FindBorderedBlockEnd(Document* doc, const std::vector<RunRef>& runs, size_t from, int borderIndex, int32_t blockEnd,
                         int32_t* bottom, size_t* end) {
    *bottom = blockEnd;
    size_t k = from;
    for (; k < runs.size(); ++k) {
        const TextRun& r = RunAt(runs, k);
        // The line's top decides, so a line that crosses the block's end still belongs to the
        // block.
        if (r.lineTop >= blockEnd) break;
        if (BorderIndexOf(doc, runs[k].para) != borderIndex) {
            *end = k;
            return kBorderStopOtherBorder;
        }
        // A group's last line may reach below the block: with the end at 5000, a line at 4900 that
        // is 300 high moves the bottom to 5200.
        if ((r.flags & kRunFlagGroupEnd) && r.lineTop + r.lineHeight > *bottom) *bottom = r.lineTop + r.lineHeight;
    }
    *end = k;
    return kBorderStopBlockEnd;
}

// The runs of one column from `from` that share its paragraph's border:
// state 2 at the block's or area's end, 1 at a run of another column, 3 at
// another border.
int FindBorderedColumnGroup(Document* doc, const std::vector<RunRef>& runs, size_t from, int32_t blockEnd, int column,
                            BorderedColumnGroup* group) {
    *group = BorderedColumnGroup{};
    // An end equal to `from` tells the caller that nothing was found, also on the early returns.
    group->end = from;
    if (from >= runs.size() || RunAt(runs, from).lineTop >= blockEnd) return kBorderStopBlockEnd;
    // The first run already stands in another column. Column 0 means the block is over; any other
    // means this column is empty and a later one follows.
    if (RunColumn(RunAt(runs, from)) != column)
        return RunColumn(RunAt(runs, from)) == 0 ? kBorderStopBlockEnd : kBorderStopColumnEnd;
    const int index = BorderIndexOf(doc, runs[from].para);
    // Start values beyond any expected line, so that the first line replaces them all.
    int32_t leftIndent = 0x7FFF, rightIndent = 0x7FFF, least = 0x7FFF, most = -0x7FFF;
    bool seen = false;
    int state = kBorderStopBlockEnd;
    size_t k = from;
    for (; k < runs.size(); ++k) {
        const TextRun& r = RunAt(runs, k);
        if (r.lineTop >= blockEnd) break;
        if (RunColumn(r) != column) {
            state = kBorderStopColumnEnd;
            break;
        }
        if (BorderIndexOf(doc, runs[k].para) != index) {
            state = kBorderStopOtherBorder;
            break;
        }
        const bool lineStart = k == from || (r.flags & kRunFlagLineStart) || runs[k - 1].para != runs[k].para;
        if (!lineStart) continue;
        seen = true;
        const ParaFormat* pf = GetParagraphFormat(doc, runs[k].para);
        // A numbered or bulleted line's label stands inside the box, in its
        // room left of the text.
        const int32_t label = pf && (r.flags & kRunFlagLabel) && !(pf->flags & kParaRightToLeft)
                                  ? NumberingLabelRoom(doc, pf)
                                  : 0;
        // The least line start over the group, moved left by the label's room: a bound of 2000
        // with a label room of 300 counts as 1700.
        least = std::min<int32_t>(least, r.leftBound - label);
        most = std::max<int32_t>(most, r.rightBound);
        if (pf) {
            // Compared with the run before it in the whole area, so a paragraph carried on from
            // the previous column does not get its first-line indent again.
            const bool paraFirst = k == 0 || runs[k - 1].para != runs[k].para;
            // A hanging first line counts with its own indent: 720 with a first-line indent of
            // -360 gives 360, and the smallest value of the group wins.
            leftIndent = std::min<int32_t>(leftIndent, pf->leftIndent + (paraFirst ? pf->firstLineIndent : 0) - label);
            rightIndent = std::min<int32_t>(rightIndent, pf->rightIndent);
        }
    }
    group->end = k;
    group->borderIndex = index;
    if (seen) {
        group->leftIndent = leftIndent;
        group->rightIndent = rightIndent;
        group->least = least;
        group->most = most;
    }
    return state;
}

// Pass 1: for each column block, a whole-column box over the block, or the
// bordered groups of each column in turn.
void DrawBorderPass(Document* doc, DeviceContext* dc, StoryArea& a, const std::vector<RunRef>& runs, int32_t textWidth,
                    uint32_t flags) {
    const ColumnBlock* blocks = AreaBlocks(&a);
    // An area without blocks is treated as one block over its full height.
    const ColumnBlock whole{0, a.height, int16_t(a.blockCount > 0 ? blocks[0].pageFormat : 0)};
    const int blockCount = a.blockCount > 0 ? a.blockCount : 1;
    size_t k = 0;
    for (int bi = 0; bi < blockCount && k < runs.size(); ++bi) {
        const ColumnBlock& block = a.blockCount > 0 ? blocks[bi] : whole;
        const bool lastBlock = bi + 1 == blockCount;
        // The last block takes all remaining runs, even lines that stand below its nominal height.
        const int32_t blockEnd = lastBlock ? 0x7FFF : block.top + block.height;
        const PageFormat* pf = BlockPageFormat(doc, block);
        const int columns = pf && pf->columnCount > 1 ? pf->columnCount : 1;
        // The block's first run decides whether a box over the whole block is tried at all.
        const BorderFormat* first = BorderOf(doc, runs[k].para);
        if (first && first->extentMode == 1) {
            int32_t bottom = 0;
            size_t end = k;
            // The whole-block form needs the same border on all runs up to the block's end. If
            // another border turns up, the block is handled column by column below.
            if (FindBorderedBlockEnd(doc, runs, k, BorderIndexOf(doc, runs[k].para), blockEnd, &bottom, &end) ==
                    kBorderStopBlockEnd &&
                end > k) {
                if (columns == 1) {
                    // The exclusive end is the next run, or the position after the last
                    // paragraph's runs when the area is used up.
                    Paragraph* endPara = end < runs.size() ? runs[end].para : runs[end - 1].para;
                    const int endRun = end < runs.size() ? runs[end].run : runs[end - 1].para->runCount;
                    DrawParagraphBorderGroup(doc, dc, runs[k].para, runs[k].run, endPara, endRun,
                                             SnapXToPixel(dc, a.insets[0]), a.insets[0] + textWidth, first, flags);
                } else {
                    // The last block's end is just a large number, so the box is closed at the
                    // lowest text instead.
                    if (lastBlock) {
                        bottom = 0;
                        for (size_t i = k; i < end; ++i)
                            bottom = std::max<int32_t>(bottom, RunAt(runs, i).y + RunAt(runs, i).textHeight);
                    }
                    RECT box = {LONG(a.insets[0] - first->distances[0]), LONG(RunAt(runs, k).y),
                                LONG(a.width + first->distances[2] - a.insets[2]), LONG(bottom)};
                    SnapRectToDevice(dc, &box);
                    DrawBorderBox(doc, dc, &box, first, flags);
                }
                // The whole block is done, so its columns are skipped and the next block starts at
                // the first run left over.
                k = end;
                continue;
            }
        }
        // Left edge of the current column, moved on by its width and gap after each column.
        int32_t x = a.insets[0];
        for (int column = 0; column < columns; ++column) {
            const int32_t width = pf && columns > 1 ? GetColumnWidth(pf, textWidth, column) : textWidth;
            const int32_t columnEnd = x + width;
            int state = kBorderStopOtherBorder;
            // Takes one group after another from the column; a group ends at another border, at
            // the end of the column or at the end of the block.
            while (state == kBorderStopOtherBorder) {
                BorderedColumnGroup g;
                state = FindBorderedColumnGroup(doc, runs, k, blockEnd, column, &g);
                // No progress: this column has no runs left. The state still tells whether a
                // further column follows.
                if (g.end == k) break;
                if (const BorderFormat* f = BorderOf(doc, runs[k].para)) {
                    // Mode 1 keeps the column's width, mode 2 takes off the paragraph indents, and
                    // other modes fit the box to the lines. A column from 1800 to 10200 with
                    // indents of 500 and 300 gives 2300 to 9900 in mode 2.
                    int32_t left = x, right = columnEnd;
                    if (f->extentMode == 2) {
                        left += g.leftIndent;
                        right -= g.rightIndent;
                    } else if (f->extentMode != 1) {
                        left = g.least;
                        right = g.most;
                    }
                    Paragraph* endPara = g.end < runs.size() ? runs[g.end].para : runs[g.end - 1].para;
                    const int endRun = g.end < runs.size() ? runs[g.end].run : runs[g.end - 1].para->runCount;
                    DrawParagraphBorderGroup(doc, dc, runs[k].para, runs[k].run, endPara, endRun, SnapXToPixel(dc, left),
                                             right, f, flags);
                }
                // Moves on past groups without a border too, or the loop would find the same group
                // again.
                k = g.end;
            }
            // The next run belongs to the following block, so the remaining columns are left
            // empty.
            if (state == kBorderStopBlockEnd) break;
            x = columnEnd + (pf && columns > 1 ? GetColumnGap(pf, textWidth, column) : 0);
        }
    }
}

}  // namespace

// Bit 1 of `passes` draws borders and shading, bit 2 the lines between columns. The red bar for
// overflowing frames is drawn whatever the passes are. View mode 3 draws none of it.
void DrawStoryPass(View* view, DeviceContext* dc, Story* story, int area, uint32_t flags, int passes) {
    Document* doc = view->document;
    if (doc->viewMode == 3 || !story || area < 0 || area >= story->areaCount) return;
    StoryArea& a = story->areas[area];
    std::vector<RunRef> runs;
    WalkAreaRuns(story, area, Collect, &runs);
    const int32_t textWidth = a.width - a.insets[0] - a.insets[2];
    if (passes & 1) DrawBorderPass(doc, dc, a, runs, textWidth, flags);
    if (passes & 2) {
        const ColumnBlock* blocks = AreaBlocks(&a);
        for (int bi = 0; bi < a.blockCount; ++bi) {
            const ColumnBlock& block = blocks[bi];
            if (block.pageFormat < 0 || block.pageFormat >= doc->pageFormats.count) continue;
            const PageFormat* pf = &doc->pageFormats.items[block.pageFormat];
            if (pf->columnCount < 2) continue;
            // Separators are drawn only up to the last column in use. With text in columns 0 and 1
            // of three, the highest is 1 and a single line is drawn.
            int highest = 0;
            for (const RunRef& r : runs) {
                const TextRun& t = r.para->runs[r.run];
                if (t.lineTop >= block.top && t.lineTop < block.top + block.height && RunColumn(t) > highest)
                    highest = RunColumn(t);
            }
            for (int k = 0; k < highest; ++k) {
                // The middle of the gap after column k: inset 1800, a first column 4000 wide and a
                // gap of 400 put the first line at 6000.
                const int32_t x = a.insets[0] + GetColumnsTotalWidth(pf, textWidth, k) + GetColumnWidth(pf, textWidth, k) +
                                  GetColumnGap(pf, textWidth, k) / 2;
                DrawColumnLine(view, dc, block.top, block.height, x, &pf->separator, flags);
            }
        }
    }
    // On screen a frame whose text runs past it shows a red bar at its foot;
    // a note's text goes on on the next page instead.
    const auto* owner = (story->kindFlags & kStoryKindMask) == kStoryFrame ? static_cast<const InlineObject*>(story->owner) : nullptr;
    const bool note = owner && (owner->flags & kObjectNote);
    // Overflow shows as a following area flagged as having no page geometry. The bar is left out
    // in print.
    if ((flags & kPaintWindow) && !note && area + 1 < story->areaCount &&
        (story->areas[area + 1].flags & kAreaNoPageGeometry)) {
        RECT r = {a.insets[0], a.height - 133, a.width - a.insets[2], a.height};
        FillLogicalRect(dc, &r, GetPaintingResources().redBrush);
    }
}

namespace {

constexpr uint32_t kClipWrapDistances = 0x0010;
// A host with either bit set is passed over when the page is clipped, like one placed on another
// page.
constexpr uint16_t kClipHostNotPlaced = 0x0002 | 0x0400;

// The wrap rectangle of a placed object, as line placement keeps text off it.
RECT WrapBoxOf(const Document* doc, DrawObject* object, const InlineObject* host) {
    // The host's placed box is used only when the layout option is on; otherwise the object's own
    // wrap bounds are asked for.
    const RECT own{LONG(host->x), LONG(host->y), LONG(host->x + host->width), LONG(host->y + host->height)};
    return (LayoutOptions(doc) & kClipWrapDistances) ? GetObjectWrapBounds(object, &own, true)
                                                     : GetObjectWrapBounds(object, nullptr, false);
}

// Carried from line to line while the page's runs are walked; the clip is cut in the given context
// as it goes.
struct ContourClip {
    DeviceContext* dc;
    std::vector<std::pair<DrawObject*, RECT>>* shapes;
    int32_t covered;  // the bottom of the part handled so far
};

// Keeps every contour object off the band from the previous line's bottom
// to this line's, the gap between lines included.
void ExcludeContours(ContourClip* c, int32_t top, int32_t bottom) {
    for (auto& s : *c->shapes) {
        // The band is limited to the object's height: a line from 1000 to 1300 beside an object
        // from 1100 to 2000 gives 1100 to 1300. GetTightWrapSpan then narrows the rectangle to the
        // contour in that strip, so the cut-out follows the shape in steps.
        const int32_t t = top > s.second.top ? top : s.second.top;
        const int32_t b = bottom < s.second.bottom ? bottom : s.second.bottom;
        int rect[4] = {s.second.left, s.second.top, s.second.right, s.second.bottom};
        if (b > t && GetTightWrapSpan(nullptr, s.first, t, b - t, rect) && rect[2] > rect[0])
            ExcludeClipLogicalRect(c->dc, rect[0], t, rect[2], b);
    }
}

bool ExcludeContoursAtLine(Paragraph* p, int i, void* user) {
    auto* c = static_cast<ContourClip*>(user);
    const TextRun& r = p->runs[i];
    // One band per line is enough, so runs inside a line are passed over.
    if (!(r.flags & kRunFlagLineStart)) return true;
    const int32_t bottom = r.lineTop + r.lineHeight;
    // Starts at the covered bottom if that is higher than the line: covered 1200 and a line from
    // 1250 to 1500 give 1200 to 1500. A line back at the top of a second column starts at its own
    // top.
    ExcludeContours(c, c->covered < r.lineTop ? c->covered : r.lineTop, bottom);
    // Only ever grows, so a short second column does not lose what the first one reached.
    if (bottom > c->covered) c->covered = bottom;
    return true;
}

}  // namespace

// Cuts the page's wrapped objects out of the clip before the body text is drawn. Returns the saved
// context state for the caller to restore, or 0 when nothing was cut out and there is nothing to
// restore.
int ClipPageTextArea(Document* doc, DeviceContext* dc, int page, uint32_t flags) {
    (void)flags;
    DrawingPage* layer = doc->objectLayer;
    if (!layer || page < 0 || page >= doc->body.areaCount) return 0;
    int saved = 0;
    std::vector<std::pair<DrawObject*, RECT>> contours;
    for (int k = 0; k < layer->count; ++k) {
        DrawObject* object = layer->objects[k];
        InlineObject* host = object ? object->hostItem : nullptr;
        if (!host || (host->flags & kClipHostNotPlaced) || host->placementPage != page) continue;
        // Text boxes keep their own text off the body's.
        const uint16_t wrap = GetObjectWrap(object, host).kind;
        if (!wrap || AsTextBox(object)) continue;
        const RECT box = WrapBoxOf(doc, object, host);
        // A contour needs the line positions, so it is kept for the walk below; other wraps are
        // cut out at once as one rectangle.
        if (wrap == kWrapTight) {
            contours.push_back({object, box});
            continue;
        }
        // The state is saved once, before the first cut, so one restore takes away all of them.
        if (!saved) saved = SaveDCState(dc);
        ExcludeClipLogicalRect(dc, box.left, box.top, box.right, box.bottom);
    }
    if (!contours.empty()) {
        if (!saved) saved = SaveDCState(dc);
        // Covered starts at 0, so the first line's band also takes in the space above it from the
        // top of the page.
        ContourClip clip{dc, &contours, 0};
        WalkAreaRuns(&doc->body, page, ExcludeContoursAtLine, &clip);
        // Below the last line down to the page's bottom.
        ExcludeContours(&clip, clip.covered, doc->body.areas[page].height);
    }
    return saved;
}
