// OpenDocument properties elements: character and paragraph attributes
// into the style's property block and the document's formats, borders,
// and what the properties of each style family mean (sections, tables,
// columns, cells, page layouts with header and footer, graphics). Both
// file generations are read by the same code: the meaning follows the
// style's family, not the element that carries the attributes.
#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/int_math.h"
#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/document.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/table.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "graphics/colours.h"
#include "htmlodf/odf_parse.h"
#include "htmlodf/odf_vocabulary.h"
#include "services/language_ids.h"

// Fills an OdfStyle record from the attributes of one properties element, branching on the
// record's family in ReadOdfProperties. Paragraph and list styles edit a copy of a shared table
// entry, have the document intern it and keep the returned index; the other families write into
// the record itself. ReadOdfTextProperties notes what it reads in a block where -1 means not given
// and, if there is one, in a full format. ReadOdfBorder serves paragraphs, cells and graphics, its
// result bits telling what was found. List levels also depend on the current list style and depth
// in OdfState.
int16_t Clamp16(int32_t v) { return int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

namespace {

constexpr uint16_t kUnderlineBits = 0x30;
// Single underline lies inside the two-bit field kUnderlineBits, but the double bit 0x40 lies
// outside it. Code that replaces an underline must therefore clear both constants, as
// ReadOdfTextProperties does.
constexpr uint16_t kUnderlineSingle = 0x10;
constexpr uint16_t kUnderlineDouble = 0x40;
constexpr uint16_t kCapitals = 0x200;
constexpr uint16_t kAsianBold = 0x1, kAsianItalic = 0x2, kComplexBold = 0x4, kComplexItalic = 0x8;
constexpr uint16_t kPageBreakBefore = 0x40;
constexpr uint16_t kColumnBreakBefore = 0x10;
constexpr uint16_t kParaRightToLeft = 0x0400;

// A writing mode whose lines run from the right (the vertical ones are not).
bool IsRightToLeftMode(const char* v) { return OdfValueIs(v, "rl-tb") || OdfValueIs(v, "rl"); }

const char* Value(const char** attributes, int id) { return FindOdfAttributeValue(attributes, id); }

// Switches one of the Asian or complex bold and italic bits. Its bit in extraMask is cleared in
// both directions, so an explicit "normal" leaves the same mask behind as an explicit "bold".
void SetExtraBit(CharFormat* f, uint16_t bit, bool on) {
    f->extraFlags = uint16_t(on ? (f->extraFlags | bit) : (f->extraFlags & ~bit));
    f->extraMask = uint16_t(f->extraMask & ~bit);
}

// "bold", or a numeric weight from semibold (600) up, as the formatting
// vocabulary the weights come from reads them.
int IsBoldValue(const char* v) {
    if (OdfValueIs(v, "bold")) return 1;
    // The digit test keeps words away from strtol, so "normal" and "bolder" give 0. Of the
    // numbers, "600" and "700" count as bold and "500" does not.
    return v && v[0] >= '1' && v[0] <= '9' && std::strtol(v, nullptr, 10) >= 600 ? 1 : 0;
}
int IsItalicValue(const char* v) { return OdfValueIs(v, "italic") || OdfValueIs(v, "oblique") ? 1 : 0; }

// The attribute holds the name of a font declaration. When a declaration of that name exists and
// has a family, the family is the face; otherwise the name itself is taken as the face. The result
// is an index into the document's font table, which may grow by this call, or -1 when the
// attribute gives no name.
int ReadFontAttribute(const char** attributes, int id) {
    wchar_t name[kOdfNameUnits];
    if (!GetOdfStringAttribute(attributes, id, L"", name, kOdfNameUnits)) return -1;
    const OdfStyle* decl = FindOdfStyle(name, kOdfFamilyFontDecl);
    const wchar_t* family = decl && decl->fontFamily[0] ? decl->fontFamily : name;
    return FindOrAddFont(OdfState().document, family);
}

// "language_COUNTRY" to a language id; -1 without a country.
int ReadLanguage(const char** attributes, int languageId, int countryId) {
    wchar_t language[32], country[32], prefix[70];
    if (!GetOdfStringAttribute(attributes, languageId, L"", language, 32)) return -1;
    if (!GetOdfStringAttribute(attributes, countryId, L"", country, 32)) return -1;
    // Two parts of at most 31 characters, the underscore and the terminator need 64 units, so the
    // 70 of the buffer hold every pair. Enlarging the part buffers means enlarging this one as
    // well.
    swprintf(prefix, 70, L"%ls_%ls", language, country);
    return GetLocalePrefixLanguage(prefix);
}

// The average character width of the face in 1/1200 inch, from a font
// realised at the size in the same units.
int AverageCharWidth(int font, int size, int weight, bool italic, int scale) {
    Document* doc = OdfState().document;
    // An index outside the font table falls back to a fixed face, so a measurement is still
    // possible for a format without a valid font.
    const wchar_t* face = font >= 0 && font < doc->fonts.count ? doc->fonts.items[font].name : L"Times New Roman";
    // A memory device context is enough to realise a font and read its metrics; no window is
    // involved. If it cannot be made, the result is 0, which LetterSpacing takes as "width
    // unknown".
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return 0;
    const int height = size > 0 ? size : 200;
    // The scale is stored as the percentage minus 50, so 50 means 100% and leaves the width to the
    // font mapper. Other scales take half the height as the normal character width: height 200
    // with a stored 100, which is 150%, asks for 200 * 150 / 200 = 150.
    const int width = scale > 0 && scale != 50 ? MulDivRound(height, scale + 50, 200) : 0;
    // The negative height asks for the character height rather than the cell height, so it matches
    // the point size. Weight 7 is the stored form of bold, as ReadOdfTextProperties writes it.
    HFONT f = CreateFontW(-height, width, 0, 0, weight == 7 ? FW_BOLD : FW_NORMAL, italic, 0, 0, DEFAULT_CHARSET, 0, 0,
                          0, 0, face);
    int w = 0;
    if (f) {
        HGDIOBJ old = SelectObject(dc, f);
        TEXTMETRICW metrics;
        // A face that reports no average width is measured by its height instead, so a realised
        // font does not end up as "unknown" for that reason.
        if (GetTextMetricsW(dc, &metrics)) w = metrics.tmAveCharWidth ? metrics.tmAveCharWidth : metrics.tmHeight;
        // The font must be out of the device context before it is deleted, because GDI does not
        // delete an object that is still selected.
        SelectObject(dc, old);
        DeleteObject(f);
    }
    DeleteDC(dc);
    return w;
}

// Expresses the spacing as a percentage of the average character width, shifted by 50 so that 50
// is normal. A length of 20 with an average width of 100 gives 20 * 100 / 100 + 50 = 70, and -20
// gives 30. The result is not limited here; the caller limits it to 0..255 for the format's byte.
int LetterSpacing(const char* value, const OdfCharProperties* block, const CharFormat* format) {
    if (OdfValueIs(value, "normal")) return 50;
    wchar_t text[256];
    int n = 0;
    // Each byte is widened through uint8_t so that values above 127 do not turn into sign-extended
    // characters. The bound of 255 leaves room for the terminator.
    for (; n < 255 && value[n]; ++n) text[n] = wchar_t(uint8_t(value[n]));
    text[n] = 0;
    const int length = ParseOdfLength(text, nullptr);
    int w;
    if (format) {
        w = AverageCharWidth(format->westernFont, format->westernSize, format->attrFlags & kCharWeightBits,
                             (format->attrFlags & kCharItalic) != 0, format->attrByteC);
    } else {
        Document* doc = OdfState().document;
        // Without a full format, the face and size come from the block where the element gave
        // them, and otherwise from the first character style, or from character format 0 when
        // there are no styles.
        const CharFormat& base = doc->charFormats.items[doc->charStyles.count ? doc->charStyles.items[0].charFormat : 0];
        w = AverageCharWidth(block->font >= 0 ? block->font : base.westernFont,
                             block->size >= 0 ? block->size : base.westernSize, block->bold == 1 ? 7 : 4, false, 50);
    }
    // A width of 0 means the face could not be measured. Returning normal spacing here also keeps
    // the division below away from zero.
    if (w <= 0) return 50;
    return MulDivRound(length, 100, w) + 50;
}

// Reads the paragraph's border and shading attributes into the border
// format the paragraph format names; interned when anything was read.
void ReadParagraphBorders(const char** attributes, ParaFormat* format) {
    Document* doc = OdfState().document;
    // Work starts from the border format the paragraph already has, so sides, distances and
    // shading that the element does not mention keep their inherited values. The table entry
    // itself is not touched, because other paragraph formats may use the same index.
    BorderFormat working;
    if (format->borderFormat >= 0 && format->borderFormat < doc->borderFormats.count)
        working = doc->borderFormats.items[format->borderFormat];
    else
        std::memset(&working, 0, sizeof working);
    working.flags = uint8_t(working.flags & ~kBorderFormatFree);
    bool read = false;
    if (const char* bg = Value(attributes, kOdfAFoBackgroundColor)) {
        const int colour = ParseOdfColor(bg);
        // The old shading goes as soon as a background is given, before the colour is examined. A
        // value without a colour, such as "transparent", thus removes an inherited background
        // instead of leaving it.
        working.shading = Shading{};
        if (colour >= 0) {
            working.shading.pattern = 1;
            working.shading.percent = working.shading.percent2 = 100;
            working.shading.colour1 = int16_t(colour);
            working.shading.colour2 = int16_t(colour);
        }
        read = true;
    }
    BorderLine line;
    int32_t padding = 0;
    // The result has bit 1 for a padding other than zero, bit 2 for line widths and bit 4 for a
    // border. A value below 2 therefore means that no line common to all sides was given.
    const int all = ReadOdfBorder(&line, &padding, attributes, kOdfAFoPadding, kOdfAStyleBorderLineWidth, kOdfAFoBorder);
    // Entry i of sides, distances and kSides below must stand for the same side, in the order top,
    // bottom, left, right. Changing one of the three arrays means changing the others.
    BorderLine* sides[4] = {&working.borders.top, &working.borders.bottom, &working.borders.left,
                            &working.borders.right};
    // Distances are left, top, right, bottom.
    int16_t* distances[4] = {&working.distances[1], &working.distances[3], &working.distances[0],
                             &working.distances[2]};
    if (all < 2) {
        static const int kSides[4][3] = {
            {kOdfAFoPaddingTop, kOdfAStyleBorderLineWidthTop, kOdfAFoBorderTop},
            {kOdfAFoPaddingBottom, kOdfAStyleBorderLineWidthBottom, kOdfAFoBorderBottom},
            {kOdfAFoPaddingLeft, kOdfAStyleBorderLineWidthLeft, kOdfAFoBorderLeft},
            {kOdfAFoPaddingRight, kOdfAStyleBorderLineWidthRight, kOdfAFoBorderRight},
        };
        for (int i = 0; i < 4; ++i) {
            BorderLine side;
            int32_t pad = 0;
            const int got = ReadOdfBorder(&side, &pad, attributes, kSides[i][0], kSides[i][1], kSides[i][2]);
            // Mask 6 asks whether widths or a border were given for this side. A side with padding
            // alone keeps its inherited line, since ReadOdfBorder returns a zeroed line in that
            // case and copying it would erase the old one.
            if (got & 6) *sides[i] = side;
            if (got & 1) *distances[i] = Clamp16(pad);
            if (got) read = true;
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            *sides[i] = line;
            if (all & 1) *distances[i] = Clamp16(padding);
        }
        read = true;
    }
    // A common padding goes to all four distances even when the lines were read side by side,
    // where the result is 1 and the branch for common lines was not taken.
    if (all & 1) {
        for (int i = 0; i < 4; ++i) *distances[i] = Clamp16(padding);
        read = true;
    }
    if (!read) return;
    // Interning returns the index of an equal entry or of a new one. A negative index means
    // failure, and the paragraph then stays with its former border format.
    const int index = FindOrAddBorderFormat(doc, &working);
    if (index >= 0) format->borderFormat = int16_t(index);
}

// Applies a percentage to a size that is already in place: 240 at 150 becomes 360. A size of zero
// or less is left as it is, and the result is kept within 16 bits.
void ScaleSize(int16_t* size, int32_t percent) {
    if (*size > 0) *size = Clamp16(MulDivRound(*size, percent, 100));
}

// Text properties into a copy of the format's mark format, interned back.
void ReadMarkProperties(OdfStyle* record, const char** attributes, bool scaleMain) {
    Document* doc = OdfState().document;
    // The block is emptied first, so that a value of 0 or more below can only come from this
    // element and not from an earlier one.
    ClearOdfCharProperties(&record->charProperties);
    CharFormat copy = OdfMarkFormat(record->paraFormat);
    int32_t units[3] = {kOdfUnitNone, kOdfUnitNone, kOdfUnitNone};
    ReadOdfTextProperties(attributes, &record->charProperties, &copy, &units[0], &units[1], &units[2]);
    const OdfCharProperties& p = record->charProperties;
    // ReadOdfTextProperties leaves percentage sizes out of the format and reports their unit, so
    // the copy still holds the inherited size at this point. An inherited 200 with "150%" becomes
    // 300.
    if (scaleMain && units[0] == kOdfUnitPercent && p.size >= 0) ScaleSize(&copy.westernSize, p.size);
    if (units[1] == kOdfUnitPercent && p.asianSize >= 0) ScaleSize(&copy.asianSize, p.asianSize);
    if (units[2] == kOdfUnitPercent && p.complexSize >= 0) ScaleSize(&copy.complexSize, p.complexSize);
    const int index = FindOrAddCharFormat(doc, &copy, record->paraFormat.markFormat);
    if (index >= 0) record->paraFormat.markFormat = int16_t(index);
    // The same attribute list is read a second time for paragraph attributes, so an element that
    // carries both kinds has both applied. This comes after the mark format index is stored and
    // works on the same paraFormat.
    ReadOdfParagraphProperties(attributes, &record->paraFormat);
}

// The interval of the default tab stops: the style's own, and for the
// default style the document's, which every paragraph without an interval
// of its own takes.
void ReadTabStopDistance(OdfStyle* record, const char** attributes) {
    if (!Value(attributes, kOdfAStyleTabStopDistance)) return;
    int32_t unit = kOdfUnitNone;
    const int32_t distance = GetOdfLengthAttribute(attributes, kOdfAStyleTabStopDistance, 0, &unit);
    // The distance has to fit the 16-bit field and be a real length. Zero, negative, percentage
    // and larger values leave both the style and the document as they were.
    if (distance <= 0 || distance > 0x7FFF || unit == kOdfUnitPercent) return;
    Document* doc = OdfState().document;
    // Entry 0 is changed in place, which reaches every format that refers to it. That is wanted
    // for the default style only; other styles go through the copy below.
    if (record->isDefault && doc->tabLists.count > 0) doc->tabLists.items[0].defaultDistance = int16_t(distance);
    const int own = record->paraFormat.tabList;
    TabList* copy = CopyTabList(own >= 0 && own < doc->tabLists.count ? &doc->tabLists.items[own] : nullptr);
    if (!copy) return;
    copy->defaultDistance = int16_t(distance);
    const int index = FindOrAddTabList(doc, copy);
    // The copy belongs to this function and is released whether or not the table took it. On
    // failure the style keeps its former tab list.
    FreeMem(copy);
    if (index >= 0) record->paraFormat.tabList = int16_t(index);
}

void ReadListLevelProperties(OdfStyle* record, const char** attributes) {
    OpenDocumentParse& s = OdfState();
    Document* doc = s.document;
    ReadMarkProperties(record, attributes, true);
    // The mark and paragraph properties above are read in any case. The level itself is updated
    // only with a current list style; index 0 counts as none, like a negative one or one past the
    // table.
    if (s.currentListStyle <= 0 || s.currentListStyle >= doc->listStyles.count) return;
    ListStyle* style = doc->listStyles.items[s.currentListStyle];
    if (!style || s.listDepth < 0 || s.listDepth >= kListLevelCount) return;
    ListLevel& level = style->levels[s.listDepth];
    // A first-line indent replaces the level's indent, and the space before the label is then
    // added to it. With a first-line indent of -200 and a space of 300 the level ends at 100.
    // Because the next step adds to what the level holds, reading the same space twice would count
    // it twice unless a first-line indent resets it in between.
    if (record->paraFormat.firstLineIndent != 0) level.levelIndent = record->paraFormat.firstLineIndent;
    level.levelIndent = Clamp16(level.levelIndent + GetOdfLengthAttribute(attributes, kOdfATextSpaceBefore, 0, nullptr));
    if (level.definition <= 0 || level.definition >= doc->numberingDefs.count) return;
    // The definition is edited as a copy and added under its own index. Changing the table's entry
    // in place would also change any other level that refers to it.
    NumberingDef def = doc->numberingDefs.items[level.definition];
    def.indent = Clamp16(GetOdfLengthAttribute(attributes, kOdfATextMinLabelWidth, def.indent, nullptr));
    if (Value(attributes, kOdfAStyleFontName)) {
        const int font = ReadFontAttribute(attributes, kOdfAStyleFontName);
        if (font >= 0 && def.attributeSet >= 0 && def.attributeSet < doc->attributeSets.count) {
            CharAttributeSet set = doc->attributeSets.items[def.attributeSet];
            // The attribute set is an array of 16-bit slots laid out like CharFormat, so half the
            // byte offset of a field is its slot. This holds as long as westernFont is a 16-bit
            // field at an even offset.
            set.fields[offsetof(CharFormat, westernFont) / 2] = int16_t(font);
            const int index = FindOrAddCharAttributeSet(doc, &set, def.attributeSet);
            if (index >= 0) def.attributeSet = int16_t(index);
        }
    }
    const int index = AddNumberingDef(doc, &def);
    if (index >= 0) level.definition = int16_t(index);
}

}  // namespace

// Sets the level from a label alignment element, where margin and text indent replace the older
// pair of space before and label width. With a margin of 600 and an indent of -300, the level
// indent becomes 300 and the label width 300, which puts the text at 600 again. It overwrites both
// values rather than adding to them, so it has to run after the level's other properties to take
// effect.
void ReadOdfListLabelAlignment(OdfStyle* record, const char** attributes) {
    OpenDocumentParse& s = OdfState();
    Document* doc = s.document;
    // The range test relies on the list families standing next to each other in the enumeration,
    // from bullet to outline. A family inserted between them would be accepted here as well.
    if (!record || record->family < kOdfFamilyListBullet || record->family > kOdfFamilyListOutline) return;
    if (s.currentListStyle <= 0 || s.currentListStyle >= doc->listStyles.count) return;
    ListStyle* style = doc->listStyles.items[s.currentListStyle];
    if (!style || s.listDepth < 0 || s.listDepth >= kListLevelCount) return;
    // The text stands at the margin, the label the text indent before it.
    const int32_t margin = GetOdfLengthAttribute(attributes, kOdfAFoMarginLeft, 0, nullptr);
    const int32_t indent = GetOdfLengthAttribute(attributes, kOdfAFoTextIndent, 0, nullptr);
    ListLevel& level = style->levels[s.listDepth];
    level.levelIndent = Clamp16(margin + indent);
    // One bit per level records that the level uses label alignment. The array covers a limited
    // number of list styles; a style beyond it still gets its indents but no mark. The 16-bit word
    // must have room for every level depth.
    if (s.currentListStyle < kOdfTrackedListStyles)
        s.labelAlignedLevels[s.currentListStyle] |= uint16_t(1u << s.listDepth);
    if (level.definition <= 0 || level.definition >= doc->numberingDefs.count) return;
    NumberingDef def = doc->numberingDefs.items[level.definition];
    // Only a hanging indent leaves room for the label. With an indent of zero or more the width is
    // 0, and the positive indent is already part of the level indent.
    def.indent = Clamp16(indent < 0 ? -indent : 0);
    const int index = AddNumberingDef(doc, &def);
    if (index >= 0) level.definition = int16_t(index);
}

namespace {

// A solid background of fo:background-color ("transparent" is none).
void ReadBackgroundShading(const char** attributes, ObjectFormat* f) {
    if (const char* bg = Value(attributes, kOdfAFoBackgroundColor)) {
        const int colour = ParseOdfColor(bg);
        // Unlike the paragraph reader, a value without a colour resets nothing here. The callers
        // run InitObjectFormat just before, so the shading is then still the initial one.
        if (colour >= 0) {
            f->shading.pattern = 1;
            f->shading.percent = f->shading.percent2 = 100;
            f->shading.colour1 = f->shading.colour2 = int16_t(colour);
        }
    }
}

// Builds the cell format from its initial state, so a second element for the same style starts
// afresh instead of adding to the first. The paddings are kept apart from the format, in the
// record's cellPadding.
void ReadCellProperties(OdfStyle* record, const char** attributes) {
    ObjectFormat& f = record->cellFormat;
    InitObjectFormat(&f);
    std::memset(record->cellPadding, 0, sizeof record->cellPadding);
    ReadBackgroundShading(attributes, &f);
    const char* align = Value(attributes, kOdfAStyleVerticalAlign);
    if (!align) align = Value(attributes, kOdfAFoVerticalAlign);
    // Codes are 1 for the middle, 2 for the bottom and 0 for everything else, including a missing
    // attribute.
    record->verticalAlign = uint8_t(OdfValueIs(align, "middle") || OdfValueIs(align, "center") ? 1
                                    : OdfValueIs(align, "bottom")                               ? 2
                                                                                                : 0);
    BorderLine line;
    int32_t padding = 0;
    const int all = ReadOdfBorder(&line, &padding, attributes, kOdfAFoPadding, kOdfAStyleBorderLineWidth, kOdfAFoBorder);
    // Paddings are left, top, right, bottom; lines top, bottom, left, right.
    if (all < 2) {
        // The last column is the side's place in cellPadding, whose order (left, top, right,
        // bottom) differs from the order of the rows and of the lines array below.
        static const int kSides[4][4] = {
            {kOdfAFoPaddingLeft, kOdfAStyleBorderLineWidthLeft, kOdfAFoBorderLeft, 0},
            {kOdfAFoPaddingRight, kOdfAStyleBorderLineWidthRight, kOdfAFoBorderRight, 2},
            {kOdfAFoPaddingTop, kOdfAStyleBorderLineWidthTop, kOdfAFoBorderTop, 1},
            {kOdfAFoPaddingBottom, kOdfAStyleBorderLineWidthBottom, kOdfAFoBorderBottom, 3},
        };
        BorderLine* lines[4] = {&f.borders.left, &f.borders.right, &f.borders.top, &f.borders.bottom};
        for (int i = 0; i < 4; ++i) {
            int32_t pad = 0;
            // The line is written straight into the format. ReadOdfBorder clears it first, which
            // loses nothing because the format was just initialised. It leaves pad alone when
            // there is no padding, hence the 0 set before each call.
            ReadOdfBorder(lines[i], &pad, attributes, kSides[i][0], kSides[i][1], kSides[i][2]);
            record->cellPadding[kSides[i][3]] = Clamp16(pad);
        }
    } else {
        f.borders.top = f.borders.bottom = f.borders.left = f.borders.right = line;
        if (all & 1) {
            for (int16_t& pad : record->cellPadding) pad = Clamp16(padding);
        } else {
            // Common lines without a common padding: the sides may still have paddings of their
            // own. A common padding of zero also arrives here, since ReadOdfBorder sets bit 1 only
            // for a value other than zero.
            record->cellPadding[0] = Clamp16(GetOdfLengthAttribute(attributes, kOdfAFoPaddingLeft, 0, nullptr));
            record->cellPadding[1] = Clamp16(GetOdfLengthAttribute(attributes, kOdfAFoPaddingTop, 0, nullptr));
            record->cellPadding[2] = Clamp16(GetOdfLengthAttribute(attributes, kOdfAFoPaddingRight, 0, nullptr));
            record->cellPadding[3] = Clamp16(GetOdfLengthAttribute(attributes, kOdfAFoPaddingBottom, 0, nullptr));
        }
    }
}

void ReadPageLayoutProperties(OdfStyle* record, const char** attributes) {
    OpenDocumentParse& s = OdfState();
    auto length = [&](int id) { return Clamp16(GetOdfLengthAttribute(attributes, id, 0, nullptr)); };
    auto margin = [&](int side) { return Clamp16(GetOdfMarginAttribute(attributes, side, 0)); };
    int16_t* hf = record->headerFooter;
    // The same element describes either the page or its header or footer, and only the enclosing
    // element, remembered in headerFooterStyleKind, tells which. That state must be current before
    // this is called.
    if (s.headerFooterStyleKind == kOdfEStyleHeaderStyle || s.headerFooterStyleKind == kOdfEStyleFooterStyle) {
        const bool header = s.headerFooterStyleKind == kOdfEStyleHeaderStyle;
        const uint32_t present = header ? kOdfHeaderPresent : kOdfFooterPresent;
        const uint32_t exact = header ? kOdfHeaderExact : kOdfFooterExact;
        int16_t& height = hf[header ? kOdfHeaderHeight : kOdfFooterHeight];
        // A minimum height lets the area grow and sets only the present flag; a fixed height sets
        // the exact flag too. The minimum wins when both are given. With neither, height and flags
        // stay as they were.
        if (Value(attributes, kOdfAFoMinHeight)) {
            height = length(kOdfAFoMinHeight);
            record->pageFlags |= present;
        } else if (Value(attributes, kOdfASvgHeight)) {
            height = length(kOdfASvgHeight);
            record->pageFlags |= present | exact;
        }
        hf[header ? kOdfHeaderLeft : kOdfFooterLeft] = margin(kOdfAFoMarginLeft);
        hf[header ? kOdfHeaderRight : kOdfFooterRight] = margin(kOdfAFoMarginRight);
        // The spacing is the gap towards the body text, which is the bottom margin for a header
        // and the top margin for a footer.
        hf[header ? kOdfHeaderSpacing : kOdfFooterSpacing] = margin(header ? kOdfAFoMarginBottom : kOdfAFoMarginTop);
        if (OdfValueIs(Value(attributes, kOdfAStyleDynamicSpacing), "true"))
            record->pageFlags |= header ? kOdfHeaderDynamic : kOdfFooterDynamic;
        // Leaving here keeps the header's or footer's margins from overwriting the page margins,
        // which use the same attributes below.
        return;
    }
    OdfPageGeometry& g = record->pageGeometry;
    g.width = length(kOdfAFoPageWidth);
    g.height = length(kOdfAFoPageHeight);
    g.marginLeft = margin(kOdfAFoMarginLeft);
    g.marginTop = margin(kOdfAFoMarginTop);
    g.marginRight = margin(kOdfAFoMarginRight);
    g.marginBottom = margin(kOdfAFoMarginBottom);
    const char* orientation = Value(attributes, kOdfAStylePrintOrientation);
    if (orientation && std::strcmp(orientation, "landscape") == 0) g.orientation |= 1;
    // A given writing mode sets or clears the vertical bit and leaves the landscape bit beside it
    // alone. Without the attribute the bit stays as it is.
    if (const char* mode = Value(attributes, kOdfAStyleWritingMode))
        g.orientation = uint16_t(OdfValueIs(mode, "tb-rl") || OdfValueIs(mode, "tb") ? g.orientation | kOdfPageVertical
                                                                                     : g.orientation & ~kOdfPageVertical);
    g.firstPageNumber = Clamp16(GetOdfIntAttribute(attributes, kOdfAStyleFirstPageNumber, 0));
    if (const char* tray = Value(attributes, kOdfAStylePaperTrayName))
        g.defaultTray = std::strcmp(tray, "default") == 0 ? 1 : 0;
}

// One line end shape: the names it is known by, both with spaces encoded as "_20_" and plain, its
// kind, and its two dimensions as multiples of the marker width in fifteenths. Unused name slots
// are null and skipped in the search.
struct MarkerRow {
    const char* names[4];
    int kind, a, b;
};
const MarkerRow kMarkers[] = {
    {{"Arrow"}, 2, 20, 15},
    {{"Square"}, 5, 20, 20},
    {{"Small_20_Arrow", "Small Arrow"}, 2, 30, 15},
    {{"Dimension_20_Lines", "Dimension Lines"}, 7, 15, 15},
    {{"Double_20_Arrow", "Double Arrow"}, 2, 30, 15},
    {{"Rounded_20_short_20_Arrow", "Rounded short Arrow", "Symmetric_20_Arrow", "Symmetric Arrow"}, 2, 15, 15},
    {{"Line_20_Arrow", "Line Arrow"}, 3, 30, 15},
    {{"Rounded_20_large_20_Arrow", "Rounded large Arrow"}, 2, 30, 15},
    {{"Circle"}, 4, 15, 15},
    {{"Square_20_45", "Square 45"}, 6, 15, 15},
    {{"Arrow_20_concave", "Arrow concave"}, 1, 20, 15},
};

void ReadMarker(const char** attributes, int nameId, int widthId, int32_t* kind, int32_t size[2]) {
    const char* name = Value(attributes, nameId);
    if (!name || !name[0]) return;
    int w = GetOdfLengthAttribute(attributes, widthId, 0, nullptr);
    // A marker without a width, or with a width of zero, gets 175 units.
    if (w == 0) w = 175;
    // These values stand when no row matches, so an unknown marker name still gives an arrowhead
    // instead of a bare line end.
    int k = 1, a = 25, b = 15;
    for (const MarkerRow& row : kMarkers)
        for (const char* n : row.names)
            if (n && OdfValueIs(name, n)) {
                k = row.kind;
                a = row.a;
                b = row.b;
            }
    *kind = k;
    // "Arrow" with a width of 150 gives 150 * 20 / 15 = 200 and 150 * 15 / 15 = 150. An unknown
    // name without a width gives 292 and 175.
    size[0] = MulDivRound(w, a, 15);
    size[1] = MulDivRound(w, b, 15);
}

// Reduces a relation to 0 for page, 1 for frame and 2 for anything else. Comparing prefixes lets
// forms such as "page-content" and "frame-start-margin" fall in with their base, while "paragraph"
// gives 2. A missing attribute gives -1, which callers take as "keep the present value".
int Relation(const char* v) {
    if (!v) return -1;
    if (std::strncmp(v, "page", 4) == 0) return 0;
    if (std::strncmp(v, "frame", 5) == 0) return 1;
    return 2;
}

// Updates the wrap and position fields on top of what the record holds, but starts fill and line
// marks, paddings, line width and margins anew with each element. The order of the steps matters:
// the anchor overrides the relations read before it, and the fill kind overrides the colours.
void ReadGraphicProperties(OdfStyle* record, const char** attributes) {
    OdfDrawingProperties& d = record->drawing;
    if (const char* wrap = Value(attributes, kOdfAStyleWrap)) {
        d.wrapSide = 0;
        if (OdfValueIs(wrap, "none")) {
            d.wrap = 256;
        } else if (OdfValueIs(wrap, "left") || OdfValueIs(wrap, "right") || OdfValueIs(wrap, "parallel") ||
                   OdfValueIs(wrap, "dynamic") || OdfValueIs(wrap, "biggest")) {
            d.wrap = 512;
            d.wrapSide = OdfValueIs(wrap, "left") ? 1 : OdfValueIs(wrap, "right") ? 2 : OdfValueIs(wrap, "biggest") ? 3 : 0;
        } else {
            d.wrap = 0;
        }
    }
    // The bit is added to whichever wrap code was chosen above, so this test has to follow the
    // wrap attribute, which assigns the whole value.
    if (OdfValueIs(Value(attributes, kOdfAStyleRunThrough), "foreground")) d.wrap |= 0x8000;
    if (const char* contour = Value(attributes, kOdfAStyleWrapContour); contour && !OdfValueIs(contour, "true"))
        d.wrap = 768;
    d.x = GetOdfLengthAttribute(attributes, kOdfASvgX, d.x, nullptr);
    d.y = GetOdfLengthAttribute(attributes, kOdfASvgY, d.y, nullptr);
    if (const char* v = Value(attributes, kOdfAStyleHorizontalPos)) {
        d.horizontalPos = OdfValueIs(v, "left") ? 1 : OdfValueIs(v, "center") ? 2 : OdfValueIs(v, "right") ? 3
                        : OdfValueIs(v, "inside")  ? 4
                        : OdfValueIs(v, "outside") ? 5
                                                   : 0;
    }
    if (const int r = Relation(Value(attributes, kOdfAStyleHorizontalRel)); r >= 0) {
        d.horizontalRel = r;
        // Bit 1 records that the horizontal relation is known and bit 2 the vertical one, so a
        // stated relation can be told from a default.
        d.relationsGiven |= 1;
    }
    if (const char* v = Value(attributes, kOdfAStyleVerticalPos)) {
        d.verticalPos = OdfValueIs(v, "top") ? 1 : OdfValueIs(v, "middle") ? 2 : OdfValueIs(v, "bottom") ? 3 : 0;
    }
    if (const int r = Relation(Value(attributes, kOdfAStyleVerticalRel)); r >= 0) {
        d.verticalRel = r;
        d.relationsGiven |= 2;
    }
    if (const char* v = Value(attributes, kOdfATextAnchorType)) {
        d.anchor = OdfValueIs(v, "as-char") ? 0 : OdfValueIs(v, "page") ? 1 : OdfValueIs(v, "frame") ? 2
                 : OdfValueIs(v, "paragraph") ? 3
                 : OdfValueIs(v, "char")      ? 4
                                              : 5;
        // An anchor settles both relations: page gives 0, frame 1, paragraph and character 2,
        // replacing what was read just above. For "as-char" and unknown anchors the relations keep
        // their values but are marked as given too.
        d.relationsGiven = 3;
        if (d.anchor == 1) {
            d.horizontalRel = d.verticalRel = 0;
            // Page numbers in the file start at 1 and the stored one at 0. Without the attribute
            // the default of 1 gives page 0.
            d.anchorPage = GetOdfIntAttribute(attributes, kOdfATextAnchorPageNumber, 1) - 1;
        } else if (d.anchor == 2) {
            d.horizontalRel = d.verticalRel = 1;
        } else if (d.anchor == 3 || d.anchor == 4) {
            d.horizontalRel = d.verticalRel = 2;
        }
    }
    // Fill.
    d.fillGiven = 0;
    if (const char* bg = Value(attributes, kOdfAFoBackgroundColor)) {
        const int c = ParseOdfColor(bg);
        if (c >= 0) d.fill.colour1 = GetColourRGB(uint16_t(c));
        // The mark is set even when no colour could be read, as for "transparent", because the
        // style has still made a statement about its background.
        d.fillGiven = 1;
    }
    if (Value(attributes, kOdfAStyleBackgroundTransparency)) {
        d.fill.present = 1;
        d.fill.transparency = GetOdfLengthAttribute(attributes, kOdfAStyleBackgroundTransparency, 0, nullptr);
        d.fillGiven = 1;
    }
    if (const char* fc = Value(attributes, kOdfADrawFillColor)) {
        const int c = ParseOdfColor(fc);
        if (c >= 0) {
            d.fill.colour1 = GetColourRGB(uint16_t(c));
            d.fill.present = 1;
            d.fill.percent1 = 100;
        }
        d.fillGiven = 1;
    }
    if (const char* sc = Value(attributes, kOdfADrawSecondaryFillColor)) {
        const int c = ParseOdfColor(sc);
        if (c >= 0) d.fill.colour2 = GetColourRGB(uint16_t(c));
        d.fill.percent2 = 100;
    }
    if (Value(attributes, kOdfADrawTransparency))
        d.fill.transparency = GetOdfLengthAttribute(attributes, kOdfADrawTransparency, 0, nullptr);
    // The fill kind comes last because a bitmap or gradient replaces the whole fill, including the
    // colours and transparency collected above. The named fill style must already have been read;
    // if it is not found, the collected fill stays. "none" only switches the fill off, and other
    // kinds merely mark it as given.
    if (const char* fill = Value(attributes, kOdfADrawFill)) {
        d.fillGiven = 1;
        wchar_t name[kOdfNameUnits];
        if (OdfValueIs(fill, "bitmap")) {
            GetOdfStringAttribute(attributes, kOdfADrawFillImageName, L"", name, kOdfNameUnits);
            if (const OdfStyle* image = FindOdfStyle(name, kOdfFamilyFillImage)) d.fill = image->fill;
        } else if (OdfValueIs(fill, "gradient")) {
            GetOdfStringAttribute(attributes, kOdfADrawFillGradientName, L"", name, kOdfNameUnits);
            if (const OdfStyle* gradient = FindOdfStyle(name, kOdfFamilyGradient)) d.fill = gradient->fill;
        } else if (OdfValueIs(fill, "none")) {
            d.fill.present = 0;
        }
    }
    // Line.
    d.lineGiven = 0;
    BorderLine line;
    int32_t padding = 0;
    const int got = ReadOdfBorder(&line, &padding, attributes, kOdfAFoPadding, kOdfASvgStrokeWidth, kOdfAFoBorder);
    // The line's full width is added to the paddings below, so they run from the outer edge to the
    // content: a padding of 50 inside a solid line of 20 gives 70. A stroke width alone leaves the
    // line type 0 and so adds nothing.
    const int width = BorderLineWidth(&line);
    if (got < 2) {
        d.padding[0] = GetOdfLengthAttribute(attributes, kOdfAFoPaddingLeft, 0, nullptr) + width;
        d.padding[1] = GetOdfLengthAttribute(attributes, kOdfAFoPaddingRight, 0, nullptr) + width;
        d.padding[2] = GetOdfLengthAttribute(attributes, kOdfAFoPaddingTop, 0, nullptr) + width;
        d.padding[3] = GetOdfLengthAttribute(attributes, kOdfAFoPaddingBottom, 0, nullptr) + width;
    } else {
        for (int32_t& p : d.padding) p = padding + width;
        // A border of "none" counts as read but has type 0, so it does not mark the line as given.
        if (line.type != 0) d.lineGiven = 1;
    }
    if (const char* c = Value(attributes, kOdfASvgStrokeColor)) {
        const int colour = ParseOdfColor(c);
        if (colour >= 0) d.lineColour = int32_t(GetColourRGB(uint16_t(colour)));
    }
    d.lineWidth = GetOdfLengthAttribute(attributes, kOdfASvgStrokeWidth, 1, nullptr);
    if (const char* stroke = Value(attributes, kOdfADrawStroke)) {
        d.lineStyle = OdfValueIs(stroke, "none") ? 0 : OdfValueIs(stroke, "dash") ? 2 : 1;
        // Set for "none" as well, so that an explicit lack of a line differs from an unmentioned
        // one.
        d.lineGiven = 1;
    }
    // Margins and paddings of a graphic are ordered left, right, top, bottom, unlike the left,
    // top, right, bottom of cell paddings.
    d.margins[0] = GetOdfMarginAttribute(attributes, kOdfAFoMarginLeft, 0);
    d.margins[1] = GetOdfMarginAttribute(attributes, kOdfAFoMarginRight, 0);
    d.margins[2] = GetOdfMarginAttribute(attributes, kOdfAFoMarginTop, 0);
    d.margins[3] = GetOdfMarginAttribute(attributes, kOdfAFoMarginBottom, 0);
    if (const char* v = Value(attributes, kOdfADrawTextareaVerticalAlign))
        d.textVerticalAlign = OdfValueIs(v, "middle") ? 1 : OdfValueIs(v, "bottom") ? 2 : 0;
    ReadMarker(attributes, kOdfADrawMarkerStart, kOdfADrawMarkerStartWidth, &d.startArrow, d.startArrowSize);
    ReadMarker(attributes, kOdfADrawMarkerEnd, kOdfADrawMarkerEndWidth, &d.endArrow, d.endArrowSize);
    if (const char* shadow = Value(attributes, kOdfADrawShadow)) {
        // Any shadow attribute first puts all shadow fields into a known state, so nothing remains
        // of an inherited shadow. A hidden shadow still has its colour and offsets read, with
        // shadowOn left at 0.
        d.shadowType = 4;
        d.shadowFlag = 1;
        d.shadowScale[0] = d.shadowScale[1] = 100;
        d.shadowColour = 0;
        d.shadowTransparency = 0;
        d.shadowOffset[0] = d.shadowOffset[1] = 0;
        d.shadowOn = OdfValueIs(shadow, "visible") ? 1 : 0;
        if (const char* c = Value(attributes, kOdfADrawShadowColor)) {
            const int colour = ParseOdfColor(c);
            if (colour >= 0) d.shadowColour = int32_t(GetColourRGB(uint16_t(colour)));
        }
        if (Value(attributes, kOdfADrawShadowOpacity))
            d.shadowTransparency = 100 - GetOdfLengthAttribute(attributes, kOdfADrawShadowOpacity, 100, nullptr);
        d.shadowOffset[0] = GetOdfLengthAttribute(attributes, kOdfADrawShadowOffsetX, 0, nullptr);
        d.shadowOffset[1] = GetOdfLengthAttribute(attributes, kOdfADrawShadowOffsetY, 0, nullptr);
    }
}

}  // namespace

// Filling with 0xFF bytes makes the integer fields read -1, the mark for "not given". For this
// reason readers of the block test for values of 0 or more, or for exactly 1, and not just for
// non-zero.
void ClearOdfCharProperties(OdfCharProperties* block) { std::memset(block, 0xFF, sizeof *block); }

// An index outside the table is answered with format 0. The result refers to the table's own
// entry, so a caller that wants to change it must copy it first, as ReadMarkProperties does.
const CharFormat& OdfMarkFormat(const ParaFormat& format) {
    const Document* doc = OdfState().document;
    const int i = format.markFormat >= 0 && format.markFormat < doc->charFormats.count ? format.markFormat : 0;
    return doc->charFormats.items[i];
}

// Takes over the attributes that are present and leaves the rest of both targets alone. The block
// p records what the element stated, and f, which may be null, receives the same values in the
// narrower form of a full format. Percentage sizes go into the block but not into f; the unit
// outputs, which may also be null, tell the caller to scale them.
void ReadOdfTextProperties(const char** attributes, OdfCharProperties* p, CharFormat* f, int32_t* sizeUnit,
                           int32_t* asianSizeUnit, int32_t* complexSizeUnit) {
    Document* doc = OdfState().document;
    if (const char* v = Value(attributes, kOdfAFoFontWeight)) {
        p->bold = IsBoldValue(v);
        if (f) f->attrFlags = uint16_t((f->attrFlags & ~kCharWeightBits) | (p->bold ? 7 : 4));
    }
    if (const char* v = Value(attributes, kOdfAStyleFontWeightAsian)) {
        p->asianBold = IsBoldValue(v);
        if (f) SetExtraBit(f, kAsianBold, p->asianBold);
    }
    if (const char* v = Value(attributes, kOdfAStyleFontWeightComplex)) {
        p->complexBold = IsBoldValue(v);
        if (f) SetExtraBit(f, kComplexBold, p->complexBold);
    }
    if (const char* v = Value(attributes, kOdfAFoFontStyle)) {
        p->italic = IsItalicValue(v);
        if (f) f->attrFlags = uint16_t(p->italic ? (f->attrFlags | kCharItalic) : (f->attrFlags & ~kCharItalic));
    }
    if (const char* v = Value(attributes, kOdfAStyleFontStyleAsian)) {
        p->asianItalic = IsItalicValue(v);
        if (f) SetExtraBit(f, kAsianItalic, p->asianItalic);
    }
    if (const char* v = Value(attributes, kOdfAStyleFontStyleComplex)) {
        p->complexItalic = IsItalicValue(v);
        if (f) SetExtraBit(f, kComplexItalic, p->complexItalic);
    }
    const char* underline = Value(attributes, kOdfAStyleTextUnderline);
    const char* underlineStyle = Value(attributes, kOdfAStyleTextUnderlineStyle);
    if (underline || underlineStyle) {
        if (underline) {
            p->doubleUnderline = OdfValueIs(underline, "double") ? 1 : 0;
            p->underline = OdfValueIs(underline, "single") || p->doubleUnderline ? 1 : 0;
        } else {
            // The later files' form: a line of any style but none, single
            // unless its type says double.
            p->underline = OdfValueIs(underlineStyle, "none") ? 0 : 1;
            p->doubleUnderline = p->underline && OdfValueIs(Value(attributes, kOdfAStyleTextUnderlineType), "double");
        }
        if (f) {
            // Both the two-bit field and the separate double bit are cleared before anything is
            // set, so a change from double to single leaves no remnant. A double underline sets
            // both bits, giving 0x50.
            uint16_t flags = uint16_t(f->attrFlags & ~(kUnderlineBits | kUnderlineDouble));
            if (p->underline) flags |= kUnderlineSingle;
            if (p->doubleUnderline) flags |= kUnderlineDouble;
            f->attrFlags = flags;
        }
    }
    // A line through the text: the later form's style (any but none), or
    // the older form's kind of crossing out.
    const char* through = Value(attributes, kOdfAStyleTextLineThroughStyle);
    if (!through) through = Value(attributes, kOdfAStyleTextCrossingOut);
    if (through) {
        p->strike = OdfValueIs(through, "none") ? 0 : 1;
        if (f) f->attrFlags = uint16_t(p->strike ? (f->attrFlags | kCharStrike) : (f->attrFlags & ~kCharStrike));
    }
    if (const char* v = Value(attributes, kOdfAFoColor)) {
        const int c = ParseOdfColor(v);
        // A colour that cannot be read becomes colour 0, so the block's field is no longer -1 and
        // the format gets a valid index.
        p->color = c < 0 ? 0 : c;
        if (f) f->textColour = int16_t(p->color);
    }
    if (const char* v = Value(attributes, kOdfAStyleTextBackgroundColor)) {
        // Background colours are stored one higher than their index, which frees 0 for "no
        // background": index 4 is stored as 5, and a parse result of -1 as 0. The text colour
        // above is stored without this shift.
        p->backgroundColor = ParseOdfColor(v) + 1;
        if (f) f->backgroundColour = int16_t(p->backgroundColor);
    }
    struct FontRow {
        int attribute;
        int32_t* block;
        int16_t* field;
    };
    const FontRow fonts[3] = {{kOdfAStyleFontName, &p->font, f ? &f->westernFont : nullptr},
                              {kOdfAStyleFontNameAsian, &p->asianFont, f ? &f->asianFont : nullptr},
                              {kOdfAStyleFontNameComplex, &p->complexFont, f ? &f->complexFont : nullptr}};
    // Without a declared face's name, the family the text asks for (the
    // first of a list).
    const int families[3] = {kOdfAFoFontFamily, kOdfAStyleFontFamilyAsian, kOdfAStyleFontFamilyComplex};
    for (int i = 0; i < 3; ++i) {
        const FontRow& row = fonts[i];
        int font = -1;
        wchar_t family[256];
        if (Value(attributes, row.attribute)) {
            font = ReadFontAttribute(attributes, row.attribute);
        } else if (GetOdfStringAttribute(attributes, families[i], L"", family, 256)) {
            FirstOdfFontFamily(family);
            if (family[0]) font = FindOrAddFont(doc, family);
        }
        // Without a usable font, the block keeps its "not given" mark and the format its inherited
        // font.
        if (font < 0) continue;
        *row.block = font;
        if (row.field) *row.field = int16_t(font);
    }
    struct SizeRow {
        int attribute;
        int32_t* block;
        int16_t* field;
        int32_t* unitOut;
    };
    const SizeRow sizes[3] = {{kOdfAFoFontSize, &p->size, f ? &f->westernSize : nullptr, sizeUnit},
                              {kOdfAStyleFontSizeAsian, &p->asianSize, f ? &f->asianSize : nullptr, asianSizeUnit},
                              {kOdfAStyleFontSizeComplex, &p->complexSize, f ? &f->complexSize : nullptr,
                               complexSizeUnit}};
    for (const SizeRow& row : sizes) {
        if (!Value(attributes, row.attribute)) continue;
        int32_t unit = kOdfUnitNone;
        const int32_t size = GetOdfLengthAttribute(attributes, row.attribute, -1, &unit);
        *row.block = size;
        // A percentage must not reach the format: "150%" would otherwise be stored as a size of
        // 150 units. The block has the bare number, and the unit handed out below tells the caller
        // what it means.
        if (row.field && size >= 0 && unit != kOdfUnitPercent) *row.field = Clamp16(size);
        if (row.unitOut) *row.unitOut = unit;
    }
    struct LanguageRow {
        int language, country;
        int32_t* block;
        int16_t* field;
    };
    const LanguageRow languages[3] = {
        {kOdfAFoLanguage, kOdfAFoCountry, &p->language, f ? &f->westernLanguage : nullptr},
        {kOdfAStyleLanguageAsian, kOdfAStyleCountryAsian, &p->asianLanguage, f ? &f->asianLanguage : nullptr},
        {kOdfAStyleLanguageComplex, kOdfAStyleCountryComplex, &p->complexLanguage, f ? &f->complexLanguage : nullptr}};
    for (const LanguageRow& row : languages) {
        const int language = ReadLanguage(attributes, row.language, row.country);
        // A language counts only together with its country, so an element that gives one of them
        // changes nothing.
        if (language < 0) continue;
        *row.block = language;
        if (row.field) *row.field = int16_t(language);
    }
    if (const char* v = Value(attributes, kOdfAFoTextTransform)) {
        // The format has just one capitals bit. Lower case is therefore treated like no
        // transformation and capitalised words like upper case; other values change nothing.
        if (OdfValueIs(v, "none") || OdfValueIs(v, "lowercase")) {
            p->caps = 0;
            if (f) f->attrFlags = uint16_t(f->attrFlags & ~kCapitals);
        } else if (OdfValueIs(v, "uppercase") || OdfValueIs(v, "capitalize")) {
            p->caps = 1;
            if (f) f->attrFlags = uint16_t(f->attrFlags | kCapitals);
        }
    }
    // Text whose display is "none" is hidden text (shown with the hidden
    // text on screen, left out in print).
    if (const char* v = Value(attributes, kOdfATextDisplay)) {
        p->hidden = OdfValueIs(v, "none") ? 1 : 0;
        if (f) f->attrFlags = uint16_t(p->hidden ? (f->attrFlags | kCharHidden) : (f->attrFlags & ~kCharHidden));
    }
    if (const char* v = Value(attributes, kOdfAFoFontVariant)) {
        if (OdfValueIs(v, "small-caps")) p->smallCaps = 80;
        else if (OdfValueIs(v, "normal")) p->smallCaps = 0;
        // An unknown variant leaves smallCaps at -1 in a cleared block. Without the test, that
        // would be stored in the byte as 255.
        if (f && p->smallCaps >= 0) f->widthScaling = uint8_t(p->smallCaps);
    }
    if (const char* v = Value(attributes, kOdfAStyleTextPosition)) {
        // The value is a raise, as a word or a percentage, optionally followed by a size. Both
        // buffers start zeroed and take at most 63 characters, so they stay terminated, and the
        // loop after the first word skips whatever did not fit.
        wchar_t first[64] = {}, second[64] = {};
        int i = 0, n = 0;
        while (v[i] == ' ') ++i;
        while (v[i] && v[i] != ' ' && n < 63) first[n++] = wchar_t(uint8_t(v[i++]));
        while (v[i] && v[i] != ' ') ++i;
        while (v[i] == ' ') ++i;
        n = 0;
        while (v[i] && v[i] != ' ' && n < 63) second[n++] = wchar_t(uint8_t(v[i++]));
        // Percentages are scaled by three quarters: "33%" gives 33 * 3 / 4 = 24, the same shift
        // that the word "super" gets, and "-33%" gives -24 like "sub".
        if (CompareWideStrings(first, L"super", 0) == 0) p->positionShift = 24;
        else if (CompareWideStrings(first, L"sub", 0) == 0) p->positionShift = -24;
        else p->positionShift = ParseOdfLength(first, nullptr) * 3 / 4;
        p->positionSize = second[0] ? ParseOdfLength(second, nullptr) : 100;
        if (f) {
            // The format keeps the shift in a signed byte and the size in an unsigned one, so both
            // are limited here. The block keeps the values as read, with 100 for a missing size.
            const int shift = p->positionShift > 100 ? 100 : p->positionShift < -100 ? -100 : p->positionShift;
            f->baselineShift = int8_t(shift);
            f->raisedSize = uint8_t(p->positionSize < 0 ? 0 : p->positionSize > 255 ? 255 : p->positionSize);
        }
    }
    if (Value(attributes, kOdfAStyleTextScale)) {
        // Stored minus 50, so "100%" becomes 50 and "150%" becomes 100. The limits of 0 and 250 in
        // the format correspond to 50% and 300%.
        p->scale = GetOdfLengthAttribute(attributes, kOdfAStyleTextScale, 100, nullptr) - 50;
        if (f) f->attrByteC = uint8_t(p->scale < 0 ? 0 : p->scale > 250 ? 250 : p->scale);
    }
    // Letter spacing has to be read last, because it is measured against the font, size, weight
    // and scale that the steps above may just have changed.
    if (const char* v = Value(attributes, kOdfAFoLetterSpacing)) {
        const int spacing = LetterSpacing(v, p, f);
        p->letterSpacing = spacing;
        if (f) f->attrByteB = uint8_t(spacing < 0 ? 0 : spacing > 255 ? 255 : spacing);
    }
    (void)doc;
}

// Changes the given format in place, using its present values as defaults for what is missing. The
// writing mode has to come first, since alignment and indents depend on the direction it sets.
// Borders are interned separately, and the format receives their index.
void ReadOdfParagraphProperties(const char** attributes, ParaFormat* f) {
    if (const char* v = Value(attributes, kOdfAStyleWritingMode)) {
        if (IsRightToLeftMode(v)) f->flags |= kParaRightToLeft;
        else if (!OdfValueIs(v, "page")) f->flags = uint16_t(f->flags & ~kParaRightToLeft);
    }
    const bool rtl = (f->flags & kParaRightToLeft) != 0;
    if (const char* v = Value(attributes, kOdfAFoTextAlign)) {
        // "start" and "end" are the sides the paragraph reads from and to.
        const bool start = OdfValueIs(v, "start"), end = OdfValueIs(v, "end");
        // The two low flag bits hold the alignment: 0 left, 1 right, 2 centre, 3 justified. In a
        // right-to-left paragraph "start" therefore gives 1 and "end" gives 0.
        const int align = OdfValueIs(v, "right") || (end && !rtl) || (start && rtl) ? 1
                          : OdfValueIs(v, "center")                                  ? 2
                          : OdfValueIs(v, "justify")                                 ? 3
                                                                                     : 0;
        f->flags = uint16_t((f->flags & ~0x3) | align);
    }
    if (const char* v = Value(attributes, kOdfAStyleTextAutospace)) {
        constexpr uint16_t kAutoSpace = kParaAutoSpaceLatin | kParaAutoSpaceDigits;
        f->flags = uint16_t(OdfValueIs(v, "ideograph-alpha") ? (f->flags | kAutoSpace) : (f->flags & ~kAutoSpace));
    }
    for (const int name : {kOdfALoextContextualSpacing, kOdfAStyleContextualSpacing})
        if (const char* v = Value(attributes, name))
            f->flags = uint16_t(OdfValueIs(v, "true") ? (f->flags | kParaContextualSpacing)
                                                     : (f->flags & ~kParaContextualSpacing));
    if (const char* v = Value(attributes, kOdfAFoHyphenate)) {
        // The two-bit hyphenation field is emptied before it is set, so no inherited setting
        // survives beside the new one. Any value but "false" turns hyphenation on.
        f->flags = uint16_t(f->flags & ~0xC);
        if (!OdfValueIs(v, "false")) f->flags |= kParaHyphenationOn;
    }
    f->firstLineIndent = Clamp16(GetOdfLengthAttribute(attributes, kOdfAFoTextIndent, f->firstLineIndent, nullptr));
    // The margins are the page's sides; a right-to-left paragraph's left
    // indent is the one it starts from, at the right.
    int16_t* left = rtl ? &f->rightIndent : &f->leftIndent;
    // For right-to-left text the two pointers are exchanged, so the file's left margin goes into
    // rightIndent. Each margin's default is read through the same pointer, which keeps an
    // unmentioned indent on its own side.
    int16_t* right = rtl ? &f->leftIndent : &f->rightIndent;
    *left = Clamp16(GetOdfMarginAttribute(attributes, kOdfAFoMarginLeft, *left));
    *right = Clamp16(GetOdfMarginAttribute(attributes, kOdfAFoMarginRight, *right));
    f->spaceBefore = Clamp16(GetOdfMarginAttribute(attributes, kOdfAFoMarginTop, f->spaceBefore));
    f->spaceAfter = Clamp16(GetOdfMarginAttribute(attributes, kOdfAFoMarginBottom, f->spaceAfter));
    if (const char* v = Value(attributes, kOdfAFoBreakBefore)) {
        if (std::strcmp(v, "page") == 0) f->flags |= kPageBreakBefore;
        else if (std::strcmp(v, "column") == 0) f->flags |= kColumnBreakBefore;
    }
    ReadParagraphBorders(attributes, f);
    // The two top bits of lineSpacing tell its kind, so values are limited to the 14 bits below
    // them. "150%" is stored as 150, an exact height of 240 as 0x80F0 and a minimum height of 240
    // as 0x40F0. The minimum is read last and replaces a line height given beside it.
    auto limited = [](int32_t v) { return v < 0 ? 0 : v > 0x3FFF ? 0x3FFF : v; };
    if (const char* v = Value(attributes, kOdfAFoLineHeight)) {
        int32_t unit = kOdfUnitNone;
        const int32_t h = GetOdfLengthAttribute(attributes, kOdfAFoLineHeight, 0, &unit);
        if (OdfValueIs(v, "normal")) f->lineSpacing = 100;
        else if (unit == kOdfUnitPercent) f->lineSpacing = int16_t(limited(h));
        else f->lineSpacing = int16_t(0x8000 | limited(h));
    }
    if (Value(attributes, kOdfAStyleLineHeightAtLeast))
        f->lineSpacing =
            int16_t(0x4000 | limited(GetOdfLengthAttribute(attributes, kOdfAStyleLineHeightAtLeast, 0, nullptr)));
}

// Reads one border, common or of one side, and returns what was found: 1 for a padding other than
// zero, 2 for line widths, 4 for a border. The line is cleared in any case, so callers that want
// to keep an inherited one must test for 2 or 4 before copying. The padding is written only with
// bit 1, so it needs an initial value from the caller.
int ReadOdfBorder(BorderLine* line, int32_t* padding, const char** attributes, int paddingAttribute,
                  int widthAttribute, int borderAttribute) {
    std::memset(line, 0, sizeof *line);
    int result = 0;
    // The common padding comes before the requested one, so calls for a single side also return it
    // when the element has it.
    const int32_t pad = Value(attributes, kOdfAFoPadding) ? GetOdfLengthAttribute(attributes, kOdfAFoPadding, 0, nullptr)
                                                          : GetOdfLengthAttribute(attributes, paddingAttribute, 0, nullptr);
    if (pad != 0) {
        result |= 1;
        *padding = pad;
    }
    // Splits a value into up to three words at spaces. Missing words become empty strings, and a
    // word longer than 63 characters is cut while its rest is skipped, so the next word still
    // starts in the right place.
    auto words = [](const char* v, wchar_t out[3][64]) {
        int i = 0;
        for (int w = 0; w < 3; ++w) {
            while (v[i] == ' ') ++i;
            int n = 0;
            while (v[i] && v[i] != ' ' && n < 63) out[w][n++] = wchar_t(uint8_t(v[i++]));
            out[w][n] = 0;
            while (v[i] && v[i] != ' ') ++i;
        }
    };
    // Widths come before the border because the border decides what remains of them: a solid line
    // overwrites the first width with its own, while a double line keeps the two widths and the
    // gap read here.
    if (const char* v = Value(attributes, widthAttribute)) {
        wchar_t w[3][64];
        words(v, w);
        line->width = Clamp16(ParseOdfLength(w[0], nullptr));
        line->gap = Clamp16(ParseOdfLength(w[1], nullptr));
        line->secondWidth = Clamp16(ParseOdfLength(w[2], nullptr));
        result |= 2;
    }
    if (const char* v = Value(attributes, borderAttribute)) {
        wchar_t w[3][64];
        words(v, w);
        const int32_t width = ParseOdfLength(w[0], nullptr);
        const bool none = CompareWideStrings(w[1], L"none", 0) == 0 || CompareWideStrings(w[1], L"hidden", 0) == 0;
        line->type = uint8_t(none ? 0 : CompareWideStrings(w[1], L"double", 0) == 0 ? 2 : 1);
        if (line->type == 1) line->width = Clamp16(width);
        char colour[64];
        int n = 0;
        for (; n < 63 && w[2][n]; ++n) colour[n] = char(w[2][n]);
        colour[n] = 0;
        const int c = ParseOdfColor(colour);
        // A border without a readable colour counts as no line. Bit 4 is still set below, so a
        // caller replaces an inherited line with this empty one instead of keeping it.
        if (c < 0) {
            line->type = 0;
            line->colour = 0;
        } else {
            line->colour = int16_t(c);
        }
        result |= 4;
    }
    return result;
}

// The whole thickness of a border: the one width of a solid line, or both lines and the gap of a
// double one, so 10, 30 and 10 give 50. Type 0 gives 0 even if widths were read.
int BorderLineWidth(const BorderLine* line) {
    if (line->type == 1) return line->width;
    if (line->type == 2) return line->width + line->gap + line->secondWidth;
    return 0;
}

namespace {

// Codes a break as 1 for page and 2 for column; a missing attribute or another value gives 0.
int16_t TableBreak(const char* value) {
    if (!value) return 0;
    return std::strcmp(value, "page") == 0 ? 1 : std::strcmp(value, "column") == 0 ? 2 : 0;
}

}  // namespace

// The entry point for a properties element; a null record is ignored. It may be called several
// times for one style, once per element, so fields assigned without a test for their attribute end
// up as the last call left them.
void ReadOdfProperties(OdfStyle* record, const char** attributes) {
    if (!record) return;
    switch (record->family) {
    case kOdfFamilyParagraph:
        ReadMarkProperties(record, attributes, true);
        ReadTabStopDistance(record, attributes);
        // Assigned only when the attribute is present, so an element without it does not undo a
        // break given by another one.
        if (const char* v = Value(attributes, kOdfAFoBreakAfter)) record->paragraphBreakAfter = TableBreak(v);
        break;
    case kOdfFamilyText: {
        ClearOdfCharProperties(&record->charProperties);
        int32_t units[3] = {kOdfUnitNone, kOdfUnitNone, kOdfUnitNone};
        // A text style has its character format in the record itself, so it is edited directly,
        // without the copying and interning that the shared mark format of a paragraph needs.
        ReadOdfTextProperties(attributes, &record->charProperties, &record->charFormat, &units[0], &units[1],
                              &units[2]);
        const OdfCharProperties& p = record->charProperties;
        if (units[1] == kOdfUnitPercent && p.asianSize >= 0) ScaleSize(&record->charFormat.asianSize, p.asianSize);
        if (units[2] == kOdfUnitPercent && p.complexSize >= 0)
            ScaleSize(&record->charFormat.complexSize, p.complexSize);
        // The main size is not scaled here, unlike the Asian and complex ones; the percentage is
        // kept so that it can be applied to another size later.
        if (units[0] == kOdfUnitPercent && p.size >= 0) record->relativeSize = p.size;
        break;
    }
    case kOdfFamilySection:
        record->pageFormat.flags = uint16_t(GetOdfIntAttribute(attributes, kOdfATextDontBalanceTextColumns, 0) ? 64 : 16);
        InitObjectFormat(&record->cellFormat);
        ReadBackgroundShading(attributes, &record->cellFormat);
        record->sectionIndent[0] = Clamp16(GetOdfMarginAttribute(attributes, kOdfAFoMarginLeft, 0));
        record->sectionIndent[1] = Clamp16(GetOdfMarginAttribute(attributes, kOdfAFoMarginRight, 0));
        break;
    case kOdfFamilyListBullet:
    case kOdfFamilyListImage:
    case kOdfFamilyListNumber:
    case kOdfFamilyListOutline: ReadListLevelProperties(record, attributes); break;
    case kOdfFamilyTable:
        record->tableWidth = GetOdfLengthAttribute(attributes, kOdfAStyleWidth, 0, nullptr);
        if (Value(attributes, kOdfAStyleRelWidth)) {
            int32_t unit = kOdfUnitNone;
            const int32_t share = GetOdfLengthAttribute(attributes, kOdfAStyleRelWidth, 0, &unit);
            // Only a share from 1 to 99 percent is kept. A full width of 100%, or a value that is
            // not a percentage, is stored as 0.
            record->tableRelWidth = int16_t(unit == kOdfUnitPercent && share > 0 && share < 100 ? share : 0);
        }
        if (const char* v = Value(attributes, kOdfATableAlign))
            record->tableAlign = int16_t(OdfValueIs(v, "left") ? 1 : OdfValueIs(v, "center") ? 2 : OdfValueIs(v, "right") ? 3
                                         : OdfValueIs(v, "margins")                                                 ? kOdfTableAlignMargins
                                                                                                                    : 0);
        // The table's background shows in the cells that have none.
        InitObjectFormat(&record->cellFormat);
        ReadBackgroundShading(attributes, &record->cellFormat);
        // Breaks and spacing are assigned even without their attributes and then become 0, whereas
        // alignment, relative width and direction keep their former values.
        record->tableBreakBefore = TableBreak(Value(attributes, kOdfAFoBreakBefore));
        record->tableBreakAfter = TableBreak(Value(attributes, kOdfAFoBreakAfter));
        record->tableSpaceBefore = Clamp16(GetOdfMarginAttribute(attributes, kOdfAFoMarginTop, 0));
        record->tableSpaceAfter = Clamp16(GetOdfMarginAttribute(attributes, kOdfAFoMarginBottom, 0));
        if (const char* v = Value(attributes, kOdfAStyleWritingMode)) record->tableRightToLeft = IsRightToLeftMode(v);
        break;
    case kOdfFamilyTableColumn:
        record->columnWidth = GetOdfLengthAttribute(attributes, kOdfAStyleColumnWidth, 0, nullptr);
        record->relColumnWidth = GetOdfLengthAttribute(attributes, kOdfAStyleRelColumnWidth, 0, nullptr);
        break;
    case kOdfFamilyTableCell: ReadCellProperties(record, attributes); break;
    case kOdfFamilyTableRow:
        // A height the row keeps whatever it holds, or one it grows from.
        if (Value(attributes, kOdfAStyleRowHeight)) {
            record->rowHeight = Clamp16(GetOdfLengthAttribute(attributes, kOdfAStyleRowHeight, 0, nullptr));
            record->rowHeightRule = kRowHeightExactly;
        } else if (Value(attributes, kOdfAStyleMinRowHeight)) {
            record->rowHeight = Clamp16(GetOdfLengthAttribute(attributes, kOdfAStyleMinRowHeight, 0, nullptr));
            record->rowHeightRule = kRowHeightAtLeast;
        }
        break;
    case kOdfFamilyPageLayout: ReadPageLayoutProperties(record, attributes); break;
    case kOdfFamilyGraphics: ReadGraphicProperties(record, attributes); break;
    default: break;
    }
}
