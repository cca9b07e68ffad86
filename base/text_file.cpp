#include "base/text_file.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/file_layer.h"
#include "base/file_text_standins.h"
#include "base/files_by_name.h"
#include "base/memory.h"

namespace {

const int kReserve[6] = {1, 6, 2, 2, 4, 4};

int Reserve(const TextFile* t) { return t->encoding < 6 ? kReserve[t->encoding] : 1; }

// Writes what waits in the buffer; 0, or -1 when not all of it was written
// (the buffer is then discarded and the failure remembered).
int WriteBuffer(TextFile* t) {
    if (t->writeCount <= 0) return 0;
    int32_t n = t->writeCount;
    int32_t written = FileWrite(t->buffer, 1, n, t->file);
    t->writeCount = 0;
    if (written != n) {
        t->writeFailed = 1;
        return -1;
    }
    t->base += n;
    return 0;
}

const uint16_t kNoLineStart[] = {
    0x0021, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0x00A8, 0x00B7, 0x02C7,
    0x02C9, 0x2015, 0x2016, 0x2019, 0x201D, 0x2026, 0x2236, 0x3001, 0x3002, 0x3003, 0x3005, 0x3009,
    0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0xFF01, 0xFF02, 0xFF07, 0xFF09, 0xFF0C, 0xFF0E,
    0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF40, 0xFF5C, 0xFF5D, 0xFF5E, 0xFFE0};
const uint16_t kNoLineEnd[] = {0x0028, 0x005B, 0x007B, 0x00B7, 0x2018, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E,
                               0x3010, 0x3014, 0x3016, 0xFF08, 0xFF0E, 0xFF3B, 0xFF5B, 0xFFE1, 0xFFE5};
static_assert(sizeof(kNoLineStart) / sizeof(kNoLineStart[0]) == 45);
static_assert(sizeof(kNoLineEnd) / sizeof(kNoLineEnd[0]) == 19);

struct FoldRange {
    uint16_t first, last;
    wchar_t base;
};
const FoldRange kFoldRanges[] = {
    {0x00C0, 0x00C6, L'A'}, {0x00C8, 0x00CB, L'E'}, {0x00CC, 0x00CF, L'I'}, {0x00D2, 0x00D5, L'O'},
    {0x00D9, 0x00DB, L'U'}, {0x00E0, 0x00E5, L'a'}, {0x00E8, 0x00EB, L'e'}, {0x00EC, 0x00EF, L'i'},
    {0x00F2, 0x00F5, L'o'}, {0x00F9, 0x00FB, L'u'}, {0x0100, 0x0105, L'A'}, {0x0106, 0x010D, L'C'},
    {0x010E, 0x0111, L'D'}, {0x0112, 0x011B, L'E'}, {0x011C, 0x0123, L'G'}, {0x0124, 0x0127, L'H'},
    {0x0128, 0x0131, L'I'}, {0x0134, 0x0135, L'J'}, {0x0136, 0x0137, L'K'}, {0x0139, 0x0142, L'L'},
    {0x0143, 0x0149, L'N'}, {0x014C, 0x0153, L'O'}, {0x0154, 0x0159, L'R'}, {0x015A, 0x0161, L'S'},
    {0x0162, 0x0167, L'T'}, {0x0168, 0x0173, L'U'}, {0x0174, 0x0175, L'W'}, {0x0176, 0x0178, L'Y'},
    {0x0179, 0x017E, L'Z'}, {0x01A0, 0x01A1, L'O'}, {0x01AF, 0x01B0, L'U'}, {0x01CD, 0x01CE, L'A'},
    {0x01CF, 0x01D0, L'I'}, {0x01D1, 0x01D2, L'O'}, {0x01D3, 0x01DC, L'U'}, {0x01FA, 0x01FD, L'A'},
    {0x01FE, 0x01FF, L'O'}, {0x1E80, 0x1E85, L'W'}, {0x1EA0, 0x1EB7, L'A'}, {0x1EB8, 0x1EC7, L'E'},
    {0x1EC8, 0x1ECB, L'I'}, {0x1ECC, 0x1EE3, L'O'}, {0x1EE4, 0x1EF1, L'U'}, {0x1EF2, 0x1EF9, L'Y'},
    {0x00C7, 0x00C7, L'C'}, {0x00D0, 0x00D0, L'D'}, {0x00D1, 0x00D1, L'N'}, {0x00D8, 0x00D8, L'O'},
    {0x00E7, 0x00E7, L'c'}, {0x00F1, 0x00F1, L'n'}, {0x00F8, 0x00F8, L'o'}, {0x00FD, 0x00FD, L'y'},
    {0x00FF, 0x00FF, L'y'},
};

}  // namespace

TextFile* OpenTextFile(const wchar_t* path, uint32_t flags) {
    if (!path || !path[0]) return nullptr;
    auto* t = static_cast<TextFile*>(AllocMem(sizeof(TextFile)));
    if (!t) return nullptr;
    uint32_t mode = flags & kTextModeMask;
    bool existing = mode == kTextAppend && FileExists(path);
    const wchar_t* fileMode = mode == kTextWrite ? L"wb" : mode == kTextAppend ? (existing ? L"rb+" : L"wb") : L"rb";
    t->file = FileOpen(path, fileMode);
    if (!t->file) {
        FreeMem(t);
        return nullptr;
    }
    t->flags = flags;
    t->codePage = filetext::CurrentCodePage();
    if (mode == kTextRead || existing) {
        uint8_t mark[4];
        int32_t n = FileRead(mark, 1, 4, t->file);
        uint32_t encoding = kTextAnsi;
        int32_t skip = 0;
        if (n == 4 && mark[0] == 0 && mark[1] == 0 && mark[2] == 0xFE && mark[3] == 0xFF) encoding = kTextUtf32Be, skip = 4;
        else if (n == 4 && mark[0] == 0xFF && mark[1] == 0xFE && mark[2] == 0 && mark[3] == 0) encoding = kTextUtf32Le, skip = 4;
        else if (n >= 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) encoding = kTextUtf8, skip = 3;
        else if (n >= 2 && mark[0] == 0xFE && mark[1] == 0xFF) encoding = kTextUtf16Be, skip = 2;
        else if (n >= 2 && mark[0] == 0xFF && mark[1] == 0xFE) encoding = kTextUtf16Le, skip = 2;
        t->encoding = encoding;
        if (mode == kTextAppend) {
            FileSeek(t->file, 0, 2);
            t->base = FileTell(t->file);
        } else {
            FileSeek(t->file, skip, 0);
            t->base = skip;
        }
    } else {
        t->encoding = flags & kTextEncodingMask;
        if (t->encoding > kTextUtf32Be) t->encoding = kTextAnsi;
        static const uint8_t kMarks[6][4] = {{0}, {0xEF, 0xBB, 0xBF}, {0xFF, 0xFE}, {0xFE, 0xFF},
                                             {0xFF, 0xFE, 0, 0}, {0, 0, 0xFE, 0xFF}};
        static const int kMarkLength[6] = {0, 3, 2, 2, 4, 4};
        int length = kMarkLength[t->encoding];
        if (length && FileWrite(kMarks[t->encoding], length, 1, t->file) != 1) {
            FileClose(t->file);
            FreeMem(t);
            return nullptr;
        }
        t->base = length;
    }
    return t;
}

int32_t FlushTextFile(TextFile* t) {
    if (!t) return -1;
    int written = WriteBuffer(t);
    int32_t flushed = FileFlush(t->file);
    // Bytes that never reached the file are a failed flush.
    if (written != 0 || t->writeFailed) return -1;
    return flushed;
}

int32_t CloseTextFile(TextFile* t) {
    if (!t) return -1;
    int written = WriteBuffer(t);
    bool failed = written != 0 || t->writeFailed;
    int32_t result = FileClose(t->file);
    FreeMem(t);
    return failed ? -1 : result;
}

int32_t GetTextFileError(TextFile* t) {
    if (!t) return -1;
    return t->writeFailed ? -1 : FileError(t->file);
}

namespace {

// A character beyond the BMP read as a pair: the high surrogate is
// returned, the low one waits in the push-back slot.
uint16_t SplitSurrogates(TextFile* t, uint32_t cp) {
    cp -= 0x10000;
    t->pushedBack = uint16_t(0xDC00 | (cp & 0x3FF));
    t->hasPushedBack = 1;
    return uint16_t(0xD800 | (cp >> 10));
}

// Writing UTF-8: a high surrogate waits (in the push-back slot, which a
// file being written does not use) for its low partner, and the pair is
// written as one four-byte sequence. True when the unit was taken here;
// *n is then the number of bytes to write (0 while waiting).
bool PairSurrogates(TextFile* t, uint16_t c, int* n, uint8_t* bytes) {
    if (c >= 0xD800 && c <= 0xDBFF) {
        t->pushedBack = c;
        t->hasPushedBack = 1;
        *n = 0;
        return true;
    }
    if (c >= 0xDC00 && c <= 0xDFFF && t->hasPushedBack) {
        const uint32_t cp = 0x10000 + ((uint32_t(t->pushedBack) - 0xD800) << 10) + (c - 0xDC00);
        t->hasPushedBack = 0;
        bytes[0] = uint8_t(0xF0 | (cp >> 18));
        bytes[1] = uint8_t(0x80 | ((cp >> 12) & 0x3F));
        bytes[2] = uint8_t(0x80 | ((cp >> 6) & 0x3F));
        bytes[3] = uint8_t(0x80 | (cp & 0x3F));
        *n = 4;
        return true;
    }
    return false;
}

// 0xFFFF answers the end of the file: the noncharacter U+FFFF read from
// one becomes the replacement character, so the text goes on after it.
constexpr uint16_t kReplacementCharacter = 0xFFFD;
uint16_t ReadCharacter(uint16_t c) { return c == 0xFFFF ? kReplacementCharacter : c; }

}  // namespace

uint16_t ReadTextChar(TextFile* t) {
    if (t->hasPushedBack) {
        t->hasPushedBack = 0;
        return t->pushedBack;
    }
    if (t->readIndex > t->fill - Reserve(t)) {
        int32_t left = t->fill - t->readIndex;
        if (left < 0) left = 0;
        t->base += t->readIndex;
        std::memmove(t->buffer, t->buffer + t->readIndex, size_t(left));
        t->fill = left;
        t->readIndex = 0;
        int32_t got = FileRead(t->buffer + t->fill, 1, 4096, t->file);
        if (got > 0) t->fill += got;
    }
    if (t->readIndex >= t->fill) return 0xFFFF;
    const uint8_t* p = t->buffer + t->readIndex;
    int32_t available = t->fill - t->readIndex;
    switch (t->encoding) {
    case kTextUtf8: {
        // A four-byte sequence is a character beyond the BMP: its high
        // surrogate now, the low one at the next read.
        if (p[0] >= 0xF0 && p[0] <= 0xF4 && available >= 4 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 &&
            (p[3] & 0xC0) == 0x80) {
            const uint32_t cp = (uint32_t(p[0] & 7) << 18) | (uint32_t(p[1] & 0x3F) << 12) |
                                (uint32_t(p[2] & 0x3F) << 6) | uint32_t(p[3] & 0x3F);
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                t->readIndex += 4;
                return SplitSurrogates(t, cp);
            }
        }
        int used = 0;
        uint16_t c = filetext::DecodeUtf8(p, available, &used);
        t->readIndex += used ? used : available;
        return ReadCharacter(c);
    }
    case kTextUtf16Le:
    case kTextUtf16Be:
        if (available < 2) {
            t->readIndex = t->fill;
            return 0xFFFF;
        }
        t->readIndex += 2;
        return ReadCharacter(t->encoding == kTextUtf16Le ? uint16_t(p[0] | (p[1] << 8)) : uint16_t((p[0] << 8) | p[1]));
    case kTextUtf32Le:
    case kTextUtf32Be:
        if (available < 4) {
            t->readIndex = t->fill;
            return 0xFFFF;
        }
        t->readIndex += 4;
        {
            const uint32_t cp = t->encoding == kTextUtf32Le
                                    ? uint32_t(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24))
                                    : uint32_t(p[3] | (p[2] << 8) | (p[1] << 16) | (uint32_t(p[0]) << 24));
            if (cp >= 0x10000 && cp <= 0x10FFFF) return SplitSurrogates(t, cp);
            return cp > 0xFFFF ? kReplacementCharacter : ReadCharacter(uint16_t(cp));
        }
    default: {
        int byte = p[0];
        t->readIndex += 1;
        if (t->flags & kTextDos) byte = filetext::OemToAnsi(byte);
        if (t->flags & kTextRaw) return uint16_t(byte);
        char in = char(byte);
        wchar_t out = 0;
        if (filetext::BytesToWide(t->codePage, &in, 1, &out, 1) != 1) return uint16_t(byte);
        return out;
    }
    }
}

int UngetTextChar(TextFile* t, uint16_t c) {
    t->pushedBack = c;
    t->hasPushedBack = 1;
    return 0;
}

int ReadTextLine(wchar_t* buffer, int capacity, TextFile* t) {
    for (int k = 0; k < capacity; ++k) {
        uint16_t c = ReadTextChar(t);
        if (c == 0xFFFF) {
            buffer[k] = 0;
            return k == 0 ? -1 : k + 1;
        }
        if (c == L'\n') {
            buffer[k] = 0;
            return k + 1;
        }
        if (c == L'\r') {
            buffer[k] = 0;
            uint16_t next = ReadTextChar(t);
            if (next != L'\n' && next != 0xFFFF) UngetTextChar(t, next);
            return k + 1;
        }
        buffer[k] = wchar_t(c);
    }
    uint16_t c = ReadTextChar(t);
    if (c == L'\r') {
        uint16_t next = ReadTextChar(t);
        if (next != L'\n' && next != 0xFFFF) UngetTextChar(t, next);
    } else if (c != L'\n' && c != 0xFFFF) {
        UngetTextChar(t, c);
    }
    return capacity;
}

int32_t TextFileTell(TextFile* t) { return t->base + t->readIndex - (t->hasPushedBack ? 1 : 0); }

int32_t TextFileSeek(TextFile* t, int32_t offset) {
    t->fill = t->readIndex = 0;
    t->hasPushedBack = 0;
    t->base = offset;
    return FileSeek(t->file, offset, 0);
}

int EncodeText(const wchar_t* text, int count, TextFile* t) {
    int done = 0;
    while (done < count) {
        int room = kTextBufferSize - t->writeCount;
        uint8_t* out = t->buffer + t->writeCount;
        switch (t->encoding) {
        case kTextUtf8:
            while (done < count && t->writeCount < kTextBufferSize - 6) {
                uint8_t bytes[4];
                const uint16_t c = uint16_t(text[done++]);
                int n;
                if (PairSurrogates(t, c, &n, bytes)) {
                    if (n == 0) continue;  // a high surrogate waits for its partner
                } else {
                    n = filetext::EncodeUtf8(c, bytes);
                }
                std::memcpy(t->buffer + t->writeCount, bytes, size_t(n));
                t->writeCount += n;
            }
            break;
        case kTextUtf16Le:
        case kTextUtf16Be:
            for (; done < count && room >= 2; room -= 2, out += 2, t->writeCount += 2) {
                uint16_t c = uint16_t(text[done++]);
                uint8_t lo = uint8_t(c), hi = uint8_t(c >> 8);
                out[0] = t->encoding == kTextUtf16Le ? lo : hi;
                out[1] = t->encoding == kTextUtf16Le ? hi : lo;
            }
            break;
        case kTextUtf32Le:
        case kTextUtf32Be:
            for (; done < count && room >= 4; room -= 4, out += 4, t->writeCount += 4) {
                uint16_t c = uint16_t(text[done++]);
                uint8_t lo = uint8_t(c), hi = uint8_t(c >> 8);
                if (t->encoding == kTextUtf32Le) {
                    out[0] = lo, out[1] = hi, out[2] = 0, out[3] = 0;
                } else {
                    out[0] = 0, out[1] = 0, out[2] = hi, out[3] = lo;
                }
            }
            break;
        default: {
            int take = count - done < room ? count - done : room;
            for (int i = 0; i < take; ++i) {
                int byte;
                if (t->flags & kTextRaw) {
                    byte = uint8_t(text[done + i]);
                } else {
                    char b = '?';
                    filetext::WideToBytes(t->codePage, text + done + i, 1, &b, 1);
                    byte = uint8_t(b);
                }
                if (t->flags & kTextDos) byte = filetext::AnsiToOem(byte);
                out[i] = uint8_t(byte);
            }
            t->writeCount += take;
            done += take;
            break;
        }
        }
        if (done < count && t->writeCount > 0) {
            if (WriteBuffer(t) != 0) return count - 1;
        }
    }
    return count;
}

int WriteTextChar(wchar_t c, TextFile* t) { return EncodeText(&c, 1, t); }

int WriteLineEnd(TextFile* t) {
    return (t->flags & kTextLfOnly) ? EncodeText(L"\n", 1, t) : EncodeText(L"\r\n", 2, t);
}

int WriteTextLine(const wchar_t* text, TextFile* t) {
    int result = EncodeText(text, int(wcslen(text)), t);
    if (!(t->flags & kTextNoLineEnd)) WriteLineEnd(t);
    return result;
}

int IsTextFile(TextFile* t) {
    if (t->encoding != kTextAnsi) return 1;
    int32_t saved = FileTell(t->file);
    uint8_t bytes[1000];
    FileSeek(t->file, 0, 0);
    int32_t n = FileRead(bytes, 1, 1000, t->file);
    FileSeek(t->file, saved, 0);
    if (n <= 0) return 1;
    if (n >= 4 && std::memcmp(bytes, "%PDF", 4) == 0) return 0;
    bool sawZero = false;
    for (int32_t i = 0; i < n; ++i) {
        if (bytes[i] == 0) sawZero = true;
        else if (sawZero) return 0;
    }
    return 1;
}

uint32_t GetTextFileCodePage(TextFile* t) { return t->codePage; }
void SetTextFileCodePage(TextFile* t, uint32_t codePage) { t->codePage = codePage; }

int IsNoLineStartChar(wchar_t c) {
    for (uint16_t x : kNoLineStart)
        if (x == c) return 1;
    return 0;
}

int IsNoLineEndChar(wchar_t c) {
    for (uint16_t x : kNoLineEnd)
        if (x == c) return 1;
    return 0;
}

wchar_t FoldAccentUpper(wchar_t c) {
    for (const FoldRange& r : kFoldRanges) {
        if (c >= r.first && c <= r.last) {
            c = r.base;
            break;
        }
    }
    return filetext::UpperChar(c);
}
