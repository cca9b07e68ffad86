// Linked pictures: pictures shown from files of their own. The names of
// files the program made itself (deleted when the last user goes), loading
// a link with the busy cursor, and a cache of 32 loaded pictures made for
// one size, crop and rotation, through which links are drawn on screen.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;
struct PictureHandle;

// Link flags.
// Kept in its colours; without it a link is drawn in its two colours.
constexpr uint16_t kLinkKeepColours = 0x08;
constexpr uint16_t kLinkLoadFailed = 0x20;
constexpr uint16_t kLinkEnlarge = 0x40;
constexpr uint16_t kLinkTemporary = 0x80;   // the file is the program's own (listed)
constexpr uint16_t kLinkOwnSize = 0x100;
constexpr uint16_t kLinkNoTimeCheck = 0x400;

struct LinkedPictureRecord {
    wchar_t path[261];
    int16_t type;  // 0 raster, 1 metafile, 2 and 3 other kinds
    int32_t offset;
    int16_t rotation;  // 1/100 degree
    uint8_t options[2];
    uint16_t flags;
    int32_t values[2];
    int16_t pixelWidth, pixelHeight;
    int16_t displayWidth, displayHeight;
    int32_t crop[4];  // left, top, right, bottom in 1/100 percent
    int16_t bitsPerPixel;
    int32_t cacheSlot;
    wchar_t filterLibrary[261];
    wchar_t filterExtension[16];
    void* preferences;  // AllocMem block, owned
    int32_t importNumber;
    int32_t background;  // filled behind a filter's picture when not 0; -1 none
};

// The colour mode (1 selects the second reduction) and the two colours
// of a two-colour link: foreground, and background (-1 none).
inline uint8_t LinkColourMode(const LinkedPictureRecord* r) { return r->options[0]; }
inline COLORREF LinkForeground(const LinkedPictureRecord* r) { return COLORREF(r->values[0]); }
inline int32_t LinkBackground(const LinkedPictureRecord* r) { return r->values[1]; }

int AddLinkedPictureName(const wchar_t* path);
// -1 when the name is not listed; otherwise the count drops and at 0 the
// entry goes and the file is deleted.
int ReleaseLinkedPictureName(const wchar_t* path);
int FindLinkedPictureName(const wchar_t* path);
int LinkedPictureNameCount(const wchar_t* path);
void SetLinkedPicturePath(LinkedPictureRecord* record, const wchar_t* path, int32_t offset, int temporary);
void CopyLinkedPicture(const LinkedPictureRecord* source, LinkedPictureRecord* destination);
int ReleaseLinkedPicture(LinkedPictureRecord* record);
// 0 when loaded (the record's size and depth are set); flag 0x20 tells a
// failure. A link that fails the path check fails like a missing file.
int LoadPictureWithBusyCursor(LinkedPictureRecord* record);
void AnnounceLinkedPictureFormat(const LinkedPictureRecord* record);
// Logical rectangle; 1 when drawn (a missing picture draws grey).
int DrawLinkedPicture(DeviceContext* dc, LinkedPictureRecord* record, int32_t x, int32_t y, int32_t width,
                      int32_t height);

// The loaded-picture cache.
struct LoadedPicture {
    wchar_t path[261];
    FILETIME modified;
    int16_t type;
    int32_t offset;
    int32_t rotation;
    uint8_t options[2];
    uint16_t flags;
    int32_t values[2];
    int32_t crop[4];
    int32_t displayWidth, displayHeight;
    int32_t scaledWidth, scaledHeight;
    int32_t deviceWidth, deviceHeight;
    int32_t importNumber;
    wchar_t filterLibrary[261];
    wchar_t filterExtension[16];
    PictureHandle* picture;  // made for the device size, turned and cropped
};
struct LoadedPictureKey {
    const LinkedPictureRecord* record;
    int32_t scaledWidth, scaledHeight;
    int32_t deviceWidth, deviceHeight;
    int32_t rotation;
};
LoadedPicture* LookUpLoadedPicture(int kind, const LoadedPictureKey* key, int32_t* slot);
void FreePictureCache();
void ClearPictureCache();
int ResetPictureCharge(LoadedPicture* picture);
void ChargeLoadedPictureMemory(LoadedPicture* picture, uint64_t bytes);
LoadedPicture* GetCachedPicture(int kind, int32_t slot);
// Makes a loaded picture ready to draw (its bits unpacked); one whose bits
// cannot be had is dropped (0), so that it is loaded again.
int LockLinkedPicture(LoadedPicture* entry);
// Lets the picture be packed again after drawing.
void UnlockLinkedPicture(LoadedPicture* entry);
// Frees the entry with its picture.
void FreeLinkedPictureEntry(LoadedPicture* entry);
// Charges the memory the picture holds to the entry's slot.
void AccountPictureMemory(LoadedPicture* entry, const PictureHandle* picture);
int FreeCachedPictureAt(int32_t slot);
void SetLoadedPictureLimit(uint64_t bytes);
// A cache-use counter the tests read.
uint32_t LoadedPictureUseCounter();
