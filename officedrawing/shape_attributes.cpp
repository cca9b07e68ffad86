/*
 * Turns the properties of one Office Drawing shape into the fill, line, volume and shadow
 * attributes of a drawing object. The four functions share a pattern: a native record in the set
 * is copied whole, otherwise the matching on/off flag decides, and a cleared flag only sets
 * present to 0. When the flag is on, the properties are converted one by one. Unknown codes and
 * some conditional values leave a field as it was, so the caller must pass structures that already
 * hold usable values. The fill function also adds pictures it needs to the process-wide picture
 * store.
 */
#include "officedrawing/shape_attributes.h"

#include <cmath>
#include <cstring>

#include "officedrawing/blip_store.h"
#include "officedrawing/shape_objects.h"
#include "officedrawing/shape_properties.h"
#include "pictures/picture_record.h"

namespace {

// Dividing radians by this and multiplying by 18000 gives hundredths of a degree, the unit of the
// angles computed below.
constexpr double kPi = 3.14159265359;

double Fixed(const ShapePropertySet& set, int32_t id) { return FixedToDouble(set.Value(id)); }

// The cast cuts towards zero, so the half is added with the value's own sign: 2.5 becomes 3 and
// -2.5 becomes -3.
int32_t RoundHalfAway(double v) { return int32_t(v >= 0 ? v + 0.5 : v - 0.5); }

COLORREF Colour(const ShapePropertySet& set, int32_t id) { return set.DecodeShapeColor(uint32_t(set.Value(id))); }

void SwapColours(FillAttributes* fill) {
    const COLORREF c = fill->color;
    fill->color = fill->color2;
    fill->color2 = c;
    // Stop colours are exchanged from the outside inwards while the positions stay in place. With
    // an odd count the middle stop keeps its colour: A, B, C becomes C, B, A.
    for (int32_t k = 0; k < fill->stopCount / 2; ++k) {
        COLORREF& a = fill->stops[k].colour;
        COLORREF& b = fill->stops[fill->stopCount - 1 - k].colour;
        const COLORREF t = a;
        a = b, b = t;
    }
}

int32_t ArrowKind(int32_t v, int32_t old) {
    switch (v) {
        case 0: return 0;
        case 1: return 2;
        case 2: return 1;
        case 3: return 6;
        case 4: return 4;
        case 5: return 3;
        // An unknown arrowhead code keeps the kind the caller already had.
        default: return old;
    }
}

int32_t ArrowSize(int32_t v, int32_t old) { return v == 0 ? 75 : v == 1 ? 100 : v == 2 ? 150 : old; }

void LightAngles(int32_t x, int32_t y, int32_t z, int32_t intensity, VolumeLight* light) {
    light->intensity = intensity / 1000;
    // Converted to double before multiplying, because the squares of these coordinates can exceed
    // 32 bits.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    // A zero direction would divide by zero; with n = 1 both angles come out as 0.
    if (n < 1e-6) n = 1;
    // Each angle is the arcsine of one component of the unit vector. For x = 50000, y = 0, z =
    // 10000, x / n is about 0.98, which gives 7869, or 78.69 degrees.
    light->angleA = int32_t(std::asin(x / n) / kPi * 18000);
    light->angleB = int32_t(std::asin(y / n) / kPi * 18000);
}

int32_t Sign(int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

void FillFromShapeProperties(const ShapePropertySet& set, const BlipStore* blips, FillAttributes* fill) {
    const int32_t fillBlip = set.Value(prop::fillBlip);
    if (set.nativePresent[kNativeFill]) {
        *fill = set.nativeFill;
        // The low 16 bits of the property count pictures from 1 and the store counts from 0, so 3
        // means picture 2. The id in the native record is replaced by that of the stored picture.
        if (blips && fillBlip > 0)
            if (const PictureRecord* p = blips->GetPicture((fillBlip & 0xFFFF) - 1)) memcpy(fill->pictureId, p->uid, 16);
    } else if (!set.Flag(flag::fFilled).value) {
        // Returns before the picture step at the end, so a shape without a fill adds nothing to
        // the picture store.
        fill->present = 0;
        return;
    } else {
        const int32_t type = set.Value(prop::fillType);
        fill->present = 1;
        fill->color = Colour(set, prop::fillColor);
        // For types 0, 2, 3 and 9 the second colour is not read and stays as the caller set it.
        if (type != 0 && type != 2 && type != 3 && type != 9) fill->color2 = Colour(set, prop::fillBackColor);
        // Opacity is a fraction and transparency a percentage: 0.75 becomes 25.
        fill->transparency = 100 - int32_t(Fixed(set, prop::fillOpacity) * 100);
        fill->transparency2 = 100 - int32_t(Fixed(set, prop::fillBackOpacity) * 100);
        fill->gradientSpread = 120;
        const ComplexArray& shades = set.fillShadeColors;
        fill->stopCount = 0;
        if (shades.count >= 3 && shades.data && shades.elementSize == 8) {
            // The first and last array elements are not taken as stops, so five elements give
            // three stops, read from indices 1 to 3. The cap keeps the loop within the fixed stops
            // array.
            fill->stopCount = shades.count - 2 < kMaxGradientStops ? shades.count - 2 : kMaxGradientStops;
            for (int32_t k = 1; k <= fill->stopCount; ++k) {
                const uint8_t* e = shades.GetElement(k);
                // Elements are two little-endian 32-bit numbers, colour then position. Building
                // them from bytes needs no alignment, and the top byte is widened first so that
                // the shift cannot reach a sign bit.
                const uint32_t colour = uint32_t(e[0] | e[1] << 8 | e[2] << 16) | uint32_t(e[3]) << 24;
                const int32_t position = int32_t(uint32_t(e[4] | e[5] << 8 | e[6] << 16) | uint32_t(e[7]) << 24);
                // A 16.16 fraction becomes a percentage: 32768 gives 50. The 64-bit product avoids
                // overflow.
                fill->stops[k - 1].position = int32_t(int64_t(position) * 100 / 65536);
                fill->stops[k - 1].colour = set.DecodeShapeColor(colour);
            }
        }
        double a = Fixed(set, prop::fillAngle);
        // A negative angle is turned by half a circle before the quarter turn is added: -45
        // becomes 135 and then 225. Only angles below -270 are still negative after that, such as
        // -300, which gives -30 and then 330.
        if (a < 0) a += 180;
        fill->angle = int32_t(a) + 90;
        if (fill->angle < 0) fill->angle += 360;
        bool swap = false;
        const int32_t focus = set.Value(prop::fillFocus);
        switch (type) {
            case 0:
            case 9: fill->kind = kFillSolid; break;
            case 1:
            case 2:
            case 3: {
                fill->kind = type == 1 ? kFillPattern : kFillPicture;
                // An embedded picture takes precedence over the numbered one. If neither is found,
                // the picture id is left unchanged.
                if (set.embeddedFillPresent) {
                    memcpy(fill->pictureId, set.embeddedFillId, 16);
                } else if (const PictureRecord* p = blips ? blips->GetPicture((fillBlip & 0xFFFF) - 1) : nullptr) {
                    memcpy(fill->pictureId, p->uid, 16);
                }
                fill->pictureMode = type == 3 ? 1 : 0;
                break;
            }
            case 4:
            case 7: {
                fill->kind = kFillLinear;
                // d runs from -100 at focus 0 to 100 at focus 100 or -100, and is 0 at 50 or -50.
                const double d = 2.0 * std::abs(focus) - 100, s = std::sin(a * kPi / 180), c = std::cos(a * kPi / 180);
                // Dividing by the larger component puts the centre on the edge of a square instead
                // of a circle: angle 0 with focus 100 gives (0, 100). Sine and cosine are never
                // both zero, so m is not zero.
                const double m = std::fmax(std::fabs(s), std::fabs(c));
                fill->centerX = int32_t(s / m * d);
                fill->centerY = int32_t(c / m * d);
                // Read again because a has already been turned by 180 for negative angles, and the
                // test needs the original sign.
                const int32_t raw = set.Value(prop::fillAngle);
                swap = (raw == 0 && focus == -50) || (raw < 0 && focus == 50);
                break;
            }
            case 5:
            case 6:
                fill->kind = type == 5 ? kFillRectangular : kFillShape;
                // Maps 0 to 1 onto -100 to 100, so 0.5 is the centre, 0.
                fill->centerX = int32_t(Fixed(set, prop::fillToLeft) * 200 - 100);
                fill->centerY = int32_t(Fixed(set, prop::fillToTop) * 200 - 100);
                if (type == 5) fill->angle = 0;
                swap = type == 5 || focus > 50;
                break;
            default: break;
        }
        // These explicit colours replace the ones decoded above; -1 means not set. They are
        // applied before the swap so that it acts on the final colours.
        if (set.Value(prop::clwShadeFg) != -1) fill->color = COLORREF(set.Value(prop::clwShadeFg) & 0xFFFFFF);
        if (set.Value(prop::clwShadeBg) != -1) fill->color2 = COLORREF(set.Value(prop::clwShadeBg) & 0xFFFFFF);
        const int32_t pattern = set.Value(prop::clwPattern);
        static const int kPatterns[12] = {17, 16, 46, 18, 19, 43, 13, 12, 44, 20, 21, 42};
        // The pattern number overrides the kind chosen from the fill type: 0 removes the fill, 1
        // makes it solid, and 2 to 13 index the table, so 2 selects built-in pattern 17. Other
        // values change nothing.
        if (pattern == 0) {
            fill->present = 0;
        } else if (pattern == 1) {
            fill->kind = kFillSolid;
        } else if (pattern >= 2 && pattern <= 13) {
            if (const uint8_t* id = GetBuiltInPatternID(kPatterns[pattern - 2])) {
                fill->kind = kFillPattern;
                fill->pictureMode = 0;
                memcpy(fill->pictureId, id, 16);
            }
        }
        if (swap) SwapColours(fill);
    }
    // A picture the process does not know yet joins the picture store.
    if (fill->present && (fill->kind == kFillPattern || fill->kind == kFillPicture) && blips) {
        // Reached by native fills too, since that branch does not return. The picture is copied
        // over only if the blip store has it; otherwise the id stays without an entry.
        PictureStore* store = GetPictureStore();
        if (!FindPictureByUID(store, fill->pictureId)) {
            const int32_t i = blips->FindByUid(fill->pictureId);
            if (i >= 0) PictureStoreAdd(store, blips->GetPicture(i), 0);
        }
    }
}

void LineFromShapeProperties(const ShapePropertySet& set, int32_t objectType, LineAttributes* line) {
    if (set.nativePresent[kNativeOutline]) {
        *line = set.nativeLine;
        return;
    }
    if (!set.Flag(flag::fLine).value) {
        line->present = 0;
        return;
    }
    line->present = 1;
    line->color = Colour(set, prop::lineColor);
    line->width = EmuToDocument(set.Value(prop::lineWidth));
    // Starting widths for the line styles below; style 1 uses them as they are, while 2, 3 and 4
    // replace those they need.
    line->lineWidths[0] = line->lineWidths[1] = line->lineWidths[2] = 35;
    line->lineGap = 30;
    switch (set.Value(prop::lineStyle)) {
        case 0: line->lineCount = 1; break;
        case 1: line->lineCount = 2; break;
        case 2: line->lineCount = 2, line->lineWidths[0] = 20, line->lineWidths[1] = 50; break;
        case 3: line->lineCount = 2, line->lineWidths[0] = 50, line->lineWidths[1] = 20; break;
        case 4: line->lineCount = 3, line->lineWidths[0] = 20, line->lineWidths[1] = 35, line->lineWidths[2] = 20; break;
        default: break;
    }
    // A 3D shape has no outline of its own. The remaining fields are still filled in, but no later
    // step sets present back to 1.
    if (set.Flag(flag::f3D).value) {
        line->present = 0;
    } else {
        // Indexed by the dashing code; several codes share one dash style, for example 2 and 5. A
        // code outside 0 to 10 keeps the previous style.
        static const int32_t kDashes[11] = {0, 2, 1, 5, 7, 1, 3, 4, 5, 6, 9};
        const int32_t dashing = set.Value(prop::lineDashing);
        if (dashing >= 0 && dashing <= 10) line->dashStyle = kDashes[dashing];
    }
    line->startArrow = ArrowKind(set.Value(prop::lineStartArrowhead), line->startArrow);
    line->endArrow = ArrowKind(set.Value(prop::lineEndArrowhead), line->endArrow);
    line->startArrowWidth = ArrowSize(set.Value(prop::lineStartArrowWidth), line->startArrowWidth);
    line->startArrowLength = ArrowSize(set.Value(prop::lineStartArrowLength), line->startArrowLength);
    line->endArrowWidth = ArrowSize(set.Value(prop::lineEndArrowWidth), line->endArrowWidth);
    line->endArrowLength = ArrowSize(set.Value(prop::lineEndArrowLength), line->endArrowLength);
    const int32_t typ = set.Value(prop::clwLineTyp), thicks = set.Value(prop::clwLineThicks);
    // Used only when both properties are set, and then replaces the style chosen above. Each packs
    // two 16-bit numbers: 0x00140002 means two lines with a gap of 20.
    if (typ != -1 && thicks != -1) {
        line->lineCount = typ & 0xFFFF;
        line->lineGap = int32_t(uint32_t(typ) >> 16);
        line->lineWidths[0] = thicks & 0xFFFF;
        line->lineWidths[1] = int32_t(uint32_t(thicks) >> 16);
        line->color = COLORREF(set.Value(prop::clwLineColor) & 0xFFFFFF);
        // A count of zero means no line, but the count itself is put back to 1.
        if (line->lineCount == 0) line->lineCount = 1, line->present = 0;
    }
    // For these object types the default of the line flag is not enough. The outline stays only if
    // the flag or a line colour was stored explicitly.
    const bool frame = objectType == 17 || (objectType >= 50 && objectType <= 58);
    if (frame && !set.Flag(flag::fLine).present && !set.IsSet(prop::lineColor)) line->present = 0;
}

void VolumeFromShapeProperties(const ShapePropertySet& set, VolumeAttributes* volume) {
    if (set.nativePresent[kNativeVolume]) {
        *volume = set.nativeVolume;
        return;
    }
    if (!set.Flag(flag::f3D).value) {
        volume->present = 0;
        return;
    }
    volume->present = 1;
    volume->wireframe = set.Value(prop::c3DRenderMode) == 1 ? 1 : 0;
    volume->edgeWidth = EmuToDocument(set.Value(prop::c3DEdgeThickness));
    volume->depth = EmuToDocument(set.Value(prop::c3DExtrudeBackward));
    volume->rotationX = int32_t(Fixed(set, prop::c3DXRotationAngle) * 100);
    // The rotation about y has the opposite sign here: 25.5 degrees becomes -2550.
    volume->rotationY = -int32_t(Fixed(set, prop::c3DYRotationAngle) * 100);
    volume->extrusionColor = Colour(set, prop::c3DExtrusionColor);
    volume->useFillColor = uint32_t(set.Value(prop::c3DExtrusionColor)) == 0x100000F7u ? 1 : 0;
    volume->lightFront = set.Value(prop::fillType) == 0 ? 1 : 0;
    volume->perspective = set.Flag(flag::fc3DParallel).value ? 0 : 1;
    volume->viewDistance = EmuToDocument(set.Value(prop::c3DZViewpoint));
    // Skew arrives as a direction and an amount relative to 100 and leaves as two angles. Amount
    // 50 in direction 0 gives skewX = -2656 and skewY = 0.
    const double t = Fixed(set, prop::c3DSkewAngle) * kPi / 180;
    const double k = set.Value(prop::c3DSkewAmount);
    volume->skewX = -int32_t(std::atan2(k * std::cos(t), 100) / kPi * 18000);
    volume->skewY = int32_t(std::atan2(k * std::sin(t), 100) / kPi * 18000);
    volume->specular = int32_t(Fixed(set, prop::c3DSpecularAmt) * 100);
    volume->diffuse = int32_t(Fixed(set, prop::c3DDiffuseAmt) * 100);
    volume->ambient = set.Value(prop::c3DAmbientIntensity) / 1000;
    LightAngles(set.Value(prop::c3DKeyX), set.Value(prop::c3DKeyY), set.Value(prop::c3DKeyZ),
                set.Value(prop::c3DKeyIntensity), &volume->lights[0]);
    LightAngles(set.Value(prop::c3DFillX), set.Value(prop::c3DFillY), set.Value(prop::c3DFillZ),
                set.Value(prop::c3DFillIntensity), &volume->lights[1]);
}

void ShadowFromShapeProperties(const ShapePropertySet& set, ShadowAttributes* shadow) {
    if (set.nativePresent[kNativeShadow]) {
        *shadow = set.nativeShadow;
        return;
    }
    if (!set.Flag(flag::fShadow).value) {
        shadow->present = 0;
        return;
    }
    shadow->present = 1;
    const int32_t perspectiveY = set.Value(prop::shadowPerspectiveY);
    shadow->perspective = perspectiveY != 0 ? 1 : 0;
    // Numbers a three by three grid by row and column: both origins negative give 0, both zero
    // give 4, both positive give 8.
    shadow->anchor = 3 * Sign(set.Value(prop::shadowOriginY)) + Sign(set.Value(prop::shadowOriginX)) + 4;
    shadow->sets[0].color = Colour(set, prop::shadowColor);
    // The second layer is filled in first and serves as the pattern for the first one.
    ShadowSet& s = shadow->sets[1];
    s.color = Colour(set, prop::shadowHighlight);
    s.transparency = int32_t((1 - Fixed(set, prop::shadowOpacity)) * 100);
    s.offsetX = EmuToDocument(set.Value(prop::shadowOffsetX));
    s.offsetY = EmuToDocument(set.Value(prop::shadowOffsetY));
    s.scaleX = RoundHalfAway(Fixed(set, prop::shadowScaleXToX) * 100);
    s.scaleY = RoundHalfAway(Fixed(set, prop::shadowScaleYToY) * 100);
    // The shear factor becomes an angle, rounded here rather than cut: 0.5 gives 2657.
    s.skew = RoundHalfAway(std::atan(Fixed(set, prop::shadowScaleYToX)) / kPi * 18000);
    const COLORREF firstColour = shadow->sets[0].color;
    // The copy overwrites the colour of the first layer, hence the saved value. It must come
    // before the switch, which changes the offsets of the second layer only.
    shadow->sets[0] = s;
    shadow->sets[0].color = firstColour;
    // Also guards the division; without perspective the distance keeps the caller's value.
    if (perspectiveY != 0) {
        const double distance = set.Value(prop::shadowWeight) / FixedToDouble(perspectiveY) * 0.001312336;
        shadow->perspectiveDistance = RoundHalfAway(distance);
    }
    switch (set.Value(prop::shadowType)) {
        case 0:
        case 2: shadow->layerCount = 1; break;
        case 1:
            shadow->layerCount = 2;
            s.offsetX = EmuToDocument(set.Value(prop::shadowSecondOffsetX));
            s.offsetY = EmuToDocument(set.Value(prop::shadowSecondOffsetY));
            break;
        case 5:
            shadow->layerCount = 2;
            // The second layer is mirrored to the opposite side: offsets (200, 100) become (-200,
            // -100).
            s.offsetX = -s.offsetX, s.offsetY = -s.offsetY;
            break;
        case 3:
        // Types 3 and 4 are imported without a shadow.
        case 4: shadow->layerCount = 1, shadow->present = 0; break;
        default: break;
    }
}
