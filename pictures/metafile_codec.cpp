// Windows metafiles (placeable or plain) and enhanced metafiles in, as a
// metafile picture (a GDI metafile, a pixel size, the bounding box, no
// bits); the metafile written back as a standard Windows metafile.
#include "pictures/metafile_codec.h"

#include <windows.h>

#include <gd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/buf_stream.h"
#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "pictures/emf_mapping_check.h"
#include "pictures/metafile.h"
#include "pictures/metafile_player.h"
#include "pictures/image_codec.h"
#include "pictures/mf_player.h"
#include "pictures/mf_raster_device.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "services/settings.h"

namespace {

constexpr uint32_t kMetafileMaxPixelsKey = 18383;

// Metafiles larger than this are not read into memory.
constexpr uint32_t kMaxMetafileBytes = 64u << 20;

constexpr uint32_t kEmrHeader = 1, kEmrEof = 14;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"

void LimitMetafilePixels(PictureHandle* p, uint32_t maxPixels) {
    const int64_t w = p->header.biWidth, h = p->header.biHeight;
    if (w <= 0 || h <= 0 || uint64_t(w) * uint64_t(h) <= maxPixels) return;
    const double r = double(w) / double(h);
    const int32_t height = int32_t(std::sqrt(double(maxPixels) / r));
    const int32_t width = height > 0 ? int32_t(double(maxPixels) / height) : 0;
    p->header.biWidth = width;
    p->header.biHeight = height;
    p->metafileFrame[2] = p->metafileFrame[0] + width - 1;
    p->metafileFrame[3] = p->metafileFrame[1] + height - 1;
}

void ScreenResolution(int* x, int* y) {
    HDC screen = GetDC(nullptr);
    *x = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    *y = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
}

// The first window origin and extent (x, y, width, height) that the
// records of a standard metafile set among its first ones, and where the
// two records start.
bool FindMetafileWindow(const uint8_t* bits, uint32_t size, int32_t window[4], uint32_t recordAt[2]) {
    MemoryReader r(bits, int32_t(size));
    r.Seek(18);
    bool origin = false, extent = false;
    for (int records = 0; records < 64 && !(origin && extent); ++records) {
        uint32_t words = 0;
        uint16_t function = 0;
        const int32_t at = r.GetPosition();
        if (!r.ReadU32(&words) || !r.ReadU16(&function) || words < 3 || function == 0) break;
        int16_t y = 0, x = 0;
        if ((function == 0x020B || function == 0x020C) && words >= 5 && r.ReadI16(&y) && r.ReadI16(&x)) {
            const int k = function == 0x020B ? 0 : 2;
            if (!(function == 0x020B ? origin : extent)) {
                window[k] = x, window[k + 1] = y;
                recordAt[k / 2] = uint32_t(at);
            }
            (function == 0x020B ? origin : extent) = true;
        }
        if (uint64_t(words) * 2 > uint64_t(size) - uint32_t(at)) break;
        r.Seek(at + int32_t(words * 2));
    }
    return origin && extent && window[2] > 0 && window[3] > 0;
}

// The mapping an enhanced metafile sets up for its records: the first
// map mode, window and viewport records it holds (MM_TEXT and 1:1
// extents without them).
struct EnhancedMapping {
    uint32_t mode = MM_TEXT;
    int32_t windowOrg[2] = {0, 0}, windowExt[2] = {1, 1}, viewportOrg[2] = {0, 0}, viewportExt[2] = {1, 1};

    // The logical coordinate that device coordinate v maps from, on axis i.
    int32_t Logical(int32_t v, int i) const {
        const bool scaled = (mode == MM_ANISOTROPIC || mode == MM_ISOTROPIC) && windowExt[i] && viewportExt[i];
        const int64_t d = int64_t(v) - viewportOrg[i];
        return int32_t((scaled ? d * windowExt[i] / viewportExt[i] : d) + windowOrg[i]);
    }
};

EnhancedMapping ReadEnhancedMapping(const uint8_t* emf, uint32_t size) {
    constexpr uint32_t kEmrSetWindowExt = 9, kEmrSetWindowOrg = 10, kEmrSetViewportExt = 11,
                       kEmrSetViewportOrg = 12, kEmrSetMapMode = 17;
    EnhancedMapping m;
    bool seen[5] = {};
    auto pair = [&](uint32_t at, int32_t out[2], int k) {
        if (seen[k]) return;
        seen[k] = true;
        out[0] = LoadI32(emf + at + 8);
        out[1] = LoadI32(emf + at + 12);
    };
    for (uint32_t at = 0; at + 8 <= size;) {
        const uint32_t type = LoadU32(emf + at), bytes = LoadU32(emf + at + 4);
        if (bytes < 8 || bytes > size - at || type == kEmrEof) break;
        if (bytes >= 16) {
            if (type == kEmrSetWindowOrg) pair(at, m.windowOrg, 0);
            else if (type == kEmrSetWindowExt) pair(at, m.windowExt, 1);
            else if (type == kEmrSetViewportOrg) pair(at, m.viewportOrg, 2);
            else if (type == kEmrSetViewportExt) pair(at, m.viewportExt, 3);
        }
        if (type == kEmrSetMapMode && bytes >= 12 && !seen[4]) {
            seen[4] = true;
            m.mode = LoadU32(emf + at + 8);
        }
        at += bytes;
    }
    return m;
}

// The frame of an enhanced metafile (hundredths of a millimetre) in pixels
// of its reference device (the header's device size in pixels and in
// millimetres) as x, y, width, height; the window is left as it is when the
// header gives no device size.
void EnhancedDeviceFrame(const uint8_t* emf, int32_t window[4]) {
    const int64_t pixels[2] = {LoadI32(emf + 72), LoadI32(emf + 76)};
    const int64_t millimetres[2] = {LoadI32(emf + 80), LoadI32(emf + 84)};
    if (pixels[0] <= 0 || pixels[1] <= 0 || millimetres[0] <= 0 || millimetres[1] <= 0) return;
    int32_t frame[4];
    for (int i = 0; i < 4; ++i) {
        const int axis = i & 1;
        const int64_t v = int64_t(LoadI32(emf + 24 + 4 * i)) * pixels[axis];
        const int64_t d = millimetres[axis] * 100;
        frame[i] = int32_t(std::clamp<int64_t>((v >= 0 ? v + d / 2 : v - d / 2) / d, INT32_MIN / 2, INT32_MAX / 2));
    }
    if (frame[2] <= frame[0] || frame[3] <= frame[1]) return;
    window[0] = frame[0], window[1] = frame[1], window[2] = frame[2] - frame[0], window[3] = frame[3] - frame[1];
}

}  // namespace

uint8_t* MetafileToPlaceableWmf(const uint8_t* data, uint32_t length, uint32_t* outLength) {
    *outLength = 0;
    uint32_t cleanSize = 0;
    uint8_t* clean = SanitiseEnhancedMetafile(data, length, &cleanSize);
    if (!clean) return nullptr;
    int32_t right = LoadI32(clean + 32), bottom = LoadI32(clean + 36);
    uint8_t* block = nullptr;
    HENHMETAFILE emf = OpenCheckedEnhancedMetafile(clean, cleanSize);
    if (emf && right > 0 && bottom > 0) {
        HDC screen = GetDC(nullptr);
        UINT size = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, screen);
        if (size > 0 && size < kMaxMetafileBytes) {
            block = static_cast<uint8_t*>(AllocMem(size + 22));
            if (block && GetWinMetaFileBits(emf, size, block + 22, MM_ANISOTROPIC, screen) == size) {
                int32_t box[4] = {0, 0, right, bottom};
                uint32_t inch = 2540;
                // The box is 16-bit: a frame beyond it keeps its shape at fewer units per inch.
                while ((box[2] > 32767 || box[3] > 32767) && inch > 1) {
                    box[2] /= 2, box[3] /= 2, inch /= 2;
                }
                // The converted records may work in units of their own (the
                // reference device's): their window then is the box, at as
                // many units per inch as keep the frame's physical size.
                // The converter leaves out the metafile's own mapping
                // records and keeps its records' logical coordinates, so
                // the window it sets (in device units of the frame) is
                // taken back through that mapping.
                int32_t window[4];
                uint32_t recordAt[2] = {0, 0};
                const int32_t frameWidth = right - LoadI32(clean + 24);
                if (FindMetafileWindow(block + 22, size, window, recordAt) && frameWidth > 0) {
                    // The converter's window is the frame in pixels of the
                    // screen, but the records' coordinates are in units of
                    // the device the metafile was made for: the frame in
                    // that device's pixels is what the records span.
                    EnhancedDeviceFrame(clean, window);
                    const EnhancedMapping mapping = ReadEnhancedMapping(clean, cleanSize);
                    int32_t logical[4];
                    for (int i = 0; i < 2; ++i) {
                        logical[i] = mapping.Logical(window[i], i);
                        logical[i + 2] = mapping.Logical(window[i] + window[i + 2], i);
                    }
                    const int64_t perInch = ((int64_t(logical[2]) - logical[0]) * 2540 + frameWidth / 2) / frameWidth;
                    bool fits = perInch > 0 && perInch <= 65535;
                    for (int32_t v : logical) fits = fits && v >= -32768 && v <= 32767;
                    fits = fits && logical[2] - logical[0] <= 32767 && logical[3] - logical[1] <= 32767;
                    if (fits && logical[3] > logical[1]) {
                        for (int i = 0; i < 4; ++i) box[i] = logical[i];
                        inch = uint32_t(perInch);
                        // The records' window becomes the box (y before x in both).
                        uint8_t* origin = block + 22 + recordAt[0] + 6;
                        uint8_t* extent = block + 22 + recordAt[1] + 6;
                        StoreU16(origin, uint16_t(int16_t(box[1])));
                        StoreU16(origin + 2, uint16_t(int16_t(box[0])));
                        StoreU16(extent, uint16_t(int16_t(box[3] - box[1])));
                        StoreU16(extent + 2, uint16_t(int16_t(box[2] - box[0])));
                    }
                }
                StorePlaceableHeader(block, int16_t(box[0]), int16_t(box[1]), int16_t(box[2]), int16_t(box[3]),
                                     uint16_t(inch));
                *outLength = size + 22;
            } else {
                FreeMem(block);
                block = nullptr;
            }
        }
        if (screen) ReleaseDC(nullptr, screen);
    }
    if (emf) DeleteEnhMetaFile(emf);
    FreeMem(clean);
    return block;
}

namespace {

int ReadMetafileBytes(PictureHandle* p, const uint8_t* data, uint32_t size, uint32_t flags, uint32_t maxPixels,
                      int depth) {
    if (size < 22) return 0;
    MemoryReader reader(data, int32_t(size));
    bool measured = false;
    p->metafile = nullptr;
    p->packedDib = nullptr;
    const uint32_t key = LoadU32(data);
    if (key == kPlaceableKey) {
        const int16_t left = LoadI16(data + 6), top = LoadI16(data + 8), right = LoadI16(data + 10),
                      bottom = LoadI16(data + 12);
        const uint16_t inch = LoadU16(data + 14);
        if (inch == 0 || right <= left || bottom <= top) return 0;
        int dpiX, dpiY;
        ScreenResolution(&dpiX, &dpiY);
        p->header.biWidth = int32_t(MulDivUnsigned(uint32_t(right - left), uint32_t(dpiX), inch));
        p->header.biHeight = int32_t(MulDivUnsigned(uint32_t(bottom - top), uint32_t(dpiY), inch));
        p->metafileFrame[0] = left, p->metafileFrame[1] = top, p->metafileFrame[2] = right, p->metafileFrame[3] = bottom;
        p->header.biBitCount = 24;
        LimitMetafilePixels(p, maxPixels);
    } else if (key == 0x00090001) {
        if (!MeasureMetafile(reader, 0, p, maxPixels) || p->header.biWidth <= 0 || p->header.biHeight <= 0) return 0;
        measured = true;
    } else {
        if (depth > 0) return 0;
        uint32_t wmfSize = 0;
        uint8_t* wmf = MetafileToPlaceableWmf(data, size, &wmfSize);
        if (!wmf) return 0;
        int result = ReadMetafileBytes(p, wmf, wmfSize, flags, maxPixels, depth + 1);
        FreeMem(wmf);
        return result;
    }
    if (!SetPictureLayout(p, p->header.biWidth, p->header.biHeight, 24)) return 0;
    if (flags & kCodecHeaderOnly) return 1;
    // A measured metafile hands its frame on, so that it is measured once.
    const RECT frame = {p->metafileFrame[0], p->metafileFrame[1], p->metafileFrame[2], p->metafileFrame[3]};
    p->metafile = ReadMetafileStream(reader, 0, nullptr, 0, nullptr, nullptr, measured ? &frame : nullptr);
    return p->metafile ? 1 : 0;
}

}  // namespace

namespace {

// One record of an enhanced metafile checked against its own size: every
// count, offset and object index that GDI follows must stay inside it.
// GDI plays the records with no such checks of its own.
struct EmfRecordCheck {
    uint8_t* r;  // the record's copy: a bitmap's header is mended in place
    uint32_t size;
    uint32_t handles;  // the header's object count

    uint32_t U32(uint32_t at) const { return at + 4 <= size ? LoadU32(r + at) : 0xFFFFFFFFu; }
    bool Inside(uint64_t at, uint64_t bytes) const { return at <= size && bytes <= size - at; }
    // An object index: a stock object (high bit), or a slot of the table (not 0).
    bool Handle(uint32_t at, bool stockAllowed) const {
        const uint32_t ih = U32(at);
        if (ih & 0x80000000u) return stockAllowed && ih != 0xFFFFFFFFu;
        return ih > 0 && ih < handles;
    }
    // A bitmap at offBmi/cbBmi/offBits/cbBits: a whole info header, every
    // colour-table entry it declares (whatever its bit count), and bits that
    // hold every row it declares. An empty one (all zero) passes. GDI copies
    // an uncompressed bitmap by the header's image size or by the record's
    // count of bits, so both are set to the size the rows really take.
    bool Bitmap(uint32_t at) const {
        const uint32_t offBmi = U32(at), cbBmi = U32(at + 4), offBits = U32(at + 8), cbBits = U32(at + 12);
        if (offBmi == 0xFFFFFFFFu || cbBits == 0xFFFFFFFFu) return false;
        if (cbBmi == 0 && cbBits == 0) return true;
        if (cbBmi < 40 || !Inside(offBmi, cbBmi) || !Inside(offBits, cbBits)) return false;
        uint8_t* h = r + offBmi;
        const uint32_t headerSize = LoadU32(h);
        const int32_t w = LoadI32(h + 4), hh = LoadI32(h + 8);
        const uint16_t bits = LoadU16(h + 14);
        const uint32_t compression = LoadU32(h + 16), imageSize = LoadU32(h + 20), used = LoadU32(h + 32);
        if (headerSize < 40 || headerSize > cbBmi || w <= 0 || hh == 0 || hh == INT32_MIN || bits == 0 || bits > 32)
            return false;
        // Uncompressed, run lengths of their own depth, or bit fields; GDI
        // misreads any other compression value.
        const bool knownCompression = compression == 0 || (compression == 1 && bits == 8) ||
                                      (compression == 2 && bits == 4) || (compression == 3 && (bits == 16 || bits == 32));
        if (!knownCompression) return false;
        const uint64_t colours = used ? used : bits <= 8 ? (1u << bits) : 0;
        const uint64_t masks = compression == 3 && headerSize == 40 ? 12 : 0;
        if (headerSize + masks + colours * 4 > cbBmi) return false;
        // Bit fields with an empty mask: GDI makes no bitmap of them and
        // copies the bits into the one it did not make.
        if (compression == 3 &&
            (headerSize + masks < 52 || !LoadU32(h + 40) || !LoadU32(h + 44) || !LoadU32(h + 48)))
            return false;
        if (compression == 0 || compression == 3) {
            const uint64_t rows = uint64_t(hh < 0 ? -int64_t(hh) : hh);
            const uint64_t stride = ((uint64_t(w) * bits + 31) / 32) * 4;
            if (stride * rows > cbBits) return false;
            StoreU32(h + 20, uint32_t(stride * rows));
            // The record's own count too: the system copies that many bytes
            // into the bitmap it makes of the header's rows.
            StoreU32(r + at + 12, uint32_t(stride * rows));
        } else if (imageSize == 0 || imageSize > cbBits) {
            return false;
        }
        return true;
    }
    // How a bitmap's colour table is read: RGB colours or palette indexes.
    // GDI makes no bitmap for any other value and then copies the bits into
    // the bitmap it did not make.
    bool Usage(uint32_t at) const { return U32(at) <= 1; }
    bool Points(uint32_t countAt, uint32_t first, uint32_t pointBytes, uint32_t extraPerPoint = 0) const {
        const uint32_t n = U32(countAt);
        return n != 0xFFFFFFFFu && Inside(first, uint64_t(n) * (pointBytes + extraPerPoint));
    }
    bool PolyPoly(uint32_t pointBytes) const {
        const uint32_t polys = U32(24), points = U32(28);
        if (polys == 0xFFFFFFFFu || points == 0xFFFFFFFFu || !Inside(32, uint64_t(polys) * 4)) return false;
        uint64_t sum = 0;
        for (uint32_t i = 0; i < polys; ++i) sum += LoadU32(r + 32 + 4 * i);
        return sum <= points && Inside(32 + uint64_t(polys) * 4, uint64_t(points) * pointBytes);
    }
    bool Region(uint32_t countAt, uint32_t dataAt) const {
        const uint32_t bytes = U32(countAt);
        if (bytes == 0xFFFFFFFFu || !Inside(dataAt, bytes) || bytes < 32) return false;
        const uint32_t headerSize = LoadU32(r + dataAt), count = LoadU32(r + dataAt + 8);
        return headerSize == 32 && uint64_t(count) * 16 <= bytes - 32;
    }
    bool Text(uint32_t at, uint32_t charBytes) const {
        const uint32_t chars = U32(at + 8), offString = U32(at + 12), options = U32(at + 16), offDx = U32(at + 36);
        if (chars == 0xFFFFFFFFu || offDx == 0xFFFFFFFFu) return false;
        if (chars && !Inside(offString, uint64_t(chars) * charBytes)) return false;
        return offDx == 0 || Inside(offDx, uint64_t(chars) * ((options & 0x2000) ? 8 : 4));
    }

    bool Sound(uint32_t type) const {
        switch (type) {
        case 2: case 3: case 4: case 5: case 6: return size >= 28 && Points(24, 28, 8);
        case 85: case 86: case 87: case 88: case 89: return size >= 28 && Points(24, 28, 4);
        case 56: return size >= 28 && Points(24, 28, 8, 1);
        case 92: return size >= 28 && Points(24, 28, 4, 1);
        case 7: case 8: return size >= 32 && PolyPoly(8);
        case 90: case 91: return size >= 32 && PolyPoly(4);
        case 37: return size >= 12 && Handle(8, true);
        case 48: return size >= 12 && Handle(8, true);
        case 40: return size >= 12 && Handle(8, false);
        case 38: return size >= 28 && Handle(8, false);
        case 39: return size >= 24 && Handle(8, false);
        case 49: return size >= 16 && Handle(8, false) && Inside(16, uint64_t(LoadU16(r + 14)) * 4);
        case 50: return size >= 20 && Handle(8, false) && Points(16, 20, 4);
        case 51: return size >= 16 && Handle(8, false);
        case 82: return size >= 104 && Handle(8, false);
        case 93: case 94: return size >= 32 && Handle(8, false) && Usage(12) && Bitmap(16);
        case 95: return size >= 52 && Handle(8, false) && Bitmap(12) && Points(48, 52, 4);
        case 71: return size >= 32 && Handle(28, false) && Region(24, 32);  // a stock brush here fells the conversion
        case 72: return size >= 40 && Handle(28, false) && Region(24, 40);
        case 73: case 74: return size >= 28 && Region(24, 28);
        case 75: return size >= 16 && (U32(8) == 0 || Region(8, 16));
        case 76: return size >= 100 && Usage(80) && Bitmap(84);
        case 77: case 114: case 116: return size >= 108 && Usage(80) && Bitmap(84);
        case 78: return size >= 128 && Usage(80) && Bitmap(84) && Usage(108) && Bitmap(112);
        case 79: return size >= 140 && Usage(92) && Bitmap(96) && Usage(120) && Bitmap(124);
        // Drawing a device-independent bitmap needs one: the system takes
        // the record's own first bytes for a missing bitmap's header.
        case 80: case 81: return size >= 76 && Usage(64) && U32(52) != 0 && Bitmap(48);
        case 83: return size >= 76 && Text(36, 1);
        case 84: return size >= 76 && Text(36, 2);
        case 118: {
            const uint32_t vertices = U32(24), shapes = U32(28), mode = U32(32);
            return size >= 36 && vertices != 0xFFFFFFFFu && shapes != 0xFFFFFFFFu &&
                   Inside(36, uint64_t(vertices) * 16 + uint64_t(shapes) * (mode == 2 ? 12 : 8));
        }
        case 70: return size >= 12 && Inside(12, U32(8));
        // Records of text lists, colour spaces, OpenGL and colour matching are left out.
        case 96: case 97: case 98: case 99: case 100: case 101: case 102: case 103: case 104: case 105: case 106:
        case 107: case 108: case 109: case 110: case 111: case 112: case 113: case 115: case 117: case 119:
        case 120: case 121: case 122:
            return false;
        default:
            return type >= 1 && type <= 122;
        }
    }
};

// The header's reference device (its size in pixels and in millimetres)
// scales what the system's converter and player make of the records: a
// damaged one of a few pixels a kilometre, or thousands a micrometre, had
// the converted picture grow past a gigabyte. Real devices have from about
// 3 to 50 pixels a millimetre; one past a wide margin of that is taken as a
// screen's 96 dpi of the same pixels.
void MendReferenceDevice(uint8_t* header) {
    constexpr double kFewestPerMillimetre = 0.25, kMostPerMillimetre = 1000.0;
    for (int axis = 0; axis < 2; ++axis) {
        int32_t pixels = LoadI32(header + 72 + 4 * axis);
        const int32_t millimetres = LoadI32(header + 80 + 4 * axis);
        const double density = millimetres > 0 ? double(pixels) / millimetres : 0;
        if (pixels > 0 && density >= kFewestPerMillimetre && density <= kMostPerMillimetre) continue;
        if (pixels <= 0 || pixels > (1 << 20)) {
            pixels = axis ? 768 : 1024;
            StoreU32(header + 72 + 4 * axis, uint32_t(pixels));
        }
        StoreU32(header + 80 + 4 * axis, uint32_t(std::max<int64_t>(1, (int64_t(pixels) * 254 + 480) / 960)));
    }
}

}  // namespace

uint8_t* SanitiseEnhancedMetafile(const uint8_t* data, uint32_t length, uint32_t* size) {
    *size = 0;
    MemoryReader r(data, int32_t(length));
    uint32_t type = 0, headerSize = 0;
    if (length < 88 || !r.ReadU32(&type) || !r.ReadU32(&headerSize) || type != kEmrHeader || headerSize < 88 ||
        headerSize > length || (headerSize & 3) || LoadU32(data + 40) != kEmfSignature)
        return nullptr;
    const uint32_t handles = LoadU16(data + 56);
    auto* copy = static_cast<uint8_t*>(AllocMem(length + 20, kMemNoZero));
    if (!copy) return nullptr;
    uint32_t at = 0, out = 0, records = 0;
    bool ended = false;
    EmfMappingState mapping;
    StartEmfMapping(&mapping, data);
    while (!ended) {
        r.Seek(int32_t(at));
        uint32_t recordType = 0, recordSize = 0;
        if (!r.ReadU32(&recordType) || !r.ReadU32(&recordSize)) break;
        if (recordSize < 8 || (recordSize & 3) || recordSize > length - at) break;
        // The record is checked (and mended) in its copy, which is kept
        // only when sound.
        memcpy(copy + out, data + at, recordSize);
        const EmfRecordCheck check{copy + out, recordSize, handles};
        ended = recordType == kEmrEof;
        // The header goes once, first; every other record only when sound.
        const bool keep = at == 0 ? true
                                  : recordType != kEmrHeader && (ended ? recordSize >= 20
                                                                       : check.Sound(recordType) &&
                                                                             KeepEmfMappingRecord(&mapping, recordType, copy + out, recordSize));
        if (keep) {
            if (at == 0) MendReferenceDevice(copy);
            out += recordSize;
            ++records;
        } else if (ended) {
            ended = false;
            break;
        }
        at += recordSize;
    }
    if (!ended) {
        // A metafile cut short gets its end record.
        uint8_t eof[20] = {};
        StoreU32(eof, kEmrEof);
        StoreU32(eof + 4, 20);
        StoreU32(eof + 16, 20);
        memcpy(copy + out, eof, 20);
        out += 20;
        ++records;
    }
    StoreU32(copy + 48, out);      // bytes
    StoreU32(copy + 52, records);  // records
    *size = out;
    return copy;
}

namespace {
// The wait cursor while a metafile plays; restored on every way out.
struct MetafileBusyScope {
    MetafileBusyScope() {
        HWND frame = App().frameWindow;
        SetBusyCursor(frame ? frame : GetDesktopWindow(), 0);
    }
    ~MetafileBusyScope() { SetBusyCursor(nullptr, 0); }
    MetafileBusyScope(const MetafileBusyScope&) = delete;
    MetafileBusyScope& operator=(const MetafileBusyScope&) = delete;
};
}  // namespace

int PlayMetafileToPicture(MemoryReader& stream, uint32_t offset, PictureHandle* picture) {
    MetafileBusyScope busy;
    const int32_t total = stream.GetPosition() + stream.Remaining();
    if (int64_t(offset) > total) return 0;
    stream.Seek(0);
    MemoryReader view(stream.CurrentAddress() + offset, total - int32_t(offset));
    MetafilePlayer* player = nullptr;
    if (OpenMetafileStream(&player, kPlayerLenient, ReadMetafileByte, SeekMetafile, TellMetafile, &view) != kPlayerOk ||
        !player)
        return 0;
    RasterDeviceState* device = RasterDevice(player);
    int result = 0;
    const int32_t scanned = device ? ScanMetafile(player, 0, device->bounds) : kPlayerGlitch;
    if (scanned != kPlayerOk && player->state && (player->state->flags & kPlayerBoundsStarted) &&
        (picture->header.biWidth == 0 || picture->header.biHeight == 0)) {
        // A damaged metafile fails, but what its records reached before the
        // damage is left for callers that draw whatever they can.
        for (int i = 0; i < 4; ++i) picture->metafileFrame[i] = int32_t(player->state->bounds[i]);
    }
    if (scanned == kPlayerOk) {
        const int32_t w = picture->header.biWidth, h = picture->header.biHeight;
        if (w == 0 || h == 0) {
            for (int i = 0; i < 4; ++i) picture->metafileFrame[i] = int32_t(device->bounds[i]);
            result = 1;
        } else {
            int32_t mw = 0, mh = 0;
            if (picture->bits && GetMetafileSize(player, &mw, &mh, 72, 72) == kPlayerOk && mw > 0 && mh > 0) {
                device->width = uint32_t(w);
                device->height = uint32_t(h);
                if (PlayMetafile(player, 0, device->bounds) == kPlayerOk && device->result) {
                    gdImagePtr canvas = device->result;
                    for (int32_t i = 0; i < h && i < canvas->sy; ++i) {
                        const int* in = canvas->tpixels[canvas->sy - 1 - i];
                        uint8_t* out = picture->bits + size_t(i) * picture->stride;
                        for (int32_t x = 0; x < w && x < canvas->sx; ++x) {
                            const uint32_t v = uint32_t(in[x]);
                            // gd keeps red in bits 16-23 and blue in the low byte.
                            out[3 * x] = uint8_t(v);
                            out[3 * x + 1] = uint8_t(v >> 8);
                            out[3 * x + 2] = uint8_t(v >> 16);
                        }
                    }
                    ReleaseRasterResult(canvas);
                    device->result = nullptr;
                    result = 1;
                }
            }
        }
    }
    DestroyMetafilePlayer(player);
    return result;
}

int MeasureMetafile(MemoryReader& stream, uint32_t offset, PictureHandle* picture, uint32_t maxPixels) {
    picture->header.biWidth = picture->header.biHeight = 0;
    picture->header.biBitCount = 24;
    if (!PlayMetafileToPicture(stream, offset, picture)) return 0;
    picture->header.biWidth = picture->metafileFrame[2] - picture->metafileFrame[0] + 1;
    picture->header.biHeight = picture->metafileFrame[3] - picture->metafileFrame[1] + 1;
    if (maxPixels) LimitMetafilePixels(picture, maxPixels);
    return 1;
}

uint32_t GetMetafileMaxPixels() {
    const int value = GetSettingInt(SettingId(kProgramSectionId), SettingId(kMetafileMaxPixelsKey),
                                    int(MetafileCodec::kDefaultMetafileMaxPixels));
    return value > 0 ? uint32_t(value) : MetafileCodec::kDefaultMetafileMaxPixels;
}

int MetafileCodec::Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) {
    uint32_t size = 0;
    uint8_t* data = ReadCodecSource(source, offset, length, flags, kMaxMetafileBytes, &size);
    if (!data) return 0;
    int result = ReadMetafileBytes(&picture, data, size, flags, maxPixels ? maxPixels : kDefaultMetafileMaxPixels, 0);
    FreeMem(data);
    if (!result) {
        ReleaseCodecPicture(&picture);
        return 0;
    }
    picture.format = kPictureMetafile;
    return 1;
}

int MetafileCodec::Write(const void* target, uint32_t, uint32_t) {
    if (!target || !picture.metafile) return 0;
    const UINT size = GetMetaFileBitsEx(picture.metafile, 0, nullptr);
    if (size == 0) return 0;
    auto* bits = static_cast<uint8_t*>(AllocMem(size, kMemNoZero));
    if (!bits) return 0;
    int result = 0;
    if (GetMetaFileBitsEx(picture.metafile, size, bits) == size) {
        if (FileObject* file = FileOpen(static_cast<const wchar_t*>(target), L"wb")) {
            result = FileWrite(bits, 1, int32_t(size), file) == int32_t(size) ? 1 : 0;
            FileClose(file);
        }
    }
    FreeMem(bits);
    return result;
}
