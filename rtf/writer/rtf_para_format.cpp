// Paragraph formats as RTF words, written as the difference from the
// paragraph format in force; where RTF has no word to undo a property the
// defaults word and a full write stand in. Also the list label of a
// numbered paragraph, borders, shading, tab stops and paragraph revisions.
#include <cstdio>
#include <cstring>
#include <utility>

#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/tab_list.h"
#include "docstruct/revisions.h"
#include "rtf/writer/rtf_writer.h"

using namespace rtfkw;

namespace {

// Masks for ParaFormat::flags. Alignment and hyphenation are two-bit fields that are masked but
// not shifted, so hyphenation takes the values 0, 4, 8 or 0xC.
constexpr uint16_t kAlignment = 0x0003;
constexpr uint16_t kHyphenation = 0x000C;
constexpr uint16_t kPageBreakBefore = 0x0040;
constexpr uint16_t kKeepWithNext = 0x0080;
constexpr uint16_t kKeepTogether = 0x0100;
constexpr uint16_t kWidowControl = 0x0200;
constexpr uint16_t kRightToLeft = 0x0400;

// Null for an index outside the array. WriteRtfParaFormat relies on this for lastParaFormat, where
// -1 means no format in force and so leads to a full write.
const ParaFormat* ParaAt(const RtfWriter* w, int index) {
    const Document* doc = w->document;
    if (index < 0 || index >= doc->paraFormats.count) return nullptr;
    return &doc->paraFormats.items[index];
}

const NumberingDef* DefinitionAt(const RtfWriter* w, int index) {
    const Document* doc = w->document;
    if (index <= 0 || index >= doc->numberingDefs.count) return nullptr;
    return &doc->numberingDefs.items[index];
}

const ListStyle* ListStyleAt(const RtfWriter* w, int index) {
    const Document* doc = w->document;
    if (index <= 0 || index >= doc->listStyles.count) return nullptr;
    return doc->listStyles.items[index];
}

const CharAttributeSet* AttributeSetAt(const RtfWriter* w, int index) {
    const Document* doc = w->document;
    if (index < 0 || index >= doc->attributeSets.count) return nullptr;
    return &doc->attributeSets.items[index];
}

// The list level of a paragraph format (1-9), 0 when none.
int LevelOf(const RtfWriter* w, const ParaFormat& p) {
    const ListStyle* style = ListStyleAt(w, p.listStyle);
    if (!style) return 0;
    // Any result outside 1 to kListLevelCount becomes 0, so a caller that has tested for a level
    // above 0 may index levels[level - 1].
    const int level = ListLevelOf(style, &p);
    return level >= 1 && level <= kListLevelCount ? level : 0;
}

// The set is for a hidden label: its size field is 0.
bool HiddenLabel(const RtfWriter* w, const NumberingDef* def) {
    const CharAttributeSet* set = AttributeSetAt(w, def->attributeSet);
    return set && set->fields[kSetWesternSize] == 0;
}


// The attribute words of a label format (bold to the size).
int WriteLabelWords(RtfWriter* w, const CharFormat& f, int font, int halfPoints) {
    // Words go out for off as well as on, so the label does not depend on what was in force. Bold
    // needs the low four bits to equal 7: flags of 0x87 give bold and italic, 0x83 only italic.
    const uint16_t a = f.attrFlags;
    if (WriteRtfWordValue(w, kB, (a & 0xF) == 7) || WriteRtfWordValue(w, kI, (a & 0x80) != 0) ||
        WriteRtfWordValue(w, kScaps, f.widthScaling != 0 && f.widthScaling != kNotSet8) ||
        WriteRtfWordValue(w, kCaps, (a & 0x200) != 0) || WriteRtfWordValue(w, kStrike, (a & 0x800) != 0))
        return 1;
    const bool underline = (a & 0x30) != 0;
    // Bit 0x40 counts only when 0x10 or 0x20 is set, and then wins over 0x20. With neither set
    // this ends at kUl, which is written with 0.
    const int ul = (a & 0x40) && underline ? kUldb : (a & 0x20) ? kUlw : kUl;
    if (underline ? WriteRtfWord(w, ul) : WriteRtfWordValue(w, ul, 0)) return 1;
    if (WriteRtfWordValue(w, kCf, RtfColourWordNumber(w, f.textColour)) || WriteRtfWordValue(w, kF, font)) return 1;
    return WriteRtfWordValue(w, kFs, halfPoints);
}

int WingdingsNumber(RtfWriter* w) {
    return FindRtfFontEntry(w, FindOrAddFont(w->document, L"Wingdings"), 2, 1, nullptr);
}

// Writes the label as ordinary text in a listtext group, which readers that number lists
// themselves skip. The group starts from the defaults words, and closing it brings the surrounding
// format back. Without a paragraph, a level or a definition of type 2 or more it writes nothing
// and returns 0, which is success; 1 is a failed write.
int WriteRtfListLabel(RtfWriter* w, Paragraph* para, const ParaFormat& p) {
    if (!para) return 0;
    const int level = LevelOf(w, p);
    const ListStyle* style = ListStyleAt(w, p.listStyle);
    if (level <= 0 || !style) return 0;
    const NumberingDef* def = DefinitionAt(w, style->levels[level - 1].definition);
    if (!def || def->type <= 1) return 0;
    if (OpenRtfGroup(w) || WriteRtfWord(w, kListtext) || WriteRtfWord(w, kPard) || WriteRtfWord(w, kPlain)) return 1;
    CharFormat f;
    const CharFormat* mark = p.markFormat >= 0 && p.markFormat < w->document->charFormats.count
                                 ? &w->document->charFormats.items[p.markFormat]
                                 : &w->document->charFormats.items[0];
    f = *mark;
    if (const CharAttributeSet* set = AttributeSetAt(w, def->attributeSet)) ApplyAttributeSetToCharFormat(&f, set);
    wchar_t label[64] = L" ";
    int font = FindRtfFontEntry(w, f.westernFont, 0, 1, nullptr);
    int size = f.westernSize;
    bool wingdings = false;
    if (def->type > 9) {
        Story* story = w->currentStory ? w->currentStory : &w->document->body;
        wchar_t computed[kListLabelCapacity];
        computed[0] = 0;
        ComputeListNumbers(w->document, story, para, computed, kListLabelCapacity);
        // Cut to 49 characters, so that with the leading space it fits label; swprintf fails
        // instead of truncating when the result is too long.
        computed[49] = 0;
        std::swprintf(label, 64, L" %ls", computed);
    } else {
        if (def->type != 4) {
            font = WingdingsNumber(w);
            wingdings = true;
        }
        if (def->type == 5 || def->type == 6) size /= 2;
        const int bullet = RtfBulletOfType(def->type, def->character);
        label[1] = wchar_t(bullet);
        label[2] = 0;
    }
    // Sizes are 1200 to the inch and RTF counts half-points, 144 to the inch: a size of 200 gives
    // 200 * 144 / 1200 = 24, or 12 point.
    if (WriteLabelWords(w, f, font, MulDivRound(size, 144, 1200))) return 1;
    for (const wchar_t* c = label; *c; ++c)
        if (WriteRtfChar(w, *c, 0)) return 1;
    if (wingdings && WriteRtfWordValue(w, kF, FindRtfFontEntry(w, f.westernFont, 0, 1, nullptr))) return 1;
    if (WriteRtfWord(w, kTab)) return 1;
    w->delimited = 1;
    return CloseRtfGroup(w);
}

// The same kind of group for a paragraph numbered directly, without a list style. The caller
// passes the number; the definition turns it into text or supplies the bullet. Where no label is
// to be shown it returns 0 with nothing written.
int WriteRtfNumberingLabel(RtfWriter* w, int charFormat, int definition, int listNumber) {
    const NumberingDef* def = DefinitionAt(w, definition);
    if (!def || def->type == kNumberingSwitchedOff || def->type <= 1) return 0;
    if (def->type >= 2 && def->type <= 9 && HiddenLabel(w, def)) return 0;
    const Document* doc = w->document;
    if (OpenRtfGroup(w) || WriteRtfWord(w, kListtext) || WriteRtfWord(w, kPard) || WriteRtfWord(w, kPlain)) return 1;
    CharFormat f = doc->charFormats.items[charFormat >= 0 && charFormat < doc->charFormats.count ? charFormat : 0];
    // Keeps the values from before the attribute set, which stand in below wherever the set leaves
    // font or size unset.
    const CharFormat plain = f;
    const CharAttributeSet* set = AttributeSetAt(w, def->attributeSet);
    if (set) ApplyAttributeSetToCharFormat(&f, set);
    int font;
    int halfPoints;
    if (def->type == 4 || def->type == 10) {
        const int face = set && set->fields[kSetWesternFont] != kNotSet16 ? set->fields[kSetWesternFont] : plain.westernFont;
        const int size = set && set->fields[kSetWesternSize] != kNotSet16 ? set->fields[kSetWesternSize] : plain.westernSize;
        font = FindRtfFontEntry(w, face, 0, 1, nullptr);
        halfPoints = TwipsFromUnits(size) / 10;
    } else {
        font = WingdingsNumber(w);
        halfPoints = TwipsFromUnits(f.westernSize) / 20;
    }
    if (WriteLabelWords(w, f, font, halfPoints)) return 1;
    if (def->type == 10) {
        wchar_t text[64];
        text[0] = L' ';
        FormatNumberingText(def, listNumber, text + 1, 63);
        if (WriteRtfBytes(w, text)) return 1;
    } else if (def->type == 4) {
        if (def->prefix[0] && def->prefix[0] != kNumberingTextNotSet) {
            WriteRtfDelimiter(w);
            if (WriteRtfBytes(w, def->prefix)) return 1;
        }
    } else {
        // Character codes in Wingdings, not letters to be read: l draws a filled circle, n a
        // filled square. Types 8 and 9 keep the default.
        int bullet = 'o';
        switch (def->type) {
        case 2: bullet = 'l'; break;
        case 3: bullet = 'u'; break;
        case 5: bullet = 0xA1; break;
        case 6: bullet = 't'; break;
        case 7: bullet = 'n'; break;
        default: break;
        }
        WriteRtfDelimiter(w);
        WriteRtfByte(w, bullet);
        if (WriteRtfWordValue(w, kF, font)) return 1;
    }
    if (WriteRtfWord(w, kTab)) return 1;
    w->delimited = 1;
    return CloseRtfGroup(w);
}

int ParaFormatRevision(const RtfWriter* w, int index) {
    const ParaFormat* f = ParaAt(w, index);
    return f ? f->formatRevision : -1;
}

// The first-line indent adjusted for the label that numbering puts there.
int FirstLineTwips(const RtfWriter* w, const ParaFormat& p) {
    int twips = TwipsFromUnits(p.firstLineIndent);
    // A list style takes precedence: numberingDef is looked at only when there is none. The
    // label's indent comes off the first line, so a stored indent of 0 with a label indent of 360
    // twips gives -360, a hanging label.
    if (const ListStyle* style = ListStyleAt(w, p.listStyle)) {
        const int level = LevelOf(w, p);
        if (level > 0) {
            const NumberingDef* def = DefinitionAt(w, style->levels[level - 1].definition);
            if (def && def->type > 1) twips -= TwipsFromUnits(def->indent);
        }
    } else if (const NumberingDef* def = DefinitionAt(w, p.numberingDef)) {
        if (!(def->type >= 2 && def->type <= 9 && HiddenLabel(w, def))) twips -= TwipsFromUnits(def->indent);
    }
    return twips;
}

int WriteLineSpacing(RtfWriter* w, const ParaFormat& p) {
    const bool option = (w->document->optionsA & 0x100) != 0;
    // Three forms share this number. 100 is single spacing; with either of the top two bits set
    // the low 14 bits are a measure; anything else is a percentage. 0x8000 makes the measure
    // negative, which RTF reads as exact, while positive means at least: 0x80C8 is 200 units and
    // gives -240.
    const int l = p.lineSpacing;
    if (l == 100) return WriteRtfWordValue(w, kSl, option ? 240 : 0);
    if (l & 0xC000) {
        int e = TwipsFromUnits(l & 0x3FFF);
        if (l & 0x8000) e = -e;
        if (option && e == 0) e = 240;
        return WriteRtfWordValue(w, kSl, e);
    }
    // One line is 240 when slmult1 follows, so 150 per cent gives 150 * 240 / 100 = 360.
    int value = MulDivRound(l, 240, 100);
    const Document* doc = w->document;
    if (option && p.markFormat >= 0 && p.markFormat < doc->charFormats.count && doc->charFormats.items[p.markFormat].westernSize == 0)
        value = 240;
    return WriteRtfWordValue(w, kSl, value) || WriteRtfWordValue(w, kSlmult, 1);
}

}  // namespace

// The side word comes first, since the kind, width and colour words apply to the side named last.
// A null line, or a type other than 1 (single) and 2 (double), writes nothing and counts as
// success.
int WriteRtfBorderLine(RtfWriter* w, const BorderLine* line, int sideWord, int colourNumber) {
    if (!line || line->type == 0 || line->type > 2) return 0;
    if (WriteRtfWord(w, sideWord) || WriteRtfWord(w, line->type == 1 ? kBrdrs : kBrdrdb)) return 1;
    return WriteRtfWordValue(w, kBrdrw, TwipsFromUnits(line->width)) || WriteRtfWordValue(w, kBrdrcf, colourNumber);
}

int WriteRtfParaBorders(RtfWriter* w, const BorderFormat* b) {
    const BorderLine* lines[4] = {&b->borders.top, &b->borders.bottom, &b->borders.left, &b->borders.right};
    const int words[4] = {kBrdrt, kBrdrb, kBrdrl, kBrdrr};
    // Distances are stored left, top, right, bottom, while the sides go out top, bottom, left,
    // right, hence the indexes 1, 3, 0, 2.
    const int distances[4] = {b->distances[1], b->distances[3], b->distances[0], b->distances[2]};
    for (int i = 0; i < 4; ++i) {
        if (WriteRtfBorderLine(w, lines[i], words[i], RtfColourWordNumber(w, lines[i]->colour))) return 1;
        if (WriteRtfWordValue(w, kBrsp, TwipsFromUnits(distances[i]))) return 1;
    }
    return 0;
}

int WriteRtfShading(RtfWriter* w, const Shading* s, int cell) {
    const int pattern = s->pattern;
    if (pattern == 0 || pattern == kNotSet8) {
        // A cell without shading of its own can still get a background, from the mark format of
        // the entry in tableHolderFormats for this nesting level. Levels count from 1, the array
        // from 0. A paragraph gets nothing here.
        if (!cell || w->nestLevel < 1 || w->nestLevel > kRtfMaxNestLevels) return 0;
        const ParaFormat* holder = ParaAt(w, w->tableHolderFormats[w->nestLevel - 1]);
        const Document* doc = w->document;
        if (!holder || holder->markFormat < 0 || holder->markFormat >= doc->charFormats.count) return 0;
        const int16_t background = doc->charFormats.items[holder->markFormat].backgroundColour;
        if (background == kNotSet16) return 0;
        return WriteRtfWordValue(w, kClcbpat, background == 0 ? 0 : RtfColourNumber(w, background));
    }
    if (pattern == 1 || pattern > 13) {
        if (WriteRtfWordValue(w, cell ? kClshdng : kShading, s->percent * 100)) return 1;
    } else {
        // Keyword numbers for patterns 2 to 13. The cell forms stand 52 places further on, so
        // pattern 2 is word 39 for a paragraph and 91 for a cell. Moving either run in the keyword
        // table means changing these numbers.
        static const int kHatch[12] = {39, 48, 41, 50, 49, 40, 42, 45, 44, 47, 46, 43};
        const int word = kHatch[pattern - 2];
        if (WriteRtfWord(w, cell ? word + 52 : word)) return 1;
    }
    if (WriteRtfWordValue(w, cell ? kClcfpat : kCfpat, RtfColourWordNumber(w, s->colour1))) return 1;
    return WriteRtfWordValue(w, cell ? kClcbpat : kCbpat, RtfColourWordNumber(w, s->colour2));
}

int WriteRtfTabStops(RtfWriter* w, const TabList* tabs) {
    for (int i = 0; tabs && i < tabs->count; ++i) {
        const TabStop& t = tabs->stops[i];
        // Leader and kind must come before tx, which completes the stop. Leader 0 and kind 0 have
        // no word, so a plain left tab is tx alone.
        const int leaders[4] = {-1, kTlth, kTlhyph, kTldot};
        if (t.leader >= 1 && t.leader <= 3 && WriteRtfWord(w, leaders[t.leader])) return 1;
        const int kind = t.kind & 3;
        const int kinds[4] = {-1, kTqr, kTqc, kTqdec};
        if (kind >= 1 && WriteRtfWord(w, kinds[kind])) return 1;
        if (WriteRtfWordValue(w, kTx, TwipsFromUnits(t.position))) return 1;
    }
    return 0;
}

// Compares the record with the one in lastParaFormat and writes what differs. The variable all
// turns this into a full write: it starts true when no format is in force and is set further down
// when a defaults word, a list or a style word makes the comparison useless. A nonzero styleFlag
// leaves out the defaults and style words. With a null para no label is written. Returns 1 for a
// bad index or a failed write.
int WriteRtfParaFormat(RtfWriter* w, int format, Paragraph* para, int styleFlag) {
    const ParaFormat* record = ParaAt(w, format);
    if (!record) return 1;
    const ParaFormat p = *record;
    const Document* doc = w->document;
    bool openNestGroup = false;
    if (w->inTable && !w->intblWritten && CloseRtfNestedTableGroup(w)) return 1;
    // Entering or leaving a table needs the defaults word, because that is what clears intbl. The
    // writer's own record of the state is cleared with it, and the block below then writes intbl
    // again for a paragraph in a table.
    if (styleFlag == 0 && (w->inTable != w->intblWritten || w->needParagraphReset)) {
        if (w->inTable && !w->intblWritten) w->tableLeftFormat = w->lastParaFormat;
        w->intblWritten = 0;
        w->lastParaFormat = -1;
        w->needParagraphReset = 0;
        if (WriteRtfWord(w, kPard)) return 1;
    }
    if (w->inTable && !w->intblWritten) {
        if (WriteRtfWord(w, kIntbl)) return 1;
        w->intblWritten = 1;
        openNestGroup = true;
    }
    // The paragraph before carried revision words, so its format no longer serves as the base for
    // a difference.
    if (w->paraRevisionWritten) {
        w->lastParaFormat = -1;
        w->paraRevisionWritten = 0;
    }
    const ParaFormat* last = ParaAt(w, w->lastParaFormat);
    bool all = last == nullptr;
    auto differs = [&](bool d) { return all || d; };
    const uint16_t flagDiff = last ? uint16_t(last->flags ^ p.flags) : 0xFFFF;
    // The page break before a paragraph is a word of its own (after any
    // defaults word below), so that it comes back as the paragraph's
    // property; only the defaults word ends it.
    // So does contextual spacing, which has no word that turns it off.
    const uint16_t resetOnly = kPageBreakBefore | kParaContextualSpacing;
    // The expression leaves the bits that were set and now are not. A page break in the last
    // format only (0x0040) forces a reset, while one that is new in this format just gets its
    // word.
    const bool resetNeeded = last && (flagDiff & resetOnly & ~p.flags);
    // Borders, tab stops and these flags reset on a change in either direction, on as well as off.
    if (!all && (resetNeeded || last->borderFormat != p.borderFormat || last->tabList != p.tabList ||
                 (flagDiff & (kKeepTogether | kKeepWithNext | kRightToLeft | kWidowControl)))) {
        // The defaults word also clears intbl, so in a table the nested group is closed first and
        // intbl repeated after it. last still points to the old record, and tests below use it to
        // see what went before.
        if (w->intblWritten && CloseRtfNestedTableGroup(w)) return 1;
        if (styleFlag == 0 && WriteRtfWord(w, kPard)) return 1;
        w->lastParaFormat = -1;
        if (w->intblWritten) {
            if (WriteRtfWord(w, kIntbl)) return 1;
            openNestGroup = true;
        }
        all = true;
    }
    // Left to right is what the defaults word gives; the reader takes the
    // explicit word as a further paragraph flag, so it is written only to
    // end right-to-left text.
    if (differs(flagDiff & kRightToLeft)) {
        if (p.flags & kRightToLeft) {
            if (WriteRtfWord(w, kRtlpar)) return 1;
        } else if (last && (last->flags & kRightToLeft) && WriteRtfWord(w, kLtrpar)) {
            return 1;
        }
    }
    bool listChanged = false;
    // The label goes out ahead of most properties. A list style wins over a direct numbering
    // definition, and listChanged makes its paragraphs go out in full, even after one of the same
    // list.
    if (ListStyleAt(w, p.listStyle)) {
        if (WriteRtfListLabel(w, para, p)) return 1;
        listChanged = true;
    } else if (DefinitionAt(w, p.numberingDef) && para) {
        if (WriteRtfNumberingLabel(w, p.markFormat, p.numberingDef, para->listNumber)) return 1;
    }
    // In a table the defaults word is left out here, since it would take intbl with it; the
    // properties still follow in full.
    if (!all && (listChanged || last->listStyle != p.listStyle || last->numberingDef != p.numberingDef)) {
        if (!w->inTable && styleFlag == 0 && WriteRtfWord(w, kPard)) return 1;
        all = true;
    }
    // Stands after the last place that can write the defaults word, which would cancel it. If that
    // place was reached, all is true and the break is repeated even when the last paragraph had it
    // too.
    if ((p.flags & kPageBreakBefore) && differs(flagDiff & kPageBreakBefore) && WriteRtfWord(w, kPagebb)) return 1;
    // The reader lays a style's properties under those of the paragraph
    // that it does not see set, so after a style word everything follows.
    bool styleWritten = false;
    if (styleFlag == 0 && differs(last && last->paraStyle != p.paraStyle)) {
        if (WriteRtfWordValue(w, kS, p.paraStyle + 1)) return 1;
        all = true;
        styleWritten = true;
    }
    if (differs(last && last->leftIndent != p.leftIndent) && WriteRtfWordValue(w, kLi, TwipsFromUnits(p.leftIndent))) return 1;
    if (differs(last && last->rightIndent != p.rightIndent) && WriteRtfWordValue(w, kRi, TwipsFromUnits(p.rightIndent))) return 1;
    // The value written also depends on the numbering, though only the stored indent is compared;
    // a change of numbering alone has already set all above.
    if (differs(last && last->firstLineIndent != p.firstLineIndent) && WriteRtfWordValue(w, kFi, FirstLineTwips(w, p)))
        return 1;
    if (differs(last && last->outlineLevel != p.outlineLevel) && p.outlineLevel != kNotSet8 &&
        WriteRtfWordValue(w, kLevel, p.outlineLevel))
        return 1;
    if (differs(last && last->spaceBefore != p.spaceBefore) && WriteRtfWordValue(w, kSb, TwipsFromUnits(p.spaceBefore))) return 1;
    if (differs(last && last->spaceAfter != p.spaceAfter) && WriteRtfWordValue(w, kSa, TwipsFromUnits(p.spaceAfter))) return 1;
    if (differs(flagDiff & kWidowControl) && !(p.flags & kWidowControl) && WriteRtfWord(w, kNowidctlpar)) return 1;
    if (differs(last && last->tabList != p.tabList) && p.tabList > 0 && p.tabList < doc->tabLists.count &&
        WriteRtfTabStops(w, &doc->tabLists.items[p.tabList]))
        return 1;
    if (differs(flagDiff & kAlignment)) {
        static const int kAlign[4] = {kQl, kQr, kQc, kQj};
        if (WriteRtfWord(w, kAlign[p.flags & kAlignment])) return 1;
    }
    if (differs(last && last->lineSpacing != p.lineSpacing) && WriteLineSpacing(w, p)) return 1;
    if (differs(flagDiff & kKeepWithNext) && (p.flags & kKeepWithNext) && WriteRtfWord(w, kKeepn)) return 1;
    // Space between East Asian and Latin text or digits: on is written, off
    // only where it follows a paragraph that had it.
    for (const auto& [bit, word] : {std::pair<uint16_t, const char*>{kParaAutoSpaceLatin, "aspalpha"},
                                    std::pair<uint16_t, const char*>{kParaAutoSpaceDigits, "aspnum"}}) {
        if (!differs(flagDiff & bit)) continue;
        const bool on = (p.flags & bit) != 0;
        if ((on || (last && (last->flags & bit))) && WriteRtfNamedWord(w, word, on ? 0 : 1, 0)) return 1;
    }
    if (differs(flagDiff & kParaContextualSpacing) && (p.flags & kParaContextualSpacing) &&
        WriteRtfNamedWord(w, "contextualspace", 0, 0))
        return 1;
    if (differs(flagDiff & kHyphenation)) {
        // 0 is off and 4 is plain on; 8 and 0xC are on with a further mode word. A value of 0xC
        // gives hyphpar 1 and mode 3.
        const int mode = p.flags & kHyphenation;
        if (mode == 0) {
            if (WriteRtfWordValue(w, kHyphpar, 0)) return 1;
        } else {
            if (WriteRtfWordValue(w, kHyphpar, 1)) return 1;
            if (mode == 0xC && WriteRtfWordValue(w, kHyphMode, 3)) return 1;
            if (mode == 0x8 && WriteRtfWordValue(w, kHyphMode, 2)) return 1;
        }
    }
    if (differs(flagDiff & kKeepTogether) && (p.flags & kKeepTogether) && WriteRtfWord(w, kKeep)) return 1;
    if (differs(last && last->borderFormat != p.borderFormat) && p.borderFormat > 0 &&
        p.borderFormat < doc->borderFormats.count) {
        const BorderFormat* b = &doc->borderFormats.items[p.borderFormat];
        if (WriteRtfParaBorders(w, b) || WriteRtfShading(w, &b->shading, 0)) return 1;
    }
    // A paragraph-format revision with the old properties.
    if (p.formatRevision > 0 && p.formatRevision != kNotSet16) {
        if (const Revision* r = GetRevision(doc, p.formatRevision)) {
            if (WriteRtfWordValue(w, kPrauth, r->author)) return 1;
            const uint32_t packed = PackRtfDateTime(r->time);
            if (packed && WriteRtfWordValue(w, kPrdate, int32_t(packed))) return 1;
            const int old = FollowRtfFormatChanges(w, format, ParaFormatRevision);
            if (old >= 0) {
                if (OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWord(w, kOldpprops)) return 1;
                // The old properties are written as their difference from the new ones, so the new
                // format is made the one in force for the nested call. That call leaves its own
                // index in lastParaFormat, and closing the group restores the reader's state, so
                // both fields are put back, also on failure.
                const int savedChar = w->lastCharFormat, savedPara = w->lastParaFormat;
                w->lastCharFormat = p.markFormat;
                w->lastParaFormat = format;
                const int failed = WriteRtfParaFormat(w, old, para, 0);
                w->lastCharFormat = savedChar;
                w->lastParaFormat = savedPara;
                if (failed || CloseRtfGroup(w)) return 1;
            }
            w->paraRevisionWritten = 1;
        }
    }
    if (styleWritten) w->lastCharFormat = -1;
    // A negative lastParaFormat means that a defaults word went out or nothing was in force, so
    // the mark's format is repeated even if unchanged. For this test the field must keep its old
    // value until the end.
    if (p.markFormat != w->lastCharFormat || w->revisionGroupOpen || w->lastParaFormat < 0) {
        if (WriteRtfCharFormat(w, p.markFormat, styleFlag ? 1 : 0)) return 1;
    }
    if (p.listStyle > 0 && ListStyleAt(w, p.listStyle)) {
        const int level = LevelOf(w, p);
        if (level > 0 && p.listStyle < w->listNumberCount) {
            // ls takes the number the list has in the file, not the style's index, and ilvl counts
            // from 0, so level 1 becomes ilvl 0.
            if (WriteRtfWordValue(w, kLs, w->listNumbers[p.listStyle]) || WriteRtfWordValue(w, kIlvl, level - 1)) return 1;
        }
    } else if (all && para) {
        const int number = FindRtfListParagraph(w, para);
        if (number > 0 && (WriteRtfWordValue(w, kLs, number) || WriteRtfWordValue(w, kIlvl, 0))) return 1;
    }
    w->lastParaFormat = format;
    if (openNestGroup && OpenRtfNestedTableGroup(w)) return 1;
    return 0;
}
