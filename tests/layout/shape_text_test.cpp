// Drawings in lines whose shapes hold text: the shape's text frame takes
// the text rectangle of the shape's own bounds, and laying the line out
// again leaves the frame and its lines as they were.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "layout/inline_sizing_objects.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/layout_fixtures.h"

namespace {

// A shape that holds its text in the middle half of its bounds, with
// insets.
class TextShape : public DrawObject {
public:
    TextShape() : DrawObject(0x7E01) {}
    void GetRenderInfo(DrawRenderInfo* out) const override {
        *out = DrawRenderInfo{};
        out->textRect[0] = out->textRect[1] = kRenderFractionOne / 4;
        out->textRect[2] = out->textRect[3] = kRenderFractionOne * 3 / 4;
        const int16_t insets[4] = {10, 20, 30, 40};
        for (int i = 0; i < 4; ++i) out->insets[i] = insets[i];
        out->verticalAlignment = 1;
    }
};

struct FrameState {
    int32_t x, y, width, height;
    std::vector<TextRun> runs;
};

FrameState StateOf(const FrameObject* f) {
    FrameState s{f->x, f->y, f->width, f->height, {}};
    for (const Paragraph* p = f->story->first; p; p = p->next) s.runs.insert(s.runs.end(), p->runs, p->runs + p->runCount);
    return s;
}

}  // namespace

TEST(ShapeText, TheTextFrameTakesTheShapesTextRectangleOnEveryLayout) {
    ScopedExactMeasurer exact;
    LayoutFixture fx;
    Document* doc = fx.doc;
    // The frame stands where the shape was drawn: 4000 by 2000.
    FrameObject* frame = CreateFrameObject(doc, nullptr, 0, 0);
    ASSERT_TRUE(frame);
    frame->width = 4000;
    frame->height = 2000;
    frame->frameFlags |= kFrameSizeAutoHeight;
    Story* text = frame->story;
    Paragraph* empty = text->first;
    text->first = empty->next;
    text->first->prev = nullptr;
    FreeParagraph(doc, empty);
    AppendTestParagraph(doc, text, Units(L"aaa bbb ccc ddd"), 0);
    auto* drawing = static_cast<DrawingInlineObject*>(
        NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectPlacedUnsized));
    ASSERT_TRUE(drawing);
    drawing->width = 4000;
    drawing->height = 2000;
    auto* shape = new TextShape;
    shape->hostItem = frame;
    drawing->drawObject = shape;
    const uint32_t handle = RegisterObjectHandle(doc, drawing);
    fx.Add(Concat({Units(L"ab "), ObjectEscape(handle), Units(L" cd")}));

    fx.Layout(9000);
    // The middle half of 4000 by 2000, with the shape's insets.
    EXPECT_EQ(frame->x, 1000);
    EXPECT_EQ(frame->y, 500);
    EXPECT_EQ(frame->width, 2000);
    EXPECT_EQ(frame->height, 1000);
    EXPECT_EQ(frame->innerDistances[0], 10);
    EXPECT_EQ(frame->innerDistances[3], 40);
    EXPECT_EQ(frame->frameFlags & (kFrameSizeAutoHeight | kFrameSizeAutoWidth), 0);
    RECT bounds;
    shape->GetBounds(&bounds);
    EXPECT_EQ(bounds.right - bounds.left, 4000) << "the shape keeps its own size";
    const FrameState first = StateOf(frame);
    ASSERT_FALSE(first.runs.empty());
    // 2000 less 40 of insets holds 19 letters: "aaa bbb ccc ddd" on one line.
    EXPECT_EQ(first.runs[0].length, 15);

    // Laid out again (the drawing sized anew): nothing shrinks.
    for (int again = 0; again < 2; ++again) {
        drawing->flags |= kObjectPlacedUnsized;
        fx.Layout(9000);
        const FrameState next = StateOf(frame);
        EXPECT_EQ(next.x, first.x);
        EXPECT_EQ(next.y, first.y);
        EXPECT_EQ(next.width, first.width);
        EXPECT_EQ(next.height, first.height);
        ASSERT_EQ(next.runs.size(), first.runs.size());
        for (size_t i = 0; i < first.runs.size(); ++i) {
            EXPECT_EQ(next.runs[i].width, first.runs[i].width) << i;
            EXPECT_EQ(next.runs[i].length, first.runs[i].length) << i;
            EXPECT_EQ(next.runs[i].x, first.runs[i].x) << i;
        }
    }
}
