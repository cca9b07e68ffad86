/*
 * Reads, keeps and writes the pictures of a drawing stream. On reading, ReadBlipStoreEntry has
 * ReadStoreEntryPicture find the bytes, in the entry or through the delay callback, and
 * ReadBlipRecord inflates or converts them and puts a file header before bare data, so that
 * CreatePictureRecord gets a complete picture file. The store then takes a reference, and a
 * picture that cannot be had becomes a placeholder so that later numbers do not shift.
 * WriteBlipRecord goes the other way, turning kinds without a record form of their own into PNG
 * first.
 */
#include "officedrawing/blip_store.h"

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/paths.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "drawing/host/drawing_host.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "pictures/metafile.h"
#include "graphics/pens_brushes.h"
#include "graphics/screen_contexts.h"
#include "pictures/metafile_player.h"
#include "pictures/metafile_codec.h"
#include "pictures/picture_load_save.h"
#include "pictures/picture_record.h"

namespace {

constexpr int32_t kFirstCapacity = 50;
constexpr int32_t kGrowth = 10;
// The largest picture a compressed metafile may inflate to, and the largest
// picture fetched from the delay stream.
constexpr uint32_t kMaxPictureBytes = 64u << 20;
constexpr int32_t kStoreEntryBytes = 36;
constexpr int32_t kMetafileHeaderBytes = 34;
// An enhanced metafile is drawn into a bitmap of at most this many pixels.
constexpr int32_t kMaxRenderSide = 8192;
// This is the tighter limit for large squares: 8192 by 2048 just fits, 8192 by 8192 does not.
constexpr int64_t kMaxRenderPixels = 16 << 20;

// Both values come out positive, as they serve as divisors when WriteBlipRecord turns pixels into
// lengths.
void ScreenDpi(int32_t* x, int32_t* y) {
    const ScreenMetrics& screen = GetScreenMetrics();
    *x = screen.dpiX > 0 ? screen.dpiX : 96;
    *y = screen.dpiY > 0 ? screen.dpiY : 96;
}

// These are the one-UID values that BlipTypeToInstance gives. A record with two UIDs has the
// lowest bit set (0x217), so test the expected instance here, not the one read from the record.
bool IsMetafileInstance(int32_t instance) { return instance == 0x216 || instance == 0x3D4 || instance == 0x542; }
bool IsBitmapInstance(int32_t instance) {
    return instance == 0x46A || instance == 0x6E0 || instance == 0x7A8 || instance == 0x6E2 || instance == 0x6E4;
}

// Both JPEG types share one kind, so a CMYK JPEG that is read and written again goes out with the
// plain JPEG instance.
int32_t KindOfBlipType(int32_t type) {
    switch (type) {
        case kBlipEmf: return kKindEmf;
        case kBlipWmf: return kKindWmf;
        case kBlipPict: return kKindPct;
        case kBlipJpeg: return kKindJpg;
        case kBlipPng: return kKindPng;
        case kBlipDib: return kKindBmp;
        case kBlipTiff: return kKindTif;
        case kBlipCmykJpeg: return kKindJpg;
        default: return kKindOther;
    }
}

// Half away from zero, held to what a 16-bit header field takes.
int32_t RoundedHundredths(int32_t emu) {
    // There are 360 EMU in 1/100 mm, so 914400 EMU (one inch) gives 2540. The sum and the negation
    // are done in 64 bits because they could overflow at the ends of the 32-bit range.
    const int64_t v = emu >= 0 ? (int64_t(emu) + 180) / 360 : -((-int64_t(emu) + 180) / 360);
    return int32_t(v < 0 ? 0 : v > 32767 ? 32767 : v);
}

}  // namespace

BlipStore::BlipStore() {
    entries_ = static_cast<Entry*>(AllocMem(sizeof(Entry) * kFirstCapacity, 0));
    // Capacity 0 after a failed allocation makes AddPicture return -1 instead of writing through a
    // null array.
    capacity_ = entries_ ? kFirstCapacity : 0;
}

BlipStore::~BlipStore() {
    Clear();
    FreeMem(entries_);
}

int BlipStore::Grow() {
    // The result is held apart from entries_ so that a failure leaves the old array and its
    // capacity in use.
    Entry* grown = static_cast<Entry*>(ReallocMem(entries_, sizeof(Entry) * (capacity_ + kGrowth), 0));
    if (!grown) return 0;
    entries_ = grown;
    capacity_ += kGrowth;
    return 1;
}

// The store adds its own reference only when it makes a new entry. After -1, or when deduplication
// finds a match, the passed record is neither stored nor referenced and remains the caller's to
// dispose of. An entry's refCount is separate from the references held on the picture record.
int32_t BlipStore::AddPicture(PictureRecord* picture, int deduplicate) {
    if (!picture) return -1;
    if (deduplicate) {
        const int32_t found = FindByUid(picture->uid);
        if (found >= 0) {
            ++entries_[found].refCount;
            return found;
        }
    }
    // Reached only when an allocation failed earlier: the 50th picture already raises the capacity
    // from 50 to 60. A failed Grow does not undo the addition that called for it; the next one is
    // refused here.
    if (count_ >= capacity_) return -1;
    picture->AddRef();
    entries_[count_] = Entry{picture, 1};
    const int32_t index = count_++;
    // One spare entry always stays.
    if (count_ == capacity_) Grow();
    return index;
}

int32_t BlipStore::AddEmpty() {
    static const uint8_t kZeros[10] = {};
    PictureRecord* empty = CreatePictureRecord(kZeros, sizeof kZeros, kKindOther, nullptr);
    if (!empty) return -1;
    empty->kind = kKindOther;
    const int32_t index = AddPicture(empty, 0);
    // Without an entry nobody holds a reference, so the record has to be destroyed here.
    if (index < 0) DestroyPictureRecord(empty);
    return index;
}

// The array and its capacity stay for reuse; only the picture references are given up.
void BlipStore::Clear() {
    for (int32_t i = 0; i < count_; ++i) entries_[i].picture->Release(1);
    count_ = 0;
}

void BlipStore::CopyFrom(const BlipStore& other) {
    // Clear would otherwise empty the very store that is being copied.
    if (&other == this) return;
    Clear();
    if (other.capacity_ > capacity_) {
        Entry* grown = static_cast<Entry*>(ReallocMem(entries_, sizeof(Entry) * other.capacity_, 0));
        // The old entries are already released at this point, so a failed copy leaves this store
        // empty.
        if (!grown) return;
        entries_ = grown;
        capacity_ = other.capacity_;
    }
    for (int32_t i = 0; i < other.count_; ++i) {
        entries_[i] = other.entries_[i];
        entries_[i].picture->AddRef();
    }
    count_ = other.count_;
}

PictureRecord* BlipStore::GetPicture(int32_t i) const { return i >= 0 && i < count_ ? entries_[i].picture : nullptr; }

int32_t BlipStore::GetRefCount(int32_t i) const { return i >= 0 && i < count_ ? entries_[i].refCount : 0; }

// The first match wins when several entries share a UID, and a null uid matches nothing.
int32_t BlipStore::FindByUid(const uint8_t* uid) const {
    for (int32_t i = 0; uid && i < count_; ++i)
        if (!memcmp(entries_[i].picture->uid, uid, 16)) return i;
    return -1;
}

int32_t BlipTypeToInstance(int32_t blipType) {
    switch (blipType) {
        case kBlipEmf: return 0x3D4;
        case kBlipWmf: return 0x216;
        case kBlipPict: return 0x542;
        case kBlipJpeg: return 0x46A;
        case kBlipPng: return 0x6E0;
        case kBlipDib: return 0x7A8;
        case kBlipTiff: return 0x6E4;
        case kBlipCmykJpeg: return 0x6E2;
        case kBlipClient: return 0x800;
        default: return 0;
    }
}

int32_t PictureKindToBlipType(int32_t kind) {
    switch (kind) {
        case kKindBmp: return kBlipDib;
        case kKindJpg: return kBlipJpeg;
        case kKindPng: return kBlipPng;
        case kKindPct: return kBlipPict;
        case kKindEmf: return kBlipEmf;
        case kKindWmf: return kBlipWmf;
        // The numbers 33 to 36 have no instance in BlipTypeToInstance, which is how
        // WriteBlipRecord recognises kinds to convert to PNG. TIFF is among them, although reading
        // knows it as kBlipTiff.
        case kKindPcx: return 33;
        case kKindTif: return 34;
        case kKindGif: return 35;
        case kKindTga: return 36;
        default: return 1;
    }
}

void FillPlaceableWmfHeader(uint8_t header[22], int32_t width, int32_t height) {
    StorePlaceableHeader(header, 0, 0, int16_t(width < 0 ? 0 : width > 32767 ? 32767 : width),
                         int16_t(height < 0 ? 0 : height > 32767 ? 32767 : height), 2540);
}

// The work lies in finding where the pixel bits start: after the file header, info header, colour
// masks and colour table. An 8-bit DIB with a 40-byte header and no colour count gives 14 + 40 +
// 256 * 4 = 1078; with the old 12-byte header, whose colours take 3 bytes, it is 14 + 12 + 256 * 3
// = 794.
int FillBitmapFileHeader(uint8_t header[14], const uint8_t* dib, uint32_t dibSize) {
    if (dibSize < 12) return 0;
    const uint32_t infoSize = LoadU32(dib);
    if (infoSize < 12 || infoSize > dibSize) return 0;
    uint32_t colours = 0, entry = 4, masks = 0, bits = 0;
    if (infoSize == 12) {
        bits = LoadU16(dib + 10);
        entry = 3;
        if (bits <= 8) colours = 1u << bits;
    } else {
        if (infoSize < 40) return 0;
        bits = LoadU16(dib + 14);
        const uint32_t compression = LoadU32(dib + 16), used = LoadU32(dib + 32);
        // A colour count of 0 means the full table for up to 8 bits per pixel, and no table above
        // that.
        colours = used ? used : bits <= 8 ? 1u << bits : 0;
        // Only the 40-byte header is followed by separate masks, three of 4 bytes for compression
        // 3 and four for compression 6; longer headers hold them inside.
        if (infoSize == 40 && (bits == 16 || bits == 32) && compression == 3) masks = 12;
        if (infoSize == 40 && compression == 6) masks = 16;
    }
    if (colours > 256) colours = 256;
    // Summed in 64 bits so that a huge infoSize cannot wrap round. The 14 is added on the other
    // side of the test too, because dibSize does not count the file header.
    const uint64_t offset = 14 + uint64_t(infoSize) + masks + uint64_t(colours) * entry;
    if (offset > uint64_t(dibSize) + 14) return 0;
    StoreU16(header, 0x4D42);
    StoreU32(header + 2, dibSize + 14);
    StoreU32(header + 6, 0);
    StoreU32(header + 10, uint32_t(offset));
    return 1;
}

// Callers measure with a null out, then call again with a buffer. The whole conversion runs both
// times, and a buffer that is too small shows only in a returned length above capacity.
uint32_t ConvertEmfToWmf(const uint8_t* emf, uint32_t size, SIZE* hint, uint8_t* out, uint32_t capacity) {
    if (!emf || size < 40) return 0;
    if (hint && (hint->cx == 0 || hint->cy == 0)) {
        hint->cx = LoadI32(emf + 32);
        hint->cy = LoadI32(emf + 36);
    }
    // The system's converter, behind the check of every record; its
    // placeable header keeps the frame the converted records span.
    uint32_t length = 0;
    uint8_t* wmf = MetafileToPlaceableWmf(emf, size, &length);
    if (!wmf) return 0;
    if (out && capacity >= length) memcpy(out, wmf, length);
    FreeMem(wmf);
    return length;
}

// Follows the same measure-then-write use as ConvertEmfToWmf, and draws the picture on both calls.
// The pixel limits keep the 32-bit size sums below from overflowing.
uint32_t RenderEmfToDib(const uint8_t* emf, uint32_t size, SIZE pixels, uint8_t* out, uint32_t capacity) {
    if (!emf || pixels.cx <= 0 || pixels.cy <= 0 || pixels.cx > kMaxRenderSide || pixels.cy > kMaxRenderSide ||
        int64_t(pixels.cx) * pixels.cy > kMaxRenderPixels)
        return 0;
    uint32_t cleanSize = 0;
    uint8_t* clean = SanitiseEnhancedMetafile(emf, size, &cleanSize);
    if (!clean) return 0;
    HENHMETAFILE metafile = OpenCheckedEnhancedMetafile(clean, cleanSize);
    // The metafile is played after this buffer is gone, so the handle must not borrow from it.
    FreeMem(clean);
    if (!metafile) return 0;
    uint32_t result = 0;
    DeviceContext* screen = GetWindowDeviceContext(nullptr);
    DeviceContext* memory = screen ? CreateMemoryDeviceContext(screen, pixels.cx, pixels.cy) : nullptr;
    if (memory) {
        RECT all = {0, 0, pixels.cx, pixels.cy};
        FillLogicalRect(memory, &all, GetStockBrush(4));
        PlayCheckedEnhancedMetafile(memory->hdc, metafile, &all);
        // GDI may batch drawing calls; they must be carried out before the bitmap's bits are read.
        GdiFlush();
        // GetDIBits needs a bitmap that is not selected into a device context, so it is detached
        // first and read through the screen's context.
        HBITMAP bitmap = DetachMemoryBitmap(memory);  // the memory context goes with it
        int32_t dpiX, dpiY;
        ScreenDpi(&dpiX, &dpiY);
        BITMAPINFOHEADER info = {};
        info.biSize = sizeof info;
        info.biWidth = pixels.cx;
        info.biHeight = pixels.cy;
        info.biPlanes = 1;
        info.biBitCount = 24;
        info.biCompression = BI_RGB;
        // 47250 / 1200 is 39.375, about the inches in a metre: 96 dpi gives 3780 pixels per metre.
        info.biXPelsPerMeter = MulDivRound(47250, dpiX, 1200);
        info.biYPelsPerMeter = MulDivRound(47250, dpiY, 1200);
        // Rows are padded to 4 bytes: 10 pixels take 30 bytes and are stored in 32.
        const uint32_t stride = ((uint32_t(pixels.cx) * 24 + 31) / 32) * 4;
        info.biSizeImage = stride * uint32_t(pixels.cy);
        const uint32_t offset = 14 + 40;
        result = bitmap ? offset + info.biSizeImage : 0;
        if (result && out && capacity >= result) {
            // GetDIBits takes the wanted format from this copy in the output, so it has to be
            // there before the call.
            memcpy(out + 14, &info, 40);
            if (GetDIBits(screen->hdc, bitmap, 0, UINT(pixels.cy), out + offset, reinterpret_cast<BITMAPINFO*>(out + 14),
                          DIB_RGB_COLORS) != pixels.cy) {
                result = 0;
            } else {
                StoreU16(out, 0x4D42);
                StoreU32(out + 2, result);
                StoreU32(out + 6, 0);
                StoreU32(out + 10, offset);
            }
        }
        if (bitmap) DeleteObject(bitmap);
    }
    if (screen) ReleaseWindowDeviceContext(nullptr, screen);
    DeleteEnhMetaFile(metafile);
    return result;
}

// Works on one record in three steps: header and UIDs, then the bytes (inflated for metafiles),
// then whatever conversion or file header makes them a picture file. The expected instance, not
// the record's own, decides how the body is laid out.
PictureRecord* ReadBlipRecord(MemoryReader* stream, int32_t blipType, int32_t expectedInstance) {
    uint16_t first = 0, type = 0;
    uint32_t length = 0;
    if (!stream->ReadU16(&first) || !stream->ReadU16(&type) || !stream->ReadU32(&length)) return nullptr;
    if (type < kBlipRecordFirst || type > kBlipRecordLast) {
        LogDrawingMessage("ERROR: not a BLIP record");
        return nullptr;
    }
    // The record must lie within what the stream holds.
    if (length > uint32_t(stream->Remaining())) {
        LogDrawingMessage("ERROR: Can't read image (%d bytes)", int32_t(length));
        return nullptr;
    }
    // From here on reads are confined to this record, and the stream already stands behind it,
    // whatever fails later.
    MemoryReader body(stream->CurrentAddress(), int32_t(length));
    stream->Seek(stream->GetPosition() + int32_t(length));
    const int32_t instance = first >> 4;
    int32_t pixelsX, pixelsY;
    ScreenDpi(&pixelsX, &pixelsY);
    int32_t kind = KindOfBlipType(blipType);
    uint8_t uid[16];
    if (!body.Read(uid, 16)) return nullptr;
    // An instance that differs from the expected one in the lowest bit alone, such as 0x46B for
    // 0x46A, announces a second UID. It overwrites the first and becomes the picture's UID.
    if ((instance ^ expectedInstance) == 1 && !body.Read(uid, 16)) return nullptr;

    std::vector<uint8_t> data;
    int32_t dataInstance = expectedInstance;
    if (IsMetafileInstance(expectedInstance)) {
        uint32_t cbSize = 0, cbSave = 0;
        int32_t bounds[4], ptSize[2];
        uint8_t compression = 0, filter = 0;
        bool ok = body.ReadU32(&cbSize);
        for (int32_t& b : bounds) ok = ok && body.ReadI32(&b);
        for (int32_t& p : ptSize) ok = ok && body.ReadI32(&p);
        ok = ok && body.ReadU32(&cbSave) && body.ReadU8(&compression) && body.ReadU8(&filter);
        if (!ok) return nullptr;
        // The extent is in EMU, 914400 to the inch: 1828800 at 96 dpi is 192 pixels. The result
        // sizes the bitmap an EMF may be drawn into, and serves as the picture's size if it cannot
        // be decoded.
        pixelsX = MulDivRound(ptSize[0], pixelsX, 914400);
        pixelsY = MulDivRound(ptSize[1], pixelsY, 914400);
        if (cbSave != uint32_t(body.Remaining())) {
            LogDrawingMessage("ERROR: mfh.m_cbSave != nImageSize (%d bytes)", body.Remaining());
            return nullptr;
        }
        // Compression 0 means deflated data; any other value is taken as bytes stored as they are.
        if (compression == 0) {
            // Inflated no larger than the header says, and never past the cap.
            if (cbSize == 0 || cbSize > kMaxPictureBytes) {
                LogDrawingMessage("ERROR: Decompression failed (ZLIB error %d)", Z_DATA_ERROR);
                return nullptr;
            }
            data.resize(cbSize);
            uLongf got = cbSize;
            // Data that inflates beyond cbSize fails here for want of room, while shorter data is
            // accepted and the buffer cut to what came out.
            const int z = uncompress(data.data(), &got, body.CurrentAddress(), uLong(cbSave));
            if (z != Z_OK) {
                LogDrawingMessage("ERROR: Decompression failed (ZLIB error %d)", z);
                return nullptr;
            }
            data.resize(got);
        } else {
            data.assign(body.CurrentAddress(), body.CurrentAddress() + cbSave);
        }
        if (kind == kKindEmf) {
            // Turned into a Windows metafile, else drawn into a bitmap;
            // kept as it is when neither works.
            SIZE hint = {ptSize[0] / 360, ptSize[1] / 360};
            // The first call only measures. The second must return exactly the same length, or the
            // conversion counts as failed and the data stays as it was.
            std::vector<uint8_t> converted(ConvertEmfToWmf(data.data(), uint32_t(data.size()), &hint, nullptr, 0));
            if (!converted.empty() &&
                ConvertEmfToWmf(data.data(), uint32_t(data.size()), &hint, converted.data(),
                                uint32_t(converted.size())) == converted.size()) {
                data.swap(converted);
                kind = kKindWmf;
                // Sends the converted data through the placeable-header test below, like a
                // metafile stored as WMF.
                dataInstance = 0x216;
            } else {
                const SIZE pixels = {pixelsX, pixelsY};
                converted.assign(RenderEmfToDib(data.data(), uint32_t(data.size()), pixels, nullptr, 0), 0);
                if (!converted.empty() &&
                    RenderEmfToDib(data.data(), uint32_t(data.size()), pixels, converted.data(),
                                   uint32_t(converted.size())) == converted.size()) {
                    data.swap(converted);
                    kind = kKindBmp;
                    // The rendered bitmap already carries its file header, so nothing more is put
                    // before it.
                    dataInstance = 0x7A8;
                }
            }
        }
        // A bare WMF does not state its physical size, so the record's extent is put before it as
        // a placeable header. Data that starts with the key is left alone, as a second header
        // would make it unreadable.
        if (dataInstance == 0x216 && (data.size() < 4 || LoadU32(data.data()) != kPlaceableKey)) {
            uint8_t placeable[22];
            FillPlaceableWmfHeader(placeable, RoundedHundredths(ptSize[0]), RoundedHundredths(ptSize[1]));
            data.insert(data.begin(), placeable, placeable + 22);
        }
    } else {
        if (IsBitmapInstance(expectedInstance) && !body.Read(nullptr, 1)) return nullptr;  // the tag byte
        data.assign(body.CurrentAddress(), body.CurrentAddress() + body.Remaining());
        if (expectedInstance == 0x7A8) {
            uint8_t file[14];
            // Stored DIBs begin at the info header. Fewer than 12 bytes, or none, are refused by
            // the call before it reads them.
            if (!FillBitmapFileHeader(file, data.data(), uint32_t(data.size()))) return nullptr;
            data.insert(data.begin(), file, file + 14);
        }
    }
    if (data.empty()) {
        LogDrawingMessage("ERROR: Can't read image (%d bytes)", 0);
        return nullptr;
    }
    PictureRecord* picture = CreatePictureRecord(data.data(), int32_t(data.size()), kind, uid);
    if (picture && !picture->decoded) {
        LogDrawingMessage("WARNING: image not recognised");
        // Bitmap records state no extent, so an undecoded one gets the screen's dpi as its size,
        // which is one inch each way.
        picture->width = pixelsX;
        picture->height = pixelsY;
    }
    return picture;
}

PictureRecord* ReadStoreEntryPicture(MemoryReader* body, DelayedBlipCallback delayed, void* user, int* damaged) {
    uint8_t fixed[kStoreEntryBytes];
    *damaged = 0;
    // Byte 33 is the length of the name that follows the fixed part; the name is skipped. Only a
    // failure here counts as damage. Every later null means a picture that cannot be had, and the
    // caller puts a placeholder in its place.
    if (!body->Read(fixed, kStoreEntryBytes) || !body->Read(nullptr, fixed[33])) {
        *damaged = 1;
        return nullptr;
    }
    const int32_t blipType = fixed[0];
    const uint32_t size = LoadU32(fixed + 20), refs = LoadU32(fixed + 24), delay = LoadU32(fixed + 28);
    const int32_t instance = BlipTypeToInstance(blipType);
    if (refs == 0) {
        LogDrawingMessage("Image is not used, add empty image to map");
        return nullptr;
    }
    if (instance == 0) {
        LogDrawingMessage("ERROR: UNKNOWN obi, add empty image to map");
        return nullptr;
    }
    if (instance == 0x800) return nullptr;
    PictureRecord* picture = nullptr;
    // Word's inline pictures keep their BLIP in the entry although the entry
    // names a delay offset: a BLIP that follows is read first.
    const bool embedded = body->Remaining() >= 8 && LoadU16(body->CurrentAddress() + 2) >= kBlipRecordFirst &&
                          LoadU16(body->CurrentAddress() + 2) <= kBlipRecordLast;
    if (delay != 0 && !embedded) {
        MemoryWriter writer;
        // The size is checked before the callback runs, so an entry naming an enormous picture
        // causes no fetch.
        if (!delayed || size > kMaxPictureBytes || !delayed(delay, size, &writer, user)) {
            LogDrawingMessage("ERROR: Can't get delayed image, add empty image to map");
            return nullptr;
        }
        MemoryReader fetched(writer);
        picture = ReadBlipRecord(&fetched, blipType, instance);
    } else {
        picture = ReadBlipRecord(body, blipType, instance);
    }
    if (!picture) LogDrawingMessage("ERROR: Can't read the image, add empty image to map");
    return picture;
}

int ReadBlipStoreEntry(MemoryReader* body, BlipStore* store, DelayedBlipCallback delayed, void* user) {
    int damaged = 0;
    PictureRecord* picture = ReadStoreEntryPicture(body, delayed, user, &damaged);
    if (damaged) return 0;
    // Numbers must keep matching: if the third entry is unreadable, a shape asking for number 4
    // still finds index 3. For the same reason the next line adds without deduplication, since
    // merging two equal pictures would shift all that follow.
    if (!picture) store->AddEmpty();
    else if (store->AddPicture(picture, 0) < 0) DestroyPictureRecord(picture);
    return 1;
}

// The picture writers' number of the PNG format.
constexpr int32_t kPngFileFormat = 32;

// Goes through a temporary file, as SavePicture writes to a path. Until the swaps at the end the
// picture is unchanged, so a failure at any step leaves it as it was.
int ConvertPictureToPng(PictureRecord* picture) {
    if (!picture || !picture->decoded || picture->builtIn) return 0;
    wchar_t path[MAX_PATH + 1];
    if (!MakeTempFileName(L"tmp", path)) return 0;
    std::vector<uint8_t> bytes;
    if (SavePicture(path, L"png", picture->decoded, 0, 0, kPngFileFormat))
        if (FileObject* file = FileOpen(path, L"rb")) {
            FileSeek(file, 0, 2);
            const int32_t size = FileTell(file);
            FileSeek(file, 0, 0);
            if (size > 0) {
                bytes.resize(size_t(size));
                // A short read is treated as no data, which makes the conversion fail.
                if (FileRead(bytes.data(), 1, size, file) != size) bytes.clear();
            }
            FileClose(file);
        }
    RemoveFile(path);
    if (bytes.empty()) return 0;
    PictureRecord* png = CreatePictureRecord(bytes.data(), int32_t(bytes.size()), kKindPng, picture->uid);
    if (!png) return 0;
    // The contents are exchanged rather than the record replaced, so pointers and references to
    // the picture stay valid. The old bytes and image end up in png and go with it.
    std::swap(picture->bytes, png->bytes);
    std::swap(picture->byteCount, png->byteCount);
    std::swap(picture->crc, png->crc);
    std::swap(picture->kind, png->kind);
    std::swap(picture->colourCount, png->colourCount);
    std::swap(picture->width, png->width);
    std::swap(picture->height, png->height);
    std::swap(picture->decoded, png->decoded);
    DestroyPictureRecord(png);
    return 1;
}

int WriteBlipRecord(MemoryWriter* out, PictureRecord* picture) {
    int32_t type = PictureKindToBlipType(picture->kind);
    int32_t instance = BlipTypeToInstance(type);
    // The conversion changes the picture record itself: after writing, a DIB or GIF in memory is a
    // PNG too.
    if ((instance == 0 || instance == 0x7A8 || type == 1) && picture->decoded && ConvertPictureToPng(picture)) {
        type = kBlipPng;
        instance = BlipTypeToInstance(type);
    }
    const int32_t start = out->GetSize();
    // Instance and type share one little-endian word: PNG gives 0xF01E6E00, with type 0xF018 + 6
    // above and instance 0x6E0 shifted past the 4 version bits.
    out->WriteU32(uint32_t(instance & 0xFFF) << 4 | uint32_t(kBlipRecordFirst + type) << 16);
    out->WriteU32(0);
    out->Write(picture->uid, 16);
    std::vector<uint8_t> data(size_t(std::max(GetPictureFileBytes(picture, nullptr), 0)));
    if (!data.empty()) GetPictureFileBytes(picture, data.data());
    if (IsMetafileInstance(instance)) {
        // Room for data that does not shrink: 1000 bytes get 1224. Should compress fail all the
        // same, the bytes go out as they are, marked 0xFE, which ReadBlipRecord takes as not
        // deflated.
        std::vector<uint8_t> packed(data.size() * 120 / 100 + 24);
        uLongf packedSize = uLongf(packed.size());
        const bool compressed = compress(packed.data(), &packedSize, data.data(), uLong(data.size())) == Z_OK;
        int32_t dpiX, dpiY;
        ScreenDpi(&dpiX, &dpiY);
        auto extent = [&](int32_t pixels, int32_t dpi, int32_t unit) {
            // A picture of unknown size (0 pixels) is given one inch. At 96 dpi, 96 pixels also
            // give 2540 or 914400.
            return pixels ? MulDivRound(pixels, unit, dpi) : unit;
        };
        out->WriteU32(uint32_t(data.size()));
        out->WriteU32(0), out->WriteU32(0);
        out->WriteU32(uint32_t(extent(picture->width, dpiX, 2540)));
        out->WriteU32(uint32_t(extent(picture->height, dpiY, 2540)));
        out->WriteU32(uint32_t(extent(picture->width, dpiX, 914400)));
        out->WriteU32(uint32_t(extent(picture->height, dpiY, 914400)));
        out->WriteU32(uint32_t(compressed ? packedSize : data.size()));
        out->WriteU8(compressed ? 0 : 0xFE);
        out->WriteU8(0xFE);
        if (compressed) out->Write(packed.data(), int32_t(packedSize));
        else out->Write(data.data(), int32_t(data.size()));
    } else {
        // The tag byte that ReadBlipRecord skips before bitmap data.
        if (IsBitmapInstance(instance)) out->WriteU8(0xFF);
        out->Write(data.data(), int32_t(data.size()));
    }
    const int32_t end = out->GetSize();
    out->SetPosition(start + 4);
    // The length leaves out the 8-byte header. The position must then return to the end, or the
    // next write would overwrite this record.
    out->WriteU32(uint32_t(end - start - 8));
    out->SetPosition(end);
    return 1;
}
