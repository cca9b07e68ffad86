#include "wordimport/word_drawing_import.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/text_frames.h"
#include "drawing/text_host/drawing_frames.h"
#include "drawing/text_host/drawing_host_context.h"
#include "docstruct/frame_chain.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/ole_object_hooks.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/object_traversal.h"
#include "drawing/objects/ole_frame.h"
#include "pictures/metafile.h"
#include "graphics/screen_contexts.h"
#include "pictures/picture_record.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "officedrawing/drawing_reader.h"
#include "officedrawing/shape_properties.h"
#include "shapes/frame_object_shapes.h"
#include "wordformat/word_fib_reader.h"
#include "wordformat/word_small_records.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_ole_objects.h"
#include "wordimport/word_text_boxes.h"

namespace {

constexpr uint32_t kMaxDrawingBytes = 64u << 20;

// Tertiary properties placing a shape: alignment and relation across and down.
constexpr uint16_t kPropPosH = 0x038F, kPropPosRelH = 0x0390, kPropPosV = 0x0391, kPropPosRelV = 0x0392;

// FSPA flag word: bx in bits 1-2, by in 3-4, wr 5-8, fBelowText 0x4000.
constexpr uint16_t kFspaBelowText = 0x4000;
constexpr uint16_t kFspaInlineWrap = 0x01E0;  // wr 15: the shape of a SHAPE field

// The anchor's second flag word: bits 0-1 the wrap side, then the canvas mark.
constexpr uint32_t kAnchorCanvas = 0x04;

// A text box the drawings asked a frame for: its shape, its story number,
// the frame (the shape's host item) and whether it is a header's.
struct TextBoxEntry {
    uint32_t spid = 0;
    int32_t number = 0;
    FrameObject* frame = nullptr;
    bool header = false;
};

// What the reader's callbacks share during one read of the drawings.
struct WordDrawingCallbackState {
    WordImporter* im = nullptr;
    DrawingPage* mainPage = nullptr;
    DrawingPage* headerPage = nullptr;
    int32_t textBoxCounters[2] = {0, 0};  // main, headers
    std::vector<TextBoxEntry> textBoxes;
    bool currentHeader = false;
    int32_t headerShapeCounter = 0;
    // The tertiary property tables of the shapes, by shape id.
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> tertiary;

    // The data of the floating OLE objects handed to the reader, kept
    // until the drawings are read.
    std::vector<uint8_t*> oleBuffers;

    ~WordDrawingCallbackState() {
        if (mainPage) DeleteDrawingPage(mainPage);
        if (headerPage) DeleteDrawingPage(headerPage);
        for (uint8_t* buffer : oleBuffers) FreeOleBuffer(buffer);
    }
};

ShapeAnchorEntry* FindShapeAnchor(WordImporter* im, uint32_t spid) {
    for (ShapeAnchorEntry& e : im->shapeAnchors)
        if (uint32_t(e.fspa.spid) == spid) return &e;
    return nullptr;
}

bool IsHeaderAnchor(const ShapeAnchorEntry& e) { return e.inHeader || e.kind == 4 || e.kind == 5; }

const TextBoxEntry* FindTextBox(const WordDrawingCallbackState* s, uint32_t spid) {
    for (const TextBoxEntry& t : s->textBoxes)
        if (t.spid == spid) return &t;
    return nullptr;
}

// ---- the reader's callbacks ----

// The reader asks for what the text engine holds of a shape: its client
// record, a frame for its text, its OLE data, the text rectangle of a
// shape without a client anchor.
int AnswerShapeRequest(uint32_t spid, ShapeClientRecord* client, intptr_t* textId, intptr_t* oleData,
                       int32_t* oleLength, ObjectRenderRecord* render, void* user) {
    auto* s = static_cast<WordDrawingCallbackState*>(user);
    WordImporter* im = s->im;
    ShapeAnchorEntry* anchor = FindShapeAnchor(im, spid);
    if (anchor) {
        s->currentHeader = IsHeaderAnchor(*anchor);
        if (s->currentHeader && anchor->headerShape < 0) ++s->headerShapeCounter;
        anchor->headerShape = s->headerShapeCounter;
    }
    if (client) {
        memset(client->bytes, 0, sizeof client->bytes);
        client->SetKind(0);
        StoreU32(client->bytes + 2, spid & 0x3FF);
        client->SetFlags(2);  // printed
    }
    if (textId) {
        const uint32_t value = uint32_t(*textId);
        int32_t number = int32_t(value >> 16);
        const int list = s->currentHeader ? 1 : 0;
        if (anchor) ++s->textBoxCounters[list];
        if (number == 0) number = anchor ? s->textBoxCounters[list] : 0;
        *textId = 0;
        FrameObject* frame = CreateFrameObject(im->document, nullptr, kObjectHostItem, 0);
        if (frame) {
            TextBoxEntry entry;
            entry.spid = spid;
            entry.number = number;
            entry.frame = frame;
            entry.header = anchor ? s->currentHeader : false;
            s->textBoxes.push_back(entry);
            if (anchor) anchor->textBox = number;
            *textId = reinterpret_cast<intptr_t>(frame);
        }
    }
    if (oleData) {
        // The shape's picture id names the text-box story whose EMBED field
        // holds the object; the reader makes the shape's object of its data.
        const uint32_t value = uint32_t(*oleData);
        const int32_t number = int32_t(value > 0xFFFF ? value >> 16 : value);
        *oleData = 0;
        if (oleLength) *oleLength = 0;
        int32_t icon = 0, kind = 0;
        // First-page header and footer shapes keep their stories with the headers'.
        const bool header = anchor ? IsHeaderAnchor(*anchor) : s->currentHeader;
        MemoryWriter data;
        if (number && ReadShapeOleObject(im, number, anchor, header, &data, &icon, &kind)) {
            const uint8_t* bytes = nullptr;
            const int32_t n = data.GetData(&bytes, 0);
            uint8_t* buffer = n > 0 ? static_cast<uint8_t*>(AllocMem(uint32_t(n) + 1, 0)) : nullptr;
            if (buffer) {
                memcpy(buffer, bytes, size_t(n));
                s->oleBuffers.push_back(buffer);
                *oleData = reinterpret_cast<intptr_t>(buffer);
                if (oleLength) *oleLength = n;
            }
        }
        if (client) {
            StoreU32(client->bytes + 14, uint32_t(kind));
            StoreU32(client->bytes + 18, uint32_t(icon));
        }
    }
    if (render) {
        memset(render, 0, sizeof *render);
        render->textBox[2] = render->textBox[3] = 1.0;
        render->maxWidth = render->maxHeight = 0x7FFF;
    }
    return 1;
}

// Called after a shape's client anchor and again once its object is made:
// notes whose drawing the shape belongs to for the page callback.
void FillShapeAnchor(uint32_t spid, ObjectRenderRecord*, void* user) {
    auto* s = static_cast<WordDrawingCallbackState*>(user);
    if (const ShapeAnchorEntry* anchor = FindShapeAnchor(s->im, spid)) s->currentHeader = IsHeaderAnchor(*anchor);
}

// The drawings of the main text and of the headers: the last shape read
// says which one the page is.
void AssignDrawingPage(int32_t, DrawingPage* page, void* user) {
    auto* s = static_cast<WordDrawingCallbackState*>(user);
    DrawingPage** slot = nullptr;
    if (s->currentHeader) {
        slot = s->headerPage && !s->mainPage ? &s->mainPage : s->headerPage ? nullptr : &s->headerPage;
    } else if (!s->mainPage) {
        slot = &s->mainPage;
    } else if (s->mainPage->count == 0) {
        DeleteDrawingPage(s->mainPage);
        s->mainPage = nullptr;
        slot = &s->mainPage;
    } else if (!s->headerPage) {
        slot = &s->headerPage;
    }
    if (!slot) return;
    page->AddRef();
    *slot = page;
}

// Pictures of the store that lie in the main stream, copied in pieces and
// held to the stream.
int ReadDelayedBlip(uint32_t offset, uint32_t size, MemoryWriter* writer, void* user) {
    CompoundStream* main = static_cast<CompoundStream*>(user);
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

// The tertiary property table of a shape, kept for its placement.
void KeepTertiaryProperties(uint32_t spid, uint16_t type, int32_t, uint16_t instance, const uint8_t* body,
                            int32_t length, void* user) {
    if (type != fbt::TertiaryFOPT || !body || length <= 0 || instance == 0) return;
    auto* s = static_cast<WordDrawingCallbackState*>(user);
    std::vector<uint8_t> bytes(body, body + length);
    for (auto& kept : s->tertiary)
        if (kept.first == spid) {
            kept.second = std::move(bytes);
            return;
        }
    s->tertiary.emplace_back(spid, std::move(bytes));
}

// ---- placing the objects ----

// What places a shape besides its anchor: its position properties
// (alignment 0 absolute, 1 start, 2 centre, 3 end, 4 inside, 5 outside;
// relation 0 margin, 1 page, 2 column or paragraph, 3 character or line;
// -1 when not given), whether it is a line (which may have no width or
// height) and its text box.
struct ShapePlacement {
    uint32_t spid = 0;
    // The relations as the FSPA counts them (0 margin, 1 page, 2 text, 3
    // the character or line); the properties count from 1.
    int32_t posh = -1, posRelH = -1, posv = -1, posRelV = -1;
    bool line = false, group = false;
    const TextBoxEntry* textBox = nullptr;
};

ShapePlacement PlacementOf(const WordDrawingCallbackState* s, DrawObject* object) {
    ShapePlacement p;
    p.spid = uint32_t(object->id);
    p.group = object->Kind() == kDrawGroupKind;
    const int32_t type = object->GetTypeCode();
    p.line = !p.group && (type == kTypeLine || (type >= 13 && type <= 15));
    p.textBox = FindTextBox(s, p.spid);
    for (const auto& kept : s->tertiary) {
        if (kept.first != p.spid) continue;
        MemoryReader table(kept.second.data(), int32_t(kept.second.size()));
        uint16_t id = 0;
        uint32_t value = 0;
        while (table.ReadU16(&id) && table.ReadU32(&value)) {
            if (id & 0x8000) continue;  // complex values place nothing
            switch (id & 0x3FFF) {
                case kPropPosH: p.posh = value <= 5 ? int32_t(value) : -1; break;
                case kPropPosRelH: p.posRelH = value >= 1 && value <= 4 ? int32_t(value - 1) : -1; break;
                case kPropPosV: p.posv = value <= 5 ? int32_t(value) : -1; break;
                case kPropPosRelV: p.posRelV = value >= 1 && value <= 4 ? int32_t(value - 1) : -1; break;
                default: break;
            }
        }
    }
    return p;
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
// properties: an aligned position (left, centre, right, inside, outside)
// is aligned in the relation its properties name, an absolute one stands
// at the FSPA's offsets from the FSPA's own origin, unless the properties
// put it at its character or line, which the FSPA cannot name.
void SetHostPosition(InlineObject* host, const ShapeAnchorEntry& anchor, const ShapePlacement& shape) {
    const int bx = (anchor.fspa.flags >> 1) & 3, by = (anchor.fspa.flags >> 3) & 3;
    const int posh = shape.posh < 0 ? 0 : shape.posh, posv = shape.posv < 0 ? 0 : shape.posv;
    const int relH = shape.posRelH >= 0 && (posh >= 2 || shape.posRelH == 3) ? shape.posRelH : bx;
    const int relV = shape.posRelV >= 0 && (posv >= 2 || shape.posRelV == 3) ? shape.posRelV : by;
    const int32_t x = anchor.fspa.xaLeft, y = anchor.fspa.yaTop;
    host->horizontalSpec[0] = Alignment(posh);
    host->horizontalSpec[1] = Reference(relH);
    host->horizontalSpec[2] = posh < 2 ? Units(x) : 0;
    host->verticalSpec[0] = Alignment(posv);
    host->verticalSpec[1] = Reference(relV);
    host->verticalSpec[2] = posv < 2 ? Units(y) : 0;
    host->headerSection = int16_t(anchor.section);
    if (!(anchor.fspa.flags & kFspaBelowText)) host->flags |= 0x8000;  // painted over the text
}

// The anchor says whether a shape of the main text lies behind the text,
// whatever its own properties say. The shapes of headers and footers lie
// behind the main text anyway; among themselves they keep the drawing's
// order.
void SetBehindText(DrawObject* object, const ShapeAnchorEntry& anchor) {
    const bool behind = !IsHeaderAnchor(anchor) && (anchor.fspa.flags & kFspaBelowText);
    HostSetBehindText(behind ? 1 : 0, object->hostItemData);
}

// A text box placed on a page: its shape, its story number, the frame its
// host item is and the next shape of its chain, where its anchor stands.
struct PlacedTextBox {
    uint32_t spid = 0, nextInChain = 0;
    int32_t number = 0;
    FrameObject* frame = nullptr;
    bool header = false;
    int32_t section = 0, kind = 0;
};

// Whether the text box is the frame of the shape.
bool MatchFrameShapeId(const PlacedTextBox& box, uint32_t spid) { return box.spid == spid; }

struct Placing {
    WordDrawingCallbackState* s;
    std::vector<PlacedTextBox> placed;
    std::vector<const InlineObject*> usedFrames;  // frames of text boxes now hosting a placed object
    std::vector<DrawObject*> objects;             // every object placed (no references)

    bool Used(const InlineObject* frame) const {
        return std::find(usedFrames.begin(), usedFrames.end(), frame) != usedFrames.end();
    }
};

// A text box's frame, kept for its text once every shape is placed.
void NoteTextBox(Placing* p, const ShapeAnchorEntry& anchor, const ShapePlacement& shape, DrawObject* object,
                 InlineObject* frame) {
    if (!shape.textBox || shape.textBox->number <= 0 || !frame || frame->type != kObjectFrame) return;
    PlacedTextBox box;
    box.spid = shape.spid;
    box.nextInChain = uint32_t(object->nextTextBox);
    box.number = shape.textBox->number;
    box.frame = AsFrame(frame);
    box.header = IsHeaderAnchor(anchor);
    if (box.header) {
        box.section = anchor.section;
        box.kind = anchor.kind;
    }
    p->placed.push_back(box);
    p->usedFrames.push_back(frame);
}

// The host item that places an object: the frame made for its text when
// it has one not yet placed, else a new one.
FrameObject* HostFor(Placing* p, const ShapePlacement& shape, DrawObject* object, int32_t width, int32_t height) {
    const int32_t size[2] = {width, height};
    if (shape.textBox && object->hostItem == shape.textBox->frame && !p->Used(object->hostItem)) {
        FrameObject* frame = shape.textBox->frame;
        frame->width = width;
        frame->height = height;
        return frame;
    }
    return CreateFrameObject(p->s->im->document, size, kObjectHostItem, 0);
}

// Each member of a placed group that has a text gets its frame sized to
// its share of the group, and its story like a text box of the drawing;
// the member keeps its place in the group.
void GiveMembersTextFrames(Placing* p, const ShapeAnchorEntry& anchor, GroupObject* group, int32_t width,
                           int32_t height, int depth) {
    for (int i = 0; i < group->MemberCount() && depth < kMaxContainerNesting; ++i) {
        DrawObject* member = group->Member(i);
        if (member->Kind() == kDrawGroupKind) {
            const GroupAnchor& a = member->groupAnchor;
            GiveMembersTextFrames(p, anchor, static_cast<GroupObject*>(member),
                                  int32_t(std::clamp((a.right - a.left) * width, 1.0, 1e9)),
                                  int32_t(std::clamp((a.bottom - a.top) * height, 1.0, 1e9)), depth + 1);
            continue;
        }
        const ShapePlacement shape = PlacementOf(p->s, member);
        if (!shape.textBox || member->hostItem != shape.textBox->frame || p->Used(member->hostItem)) continue;
        const GroupAnchor& a = member->groupAnchor;
        FrameObject* frame = shape.textBox->frame;
        frame->width = int32_t(std::clamp((a.right - a.left) * width, 1.0, 1e9));
        frame->height = int32_t(std::clamp((a.bottom - a.top) * height, 1.0, 1e9));
        member->hostIsTextFrame = true;
        NoteTextBox(p, anchor, shape, member, frame);
    }
}

// The object laid into its size: a group's members follow their shares.
void SizeObject(DrawObject* object, int32_t width, int32_t height) {
    object->SetBounds({0, 0, width, height});
    if (object->Kind() == kDrawGroupKind) object->ComputeGroupGeometry(nullptr);
}

// A floating shape of the main text on the body's drawing page, placed
// by its anchor when its paragraph is laid.
// The column of a shape anchored in a cell is the cell: placed from the
// column at an offset, it stands that far from its cell's left edge (the
// layout places it from the table's). Cells of tables in cells keep the
// offset from the outer table.
void PlaceFromCell(const Document* doc, InlineObject* host, const ShapeAnchorEntry& anchor) {
    if (!anchor.inTable || anchor.tableDepth != 1 || anchor.cell <= 0 || host->horizontalSpec[0] != kAlignStart ||
        host->horizontalSpec[1] != kRefColumn)
        return;
    const Paragraph* para = ParagraphAtIndex(&doc->body, anchor.paragraph);
    if (!para || !(para->flags & kParaObject) || para->length < kObjectEscUnits || para->text[0] != kEscObject) return;
    const InlineObject* item = ObjectFromHandle(doc, HandleAt(para->text + 2));
    const Table* table = item && item->type == kObjectTable ? static_cast<const TableObject*>(item)->table : nullptr;
    if (!table || anchor.row < 0 || anchor.row >= table->rowCount) return;
    const TableRow& row = table->rows[anchor.row];
    if (anchor.cell >= row.cellCount) return;
    host->horizontalSpec[2] += row.cells[anchor.cell].x - row.cells[0].x;
}

void PlaceFloatingShape(Placing* p, const ShapeAnchorEntry& anchor, const ShapePlacement& shape, DrawObject* object,
                        int32_t width, int32_t height) {
    Document* doc = p->s->im->document;
    DrawingPage* page = BodyDrawingPage(doc);
    FrameObject* host = page ? HostFor(p, shape, object, width, height) : nullptr;
    if (!host) return;
    SizeObject(object, width, height);
    host->placementFlags = kHostPositionPending;
    host->placementParagraph = anchor.paragraph;
    SetHostPosition(host, anchor, shape);
    PlaceFromCell(doc, host, anchor);
    SetBehindText(object, anchor);
    // The text wraps around the shape's own outline (tight) or its box.
    const uint16_t wrap = TextWrapOfCode((anchor.fspa.flags >> 5) & 0x0F);
    if (wrap) {
        const int wrk = (anchor.fspa.flags >> 9) & 0x0F;
        host->placementFlags |= wrap;
        host->wrapSideWord = (host->wrapSideWord & ~3u) | uint32_t(wrk <= 3 ? wrk : 0);
        for (int i = 0; i < 4; ++i) {
            host->wrapDistances[i] = int16_t(std::clamp(object->wrapDistances[i], 0, 32767));
            object->wrapDistances[i] = host->wrapDistances[i];
        }
    }
    // A shape anchored in a table keeps the row its anchor was read in.
    if (anchor.inTable) {
        if (ShapeGeometry* geometry = GetShapeGeometry(object)) geometry->anchor.row = int16_t(std::min(anchor.row, 0x7FFF));
        if (anchor.tableDepth == 1) object->tableRow = std::max(anchor.row, 0);
    }
    object->hostItem = host;
    object->hostIsTextFrame = false;
    if (!AddDrawingObject(page, object)) {
        object->hostItem = nullptr;
        if (!shape.textBox || host != shape.textBox->frame) FreeInlineObject(doc, host);
        return;
    }
    p->objects.push_back(object);
    NoteTextBox(p, anchor, shape, object, host);
    if (object->Kind() == kDrawGroupKind)
        GiveMembersTextFrames(p, anchor, static_cast<GroupObject*>(object), width, height, 0);
}

// The size of a shape's anchor; a level or upright line, which has no
// height or width, keeps one unit. False for an empty anchor.
bool ShapeSize(const ShapeAnchorEntry& anchor, const ShapePlacement& shape, int32_t* width, int32_t* height) {
    *width = Units(anchor.fspa.xaRight - anchor.fspa.xaLeft);
    *height = Units(anchor.fspa.yaBottom - anchor.fspa.yaTop);
    if (shape.line && *width >= 0 && *height >= 0 && *width + *height > 0) {
        *width = std::max(*width, 1);
        *height = std::max(*height, 1);
    }
    return *width > 0 && *height > 0;
}

// A shape at its anchor in a header or footer story, on the section's
// header and footer layer.
void PlaceSectionShape(Placing* p, const ShapeAnchorEntry& anchor, const ShapePlacement& shape, DrawObject* object,
                       int32_t width, int32_t height) {
    Document* doc = p->s->im->document;
    Section& section = doc->sections.items[anchor.section];
    if (!section.objectLayer) section.objectLayer = NewDrawingPage();
    FrameObject* host = section.objectLayer ? HostFor(p, shape, object, width, height) : nullptr;
    if (!host) return;
    SizeObject(object, width, height);
    host->placementFlags = kHostAllPending | (anchor.footer ? kHostInFooter : 0);
    host->placementParagraph = anchor.paragraph;
    host->headerKind = int16_t(anchor.frameSelector);
    SetHostPosition(host, anchor, shape);
    SetBehindText(object, anchor);
    object->hostItem = host;
    object->hostIsTextFrame = false;
    if (!AddDrawingObject(section.objectLayer, object)) {
        object->hostItem = nullptr;
        if (!shape.textBox || host != shape.textBox->frame) FreeInlineObject(doc, host);
        return;
    }
    p->objects.push_back(object);
    NoteTextBox(p, anchor, shape, object, host);
}

// The header and footer drawing holds each shape once; every anchor that a
// header or footer story holds for it places it: on its section's header
// and footer layer, or, for the first-page header and footer, on the
// body's page over the section's first page. Later anchors of the same
// shape get copies. Anchors go in the order the drawings first asked for
// their shapes.
void DistributeHeaderShapes(Placing* p) {
    WordDrawingCallbackState* s = p->s;
    WordImporter* im = s->im;
    Document* doc = im->document;
    DrawingPage* page = s->headerPage;
    if (!page) return;
    std::vector<const ShapeAnchorEntry*> anchors;
    for (const ShapeAnchorEntry& anchor : im->shapeAnchors)
        if (IsHeaderAnchor(anchor)) anchors.push_back(&anchor);
    std::stable_sort(anchors.begin(), anchors.end(), [](const ShapeAnchorEntry* a, const ShapeAnchorEntry* b) {
        return CompareShapeAnchorKeys(ShapeAnchorKey(a), ShapeAnchorKey(b)) < 0;
    });
    std::vector<DrawObject*> placedOnce;
    for (const ShapeAnchorEntry* entry : anchors) {
        const ShapeAnchorEntry& anchor = *entry;
        if ((anchor.fspa.flags & kFspaInlineWrap) == kFspaInlineWrap) continue;  // an inline shape
        if (anchor.section < 0 || anchor.section >= doc->sections.count) continue;
        DrawObject* made = nullptr;
        for (int32_t i = 0; i < page->count && !made; ++i)
            if (uint32_t(page->objects[i]->id) == uint32_t(anchor.fspa.spid)) made = page->objects[i];
        if (!made) continue;
        const ShapePlacement shape = PlacementOf(s, made);
        int32_t width = 0, height = 0;
        if (!ShapeSize(anchor, shape, &width, &height)) continue;
        const bool first = std::find(placedOnce.begin(), placedOnce.end(), made) == placedOnce.end();
        DrawObject* object = first ? made : made->Clone();
        if (!object) continue;
        if (first) {
            placedOnce.push_back(made);
            made->AddRef();
        } else {
            object->hostItem = nullptr;  // the copy gets a host of its own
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
            PlaceFloatingShape(p, onPage, shape, object, width, height);
        } else {
            PlaceSectionShape(p, anchor, shape, object, width, height);
        }
        if (!first) object->Release();
    }
    for (DrawObject* object : placedOnce) object->Release();
}

// The item of a SHAPE field takes its shape's object, sized to the item,
// and the shape's own name, as far as an item's name goes.
void AdoptInlineDrawingObject(Placing* p, DrawingInlineObject* holder, DrawObject* object) {
    SizeObject(object, holder->width, holder->height);
    object->AddRef();
    holder->drawObject = object;
    p->objects.push_back(object);
    if (object->Name() && object->Name()[0] && !holder->name[0])
        wcsncpy(holder->name, object->Name(), kObjectNameUnits - 1);
}

// The shapes of the main text's drawing: the shape of a SHAPE field fills
// the item the text holds for it, every other one with an anchor of the
// main text floats at it.
void PlaceMainShapes(Placing* p) {
    WordDrawingCallbackState* s = p->s;
    WordImporter* im = s->im;
    DrawingPage* page = s->mainPage;
    if (!page) return;
    for (int32_t i = 0; i < page->count; ++i) {
        DrawObject* object = page->objects[i];
        const ShapePlacement shape = PlacementOf(s, object);
        bool inLine = false;
        for (InlineShapeEntry& item : im->inlineShapes) {
            if (uint32_t(item.spid) != shape.spid || !item.object || item.object->drawObject) continue;
            AdoptInlineDrawingObject(p, item.object, object);
            inLine = true;
            break;
        }
        if (inLine) continue;
        const ShapeAnchorEntry* anchor = FindShapeAnchor(im, shape.spid);
        if (!anchor || anchor->inHeader || anchor->kind >= 0) continue;
        if ((anchor->fspa.flags & kFspaInlineWrap) == kFspaInlineWrap) continue;  // an inline shape without its item
        int32_t width = 0, height = 0;
        if (!ShapeSize(*anchor, shape, &width, &height)) continue;
        PlaceFloatingShape(p, *anchor, shape, object, width, height);
    }
}

// An object (and its members) keeps no frame made for a text that is
// not placed.
void DropUnusedFrames(const Placing* p, DrawObject* object, int depth) {
    if (object->hostItem && !p->Used(object->hostItem))
        for (const TextBoxEntry& entry : p->s->textBoxes)
            if (object->hostItem == entry.frame) {
                object->hostItem = nullptr;
                object->hostIsTextFrame = false;
                break;
            }
    if (object->Kind() != kDrawGroupKind || depth >= kMaxContainerNesting) return;
    auto* group = static_cast<GroupObject*>(object);
    for (int i = 0; i < group->MemberCount(); ++i) DropUnusedFrames(p, group->Member(i), depth + 1);
}

// Frames asked for texts whose shapes were not placed go again, and no
// placed object keeps one.
void FreeUnusedTextFrames(Placing* p) {
    for (DrawObject* object : p->objects) DropUnusedFrames(p, object, 0);
    for (const TextBoxEntry& entry : p->s->textBoxes)
        if (entry.frame && !p->Used(entry.frame)) FreeInlineObject(p->s->im->document, entry.frame);
}

// The text boxes placed: each story descriptor must name the box's shape
// and be in use, else the box gets no text; the boxes of a main-text chain
// are linked from its first, so that its story flows through them; every
// box left lists its story for the text pass.
void ListPlacedTextBoxes(Placing* p) {
    WordImporter* im = p->s->im;
    WordPlc plexes[2];
    const bool read[2] = {ReadTextBoxPlex(im, kWordStoryTextBoxes, &plexes[0]) != 0,
                          ReadTextBoxPlex(im, kWordStoryHeaderTextBoxes, &plexes[1]) != 0};
    for (const PlacedTextBox& box : p->placed) {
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
            for (size_t step = 0; step < p->placed.size(); ++step) {
                const uint32_t next = at->nextInChain;
                if (!next || next == at->spid) break;
                const PlacedTextBox* found = nullptr;
                for (const PlacedTextBox& other : p->placed)
                    if (!other.header && MatchFrameShapeId(other, next)) found = &other;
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

// The frame of a shape's text takes the shape's text rectangle, margins,
// turn, anchoring and size rules from the shape itself, as the layout and
// the painting read them. The placed host carries the anchor here, so the
// record names none: the frame keeps the place its shape was given. A
// shape on a drawing canvas marks its anchor so.
int ApplyShapeFrameGeometry(VisitorRecord* record) {
    DrawObject* object = record->visited;
    const auto* s = reinterpret_cast<const WordDrawingCallbackState*>(record->values[0]);
    InlineObject* host = object->hostItem;
    if (!host) return 1;
    if (object->canvas) host->wrapSideWord |= kAnchorCanvas;
    const TextBoxEntry* box = FindTextBox(s, uint32_t(object->id));
    if (!box || host != box->frame) return 1;
    ObjectRenderRecord render;
    object->GetRenderInfo(&render, nullptr, nullptr);
    FrameProperties properties = {};
    properties.anchor = nullptr;
    properties.left = render.textBox[0];
    properties.top = render.textBox[1];
    properties.right = render.textBox[2];
    properties.bottom = render.textBox[3];
    properties.margin = render.lineInset;
    for (int i = 0; i < 4; ++i) properties.distances[i] = render.textMargins[i];
    properties.quarterTurns = render.textDirection;
    properties.verticalAlignment = render.verticalAnchor;
    properties.fixedPlacement = render.textFrame;
    properties.autoHeight = render.fitShapeToText;
    properties.autoWidth = render.noWrapping;
    properties.minWidthFactor = render.minWidth;
    properties.minHeightFactor = render.minHeight;
    properties.maxWidthFactor = render.maxWidth;
    properties.maxHeightFactor = render.maxHeight;
    SetFrameProperties(s->im->document, AsFrame(host), properties);
    return 1;
}

// After the drawings: an OLE frame whose object has come with a picture
// gives the object the picture's size.
int FinishImportedObject(VisitorRecord* record) {
    auto* doc = reinterpret_cast<Document*>(record->values[0]);
    OleFrameObject* frame = AsOleFrame(record->visited);
    const PictureRecord* picture = frame ? frame->picture : nullptr;
    if (!frame || !frame->item || !picture || !picture->bytes || !picture->decoded || !picture->kind) return 1;
    if (picture->kind == kKindWmf && (picture->byteCount < 4 || LoadU32(picture->bytes) != kPlaceableKey)) return 1;
    const ScreenMetrics& screen = GetScreenMetrics();
    const int32_t dpiX = screen.dpiX > 0 ? screen.dpiX : 96, dpiY = screen.dpiY > 0 ? screen.dpiY : 96;
    GetOleObjectHooks().setExtent(doc, frame->item, MulDivRound(picture->width, 2540, dpiX),
                                  MulDivRound(picture->height, 2540, dpiY));
    return 1;
}

int ReadWordDrawings(WordImporter* im);

}  // namespace

const ShapeAnchorEntry* ShapeAnchorKey(const ShapeAnchorEntry* entry) { return entry; }

int CompareShapeAnchorKeys(const ShapeAnchorEntry* a, const ShapeAnchorEntry* b) {
    return a->headerShape < b->headerShape ? -1 : a->headerShape > b->headerShape ? 1 : 0;
}

void FreeOleBuffer(uint8_t* buffer) { FreeMem(buffer); }

int ImportDrawings(WordImporter* im) {
    const int result = ReadWordDrawings(im);
    Document* doc = im->document;
    if (!doc) return result;
    const intptr_t document = reinterpret_cast<intptr_t>(doc);
    std::vector<DrawingPage*> pages = {doc->inlineDrawingPage, doc->objectLayer};
    for (int32_t i = 0; i < doc->sections.count; ++i) pages.push_back(doc->sections.items[i].objectLayer);
    for (DrawingPage* page : pages)
        if (page) VisitObjects(page, FinishImportedObject, 0, document);
    return result;
}

namespace {

int ReadWordDrawings(WordImporter* im) {
    // The SHAPE fields' items are filled once, whatever the drawings hold.
    struct Forget {
        WordImporter* im;
        ~Forget() { im->inlineShapes.clear(); }
    } forget{im};
    if (!im->fib || !im->tableStream || im->version < 8) return 0;
    Document* doc = im->document;
    const uint32_t fc = im->fib->GetTableOffset(kFibDggInfo), lcb = im->fib->GetTableLength(kFibDggInfo);
    CompoundStream* table = im->tableStream;
    if (!lcb || lcb > kMaxDrawingBytes || uint64_t(fc) + lcb > table->GetSize()) return 0;
    DrawingContainer* container = DocumentDrawingContainer(doc);
    if (!container) return 0;
    std::vector<uint8_t> bytes(lcb);
    if (table->Seek(int32_t(fc), 0) != int32_t(fc) || table->Read(bytes.data(), lcb) != lcb) return 0;
    // The drawings ask the host of the document, through no view.
    DrawContext context;
    InitDrawContext(&context, nullptr, doc, nullptr);
    HostContextScope scope;
    scope.Enter(&context, nullptr);
    WordDrawingCallbackState state;
    state.im = im;
    MemoryReader reader(bytes.data(), int32_t(lcb));
    const int result = dwParseWholeDocument(container, &reader, int32_t(lcb), AnswerShapeRequest, &state,
                                            FillShapeAnchor, &state, AssignDrawingPage, &state, ReadDelayedBlip,
                                            im->wordDocumentStream, KeepTertiaryProperties, &state, 1);
    Placing placing{&state, {}, {}, {}};
    // The main drawing's background is the body page's.
    if (state.mainPage && state.mainPage->Background().present)
        if (DrawingPage* body = BodyDrawingPage(doc)) body->Background() = state.mainPage->Background();
    PlaceMainShapes(&placing);
    DistributeHeaderShapes(&placing);
    // Every shape has its host now; the frames of unplaced shapes go next.
    for (DrawingPage* page : {state.mainPage, state.headerPage})
        if (page) VisitObjects(page, ApplyShapeFrameGeometry, 0, reinterpret_cast<intptr_t>(&state));
    FreeUnusedTextFrames(&placing);
    ListPlacedTextBoxes(&placing);
    scope.Leave();
    return result;
}

}  // namespace

int ImportDrawingsAndTextBoxes(WordImporter* im) {
    ImportDrawings(im);
    if (!ImportTextBoxTexts(im, kWordStoryTextBoxes)) return 0;
    return ImportTextBoxTexts(im, kWordStoryHeaderTextBoxes);
}
