/*
 * Places an object on the page from its position specs, and works back from a place to the offset
 * that another spec needs for it. The two position functions choose a reference range, align the
 * object in it and clamp the result to the page. The capture gathers page, column and paragraph
 * boxes into one shared snapshot, which stays as it is until the next capture. The conversions
 * that take no geometry of their own read that snapshot, so a capture has to come before them.
 */
#include "layout/positioned_object_position.h"

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/page_formats.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "layout/page_areas.h"
#include "layout/positioned_object_anchors.h"

namespace {

// First against the far edge, then against the near one: an object larger
// than the page keeps its near edge on the page.
int KeepInside(int position, int size, int nearEdge, int farEdge) {
    // The order decides the oversized case: with a size of 700 on a page from 0 to 600, position
    // 50 first becomes -100 and then 0.
    if (position > farEdge - size) position = farEdge - size;
    if (position < nearEdge) position = nearEdge;
    return position;
}

// At the far end the offset counts inward, so a positive one moves the object back towards the
// near edge. In a range of 50 to 550, size 100 and offset 10 give 60 from the start, 260 centred
// and 440 at the end. Alignments without a case, 1 among them, count from the near edge.
int Align(int alignment, int from, int to, int size, int offset) {
    switch (alignment) {
        case kAlignCentre: return from + (to - from - size) / 2 + offset;
        case kAlignEnd: return to - size - offset;
        default: return from + offset;
    }
}

}  // namespace

int GetHorizontalObjectPosition(const PageBoxWithMargins& page, bool rightHandPage, const PositionSpec& spec,
                                int width, int anchorX, int rightIndent, int columnLeft, int columnWidth) {
    int from = 0, to = 0;
    switch (spec.reference) {
        case kRefPage:
            from = page.left;
            to = page.right;
            break;
        case kRefMargins:
            from = page.left + page.marginLeft;
            to = page.right - page.marginRight;
            break;
        case kRefColumn:
            from = columnLeft;
            to = columnLeft + columnWidth;
            break;
        case kRefAnchor:
            // The range starts at the anchor itself but ends at the column's right edge less the
            // right indent, so centring here is within what remains of the line.
            from = anchorX;
            to = columnLeft + columnWidth - rightIndent;
            break;
        default: break;
    }
    // Inside and outside have to be turned into start or end before Align, which would take both
    // for the near edge.
    int alignment = spec.alignment;
    // Inside edges face the binding: the left edge of a right-hand page.
    if (alignment == kAlignInside) alignment = rightHandPage ? kAlignStart : kAlignEnd;
    else if (alignment == kAlignOutside) alignment = rightHandPage ? kAlignEnd : kAlignStart;
    return KeepInside(Align(alignment, from, to, width, spec.offset), width, page.left, page.right);
}

int GetVerticalObjectPosition(const PageBoxWithMargins& page, const PositionSpec& spec, int height, int anchorTop) {
    int from = 0, to = 0;
    switch (spec.reference) {
        case kRefPage:
            from = page.top;
            to = page.bottom;
            break;
        case kRefMargins:
            from = page.top + page.marginTop;
            to = page.bottom - page.marginBottom;
            break;
        case kRefColumn:
        // The range has no height, so alignment works around a single level: with offset 0 the
        // object hangs below the anchor top, is centred on it, or ends at it.
        case kRefAnchor: from = to = anchorTop; break;
        default: break;
    }
    const int alignment = spec.alignment == kAlignInside || spec.alignment == kAlignOutside ? kAlignStart : spec.alignment;
    return KeepInside(Align(alignment, from, to, height, spec.offset), height, page.top, page.bottom);
}

AnchorGeometry& CurrentAnchorGeometry() {
    // All zero until the first capture. Callers get a reference because the capture writes its
    // result through it.
    static AnchorGeometry snapshot{};
    return snapshot;
}

namespace {

PageBoxWithMargins SectionPageBox(const Section& s) {
    // The page's corner is the origin, so positions measured against this box are page
    // coordinates.
    return {0, 0, s.pageWidth, s.pageHeight, s.marginLeft, s.marginTop, s.marginRight, s.marginBottom};
}

bool SamePageBox(const PageBoxWithMargins& a, const PageBoxWithMargins& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom &&
           a.marginLeft == b.marginLeft && a.marginTop == b.marginTop && a.marginRight == b.marginRight &&
           a.marginBottom == b.marginBottom;
}

// The column, indents and top of the paragraph that anchors a placed
// object of the body, from the first line of it on the object's page.
struct ParagraphBoxes {
    int32_t columnLeft, columnWidth, leftIndent, rightIndent, top;
};

// On false, out is left unset and must not be read. That is the result for objects anchored to a
// page, still waiting for a position or marked as belonging to a header or footer page, and for a
// paragraph that is not found or has no runs.
bool AnchorParagraphBoxes(const Document* doc, const InlineObject* host, ParagraphBoxes* out) {
    if (!host || (host->placementFlags & (kHostPageAnchored | kHostPositionPending | kHostHeaderFooterPage)))
        return false;
    const int page = host->placementPage;
    if (page < 0 || page >= doc->body.areaCount) return false;
    const StoryArea& area = doc->body.areas[page];
    const Paragraph* p = area.firstParagraph;
    // The anchoring paragraph stands on the object's page.
    while (p && p->order != host->placementParagraph && p != area.lastParagraph) p = p->next;
    // The walk also ends at the area's last paragraph or at the end of the list, so the order has
    // to be tested once more.
    if (!p || p->order != host->placementParagraph || p->runCount == 0 || !p->runs) return false;
    const TextRun& run = p->runs[0];
    // The low 12 bits hold the area and the bits above them the column: 0x2005 is column 2 of area
    // 5.
    const int runArea = run.areaColumn & 0x0FFF;
    if (runArea >= doc->body.areaCount) return false;
    const StoryArea& a = doc->body.areas[runArea];
    const int32_t textWidth = a.width - a.insets[0] - a.insets[2];
    const PageFormat* format = p->pageFormat < doc->pageFormats.count ? &doc->pageFormats.items[p->pageFormat] : nullptr;
    const int column = run.areaColumn >> 12;
    out->columnLeft = a.insets[0] + (format ? GetColumnsTotalWidth(format, textWidth, column) : 0);
    // Without a page format the whole text width counts as a single column.
    out->columnWidth = format ? GetColumnWidth(format, textWidth, column) : textWidth;
    const ParaFormat* f = GetParagraphFormat(doc, p);
    out->leftIndent = f ? f->leftIndent + f->firstLineIndent : 0;
    out->rightIndent = f ? f->rightIndent : 0;
    out->top = run.lineTop;
    return true;
}

// The section a selected object of the body stands in.
int SectionOfObject(const Document* doc, const InlineObject* host) {
    const int page = host ? host->placementPage : -1;
    if (host && !(host->placementFlags & kHostPositionPending) && page >= 0 && page < doc->pageCount)
        return doc->pages[page].section;
    return host ? host->headerSection : 0;
}

// The text area of the section stands as column, without indents, its top
// margin as paragraph top.
void SetTextAreaBoxes(AnchorGeometry* g) {
    // The page box must be set before this is called, and columnLeft before the width that is
    // derived from it. A page 600 wide with margins of 50 and 40 gives a column at 50 that is 510
    // wide.
    g->columnLeft = g->page.left + g->page.marginLeft;
    g->columnWidth = g->page.right - g->page.marginRight - g->columnLeft;
    g->leftIndent = g->rightIndent = 0;
    g->paragraphTop = g->page.top + g->page.marginTop;
}

}  // namespace

void CaptureAnchorGeometry(View* view, const DrawObject* const* selected, int count) {
    AnchorGeometry g{};
    Document* doc = view ? view->document : nullptr;
    if (!doc || doc->sections.count <= 0) {
        // The zeroed geometry replaces the former snapshot, so boxes of an earlier document do not
        // linger.
        CurrentAnchorGeometry() = g;
        return;
    }
    const int layerSection = view->drawingLayerSection;
    // With a valid layer section the selection is not looked at, and neither differs flag is set.
    if (layerSection >= 0 && layerSection < doc->sections.count) {
        g.page = SectionPageBox(doc->sections.items[layerSection]);
        SetTextAreaBoxes(&g);
        CurrentAnchorGeometry() = g;
        return;
    }
    // Two separate marks, because the first object with a host fixes the page while the column may
    // come from a later one, when the first has no laid-out paragraph.
    bool first = true, paragraphKnown = false;
    for (int i = 0; i < count; ++i) {
        const InlineObject* host = selected[i] ? selected[i]->hostItem : nullptr;
        if (!host) continue;
        int section = SectionOfObject(doc, host);
        if (section < 0 || section >= doc->sections.count) section = 0;
        const PageBoxWithMargins box = SectionPageBox(doc->sections.items[section]);
        if (first) {
            g.page = box;
            SetTextAreaBoxes(&g);
            first = false;
        } else if (!SamePageBox(box, g.page)) {
            // The page box holds sizes and margins of both directions, so a different box rules
            // out both. The first object's box stays in the snapshot.
            g.horizontalDiffers = g.verticalDiffers = 1;
        }
        ParagraphBoxes b;
        if (!AnchorParagraphBoxes(doc, host, &b)) continue;
        if (!paragraphKnown) {
            // The first known paragraph replaces the text area put in as a stand-by; later ones
            // are only compared with it.
            g.columnLeft = b.columnLeft;
            g.columnWidth = b.columnWidth;
            g.leftIndent = b.leftIndent;
            g.rightIndent = b.rightIndent;
            g.paragraphTop = b.top;
            paragraphKnown = true;
            continue;
        }
        if (b.columnLeft != g.columnLeft || b.columnWidth != g.columnWidth || b.leftIndent != g.leftIndent ||
            b.rightIndent != g.rightIndent)
            g.horizontalDiffers = 1;
        // Each direction is judged by itself: two objects in the same column with tops at 100 and
        // 240 can still be converted horizontally.
        if (b.top != g.paragraphTop) g.verticalDiffers = 1;
    }
    if (first) {
        g.page = SectionPageBox(doc->sections.items[0]);
        SetTextAreaBoxes(&g);
    }
    CurrentAnchorGeometry() = g;
}

int ConvertAnchoredPositionWith(const AnchorGeometry& g, const PositionSpec& old, PositionSpec* spec, int horizontal,
                                bool rightHandPage, int width, int height) {
    if (!spec) return 0;
    if (horizontal ? g.horizontalDiffers : g.verticalDiffers) {
        // No single box fits the selection, so no offset can be worked out; the new alignment and
        // reference are kept with the old offset.
        spec->offset = old.offset;
        return 0;
    }
    // An object of size 0 with offset 0 lands on the point the new alignment counts from: the
    // range's start, middle or end.
    const PositionSpec edge{spec->alignment, spec->reference, 0};
    const int before = spec->offset;
    if (horizontal) {
        const int anchorX = g.columnLeft + g.leftIndent;
        // This is the place after clamping, so the new offset reproduces where the object really
        // stands, not what the old offset asked for.
        const int p = GetHorizontalObjectPosition(g.page, rightHandPage, old, width, anchorX, g.rightIndent,
                                                  g.columnLeft, g.columnWidth);
        const int q = GetHorizontalObjectPosition(g.page, rightHandPage, edge, 0, anchorX, g.rightIndent,
                                                  g.columnLeft, g.columnWidth);
        // Each case solves Align for the offset. With margins at 50 and 550, width 100 and an old
        // place of 80, the far edge gives 550 - 100 - 80 = 370 and the centre 80 + 50 - 300 =
        // -170; both lead back to 80.
        switch (spec->alignment) {
            case 1: spec->offset = p - q; break;
            case kAlignCentre: spec->offset = p + width / 2 - q; break;
            case kAlignEnd: spec->offset = q - width - p; break;
            // The page side picks the same edge as in GetHorizontalObjectPosition; the two must
            // agree or the object would jump.
            case kAlignInside: spec->offset = rightHandPage ? p - q : q - width - p; break;
            case kAlignOutside: spec->offset = rightHandPage ? q - width - p : p - q; break;
            default: spec->offset = 0; break;
        }
    } else {
        const int p = GetVerticalObjectPosition(g.page, old, height, g.paragraphTop);
        const int q = GetVerticalObjectPosition(g.page, edge, 0, g.paragraphTop);
        switch (spec->alignment) {
            case 1: spec->offset = p - q; break;
            case kAlignCentre: spec->offset = p + height / 2 - q; break;
            case kAlignEnd: spec->offset = q - height - p; break;
            default: spec->offset = 0; break;
        }
    }
    return spec->offset != before ? 1 : 0;
}

int ConvertAnchoredPosition(const PositionSpec& old, PositionSpec* spec, int horizontal, bool rightHandPage, int width,
                            int height) {
    return ConvertAnchoredPositionWith(CurrentAnchorGeometry(), old, spec, horizontal, rightHandPage, width, height);
}

int ConvertItemPosition(const int32_t from[3], int32_t to[3], int horizontal, int evenPage, int32_t width,
                        int32_t height) {
    if (!from || !to) return 0;
    // The anchor's modes and references as position specs: by offset is
    // from the near edge; the anchor paragraph is its first line across
    // and its top down.
    auto spec = [&](const int32_t t[3]) {
        // Mode 0 becomes 1, since the conversion solves a near-edge offset for 1 only.
        int32_t alignment = t[0] >= kAlignCentre && t[0] <= kAlignOutside ? t[0] : 1;
        // Down the page there is no inside or outside, so these modes count from the near edge
        // too.
        if (!horizontal && alignment > kAlignEnd) alignment = 1;
        int32_t reference = t[1];
        if (reference == 2) reference = horizontal ? kRefAnchor : kRefColumn;
        return PositionSpec{alignment, reference, t[2]};
    };
    const PositionSpec old = spec(from);
    PositionSpec converted = spec(to);
    ConvertAnchoredPosition(old, &converted, horizontal, evenPage != 0, width, height);
    // Only the offset is written back; the mode and reference in the triple stay as the caller
    // gave them, even where they were mapped for the calculation.
    to[2] = converted.offset;
    return 1;
}
