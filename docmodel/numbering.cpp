/*
 * Keeps the numbering definitions of a document as shared entries in one table, and turns a
 * definition and a number into label text and a width. Callers hold definitions by index; a
 * changed, merged or copied record is built outside the table and goes in through AddNumberingDef,
 * which finds an equal entry or stores a new one. Measuring runs from the paragraph's format to
 * its definition, then to the label text, its width and what sticks out past the indent. The
 * bullet favourites at the end are separate global state, read from and written to the settings.
 */
#include "docmodel/numbering.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "base/string_functions.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "graphics/text_runs.h"
#include "docstruct/number_text.h"
#include "services/settings.h"

namespace {
// Type 4 is left out because it has a character of its own to compare, merge and change.
bool IsBulletShape(int type) { return type == 2 || type == 3 || (type >= 5 && type <= 8); }
// Switched-off numbering counts as numbered, so its style, start and texts are compared, merged
// and changed like those of type 10.
bool IsNumbered(int type) { return type == kNumberingNumbered || type == kNumberingSwitchedOff; }

// Expects equal types, and indent and label placement already compared by the caller. Only fields
// the type uses count: two numbered definitions that differ in character alone are equal.
bool TypeFieldsEqual(const NumberingDef& a, const NumberingDef& b) {
    const int t = a.type;
    if (t == kNumberingIndentOnly) return true;
    if (a.attributeSet != b.attributeSet) return false;
    if (t == kNumberingBulletChar) return a.character == b.character;
    if (IsNumbered(t))
        return a.numberStyle == b.numberStyle && a.start == b.start && CompareWideStrings(a.prefix, b.prefix, 1) == 0 &&
               CompareWideStrings(a.suffix, b.suffix, 1) == 0;
    return true;
}

// A single unit of value 1 marks the text as not set, which keeps the empty string free as a real
// value meaning no prefix or suffix.
void SetTextNotSet(wchar_t* text) {
    text[0] = kNumberingTextNotSet;
    text[1] = 0;
}

// Appends text to out at n within capacity; the new length.
int AppendBounded(wchar_t* out, int n, int capacity, const wchar_t* text) {
    // Text that does not fit is cut. With capacity 4 and n 2, "abc" adds only "a", the terminator
    // goes to index 3 and 3 is returned.
    for (; *text && n < capacity - 1; ++text) out[n++] = *text;
    out[n] = 0;
    return n;
}

void Terminated(wchar_t (&text)[kNumberingTextLength]) { text[kNumberingTextLength - 1] = 0; }
}  // namespace

// Null comes back only for an empty table. The pointer leads into the table's storage, which
// AddNumberingDef may replace, so don't hold it across an add.
const NumberingDef* GetNumberingDef(const Document* doc, int index) {
    if (index < 0 || index >= doc->numberingDefs.count) index = 0;
    return doc->numberingDefs.count ? &doc->numberingDefs.items[index] : nullptr;
}

// Returns the index of an equal entry, else of a reused free slot, else of a new last entry; -1
// when the table cannot grow.
int AddNumberingDef(Document* doc, const NumberingDef* def) {
    DocTable<NumberingDef>& table = doc->numberingDefs;
    // Once the table has entries, type 1 is answered with entry 0 whatever its other fields hold.
    // Only the first entry of an empty table can be stored with type 1 here.
    if (table.items && table.count && def->type == kNumberingNone) return 0;
    // Working on a copy lets def point into this same table, which may be replaced below, and lets
    // the texts be cut without touching the caller's record.
    NumberingDef copy = *def;
    Terminated(copy.prefix);
    Terminated(copy.suffix);
    // Indent-only definitions are not shared: each call stores another entry, even for equal
    // fields.
    if (copy.type != kNumberingIndentOnly) {
        for (int i = 0; i < table.count; ++i) {
            const NumberingDef& e = table.items[i];
            // The range 2 to 11 also keeps out freed entries, whose 0x80 bit makes their type at
            // least 128.
            if (e.type == copy.type && e.indent == copy.indent && e.labelOffset == copy.labelOffset &&
                e.labelAlignment == copy.labelAlignment && e.type >= 2 &&
                e.type <= 11 && TypeFieldsEqual(copy, e))
                return i;
        }
    }
    // Overwriting the whole record clears the free bit, and the indexes of the other entries stay
    // as they are.
    for (int i = 0; i < table.count; ++i) {
        if (table.items[i].type & kNumberingFree) {
            table.items[i] = copy;
            return i;
        }
    }
    auto* items = static_cast<NumberingDef*>(
        GrowDocumentTable(doc, table.items, table.count, sizeof(NumberingDef), table.count + 1, true));
    // On failure the table's pointer and count are untouched, so the existing entries stay usable.
    if (!items) return -1;
    table.items = items;
    items[table.count] = copy;
    return table.count++;
}

void InitNumberingDef(NumberingDef* def) {
    std::memset(def, 0, sizeof *def);
    // Covers the seven 16-bit fields from indent to numberStyle in one go; they must stay adjacent
    // and in this number. The type remains 0 from the memset.
    SetFieldsNotSet(&def->indent, 7);
    SetTextNotSet(def->prefix);
    SetTextNotSet(def->suffix);
}

void InitDefaultNumberingDef(Document* doc, NumberingDef* def) {
    std::memset(def, 0, sizeof *def);
    def->type = kNumberingNone;
    def->indent = 236;
    def->character = 43;
    def->start = 1;
    CharAttributeSet empty;
    InitCharAttributeSet(&empty);
    // Fields not assigned here stay 0: left alignment, style "1." and empty texts. A failed
    // attribute set gives -1, which MeasureLabelWidth passes over.
    def->attributeSet = int16_t(FindOrAddCharAttributeSet(doc, &empty, -1));
}

int AddDefaultNumberingDef(Document* doc) {
    NumberingDef def;
    InitDefaultNumberingDef(doc, &def);
    return AddNumberingDef(doc, &def);
}

// Folds one more definition into common, where differing fields become not set and stay so. Common
// must start as a copy of the first definition, since an initialised record has type 0 and would
// not match real types. Numbered definitions with starts 1 and 3 and equal styles leave start not
// set and keep the style.
void MergeNumberingDefs(const NumberingDef* def, NumberingDef* common) {
    if (def->type != common->type) {
        // The other fields keep their old values, so a reader has to test for type 0 before using
        // them.
        common->type = 0;
        return;
    }
    if (common->type == kNumberingNone) return;
    if (def->indent != common->indent) common->indent = kNotSet16;
    if (def->labelOffset != common->labelOffset) common->labelOffset = kNotSet16;
    if (def->labelAlignment != common->labelAlignment) common->labelAlignment = 0x8000;
    if (common->type == kNumberingIndentOnly) return;
    if (def->attributeSet != common->attributeSet) common->attributeSet = kNotSet16;
    if (common->type == kNumberingBulletChar && def->character != common->character) common->character = 0x8000;
    if (IsNumbered(common->type)) {
        if (def->numberStyle != common->numberStyle) common->numberStyle = kNotSet16;
        if (def->start != common->start) common->start = kNotSet16;
        if (CompareWideStrings(def->prefix, common->prefix, 1) != 0) SetTextNotSet(common->prefix);
        if (CompareWideStrings(def->suffix, common->suffix, 1) != 0) SetTextNotSet(common->suffix);
    }
}

// The entry at index is not altered, because other paragraphs may share it; the caller must store
// the returned index. Gives -1 when the table is empty or cannot grow.
int ApplyNumberingDefChanges(Document* doc, int index, const NumberingDef* changes) {
    const NumberingDef* base = GetNumberingDef(doc, index);
    if (!base) return -1;
    NumberingDef r = *base;
    // The new type goes in first because it decides which later changes count. Turning type 4 into
    // 10 takes the number style from changes and ignores its character. A result of type 1 comes
    // back as index 0.
    if (changes->type != 0) r.type = changes->type;
    if (changes->indent != kNotSet16) r.indent = changes->indent;
    if (changes->labelOffset != kNotSet16) r.labelOffset = changes->labelOffset;
    // This field is unsigned, so it is tested against 0x8000 itself; a signed 16-bit constant with
    // the same bits would promote to -32768 and not match.
    if (changes->labelAlignment != 0x8000) r.labelAlignment = changes->labelAlignment;
    const int t = r.type;
    if (IsBulletShape(t) || t == kNumberingBulletChar || IsNumbered(t))
        if (changes->attributeSet != kNotSet16) r.attributeSet = changes->attributeSet;
    if (t == kNumberingBulletChar && changes->character != 0x8000) r.character = changes->character;
    if (IsNumbered(t)) {
        if (changes->numberStyle != kNotSet16) r.numberStyle = changes->numberStyle;
        if (changes->start != kNotSet16) r.start = changes->start;
        // The first unit alone decides: an empty text is a change too and clears the prefix.
        if (changes->prefix[0] != kNumberingTextNotSet) std::memcpy(r.prefix, changes->prefix, sizeof r.prefix);
        if (changes->suffix[0] != kNumberingTextNotSet) std::memcpy(r.suffix, changes->suffix, sizeof r.suffix);
    }
    return AddNumberingDef(doc, &r);
}

// The attribute set index means something only in the source document, so the set is copied first
// and the index replaced by the target's. An index out of range copies entry 0.
int CopyNumberingDefToDocument(Document* source, Document* target, int index) {
    if (!source->numberingDefs.count) return -1;
    NumberingDef copy = *GetNumberingDef(source, index);
    if (copy.type != kNumberingNone) {
        const int set = CopyCharAttributeSetToDocument(source, target, copy.attributeSet);
        if (set < 0) return -1;
        copy.attributeSet = int16_t(set);
    }
    return AddNumberingDef(target, &copy);
}

namespace {

constexpr wchar_t kIdeographDigits[] = L"\u3007\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D";

// 1 to 9999 counted in ideographs: the signs of ten, hundred and thousand
// after their multiplier, a multiplier of one left out (ten-one for 11);
// other numbers digit by digit.
void FormatIdeographCounting(int number, wchar_t* out) {
    // Nothing but digits is replaced, so a minus sign survives. The 24 units hold any 32-bit
    // number.
    if (number <= 0 || number > 9999) {
        std::swprintf(out, 24, L"%d", number);
        for (wchar_t* c = out; *c; ++c)
            if (*c >= L'0' && *c <= L'9') *c = kIdeographDigits[*c - L'0'];
        return;
    }
    static const wchar_t kUnits[] = L"\u5343\u767E\u5341";
    static const int kValues[] = {1000, 100, 10};
    int n = 0;
    // 2015 gives two, thousand, then no hundred, ten alone because its digit is 1, and five. Empty
    // places get no zero sign.
    for (int k = 0; k < 3; ++k) {
        const int digit = number / kValues[k] % 10;
        if (!digit) continue;
        if (digit > 1) out[n++] = kIdeographDigits[digit];
        out[n++] = kUnits[k];
    }
    if (number % 10) out[n++] = kIdeographDigits[number % 10];
    out[n] = 0;
}

// The East Asian styles' text of a number.
void FormatEastAsianNumber(int style, int number, wchar_t* out) {
    static const wchar_t kStems[] = L"\u7532\u4E59\u4E19\u4E01\u620A\u5DF1\u5E9A\u8F9B\u58EC\u7678";
    static const wchar_t kBranches[] = L"\u5B50\u4E11\u5BC5\u536F\u8FB0\u5DF3\u5348\u672A\u7533\u9149\u620C\u4EA5";
    // The stems and the branches are ten and twelve signs; numbers past
    // them (and below 1) are written in digits, as circled digits past 20.
    const int signs = style == kNumberStems ? 10 : style == kNumberBranches ? 12 : 0;
    // Keeps the number - 1 lookups below within their tables; signs is 0 for the other styles,
    // which check their own ranges.
    if (signs && (number < 1 || number > signs)) {
        std::swprintf(out, 24, L"%d", number);
        return;
    }
    switch (style) {
        case kNumberStems: out[0] = kStems[number - 1], out[1] = 0; break;
        case kNumberBranches: out[0] = kBranches[number - 1], out[1] = 0; break;
        case kNumberIdeographCounting: FormatIdeographCounting(number, out); break;
        case kNumberIdeographDigits:
            std::swprintf(out, 24, L"%d", number);
            for (wchar_t* c = out; *c; ++c)
                if (*c >= L'0' && *c <= L'9') *c = kIdeographDigits[*c - L'0'];
            break;
        case kNumberFullWidth:
            std::swprintf(out, 24, L"%d", number);
            for (wchar_t* c = out; *c; ++c)
                if (*c >= L'0' && *c <= L'9') *c = wchar_t(0xFF10 + (*c - L'0'));
            break;
        case kNumberCircled:
            // The circled signs for 1 to 20 are consecutive, so 20 becomes 0x2473.
            if (number >= 1 && number <= 20) out[0] = wchar_t(0x2460 + number - 1), out[1] = 0;
            else std::swprintf(out, 24, L"%d", number);
            break;
        default: out[0] = 0; break;
    }
}

}  // namespace

// Joins prefix, number and suffix, cutting at the capacity, and returns the length. "(" and ")"
// around 7 in style 1 give "(7)" and 3; with capacity 3 only "(7" remains. Style 6 and unknown
// styles leave the number out.
int FormatNumberingText(const NumberingDef* def, int number, wchar_t* out, int capacity) {
    // With no room at all nothing is written, not even a terminator.
    if (capacity <= 0) return 0;
    out[0] = 0;
    // Prefix and suffix are read only up to their own size, terminated or not.
    wchar_t prefix[kNumberingTextLength + 1];
    wchar_t suffix[kNumberingTextLength + 1];
    std::memcpy(prefix, def->prefix, sizeof def->prefix);
    std::memcpy(suffix, def->suffix, sizeof def->suffix);
    prefix[kNumberingTextLength] = suffix[kNumberingTextLength] = 0;
    wchar_t middle[24] = {};
    switch (def->numberStyle) {
        // This style brings its own dot, so a suffix of "." would make 3 into "3..".
        case 0: std::swprintf(middle, 24, L"%d.", number); break;
        case 1: std::swprintf(middle, 24, L"%d", number); break;
        case 7: std::swprintf(middle, 24, L"%02d", number); break;  // "01" ... "09", then "10"
        case 2:
        case 3:
            FormatLetters(number, middle, 20);
            if (def->numberStyle == 3) LowerWide(middle);
            break;
        case 4:
        case 5:
            FormatRoman(number, middle, 20);
            if (def->numberStyle == 5) LowerWide(middle);
            break;
        case kNumberStems:
        case kNumberBranches:
        case kNumberIdeographCounting:
        case kNumberIdeographDigits:
        case kNumberFullWidth:
        case kNumberCircled: FormatEastAsianNumber(def->numberStyle, number, middle); break;
        default: break;
    }
    int n = AppendBounded(out, 0, capacity, prefix);
    n = AppendBounded(out, n, capacity, middle);
    return AppendBounded(out, n, capacity, suffix);
}

// The format is interned because the font is selected by index, so measuring may add a character
// format to the document. The font is chosen for the label's first unit and the whole label is
// measured with it.
int MeasureLabelWidth(Document* doc, const Paragraph* para, const NumberingDef* def, const wchar_t* label) {
    const int length = int(std::wcslen(label));
    if (!length || !doc->measuringDevice || !doc->charFormats.count) return 0;
    int mark = GetParagraphFormat(doc, para)->markFormat;
    if (mark < 0 || mark >= doc->charFormats.count) mark = 0;
    // A copy, so that the attribute set changes the label's look and not the format the paragraph
    // mark shares.
    CharFormat f = doc->charFormats.items[mark];
    if (def->attributeSet >= 0 && def->attributeSet < doc->attributeSets.count)
        ApplyAttributeSetToCharFormat(&f, &doc->attributeSets.items[def->attributeSet]);
    const int index = FindOrAddCharFormat(doc, &f, mark);
    if (index < 0 || !SelectCharFormatFont(doc, index, label[0], doc->measuringDevice)) return 0;
    SIZE size{};
    if (!MeasureTextRun(doc->measuringDevice, label, length, &size)) return 0;
    return int(size.cx);
}

// A label 90 wide starts 90 left of its start point when right aligned, 45 when centred, and 0
// otherwise.
int LabelAlignmentShift(const NumberingDef* def, int width) {
    if (def->labelAlignment == kLabelAlignRight) return width;
    return def->labelAlignment == kLabelAlignCentre ? width / 2 : 0;
}

int LabelRoom(const NumberingDef* def) { return def->indent > def->labelOffset ? def->indent : def->labelOffset; }

int LabelOverrun(const NumberingDef* def, int width) {
    // Only the part right of the start point uses up the indent. With indent 236 and width 300, a
    // left aligned label overruns by 64, a centred one reaches 150 and fits.
    const int beyond = width - LabelAlignmentShift(def, width) - def->indent;
    return beyond > 0 ? beyond : 0;
}

// A list style takes precedence over the paragraph's own definition. Without withText the result
// is the plain indent, and only type 10 has its text measured.
int MeasureNumberingLabel(Document* doc, Paragraph* para, int withText) {
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    const NumberingDef* def = nullptr;
    int excess = 0;
    if (pf->listStyle > 0 && pf->listStyle != kNotSet16) {
        const ListStyle* style = GetUsableListStyle(doc, pf->listStyle);
        const int level = style ? ListLevelOf(style, pf) : 0;
        // Levels count from 1 while the array starts at 0. A free or hidden style, or a level the
        // style lacks, falls back to definition 0.
        if (style && level >= 1 && level <= GetListStyleLevelCount(doc, pf->listStyle))
            def = GetNumberingDef(doc, style->levels[level - 1].definition);
        else
            def = GetNumberingDef(doc, 0);
        // A list label depends on the paragraphs before it, so it is worked out there; without a
        // buffer only the overrun is wanted.
        if (withText && def && def->type == kNumberingNumbered) excess = ComputeListNumbers(doc, &doc->body, para, nullptr, 0);
    } else {
        def = GetNumberingDef(doc, pf->numberingDef == kNotSet16 ? 0 : pf->numberingDef);
        if (withText && def && def->type == kNumberingNumbered) {
            // Stored prefix and suffix have at most 20 units each and the number at most 23, which
            // with the terminator makes exactly 64.
            wchar_t label[64];
            FormatNumberingText(def, para->listNumber, label, 64);
            excess = LabelOverrun(def, MeasureLabelWidth(doc, para, def, label));
        }
    }
    if (!def || def->type <= kNumberingNone) return 0;
    return def->indent + excess;
}

BulletFavourite gBulletFavourites[kBulletFavouriteCount];

namespace {
constexpr uint32_t kBulletSection = TEXT_ID(16800);
// Each character belongs to the font DefaultBulletFont gives for the same index, so the two must
// change together. Both loading and saving measure against these defaults.
const uint16_t kDefaultBulletChars[kBulletFavouriteCount] = {43, 80, 109, 113, 171, 222};
const wchar_t* DefaultBulletFont(int i) { return i < 5 ? L"Wingdings" : L"Symbol"; }
}  // namespace

// Fills the global array from the keys Char1 to Char6 and Font1 to Font6, falling back to the
// defaults one value at a time.
void LoadBulletFavourites() {
    for (int i = 0; i < kBulletFavouriteCount; ++i) {
        wchar_t key[16];
        std::swprintf(key, 16, L"Char%d", i + 1);
        gBulletFavourites[i].character =
            uint16_t(GetSettingInt(SettingId(kBulletSection), key, kDefaultBulletChars[i]));
        std::swprintf(key, 16, L"Font%d", i + 1);
        wchar_t font[31];
        // The buffer starts as the default name and its last unit is forced to 0 below, so a
        // terminated name is copied whatever the read leaves.
        std::wcscpy(font, DefaultBulletFont(i));
        GetSettingString(SettingId(kBulletSection), key, DefaultBulletFont(i), font, 31);
        font[30] = 0;
        std::memcpy(gBulletFavourites[i].font, font, sizeof font);
    }
}

// Character and font are judged separately: a value equal to its default is passed as null, so a
// favourite with only its font changed writes out just its font name.
void SaveBulletFavourites() {
    for (int i = 0; i < kBulletFavouriteCount; ++i) {
        const BulletFavourite& f = gBulletFavourites[i];
        wchar_t key[16];
        wchar_t value[16];
        std::swprintf(key, 16, L"Char%d", i + 1);
        std::swprintf(value, 16, L"%d", f.character);
        WriteSettingString(SettingId(kBulletSection), key, f.character == kDefaultBulletChars[i] ? nullptr : value);
        std::swprintf(key, 16, L"Font%d", i + 1);
        const bool isDefault = CompareWideStrings(f.font, DefaultBulletFont(i), 1) == 0;
        WriteSettingString(SettingId(kBulletSection), key, isDefault ? nullptr : f.font);
    }
}
