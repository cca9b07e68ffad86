#include "wordimport/word_drawing_import.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "base/int_math.h"
#include "base/memory_stream.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"
#include "shapes/frame_object_shapes.h"
#include "drawing/render/line_paint.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "officedrawing/blip_store.h"
#include "officedrawing/drawing_records_least.h"
#include "pictures/picture_record.h"
#include "docstruct/frame_chain.h"
#include "wordformat/word_picture_header.h"
#include "wordformat/word_small_records.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_picture_import.h"
#include "wordimport/word_text_boxes.h"

namespace {

constexpr uint16_t kDrawingGroupContainer = 0xF000, kDrawingContainer = 0xF002, kShapeGroupContainer = 0xF003;
constexpr uint32_t kMaxDrawingBytes = 64u << 20;
constexpr uint32_t kShapeFlagDeleted = 0x08, kShapeFlagPatriarch = 0x04;

// Records of a shape container placing it in its group, and naming its text.
constexpr uint16_t kDrawingGroupSpace = 0xF009, kDrawingChildAnchor = 0xF00F, kDrawingClientTextbox = 0xF00D;
// FSP flags: a group, a member of a group, flipped across and down.
constexpr uint32_t kShapeFlagGroup = 0x01, kShapeFlagFlipH = 0x40, kShapeFlagFlipV = 0x80;

// Property ids of the shape options used here.
constexpr uint16_t kPropPicture = 0x0104, kPropFillColour = 0x0181, kPropFillFlags = 0x01BF;
constexpr uint16_t kPropLineColour = 0x01C0, kPropLineWidth = 0x01CB, kPropLineFlags = 0x01FF;
constexpr uint16_t kPropAdjust = 0x0147, kPropStartArrow = 0x01D0, kPropEndArrow = 0x01D1;
constexpr uint16_t kPropWrapLeft = 0x0384, kPropWrapBottom = 0x0387;
constexpr uint16_t kPropTextId = 0x0080, kPropTextLeft = 0x0081, kPropTextBottom = 0x0084, kPropNextInChain = 0x008A;
constexpr uint16_t kPropShapeName = 0x0380;
constexpr uint16_t kPropPosH = 0x038F, kPropPosRelH = 0x0390, kPropPosV = 0x0391, kPropPosRelV = 0x0392;

// Shape types drawn here with a look of their own; other types show
// their bounding rectangle.
constexpr uint16_t kSptNone = 0, kSptRectangle = 1, kSptEllipse = 3, kSptDiamond = 4, kSptTriangle = 5,
                   kSptRightTriangle = 6, kSptParallelogram = 7, kSptTrapezoid = 8, kSptHexagon = 9,
                   kSptOctagon = 10, kSptLine = 20, kSptPictureFrame = 75, kSptStraightConnector = 32,
                   kSptHostControl = 201, kSptTextBox = 202;

// FSPA flag word: bx in bits 1-2, by in 3-4, wr 5-8, fBelowText 0x4000.
constexpr uint16_t kFspaBelowText = 0x4000;

// The items of SHAPE fields, by importer, until its drawings are read.
std::map<const WordImporter*, std::vector<std::pair<int32_t, DrawingInlineObject*>>>& InlineShapes() {
    static std::map<const WordImporter*, std::vector<std::pair<int32_t, DrawingInlineObject*>>> shapes;
    return shapes;
}

struct ShapeRecord {
    uint32_t spid = 0;
    uint32_t flags = 0;
    uint16_t type = 0;
    uint32_t pib = 0;
    bool filled = true, lined = true;
    COLORREF fill = RGB(255, 255, 255), line = RGB(0, 0, 0);
    int32_t lineWidth = 9525;  // EMUs: 0.75 point
    int32_t adjust = INT32_MIN;  // the first adjust value, when given
    uint8_t arrowheads[2] = {0, 0};
    // Position properties: alignment (0 absolute, 1 start, 2 centre, 3
    // end, 4 inside, 5 outside) and relation (0 margin, 1 page, 2 column or
    // paragraph, 3 character or line), across and down; -1 when not given.
    int32_t posh = -1, posRelH = -1, posv = -1, posRelV = -1;
    // Text-wrap distances left, top, right, bottom in EMUs.
    int32_t wrapDistances[4] = {114300, 0, 114300, 0};
    bool hasChildAnchor = false, hasGroupSpace = false;
    RECT childAnchor = {}, groupSpace = {};  // in the parent's and in the group's own coordinates
    // A text box: its text id (story number << 16 | place in the chain; -1
    // for no text), the number of its story in the text-box plex, the next
    // shape of its chain (0 none) and its text margins left, top, right,
    // bottom in EMUs.
    int64_t textId = -1;
    int32_t textBox = 0;
    uint32_t nextInChain = 0;
    int32_t textMargins[4] = {91440, 45720, 91440, 45720};
    std::wstring name;  // the shape's own name, when it has one
};

// A text box placed on a page: its shape, its story number and the frame
// its host item is, where its anchor stands.
struct PlacedTextBox {
    uint32_t spid = 0, nextInChain = 0;
    int32_t number = 0;
    FrameObject* frame = nullptr;
    bool header = false;
    int32_t section = 0, kind = 0;
};

// An Office Drawing colour: RGB in the low bytes; the scheme and system
// colours of the high byte are taken as their defaults.
COLORREF DrawingColour(uint32_t value, COLORREF fallback) {
    if (value >> 24) return fallback;
    return COLORREF(value & 0xFFFFFF);
}

// The shape's name: UTF-16 units of a complex value, up to its end or a
// terminator, cut to what a drawing object keeps.
std::wstring ComplexText(const uint8_t* bytes, uint32_t length) {
    std::wstring text;
    for (uint32_t i = 0; i + 1 < length && text.size() < size_t(kDrawObjectNameUnits - 1); i += 2) {
        const wchar_t c = wchar_t(bytes[i] | bytes[i + 1] << 8);
        if (!c) break;
        text += c;
    }
    return text;
}

void ReadOptions(MemoryReader* reader, const DrawingRecordHeader& h, ShapeRecord* shape) {
    MemoryReader body(reader->CurrentAddress(), int32_t(h.length));
    // Complex values follow all entries, in the order of their entries.
    uint64_t complexAt = uint64_t(h.instance) * 6;
    for (uint32_t i = 0; i < h.instance; ++i) {
        uint16_t id = 0;
        uint32_t value = 0;
        if (!body.ReadU16(&id) || !body.ReadU32(&value)) break;
        if (id & 0x8000) {
            if ((id & 0x3FFF) == kPropShapeName && complexAt + value <= h.length)
                shape->name = ComplexText(reader->CurrentAddress() + complexAt, value);
            complexAt += value;
            continue;
        }
        switch (id & 0x3FFF) {
            case kPropPicture: shape->pib = value; break;
            case kPropFillColour: shape->fill = DrawingColour(value, shape->fill); break;
            case kPropLineColour: shape->line = DrawingColour(value, shape->line); break;
            case kPropLineWidth: shape->lineWidth = int32_t(value); break;
            case kPropAdjust: shape->adjust = int32_t(value); break;
            case kPropTextId:
                if (shape->textId < 0) shape->textId = value;
                break;
            case kPropTextLeft:
            case kPropTextLeft + 1:
            case kPropTextLeft + 2:
            case kPropTextBottom: shape->textMargins[(id & 0x3FFF) - kPropTextLeft] = int32_t(value); break;
            case kPropNextInChain: shape->nextInChain = value; break;
            case kPropWrapLeft:
            case kPropWrapLeft + 1:
            case kPropWrapLeft + 2:
            case kPropWrapBottom: shape->wrapDistances[(id & 0x3FFF) - kPropWrapLeft] = int32_t(value); break;
            case kPropPosH: shape->posh = value <= 5 ? int32_t(value) : -1; break;
            case kPropPosRelH: shape->posRelH = value <= 3 ? int32_t(value) : -1; break;
            case kPropPosV: shape->posv = value <= 5 ? int32_t(value) : -1; break;
            case kPropPosRelV: shape->posRelV = value <= 3 ? int32_t(value) : -1; break;
            case kPropStartArrow: shape->arrowheads[0] = uint8_t(value ? 1 : 0); break;
            case kPropEndArrow: shape->arrowheads[1] = uint8_t(value ? 1 : 0); break;
            case kPropFillFlags:
                if (value & 0x00100000) shape->filled = (value & 0x10) != 0;
                break;
            case kPropLineFlags:
                if (value & 0x00080000) shape->lined = (value & 0x08) != 0;
                break;
            default: break;
        }
    }
}

bool ReadRect(MemoryReader* reader, const DrawingRecordHeader& h, RECT* out) {
    int32_t v[4];
    if (h.length < 16) return false;
    for (int32_t& x : v)
        if (!reader->ReadI32(&x)) return false;
    *out = {v[0], v[1], v[2], v[3]};
    return true;
}

// The shape container's records that say what the shape is.
bool ReadShape(const uint8_t* data, uint32_t length, ShapeRecord* shape) {
    MemoryReader reader(data, int32_t(length));
    DrawingRecordHeader h;
    bool found = false;
    while (ReadDrawingRecordHeader(&reader, &h)) {
        const int32_t next = reader.GetPosition() + int32_t(h.length);
        if (h.type == kDrawingShape && h.length >= 8) {
            shape->type = h.instance;
            reader.ReadU32(&shape->spid);
            reader.ReadU32(&shape->flags);
            found = true;
        } else if (h.type == kDrawingOptions || h.type == kDrawingTertiaryOptions) {
            ReadOptions(&reader, h, shape);
        } else if (h.type == kDrawingChildAnchor) {
            shape->hasChildAnchor = ReadRect(&reader, h, &shape->childAnchor);
        } else if (h.type == kDrawingGroupSpace) {
            shape->hasGroupSpace = ReadRect(&reader, h, &shape->groupSpace);
        } else if (h.type == kDrawingClientTextbox && h.length >= 4) {
            uint32_t id = 0;
            if (reader.ReadU32(&id)) shape->textId = id;
        }
        reader.Seek(next);
    }
    return found;
}

struct DrawingState {
    WordImporter* im = nullptr;
    std::vector<std::pair<const uint8_t*, DrawingRecordHeader>> store;  // the store's entries
    std::map<uint32_t, PictureRecord*> pictures;                        // by store index, 1-based
    std::vector<PlacedTextBox> textBoxes;                               // in the drawings' order
    int32_t textBoxesCounted[2] = {0, 0};                               // main, headers
    bool header = false;                                                // the drawing being read
    // The group members with texts of the group just made, each with its
    // shape; the group holds the members.
    std::vector<std::pair<DrawObject*, ShapeRecord>> memberTexts;
};

// The story number of a shape's text id; a text box without one takes
// the next number of its drawing.
void NumberTextBox(DrawingState* s, ShapeRecord* shape) {
    if (shape->textId < 0) return;
    shape->textBox = int32_t(uint32_t(shape->textId) >> 16);
    if (shape->textBox == 0) shape->textBox = ++s->textBoxesCounted[s->header ? 1 : 0];
}

// Pictures of the store that lie in the main stream, copied in pieces and
// held to the stream.
int CopyFromMainStream(uint32_t offset, uint32_t size, MemoryWriter* writer, void* user) {
    CompoundStream* main = static_cast<WordImporter*>(user)->wordDocumentStream;
    if (!writer || !main || uint64_t(offset) + size > main->GetSize()) return 0;
    uint8_t chunk[4096];
    for (uint32_t done = 0; done < size;) {
        const uint32_t n = size - done < sizeof chunk ? size - done : uint32_t(sizeof chunk);
        if (main->Seek(int32_t(offset + done), 0) != int32_t(offset + done) || main->Read(chunk, n) != n ||
            !writer->Write(chunk, int32_t(n)))
            return 0;
        done += n;
    }
    return 1;
}

// The picture of store entry pib: in the entry, or at its delay offset in
// the main stream.
PictureRecord* StorePicture(DrawingState* s, uint32_t pib) {
    if (pib == 0 || pib > s->store.size()) return nullptr;
    auto known = s->pictures.find(pib);
    if (known != s->pictures.end()) return known->second;
    const auto& entry = s->store[pib - 1];
    MemoryReader reader(entry.first, int32_t(entry.second.length));
    int damaged = 0;
    PictureRecord* picture = WordStorePicture(ReadStoreEntryPicture(&reader, CopyFromMainStream, s->im, &damaged));
    s->pictures[pib] = picture;
    return picture;
}

// The type code of the shape types read here. Other types are drawn as
// their rectangle until the preset mapping of the Office Drawing reader
// takes them.
int32_t TypeCodeOfShapeType(uint16_t type) {
    switch (type) {
        case kSptEllipse: return 102;
        case kSptDiamond: return 105;
        case kSptTriangle: return 106;
        case kSptRightTriangle: return 107;
        case kSptParallelogram: return 103;
        case kSptTrapezoid: return 104;
        case kSptHexagon: return 108;
        case kSptOctagon: return 109;
        // A straight connector glued to nothing is the line it shows.
        case kSptLine:
        case kSptStraightConnector: return kTypeLine;
        case kSptTextBox: return kTypeTextBox;
        default: return kTypeRectangle;
    }
}

// The object with the shape's own name, when it has one.
DrawObject* Named(DrawObject* object, const ShapeRecord& shape) {
    if (object && !shape.name.empty()) object->SetName(shape.name.c_str());
    return object;
}

DrawObject* MakeUnnamedShapeObject(DrawingState* s, const ShapeRecord& shape, int32_t width, int32_t height) {
    if (shape.pib || shape.type == kSptPictureFrame) {
        PictureHeader picf;
        picf.dxaGoal = int16_t(MulDivRound(width, 1440, 1200));
        picf.dyaGoal = int16_t(MulDivRound(height, 1440, 1200));
        DrawObject* frame = MakeWordPictureFrame(picf, StorePicture(s, shape.pib), width, height, s->im->version);
        if (frame) SetWordFrameOutline(frame, shape.line, shape.lined ? MulDivRound(shape.lineWidth, 1200, 914400) : -1);
        return frame;
    }
    if (shape.type == kSptNone || shape.type == kSptHostControl) return nullptr;
    int32_t code = TypeCodeOfShapeType(shape.type);
    // A shape with text keeps its text when its outline has no class yet.
    if (shape.textId >= 0 && !CanCreateDrawObject(code, 0)) code = kTypeTextBox;
    DrawObject* object = CreateDrawObject(code, 0);
    Shape* made = AsShape(object);
    if (!made) {
        // Passed over: the factory has no class for the code (it says so in
        // the debug log).
        if (object) object->Release();
        return nullptr;
    }
    made->ResetAllAdjusts();
    const bool line = made->GetTypeCode() == kTypeLine;
    made->geometry.flipHorizontal = made->ownFlipHorizontal = (shape.flags & kShapeFlagFlipH) ? 1 : 0;
    made->geometry.flipVertical = made->ownFlipVertical = (shape.flags & kShapeFlagFlipV) ? 1 : 0;
    made->fill.present = shape.filled && !line;
    made->fill.color = shape.fill;
    made->line.present = shape.lined;
    made->line.color = shape.line;
    made->line.width = std::max(MulDivRound(shape.lineWidth, 1200, 914400), int32_t(1));
    if (line) {
        made->line.startArrow = shape.arrowheads[0] ? kArrowTriangle : kArrowNone;
        made->line.endArrow = shape.arrowheads[1] ? kArrowTriangle : kArrowNone;
    }
    made->bounds = {0, 0, width, height};
    if (shape.textId >= 0) {
        made->automaticMargins = 0;
        for (int i = 0; i < 4; ++i)
            made->textMargins[i] = std::clamp(MulDivRound(shape.textMargins[i], 1200, 914400), 0, 32767);
    }
    return made;
}

// The drawing object of a shape; null for kinds that show nothing.
DrawObject* MakeShapeObject(DrawingState* s, const ShapeRecord& shape, int32_t width, int32_t height) {
    return Named(MakeUnnamedShapeObject(s, shape, width, height), shape);
}

// The placing of a group's coordinates in the outermost group's: x' =
// x * scale + offset, per axis.
struct GroupMapping {
    double scale[2] = {1, 1}, offset[2] = {0, 0};
    RECT Apply(const RECT& r) const {
        // Damaged spaces can scale far past any page: kept within 32-bit coordinates.
        auto at = [](double v) { return LONG(std::lround(std::clamp(v, -1e9, 1e9))); };
        auto x = [&](LONG v) { return at(v * scale[0] + offset[0]); };
        auto y = [&](LONG v) { return at(v * scale[1] + offset[1]); };
        RECT out = {x(r.left), y(r.top), x(r.right), y(r.bottom)};
        if (out.left > out.right) std::swap(out.left, out.right);
        if (out.top > out.bottom) std::swap(out.top, out.bottom);
        return out;
    }
    // The mapping of a nested group whose own space `inner` fills `place`
    // of this group.
    GroupMapping Nested(const RECT& inner, const RECT& place) const {
        GroupMapping m;
        const double iw = double(inner.right - inner.left), ih = double(inner.bottom - inner.top);
        const double sx = iw != 0 ? double(place.right - place.left) / iw : 1;
        const double sy = ih != 0 ? double(place.bottom - place.top) / ih : 1;
        m.scale[0] = scale[0] * sx, m.scale[1] = scale[1] * sy;
        m.offset[0] = (place.left - inner.left * sx) * scale[0] + offset[0];
        m.offset[1] = (place.top - inner.top * sy) * scale[1] + offset[1];
        return m;
    }
};

constexpr int kMaxGroupDepth = 16;

// Adds the shapes of a group container to `group`, each with its bounds
// in the outermost group's coordinates (nested groups are flattened).
void AddGroupMembers(DrawingState* s, const uint8_t* data, uint32_t length, const GroupMapping& mapping,
                     GroupObject* group, int depth) {
    MemoryReader reader(data, int32_t(length));
    DrawingRecordHeader h;
    bool first = true;
    while (ReadDrawingRecordHeader(&reader, &h)) {
        const int32_t next = reader.GetPosition() + int32_t(h.length);
        const bool groupShape = first;  // the group's own shape comes first
        first = false;
        if (h.type == kShapeGroupContainer && depth < kMaxGroupDepth) {
            MemoryReader inner(reader.CurrentAddress(), int32_t(h.length));
            DrawingRecordHeader own;
            ShapeRecord nested;
            if (ReadDrawingRecordHeader(&inner, &own) && own.type == kDrawingShapeContainer &&
                ReadShape(inner.CurrentAddress(), own.length, &nested) && nested.hasChildAnchor &&
                !(nested.flags & kShapeFlagDeleted)) {
                const RECT space = nested.hasGroupSpace ? nested.groupSpace : nested.childAnchor;
                AddGroupMembers(s, reader.CurrentAddress(), h.length, mapping.Nested(space, nested.childAnchor), group,
                                depth + 1);
            }
        } else if (h.type == kDrawingShapeContainer && !groupShape) {
            ShapeRecord shape;
            if (ReadShape(reader.CurrentAddress(), h.length, &shape) && shape.hasChildAnchor &&
                !(shape.flags & kShapeFlagDeleted)) {
                const RECT placed = mapping.Apply(shape.childAnchor);
                DrawObject* member = MakeShapeObject(s, shape, std::max<LONG>(placed.right - placed.left, 1),
                                                     std::max<LONG>(placed.bottom - placed.top, 1));
                if (member) {
                    member->SetBounds(placed);
                    NumberTextBox(s, &shape);
                    if (group->AddMember(member) && shape.textId >= 0) s->memberTexts.emplace_back(member, shape);
                    member->Release();
                }
            }
        }
        reader.Seek(next);
    }
}

// A group container as one drawing group: an outline-less first member
// spans the group's coordinate space, so that the members keep their
// share of it when the group is laid onto its box. Null when no member
// shows.
DrawObject* MakeGroupObject(DrawingState* s, const uint8_t* data, uint32_t length, const ShapeRecord& own) {
    auto* group = new (std::nothrow) GroupObject();
    // A member of the base class alone paints nothing.
    auto* space = group ? new (std::nothrow) DrawObject() : nullptr;
    if (!space) {
        if (group) group->Release();
        return nullptr;
    }
    space->SetBounds(own.groupSpace);
    group->AddMember(space);
    space->Release();
    AddGroupMembers(s, data, length, GroupMapping{}, group, 0);
    if (group->MemberCount() < 2) {
        group->Release();
        return nullptr;
    }
    group->AnchorChildren();
    return Named(group, own);
}

const ShapeAnchorEntry* FindShapeAnchor(const WordImporter* im, uint32_t spid) {
    for (const ShapeAnchorEntry& e : im->shapeAnchors)
        if (uint32_t(e.fspa.spid) == spid) return &e;
    return nullptr;
}

int32_t Units(int32_t twips) { return MulDivRound(twips, 1200, 1440); }

// A relation (0 margin, 1 page, 2 column or paragraph, 3 character or
// line) as the layout's reference box.
int32_t Reference(int value) {
    return value == 0 ? kRefMargins : value == 1 ? kRefPage : value == 3 ? kRefAnchor : kRefColumn;
}

// A position property's alignment as the layout's.
int32_t Alignment(int pos) {
    static const int32_t kAlignments[6] = {kAlignStart, kAlignStart, kAlignCentre, kAlignEnd, kAlignInside, kAlignOutside};
    return pos >= 0 && pos <= 5 ? kAlignments[pos] : kAlignStart;
}

// The host's position specs from the anchor and the shape's position
// properties: the FSPA's relations unless the properties name others,
// its offsets for an absolute or start position. An offset that the FSPA
// gives from the page for a position relative to the margin is taken
// from the margin.
void SetHostPosition(Document* doc, InlineObject* host, const ShapeAnchorEntry& anchor, const ShapeRecord& shape) {
    const int bx = (anchor.fspa.flags >> 1) & 3, by = (anchor.fspa.flags >> 3) & 3;
    const int posh = shape.posh < 0 ? 0 : shape.posh, posv = shape.posv < 0 ? 0 : shape.posv;
    const int relH = shape.posRelH < 0 ? bx : shape.posRelH, relV = shape.posRelV < 0 ? by : shape.posRelV;
    int32_t x = anchor.fspa.xaLeft, y = anchor.fspa.yaTop;
    if (anchor.section >= 0 && anchor.section < doc->sections.count) {
        const Section& section = doc->sections.items[anchor.section];
        if (posh < 2 && relH == 0 && bx == 1) x -= MulDivRound(section.marginLeft, 1440, 1200);
        if (posv < 2 && relV == 0 && by == 1) y -= MulDivRound(section.marginTop, 1440, 1200);
    }
    host->horizontalSpec[0] = Alignment(posh);
    host->horizontalSpec[1] = Reference(relH);
    host->horizontalSpec[2] = posh < 2 ? Units(x) : 0;
    host->verticalSpec[0] = Alignment(posv);
    host->verticalSpec[1] = Reference(relV);
    host->verticalSpec[2] = posv < 2 ? Units(y) : 0;
    host->placementSection = int16_t(anchor.section);
    if (!(anchor.fspa.flags & kFspaBelowText)) host->flags |= 0x8000;  // painted over the text
}

// The wrap kind of an FSPA's wrap mode (bits 5-8): 0 around the shape, 2
// square and 1 above and below it; 4 tight and 5 through follow the
// outline; 3 (in front of or behind the text) and others leave the text
// whole.
uint16_t WrapKind(uint16_t fspaFlags) {
    switch ((fspaFlags >> 5) & 0x0F) {
        case 0:
        case 2: return kWrapSquare;
        case 1: return kWrapTopBottom;
        case 4:
        case 5: return kWrapTight;
        default: return 0;
    }
}

// A text box's host frame, kept for its text once every shape is placed.
void NoteTextBox(DrawingState* s, const ShapeAnchorEntry& anchor, const ShapeRecord& shape, InlineObject* host) {
    if (shape.textId < 0 || shape.textBox <= 0 || !host || host->type != kObjectFrame) return;
    PlacedTextBox box;
    box.spid = shape.spid;
    box.nextInChain = shape.nextInChain;
    box.number = shape.textBox;
    box.frame = AsFrame(host);
    box.header = anchor.inHeader || anchor.kind == 4 || anchor.kind == 5;
    if (box.header) {
        box.section = anchor.section;
        box.kind = anchor.kind;
    }
    s->textBoxes.push_back(box);
}

// A floating shape of the main text on the body's drawing page, placed
// by its anchor when its paragraph is laid.
void PlaceFloatingShape(DrawingState* s, const ShapeAnchorEntry& anchor, const ShapeRecord& shape, DrawObject* object,
                        int32_t width, int32_t height) {
    Document* doc = s->im->document;
    DrawingPage* page = BodyDrawingPage(doc);
    const int32_t size[2] = {width, height};
    FrameObject* host = page ? CreateFrameObject(doc, size, kObjectHostItem, 0) : nullptr;
    if (!host) return;
    host->placementFlags = kHostPositionPending;
    host->placementParagraph = anchor.paragraph;
    SetHostPosition(doc, host, anchor, shape);
    // The text wraps around the shape's own outline (tight) or its box.
    const uint16_t wrap = WrapKind(anchor.fspa.flags);
    if (wrap) {
        const int wrk = (anchor.fspa.flags >> 9) & 0x0F;
        host->placementFlags |= wrap;
        host->wrapSideWord = (host->wrapSideWord & ~3u) | uint32_t(wrk <= 3 ? wrk : 0);
        for (int i = 0; i < 4; ++i) {
            host->wrapDistances[i] = int16_t(std::clamp(MulDivRound(shape.wrapDistances[i], 1200, 914400), 0, 32767));
            object->wrapDistances[i] = host->wrapDistances[i];
        }
    }
    // A shape anchored in a table keeps the row its anchor was read in.
    if (anchor.inTable)
        if (ShapeGeometry* geometry = GetShapeGeometry(object)) geometry->anchor.row = int16_t(std::min(anchor.row, 0x7FFF));
    object->hostItem = host;
    if (!AddDrawingObject(page, object)) {
        object->hostItem = nullptr;
        FreeInlineObject(doc, host);
    } else {
        NoteTextBox(s, anchor, shape, host);
    }
}

// Each member of a placed group that has a text gets a text frame of its
// own, in its share of the group's size, and its story like a text box
// of the drawing; the member keeps its place in the group.
void GiveMembersTextFrames(DrawingState* s, const ShapeAnchorEntry& anchor, DrawObject* group) {
    const InlineObject* host = group->hostItem;
    RECT all;
    group->GetBounds(&all);
    const int64_t across = std::max<int64_t>(all.right - all.left, 1), down = std::max<int64_t>(all.bottom - all.top, 1);
    for (auto& [member, shape] : s->memberTexts) {
        const int32_t size[2] = {
            int32_t(std::clamp<int64_t>(int64_t(member->bounds.right - member->bounds.left) * host->width / across, 1, INT32_MAX)),
            int32_t(std::clamp<int64_t>(int64_t(member->bounds.bottom - member->bounds.top) * host->height / down, 1, INT32_MAX))};
        FrameObject* frame = CreateFrameObject(s->im->document, size, kObjectHostItem, 0);
        if (!frame) return;
        member->hostItem = frame;
        member->hostIsTextFrame = true;
        NoteTextBox(s, anchor, shape, frame);
    }
}

// The size of a shape's anchor; a level or upright line, which has no
// height or width, keeps one unit. False for an empty anchor.
bool ShapeSize(const ShapeAnchorEntry& anchor, const ShapeRecord& shape, bool group, int32_t* width, int32_t* height) {
    *width = Units(anchor.fspa.xaRight - anchor.fspa.xaLeft);
    *height = Units(anchor.fspa.yaBottom - anchor.fspa.yaTop);
    const bool line = !group && (shape.type == kSptLine || shape.type == kSptStraightConnector);
    if (line && *width >= 0 && *height >= 0 && *width + *height > 0) {
        *width = std::max(*width, 1);
        *height = std::max(*height, 1);
    }
    return *width > 0 && *height > 0;
}

// A shape at its anchor in a header or footer story, on the section's
// header and footer layer.
void PlaceSectionShape(DrawingState* s, const ShapeAnchorEntry& anchor, const ShapeRecord& shape, DrawObject* object,
                       int32_t width, int32_t height) {
    Document* doc = s->im->document;
    Section& section = doc->sections.items[anchor.section];
    if (!section.objectLayer) section.objectLayer = NewDrawingPage();
    const int32_t size[2] = {width, height};
    FrameObject* host = section.objectLayer ? CreateFrameObject(doc, size, kObjectHostItem, 0) : nullptr;
    if (!host) return;
    host->placementFlags = kHostAllPending | (anchor.footer ? kHostInFooter : 0);
    host->placementParagraph = anchor.paragraph;
    host->headerFooterSlot = int16_t(anchor.frameSelector);
    SetHostPosition(doc, host, anchor, shape);
    object->hostItem = host;
    if (!AddDrawingObject(section.objectLayer, object)) {
        object->hostItem = nullptr;
        FreeInlineObject(doc, host);
    } else {
        NoteTextBox(s, anchor, shape, host);
    }
}

// A shape of the header and footer drawing, placed once for every anchor
// that a header or footer story holds for it: on its section's header and
// footer layer, or, for the first-page header and footer, on the body's
// page over the section's first page. Later anchors of the same shape get
// copies.
template <typename Make>
void ImportHeaderShape(DrawingState* s, const ShapeRecord& shape, Make make) {
    WordImporter* im = s->im;
    Document* doc = im->document;
    DrawObject* made = nullptr;
    for (const ShapeAnchorEntry& anchor : im->shapeAnchors) {
        if (uint32_t(anchor.fspa.spid) != shape.spid || !(anchor.inHeader || anchor.kind == 4 || anchor.kind == 5))
            continue;
        if ((anchor.fspa.flags & 0x01E0) == 0x01E0) continue;  // an inline shape
        if (anchor.section < 0 || anchor.section >= doc->sections.count) continue;
        int32_t width = 0, height = 0;
        if (!ShapeSize(anchor, shape, false, &width, &height)) continue;
        DrawObject* object = made ? made->Clone() : make(width, height);
        if (!object) return;
        if (!made) {
            made = object;
            made->AddRef();
        }
        if (anchor.kind == 4 || anchor.kind == 5) {
            // Over the section's first page: the header's distance from the
            // page top, or the footer's from its foot, stands in for the story.
            const Section& section = doc->sections.items[anchor.section];
            ShapeAnchorEntry onPage = anchor;
            const int32_t base = anchor.kind == 4 ? anchor.headerDistance - section.marginTop
                                                  : section.pageHeight - section.pageTop - section.marginTop -
                                                        anchor.footerDistance;
            const int32_t by = (anchor.fspa.flags >> 3) & 3;
            if (by != 1) {
                const int32_t shift = MulDivRound(base, 1440, 1200);
                onPage.fspa.yaTop += shift;
                onPage.fspa.yaBottom += shift;
                onPage.fspa.flags = uint16_t(onPage.fspa.flags & ~0x18);  // from the margin
            }
            PlaceFloatingShape(s, onPage, shape, object, width, height);
        } else {
            PlaceSectionShape(s, anchor, shape, object, width, height);
        }
        object->Release();
    }
    if (made) made->Release();
}

// A top-level shape (data, length: its shape container) or group (its
// group container, whose first shape container is the group's own).
void ImportShape(DrawingState* s, const uint8_t* data, uint32_t length, bool header, const uint8_t* groupData,
                 uint32_t groupLength) {
    ShapeRecord shape;
    if (!ReadShape(data, length, &shape) || (shape.flags & (kShapeFlagDeleted | kShapeFlagPatriarch))) return;
    s->header = header;
    s->memberTexts.clear();
    NumberTextBox(s, &shape);
    const bool group = groupData && (shape.flags & kShapeFlagGroup) && shape.hasGroupSpace;
    if (groupData && !group) return;
    auto make = [&](int32_t width, int32_t height) {
        return group ? MakeGroupObject(s, groupData, groupLength, shape) : MakeShapeObject(s, shape, width, height);
    };
    WordImporter* im = s->im;
    for (auto& inline_ : InlineShapes()[im]) {
        if (uint32_t(inline_.first) != shape.spid || inline_.second->drawObject) continue;
        DrawingInlineObject* item = inline_.second;
        item->drawObject = make(item->width, item->height);
        // The item takes the shape's own name, as far as an item's name goes.
        if (item->drawObject && !shape.name.empty() && !item->name[0])
            wcsncpy(item->name, shape.name.c_str(), kObjectNameUnits - 1);
        return;
    }
    if (header) {
        ImportHeaderShape(s, shape, make);
        return;
    }
    const ShapeAnchorEntry* anchor = FindShapeAnchor(im, shape.spid);
    if (!anchor || anchor->inHeader || anchor->kind >= 0) return;
    if ((anchor->fspa.flags & 0x01E0) == 0x01E0) return;  // an inline shape without its item
    int32_t width = 0, height = 0;
    if (!ShapeSize(*anchor, shape, group, &width, &height)) return;
    DrawObject* object = make(width, height);
    if (!object) return;
    PlaceFloatingShape(s, *anchor, shape, object, width, height);
    if (object->hostItem) GiveMembersTextFrames(s, *anchor, object);
    s->memberTexts.clear();
    object->Release();  // the page holds it, or it goes
}

// The top-level shapes and groups of a drawing's patriarch group.
void ImportGroup(DrawingState* s, MemoryReader* reader, uint32_t length, bool header) {
    MemoryReader group(reader->CurrentAddress(), int32_t(length));
    DrawingRecordHeader h;
    while (ReadDrawingRecordHeader(&group, &h)) {
        const int32_t next = group.GetPosition() + int32_t(h.length);
        if (h.type == kDrawingShapeContainer) {
            ImportShape(s, group.CurrentAddress(), h.length, header, nullptr, 0);
        } else if (h.type == kShapeGroupContainer) {
            MemoryReader inner(group.CurrentAddress(), int32_t(h.length));
            DrawingRecordHeader own;
            if (ReadDrawingRecordHeader(&inner, &own) && own.type == kDrawingShapeContainer)
                ImportShape(s, inner.CurrentAddress(), own.length, header, group.CurrentAddress(), h.length);
        }
        group.Seek(next);
    }
}

void ImportDrawing(DrawingState* s, MemoryReader* reader, uint32_t length, bool header) {
    MemoryReader drawing(reader->CurrentAddress(), int32_t(length));
    DrawingRecordHeader h;
    while (ReadDrawingRecordHeader(&drawing, &h)) {
        const int32_t next = drawing.GetPosition() + int32_t(h.length);
        if (h.type == kShapeGroupContainer) ImportGroup(s, &drawing, h.length, header);
        drawing.Seek(next);
    }
}

void ReadStore(DrawingState* s, MemoryReader* reader, uint32_t length) {
    MemoryReader group(reader->CurrentAddress(), int32_t(length));
    DrawingRecordHeader h;
    if (!FindDrawingRecord(&group, kDrawingBStore, &h)) return;
    MemoryReader store(group.CurrentAddress(), int32_t(h.length));
    while (ReadDrawingRecordHeader(&store, &h)) {
        s->store.emplace_back(store.CurrentAddress(), h);
        store.Seek(store.GetPosition() + int32_t(h.length));
    }
}

// The text boxes placed: each story descriptor must name the box's shape
// and be in use, else the box gets no text; the boxes of a main-text chain
// are linked from its first, so that its story flows through them; every
// box left lists its story for the text pass.
void ListPlacedTextBoxes(DrawingState* s) {
    WordImporter* im = s->im;
    WordPlc plexes[2];
    const bool read[2] = {ReadTextBoxPlex(im, kWordStoryTextBoxes, &plexes[0]) != 0,
                          ReadTextBoxPlex(im, kWordStoryHeaderTextBoxes, &plexes[1]) != 0};
    for (const PlacedTextBox& box : s->textBoxes) {
        const int list = box.header ? 1 : 0;
        const WordPlc& plc = plexes[list];
        if (!read[list] || box.number > plc.GetCount()) continue;
        if (plc.GetElementSize() >= 22) {
            TextBoxStory story;
            if (!UnpackTextBoxStory(&story, plc.GetData(box.number - 1), uint32_t(plc.GetElementSize())) ||
                story.fReusable || uint32_t(story.lid) != box.spid)
                continue;
        }
        if (!box.header) {
            // Each step finds the next shape's box among the main text's;
            // the frames refuse a loop or a frame already in a chain.
            const PlacedTextBox* at = &box;
            for (size_t step = 0; step < s->textBoxes.size(); ++step) {
                const uint32_t next = at->nextInChain;
                if (!next || next == at->spid) break;
                const PlacedTextBox* found = nullptr;
                for (const PlacedTextBox& other : s->textBoxes)
                    if (!other.header && other.spid == next) found = &other;
                if (!found || !LinkTextFrames(im->document, at->frame, found->frame, nullptr, 0)) break;
                at = found;
            }
        }
        TextBoxStoryEntry entry;
        entry.section = box.section;
        entry.kind = box.kind;
        entry.number = box.number;
        entry.key = box.section * 1000 + box.kind * 100 + box.number;
        entry.frame = box.frame;
        ListTextBoxStory(im, box.header, entry);
    }
}

}  // namespace

DrawObject* MakeInlineShape(WordImporter* im, const uint8_t* data, uint32_t size, int32_t width, int32_t height) {
    MemoryReader reader(data, int32_t(size));
    DrawingRecordHeader h;
    if (!FindDrawingRecord(&reader, kDrawingShapeContainer, &h)) return nullptr;
    ShapeRecord shape;
    if (!ReadShape(reader.CurrentAddress(), h.length, &shape) || shape.pib || shape.type == kSptPictureFrame)
        return nullptr;
    DrawingState state;
    state.im = im;
    return MakeShapeObject(&state, shape, width, height);
}

void NoteInlineShape(WordImporter* im, int32_t spid, DrawingInlineObject* item) {
    if (im->shapeAnchors.empty()) InlineShapes().erase(im);  // a new import
    InlineShapes()[im].emplace_back(spid, item);
}

int ImportDrawings(WordImporter* im) {
    struct Forget {
        WordImporter* im;
        ~Forget() { InlineShapes().erase(im); }
    } forget{im};
    if (!im->fib || !im->tableStream || im->version < 8) return 0;
    const uint32_t fc = im->fib->GetTableOffset(kFibDggInfo), lcb = im->fib->GetTableLength(kFibDggInfo);
    CompoundStream* table = im->tableStream;
    if (!lcb || lcb > kMaxDrawingBytes || uint64_t(fc) + lcb > table->GetSize()) return 0;
    std::vector<uint8_t> bytes(lcb);
    if (table->Seek(int32_t(fc), 0) != int32_t(fc) || table->Read(bytes.data(), lcb) != lcb) return 0;
    DrawingState state;
    state.im = im;
    MemoryReader reader(bytes.data(), int32_t(lcb));
    DrawingRecordHeader h;
    int result = 1;
    if (!ReadDrawingRecordHeader(&reader, &h) || h.type != kDrawingGroupContainer) {
        result = 0;
    } else {
        ReadStore(&state, &reader, h.length);
        reader.Seek(reader.GetPosition() + int32_t(h.length));
        // Each drawing: a label byte (0 main text, 1 headers and footers), then its container.
        uint8_t label = 0;
        while (reader.Remaining() > 0 && result) {
            if (!reader.ReadU8(&label) || !ReadDrawingRecordHeader(&reader, &h) || h.type != kDrawingContainer) {
                result = 0;
                break;
            }
            ImportDrawing(&state, &reader, h.length, label != 0);
            reader.Seek(reader.GetPosition() + int32_t(h.length));
        }
    }
    for (auto& p : state.pictures)
        if (p.second && p.second->GetRefCount() == 0) DestroyPictureRecord(p.second);  // shown by no frame
    ListPlacedTextBoxes(&state);
    return result;
}
