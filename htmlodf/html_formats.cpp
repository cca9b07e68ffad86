// The HTML import's current formatting turned into the document's
// interned formats: a paragraph format (with its border format, character
// format and numbering) when a paragraph starts, format instructions in
// the text before each piece of body text, and back from a document style.
#include <cstring>

#include "base/int_math.h"
#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "htmlodf/html_reader.h"
#include "docmodel/heading_styles.h"

namespace {

constexpr uint16_t kUnderlineBit = 0x10;
constexpr uint16_t kMappedFlags = kHtmlItalic | kHtmlStrike | kHtmlCapitals | kHtmlHidden | kHtmlBlink;
// Flag bits reloaded from a character format: hidden, strike-through,
// capitals, italic and both underline kinds.
constexpr uint16_t kReloadedFlags = 0x2ab0;
constexpr int16_t kExactLineHeight = int16_t(0x8000);
constexpr uint16_t kParaHyphenationBits = 0x000C;

int16_t Clamp16(int32_t v) { return int16_t(v > 32000 ? 32000 : v < -32000 ? -32000 : v); }

const CharFormat* CurrentCharFormat(HtmlReader* r) {
    Document* doc = r->document;
    const int i = r->charFormat >= 0 && r->charFormat < doc->charFormats.count ? r->charFormat : 0;
    return doc->charFormats.count ? &doc->charFormats.items[i] : nullptr;
}

const ParaFormat* CurrentParaFormat(HtmlReader* r) {
    Document* doc = r->document;
    const int i = r->paraFormat >= 0 && r->paraFormat < doc->paraFormats.count ? r->paraFormat : 0;
    return doc->paraFormats.count ? &doc->paraFormats.items[i] : nullptr;
}

}  // namespace

int32_t GetAbsoluteLength(const HtmlLength& length) { return length.kind == kLengthAbsolute ? length.value : 0; }

void SetAbsoluteLength(HtmlLength* length, int32_t value) { *length = {kLengthAbsolute, value}; }

void MakeBorderLine(const HtmlBorderSpec& spec, BorderLine* line) {
    InitBorderLines(line, 1);
    line->type = spec.style;
    line->colour = spec.colour;
    if (spec.style == 2) {
        line->width = line->secondWidth = int16_t(MulDivRound(spec.width, 333, 1000));
        line->gap = int16_t(spec.width - 2 * line->width);
    } else {
        line->width = line->secondWidth = spec.width;
        line->gap = 10;
    }
    if (spec.style == 0) *line = BorderLine{};
}

void MakeHtmlCharFormat(HtmlReader* r, CharFormat* out) {
    const CharFormat* current = CurrentCharFormat(r);
    if (current) *out = *current;
    else InitCharFormat(out);
    const HtmlStyleProps& p = r->props;
    out->westernFont = p.font;
    out->westernSize = p.fontSize > 0 ? p.fontSize : 167;
    out->textColour = p.textColour;
    uint16_t flags = out->attrFlags;
    flags = uint16_t((flags & ~0x000F) | (p.weight == 7 ? 7 : 4));
    flags = uint16_t((p.underline & kUnderlineBit) ? (flags | kUnderlineBit) : (flags & ~kUnderlineBit));
    flags = uint16_t((flags & ~kMappedFlags) | (p.charFlags & kMappedFlags));
    out->attrFlags = flags;
    out->widthScaling = uint8_t(p.smallCaps);
    out->hyperlink = p.hyperlink;
    const int shift = p.baselineShift ? MulDivRound(p.baselineShift, 100, out->westernSize) : 0;
    out->baselineShift = int8_t(shift > 100 ? 100 : shift < -100 ? -100 : shift);
    out->raisedSize = uint8_t(shift ? 80 : 0);
    // A text background of 7 is none: the highlight ends with its element.
    out->backgroundColour = int16_t(p.textBackground != 7 ? p.textBackground + 1 : 0);
}

int MakeHtmlParaFormat(HtmlReader* r, int forStyle) {
    Document* doc = r->document;
    // Outside lists the result depends only on the current formats and
    // properties (inside them the list's counters take part).
    const bool memoable = r->listDepth <= 0;
    if (memoable)
        for (const auto& m : r->paraMemo)
            if (m.valid && m.forStyle == forStyle && m.paraIn == r->paraFormat && m.charIn == r->charFormat &&
                std::memcmp(&m.props, &r->props, sizeof r->props) == 0) {
                r->paraFormat = m.paraOut;
                r->charFormat = m.charOut;
                return m.paraOut;
            }
    const int paraIn = r->paraFormat, charIn = r->charFormat;
    ParaFormat pf;
    if (const ParaFormat* current = CurrentParaFormat(r)) pf = *current;
    else InitParaFormat(&pf);
    BorderFormat bf{};
    if (pf.borderFormat >= 0 && pf.borderFormat < doc->borderFormats.count) bf = doc->borderFormats.items[pf.borderFormat];
    bf.flags = uint8_t(bf.flags & ~kBorderFormatFree);
    const HtmlStyleProps& p = r->props;
    CharFormat cf;
    MakeHtmlCharFormat(r, &cf);
    MakeBorderLine(p.border[kBorderTop], &bf.borders.top);
    MakeBorderLine(p.border[kBorderBottom], &bf.borders.bottom);
    MakeBorderLine(p.border[kBorderLeft], &bf.borders.left);
    MakeBorderLine(p.border[kBorderRight], &bf.borders.right);
    for (int i = 0; i < 4; ++i) bf.distances[i] = Clamp16(p.padding[i]);
    if (p.blockBackground != 7) {
        bf.shading = Shading{};
        bf.shading.pattern = 1;
        bf.shading.colour1 = p.blockBackground;
        bf.shading.colour2 = 7;
        bf.shading.percent = bf.shading.percent2 = 100;
    } else {
        InitShading(&bf.shading);
    }
    // Padding is room inside the block. A border line or a background
    // keeps it around the text as the border's distance; beside a left or
    // right side with neither it moves the text in by itself (the distance
    // alone would not: a negative first-line indent beside padding then
    // began the line outside its cell). Each paragraph of a padded block
    // takes it, so the top and bottom stay the border's distances.
    int padded[2] = {0, 0};  // left, right
    if (p.blockBackground == 7) {
        const BorderLine* lines[2] = {&bf.borders.left, &bf.borders.right};
        for (int i = 0; i < 2; ++i) {
            int16_t& distance = bf.distances[i * 2];
            if (lines[i]->type || distance <= 0) continue;
            padded[i] = distance;
            distance = 0;
        }
    }
    const int charIndex = FindOrAddCharFormat(doc, &cf, r->charFormat);
    const int borderIndex = FindOrAddBorderFormat(doc, &bf);
    if (charIndex < 0) return -1;
    pf.markFormat = int16_t(charIndex);
    if (borderIndex >= 0) pf.borderFormat = int16_t(borderIndex);
    // HTML is not hyphenated: none of the properties read asks for it.
    pf.flags = uint16_t((pf.flags & ~(0x3 | kParaHyphenationBits)) | (p.alignment & 0x3));
    int listIndent = 0;
    const int numbering = MakeHtmlNumbering(r, &p, &listIndent);
    pf.leftIndent = Clamp16(GetAbsoluteLength(p.leftMargin) + listIndent);
    pf.rightIndent = Clamp16(GetAbsoluteLength(p.rightMargin));
    pf.firstLineIndent = Clamp16(GetAbsoluteLength(p.firstIndent));
    pf.spaceBefore = Clamp16(GetAbsoluteLength(p.spaceBefore));
    pf.spaceAfter = Clamp16(GetAbsoluteLength(p.spaceAfter));
    pf.leftIndent = Clamp16(pf.leftIndent + padded[0]);
    pf.rightIndent = Clamp16(pf.rightIndent + padded[1]);
    if (p.lineHeight.kind == kLengthAbsolute) {
        const int h = p.lineHeight.value < 0 ? 0 : p.lineHeight.value > 0x3FFF ? 0x3FFF : p.lineHeight.value;
        pf.lineSpacing = int16_t(kExactLineHeight | h);
    } else if (p.lineHeight.kind == kLengthRelative) {
        const int percent = MulDivRound(p.lineHeight.value, 1, 10);
        pf.lineSpacing = int16_t(percent < 1 ? 1 : percent > 0x3FFF ? 0x3FFF : percent);
    } else {
        pf.lineSpacing = 100;
    }
    pf.numberingDef = int16_t(numbering);
    pf.paraStyle = int16_t(forStyle ? -1 : p.paraStyle);
    const int index = FindOrAddParaFormat(doc, &pf, -1);
    if (index < 0) return -1;
    r->paraFormat = index;
    r->charFormat = charIndex;
    if (memoable) {
        auto& memo = r->paraMemo[r->paraMemoNext];
        r->paraMemoNext = (r->paraMemoNext + 1) % 8;
        memo.valid = 1;
        memo.forStyle = forStyle;
        memo.paraIn = paraIn;
        memo.charIn = charIn;
        std::memcpy(&memo.props, &r->props, sizeof r->props);
        memo.paraOut = index;
        memo.charOut = charIndex;
    }
    return index;
}

void StartHtmlParagraphFormat(HtmlReader* r) {
    // Blanks and format instructions left over from before belong to no
    // paragraph: they would be read against the new paragraph's format.
    if (!HtmlPendingHasContent(r)) r->pendingLength = 0;
    MakeHtmlParaFormat(r, 0);
    r->paragraphStarted = 1;
}

void EmitHtmlFormatChange(HtmlReader* r) {
    CharFormat next;
    MakeHtmlCharFormat(r, &next);
    const CharFormat* current = CurrentCharFormat(r);
    if (!current) return;
    if (CharFormatsEqual(current, &next)) return;
    uint16_t units[kCharAttributeCount * 4 + 8];
    const int n = BuildCharFormatInstructions(r->document, r->paraFormat, current, &next, units);
    if (n > 0) AppendHtmlText(r, units, n);
    const int index = FindOrAddCharFormat(r->document, &next, r->charFormat);
    if (index >= 0) r->charFormat = index;
}

void LoadHtmlCharState(HtmlReader* r, HtmlStyleProps* flags) {
    HtmlStyleProps& p = r->props;
    uint64_t loaded = 0;
    if (const CharFormat* cf = CurrentCharFormat(r)) {
        p.textColour = cf->textColour;
        p.fontSize = cf->westernSize;
        p.font = cf->westernFont;
        p.weight = uint16_t((cf->attrFlags & 0xF) == 7 ? 7 : 4);
        p.charFlags = uint16_t(cf->attrFlags & kReloadedFlags);
        p.hyperlink = cf->hyperlink;
        p.baselineShift = MulDivRound(cf->baselineShift, cf->westernSize, 100);
        p.smallCaps = cf->widthScaling;
        loaded |= kPropTextColour | kPropFontSize | kPropFont | kPropWeight | kPropCharFlags | kPropHyperlink |
                  kPropBaselineShift | kPropSmallCaps;
    }
    if (const ParaFormat* pf = CurrentParaFormat(r)) {
        SetAbsoluteLength(&p.leftMargin, pf->leftIndent);
        SetAbsoluteLength(&p.rightMargin, pf->rightIndent);
        SetAbsoluteLength(&p.firstIndent, pf->firstLineIndent);
        SetAbsoluteLength(&p.spaceBefore, pf->spaceBefore);
        SetAbsoluteLength(&p.spaceAfter, pf->spaceAfter);
        p.alignment = int16_t(pf->flags & 0x3);
        loaded |= kPropLeftMargin | kPropRightMargin | kPropFirstIndent | kPropSpaceBefore | kPropSpaceAfter |
                  kPropAlignment;
    }
    if (flags) flags->set |= loaded;
}

bool SelectHtmlHeadingStyle(HtmlReader* r, int level, HtmlStyleProps* flags) {
    Document* doc = r->document;
    if (level < 0 || level > 6) return false;
    // Styles keep their places during the import: one look-up a level.
    if (!r->headingStyles[level]) {
        const int found = GetHeadingStyle(doc, level);
        r->headingStyles[level] = found >= 0 ? found + 1 : -1;
    }
    const int index = r->headingStyles[level] - 1;
    if (index < 0 || index >= doc->paraStyles.count) return false;
    const int format = doc->paraStyles.items[index].paraFormat;
    if (format < 0 || format >= doc->paraFormats.count) return false;
    r->paraFormat = format;
    r->charFormat = doc->paraFormats.items[format].markFormat;
    // Alignment is inherited: a style left at the left keeps the alignment
    // around it (a heading or p inside center or div align=center).
    const int16_t around = r->props.alignment;
    LoadHtmlCharState(r, flags);
    if (r->props.alignment == 0) r->props.alignment = around;
    // The paragraphs take the style itself, not only its look.
    r->props.paraStyle = int16_t(index);
    if (flags) flags->set |= kPropParaStyle;
    return true;
}

void AppendHtmlFormatInstruction(HtmlReader* r, int id, int value) {
    uint16_t units[kFormatEscUnits];
    WriteFormatInstruction(id, value, units);
    AppendHtmlText(r, units, kFormatEscUnits);
}
