// Word 97 list tables written from the document's numbering: a list
// definition and override for each list style, a single-level list for
// numbering attached directly to a paragraph, and the label formats as
// character modifier groups.

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "base/int_math.h"
#include "base/time_values.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "graphics/colours.h"
#include "services/language_file.h"
#include "wordformat/word_colour_convert.h"
#include "wordformat/word_font_record.h"
#include "wordformat/word_borders.h"
#include "wordformat/word_generate_sprms.h"
#include "wordformat/word_list_tables.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_stylesheet.h"
#include "wordimport/word_writer.h"

namespace {

// The codes FixedBullet returns are 0xF000 plus a character's byte in this symbol font, so font
// and codes have to change together.
constexpr wchar_t kBulletFont[] = L"Wingdings";

// Document units are 1200 to the inch and twips 1440, so a length grows by a fifth: 300 units, a
// quarter inch, become 360 twips.
int Twips(int units) { return MulDivRound(units, 1440, 1200); }

// The list tables are created on first use, so a list can be added whether or not BuildListTables
// has run. The writer owns them; callers get a borrowed pointer.
WordListTables* Tables(WordWriter* w) {
    if (!w->listTables) {
        w->listTables = std::make_unique<WordListTables>();
        w->listTables->Load(nullptr, nullptr, 1);
        w->listTables->Names().Read(0, 0, nullptr, 1, 0, 0, 0, 0);
    }
    return w->listTables.get();
}

// The first id comes from the clock and later ones count up from it, which keeps ids distinct
// within one writer. A lastListId of 0 means that no id has been handed out, so output ids differ
// from run to run.
int32_t NextListId(WordWriter* w) {
    if (w->lastListId == 0) {
        int32_t now = 0;
        GetCurrentTime(&now);
        w->lastListId = uint32_t(now);
    } else {
        ++w->lastListId;
    }
    return int32_t(w->lastListId);
}

// The bullet character of a fixed bullet kind, 0 for the others.
uint16_t FixedBullet(int kind) {
    switch (kind) {
    case 2: return 0xF09F;
    case 3: return 0xF077;
    case 5: return 0xF0A1;
    case 6: return 0xF0B2;
    case 7: return 0xF0A7;
    case 8: return 0xF0FA;
    default: return 0;
    }
}

// Styles 0 and 1 both give format 0; the period that tells them apart is not part of the format,
// and the callers add it to the level text when numberStyle is 0. An index outside the table also
// falls back to 0.
uint8_t NumberFormatOf(int numberStyle) {
    // By number style: "1." and "1" decimal ... "01", then the East Asian ones.
    static const uint8_t kFormats[] = {0, 0, 3, 4, 1, 2, 255, 22, 30, 31, 11, 10, 14, 18};
    return numberStyle >= 0 && numberStyle < int(sizeof kFormats) ? kFormats[numberStyle] : 0;
}

// Types 1 and 11 show no number (255) and types 2 to 8 are bullets (23). Type 10 asks its number
// style; the rest, a zeroed definition included, get 0.
uint8_t ListStyleNumberFormat(const NumberingDef& d) {
    const int kind = d.type;
    if (kind == 1 || kind == 11) return 255;
    if (kind >= 2 && kind <= 8) return 23;
    if (kind == 10) return NumberFormatOf(d.numberStyle);
    return 0;
}

// The bullet font in the writer's font table (added as a symbol font when
// missing) and in the document's; the document's index, -1 without one.
int BulletFont(WordWriter* w) {
    if (w->fontTable && w->fontTable->FindFontByName(kBulletFont) < 0) {
        FontNameRecord ffn;
        ResetFontNameRecord(&ffn);
        wcscpy(ffn.xszFfn, kBulletFont);
        // The stored size after the count byte: Word 6 names are bytes.
        ffn.cbFfnM1 = uint8_t(w->version >= 8 ? 2 * (wcslen(kBulletFont) + 1) + 39 : wcslen(kBulletFont) + 6);
        ffn.flags = 2 | 1 << 2;  // variable pitch, TrueType
        ffn.wWeight = 400;
        ffn.chs = 2;
        w->fontTable->AddFontEntry(&ffn, nullptr);
    }
    // Label formats name fonts by document index, and LabelFormatToChpx later finds the writer's
    // font by that entry's name. The font therefore has to be in both tables, and this call may
    // add one to the document.
    return FindOrAddFont(w->document, kBulletFont);
}

// Index 0 means "no definition" here, just like a negative index or one past the end. The pointer
// leads into the document's own array and is not the caller's to free.
const NumberingDef* Definition(const Document* doc, int index) {
    return index > 0 && index < doc->numberingDefs.count ? &doc->numberingDefs.items[index] : nullptr;
}

// Returns a copy, so callers can put the bullet font into it without altering the document's
// shared set. Without a valid attribute set all values are marked not set; in the masks a 1 bit
// means "not set", hence 0xFFFF.
CharAttributeSet LabelFormatOf(const Document* doc, const NumberingDef& d) {
    CharAttributeSet set;
    if (d.attributeSet > 0 && d.attributeSet < doc->attributeSets.count) {
        set = doc->attributeSets.items[d.attributeSet];
    } else {
        set = {};
        for (int16_t& field : set.fields) field = kNotSet16;
        set.attrMask = set.extraMask = 0xFFFF;
        for (uint8_t& b : set.bytes) b = kNotSet8;
        set.baselineShift = kShiftNotSet;
    }
    return set;
}

// The byte counts in the level header must agree with the packed groups that follow it, so both
// are set here together. Each count is a single byte, which limits a packed group to 255 bytes. An
// empty group is stored as no bytes at all.
void PackLevelGroups(WordGrpprl* chpx, WordGrpprl* papx, Lvl* level) {
    level->grpprlChpx = chpx->GetByteSize() > 0 ? PackGrpprl(chpx) : std::vector<uint8_t>{};
    level->grpprlPapx = papx->GetByteSize() > 0 ? PackGrpprl(papx) : std::vector<uint8_t>{};
    level->header.cbGrpprlChpx = uint8_t(level->grpprlChpx.size());
    level->header.cbGrpprlPapx = uint8_t(level->grpprlPapx.size());
}

// Low byte first, negative values in two's complement: -360 is 0xFE98 and becomes 0x98, 0xFE.
std::vector<uint8_t> Word16(int v) { return {uint8_t(v), uint8_t(uint16_t(v) >> 8)}; }

// The level's indents and the tab at its new left indent.
void LevelParagraphGroup(WordGrpprl* papx, int version, int left, int first, int tab) {
    AddSprm(papx, 0x840F, Word16(left), version);
    AddSprm(papx, 0x8411, Word16(first), version);
    // The operand starts with the number of bytes after it, 5: no tabs deleted, one added, its
    // position in two bytes, and a descriptor of 0 for a plain left tab.
    const std::vector<uint8_t> tabs = {5, 0, 1, uint8_t(tab), uint8_t(uint16_t(tab) >> 8), 0};
    AddSprm(papx, 0xC60D, tabs, version);
}

// Adds the definition, its name and an override that refers to the definition by lsid. The result
// is the override's number counted from 1, as paragraphs refer to it, which leaves 0 free to mean
// failure.
uint16_t MakeList(WordWriter* w, WordList* list, const wchar_t* name) {
    WordListTables* tables = Tables(w);
    list->lstf.lsid = list->lstf.tplc = NextListId(w);
    int32_t at = -1;
    if (!tables->Definitions().AddList(*list, &at)) return 0;
    // An entry is added for unnamed lists too, with an empty name, so that names stay in step with
    // the definitions.
    tables->Names().AddEntry(name, uint16_t(wcslen(name)), nullptr, nullptr);
    Lfo lfo;
    lfo.lsid = list->lstf.lsid;
    int32_t ilfo = -1;
    if (!tables->Overrides().AddOverride(lfo, &ilfo)) return 0;
    return uint16_t(ilfo + 1);
}

// Converts one list style into a list and returns its override number, or 0 for an index out of
// range, an empty slot, or a style marked free or hidden. With uniqueName a name already in the
// table is replaced by a generated one; otherwise the style's own name is kept.
uint16_t WriteListStyle(WordWriter* w, int index, bool uniqueName) {
    Document* doc = w->document;
    if (index <= 0 || index >= doc->listStyles.count || !doc->listStyles.items[index]) return 0;
    const ListStyle& style = *doc->listStyles.items[index];
    if (style.flags & (kListStyleFree | kListStyleHidden)) return 0;
    WordList list;
    ResetListDefinition(&list.lstf);
    const bool single = style.flags & kListStyleSingleLevel;
    if (single) list.lstf.flags |= 1;
    const int levels = single ? 1 : kListLevelCount;
    for (int j = 0; j < levels; ++j) {
        const ListLevel& entry = style.levels[j];
        Lvl& level = list.levels[j];
        const NumberingDef* d = Definition(doc, entry.definition);
        NumberingDef none = {};
        // A level without a definition is still written, from a zeroed one: start 0, format 0, no
        // indent of its own and no label properties.
        if (!d) d = &none;
        CharAttributeSet label = LabelFormatOf(doc, *d);
        level.header.iStartAt = d->start;
        level.header.nfc = ListStyleNumberFormat(*d);
        level.header.flags = uint8_t((entry.flags & kListLevelPassHigher) ? 1 << 3 : 0);
        level.text.clear();
        if (d->type >= 2 && d->type <= 8) {
            const uint16_t fixed = FixedBullet(d->type);
            // Among types 2 to 8 only 4 has no fixed bullet. It uses the definition's own
            // character and keeps the label's font, because the bullet font fits the fixed codes
            // alone.
            level.text.push_back(fixed ? fixed : d->character);
            if (fixed) {
                const int font = BulletFont(w);
                if (font >= 0) label.fields[1] = int16_t(font);
            }
        } else {
            int numbers = 0;
            // Pattern units below 9 stand for the number of that level, the others are literal
            // text. With levels 0 and 1 in number style 0, the pattern {0, 1, ')'} becomes {0,
            // '.', 1, '.', ')'}.
            const uint32_t length = entry.patternLength < kListPatternLength ? entry.patternLength : kListPatternLength;
            for (uint32_t k = 0; k < length; ++k) {
                const wchar_t unit = entry.pattern[k];
                level.text.push_back(uint16_t(unit));
                if (unit >= 9) continue;
                // Positions count from 1 and are taken from the text built so far, not from k,
                // since inserted periods shift what follows. In the example above they are 1 and
                // 3.
                if (numbers < 9) level.header.rgbxchNums[numbers++] = uint8_t(level.text.size());
                // The period depends on the number style of the level being referred to, which
                // need not be the level being written.
                const NumberingDef* of = Definition(doc, style.levels[unit].definition);
                if (of && of->type == kNumberingNumbered && of->numberStyle == 0) level.text.push_back(L'.');
            }
        }
        // ilvlRestartLim has no field of its own here; the level restarts
        // after every higher one, which is what it says.
        WordGrpprl chpx, papx;
        chpx.Load(nullptr, 0, 0, w->version, 1);
        papx.Load(nullptr, 0, 0, w->version, 1);
        LabelFormatToChpx(w, &label, &chpx);
        // The label hangs to the left of the text: a levelIndent of 300 and an indent of 300 give
        // a left indent of 720 twips and a first line of -360. The tab at 720 brings the text
        // after the label back to the left indent.
        const int left = Twips(entry.levelIndent + d->indent);
        LevelParagraphGroup(&papx, w->version, left, -Twips(d->indent), left);
        PackLevelGroups(&chpx, &papx, &level);
    }
    wchar_t name[64] = {};
    wcsncpy(name, style.name, kListStyleNameLength);
    name[kListStyleNameLength] = 0;
    if (uniqueName && Tables(w)->Names().FindEntry(name) >= 0) {
        wchar_t generic[64] = {};
        GetLanguageString(kTextGenericListName, generic, 64);
        wchar_t candidate[128];
        // Tries the generic name with 1, 2, 3 and so on, and stops at the first that the name
        // table does not hold yet.
        for (int n = 1; n < 100000; ++n) {
            swprintf(candidate, 128, L"%ls %d", generic, n);
            if (Tables(w)->Names().FindEntry(candidate) < 0) break;
        }
        wcsncpy(name, candidate, 63);
    }
    return MakeList(w, &list, name);
}

}  // namespace

// Rebuilds the group from scratch with one property for each label value that is set; values not
// set produce nothing. It returns 0 at the first property that cannot be added. The writer's font
// table and character style map must be filled beforehand, because document indices are translated
// through them.
int LabelFormatToChpx(WordWriter* w, const CharAttributeSet* label, WordGrpprl* group) {
    if (!w || !w->document || !label || !group) return 0;
    group->Load(nullptr, 0, 0, w->version, 1);
    const Document* doc = w->document;
    const int v = w->version;
    const CharAttributeSet& f = *label;
    // Fields in character-format order: style, font, size, colour, shading.
    auto set = [&](int field) { return f.fields[field] != kNotSet16; };
    auto add = [&](uint16_t code, const std::vector<uint8_t>& operand) { return AddSprm(group, code, operand, v) == 1; };
    // A clear mask bit means the attribute is set. An id that kCharFlagGroups does not list counts
    // as not set.
    auto group_set = [&](uint8_t id) {
        for (const CharFlagGroup& g : kCharFlagGroups)
            if (g.id == id) return !(f.attrMask & g.maskBit);
        return false;
    };
    // An attribute that is not set returns true without adding anything, so false always means a
    // failed append. One that is set to off is written as an explicit 0.
    auto flag = [&](uint8_t id, uint16_t bits, uint16_t code) {
        return !group_set(id) || add(code, {uint8_t((f.attrFlags & bits) != 0)});
    };
    // Translates the document's font index into the writer's by name. It stays -1 when the font is
    // not set, out of range or absent from the writer's table, and then no font property is
    // written.
    const int font = set(1) && w->fontTable && f.fields[1] >= 0 && f.fields[1] < doc->fonts.count
                         ? int(w->fontTable->FindFontByName(doc->fonts.items[f.fields[1]].name))
                         : -1;
    // Half-points, 144 to the inch: a size of 200 units gives 24, which is 12 point.
    const int hps = set(2) ? MulDivRound(f.fields[2], 144, 1200) : 0;

    if (set(0)) {
        // A style the stylesheet did not write gets no reference: an istd
        // of 0 would name Normal, a paragraph style.
        const int style = f.fields[0];
        const uint16_t istd = style >= 0 && size_t(style) < w->characterStyleMap.size() ? w->characterStyleMap[style]
                                                                                        : kNoStyle;
        if (istd != kNoStyle && !add(0x4A30, Word16(istd))) return 0;
    }
    // Only a weight of exactly 7 counts as bold; any other weight that is set switches bold off
    // explicitly.
    if (group_set(8) && !add(0x0835, {uint8_t((f.attrFlags & kCharWeightBits) == 7)})) return 0;
    if (!flag(12, kCharItalic, 0x0836) || !flag(13, kCharStrike, 0x0837)) return 0;
    if (f.bytes[0] != kNotSet8 && !add(0x083A, {uint8_t(f.bytes[0] != 0)})) return 0;
    if (!flag(14, 0x200, 0x083B) || !flag(20, 0x2000, 0x083C)) return 0;
    if (v < 8 && font >= 0 && !add(0x483D, Word16(font))) return 0;
    if (group_set(9)) {
        const uint16_t u = f.attrFlags;
        // Bit 0x10 underlines, doubled when 0x40 is there as well, and 0x20 counts only without
        // 0x10. So 0x10 gives 1, 0x50 gives 3, 0x20 gives 2, and 0x40 alone gives 0.
        const int kul = u & 0x10 ? (u & 0x40 ? 3 : 1) : u & 0x20 ? 2 : 0;
        if (!add(0x2A3E, {uint8_t(kul)})) return 0;
    }
    if (f.bytes[1] != kNotSet8) {
        int space = 0;
        // Spacing is stored as a percentage of the average character width with 50 meaning none. A
        // value of 60 with an average of 100 units adds 10 units, or 12 twips. Without a known
        // font or size the width cannot be measured and 0 is written.
        if (f.bytes[1] != 50 && font >= 0 && set(2)) {
            const FontEntry& entry = doc->fonts.items[f.fields[1]];
            // Flags whose mask bit says "not set" are dropped, so that leftover bits do not
            // influence the measured width.
            const uint16_t flags = uint16_t(f.attrFlags & ~f.attrMask);
            const int average = AverageCharWidth(doc, entry.name, entry.charset, f.fields[2], flags, 50, 0);
            space = Twips(MulDivRound(average, f.bytes[1] - 50, 100));
        }
        if (!add(0x8840, Word16(space))) return 0;
    }
    if (set(3) && !add(0x2A42, {uint8_t(ColorIndexToIco(f.fields[3]) + 1)})) return 0;
    if (set(2) && !add(0x4A43, Word16(hps))) return 0;
    // Position is a share of the font size, so nothing is written unless the size is set. Below 85
    // percent relative size the label becomes real super- or subscript; from 85 percent on it is
    // full-size text that is merely raised or lowered.
    if (set(2) && f.bytes[3] != kNotSet8 && f.baselineShift != kShiftNotSet) {
        const int percent = f.bytes[3], shift = f.baselineShift;
        int iss = 0, pos = 0;
        if (percent > 0 && percent < 85) {
            if (shift < 0) {
                iss = 2;
                // The script style already moves the text, so 15 or 20 percent is taken off the
                // shift and pos holds the remainder. At 24 half-points a shift of -15 leaves 0,
                // and a shift of 33 leaves 13 percent, rounded to 3.
                pos = MulDivRound(shift + 15, hps, 100);
            } else if (shift > 0) {
                iss = 1;
                pos = MulDivRound(shift - 20, hps, 100);
            }
        } else if (percent >= 85) {
            pos = MulDivRound(shift, hps, 100);
        }
        if (!add(0x4845, Word16(pos)) || !add(0x2A48, {uint8_t(iss)})) return 0;
    }
    // The properties below are written for version 8 and later only; earlier versions have already
    // had their font through 0x483D.
    if (v < 8) return 1;
    if (font >= 0 && (!add(0x4A4F, Word16(font)) || !add(0x4A51, Word16(font)))) return 0;
    // Character width is stored less 50, so a stored 50 is the normal 100 percent.
    if (f.bytes[2] != kNotSet8 && !add(0x4852, Word16(f.bytes[2] + 50))) return 0;
    const bool shaded = set(4);
    // The shading field is one more than the colour index; 0 is a shading without a background
    // colour and comes out as automatic.
    const int back = shaded ? f.fields[4] : 0;
    if (shaded) {
        const int icoBack = back > 0 ? ColorIndexToIco(back - 1) + 1 : 0;
        // The background colour sits above the low five bits, which hold the foreground and stay 0
        // for automatic.
        if (!add(0x4866, Word16(icoBack << 5))) return 0;
    }
    if (set(3)) {
        const uint32_t cv = uint32_t(GetColourRGB(uint16_t(f.fields[3])));
        if (!add(0x6870, {uint8_t(cv), uint8_t(cv >> 8), uint8_t(cv >> 16), uint8_t(cv >> 24)})) return 0;
    }
    if (shaded) {
        const uint32_t cvBack = back > 0 ? uint32_t(GetColourRGB(uint16_t(back - 1))) : kWordAutoColour;
        const uint32_t fore = kWordAutoColour;
        // The leading 10 counts the bytes after it: four of foreground, four of background and two
        // of pattern. Pattern 0 shows the background alone.
        const std::vector<uint8_t> shd = {10,
                                          uint8_t(fore), uint8_t(fore >> 8), uint8_t(fore >> 16), uint8_t(fore >> 24),
                                          uint8_t(cvBack), uint8_t(cvBack >> 8), uint8_t(cvBack >> 16),
                                          uint8_t(cvBack >> 24), 0, 0};
        if (!add(0xCA71, shd)) return 0;
    }
    return 1;
}

// Fills listStyleMap so that a list style's index leads to its override number, with 0 for styles
// that were not written and for index 0. Fonts and character styles have to be in the writer
// first, since the labels refer to them. Existing tables are kept, so calling this again appends
// the lists once more.
int BuildListTables(WordWriter* w) {
    if (!w || !w->document) return 0;
    const Document* doc = w->document;
    w->listStyleMap.assign(size_t(doc->listStyles.count > 0 ? doc->listStyles.count : 0), 0);
    Tables(w);
    for (int i = 1; i < doc->listStyles.count; ++i) w->listStyleMap[i] = WriteListStyle(w, i, false);
    return 1;
}

// Adds a further list with an id of its own for a style, under a name not yet in use. listStyleMap
// is left alone, so the caller has to keep the returned override number.
int AddListForListStyle(WordWriter* w, int index) {
    if (!w || !w->document) return 0;
    return WriteListStyle(w, index, true);
}

// Writes a single-level list for one paragraph and returns its override number, or 0 when there is
// nothing to write. lastNumberingKind is updated even then, with 1 for an index out of range.
// Unlike Definition, this accepts index 0.
int AddListForNumberingDef(WordWriter* w, int index, const Pap* pap) {
    if (!w || !w->document || !pap) return 0;
    Document* doc = w->document;
    if (index < 0 || index >= doc->numberingDefs.count) {
        w->lastNumberingKind = 1;
        return 0;
    }
    const NumberingDef& d = doc->numberingDefs.items[index];
    w->lastNumberingKind = d.type;
    if (d.type < 2 || d.type > 11 || d.type == kNumberingIndentOnly || d.type == kNumberingSwitchedOff) return 0;
    WordList list;
    ResetListDefinition(&list.lstf);
    list.lstf.flags = 1;  // fSimpleList; fRestartHdn clear
    Lvl& level = list.levels[0];
    level.header = Lvlf{};
    level.header.iStartAt = d.start;
    CharAttributeSet label = LabelFormatOf(doc, d);
    if (d.type <= 8) {
        const uint16_t fixed = FixedBullet(d.type);
        level.header.nfc = 23;
        level.text = {fixed ? fixed : d.character};
        if (fixed) {
            const int font = BulletFont(w);
            if (font >= 0) label.fields[1] = int16_t(font);
        }
    } else {
        level.header.nfc = NumberFormatOf(d.numberStyle);
        const size_t prefix = wcsnlen(d.prefix, kNumberingTextLength - 1);
        const size_t suffix = wcsnlen(d.suffix, kNumberingTextLength - 1);
        // Prefix and suffix of 1 are not-set marks, not text.
        const bool hasPrefix = prefix && d.prefix[0] != kNumberingTextNotSet;
        const bool hasSuffix = suffix && d.suffix[0] != kNumberingTextNotSet;
        if (hasPrefix) level.text.insert(level.text.end(), d.prefix, d.prefix + prefix);
        // Counted from 1, after the prefix is in place and before the number's placeholder is
        // added: a prefix of "(" puts the number at 2.
        level.header.rgbxchNums[0] = uint8_t(level.text.size() + 1);
        level.text.push_back(0);
        if (d.numberStyle == 0) level.text.push_back(L'.');
        if (hasSuffix) level.text.insert(level.text.end(), d.suffix, d.suffix + suffix);
    }
    WordGrpprl chpx, papx;
    chpx.Load(nullptr, 0, 0, w->version, 1);
    papx.Load(nullptr, 0, 0, w->version, 1);
    if (LabelFormatToChpx(w, &label, &chpx)) AddSprm(&chpx, 0x286F, {0}, w->version);
    // Here the indents come from the paragraph itself, not from a list level. With dxaLeft 720,
    // dxaLeft1 0 and an indent of 300 units, the first line is at -360 and the tab at 720.
    LevelParagraphGroup(&papx, w->version, pap->dxaLeft, pap->dxaLeft1 - Twips(d.indent), pap->dxaLeft + pap->dxaLeft1);
    PackLevelGroups(&chpx, &papx, &level);
    return MakeList(w, &list, L"");
}

// Word 6/95 auto-numbering: descriptors in the paragraph records, and one
// outline descriptor for the section writer.

namespace {

bool LabelSet(const CharAttributeSet& f, uint8_t id) {
    for (const CharFlagGroup& g : kCharFlagGroups)
        if (g.id == id) return !(f.attrMask & g.maskBit);
    return false;
}

void SetFlag(uint8_t* byte, int bit, bool on) { *byte = uint8_t(on ? *byte | 1 << bit : *byte & ~(1 << bit)); }

}  // namespace

// Fills the descriptor and sets nLvlAnm to 11 for a bullet, 10 for a number or numbering switched
// off, and 0 otherwise. The descriptor may be the one inside pap. Since dxaLeft1 is moved by the
// label's indent, call this once per paragraph record or work on a copy.
int NumberingDefToAnld(WordWriter* w, const NumberingDef* d, Anld* anld, Pap* pap) {
    if (!w || !w->document || !d || !anld || !pap) return 0;
    const Document* doc = w->document;
    *anld = Anld{};
    pap->nLvlAnm = 0;
    const CharAttributeSet f = LabelFormatOf(doc, *d);
    Anlv& v = anld->anlv;
    const bool hasFont = f.fields[1] != kNotSet16 && f.fields[1] >= 0 && f.fields[1] < doc->fonts.count;
    int ftc = -1;
    if (hasFont && w->fontTable) ftc = w->fontTable->FindFontByName(doc->fonts.items[f.fields[1]].name);
    const int kind = d->type;
    const uint16_t fixed = FixedBullet(kind);
    if (fixed) {
        // Called for its effect on the writer's font table. The index it returns belongs to the
        // document, while the descriptor needs the writer's, which is looked up next.
        BulletFont(w);
        ftc = w->fontTable ? w->fontTable->FindFontByName(kBulletFont) : -1;
    }
    if (kind >= 2 && kind <= 8) {
        // Low bytes of the FixedBullet codes in order of kind, starting at 2: kind 3 gives 119,
        // the 0x77 of 0xF077. Kind 4 has no fixed bullet, hence the 0.
        static const uint8_t kBulletBytes[7] = {159, 119, 0, 161, 178, 167, 250};
        v.cxchTextBefore = 1;
        anld->rgxch[0] = kind == kNumberingBulletChar ? d->character : kBulletBytes[kind - 2];
        v.nfc = 23;
        pap->nLvlAnm = 11;
    } else if (kind == kNumberingNumbered || kind == kNumberingSwitchedOff) {
        v.nfc = kind == kNumberingSwitchedOff ? 255 : NumberFormatOf(d->numberStyle);
        pap->nLvlAnm = 10;
        if (kind == kNumberingNumbered) {
            std::vector<uint16_t> text;
            const bool hasPrefix = d->prefix[0] && d->prefix[0] != kNumberingTextNotSet;
            const bool hasSuffix = d->suffix[0] && d->suffix[0] != kNumberingTextNotSet;
            const size_t prefix = hasPrefix ? wcsnlen(d->prefix, kNumberingTextLength - 1) : 0;
            const size_t suffix = hasSuffix ? wcsnlen(d->suffix, kNumberingTextLength - 1) : 0;
            text.insert(text.end(), d->prefix, d->prefix + prefix);
            if (d->numberStyle == 0) text.push_back(L'.');
            text.insert(text.end(), d->suffix, d->suffix + suffix);
            // The number is not part of the text; the two counts say how much stands on either
            // side of it. Prefix "(" and suffix ")" with number style 0 are stored as "(.)" with 1
            // before and 2 after.
            v.cxchTextBefore = uint8_t(prefix);
            v.cxchTextAfter = uint8_t(suffix + (d->numberStyle == 0 ? 1 : 0));
            for (size_t i = 0; i < text.size() && i < 32; ++i) anld->rgxch[i] = text[i];
        }
    } else {
        return 1;
    }
    v.iStartAt = uint16_t(d->start);
    v.dxaIndent = uint16_t(Twips(d->indent));
    pap->dxaLeft1 = int16_t(pap->dxaLeft1 - int16_t(v.dxaIndent));
    SetFlag(&v.byte3, 3, true);  // fHang

    // Attributes go out in pairs: one bit says that the label sets the attribute, another holds
    // its value. When the first stays clear, the value bit carries no meaning.
    if (LabelSet(f, 8)) {
        SetFlag(&v.byte3, 4, true);
        SetFlag(&v.byte4, 3, (f.attrFlags & kCharWeightBits) == 7);
    }
    if (LabelSet(f, 12)) {
        SetFlag(&v.byte3, 5, true);
        SetFlag(&v.byte4, 4, f.attrFlags & kCharItalic);
    }
    if (f.bytes[0] != kNotSet8) {
        SetFlag(&v.byte3, 6, true);
        SetFlag(&v.byte4, 5, f.bytes[0] != 0);
    }
    if (LabelSet(f, 14)) {
        SetFlag(&v.byte3, 7, true);
        SetFlag(&v.byte4, 6, f.attrFlags & 0x200);
    }
    if (LabelSet(f, 13)) {
        SetFlag(&v.byte4, 0, true);
        SetFlag(&v.byte4, 7, f.attrFlags & kCharStrike);
    }
    if (LabelSet(f, 9) || LabelSet(f, 10)) {
        const uint16_t u = f.attrFlags;
        SetFlag(&v.byte4, 1, true);
        v.kul = uint8_t(u & 0x10 ? (u & 0x40 ? 3 : 1) : u & 0x20 ? 2 : 0);
    }
    if (f.fields[3] != kNotSet16) v.ico = uint8_t(ColorIndexToIco(f.fields[3]) + 1);
    // A fixed bullet keeps its symbol font whatever the label names.
    if (fixed) v.ftc = uint16_t(ftc >= 0 ? ftc : 0x8001);
    else v.ftc = uint16_t(hasFont && ftc >= 0 ? ftc : 0x8001);
    if (f.fields[2] != kNotSet16) {
        const int hps = MulDivRound(f.fields[2], 144, 1200);
        // Kinds 5 and 6 are written at half the label's size, so 24 half-points become 12.
        v.hps = uint16_t(kind == 5 || kind == 6 ? hps / 2 : hps);
    }
    return 1;
}

// Collects the literal text directly before or after level n's number in the pattern, up to the
// neighbouring level's number. For {0, '-', 1, ')'} and n = 1 that is "-" before and ")" after, or
// ".)" with number style 0. It returns the full count even when capacity cuts the copy short, and
// a null buffer just counts.
int GetAnldNumberText(const ListLevel* level, const NumberingDef* d, int n, uint8_t* buffer, int capacity,
                      int before) {
    if (!level) return 0;
    const int length = int(level->patternLength < kListPatternLength ? level->patternLength : kListPatternLength);
    int k = 0;
    for (int i = 0; i < length; ++i)
        if (level->pattern[i] == wchar_t(n)) {
            k = i;
            break;
        }
    uint8_t text[32];
    int count = 0;
    if (before) {
        int from = 0;
        for (int i = k - 1; i >= 0; --i)
            if (level->pattern[i] < 9) {
                from = i + 1;
                break;
            }
        for (int i = from; i < k && count < 32; ++i) text[count++] = uint8_t(level->pattern[i]);
    } else {
        if (d && d->type == kNumberingNumbered && d->numberStyle == 0) text[count++] = '.';
        for (int i = k + 1; i < length && level->pattern[i] >= 9 && count < 32; ++i)
            text[count++] = uint8_t(level->pattern[i]);
    }
    if (buffer)
        for (int i = 0; i < count && i < capacity; ++i) buffer[i] = text[i];
    return count;
}

namespace {

// Level n of the list style as a descriptor; false when its definition is
// missing.
bool LevelToAnld(WordWriter* w, const ListStyle& style, int n, Anld* anld, Pap* pap) {
    // The definition supplies the format, but for numbers the text and counts are then replaced by
    // those from the level's pattern. pap is changed as in NumberingDefToAnld, except that a
    // numbered level stores n + 1 in nLvlAnm.
    const NumberingDef* d = Definition(w->document, style.levels[n].definition);
    if (!d) return false;
    NumberingDefToAnld(w, d, anld, pap);
    if (d->type < kNumberingNumbered) return true;
    pap->nLvlAnm = uint8_t(n + 1);
    const ListLevel& level = style.levels[n];
    bool previous = false;
    // A pattern that mentions a lower-numbered level shows that level's number too, which the
    // descriptor records in bit 2 of byte3.
    for (uint32_t i = 0; i < level.patternLength && i < uint32_t(kListPatternLength); ++i)
        if (level.pattern[i] < wchar_t(n)) previous = true;
    SetFlag(&anld->anlv.byte3, 2, previous);
    uint8_t text[64] = {};
    int beforeCount = GetAnldNumberText(&level, d, n, text, 32, 1);
    int afterCount = GetAnldNumberText(&level, d, n, text + beforeCount, 32, 0);
    if (n > 0 && previous) {
        uint8_t higher[32];
        const NumberingDef* up = Definition(w->document, style.levels[n - 1].definition);
        const int upCount = GetAnldNumberText(&style.levels[n - 1], up, n - 1, higher, 32, 0);
        // Text between two numbers belongs to both levels: in {0, '-', 1} the "-" may already be
        // stored as the higher level's text after its number. When the two match exactly it is
        // removed here, or it would appear twice.
        if (upCount == beforeCount && memcmp(higher, text, size_t(beforeCount)) == 0) {
            memmove(text, text + beforeCount, size_t(afterCount));
            beforeCount = 0;
        }
    }
    // Both parts share the 32 characters of rgxch, and the text after the number gives way first.
    if (beforeCount + afterCount > 32) afterCount = 32 - beforeCount;
    anld->anlv.cxchTextBefore = uint8_t(beforeCount);
    anld->anlv.cxchTextAfter = uint8_t(afterCount);
    for (int i = 0; i < 32; ++i) anld->rgxch[i] = i < beforeCount + afterCount ? text[i] : 0;
    return true;
}

// Builds the outline descriptor from all levels of one list style, with their texts packed one
// after another into a shared buffer of 64 characters. A level without a definition keeps its
// default descriptor and takes no room.
void BuildOutline(WordWriter* w, const ListStyle& style, int index, const Pap* pap) {
    Olst olst;
    uint32_t used = 0;
    for (int i = 0; i < kListLevelCount; ++i) {
        Pap copy;
        // Converting a level shifts the indent and sets nLvlAnm, so each one starts from a fresh
        // copy; the copies are thrown away afterwards.
        CopyParagraphProperties(&copy, pap);
        Anld work;
        if (!LevelToAnld(w, style, i, &work, &copy)) continue;
        const NumberingDef* d = Definition(w->document, style.levels[i].definition);
        uint8_t text[64];
        uint32_t beforeCount = 0, afterCount = 0;
        if (d->type >= 2 && d->type <= 9) {
            text[0] = uint8_t(d->type == kNumberingIndentOnly ? 0 : work.rgxch[0]);
            beforeCount = 1;
            work.anlv.cxchTextBefore = 1;
            work.anlv.cxchTextAfter = 0;
        } else if (d->type >= kNumberingNumbered) {
            beforeCount = work.anlv.cxchTextBefore;
            afterCount = work.anlv.cxchTextAfter;
            for (uint32_t k = 0; k < beforeCount + afterCount && k < 32; ++k) text[k] = uint8_t(work.rgxch[k]);
        }
        // What no longer fits into the 64 characters is cut. With 60 used, 3 before and 4 after,
        // the 3 fit and 1 of the 4 remains.
        if (used + beforeCount > 64) beforeCount = 64 - used;
        if (used + beforeCount + afterCount > 64) afterCount = 64 - used - beforeCount;
        memcpy(olst.rgxch + used, text, beforeCount);
        used += beforeCount;
        // The text after the number is found by the descriptor's own count, because beforeCount
        // may just have been shortened.
        memcpy(olst.rgxch + used, text + work.anlv.cxchTextBefore, afterCount);
        used += afterCount;
        olst.rganlv[i] = work.anlv;
    }
    w->outline = olst;
    w->outlineListStyle = index;
}

}  // namespace

// Numbers a paragraph from its list style. A single-level style uses its one definition directly;
// otherwise the level comes from outlineLevel for outline styles and listLevel for the others,
// both counted from 1. It returns 0 if the style or level cannot be used.
int ListStyleToAnld(WordWriter* w, const ParaFormat* f, Pap* pap) {
    if (!w || !w->document || !f || !pap) return 0;
    const Document* doc = w->document;
    const int index = f->listStyle;
    if (index <= 0 || index >= doc->listStyles.count || !doc->listStyles.items[index]) return 0;
    const ListStyle& style = *doc->listStyles.items[index];
    if (style.flags & (kListStyleFree | kListStyleHidden)) return 0;
    if (style.flags & kListStyleSingleLevel) {
        const NumberingDef* d = Definition(doc, style.levels[0].definition);
        return d && NumberingDefToAnld(w, d, &pap->anld, pap);
    }
    const bool fromOutline = style.flags & kListStyleOutline;
    const bool outlineCase = fromOutline && pap->istd >= 1 && pap->istd <= 9;
    const int n = fromOutline ? f->outlineLevel - 1 : f->listLevel - 1;
    if (n < 0 || n >= kListLevelCount) return 0;
    Anld work;
    Pap before;
    // Saved before LevelToAnld moves the first-line indent, because BuildOutline needs the
    // paragraph as it was.
    CopyParagraphProperties(&before, pap);
    if (!LevelToAnld(w, style, n, &work, pap)) return 0;
    pap->anld = work;
    // The outline kept is that of the lowest-numbered list style met so far: after styles 5, 3 and
    // 4 it is the one of 3. Paragraphs of an outline style with istd 1 to 9 do not trigger it.
    if (!outlineCase && (w->outlineListStyle == 0 || w->outlineListStyle > index)) BuildOutline(w, style, index, &before);
    return 1;
}

// A list style takes precedence over numbering attached directly, and the result is then 1 whether
// or not the style yielded a descriptor. Without either, nLvlAnm is cleared and the result is
// still 1.
int SetPapAutoNumbering(WordWriter* w, const ParaFormat* f, Pap* pap) {
    if (!w || !w->document || !f || !pap) return 0;
    if (f->listStyle > 0) {
        ListStyleToAnld(w, f, pap);
        return 1;
    }
    pap->nLvlAnm = 0;
    const NumberingDef* d = Definition(w->document, f->numberingDef);
    if (!d) return 1;
    const Document* doc = w->document;
    // A label of size 0 on types 2 to 9 leaves the paragraph without auto-numbering, and its
    // indents untouched.
    if (d->type >= 2 && d->type <= 9 && d->attributeSet > 0 && d->attributeSet < doc->attributeSets.count &&
        doc->attributeSets.items[d->attributeSet].fields[2] == 0)
        return 1;
    return NumberingDefToAnld(w, d, &pap->anld, pap);
}
