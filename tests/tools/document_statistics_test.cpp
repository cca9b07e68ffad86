/*
 * Counts characters, words, sentences and paragraphs in small documents built in memory and in
 * files of the corpus, and compares them with figures worked out by hand. The counting runs either
 * over a whole document with counters initialised first, or through the view, where a selection
 * narrows it. The resulting counters are then turned into the texts the statistics show, including
 * averages and the failure message. The language file has to be prepared before any of this, so
 * each test does that ahead of counting or formatting.
 */
#include "tools/document_statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "layout/pagination.h"
#include "view/document_life.h"
#include "tests/support/docdlg_shipped_dialogs.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/document_loading.h"
#include "tests/support/editing_fixtures.h"
#include "tests/support/paged_documents.h"
#include "tests/support/test_paths.h"
#include "tools/document_properties.h"
#include "view/view_cursor.h"

namespace {

struct Counts {
    uint32_t characters, noSpaces, words, sentences, sentenceWords, paragraphs;
};

// The fields are filled by position, so this order must stay that of Counts, as must the six
// numbers of each expected row.
Counts Take(const StatisticsCounters& c) {
    return Counts{c.characters, c.charactersNoSpaces, c.words, c.sentences, c.sentenceWords, c.paragraphs};
}

// Uses EXPECT throughout, so one wrong figure does not hide the other five; the label tells which
// row of a table failed.
void ExpectCounts(const Counts& got, const Counts& want, const char* what) {
    EXPECT_EQ(got.characters, want.characters) << what << ": characters";
    EXPECT_EQ(got.noSpaces, want.noSpaces) << what << ": characters without spaces";
    EXPECT_EQ(got.words, want.words) << what << ": words";
    EXPECT_EQ(got.sentences, want.sentences) << what << ": sentences";
    EXPECT_EQ(got.sentenceWords, want.sentenceWords) << what << ": words of sentences";
    EXPECT_EQ(got.paragraphs, want.paragraphs) << what << ": paragraphs";
}

TEST(DocumentStatistics, WordsSentencesAndParagraphs) {
    ASSERT_EQ(PrepareShippedDialogs(), 1);  // the character sets are texts of the language file
    struct Case {
        const char* what;
        std::vector<std::vector<uint16_t>> paras;
        Counts want;
    };
    // Each row reads characters, without spaces, words, sentences, words of sentences, paragraphs.
    // For "one", three blanks and "two" that is 3+3+3 = 9 characters, 6 without the blanks, and 2
    // paragraphs because the blank one does not count.
    const Case cases[] = {
        // The second sentence has no closing blank: one sentence of one word.
        {"A. B", {Units(L"A. B")}, {4, 3, 2, 1, 1, 1}},
        {"a paragraph of blanks is none", {Units(L"one"), Units(L"   "), Units(L"two")}, {9, 6, 2, 0, 0, 2}},
        {"two ideographs are two words", {{0x4E2D, 0x6587}}, {2, 2, 2, 0, 0, 1}},
        {"a sentence ending its paragraph", {Units(L"Hello world!")}, {12, 11, 2, 1, 2, 1}},
        {"separators split words, apostrophes do not", {Units(L"it's (well),done")}, {16, 15, 3, 0, 0, 1}},
        {"a line break is no character", {Units(L"a\nb")}, {2, 2, 2, 0, 0, 1}},
        {"formats and markers are no characters", {Concat({Units(L"ab"), FormatEscape(8, 7), Units(L"c"), {4}})},
         {3, 3, 1, 0, 0, 1}},
        {"a field ends a word and fills a paragraph", {Concat({Units(L"ab"), FieldEscape(24, Units(L"x")), Units(L"c")}), {}},
         {3, 3, 2, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        EditingFixture f;
        // The fixture's body already holds an empty paragraph before these. It adds nothing to the
        // expected paragraph count, just as an empty one in a row does not.
        for (const auto& p : c.paras) AppendTestParagraph(f.doc, &f.doc->body, p);
        StatisticsCounters counters;
        InitStatisticsCounters(&counters, f.doc);
        ASSERT_EQ(CountWholeDocument(f.doc, &counters), 1) << c.what;
        ExpectCounts(Take(counters), c.want, c.what);
    }
}

TEST(DocumentStatistics, ASelectionInATableCellCountsOnlyTheSelectedText) {
    ASSERT_EQ(PrepareShippedDialogs(), 1);
    EditingFixture f;
    Document* doc = f.doc;
    AppendTestParagraph(doc, &doc->body, Units(L"outside words here"));
    TableObject* table = CreateTableObject(doc, nullptr, 1, 2, nullptr);
    Story* cell = GetCellStory(doc, table->table, 0, 0, false, nullptr);
    Paragraph* p = AppendTestParagraph(doc, cell, Units(L"one two three"));
    AppendTestParagraph(doc, GetCellStory(doc, table->table, 0, 1, false, nullptr), Units(L"other cell"));
    // A table takes its place in the body through a paragraph of its own, which holds the escape
    // of the registered handle and carries the object flag.
    Paragraph* item = AppendTestParagraph(doc, &doc->body, ObjectEscape(RegisterObjectHandle(doc, table)));
    item->flags |= kParaObject;

    StatisticsCounters whole;
    ASSERT_EQ(CollectDocumentStatistics(f.view, &whole), 1);
    // Three words in the body, three in the first cell and two in the second.
    EXPECT_EQ(whole.words, 8u) << "the body, both cells";
    EXPECT_EQ(whole.tables, 1u);

    // Offsets 4 to 7 of "one two three" enclose "two" without its blanks, hence 3 characters both
    // with and without spaces.
    const TextPosition a{p, 4, 0, 0}, b{p, 7, 0, 0};
    SetViewCursorSimple(f.view, cell, &b, &a);
    StatisticsCounters selection;
    // The same call as for the whole document; the selection alone makes it leave out the rest of
    // the cell, the other cell and the body.
    ASSERT_EQ(CollectDocumentStatistics(f.view, &selection), 1);
    ExpectCounts(Take(selection), {3, 3, 1, 0, 0, 1}, "the selected word");
    wchar_t texts[kStatisticsItemCount][100];
    FormatStatisticsItems(&selection, 1, texts);
    EXPECT_EQ(std::wstring(texts[12]), L"Statistics of the selection");
    EXPECT_EQ(std::wstring(texts[1]), L"1");
    // The whole document's title names it in every view (it read "of the
    // form" in the Normal view).
    f.view->document->viewMode = 2;
    FormatStatisticsItems(&whole, 1, texts);
    // Tests the beginning only, so the title may go on after these words.
    EXPECT_EQ(std::wstring(texts[12]).rfind(L"Statistics of the document", 0), 0u);
}

TEST(DocumentStatistics, ItemsShowAveragesAndTheFailure) {
    ASSERT_EQ(PrepareShippedDialogs(), 1);
    // Zeroed by hand instead of counted, so that the averages depend on just the figures set
    // below.
    StatisticsCounters c{};
    c.words = 4;
    c.wordLetters = 18;
    c.sentences = 0;
    // Characters without a sentence to divide them by: the average has to come out as 0 rather
    // than divide by zero.
    c.sentenceCharacters = 7;
    wchar_t texts[kStatisticsItemCount][100];
    FormatStatisticsItems(&c, 1, texts);
    // 18 / 4 is 4.5, and the text shows 4, not 5.
    EXPECT_EQ(std::wstring(texts[4]), L"4") << "18 letters over 4 words";
    EXPECT_EQ(std::wstring(texts[5]), L"0") << "no sentences";
    // The same counters with the success argument at 0: the title item now carries the failure
    // message.
    FormatStatisticsItems(&c, 0, texts);
    EXPECT_EQ(std::wstring(texts[12]), L"The document could not be counted.");
}

// Three documents of the corpus against counts made by hand from their text.
TEST(DocumentStatistics, CorpusDocumentsAgainstCountsByHand) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    ASSERT_EQ(PrepareShippedDialogs(), 1);
    struct Case {
        const wchar_t* file;
        Counts want;
        // A lower bound, unlike the exact counts beside it.
        uint32_t lines;
    };
    const Case cases[] = {
        // "Hello world!": 12 characters, one blank, one sentence of 2 words.
        {L"rtf\\lo_hello.rtf", {12, 11, 2, 1, 2, 1}, 1},
        // "Test d’indexation Word" and an empty paragraph (the file's last
        // mark ends that one, so no empty line follows it): the apostrophe
        // belongs to its word.
        {L"rtf\\tika_testRTF.rtf", {22, 20, 3, 0, 0, 1}, 2},
        // One line of 94 characters with 14 blanks, 15 words (the
        // typographic quotes are separators), no sentence end.
        {L"txt\\tika_testTXT_win-1252.txt", {94, 80, 15, 0, 0, 1}, 1},
    };
    for (const Case& c : cases) {
        Document* doc = LoadFileIntoNewDocument(CorpusPath(c.file));
        ASSERT_NE(doc, nullptr) << std::wstring(c.file).size();
        // Lines and pages are checked in this test alone, so the pages are laid out before
        // counting.
        LayOutAllPages(doc);
        StatisticsCounters counters;
        InitStatisticsCounters(&counters, doc);
        ASSERT_EQ(CountWholeDocument(doc, &counters), 1);
        // Narrows the path unit by unit for the messages, which works because these paths are
        // plain ASCII.
        const std::string name(c.file, c.file + std::wstring(c.file).size());
        ExpectCounts(Take(counters), c.want, name.c_str());
        EXPECT_GE(counters.lines, c.lines) << name;
        EXPECT_EQ(counters.pageSpan, 1u) << name;
        FreeDocument(doc);
    }
}

}  // namespace
