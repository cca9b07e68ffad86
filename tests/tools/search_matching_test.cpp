/*
 * Checks how typed search text becomes a pattern and how patterns and formats are matched against
 * a document. Typed text is first translated into units, with small numbers standing for special
 * characters, and a search then runs over a story forward or backward from a position. Hits are
 * compared as paragraph and offset pairs, where offsets count stored units, format instructions
 * included. The later tests call the comparisons of character, paragraph, numbering and tab
 * formats directly. Throughout, a searched format asks only for what it sets; whatever it leaves
 * not set matches anything.
 */
#include "tools/search_matching.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/format_state.h"
#include "docmodel/tab_list.h"
#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"

namespace {

// Collects the translated units up to the closing zero. `findMode` is 1 for the text to find and 0
// for the replacement.
std::vector<uint16_t> Translate(const wchar_t* text, int findMode) {
    uint16_t out[64];
    TranslateSearchCodes(out, 64, text, findMode);
    std::vector<uint16_t> v;
    for (int i = 0; out[i]; ++i) v.push_back(out[i]);
    return v;
}

// The wildcards `^?`, `^#` and `^$` become codes only in find mode, as 8, 7 and 6; a replacement
// keeps them as typed. The codes for real characters and for objects, fields and quotes are the
// same in both modes. An unknown letter after `^` leaves both characters in place.
TEST(SearchCodes, TranslateInFindAndReplaceMode) {
    struct Case {
        const wchar_t* typed;
        std::vector<uint16_t> find;
        std::vector<uint16_t> replace;
    };
    const Case cases[] = {
        {L"a^tb", {'a', 9, 'b'}, {'a', 9, 'b'}},
        {L"^z^a^o^f^q", {10, 13, 14, 15, 16}, {10, 13, 14, 15, 16}},
        {L"^^", {'^'}, {'^'}},
        {L"^?^#^$", {8, 7, 6}, {'^', '?', '^', '#', '^', '$'}},
        {L"^T", {'^', 'T'}, {'^', 'T'}},  // codes are lower case only
        {L"^x", {'^', 'x'}, {'^', 'x'}},
        {L"ab^", {'a', 'b', '^'}, {'a', 'b', '^'}},  // a trailing "^" stays
        {L"", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(c.typed, 1), c.find) << "find: " << std::wstring(c.typed).size();
        EXPECT_EQ(Translate(c.typed, 0), c.replace);
    }
}

// Only the low byte of a character is looked at, so a character outside Latin-1 counts as a letter
// or not by chance of that byte.
TEST(SearchCodes, SearchLetterReadsTheLowByte) {
    struct Case {
        wchar_t c;
        int letter;
    };
    const Case cases[] = {{L'a', 1}, {L'Z', 1}, {0xE4, 1}, {0xD6, 1}, {0xDF, 1}, {L'5', 0}, {L' ', 0},
                          {0x0141, 1},  // low byte 0x41 'A'
                          {0x4E2D, 0}};  // low byte 0x2D '-'
    for (const Case& c : cases) EXPECT_EQ(IsSearchLetter(c.c), c.letter) << int(c.c);
}

// One story built from unit runs, searched with the matchers directly.
struct MatchDocument {
    // Declared before `paras`, so the document exists when the constructor appends to it.
    EditingFixture f;
    // In story order; the position in this list is the paragraph number that Find prints.
    std::vector<Paragraph*> paras;
    explicit MatchDocument(const std::vector<std::vector<uint16_t>>& texts) {
        for (const auto& t : texts) paras.push_back(AppendTestParagraph(f.doc, &f.doc->body, t));
    }
    // The hit as "p:start-p:end", or "none".
    std::string Find(const wchar_t* typed, bool backward, const TextPosition& from, SearchMatchData d) {
        // Translates the typed text, searches the body and writes the hit as text. `d` is a copy,
        // so the caller's options can serve several searches and keep their null pattern.
        uint16_t pattern[64];
        TranslateSearchCodes(pattern, 64, typed, 1);
        // An empty text gives no pattern at all, which makes it a search for the format alone.
        d.pattern = pattern[0] ? pattern : nullptr;
        // Set before each search, so that a 0 afterwards comes from this search and not from an
        // earlier one.
        d.hitReplaceable = 1;
        SearchRange out{};
        const int found = backward ? SearchBackward(&f.doc->body, &from, &d, &out)
                                   : SearchForward(&f.doc->body, &from, &d, &out);
        // Kept in the object because `d` ends with this call; the tests read it after Find.
        replaceable = d.hitReplaceable;
        if (!found) return "none";
        return std::to_string(Index(out.start.paragraph)) + ":" + std::to_string(out.start.offset) + "-" +
               std::to_string(Index(out.end.paragraph)) + ":" + std::to_string(out.end.offset);
    }
    // A paragraph that is not one of the test's own gives -1, which shows up in the hit text as a
    // mismatch.
    int Index(const Paragraph* p) const {
        for (size_t i = 0; i < paras.size(); ++i)
            if (paras[i] == p) return int(i);
        return -1;
    }
    TextPosition Start() const { return TextPosition{paras.front(), 0, 0, 0}; }
    // Behind the last unit of the last paragraph, so a backward search can find a hit that ends
    // there.
    TextPosition End() const { return TextPosition{paras.back(), paras.back()->length, 0, 0}; }
    int replaceable = 1;
};

// Fills SearchMatchData by position, so the order of its members matters here. Options(1) ignores
// case, Options(0, 1) takes whole words only, Options(0, 0, 1) searches as a replacement would.
SearchMatchData Options(int ignoreCase = 0, int wholeWords = 0, int replacing = 0) {
    return SearchMatchData{nullptr, nullptr, nullptr, ignoreCase, wholeWords, replacing, 1};
}

// The whole field counts as one character in a pattern but as 8 units in offsets: a, field, b is a
// hit from 0 to 10.
std::vector<uint16_t> Field() { return FieldEscape(24, Units(L"xy")); }  // 8 units

TEST(SearchMatching, TextAndCodes) {
    struct Case {
        const char* what;
        std::vector<std::vector<uint16_t>> paras;
        const wchar_t* typed;
        SearchMatchData options;
        std::string forward;
        std::string backward;  // from the end of the last paragraph
    };
    // A format instruction of four units. In "xa", instruction, "by" the b stands at offset 6, so
    // "ab" is found from 1 to 7 although it is two characters.
    const std::vector<uint16_t> bold = FormatEscape(8, 7);
    const Case cases[] = {
        {"plain", {Units(L"the cat sat")}, L"cat", Options(), "0:4-0:7", "0:4-0:7"},
        {"across a format change", {Concat({Units(L"xa"), bold, Units(L"by")})}, L"ab", Options(), "0:1-0:7", "0:1-0:7"},
        {"the tab that ends a run", {Units(L"x\ty")}, L"^t", Options(), "0:1-0:2", "0:1-0:2"},
        {"line break", {Units(L"x\ny")}, L"x^z", Options(), "0:0-0:2", "0:0-0:2"},
        {"paragraph mark", {Units(L"ab"), Units(L"cd")}, L"b^ac", Options(), "0:1-1:1", "0:1-1:1"},
        {"any character is no line break", {Units(L"a\nb")}, L"a^?b", Options(), "none", "none"},
        {"any character takes a tab", {Units(L"a\tb")}, L"a^?b", Options(), "0:0-0:3", "0:0-0:3"},
        {"any character is no paragraph mark", {Units(L"a"), Units(L"b")}, L"a^?b", Options(), "none", "none"},
        {"a field is one character", {Concat({Units(L"a"), Field(), Units(L"b")})}, L"a^fb", Options(), "0:0-0:10", "0:0-0:10"},
        {"a letter directly before a field", {Concat({Units(L"ba"), Field()})}, L"a^f", Options(), "0:1-0:10", "0:1-0:10"},
        {"an object", {Concat({Units(L"a"), ObjectEscape(77, 1)})}, L"^o", Options(), "0:1-0:6", "0:1-0:6"},
        {"any digit", {Units(L"ab12")}, L"^#^#", Options(), "0:2-0:4", "0:2-0:4"},
        {"any letter: umlauts", {{L'x', 0xE4, 0xD6}}, L"^$^$", Options(), "0:0-0:2", "0:1-0:3"},
        {"case matters", {Units(L"Word word")}, L"WORD", Options(), "none", "none"},
        {"ignoring case", {Units(L"a Word")}, L"WORD", Options(1), "0:2-0:6", "0:2-0:6"},
        {"whole word: not inside longer words", {Units(L"concat cats 2cat")}, L"cat", Options(0, 1), "none", "none"},
        {"whole word: before a full stop", {Units(L"concat cat.")}, L"cat", Options(0, 1), "0:7-0:10", "0:7-0:10"},
        {"whole word: behind a format instruction at the start", {Concat({bold, Units(L"cat x")})}, L"cat", Options(0, 1),
         "0:4-0:7", "0:4-0:7"},
        {"typographic quotes only", {Units(L"\"a\" \x201C" L"b\x201D")}, L"^qb", Options(), "0:4-0:6", "0:4-0:6"},
    };
    for (const Case& c : cases) {
        // A new document for each row, so offsets and paragraph numbers always start at 0.
        MatchDocument m(c.paras);
        EXPECT_EQ(m.Find(c.typed, false, m.Start(), c.options), c.forward) << c.what << " (forward)";
        EXPECT_EQ(m.Find(c.typed, true, m.End(), c.options), c.backward) << c.what << " (backward)";
    }
}

TEST(SearchMatching, ParagraphMarksThatMatchNothingWhileReplacing) {
    // The last mark of a story: found and not replaceable while finding,
    // not there at all while replacing.
    MatchDocument last({Units(L"ab")});
    // With no paragraph behind the mark, the hit ends at the end of the same paragraph, 0:2. An
    // ordinary mark ends at the start of the next paragraph, as in 0:1-1:0 below.
    EXPECT_EQ(last.Find(L"b^a", false, last.Start(), Options()), "0:1-0:2");
    // Reads what the search just before left behind, so it has to stand directly after it.
    EXPECT_EQ(last.replaceable, 0);
    EXPECT_EQ(last.Find(L"b^a", false, last.Start(), Options(0, 0, 1)), "none");
    EXPECT_EQ(last.Find(L"b^a", true, last.End(), Options(0, 0, 1)), "none");
    // A mark in front of a table (an object paragraph) likewise.
    MatchDocument table({Units(L"ab"), ObjectEscape(9), Units(L"c")});
    // The flag makes this an object paragraph. The object's units alone would only be an object
    // within ordinary text.
    table.paras[1]->flags |= kParaObject;
    EXPECT_EQ(table.Find(L"b^a", false, table.Start(), Options(0, 0, 1)), "none");
    // An ordinary mark is replaceable.
    MatchDocument plain({Units(L"ab"), Units(L"c")});
    EXPECT_EQ(plain.Find(L"b^a", false, plain.Start(), Options(0, 0, 1)), "0:1-1:0");
    EXPECT_EQ(plain.replaceable, 1);
}

TEST(SearchMatching, HiddenParagraphsAndStoryStart) {
    MatchDocument m({Units(L"ab"), Units(L"x"), Units(L"c")});
    // The pattern runs over three paragraphs: b, mark, any character, mark, c. It ends behind the
    // c, hence 2:1.
    EXPECT_EQ(m.Find(L"b^a^?^ac", false, m.Start(), Options()), "0:1-2:1");
    m.paras[1]->flags2 |= kParaHidden;
    EXPECT_EQ(m.Find(L"b^a^?^ac", false, m.Start(), Options()), "none") << "a hidden paragraph breaks the hit";
    EXPECT_EQ(m.Find(L"x", false, m.Start(), Options()), "none") << "and is passed over";
    EXPECT_EQ(m.Find(L"a", true, m.Start(), Options()), "none") << "backward from the start: at once none";
    // From within the text: forward finds at the start, backward before it.
    const TextPosition mid{m.paras[0], 1, 0, 0};
    EXPECT_EQ(m.Find(L"b", false, mid, Options()), "0:1-0:2");
    EXPECT_EQ(m.Find(L"b", true, mid, Options()), "none");
}

// Starts from a searched format that asks for bold alone and an actual format with everything set;
// each row changes one or both. A set mask bit means that attribute is not set: in the searched
// format it is not asked for, in the text it cannot contradict.
TEST(SearchMatching, CharacterFormatComparisons) {
    CharFormat bold;
    InitCharFormat(&bold);
    bold.attrFlags = 7;
    // Clears just the lowest bit, so bold is the single attribute asked for.
    bold.attrMask = uint16_t(0xFFFF & ~0x0001);
    CharFormat actual;
    InitCharFormat(&actual);
    // No attribute of the text is left open, so a difference in one that is asked for counts.
    actual.attrMask = 0;
    actual.extraMask = 0;
    // Definite values, to be compared when a row sets the same member in the searched format. The
    // style stays not asked for and matches 3 as well as 9.
    actual.charStyle = 3;
    actual.westernSize = 200;
    actual.widthScaling = 100;
    actual.baselineShift = 0;
    struct Case {
        const char* what;
        // Works on copies of both formats, so no row sees the changes of another.
        void (*change)(CharFormat* searched, CharFormat* actual);
        int matches;
    };
    const Case cases[] = {
        {"bold against normal", [](CharFormat*, CharFormat*) {}, 0},
        {"bold against bold", [](CharFormat*, CharFormat* a) { a->attrFlags = 7; }, 1},
        {"bold against bold italic", [](CharFormat*, CharFormat* a) { a->attrFlags = 7 | 0x80; }, 1},
        {"italic asked, not there", [](CharFormat* s, CharFormat* a) {
             a->attrFlags = 7;
             // Asking takes two steps: the flag gives the wanted value and the cleared mask bit
             // makes it count. With the mask bit still set the row would match.
             s->attrFlags |= 0x80;
             s->attrMask &= uint16_t(~0x0004);
         }, 0},
        {"size asked and equal", [](CharFormat* s, CharFormat* a) { a->attrFlags = 7; s->westernSize = 200; }, 1},
        {"size asked and different", [](CharFormat* s, CharFormat* a) { a->attrFlags = 7; s->westernSize = 167; }, 0},
        {"style not set matches any", [](CharFormat*, CharFormat* a) { a->attrFlags = 7; a->charStyle = 9; }, 1},
        {"width byte asked", [](CharFormat* s, CharFormat* a) { a->attrFlags = 7; s->widthScaling = 90; }, 0},
        {"shift asked", [](CharFormat* s, CharFormat* a) { a->attrFlags = 7; s->baselineShift = 30; }, 0},
        {"second word attribute asked", [](CharFormat* s, CharFormat* a) {
             a->attrFlags = 7;
             // The second word of attributes has its own mask and follows the same rule as the
             // first.
             s->extraFlags = 0x04;
             s->extraMask = uint16_t(~0x04);
         }, 0},
        {"an attribute the text leaves not set", [](CharFormat*, CharFormat* a) { a->attrMask = 0x0001; }, 1},
    };
    for (const Case& c : cases) {
        CharFormat s = bold, a = actual;
        c.change(&s, &a);
        EXPECT_EQ(CharFormatMatches(&s, &a), c.matches) << c.what;
    }
}

TEST(SearchMatching, FlagGroups) {
    // Two groups, bits 0 and 1 and bits 2 and 3, each with its own not-set bit below. A group fits
    // when its bits are equal or either side marks it as not set.
    const uint16_t masks[2] = {0x03, 0x0C};
    const uint16_t notSet[2] = {0x01, 0x02};
    EXPECT_EQ(FlagGroupsCompatible(0x01, 0, 0x01, 0, masks, notSet, 2), 1);
    EXPECT_EQ(FlagGroupsCompatible(0x01, 0, 0x02, 0, masks, notSet, 2), 0);
    EXPECT_EQ(FlagGroupsCompatible(0x01, 0x01, 0x02, 0, masks, notSet, 2), 1) << "not set on one side";
    // The second group differs, 0x04 against 0x08, but 0x02 on the right marks it as not set, so
    // it fits.
    EXPECT_EQ(FlagGroupsCompatible(0x04, 0, 0x08, 0x02, masks, notSet, 2), 1);
    // The first group is equal and the second differs with nothing marked as not set. One group
    // that does not fit is enough to refuse.
    EXPECT_EQ(FlagGroupsCompatible(0x05, 0, 0x09, 0, masks, notSet, 2), 0);
}

TEST(SearchMatching, FormatWithoutTextFindsTheWholeStretch) {
    // "ab" normal, "cde" bold, "fg" normal: a search for bold alone selects "cde".
    MatchDocument m({Concat({Units(L"ab"), FormatEscape(8, 7), Units(L"cde"), FormatEscape(8, 4), Units(L"fg")})});
    CharFormat bold;
    InitCharFormat(&bold);
    bold.attrFlags = 7;
    bold.attrMask = uint16_t(~0x0001);
    SearchMatchData d = Options();
    d.charFormat = &bold;
    // Two letters and a four-unit instruction come before the bold stretch, which puts its start
    // at 6. The hit covers the whole stretch in both directions, not one character.
    EXPECT_EQ(m.Find(L"", false, m.Start(), d), "0:6-0:9");
    EXPECT_EQ(m.Find(L"", true, m.End(), d), "0:6-0:9");
    EXPECT_EQ(m.Find(L"d", false, m.Start(), d), "0:7-0:8") << "text that carries the format";
    // The letter is there at offset 1 but is not bold; text and format must both fit.
    EXPECT_EQ(m.Find(L"b", false, m.Start(), d), "none") << "text without it";
}

// A numbered, tabbed, bordered paragraph with a format record, against
// searched states that ask for one part each.
TEST(SearchMatching, ParagraphFormatParts) {
    EditingFixture f;
    Document* doc = f.doc;
    // A copy that is changed and compared directly; no paragraph of the document uses it. Its
    // parts do go into the document's tables, since the format refers to them by index.
    ParaFormat p = doc->paraFormats.items[0];
    p.flags = uint16_t((p.flags & ~0x0003) | 1);  // centred
    // Everything in the paragraph counts as set, so each part a row asks for meets a definite
    // value.
    p.mask = 0;
    NumberingDef numbering;
    InitDefaultNumberingDef(doc, &numbering);
    numbering.type = kNumberingNumbered;
    std::wcscpy(numbering.prefix, L"(");
    std::wcscpy(numbering.suffix, L")");
    CharAttributeSet boldSet;
    InitCharAttributeSet(&boldSet);
    boldSet.attrFlags = 7;
    boldSet.attrMask = uint16_t(~0x0001);
    // The label's attributes are stored first, because the numbering definition holds their index
    // and is itself added by the next line.
    numbering.attributeSet = int16_t(FindOrAddCharAttributeSet(doc, &boldSet, -1));
    p.numberingDef = int16_t(AddNumberingDef(doc, &numbering));
    TabStop stops[2] = {{0, 0, 720}, {1, 3, 2400}};
    const TabList tabs{2, kNotSet16, stops};
    p.tabList = int16_t(FindOrAddTabList(doc, &tabs));
    BorderFormat border;
    InitBorderFormatNotSet(&border);
    border.borders.top = BorderLine{1, 0, 15, 0, 0, 0};
    // The other lines get an empty value in place of not set, so the border is fully known: a top
    // line and no others.
    border.borders.bottom = border.borders.left = border.borders.right = border.between = BorderLine{};
    p.borderFormat = int16_t(FindOrAddBorderFormat(doc, &border));
    FormatRecord record;
    MakeDefaultFormatRecord(doc, &record);
    record.flags = 1;
    record.values[0] = 3;
    p.formatRecord = int16_t(FindOrAddFormatRecord(doc, &record));
    // A negative index would leave the paragraph without that part, and the rows below would say
    // nothing about it.
    ASSERT_GE(p.numberingDef, 0);
    ASSERT_GE(p.tabList, 0);
    ASSERT_GE(p.borderFormat, 0);
    ASSERT_GE(p.formatRecord, 0);

    struct Case {
        const char* what;
        void (*ask)(FormatState* s);
        int matches;
    };
    // Static, because the rows are plain function pointers: a lambda converted to one cannot
    // capture a local, but it may name a static.
    static TabStop kept[1] = {{1, 3, 2400}};
    static TabStop other[1] = {{0, 0, 900}};
    static TabList keptList{1, kNotSet16, kept};
    static TabList otherList{1, kNotSet16, other};
    const Case cases[] = {
        {"nothing asked", [](FormatState*) {}, 1},
        {"its alignment", [](FormatState* s) { s->para.flags = 1, s->para.mask = uint16_t(~0x0001); }, 1},
        {"another alignment", [](FormatState* s) { s->para.flags = 2, s->para.mask = uint16_t(~0x0001); }, 0},
        {"numbered with its texts", [](FormatState* s) {
             // Only the type and the prefix are asked for. The suffix stays not set and is not
             // compared.
             s->numbering.type = kNumberingNumbered;
             std::wcscpy(s->numbering.prefix, L"(");
         }, 1},
        {"numbered with other texts", [](FormatState* s) { std::wcscpy(s->numbering.suffix, L"."); }, 0},
        {"bullets", [](FormatState* s) { s->numbering.type = kNumberingBulletChar; }, 0},
        {"a bold label", [](FormatState* s) {
             // The label's look is asked for in numberingAttributes, apart from the numbering
             // itself, and is compared with the attribute set the definition refers to.
             s->numberingAttributes.attrFlags = 7;
             s->numberingAttributes.attrMask = uint16_t(~0x0001);
         }, 1},
        {"an italic label", [](FormatState* s) {
             s->numberingAttributes.attrFlags = 0x80;
             s->numberingAttributes.attrMask = uint16_t(~0x0004);
         }, 0},
        {"one of its tab stops", [](FormatState* s) { s->tabs = &keptList; }, 1},
        {"a stop it lacks", [](FormatState* s) { s->tabs = &otherList; }, 0},
        {"its top line", [](FormatState* s) { s->border.borders.top = BorderLine{1, 0, 15, 0, 0, 0}; }, 1},
        {"a double top line", [](FormatState* s) { s->border.borders.top = BorderLine{2, 0, 15, 0, 0, 0}; }, 0},
        {"its record's kind and value", [](FormatState* s) {
             s->record.flags = 1;
             s->record.values[0] = 3;
         }, 1},
        {"another kind", [](FormatState* s) { s->record.flags = 2; }, 0},
        {"another value, any kind", [](FormatState* s) { s->record.values[0] = 4; }, 0},
        {"the record's text in another size", [](FormatState* s) { s->recordAttributes.fields[2] = 300; }, 0},
    };
    for (const Case& c : cases) {
        // A state made anew for each row, in which nothing is asked for until `ask` sets one part.
        FormatState s;
        InitFormatState(doc, &s);
        c.ask(&s);
        EXPECT_EQ(ParaFormatMatches(doc, &p, &s), c.matches) << c.what;
        s.tabs = nullptr;  // the lists are the test's
        FreeFormatState(&s);
    }
}

// Calls the numbering and tab comparisons on their own, without a document. `asked` is changed
// step by step, so the order of the checks matters.
TEST(SearchMatching, NumberingAndTabPieces) {
    NumberingDef bullet{};
    InitNumberingDef(&bullet);
    bullet.type = 3;
    bullet.indent = 360;
    NumberingDef asked{};
    InitNumberingDef(&asked);
    EXPECT_EQ(NumberingMatches(&bullet, &asked), 1) << "nothing asked";
    asked.indent = 360;
    EXPECT_EQ(NumberingMatches(&bullet, &asked), 1);
    asked.indent = 400;
    EXPECT_EQ(NumberingMatches(&bullet, &asked), 0) << "a bullet's indent";
    // Taken back to not set, so the wrong indent from the check before cannot cause the mismatch
    // and the shape alone decides.
    asked.indent = kNotSet16;
    asked.type = 5;
    EXPECT_EQ(NumberingMatches(&bullet, &asked), 0) << "another bullet shape";

    TabStop have[2] = {{0, 0, 720}, {2, 1, 1440}};
    const TabList list{2, 300, have};
    // The second stop differs from `same` in its middle member only, 0 against 1, while the
    // position 1440 is equal.
    TabStop same[1] = {{2, 1, 1440}}, leader[1] = {{2, 0, 1440}};
    // `distance` asks for no stops, only for a default distance of 200 against the list's 300.
    const TabList sameList{1, kNotSet16, same}, leaderList{1, kNotSet16, leader}, distance{0, 200, nullptr};
    EXPECT_EQ(TabListContains(&list, &sameList), 1);
    EXPECT_EQ(TabListContains(&list, &leaderList), 0) << "a stop matches byte for byte";
    EXPECT_EQ(TabListContains(&list, &distance), 0) << "another default distance";
    // A null list has nothing to offer, so it fails as soon as a stop is asked for.
    EXPECT_EQ(TabListContains(nullptr, &sameList), 0) << "a paragraph without stops";
}

}  // namespace
