/*
 * Reads the text of a native document from its file: a story's head, its paragraphs with their
 * objects and runs, and then its page records. ReadBodyText and ReadBodyTextLazily both go through
 * ReadBody, which calls ReadParagraph for one paragraph after another and chains the results.
 * ReadParagraph brings the stored text of any file version to one form, 16-bit units with escape
 * records, and only then reads the objects those records refer to. A lazy read takes two
 * paragraphs and keeps the offset table in the document, from which ReadNextStoredParagraph later
 * fetches the others one by one. Settings at file scope (the repair options, the on-demand state,
 * the number of note slots) steer the reading, so callers set them beforehand.
 */
#include "nativefmt/native_body_text.h"

#include <windows.h>

#include <cstring>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/file_layer.h"
#include "base/memory.h"
#include "base/paths.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/stored_paragraph_reader.h"
#include "nativefmt/byte_swap.h"
#include "nativefmt/native_lists.h"
#include "nativefmt/native_objects.h"
#include "nativefmt/native_record_io.h"
#include "docstruct/bookmark.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docmodel/paragraph_index.h"
#include "nativefmt/native_reader.h"
#include "nativefmt/native_settings.h"
#include "services/locale_defaults.h"
#include "services/settings.h"
#include "nativefmt/native_format_tables.h"

namespace {

// Negative means not read yet: GetRepairOptions then takes the value from the settings and keeps
// it. Passing a negative value to SetRepairOptions makes the next call read the settings again.
int32_t gRepairOptions = -1;

constexpr int32_t kRunBytes = 28;
constexpr int32_t kPageRecordBytes = 32;
constexpr int32_t kPageItemBytes = 10;

// The head of a story's body. Files before 2.00 store only the first three words, so pagesAt and
// tableAt are 0 there, which ReadBody takes as "no offset table, pages follow directly".
struct BodyHead {
    uint32_t count;
    uint16_t pageRecords;
    uint16_t storyFlags;
    uint32_t pagesAt;
    uint32_t tableAt;
};

// One 8-bit character widened in the code page.
uint16_t WidenByte(uint8_t b, uint32_t codePage) {
    if (b < 0x80) return b;
    wchar_t unit = 0;
    char c = char(b);
    // A byte the code page can't convert keeps its own value, so one byte still gives one unit and
    // the lengths stay right.
    return MultiByteToWide(codePage, &c, 1, &unit, 1) == 1 ? uint16_t(unit) : uint16_t(b);
}

// The western font of the paragraph format's character format, or -1.
int32_t ParagraphStartFont(const Document* doc, uint16_t paraFormat) {
    // The index comes straight from the file, so it is checked before the table is touched; the
    // same holds for the mark format below.
    if (paraFormat >= uint32_t(doc->paraFormats.count)) return -1;
    int32_t format = doc->paraFormats.items[paraFormat].markFormat;
    if (format < 0 || format >= doc->charFormats.count) return -1;
    return doc->charFormats.items[format].westernFont;
}

// The code page of 8-bit text in a font of the document: its character set
// byte chooses, 0 is the ANSI code page (as is any font past the table).
uint32_t CodePageOfFont(const NativeTextFonts* fonts, int32_t font) {
    if (!fonts || !fonts->doc || font < 0 || font >= fonts->doc->fonts.count) return CP_ACP;
    int charset = fonts->doc->fonts.items[font].charset;
    uint32_t codePage = charset ? CharsetToCodePage(charset) : CP_ACP;
    return codePage ? codePage : CP_ACP;
}

// Copies `count` units of the payload's 8-bit text at `from` (zero past the
// payload) into out; returns the units written.
int32_t TakeText(const uint8_t* g, int32_t length, int32_t from, int32_t count, uint16_t* out, uint32_t codePage) {
    for (int32_t i = 0; i < count; ++i) {
        int64_t at = int64_t(from) + i;
        uint16_t u = at >= 0 && at < length ? WidenByte(g[at], codePage) : 0;
        if (out) out[i] = u;
    }
    return count;
}

// Copies payload bytes [first, last] as whole units.
int32_t TakeBytes(const uint8_t* g, int32_t length, int32_t first, int32_t last, uint16_t* out) {
    // An odd byte at the end gets a unit of its own with a zero high byte: bytes 2 to 9 make 4
    // units, bytes 0 to 2 make 2.
    int32_t units = (last - first + 2) / 2;
    for (int32_t i = 0; i < units; ++i) {
        int32_t at = first + 2 * i;
        uint8_t lo = at < length ? g[at] : 0, hi = at + 1 <= last && at + 1 < length ? g[at + 1] : 0;
        if (out) out[i] = uint16_t(lo | (hi << 8));
    }
    return units;
}

uint16_t PayloadWord(const uint8_t* g, int32_t length, int32_t at) {
    return at + 1 < length ? LoadU16(g + at) : 0;
}

// The payload of an 8-bit field record widened by its type; the number of
// payload units (written only when out is given).
int32_t WidenFieldPayload(int type, const uint8_t* g, int32_t length, uint16_t* out, int32_t version,
                          uint32_t codePage) {
    // Both helpers advance n whether or not out is given, so a first call without out measures
    // exactly what a second call with the same arguments writes. WidenAnsiText relies on this to
    // size the paragraph.
    int32_t n = 0;
    auto put = [&](uint16_t v) {
        if (out) out[n] = v;
        ++n;
    };
    auto bytes = [&](int32_t first, int32_t last) { n += TakeBytes(g, length, first, last, out ? out + n : nullptr); };
    auto text = [&](int32_t from, int32_t count) {
        n += TakeText(g, length, from, count, out ? out + n : nullptr, codePage);
    };
    switch (type) {
    // The first stored word is the 1-based place of the text and the second its length without the
    // closing unit. With 11 and 5 the text is the 6 bytes from offset 10, and the payload is 1 + 4
    // + 6 = 11 units.
    case 0: {
        put(6);
        bytes(2, 9);
        text(int32_t(PayloadWord(g, length, 0)) - 1, int32_t(PayloadWord(g, length, 2)) + 1);
        break;
    }
    case 1:
    case 14: bytes(0, 3); text(4, 20); break;
    // The two numbers written add up to the units of text behind them: 30 and 40 become 20 and 60,
    // followed by 80 units of text.
    case 2: {
        int32_t a = PayloadWord(g, length, 0), b = PayloadWord(g, length, 2);
        put(uint16_t(a - 10));
        put(uint16_t(b + 20));
        bytes(4, 7);
        put(length > 9 ? g[9] : 0);
        text(10, a + b + 10);
        break;
    }
    case 4: bytes(0, 23); text(24, 40); break;
    case 5:
    case 6:
    case 13:
    case 19:
    case 20: bytes(0, 1); text(2, 256); break;
    // Gives 1 + 256 + 52 + 52 = 361 units, the length by which ConvertOldTextEscapes knows an old
    // calculation field. The two must stay in step.
    case 7: bytes(0, 1); text(2, 256); text(258, 52); text(310, 52); break;
    // Gives 17 + 256 + 102 + 102 = 477 units with the texts at 17, 273 and 375, the same layout
    // that WidenOldCalculation builds from type 7.
    case 8: bytes(0, 33); text(34, 256); text(290, 102); text(392, 102); break;
    // Bytes 1, 4 and 5 of the stored payload have no place in the widened one.
    case 9: put(length > 0 ? g[0] : 0); put(PayloadWord(g, length, 2)); text(6, 64); break;
    case 10: bytes(0, 9); text(10, 30); break;
    case 11:
        if (version >= 310) {
            bytes(0, 7);
            text(8, 22);
        } else {
            put(PayloadWord(g, length, 0));
        }
        break;
    case 15:
    case 16: text(0, length); break;
    // Types without a layout here are packed two bytes to a unit, with no code page conversion.
    default:
        if (length > 0) bytes(0, length - 1);
        break;
    }
    return n;
}

bool ReadHead(FileObject* file, Document* doc, BodyHead* head) {
    uint8_t data[16] = {};
    int32_t size = doc->fileVersion >= 200 ? 16 : 6;
    if (!ReadBytesOrReport(file, data, size)) return false;
    // Only the three leading words have a byte-swapped form.
    if (doc->byteSwapped) SwapWordBytes(data, 3);
    head->count = LoadU16(data);
    // The upper half of the count stands at the end of the head: 1 there and 2 in the first word
    // make 65538 paragraphs.
    if (doc->fileVersion >= 319) head->count |= uint32_t(LoadU16(data + 14)) << 16;
    head->pageRecords = LoadU16(data + 2);
    head->storyFlags = LoadU16(data + 4);
    head->pagesAt = LoadU32(data + 6);
    head->tableAt = LoadU32(data + 10);
    return true;
}

// Repair pass over one paragraph (bits 0x04, 0x08, 0x10).
void RepairParagraph(const Document* doc, Paragraph* para, uint32_t options) {
    // The dump is opened in append mode and closed for each paragraph, so the paragraphs of a
    // document follow each other in one file. When it can't be opened, the repairs are still made.
    FileObject* dump = nullptr;
    if (options & kRepairDumpText) {
        wchar_t path[kMaxPathChars + 16];
        if (GetCurrentFolder(path, kMaxPathChars)) {
            SetTrailingBackslash(path, 1);
            // The file name is 10 characters long; a folder that leaves no room for it gets no
            // dump.
            if (wcslen(path) + 10 < kMaxPathChars) {
                wcscat(path, L"retten.txt");
                dump = FileOpen(path, L"a+t");
            }
        }
    }
    uint16_t* t = para->text;
    int32_t remaining = para->length;
    int32_t at = 0;
    while (remaining > 0 && t[at] != 0) {
        uint16_t code = t[at];
        int32_t step = 1;
        if (code == kEscField) {
            int32_t n = at + 1 < para->length ? t[at + 1] : 0;
            // A field takes its payload plus three units in front (escape, length, type) and three
            // behind (255, length, escape).
            step = n + kFieldEscOverhead;
            if (dump) {
                wchar_t note[24];
                wsprintfW(note, L"<Fld %d>", at + 4 < para->length ? int(t[at + 4]) : 0);
                FileWriteWideText(note, dump);
            }
            // The record is overwritten in place, the mark first and blanks up to its end. The
            // text keeps its length, so the offsets of the runs stay valid.
            if ((options & kRepairFieldsAsText) && at + step <= para->length) {
                static const wchar_t kField[] = L"<Fld>";
                for (int32_t i = 0; i < step; ++i) t[at + i] = i < 5 ? kField[i] : L' ';
            }
        } else if (code == kEscFormat) {
            step = kFormatEscUnits;
        } else if (code == kEscObject) {
            step = kObjectEscUnits;
            if (dump) FileWriteWideText(L"<Obj>", dump);
            // An item whose object can't be reached becomes plain text.
            if ((options & kRepairObjectsAsText) && at + step <= para->length &&
                !ObjectFromHandle(doc, HandleAt(t + at + 2))) {
                static const wchar_t kObject[] = L"<Obj>";
                for (int32_t i = 0; i < step; ++i) t[at + i] = kObject[i];
                para->flags &= uint16_t(~kParaObject);
            }
        } else if (dump) {
            wchar_t one[2] = {wchar_t(code), 0};
            FileWriteWideText(one, dump);
        }
        at += step;
        remaining -= step;
    }
    // The last record claims more units than the paragraph has, so its structure can't be relied
    // on and the whole text is emptied. This happens under each of the repair options.
    if (remaining < 0) {
        para->length = 0;
        para->text[0] = 0;
    }
    if (dump) {
        FileWriteWideText(L"\r\n", dump);
        FileClose(dump);
    }
}

}  // namespace

uint32_t GetRepairOptions() {
    if (gRepairOptions < 0) gRepairOptions = GetSettingInt(SettingId(kProgramSectionId), SettingId(18355), 0);
    return uint32_t(gRepairOptions);
}

void SetRepairOptions(int32_t options) { gRepairOptions = options; }

// Decodes the compact form, in which ordinary characters take one to six bytes in the manner of
// UTF-8 while escape records stand as whole 16-bit units. Returns the units written, which may be
// fewer than decodedLength when the input ends early, or -1 for a record or character that is cut
// off.
int32_t ExpandCompactText(const uint8_t* s, int32_t size, uint16_t* out, int32_t decodedLength, bool swapped) {
    int32_t n = 0, at = 0;
    auto takeUnits = [&](int32_t units) {
        // Checked against both the input and the output before anything is copied, since the
        // length of a field comes from the file.
        if (at + 2 * units > size || n + units > decodedLength) return false;
        for (int32_t i = 0; i < units; ++i) out[n++] = LoadU16(s + at + 2 * i);
        at += 2 * units;
        return true;
    };
    while (n < decodedLength && at < size) {
        uint8_t b = s[at];
        if (b == kEscFormat) {
            if (!takeUnits(kFormatEscUnits)) return -1;
        } else if (b == kEscObject) {
            if (!takeUnits(kObjectEscUnits)) return -1;
        } else if (b == kEscField) {
            if (at + 4 > size) return -1;
            // In a swapped file the length must be turned here to find the end of the record, but
            // the units are copied as stored. ReadParagraph swaps the numbers in the text
            // afterwards, and turning them here too would undo that.
            if (!takeUnits((swapped ? LoadU16BE(s + at + 2) : LoadU16(s + at + 2)) + kFieldEscOverhead)) return -1;
        } else if (b == kEscMarker) {
            if (!takeUnits(1)) return -1;
        } else if (b == 255) {
            ++at;
        } else {
            // The lead byte tells how many bytes follow. E2 82 AC has two: E2 leaves 2, then 2 *
            // 64 + 2 = 0x82, then 0x82 * 64 + 0x2C = 0x20AC. A byte from 0x80 to 0xBF in lead
            // position stands for itself.
            int extra = b < 0x80 ? 0 : b >= 0xFC ? 5 : b >= 0xF8 ? 4 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
            if (at + 1 + extra > size) return -1;
            uint32_t v = extra ? (b & (0x3F >> extra)) : b;
            for (int i = 1; i <= extra; ++i) v = (v << 6) | (s[at + i] & 0x3F);
            out[n++] = uint16_t(v);
            at += 1 + extra;
        }
    }
    return n;
}

// Widens the 8-bit text of files before 3.15. With a null out it only measures and ignores the
// capacity; ReadParagraph calls it once to size the paragraph and once to fill it, so both calls
// need the same arguments. The text ends at a zero byte, at the given length, or at a record that
// can't be followed.
int32_t WidenAnsiText(const uint8_t* t, int32_t length, uint16_t* out, int32_t capacity, int32_t version,
                      bool swapped, const NativeTextFonts* fonts) {
    int32_t n = 0, at = 0;
    int32_t font = fonts ? fonts->startFont : -1;
    uint32_t codePage = CodePageOfFont(fonts, font);
    auto room = [&](int32_t units) { return !out || n + units <= capacity; };
    while (at < length && t[at] != 0) {
        uint8_t b = t[at];
        if (b == kEscFormat) {
            // Seven stored bytes become four units; bytes 4 and 5 of the record are left out.
            if (at + 7 > length || !room(4)) break;
            uint16_t value = swapped ? LoadU16BE(t + at + 2) : LoadU16(t + at + 2);
            if (out) {
                out[n] = kEscFormat;
                out[n + 1] = t[at + 1];
                out[n + 2] = value;
                out[n + 3] = t[at + 6];
            }
            // The text behind a change of font is in that font's code page;
            // the not-set value returns to the paragraph's font.
            if (fonts && t[at + 1] == kInstructionFont) {
                font = value == 0x8000 ? fonts->startFont : int16_t(value);
                codePage = CodePageOfFont(fonts, font);
            }
            n += 4;
            at += 7;
        } else if (b == kEscObject) {
            // Ten stored bytes become five units. Bytes 1 and 2 are left out, and the three words
            // from byte 3 on fill the middle.
            if (at + 10 > length || !room(5)) break;
            if (out) {
                out[n] = kEscObject;
                for (int i = 0; i < 3; ++i) out[n + 1 + i] = LoadU16(t + at + 3 + 2 * i);
                out[n + 4] = t[at + 9];
            }
            n += 5;
            at += 10;
        } else if (b == kEscField) {
            if (at + 4 > length) break;
            int32_t l = swapped ? LoadU16BE(t + at + 1) : LoadU16(t + at + 1);
            int type = t[at + 3];
            // Behind the payload stand 255, the length again in two bytes, and the closing 3. For
            // a record at 0 with 4 payload bytes, the 255 is at 8 and the 3 at 11.
            int64_t end = int64_t(at) + l + 7;  // the closing 3
            if (end < length && t[end] == 3 && t[end - 3] == 255) {
                const uint8_t* g = t + at + 4;
                int32_t payload = WidenFieldPayload(type, g, l, nullptr, version, codePage);
                // The whole record is measured before its first unit is written, so a field is
                // taken complete or not at all.
                if (!room(payload + kFieldEscOverhead)) break;
                if (out) {
                    out[n] = kEscField;
                    out[n + 1] = uint16_t(payload);
                    out[n + 2] = uint16_t(type);
                    WidenFieldPayload(type, g, l, out + n + 3, version, codePage);
                    out[n + 3 + payload] = 255;
                    out[n + 4 + payload] = uint16_t(payload);
                    out[n + 5 + payload] = kEscField;
                }
                n += payload + kFieldEscOverhead;
                at = int32_t(end + 1);
            } else if (end - 1 < length && t[end - 1] == 3 && t[end - 4] == 255) {
                at = int32_t(end);  // one byte short: dropped
            } else if (end + 1 < length && t[end + 1] == 3 && t[end - 2] == 255) {
                at = int32_t(end + 2);  // one byte long: dropped
            } else {
                // Without a closing 3 there is no telling where the next character starts, so the
                // text ends here.
                break;
            }
        } else if (b >= 0x80 && at + 1 < length && t[at + 1] && IsDBCSLeadByteEx(codePage, b)) {
            // A double-byte code page: lead and trail byte are one character.
            if (!room(1)) break;
            wchar_t unit = 0;
            if (MultiByteToWide(codePage, reinterpret_cast<const char*>(t + at), 2, &unit, 1) != 1) unit = kReplacementChar;
            if (out) out[n] = uint16_t(unit);
            ++n;
            at += 2;
        } else {
            if (!room(1)) break;
            if (out) out[n] = b == kEscMarker ? uint16_t(kEscMarker) : WidenByte(b, codePage);
            ++n;
            ++at;
        }
    }
    return n;
}

namespace {
// While paragraphs are read on demand their objects are not entered into
// the document's lists.
bool gOnDemandNow = false;
// How many entries of the placed-note list ReadParagraphObjects may fill; a note mark with an
// index at or above this is not entered.
int32_t gPlacedNoteSlots = 0;

// Field types of old files that the conversion changes.
constexpr uint16_t kFieldTypeOldCalculation = 7;
constexpr uint16_t kFieldTypeCalculation = 8;
constexpr int32_t kOldCalculationUnits = 361;
constexpr int32_t kCalculationUnits = 477;
constexpr uint16_t kInstructionOldLanguage = 22;
constexpr uint16_t kInstructionLanguage = 26;

// An old calculation field (type 7, 361 units) in the layout of type 8
// (477 units): the expression and the two texts move to 17, 273 and 375,
// the number format becomes the general one, and a '.' before a digit in
// the expression becomes the locale's decimal separator.
bool WidenOldCalculation(Paragraph* para, int32_t at) {
    int32_t grow = kCalculationUnits - kOldCalculationUnits;
    int32_t oldLength = para->length;
    // Resizing can move the text, so the pointer is taken only afterwards, and callers must fetch
    // theirs again.
    if (!ResizeParagraphText(para, oldLength + grow)) return false;
    uint16_t* t = para->text;
    int32_t end = at + kOldCalculationUnits + kFieldEscOverhead;  // behind the old record
    // Moves what follows the field, with the closing zero (the + 1), 116 units up before the
    // longer record is written over its place.
    memmove(t + end + grow, t + end, size_t(oldLength - end + 1) * sizeof(uint16_t));
    // The old and new layouts overlap, so the payload is copied aside before its place is cleared.
    uint16_t old[kOldCalculationUnits];
    memcpy(old, t + at + 3, sizeof old);
    uint16_t* payload = t + at + 3;
    memset(payload, 0, kCalculationUnits * sizeof(uint16_t));
    payload[0] = old[0];
    payload[1] = 240;
    for (int32_t k = 0; k < 256; ++k) {
        uint16_t u = old[1 + k];
        // With a comma as the separator "1.5" becomes "1,5", while a '.' with no digit behind it
        // stays.
        bool digitNext = k + 1 < 256 && old[2 + k] >= L'0' && old[2 + k] <= L'9';
        payload[17 + k] = u == L'.' && digitNext ? uint16_t(gLocaleSettings.decimalSeparator) : u;
    }
    // The old texts are 52 units each and their new places 102; the rest stays zero from the
    // clearing above.
    memcpy(payload + 273, old + 257, 52 * sizeof(uint16_t));
    memcpy(payload + 375, old + 309, 52 * sizeof(uint16_t));
    t[at + 1] = kCalculationUnits;
    // Only the low byte is the type; the high byte is carried over.
    t[at + 2] = uint16_t((t[at + 2] & 0xFF00) | kFieldTypeCalculation);
    t[at + 3 + kCalculationUnits] = 255;
    t[at + 4 + kCalculationUnits] = kCalculationUnits;
    t[at + 5 + kCalculationUnits] = kEscField;
    return true;
}

}  // namespace

// Used for documents loaded as a copy. Each date field that qualifies gets a new 32-bit time in
// two units, low half first, and loses its shown text; the length of the record does not change.
int32_t RefreshCopiedDateFields(Document* doc, Paragraph* para) {
    uint16_t* t = para->text;
    for (int32_t at = 0; at < para->length;) {
        int32_t step = EscapeUnitsAt(t, at);
        if (step <= 0 || at + step > para->length) break;
        // The size test comes before the look at unit 7, so a short record is not read past its
        // end.
        if (t[at] == kEscField && (t[at + 2] & 0xFF) == kFieldTypeDate && step > 8 && (t[at + 7] & 0xFF) < 6) {
            // The time of loading, and the shown text cleared so that it
            // is made afresh.
            uint32_t now = uint32_t(doc->creationTime);
            t[at + 5] = uint16_t(now & 0xFFFF);
            t[at + 6] = uint16_t(now >> 16);
            // The unit behind the type gives how far the shown text is pushed back: with 4 there,
            // clearing starts at unit 12 of the record.
            int32_t textAt = at + 8 + t[at + 3];
            int32_t end = at + step - 3;  // the trailer
            for (int32_t k = textAt; k < end; ++k) t[k] = 0;
        }
        at += step;
    }
    return 1;
}

// Brings the records of files before 3.17 to the present form, in place. It ends quietly at the
// first record that doesn't hold together, leaving the rest of the text as it was.
void ConvertOldTextEscapes(Document* doc, Paragraph* para) {
    int32_t version = doc->fileVersion;
    int32_t at = 0;
    while (at < para->length) {
        // Fetched anew on each turn, since widening a calculation field may have moved the text.
        uint16_t* t = para->text;
        uint16_t u = t[at];
        if (u == kEscFormat) {
            if (at + kFormatEscUnits > para->length) break;
            if ((t[at + 1] & 0xFF) == kInstructionOldLanguage) {
                t[at + 1] = uint16_t((t[at + 1] & 0xFF00) | kInstructionLanguage);
                // 0x8000 is the not-set value and no language number, so it is kept.
                if (t[at + 2] != 0x8000)
                    t[at + 2] = LanguageNumberToLangId(RenumberOldLanguageCode(t[at + 2], version, 0));
            }
            at += kFormatEscUnits;
        } else if (u == kEscObject) {
            at += kObjectEscUnits;
        } else if (u == kEscField) {
            if (at + 3 > para->length) break;
            int32_t n = t[at + 1];
            // The record must close where its length says; one unit off
            // either way is corrected, anything else ends the walk.
            int32_t close = at + n + 5;
            if (close >= para->length || t[close] != kEscField) {
                // The test against at + 2 keeps the escape from being found inside the record's
                // own head.
                if (close - 1 < para->length && close - 1 > at + 2 && t[close - 1] == kEscField) {
                    n -= 1;
                } else if (close + 1 < para->length && t[close + 1] == kEscField) {
                    n += 1;
                } else {
                    break;
                }
                // The length stands at both ends of a record, and both are set to the corrected
                // value.
                t[at + 1] = uint16_t(n);
                if (at + n + 4 < para->length) t[at + n + 4] = uint16_t(n);
            }
            uint16_t type = t[at + 2] & 0xFF;
            // ReadParagraphObjects puts the handle of the note it reads into these two units.
            if (type == kFieldTypeNoteMark && n > 2) {
                t[at + 4] = t[at + 5] = 0;  // the old object reference
            } else if (type == kFieldTypeOldCalculation && n == kOldCalculationUnits) {
                if (!WidenOldCalculation(para, at)) break;
                // The step below must pass over the widened record, not the old length.
                n = kCalculationUnits;
            }
            at += n + kFieldEscOverhead;
        } else {
            ++at;
        }
    }
}

namespace {

// The runs of a paragraph, 28 bytes each, as held in memory.
bool ReadParagraphRuns(Document* doc, Paragraph* para, int32_t runCount, FileObject* file) {
    for (int32_t i = 0; i < runCount; ++i) {
        uint8_t run[kRunBytes];
        if (!ReadBytesOrReport(file, run, kRunBytes)) return false;
        if (doc->byteSwapped) SwapWordBytes(run, 14);
        TextRun* r = para->runs + i;
        r->areaColumn = LoadU16(run);
        r->x = LoadI16(run + 2);
        r->y = LoadI16(run + 4);
        r->baseline = LoadI16(run + 6);
        r->textHeight = LoadI16(run + 8);
        r->width = LoadI16(run + 10);
        r->leftBound = LoadI16(run + 12);
        r->rightBound = LoadI16(run + 14);
        r->charFormat = LoadU16(run + 16);
        r->flags = LoadU16(run + 18);
        r->offset = LoadU16(run + 20);
        r->length = LoadU16(run + 22);
        r->lineTop = LoadI16(run + 24);
        r->lineHeight = LoadI16(run + 26);
    }
    // Set only when all the runs are in; after a failed read the paragraph still counts none.
    para->runCount = uint16_t(runCount);
    return true;
}

// Object paragraphs of files saved by programs 3.00 to 3.04 carry format
// instructions in front of their items, which are cut out.
void DropLeadingFormatInstructions(Paragraph* para) {
    // Steps over object items and removes format instructions between and before them, until any
    // other unit is met: format, object, format, object becomes object, object. Each move takes
    // the closing zero along.
    int32_t at = 0;
    while (at < para->length) {
        uint16_t u = para->text[at];
        if (u == kEscObject && at + kObjectEscUnits <= para->length) {
            at += kObjectEscUnits;
        } else if (u == kEscFormat && at + kFormatEscUnits <= para->length) {
            memmove(para->text + at, para->text + at + kFormatEscUnits,
                    size_t(para->length - at - kFormatEscUnits + 1) * sizeof(uint16_t));
            para->length = uint16_t(para->length - kFormatEscUnits);
        } else {
            break;
        }
    }
}

// Gives the object item at `at` the handle of the object.
void ReferToObject(uint16_t* item, uint32_t handle) { SetHandleAt(item + 2, handle); }

// Reads the next object in the file, ties it to its place in the paragraph and registers it, so
// that the text can name it by handle. Returns null on failure with nothing left behind.
InlineObject* ReadItemObject(Story* story, Paragraph* para, int32_t offset, int32_t kind, FileObject* file,
                             const wchar_t* path, uint32_t* handle) {
    Document* doc = story->doc;
    InlineObject* object = ReadAnchoredObject(doc, kind, 0, 0, file, path);
    if (!object) return nullptr;
    object->anchorStory = story;
    object->anchorParagraph = para;
    object->anchorOffset = offset;
    *handle = RegisterObjectHandle(doc, object);
    // An object without a handle could not be named by the text, so it is freed and the read of
    // the paragraph fails.
    if (!*handle) {
        FreeInlineObject(doc, object);
        return nullptr;
    }
    return object;
}

}  // namespace

// Reads the objects of a paragraph and writes their handles into its text. The objects lie in the
// file in the order of their records, without a position of their own, so the text has to be
// walked from front to back. Returns 0 when an object can't be read.
int32_t ReadParagraphObjects(Story* story, Paragraph* para, FileObject* file, const wchar_t* path) {
    Document* doc = story->doc;
    int32_t version = doc->fileVersion;
    uint16_t* t = para->text;
    int32_t length = para->length;
    if (para->flags & kParaObject) {
        // One object, named by every item of the text (a table has one
        // item per part).
        uint32_t handle = 0;
        if (!ReadItemObject(story, para, 0, kAnchorInText, file, path, &handle)) return 0;
        for (int32_t at = 0; at + kObjectEscUnits <= length; at += EscapeUnitsAt(t, at))
            if (t[at] == kEscObject) ReferToObject(t + at, handle);
        return 1;
    }
    for (int32_t at = 0; at < length;) {
        uint16_t u = t[at];
        int32_t step = EscapeUnitsAt(t, at);
        // A record that doesn't fit in the paragraph ends the walk but does not fail the read.
        if (step <= 0 || at + step > length) break;
        if (u == kEscObject && step == kObjectEscUnits) {
            uint32_t handle = 0;
            if (!ReadItemObject(story, para, at, kAnchorInText, file, path, &handle)) return 0;
            ReferToObject(t + at, handle);
        } else if (u == kEscField && (t[at + 2] & 0xFF) == kFieldTypeNoteMark && t[at + 1] > 2) {
            uint16_t* payload = t + at + 3;
            if (GetRepairOptions() & kRepairNotesWithoutObjects) payload[0] &= 0xFF00;
            // The low byte tells whether a note is stored for this mark; when it is zero, nothing
            // is taken from the file.
            if (payload[0] & 0xFF) {
                // The note behind the mark; from 3.10 anchored at the mark's text.
                int32_t offset = version >= 310 ? at + kNoteMarkTextUnit : at;
                uint32_t handle = 0;
                InlineObject* note = ReadItemObject(story, para, offset, kAnchorNote, file, path, &handle);
                if (!note) return 0;
                SetHandleAt(payload + 1, handle);
                // The note goes into the placed-note list at the mark's
                // index, as far as the list is filled in order; a note left
                // out is placed at its mark by layout.
                int32_t slot = t[at + kNoteListIndexByte / 2];
                // The list grows only at its end: with two notes in it, the next one entered is
                // the mark with index 2.
                if (version >= 310 && !gOnDemandNow && slot < gPlacedNoteSlots && slot == PlacedNoteCount(doc))
                    AddPlacedNote(doc, note);
            }
        } else if (u == kEscField && (t[at + 2] & 0xFF) == kFieldTypeBookmark && version >= 310 && !gOnDemandNow &&
                   step >= kBookmarkFieldUnits) {
            // The bookmark table's entry learns where its record lies.
            const uint16_t* record = t + at;
            // The constants are byte offsets within the record, halved because the text is held in
            // 16-bit units.
            uint32_t number = HandleAt(record + kBookmarkNumberByte / 2);
            uint16_t index = record[kBookmarkIndexByte / 2];
            Bookmark* table = BookmarkTable(doc);
            // Index and number must both agree, so a stale or damaged index does not redirect
            // another bookmark.
            if (table && index < doc->bookmarkCount && table[index].number == number) {
                table[index].story = story;
                table[index].paragraph = para;
                table[index].position = CharIndexFromUnits(para, at);
            }
            // Keeps the sequence above each number met, in the table or not: number 7 raises it to
            // at least 8. The upper limit keeps number + 1 within 32 signed bits.
            if (int64_t(number) + 1 > doc->bookmarkSequence && number < 0x7FFFFFFF)
                doc->bookmarkSequence = int32_t(number + 1);
        } else if (u == kEscFormat && version < 200 && (t[at + 1] == 4 || t[at + 1] == 5)) {
            t[at + 2] = uint16_t(t[at + 2] - 50);
        }
        at += step;
    }
    return 1;
}

// Reads one paragraph from the current file position and links it behind previous. The order of
// the steps matters: the text must have its final form before objects are anchored at unit offsets
// in it. On failure everything allocated here is released, previous is left as it was, and null is
// returned.
Paragraph* ReadParagraph(Story* story, Paragraph* previous, int32_t index, FileObject* file, const wchar_t* path) {
    Document* doc = story->doc;
    int32_t version = doc->fileVersion;
    // The head grew with the versions: the second flags word came with 2.00 and the decoded length
    // with 3.19. What a file lacks stays zero.
    int32_t headSize = version >= 319 ? 16 : version >= 200 ? 14 : 12;
    uint8_t head[16] = {};
    if (!ReadBytesOrReport(file, head, headSize)) return nullptr;
    if (doc->byteSwapped) SwapWordBytes(head, 6);
    uint16_t flags = LoadU16(head), stored = LoadU16(head + 2), runCount = LoadU16(head + 4);
    uint16_t decoded = version >= 319 ? LoadU16(head + 14) : stored;
    // 0xFFFF marks a paragraph without text; taken as a length it would ask for 65535 units.
    if (stored == 0xFFFF) stored = decoded = 0;
    uint16_t objectMask = version >= 310 ? 0x0003 : 0x020B;
    bool scrambled = (doc->fileFlags & kNativeTextScrambled) != 0;
    // The length counts units from 3.15 and bytes before: 100 means 200 bytes in a newer file.
    int32_t storedBytes = version >= 315 ? stored * 2 : stored;
    // Text and runs together must fit in the rest of the file, so a damaged count is refused
    // before memory is taken for it.
    if (int64_t(storedBytes) + int64_t(runCount) * kRunBytes > NativeBytesLeft(file)) {
        ReportNativeShortRead();
        return nullptr;
    }
    // The two extra bytes keep the request above zero for an empty paragraph.
    uint8_t* raw = static_cast<uint8_t*>(AllocMem(uint32_t(storedBytes + 2)));
    if (!raw) return nullptr;
    Paragraph* para = nullptr;
    int32_t length = 0;
    if (!ReadBytesOrReport(file, raw, storedBytes)) goto fail;
    if (scrambled) {
        // From 3.15 a 4-byte scrambler head comes first.
        int32_t skip = version >= 315 ? 4 : 0;
        // Also keeps the subtraction of two units below from going under zero.
        if (storedBytes < skip) goto fail;
        ScrambleNativeBytes(raw + skip, storedBytes - skip);
        memmove(raw, raw + skip, size_t(storedBytes - skip));
        storedBytes -= skip;
        if (version >= 315) {
            // The head counts as two units of the stored length.
            stored = uint16_t(stored - 2);
            // Before 3.19 the decoded length is only a copy of the stored one and has to follow
            // it, or the comparison below would take plain text for compact text.
            if (version < 319) decoded = stored;
        }
    }
    if (version >= 315) {
        para = NewParagraph(doc, decoded, runCount);
        if (!para) goto fail;
        // Equal lengths mean plain 16-bit units; any difference means the compact form.
        if (stored == decoded) {
            for (int32_t i = 0; i < decoded; ++i) para->text[i] = LoadU16(raw + 2 * i);
            length = decoded;
        } else {
            length = ExpandCompactText(raw, storedBytes, para->text, decoded, doc->byteSwapped != 0);
            if (length < 0) {
                ReportNativeShortRead();
                goto fail;
            }
        }
    } else {
        // The numbers of 8-bit escapes are swapped where they are stored,
        // before widening; the widened stream is already in order.
        NativeTextFonts fonts = {doc, ParagraphStartFont(doc, LoadU16(head + 6))};
        // A paragraph that starts in a font of a character set of its own
        // shows that text is converted by font.
        if (CodePageOfFont(&fonts, fonts.startFont) != CP_ACP) doc->fileFlags |= kNativeCodePageByFont;
        int32_t units = WidenAnsiText(raw, storedBytes, nullptr, 0, version, doc->byteSwapped != 0, &fonts);
        para = NewParagraph(doc, units, runCount);
        if (!para) goto fail;
        length = WidenAnsiText(raw, storedBytes, para->text, units, version, doc->byteSwapped != 0, &fonts);
    }
    para->text[length] = 0;
    para->length = uint16_t(length);
    // A text that starts with an object item while none of these flag bits is set is replaced as a
    // whole by a single '-'.
    if (length > 0 && para->text[0] == kEscObject && !(flags & 0x0183)) {
        para->text[0] = L'-';
        para->text[1] = 0;
        para->length = 1;
    }
    // The text of older files had its numbers turned during widening, and swapping them a second
    // time would spoil them.
    if (doc->byteSwapped && version >= 315)
        SwapTextStreamNumbers(reinterpret_cast<wchar_t*>(para->text), para->length);
    // Must come before the objects are read: widening a calculation field shifts what follows by
    // 116 units, and anchors set earlier would point to the wrong place.
    if (version < 317) ConvertOldTextEscapes(doc, para);
    if (doc->fileFlags & kNativeLoadedAsCopy) RefreshCopiedDateFields(doc, para);
    // Set before the objects are read, because ReadParagraphObjects looks at the paragraph's flags
    // to choose between one shared object and one per item.
    para->flags = uint16_t(flags & ~kParaChanged);
    para->runCount = 0;
    // Before 2.00 the runs come first; from 2.00 the objects do.
    if (version < 200) {
        if (!ReadParagraphRuns(doc, para, runCount, file)) goto fail;
        if (!ReadParagraphObjects(story, para, file, path)) goto fail;
    } else {
        if ((flags & objectMask) && !ReadParagraphObjects(story, para, file, path)) goto fail;
        if (version < 310 && (flags & 0x2000)) {
            // The runs stand at an offset of their own.
            uint8_t at[4];
            if (!ReadBytesOrReport(file, at, 4)) goto fail;
            if (doc->byteSwapped) ReverseDwordBytes(at, 1);
            if (!NativeSeekInside(file, LoadU32(at))) goto fail;
        }
        if (!ReadParagraphRuns(doc, para, runCount, file)) goto fail;
    }
    if ((para->flags & kParaObject) && GetSavingProgramWord() >= 300 && (GetSavingProgramWord() & 0xFFFF) <= 304)
        DropLeadingFormatInstructions(para);
    // Takes out 0x2000 among others; the test for separate runs above went by the flags as stored.
    if (version < 310) para->flags &= 0x43FF;
    para->flags2 = LoadU16(head + 12);
    para->paraFormat = LoadU16(head + 6);
    para->pageFormat = LoadU16(head + 8);
    para->section = LoadU16(head + 10);
    // Both start out as the place in the file. ReadNextStoredParagraph renumbers the order
    // afterwards but leaves storedIndex, which finds the next entry in the offset table.
    para->order = uint16_t(index);
    para->storedIndex = uint16_t(index);
    para->prev = previous;
    if (previous) previous->next = para;
    FreeMem(raw);
    return para;
fail:
    FreeMem(raw);
    if (para) FreeParagraph(doc, para);
    return nullptr;
}

// Moves past the page records and returns 0 when they reach beyond the file. The file has to stand
// at the first record.
int32_t ReadStoryPages(Document* doc, Story*, int32_t count, FileObject* file) {
    int32_t version = doc->fileVersion;
    if (version < 310) {
        // Older page records are skipped: such files are laid out afresh.
        int64_t bytes = int64_t(count) * (version < 200 ? 28 : 30);
        if (bytes > NativeBytesLeft(file)) return ReportNativeShortRead();
        FileSeek(file, int32_t(bytes), 1);
        count = 0;
    }
    // The stored pages are layout's to keep; until it takes them they are
    // checked and passed over, and the document is laid out afresh.
    for (int32_t i = 0; i < count; ++i) {
        uint8_t record[kPageRecordBytes];
        if (!ReadBytesOrReport(file, record, kPageRecordBytes)) return 0;
        // Each record is followed by as many items as its last word says: 3 items are 30 bytes to
        // pass over.
        uint16_t items = LoadU16(record + 30);
        int64_t bytes = int64_t(items) * kPageItemBytes;
        if (bytes > NativeBytesLeft(file)) return ReportNativeShortRead();
        FileSeek(file, int32_t(bytes), 1);
    }
    doc->optionsA |= 0x4000;
    return 1;
}

namespace {

// Only held here for those who ask through NativeReadsOnDemand; ReadBody goes by its lazy
// argument.
bool gReadOnDemand = false;

// The offset table in the document's chunks (document heap), for the
// paragraphs read on demand later.
bool KeepOffsetTable(Document* doc, const uint32_t* table, int32_t entries) {
    // Chunks of an earlier read are freed first. Entry i then lies in chunk i /
    // kParagraphChunkEntries at i % kParagraphChunkEntries, which is how ReadNextStoredParagraph
    // finds it. The caller must have limited the entries to what kParagraphChunks chunks can hold.
    for (uint32_t*& chunk : doc->paragraphOffsetChunks) {
        if (chunk) PoolFree(chunk);
        chunk = nullptr;
    }
    for (int32_t c = 0; c * kParagraphChunkEntries < entries; ++c) {
        int32_t n = entries - c * kParagraphChunkEntries;
        if (n > kParagraphChunkEntries) n = kParagraphChunkEntries;
        auto* chunk = static_cast<uint32_t*>(AllocDocumentBlock(doc, uint32_t(n) * 4));
        if (!chunk) return false;
        memcpy(chunk, table + c * kParagraphChunkEntries, size_t(n) * 4);
        doc->paragraphOffsetChunks[c] = chunk;
    }
    return true;
}

// Reads head, offset table, paragraphs and pages, in that order. The story's former paragraphs are
// replaced only when all new ones have been read, so a failure before that leaves them in place,
// though the flags and owner are already set.
int32_t ReadBody(Document* doc, Story* story, uint16_t kindFlags, void* owner, FileObject* file, const wchar_t* path,
                 bool lazy) {
    story->kindFlags = kindFlags;
    story->owner = owner;
    story->doc = doc;
    BodyHead head;
    if (!ReadHead(file, doc, &head)) return 0;
    story->kindFlags |= head.storyFlags;
    // The offset table covers the low 16 bits of the count in up to four
    // chunks; each offset is checked when it is used.
    uint32_t* table = nullptr;
    int32_t tableEntries = 0;
    if (doc->fileVersion >= 200 && head.tableAt != 0) {
        // A count of 70000 leaves 4464 entries here.
        tableEntries = int32_t(head.count & 0xFFFF);
        if (tableEntries > kParagraphChunkEntries * kParagraphChunks) tableEntries = kParagraphChunkEntries * kParagraphChunks;
        if (!NativeSeekInside(file, head.tableAt)) return 0;
        if (int64_t(tableEntries) * 4 > NativeBytesLeft(file)) return ReportNativeShortRead();
        // The extra entry keeps the request above zero for an empty table, so a null table below
        // means that the file has none.
        table = static_cast<uint32_t*>(AllocMem(uint32_t(tableEntries + 1) * 4));
        if (!table) return 0;
        for (int32_t i = 0; i < tableEntries; ++i) {
            uint8_t entry[4];
            if (!ReadBytesOrReport(file, entry, 4)) {
                FreeMem(table);
                return 0;
            }
            table[i] = LoadU32(entry);
        }
    }
    // Only a body with an offset table can be read on demand.
    if (!table) lazy = false;
    // Every paragraph takes at least its head: a count beyond what the
    // file can hold is damage, found before anything is read.
    int32_t headSize = doc->fileVersion >= 319 ? 16 : doc->fileVersion >= 200 ? 14 : 12;
    if (!table && int64_t(head.count) * headSize > NativeBytesLeft(file)) {
        return ReportNativeShortRead();
    }
    uint32_t count = head.count;
    // Stories inside objects of a body read on demand are read so too.
    struct OnDemandScope {
        // The destructor puts the former value back on each way out of ReadBody, so a story nested
        // in an object can't end the on-demand state of the body around it.
        bool saved;
        explicit OnDemandScope(bool lazy) : saved(gOnDemandNow) { gOnDemandNow = saved || lazy; }
        ~OnDemandScope() { gOnDemandNow = saved; }
    } onDemand(lazy);
    if (lazy) {
        // The two first paragraphs now; the others as navigation reaches them.
        if (count > uint32_t(tableEntries)) count = uint32_t(tableEntries);
        if (!KeepOffsetTable(doc, table, int32_t(count))) {
            FreeMem(table);
            return 0;
        }
        doc->storedParagraphCount = int32_t(count);
        if (count > 2) count = 2;
    }
    Paragraph* first = nullptr;
    Paragraph* last = nullptr;
    uint32_t repair = GetRepairOptions();
    for (uint32_t i = 0; i < count; ++i) {
        if (table) {
            // With a table, each paragraph is found by its own offset; a count that goes past the
            // table is reported as a short file and the paragraphs read so far are freed.
            if (int32_t(i) >= tableEntries || !NativeSeekInside(file, table[i])) {
                if (int32_t(i) >= tableEntries) ReportNativeShortRead();
                FreeParagraphChain(doc, first);
                FreeMem(table);
                return 0;
            }
        }
        Paragraph* para = ReadParagraph(story, last, int32_t(i), file, path);
        if (!para) {
            if (last) last->next = nullptr;
            FreeParagraphChain(doc, first);
            FreeMem(table);
            return 0;
        }
        // Runs after the objects are read, since it turns items into text when their handle leads
        // to no object.
        if (repair & (kRepairObjectsAsText | kRepairFieldsAsText | kRepairDumpText)) RepairParagraph(doc, para, repair);
        if (!first) first = para;
        last = para;
    }
    FreeMem(table);
    // Files before 2.00 did not store the closing empty paragraph.
    if (doc->fileVersion < 200 && last) {
        // The closing paragraph has no text but one run, and it takes its format and section from
        // the last stored one.
        Paragraph* closing = NewParagraph(doc, 0, 1);
        if (!closing) {
            FreeParagraphChain(doc, first);
            return 0;
        }
        closing->runCount = 1;
        closing->paraFormat = last->paraFormat;
        closing->section = last->section;
        closing->order = closing->storedIndex = uint16_t(last->order + 1);
        closing->prev = last;
        last->next = closing;
        last = closing;
    }
    // A body without paragraphs leaves the story's former ones as they are.
    if (first) {
        last->next = nullptr;
        FreeParagraphChain(doc, story->first);
        story->first = first;
    }
    // Two paragraphs are already in memory, so only a count above that leaves something to fetch.
    if (lazy) doc->loadOnDemand = doc->storedParagraphCount > 2 ? 1 : 0;
    // An offset of 0 means that the page records start where the file now stands. The new
    // paragraphs already belong to the story here and stay in it if the pages fail.
    if (head.pagesAt != 0 && !NativeSeekInside(file, head.pagesAt)) return 0;
    return ReadStoryPages(doc, story, head.pageRecords, file);
}

}  // namespace

int32_t ReadBodyText(Document* doc, Story* story, uint16_t kindFlags, void* owner, FileObject* file,
                     const wchar_t* path) {
    return ReadBody(doc, story, kindFlags, owner, file, path, false);
}

int32_t ReadBodyTextLazily(Document* doc, Story* story, uint16_t kindFlags, void* owner, FileObject* file,
                           const wchar_t* path) {
    // Fetching more paragraphs needs the file open in doc->openFile. ReadNative in the load
    // dispatch keeps it there for a read-only document not loaded as a copy, and otherwise sets
    // loadOnDemand to 0.
    SetStoredParagraphReader(ReadNextStoredParagraph);
    return ReadBody(doc, story, kindFlags, owner, file, path, true);
}

void SetNativeReadOnDemand(bool onDemand) { gReadOnDemand = onDemand; }
bool NativeReadsOnDemand() { return gReadOnDemand; }
bool NativeReadingLazily() { return gOnDemandNow; }

// Fetches the paragraph behind the last one in memory. Returns null for any story but the
// document's body, for a paragraph that already has a successor, and when nothing is left to read.
Paragraph* ReadNextStoredParagraph(Story* story, Paragraph* para) {
    Document* doc = story->doc;
    if (!doc || !doc->loadOnDemand || !doc->openFile || story != &doc->body || !para || para->next) return nullptr;
    // Goes by storedIndex and not by order, because the offset table follows the numbering of the
    // file.
    int32_t index = int32_t(para->storedIndex) + 1;
    const uint32_t* chunk = index < doc->storedParagraphCount ? doc->paragraphOffsetChunks[index / kParagraphChunkEntries]
                                                             : nullptr;
    Paragraph* next = nullptr;
    // Keeps the notes and bookmarks of this paragraph out of the document's lists, as during the
    // lazy read itself.
    gOnDemandNow = true;
    if (chunk && NativeSeekInside(doc->openFile, chunk[index % kParagraphChunkEntries]))
        next = ReadParagraph(story, para, index, doc->openFile, doc->fileName);
    gOnDemandNow = false;
    if (next) {
        uint32_t repair = GetRepairOptions();
        if (repair & (kRepairObjectsAsText | kRepairFieldsAsText | kRepairDumpText)) RepairParagraph(doc, next, repair);
        // Replaces the file index that ReadParagraph set with the number after its predecessor's.
        next->order = uint16_t(para->order + 1);
    }
    // Nothing more to read, or a paragraph that can't be read, ends it.
    if (!next || index + 1 >= doc->storedParagraphCount) doc->loadOnDemand = 0;
    return next;
}

// To be set before the bodies are read: at the starting value of 0 no note is entered in the list.
void SetPlacedNoteSlots(int32_t count) { gPlacedNoteSlots = count; }
