#include "layout/paint_paragraph_borders.h"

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
#include "layout/page_areas.h"
#include "layout/paint_borders.h"
#include "layout/paint_flags.h"
#include "layout/paint_lines.h"
#include "graphics/painting_resources.h"
#include "drawing/draw_object.h"
#include "layout/line_placement.h"
#include "layout/positioned_object_anchors.h"
#include "shapes/text_box_shape.h"
#include "docstruct/inline_object.h"
#include "layout/line_breaking.h"
#include "docmodel/page_formats.h"
#include "view/view_cursor.h"

namespace {

const BorderFormat* BorderOf(const Document* doc, const Paragraph* p) {
    const ParaFormat* pf = GetParagraphFormat(doc, p);
    if (!pf || pf->borderFormat <= 0 || pf->borderFormat >= doc->borderFormats.count) return nullptr;
    const BorderFormat* b = &doc->borderFormats.items[pf->borderFormat];
    return (b->flags & kBorderFormatFree) ? nullptr : b;
}

bool HasShading(const BorderFormat* b) { return b->shading.pattern && b->shading.pattern != 0xFF; }

struct RunRef {
    Paragraph* para;
    int run;
};

bool Collect(Paragraph* p, int i, void* user) {
    static_cast<std::vector<RunRef>*>(user)->push_back({p, i});
    return true;
}

int32_t Width(const BorderLine& line) { return GetBorderLineWidth(&line); }

}  // namespace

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
    ClearBorderSegments(&none, &hnone);
    MakeBorderSegment(dc, &top, 1, &sTop);
    MakeBorderSegment(dc, &bottom, 1, &sBottom);
    MakeBorderSegment(dc, &between, 1, &sBetween);
    MakeBorderSegment(dc, &lft, 0, &sLeft);
    MakeBorderSegment(dc, &rgt, 0, &sRight);
    const bool over = shading && (doc->paintLayoutOptions & kLayoutOptShadingOverDistances);
    if (lft.type || over) left -= f->distances[0] + (lft.type ? Width(lft) / 2 : 0);
    if (rgt.type || over) right += f->distances[2] + (rgt.type ? Width(rgt) / 2 : 0);
    if (right < left) right = left;
    // The runs of the group, in order.
    std::vector<RunRef> runs;
    for (Paragraph* p = first; p && p->next; p = p->next) {
        for (int i = p == first ? firstRun : 0; i < p->runCount; ++i) {
            if (p == end && i >= endRun) break;
            runs.push_back({p, i});
        }
        if (p == end) break;
    }
    if (runs.empty()) return;
    const TextRun& r0 = runs.front().para->runs[runs.front().run];
    int32_t segmentTop = r0.y - f->distances[1] - (top.type ? Width(top) / 2 : 0);
    const int32_t groupTop = segmentTop - (top.type ? Width(top) - Width(top) / 2 : 0);
    int32_t bandTop = groupTop;
    const uint32_t printing = flags & kPaintPrinter;
    BorderSegment hAbove = top.type ? sTop : hnone;
    if (top.type) {
        RECT r = {left, segmentTop, right, segmentTop};
        DrawHorizontalBorderSegment(dc, &r, sTop, hnone, hnone, none, none, sLeft, sRight,
                                    PaintColourBrush(uint16_t(top.colour)), 1, 0);
    }
    auto drawSides = [&](int32_t from, int32_t to, const BorderSegment& above, const BorderSegment& below) {
        RECT lr = {left, from, left, to};
        if (sLeft.type)
            DrawVerticalBorderSegment(dc, &lr, sLeft, none, none, hnone, above, hnone, below,
                                      PaintColourBrush(uint16_t(lft.colour)), 1, 0);
        RECT rr = {right, from, right, to};
        if (sRight.type)
            DrawVerticalBorderSegment(dc, &rr, sRight, none, none, above, hnone, below, hnone,
                                      PaintColourBrush(uint16_t(rgt.colour)), 1, 0);
    };
    for (size_t k = 0; k < runs.size(); ++k) {
        const TextRun& run = runs[k].para->runs[runs[k].run];
        const bool lastOfGroup = k + 1 == runs.size();
        const bool paraEnd = lastOfGroup || runs[k + 1].para != runs[k].para;
        const bool lineEnd = lastOfGroup || (runs[k + 1].para->runs[runs[k + 1].run].flags & kRunFlagLineStart) ||
                             runs[k + 1].para != runs[k].para;
        if (!lineEnd) continue;
        int32_t bandBottom = run.lineTop + run.lineHeight;
        if (run.y + run.textHeight > bandBottom) bandBottom = run.y + run.textHeight;
        if (lastOfGroup) bandBottom = run.y + run.textHeight + f->distances[3] + (bottom.type ? Width(bottom) : 0);
        if (shading) {
            RECT band = {left, bandTop, right, bandBottom};
            FillShadingRect(doc, dc, &band, &f->shading, int(printing));
        }
        bandTop = bandBottom;
        if (lastOfGroup) {
            const int32_t y = run.y + run.textHeight + f->distances[3] + (bottom.type ? Width(bottom) / 2 : 0);
            drawSides(segmentTop, y, hAbove, bottom.type ? sBottom : hnone);
            if (bottom.type) {
                RECT r = {left, y, right, y};
                DrawHorizontalBorderSegment(dc, &r, sBottom, hnone, hnone, sLeft, sRight, none, none,
                                            PaintColourBrush(uint16_t(bottom.colour)), 1, 0);
            }
        } else if (paraEnd && between.type) {
            const int32_t y = run.lineTop + run.lineHeight;
            drawSides(segmentTop, y, hAbove, sBetween);
            RECT r = {left, y, right, y};
            DrawHorizontalBorderSegment(dc, &r, sBetween, hnone, hnone, sLeft, sRight, sLeft, sRight,
                                        PaintColourBrush(uint16_t(between.colour)), 1, 0);
            segmentTop = y;
            hAbove = sBetween;
        }
    }
}

void DrawColumnLine(View* view, DeviceContext* dc, int32_t top, int32_t height, int32_t x, const BorderLine* line,
                    uint32_t flags) {
    (void)view;
    BrushObject* brush = nullptr;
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

void DrawStoryPass(View* view, DeviceContext* dc, Story* story, int area, uint32_t flags, int passes) {
    Document* doc = view->document;
    if (doc->viewMode == 3 || !story || area < 0 || area >= story->areaCount) return;
    StoryArea& a = story->areas[area];
    std::vector<RunRef> runs;
    WalkAreaRuns(story, area, Collect, &runs);
    const int32_t textWidth = a.width - a.insets[0] - a.insets[2];
    if (passes & 1) {
        // Groups: consecutive runs of one column whose paragraphs share a
        // border format.
        size_t k = 0;
        while (k < runs.size()) {
            const BorderFormat* f = BorderOf(doc, runs[k].para);
            if (!f) {
                ++k;
                continue;
            }
            const int column = RunColumn(runs[k].para->runs[runs[k].run]);
            size_t e = k + 1;
            int32_t least = 0x7FFF, most = -0x7FFF;
            while (e < runs.size() && BorderOf(doc, runs[e].para) == f &&
                   RunColumn(runs[e].para->runs[runs[e].run]) == column)
                ++e;
            int32_t leftIndent = 0x7FFF, rightIndent = 0x7FFF;
            for (size_t i = k; i < e; ++i) {
                const TextRun& r = runs[i].para->runs[runs[i].run];
                if (r.leftBound < least) least = r.leftBound;
                if (r.rightBound > most) most = r.rightBound;
                const ParaFormat* pf = GetParagraphFormat(doc, runs[i].para);
                if (pf) {
                    if (pf->leftIndent < leftIndent) leftIndent = pf->leftIndent;
                    if (pf->rightIndent < rightIndent) rightIndent = pf->rightIndent;
                }
            }
            int32_t left = a.insets[0], right = a.insets[0] + textWidth;
            const ColumnBlock* blocks = AreaBlocks(&a);
            const int pfIndex = a.blockCount > 0 ? blocks[0].pageFormat : 0;
            if (column > 0 && pfIndex >= 0 && pfIndex < doc->pageFormats.count) {
                const PageFormat* pf = &doc->pageFormats.items[pfIndex];
                left = a.insets[0] + GetColumnsTotalWidth(pf, textWidth, column);
                right = left + GetColumnWidth(pf, textWidth, column);
            } else if (pfIndex >= 0 && pfIndex < doc->pageFormats.count &&
                       doc->pageFormats.items[pfIndex].columnCount > 1) {
                right = left + GetColumnWidth(&doc->pageFormats.items[pfIndex], textWidth, 0);
            }
            if (f->extentMode == 2) {
                left += leftIndent == 0x7FFF ? 0 : leftIndent;
                right -= rightIndent == 0x7FFF ? 0 : rightIndent;
            } else if (f->extentMode != 1) {
                left = least;
                right = most;
            }
            left = SnapXToPixel(dc, left);
            Paragraph* endPara = e < runs.size() ? runs[e].para : nullptr;
            const int endRun = e < runs.size() ? runs[e].run : 0;
            DrawParagraphBorderGroup(doc, dc, runs[k].para, runs[k].run, endPara ? endPara : runs[e - 1].para,
                                     endPara ? endRun : runs[e - 1].para->runCount, left, right, f, flags);
            k = e;
        }
    }
    if (passes & 2) {
        const ColumnBlock* blocks = AreaBlocks(&a);
        for (int bi = 0; bi < a.blockCount; ++bi) {
            const ColumnBlock& block = blocks[bi];
            if (block.pageFormat < 0 || block.pageFormat >= doc->pageFormats.count) continue;
            const PageFormat* pf = &doc->pageFormats.items[block.pageFormat];
            if (pf->columnCount < 2) continue;
            int highest = 0;
            for (const RunRef& r : runs) {
                const TextRun& t = r.para->runs[r.run];
                if (t.lineTop >= block.top && t.lineTop < block.top + block.height && RunColumn(t) > highest)
                    highest = RunColumn(t);
            }
            for (int k = 0; k < highest; ++k) {
                const int32_t x = a.insets[0] + GetColumnsTotalWidth(pf, textWidth, k) + GetColumnWidth(pf, textWidth, k) +
                                  GetColumnGap(pf, textWidth, k) / 2;
                DrawColumnLine(view, dc, block.top, block.height, x, &pf->separator, flags);
            }
        }
    }
    if ((flags & kPaintWindow) && area + 1 < story->areaCount && (story->areas[area + 1].flags & kAreaNoPageGeometry)) {
        RECT r = {a.insets[0], a.height - 133, a.width - a.insets[2], a.height};
        FillLogicalRect(dc, &r, GetPaintingResources().redBrush);
    }
}

namespace {

constexpr uint32_t kClipWrapDistances = 0x0010;
constexpr uint16_t kClipHostNotPlaced = 0x0002 | 0x0400;

// The wrap rectangle of a placed object, as line placement keeps text off it.
RECT WrapBoxOf(const Document* doc, DrawObject* object, const InlineObject* host) {
    const RECT own{LONG(host->x), LONG(host->y), LONG(host->x + host->width), LONG(host->y + host->height)};
    return (LayoutOptions(doc) & kClipWrapDistances) ? GetObjectWrapBounds(object, &own, true)
                                                     : GetObjectWrapBounds(object, nullptr, false);
}

struct ContourClip {
    DeviceContext* dc;
    std::vector<std::pair<DrawObject*, RECT>>* shapes;
    int32_t covered;  // the bottom of the part handled so far
};

// Keeps every contour object off the band from the previous line's bottom
// to this line's, the gap between lines included.
void ExcludeContours(ContourClip* c, int32_t top, int32_t bottom) {
    for (auto& s : *c->shapes) {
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
    if (!(r.flags & kRunFlagLineStart)) return true;
    const int32_t bottom = r.lineTop + r.lineHeight;
    ExcludeContours(c, c->covered < r.lineTop ? c->covered : r.lineTop, bottom);
    if (bottom > c->covered) c->covered = bottom;
    return true;
}

}  // namespace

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
        if (wrap == kWrapTight) {
            contours.push_back({object, box});
            continue;
        }
        if (!saved) saved = SaveDCState(dc);
        ExcludeClipLogicalRect(dc, box.left, box.top, box.right, box.bottom);
    }
    if (!contours.empty()) {
        if (!saved) saved = SaveDCState(dc);
        ContourClip clip{dc, &contours, 0};
        WalkAreaRuns(&doc->body, page, ExcludeContoursAtLine, &clip);
        // Below the last line down to the page's bottom.
        ExcludeContours(&clip, clip.covered, doc->body.areas[page].height);
    }
    return saved;
}
