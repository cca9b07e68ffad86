/*
 * Holds the property set of one decoded drawing shape and converts it to and from its stored
 * bytes. A table gives each property number a kind and a default, and the kind decides whether a
 * value lives in a numbered slot, a run of flags, an array, a text or the hyperlink. Reading
 * resets the set to the table defaults first, then lets stored entries override them; writing
 * walks the same numbers upwards and leaves out what is unset or equal to a baseline. A second
 * pair of methods reads and writes the native blocks, which carry their own id and size and are
 * tracked by presence marks. Colours stay in stored form until they are decoded, since one may
 * refer to other colours of the same set.
 */
#include "officedrawing/shape_properties.h"

#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/ole_frame.h"
#include "layout/positioned_object_anchors.h"
#include "officedrawing/blip_store.h"
#include "pictures/picture_record.h"
#include "shapes/shape_factory.h"

namespace {

// Short names for the kinds, to keep the table rows narrow. The code relies on their order: a kind
// up to kPropColor means a plain 32-bit value with a slot of its own.
constexpr int L = kPropLong, X = kPropFixed, C = kPropColor, G = kPropGroup, A = kPropArray, S = kPropString,
              H = kPropHyperlink;

struct TableRow {
    int32_t id;
    int32_t kind;
    const char* name;
    int32_t defaultValue;  // the group for kind 4
};

// Where a number stood twice, its first row would hold.
constexpr TableRow kTable[] = {
    {4, X, "rotation", 0}, {127, G, "boolSetProtection", 0}, {128, L, "lTxid", 0},
    {129, L, "dxTextLeft", 91440}, {130, L, "dxTextTop", 45720}, {131, L, "dxTextRight", 91440},
    {132, L, "dxTextBottom", 45720}, {133, L, "WrapText", 0}, {135, L, "anchorText", 0},
    {136, L, "txflTextFlow", 0}, {137, L, "cdirFont", 0}, {138, L, "hspNext", 0},
    {191, G, "boolSetText", 1}, {192, S, "gtextUNICODE", 0}, {194, L, "gtextAlign", 1},
    {195, L, "gtextSize", 0x240000}, {196, L, "gtextSpacing", 0x10000}, {197, S, "gtextFont", 0},
    {255, G, "boolSetGeotext", 2}, {256, X, "cropFromTop", 0}, {257, X, "cropFromBottom", 0},
    {258, X, "cropFromLeft", 0}, {259, X, "cropFromRight", 0}, {260, L, "pib", 0}, {261, S, "pibName", 0},
    {262, L, "pibFlags", 0}, {263, C, "pictureTransparent", 0}, {264, X, "pictureContrast", 0x10000},
    {265, X, "pictureBrightness", 0}, {266, X, "pictureGamma", 0}, {267, L, "pictureId", 0},
    {319, G, "boolSetBlip", 3}, {320, L, "geoLeft", 0}, {321, L, "geoTop", 0}, {322, L, "geoRight", 21600},
    {323, L, "geoBottom", 21600}, {324, L, "shapePath", 1}, {325, A, "pVertices", 0},
    {326, A, "pSegmentInfo", 0}, {327, L, "adjustValues[0]", 0}, {328, L, "adjustValues[1]", 0},
    {329, L, "adjustValues[2]", 0}, {330, L, "adjustValues[3]", 0}, {331, L, "adjustValues[4]", 0},
    {332, L, "adjustValues[5]", 0}, {333, L, "adjustValues[6]", 0}, {334, L, "adjustValues[7]", 0},
    {335, L, "adjustValues[8]", 0}, {336, L, "adjustValues[9]", 0}, {337, A, "pArcInfo", 0},
    {383, G, "boolSetGeometry", 4}, {384, L, "fillType", 0}, {385, C, "fillColor", 0xFFFFFF},
    {386, L, "fillOpacity", 0x10000}, {387, C, "fillBackColor", 0xFFFFFF}, {388, L, "fillBackOpacity", 0x10000},
    {390, L, "fillBlip", 0}, {391, S, "fillBlipName", 0}, {392, L, "fillBlipFlags", 0},
    {395, X, "fillAngle", 0}, {396, L, "fillFocus", 0}, {397, L, "fillToLeft", 0}, {398, L, "fillToTop", 0},
    {399, L, "fillToRight", 0}, {400, L, "fillToBottom", 0}, {401, L, "fillRectLeft", 0},
    {402, L, "fillRectTop", 0}, {403, L, "fillRectRight", 0}, {404, L, "fillRectBottom", 0},
    {407, A, "fillShadeColors", 0}, {412, L, "fillShadeType", 1073741827}, {447, G, "boolSetFill", 5},
    {448, C, "lineColor", 0}, {452, L, "lineType", 0}, {459, L, "lineWidth", 9525}, {461, L, "lineStyle", 0},
    {462, L, "lineDashing", 0}, {464, L, "lineStartArrowhead", 0}, {465, L, "lineEndArrowhead", 0},
    {466, L, "lineStartArrowWidth", 1}, {467, L, "lineStartArrowLength", 1}, {468, L, "lineEndArrowWidth", 1},
    {469, L, "lineEndArrowLength", 1}, {511, G, "boolSetLine", 6}, {512, L, "shadowType", 0},
    {513, C, "shadowColor", 0x808080}, {514, C, "shadowHighlight", 0xCBCBCB}, {516, L, "shadowOpacity", 0x10000},
    {517, L, "shadowOffsetX", 25400}, {518, L, "shadowOffsetY", 25400}, {519, L, "shadowSecondOffsetX", 0},
    {520, L, "shadowSecondOffsetY", 0}, {521, X, "shadowScaleXToX", 0x10000}, {522, X, "shadowScaleYToX", 0},
    {523, X, "shadowScaleXToY", 0}, {524, X, "shadowScaleYToY", 0x10000}, {525, X, "shadowPerspectiveX", 0},
    {526, X, "shadowPerspectiveY", 0}, {527, X, "shadowWeight", 256}, {528, L, "shadowOriginX", 0},
    {529, L, "shadowOriginY", 0}, {575, G, "boolSetShadow", 7}, {640, X, "c3DSpecularAmt", 0},
    {641, X, "c3DDiffuseAmt", 0x10000}, {643, L, "c3DEdgeThickness", 12700}, {644, L, "c3DExtrudeForward", 0},
    {645, L, "c3DExtrudeBackward", 457200}, {647, C, "c3DExtrusionColor", 0x100000F7}, {703, G, "boolSet3d", 8},
    {704, X, "c3DYRotationAngle", 0}, {705, X, "c3DXRotationAngle", 0}, {713, L, "c3DRenderMode", 0},
    {715, L, "c3DXViewpoint", 1250000}, {716, L, "c3DYViewpoint", -1250000}, {717, L, "c3DZViewpoint", 9000000},
    {718, L, "c3DOriginX", 32768}, {719, L, "c3DOriginY", -32768}, {720, L, "c3DSkewAngle", int32_t(0xFF790000)},
    {721, L, "c3DSkewAmount", 50}, {722, L, "c3DAmbientIntensity", 20000}, {723, L, "c3DKeyX", 50000},
    {724, L, "c3DKeyY", 0}, {725, L, "c3DKeyZ", 10000}, {726, L, "c3DKeyIntensity", 38000},
    {727, L, "c3DFillX", -50000}, {728, L, "c3DFillY", 0}, {729, L, "c3DFillZ", 10000},
    {730, L, "c3DFillIntensity", 38000}, {767, G, "boolSet3dStyle", 9}, {769, L, "hspMaster", 0},
    {771, L, "cxstyle", 3}, {772, L, "bwMode", 1}, {798, L, "clwShadeFg", -1}, {799, L, "clwShadeBg", -1},
    {800, L, "clwPattern", -1}, {802, L, "clwChartID", -1}, {803, L, "clwTextID", -1},
    {806, L, "clwLineTyp", -1}, {807, L, "clwLineThicks", -1}, {814, L, "clwLineColor", -1},
    {818, L, "clwFlags", -1}, {819, L, "clwPicFg", -1}, {820, L, "clwPicBg", -1},
    {831, G, "boolSetShape", 10}, {896, S, "wzName", 0}, {897, S, "wzDescription", 0}, {898, H, "hlink", 0},
    {900, L, "dxWrapDistLeft", 114300}, {901, L, "dyWrapDistTop", 0}, {902, L, "dxWrapDistRight", 114300},
    {903, L, "dyWrapDistBottom", 0}, {959, G, "boolSetGroupShape", 11}, {344, L, "fNoDrawCanvas", 1},
};
// Taken from the table itself, so the slot array of Layout grows with it. The check below must be
// changed together with the table, which makes a lost or doubled row stop the build.
constexpr int32_t kTableCount = int32_t(sizeof kTable / sizeof kTable[0]);
static_assert(kTableCount == 153, "every known property");

// One flag of a boolean group. The mask is the value bit in the low half of the stored 32 bits;
// the same mask shifted left by 16 says that the flag is given at all. The slot indexes the set's
// flags, not its scalar values.
struct FlagRow {
    int32_t group;
    uint32_t mask;
    int32_t slot;
    int32_t defaultValue;
};

// The rows of one group stand together.
const FlagRow kFlags[] = {
    {0, 0x1, flag::fLockAgainstGrouping, 0}, {0, 0x2, flag::fLockAdjustHandles, 0}, {0, 0x4, flag::fLockText, 0},
    {0, 0x8, flag::fLockVertices, 0}, {0, 0x10, flag::fLockCropping, 0}, {0, 0x20, flag::fLockAgainstSelect, 0},
    {0, 0x40, flag::fLockPosition, 0}, {0, 0x80, flag::fLockAspectRatio, 0}, {0, 0x100, flag::fLockRotation, 0},
    {1, 0x1, flag::fFitTextToShape, 0}, {1, 0x2, flag::fFitShapeToText, 0}, {1, 0x8, flag::fAutoTextMargin, 0},
    {2, 0x8, flag::gtextFUnderline, 0}, {2, 0x10, flag::gtextFItalic, 0}, {2, 0x20, flag::gtextFBold, 0},
    {2, 0x80, flag::gtextFNormailze, 0}, {2, 0x1000, flag::gtextFKern, 0}, {2, 0x2000, flag::gtextFVertical, 0},
    {2, 0x4000, flag::fGtext, 0},
    {3, 0x1, flag::pictureActive, 0}, {3, 0x2, flag::pictureBiLevel, 0}, {3, 0x4, flag::pictureGray, 0},
    {5, 0x1, flag::fNoFillHitTest, 0}, {5, 0x4, flag::fillShape, 1}, {5, 0x10, flag::fFilled, 1},
    {6, 0x8, flag::fLine, 1},
    {7, 0x2, flag::fShadow, 0},
    {8, 0x8, flag::f3D, 0},
    {9, 0x4, flag::fc3DParallel, 1},
    {10, 0x10, flag::fOleIcon, 0}, {10, 0x8, flag::fPreferRelativeResize, 0}, {10, 0x1, flag::fBackground, 0},
    {11, 0x20, flag::fBehindDocument, 0}, {11, 0x2, flag::fHidden, 0}, {11, 0x1, flag::fPrint, 1},
};

// Every property number is below this.
constexpr int32_t kIdLimit = 1024;
// Runs at compile time, because the table is constexpr. A number of 1024 or more would otherwise
// write past the row array while the layout is built.
constexpr bool IdsBelowLimit() {
    for (const TableRow& row : kTable)
        if (row.id < 0 || row.id >= kIdLimit) return false;
    return true;
}
static_assert(IdsBelowLimit(), "property numbers index the row table");

// Slot of each table row (kinds 1..3; the group for kind 4), and the row
// of each property number (the first that has it, -1 for none): each
// shape read looks up every property.
struct Layout {
    int32_t slot[kTableCount];
    int32_t scalarCount = 0;
    int16_t row[kIdLimit];
};

// Scalars are numbered in table order, and the other kinds use up no number: rotation gets slot 0,
// the group at 127 stores its group number 0, and lTxid gets slot 1. Arrays, texts and the
// hyperlink get -1, since they live in members of their own.
Layout BuildShapePropertyDescriptors() {
    Layout layout;
    for (int32_t i = 0; i < kTableCount; ++i)
        layout.slot[i] = kTable[i].kind <= kPropColor ? layout.scalarCount++
                         : kTable[i].kind == kPropGroup ? kTable[i].defaultValue
                                                        : -1;
    for (int16_t& row : layout.row) row = -1;
    // Walks from the last row to the first, so that when a number stands twice the earlier row is
    // written last and wins.
    for (int32_t i = kTableCount; i-- > 0;) layout.row[kTable[i].id] = int16_t(i);
    return layout;
}

// Built on first use and shared by all sets afterwards; nothing may change it, since slot numbers
// must mean the same in two sets for CopyProperty and the baseline comparison to work.
const Layout& TableLayout() {
    static const Layout layout = BuildShapePropertyDescriptors();
    return layout;
}

// The flags of each boolean group: a run of the flag table.
struct GroupLayout {
    int32_t first[kBoolGroupCount] = {};
    int32_t count[kBoolGroupCount] = {};
};

GroupLayout BuildBoolPropertyDescriptors() {
    GroupLayout layout;
    const int32_t n = int32_t(sizeof kFlags / sizeof kFlags[0]);
    // Going backwards leaves the lowest index of each group in first. Group 1, for example, has
    // rows 9 to 11 and ends with first 9 and count 3. A group split in two places would get a run
    // that takes in rows of its neighbours, hence the rule that its rows stand together.
    for (int32_t i = n; i-- > 0;) {
        const int32_t g = kFlags[i].group;
        layout.first[g] = i;
        ++layout.count[g];
    }
    return layout;
}

// The flag rows of a group (none for group 4 and unknown groups).
struct GroupRows {
    const FlagRow* begin_;
    const FlagRow* end_;
    const FlagRow* begin() const { return begin_; }
    const FlagRow* end() const { return end_; }
};

GroupRows RowsOfGroup(int32_t group) {
    static const GroupLayout layout = BuildBoolPropertyDescriptors();
    // An unknown group gives an empty range, so loops over it do nothing. Group 4 gets the same
    // result by its count of 0.
    if (group < 0 || group >= kBoolGroupCount) return {kFlags, kFlags};
    const FlagRow* first = kFlags + layout.first[group];
    return {first, first + layout.count[group]};
}

// Property numbers come straight from stored entries, where 14 bits can reach 16383, so the range
// is tested before the row array is indexed.
int32_t RowOf(int32_t id) { return id >= 0 && id < kIdLimit ? TableLayout().row[id] : -1; }

// Colours for stored values whose top byte is 0x01. These values are COLORREFs with red in the
// lowest byte, so 0x0000FF is red and not blue.
constexpr uint32_t kPalette[20] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                   0xC0C0C0, 0xC6E0C6, 0xE8CC99, 0xF0FFFF, 0xB2B2B2, 0x808080, 0x0000FF,
                                   0x00FF00, 0x00FFFF, 0xFF6633, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
// Colours for stored values whose top byte is 0x08, also with red in the lowest byte. DecodeColour
// shifts the index before it looks here.
constexpr uint32_t kScheme[73] = {
    0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000080, 0x008000, 0x800000,
    0x008080, 0x800080, 0x808000, 0xC0C0C0, 0x808080, 0xFF9999, 0x663399, 0xCCFFFF, 0xFFFFCC, 0x660066, 0x8080FF,
    0xCC6600, 0xFFCCCC, 0x800000, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0x800080, 0x000080, 0x808000, 0xFF0000, 0xFFCC00,
    0xFFFFCC, 0xCCFFCC, 0x99FFFF, 0xFFCC99, 0xCC99FF, 0xFF99CC, 0x99CCFF, 0xFF6633, 0xCCCC33, 0x00CC99, 0x00CCFF,
    0x0099FF, 0x0066FF, 0x996666, 0x969696, 0x663300, 0x669933, 0x003300, 0x003333, 0x003399, 0x663399, 0x993333,
    0x333333, 0x000000, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0xE0E0E0, 0x7F7F7F, 0x800000, 0x000000, 0xE0E0E0,
    0x000000, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x000000, 0xE1FFFF};
// Maps the base index 0 to 19 of a system colour to the index that GetSysColor takes. The order is
// that of the stored values, so rows cannot be sorted or dropped.
constexpr int kSystemColours[20] = {
    COLOR_BTNFACE, COLOR_WINDOWTEXT, COLOR_MENU, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_CAPTIONTEXT,
    COLOR_ACTIVECAPTION, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNTEXT, COLOR_GRAYTEXT,
    COLOR_INACTIVECAPTION, COLOR_INACTIVECAPTIONTEXT, COLOR_INFOBK, COLOR_INFOTEXT, COLOR_MENUTEXT,
    COLOR_SCROLLBAR, COLOR_WINDOW, COLOR_WINDOWFRAME, COLOR_3DLIGHT};

// Colours that name other colours of the shape are followed this far; a
// chain that goes on (or comes back to its start) ends in black.
constexpr int kColourDepth = 4;

int32_t Clamp255(int32_t c) { return c < 0 ? 0 : c > 255 ? 255 : c; }

// At most this many characters are kept of a stored text.
constexpr uint32_t kMaxTextUnits = 32768;

int ReadBody(MemoryReader* stream, void* out, int32_t n) { return stream->Read(out, n); }

// Reads exactly `size` bytes of a block into a record of `recordBytes`
// (zero-filled when shorter, the rest skipped when longer) and hands them
// to the record's reader.
template <typename Record>
int ReadAttributeBlock(MemoryReader* stream, uint32_t size, Record* out, int32_t recordBytes,
                       int (*read)(MemoryReader*, Record*)) {
    // Refused before anything is consumed when the block claims more than is left. Otherwise the
    // stream moves by exactly size, so the next block is found whatever the record's own length.
    // With a 40-byte record, a block of 30 leaves the last 10 bytes zero, and one of 50 has 10
    // bytes skipped. recordBytes must not exceed the buffer.
    if (size > uint32_t(stream->Remaining())) return 0;
    uint8_t buffer[160] = {};
    const int32_t take = int32_t(size) < recordBytes ? int32_t(size) : recordBytes;
    stream->Read(buffer, take);
    stream->Read(nullptr, int32_t(size) - take);
    MemoryReader record(buffer, recordBytes);
    return read(&record, out);
}

// UTF-16 units of stored bytes, up to a terminator or the count.
void AssignUnits(WideTextHolder* out, const uint8_t* bytes, uint32_t units) {
    // The caller must have checked that 2 x units bytes are there. Units are loaded byte-wise, so
    // the source may stand at an odd address, and the text is gathered before the holder is freed.
    // Zero units or a leading terminator leaves the holder empty.
    std::vector<wchar_t> text;
    for (uint32_t i = 0; i < units; ++i) {
        const wchar_t c = wchar_t(LoadU16(bytes + 2 * i));
        if (!c) break;
        text.push_back(c);
    }
    out->Free();
    if (!text.empty()) out->Assign(text.data(), int32_t(text.size()));
}

int ReadWideString(MemoryReader* stream, WideTextHolder* out) {
    uint32_t count = 0;
    // The count is compared with half of what is left instead of being doubled, so a huge count
    // cannot wrap round and pass.
    if (!stream->ReadU32(&count) || count > uint32_t(stream->Remaining()) / 2) return 0;
    AssignUnits(out, stream->CurrentAddress(), count < kMaxTextUnits ? count : kMaxTextUnits);
    // Moves over the whole stored text even when only part was kept: a count of 40000 keeps at
    // most 32768 units but skips 80000 bytes, so the next field is read from its right place.
    return stream->Read(nullptr, int32_t(count) * 2);
}

}  // namespace

// Lets a caller ask merely whether a number is known by passing no descriptor. Returns 0 and
// leaves the descriptor untouched when it is not.
int FindPropertyDescriptor(int32_t id, PropertyDescriptor* out) {
    const int32_t row = RowOf(id);
    if (row < 0) return 0;
    if (out) {
        out->id = id;
        out->kind = kTable[row].kind;
        out->name = kTable[row].name;
        out->slot = TableLayout().slot[row];
        // For a group the table column holds the group number, which is already given as the slot,
        // so the default is reported as 0.
        out->defaultValue = kTable[row].kind == kPropGroup ? 0 : kTable[row].defaultValue;
    }
    return 1;
}

ShapePropertySet::ShapePropertySet() {
    static_assert(sizeof(values_) / sizeof(values_[0]) >= 128, "slots");
    // The size comes from the host when it gives one, with a fixed fallback. If the allocation
    // fails the size becomes 0, so that size and pointer agree for whoever copies the anchor.
    clientAnchorSize = HostItemDataSize() > 0 ? HostItemDataSize() : kHostItemDataBytes;
    clientAnchor = static_cast<uint8_t*>(AllocMem(uint32_t(clientAnchorSize), 0));
    if (!clientAnchor) clientAnchorSize = 0;
    ResetAll();
    // fPrint defaults to true: the client flags say "printed".
    client.SetFlags(uint16_t(client.Flags() | 0x2));
}

ShapePropertySet::~ShapePropertySet() {
    FreeMem(clientAnchor);
    // Applies to an item that this set still owns. Code that hands the item to a frame of its own
    // must clear oleOwned or oleItem, or the item would be given to a second frame here and
    // removed with it.
    if (oleOwned && oleItem && oleStorage) {
        // An object read for a shape that no frame took goes through a
        // frame of its own, which removes it from its container.
        if (DrawObject* holder = CreateDrawObject(kTypeOleFrameFirst, 0)) {
            if (OleFrameObject* frame = AsOleFrame(holder))
                frame->SetOleItem(static_cast<OleContainer*>(oleStorage), static_cast<OleObjectSite*>(oleItem));
            // Releasing the holder is what takes the item along, so it must come after SetOleItem.
            // If no holder can be made, the item stays in its container.
            holder->Release();
        }
    }
    oleItem = nullptr;
    FreeMem(controlParameters);
    FreeMem(sourceLink.block);
    FreeMem(destinationLink.block);
}

// Restores what the table covers. The native blocks, the OLE pointers and the shape's number,
// flags and rectangles lie outside the table and keep their values.
void ShapePropertySet::ResetAll() {
    for (int32_t i = 0; i < kTableCount; ++i) ResetProperty(kTable[i].id);
}

// Gives the slot of a plain 32-bit property, or null for an unknown number and for groups, arrays,
// texts and the hyperlink. Value and IsSet turn that null into 0, so asking them about a group
// number gives 0 whatever its flags are.
OptionalValue* ShapePropertySet::Slot(int32_t id) {
    const int32_t row = RowOf(id);
    if (row < 0 || kTable[row].kind > kPropColor) return nullptr;
    return &values_[TableLayout().slot[row]];
}

const OptionalValue* ShapePropertySet::Slot(int32_t id) const { return const_cast<ShapePropertySet*>(this)->Slot(id); }

// Gives the slot's value whether or not it is marked present. Use IsSet as well where a value
// stored in the document must be told from a default.
int32_t ShapePropertySet::Value(int32_t id) const {
    const OptionalValue* slot = Slot(id);
    return slot ? slot->value : 0;
}

int ShapePropertySet::IsSet(int32_t id) const {
    const OptionalValue* slot = Slot(id);
    return slot && slot->present;
}

// Must have a case for each array row of the table: ReadShapeProperty and WriteShapeProperty use
// the result without testing it for null.
ComplexArray* ShapePropertySet::Array(int32_t id) {
    switch (id) {
        case prop::pVertices: return &vertices;
        case prop::pSegmentInfo: return &segmentInfo;
        case prop::pArcInfo: return &arcInfo;
        case prop::fillShadeColors: return &fillShadeColors;
        default: return nullptr;
    }
}

// Must have a case for each text row of the table, since reset, copy, read and write use the
// result without testing it for null.
WideTextHolder* ShapePropertySet::Text(int32_t id) {
    switch (id) {
        case prop::gtextUNICODE: return &gtextUnicode;
        case prop::gtextFont: return &gtextFontName;
        case prop::pibName: return &pictureName;
        case prop::fillBlipName: return &fillPictureName;
        case prop::wzName: return &name;
        case prop::wzDescription: return &description;
        default: return nullptr;
    }
}

const WideTextHolder* ShapePropertySet::Text(int32_t id) const { return const_cast<ShapePropertySet*>(this)->Text(id); }

// Returns 0 for an unknown number and changes nothing. For a group number it resets all flags of
// the group, not a single value.
int ShapePropertySet::ResetProperty(int32_t id) {
    const int32_t row = RowOf(id);
    if (row < 0) return 0;
    switch (kTable[row].kind) {
        case kPropLong:
        case kPropFixed:
        case kPropColor: values_[TableLayout().slot[row]].Reset(kTable[row].defaultValue); break;
        case kPropGroup: ResetBoolGroup(kTable[row].defaultValue); break;
        case kPropString: Text(id)->Free(); break;
        case kPropHyperlink: ClearHyperlink(link); break;
        default: break;  // arrays stay as they are
    }
    return 1;
}

// Copies the unset state too: a property that the other set lacks becomes unset here, so this
// replaces and does not merge.
int ShapePropertySet::CopyProperty(int32_t id, const ShapePropertySet& other) {
    const int32_t row = RowOf(id);
    if (row < 0) return 0;
    switch (kTable[row].kind) {
        case kPropLong:
        case kPropFixed:
        case kPropColor: values_[TableLayout().slot[row]] = other.values_[TableLayout().slot[row]]; break;
        case kPropGroup: {
            const int32_t group = kTable[row].defaultValue;
            // The defaults go in first because SetBoolGroupFlags clears just the presence mark of
            // a flag that the other set lacks. Without this step such a flag would keep this set's
            // old value behind the cleared mark.
            ResetBoolGroup(group);
            SetBoolGroupFlags(group, other.GetBoolGroupFlags(group));
            break;
        }
        case kPropString: Text(id)->AssignHolder(*other.Text(id)); break;
        case kPropHyperlink: link.Assign(other.link); break;
        // Arrays come here and are not copied: the target keeps its own vertices, segments, arcs
        // and shade colours.
        default: break;
    }
    return 1;
}

// Takes over the identity, the anchors and the table properties other than arrays. The native
// blocks and the embedded fill picture are not part of the copy. Copying a set onto itself is
// stopped at once, before any step that clears the target could empty the source.
void ShapePropertySet::CopyFrom(const ShapePropertySet& other) {
    if (&other == this) return;
    spid = other.spid;
    shapeFlags = other.shapeFlags;
    spt = other.spt;
    anchorKind = other.anchorKind;
    memcpy(anchorRect, other.anchorRect, sizeof anchorRect);
    memcpy(groupRect, other.groupRect, sizeof groupRect);
    // The two buffers may differ in size, or be missing after a failed allocation, so just the
    // common length is copied.
    if (clientAnchor && other.clientAnchor)
        memcpy(clientAnchor, other.clientAnchor,
               size_t(clientAnchorSize < other.clientAnchorSize ? clientAnchorSize : other.clientAnchorSize));
    client = other.client;
    // The limit lies above the highest number in the table, 959. Numbers without a row are turned
    // away by CopyProperty.
    for (int32_t id = 0; id < 1000; ++id) CopyProperty(id, other);
    oleStorage = other.oleStorage;
    oleItem = other.oleItem;
    // The item pointer is shared, and ownership stays with the other set, so that it is not
    // removed twice. Without an item the mark is 1, which makes an item placed here later this
    // set's own to remove.
    oleOwned = other.oleItem ? 0 : 1;
}

void ShapePropertySet::SetBoolGroupFlags(int32_t group, uint32_t bits) {
    for (const FlagRow& f : RowsOfGroup(group)) {
        // The high half decides whether the flag is given, the low half its value. For fLine, with
        // mask 0x8 in group 6, 0x00080008 turns it on, 0x00080000 turns it off, and 0x00000008
        // alone leaves it unset. In the unset case the old value stays in the slot and just the
        // mark goes.
        if (bits & (f.mask << 16)) flags_[f.slot].Set((bits & f.mask) ? 1 : 0);
        else flags_[f.slot].present = 0;
    }
}

// The reverse of SetBoolGroupFlags: flags that are not present give neither bit, so 0 means that
// the group has nothing set.
uint32_t ShapePropertySet::GetBoolGroupFlags(int32_t group) const {
    uint32_t bits = 0;
    for (const FlagRow& f : RowsOfGroup(group)) {
        if (!flags_[f.slot].present) continue;
        bits |= f.mask << 16;
        if (flags_[f.slot].value) bits |= f.mask;
    }
    // With fGtext on, the group goes out with all 16 presence bits and the value bits 0x0700,
    // which have no row in the flag table. fGtext alone thus gives 0xFFFF4700. Since CopyProperty
    // goes through this form, the other flags of the group that were unset arrive in the copy as
    // present and off.
    if (group == 2 && (bits & 0x4000)) bits |= 0xFFFF0700u;
    return bits;
}

void ShapePropertySet::ResetBoolGroup(int32_t group) {
    for (const FlagRow& f : RowsOfGroup(group)) flags_[f.slot].Reset(f.defaultValue);
}

// The entries, 6 bytes each, stand together in front, and the complex data of all of them follows
// in the same order. The stream is therefore moved past the entries first and then serves the
// complex data: with 3 entries it starts at byte 18. The product is taken in 64 bits so that a
// large count cannot overflow. The result is 1 even when single properties were refused.
int ShapePropertySet::ReadShapeProperties(MemoryReader* stream, int32_t count) {
    if (count < 0 || int64_t(count) * 6 > stream->Remaining()) return 0;
    const uint8_t* entries = stream->CurrentAddress();
    stream->Read(nullptr, count * 6);
    for (int32_t i = 0; i < count; ++i)
        ReadShapeProperty(LoadU16(entries + 6 * i), LoadU32(entries + 6 * i + 2), stream);
    return 1;
}

// The low 14 bits of opid are the property number, and 0x8000 says that op is a length of complex
// data and not a value. 0xC105 is thus property 261, pibName, with complex data. Each path that
// meets complex data has to move the stream past it, or the entries that follow would read the
// wrong bytes.
int ShapePropertySet::ReadShapeProperty(uint16_t opid, uint32_t op, MemoryReader* stream) {
    const int32_t id = opid & 0x3FFF;
    const bool complex = (opid & 0x8000) != 0;
    // Complex data lies in the record; an op that claims more than is left
    // is cut to what is left, so the following entries still find theirs.
    const uint32_t complexBytes = complex ? (op < uint32_t(stream->Remaining()) ? op : uint32_t(stream->Remaining())) : 0;
    // Must come before the table lookup: there fillBlip is a plain number, the picture's place in
    // a store, while the complex form carries the picture itself.
    if (id == prop::fillBlip && complex) {
        if (op == 0) {
            LogDrawingMessage("CBstoreContainer is empty");
            return 1;
        }
        // A reader of its own keeps the picture decoder within this op's bytes. The outer stream
        // is moved on at once, so a decoder that stops early or fails does not disturb the next
        // entry.
        MemoryReader blip(stream->CurrentAddress(), int32_t(complexBytes));
        stream->Read(nullptr, int32_t(complexBytes));
        // Says that the entry held a picture, not that the picture could be read; the result of
        // the method tells the latter.
        embeddedFillPresent = 1;
        // The record type names the BLIP kind; the kinds are tried in the
        // order DIB, PNG, JPEG, EMF, WMF.
        PictureRecord* picture = nullptr;
        for (int32_t type : {kBlipDib, kBlipPng, kBlipJpeg, kBlipEmf, kBlipWmf}) {
            uint16_t fbt = 0;
            // The record type is the second 16-bit word of the header. With fewer than 4 bytes it
            // stays 0 and no kind is tried.
            if (complexBytes >= 4) fbt = LoadU16(blip.CurrentAddress() + 2);
            if (fbt != kBlipRecordFirst + type) continue;
            blip.Seek(0);
            picture = ReadBlipRecord(&blip, type, BlipTypeToInstance(type));
            if (picture && picture->byteCount > 0) break;
            if (picture) DestroyPictureRecord(picture);
            picture = nullptr;
        }
        if (picture) {
            PictureStore* store = GetPictureStore();
            // Pictures with the same 16-byte id are kept once. If the store already has this one,
            // the new record is destroyed and the known one used. Otherwise the store receives it,
            // and it must not be destroyed here any more.
            if (PictureRecord* known = FindPictureByUID(store, picture->uid)) {
                DestroyPictureRecord(picture);
                picture = known;
            } else {
                PictureStoreAdd(store, picture, 0);
            }
            // The set keeps the id and no pointer, and WriteShapeProperty finds the picture again
            // through the store.
            memcpy(embeddedFillId, picture->uid, 16);
        }
        LogDrawingMessage("CBstoreContainer: %s", picture ? "succeeded" : "failed");
        return picture ? 1 : 0;
    }
    // The unknown property's data is skipped and 0 returned, which ReadShapeProperties ignores, so
    // one unknown number does not end the reading of the shape.
    const int32_t row = RowOf(id);
    if (row < 0) {
        LogDrawingMessage("<font color=red>UNKNOWN %d</font></b> : %d (0x%X)", id, int32_t(op), op);
        stream->Read(nullptr, int32_t(complexBytes));
        return 0;
    }
    switch (kTable[row].kind) {
        case kPropGroup: SetBoolGroupFlags(kTable[row].defaultValue, op); break;
        case kPropArray: {
            ComplexArray* array = Array(id);
            // Done before any check, so a repeated or damaged entry leaves the array empty and
            // never with the data of an earlier one.
            array->Free();
            // An op of 0 holds no data: the next complex value follows.
            if (!complex || complexBytes == 0) break;
            // An array is its header and count x size bytes, whatever the op
            // says (vertices of the short form are written with an op of
            // count x 4), held to what the record has. One that does not fit
            // costs its own op's bytes only, so the values after it are read.
            MemoryReader data(stream->CurrentAddress(), stream->Remaining());
            uint16_t n = 0, allocated = 0, size = 0;
            if (!data.ReadU16(&n) || !data.ReadU16(&allocated) || !data.ReadU16(&size)) {
                stream->Read(nullptr, int32_t(complexBytes));
                return 0;
            }
            // The size 0xFFF0 marks the short form with elements of 4 bytes.
            if (size == 0xFFF0) size = 4;
            // Two 16-bit factors give at most 65535 x 65535 = 4294836225, which still fits in 32
            // unsigned bits.
            const uint32_t bytes = uint32_t(n) * size;
            if (bytes > uint32_t(data.Remaining())) {
                stream->Read(nullptr, int32_t(complexBytes));
                return 0;
            }
            // Moves by the array's own length and not by op. Five vertices of the short form have
            // an op of 20 but take 6 + 20 = 26 bytes; going by op would leave the last 6 in front
            // of the next property's data.
            stream->Read(nullptr, int32_t(6 + bytes));
            // Sizes that the signed array header cannot hold, or shade
            // colours other than up to 50 pairs: the array stays empty.
            if (n > 0x7FFF || size > 0x7FFF || (id == prop::fillShadeColors && (size != 8 || n > 50)))
                return id == prop::fillShadeColors ? 1 : 0;
            // Count and element size must be in place before Allocate, which is given no size of
            // its own. An array without elements keeps its header values and gets no memory.
            array->count = n;
            array->allocated = allocated;
            array->elementSize = size;
            if (bytes && array->Allocate()) memcpy(array->data, data.CurrentAddress(), bytes);
            else if (bytes) array->Init();
            break;
        }
        case kPropString: {
            WideTextHolder* text = Text(id);
            text->Free();
            if (!complex) break;
            // An odd length is rounded down to whole units here, while the skip below uses the
            // full length, so the odd last byte does not shift what follows.
            const uint32_t units = complexBytes / 2 < kMaxTextUnits ? complexBytes / 2 : kMaxTextUnits;
            AssignUnits(text, stream->CurrentAddress(), units);
            stream->Read(nullptr, int32_t(complexBytes));
            break;
        }
        case kPropHyperlink: {
            ClearHyperlink(link);
            if (!complex) break;
            MemoryReader data(stream->CurrentAddress(), int32_t(complexBytes));
            stream->Read(nullptr, int32_t(complexBytes));
            // A link that fails half way is cleared, so that no partly filled link remains.
            if (!link.ReadHlinkData(data)) ClearHyperlink(link);
            break;
        }
        default:
            // Any 32-bit value is stored as it comes, without a range check; code that uses a
            // property has to check it. Complex data on a plain property is skipped, and its
            // length is what stays as the value.
            values_[TableLayout().slot[row]].Set(int32_t(op));
            stream->Read(nullptr, int32_t(complexBytes));
            break;
    }
    return 1;
}

// Fills in one entry and appends its complex data, if there is any, to complexOut. Returns 0 when
// there is nothing to write, and the caller then drops the entry. The opid must come in with just
// the number, because the marks are added to it here.
int ShapePropertySet::WriteShapeProperty(PropertyEntry* entry, MemoryWriter* complexOut,
                                         const ShapePropertySet* baseline) const {
    const int32_t id = entry->opid & 0x3FFF;
    const int32_t before = complexOut->GetSize();
    if (id == prop::fillBlip && embeddedFillPresent) {
        PictureRecord* picture = FindPictureByUID(GetPictureStore(), embeddedFillId);
        if (!picture) return 0;
        WriteBlipRecord(complexOut, picture);
        entry->op = uint32_t(complexOut->GetSize() - before);
        entry->opid |= 0xC000;
        return 1;
    }
    const int32_t row = RowOf(id);
    if (row < 0) return 0;
    switch (kTable[row].kind) {
        case kPropGroup: {
            const int32_t group = kTable[row].defaultValue;
            uint32_t bits = GetBoolGroupFlags(group);
            const uint32_t base = baseline ? baseline->GetBoolGroupFlags(group) : 0;
            // A group is written as one whole, so flags that the baseline gives and this set does
            // not are added with the baseline's value. If the baseline has fLine on, 0x00080008,
            // and this set says nothing, those bits are written. Flags this set does give win over
            // the baseline.
            if (base) {
                for (int b = 0; b < 15; ++b)
                    if ((base & (0x10000u << b)) && !(bits & (0x10000u << b))) bits |= (base & (0x10001u << b));
            }
            if (!bits) return 0;
            entry->op = bits;
            break;
        }
        case kPropArray: {
            const ComplexArray* array = const_cast<ShapePropertySet*>(this)->Array(id);
            if (!array->count || !array->data) return 0;
            // The short form mirrors the reader: the element size goes out as 0xFFF0 and op leaves
            // out the 6 header bytes. Five such vertices give op 20, whereas another array with 20
            // bytes of data gives 26.
            const bool vertexForm = id == prop::pVertices && array->elementSize == 4;
            complexOut->WriteU16(array->count);
            complexOut->WriteU16(array->allocated);
            complexOut->WriteU16(vertexForm ? 0xFFF0 : array->elementSize);
            complexOut->Write(array->data, array->GetByteSize());
            entry->op = vertexForm ? uint32_t(array->count) * 4 : uint32_t(array->GetByteSize()) + 6;
            entry->opid |= 0x8000;
            break;
        }
        case kPropString: {
            const WideTextHolder* text = Text(id);
            const int32_t length = text->GetLength();
            if (!length) return 0;
            complexOut->Write(text->GetText(), length * 2);
            complexOut->WriteU16(0);
            // Counts bytes with the terminator: a text of 3 characters gives 8. An empty text was
            // left out above, so a text the baseline has cannot be overridden by an empty one.
            entry->op = uint32_t(2 * length + 2);
            entry->opid |= 0xC000;
            break;
        }
        case kPropHyperlink: {
            if (link.kind == kLinkNone) return 0;
            link.WriteMoniker(*complexOut);
            entry->op = uint32_t(complexOut->GetSize() - before);
            entry->opid |= 0xC000;
            break;
        }
        default: {
            const OptionalValue& slot = values_[TableLayout().slot[row]];
            if (!slot.present) return 0;
            // A value equal to the baseline's is left out, as the reader of the baseline already
            // has it. The baseline's value must be present to count; a mere default there does not
            // suppress the entry.
            if (baseline) {
                const OptionalValue& base = baseline->values_[TableLayout().slot[row]];
                if (base.present && base.value == slot.value) return 0;
            }
            entry->op = uint32_t(slot.value);
            break;
        }
    }
    // 0x4000 marks op as a reference to a picture and not as an ordinary number. The reader masks
    // the bit off and goes by the property number.
    if (id == prop::pib || id == prop::fillBlip) entry->opid |= 0x4000;
    return 1;
}

// Gives the number of entries written, which the caller needs for ReadShapeProperties, because the
// count is not part of these bytes. Numbers in the range that have no row are passed over.
int32_t ShapePropertySet::WriteShapeProperties(MemoryWriter* out, const ShapePropertySet* baseline, int32_t firstId,
                                               int32_t lastId) const {
    // Collected apart, because the complex data has to follow all the entries. Both grow in the
    // same order of numbers, which is all that ties a piece of data to its entry.
    MemoryWriter complexOut;
    int32_t written = 0;
    for (int32_t id = firstId; id <= lastId; ++id) {
        PropertyEntry entry{uint16_t(id), 0};
        const int32_t before = complexOut.GetSize();
        if (!WriteShapeProperty(&entry, &complexOut, baseline)) {
            // Takes back bytes that a refused property may already have appended; left there, they
            // would shift the data of all later properties.
            complexOut.SetPosition(before);
            continue;
        }
        out->WriteU16(entry.opid);
        out->WriteU32(entry.op);
        ++written;
    }
    const uint8_t* bytes = nullptr;
    const int32_t n = complexOut.GetData(&bytes, 0);
    if (n > 0) out->Write(bytes, n);
    return written;
}

// Each block is an id, a size and a body. Several kinds read a fixed length and use the size just
// for the log, so a wrong size there does no harm, but the body must be complete. On 0 the blocks
// read so far keep their values and marks.
int ShapePropertySet::ReadNativeProperties(MemoryReader* stream, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        uint32_t size = 0;
        if (!stream->ReadI32(&id) || !stream->ReadU32(&size)) return 0;
        switch (id) {
            case kNativeCommon: {
                uint8_t b[37];
                LogDrawingMessage("nativePropCommonDesc : %d bytes", int32_t(size));
                // 37 bytes are a 4-byte type code, one byte of options and eight 4-byte numbers.
                // They are loaded one by one from the buffer because the numbers start at offset
                // 5, which a struct would pad.
                if (!ReadBody(stream, b, 37)) return 0;
                nativeCommon.typeCode = LoadI32(b);
                nativeCommon.optionFlags = b[4];
                for (int k = 0; k < 8; ++k) nativeCommon.textBox[k] = LoadI32(b + 5 + 4 * k);
                break;
            }
            case kNativeParameters: {
                LogDrawingMessage("nativePropParameters : %d bytes", int32_t(size));
                if (!ReadBody(stream, nativeAdjusts, 80)) return 0;
                break;
            }
            case kNativeFill:
                LogDrawingMessage("nativePropFillDesc : %d bytes", int32_t(size));
                if (!ReadAttributeBlock(stream, size, &nativeFill, kFillAttributesBytes, ReadFillAttributes)) return 0;
                break;
            case kNativeOutline:
                LogDrawingMessage("nativePropOutlineDesc : %d bytes", int32_t(size));
                if (!ReadAttributeBlock(stream, size, &nativeLine, kLineAttributesBytes, ReadLineAttributes)) return 0;
                break;
            case kNativeVolume:
                LogDrawingMessage("nativePropVolumeDesc : %d bytes", int32_t(size));
                if (!ReadAttributeBlock(stream, size, &nativeVolume, kVolumeAttributesBytes, ReadVolumeAttributes))
                    return 0;
                break;
            case kNativeShadow:
                LogDrawingMessage("nativePropShadowDesc : %d bytes", int32_t(size));
                if (!ReadAttributeBlock(stream, size, &nativeShadow, kShadowAttributesBytes, ReadShadowAttributes))
                    return 0;
                break;
            case kNativeText: {
                LogDrawingMessage("nativePropTextDesc : %d bytes", int32_t(size));
                // The size tells the two forms apart: 81 bytes are 32 wide characters and 17 bytes
                // of settings, 49 bytes are 32 narrow characters and the same 17 bytes.
                if (size == 81) {
                    if (!ReadTextEffectAttributes(stream, &nativeText)) return 0;
                } else if (size == 49) {
                    uint8_t b[49];
                    if (!ReadBody(stream, b, 49)) return 0;
                    // The older form: an 8-bit name in the current code page.
                    char ansi[33] = {};
                    // The 33rd byte stays zero, so a name that fills all 32 bytes still has an end
                    // for the conversion, which is given no length.
                    memcpy(ansi, b, 32);
                    uint8_t wide[81] = {};
                    const int n = MultiByteToWideChar(CP_ACP, 0, ansi, -1, reinterpret_cast<wchar_t*>(wide), 32);
                    if (n > 0) reinterpret_cast<wchar_t*>(wide)[31] = 0;
                    // Puts the settings where the newer form has them, behind 64 bytes of name, so
                    // that one reader serves both forms.
                    memcpy(wide + 64, b + 32, 17);
                    MemoryReader record(wide, 81);
                    ReadTextEffectAttributes(&record, &nativeText);
                } else {
                    if (!stream->Read(nullptr, int32_t(size))) return 0;
                    continue;  // skipped whole
                }
                break;
            }
            case kNativePicture: {
                uint8_t b[56];
                LogDrawingMessage("nativePropPictureDesc : %d bytes", int32_t(size));
                if (!ReadBody(stream, b, 56)) return 0;
                for (int k = 0; k < 13; ++k) nativePicture.settings[k] = LoadI32(b + 4 * k);
                nativePicture.flag = LoadI32(b + 52);
                break;
            }
            case kNativeMargins: {
                uint8_t b[16];
                if (!ReadBody(stream, b, 16)) return 0;
                for (int k = 0; k < 4; ++k) nativeMargins[k] = LoadI32(b + 4 * k);
                // A block of 16 bytes has the four margins alone and leaves nativePlacement as it
                // was; one of 20 adds the placement. The writer uses the longer form.
                if (size == 20 && !stream->ReadI32(&nativePlacement)) return 0;
                break;
            }
            case kNativeOrder:
                if (!stream->ReadI32(&nativeOrder)) return 0;
                break;
            case kNativeRotationCentre:
                LogDrawingMessage("nativePropRotationCenter : %d bytes", int32_t(size));
                if (!ReadBody(stream, nativeRotationCentre, 16)) return 0;
                break;
            case kNativeControl: {
                LogDrawingMessage("nativePropControlDesc");
                int32_t first = 0, second = 0;
                if (!ReadBody(stream, controlRecord, kControlFontAttributesBytes) || !stream->ReadI32(&first) ||
                    !stream->ReadI32(&second) || !ReadWideString(stream, &controlName))
                    return 0;
                // These two numbers take words 0 and 1 of the parameter array, and the parameter
                // block fills it from word 2. The resize to 2 cuts off anything longer, so this
                // block has to be read before the parameters.
                if (int32_t* words = ResizeControlParameters(2)) words[0] = first, words[1] = second;
                // Marked here and not at the end of the loop, because damaged lists leave the
                // method early although the control itself was read.
                nativePresent[id] = 1;
                // The source, then the destination item list, in their
                // stored form; the blocks after them are found only when
                // both read.
                if (!sourceItems.Read(stream) || !destinationItems.Read(stream)) {
                    LogDrawingMessage("control item lists damaged");
                    // The size of this block is no help in finding its end, so the rest of the
                    // stream is given up. The result is still 1, and what was read before counts.
                    stream->Seek(stream->GetPosition() + stream->Remaining());
                    return 1;
                }
                break;
            }
            case kNativeControlParams: {
                LogDrawingMessage("nativePropControlParams");
                // Checked before the allocation below, so a false size cannot ask for more than
                // 65536 words.
                if (size > uint32_t(stream->Remaining()) || size / 4 > 0x10000) return 0;
                int32_t* words = ResizeControlParameters(int32_t(size / 4) + 2);
                for (uint32_t k = 0; k < size / 4; ++k) {
                    int32_t word = 0;
                    // The words are read even when no memory was had for them, which keeps the
                    // stream in step with the next block.
                    if (!stream->ReadI32(&word)) return 0;
                    if (words) words[k + 2] = word;
                }
                if (!stream->Read(nullptr, int32_t(size % 4))) return 0;
                break;
            }
            case kNativeControlSrcLink:
            case kNativeControlDstLink: {
                LogDrawingMessage(id == kNativeControlSrcLink ? "nativePropControlSrcLink" : "nativePropControlDstLink");
                if (size > uint32_t(stream->Remaining())) return 0;
                if (size) {
                    // Kept as stored: only a host with linked ranges reads them.
                    LinkedRangeData& target = id == kNativeControlSrcLink ? sourceLink : destinationLink;
                    // A repeated block replaces the earlier one. An empty block does not come here
                    // and leaves the earlier one in place.
                    FreeMem(target.block);
                    target.block = AllocMem(size, 0);
                    target.size = target.block ? int32_t(size) : 0;
                    if (target.block) memcpy(target.block, stream->CurrentAddress(), size);
                }
                stream->Read(nullptr, int32_t(size));
                break;
            }
            default:
                LogDrawingMessage("<font color=red>WARNING: Unknown native data %d : %d bytes</font>", id, int32_t(size));
                if (!stream->Read(nullptr, int32_t(size))) return 0;
                // Goes past the presence mark, so a block that is not understood is not written
                // back either.
                continue;
        }
        if (id >= 0 && id < kNativeBlockCount) nativePresent[id] = 1;
    }
    return 1;
}

int32_t ShapePropertySet::WriteNativeProperties(MemoryWriter* out, int withLinks) const {
    static const int32_t kOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13};
    int32_t written = 0;
    for (int32_t id : kOrder) {
        if (!nativePresent[id]) continue;
        // Each body is built apart, because its size goes in front of it and because a body that
        // fails must leave nothing in the output.
        MemoryWriter block;
        switch (id) {
            case kNativeCommon: {
                uint8_t b[37];
                StoreU32(b, uint32_t(nativeCommon.typeCode));
                b[4] = nativeCommon.optionFlags;
                for (int k = 0; k < 8; ++k) StoreU32(b + 5 + 4 * k, uint32_t(nativeCommon.textBox[k]));
                block.Write(b, 37);
                break;
            }
            case kNativeParameters: block.Write(nativeAdjusts, 80); break;
            case kNativeFill: WriteFillAttributes(&block, nativeFill); break;
            case kNativeOutline: WriteLineAttributes(&block, nativeLine); break;
            case kNativeVolume: WriteVolumeAttributes(&block, nativeVolume); break;
            case kNativeShadow: WriteShadowAttributes(&block, nativeShadow); break;
            case kNativeText: WriteTextEffectAttributes(&block, nativeText); break;
            case kNativePicture:
                for (int32_t v : nativePicture.settings) block.WriteU32(uint32_t(v));
                block.WriteU32(uint32_t(nativePicture.flag));
                break;
            case kNativeMargins:
                for (int32_t v : nativeMargins) block.WriteU32(uint32_t(v));
                block.WriteU32(uint32_t(nativePlacement));
                break;
            case kNativeOrder: block.WriteU32(uint32_t(nativeOrder)); break;
            case kNativeRotationCentre: block.Write(nativeRotationCentre, 16); break;
            case kNativeControl: {
                block.Write(controlRecord, kControlFontAttributesBytes);
                block.WriteU32(uint32_t(controlParameterCount > 0 ? controlParameters[0] : 0));
                block.WriteU32(uint32_t(controlParameterCount > 1 ? controlParameters[1] : 0));
                const int32_t units = controlName.GetLength();
                // Length first and no terminator, as ReadWideString expects it.
                block.WriteU32(uint32_t(units));
                for (int32_t k = 0; k < units; ++k) block.WriteU16(uint16_t(controlName.GetText()[k]));
                if (!sourceItems.Write(&block) || !destinationItems.Write(&block)) return written;
                // Read by its structure: the size is written as 0.
                const uint8_t* bytes = nullptr;
                const int32_t n = block.GetData(&bytes, 0);
                out->WriteU32(uint32_t(id));
                out->WriteU32(0);
                if (n) out->Write(bytes, n);
                ++written;
                continue;
            }
            case kNativeControlParams:
                // Words 0 and 1 belong to the control block, so up to two words mean that there
                // are no parameters, and the block is left out entirely.
                if (controlParameterCount <= 2) continue;
                block.Write(controlParameters + 2, (controlParameterCount - 2) * 4);
                break;
            default: continue;
        }
        (void)withLinks;
        const uint8_t* bytes = nullptr;
        const int32_t n = block.GetData(&bytes, 0);
        out->WriteU32(uint32_t(id));
        out->WriteU32(uint32_t(n));
        if (n) out->Write(bytes, n);
        // Blocks that the switch passes over are not counted, so the result fits the count that
        // ReadNativeProperties must be given.
        ++written;
    }
    return written;
}

// The top byte selects the form: a plain colour, a palette or scheme index, or 0x10 for a colour
// worked out from a base. depth counts how many references to other colours of the set have been
// followed.
static COLORREF DecodeColour(const ShapePropertySet& set, uint32_t value, int depth) {
    const uint32_t low = value & 0xFFFFFF;
    switch (value >> 24) {
        case 0x00: return low;
        case 0x01: return low < 20 ? kPalette[low] : 0;
        case 0x02:
        case 0x04: return low;
        case 0x08: {
            // Indexes from 8 on are shifted down by 8 and smaller ones used as they are, so
            // 0x08000009 and 0x08000001 both give entry 1, 0xFFFFFF. Beyond the table the colour
            // is black.
            const uint32_t index = low >= 8 ? low - 8 : low;
            return index < 73 ? kScheme[index] : 0;
        }
        case 0x10: break;
        default:
            LogDrawingMessage("<font color=red>ERROR: Unknown color flag 0x%08X</font>", value);
            return low;
    }
    // For 0x108001F0 the base is 0xF0, the fill colour, the operation 1 and the parameter 0x80. A
    // white fill then gives 255 x 128 >> 8 = 127 in each channel, a middle grey.
    const uint32_t index = value & 0xFF, operation = (value >> 8) & 0xF, parameter = (value >> 16) & 0xFF;
    COLORREF base = 0;
    auto named = [&](int32_t id) -> COLORREF {
        // A fill colour that names itself is followed at depths 1 to 4, and the call at depth 4
        // gets black instead of a fifth step. Without the limit the recursion would not end.
        return depth < kColourDepth ? DecodeColour(set, uint32_t(set.Value(id)), depth + 1) : 0;
    };
    if (index < 20) {
        // Asked for at each decoding, so the result follows the user's current colours and should
        // not be kept as if it were fixed.
        base = GetSysColor(kSystemColours[index]);
    } else {
        switch (index) {
            case 0xF0: base = named(prop::fillColor); break;
            // 0xF1 prefers the line colour and 0xF7 the fill colour; each falls back to the other
            // when the shape has no line or no fill.
            case 0xF1: base = named(set.Flag(flag::fLine).value ? prop::lineColor : prop::fillColor); break;
            case 0xF2: base = named(prop::lineColor); break;
            case 0xF3: base = named(prop::shadowColor); break;
            case 0xF4:
            case 0xF6: base = 0; break;
            case 0xF5: base = named(prop::fillBackColor); break;
            case 0xF7: base = named(set.Flag(flag::fFilled).value ? prop::fillColor : prop::lineColor); break;
            default:
                LogDrawingMessage("<font color=red>ERROR: Unknown color base 0x%08X</font>", value);
                base = 0;
                break;
        }
    }
    int32_t c[3] = {int32_t(GetRValue(base)), int32_t(GetGValue(base)), int32_t(GetBValue(base))};
    const int32_t p = int32_t(parameter);
    for (int32_t& v : c) {
        switch (operation) {
            // The shift divides by 256, so a parameter of 255 is not quite neutral: 255 x 255 >> 8
            // is 254. Operation 2 does the same to the distance from white, so 0 with a parameter
            // of 128 becomes 255 - 127 = 128.
            case 1: v = v * p >> 8; break;
            case 2: v = 255 - ((255 - v) * p >> 8); break;
            case 3: v = v + p; break;
            case 4: v = v - p; break;
            case 5: v = p - v; break;
            case 6: v = v < p ? 0 : 255; break;
            default: break;
        }
        // Adding and subtracting can leave 0 to 255, so the channel is limited before the two bit
        // flips, which then keep it in range. With 0x4000, for example, 0x20 becomes 0xA0.
        v = Clamp255(v);
        if (value & 0x2000) v ^= 0xFF;
        if (value & 0x4000) v ^= 0x80;
    }
    if (operation == 0 || operation > 6)
        LogDrawingMessage("<font color=red>ERROR: Unknown color operation 0x%08X</font>", value);
    // Comes after the loop because it needs all three finished channels. It is a plain average, so
    // pure red gives 85 in each.
    if (value & 0x8000) c[0] = c[1] = c[2] = (c[0] + c[1] + c[2]) / 3;
    return RGB(c[0], c[1], c[2]);
}

COLORREF ShapePropertySet::DecodeShapeColor(uint32_t value) const { return DecodeColour(*this, value, 0); }

// Keeps as many old words as fit. When memory runs out it returns null and leaves the old array
// and its count unchanged, so the set stays consistent. A count of 0 or less frees the array and
// also returns null, so null alone does not mean failure.
int32_t* ShapePropertySet::ResizeControlParameters(int32_t count) {
    if (count <= 0) {
        FreeMem(controlParameters);
        controlParameters = nullptr;
        controlParameterCount = 0;
        return nullptr;
    }
    int32_t* grown = static_cast<int32_t*>(AllocMem(uint32_t(count) * 4, 0));
    if (!grown) return nullptr;
    // controlParameterCount still has the old count here; it may change just after the copy and
    // the release of the old array.
    const int32_t keep = controlParameterCount < count ? controlParameterCount : count;
    if (keep && controlParameters) memcpy(grown, controlParameters, size_t(keep) * 4);
    FreeMem(controlParameters);
    controlParameters = grown;
    controlParameterCount = count;
    return grown;
}

// Two codes each share the square and the tight wrap. Code 3 and unknown codes give 0, which is
// none of the three wrap modes named here.
uint16_t TextWrapOfCode(int32_t code) {
    switch (code) {
        case 0:
        case 2: return kWrapSquare;
        case 1: return kWrapTopBottom;
        case 4:
        case 5: return kWrapTight;
        default: return 0;
    }
}
