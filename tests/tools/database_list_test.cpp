// The database list: the markup of list templates, the key set of a
// document and the blocks built from a source for its keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "merge_test_support.h"
#include "docmodel/document_heaps.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/field_fixtures.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tools/database_list.h"
#include "docstruct/document_data_source.h"

namespace {

using ListUnits = std::vector<uint16_t>;

ListUnits Paragraph1(const Paragraph* p) { return ListUnits(p->text, p->text + p->length); }

ListUnits Text(const wchar_t* text) {
    ListUnits u;
    for (; *text; ++text) u.push_back(uint16_t(*text));
    return u;
}

ListUnits Instruction(int id, int value) { return {1, uint16_t(id), uint16_t(value), 1}; }

ListUnits Join(std::initializer_list<ListUnits> parts) {
    ListUnits all;
    for (const ListUnits& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<ListUnits> Chain(Paragraph* first) {
    std::vector<ListUnits> paragraphs;
    for (Paragraph* p = first; p; p = p->next) paragraphs.push_back(Paragraph1(p));
    return paragraphs;
}

wchar_t* InDocument(Document* doc, const wchar_t* text) {
    const size_t n = wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(AllocDocumentBlock(doc, uint32_t(n * sizeof(wchar_t))));
    wmemcpy(copy, text, n);
    return copy;
}

const char kKeys[] = "KEY;NAME;CITY\r\nK1;Ann;Rome\r\nK2;Bob;Oslo\r\nK1;Dup;Nowhere\r\nK3;Cy;Lima\r\n";

struct ListDocument {
    ListDocument(const wchar_t* templateText, uint32_t flags) {
        path = folder.File(L"keys.csv");
        WriteBytes(path, kKeys);
        doc->mergeStrings[0] = InDocument(doc, L"KEY");
        doc->mergeStrings[3] = InDocument(doc, templateText);
        doc->mergeStrings[4] = InDocument(doc, path.c_str());
        doc->mergeFlags = flags | kListFirstRecordNames;
        doc->mergeSettingValue = kSourceTextList;
    }
    // A database field naming the key, with its text made.
    void UseKey(const wchar_t* key, uint16_t paraFlags = 0) {
        ListUnits units(kDatabaseFieldUnits);
        int size = kDatabaseFieldUnits;
        MakeDatabaseField(units.data(), &size, key);
        Paragraph* p = AppendTestParagraph(doc, &doc->body, units);
        GetDatabaseFieldText(&doc->body, p->text, true);
        p->flags |= paraFlags;
    }
    BuiltLanguageScope language;
    MergeLocaleScope locale{'G', L';'};
    ScratchFolder folder;
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    std::wstring path;
};

}  // namespace

TEST(DatabaseList, TemplateMarkup) {
    BuiltLanguageScope language;
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    const int arial = FindOrAddFont(doc, L"Arial Black");
    struct Case {
        const wchar_t* markup;
        std::vector<ListUnits> paragraphs;
    } cases[] = {
        {L"\\b1 Smith\\b0 \\tab 1999\\par ",
         {Join({Instruction(8, 1), Text(L"Smith"), Instruction(8, 0), Text(L"\t1999")}), {}}},
        {L"\\fn\"Arial Black\" x\\fn- y", {Join({Instruction(1, arial), Text(L"x"), Instruction(1, 0x8000), Text(L"y")})}},
        {L"\\s2 x\\s1 ", {Join({Instruction(7, 80), Instruction(6, 20), Text(L"x"), Instruction(6, 0)})}},
        {L"\\s3 x\\s- ", {Join({Instruction(7, 80), Instruction(6, uint16_t(-15)), Text(L"x"), Instruction(6, 0x8000)})}},
        {L"\\fs240 a\\cf2 b\\ul32 c\\i1 d\\b- e",
         {Join({Instruction(2, 240), Text(L"a"), Instruction(3, 2), Text(L"b"), Instruction(9, 2), Text(L"c"),
                Instruction(12, 1), Text(L"d"), Instruction(8, 0x8000), Text(L"e")})}},
        {L"a\\\\b\\qc\\line d\\ne", {Text(L"a\\b\\qc\nd"), Text(L"e")}},
        {L"one\r\ntwo", {Text(L"one"), Text(L"two")}},
        // Bounded: markers at the end, an unclosed quote, a field without a name.
        {L"abc\\", {Text(L"abc\\")}},
        {L"x\\fn\"unclosed", {Join({Text(L"x"), Instruction(1, FindOrAddFont(doc, L"unclosed"))})}},
        {L"x\\field", {Text(L"x")}},
        {L"x\\field  y", {Text(L"xy")}},
        {L"x\\b", {Join({Text(L"x"), Instruction(8, 0)})}},
        {L"x\\tab", {Text(L"x\t")}},
        {L"\\par", {{}, {}}},
        {L"", {{}}},
    };
    DatabaseListSettings settings{};
    for (const Case& c : cases) {
        settings.templateText = const_cast<wchar_t*>(c.markup);
        Paragraph* first = ExpandDatabaseListTemplate(doc, &settings, L"K", nullptr, nullptr, 0, nullptr);
        EXPECT_EQ(Chain(first), c.paragraphs) << c.markup;
        FreeParagraphChain(doc, first);
    }
    // A paragraph is cut at 16384 units.
    std::wstring huge(20000, L'z');
    settings.templateText = huge.data();
    Paragraph* first = ExpandDatabaseListTemplate(doc, &settings, L"K", nullptr, nullptr, 0, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->length, 16384);
    FreeParagraphChain(doc, first);
}

TEST(DatabaseList, KeySetsSortIgnoringCaseAndPoolLongNames) {
    DatabaseKeySet set;
    ASSERT_EQ(InitDatabaseKeySet(&set), 1);
    for (const wchar_t* name : {L"delta", L"Alpha", L"ALPHA", L"tenletters", L"elevenchars", L"charlie"})
        ASSERT_EQ(InsertDatabaseKey(&set, name), 1);
    for (int i = 0; i < 25; ++i) InsertDatabaseKey(&set, (L"k" + std::to_wstring(100 + i)).c_str());
    ASSERT_EQ(set.count, 30);
    EXPECT_EQ(set.capacity, 30);
    for (int i = 1; i < set.count; ++i) EXPECT_LT(_wcsicmp(KeyName(set.entries[i - 1]), KeyName(set.entries[i])), 0);
    int position = -1;
    const int ten = FindDatabaseKey(&set, L"TENLETTERS", &position);
    const int eleven = FindDatabaseKey(&set, L"ElevenChars", &position);
    ASSERT_GE(ten, 0);
    ASSERT_GE(eleven, 0);
    EXPECT_EQ(set.entries[ten].pooled, nullptr);
    EXPECT_NE(set.entries[eleven].pooled, nullptr);
    EXPECT_EQ(FindDatabaseKey(&set, L"bravo", &position), -1);
    EXPECT_EQ(position, 1);  // after alpha
    FreeDatabaseKeySet(&set, nullptr);
}

TEST(DatabaseList, KeysOfTheDocumentAndRunsOfGeneratedParagraphs) {
    ListDocument d(L"", 0);
    d.UseKey(L"K2");
    d.UseKey(L"K1");
    d.UseKey(L"hidden", kParaHidden);
    d.UseKey(L"K9", kParaGenerated);
    d.UseKey(L"K2");
    ListUnits empty(kDatabaseFieldUnits);
    int size = kDatabaseFieldUnits;
    MakeDatabaseField(empty.data(), &size, L"NoText");  // no text made: not a key
    AppendTestParagraph(d.doc, &d.doc->body, empty);
    DatabaseKeySet set;
    ASSERT_EQ(BuildDatabaseKeySet(d.doc, &set), 1);
    ASSERT_EQ(set.count, 2);
    EXPECT_STREQ(KeyName(set.entries[0]), L"K1");
    EXPECT_STREQ(KeyName(set.entries[1]), L"K2");
    ASSERT_EQ(set.runCount, 1);
    EXPECT_EQ(set.runs[0].story, &d.doc->body);
    FreeDatabaseKeySet(&set, d.doc);
}

TEST(DatabaseList, BlocksForTheUsedKeys) {
    struct Case {
        uint32_t flags;
        std::vector<ListUnits> paragraphs;
    } cases[] = {
        // Alphabetical without numbering; a key in two records gets its first record's block.
        {0, {Join({Instruction(8, 1), Text(L"Ann"), Instruction(8, 0), Text(L"\tRomeK1")}), {},
             Join({Instruction(8, 1), Text(L"Bob"), Instruction(8, 0), Text(L"\tOsloK2")}), {}}},
        // Numbered in the order of first use: K2 then K1.
        {kListNumbering, {Join({Instruction(8, 1), Text(L"Bob"), Instruction(8, 0), Text(L"\tOslo1")}), {},
                          Join({Instruction(8, 1), Text(L"Ann"), Instruction(8, 0), Text(L"\tRome2")}), {}}},
    };
    for (const Case& c : cases) {
        ListDocument d(L"\\b1 \\field NAME \\b0 \\tab \\field {CITY} \\field Number \\par ", c.flags);
        d.UseKey(L"K2");
        d.UseKey(L"K1");
        d.UseKey(L"K7");  // in no record
        DatabaseKeySet set;
        ASSERT_EQ(BuildDatabaseKeySet(d.doc, &set), 1);
        Paragraph* chain = BuildDatabaseListParagraphs(d.doc, &set);
        EXPECT_EQ(Chain(chain), c.paragraphs) << c.flags;
        for (Paragraph* p = chain; p; p = p->next) EXPECT_TRUE(p->flags & kParaGenerated);
        for (int i = 0; i < set.count; ++i) EXPECT_EQ(set.entries[i].block, nullptr);
        FreeParagraphChain(d.doc, chain);
        FreeDatabaseKeySet(&set, d.doc);
    }
}

TEST(DatabaseList, KeyValuesOfEveryRecord) {
    ListDocument d(L"", 0);
    int count = 0;
    wchar_t** keys = ListDatabaseKeyValues(d.doc, &count);
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(keys[0], L"K1");
    EXPECT_STREQ(keys[1], L"K2");
    EXPECT_STREQ(keys[3], L"K3");
    FreeMem(keys);
    // Without a source there are none.
    d.doc->mergeStrings[4][0] = 0;
    EXPECT_EQ(ListDatabaseKeyValues(d.doc, &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(DatabaseList, SettingsAreCopiedWithTheirTexts) {
    ListDocument d(L"\\par", kListNumbering);
    DatabaseListSettings copy{};
    const DatabaseListSettings original = GetDatabaseListSettings(d.doc);
    CopyMergeFieldRecord(d.doc, &copy, &original);
    EXPECT_NE(copy.keyField, original.keyField);
    EXPECT_STREQ(copy.keyField, L"KEY");
    EXPECT_STREQ(copy.templateText, L"\\par");
    EXPECT_EQ(copy.texts[0], nullptr);
    EXPECT_EQ(copy.flags, kListNumbering | kListFirstRecordNames);
    EXPECT_EQ(copy.sourceType, kSourceTextList);
    FreeMergeFieldRecord(&copy);
    EXPECT_EQ(copy.keyField, nullptr);
}
