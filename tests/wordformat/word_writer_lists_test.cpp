// List tables written from the document's list styles and directly
// numbered paragraphs, packed and read back by the Word reader: level texts
// with their number positions, bullets and their font, unique names, list
// ids, and the reuse of lists by consecutive numbered paragraphs.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "view/document_life.h"
#include "services/language_file.h"
#include "tests/support/shell_language_builder.h"
#include "tests/wordformat/word_writer_test_support.h"
#include "wordformat/word_list_tables.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_string_tables.h"
#include "wordimport/word_writer.h"

namespace {

// The prefix and suffix are emptied so that punctuation found later in a level text comes from the
// number style or the level pattern, not from the default definition. The return value is the
// index that list levels and paragraph formats refer to.
int AddDefinition(Document* doc, uint16_t type, int16_t numberStyle, int16_t indent = 360) {
    NumberingDef d;
    InitDefaultNumberingDef(doc, &d);
    d.type = type;
    d.numberStyle = numberStyle;
    d.indent = indent;
    d.start = 1;
    d.prefix[0] = d.suffix[0] = 0;
    return AddNumberingDef(doc, &d);
}

// Gives all the levels of a new list style the same numbering definition; they differ only in
// their patterns. A pattern mixes literal characters with level indexes stored as character
// values, so level 2 starts out as the single character 2.
int AddList(Document* doc, const wchar_t* name, int definition, uint32_t flags) {
    ListStyle style{};
    wcscpy(style.name, name);
    style.flags = flags;
    for (int j = 0; j < kListLevelCount; ++j) {
        style.levels[j].definition = int16_t(definition);
        style.levels[j].pattern[0] = wchar_t(j);
        // The length has to be stored beside the pattern: the placeholder for level 0 is a zero
        // character, which would otherwise look like the end of the text.
        style.levels[j].patternLength = 1;
    }
    // Level 1 shows both numbers: "1.1."
    const wchar_t both[] = {0, L'.', 1};
    // Copied by count, since a string copy would stop at the zero that stands for level 0.
    wmemcpy(style.levels[1].pattern, both, 3);
    style.levels[1].patternLength = 3;
    return AddListStyle(doc, &style);
}

// The tables as stored, read back as a file's.
bool ReadBack(WordWriter* w, WordListTables* back) {
    // The chain stops at the first table that is absent or fails to pack, so the reader only gets
    // a complete set of three. If loading itself fails, the callers print the reason held by the
    // returned tables.
    std::vector<uint8_t> lists, overrides, names;
    WordListTables* t = w->listTables.get();
    if (!t || !t->Definitions().Pack(&lists) || !t->Overrides().Pack(&overrides) || !t->Names().Pack(&names))
        return false;
    return back->LoadBytes(lists.data(), uint32_t(lists.size()), overrides.data(), uint32_t(overrides.size()),
                           names.data(), uint32_t(names.size())) == 1;
}

// Built from the iterator range so that zero characters, the placeholders of level 0, stay in the
// text being compared.
std::u16string TextOf(const Lvl& level) { return std::u16string(level.text.begin(), level.text.end()); }

}  // namespace

TEST(WordWriterLists, ListStylesReadBack) {
    // The name check at the end asks for a language string, so the texts are loaded first.
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    OwnedDocument doc(NewDocument(nullptr, 0));
    const int numbered = AddDefinition(doc.get(), kNumberingNumbered, 0);
    const int bullet = AddDefinition(doc.get(), 2, 0);
    ASSERT_GT(numbered, 0);
    const int outline = AddList(doc.get(), L"Outline", numbered, 0);
    const int bullets = AddList(doc.get(), L"Bullets", bullet, kListStyleSingleLevel);
    const int hidden = AddList(doc.get(), L"Hidden", numbered, kListStyleHidden);
    ASSERT_GT(hidden, bullets);

    WordWriter w;
    ASSERT_EQ(1, PrepareWordWriter(&w, doc.get(), 8));
    ASSERT_EQ(1, BuildListTables(&w));
    // A map entry is the list override's number counted from 1, with 0 meaning that the style has
    // no list. This is why the lookups below subtract 1 before asking for an override.
    EXPECT_NE(0, w.listStyleMap[outline]);
    EXPECT_NE(0, w.listStyleMap[bullets]);
    EXPECT_EQ(0, w.listStyleMap[hidden]) << "a hidden list style gets no list";
    // Asks for a second list of a style that already has one. It becomes the third override, after
    // those of the outline and bullet styles, and cannot use the name Outline again.
    const int again = AddListForListStyle(&w, outline);
    ASSERT_NE(0, again);

    WordListTables back;
    ASSERT_TRUE(ReadBack(&w, &back)) << back.GetFailure();
    ASSERT_EQ(3u, back.GetOverrideCount());
    const WordList* first = back.FindList(back.GetOverride(w.listStyleMap[outline] - 1)->lsid);
    ASSERT_NE(nullptr, first);
    EXPECT_FALSE(first->lstf.SimpleList());
    EXPECT_EQ(std::u16string({0, u'.'}), TextOf(first->levels[0]));
    // The pattern is level 0, dot, level 1. Number style 0 adds its own dot after each number, so
    // the pattern's dot follows the first number's dot and the text grows from three characters to
    // five.
    EXPECT_EQ(std::u16string({0, u'.', u'.', 1, u'.'}), TextOf(first->levels[1])) << "arabic-dot numbers get a dot";
    // The positions count from 1: in the five characters the placeholders are the first and the
    // fourth. The added dots move the second one from 3 to 4, so positions must be worked out on
    // the finished text.
    EXPECT_EQ(1, first->levels[1].header.rgbxchNums[0]);
    EXPECT_EQ(4, first->levels[1].header.rgbxchNums[1]);
    EXPECT_EQ(0, first->levels[1].header.nfc);
    EXPECT_FALSE(first->levels[8].grpprlPapx.empty()) << "every level of a nine-level list";

    const WordList* single = back.FindList(back.GetOverride(w.listStyleMap[bullets] - 1)->lsid);
    ASSERT_NE(nullptr, single);
    EXPECT_TRUE(single->lstf.SimpleList());
    // Number format 23 is Word's bullet; the level text is then the bullet character itself, with
    // no number placeholder.
    EXPECT_EQ(23, single->levels[0].header.nfc);
    EXPECT_EQ(std::u16string(1, char16_t(0xF09F)), TextOf(single->levels[0]));
    EXPECT_GE(w.fontTable->FindFontByName(L"Wingdings"), 0) << "the bullet font joins the font table";
    EXPECT_GE(FindOrAddFont(doc.get(), L"Wingdings"), 0);

    const int32_t lsid0 = back.GetOverride(0)->lsid;
    EXPECT_EQ(lsid0 + 1, back.GetOverride(1)->lsid) << "list ids count up from the first";

    wchar_t generic[64] = {};
    GetLanguageString(kTextGenericListName, generic, 64);
    // The substitute is the generic list name with a number after it, not the style's own name
    // with one.
    EXPECT_EQ(std::wstring(generic) + L" 1", std::wstring(back.GetListName(2))) << "a taken name is made unique";
    EXPECT_STREQ(L"Outline", back.GetListName(0));
}

// Each number style is written as its own number format: leading zeros and
// the East Asian styles are not decimal.
TEST(WordWriterLists, NumberStylesKeepTheirFormat) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    const struct {
        // Style 1 gives format 0, the same as style 0 in the test above, so this value alone does
        // not tell the two styles apart.
        int16_t style;
        uint8_t nfc;
    } cases[] = {{1, 0}, {4, 1}, {7, 22}, {kNumberStems, 30}, {kNumberBranches, 31}, {kNumberIdeographCounting, 11},
                 {kNumberIdeographDigits, 10}, {kNumberFullWidth, 14}, {kNumberCircled, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "number style " << c.style);
        // Each case has its own document and writer, so no list or definition is carried over from
        // the case before.
        OwnedDocument doc(NewDocument(nullptr, 0));
        const int list = AddList(doc.get(), L"Numbers", AddDefinition(doc.get(), kNumberingNumbered, c.style), 0);
        WordWriter w;
        ASSERT_EQ(1, PrepareWordWriter(&w, doc.get(), 8));
        ASSERT_EQ(1, BuildListTables(&w));
        WordListTables back;
        ASSERT_TRUE(ReadBack(&w, &back)) << back.GetFailure();
        const WordList* written = back.FindList(back.GetOverride(w.listStyleMap[list] - 1)->lsid);
        ASSERT_NE(nullptr, written);
        EXPECT_EQ(c.nfc, written->levels[0].header.nfc);
    }
}

TEST(WordWriterLists, DirectNumberingSharesAndRestartsLists) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    const int numbered = AddDefinition(doc.get(), kNumberingNumbered, 0);
    const int list = AddList(doc.get(), L"Outline", numbered, 0);
    ParaFormat direct = doc->paraFormats.items[0];
    // Direct numbering names a definition and leaves the list style at 0; the other format does
    // the reverse and names a list style and level.
    direct.numberingDef = int16_t(numbered);
    direct.listStyle = 0;
    const int directFormat = FindOrAddParaFormat(doc.get(), &direct, -1);
    ParaFormat styled = doc->paraFormats.items[0];
    styled.listStyle = int16_t(list);
    styled.listLevel = 2;
    const int styledFormat = FindOrAddParaFormat(doc.get(), &styled, -1);

    WordWriter w;
    ASSERT_EQ(1, PrepareWordWriter(&w, doc.get(), 8));
    ASSERT_EQ(1, BuildListTables(&w));
    // The order of these conversions matters, because the writer remembers the preceding
    // paragraph: two direct ones share a list, the two list-style ones then break the run, and the
    // last direct one has to start a new list.
    Pap a, b, c, d;
    ASSERT_EQ(1, ParaFormatToPap(&w, directFormat, &a, 1));
    ASSERT_EQ(1, ParaFormatToPap(&w, directFormat, &b, 1));
    EXPECT_NE(0, a.ilfo);
    EXPECT_EQ(a.ilfo, b.ilfo) << "consecutive paragraphs continue one list";
    ASSERT_EQ(1, ParaFormatToPap(&w, styledFormat, &c, 0));
    EXPECT_EQ(w.listStyleMap[list], c.ilfo);
    // The document's list levels count from 1 and Word's from 0, so level 2 becomes 1.
    EXPECT_EQ(1, c.ilvl);
    Pap again;
    ASSERT_EQ(1, ParaFormatToPap(&w, styledFormat, &again, 1));
    EXPECT_EQ(c.ilfo, again.ilfo) << "lists made on demand are made once: the numbering goes on";
    ASSERT_EQ(1, ParaFormatToPap(&w, directFormat, &d, 1));
    EXPECT_NE(a.ilfo, d.ilfo) << "after a list-style paragraph the numbering restarts";

    // Read back only now, since the lists for direct numbering are made during the paragraph
    // conversions and not by the table build before them.
    WordListTables back;
    ASSERT_TRUE(ReadBack(&w, &back));
    const WordList* own = back.FindList(back.GetOverride(a.ilfo - 1)->lsid);
    ASSERT_NE(nullptr, own);
    EXPECT_TRUE(own->lstf.SimpleList());
    EXPECT_EQ(std::u16string({0, u'.'}), TextOf(own->levels[0])) << "number and dot";
    EXPECT_EQ(1, own->levels[0].header.rgbxchNums[0]);
}

TEST(WordWriterLists, LabelFormatsBecomeCharacterModifiers) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordWriter w;
    ASSERT_EQ(1, PrepareWordWriter(&w, doc.get(), 8));
    // Starts with everything marked as not set, a mask bit of 1 meaning that the attribute is
    // unset. What is assigned afterwards is then all that can produce a modifier.
    CharAttributeSet label{};
    for (int16_t& field : label.fields) field = kNotSet16;
    label.attrMask = label.extraMask = 0xFFFF;
    for (uint8_t& byte : label.bytes) byte = kNotSet8;
    label.baselineShift = kShiftNotSet;
    label.fields[0] = 0;   // a character style the stylesheet did not write
    label.fields[2] = 240;  // 14.4 pt
    // Three flags are on, but the mask below clears only bit 0. The other two still count as unset
    // and must give no modifier, which is why the expected list has bold alone beside the size.
    label.attrFlags = 7;
    label.attrMask = uint16_t(~0x0001);  // the weight is set
    WordGrpprl group;
    ASSERT_EQ(1, LabelFormatToChpx(&w, &label, &group));
    std::vector<uint16_t> codes;
    for (uint32_t i = 0; i < group.GetCount(); ++i) codes.push_back(group.PeekSprm(i)->GetCode());
    EXPECT_EQ((std::vector<uint16_t>{0x0835, 0x4A43}), codes) << "bold and size; no style reference";
    EXPECT_EQ(1, group.PeekSprm(0)->Operand()[0]);
    // 240 units are 14.4 points, or 28.8 half-points, and Word stores whole half-points, so the
    // value is rounded to 29; cutting it off would give 28. The operand's low byte comes first and
    // holds the whole value.
    EXPECT_EQ(29, group.PeekSprm(1)->Operand()[0]) << "240 units are 28.8 half-points";
}
