// Drawings inside lines, balloon connectors and the automatic text colour,
// painted with real GDI into memory bitmaps.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/section.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/comment_frame_objects.h"
#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"
#include "shapes/shape.h"
#include "tests/support/drawn_shapes.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "view/comment_commands.h"
#include "layout/paint_comments.h"
#include "layout/paint_flags.h"
#include "layout/paint_layers.h"
#include "layout/paint_lines.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/layout_fixtures.h"
#include "tests/support/paged_documents.h"
#include "view/view_cursor.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Document units to pixels of a 96-dpi canvas.
int Px(int units) { return MulDiv(units, 96, 1200); }

Shape* Filled(RECT bounds, COLORREF fill) { return NewTestShape(bounds, fill); }

}  // namespace

// An inline drawing (a group of two halves) fills the object's box at its
// run, each member where its share of the group puts it; selected, it gets
// the red frame of the drawing's own size.
TEST(InlineDrawings, PaintedInTheirRunAndFramedWhenSelected) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    auto* object =
        static_cast<DrawingInlineObject*>(NewInlineObject(f.doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), 0));
    ASSERT_NE(object, nullptr);
    object->width = 1200;
    object->height = 600;
    object->ascent = 600;
    auto* group = new GroupObject();
    const COLORREF left = RGB(0, 170, 0), right = RGB(0, 0, 200);
    Shape* a = Filled({0, 0, 600, 300}, left);
    Shape* b = Filled({600, 0, 1200, 300}, right);
    group->AddMember(a);
    group->AddMember(b);
    a->Release();
    b->Release();
    group->AnchorChildren();
    object->drawObject = group;
    const uint32_t handle = RegisterObjectHandle(f.doc, object);
    Paragraph* p = f.Add(Concat({Units(L"ab"), ObjectEscape(handle), Units(L"cd")}));
    f.Layout(4800);
    int objectRun = -1;
    for (int i = 0; i < p->runCount; ++i)
        if (p->runs[i].flags & kRunObject) objectRun = i;
    ASSERT_GE(objectRun, 0);
    const TextRun& run = p->runs[objectRun];
    View* view = NewView(f.doc);
    view->windowless = 1;
    GraphicsCanvas c(400, 200);
    SetDCTextAlign(c.dc(), TA_BASELINE);
    SetDCBackColour(c.dc(), COLORREF(-1));
    DrawStoryOnPage(view, c.dc(), f.story, 0, kPaintWindow);
    c.SavePng(L"painting/inline_drawing.png");
    const int x = Px(run.x), top = Px(run.y + (run.baseline & 0x7FFF) - 600);
    // The drawing's own 1200 x 300 box: the members fill it, half each.
    EXPECT_EQ(c.Pixel(x + 10, top + 10), left);
    EXPECT_EQ(c.Pixel(x + 80, top + 10), right);
    EXPECT_EQ(c.Pixel(x + 10, top + Px(300) + 4), kWhite);
    ASSERT_NE(GetInlineDrawingPage(f.doc), nullptr);
    EXPECT_EQ(GetInlineDrawingPage(f.doc)->count, 1);
    // Painting again keeps one entry on the inline-drawing page.
    DrawStoryOnPage(view, c.dc(), f.story, 0, kPaintWindow);
    EXPECT_EQ(GetInlineDrawingPage(f.doc)->count, 1);

    view->cursorKind = kCursorFrame;
    view->selectedFrame = object;
    GraphicsCanvas selected(400, 200);
    SetDCTextAlign(selected.dc(), TA_BASELINE);
    SetDCBackColour(selected.dc(), COLORREF(-1));
    DrawStoryOnPage(view, selected.dc(), f.story, 0, kPaintWindow);
    selected.SavePng(L"painting/inline_drawing_selected.png");
    const COLORREF red = selected.Pixel(x, top + 5);
    EXPECT_GT(GetRValue(red), 200);
    EXPECT_LT(GetGValue(red), 60);
    EXPECT_EQ(selected.Pixel(x + Px(1200) - 1, top + 5), red);   // the drawing's width
    EXPECT_EQ(selected.Pixel(x + 10, top + Px(300) - 1), red);   // and its height, not the object's
    view->selectedFrame = nullptr;
    FreeView(view);
}

// The connector runs from the balloon to the text edge at the anchor's
// height and on to the anchor; the side follows the balloon side mode and,
// for modes 2 and 3, the page index's parity.
TEST(CommentBalloons, ConnectorByTheBalloonSide) {
    ScopedExactMeasurer exact;
    LoadBuiltInColours();
    LayoutFixture f;
    Paragraph* p = f.Add({L't', L'e', L'x', L't'});
    f.Layout(4000);
    DrawingPage* layer = GetCommentLayer(f.doc);
    ASSERT_NE(layer, nullptr);
    InlineObject* frame = AddCommentFrame(layer, f.doc, nullptr);
    ASSERT_NE(frame, nullptr);
    frame->flags |= kObjectCommentFrame;
    frame->x = 1500;
    frame->y = 1200;
    frame->width = 900;
    frame->height = 600;
    frame->placementPage = 0;
    Comment comment{};
    comment.start = MakeTextAnchor(0, 2);
    comment.end = MakeTextAnchor(0, 3);
    comment.frame = layer->count - 1;
    ASSERT_GE(AddComment(f.doc, &comment), 0);
    COLORREF border = 0;
    GetCommentColour(f.doc, &f.doc->comments.items[0], -1, 0, &border, nullptr);
    View* view = NewView(f.doc);
    view->windowless = 1;
    const int ay = Px(p->runs[0].y + (p->runs[0].baseline & 0x7FFF));
    auto inkedNear = [&](const GraphicsCanvas& c, int x) { return c.CountPixels({x, ay - 1, x + 1, ay + 2}, border); };
    const struct {
        int mode;
        bool left;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (const auto& k : cases) {
        f.doc->balloonSide = k.mode;
        GraphicsCanvas c(400, 200);
        SetDCTextAlign(c.dc(), TA_BASELINE);
        SetDCBackColour(c.dc(), COLORREF(-1));
        DrawPageComments(view, c.dc(), 0, 0);
        if (k.mode == 0) c.SavePng(L"painting/balloon_connector_right.png");
        if (k.mode == 1) c.SavePng(L"painting/balloon_connector_left.png");
        // Right of the text: along the anchor's line out to the area's edge
        // (320 pixels); left of it: from the left edge in to the anchor.
        EXPECT_EQ(inkedNear(c, 300) > 0, !k.left) << "mode " << k.mode;
        EXPECT_EQ(inkedNear(c, 1) > 0, k.left) << "mode " << k.mode;
    }
    // Hidden comment marks leave the balloon without its connector.
    f.doc->balloonSide = 0;
    f.doc->optionsB |= kOptionCommentMarksHidden;
    GraphicsCanvas hidden(400, 200);
    DrawPageComments(view, hidden.dc(), 0, 0);
    EXPECT_EQ(inkedNear(hidden, 300), 0);
    EXPECT_GT(hidden.CountPixels({110, 90, 200, 160}, border), 0);
    f.doc->optionsB &= ~kOptionCommentMarksHidden;
    f.doc->balloonSide = 0;
    FreeView(view);
}

// Text whose format asks for the document's automatic colour takes it;
// without the document colour it keeps its own.
TEST(TextLines, AutomaticTextColour) {
    ScopedExactMeasurer exact;
    LoadBuiltInColours();
    LayoutFixture f;
    f.Add(Units(L"MMMMMMMM"));
    f.Layout(4800);
    int colour = 1;
    auto vivid = [](COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 80 && GetBValue(c) < 80; };
    while (colour < 60 && !vivid(GetColourRGB(uint16_t(colour)))) ++colour;
    ASSERT_LT(colour, 60) << "no red in the colour list";
    const COLORREF rgb = GetColourRGB(uint16_t(colour));
    for (int i = 0; i < f.doc->charFormats.count; ++i) f.doc->charFormats.items[i].attrFlags |= 0x0400;
    View* view = NewView(f.doc);
    view->windowless = 1;
    for (int withColour = 0; withColour < 2; ++withColour) {
        f.doc->textColour = int16_t(withColour ? colour + 1 : 0);
        GraphicsCanvas c(400, 100);
        SetDCTextAlign(c.dc(), TA_BASELINE);
        SetDCBackColour(c.dc(), COLORREF(-1));
        DrawStoryOnPage(view, c.dc(), f.story, 0, kPaintWindow);
        if (withColour) c.SavePng(L"painting/automatic_text_colour.png");
        if (withColour)
            EXPECT_GT(c.CountPixels({0, 0, 400, 100}, rgb), 20);
        else
            EXPECT_EQ(c.CountPixels({0, 0, 400, 100}, rgb), 0);
    }
    f.doc->textColour = 0;
    FreeView(view);
}

// Tracking feedback is XOR: drawn twice it is gone; a rectangle without
// width or height becomes a one-pixel line.
TEST(TrackingFrame, XorFrameAndLines) {
    GraphicsCanvas c(100, 100);
    const RECT cases[] = {{120, 120, 960, 720}, {960, 720, 120, 120}, {240, 120, 240, 840}, {120, 480, 960, 480}};
    for (const RECT& r : cases) {
        DrawTrackingFrame(c.dc(), &r);
        EXPECT_GT(100 * 100 - c.CountPixels({0, 0, 100, 100}, kWhite), 30);
        EXPECT_EQ(c.Pixel(50, 50), kWhite);  // a frame, not a filled box
        DrawTrackingFrame(c.dc(), &r);
        EXPECT_EQ(c.CountPixels({0, 0, 100, 100}, kWhite), 100 * 100);
    }
    const RECT line = {240, 120, 240, 840};
    DrawTrackingFrame(c.dc(), &line);
    // 120..840 units at 96 dpi: about 57 pixels down, one across.
    const int inverted = 100 * 100 - c.CountPixels({0, 0, 100, 100}, kWhite);
    EXPECT_GE(inverted, 55);
    EXPECT_LE(inverted, 59);
    EXPECT_EQ(100 * 4 - c.CountPixels({18, 0, 22, 100}, kWhite), inverted);
}

// A floating object anchored on the second page is painted on that page,
// where the layout placed it inside the page, and on no other page.
TEST(BodyLayer, AnObjectOnTheSecondPageIsPaintedThere) {
    ScopedExactMeasurer exact;
    constexpr int kMargin = 1440, kLine = 251;
    Document* doc = NewDocument(nullptr, 0);
    Section& s = doc->sections.items[0];
    s.pageWidth = 12240;
    s.pageHeight = kMargin + 10 * kLine + 5 + kMargin;  // ten lines a page
    s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = kMargin;
    std::vector<Paragraph*> lines;
    for (int i = 0; i < 25; ++i) lines.push_back(AppendTestParagraph(doc, &doc->body, Units(L"line of text"), 0));
    doc->objectLayer = NewDrawingPage();
    InlineObject* host = NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectHostItem);
    host->width = 2400;
    host->height = 1200;
    host->placementFlags = kHostAllPending;
    host->placementParagraph = 13;  // a line of the second page
    const int32_t hs[3] = {kAlignStart, kRefMargins, 0}, vs[3] = {kAlignStart, kRefAnchor, 0};
    for (int i = 0; i < 3; ++i) host->horizontalSpec[i] = hs[i], host->verticalSpec[i] = vs[i];
    const COLORREF green = RGB(0, 170, 0);
    Shape* shape = Filled({0, 0, 2400, 1200}, green);
    shape->hostItem = host;
    AddDrawingObject(doc->objectLayer, shape);
    shape->Release();
    LayOutAllPages(doc);
    ASSERT_EQ(host->placementPage, 1);
    ASSERT_GT(doc->pages[1].y, doc->pages[0].y);

    View* view = NewView(doc);
    view->windowless = 1;
    const int w = Px(s.pageWidth), h = Px(s.pageHeight);
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        GraphicsCanvas c(w, h);
        DrawPageObjects(view, c.dc(), page, 0, kPaintWindow);
        DrawPageObjects(view, c.dc(), page, 1, kPaintWindow);
        if (page == 1) c.SavePng(L"painting/body_layer_second_page.png");
        const COLORREF inside = c.Pixel(Px(host->x) + 10, Px(host->y) + 10);
        EXPECT_EQ(inside, page == 1 ? green : kWhite);
    }
    FreeView(view);
    FreeDocument(doc);
}
