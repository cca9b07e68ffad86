// Content tests. Every test works on the first bytes of the file, read
// once through the file layer; compound files are opened with our own
// compound-file reader to look for the Word stream.
#include "nativefmt/file_detect.h"

#include <objbase.h>
#include <windows.h>

#include <cstring>

#include "base/byte_order.h"
#include "base/compound_storage.h"
#include "base/file_layer.h"
#include "base/memory.h"

namespace {

// Enough for every signature below, for a ZIP package's first entries and
// for the text and markup heuristics.
constexpr int32_t kHeadBytes = 16384;

bool StartsWith(const uint8_t* data, int32_t size, const char* text) {
    int32_t n = int32_t(strlen(text));
    return size >= n && memcmp(data, text, size_t(n)) == 0;
}

bool HasNativeKind(uint16_t kind) { return kind == 0 || kind == 7 || kind == 14 || kind == 15; }

uint16_t SwappedWord(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }

// Another program (a scanner, a backup) may hold the file for a moment:
// an existing file that does not open is tried again for up to two
// seconds.
constexpr int kOpenAttempts = 80;
constexpr DWORD kOpenRetryMs = 25;

FileObject* OpenForReading(const wchar_t* path) {
    for (int attempt = 1;; ++attempt) {
        FileObject* file = FileOpen(path, L"rb");
        if (file || attempt >= kOpenAttempts || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return file;
        Sleep(kOpenRetryMs);
    }
}

struct FileHead {
    uint8_t* data;
    int32_t size;      // bytes read, at most kHeadBytes
    int32_t fileSize;
};

bool ReadHead(const wchar_t* path, FileHead* head) {
    head->data = nullptr;
    head->size = 0;
    head->fileSize = 0;
    FileObject* file = OpenForReading(path);
    if (!file) return false;
    head->fileSize = GetFileObjectSize(file);
    int32_t want = head->fileSize > 0 && head->fileSize < kHeadBytes ? head->fileSize : kHeadBytes;
    head->data = static_cast<uint8_t*>(AllocMem(uint32_t(want)));
    if (head->data) {
        int32_t got = FileRead(head->data, 1, want, file);
        head->size = got > 0 ? got : 0;
    }
    FileClose(file);
    return head->data != nullptr;
}

bool IsCompoundSignature(const uint8_t* d, int32_t n) {
    static const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    return n >= 8 && memcmp(d, kSignature, 8) == 0;
}

// When the compound reader refuses a damaged file, its first directory
// sector may still name the Word stream: such a file is a damaged Word
// document, for the Word import to report.
bool FirstDirectorySectorNamesWordStream(const wchar_t* path, const uint8_t* header, int32_t headerSize) {
    if (headerSize < 512) return false;
    uint16_t shift = LoadU16(header + 30);
    if (shift != 9 && shift != 12) return false;
    uint32_t sectorSize = 1u << shift;
    uint32_t first = LoadU32(header + 48);
    if (first >= 0xFFFFFFFAu) return false;
    int64_t offset = (int64_t(first) + 1) * sectorSize;
    FileObject* file = OpenForReading(path);
    if (!file) return false;
    bool found = false;
    uint8_t* sector = static_cast<uint8_t*>(AllocMem(sectorSize));
    if (sector && offset + sectorSize <= int64_t(GetFileObjectSize(file)) && FileSeek(file, int32_t(offset), 0) == 0 &&
        FileRead(sector, 1, int32_t(sectorSize), file) == int32_t(sectorSize)) {
        static const char kName[] = "WordDocument";
        for (uint32_t entry = 0; entry + 128 <= sectorSize && !found; entry += 128) {
            const uint8_t* e = sector + entry;
            if (LoadU16(e + 64) != 26 || e[66] != 2) continue;  // name length with its terminator, stream
            bool same = true;
            for (int i = 0; i < 12 && same; ++i) same = LoadU16(e + 2 * i) == uint16_t(kName[i]);
            found = same;
        }
    }
    FreeMem(sector);
    FileClose(file);
    return found;
}

FileContentClass ClassifyCompound(const wchar_t* path, const uint8_t* header, int32_t headerSize) {
    StorageRef* root = nullptr;
    HRESULT opened = STG_E_SHAREVIOLATION;
    for (int attempt = 1; attempt <= kOpenAttempts && opened == STG_E_SHAREVIOLATION; ++attempt) {
        if (attempt > 1) Sleep(kOpenRetryMs);
        opened = OpenCompoundStorage(path, nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, &root);
    }
    if (opened != S_OK || !root)
        return FirstDirectorySectorNamesWordStream(path, header, headerSize) ? kContentWord : kContentDamagedCompound;
    StreamRef* stream = nullptr;
    HRESULT found = root->OpenStream(L"WordDocument", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (stream) stream->Release();
    root->Release();
    return found == S_OK ? kContentWord : kContentOtherCompound;
}

// Word for DOS and Word for Windows 1 and 2 start with a word of their own
// and are not compound files.
bool IsOldWord(const uint8_t* d, int32_t n) {
    if (n < 4) return false;
    if (d[0] == 0x31 && d[1] == 0xBE && d[2] == 0 && d[3] == 0) return true;
    return (d[0] == 0x9B || d[0] == 0xDB) && d[1] == 0xA5;
}

bool MimetypeIsText(const uint8_t* d, int32_t n) {
    static const char* const kTypes[] = {"application/vnd.oasis.opendocument.text", "application/vnd.sun.xml.writer"};
    for (const char* type : kTypes)
        if (StartsWith(d, n, type)) return true;
    return false;
}

// Walks the local headers of a ZIP package within the bytes read: a text
// package names "mimetype" first (stored, uncompressed) or at least holds a
// "content.xml" beside no "word/" part.
FileContentClass ClassifyZip(const uint8_t* d, int32_t n) {
    int32_t at = 0;
    bool content = false;
    for (int entries = 0; entries < 64 && at + 30 <= n && LoadU32(d + at) == 0x04034B50; ++entries) {
        uint32_t compressed = LoadU32(d + at + 18);
        uint16_t nameLength = LoadU16(d + at + 26);
        uint16_t extraLength = LoadU16(d + at + 28);
        int64_t dataAt = int64_t(at) + 30 + nameLength + extraLength;
        if (at + 30 + nameLength > n) break;
        const char* name = reinterpret_cast<const char*>(d + at + 30);
        if (nameLength == 8 && memcmp(name, "mimetype", 8) == 0 && dataAt < n) {
            // Stored as is, or deflated into one stored block (5 bytes of
            // block head before the text).
            uint16_t method = LoadU16(d + at + 8);
            int64_t textAt = dataAt;
            if (method == 8 && (d[dataAt] & 6) == 0) textAt += 5;
            if (textAt >= n) break;
            return MimetypeIsText(d + textAt, int32_t(n - textAt)) ? kContentOpenDocument : kContentOtherZip;
        }
        if (nameLength == 11 && memcmp(name, "content.xml", 11) == 0) content = true;
        if (nameLength >= 5 && memcmp(name, "word/", 5) == 0) return kContentOtherZip;
        // Sizes after the data (bit 3) are unknown here: stop walking.
        if (LoadU16(d + at + 6) & 8) break;
        int64_t next = dataAt + compressed;
        if (next > n) break;
        at = int32_t(next);
    }
    return content ? kContentOpenDocument : kContentOtherZip;
}

bool IsPicture(const uint8_t* d, int32_t n) {
    if (n >= 14 && d[0] == 'B' && d[1] == 'M') return true;
    if (StartsWith(d, n, "GIF87a") || StartsWith(d, n, "GIF89a")) return true;
    if (StartsWith(d, n, "\x89PNG\r\n\x1a\n")) return true;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return true;
    if (StartsWith(d, n, "II*") && n >= 4 && d[3] == 0) return true;
    if (n >= 4 && memcmp(d, "MM\0*", 4) == 0) return true;
    if (n >= 4 && LoadU32(d) == 0x9AC6CDD7) return true;  // placeable metafile
    if (n >= 18 && (LoadU16(d) == 1 || LoadU16(d) == 2) && LoadU16(d + 2) == 9 &&
        (LoadU16(d + 4) == 0x100 || LoadU16(d + 4) == 0x300))
        return true;  // metafile without the placeable head
    if (n >= 8 && LoadU32(d) == 1) {
        uint32_t headerSize = LoadU32(d + 4);
        if ((n >= 44 && LoadU32(d + 40) == 0x464D4520) || (headerSize >= 80 && headerSize % 4 == 0)) return true;
    }
    if (n >= 4 && d[0] == 0x0A && d[1] <= 5 && d[1] != 1 &&
        (d[3] == 1 || d[3] == 2 || d[3] == 4 || d[3] == 8))
        return true;  // PCX
    if (n >= 12 && memcmp(d, "FORM", 4) == 0 && (memcmp(d + 8, "ILBM", 4) == 0 || memcmp(d + 8, "PBM ", 4) == 0))
        return true;
    if (n >= 4 && LoadU32BE(d) == 0x59A66A95) return true;  // Sun raster
    if (n >= 3 && d[0] == 'P' && d[1] >= '1' && d[1] <= '6' && (d[2] == ' ' || d[2] == '\n' || d[2] == '\r' || d[2] == '\t' || (d[2] >= '0' && d[2] <= '9')))
        return true;  // portable any-map
    if (StartsWith(d, n, "#define")) {
        for (int32_t i = 7; i + 6 <= n && i < 256 && d[i] != '\n'; ++i)
            if (memcmp(d + i, "_width", 6) == 0) return true;  // X bitmap
    }
    if (n >= 2048 + 7 && memcmp(d + 2048, "PCD_IPI", 7) == 0) return true;
    if (StartsWith(d, n, "PCD_OPA")) return true;
    // GEM raster: version 1 or 2, header length, planes, pattern length.
    if (n >= 16) {
        uint16_t version = LoadU16BE(d), headerWords = LoadU16BE(d + 2), planes = LoadU16BE(d + 4);
        uint16_t patternLength = LoadU16BE(d + 6), width = LoadU16BE(d + 12), height = LoadU16BE(d + 14);
        if ((version == 1 || version == 2) && headerWords >= 8 && headerWords <= 1024 && planes >= 1 && planes <= 32 &&
            patternLength >= 1 && patternLength <= 8 && width > 0 && height > 0)
            return true;
    }
    // Targa has no signature: a newer file ends in its footer, an older one
    // is judged by a consistent header.
    if (n >= 18) {
        uint8_t mapType = d[1], imageType = d[2], depth = d[16];
        bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 ||
                         imageType == 11;
        bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
        if (mapType <= 1 && knownType && knownDepth && LoadU16(d + 12) > 0 && LoadU16(d + 14) > 0) {
            bool mapped = imageType == 1 || imageType == 9;
            if (mapped == (mapType == 1)) return true;
        }
    }
    return false;
}

bool IsDbaseTable(const uint8_t* d, int32_t n) {
    static const uint8_t kVersions[] = {0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43, 0x63,
                                        0x83, 0x8B, 0x8E, 0xCB, 0xF5, 0xFB};
    if (n < 32 || !memchr(kVersions, d[0], sizeof kVersions)) return false;
    uint8_t month = d[2], day = d[3];
    uint16_t headerLength = LoadU16(d + 8), recordLength = LoadU16(d + 10);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && headerLength >= 33 && recordLength >= 1;
}

// A dBASE memo file: the next free block in its first word, a block size
// of 512 (or the one stored at 20), and a size that fits that block count.
bool IsDbaseMemo(const uint8_t* d, int32_t n, int32_t fileSize) {
    if (n < 512 || fileSize < 512 || LoadU32(d + 4) != 0) return false;
    uint32_t next = LoadU32(d);
    uint32_t block = LoadU16(d + 20);
    if (block < 64 || block > 32768) block = 512;
    if (next < 1 || next > 0x00FFFFFF) return false;
    int64_t end = int64_t(next) * block;
    if (end < fileSize || end - int64_t(block) * 2 >= fileSize) return false;
    int zeros = 0;
    for (int32_t i = 24; i < 512; ++i) zeros += d[i] == 0;
    return zeros >= 440;
}

// The bytes as 8-bit text: UTF-16 (marked or alternating zero bytes)
// narrowed to its low bytes, UTF-8 without its mark.
int32_t NarrowText(const uint8_t* d, int32_t n, char* out, int32_t capacity, bool* isUtf16) {
    *isUtf16 = false;
    int32_t step = 1, first = 0;
    bool high = false;
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xFE && d[2] == 0 && d[3] == 0) {
        step = 4;
        first = 4;
    } else if (n >= 2 && ((d[0] == 0xFF && d[1] == 0xFE) || (d[0] == 0xFE && d[1] == 0xFF))) {
        step = 2;
        first = 2;
        high = d[0] == 0xFE;
    } else if (n >= 3 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF) {
        first = 3;
    } else if (n >= 8) {
        int evenZeros = 0, oddZeros = 0, pairs = 0;
        for (int32_t i = 0; i + 1 < n && pairs < 512; i += 2, ++pairs) {
            evenZeros += d[i] == 0;
            oddZeros += d[i + 1] == 0;
        }
        // Latin text leaves most high bytes zero, the low bytes almost never.
        if (oddZeros * 10 >= pairs * 4 && evenZeros * 20 < pairs) step = 2;
        if (evenZeros * 10 >= pairs * 4 && oddZeros * 20 < pairs) {
            step = 2;
            high = true;
        }
    }
    *isUtf16 = step == 2;
    int32_t count = 0;
    for (int32_t i = first + (high ? 1 : 0); i < n && count < capacity; i += step) out[count++] = char(d[i]);
    return count;
}

bool ContainsNoCase(const char* text, int32_t n, const char* word) {
    int32_t w = int32_t(strlen(word));
    for (int32_t i = 0; i + w <= n; ++i) {
        int32_t k = 0;
        while (k < w && (text[i + k] | 0x20) == (word[k] | 0x20)) ++k;
        if (k == w) return true;
    }
    return false;
}

bool LooksLikeHtml(const char* t, int32_t n) {
    static const char* const kTags[] = {"<!doctype html", "<html", "<head", "<body", "<title", "<meta ",
                                        "<table", "<p>", "<div", "<font", "<br>", "<h1", "<a href", "<img "};
    int32_t window = n < 2048 ? n : 2048;
    for (const char* tag : kTags)
        if (ContainsNoCase(t, window, tag)) return true;
    return false;
}

// Plain text: few control bytes besides tabs, line ends, form feeds and
// the end-of-file mark.
bool LooksLikeText(const char* t, int32_t n) {
    int32_t controls = 0;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t c = uint8_t(t[i]);
        if ((c < 0x20 && c != 9 && c != 10 && c != 13 && c != 12 && c != 0x1A && c != 0x1B) || c == 0x7F) ++controls;
    }
    return controls * 10 <= n || controls <= 4;
}

}  // namespace

int32_t DetectFileTypeOfBytes(const uint8_t* data, int32_t size) {
    // Only the native check needs a whole header; an RTF file may be
    // shorter than one.
    if (size >= kNativeFileHeaderSize) {
        uint32_t magic = LoadU32(data);
        if (magic == kNativeMagic || magic == kNativeSwappedMagic) {
            uint16_t kind = LoadU16(data + 6);
            if (magic == kNativeSwappedMagic) kind = SwappedWord(kind);
            if (HasNativeKind(kind)) return kDetectedNative;
        }
    }
    if (StartsWith(data, size, "{\\pwd")) return kDetectedPocketWord;
    if (StartsWith(data, size, "{\\rtf")) return kDetectedRtf;
    return kDetectedOther;
}

FileObject* OpenFileForDetection(const wchar_t* path) { return OpenForReading(path); }

int32_t DetectFileType(FileObject* file) {
    uint8_t head[kNativeFileHeaderSize];
    int32_t result = kDetectedOther;
    const int32_t read = FileSeek(file, 0, 0) == 0 ? FileRead(head, 1, kNativeFileHeaderSize, file) : 0;
    if (read > 0) result = DetectFileTypeOfBytes(head, read);
    FileSeek(file, 0, 0);
    return result;
}

FileContentClass ClassifyFileContent(const wchar_t* path) {
    FileHead head;
    if (!ReadHead(path, &head)) return kContentUnknown;
    const uint8_t* d = head.data;
    int32_t n = head.size;
    FileContentClass result = kContentUnknown;
    switch (DetectFileTypeOfBytes(d, n)) {
    case kDetectedNative: result = kContentNative; break;
    case kDetectedRtf: result = kContentRtf; break;
    case kDetectedPocketWord: result = kContentPocketWord; break;
    default: break;
    }
    if (result == kContentUnknown) {
        if (StartsWith(d, n, "{\\pwi")) result = kContentPocketWordInk;
        else if (StartsWith(d, n, "{\\rtf")) result = kContentRtf;  // shorter than the native header
        else if (StartsWith(d, n, "{\\pwd")) result = kContentPocketWord;
        else if (IsCompoundSignature(d, n)) result = ClassifyCompound(path, d, n);
        else if (IsOldWord(d, n)) result = kContentOldWord;
        else if (n >= 4 && LoadU32(d) == 0x04034B50) result = ClassifyZip(d, n);
        else if (IsPicture(d, n)) result = kContentPicture;
        else if (IsDbaseTable(d, n) || IsDbaseMemo(d, n, head.fileSize)) result = kContentDatabase;
        else {
            char* text = static_cast<char*>(AllocMem(uint32_t(n + 1)));
            if (text) {
                bool utf16 = false;
                int32_t count = NarrowText(d, n, text, n, &utf16);
                int32_t skip = 0;
                while (skip < count && (text[skip] == ' ' || text[skip] == '\t' || text[skip] == '\r' || text[skip] == '\n'))
                    ++skip;
                if (LooksLikeHtml(text, count)) result = kContentHtml;
                else if (count - skip >= 5 && memcmp(text + skip, "<?xml", 5) == 0) result = kContentXml;
                else if (LooksLikeText(text, count)) result = kContentText;
                FreeMem(text);
            }
        }
    }
    FreeMem(head.data);
    return result;
}

const char* FileContentClassName(FileContentClass value) {
    static const char* const kNames[] = {"unknown", "native",   "rtf",        "pocket-word",    "pocket-word-ink",
                                         "word",    "damaged-compound", "other-compound", "old-word",
                                         "opendocument", "other-zip", "xml", "html", "picture", "database", "text"};
    int32_t i = int32_t(value);
    return i >= 0 && i < int32_t(sizeof kNames / sizeof kNames[0]) ? kNames[i] : "unknown";
}
