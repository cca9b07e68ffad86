/*
 * Moves pictures between raw rows and an encoded stream to save memory, and keeps the screen
 * bitmaps made from them within a byte budget. Both conversions go through SetPicturePacking,
 * which loads or saves the picture in memory while a per-thread counter stops those calls from
 * converting again. The stream survives unpacking, so packing a second time merely drops the rows.
 * The bitmaps sit in a list ordered by use, with entry and picture pointing at each other; both
 * pointers have to be cleared together.
 */
#include "pictures/picture_packing.h"

#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "graphics/smoothed_text.h"
#include "pictures/image_codec.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_load_save.h"
#include "services/application_record.h"
#include "services/settings.h"

namespace {

// Head is the entry used last and tail the next to be evicted. The total adds up the entries'
// estimated sizes, worked out from pixels times bytesPerPixel, not what the system really holds.
struct BitmapCache {
    CachedBitmapEntry* head;
    CachedBitmapEntry* tail;
    uint64_t total;
    int bytesPerPixel;
    uint64_t budget;
};
BitmapCache cache = {nullptr, nullptr, 0, 4, 64ull << 20};

// Takes the entry out of the list only; the total and the owner's cacheEntry are left to the
// caller.
void Unlink(CachedBitmapEntry* e) {
    if (e->newer) e->newer->older = e->older;
    else cache.head = e->older;
    if (e->older) e->older->newer = e->newer;
    else cache.tail = e->newer;
    e->newer = e->older = nullptr;
}

// The entry must not be in the list already. In an empty list it becomes the tail as well.
void LinkAtHead(CachedBitmapEntry* e) {
    e->newer = nullptr;
    e->older = cache.head;
    if (cache.head) cache.head->newer = e;
    cache.head = e;
    if (!cache.tail) cache.tail = e;
}

// Runs with packing suspended, and depends on it: otherwise LoadPictureByType could answer a JPEG
// stream with its header alone, or pack the fresh rows again, and there would be no bits to take.
void Unpack(PictureHandle* p) {
    if (!p->packedData || p->undecodable) return;
    // A 32-bit picture was packed here with its fourth bytes; a 24-bit one
    // may also be a PNG file kept as it came, read as any load reads it.
    const uint32_t flags = p->header.biBitCount == 32 ? kCodecMemory | kLoadKeepDepth | kPngKeepClearColour : kCodecMemory;
    // The stream says itself what it is: a file's bytes kept as they came
    // or a PNG packed here.
    const uint32_t length = GetMemSize(p->packedData);
    const int32_t kind = PictureStreamFormat(p->packedData, length);
    PictureHandle* plain = LoadPictureByType(p->packedData, 0, length, kind ? kind : p->packing, flags);
    // The packed stream must give back the picture it was made from.
    if (!plain || !plain->bits || plain->header.biWidth != p->header.biWidth ||
        plain->header.biHeight != p->header.biHeight || plain->header.biBitCount != p->header.biBitCount) {
        FreePicture(plain);
        p->undecodable = 1;  // stays packed; nothing reads its null bits
        return;
    }
    p->bitsSize = plain->bitsSize;
    p->stride = plain->stride;
    p->bits = plain->bits;
    // The rows now belong to p; cleared here so that freeing the temporary picture does not free
    // them.
    plain->bits = nullptr;
    FreePicture(plain);
    p->packing = 0;
}

// Rows changed while a packed stream is still attached are lost here, since an existing stream is
// reused rather than written anew. Code that edits the bits has to free packedData first.
void Pack(PictureHandle* p, int32_t target) {
    const int bpp = p->header.biBitCount;
    if (!p->bits || (bpp != 24 && bpp != 32)) return;
    if (!p->packedData) {
        // Four bytes a pixel plus 8192 for the rest of the stream: 1000 by 500 pixels get
        // 2,008,192 bytes. The block is cut down to the written length afterwards.
        const uint64_t room = uint64_t(uint32_t(p->header.biWidth)) * uint32_t(p->header.biHeight) * 4 + 8192;
        if (room > kMaxDecodedPictureBytes + 8192) return;
        void* block = AllocMem(uint32_t(room), kMemNoZero);
        if (!block) return;
        const int written = SavePicture(block, nullptr, p, kCodecMemory, uint32_t(room), target);
        if (written <= 0) {
            FreeMem(block);
            return;  // stays unpacked and usable
        }
        // If shrinking fails, the larger block is kept, as the stream in it is still good.
        void* shrunk = ReallocMem(block, uint32_t(written));
        p->packedData = shrunk ? shrunk : block;
    }
    FreeMem(p->bits);
    p->bits = nullptr;
    // The bytes a picture was read from stay the kind they are.
    const int32_t kind = PictureStreamFormat(p->packedData, GetMemSize(p->packedData));
    p->packing = kind ? kind : target;
}

}  // namespace

// Reads only the first four bytes, hence the minimum length; TIFF is recognised in both byte
// orders. 0 means unknown, and callers then fall back on the format they expected.
int32_t PictureStreamFormat(const void* bytes, uint32_t length) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    if (!b || length < 4) return 0;
    if (b[0] == 0xFF && b[1] == 0xD8) return kPictureJpeg;
    if (b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return kPicturePng;
    if ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) || (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42))
        return kPictureTiff;
    if (b[0] == 'B' && b[1] == 'M') return kPictureBmp;
    if (b[0] == 'G' && b[1] == 'I' && b[2] == 'F' && b[3] == '8') return kPictureGif;
    return 0;
}

namespace {

// Per thread: the start's document is read beside the main thread, which
// loads its own button pictures meanwhile.
thread_local int tPackingSuspended = 0;

}  // namespace

void SuspendPicturePacking() { ++tPackingSuspended; }
void ResumePicturePacking() {
    if (tPackingSuspended > 0) --tPackingSuspended;
}
bool PicturePackingSuspended() { return tPackingSuspended > 0; }

// Pictures with a palette and metafiles are left as they are, and so is everything while this
// thread has packing suspended.
void SetPicturePacking(int32_t target, PictureHandle* picture) {
    if (!picture || PicturePackingSuspended() || picture->palette) return;
    SuspendPicturePacking();
    if (picture->format != kPictureMetafile && picture->packing != target) {
        // Only raw pictures are packed. A kept JPEG has packing 4, so a request for PNG (32)
        // matches neither branch and its bytes stay.
        if (target == 0) Unpack(picture);
        else if (picture->packing == 0) Pack(picture, target);
    }
    ResumePicturePacking();
}

// Needs raw rows, so the source is unpacked for the copying and offered for packing afterwards.
// Null comes back where there are no rows, as for a metafile, or when memory is short.
PictureHandle* DuplicatePicture(PictureHandle* picture) {
    if (!picture) return nullptr;
    SetPicturePacking(0, picture);
    PictureHandle* copy = nullptr;
    if (picture->bits && picture->bitsSize > 0) {
        copy = static_cast<PictureHandle*>(AllocMem(sizeof(PictureHandle)));
        uint8_t* bits = copy ? static_cast<uint8_t*>(AllocMem(uint32_t(picture->bitsSize), kMemNoZero)) : nullptr;
        uint8_t* palette = nullptr;
        const bool wantsPalette = picture->palette && picture->paletteCount > 0;
        if (bits && wantsPalette) palette = static_cast<uint8_t*>(AllocMem(uint32_t(picture->paletteCount) * 4));
        if (!bits || (wantsPalette && !palette)) {
            FreeMem(bits);
            FreeMem(copy);
            copy = nullptr;
        } else {
            *copy = *picture;
            memcpy(bits, picture->bits, size_t(picture->bitsSize));
            if (palette) memcpy(palette, picture->palette, size_t(picture->paletteCount) * 4);
            copy->bits = bits;
            copy->palette = palette;
            // The record was copied whole, so the pointers still owned by the source are cleared;
            // freeing the copy would otherwise free the source's data too.
            copy->packedData = nullptr;
            copy->packing = 0;
            copy->metafile = nullptr;
            copy->packedDib = nullptr;
            copy->cacheEntry = nullptr;
        }
    }
    SetPicturePacking(kPicturePng, picture);
    return copy;
}

void InitPictureMemoryBudget(int full) {
    HDC screen = GetDC(nullptr);
    // Rounds up to whole bytes: a 15-bit screen counts 2 bytes a pixel.
    cache.bytesPerPixel = screen ? (ScreenColourBits(screen) + 7) / 8 : 4;
    if (screen) ReleaseDC(nullptr, screen);
    if (cache.bytesPerPixel <= 0) cache.bytesPerPixel = 4;
    if (!full) return;
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    uint64_t total = GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
    if (total == 0) cache.budget = 0x4000000;
    else cache.budget = total / 5 < 0x1000000 ? 0x1000000 : total / 5;
}

void LoadPictureMemoryBudget() {
    // Settings are signed 32-bit numbers, so a larger budget is capped before it serves as the
    // default.
    const uint64_t current = cache.budget > INT32_MAX ? INT32_MAX : cache.budget;
    const int value = GetSettingInt(SettingId(kProgramSectionId), SettingId(TEXT_ID(18495)), int(current));
    if (value > 0) cache.budget = uint64_t(value);
}

uint64_t GetPictureMemoryBudget() { return cache.budget; }
void SetPictureMemoryBudget(uint64_t bytes) { cache.budget = bytes; }

// The entry must already be unlinked and its owner's cacheEntry cleared, because neither is
// touched here.
void FreeCachedBitmapEntry(CachedBitmapEntry* entry) {
    if (!entry) return;
    if (entry->image) {
        DeleteObject(entry->image);
        if (entry->mask) DeleteObject(entry->mask);
    }
    // Never subtracts more than is there, as the unsigned total would wrap to a huge value and
    // cause needless evictions.
    cache.total -= entry->size < cache.total ? entry->size : cache.total;
    FreeMem(entry);
}

void AddCachedBitmap(PictureHandle* picture, HBITMAP image, HBITMAP mask, int maskOnly) {
    if (!picture) return;
    auto* existing = static_cast<CachedBitmapEntry*>(picture->cacheEntry);
    if (maskOnly) {
        if (!existing) return;
        if (existing->mask && existing->mask != mask) DeleteObject(existing->mask);
        existing->mask = mask;
        cache.total += existing->size;
        existing->size *= 2;
    } else {
        RemoveCachedBitmap(picture);
        auto* e = static_cast<CachedBitmapEntry*>(AllocMem(sizeof(CachedBitmapEntry)));
        // Without maskOnly the cache takes over both bitmaps, so they are deleted even when no
        // entry can be made for them.
        if (!e) {
            if (image) DeleteObject(image);
            if (mask) DeleteObject(mask);
            return;
        }
        e->owner = picture;
        e->image = image;
        e->mask = mask;
        // The picture's bitmapWidth and bitmapHeight must be set before the call. At 4 bytes a
        // pixel, 100 by 50 counts 20,000 bytes, or 40,000 with a mask.
        e->size = uint64_t(uint32_t(picture->bitmapWidth)) * uint32_t(picture->bitmapHeight) * cache.bytesPerPixel;
        if (mask) e->size *= 2;
        LinkAtHead(e);
        cache.total += e->size;
        picture->cacheEntry = e;
    }
    // Evicts the least recently used first but never the head, so a bitmap larger than the whole
    // budget still stays until another is added.
    while (cache.total > cache.budget && cache.tail && cache.tail != cache.head) {
        CachedBitmapEntry* victim = cache.tail;
        Unlink(victim);
        if (victim->owner) victim->owner->cacheEntry = nullptr;
        FreeCachedBitmapEntry(victim);
    }
}

void TouchCachedBitmap(CachedBitmapEntry* entry) {
    if (!entry || entry == cache.head) return;
    Unlink(entry);
    LinkAtHead(entry);
}

void RemoveCachedBitmap(PictureHandle* picture) {
    if (!picture || !picture->cacheEntry) return;
    auto* e = static_cast<CachedBitmapEntry*>(picture->cacheEntry);
    Unlink(e);
    picture->cacheEntry = nullptr;
    FreeCachedBitmapEntry(e);
}

uint64_t CachedBitmapTotal() { return cache.total; }
int CachedBitmapCount() {
    int n = 0;
    for (CachedBitmapEntry* e = cache.head; e; e = e->older) ++n;
    return n;
}
