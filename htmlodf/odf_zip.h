// Unpacking a zip package into a folder of its own: the entries that the
// caller asks for, each under the folder, with the entry's time. Names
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

// Extracts the package's entries into the folder; 1 when the package was
// opened and walked (an entry that fails ends the walk), 0 when it could
// not be opened or inflated past its budget.
int ExtractZipArchive(const wchar_t* package, const wchar_t* folder, const char* const* wanted);
// The entry the handle stands on; 0 or the error of the step that failed.
int ExtractZipEntry(void* zip, const char* password, ZipExtraction* x);
// An entry name that may be written below the folder: relative, no ".."
// segment, no drive, stream or device name.
bool IsSafeZipEntryName(const wchar_t* name);
void SetFileTimeFromDos(const wchar_t* path, uint32_t dosDateTime);
int CreateEntryFolder(const wchar_t* path);
