// Optional property slots of shape property sets: a flag that tells
// whether the property was given, and its value.
#pragma once
#include <cstdint>

// WideStringEquals, over the text slots, is base/text_holder.h's.
#include "base/text_holder.h"
#include "docstruct/property_slot.h"

static_assert(sizeof(PropertySlot<int32_t>) == 8);

// The value kinds of the scalar properties, each a type of its own so that a
// slot of one kind can't be read as another; the values are those of the
// Office Drawing binary format.
enum class WrapMode : int32_t {};
enum class TextAnchor : int32_t {};     // 0 to 9
enum class TextFlow : int32_t {};
enum class FontDirection : int32_t {};  // 0 to 3
enum class TextAlignment : int32_t {};
enum class PictureFlags : uint32_t {};
enum class ShapeColour : uint32_t {};
enum class FillType : int32_t {};    // 0 to 9
enum class ShadeType : uint32_t {};  // bit set
enum class LineType : int32_t {};
enum class LineStyle : int32_t {};   // 0 to 4
enum class DashStyle : int32_t {};   // 0 to 10
enum class Arrowhead : int32_t {};   // 0 to 5
enum class ArrowWidth : int32_t {};
enum class ArrowLength : int32_t {};
enum class ShadowType : int32_t {};  // 0 to 5
enum class RenderMode3D : int32_t {};

using IntegerSlot = PropertySlot<int32_t>;  // integers, fixed point, EMU lengths
using BooleanSlot = PropertySlot<int32_t>;  // tested for non-zero
using WrapModeSlot = PropertySlot<WrapMode>;
using TextAnchorSlot = PropertySlot<TextAnchor>;
using TextFlowSlot = PropertySlot<TextFlow>;
using FontDirectionSlot = PropertySlot<FontDirection>;
using TextAlignmentSlot = PropertySlot<TextAlignment>;
using PictureFlagsSlot = PropertySlot<PictureFlags>;
using ColourSlot = PropertySlot<ShapeColour>;
using FillTypeSlot = PropertySlot<FillType>;
using ShadeTypeSlot = PropertySlot<ShadeType>;
using LineTypeSlot = PropertySlot<LineType>;
using LineStyleSlot = PropertySlot<LineStyle>;
using DashStyleSlot = PropertySlot<DashStyle>;
using ArrowheadSlot = PropertySlot<Arrowhead>;
using ArrowWidthSlot = PropertySlot<ArrowWidth>;
using ArrowLengthSlot = PropertySlot<ArrowLength>;
using ShadowTypeSlot = PropertySlot<ShadowType>;
using RenderMode3DSlot = PropertySlot<RenderMode3D>;
static_assert(sizeof(ColourSlot) == 8 && sizeof(FillTypeSlot) == 8);

// The scalar properties of a shape property set, each in the slot of its
// value kind. Text properties (gtextUNICODE, gtextFont, pibName,
// fillBlipName) and array properties (pVertices, pSegmentInfo, pArcInfo,
// fillShadeColors) are held by the property set itself, not in slots.
struct ShapePropertySlots {
    // Transform, text box and links.
    IntegerSlot rotation, lTxid, dxTextLeft, dxTextTop, dxTextRight, dxTextBottom, hspNext, hspMaster;
    TextAnchorSlot anchorText;
    TextFlowSlot txflTextFlow;
    FontDirectionSlot cdirFont;
    WrapModeSlot WrapText;
    IntegerSlot dxWrapDistLeft, dyWrapDistTop, dxWrapDistRight, dyWrapDistBottom;
    // Text effects.
    IntegerSlot gtextSize, gtextSpacing;
    TextAlignmentSlot gtextAlign;
    // Picture.
    IntegerSlot cropFromTop, cropFromBottom, cropFromLeft, cropFromRight, pib, pictureContrast, pictureBrightness,
        pictureGamma, pictureId;
    PictureFlagsSlot pibFlags;
    ColourSlot pictureTransparent;
    // Geometry.
    IntegerSlot geoLeft, geoTop, geoRight, geoBottom;
    IntegerSlot adjustValues[10];
    // Fill.
    FillTypeSlot fillType;
    ColourSlot fillColor, fillBackColor;
    IntegerSlot fillOpacity, fillBackOpacity, fillBlip, fillAngle, fillFocus, fillToLeft, fillToTop, fillToRight,
        fillToBottom;
    PictureFlagsSlot fillBlipFlags;
    ShadeTypeSlot fillShadeType;
    // Line.
    ColourSlot lineColor;
    IntegerSlot lineWidth;
    LineTypeSlot lineType;
    LineStyleSlot lineStyle;
    DashStyleSlot lineDashing;
    ArrowheadSlot lineStartArrowhead, lineEndArrowhead;
    ArrowWidthSlot lineStartArrowWidth, lineEndArrowWidth;
    ArrowLengthSlot lineStartArrowLength, lineEndArrowLength;
    // Shadow.
    ShadowTypeSlot shadowType;
    ColourSlot shadowColor, shadowHighlight;
    IntegerSlot shadowOpacity, shadowOffsetX, shadowOffsetY, shadowSecondOffsetX, shadowSecondOffsetY, shadowScaleXToX,
        shadowScaleYToX, shadowScaleXToY, shadowScaleYToY, shadowPerspectiveX, shadowPerspectiveY, shadowWeight,
        shadowOriginX, shadowOriginY;
    // 3-D.
    IntegerSlot c3DSpecularAmt, c3DDiffuseAmt, c3DShininess, c3DEdgeThickness, c3DExtrudeForward, c3DExtrudeBackward,
        c3DExtrudePlane, c3DXRotationAngle, c3DYRotationAngle, c3DRotationAxisX, c3DRotationAxisY, c3DRotationAxisZ,
        c3DRotationAngle, c3DRotationCenterX, c3DRotationCenterY, c3DRotationCenterZ, c3DXViewpoint, c3DYViewpoint,
        c3DZViewpoint, c3DOriginX, c3DOriginY, c3DSkewAngle, c3DSkewAmount, c3DAmbientIntensity, c3DKeyX, c3DKeyY,
        c3DKeyZ, c3DKeyIntensity, c3DFillX, c3DFillY, c3DFillZ, c3DFillIntensity;
    ColourSlot c3DExtrusionColor;
    RenderMode3DSlot c3DRenderMode;
    // Drawing canvas.
    BooleanSlot fNoDrawCanvas;
};
