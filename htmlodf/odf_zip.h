// Unpacking a zip package into a folder of its own: the entries that the
// caller asks for, each under the folder, with the entry's time; or one
// entry read in memory. Names
// that are absolute, climb out with "..", name a device or a stream are
// skipped; a package whose data inflates far beyond its own size is
// refused as damaged.
#pragma once
#include <cstdint>

// Results of ExtractZipEntry besides minizip's own codes.
constexpr int kZipNoBuffer = -104;
constexpr int kZipWriteFailed = -1;
constexpr int kZipTooLarge = -200;

// Ceilings of one extraction: the bytes of all entries together may not
// pass this, nor the package's own size times kZipMaxRatio.
constexpr int64_t kZipMaxTotalBytes = 256ll << 20;
constexpr int64_t kZipMaxRatio = 100;

struct ZipExtraction {
    const wchar_t* folder;      // the target folder, no trailing backslash
    const char* const* wanted;  // entry names to extract (null-ended); null: all
    int64_t budget;             // bytes that may still be written
    int32_t entriesWritten;
    int32_t tooLarge;           // the budget ran out: the package is damaged
};

// An open package and the bytes its entries may still inflate to, shared
// by what is extracted and what is read in memory.
struct ZipPackage {
    void* zip;
    int64_t budget;
    void* file;  // the package file as the archive reads it
};
// Opens the package; false when it is no zip archive.
bool OpenZipPackage(const wchar_t* package, ZipPackage* out);
void CloseZipPackage(ZipPackage* package);
// Whether the package file begins with these bytes (a zip's first local
// header begins "PK").
bool ZipPackageBeginsWith(ZipPackage* package, const char* bytes, int count);
// Whether the package holds an entry that `wanted` names.
bool HasWantedZipEntry(ZipPackage* package, const char* const* wanted);
// Extracts the entries `wanted` names (null: all) into the folder; 1 when
// the package was walked (an entry that fails ends the walk), 0 when it
// inflated past its budget.
int ExtractZipEntries(ZipPackage* package, const wchar_t* folder, const char* const* wanted);
// Hands the entry of that name (any case) to the sink as it inflates,
// the last piece marked once its data has been checked; 1 when it was read
// whole, 0 when the package has no such entry, -1 when its data is
// damaged, runs past the budget or the sink refused it. A reader that
// gives room for the whole entry (of the size its directory declares)
// gets it inflated there and handed over at once: whole and marked last,
// or, when the data turned out damaged, as far as it was read and not
// marked. Entries larger than kZipWholeEntryBytes or than the budget left
// are always handed over piece by piece.
using ZipEntrySink = bool (*)(void* context, const uint8_t* bytes, int count, bool last);
using ZipEntryRoom = uint8_t* (*)(void* context, int size);
struct ZipEntryReader {
    ZipEntrySink sink;
    ZipEntryRoom room;  // null, or memory for `size` bytes (null when it has none)
    void* context;
};
constexpr int64_t kZipWholeEntryBytes = 16ll << 20;
int ReadZipEntry(ZipPackage* package, const char* name, const ZipEntryReader& reader);
// The entry the handle stands on; 0 or the error of the step that failed.
int ExtractZipEntry(void* zip, const char* password, ZipExtraction* x);
// An entry name that may be written below the folder: relative, no ".."
// segment, no drive, stream or device name.
bool IsSafeZipEntryName(const wchar_t* name);
void SetFileTimeFromDos(const wchar_t* path, uint32_t dosDateTime);
int CreateEntryFolder(const wchar_t* path);
