// Paragraphs cut into measured line records, with the exact measurer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "layout/line_records.h"
#include "layout/paragraph_lines.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/layout_fixtures.h"

namespace {

// Pairs a fixture document with a layout context aimed at its story. The paragraphs go in first,
// because both paragraph pointers of the context are taken from the head of the story's list,
// which has to be complete by then.
struct Formatted {
    LayoutFixture f;
    LayoutContext* c = nullptr;
    explicit Formatted(const std::vector<std::vector<uint16_t>>& paragraphs) {
        for (const auto& p : paragraphs) f.Add(p);
        c = AcquireLayoutContext(f.doc, 0, 0);
        c->story = f.story;
        c->nextParagraph = c->sectionFirstParagraph = f.story->first;
    }
    // The destructor body runs before the member f is destroyed, so the context is given back
    // while its document still exists.
    ~Formatted() { ReleaseLayoutContext(c); }
    // "count/flags/lineflags" of every record of the paragraph.
    std::wstring Records(int paragraph) {
        Paragraph* p = f.story->first;
        for (int i = 0; i < paragraph; ++i) p = p->next;
        std::wstring out;
        // The context holds the records of all paragraphs formatted so far in one row, so they are
        // filtered by paragraph pointer. A paragraph without records gives an empty string.
        for (int i = 0; i < c->lineCount; ++i) {
            const LineRecord* r = PeekLayoutLine(c, i);
            if (r->paragraph != p) continue;
            wchar_t buffer[64];
            // Only the low 21 bits of lineFlags are compared. Each record ends in a blank, and so
            // do the expected strings.
            swprintf(buffer, 64, L"%d/%x/%x ", r->count, r->flags, r->lineFlags & 0x1FFFFF);
            out += buffer;
        }
        return out;
    }
};

std::vector<uint16_t> PageNumberField() { return FieldEscape(1, std::vector<uint16_t>(22, 0)); }

}  // namespace

TEST(ParagraphLines, RecordsOfOneParagraph) {
    ScopedExactMeasurer exact;
    // In the expected strings 0x20000 marks a paragraph's first record and 1 a record that ends a
    // line or the paragraph; an empty paragraph's single record has both, 20001. The tab or line
    // break that ends a record is not in its count: "ab", tab, "cd" gives 2 and 2, with flag 4 on
    // the first.
    struct Case {
        const char* name;
        std::vector<uint16_t> text;
        std::wstring expected;
    } cases[] = {
        {"empty paragraph", {}, L"0/0/20001 "},
        {"text, tab, text", Units(L"ab\tcd"), L"2/4/20000 2/0/1 "},
        {"tab first", Units(L"\tcd"), L"0/4/20000 2/0/1 "},
        {"line break", Units(L"ab\ncd"), L"2/400/20001 2/0/1 "},
        {"page number field", Concat({PageNumberField(), Units(L"x")}), L"1/6000/160000 1/0/1 "},
        {"empty text field swallows blanks", Concat({Units(L"a"), FieldEscape(6, {0, 0}), Units(L"   b")}),
         L"1/0/20000 1/0/1 "},
        {"marker ends a record", Concat({Units(L"ab"), {4}, Units(L"cd")}), L"2/0/20200 2/0/1 "},
    };
    for (const Case& k : cases) {
        Formatted t({k.text});
        ASSERT_EQ(FormatPendingParagraphs(t.c, nullptr), 1);
        EXPECT_EQ(t.Records(0), k.expected) << k.name;
    }
}

TEST(ParagraphLines, HiddenParagraphsSectionEndsAndBatches) {
    ScopedExactMeasurer exact;
    {
        // Hidden text (format flag 0x2000) while hidden text is not laid out.
        Formatted t({Concat({FormatEscape(20, 1), Units(L"hidden")}), Units(L"shown")});
        // Set before formatting, since the flag decides whether the hidden paragraph gets records.
        // That paragraph is marked in flags2 instead, and the same call goes on to the shown one.
        t.f.doc->layoutFlags |= 0x0002;
        FormatPendingParagraphs(t.c, nullptr);
        EXPECT_EQ(t.Records(0), L"");
        EXPECT_TRUE(t.f.story->first->flags2 & 0x1000);
        EXPECT_EQ(t.Records(1), L"5/0/20001 ");
    }
    {
        Formatted t({Units(L"one"), Units(L"two")});
        t.f.story->first->next->flags |= kParaSectionStart;
        FormatPendingParagraphs(t.c, nullptr);
        // The last record before a section start carries 2000f, where a paragraph followed by an
        // ordinary one ends with 20001.
        EXPECT_EQ(t.Records(0), L"3/0/2000f ");
        EXPECT_EQ(t.c->nextParagraph, t.f.story->first->next);  // the new section waits
    }
    {
        // 60 records a paragraph: the batch ends after the second one.
        std::vector<uint16_t> many;
        // Each of the 59 tabs ends a record and the final letter makes the 60th, so two paragraphs
        // give the 120 records checked below and the third stays pending.
        for (int i = 0; i < 59; ++i) many.insert(many.end(), {L'a', 9});
        many.push_back(L'a');
        Formatted t({many, many, many});
        FormatPendingParagraphs(t.c, nullptr);
        EXPECT_EQ(t.c->lineCount, 120);
        EXPECT_EQ(t.c->nextParagraph, t.f.story->first->next->next);
    }
}
