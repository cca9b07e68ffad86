#include "base/code_pages.h"

#include <windows.h>

#include <array>
#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"

int32_t CurrentCodePage = 1252;

// ------------------------------------------------------------ system

int MultiByteToWide(uint32_t codePage, const char* source, int sourceLength, wchar_t* target, int targetSize) {
    if (target && targetSize > 0) target[0] = 0;
    const int written = MultiByteToWideChar(codePage, 0, source, sourceLength, target, targetSize);
    if (written == 0 && target && targetSize > 0) target[0] = 0;
    return written;
}

int WideToMultiByte(uint32_t codePage, const wchar_t* source, int sourceLength, char* target, int targetSize) {
    if (codePage == kGuessCodePage) codePage = GuessCodePageOfWideText(source, sourceLength);
    if (target && targetSize > 0) target[0] = 0;
    const int written = WideCharToMultiByte(codePage, 0, source, sourceLength, target, targetSize, nullptr, nullptr);
    if (written == 0 && target && targetSize > 0) target[0] = 0;
    return written;
}

namespace {
struct GuessRow {
    uint32_t codePage;
    int highByte;
};
constexpr GuessRow kGuessTable[] = {{1252, 0}, {1250, 1}, {1251, 4}, {1253, 3},
                                    {1254, 0}, {1255, 5}, {1256, 6}, {874, 14}};
}  // namespace

uint32_t GuessCodePageOfWideText(const wchar_t* units, int count) {
    int counts[15] = {};
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const int high = uint16_t(units[i]) >> 8;
        if (high >= 1 && high <= 14) {
            ++counts[high];
            any = true;
        }
    }
    if (!any) return 0;
    int dominant = 1;
    for (int h = 2; h <= 14; ++h)
        if (counts[h] > counts[dominant]) dominant = h;
    for (const GuessRow& row : kGuessTable)
        if (row.highByte == dominant) return row.codePage;
    return 0;
}

// ------------------------------------------------------ character sets

uint32_t CharsetToCodePage(int charset) {
    switch (charset) {
        case 0: return 1252;
        case 2: return 42;
        case 77: return 2;
        case 128: return 932;
        case 129: return 949;
        case 130: return 1361;
        case 134: return 936;
        case 136: return 950;
        case 161: return 1253;
        case 162: return 1254;
        case 163: return 1258;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        case 238: return 1250;
        case 255: return 1;
        default: return 0;
    }
}

int GetDefaultCharset() { return 0; }

namespace {
struct ScriptWord {
    const wchar_t* word;
    int charset;
};
constexpr ScriptWord kScriptWords[] = {
    {L"ANSI", 0},     {L"Baltic", 186},   {L"CE", 238},         {L"CYR", 204},
    {L"Greek", 161},  {L"TUR", 162},      {L"Thai", 222},       {L"(Thai)", 222},
    {L"(Arabic)", 178}, {L"(Hebrew)", 177}, {L"(Vietnamese)", 163}, {L"Western", 0},
};
}  // namespace

int ScriptNameToCharset(const wchar_t* word) {
    for (const ScriptWord& entry : kScriptWords)
        if (CompareWideStrings(word, entry.word, 0) == 0) return entry.charset;
    return -1;
}

int StripCharsetSuffix(wchar_t** spaceAt, wchar_t* fontName) {
    wchar_t* space = std::wcsrchr(fontName, L' ');
    if (spaceAt) *spaceAt = space;
    if (!space || ScriptNameToCharset(space + 1) < 0) return 0;
    *space = 0;
    return 1;
}

void ApplyCharsetSuffix(wchar_t** spaceAt, wchar_t* faceName, uint8_t* charset) {
    wchar_t* space = std::wcsrchr(faceName, L' ');
    const int found = space ? ScriptNameToCharset(space + 1) : -1;
    if (spaceAt) *spaceAt = nullptr;
    if (found < 0) {
        *charset = uint8_t(GetDefaultCharset());
        return;
    }
    *charset = uint8_t(found);
    *space = 0;
    if (spaceAt) *spaceAt = space;
}

const wchar_t* CharsetToScriptName(int charset) {
    switch (charset) {
        case 2: case 77: case 128: case 129: case 130: case 134: case 136: case 255:
            return nullptr;
        case 186: return L"Baltic";
        case 238: return L"CE";
        case 204: return L"CYR";
        case 161: return L"Greek";
        case 162: return L"TUR";
        case 222: return L"Thai";
        case 178: return L"(Arabic)";
        case 177: return L"(Hebrew)";
        case 163: return L"(Vietnamese)";
        default: return L"ANSI";
    }
}

// ----------------------------------------------------- DOS code page 850

namespace {

// The characters of code page 850's bytes 0x80 to 0xFF.
constexpr uint16_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

struct Substitute {
    uint8_t from;
    uint8_t to;
};

// Where the other code page lacks the character (box drawing, typographic
// punctuation), and symbols for control codes.
constexpr Substitute kOemToAnsiSubstitutes[] = {
    {0x0F, 0xA4}, {0x14, 0xB6}, {0x15, 0xA7}, {0xB0, 0xA6}, {0xB1, 0xA6}, {0xB2, 0xA6}, {0xB3, 0xA6},
    {0xB4, 0xA6}, {0xB9, 0xA6}, {0xBA, 0xA6}, {0xCC, 0xA6}, {0xDB, 0xA6}, {0xFE, 0xA6}, {0xBB, 0x2B},
    {0xBC, 0x2B}, {0xBF, 0x2B}, {0xC0, 0x2B}, {0xC3, 0x2B}, {0xC5, 0x2B}, {0xC8, 0x2B}, {0xC9, 0x2B},
    {0xCE, 0x2B}, {0xD9, 0x2B}, {0xDA, 0x2B}, {0xC1, 0x2D}, {0xC2, 0x2D}, {0xC4, 0x2D}, {0xCA, 0x2D},
    {0xCB, 0x2D}, {0xCD, 0x2D}, {0xD5, 0x69}, {0xDC, 0x5F}, {0xDF, 0xAF}, {0xF2, 0x3D},
};
constexpr Substitute kAnsiToOemSubstitutes[] = {
    {0x80, 0x5F}, {0x81, 0x5F}, {0x8D, 0x5F}, {0x8F, 0x5F}, {0x90, 0x5F}, {0x9D, 0x5F}, {0x82, 0x27},
    {0x91, 0x27}, {0x92, 0x27}, {0x84, 0x22}, {0x93, 0x22}, {0x94, 0x22}, {0x85, 0x2E}, {0x86, 0xC5},
    {0x87, 0xCE}, {0x88, 0x5E}, {0x89, 0x25}, {0x8A, 0x53}, {0x8B, 0x3C}, {0x8C, 0x4F}, {0x8E, 0x5A},
    {0x95, 0x07}, {0x96, 0x2D}, {0x97, 0x2D}, {0x98, 0x7E}, {0x99, 0x54}, {0x9A, 0x73}, {0x9B, 0x3E},
    {0x9C, 0x6F}, {0x9E, 0x7A}, {0x9F, 0x59},
};

// Windows-1252 agrees with Latin-1 from 0xA0 on; of 0x80 to 0x9F only the
// florin is also in code page 850.
constexpr uint8_t kAnsiFlorin = 0x83;

constexpr int AnsiByteOf(uint16_t c) {
    if (c == 0x0192) return kAnsiFlorin;
    return c >= 0xA0 && c <= 0xFF ? c : -1;
}

constexpr std::array<uint8_t, 256> MakeOemToAnsi() {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = uint8_t(i);
    for (int i = 0; i < 128; ++i) {
        const int a = AnsiByteOf(kCp850High[i]);
        if (a >= 0) t[0x80 + i] = uint8_t(a);
    }
    for (const Substitute& s : kOemToAnsiSubstitutes) t[s.from] = s.to;
    return t;
}

constexpr std::array<uint8_t, 256> MakeAnsiToOem() {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = uint8_t(i);
    for (int i = 0; i < 128; ++i) {
        const int a = AnsiByteOf(kCp850High[i]);
        if (a >= 0) t[a] = uint8_t(0x80 + i);
    }
    for (const Substitute& s : kAnsiToOemSubstitutes) t[s.from] = s.to;
    return t;
}

constexpr std::array<uint8_t, 256> kOemToAnsi = MakeOemToAnsi();
constexpr std::array<uint8_t, 256> kAnsiToOem = MakeAnsiToOem();

}  // namespace

uint32_t OemToAnsiChar(uint32_t code) { return code < 256 ? kOemToAnsi[code] : code; }
uint32_t AnsiToOemChar(uint32_t code) { return code < 256 ? kAnsiToOem[code] : code; }

char* OemToAnsiString(char* text) { return OemToAnsiCopy(text, text); }
char* AnsiToOemString(char* text) { return AnsiToOemCopy(text, text); }

wchar_t* OemToAnsiWide(wchar_t* text) {
    for (wchar_t* p = text; *p; ++p) *p = wchar_t(OemToAnsiChar(uint16_t(*p)));
    return text;
}
wchar_t* AnsiToOemWide(wchar_t* text) {
    for (wchar_t* p = text; *p; ++p) *p = wchar_t(AnsiToOemChar(uint16_t(*p)));
    return text;
}

char* OemToAnsiCopy(const char* source, char* target) {
    size_t i = 0;
    for (; source[i]; ++i) target[i] = char(kOemToAnsi[uint8_t(source[i])]);
    target[i] = 0;
    return target;
}
char* AnsiToOemCopy(const char* source, char* target) {
    size_t i = 0;
    for (; source[i]; ++i) target[i] = char(kAnsiToOem[uint8_t(source[i])]);
    target[i] = 0;
    return target;
}

wchar_t* FixEuroSign(wchar_t* text) {
    for (wchar_t* p = text; *p; ++p)
        if (*p == 0x0080) *p = 0x20AC;
    return text;
}

// ---------------------------------------------------------------- UTF-8

namespace {

bool IsContinuation(uint32_t b) { return (b & 0xC0) == 0x80; }
bool IsHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One character from `available` units (each a byte value; a unit above
// 0xFF is no byte and ends a sequence). Surrogate values pass through so
// that text whose pairs were encoded unit by unit reads back; the callers
// replace the lone ones. *used is at least 1.
uint32_t DecodeSequence(const wchar_t* wideUnits, const uint8_t* bytes, int available, int* used) {
    auto at = [&](int i) -> uint32_t { return wideUnits ? uint16_t(wideUnits[i]) : bytes[i]; };
    const uint32_t lead = at(0);
    *used = 1;
    if (lead < 0x80) return lead;
    int length;
    uint32_t value;
    uint32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        // Stray continuation byte, overlong lead C0/C1, or a form beyond
        // U+10FFFF.
        return kReplacementChar;
    }
    for (int i = 1; i < length; ++i) {
        if (i >= available) return kReplacementChar;
        const uint32_t b = at(i);
        if (b > 0xFF || !IsContinuation(b)) return kReplacementChar;
        value = (value << 6) | (b & 0x3F);
        *used = i + 1;
    }
    if (value < minimum || value > 0x10FFFF) return kReplacementChar;
    return value;
}

int BoundedLength(const uint8_t* bytes, int limit) {
    int n = 0;
    while (n < limit && bytes[n]) ++n;
    return n;
}

// Writes one decoded character as UTF-16 when `room` allows; the units
// written (0 when it doesn't fit). `next` is the character after it, for
// telling an encoded surrogate pair from a lone surrogate.
int PutCodePoint(wchar_t* target, int room, uint32_t c, uint32_t next) {
    if (c >= 0x10000) {
        if (room < 2) return 0;
        c -= 0x10000;
        target[0] = wchar_t(0xD800 + (c >> 10));
        target[1] = wchar_t(0xDC00 + (c & 0x3FF));
        return 2;
    }
    if (room < 1) return 0;
    if (IsHighSurrogate(c) && !IsLowSurrogate(next)) c = kReplacementChar;
    target[0] = wchar_t(c);
    return 1;
}

}  // namespace

wchar_t DecodeUtf8Char(const uint8_t* bytes, int* used) {
    int n = 0;
    const uint32_t c = DecodeSequence(nullptr, bytes, BoundedLength(bytes, 4), &n);
    if (used) *used = n;
    return c > 0xFFFF ? kReplacementChar : wchar_t(c);
}

int DecodeUtf8InWideUnits(wchar_t* target, const wchar_t* source, int count) {
    const bool toTerminator = count < 0;
    if (toTerminator) {
        count = 0;
        while (source[count]) ++count;
    }
    int in = 0;
    int out = 0;
    bool afterHigh = false;
    while (in < count) {
        int used = 1;
        uint32_t c = uint16_t(source[in]);
        if (c <= 0xFF) c = DecodeSequence(source + in, nullptr, count - in, &used);
        // A low surrogate is only kept right behind a high one.
        if (IsLowSurrogate(c) && !afterHigh) c = kReplacementChar;
        uint32_t next = 0;
        if (IsHighSurrogate(c) && in + used < count) {
            int ignored;
            next = uint16_t(source[in + used]) <= 0xFF
                       ? DecodeSequence(source + in + used, nullptr, count - in - used, &ignored)
                       : uint16_t(source[in + used]);
        }
        in += used;
        // A pair takes 2 units from at least 4 bytes, any other character
        // 1 unit from at least 1: the target stays behind the source.
        const int wrote = PutCodePoint(target + out, 2, c, next);
        afterHigh = wrote == 1 && IsHighSurrogate(uint16_t(target[out]));
        out += wrote;
    }
    if (toTerminator) target[out] = 0;
    return out;
}

int EncodeUtf8Char(wchar_t code, uint8_t* target) {
    uint32_t c = uint16_t(code);
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) c = kReplacementChar;
    int n;
    if (c < 0x80) {
        target[0] = uint8_t(c);
        n = 1;
    } else if (c < 0x800) {
        target[0] = uint8_t(0xC0 | (c >> 6));
        target[1] = uint8_t(0x80 | (c & 0x3F));
        n = 2;
    } else {
        target[0] = uint8_t(0xE0 | (c >> 12));
        target[1] = uint8_t(0x80 | ((c >> 6) & 0x3F));
        target[2] = uint8_t(0x80 | (c & 0x3F));
        n = 3;
    }
    target[n] = 0;
    return n;
}

int EncodeByteAsUtf8(uint8_t byte, uint8_t* target) { return EncodeUtf8Char(wchar_t(byte), target); }

char* Latin1ToUtf8(const char* source, char* target) {
    auto* out = reinterpret_cast<uint8_t*>(target);
    for (const char* p = source; *p; ++p) out += EncodeByteAsUtf8(uint8_t(*p), out);
    *out = 0;
    return target;
}

namespace {

// The UTF-8 bytes of the character at text[i] (a valid surrogate pair as
// one 4-byte sequence) and how many units it takes.
int EncodeAt(const wchar_t* text, int i, int n, uint8_t* bytes, int* units) {
    const uint32_t c = uint16_t(text[i]);
    if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(uint16_t(text[i + 1]))) {
        const uint32_t v = 0x10000 + ((c - 0xD800) << 10) + (uint16_t(text[i + 1]) - 0xDC00);
        bytes[0] = uint8_t(0xF0 | (v >> 18));
        bytes[1] = uint8_t(0x80 | ((v >> 12) & 0x3F));
        bytes[2] = uint8_t(0x80 | ((v >> 6) & 0x3F));
        bytes[3] = uint8_t(0x80 | (v & 0x3F));
        *units = 2;
        return 4;
    }
    *units = 1;
    return EncodeUtf8Char(wchar_t(c), bytes);
}

int UnitsUpTo(const wchar_t* text, int n) {
    int count = 0;
    while ((n < 0 || count < n) && text[count]) ++count;
    return count;
}

}  // namespace

int GetUtf8Length(const wchar_t* text, int n) {
    const int units = UnitsUpTo(text, n);
    int bytes = 0;
    uint8_t scratch[5];
    for (int i = 0; i < units;) {
        int used;
        bytes += EncodeAt(text, i, units, scratch, &used);
        i += used;
    }
    return bytes;
}

int WideToUtf8(const wchar_t* text, char* target, int size) {
    if (size <= 0) return 0;
    const int units = UnitsUpTo(text, -1);
    int written = 0;
    uint8_t bytes[5];
    for (int i = 0; i < units;) {
        int used;
        const int n = EncodeAt(text, i, units, bytes, &used);
        if (written + n > size) break;
        std::memcpy(target + written, bytes, size_t(n));
        written += n;
        i += used;
    }
    if (written < size) target[written] = 0;
    return written;
}

namespace {

int DecodeUtf8Into(const uint8_t* source, wchar_t* target, int n, int listFlag) {
    const bool unlimited = n < 0;
    int out = 0;
    int in = 0;
    bool afterHigh = false;
    for (;;) {
        if (!unlimited && out >= n) break;
        const uint8_t b = source[in];
        if (b == 0) {
            if (!listFlag || (in > 0 && source[in - 1] == 0)) break;
            target[out++] = 0;
            ++in;
            afterHigh = false;
            continue;
        }
        int used;
        uint32_t c = DecodeSequence(nullptr, source + in, BoundedLength(source + in, 4), &used);
        if (IsLowSurrogate(c) && !afterHigh) c = kReplacementChar;
        uint32_t next = 0;
        if (IsHighSurrogate(c)) {
            int ignored;
            if (source[in + used])
                next = DecodeSequence(nullptr, source + in + used, BoundedLength(source + in + used, 4), &ignored);
        }
        const int wrote = PutCodePoint(target + out, unlimited ? 2 : n - out, c, next);
        if (wrote == 0) break;
        afterHigh = wrote == 1 && IsHighSurrogate(uint16_t(target[out]));
        out += wrote;
        in += used;
    }
    if (unlimited || out < n) target[out] = 0;
    return out;
}

}  // namespace

int Utf8ToWide(const char* source, wchar_t* target, int n, int listFlag) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(source);
    if (static_cast<const void*>(source) != static_cast<const void*>(target))
        return DecodeUtf8Into(bytes, target, n, listFlag);
    // In place: decode into a work block, then copy over the source.
    const uint32_t length = uint32_t(std::strlen(source));
    auto* work = static_cast<wchar_t*>(AllocMem((length + 1) * sizeof(wchar_t), kMemNoZero));
    if (!work) {
        target[0] = 0;
        return 0;
    }
    const int limit = n < 0 || uint32_t(n) > length + 1 ? int(length + 1) : n;
    const int written = DecodeUtf8Into(bytes, work, limit, 0);
    const int copy = written < limit ? written + 1 : written;
    std::memcpy(target, work, size_t(copy) * sizeof(wchar_t));
    FreeMem(work);
    return written;
}

namespace {

const uint8_t kMacToAnsi[128] = {
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1, 0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8,
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3, 0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,
    0x86, 0xB0, 0xA2, 0xA3, 0xA7, 0x95, 0xB6, 0xDF, 0xAE, 0xA9, 0x99, 0xB4, 0xA8, 0x5F, 0xC6, 0xD8,
    0x5F, 0xB1, 0x5F, 0x5F, 0xA5, 0xB5, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xAA, 0xBA, 0x5F, 0xE6, 0xF8,
    0xBF, 0xA1, 0xAC, 0x5F, 0x83, 0x5F, 0x5F, 0xAB, 0xBB, 0x85, 0x5F, 0xC0, 0xC3, 0xD5, 0x8C, 0x9C,
    0x96, 0x97, 0x93, 0x94, 0x91, 0x92, 0xF7, 0x5F, 0xFF, 0x9F, 0x2F, 0xA4, 0x8B, 0x9B, 0x5F, 0x5F,
    0x87, 0xB7, 0x82, 0x84, 0x89, 0xC2, 0xCA, 0xC1, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4,
    0x5F, 0xD2, 0xDA, 0xDB, 0xD9, 0x5F, 0x88, 0x98, 0xAD, 0x5F, 0xB7, 0xB0, 0xFE, 0x94, 0x5F, 0x5F,
};

}  // namespace

uint8_t MacToAnsiByte(uint8_t byte) { return byte < 0x80 ? byte : kMacToAnsi[byte - 0x80]; }
