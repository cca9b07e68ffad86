#include "layout/positioned_object_position.h"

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
