// Picture groups: the size, crop and kind words, the picture's bytes from
// hexadecimal text or a binary run, and at the group's end a picture
// record shown as a picture frame in the text. Data that the picture layer
// cannot decode drops the picture, never the document.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "base/byte_order.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "graphics/device_context.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/ole_object_streams.h"
#include "graphics/screen_contexts.h"
#include "pictures/metafile_player.h"
#include "officedrawing/shape_properties.h"
#include "officedrawing/shape_values.h"
#include "pictures/picture_record.h"
#include "rtf/reader/rtf_shape_state.h"
#include "shapes/shape_factory.h"
#include "rtf/reader/rtf_reader.h"
#include "rtf/writer/rtf_pictures.h"
#include "services/language_file.h"

namespace {

// Gathers the bytes and settings of RTF picture and object groups and turns them into picture
// records and inline objects in the text. HandleRtfPictureWord opens a picture state on the group
// and fills its settings; AppendRtfPictureHex and ReadRtfPictureBinary append to one growing
// buffer, and EndRtfPictureGroup builds the record, hands it to a shape, an object's frame or the
// text, then frees the buffers. Objects run beside this through fields of the reader:
// HandleRtfObjectWord sets kind, size and site, EndRtfObjectData places the frame, and a picture
// in the object's result is later given to that frame. ParseRtfPictureValue takes a whole picture
// from one string and shares the same builder.
enum PictureWord : int {
    kBliptag = 56,
    kBlipuid = 57,
    kDibitmap = 153,
    kEmfblip = 245,
    kJpegblip = 324,
    kMacpict = 384,
    kObjautlink = 406,
    kObjectClass = 407,
    kObjectData = 408,
    kObject = 409,
    kObjemb = 410,
    kObjh = 411,
    kObjlink = 412,
    kObjscalex = 413,
    kObjscaley = 414,
    kObjw = 415,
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

// Lies outside the 1 to 8 that HandleRtfPictureWord accepts from a metafile word, so such a word
// cannot produce this mark.
constexpr int kDeviceBitmapMode = 98;  // the mapping-mode mark of a device-dependent bitmap
constexpr int kBmpFileHeaderBytes = 14;
constexpr int kBmpInfoHeaderBytes = 40;
constexpr int kPlaceableBytes = 22;
// Shown sizes are in 1200ths of an inch, so the limit is 120000 units.
constexpr int32_t kLargestShown = 100 * 1200;  // a side of a hundred inches

RtfPictureState* CurrentPicture(RtfReader* r) {
    return static_cast<RtfPictureState*>(RtfDestinationRecord(r->groupState, kDestPicture));
}

// Frees what the state owns but not the state itself. Pointers and counts are cleared so that a
// repeated call or a later append starts from an empty buffer.
void FreePictureData(RtfPictureState* p) {
    DeleteShapePropertySet(p->picProperties, 1);
    p->picProperties = nullptr;
    if (p->data) FreeMem(p->data);
    p->data = nullptr;
    p->length = p->capacity = 0;
}

// Returns 1 for success and 0 for failure, the reverse of the word handlers. The buffer starts at
// 4096 bytes and doubles: a need of 5000 gives 8192, and a later need of 10000 gives 16384. On
// failure the state's fields stay as they were, so the bytes collected so far still count.
int GrowPictureData(RtfPictureState* p, int32_t needed) {
    if (needed <= p->capacity) return 1;
    int64_t capacity = p->capacity ? p->capacity : 4096;
    while (capacity < needed) capacity *= 2;
    // Doubling is done in 64 bits so it cannot wrap. As the capacities are powers of two, the
    // largest that passes is 1 GB, and a greater need is refused.
    if (capacity > 0x7FFFFFFF) return 0;
    void* block = p->data ? ReallocMem(p->data, uint32_t(capacity), kMemNoZero) : AllocMem(uint32_t(capacity), kMemNoZero);
    if (!block) return 0;
    p->data = static_cast<uint8_t*>(block);
    p->capacity = int32_t(capacity);
    return 1;
}

// Overwrites the state without freeing anything, so buffers of an earlier picture must be released
// first. The defaults stand when the words are absent: full scale, mapping mode 8, one bit and one
// plane.
void StartPicture(RtfPictureState* p) {
    std::memset(p, 0, sizeof *p);
    p->picScaleX = p->picScaleY = 100;
    p->picMapMode = 8;
    p->picBitsPerPixel = p->picPlanes = 1;
}

int ScreenDpi(int x) {
    const ScreenMetrics& screen = GetScreenMetrics();
    const int dpi = x ? screen.dpiX : screen.dpiY;
    // The fallback keeps the result positive, as callers divide by it.
    return dpi > 0 ? dpi : 96;
}

// The 22-byte header that gives a bare metafile its frame and units.
void FillRtfPlaceableHeader(uint8_t* h, int mapMode, int32_t width, int32_t height) {
    // Units per inch for the header. The default of 2540 means hundredths of a millimetre and
    // serves modes 3, 7 and 8 as well as unknown values; mode 6, for example, gives 1440, which is
    // twips.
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
    // Clears the reserved fields too, which are not written below.
    std::memset(h, 0, kBmpFileHeaderBytes);
    h[0] = 'B', h[1] = 'M';
    StoreU32(h + 2, uint32_t(fileSize));
    // 54 bytes is the offset used when the info header is too short to read or its stated size is
    // implausible.
    uint32_t offset = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;
    // The reads below reach up to byte 35, so they need a complete 40-byte header.
    if (infoBytes >= kBmpInfoHeaderBytes) {
        const uint32_t headerSize = LoadU32(info);
        const uint16_t bits = LoadU16(info + 14);
        const uint32_t compression = LoadU32(info + 16);
        uint32_t colours = LoadU32(info + 32);
        // A zero colour count means a full table for depths up to 8 bits. A 4-bit bitmap gets 16
        // entries, so its bits start at 14 + 40 + 64 = 118.
        if (!colours && bits <= 8) colours = 1u << bits;
        if (colours > 256) colours = 256;
        // With a 40-byte header and bit-field compression, three 4-byte colour masks stand between
        // header and table; longer headers hold the masks themselves.
        const uint32_t masks = headerSize == 40 && compression == 3 ? 12 : 0;
        if (headerSize >= 12 && headerSize <= 124) offset = kBmpFileHeaderBytes + headerSize + masks + colours * 4;
    }
    StoreU32(h + 10, offset);
}

// The info header (40 bytes, when given) and grey colour table of a
// device-dependent bitmap of `dataSize` bytes of bits: the size of header,
// colour table and bits together, 0 when they would pass 2 GB.
int32_t FillRtfBitmapInfoHeader(uint8_t* info, int32_t dataSize, int32_t planes, int32_t bitsPerPixel, int32_t width,
                                int32_t height) {
    const int depth = planes * bitsPerPixel;
    // Rounds the depth up to one that a BMP can state: 3 planes of 1 bit give depth 3, which
    // becomes 4. Zero or negative depths count as 1, and everything above 24 becomes 32.
    const int bits = depth <= 1 ? 1 : depth <= 4 ? 4 : depth <= 8 ? 8 : depth <= 16 ? 16 : depth <= 24 ? 24 : 32;
    const int colours = bits <= 8 ? 1 << bits : 0;
    // Computed in 64 bits. For 100 bytes of 1-bit data the sum is 40 + 2 * 4 + 100 = 148.
    const int64_t size = int64_t(kBmpInfoHeaderBytes) + colours * 4 + dataSize;
    // The file header is included in the test so that the caller can add its 14 bytes without
    // overflow.
    if (size + kBmpFileHeaderBytes > 0x7FFFFFFF) return 0;
    // A call without a buffer only measures; the caller allocates from the result and calls again
    // to fill.
    if (!info) return int32_t(size);
    // Compression, colour counts and the fourth byte of each table entry are not written, so the
    // buffer must arrive zeroed.
    StoreU32(info, kBmpInfoHeaderBytes);
    StoreU32(info + 4, uint32_t(width));
    StoreU32(info + 8, uint32_t(height));
    StoreU16(info + 12, 1);
    StoreU16(info + 14, uint16_t(bits));
    StoreU32(info + 20, uint32_t(dataSize));
    // Dots per inch become pixels per metre: 96 dpi gives 3780.
    StoreU32(info + 24, uint32_t(MulDivRound(ScreenDpi(1), 10000, 254)));
    StoreU32(info + 28, uint32_t(MulDivRound(ScreenDpi(0), 10000, 254)));
    for (int i = 0; i < colours; ++i) {
        // An even ramp from black to white: 16 colours step by 17, and 2 colours give 0 and 255.
        const uint8_t v = uint8_t(colours > 1 ? i * 255 / (colours - 1) : 0);
        uint8_t* entry = info + kBmpInfoHeaderBytes + 4 * i;
        entry[0] = entry[1] = entry[2] = v;
    }
    return int32_t(size);
}

// A device-dependent bitmap's bits behind a file and info header made from
// the picture's words; the header and the grey colour table are ours.
PictureRecord* BuildDeviceBitmap(const RtfPictureState* p) {
    // The raw bits carry no dimensions of their own, so without both from the words there is no
    // picture.
    if (p->picWidth <= 0 || p->picHeight <= 0) return nullptr;
    const int32_t infoSize = FillRtfBitmapInfoHeader(nullptr, p->length, p->picPlanes, p->picBitsPerPixel, p->picWidth, p->picHeight);
    if (infoSize <= 0) return nullptr;
    const int32_t size = kBmpFileHeaderBytes + infoSize;
    // Allocated zeroed, unlike the other buffers here, because FillRtfBitmapInfoHeader leaves its
    // zero fields unwritten.
    auto* block = static_cast<uint8_t*>(AllocMem(uint32_t(size)));
    if (!block) return nullptr;
    uint8_t* info = block + kBmpFileHeaderBytes;
    FillRtfBitmapInfoHeader(info, p->length, p->picPlanes, p->picBitsPerPixel, p->picWidth, p->picHeight);
    // Only the 40 header bytes are offered, which is enough: the colour count there is zero, so
    // the table size follows from the depth. For 1 bit the offset becomes 14 + 40 + 8 = 62.
    FillFileHeader(block, info, kBmpInfoHeaderBytes, size);
    // The bits fill the tail of the block, directly after the colour table, which is the offset
    // just stored in the file header.
    std::memcpy(block + size - p->length, p->data, size_t(p->length));
    PictureRecord* picture = CreatePictureRecord(block, size, kKindBmp, nullptr);
    FreeMem(block);
    return picture;
}

// The record for the collected bytes by the picture's kind; `uid` the
// picture's identifier, null for a new one. An enhanced metafile that the
// picture layer cannot decode gets a second chance as a placeable WMF.
PictureRecord* BuildRtfPicture(const RtfPictureState* p, const uint8_t* uid = nullptr) {
    if (p->length <= 0) return nullptr;
    // These bits have no info header at all, so they take a separate path before the general one
    // reads the data as if it began with one.
    if (p->picKind == kKindBmp && p->picMapMode == kDeviceBitmapMode) return BuildDeviceBitmap(p);
    // Room for a header that RTF leaves out: 22 bytes for a WMF, 14 for a packed bitmap. Other
    // kinds are passed on exactly as collected.
    int32_t head = 0;
    if (p->picKind == kKindWmf) head = kPlaceableBytes;
    else if (p->picKind == kKindBmp) head = kBmpFileHeaderBytes;
    if (int64_t(p->length) + head > 0x7FFFFFFF) return nullptr;
    const int32_t size = p->length + head;
    auto* block = static_cast<uint8_t*>(AllocMem(uint32_t(size), kMemNoZero));
    if (!block) return nullptr;
    if (p->picKind == kKindWmf) FillRtfPlaceableHeader(block, p->picMapMode, p->picWidth, p->picHeight);
    else if (p->picKind == kKindBmp) FillFileHeader(block, p->data, p->length, size);
    std::memcpy(block + head, p->data, size_t(p->length));
    PictureRecord* picture = CreatePictureRecord(block, size, p->picKind, uid);
    FreeMem(block);
    // The first conversion call measures and the second must report the same size. The old record
    // is destroyed only once the new one exists, so a failed conversion still returns the
    // undecoded original.
    if (picture && !picture->decoded && p->picKind == kKindEmf) {
        const int32_t wmfSize = ConvertEmfToPlaceableWmf(p->data, p->length, nullptr, 0);
        auto* wmf = wmfSize > 0 ? static_cast<uint8_t*>(AllocMem(uint32_t(wmfSize), kMemNoZero)) : nullptr;
        if (wmf && ConvertEmfToPlaceableWmf(p->data, p->length, wmf, wmfSize) == wmfSize) {
            if (PictureRecord* converted = CreatePictureRecord(wmf, wmfSize, kKindWmf, uid)) {
                DestroyPictureRecord(picture);
                picture = converted;
            }
        }
        if (wmf) FreeMem(wmf);
    }
    if (picture && !picture->decoded && (p->picKind == kKindEmf || p->picKind == kKindWmf)) {
        // An undecoded metafile takes its size from the words, in hundredths of a millimetre: 2540
        // becomes 1200, one inch. This matters to callers that keep undecoded records, as
        // ParseRtfPictureValue does.
        picture->width = MulDivRound(p->picWidth, 1200, 2540);
        picture->height = MulDivRound(p->picHeight, 1200, 2540);
    }
    return picture;
}

bool IsHexDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f'); }

// Walks outwards, so a picture nested at any depth below the result counts. HandleRtfObjectWord
// sets this destination only after an object has been placed.
bool InObjectResult(const RtfReaderGroupState* g) {
    for (; g; g = g->outer)
        if (g->destination == kDestObjectResult) return true;
    return false;
}

}  // namespace

// Returns the number of bytes the text holds, even beyond outSize, so a call with a null buffer
// measures. Writing stops at outSize while counting goes on.
int32_t DecodeRtfHexBytes(const wchar_t* text, int32_t count, uint8_t* out, int32_t outSize) {
    int32_t n = 0;
    for (int32_t i = 0; i < count;) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            ++i;
            continue;
        }
        // Ends at the first character that is no digit, blanks included, and at an unpaired last
        // digit: "0A1" gives one byte. A line break is skipped between pairs but ends the data
        // inside one.
        if (!IsHexDigit(c) || i + 1 >= count || !IsHexDigit(text[i + 1])) break;
        if (out && n < outSize) out[n] = uint8_t(RtfHexDigit(uint16_t(c)) << 4 | RtfHexDigit(uint16_t(text[i + 1])));
        ++n;
        i += 2;
    }
    return n;
}

// Returns the full size of header and records, or 0 on failure, whatever outSize is. Callers
// measure with a null buffer first, then pass one of that size; a smaller buffer gets a truncated
// copy though the result still names the full size.
int32_t ConvertEmfToPlaceableWmf(const uint8_t* emf, int32_t size, uint8_t* out, int32_t outSize) {
    // 88 bytes is the smallest header an enhanced metafile can have.
    if (!emf || size < 88) return 0;
    HENHMETAFILE handle = OpenCheckedEnhancedMetafile(emf, uint32_t(size));
    if (!handle) return 0;
    ENHMETAHEADER header = {};
    int32_t result = 0;
    // Converting the records needs a reference device, so without a screen context the result
    // stays 0.
    DeviceContext* screen = GetWindowDeviceContext(nullptr);
    HDC hdc = screen ? screen->hdc : nullptr;
    if (hdc && GetEnhMetaFileHeader(handle, sizeof header, &header)) {
        const UINT records = GetWinMetaFileBits(handle, 0, nullptr, MM_ANISOTROPIC, hdc);
        // Keeps the sum with the 22-byte header inside a signed 32-bit size.
        if (records > 0 && records < 0x7FFFFFFF - kPlaceableBytes) {
            result = int32_t(records) + kPlaceableBytes;
            if (out) {
                std::vector<uint8_t> bits(records);
                if (GetWinMetaFileBits(handle, records, bits.data(), MM_ANISOTROPIC, hdc) == records) {
                    uint8_t placeable[kPlaceableBytes];
                    // Mode 8 marks the frame's right and bottom values as hundredths of a
                    // millimetre, the unit in which an EMF header states its frame.
                    FillRtfPlaceableHeader(placeable, 8, header.rclFrame.right, header.rclFrame.bottom);
                    std::memcpy(out, placeable, size_t(std::min<int32_t>(outSize, kPlaceableBytes)));
                    if (outSize > kPlaceableBytes)
                        std::memcpy(out + kPlaceableBytes, bits.data(), size_t(std::min<int64_t>(outSize - kPlaceableBytes, records)));
                } else {
                    result = 0;
                }
            }
        }
    }
    // Every path after the metafile has been opened comes through here, so context and handle are
    // released on failure too.
    if (screen) ReleaseWindowDeviceContext(nullptr, screen);
    DeleteEnhMetaFile(handle);
    return result;
}

// Reads one flat string: braces and line breaks are skipped, words set the state, and the first
// other character starts the data. Without data the result is null. The record may be undecoded,
// as it is returned without the check that EndRtfPictureGroup makes.
PictureRecord* ParseRtfPictureValue(const wchar_t* text, int32_t count) {
    constexpr int kWordUnits = 129;
    // Parallel to the loaded word list, so the order matters: entry 5 takes its parameter as
    // mapping mode, and entries 6 and 7 are both bitmaps, the last one device-dependent.
    constexpr int kKinds[8] = {kKindEmf, kKindPng, kKindJpg, kKindPct, kKindOther, kKindWmf, kKindBmp, kKindBmp};
    int words = 0;
    void* list = LoadLanguageStringList(kRtfPictureWordList, &words);
    RtfPictureState p;
    StartPicture(&p);
    uint8_t uid[16] = {};
    bool hasUid = false, binary = false;
    int32_t binaryLength = 0, dataAt = -1;
    for (int32_t i = 0; i < count && dataAt < 0;) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n' || c == L'{' || c == L'}') {
            ++i;
            continue;
        }
        if (c != L'\\') {
            dataAt = i;
            break;
        }
        ++i;
        if (i < count && std::wcschr(L"*-:_|~", text[i])) {
            ++i;
            continue;
        }
        if (i < count && text[i] == L'\'') {
            // Steps over the apostrophe and its two digits, which would otherwise be taken for the
            // start of the data.
            i = std::min(count, i + 3);
            continue;
        }
        wchar_t word[kWordUnits];
        int n = 0;
        while (i < count && n < kWordUnits - 1 && ((text[i] | 0x20) >= L'a' && (text[i] | 0x20) <= L'z')) word[n++] = text[i++];
        word[n] = 0;
        bool negative = false;
        if (i < count && text[i] == L'-') negative = true, ++i;
        int64_t value = 0;
        for (int d = 0; i < count && d < 128 && text[i] >= L'0' && text[i] <= L'9'; ++d, ++i)
            value = std::min<int64_t>(value * 10 + (text[i] - L'0'), 0x7FFFFFFF);
        if (negative) value = -value;
        // A single space belongs to the word as its delimiter. Left in place it would be taken for
        // the first character of the data.
        if (i < count && text[i] == L' ') ++i;
        int kind = -1;
        for (int k = 0; list && k < words && k < 8; ++k)
            if (!_wcsicmp(static_cast<wchar_t**>(list)[k], word)) {
                kind = k;
                break;
            }
        if (kind >= 0) {
            p.picKind = kKinds[kind];
            if (kind == 5) p.picMapMode = int32_t(value);
            if (kind == 7) p.picMapMode = kDeviceBitmapMode;
        } else if (!_wcsicmp(word, L"picw")) {
            p.picWidth = int32_t(value);
        } else if (!_wcsicmp(word, L"pich")) {
            p.picHeight = int32_t(value);
        } else if (!_wcsicmp(word, L"bin")) {
            binary = true;
            binaryLength = int32_t(std::max<int64_t>(value, 0));
        } else if (!_wcsicmp(word, L"blipuid")) {
            // the identifier's 32 digits follow the word's delimiter
            if (DecodeRtfHexBytes(text + i, std::min(32, count - i), nullptr, 0) == 16) {
                // The measuring call has already proved 16 bytes, which takes all 32 characters,
                // so this read stays inside the text.
                DecodeRtfHexBytes(text + i, 32, uid, 16);
                // An identifier of zeros counts as none, and the builder then gets null.
                hasUid = std::any_of(uid, uid + 16, [](uint8_t b) { return b != 0; });
            }
            // The digits are passed over even when they do not decode, or they would be taken for
            // picture data.
            i = std::min(count, i + 32);
        } else if (!_wcsicmp(word, L"wbmbitspixel")) {
            p.picBitsPerPixel = int32_t(value);
        } else if (!_wcsicmp(word, L"wbmplanes")) {
            p.picPlanes = int32_t(value);
        }
    }
    if (list) FreeLanguageStringList(list);
    if (dataAt < 0) return nullptr;
    // A binary length is held to what the text has left: 500 stated with 300 remaining reads 300.
    // Hexadecimal data is measured up to its first foreign character.
    const int32_t length = binary ? std::min(binaryLength, count - dataAt) : DecodeRtfHexBytes(text + dataAt, count - dataAt, nullptr, 0);
    // The state has no buffer before this first growth, so returning here leaves nothing to free.
    if (length <= 0 || !GrowPictureData(&p, length)) return nullptr;
    if (binary) {
        // In a binary run each wide character stands for one byte, and only its low 8 bits are
        // kept.
        for (int32_t k = 0; k < length; ++k) p.data[k] = uint8_t(text[dataAt + k]);
    } else {
        DecodeRtfHexBytes(text + dataAt, count - dataAt, p.data, length);
    }
    p.length = length;
    // Only a missing dimension is filled in, and the length test makes sure the bytes read below
    // exist.
    if (p.picKind == kKindEmf && length >= 40 && (p.picWidth == 0 || p.picHeight == 0)) {
        // the EMF header's frame (1/100 mm): right at 16, bottom at 20
        if (p.picWidth == 0) p.picWidth = int32_t(LoadU32(p.data + 16));
        if (p.picHeight == 0) p.picHeight = int32_t(LoadU32(p.data + 20));
    }
    PictureRecord* picture = BuildRtfPicture(&p, hasUid ? uid : nullptr);
    FreePictureData(&p);
    return picture;
}

// Null outside a picture, and also when there was no memory for the set. The set belongs to the
// picture state and goes when the group ends, so it must not be kept longer.
ShapePropertySet* RtfPictureProperties(RtfReader* r) {
    RtfPictureState* p = CurrentPicture(r);
    return p ? p->picProperties : nullptr;
}

// The picture word starts a new state; the other words only change the current one and do nothing
// outside a picture. A zero result lets reading go on.
int HandleRtfPictureWord(RtfReader* r) {
    const int32_t value = r->currentWord ? r->currentWord->parameter : 0;
    if (r->keywordIndex == kPict) {
        RtfReaderGroupState* g = r->groupState;
        // A picture this group began before gives its bytes back first.
        auto* earlier = static_cast<RtfPictureState*>(RtfDestinationRecord(g, kDestPicture));
        // A nested group can share its parent's state, and then the parent still needs the
        // buffers. Only a state the group does not share with the group around it is freed.
        if (earlier && (!g->outer || g->outer->destinationData != earlier)) FreePictureData(earlier);
        SetRtfDestination(r, kDestPicture);
        // A nonzero result here means no memory; the group is then ignored instead of its digits
        // being read as text.
        if (AllocRtfDestinationData(r, sizeof(RtfPictureState))) return SetRtfDestination(r, kDestIgnored);
        RtfPictureState* p = CurrentPicture(r);
        StartPicture(p);
        // Without memory for its properties the picture is read without them.
        if ((p->picProperties = new (std::nothrow) ShapePropertySet)) {
            p->picProperties->shapeFlags |= fsp::fHaveSpt;
            p->picProperties->spt = 75;
            p->picProperties->Flag(flag::fLine).Set(0);
        }
        g->destinationState = 17;
        g->flags |= kRtfInPicture;
        return 0;
    }
    RtfPictureState* p = CurrentPicture(r);
    if (!p) return 0;
    switch (r->keywordIndex) {
    case kDibitmap: p->picKind = kKindBmp; break;
    case kEmfblip: p->picKind = kKindEmf; break;
    case kJpegblip: p->picKind = kKindJpg; break;
    case kMacpict: p->picKind = kKindPct; break;
    case kPmmetafile: p->picKind = kKindOther; break;
    case kPngblip: p->picKind = kKindPng; break;
    case kWbitmap:
        p->picKind = kKindBmp;
        p->picMapMode = kDeviceBitmapMode;
        break;
    case kWmetafile:
        p->picKind = kKindWmf;
        // Other values leave the mapping mode as it was, 8 by default.
        if (value >= 1 && value <= 8) p->picMapMode = value;
        break;
    case kWbmbitspixel: p->picBitsPerPixel = value; break;
    case kWbmplanes: p->picPlanes = value; break;
    case kPiccropb: p->picCropBottom = RtfTwips(value); break;
    case kPiccropl: p->picCropLeft = RtfTwips(value); break;
    case kPiccropr: p->picCropRight = RtfTwips(value); break;
    case kPiccropt: p->picCropTop = RtfTwips(value); break;
    case kPicw:
        p->picWidth = value;
        // EndRtfPictureGroup works with the size minus its base, so a size stated by a word clears
        // the base and counts in full. The other size words do the same.
        p->picWidthBase = 0;
        break;
    case kPich:
        p->picHeight = value;
        p->picHeightBase = 0;
        break;
    case kPicwgoal:
        p->picGoalWidth = RtfTwips(value);
        p->picGoalWidthBase = 0;
        break;
    case kPichgoal:
        p->picGoalHeight = RtfTwips(value);
        p->picGoalHeightBase = 0;
        break;
    // Taken unchecked; a scale of zero or less is treated as 100 when the group ends.
    case kPicscalex: p->picScaleX = value; break;
    case kPicscaley: p->picScaleY = value; break;
    default: break;  // identifiers and words that change nothing here
    }
    return 0;
}

// Returns how many whole bytes were read. Fewer than asked means the digits ended, and half a pair
// left at that point is dropped.
int32_t ReadRtfObjectDataBytes(RtfReader* r, uint8_t* buffer, int32_t length) {
    auto digit = [](uint16_t c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (int32_t i = 0; i < length; ++i) {
        int value = 0;
        for (int half = 0; half < 2; ++half) {
            uint16_t c;
            // Blanks are skipped before either digit, so a pair may be split across lines.
            do {
                c = ReadRtfChar(r);
            } while (c == '\t' || c == '\n' || c == '\r' || c == ' ');
            const int d = digit(c);
            if (d < 0) {
                // The closing brace goes back to the input because the reader still has to end the
                // group with it.
                if (c == '}') UnreadRtfChar(r);
                return i;
            }
            value = value * 16 + d;
        }
        buffer[i] = uint8_t(value);
    }
    return length;
}

namespace {

// The object's data, read up to the group's end, as a site of the
// document's OLE container (none without a container or when the data do
// not convert).
OleObjectSite* ReadObjectData(RtfReader* r) {
    std::vector<uint8_t> data;
    constexpr int32_t kChunk = 4096;
    for (;;) {
        const size_t at = data.size();
        data.resize(at + kChunk);
        // Each round reads straight into the new tail and then trims it: 9000 bytes arrive as
        // 4096, 4096 and 808. Data that is an exact multiple of the chunk takes one more round
        // that reads nothing.
        const int32_t got = ReadRtfObjectDataBytes(r, data.data() + at, kChunk);
        data.resize(at + size_t(got));
        if (got < kChunk || r->inputFailed) break;
    }
    DrawingContainer* drawing = data.empty() ? nullptr : DocumentDrawingContainer(r->document);
    if (!drawing || !drawing->oleContainer) return nullptr;
    MemoryReader input(data.data(), int32_t(data.size()));
    return ReadOleObject(&input, drawing->oleContainer);
}

}  // namespace

// The words of one object build on each other: the object word resets the shared fields, the data
// supplies the site, and the result is treated according to whether EndRtfObjectData has placed a
// frame by then.
int HandleRtfObjectWord(RtfReader* r) {
    // An object, embedded or linked, is read from its data as an OLE frame
    // in the text, showing the picture its result holds; when its data give
    // no frame, the result stands in for it, read where the object stands.
    // Text of the object outside its result is dropped.
    RtfReaderGroupState* g = r->groupState;
    const int32_t value = r->currentWord ? r->currentWord->parameter : 0;
    const bool inObject = g->flags & kRtfInObject;
    switch (r->keywordIndex) {
    case kObject:
        g->flags |= kRtfInObject;
        r->objKind = 0;
        // One inch square at full scale, unless the size words say otherwise.
        r->objWidth = r->objHeight = 1200;
        r->objScaleX = r->objScaleY = 100;
        r->objInserted = 0;
        r->objFrame = nullptr;
        r->objPictureDone = 0;
        return 0;
    case kObjautlink: r->objKind = 2; return 0;
    case kObjemb: r->objKind = 0; return 0;
    case kObjlink: r->objKind = 1; return 0;
    case kObjh:
        // A zero size is ignored and the earlier or default one stays.
        if (value) r->objHeight = RtfTwips(value);
        return 0;
    case kObjw:
        if (value) r->objWidth = RtfTwips(value);
        return 0;
    case kObjscalex: r->objScaleX = value; return 0;
    case kObjscaley: r->objScaleY = value; return 0;
    case kObjectClass: return inObject ? SetRtfDestination(r, kDestIgnored) : 0;
    case kObjectData: {
        if (!inObject) return 0;
        SetRtfDestination(r, kDestObjectData);
        // Looks one character ahead and puts it back, so that an empty data group is left alone
        // and produces no site.
        const uint16_t c = ReadRtfChar(r);
        UnreadRtfChar(r);
        if (c == '}' || c == 0 || c == 0xFFFF) return 0;
        // The data is consumed here at once, by direct reads, and does not pass through the
        // collection of ordinary text.
        r->objSite = ReadObjectData(r);
        return 0;
    }
    case kObjectResult:
        if (!inObject) return 0;
        g->flags |= kRtfInObjectResult;
        // Without a placed object the destination stays unchanged, so the result is read as
        // ordinary content in the object's place.
        if (r->objInserted) {
            // The object stands in the text: its result gives only the picture.
            SetRtfDestination(r, kDestObjectResult);
            // Only this mark is cleared; objFrame stays set, because EndRtfPictureGroup needs it
            // to find the frame for the result's picture.
            r->objInserted = 0;
        }
        return 0;
    default: return 0;
    }
}

// Places an OLE frame in the text when the data group ends. A nonzero result reports failure;
// objInserted is set only at the very end, so any earlier return leaves the object's result to be
// read as content.
int EndRtfObjectData(RtfReader* r, RtfReaderGroupState* g) {
    // Cuts the collected text back to where the data began, so no stray characters of it enter the
    // document.
    r->textLength = g->destinationStart;
    // An object inside a shape is the shape's (its instance takes the site).
    if (r->shapeOpen) return 0;
    Document* doc = r->document;
    auto* object = static_cast<DrawingInlineObject*>(
        NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectInText));
    if (!object) return 0;
    DrawObject* made = CreateDrawObject(kTypeOleFrameFirst, 0);
    OleFrameObject* frame = AsOleFrame(made);
    if (!frame) {
        if (made) made->Release();
        FreeInlineObject(doc, object);
        return 1;
    }
    // Size times percentage: 2400 at 50 gives 1200. The lower bound of 1 keeps a zero size or
    // scale from making an empty frame.
    const int32_t width = std::max(MulDivRound(r->objWidth, r->objScaleX, 100), 1);
    const int32_t height = std::max(MulDivRound(r->objHeight, r->objScaleY, 100), 1);
    frame->line.present = 0;
    frame->SetBounds({0, 0, width, height});
    for (int32_t& d : frame->wrapDistances) d = 0;
    DrawingContainer* drawing = r->objSite ? DocumentDrawingContainer(doc) : nullptr;
    // Without a site or a container the frame is still placed, but with no OLE item set.
    if (drawing && drawing->oleContainer) frame->SetOleItem(drawing->oleContainer, r->objSite);
    // Cleared after the hand-over so that the next object does not pick up this site.
    r->objSite = nullptr;
    frame->keptKind = r->objKind;
    // From here the inline object carries the frame, and the failure path below frees the object
    // alone.
    object->drawObject = frame;
    object->width = width;
    object->height = height;
    const uint32_t handle = RegisterObjectHandle(doc, object);
    // The handle is split into two 16-bit units, low half first, between two escape marks:
    // 0x00012345 is stored as 0x2345, 0x0001.
    const uint16_t item[kObjectEscUnits] = {kEscObject, 0, uint16_t(handle), uint16_t(handle >> 16), kEscObject};
    if (!handle || AppendRtfText(r, item, kObjectEscUnits)) {
        // The handle goes before the object, so that it does not outlast what it refers to.
        if (handle) ReleaseObjectHandle(doc, handle);
        FreeInlineObject(doc, object);
        return 1;
    }
    r->objInserted = 1;
    r->objPictureDone = 0;
    r->objFrame = frame;
    return 0;
}

// Text arrives in pieces that may split a byte, so the first digit is kept in the state: a piece
// ending in "4" and one starting with "A" give 0x4A. Once the picture has stopped, later pieces
// are ignored.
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
        // Without memory the picture ends here, and the bytes already collected are kept.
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
    // A file size of zero switches the length test off, as there is then nothing to measure the
    // run against.
    if (!p || p->stopped || (r->fileSize > 0 && count > left)) {
        if (p) p->stopped = 1;
        return;
    }
    if (!GrowPictureData(p, p->length + count)) {
        p->stopped = 1;
        // The run must still be passed over when it cannot be stored, or its bytes would be read
        // as RTF.
        SkipRtfBinary(r, count);
        return;
    }
    const int32_t got = CopyRtfBinary(r, count, p->data + p->length);
    // Only the bytes that really arrived are counted; a short read also ends the picture.
    p->length += got;
    if (got < count) p->stopped = 1;
    p->picHasBinary = 1;
}

int EndRtfPictureGroup(RtfReader* r, RtfReaderGroupState* g) {
    auto* p = static_cast<RtfPictureState*>(RtfDestinationRecord(g, kDestPicture));
    // A group sharing its parent's state leaves building and freeing to the parent. Otherwise the
    // picture would be made too early and its buffers lost to the data still to come.
    if (!p || (g->outer && g->outer->destinationData == p)) return 0;
    PictureRecord* picture = BuildRtfPicture(p);
    if (picture && !picture->decoded) {
        // Bytes the picture layer refuses: the picture is passed over.
        DestroyPictureRecord(picture);
        picture = nullptr;
    }
    // Asked first, and also with a null picture. When it answers yes, the picture is no longer
    // handled here and only the buffers are freed.
    if (TakeRtfShapePicture(r, g, picture)) {
        FreePictureData(p);
        return 0;
    }
    if (r->objFrame && InObjectResult(g)) {
        // The first picture of the result shows the object placed for it.
        if (picture && !r->objPictureDone) {
            static_cast<OleFrameObject*>(r->objFrame)->SetPicture(picture, nullptr);
            r->objPictureDone = 1;
        } else if (picture) {
            // Further pictures in the same result have no place to go and are released.
            DestroyPictureRecord(picture);
        }
        FreePictureData(p);
        return 0;
    }
    int failed = 0;
    if (picture) {
        // The goal size, or the picture's own: a metafile's in 1/100 mm, a
        // bitmap's in pixels at the screen's resolution.
        int32_t width = p->picGoalWidth - p->picGoalWidthBase, height = p->picGoalHeight - p->picGoalHeightBase;
        const bool metafile = p->picKind == kKindWmf || p->picKind == kKindEmf;
        const int32_t ownWidth = p->picWidth - p->picWidthBase, ownHeight = p->picHeight - p->picHeightBase;
        // Sizes are brought to 1200ths of an inch: a metafile width of 2540 gives 1200, and so do
        // 96 bitmap pixels at 96 dpi.
        if (width <= 0)
            width = metafile && ownWidth > 0 ? MulDivRound(ownWidth, 1200, 2540)
                                             : MulDivRound(picture->width, 1200, ScreenDpi(1));
        if (height <= 0)
            height = metafile && ownHeight > 0 ? MulDivRound(ownHeight, 1200, 2540)
                                               : MulDivRound(picture->height, 1200, ScreenDpi(0));
        int32_t crop[4];
        for (int i = 0; i < 4; ++i) {
            const int32_t whole = i % 2 ? height : width;
            const int32_t side = i == 0 ? p->picCropLeft : i == 1 ? p->picCropTop : i == 2 ? p->picCropRight : p->picCropBottom;
            // Each crop is held as ten-thousandths of the uncropped side, so this must come before
            // width and height are reduced below. A crop of 300 from a width of 1200 gives 2500,
            // and negative crops give 0.
            crop[i] = whole > 0 && side > 0 ? MulDivRound(side, 10000, whole) : 0;
        }
        // Cropping comes before scaling: 1200 less 300 is 900, which at 50 percent shows as 450.
        width = MulDivRound(width - p->picCropLeft - p->picCropRight, p->picScaleX > 0 ? p->picScaleX : 100, 100);
        height = MulDivRound(height - p->picCropTop - p->picCropBottom, p->picScaleY > 0 ? p->picScaleY : 100, 100);
        // Sizes out of all proportion are held at what a page can carry.
        if (width > kLargestShown) width = kLargestShown;
        if (height > kLargestShown) height = kLargestShown;
        if (ShapePropertySet* set = p->picProperties) {
            for (int id : {prop::dxWrapDistLeft, prop::dyWrapDistTop, prop::dxWrapDistRight, prop::dyWrapDistBottom})
                if (OptionalValue* slot = set->Slot(id)) slot->Set(0);
            const int cropIds[4] = {prop::cropFromLeft, prop::cropFromTop, prop::cropFromRight, prop::cropFromBottom};
            for (int i = 0; i < 4; ++i)
                if (OptionalValue* slot = set->Slot(cropIds[i])) slot->Set(DoubleToFixed(crop[i] / 10000.0));
        }
        // Crops that use up the whole side leave nothing to show. The picture is dropped and the
        // group still ends without an error.
        if (width <= 0 || height <= 0) {
            DestroyPictureRecord(picture);
        } else {
            // The name the picture's properties give is the object's.
            const ShapePropertySet* set = p->picProperties;
            // The name points into the property set, so it must be used before FreePictureData
            // deletes that set.
            const wchar_t* name = set && set->name.GetLength() ? set->name.GetText() : nullptr;
            // The picture is handed over here; nothing below releases it, not even on failure.
            failed = PlaceRtfPicture(r, picture, nullptr, width, height, crop, name);
            if (!failed && name) NoteRtfObjectName(r, name);
        }
    }
    FreePictureData(p);
    return failed;
}
