// The order of a line's runs: right-to-left text reads from the right (in
// a paragraph of either direction), and so does every run of a
// right-to-left paragraph, except that Latin words keep their own order.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "layout/area_finishing.h"
#include "tests/layout/run_places.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

// One RTF paragraph laid out and its area finished, as painting the page
// does.
DocPtr LaidParagraph(ScratchFolder& scratch, const std::string& paragraph) {
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"order.rtf"), "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\pard\\plain " +
                                        paragraph + "\\par}"));
    if (!doc || LayOutAllPages(doc.get()) != 1 || !doc->body.first) return nullptr;
    FinishArea(&doc->body, 0);
    return doc;
}

}  // namespace

TEST(ReadingOrderLayout, RunsStandInTheOrderTheirTextReads) {
    ShippedTexts texts;
    ScratchFolder scratch;
    // Two words in two formats (the second bold), known by their first
    // letters.
    const std::string hebrew = "{\\u1488?\\u1489? }{\\b \\u1490?\\u1491?}";
    const std::string latin = "{ab }{\\b cd}";
    struct Case {
        const char* name;
        std::string paragraph;
        wchar_t first, second;
        bool firstOnTheRight;
    } cases[] = {
        {"Hebrew in a right-to-left paragraph", "\\rtlpar\\qr " + hebrew, 0x05D0, 0x05D2, true},
        {"Hebrew in a left-to-right paragraph", hebrew, 0x05D0, 0x05D2, true},
        {"Latin in a right-to-left paragraph", "\\rtlpar\\qr " + latin, L'a', L'c', false},
        {"Latin in a left-to-right paragraph", latin, L'a', L'c', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocPtr doc = LaidParagraph(scratch, c.paragraph);
        ASSERT_TRUE(doc);
        const Paragraph* p = doc->body.first;
        ASSERT_TRUE(p && p->runCount >= 2);
        const int first = RunXOf(p, c.first), second = RunXOf(p, c.second);
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);
        if (c.firstOnTheRight) EXPECT_GT(first, second);
        else EXPECT_LT(first, second);
    }
}

// Brackets in runs of their own stand and read with their pair: round
// Latin after Latin in a right-to-left paragraph they keep the Latin
// order and are drawn as stored; round Hebrew after Hebrew in a
// left-to-right paragraph the pair stands with the Hebrew, read from the
// right (so drawn mirrored).
TEST(ReadingOrderLayout, BracketRunsStandWithWhatTheyHold) {
    ShippedTexts texts;
    ScratchFolder scratch;
    struct Case {
        const char* name;
        std::string paragraph;
        std::wstring shownFromTheLeft;  // the first letter of each run, as the runs stand
        bool bracketsFromTheRight;
    } cases[] = {
        {"Latin in brackets", "\\rtlpar\\qr {ab }{\\b (}{cd}{\\b )}", L"a(c)", false},
        {"Hebrew in brackets", "{\\u1488? }{\\b (}{\\u1489?}{\\b )}{ xy}", L")\x05D1( \x05D0 ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocPtr doc = LaidParagraph(scratch, c.paragraph);
        ASSERT_TRUE(doc);
        const Paragraph* p = doc->body.first;
        ASSERT_TRUE(p);
        std::vector<std::pair<int, wchar_t>> shown;
        for (int i = 0; i < p->runCount; ++i)
            if (p->runs[i].length > 0 && p->text[p->runs[i].offset] != 13)
                shown.push_back({p->runs[i].x, wchar_t(p->text[p->runs[i].offset])});
        std::sort(shown.begin(), shown.end());
        std::wstring firsts;
        for (const auto& s : shown) firsts += s.second;
        EXPECT_EQ(firsts, c.shownFromTheLeft);
        for (int i = 0; i < p->runCount; ++i) {
            const wchar_t first = wchar_t(p->text[p->runs[i].offset]);
            if (first == L'(' || first == L')') {
                EXPECT_EQ(RunReadsFromTheRight(doc.get(), p, i), c.bracketsFromTheRight) << char(first);
            }
        }
    }
}
