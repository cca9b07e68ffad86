// Text that wraps round a floating picture keeps the picture's own
// distance from it, in Word files of every version and in RTF: the lines
// beside a picture standing at the left start its width and its right
// distance (half an inch here) from the column's edge.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "tests/pagedump/rtf_picture_hex.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

// The RTF text on a Letter page of inch margins in 12-pt Liberation Serif,
// laid out on its one page.
DocPtr LaidRtf(ScratchFolder& scratch, const wchar_t* name, const std::string& text) {
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(name),
                                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240\\paperh15840"
                                        "\\margl1440\\margr1440\\margt1440\\margb1440\\pard\\plain\\fs24 " + text + "}"));
    if (doc) {
        EXPECT_EQ(LayOutAllPages(doc.get()), 1);
    }
    return doc;
}

}  // namespace

TEST(WrapDistance, TextKeepsThePicturesDistance) {
    ShippedTexts texts;
    ScratchFolder scratch;
    // A picture of 2 x 1 inches at the column's left, square wrapping, right
    // distance half an inch, then a paragraph: the Word 2002 file was
    // written from this RTF.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240\\paperh15840\\margl1440"
        "\\margr1440\\margt1440\\margb1440\\pard\\plain\\fs24 {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2880"
        "\\shpbottom1440\\shpbxcolumn\\shpbypara\\shpwr2\\shpwrk0\\shpz1{\\sp{\\sn shapeType}{\\sv 75}}"
        "{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn dxWrapDistLeft}{\\sv 0}}{\\sp{\\sn dxWrapDistRight}{\\sv 457200}}"
        "{\\sp{\\sn pib}{\\sv {\\pict\\dibitmap0\\picw8\\pich4 " + BlackEdgedDibHex(8, 4, 8) +
        "}}}}}Words beside the picture run on in this paragraph to fill several lines of text. Words beside the "
        "picture run on in this paragraph to fill several lines of text.\\par}";
    for (const bool word : {true, false}) {
        SCOPED_TRACE(word ? "Word" : "RTF");
        DocPtr doc(word ? LoadFileIntoNewDocument(TestDataPath(L"layout\\word-wrap-distance.doc"))
                        : LoadBytesIntoNewDocument(scratch.File(L"wrap.rtf"), rtf));
        ASSERT_TRUE(doc);
        ASSERT_EQ(LayOutAllPages(doc.get()), 1);
        ASSERT_TRUE(doc->objectLayer && doc->objectLayer->count == 1);
        const InlineObject* host = doc->objectLayer->objects[0]->hostItem;
        ASSERT_TRUE(host);
        EXPECT_EQ(host->wrapDistances[2], 600);
        const Paragraph* p = doc->body.first;
        ASSERT_TRUE(p && p->runCount > 0);
        EXPECT_LT(p->runs[0].y, host->y + host->height) << "the first line stands beside the picture";
        EXPECT_NEAR(p->runs[0].x, host->x + host->width + 600, 2);
    }
}

// An RTF frame's distance from the text (\\dfrmtxtx) counts once: the text
// beside a frame two inches wide starts half an inch right of it.
TEST(WrapDistance, AnRtfFrameKeepsItsDistanceOnce) {
    ShippedTexts texts;
    ScratchFolder scratch;
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240\\paperh15840\\margl1440"
        "\\margr1440\\margt1440\\margb1440\\pard\\plain\\fs24\\phcol\\pvpara\\posx0\\posy0\\absw2880\\dfrmtxtx720"
        "\\dfrmtxty0 Framed text in a box two inches wide.\\par\\pard\\plain\\fs24 Words beside the frame run on in "
        "this paragraph to fill several lines of text. Words beside the frame run on in this paragraph.\\par}";
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"frame.rtf"), rtf));
    ASSERT_TRUE(doc);
    ASSERT_EQ(LayOutAllPages(doc.get()), 1);
    const Paragraph* p = doc->body.first;
    while (p && (p->runCount == 0 || p->runs[0].x == 1200)) p = p->next;
    ASSERT_TRUE(p) << "no line beside the frame";
    EXPECT_NEAR(p->runs[0].x, 1200 + 2400 + 600, 2);
}

// A picture turned by 18.5 degrees with tight wrapping is drawn upright in
// the box it is turned in: the lines beside it keep off that whole box
// (they ran into it, round the turned outline that is not drawn).
TEST(WrapDistance, TightTextKeepsOffATurnedPicturesBox) {
    ShippedTexts texts;
    ScratchFolder scratch;
    DocPtr doc = LaidRtf(scratch, L"turned.rtf",
        "{\\shp{\\*\\shpinst\\shpleft2880\\shptop0\\shpright5760\\shpbottom1440\\shpbxcolumn\\shpbypara\\shpwr4"
        "\\shpwrk0\\shpz1{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn rotation}{\\sv 1212416}}{\\sp{\\sn fLine}{\\sv 0}}"
        "{\\sp{\\sn pib}{\\sv {\\pict\\dibitmap0\\picw8\\pich4 " + BlackEdgedDibHex(8, 4, 8) +
        "}}}}}Words beside the picture run on in this paragraph to fill several lines of text. Words beside the "
        "picture run on in this paragraph to fill several lines of text. Words beside the picture run on in this "
        "paragraph to fill several lines of text.\\par");
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->objectLayer && doc->objectLayer->count == 1);
    DrawObject* picture = doc->objectLayer->objects[0];
    RECT drawn{};
    picture->GetBounds(&drawn);
    ASSERT_GT(drawn.right - drawn.left, 2400) << "the turned box is wider than the picture";
    const Paragraph* p = doc->body.first;
    ASSERT_TRUE(p && p->runCount > 0);
    int beside = 0;
    for (int k = 0; k < p->runCount; ++k) {
        const auto& r = p->runs[k];
        if (r.y + r.textHeight <= drawn.top || r.y >= drawn.bottom || r.width == 0) continue;
        ++beside;
        EXPECT_TRUE(r.x + r.width <= drawn.left || r.x >= drawn.right)
            << "run " << k << " at " << r.x << "-" << r.x + r.width << " y " << r.y << " over the box " << drawn.left
            << "-" << drawn.right;
    }
    EXPECT_GT(beside, 2);
}

// A picture in a cell that the text goes above and below: the cell's text
// stands below it and the row grows to hold both, in every row (the text
// lay under the picture and the rows kept one line's height, so the
// pictures stood over the rows below).
TEST(WrapDistance, CellTextGoesBelowAPictureItWrapsAboveAndBelow) {
    ShippedTexts texts;
    ScratchFolder scratch;
    std::string rows;
    for (int r = 0; r < 2; ++r) {
        rows += "\\trowd\\trgaph108\\cellx3000\\cellx6000";
        for (int cell = 0; cell < 2; ++cell)
            rows += "\\pard\\intbl {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1440\\shpbottom1440\\shpbxcolumn"
                    "\\shpbypara\\shpwr1\\shpwrk0\\shpz1{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fLine}{\\sv 0}}"
                    "{\\sp{\\sn pib}{\\sv {\\pict\\dibitmap0\\picw8\\pich8 " + BlackEdgedDibHex(8, 8, 8) +
                    "}}}}}Text\\cell ";
        rows += "\\row ";
    }
    DocPtr doc = LaidRtf(scratch, L"cells.rtf", rows + "\\pard\\plain\\fs24 After.\\par");
    ASSERT_TRUE(doc);
    const Table* table = nullptr;
    for (const Paragraph* p = doc->body.first; p && !table; p = p->next)
        if ((p->flags & kParaObject) && p->length >= kObjectEscUnits && p->text[0] == kEscObject) {
            const InlineObject* o = ObjectFromHandle(doc.get(), HandleAt(p->text + 2));
            if (o && o->type == kObjectTable) table = static_cast<const TableObject*>(o)->table;
        }
    ASSERT_TRUE(table && table->rowCount == 2);
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        const TableCell& cell = table->rows[r].cells[0];
        ASSERT_TRUE(cell.story && cell.story->first && cell.story->first->runCount > 0);
        const TextRun& line = cell.story->first->runs[0];
        EXPECT_GE(line.lineTop, 1200) << "the text stands below the inch-high picture";
        EXPECT_GE(table->rows[r].height, line.lineTop + line.lineHeight) << "the row holds the text";
    }
}
