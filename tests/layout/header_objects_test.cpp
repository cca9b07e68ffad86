// Drawing objects of headers and footers placed against their frames'
// paragraphs, and text boxes that grow with their text.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "layout/positioned_object_anchors.h"
#include "tests/support/drawn_shapes.h"
#include "layout/header_footer_layout.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "layout/text_box_layout.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"

namespace {


constexpr int kLine = 251;

FrameObject* NewFrameWithLines(Document* doc, uint16_t kind, int lines, const wchar_t* text) {
    FrameObject* f = CreateFrameObject(doc, nullptr, kind, 0);
    if (!f) return nullptr;
    f->frameFlags = 0x01;  // grows with its text
    const std::vector<uint16_t> units = Units(text);
    Paragraph* first = f->story->first;
    ResizeParagraphText(first, int(units.size()));
    for (size_t i = 0; i < units.size(); ++i) first->text[i] = units[i];
    for (int i = 1; i < lines; ++i) AppendTestParagraph(doc, f->story, units, 0);
    return f;
}

// A shape of the given size in the layer, its host item made by `host`.
DrawObject* AddShape(DrawingPage* layer, InlineObject* host, int w, int h, const int32_t hs[3], const int32_t vs[3]) {
    host->width = w;
    host->height = h;
    for (int i = 0; i < 3; ++i) host->horizontalSpec[i] = hs[i], host->verticalSpec[i] = vs[i];
    DrawObject* shape = AddWrappedShape(layer, host, kWrapSquare, 0);
    return shape;
}

Document* NewLetterDocument(int bodyLines) {
    Document* doc = NewDocument(nullptr, 0);
    Section& s = doc->sections.items[0];
    s.pageWidth = 12240;
    s.pageHeight = 15840;
    s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = 1440;
    for (int i = 0; i < bodyLines; ++i) AppendTestParagraph(doc, &doc->body, Units(L"body"));
    return doc;
}

}  // namespace

// An object anchored to the header's second paragraph stands at that
// paragraph's top, against the header's right edge; a footer object stands
// at its footer's first line. Both carry the pair's page and section.
TEST(HeaderObjects, ObjectsFollowTheirFramesParagraphs) {
    ScopedExactMeasurer exact;
    DocPtr doc(NewLetterDocument(20));
    Section& s = doc->sections.items[0];
    s.frameSets = static_cast<HeaderFooterSet*>(AllocDocumentBlock(doc.get(), sizeof(HeaderFooterSet)));
    s.frameSetCount = 1;
    s.frameSets[0] = HeaderFooterSet{};
    FrameObject* header = NewFrameWithLines(doc.get(), kObjectHeaderFrame, 3, L"head line");
    FrameObject* footer = NewFrameWithLines(doc.get(), kObjectFooterFrame, 1, L"foot line");
    header->wrapDistances[1] = 720;
    footer->wrapDistances[3] = 720;
    s.frameSets[0].header = header;
    s.frameSets[0].footer = footer;
    s.objectLayer = NewDrawingPage();
    const int32_t right[3] = {kAlignEnd, kRefColumn, 0}, atPara[3] = {kAlignStart, kRefColumn, 0};
    InlineObject* onHeader = NewInlineObject(doc.get(), kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectHostItem);
    onHeader->placementParagraph = 1;
    onHeader->placementFlags = kHostAllPending;
    AddShape(s.objectLayer, onHeader, 1000, 300, right, atPara);
    InlineObject* onFooter = NewInlineObject(doc.get(), kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectHostItem);
    onFooter->placementFlags = kHostAllPending | kHostInFooter;
    const int32_t left[3] = {kAlignStart, kRefColumn, 100};
    AddShape(s.objectLayer, onFooter, 500, 200, left, atPara);

    LayOutAllPages(doc.get());
    EXPECT_EQ(header->y, 720);
    EXPECT_EQ(onHeader->x, 12240 - 1440 - 1000);
    EXPECT_EQ(onHeader->y, 720 + kLine);
    EXPECT_EQ(onHeader->placementPage, 0);
    EXPECT_NE(onHeader->placementFlags & kHostHeaderFooterPage, 0u);
    EXPECT_EQ(onHeader->placementFlags & kHostAllPending, 0u);
    EXPECT_EQ(onFooter->x, 1440 + 100);
    EXPECT_EQ(onFooter->y, footer->y);
    EXPECT_EQ(footer->y, 15840 - 720 - kLine);
}

// A text box that grows with its text takes the height its lines need
// plus its margins; one of the kind laid after the page's objects is laid
// at the page's end; a hidden one keeps an empty layout.
TEST(TextBoxes, ObjectsGrowWithTheirTextAndHiddenOnesStayEmpty) {
    ScopedExactMeasurer exact;
    DocPtr doc(NewLetterDocument(5));
    doc->objectLayer = NewDrawingPage();
    const int32_t hs[3] = {kAlignStart, kRefMargins, 0}, vs[3] = {kAlignStart, kRefMargins, 0};
    FrameObject* box = NewFrameWithLines(doc.get(), kObjectHostItem, 3, L"boxed");
    box->inset = 50;
    box->textArea[2] = box->textArea[3] = 40000;  // the whole object
    box->placementFlags = kHostAllPending | kHostPageAnchored | kTextBoxGrows;
    AddShape(doc->objectLayer, box, 3000, 200, hs, vs);
    FrameObject* hidden = NewFrameWithLines(doc.get(), kObjectHostItem, 2, L"hidden");
    hidden->placementFlags = kHostAllPending | kHostPageAnchored;
    DrawObject* hiddenShape = AddShape(doc->objectLayer, hidden, 2000, 1000, hs, vs);

    // A box laid out once the page's objects are placed.
    FrameObject* late = NewFrameWithLines(doc.get(), kObjectHostItem, 1, L"late");
    late->placementFlags = kHostAllPending | kHostPageAnchored | kTextBoxAfterPage;
    AddShape(doc->objectLayer, late, 2000, 1000, hs, vs);

    LayOutAllPages(doc.get());
    EXPECT_EQ(late->placementFlags & kHostAllPending, 0u);
    ASSERT_GE(late->story->areaCount, 1);
    EXPECT_TRUE(late->story->areas[0].firstParagraph);
    EXPECT_EQ(box->frameWidth, 3000 - 100);
    EXPECT_EQ(box->height, 3 * kLine + 100);
    EXPECT_EQ(box->width, 3000);
    ASSERT_GE(box->story->areaCount, 1);
    EXPECT_EQ(box->story->areas[0].width, 3000 - 100);
    EXPECT_GT(box->story->first->runCount, 0);
    ASSERT_EQ(hidden->story->areaCount, 1);
    EXPECT_TRUE(hidden->story->areas[0].firstParagraph);
    hidden->placementFlags |= kHostHidden;
    LayOutObjectTextBoxes(doc.get(), hiddenShape, 0);
    ASSERT_EQ(hidden->story->areaCount, 1);
    EXPECT_EQ(hidden->story->areas[0].firstParagraph, nullptr);
}
