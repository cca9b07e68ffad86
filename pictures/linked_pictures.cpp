#include "pictures/linked_pictures.h"

#include <cstring>
#include <cwchar>
#include <vector>

#include "base/memory.h"
#include "graphics/bitmaps.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "pictures/linked_picture_files.h"
#include "graphics/pens_brushes.h"
#include "pictures/picture_draw.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_packing.h"
#include "services/busy_state.h"
#include "services/application_record.h"

namespace {

struct NameEntry {
    int32_t count;  // 0: a free entry
    wchar_t name[262];
};
std::vector<NameEntry> names;

struct Slot {
    int32_t kind;
    uint32_t stamp;
    uint64_t charge;
    LoadedPicture* picture;
};
Slot slots[32];
uint32_t useCounter = 0;
uint64_t memoryLimit = 0;

FILETIME ModifiedStamp(const wchar_t* path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return FILETIME{};
    return data.ftLastWriteTime;
}

void FreeSlot(Slot& s) {
    FreeLinkedPictureEntry(s.picture);
    s = Slot{};
}

bool Matches(const LoadedPicture* p, const LoadedPictureKey* k) {
    const LinkedPictureRecord* r = k->record;
    if (_wcsicmp(p->path, r->path) != 0) return false;
    if (int64_t(p->scaledWidth) * k->scaledHeight != int64_t(p->scaledHeight) * k->scaledWidth) return false;
    if (p->type != r->type || p->offset != r->offset || p->rotation != k->rotation) return false;
    if (p->options[0] != r->options[0] || p->options[1] != r->options[1]) return false;
    if ((p->flags & kLinkKeepColours) != (r->flags & kLinkKeepColours)) return false;
    if (p->values[0] != r->values[0] || p->values[1] != r->values[1]) return false;
    if (p->displayWidth != r->displayWidth || p->displayHeight != r->displayHeight) return false;
    if (memcmp(p->crop, r->crop, sizeof p->crop) != 0) return false;
    if (!(r->flags & kLinkNoTimeCheck)) {
        const FILETIME now = ModifiedStamp(r->path);
        if (CompareFileTime(&now, &p->modified) != 0) return false;
    }
    return p->importNumber == r->importNumber && _wcsicmp(p->filterLibrary, r->filterLibrary) == 0 &&
           _wcsicmp(p->filterExtension, r->filterExtension) == 0;
}

LoadedPicture* NewLoaded(const LoadedPictureKey* k) {
    auto* p = static_cast<LoadedPicture*>(AllocMem(sizeof(LoadedPicture)));
    if (!p) return nullptr;
    const LinkedPictureRecord* r = k->record;
    wcscpy(p->path, r->path);
    p->modified = ModifiedStamp(r->path);
    p->type = r->type;
    p->offset = r->offset;
    p->rotation = k->rotation;
    memcpy(p->options, r->options, 2);
    p->flags = r->flags;
    memcpy(p->values, r->values, sizeof p->values);
    memcpy(p->crop, r->crop, sizeof p->crop);
    p->displayWidth = r->displayWidth;
    p->displayHeight = r->displayHeight;
    p->scaledWidth = k->scaledWidth;
    p->scaledHeight = k->scaledHeight;
    p->deviceWidth = k->deviceWidth;
    p->deviceHeight = k->deviceHeight;
    p->importNumber = r->importNumber;
    wcscpy(p->filterLibrary, r->filterLibrary);
    wcscpy(p->filterExtension, r->filterExtension);
    return p;
}

}  // namespace

int FindLinkedPictureName(const wchar_t* path) {
    if (!path) return -1;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].count > 0 && _wcsicmp(names[i].name, path) == 0) return int(i);
    return -1;
}

int LinkedPictureNameCount(const wchar_t* path) {
    const int i = FindLinkedPictureName(path);
    return i < 0 ? 0 : names[size_t(i)].count;
}

int AddLinkedPictureName(const wchar_t* path) {
    if (!path || wcslen(path) > 261) return 0;
    const int i = FindLinkedPictureName(path);
    if (i >= 0) {
        ++names[size_t(i)].count;
        return 1;
    }
    for (NameEntry& e : names)
        if (e.count == 0) {
            e.count = 1;
            wcscpy(e.name, path);
            return 1;
        }
    NameEntry e = {};
    e.count = 1;
    wcscpy(e.name, path);
    names.push_back(e);
    return 1;
}

int ReleaseLinkedPictureName(const wchar_t* path) {
    const int i = FindLinkedPictureName(path);
    if (i < 0) return -1;
    NameEntry& e = names[size_t(i)];
    if (--e.count > 0) return e.count;
    DeleteFileW(e.name);
    e = NameEntry{};
    return 0;
}

// A record's 0x80 from a document says nothing: only names the program
// listed itself are counted (and ever deleted).
static void RetainListedName(const LinkedPictureRecord* r) {
    if ((r->flags & kLinkTemporary) && FindLinkedPictureName(r->path) >= 0) AddLinkedPictureName(r->path);
}

void SetLinkedPicturePath(LinkedPictureRecord* record, const wchar_t* path, int32_t offset, int temporary) {
    if (!record) return;
    if (record->flags & kLinkTemporary) {
        record->flags &= uint16_t(~kLinkTemporary);
        ReleaseLinkedPictureName(record->path);
    }
    wcsncpy(record->path, path ? path : L"", 260);
    record->path[260] = 0;
    record->offset = offset;
    if (temporary) {
        record->flags |= kLinkTemporary;
        AddLinkedPictureName(record->path);
    }
}

void CopyLinkedPicture(const LinkedPictureRecord* source, LinkedPictureRecord* destination) {
    if (!source || !destination) return;
    *destination = *source;
    destination->cacheSlot = 0;
    destination->preferences = nullptr;
    if (source->preferences) {
        const uint32_t n = GetMemSize(source->preferences);
        destination->preferences = AllocMem(n);
        if (destination->preferences) memcpy(destination->preferences, source->preferences, n);
    }
    RetainListedName(destination);
}

int ReleaseLinkedPicture(LinkedPictureRecord* record) {
    if (!record) return 1;
    if (record->flags & kLinkTemporary) ReleaseLinkedPictureName(record->path);
    if (record->type == 3 && record->cacheSlot >= 0 && record->cacheSlot < 32) {
        Slot& s = slots[record->cacheSlot];
        if (s.kind == 1 && s.picture && _wcsicmp(s.picture->path, record->path) == 0 &&
            s.picture->offset == record->offset)
            FreeSlot(s);
        record->cacheSlot = 0;
    }
    FreeMem(record->preferences);
    record->preferences = nullptr;
    return 1;
}

int LoadPictureWithBusyCursor(LinkedPictureRecord* record) {
    if (!record) return -1;
    SetBusyCursor(App().frameWindow ? App().frameWindow : GetDesktopWindow(), 0);
    const int result = ProbeLinkedPicture(record);
    SetBusyCursor(nullptr, 0);
    if (result) record->flags |= kLinkLoadFailed;
    else record->flags &= uint16_t(~kLinkLoadFailed);
    RetainListedName(record);
    return result;
}

void AnnounceLinkedPictureFormat(const LinkedPictureRecord* record) {
    if (!record) return;
    SetClipboardData(record->type == 1 || record->type == 3 ? CF_METAFILEPICT : CF_DIB, nullptr);
}

int DrawLinkedPicture(DeviceContext* dc, LinkedPictureRecord* record, int32_t x, int32_t y, int32_t width,
                      int32_t height) {
    if (!dc || !record) return 0;
    if (record->flags & kLinkLoadFailed) {
        RECT r = {x, y, x + width, y + height};
        FillLogicalRect(dc, &r, GetStockBrush(1));
        return 1;
    }
    if (IsPrinterDC(dc)) return DrawLinkedVectorFile(dc, record, x, y, width, height);
    const uint32_t orientation = GetDCOrientation(dc);
    int32_t pts[4] = {x, y, x + width, y + height};
    MapPointsToDevice(dc, pts, 2);
    SetDCOrientation(dc, 0);
    OrderPair(&pts[0], &pts[2]);
    OrderPair(&pts[1], &pts[3]);
    LoadedPictureKey key = {record, 0, 0, pts[2] - pts[0], pts[3] - pts[1],
                            int32_t((uint32_t(record->rotation) + orientation) % 36000)};
    int32_t dw = key.deviceWidth, dh = key.deviceHeight;
    if ((key.rotation / 9000) & 1) std::swap(dw, dh);
    if (record->type != 0) {
        const int64_t cw = 10000 - record->crop[0] - record->crop[2], ch = 10000 - record->crop[1] - record->crop[3];
        int64_t sw = cw > 0 ? int64_t(width) * 10000 / cw : width, sh = ch > 0 ? int64_t(height) * 10000 / ch : height;
        while (sw > 32767 || sh > 32767) sw /= 2, sh /= 2;
        key.scaledWidth = int32_t(sw), key.scaledHeight = int32_t(sh);
    } else {
        record->flags &= uint16_t(~kLinkOwnSize);
        if ((key.rotation == 0 || key.rotation == 18000) &&
            (!(record->flags & kLinkEnlarge) || (record->flags & kLinkNoTimeCheck))) {
            bool reduced = false;
            if (record->pixelWidth > 0 && dw > record->pixelWidth) dw = record->pixelWidth, reduced = true;
            if (record->pixelHeight > 0 && dh > record->pixelHeight) dh = record->pixelHeight, reduced = true;
            if (reduced && !(record->flags & kLinkNoTimeCheck)) record->flags |= kLinkOwnSize;
        }
    }
    record->displayWidth = int16_t(dw > 32767 ? 32767 : dw);
    record->displayHeight = int16_t(dh > 32767 ? 32767 : dh);
    int result = 0;
    LoadedPicture* loaded = LookUpLoadedPicture(1, &key, &record->cacheSlot);
    if (loaded) {
        LockLinkedPicture(loaded);
        if (!loaded->picture) {
            ResetPictureCharge(loaded);
            SetBusyCursor(App().frameWindow ? App().frameWindow : GetDesktopWindow(), 0);
            loaded->picture = LoadLinkedPictureEntry(record, dw, dh, key.rotation);
            SetBusyCursor(nullptr, 0);
            // A filter's rendering charged its own memory as it was made.
            if (loaded->picture && record->type != 3) AccountPictureMemory(loaded, loaded->picture);
        }
        if (loaded->picture) {
            const int32_t ow = (key.rotation / 9000) & 1 ? dh : dw, oh = (key.rotation / 9000) & 1 ? dw : dh;
            DrawLinkedBitmap(dc, loaded, pts[0], pts[1], ow, oh);
            UnlockLinkedPicture(loaded);
            result = 1;
        } else {
            record->flags |= kLinkLoadFailed;
        }
    }
    SetDCOrientation(dc, orientation);
    return result;
}

LoadedPicture* LookUpLoadedPicture(int kind, const LoadedPictureKey* key, int32_t* slot) {
    if (!key || !key->record) return nullptr;
    int32_t hint = slot ? *slot : 0;
    if (hint < 0 || hint > 31) hint = 0;
    if (slots[hint].kind == 1 && kind == 1 && slots[hint].picture && Matches(slots[hint].picture, key)) {
        slots[hint].stamp = ++useCounter;
        return slots[hint].picture;
    }
    int oldest = 0;
    for (int i = 0; i < 32; ++i) {
        if (slots[i].kind == 1 && kind == 1 && slots[i].picture && Matches(slots[i].picture, key)) {
            slots[i].stamp = ++useCounter;
            if (slot) *slot = i;
            return slots[i].picture;
        }
        if (slots[i].stamp < slots[oldest].stamp) oldest = i;
    }
    FreeSlot(slots[oldest]);
    if (kind == 1) slots[oldest].picture = NewLoaded(key);
    if (!slots[oldest].picture) return nullptr;
    slots[oldest].kind = kind;
    slots[oldest].stamp = ++useCounter;
    if (slot) *slot = oldest;
    return slots[oldest].picture;
}

void FreePictureCache() {
    for (Slot& s : slots) FreeSlot(s);
}

void ClearPictureCache() { FreePictureCache(); }

int ResetPictureCharge(LoadedPicture* picture) {
    for (Slot& s : slots)
        if (s.picture == picture && picture) {
            s.charge = 0;
            return 1;
        }
    return 0;
}

void ChargeLoadedPictureMemory(LoadedPicture* picture, uint64_t bytes) {
    Slot* own = nullptr;
    for (Slot& s : slots)
        if (s.picture == picture && picture) own = &s;
    if (!own) return;
    own->charge += bytes;
    uint64_t total = 0;
    for (const Slot& s : slots)
        if (s.kind) total += s.charge;
    while (memoryLimit && total > memoryLimit) {
        Slot* victim = nullptr;
        int others = 0;
        for (Slot& s : slots) {
            if (!s.kind || &s == own) continue;
            ++others;
            if (!victim || s.stamp <= victim->stamp) victim = &s;
        }
        if (others < 3 || !victim) break;
        total -= victim->charge;
        FreeSlot(*victim);
    }
}

LoadedPicture* GetCachedPicture(int kind, int32_t slot) {
    if (slot < 0 || slot > 31 || slots[slot].kind != kind) return nullptr;
    return slots[slot].picture;
}

int FreeCachedPictureAt(int32_t slot) {
    if (slot < 0 || slot > 31) return 0;
    FreeSlot(slots[slot]);
    return 1;
}

void SetLoadedPictureLimit(uint64_t bytes) { memoryLimit = bytes; }
uint32_t LoadedPictureUseCounter() { return useCounter; }

int LockLinkedPicture(LoadedPicture* entry) {
    if (!entry || !entry->picture) return 0;
    PictureHandle* p = entry->picture;
    if (p->format == kPictureMetafile ? p->metafile != nullptr : (SetPicturePacking(0, p), p->bits != nullptr))
        return 1;
    // The bits are gone (the unpacking failed): load the picture again.
    FreePicture(p);
    entry->picture = nullptr;
    return 0;
}

void UnlockLinkedPicture(LoadedPicture* entry) {
    if (entry && entry->picture) SetPicturePacking(kPicturePng, entry->picture);
}

void FreeLinkedPictureEntry(LoadedPicture* entry) {
    if (!entry) return;
    FreePicture(entry->picture);
    FreeMem(entry);
}

void AccountPictureMemory(LoadedPicture* entry, const PictureHandle* picture) {
    if (!entry || !picture) return;
    uint64_t bytes = 0;
    if (picture->format == kPictureMetafile && picture->metafile)
        bytes = GetMetaFileBitsEx(picture->metafile, 0, nullptr);
    else
        bytes = uint64_t(picture->header.biSize) + uint64_t(uint32_t(picture->paletteCount)) * 4 +
                uint64_t(uint32_t(picture->bitsSize));
    ChargeLoadedPictureMemory(entry, bytes);
}
