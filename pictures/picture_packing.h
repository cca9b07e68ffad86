// Packing of decoded pictures (true-colour bits kept as a PNG stream while
// nobody works on them), duplication, and the display bitmap cache: one
// most-recently-used list of the GDI bitmaps drawn pictures keep, within a
// memory budget.
#pragma once
#include <windows.h>

#include <cstdint>

struct PictureHandle;

// Target 0 unpacks, 32 packs as PNG. Nothing happens while packing is
// suspended (on the calling thread), for pictures with a palette and for
// metafiles. Only 24- and 32-bit pictures are packed, since the PNG holds
// exactly those. An unpack that fails keeps the picture packed (no bits):
// callers check the bits before reading them.
void SetPicturePacking(int32_t target, PictureHandle* picture);
// The format a picture file's bytes say they are by their signature
// (JPEG, PNG, TIFF, BMP or GIF); 0 for any other.
int32_t PictureStreamFormat(const void* bytes, uint32_t length);
// Unpacked copy with its own bits and palette; null for metafiles and on
// lack of memory (the source is left as it was).
PictureHandle* DuplicatePicture(PictureHandle* picture);

// Raise and lower the suspension count around work on several pictures.
void SuspendPicturePacking();
void ResumePicturePacking();
bool PicturePackingSuspended();

// Screen bytes per pixel; with `full` also the budget: a fifth of the
// physical memory, at least 16 MB (64 MB when none is reported).
void InitPictureMemoryBudget(int full);
// The budget from the program's setting 18495, the current one as default.
void LoadPictureMemoryBudget();
uint64_t GetPictureMemoryBudget();
void SetPictureMemoryBudget(uint64_t bytes);

struct CachedBitmapEntry {
    CachedBitmapEntry* newer;
    CachedBitmapEntry* older;
    PictureHandle* owner;
    HBITMAP image;
    HBITMAP mask;
    uint64_t size;  // accounted bytes: bitmap size at screen depth, doubled with a mask
};

// A new head entry for the picture (mask-only 0), or the mask for its
// existing entry (mask-only 1); then the oldest entries go while the total
// exceeds the budget. The newest entry always stays.
void AddCachedBitmap(PictureHandle* picture, HBITMAP image, HBITMAP mask, int maskOnly);
void TouchCachedBitmap(CachedBitmapEntry* entry);
void RemoveCachedBitmap(PictureHandle* picture);
void FreeCachedBitmapEntry(CachedBitmapEntry* entry);
// What the cache holds: its accounted total and entry count.
uint64_t CachedBitmapTotal();
int CachedBitmapCount();
