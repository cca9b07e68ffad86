// OpenDocument list and outline styles: each level element becomes a
// level of a document list style with its own numbering definition (kind,
// bullet, number style, start value, label pattern, label attributes).
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "base/code_pages.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/styles.h"
#include "htmlodf/odf_parse.h"
#include "htmlodf/odf_vocabulary.h"
#include "services/debug_log.h"

namespace {

// Turns the byte offset of a CharFormat member into its index in the set's array of 16-bit fields,
// so offset 6 gives index 3. It holds only for two-byte members at even offsets.
constexpr int kField(size_t offset) { return int(offset / 2); }

// The document character style of that name; 0 (with a note in the log)
// when it is missing or unknown.
int LabelCharStyle(const char** attributes, wchar_t* name) {
    // The name stays in the caller's buffer, which must hold 128 units, even when no document
    // style matches; the caller tests it again to choose where the label's attributes come from.
    if (GetOdfStringAttribute(attributes, kOdfATextStyleName, L"", name, 128)) {
        const int style = FindOdfModelStyle(name, kOdfFamilyText);
        if (style >= 0) return style;
    }
    wchar_t note[160];
    // The fixed text takes 16 units and a name at most 127, so 143 units and the terminator fit
    // into 160.
    swprintf(note, 160, L"unknown style <%ls>", name);
    LogHook(note);
    return 0;
}

// An index outside either array falls back to character format 0, so the document must have at
// least that one. The result refers into the document's own array and is meant to be used at once.
const CharFormat& CharStyleFormat(int style) {
    const Document* doc = OdfState().document;
    int f = style >= 0 && style < doc->charStyles.count ? doc->charStyles.items[style].charFormat : 0;
    if (f < 0 || f >= doc->charFormats.count) f = 0;
    return doc->charFormats.items[f];
}

// A cleared mask bit is what marks a property as set. The flag bits and the mask bit are numbered
// differently, which is why both are passed: caps, for example, uses flag 0x200 but mask 0x0010.
void SetFlag(CharAttributeSet* set, uint16_t bits, uint16_t maskBit, bool on) {
    set->attrFlags = uint16_t((set->attrFlags & ~bits) | (on ? bits : 0));
    set->attrMask = uint16_t(set->attrMask & ~maskBit);
}

// A negative value means the style does not mention the property, so flag and mask both stay as
// they were. Zero is a real setting: it clears the flag and still marks it as set.
void SetExtra(CharAttributeSet* set, uint16_t bit, int32_t value) {
    if (value < 0) return;
    set->extraFlags = uint16_t(value ? (set->extraFlags | bit) : (set->extraFlags & ~bit));
    set->extraMask = uint16_t(set->extraMask & ~bit);
}

// The set properties of a text style, each marked as set.
void FillFromTextStyle(const OdfCharProperties& p, CharAttributeSet* set) {
    auto field = [&](size_t offset, int32_t value) {
        // Negative stands for "not given" in the parsed properties, so such a field keeps what the
        // caller's set started with.
        if (value >= 0) set->fields[kField(offset)] = int16_t(value);
    };
    field(offsetof(CharFormat, westernFont), p.font);
    field(offsetof(CharFormat, asianFont), p.asianFont);
    field(offsetof(CharFormat, complexFont), p.complexFont);
    field(offsetof(CharFormat, westernSize), p.size);
    field(offsetof(CharFormat, asianSize), p.asianSize);
    field(offsetof(CharFormat, complexSize), p.complexSize);
    field(offsetof(CharFormat, textColour), p.color);
    field(offsetof(CharFormat, backgroundColour), p.backgroundColor);
    field(offsetof(CharFormat, westernLanguage), p.language);
    field(offsetof(CharFormat, asianLanguage), p.asianLanguage);
    field(offsetof(CharFormat, complexLanguage), p.complexLanguage);
    // The weight is a small number within its bits, 7 for bold and 4 for not bold. SetFlag would
    // leave 0 there for "off", so the bits are replaced by hand.
    if (p.bold >= 0) {
        set->attrFlags = uint16_t((set->attrFlags & ~kCharWeightBits) | (p.bold ? 7 : 4));
        set->attrMask = uint16_t(set->attrMask & ~0x0001);
    }
    if (p.italic >= 0) SetFlag(set, kCharItalic, 0x0004, p.italic != 0);
    // Both underline bits are cleared first and then only 0x10 is put back, so no earlier
    // underline value can mix with the new one.
    if (p.underline >= 0) SetFlag(set, 0x30, 0x0002, false), set->attrFlags |= uint16_t(p.underline ? 0x10 : 0);
    if (p.doubleUnderline >= 0) SetFlag(set, 0x40, 0x0040, p.doubleUnderline != 0);
    if (p.caps >= 0) SetFlag(set, 0x200, 0x0010, p.caps != 0);
    SetExtra(set, 0x1, p.asianBold);
    SetExtra(set, 0x2, p.asianItalic);
    SetExtra(set, 0x4, p.complexBold);
    SetExtra(set, 0x8, p.complexItalic);
    auto byte = [](int32_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    if (p.smallCaps >= 0) set->bytes[0] = byte(p.smallCaps);
    if (p.letterSpacing >= 0) set->bytes[1] = byte(p.letterSpacing);
    if (p.scale >= 0) set->bytes[2] = byte(p.scale > 250 ? 250 : p.scale);
    // The shift counts only together with a size; a style with a shift alone changes neither. The
    // shift is held within -100 to 100 before it is narrowed to a signed byte.
    if (p.positionSize >= 0) {
        set->bytes[3] = byte(p.positionSize);
        set->baselineShift = int8_t(p.positionShift > 100 ? 100 : p.positionShift < -100 ? -100 : p.positionShift);
    }
}

// prefix, the numbers of the shown levels joined by ".", suffix; the
// pattern holds 31 units before its end.
void BuildLabelPattern(const char** attributes, int level, ListLevel* out) {
    wchar_t prefix[kListPatternLength], suffix[kListPatternLength];
    GetOdfStringAttribute(attributes, kOdfAStyleNumPrefix, L"", prefix, kListPatternLength);
    GetOdfStringAttribute(attributes, kOdfAStyleNumSuffix, L"", suffix, kListPatternLength);
    // Level is counted from 0 here. At level 2 with two display levels, first is 2 + 1 - 2 = 1,
    // and with a suffix of "." the pattern becomes 1, ".", 2, ".", with length 4. Too many display
    // levels start at level 0, and zero display levels still show the level's own number.
    int first = level + 1 - GetOdfIntAttribute(attributes, kOdfATextDisplayLevels, 1);
    if (first < 0) first = 0;
    if (first > level) first = level;
    int n = 0;
    auto put = [&](wchar_t c) {
        if (n < kListPatternLength - 1) out->pattern[n++] = c;
    };
    for (const wchar_t* c = prefix; *c; ++c) put(*c);
    for (int i = first; i <= level; ++i) {
        if (i > first) put(L'.');
        // The level's index itself is stored as a character code, not as a digit, and marks where
        // that level's number goes.
        put(wchar_t(i));
    }
    for (const wchar_t* c = suffix; *c; ++c) put(*c);
    out->pattern[n] = 0;
    // Level 0 is stored as a zero unit inside the pattern, so the length has to be kept: a search
    // for the terminator would stop too early.
    out->patternLength = uint32_t(n);
}

// A missing format and an empty one differ: the first gives style 1, the second style 6. Anything
// not recognised also gives 1.
int NumberStyle(const char** attributes) {
    const char* format = FindOdfAttributeValue(attributes, kOdfAStyleNumFormat);
    if (!format) return 1;
    // East Asian formats by their first sign (UTF-8): a heavenly stem, an
    // earthly branch, the ideograph one, a circled or a full-width one.
    static const struct {
        const char* sign;
        int style;
    } kEastAsian[] = {{"\xE7\x94\xB2", kNumberStems},  {"\xE5\xAD\x90", kNumberBranches},
                      {"\xE4\xB8\x80", kNumberIdeographCounting}, {"\xE2\x91\xA0", kNumberCircled},
                      {"\xEF\xBC\x91", kNumberFullWidth}};
    // Each sign is three bytes in UTF-8, so comparing three bytes looks at just the first sign of
    // the format. This comes before the switch, which sees a single byte.
    for (const auto& e : kEastAsian)
        if (std::strncmp(format, e.sign, 3) == 0) return e.style;
    switch (format[0]) {
    case '0': return format[1] == '1' ? 7 : 1;  // "01, 02, 03, ..."
    case 'A': return 2;
    case 'a': return 3;
    case 'I': return 4;
    case 'i': return 5;
    case 0: return 6;
    default: return 1;
    }
}

}  // namespace

int FindOrAddOdfListStyle(const wchar_t* name) {
    Document* doc = OdfState().document;
    const int found = FindListStyleByName(doc, name);
    // 0xFFFF means not found, and index 0 is not accepted as a match either; the caller likewise
    // takes 0 or less as failure.
    if (found != 0xFFFF && found > 0) return found;
    ListStyle style;
    // Zeroing the whole record also ends the name, since wcsncpy writes no terminator when it
    // fills its limit.
    std::memset(&style, 0, sizeof style);
    std::wcsncpy(style.name, name, kListStyleNameLength - 1);
    return AddListStyle(doc, &style);
}

// Gives the index of the reserved style record, or -1 when none could be had. A level out of range
// or a list style that cannot be made still returns the record, but leaves the document's list
// levels untouched.
int ReadOdfListLevelStyle(const char** attributes, int kind) {
    OpenDocumentParse& s = OdfState();
    Document* doc = s.document;
    // The working record behind the last one, registered as a nameless
    // record of its kind.
    const int reserved = ReadOdfStyle(nullptr, 0, 0, kind);
    if (reserved < 0) return -1;
    OdfStyle* record = &s.styles[reserved];
    record->paraFormat = doc->paraFormats.items[0];
    // The attribute counts from 1 and the arrays from 0. A missing attribute gives 0 and so -1,
    // which the next test refuses.
    const int level = GetOdfIntAttribute(attributes, kOdfATextLevel, 0) - 1;
    if (level < 0 || level >= kListLevelCount) return reserved;
    const int index = FindOrAddOdfListStyle(s.listStyleName);
    if (index <= 0) return reserved;
    if (kind == kOdfFamilyListOutline) s.outlineListStyle = index;
    s.currentListStyle = index;
    s.listLevelsRead = 1;
    s.listDepth = level;
    // The outline flag and the label pattern are written through this pointer before the numbering
    // definition is added.
    ListStyle* style = doc->listStyles.items[index];
    wchar_t styleName[128] = {};
    const int charStyle = LabelCharStyle(attributes, styleName);
    NumberingDef def;
    InitNumberingDef(&def);
    def.indent = 0;
    def.labelOffset = 0;
    // The text around a number goes into the level's pattern, so the definition's own prefix and
    // suffix stay empty.
    def.prefix[0] = def.suffix[0] = 0;
    CharAttributeSet set;
    InitCharAttributeSet(&set);
    if (kind == kOdfFamilyListBullet || kind == kOdfFamilyListImage) {
        def.type = kind == kOdfFamilyListBullet ? kNumberingBulletChar : 8;
        if (kind == kOdfFamilyListBullet) {
            wchar_t bullet[16] = {};
            GetOdfStringAttribute(attributes, kOdfATextBulletChar, L"", bullet, 16);
            // Just the first unit of the bullet text is kept; an empty text gives the round bullet
            // U+2022.
            def.character = bullet[0] ? bullet[0] : 0x2022;
        }
        CharFormatToAttributeSet(&CharStyleFormat(charStyle), &set);
    } else {
        if (kind == kOdfFamilyListOutline) style->flags |= kListStyleOutline;
        def.type = kNumberingNumbered;
        def.start = int16_t(GetOdfIntAttribute(attributes, kOdfATextStartValue, 1));
        def.numberStyle = int16_t(NumberStyle(attributes));
        BuildLabelPattern(attributes, level, &style->levels[level]);
        // With a style name, the set takes just the properties which that parsed text style gives,
        // and stays as initialised if no such style was parsed. Without a name, the whole format
        // of character style 0 is copied.
        if (styleName[0]) {
            if (const OdfStyle* text = FindOdfStyle(styleName, kOdfFamilyText)) FillFromTextStyle(text->charProperties, &set);
        } else {
            CharFormatToAttributeSet(&CharStyleFormat(charStyle), &set);
        }
    }
    const int setIndex = FindOrAddCharAttributeSet(doc, &set, -1);
    // On failure the definition keeps the attribute set that its initialisation gave it.
    if (setIndex >= 0) def.attributeSet = int16_t(setIndex);
    const int defIndex = AddNumberingDef(doc, &def);
    // A style's index may have moved the list style array: look it up again.
    if (defIndex >= 0) doc->listStyles.items[index]->levels[level].definition = int16_t(defIndex);
    return reserved;
}

// Feeds made-up attributes through the normal reader, so the defaults land in the list style named
// by the parse state, which has to be set beforehand. Level 3 gets the pattern 2, "." and shows
// its own number alone, because no display levels are given.
void DefineDefaultOdfListLevels() {
    for (int level = 1; level <= kListLevelCount; ++level) {
        char number[4];
        std::snprintf(number, sizeof number, "%d", level);
        // Name and value pairs ended by a null pointer, the form the attribute lookups walk. The
        // level's text lives in this round's buffer, so the array must not be kept.
        const char* attributes[] = {"text:level", number, "style:num-format", "1", "style:num-suffix", ".", nullptr};
        ReadOdfListLevelStyle(attributes, kOdfFamilyListNumber);
    }
}
