// Picture groups: the size, crop and kind words, the picture's bytes from
// hexadecimal text or a binary run, and at the group's end a picture
// record shown as a picture frame in the text. Data that the picture layer
// cannot decode drops the picture, never the document.
#include <cstring>

#include "base/byte_order.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "layout/view_device_contexts.h"
#include "pictures/picture_record.h"
#include "rtf/reader/rtf_reader.h"
#include "rtf/writer/rtf_pictures.h"

namespace {

enum PictureWord : int {
    kBliptag = 56,
    kBlipuid = 57,
    kDibitmap = 153,
    kEmfblip = 245,
    kJpegblip = 324,
    kMacpict = 384,
    kObjectClass = 407,
    kObjectData = 408,
    kObject = 409,
    kObjectResult = 538,
    kPiccropb = 446,
    kPiccropl = 447,
    kPiccropr = 448,
    kPiccropt = 449,
    kPich = 450,
    kPichgoal = 451,
    kPicscalex = 454,
    kPicscaley = 455,
    kPict = 456,
    kPicw = 457,
    kPicwgoal = 458,
    kPmmetafile = 460,
    kPngblip = 470,
    kWbitmap = 672,
    kWbmbitspixel = 673,
    kWbmplanes = 674,
    kWmetafile = 677,
};

constexpr int kDeviceBitmapMode = 98;  // the mapping-mode mark of a device-dependent bitmap
constexpr int kBmpFileHeaderBytes = 14;
constexpr int kBmpInfoHeaderBytes = 40;
constexpr int kPlaceableBytes = 22;
constexpr int32_t kLargestShown = 100 * 1200;  // a side of a hundred inches

RtfPictureState* CurrentPicture(RtfReader* r) {
    return static_cast<RtfPictureState*>(RtfDestinationRecord(r->groupState, kDestPicture));
}

void FreePictureData(RtfPictureState* p) {
    if (p->data) FreeMem(p->data);
    p->data = nullptr;
    p->length = p->capacity = 0;
}

int GrowPictureData(RtfPictureState* p, int32_t needed) {
    if (needed <= p->capacity) return 1;
    int64_t capacity = p->capacity ? p->capacity : 4096;
    while (capacity < needed) capacity *= 2;
    if (capacity > 0x7FFFFFFF) return 0;
    void* block = p->data ? ReallocMem(p->data, uint32_t(capacity), kMemNoZero) : AllocMem(uint32_t(capacity), kMemNoZero);
    if (!block) return 0;
    p->data = static_cast<uint8_t*>(block);
    p->capacity = int32_t(capacity);
    return 1;
}

void StartPicture(RtfPictureState* p) {
    std::memset(p, 0, sizeof *p);
    p->scaleX = p->scaleY = 100;
    p->mapMode = 8;
    p->bitsPerPixel = p->planes = 1;
}

int ScreenDpi(int x) {
    const ScreenMetrics& screen = GetScreenMetrics();
    const int dpi = x ? screen.dpiX : screen.dpiY;
    return dpi > 0 ? dpi : 96;
}

// The 22-byte header that gives a bare metafile its frame and units.
void FillPlaceableHeader(uint8_t* h, int mapMode, int32_t width, int32_t height) {
    uint16_t units = 2540;
    switch (mapMode) {
    case 1: units = uint16_t(ScreenDpi(1)); break;
    case 2: units = 254; break;
    case 4: units = 100; break;
    case 5: units = 1000; break;
    case 6: units = 1440; break;
    default: break;
    }
    FillPlaceableWmfHeader(h, width, height, units);
}

// The BMP file header in front of a packed bitmap; the bits start after
// the info header and its colour table.
void FillFileHeader(uint8_t* h, const uint8_t* info, int32_t infoBytes, int32_t fileSize) {
    std::memset(h, 0, kBmpFileHeaderBytes);
    h[0] = 'B', h[1] = 'M';
    StoreU32(h + 2, uint32_t(fileSize));
    uint32_t offset = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;
    if (infoBytes >= kBmpInfoHeaderBytes) {
        const uint32_t headerSize = LoadU32(info);
        const uint16_t bits = LoadU16(info + 14);
        const uint32_t compression = LoadU32(info + 16);
        uint32_t colours = LoadU32(info + 32);
        if (!colours && bits <= 8) colours = 1u << bits;
        if (colours > 256) colours = 256;
        const uint32_t masks = headerSize == 40 && compression == 3 ? 12 : 0;
        if (headerSize >= 12 && headerSize <= 124) offset = kBmpFileHeaderBytes + headerSize + masks + colours * 4;
    }
    StoreU32(h + 10, offset);
}

// A device-dependent bitmap's bits behind a file and info header made from
// the picture's words; the header and the grey colour table are ours.
PictureRecord* BuildDeviceBitmap(const RtfPictureState* p) {
    const int depth = p->planes * p->bitsPerPixel;
    const int bits = depth <= 1 ? 1 : depth <= 4 ? 4 : depth <= 8 ? 8 : depth <= 16 ? 16 : depth <= 24 ? 24 : 32;
    const int colours = bits <= 8 ? 1 << bits : 0;
    const int64_t size = int64_t(kBmpFileHeaderBytes) + kBmpInfoHeaderBytes + colours * 4 + p->length;
    if (size > 0x7FFFFFFF || p->width <= 0 || p->height <= 0) return nullptr;
    auto* block = static_cast<uint8_t*>(AllocMem(uint32_t(size)));
    if (!block) return nullptr;
    uint8_t* info = block + kBmpFileHeaderBytes;
    StoreU32(info, kBmpInfoHeaderBytes);
    StoreU32(info + 4, uint32_t(p->width));
    StoreU32(info + 8, uint32_t(p->height));
    StoreU16(info + 12, 1);
    StoreU16(info + 14, uint16_t(bits));
    StoreU32(info + 20, uint32_t(p->length));
    StoreU32(info + 24, uint32_t(MulDivRound(ScreenDpi(1), 10000, 254)));
    StoreU32(info + 28, uint32_t(MulDivRound(ScreenDpi(0), 10000, 254)));
    for (int i = 0; i < colours; ++i) {
        const uint8_t v = uint8_t(colours > 1 ? i * 255 / (colours - 1) : 0);
        uint8_t* entry = info + kBmpInfoHeaderBytes + 4 * i;
        entry[0] = entry[1] = entry[2] = v;
    }
    FillFileHeader(block, info, kBmpInfoHeaderBytes, int32_t(size));
    std::memcpy(block + size - p->length, p->data, size_t(p->length));
    PictureRecord* picture = CreatePictureRecord(block, int32_t(size), kKindBmp, nullptr);
    FreeMem(block);
    return picture;
}

// The record for the collected bytes by the picture's kind.
PictureRecord* BuildPicture(const RtfPictureState* p) {
    if (p->length <= 0) return nullptr;
    if (p->kind == kKindBmp && p->mapMode == kDeviceBitmapMode) return BuildDeviceBitmap(p);
    int32_t head = 0;
    if (p->kind == kKindWmf) head = kPlaceableBytes;
    else if (p->kind == kKindBmp) head = kBmpFileHeaderBytes;
    if (int64_t(p->length) + head > 0x7FFFFFFF) return nullptr;
    const int32_t size = p->length + head;
    auto* block = static_cast<uint8_t*>(AllocMem(uint32_t(size), kMemNoZero));
    if (!block) return nullptr;
    if (p->kind == kKindWmf) FillPlaceableHeader(block, p->mapMode, p->width, p->height);
    else if (p->kind == kKindBmp) FillFileHeader(block, p->data, p->length, size);
    std::memcpy(block + head, p->data, size_t(p->length));
    PictureRecord* picture = CreatePictureRecord(block, size, p->kind, nullptr);
    FreeMem(block);
    return picture;
}

}  // namespace

int HandleRtfPictureWord(RtfReader* r) {
    const int32_t value = r->currentWord ? r->currentWord->parameter : 0;
    if (r->keywordIndex == kPict) {
        RtfReaderGroupState* g = r->groupState;
        // A picture this group began before gives its bytes back first.
        auto* earlier = static_cast<RtfPictureState*>(RtfDestinationRecord(g, kDestPicture));
        if (earlier && (!g->outer || g->outer->destinationData != earlier)) FreePictureData(earlier);
        SetRtfDestination(r, kDestPicture);
        if (AllocRtfDestinationData(r, sizeof(RtfPictureState))) return SetRtfDestination(r, kDestIgnored);
        StartPicture(CurrentPicture(r));
        g->destinationState = 17;
        g->flags |= kRtfInPicture;
        return 0;
    }
    RtfPictureState* p = CurrentPicture(r);
    if (!p) return 0;
    switch (r->keywordIndex) {
    case kDibitmap: p->kind = kKindBmp; break;
    case kEmfblip: p->kind = kKindEmf; break;
    case kJpegblip: p->kind = kKindJpg; break;
    case kMacpict: p->kind = kKindPct; break;
    case kPmmetafile: p->kind = kKindOther; break;
    case kPngblip: p->kind = kKindPng; break;
    case kWbitmap:
        p->kind = kKindBmp;
        p->mapMode = kDeviceBitmapMode;
        break;
    case kWmetafile:
        p->kind = kKindWmf;
        if (value >= 1 && value <= 8) p->mapMode = value;
        break;
    case kWbmbitspixel: p->bitsPerPixel = value; break;
    case kWbmplanes: p->planes = value; break;
    case kPiccropb: p->crop[3] = RtfTwips(value); break;
    case kPiccropl: p->crop[0] = RtfTwips(value); break;
    case kPiccropr: p->crop[2] = RtfTwips(value); break;
    case kPiccropt: p->crop[1] = RtfTwips(value); break;
    case kPicw: p->width = value; break;
    case kPich: p->height = value; break;
    case kPicwgoal: p->goalWidth = RtfTwips(value); break;
    case kPichgoal: p->goalHeight = RtfTwips(value); break;
    case kPicscalex: p->scaleX = value; break;
    case kPicscaley: p->scaleY = value; break;
    default: break;  // identifiers and words that change nothing here
    }
    return 0;
}

int HandleRtfObjectWord(RtfReader* r) {
    // An object, embedded or linked, shows as its result, the picture its
    // program left, read where the object stands; the object's class, data
    // and link are passed over; text of the object outside its result is
    // dropped.
    RtfReaderGroupState* g = r->groupState;
    switch (r->keywordIndex) {
    case kObject: g->flags |= kRtfInObject; return 0;
    case kObjectClass:
    case kObjectData: return (g->flags & kRtfInObject) ? SetRtfDestination(r, kDestIgnored) : 0;
    case kObjectResult:
        if (g->flags & kRtfInObject) g->flags |= kRtfInObjectResult;
        return 0;
    default: return 0;  // the kind (embedded or linked), size and scale words
    }
}

int AppendRtfPictureHex(RtfReader* r, const wchar_t* text) {
    RtfPictureState* p = CurrentPicture(r);
    if (!p || p->stopped) return 0;
    for (; *text; ++text) {
        const wchar_t c = *text;
        if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n') continue;
        const bool digit = (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
        if (!digit) {
            // The data ends at the first character that is no digit.
            p->stopped = 1;
            return 0;
        }
        if (!p->halfPending) {
            p->half = RtfHexDigit(uint16_t(c));
            p->halfPending = 1;
            continue;
        }
        p->halfPending = 0;
        if (!GrowPictureData(p, p->length + 1)) {
            p->stopped = 1;
            return 0;
        }
        p->data[p->length++] = uint8_t(p->half << 4 | RtfHexDigit(uint16_t(c)));
    }
    return 0;
}

void ReadRtfPictureBinary(RtfReader* r, int32_t count) {
    RtfPictureState* p = CurrentPicture(r);
    if (count <= 0) return;
    // A run longer than what is left of the file is no binary data: the
    // picture ends, and what follows is read as RTF again, so that the rest
    // of the document stays.
    const int64_t left = int64_t(r->fileSize) - r->charCount + (r->charPushedBack ? 1 : 0);
    if (!p || p->stopped || (r->fileSize > 0 && count > left)) {
        if (p) p->stopped = 1;
        return;
    }
    if (!GrowPictureData(p, p->length + count)) {
        p->stopped = 1;
        SkipRtfBinary(r, count);
        return;
    }
    const int32_t got = CopyRtfBinary(r, count, p->data + p->length);
    p->length += got;
    if (got < count) p->stopped = 1;
    p->hasBinary = 1;
}

int EndRtfPictureGroup(RtfReader* r, RtfReaderGroupState* g) {
    auto* p = static_cast<RtfPictureState*>(RtfDestinationRecord(g, kDestPicture));
    if (!p || (g->outer && g->outer->destinationData == p)) return 0;
    PictureRecord* picture = BuildPicture(p);
    if (picture && !picture->decoded) {
        // Bytes the picture layer refuses: the picture is passed over.
        DestroyPictureRecord(picture);
        picture = nullptr;
    }
    if (TakeRtfShapePicture(r, g, picture)) {
        FreePictureData(p);
        return 0;
    }
    int failed = 0;
    if (picture) {
        // The goal size, or the picture's own: a metafile's in 1/100 mm, a
        // bitmap's in pixels at the screen's resolution.
        int32_t width = p->goalWidth, height = p->goalHeight;
        const bool metafile = p->kind == kKindWmf || p->kind == kKindEmf;
        if (width <= 0)
            width = metafile && p->width > 0 ? MulDivRound(p->width, 1200, 2540)
                                             : MulDivRound(picture->width, 1200, ScreenDpi(1));
        if (height <= 0)
            height = metafile && p->height > 0 ? MulDivRound(p->height, 1200, 2540)
                                               : MulDivRound(picture->height, 1200, ScreenDpi(0));
        int32_t crop[4];
        for (int i = 0; i < 4; ++i) {
            const int32_t whole = i % 2 ? height : width;
            crop[i] = whole > 0 && p->crop[i] > 0 ? MulDivRound(p->crop[i], 10000, whole) : 0;
        }
        width = MulDivRound(width - p->crop[0] - p->crop[2], p->scaleX > 0 ? p->scaleX : 100, 100);
        height = MulDivRound(height - p->crop[1] - p->crop[3], p->scaleY > 0 ? p->scaleY : 100, 100);
        // Sizes out of all proportion are held at what a page can carry.
        if (width > kLargestShown) width = kLargestShown;
        if (height > kLargestShown) height = kLargestShown;
        if (width <= 0 || height <= 0) {
            DestroyPictureRecord(picture);
        } else {
            failed = InsertRtfPictureFrame(r, picture, nullptr, width, height, crop);
        }
    }
    FreePictureData(p);
    return failed;
}
