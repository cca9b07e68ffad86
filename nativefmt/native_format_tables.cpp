/*
 * Reads the tables of character formats, fonts, attribute sets, format records and paragraph
 * formats, bringing older stored forms to the current one. The readers share a pattern: check that
 * the count fits the file, fill a new table entry by entry, and put it in the document only when
 * the last entry has been read, so a failed read frees the new table and leaves the document's old
 * one. Old character and paragraph formats are first rearranged into an image of the current
 * stored layout, which a single piece of code then decodes. Old language codes pass through
 * RenumberOldLanguageCode and then LanguageNumberToLangId. Font names also go through a
 * substitution list that is built from the settings on first use and shared by later reads.
 */
#include "nativefmt/native_format_tables.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/file_layer.h"
#include "base/memory.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "nativefmt/byte_swap.h"
#include "nativefmt/native_record_io.h"
#include "nativefmt/native_reader.h"
#include "nativefmt/native_settings.h"
#include "docmodel/document_heaps.h"
#include "docmodel/format_records.h"
#include "services/locale_defaults.h"
#include "services/settings.h"

namespace {

constexpr int32_t kCharFormatSize = 48;
constexpr int32_t kFontEntrySize = 64;
constexpr int32_t kOldFontEntrySize = 32;
constexpr int32_t kAttrSetSize = 44;
constexpr int32_t kOldAttrSetSize = 24;
constexpr int32_t kFormatRecordSize = 12;
// The lowest 16-bit value, -32768, marks an attribute set field that has no value of its own.
constexpr int16_t kNotSet = int16_t(0x8000);

// One field of an older stored entry and where it goes in the current one.
struct FieldMove {
    uint8_t from;
    uint8_t width;  // 1, 2, or 3: a byte widened to 16 bits
    uint8_t to;
};
// The language needs translating, so it cannot be copied to a place in the image; 0xFF lies
// outside the 48 bytes and can't be mistaken for one.
constexpr uint8_t kLanguageField = 0xFF;  // `to` for the language byte

// One stored form and the inclusive range of versions that use it; size is the bytes per entry in
// the file.
struct OldCharForm {
    int16_t firstVersion, lastVersion;
    uint8_t size;
    FieldMove moves[18];
    uint8_t moveCount;
};

// The ranges join without a gap from 0 to 316. Offsets in `to` are those of the current 48-byte
// entry, and a place that no move names stays 0 unless ReadCharFormats fills it. In the form of
// 309, for example, bytes 12 and 13 are not taken over.
const OldCharForm kOldCharForms[] = {
    {0, 299, 16, {{0, 2, 0}, {2, 2, 2}, {4, 2, 4}, {6, 2, 32}, {8, 3, 34}, {9, 1, 40}, {10, 3, 6}, {11, 1, 41},
                  {12, 1, 42}, {13, 1, 43}, {14, 1, 45}, {15, 1, 46}}, 12},
    {300, 302, 17, {{0, 2, 0}, {2, 2, 2}, {4, 2, 4}, {6, 2, 6}, {8, 2, 32}, {10, 3, 34}, {11, 1, 40}, {12, 1, 41},
                    {13, 1, 42}, {14, 1, 43}, {15, 1, 45}, {16, 1, 46}}, 12},
    {303, 306, 21, {{0, 2, 0}, {2, 2, 2}, {4, 2, 4}, {6, 2, 6}, {8, 2, 8}, {10, 2, 10}, {12, 2, 32}, {14, 3, 34},
                    {15, 1, 40}, {16, 1, 41}, {17, 1, 42}, {18, 1, 43}, {19, 1, 45}, {20, 1, 46}}, 14},
    {307, 308, 23, {{0, 2, 0}, {2, 2, 2}, {4, 2, 4}, {6, 2, 6}, {8, 2, 8}, {10, 2, 10}, {12, 2, 32}, {14, 2, 34},
                    {16, 1, 40}, {17, 1, 41}, {18, 1, 42}, {19, 1, 43}, {20, 1, kLanguageField}, {21, 1, 45},
                    {22, 1, 46}}, 15},
    {309, 309, 25, {{0, 2, 0}, {2, 2, 2}, {4, 2, 4}, {6, 2, 6}, {8, 2, 8}, {10, 2, 10}, {14, 2, 32}, {16, 2, 34},
                    {18, 1, 40}, {19, 1, 41}, {20, 1, 42}, {21, 1, 43}, {22, 1, kLanguageField}, {23, 1, 45},
                    {24, 1, 46}}, 15},
    {310, 312, 23, {{0, 2, 0}, {2, 2, 2}, {4, 2, 4}, {6, 2, 6}, {8, 2, 8}, {10, 2, 10}, {12, 2, 32}, {14, 2, 34},
                    {16, 1, 40}, {17, 1, 41}, {18, 1, 42}, {19, 1, 43}, {20, 1, kLanguageField}, {21, 1, 45},
                    {22, 1, 46}}, 15},
    {313, 316, 29, {{0, 2, 0}, {2, 2, 2}, {4, 2, 4}, {6, 2, 6}, {8, 2, 8}, {10, 2, 10}, {12, 2, 26}, {14, 2, 28},
                    {16, 2, 30}, {18, 2, 32}, {20, 2, 34}, {22, 1, 40}, {23, 1, 41}, {24, 1, 42}, {25, 1, 43},
                    {26, 1, kLanguageField}, {27, 1, 45}, {28, 1, 46}}, 18},
};

// Null for a version outside the table; the callers then treat the entry as one in the current
// form.
const OldCharForm* OldCharFormFor(int32_t version) {
    for (const OldCharForm& form : kOldCharForms)
        if (version >= form.firstVersion && version <= form.lastVersion) return &form;
    return nullptr;
}

// Takes the fields one by one from their stored offsets, so the structure need not match the
// stored bytes beyond its leading words. Byte 44 of the image is not used.
void ImageToCharFormat(const uint8_t* image, CharFormat* f) {
    int16_t* fields = &f->charStyle;  // the 16 leading 16-bit fields, in order
    for (int i = 0; i < 16; ++i) fields[i] = LoadI16(image + 2 * i);
    f->attrFlags = LoadU16(image + 32);
    f->attrMask = LoadU16(image + 34);
    f->extraFlags = LoadU16(image + 36);
    f->extraMask = LoadU16(image + 38);
    f->widthScaling = image[40];
    f->attrByteB = image[41];
    f->attrByteC = image[42];
    f->raisedSize = image[43];
    f->attrByteE = 0;  // not stored
    // The shift is signed: a stored 253 means -3.
    f->baselineShift = int8_t(image[45]);
    f->fontCacheSlot = image[46];
    f->reserved = image[47];
}
// The loops that step through the fields by pointer rely on this: the sixteenth word at 30 means
// that no gap or wider field has come between them. A field inserted there must stop the build.
static_assert(offsetof(CharFormat, formatRevision) == 30, "sixteen leading 16-bit fields");
static_assert(offsetof(ParaFormat, formatRevision) == 38, "seventeen 16-bit fields from offset 6");

// Compares whole words without regard to case; charset is written only on a match.
bool IsScriptWord(const wchar_t* word, uint8_t* charset) {
    static const struct {
        const wchar_t* word;
        uint8_t charset;
    } kWords[] = {{L"ANSI", 0},        {L"Baltic", 186},   {L"CE", 238},         {L"CYR", 204},
                  {L"Greek", 161},     {L"TUR", 162},      {L"Thai", 222},       {L"(Thai)", 222},
                  {L"(Arabic)", 178},  {L"(Hebrew)", 177}, {L"(Vietnamese)", 163}, {L"Western", 0}};
    for (const auto& w : kWords)
        if (lstrcmpiW(word, w.word) == 0) {
            *charset = w.charset;
            return true;
        }
    return false;
}

// "Arial CE" becomes "Arial" with character set 238; the word after the
// first space decides.
void SplitScriptFromFaceName(FontEntry* entry) {
    // In "Times New Roman CE" the word tested is "New", so the name stays whole with character set
    // 0. In "Arial CE Bold" the cut at the first space drops "Bold" as well.
    wchar_t* space = wcschr(entry->name, L' ');
    entry->charset = 0;
    if (!space) return;
    wchar_t word[kFaceNameLength + 1];
    int n = 0;
    for (const wchar_t* p = space + 1; *p && *p != L' ' && n < kFaceNameLength; ++p) word[n++] = *p;
    word[n] = 0;
    uint8_t charset = 0;
    if (IsScriptWord(word, &charset)) {
        *space = 0;
        entry->charset = charset;
    }
}

// The font substitution list of the settings: built the first time a
// document is read, kept until the program ends.
struct FontSubstitution {
    wchar_t from[kFaceNameLength + 1];
    wchar_t to[kFaceNameLength + 1];
};
FontSubstitution* gSubstitutions = nullptr;
int32_t gSubstitutionCount = -1;  // -1: not built yet
constexpr int32_t kMaxSubstitutions = 1000;

// False only when memory runs out. The count then stays -1, so the next font table tries again;
// having no substitutions is a success with count 0.
bool BuildFontSubstitutions() {
    int count = GetSettingInt(SettingId(kTextFontSubstitutes), SettingId(kTextFontSubstituteCount), 0);
    if (count <= 0) {
        gSubstitutionCount = 0;
        return true;
    }
    if (count > kMaxSubstitutions) count = kMaxSubstitutions;
    auto* list = static_cast<FontSubstitution*>(AllocMem(uint32_t(count) * sizeof(FontSubstitution)));
    if (!list) return false;
    wchar_t format[64];
    if (!GetLanguageString(kTextFontSubstituteKey, format, 64)) format[0] = 0;
    int32_t n = 0;
    // Keys are numbered from 1. Without a key format the loop does not run and the list is empty.
    for (int i = 1; i <= count && format[0]; ++i) {
        wchar_t key[96];
        wchar_t value[2 * kFaceNameLength + 8];
        wsprintfW(key, format, i);
        key[95] = 0;
        value[0] = 0;
        GetSettingString(SettingId(kTextFontSubstitutes), key, L"", value, int(sizeof value / sizeof value[0]));
        // A value has the form "from,to", split at its first comma; one without a comma is
        // skipped. The list is packed, so n can end below count.
        const wchar_t* comma = wcschr(value, L',');
        if (!comma) continue;
        size_t fromLength = size_t(comma - value), toLength = wcslen(comma + 1);
        // Names longer than a face name can't match one.
        if (fromLength == 0 || fromLength > kFaceNameLength || toLength == 0 || toLength > kFaceNameLength) continue;
        FontSubstitution& entry = list[n++];
        // Zeroing also ends both names, as the copies below bring no terminator.
        memset(&entry, 0, sizeof entry);
        wmemcpy(entry.from, value, fromLength);
        wmemcpy(entry.to, comma + 1, toLength);
    }
    gSubstitutions = list;
    gSubstitutionCount = n;
    return true;
}

}  // namespace

// The pointer and the count go together: -1 makes the next ApplyFontSubstitutions build the list
// again, where an old count would send it through a null list.
void ResetFontSubstitutions() {
    FreeMem(gSubstitutions);
    gSubstitutions = nullptr;
    gSubstitutionCount = -1;
}

// Names must match exactly, including case. The result is 0 only when the list could not be built.
int32_t ApplyFontSubstitutions(FontEntry* table, int32_t count) {
    if (gSubstitutionCount < 0 && !BuildFontSubstitutions()) return 0;
    for (int32_t i = 0; i < count; ++i)
        for (int32_t k = 0; k < gSubstitutionCount; ++k)
            if (wcscmp(table[i].name, gSubstitutions[k].from) == 0) {
                wcscpy(table[i].name, gSubstitutions[k].to);
                // One substitution per font: with A to B and B to C in the list, A becomes B and
                // is not carried on to C.
                break;
            }
    return 1;
}

// Brings a language code of files before 3.17 to the current numbering. Codes 0 to 17 go through
// the table; above them `place` decides which two codes are known: 18 and 27 for place 1, else 19
// and 20. Any other code gives 0.
int32_t RenumberOldLanguageCode(int32_t code, int32_t version, int32_t place) {
    if (version >= 317) return code;
    static const uint8_t kLow[18] = {0, 2, 3, 4, 5, 6, 8, 14, 10, 7, 9, 11, 12, 13, 15, 16, 18, 17};
    if (code >= 0 && code < 18) return kLow[code];
    if (place == 1) return code == 18 ? 1 : code == 27 ? 28 : 0;
    return code == 19 ? 1 : code == 20 ? 28 : 0;
}

// Old code 9, for example, is renumbered to 7 and becomes 0x0409 here. A number that is not in the
// list takes the default page language.
uint16_t LanguageNumberToLangId(int32_t number) {
    static const uint16_t kIds[][2] = {
        {0, 0x0000},  {1, 0x0400},  {16, 0x0406}, {2, 0x7407},  {3, 0x0407},  {4, 0x7807},  {5, 0x0807},
        {6, 0x0809},  {7, 0x0409},  {21, 0x040B}, {8, 0x040C},  {9, 0x0C0C},  {22, 0x0408}, {14, 0x0410},
        {15, 0x0413}, {17, 0x0414}, {26, 0x0415}, {12, 0x0816}, {13, 0x0416}, {27, 0x0418}, {28, 0x0419},
        {18, 0x041D}, {10, 0x040A}, {11, 0x080A}, {33, 0x0405}, {34, 0x041F}, {35, 0x0422}, {36, 0x040E}};
    for (const auto& pair : kIds)
        if (pair[0] == number) return pair[1];
    return uint16_t(GetDefaultPageLanguage());
}

// Must agree with the choice of form in ReadCharFormats, which reads this many bytes and then
// picks offsets by the form.
int32_t CharFormatStoredSize(int32_t version) {
    if (version >= 317) return kCharFormatSize;
    const OldCharForm* form = OldCharFormFor(version);
    return form ? form->size : kCharFormatSize;
}

int32_t ReadCharFormats(Document* doc, int32_t count, FileObject* file) {
    int32_t version = doc->fileVersion;
    int32_t stored = CharFormatStoredSize(version);
    if (!NativeEntriesFit(file, count, stored)) return ReportNativeShortRead();
    CharFormat* table = NewNativeTable<CharFormat>(doc, count);
    if (!table) return 0;
    const OldCharForm* form = version >= 317 ? nullptr : OldCharFormFor(version);
    for (int32_t i = 0; i < count; ++i) {
        // Zeroed for each entry, as an older form fills only its first bytes.
        uint8_t raw[kCharFormatSize] = {};
        if (!ReadBytesOrReport(file, raw, stored)) {
            PoolFree(table);
            return 0;
        }
        if (doc->byteSwapped) SwapWordBytes(raw, 5);
        uint8_t image[kCharFormatSize] = {};
        if (!form) {
            memcpy(image, raw, kCharFormatSize);
        } else {
            uint8_t languageCode = 0;
            for (int m = 0; m < form->moveCount; ++m) {
                const FieldMove& mv = form->moves[m];
                if (mv.to == kLanguageField) {
                    languageCode = raw[mv.from];
                } else if (mv.width == 2) {
                    image[mv.to] = raw[mv.from];
                    image[mv.to + 1] = raw[mv.from + 1];
                } else {
                    image[mv.to] = raw[mv.from];  // a widened byte's high byte stays 0
                }
            }
            // Forms without a language byte leave the code at 0, which ends as language id 0.
            StoreU16(image + 12, LanguageNumberToLangId(RenumberOldLanguageCode(languageCode, version, 1)));
            // The Asian and complex script take the western font and size.
            memcpy(image + 16, image + 2, 4);
            // The image holds a font and size pair at 2, 16 and 22, each followed by its language
            // at 12, 14 and 20 respectively.
            memcpy(image + 22, image + 2, 2);
            memcpy(image + 24, image + 4, 2);
            StoreU16(image + 14, 0x0400);
            StoreU16(image + 20, 0x0400);
            uint16_t flags = LoadU16(image + 32), extra = LoadU16(image + 36);
            // The extra bits are derived from the old flags: the low four bits must be exactly 7
            // for 0x05, and 0x80 adds 0x0A. Flags of 0x87 thus give 0x0F.
            if ((flags & 0x0F) == 7) extra |= 0x05;
            if (flags & 0x80) extra |= 0x0A;
            StoreU16(image + 36, extra);
            // Before 2.00 two of the bytes were stored 50 higher, so a stored 53 becomes 3, and
            // 255 in the third stood for 80.
            if (version < 200) {
                image[41] = uint8_t(image[41] - 50);
                image[42] = uint8_t(image[42] - 50);
                if (image[43] == 255) image[43] = 80;
            }
        }
        ImageToCharFormat(image, &table[i]);
    }
    // From here the table is the document's and must not be freed by this function.
    ReplaceNativeTable(&doc->charFormats, table, count);
    return 1;
}

int32_t ReadFontTable(Document* doc, int32_t count, FileObject* file) {
    int32_t version = doc->fileVersion;
    int32_t stored = version >= 315 ? kFontEntrySize : kOldFontEntrySize;
    if (!NativeEntriesFit(file, count, stored)) return ReportNativeShortRead();
    FontEntry* table = NewNativeTable<FontEntry>(doc, count);
    if (!table) return 0;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t raw[kFontEntrySize] = {};
        if (!ReadBytesOrReport(file, raw, stored)) {
            PoolFree(table);
            return 0;
        }
        FontEntry* e = &table[i];
        if (version >= 315) {
            // Copies a full-length name, which may come without a terminator; the next line adds
            // it.
            for (int k = 0; k < kFaceNameLength; ++k) e->name[k] = wchar_t(LoadU16(raw + 2 * k));
            e->name[kFaceNameLength] = 0;
            e->flags = raw[60];
            e->extra[0] = raw[61];
            e->charset = raw[62];  // the character set byte
            e->extra[1] = raw[63];
        } else {
            char name[31] = {};
            memcpy(name, raw, 30);
            int length = int(strnlen(name, 30));
            int units = length ? MultiByteToWide(1252, name, length, e->name, kFaceNameLength) : 0;
            // An empty name, or a conversion that fails or reports too many characters, leaves an
            // empty name.
            e->name[units > 0 && units <= kFaceNameLength ? units : 0] = 0;
            e->flags = raw[30];
            e->extra[0] = raw[31];
            // Old entries store no character set; it is told from the name, which has to happen
            // before the substitutions compare names.
            SplitScriptFromFaceName(e);
        }
    }
    ReplaceNativeTable(&doc->fonts, table, count);
    // A list that can't be built leaves the names as they are.
    ApplyFontSubstitutions(table, count);
    // The paragraphs read afterwards tell again whether they convert by font.
    doc->fileFlags &= ~kNativeCodePageByFont;
    // A font that is not installed here makes the document lay out afresh.
    for (int32_t i = 0; i < count; ++i) {
        if (table[i].flags & kFontEntryFree) continue;
        uint8_t charset = 0;
        // Tested after the substitutions, so a missing font that was replaced by an installed one
        // does not count. One missing font is enough, hence the break.
        if (!FindInstalledFont(table[i].name, &charset)) {
            doc->optionsA |= 0x4000;
            break;
        }
    }
    return 1;
}

int32_t ReadCharAttributeSets(Document* doc, int32_t count, FileObject* file) {
    int32_t version = doc->fileVersion;
    int32_t stored = version >= 317 ? kAttrSetSize : kOldAttrSetSize;
    if (!NativeEntriesFit(file, count, stored)) return ReportNativeShortRead();
    CharAttributeSet* table = NewNativeTable<CharAttributeSet>(doc, count);
    if (!table) return 0;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t raw[kAttrSetSize] = {};
        if (!ReadBytesOrReport(file, raw, stored)) {
            PoolFree(table);
            return 0;
        }
        CharAttributeSet* s = &table[i];
        if (version >= 317) {
            // Thirteen words, four flag words, five bytes and the signed shift fill bytes 0 to 39;
            // bytes 40 and 41 are passed over.
            for (int k = 0; k < 13; ++k) s->fields[k] = LoadI16(raw + 2 * k);
            s->attrFlags = LoadU16(raw + 26);
            s->attrMask = LoadU16(raw + 28);
            s->extraFlags = LoadU16(raw + 30);
            s->extraMask = LoadU16(raw + 32);
            memcpy(s->bytes, raw + 34, 5);
            s->baselineShift = int8_t(raw[39]);
            s->slotFlags = LoadU16(raw + 42);
        } else {
            for (int k = 0; k < 6; ++k) s->fields[k] = LoadI16(raw + 2 * k);
            // The old form has six words and a language byte; the seven remaining fields are
            // marked as not set, except that field 6 takes the language when the byte is not 0xFF.
            for (int k = 7; k < 13; ++k) s->fields[k] = kNotSet;
            s->fields[6] = raw[20] == 0xFF ? kNotSet
                                           : int16_t(LanguageNumberToLangId(RenumberOldLanguageCode(raw[20], version, 1)));
            s->attrFlags = LoadU16(raw + 12);
            s->attrMask = LoadU16(raw + 14);
            memcpy(s->bytes, raw + 16, 4);
            s->bytes[4] = 0;
            s->baselineShift = int8_t(raw[21]);
            // The mask goes first: when its bit is set the extra mask gets the bits and the flags
            // are not looked at. Mask 0x01 with flags 0x87 gives extra mask 0x05 and extra flags
            // 0x0A.
            if (s->attrMask & 0x01) s->extraMask |= 0x05;
            else if ((s->attrFlags & 0x0F) == 7) s->extraFlags |= 0x05;
            if (s->attrMask & 0x04) s->extraMask |= 0x0A;
            else if (s->attrFlags & 0x80) s->extraFlags |= 0x0A;
        }
    }
    ReplaceNativeTable(&doc->attributeSets, table, count);
    return 1;
}

// This entry has one form for every version: two bytes, four signed words and the signed index of
// an attribute set.
int32_t ReadFormatRecords(Document* doc, int32_t count, FileObject* file) {
    if (!NativeEntriesFit(file, count, kFormatRecordSize)) return ReportNativeShortRead();
    FormatRecord* table = NewNativeTable<FormatRecord>(doc, count);
    if (!table) return 0;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t raw[kFormatRecordSize];
        if (!ReadBytesOrReport(file, raw, kFormatRecordSize)) {
            PoolFree(table);
            return 0;
        }
        table[i].flags = raw[0];
        table[i].spare = raw[1];
        for (int k = 0; k < 4; ++k) table[i].values[k] = LoadI16(raw + 2 + 2 * k);
        table[i].attributeSet = LoadI16(raw + 10);
    }
    ReplaceNativeTable(&doc->formatRecords, table, count);
    return 1;
}

// 28 bytes are a head of 4 and twelve words. The 32 of 3.12 hold four more bytes that
// ReadParaFormats reads but does not use.
int32_t ParaFormatStoredSize(int32_t version) {
    if (version >= 313) return 40;
    if (version == 312) return 32;
    return 28;
}

int32_t ReadParaFormats(Document* doc, int32_t count, FileObject* file) {
    int32_t version = doc->fileVersion;
    int32_t stored = ParaFormatStoredSize(version);
    if (!NativeEntriesFit(file, count, stored)) return ReportNativeShortRead();
    ParaFormat* table = NewNativeTable<ParaFormat>(doc, count);
    if (!table) return 0;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t raw[40] = {};
        if (!ReadBytesOrReport(file, raw, stored)) {
            PoolFree(table);
            return 0;
        }
        uint8_t image[40] = {};
        // 3.13 to 3.15 already store 40 bytes but still have the short head, so the size alone
        // doesn't tell the layout.
        if (version >= 316) {
            memcpy(image, raw, 40);
        } else {
            // The head: flags (one byte before 2.00), a widened byte and
            // the outline level; then the 16-bit fields from offset 6.
            if (version < 200) {
                image[0] = raw[0];
                // Before 2.00 the fourth byte says whether the entry is free; later files have
                // that among the flags, and the byte holds the outline level.
                if (raw[3]) StoreU16(image, uint16_t(LoadU16(image) | kParaFormatFree));
            } else {
                image[0] = raw[0];
                image[1] = raw[1];
            }
            // The old head is packed into four bytes, so from 2.00 on bytes 2 and 3 go to 2 and 4;
            // the high byte of the mask stays 0.
            image[2] = raw[version < 200 ? 1 : 2];
            image[4] = raw[version < 200 ? 2 : 3];
            // 3.13 to 3.15 store eighteen words from 4, of which the
            // seventeen fields from 6 to 38 take the first seventeen.
            int32_t words = version >= 313 ? 17 : 12;
            memcpy(image + 6, raw + 4, size_t(words) * 2);
        }
        if (doc->byteSwapped) SwapWordBytes(image + 6, 12);
        ParaFormat* f = &table[i];
        f->flags = LoadU16(image);
        f->mask = LoadU16(image + 2);
        f->outlineLevel = image[4];
        f->pad = image[5];
        int16_t* fields = &f->leftIndent;  // the seventeen 16-bit fields from offset 6, in order
        for (int k = 0; k < 17; ++k) fields[k] = LoadI16(image + 6 + 2 * k);
        uint16_t spacing = uint16_t(f->lineSpacing);
        // The top two bits are kept apart from the value in the low fourteen. A value under 30 is
        // replaced by 100, so 0x4001 becomes 0x4064; this holds for all versions.
        if ((spacing & 0x3FFF) < 30) f->lineSpacing = int16_t((spacing & 0xC000) | 100);
    }
    ReplaceNativeTable(&doc->paraFormats, table, count);
    return 1;
}
