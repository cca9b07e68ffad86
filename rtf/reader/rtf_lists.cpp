// Lists of the list table: each list becomes a ListStyle of the document
// with a NumberingDef per level, and the paragraphs that name a list
// override and a level get that list style and level.
#include <cstring>
#include <cwchar>
#include <map>

#include "base/code_pages.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/list_style.h"
#include "docmodel/number_format_codes.h"
#include "docmodel/numbering.h"
#include "rtf/reader/rtf_reader.h"
#include "services/language_file.h"

namespace {

// The drawn bullet kinds of a numbering definition.
constexpr uint16_t kBulletFilledCircle = 2;
constexpr uint16_t kBulletFilledDiamond = 3;
constexpr uint16_t kBulletHollowCircle = 5;
constexpr uint16_t kBulletHollowDiamond = 6;
constexpr uint16_t kBulletFilledSquare = 7;
constexpr uint16_t kBulletHollowSquare = 8;

// Holds one list level as its words gave it, unconverted. CommitRtfListDefinition does the scaling
// and mapping once the whole list is read, so words may come in whatever order within a level.
struct RtfListLevelRecord {
    int32_t start = 1;
    int32_t format = 0;
    int32_t farEastFormat = 0;
    int32_t noRestart = 0;
    int32_t justification = 0;  // the label's: 0 left, 1 centred, 2 right
    int32_t follow = 0;         // after the label: 0 a tab, 1 a space, 2 nothing
    int32_t old = 0;
    int32_t space = 0;
    int32_t indent = 0;
    int32_t textCount = 0;
    // The first value is the count of label units that follow it. ReadRtfCharacterList is given 32
    // places, so the last element stays zero.
    uint16_t text[33] = {};
    CharFormat charFormat = {};
    ParaFormat paraFormat = {};
    // Set by EndRtfListLevel. While it is false, charFormat holds nothing from the text, and the
    // commit leaves the label's attribute set at its default.
    bool formatsTaken = false;
};

}  // namespace

// Reading state for the list tables. The name and levels are scratch space reused by each list in
// turn, while the two maps last until FreeRtfLists, because paragraphs look them up after the
// tables are read.
struct RtfListState {
    int32_t listId = 0;
    int32_t simple = 0;
    wchar_t name[kListStyleNameLength + 1] = {};
    RtfListLevelRecord levels[kListLevelCount];
    // Index of the level being read. It is -1 until the first level word of a list, which raises
    // it to 0.
    int32_t levelNumber = -1;
    std::map<int32_t, int32_t> styleOfListId;   // RTF list id -> list style index
    std::map<int32_t, int32_t> listIdOfOverride;  // override number -> RTF list id
    int32_t overrideNumber = -1;  // of the override being read, -1 before its ls word
    int32_t overrideListId = 0;
};

namespace {

// Creates the state on first use. ApplyRtfListToParagraph tests r->lists itself instead of calling
// this, so looking up a paragraph's list allocates nothing.
RtfListState* Lists(RtfReader* r) {
    if (!r->lists) r->lists = new RtfListState;
    return r->lists;
}

// Character values up to a ";": "\'hh" bytes and "\uN" characters are
// taken as their values, other control words skipped, braces kept as
// values (a level text may hold a group of its own).
int ReadRtfCharacterList(RtfReader* r, uint16_t* values, int count) {
    int n = 0;
    std::memset(values, 0, size_t(count) * sizeof(uint16_t));
    // A full array ends the loop without reading up to the ";", so what remains of a longer list
    // is left in the input.
    while (n < count) {
        uint16_t c = ReadRtfChar(r);
        if (c == 0 || c == 0xFFFF) break;
        if (c == ';') break;
        // Line breaks in the RTF source are layout and not content, so they don't count as values.
        if (c == '\r' || c == '\n') continue;
        if (c == '\\') {
            uint16_t d = ReadRtfChar(r);
            if (d == '\'') {
                int hi = RtfHexDigit(ReadRtfChar(r));
                int lo = RtfHexDigit(ReadRtfChar(r));
                values[n++] = uint16_t(hi * 16 + lo);
                continue;
            }
            if (d == 'u') {
                uint16_t e = ReadRtfChar(r);
                bool negative = e == '-';
                if (negative) e = ReadRtfChar(r);
                int32_t v = 0;
                bool any = false;
                while (e >= '0' && e <= '9') {
                    any = true;
                    if (v < 100000) v = v * 10 + (e - '0');
                    e = ReadRtfChar(r);
                }
                // A single space after the number is its delimiter and is swallowed. Other
                // characters belong to what follows and go back to the input.
                if (e != ' ') UnreadRtfChar(r);
                if (any) {
                    values[n++] = uint16_t(negative ? -v : v);
                    continue;
                }
                // "\u" followed by letters: another word, skipped.
                d = e;
            }
            while ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) d = ReadRtfChar(r);
            if (d == '-') d = ReadRtfChar(r);
            while (d >= '0' && d <= '9') d = ReadRtfChar(r);
            // For an escaped brace, d is the brace itself: none of the loops consumes it, so it is
            // pushed back here and taken as an ordinary value on the next turn.
            if (d != ' ') UnreadRtfChar(r);
            continue;
        }
        values[n++] = c;
    }
    return n;
}

// Gives null before the first level word and for levels past kListLevelCount. Callers test for it,
// so words of surplus levels are dropped instead of being written beyond the array.
RtfListLevelRecord* CurrentLevel(RtfReader* r) {
    RtfListState* s = Lists(r);
    if (s->levelNumber < 0 || s->levelNumber >= kListLevelCount) return nullptr;
    return &s->levels[s->levelNumber];
}

}  // namespace

// Handles one control word, chosen by its keyword index. Most words only store their parameter in
// the list state; the document is changed later by CommitRtfListDefinition. The level pointer is
// fetched before the switch, so it means the level already open when the word arrives.
int HandleRtfListTableWord(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    RtfListState* s = Lists(r);
    const int n = RtfParameter(r);
    RtfListLevelRecord* level = CurrentLevel(r);
    switch (r->keywordIndex) {
    case 374: return SetRtfDestination(r, kDestListTable);
    case 362: {
        SetRtfDestination(r, kDestList);
        s->listId = 0;
        s->simple = 0;
        s->name[0] = 0;
        // The levels still hold the previous list's values, and a word missing from this list must
        // fall back to the defaults and not to those.
        for (RtfListLevelRecord& l : s->levels) l = RtfListLevelRecord();
        s->levelNumber = -1;
        return 0;
    }
    case 364:
        if (g->destination == kDestList) s->listId = n;
        else if (g->destination == kDestOverride) {
            s->overrideListId = n;
            if (s->overrideNumber >= 0) s->listIdOfOverride[s->overrideNumber] = n;
        }
        return 0;
    case 373: s->simple = n; return 0;
    case 375:
    case 363:
    case 372: return 0;
    // The name is cut to leave room for its terminator, and an empty one makes the commit build a
    // generic name.
    case 366: {
        uint16_t values[256];
        int count = ReadRtfCharacterList(r, values, 256);
        int k = 0;
        for (int i = 0; i < count && k < kListStyleNameLength - 1; ++i) s->name[k++] = wchar_t(values[i]);
        s->name[k] = 0;
        return 0;
    }
    case 365: {
        SetRtfDestination(r, kDestListLevel);
        // Counts on even past the last level, where CurrentLevel gives null and the following
        // level words have no effect.
        ++s->levelNumber;
        // The level's formats start from the document's first format.
        if (r->document->charFormats.count > 0) g->charFormat = r->document->charFormats.items[0];
        return 0;
    }
    case 349: if (level) level->start = n; return 0;
    case 337: if (level) level->indent = n; return 0;
    case 348: if (level) level->space = n; return 0;
    case 341: if (level) level->format = n; return 0;
    case 342: if (level) level->farEastFormat = n; return 0;
    case 345: if (level) level->old = n; return 0;
    case 343: if (level) level->noRestart = n; return 0;
    case 350: {
        uint16_t values[32];
        // The text is read even when no level is open, so that its characters are consumed here
        // and not left in the input.
        int count = ReadRtfCharacterList(r, values, 32);
        if (level) {
            level->textCount = count;
            std::memcpy(level->text, values, sizeof values);
        }
        return 0;
    }
    case 344: {
        uint16_t values[9];
        // These values are read only to move past them; nothing is stored.
        ReadRtfCharacterList(r, values, 9);
        return 0;
    }
    case 338: if (level) level->justification = n; return 0;
    case 336: if (level) level->follow = n; return 0;
    case 339:
    case 346:
    case 347:
    case 340:
    case 368:
    case 369:
    case 370: return 0;
    case 371: return SetRtfDestination(r, kDestOverrideTable);
    case 367:
        SetRtfDestination(r, kDestOverride);
        s->overrideNumber = -1;
        s->overrideListId = 0;
        // Without this the number would still point at the last level of the last list, and level
        // words inside the override would change that record.
        s->levelNumber = -1;
        return 0;
    case 352: return SetRtfDestination(r, kDestOverrideLevel);
    case 376: return SetRtfDestination(r, kDestIgnored);  // the paragraph's list text
    // Stored one higher than given, so that 0 can mean that no level was named. Level 0 in the
    // text becomes 1, the numbering that ParaFormat::listLevel uses.
    case 318: g->listLevel = n + 1; return 0;
    case 380:
        if (g->destination == kDestOverride) {
            s->overrideNumber = n;
            // A zero id means that none has been read yet; the list id's own case then completes
            // the entry.
            if (s->overrideListId) s->listIdOfOverride[n] = s->overrideListId;
        } else {
            // Override 0 is a list where the table defines it; elsewhere
            // ls0 names none.
            if (n != 0 || s->listIdOfOverride.count(0)) g->listOverride = n + 1;
            // A list word without a level word means the first level.
            if (g->listLevel == 0) g->listLevel = 1;
        }
        return 0;
    default: return 1;
    }
}

// Takes over the formats collected in the level's group. It has to run while that group's state is
// still the current one, since charFormat and paraFormat are read from it.
int EndRtfListLevel(RtfReader* r) {
    RtfListLevelRecord* level = CurrentLevel(r);
    if (!level) return 0;
    level->charFormat = r->groupState->charFormat;
    level->paraFormat = r->groupState->paraFormat;
    level->paraFormat.markFormat = 0;
    level->formatsTaken = true;
    return 0;
}

// Turns the list just read into a ListStyle, adding one NumberingDef per level, and records the
// style's index under the RTF list id. Paragraphs reach it later through override number, list id
// and style index.
int CommitRtfListDefinition(RtfReader* r) {
    RtfListState* s = Lists(r);
    Document* doc = r->document;
    ListStyle style;
    // The zero fill also ends the name: neither wcsncpy nor _snwprintf writes a terminator when
    // the text fills the count it is given. Levels past the first of a simple list stay zero.
    std::memset(&style, 0, sizeof style);
    if (s->simple) style.flags |= kListStyleSingleLevel;
    if (s->name[0]) {
        std::wcsncpy(style.name, s->name, kListStyleNameLength - 1);
    } else {
        wchar_t base[40] = L"List";
        GetLanguageString(kTextGenericListName, base, 40);
        // The number is the count of list styles before this one is added, so a document that has
        // 3 gets a name ending in 3.
        _snwprintf(style.name, kListStyleNameLength - 1, L"%ls %d", base, doc->listStyles.count);
    }
    const int levels = s->simple ? 1 : kListLevelCount;
    for (int i = 0; i < levels; ++i) {
        const RtfListLevelRecord& l = s->levels[i];
        NumberingDef def;
        InitDefaultNumberingDef(doc, &def);
        def.type = kNumberingNumbered;
        def.start = int16_t(l.start);
        def.labelAlignment = l.justification == 1 || l.justification == 2 ? uint16_t(l.justification) : kLabelAlignLeft;
        // A far east format other than 0 wins over the plain one. Format 23 is a bullet and has no
        // number style.
        const int format = l.farEastFormat ? l.farEastFormat : l.format;
        if (format == 23) def.type = kNumberingBulletChar;
        else def.numberStyle = int16_t(NumberStyleOfFormatCode(format, NumberFormatSource::RtfListLevel));
        ListLevel& entry = style.levels[i];
        bool doubleSize = false;
        if (!l.old) {
            // The default label width, about 591, is used when the level has no hanging indent.
            def.indent = int16_t(MulDivRound(945, 5, 8));
            if (l.paraFormat.firstLineIndent < 0) def.indent = int16_t(-l.paraFormat.firstLineIndent);
            // The label starts where the text's left indent less the label width falls, but not
            // left of 0. Left 600 with first line -300 gives a label width of 300 and a level
            // indent of 300.
            const int offset = l.paraFormat.leftIndent - def.indent;
            entry.levelIndent = int16_t(offset > 0 ? offset : 0);
        } else {
            // Old levels carry their own measures in 1/1440 inch, and the document uses 1/1200
            // inch: 720 becomes 600.
            def.indent = int16_t(MulDivRound(l.space, 1200, 1440));
            entry.levelIndent = int16_t(MulDivRound(l.indent, 1200, 1440));
        }
        if (l.noRestart) entry.flags |= kListLevelPassHigher;
        // The level text: its first value counts the units after it.
        int count = l.textCount > 0 ? l.text[0] : 0;
        // The stated count is not relied on, since it may exceed what was read. Values 2, 0, "."
        // give two units, the number of level 0 and a dot; a stated 9 with the same three values
        // is cut to 2. An empty text gives -1 here, raised to 0 on the next line.
        if (count > l.textCount - 1) count = l.textCount - 1;
        if (count < 0) count = 0;
        if (def.type == kNumberingNumbered) {
            if (count > kListPatternLength) count = kListPatternLength;
            for (int k = 0; k < count; ++k) entry.pattern[k] = wchar_t(l.text[k + 1]);
            entry.patternLength = uint32_t(count);
            // A label followed by a space or nothing has no tab to the
            // hanging indent: the text follows it at once (a space behind
            // the label for the space). An empty one takes no room: the
            // text starts where the label would.
            if (l.follow != 0 && !l.old) {
                // With left 600 and first line -300, the level indent computed above was 300; an
                // empty label moves it to 600, where the text itself starts.
                if (count == 0) entry.levelIndent = int16_t(l.paraFormat.leftIndent > 0 ? l.paraFormat.leftIndent : 0);
                else if (l.follow == 1 && count < kListPatternLength) entry.pattern[entry.patternLength++] = L' ';
                def.indent = 0;
            }
        } else {
            uint16_t bullet = count > 0 ? l.text[1] : 0;
            // Symbol characters may come in the private range: 0xF0B7 is folded to 0xB7, so the
            // tests below need to know only the byte form.
            if (bullet >= 0xF020 && bullet <= 0xF0FF) bullet = uint16_t(bullet & 0xFF);
            const int font = l.charFormat.westernFont;
            // The font number may be negative or beyond the table. The face is then null, and the
            // bullet is treated as one of a text font with charset 0.
            const FontEntry* face = font >= 0 && font < doc->fonts.count ? &doc->fonts.items[font] : nullptr;
            const bool wingdings = face && _wcsicmp(face->name, L"Wingdings") == 0;
            // The level text keeps its bytes: a bullet byte of a text font is
            // a character of that font's code page (0x96 an en dash in 1252).
            if (bullet >= 0x80 && bullet <= 0xFF && !(face && (face->charset == 2 || wingdings ||
                                                                _wcsicmp(face->name, L"Symbol") == 0))) {
                const char byte = char(bullet);
                wchar_t unit = 0;
                // If the conversion fails or yields zero, the bullet keeps its byte value.
                if (MultiByteToWide(CodePageForCharsetOrDefault(r, face ? face->charset : 0), &byte, 1, &unit, 1) == 1 && unit)
                    bullet = uint16_t(unit);
            }
            def.character = bullet;
            // Bullets of Wingdings that have a drawn shape of their own are
            // drawn, whatever fonts the system has; two of them at twice the
            // level's size.
            if (!bullet) def.type = kBulletFilledCircle;
            else if (wingdings) {
                // The definition's type doubles as the kind of drawn bullet. Codes not listed keep
                // the character type and are shown as a character of the label's font.
                switch (bullet) {
                case 119: def.type = kBulletFilledDiamond; break;
                case 159: def.type = kBulletFilledCircle; break;
                case 161: def.type = kBulletHollowCircle; doubleSize = true; break;
                case 167: def.type = kBulletFilledSquare; break;
                case 178: def.type = kBulletHollowDiamond; doubleSize = true; break;
                case 250: def.type = kBulletHollowSquare; break;
                default: break;
                }
            }
        }
        if (l.formatsTaken && doc->charFormats.count > 0) {
            CharFormat base = doc->charFormats.items[0];
            CharFormat own = l.charFormat;
            // A negative font means none was set. Taking the base's font keeps it from counting as
            // a difference in the comparison below.
            if (own.westernFont < 0) own.westernFont = base.westernFont;
            if (doubleSize) own.westernSize = int16_t(own.westernSize * 2);
            // Only what differs from the document's first format goes into the attribute set. A
            // negative result leaves the default set in place.
            const int set = CharFormatAttributeDiff(doc, &base, &own);
            if (set >= 0) def.attributeSet = int16_t(set);
        }
        const int index = AddNumberingDef(doc, &def);
        // Index 0 stands for no definition here; BuildRtfNumberingDef tests for a definition above
        // 0 before it copies a label.
        entry.definition = int16_t(index < 0 ? 0 : index);
    }
    const int index = FindOrAddListStyle(doc, &style);
    // A style that could not be added gets no map entry, so paragraphs naming this list stay
    // without a list style.
    if (index > 0 && index < 0xFFFF) s->styleOfListId[s->listId] = index;
    return 0;
}

// Returns 1 when the paragraph got a list style and 0 with pf untouched. For override 3 and level
// 1 the group holds 4 and 2: override 3 gives the list id, the id gives the style index, and the
// paragraph gets that style at level 2.
int ApplyRtfListToParagraph(RtfReader* r, ParaFormat* pf) {
    RtfReaderGroupState* g = r->groupState;
    if (!g->listOverride || !r->lists) return 0;
    RtfListState* s = r->lists;
    auto o = s->listIdOfOverride.find(g->listOverride - 1);
    if (o == s->listIdOfOverride.end()) return 0;
    auto l = s->styleOfListId.find(o->second);
    if (l == s->styleOfListId.end()) return 0;
    pf->listStyle = int16_t(l->second);
    pf->listLevel = int16_t(g->listLevel > 0 ? g->listLevel : 1);
    return 1;
}

void FreeRtfLists(RtfReader* r) {
    delete r->lists;
    // Clearing the pointer makes a second call harmless and lets Lists start afresh.
    r->lists = nullptr;
}

// Fills a definition from a legacy level record; adding it to the document is left to the caller.
// With a style and a valid level, a number's label goes into that style's level pattern, otherwise
// into the definition's prefix and suffix. The type passed in may change to a bullet.
int BuildRtfNumberingDef(RtfReader* r, int type, const RtfLegacyLevel& l, NumberingDef* def, int level,
                         ListStyle* style, const CharFormat& base) {
    RtfReaderGroupState* g = r->groupState;
    Document* doc = r->document;
    InitDefaultNumberingDef(doc, def);
    def->type = uint16_t(type);
    def->indent = int16_t(MulDivRound(l.indent, 1200, 1440));
    // Legacy levels 11 and 12 have their type fixed by the caller, so the record's kind is not
    // consulted. For the others, kind 0 gives style 1 and kind 5 gives style 0; a kind outside 0
    // to 7 keeps the default style.
    if (g->legacyLevel != 11 && g->legacyLevel != 12) {
        static const int kStyles[] = {1, 4, 5, 2, 3, 0, 1, 0};
        if (l.kind >= 0 && l.kind <= 7) def->numberStyle = int16_t(kStyles[l.kind]);
        else if (l.kind == 23) def->type = kNumberingBulletChar;
    }
    def->start = int16_t(l.start);

    // The label's own attributes.
    CharAttributeSet set;
    InitCharAttributeSet(&set);
    // A given attribute clears its mask bits even when its value is 0, which keeps an explicit
    // "off" distinct from an attribute that was not mentioned.
    auto flag = [&](int32_t given, int32_t value, uint16_t bits, uint16_t mask) {
        if (!given) return;
        set.attrFlags = uint16_t(value ? set.attrFlags | bits : set.attrFlags & ~bits);
        set.attrMask = uint16_t(set.attrMask & ~mask);
    };
    if (l.boldGiven) {
        // The weight is a number spread over several bits, not a switch, so the old value is
        // cleared before 7 or 4 is put in.
        set.attrFlags = uint16_t((set.attrFlags & ~kCharWeightBits) | (l.bold ? 7 : 4));
        set.attrMask = uint16_t(set.attrMask & ~0x1);
    }
    flag(l.italicGiven, l.italic, kCharItalic, 0x4);
    flag(l.capsGiven, l.caps, 0x200, 0x10);
    flag(l.strikeGiven, l.strike, kCharStrike, 0x8);
    if (l.smallCapsGiven) set.bytes[0] = uint8_t(l.smallCaps ? 80 : 0);
    if (l.underlineGiven) {
        // The underline kind also fills a field of several bits: all of 0x70 is cleared, then kind
        // 3 sets 0x50. Kinds outside 1 to 4 set nothing, which means no underline.
        const uint16_t bits = l.underline == 1 || l.underline == 2 ? 0x10 : l.underline == 3 ? 0x50 : l.underline == 4 ? 0x20 : 0;
        set.attrFlags = uint16_t((set.attrFlags & ~0x70) | bits);
        set.attrMask = uint16_t(set.attrMask & ~0x42);
    }
    if (l.colourGiven) set.fields[2] = int16_t(RtfColourAt(r, l.colour));
    int font = -1;
    if (l.fontGiven) {
        font = GetRtfFontIndex(r, l.fontNumber);
        set.fields[0] = int16_t(font);
    }
    // Half points become 1/1200 inch: 24, which is 12 points, gives 200. Zero stands for no size
    // given.
    int size = l.sizeGiven ? MulDivRound(l.size, 1200, 144) : 0;

    if (def->type == kNumberingNumbered) {
        if (style && level >= 0 && level < kListLevelCount) {
            // The label: the level above's when asked for and numbered, the
            // text before, the number, the text after.
            ListLevel& entry = style->levels[level];
            wchar_t label[kListPatternLength + 1];
            int n = 0;
            // The level above must have been built already, as its finished pattern is copied. If
            // it is level 0, a dot, then level 1 with "." after its number becomes level 0, dot,
            // level 1, dot, shown as "1.2.".
            if (level > 0 && l.usePrevious) {
                const ListLevel& above = style->levels[level - 1];
                const NumberingDef* aboveDef = GetNumberingDef(doc, above.definition);
                if (above.definition > 0 && aboveDef && aboveDef->type == kNumberingNumbered)
                    for (uint32_t k = 0; k < above.patternLength && n < kListPatternLength; ++k) label[n++] = above.pattern[k];
            }
            for (const wchar_t* t = l.textBefore; *t && n < kListPatternLength; ++t) label[n++] = *t;
            // The number is stored as the level's index, not as a digit. For level 0 that is a
            // zero unit, so the pattern can't be handled as a terminated string and patternLength
            // has to carry its size.
            if (n < kListPatternLength) label[n++] = wchar_t(level);
            for (const wchar_t* t = l.textAfter; *t && n < kListPatternLength; ++t) label[n++] = *t;
            std::memcpy(entry.pattern, label, size_t(n) * sizeof(wchar_t));
            entry.patternLength = uint32_t(n);
        } else {
            std::wcsncpy(def->prefix, l.textBefore, kNumberingTextLength - 1);
            // wcsncpy leaves out the terminator when the text fills the count, so it is written
            // here.
            def->prefix[kNumberingTextLength - 1] = 0;
            std::wcsncpy(def->suffix, l.textAfter, kNumberingTextLength - 1);
            def->suffix[kNumberingTextLength - 1] = 0;
        }
    } else {
        uint16_t c = uint16_t(l.textBefore[0]);
        // Only the first character of the text before is the bullet; with none, the round bullet
        // U+2022 is used.
        def->character = c ? c : 0x2022;
        const wchar_t* face = font >= 0 && font < doc->fonts.count ? doc->fonts.items[font].name : L"";
        bool doubled = false;
        // Bullets of the symbol fonts become the document's own kinds; some
        // are drawn at twice the label's size.
        if (l.fontGiven && _wcsicmp(face, L"Wingdings") == 0) {
            // Private range codes are folded to their byte, so 0xF0A7 is tested as 167. The one
            // for 108 is left as it is, matches nothing below and stays a character bullet.
            const uint16_t b = c >= 0xF000 && c != 0xF000 + 108 ? uint16_t(c - 0xF000) : c;
            if (b == 108 || b == 159) def->type = 2;
            else if (b == 110 || b == 167) def->type = 7;
            else if (b == 111 || b == 250) def->type = 8;
            else if (b == 116 || b == 178) def->type = 6;
            else if (b == 117 || b == 119) def->type = 3;
            else if (b == 161) def->type = 5;
            doubled = b == 108 || b == 110 || b == 111 || b == 116 || b == 117 || b == 161 || b == 178;
        } else if (l.fontGiven && _wcsicmp(face, L"Symbol") == 0) {
            if (c == 168) def->type = 3, doubled = true;
            else if (c == 169) def->type = 7, doubled = true;
            else if (c == 170) def->type = 8, doubled = true;
            else if (c == 224) def->type = 6, doubled = true;
            else if (c == 176) def->type = 5;
            else if (c == 183) def->type = 2;
        }
        // If the label names no size of its own, the paragraph's base size is doubled: 200 gives
        // 400.
        if (doubled) size = 2 * (size ? size : base.westernSize);
    }
    if (size > 0) set.fields[1] = int16_t(size > 0x7FFF ? 0x7FFF : size);
    const int index = FindOrAddCharAttributeSet(doc, &set, -1);
    if (index >= 0) def->attributeSet = int16_t(index);
    return 1;
}

// Fills one level of an existing list style and adds its definition. Headings take the record from
// the current group, body levels from the section's records. Out of range indexes change nothing,
// and the result is 1 either way.
int BuildRtfListLevel(RtfReader* r, int styleIndex, int level, int allLevels, int heading, const CharFormat& base,
                      int leftIndent) {
    Document* doc = r->document;
    if (styleIndex <= 0 || styleIndex >= doc->listStyles.count || level < 0 || level >= kListLevelCount) return 1;
    ListStyle* style = doc->listStyles.items[styleIndex];
    int32_t* defs = heading ? r->headingLevelDefs : r->bodyLevelDefs;
    const RtfLegacyLevel& record = heading ? r->groupState->legacy : r->sectionLevels[level];
    ListLevel& entry = style->levels[level];
    if (!allLevels) {
        // For a single level the paragraph's indent decides: left 600 and a record indent of 360,
        // which is 300 after scaling, put the label at 300.
        const int offset = leftIndent - MulDivRound(record.indent, 1200, 1440);
        entry.levelIndent = int16_t(offset > 0 ? offset : 0);
    } else if (level == 0) {
        entry.levelIndent = 0;
    } else {
        // When all levels are built together, each starts where the text of the one above starts,
        // so they must be built in ascending order. Label widths of 300 give level indents of 0,
        // 300 and 600.
        const ListLevel& above = style->levels[level - 1];
        const NumberingDef* aboveDef = GetNumberingDef(doc, above.definition);
        entry.levelIndent = int16_t(above.levelIndent + (aboveDef ? aboveDef->indent : 0));
    }
    if (!record.usePrevious) entry.flags |= 1;
    NumberingDef def;
    BuildRtfNumberingDef(r, kNumberingNumbered, record, &def, level, style, base);
    const int index = AddNumberingDef(doc, &def);
    entry.definition = int16_t(index < 0 ? 0 : index);
    // A value other than 0 marks the level as built. After a failure it stays 0, and
    // ApplyRtfLegacyNumbering tries again at the next paragraph of that level.
    defs[level] = index < 0 ? 0 : index;
    return 1;
}

// Legacy levels 1 to 9 set the paragraph's list style and level and leave def alone. Levels 10 to
// 12 fill def and leave the paragraph alone. The result is 0 when no numbering applies.
int ApplyRtfLegacyNumbering(RtfReader* r, ParaFormat* pf, NumberingDef* def, const CharFormat& base) {
    RtfReaderGroupState* g = r->groupState;
    Document* doc = r->document;
    const int level = g->legacyLevel;
    if (level >= 10 && level <= 12) {
        const int type = level == 10 ? kNumberingNumbered : level == 11 ? kNumberingBulletChar : kNumberingSwitchedOff;
        return BuildRtfNumberingDef(r, type, g->legacy, def, -1, nullptr, base);
    }
    if (level < 0 || level > 9) return 0;
    if (level == 0) {
        // The body's outline numbering ends.
        r->bodyListStyle = 0;
        // With the index and the definitions cleared, the next numbered body paragraph goes
        // through the creation of a list style again. The headings' style is kept.
        std::memset(r->bodyLevelDefs, 0, sizeof r->bodyLevelDefs);
        return 0;
    }
    // A paragraph whose outline level equals its legacy level counts as a heading. Headings and
    // body text keep separate list styles, so neither disturbs the other's levels.
    const bool heading = pf->outlineLevel == level;
    // A reference, so that the index of a newly made style is kept in the reader for later
    // paragraphs.
    int32_t& styleIndex = heading ? r->headingListStyle : r->bodyListStyle;
    int32_t* defs = heading ? r->headingLevelDefs : r->bodyLevelDefs;
    if (styleIndex <= 0 || styleIndex >= doc->listStyles.count) {
        ListStyle style;
        std::memset(&style, 0, sizeof style);
        wchar_t name[40] = L"List";
        GetLanguageString(kTextGenericListName, name, 40);
        _snwprintf(style.name, kListStyleNameLength - 1, L"%ls %d", name, doc->listStyles.count);
        if (heading) style.flags |= kListStyleOutline;
        const int index = FindOrAddListStyle(doc, &style);
        // The paragraph stores the index in 16 signed bits, hence the upper limit. Zero means that
        // no style could be made, and the paragraph is then left unnumbered.
        styleIndex = index > 0 && index < 0x7FFF ? index : 0;
        std::memset(defs, 0, sizeof(int32_t) * kListLevelCount);
        // Body levels are all known from the section's records and are built at once. A heading's
        // record comes with its own paragraph, so its levels are built one by one as they first
        // appear.
        if (styleIndex && !heading)
            for (int i = 0; i < kListLevelCount; ++i) BuildRtfListLevel(r, styleIndex, i, 1, 0, base, pf->leftIndent);
    }
    if (!styleIndex) return 0;
    // Reached for a heading level on its first use, and for a body level whose definition could
    // not be added before.
    if (!defs[level - 1]) BuildRtfListLevel(r, styleIndex, level - 1, 0, heading ? 1 : 0, base, pf->leftIndent);
    pf->listStyle = int16_t(styleIndex);
    pf->listLevel = int16_t(level);
    return 1;
}
