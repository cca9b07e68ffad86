// Text boxes linked into a chain share one story: each box paints its own
// part of it, so the text that overflows the first box shows in the next.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "shapes/text_box_shape.h"
#include "layout/paint_flags.h"
#include "layout/paint_layers.h"
#include "layout/pagination.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/paged_documents.h"
#include "docstruct/frame_chain.h"
#include "view/view_cursor.h"

namespace {

constexpr uint16_t kInFront = 0x8000;

int Px(int32_t twips) { return MulDivRound(twips, 96, 1200); }

RECT PixelRect(const InlineObject* f) {
    return {Px(f->x), Px(f->y), Px(f->x + f->width), Px(f->y + f->height)};
}

// The pixels inside a box, row after row, as one string (white or not).
std::string InkOf(const GraphicsCanvas& c, const RECT& r) {
    std::string out;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x) out += c.Pixel(x, y) == RGB(255, 255, 255) ? '.' : '#';
    return out;
}

}  // namespace

TEST(TextBoxChains, EachBoxOfAChainPaintsItsOwnPartOfTheStory) {
    ScopedExactMeasurer exact;
    Document* doc = NewDocument(nullptr, 0);
    LayOutAllPages(doc);
    doc->objectLayer = NewDrawingPage();
    // Two boxes of one size side by side, in front of the (empty) page.
    const RECT boxes[2] = {{1500, 1500, 4500, 3000}, {5500, 1500, 8500, 3000}};
    FrameObject* frame[2] = {};
    for (int i = 0; i < 2; ++i) {
        FrameObject* f = CreateFrameObject(doc, nullptr, uint16_t(kObjectHostItem | kInFront), 0);
        f->x = boxes[i].left;
        f->y = boxes[i].top;
        f->width = boxes[i].right - boxes[i].left;
        f->height = boxes[i].bottom - boxes[i].top;
        f->placementPage = 0;
        auto* box = new TextBoxShape();
        box->hostItem = f;
        box->bounds = boxes[i];
        AddDrawingObject(doc->objectLayer, box);
        box->Release();
        frame[i] = f;
    }
    FrameObject *a = frame[0], *b = frame[1];
    // Numbered lines, so that no two lines of the story look alike.
    for (int i = 1; i <= 24; ++i)
        AppendTestParagraph(doc, a->story, Units((L"Line " + std::to_wstring(i * 7919) + L" of the chain").c_str()));

    const int16_t insets[4] = {0, 0, 0, 0};
    ASSERT_TRUE(SetStoryAreaGeometry(a->story, 1, a->width, a->height, insets));
    LayoutWholeStory(doc, a->story, 0, 0);

    View* view = NewView(doc);
    view->windowless = 1;
    auto paint = [&](const wchar_t* name) {
        auto canvas = std::make_unique<GraphicsCanvas>(Px(9000), Px(4000));
        DrawPageObjects(view, canvas->dc(), 0, 0, kPaintWindow);
        DrawPageObjects(view, canvas->dc(), 0, 1, kPaintWindow);
        canvas->SavePng(name);
        return canvas;
    };
    auto alone = paint(L"view/text_box_chain_unlinked.png");
    const std::string firstAlone = InkOf(*alone, PixelRect(a));
    EXPECT_NE(firstAlone.find('#'), std::string::npos) << "the first box shows its text";
    EXPECT_EQ(InkOf(*alone, PixelRect(b)).find('#'), std::string::npos) << "the unlinked second box is empty";

    ASSERT_EQ(LinkTextFrames(doc, a, b, nullptr, 0), 1);
    ASSERT_TRUE(SetStoryAreaGeometry(a->story, 2, a->width, a->height, insets));
    LayoutWholeStory(doc, a->story, 0, 0);
    ASSERT_GE(a->story->areaCount, 2);
    ASSERT_NE(a->story->areas[1].firstParagraph, nullptr) << "the text overflows into the second box";
    auto linked = paint(L"view/text_box_chain_linked.png");
    const std::string first = InkOf(*linked, PixelRect(a)), second = InkOf(*linked, PixelRect(b));
    EXPECT_NE(second.find('#'), std::string::npos) << "the second box shows the text that overflows";
    EXPECT_NE(second, first) << "the second box shows its own part, not the first box's";

    // Followers share the first frame's story: the chain goes first.
    for (FrameObject* f : frame) UnlinkTextFrames(doc, f, nullptr, 0);
    FreeView(view);
    FreeDocument(doc);
}
