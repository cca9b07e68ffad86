/*
 * Turns drawing objects into packed Word 6 primitives. An object is first tested for export and
 * measured, then its placement, line, fill and shadow are gathered into a DrawingPrimitive, which
 * is packed onto a byte vector; groups recurse, with their own box as the parent of their members.
 * The size functions and the builders must agree, because a group's start record carries the total
 * size before any member is built. The quarter-turn helpers serve both the vertices and the
 * members' rectangles. The rest stands apart: border and fixed-point conversions, and form
 * controls rebuilt as text-box shapes with a form field or caption inside.
 */
#include "wordformat/word6_drawing_output.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "drawing/text_host/drawing_frames.h"
#include "docstruct/form_field.h"
#include "docstruct/inline_object.h"
#include "drawing/forms/form_controls.h"
#include "shapes/shape_factory.h"
#include "docmodel/border_format.h"
#include "shapes/frame_object_shapes.h"
#include "shapes/text_box_shape.h"
#include "pictures/picture_record.h"
#include "wordformat/word_borders.h"
#include "wordformat/word_colour_convert.h"

namespace {

// Both type ranges include their last value.
bool IsCallout(int type) { return type >= kShapeCalloutFirst && type <= kShapeCalloutLast; }
bool IsFormControl(int type) { return type >= kShapeFormControlFirst && type <= kShapeFormControlLast; }
bool HasTextFrame(const DrawObject* object) { return TextBoxFrame(object) != nullptr; }

// The type the primitive is chosen by: an object with a text frame is a text box.
int PrimitiveType(DrawObject* object) {
    // Callouts are tested before the text frame, so a callout that has a frame stays a callout.
    // PrimitiveSize tests in the same order, which keeps size and record in step.
    const int type = object->GetTypeCode();
    if (!IsCallout(type) && HasTextFrame(object)) return kShapeTextBox;
    return type;
}

// From 1/1200 inch to twips (1/1440 inch), rounded: 100 units give 120.
int Twips(int32_t units) { return MulDivRound(units, 1440, 1200); }
// Clamps instead of wrapping, since primitives hold 16-bit coordinates: 30000 units are 36000
// twips and become 32767.
int16_t Twips16(int32_t units) {
    const int t = Twips(units);
    return int16_t(t < -32768 ? -32768 : t > 32767 ? 32767 : t);
}

// Used for the size only. CalloutPrimitiveSize raises results below 2 to 2, and the outcome has to
// equal the number of points BuildCallout derives from the type word.
int CalloutPointerPoints(int type) {
    if (type >= 500 && type <= 503) return 1;
    if (type >= 504 && type <= 511) return 2;
    if (type >= 512 && type <= 515) return 3;
    if (type >= 516 && type <= 519) return 4;
    return 0;
}

// BuildCallout reads two parts of this word: the low four bits give the number of pointer
// segments, and bit 0x1000 decides whether the text box keeps its border line. Types outside 500
// to 519 get 0x6000, which has neither.
uint16_t CalloutTypeWord(int type) {
    static const uint16_t kWords[] = {0x6A00, 0x6A80, 0x7A00, 0x7A80, 0x6301, 0x6381, 0x7301, 0x7381,
                                      0x6302, 0x6382, 0x7302, 0x7382, 0x6303, 0x6383, 0x7303, 0x7383};
    if (type >= 500 && type <= 503) return 0x7301;
    if (type >= 504 && type <= 519) return kWords[type - 504];
    return 0x6000;
}

}  // namespace

int PrimitiveShadowFlag(const FrameShape* s) { return s->shadow.present ? 1 : 0; }
// Multiplying before the integer division keeps the loss below one twip; the division cuts toward
// zero, so 7 units give 8 and -7 give -8.
int16_t PrimitiveShadowX(const FrameShape* s) { return int16_t(s->shadow.present ? s->shadow.sets[0].offsetX * 1440 / 1200 : 75); }
int16_t PrimitiveShadowY(const FrameShape* s) { return int16_t(s->shadow.present ? s->shadow.sets[0].offsetY * 1440 / 1200 : 50); }
int16_t PrimitiveLineWidth(const FrameShape* s) {
    // Widths above 1 are scaled and cut, not rounded: 12 units give 14 twips.
    return int16_t(s->line.width <= 1 ? 15 : s->line.width * 1440 / 1200);
}
int16_t PrimitiveLineStyle(const FrameShape* s) {
    // An absent line is answered first, so its dash style has no influence. Dash 0 and values
    // above 9 fall through to 0; dash 8, for instance, gives 4.
    if (!s->line.present) return 5;
    const int dash = s->line.dashStyle;
    if (dash == 1) return 2;
    if (dash >= 2 && dash <= 4) return 1;
    if (dash == 5 || dash == 6) return 3;
    if (dash >= 7 && dash <= 9) return 4;
    return 0;
}

// A pattern fill is recognised by comparing its 16-byte id with the 48 built-in ones; the index
// found is then looked up in kBack, so index 4 gives 25. A built-in pattern without a row there,
// or an id that matches none, falls back to 1 and is treated as solid, also by the colour swap in
// FillCommon. Fill kinds 3 to 7 become solid too.
int16_t PrimitivePattern(const FrameShape* s) {
    if (!s->fill.present) return 0;
    if (s->fill.kind == kFillPattern) {
        static const struct { int index, pattern; } kBack[] = {{4, 25},  {12, 22}, {13, 23}, {14, 16}, {15, 17},
                                                               {18, 21}, {19, 20}, {22, 15}, {23, 14}, {40, 19},
                                                               {42, 24}, {44, 18}};
        for (int i = 0; i < 48; ++i) {
            const uint8_t* id = GetBuiltInPatternID(i);
            if (!id || std::memcmp(id, s->fill.pictureId, 16) != 0) continue;
            for (const auto& b : kBack)
                if (b.index == i) return int16_t(b.pattern);
            return 1;
        }
        return 1;
    }
    if (s->fill.kind == kFillSolid || (s->fill.kind >= 3 && s->fill.kind <= 7)) return 1;
    return 0;
}

uint32_t PrimitiveLineColour(const FrameShape* s) { return uint32_t(s->line.color); }
uint16_t PrimitiveStartArrow(const FrameShape* s) {
    return PrimitiveArrowWord(s->line.startArrow, s->line.startArrowWidth, s->line.startArrowLength);
}
uint16_t PrimitiveEndArrow(const FrameShape* s) {
    return PrimitiveArrowWord(s->line.endArrow, s->line.endArrowWidth, s->line.endArrowLength);
}
// The two colours are handed out as stored; which one ends up as foreground is decided in
// FillCommon.
uint32_t PrimitiveFillFore(const FrameShape* s) { return uint32_t(s->fill.color); }
uint32_t PrimitiveFillBack(const FrameShape* s) { return uint32_t(s->fill.color2); }

namespace {

// Line, pattern and fill colours, shadow: the part every filled primitive shares.
void FillCommon(const FrameShape* s, FilledPrimitive* f) {
    f->lnpc = PrimitiveLineColour(s);
    f->lnpw = PrimitiveLineWidth(s);
    f->lnps = PrimitiveLineStyle(s);
    // The pattern has to be set before the colours, because the swap below depends on it.
    f->flpp = PrimitivePattern(s);
    // Solid and empty fills keep their colours the other way round.
    const bool swapped = f->flpp <= 1;
    f->dlpcFg = swapped ? PrimitiveFillBack(s) : PrimitiveFillFore(s);
    f->dlpcBg = swapped ? PrimitiveFillFore(s) : PrimitiveFillBack(s);
    f->shdwpi = int16_t(PrimitiveShadowFlag(s));
    f->xaOffset = PrimitiveShadowX(s);
    f->yaOffset = PrimitiveShadowY(s);
}

DrawingPoint VertexPoint(const FrameShape* s, const ShapeVertex& v, const PrimitiveHeader& head) {
    const ShapeGeometry& g = s->placement;
    const double x = RotateQuarterX(v.x, v.y, g.rotation, g.flipHorizontal, g.flipVertical);
    const double y = RotateQuarterY(v.x, v.y, g.rotation, g.flipHorizontal, g.flipVertical);
    DrawingPoint p;
    p.xa = int16_t(std::lround((x + 1) * head.dxa / 2));
    p.ya = int16_t(std::lround((y + 1) * head.dya / 2));
    return p;
}

// The primitive's box in twips, from the parent's box or the anchor.
void PrimitiveBox(DrawObject* object, const int32_t* parentBox, PrimitiveHeader* head) {
    // Three sources in order of preference: the share of the parent's box, the anchor, the plain
    // bounds. For a parent from 1000 to 3000 and shares 0.25 and 0.75, left is 1500 and right
    // 2500; relative to the parent that is xa 600 and dxa 1200 twips.
    const ShapeGeometry* g = GetShapeGeometry(object);
    int32_t left, top, right, bottom, ox = 0, oy = 0;
    if (parentBox && g) {
        const double w = parentBox[2] - parentBox[0], h = parentBox[3] - parentBox[1];
        left = parentBox[0] + int32_t(std::lround(w * g->groupShare[0]));
        top = parentBox[1] + int32_t(std::lround(h * g->groupShare[1]));
        right = parentBox[0] + int32_t(std::lround(w * g->groupShare[2]));
        bottom = parentBox[1] + int32_t(std::lround(h * g->groupShare[3]));
        ox = parentBox[0];
        oy = parentBox[1];
    } else if (g) {
        const PlacementAnchor& a = g->anchor;
        // Kinds below 2 take the anchor's x or y, other kinds its origin fields; the two axes are
        // decided independently.
        left = a.horizontalKind < 2 ? a.x : a.originX;
        top = a.verticalKind < 2 ? a.y : a.originY;
        right = left + a.width;
        bottom = top + a.height;
    } else {
        RECT r;
        object->GetBounds(&r);
        left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    }
    // ox and oy are the parent's corner only in the first case and 0 otherwise, so only a share of
    // a parent's box is made relative.
    head->xa = Twips16(left - ox);
    head->ya = Twips16(top - oy);
    head->dxa = Twips16(right - left);
    head->dya = Twips16(bottom - top);
}

// Fills three nested parts: the outer box, the text box inside it and the pointer as a polyline.
// The text box is placed first, since the pointer's points are computed from its centre and half
// extents.
void BuildCallout(FrameShape* s, DrawingPrimitive* out, const int32_t* parentBox) {
    const int type = s->GetTypeCode();
    CalloutPrimitive& c = out->callout;
    const uint16_t word = CalloutTypeWord(type);
    // A pointer has one point more than segments, and at least one segment. The word 0x6303 gives
    // 3 segments and 4 points; 0x6000 gives 0, raised to 1, and so 2 points.
    int points = word & 0xF;
    if (points < 1) points = 1;
    ++points;
    out->head.cb = int16_t(CalloutPrimitiveSize(type));
    // The primitive's box is the extended bounds; the text box sits in it
    // where the object's own bounds are.
    RECT own, extended;
    s->GetBounds(&own);
    // Extended bounds without a positive width count as unset, and the object's own bounds stand
    // in; the text box then fills the whole primitive.
    extended = s->calloutBounds.right > s->calloutBounds.left ? s->calloutBounds : own;
    PrimitiveBox(s, parentBox, &out->head);
    // PrimitiveBox sets the position and also a size; the size is replaced here by that of the
    // extended bounds.
    out->head.dxa = Twips16(extended.right - extended.left);
    out->head.dya = Twips16(extended.bottom - extended.top);
    c.unused = word;
    // Simple callouts have a two-point pointer whose second end is put on the text box's edge
    // below. The others, 504 to 519, take each point from the handles.
    const bool simple = type <= 503 || type >= 520;
    c.dzaOffset = int16_t(simple ? 0 : Twips(s->calloutGap));
    c.dzaDescent = int16_t(simple ? -3 : Twips(s->calloutDrop));
    // A starting value; the simple case below sets it again according to the height of the
    // pointer's end.
    c.dzaLength = -2;
    c.boxHeader.dpk = kPrimitiveTextBox;
    c.boxHeader.cb = 40;
    c.boxHeader.xa = Twips16(own.left - extended.left);
    c.boxHeader.ya = Twips16(own.top - extended.top);
    c.boxHeader.dxa = Twips16(own.right - own.left);
    c.boxHeader.dya = Twips16(own.bottom - own.top);
    FillCommon(s, &c.box.fill);
    // Overrides the style FillCommon has just set, so this must come after it. It concerns the
    // text box only; the pointer gets its own style further down.
    if (!(word & 0x1000)) c.box.fill.lnps = 5;
    c.box.cornerWord = uint16_t((type >= 501 && type <= 503) || type >= 520 ? 1 : 0);
    c.box.dzaInternalMargin = int16_t(s->textMargins[0] * 1440 / 1200);

    // The pointer line, in the box's space.
    const ShapeGeometry& g = s->placement;
    // Half extents, rounded up for odd sizes: a width of 101 gives 51. Handle coordinates of -1
    // and 1 fall on the box's edges, and larger ones lie outside it.
    const int w = (c.boxHeader.dxa + 1) / 2, h = (c.boxHeader.dya + 1) / 2;
    const int cx = c.boxHeader.xa + w, cy = c.boxHeader.ya + h;
    auto handle = [&](size_t i, double* hx, double* hy) {
        // A handle the shape doesn't have counts as (0, 0), the centre of the text box.
        const ShapeVertex v = i < s->handles.size() ? s->handles[i] : ShapeVertex{0, 0};
        *hx = RotateQuarterX(v.x, v.y, g.rotation, g.flipHorizontal, g.flipVertical);
        *hy = RotateQuarterY(v.x, v.y, g.rotation, g.flipHorizontal, g.flipVertical);
    };
    std::vector<DrawingPoint> line;
    double hx, hy;
    handle(0, &hx, &hy);
    // Handle 0 is the first point for both kinds of callout.
    line.push_back({int16_t(std::lround(w * hx) + cx), int16_t(std::lround(h * hy) + cy)});
    if (simple) {
        DrawingPoint second;
        // The side follows the sign of hx and the height the range of hy: above the box, beside it
        // or below it. For hx -1.5 and hy 2 the point is the lower left corner (cx - w, cy + h),
        // and dzaLength becomes -4.
        second.xa = int16_t(hx >= 0 ? cx + w : cx - w);
        if (hy < -1) {
            second.ya = int16_t(cy - h);
            c.dzaLength = -2;
        } else if (hy < 1) {
            second.ya = int16_t(cy);
            c.dzaLength = -3;
        } else {
            second.ya = int16_t(cy + h);
            c.dzaLength = -4;
        }
        line.push_back(second);
    } else {
        // The remaining handles go in from last to first: four points use handles 0, 3, 2, 1.
        for (int i = points - 1; i >= 1; --i) {
            handle(size_t(i), &hx, &hy);
            line.push_back({int16_t(std::lround(w * hx) + cx), int16_t(std::lround(h * hy) + cy)});
        }
    }
    while (int(line.size()) < points) line.push_back(line.back());
    // Fixes the count at exactly points, the number that the sizes and polyWord are based on.
    line.resize(size_t(points));
    // The polyline's box is the smallest one around its points. X values 100, 700 and 400 give xa
    // 100 and dxa 600.
    int16_t minX = line[0].xa, minY = line[0].ya, maxX = minX, maxY = minY;
    for (const DrawingPoint& p : line) {
        if (p.xa < minX) minX = p.xa;
        if (p.ya < minY) minY = p.ya;
        if (p.xa > maxX) maxX = p.xa;
        if (p.ya > maxY) maxY = p.ya;
    }
    c.lineHeader.dpk = kPrimitivePolyline;
    c.lineHeader.cb = int16_t(PolylinePrimitiveSize(points));
    c.lineHeader.xa = minX;
    c.lineHeader.ya = minY;
    c.lineHeader.dxa = int16_t(maxX - minX);
    c.lineHeader.dya = int16_t(maxY - minY);
    PolylinePrimitive& pl = c.line;
    pl.lnpc = PrimitiveLineColour(s);
    pl.lnpw = PrimitiveLineWidth(s);
    pl.lnps = PrimitiveLineStyle(s);
    // The pointer has no fill pattern, so its colours are stored in the swapped order that
    // FillCommon uses for patterns 0 and 1.
    pl.flpp = 0;
    pl.dlpcFg = s->fill.color2;
    pl.dlpcBg = s->fill.color;
    pl.startEnd.word = PrimitiveStartArrow(s);
    pl.endEnd.word = PrimitiveEndArrow(s);
    pl.shdwpi = int16_t(PrimitiveShadowFlag(s));
    pl.xaOffset = PrimitiveShadowX(s);
    pl.yaOffset = PrimitiveShadowY(s);
    // The count sits above bit 0, which is the closed flag for ordinary polylines; here it stays
    // 0, so the pointer is open.
    pl.polyWord = uint16_t(points * 2);
    // Points are stored relative to the polyline's own corner, so the minimum is taken off after
    // the header has been filled: 100, 700 and 400 become 0, 600 and 300.
    for (DrawingPoint& p : line) {
        p.xa = int16_t(p.xa - minX);
        p.ya = int16_t(p.ya - minY);
    }
    // Two points have fixed fields and the rest go to others. Reading line[1] is valid because
    // points is at least 2.
    pl.first = line[0];
    pl.second = line[1];
    pl.others.assign(line.begin() + 2, line.end());
}

}  // namespace

// A group is exportable only if its members are, at every depth, so one unsupported member rules
// out the whole group; an empty group passes. A form control without a text frame passes as well,
// yet PrimitiveSize gives it 0 bytes and no record is built for it.
int IsWord6Exportable(DrawObject* object) {
    if (!object) return 0;
    const int type = object->GetTypeCode();
    if (IsCallout(type)) return 1;
    if (HasTextFrame(object) || IsFormControl(type)) return 1;
    if (type == kDrawGroupKind) {
        auto* group = dynamic_cast<GroupObject*>(object);
        if (!group) return 0;
        for (int i = 0; i < group->MemberCount(); ++i)
            if (!IsWord6Exportable(group->Member(i))) return 0;
        return 1;
    }
    switch (type) {
    case kShapeLine: case kShapePolyline: case kShapeFreeform: case kShapeTextBox:
    case kShapeRectangle: case kShapeRoundRectangle: case kShapeEllipse: case kShapeArc: return 1;
    default: return 0;
    }
}

// Each point takes 4 bytes on top of 42 fixed ones: 2 points need 50 bytes, 5 need 62.
int PolylinePrimitiveSize(int points) { return 4 * points + 42; }

int CalloutPrimitiveSize(int type) {
    const int c = CalloutPointerPoints(type);
    // A pointer has at least two points, so the smallest callout takes 50 + 60 = 110 bytes and one
    // with four points 118.
    return PolylinePrimitiveSize(c > 2 ? c : 2) + 60;
}

// Must return the same size that BuildPrimitiveFromObject puts into head.cb. It can be -1 for a
// nested group that cannot be exported, and 0 for a type without a primitive.
int PrimitiveSize(DrawObject* object) {
    const int type = object->GetTypeCode();
    if (IsCallout(type)) return CalloutPrimitiveSize(type);
    if (HasTextFrame(object)) return 40;
    switch (type) {
    case kDrawGroupKind: return GroupPrimitiveSize(object);
    case kShapeLine: case kShapeRectangle: case kShapeRoundRectangle: case kShapeArc: return 38;
    case kShapePolyline: case kShapeFreeform: {
        const FrameShape* s = AsFrameShape(object);
        return PolylinePrimitiveSize(s ? int(s->vertices.size()) : 0);
    }
    case kShapeTextBox: return 40;
    case kShapeEllipse: return 36;
    default: return 0;
    }
}

int GroupPrimitiveSize(DrawObject* group) {
    auto* g = dynamic_cast<GroupObject*>(group);
    if (!g || !IsWord6Exportable(group)) return -1;
    // The 28 bytes belong to the group's start and end records. With a rectangle and an ellipse
    // the total is 28 + 38 + 36 = 102.
    int size = 28;
    for (int i = 0; i < g->MemberCount(); ++i) {
        const int child = PrimitiveSize(g->Member(i));
        if (child < 0) return -1;
        size += child;
    }
    return size;
}

uint16_t PrimitiveArrowWord(int32_t kind, int32_t width, int32_t length) {
    // Percentages below 90 become 1, those from 90 to 129 become 2, and 130 or more become 3.
    auto bits = [](int percent) { return percent < 90 ? 1 : percent >= 130 ? 3 : 2; };
    int style = 0;
    if (kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 9) style = 2;
    else if (kind >= 1 && kind <= 14) style = 1;
    // Style in bits 0 and 1, width in bits 2 and 3, length in bits 4 and 5. Kind 2 with width 100
    // and length 150 gives 2 | 2 << 2 | 3 << 4 = 0x3A. Without an arrowhead the style is 0, but
    // the size bits are still set.
    return uint16_t(style | bits(width) << 2 | bits(length) << 4);
}

int BuildPrimitiveFromObject(DrawObject* object, DrawingPrimitive* out, const int32_t* parentBox) {
    // The record is cleared before anything can fail, so a caller may release it with
    // FreeDrawingPrimitive whatever the result, as WriteGroupInto does.
    ResetDrawingPrimitive(out);
    FrameShape* s = AsFrameShape(object);
    if (!s) return 0;
    const int type = PrimitiveType(object);
    if (IsCallout(type)) {
        out->head.dpk = kPrimitiveCallout;
        BuildCallout(s, out, parentBox);
        return 1;
    }
    // Must precede the switch, since VertexPoint scales by the box in the header. Callouts have
    // left by now because they set up their own box.
    PrimitiveBox(object, parentBox, &out->head);
    switch (type) {
    case kShapeLine: {
        out->head.dpk = kPrimitiveLine;
        out->head.cb = 38;
        LinePrimitive& l = out->line;
        // A line with missing vertices runs from the top left to the bottom right corner of its
        // box, before turns and flips.
        const ShapeVertex topLeft = {-1, -1}, bottomRight = {1, 1};
        l.start = VertexPoint(s, s->vertices.size() > 0 ? s->vertices[0] : topLeft, out->head);
        l.end = VertexPoint(s, s->vertices.size() > 1 ? s->vertices[1] : bottomRight, out->head);
        l.lnpc = PrimitiveLineColour(s);
        l.lnpw = PrimitiveLineWidth(s);
        l.lnps = PrimitiveLineStyle(s);
        l.startEnd.word = PrimitiveStartArrow(s);
        l.endEnd.word = PrimitiveEndArrow(s);
        l.shdwpi = int16_t(PrimitiveShadowFlag(s));
        l.xaOffset = PrimitiveShadowX(s);
        l.yaOffset = PrimitiveShadowY(s);
        return 1;
    }
    case kShapePolyline: case kShapeFreeform: {
        const int n = int(s->vertices.size());
        // The record has fixed fields for two points, so a shorter polyline yields no primitive.
        if (n < 2) return 0;
        out->head.dpk = kPrimitivePolyline;
        out->head.cb = int16_t(PolylinePrimitiveSize(n));
        PolylinePrimitive& p = out->polyline;
        // A polyline has its own layout without a FilledPrimitive inside, so the shared values are
        // gathered in a temporary and copied field by field.
        FilledPrimitive f;
        FillCommon(s, &f);
        p.lnpc = f.lnpc;
        p.lnpw = f.lnpw;
        p.lnps = f.lnps;
        p.flpp = f.flpp;
        p.dlpcFg = f.dlpcFg;
        p.dlpcBg = f.dlpcBg;
        p.startEnd.word = PrimitiveStartArrow(s);
        p.endEnd.word = PrimitiveEndArrow(s);
        p.shdwpi = f.shdwpi;
        p.xaOffset = f.xaOffset;
        p.yaOffset = f.yaOffset;
        // Point count times two, with bit 0 set for a closed outline: five points give 10 when
        // open and 11 when closed.
        p.polyWord = uint16_t(n * 2 + (s->closed ? 1 : 0));
        p.first = VertexPoint(s, s->vertices[0], out->head);
        p.second = VertexPoint(s, s->vertices[1], out->head);
        for (int i = 2; i < n; ++i) p.others.push_back(VertexPoint(s, s->vertices[size_t(i)], out->head));
        return 1;
    }
    case kShapeTextBox:
        out->head.dpk = kPrimitiveTextBox;
        out->head.cb = 40;
        FillCommon(s, &out->box.fill);
        out->box.cornerWord = 0;
        // The record has room for one margin, taken from the first of the shape's text margins.
        out->box.dzaInternalMargin = int16_t(s->textMargins[0] * 1440 / 1200);
        return 1;
    case kShapeRectangle: case kShapeRoundRectangle:
        out->head.dpk = kPrimitiveRectangle;
        out->head.cb = 38;
        FillCommon(s, &out->box.fill);
        out->box.cornerWord = uint16_t(type == kShapeRoundRectangle ? 1 : 0);
        return 1;
    case kShapeEllipse:
        out->head.dpk = kPrimitiveEllipse;
        out->head.cb = 36;
        FillCommon(s, &out->ellipse);
        return 1;
    case kShapeArc:
        out->head.dpk = kPrimitiveArc;
        out->head.cb = 38;
        FillCommon(s, &out->arc.fill);
        // Both flags are the inverse of the shape's own: a stored 0 becomes 1.
        out->arc.fUp = uint8_t(s->arcFlags[0] == 0 ? 1 : 0);
        out->arc.fLeft = uint8_t(s->arcFlags[1] == 0 ? 1 : 0);
        return 1;
    default:
        // Also clears the box that PrimitiveBox has already filled in.
        ResetDrawingPrimitive(out);
        return 0;
    }
}

namespace {

// The bytes are appended only after packing has succeeded, so a failure leaves the vector as it
// was. A polyline of 118 points has a cb of 514, more than the local buffer holds.
bool Append(std::vector<uint8_t>* bytes, const DrawingPrimitive& p) {
    uint8_t packed[512];
    uint32_t size = 0;
    if (!PackDrawingPrimitive(&p, packed, sizeof packed, &size)) {
        // Long polylines: pack into a buffer of their own size.
        std::vector<uint8_t> big(size_t(p.head.cb > 0 ? p.head.cb : 0) + 16);
        if (!PackDrawingPrimitive(&p, big.data(), uint32_t(big.size()), &size)) return false;
        bytes->insert(bytes->end(), big.begin(), big.begin() + size);
        return true;
    }
    bytes->insert(bytes->end(), packed, packed + size);
    return true;
}

// Writes the start record, the members in order and the end record. On failure, bytes already
// appended stay in the vector, so the caller must discard it.
bool WriteGroupInto(DrawObject* object, std::vector<uint8_t>* bytes, const int32_t* parentBox) {
    auto* group = dynamic_cast<GroupObject*>(object);
    // The size is computed recursively up front because the start record goes out first. It is
    // also where an unexportable group is caught.
    const int size = GroupPrimitiveSize(object);
    if (!group || size <= 0) return false;
    DrawingPrimitive start;
    ResetDrawingPrimitive(&start);
    start.head.dpk = kPrimitiveGroupStart;
    start.head.cb = int16_t(size);
    PrimitiveBox(object, parentBox, &start.head);
    start.groupWord = uint16_t(group->MemberCount() + 1);
    if (!Append(bytes, start)) return false;
    // The group's own box, in 1/1200 inch, is the parent of its members.
    const int32_t box[4] = {MulDivRound(start.head.xa, 1200, 1440) + (parentBox ? parentBox[0] : 0),
                            MulDivRound(start.head.ya, 1200, 1440) + (parentBox ? parentBox[1] : 0),
                            MulDivRound(start.head.xa + start.head.dxa, 1200, 1440) + (parentBox ? parentBox[0] : 0),
                            MulDivRound(start.head.ya + start.head.dya, 1200, 1440) + (parentBox ? parentBox[1] : 0)};
    const ShapeGeometry* g = GetShapeGeometry(object);
    for (int i = 0; i < group->MemberCount(); ++i) {
        DrawObject* child = group->Member(i);
        ShapeGeometry* cg = GetShapeGeometry(child);
        double saved[4] = {};
        if (cg && g) {
            // The member's share is turned and flipped with the group for the duration of the
            // write only; the document's own geometry must come out unchanged.
            std::memcpy(saved, cg->groupShare, sizeof saved);
            RotateRectQuarter(cg->groupShare, g->rotation, g->flipHorizontal, g->flipVertical);
        }
        bool ok = true;
        // A group that has a text frame is written as a single text box, in line with the 40 bytes
        // PrimitiveSize counts for it.
        if (child->GetTypeCode() == kDrawGroupKind && !HasTextFrame(child)) {
            ok = WriteGroupInto(child, bytes, box);
        } else {
            DrawingPrimitive p;
            // A member without a primitive is left out and is no error; only a failed packing
            // stops the group.
            if (BuildPrimitiveFromObject(child, &p, box)) ok = Append(bytes, p);
            FreeDrawingPrimitive(&p);
        }
        // Restored before ok is checked, so the early return cannot leave the member with a turned
        // share.
        if (cg && g) std::memcpy(cg->groupShare, saved, sizeof saved);
        if (!ok) return false;
    }
    DrawingPrimitive end;
    ResetDrawingPrimitive(&end);
    end.head.dpk = kPrimitiveGroupEnd;
    end.head.cb = 14;
    return Append(bytes, end);
}

}  // namespace

int WriteGroupPrimitives(DrawObject* group, uint8_t* buffer, uint32_t capacity, uint32_t* count,
                         const int32_t* parentBox) {
    if (!group || !IsWord6Exportable(group) || GroupPrimitiveSize(group) <= 0) return 0;
    std::vector<uint8_t> bytes;
    if (!WriteGroupInto(group, &bytes, parentBox)) return 0;
    // The count is set before the capacity check, so a caller can ask with a null buffer, or learn
    // the needed size from a call that returned 0.
    if (count) *count = uint32_t(bytes.size());
    if (!buffer) return 1;
    if (capacity < bytes.size()) return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return 1;
}

int QuarterOfAngle(double angle) {
    // The angle is negated, so a quarter turn of +pi/2 comes out as 3 and one of -pi/2 as 1.
    const double t = -angle;
    // An exact 45 degrees leaves cos(2t) a rounding error from 0.
    const double c2 = std::cos(2 * t);
    // cos(2t) is positive while the direction is nearer to the x axis than to the y axis; the sign
    // of cos or sin then picks the half. The small tolerance puts an exact 45 degrees into turn 0.
    if (c2 >= -1e-12) return std::cos(t) > 0 ? 0 : 2;
    return std::sin(t) > 0 ? 1 : 3;
}

// The rectangle is left, top, right, bottom as fractions of the parent, turned about the centre
// (0.5, 0.5). Turn 1 moves a point (x, y) to (1 - y, x), so {0, 0, 0.5, 0.25} becomes {0.75, 0, 1,
// 0.5}. The edges are exchanged so that left stays below right and top below bottom.
void RotateRectQuarter(double* rect, double angle, int flipHorizontal, int flipVertical) {
    const double l = rect[0], t = rect[1], r = rect[2], b = rect[3];
    double out[4];
    switch (QuarterOfAngle(angle)) {
    case 1: out[0] = 1 - b, out[1] = l, out[2] = 1 - t, out[3] = r; break;
    case 2: out[0] = 1 - r, out[1] = 1 - b, out[2] = 1 - l, out[3] = 1 - t; break;
    case 3: out[0] = t, out[1] = 1 - r, out[2] = b, out[3] = 1 - l; break;
    default: out[0] = l, out[1] = t, out[2] = r, out[3] = b; break;
    }
    // The flips come after the turn and so mirror along the parent's axes. Mirroring swaps the two
    // edges: 0.75 to 1 becomes 0 to 0.25.
    if (flipHorizontal) {
        const double nl = 1 - out[2], nr = 1 - out[0];
        out[0] = nl, out[2] = nr;
    }
    if (flipVertical) {
        const double nt = 1 - out[3], nb = 1 - out[1];
        out[1] = nt, out[3] = nb;
    }
    std::memcpy(rect, out, sizeof out);
}

// The same turns as RotateRectQuarter, for a vector around the origin: turn 1 takes (a, b) to (-b,
// a). The flip negates the finished coordinate, so x depends only on the horizontal flip and y
// only on the vertical one.
double RotateQuarterX(double a, double b, double angle, int flipHorizontal, int) {
    const double s = flipHorizontal ? -1 : 1;
    switch (QuarterOfAngle(angle)) {
    case 1: return -s * b;
    case 2: return -s * a;
    case 3: return s * b;
    default: return s * a;
    }
}

// Counterpart of RotateQuarterX. Both need the original a and b, so a caller must not overwrite
// one before computing the other.
double RotateQuarterY(double a, double b, double angle, int, int flipVertical) {
    const double s = flipVertical ? -1 : 1;
    switch (QuarterOfAngle(angle)) {
    case 1: return s * a;
    case 2: return -s * b;
    case 3: return -s * a;
    default: return s * b;
    }
}

void ObjectLineToBorders(const LineAttributes* line, Brc80* brcs, int count, int version) {
    BorderLine border;
    InitBorderLines(&border, 1);
    // A null line and a line that is not present are treated alike: the borders are reset.
    const bool present = line && line->present;
    if (present) {
        border.colour = int16_t(ColorIndexToIco(ConvertColorToIndex(line->color)));
        // A double line passes on both widths and the gap between them. Any other line count is
        // written as a single line, whose width of 1 is raised to 12.
        if (line->lineCount == 2) {
            border.type = 2;
            border.width = int16_t(line->lineWidths[0]);
            border.secondWidth = int16_t(line->lineWidths[1]);
            border.gap = int16_t(line->lineGap);
        } else {
            border.type = 1;
            border.width = int16_t(line->width == 1 ? 12 : line->width);
        }
    }
    for (int i = 0; i < count; ++i) {
        if (present) BorderLineToBorder80(&border, &brcs[i], version);
        else ResetBorder80(&brcs[i]);
    }
}

// Gives a / b in 16.16 form, cut rather than rounded, and 0 for a zero divisor. For 3 / 2 the
// whole part is 0x10000 and the remainder 1 doubles to 2, which sets bit 15: 0x18000. A quotient
// of 65536 or more loses its upper bits in the shift.
uint32_t FixedFromRatio(uint32_t a, uint32_t b) {
    if (!b) return 0;
    uint32_t result = (a / b) << 16;
    // 64 bits wide because doubling a remainder close to b can exceed 32 bits.
    uint64_t remainder = a % b;
    // One fraction bit at a time, by long division.
    for (int bit = 15; bit >= 0 && remainder; --bit) {
        remainder <<= 1;
        if (remainder >= b) {
            result |= 1u << bit;
            remainder -= b;
        }
    }
    return result;
}

// Adds the whole part times b and, for each fraction bit set, b divided by that bit's weight. Each
// division cuts on its own, so the sum can fall short of the true product: 1.75 (0x1C000) times 3
// gives 3 + 1 + 0 = 4. A negative factor works through its floor: -0.5 is -1 plus bit 15, so times
// 10 it gives -10 + 5 = -5.
int32_t MulFixedSigned(int32_t f, int32_t b) {
    int64_t sum = int64_t(b) * (f >> 16);
    for (int k = 0; k < 16; ++k)
        if (f & (1 << k)) sum += b / (1 << (16 - k));
    return int32_t(sum);
}

// The same sum without a sign, with the same loss per bit; a result beyond 32 bits keeps only its
// lower half.
uint32_t MulFixedUnsigned(uint32_t f, uint32_t b) {
    uint64_t sum = uint64_t(b) * (f >> 16);
    for (int k = 0; k < 16; ++k)
        if (f & (1u << k)) sum += b / (1u << (16 - k));
    return uint32_t(sum);
}

// ---- form controls as text-box shapes ----

int32_t FormControlCharFormat(Document* doc, DrawObject* control) {
    auto* c = dynamic_cast<FormControlObject*>(control);
    if (!doc || !c || doc->charFormats.count <= 0) return 0;
    // Works on a copy of entry 0, so whatever the control leaves unset comes from there and the
    // table entry itself isn't touched.
    CharFormat f = doc->charFormats.items[0];
    const ControlFontAttributes& a = c->attributes;
    if (a.fontName[0]) {
        const int font = FindOrAddFont(doc, a.fontName);
        if (font >= 0) f.westernFont = int16_t(font);
    }
    if (a.fontHeight > 0) f.westernSize = int16_t(a.fontHeight);
    // Weight and italic bits are cleared before the new ones are set, otherwise those of entry 0
    // would show through. Weight is 7 for bold and 4 for normal.
    f.attrFlags = uint16_t((f.attrFlags & ~(kCharWeightBits | kCharItalic)) | (a.bold ? 7 : 4) | (a.italic ? kCharItalic : 0));
    f.textColour = int16_t(ConvertColorToIndex(a.textColor));
    // Stored one higher than the colour index, so that 0 can mean no background.
    f.backgroundColour = int16_t(a.opaque ? ConvertColorToIndex(a.backColor) + 1 : 0);
    const int index = FindOrAddCharFormat(doc, &f, 0);
    // Failure falls back to entry 0, so the result can be stored as an index without a check.
    return index < 0 ? 0 : index;
}

CheckBoxObject* TextFieldFromFormControl(Document* doc, DrawObject* control) {
    auto* box = dynamic_cast<CheckBoxFormControl*>(control);
    if (!doc || !box) return nullptr;
    auto* field = static_cast<CheckBoxObject*>(NewInlineObject(doc, kObjectCheckBox, sizeof(CheckBoxObject), kObjectInText));
    if (!field) return nullptr;
    // The third state is stored inverted: the field is marked undetermined when the control is not
    // defined.
    field->state = (box->checked ? kCheckBoxChecked : 0) | (box->attributes.threeD ? kCheckBoxSunken : 0) |
                   (box->defined ? 0 : kCheckBoxUndetermined);
    field->charFormat = FormControlCharFormat(doc, control);
    const wchar_t* caption = box->caption.GetText();
    if (caption && *caption) {
        const size_t n = wcslen(caption) + 1;
        // The field gets its own copy, with the terminating zero included in n. If the allocation
        // fails, the field is still returned, only without the caption.
        field->label = static_cast<wchar_t*>(AllocMem(uint32_t(n * sizeof(wchar_t)), 0));
        if (field->label) std::memcpy(field->label, caption, n * sizeof(wchar_t));
    }
    return field;
}

DropDownObject* DropDownFieldFromFormControl(Document* doc, DrawObject* control) {
    auto* list = dynamic_cast<ListFormControl*>(control);
    if (!doc || !list) return nullptr;
    auto* field = static_cast<DropDownObject*>(NewInlineObject(doc, kObjectDropDown, sizeof(DropDownObject), kObjectInText));
    if (!field) return nullptr;
    field->charFormat = FormControlCharFormat(doc, control);
    std::vector<std::wstring> texts;
    for (int32_t i = 0; i < list->items.GetCount(); ++i) {
        WideTextHolder text;
        // An item without text becomes an empty entry instead of being dropped, so that later
        // items keep their position and the selection still fits.
        texts.push_back(list->items.GetItemText(&text, i) && text.GetText() ? text.GetText() : L"");
    }
    std::vector<const wchar_t*> entries;
    // The pointers are taken only once texts is complete: a growing vector moves its strings and
    // would invalidate earlier c_str results.
    for (const std::wstring& t : texts) entries.push_back(t.c_str());
    const wchar_t* none = L"";
    // With no items, or when the entries can't be set, the field gets a single empty entry.
    if (entries.empty() || !SetDropDownEntries(doc, field, entries.data(), int(entries.size())))
        SetDropDownEntries(doc, field, &none, 1);
    // The control counts its choice from 1.
    const int chosen = list->selection - 1;
    // With three items a selection of 3 gives index 2, while 0 or 4 is out of range and selects
    // the first entry.
    field->selected = chosen >= 0 && chosen < int(entries.size()) ? chosen : 0;
    return field;
}

// Builds in stages: field, shape, frame, then the text of the frame's first paragraph. Until the
// field is registered it belongs to this function, so each early exit frees it. Once the shape
// exists, later failures return it with less content instead of null.
DrawObject* MakeShapeFromLineObject(Document* doc, DrawObject* control) {
    auto* c = dynamic_cast<FormControlObject*>(control);
    if (!doc || !c) return nullptr;
    const int32_t type = c->GetTypeCode();
    if (type < kFormControlFirst || type > kFormControlLast) return nullptr;
    InlineObject* field = type == kFormList ? static_cast<InlineObject*>(DropDownFieldFromFormControl(doc, control))
                          : type == kFormCheckBox ? static_cast<InlineObject*>(TextFieldFromFormControl(doc, control))
                                                  : nullptr;
    // Read now, because the field may be freed further down while the format is still needed for
    // the paragraph.
    const int32_t charFormat = field ? (type == kFormList ? static_cast<DropDownObject*>(field)->charFormat
                                                          : static_cast<CheckBoxObject*>(field)->charFormat)
                                     : FormControlCharFormat(doc, control);
    DrawObject* shape = CreateDrawObject(kShapeTextBox, 0);
    if (!shape) {
        if (field) FreeInlineObject(doc, field);
        return nullptr;
    }
    RECT bounds;
    control->GetBounds(&bounds);
    shape->SetBounds(bounds);
    if (shape->hostItemData && control->hostItemData) {
        // The shape takes over the control's anchor record by value, so both keep a buffer of
        // their own.
        std::memcpy(shape->hostItemData, control->hostItemData, kHostItemDataBytes);
        // The anchor record's flags word follows its paragraph and line.
        uint8_t* flags = static_cast<uint8_t*>(shape->hostItemData) + 4;
        if (type != kFormGroupBox) StoreU32(flags, LoadU32(flags) | 0x2000);
    }
    if (Shape* s = AsShape(shape)) {
        s->line.present = 0;
        s->fill.present = 0;
    }
    // Every control but the group box wraps and sizes its frame automatically.
    const int wraps = type != kFormGroupBox;
    shape->SetWrapFlags(wraps, wraps);
    shape->automaticMargins = 0;
    for (int32_t& m : shape->textMargins) m = 0;
    FrameProperties properties{};
    properties.anchor = static_cast<uint8_t*>(shape->hostItemData);
    // Left and top are 0 from the initialisation, so the frame covers the whole shape.
    properties.right = properties.bottom = 1.0;
    properties.autoHeight = properties.autoWidth = wraps;
    properties.maxWidthFactor = properties.maxHeightFactor = 32767;
    for (int i = 0; i < 4; ++i) properties.distances[i] = c->wrapDistances[i];
    FrameObject* frame = CreateFrameWithProperties(doc, 1, &properties);
    if (!frame) {
        if (field) FreeInlineObject(doc, field);
        return shape;
    }
    shape->hostItem = frame;
    shape->hostIsTextFrame = true;
    Paragraph* para = frame->story ? frame->story->first : nullptr;
    if (!para) {
        if (field) FreeInlineObject(doc, field);
        return shape;
    }
    // Changes a copy and interns it, since other paragraphs may share the table entry. If that
    // fails, the paragraph keeps its former format.
    ParaFormat format = doc->paraFormats.items[para->paraFormat];
    format.markFormat = int16_t(charFormat);
    const int formatIndex = FindOrAddParaFormat(doc, &format, para->paraFormat);
    if (formatIndex >= 0) para->paraFormat = uint16_t(formatIndex);
    std::vector<uint16_t> units;
    if (field) {
        const uint32_t handle = RegisterObjectHandle(doc, field);
        if (handle) {
            // The 32-bit handle is split into two 16-bit units between escape marks, low half
            // first: 0x00012345 is stored as 0x2345, 0x0001.
            units = {kEscObject, 0, uint16_t(handle), uint16_t(handle >> 16), kEscObject};
            para->flags |= kParaObject;
        } else {
            // Without a handle the text could not refer to the field, so it is freed and the
            // paragraph gets no added text.
            FreeInlineObject(doc, field);
        }
    } else if (const wchar_t* caption = c->caption.GetText()) {
        // Captions are cut after 1000 units.
        for (const wchar_t* p = caption; *p && units.size() < 1000; ++p) units.push_back(uint16_t(*p));
    }
    if (!units.empty() && ResizeParagraphText(para, int(para->length + units.size()))) {
        // The length already includes the new units here, so subtracting them gives the old text,
        // which moves behind them. Source and target may overlap, hence memmove, and it must run
        // before the units are copied to the front.
        std::memmove(para->text + units.size(), para->text, (para->length - units.size()) * sizeof(uint16_t));
        std::memcpy(para->text, units.data(), units.size() * sizeof(uint16_t));
        para->text[para->length] = 0;
    }
    return shape;
}
