// Frames and form fields taken onto a drawing layer: the line objects of a
// frame's differing border sides, and check-box and drop-down fields as
// form controls with the font of their character format.
#include <gtest/gtest.h>

#include <cwchar>

#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/text_frames.h"
#include "drawing/text_host/drawing_host_context.h"
#include "docstruct/inline_object.h"
#include "drawing/host/drawing_host.h"
#include "drawing/forms/form_controls.h"
#include "drawing/objects/line_object.h"
#include "graphics/colours.h"
#include "shapes/form_field_drawings.h"
#include "shapes/frame_object_shapes.h"
#include "shapes/frame_side_lines.h"
#include "shapes/frame_to_drawing.h"
#include "tests/docstruct/table_test_support.h"

namespace {

// The frame spans 1000 to 4000 across and 2000 to 3500 down. The conversions write their results
// back into the anchor they are given, so tests take a new one from here wherever they check
// positions.
PlacementAnchor FrameAnchor() {
    PlacementAnchor a{};
    a.x = 1000;
    a.y = 2000;
    a.width = 3000;
    a.height = 1500;
    return a;
}

// Arial 10 pt, bold (weight 7) with the given extra attributes, in colour 4.
CharFormat BoldArial(Document* doc, uint16_t extra) {
    CharFormat f;
    InitCharFormat(&f);
    // The format stores an index into the document's font table instead of a name, so it has
    // meaning only together with this document.
    f.westernFont = int16_t(FindOrAddFont(doc, L"Arial"));
    f.westernSize = 200;
    // The old weight bits are cleared before 7 is set; a plain OR would mix the two weights.
    f.attrFlags = uint16_t((f.attrFlags & ~kCharWeightBits) | 7 | extra);
    f.textColour = 4;
    return f;
}

}  // namespace

// The expected numbers follow from a line width of 30 and a half width of 15. The left line stands
// at 1000 + 15 = 1015 and the right one at 4000 - 15 = 3985; both start at 2000 + 15 and are 1500
// - 30 = 1470 long. The bottom line lies at 3500 - 15 = 3485.
TEST(FrameSideLines, EachSideRunsThroughTheMiddleOfItsBorder) {
    DocumentPtr doc = MakeTestDocument();
    struct Side {
        int side;
        int32_t x, y, width, height;
    };
    // A 30-unit line: half of it inwards, its whole width off along it.
    const Side sides[] = {
        {kSideLeft, 1015, 2015, 0, 1470},
        {kSideRight, 3985, 2015, 0, 1470},
        {kSideTop, 1015, 2015, 2970, 0},
        {kSideBottom, 1015, 3485, 2970, 0},
    };
    for (const Side& s : sides) {
        SCOPED_TRACE(s.side);
        // A fresh anchor is needed in each round, because MakeSideLine replaces the frame's
        // rectangle with that of the line.
        PlacementAnchor a = FrameAnchor();
        DrawObject* made = MakeSideLine(doc.get(), 1, 30, 6, s.side, &a);
        LineObject* line = AsLineObject(made);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->GetTypeCode(), 10);
        EXPECT_EQ(a.x, s.x);
        EXPECT_EQ(a.y, s.y);
        EXPECT_EQ(a.width, s.width);
        EXPECT_EQ(a.height, s.height);
        RECT b;
        line->GetBounds(&b);
        EXPECT_EQ(b.left, s.x);
        EXPECT_EQ(b.top, s.y);
        // The far edge is compared along the line's own direction: right for horizontal lines,
        // bottom for vertical ones.
        EXPECT_EQ(s.width ? b.right : b.bottom, s.width ? s.x + s.width : s.y + s.height);
        EXPECT_TRUE(line->line.present);
        EXPECT_EQ(line->line.width, 30);
        EXPECT_EQ(line->line.color, GetColourRGB(6));
        made->Release();
    }
    // A double line keeps its total width in two strokes and a gap.
    PlacementAnchor a = FrameAnchor();
    LineObject* twice = AsLineObject(MakeSideLine(doc.get(), 2, 30, 1, kSideTop, &a));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->line.lineCount, 2);
    // The split between strokes and gap is left open; what must hold is that the three add up to
    // the requested 30.
    EXPECT_EQ(twice->line.lineWidths[0] + twice->line.lineWidths[1] + twice->line.lineGap, 30);
    twice->Release();
}

TEST(FrameSideLines, OnlyDifferingBordersMakeLineObjects) {
    DocumentPtr doc = MakeTestDocument();
    const int32_t size[2] = {3000, 1500};
    FrameObject* frame = CreateFrameObject(doc.get(), size, kObjectInText, 0);
    ASSERT_TRUE(frame);
    ObjectFormat format;
    InitObjectFormat(&format);
    format.borders.left = {1, 0, 20, 0, 0, 1};  // the left line alone
    // The frame refers to its format by an index in the document's table. Changing the local
    // struct has no effect on the frame until it is looked up again and the new index is stored.
    frame->objectFormat = FindOrAddObjectFormat(doc.get(), &format);
    // Parts 1 to 4 are the four sides, with 1 the left one; part 0 is the box itself.
    for (int part = 1; part <= 4; ++part) {
        SCOPED_TRACE(part);
        PlacementAnchor a = FrameAnchor();
        DrawObject* side = ConvertFramePartToDrawing(doc.get(), frame, part, &a, 0);
        EXPECT_EQ(side != nullptr, part == 1);
        if (side) {
            // Half of the 20-unit line goes inwards: 1000 + 10.
            EXPECT_EQ(a.x, 1010);
            EXPECT_EQ(a.width, 0);
            side->Release();
        }
    }
    // Four equal lines are the text box's own outline: no side lines.
    format.borders.top = format.borders.right = format.borders.bottom = format.borders.left;
    frame->objectFormat = FindOrAddObjectFormat(doc.get(), &format);
    for (int part = 1; part <= 4; ++part) {
        PlacementAnchor a = FrameAnchor();
        EXPECT_FALSE(ConvertFramePartToDrawing(doc.get(), frame, part, &a, 0)) << part;
    }
    PlacementAnchor a = FrameAnchor();
    // There is no part beyond 4, and asking for one yields no object.
    EXPECT_FALSE(ConvertFramePartToDrawing(doc.get(), frame, 5, &a, 0));
    FreeInlineObject(doc.get(), frame);
}

// Starts with the font derived from a character format, then builds a check box and a drop-down
// control with that format. The order is useful when something fails: a wrong font shows up in the
// direct checks before it reaches the controls.
TEST(FormFieldControls, CheckBoxAndDropDownTakeTheFieldsLook) {
    DocumentPtr doc = MakeTestDocument();
    CharFormat f = BoldArial(doc.get(), kCharItalic);
    f.attrMask = 0;
    f.backgroundColour = 0;
    const int plain = FindOrAddCharFormat(doc.get(), &f, -1);
    // Background colours are stored one higher than their colour number, because 0 means no
    // background. The stored 8 therefore has to come back as colour 7, with opaque set.
    f.backgroundColour = 7 + 1;
    const int shaded = FindOrAddCharFormat(doc.get(), &f, -1);
    ASSERT_GE(plain, 0);

    ControlFontAttributes font;
    InitControlFontAttributes(&font);
    // The count is one past the last valid index, so the call must return 0 and leave the font
    // alone.
    EXPECT_EQ(FontFromCharFormat(doc.get(), doc->charFormats.count, &font), 0);
    // Adding 36, half of 72, rounds the integer division: 12000 / 72 is 166.67 and becomes 167.
    EXPECT_EQ(font.fontHeight, (10 * 1200 + 36) / 72);  // left at the defaults
    ASSERT_EQ(FontFromCharFormat(doc.get(), plain, &font), 1);
    EXPECT_STREQ(font.fontName, L"Arial");
    EXPECT_EQ(font.fontHeight, 200);
    EXPECT_EQ(font.bold, 1);
    EXPECT_EQ(font.italic, 1);
    EXPECT_EQ(font.textColor, GetColourRGB(4));
    EXPECT_EQ(font.opaque, 0);
    ASSERT_EQ(FontFromCharFormat(doc.get(), shaded, &font), 1);
    EXPECT_EQ(font.opaque, 1);
    EXPECT_EQ(font.backColor, GetColourRGB(7));

    // This field and its label live on the stack, which is why it is not passed to
    // FreeInlineObject like the fields made by NewInlineObject.
    CheckBoxObject box = {};
    box.type = kObjectCheckBox;
    // The two bits end up in different places: the checked bit in the control's checked member,
    // the sunken bit in its threeD attribute.
    box.state = 0x11;  // checked, sunken
    box.charFormat = plain;
    wchar_t label[] = L"Agree";
    box.label = label;
    wcscpy(box.name, L"Check1");
    box.wrapDistances[0] = 40;
    PlacementAnchor a = FrameAnchor();
    DrawObject* made = CreateCheckBoxControl(doc.get(), &box, &a);
    ASSERT_TRUE(made);
    auto* check = static_cast<CheckBoxFormControl*>(AsFormControl(made));
    ASSERT_TRUE(check);
    EXPECT_EQ(check->GetTypeCode(), kFormCheckBox);
    EXPECT_STREQ(check->caption.GetText(), L"Agree");
    EXPECT_STREQ(check->Name(), L"Check1");
    EXPECT_EQ(check->checked, 1);
    EXPECT_EQ(check->defined, 1);
    EXPECT_EQ(check->attributes.threeD, 1);
    EXPECT_EQ(check->attributes.bold, 1);
    EXPECT_EQ(check->wrapDistances[0], 40);
    // Measured with the document's measuring context, as the control was made.
    int32_t w = 0, h = 0;
    DrawContext context;
    InitDrawContext(&context, nullptr, doc.get(), doc->measuringDevice);
    // The context is entered just around the measuring call. The anchor must have received the
    // control's default size, not kept the frame's 3000 by 1500.
    HostContextScope scope;
    scope.Enter(&context, nullptr);
    check->GetDefaultSize(&w, &h);
    scope.Leave();
    EXPECT_EQ(a.width, w);
    EXPECT_EQ(a.height, h);
    made->Release();
    // An undetermined box is neither checked nor defined, so checked being 0 does not by itself
    // mean that the box is off.
    box.state = 0x20;  // undetermined
    made = CreateCheckBoxControl(doc.get(), &box, &a);
    check = static_cast<CheckBoxFormControl*>(AsFormControl(made));
    EXPECT_EQ(check->checked, 0);
    EXPECT_EQ(check->defined, 0);
    made->Release();

    auto* field = static_cast<DropDownObject*>(NewInlineObject(doc.get(), kObjectDropDown, 0, kObjectInText));
    const wchar_t* entries[] = {L"one", L"two", L"three"};
    ASSERT_TRUE(SetDropDownEntries(doc.get(), field, entries, 3));
    field->charFormat = plain;
    // The field's selected counts from 0 and the control's selection from 1, so 2 becomes 3. With
    // three entries, both 7 and -3 fall outside 0 to 2 and lead to selection 1, "one".
    struct Pick {
        int32_t selected, selection;
        const wchar_t* caption;
    };
    // A selection outside the entries shows the first.
    for (const Pick& p : {Pick{2, 3, L"three"}, Pick{0, 1, L"one"}, Pick{7, 1, L"one"}, Pick{-3, 1, L"one"}}) {
        SCOPED_TRACE(p.selected);
        field->selected = p.selected;
        made = CreateDropDownControl(doc.get(), field, &a);
        auto* list = static_cast<ListFormControl*>(AsFormControl(made));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->GetTypeCode(), kFormList);
        ASSERT_EQ(list->items.GetCount(), 3);
        EXPECT_EQ(list->selection, p.selection);
        wchar_t caption[16];
        list->GetCaption(caption, 16);
        EXPECT_STREQ(caption, p.caption);
        made->Release();
    }
    FreeInlineObject(doc.get(), field);
}

// A list control taken into the text is a drop-down field again: name,
// entries, selection and the look of its font; an empty list gives a field
// without entries, and other objects give none.
TEST(FormFieldControls, AListControlBecomesADropDownFieldAgain) {
    DocumentPtr doc = MakeTestDocument();
    CharFormat f = BoldArial(doc.get(), 0);
    f.backgroundColour = 7 + 1;
    auto* field = static_cast<DropDownObject*>(NewInlineObject(doc.get(), kObjectDropDown, 0, kObjectInText));
    const wchar_t* entries[] = {L"one", L"two", L"three"};
    ASSERT_TRUE(SetDropDownEntries(doc.get(), field, entries, 3));
    field->charFormat = FindOrAddCharFormat(doc.get(), &f, -1);
    field->selected = 1;
    wcscpy(field->name, L"Choice");
    PlacementAnchor a = FrameAnchor();
    DrawObject* list = CreateDropDownControl(doc.get(), field, &a);
    ASSERT_TRUE(list);
    auto* back = static_cast<DropDownObject*>(DropDownFieldFromFormControl(doc.get(), list));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, kObjectDropDown);
    EXPECT_STREQ(back->name, L"Choice");
    ASSERT_EQ(back->entryCount, 3);
    // The entries lie one after another in a single block, each with its terminator. "one" takes 4
    // characters, so "two" starts at 4 and "three" at 8.
    EXPECT_STREQ(back->entries, L"one");
    EXPECT_STREQ(back->entries + 4, L"two");
    EXPECT_STREQ(back->entries + 8, L"three");
    EXPECT_EQ(back->selected, 1);
    ControlFontAttributes font;
    InitControlFontAttributes(&font);
    // The new field has just a format index, so its look is read back through the font attributes
    // instead of comparing indices.
    ASSERT_EQ(FontFromCharFormat(doc.get(), back->charFormat, &font), 1);
    EXPECT_STREQ(font.fontName, L"Arial");
    EXPECT_EQ(font.fontHeight, 200);
    EXPECT_EQ(font.bold, 1);
    EXPECT_EQ(font.italic, 0);
    EXPECT_EQ(font.textColor, GetColourRGB(4));
    EXPECT_EQ(font.opaque, 1);
    EXPECT_EQ(font.backColor, GetColourRGB(7));
    // The converted field is an object of its own and is freed here, while the control it came
    // from lives on until its Release.
    FreeInlineObject(doc.get(), back);

    // Setting 0 entries succeeds and clears the list, which prepares the empty case below.
    ASSERT_TRUE(SetDropDownEntries(doc.get(), field, entries, 0));
    list->Release();
    list = CreateDropDownControl(doc.get(), field, &a);
    back = static_cast<DropDownObject*>(DropDownFieldFromFormControl(doc.get(), list));
    ASSERT_TRUE(back);
    // An empty list still gives a field; a null result is reserved for objects that are no list
    // control, such as the check box below.
    EXPECT_EQ(back->entryCount, 0);
    EXPECT_EQ(back->entries, nullptr);
    FreeInlineObject(doc.get(), back);
    list->Release();
    CheckBoxObject box = {};
    box.type = kObjectCheckBox;
    DrawObject* check = CreateCheckBoxControl(doc.get(), &box, &a);
    EXPECT_EQ(DropDownFieldFromFormControl(doc.get(), check), nullptr);
    check->Release();
    FreeInlineObject(doc.get(), field);
}

TEST(FrameSideLines, EqualDoubleLinesBecomeTheBoxOutlineAndGrowthSetsTheWrapFlags) {
    DocumentPtr doc = MakeTestDocument();
    struct Case {
        uint16_t grow;  // bit 0 downwards, bit 1 sideways
        bool fits;
        int32_t wrapping;
    };
    // The two bits act independently: bit 0 decides whether the box grows to its text, bit 1
    // whether textWrapping is 2 or 0. The four cases cover each combination.
    for (const Case& c : {Case{0, false, 0}, Case{1, true, 0}, Case{2, false, 2}, Case{3, true, 2}}) {
        SCOPED_TRACE(c.grow);
        const int32_t size[2] = {3000, 1500};
        FrameObject* frame = CreateFrameObject(doc.get(), size, kObjectInText, 0);
        ASSERT_TRUE(frame);
        ObjectFormat format;
        InitObjectFormat(&format);
        // Double lines 10 + 5 + 10 on every side.
        const BorderLine line = {2, 0, 10, 5, 10, 1};
        format.borders.left = format.borders.right = format.borders.top = format.borders.bottom = line;
        frame->objectFormat = FindOrAddObjectFormat(doc.get(), &format);
        // Iterating by reference is needed here, as the loop sets the frame's own distances.
        for (int16_t& d : frame->innerDistances) d = 100;
        frame->frameFlags = c.grow;
        PlacementAnchor a = FrameAnchor();
        DrawObject* box = ConvertFramePartToDrawing(doc.get(), frame, 0, &a, 0);
        ASSERT_TRUE(box);
        EXPECT_EQ(a.width, 3000 - 25);
        EXPECT_EQ(a.height, 1500 - 25);
        EXPECT_EQ(a.x, 1000 + 12);
        // The conversion changes the frame itself, raising each distance from 100 to 112. A frame
        // used for a second conversion would start from 112, so the loop creates a new one for
        // each case.
        for (int16_t d : frame->innerDistances) EXPECT_EQ(d, 100 + 12);
        EXPECT_EQ((box->flags & kDrawFlagGrowsToText) != 0, c.fits);
        EXPECT_EQ(box->textWrapping, c.wrapping);
        // The link to the host item is cleared before the box is released; the frame is then freed
        // separately through FreeInlineObject.
        box->hostItem = nullptr;
        box->Release();
        FreeInlineObject(doc.get(), frame);
    }
}
