// Positioned paragraphs and tables of imported Word files: each run of
// paragraphs with one position, size and wrap becomes a text box on the
// body's drawing page, its text in the box's frame story, out of the body.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "shapes/text_box_shape.h"
#include "view/document_life.h"
#include "tests/wordimport/word_test_support.h"
#include "wordformat/word_property_records.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_paragraph_frames.h"

namespace {

int TablesIn(const Document* doc, const Story* story) {
    int n = 0;
    for (Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next)
        if (GetParagraphTable(doc, p)) ++n;
    return n;
}

// poi_header_image's table is positioned: its PAPX (at 0x13C0 of the file)
// holds dxaAbs -8 and dyaAbs -8 (right of the column, centred on the
// paragraph: pc 0x20) and wr 2, and no width or height.
TEST(WordParagraphFrames, PositionedTableBecomesTextBox) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/poi_header_image.doc"), &result);
    ASSERT_EQ(1, result);
    ASSERT_NE(nullptr, doc->objectLayer);
    ASSERT_EQ(1, doc->objectLayer->count);
    TextBoxShape* box = AsTextBox(doc->objectLayer->objects[0]);
    ASSERT_NE(nullptr, box);
    const PlacementAnchor& a = box->placement.anchor;
    EXPECT_EQ(3, a.horizontalKind);  // right
    EXPECT_EQ(2, a.horizontalReference);  // column
    EXPECT_EQ(2, a.verticalKind);  // centre
    EXPECT_EQ(2, a.verticalReference);  // paragraph
    // A table's inner distances are at least 48 on each side.
    EXPECT_EQ(-48, a.x);
    EXPECT_EQ(-48, a.y);
    EXPECT_EQ(96, a.width);
    EXPECT_EQ(96, a.height);
    EXPECT_EQ(kAnchorInFront | kAnchorAutoSize | kAnchorWrapAround, a.flags);
    FrameObject* frame = TextBoxFrame(box);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(1, TablesIn(doc.get(), frame->story));
    EXPECT_EQ(0, TablesIn(doc.get(), &doc->body));
    EXPECT_EQ(kTextBoxGrowsWide, box->autoWidth);
    EXPECT_EQ(1, box->autoHeight);
    // The frame grows with the table, so the table's automatic cell keeps
    // the 2.5 inches the file gives it instead of filling the column.
    const Table* t = GetParagraphTable(doc.get(), frame->story->first);
    ASSERT_NE(nullptr, t);
    ASSERT_EQ(1, t->rows[0].cellCount);
    EXPECT_EQ(kCellWidthAbsolute, t->rows[0].cells[0].options & kCellWidthModeMask);
    EXPECT_EQ(3000, t->rows[0].cells[0].preferredWidth);
}

struct FrameRun {
    OwnedDocument doc{NewDocument(nullptr, 0)};
    WordImporter im;
    FrameRun() {
        im.document = doc.get();
        im.currentTarget = &doc->body;
        im.storyStack.push_back(&doc->body);
        im.lastParagraph = doc->body.first;
        im.paragraphStack.push_back(im.lastParagraph);
    }
};

// Paragraph positions as the reader hands them: alignment codes, absolute
// offsets (twips to 1/1200 inch, less the inner distance), the smallest
// size and the wrap codes.
TEST(WordParagraphFrames, AnchorFromParagraphPosition) {
    struct Case {
        const char* name;
        int16_t dxaAbs, dyaAbs;
        uint32_t dxaWidth;
        uint16_t heightWord;
        uint8_t wr, pc;
        int32_t hKind, hRef, x, vKind, vRef, y, width, boxHeight;
        uint32_t flags;
    };
    const Case cases[] = {
        {"centred in the column", -4, 0, 2880, 1440, 0, 0x00, 2, 2, 0, 0, 1, 0, 2400, 1200, kAnchorInFront | kAnchorWrapAround},
        {"absolute on the page, auto width", 720, 1440, 0, 0, 1, 0x90, 0, 0, 600 - 17, 0, 0, 1200, 94, 94,
         kAnchorInFront | kAnchorAutoSize | (1u << 8)},
        {"at least height, wrap 254", 0, -12, 1440, 0x8000 | 720, 254, 0x10, 1, 2, 0, 3, 0, 0, 1200, 600,
         kAnchorInFront | kAnchorAutoSize | (3u << 8)},
        {"no wrap", 144, 144, 1440, 1440, 255, 0x00, 0, 2, 120, 0, 1, 120, 1200, 1200, kAnchorInFront},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRun run;
        Pap pap;
        pap.dxaAbs = c.dxaAbs;
        pap.dyaAbs = c.dyaAbs;
        pap.dxaWidth = c.dxaWidth;
        pap.heightWord = c.heightWord;
        pap.wr = c.wr;
        pap.flags = c.pc;
        ASSERT_EQ(1, OpenParagraphFrame(&run.im, &pap, 0, 0, -1));
        ASSERT_NE(nullptr, run.doc->objectLayer);
        TextBoxShape* box = AsTextBox(run.doc->objectLayer->objects[0]);
        ASSERT_NE(nullptr, box);
        const PlacementAnchor& a = box->placement.anchor;
        EXPECT_EQ(c.hKind, a.horizontalKind);
        EXPECT_EQ(c.hRef, a.horizontalReference);
        EXPECT_EQ(c.x, a.x);
        EXPECT_EQ(c.vKind, a.verticalKind);
        EXPECT_EQ(c.vRef, a.verticalReference);
        EXPECT_EQ(c.y, a.y);
        EXPECT_EQ(c.width, a.width);
        EXPECT_EQ(c.boxHeight, a.height);
        EXPECT_EQ(c.flags, a.flags);
        EXPECT_EQ(TextBoxFrame(box)->story, run.im.currentTarget);
    }
}

// A frame opened while the walk reads a table row is anchored at that row
// (the rows filed so far); outside a table at row 0.
TEST(WordParagraphFrames, AnchorRowIsTheTableRowBeingRead) {
    for (const int inTable : {0, 1}) {
        SCOPED_TRACE(inTable);
        FrameRun run;
        run.im.tableStack.emplace_back();
        run.im.tableStack.back().rowTapHistory.resize(2);
        run.im.inTable = inTable;
        Pap pap;
        pap.dxaAbs = 720;
        pap.wr = 2;
        ASSERT_EQ(1, OpenParagraphFrame(&run.im, &pap, 0, 0, -1));
        TextBoxShape* box = AsTextBox(run.doc->objectLayer->objects[0]);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(inTable ? 2 : 0, box->placement.anchor.row);
    }
}

// Paragraphs of one position share their frame; another position closes it
// and opens the next; closing gives the text back to the body.
TEST(WordParagraphFrames, FramesAreSharedAndClosed) {
    FrameRun run;
    Pap pap;
    pap.dxaAbs = 720;
    pap.wr = 2;
    ASSERT_EQ(1, OpenParagraphFrame(&run.im, &pap, 0, 0, -1));
    ASSERT_EQ(1, OpenParagraphFrame(&run.im, &pap, 0, 0, -1));
    EXPECT_EQ(1, run.doc->objectLayer->count);
    EXPECT_EQ(2u, run.im.storyStack.size());
    pap.dyaAbs = 360;
    ASSERT_EQ(1, OpenParagraphFrame(&run.im, &pap, 0, 0, -1));
    EXPECT_EQ(2, run.doc->objectLayer->count);
    EXPECT_EQ(2u, run.im.storyStack.size());
    CloseParagraphFrame(&run.im);
    EXPECT_EQ(&run.doc->body, run.im.currentTarget);
    EXPECT_EQ(1u, run.im.storyStack.size());
    EXPECT_EQ(0, run.im.openFrame.open);
}


// The box shows the paragraphs' look: the first border with a line in the
// order left, top, right, bottom is its outline (a bottom or right double
// line with its two widths exchanged), and their shading its fill.
TEST(WordParagraphFrames, BordersAndShadingOnTheBox) {
    struct Case {
        const char* name;
        uint8_t leftType, topType, bottomType;  // 0 none, 1 single, 11 double (thin, then thick)
        uint8_t ipat;
        int32_t lineCount, firstWidth, secondWidth;  // 0: no outline
        bool filled;
    };
    const Case cases[] = {
        {"left before top", 1, 3, 0, 0, 1, 25, 0, false},
        {"top when the left has none", 0, 1, 11, 1, 1, 25, 0, true},
        {"bottom double, widths exchanged", 0, 0, 11, 0, 2, 25, 8, false},
        {"no border, shaded", 0, 0, 0, 1, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRun run;
        run.im.version = 8;
        Pap pap;
        pap.dxaAbs = 720;
        pap.dxaWidth = 1440;
        pap.wr = 2;
        for (Brc80* brc : {&pap.brcLeft, &pap.brcTop, &pap.brcBottom}) brc->dptLineWidth = 12;  // 25 units
        pap.brcLeft.brcType = c.leftType;
        pap.brcTop.brcType = c.topType;
        pap.brcBottom.brcType = c.bottomType;
        if (c.ipat) {
            pap.shd.icoFore = 6;
            pap.shd.icoBack = 8;
            pap.shd.ipat = c.ipat;
        }
        ASSERT_EQ(1, OpenParagraphFrame(&run.im, &pap, 0, 0, -1));
        TextBoxShape* box = AsTextBox(run.doc->objectLayer->objects[0]);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(c.lineCount != 0, box->line.present != 0);
        if (c.lineCount) {
            EXPECT_EQ(c.lineCount, box->line.lineCount);
            EXPECT_EQ(c.firstWidth, box->line.lineWidths[0]);
            if (c.lineCount == 2) {
                EXPECT_EQ(c.secondWidth, box->line.lineWidths[1]);
            }
        }
        EXPECT_EQ(c.filled, box->fill.present != 0);
        if (c.filled) {
            EXPECT_EQ(kFillSolid, box->fill.kind);
        }
        // The text stays inside the borders' spacing.
        EXPECT_EQ(TextBoxFrame(box)->innerDistances[0], box->textMargins[0]);
    }
}

// Word 6/95 drawing order: listed objects of a page by key, highest first
// (equal keys in the order they came), objects of other pages ignored, an
// unlisted object kept after them.
TEST(WordParagraphFrames, OlderFilesLayOutPagesInKeyOrder) {
    FrameRun run;
    run.im.version = 7;
    Document* doc = run.doc.get();
    doc->objectLayer = NewDrawingPage();
    ASSERT_NE(nullptr, doc->objectLayer);
    DrawObject* objects[5];
    for (int i = 0; i < 5; ++i) {
        objects[i] = new DrawObject(18);
        ASSERT_EQ(1, AddDrawingObject(doc->objectLayer, objects[i]));
        objects[i]->Release();
    }
    // On the page: 0 1 2 3 4; 3 is not listed; 4 is listed for a section.
    AddAnchoredObject(&run.im, 5, -1, objects[0]);
    AddAnchoredObject(&run.im, 9, -1, objects[1]);
    AddAnchoredObject(&run.im, 5, -1, objects[2]);
    AddAnchoredObject(&run.im, 99, 0, objects[4]);
    ASSERT_EQ(1, ReorderAnchoredObjects(&run.im));
    const DrawObject* expected[5] = {objects[1], objects[0], objects[2], objects[3], objects[4]};
    ASSERT_EQ(5, doc->objectLayer->count);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], doc->objectLayer->objects[i]) << i;

    // Positioned paragraphs of an older file join the list under their
    // kind, section and order; a newer file keeps no list.
    FrameRun older;
    older.im.version = 7;
    Pap pap;
    pap.dxaAbs = 720;
    pap.wr = 2;
    ASSERT_EQ(1, OpenParagraphFrame(&older.im, &pap, 0, 0, -1));
    ASSERT_EQ(1u, older.im.anchoredObjects.size());
    EXPECT_EQ(0 - 65536 + 1024, older.im.anchoredObjects[0].key);
    EXPECT_EQ(-1, older.im.anchoredObjects[0].section);
    FrameRun newer;
    ASSERT_EQ(1, OpenParagraphFrame(&newer.im, &pap, 0, 0, -1));
    EXPECT_TRUE(newer.im.anchoredObjects.empty());
}

}  // namespace
namespace {

// poi_Bug50955 (a Word 6 file) keeps positioned paragraphs in its headers:
// their PAPX (at 0x8B5E5 and 0x907E5) holds pc 0x60 (margin across,
// paragraph down), dxaAbs -8, dyaAbs 1 and wr 2. Each header's frame goes
// onto its section's drawing page, flagged as a header object.
TEST(WordParagraphFrames, HeaderParagraphsGoOnTheSectionPage) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc95/poi_Bug50955.doc"), &result);
    ASSERT_EQ(1, result);
    EXPECT_EQ(nullptr, doc->objectLayer);
    ASSERT_GT(doc->sections.count, 0);
    DrawingPage* page = doc->sections.items[0].objectLayer;
    ASSERT_NE(nullptr, page);
    int boxes = 0;
    for (int i = 0; i < page->count; ++i) {
        TextBoxShape* box = AsTextBox(page->objects[i]);
        if (!box) continue;
        ++boxes;
        const PlacementAnchor& a = box->placement.anchor;
        EXPECT_EQ(3, a.horizontalKind);  // right
        EXPECT_EQ(1, a.horizontalReference);  // margin
        EXPECT_EQ(-17, a.x);  // no width: 17 more inside
        EXPECT_EQ(0, a.verticalKind);
        EXPECT_EQ(2, a.verticalReference);  // paragraph
        EXPECT_EQ(1, a.y);
        EXPECT_EQ(94, a.width);
        EXPECT_EQ(94, a.height);
        EXPECT_EQ(kAnchorInFront | kAnchorAutoSize | kAnchorWrapAround | kAnchorHeaderFooter, a.flags);
        FrameObject* frame = TextBoxFrame(box);
        ASSERT_NE(nullptr, frame);
        ASSERT_NE(nullptr, frame->story->first->next);
        EXPECT_GT(frame->story->first->length, 0);
    }
    EXPECT_EQ(2, boxes);
}

}  // namespace
