/*
 * Plays metafile drawing calls onto a gd true-colour canvas. InitRasterDevice fills the player's
 * device table with these functions and hangs their shared state on deviceState, so it must run
 * before they are called. BeginImage makes the canvas; the drawing calls then map logical points
 * with MapToCanvas, turn the DC's pen or brush into a gd colour value, and fill before they
 * outline. EndImage moves the finished canvas to the state's result. ReadBitmap decodes
 * device-independent bitmaps into the form that GetDibPixel and SampleDibBilinear read for pattern
 * brushes and DrawBitmap. Canvas pixels live in one PlayerAlloc block that gd only points into, so
 * an image's rows must be detached before gd destroys it.
 */
#include "pictures/mf_raster_device.h"

#include <gd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/memory_stream.h"
#include "pictures/picture_handle.h"

extern "C" {
// gd's own cosine and sine tables (1024 x, by whole degree), which its arcs use.
extern const int gdCosT[];
extern const int gdSinT[];
}

namespace {

bool Lenient(const MetafilePlayer* p) { return (p->options & kPlayerLenient) != 0; }

// Converts a canvas coordinate to an integer within plus or minus kCanvasCoordLimit. NaN needs its
// own test because std::clamp would let it through, and converting NaN or an out-of-range double
// to an integer is undefined.
int32_t ClampCoord(double v) {
    if (!(v == v)) return 0;
    return int32_t(std::clamp(v, double(-kCanvasCoordLimit), double(kCanvasCoordLimit)));
}

// On a true-colour canvas this yields the packed RGB value itself, so the result can be compared
// with other colours and stored in a pen, hatch or style without using up a palette.
int Colour(gdImagePtr canvas, const PlayerColour& c) { return gdImageColorResolve(canvas, c.red, c.green, c.blue); }

// Tiles and pen images leave their transparent colour out only while the
// current DC's background is transparent.
void ApplyTransparency(RasterImages* im) {
    const bool transparent = currentPlayerDC && currentPlayerDC->bkMode == 1;
    if (im->penImage) gdImageColorTransparent(im->penImage, transparent ? im->penTransparent : -1);
    if (im->hatchImage) gdImageColorTransparent(im->hatchImage, transparent ? im->hatchTransparent : -1);
}

// Frees the cached pen, hatch and pattern images and zeroes the pen and pattern sizes, so that the
// next SetCanvasPen or SetCanvasBrush builds new ones. The canvas may still hold them as its brush
// or tile, so nothing may be drawn with gdBrushed or gdTiled until one of those has run again.
void DestroyBrushImages(RasterImages* im) {
    if (im->hatchImage) gdImageDestroy(im->hatchImage);
    if (im->patternImage) gdImageDestroy(im->patternImage);
    if (im->penImage) gdImageDestroy(im->penImage);
    im->hatchImage = im->patternImage = im->penImage = nullptr;
    im->penWidth = im->penHeight = im->patternWidth = im->patternHeight = 0;
}

// Detaches rows that the canvas does not own, so that gd frees only its table.
void DetachRows(gdImagePtr image) {
    for (int i = 0; i < image->sy; ++i) image->tpixels[i] = nullptr;
}

// The line style is in the low four bits; the higher bits of style are ignored here.
int32_t PenStyle(const PlayerDC* dc) { return dc->pen->style & 15; }

// Prepares the canvas for the DC's pen and returns the value to hand to gd's line functions: a
// plain colour for a thin solid pen, or gdBrushed, gdStyled or gdStyledBrushed, which make gd use
// the brush image or dash list stored on the canvas. Callers test NullPen first, since style 5 has
// no case here and would draw as a solid line.
int SetCanvasPen(MetafilePlayer* player, const PlayerDC* dc) {
    RasterDeviceState* s = RasterDevice(player);
    RasterImages* im = s->images;
    const int c = Colour(im->canvas, dc->pen->colour);
    const int b = Colour(im->canvas, dc->bkColour);
    // A pen image is never larger than the canvas, nor than the pen limit.
    const double maxW = std::min<double>(s->width, kPenImageLimit), maxH = std::min<double>(s->height, kPenImageLimit);
    // Pen size in canvas pixels, rounded up: a width of 3 at a scale of 0.5 gives 1.5 and so 2.
    // Zero, negative and NaN sizes fail the test against 1 and become 1, and the upper limit is
    // applied before the conversion to an integer.
    const double rawW = std::ceil(CanvasScaleX(player, dc->pen->width)), rawH = std::ceil(CanvasScaleY(player, dc->pen->height));
    const int32_t pw = int32_t(rawW >= 1 ? std::min(rawW, maxW) : 1.0);
    const int32_t ph = int32_t(rawH >= 1 ? std::min(rawH, maxH) : 1.0);
    int result = c;
    bool brushed = false;
    if (pw > 1 || ph > 1) {
        // The image is kept between calls and replaced only when the pen size changes. A change of
        // colour needs no new image, because it is filled afresh below.
        if (!im->penImage || im->penWidth != pw || im->penHeight != ph) {
            if (im->penImage) gdImageDestroy(im->penImage);
            im->penImage = gdImageCreateTrueColor(pw, ph);
            im->penWidth = pw, im->penHeight = ph;
        }
        if (im->penImage) {
            // The whole pen image has the colour c. If the background colour were the same and
            // marked transparent, the pen would draw nothing, so no transparent colour is recorded
            // in that case.
            im->penTransparent = b != c ? b : -1;
            gdImageFilledRectangle(im->penImage, 0, 0, pw - 1, ph - 1, c);
            ApplyTransparency(im);
            gdImageSetBrush(im->canvas, im->penImage);
            result = gdBrushed;
            brushed = true;
        }
    }
    static const int kDash[] = {5, 3}, kDot[] = {2, 2}, kDashDot[] = {4, 3, 2, 3}, kDashDotDot[] = {4, 2, 2, 2, 2, 2};
    const int* runs = nullptr;
    int runCount = 0;
    switch (PenStyle(dc)) {
    case 1: runs = kDash, runCount = 2; break;
    case 2: runs = kDot, runCount = 2; break;
    case 3: runs = kDashDot, runCount = 4; break;
    case 4: runs = kDashDotDot, runCount = 6; break;
    default: break;
    }
    if (runs) {
        // Dash lists are spelled out pixel by pixel, even runs in the pen colour and odd runs in
        // the background colour. For {5, 3} that is five entries of c and then three of b,
        // repeated along the line. The longest list, kDashDotDot, adds up to 14 entries, so a new
        // pattern must stay within the 16 here.
        int style[16];
        int n = 0;
        for (int i = 0; i < runCount; ++i)
            for (int k = 0; k < runs[i]; ++k) style[n++] = (i % 2 == 0) ? c : b;
        gdImageSetStyle(im->canvas, style, n);
        result = brushed ? gdStyledBrushed : gdStyled;
    }
    return result;
}

// Prepares the canvas for the DC's brush and returns a plain colour, or gdTiled once a hatch or
// pattern image has been set as the tile. Whenever a tile can't be made it falls back to the brush
// colour, so the caller has a usable value even after an error was set.
int SetCanvasBrush(MetafilePlayer* player, const PlayerDC* dc) {
    RasterDeviceState* s = RasterDevice(player);
    RasterImages* im = s->images;
    const PlayerBrush* brush = dc->brush;
    const int c = Colour(im->canvas, brush->colour);
    switch (brush->style) {
    case 0: return c;
    case 1: SetPlayerError(player, kPlayerGlitch); return c;
    case 2: {
        static const uint8_t kHatches[6][8] = {
            {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}, {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},
            {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
            {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08}, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}};
        uint16_t hatch = brush->hatch;
        // Hatch numbers index the six rows of kHatches, so a larger one must not get past this
        // test. A lenient player draws it as hatch 5, the diagonal cross; otherwise it is an error
        // and the fill is solid.
        if (hatch > 5) {
            if (!Lenient(player)) {
                SetPlayerError(player, kPlayerGlitch);
                return c;
            }
            hatch = 5;
        }
        if (!im->hatchImage) im->hatchImage = gdImageCreateTrueColor(8, 8);
        if (!im->hatchImage) return c;
        const int g = Colour(im->canvas, dc->bkColour);
        im->hatchTransparent = dc->bkMode != 2 ? g : -1;
        // Bit 7 is the leftmost pixel. A row of 0x08 sets only bit 3, which is i = 4, so hatch 1
        // is a vertical line in the fifth column. Set bits take the brush colour, clear bits the
        // background colour.
        for (int r = 0; r < 8; ++r)
            for (int i = 0; i < 8; ++i) gdImageSetPixel(im->hatchImage, i, r, (kHatches[hatch][r] >> (7 - i)) & 1 ? c : g);
        ApplyTransparency(im);
        gdImageSetTile(im->canvas, im->hatchImage);
        return gdTiled;
    }
    case 5: {
        const PlayerBitmap& bm = brush->pattern;
        if (!bm.data) {
            if (!Lenient(player)) SetPlayerError(player, kPlayerGlitch);
            return c;
        }
        // A pattern larger than the canvas shows only the part that fits.
        const int32_t w = std::min<int32_t>(bm.width, int32_t(s->width));
        const int32_t h = std::min<int32_t>(bm.height, int32_t(s->height));
        if (w <= 0 || h <= 0) return c;
        // Like the pen image, the pattern image is reused while its size stays the same; its
        // pixels are written again on every call.
        if (!im->patternImage || im->patternWidth != w || im->patternHeight != h) {
            if (im->patternImage) gdImageDestroy(im->patternImage);
            im->patternImage = gdImageCreateTrueColor(w, h);
            im->patternWidth = w, im->patternHeight = h;
        }
        if (!im->patternImage) return c;
        for (int32_t y = 0; y < h; ++y) {
            // Rows counted from the first stored row; bottom-up bitmaps land at height - 1 - y.
            const int32_t row = bm.data->topDown ? y : bm.height - 1 - y;
            if (row >= h) continue;
            for (int32_t x = 0; x < w; ++x) {
                uint8_t rgba[4];
                if (!GetDibPixel(player, bm, uint32_t(x), uint32_t(y), rgba)) continue;
                gdImageSetPixel(im->patternImage, x, row, rgba[0] << 16 | rgba[1] << 8 | rgba[2]);
            }
        }
        gdImageSetTile(im->canvas, im->patternImage);
        return gdTiled;
    }
    default:
        if (!Lenient(player)) SetPlayerError(player, kPlayerGlitch);
        return c;
    }
}

bool NullPen(const PlayerDC* dc) { return PenStyle(dc) == 5; }
// Callers check this before SetCanvasBrush, which reports an error for style 1 instead of treating
// it as nothing to fill.
bool HollowBrush(const PlayerDC* dc) { return dc->brush->style == 1; }

// True from a successful BeginImage until EndImage or CloseDevice. The drawing calls test it
// first, so outside that span they do nothing.
bool HasCanvas(MetafilePlayer* player) { return RasterDevice(player)->images->canvas != nullptr; }

void OpenDevice(MetafilePlayer*) {}

// Drops a canvas that never became a result. The first row pointer is the start of the block that
// holds all rows, so it must be freed before DetachRows clears it; the rows must be detached
// before gdImageDestroy, or gd would free pointers into that block one by one.
void CloseDevice(MetafilePlayer* player) {
    RasterImages* im = RasterDevice(player)->images;
    DestroyBrushImages(im);
    if (im->canvas) {
        PlayerFree(player, im->canvas->tpixels[0]);
        DetachRows(im->canvas);
        gdImageDestroy(im->canvas);
        im->canvas = nullptr;
    }
}

// Starts a picture: checks the size, makes the canvas and paints it white. A canvas still open
// from an earlier start is closed on the way. On failure an error is set and no new canvas is
// stored.
void BeginImage(MetafilePlayer* player) {
    RasterDeviceState* s = RasterDevice(player);
    RasterImages* im = s->images;
    if (!s->width || !s->height) {
        SetPlayerError(player, kPlayerGlitch);
        return;
    }
    // The product is computed in 64 bits so that it can't wrap. This limit has to hold before the
    // byte count is narrowed to 32 bits for PlayerAlloc and the sides to int for gd.
    if (uint64_t(s->width) * s->height * 4 > kMaxDecodedPictureBytes || s->width > 0x7FFFFFF ||
        s->height > 0x7FFFFFF) {
        SetPlayerError(player, kPlayerDeviceFailure);
        return;
    }
    if (im->canvas) CloseDevice(player);
    gdImagePtr canvas = gdImageCreateTrueColor(int(s->width), int(s->height));
    if (!canvas) {
        SetPlayerError(player, kPlayerDeviceFailure);
        return;
    }
    auto* rows = static_cast<int*>(PlayerAlloc(player, uint32_t(uint64_t(s->width) * s->height * 4)));
    if (!rows) {
        gdImageDestroy(canvas);
        player->error = kPlayerDeviceFailure;
        return;
    }
    // One block for all rows: gd's own rows go, its row table points into it.
    for (uint32_t i = 0; i < s->height; ++i) {
        // Row i starts i * width pixels into the block. With a width of 100, row 2 begins at pixel
        // 200.
        gdFree(canvas->tpixels[i]);
        canvas->tpixels[i] = rows + size_t(i) * s->width;
    }
    // With blending off, gdImageSetPixel stores the given value as it is. DrawBitmap relies on
    // this, since it mixes source and canvas itself; with blending on, gd would mix a second time.
    gdImageAlphaBlending(canvas, 0);
    im->canvas = canvas;
    im->penImage = im->hatchImage = im->patternImage = nullptr;
    im->white = gdImageColorAllocate(canvas, 255, 255, 255);
    // The rows gd allocated have been swapped for the PlayerAlloc block, so this fill is what
    // gives the pixels their starting value.
    gdImageFilledRectangle(canvas, 0, 0, int(s->width) - 1, int(s->height) - 1, im->white);
}

// Hands the canvas over as the result. The clip is widened again first, so that a region set by
// the last records doesn't limit later work on the picture. Clearing canvas afterwards makes late
// drawing calls return at HasCanvas and keeps CloseDevice from freeing pixels that the result
// still uses.
void EndImage(MetafilePlayer* player) {
    RasterDeviceState* s = RasterDevice(player);
    RasterImages* im = s->images;
    DestroyBrushImages(im);
    if (!im->canvas) return;
    gdImageSetClip(im->canvas, 0, 0, int(s->width) - 1, int(s->height) - 1);
    // The state holds one result at a time, so the one from an earlier picture is released before
    // its pointer is overwritten.
    if (s->result) ReleaseRasterResult(s->result);
    s->result = im->canvas;
    im->canvas = nullptr;
    im->white = 0;
}

void FloodFill(MetafilePlayer* player, const FloodArgs* a) {
    if (!HasCanvas(player)) return;
    int32_t x, y;
    MapToCanvas(player, a->point.x, a->point.y, &x, &y);
    gdImagePtr canvas = RasterDevice(player)->images->canvas;
    const int c = Colour(canvas, a->colour);
    // The fill colour also serves as the border colour: the fill spreads from the point over
    // pixels of other colours and stops where it meets its own colour.
    gdImageFillToBorder(canvas, x, y, c, c);
}

void ExtFloodFill(MetafilePlayer* player, const FloodArgs* a) {
    if (!HasCanvas(player)) return;
    // Only fill type 1 spreads over the connected area that has the same colour as the starting
    // pixel. Other types go to FloodFill, which spreads up to a border instead.
    if (a->fillType != 1) {
        FloodFill(player, a);
        return;
    }
    int32_t x, y;
    MapToCanvas(player, a->point.x, a->point.y, &x, &y);
    gdImagePtr canvas = RasterDevice(player)->images->canvas;
    gdImageFill(canvas, x, y, Colour(canvas, a->colour));
}

void DrawPixel(MetafilePlayer* player, const PixelArgs* a) {
    if (!HasCanvas(player)) return;
    int32_t x, y;
    MapToCanvas(player, a->point.x, a->point.y, &x, &y);
    gdImagePtr canvas = RasterDevice(player)->images->canvas;
    gdImageSetPixel(canvas, x, y, Colour(canvas, a->colour));
}

enum class ArcKind { Ellipse, Open, Pie, Chord };

// Shared body of the four arc calls. The two corners give the bounding box, and start and end are
// directions from its centre, not points on the canvas. An ellipse ignores them and runs from 0 to
// 360 degrees.
void DrawArcShape(MetafilePlayer* player, const ArcArgs* a, ArcKind kind) {
    if (!HasCanvas(player)) return;
    RasterDeviceState* s = RasterDevice(player);
    gdImagePtr canvas = s->images->canvas;
    int32_t x1, y1, x2, y2;
    MapToCanvas(player, a->topLeft.x, a->topLeft.y, &x1, &y1);
    MapToCanvas(player, a->bottomRight.x, a->bottomRight.y, &x2, &y2);
    const int32_t cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, w = x2 - x1, h = y2 - y1;
    int start = 0, end = 360;
    if (kind != ArcKind::Ellipse) {
        // Angles are whole degrees, made to rise from start to end. A start of (0, -1) and an end
        // of (1, 0) give -90 and 0, and the shift by 360 makes them 270 and 360. A start of 90
        // with an end of 0 becomes 90 to 360.
        start = int(std::atan2(a->start.y, a->start.x) * 180 / 3.14159265358979323846);
        end = int(std::atan2(a->end.y, a->end.x) * 180 / 3.14159265358979323846);
        if (start < 0) start += 360, end += 360;
        if (end < start) end += 360;
    }
    const PlayerDC* dc = a->dc;
    // The directions are offsets, so MapToCanvas can't be used on them: it would subtract the
    // origin of the bounds. Its scale and its mirroring for map mode 9 are therefore repeated
    // here, and a change to one has to be made in the other.
    const double bw = s->bounds[2] - s->bounds[0], bh = s->bounds[3] - s->bounds[1];
    const double sx = std::fabs(bw) > 0.0001 ? s->width / bw : 1.0, sy = std::fabs(bh) > 0.0001 ? s->height / bh : 1.0;
    double flipX = 1, flipY = 1;
    if (dc->mapMode == 9) {
        if (double(dc->windowExtY) * player->state->viewportExtY < 0) flipY = -1;
        if (double(dc->windowExtX) * player->state->viewportExtX < 0) flipX = -1;
    }
    const gdPoint ps = {ClampCoord(cx + std::floor(a->start.x * sx) * flipX), ClampCoord(cy + std::floor(a->start.y * sy) * flipY)};
    const gdPoint pe = {ClampCoord(cx + std::floor(a->end.x * sx) * flipX), ClampCoord(cy + std::floor(a->end.y * sy) * flipY)};
    if (kind != ArcKind::Open && !HollowBrush(dc)) {
        const int colour = SetCanvasBrush(player, dc);
        // The fill is one polygon through the arc's points (and the centre of a pie).
        gdPoint points[724];
        int n = 0;
        // One point per degree, and d can pass 360, hence the remainder before the table lookup.
        // The limit of 722 leaves room in the array for the centre point added after the loop.
        for (int d = start; d <= end && n < 722; ++d) {
            const int k = d % 360;
            // The tables hold 1024 times the cosine or sine and w and h are full diameters, so
            // dividing by 2048 gives the radius. With w = 100 and k = 0 the offset is 100 * 1024 /
            // 2048 = 50.
            points[n++] = gdPoint{cx + w * gdCosT[k] / 2048, cy + h * gdSinT[k] / 2048};
        }
        if (kind == ArcKind::Pie) points[n++] = gdPoint{cx, cy};
        ApplyTransparency(s->images);
        // An arc of less than a degree can yield a single point, or two with the centre of a pie,
        // which enclose no area.
        if (n >= 3) gdImageFilledPolygon(canvas, points, n, colour);
    }
    // The outline comes after the fill so that it stays on top. A pie adds two lines to the
    // centre, a chord one line between its ends, and an open arc nothing.
    if (!NullPen(dc)) {
        const int colour = SetCanvasPen(player, dc);
        gdImageArc(canvas, cx, cy, w, h, start, end, colour);
        if (kind == ArcKind::Pie) {
            gdImageLine(canvas, pe.x, pe.y, cx, cy, colour);
            gdImageLine(canvas, cx, cy, ps.x, ps.y, colour);
        } else if (kind == ArcKind::Chord) {
            gdImageLine(canvas, pe.x, pe.y, ps.x, ps.y, colour);
        }
    }
}

void DrawPie(MetafilePlayer* p, const ArcArgs* a) { DrawArcShape(p, a, ArcKind::Pie); }
void DrawChord(MetafilePlayer* p, const ArcArgs* a) { DrawArcShape(p, a, ArcKind::Chord); }
void DrawArc(MetafilePlayer* p, const ArcArgs* a) { DrawArcShape(p, a, ArcKind::Open); }
void DrawEllipse(MetafilePlayer* p, const ArcArgs* a) { DrawArcShape(p, a, ArcKind::Ellipse); }

void DrawLine(MetafilePlayer* player, const LineArgs* a) {
    if (!HasCanvas(player) || NullPen(a->dc)) return;
    int32_t x1, y1, x2, y2;
    MapToCanvas(player, a->from.x, a->from.y, &x1, &y1);
    MapToCanvas(player, a->to.x, a->to.y, &x2, &y2);
    gdImageLine(RasterDevice(player)->images->canvas, x1, y1, x2, y2, SetCanvasPen(player, a->dc));
}

void DrawPolyline(MetafilePlayer* player, const PolylineArgs* a) {
    // The count test comes before points[0] is read, so an empty list is never touched.
    if (!HasCanvas(player) || NullPen(a->dc) || a->count < 2) return;
    gdImagePtr canvas = RasterDevice(player)->images->canvas;
    // The pen is set once, before the loop. Setting the style again for every segment would
    // restart the dash pattern at each corner.
    const int colour = SetCanvasPen(player, a->dc);
    int32_t px, py;
    MapToCanvas(player, a->points[0].x, a->points[0].y, &px, &py);
    for (uint32_t i = 1; i < a->count; ++i) {
        int32_t x, y;
        MapToCanvas(player, a->points[i].x, a->points[i].y, &x, &y);
        gdImageLine(canvas, px, py, x, y, colour);
        px = x, py = y;
    }
}

// Maps the points once into a temporary array that serves both the fill and the outline. There is
// no return between the allocation and the PlayerFree at the end, and any added one would have to
// free the array too.
void DrawPolygon(MetafilePlayer* player, const PolylineArgs* a) {
    if (!HasCanvas(player) || a->count < 3) return;
    gdImagePtr canvas = RasterDevice(player)->images->canvas;
    auto* points = static_cast<gdPoint*>(PlayerAlloc(player, a->count * uint32_t(sizeof(gdPoint))));
    if (!points) return;
    for (uint32_t i = 0; i < a->count; ++i) MapToCanvas(player, a->points[i].x, a->points[i].y, &points[i].x, &points[i].y);
    if (!HollowBrush(a->dc)) {
        const int colour = SetCanvasBrush(player, a->dc);
        ApplyTransparency(RasterDevice(player)->images);
        gdImageFilledPolygon(canvas, points, int(a->count), colour);
    }
    if (!NullPen(a->dc)) gdImagePolygon(canvas, points, int(a->count), SetCanvasPen(player, a->dc));
    PlayerFree(player, points);
}

// A rectangle whose corners are quarters of an ellipse of the corner
// width and height (at most the rectangle's own), as a polygon.
void DrawRoundedRectangle(MetafilePlayer* player, PlayerDC* dc, int32_t left, int32_t top, int32_t right,
                          int32_t bottom, double cornerWidth, double cornerHeight) {
    constexpr int kSteps = 16;  // segments per corner
    gdImagePtr canvas = RasterDevice(player)->images->canvas;
    // Capping the corner size at the rectangle's own sides keeps the corner centres from crossing;
    // at the cap, opposite corners meet and the shape is an ellipse.
    const double rx = std::min(cornerWidth, double(right - left)) / 2, ry = std::min(cornerHeight, double(bottom - top)) / 2;
    const double cx[4] = {right - rx, left + rx, left + rx, right - rx};
    const double cy[4] = {top + ry, top + ry, bottom - ry, bottom - ry};
    gdPoint points[4 * (kSteps + 1)];
    int n = 0;
    // Corners run from top right by top left and bottom left to bottom right, a quarter turn each.
    // For a box from (0, 0) to (100, 50) with 20 by 10 corners, rx is 10 and ry is 5: the first
    // corner goes from (100, 5) to (90, 0), and the second starts at (10, 0). The straight edges
    // come from joining the end of one corner to the start of the next, which is why both ends of
    // each quarter are included.
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kSteps; ++i) {
            const double angle = (corner + double(i) / kSteps) * 1.5707963267948966;
            points[n].x = int(std::lround(cx[corner] + rx * std::cos(angle)));
            // The sine is subtracted because canvas rows count downwards.
            points[n].y = int(std::lround(cy[corner] - ry * std::sin(angle)));
            ++n;
        }
    }
    if (!HollowBrush(dc)) {
        const int colour = SetCanvasBrush(player, dc);
        ApplyTransparency(RasterDevice(player)->images);
        gdImageFilledPolygon(canvas, points, n, colour);
    }
    if (!NullPen(dc)) gdImagePolygon(canvas, points, n, SetCanvasPen(player, dc));
}

void DrawRectangle(MetafilePlayer* player, const RectangleArgs* a) {
    if (!HasCanvas(player)) return;
    gdImagePtr canvas = RasterDevice(player)->images->canvas;
    int32_t x1, y1, x2, y2;
    MapToCanvas(player, a->topLeft.x, a->topLeft.y, &x1, &y1);
    MapToCanvas(player, a->bottomRight.x, a->bottomRight.y, &x2, &y2);
    // Bounds that run backwards make the scale negative, hence the absolute value. Corners that
    // come out under one canvas pixel in either direction are drawn square.
    const double cornerW = std::fabs(CanvasScaleX(player, a->cornerWidth)), cornerH = std::fabs(CanvasScaleY(player, a->cornerHeight));
    if (cornerW >= 1 && cornerH >= 1) {
        DrawRoundedRectangle(player, a->dc, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
                             cornerW, cornerH);
        return;
    }
    if (!HollowBrush(a->dc)) {
        const int colour = SetCanvasBrush(player, a->dc);
        ApplyTransparency(RasterDevice(player)->images);
        gdImageFilledRectangle(canvas, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), colour);
    }
    if (!NullPen(a->dc)) gdImageRectangle(canvas, x1, y1, x2, y2, SetCanvasPen(player, a->dc));
}

void DrawRasterOp(MetafilePlayer* player, const RasterOpArgs* a) {
    if (!HasCanvas(player) || HollowBrush(a->dc)) return;
    gdImagePtr canvas = RasterDevice(player)->images->canvas;
    int colour = SetCanvasBrush(player, a->dc);
    // These two operation codes override the brush with black and white. For any other code the
    // area is filled with the brush's colour or tile.
    if (a->rop == 0x42) colour = gdImageColorResolve(canvas, 0, 0, 0);
    if (a->rop == 0xFF0062) colour = gdImageColorResolve(canvas, 255, 255, 255);
    int32_t x1, y1, x2, y2;
    MapToCanvas(player, a->topLeft.x, a->topLeft.y, &x1, &y1);
    MapToCanvas(player, a->bottomRight.x, a->bottomRight.y, &x2, &y2);
    ApplyTransparency(RasterDevice(player)->images);
    gdImageFilledRectangle(canvas, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), colour);
}

// Stretches the cropped part of a bitmap over the canvas by walking the destination pixels and
// sampling the source for each. Source rows count upwards from the bottom of the picture, as
// GetDibPixel expects, so i = 0 is the lowest destination row.
void DrawBitmap(MetafilePlayer* player, const BitmapDrawArgs* a) {
    if (!HasCanvas(player) || !a->bitmap) return;
    gdImagePtr canvas = RasterDevice(player)->images->canvas;
    int32_t px, py;
    MapToCanvas(player, a->point.x, a->point.y, &px, &py);
    const double dwf = std::ceil(CanvasScaleX(player, a->cropWidth * a->pixelWidth) + 1);
    const double dhf = std::ceil(CanvasScaleY(player, a->cropHeight * a->pixelHeight) + 1);
    // Written as negated comparisons so that NaN is turned away as well. The cap of 1e12 on the
    // next line keeps the conversion to int64_t within range.
    if (!(dwf >= 1) || !(dhf >= 1)) return;
    const int64_t dw = int64_t(std::min(dwf, 1e12)), dh = int64_t(std::min(dhf, 1e12));
    // Only destination pixels inside the canvas clip are visited.
    const int64_t j0 = std::max<int64_t>(0, int64_t(canvas->cx1) - px);
    const int64_t j1 = std::min<int64_t>(dw - 1, int64_t(canvas->cx2) - px);
    // The clip's bottom edge limits the lowest i and its top edge the highest. With py = 10, dh =
    // 100 and a clip from row 0 to 49, i runs from 60 to 99, which is canvas row 49 up to row 10.
    const int64_t i0 = std::max<int64_t>(0, int64_t(py) + dh - 1 - canvas->cy2);
    const int64_t i1 = std::min<int64_t>(dh - 1, int64_t(py) + dh - 1 - canvas->cy1);
    // The step makes the first and last destination pixels fall exactly on the first and last
    // source pixels. Four source columns over seven destination columns give 3 / 6 = 0.5, so j = 6
    // samples column 3. A single destination pixel uses step 0, which avoids dividing by zero.
    const double fx = dw > 1 ? double(a->cropWidth - 1) / double(dw - 1) : 0.0;
    const double fy = dh > 1 ? double(a->cropHeight - 1) / double(dh - 1) : 0.0;
    for (int64_t i = i0; i <= i1; ++i) {
        const float sy = float(double(i) * fy + a->cropY);
        const int y = int(int64_t(py) + dh - 1 - i);
        for (int64_t j = j0; j <= j1; ++j) {
            const float sx = float(double(j) * fx + a->cropX);
            uint8_t s[4];
            // A failed sample ends this row only; the outer loop goes on with the next one.
            if (!SampleDibBilinear(player, *a->bitmap, sx, sy, s)) break;
            if (s[3] == 0) continue;
            const int x = int(px + j);
            int alpha = 0;
            int r = s[0], g = s[1], b = s[2];
            if (s[3] < 255) {
                const int d = gdImageGetPixel(canvas, x, y);
                const int A = gdTrueColorGetAlpha(d);
                // gd's alpha runs from 0 for opaque to 127 for transparent, while s[3] runs from 0
                // to 255 the other way round. This turns it to the second scale: 0 becomes 255 and
                // 127 becomes 1. Over an opaque pixel the result stays opaque: with av = 128, o2
                // is (127 >> 8) + 255 = 255, and alpha is 127 - 127 = 0.
                const int o = 2 * (127 - A) + 1;
                const int av = s[3];
                auto mix = [&](int sc, int dc) { return uint8_t((((av + 1) * (sc + 1) + (256 - av) * (dc + 1)) >> 8) - 1); };
                r = mix(r, gdTrueColorGetRed(d));
                g = mix(g, gdTrueColorGetGreen(d));
                b = mix(b, gdTrueColorGetBlue(d));
                const int o2 = uint8_t((((av * (256 - o)) - 1) >> 8) + o);
                alpha = 127 - (((o2 + 1) >> 1) - 1);
                alpha = std::clamp(alpha, 0, 127);
            }
            gdImageSetPixel(canvas, x, y, gdImageColorResolveAlpha(canvas, r, g, b, alpha));
        }
    }
}

// The value starts at 0, so the result is defined even if the reader stores nothing. The header
// code doesn't check single reads and relies on its later tests of size and format.
uint32_t ReadU32(MemoryReader& r) {
    uint32_t v = 0;
    r.ReadU32(&v);
    return v;
}
uint16_t ReadU16(MemoryReader& r) {
    uint16_t v = 0;
    r.ReadU16(&v);
    return v;
}

// Run-length decoding into one byte per pixel (8-bit) or per nibble (4-bit
// images are held at 8 bits).
void DecodeRle(MemoryReader& in, uint8_t* bits, uint32_t stride, uint32_t width, uint32_t height, bool four) {
    uint32_t x = 0, y = 0;
    // Pixels outside the image are dropped, but x still advances, so an overlong run can't write
    // past the buffer and the position stays in step with the data.
    auto put = [&](uint8_t v) {
        if (x < width && y < height) bits[size_t(y) * stride + x] = v;
        ++x;
    };
    bool ended = false;
    while (y < height) {
        uint8_t n;
        if (!in.ReadU8(&n)) break;
        if (n > 0) {
            uint8_t v = 0;
            in.ReadU8(&v);
            // In 4-bit data one byte holds two alternating pixels, high half first: a count of 5
            // with 0x12 gives 1, 2, 1, 2, 1.
            for (uint32_t i = 0; i < n; ++i) put(four ? uint8_t((i & 1) ? v & 15 : v >> 4) : v);
            continue;
        }
        uint8_t e = 0;
        in.ReadU8(&e);
        // A zero count introduces a command: 0 ends the row, 1 ends the bitmap, 2 moves right and
        // to a later row, and a larger value is the number of literal pixels that follow.
        if (e == 0) {
            x = 0, ++y;
        } else if (e == 1) {
            ended = true;
            break;
        } else if (e == 2) {
            uint8_t dx = 0, dy = 0;
            in.ReadU8(&dx);
            in.ReadU8(&dy);
            x += dx, y += dy;
        } else {
            uint8_t v = 0;
            for (uint32_t i = 0; i < e; ++i) {
                if (four) {
                    if (!(i & 1)) in.ReadU8(&v);
                    put((i & 1) ? v & 15 : v >> 4);
                } else {
                    in.ReadU8(&v);
                    put(v);
                }
            }
            // Literal data is padded to an even number of bytes. In 4-bit form, 5 or 6 pixels take
            // three bytes and need a pad byte, while 7 or 8 take four and need none; the
            // remainders 1 and 2 pick out the odd cases.
            const bool pad = four ? (e % 4 == 1 || e % 4 == 2) : (e & 1);
            if (pad) in.ReadU8(&v);
        }
    }
    if (!ended) {
        uint8_t skip;
        in.ReadU8(&skip);
        in.ReadU8(&skip);
    }
}

// Decodes a packed bitmap: header, optional masks, palette, then pixels. The data pointer stays
// null until everything has been read, so after a failure the bitmap counts as absent. Non-zero
// sizes given by the caller take precedence over those in the header.
void ReadBitmap(MetafilePlayer* player, BitmapReadArgs* a) {
    PlayerBitmap& bm = a->bitmap;
    bm.data = nullptr;
    bm.width = a->word1;
    bm.height = a->word2;
    auto fail = [&](int32_t code) { SetPlayerError(player, code); };
    auto* dib = static_cast<DecodedDib*>(PlayerAlloc(player, sizeof(DecodedDib)));
    if (!dib) return;
    *dib = DecodedDib{};
    MemoryReader in(a->buffer, a->buffer ? a->length : 0);
    const uint32_t headerSize = ReadU32(in);
    int32_t width, height;
    uint16_t bpp;
    uint32_t compression = 0, used = 0;
    // The 12-byte header has 16-bit sizes and no compression field, and its palette entries are 3
    // bytes instead of 4.
    if (headerSize == 12) {
        width = ReadU16(in);
        height = int16_t(ReadU16(in));
        ReadU16(in);
        bpp = ReadU16(in);
    } else {
        width = int32_t(ReadU32(in));
        height = int32_t(ReadU32(in));
        ReadU16(in);
        bpp = ReadU16(in);
        compression = ReadU32(in);
        ReadU32(in);
        ReadU32(in);
        ReadU32(in);
        used = ReadU32(in);
        ReadU32(in);
        uint32_t redMask = 0;
        if (headerSize > 40) {
            redMask = ReadU32(in);
            ReadU32(in);
            ReadU32(in);
            // The three masks end at byte 52, so only a longer header has something left to skip
            // before the palette. The target is capped at the buffer length.
            if (headerSize > 52) in.Seek(int32_t(std::min<uint32_t>(headerSize, uint32_t(a->length))) );
        } else if (compression == 3 && (bpp == 16 || bpp == 32)) {
            redMask = ReadU32(in);
            ReadU32(in);
            ReadU32(in);
        }
        dib->redMask = uint16_t(redMask);
    }
    if (height < 0) {
        // A negative height marks rows stored from the top down. INT32_MIN has no positive
        // counterpart, so it is replaced before it could be negated.
        height = height == INT32_MIN ? INT32_MAX : -height;
        dib->topDown = 1;
    }
    if (!bm.width) bm.width = uint16_t(width);
    if (!bm.height) bm.height = uint16_t(height);
    // Run after fail. A lenient player forgets the error and carries on without the bitmap;
    // otherwise the error stays set.
    auto finish = [&]() {
        if (Lenient(player)) {
            // The bitmap is simply not drawn.
            player->error = kPlayerOk;
            bm.data = nullptr;
        }
    };
    if (width <= 0 || height <= 0 || !bm.width || !bm.height ||
        (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) || compression > 3) {
        fail(kPlayerBadFormat);
        finish();
        return;
    }
    // One-bit images have two colours whatever the header says. Otherwise the header's count is
    // used, and a count of 0 means the full palette below 16 bits, such as 256 entries for 8.
    // Deeper images may carry a palette too, and it must be read to reach the pixels behind it.
    uint32_t colours = bpp == 1 ? 2 : used ? used : bpp < 16 ? (1u << bpp) : 0;
    const uint32_t entry = headerSize == 12 ? 3 : 4;
    if (colours) {
        // Checking against the bytes that are left also bounds the palette allocation, because a
        // stored entry takes at least the 3 bytes it takes in memory.
        if (uint64_t(colours) * entry > uint64_t(in.Remaining())) {
            fail(kPlayerEndOfStream);
            finish();
            return;
        }
        dib->palette = static_cast<uint8_t*>(PlayerAlloc(player, colours * 3));
        if (!dib->palette) return;
        for (uint32_t i = 0; i < colours; ++i) {
            uint8_t bgr[4] = {0, 0, 0, 0};
            in.Read(bgr, int32_t(entry));
            // Entries are stored blue first and kept red first; the fourth byte of a 4-byte entry
            // is dropped.
            dib->palette[3 * i] = bgr[2], dib->palette[3 * i + 1] = bgr[1], dib->palette[3 * i + 2] = bgr[0];
        }
        dib->colourCount = colours;
    }
    const bool rle = compression == 1 || compression == 2;
    // DecodeRle writes 4-bit pixels one to a byte, so the decoded image is 8 bits deep. This has
    // to follow the palette code, which needs the stored depth to arrive at 16 colours.
    if (compression == 2) bpp = 8;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) /
    // 32 * 4 gives 16 bytes for 15 bytes of data.
    const uint64_t stride = (uint64_t(bm.width) * bpp + 31) / 32 * 4;
    const uint64_t size = stride * bm.height;
    // The one ceiling of decoded pictures, checked before the buffer is made.
    if (size > kMaxDecodedPictureBytes) {
        fail(kPlayerBadFormat);
        finish();
        return;
    }
    // Uncompressed pixels must all be present. Run-length data has no such fixed size, and
    // DecodeRle copes with input that ends early.
    if (!rle && size > uint64_t(in.Remaining())) {
        fail(kPlayerEndOfStream);
        finish();
        return;
    }
    dib->bits = static_cast<uint8_t*>(PlayerAlloc(player, uint32_t(size)));
    if (!dib->bits) return;
    if (rle) {
        // Run-length data may jump over pixels or stop before the last row; those pixels keep
        // index 0.
        std::memset(dib->bits, 0, size_t(size));
        DecodeRle(in, dib->bits, uint32_t(stride), bm.width, bm.height, compression == 2);
    } else {
        in.Read(dib->bits, int32_t(size));
    }
    dib->bitsPerPixel = bpp;
    dib->stride = uint32_t(stride);
    bm.data = dib;
}

// Frees the palette and the pixels before the structure that holds their pointers. Clearing data
// makes a second call on the same bitmap return at once.
void FreeBitmap(MetafilePlayer* player, PlayerBitmap* bm) {
    if (!bm || !bm->data) return;
    PlayerFree(player, bm->data->palette);
    PlayerFree(player, bm->data->bits);
    PlayerFree(player, bm->data);
    bm->data = nullptr;
}

void FrameRegion(MetafilePlayer* player, const RegionRectsArgs* a) {
    if (!HasCanvas(player) || a->count == 0) return;
    gdImagePtr canvas = RasterDevice(player)->images->canvas;
    const int colour = Colour(canvas, a->dc->pen->colour);
    // A frame side is at least one canvas pixel wide; the limit of 1e6 is applied before the
    // conversion to an integer.
    const int32_t fw = std::max<int32_t>(1, int32_t(std::min(CanvasScaleX(player, a->frameWidth), 1e6)));
    const int32_t fh = std::max<int32_t>(1, int32_t(std::min(CanvasScaleY(player, a->frameHeight), 1e6)));
    for (uint32_t i = 0; i < a->count; ++i) {
        int32_t x1, y1, x2, y2;
        MapToCanvas(player, a->topLeft[i].x, a->topLeft[i].y, &x1, &y1);
        MapToCanvas(player, a->bottomRight[i].x, a->bottomRight[i].y, &x2, &y2);
        // Four overlapping bars in the pen's colour lie around the rectangle's edges, starting on
        // the edge and growing outwards, and each reaches round one corner. For a rectangle from x
        // = 10 to 20 with fw = 2, the left bar covers 8 to 10 and the right one 20 to 22.
        gdImageFilledRectangle(canvas, x1 - fw, y1 - fh, x1, y2, colour);
        gdImageFilledRectangle(canvas, x1 - fw, y2, x2, y2 + fh, colour);
        gdImageFilledRectangle(canvas, x1, y1 - fh, x2 + fw, y1, colour);
        gdImageFilledRectangle(canvas, x2, y1, x2 + fw, y2 + fh, colour);
    }
}

void PaintRegion(MetafilePlayer* player, const RegionRectsArgs* a) {
    if (!HasCanvas(player) || a->count == 0 || HollowBrush(a->dc)) return;
    gdImagePtr canvas = RasterDevice(player)->images->canvas;
    const int colour = SetCanvasBrush(player, a->dc);
    ApplyTransparency(RasterDevice(player)->images);
    for (uint32_t i = 0; i < a->count; ++i) {
        int32_t x1, y1, x2, y2;
        MapToCanvas(player, a->topLeft[i].x, a->topLeft[i].y, &x1, &y1);
        MapToCanvas(player, a->bottomRight[i].x, a->bottomRight[i].y, &x2, &y2);
        gdImageFilledRectangle(canvas, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), colour);
    }
}

void ClipRegion(MetafilePlayer* player, const RegionRectsArgs* a) {
    if (!HasCanvas(player)) return;
    RasterDeviceState* s = RasterDevice(player);
    gdImagePtr canvas = s->images->canvas;
    // Starting from the whole canvas means that an empty region removes the clip.
    gdImageSetClip(canvas, 0, 0, int(s->width) - 1, int(s->height) - 1);
    if (a->count == 0) return;
    int32_t x1, y1, x2, y2;
    MapToCanvas(player, a->topLeft[0].x, a->topLeft[0].y, &x1, &y1);
    MapToCanvas(player, a->bottomRight[0].x, a->bottomRight[0].y, &x2, &y2);
    // gd's clip includes its last row and column, while the rectangle's right and bottom edges lie
    // outside it: 10 to 20 clips to 10 to 19. DrawBitmap reads these limits back from the canvas.
    gdImageSetClip(canvas, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) - 1, std::max(y1, y2) - 1);
}

}  // namespace

RasterDeviceState* RasterDevice(MetafilePlayer* player) { return static_cast<RasterDeviceState*>(player->deviceState); }

void InitRasterDevice(MetafilePlayer* player) {
    MetafileDeviceTable* t = player->device;
    if (!t) return;
    t->OpenDevice = OpenDevice;
    t->CloseDevice = CloseDevice;
    t->BeginImage = BeginImage;
    t->EndImage = EndImage;
    t->FloodFill = FloodFill;
    t->ExtFloodFill = ExtFloodFill;
    t->DrawPixel = DrawPixel;
    t->DrawPie = DrawPie;
    t->DrawChord = DrawChord;
    t->DrawArc = DrawArc;
    t->DrawEllipse = DrawEllipse;
    t->DrawLine = DrawLine;
    t->DrawPolyline = DrawPolyline;
    t->DrawPolygon = DrawPolygon;
    t->DrawPolyPolygon = nullptr;  // the player draws polygon sets through DrawPolygon
    t->DrawRectangle = DrawRectangle;
    t->DrawRasterOp = DrawRasterOp;
    t->DrawBitmap = DrawBitmap;
    t->ReadBitmap = ReadBitmap;
    t->FreeBitmap = FreeBitmap;
    t->DrawText = RasterDrawText;
    t->FrameRegion = FrameRegion;
    t->PaintRegion = PaintRegion;
    t->ClipRegion = ClipRegion;
    auto* state = static_cast<RasterDeviceState*>(PlayerAlloc(player, sizeof(RasterDeviceState)));
    if (!state) return;
    *state = RasterDeviceState{};
    state->images = static_cast<RasterImages*>(PlayerAlloc(player, sizeof(RasterImages)));
    if (!state->images) return;
    *state->images = RasterImages{};
    // Zero would be black, a valid true-colour value, so -1 is used for no transparent colour.
    state->images->penTransparent = state->images->hatchTransparent = -1;
    // Stored last, when the images structure exists, because the device functions follow the
    // images pointer without testing it.
    player->deviceState = state;
}

// Turns a logical point into a canvas pixel: subtract the origin of the bounds, scale, mirror if
// need be, then round down and clamp. With bounds from 100 to 300 and a canvas 100 wide, x = 150
// lands on 25. In map mode 9, window and viewport extents of opposite sign mirror the axis, and
// the same point lands on 75.
void MapToCanvas(MetafilePlayer* player, float x, float y, int32_t* px, int32_t* py) {
    const RasterDeviceState* s = RasterDevice(player);
    const double bw = double(s->bounds[2]) - s->bounds[0], bh = double(s->bounds[3]) - s->bounds[1];
    // Bounds of no width or height map at scale 1, as the length scales do.
    double fx = (double(x) - s->bounds[0]) * (std::fabs(bw) > 0.0001 ? s->width / bw : 1.0);
    double fy = (double(y) - s->bounds[1]) * (std::fabs(bh) > 0.0001 ? s->height / bh : 1.0);
    const PlayerDC* dc = player->state->dc;
    if (dc && dc->mapMode == 9) {
        if (double(dc->windowExtY) * player->state->viewportExtY < 0) fy = s->height - fy;
        if (double(dc->windowExtX) * player->state->viewportExtX < 0) fx = s->width - fx;
    }
    *px = ClampCoord(std::floor(fx));
    *py = ClampCoord(std::floor(fy));
}

// Scales a length, not a position: no origin is subtracted and nothing is mirrored. The result is
// negative when the bounds run backwards, so callers have to allow for that.
double CanvasScaleX(MetafilePlayer* player, double v) {
    const RasterDeviceState* s = RasterDevice(player);
    const double bw = double(s->bounds[2]) - s->bounds[0];
    return std::fabs(bw) > 0.0001 ? v * s->width / bw : v;
}

double CanvasScaleY(MetafilePlayer* player, double v) {
    const RasterDeviceState* s = RasterDevice(player);
    const double bh = double(s->bounds[3]) - s->bounds[1];
    return std::fabs(bh) > 0.0001 ? v * s->height / bh : v;
}

// Reads one pixel as red, green, blue and alpha. Here y = 0 is the bottom row of the picture:
// top-down bitmaps are turned over when the row is picked. Coordinates outside the bitmap return
// false, and also set an error unless the player is lenient.
bool GetDibPixel(MetafilePlayer* player, const PlayerBitmap& bm, uint32_t x, uint32_t y, uint8_t rgba[4]) {
    const DecodedDib* d = bm.data;
    if (!d || x >= bm.width || y >= bm.height) {
        if (!Lenient(player)) SetPlayerError(player, kPlayerGlitch);
        return false;
    }
    const uint32_t row = d->topDown ? bm.height - 1 - y : y;
    const uint8_t* p = d->bits + size_t(row) * d->stride;
    rgba[3] = 255;
    // An index the palette doesn't cover becomes a grey. Four-bit indexes are spread over the byte
    // range, so 15 gives 240, while 8-bit ones are used as they are.
    auto indexed = [&](uint32_t index, bool grey16) {
        if (d->palette && index < d->colourCount) {
            rgba[0] = d->palette[3 * index], rgba[1] = d->palette[3 * index + 1], rgba[2] = d->palette[3 * index + 2];
        } else {
            const uint8_t v = grey16 ? uint8_t(index * 16) : uint8_t(index);
            rgba[0] = rgba[1] = rgba[2] = v;
        }
    };
    switch (d->bitsPerPixel) {
    case 1: {
        const uint32_t index = (p[x / 8] >> (7 - x % 8)) & 1;
        if (d->palette && index < d->colourCount) {
            indexed(index, false);
        } else {
            // Without a palette, a set bit is black and a clear bit white, the reverse of the
            // greys that indexed would give.
            rgba[0] = rgba[1] = rgba[2] = index ? 0 : 255;
        }
        return true;
    }
    case 4: indexed((x & 1) ? p[x / 2] & 15u : uint32_t(p[x / 2] >> 4), true); return true;
    case 8: indexed(p[x], false); return true;
    case 16: {
        const uint32_t w = uint32_t(p[2 * x] | p[2 * x + 1] << 8);
        // With a red mask the word is split 5-6-5, otherwise 5-5-5. Each part is moved to the top
        // of its byte without filling the low bits, so the highest 5-bit value, 31, becomes 248.
        if (d->redMask) {
            rgba[0] = uint8_t((w >> 8) & 0xF8), rgba[1] = uint8_t(((w >> 5) & 0x3F) << 2);
        } else {
            rgba[0] = uint8_t(((w >> 10) & 0x1F) << 3), rgba[1] = uint8_t(((w >> 5) & 0x1F) << 3);
        }
        rgba[2] = uint8_t((w & 0x1F) << 3);
        return true;
    }
    case 24: rgba[0] = p[3 * x + 2], rgba[1] = p[3 * x + 1], rgba[2] = p[3 * x]; return true;
    case 32:
        // The one depth that replaces the alpha of 255 set above with a stored value, which
        // DrawBitmap uses for mixing.
        rgba[0] = p[4 * x + 2], rgba[1] = p[4 * x + 1], rgba[2] = p[4 * x], rgba[3] = p[4 * x + 3];
        return true;
    default:
        if (!Lenient(player)) SetPlayerError(player, kPlayerBadFormat);
        return false;
    }
}

// Blends the four pixels around a fractional position by their distance from it. NaN, negative and
// very large coordinates are refused first, because converting them to unsigned integers would be
// undefined or meaningless.
bool SampleDibBilinear(MetafilePlayer* player, const PlayerBitmap& bm, float x, float y, uint8_t rgba[4]) {
    if (!(x == x) || !(y == y) || x < 0 || y < 0 || x > 65536.0f || y > 65536.0f) return false;
    uint32_t x0 = uint32_t(std::floor(x)), x1 = uint32_t(std::ceil(x));
    uint32_t y0 = uint32_t(std::floor(y)), y1 = uint32_t(std::ceil(y));
    // At the far edge the pair of columns is moved back so that both exist. In a bitmap 10 wide, x
    // = 9 uses columns 8 and 9, and fx is then 1, which gives column 9 the full weight.
    if (x0 >= uint32_t(bm.width - 2)) x0 = uint32_t(bm.width - 2), x1 = uint32_t(bm.width - 1);
    if (y0 >= uint32_t(bm.height - 2)) y0 = uint32_t(bm.height - 2), y1 = uint32_t(bm.height - 1);
    if (x0 == x1 && y0 == y1) return GetDibPixel(player, bm, x0, y0, rgba);
    x1 = x0 + 1, y1 = y0 + 1;
    uint8_t a[4], b[4], c[4], d[4];
    if (!GetDibPixel(player, bm, x0, y0, a) || !GetDibPixel(player, bm, x1, y0, b) ||
        !GetDibPixel(player, bm, x1, y1, c) || !GetDibPixel(player, bm, x0, y1, d))
        return false;
    const double fx = x - double(x0), fy = y - double(y0);
    // The weights add up to 1. With fx = 0.25 and fy = 0.5 they are 0.375, 0.125, 0.125 and 0.375
    // for a, b, c and d.
    const double wa = (1 - fx) * (1 - fy), wb = fx * (1 - fy), wc = fx * fy, wd = (1 - fx) * fy;
    for (int k = 0; k < 4; ++k) {
        const int v = int(a[k] * wa + b[k] * wb + c[k] * wc + d[k] * wd);
        rgba[k] = uint8_t(std::clamp(v, 0, 255));
    }
    return true;
}

// Results from EndImage must be destroyed through here: their rows point into a block that gd did
// not allocate, and a direct gdImageDestroy would try to free each of them.
void ReleaseRasterResult(gdImagePtr result) {
    if (!result) return;
    DetachRows(result);
    gdImageDestroy(result);
}
