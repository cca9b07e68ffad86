// The spine of the HTML import: the entry, the byte input with its
// character decoding, the tokenizer, the tag parser, the main loop that
// routes tags to their handlers, and the paragraphs made from the
// collected text.
#include "htmlodf/html_reader.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "base/code_pages.h"
#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/memory.h"
#include "base/paths.h"
#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "graphics/colours.h"
#include "htmlodf/html_import.h"
#include "docmodel/view_notifications.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "services/language_file.h"
#include "docmodel/page_formats.h"

namespace {

constexpr uint32_t kTextProgress = TEXT_ID(16288);
// Large enough that reading the file costs little beside decoding it.
constexpr int kInputBufferSize = 64 * 1024;
constexpr uint16_t kImportedOption = 0x4000;
constexpr uint16_t kHiddenTextOnScreen = 0x0001;  // of the document's second option word
constexpr int32_t kFormatHtml = 12;
constexpr uint16_t kQuoteMark = 31;
// A paragraph is cut once its pending text grows past this many units, so
// that a page without paragraph breaks still fits the model's paragraphs;
// a text token is at most kTokenLimit units and a tag text kTagLimit.
constexpr int kPendingLimit = 16000;
constexpr size_t kTokenLimit = 4096;
constexpr size_t kTagLimit = 65536;
constexpr int kTitleUnits = 59;
constexpr int kCollectedTitleLimit = 1024;
constexpr int kMaxTagTokens = 40;

bool IsHexByte(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Makes at least n unread bytes available when the file has them: the
// unread rest moves to the buffer's start and the buffer is refilled.
void EnsureBytes(HtmlReader* r, int n) {
    if (r->bufferFill - r->bufferPos >= n) return;
    const int rest = r->bufferFill - r->bufferPos;
    if (rest > 0 && r->bufferPos > 0) std::memmove(r->buffer, r->buffer + r->bufferPos, size_t(rest));
    r->bufferPos = 0;
    r->bufferFill = rest;
    int got = 0;
    if (r->memory) {
        const uint32_t left = r->memorySize - r->memoryPos;
        got = int(left < uint32_t(r->bufferSize - rest) ? left : uint32_t(r->bufferSize - rest));
        std::memcpy(r->buffer + rest, r->memory + r->memoryPos, size_t(got));
        r->memoryPos += uint32_t(got);
    } else if (r->file) {
        got = int(FileRead(r->buffer + rest, 1, uint32_t(r->bufferSize - rest), r->file));
    }
    if (got > 0) {
        r->bufferFill += got;
        r->bytesRead += uint32_t(got);
        // The progress moves only with the bytes read.
        ShowHtmlProgress(r);
    }
}

bool IsBlankUnit(uint16_t u) { return u == ' '; }

bool IsAsciiAlnum(uint8_t c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

// A character reference at "&" without its ";": a number, or a name of the
// old pages' Latin-1 set; 0 for none. `used` takes the bytes it spans.
// In text the longest such name that begins the letters counts, as browsers
// read "&copy2024" and "&ampx"; in a tag only a name that nothing can
// continue (a letter, digit or "=").
uint32_t DecodeUnterminatedEntity(const uint8_t* b, int available, bool inTag, int* used) {
    if (available < 3) return 0;
    int end = 1;
    const bool numeric = b[1] == '#';
    if (numeric) end = 2 + ((b[2] | 0x20) == 'x' ? 1 : 0);
    const bool hex = numeric && end == 3;
    auto part = [&](uint8_t c) {
        return !numeric ? IsAsciiAlnum(c) : hex ? IsHexByte(c) : (c >= '0' && c <= '9');
    };
    const int first = end;
    while (end < available && end < 12 && part(b[end])) ++end;
    if (end == first || end >= available) return 0;
    auto decode = [&](int stop) -> uint32_t {
        wchar_t text[16] = {L'&'};
        int n = 1;
        for (int k = 1; k < stop; ++k) text[n++] = wchar_t(b[k]);
        text[n++] = L';';
        text[n] = 0;
        const uint32_t code = DecodeHtmlEntity(text);
        // Browsers take a name without its ";" only for the Latin-1 letters
        // and signs of the old pages ("&copy 2004"), not "&hellip", "&rarr"
        // or the later "&apos".
        if (!numeric && (code > 0xFF || code == '\'')) return 0;
        return code;
    };
    if (numeric) {
        if (b[end] == ';') return 0;
        const uint32_t code = decode(end);
        if (code) *used = end;
        return code;
    }
    if (inTag) {
        if (b[end] == ';' || b[end] == '=' || IsAsciiAlnum(b[end])) return 0;
        const uint32_t code = decode(end);
        if (code) *used = end;
        return code;
    }
    // A whole name before a ";" was tried by the caller.
    for (int stop = b[end] == ';' ? end - 1 : end; stop > first; --stop) {
        if (const uint32_t code = decode(stop)) {
            *used = stop;
            return code;
        }
    }
    return 0;
}

// The unit a character (of a reference or of UTF-8) gives: beyond 16 bits
// the first of its surrogate pair, the second waiting for the next read.
uint16_t ReferencedUnit(HtmlReader* r, uint32_t code) {
    if (code <= 0xFFFF) return uint16_t(code);
    r->pendingLow = uint16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
    return uint16_t(0xD800 + ((code - 0x10000) >> 10));
}

// A tab, line feed or return of the page's text: a blank, or itself where
// the text keeps its lines (a return dropped there); 0 for another control
// character, which is no character of the text.
uint16_t LineBlank(const HtmlReader* r, uint8_t b) {
    if (b == '\t') return r->preformatted ? '\t' : ' ';
    if (b == '\n') return r->preformatted || r->keepLines ? '\n' : ' ';
    if (b == '\r') return r->preformatted ? 0 : ' ';
    return 0;
}

// Whether the text holds an escape: each begins with a unit of 1 to 3, which
// no character of the text is (the tokenizer drops control characters).
bool HasEscapeUnits(const uint16_t* text, int length) {
    for (int i = 0; i < length; ++i)
        if (text[i] >= kEscFormat && text[i] <= kEscField) return true;
    return false;
}

// Walks the pending text's units, format instructions skipped.
template <typename F>
void ForEachCharacter(const uint16_t* text, int length, F f) {
    for (int i = 0; i < length;) {
        if (text[i] == kEscFormat && i + kFormatEscUnits <= length) {
            i += kFormatEscUnits;
            continue;
        }
        const int n = text[i] == kEscObject ? kObjectEscUnits : text[i] == kEscField ? EscapeUnitsAt(text, i) : 1;
        if (!f(i, n)) return;
        i += n > 0 ? n : 1;
    }
}

// The text without its last character when that is a line break, the
// format instructions after it kept: its new length.
int DropClosingBreak(uint16_t* units, int length) {
    int last = -1, lastUnits = 0;
    ForEachCharacter(units, length, [&](int i, int n) {
        last = i;
        lastUnits = n;
        return true;
    });
    if (last < 0 || lastUnits != 1 || units[last] != '\n') return length;
    std::memmove(units + last, units + last + 1, size_t(length - last - 1) * 2);
    return length - 1;
}

// The last unit of the pending text that is not part of a format
// instruction, kept as the text grows.
int LastCharacterUnit(const HtmlReader* r) { return r->pendingLength ? r->pendingLastChar : -1; }

void NoteLastCharacter(HtmlReader* r, const uint16_t* units, int count) {
    ForEachCharacter(units, count, [&](int i, int) {
        r->pendingLastChar = units[i];
        return true;
    });
}

bool ReservePending(HtmlReader* r, int count) {
    if (r->pendingLength + count + 1 <= r->pendingCapacity) return true;
    int capacity = r->pendingCapacity ? r->pendingCapacity * 2 : 256;
    while (capacity < r->pendingLength + count + 1) capacity *= 2;
    auto* grown = static_cast<uint16_t*>(ReallocMem(r->pending, uint32_t(capacity) * 2, 0));
    if (!grown) return false;
    r->pending = grown;
    r->pendingCapacity = capacity;
    return true;
}

void LinkParagraph(HtmlReader* r, Paragraph* p) {
    Story* story = r->story;
    p->prev = r->storyLast;
    p->next = nullptr;
    if (r->storyLast) r->storyLast->next = p;
    else story->first = p;
    r->storyLast = p;
}

Paragraph* AddEmptyParagraph(HtmlReader* r) {
    Paragraph* p = NewParagraph(r->document, 0, 0);
    if (!p) return nullptr;
    p->text[0] = 0;
    p->paraFormat = uint16_t(r->paraFormat);
    LinkParagraph(r, p);
    return p;
}

// The pending text as a paragraph of the current story; the pending text
// empties. Null (text kept) without a story or memory.
Paragraph* MakeParagraph(HtmlReader* r) {
    if (!r->story) return nullptr;
    uint16_t* units = r->pending;
    int length = r->pendingLength;
    const bool escapes = HasEscapeUnits(units, length);
    if (!r->preformatted && length > 0 && !escapes) {
        // The same for text without escapes, in one pass.
        int first = 0, last = length - 1;
        while (first < length && IsBlankUnit(units[first])) ++first;
        while (last >= first && IsBlankUnit(units[last])) --last;
        length = last - first + 1;
        if (length == 1 && units[first] == 0xA0) length = 0;
        if (first > 0 && length > 0) std::memmove(units, units + first, size_t(length) * 2);
        r->pendingLength = length;
    } else if (!r->preformatted && length > 0) {
        // Blanks at both ends go, format instructions stay; a paragraph
        // of one no-break space is empty. In place and in one pass: the
        // blanks after the last content are dropped once the end is seen.
        int w = 0, characters = 0, nbspAt = -1, tailFrom = -1;
        bool content = false;
        for (int i = 0; i < length;) {
            if (units[i] == kEscFormat && i + kFormatEscUnits <= length) {
                if (w != i) std::memmove(units + w, units + i, size_t(kFormatEscUnits) * 2);
                w += kFormatEscUnits;
                i += kFormatEscUnits;
                continue;
            }
            int n = units[i] == kEscObject ? kObjectEscUnits : units[i] == kEscField ? EscapeUnitsAt(units, i) : 1;
            if (n <= 0) n = 1;
            if (i + n > length) n = length - i;
            const bool blank = n == 1 && IsBlankUnit(units[i]);
            if (blank && !content) {
                i += n;
                continue;
            }
            if (blank) {
                if (tailFrom < 0) tailFrom = w;
            } else {
                content = true;
                tailFrom = -1;
                if (n == 1 && units[i] == 0xA0) nbspAt = w;
            }
            if (w != i) std::memmove(units + w, units + i, size_t(n) * 2);
            w += n;
            ++characters;
            i += n;
        }
        if (tailFrom >= 0) {
            // Only blanks and format instructions follow the last content.
            int t = tailFrom;
            for (int k = tailFrom; k < w;) {
                if (units[k] == kEscFormat) {
                    if (t != k) std::memmove(units + t, units + k, size_t(kFormatEscUnits) * 2);
                    t += kFormatEscUnits;
                    k += kFormatEscUnits;
                } else {
                    --characters;
                    ++k;
                }
            }
            w = t;
        }
        if (characters == 1 && nbspAt >= 0) {
            std::memmove(units + nbspAt, units + nbspAt + 1, size_t(w - nbspAt - 1) * 2);
            --w;
        }
        length = w;
        r->pendingLength = length;
    }
    if (length > 0 && units[length - 1] == 0) --length;
    // A break that ends its block makes no line of its own in a browser:
    // the paragraph's mark would stand on one below it.
    length = DropClosingBreak(units, length);
    if (length > kMaxParagraphUnits) length = kMaxParagraphUnits;
    Paragraph* p = NewParagraph(r->document, length, 0);
    if (!p) return nullptr;
    if (length > 0) std::memcpy(p->text, units, size_t(length) * 2);
    p->text[length] = 0;
    p->paraFormat = uint16_t(r->paraFormat);
    // A clear in a cell clears the floats of the cell's own lines (and no
    // longer waits for the body's next paragraph).
    if (r->pendingClear && r->story &&
        (r->story == &r->document->body || (r->story->kindFlags & kStoryKindMask) == kStoryCell)) {
        if (r->pendingClear & kHtmlClearLeft) p->flags2 |= kParaClearLeft;
        if (r->pendingClear & kHtmlClearRight) p->flags2 |= kParaClearRight;
        r->pendingClear = 0;
    }
    if (escapes) ForEachCharacter(p->text, p->length, [&](int i, int n) {
        if (p->text[i] == kEscObject && n == kObjectEscUnits) {
            InlineObject* object = ObjectFromHandle(r->document, HandleAt(p->text + i + 2));
            p->flags |= object && object->type == kObjectTable ? kParaObject : kParaOwnsEscapes;
        } else if (p->text[i] == kEscField && i + 2 < p->length) {
            const uint16_t type = p->text[i + 2];
            if (type == 9 || type == 10 || type == 11) p->flags |= kParaOwnsEscapes;
        }
        return true;
    });
    LinkParagraph(r, p);
    CollapseHtmlMargins(r, p);
    AnchorParagraphObjects(r->document, r->story, p);
    r->pendingLength = 0;
    r->waitingBreaks = 0;
    return p;
}

// Appends units to the pending text, in the body or not.
void AppendPending(HtmlReader* r, const uint16_t* units, int count) {
    if (count <= 0) return;
    if (!r->preformatted) {
        const int last = LastCharacterUnit(r);
        if (last == ' ' || last == '\n') {
            while (count > 0 && IsBlankUnit(*units)) {
                ++units;
                --count;
            }
            if (count <= 0) return;
        }
    }
    if (r->pendingLength + count > kPendingLimit) {
        // A very long paragraph is cut; between table cells the text has
        // nowhere to go and is dropped.
        if (!r->story) return;
        if (MakeParagraph(r)) {
            if (r->paraFormat >= 0 && r->paraFormat < r->document->paraFormats.count)
                r->charFormat = r->document->paraFormats.items[r->paraFormat].markFormat;
            if (!r->preformatted) EmitHtmlFormatChange(r);
        }
        if (r->pendingLength + count > kPendingLimit) return;
    }
    if (!ReservePending(r, count)) return;
    if (!r->pendingLength) r->pendingLastChar = -1;
    std::memcpy(r->pending + r->pendingLength, units, size_t(count) * 2);
    r->pendingLength += count;
    NoteLastCharacter(r, units, count);
}

void StoreTitle(HtmlReader* r) {
    if (!r->title) return;
    std::wstring title(r->title, size_t(r->titleLength < kTitleUnits ? r->titleLength : kTitleUnits));
    SetSummaryText(r->document, kSummaryTitle, title.c_str());
    FreeMem(r->title);
    r->title = nullptr;
    r->titleLength = 0;
}

void AppendTitle(HtmlReader* r, const std::wstring& text) {
    if (r->titleLength >= kCollectedTitleLimit) return;
    const int n = int(text.size()) < kCollectedTitleLimit - r->titleLength ? int(text.size())
                                                                           : kCollectedTitleLimit - r->titleLength;
    auto* grown = static_cast<wchar_t*>(ReallocMem(r->title, uint32_t(r->titleLength + n + 1) * 2, 0));
    if (!grown) return;
    r->title = grown;
    std::memcpy(r->title + r->titleLength, text.data(), size_t(n) * 2);
    r->titleLength += n;
    r->title[r->titleLength] = 0;
}

// Waiting messages of the thread: a paint message goes through (and ends
// the round), input is dropped so that the document cannot be acted on
// while it is read, a quit request is kept.
void PumpProgressMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_PAINT) {
            DispatchMessageW(&msg);
            break;
        }
        const bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                           (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST);
        if (!input) DispatchMessageW(&msg);
    }
}

constexpr uint32_t kMaxUtf16Page = 64u << 20;

// A UTF-16 page (after its byte-order mark) as UTF-8 bytes.
bool ConvertUtf16Page(FileObject* file, bool bigEndian, std::vector<uint8_t>* out) {
    if (FileSeek(file, 2, 0) != 0) return false;
    std::vector<uint8_t> bytes;
    uint8_t block[4096];
    for (;;) {
        const uint32_t n = FileRead(block, 1, sizeof block, file);
        if (n == 0) break;
        bytes.insert(bytes.end(), block, block + n);
        if (bytes.size() > kMaxUtf16Page) return false;
    }
    out->reserve(bytes.size() * 3 / 2);
    auto put = [&](uint32_t cp) {
        if (cp < 0x80) {
            out->push_back(uint8_t(cp));
        } else if (cp < 0x800) {
            out->push_back(uint8_t(0xC0 | (cp >> 6)));
            out->push_back(uint8_t(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out->push_back(uint8_t(0xE0 | (cp >> 12)));
            out->push_back(uint8_t(0x80 | ((cp >> 6) & 0x3F)));
            out->push_back(uint8_t(0x80 | (cp & 0x3F)));
        } else {
            out->push_back(uint8_t(0xF0 | (cp >> 18)));
            out->push_back(uint8_t(0x80 | ((cp >> 12) & 0x3F)));
            out->push_back(uint8_t(0x80 | ((cp >> 6) & 0x3F)));
            out->push_back(uint8_t(0x80 | (cp & 0x3F)));
        }
    };
    const size_t count = bytes.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        auto unit = [&](size_t k) {
            return bigEndian ? uint32_t(bytes[2 * k] << 8 | bytes[2 * k + 1]) : uint32_t(bytes[2 * k + 1] << 8 | bytes[2 * k]);
        };
        const uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
            put(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            put(0xFFFD);
        } else {
            put(u);
        }
    }
    return true;
}

// An escape of an ISO-2022-JP page: ESC ( B or ( J back to ASCII, ESC $ @
// or $ B to kanji, ESC ( I to half-width katakana; other sets are passed
// over. An escape it does not know is dropped.
void ShiftIso2022Set(HtmlReader* r) {
    EnsureBytes(r, 4);
    const uint8_t* b = r->buffer + r->bufferPos;
    const int available = r->bufferFill - r->bufferPos;
    int used = 1;
    if (available >= 3 && b[1] == '(') {
        used = 3;
        r->iso2022Set = b[2] == 'I' ? kIso2022Katakana : b[2] == 'B' || b[2] == 'J' ? kIso2022Ascii : kIso2022Other;
    } else if (available >= 3 && b[1] == '$' && (b[2] == '@' || b[2] == 'B')) {
        used = 3;
        r->iso2022Set = kIso2022Kanji;
    } else if (available >= 4 && b[1] == '$' && b[2] == '(') {
        used = 4;
        r->iso2022Set = b[3] == 'B' || b[3] == 'Q' ? kIso2022Kanji : kIso2022Other;
    }
    r->bufferPos += used;
}

// A character of the set shifted to, read through Shift_JIS, whose code
// page holds the same characters by a fixed reckoning.
uint16_t NextIso2022Char(HtmlReader* r) {
    const uint8_t first = r->buffer[r->bufferPos];
    char bytes[2];
    int n = 1;
    if (r->iso2022Set == kIso2022Katakana) {
        ++r->bufferPos;
        if (first > 0x5F) return 0xFFFD;
        bytes[0] = char(first | 0x80);
    } else {
        EnsureBytes(r, 2);
        const int available = r->bufferFill - r->bufferPos;
        const uint8_t second = available >= 2 ? r->buffer[r->bufferPos + 1] : 0;
        r->bufferPos += available >= 2 ? 2 : 1;
        if (r->iso2022Set != kIso2022Kanji || second <= 0x20 || second >= 0x7F) return 0xFFFD;
        bytes[0] = char(((first + 1) >> 1) + (first <= 0x5E ? 0x70 : 0xB0));
        bytes[1] = char(second + ((first & 1) ? (second >= 0x60 ? 0x20 : 0x1F) : 0x7E));
        n = 2;
    }
    wchar_t out[2] = {};
    return MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, n, out, 2) == 1 ? uint16_t(out[0]) : 0xFFFD;
}

// Seven-bit bytes with ISO-2022-JP's escape to kanji: a Japanese page
// that names no character set, as browsers recognise it.
bool LooksLikeIso2022Jp(const uint8_t* bytes, int n) {
    bool shifted = false;
    for (int i = 0; i < n; ++i) {
        if (bytes[i] >= 0x80) return false;
        if (bytes[i] == 0x1B && i + 2 < n && bytes[i + 1] == '$' && (bytes[i + 2] == 'B' || bytes[i + 2] == '@'))
            shifted = true;
    }
    return shifted;
}

bool IsHtmlName(const wchar_t* path) {
    const wchar_t* dot = std::wcsrchr(path, L'.');
    const wchar_t* ext = dot ? dot : path;
    return CompareWideStrings(ext, L".html", 0) == 0 || CompareWideStrings(ext, L".htm", 0) == 0;
}

void FreeReader(HtmlReader* r) {
    FreeHtmlTables(r);
    FreeHtmlStyles(r);
    FreeMem(r->buffer);
    FreeMem(r->pending);
    FreeMem(r->title);
    FreeMem(r->styleText);
    FreeMem(r->tagText);
    r->tagText = nullptr;
    r->buffer = nullptr;
    r->pending = nullptr;
    r->title = nullptr;
    r->styleText = nullptr;
}

}  // namespace

uint16_t NextHtmlChar(HtmlReader* r, int flags, int* escaped) {
    *escaped = 0;
    if (r->hasPushBack) {
        r->hasPushBack = 0;
        *escaped = r->pushBackEscaped;
        return r->pushBackChar;
    }
    if (r->pendingLow) {
        const uint16_t low = r->pendingLow;
        r->pendingLow = 0;
        return low;
    }
    for (;;) {
        if (r->bufferPos >= r->bufferFill) {
            EnsureBytes(r, 1);
            if (r->bufferPos >= r->bufferFill) return 0;
        }
        const uint8_t b = r->buffer[r->bufferPos];
        if (r->encoding == 3) {
            // The bytes of a shifted set are its characters before they are
            // markup: "<" or "&" may be half of a kanji.
            if (b == 0x1B) {
                ShiftIso2022Set(r);
                continue;
            }
            if (r->iso2022Set != kIso2022Ascii && b > 0x20 && b < 0x7F) return NextIso2022Char(r);
        }
        if ((flags & 1) && b == '%') {
            EnsureBytes(r, 3);
            if (r->bufferFill - r->bufferPos >= 3 && IsHexByte(r->buffer[r->bufferPos + 1]) &&
                IsHexByte(r->buffer[r->bufferPos + 2])) {
                const int v = ParseHexDigit(r->buffer[r->bufferPos + 1], r->buffer[r->bufferPos + 2]);
                if (v >= 32) {
                    r->bufferPos += 3;
                    *escaped = 1;
                    return uint16_t(v);
                }
                ++r->bufferPos;
                return '%';
            }
        }
        if ((flags & 2) && b == '&') {
            EnsureBytes(r, 14);
            wchar_t text[11] = {L'&'};
            int n = 1, k = r->bufferPos + 1;
            // "&thetasym;", the longest name, is ten characters.
            while (n < 10 && k < r->bufferFill) {
                const uint8_t c = r->buffer[k++];
                if (c == '\r' || c == '\n' || c == 0) {
                    text[n++] = L';';
                    break;
                }
                text[n++] = wchar_t(c);
                if (c == ';') break;
            }
            text[n] = 0;
            // Only a reference that ends here: the text collected without
            // a ";" may run on into the words that follow.
            uint32_t code = text[n - 1] == L';' ? DecodeHtmlEntity(text) : 0;
            int used = k - r->bufferPos;
            // Without its ";" a reference still counts when what follows
            // cannot continue it ("&copy 2004", "&#233 "), as browsers
            // read the old pages that leave it out.
            if (!code) code = DecodeUnterminatedEntity(r->buffer + r->bufferPos, r->bufferFill - r->bufferPos, r->readingTag != 0, &used);
            if (code) {
                r->bufferPos += used;
                // A control character by reference is what its byte is in
                // the page: a tab or line end a blank or kept, the others
                // no character.
                if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
                    if (const uint16_t blank = LineBlank(r, uint8_t(code))) return blank;
                    continue;
                }
                *escaped = 1;
                return ReferencedUnit(r, code);
            }
            ++r->bufferPos;
            return '&';
        }
        if (b == '\t' || b == '\n' || b == '\r') {
            ++r->bufferPos;
            if (const uint16_t blank = LineBlank(r, b)) return blank;
            continue;
        }
        if (r->encoding == 1) {
            if (b < 0x80) {
                ++r->bufferPos;
                return b;
            }
            // A character of the page's code page: one byte, or the two of a
            // double-byte page (Shift_JIS, GBK, Big5, EUC) or four of GB18030,
            // the shortest that the code page decodes.
            EnsureBytes(r, 4);
            const int available = r->bufferFill - r->bufferPos;
            const char* bytes = reinterpret_cast<const char*>(r->buffer + r->bufferPos);
            wchar_t out[4] = {};
            for (int n = 1; n <= 4 && n <= available; ++n) {
                const int got = MultiByteToWideChar(r->codePage, MB_ERR_INVALID_CHARS, bytes, n, out, 4);
                if (got <= 0) continue;
                r->bufferPos += n;
                if (got == 2 && out[0] >= 0xD800 && out[0] <= 0xDBFF) r->pendingLow = uint16_t(out[1]);
                return uint16_t(out[0]);
            }
            ++r->bufferPos;
            if (MultiByteToWide(r->codePage, bytes, 1, out, 4) > 0) return out[0];
            return b;
        }
        if (b == 0) {
            // A NUL byte is no character and no end of the page.
            ++r->bufferPos;
            continue;
        }
        if (r->encoding == 2 && b >= 0x80) {
            EnsureBytes(r, 10);
            uint8_t bytes[8] = {};
            const int available = r->bufferFill - r->bufferPos;
            std::memcpy(bytes, r->buffer + r->bufferPos, size_t(available < 6 ? available : 6));
            if (b >= 0xF0 && b <= 0xF4 && available >= 4 && (bytes[1] & 0xC0) == 0x80 && (bytes[2] & 0xC0) == 0x80 &&
                (bytes[3] & 0xC0) == 0x80) {
                // Beyond 16 bits: a surrogate pair.
                const uint32_t cp = (uint32_t(b & 0x07) << 18) | (uint32_t(bytes[1] & 0x3F) << 12) |
                                    (uint32_t(bytes[2] & 0x3F) << 6) | uint32_t(bytes[3] & 0x3F);
                r->bufferPos += 4;
                if (cp < 0x10000 || cp > 0x10FFFF) return 0xFFFD;
                return ReferencedUnit(r, cp);
            }
            int used = 1;
            const wchar_t c = DecodeUtf8Char(bytes, &used);
            if (used < 1) used = 1;
            if (used > available) used = available;
            r->bufferPos += used;
            return uint16_t(c);
        }
        ++r->bufferPos;
        // Pages that name no character set are read as Windows-1252, as
        // browsers read them: 0x80-0x9F are its quotes, dashes and signs.
        return HtmlWindows1252Char(b);
    }
}

namespace {

// The text of a style or script element, up to its closing tag: no tags,
// comments or character references inside count.
bool NextRawHtmlText(HtmlReader* r, std::wstring* token) {
    const char* end = r->inScript ? "script" : "style";
    const int n = r->inScript ? 6 : 5;
    for (;;) {
        EnsureBytes(r, n + 2);
        if (r->bufferPos >= r->bufferFill) break;
        const uint8_t* b = r->buffer + r->bufferPos;
        if (b[0] == '<' && r->bufferFill - r->bufferPos >= n + 2 && b[1] == '/') {
            bool closing = true;
            for (int k = 0; k < n && closing; ++k) closing = (b[2 + k] | 0x20) == end[k];
            if (closing) break;
        }
        int escaped = 0;
        const uint16_t c = NextHtmlChar(r, 0, &escaped);
        if (!c) break;
        *token += wchar_t(c);
        if (token->size() >= kTokenLimit) break;
    }
    return !token->empty();
}

// Whether the decoder would return the next buffered bytes unchanged:
// nothing pushed back or half-returned, and a character set in which ASCII
// stands for itself.
bool CanTakeAsciiRun(const HtmlReader* r) {
    return !r->hasPushBack && !r->pendingLow && r->encoding != 1 && !(r->encoding == 3 && r->iso2022Set) &&
           r->bufferPos < r->bufferFill;
}

// A byte that the decoder returns as itself and that means nothing to the
// tokenizer outside a tag: printable ASCII but "<", "&" and "%".
bool IsPlainTextByte(uint8_t c) { return c >= 0x20 && c < 0x7F && c != '<' && c != '&' && c != '%'; }

}  // namespace

bool NextHtmlToken(HtmlReader* r, std::wstring* token, int* isTag) {
    token->clear();
    if ((r->collectingStyle || r->inScript) && !r->hasPushBack && !r->pendingLow && NextRawHtmlText(r, token)) {
        *isTag = 0;
        return true;
    }
    for (;;) {
        // Plain printable ASCII in the buffer is taken as it stands: it is
        // what most of a page is, and each character through the decoder
        // costs several times as much.
        if (!r->preformatted && CanTakeAsciiRun(r)) {
            const uint8_t* b = r->buffer;
            int pos = r->bufferPos;
            const int end = r->bufferFill;
            uint16_t last = r->lastTokenChar;
            const size_t base = token->size();
            const size_t room = kTokenLimit - base;
            int runEnd = pos;
            while (runEnd < end && size_t(runEnd - pos) < room && IsPlainTextByte(b[runEnd])) ++runEnd;
            token->resize(base + size_t(runEnd - pos));
            wchar_t* out = &(*token)[base];
            size_t n = 0;
            while (pos < runEnd) {
                const uint8_t c = b[pos];
                ++pos;
                if (c == ' ' && (last == ' ' || last == 0xA0)) continue;
                out[n++] = wchar_t(c);
                last = c;
            }
            token->resize(base + n);
            r->bufferPos = pos;
            r->lastTokenChar = last;
            if (token->size() >= kTokenLimit) {
                *isTag = 0;
                return true;
            }
        }
        int escaped = 0;
        uint16_t c = NextHtmlChar(r, 3, &escaped);
        if (c == 0) {
            *isTag = 0;
            return !token->empty();
        }
        if (c == '<' && !escaped) {
            if (!token->empty()) {
                r->hasPushBack = 1;
                r->pushBackChar = c;
                r->pushBackEscaped = 0;
                *isTag = 0;
                return true;
            }
            EnsureBytes(r, 3);
            if (r->bufferFill - r->bufferPos >= 3 && std::memcmp(r->buffer + r->bufferPos, "!--", 3) == 0) {
                r->bufferPos += 3;
                bool closable = false;
                for (;;) {
                    c = NextHtmlChar(r, 3, &escaped);
                    if (c == 0) return false;
                    if (escaped) continue;
                    if (c == '-') {
                        EnsureBytes(r, 1);
                        if (r->bufferPos < r->bufferFill && r->buffer[r->bufferPos] == '-') closable = true;
                    } else if (c == '>' && closable) {
                        break;
                    }
                }
                continue;
            }
            std::wstring& tag = *token;
            uint16_t quote = 0;
            r->readingTag = 1;
            for (;;) {
                if (CanTakeAsciiRun(r)) {
                    const uint8_t* b = r->buffer;
                    int pos = r->bufferPos;
                    const int end = r->bufferFill;
                    if (tag.empty())
                        while (pos < end && b[pos] == ' ') ++pos;
                    const int from = pos;
                    while (pos < end) {
                        const uint8_t u = b[pos];
                        if (!IsPlainTextByte(u) || u == '"' || u == '\'' || u == '>') break;
                        ++pos;
                    }
                    const size_t keep = tag.size() < kTagLimit ? kTagLimit - tag.size() : 0;
                    const size_t n = size_t(pos - from) < keep ? size_t(pos - from) : keep;
                    // Widened in place: appending the bytes as an iterator range
                    // built a temporary string of each tag's text first.
                    const size_t at = tag.size();
                    tag.resize(at + n);
                    wchar_t* out = &tag[0] + at;
                    for (size_t i = 0; i < n; ++i) out[i] = wchar_t(b[from + int(i)]);
                    r->bufferPos = pos;
                }
                c = NextHtmlChar(r, 3, &escaped);
                if (c == 0) break;
                if (c < 32) c = ' ';
                if (!escaped && (c == '"' || c == '\'') && (!quote || quote == c)) {
                    // The other kind of quote is ordinary inside a quoted part.
                    quote = quote ? 0 : c;
                    if (tag.size() < kTagLimit) tag += wchar_t(kQuoteMark);
                    continue;
                }
                if (!quote && !escaped && c == '>') break;
                if (!quote && !escaped && c == '<') {
                    r->hasPushBack = 1;
                    r->pushBackChar = c;
                    r->pushBackEscaped = 0;
                    break;
                }
                if (tag.empty() && c == ' ') continue;
                if (tag.size() < kTagLimit) tag += wchar_t(c);
            }
            r->readingTag = 0;
            if (tag.empty()) {
                if (c == 0) return false;
                continue;
            }
            *isTag = 1;
            return true;
        }
        // Control characters would read as escapes of the text stream.
        if (c < 32 && c != '\n' && c != '\t') continue;
        if (r->preformatted) {
            *token = wchar_t(c);
            r->lastTokenChar = c;
            *isTag = 0;
            return true;
        }
        if (c == '\n') {
            // A kept line break (pre-line) takes the blanks on both sides.
            if (!token->empty() && token->back() == L' ') token->pop_back();
            *token += L'\n';
            r->lastTokenChar = ' ';
            if (token->size() >= kTokenLimit) {
                *isTag = 0;
                return true;
            }
            continue;
        }
        if (c == ' ' && (r->lastTokenChar == ' ' || r->lastTokenChar == 0xA0)) continue;
        *token += wchar_t(c);
        r->lastTokenChar = c;
        if (token->size() >= kTokenLimit) {
            *isTag = 0;
            return true;
        }
    }
}

namespace {

// The "/" that ends an XHTML tag ("br/", img src="a"/, input disabled /) is
// no part of its name or last attribute; one that ends an unquoted value
// (a href=http://example.org/) is.
bool EndsSelfClosing(const std::wstring& token) {
    if (token.empty() || token.back() != '/') return false;
    if (token.size() == 1) return true;
    const wchar_t before = token[token.size() - 2];
    if (before == ' ' || before == kQuoteMark) return true;
    bool inQuote = false;
    size_t lastPart = 0;
    for (size_t k = 0; k + 1 < token.size(); ++k) {
        if (token[k] == kQuoteMark) inQuote = !inQuote;
        else if (!inQuote && token[k] == ' ') lastPart = k + 1;
    }
    return token.find('=', lastPart) == std::wstring::npos;
}

}  // namespace

HtmlTagRecord* ParseHtmlTag(HtmlReader* r, const std::wstring& token) {
    // The parts (blank-separated, "=" a part of its own, quote marks
    // removed) are written straight into the reader's tag text, each ended
    // by a 0: every tag of a page comes through here.
    const size_t capacity = token.size() + kMaxTagTokens + 1;
    if (capacity > r->tagTextUnits) {
        auto* grown = static_cast<wchar_t*>(ReallocMem(r->tagText, uint32_t(capacity) * 2, kMemNoZero));
        if (!grown) return nullptr;
        r->tagText = grown;
        r->tagTextUnits = uint32_t(capacity);
    }
    wchar_t* text = r->tagText;
    wchar_t* starts[kMaxTagTokens];
    bool markers[kMaxTagTokens];
    int count = 0;
    wchar_t* w = text;
    wchar_t* current = w;
    bool inQuote = false, any = false, quoted = false;
    const size_t length = token.size() - (EndsSelfClosing(token) ? 1 : 0);
    auto finish = [&]() {
        if ((any || quoted) && count < kMaxTagTokens) {
            *w++ = 0;
            starts[count] = current;
            markers[count++] = false;
        } else {
            w = current;  // a part beyond the last kept one is dropped
        }
        current = w;
        any = quoted = false;
    };
    for (size_t k = 0; k < length; ++k) {
        const wchar_t c = token[k];
        if (c == kQuoteMark) {
            inQuote = !inQuote;
            quoted = true;
            continue;
        }
        if (!inQuote && c == ' ') {
            finish();
            continue;
        }
        if (!inQuote && c == '=') {
            finish();
            if (count < kMaxTagTokens) {
                starts[count] = nullptr;
                markers[count++] = true;
            }
            continue;
        }
        *w++ = c;
        any = true;
    }
    finish();
    if (count == 0 || markers[0]) return nullptr;
    // Each slot is written once, the unused ones null (clearing the whole
    // record first cost more than filling it).
    HtmlTagRecord* tag = &r->tag;
    tag->text = text;
    tag->name = starts[0];
    int n = 0;
    for (int i = 1; i < count && n < kHtmlMaxAttributes;) {
        if (markers[i] || !starts[i][0]) {
            ++i;
            continue;
        }
        tag->attrName[n] = starts[i];
        tag->attrValue[n] = nullptr;
        ++i;
        if (i < count && markers[i]) {
            while (i < count && markers[i]) ++i;
            if (i < count) tag->attrValue[n] = starts[i++];
        }
        ++n;
    }
    for (; n < kHtmlMaxAttributes; ++n) tag->attrName[n] = tag->attrValue[n] = nullptr;
    return tag;
}

bool HtmlPendingHasContent(const HtmlReader* r) {
    bool content = false;
    ForEachCharacter(r->pending, r->pendingLength, [&](int i, int n) {
        if (n != 1 || !IsBlankUnit(r->pending[i])) content = true;
        return !content;
    });
    return content;
}

void AppendHtmlText(HtmlReader* r, const uint16_t* units, int count) {
    if (!r->inBody) return;
    AppendPending(r, units, count);
}

bool AppendHtmlObject(HtmlReader* r, InlineObject* object, bool atParagraphStart) {
    const uint32_t handle = RegisterObjectHandle(r->document, object);
    if (!handle) return false;
    const uint16_t item[kObjectEscUnits] = {kEscObject, 0, uint16_t(handle), uint16_t(handle >> 16), kEscObject};
    if (!atParagraphStart || !r->pendingLength) {
        AppendPending(r, item, kObjectEscUnits);
        // An object in the line is no blank: a blank after it stands
        // ("a <img> b" keeps both).
        if (!atParagraphStart) r->lastTokenChar = kEscObject;
        return true;
    }
    if (r->pendingLength + kObjectEscUnits > kPendingLimit || !ReservePending(r, kObjectEscUnits)) {
        ReleaseObjectHandle(r->document, handle);
        return false;
    }
    std::memmove(r->pending + kObjectEscUnits, r->pending, size_t(r->pendingLength) * 2);
    std::memcpy(r->pending, item, sizeof item);
    r->pendingLength += kObjectEscUnits;
    return true;
}

Paragraph* EndHtmlParagraph(HtmlReader* r) {
    Paragraph* p = MakeParagraph(r);
    if (p) r->paragraphStarted = 0;
    if (p && r->inListItem && r->listDepth > 0) r->lists[r->listDepth - 1].itemHasText = 1;
    return p;
}

int EndHtmlPendingParagraph(HtmlReader* r) {
    if (!HtmlPendingHasContent(r)) return 0;
    if (!r->story) return 0;
    return EndHtmlParagraph(r) ? 0 : 1;
}

void SetHtmlStory(HtmlReader* r, Story* story, Paragraph* last) {
    r->story = story;
    if (!last && story) {
        last = story->first;
        while (last && last->next) last = last->next;
    }
    r->storyLast = story ? last : nullptr;
}

void CloseHtmlStory(HtmlReader* r, int force) {
    if (!r->story) return;
    if (HtmlPendingHasContent(r)) EndHtmlParagraph(r);
    if (r->story->first) {
        AddEmptyParagraph(r);
    } else if (force) {
        AddEmptyParagraph(r);
        AddEmptyParagraph(r);
    }
    r->paragraphStarted = 0;
    SetHtmlStory(r, nullptr, nullptr);
}

void FlushHtmlText(HtmlReader* r) {
    if (HtmlPendingHasContent(r)) EndHtmlParagraph(r);
    CloseHtmlStory(r, 1);
}

void ShowHtmlProgress(HtmlReader* r) {
    if (int64_t(r->bytesRead) - r->lastProgress < 5000) return;
    int percent = 0;
    if (r->fileSize > 0) {
        if (r->bytesRead > 20000000) percent = int(r->bytesRead / (r->fileSize / 100 ? r->fileSize / 100 : 1));
        else percent = int(uint64_t(r->bytesRead) * 100 / r->fileSize);
    }
    // The display, and the messages it lets through, wait for the next
    // percent: each costs a round trip to the window system, which on a
    // large page cost more than reading it.
    if (r->progressFormat[0] && percent == r->lastPercent) return;
    r->lastProgress = r->bytesRead;
    r->lastPercent = percent;
    if (!r->progressFormat[0]) {
        if (!GetLanguageString(kTextProgress, r->progressFormat, 80) || !r->progressFormat[0]) return;
        HWND frame = App().frameWindow;
        SetBusyCursor(frame ? frame : GetDesktopWindow(), 0);
        r->busyEntered = 1;
    }
    wchar_t text[128];
    std::swprintf(text, 128, r->progressFormat, percent);
    GetViewNotifications().setItemTextOnStrips(1, reinterpret_cast<intptr_t>(text), 1);
    PumpProgressMessages();
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
}

namespace {

constexpr int kUtf8SampleBytes = 65536;

// Whether the bytes are UTF-8 with at least one sequence of several bytes;
// a sample cut off may end inside a sequence.
bool LooksLikeUtf8(const uint8_t* b, int n, bool cut) {
    bool multi = false;
    for (int i = 0; i < n;) {
        const uint8_t c = b[i];
        int follow = c < 0x80 ? 0 : (c >= 0xC2 && c <= 0xDF) ? 1 : (c >= 0xE0 && c <= 0xEF) ? 2 : (c >= 0xF0 && c <= 0xF4) ? 3 : -1;
        if (follow < 0) return false;
        if (i + follow >= n && follow) return cut && multi;
        for (int k = 1; k <= follow; ++k)
            if ((b[i + k] & 0xC0) != 0x80) return false;
        if (follow) multi = true;
        i += 1 + follow;
    }
    return multi;
}

// Pages often leave out their body tag, or the whole head: the body then
// starts at the first tag of its content, or at text that shows, as
// browsers start it. Head tags and unknown tags do not start it; a frame
// does, as a page of frames has no body and its frames are what it shows
// (the notice and a link to each).
bool StartsHtmlBodyContent(int id) {
    const HtmlTagRow* row = id > 0 ? GetHtmlTagName(id) : nullptr;
    if (!row || row->name[0] == L'/') return false;
    switch (id) {
    case kTagBody: case kTagHead: case kTagHtml: case kTagLink: case kTagMeta: case kTagScript: case kTagStyle:
    case kTagTitle: case kTagNoframes: case kTagBasefont: return false;
    default: return true;
    }
}

bool HasOpenHtmlElement(const HtmlReader* r, int closeTagId) {
    if (closeTagId >= 0 && closeTagId <= kHtmlTagCount) return r->openEntries[closeTagId] > 0;
    for (int i = r->stackCount - 1; i >= 0; --i)
        if (!r->stack[i].removed && r->stack[i].closeTagId == closeTagId) return true;
    return false;
}

// text-transform lowercase and capitalize change the letters as they are
// read; a word capitalized goes on across tags ("<b>w</b>ord"), and an
// apostrophe does not start one ("don't").
void TransformHtmlText(const HtmlReader* r, std::wstring* token) {
    if (r->props.textTransform == kTransformLower) {
        if (!token->empty()) CharLowerBuffW(token->data(), DWORD(token->size()));
        return;
    }
    if (r->props.textTransform != kTransformCapitalize) return;
    auto inWord = [](int c) { return c > 0 && (IsCharAlphaNumericW(wchar_t(c)) || c == L'\'' || c == 0x2019); };
    bool after = inWord(LastCharacterUnit(r));
    for (wchar_t& c : *token) {
        if (!after && IsCharAlphaW(c)) c = wchar_t(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t(c)))));
        after = inWord(c);
    }
}

// The line breaks of a text read with white-space: pre-line: those that
// waited go in front of it, those at its end wait for the text after them
// (a paragraph that ends drops them).
void KeepHtmlLineBreaks(HtmlReader* r, std::wstring* token) {
    size_t end = token->size();
    int trailing = 0;
    while (end > 0 && ((*token)[end - 1] == L'\n' || (*token)[end - 1] == L' ')) {
        if ((*token)[end - 1] == L'\n') ++trailing;
        --end;
    }
    if (!trailing) end = token->size();
    if (end == 0) {
        r->waitingBreaks += trailing;
        token->clear();
        return;
    }
    std::wstring text(size_t(r->waitingBreaks < 100 ? r->waitingBreaks : 100), L'\n');
    text.append(*token, 0, end);
    r->waitingBreaks = trailing;
    *token = std::move(text);
}

bool IsVisibleHtmlText(const std::wstring& token) {
    for (wchar_t c : token)
        if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n') return true;
    return false;
}

// The root element's XHTML namespace.
bool InXhtmlNamespace(const HtmlTagRecord* tag) {
    for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i)
        if (tag->attrValue[i] && CompareWideStrings(tag->attrName[i], L"xmlns", 0) == 0 &&
            CompareWideStrings(tag->attrValue[i], L"http://www.w3.org/1999/xhtml", 0) == 0)
            return true;
    return false;
}

// An element with a closing tag that holds what follows it until then;
// not the empty ones that have such a tag too (img, col, base), and not
// the script, style element and title, whose own tags already hold
// nothing when closed in themselves.
bool HoldsContent(int id) {
    switch (id) {
    case kTagImg: case kTagCol: case kTagBase: case kTagScript: case kTagStyle: case kTagTitle: return false;
    default: return id > 0 && GetHtmlCloseTag(id) != id;
    }
}

// A tag of the page, outside a script, a style element and the title.
void HandleHtmlTag(HtmlReader* r, int id, HtmlTagRecord* tag, bool selfClosed) {
    switch (id) {
    case kTagHead:
    case kTagHead + 1: break;
    case kTagPre: {
        if (HtmlPendingHasContent(r)) EndHtmlParagraph(r);
        CloseHtmlBlockStyles(r);
        r->preformatted = 1;
        r->preFresh = 1;
        r->preColumn = 0;
        HtmlStyleProps restore;
        BeginHtmlElement(r, kTagPre, tag, &restore);
        OpenHtmlBlockMargin(r, HtmlBlockMargin(r, kTagPre));
        PushHtmlStyle(r, &restore, kTagPre);
        TakeHtmlBlockClear(r);
        StartHtmlParagraphFormat(r);
        break;
    }
    case kTagPre + 1:
        if (!HasOpenHtmlElement(r, kTagPre + 1)) break;
        if (HtmlPendingHasContent(r)) EndHtmlParagraph(r);
        CloseHtmlBlockMargin(r, HtmlBlockMargin(r, kTagPre));
        r->preformatted = 0;
        PopHtmlStyle(r, kTagPre + 1);
        break;
    // XHTML's self-closed <title/>, <script src="a.js"/> and
    // <style/> hold nothing: read as open, they swallowed the
    // whole page up to a closing tag it never has.
    case kTagScript: r->inScript = !selfClosed; break;
    case kTagScript + 1: r->inScript = 0; break;
    case kTagStyle: r->collectingStyle = !selfClosed; break;
    case kTagStyle + 1:
        r->collectingStyle = 0;
        ApplyHtmlStyleText(r);
        break;
    case kTagTitle: r->collectingTitle = !selfClosed; break;
    case kTagTitle + 1:
        r->collectingTitle = 0;
        StoreTitle(r);
        break;
    default:
        if (HtmlTagHandler handler = GetHtmlTagHandler(id)) handler(r, id, tag);
        break;
    }
}

}  // namespace

int FinishHtmlImport(HtmlReader* r) {
    std::wstring token;
    int isTag = 0;
    while (NextHtmlToken(r, &token, &isTag)) {
        if (isTag) {
            HtmlTagRecord* tag = ParseHtmlTag(r, token);
            if (!tag) continue;
            const int id = FindHtmlTag(tag->name);
            // The XML declaration of an XHTML page may name its encoding.
            if (id < 0 && !r->seenTag && CompareWideStrings(tag->name, L"?xml", 0) == 0)
                for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i)
                    if (tag->attrValue[i] && CompareWideStrings(tag->attrName[i], L"encoding", 0) == 0)
                        SetHtmlCharset(r, tag->attrValue[i]);
            if ((id < 0 && !r->seenTag && CompareWideStrings(tag->name, L"?xml", 0) == 0) ||
                (id == kTagHtml && InXhtmlNamespace(tag)))
                r->xhtml = 1;
            r->seenTag = 1;
            // Inside a script, a style element or the title only their own
            // closing tag counts: their text is not markup.
            const bool raw = (r->inScript && id != kTagScript + 1) || (r->collectingStyle && id != kTagStyle + 1) ||
                             (r->collectingTitle && id != kTagTitle + 1);
            if (!raw) {
                if (!r->inBody && StartsHtmlBodyContent(id)) r->inBody = 1;
                const bool selfClosed = EndsSelfClosing(token);
                HandleHtmlTag(r, id, tag, selfClosed);
                // XHTML's <a name="x"/>, <div/>, <td/>: the element ends
                // where it starts, as its closing tag would end it.
                if (selfClosed && r->xhtml && HoldsContent(id)) HandleHtmlTag(r, GetHtmlCloseTag(id), tag, false);
            }
            continue;
        }
        if (r->collectingStyle) {
            AppendHtmlStyleText(r, token.data(), int(token.size()));
        } else if (r->collectingTitle) {
            AppendTitle(r, token);
        } else if (r->inScript) {
        } else if (r->preformatted) {
            const bool fresh = r->preFresh && !r->pendingLength;
            r->preFresh = 0;
            // Text kept as written outside pre (white-space: pre) starts
            // its paragraph as any text does.
            if (!r->paragraphStarted && r->inBody) StartHtmlParagraphFormat(r);
            if (token == L"\n") {
                if (fresh) continue;
                EndHtmlParagraph(r);
                StartHtmlParagraphFormat(r);
                r->preColumn = 0;
            } else if (token == L"\t") {
                static const uint16_t kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
                const int n = 8 - r->preColumn % 8;
                AppendPending(r, kBlanks, n);
                r->preColumn += n;
            } else {
                EmitHtmlFormatChange(r);
                TransformHtmlText(r, &token);
                AppendPending(r, reinterpret_cast<const uint16_t*>(token.data()), int(token.size()));
                r->preColumn += int(token.size());
            }
        } else if (!r->paragraphStarted && r->inBody && !IsVisibleHtmlText(token)) {
            // Blanks between blocks belong to no paragraph: opening one for
            // them would leave its style entry under the next block's.
        } else if (r->inBody || (r->seenTag && IsVisibleHtmlText(token))) {
            // Text that shows after the first tag starts the body when no
            // tag did (what comes before any tag, such as a clipboard
            // dump's header, is not the page).
            r->inBody = 1;
            if (!r->paragraphStarted) {
                CloseHtmlBlockStyles(r);
                HtmlStyleProps restore;
                BeginHtmlRestore(r, &restore);
                ApplyHtmlTagRules(r, kTagP, &restore);
                // Text outside any block is no p: it has no margins.
                SetAbsoluteLength(&r->props.spaceBefore, 0);
                SetAbsoluteLength(&r->props.spaceAfter, 0);
                restore.set |= kPropSpaceBefore | kPropSpaceAfter;
                const int depth = r->stackCount;
                PushHtmlStyle(r, &restore, kTagP);
                if (r->stackCount > depth) r->stack[r->stackCount - 1].implicit = 1;
                StartHtmlParagraphFormat(r);
            }
            EmitHtmlFormatChange(r);
            // Text that does not wrap: its blanks between words are no-break
            // spaces (those at its ends still break, and still collapse).
            if (r->props.whiteSpace == kWhiteSpaceNowrap) {
                const size_t first = token.find_first_not_of(L' '), last = token.find_last_not_of(L' ');
                for (size_t i = first; first != std::wstring::npos && i < last; ++i)
                    if (token[i] == L' ') token[i] = 0xA0;
            }
            TransformHtmlText(r, &token);
            if (token.find(L'\n') != std::wstring::npos || r->waitingBreaks) KeepHtmlLineBreaks(r, &token);
            AppendHtmlText(r, reinterpret_cast<const uint16_t*>(token.data()), int(token.size()));
        }
    }
    // What the page left open is closed: controls, tables, then the body.
    FinishHtmlFormControl(r);
    CloseHtmlTablesAtEnd(r);
    FlushHtmlText(r);
    return 1;
}

int ReadHtml(Document* doc, const wchar_t* path, int32_t knownHtml) {
    if (!doc || !path) return 0;
    SelectDocumentColours(&doc->colours);
    if (!knownHtml && !IsHtmlName(path)) return 0;
    FileObject* file = FileOpen(path, L"rb");
    if (!file) return 0;
    if (MakeDefaultPageFormat(doc, nullptr) < 0) {
        FileClose(file);
        return 0;
    }
    auto* r = new (std::nothrow) HtmlReader();
    if (!r) {
        FileClose(file);
        return 0;
    }
    std::memset(static_cast<void*>(r), 0, sizeof(HtmlReader));
    r->document = doc;
    r->file = file;
    r->fileSize = GetFileSizeByName(path);
    r->lastProgress = -10000;
    ShowHtmlProgress(r);
    r->bufferSize = kInputBufferSize;
    r->buffer = static_cast<uint8_t*>(AllocMem(kInputBufferSize, 0));
    if (!r->buffer) {
        FileClose(file);
        delete r;
        return 0;
    }
    r->pageColour = 7;
    r->textColour = 0;
    // The page's folder: relative addresses start there.
    wchar_t full[MAX_PATH] = {};
    if (GetFullPathNameW(path, MAX_PATH, full, nullptr) > 0) {
        if (wchar_t* slash = std::wcsrchr(full, L'\\')) {
            slash[1] = 0;
            std::wcsncpy(r->folder, full, 260);
        }
    }
    FreeParagraphChain(doc, doc->body.first);
    doc->body.first = nullptr;
    SetHtmlStory(r, &doc->body, nullptr);
    SetHtmlDefaultFont(r);
    HtmlStyleProps flags;
    BeginHtmlRestore(r, &flags);
    ApplyHtmlTagRules(r, kTagP, &flags);
    // A raw dump of the clipboard format is UTF-8.
    char head[201] = {};
    const int got = int(FileRead(head, 1, 200, file));
    if (got > 0 && std::strstr(head, "Version") && std::strstr(head, "StartHTML:")) r->encoding = 2;
    // A byte-order mark says how the page is encoded.
    std::vector<uint8_t> converted;
    const auto* h = reinterpret_cast<const uint8_t*>(head);
    long start = 0;
    if (got >= 3 && h[0] == 0xEF && h[1] == 0xBB && h[2] == 0xBF) {
        r->encoding = 2;
        start = 3;
    } else if (got >= 2 && ((h[0] == 0xFF && h[1] == 0xFE) || (h[0] == 0xFE && h[1] == 0xFF)) &&
               r->fileSize <= kMaxUtf16Page && ConvertUtf16Page(file, h[0] == 0xFE, &converted)) {
        r->encoding = 2;
        r->memory = converted.data();
        r->memorySize = uint32_t(converted.size());
        r->fileSize = r->memorySize;
    }
    // Without a mark or a dump's header, bytes that are all well-formed
    // UTF-8 with some sequence of several bytes are read as UTF-8 (a meta
    // charset later still decides): 8-bit text of another code page is
    // almost never such a thing.
    if (r->encoding == 0 && !r->memory) {
        std::vector<uint8_t> sample(kUtf8SampleBytes);
        FileSeek(file, 0, 0);
        const int n = int(FileRead(sample.data(), 1, int32_t(sample.size()), file));
        if (n > 0 && LooksLikeUtf8(sample.data(), n, n == int(sample.size()))) r->encoding = 2;
        else if (n > 0 && LooksLikeIso2022Jp(sample.data(), n)) r->encoding = 3;
    }
    FileSeek(file, start, 0);
    if (FinishHtmlImport(r)) doc->detectedFormat = kFormatHtml;
    FileClose(file);
    r->file = nullptr;
    doc->optionsA |= kImportedOption;
    // What the page hides (display: none) stays hidden in the window too,
    // as a browser shows the page.
    doc->optionsB = uint16_t(doc->optionsB & ~kHiddenTextOnScreen);
    if (r->busyEntered) SetBusyCursor(nullptr, 0);
    FreeReader(r);
    delete r;
    return 1;
}
