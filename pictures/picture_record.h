// Picture records: a picture file's bytes as they came, their CRC-32, an
// identifier, the kind and the decoded picture; and the one picture store
// of the process, which holds the 48 built-in fill patterns and every
// picture added to it once.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/ref_counted.h"
#include "pictures/picture_attributes.h"

struct PictureHandle;

// Picture kinds (by extension, and from decoded formats).
enum PictureKind : int32_t {
    kKindOther = 0,
    kKindBmp = 1,
    kKindJpg = 2,
    kKindPng = 3,
    kKindPct = 4,
    kKindEmf = 5,
    kKindWmf = 6,
    kKindPcx = 7,
    kKindTif = 8,
    kKindGif = 9,
    kKindTga = 10,
};

class PictureRecord final : public RefCounted {
public:
    // Copies and decodes the bytes (null: a record without bytes). A null
    // uid makes a new GUID.
    PictureRecord(const void* bytes, int32_t byteCount, int32_t kind, const uint8_t* uid);
    ~PictureRecord() override;

    int32_t byteCount = 0;
    uint8_t* bytes = nullptr;
    uint32_t crc = 0;
    uint8_t uid[16] = {};
    int32_t kind = 0;
    int32_t colourCount = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t builtIn = 0;
    PictureHandle* decoded = nullptr;
    PictureHandle* derived = nullptr;
    PictureAttributes derivedAttributes = {};
    int32_t derivedPrinting = 0;
    int32_t derivedScaling = 0;
};

PictureRecord* CreatePictureRecord(const void* bytes, int32_t byteCount, int32_t kind, const uint8_t* uid);
void DestroyPictureRecord(PictureRecord* record);
// The bytes without the file wrapper (BMP file header, placeable metafile
// header); copied to destination when not null.
int32_t GetPictureFileBytes(const PictureRecord* record, uint8_t* destination);
// Metafiles only: width and height in 1/1200 inch become the pixel size.
int SetPictureDisplaySize(PictureRecord* record, int32_t width, int32_t height);
PictureRecord* LoadPictureRecordFromFile(const wchar_t* path, int32_t kind);
int PutPictureRecordOnClipboard(PictureRecord* record, int sizeFlag, int32_t width, int32_t height);
bool PicturesEqual(const PictureRecord* a, const PictureRecord* b);
int32_t PictureKindFromExtension(const wchar_t* name);
int32_t PictureKindFromFormat(int32_t format);

uint32_t ComputeCrc32(const void* bytes, uint32_t length);
uint32_t ReflectBits(uint32_t value, int n);
void BuildCrc32Table();

// The picture store.
struct PictureStore {
    ObjectList records;
    int32_t value1;
    int32_t value2;
};

PictureStore* GetPictureStore();
void PictureStoreAdd(PictureStore* store, PictureRecord* record, int atFront);
PictureRecord* FindPictureByUID(PictureStore* store, const uint8_t* uid);
int32_t PictureStoreIndexOf(PictureStore* store, const uint8_t* uid);
PictureRecord* PictureStoreAddFile(PictureStore* store, const wchar_t* path, int32_t kind);
const uint8_t* GetBuiltInPatternID(int index);
// The 32 bytes of the pattern's bitmap rows (bottom row first, one pixel
// byte and three zero bytes each); null outside 0..47.
const uint8_t* GetBuiltInPatternRows(int index);
HBITMAP CreateBuiltInPatternBitmap(int index);
// Libraries are named by full path; a bare name is taken as a file beside
// the program. -1 when the library can't be loaded.
int AddPictureFromLibrary(PictureStore* store, const wchar_t* libraryName, const wchar_t* resourceName);
int LoadPictureLibrary(PictureStore* store, const wchar_t* libraryName, int32_t value1, int32_t value2);
int AddLibraryPicture(PictureStore* store, HMODULE module, const wchar_t* resourceName);
BOOL CALLBACK AddLibraryPictureCallback(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR store);
// The full path of "pics.dll" beside the program.
void GetPictureLibraryPath(wchar_t* buffer, int capacity);

struct PictureStoreSnapshot {
    ObjectListSnapshot list;
};
void TakePictureStoreSnapshot(PictureStoreSnapshot* snapshot, PictureStore* store, int reversed);
// index >= 0: the record there; < 0: the next one. Null at the end.
PictureRecord* NextStorePicture(PictureStoreSnapshot* snapshot, int32_t index);
void FreePictureStoreSnapshot(PictureStoreSnapshot* snapshot);
