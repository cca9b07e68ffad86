// Sections of Word files that hold nothing but their section mark: each
// keeps its own place, page and paragraph, and the sections after it keep
// theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "graphics/colours.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/paged_documents.h"
#include "tests/support/scratch_files.h"
#include "tests/wordimport/word_test_support.h"

namespace {

// The page width of each body paragraph's section, in paragraph order.
std::vector<int> SectionWidths(const Document* doc) {
    std::vector<int> widths;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next)
        widths.push_back(p->section < doc->sections.count ? doc->sections.items[p->section].pageWidth : -1);
    return widths;
}

TEST(WordSectionMarks, SectionsOfTheirMarkAloneKeepTheirPlace) {
    LoadBuiltInColours();
    ScratchFolder folder;
    OwnedDocument doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    // Four sections on pages of different widths; the second and third
    // hold one empty paragraph each, which the file keeps as the section
    // mark alone.
    const wchar_t* texts[] = {L"one", L"", L"", L"four"};
    for (int k = 0; k < 4; ++k) {
        int index = 0;
        if (k > 0) {
            Section s = d->sections.items[0];
            s.pageWidth = int16_t(s.pageWidth + 600 * k);
            s.frameSets = nullptr;
            s.frameSetCount = 0;
            s.objectLayer = nullptr;
            index = AddSection(d, &s);
            ASSERT_GT(index, 0);
        }
        Paragraph* p = AppendTestParagraph(d, &d->body, Units(texts[k]));
        ASSERT_NE(p, nullptr);
        p->section = uint16_t(index);
    }
    const std::vector<int> expected = SectionWidths(d);
    ASSERT_EQ(expected.size(), 5u);  // a new document's empty first paragraph, then the four
    for (int type : {2, 13}) {
        SCOPED_TRACE(type);
        const std::wstring path = folder.File(type == 2 ? L"marks97.doc" : L"marks6.doc");
        ASSERT_EQ(WriteWordFile(d, path, type), 1);
        int32_t result = -1;
        OwnedDocument back = LoadAsWord(path, &result);
        ASSERT_EQ(result, 1);
        EXPECT_EQ(SectionWidths(back.get()), expected);
        ScopedExactMeasurer measurer;
        EXPECT_EQ(LayOutAllPages(back.get()), 4);
    }
}

// An empty paragraph that breaks the page before it, last in its section:
// its page stays.
TEST(WordSectionMarks, EmptyLastParagraphKeepsItsPage) {
    LoadBuiltInColours();
    ScratchFolder folder;
    OwnedDocument doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    ParaFormat breaking = d->paraFormats.items[0];
    breaking.flags |= kParaFormatPageBreakBefore;
    const int breakingIndex = FindOrAddParaFormat(d, &breaking, 0);
    ASSERT_GE(breakingIndex, 0);
    ASSERT_NE(AppendTestParagraph(d, &d->body, Units(L"one")), nullptr);
    ASSERT_NE(AppendTestParagraph(d, &d->body, Units(L""), breakingIndex), nullptr);
    Section s = d->sections.items[0];
    s.frameSets = nullptr;
    s.frameSetCount = 0;
    s.objectLayer = nullptr;
    s.pageWidth = int16_t(s.pageWidth + 600);
    const int second = AddSection(d, &s);
    ASSERT_GT(second, 0);
    Paragraph* last = AppendTestParagraph(d, &d->body, Units(L"two"));
    ASSERT_NE(last, nullptr);
    last->section = uint16_t(second);
    for (int type : {2, 13}) {
        SCOPED_TRACE(type);
        const std::wstring path = folder.File(type == 2 ? L"break97.doc" : L"break6.doc");
        ASSERT_EQ(WriteWordFile(d, path, type), 1);
        int32_t result = -1;
        OwnedDocument back = LoadAsWord(path, &result);
        ASSERT_EQ(result, 1);
        EXPECT_EQ(SectionWidths(back.get()), SectionWidths(d));
        ScopedExactMeasurer measurer;
        EXPECT_EQ(LayOutAllPages(back.get()), 3);
    }
}

}  // namespace
