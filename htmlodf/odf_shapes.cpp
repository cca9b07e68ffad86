// Drawing shapes and frames of an OpenDocument body: rectangles, ellipses,
// lines, polylines, polygons, paths, connectors, captions, custom shapes,
// groups and text boxes become drawing objects made by the drawing
// module's factory. An object anchored as a character stands in the
// paragraph as a drawing item; one anchored to the page, a paragraph or a
// character lies on the body's drawing page with a host frame that the
// layout places. Text inside a shape flows into a text frame of the
// shape; text boxes that continue in another are chained once the whole
// content has been read.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "base/time_values.h"
#include "docmodel/document.h"
#include "docmodel/format_state.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "drawing/text_host/drawing_frames.h"
#include "drawing/text_host/drawing_host_context.h"
#include "docstruct/inline_object.h"
#include "docstruct/object_name.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/render/line_paint.h"
#include "htmlodf/odf_parse.h"
#include "htmlodf/odf_vocabulary.h"
#include "docmodel/section.h"
#include "layout/inline_sizing_objects.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "docstruct/frame_chain.h"

namespace {

// Every function here works on the one parse state that OdfState returns, so the shape stack, the
// id and link lists and the saved frame attributes last from one element to the next until
// FreeOdfShapes clears them.
OpenDocumentParse& S() { return OdfState(); }

constexpr int kShapeNameUnits = 34;  // 33 characters
constexpr int kPointsUnits = 2049;   // 2048 characters
constexpr int kTransformUnits = 1024;
constexpr double kPi = 3.14159265359;
constexpr double kTwoPi = 6.28318530718;
// Lengths outside this range are damage: objects are kept within it.
constexpr int32_t kMaxExtent = 0x7FFF * 16;
// The maximum width and height of a text box that names none; ReadPlace puts it into every place
// it fills, so a maximum of 0 never comes out of it.
constexpr int32_t kUnlimited = 0x7FFF;

// Anchor kinds of "text:anchor-type".
enum OdfAnchor { kAnchorAsChar = 0, kAnchorPage = 1, kAnchorFrame = 2, kAnchorParagraph = 3, kAnchorChar = 4 };

// Where and how large an object is, as its attributes say.
struct ShapePlace {
    // One of OdfAnchor. ReadPlace turns the frame anchor into the paragraph anchor, so later code
    // meets only the other four kinds.
    int32_t anchor;
    // Counted from 0 and set for page anchors alone; it stays 0 for the others.
    int32_t page;  // page anchors: the page index
    // For lines and connectors this is the enclosing box with its corner at the smaller
    // coordinates, so width and height are not negative; the direction is kept in the flips.
    int32_t x, y, width, height;
    int32_t flipHorizontal, flipVertical;
    // Set for text boxes only, when the file gives a minimum size for that axis; the minimum
    // itself may be 0.
    int32_t autoWidth, autoHeight;
    int32_t minWidth, minHeight, maxWidth, maxHeight;
};

// Takes 64 bits so that sums and differences are limited before they are narrowed to 32 bits; low
// must not exceed high.
int32_t Clamp(int64_t v, int32_t low, int32_t high) { return int32_t(v < low ? low : v > high ? high : v); }

// Reads one number after leading blanks and commas, and leaves end behind it, so that repeated
// calls walk a list such as "0 0 200 100". Text without a number gives 0 and does not move on past
// the foreign character, so a loop over this needs a bound of its own. The text must not be null.
double ParseNumber(const char* text, const char** end) {
    // Attribute values are widened unit by unit; numbers are ASCII.
    wchar_t buffer[64];
    int n = 0;
    const char* p = text;
    while (*p == ' ' || *p == ',') ++p;
    while (n < 63 && *p && (std::strchr("0123456789+-.eE", *p) != nullptr)) buffer[n++] = wchar_t(*p++);
    buffer[n] = 0;
    if (end) *end = p;
    const double v = n > 0 ? ParseWideDouble(buffer) : 0.0;
    // Overflowing numbers and other values that are not finite count as 0, so the arithmetic of
    // the callers starts from finite values.
    return std::isfinite(v) ? v : 0.0;
}

// Decides whether reading a shape opens a story for its text. Lines, polygons, polylines,
// connectors, pictures, OLE frames and groups (type 1) have none, so text boxes, rectangles,
// ellipses and captions remain from the elements read here.
bool IsTextHolding(int type) {
    return type != kTypeLine && type != kTypeFreeform && type != kTypePolyline &&
           !(type >= kTypeConnectorFirst && type <= kTypeConnectorLast) && type != kTypePictureFrame &&
           !(type >= kTypeOleFrameFirst && type <= kTypeOleFrameLast) && type != 1;
}

OdfShapeNode* TopNode() {
    OpenDocumentParse& s = S();
    // Null when nothing is open. The pointer goes to a slot of the stack, which the next shape
    // opened at the same depth overwrites.
    return s.shapeDepth > 0 && s.shapeDepth <= kOdfShapeLevels ? &s.shapeStack[s.shapeDepth - 1] : nullptr;
}

// The innermost open group, when the shape being read lies in one.
GroupObject* OpenGroup() {
    OpenDocumentParse& s = S();
    // The walk goes from the innermost shape outwards, so the nearest group wins. A shape just
    // pushed is passed over while its text has not started, which lets ShapeTextFrame ask for the
    // group its own shape lies in.
    for (int i = std::min(s.shapeDepth, kOdfShapeLevels) - 1; i >= 0; --i) {
        const OdfShapeNode& n = s.shapeStack[i];
        if (n.element == kOdfEDrawG) return AsGroupObject(n.object);
        // A shape's text is a story of its own: its shapes are not members.
        if (n.shapeTextStarted) return nullptr;
    }
    return nullptr;
}

// The shapes whose text the shape being read lies in.
int ShapeTextLevels() {
    OpenDocumentParse& s = S();
    int levels = 0;
    for (int i = std::min(s.shapeDepth, kOdfShapeLevels) - 1; i >= 0; --i)
        if (s.shapeStack[i].shapeTextStarted) ++levels;
    return levels;
}

// Inside the text of a shape (a text box, or any shape with text).
bool InShapeText() { return ShapeTextLevels() > 0; }

// Fills the place from the attributes alone; the transform is applied afterwards by
// ApplyTransform, and callers may replace the size in between. The type decides whether end points
// or a position with a size are read.
void ReadPlace(const char** attributes, int type, ShapePlace* p) {
    OpenDocumentParse& s = S();
    *p = ShapePlace{};
    const char* anchor = FindOdfAttributeValue(attributes, kOdfATextAnchorType);
    // Inside the text of a shape the anchor attribute is not looked at: each object there stands
    // as a character of that text. An object without the attribute is treated the same way.
    if (InShapeText() || !anchor) p->anchor = kAnchorAsChar;
    else if (OdfValueIs(anchor, "as-char")) p->anchor = kAnchorAsChar;
    else if (OdfValueIs(anchor, "page")) p->anchor = kAnchorPage;
    else if (OdfValueIs(anchor, "frame")) p->anchor = kAnchorFrame;
    else if (OdfValueIs(anchor, "paragraph")) p->anchor = kAnchorParagraph;
    else if (OdfValueIs(anchor, "char")) p->anchor = kAnchorChar;
    else p->anchor = kAnchorParagraph;
    // A frame anchored to another frame stands with the paragraph, and so
    // does one anchored to a page from a header or footer.
    if (p->anchor == kAnchorFrame || (p->anchor == kAnchorPage && s.inHeaderFooter)) p->anchor = kAnchorParagraph;
    // The file counts pages from 1 and the place from 0: page 3 gives 2, a missing number gives 0,
    // and so does a number of 0 or less.
    if (p->anchor == kAnchorPage)
        p->page = Clamp(int64_t(GetOdfIntAttribute(attributes, kOdfATextAnchorPageNumber, 1)) - 1, 0, 9999);
    // Each length is held within kMaxExtent on both sides of zero, so a sum or difference of two
    // of them stays far inside 32 bits.
    auto length = [&](int id) {
        return Clamp(GetOdfLengthAttribute(attributes, id, 0, nullptr), -kMaxExtent, kMaxExtent);
    };
    const bool line = type == kTypeLine || (type >= kTypeConnectorFirst && type <= kTypeConnectorLast);
    // A line is given by two points in any order. They are sorted into a box, and each exchange is
    // remembered as a flip: x1 = 100 and x2 = 40 become x = 40, width = 60 and flipHorizontal = 1.
    if (line) {
        int32_t x1 = length(kOdfASvgX1), y1 = length(kOdfASvgY1), x2 = length(kOdfASvgX2), y2 = length(kOdfASvgY2);
        if (x2 < x1) {
            std::swap(x1, x2);
            p->flipHorizontal = 1;
        }
        if (y2 < y1) {
            std::swap(y1, y2);
            p->flipVertical = 1;
        }
        p->x = x1, p->y = y1, p->width = x2 - x1, p->height = y2 - y1;
    } else {
        p->x = length(kOdfASvgX), p->y = length(kOdfASvgY);
        p->width = std::max(length(kOdfASvgWidth), 0);
        p->height = std::max(length(kOdfASvgHeight), 0);
    }
    p->maxWidth = p->maxHeight = kUnlimited;
    // A minimum size makes that side of the text box automatic, and the size starts no smaller
    // than the minimum: width 500 with minimum 800 starts at 800. A maximum below 1 is raised to
    // 1.
    if (type == kTypeTextBox) {
        if (FindOdfAttributeValue(attributes, kOdfAFoMinWidth)) {
            p->autoWidth = 1;
            p->minWidth = std::max(length(kOdfAFoMinWidth), 0);
            p->width = std::max(p->width, p->minWidth);
        }
        if (FindOdfAttributeValue(attributes, kOdfAFoMinHeight)) {
            p->autoHeight = 1;
            p->minHeight = std::max(length(kOdfAFoMinHeight), 0);
            p->height = std::max(p->height, p->minHeight);
        }
        if (FindOdfAttributeValue(attributes, kOdfAFoMaxWidth)) p->maxWidth = std::max(length(kOdfAFoMaxWidth), 1);
        if (FindOdfAttributeValue(attributes, kOdfAFoMaxHeight)) p->maxHeight = std::max(length(kOdfAFoMaxHeight), 1);
    }
}

// "rotate(a) scale(x y) translate(x y)": applied in order to the place
// and the object's turn.
void ApplyTransform(const char** attributes, ShapePlace* p, double* rotation) {
    // The items take effect one after the other on the same place, so a translate uses the size
    // and the turn left by the items before it. At most 64 items are read, and text without an
    // opening parenthesis ends the reading.
    const char* t = FindOdfAttributeValue(attributes, kOdfADrawTransform);
    if (!t) return;
    char name[16];
    for (int items = 0; *t && items < 64; ++items) {
        while (*t == ' ') ++t;
        // A name is cut at 15 characters; the rest of it is passed over up to the parenthesis, and
        // a name that matches none of the three leaves the place unchanged.
        int n = 0;
        while (*t && *t != '(' && *t != ' ' && n < 15) name[n++] = *t++;
        name[n] = 0;
        while (*t && *t != '(') ++t;
        if (!*t) break;
        ++t;
        // The arguments up to the closing parenthesis.
        char args[128];
        int k = 0;
        while (*t && *t != ')') {
            // Arguments beyond 127 characters are dropped but still passed over, so the next item
            // is found behind the closing parenthesis.
            if (k < 127) args[k++] = *t;
            ++t;
        }
        args[k] = 0;
        if (*t == ')') ++t;
        const char* a = args;
        if (OdfValueIs(name, "rotate")) {
            const double angle = ParseNumber(a, nullptr);
            *rotation = angle - kTwoPi;
            // For angles in radians from 0 to a full turn: the upper half is folded onto the
            // lower, and a turn of 45 to 135 degrees exchanges width and height. An angle of 4.71
            // folds to about 1.57 and exchanges them, an angle of 3.5 folds to about 0.36 and does
            // not.
            const double folded = angle > kPi ? angle - kPi : angle;
            if (folded > 0.7853981633975 && folded < 2.3561944901925003) std::swap(p->width, p->height);
        } else if (OdfValueIs(name, "scale")) {
            const char* rest = nullptr;
            double sx = ParseNumber(a, &rest);
            // With a single factor both sides are scaled by it, so "scale(2)" doubles width and
            // height.
            double sy = rest && *rest ? ParseNumber(rest, nullptr) : sx;
            // Empty parentheses parse as 0, which is replaced by the factor 1. A factor of 0 that
            // the file does give leaves both sides as they are.
            if (!*a) sx = sy = 1.0;
            if (sx != 0 && sy != 0) {
                // The product is limited as a double first, because converting a double too large
                // for the integer type is undefined. A negative factor ends as size 0, not as a
                // mirrored object.
                p->width = Clamp(int64_t(std::clamp(sx * p->width, -1e9, 1e9)), 0, kMaxExtent);
                p->height = Clamp(int64_t(std::clamp(sy * p->height, -1e9, 1e9)), 0, kMaxExtent);
            }
        } else if (OdfValueIs(name, "translate")) {
            // The arguments are lengths with their units.
            wchar_t first[64] = {}, second[64] = {};
            int i = 0, j = 0;
            while (*a == ' ' || *a == ',') ++a;
            while (*a && *a != ' ' && *a != ',' && i < 63) first[i++] = wchar_t(*a++);
            while (*a == ' ' || *a == ',') ++a;
            while (*a && *a != ' ' && *a != ',' && j < 63) second[j++] = wchar_t(*a++);
            const double tx = Clamp(ParseOdfLength(first, nullptr), -kMaxExtent, kMaxExtent);
            // A translate with one argument moves along the x axis only.
            const double ty = j ? Clamp(ParseOdfLength(second, nullptr), -kMaxExtent, kMaxExtent) : 0;
            const double r = *rotation;
            // cx and cy are the centre of the turned box, moved by the translation; the unturned
            // box is then laid around that centre. With no turn, width 400 and tx 100, cx is 300
            // and x grows by 300 - 200 = 100.
            const double cx = (std::sin(r) * p->height + std::cos(r) * p->width) / 2 + tx;
            const double cy = (std::cos(r) * p->height - std::sin(r) * p->width) / 2 + ty;
            p->x = Clamp(int64_t(p->x + cx - p->width / 2.0), -kMaxExtent, kMaxExtent);
            p->y = Clamp(int64_t(p->y + cy - p->height / 2.0), -kMaxExtent, kMaxExtent);
        }
    }
}

// The graphics style the shape names (or the defaults of graphics).
const OdfDrawingProperties& ShapeStyle(const char** attributes) {
    // The defaults are built at the first call and shared by later ones. The result is a reference
    // into a style or into this static, so the caller never owns it.
    static OdfStyle defaults;
    static bool made = false;
    if (!made) {
        std::memset(static_cast<void*>(&defaults), 0, sizeof defaults);
        InitOdfGraphicStyle(&defaults, nullptr);
        made = true;
    }
    wchar_t name[kOdfNameUnits];
    // The style is sought in three steps: the one the shape names, then the graphics style
    // "Normal", then the built-in defaults. A name that leads to no style falls through to the
    // next step.
    if (GetOdfStringAttribute(attributes, kOdfADrawStyleName, L"", name, kOdfNameUnits))
        if (const OdfStyle* style = FindOdfStyle(name, kOdfFamilyGraphics)) return style->drawing;
    if (const OdfStyle* style = FindOdfStyle(L"Normal", kOdfFamilyGraphics)) return style->drawing;
    return defaults.drawing;
}

// Turns the points of a polyline or polygon into vertices whose coordinates run from -1 to 1
// across the object's box, so the vertices do not depend on the object's size.
void SetVertices(LineObject* line, const char** attributes, bool closed) {
    const char* box = FindOdfAttributeValue(attributes, kOdfASvgViewbox);
    double v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && box && *box; ++i) v[i] = ParseNumber(box, &box);
    const double ex = v[2] - v[0], ey = v[3] - v[1];
    wchar_t points[kPointsUnits];
    // Without points, or with a view box of no extent, the line keeps the vertices it had and is
    // not closed. The extents are divisors below, so this test must come first.
    if (!GetOdfStringAttribute(attributes, kOdfADrawPoints, L"", points, kPointsUnits) || ex == 0 || ey == 0) return;
    line->ResetVertices();
    const wchar_t* p = points;
    while (*p) {
        while (*p == ' ') ++p;
        wchar_t* end = nullptr;
        const double x = std::wcstod(p, &end);
        // Points are pairs written "x,y". The first pair that is malformed, or not finite, ends
        // the list, and the vertices before it stay.
        if (end == p || *end != ',') break;
        p = end + 1;
        const double y = std::wcstod(p, &end);
        if (end == p) break;
        p = end;
        if (!std::isfinite(x) || !std::isfinite(y)) break;
        // With the view box "0 0 200 100" the point 50,25 becomes 2 * 50 / 200 - 1 = -0.5 and 2 *
        // 25 / 100 - 1 = -0.5. Points far outside the box are held within a million half extents.
        LineVertex* vertex = line->AddVertex(std::clamp(2 * (x - v[0]) / ex - 1, -1e6, 1e6),
                                             std::clamp(2 * (y - v[1]) / ey - 1, -1e6, 1e6), nullptr, 0);
        if (!vertex) break;
        vertex->inCurved = vertex->outCurved = 0;
    }
    line->closed = closed ? 1 : 0;
}

// The connector's end glued to the shape of that id, at the glue point.
void GlueEnd(ConnectorObject* connector, int end, const char** attributes, int shapeId, int gluePoint) {
    OpenDocumentParse& s = S();
    wchar_t id[kOdfDrawIdUnits];
    if (!GetOdfStringAttribute(attributes, shapeId, L"", id, kOdfDrawIdUnits) || !id[0]) return;
    // Looks among the ids of shapes already read and takes the first that matches, so of two
    // shapes with the same id the earlier one is glued. With no match the end stays unglued.
    for (int i = 0; i < s.shapeIdCount; ++i) {
        if (std::wcscmp(s.shapeIds[i].id, id) != 0) continue;
        DrawObject* target = s.shapeIds[i].object;
        // The number of sites is found by asking for one after another until the shape refuses;
        // the count stops at 64.
        int32_t sites = 0;
        POINT at;
        int32_t side = 0;
        while (sites < 64 && target->GetConnectionSite(sites, &at, &side)) ++sites;
        int32_t site = 0;
        if (FindOdfAttributeValue(attributes, gluePoint)) {
            const int n = GetOdfIntAttribute(attributes, gluePoint, 0);
            // Glue points are numbered against the order of the shape's sites: with 4 sites, glue
            // point 1 is site 3, point 3 is site 1 and point 4 is site 0. Glue point 0 is site 0
            // as well, and numbers out of range are held to the nearest site.
            if (n != 0 && sites > 0) site = Clamp(int64_t(sites) - n, 0, sites - 1);
        }
        connector->ends[end] = {target, site};
        return;
    }
}

// Carries the style over to the shape and limits numbers from the file to the ranges the shape
// works with. ReadOdfDrawShape calls it before the parts that depend on the type, since arcs,
// paths and captions then override the fill or the line set here.
void ApplyStyle(Shape* shape, const OdfDrawingProperties& d, int type) {
    const bool textBox = type == kTypeTextBox;
    const bool lineLike = type == kTypeLine || type == kTypePolyline ||
                          (type >= kTypeConnectorFirst && type <= kTypeConnectorLast);
    // Fill.
    shape->fill.present = 0;
    // A text box is white unless its style gives a fill of its own.
    if (textBox) {
        shape->fill.present = 1;
        shape->fill.kind = kFillSolid;
        shape->fill.color = RGB(255, 255, 255);
        if (d.fillGiven) {
            shape->fill.present = d.fill.present;
            shape->fill.color = d.fill.colour1;
        }
    } else if (!lineLike) {
        shape->fill.present = d.fill.present;
        shape->fill.kind = kFillSolid;
        shape->fill.color = d.fill.colour1;
    }
    if (shape->fill.present) {
        shape->fill.transparency = Clamp(d.fill.transparency, 0, 100);
        // Kinds above 1 replace the solid fill set above; the second colour, centre and angle
        // matter only for them, and the picture id only for a picture fill.
        if (d.fill.kind > 1) {
            shape->fill.kind = d.fill.kind;
            shape->fill.color2 = d.fill.colour2;
            shape->fill.centerX = Clamp(d.fill.centreX, -100, 100);
            shape->fill.centerY = Clamp(d.fill.centreY, -100, 100);
            shape->fill.angle = d.fill.angle;
            if (d.fill.kind == kFillPicture) std::memcpy(shape->fill.pictureId, d.fill.picture, sizeof shape->fill.pictureId);
        }
    }
    // Line.
    shape->line.present = textBox ? (d.lineGiven && d.lineStyle != 0) : (d.linePresent && d.lineStyle != 0);
    shape->line.dashStyle = d.lineStyle == 2 ? 1 : 0;
    shape->line.color = COLORREF(d.lineColour);
    // The width is at least 1, so a line that is present does not vanish through a width of 0.
    shape->line.width = Clamp(d.lineWidth, 1, 32767);
    // An arrow of no size is not taken over, so the shape keeps the arrow setting it was created
    // with.
    if (d.startArrowSize[0] > 0) shape->line.startArrow = Clamp(d.startArrow, kArrowNone, kArrowCross);
    if (d.endArrowSize[0] > 0) shape->line.endArrow = Clamp(d.endArrow, kArrowNone, kArrowCross);
    // Shadow.
    if (d.shadowOn) {
        shape->shadow.present = 1;
        shape->shadow.sets[0].color = COLORREF(d.shadowColour);
        shape->shadow.sets[0].transparency = Clamp(d.shadowTransparency, 0, 100);
        shape->shadow.sets[0].offsetX = Clamp(d.shadowOffset[0], -kMaxExtent, kMaxExtent);
        shape->shadow.sets[0].offsetY = Clamp(d.shadowOffset[1], -kMaxExtent, kMaxExtent);
    }
}

// Distances of the text around the object (left, top, right, bottom).
void ApplyWrapDistances(DrawObject* object, InlineObject* host, const OdfDrawingProperties& d) {
    // The style keeps the two horizontal margins before the two vertical ones, while the object
    // wants left, top, right, bottom; the middle two change places here.
    const int32_t distances[4] = {d.margins[0], d.margins[2], d.margins[1], d.margins[3]};
    for (int i = 0; i < 4; ++i) {
        // The limit of 32767 is also what the 16-bit distances of the host can hold. Negative
        // margins become 0.
        object->wrapDistances[i] = Clamp(distances[i], 0, 32767);
        if (host) host->wrapDistances[i] = int16_t(object->wrapDistances[i]);
    }
}

// The reference box of a relation (0 page, 1 frame, 2 paragraph or
// character) along one axis.
int32_t Reference(int relation, bool vertical, int anchor) {
    if (relation == 0) return kRefPage;
    // Only the vertical axis of an object anchored to a character refers to the anchor itself; all
    // other relations except the page refer to the column.
    if (vertical && anchor == kAnchorChar) return kRefAnchor;
    return kRefColumn;
}

// The host frame of an anchored object: placed by the layout when its
// page or paragraph is laid, wrapping the text as the style says.
FrameObject* MakeHostFrame(DrawObject* object, const ShapePlace& p, const OdfDrawingProperties& d) {
    // Builds the host but attaches it to nothing: PlaceObject links it to the object and frees it
    // again when the object cannot be put on the page.
    OpenDocumentParse& s = S();
    FrameObject* host = CreateOdfTextFrame();
    if (!host) return nullptr;
    host->width = std::max(p.width, 1);
    host->height = std::max(p.height, 1);
    const bool page = p.anchor == kAnchorPage;
    host->placementFlags = kHostAllPending | (page ? kHostPageAnchored : 0);
    // The field has two meanings, told apart by kHostPageAnchored: the page index for a page
    // anchor, otherwise the number of the paragraph in the body at which the object was read.
    host->placementParagraph = page ? p.page : s.paragraphCount[0];
    if (s.inHeaderFooter) {
        // Placed from its paragraph of the header or footer, on the pages
        // of its set (the left pages' own set is the second).
        host->placementFlags = kHostAllPending | ((s.inHeaderFooter & kOdfInFooter) ? kHostInFooter : 0);
        host->placementParagraph = s.paragraphCount[std::clamp(s.headerFooterLevel, 0, kOdfTargetLevels - 1)];
        host->headerKind = int16_t((s.inHeaderFooter & kOdfInLeftPages) ? 1 : 0);
    }
    const int hpos = d.horizontalPos, vpos = d.verticalPos;
    // Position 0 means "at the given offset": it aligns to the start, and the offset in the third
    // entry is used. With any other position the third entry is 0 and the alignment alone places
    // the object.
    host->horizontalSpec[0] = hpos == 2 ? kAlignCentre : hpos == 3 ? kAlignEnd : hpos == 4 ? kAlignInside
                              : hpos == 5 ? kAlignOutside : kAlignStart;
    // Without relations of its style an object is placed from its anchor.
    const int hrel = (d.relationsGiven & 1) ? d.horizontalRel : 2, vrel = (d.relationsGiven & 2) ? d.verticalRel : 2;
    host->horizontalSpec[1] = page ? kRefPage : Reference(hrel, false, p.anchor);
    host->horizontalSpec[2] = hpos == 0 ? p.x : 0;
    host->verticalSpec[0] = vpos == 2 ? kAlignCentre : vpos == 3 ? kAlignEnd : kAlignStart;
    host->verticalSpec[1] = page ? kRefPage : Reference(vrel, true, p.anchor);
    host->verticalSpec[2] = vpos == 0 ? p.y : 0;
    // Anchored in a cell, it follows its row, and its column is its cell,
    // which the layout places it from as from the table's left edge.
    int row = 0;
    int32_t offset = 0;
    // GetOdfOuterCellPlace yields the row and the cell's distance from the table's left edge. Page
    // anchors and headers or footers are left out.
    if (!page && !s.inHeaderFooter && s.tableDepth > 0 && GetOdfOuterCellPlace(&row, &offset)) {
        object->tableRow = row;
        // Only an object laid from the start of the column is moved: with x = 200 in a cell at
        // offset 1000 it stands at 1200. A centred or end-aligned one keeps its alignment without
        // an offset.
        if (host->horizontalSpec[0] == kAlignStart && host->horizontalSpec[1] == kRefColumn) host->horizontalSpec[2] += offset;
    }
    // Two bits of the style's wrap word choose the kind: 0x100 text above and below, 0x200 square,
    // 0x300 tight, and 0 no wrapping at all.
    const uint32_t wrap = uint32_t(d.wrap) & 0x300;
    host->placementFlags |= wrap == 0x100 ? kWrapTopBottom : wrap == 0x200 ? kWrapSquare : wrap == 0x300 ? kWrapTight : 0;
    // Only the low two bits hold the side; the other bits of the word stay as the frame was
    // created.
    host->wrapSideWord = (host->wrapSideWord & ~3u) | uint32_t(d.wrapSide & 3);
    // In front of the text unless the style puts it behind.
    if (wrap || (d.wrap & 0x8000)) host->flags |= 0x8000;
    ApplyWrapDistances(object, host, d);
    host->verticalAlignment = d.textVerticalAlign;
    // The limits are handed over together for both axes, but only an axis marked automatic gets
    // its flag on the frame.
    if (p.autoHeight || p.autoWidth) {
        host->placementFlags |= kTextBoxGrows;
        if (p.autoHeight) host->frameFlags |= kFrameSizeAutoHeight;
        if (p.autoWidth) host->frameFlags |= kFrameSizeAutoWidth;
        host->minWidth = p.minWidth, host->minHeight = p.minHeight;
        host->maxWidth = p.maxWidth, host->maxHeight = p.maxHeight;
    }
    return host;
}

// The page list is kept by z-order, the bottom first; among equal orders
// the object read later lies on top.
void InsertByOrder(DrawingPage* page, DrawObject* object) {
    // The new object must already be the last entry of the list, so this runs after
    // AddDrawingObject has succeeded. With orders 1, 3, 5 and a new 3, only the 5 moves up: 1, 3,
    // new 3, 5. The strict comparison is what keeps equal orders in reading order.
    int32_t i = page->count - 1;
    while (i > 0 && page->objects[i - 1]->orderKey > object->orderKey) {
        page->objects[i] = page->objects[i - 1];
        --i;
    }
    page->objects[i] = object;
}

void AppendObjectItem(InlineObject* item) {
    OpenDocumentParse& s = S();
    const uint32_t handle = RegisterObjectHandle(s.document, item);
    if (!handle) {
        FreeInlineObject(s.document, item);
        return;
    }
    // The text holds the item as an escape sequence with its 32-bit handle split into two 16-bit
    // units, the low one first: handle 0x00012345 is stored as 0x2345, 0x0001.
    const uint16_t escape[kObjectEscUnits] = {kEscObject, 0, uint16_t(handle), uint16_t(handle >> 16), kEscObject};
    AppendOdfText(&s.paragraphText, escape, kObjectEscUnits, 1);
}

// A text box anchored as a character is a plain text frame of the text.
FrameObject* InlineTextFrame(DrawObject* object, const ShapePlace& p, const wchar_t* name) {
    // Takes the object's text margins as the inner distances of the frame, so the margins must be
    // set before the object is placed. The frame does not refer to the object afterwards.
    OpenDocumentParse& s = S();
    const int32_t size[2] = {std::max(p.width, 1), std::max(p.height, 1)};
    FrameObject* frame = CreateFrameObject(s.document, size, kObjectInText, GetNormalStyleFormat(s.document));
    if (!frame) return nullptr;
    frame->frameWidth = size[0];
    frame->frameHeight = size[1];
    // A side that is not automatic is fixed by making its minimum and maximum equal to its size;
    // an automatic side gets the limits of the place instead.
    frame->minWidth = frame->maxWidth = size[0];
    frame->minHeight = frame->maxHeight = size[1];
    if (p.autoHeight) {
        frame->frameFlags |= kFrameSizeAutoHeight;
        frame->minHeight = p.minHeight;
        frame->maxHeight = p.maxHeight;
    }
    if (p.autoWidth) {
        frame->frameFlags |= kFrameSizeAutoWidth;
        frame->minWidth = p.minWidth;
        frame->maxWidth = p.maxWidth;
    }
    for (int i = 0; i < 4; ++i) frame->innerDistances[i] = int16_t(Clamp(object->textMargins[i], 0, 32767));
    std::wcsncpy(frame->name, name, kObjectNameUnits - 1);
    // wcsncpy writes no terminator when the name fills the field, so it is set here.
    frame->name[kObjectNameUnits - 1] = 0;
    AppendObjectItem(frame);
    return frame;
}

// The drawing page of the master page whose header or footer is read.
DrawingPage* HeaderFooterPage() {
    OpenDocumentParse& s = S();
    if (s.headerFooterMaster < 0 || s.headerFooterMaster >= s.styleCount) return nullptr;
    // The index must lead to a master page; any other style yields no page, and PlaceObject then
    // fails.
    OdfStyle& master = s.styles[s.headerFooterMaster];
    if (master.family != kOdfFamilyMasterPage) return nullptr;
    // The page is made when the first object needs it and kept in the master page's style, so all
    // anchored objects of its headers and footers share one list.
    if (!master.drawingPage) master.drawingPage = NewDrawingPage(DocumentDrawingContainer(s.document));
    return master.drawingPage;
}

// Puts the object where it belongs: into the open group, into the text as
// a drawing item, or onto the body's drawing page with a host frame. For a
// text box anchored as a character the frame that takes its place in the
// text; otherwise null.
bool PlaceObject(DrawObject* object, const ShapePlace& p, const OdfDrawingProperties& d, int type,
                 FrameObject** inlineFrame) {
    // On success the group, page or item holds the object, or a text frame has replaced it. The
    // caller keeps its own reference in every case and must release it.
    OpenDocumentParse& s = S();
    Document* doc = s.document;
    *inlineFrame = nullptr;
    // These bounds with the position from the file serve a group member, whose place comes from
    // them. The two other ways set bounds starting at 0,0 instead, because there the item or the
    // host frame carries the position.
    object->SetBounds({p.x, p.y, p.x + std::max(p.width, 1), p.y + std::max(p.height, 1)});
    if (GroupObject* group = OpenGroup()) {
        // A group member has no host of its own, so the distances are stored on the object only,
        // and its anchor is not looked at.
        ApplyWrapDistances(object, nullptr, d);
        return group->AddMember(object) != 0;
    }
    if (p.anchor == kAnchorAsChar) {
        object->SetBounds({0, 0, std::max(p.width, 1), std::max(p.height, 1)});
        if (type == kTypeTextBox) {
            *inlineFrame = InlineTextFrame(object, p, object->Name() ? object->Name() : L"");
            return *inlineFrame != nullptr;
        }
        auto* item = static_cast<DrawingInlineObject*>(
            NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectInText));
        if (!item) return false;
        // The item holds a reference of its own to the object, apart from the caller's.
        object->AddRef();
        item->drawObject = object;
        item->width = std::max(p.width, 1);
        item->height = std::max(p.height, 1);
        if (object->Name()) {
            std::wcsncpy(item->name, object->Name(), kObjectNameUnits - 1);
            item->name[kObjectNameUnits - 1] = 0;
        }
        s.currentInlineObject = item;
        AppendObjectItem(item);
        return true;
    }
    DrawingPage* page = s.inHeaderFooter ? HeaderFooterPage() : BodyDrawingPage(doc);
    FrameObject* host = page ? MakeHostFrame(object, p, d) : nullptr;
    // Fails without a page as well as without a host, so the object is not left half attached.
    if (!host) return false;
    object->SetBounds({0, 0, std::max(p.width, 1), std::max(p.height, 1)});
    // The host is attached before the object enters the page and detached again before it is
    // freed, so the object never points to a freed frame.
    object->hostItem = host;
    if (!AddDrawingObject(page, object)) {
        object->hostItem = nullptr;
        FreeInlineObject(doc, host);
        return false;
    }
    InsertByOrder(page, object);
    if (!object->Name() || !object->Name()[0]) {
        // Objects without a name get a unique one. The naming state is carried from object to
        // object so that the numbering goes on where it stopped; it starts anew when the objects
        // go to a different page.
        ObjectNamingState naming{s.namingBase, s.namingCounter};
        if (s.namingPage != page) naming = {0, 0};
        page->MakeUniqueObjectName(object, &naming);
        s.namingPage = page;
        s.namingBase = naming.baseText;
        s.namingCounter = naming.counter;
    }
    // Remembered while shapes are open; EndOdfShapeElement clears it when the outermost one
    // closes.
    s.currentAnchorPage = page;
    return true;
}

// Records the shape's id so that connectors read later can find it in GlueEnd. A shape without an
// id, or one for which there is no memory, is simply not recorded.
void AddShapeId(DrawObject* object, const char** attributes) {
    OpenDocumentParse& s = S();
    wchar_t id[kOdfDrawIdUnits];
    if (!GetOdfStringAttribute(attributes, kOdfADrawId, L"", id, kOdfDrawIdUnits) || !id[0]) return;
    if (s.shapeIdCount >= s.shapeIdCapacity) {
        // The list grows 16, 32, 64 and so on; pointer and capacity change only after the
        // allocation has succeeded, so a failure leaves the list usable.
        const int capacity = s.shapeIdCapacity ? s.shapeIdCapacity * 2 : 16;
        auto* grown = static_cast<OdfShapeId*>(ReallocMem(s.shapeIds, uint32_t(capacity) * sizeof(OdfShapeId), 0));
        if (!grown) return;
        s.shapeIds = grown;
        s.shapeIdCapacity = capacity;
    }
    OdfShapeId& entry = s.shapeIds[s.shapeIdCount++];
    // The list keeps the object alive by itself; FreeOdfShapes gives this reference back.
    object->AddRef();
    entry.object = object;
    std::wcscpy(entry.id, id);
}

// Notes the name of the following text box and does not look it up, since that box may come later
// in the file. LinkOdfTextFrames resolves the names.
void AddFrameLink(FrameObject* frame, const char** attributes) {
    OpenDocumentParse& s = S();
    wchar_t next[kOdfDrawIdUnits];
    if (!frame || !GetOdfStringAttribute(attributes, kOdfADrawChainNextName, L"", next, kOdfDrawIdUnits) || !next[0])
        return;
    if (s.frameLinkCount >= s.frameLinkCapacity) {
        const int capacity = s.frameLinkCapacity ? s.frameLinkCapacity * 2 : 8;
        auto* grown = static_cast<OdfFrameLink*>(ReallocMem(s.frameLinks, uint32_t(capacity) * sizeof(OdfFrameLink), 0));
        if (!grown) return;
        s.frameLinks = grown;
        s.frameLinkCapacity = capacity;
    }
    OdfFrameLink& link = s.frameLinks[s.frameLinkCount++];
    link.frame = frame;
    std::wcscpy(link.next, next);
}

// The text frame that receives the shape's text: a text box's own frame,
// the host frame of an anchored shape, else a frame made for the text.
FrameObject* ShapeTextFrame(DrawObject* object, FrameObject* inlineFrame, bool* own) {
    *own = false;
    if (inlineFrame) return inlineFrame;
    // An object anchored to the page or to text already has a host frame from MakeHostFrame, and
    // its text goes there. Group members and drawing items have none and get a frame below.
    if (object->hostItem && object->hostItem->type == kObjectFrame) return AsFrame(object->hostItem);
    RECT b;
    object->GetBounds(&b);
    FrameObject* frame = CreateOdfTextFrame();
    if (!frame) return nullptr;
    // The frame takes the size of the object's bounds, so the object must have been placed before.
    frame->width = std::max<int32_t>(b.right - b.left, 1);
    frame->height = std::max<int32_t>(b.bottom - b.top, 1);
    object->hostItem = frame;
    // A member of a group holds its text in its own share of the group.
    if (OpenGroup()) object->hostIsTextFrame = true;
    *own = true;
    return frame;
}

bool StoryHasText(const Story* story) {
    for (const Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next)
        if (p->length > 0) return true;
    return false;
}

// The current shape and whether text read now belongs to a shape follow
// the stack of open shapes.
void NoteTopShape() {
    OpenDocumentParse& s = S();
    // Both values are derived from the stack, so this has to run after each change of the depth,
    // of the top object or of shapeTextStarted.
    s.currentShape = s.shapeDepth > 0 ? s.shapeStack[s.shapeDepth - 1].object : nullptr;
    s.inShapeText = InShapeText() ? 1 : 0;
}

void PushNode(int element, DrawObject* object) {
    // Needs a free level in the stack, which StartOdfShapeElement checks before it reads a shape.
    // The slot is reset first, because it may still hold values of an earlier shape. The node does
    // not count a reference to the object.
    OpenDocumentParse& s = S();
    OdfShapeNode& n = s.shapeStack[s.shapeDepth++];
    n = OdfShapeNode{};
    n.element = element;
    n.object = object;
    NoteTopShape();
}

// Enters the story of the top shape's text frame.
void EnterShapeText(OdfShapeNode* node, FrameObject* inlineFrame) {
    // Leaves the node without text when there is no frame or story; shapeTextStarted then stays 0
    // and LeaveOdfShapeText does nothing.
    OpenDocumentParse& s = S();
    bool own = false;
    FrameObject* frame = ShapeTextFrame(node->object, inlineFrame, &own);
    if (!frame || !frame->story) return;
    node->textFrame = frame;
    node->ownTextFrame = own ? 1 : 0;
    // The character properties of the surrounding paragraph are put aside here and brought back by
    // LeaveOdfShapeText, so formatting inside the shape does not leak into the text around it.
    node->paragraphCharProperties = s.paragraphCharProperties;
    EnterOdfStory(frame->story);
    node->shapeTextStarted = 1;
    NoteTopShape();
}

}  // namespace

void LeaveOdfShapeText(OdfShapeNode* node) {
    OpenDocumentParse& s = S();
    // A second call, or one for a shape without text, does nothing, so each EnterOdfStory with a
    // story is matched by exactly one with null.
    if (!node->shapeTextStarted) return;
    EnterOdfStory(nullptr);
    node->shapeTextStarted = 0;
    s.paragraphCharProperties = node->paragraphCharProperties;
    // Properties of the last run inside the shape must not carry over to the text that follows.
    ClearOdfCharProperties(&s.runCharProperties);
    NoteTopShape();
}

int DropEmptyShapeText(OdfShapeNode* node) {
    // Returns 1 when the shape keeps a text frame and 0 when it has none or the frame was freed.
    // It must follow LeaveOdfShapeText, since the story being read must not be freed.
    OpenDocumentParse& s = S();
    FrameObject* frame = node->textFrame;
    if (!frame) return 0;
    // Only a frame made just for the text may go; a host frame or the frame of a text box is
    // needed for placing the object even when it is empty.
    if (!node->ownTextFrame || StoryHasText(frame->story)) return 1;
    // The object lets go of the frame before the frame is freed.
    if (node->object && node->object->hostItem == frame) {
        node->object->hostItem = nullptr;
        node->object->hostIsTextFrame = false;
    }
    FreeInlineObject(s.document, frame);
    node->textFrame = nullptr;
    return 0;
}

FrameObject* CreateOdfTextFrame() {
    // The text fills the whole of the object's text rectangle.
    FrameProperties properties{};
    properties.right = properties.bottom = 1.0;
    return CreateFrameWithProperties(S().document, 1, &properties);
}

void StartOdfGroup(const char** attributes) { ReadOdfDrawShape(attributes, 1); }

void EndOdfGroup() {
    OpenDocumentParse& s = S();
    OdfShapeNode* node = TopNode();
    // Does nothing unless a group is on top, so a stray end leaves the stack as it is.
    if (!node || node->element != kOdfEDrawG) return;
    // The group's bounds enclose its members, each kept as its share.
    if (GroupObject* group = AsGroupObject(node->object)) group->AnchorChildren();
    LeaveOdfShapeText(node);
    *node = OdfShapeNode{};
    --s.shapeDepth;
    NoteTopShape();
}

int PlaceOdfDrawObject(DrawObject* object, const char** attributes, int width, int height) {
    // Returns 1 when the object was placed, -1 when placing failed, and 0 when it stands as a
    // character outside a group and the caller has to put it into the text itself. The object is
    // not pushed on the stack and its reference stays with the caller.
    OpenDocumentParse& s = S();
    // Inside a frame the position, name and style stand on the frame element, so its saved
    // attributes take the place of those passed in.
    if (s.inFrame && s.frameAttributes) attributes = const_cast<const char**>(s.frameAttributes);
    ShapePlace p;
    ReadPlace(attributes, kTypePictureFrame, &p);
    if (p.anchor == kAnchorAsChar && !OpenGroup()) return 0;
    // The caller's size replaces the one from the attributes before the transform, so a scale
    // works on the caller's size.
    p.width = width;
    p.height = height;
    double rotation = 0;
    ApplyTransform(attributes, &p, &rotation);
    object->orderKey = GetOdfIntAttribute(attributes, kOdfADrawZIndex, 0);
    wchar_t name[kShapeNameUnits];
    if (GetOdfStringAttribute(attributes, kOdfADrawName, L"", name, kShapeNameUnits) && name[0]) object->SetName(name);
    FrameObject* inlineFrame = nullptr;
    return PlaceObject(object, p, ShapeStyle(attributes), kTypePictureFrame, &inlineFrame) ? 1 : -1;
}

DrawObject* CurrentOdfShape() { return S().currentShape; }

DrawObject* ReadOdfDrawShape(const char** attributes, int type) {
    // Creates the shape, styles it, sets its geometry by type, places it and then opens its text.
    // The order matters: placing needs the size and the margins, and the text frame needs the
    // placed object.
    OpenDocumentParse& s = S();
    if (s.inFrame) {
        AppendSavedOdfAttributes(attributes);
        // Read again after appending, because the list may have moved when it grew.
        if (s.frameAttributes) attributes = const_cast<const char**>(s.frameAttributes);
    }
    const char* kind = FindOdfAttributeValue(attributes, kOdfADrawKind);
    const OdfDrawingProperties& d = ShapeStyle(attributes);
    ShapePlace p;
    ReadPlace(attributes, type, &p);
    // Type 1 is the group and is made directly; the factory makes all others.
    DrawObject* object = type == 1 ? new (std::nothrow) GroupObject() : CreateDrawObject(type, 0);
    if (!object) return nullptr;
    wchar_t name[kShapeNameUnits];
    if (GetOdfStringAttribute(attributes, kOdfADrawName, L"", name, kShapeNameUnits) && name[0]) object->SetName(name);
    double rotation = 0;
    ApplyTransform(attributes, &p, &rotation);
    object->orderKey = GetOdfIntAttribute(attributes, kOdfADrawZIndex, 0);
    object->verticalAnchor = d.textVerticalAlign;
    Shape* shape = AsShape(object);
    if (shape) {
        shape->ResetAllAdjusts();
        ApplyStyle(shape, d, type);
        const double w = std::max(p.width, 1), h = std::max(p.height, 1);
        if (type == kTypeLine) {
            if (LineObject* line = AsLineObject(object)) {
                line->ResetVertices();
                // The ends lie at opposite corners of the box from -1 to 1, and the flips choose
                // which: a line from the right top to the left bottom runs from (1, -1) to (-1,
                // 1).
                const double x0 = p.flipHorizontal ? 1 : -1, y0 = p.flipVertical ? 1 : -1;
                for (LineVertex* v : {line->AddVertex(x0, y0, nullptr, 0), line->AddVertex(-x0, -y0, nullptr, 0)})
                    if (v) v->inCurved = v->outCurved = 0;
            }
        } else if (type == kTypeFreeform || type == kTypePolyline) {
            if (LineObject* line = AsLineObject(object)) {
                // Paths share the polyline's type; a missing points attribute is what tells them
                // apart.
                const bool path = FindOdfAttributeValue(attributes, kOdfADrawPoints) == nullptr;
                if (path) {
                    // The path data is not read: the path shows nothing.
                    line->line.present = 0;
                    line->fill.present = 0;
                } else {
                    // Only a polygon is closed; a polyline stays open.
                    SetVertices(line, attributes, type == kTypeFreeform);
                }
                if (type == kTypeFreeform && !path) line->fill.present = d.fill.present;
            }
        } else if (type >= kTypeConnectorFirst && type <= kTypeConnectorLast) {
            if (auto* connector = dynamic_cast<ConnectorObject*>(object)) {
                GlueEnd(connector, 0, attributes, kOdfADrawStartShape, kOdfADrawStartGluePoint);
                GlueEnd(connector, 1, attributes, kOdfADrawEndShape, kOdfADrawEndGluePoint);
            }
        } else if (type >= kTypeRectangle && type <= 102) {
            if (type == 102 && kind && !OdfValueIs(kind, "full")) {
                // An arc or a section of the ellipse.
                auto angle = [&](int id) {
                    // Turns an angle in degrees by a quarter and brings it into 0 to 360. A start
                    // angle of 180 becomes 90, or 0.25 of a turn; 0, or a missing attribute,
                    // becomes -90, then 270, or 0.75.
                    double a = ParseNumber(FindOdfAttributeValue(attributes, id) ? FindOdfAttributeValue(attributes, id) : "0", nullptr) - 90;
                    a = std::fmod(a, 360.0);
                    // fmod keeps the sign of its argument, so a negative rest needs a full turn
                    // added.
                    return a < 0 ? a + 360 : a;
                };
                // The start goes into the second adjustment and the end into the first.
                shape->SetAdjust(1, angle(kOdfADrawStartAngle) / 360);
                shape->SetAdjust(0, angle(kOdfADrawEndAngle) / 360);
                // An arc is only a curve; the other sections keep the fill of the style.
                if (OdfValueIs(kind, "arc")) shape->fill.present = 0;
            } else if (type == 101) {
                const double r = GetOdfLengthAttribute(attributes, kOdfADrawCornerRadius, 0, nullptr);
                // True for the turns at which width and height change places, 45 to 135 degrees
                // and the same in the other half, so the radius is still measured against the side
                // it belongs to.
                const bool turned = std::cos(2 * rotation) < 0;
                // The radius is stored as a share of half a side: radius 50 gives 0.25 on a width
                // of 400 and 0.5 on a height of 200.
                shape->SetAdjust(0, 2 * r / (turned ? h : w));
                shape->SetAdjust(1, 2 * r / (turned ? w : h));
            }
        } else if (type >= 500 && type <= 599) {
            const double hw = w / 2, hh = h / 2;
            const double px = GetOdfLengthAttribute(attributes, kOdfADrawCaptionPointX, 0, nullptr);
            const double py = GetOdfLengthAttribute(attributes, kOdfADrawCaptionPointY, 0, nullptr);
            // The tip of the caption is measured from the centre in half widths and half heights:
            // on a width of 200, a tip at x = 300 gives (300 - 100) / 100 = 2, and one at the
            // centre gives 0.
            shape->SetAdjust(0, (px - hw) / hw);
            shape->SetAdjust(1, (py - hh) / hh);
            // The sign follows the side of the centre on which the tip lies; a tip exactly in the
            // middle counts as right.
            shape->SetAdjust(2, px - hw < 0 ? -1.5 : 1.5);
            // A caption shows its line even when the style has none.
            shape->line.present = 1;
        }
        if (type == kTypeTextBox) {
            // The padding of the style replaces the automatic margins. This has to precede
            // PlaceObject, which copies the margins into the frame of a text box anchored as a
            // character.
            object->automaticMargins = 0;
            const int32_t padding[4] = {d.padding[0], d.padding[2], d.padding[1], d.padding[3]};
            for (int i = 0; i < 4; ++i) object->textMargins[i] = Clamp(padding[i], 0, 32767);
            object->minWidth = p.minWidth, object->minHeight = p.minHeight;
            object->maxWidth = p.maxWidth, object->maxHeight = p.maxHeight;
            object->SetWrapFlags(0, p.autoWidth || p.autoHeight);
        }
    }
    // The comparison also turns a negative zero into a plain 0.
    object->geometry.rotation = object->ownRotation = rotation == 0 ? 0 : rotation;
    // For a simple line the flips are already in its two vertices; setting them here too would
    // turn the line back.
    object->geometry.flipHorizontal = object->ownFlipHorizontal = type == kTypeLine ? 0 : p.flipHorizontal;
    object->geometry.flipVertical = object->ownFlipVertical = type == kTypeLine ? 0 : p.flipVertical;
    FrameObject* inlineFrame = nullptr;
    if (!PlaceObject(object, p, d, type, &inlineFrame)) {
        object->Release();
        return nullptr;
    }
    // Only a shape that was placed gets its id recorded, so connectors are not glued to one that
    // was given up.
    AddShapeId(object, attributes);
    PushNode(type == 1 ? kOdfEDrawG : -1, object);
    // Starts empty for each shape, so geometry read for the shape before does not pass to this
    // one.
    std::memset(&s.customShape, 0, sizeof s.customShape);
    OdfShapeNode* node = TopNode();
    if (IsTextHolding(type)) {
        EnterShapeText(node, inlineFrame);
        // The link goes with the frame that took the text; without one nothing is noted.
        if (type == kTypeTextBox) AddFrameLink(node->textFrame, attributes);
    }
    // A frame in the text stands for a text box anchored as a character:
    // the object goes.
    if (inlineFrame) node->object = nullptr;
    NoteTopShape();
    object->Release();  // the page, group or item holds it
    // Null is returned for a text box anchored as a character too, although it was read and its
    // node is open. Whether a shape was opened is therefore told by shapeDepth and not by this
    // result.
    return node->object;
}

namespace {

bool IsShapeElement(int id) {
    switch (id) {
    case kOdfEDrawRect:
    case kOdfEDrawCustomShape:
    case kOdfEDrawEllipse:
    case kOdfEDrawLine:
    case kOdfEDrawPath:
    case kOdfEDrawPolyline:
    case kOdfEDrawPolygon:
    case kOdfEDrawConnector:
    case kOdfEDrawCaption:
    case kOdfEDrawTextBox:
    case kOdfEDrawG: return true;
    default: return false;
    }
}

int ShapeTypeOf(int id, const char** attributes) {
    switch (id) {
    case kOdfEDrawRect:
    case kOdfEDrawCustomShape: {
        const char* r = FindOdfAttributeValue(attributes, kOdfADrawCornerRadius);
        // A radius of 0 makes a plain rectangle, just like a missing one; any other gives type
        // 101, whose corners ReadOdfDrawShape sets.
        return r && GetOdfLengthAttribute(attributes, kOdfADrawCornerRadius, 0, nullptr) != 0 ? 101 : kTypeRectangle;
    }
    case kOdfEDrawEllipse: return 102;
    case kOdfEDrawLine: return kTypeLine;
    // A path is read as a polyline, and ReadOdfDrawShape hides it when it has no points attribute.
    case kOdfEDrawPath:
    case kOdfEDrawPolyline: return kTypePolyline;
    case kOdfEDrawPolygon: return kTypeFreeform;
    case kOdfEDrawConnector: {
        const char* t = FindOdfAttributeValue(attributes, kOdfADrawType);
        // A connector that is neither "line" nor "curve" gets type 14.
        return OdfValueIs(t, "line") ? 13 : OdfValueIs(t, "curve") ? 15 : 14;
    }
    case kOdfEDrawCaption: return 514;
    case kOdfEDrawTextBox: return kTypeTextBox;
    case kOdfEDrawG: return 1;
    default: return -1;
    }
}

}  // namespace

bool StartOdfShapeElement(int id, const char** attributes) {
    // Returns true when the element belongs to shapes, even if nothing was made of it, and false
    // when another reader should take it.
    OpenDocumentParse& s = S();
    // These two elements describe the shape already open; they push no node, so their ends have
    // nothing to undo.
    if (id == kOdfEDrawEnhancedGeometry) {
        ReadOdfCustomShape(attributes);
        return true;
    }
    if (id == kOdfEDrawHandle) {
        ReadOdfShapeHandle(attributes);
        return true;
    }
    if (!IsShapeElement(id)) return false;
    // Shapes nest no deeper than the stack of open shapes; a deeper
    // subtree, or one whose object could not be made, is passed over. So
    // is a shape with text inside the texts of kOdfShapeTextLevels shapes:
    // each level lays out the text inside it several times over.
    const int depth = s.shapeDepth;
    // Groups hold no text and are not counted against the limit of text levels, and neither are
    // lines or connectors.
    const bool textTooDeep = id != kOdfEDrawG && IsTextHolding(ShapeTypeOf(id, attributes)) &&
                             ShapeTextLevels() >= kOdfShapeTextLevels;
    if (depth < kOdfShapeLevels && !textTooDeep) {
        if (id == kOdfEDrawG) StartOdfGroup(attributes);
        else ReadOdfDrawShape(attributes, ShapeTypeOf(id, attributes));
    }
    // An unchanged depth means that nothing was opened, for whatever reason, and the subtree is
    // marked to be skipped. Otherwise the node gets its real element, because PushNode was given
    // -1 for shapes other than groups and the end has to match it.
    if (s.shapeDepth == depth) ++s.skipDepth;
    else s.shapeStack[s.shapeDepth - 1].element = id;
    return true;
}

bool EndOdfShapeElement(int id) {
    OpenDocumentParse& s = S();
    if (id == kOdfEDrawEnhancedGeometry || id == kOdfEDrawHandle) return true;
    if (!IsShapeElement(id)) return false;
    OdfShapeNode* node = TopNode();
    // An end that does not match the top node is taken as handled but closes nothing, so the stack
    // keeps its balance.
    if (!node || node->element != id) return true;
    if (id == kOdfEDrawG) {
        EndOdfGroup();
    } else {
        // The story is left before an empty frame is dropped; in the other order the story being
        // read would be freed.
        LeaveOdfShapeText(node);
        DropEmptyShapeText(node);
        *node = OdfShapeNode{};
        --s.shapeDepth;
        NoteTopShape();
    }
    // The anchor page and the inline item stay known to nested shapes until the outermost shape
    // has closed.
    if (s.shapeDepth == 0) {
        s.currentAnchorPage = nullptr;
        s.currentInlineObject = nullptr;
    }
    return true;
}

// Runs once the whole content is read, since a box may name one that comes later. A name that
// leads to no object, or to one without a text frame, leaves the chain open there.
void LinkOdfTextFrames() {
    OpenDocumentParse& s = S();
    for (int i = 0; i < s.frameLinkCount; ++i) {
        NamedObjectPlace place{};
        if (!FindNamedObject(s.document, s.frameLinks[i].next, &place) || !place.object) continue;
        FrameObject* next = nullptr;
        if (place.isDrawing) {
            // A text box on a drawing page is found as a drawing object and its text is in the
            // host frame; one anchored as a character is itself a frame in the text.
            const auto* object = static_cast<DrawObject*>(place.object);
            if (object->hostItem && object->hostItem->type == kObjectFrame) next = AsFrame(object->hostItem);
        } else if (static_cast<InlineObject*>(place.object)->type == kObjectFrame) {
            next = AsFrame(static_cast<InlineObject*>(place.object));
        }
        // A box that names itself is not chained, as the chain would never end.
        if (next && next != s.frameLinks[i].frame) LinkTextFrames(s.document, s.frameLinks[i].frame, next, nullptr, 0);
    }
}

namespace {

int FinishObject(VisitorRecord* record) {
    // A connector's glued ends go onto the glue points the file names (a
    // reroute would choose other sites).
    if (auto* connector = dynamic_cast<ConnectorObject*>(record->visited))
        if (connector->ends[0].object || connector->ends[1].object) {
            // Called for a connector with at least one glued end; free connectors keep the
            // geometry they were read with.
            connector->Route(nullptr);
            connector->TouchGeometry();
        }
    return 1;
}

}  // namespace

void FinishOdfDrawingObjects() {
    Document* doc = S().document;
    DrawContext context;
    InitDrawContext(&context, nullptr, doc, nullptr);
    // A null page is passed over, since a document or section need not have drawings. The drawing
    // context is shared, and each page is entered and left in turn.
    auto finish = [&](DrawingPage* page) {
        if (!page) return;
        HostContextScope scope;
        scope.Enter(&context, page);
        // The geometry of the whole page is brought up to date before the connectors are routed,
        // because their routes depend on where the glued shapes lie.
        UpdateAllGeometry(page);
        VisitObjects(page, FinishObject, 0);
        scope.Leave();
    };
    // Covers the document's own layer, the page of the inline drawings and the layer of each
    // section.
    finish(doc->objectLayer);
    finish(doc->inlineDrawingPage);
    for (int i = 0; i < doc->sections.count; ++i) finish(doc->sections.items[i].objectLayer);
}

void FreeOdfShapes() {
    OpenDocumentParse& s = S();
    // Gives back the references taken by AddShapeId. The links own nothing: their frames belong to
    // the document, so only the list is freed.
    for (int i = 0; i < s.shapeIdCount; ++i) s.shapeIds[i].object->Release();
    FreeMem(s.shapeIds);
    s.shapeIds = nullptr;
    s.shapeIdCount = s.shapeIdCapacity = 0;
    FreeMem(s.frameLinks);
    s.frameLinks = nullptr;
    s.frameLinkCount = s.frameLinkCapacity = 0;
    FreeSavedOdfAttributes();
    s.shapeDepth = 0;
    s.currentShape = nullptr;
    s.inShapeText = 0;
}

namespace {

// Copies the attribute pairs behind the first `at` entries of the list
// (which has room for them and the end entries); a copy that fails ends
// the list there. The entries now in use.
int CopyAttributePairs(char** list, int at, const char** attributes, int count) {
    // Names and values alternate, so entries are taken in twos and an odd one at the end is left
    // out.
    for (int i = 0; i + 1 < count; i += 2) {
        char* name = DuplicateAnsiString(attributes[i]);
        char* value = name ? DuplicateAnsiString(attributes[i + 1]) : nullptr;
        if (!value) {
            // Reached with a null name when the name itself could not be copied, or with a name
            // whose value failed; the pair is dropped as a whole so names and values stay in step.
            FreeMem(name);
            break;
        }
        list[at++] = name;
        list[at++] = value;
    }
    // Two end entries are written, so the list needs room for at + count + 2. With 4 entries
    // present and 4 added, the pairs fill 4 to 7, the ends stand at 8 and 9, and 8 is returned.
    list[at] = list[at + 1] = nullptr;
    return at;
}

// Counts single pointers, not pairs, and gives 0 for a null list.
int CountEntries(const char* const* list) {
    int n = 0;
    while (list && list[n]) ++n;
    return n;
}

}  // namespace

int SaveOdfAttributes(const char** attributes) {
    OpenDocumentParse& s = S();
    // Only one frame's attributes are kept at a time; the earlier set is freed even when the new
    // copy then fails.
    FreeSavedOdfAttributes();
    const int count = CountEntries(attributes);
    auto** copy = static_cast<char**>(AllocMem(uint32_t(count + 2) * sizeof(char*), 0));
    if (!copy) return 0;
    s.frameAttributes = copy;
    // The strings are copied too, so the list stays valid after the caller's attributes are gone,
    // until the frame's content is read.
    return CopyAttributePairs(copy, 0, attributes, count);
}

void AppendSavedOdfAttributes(const char** attributes) {
    OpenDocumentParse& s = S();
    // Needs a list made by SaveOdfAttributes; without one the attributes are not kept.
    if (!s.frameAttributes || !attributes || !attributes[0]) return;
    const int have = CountEntries(s.frameAttributes), more = CountEntries(attributes);
    auto** grown = static_cast<char**>(ReallocMem(s.frameAttributes, uint32_t(have + more + 2) * sizeof(char*), 0));
    // A failed growth leaves the old list in place, still with its end entries.
    if (!grown) return;
    s.frameAttributes = grown;
    CopyAttributePairs(grown, have, attributes, more);
}

void FreeSavedOdfAttributes() {
    OpenDocumentParse& s = S();
    if (!s.frameAttributes) return;
    // The first null entry ends the list, so a list cut short by a failed copy is freed completely
    // as well.
    for (int i = 0; s.frameAttributes[i]; ++i) FreeMem(s.frameAttributes[i]);
    FreeMem(s.frameAttributes);
    s.frameAttributes = nullptr;
}
