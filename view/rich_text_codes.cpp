/*
 * Turns formatted paragraphs into backslash codes and such codes back into text at a view's
 * cursor, and can reduce codes to plain text in place. The writer walks the paragraphs and holds
 * format changes back until something visible follows. The parser gathers text, format
 * instructions and fields in one buffer, which goes into the story at each break and at the end.
 * Both directions share the Code enum and its table of attribute ids, so a new code has to be
 * added to the writer's names and the parser's tables together.
 */
#include "view/rich_text_codes.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "graphics/colours.h"
#include "view/view_cursor.h"

namespace {

// The same 16 bits as 0x8000, the mark for an undetermined attribute, but as a signed value.
constexpr int16_t kUndetermined = -32768;

// The character attributes the codes carry, in the order pending codes
// are written.
enum Code { kFont, kPosition, kSize, kColour, kItalic, kStrike, kWeight, kUnderline, kCodeCount };
// Indexed by Code, so the order must match the enum: kItalic is entry 4 and holds attribute id 12.
// The name table in WriteCode follows the same order.
constexpr int kCodeIds[kCodeCount] = {1, 6, 2, 3, 12, 13, 8, 9};

// Gives -1 for attributes without a code of their own, such as 28 and 31, which the parser sets
// along with the font; the writer passes over those.
int CodeOfId(int id) {
    for (int c = 0; c < kCodeCount; ++c)
        if (kCodeIds[c] == id) return c;
    return -1;
}

// Values are narrowed to 16 signed bits so that they compare directly with the values
// WriteTextCodes reads from format instructions.
void ReadCodeValues(const CharFormat* f, int32_t* values) {
    int32_t all[kCharAttributeCount];
    CharFormatToAttributeArray(f, all, 0);
    for (int c = 0; c < kCodeCount; ++c) values[c] = all[kCodeIds[c]] == 0x8000 ? kUndetermined : int16_t(all[kCodeIds[c]]);
}

// Counting and writing take the same path, so a first pass with a null buffer gives exactly the
// size the second needs. Nothing here checks the buffer's end; the caller must supply enough room.
struct Output {
    wchar_t* at;  // null: only counting
    int count = 0;

    void Put(const wchar_t* text) {
        int n = int(wcslen(text));
        if (at) {
            wmemcpy(at, text, size_t(n));
            at += n;
        }
        count += n;
    }
    void Put(wchar_t c) {
        if (at) *at++ = c;
        ++count;
    }
};

const wchar_t* FontName(Document* doc, int index) {
    if (index < 0 || index >= doc->fonts.count) return L"";
    return doc->fonts.items[index].name;
}

void WriteCode(Document* doc, Output& out, int code, int32_t value, int baseFont) {
    static const wchar_t* const kNames[kCodeCount] = {L"\\fn", L"\\s", L"\\fs", L"\\cf", L"\\i", L"\\str", L"\\b", L"\\ul"};
    wchar_t text[48];
    if (code == kFont) {
        // An undetermined font is written as the paragraph's base font.
        out.Put(L"\\fn\"");
        out.Put(FontName(doc, value == kUndetermined ? baseFont : value));
        out.Put(L'"');
        return;
    }
    // Must come before the colour test: -32768 read as uint16_t is 32768, which would pass as a
    // colour of 512 or more.
    if (value == kUndetermined) {
        swprintf(text, 48, L"%ls- ", kNames[code]);
    } else if (code == kPosition) {
        // Only the sign of the offset survives: -15 is written as 0, 0 as 1 and 20 as 2, and
        // AppendFormat turns these numbers back into the same three offsets.
        swprintf(text, 48, L"\\s%d ", value < 0 ? 0 : value == 0 ? 1 : 2);
    } else if (code == kColour && uint16_t(value) >= 512) {
        swprintf(text, 48, L"\\cf#%x ", unsigned(GetColourRGB(uint16_t(value))));
    } else if (code == kUnderline) {
        swprintf(text, 48, L"\\ul%d ", value ? 1 : 0);
    } else {
        swprintf(text, 48, L"%ls%d ", kNames[code], int(value));
    }
    out.Put(text);
}

// ReadWord ends an unquoted word at the first space, so "New York" needs quotes while "York" does
// not.
bool NeedsQuotes(const uint16_t* text, int length) {
    if (length > 0 && text[0] == '"') return true;
    for (int i = 0; i < length; ++i)
        if (text[i] == ' ') return true;
    return false;
}

}  // namespace

// The chain's last paragraph, the one without a next, is not written. The result includes the
// terminating zero: a single paragraph "ab" without format codes gives 3.
int WriteTextCodes(Document* doc, const Paragraph* first, const CharFormat* base, wchar_t* buffer, int flags) {
    Output out{buffer};
    int32_t given[kCodeCount];
    if (base) ReadCodeValues(base, given);
    for (const Paragraph* p = first; p && p->next; p = p->next) {
        if (p != first) out.Put(L"\\par ");
        int32_t current[kCodeCount];
        bool pending[kCodeCount] = {};
        const CharFormat* paraBase = GetStyleBaseFormat(doc, -1, p->paraFormat);
        ReadCodeValues(paraBase, current);
        const int baseFont = current[kFont];
        if (flags & kTextCodesFormats) {
            if (!(flags & kTextCodesDifferences)) {
                // Position and strike are not among the opening codes; they appear only when an
                // instruction in the text changes them.
                for (int c : {kFont, kSize, kColour, kWeight, kItalic, kUnderline}) pending[c] = true;
            } else if (base) {
                for (int c = 0; c < kCodeCount; ++c) pending[c] = current[c] != given[c];
            }
        }
        // Writes the pending codes just before visible output. Several changes to one attribute
        // with nothing between them shrink to one code with the last value, and changes with
        // nothing after them in the paragraph are not written.
        auto flush = [&] {
            for (int c = 0; c < kCodeCount; ++c)
                if (pending[c]) WriteCode(doc, out, c, current[c], baseFont);
            for (bool& b : pending) b = false;
        };
        const uint16_t* t = p->text;
        for (int i = 0; i < p->length;) {
            const uint16_t u = t[i];
            if (u == kEscFormat && i + 4 <= p->length) {
                int code = CodeOfId(t[i + 1] & 0xFF);
                int32_t value = int16_t(t[i + 2]);
                if (code >= 0 && (flags & kTextCodesFormats) && value != current[code]) {
                    current[code] = value;
                    pending[code] = true;
                }
                i += 4;
            } else if (u == kEscObject) {
                i += 5;
            } else if (u == kEscField && i + 2 < p->length) {
                const int units = FieldRecordUnits(t + i);
                if (FieldType(t + i) == kFieldLiteralText && i + units <= p->length) {
                    const uint16_t* text = t + i + kFieldHeadUnits;
                    // The text ends at a zero or after the number of units the record states,
                    // whichever comes first.
                    int length = 0;
                    while (length < t[i + 1] && text[length]) ++length;
                    flush();
                    out.Put(L"\\field ");
                    // A text with a space is quoted so that it comes back whole.
                    const bool quoted = NeedsQuotes(text, length);
                    if (quoted) out.Put(L'"');
                    for (int k = 0; k < length; ++k) out.Put(wchar_t(text[k]));
                    if (quoted) out.Put(L'"');
                    out.Put(L' ');
                }
                i += units;
            } else if (u == kEscMarker) {
                i += 1;
            } else {
                flush();
                if (u == 9) out.Put(L"\\tab ");
                else if (u == 10) out.Put(L"\\line ");
                else if (u == '\\') out.Put(L"\\\\");  // read back as one backslash
                else out.Put(wchar_t(u));
                i += 1;
            }
        }
    }
    if (out.at) *out.at = 0;
    return out.count + 1;
}

namespace {

// Collects one piece of a paragraph before it is inserted; `used` stays within
// kTextCodesBufferUnits because each append asks Room first.
struct Parser {
    View* view;
    const CharFormat* base;
    bool formats;
    uint16_t* buffer;
    int used = 0;
    bool full = false;  // the rest up to the next break is cut

    // Once something has not fitted, shorter items are refused as well: at 16382 used units a
    // format of 4 sets `full`, and a following character is dropped although it would fit. This
    // keeps the result a clean prefix.
    bool Room(int units) {
        if (full || used + units > kTextCodesBufferUnits) {
            full = true;
            return false;
        }
        return true;
    }
    void Char(wchar_t c) {
        if (Room(1)) buffer[used++] = uint16_t(c);
    }
    void Format(int id, int value) {
        if (Room(4)) used = int(WriteFormatInstruction(id, value, buffer + used) - buffer);
    }
    void Flush() {
        // With formats on, the instructions in the buffer carry the formatting and no base is
        // passed.
        if (used) InsertTextAtCursor(view->story, view, buffer, used, formats ? nullptr : base, 0);
        used = 0;
        full = false;
    }
    void Break(int kind) {
        // The collected text has to go in first, or it would land after the break.
        Flush();
        InsertParagraphBreak(view->story, view, kBreakNoUndo | kind);
    }
};

bool StartsWith(const wchar_t* s, const wchar_t* code) { return wcsncmp(s, code, wcslen(code)) == 0; }

// Past the rest of a code: up to and including the next blank.
const wchar_t* SkipCodeRest(const wchar_t* s) {
    while (*s && *s != ' ') ++s;
    return *s ? s + 1 : s;
}

// A quoted text or one that ends at a blank, at most `limit` units kept;
// `s` is left after the closing quote or at the blank.
const wchar_t* ReadWord(const wchar_t* s, wchar_t* out, int limit, bool* quoted) {
    // `out` needs limit + 1 units. Excess characters are dropped but still read past, so parsing
    // resumes behind the whole word.
    int n = 0;
    *quoted = *s == '"';
    if (*quoted) {
        for (++s; *s && *s != '"'; ++s)
            if (n < limit) out[n++] = *s;
        if (*s) ++s;
    } else {
        for (; *s && *s != ' '; ++s)
            if (n < limit) out[n++] = *s;
    }
    out[n] = 0;
    return s;
}

// The format codes other than the font: their letters and attribute ids.
struct NumberCode {
    const wchar_t* name;
    int code;
};
// Tried in order by prefix, so \str must stand before \s: otherwise "\str1 " would match \s, and
// "tr1" would be read as position 0.
constexpr NumberCode kNumberCodes[] = {{L"\\str", kStrike}, {L"\\s", kPosition}, {L"\\fs", kSize},
                                       {L"\\cf", kColour},  {L"\\b", kWeight},   {L"\\ul", kUnderline},
                                       {L"\\i", kItalic}};

// One code can set several attributes: "\b7 " gives 7 for id 8 and 1 for ids 33 and 35, "\b4 "
// gives 4 and 0. With formats off nothing is appended.
void AppendFormat(Parser& p, int code, int value, bool undetermined) {
    if (!p.formats) return;
    const int v = undetermined ? kUndetermined : value;
    switch (code) {
    case kFont:
        for (int id : {1, 28, 31}) p.Format(id, v);
        break;
    case kPosition:
        p.Format(7, undetermined ? 0x8000 : value == 1 ? 0 : 80);
        p.Format(6, undetermined ? v : value == 2 ? 20 : value == 1 ? 0 : -15);
        break;
    case kSize:
        for (int id : {2, 29, 32}) p.Format(id, v);
        break;
    case kColour:
        p.Format(3, v);
        break;
    case kItalic:
        for (int id : {12, 34, 36}) p.Format(id, undetermined ? v : value ? 1 : 0);
        break;
    case kStrike:
        p.Format(13, undetermined ? v : value ? 1 : 0);
        break;
    case kWeight:
        // The other scripts keep boldness as a flag: 4 would set it too.
        p.Format(8, undetermined ? v : value < 5 ? 4 : 7);
        for (int id : {33, 35}) p.Format(id, undetermined ? v : value < 5 ? 0 : 1);
        break;
    case kUnderline:
        p.Format(9, v);
        break;
    }
}

const wchar_t* ParseNumberCode(Parser& p, const wchar_t* s, int code) {
    if (*s == '-') {
        AppendFormat(p, code, 0, true);
        return SkipCodeRest(s);
    }
    int value = 0;
    if (code == kColour && *s == '#') {
        unsigned long rgb = wcstoul(s + 1, nullptr, 16);
        // The lowest byte comes first: "#ff00" gives the bytes 0, 255, 0. The attribute value is
        // one higher than the index FindOrAddColour returns.
        const uint8_t bytes[4] = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 0};
        value = FindOrAddColour(1, bytes, nullptr) + 1;
    } else {
        value = int(wcstol(s, nullptr, 10));
    }
    AppendFormat(p, code, value, false);
    // Everything up to the next blank belongs to the code: "\fs24 abc" leaves "abc", but "\b7abc
    // def" leaves only "def".
    return SkipCodeRest(s);
}

}  // namespace

void ParseTextCodes(View* view, const CharFormat* base, const wchar_t* codes, int withFormats) {
    if (!view || !codes) return;
    auto* buffer = static_cast<uint16_t*>(AllocMem(kTextCodesBufferUnits * 2, kMemNoZero));
    if (!buffer) return;
    Parser p{view, base, withFormats != 0, buffer};
    const wchar_t* s = codes;
    while (*s) {
        // Only the pair makes a break; a lone CR or LF is taken as an ordinary character.
        if (s[0] == '\r' && s[1] == '\n') {
            p.Break(0);
            s += 2;
            continue;
        }
        if (*s != '\\') {
            p.Char(*s++);
            continue;
        }
        // Both backslashes are consumed together, so the second cannot start a code: "\\par" gives
        // the text "\par".
        if (StartsWith(s, L"\\\\")) {
            p.Char('\\');
            s += 2;
            continue;
        }
        if (StartsWith(s, L"\\fn")) {
            s += 3;
            if (*s == '-') {
                AppendFormat(p, kFont, 0, true);
                s = SkipCodeRest(s);
                continue;
            }
            wchar_t name[kTextCodesFontNameUnits + 1];
            bool quoted = false;
            s = ReadWord(s, name, kTextCodesFontNameUnits, &quoted);
            // A quoted name ends at its closing quote, and text may follow directly, as the writer
            // produces it. An unquoted name still has its blank to skip.
            if (!quoted) s = SkipCodeRest(s);
            // The font is looked up only when formats are wanted, so a dropped code adds none to
            // the document.
            AppendFormat(p, kFont, p.formats ? FindOrAddFont(view->document, name) : 0, false);
            continue;
        }
        bool matched = false;
        for (const NumberCode& c : kNumberCodes) {
            if (StartsWith(s, c.name)) {
                s = ParseNumberCode(p, s + wcslen(c.name), c.code);
                matched = true;
                break;
            }
        }
        if (matched) continue;
        // Structure codes take the character after them (the blank).
        auto skipOne = [&](size_t n) { s += n; if (*s) ++s; };
        if (StartsWith(s, L"\\tab")) {
            p.Char('\t');
            skipOne(4);
        } else if (StartsWith(s, L"\\line")) {
            p.Char('\n');
            skipOne(5);
        } else if (StartsWith(s, L"\\par")) {
            p.Break(0);
            skipOne(4);
        } else if (StartsWith(s, L"\\n")) {
            p.Break(0);
            s += 2;
        } else if (StartsWith(s, L"\\page")) {
            p.Break(3);
            skipOne(5);
        } else if (StartsWith(s, L"\\field")) {
            skipOne(6);
            wchar_t text[kTextCodesFieldTextUnits + 1];
            bool quoted = false;
            s = ReadWord(s, text, kTextCodesFieldTextUnits, &quoted);
            if (*s == ' ') ++s;
            else if (!quoted) s = SkipCodeRest(s);
            uint16_t field[kTextCodesFieldTextUnits + 8];
            int size = kTextCodesFieldTextUnits + 8;
            // `size` goes in as the capacity of `field` and comes back as the units used. The
            // record is appended whole or not at all, since part of one could not be read as a
            // field.
            if (MakeTextField(field, &size, text) && p.Room(size)) {
                memcpy(p.buffer + p.used, field, size_t(size) * 2);
                p.used += size;
            }
        } else {
            p.Char(*s++);  // a backslash that starts no code stands for itself
        }
    }
    // The last piece ends with instructions that set the base format's values again. Nothing is
    // added when the codes end in a break, because the buffer is then empty.
    if (p.formats && base && p.used) {
        int32_t all[kCharAttributeCount];
        CharFormatToAttributeArray(base, all, 0);
        for (int id : {1, 7, 6, 2, 3, 12, 8, 9, 13, 28, 31, 29, 32, 34, 36, 33, 35}) p.Format(id, int(all[id]));
    }
    p.Flush();
    FreeMem(buffer);
}

// Works in place because a code of at least two characters leaves at most one, so `out` cannot
// overtake `s`. "\b7 Hi\par Yo" becomes "Hi", a line feed and "Yo".
wchar_t* StripTextCodes(wchar_t* codes) {
    wchar_t* out = codes;
    const wchar_t* s = codes;
    while (*s) {
        if (*s != '\\') {
            *out++ = *s++;
            continue;
        }
        const bool breaks = s[1] == 'p';
        bool quoted = false;
        // Tracking quotes keeps the blanks in a font name such as "Times New Roman" from ending
        // the code early.
        for (++s; *s; ++s) {
            if (*s == '"') quoted = !quoted;
            else if (!quoted && (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n')) break;
        }
        if (*s) ++s;
        if (breaks) *out++ = '\n';
    }
    *out = 0;
    return out;
}
