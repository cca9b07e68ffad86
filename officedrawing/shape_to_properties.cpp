/*
 * Turns one live drawing object into a ShapePropertySet, so that it can be written as an Office
 * Drawing record. ObjectToShapeProperties fills what all objects share, then the client record,
 * the anchor and the rotation, and last branches on the type code to choose spt and the matching
 * helper. Most helpers write twice: a plain copy of the object's own attributes into a native
 * block, and an approximation in the standard properties. Pictures are named by their number in
 * the BlipStore, so the store has to hold them before the conversion. ApplyPresenceMasks has to
 * come last, since it unsets values that the helpers have just written. Groups and form controls
 * return before that step.
 */
#include "officedrawing/shape_to_properties.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "drawing/draw_object.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/picture_frame.h"
#include "drawing/objects/text_effect.h"
#include "officedrawing/blip_store.h"
#include "officedrawing/preset_mapping.h"
#include "officedrawing/shape_properties.h"
#include "pictures/picture_record.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"

namespace {

constexpr double kPi = 3.14159265359;

// Rounds halves away from zero: the cast cuts towards zero, so 2.5 becomes 3 and -2.5 becomes -3.
int32_t Round(double v) { return int32_t(v >= 0 ? v + 0.5 : v - 0.5); }

// An id without a value slot (a group, array, string or unknown id) is ignored silently, so a
// wrong id here shows up only as a missing property.
void Put(ShapePropertySet* set, int32_t id, int32_t value) {
    if (OptionalValue* slot = set->Slot(id)) slot->Set(value);
}
void PutFlag(ShapePropertySet* set, int32_t f, bool value) { set->Flag(f).Set(value ? 1 : 0); }
void PutFixed(ShapePropertySet* set, int32_t id, double value) { Put(set, id, DoubleToFixed(value)); }

// The BLIP number of the picture with the UID, 0 when the store lacks it.
int32_t BlipNumber(const BlipStore* store, const uint8_t* uid) {
    // Numbers start at 1 so that 0 can mean "no picture": index 0 in the store gives 1, and a
    // negative result of the search gives 0. Callers test for 0 before they write a property.
    if (!store) return 0;
    const int32_t i = store->FindByUid(uid);
    return i < 0 ? 0 : i + 1;
}

// The client block's object kind.
uint16_t ClientKind(const DrawObject* object, int32_t type) {
    // This flag wins over the type, so an object of any type that carries it gets kind 25.
    // FillClientBlock and the fHidden flag test the same bit.
    if (object->flags & 0x10) return 25;
    switch (type) {
        case 1: return 0;
        case 10: return 1;
        case 100:
        case 101: return 2;
        case 102: return 3;
        case 124: return 4;
        case 19: return 5;
        case 18: return 6;
        case 27: return 7;
        case 11:
        case 12: return 9;
        case 20: return 11;
        case 23: return 12;
        case 22: return 14;
        case 26: return 16;
        case 25: return 17;
        case 28: return 18;
        case 24: return 19;
        case 21: return 20;
        // Types without a row of their own share kind 8 if they are 17 or 50 to 58; the rest get
        // 30, the value of kClientKindCleared.
        default: return type == 17 || (type >= 50 && type <= 58) ? 8 : 30;
    }
}

void FillClientBlock(ShapePropertySet* set, const DrawObject* object, int32_t type) {
    ShapeClientRecord& c = set->client;
    // The whole record is zeroed here, so whatever else goes into it, such as the OLE bytes from
    // offset 10 on, has to be written after this function has run.
    memset(c.bytes, 0, sizeof c.bytes);
    c.SetKind(ClientKind(object, type));
    // 12 and 13 differ only in bit 0, which follows object flag 0x2; bits 2 and 3 are always set.
    // The extra flags are or-ed in further down, so they can add bits but not clear one.
    uint16_t f = (object->flags & 0x2) ? 13 : 12;
    if (object->flags & kDrawFlagPrinted) f |= 0x2;
    if (object->flags & 0x10) f |= 0x10;
    if (object->flags & 0x80) f |= 0x200;
    f |= uint16_t(object->extraFlags);
    c.SetFlags(f);
}

void FillProperties(ShapePropertySet* set, const FillAttributes& fill, const BlipStore* store) {
    // The native block is marked present even for an absent fill, because the copy also records
    // that there is none. In that case fFilled is written as false and the other fill properties
    // stay untouched.
    set->nativePresent[kNativeFill] = 1;
    set->nativeFill = fill;
    if (!fill.present) {
        PutFlag(set, flag::fFilled, false);
        return;
    }
    PutFlag(set, flag::fFilled, true);
    Put(set, prop::fillColor, int32_t(fill.color & 0xFFFFFF));
    Put(set, prop::fillBackColor, int32_t(fill.color2 & 0xFFFFFF));
    // Transparency is a percentage and opacity a fraction, so the value is turned round: 25
    // percent transparent gives 0.75.
    PutFixed(set, prop::fillOpacity, 1 - fill.transparency / 100.0);
    PutFixed(set, prop::fillBackOpacity, 1 - fill.transparency2 / 100.0);
    if (fill.stopCount > 0) {
        // The two end colours are not among the stops, hence the 2 extra entries; three stops give
        // a table of five.
        const int32_t n = std::min(fill.stopCount, kMaxGradientStops) + 2;
        ComplexArray& a = set->fillShadeColors;
        a.Free();
        // Allocate takes no size, so count and element size have to be set before the call. If it
        // returns null, the table is left without data and the remaining fill properties are still
        // written.
        a.count = uint16_t(n), a.allocated = uint16_t(n), a.elementSize = 8;
        if (uint8_t* data = a.Allocate()) {
            auto entry = [&](int32_t i, COLORREF colour, int32_t position) {
                // An entry is 8 bytes: the colour, then its position as a 16.16 fraction.
                StoreU32(data + 8 * i, uint32_t(colour & 0xFFFFFF));
                StoreU32(data + 8 * i + 4, uint32_t(position));
            };
            entry(0, fill.color, 0);
            // Positions go from percent to 16.16: a stop at 25 becomes 25 * 65536 / 100 = 16384.
            // The ends sit at 0 and 0x10000, which is 1.0.
            for (int32_t k = 0; k < n - 2; ++k) entry(k + 1, fill.stops[k].colour, fill.stops[k].position * 65536 / 100);
            entry(n - 1, fill.color2, 0x10000);
        }
    }
    // The two angle scales lie a quarter turn apart: 0 becomes 90, and 300 becomes 390 % 360 = 30.
    PutFixed(set, prop::fillAngle, (fill.angle + 90) % 360);
    switch (fill.kind) {
        case kFillLinear: {
            // The focus: where the centre lies along the gradient direction.
            const double t = fill.angle * kPi / 180, dx = std::cos(t), dy = -std::sin(t);
            // The corners of a box from -100 to 100 are projected on the gradient direction to
            // find the range the centre can move in. With angle 0 the range is -100 to 100, so a
            // centerX of 50 gives (50 + 100) / 200 * 100 = 75 as the focus.
            double lo = 1e9, hi = -1e9;
            for (int sx : {-100, 100})
                for (int sy : {-100, 100}) {
                    const double p = sx * dx + sy * dy;
                    lo = std::min(lo, p), hi = std::max(hi, p);
                }
            const double f = fill.centerX * dx + fill.centerY * dy;
            Put(set, prop::fillType, 7);
            Put(set, prop::fillFocus, hi > lo ? Round((f - lo) / (hi - lo) * 100) : 0);
            break;
        }
        case kFillRectangular:
        case kFillShape:
            Put(set, prop::fillType, fill.kind == kFillShape ? 6 : 5);
            // The centre runs from -100 to 100 and the property from 0 to 1, so 0 becomes 0.5.
            // Left and right get the same value, as do top and bottom, which shrinks the inner
            // rectangle to a point.
            for (int32_t id : {prop::fillToLeft, prop::fillToRight}) PutFixed(set, id, (fill.centerX + 100) / 200.0);
            for (int32_t id : {prop::fillToTop, prop::fillToBottom}) PutFixed(set, id, (fill.centerY + 100) / 200.0);
            break;
        case kFillPattern:
        case kFillPicture: {
            const int32_t blip = BlipNumber(store, fill.pictureId);
            // A picture that the store lacks turns the fill into type 0, and fillBlip is not
            // written, so no property refers to a picture that is not there.
            Put(set, prop::fillType, !blip ? 0 : fill.kind == kFillPattern ? 1 : fill.pictureMode ? 3 : 2);
            if (blip) Put(set, prop::fillBlip, blip);
            break;
        }
        case kFillSolid:
        case kFillAngular:
        // Angular and elliptical gradients become type 0 like a solid fill; their real kind
        // survives only in nativeFill.
        case kFillElliptical: Put(set, prop::fillType, 0); break;
        default: break;
    }
}

void LineProperties(ShapePropertySet* set, const LineAttributes& line) {
    // As with the fill, the block is present even when the line is not, and then fLine is the only
    // line property written.
    set->nativePresent[kNativeOutline] = 1;
    set->nativeLine = line;
    if (!line.present) {
        PutFlag(set, flag::fLine, false);
        return;
    }
    PutFlag(set, flag::fLine, true);
    Put(set, prop::lineColor, int32_t(line.color & 0xFFFFFF));
    Put(set, prop::lineWidth, DocumentToEmu(line.width));
    const int32_t a = line.lineWidths[0], b = line.lineWidths[1];
    // One line gives 0 and three or more give 4. For two lines the widths decide: 3 when the first
    // is wider, 2 when the second is, 1 when they are equal. Widths of 10 and 30 therefore give 2.
    Put(set, prop::lineStyle, line.lineCount <= 1 ? 0 : line.lineCount >= 3 ? 4 : b < a ? 3 : a < b ? 2 : 1);
    // Indexed by dash style. Styles 7 and 8 both become 4, so only the native copy can tell them
    // apart. A style outside 0 to 9 leaves the property unset.
    static const int32_t kDashing[10] = {0, 2, 1, 6, 7, 3, 9, 4, 4, 10};
    if (line.dashStyle >= 0 && line.dashStyle <= 9) Put(set, prop::lineDashing, kDashing[line.dashStyle]);
    // Arrow kinds without a counterpart, 5 among them, become 0, which is also what kind 0 gives.
    auto head = [](int32_t kind) { return kind == 1 ? 2 : kind == 2 ? 1 : kind == 3 ? 5 : kind == 4 ? 4 : kind == 6 ? 3 : 0; };
    // Percentages fall into three steps: up to 80 gives 0, 81 to 139 gives 1, and 140 or more
    // gives 2. The exact size is kept only in nativeLine.
    auto size = [](int32_t percent) { return percent >= 140 ? 2 : percent > 80 ? 1 : 0; };
    Put(set, prop::lineStartArrowhead, head(line.startArrow));
    Put(set, prop::lineEndArrowhead, head(line.endArrow));
    Put(set, prop::lineStartArrowWidth, size(line.startArrowWidth));
    Put(set, prop::lineStartArrowLength, size(line.startArrowLength));
    Put(set, prop::lineEndArrowWidth, size(line.endArrowWidth));
    Put(set, prop::lineEndArrowLength, size(line.endArrowLength));
}

void ShadowProperties(ShapePropertySet* set, const ShadowAttributes& shadow) {
    // The copy stays absent: the properties carry the shadow.
    set->nativeShadow = shadow;
    set->nativePresent[kNativeShadow] = 0;
    if (!shadow.present) {
        PutFlag(set, flag::fShadow, false);
        return;
    }
    PutFlag(set, flag::fShadow, true);
    Put(set, prop::shadowType, shadow.layerCount == 2 ? 1 : 2);
    const ShadowSet& s = shadow.sets[0];
    Put(set, prop::shadowColor, int32_t(s.color & 0xFFFFFF));
    Put(set, prop::shadowHighlight, int32_t(shadow.sets[1].color & 0xFFFFFF));
    PutFixed(set, prop::shadowOpacity, 1 - s.transparency / 100.0);
    // The anchor counts the cells of a 3 by 3 grid row by row, and 0x8000 is one half in 16.16.
    // Anchor 5 is column 2 of row 1, so X becomes 0x8000 and Y becomes 0. The clamp keeps a stray
    // value inside the grid.
    const int32_t g = std::clamp(shadow.anchor, 0, 8);
    Put(set, prop::shadowOriginX, ((g % 3) - 1) * 0x8000);
    Put(set, prop::shadowOriginY, ((g / 3) - 1) * 0x8000);
    Put(set, prop::shadowOffsetX, DocumentToEmu(s.offsetX));
    Put(set, prop::shadowOffsetY, DocumentToEmu(s.offsetY));
    Put(set, prop::shadowSecondOffsetX, DocumentToEmu(shadow.sets[1].offsetX));
    Put(set, prop::shadowSecondOffsetY, DocumentToEmu(shadow.sets[1].offsetY));
    PutFixed(set, prop::shadowScaleXToX, s.scaleX / 100.0);
    PutFixed(set, prop::shadowScaleYToY, s.scaleY / 100.0);
    // The skew is in hundredths of a degree, hence 18000 for half a turn; 4500 is 45 degrees and
    // gives a factor of 1.0.
    PutFixed(set, prop::shadowScaleYToX, std::tan(s.skew * kPi / 18000));
    // The weight is read from the set, which supplies its default while none is set, and nothing
    // in the shadow code writes it. Testing the distance first avoids a division by zero.
    Put(set, prop::shadowPerspectiveY,
        shadow.perspective && shadow.perspectiveDistance
            ? DoubleToFixed(FixedToDouble(set->Value(prop::shadowWeight)) / DocumentToEmu(shadow.perspectiveDistance))
            : 0);
}

void VolumeProperties(ShapePropertySet* set, const VolumeAttributes& volume, const DrawObject* object) {
    set->nativePresent[kNativeVolume] = 1;
    set->nativeVolume = volume;
    if (!volume.present) {
        PutFlag(set, flag::f3D, false);
        return;
    }
    PutFlag(set, flag::f3D, true);
    Put(set, prop::c3DRenderMode, volume.wireframe ? 1 : 0);
    Put(set, prop::c3DEdgeThickness, DocumentToEmu(volume.edgeWidth));
    Put(set, prop::c3DExtrudeBackward, DocumentToEmu(volume.depth));
    PutFixed(set, prop::c3DXRotationAngle, volume.rotationX / 100.0);
    // The Y rotation changes its sign and the X rotation does not; a reader of these properties
    // has to mirror this.
    PutFixed(set, prop::c3DYRotationAngle, -(volume.rotationY / 100.0));
    // Left unset when the sides take the fill colour, so that the property does not claim a colour
    // of its own.
    if (!volume.useFillColor) Put(set, prop::c3DExtrusionColor, int32_t(volume.extrusionColor & 0xFFFFFF));
    PutFlag(set, flag::fc3DParallel, !volume.perspective);
    // Both skews become tangents, and their combined length is the amount in percent. A skewX of
    // 4500 with skewY 0 gives a = 1 and b = 0, hence an amount of 100 and an angle of 180 degrees.
    const double a = std::tan(volume.skewX * kPi / 18000), b = std::tan(volume.skewY * kPi / 18000);
    const double amount = std::sqrt(a * a + b * b);
    Put(set, prop::c3DSkewAmount, int32_t(amount * 100));
    // The test for two zeros matters: -a would then be negative zero, for which atan2 returns half
    // a turn instead of 0.
    PutFixed(set, prop::c3DSkewAngle, a == 0 && b == 0 ? 0.0 : std::atan2(b, -a) * 180 / kPi);
    // Without a noticeable skew the direction is undefined and the divisions below would have no
    // usable divisor, so viewpoint X and Y and the origin keep their state.
    if (amount > 1e-6) {
        const double w = double(object->bounds.right - object->bounds.left), h = double(object->bounds.bottom - object->bounds.top);
        double x = 0, y = 0;
        // The stronger skew picks the axis: the viewpoint lies 1500 units beyond that edge, and
        // the other coordinate follows in proportion, so the division is by the larger tangent.
        // With a = 1, b = 0 and a width of 1000, x is 500 + 1500 = 2000 and y is 0; doubled and
        // scaled by the amount, x goes out as 4000 units.
        if (std::fabs(b) >= std::fabs(a)) {
            y = std::copysign(h / 2 + 1500, b);
            x = std::fabs(b) > 1e-6 ? y / b * a : 0;
        } else {
            x = std::copysign(w / 2 + 1500, a);
            y = x / a * b;
        }
        const int32_t vx = DocumentToEmu(int32_t(x * 2 * amount)), vy = DocumentToEmu(int32_t(y * 2 * amount));
        Put(set, prop::c3DXViewpoint, vx);
        Put(set, prop::c3DYViewpoint, vy);
        // The origin moves by half the shape, 0x8000 in 16.16, to the side on which the viewpoint
        // lies.
        Put(set, prop::c3DOriginX, vx > 0 ? 0x8000 : vx < 0 ? -0x8000 : 0);
        Put(set, prop::c3DOriginY, vy > 0 ? 0x8000 : vy < 0 ? -0x8000 : 0);
    }
    Put(set, prop::c3DZViewpoint, DocumentToEmu(volume.viewDistance));
    PutFixed(set, prop::c3DSpecularAmt, volume.specular / 100.0);
    PutFixed(set, prop::c3DDiffuseAmt, volume.diffuse / 100.0);
    Put(set, prop::c3DAmbientIntensity, volume.ambient * 1000);
    const int32_t lights[2][4] = {{prop::c3DKeyIntensity, prop::c3DKeyX, prop::c3DKeyY, prop::c3DKeyZ},
                                  {prop::c3DFillIntensity, prop::c3DFillX, prop::c3DFillY, prop::c3DFillZ}};
    for (int i = 0; i < 2; ++i) {
        const VolumeLight& l = volume.lights[i];
        // The two angles give the X and Y parts of a direction of length 1, and Z is what remains.
        // Angles of 3000 and 0 (30 and 0 degrees) give 5000, 0 and 8660. Two steep angles can push
        // x * x + y * y above 1, and fabs keeps the root defined then.
        const double x = std::sin(l.angleA * kPi / 18000), y = std::sin(l.angleB * kPi / 18000);
        Put(set, lights[i][0], l.intensity * 1000);
        Put(set, lights[i][1], int32_t(x * 10000));
        Put(set, lights[i][2], int32_t(y * 10000));
        Put(set, lights[i][3], int32_t(std::sqrt(std::fabs(1 - x * x - y * y)) * 10000));
    }
}

// The vertex ring as the freeform path of a geometry space of 20000.
void PolylineGeometry(ShapePropertySet* set, const LineObject* line) {
    // Vertex coordinates run from -1 to 1 over the frame and are stretched to 0 to 20000, so 0
    // becomes 10000 and 0.5 becomes 15000.
    Put(set, prop::shapePath, 4);
    Put(set, prop::geoLeft, 0), Put(set, prop::geoTop, 0);
    Put(set, prop::geoRight, 20000), Put(set, prop::geoBottom, 20000);
    std::vector<uint32_t> points;
    std::vector<uint16_t> segments;
    auto point = [&](double x, double y) {
        // The clamp keeps the result within 16 bits, since x and y share one 32-bit word with x in
        // the low half. It also pulls curve handles that lie outside the frame back to its edge.
        const uint16_t px = uint16_t(Round((std::clamp(x, -1.0, 1.0) + 1) / 2 * 20000));
        const uint16_t py = uint16_t(Round((std::clamp(y, -1.0, 1.0) + 1) / 2 * 20000));
        points.push_back(uint32_t(px) | uint32_t(py) << 16);
    };
    static const uint16_t kEscapes[4] = {0xAD00, 0xB300, 0xB100, 0xAF00};
    const LineVertex* first = line->GetAttachedItem();
    const LineVertex* v = first;
    const LineVertex* previous = nullptr;
    // The walk ends at a null link, on coming back to the first vertex, or at kMaxLineVertices,
    // which also stops a chain that never returns to its start.
    for (int32_t n = 0; v && n < kMaxLineVertices; ++n) {
        if (!previous) {
            point(v->x, v->y);
            segments.push_back(0x4000);
        } else if (previous->outCurved || v->inCurved) {
            point(previous->outX, previous->outY);
            point(v->inX, v->inY);
            point(v->x, v->y);
            segments.push_back(0x2001);
        } else {
            point(v->x, v->y);
            segments.push_back(0x0001);
        }
        // Each vertex adds one escape word for its kind. It uses up no point, so the points have
        // to match the 0x4000, 0x0001 and 0x2001 words alone: one, one and three.
        segments.push_back(kEscapes[v->kind & 3]);
        previous = v;
        v = v->next;
        if (v == first) break;
    }
    // A closing side is written out only when it is curved; a straight one is left to the close
    // word 0x6001. A closed triangle with straight sides has 3 points and 8 words, and a curved
    // last side raises that to 6 and 10.
    if (line->IsClosed() && previous && first && (previous->outCurved || first->inCurved)) {
        point(previous->outX, previous->outY);
        point(first->inX, first->inY);
        point(first->x, first->y);
        segments.push_back(0x2001);
        segments.push_back(kEscapes[first->kind & 3]);
    }
    if (line->IsClosed()) segments.push_back(0x6001);
    segments.push_back(0x8000);
    ComplexArray& a = set->vertices;
    a.Free();
    // The count has 16 bits. A ring of n vertices yields up to 3n + 1 points, so kMaxLineVertices
    // has to stay low enough for that to fit.
    a.count = a.allocated = uint16_t(points.size()), a.elementSize = 4;
    if (uint8_t* data = a.Allocate())
        for (size_t i = 0; i < points.size(); ++i) StoreU32(data + 4 * i, points[i]);
    ComplexArray& s = set->segmentInfo;
    s.Free();
    s.count = s.allocated = uint16_t(segments.size()), s.elementSize = 2;
    if (uint8_t* data = s.Allocate())
        for (size_t i = 0; i < segments.size(); ++i) StoreU16(data + 2 * i, segments[i]);
}

void TextEffectProperties(ShapePropertySet* set, TextEffectObject* effect) {
    // ExportPresetShape sets the type when it knows the effect; 24 is the fallback.
    if (!ExportPresetShape(effect, set)) set->spt = 24;
    set->gtextUnicode.AssignHolder(effect->text);
    const TextEffectAttributes& a = effect->attributes;
    set->gtextFontName.Assign(a.fontName);
    // Indexed by the object's alignment; a value outside 0 to 5 is written as 1.
    static const int32_t kAlign[6] = {2, 1, 3, 5, 4, 0};
    Put(set, prop::gtextAlign, a.alignment >= 0 && a.alignment <= 5 ? kAlign[a.alignment] : 1);
    PutFixed(set, prop::gtextSize, a.fontSize / 100.0);
    PutFixed(set, prop::gtextSpacing, a.spacing / 100.0);
    PutFlag(set, flag::fGtext, true);
    PutFlag(set, flag::gtextFUnderline, a.styleFlags & kTextEffectUnderline);
    PutFlag(set, flag::gtextFItalic, a.styleFlags & kTextEffectItalic);
    PutFlag(set, flag::gtextFBold, a.styleFlags & kTextEffectBold);
    PutFlag(set, flag::gtextFNormailze, a.styleFlags & kTextEffectNormalised);
    PutFlag(set, flag::gtextFKern, a.styleFlags & kTextEffectKerning);
    PutFlag(set, flag::gtextFVertical, a.styleFlags & kTextEffectVertical);
    set->nativePresent[kNativeText] = 1;
    set->nativeText = a;
}

void PictureProperties(ShapePropertySet* set, PictureFrameObject* frame, const BlipStore* store) {
    set->spt = 75;
    // Overrides the value that ObjectToShapeProperties took from rotationLocked, so this call has
    // to come after it.
    PutFlag(set, flag::fLockRotation, true);
    if (frame->picture) {
        const int32_t blip = BlipNumber(store, frame->picture->uid);
        if (blip) Put(set, prop::pib, blip);
    }
    if (frame->sourceName.GetLength()) {
        set->pictureName.AssignHolder(frame->sourceName);
        Put(set, prop::pibFlags, frame->kept ? 2 : 2 | 0xC);
    }
    const PictureAttributes& a = frame->pictureAttributes;
    if (a.transparencyMode == 2) Put(set, prop::pictureTransparent, int32_t(a.transparentColour & 0xFFFFFF));
    // Crops are stored in ten-thousandths, so 2500 becomes 0.25. Contrast and gamma are divided by
    // 100 but brightness by 200, so a brightness of 100 becomes 0.5.
    PutFixed(set, prop::cropFromLeft, a.cropLeft / 10000.0);
    PutFixed(set, prop::cropFromRight, a.cropRight / 10000.0);
    PutFixed(set, prop::cropFromTop, a.cropTop / 10000.0);
    PutFixed(set, prop::cropFromBottom, a.cropBottom / 10000.0);
    PutFixed(set, prop::pictureContrast, a.contrast / 100.0);
    PutFixed(set, prop::pictureBrightness, a.brightness / 200.0);
    PutFixed(set, prop::pictureGamma, a.gamma / 100.0);
    PutFlag(set, flag::pictureGray, a.colourMode == 1);
    PutFlag(set, flag::pictureBiLevel, a.colourMode == 2);
    set->nativePresent[kNativePicture] = 1;
    // The attributes are copied as 13 plain integers. A field added to PictureAttributes would
    // make the copy below run past settings, so the build stops here instead.
    static_assert(sizeof(PictureAttributes) == sizeof set->nativePicture.settings, "picture settings");
    memcpy(set->nativePicture.settings, &a, sizeof a);
}

// What the object's presence masks say it does not hold itself goes unset.
void ApplyPresenceMasks(ShapePropertySet* set, const Shape* shape, const DrawObject* object) {
    // A clear bit unsets every property in its row. With a mask of 0x5 only fFilled and fillColor
    // survive out of those listed. The native blocks are not touched and keep the full values.
    // Objects that are not shapes skip this part and go straight to the text properties.
    if (shape) {
        const uint32_t m = shape->attributeMask;
        const struct {
            uint32_t bit;
            std::vector<int32_t> ids;
        } rows[] = {
            {0x4, {prop::fillColor}},
            {0x2, {prop::fillType}},
            {0x8, {prop::fillBackColor}},
            {0x10, {prop::fillOpacity}},
            {0x20, {prop::fillBlip}},
            {0x40, {prop::fillAngle, prop::fillFocus, prop::fillToLeft, prop::fillToTop, prop::fillToRight, prop::fillToBottom}},
            {0x100, {prop::lineDashing}},
            {0x200, {prop::lineColor}},
            {0x400, {prop::lineWidth}},
            {0x800, {prop::lineStyle, prop::lineStartArrowhead, prop::lineEndArrowhead, prop::lineStartArrowWidth,
                     prop::lineStartArrowLength, prop::lineEndArrowWidth, prop::lineEndArrowLength}},
            {0x4000, {prop::shadowColor, prop::shadowHighlight}},
            {0x8000, {prop::shadowOpacity}},
            {0x10000, {prop::shadowOffsetX, prop::shadowOffsetY, prop::shadowSecondOffsetX, prop::shadowSecondOffsetY,
                       prop::shadowScaleXToX, prop::shadowScaleYToX, prop::shadowScaleXToY, prop::shadowScaleYToY,
                       prop::shadowPerspectiveX, prop::shadowPerspectiveY, prop::shadowWeight, prop::shadowOriginX,
                       prop::shadowOriginY}},
            {0x40000, {prop::c3DExtrusionColor}},
            {0x200000, {prop::adjustValue0, prop::adjustValue0 + 1, prop::adjustValue0 + 2, prop::adjustValue0 + 3,
                        prop::adjustValue0 + 4, prop::adjustValue0 + 5, prop::adjustValue0 + 6, prop::adjustValue0 + 7,
                        prop::adjustValue0 + 8, prop::adjustValue0 + 9}},
        };
        for (const auto& row : rows)
            if (!(m & row.bit))
                for (int32_t id : row.ids) set->ResetProperty(id);
        // Flags of one group share a property id, so they are cleared one at a time through their
        // own slot, which leaves the rest of the group alone.
        if (!(m & 0x1)) set->Flag(flag::fFilled).present = 0;
        if (!(m & 0x80)) set->Flag(flag::fLine).present = 0;
        if (!(m & 0x2000)) set->Flag(flag::fShadow).present = 0;
        if (!(m & 0x20000)) set->Flag(flag::f3D).present = 0;
        // Bit 0x20 governs both forms of the fill picture, the store number in the table above and
        // the embedded one.
        if (!(m & 0x20)) set->embeddedFillPresent = 0;
    }
    const uint32_t t = object->presenceMask;
    const struct {
        uint32_t bit;
        // The bits go left, right, top, bottom, unlike the left, top, right, bottom order of
        // textMargins.
        int32_t id;
    } text[] = {{0x1, prop::anchorText}, {0x2, prop::cdirFont},    {0x4, prop::dxTextLeft},
                {0x8, prop::dxTextRight}, {0x10, prop::dxTextTop}, {0x20, prop::dxTextBottom}};
    for (const auto& row : text)
        if (!(t & row.bit)) set->ResetProperty(row.id);
    if (!(t & 0x40)) set->Flag(flag::fAutoTextMargin).present = 0;
}

}  // namespace

// An inch has 914400 EMU and 1200 of these units, so one unit is about 762 EMU: 120 gives 91440.
// The result fits 32 bits up to about 2.8 million units.
int32_t DocumentToEmu(int32_t length) { return Round(length / 0.001312336); }

void ObjectToShapeProperties(ShapePropertySet* set, DrawObject* object, int32_t anchorMode, const BlipStore* store) {
    // Expects a newly made set: empty names and a missing link leave the old ones in place, and
    // the shape flags are only or-ed or toggled, never cleared first.
    const int32_t type = object->GetTypeCode();
    // Names, hyperlink, the common block.
    if (object->name.GetLength()) set->name.AssignHolder(object->name);
    if (object->description.GetLength()) set->description.AssignHolder(object->description);
    if (object->hyperlink.kind != kLinkNone) set->link.Assign(object->hyperlink);
    set->nativePresent[kNativeCommon] = 1;
    set->nativeCommon.typeCode = type;
    set->nativeCommon.optionFlags = uint8_t(object->flags);
    set->nativeCommon.textBox[0] = object->automaticMargins;
    for (int k = 0; k < 4; ++k) set->nativeCommon.textBox[1 + k] = object->textMargins[k];
    set->nativeCommon.textBox[5] = object->textFrame;
    set->nativeCommon.textBox[6] = object->verticalAnchor;
    set->nativeCommon.textBox[7] = object->textDirection;
    // Text margins; a default margin that went through the conversion stays the default.
    PutFlag(set, flag::fAutoTextMargin, object->automaticMargins != 0);
    const int32_t margins[4] = {prop::dxTextLeft, prop::dxTextTop, prop::dxTextRight, prop::dxTextBottom};
    for (int k = 0; k < 4; ++k) {
        int32_t emu = DocumentToEmu(object->textMargins[k]);
        if (k % 2 == 0 && emu == 91439) emu = 91440;
        if (k % 2 == 1 && emu == 45719) emu = 45720;
        Put(set, margins[k], emu);
    }
    PutFlag(set, flag::fPrint, object->flags & kDrawFlagPrinted);
    // Flag 0x10 hides the object even when its visible flag is set.
    PutFlag(set, flag::fHidden, (object->flags & 0x10) ? true : !(object->flags & kDrawFlagVisible));
    PutFlag(set, flag::fLockAspectRatio, object->flags & kDrawFlagAspectLocked);
    PutFlag(set, flag::fFitShapeToText, object->flags & kDrawFlagGrowsToText);
    Put(set, prop::WrapText, object->textWrapping);
    // Rows are indexed by the text direction and hold txflTextFlow, then cdirFont: direction 1
    // gives 3 and 1. Any other direction leaves both unset.
    static const int32_t kFlow[4][2] = {{0, 0}, {3, 1}, {4, 2}, {2, 3}};
    if (object->textDirection >= 0 && object->textDirection <= 3) {
        Put(set, prop::txflTextFlow, kFlow[object->textDirection][0]);
        Put(set, prop::cdirFont, kFlow[object->textDirection][1]);
    }
    if (object->verticalAnchor >= 0 && object->verticalAnchor <= 2) Put(set, prop::anchorText, object->verticalAnchor);
    PutFlag(set, flag::fBehindDocument, object->hostItemData && HostIsBehindText(object->hostItemData) == 1);
    const int32_t wraps[4] = {prop::dxWrapDistLeft, prop::dyWrapDistTop, prop::dxWrapDistRight, prop::dyWrapDistBottom};
    for (int k = 0; k < 4; ++k) {
        int32_t emu = DocumentToEmu(object->wrapDistances[k]);
        if (k % 2 == 0 && emu == 114299) emu = 114300;
        Put(set, wraps[k], emu);
    }
    if (object->nextTextBox) Put(set, prop::hspNext, object->nextTextBox);
    PutFlag(set, flag::fLockPosition, object->positionLocked != 0);
    PutFlag(set, flag::fLockRotation, object->rotationLocked != 0);
    if (object->canvas) Put(set, prop::fNoDrawCanvas, 0);
    set->nativePresent[kNativeMargins] = 1;
    for (int k = 0; k < 4; ++k) set->nativeMargins[k] = object->wrapDistances[k];
    set->nativePlacement = object->hostItemData ? int32_t(HostGetWrapSide(object->hostItemData)) : 0;
    set->nativePresent[kNativeOrder] = 1;
    set->nativeOrder = object->orderKey;
    FillClientBlock(set, object, type);
    // The anchor.
    set->anchorKind = anchorMode;
    if (anchorMode == kAnchorModeRectangle) {
        // The frame before the turn: the reader turns it again.
        RECT r = {LONG(Round(object->geometry.left)), LONG(Round(object->geometry.top)), LONG(Round(object->geometry.right)),
                  LONG(Round(object->geometry.bottom))};
        RECT placed = {};
        // The host's rectangle replaces the frame only for an object that is not turned. A turned
        // one keeps its geometry, as does one whose host rectangle is missing or empty.
        if (object->hostItemData && HostGetItemRect(&placed, object->hostItemData) && !IsRectEmpty(&placed)) if (object->geometry.rotation == 0) r = placed;
        const LONG v[4] = {r.left, r.top, r.right, r.bottom};
        // Dividing by 0.012 makes the unit finer: 12 becomes 1000.
        for (int k = 0; k < 4; ++k) set->anchorRect[k] = Round(v[k] / 0.012);
    } else if (anchorMode == kAnchorModeChild) {
        const GroupAnchor& g = object->groupAnchor;
        // A child's anchor is a fraction of its group, so the group gets a fixed space of 10000 by
        // 10000; a left of 0.25 becomes 2500.
        set->groupRect[0] = set->groupRect[1] = 0;
        set->groupRect[2] = set->groupRect[3] = 10000;
        set->anchorRect[0] = Round(g.left * 10000), set->anchorRect[1] = Round(g.top * 10000);
        set->anchorRect[2] = Round(g.right * 10000), set->anchorRect[3] = Round(g.bottom * 10000);
    } else if (anchorMode == kAnchorModeClient && set->clientAnchor && object->hostItemData) {
        // The caller has to provide the clientAnchor buffer, large enough for what the host
        // stores, because its size is not passed on. Without a buffer or a host item nothing is
        // written.
        HostStoreItemData(object->hostItemData, set->clientAnchor);
    }
    set->nativePresent[kNativeRotationCentre] = 1;
    memcpy(set->nativeRotationCentre, &object->pivotX, 8);
    memcpy(set->nativeRotationCentre + 8, &object->pivotY, 8);
    // Office Drawing turns clockwise, the drawing objects counter-clockwise.
    Put(set, prop::rotation, DoubleToFixed(-object->geometry.rotation / kPi * 180));
    if (object->ownFlipHorizontal) set->shapeFlags |= fsp::fFlipH;
    if (object->ownFlipVertical) set->shapeFlags |= fsp::fFlipV;

    // The shape type and what goes with it.
    if (type == 19) {
        // This type and the groups below return early, so they get no fill, line, shadow or
        // volume, and the presence masks are not applied to them.
        set->spt = 201;
        PutFlag(set, flag::fLockRotation, true);
        return;
    }
    if (object->Kind() == kDrawGroupKind || type == 1) {
        set->spt = 0;
        return;
    }
    if (type >= 20 && type <= 29) {
        set->spt = 201;
        PutFlag(set, flag::fLockRotation, true);
        auto* control = static_cast<FormControlObject*>(object);
        set->nativePresent[kNativeControl] = 1;
        // The attributes are written to a memory stream and read back, so that controlRecord holds
        // their stored byte form and not the layout of the structure in memory.
        MemoryWriter record;
        WriteControlFontAttributes(&record, control->attributes);
        MemoryReader written(record);
        written.Read(set->controlRecord, kControlFontAttributesBytes);
        set->controlName.AssignHolder(control->caption);
        int32_t values[2] = {0, 0};
        const int n = control->GetValues(values);
        // Both words are written even when the control reports fewer than two values, so neither
        // is left undefined; a null result of the resize skips them.
        if (int32_t* words = set->ResizeControlParameters(2)) words[0] = n > 0 ? values[0] : 0, words[1] = n > 1 ? values[1] : 0;
        // List 0 is the destination and list 1 the source; the order is easy to swap by mistake.
        if (const ControlItemList* list = control->GetItemList(0)) set->destinationItems.CopyFrom(*list);
        if (const ControlItemList* list = control->GetItemList(1)) set->sourceItems.CopyFrom(*list);
        // These replace the text flags set further up from the object, so they have to stay behind
        // them.
        if (type == 20) PutFlag(set, flag::fFitShapeToText, false), PutFlag(set, flag::fAutoTextMargin, true);
        if (type == 21) PutFlag(set, flag::fLockText, true), PutFlag(set, flag::fAutoTextMargin, true);
        if (type == 20 || type == 23) {
            PutFlag(set, flag::fLine, false);
            PutFlag(set, flag::fShadow, false);
            // Controls of types 20 and 23 never pass through FillProperties; their background
            // comes from the control's own attributes.
            PutFlag(set, flag::fFilled, control->attributes.opaque != 0);
            if (control->attributes.opaque) Put(set, prop::fillColor, int32_t(control->attributes.backColor & 0xFFFFFF));
        }
        return;
    }
    // Null for an object that is not a shape; the connector loop and ApplyPresenceMasks both test
    // for that.
    Shape* shape = AsShape(object);
    if (shape) {
        set->nativePresent[kNativeParameters] = 1;
        for (int i = 0; i < 10; ++i) set->nativeAdjusts[i] = shape->adjusts[i];
        FillProperties(set, shape->fill, store);
        LineProperties(set, shape->line);
        ShadowProperties(set, shape->shadow);
        VolumeProperties(set, shape->volume, object);
    }
    if (type == kTypeLine) {
        set->spt = 20;
        // The flips say which way the line runs.
        if (const LineObject* line = AsLineObject(object))
            if (const LineVertex* first = line->GetAttachedItem()) {
                // A line's start is taken to be top left, so a start on the right or at the bottom
                // counts as a flip. It is toggled rather than set because a flip of the object's
                // own may already be in the flags, and two flips cancel out.
                if (first->x > 0) set->shapeFlags ^= fsp::fFlipH;
                if (first->y > 0) set->shapeFlags ^= fsp::fFlipV;
            }
    } else if (type == 11 || type == 12 || type == kTypeFreeform) {
        set->spt = 0;
        if (const LineObject* line = AsLineObject(object)) PolylineGeometry(set, line);
    } else if (type >= 13 && type <= 15) {
        const ConnectorObject* c = AsConnector(object);
        const int32_t route = c ? c->bendCount : 0;
        // Type 13 is always 32; the others add the bend count to their base, so type 14 with 2
        // bends gives 35 and type 15 with 1 bend gives 38.
        set->spt = type == 13 ? 32 : type == 14 ? 33 + route : 37 + route;
        Put(set, prop::cxstyle, type - 13);
        for (int i = 0; i < 3 && shape; ++i) {
            double x = 0, y = 0;
            shape->GetHandlePosition(i, &x, &y);
            // Only the handle's x is kept, moved from -1 to 1 onto 0 to 21600: 0 becomes 10800 and
            // 0.5 becomes 16200.
            Put(set, prop::adjustValue0 + i, Round(x * 10800 + 10800));
        }
        set->shapeFlags |= fsp::fConnector;
    } else if (TextEffectObject* effect = AsTextEffect(object)) {
        TextEffectProperties(set, effect);
    } else if (PictureFrameObject* frame = AsPictureFrame(object)) {
        PictureProperties(set, frame, store);
        OleFrameObject* ole = type >= kTypeOleFrameFirst && type <= kTypeOleFrameLast ? AsOleFrame(object) : nullptr;
        if (ole && ole->item && ole->container) {
            // A live object travels with its data: the set names it, not owning it.
            const int32_t handle = int32_t(reinterpret_cast<intptr_t>(ole->item));
            set->shapeFlags |= fsp::fOleShape;
            set->oleStorage = ole->container;
            set->oleItem = ole->item;
            // oleOwned starts at 1, with which the set would free an item that the frame still
            // uses.
            set->oleOwned = 0;
            // These bytes have to follow FillClientBlock, which zeroes the record. Offset 14 is
            // the value that OleMarker reads back, and pictureId repeats the handle below.
            StoreU32(set->client.bytes + 10, uint32_t(handle));
            StoreU32(set->client.bytes + 14, 1);
            StoreU32(set->client.bytes + 18, ole->IsShownAsIcon() ? 1 : 0);
            PutFlag(set, flag::fOleIcon, ole->IsShownAsIcon() != 0);
            Put(set, prop::pictureId, handle);
        } else if (type >= kTypeOleFrameFirst && type <= kTypeOleFrameLast) {
            // An OLE frame without a live item is identified by the object's id instead, and its
            // client record keeps an OLE marker of 0.
            Put(set, prop::pictureId, int32_t(object->id));
        }
    } else if (type == kTypeTextBox) {
        set->spt = 202;
    } else if (type >= 100) {
        // Types from 100 up are tried as presets, and 1 is the fallback, as it is for the types
        // that no branch names.
        if (!ExportPresetShape(object, set)) set->spt = 1;
    } else {
        set->spt = 1;
    }
    ApplyPresenceMasks(set, shape, object);
}
