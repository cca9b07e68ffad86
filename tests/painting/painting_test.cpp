// Painting into memory bitmaps with real GDI: border joins, tab leaders,
// numbering shapes, selection inversion, layer order and the print path.
// Each test saves its picture under the build folder's test output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/format_tables.h"
#include "docmodel/numbering.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/tab_list.h"
#include "docmodel/para_format.h"
#include "docmodel/text_position.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"
#include "shapes/shape.h"
#include "tests/support/drawn_shapes.h"
#include "shapes/text_box_shape.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/pens_brushes.h"
#include "layout/layout_measure.h"
#include "layout/paint_borders.h"
#include "layout/paint_flags.h"
#include "layout/paint_inversion.h"
#include "layout/paint_labels.h"
#include "layout/paint_lines.h"
#include "layout/pagination.h"
#include "layout/paint_layers.h"
#include "layout/paint_pages.h"
#include "layout/paint_tabs.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/field_fixtures.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/layout_fixtures.h"
#include "view/view_cursor.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

BorderSegment Segment(DeviceContext* dc, int type, int horizontal, int colour, int width = 2) {
    BorderLine line = {uint8_t(type), 0, int16_t(width), int16_t(type == 2 ? 2 : 0), int16_t(type == 2 ? 2 : 0),
                       int16_t(colour)};
    BorderSegment s;
    MakeBorderSegment(dc, &line, horizontal, &s);
    return s;
}

BrushObject* Brush(COLORREF c) { return CreateBrush(kBrushSolid, c, 0, c); }

bool Inked(const GraphicsCanvas& c, int x, int y) { return c.Pixel(x, y) != kWhite; }

// Shapes of the document's body layer, each with a host record on page 0:
// its rectangle, flags (0x8000 in front, 2 hidden) and fill; a grouped
// shape sits in a group whose bounds are its own.
struct LayerObjects {
    Document* doc;
    std::vector<InlineObject> hosts = std::vector<InlineObject>(8);
    int used = 0;
    explicit LayerObjects(Document* d) : doc(d) { doc->objectLayer = NewDrawingPage(); }
    ~LayerObjects() {
        DeleteDrawingPage(doc->objectLayer);
        doc->objectLayer = nullptr;
    }
    void Add(RECT r, COLORREF fill, uint16_t flags, int transparency = 0, bool grouped = false) {
        InlineObject& host = hosts[size_t(used++)];
        host = InlineObject{};
        host.type = kObjectRectangle;
        host.flags = uint16_t(kObjectHostItem | flags);
        host.x = r.left;
        host.y = r.top;
        host.width = r.right - r.left;
        host.height = r.bottom - r.top;
        Shape* shape = NewTestShape({0, 0, 1000, 1000}, fill);
        shape->fill.transparency = transparency;
        DrawObject* object = shape;
        if (grouped) {
            shape->bounds = {0, 0, 10, 10};
            auto* group = new GroupObject();
            group->AddMember(shape);
            shape->Release();
            object = group;
        }
        object->hostItem = &host;
        AddDrawingObject(doc->objectLayer, object);
        object->Release();
    }
};

// A laid-out paragraph on page 0 of a document with a page table.
struct PageFixture {
    LayoutFixture f;
    View* view = nullptr;
    PageFixture(const wchar_t* text, int width = 4000, int height = 3000) {
        f.Add(std::vector<uint16_t>(text, text + wcslen(text)));
        f.Layout(width, height);
        // The page of the section is the area, so printing does not scale it.
        f.doc->sections.items[0].pageWidth = int16_t(width);
        f.doc->sections.items[0].pageHeight = int16_t(height);
        f.doc->pages = static_cast<PageTableEntry*>(AllocMem(sizeof(PageTableEntry) * 2));
        f.doc->pages[0] = {236, 0, 0, -1, 0, 0, 0};
        f.doc->pageCount = 1;
        f.doc->pageCapacity = 2;
        view = NewView(f.doc);
        view->window = nullptr;
        view->windowless = 1;
    }
    ~PageFixture() {
        FreeView(view);
        FreeMem(f.doc->pages);
        f.doc->pages = nullptr;
        f.doc->pageCount = 0;
    }
};

}  // namespace

// One logical unit per pixel: a double box whose outer lines meet at the
// outer corners and inner lines at the inner corners, gap pixels unfilled.
TEST(BorderJoins, DoubleBoxCornersMeetWithoutFillingGaps) {
    GraphicsCanvas c(100, 100, 96, 96);
    DeviceContext* dc = c.dc();
    BrushObject* black = Brush(RGB(0, 0, 0));
    BorderSegment none, hnone;
    ClearBorderSegments(&none, &hnone);
    const BorderSegment h = Segment(dc, 2, 1, 0), v = Segment(dc, 2, 0, 0);
    EXPECT_EQ(h.extentBefore, 3);
    EXPECT_EQ(h.extentAfter, 3);
    RECT top = {20, 20, 80, 20}, bottom = {20, 80, 80, 80}, left = {20, 20, 20, 80}, right = {80, 20, 80, 80};
    DrawHorizontalBorderSegment(dc, &top, h, hnone, hnone, none, none, v, v, black, 1, 0);
    DrawHorizontalBorderSegment(dc, &bottom, h, hnone, hnone, v, v, none, none, black, 1, 0);
    DrawVerticalBorderSegment(dc, &left, v, none, none, hnone, h, hnone, h, black, 1, 0);
    DrawVerticalBorderSegment(dc, &right, v, none, none, h, hnone, h, hnone, black, 1, 0);
    c.SavePng(L"painting/double_box.png");
    EXPECT_TRUE(Inked(c, 17, 17));   // outer corner
    EXPECT_TRUE(Inked(c, 21, 21));   // inner corner
    EXPECT_TRUE(Inked(c, 22, 23));   // inner vertical starts below the band
    EXPECT_FALSE(Inked(c, 19, 19));  // the gap of both lines
    EXPECT_FALSE(Inked(c, 20, 20));
    EXPECT_FALSE(Inked(c, 19, 50));  // gap of the left line
    EXPECT_FALSE(Inked(c, 50, 19));  // gap of the top line
    EXPECT_FALSE(Inked(c, 16, 17));  // nothing beyond the outer edge
    EXPECT_TRUE(Inked(c, 82, 82));   // outer bottom-right corner
    EXPECT_FALSE(Inked(c, 83, 82));
    DestroyBrush(black);
}

// Single lines: a T-joint where the vertical passes through cuts the
// horizontal at the vertical's band; a crossing of equal lines cuts neither.
TEST(BorderJoins, SingleTJointAndCrossing) {
    GraphicsCanvas c(100, 100, 96, 96);
    DeviceContext* dc = c.dc();
    BrushObject* red = Brush(RGB(255, 0, 0));
    BrushObject* blue = Brush(RGB(0, 0, 255));
    BorderSegment none, hnone;
    ClearBorderSegments(&none, &hnone);
    const BorderSegment h = Segment(dc, 1, 1, 0), v = Segment(dc, 1, 0, 0);
    RECT vr = {50, 10, 50, 90};
    DrawVerticalBorderSegment(dc, &vr, v, v, v, hnone, hnone, hnone, hnone, blue, 1, 0);
    // T-joint: the horizontal ends at the vertical line, which continues.
    RECT t = {10, 30, 50, 30};
    DrawHorizontalBorderSegment(dc, &t, h, hnone, hnone, none, v, none, v, red, 1, 0);
    // Crossing: the horizontal continues past the vertical.
    RECT x = {10, 70, 50, 70};
    DrawHorizontalBorderSegment(dc, &x, h, hnone, h, none, v, none, v, red, 1, 0);
    c.SavePng(L"painting/single_joins.png");
    EXPECT_EQ(c.Pixel(48, 30), RGB(255, 0, 0));
    EXPECT_EQ(c.Pixel(49, 30), RGB(0, 0, 255));  // the T stops at the band
    EXPECT_EQ(c.Pixel(50, 70), RGB(255, 0, 0));  // the crossing covers it
    EXPECT_EQ(c.Pixel(50, 69), RGB(255, 0, 0));
    DestroyBrush(red);
    DestroyBrush(blue);
}

TEST(BorderJoins, DominantOfTwoCoincidingBordersAndWideBorders) {
    const BorderLine a = {1, 0, 20, 0, 0, 7}, b = {1, 0, 20, 0, 0, 3}, wide = {2, 0, 10, 5, 10, 9};
    EXPECT_EQ(ChooseDominantBorderLine(&a, &b), &b);  // equal widths: the lower colour index
    EXPECT_EQ(ChooseDominantBorderLine(&a, &wide), &wide);
    EXPECT_EQ(ChooseDominantBorderLine(nullptr, &a), &a);
    GraphicsCanvas c(10, 10, 96, 96);
    const BorderLine huge = {1, 0, 900, 0, 0, 0};
    BorderSegment s;
    MakeBorderSegment(c.dc(), &huge, 1, &s);
    EXPECT_EQ(s.width, 255);
    EXPECT_EQ(ClassifyBorderJoin(s, s, s, s), 3);
}

namespace {

// A tab list of one stop at 2000 units with the leader given, in a
// document of no compatibility options.
int LeaderTabList(LayoutFixture& f, uint8_t leader) {
    f.doc->compatibilityFlags = 0;
    const int tabs = f.TabListOf({{2000, 0}});
    f.doc->tabLists.items[tabs].stops[0].leader = leader;
    return tabs;
}

}  // namespace

// Dots of two lines line up (both start on multiples of the dot width), and
// a tab narrower than one dot gets none.
TEST(TabLeaders, DotsLineUpAndNarrowTabsStayEmpty) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    const int tabs = LeaderTabList(f, 3);
    Paragraph* p1 = f.Add({L'a', L'\t', L'b'}, f.ParaFormatWith(0, 100, 0, tabs));
    Paragraph* p2 = f.Add({L'a', L'b', L'c', L'\t', L'b'}, f.ParaFormatWith(0, 100, 0, tabs));
    f.Layout(5000);
    GraphicsCanvas c(400, 120);
    DeviceContext* dc = c.dc();
    for (Paragraph* p : {p1, p2}) {
        ASSERT_GE(p->runCount, 1);
        RealiseFontForFormat(f.doc, p->runs[0].charFormat, L'.', dc);
        SetDCTextColour(dc, 0);
        DrawTabLeader(f.doc, dc, p, 0);
    }
    c.SavePng(L"painting/tab_leaders.png");
    // The same columns hold dots on both lines from 400 units (32 px) on.
    int shared = 0;
    for (int x = 40; x < 150; ++x) {
        bool a = false, b = false;
        for (int y = 0; y < 120; ++y) {
            const bool ink = c.Pixel(x, y) != kWhite;
            if (ink && y < p1->runs[0].lineTop / 12 + 30) a = true;
            if (ink && y >= p2->runs[0].lineTop * 96 / 1200) b = true;
        }
        if (a && b) ++shared;
    }
    EXPECT_GT(shared, 5);
    // A tab whose room is narrower than a dot draws nothing.
    const TextRun saved = p1->runs[0], savedNext = p1->runs[1];
    p1->runs[0].width = int16_t(MeasureTextWidth(f.doc, saved.charFormat, p1->text, saved.length) + 30);
    p1->runs[1].x = int16_t(p1->runs[0].x + p1->runs[0].width);
    GraphicsCanvas narrow(200, 60);
    RealiseFontForFormat(f.doc, saved.charFormat, L'.', narrow.dc());
    DrawTabLeader(f.doc, narrow.dc(), p1, 0);
    p1->runs[0] = saved;
    p1->runs[1] = savedNext;
    EXPECT_EQ(narrow.InkBounds().right, -1);
}

// A diamond of 7 pixels is drawn 8 wide; the six shapes draw in their colour.
TEST(NumberingLabels, SixShapesAndTheEvenDiamond) {
    LayoutFixture f;
    GraphicsCanvas c(400, 60, 96, 96);
    int x = 10;
    for (int type : {2, 3, 5, 6, 7, 8}) {
        EXPECT_EQ(DrawBulletShape(f.doc, c.dc(), type, 0, 7, 7, x, 10, 17, 0), 1);
        x += 20;
    }
    c.SavePng(L"painting/bullet_shapes.png");
    // The diamond (type 3) lies in 30..50.
    int left = 1000, right = -1;
    for (int px = 28; px < 48; ++px)
        for (int py = 0; py < 40; ++py)
            if (Inked(c, px, py)) {
                if (px < left) left = px;
                if (px > right) right = px;
            }
    EXPECT_EQ(right - left + 1, 8);
    EXPECT_EQ(DrawBulletShape(f.doc, c.dc(), 9, 0, 7, 7, 300, 10, 17, 0), 1);
}

// Inverting a range twice gives back the bitmap; equal ends change nothing.
TEST(TextInversion, TwiceRestoresAndEqualEndsDoNothing) {
    PageFixture page(L"Inverted text on a line");
    GraphicsCanvas c(200, 100);
    SetLogicalScale(c.dc(), 1200, 1200, nullptr);
    Paragraph* p = page.f.story->first;
    TextPosition a = {p, 2, 0, 2}, b = {p, 12, 0, 12};
    GraphicsCanvas before(200, 100);
    InvertTextRange(page.view, c.dc(), page.f.story, &a, &b);
    c.SavePng(L"painting/inverted_once.png");
    EXPECT_GT(c.CountPixels({0, 0, 200, 100}, RGB(0, 0, 0)), 50);
    InvertTextRange(page.view, c.dc(), page.f.story, &b, &a);
    EXPECT_EQ(c.CountPixels({0, 0, 200, 100}, kWhite), 200 * 100);
    InvertTextRange(page.view, c.dc(), page.f.story, &a, &a);
    EXPECT_EQ(c.CountPixels({0, 0, 200, 100}, kWhite), 200 * 100);
}

// Printed page: objects behind the text, the text, objects in front, no page
// colour; a half-transparent object is drawn again through a white bitmap.
TEST(PagePainting, LayerOrderAndThePrintPath) {
    PageFixture page(L"MMMMMMMMMMMMMMMMMMMM MMMMMMMMMMMMMMMMMMMM");
    page.f.doc->pageColour = 4;  // never printed
    // Behind the text, in front of it, and half transparent in front; the
    // third is a group of one member, placed by the group's bounds.
    LayerObjects layer(page.f.doc);
    layer.Add({0, 0, 2000, 600}, RGB(255, 200, 200), 0);
    layer.Add({2000, 0, 4000, 600}, RGB(120, 120, 255), 0x8000);
    layer.Add({0, 1500, 1000, 2500}, RGB(0, 160, 0), 0x8000, 50, true);
    layer.Add({3000, 1500, 4000, 2500}, RGB(0, 0, 0), 0x8000 | 0x0002);  // hidden
    GraphicsCanvas c(320, 240);
    DeviceContext* dc = c.dc();
    SetLogicalScale(dc, 1200, 1200, nullptr);
    dc->kind = kDCPrinterLike;
    SetDCTextAlign(dc, TA_BASELINE);  // as a print job prepares its context
    SetDCBackColour(dc, COLORREF(-1));
    EXPECT_EQ(GetPageDrawFlags(page.view, dc, 0), kPaintPrinter);
    DrawPageForPrinting(page.view, dc, 0, kPaintPrinter, 0);
    dc->kind = kDCMemory;
    c.SavePng(L"painting/layers_printed.png");
    // Text shows over the object behind it and not through the one in front.
    EXPECT_GT(c.CountPixels({0, 0, 160, 48}, RGB(0, 0, 0)), 10);
    EXPECT_EQ(c.CountPixels({162, 0, 320, 48}, RGB(0, 0, 0)), 0);
    EXPECT_EQ(c.Pixel(300, 200), kWhite);                 // white paper, no page colour
    EXPECT_EQ(c.Pixel(40, 160), RGB(127, 207, 127));      // once over white, not darkened
    EXPECT_EQ(c.Pixel(280, 160), kWhite);                 // the hidden object
    EXPECT_EQ(page.view->printCollected, 0);
    EXPECT_EQ(page.view->offscreenPrint, 0);
}

// A shape whose host is a text frame shows the frame's text inside the
// text rectangle of its render information (here its whole bounds).
TEST(PagePainting, ShapeTextInsideTheShape) {
    ScopedExactMeasurer exact;
    PageFixture page(L"x");
    Document* doc = page.f.doc;
    const int32_t size[2] = {2400, 1200};
    FrameObject* frame = CreateFrameObject(doc, size, 0, 0);
    ASSERT_NE(frame, nullptr);
    Story* story = frame->story;
    Paragraph* empty = story->first;
    story->first = empty->next;
    story->first->prev = nullptr;
    FreeParagraph(doc, empty);
    const wchar_t* text = L"MMMMMMMM";
    AppendTestParagraph(doc, story, std::vector<uint16_t>(text, text + wcslen(text)));
    const int16_t noInsets[4] = {0, 0, 0, 0};
    ASSERT_EQ(SetStoryAreaGeometry(story, 1, 2400, 1200, noInsets), 1);
    LayoutWholeStory(doc, story, 0, 0);
    ASSERT_NE(story->areas[0].firstParagraph, nullptr);
    frame->flags |= kObjectHostItem;
    frame->x = 1200;
    frame->y = 1200;
    frame->width = 2400;
    frame->height = 1200;
    frame->placementPage = 0;
    doc->objectLayer = NewDrawingPage();
    Shape* shape = NewTestShape({0, 0, 1000, 1000}, RGB(255, 255, 180));
    shape->hostItem = frame;
    AddDrawingObject(doc->objectLayer, shape);
    shape->Release();
    GraphicsCanvas c(320, 240);
    SetDCTextAlign(c.dc(), TA_BASELINE);
    SetDCBackColour(c.dc(), COLORREF(-1));
    DrawPageObjects(page.view, c.dc(), 0, 0, 0);
    c.SavePng(L"painting/shape_text.png");
    // The shape covers 96..288 x 96..192 pixels; its text lies inside it.
    EXPECT_EQ(c.Pixel(280, 185), RGB(255, 255, 180));
    EXPECT_GT(c.CountPixels({96, 96, 288, 192}, RGB(0, 0, 0)), 20);
    EXPECT_EQ(c.CountPixels({0, 0, 320, 96}, RGB(0, 0, 0)), 0);
    DeleteDrawingPage(doc->objectLayer);
    doc->objectLayer = nullptr;
}

// The first page painted for a band: a binary search over 13 pages, page 0
// for 12.
TEST(PagePainting, FirstPageOfTheBand) {
    LayoutFixture f;
    f.doc->pages = static_cast<PageTableEntry*>(AllocMem(sizeof(PageTableEntry) * 13));
    for (int i = 0; i < 13; ++i) f.doc->pages[i] = {236 + i * 13440, 0, 0, -1, 0, 0, 0};
    f.doc->pageCount = 13;
    EXPECT_EQ(FindFirstPaintPage(f.doc, 6 * 13440 + 500), 6);
    f.doc->pageCount = 12;
    EXPECT_EQ(FindFirstPaintPage(f.doc, 6 * 13440 + 500), 0);
    f.doc->pageCount = 0;
    FreeMem(f.doc->pages);
    f.doc->pages = nullptr;
}

// A highlighted number label fills its whole label room when the number is
// narrower, and the number's width when it is wider.
TEST(NumberingLabels, HighlightCoversTheLabelRoom) {
    LayoutFixture f;
    Paragraph* p = f.Add({L't', L'e', L'x', L't'});
    f.Layout(6000);
    // A light highlight colour other than white, from the built-in list
    // (the language file's, or the program's fallback list).
    LoadBuiltInColours();
    auto light = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) > 400 && c != kWhite; };
    int colour = 1;
    while (colour < 60 && !light(GetColourRGB(uint16_t(colour)))) ++colour;
    ASSERT_LT(colour, 60) << "no light colour in the list";
    CharAttributeSet set;
    InitCharAttributeSet(&set);
    set.fields[4] = int16_t(colour + 1);  // the background colour
    const int setIndex = FindOrAddCharAttributeSet(f.doc, &set, -1);
    ASSERT_GE(setIndex, 0);
    auto label = [&](int offset, int number) {
        NumberingDef def;
        InitNumberingDef(&def);
        def.type = kNumberingNumbered;
        def.labelOffset = int16_t(offset);
        def.numberStyle = 1;
        def.attributeSet = int16_t(setIndex);
        def.prefix[0] = 0;
        def.suffix[0] = L'.';
        def.suffix[1] = 0;
        ParaFormat pf = *GetParagraphFormat(f.doc, p);
        pf.numberingDef = int16_t(AddNumberingDef(f.doc, &def));
        pf.listStyle = 0;
        p->paraFormat = uint16_t(FindOrAddParaFormat(f.doc, &pf, -1));
        p->listNumber = uint16_t(number);
        p->runs[0].x = 2400;
        GraphicsCanvas c(300, 40);
        SetDCTextAlign(c.dc(), TA_BASELINE);  // as the view and the print job prepare their contexts
        SetDCBackColour(c.dc(), COLORREF(-1));
        EXPECT_EQ(DrawNumberingLabel(f.doc, f.story, c.dc(), p, 0), 0);
        RECT ink = {1000, 0, -1, 0};
        const COLORREF h = GetColourRGB(uint16_t(colour));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x)
                if (c.Pixel(x, y) == h) {
                    if (x < ink.left) ink.left = x;
                    if (x > ink.right) ink.right = x;
                }
        c.SavePng(number < 10 ? L"painting/label_highlight_room.png" : L"painting/label_highlight_text.png");
        return ink;
    };
    const RECT room = label(1200, 7);       // 96 pixels of room, a narrow "7"
    EXPECT_EQ(room.left, 96);                // from x - offset
    EXPECT_GE(room.right - room.left + 1, 95);
    const RECT wide = label(120, 12345);  // 10 pixels of room, a wide number
    EXPECT_GT(wide.right - wide.left + 1, 20);
}

// A number label stands by its level's alignment against its start point:
// left from it, centred on it or ending at it.
TEST(NumberingLabels, AlignedAgainstTheirStart) {
    LayoutFixture f;
    Paragraph* p = f.Add({L't', L'e', L'x', L't'});
    f.Layout(6000);
    auto ink = [&](uint16_t alignment) {
        NumberingDef def;
        InitNumberingDef(&def);
        def.type = kNumberingNumbered;
        def.indent = 1200;  // the start 96 pixels in, the text at 192
        def.labelOffset = 0;
        def.labelAlignment = alignment;
        def.numberStyle = 1;
        def.attributeSet = -1;
        def.prefix[0] = def.suffix[0] = 0;
        ParaFormat pf = *GetParagraphFormat(f.doc, p);
        pf.numberingDef = int16_t(AddNumberingDef(f.doc, &def));
        pf.listStyle = 0;
        p->paraFormat = uint16_t(FindOrAddParaFormat(f.doc, &pf, -1));
        p->listNumber = 123;
        p->runs[0].x = 2400;
        GraphicsCanvas c(300, 40);
        SetDCTextAlign(c.dc(), TA_BASELINE);
        SetDCBackColour(c.dc(), COLORREF(-1));
        EXPECT_EQ(DrawNumberingLabel(f.doc, f.story, c.dc(), p, 0), 0);
        RECT r = {1000, 0, -1, 0};
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x)
                if (Inked(c, x, y)) {
                    if (x < r.left) r.left = x;
                    if (x > r.right) r.right = x;
                }
        return r;
    };
    const RECT left = ink(kLabelAlignLeft), centred = ink(kLabelAlignCentre), right = ink(kLabelAlignRight);
    ASSERT_GT(left.right, left.left + 10) << "no label drawn";
    EXPECT_GE(left.left, 96);
    EXPECT_LE(left.left, 99);
    EXPECT_LE(right.right, 96);
    EXPECT_GE(right.right, 92);
    EXPECT_LT(centred.left, 96);
    EXPECT_GT(centred.right, 96);
    EXPECT_NEAR((centred.left + centred.right) / 2, 96, 3);
}

// The drawing grid that the header and footer dialog sets is painted at its
// spacing (the grid word's upper half, as snapping reads it).
TEST(PagePainting, GridAtTheDocumentsSpacing) {
    PageFixture page(L"Grid", 4800, 2400);
    Document* doc = page.f.doc;
    doc->viewMode = 0;
    doc->noPageDisplay = 0;
    const uint32_t options = GetPaintViewOptions();
    SetPaintViewOptions((options & ~kViewOptTextBoundaries) | kViewOptGrid);
    auto columns = [&](uint32_t spacing) {
        doc->gridHorizontal = spacing << 16;
        doc->gridVertical = spacing << 16;
        GraphicsCanvas c(400, 200);
        DrawPageBackground(c.dc(), page.view, 0);
        c.SavePng(spacing == 300 ? L"painting/grid_quarter_inch.png" : L"painting/grid_inch.png");
        // Columns inked over more than half the height: the vertical lines.
        int lines = 0;
        for (int x = 2; x < 398; ++x) {
            int inked = 0;
            for (int y = 0; y < 200; ++y) inked += Inked(c, x, y) ? 1 : 0;
            if (inked > 40 && inked < 190) ++lines;
        }
        return lines;
    };
    const int quarter = columns(300), inch = columns(1200);
    SetPaintViewOptions(options);
    EXPECT_GE(quarter, 3 * inch) << quarter << " lines a quarter inch apart, " << inch << " an inch apart";
    EXPECT_GE(inch, 1);
}

// With formatting marks shown, a paragraph mark followed by a page break
// shows the break's label, at least 708 units behind the mark; printing
// shows neither.
TEST(FormattingMarks, BreakLabelBehindTheParagraphMark) {
    BuiltLanguageScope language;
    ASSERT_TRUE(language.loaded);
    PageFixture page(L"Mark");
    Paragraph* p = page.f.story->first;
    ASSERT_TRUE(p->next);
    p->next->flags |= 0x10;  // the next paragraph starts a new page
    const uint32_t options = GetPaintViewOptions();
    SetPaintViewOptions(options | kViewOptMarks);
    GraphicsCanvas screen(320, 60), printed(320, 60);
    for (GraphicsCanvas* c : {&screen, &printed}) {
        SetLogicalScale(c->dc(), 1200, 1200, nullptr);
        SetDCTextAlign(c->dc(), TA_BASELINE);
        SetDCBackColour(c->dc(), COLORREF(-1));
        for (int i = 0; i < p->runCount; ++i)
            DrawRun(page.view, c->dc(), 0, page.f.story, p, i, c == &printed ? kPaintPrinter : kPaintWindow);
    }
    SetPaintViewOptions(options);
    p->next->flags &= uint16_t(~0x10);
    screen.SavePng(L"painting/break_label.png");
    const TextRun& last = p->runs[p->runCount - 1];
    const int markEnd = (last.x + last.width) * 96 / 1200;
    const RECT ink = screen.InkBounds();
    const RECT printedInk = printed.InkBounds();
    EXPECT_GT(ink.right, markEnd + 708 * 96 / 1200);  // the label lies behind the room
    EXPECT_LT(printedInk.right, markEnd + 2);         // no mark and no label on paper
}

namespace {

// A text box with a fill and a frame line whose frame holds one centred
// paragraph: the box shows its look, and the paragraph's line is aligned
// when the area is drawn (nothing had aligned it before).
TEST(PagePainting, TextBoxLookAndCentredText) {
    ScopedExactMeasurer exact;
    PageFixture page(L"x");
    Document* doc = page.f.doc;
    const int32_t size[2] = {2400, 1200};
    FrameObject* frame = CreateFrameObject(doc, size, 0, 0);
    ASSERT_NE(frame, nullptr);
    Story* story = frame->story;
    Paragraph* empty = story->first;
    story->first = empty->next;
    story->first->prev = nullptr;
    FreeParagraph(doc, empty);
    const wchar_t* text = L"MMMM";
    Paragraph* para = AppendTestParagraph(doc, story, std::vector<uint16_t>(text, text + wcslen(text)));
    ParaFormat centred = *GetParagraphFormat(doc, para);
    centred.flags = uint16_t((centred.flags & ~3) | 2);
    const int format = FindOrAddParaFormat(doc, &centred, para->paraFormat);
    ASSERT_GE(format, 0);
    para->paraFormat = uint16_t(format);
    const int16_t noInsets[4] = {0, 0, 0, 0};
    ASSERT_EQ(SetStoryAreaGeometry(story, 1, 2400, 1200, noInsets), 1);
    LayoutWholeStory(doc, story, 0, 0);
    ASSERT_NE(story->areas[0].firstParagraph, nullptr);
    frame->flags |= kObjectHostItem;
    frame->x = 1200;
    frame->y = 1200;
    frame->width = 2400;
    frame->height = 1200;
    frame->placementPage = 0;
    doc->objectLayer = NewDrawingPage();
    auto* box = new TextBoxShape();
    box->fill.present = 1;
    box->fill.kind = kFillSolid;
    box->fill.color = RGB(200, 230, 255);
    box->line.present = 1;
    box->line.color = RGB(255, 0, 0);
    box->line.width = 1;
    box->hostItem = frame;
    AddDrawingObject(doc->objectLayer, box);
    box->Release();
    GraphicsCanvas c(320, 240);
    SetDCTextAlign(c.dc(), TA_BASELINE);
    SetDCBackColour(c.dc(), COLORREF(-1));
    DrawPageObjects(page.view, c.dc(), 0, 0, 0);
    c.SavePng(L"painting/text_box_centred.png");
    // The box covers 96..288 x 96..192 pixels: its line on the edges, its
    // fill inside, the text in the middle and none at its left.
    EXPECT_EQ(c.Pixel(96, 150), RGB(255, 0, 0));
    EXPECT_EQ(c.Pixel(150, 185), RGB(200, 230, 255));
    EXPECT_EQ(c.CountPixels({98, 98, 140, 190}, RGB(0, 0, 0)), 0);
    EXPECT_GT(c.CountPixels({150, 98, 234, 190}, RGB(0, 0, 0)), 20);
    DeleteDrawingPage(doc->objectLayer);
    doc->objectLayer = nullptr;
}

}  // namespace

// A line leader is a rule of at least one pixel standing on the baseline
// at every resolution and wherever the line stands (it vanished where its
// top and foot snapped to one pixel row), no thicker than its 3 % of the
// line's height rounded.
TEST(TabLeaders, ALineLeaderShowsAtEveryResolution) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    const int tabs = LeaderTabList(f, 1);
    Paragraph* p = f.Add({L'a', L'\t', L'b'}, f.ParaFormatWith(0, 100, 0, tabs));
    f.Layout(5000);
    ASSERT_GE(p->runCount, 1);
    TextRun& run = p->runs[0];
    const int16_t top = run.y;
    for (const int dpi : {40, 96, 120, 144, 300}) {
        for (int shift = 0; shift < 1200 / dpi; ++shift) {
            SCOPED_TRACE(testing::Message() << dpi << " dpi, line " << shift << " lower");
            run.y = int16_t(top + shift);
            GraphicsCanvas c(2400 * dpi / 1200 + 20, 1200 * dpi / 1200, 1200, dpi);
            RealiseFontForFormat(f.doc, run.charFormat, L'a', c.dc());
            DrawTabLeader(f.doc, c.dc(), p, 0);
            const RECT ink = c.InkBounds();
            ASSERT_GE(ink.right, 0) << "no line";
            const int thickest = run.textHeight * 3 / 100 * dpi / 1200 + 1;
            EXPECT_LE(ink.bottom - ink.top + 1, thickest);
            const int foot = (run.y + (run.baseline & 0x7FFF)) * dpi / 1200;
            EXPECT_NEAR(ink.bottom, foot, 1) << "standing on the baseline";
            EXPECT_GT(ink.right - ink.left, 1000 * dpi / 1200) << "across the tab's room";
        }
    }
    run.y = top;
}
