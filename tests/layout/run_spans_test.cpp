// A selection inside a run of letters read in both directions lights the
// letters it holds where they are drawn, in as many pieces as they stand.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "layout/paint_lines.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/whole_layout.h"

TEST(RunSpans, ASelectionFromHebrewIntoANumberLightsTheLettersItHolds) {
    ShippedTexts texts;
    ScratchFolder scratch;
    // alef bet, "123", gimel dalet: one run, drawn from the right with the
    // number reading left to right inside it.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs48 \\u1488?\\u1489? 123 \\u1490?\\u1491?\\par}";
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"mixed.rtf"), rtf));
    ASSERT_TRUE(doc);
    LayOutWholeDocument(doc.get());
    const Paragraph* p = doc->body.first;
    ASSERT_TRUE(p && p->runCount >= 1);
    const TextRun& run = p->runs[0];
    ASSERT_EQ(run.length, 9) << "the line is one run";
    ASSERT_TRUE(RunShownReordered(doc.get(), p, run));
    // Drawn from the left: dalet gimel _ 1 2 3 _ bet alef. Bet, the blank
    // and "1" stand in two pieces with "23" between them, unlit.
    const auto spans = RunSpansX(doc.get(), p, run, 1, 4);
    ASSERT_EQ(spans.size(), 2u);
    const auto digits = RunSpansX(doc.get(), p, run, 4, 6);  // "23"
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_EQ(spans[0].second, digits[0].first) << "\"1\" ends where \"23\" starts";
    EXPECT_EQ(spans[1].first, digits[0].second) << "the blank starts where \"23\" ends";
    EXPECT_EQ(spans[1].second, RunSpansX(doc.get(), p, run, 0, 1)[0].first) << "bet ends where alef starts";
    // Within the number or within the Hebrew alone a selection is one piece.
    for (const auto& [from, to] : {std::pair{3, 6}, std::pair{0, 2}, std::pair{7, 9}})
        EXPECT_EQ(RunSpansX(doc.get(), p, run, from, to).size(), 1u) << from << ".." << to;
}
