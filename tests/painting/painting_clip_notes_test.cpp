// Painting around and below the text: borders and shading of bordered
// paragraphs (kept off text-wrapping objects), and the page-bottom notes
// with their separator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "tests/support/paged_documents.h"
#include "view/document_life.h"
#include "docmodel/page_formats.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "drawing/draw_object.h"
#include "shapes/shape.h"
#include "tests/support/drawn_shapes.h"
#include "layout/positioned_object_anchors.h"
#include "graphics/colours.h"
#include "tests/painting/unsmoothed_text.h"
#include "graphics/device_context.h"
#include "layout/pagination.h"
#include "layout/paint_flags.h"
#include "layout/paint_layers.h"
#include "layout/paint_objects.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/docmodel_fixtures.h"
#include "docmodel/section.h"
#include <cwchar>
#include "layout/paint_lines.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/layout_fixtures.h"
#include "view/view_cursor.h"
#include "view/view_record.h"

namespace {

int BlueColour() {
    LoadBuiltInColours();
    for (int i = 1; i < 60; ++i) {
        const COLORREF c = GetColourRGB(uint16_t(i));
        if (GetBValue(c) > 180 && GetRValue(c) < 80 && GetGValue(c) < 80) return i;
    }
    return -1;
}

std::vector<uint16_t> Words(int n) {
    std::vector<uint16_t> out;
    for (int i = 0; i < n; ++i) {
        for (wchar_t c : std::wstring(L"word ")) out.push_back(uint16_t(c));
    }
    return out;
}

constexpr int kPageWidth = 6000, kPageHeight = 4000, kMargin = 600, kGap = 600;

int Px(int units) { return units * 96 / 1200; }

// Pages of `columns` columns holding a bordered group of `words` words
// after an unbordered paragraph; the border lines are blue.
struct BorderedPages {
    ScopedExactMeasurer exact;
    Document* doc = NewDocument(nullptr, 0);
    int blue = BlueColour();

    BorderedPages(int columns, int extentMode, int words) {
        Section& s = doc->sections.items[0];
        s.pageWidth = kPageWidth;
        s.pageHeight = kPageHeight;
        s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = kMargin;
        PageFormat two;
        MakeDefaultPageFormat(doc, &two);
        two.columnCount = uint16_t(columns);
        two.columnSpacing = kGap;
        const int format = AddPageFormat(doc, &two);
        BorderFormat b{};
        InitBorderLines(&b.between, 1);
        InitBorders(&b.borders);
        InitShading(&b.shading);
        for (BorderLine* line : {&b.borders.top, &b.borders.bottom, &b.borders.left, &b.borders.right})
            *line = {1, 0, 25, 0, 0, int16_t(blue)};
        b.distances[1] = b.distances[3] = 40;
        b.extentMode = uint8_t(extentMode);
        ParaFormat pf = doc->paraFormats.items[0];
        pf.borderFormat = int16_t(FindOrAddBorderFormat(doc, &b));
        const int bordered = FindOrAddParaFormat(doc, &pf, -1);
        Paragraph* first = doc->body.first;
        first->flags |= kParaOwnPageFormat;
        first->pageFormat = uint16_t(format);
        ResizeParagraphText(first, 5);
        for (int i = 0; i < 5; ++i) first->text[i] = uint16_t(L"intro"[i]);
        std::wstring text;
        for (int i = 0; i < words; ++i) text += L"word ";
        AppendTestParagraph(doc, &doc->body, Units(text.c_str()), bordered);
        LayOutAllPages(doc);
    }
    ~BorderedPages() { FreeDocument(doc); }

    // The rows of the canvas where a horizontal blue line crosses most of
    // [left, right).
    // The page painted as the program paints it.
    void Paint(GraphicsCanvas* c, int page) const {
        View* view = NewView(doc);
        view->windowless = 1;
        SetDCTextAlign(c->dc(), TA_BASELINE);
        SetDCBackColour(c->dc(), COLORREF(-1));
        DrawStoryOnPage(view, c->dc(), &doc->body, page, 0);
        FreeView(view);
    }

    std::vector<int> LineRows(const GraphicsCanvas& c, int left, int right) const {
        const COLORREF shade = GetColourRGB(uint16_t(blue));
        std::vector<int> rows;
        for (int y = 0; y < c.height; ++y)
            if (c.CountPixels({left, y, right, y + 1}, shade) > (right - left) * 3 / 4) rows.push_back(y);
        return rows;
    }
};

}  // namespace

// The shading of a bordered paragraph group leaves out a square-wrapped
// object's rectangle and a contour-wrapped object's outline; around them
// it is painted.
TEST(TextAreaClip, ShadingLeavesWrappingObjectsOut) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    const int blue = BlueColour();
    ASSERT_GT(blue, 0);
    BorderFormat b{};
    InitBorderLines(&b.between, 1);
    InitBorders(&b.borders);
    InitShading(&b.shading);
    b.shading = {0, 1, 100, 0, int16_t(blue), 0};
    b.extentMode = 1;
    ParaFormat pf = f.doc->paraFormats.items[0];
    pf.borderFormat = int16_t(FindOrAddBorderFormat(f.doc, &b));
    const int shaded = FindOrAddParaFormat(f.doc, &pf, -1);
    f.Add(Words(200), shaded);
    f.doc->objectLayer = NewDrawingPage();
    auto place = [&](bool ellipse, uint16_t wrap, int x, int y, int w, int h) {
        InlineObject* host = NewInlineObject(f.doc, 13, InlineObjectSize(13), 0);
        host->x = x, host->y = y, host->width = w, host->height = h;
        host->placementPage = 0;
        AddWrappedShape(f.doc->objectLayer, host, wrap, 0, ellipse);
    };
    place(false, kWrapSquare, 200, 200, 300, 300);
    place(true, kWrapTight, 900, 200, 400, 400);
    f.Layout(1600, 1200);
    View* view = NewView(f.doc);
    view->windowless = 1;
    GraphicsCanvas c(400, 300, 1200, 300);  // four units a pixel
    SetDCTextAlign(c.dc(), TA_BASELINE);
    SetDCBackColour(c.dc(), COLORREF(-1));
    DrawStoryOnPage(view, c.dc(), f.story, 0, 0);
    c.SavePng(L"painting/text_area_clip.png");
    const COLORREF shade = GetColourRGB(uint16_t(blue));
    EXPECT_EQ(c.CountPixels({52, 52, 123, 123}, shade), 0);    // the square object
    EXPECT_EQ(c.CountPixels({270, 95, 280, 105}, shade), 0);   // the ellipse's middle
    EXPECT_GT(c.CountPixels({5, 52, 45, 123}, shade), 1000);   // left of the square
    EXPECT_GT(c.CountPixels({140, 52, 210, 123}, shade), 2000);  // between them
    FreeView(view);
}

// A note placed on the page: the separator line above it runs from the left
// indent to the right indent at the distance above the note; a note of
// another page is not drawn here.
TEST(PageNotes, SeparatorAboveTheFirstNote) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    f.Add({L'b', L'o', L'd', L'y'});
    f.Layout(1000, 1000);
    Document* doc = f.doc;
    const int blue = BlueColour();
    ASSERT_GT(blue, 0);
    doc->notes.separator = {1, 0, 10, 0, 0, int16_t(blue)};
    doc->notes.distances[0] = 200;
    doc->notes.distances[2] = 300;
    doc->notes.distances[3] = 60;
    const int32_t size[2] = {800, 100};
    FrameObject* note = CreateFrameObject(doc, size, 0, 0);
    ASSERT_NE(note, nullptr);
    note->x = 100;
    note->y = 500;
    note->placementPage = 0;
    RegisterObjectHandle(doc, note);  // as the note's mark in the text would
    ASSERT_GE(AddPlacedNote(doc, note), 0);
    View* view = NewView(doc);
    view->windowless = 1;
    GraphicsCanvas c(1000, 1000, 96, 96);
    DrawPageNotes(view, c.dc(), 0, 0);
    c.SavePng(L"painting/page_note_separator.png");
    const COLORREF white = RGB(255, 255, 255);
    EXPECT_NE(c.Pixel(450, 435), white);  // 500 - 10 - 60 = 430, 10 high
    EXPECT_NE(c.Pixel(205, 435), white);
    EXPECT_EQ(c.Pixel(195, 435), white);  // left of the left indent
    EXPECT_EQ(c.Pixel(705, 435), white);  // right of the right indent
    EXPECT_EQ(c.Pixel(450, 420), white);
    GraphicsCanvas other(1000, 1000, 96, 96);
    note->placementPage = 1;
    DrawPageNotes(view, other.dc(), 0, 0);
    EXPECT_EQ(other.CountPixels({0, 0, 1000, 1000}, white), 1000 * 1000);
    FreeView(view);
}

// The header frame of the page's section is laid out for the page and
// painted at its place, nothing elsewhere.
TEST(HeaderFooterLayer, HeaderFrameLaidOutAndPainted) {
    UnsmoothedText unsmoothed;
    ScopedExactMeasurer exact;
    LayoutFixture f;
    f.Add({L'b', L'o', L'd', L'y'});
    const int16_t insets[4] = {600, 1200, 600, 600};
    SetStoryAreaGeometry(f.story, 1, 4800, 4000, insets);
    LayoutWholeStory(f.doc, f.story, 0, 0);
    Document* doc = f.doc;
    doc->pages = static_cast<PageTableEntry*>(AllocMem(sizeof(PageTableEntry) * 2));
    doc->pages[0] = {236, 0, 0, -1, 0, 0, 0};
    doc->pageCount = 1;
    doc->pageCapacity = 2;
    const int32_t size[2] = {3600, 300};
    FrameObject* header = CreateFrameObject(doc, size, 0, 0);
    ASSERT_NE(header, nullptr);
    // A header 300 units from the page's top edge, between the side margins.
    header->flags |= kObjectHeaderFrame;
    header->wrapDistances[1] = 300;
    header->frameFlags = 0x01;  // as high as its text
    // The header's text in place of the frame's empty paragraph.
    Story* story = header->story;
    Paragraph* empty = story->first;
    story->first = empty->next;
    story->first->prev = nullptr;
    FreeParagraph(doc, empty);
    const wchar_t* text = L"Header line";
    AppendTestParagraph(doc, story, std::vector<uint16_t>(text, text + wcslen(text)));
    HeaderFooterSet sets[1] = {};
    sets[0].header = header;
    Section& section = doc->sections.items[0];
    HeaderFooterSet* savedSets = section.frameSets;
    const int32_t savedCount = section.frameSetCount;
    section.frameSets = sets;
    section.frameSetCount = 1;
    section.firstPage = 0;
    const Section savedSection = section;
    section.pageWidth = 4800;
    section.pageHeight = 4000;
    section.marginLeft = section.marginRight = section.marginBottom = 600;
    section.marginTop = 1200;
    View* view = NewView(doc);
    view->windowless = 1;
    GraphicsCanvas c(384, 320);
    SetDCTextAlign(c.dc(), TA_BASELINE);
    SetDCBackColour(c.dc(), COLORREF(-1));
    DrawPageHeaderFooterLayer(view, c.dc(), 0, 0);
    c.SavePng(L"painting/header_layer.png");
    ASSERT_GT(header->story->areaCount, 0);
    ASSERT_NE(header->story->areas[0].firstParagraph, nullptr);
    const COLORREF white = RGB(255, 255, 255);
    // The header's text lies in 600.. x 300..600 units: 48.. x 24..48 pixels.
    EXPECT_GT(336 * 24 - c.CountPixels({48, 24, 384, 48}, white), 20);
    EXPECT_EQ(c.CountPixels({0, 0, 384, 22}, white), 384 * 22);
    EXPECT_EQ(c.CountPixels({0, 52, 384, 320}, white), 384 * 268);

    // The section's layer: a shape behind the header (its text stays on
    // top), one in front of it, and one of slot 1, which this page does not
    // show.
    const COLORREF behind = RGB(255, 210, 210), front = RGB(90, 90, 255), other = RGB(0, 150, 0);
    InlineObject hosts[3] = {};
    const struct {
        RECT r;
        COLORREF fill;
        uint16_t flags;
        int16_t slot;
    } shapes[3] = {{{0, 250, 4800, 650}, behind, 0, 0},
                   {{3600, 2000, 4200, 2600}, front, 0x8000, 0},
                   {{600, 1000, 1200, 1600}, other, 0x8000, 1}};
    section.objectLayer = NewDrawingPage();
    for (int i = 0; i < 3; ++i) {
        hosts[i].flags = kObjectHostItem | shapes[i].flags;
        hosts[i].headerKind = shapes[i].slot;
        hosts[i].x = shapes[i].r.left;
        hosts[i].y = shapes[i].r.top;
        hosts[i].width = shapes[i].r.right - shapes[i].r.left;
        hosts[i].height = shapes[i].r.bottom - shapes[i].r.top;
        Shape* shape = NewTestShape({0, 0, 1000, 1000}, shapes[i].fill);
        shape->hostItem = &hosts[i];
        AddDrawingObject(section.objectLayer, shape);
        shape->Release();
    }
    ASSERT_EQ(GetPageHeaderSlot(doc, 0), 0);
    GraphicsCanvas layered(384, 320);
    SetDCTextAlign(layered.dc(), TA_BASELINE);
    SetDCBackColour(layered.dc(), COLORREF(-1));
    DrawPageHeaderFooterLayer(view, layered.dc(), 0, 0);
    layered.SavePng(L"painting/header_section_layer.png");
    EXPECT_EQ(layered.Pixel(20, 30), behind);
    EXPECT_GT(layered.CountPixels({48, 24, 384, 48}, RGB(0, 0, 0)), 10);  // the header text over it
    EXPECT_EQ(layered.Pixel(310, 185), front);
    EXPECT_EQ(layered.CountPixels({0, 0, 384, 320}, other), 0);
    // With the slots exchanged the page shows only the third shape, and
    // with it selected in the section's layer, no handles in a view without
    // the focus.
    for (InlineObject& h : hosts) h.headerKind = int16_t(1 - h.headerKind);
    view->drawingLayerSection = 0;
    view->selectedFrame = &hosts[2];
    // The section layer's selection, as the view makes it when the object
    // is picked there.
    ASSERT_NE(GetViewDrawingLayer(view, 0, 1), nullptr);
    GraphicsCanvas moved(384, 320);
    SetDCTextAlign(moved.dc(), TA_BASELINE);
    SetDCBackColour(moved.dc(), COLORREF(-1));
    DrawPageHeaderFooterLayer(view, moved.dc(), 0, 0);
    DrawObjectSelection(view, moved.dc(), 0, 0);
    moved.SavePng(L"painting/header_section_layer_selected.png");
    EXPECT_EQ(moved.Pixel(72, 104), other);  // 600..1200 x 1000..1600 units: 48..96 x 80..128 pixels
    EXPECT_EQ(moved.CountPixels({0, 0, 384, 320}, behind), 0);
    EXPECT_EQ(moved.CountPixels({0, 0, 384, 320}, front), 0);
    // A view without the focus (this one has no window) frames no
    // selection: no handle at the corner or in the middle of the top side.
    // Handles in a window are checked with the view's object tests.
    EXPECT_EQ(moved.CountPixels({44, 76, 53, 85}, RGB(0, 0, 0)), 0);
    EXPECT_EQ(moved.CountPixels({68, 76, 77, 85}, RGB(0, 0, 0)), 0);
    view->selectedFrame = nullptr;
    view->drawingLayerSection = -1;
    DeleteDrawingPage(section.objectLayer);
    section.objectLayer = nullptr;
    section = savedSection;
    section.frameSets = savedSets;
    section.frameSetCount = savedCount;
    FreeView(view);
    FreeMem(doc->pages);
    doc->pages = nullptr;
    doc->pageCount = 0;
}

// Facing pages: the second page takes header/footer slot 1; a slot 1
// object is drawn on that page where a slot 0 object at the same place (the
// page's own coordinates, as the header and footer layout places both) is
// drawn on the first page.
TEST(HeaderFooterLayer, SlotOneObjectsOnTheirPages) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    f.Add({L'b', L'o', L'd', L'y'});
    const int16_t insets[4] = {600, 1200, 600, 600};
    // Two page areas; the layers need no laid-out text.
    ASSERT_EQ(SetStoryAreaGeometry(f.story, 2, 4800, 4000, insets), 1);
    Document* doc = f.doc;
    doc->pages = static_cast<PageTableEntry*>(AllocMem(sizeof(PageTableEntry) * 2));
    doc->pages[0] = {236, 0, 0, -1, 0, 0, 0};
    doc->pages[1] = {236 + 4000 + 2 * GetPageGap(doc), 0, 0, -1, 0, 0, 0};
    doc->pageCount = 2;
    doc->pageCapacity = 2;
    HeaderFooterSet sets[2] = {};
    Section& section = doc->sections.items[0];
    const Section saved = section;
    section.frameSets = sets;
    section.frameSetCount = 2;
    section.firstPage = 0;
    section.flags |= kSectionFacingPages;
    section.pageWidth = 4800;
    section.pageHeight = 4000;
    ASSERT_EQ(GetPageHeaderSlot(doc, 0), 0);
    ASSERT_EQ(GetPageHeaderSlot(doc, 1), 1);
    const COLORREF first = RGB(200, 0, 0), second = RGB(0, 0, 200);
    InlineObject hosts[2] = {};
    section.objectLayer = NewDrawingPage();
    for (int i = 0; i < 2; ++i) {
        hosts[i].flags = kObjectHostItem;
        hosts[i].headerKind = int16_t(i);
        hosts[i].x = 1200;
        hosts[i].y = 1200;
        hosts[i].width = hosts[i].height = 600;
        Shape* shape = NewTestShape({0, 0, 1000, 1000}, i ? second : first);
        shape->hostItem = &hosts[i];
        AddDrawingObject(section.objectLayer, shape);
        shape->Release();
    }
    View* view = NewView(doc);
    view->windowless = 1;
    for (int page = 0; page < 2; ++page) {
        GraphicsCanvas c(384, 320);
        DrawPageHeaderFooterLayer(view, c.dc(), page, 0);
        if (page) c.SavePng(L"painting/header_slot_one.png");
        // 1200..1800 units: 96..144 pixels both ways.
        EXPECT_EQ(c.Pixel(120, 120), page ? second : first) << "page " << page;
        EXPECT_EQ(c.CountPixels({0, 0, 384, 320}, page ? first : second), 0) << "page " << page;
    }
    FreeView(view);
    DeleteDrawingPage(section.objectLayer);
    section = saved;
    FreeMem(doc->pages);
    doc->pages = nullptr;
    doc->pageCount = 0;
}

// A selected drop-down field with entries gets its button right of it: a
// square as high as the field, framed in black with a black triangle in
// its middle; a field without entries gets none.
TEST(DropDownButton, BesideTheSelectedField) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    Paragraph* p = f.Add({L'f', L'i', L'e', L'l', L'd'});
    f.Layout(2000);
    auto* field = static_cast<DropDownObject*>(NewInlineObject(f.doc, kObjectDropDown, InlineObjectSize(11), 0));
    ASSERT_NE(field, nullptr);
    field->width = 600;
    field->ascent = 150;
    field->descent = 50;
    field->entryCount = 2;
    field->anchorStory = f.story;
    field->anchorParagraph = p;
    field->anchorRun = 0;
    View* view = NewView(f.doc);
    view->windowless = 1;
    view->cursorKind = kCursorFrame;
    view->selectedFrame = field;
    const TextRun& run = p->runs[0];
    const int left = run.x + 600, baseline = run.y + run.baseline;
    GraphicsCanvas c(1000, 500, 96, 96);
    DrawDropDownButton(view, f.story, 0, c.dc());
    c.SavePng(L"painting/drop_down_button.png");
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    EXPECT_EQ(c.Pixel(left + 1, baseline), black);          // the frame
    EXPECT_EQ(c.Pixel(left + 100, baseline - 50), black);   // the triangle
    EXPECT_NE(c.Pixel(left + 20, baseline - 50), white);    // the face
    EXPECT_EQ(c.Pixel(left - 2, baseline - 50), white);
    EXPECT_EQ(c.Pixel(left + 202, baseline - 50), white);
    field->entryCount = 0;
    GraphicsCanvas none(1000, 500, 96, 96);
    DrawDropDownButton(view, f.story, 0, none.dc());
    EXPECT_EQ(none.CountPixels({0, 0, 1000, 500}, white), 1000 * 500);
    view->selectedFrame = nullptr;
    FreeView(view);
    field->anchorParagraph = nullptr;
    FreeInlineObject(f.doc, field);
}

// A box over the whole block spans both columns and the gap between them.
TEST(ParagraphBorders, AWholeColumnBoxOverTwoColumnsIsOneBox) {
    BorderedPages page(2, 1, 60);
    Document* doc = page.doc;
    // The whole block bordered: the unbordered first paragraph goes.
    Paragraph* intro = doc->body.first;
    intro->paraFormat = doc->body.first->next->paraFormat;
    LayOutAllPages(doc);
    ASSERT_EQ(doc->pageCount, 1);
    GraphicsCanvas c(Px(kPageWidth), Px(kPageHeight));
    page.Paint(&c, 0);
    c.SavePng(L"painting/border_box_two_columns.png");
    const int column = (kPageWidth - 2 * kMargin - kGap) / 2;
    // The gap between the columns is crossed by the box's top and bottom.
    const std::vector<int> gap = page.LineRows(c, Px(kMargin + column) + 2, Px(kMargin + column + kGap) - 2);
    ASSERT_GE(gap.size(), 2u);
    EXPECT_GT(gap.back() - gap.front(), 20);
}

// A numbered paragraph's label stands inside its box: the box that follows
// the indents starts where the label's room does, left of the text, on every
// line of the paragraph.
TEST(ParagraphBorders, ANumberedParagraphsLabelStandsInsideItsBox) {
    BorderedPages page(1, 2, 40);
    Document* doc = page.doc;
    Paragraph* numbered = doc->body.first->next;
    NumberingDef def;
    InitNumberingDef(&def);
    def.type = kNumberingNumbered;
    def.indent = 400;
    def.start = 1;
    def.numberStyle = 1;
    def.suffix[0] = L'.';
    def.suffix[1] = 0;
    ParaFormat pf = *GetParagraphFormat(doc, numbered);
    pf.leftIndent = 1200;
    pf.numberingDef = int16_t(AddNumberingDef(doc, &def));
    numbered->paraFormat = uint16_t(FindOrAddParaFormat(doc, &pf, -1));
    numbered->listNumber = 1;
    LayOutAllPages(doc);
    GraphicsCanvas c(Px(kPageWidth), Px(kPageHeight));
    page.Paint(&c, 0);
    c.SavePng(L"painting/border_box_numbered.png");
    // The left line: the leftmost column that the blue runs down.
    const COLORREF shade = GetColourRGB(uint16_t(page.blue));
    int left = -1;
    for (int x = 0; x < c.width && left < 0; ++x)
        if (c.CountPixels({x, 0, x + 1, c.height}, shade) > 20) left = x;
    const int room = Px(kMargin + 1200 - 400);
    EXPECT_LE(left, room);
    EXPECT_GE(left, room - 4);
}
