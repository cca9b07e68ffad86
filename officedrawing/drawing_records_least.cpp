#include "officedrawing/drawing_records_least.h"

#include <zlib.h>

#include "base/byte_order.h"
#include "base/memory_stream.h"

namespace {

// The largest picture a compressed metafile may inflate to.
constexpr uint32_t kMaxInflatedBlip = 64u << 20;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;

struct BlipKindRow {
    uint16_t type;
    uint16_t instance;  // with one UID; one more: two UIDs
    uint16_t other;     // a second instance some writers use, 0 for none
    int32_t kind;
    bool metafile;
};

constexpr BlipKindRow kBlipTypes[] = {
    {0xF01A, 0x3D4, 0, 5, true},     {0xF01B, 0x216, 0, 6, true},  {0xF01C, 0x542, 0, 4, true},
    {0xF01D, 0x46A, 0x6E2, 2, false}, {0xF02A, 0x46A, 0x6E2, 2, false}, {0xF01E, 0x6E0, 0, 3, false},
    {0xF01F, 0x7A8, 0, 1, false},    {0xF029, 0x6E4, 0, 8, false},
};

void StoreU16At(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void StoreU32At(uint8_t* p, uint32_t v) { StoreU16At(p, uint16_t(v)), StoreU16At(p + 2, uint16_t(v >> 16)); }

// A Windows metafile without its placeable header gets one from the BLIP's
// bounds and size (EMUs), so that it keeps its frame and physical size.
void AddPlaceableHeader(std::vector<uint8_t>* wmf, const int32_t bounds[4], int32_t cx) {
    if (wmf->size() >= 4 && LoadU32(wmf->data()) == kPlaceableKey) return;
    const int64_t w = int64_t(bounds[2]) - bounds[0], h = int64_t(bounds[3]) - bounds[1];
    if (w <= 0 || h <= 0 || cx <= 0) return;
    for (int i = 0; i < 4; ++i)
        if (bounds[i] < -32768 || bounds[i] > 32767) return;
    const int64_t inch = (w * 914400 + cx / 2) / cx;
    if (inch <= 0 || inch > 65535) return;
    uint8_t h22[22] = {};
    StoreU32At(h22, kPlaceableKey);
    for (int i = 0; i < 4; ++i) StoreU16At(h22 + 6 + 2 * i, uint16_t(int16_t(bounds[i])));
    StoreU16At(h22 + 14, uint16_t(inch));
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= LoadU16(h22 + 2 * i);
    StoreU16At(h22 + 20, sum);
    wmf->insert(wmf->begin(), h22, h22 + 22);
}

}  // namespace

int ReadDrawingRecordHeader(MemoryReader* reader, DrawingRecordHeader* header) {
    const int32_t at = reader->GetPosition();
    uint16_t first = 0, type = 0;
    uint32_t length = 0;
    if (!reader->ReadU16(&first) || !reader->ReadU16(&type) || !reader->ReadU32(&length) ||
        length > uint32_t(reader->Remaining())) {
        reader->Seek(at);
        return 0;
    }
    header->version = uint16_t(first & 0x0F);
    header->instance = uint16_t(first >> 4);
    header->type = type;
    header->length = length;
    return 1;
}

int FindDrawingRecord(MemoryReader* reader, uint16_t type, DrawingRecordHeader* found) {
    DrawingRecordHeader h;
    while (ReadDrawingRecordHeader(reader, &h)) {
        if (h.type == type) {
            *found = h;
            return 1;
        }
        reader->Seek(reader->GetPosition() + int32_t(h.length));
    }
    return 0;
}

int ReadBlipRecord(MemoryReader* reader, const DrawingRecordHeader& header, BlipPicture* out) {
    const BlipKindRow* blip = nullptr;
    for (const BlipKindRow& t : kBlipTypes)
        if (t.type == header.type) blip = &t;
    if (!blip) return 0;
    uint16_t base = blip->instance;
    if (header.instance != base && header.instance != base + 1 && blip->other &&
        (header.instance == blip->other || header.instance == blip->other + 1))
        base = blip->other;
    if (header.instance != base && header.instance != base + 1) return 0;
    const int32_t end = reader->GetPosition() + int32_t(header.length);
    const int32_t uids = header.instance == base ? 16 : 32;
    MemoryReader body(reader->CurrentAddress(), int32_t(header.length));
    reader->Seek(end);
    body.Seek(uids);
    out->kind = blip->kind;
    out->bytes.clear();
    if (blip->metafile) {
        uint32_t cbSize = 0, cbSave = 0;
        int32_t bounds[4] = {}, size[2] = {};
        uint8_t compression = 0, filter = 0;
        bool ok = body.ReadU32(&cbSize);
        for (int32_t& b : bounds) ok = ok && body.ReadI32(&b);
        for (int32_t& s : size) ok = ok && body.ReadI32(&s);
        ok = ok && body.ReadU32(&cbSave) && body.ReadU8(&compression) && body.ReadU8(&filter);
        if (!ok || cbSave > uint32_t(body.Remaining())) return 0;
        if (blip->kind == 4) return 1;  // shown as the placeholder
        if (compression == 0) {
            if (cbSize == 0 || cbSize > kMaxInflatedBlip) return 0;
            out->bytes.resize(cbSize);
            uLongf got = cbSize;
            if (uncompress(out->bytes.data(), &got, body.CurrentAddress(), cbSave) != Z_OK) return 0;
            out->bytes.resize(got);
        } else {
            out->bytes.assign(body.CurrentAddress(), body.CurrentAddress() + cbSave);
        }
        if (blip->kind == 6) AddPlaceableHeader(&out->bytes, bounds, size[0]);
        return out->bytes.empty() ? 0 : 1;
    }
    uint8_t tag = 0;
    if (!body.ReadU8(&tag)) return 0;
    const uint8_t* data = body.CurrentAddress();
    const uint32_t count = uint32_t(body.Remaining());
    if (!count) return 0;
    if (blip->kind == 1) {
        uint8_t file[14];
        if (!FillBitmapFileHeader(file, data, count)) return 0;
        out->bytes.assign(file, file + 14);
    }
    out->bytes.insert(out->bytes.end(), data, data + count);
    return 1;
}

int ReadStoreEntryBlip(MemoryReader* reader, const DrawingRecordHeader& header, BlipPicture* out,
                       uint32_t* delayOffset, uint32_t* delaySize) {
    const int32_t end = reader->GetPosition() + int32_t(header.length);
    MemoryReader entry(reader->CurrentAddress(), int32_t(header.length));
    reader->Seek(end);
    uint32_t size = 0, refs = 0, delay = 0;
    uint8_t nameLength = 0;
    entry.Seek(20);
    bool ok = entry.ReadU32(&size) && entry.ReadU32(&refs) && entry.ReadU32(&delay);
    entry.Seek(33);
    ok = ok && entry.ReadU8(&nameLength);
    if (!ok) return 0;
    *delayOffset = delay;
    *delaySize = size;
    entry.Seek(36 + nameLength);
    DrawingRecordHeader blip;
    if (entry.Remaining() < 8 || !ReadDrawingRecordHeader(&entry, &blip)) return 0;
    return ReadBlipRecord(&entry, blip, out);
}
