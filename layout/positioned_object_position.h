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

class DrawObject;
struct View;

// The boxes the position of the selected objects is measured against,
// taken when they were selected: the page with its margins, the column,
// the anchor paragraph's indents and top. A differs flag is set when the
// selected objects stand against different boxes in that direction.
struct AnchorGeometry {
    int32_t horizontalDiffers, verticalDiffers;
    PageBoxWithMargins page;
    int32_t columnLeft, columnWidth;
    int32_t leftIndent;   // left + first-line indent
    int32_t rightIndent;
    int32_t paragraphTop;
};
// The program's one snapshot.
AnchorGeometry& CurrentAnchorGeometry();
// Takes the snapshot for the view: with a section's layer of headers and
// footers active, that section's page box; otherwise the boxes of the
// objects selected on the body's layer (page box of each one's section,
// and for those anchored to a laid-out paragraph its column, indents and
// top). Without a paragraph the text area stands as the column.
void CaptureAnchorGeometry(View* view, const DrawObject* const* selected, int count);
// The offset of `spec` (its alignment and reference new, its offset set
// here) that keeps an object of the size where `old` put it against the
// geometry; where the geometry differs in that direction the old offset
// stays. 1 when the offset changed.
int ConvertAnchoredPositionWith(const AnchorGeometry& g, const PositionSpec& old, PositionSpec* spec, int horizontal,
                                bool rightHandPage, int width, int height);
// The same against the snapshot.
int ConvertAnchoredPosition(const PositionSpec& old, PositionSpec* spec, int horizontal, bool rightHandPage, int width,
                            int height);
// The drawing module's conversion of a placement triple as an object's
// anchor keeps it (mode: 0 and 1 by offset, 2 centred, 3 at the far edge,
// 4 inside and 5 outside, turned by `evenPage`, a right-hand page;
// reference: 0 the page, 1 the margins, 2 the anchor paragraph's first
// line; offset): `to`'s offset set so that an item of the size keeps the
// place `from` gives it, against the snapshot. 0 without the triples.
int ConvertItemPosition(const int32_t from[3], int32_t to[3], int horizontal, int evenPage, int32_t width,
                        int32_t height);
