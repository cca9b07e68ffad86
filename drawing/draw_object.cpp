/*
 * Keeps a drawing object's frame, rotation, flips and text settings, and paints, hit-tests and
 * edits it. The frame is held twice: geometry has fractions and is unturned, while bounds has
 * whole units and is the upright footprint the text engine uses. Move, Flip and SetBounds write
 * geometry and push it outwards through RecomputeGeometry; ComputeGroupGeometry works the other
 * way, from a group or the text engine. ObjectTransform maps the square from -1 to 1 onto the
 * document for painting and hit tests. HitTestHandles notes a kind and grid index, which
 * DragHandle turns into an edit.
 */
#include "drawing/draw_object.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

#include "base/memory.h"
#include "base/text_helpers.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "drawing/host/tracking_records.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/drawing_numbers.h"
#include "drawing/render/line_paint.h"
#include "drawing/render/selection_handles.h"
#include "drawing/render/shape_path.h"
#include "graphics/device_context.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "services/locale_defaults.h"

namespace {

constexpr double kHandlePixels = 8;

double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Grid index i as a normalised point.
void GridPoint(int32_t i, double* x, double* y) {
    *x = (i % 3) - 1;
    *y = (i / 3) - 1;
}

// The grid index of a hit on the frame's edges: corners first, then sides.
int32_t EdgeIndex(bool top, bool bottom, bool left, bool right) {
    // Corners are tested before sides, or a point near two sides would be reported as one side. On
    // a frame so small that all four flags hold, the top left corner wins. The answer 4, the
    // centre of the grid, means that no edge was hit.
    if (top && left) return 0;
    if (bottom && right) return 8;
    if (bottom && left) return 6;
    if (top && right) return 2;
    if (top) return 1;
    if (bottom) return 7;
    if (left) return 3;
    if (right) return 5;
    return 4;
}

// Document units of n device pixels, along x.
int32_t PixelsToDocument(int32_t n) {
    POINT pair = {n, n};
    HostPixelSizeToDocument(&pair, 1);
    return pair.x;
}

// True when the angle is nearer to a quarter turn than to upright or upside down: 90 degrees gives
// the cosine of 180, which is -1, while 30 degrees gives the cosine of 60, which is 0.5.
bool QuarterTurned(double rotation) { return std::cos(2 * rotation) < 0; }

// The frame {left, top, right, bottom} turned a quarter about its centre.
void SwapAboutCentre(double f[4]) {
    // Sizes and sums are taken first because the array is overwritten in place. {0, 0, 100, 40}
    // becomes {30, -30, 70, 70}: the centre stays at (50, 20), and a second call restores the
    // frame.
    const double w = f[2] - f[0], h = f[3] - f[1], sx = f[0] + f[2], sy = f[1] + f[3];
    f[0] = (sx - h) / 2;
    f[2] = (sx + h) / 2;
    f[1] = (sy - w) / 2;
    f[3] = (sy + w) / 2;
}

// The fractions are compared exactly, so even a change too small to alter the rounded bounds
// counts as a change.
bool SameGeometry(const ObjectGeometry& a, const ObjectGeometry& b) {
    return a.pageMatch == b.pageMatch && a.left == b.left && a.right == b.right && a.top == b.top &&
           a.bottom == b.bottom && a.rotation == b.rotation && a.flipHorizontal == b.flipHorizontal &&
           a.flipVertical == b.flipVertical;
}

}  // namespace

int32_t DefaultWrapDistance() { return gCountrySettings.measurementUnit == 4 ? 118 : 150; }

// ---- construction -------------------------------------------------------

DrawObject::DrawObject() { Construct(); }

DrawObject::DrawObject(int kind) : kind_(kind) { Construct(); }

// Both constructors come through here. hostItemData stays null when the host reports no size for
// it, so CopyFrom and SetWrapFlags test the pointer before they use it.
void DrawObject::Construct() {
    geometry = {0, 0.0, 1000.0, 0.0, 1000.0, 0.0, 0, 0};
    bounds = {0, 0, 1000, 1000};
    const int32_t size = HostItemDataSize();
    hostItemData = size > 0 ? AllocMem(uint32_t(size), 0) : nullptr;
    for (int32_t& d : wrapDistances) d = DefaultWrapDistance();
    HostInitItemData(hostItemData);
    presenceMask = 0xFFFFFFFF;
    id = 0;
    changeCounter = 0;
    AddRef();  // the creator's reference
}

DrawObject::~DrawObject() {
    // The host item belongs to the document's text, which frees it.
    FreeMem(hostItemData);
    hostItemData = nullptr;
    DestroyHyperlink(hyperlink);
}

// The target ends up with the same hostItem pointer as the source but keeps its own block of item
// data, into which the bytes are copied. The kind, id and changeCounter are not carried over.
void DrawObject::CopyFrom(const DrawObject& source) {
    hostItem = source.hostItem;
    geometry = source.geometry;
    ownRotation = source.ownRotation;
    ownFlipHorizontal = source.ownFlipHorizontal;
    ownFlipVertical = source.ownFlipVertical;
    const int32_t size = HostItemDataSize();
    if (hostItemData && source.hostItemData && size > 0) std::memcpy(hostItemData, source.hostItemData, size_t(size));
    groupAnchor = source.groupAnchor;
    pivotX = source.pivotX;
    pivotY = source.pivotY;
    tableRow = source.tableRow;
    name.AssignHolder(source.name);
    description.AssignHolder(source.description);
    hyperlink.Assign(source.hyperlink);
    flags = source.flags;
    extraFlags = source.extraFlags;
    automaticMargins = source.automaticMargins;
    for (int i = 0; i < 4; ++i) textMargins[i] = source.textMargins[i];
    textFrame = source.textFrame;
    verticalAnchor = source.verticalAnchor;
    textDirection = source.textDirection;
    minWidth = source.minWidth;
    minHeight = source.minHeight;
    maxWidth = source.maxWidth;
    maxHeight = source.maxHeight;
    textWrapping = source.textWrapping;
    rotationLocked = source.rotationLocked;
    positionLocked = source.positionLocked;
    for (int i = 0; i < 4; ++i) wrapDistances[i] = source.wrapDistances[i];
    canvas = source.canvas;
    noShade = source.noShade;
    presenceMask = source.presenceMask;
    bounds = source.bounds;
    alwaysShown = source.alwaysShown;
    hostIsTextFrame = source.hostIsTextFrame;
}

void DrawObject::CopyCommonFrom(const DrawObject& other) { CopyFrom(other); }

DrawObject* DrawObject::Clone() const {
    // The kind goes in through the constructor because CopyFrom leaves it out. The caller receives
    // the creator's reference, or null without memory.
    auto* copy = new (std::nothrow) DrawObject(kind_);
    if (copy) copy->CopyFrom(*this);
    return copy;
}

// ---- attributes and names -----------------------------------------------

void DrawObject::InheritAttributes(const DrawObject* other) {
    if (!other) return;
    // A value is taken when this object lacks it and the other has it. presenceMask itself is not
    // updated, so a later call with another source can replace what was inherited. Construct sets
    // all bits, so a new object inherits nothing until some are cleared.
    auto take = [&](uint32_t bit) { return !(presenceMask & bit) && (other->presenceMask & bit); };
    if (take(kPresentAnchor)) verticalAnchor = other->verticalAnchor;
    if (take(kPresentDirection)) textDirection = other->textDirection;
    if (take(kPresentLeftMargin)) textMargins[0] = other->textMargins[0];
    if (take(kPresentTopMargin)) textMargins[1] = other->textMargins[1];
    if (take(kPresentRightMargin)) textMargins[2] = other->textMargins[2];
    if (take(kPresentBottomMargin)) textMargins[3] = other->textMargins[3];
    if (take(kPresentAutoMargins)) automaticMargins = other->automaticMargins;
}

void DrawObject::CopyName(wchar_t* output, int capacity) const {
    // Without a buffer or with no room nothing is written. Otherwise the text is cut to leave
    // space for the terminator: a capacity of 5 turns "Comment" into "Comm".
    if (!output || capacity <= 0) return;
    const wchar_t* text = name.GetText();
    int n = 0;
    while (n < capacity - 1 && text[n]) {
        output[n] = text[n];
        ++n;
    }
    output[n] = 0;
}

int DrawObject::SetName(const wchar_t* text) {
    name.Assign(text);
    return 1;
}

void DrawObject::GetTextMargins(int32_t out[4]) const {
    // The stored margins survive while automaticMargins is on, so switching it off brings them
    // back.
    for (int i = 0; i < 4; ++i) out[i] = automaticMargins ? kAutomaticTextMargin : textMargins[i];
}

void DrawObject::SetWrapFlags(int noWrap, int fit) {
    textWrapping = noWrap ? 2 : 0;
    flags = fit ? (flags | kDrawFlagGrowsToText) : (flags & ~kDrawFlagGrowsToText);
    if (hostItemData) {
        const uint32_t f = ItemDataFlags(hostItemData);
        // The host has one bit for both options, so it is set when either is on and cleared when
        // both are off.
        SetItemDataFlags(hostItemData, (noWrap || fit) ? (f | kItemGrowsWithText) : (f & ~kItemGrowsWithText));
    }
}

void DrawObject::ClearWrapFlags(int clearNoWrap, int clearFit) {
    if (clearNoWrap) textWrapping = 0;
    if (clearFit) flags &= ~kDrawFlagGrowsToText;
    // Going through SetWrapFlags again works out the host's shared bit from what remains: clearing
    // no-wrap while the fit option is still on must leave that bit set.
    SetWrapFlags(textWrapping == 2, (flags & kDrawFlagGrowsToText) != 0);
}

void DrawObject::SetWrapDistances(const int16_t* distances) {
    if (!distances) return;
    for (int i = 0; i < 4; ++i) wrapDistances[i] = distances[i];
}

void DrawObject::GetWrapDistances(int16_t* distances) const {
    if (!distances) return;
    for (int i = 0; i < 4; ++i) distances[i] = int16_t(wrapDistances[i]);
}

// ---- geometry -----------------------------------------------------------

int32_t DrawObject::GetTypeCode() const { return kind_; }

void DrawObject::GetDefaultSize(int32_t* width, int32_t* height) const {
    *width = 1600;
    *height = 1000;
}

void DrawObject::GetHostFrame(double out[4]) const {
    out[0] = geometry.left;
    out[1] = geometry.top;
    out[2] = geometry.right;
    out[3] = geometry.bottom;
    // The test uses ownRotation and not geometry.rotation, which for a group member also contains
    // the group's turn.
    if (QuarterTurned(ownRotation)) SwapAboutCentre(out);
}

void DrawObject::RecomputeGeometry() {
    // These copies come first because GetHostFrame tests ownRotation; with the old angle it could
    // give the footprint the wrong way round.
    ownRotation = geometry.rotation;
    ownFlipHorizontal = geometry.flipHorizontal;
    ownFlipVertical = geometry.flipVertical;
    double frame[4];
    GetHostFrame(frame);
    RECT rect = {RoundToNearest(frame[0]), RoundToNearest(frame[1]), RoundToNearest(frame[2]),
                 RoundToNearest(frame[3])};
    bounds = rect;
    HostSetItemRect(&rect, hostItemData);
}

void DrawObject::GetPlacedFrame(RECT* out) const {
    // The host item's own position counts unless hostIsTextFrame is set. In that case, and without
    // a host item, the last bounds stand.
    if (hostItem && !hostIsTextFrame)
        *out = {LONG(hostItem->x), LONG(hostItem->y), LONG(hostItem->x + hostItem->width),
                LONG(hostItem->y + hostItem->height)};
    else
        *out = bounds;
}

// Derives geometry from outside: from the parent's frame and groupAnchor for a group member, or
// from the placed frame when parent is null. The own rotation and flips are inputs here and are
// not changed.
void DrawObject::ComputeGroupGeometry(const ObjectGeometry* parent) {
    const ObjectGeometry before = geometry;
    double l, t, r, b;
    if (parent) {
        const ObjectGeometry& p = *parent;
        const double cx = (p.left + p.right) / 2, cy = (p.top + p.bottom) / 2;
        // A flipped parent gets a negative size, so the arithmetic below mirrors the member's
        // position and its flip without separate cases.
        const double pw = (p.right - p.left) * (p.flipHorizontal ? -1 : 1);
        const double ph = (p.bottom - p.top) * (p.flipVertical ? -1 : 1);
        const GroupAnchor& a = groupAnchor;
        const double w = (a.right - a.left) * pw * (ownFlipHorizontal ? -1 : 1);
        const double h = (a.bottom - a.top) * ph * (ownFlipVertical ? -1 : 1);
        // Anchors are fractions of the parent's frame. In a parent from 0 to 200, an anchor from 0
        // to 0.5 gives the centre 50 and the width 100, so the member spans 0 to 100. With the
        // parent flipped the centre is 150 and the width -100, so it spans 100 to 200, mirrored.
        const double x0 = (a.left + a.right) / 2 * pw + cx - pw / 2;
        const double y0 = ph * (a.top + a.bottom) / 2 + cy - ph / 2;
        // The member's centre is carried round the parent's centre. As y grows downwards, a
        // positive angle turns counterclockwise: a point 50 to the right ends 50 above the centre
        // after 90 degrees.
        const double cs = std::cos(p.rotation), sn = std::sin(p.rotation);
        const double x = cx + (x0 - cx) * cs + (y0 - cy) * sn;
        const double y = cy - (x0 - cx) * sn + (y0 - cy) * cs;
        geometry.pageMatch = p.pageMatch;
        geometry.rotation = ownRotation + p.rotation;
        // The sign combines the parent's flip with the member's own, so two flips cancel out.
        geometry.flipHorizontal = w < 0;
        geometry.flipVertical = h < 0;
        l = x - std::fabs(w) / 2;
        r = x + std::fabs(w) / 2;
        t = y - std::fabs(h) / 2;
        b = y + std::fabs(h) / 2;
    } else {
        // The text engine's placement: the host item's, else the frame it
        // was last given.
        RECT placed;
        GetPlacedFrame(&placed);
        if (hostItem && !hostIsTextFrame) bounds = placed;  // the text engine's word on where it is
        geometry.pageMatch = 0;
        geometry.rotation = ownRotation;
        geometry.flipHorizontal = ownFlipHorizontal;
        geometry.flipVertical = ownFlipVertical;
        l = placed.left;
        t = placed.top;
        r = placed.right;
        b = placed.bottom;
        // The placement has whole units, so copying it back would lose fractions: a left edge of
        // 10.4 placed at 10 stays 10.4. A quarter-turned object is left out because its placed
        // frame has width and height exchanged and can't be compared side by side.
        if (!hostItem && RoundToNearest(before.left) == placed.left && RoundToNearest(before.right) == placed.right &&
            RoundToNearest(before.top) == placed.top && RoundToNearest(before.bottom) == placed.bottom &&
            !QuarterTurned(ownRotation)) {
            // Still the frame it holds: keep its fractions.
            l = before.left;
            t = before.top;
            r = before.right;
            b = before.bottom;
        }
    }
    double frame[4] = {l, t, r, b};
    // Both branches yield the upright footprint, while geometry holds the unturned frame, so the
    // sides are exchanged here. GetHostFrame exchanges them back when bounds is filled below.
    if (QuarterTurned(ownRotation)) SwapAboutCentre(frame);
    SetFrame(frame[0], frame[1], frame[2], frame[3]);
    if (parent) {
        // A member's whole-unit frame follows its group.
        double placed[4];
        GetHostFrame(placed);
        bounds = {RoundToNearest(placed[0]), RoundToNearest(placed[1]), RoundToNearest(placed[2]),
                  RoundToNearest(placed[3])};
    }
    // The counter moves when something really changed, so repeating the calculation with the same
    // placement leaves it alone.
    if (!SameGeometry(before, geometry)) TouchGeometry();
}

AffineMapping* NewObjectMapping(const ObjectGeometry& g, double minimumSize) {
    auto* m = new (std::nothrow) AffineMapping;
    if (!m) return nullptr;
    // The minimum widens the mapping about the frame's centre and leaves the frame itself as it
    // is. It keeps a line of zero width from producing a mapping that can't be inverted.
    const double w = std::fmax(g.right - g.left, minimumSize), h = std::fmax(g.bottom - g.top, minimumSize);
    m->Set((g.left + g.right) / 2, (g.top + g.bottom) / 2, w, h, g.rotation, g.flipHorizontal, g.flipVertical);
    return m;
}

// The caller owns the mapping; ObjectTransform deletes it in Release. The answer is null without
// memory.
CoordinateMapping* DrawObject::MakeTransform(int, double minimumSize) const {
    return NewObjectMapping(geometry, minimumSize);
}

void DrawObject::GetBounds(RECT* out) const {
    // The frame the text engine placed, unless it is the one this object
    // holds (then with its fractions), turned as the object is.
    RECT placed;
    GetPlacedFrame(&placed);
    double frame[4];
    GetHostFrame(frame);
    const bool own = !hostItem && RoundToNearest(frame[0]) == placed.left && RoundToNearest(frame[2]) == placed.right &&
                     RoundToNearest(frame[1]) == placed.top && RoundToNearest(frame[3]) == placed.bottom;
    // With no turn the placed frame is already the answer. In the remaining cases the corners are
    // mapped from geometry, which keeps the fractions and takes in the rotation.
    if (!own && geometry.rotation == 0) {
        *out = placed;
        return;
    }
    ObjectTransform t(*this, 0, 1.0);
    *out = {0, 0, 0, 0};
    // After a turn any corner may be the outermost, so all four are compared. A square with sides
    // of 100 turned by 45 degrees gives a box about 141 wide.
    const int32_t corners[4] = {0, 2, 8, 6};
    for (int i = 0; i < 4; ++i) {
        const POINT p = t.MapGridPoint(corners[i]);
        if (i == 0 || p.x < out->left) out->left = p.x;
        if (i == 0 || p.x > out->right) out->right = p.x;
        if (i == 0 || p.y < out->top) out->top = p.y;
        if (i == 0 || p.y > out->bottom) out->bottom = p.y;
    }
}

// The rectangle is taken as the unturned frame, and the rotation and flips stay. Unlike Move, this
// neither holds the frame inside the page area nor raises changeCounter.
void DrawObject::SetBounds(const RECT& rect) {
    SetFrame(rect.left, rect.top, rect.right, rect.bottom);
    RecomputeGeometry();
}

// Writes the four edges alone; bounds and the host's item data lag behind until RecomputeGeometry
// runs. GetWrapBounds relies on this to try out a frame without telling the host.
void DrawObject::SetFrame(double left, double top, double right, double bottom) {
    geometry.left = left;
    geometry.top = top;
    geometry.right = right;
    geometry.bottom = bottom;
}

void DrawObject::GetExtendedBounds(RECT* out) const {
    GetBounds(out);
    // A comment frame's box is stretched to take in its anchor point, so redrawing also covers the
    // space between the two. If the host can't give the point, the plain box stands.
    if (!(flags & kDrawFlagCommentFrame) || !hostItem) return;
    POINT anchor;
    if (!HostGetItemAnchorPoint(hostItem, &anchor)) return;
    if (anchor.x < out->left) out->left = anchor.x;
    if (anchor.x > out->right) out->right = anchor.x;
    if (anchor.y < out->top) out->top = anchor.y;
    if (anchor.y > out->bottom) out->bottom = anchor.y;
}

void DrawObject::GetRedrawBounds(RECT* out, int) const { GetExtendedBounds(out); }

void DrawObject::TouchGeometry() { ++changeCounter; }

int DrawObject::IsOrdinaryShape() const {
    const int32_t t = GetTypeCode();
    // Kinds in these ranges get no rotation handles, and DragHandle refuses to rotate them.
    // CommentFrameShape has kind 18 and is therefore one of them.
    return (t >= 13 && t <= 15) || (t >= 17 && t <= 29) || (t >= 50 && t <= 58) ? 0 : 1;
}

// Leaves the array untouched, so callers must first fill it with the whole frame, {-1, -1, 1, 1}.
void DrawObject::GetTextRect(double[4]) const {}

int DrawObject::IsShown() const {
    // This comes before the flags: an object with a nonzero pageMatch stays hidden even when the
    // host shows hidden objects.
    if (geometry.pageMatch != 0) return 0;
    return (flags & kDrawFlagVisible) || (flags & kDrawFlagCommentFrame) || HostShowHiddenObjects() == 1;
}

void DrawObject::Invalidate() const {
    RECT r;
    GetRedrawBounds(&r, 0);
    HostInvalidateRect(&r);
    // A pivot beyond 1 or -1 lies outside the frame, where the redraw box need not reach it, so
    // its point is reported separately.
    if (std::fabs(pivotX) > 1 || std::fabs(pivotY) > 1) {
        ObjectTransform t(*this, 0, 0);
        const POINT p = t.MapPoint(pivotX, pivotY);
        const RECT dot = {p.x, p.y, p.x, p.y};
        HostInvalidateRect(&dot);
    }
}

double DrawObject::GetHandleSize() const { return PixelsToDocument(int32_t(kHandlePixels)); }

// ---- text placement -----------------------------------------------------

void DrawObject::GetRenderInfo(ObjectRenderRecord* out, void* itemData, const double* box) const {
    std::memset(out, 0, sizeof *out);
    double text[4] = {-1, -1, 1, 1};
    GetTextRect(text);
    // The text box follows the nearest quarter turn and not the exact angle: 40 degrees counts as
    // 0 and 50 degrees as 90.
    const double q = std::floor(ownRotation / (kPi / 2) + 0.5) * (kPi / 2);
    AffineMapping m;
    m.Set(0, 0, 2, 2, q, ownFlipHorizontal, ownFlipVertical);
    double x1 = text[0], y1 = text[1], x2 = text[2], y2 = text[3];
    m.Apply(&x1, &y1);
    m.Apply(&x2, &y2);
    // A turn or flip can exchange the two mapped corners, so they are sorted again. The next step
    // changes the range from -1..1 to 0..1, so that -0.5 becomes 0.25.
    double f[4] = {std::fmin(x1, x2), std::fmin(y1, y2), std::fmax(x1, x2), std::fmax(y1, y2)};
    for (double& v : f) v = (v + 1) / 2;
    // Given a box, the fractions become positions inside it: 0.25 in a box from 100 to 300 gives
    // 150. Without one they stay fractions of the frame.
    if (box) {
        f[0] = box[0] + (box[2] - box[0]) * f[0];
        f[2] = box[0] + (box[2] - box[0]) * f[2];
        f[1] = box[1] + (box[3] - box[1]) * f[1];
        f[3] = box[1] + (box[3] - box[1]) * f[3];
    }
    for (int i = 0; i < 4; ++i) out->textBox[i] = f[i];
    out->hostItemData = itemData ? itemData : hostItemData;
    GetTextMargins(out->textMargins);
    // A caller with its own box gets no text frame, and the fit and no-wrap fields keep the zeros
    // set at the start.
    out->textFrame = box ? 0 : textFrame;
    if (out->textFrame == 0 && !box) {
        out->fitShapeToText = (flags & kDrawFlagGrowsToText) ? 1 : 0;
        out->noWrapping = textWrapping == 2 ? 1 : 0;
    }
    if (out->textFrame == 0) {
        // Values outside 1 to 3 are reported as 0.
        out->textDirection = textDirection >= 1 && textDirection <= 3 ? textDirection : 0;
        out->verticalAnchor = verticalAnchor >= 1 && verticalAnchor <= 3 ? verticalAnchor : 0;
    }
    out->minWidth = minWidth;
    out->minHeight = minHeight;
    out->maxWidth = maxWidth;
    out->maxHeight = maxHeight;
    for (int i = 0; i < 4; ++i) out->wrapDistances[i] = wrapDistances[i];
    out->behindText = HostIsBehindText(out->hostItemData);
}

void DrawObject::GetRenderInfo(DrawRenderInfo* out) const {
    *out = DrawRenderInfo{};
    out->textRect[2] = out->textRect[3] = kRenderFractionOne;
}

void DrawObject::SizeForTextArea(SIZE* textSize, SIZE* size, const SIZE& largest) const {
    double text[4] = {-1, -1, 1, 1};
    GetTextRect(text);
    const double hw = (text[2] - text[0]) / 2, hh = (text[3] - text[1]) / 2;
    // Finds the object size whose text area holds the text. If that area is half the width, text
    // of 100 needs an object of 200; if the largest is 150, the object gets 150 and textSize is
    // cut to 75. An area of almost no width takes the largest size, which avoids dividing by zero.
    double w = hw >= 1e-6 ? textSize->cx / hw : largest.cx;
    double h = hh >= 1e-6 ? textSize->cy / hh : largest.cy;
    w = std::fmin(w, largest.cx);
    h = std::fmin(h, largest.cy);
    size->cx = LONG(w);
    size->cy = LONG(h);
    textSize->cx = LONG(w * hw);
    textSize->cy = LONG(h * hh);
}

// ---- painting -----------------------------------------------------------

void DrawObject::Draw(const ObjectPaintRequest&) {
    if (hostItem) HostDrawItem(hostItem);
}

void DrawObject::BuildBoundsPath(DeviceContext* dc, ShapePath* path) const {
    RECT r;
    GetBounds(&r);
    int32_t p[10] = {r.left, r.top, r.right, r.top, r.right, r.bottom, r.left, r.bottom, r.left, r.top};
    // The path is the upright box around the object and not its turned outline. Without a device
    // context it stays in document units.
    if (dc) MapPointsToDevice(dc, p, 5);
    path->MoveTo(p[0], p[1]);
    for (int i = 1; i < 5; ++i) path->LineTo(p[2 * i], p[2 * i + 1]);
    path->CloseFigure();
}

namespace {

void WrapRect(const DrawObject& object, RECT* out) {
    object.GetBounds(out);
    out->left -= object.wrapDistances[0];
    out->top -= object.wrapDistances[1];
    out->right += object.wrapDistances[2];
    out->bottom += object.wrapDistances[3];
}

void FramePath(const ObjectTransform& t, ShapePath* path) {
    // Grid indexes run row by row, so this order goes round the frame: top left, top right, bottom
    // right, bottom left and back to the start.
    const int32_t corners[5] = {0, 2, 8, 6, 0};
    path->subdivide = 0;
    for (int i = 0; i < 5; ++i) {
        const POINT p = t.MapGridPoint(corners[i]);
        if (i == 0)
            path->MoveTo(p.x, p.y);
        else
            path->LineTo(p.x, p.y);
    }
}

}  // namespace

void DrawObject::DrawOutline(DeviceContext* dc, const ObjectHit* hit, const DragState&) {
    if (!dc) return;
    if (hit && hit->kind == kTrackWrapEdge) {
        RECT r;
        WrapRect(*this, &r);
        DrawXorRect(dc, r, 0xFF0000, PS_DOT);
        return;
    }
    if (hit && hit->kind == kTrackPivot) {
        // The pivot belongs to one object, so other objects asked to draw for the same hit draw
        // nothing.
        if (hit->object != this) return;
        ObjectTransform t(*this, 0, 0);
        const int previous = GetROP2(GetDCHandle(dc));
        // In this mode drawing the same handle twice restores the pixels, which lets a drag erase
        // its last position. The previous mode is put back because the caller goes on using the
        // device context.
        SetDCRasterOpRaw(dc, R2_NOTXORPEN);
        DrawHandleAt(dc, kHandlePivot, t.MapPoint(pivotX, pivotY), &geometry, 0);
        SetDCRasterOpRaw(dc, previous);
        return;
    }
    ObjectTransform t(*this, 0, 0);
    ShapePath path;
    FramePath(t, &path);
    DrawXorPath(dc, path, 0xFF0000, PS_DOT);
}

void DrawObject::GetRotationHandlePoint(double* x, double* y) const {
    ObjectTransform t(*this, 0, 0);
    const double limit = 2 * GetHandleSize();
    // Picks the two sides facing away from the pivot, and the next step puts the axis on which the
    // pivot lies farther out first. A centred pivot gives the top side, then the left.
    const double sx = pivotX >= 0 ? -1 : 1, sy = pivotY >= 0 ? -1 : 1;
    double a[2], b[2];
    if (std::fabs(pivotX) <= std::fabs(pivotY)) {
        a[0] = 0, a[1] = sy, b[0] = sx, b[1] = 0;
    } else {
        a[0] = sx, a[1] = 0, b[0] = 0, b[1] = sy;
    }
    for (const double* c : {a, b}) {
        const POINT p = t.MapPoint(c[0], c[1]);
        // A side will do when its middle lies more than two handle sizes from the document's
        // origin on both axes, which leaves room for the handle outside the frame.
        if (p.x > limit && p.y > limit) {
            *x = c[0];
            *y = c[1];
            return;
        }
    }
    // Neither side has room, so the opposite sides are used: the one whose middle is farther from
    // the pivot, adding the distances along x and y. A tie goes to the first.
    const POINT pivot = t.MapPoint(pivotX, pivotY);
    const POINT pa = t.MapPoint(-a[0], -a[1]), pb = t.MapPoint(-b[0], -b[1]);
    const int64_t da = std::llabs(int64_t(pa.x) - pivot.x) + std::llabs(int64_t(pa.y) - pivot.y);
    const int64_t db = std::llabs(int64_t(pb.x) - pivot.x) + std::llabs(int64_t(pb.y) - pivot.y);
    const double* c = db > da ? b : a;
    *x = -c[0];
    *y = -c[1];
}

void DrawObject::DrawSelectionFrame(const ObjectPaintRequest& request, int showExtras) {
    DeviceContext* dc = request.dc;
    if (!dc) return;
    if (showExtras) {
        RECT r;
        WrapRect(*this, &r);
        DrawDottedRect(dc, r, 255, 0xFFFFFF);
    }
    const double s = GetHandleSize();
    // The handle size is the least width and height here, so the corner handles of a thin object
    // don't collapse onto each other. HitTestHandles must use the same minimum, or the clicks
    // would miss what is drawn.
    ObjectTransform t(*this, 0, s);
    const double w = t.Width(), h = t.Height();
    const int32_t mode = request.editMode;
    PenObject* pen = CreatePenObject(0, 1, mode == 0 || mode == 1 ? 255 : 8355711);
    PenObject* previous = pen ? SetDCPen(dc, pen) : nullptr;
    const int32_t corners[5] = {0, 2, 8, 6, 0};
    for (int i = 0; i < 5; ++i) {
        const POINT p = t.MapGridPoint(corners[i]);
        if (i == 0)
            MoveToLogical(dc, p.x, p.y);
        else
            LineToLogical(dc, p.x, p.y);
    }
    if (mode == 0 || mode == 1) {
        const int kind = mode == 1 && IsOrdinaryShape() ? kHandleRotate : kHandleResize;
        for (int i = 0; i < 4; ++i) DrawHandleAt(dc, kind, t.MapGridPoint(corners[i]), &geometry, 0);
    }
    // The rotation handle on its stalk needs a frame more than two handles long in at least one
    // direction.
    if (mode == 0 && IsOrdinaryShape() && (w > 2 * s || h > 2 * s)) {
        // Painting writes to the object here: a pivot dragged very far away is pulled back to
        // within 100 half-frames of the centre.
        pivotX = Clamp(pivotX, -100, 100);
        pivotY = Clamp(pivotY, -100, 100);
        double px, py;
        GetRotationHandlePoint(&px, &py);
        const POINT from = t.MapPoint(px, py);
        // The handle sits two handle sizes beyond the side. With a width of 100 and a handle of 5
        // the factor is 1.2, and 1.2 times the half width 50 is 60, which is 10 past the edge.
        const POINT to = t.MapPoint(px * (4 * s / w + 1), py * (4 * s / h + 1));
        MoveToLogical(dc, from.x, from.y);
        LineToLogical(dc, to.x, to.y);
        DrawHandleAt(dc, kHandleRotate, to, &geometry, 0);
        if (showExtras) DrawHandleAt(dc, kHandlePivot, t.MapPoint(pivotX, pivotY), &geometry, 0);
    }
    if (pen) {
        // The old pen goes back first, because a pen must not be destroyed while the device
        // context still has it selected.
        SetDCPen(dc, previous);
        DestroyPen(pen);
    }
}

void DrawObject::DrawConnectionSites(DeviceContext* dc) const {
    if (!dc) return;
    ShapePath path;
    path.subdivide = 0;
    const int32_t px[4] = {0, -1, 0, 1}, py[4] = {-1, 0, 1, 0};  // top, left, bottom, right
    const int32_t dx3 = DeviceToLogicalWidth(dc, 3), dy3 = DeviceToLogicalHeight(dc, 3);
    const int32_t dx4 = DeviceToLogicalWidth(dc, 4), dy4 = DeviceToLogicalHeight(dc, 4);
    const int32_t dx9 = DeviceToLogicalWidth(dc, 9), dy9 = DeviceToLogicalHeight(dc, 9);
    // The first index without a site ends the loop, so an override of GetConnectionSite has to
    // number its sites from 0 without gaps.
    for (int32_t i = 0;; ++i) {
        POINT p;
        int32_t side = 0;
        if (!GetConnectionSite(i, &p, &side)) break;
        path.MoveTo(p.x - dx3, p.y - dy3);
        path.LineTo(p.x + dx3, p.y - dy3);
        path.LineTo(p.x + dx3, p.y + dy3);
        path.LineTo(p.x - dx3, p.y + dy3);
        path.LineTo(p.x - dx3, p.y - dy3);
        // The side picks the direction of the short line that leads outwards from the site's
        // square; an unknown side is drawn as the top.
        const int32_t k = side >= 0 && side < 4 ? side : 0;
        path.MoveTo(p.x + px[k] * dx4, p.y + py[k] * dy4);
        path.LineTo(p.x + px[k] * dx9, p.y + py[k] * dy9);
    }
    DrawXorPath(dc, path, 0xFF0000, PS_SOLID);
}

// ---- hit tests ----------------------------------------------------------

void DrawObject::HitTest(const DragState& drag, ObjectHit* hit) {
    // At least one unit across: a frame folded to a line has no inverse
    // and would answer at every point.
    ObjectTransform t(*this, 0, 1);
    double u, v;
    t.MapPointBack({drag.x, drag.y}, &u, &v);
    // The point is compared in the object's own coordinates, so a turned or flipped frame needs no
    // special case. The edges count as inside.
    if (u >= -1 && u <= 1 && v >= -1 && v <= 1) {
        hit->kind = kTrackInside;
        hit->object = this;
        // A hyperlink already in the hit is kept. The pointer leads into this object, so it is
        // valid no longer than the object is.
        if (!hit->hyperlink && hyperlink.kind != kLinkNone) hit->hyperlink = &hyperlink;
    } else {
        hit->kind = kTrackNothing;
    }
}

// Tests in order of precedence: pivot, frame edges, rotation handle, wrap edges. The first match
// wins, so the order decides what the user gets where targets overlap.
void DrawObject::HitTestHandles(const DragState& drag, ObjectHit* hit, int showExtras) {
    const double s = GetHandleSize();
    ObjectTransform t(*this, 0, s);
    const double w = t.Width(), h = t.Height();
    const POINT p = {drag.x, drag.y};
    const int32_t mode = drag.mode;
    const bool ordinary = IsOrdinaryShape() != 0, big = w > 2 * s || h > 2 * s;
    hit->kind = kTrackNothing;
    if (mode == 0 && showExtras && ordinary && big && IsPointNearPoint(p, t.MapPoint(pivotX, pivotY), 7)) {
        hit->kind = kTrackPivot;
        hit->object = this;
        return;
    }
    double u, v;
    t.MapPointBack(p, &u, &v);
    // Holding the coordinates to the frame makes the tests below measure to the nearest point of a
    // side and not to the endless line through it. Beyond a corner both sides give that corner, so
    // both flags can be set.
    u = Clamp(u, -1, 1);
    v = Clamp(v, -1, 1);
    const bool top = IsPointNearPoint(p, t.MapPoint(u, -1), 0), bottom = IsPointNearPoint(p, t.MapPoint(u, 1), 0);
    const bool left = IsPointNearPoint(p, t.MapPoint(-1, v), 0), right = IsPointNearPoint(p, t.MapPoint(1, v), 0);
    const int32_t index = EdgeIndex(top, bottom, left, right);
    if (index != 4 && (mode == 0 || mode == 1)) {
        const bool corner = index == 0 || index == 2 || index == 6 || index == 8;
        // In mode 1 the corners rotate an ordinary shape while its sides still resize. Other
        // shapes resize at the corners too.
        hit->kind = mode == 1 && corner && ordinary ? kTrackRotate : kTrackResize;
        hit->object = this;
        hit->gridIndex = index;
        return;
    }
    if (mode == 0 && ordinary && big) {
        double px, py;
        GetRotationHandlePoint(&px, &py);
        // This must stay the same formula as in DrawSelectionFrame, or the handle would not answer
        // where it is painted.
        const POINT end = t.MapPoint(px * (4 * s / w + 1), py * (4 * s / h + 1));
        if (IsPointNearPoint(p, end, 10)) {
            hit->kind = kTrackRotate;
            hit->object = this;
            hit->gridIndex = 1;
            return;
        }
    }
    if (showExtras && mode == 0) {
        RECT r;
        WrapRect(*this, &r);
        const int32_t tol = PixelsToDocument(HostHitTolerance());
        // The ranges are widened by the tolerance so that a point just outside a corner still
        // meets both sides and yields the corner's index.
        const bool inX = p.x >= r.left - tol && p.x <= r.right + tol, inY = p.y >= r.top - tol && p.y <= r.bottom + tol;
        const bool wt = inX && std::llabs(int64_t(p.y) - r.top) <= tol, wb = inX && std::llabs(int64_t(p.y) - r.bottom) <= tol;
        const bool wl = inY && std::llabs(int64_t(p.x) - r.left) <= tol, wr = inY && std::llabs(int64_t(p.x) - r.right) <= tol;
        const int32_t wrapIndex = EdgeIndex(wt, wb, wl, wr);
        if (wrapIndex != 4) {
            hit->kind = kTrackWrapEdge;
            hit->object = this;
            hit->gridIndex = wrapIndex;
        }
    }
}

int DrawObject::SnapToFrameLines(const POINT& in, POINT* out) const {
    ObjectTransform t(*this, 0, GetHandleSize());
    double u, v;
    t.MapPointBack(in, &u, &v);
    auto snap = [](double* c) {
        // Snaps to the centre line or to either edge when within 0.1 of it, on each axis by
        // itself: 0.93 becomes 1 and 0.5 stays. The reach grows with the object; on a frame 200
        // wide it is 10 units.
        if (std::fabs(*c) < 0.1) *c = 0;
        else if (std::fabs(*c - 1) < 0.1) *c = 1;
        else if (std::fabs(*c + 1) < 0.1) *c = -1;
        else return false;
        return true;
    };
    const bool su = snap(&u), sv = snap(&v);
    *out = in;
    if (!su && !sv) return 0;
    *out = t.MapPoint(u, v);
    return 1;
}

// ---- editing ------------------------------------------------------------

int DrawObject::DragHandle(const ObjectHit& hit, const DragState& drag) {
    const double s = GetHandleSize();
    const bool constrain = drag.shift != 0, fromCentre = drag.ctrl != 0;
    switch (hit.kind) {
        case kTrackResize: {
            ObjectTransform t(*this, 0, s);
            double u, v;
            t.MapPointBack({drag.x, drag.y}, &u, &v);
            // An index off the grid becomes the centre, where both directions are 0 and both
            // factors stay 1.
            const int32_t i = hit.gridIndex < 0 || hit.gridIndex > 8 ? 4 : hit.gridIndex;
            const int32_t dx = (i % 3) - 1, dy = (i / 3) - 1;
            // The factor comes from the pointer's place in the frame. Dragging the right side to u
            // = 1.5 gives (1 + 1.5) / 2 = 1.25 with the left side held, or 1.5 when resizing from
            // the centre.
            double fx = dx == 0 ? 1 : (fromCentre ? dx * u : (dx + u) * dx / 2);
            double fy = dy == 0 ? 1 : (fromCentre ? dy * v : (dy + v) * dy / 2);
            // A pointer dragged past the fixed side gives 0, so a drag never turns the object
            // over.
            if (fx < 0) fx = 0;
            if (fy < 0) fy = 0;
            // Shift reverses the aspect lock: proportions are kept when exactly one of the two is
            // on. A corner then takes the larger factor, and a side applies its own factor to both
            // directions.
            if (constrain != ((flags & kDrawFlagAspectLocked) != 0)) {
                if (dx != 0 && dy != 0) fx = fy = std::fmax(fx, fy);
                else if (dx != 0) fy = fx;
                else if (dy != 0) fx = fy;
            }
            // The point opposite the dragged handle stays in place: for the right side that is
            // (-1, 0), the middle of the left side.
            const ObjectPivot fixed = {0, fromCentre ? 0.0 : double(-dx), fromCentre ? 0.0 : double(-dy)};
            Resize(fx, fy, &fixed);
            return 1;
        }
        case kTrackRotate: {
            if (!IsOrdinaryShape()) return 0;
            ObjectTransform t(*this, 0, 0);
            const POINT p = t.MapPoint(pivotX, pivotY);
            auto angle = [&](int32_t x, int32_t y) {
                // A pointer exactly on the pivot has no direction, so its angle counts as 0.
                return x == p.x && y == p.y ? 0.0 : std::atan2(double(y) - p.y, double(x) - p.x);
            };
            // The start comes first because y grows downwards: dragging from the right of the
            // pivot to above it gives 0 - (-90) = 90 degrees.
            double delta = angle(drag.startX, drag.startY) - angle(drag.x, drag.y);
            if (constrain) {
                const double e = delta + geometry.rotation;
                // The final angle goes to a multiple of 22.5 degrees, not the step. From 10
                // degrees, a drag of 30 makes 40, which rounds to 45, so delta becomes 35. With
                // one flip Rotate subtracts delta, and the reversed sign of g makes that land on a
                // multiple as well.
                const double snapped = std::floor(e / (kPi / 8) + 0.5) * kPi / 8;
                const double g = geometry.flipHorizontal == geometry.flipVertical ? 1 : -1;
                delta = snapped - g * geometry.rotation;
            }
            const ObjectPivot pivot = {0, fromCentre ? 0.0 : pivotX, fromCentre ? 0.0 : pivotY};
            Rotate(delta, &pivot);
            return 1;
        }
        case kTrackPivot: {
            POINT snapped;
            // The answer can be ignored, since the output receives the unchanged point when
            // nothing snaps.
            SnapToFrameLines({drag.x, drag.y}, &snapped);
            ObjectTransform t(*this, 0, s);
            t.MapPointBack(snapped, &pivotX, &pivotY);
            return 1;
        }
        case kTrackWrapEdge: {
            RECT b;
            GetBounds(&b);
            const int32_t i = hit.gridIndex < 0 || hit.gridIndex > 8 ? 4 : hit.gridIndex;
            const int32_t dx = (i % 3) - 1, dy = (i / 3) - 1;
            // The differences are taken in 64 bits and held to 0..INT32_MAX. With the right edge
            // at 500, a pointer at 620 gives a distance of 120, and one at 450 gives 0.
            auto positive = [](int64_t v) { return int32_t(v < 0 ? 0 : (v > INT32_MAX ? INT32_MAX : v)); };
            if (dx > 0) wrapDistances[2] = positive(int64_t(drag.x) - b.right);
            if (dx < 0) wrapDistances[0] = positive(int64_t(b.left) - drag.x);
            if (dy < 0) wrapDistances[1] = positive(int64_t(b.top) - drag.y);
            if (dy > 0) wrapDistances[3] = positive(int64_t(drag.y) - b.bottom);
            return 1;
        }
        case kTrackControl:
        case kTrackControlSecond:
            return 0;
        default: {
            double dx = double(drag.x) - drag.startX, dy = double(drag.y) - drag.startY;
            // With Shift the move follows the axis on which the pointer has travelled farther.
            if (constrain) {
                if (std::fabs(dx) < std::fabs(dy)) dx = 0;
                else dy = 0;
            }
            Move(dx, dy, 1);
            return 1;
        }
    }
}

// Shifts the frame within the page area and publishes it to bounds and the host. Rotate and Resize
// finish here too, which is how their new geometry is published.
void DrawObject::Move(double dx, double dy, int) {
    RECT area = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    HostGetPageArea(&area);
    double f[4] = {geometry.left, geometry.top, geometry.right, geometry.bottom};
    // The limits apply to the upright footprint. The test uses geometry.rotation because after
    // Rotate ownRotation still has the old angle until RecomputeGeometry runs.
    if (QuarterTurned(geometry.rotation)) SwapAboutCentre(f);
    if (!std::isfinite(dx)) dx = 0;
    if (!std::isfinite(dy)) dy = 0;
    // A frame at 30 asked to move by -50 with the limit at 0 moves by -30. The right and bottom
    // limits are tested last, so they win when the object is larger than the area.
    if (f[0] + dx < area.left) dx = area.left - f[0];
    if (f[2] + dx > area.right) dx = area.right - f[2];
    if (f[1] + dy < area.top) dy = area.top - f[1];
    if (f[3] + dy > area.bottom) dy = area.bottom - f[3];
    SetFrame(geometry.left + dx, geometry.top + dy, geometry.right + dx, geometry.bottom + dy);
    RecomputeGeometry();
    TouchGeometry();
}

void DrawObject::MovePointBack(const ObjectPivot* pivot, double* docX, double* docY, double* u, double* v) const {
    ObjectTransform t(*this, 0, 0);
    // Kind 0 gives the pivot in frame coordinates, any other kind in document units; the caller
    // gets both forms. This has to run before geometry changes, as the document point is the one
    // to be kept.
    if (pivot->kind == 0) {
        *u = pivot->x;
        *v = pivot->y;
        *docX = pivot->x;
        *docY = pivot->y;
        t.MapDouble(docX, docY);
    } else {
        *docX = pivot->x;
        *docY = pivot->y;
        t.MapPointBack({LONG(pivot->x), LONG(pivot->y)}, u, v);
    }
}

namespace {

// Keeps the document point of (u, v) at (docX, docY).
void KeepPivot(DrawObject* object, double docX, double docY, double u, double v) {
    ObjectTransform t(*object, 0, 0);
    // Finds where the pivot landed after the change and moves the object back by the difference. A
    // frame from 0 to 100 widened by 1.5 about its centre spans -25 to 125; holding its left side
    // adds 25 and gives 0 to 150. The page limits in Move can still shift the pivot.
    t.MapDouble(&u, &v);
    object->Move(docX - u, docY - v, 0);
}

}  // namespace

void DrawObject::Rotate(double angle, const ObjectPivot* pivot) {
    if (!std::isfinite(angle)) return;
    double dx = 0, dy = 0, u = 0, v = 0;
    if (pivot) MovePointBack(pivot, &dx, &dy, &u, &v);
    // One flip mirrors the object and so reverses the sense of the turn; two flips leave it as it
    // was.
    geometry.rotation += geometry.flipHorizontal != geometry.flipVertical ? -angle : angle;
    if (pivot)
        KeepPivot(this, dx, dy, u, v);
    else
        Move(0, 0, 0);
}

void DrawObject::Resize(double fx, double fy, const ObjectPivot* fixed) {
    if (!std::isfinite(fx) || !std::isfinite(fy)) return;
    double dx = 0, dy = 0, u = 0, v = 0;
    if (fixed) MovePointBack(fixed, &dx, &dy, &u, &v);
    const double s = GetHandleSize();
    // The handle size serves as the least starting width, so an object of zero width can still be
    // enlarged. A negative factor mirrors the object and continues with the positive width.
    double w = std::fmax(geometry.right - geometry.left, s) * fx;
    if (w < 0) {
        w = -w;
        geometry.flipHorizontal = !geometry.flipHorizontal;
    }
    // The frame grows about its centre first; KeepPivot then moves it so that the chosen point
    // stands still.
    const double cx = (geometry.left + geometry.right) / 2;
    double h = std::fmax(geometry.bottom - geometry.top, s) * fy;
    if (h < 0) {
        h = -h;
        geometry.flipVertical = !geometry.flipVertical;
    }
    const double cy = (geometry.top + geometry.bottom) / 2;
    SetFrame(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
    if (fixed)
        KeepPivot(this, dx, dy, u, v);
    else
        Move(0, 0, 0);
    // Unequal factors, such as 1.5 and 1, change the proportions and end the aspect lock.
    if (std::fabs(fx - fy) > 1e-6) flags &= ~kDrawFlagAspectLocked;
}

void DrawObject::Flip(int horizontal, int vertical) {
    if (horizontal) geometry.flipHorizontal = !geometry.flipHorizontal;
    if (vertical) geometry.flipVertical = !geometry.flipVertical;
    RecomputeGeometry();
    TouchGeometry();
}

void DrawObject::EndTracking() {}
void DrawObject::BeginTracking(const DragState&) {}

int DrawObject::Visit(VisitCallback callback, VisitorRecord* record, int) {
    record->visited = this;
    // Without a callback the visit counts the object in the record and answers 1.
    if (callback) return callback(record);
    ++record->result;
    return 1;
}

namespace {
int CallVisitor(VisitorRecord* r) {
    // Unpacks the function and the user pointer in the order in which Visit below stored them.
    auto visitor = reinterpret_cast<DrawObject::Visitor>(r->values[0]);
    return visitor(r->visited, reinterpret_cast<void*>(r->values[1]));
}
}  // namespace

int DrawObject::Visit(Visitor visitor, void* user) {
    VisitorRecord r{};
    r.topLevel = this;
    r.values[0] = reinterpret_cast<intptr_t>(visitor);
    r.values[1] = reinterpret_cast<intptr_t>(user);
    const int answer = Visit(visitor ? CallVisitor : nullptr, &r, 0);
    // Without a visitor, user is read as an ObjectVisitRecord, so it must be null or point to one.
    // The count is added to what the record already holds.
    if (!visitor)
        if (auto* record = static_cast<ObjectVisitRecord*>(user)) {
            record->visited = r.visited;
            record->count += r.result;
        }
    return answer;
}

int DrawObject::GetConnectionSite(int32_t index, POINT* point, int32_t* side) const {
    // The sites are the middles of the top, left, bottom and right sides. DrawConnectionSites
    // lists its directions in the same order, since the side is simply the index.
    static const int32_t kSites[4] = {1, 3, 7, 5};
    if (index < 0 || index > 3) return 0;
    ObjectTransform t(*this, 0, 0);
    *point = t.MapGridPoint(kSites[index]);
    if (side) *side = index;
    return 1;
}

int DrawObject::GetWrapExtent(RegionCache*, const RECT* rect, int32_t bandTop, int32_t bandBottom, int32_t* left,
                              int32_t* right) const {
    RECT r;
    if (rect)
        r = *rect;
    else
        GetBounds(&r);
    r.left -= wrapDistances[0];
    r.top -= wrapDistances[1];
    r.right += wrapDistances[2];
    r.bottom += wrapDistances[3];
    // The band is clear when both its ends lie above or both below, whichever end is given first.
    // Touching counts as overlap: a band from 80 to 100 meets a rectangle whose top is 100. When
    // clear, left and right are not written.
    if ((bandTop < r.top && bandBottom < r.top) || (bandTop > r.bottom && bandBottom > r.bottom)) return 0;
    *left = r.left;
    *right = r.right;
    return 1;
}

namespace {

// The rectangle as it would be taken by the object: swapped about its
// centre while the object is turned nearer a quarter turn.
RECT AsPlacedRect(const DrawObject& object, const RECT& rect) {
    if (!QuarterTurned(object.ownRotation)) return rect;
    double f[4] = {double(rect.left), double(rect.top), double(rect.right), double(rect.bottom)};
    SwapAboutCentre(f);
    return {RoundToNearest(f[0]), RoundToNearest(f[1]), RoundToNearest(f[2]), RoundToNearest(f[3])};
}

}  // namespace

void DrawObject::GetWrapBounds(const RECT* rect, RECT* out, int grow) {
    if (rect) {
        // GetRedrawBounds reads the object's own fields, so the trial frame is put into them and
        // both are restored afterwards. RecomputeGeometry is avoided because it would pass the
        // trial frame on to the host.
        const ObjectGeometry saved = geometry;
        const RECT savedBounds = bounds;
        const RECT r = AsPlacedRect(*this, *rect);
        SetFrame(r.left, r.top, r.right, r.bottom);
        double frame[4];
        GetHostFrame(frame);
        bounds = {RoundToNearest(frame[0]), RoundToNearest(frame[1]), RoundToNearest(frame[2]), RoundToNearest(frame[3])};
        GetRedrawBounds(out, 1);
        geometry = saved;
        bounds = savedBounds;
    } else {
        GetRedrawBounds(out, 1);
    }
    if (grow) {
        out->left -= wrapDistances[0];
        out->top -= wrapDistances[1];
        out->right += wrapDistances[2];
        out->bottom += wrapDistances[3];
    }
}

int DrawObject::GetWrapExtentFor(int32_t bandTop, int32_t bandBottom, const RECT* rect, int32_t* left, int32_t* right) {
    // Without a rectangle the object's current bounds serve, which already take in its turn; a
    // given one has to be exchanged first.
    if (!rect) return GetWrapExtent(nullptr, nullptr, bandTop, bandBottom, left, right);
    const RECT r = AsPlacedRect(*this, *rect);
    return GetWrapExtent(nullptr, &r, bandTop, bandBottom, left, right);
}

void DrawObject::FitIntoRect(const RECT& target) {
    RECT old;
    // The old size is needed for the proportions and has to be read before SetBounds replaces it.
    GetBounds(&old);
    // The target is set as a trial so that the redraw box can be measured, since that box may
    // reach beyond the frame.
    SetBounds(target);
    RECT e;
    GetRedrawBounds(&e, 0);
    const int64_t rw = int64_t(target.right) - target.left, rh = int64_t(target.bottom) - target.top;
    const int64_t ew = int64_t(e.right) - e.left, eh = int64_t(e.bottom) - e.top;
    RECT n = target;
    if (ew > 0 && eh > 0) {
        // Draws the sides in by the scaled overhang. For a target from 0 to 100 whose redraw box
        // spans -10 to 110, the left side becomes 10 * 100 / 120 = 8 and the right side 92.
        n.left = LONG((int64_t(target.left) - e.left) * rw / ew + target.left);
        n.right = LONG((int64_t(target.right) - e.right) * rw / ew + target.right);
        n.top = LONG((int64_t(target.top) - e.top) * rh / eh + target.top);
        n.bottom = LONG((int64_t(target.bottom) - e.bottom) * rh / eh + target.bottom);
    }
    const int64_t ow = int64_t(old.right) - old.left, oh = int64_t(old.bottom) - old.top;
    // The old proportions in thousandths; an object without width or height is treated as square.
    const int64_t aspect = ow == 0 || oh == 0 ? 1000 : ow * 1000 / oh;
    const int64_t nw = int64_t(n.right) - n.left, nh = int64_t(n.bottom) - n.top;
    if (nh > 0 && nw * 1000 > aspect * nh) {
        const int64_t want = aspect * nh / 1000, cut = nw - want;
        n.left += LONG(cut / 2);
        n.right = LONG(n.left + want);
    } else if (aspect > 0 && nw * 1000 < aspect * nh) {
        // Too tall for the old proportions, so the height is cut equally above and below. With an
        // aspect of 2000, a frame 84 by 84 gets the height 42, and a top of 8 moves to 29.
        const int64_t want = nw * 1000 / aspect, cut = nh - want;
        n.top += LONG(cut / 2);
        n.bottom = LONG(n.top + want);
    }
    SetBounds(n);
}

// ---- the object's transform ---------------------------------------------

ObjectTransform::ObjectTransform(const DrawObject& object, int warp, double minimumSize)
    : mapping_(object.MakeTransform(warp, minimumSize)) {}

void ObjectTransform::Release() {
    // The pointer is cleared so that a second call does no harm; from then on points pass through
    // unmapped.
    delete mapping_;
    mapping_ = nullptr;
}

void ObjectTransform::MapDouble(double* x, double* y) const {
    if (mapping_) mapping_->Apply(x, y);
}

POINT ObjectTransform::MapPoint(double x, double y) const {
    MapDouble(&x, &y);
    return {RoundCoordinate(x), RoundCoordinate(y)};
}

POINT ObjectTransform::MapGridPoint(int32_t index) const {
    double x, y;
    GridPoint(index, &x, &y);
    return MapPoint(x, y);
}

void ObjectTransform::MapRect(double x1, double y1, double x2, double y2, RECT* out) const {
    // Two opposite corners are mapped and not sorted, so after a turn or flip left may exceed
    // right.
    const POINT a = MapPoint(x1, y1), b = MapPoint(x2, y2);
    *out = {a.x, a.y, b.x, b.y};
}

void ObjectTransform::MapPointBack(POINT p, double* x, double* y) const {
    *x = p.x;
    *y = p.y;
    if (mapping_) mapping_->ApplyInverse(x, y);
}

double ObjectTransform::Width() const {
    double x0 = 0, y0 = 0, x1 = 1, y1 = 0;
    MapDouble(&x0, &y0);
    MapDouble(&x1, &y1);
    // Measures from the mapped centre to the middle of a side and doubles it, so rotation and
    // flips don't affect the result: a width of 100 stays 100 at 30 degrees. A minimum size given
    // to the transform is included.
    return 2 * std::hypot(x1 - x0, y1 - y0);
}

double ObjectTransform::Height() const {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 1;
    MapDouble(&x0, &y0);
    MapDouble(&x1, &y1);
    return 2 * std::hypot(x1 - x0, y1 - y0);
}

