/*
 * Reads zip packages through minizip, either extracting chosen entries into a folder or handing
 * one entry to a reader's callbacks. OpenZipPackage installs file functions that read through one
 * large buffer, and keeps a pointer to that buffer so that some reads can go past the library. It
 * also sets a budget of inflated bytes, which extraction and single reads use up together. Open
 * comes first and CloseZipPackage last; in between, the library's current entry and the file
 * position are shared state that the functions move.
 */
#include "htmlodf/odf_zip.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/memory.h"
#include "base/string_functions.h"
#include "htmlodf/odf_zip_crc.h"
#include "minizip/unzip.h"
#include "zlib.h"

namespace {

// Also the unit in which damaged data is cut off: InflateStraight rounds down to a multiple of
// this size.
constexpr int kCopyBufferSize = 8192;
// Used for bytes of the ANSI name and for units of the wide one; the buffers have one more place
// for the terminator.
constexpr int kNameUnits = 255;

bool IsSeparator(wchar_t c) { return c == '/' || c == '\\'; }

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9, also with an extension.
bool IsDeviceSegment(const wchar_t* s, int n) {
    // Only the part before the first dot counts, without the spaces at its end, so "nul.txt" and
    // "nul .txt" both come down to "nul".
    int base = 0;
    while (base < n && s[base] != '.') ++base;
    while (base > 0 && s[base - 1] == ' ') --base;
    wchar_t upper[8] = {};
    // Reserved names are three or four characters long, which also keeps the copy inside upper and
    // leaves it terminated by the zeros.
    if (base < 3 || base > 4) return false;
    for (int i = 0; i < base; ++i) upper[i] = wchar_t(s[i] >= 'a' && s[i] <= 'z' ? s[i] - 32 : s[i]);
    if (base == 3)
        return !std::wcscmp(upper, L"CON") || !std::wcscmp(upper, L"PRN") || !std::wcscmp(upper, L"AUX") ||
               !std::wcscmp(upper, L"NUL");
    return (!std::wcsncmp(upper, L"COM", 3) || !std::wcsncmp(upper, L"LPT", 3)) && upper[3] >= '1' && upper[3] <= '9';
}

// No list means that all entries are wanted. Otherwise one match in the null-terminated list is
// enough, without regard to case.
bool IsWanted(const ZipExtraction* x, const char* name) {
    if (!x->wanted) return true;
    for (const char* const* w = x->wanted; *w; ++w) {
        const size_t n = std::strlen(*w);
        if (n > 0 && ((*w)[n - 1] == '/' || (*w)[n - 1] == '*')) {
            // A folder or a prefix: every entry that starts so.
            const size_t prefix = (*w)[n - 1] == '*' ? n - 1 : n;
            // The name has to be longer than the prefix: "Pictures/" matches "Pictures/a.png" but
            // not the folder's own entry, and "content*" matches "content.xml" but not "content".
            if (std::strlen(name) > prefix && _strnicmp(*w, name, prefix) == 0) return true;
        } else if (CompareAnsiNoCase(*w, name) == 0) {
            return true;
        }
    }
    return false;
}

// The folder joined with the entry name, separators made backslashes;
// false when it does not fit.
bool TargetPath(const ZipExtraction* x, const wchar_t* name, wchar_t* out) {
    const size_t a = std::wcslen(x->folder), b = std::wcslen(name);
    // One place is taken by the joining backslash and one by the terminator, so out needs room for
    // MAX_PATH units.
    if (a + 1 + b > MAX_PATH - 1) return false;
    std::wmemcpy(out, x->folder, a);
    out[a] = '\\';
    // Runs up to and including b, so the terminator is copied too.
    for (size_t i = 0; i <= b; ++i) out[a + 1 + i] = name[i] == '/' ? wchar_t('\\') : name[i];
    return true;
}

// The package file read through a buffer of its own: the archive's
// directory and headers are read a byte or a word at a time, each of which
// would otherwise be a read of the file.
constexpr uint32_t kPackageBufferSize = 64 * 1024;

// One open package file. The buffer holds the bytes from bufferStart on, bufferLength of them,
// while position is where the next read starts and may lie anywhere, also outside the buffer.
// OpenPackage allocates it and ClosePackage frees it.
struct BufferedPackage {
    HANDLE file;
    uint64_t size;
    uint64_t position;
    uint64_t bufferStart;
    uint32_t bufferLength;
    int error;
    uint8_t buffer[kPackageBufferSize];
};

// Opens for reading only. The first argument is the opaque pointer from the function table, here
// the address of ZipPackage::file, through which the stream also becomes known outside the
// library.
voidpf ZCALLBACK OpenPackage(voidpf opened, const void* name, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    HANDLE file = CreateFileW(static_cast<const wchar_t*>(name), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size;
    auto* p = GetFileSizeEx(file, &size) ? static_cast<BufferedPackage*>(AllocMem(sizeof(BufferedPackage), 0))
                                         : nullptr;
    if (!p) {
        CloseHandle(file);
        return nullptr;
    }
    p->file = file;
    p->size = uint64_t(size.QuadPart);
    p->position = p->bufferStart = 0;
    p->bufferLength = 0;
    p->error = 0;
    if (opened) *static_cast<void**>(opened) = p;
    return p;
}

// Serves what the buffer holds and refills it from the current position until the request is met.
// The result is short at the end of the file or on an error, and only the error sets the flag
// PackageError reports.
uLong ZCALLBACK ReadPackage(voidpf, voidpf stream, void* out, uLong count) {
    auto* p = static_cast<BufferedPackage*>(stream);
    auto* to = static_cast<uint8_t*>(out);
    uLong done = 0;
    while (done < count) {
        // With an empty buffer the range is empty, so the first read falls through to the refill.
        if (p->position >= p->bufferStart && p->position < p->bufferStart + p->bufferLength) {
            const uint32_t at = uint32_t(p->position - p->bufferStart);
            const uLong step = count - done < p->bufferLength - at ? count - done : p->bufferLength - at;
            std::memcpy(to + done, p->buffer + at, step);
            done += step;
            p->position += step;
            continue;
        }
        if (p->position >= p->size) break;
        LARGE_INTEGER at;
        at.QuadPart = LONGLONG(p->position);
        DWORD got = 0;
        // The system's file pointer is set before each refill, because SeekPackage changes only
        // the position kept here.
        if (!SetFilePointerEx(p->file, at, nullptr, FILE_BEGIN) ||
            !ReadFile(p->file, p->buffer, kPackageBufferSize, &got, nullptr)) {
            p->error = 1;
            break;
        }
        if (got == 0) break;
        p->bufferStart = p->position;
        p->bufferLength = got;
    }
    return done;
}

uLong ZCALLBACK WritePackage(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellPackage(voidpf, voidpf stream) { return static_cast<BufferedPackage*>(stream)->position; }

// Moves only the number; no system call is made, and a seek inside the buffered range keeps the
// buffer useful. A position past the end is accepted and shows up as a short read.
long ZCALLBACK SeekPackage(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* p = static_cast<BufferedPackage*>(stream);
    const uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR ? p->position
                          : origin == ZLIB_FILEFUNC_SEEK_END ? p->size
                                                              : 0;
    p->position = base + offset;
    return 0;
}

int ZCALLBACK ClosePackage(voidpf, voidpf stream) {
    auto* p = static_cast<BufferedPackage*>(stream);
    CloseHandle(p->file);
    FreeMem(p);
    return 0;
}

int ZCALLBACK PackageError(voidpf, voidpf stream) { return static_cast<BufferedPackage*>(stream)->error; }

}  // namespace

// Checks the name as stored, before it is joined to the folder. Refused are absolute names,
// characters that Windows reserves (the colon covers drive letters), ".." as a whole segment and
// device names. "a..b" passes, because only a segment of exactly two dots counts.
bool IsSafeZipEntryName(const wchar_t* name) {
    if (!name || !name[0] || IsSeparator(name[0])) return false;
    for (const wchar_t* s = name; *s; ++s)
        if (*s == ':' || *s < 0x20 || *s == '*' || *s == '?' || *s == '"' || *s == '<' || *s == '>' || *s == '|')
            return false;
    for (const wchar_t* s = name; *s;) {
        int n = 0;
        while (s[n] && !IsSeparator(s[n])) ++n;
        if ((n == 2 && s[0] == '.' && s[1] == '.') || IsDeviceSegment(s, n)) return false;
        s += n;
        // Steps over one separator; a doubled one yields an empty segment, which passes both
        // tests.
        if (*s) ++s;
    }
    return true;
}

// The high word is the DOS date and the low word the time, which is local and has to be converted
// to UTC. Sharing is 0, so the file must already be closed by its writer or the open fails and the
// times stay as they are.
void SetFileTimeFromDos(const wchar_t* path, uint32_t dosDateTime) {
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    FILETIME created, accessed, written, local, utc;
    if (GetFileTime(file, &created, &accessed, &written) &&
        DosDateTimeToFileTime(WORD(dosDateTime >> 16), WORD(dosDateTime & 0xFFFF), &local) &&
        LocalFileTimeToFileTime(&local, &utc))
        SetFileTime(file, &utc, &accessed, &utc);
    CloseHandle(file);
}

int CreateEntryFolder(const wchar_t* path) {
    // Making the folders walks the current folder into them: it is put back,
    // or the package's folder could not be removed afterwards.
    wchar_t here[MAX_PATH + 1];
    // The current folder belongs to the whole process, so it is changed for other threads too
    // while the folders are made.
    const bool saved = GetCurrentDirectoryW(MAX_PATH + 1, here) > 0;
    const int made = CreateFolderTree(path, 0);
    if (saved) SetCurrentDirectoryW(here);
    return made;
}

// Handles the library's current entry. Entries that are not wanted or whose name is refused return
// UNZ_OK, so that the caller's walk goes on; other results are minizip's codes or the kZip ones.
int ExtractZipEntry(void* zip, const char* password, ZipExtraction* x) {
    unz_file_info info;
    char name8[kNameUnits + 1] = {};
    int result = unzGetCurrentFileInfo(zip, &info, name8, sizeof name8, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) return result;
    // minizip cuts a name that is too long to the buffer without terminating it.
    name8[kNameUnits] = 0;
    if (!IsWanted(x, name8)) return UNZ_OK;
    wchar_t name[kNameUnits + 1] = {};
    // A name that cannot be converted or does not fit becomes empty, and IsSafeZipEntryName then
    // refuses it.
    if (!MultiByteToWideChar(CP_ACP, 0, name8, -1, name, kNameUnits)) name[0] = 0;
    name[kNameUnits] = 0;
    // Names that would land outside the folder, or on a device, are
    // skipped as if they had been extracted.
    wchar_t path[MAX_PATH];
    if (!IsSafeZipEntryName(name) || !TargetPath(x, name, path)) return UNZ_OK;
    auto* buffer = static_cast<uint8_t*>(AllocMem(kCopyBufferSize, 0));
    if (!buffer) return kZipNoBuffer;
    const size_t length = std::wcslen(name);
    // A trailing separator marks a folder entry, which has no data to read. The name is not empty
    // here, so length - 1 is valid.
    if (IsSeparator(name[length - 1])) {
        CreateEntryFolder(path);
        FreeMem(buffer);
        return UNZ_OK;
    }
    result = unzOpenCurrentFilePassword(zip, password);
    if (result == UNZ_OK) {
        FileObject* file = FileOpen(path, L"wb");
        // The parent folder is made only after a failed open, which spares the check for each
        // further file in the same folder.
        if (!file) {
            wchar_t folder[MAX_PATH];
            std::wcscpy(folder, path);
            if (wchar_t* slash = std::wcsrchr(folder, L'\\')) {
                *slash = 0;
                // Only folders below the target are made. With "C:\out" as the target,
                // "C:\out\Pictures\a.png" has its last backslash at 15, beyond 6, and gets
                // "C:\out\Pictures"; "C:\out\a.png" has it at 6 and gets nothing.
                if (slash > folder + std::wcslen(x->folder)) {
                    CreateEntryFolder(folder);
                    file = FileOpen(path, L"wb");
                }
            }
        }
        if (file) {
            for (;;) {
                const int got = unzReadCurrentFile(zip, buffer, kCopyBufferSize);
                if (got < 0) {
                    result = got;
                    break;
                }
                if (got == 0) break;
                // Tested before the write, so the disk never receives more than the budget. It
                // counts bytes actually inflated, not the size the entry declares, and is shared
                // by all entries of the walk.
                if (got > x->budget) {
                    x->tooLarge = 1;
                    result = kZipTooLarge;
                    break;
                }
                x->budget -= got;
                if (FileWrite(buffer, 1, got, file) != got) {
                    result = kZipWriteFailed;
                    break;
                }
            }
            // Closed before either branch: SetFileTimeFromDos opens the file without sharing, and
            // an open file could not be deleted.
            FileClose(file);
            if (result == UNZ_OK) {
                SetFileTimeFromDos(path, uint32_t(info.dosDate));
                ++x->entriesWritten;
            } else {
                // A partial member is never read as if it were whole.
                DeleteFileW(path);
            }
        }
        const int closed = unzCloseCurrentFile(zip);
        // Closing is where minizip reports a wrong check sum of a fully read entry. An earlier
        // failure keeps its own code.
        if (result == UNZ_OK) result = closed;
    }
    FreeMem(buffer);
    return result;
}

bool OpenZipPackage(const wchar_t* package, ZipPackage* out) {
    *out = ZipPackage{nullptr, 0, nullptr};
    if (!package) return false;
    zlib_filefunc64_def functions{OpenPackage, ReadPackage, WritePackage, TellPackage,
                                  SeekPackage, ClosePackage, PackageError, &out->file};
    out->zip = unzOpen2_64(package, &functions);
    if (!out->zip) return false;
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    int64_t size = 0;
    if (GetFileAttributesExW(package, GetFileExInfoStandard, &attributes))
        size = (int64_t(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    // The smaller of the package size times the permitted ratio and a fixed total. If the size
    // cannot be read it counts as 0, and so does the budget, with which no entry that has data
    // gets through.
    out->budget = size * kZipMaxRatio < kZipMaxTotalBytes ? size * kZipMaxRatio : kZipMaxTotalBytes;
    return true;
}

// unzClose calls ClosePackage, which closes the handle and frees the buffer, so file is only
// cleared here and must not be freed again. A second call does nothing.
void CloseZipPackage(ZipPackage* package) {
    if (package->zip) unzClose(package->zip);
    package->zip = nullptr;
    package->file = nullptr;
}

// Compares the first bytes of the package file itself, not of an entry, and takes 1 to 16 of them.
// A shorter file gives false. The position is put back, as the library reads through the same
// stream.
bool ZipPackageBeginsWith(ZipPackage* package, const char* bytes, int count) {
    auto* file = static_cast<BufferedPackage*>(package->file);
    if (!file || count <= 0 || count > 16) return false;
    const uint64_t position = file->position;
    uint8_t head[16];
    file->position = 0;
    const bool begins = ReadPackage(nullptr, file, head, uLong(count)) == uLong(count) && std::memcmp(head, bytes, size_t(count)) == 0;
    file->position = position;
    return begins;
}

// Moves the library's current entry. Stops at the first match; the budget of 0 does not matter, as
// nothing is inflated.
bool HasWantedZipEntry(ZipPackage* package, const char* const* wanted) {
    ZipExtraction x{nullptr, wanted, 0, 0, 0};
    for (int walk = unzGoToFirstFile(package->zip); walk == UNZ_OK; walk = unzGoToNextFile(package->zip)) {
        char name[kNameUnits + 1] = {};
        if (unzGetCurrentFileInfo(package->zip, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        name[kNameUnits] = 0;
        if (IsWanted(&x, name)) return true;
    }
    return false;
}

// Returns 1 when the directory could be walked and the budget held, otherwise 0. An entry that
// fails in another way ends the loop early without changing that result, so 1 does not mean that
// each wanted entry was written.
int ExtractZipEntries(ZipPackage* package, const wchar_t* folder, const char* const* wanted) {
    ZipExtraction x{folder, wanted, package->budget, 0, 0};
    unz_global_info global;
    int walk = unzGetGlobalInfo(package->zip, &global);
    if (walk == UNZ_OK) {
        walk = unzGoToFirstFile(package->zip);
        for (uLong i = 0; walk == UNZ_OK && i < global.number_entry; ++i) {
            if (i > 0) {
                walk = unzGoToNextFile(package->zip);
                if (walk != UNZ_OK) break;
            }
            if (ExtractZipEntry(package->zip, nullptr, &x) != UNZ_OK) break;
        }
        // The central directory's own end is the end of the walk.
        if (walk == UNZ_END_OF_LIST_OF_FILE) walk = UNZ_OK;
    }
    package->budget = x.budget;
    if (x.tooLarge) return 0;
    return walk == UNZ_OK ? 1 : 0;
}

namespace {

// The library's own steps, mirrored where an entry is inflated straight
// from the package file: compressed data is read in pieces of this size.
constexpr uint32_t kCompressedPiece = 16384;

struct WholeRead {
    int64_t filled;
    bool damaged;
};

// The open entry, stored or deflated and not encrypted, inflated into the
// room in one go and checked once: the same bytes and the same failures as
// the library's reading (which stops at the declared size, fails on data
// that breaks off or is damaged, and checks the sum only of an entry read
// to its declared size), without its copying and its check sum taken a
// piece at a time.
WholeRead InflateStraight(ZipPackage* package, const unz_file_info64& info, uint8_t* room, int64_t declared) {
    auto* file = static_cast<BufferedPackage*>(package->file);
    const bool stored = info.compression_method == 0;
    z_stream z{};
    // Negative window bits select raw deflate, as zip entries carry no zlib header.
    if (!stored && inflateInit2(&z, -MAX_WBITS) != Z_OK) return {0, true};
    auto* input = static_cast<uint8_t*>(AllocMem(kCompressedPiece, kMemNoZero));
    bool failed = !input;
    uint64_t compressedLeft = info.compressed_size;
    // The data is read from the shared stream directly, starting where the library found the
    // entry's compressed bytes.
    file->position = unzGetCurrentFileZStreamPos64(package->zip);
    z.next_out = room;
    // The declared size bounds the output, so nothing is written past the room however much the
    // data would inflate to.
    z.avail_out = uInt(declared);
    while (!failed && z.avail_out > 0) {
        if (z.avail_in == 0 && compressedLeft > 0) {
            const uInt piece = compressedLeft < kCompressedPiece ? uInt(compressedLeft) : kCompressedPiece;
            if (ReadPackage(nullptr, file, input, piece) != piece) {
                failed = true;
                break;
            }
            compressedLeft -= piece;
            z.next_in = input;
            z.avail_in = piece;
        }
        if (stored) {
            if (z.avail_in == 0) break;
            const uInt n = z.avail_in < z.avail_out ? z.avail_in : z.avail_out;
            std::memcpy(z.next_out, z.next_in, n);
            z.next_in += n;
            z.next_out += n;
            z.avail_in -= n;
            z.avail_out -= n;
            continue;
        }
        int step = inflate(&z, Z_SYNC_FLUSH);
        if (step >= 0 && z.msg) step = Z_DATA_ERROR;
        if (step == Z_STREAM_END) break;
        // Running out of input before the end gives Z_BUF_ERROR, as inflate can make no progress,
        // and so counts as a failure.
        if (step != Z_OK) failed = true;
    }
    const int64_t made = z.next_out - room;
    if (!stored) inflateEnd(&z);
    FreeMem(input);
    // A failure loses the piece the library was reading when it came.
    if (failed) return {made / kCopyBufferSize * kCopyBufferSize, true};
    // The library has seen none of these bytes and cannot check them when the entry is closed, so
    // the sum is taken here.
    return {made, made == declared && ZipCrc32(0, room, size_t(made)) != uint32_t(info.crc)};
}

// The open entry inflated whole into the reader's room: 1 read and
// checked, -1 damaged, 0 when the entry does not fit the room's terms. It
// is read as an entry handed over piece by piece would be, so that damaged
// data ends it at the same place.
int ReadWholeZipEntry(ZipPackage* package, const ZipEntryReader& reader) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(package->zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return 0;
    const int64_t declared = int64_t(info.uncompressed_size);
    // Returning 0 leaves the entry open and unread, so that ReadZipEntry can still read it in
    // pieces. Past the room's allocation the entry is always closed here.
    if (declared < 0 || declared > kZipWholeEntryBytes || declared > package->budget) return 0;
    uint8_t* room = reader.room(reader.context, int(declared));
    if (!room) return 0;
    WholeRead read{0, false};
    if (package->file && (info.compression_method == 0 || info.compression_method == Z_DEFLATED) && !(info.flag & 1)) {
        read = InflateStraight(package, info, room, declared);
    } else {
        // The library never inflates past the declared size.
        while (read.filled < declared) {
            const int64_t left = declared - read.filled;
            const int got =
                unzReadCurrentFile(package->zip, room + read.filled, unsigned(left < kCopyBufferSize ? left : kCopyBufferSize));
            if (got <= 0) {
                read.damaged = got < 0;
                break;
            }
            read.filled += got;
        }
    }
    package->budget -= read.filled;
    if (unzCloseCurrentFile(package->zip) != UNZ_OK) read.damaged = true;
    if (read.damaged) {
        // What was read before the damage is still handed over, but with the last argument false,
        // so the reader is never told that it is complete.
        reader.sink(reader.context, room, int(read.filled), false);
        return -1;
    }
    return reader.sink(reader.context, room, int(read.filled), true) ? 1 : -1;
}

}  // namespace

// Returns 1 when the entry was read and accepted, 0 when there is none of that name and -1 for
// other failures. The sink may receive pieces before damage is found, so the reader should treat
// them as provisional until a call with true arrives.
int ReadZipEntry(ZipPackage* package, const char* name, const ZipEntryReader& reader) {
    // The 2 asks minizip to compare names without regard to case.
    if (unzLocateFile(package->zip, name, 2) != UNZ_OK) return 0;
    if (unzOpenCurrentFilePassword(package->zip, nullptr) != UNZ_OK) return -1;
    if (reader.room)
        if (const int whole = ReadWholeZipEntry(package, reader); whole != 0) return whole;
    auto* buffer = static_cast<uint8_t*>(AllocMem(kCopyBufferSize, 0));
    int result = buffer ? 1 : -1;
    while (result == 1) {
        const int got = unzReadCurrentFile(package->zip, buffer, kCopyBufferSize);
        if (got < 0 || got > package->budget) {
            result = -1;
            break;
        }
        package->budget -= got;
        // The end of the data is known only once it has been checked.
        if (got == 0) {
            // Closed before the last sink call, because closing gives the verdict on the check
            // sum; with a bad sum that call is not made. This path has released everything, hence
            // its own return.
            if (unzCloseCurrentFile(package->zip) != UNZ_OK || !reader.sink(reader.context, buffer, 0, true))
                result = -1;
            FreeMem(buffer);
            return result;
        }
        if (!reader.sink(reader.context, buffer, got, false)) result = -1;
    }
    unzCloseCurrentFile(package->zip);
    FreeMem(buffer);
    return result;
}
