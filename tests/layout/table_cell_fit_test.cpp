// What a table cell shows of text that does not fit its row: a row of exact
// height keeps its height and shows the lines that fit, and the line its
// bottom cuts, as far as it reaches (painting clips to the cell).
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "layout/paint_flags.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {


class TableCellFit : public ::testing::Test {
protected:
    ShippedTexts texts;
    ScratchFolder scratch;
};

Table* FirstTable(Document* doc) {
    for (Paragraph* p = doc->body.first; p; p = p->next)
        if (Table* t = GetParagraphTable(doc, p)) return t;
    return nullptr;
}

}  // namespace

// One narrow cell of eight words (three lines or more) in a row given as
// exactly `height` twips high.
TEST_F(TableCellFit, AnExactRowShowsTheLinesThatFitAndTheOneItsBottomCuts) {
    struct Case {
        int height;        // \trrh, negative: exactly
        bool cutLineShown;  // a line starts inside the row and ends below it
    };
    const std::vector<Case> cases = {{-700, true}, {-300, true}, {700, false}};
    for (const Case& k : cases) {
        const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard before\\par"
                                "\\trowd\\trgaph108\\trrh" + std::to_string(k.height) +
                                "\\cellx2000\\cellx6000\\pard\\intbl\\fs24 Alpha beta gamma delta epsilon zeta eta "
                                "theta\\cell Short\\cell\\row\\pard after\\par}";
        DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"exact.rtf"), rtf));
        ASSERT_TRUE(doc) << k.height;
        ASSERT_EQ(LayOutAllPages(doc.get()), 1) << k.height;
        Table* t = FirstTable(doc.get());
        ASSERT_TRUE(t && t->rowCount == 1) << k.height;
        Story* cell = t->rows[0].cells[0].story;
        ASSERT_TRUE(cell && cell->areaCount == 1) << k.height;
        const StoryArea& area = cell->areas[0];
        const int bottom = area.height - area.insets[3];
        int lines = 0, placed = 0;
        bool cut = false;
        for (const Paragraph* p = cell->first; p; p = p->next)
            for (int i = 0; i < p->runCount; ++i) {
                const TextRun& r = p->runs[i];
                if (r.length == 0) continue;
                // Every line of the cell stands in its one area.
                if ((r.areaColumn & 0x0FFF) == 0) placed += r.length;
                if (r.flags & kRunFlagLineStart) {
                    ++lines;
                    cut |= r.lineTop < bottom && r.lineTop + r.lineHeight > bottom;
                }
            }
        EXPECT_GE(lines, 3) << k.height;
        EXPECT_EQ(placed, 45) << k.height;  // every character of the eight words and their blanks
        EXPECT_EQ(cut, k.cutLineShown) << k.height;
    }
}

// A row split over pages whose first cell ends on the first page: that
// cell keeps one blank area per later part, each as high as the row's
// part there (never the unbounded height it is measured at).
TEST_F(TableCellFit, ACellThatEndedEarlyKeepsABlankAreaAsHighAsEachLaterPart) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\trowd\\cellx3000\\cellx6000"
                      "\\pard\\intbl short\\cell";
    for (int i = 0; i < 150; ++i) rtf += "\\pard\\intbl paragraph " + std::to_string(i) + "\\par";
    rtf += "\\pard\\intbl last\\cell\\row\\pard after\\par}";
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"ended.rtf"), rtf));
    ASSERT_TRUE(doc);
    ASSERT_GE(LayOutAllPages(doc.get()), 3);
    Table* t = FirstTable(doc.get());
    ASSERT_TRUE(t && t->rowCount == 1 && t->rows[0].cellCount == 2);
    ASSERT_GE(t->fragmentCount, 3);
    const Story* shortCell = t->rows[0].cells[0].story;
    ASSERT_TRUE(shortCell);
    ASSERT_EQ(shortCell->areaCount, t->fragmentCount);
    EXPECT_TRUE(shortCell->areas[0].lastParagraph);
    for (int j = 1; j < t->fragmentCount; ++j) {
        EXPECT_FALSE(shortCell->areas[j].lastParagraph) << j;
        EXPECT_EQ(shortCell->areas[j].height, GetFragmentRowHeight(t, &t->fragments[j], 0)) << j;
        EXPECT_EQ(shortCell->areas[j].height, t->rows[0].cells[1].story->areas[j].height) << j;
    }
}
