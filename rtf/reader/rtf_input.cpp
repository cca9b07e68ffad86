// Bytes of an RTF file to tokens: the buffered input with one character
// of push-back, the escapes, control words split into name and parameter,
// the binary search of the keyword list, and 8-bit text to UTF-16.
#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/code_pages.h"
#include "base/file_layer.h"
#include "base/int_math.h"
#include "base/string_functions.h"
#include "base/unit_scan.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/view_notifications.h"
#include "nativefmt/load_dispatch.h"
#include "rtf/reader/rtf_reader.h"
#include "services/char_classes.h"
#include "services/language_file.h"
#include "services/busy_state.h"

namespace {

constexpr uint32_t kProgressText = TEXT_ID(16288);

constexpr uint32_t kTextReadError = TEXT_ID(16025);

// The next byte of the file, 0 at its end; refills the buffer.
int NextByte(RtfReader* r) {
    if (r->inputFailed) return -1;
    if (!r->readPointer) {
        if (r->fileSize == 0) {
            const int32_t here = FileTell(r->inputFile);
            FileSeek(r->inputFile, 0, 2);
            r->fileSize = FileTell(r->inputFile);
            FileSeek(r->inputFile, here, 0);
        }
        ShowRtfProgress(r);
        const int32_t got = FileRead(r->inputBuffer, 1, kRtfInputBufferSize, r->inputFile);
        if (got < 0) {
            ReportRtfReadError(r);
            return -2;
        }
        if (got == 0) return -1;
        r->fileOffset += got;
        r->readPointer = r->inputBuffer;
        r->bufferEnd = r->inputBuffer + got;
    }
    const int c = *r->readPointer++;
    if (r->readPointer >= r->bufferEnd) r->readPointer = nullptr;
    ++r->charCount;
    return c;
}

// Letters kept of a word: with a sign and 11 digits it fits the token.
constexpr int kRtfWordLetters = 110;

bool IsAsciiLetter(uint16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(uint16_t c) { return c >= '0' && c <= '9'; }

}  // namespace

uint32_t CodePageForCharsetOrDefault(const RtfReader* r, int charset) {
    // The ANSI set means the code page the header names.
    const uint32_t cp = charset == 0 ? 0 : CharsetToCodePage(charset);
    if (cp) return cp;
    return r->defaultCodePage ? uint32_t(r->defaultCodePage) : 1252;
}

namespace {

// Code page of the current group's font.
uint32_t CurrentFontCodePage(RtfReader* r) {
    Document* doc = r->document;
    int font = r->groupState->charFormat.westernFont;
    if (font < 0) font = MappedDefaultFont(r);
    if (font < 0 || font >= doc->fonts.count) return r->defaultCodePage ? uint32_t(r->defaultCodePage) : 0;
    int charset = doc->fonts.items[font].charset;
    if (charset == 2) return 1252;  // symbol fonts keep their byte values
    // A font that names the ANSI set is in its code page (a word processor
    // writes its Western text so under any header); one that names no set
    // is in the header's code page.
    if (charset == 0 && font < kRtfMaxDocumentFonts && (r->ansiFonts[font >> 3] & (1u << (font & 7)))) return 1252;
    return CodePageForCharsetOrDefault(r, charset);
}

// ReadRtfWord straight from the buffer, when the word and the character
// after it stand there whole (no NUL among them); false, with nothing
// consumed, when not.
bool ReadRtfWordInBuffer(RtfReader* r, uint16_t first, wchar_t* buffer) {
    if (!r->readPointer || (r->charPushedBack | r->pendingBackslash | r->inputFailed)) return false;
    const uint8_t* q = r->readPointer;
    const uint8_t* const end = r->bufferEnd;
    auto next = [&](uint16_t* g) {
        if (q == end || *q == 0) return false;
        *g = *q++;
        return true;
    };
    int len = 0;
    uint16_t g = first;
    while (IsAsciiLetter(g)) {
        if (len < kRtfWordLetters) buffer[len++] = wchar_t(g);
        if (!next(&g)) return false;
    }
    if (g == '-') {
        buffer[len++] = L'-';
        if (!next(&g)) return false;
    }
    int digits = 0;
    while (IsAsciiDigit(g)) {
        if (digits < 11) buffer[len++] = wchar_t(g);
        ++digits;
        if (!next(&g)) return false;
    }
    // The delimiter stays in the input unless it is a space.
    if (g != ' ') --q;
    buffer[len] = 0;
    r->charCount += int32_t(q - r->readPointer);
    r->lastChar = g;
    r->readPointer = q < end ? const_cast<uint8_t*>(q) : nullptr;
    return true;
}

// The rest of a control word whose first character is `first`: letters,
// an optional "-", digits; the delimiting space is consumed. A word longer
// than the buffer is consumed whole with its name cut; a parameter of more
// digits than fit is consumed whole and saturates (SplitRtfControlWord).
int ReadRtfWord(RtfReader* r, uint16_t first, wchar_t* buffer) {
    if (ReadRtfWordInBuffer(r, first, buffer)) return 4;
    int len = 0;
    uint16_t g = first;
    while (IsAsciiLetter(g)) {
        if (len < kRtfWordLetters) buffer[len++] = wchar_t(g);
        g = ReadRtfChar(r);
    }
    if (g == '-') {
        buffer[len++] = L'-';
        g = ReadRtfChar(r);
    }
    int digits = 0;
    while (IsAsciiDigit(g)) {
        if (digits < 11) buffer[len++] = wchar_t(g);
        ++digits;
        g = ReadRtfChar(r);
    }
    if (g != ' ') UnreadRtfChar(r);
    buffer[len] = 0;
    return 4;
}

}  // namespace

void ReportRtfReadError(RtfReader* r) {
    r->inputFailed = 1;
    if (r->messageShown) return;
    r->messageShown = 1;
    ShowLoadMessage(kTextReadError, r->document->sourcePath);
}

uint16_t ReadRtfCharSlow(RtfReader* r) {
    if (r->pendingBackslash) {
        r->pendingBackslash = 0;
        return '\\';
    }
    if (r->charPushedBack) {
        r->charPushedBack = 0;
        return r->lastChar;
    }
    // A NUL byte inside the file is passed over: only the file's end ends
    // the input.
    int c;
    do {
        c = NextByte(r);
    } while (c == 0);
    if (c == -2) {
        r->lastChar = 0xFFFF;
        return 0xFFFF;
    }
    if (c < 0) c = 0;
    r->lastChar = uint16_t(c);
    return uint16_t(c);
}

namespace {

constexpr uint64_t kByteLows = 0x0101010101010101ull;

// Whether one of the word's eight bytes is the byte given.
bool HasByte(uint64_t x, uint8_t byte) { return HasLaneBelow<1>(x ^ (kByteLows * byte), 1); }

// Whether the word holds a byte that ends a text token or is left out of it
// (a control byte below 32).
// A tab character typed into the file (as some writers put every tab)
// is the tab word where the destination holds text; elsewhere (pictures'
// hex digits, tables) it is white space like the line ends.
bool LiteralTabIsText(const RtfReader* r) {
    switch (r->groupState->destination) {
    case kDestText:
    case kDestHeader:
    case kDestFooter:
    case kDestFootnote:
    case kDestAnnotation:
    case kDestShapeText:
    case kDestDrawingText:
    case kDestObjectResult: return true;
    default: return false;
    }
}

bool EndsRtfText(uint64_t x, bool semicolonIsText) {
    return HasByte(x, '\\') || HasByte(x, '{') || HasByte(x, '}') || (!semicolonIsText && HasByte(x, ';')) ||
           HasLaneBelow<1>(x, 32);
}

// Plain bytes up to the next backslash or brace, eight at a time.
const uint8_t* SkipToRtfSyntax(const uint8_t* p, const uint8_t* end) {
    while (end - p >= 8) {
        uint64_t x;
        std::memcpy(&x, p, 8);
        if (HasByte(x, '\\') || HasByte(x, '{') || HasByte(x, '}')) break;
        p += 8;
    }
    while (p < end && *p != '\\' && *p != '{' && *p != '}') ++p;
    return p;
}

}  // namespace

void SkipRtfPlainBytes(RtfReader* r) {
    if (!r->readPointer || (r->charPushedBack | r->pendingBackslash | r->inputFailed)) return;
    const uint8_t* p = r->readPointer;
    const uint8_t* const end = r->bufferEnd;
    p = SkipToRtfSyntax(p, end);
    r->charCount += int32_t(p - r->readPointer);
    r->readPointer = p < end ? const_cast<uint8_t*>(p) : nullptr;
}

int ReadRtfRawByte(RtfReader* r) {
    const int c = NextByte(r);
    if (c >= 0) r->lastChar = uint16_t(c);
    return c < 0 ? -1 : c;
}

int UnreadRtfChar(RtfReader* r) {
    if (r->charPushedBack) return 1;
    r->charPushedBack = 1;
    return 0;
}

int RtfHexDigit(uint16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

int ShowRtfProgress(RtfReader* r) {
    int percent;
    if (r->fileOffset < 0) percent = 100;
    else if (r->fileSize <= 0) percent = 0;
    else if (r->fileOffset <= 20000000) percent = r->fileOffset * 100 / r->fileSize;
    else percent = r->fileOffset / (r->fileSize / 100 ? r->fileSize / 100 : 1);
    if (r->prescanning) return 1;
    // The status line changes only with the percentage: each change
    // repaints the strip.
    if (r->progressFormat[0] && percent == r->progressPercent) return 1;
    r->progressPercent = percent;
    if (!r->progressFormat[0]) {
        if (!GetLanguageString(kProgressText, r->progressFormat, 73) || !r->progressFormat[0]) return 1;
        HWND frame = GetActiveWindow();
        SetBusyCursor(frame ? frame : GetDesktopWindow(), 0);
        r->busyEntered = 1;
    }
    wchar_t text[128];
    swprintf(text, 128, r->progressFormat, percent);
    GetViewNotifications().setItemTextOnStrips(1, reinterpret_cast<intptr_t>(text), 1);
    return 1;
}

int ReadRtfToken(RtfReader* r, wchar_t* buffer) {
    r->tokenIsUnicode = 0;
    for (;;) {
        uint16_t c = ReadRtfChar(r);
        if (c == 0 || c == 0xFFFF) return 0;
        if (c == '{') {
            buffer[0] = L'{';
            buffer[1] = 0;
            return 1;
        }
        if (c == '}') {
            buffer[0] = L'}';
            buffer[1] = 0;
            return 2;
        }
        if (c == '\\') {
            uint16_t d = ReadRtfChar(r);
            if (d == 0 || d == 0xFFFF) return 0;
            switch (d) {
            case '\'': {
                int hi = RtfHexDigit(ReadRtfChar(r));
                int lo = RtfHexDigit(ReadRtfChar(r));
                int v = hi * 16 + lo;
                buffer[0] = wchar_t(v < 9 ? 32 : v);
                buffer[1] = 0;
                return 3;
            }
            case '*':
                buffer[0] = L'*';
                buffer[1] = 0;
                return 4;
            case '-': {
                buffer[0] = 4;  // the optional-hyphen marker of the text stream
                buffer[1] = 0;
                if (ReadRtfChar(r) != ' ') UnreadRtfChar(r);
                return 3;
            }
            case '\\':
            case '{':
            case '}':
                buffer[0] = wchar_t(d);
                buffer[1] = 0;
                return 3;
            case '_':
                buffer[0] = L'-';
                buffer[1] = 0;
                return 3;
            case '~':
                buffer[0] = L' ';
                buffer[1] = 0;
                return 3;
            default: break;
            }
            if (d == 'u') {
                // A Unicode character when a number follows, else a word.
                bool negative = false;
                uint16_t e = ReadRtfChar(r);
                if (e == '-') {
                    negative = true;
                    e = ReadRtfChar(r);
                }
                bool any = false;
                int64_t value = 0;
                while (IsAsciiDigit(e)) {
                    // Digits beyond what a 32-bit value holds are consumed
                    // and saturate the value.
                    any = true;
                    if (value < 0x7FFFFFFF) value = value * 10 + (e - '0');
                    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
                    e = ReadRtfChar(r);
                }
                if (!any && !negative) {
                    // Not a character: a word beginning with "u" (uc, ud, ul...).
                    UnreadRtfChar(r);
                    return ReadRtfWord(r, L'u', buffer);
                }
                if (!any) {
                    // "\u-" without digits: the word "u" with a lone sign.
                    UnreadRtfChar(r);
                    std::wcscpy(buffer, L"u-");
                    return 4;
                }
                UnreadRtfChar(r);
                int32_t v = int32_t(value);
                if (negative) v = -v;
                uint16_t ch = uint16_t(uint32_t(v) & 0xFFFF);
                // Fallback characters.
                int skip = r->groupState->unicodeSkip + 1;
                while (skip > 0) {
                    uint16_t f = ReadRtfChar(r);
                    if (f == 0 || f == 0xFFFF) break;
                    if (f == '\r' || f == '\n' || f == ' ') continue;
                    if (f == '\\') {
                        uint16_t g = ReadRtfChar(r);
                        if (g == '\'') {
                            ReadRtfChar(r);
                            ReadRtfChar(r);
                            --skip;
                            continue;
                        }
                        // The control word stays in the input whole.
                        UnreadRtfChar(r);
                        r->pendingBackslash = 1;
                        break;
                    }
                    if (f == '{' || f == '}') {
                        // A brace ends the skip and stays in the input.
                        UnreadRtfChar(r);
                        break;
                    }
                    --skip;
                }
                buffer[0] = wchar_t(ch);
                buffer[1] = 0;
                r->tokenIsUnicode = 1;
                return 3;
            }
            // A control word.
            if (d == '\r' || d == '\n') {
                std::wcscpy(buffer, L"par");
                return 4;
            }
            if (!IsAsciiLetter(d) && d != '-' && !IsAsciiDigit(d)) {
                // "\" before another symbol: an empty word; the symbol is
                // read again as text.
                UnreadRtfChar(r);
                buffer[0] = 0;
                return 4;
            }
            return ReadRtfWord(r, d, buffer);
        }
        // Text.
        if (c < 32) {
            if (c == 9 && LiteralTabIsText(r)) {
                std::wcscpy(buffer, L"tab");
                return 4;
            }
            continue;
        }
        const bool tabIsText = LiteralTabIsText(r);
        int len = 0;
        buffer[len++] = wchar_t(c);
        if (c == ';') {
            buffer[len] = 0;
            return 3;
        }
        const bool semicolonIsText = r->groupState->destination == kDestCalculation;
        while (len < kRtfMaxTextToken) {
            // Plain text straight from the buffer up to the next delimiter,
            // which stays in the buffer; its end or a pushed-back character
            // goes the long way below.
            if (r->readPointer && !(r->charPushedBack | r->pendingBackslash | r->inputFailed)) {
                const uint8_t* p = r->readPointer;
                const uint8_t* const end = r->bufferEnd;
                bool delimiter = false;
                // Printable bytes eight at a time; the rest one by one.
                while (end - p >= 8 && kRtfMaxTextToken - len >= 8) {
                    uint64_t x;
                    std::memcpy(&x, p, 8);
                    if (EndsRtfText(x, semicolonIsText)) break;
                    WidenEightBytes(p, reinterpret_cast<uint16_t*>(buffer + len));
                    len += 8;
                    p += 8;
                }
                while (p < end && len < kRtfMaxTextToken) {
                    const uint8_t e = *p;
                    if (e == '\\' || e == '{' || e == '}' || (e == ';' && !semicolonIsText) || (e == 9 && tabIsText)) {
                        delimiter = true;
                        break;
                    }
                    ++p;
                    if (e >= 32) buffer[len++] = wchar_t(e);
                }
                r->charCount += int32_t(p - r->readPointer);
                r->readPointer = p < end ? const_cast<uint8_t*>(p) : nullptr;
                if (delimiter) break;
                continue;
            }
            uint16_t e = ReadRtfChar(r);
            if (e == 0 || e == 0xFFFF) {
                // The input's end: the text before it is the last token,
                // and the end is read again by the next.
                UnreadRtfChar(r);
                break;
            }
            if ((e == ';' && !semicolonIsText) || e == '\\' || e == '{' || e == '}') {
                UnreadRtfChar(r);
                break;
            }
            if (e == 9 && tabIsText) {
                UnreadRtfChar(r);
                break;
            }
            if (e < 32) continue;
            buffer[len++] = wchar_t(e);
        }
        buffer[len] = 0;
        return 3;
    }
}

void SplitRtfControlWord(const wchar_t* token, RtfControlWord* word) {
    if (token[0] == L'*' && token[1] == 0) {
        word->name[0] = L'*';
        word->name[1] = 0;
        word->parameter = 1;
        word->parameterAbsent = 1;
        return;
    }
    int i = 0, n = 0;
    while (token[i] && IsAsciiLetter(uint16_t(token[i]))) {
        if (n < kRtfNameCapacity - 1) word->name[n++] = token[i];
        ++i;
    }
    word->name[n] = 0;
    bool negative = false;
    if (token[i] == L'-') {
        negative = true;
        ++i;
    }
    int64_t value = 0;
    bool any = false;
    while (token[i] >= L'0' && token[i] <= L'9') {
        any = true;
        value = value * 10 + (token[i] - L'0');
        if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;  // saturates
        ++i;
    }
    if (any) {
        word->parameter = int32_t(negative ? -value : value);
        word->parameterAbsent = 0;
    } else {
        word->parameter = 1;
        word->parameterAbsent = 1;
    }
}

namespace {

constexpr uint32_t kHashStart = 2166136261u;
uint32_t HashStep(uint32_t h, wchar_t c) { return (h ^ uint16_t(c)) * 16777619u; }

uint32_t HashRtfWord(const wchar_t* word) { return HashRtfName(word) & (kRtfKeywordSlots - 1); }

bool SameUnits(const wchar_t* a, const wchar_t* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

}  // namespace

uint32_t HashRtfName(const wchar_t* name) {
    uint32_t h = kHashStart;
    for (; *name; ++name) h = HashStep(h, *name);
    return h;
}

void IndexRtfKeywords(wchar_t* const* list, int count, int16_t* slots) {
    for (int i = 0; i < kRtfKeywordSlots; ++i) slots[i] = -1;
    for (int i = 0; i < count && i < kRtfKeywordSlots / 2; ++i) {
        uint32_t at = HashRtfWord(list[i]);
        while (slots[at] >= 0) at = (at + 1) & (kRtfKeywordSlots - 1);
        slots[at] = int16_t(i);
    }
}

int FindRtfKeyword(wchar_t* const* list, int count, const wchar_t* name, const int16_t* slots) {
    if (!list || count <= 0) return -1;
    wchar_t word[100];
    int n = 0;
    uint32_t h = kHashStart;
    while (n < 99 && name[n]) {
        wchar_t c = name[n];
        word[n++] = (c >= L'A' && c <= L'Z') ? wchar_t(c + 32) : c;
        h = HashStep(h, word[n - 1]);
    }
    word[n] = 0;
    h &= kRtfKeywordSlots - 1;
    if (n && !(word[0] >= L'a' && word[0] <= L'z') && word[0] != L'*') {
        CharLowerW(word);
        h = HashRtfWord(word);
    }
    if (slots) {
        for (uint32_t at = h; slots[at] >= 0; at = (at + 1) & (kRtfKeywordSlots - 1))
            if (slots[at] < count && SameUnits(list[slots[at]], word)) return slots[at];
        return -1;
    }
    // Binary search over the sorted entries, in code-unit order.
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int cmp = CompareWideStrings(list[mid], word, 1);
        if (cmp == 0) return mid;
        if (cmp < 0) lo = mid + 1;
        else hi = mid - 1;
    }
    return -1;
}

namespace {

// Text of the Mac and OEM code pages mapped to the ANSI one (into
// `remapped`, of the token's capacity); other text as it is.
const wchar_t* MappedToAnsi(const RtfReader* r, const wchar_t* text, int n, wchar_t* remapped) {
    if (r->tokenIsUnicode || (r->codePageSet != 1 && r->codePageSet != 2)) return text;
    for (int i = 0; i < n; ++i) {
        wchar_t c = text[i];
        if (r->codePageSet == 1 && c >= 0x80 && c <= 0xFF) c = MacToAnsiByte(uint8_t(c));
        else if (r->codePageSet == 2 && c <= 0xFF) c = wchar_t(OemToAnsiChar(c));
        remapped[i] = c;
    }
    return remapped;
}

}  // namespace

int AppendRtfUnconvertedText(RtfReader* r, const wchar_t* text) {
    const int n = int(std::wcslen(text));
    wchar_t remapped[kRtfTokenCapacity];
    return n ? AppendRtfText(r, reinterpret_cast<const uint16_t*>(MappedToAnsi(r, text, n, remapped)), n) : 0;
}

int InsertRtfText(RtfReader* r, const wchar_t* text, int commit) {
    if (commit && CommitRtfCharacterFormat(r)) return 1;
    int n = int(std::wcslen(text));
    if (n == 0) return 0;
    wchar_t remapped[kRtfTokenCapacity];
    const wchar_t* mapped = MappedToAnsi(r, text, n, remapped);
    // A Unicode escape is its character, whatever the font's code page
    // (also below 256); 7-bit text needs no conversion.
    bool ascii = true;
    int k = 0;
    for (; k + 4 <= n && ascii; k += 4) {
        uint64_t x;
        std::memcpy(&x, mapped + k, 8);
        ascii = (x & 0xFF80FF80FF80FF80ull) == 0;
    }
    for (; k < n && ascii; ++k) ascii = mapped[k] < 128;
    if (r->tokenIsUnicode || mapped[0] >= 256 || (ascii && !r->pendingLeadByte)) {
        r->pendingLeadByte = 0;  // a lead byte without its trail byte is dropped
        return AppendRtfText(r, reinterpret_cast<const uint16_t*>(mapped), n);
    }
    // Each escaped byte arrives alone: a lead byte of a double-byte code
    // page waits for its trail byte, so that the pair converts as one.
    const uint32_t cp = CurrentFontCodePage(r);
    char bytes[kRtfTokenCapacity + 1];
    int count = 0;
    if (r->pendingLeadByte) {
        bytes[count++] = char(r->pendingLeadByte);
        r->pendingLeadByte = 0;
    }
    for (int i = 0; i < n; ++i) bytes[count++] = char(mapped[i] & 0xFF);
    if (count == 1 && IsDBCSLeadByteEx(cp, uint8_t(bytes[0]))) {
        r->pendingLeadByte = uint8_t(bytes[0]);
        return 0;
    }
    wchar_t wide[kRtfTokenCapacity * 2];
    int got = MultiByteToWide(cp, bytes, count, wide, kRtfTokenCapacity * 2);
    if (got <= 0) got = MultiByteToWide(0xFFFF, bytes, count, wide, kRtfTokenCapacity * 2);
    if (got <= 0) return 0;
    return AppendRtfText(r, reinterpret_cast<const uint16_t*>(wide), got);
}
