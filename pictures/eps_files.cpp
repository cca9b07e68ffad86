#include "pictures/eps_files.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "base/memory_stream.h"
#include "graphics/device_context.h"
#include "pictures/linked_pictures.h"
#include "pictures/picture_load_save.h"

namespace {

constexpr uint32_t kChunk = 32000;

// One line of at most 99 characters; false at the end of the stream.
bool ReadLine(MemoryReader& stream, char* line) {
    int n = 0;
    uint8_t c = 0;
    bool any = false;
    while (stream.ReadU8(&c)) {
        any = true;
        if (c == '\n' || c == '\r') break;
        if (n < 99) line[n++] = char(c);
    }
    line[n] = 0;
    return any;
}

bool SendText(HDC hdc, const char* text) { return SendEscapeBlock(hdc, PASSTHROUGH, text, uint32_t(strlen(text))); }

bool HasEscape(HDC hdc, int escape) {
    return ExtEscape(hdc, QUERYESCSUPPORT, sizeof(escape), reinterpret_cast<const char*>(&escape), 0, nullptr) > 0;
}

}  // namespace

// One escape: a 16-bit byte count and the bytes.
bool SendEscapeBlock(HDC hdc, int escape, const void* data, uint32_t length) {
    std::vector<char> block(length + 2);
    const uint16_t count = uint16_t(length);
    memcpy(block.data(), &count, 2);
    memcpy(block.data() + 2, data, length);
    return Escape(hdc, escape, int(length + 2), block.data(), nullptr) > 0;
}


bool ReadEpsHeader(MemoryReader& stream, int32_t offset, EpsHeader* header, EpsBoundingBox* box) {
    memset(header, 0, sizeof(*header));
    stream.Seek(offset);
    const int32_t available = stream.Remaining();
    uint32_t words[7] = {};
    uint16_t checksum = 0;
    bool dos = true;
    for (uint32_t& w : words) dos = dos && stream.ReadU32(&w);
    dos = dos && stream.ReadU16(&checksum) && words[0] == kEpsMagic;
    if (dos) {
        header->magic = words[0];
        header->psOffset = words[1];
        header->psLength = words[2];
        header->metafileOffset = words[3];
        header->metafileLength = words[4];
        header->tiffOffset = words[5];
        header->tiffLength = words[6];
        header->checksum = checksum;
        if (header->psOffset > uint32_t(available)) return false;
        stream.Seek(offset + int32_t(header->psOffset));
    } else {
        header->psLength = uint32_t(available);
        stream.Seek(offset);
    }
    char line[100];
    while (ReadLine(stream, line)) {
        if (!line[0]) continue;
        if (line[0] != '%') return false;
        double v[4];
        if (sscanf(line, "%%%%BoundingBox:%lf%lf%lf%lf", &v[0], &v[1], &v[2], &v[3]) == 4) {
            *box = {v[0], v[1], v[2], v[3]};
            return true;
        }
    }
    return false;
}

int IsEpsStream(MemoryReader& stream) {
    const int32_t at = stream.GetPosition();
    uint8_t head[4] = {};
    const int read = stream.Read(head, 4);
    stream.Seek(at);
    if (!read) return 0;
    uint32_t magic = 0;
    memcpy(&magic, head, 4);
    return magic == kEpsMagic || memcmp(head, "%!PS", 4) == 0;
}

PictureHandle* LoadEpsPreview(MemoryReader& stream) {
    const int32_t at = stream.GetPosition();
    EpsHeader header;
    EpsBoundingBox box;
    ReadEpsHeader(stream, at, &header, &box);
    stream.Seek(at);
    // The TIFF's offset and length count from the header's start.
    const uint32_t available = uint32_t(stream.Remaining());
    if (header.magic != kEpsMagic || !header.tiffOffset || !header.tiffLength || header.tiffOffset > available ||
        header.tiffLength > available - header.tiffOffset)
        return nullptr;
    return LoadPictureFromMemory(stream.CurrentAddress() + header.tiffOffset, header.tiffLength);
}

namespace {
// The link state that SaveLinkedFileState put aside (one level).
struct SavedLinkState {
    int32_t offset = 0;
    wchar_t path[261] = {};
    bool held = false;
};
SavedLinkState gSavedLink;
}  // namespace

void SaveLinkedFileState(LinkedPictureRecord* record, int32_t* offsetField, int32_t newOffset) {
    if (!record || !offsetField) return;
    gSavedLink.offset = *offsetField;
    wcsncpy(gSavedLink.path, record->path, 260);
    gSavedLink.path[260] = 0;
    gSavedLink.held = true;
    *offsetField = newOffset;
}

void RestoreLinkedFileState(LinkedPictureRecord* record, int32_t* offsetField) {
    if (!record || !offsetField || !gSavedLink.held) return;
    *offsetField = gSavedLink.offset;
    wcscpy(record->path, gSavedLink.path);
    gSavedLink.held = false;
}

bool IsPassThroughPrinter(HDC hdc) { return HasEscape(hdc, POSTSCRIPT_PASSTHROUGH) && HasEscape(hdc, PASSTHROUGH); }

bool SendPsResource(HDC hdc, const wchar_t* name, int escape) {
    HRSRC found = FindResourceW(nullptr, name, L"PS_frag");
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const char* text = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!text) return false;
    const DWORD size = SizeofResource(nullptr, found);
    uint32_t length = 0;
    while (length < size && text[length]) ++length;
    return SendEscapeBlock(hdc, escape, text, length);
}

bool SendFileChunksByEscape(HDC hdc, MemoryReader& stream, int32_t offset, uint32_t length, int escape) {
    stream.Seek(offset);
    std::vector<uint8_t> chunk(kChunk);
    while (length > 0) {
        const uint32_t n = length < kChunk ? length : kChunk;
        if (!stream.Read(chunk.data(), int32_t(n))) return false;
        if (!SendEscapeBlock(hdc, escape, chunk.data(), n)) return false;
        length -= n;
    }
    return true;
}

bool SendEpsToPrinter(DeviceContext* dc, MemoryReader& stream, const LinkedPictureRecord* pic, int32_t x, int32_t y,
                      int32_t w, int32_t h) {
    EpsHeader header;
    EpsBoundingBox box;
    if (!ReadEpsHeader(stream, pic->offset, &header, &box)) return false;
    HDC hdc = GetDCHandle(dc);
    // Without PostScript the caller draws the preview; nothing goes out.
    if (!IsPassThroughPrinter(hdc) || box.urx == box.llx || box.ury == box.lly) return false;
    if (!SendPsResource(hdc, L"PS_epspre", PASSTHROUGH)) return false;
    int32_t corner[2] = {x, y};
    MapPointsToDevice(dc, corner, 1);
    double X = corner[0], Y = corner[1];
    double W = LogicalToDeviceWidth(dc, w), H = LogicalToDeviceHeight(dc, h);
    const int t = int(GetDCOrientation(dc) / 9000 % 4);
    const double left = pic->crop[0], top = pic->crop[1], right = pic->crop[2], bottom = pic->crop[3];
    char text[400];
    if (left || top || right || bottom) {
        double c[8];
        switch (t) {
            case 0: { double v[8] = {X, Y, X + W, Y, X + W, Y + H, X, Y + H}; memcpy(c, v, sizeof c); break; }
            case 1: { double v[8] = {X, Y, X, Y + W, X - H, Y + W, X - H, Y}; memcpy(c, v, sizeof c); break; }
            case 2: { double v[8] = {X, Y, X - W, Y, X - W, Y - H, X, Y - H}; memcpy(c, v, sizeof c); break; }
            default: { double v[8] = {X, Y, X, Y - W, X + H, Y - W, X + H, Y}; memcpy(c, v, sizeof c); break; }
        }
        snprintf(text, sizeof text, "%f %f moveto %f %f lineto %f %f lineto %f %f lineto closepath clip newpath\n",
                 c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
        if (!SendText(hdc, text)) return false;
        if (left + right >= 10000 || top + bottom >= 10000) return false;
        W = W * 10000 / (10000 - left - right);
        H = H * 10000 / (10000 - top - bottom);
        switch (t) {
            case 0: X -= W * left / 10000; Y -= H * top / 10000; break;
            case 1: X += H * top / 10000; Y -= W * left / 10000; break;
            case 2: X += W * left / 10000; Y += H * top / 10000; break;
            default: X -= H * top / 10000; Y += W * left / 10000; break;
        }
    }
    const double sx = W / (box.urx - box.llx), sy = H / (box.lly - box.ury);
    if (t == 0)
        snprintf(text, sizeof text, "%f %f translate %f %f scale %f %f translate\n", X, Y, sx, sy, -box.llx, -box.ury);
    else
        snprintf(text, sizeof text, "%f %f translate %d rotate %f %f scale %f %f translate\n", X, Y, 90 * t, sx, sy,
                 -box.llx, -box.ury);
    if (!SendText(hdc, text)) return false;
    const bool sent =
        SendFileChunksByEscape(hdc, stream, pic->offset + int32_t(header.psOffset), header.psLength, PASSTHROUGH);
    return SendPsResource(hdc, L"PS_epspost", PASSTHROUGH) && sent;
}

bool CopyEpsFile(MemoryReader& from, OutputStream& to) {
    const int32_t start = from.GetPosition();
    EpsHeader header;
    EpsBoundingBox box;
    if (!ReadEpsHeader(from, start, &header, &box)) return false;
    uint32_t end = header.psOffset + header.psLength;
    if (header.metafileOffset + header.metafileLength > end) end = header.metafileOffset + header.metafileLength;
    if (header.tiffOffset + header.tiffLength > end) end = header.tiffOffset + header.tiffLength;
    if (header.psOffset == 0) {
        uint8_t block[32] = {};
        const uint32_t words[7] = {kEpsMagic, 32, header.psLength, 0, 0, 0, 0};
        memcpy(block, words, sizeof words);
        block[28] = 0xFF;
        block[29] = 0xFF;
        if (!to.Write(block, 32)) return false;
    }
    from.Seek(start);
    if (int64_t(end) > from.Remaining()) return false;
    return to.Write(from.CurrentAddress(), int32_t(end)) != 0;
}
