// Objects moved between the text and the body's drawing layer through the
// clipboard: a bordered text frame and a picture are cut from the text,
// pasted in object mode onto the layer, cut there and pasted back into the
// text, each paste one undo step; and a frame's borders as the layer's
// text box takes them over.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_records.h"
#include "docstruct/inline_object.h"
#include "docstruct/view_selection.h"
#include "drawing/draw_object.h"
#include "shapes/frame_object_shapes.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/frame_to_drawing.h"
#include "drawing/object_mode.h"
#include "drawing/forms/form_controls.h"
#include "docstruct/form_field.h"
#include "shapes/text_box_shape.h"
#include "graphics/colours.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/view/clip_test_support.h"
#include "tests/view/view_window_fixture.h"
#include "view/clip_drawing_layer.h"
#include "view/clipboard_state.h"
#include "view/clipboard_text.h"
#include "view/object_clip.h"
#include "view/paste_text.h"
#include "view/view_cursor.h"
#include "view/view_objects.h"
#include "view/view_record.h"

namespace {

std::vector<InlineObject*> ObjectsIn(Document* doc, const Paragraph* p) {
    std::vector<InlineObject*> out;
    for (int i = 0; i + kObjectEscUnits <= p->length;) {
        if (p->text[i] == kEscObject) out.push_back(ObjectFromHandle(doc, HandleAt(p->text + i + 2)));
        const int n = EscapeUnitsAt(p->text, i);
        i += n > 0 ? n : 1;
    }
    return out;
}

BorderLine Line(uint8_t type, int16_t width, int16_t gap, int16_t second, int16_t colour) {
    BorderLine l{};
    l.type = type;
    l.width = width;
    l.gap = gap;
    l.secondWidth = second;
    l.colour = colour;
    return l;
}

int FormatWith(Document* doc, const BorderLine& all, uint8_t pattern, int16_t colour) {
    ObjectFormat f;
    InitObjectFormat(&f);
    f.borders.top = f.borders.bottom = f.borders.left = f.borders.right = all;
    f.shading.pattern = pattern;
    f.shading.percent = f.shading.percent2 = 100;
    f.shading.colour1 = colour;
    return FindOrAddObjectFormat(doc, &f);
}

// The inline object of the text at the paragraph's only item, anchored.
InlineObject* Anchored(Document* doc, Paragraph* p) {
    std::vector<InlineObject*> objects = ObjectsIn(doc, p);
    if (objects.size() != 1) return nullptr;
    objects[0]->anchorStory = &doc->body;
    objects[0]->anchorParagraph = p;
    return objects[0];
}

int LayerCount(const Document* doc) { return doc->objectLayer ? doc->objectLayer->count : 0; }

}  // namespace

// The four lines of a frame as its text box takes them: equal lines make
// the outline and the box shrinks inwards by half of it; a lone side line
// makes none and the text moves in by the whole line.
TEST(ClipLayer, AFramesEqualLinesBecomeTheOutlineOfItsTextBox) {
    struct Case {
        const char* what;
        BorderLine left, others;
        int32_t shrink;         // of the width and the height
        int16_t innerGrowth[4];  // left, top, right, bottom
        bool outline;
    };
    const Case cases[] = {
        {"four double lines 10 + 5 + 10", Line(2, 10, 5, 10, 3), Line(2, 10, 5, 10, 3), 25, {12, 12, 12, 12}, true},
        {"four single lines of 20", Line(1, 20, 0, 0, 3), Line(1, 20, 0, 0, 3), 20, {10, 10, 10, 10}, true},
        {"the left line alone", Line(1, 20, 0, 0, 3), Line(0, 0, 0, 0, 0), 0, {20, 0, 0, 0}, false},
        {"no lines", Line(0, 0, 0, 0, 0), Line(0, 0, 0, 0, 0), 0, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document* doc = NewDocument(nullptr, 0);
        const int32_t size[2] = {3000, 1500};
        FrameObject* frame = CreateFrameObject(doc, size, kObjectInText, 0);
        ASSERT_TRUE(frame);
        for (int16_t& d : frame->innerDistances) d = 100;
        ObjectFormat f;
        InitObjectFormat(&f);
        f.borders.left = c.left;
        f.borders.top = f.borders.right = f.borders.bottom = c.others;
        frame->objectFormat = FindOrAddObjectFormat(doc, &f);
        PlacementAnchor anchor{};
        anchor.x = 1000;
        anchor.y = 2000;
        anchor.width = 3000;
        anchor.height = 1500;
        DrawObject* drawing = ConvertFrameToDrawing(doc, frame, &anchor, 0);
        ASSERT_TRUE(drawing);
        const FrameShape* box = AsFrameShape(drawing);
        ASSERT_TRUE(box);
        EXPECT_EQ(drawing->GetTypeCode(), kShapeTextBox);
        EXPECT_EQ(drawing->hostItem, frame);
        EXPECT_EQ(frame->flags, kObjectHostItem);
        EXPECT_EQ(anchor.width, 3000 - c.shrink);
        EXPECT_EQ(anchor.height, 1500 - c.shrink);
        EXPECT_EQ(anchor.x, 1000 + c.shrink / 2);
        EXPECT_EQ(box->line.present != 0, c.outline);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(frame->innerDistances[i], 100 + c.innerGrowth[i]) << i;
        // The frame's own format holds no lines any more.
        EXPECT_EQ(doc->objectFormats.items[frame->objectFormat].borders.left.type, 0);
        drawing->Release();
        FreeDocument(doc);
    }
}

// A bordered, shaded text frame with its text goes onto the layer and back
// through the clipboard; each paste is one undo step and the frame comes
// back at its size, with its borders, shading and story.
TEST(ClipLayer, AFrameGoesOntoTheLayerAndBackIntoTheText) {
    ClipTestLock lock;
    Document* doc = NewDocument(nullptr, 0);
    const int32_t size[2] = {2880, 1440};
    FrameObject* frame = CreateFrameObject(doc, size, kObjectInText, 0);
    ASSERT_TRUE(frame);
    frame->width = 2880;
    frame->height = 1440;
    for (int16_t& d : frame->innerDistances) d = 60;
    const COLORREF red = RGB(200, 0, 0);
    const uint8_t redValue[4] = {200, 0, 0, 0};
    SelectDocumentColours(&doc->colours);
    const int16_t redIndex = int16_t(FindOrAddColour(1, redValue, nullptr) + 1);
    const uint8_t paleValue[4] = {255, 255, 190, 0};
    const int16_t paleIndex = int16_t(FindOrAddColour(1, paleValue, nullptr) + 1);
    frame->objectFormat = FormatWith(doc, Line(1, 20, 0, 0, redIndex), 1, paleIndex);
    AppendTestParagraph(doc, frame->story, Units(L"inside"));
    const std::vector<std::wstring> framed = StoryTexts(frame->story);
    AppendTestParagraph(doc, &doc->body, Concat({Units(L"ab"), ObjectEscape(RegisterObjectHandle(doc, frame)), Units(L"cd")}));
    AppendTestParagraph(doc, &doc->body, Units(L"second"));
    DropLeadingEmptyParagraph(doc);
    doc->viewMode = 0;
    ViewWindowFixture f(doc, 600, 500);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    ASSERT_TRUE(view);
    InlineObject* inText = Anchored(doc, Nth(doc, 0));
    ASSERT_EQ(inText, frame);

    // Out of the text onto the clipboard, and pasted in object mode.
    ASSERT_EQ(SelectInlineObject(view, frame), 1);
    ASSERT_EQ(CopyOrCutSelectedObject(view, kClipCut), 1);
    EXPECT_EQ(StoryTexts(&doc->body)[0], L"abcd");
    view->objectMode = 1;
    ASSERT_EQ(PasteFromClipboard(view), 1);
    ASSERT_EQ(LayerCount(doc), 1);
    DrawObject* placed = doc->objectLayer->objects[0];
    ASSERT_EQ(placed->GetTypeCode(), kShapeTextBox);
    FrameObject* host = TextBoxFrame(placed);
    ASSERT_TRUE(host);
    // The cut frame itself was freed (its undo step keeps a copy), so the
    // new host may stand at its address: the copy shows against the
    // clipboard's own object.
    EXPECT_NE(host, static_cast<InlineObject*>(GetClipboardState()->data)) << "the layer holds a copy";
    EXPECT_TRUE(host->flags & kObjectHostItem);
    EXPECT_EQ(StoryTexts(host->story), framed);
    const FrameShape* shape = AsFrameShape(placed);
    EXPECT_TRUE(shape->line.present);
    EXPECT_EQ(shape->line.color, red);
    EXPECT_TRUE(shape->fill.present);
    EXPECT_EQ(shape->fill.color, RGB(255, 255, 190));
    EXPECT_EQ(host->width, 2880 - 20) << "the outline stands inside the box";
    EXPECT_EQ(host->placementPage, 0);
    EXPECT_GE(host->x, 0);
    LayerSelection* s = GetViewLayerSelection(view);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->selected, host);
    f.SaveInnerPng(L"clip_layer_frame.png");

    // One undo step takes it off the layer, redo puts it back.
    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_EQ(LayerCount(doc), 0);
    ASSERT_EQ(RunUndoRedo(view, 0), 1);
    ASSERT_EQ(LayerCount(doc), 1);
    EXPECT_EQ(doc->objectLayer->objects[0], placed);

    // Cut on the layer: it leaves the layer, the clipboard holds it.
    s->selected = host;
    ASSERT_EQ(CopyOrCutSelection(view, kClipCut), 1);
    EXPECT_EQ(LayerCount(doc), 0);
    ASSERT_EQ(GetClipboardState()->kind, kClipboardDrawingPage);

    // Back into the text at a caret: a frame with its size, lines, shading
    // and text.
    LeaveViewObjectMode(view);
    Caret(view, Nth(doc, 1), 0);
    ASSERT_EQ(PasteFromClipboard(view), 1);
    const std::vector<InlineObject*> back = ObjectsIn(doc, Nth(doc, 1));
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0]->type, kObjectFrame);
    FrameObject* again = AsFrame(back[0]);
    EXPECT_TRUE(again->flags & kObjectInText);
    EXPECT_FALSE(again->flags & kObjectHostItem);
    EXPECT_EQ(again->width, 2880);
    EXPECT_EQ(again->height, 1440);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(again->innerDistances[i], 60) << i;
    const ObjectFormat& format = doc->objectFormats.items[again->objectFormat];
    SelectDocumentColours(&doc->colours);
    for (const BorderLine* l : {&format.borders.top, &format.borders.left, &format.borders.right, &format.borders.bottom}) {
        EXPECT_EQ(l->type, 1);
        EXPECT_EQ(l->width, 20);
        EXPECT_EQ(GetColourRGB(uint16_t(l->colour)), red);
    }
    EXPECT_EQ(format.shading.pattern, 1);
    EXPECT_EQ(StoryTexts(again->story), framed);
    EXPECT_EQ(StoryTexts(&doc->body)[1], L"second");
    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_TRUE(ObjectsIn(doc, Nth(doc, 1)).empty());
    ReleaseClipboardData();
}

// A picture of the text becomes a picture frame on the layer, hosted at
// its size, and comes back as a picture of the text; a table has no
// drawing and is refused.
TEST(ClipLayer, APictureGoesOntoTheLayerAndBackATableDoesNot) {
    ClipTestLock lock;
    Document* doc = NewDocument(nullptr, 0);
    auto* picture = static_cast<DrawingInlineObject*>(
        NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectInText));
    ASSERT_TRUE(picture);
    auto* pictureFrame = AsPictureFrame(CreateDrawObject(kShapePictureFrame, 0));
    ASSERT_TRUE(pictureFrame);
    pictureFrame->bounds = {0, 0, 1800, 1200};
    pictureFrame->hostItem = picture;
    picture->drawObject = pictureFrame;
    picture->width = 1800;
    picture->height = 1200;
    wcscpy(picture->name, L"Picture 1");
    AppendTestParagraph(doc, &doc->body, Concat({Units(L"x"), ObjectEscape(RegisterObjectHandle(doc, picture))}));
    AppendTestParagraph(doc, &doc->body, Units(L"second"));
    DropLeadingEmptyParagraph(doc);
    doc->viewMode = 0;
    ViewWindowFixture f(doc, 600, 500);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    ASSERT_TRUE(view);
    ASSERT_EQ(Anchored(doc, Nth(doc, 0)), picture);

    ASSERT_EQ(SelectInlineObject(view, picture), 1);
    ASSERT_EQ(CopyOrCutSelectedObject(view, kClipCopy), 1);
    view->objectMode = 1;
    ASSERT_EQ(PasteFromClipboard(view), 1);
    ASSERT_EQ(LayerCount(doc), 1);
    DrawObject* placed = doc->objectLayer->objects[0];
    EXPECT_EQ(placed->GetTypeCode(), kShapePictureFrame);
    EXPECT_NE(placed, pictureFrame);
    ASSERT_TRUE(placed->hostItem);
    EXPECT_TRUE(placed->hostItem->flags & kObjectHostItem);
    EXPECT_EQ(placed->hostItem->width, 1800);
    EXPECT_EQ(placed->hostItem->height, 1200);
    RECT bounds;
    placed->GetBounds(&bounds);
    EXPECT_EQ(bounds.right - bounds.left, 1800);
    wchar_t name[kDrawObjectNameUnits];
    placed->CopyName(name, kDrawObjectNameUnits);
    EXPECT_STREQ(name, L"Picture 1");

    // Cut there and pasted into the text: a picture of the text again.
    ASSERT_EQ(CopyOrCutSelection(view, kClipCut), 1);
    EXPECT_EQ(LayerCount(doc), 0);
    LeaveViewObjectMode(view);
    Caret(view, Nth(doc, 1), 0);
    ASSERT_EQ(PasteFromClipboard(view), 1);
    const std::vector<InlineObject*> back = ObjectsIn(doc, Nth(doc, 1));
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0]->type, kObjectDrawing);
    const DrawObject* drawing = static_cast<DrawingInlineObject*>(back[0])->drawObject;
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->GetTypeCode(), kShapePictureFrame);
    EXPECT_EQ(back[0]->width, 1800);
    EXPECT_EQ(back[0]->height, 1200);

    // A table stays out of the layer.
    InlineObject* table = NewInlineObject(doc, kObjectTable, InlineObjectSize(kObjectTable), kObjectInText);
    ASSERT_TRUE(table);
    view->objectMode = 1;
    EXPECT_EQ(PlaceInlineObjectOnLayer(view, doc, table), 0);
    EXPECT_EQ(LayerCount(doc), 0);
    FreeInlineObject(doc, table);
    ReleaseClipboardData();
}

// A check-box field goes onto the layer as a check-box control with its
// state and name, and comes back into the text as a field again.
TEST(ClipLayer, ACheckBoxFieldGoesOntoTheLayerAsAControlAndBack) {
    ClipTestLock lock;
    Document* doc = NewDocument(nullptr, 0);
    auto* box = static_cast<CheckBoxObject*>(NewInlineObject(doc, kObjectCheckBox, 0, kObjectInText));
    ASSERT_TRUE(box);
    box->state = kCheckBoxChecked;
    wcscpy(box->name, L"Agreed");
    AppendTestParagraph(doc, &doc->body, Concat({Units(L"x"), ObjectEscape(RegisterObjectHandle(doc, box))}));
    AppendTestParagraph(doc, &doc->body, Units(L"second"));
    DropLeadingEmptyParagraph(doc);
    doc->viewMode = 0;
    ViewWindowFixture f(doc, 600, 500);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    ASSERT_TRUE(view);
    view->objectMode = 1;
    ASSERT_EQ(PlaceInlineObjectOnLayer(view, doc, box), 1);
    ASSERT_EQ(LayerCount(doc), 1);
    DrawObject* placed = doc->objectLayer->objects[0];
    ASSERT_EQ(placed->GetTypeCode(), kFormCheckBox);
    EXPECT_EQ(static_cast<CheckBoxFormControl*>(placed)->checked, 1);
    wchar_t name[kDrawObjectNameUnits];
    placed->CopyName(name, kDrawObjectNameUnits);
    EXPECT_STREQ(name, L"Agreed");

    LeaveViewObjectMode(view);
    InlineObject* back = InlineObjectFromDrawingList(view, doc, doc->objectLayer);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->type, kObjectCheckBox);
    EXPECT_TRUE(static_cast<CheckBoxObject*>(back)->state & kCheckBoxChecked);
    EXPECT_STREQ(back->name, L"Agreed");
    FreeInlineObject(doc, back);
}
