// Tables on pages with what surrounds them: notes referred to from cells
// stand at the foot of the page their row lands on, and a table passes
// below the wrapping objects in its column instead of running under them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/header_footer_sets.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "layout/positioned_object_anchors.h"
#include "tests/support/drawn_shapes.h"
#include "layout/pagination.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/marks_fixtures.h"
#include "tests/support/paged_documents.h"

namespace {

constexpr int kMargin = 1440;
constexpr int kTextBottom = 15840 - kMargin;

void SetCellUnits(Document* doc, Table* t, int row, int cell, const std::vector<uint16_t>& units) {
    Story* story = GetCellStory(doc, t, row, cell, false, nullptr);
    ASSERT_TRUE(story);
    Paragraph* first = story->first;
    ASSERT_TRUE(ResizeParagraphText(first, int(units.size())));
    for (size_t i = 0; i < units.size(); ++i) first->text[i] = units[i];
}

// A table paragraph at the end of the body, one line of text in each cell.
TableObject* AppendTable(Document* doc, int rows, int columns) {
    TableObject* object = CreateTableObject(doc, nullptr, rows, columns, nullptr);
    if (!object) return nullptr;
    Paragraph* para = AppendTestParagraph(doc, &doc->body, {});
    para->flags |= kParaObject;
    FillObjectParagraph(doc, para, object, 1);
    object->anchorStory = &doc->body;
    object->anchorParagraph = para;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) SetCellUnits(doc, object->table, r, c, Units(L"cell"));
    return object;
}

// The fragment (and so the page: one fragment a page here) holding the row.
int FragmentOfRow(const Table* t, int row) {
    for (int e = 0; e < t->fragmentCount; ++e)
        if (row >= t->fragments[e].firstRow && row < t->fragments[e].firstRow + t->fragments[e].rowCount) return e;
    return -1;
}

}  // namespace

// A note referred to from a cell stands at the foot of the page its row
// is placed on, and the rows of that page end above the notes: the last
// row of a full page goes on to the next page with its note.
TEST(TableNotes, ANoteInACellStandsOnItsRowsPage) {
    ScopedExactMeasurer exact;
    MarksDocument m;
    Document* doc = m.doc;
    Section& s = doc->sections.items[0];
    s.pageWidth = 12240;
    s.pageHeight = 15840;
    s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = kMargin;
    TableObject* object = AppendTable(doc, 60, 2);
    ASSERT_TRUE(object);
    Table* t = object->table;
    // Without notes a page takes 35 rows; rows 10 and 34 refer to notes
    // of two lines each.
    std::vector<FrameObject*> notes;
    for (int row : {10, 34}) {
        std::wstring text;
        for (int w = 0; w < 12; ++w) text += L"note words ";
        FrameObject* note = m.NewNote(text.c_str());
        notes.push_back(note);
        std::vector<uint16_t> units = Units(L"cell");
        const std::vector<uint16_t> mark = m.NoteMark(note);
        units.insert(units.end(), mark.begin(), mark.end());
        SetCellUnits(doc, t, row, 1, units);
    }
    m.Add(Units(L"after"));
    LayOutAllPages(doc);
    ASSERT_GE(t->fragmentCount, 2);
    EXPECT_LT(t->fragments[0].rowCount, 35) << "the first page gave its notes room";
    EXPECT_GT(t->fragments[0].rowCount, 25);
    for (size_t i = 0; i < notes.size(); ++i) {
        const int row = i == 0 ? 10 : 34;
        SCOPED_TRACE(row);
        EXPECT_GT(notes[i]->height, 0);
        EXPECT_EQ(notes[i]->placementPage, FragmentOfRow(t, row));
        EXPECT_EQ(notes[i]->x, kMargin);
    }
    // Row 34 and its note moved on: the first page holds the first note
    // alone, at the foot, below the last row.
    EXPECT_EQ(notes[0]->placementPage, 0);
    EXPECT_EQ(notes[1]->placementPage, 1);
    EXPECT_EQ(notes[0]->y + notes[0]->height, kTextBottom);
    EXPECT_EQ(notes[1]->y + notes[1]->height, kTextBottom);
    const TextRun& first = object->anchorParagraph->runs[0];
    EXPECT_LE(first.lineTop + first.lineHeight, notes[0]->y);

    // Notes gathered at the document's end find the references in cells.
    doc->notes.placement = 2;
    LayOutAllPages(doc);
    for (FrameObject* note : notes) {
        EXPECT_EQ(note->placementPage, doc->pageCount - 1);
        EXPECT_EQ(note->placementFlags & 0x02u, 0u);
    }
}

// A table meets a square object that crosses the middle of its column:
// the rows above the object fill the room down to its top, the rest of the
// table goes on from its bottom, on the same page; without the object the
// table is one piece. An object of the section's header pushes the table
// aside as one of the page does.
TEST(TableFlow, ATablePassesBelowAWrappingObject) {
    ScopedExactMeasurer exact;
    enum Where { kNone, kPage, kHeader };
    for (Where where : {kNone, kPage, kHeader}) {
        const bool withObject = where != kNone;
        SCOPED_TRACE(where == kNone ? "none" : where == kPage ? "page object" : "header object");
        Document* doc = NewDocument(nullptr, 0);
        Section& s = doc->sections.items[0];
        s.pageWidth = 12240;
        s.pageHeight = 15840;
        s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = kMargin;
        doc->objectLayer = NewDrawingPage();
        InlineObject* host = nullptr;
        if (withObject) {
            // On page 0, 3000 in from the margin, 1000 below the text top.
            host = NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectHostItem);
            host->width = 2000;
            host->height = 1000;
            host->placementFlags = kHostAllPending | kHostPageAnchored;
            host->placementParagraph = 0;
            const int32_t hs[3] = {kAlignStart, kRefMargins, 3000}, vs[3] = {kAlignStart, kRefMargins, 1000};
            for (int i = 0; i < 3; ++i) host->horizontalSpec[i] = hs[i], host->verticalSpec[i] = vs[i];
            if (where == kPage) {
                AddWrappedShape(doc->objectLayer, host, kWrapSquare, 0);
            } else {
                // In the header of the section's one set, placed by the margins.
                ASSERT_TRUE(GetSectionHeaderFooterSet(doc, 0, 0));
                s.objectLayer = NewDrawingPage();
                host->placementFlags = kHostAllPending;
                host->headerKind = 0;
                AddWrappedShape(s.objectLayer, host, kWrapSquare, 0);
            }
        }
        TableObject* object = AppendTable(doc, 8, 2);
        ASSERT_TRUE(object);
        Table* t = object->table;
        Paragraph* after = AppendTestParagraph(doc, &doc->body, Units(L"after"));
        EXPECT_EQ(LayOutAllPages(doc), 1);
        const Paragraph* para = object->anchorParagraph;
        if (!withObject) {
            EXPECT_EQ(t->fragmentCount, 1);
            EXPECT_EQ(t->fragments[0].rowCount, 8);
        } else {
            if (where == kPage) {
                ASSERT_EQ(host->placementPage, 0);
            }
            const int top = host->y, bottom = host->y + host->height;
            EXPECT_EQ(top, kMargin + 1000);
            ASSERT_EQ(t->fragmentCount, 2);
            ASSERT_EQ(para->runCount, 2);
            EXPECT_GT(t->fragments[0].rowCount, 0);
            EXPECT_EQ(t->fragments[0].rowCount + t->fragments[1].rowCount, 8);
            EXPECT_LE(para->runs[0].lineTop + para->runs[0].lineHeight, top);
            EXPECT_EQ(para->runs[1].areaColumn & 0x0FFF, 0);
            EXPECT_GE(para->runs[1].lineTop, bottom);
            ASSERT_GT(after->runCount, 0);
            EXPECT_GT(after->runs[0].lineTop, bottom);
        }
        FreeDocument(doc);
    }
}

// The body's lines flow round a square object of the section's header
// that reaches into the text, on both sides of it, on every page of the
// header's set.
TEST(TableFlow, BodyLinesFlowRoundAHeaderObject) {
    ScopedExactMeasurer exact;
    Document* doc = NewDocument(nullptr, 0);
    Section& s = doc->sections.items[0];
    s.pageWidth = 12240;
    s.pageHeight = 15840;
    s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = kMargin;
    doc->objectLayer = NewDrawingPage();
    ASSERT_TRUE(GetSectionHeaderFooterSet(doc, 0, 0));
    s.objectLayer = NewDrawingPage();
    InlineObject* host = NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectHostItem);
    host->width = 2000;
    host->height = 1000;
    host->placementFlags = kHostAllPending;
    host->headerKind = 0;
    const int32_t hs[3] = {kAlignStart, kRefMargins, 3000}, vs[3] = {kAlignStart, kRefMargins, 1000};
    for (int i = 0; i < 3; ++i) host->horizontalSpec[i] = hs[i], host->verticalSpec[i] = vs[i];
    AddWrappedShape(s.objectLayer, host, kWrapSquare, 0);
    std::wstring words;
    for (int i = 0; i < 1200; ++i) words += L"word ";
    const Paragraph* para = AppendTestParagraph(doc, &doc->body, Units(words.c_str()));
    ASSERT_GE(LayOutAllPages(doc), 2);
    int beside[2] = {0, 0};
    for (int r = 0; r < para->runCount; ++r) {
        const TextRun& run = para->runs[r];
        const int page = run.areaColumn & 0x0FFF;
        if (page > 1 || run.lineTop + run.lineHeight <= host->y || run.lineTop >= host->y + host->height) continue;
        ++beside[page];
        EXPECT_TRUE(run.x + run.width <= host->x || run.x >= host->x + host->width)
            << "page " << page << " run at " << run.x << "," << run.lineTop;
    }
    EXPECT_GT(beside[0], 0);
    EXPECT_GT(beside[1], 0);
    FreeDocument(doc);
}

// In the outline view a table stands at its paragraph's outline indent,
// as its text would, and is fitted to the width left of the column.
TEST(TableFlow, TheOutlineViewIndentsATableByItsDepth) {
    ScopedExactMeasurer exact;
    int width[2] = {0, 0}, x[2] = {0, 0};
    for (int depth : {1, 3}) {
        SCOPED_TRACE(depth);
        Document* doc = NewDocument(nullptr, 0);
        doc->viewMode = 3;
        doc->outlineSpacingFactor = 300;
        TableObject* object = AppendTable(doc, 2, 2);
        ASSERT_TRUE(object);
        object->anchorParagraph->outlineWord = uint16_t(depth << 8);
        LayOutAllPages(doc);
        const Paragraph* para = object->anchorParagraph;
        ASSERT_GT(para->runCount, 0);
        width[depth / 2] = object->table->referenceWidth;
        x[depth / 2] = para->runs[0].x;
        FreeDocument(doc);
    }
    EXPECT_EQ(width[0] - width[1], 600);
    EXPECT_EQ(x[1] - x[0], 600);
}
