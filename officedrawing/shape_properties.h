// Everything known about one Office Drawing shape while it travels between
// a record stream and a drawing object: its identity (FSP), the host's
// client record and anchor, one optional value for every known property,
// an embedded fill picture, the blocks of the own "native properties"
// record, the OLE item and the data of a form control.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/hyperlink.h"
#include "base/text_holder.h"
#include "drawing/forms/control_item_list.h"
#include "drawing/render/attribute_records.h"
#include "officedrawing/shape_values.h"

class MemoryReader;
class MemoryWriter;

// How the text wraps around a shape (the layout's kWrap* bits) from the wrap
// code both formats store (RTF's \shpwr, the wr bits of Word's FSPA): 1 above
// and below it, 0 and 2 around its box, 4 and 5 around its outline; 3 (in
// front of or behind the text) and others leave the text whole (0).
uint16_t TextWrapOfCode(int32_t code);

// Property ids (the names as the system stores them).
namespace prop {
enum : int32_t {
    rotation = 4,
    boolSetProtection = 127,
    lTxid = 128, dxTextLeft, dxTextTop, dxTextRight, dxTextBottom, WrapText,
    anchorText = 135, txflTextFlow, cdirFont, hspNext,
    boolSetText = 191, gtextUNICODE = 192, gtextAlign = 194, gtextSize, gtextSpacing, gtextFont,
    boolSetGeotext = 255,
    cropFromTop = 256, cropFromBottom, cropFromLeft, cropFromRight, pib, pibName, pibFlags,
    pictureTransparent, pictureContrast, pictureBrightness, pictureGamma, pictureId,
    boolSetBlip = 319,
    geoLeft = 320, geoTop, geoRight, geoBottom, shapePath, pVertices, pSegmentInfo,
    adjustValue0 = 327,  // adjustValues[0] .. [9]: 327 .. 336
    pArcInfo = 337,
    fNoDrawCanvas = 344,
    boolSetGeometry = 383,
    fillType = 384, fillColor, fillOpacity, fillBackColor, fillBackOpacity,
    fillBlip = 390, fillBlipName, fillBlipFlags,
    fillAngle = 395, fillFocus, fillToLeft, fillToTop, fillToRight, fillToBottom,
    fillRectLeft, fillRectTop, fillRectRight, fillRectBottom,
    fillShadeColors = 407, fillShadeType = 412,
    boolSetFill = 447,
    lineColor = 448, lineType = 452, lineWidth = 459, lineStyle = 461, lineDashing = 462,
    lineStartArrowhead = 464, lineEndArrowhead, lineStartArrowWidth, lineStartArrowLength,
    lineEndArrowWidth, lineEndArrowLength,
    boolSetLine = 511,
    shadowType = 512, shadowColor, shadowHighlight, shadowOpacity = 516, shadowOffsetX, shadowOffsetY,
    shadowSecondOffsetX, shadowSecondOffsetY, shadowScaleXToX, shadowScaleYToX, shadowScaleXToY,
    shadowScaleYToY, shadowPerspectiveX, shadowPerspectiveY, shadowWeight, shadowOriginX, shadowOriginY,
    boolSetShadow = 575,
    c3DSpecularAmt = 640, c3DDiffuseAmt, c3DEdgeThickness = 643, c3DExtrudeForward, c3DExtrudeBackward,
    c3DExtrusionColor = 647,
    boolSet3d = 703,
    c3DYRotationAngle = 704, c3DXRotationAngle, c3DRenderMode = 713, c3DXViewpoint = 715, c3DYViewpoint,
    c3DZViewpoint, c3DOriginX, c3DOriginY, c3DSkewAngle, c3DSkewAmount, c3DAmbientIntensity, c3DKeyX,
    c3DKeyY, c3DKeyZ, c3DKeyIntensity, c3DFillX, c3DFillY, c3DFillZ, c3DFillIntensity,
    boolSet3dStyle = 767,
    hspMaster = 769, cxstyle = 771, bwMode = 772,
    clwShadeFg = 798, clwShadeBg, clwPattern, clwChartID = 802, clwTextID, clwLineTyp = 806,
    clwLineThicks, clwLineColor = 814, clwFlags = 818, clwPicFg, clwPicBg,
    boolSetShape = 831,
    wzName = 896, wzDescription, hlink,
    dxWrapDistLeft = 900, dyWrapDistTop, dxWrapDistRight, dyWrapDistBottom,
    boolSetGroupShape = 959,
};
}  // namespace prop

// The flags of the boolean groups, one slot each, in the groups' order.
namespace flag {
enum : int32_t {
    fLockAgainstGrouping, fLockAdjustHandles, fLockText, fLockVertices, fLockCropping, fLockAgainstSelect,
    fLockPosition, fLockAspectRatio, fLockRotation,
    fFitTextToShape, fFitShapeToText, fAutoTextMargin,
    gtextFUnderline, gtextFItalic, gtextFBold, gtextFNormailze, gtextFKern, gtextFVertical, fGtext,
    pictureActive, pictureBiLevel, pictureGray,
    fNoFillHitTest, fillShape, fFilled,
    fLine,
    fShadow,
    f3D,
    fc3DParallel,
    fOleIcon, fPreferRelativeResize, fBackground,
    fBehindDocument, fHidden, fPrint,
    kCount
};
}  // namespace flag

// FSP flags (the set's shapeFlags).
namespace fsp {
constexpr uint32_t fGroup = 0x1, fChild = 0x2, fPatriarch = 0x4, fDeleted = 0x8, fOleShape = 0x10, fHaveMaster = 0x20,
                   fFlipH = 0x40, fFlipV = 0x80, fConnector = 0x100, fHaveAnchor = 0x200, fBackground = 0x400,
                   fHaveSpt = 0x800;
}  // namespace fsp
constexpr int32_t kShapeTypeNil = 4095;

enum PropertyKind : int32_t {
    kPropLong = 1,
    kPropFixed = 2,
    kPropColor = 3,
    kPropGroup = 4,
    kPropArray = 5,
    kPropString = 6,
    kPropHyperlink = 7,
};

struct PropertyDescriptor {
    int32_t id;
    int32_t kind;
    const char* name;
    int32_t slot;  // index of the value slot (kinds 1..3), the group (kind 4), else -1
    int32_t defaultValue;
};
// One entry of an FOPT property table.
struct PropertyEntry {
    uint16_t opid;
    uint32_t op;
};

// 1 and the descriptor when the id is known, else 0.
int FindPropertyDescriptor(int32_t id, PropertyDescriptor* out);
constexpr int32_t kBoolGroupCount = 12;

// The host's per-shape record: a block for the host and a 16-bit value.
struct ShapeClientRecord {
    uint8_t bytes[534];
    uint16_t Kind() const { return uint16_t(bytes[0] | bytes[1] << 8); }
    void SetKind(uint16_t kind) { bytes[0] = uint8_t(kind), bytes[1] = uint8_t(kind >> 8); }
    uint16_t Flags() const { return uint16_t(bytes[6] | bytes[7] << 8); }
    void SetFlags(uint16_t v) { bytes[6] = uint8_t(v), bytes[7] = uint8_t(v >> 8); }
    int32_t OleMarker() const {
        return int32_t(uint32_t(bytes[14]) | uint32_t(bytes[15]) << 8 | uint32_t(bytes[16]) << 16 |
                       uint32_t(bytes[17]) << 24);
    }
};
constexpr uint16_t kClientKindCleared = 30;

// Blocks of the own record "native properties".
enum NativeBlock : int32_t {
    kNativeCommon = 0,
    kNativeParameters = 1,
    kNativeFill = 2,
    kNativeOutline = 3,
    kNativeVolume = 4,
    kNativeShadow = 5,
    kNativeText = 6,
    kNativePicture = 7,
    kNativeMargins = 8,
    kNativeOrder = 9,
    kNativeControl = 10,
    kNativeRotationCentre = 12,
    kNativeControlParams = 13,
    kNativeControlSrcLink = 14,
    kNativeControlDstLink = 15,
    kNativeBlockCount = 16,
};

struct NativeCommonBlock {
    int32_t typeCode;
    uint8_t optionFlags;
    int32_t textBox[8];  // automatic margins, left, top, right, bottom, one more, anchor, direction
};

struct NativePictureBlock {
    int32_t settings[13];
    int32_t flag;
};

// A form control's linked range as the host keeps it.
struct LinkedRangeData {
    void* block = nullptr;
    int32_t size = 0;
};

class ShapePropertySet {
public:
    ShapePropertySet();
    ~ShapePropertySet();
    ShapePropertySet(const ShapePropertySet&) = delete;
    ShapePropertySet& operator=(const ShapePropertySet&) = delete;
    void CopyFrom(const ShapePropertySet& other);

    // ---- property slots ----
    // The value slot of a property of kinds 1..3; none for other ids.
    OptionalValue* Slot(int32_t id);
    const OptionalValue* Slot(int32_t id) const;
    // The value (its default while not set) of a kind 1..3 property.
    int32_t Value(int32_t id) const;
    int IsSet(int32_t id) const;
    OptionalValue& Flag(int32_t f) { return flags_[f]; }
    const OptionalValue& Flag(int32_t f) const { return flags_[f]; }
    ComplexArray* Array(int32_t id);
    WideTextHolder* Text(int32_t id);
    const WideTextHolder* Text(int32_t id) const;

    int ResetProperty(int32_t id);
    int CopyProperty(int32_t id, const ShapePropertySet& other);
    void SetBoolGroupFlags(int32_t group, uint32_t flags);
    uint32_t GetBoolGroupFlags(int32_t group) const;
    void ResetBoolGroup(int32_t group);

    // ---- stored forms ----
    // The property table of an FOPT record of count entries and its complex
    // data; 0 when the entry table cannot be read.
    int ReadShapeProperties(MemoryReader* stream, int32_t count);
    // One entry; 0 for an unknown id or a complex part that cannot be read.
    int ReadShapeProperty(uint16_t opid, uint32_t op, MemoryReader* stream);
    // The entries of firstId..lastId that differ from the baseline (or none);
    // the number written.
    int32_t WriteShapeProperties(MemoryWriter* out, const ShapePropertySet* baseline, int32_t firstId,
                                 int32_t lastId) const;
    // One entry offered for writing (opid holds the id): 1 when accepted,
    // with op and the opid's bits set and any complex part in complexOut.
    int WriteShapeProperty(PropertyEntry* entry, MemoryWriter* complexOut, const ShapePropertySet* baseline) const;
    int ReadNativeProperties(MemoryReader* stream, int32_t count);
    int32_t WriteNativeProperties(MemoryWriter* out, int withLinks) const;

    // The RGB value (0x00BBGGRR) of a colour property value.
    COLORREF DecodeShapeColor(uint32_t value) const;
    static uint32_t EncodeShapeColor(COLORREF rgb) { return rgb & 0xFFFFFF; }
    int32_t* ResizeControlParameters(int32_t count);

    // ---- fields ----
    int32_t spid = 0;
    uint32_t shapeFlags = 0;
    int32_t spt = kShapeTypeNil;
    ShapeClientRecord client = {};
    int32_t anchorKind = 0;
    int32_t anchorRect[4] = {};
    int32_t groupRect[4] = {};
    uint8_t* clientAnchor = nullptr;
    int32_t clientAnchorSize = 0;

    ComplexArray vertices, segmentInfo, arcInfo, fillShadeColors;
    WideTextHolder gtextUnicode, gtextFontName, pictureName, fillPictureName, name, description;
    Hyperlink link;

    int32_t embeddedFillPresent = 0;
    uint8_t embeddedFillId[16] = {};

    int32_t nativePresent[kNativeBlockCount] = {};
    NativeCommonBlock nativeCommon = {};
    double nativeAdjusts[10] = {};
    FillAttributes nativeFill = {};
    LineAttributes nativeLine = {};
    VolumeAttributes nativeVolume = {};
    ShadowAttributes nativeShadow = {};
    TextEffectAttributes nativeText = {};
    NativePictureBlock nativePicture = {};
    int32_t nativeMargins[4] = {};
    int32_t nativePlacement = 0;
    int32_t nativeOrder = 0;
    uint8_t nativeRotationCentre[16] = {};

    // The OLE item: freed with the set while owned.
    int32_t oleOwned = 1;
    void* oleStorage = nullptr;
    void* oleItem = nullptr;

    // Form control.
    int32_t controlValue = 0;
    uint8_t controlRecord[kControlFontAttributesBytes] = {};
    int32_t controlParameterCount = 0;
    int32_t* controlParameters = nullptr;
    WideTextHolder controlName;
    ControlItemList sourceItems, destinationItems;
    LinkedRangeData sourceLink, destinationLink;

private:
    void ResetAll();
    OptionalValue values_[128];
    OptionalValue flags_[flag::kCount];
};
