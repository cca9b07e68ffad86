/*
 * Loads the host entries into memory first, then parses the Office Drawing stream, whose parser
 * calls back for what the entries hold. A ReadContext is the state those callbacks share:
 * AnswerShape gives a shape its properties, item and data, PlaceShapeText sets up the text frame,
 * and PlacePage moves the objects of a parsed page into the document. The entries have to be
 * complete before parsing starts, because shapes find them by id. Items change owner on the way:
 * one handed to a shape is left alone at the end, the rest are freed, also after a failed read.
 */
#include "nativefmt/native_drawing_record.h"

#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/memory_stream.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/text_frames.h"
#include "drawing/text_host/drawing_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/drawing_page.h"
#include "nativefmt/byte_swap.h"
#include "nativefmt/native_objects.h"
#include "nativefmt/native_reader.h"
#include "nativefmt/native_record_io.h"
#include "officedrawing/drawing_reader.h"
#include "officedrawing/shape_properties.h"

namespace {

constexpr int32_t kPropertiesBytes = 536;
// 552 is the size (4), the properties (536), two lengths (4 each), the page index (2) and two
// bytes not used here. The older 290 is 24 bytes of size, properties and id, 256 of name and a
// tail of 10.
constexpr int32_t kEntryFixedBytes = 552, kOldEntryFixedBytes = 290;
// The stream is held in memory whole; this limit also keeps its length inside the int32_t that the
// reads and the parser take.
constexpr uint32_t kMaxStreamBytes = 64u << 20;
// Document flags naming the stored pages, and a section's stored layer.
constexpr uint32_t kStoredInlinePage = 0x40, kStoredMainLayer = 0x20, kStoredCommentLayer = 0x40000;
constexpr uint32_t kSectionLayerStored = 0x2000;

struct HostEntry {
    uint32_t shapeId = 0;
    uint8_t properties[kPropertiesBytes] = {};
    InlineObject* item = nullptr;
    // Set once the item has been handed to a shape; it decides whether the item is freed at the
    // end.
    bool used = false;
    // Lent to the parser by pointer, so the entry must outlive the parse.
    std::vector<uint8_t> data;
};

struct ReadContext {
    Document* doc = nullptr;
    std::vector<HostEntry> entries;
    // These are addresses of the document's own page pointers, so that PlacePage can fill one that
    // is still null. The section array must not move while they are held.
    std::vector<DrawingPage**> places;  // where the k-th page of the stream goes

    // When an id occurs twice the first entry answers; the later one is never found, and its item
    // is freed with the unused ones.
    HostEntry* Find(uint32_t shapeId) {
        for (HostEntry& e : entries)
            if (e.shapeId == shapeId) return &e;
        return nullptr;
    }
};

// Swaps a copy, so p may be unaligned and the stored bytes keep the file's order.
uint32_t U32(const Document* doc, const uint8_t* p) {
    uint8_t b[4];
    memcpy(b, p, 4);
    if (doc->byteSwapped) ReverseDwordBytes(b, 1);
    return LoadU32(b);
}

uint16_t U16(const Document* doc, const uint8_t* p) {
    uint8_t b[2];
    memcpy(b, p, 2);
    if (doc->byteSwapped) SwapWordBytes(b, 1);
    return LoadU16(b);
}

// The fixed part of an entry in the form of 3.15 and later: files up to
// 3.14 keep a shorter one with a local id of 16 bits and an 8-bit name.
bool ReadEntryFixedPart(Document* doc, FileObject* file, uint8_t out[kEntryFixedBytes]) {
    if (doc->fileVersion >= 315) return ReadBytesOrReport(file, out, kEntryFixedBytes) != 0;
    uint8_t old[kOldEntryFixedBytes];
    if (!ReadBytesOrReport(file, old, kOldEntryFixedBytes)) return false;
    memset(out, 0, kEntryFixedBytes);
    memcpy(out, old, 4);                        // size
    memcpy(out + 4, old + 4, 2);                // properties 0-1
    // The widened part must stay in the file's byte order, since the caller decodes it with U32.
    // The id is therefore decoded, widened and, in a swapped file, turned back.
    StoreU32(out + 6, U16(doc, old + 6));       // local id, widened
    if (doc->byteSwapped) ReverseDwordBytes(out + 6, 1);
    memcpy(out + 10, old + 8, 4);               // properties 6-9
    memcpy(out + 14, old + 12, 12);             // properties 10-21
    for (int i = 0; i < 256; ++i) out[4 + 22 + 2 * i] = old[24 + i];  // the name, widened
    // The tail has the same layout in both forms, so the caller finds the lengths at 540 and 544
    // and the page at 548 whatever the version.
    memcpy(out + 540, old + 280, 10);           // object and data lengths, page index
    return true;
}

// The host entries: n stored entries one after another.
bool ReadHostEntries(ReadContext* c, FileObject* file, uint32_t n, const wchar_t* path) {
    Document* doc = c->doc;
    const int32_t fixedBytes = doc->fileVersion >= 315 ? kEntryFixedBytes : kOldEntryFixedBytes;
    // The count comes from the file, so it is checked against the file before memory is taken for
    // that many entries.
    if (!NativeEntriesFit(file, int64_t(n), fixedBytes)) {
        ReportNativeShortRead();
        return false;
    }
    c->entries.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t start = FileTell(file);
        uint8_t fixed[kEntryFixedBytes];
        if (start < 0 || !ReadEntryFixedPart(doc, file, fixed)) return false;
        HostEntry& e = c->entries[i];
        const uint32_t size = U32(doc, fixed);
        memcpy(e.properties, fixed + 4, kPropertiesBytes);
        const uint32_t objectBytes = U32(doc, fixed + 540), dataBytes = U32(doc, fixed + 544);
        const uint16_t page = U16(doc, fixed + 548);
        // Local id 5 on page 0 gives 1029, on page 1 it gives 2053.
        e.shapeId = U32(doc, fixed + 6) + (uint32_t(page) + 1) * kNativeShapeIdStep;
        // The size does not count its own four bytes, and the two blocks are located from the
        // entry's end. With start 1000, size 700, 100 object bytes and 48 data bytes, next is 1704
        // and the object starts at 1556, just past the fixed part's end at 1552.
        const int64_t next = int64_t(start) + 4 + size;
        const int64_t objectAt = next - int64_t(objectBytes) - int64_t(dataBytes);
        // Blocks may not reach back into the fixed part, nor the entry past the file's end. A size
        // so near the 32-bit limit that adding 4 wraps comes out tiny and fails the first test.
        if (size + 4 < uint32_t(fixedBytes) || objectAt < int64_t(start) + fixedBytes ||
            next > int64_t(GetFileObjectSize(file))) {
            ReportNativeShortRead();
            return false;
        }
        if (objectBytes) {
            if (!NativeSeekInside(file, uint32_t(objectAt))) return false;
            e.item = ReadObject(doc, file, path);
        }
        if (dataBytes) {
            e.data.assign(dataBytes + 1, 0);
            if (!NativeSeekInside(file, uint32_t(objectAt + objectBytes)) ||
                !ReadBytesOrReport(file, e.data.data(), int32_t(dataBytes)))
                return false;
            e.data.resize(dataBytes);
        }
        // Goes on from the stated size, not from where ReadObject stopped, so an object that reads
        // less than its length does not shift the entries after it.
        if (!NativeSeekInside(file, uint32_t(next))) return false;
    }
    return true;
}

// The reader's questions about a shape, answered from its host entry.
int AnswerShape(uint32_t shapeId, ShapeClientRecord* client, intptr_t* item, intptr_t* data, int32_t* size,
                ObjectRenderRecord* render, void* user) {
    HostEntry* e = static_cast<ReadContext*>(user)->Find(shapeId);
    if (!e) return 0;
    if (client) memcpy(client->bytes, e->properties, sizeof client->bytes);
    if (item) {
        *item = e->used ? 0 : reinterpret_cast<intptr_t>(e->item);
        // The item is given out once; a second question about the same shape gets 0, so two shapes
        // never hold one item.
        if (e->item) e->used = true;
    }
    if (data) *data = e->data.empty() ? 0 : reinterpret_cast<intptr_t>(e->data.data());
    if (size) *size = int32_t(e->data.size());
    if (render) {
        memset(render, 0, sizeof *render);
        // With the zeroed left and top this makes the text box 0, 0, 1, 1, the whole shape.
        render->textBox[2] = render->textBox[3] = 1.0;
    }
    return 1;
}

// Where the shape's text sits, applied to the frame that holds it.
void PlaceShapeText(uint32_t shapeId, ObjectRenderRecord* render, void* user) {
    auto* c = static_cast<ReadContext*>(user);
    HostEntry* e = c->Find(shapeId);
    // Frame properties apply to frames alone; an entry without an item, or with one of another
    // type, is left as it is.
    if (!e || !e->item || e->item->type != kObjectFrame || !render) return;
    FrameProperties p = {};
    p.anchor = static_cast<uint8_t*>(render->hostItemData);
    p.left = render->textBox[0], p.top = render->textBox[1];
    p.right = render->textBox[2], p.bottom = render->textBox[3];
    for (int i = 0; i < 4; ++i) p.distances[i] = render->textMargins[i];
    p.verticalAlignment = render->verticalAnchor;
    p.autoHeight = render->fitShapeToText;
    p.minWidthFactor = render->minWidth, p.minHeightFactor = render->minHeight;
    p.maxWidthFactor = render->maxWidth, p.maxHeightFactor = render->maxHeight;
    SetFrameProperties(c->doc, AsFrame(e->item), p);
}

// Page k of the stream goes to the k-th stored place; a page beyond them
// is not the document's.
void PlacePage(int32_t index, DrawingPage* page, void* user) {
    auto* c = static_cast<ReadContext*>(user);
    if (index < 0 || size_t(index) >= c->places.size()) return;
    DrawingPage*& target = *c->places[size_t(index)];
    if (!target) target = NewDrawingPage(DocumentDrawingContainer(c->doc));
    if (!target) return;
    // Objects are added to what the target page already holds, and its background changes only if
    // the stream's page has one.
    for (int32_t i = 0; i < page->count; ++i) AddDrawingObject(target, page->objects[i]);
    if (page->Background().present) target->Background() = page->Background();
}

}  // namespace

int ReadDrawingRecord(Document* doc, FileObject* file, const wchar_t* path) {
    uint8_t word[4];
    if (!ReadBytesOrReport(file, word, 4)) return 0;
    const uint32_t n = U32(doc, word);
    // A record without entries ends after its count: no stream length follows.
    if (n == 0) return 1;
    ReadContext c;
    c.doc = doc;
    const bool read = ReadHostEntries(&c, file, n, path);
    uint32_t m = 0;
    std::vector<uint8_t> stream;
    bool streamRead = read && ReadBytesOrReport(file, word, 4);
    if (streamRead) {
        m = U32(doc, word);
        streamRead = m <= kMaxStreamBytes && NativeEntriesFit(file, m, 1);
        if (!streamRead) ReportNativeShortRead();
        if (streamRead) {
            stream.resize(m);
            streamRead = m == 0 || ReadBytesOrReport(file, stream.data(), int32_t(m));
        }
    }
    int result = streamRead ? 1 : 0;
    // An empty stream is a success with nothing to parse; the items read are then all freed below.
    if (streamRead && m) {
        const uint32_t flags = doc ? doc->documentFlags : 0;
        // The order of these pushes is the order of the pages in the stream. A place added out of
        // turn would send each later page to the wrong layer.
        if (flags & kStoredInlinePage) c.places.push_back(&doc->inlineDrawingPage);
        if (flags & kStoredMainLayer) c.places.push_back(&doc->objectLayer);
        for (int32_t i = 0; i < doc->sections.count; ++i)
            if (doc->sections.items[i].flags & kSectionLayerStored) c.places.push_back(&doc->sections.items[i].objectLayer);
        if (flags & kStoredCommentLayer) c.places.push_back(&doc->commentLayer);
        MemoryReader reader(stream.data(), int32_t(m));
        result = dwParseWholeDocument(DocumentDrawingContainer(doc), &reader, int32_t(m), AnswerShape, &c,
                                      PlaceShapeText, &c, PlacePage, &c, nullptr, nullptr, nullptr, nullptr, 0);
    }
    // Items that no shape took are the record's alone.
    for (HostEntry& e : c.entries)
        if (e.item && !e.used) FreeInlineObject(doc, e.item);
    return result;
}
