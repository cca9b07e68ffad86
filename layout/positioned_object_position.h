// Where a positioned drawing object goes: its horizontal and vertical
// position specs (alignment, reference box, offset) against the page, the
// margins, the column or its anchor, kept inside the page.
#pragma once
#include <cstdint>

// Position spec alignments.
constexpr int32_t kAlignStart = 0;
constexpr int32_t kAlignCentre = 2;
constexpr int32_t kAlignEnd = 3;
constexpr int32_t kAlignInside = 4;
constexpr int32_t kAlignOutside = 5;
// References.
constexpr int32_t kRefPage = 0;
constexpr int32_t kRefMargins = 1;
constexpr int32_t kRefColumn = 2;    // vertical: the anchor paragraph's top
constexpr int32_t kRefAnchor = 3;    // vertical: the anchor line's top

struct PositionSpec {
    int32_t alignment;
    int32_t reference;
    int32_t offset;
};

// The page's edges and its four margins.
struct PageBoxWithMargins {
    int32_t left, top, right, bottom;
    int32_t marginLeft, marginTop, marginRight, marginBottom;
};

int GetHorizontalObjectPosition(const PageBoxWithMargins& page, bool rightHandPage, const PositionSpec& spec,
                                int width, int anchorX, int rightIndent, int columnLeft, int columnWidth);
int GetVerticalObjectPosition(const PageBoxWithMargins& page, const PositionSpec& spec, int height, int anchorTop);
