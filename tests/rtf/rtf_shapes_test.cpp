// Shapes of RTF files: shape groups with their members' shares and texts,
// single shapes with their properties, anchors, wrapping and order, the
// pictures shape properties carry, and the property texts and arrays.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <string>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/frame_chain.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/picture_frame.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "officedrawing/shape_values.h"
#include "pictures/picture_record.h"
#include "rtf/reader/rtf_shape_state.h"
#include "drawing/render/line_paint.h"
#include "shapes/shape.h"
#include "shapes/text_box_shape.h"
#include "tests/rtf/rtf_test_support.h"
#include "tests/support/whole_layout.h"

namespace {

using RtfShapes = RtfReaderTest;

// The data comes out as one unbroken line. The loop variable is an unsigned char so that the shift
// gives 0 to 15, and the comma keeps both digits in the one statement of the loop.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) out += digits[c >> 4], out += digits[c & 15];
    return out;
}

// The value goes in as it stands, with no escaping, so it may carry control words or whole groups,
// such as the \pict group of pib.
std::string Prop(const char* name, const std::string& value) {
    return std::string("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
}

// Null past the last object or without a layer, which the loops below use as their end. Index 0 is
// the lowest object in the z-order. A negative index is not caught.
DrawObject* BodyObject(Document* d, int i) {
    return d->objectLayer && i < d->objectLayer->count ? d->objectLayer->objects[i] : nullptr;
}

// The group's own coordinates run from 0 to 1000 across and 0 to 500 down. Members give their
// edges in these, and each edge is stored as a share of the group.
TEST_F(RtfShapes, AGroupHoldsItsMembersByTheirShareAndTheirTexts) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1 {\\shpgrp{\\*\\shpinst\\shpleft1440\\shptop0\\shpright4320\\shpbottom1440" +
                          Prop("groupLeft", "0") + Prop("groupTop", "0") + Prop("groupRight", "1000") +
                          Prop("groupBottom", "500") +
                          "{\\shp{\\*\\shpinst" + Prop("relLeft", "0") + Prop("relTop", "0") + Prop("relRight", "500") +
                          Prop("relBottom", "500") + Prop("shapeType", "202") + "{\\shptxt foo\\par second}}}" +
                          "{\\shp{\\*\\shpinst" + Prop("relLeft", "500") + Prop("relTop", "250") +
                          Prop("relRight", "1000") + Prop("relBottom", "500") + Prop("shapeType", "1") + "}}" +
                          "}{\\shprslt result text}}after}",
                      &doc),
              1);
    Document* d = doc.get();
    // The text inside the shape and the \shprslt alternative both stay out of the body.
    EXPECT_EQ(Joined(StoryTexts(&d->body)), L"after");
    ASSERT_NE(nullptr, d->objectLayer);
    ASSERT_EQ(1, d->objectLayer->count);
    GroupObject* group = AsGroupObject(BodyObject(d, 0));
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(2, group->MemberCount());
    // The group's box: 2880 x 1440 twips from 1440 twips right of the column.
    ASSERT_NE(nullptr, group->hostItem);
    // 4320 less 1440 is 2880 twips, which is 2400 units of 1/1200 inch; the height of 1440 twips
    // is 1200.
    EXPECT_EQ(2400, group->hostItem->width);
    EXPECT_EQ(1200, group->hostItem->height);
    // Of the position, entry 0 is the alignment, entry 1 what it is measured from and entry 2 the
    // offset. Here the left edge of 1440 twips gives 1200.
    EXPECT_EQ(1200, group->hostItem->horizontalSpec[2]);
    EXPECT_EQ(kRefColumn, group->hostItem->horizontalSpec[1]);
    const GroupAnchor first = group->Member(0)->groupAnchor, second = group->Member(1)->groupAnchor;
    // Across, 500 of 1000 is 0.5. Down, 500 of 500 is 1.0 and the second member's top of 250 is
    // 0.5.
    EXPECT_DOUBLE_EQ(0.0, first.left);
    EXPECT_DOUBLE_EQ(0.5, first.right);
    EXPECT_DOUBLE_EQ(1.0, first.bottom);
    EXPECT_DOUBLE_EQ(0.5, second.left);
    EXPECT_DOUBLE_EQ(0.5, second.top);
    // The text box's text is in its own frame, sized by its share.
    DrawObject* box = group->Member(0);
    // hostItem may be read as a FrameObject only when hostIsTextFrame is set, so the cast below
    // depends on this check.
    ASSERT_TRUE(box->hostIsTextFrame);
    ASSERT_NE(nullptr, box->hostItem);
    const auto* frame = static_cast<const FrameObject*>(box->hostItem);
    EXPECT_EQ(Joined(StoryTexts(frame->story)), L"foo|second");
    // Half of the group's 2400 units.
    EXPECT_EQ(1200, frame->width);
    // A member without text has no item of its own; its place comes from its share alone.
    EXPECT_EQ(nullptr, group->Member(1)->hostItem);
}

TEST_F(RtfShapes, NestedGroupsTakeTheirShareOfTheEnclosingGroup) {
    // The same member text is used in both groups. Its right edge of 10 is the full width of the
    // inner group, which is 10 wide, but a tenth of the outer one, which is 100 wide.
    const std::string member = "{\\shp{\\*\\shpinst" + Prop("shapeType", "1") + Prop("relLeft", "0") +
                               Prop("relTop", "0") + Prop("relRight", "10") + Prop("relBottom", "10") + "}}";
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1 {\\shpgrp{\\*\\shpinst\\shpright1440\\shpbottom1440" + Prop("groupRight", "100") +
                          Prop("groupBottom", "100") + "{\\shpgrp{\\*\\shpinst" + Prop("groupRight", "10") +
                          Prop("groupBottom", "10") + Prop("relLeft", "50") + Prop("relTop", "0") +
                          Prop("relRight", "100") + Prop("relBottom", "50") + member + "}}" + member + "}}x\\par}",
                      &doc),
              1);
    GroupObject* outer = AsGroupObject(BodyObject(doc.get(), 0));
    ASSERT_NE(nullptr, outer);
    ASSERT_EQ(2, outer->MemberCount());
    GroupObject* inner = AsGroupObject(outer->Member(0));
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(1, inner->MemberCount());
    // The inner group runs from 50 to 100 of 100 across and down to 50 of 100. It has no \shpright
    // or \shpbottom, so these shares are all that place it.
    EXPECT_DOUBLE_EQ(0.5, inner->groupAnchor.left);
    EXPECT_DOUBLE_EQ(1.0, inner->groupAnchor.right);
    EXPECT_DOUBLE_EQ(0.5, inner->groupAnchor.bottom);
    EXPECT_DOUBLE_EQ(1.0, inner->Member(0)->groupAnchor.right);
    EXPECT_DOUBLE_EQ(0.1, outer->Member(1)->groupAnchor.right);
}

// The first shape gives its position twice, by keywords and by properties, to show which one wins;
// the second is written later but has the lower \shpz.
TEST_F(RtfShapes, ShapesTakeTheirPropertiesAnchorsWrappingAndOrder) {
    // Colours are 0x00BBGGRR; a name with an escaped letter and a Unicode one.
    const std::string first = "{\\shp{\\*\\shpinst\\shpleft720\\shptop1440\\shpright2160\\shpbottom2880\\shpbxpage"
                              "\\shpbypara\\shpwr2\\shpwrk1\\shpz5\\shplid1025" +
                              Prop("shapeType", "3") + Prop("posrelh", "0") + Prop("posh", "2") +
                              Prop("fillColor", "255") + Prop("lineColor", "16711680") +
                              Prop("lineWidth", "25400") + Prop("fFlipH", "1") +
                              Prop("wzName", "Caf\\'e9 \\u8364\\'80x") + "}}";
    const std::string second = "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1440\\shpbottom1440\\shpwr3"
                               "\\shpfblwtxt1\\shpz2" +
                               Prop("shapeType", "1") + Prop("fFilled", "0") + Prop("fLine", "2") + "}}";
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1 para one\\par " + first + second + "two\\par}", &doc), 1);
    Document* d = doc.get();
    ASSERT_NE(nullptr, d->objectLayer);
    ASSERT_EQ(2, d->objectLayer->count);
    // The lower z-order goes below.
    Shape* below = AsShape(BodyObject(d, 0));
    Shape* above = AsShape(BodyObject(d, 1));
    ASSERT_NE(nullptr, below);
    ASSERT_NE(nullptr, above);
    EXPECT_EQ(102, above->GetTypeCode());  // the ellipse
    EXPECT_EQ(100, below->GetTypeCode());

    const InlineObject* host = above->hostItem;
    ASSERT_NE(nullptr, host);
    // Counted from 0: the shapes come after the first \par and so belong to the paragraph "two".
    EXPECT_EQ(1, host->placementParagraph);
    // 2160 less 720 and 2880 less 1440 are both 1440 twips, or 1200 units.
    EXPECT_EQ(1200, host->width);
    EXPECT_EQ(1200, host->height);
    // The page relation of the keyword stands; the alignment is the property's.
    EXPECT_EQ(kAlignCentre, host->horizontalSpec[0]);
    EXPECT_EQ(kRefPage, host->horizontalSpec[1]);
    // Centring replaces the offset: the left edge of 720 twips would otherwise give 600.
    EXPECT_EQ(0, host->horizontalSpec[2]);
    // Vertically kRefColumn stands for the paragraph, as \shpbypara asks; the offset below is the
    // top of 1440 twips.
    EXPECT_EQ(kRefColumn, host->verticalSpec[1]);
    EXPECT_EQ(1200, host->verticalSpec[2]);
    // The two bits 0x300 hold the wrapping, and the two lowest bits of wrapSideWord the side given
    // by \shpwrk1.
    EXPECT_EQ(kWrapSquare, host->placementFlags & 0x300);
    EXPECT_EQ(1u, host->wrapSideWord & 3);
    // Set for a shape in front of the text; the second shape, which \shpfblwtxt1 puts behind it,
    // has the bit clear.
    EXPECT_TRUE(host->flags & 0x8000);
    EXPECT_TRUE(above->fill.present);
    // 255 is pure red, and the line's 16711680 is 0xFF0000, pure blue, since red is the lowest
    // byte.
    EXPECT_EQ(COLORREF(0x0000FF), above->fill.color);
    EXPECT_TRUE(above->line.present);
    EXPECT_EQ(COLORREF(0xFF0000), above->line.color);
    // 25400 EMU at 914400 to the inch are 1/36 inch, or 33.3 units, cut to 33.
    EXPECT_EQ(33, above->line.width);  // 1/36 inch
    EXPECT_EQ(1, above->geometry.flipHorizontal);
    EXPECT_STREQ(L"Caf\u00e9 \u20acx", above->Name());

    const InlineObject* behind = below->hostItem;
    ASSERT_NE(nullptr, behind);
    EXPECT_EQ(0u, behind->placementFlags & 0x300);  // in front of or behind the text: no wrap
    EXPECT_FALSE(behind->flags & 0x8000);
    EXPECT_FALSE(below->fill.present);
    // fLine is 2 here, so a value other than 1 also turns the line on.
    EXPECT_TRUE(below->line.present);
    // An unnamed shape gets its type's default name, never a bare number.
    EXPECT_FALSE(below->Name()[0] >= L'0' && below->Name()[0] <= L'9');
}

// \shpbxignore and \shpbyignore leave the reference to posrelh and posrelv
// (a watermark centred on the margins); without them the keywords stand.
TEST_F(RtfShapes, IgnoredAnchorWordsGiveWayToThePositionProperties) {
    struct Case {
        const char* words;
        // Expected references. posh, posv, posrelh and posrelv are the same in both cases, so a
        // difference can come from the ignore words alone.
        int horizontal, vertical;
    } cases[] = {
        {"\\shpbxcolumn\\shpbxignore\\shpbypara\\shpbyignore", kRefMargins, kRefMargins},
        {"\\shpbxcolumn\\shpbypara", kRefColumn, kRefColumn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const std::string shape = std::string("{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1440\\shpbottom1440") +
                                  c.words + "\\shpwr3\\shpz1" + Prop("shapeType", "1") + Prop("posh", "2") +
                                  Prop("posrelh", "0") + Prop("posv", "2") + Prop("posrelv", "0") + "}}";
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf("{\\rtf1 para\\par " + shape + "two\\par}", &doc), 1);
        Shape* shape0 = AsShape(BodyObject(doc.get(), 0));
        ASSERT_NE(nullptr, shape0);
        const InlineObject* host = shape0->hostItem;
        ASSERT_NE(nullptr, host);
        // The alignment comes from posh and posv in both cases; the ignore words decide nothing
        // but the reference.
        EXPECT_EQ(kAlignCentre, host->horizontalSpec[0]);
        EXPECT_EQ(c.horizontal, host->horizontalSpec[1]);
        EXPECT_EQ(kAlignCentre, host->verticalSpec[0]);
        EXPECT_EQ(c.vertical, host->verticalSpec[1]);
    }
}

TEST_F(RtfShapes, UnnamedObjectsTakeTheNextNumberOfTheirLabel) {
    // The names the file gives count: two rectangles named with the label
    // and 3 and 7 make the two unnamed ones the label with 8 and 9.
    auto rectangle = [](const std::string& name) {
        return "{\\shp{\\*\\shpinst\\shpright1440\\shpbottom720" + Prop("shapeType", "1") +
               (name.empty() ? std::string() : Prop("wzName", name)) + "}}";
    };
    // The label is not written into the test but learnt from a document with a single unnamed
    // rectangle: its name must end in 1, and what stands before that is the label.
    RtfDocPtr first;
    ASSERT_EQ(LoadRtf("{\\rtf1 " + rectangle("") + "x}", &first), 1);
    ASSERT_NE(nullptr, BodyObject(first.get(), 0));
    std::wstring label = BodyObject(first.get(), 0)->Name();
    ASSERT_FALSE(label.empty());
    ASSERT_EQ(label.back(), L'1');
    label.pop_back();
    // Each letter is cut to one byte, which keeps the label whole as long as it is plain ASCII.
    const std::string narrow(label.begin(), label.end());
    RtfDocPtr doc;
    // The first unnamed rectangle stands before the one numbered 7 and still gets 8 or 9, so the
    // names of the whole file are known before numbers are given out. The gap from 4 to 6 is not
    // filled.
    ASSERT_EQ(LoadRtf("{\\rtf1 " + rectangle(narrow + "3") + rectangle("") + rectangle(narrow + "7") + rectangle("") + "x}",
                      &doc),
              1);
    std::vector<std::wstring> names;
    for (int i = 0; i < 4; ++i) names.push_back(BodyObject(doc.get(), i) ? BodyObject(doc.get(), i)->Name() : L"");
    // Sorted because it does not matter here which rectangle got which number; the numbers have
    // one digit, so they sort in numeric order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{label + L"3", label + L"7", label + L"8", label + L"9"}));
}

TEST_F(RtfShapes, FirstPageHeaderShapesStandAtTheSectionsFirstParagraph) {
    const std::string shape = "{\\shp{\\*\\shpinst\\shpleft0\\shptop120\\shpright1440\\shpbottom720" +
                              Prop("shapeType", "1") + "}}";
    // The same header with and without \titlepg: that word alone decides whether a first-page
    // header is shown.
    for (const bool titlePage : {true, false}) {
        SCOPED_TRACE(titlePage ? "title page" : "no title page");
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string("{\\rtf1") + (titlePage ? "\\titlepg" : "") + "{\\headerf " + shape +
                              "head\\par}first\\par second\\par}",
                          &doc),
                  1);
        // The header itself is a text box on the same page.
        DrawObject* object = nullptr;
        // Type 100 is the rectangle, which tells the shape from the header's own text box.
        for (int i = 0; BodyObject(doc.get(), i); ++i)
            if (BodyObject(doc.get(), i)->GetTypeCode() == 100) object = BodyObject(doc.get(), i);
        if (!titlePage) {
            EXPECT_EQ(nullptr, object);  // the header is never shown: its shape goes
            continue;
        }
        ASSERT_NE(nullptr, object);
        const InlineObject* host = object->hostItem;
        ASSERT_NE(nullptr, host);
        // The host paragraph is the first of the body, not one of the header's.
        EXPECT_EQ(0, host->placementParagraph);
        // By its paragraph of the header, the box's first.
        EXPECT_EQ(kRefColumn, host->verticalSpec[1]);
        // \shptop120 is 120 twips, or 100 units.
        EXPECT_EQ(100, host->verticalSpec[2]);
        EXPECT_TRUE(host->placementFlags & kHostByFirstPageBox);
        // For a shape hosted this way headerKind holds the index of its paragraph within the
        // header, here the first.
        EXPECT_EQ(0, host->headerKind);
    }
}

// Laid out, a shape anchored to a later paragraph of the first-page header
// stands by that paragraph's top in the header's box, below the tall line
// before it, its offset from there; a footer's shape by its footer's line.
TEST_F(RtfShapes, FirstPageHeaderShapesStandByTheirParagraph) {
    // The same shape text is used in both: in the header it belongs to the second paragraph, in
    // the footer to the first.
    const std::string shape = "{\\shp{\\*\\shpinst\\shpleft0\\shptop120\\shpright1440\\shpbottom720\\shpbypara" +
                              Prop("shapeType", "1") + "}}";
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\titlepg{\\headerf\\pard\\fs96 Tall\\par\\pard\\fs20 " + shape + "after\\par}"
                      "{\\footerf\\pard\\fs20 " + shape + "foot\\par}first\\par second\\par}",
                      &doc),
              1);
    // The y values compared below come from the layout, so it has to run before the objects are
    // searched.
    ASSERT_EQ(1, LayOutWholeDocument(doc.get()));
    // Both pointers start as null, so a shape or box that was not found stops the test before
    // anything is read through it.
    struct Found {
        const DrawObject* shape;
        const FrameObject* box;
    } header{}, footer{};
    for (int i = 0; BodyObject(doc.get(), i); ++i) {
        DrawObject* o = BodyObject(doc.get(), i);
        // A box says by its anchor flags whether it is the header or the footer, a rectangle by
        // the placement flags of its host; each is filed under the side it belongs to.
        if (const TextBoxShape* box = AsTextBox(o)) {
            (box->placement.anchor.flags & kAnchorFirstPageFooter ? footer : header).box = TextBoxFrame(o);
        } else if (o->GetTypeCode() == 100 && o->hostItem) {
            (o->hostItem->placementFlags & kHostInFooter ? footer : header).shape = o;
        }
    }
    for (const Found& f : {header, footer}) {
        ASSERT_TRUE(f.shape && f.box && f.box->story);
        const Paragraph* p = f.box->story->first;
        // 1 for the header and 0 for the footer, so the walk below goes one paragraph on or stays
        // on the first.
        const int index = f.shape->hostItem->headerKind;
        for (int i = 0; i < index; ++i) p = p->next;
        ASSERT_GT(p->runCount, 0);
        // The line's top is measured from the top of the box, so both are added, then the offset
        // of 120 twips as 100 units.
        EXPECT_EQ(f.shape->hostItem->y, f.box->y + p->runs[0].lineTop + 100);
    }
    EXPECT_EQ(header.shape->hostItem->headerKind, 1);
    // The header's first line, 48 points tall, stands above it.
    EXPECT_GT(header.shape->hostItem->y, header.box->y + 800);
}

TEST_F(RtfShapes, ObjectsComeToTheirPagesByZOrder) {
    // Bottom first: the lower number below, among equal numbers the later
    // one in front; a positioned paragraph's box counts as number 0.
    auto shape = [](const char* name, int z) {
        return "{\\shp{\\*\\shpinst\\shpright1440\\shpbottom720\\shpz" + std::to_string(z) + Prop("shapeType", "1") +
               Prop("wzName", name) + "}}";
    };
    // The position words make a box of this one paragraph; the closing \pard ends them, so the
    // text after it is ordinary again.
    const std::string box = "\\pard\\phpg\\pvpg\\posx720\\posy720\\absw1440 boxed\\par\\pard ";
    const struct {
        std::string body;
        // Bottom first, with a text box written as an empty name. In the last case the box and b
        // share number 0 and b comes later, so it lies above the box, and a with 4 lies on top.
        std::vector<std::wstring> order;
    } cases[] = {
        {shape("a", 5) + shape("b", 2), {L"b", L"a"}},
        {shape("a", 2) + shape("b", 5), {L"a", L"b"}},
        {shape("a", 3) + shape("b", 3), {L"a", L"b"}},
        {shape("a", 4) + box + shape("b", 0), {L"", L"b", L"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf("{\\rtf1 x" + c.body + "y\\par}", &doc), 1);
        // Text boxes are entered without their name, because the name they get is not what is
        // compared.
        std::vector<std::wstring> order;
        for (int i = 0; BodyObject(doc.get(), i); ++i)
            order.push_back(AsTextBox(BodyObject(doc.get(), i)) ? L"" : BodyObject(doc.get(), i)->Name());
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(RtfShapes, HeaderObjectsGoToTheirSectionAndComeWithAnInheritedHeader) {
    // The first section's header holds a shape and a positioned paragraph;
    // the second has no header of its own and shows copies of both, the
    // third has its own header and none of them.
    const std::string shape = "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1440\\shpbottom720" +
                              Prop("shapeType", "1") + Prop("wzName", "logo") + "}}";
    RtfDocPtr doc;
    // \sectd resets the section but not its header: the second section names none and takes over
    // the first one's, while the third brings its own.
    ASSERT_EQ(LoadRtf("{\\rtf1{\\header\\pard " + shape + "Head\\par\\pard\\phpg\\pvpg\\posx7200\\posy360\\absw2160 Boxed\\par}"
                      "\\pard one\\sect\\sectd two\\sect\\sectd{\\header\\pard Own\\par}three\\par}",
                      &doc),
              1);
    Document* d = doc.get();
    ASSERT_EQ(3, d->sections.count);
    EXPECT_TRUE(!d->objectLayer || d->objectLayer->count == 0);  // nothing of the header's on the body's page
    // Header objects lie in the layer of their section, which may be absent; the result is then
    // empty. The pointers still belong to the document.
    auto objects = [&](int section) {
        std::vector<DrawObject*> out;
        const DrawingPage* layer = d->sections.items[section].objectLayer;
        for (int i = 0; layer && i < layer->count; ++i) out.push_back(layer->objects[i]);
        return out;
    };
    // Both lists are expected in the same order, since entry i of one is compared with entry i of
    // the other below.
    const std::vector<DrawObject*> own = objects(0), copies = objects(1);
    ASSERT_EQ(2u, own.size());
    ASSERT_EQ(2u, copies.size());
    EXPECT_TRUE(objects(2).empty());
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(own[i]->hostItem && copies[i]->hostItem);
        EXPECT_EQ(own[i]->GetTypeCode(), copies[i]->GetTypeCode());
        // Each copy carries the number of the section it is shown in, not of the one it came from.
        EXPECT_EQ(0, own[i]->hostItem->headerSection);
        EXPECT_EQ(1, copies[i]->hostItem->headerSection);
        // A copy of its own, anchored in the copy of the header.
        EXPECT_NE(own[i]->hostItem, copies[i]->hostItem);
        EXPECT_EQ(own[i]->hostItem->placementParagraph, copies[i]->hostItem->placementParagraph);
        EXPECT_EQ(own[i]->hostItem->placementFlags & kHostInFooter, copies[i]->hostItem->placementFlags & kHostInFooter);
    }
    // Either of the two copies may be the box, so both are tried.
    TextBoxShape* boxed = AsTextBox(copies[0]) ? AsTextBox(copies[0]) : AsTextBox(copies[1]);
    ASSERT_NE(nullptr, boxed);
    // The text has to be in the copy's own frame, so the story was taken along with the box.
    EXPECT_EQ(L"Boxed", Joined(StoryTexts(TextBoxFrame(boxed)->story)));
    EXPECT_EQ(1, boxed->placement.anchor.section);
}

TEST_F(RtfShapes, LinkedTextBoxesShareOneStory) {
    // The first box names the next by its identifier; the chain's text is
    // the first box's, a box naming a missing identifier stays alone.
    auto box = [](int id, int next, const char* text) {
        return "{\\shp{\\*\\shpinst\\shpright1440\\shpbottom720\\shplid" + std::to_string(id) +
               Prop("shapeType", "202") + (next ? Prop("hspNext", std::to_string(next)) : std::string()) +
               "{\\shptxt " + text + "\\par}}}";
    };
    RtfDocPtr doc;
    // Box 1025 points to 1026, which ends the chain; 1027 points to 1099, which no shape has.
    ASSERT_EQ(LoadRtf("{\\rtf1 a" + box(1025, 1026, "flows on") + box(1026, 0, "") + box(1027, 1099, "alone") + "b\\par}",
                      &doc),
              1);
    Document* d = doc.get();
    ASSERT_NE(nullptr, d->objectLayer);
    ASSERT_EQ(3, d->objectLayer->count);
    // The cast holds because the three objects are text boxes, whose host item is their text
    // frame.
    auto frame = [&](int i) {
        DrawObject* o = BodyObject(d, i);
        return o && o->hostItem ? static_cast<FrameObject*>(o->hostItem) : nullptr;
    };
    FrameObject* first = frame(0);
    FrameObject* second = frame(1);
    FrameObject* alone = frame(2);
    ASSERT_TRUE(first && second && alone);
    // Places in a chain count from 0. A box outside any chain also gives 0, so the stories have to
    // be compared to tell the two apart.
    EXPECT_EQ(0, FrameChainSequence(first));
    EXPECT_EQ(1, FrameChainSequence(second));
    EXPECT_EQ(first->story, second->story);
    EXPECT_EQ(0, FrameChainSequence(alone));
    EXPECT_NE(alone->story, first->story);
    // The empty text of the second box adds no paragraph to the shared story.
    EXPECT_EQ(Joined(StoryTexts(first->story)), L"flows on");
}

TEST_F(RtfShapes, APictureShapeShowsItsPictureAndItsResultGoes) {
    // The picture has properties of its own with shapeType 1. They must not reach the shape around
    // it, whose type 75 makes it a picture frame.
    const std::string picture = "{\\pict\\dibitmap0\\picw8\\pich4{\\*\\picprop" + Prop("shapeType", "1") + "}" +
                                Hex(BmpFileBytes(8, 4).substr(14)) + "}";
    RtfDocPtr doc;
    // The \shprslt alternative holds the same bitmap; if it were read too, an object would stand
    // between a and b.
    ASSERT_EQ(LoadRtf("{\\rtf1 a{\\shp{\\*\\shpinst\\shpright1440\\shpbottom720" + Prop("shapeType", "75") +
                          Prop("pib", picture) + Prop("pibFlags", "0") + "}{\\shprslt{\\pict\\dibitmap0 " +
                          Hex(BmpFileBytes(8, 4).substr(14)) + "}}}b}",
                      &doc),
              1);
    Document* d = doc.get();
    // The result's picture does not reach the text.
    EXPECT_EQ(Joined(StoryTexts(&d->body)), L"ab");
    ASSERT_NE(nullptr, d->objectLayer);
    ASSERT_EQ(1, d->objectLayer->count);
    PictureFrameObject* frame = AsPictureFrame(BodyObject(d, 0));
    ASSERT_NE(nullptr, frame);
    ASSERT_NE(nullptr, frame->picture);
    EXPECT_EQ(8, frame->picture->width);
    EXPECT_EQ(4, frame->picture->height);
}

TEST_F(RtfShapes, DamagedAndHostileShapesLeaveTheDocumentReadable) {
    std::string deep = "{\\rtf1 a";
    // Each round opens two braces, the group and its \shpinst, so each round below closes two.
    // With 300 rounds a reader that recurses without a limit would run deep into its stack.
    for (int i = 0; i < 300; ++i) deep += "{\\shpgrp{\\*\\shpinst" + Prop("groupRight", "10") + Prop("groupBottom", "10");
    deep += "{\\shp{\\*\\shpinst" + Prop("shapeType", "1") + "}}";
    for (int i = 0; i < 300; ++i) deep += "}}";
    deep += "b\\par}";
    // A number of 200000 digits, for the line width: it tests both the length of a value and its
    // range.
    const std::string huge(200000, '7');
    const struct Case {
        const char* name;
        // The range case also takes a width and height from the two ends of int32, an array that
        // claims 32767 points and gives one, a count of -5 and a number that is just a minus sign.
        std::string body;
    } cases[] = {
        {"groups nested deeply", deep},
        {"a shape begun inside a shape", "{\\rtf1 a{\\shp{\\*\\shpinst{\\shp{\\*\\shpinst" + Prop("shapeType", "1") + "}}}}b\\par}"},
        {"values past any range", "{\\rtf1 a{\\shp{\\*\\shpinst\\shpright-2147483648\\shpbottom2147483647" +
                                      Prop("shapeType", "99999999999999999999") + Prop("rotation", "-99999999999") +
                                      Prop("lineWidth", huge) + Prop("pVerticies", "8;32767;(1,1)") +
                                      Prop("pSegmentInfo", "2;-5;1;2") + Prop("adjustValue", "-") + "}}b\\par}"},
        {"a value without its end", "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 1{{{"},
        {"a picture value outside a shape", "{\\rtf1 a{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 0102}}}b\\par}"},
        {"text of a shape nested in shape text",
         "{\\rtf1 a{\\shp{\\*\\shpinst{\\shptxt x{\\shp{\\*\\shpinst{\\shptxt y\\par}}}z\\par}}}b\\par}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RtfDocPtr doc;
        const int32_t result = LoadRtf(c.body, &doc);
        // Refusing the file and reading it are both accepted; the point is that the call returns
        // with one of its two answers.
        EXPECT_TRUE(result == 0 || result == 1);
        if (result == 1) {
            // With an empty text index 0 gives the terminating null, so the comparison fails
            // without reading out of bounds.
            EXPECT_EQ(L'a', Joined(StoryTexts(&doc->body))[0]);
        }
    }
}

TEST(RtfShapeValues, PropertyTextArraysAndIntegers) {
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } texts[] = {
        {L"plain", L"plain"},
        {L"a\\'e9b", L"a\u00e9b"},
        {L"\\u8364\\'80 euro", L"\u20ac euro"},
        {L"\\u-4064?", L"\uf020?"},
        {L"\\{brace\\} \\b bold\\b0", L"{brace} bold"},
        {L"line\r\nbreak", L"linebreak"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.in);
        wchar_t out[64];
        DecodeRtfPropertyText(t.in, 0, out, 64);
        EXPECT_STREQ(t.out, out);
    }
    const struct {
        const wchar_t* in;
        int32_t value;
    } numbers[] = {{L" 42 ", 42}, {L"-7x", -7}, {L"x", 0}, {L"4294967295", -1}, {L"99999999999", INT32_MAX},
                   {L"-99999999999", INT32_MIN}};
    // A number may have blanks before it and ends at the first other character. Values up to
    // 4294967295 wrap as unsigned 32-bit numbers, so that one gives -1; beyond that they stop at
    // the int32 limits.
    for (const auto& n : numbers) EXPECT_EQ(n.value, ParseRtfPropertyInteger(n.in, int32_t(wcslen(n.in)))) << n.in;

    ComplexArray points;
    // Element size in bytes, then the count, then the elements: 8 bytes are two int32 for x and y.
    const wchar_t* square = L"8;4;(0,0);(21600,0);(21600,21600);(0,21600)";
    ParseRtfPropertyArray(&points, square, int(wcslen(square)));
    ASSERT_EQ(4, points.count);
    ASSERT_EQ(8, points.elementSize);
    int32_t xy[2];
    // The elements are plain bytes, so they are copied out instead of read through a cast pointer.
    std::memcpy(xy, points.GetElement(2), 8);
    EXPECT_EQ(21600, xy[0]);
    EXPECT_EQ(21600, xy[1]);
    std::memcpy(xy, points.GetElement(3), 8);
    EXPECT_EQ(0, xy[0]);
    EXPECT_EQ(21600, xy[1]);
    ComplexArray segments;
    // Two-byte elements. 32768 does not fit a signed 16-bit number, so the last one is read back
    // as unsigned.
    const wchar_t* codes = L"2;3;16384;1;32768";
    ParseRtfPropertyArray(&segments, codes, int(wcslen(codes)));
    ASSERT_EQ(3, segments.count);
    uint16_t last = 0;
    std::memcpy(&last, segments.GetElement(2), 2);
    EXPECT_EQ(32768, last);
}

}  // namespace

namespace {

using RtfDrawingObjects = RtfReaderTest;

// The objects are separate \do groups, and their expected order in the layer is their order in the
// text, although only the first has a \dodhgt.
TEST_F(RtfDrawingObjects, OlderDrawingObjectsBecomeObjectsWithTheirLinesFillsAndTexts) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1 one\\par two"
                      // a line from its lower right to its upper left corner
                      "{\\*\\do\\dobxpage\\dobypage\\dodhgt3\\dpline\\dpptx100\\dppty50\\dpptx0\\dppty0\\dpptx9\\dppty9"
                      "\\dpx1440\\dpy720\\dpxsize100\\dpysize50\\dplinew20\\dplinedash\\dplinecor255\\dpaendsol\\dpaendw2}"
                      // red at 50 percent over blue, grey line
                      "{\\*\\do\\dprect\\dpx0\\dpy0\\dpxsize1440\\dpysize1440\\dpfillpat8\\dpfillfgcr255\\dpfillbgcb255"
                      "\\dplinegray100}"
                      // a group of two, the second a text box; the count takes in the group's end
                      "{\\*\\do\\dpgroup\\dpcount3\\dpx0\\dpy0\\dpxsize200\\dpysize100\\dpellipse\\dpx0\\dpy0\\dpxsize100"
                      "\\dpysize100\\dptxbx\\dpx100\\dpy0\\dpxsize100\\dpysize100{\\dptxbxtext inside\\par}\\dpendgroup}"
                      // a third member in a group of one fails; the document reads on
                      "{\\*\\do\\dpgroup\\dpcount1\\dpxsize10\\dpysize10\\dprect\\dpxsize5\\dpysize5\\dpellipse}"
                      "\\par}",
                      &doc),
              1);
    Document* d = doc.get();
    EXPECT_EQ(Joined(StoryTexts(&d->body)), L"one|two");
    ASSERT_NE(nullptr, d->objectLayer);
    ASSERT_EQ(4, d->objectLayer->count);
    // The z-order holds for the objects after it too: they stand in file order.
    Shape* line = AsShape(BodyObject(d, 0));
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(10, line->GetTypeCode());
    // The line starts at 100,50 and ends at 0,0, so it runs leftwards and upwards and is flipped
    // both ways. The extra point 9,9 does not change it.
    EXPECT_EQ(1, line->geometry.flipHorizontal);
    EXPECT_EQ(1, line->geometry.flipVertical);
    // 20 twips are 16.7 units, rounded to 17.
    EXPECT_EQ(17, line->line.width);
    EXPECT_EQ(3, line->line.dashStyle);
    EXPECT_EQ(COLORREF(0x0000FF), line->line.color);
    EXPECT_EQ(int32_t(kArrowTriangle), line->line.endArrow);
    EXPECT_EQ(100, line->line.endArrowWidth);
    EXPECT_EQ(kRefPage, line->hostItem->horizontalSpec[1]);
    // \dpx1440 gives 1200 units, measured from the page because of \dobxpage.
    EXPECT_EQ(1200, line->hostItem->horizontalSpec[2]);
    EXPECT_EQ(1, line->hostItem->placementParagraph);

    Shape* rect = AsShape(BodyObject(d, 1));
    ASSERT_NE(nullptr, rect);
    EXPECT_EQ(100, rect->GetTypeCode());
    // The two colours are not mixed with each other: the first is red halfway to white, the second
    // is the plain blue.
    EXPECT_EQ(RGB(255, 127, 127), rect->fill.color);
    EXPECT_EQ(RGB(0, 0, 255), rect->fill.color2);
    // A grey of 100 comes out as half of 255, cut to 127.
    EXPECT_EQ(RGB(127, 127, 127), rect->line.color);

    GroupObject* group = AsGroupObject(BodyObject(d, 2));
    ASSERT_NE(nullptr, group);
    // A \dpcount of 3 stands for the ellipse, the text box and the \dpendgroup.
    ASSERT_EQ(2, group->MemberCount());
    // The box starts at 100 in a group 200 wide.
    EXPECT_DOUBLE_EQ(0.5, group->Member(1)->groupAnchor.left);
    DrawObject* box = group->Member(1);
    ASSERT_TRUE(box->hostIsTextFrame);
    EXPECT_EQ(Joined(StoryTexts(static_cast<const FrameObject*>(box->hostItem)->story)), L"inside");
    GroupObject* cut = AsGroupObject(BodyObject(d, 3));
    ASSERT_NE(nullptr, cut);
    // The rectangle uses up the count of 1, so the ellipse after it is not taken, and the group
    // stays with the member it has.
    EXPECT_EQ(1, cut->MemberCount());
}

TEST_F(RtfDrawingObjects, ACalloutTakesItsTypeFromItsFlags) {
    RtfDocPtr doc;
    // The text box and the polyline inside the group are parts of the callout: the first brings
    // its text, the second its pointer line.
    ASSERT_EQ(LoadRtf("{\\rtf1 a{\\*\\do\\dpcallout\\dpcotsingle\\dpcoaccent\\dpcoborder\\dpx100\\dpy100"
                      "\\dptxbx\\dpx0\\dpy0\\dpxsize1440\\dpysize720{\\dptxbxtext note\\par}"
                      "\\dppolyline\\dppolycount2\\dpptx0\\dppty0\\dpptx720\\dppty1440\\dpx0\\dpy0}b}",
                      &doc),
              1);
    ASSERT_NE(nullptr, doc->objectLayer);
    // Neither part becomes an object of its own.
    ASSERT_EQ(1, doc->objectLayer->count);
    DrawObject* callout = BodyObject(doc.get(), 0);
    // The type follows from \dpcotsingle together with the accent and border words.
    EXPECT_EQ(511, callout->GetTypeCode());
    ASSERT_NE(nullptr, callout->hostItem);
    EXPECT_EQ(Joined(StoryTexts(static_cast<const FrameObject*>(callout->hostItem)->story)), L"note");
}

}  // namespace
