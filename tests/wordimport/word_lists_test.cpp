// Lists of imported Word files: each list paragraph's list style, level,
// label kind, number style, start and label pattern.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "nativefmt/load_dispatch.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_test_files.h"
#include "tests/wordimport/word_test_support.h"
#include "wordformat/word_colour_convert.h"
#include "wordformat/word_font_record.h"
#include "wordformat/word_list_tables.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_string_tables.h"
#include "wordimport/word_importer.h"

namespace {

// "list.level type/style/start/pattern" of a list paragraph, lists
// numbered in the order they first appear; the pattern's level numbers
// shown as '#' and the level.
std::wstring DescribeList(const Document* doc, const ParaFormat& f, std::map<int, int>* order) {
    if (f.listStyle <= 0 || f.listStyle >= doc->listStyles.count) return L"-";
    const ListStyle* style = doc->listStyles.items[f.listStyle];
    if (!order->count(f.listStyle)) (*order)[f.listStyle] = int(order->size());
    const ListLevel& level = style->levels[f.listLevel - 1];
    const NumberingDef& def = doc->numberingDefs.items[level.definition];
    std::wstring pattern;
    for (uint32_t i = 0; i < level.patternLength; ++i)
        pattern += level.pattern[i] < 9 ? std::wstring(L"#") + wchar_t(L'1' + level.pattern[i]) : std::wstring(1, level.pattern[i]);
    return std::to_wstring((*order)[f.listStyle]) + L"." + std::to_wstring(f.listLevel) + L" " +
           std::to_wstring(def.type) + L"/" + std::to_wstring(def.numberStyle) + L"/" + std::to_wstring(def.start) +
           L"/" + pattern;
}

// A corpus Word file loaded as a user opens it, its questions answered No.
OwnedDocument LoadCorpusWord(const wchar_t* name, int32_t* result) {
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    return LoadAsWord(WordCorpusFile(name), result);
}

}  // namespace

// Expected values were read from each file's list tables (LSTF, LVL) and
// overrides (LFO) and the ilfo and ilvl of each paragraph's PAPX.
TEST(WordLists, CorpusParagraphLists) {
    if (!HaveWordCorpus())
        GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    struct Case {
        const wchar_t* file;
        std::map<std::wstring, std::wstring> expected;  // paragraph text -> list
    };
    const Case cases[] = {
        {L"doc/poi_Lists.doc",
         {
             // Bullets: 0xF0B7 and 0xF0FC are drawn with their font (4), 0xF0A7 is built in (7).
             {L"Unordered list 1", L"0.1 4/0/1/"},
             {L"UL 3", L"0.1 4/0/1/"},
             {L"Ordered list 1", L"1.1 10/1/1/#1."},
             {L"Tick 1", L"2.1 4/0/1/"},
             {L"ML 1:1", L"3.1 4/0/1/"},
             {L"ML 2:3", L"3.2 4/0/1/"},
             {L"ML 3:1", L"3.3 7/0/1/"},
             {L"ML 5:2", L"3.5 4/0/1/"},
             {L"OL 2.1", L"4.2 10/1/1/#1.#2."},
             {L"OL 2.2.2.1", L"4.4 10/1/1/#1.#2.#3.#4."},
             {L"OL 2.2.3", L"4.3 10/1/1/#1.#2.#3."},
         }},
        // Numbered with the heavenly stems (format 30).
        {L"doc/lo_cjklist30.doc", {{L"Numbered List Example", L"0.1 10/8/1/#1."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        OwnedDocument doc(NewDocument(nullptr, 0));
        wchar_t path[261];
        wcsncpy(path, WordCorpusFile(c.file).c_str(), 260);
        path[260] = 0;
        ASSERT_EQ(1, LoadDocumentByType(doc.get(), path, kTypeWord, 1));
        std::map<int, int> order;
        std::map<std::wstring, std::wstring> got;
        std::map<std::wstring, int> indent;
        for (Paragraph* p = doc->body.first; p && p->next; p = p->next) {
            std::wstring text = VisibleText(p);
            indent[text] = doc->paraFormats.items[p->paraFormat].leftIndent;
            const std::wstring list = DescribeList(doc.get(), doc->paraFormats.items[p->paraFormat], &order);
            for (const auto& e : c.expected)
                if (text.compare(0, e.first.size(), e.first) == 0 && (text.size() == e.first.size() || e.first.size() > 16))
                    got[e.first] = list;
        }
        for (const auto& e : c.expected) EXPECT_EQ(e.second, got[e.first]) << std::string(e.first.begin(), e.first.end());
        // Paragraphs without indents after their list reference take the
        // level's: each level further in.
        if (indent.count(L"ML 1:1")) {
            EXPECT_LT(indent[L"ML 1:1"], indent[L"ML 2:1"]);
            EXPECT_LT(indent[L"ML 2:1"], indent[L"ML 3:1"]);
            EXPECT_LT(indent[L"ML 4:1"], indent[L"ML 5:1"]);
            EXPECT_EQ(indent[L"ML 2:1"], indent[L"ML 2:4"]);
        }
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

TEST(WordLists, Word6ParagraphNumbering) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.version = 6;
    auto numbered = [](uint8_t level) {
        Pap pap;
        pap.nLvlAnm = level;
        pap.anld.anlv.nfc = 1;
        pap.anld.anlv.cxchTextBefore = 1;
        pap.anld.anlv.cxchTextAfter = 1;
        pap.anld.anlv.iStartAt = 3;
        pap.anld.anlv.dxaIndent = 360;
        pap.anld.rgxch[0] = '(';
        pap.anld.rgxch[1] = ')';
        return pap;
    };
    Pap pap = numbered(10);
    int index = ConvertAutoNumbering(&im, &pap, 0);
    ASSERT_GT(index, 0);
    const NumberingDef* def = &doc->numberingDefs.items[index];
    EXPECT_EQ(10, def->type);
    EXPECT_EQ(4, def->numberStyle);  // upper-case roman
    EXPECT_EQ(3, def->start);
    EXPECT_EQ(300, def->indent);
    EXPECT_STREQ(L"(", def->prefix);
    EXPECT_STREQ(L")", def->suffix);

    pap = numbered(12);  // numbered, label not shown
    index = ConvertAutoNumbering(&im, &pap, 0);
    ASSERT_GT(index, 0);
    EXPECT_EQ(11, doc->numberingDefs.items[index].type);

    pap = numbered(11);  // a bullet
    pap.anld.rgxch[0] = 0xB7;
    index = ConvertAutoNumbering(&im, &pap, 0);
    ASSERT_GT(index, 0);
    EXPECT_EQ(4, doc->numberingDefs.items[index].type);
    EXPECT_EQ(0xB7, doc->numberingDefs.items[index].character);
    im.emptyParagraph = 1;  // on an empty paragraph it shows nothing
    pap = numbered(11);
    EXPECT_EQ(0, ConvertAutoNumbering(&im, &pap, 0));
    im.emptyParagraph = 0;

    pap = numbered(0);  // no numbering: the record is cleared
    EXPECT_EQ(0, ConvertAutoNumbering(&im, &pap, 0));
    EXPECT_EQ(0, pap.anld.anlv.nfc);
}

// The label of a Word 6/95 number or bullet carries the character settings
// its level sets (and nothing else); a bullet in Wingdings becomes its
// built-in symbol, two of them at twice the paragraph style's text size.
TEST(WordLists, Word6LabelCharacterFormats) {
    ScratchFontTable table;
    WordFontTable* fonts = table.Make({{L"Arial", 0}, {L"wingdings", 2}, {L"Symbol", 2}});
    ASSERT_NE(nullptr, fonts);

    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.version = 6;
    im.fontTable = fonts;
    // The paragraph style's mark format is 12 pt; the paragraph's own 9 pt.
    CharFormat text = doc->charFormats.items[0];
    text.westernSize = 200;
    const int styleText = FindOrAddCharFormat(doc.get(), &text, 0);
    text.westernSize = 150;
    const int paragraphText = FindOrAddCharFormat(doc.get(), &text, 0);
    ParaFormat styleFormat = doc->paraFormats.items[0];
    styleFormat.markFormat = int16_t(styleText);
    doc->paraStyles.items[0].paraFormat = int16_t(FindOrAddParaFormat(doc.get(), &styleFormat, 0));
    for (int16_t& slot : im.styleMap) slot = -1;
    im.styleMap[0] = 0;

    struct Case {
        const char* name;
        uint8_t nLvlAnm, nfc, byte3, byte4, kul, ico;
        uint16_t ftc, hps, character;
        int type;
        int16_t font, size, colour;       // kNotSet16: the label leaves it to the text
        uint16_t flags, setGroups;        // attribute flags and the groups set
        uint8_t smallCaps;
    };
    const int16_t kNo = kNotSet16;
    const Case cases[] = {
        {"bold, not italic, red, 12 pt number", 10, 0, 0x10 | 0x20, 0x08, 0, 6, 0x8001, 24, 0, 10, kNo, 200, 5, 7,
         0x0001 | 0x0004, 0xFF},
        {"underlined double, struck, small capitals", 10, 0, 0x40, 0x01 | 0x02 | 0x20 | 0x80, 3, 0, 0x8001, 0, 0, 10,
         kNo, kNo, kNo, 0x0050 | 0x0800, 0x0002 | 0x0040 | 0x0008, 80},
        {"capitals in Arial", 10, 0, 0x80, 0x40, 0, 0, 0, 0, 0, 10, 1, kNo, kNo, 0x0200, 0x0010, 0xFF},
        {"a font the table lacks is not the label's", 10, 0, 0, 0, 0, 0, 9, 20, 0, 10, kNo, 167, kNo, 0, 0, 0xFF},
        {"0xA7 in wingdings: the square symbol", 11, 23, 0, 0, 0, 0, 1, 0, 0xA7, 7, 2, kNo, kNo, 0, 0, 0xFF},
        {"0xA1 in wingdings: twice the style's size", 11, 23, 0, 0, 0, 0, 1, 0, 0xA1, 5, 2, 400, kNo, 0, 0, 0xFF},
        {"0xA7 in Symbol stays a character bullet", 11, 23, 0, 0, 0, 0, 2, 0, 0xA7, 4, 3, kNo, kNo, 0, 0, 0xFF},
        {"0xF0A7 is not an 8-bit form", 11, 23, 0, 0, 0, 0, 1, 0, 0xF0A7, 4, 2, kNo, kNo, 0, 0, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pap pap;
        pap.nLvlAnm = c.nLvlAnm;
        Anlv& v = pap.anld.anlv;
        v.nfc = c.nfc;
        v.byte3 = c.byte3;
        v.byte4 = c.byte4;
        v.kul = c.kul;
        v.ico = c.ico;
        v.ftc = c.ftc;
        v.hps = c.hps;
        v.iStartAt = 1;
        v.cxchTextBefore = 1;
        pap.anld.rgxch[0] = c.character ? c.character : '(';
        const int index = ConvertAutoNumbering(&im, &pap, paragraphText);
        ASSERT_GT(index, 0);
        const NumberingDef& def = doc->numberingDefs.items[index];
        EXPECT_EQ(c.type, def.type);
        ASSERT_GE(def.attributeSet, 0);
        const CharAttributeSet& set = doc->attributeSets.items[def.attributeSet];
        const int16_t font = set.fields[1];
        EXPECT_EQ(c.font == kNo ? std::wstring() : std::wstring(c.font == 1 ? L"Arial" : c.font == 2 ? L"wingdings" : L"Symbol"),
                  font == kNo ? std::wstring() : std::wstring(doc->fonts.items[font].name));
        EXPECT_EQ(c.size, set.fields[2]);
        EXPECT_EQ(c.colour, set.fields[3]);
        EXPECT_EQ(c.setGroups, uint16_t(~set.attrMask & 0x01FF));
        EXPECT_EQ(c.flags, set.attrFlags);
        EXPECT_EQ(c.smallCaps, set.bytes[0]);
    }
}

// The character modifiers of a Word 97 list level, each applied to a label
// set that starts with nothing set: what each sets, and what it refuses.
TEST(WordLists, LevelCharacterModifiersOnTheLabel) {
    ScratchFontTable table;
    WordFontTable* fonts = table.Make({{L"Symbol", 2}});
    ASSERT_NE(nullptr, fonts);
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.version = 8;
    im.fontTable = fonts;

    const int16_t kNo = kNotSet16;
    const int16_t red = int16_t(ConvertColorToIndex(0x0000FF));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
        int16_t font, size, colour, background;
        uint16_t flags, setGroups;
    };
    const Case cases[] = {
        {"bold on", {0x35, 0x08, 0x01}, 1, kNo, kNo, kNo, kNo, 7, 0x0001},
        {"italic toggled (0x81 counts as on)", {0x36, 0x08, 0x81}, 1, kNo, kNo, kNo, kNo, 0x0080, 0x0004},
        {"double strike off", {0x53, 0x2A, 0x00}, 1, kNo, kNo, kNo, kNo, 0, 0x0008},
        {"dotted underline is single", {0x3E, 0x2A, 0x04}, 1, kNo, kNo, kNo, kNo, 0x0010, 0x0002},
        {"ico 6 is colour 5", {0x42, 0x2A, 0x06}, 1, kNo, kNo, 5, kNo, 0, 0},
        {"font 0 of the table", {0x4F, 0x4A, 0x00, 0x00}, 1, 0, kNo, kNo, kNo, 0, 0},
        {"a font the table lacks changes nothing", {0x4F, 0x4A, 0x07, 0x00}, 0, kNo, kNo, kNo, kNo, 0, 0},
        {"14 pt", {0x43, 0x4A, 28, 0x00}, 1, kNo, 233, kNo, kNo, 0, 0},
        {"red as a colour value: the colour list's red", {0x70, 0x68, 0xFF, 0x00, 0x00, 0x00}, 1, kNo, kNo, red, kNo, 0, 0},
        {"automatic colour value", {0x70, 0x68, 0x00, 0x00, 0x00, 0xFF}, 1, kNo, kNo, 0, kNo, 0, 0},
        {"old shading: background ico 7", {0x66, 0x48, 7 << 5, 0x00}, 1, kNo, kNo, kNo, 7, 0, 0},
        {"a paragraph modifier is refused", {0x03, 0x24, 0x01}, 0, kNo, kNo, kNo, kNo, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordGrpprl grpprl;
        ASSERT_EQ(1, grpprl.ParseBytes(c.bytes.data(), uint32_t(c.bytes.size()), 8));
        ASSERT_EQ(1, grpprl.GetCount());
        CharAttributeSet set;
        InitCharAttributeSet(&set);
        EXPECT_EQ(c.result, ApplyCharacterSprm(&im, &set, grpprl.PeekSprm(0)));
        EXPECT_EQ(c.font == kNo ? std::wstring() : std::wstring(L"Symbol"),
                  set.fields[1] == kNo ? std::wstring() : std::wstring(doc->fonts.items[set.fields[1]].name));
        EXPECT_EQ(c.size, set.fields[2]);
        EXPECT_EQ(c.colour, set.fields[3]);
        EXPECT_EQ(c.background, set.fields[4]);
        EXPECT_EQ(c.flags, set.attrFlags);
        EXPECT_EQ(c.setGroups, uint16_t(~set.attrMask & 0x01FF));
    }
}

// A list override that restarts its levels (override 69 of the file's LFO
// table: levels 0 to 2 with fStartAt and the start 10) gets a list style
// of its own whose first three levels start there (one at least: the
// file has more such overrides).
TEST(WordLists, OverridesRestartTheirLevels) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    int32_t result = 0;
    OwnedDocument doc = LoadCorpusWord(L"doc/poi_TestShiftJIS.doc", &result);
    ASSERT_EQ(1, result);
    auto startOf = [&](const ListStyle* style, int level) {
        const int def = style->levels[level].definition;
        return def > 0 && def < doc->numberingDefs.count ? doc->numberingDefs.items[def].start : -1;
    };
    int restarted = 0;
    for (int i = 1; i < doc->listStyles.count; ++i) {
        const ListStyle* style = doc->listStyles.items[i];
        if (style && startOf(style, 0) == 10 && startOf(style, 1) == 10 && startOf(style, 2) == 10) ++restarted;
    }
    EXPECT_GE(restarted, 1);
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// Word 6/95 outline numbering: a run of outline paragraphs shares one list
// style whose nine levels come from the section's outline list; headings
// share one of their own whose levels come from each heading; a paragraph
// without numbering ends the run.
TEST(WordLists, Word6OutlineNumbering) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.version = 7;
    im.currentTarget = &doc->body;
    // Section levels: 1 arabic with "." after; 2 lower letters after level
    // 1's number (fPrev) with ")" after; the 8-bit texts follow one another.
    Olst& olst = im.sep.olstAnm;
    olst.rganlv[0].nfc = 0;
    olst.rganlv[0].cxchTextAfter = 1;
    olst.rganlv[0].dxaIndent = 360;
    olst.rganlv[0].iStartAt = 1;
    olst.rganlv[1].nfc = 4;
    olst.rganlv[1].byte3 = 0x04;
    olst.rganlv[1].cxchTextAfter = 1;
    olst.rganlv[1].dxaIndent = 720;
    olst.rganlv[1].iStartAt = 1;
    olst.rgxch[0] = '.';
    olst.rgxch[1] = ')';
    auto outline = [](uint8_t n, uint8_t lvl) {
        Pap pap;
        pap.nLvlAnm = n;
        pap.lvl = lvl;
        pap.anld.anlv.nfc = 1;
        pap.anld.anlv.cxchTextBefore = 2;
        pap.anld.anlv.cxchTextAfter = 1;
        pap.anld.anlv.dxaIndent = 240;
        pap.anld.anlv.iStartAt = 1;
        pap.anld.rgxch[0] = 'C';
        pap.anld.rgxch[1] = 'h';
        pap.anld.rgxch[2] = '.';
        return pap;
    };
    auto convert = [&](Pap pap) {
        const uint16_t index = ConvertParagraphProperties(&im, &pap, 0, 0, 1, 0, 0);
        return doc->paraFormats.items[index];
    };
    auto pattern = [&](const ParaFormat& f) {
        const ListLevel& level = doc->listStyles.items[f.listStyle]->levels[f.listLevel - 1];
        std::wstring out;
        for (uint32_t i = 0; i < level.patternLength; ++i)
            out += level.pattern[i] < 9 ? wchar_t(L'1' + level.pattern[i]) : wchar_t(level.pattern[i]);
        return out;
    };
    auto def = [&](const ParaFormat& f) {
        return doc->numberingDefs.items[doc->listStyles.items[f.listStyle]->levels[f.listLevel - 1].definition];
    };

    const ParaFormat first = convert(outline(1, 9));
    ASSERT_GT(first.listStyle, 0);
    EXPECT_EQ(1, first.listLevel);
    EXPECT_EQ(L"1.", pattern(first));
    EXPECT_EQ(1, def(first).numberStyle);
    EXPECT_EQ(300, def(first).indent);
    const ParaFormat second = convert(outline(2, 9));
    EXPECT_EQ(first.listStyle, second.listStyle);
    EXPECT_EQ(2, second.listLevel);
    EXPECT_EQ(L"1.2)", pattern(second));  // level 1's pattern first
    EXPECT_EQ(3, def(second).numberStyle);
    // Built at once: level 2 starts where level 1's label ends.
    const ListStyle* run = doc->listStyles.items[first.listStyle];
    EXPECT_EQ(run->levels[0].levelIndent + def(first).indent, run->levels[1].levelIndent);

    const ParaFormat heading = convert(outline(1, 0));
    ASSERT_GT(heading.listStyle, 0);
    EXPECT_NE(first.listStyle, heading.listStyle);
    EXPECT_TRUE(doc->listStyles.items[heading.listStyle]->flags & kListStyleOutline);
    EXPECT_EQ(L"Ch1.", pattern(heading));
    EXPECT_EQ(4, def(heading).numberStyle);  // upper roman, from the heading's own record

    EXPECT_EQ(0, convert(Pap()).listStyle);
    const ParaFormat again = convert(outline(1, 9));
    EXPECT_NE(first.listStyle, again.listStyle);  // a new run
    EXPECT_NE(heading.listStyle, again.listStyle);
    EXPECT_EQ(heading.listStyle, convert(outline(1, 0)).listStyle);  // headings share theirs
}

// Before the text each paragraph style's numbering is interned anew: a
// numbered label loses the attributes of its own, in the style's format or
// in its list level; a style whose list level is 0 is left alone.

// The section's 8-bit level texts are read in the code page of the label's
// own font: a level whose label is in a Cyrillic font reads 0xC0 as the
// Cyrillic capital A, where the text's Western font would read it as A
// with a grave accent.
TEST(WordLists, Word6OutlineTextsInTheLabelFontsCodePage) {
    ScratchFontTable table;
    WordFontTable* fonts = table.Make({{L"Arial", 0}, {L"Courier New", 204}});
    ASSERT_NE(nullptr, fonts);
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.version = 7;
    im.fontTable = fonts;
    im.currentTarget = &doc->body;
    for (const uint16_t ftc : {uint16_t(1), uint16_t(0x8001)}) {
        SCOPED_TRACE(ftc);
        im.outlineListStyle = im.headingListStyle = 0;
        Olst& olst = im.sep.olstAnm;
        olst = Olst{};
        olst.rganlv[0].nfc = 0;
        olst.rganlv[0].cxchTextBefore = 1;
        olst.rganlv[0].iStartAt = 1;
        olst.rganlv[0].ftc = ftc;
        olst.rgxch[0] = 0xC0;
        Pap pap;
        pap.nLvlAnm = 1;
        pap.lvl = 9;
        pap.anld.anlv.nfc = 0;
        pap.anld.anlv.iStartAt = 1;
        const uint16_t index = ConvertParagraphProperties(&im, &pap, 0, 0, 1, 0, 0);
        const ParaFormat& f = doc->paraFormats.items[index];
        ASSERT_GT(f.listStyle, 0);
        const ListLevel& level = doc->listStyles.items[f.listStyle]->levels[0];
        ASSERT_GE(level.patternLength, 2u);
        EXPECT_EQ(ftc == 1 ? 0x0410 : 0x00C0, level.pattern[0]);
    }
}
TEST(WordLists, StyleNumberingInternedAnew) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    WordImporter im;
    im.document = d;
    NumberingDef numbered;
    std::memset(&numbered, 0, sizeof numbered);
    numbered.type = 10;
    numbered.start = 4;
    numbered.attributeSet = 7;  // a label format of its own
    const int definition = AddNumberingDef(d, &numbered);
    ASSERT_GT(definition, 0);
    ListStyle list;
    std::memset(&list, 0, sizeof list);
    wcscpy(list.name, L"Styled");
    list.levels[1].definition = int16_t(definition);
    const int listIndex = FindOrAddListStyle(d, &list);
    ASSERT_GT(listIndex, 0);
    CharAttributeSet none;
    InitCharAttributeSet(&none);
    const int empty = FindOrAddCharAttributeSet(d, &none, 0);

    struct Case {
        const wchar_t* name;
        int16_t listLevel;  // -1: the format's own definition
        bool changed;
    };
    const Case cases[] = {{L"Own", -1, true}, {L"Listed", 2, true}, {L"Level none", 0, false}};
    int styles[3];
    for (int i = 0; i < 3; ++i) {
        ParaFormat f = d->paraFormats.items[0];
        if (cases[i].listLevel < 0) f.numberingDef = int16_t(definition);
        else {
            f.listStyle = int16_t(listIndex);
            f.listLevel = cases[i].listLevel;
        }
        ParagraphStyle ps{};
        wcscpy(ps.name, cases[i].name);
        ps.paraFormat = int16_t(FindOrAddParaFormat(d, &f, 0));
        styles[i] = AddParagraphStyle(d, &ps);
        ASSERT_GE(styles[i], 0);
    }
    const int formatBefore = d->paraStyles.items[styles[2]].paraFormat;
    FixStyleNumbering(&im);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(cases[i].name)));
        if (!cases[i].changed) continue;
        const ParaFormat& f = d->paraFormats.items[d->paraStyles.items[styles[i]].paraFormat];
        const int index = cases[i].listLevel < 0 ? f.numberingDef
                                                 : d->listStyles.items[listIndex]->levels[1].definition;
        const NumberingDef& def = d->numberingDefs.items[index];
        EXPECT_EQ(4, def.start);
        EXPECT_EQ(empty, def.attributeSet);
    }
    EXPECT_EQ(formatBefore, d->paraStyles.items[styles[2]].paraFormat);
}

// tika_testWORD_various's lists add a tab stop at 0 in their levels'
// paragraph modifiers (sprmPChgTabs in each LVL, read from the list table),
// which the list paragraphs' own modifiers do not hold: each list
// paragraph has it.
TEST(WordLists, ParagraphsTakeTheirLevelsTabStops) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    int32_t result = 0;
    OwnedDocument doc = LoadCorpusWord(L"doc/tika_testWORD_various.doc", &result);
    ASSERT_EQ(1, result);
    int listed = 0, withStop = 0;
    for (const Paragraph* p = doc->body.first; p && p->next; p = p->next) {
        const ParaFormat& f = doc->paraFormats.items[p->paraFormat];
        if (f.listStyle <= 0) continue;
        ++listed;
        const TabList& tabs = doc->tabLists.items[f.tabList];
        for (int i = 0; i < tabs.count; ++i)
            if (tabs.stops[i].position == 0) ++withStop;
    }
    EXPECT_GT(listed, 0);
    EXPECT_EQ(listed, withStop);
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// poi_TestShiftJIS's second-level headings take their list (override 64,
// level 2: left indent 680 twips, first line -680, a space after the
// label) from their style, whose own indent of 1134 twips comes from its
// base: the style keeps the level's indents, and so do its paragraphs,
// whose own modifiers set none. The label starts the first line at the
// margin and the lines after it stand 680 twips in.
TEST(WordLists, StylesListIndentsReachItsParagraphs) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    int32_t result = 0;
    OwnedDocument doc = LoadCorpusWord(L"doc/poi_TestShiftJIS.doc", &result);
    ASSERT_EQ(1, result);
    const std::wstring heading = L"File Agent Server Administration Tool Summary";
    const Paragraph* p = doc->body.first;
    while (p && std::wstring(p->text, p->text + std::min<size_t>(p->length, heading.size())) != heading) p = p->next;
    ASSERT_TRUE(p);
    const ParaFormat& f = doc->paraFormats.items[p->paraFormat];
    EXPECT_GT(f.listStyle, 0);
    EXPECT_EQ(567, f.leftIndent);
    EXPECT_EQ(-567, f.firstLineIndent);
    const ParaFormat& styled = doc->paraFormats.items[doc->paraStyles.items[f.paraStyle].paraFormat];
    EXPECT_EQ(567, styled.leftIndent);
    EXPECT_EQ(-567, styled.firstLineIndent);
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// A list whose name an earlier list of the file took, in any letter case,
// gets a list style of its own under the generic name; the earlier list's
// style keeps its name and levels.
TEST(WordLists, ListsOfOneNameKeepStylesOfTheirOwn) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.version = 8;
    im.listTables = new WordListTables;
    const struct {
        const wchar_t* name;
        uint8_t nfc;
    } lists[] = {{L"Steps", 0}, {L"STEPS", 4}, {L"Other", 0}};
    for (const auto& l : lists) {
        WordList list;
        list.lstf.lsid = int32_t(100 + (&l - lists));
        for (Lvl& level : list.levels) level.header.nfc = l.nfc;
        ASSERT_TRUE(im.listTables->Definitions().AddList(list, nullptr));
        ASSERT_TRUE(im.listTables->Names().AddEntry(l.name, uint16_t(std::wcslen(l.name)), nullptr, nullptr));
    }
    ASSERT_EQ(1, ImportListDefinitions(&im));
    ASSERT_EQ(3u, im.listStyleOfList.size());
    const uint16_t steps = im.listStyleOfList[0], again = im.listStyleOfList[1], other = im.listStyleOfList[2];
    ASSERT_GT(steps, 0);
    ASSERT_GT(again, 0);
    EXPECT_NE(steps, again);
    EXPECT_NE(steps, other);
    EXPECT_EQ(std::wstring(L"Steps"), doc->listStyles.items[steps]->name);
    EXPECT_EQ(std::wstring(L"Other"), doc->listStyles.items[other]->name);
    EXPECT_EQ(0, std::wstring(doc->listStyles.items[again]->name).rfind(L"List ", 0));
    // Each keeps its own number style: arabic and lower-case letters.
    auto style = [&](uint16_t list) {
        return doc->numberingDefs.items[doc->listStyles.items[list]->levels[0].definition].numberStyle;
    };
    EXPECT_NE(style(steps), style(again));
}

// The level's justification (jc, the low two bits of its flags) is the
// label's alignment; both-sides justification has none and stays left.
TEST(WordLists, LevelJustificationAlignsTheLabel) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.version = 8;
    im.listTables = new WordListTables;
    WordList list;
    list.lstf.lsid = 7;
    const uint8_t jc[] = {0, 1, 2, 3, 0x0A};  // the last with fNoRestart beside right
    const uint16_t expected[] = {kLabelAlignLeft, kLabelAlignCentre, kLabelAlignRight, kLabelAlignLeft, kLabelAlignRight};
    for (int k = 0; k < 5; ++k) {
        list.levels[k].header.nfc = 0;
        list.levels[k].header.flags = jc[k];
    }
    ASSERT_TRUE(im.listTables->Definitions().AddList(list, nullptr));
    ASSERT_EQ(1, ImportListDefinitions(&im));
    const ListStyle* style = doc->listStyles.items[im.listStyleOfList[0]];
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(expected[k], doc->numberingDefs.items[style->levels[k].definition].labelAlignment) << k;
}

// What follows a level's label (ixchFollow): a tab keeps the label's room;
// a space (behind the label) or nothing leaves none, so the text follows
// the label at once.
TEST(WordLists, WhatFollowsTheLabel) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.version = 8;
    im.listTables = new WordListTables;
    WordList list;
    list.lstf.lsid = 7;
    for (int k = 0; k < 3; ++k) {
        list.levels[k].header.nfc = 0;
        list.levels[k].header.ixchFollow = uint8_t(k);
        list.levels[k].text = {uint16_t(k), '.'};
        list.levels[k].header.rgbxchNums[0] = 1;
    }
    ASSERT_TRUE(im.listTables->Definitions().AddList(list, nullptr));
    ASSERT_EQ(1, ImportListDefinitions(&im));
    const ListStyle* style = doc->listStyles.items[im.listStyleOfList[0]];
    const std::wstring patterns[] = {std::wstring(L"\0.", 2), std::wstring(L"\1. ", 3), std::wstring(L"\2.", 2)};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(patterns[k], std::wstring(style->levels[k].pattern, style->levels[k].patternLength));
        const int indent = doc->numberingDefs.items[style->levels[k].definition].indent;
        if (k == 0) EXPECT_GT(indent, 0);
        else EXPECT_EQ(indent, 0);
    }
}

// With the document's heap running out at any point of the import, a list
// whose style cannot be stored is left without one (0), and every list
// that has one names a stored style.
TEST(WordLists, UnstorableListStyleLeavesTheListWithout) {
    SetMessageHook(AnswerNoToAll);
    for (int failAfter = 0; failAfter < 40; ++failAfter) {
        SCOPED_TRACE(failAfter);
        OwnedDocument doc(NewDocument(nullptr, 0));
        WordImporter im;
        im.document = doc.get();
        im.version = 8;
        im.listTables = new WordListTables;
        for (int i = 0; i < 3; ++i) {
            WordList list;
            list.lstf.lsid = 200 + i;
            ASSERT_TRUE(im.listTables->Definitions().AddList(list, nullptr));
            ASSERT_TRUE(im.listTables->Names().AddEntry(L"", 0, nullptr, nullptr));
        }
        SetDocumentHeapFailureAfter(failAfter);
        ImportListDefinitions(&im);
        SetDocumentHeapFailureAfter(-1);
        ASSERT_EQ(3u, im.listStyleOfList.size());
        for (uint16_t style : im.listStyleOfList) {
            if (!style) continue;
            ASSERT_LT(int(style), doc->listStyles.count);
            EXPECT_NE(nullptr, doc->listStyles.items[style]);
        }
    }
    SetMessageHook(nullptr);
}

// Word 97 list levels converted where no paragraph format takes the list:
// a level of a multi-level list, with labels written as text, puts its
// label (the numbers of the levels above and its own, cut at the number
// text's placeholders, then what follows the number) before the
// paragraph's text; a single-level list's level becomes a label format
// with the text around its number as prefix and suffix.
TEST(WordLists, LevelsConvertedWithoutAParagraphFormat) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.version = 8;
    im.currentTarget = &doc->body;
    im.listTables = new WordListTables;
    WordList outline;
    outline.lstf.lsid = 9;
    outline.levels[0].text = {0, '.'};
    outline.levels[0].header.rgbxchNums[0] = 1;
    outline.levels[0].header.ixchFollow = 1;  // a space after the label
    outline.levels[1].text = {0, '.', 1, ')'};
    outline.levels[1].header.rgbxchNums[0] = 1;
    outline.levels[1].header.rgbxchNums[1] = 3;
    outline.levels[1].header.ixchFollow = 0;  // a tab
    ASSERT_TRUE(im.listTables->Definitions().AddList(outline, nullptr));
    WordList letters;
    letters.lstf.lsid = 10;
    letters.lstf.flags |= 0x01;  // a single-level list
    letters.levels[0].header.nfc = 4;
    letters.levels[0].text = {'(', 0, ')'};
    letters.levels[0].header.rgbxchNums[0] = 2;
    ASSERT_TRUE(im.listTables->Definitions().AddList(letters, nullptr));
    for (int32_t lsid : {9, 10}) {
        Lfo lfo;
        lfo.lsid = lsid;
        ASSERT_TRUE(im.listTables->Overrides().AddOverride(lfo, nullptr));
    }
    im.literalListLabels = 1;
    auto convert = [&](uint16_t ilfo, uint8_t ilvl, const wchar_t* text, int* result) {
        im.textLength = 0;
        std::vector<uint16_t> units(text, text + std::wcslen(text));
        EXPECT_EQ(1, AppendImportText(&im, units.data(), int(units.size())));
        Pap pap;
        pap.ilfo = ilfo;
        pap.ilvl = ilvl;
        *result = ConvertParagraphNumbering(&im, &pap, 0, 0, nullptr);
        return std::wstring(im.textBuffer, im.textBuffer + im.textLength);
    };
    int result = -1;
    EXPECT_EQ(L"1. First", convert(1, 0, L"First", &result));
    EXPECT_EQ(0, result);
    EXPECT_EQ(L"1.1)\tUnder it", convert(1, 1, L"Under it", &result));
    EXPECT_EQ(L"1.2)\tNext", convert(1, 1, L"Next", &result));
    EXPECT_EQ(L"2. Second", convert(1, 0, L"Second", &result));
    // A new level above restarts the one below.
    EXPECT_EQ(L"2.1)\tAgain", convert(1, 1, L"Again", &result));
    EXPECT_EQ(1, im.lastListOverride);

    EXPECT_EQ(L"Lettered", convert(2, 0, L"Lettered", &result));
    ASSERT_GT(result, 0);
    const NumberingDef& def = doc->numberingDefs.items[result];
    EXPECT_EQ(10, def.type);
    EXPECT_EQ(std::wstring(L"("), def.prefix);
    EXPECT_EQ(std::wstring(L")"), def.suffix);
    EXPECT_GT(def.indent, 0);  // the measured label
    EXPECT_EQ(2, im.lastListOverride);
}

// A level's indents given by the older or by the newer indent modifiers
// alone (writers of the latter leave the older out) place the label at the
// first-line indent and the text at the left indent: 0.5 in with the label
// half an inch wide hanging from it.
TEST(WordLists, LevelIndentsInEitherModifierForm) {
    struct Case {
        const char* name;
        uint16_t left, first;
    };
    const Case cases[] = {{"older codes", 0x840F, 0x8411}, {"newer codes", 0x845E, 0x8460}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedDocument doc(NewDocument(nullptr, 0));
        WordImporter im;
        im.document = doc.get();
        im.version = 8;
        im.listTables = new WordListTables;
        WordList list;
        list.lstf.lsid = 5;
        list.lstf.flags |= 0x01;  // a single-level list
        list.levels[0].text = {0, '.'};
        list.levels[0].header.rgbxchNums[0] = 1;
        list.levels[0].grpprlPapx = {uint8_t(c.left), uint8_t(c.left >> 8), 0xD0, 0x02,     // 720
                                     uint8_t(c.first), uint8_t(c.first >> 8), 0x98, 0xFE};  // -360
        ASSERT_TRUE(im.listTables->Definitions().AddList(list, nullptr));
        ASSERT_EQ(1, ImportListDefinitions(&im));
        ASSERT_EQ(1u, im.listStyleOfList.size());
        const ListStyle* style = doc->listStyles.items[im.listStyleOfList[0]];
        ASSERT_NE(nullptr, style);
        const ListLevel& level = style->levels[0];
        ASSERT_GT(level.definition, 0);
        EXPECT_EQ(300, doc->numberingDefs.items[level.definition].indent);  // the label's 0.25 in
        EXPECT_EQ(300, level.levelIndent);                                  // where the label starts
    }
}
