// Drawing objects written as Word 6/95 primitives and read back through the
// primitive unpackers; quarter turns, frame borders and fixed point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <cwchar>
#include <string>

#include "base/byte_order.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/form_field.h"
#include "docstruct/inline_object.h"
#include "drawing/forms/form_controls.h"
#include "shapes/frame_object_shapes.h"
#include "shapes/shape_factory.h"
#include "tests/wordformat/word_writer_test_support.h"
#include "wordformat/word6_drawing_output.h"
#include "wordformat/word_borders.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The four shares are the left, top, right and bottom edges as fractions of the group's box, so 0,
// 0, 0.5, 0.5 is its top-left quarter. The line colour is fixed here so that a test can find it
// again in the written primitive. The caller holds the new shape's reference and must release it,
// even after a group has taken the shape.
FrameShape* NewShape(int type, double l, double t, double r, double b) {
    auto* s = new FrameShape(type);
    s->placement.groupShare[0] = l;
    s->placement.groupShare[1] = t;
    s->placement.groupShare[2] = r;
    s->placement.groupShare[3] = b;
    s->line.color = RGB(10, 20, 30);
    return s;
}

// Unpacks the records one after another into a flat list, with the group start, its members and
// the group end side by side. Tests then address them by index in the order they were written.
std::vector<DrawingPrimitive> ReadBack(const std::vector<uint8_t>& bytes) {
    std::vector<DrawingPrimitive> out;
    for (uint32_t at = 0; at < bytes.size();) {
        DrawingPrimitive p;
        const uint32_t used = UnpackDrawingPrimitive(&p, bytes.data() + at, uint32_t(bytes.size() - at));
        // An unreadable record ends the walk, since a length of 0 would otherwise leave the
        // position unmoved. The list just comes out shorter, which is why callers check its size
        // before they index it.
        if (!used) break;
        out.push_back(p);
        // Kind 0 steps a fixed 14 bytes, whatever length the unpacker reports. The cb of a group
        // start counts the whole group, so a step of that length would jump over the members.
        at += p.head.Kind() == 0 ? 14 : used;
    }
    return out;
}

}  // namespace

TEST(Word6DrawingOutput, QuarterTurnsOfAnglesRectanglesAndVectors) {
    // Quarters count against the sign of the angle: -90 degrees is one quarter and 90 degrees is
    // three. 270 degrees is the same turn as -90 and gives 1 as well. Exactly 45 degrees either
    // way still counts as no turn.
    struct Case { double degrees; int quarter; } cases[] = {{0, 0}, {90, 3}, {-90, 1}, {180, 2}, {45, 0}, {-45, 0}, {270, 1}};
    for (const Case& c : cases) EXPECT_EQ(c.quarter, QuarterOfAngle(c.degrees * kPi / 180)) << c.degrees;

    // The rectangle turns about the middle of the unit square, not about its own corner. With one
    // quarter a point (x, y) goes to (1 - y, x), so the top-left quarter lands in the top right,
    // and the edges come back in order, left before right.
    double rect[4] = {0, 0, 0.5, 0.5};
    RotateRectQuarter(rect, -kPi / 2, 0, 0);
    EXPECT_DOUBLE_EQ(0.5, rect[0]);
    EXPECT_DOUBLE_EQ(0, rect[1]);
    EXPECT_DOUBLE_EQ(1, rect[2]);
    EXPECT_DOUBLE_EQ(0.5, rect[3]);
    // Both mirrorings without a turn: 0 to 0.25 across becomes 0.75 to 1, and 0 to 0.5 down
    // becomes 0.5 to 1. The edges have to change places too, or left would end up greater than
    // right.
    double flipped[4] = {0, 0, 0.25, 0.5};
    RotateRectQuarter(flipped, 0, 1, 1);
    EXPECT_DOUBLE_EQ(0.75, flipped[0]);
    EXPECT_DOUBLE_EQ(0.5, flipped[1]);
    EXPECT_DOUBLE_EQ(1, flipped[2]);
    EXPECT_DOUBLE_EQ(1, flipped[3]);
    // (1, 0) turned a quarter: (0, 1); mirrored across: (-1, 0).
    EXPECT_DOUBLE_EQ(0, RotateQuarterX(1, 0, -kPi / 2, 0, 0));
    EXPECT_DOUBLE_EQ(1, RotateQuarterY(1, 0, -kPi / 2, 0, 0));
    EXPECT_DOUBLE_EQ(-1, RotateQuarterX(1, 0, 0, 1, 0));
}

TEST(Word6DrawingOutput, AGroupWritesEveryMemberAndReadsBack) {
    auto* group = new GroupShape();
    // The model counts 1200 units to the inch and the primitives 1440, so every position and size
    // below is multiplied by 1.2 on its way out.
    group->placement.anchor.x = 1200;  // one inch across, 1/2 down
    group->placement.anchor.y = 600;
    group->placement.anchor.width = 2400;
    group->placement.anchor.height = 1200;
    FrameShape* rect = NewShape(kShapeRoundRectangle, 0, 0, 0.5, 0.5);
    rect->fill.present = 1;
    rect->fill.kind = kFillSolid;
    rect->fill.color = RGB(255, 0, 0);
    rect->fill.color2 = RGB(0, 0, 255);
    FrameShape* line = NewShape(kShapeLine, 0.5, 0.5, 1, 1);
    // Vertices run from -1 to 1 over the shape's own box. This line goes from the top-left corner
    // to the bottom-right one, and the polyline below from bottom left to top right.
    line->vertices = {{-1, -1}, {1, 1}};
    // The end arrowhead: wide and short.
    line->line.endArrow = 2;
    line->line.endArrowWidth = 150;
    line->line.endArrowLength = 50;
    line->line.dashStyle = 1;
    FrameShape* poly = NewShape(kShapePolyline, 0, 0.5, 0.5, 1);
    poly->vertices = {{-1, 1}, {1, -1}};
    FrameShape* arc = NewShape(kShapeArc, 0.5, 0, 1, 0.5);
    arc->arcFlags[0] = 1;
    FrameShape* ellipse = NewShape(kShapeEllipse, 0.25, 0.25, 0.75, 0.75);
    ellipse->shadow.present = 1;
    ellipse->shadow.sets[0].offsetX = 120;
    ellipse->shadow.sets[0].offsetY = 240;
    for (FrameShape* s : {rect, line, poly, arc, ellipse}) {
        ASSERT_EQ(1, group->AddMember(s));
        // The group keeps its own reference, so the members live on until the group is released.
        // The check of rect near the end of the test relies on that.
        s->Release();
    }
    ASSERT_EQ(1, IsWord6Exportable(group));
    const int size = GroupPrimitiveSize(group);
    // 28 bytes go to the group's start and end together; the rest are the rectangle, line,
    // polyline, arc and ellipse in the order they were added.
    EXPECT_EQ(28 + 38 + 38 + 50 + 38 + 36, size);
    uint32_t count = 0;
    // Without a buffer the writer only counts, and the vector is then sized from that count. The
    // count has to agree with GroupPrimitiveSize, since the same total also stands in the group
    // start's cb.
    ASSERT_EQ(1, WriteGroupPrimitives(group, nullptr, 0, &count, nullptr));
    EXPECT_EQ(uint32_t(size), count);
    std::vector<uint8_t> bytes(count);
    EXPECT_EQ(0, WriteGroupPrimitives(group, bytes.data(), count - 1, nullptr, nullptr));  // too small
    ASSERT_EQ(1, WriteGroupPrimitives(group, bytes.data(), count, &count, nullptr));

    std::vector<DrawingPrimitive> p = ReadBack(bytes);
    // One start, five members and one end.
    ASSERT_EQ(7u, p.size());
    EXPECT_EQ(kPrimitiveGroupStart, p[0].head.dpk);
    EXPECT_EQ(size, p[0].head.cb);
    EXPECT_EQ(6, p[0].groupWord);
    EXPECT_EQ(1440, p[0].head.xa);
    EXPECT_EQ(720, p[0].head.ya);
    EXPECT_EQ(2880, p[0].head.dxa);
    // The round rectangle: solid fill with the colours the other way round.
    EXPECT_EQ(kPrimitiveRectangle, p[1].head.dpk);
    EXPECT_EQ(1, p[1].box.cornerWord);
    EXPECT_EQ(1, p[1].box.fill.flpp);
    EXPECT_EQ(uint32_t(RGB(0, 0, 255)), p[1].box.fill.dlpcFg);
    EXPECT_EQ(uint32_t(RGB(10, 20, 30)), p[1].box.fill.lnpc);
    EXPECT_EQ(15, p[1].box.fill.lnpw);  // a hairline
    EXPECT_EQ(75, p[1].box.fill.xaOffset);  // no shadow: the default offsets
    // Members are placed in the group's box relative to its corner.
    EXPECT_EQ(0, p[1].head.xa);
    // Half of the group's 2880 across. The line after it starts at the middle of the group, 1440
    // across and 720 down.
    EXPECT_EQ(1440, p[1].head.dxa);
    EXPECT_EQ(kPrimitiveLine, p[2].head.dpk);
    EXPECT_EQ(1440, p[2].head.xa);
    EXPECT_EQ(720, p[2].head.ya);
    // End points are relative to the primitive's own corner, not to the group's: the line's box is
    // 1440 by 720, so it runs from 0 to 1440 and 720.
    EXPECT_EQ(0, p[2].line.start.xa);
    EXPECT_EQ(1440, p[2].line.end.xa);
    EXPECT_EQ(720, p[2].line.end.ya);
    EXPECT_EQ(2, p[2].line.lnps);
    // The arrow word holds the kind in its low two bits, the width class from bit 2 and the length
    // class from bit 4. Width 150 gives class 3 and length 50 gives class 1.
    EXPECT_EQ(2 | 3 << 2 | 1 << 4, p[2].line.endEnd.word);
    EXPECT_EQ(kPrimitivePolyline, p[3].head.dpk);
    // The point count sits above the lowest bit, so two points give 4. Both fit in first and
    // second, which leaves others empty.
    EXPECT_EQ(4, p[3].polyline.polyWord);
    EXPECT_TRUE(p[3].polyline.others.empty());
    EXPECT_EQ(720, p[3].polyline.first.ya);
    EXPECT_EQ(0, p[3].polyline.second.ya);
    EXPECT_EQ(kPrimitiveArc, p[4].head.dpk);
    EXPECT_EQ(0, p[4].arc.fUp);
    EXPECT_EQ(1, p[4].arc.fLeft);
    EXPECT_EQ(kPrimitiveEllipse, p[5].head.dpk);
    EXPECT_EQ(1, p[5].ellipse.shdwpi);
    EXPECT_EQ(144, p[5].ellipse.xaOffset);
    EXPECT_EQ(kPrimitiveGroupEnd, p[6].head.dpk);

    // A turned group writes its members turned; the member itself stays.
    group->placement.rotation = -kPi / 2;
    // The buffer from the first run is used again, as a turn changes positions but not the size of
    // any record.
    ASSERT_EQ(1, WriteGroupPrimitives(group, bytes.data(), count, &count, nullptr));
    p = ReadBack(bytes);
    ASSERT_EQ(7u, p.size());
    EXPECT_EQ(1440, p[1].head.xa);  // the top-left quarter went to the top right
    // The turn is applied to what is written, not to the member's stored shares, so writing a
    // group twice does not turn it twice.
    EXPECT_DOUBLE_EQ(0.5, rect->placement.groupShare[2]);
    group->Release();
}

TEST(Word6DrawingOutput, GroupsThatCannotBeWritten) {
    auto* group = new GroupShape();
    DrawObject* picture = CreateDrawObject(kShapePictureFrame, 0);
    group->AddMember(picture);
    picture->Release();
    EXPECT_EQ(0, IsWord6Exportable(group));
    // A group with a member that has no primitive is refused as a whole: the size is -1 and the
    // writer returns 0, even when it is only asked to count.
    EXPECT_EQ(-1, GroupPrimitiveSize(group));
    EXPECT_EQ(0, WriteGroupPrimitives(group, nullptr, 0, nullptr, nullptr));
    group->Release();

    // A form control counts as a text box but, without a text frame, writes nothing.
    auto* controls = new GroupShape();
    DrawObject* control = new FrameShape(kShapeFormControlFirst + 1);
    controls->AddMember(control);
    control->Release();
    EXPECT_EQ(1, IsWord6Exportable(controls));
    // Only the group's start and end remain, so an exportable group may still hold no members in
    // the output.
    EXPECT_EQ(28, GroupPrimitiveSize(controls));
    uint32_t count = 0;
    ASSERT_EQ(1, WriteGroupPrimitives(controls, nullptr, 0, &count, nullptr));
    EXPECT_EQ(28u, count);
    controls->Release();

    // Sizes by type.
    EXPECT_EQ(50, PolylinePrimitiveSize(2));
    EXPECT_EQ(110, CalloutPrimitiveSize(500));
    EXPECT_EQ(114, CalloutPrimitiveSize(512));
}

TEST(Word6DrawingOutput, CalloutsCarryTheirPointer) {
    FrameShape* callout = NewShape(510, 0, 0, 1, 1);
    callout->placement.anchor.width = 1200;
    callout->placement.anchor.height = 600;
    // The callout stands in no group, so its bounds are set by hand to match the anchor.
    callout->bounds = {0, 0, 1200, 600};
    callout->handles = {{-1.5, 2.0}, {-1.2, 1.2}};
    callout->calloutGap = 60;
    callout->calloutDrop = 120;
    DrawingPrimitive p;
    ASSERT_EQ(1, BuildPrimitiveFromObject(callout, &p, nullptr));
    EXPECT_EQ(kPrimitiveCallout, p.head.dpk);
    EXPECT_EQ(0x7301, p.callout.unused);
    EXPECT_EQ(72, p.callout.dzaOffset);
    EXPECT_EQ(144, p.callout.dzaDescent);
    // A callout record nests two further headers, one for its text box and one for the pointer,
    // which is a polyline with its own point count.
    EXPECT_EQ(kPrimitiveTextBox, p.callout.boxHeader.dpk);
    EXPECT_EQ(2, p.callout.line.polyWord >> 1);
    EXPECT_EQ(kPrimitivePolyline, p.callout.lineHeader.dpk);
    uint8_t packed[256];
    uint32_t size = 0;
    ASSERT_EQ(1, PackDrawingPrimitive(&p, packed, sizeof packed, &size));
    EXPECT_EQ(uint32_t(CalloutPrimitiveSize(510)), size);
    DrawingPrimitive back;
    ASSERT_GT(UnpackDrawingPrimitive(&back, packed, size), 0u);
    EXPECT_EQ(p.callout.line.first.xa, back.callout.line.first.xa);
    FreeDrawingPrimitive(&p);
    callout->Release();
}

TEST(Word6DrawingOutput, ArrowWordsFrameBordersAndFixedPoint) {
    // Sizes below 100 give class 1, 100 gives class 2 and larger ones class 3. Kind 15 is written
    // as no arrowhead but keeps its size classes, so its word is 40 and not 0.
    struct Arrow { int kind, width, length; uint16_t word; } arrows[] = {
        {0, 100, 100, 0 | 2 << 2 | 2 << 4}, {1, 50, 200, 1 | 1 << 2 | 3 << 4},
        {9, 130, 89, 2 | 3 << 2 | 1 << 4},  {15, 100, 100, 0 | 2 << 2 | 2 << 4}};
    for (const Arrow& a : arrows) EXPECT_EQ(a.word, PrimitiveArrowWord(a.kind, a.width, a.length)) << a.kind;

    LineAttributes twoLines{};
    twoLines.present = 1;
    twoLines.lineCount = 2;
    twoLines.lineWidths[0] = twoLines.lineWidths[1] = twoLines.lineGap = 20;
    Brc80 brcs[4];
    ObjectLineToBorders(&twoLines, brcs, 4, 8);
    for (const Brc80& b : brcs) EXPECT_EQ(3, b.brcType);
    LineAttributes none{};
    // The array still holds the double borders from the call before, so this also shows that a
    // line that is not present overwrites them with type 0.
    ObjectLineToBorders(&none, brcs, 4, 8);
    for (const Brc80& b : brcs) EXPECT_EQ(0, b.brcType);

    // Fixed point with 16 fraction bits: 0x10000 is 1, so 0x18000 is 1.5 and times 10 gives 15.
    // One third is cut down to 0x5555.
    EXPECT_EQ(0x8000u, FixedFromRatio(1, 2));
    EXPECT_EQ(0x30000u, FixedFromRatio(3, 1));
    EXPECT_EQ(0x5555u, FixedFromRatio(1, 3));
    EXPECT_EQ(15u, MulFixedUnsigned(0x18000, 10));
    EXPECT_EQ(-5, MulFixedSigned(0x8000, -10));
}

// Form controls as text-box shapes: a check box and a list hold their
// form field in the frame's first paragraph, a label its caption; a group
// box keeps its anchor flags and does not wrap.
TEST(Word6DrawingOutput, FormControlsBecomeTextBoxes) {
    OwnedDocument doc{NewDocument(nullptr, 0)};
    ASSERT_NE(nullptr, doc);
    struct Case {
        int32_t type;
        uint16_t field;  // the object type in the text, 0 for the caption
        bool wraps;
    };
    const Case cases[] = {{kFormCheckBox, kObjectCheckBox, true}, {kFormList, kObjectDropDown, true},
                          {kFormLabel, 0, true}, {kFormGroupBox, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        DrawObject* control = CreateFormControl(c.type);
        ASSERT_NE(nullptr, control);
        auto* form = static_cast<FormControlObject*>(control);
        form->caption.Assign(L"Pick");
        form->attributes.bold = 1;
        wcscpy(form->attributes.fontName, L"Arial");
        if (auto* list = dynamic_cast<ListFormControl*>(control)) {
            list->items.SetItemText(0, L"one");
            list->items.SetItemText(1, L"two");
            // The control counts its selection from 1 and the drop-down field from 0, so 2 here,
            // the entry "two", is expected as 1 below.
            list->selection = 2;
        }
        if (auto* box = dynamic_cast<CheckBoxFormControl*>(control)) box->checked = 1;
        control->SetBounds({100, 100, 1300, 400});
        DrawObject* shape = MakeShapeFromLineObject(doc.get(), control);
        ASSERT_NE(nullptr, shape);
        EXPECT_EQ(kShapeTextBox, shape->GetTypeCode());
        EXPECT_EQ(c.wraps ? 2 : 0, shape->textWrapping);
        if (shape->hostItemData) {
            const uint32_t flags = LoadU32(static_cast<const uint8_t*>(shape->hostItemData) + 4);
            EXPECT_EQ(c.wraps, (flags & 0x2000) != 0);
        }
        auto* frame = static_cast<FrameObject*>(shape->hostItem);
        ASSERT_NE(nullptr, frame);
        ASSERT_TRUE(frame->story && frame->story->first);
        const Paragraph* para = frame->story->first;
        // The font is looked up through the paragraph's format, in the character format of the
        // paragraph mark.
        const CharFormat& format = doc->charFormats.items[doc->paraFormats.items[para->paraFormat].markFormat];
        EXPECT_EQ(7, format.attrFlags & kCharWeightBits) << "the control's bold font";
        if (c.field) {
            // A field stands in the text as an escape sequence: kEscObject first and the object's
            // handle from the third unit on. The length is checked before the handle is read.
            ASSERT_GE(para->length, kObjectEscUnits);
            EXPECT_EQ(kEscObject, para->text[0]);
            const InlineObject* field = ObjectFromHandle(doc.get(), HandleAt(para->text + 2));
            ASSERT_NE(nullptr, field);
            EXPECT_EQ(c.field, field->type);
            if (c.field == kObjectDropDown) {
                const auto* drop = static_cast<const DropDownObject*>(field);
                EXPECT_EQ(2, drop->entryCount);
                EXPECT_EQ(1, drop->selected);
            } else {
                EXPECT_EQ(kCheckBoxChecked, static_cast<const CheckBoxObject*>(field)->state & kCheckBoxChecked);
            }
        } else {
            EXPECT_EQ(std::wstring(L"Pick"), std::wstring(para->text, para->text + 4));
        }
        // The shape is a separate object next to the control, so each has its own reference to
        // release.
        shape->Release();
        control->Release();
    }
    EXPECT_EQ(nullptr, MakeShapeFromLineObject(doc.get(), nullptr));
    DrawObject* rectangle = CreateDrawObject(kTypeRectangle, 0);
    EXPECT_EQ(nullptr, MakeShapeFromLineObject(doc.get(), rectangle)) << "not a form control";
    rectangle->Release();
}
