#include "layout/positioned_object_position.h"

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/section.h"

namespace {

// First against the far edge, then against the near one: an object larger
// than the page keeps its near edge on the page.
int KeepInside(int position, int size, int nearEdge, int farEdge) {
    if (position > farEdge - size) position = farEdge - size;
    if (position < nearEdge) position = nearEdge;
    return position;
}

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
            from = anchorX;
            to = columnLeft + columnWidth - rightIndent;
            break;
        default: break;
    }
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
        case kRefAnchor: from = to = anchorTop; break;
        default: break;
    }
    const int alignment = spec.alignment == kAlignInside || spec.alignment == kAlignOutside ? kAlignStart : spec.alignment;
    return KeepInside(Align(alignment, from, to, height, spec.offset), height, page.top, page.bottom);
}

AnchorGeometry& CurrentAnchorGeometry() {
    static AnchorGeometry snapshot{};
    return snapshot;
}

void CaptureAnchorGeometry(View* view) {
    AnchorGeometry g{};
    Document* doc = view ? view->document : nullptr;
    int section = view && view->drawingLayerSection >= 0 ? view->drawingLayerSection : -1;
    if (doc && section < 0 && view->drawingLayerPage >= 0 && view->drawingLayerPage < doc->pageCount)
        section = doc->pages[view->drawingLayerPage].section;
    if (doc && section < 0 && doc->sections.count > 0) section = 0;
    if (doc && section >= 0 && section < doc->sections.count) {
        const Section& s = doc->sections.items[section];
        g.page = {0, 0, s.pageWidth, s.pageHeight, s.marginLeft, s.marginTop, s.marginRight, s.marginBottom};
        g.columnLeft = s.marginLeft;
        g.columnWidth = s.pageWidth - s.marginLeft - s.marginRight;
        g.leftIndent = 0;
        g.paragraphTop = s.marginTop;
    }
    CurrentAnchorGeometry() = g;
}

int ConvertAnchoredPositionWith(const AnchorGeometry& g, const PositionSpec& old, PositionSpec* spec, int horizontal,
                                bool rightHandPage, int width, int height) {
    if (!spec) return 0;
    if (horizontal ? g.horizontalDiffers : g.verticalDiffers) {
        spec->offset = old.offset;
        return 0;
    }
    const PositionSpec edge{spec->alignment, spec->reference, 0};
    const int before = spec->offset;
    if (horizontal) {
        const int anchorX = g.columnLeft + g.leftIndent;
        const int p = GetHorizontalObjectPosition(g.page, rightHandPage, old, width, anchorX, g.rightIndent,
                                                  g.columnLeft, g.columnWidth);
        const int q = GetHorizontalObjectPosition(g.page, rightHandPage, edge, 0, anchorX, g.rightIndent,
                                                  g.columnLeft, g.columnWidth);
        switch (spec->alignment) {
            case 1: spec->offset = p - q; break;
            case kAlignCentre: spec->offset = p + width / 2 - q; break;
            case kAlignEnd: spec->offset = q - width - p; break;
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
