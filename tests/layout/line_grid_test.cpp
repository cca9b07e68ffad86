// East Asian documents lay their body lines on a grid: each line takes as
// many grid lines as it needs, its text centred in them, multiple spacing
// scales the grid line, the page's whole grid lines stand centred in its
// text height, and a paragraph that turns the grid off keeps its own line
// heights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

// The tops of the body paragraphs' first lines (the closing empty one left
// out), and after them the first line's baseline.
std::vector<int> LineTops(Document* doc) {
    std::vector<int> tops;
    for (const Paragraph* p = doc->body.first; p && p->next; p = p->next)
        if (p->runCount) tops.push_back(p->runs[0].lineTop);
    const Paragraph* first = doc->body.first;
    if (first && first->runCount) tops.push_back(first->runs[0].y + first->runs[0].baseline);
    return tops;
}

}  // namespace

TEST(LineGrid, LinesTakeWholeGridLines) {
    ShippedTexts texts;
    ScratchFolder scratch;
    // 10-point lines, a 1.5-line one, a 20-point one (two grid lines), one
    // more that the test takes off the grid, and a last line.
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
                            "\\pard\\plain\\fs20 One\\par"
                            "\\pard\\plain\\fs20 Two\\par"
                            "\\pard\\plain\\sl360\\slmult1\\fs20 Three\\par"
                            "\\pard\\plain\\fs40 Four\\par"
                            "\\pard\\plain\\fs20 Five\\par"
                            "\\pard\\plain\\fs20 Six\\par}";
    auto load = [&](int pitch, bool fiveOffGrid) {
        DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"grid.rtf"), rtf));
        if (!doc) return std::vector<int>();
        for (int i = 0; i < doc->sections.count; ++i) doc->sections.items[i].linePitch = int16_t(pitch);
        if (fiveOffGrid) {
            Paragraph* five = doc->body.first->next->next->next->next;
            ParaFormat f = doc->paraFormats.items[five->paraFormat];
            f.flags |= kParaNoGridSnap;
            five->paraFormat = uint16_t(FindOrAddParaFormat(doc.get(), &f, five->paraFormat));
        }
        if (LayOutAllPages(doc.get()) < 1) return std::vector<int>();
        return LineTops(doc.get());
    };
    const std::vector<int> natural = load(0, false);
    ASSERT_EQ(7u, natural.size());
    const int line = natural[1] - natural[0];
    const int big = natural[4] - natural[3];
    ASSERT_LT(line, 260);
    ASSERT_GT(big, 260);
    ASSERT_LE(big, 520);

    const std::vector<int> grid = load(260, true);
    ASSERT_EQ(7u, grid.size());
    EXPECT_EQ(260, grid[2] - grid[1]);
    EXPECT_EQ(390, grid[3] - grid[2]);  // one and a half grid lines
    EXPECT_EQ(520, grid[4] - grid[3]);  // two grid lines
    EXPECT_EQ(line, grid[5] - grid[4]);  // off the grid: its own height
    // The page's first line: half the text height the whole grid lines
    // leave over above it, and its text in the middle of its grid line.
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"grid.rtf"), rtf));
    ASSERT_TRUE(doc);
    const Section& s = doc->sections.items[0];
    const int left = (s.pageHeight - s.marginTop - s.marginBottom) % 260;
    ASSERT_GT(left, 1);
    EXPECT_EQ(left / 2 + (260 - line) / 2, grid[6] - natural[6]);
}

// The lines of the body's tables stand on the grid too.
TEST(LineGrid, TableCellsOfTheBodyTakeWholeGridLines) {
    ShippedTexts texts;
    ScratchFolder scratch;
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
                            "\\trowd\\cellx3000\\pard\\plain\\intbl\\fs20 One\\par Two\\cell\\row"
                            "\\pard\\plain\\fs20 After\\par}";
    auto cellStep = [&](int pitch) {
        DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"cells.rtf"), rtf));
        if (!doc) return -1;
        for (int i = 0; i < doc->sections.count; ++i) doc->sections.items[i].linePitch = int16_t(pitch);
        if (LayOutAllPages(doc.get()) < 1) return -1;
        for (const Paragraph* p = doc->body.first; p; p = p->next) {
            Table* table = GetParagraphTable(doc.get(), p);
            if (!table) continue;
            const Story* cell = GetCellStory(doc.get(), table, 0, 0, false, nullptr);
            const Paragraph* one = cell ? cell->first : nullptr;
            const Paragraph* two = one ? one->next : nullptr;
            if (!two || !one->runCount || !two->runCount) return -1;
            return two->runs[0].lineTop - one->runs[0].lineTop;
        }
        return -1;
    };
    const int natural = cellStep(0);
    ASSERT_GT(natural, 0);
    ASSERT_LT(natural, 260);
    EXPECT_EQ(260, cellStep(260));
}
