// OpenDocument drawing shapes and frames: where each kind of shape goes
// (the body's drawing page, a group, the text), its geometry and order,
// the text of text boxes and other shapes, chained text boxes, and custom
// shapes as preset shapes with their adjust values.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>

#include <cmath>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/picture_frame.h"
#include "drawing/objects/text_effect.h"
#include "htmlodf/odf_parse.h"
#include "htmlodf/odf_vocabulary.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "shapes/shape.h"
#include "tests/htmlodf/odf_test_support.h"
#include "tests/support/paged_documents.h"
#include "tests/support/picture_bytes.h"
#include "pictures/picture_record.h"

namespace {

class OdfShapesTest : public OdfImportTest {};

// 1/1200 inch of a length in centimetres, as the length parser reads it.
int32_t Cm(int cm) { return ParseOdfLength((std::to_wstring(cm) + L"cm").c_str(), nullptr); }

// The objects of the body's drawing page, bottom first.
std::vector<DrawObject*> PageObjects(Document* doc) {
    std::vector<DrawObject*> out;
    for (int i = 0; doc->objectLayer && i < doc->objectLayer->count; ++i) out.push_back(doc->objectLayer->objects[i]);
    return out;
}

// The object items of the story's text, in order.
std::vector<InlineObject*> TextItems(Document* doc, const Story* story) {
    std::vector<InlineObject*> out;
    for (Paragraph* p : HtmlParagraphs(story))
        for (int i = 0; i < p->length; i += EscapeUnitsAt(p->text, i) > 0 ? EscapeUnitsAt(p->text, i) : 1)
            if (p->text[i] == kEscObject) out.push_back(ObjectFromHandle(doc, HandleAt(p->text + i + 2)));
    return out;
}

const FrameObject* HostFrame(const DrawObject* object) {
    return object && object->hostItem && object->hostItem->type == kObjectFrame
               ? static_cast<const FrameObject*>(object->hostItem)
               : nullptr;
}

std::wstring Name(const DrawObject* object) { return object && object->Name() ? object->Name() : L""; }

TEST_F(OdfShapesTest, AnchoredShapesLieOnTheBodyPageInZOrderWithTheirGeometry) {
    auto doc = Open(OdfContent("",
        "<text:p>one</text:p><text:p>two"
        "<draw:rect draw:name=\"R\" text:anchor-type=\"paragraph\" draw:z-index=\"5\" svg:x=\"1cm\" svg:y=\"2cm\""
        " svg:width=\"2cm\" svg:height=\"1cm\" draw:transform=\"rotate (1.5708) translate (1cm 2cm)\"/>"
        "<draw:line draw:name=\"L\" text:anchor-type=\"paragraph\" draw:z-index=\"2\""
        " svg:x1=\"3cm\" svg:y1=\"1cm\" svg:x2=\"1cm\" svg:y2=\"2cm\"/>"
        "<draw:ellipse draw:name=\"E\" text:anchor-type=\"page\" text:anchor-page-number=\"2\" draw:z-index=\"3\""
        " svg:x=\"1cm\" svg:y=\"1cm\" svg:width=\"1cm\" svg:height=\"1cm\" draw:kind=\"arc\""
        " draw:start-angle=\"0\" draw:end-angle=\"180\"/></text:p>"
        "<text:p>three<draw:circle svg:width=\"1cm\" svg:height=\"1cm\"/><draw:measure/></text:p>"));
    ASSERT_TRUE(doc);
    // Text stays as it was; circles and measures make nothing.
    EXPECT_EQ(HtmlJoined(&doc->body), L"one|two|three");
    const auto objects = PageObjects(doc.get());
    ASSERT_EQ(objects.size(), 3u);
    // The bottom first: z-orders 2, 3, 5.
    EXPECT_EQ(Name(objects[0]), L"L");
    EXPECT_EQ(Name(objects[1]), L"E");
    EXPECT_EQ(Name(objects[2]), L"R");
    for (DrawObject* o : objects) ASSERT_TRUE(HostFrame(o)) << Name(o).c_str();

    // The line runs right to left: stored from its left end, mirrored.
    const FrameObject* line = HostFrame(objects[0]);
    EXPECT_EQ(line->horizontalSpec[2], Cm(1));
    EXPECT_EQ(line->verticalSpec[2], Cm(1));
    EXPECT_EQ(line->width, Cm(3) - Cm(1));
    EXPECT_EQ(line->height, Cm(2) - Cm(1));
    const LineObject* l = AsLineObject(objects[0]);
    ASSERT_TRUE(l && l->CountVertices() == 2);
    EXPECT_EQ(l->VertexAt(0)->x, 1);
    EXPECT_EQ(l->VertexAt(0)->y, -1);
    // Anchored at the paragraph it was read in (the second), placed later.
    EXPECT_EQ(line->placementParagraph, 1);
    EXPECT_EQ(line->placementFlags & kHostPageAnchored, 0u);
    // Without relations of a style it is placed from its paragraph.
    EXPECT_EQ(line->horizontalSpec[1], kRefColumn);
    EXPECT_EQ(line->verticalSpec[1], kRefColumn);
    EXPECT_TRUE(line->placementFlags & kHostPositionPending);

    // A quarter turn swaps the sides; the turn is kept less a whole one.
    const FrameObject* rect = HostFrame(objects[2]);
    EXPECT_EQ(rect->width, Cm(1));
    EXPECT_EQ(rect->height, Cm(2));
    EXPECT_NEAR(objects[2]->geometry.rotation, 1.5708 - 6.28318530718, 1e-9);

    // The page anchor names its page; an arc has no fill.
    const FrameObject* ellipse = HostFrame(objects[1]);
    EXPECT_TRUE(ellipse->placementFlags & kHostPageAnchored);
    EXPECT_EQ(ellipse->horizontalSpec[1], kRefPage);
    EXPECT_EQ(ellipse->placementParagraph, 1);
    const Shape* e = AsShape(objects[1]);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetTypeCode(), 102);
    EXPECT_EQ(e->fill.present, 0);
}

// Unnamed shapes get names of their own, each name once (the naming goes
// on from the last name given on the page).
TEST_F(OdfShapesTest, UnnamedShapesGetNamesOfTheirOwn) {
    std::string shapes;
    for (int i = 0; i < 5; ++i)
        shapes += "<draw:rect text:anchor-type=\"paragraph\" svg:width=\"1cm\" svg:height=\"1cm\"/>";
    auto doc = Open(OdfContent("", "<text:p>one" + shapes + "</text:p><text:p>two" + shapes + "</text:p>"));
    ASSERT_TRUE(doc);
    const auto objects = PageObjects(doc.get());
    ASSERT_EQ(objects.size(), 10u);
    std::vector<std::wstring> names;
    for (DrawObject* o : objects) {
        ASSERT_FALSE(Name(o).empty());
        names.push_back(Name(o));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST_F(OdfShapesTest, ConnectorsGlueToTheShapesTheyName) {
    auto doc = Open(OdfContent("",
        "<text:p>x<draw:custom-shape draw:id=\"s1\" draw:z-index=\"1\" text:anchor-type=\"paragraph\""
        " svg:width=\"1cm\" svg:height=\"1cm\"><draw:enhanced-geometry draw:type=\"diamond\"/></draw:custom-shape>"
        "<draw:connector draw:z-index=\"2\" text:anchor-type=\"paragraph\" draw:type=\"line\" draw:start-shape=\"s1\""
        " draw:start-glue-point=\"0\" draw:end-shape=\"nothing\" svg:x1=\"0\" svg:y1=\"0\" svg:x2=\"2cm\""
        " svg:y2=\"2cm\"/></text:p>"));
    ASSERT_TRUE(doc);
    const auto objects = PageObjects(doc.get());
    ASSERT_EQ(objects.size(), 2u);
    auto* connector = dynamic_cast<ConnectorObject*>(objects[1]);
    ASSERT_TRUE(connector);
    EXPECT_EQ(connector->GetTypeCode(), 13);
    // Glued to the preset that took the custom shape's place; the other
    // end names no shape and stays free.
    EXPECT_EQ(AsShape(objects[0])->GetTypeCode(), 105);
    EXPECT_EQ(connector->ends[0].object, objects[0]);
    EXPECT_EQ(connector->ends[1].object, nullptr);
}

// Both ends glued: they stay on the glue points the file names, even where
// other sites would face each other better.
TEST_F(OdfShapesTest, GluedConnectorEndsKeepTheFilesGluePoints) {
    const char* diamond =
        "<draw:custom-shape draw:id=\"%s\" text:anchor-type=\"paragraph\" svg:x=\"%s\" svg:y=\"0\""
        " svg:width=\"1cm\" svg:height=\"1cm\"><draw:enhanced-geometry draw:type=\"diamond\"/></draw:custom-shape>";
    char a[400], b[400];
    std::snprintf(a, sizeof a, diamond, "s1", "0cm");
    std::snprintf(b, sizeof b, diamond, "s2", "6cm");
    auto doc = Open(OdfContent("", std::string("<text:p>x") + a + b +
        "<draw:connector text:anchor-type=\"paragraph\" draw:type=\"standard\" draw:start-shape=\"s1\""
        " draw:start-glue-point=\"3\" draw:end-shape=\"s2\" draw:end-glue-point=\"3\" svg:x1=\"0\" svg:y1=\"0\""
        " svg:x2=\"6cm\" svg:y2=\"0\"/></text:p>"));
    ASSERT_TRUE(doc);
    const auto objects = PageObjects(doc.get());
    ASSERT_EQ(objects.size(), 3u);
    auto* connector = dynamic_cast<ConnectorObject*>(objects[2]);
    ASSERT_TRUE(connector);
    int32_t sites = 0;
    while (sites < 64 && objects[0]->GetConnectionSite(sites, nullptr, nullptr)) ++sites;
    ASSERT_GE(sites, 3);
    for (int end = 0; end < 2; ++end) {
        EXPECT_EQ(connector->ends[end].object, objects[size_t(end)]);
        EXPECT_EQ(connector->ends[end].site, sites - 3) << end;
    }
    POINT site;
    ASSERT_TRUE(objects[0]->GetConnectionSite(sites - 3, &site, nullptr));
    const POINT start = connector->EndPoint(0);
    EXPECT_LE(std::abs(start.x - site.x) + std::abs(start.y - site.y), 2);
}

// A shape's text stands where its style's text area puts it.
TEST_F(OdfShapesTest, ShapeTextTakesTheStylesVerticalPlace) {
    auto doc = Open(OdfContent(
        "<style:style style:name=\"gr1\" style:family=\"graphic\"><style:graphic-properties"
        " draw:textarea-vertical-align=\"middle\"/></style:style>"
        "<style:style style:name=\"gr2\" style:family=\"graphic\" style:parent-style-name=\"gr1\">"
        "<style:graphic-properties draw:textarea-vertical-align=\"bottom\"/></style:style>",
        "<text:p>a<draw:rect draw:style-name=\"gr1\" text:anchor-type=\"paragraph\" svg:width=\"3cm\""
        " svg:height=\"2cm\"><text:p>middle</text:p></draw:rect>"
        "<draw:rect draw:style-name=\"gr2\" text:anchor-type=\"paragraph\" svg:width=\"3cm\" svg:height=\"2cm\">"
        "<text:p>bottom</text:p></draw:rect>"
        "<draw:rect text:anchor-type=\"paragraph\" svg:width=\"3cm\" svg:height=\"2cm\"><text:p>top</text:p>"
        "</draw:rect></text:p>"));
    ASSERT_TRUE(doc);
    const auto objects = PageObjects(doc.get());
    ASSERT_EQ(objects.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(objects[size_t(i)]->verticalAnchor, i == 2 ? 0 : i + 1) << i;
        const FrameObject* host = HostFrame(objects[size_t(i)]);
        ASSERT_TRUE(host) << i;
        EXPECT_EQ(host->verticalAlignment, i == 2 ? 0 : i + 1) << i;
    }
}

TEST_F(OdfShapesTest, TextOfBoxesAndShapesGoesIntoTheirFramesAndEmptyFramesGo) {
    auto doc = Open(OdfContent(
        "<style:style style:name=\"gr1\" style:family=\"graphic\"><style:graphic-properties draw:fill=\"solid\""
        " draw:fill-color=\"#ff0000\" svg:stroke-color=\"#00ff00\" style:wrap=\"none\"/></style:style>",
        "<text:p>a<draw:frame draw:name=\"Box\" text:anchor-type=\"paragraph\" svg:width=\"3cm\" svg:height=\"1cm\">"
        "<draw:text-box fo:min-height=\"1cm\"><text:p>boxed</text:p><text:p>twice</text:p></draw:text-box>"
        "</draw:frame>b"
        "<draw:frame text:anchor-type=\"as-char\" svg:width=\"2cm\" svg:height=\"1cm\"><draw:text-box>"
        "<text:p>inline</text:p></draw:text-box></draw:frame>"
        "<draw:rect draw:style-name=\"gr1\" text:anchor-type=\"as-char\" svg:width=\"1cm\" svg:height=\"1cm\">"
        "<text:p>in shape</text:p></draw:rect>"
        "<draw:rect text:anchor-type=\"as-char\" svg:width=\"1cm\" svg:height=\"1cm\"><text:p/></draw:rect>c</text:p>"));
    ASSERT_TRUE(doc);
    // Body text keeps its own characters around the items.
    EXPECT_EQ(HtmlJoined(&doc->body), L"ab\uFFFC\uFFFC\uFFFCc");
    // The anchored box: a drawing object whose host frame holds its text
    // and grows with it.
    const auto objects = PageObjects(doc.get());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(Name(objects[0]), L"Box");
    const FrameObject* box = HostFrame(objects[0]);
    ASSERT_TRUE(box);
    EXPECT_EQ(HtmlJoined(box->story), L"boxed|twice");
    EXPECT_TRUE(box->placementFlags & kTextBoxGrows);
    // The as-character box is a plain text frame of the text.
    const auto items = TextItems(doc.get(), &doc->body);
    ASSERT_EQ(items.size(), 3u);
    ASSERT_EQ(items[0]->type, kObjectFrame);
    EXPECT_EQ(HtmlJoined(static_cast<const FrameObject*>(items[0])->story), L"inline");
    // A shape with text keeps a frame for it, with the style's look; an
    // empty one keeps none.
    ASSERT_EQ(items[1]->type, kObjectDrawing);
    const DrawObject* shape = static_cast<DrawingInlineObject*>(items[1])->drawObject;
    ASSERT_TRUE(HostFrame(shape));
    EXPECT_EQ(HtmlJoined(HostFrame(shape)->story), L"in shape");
    const Shape* s = AsShape(shape);
    EXPECT_TRUE(s->fill.present);
    EXPECT_EQ(s->fill.color, RGB(255, 0, 0));
    EXPECT_EQ(s->line.color, RGB(0, 255, 0));
    ASSERT_EQ(items[2]->type, kObjectDrawing);
    EXPECT_EQ(static_cast<DrawingInlineObject*>(items[2])->drawObject->hostItem, nullptr);
}

// Each text box nested in another lays its text out several times over,
// so that a dozen levels took minutes: boxes stand in the texts of at
// most three others, deeper ones are passed over, and the pages are laid
// out.
TEST_F(OdfShapesTest, TextBoxesNestInNoMoreThanThreeOthers) {
    std::string nest = "<text:p>innermost</text:p>";
    for (int level = 14; level >= 1; --level)
        nest = "<text:p>level " + std::to_string(level) + "<draw:frame text:anchor-type=\"paragraph\" svg:width=\"" +
               std::to_string(level + 1) + "in\"><draw:text-box fo:min-height=\"0.2in\">" + nest +
               "</draw:text-box></draw:frame></text:p>";
    auto doc = Open(OdfContent("", nest));
    ASSERT_TRUE(doc);
    LayOutAllPages(doc.get());
    // The boxes in the text of the box before, from the outermost.
    const auto objects = PageObjects(doc.get());
    ASSERT_EQ(objects.size(), 1u);
    std::vector<std::wstring> texts;
    for (const FrameObject* box = HostFrame(objects[0]); box && box->story;) {
        texts.push_back(HtmlJoined(box->story));
        const auto items = TextItems(doc.get(), box->story);
        box = nullptr;
        if (!items.empty() && items[0]->type == kObjectFrame) box = static_cast<const FrameObject*>(items[0]);
        if (!items.empty() && items[0]->type == kObjectDrawing)
            box = HostFrame(static_cast<DrawingInlineObject*>(items[0])->drawObject);
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"level 2\uFFFC", L"level 3\uFFFC", L"level 4"}));
}

TEST_F(OdfShapesTest, GroupsHoldTheirMembersWithinTheirBounds) {
    auto doc = Open(OdfContent("",
        "<text:p>x<draw:g draw:name=\"G\" text:anchor-type=\"paragraph\" draw:z-index=\"1\">"
        "<draw:rect svg:x=\"1cm\" svg:y=\"1cm\" svg:width=\"1cm\" svg:height=\"1cm\"/>"
        "<draw:g><draw:ellipse svg:x=\"3cm\" svg:y=\"2cm\" svg:width=\"1cm\" svg:height=\"2cm\"/></draw:g>"
        "<draw:polygon svg:x=\"0cm\" svg:y=\"0cm\" svg:width=\"1cm\" svg:height=\"1cm\" svg:viewBox=\"0 0 1000 1000\""
        " draw:points=\"0,0 500,500 1000,0\"/></draw:g></text:p>"));
    ASSERT_TRUE(doc);
    const auto objects = PageObjects(doc.get());
    ASSERT_EQ(objects.size(), 1u);  // the members are not on the page themselves
    GroupObject* group = AsGroupObject(objects[0]);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->MemberCount(), 3);
    EXPECT_TRUE(AsGroupObject(group->Member(1)));
    RECT all;
    group->GetBounds(&all);
    for (int i = 0; i < group->MemberCount(); ++i) {
        RECT r;
        group->Member(i)->GetBounds(&r);
        EXPECT_GE(r.left, all.left);
        EXPECT_GE(r.top, all.top);
        EXPECT_LE(r.right, all.right);
        EXPECT_LE(r.bottom, all.bottom);
    }
    // The polygon's middle point lies at the centre of its box, closed.
    const LineObject* polygon = AsLineObject(group->Member(2));
    ASSERT_TRUE(polygon);
    ASSERT_EQ(polygon->CountVertices(), 3);
    EXPECT_DOUBLE_EQ(polygon->VertexAt(1)->x, 0);
    EXPECT_DOUBLE_EQ(polygon->VertexAt(1)->y, 0);
    EXPECT_EQ(polygon->IsClosed(), 1);
}

TEST_F(OdfShapesTest, TextBoxesChainToTheBoxTheyName) {
    const char* box =
        "<draw:frame draw:name=\"%s\" text:anchor-type=\"paragraph\" svg:width=\"2cm\" svg:height=\"1cm\">"
        "<draw:text-box%s><text:p>%s</text:p></draw:text-box></draw:frame>";
    auto frame = [&](const char* name, const char* next, const char* text) {
        char buffer[600];
        std::string link = next ? std::string(" draw:chain-next-name=\"") + next + "\"" : "";
        std::snprintf(buffer, sizeof buffer, box, name, link.c_str(), text);
        return std::string(buffer);
    };
    auto doc = Open(OdfContent("", "<text:p>" + frame("A", "B", "first") + frame("B", nullptr, "") +
                                       frame("C", "Nowhere", "alone") + "</text:p>"));
    ASSERT_TRUE(doc);
    const auto objects = PageObjects(doc.get());
    ASSERT_EQ(objects.size(), 3u);
    const FrameObject* a = HostFrame(objects[0]);
    const FrameObject* b = HostFrame(objects[1]);
    const FrameObject* c = HostFrame(objects[2]);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->nextFrame, b);
    EXPECT_EQ(b->previousFrame, a);
    EXPECT_EQ(b->story, a->story);  // one story flows through both
    EXPECT_EQ(c->nextFrame, nullptr);
}

// Shapes anchored in cells follow their rows, and their column is their
// cell: one in the third cell of the second row stands two 3-cm columns
// right of the table's edge, in row 1 (all stood in the first cell).
TEST_F(OdfShapesTest, ShapesAnchoredInCellsStandInTheirCellsAndRows) {
    std::string rows;
    for (int r = 0; r < 2; ++r) {
        rows += "<table:table-row>";
        for (int c = 0; c < 3; ++c)
            rows += "<table:table-cell><text:p>x<draw:rect draw:name=\"R" + std::to_string(r) + std::to_string(c) +
                    "\" text:anchor-type=\"paragraph\" svg:x=\"1cm\" svg:y=\"0cm\" svg:width=\"1cm\""
                    " svg:height=\"1cm\"/></text:p></table:table-cell>";
        rows += "</table:table-row>";
    }
    auto doc = Open(OdfContent("<style:style style:name=\"C\" style:family=\"table-column\">"
                               "<style:table-column-properties style:column-width=\"3cm\"/></style:style>",
                               "<table:table><table:table-column table:style-name=\"C\" table:number-columns-repeated=\"3\"/>" +
                                   rows + "</table:table>"));
    ASSERT_TRUE(doc);
    const auto objects = PageObjects(doc.get());
    ASSERT_EQ(objects.size(), 6u);
    for (DrawObject* o : objects) {
        const std::wstring name = Name(o);
        ASSERT_EQ(name.size(), 3u);
        const int row = name[1] - L'0', cell = name[2] - L'0';
        SCOPED_TRACE(testing::Message() << "row " << row << " cell " << cell);
        const FrameObject* host = HostFrame(o);
        ASSERT_TRUE(host);
        EXPECT_EQ(o->tableRow, row);
        EXPECT_EQ(host->horizontalSpec[1], kRefColumn);
        EXPECT_EQ(host->horizontalSpec[2], Cm(1) + cell * Cm(3));
    }
}

TEST_F(OdfShapesTest, AnchoredPicturesLieOnThePageAndInlineOnesInTheText) {
    std::vector<ZipMember> members = OdfPackage(OdfContent("",
        "<text:p>a<draw:frame draw:name=\"P\" text:anchor-type=\"paragraph\" svg:x=\"1cm\" svg:width=\"2cm\""
        " svg:height=\"1cm\"><draw:image xlink:href=\"Pictures/p.bmp\"/></draw:frame>"
        "<draw:frame text:anchor-type=\"as-char\" svg:width=\"1cm\" svg:height=\"1cm\">"
        "<draw:image xlink:href=\"Pictures/p.bmp\"/></draw:frame>"
        // An image of the older packages carries its own place and size.
        "<draw:image text:anchor-type=\"page\" svg:width=\"3cm\" svg:height=\"2cm\" xlink:href=\"Pictures/p.bmp\"/>"
        "b</text:p>"));
    members.push_back({"Pictures/p.bmp", BmpFileBytes(4, 2)});
    HtmlDocPtr doc;
    ASSERT_EQ(LoadPackage(members, &doc), 1);
    EXPECT_EQ(HtmlJoined(&doc->body), L"a\uFFFCb");
    const auto objects = PageObjects(doc.get());
    ASSERT_EQ(objects.size(), 2u);
    for (DrawObject* o : objects) {
        const PictureFrameObject* frame = AsPictureFrame(o);
        ASSERT_TRUE(frame && frame->picture);
        EXPECT_EQ(frame->picture->width, 4);
    }
    EXPECT_EQ(Name(objects[0]), L"P");
    EXPECT_EQ(HostFrame(objects[0])->horizontalSpec[2], Cm(1));
    EXPECT_EQ(HostFrame(objects[0])->width, Cm(2));
    EXPECT_TRUE(HostFrame(objects[1])->placementFlags & kHostPageAnchored);
    EXPECT_EQ(HostFrame(objects[1])->width, Cm(3));
}

TEST_F(OdfShapesTest, ShapesOfHeadersAndFootersLieOnTheirSectionsPage) {
    const std::string styles = OdfStyles("",
        "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"21cm\""
        " fo:page-height=\"29.7cm\"/><style:header-style/><style:footer-style/></style:page-layout>",
        "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\">"
        "<style:header><text:p>Head</text:p><text:p><draw:rect draw:name=\"H\" text:anchor-type=\"paragraph\""
        " svg:width=\"1cm\" svg:height=\"1cm\"/>x</text:p></style:header>"
        "<style:footer><text:p><draw:frame draw:name=\"F\" text:anchor-type=\"page\" svg:width=\"2cm\" svg:height=\"1cm\">"
        "<draw:text-box><text:p>boxed</text:p></draw:text-box></draw:frame>"
        "<draw:ellipse text:anchor-type=\"as-char\" svg:width=\"1cm\" svg:height=\"1cm\"/></text:p></style:footer>"
        "</style:master-page>");
    auto doc = Open(OdfContent("", "<text:p>body</text:p>"), styles);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(PageObjects(doc.get()).empty());  // nothing of the header is on the body's page
    ASSERT_GE(doc->sections.count, 1);
    const DrawingPage* layer = doc->sections.items[0].objectLayer;
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->count, 2);
    const FrameObject* head = HostFrame(layer->objects[0]);
    const FrameObject* foot = HostFrame(layer->objects[1]);
    ASSERT_TRUE(head && foot);
    EXPECT_EQ(Name(layer->objects[0]), L"H");
    EXPECT_EQ(head->placementParagraph, 1);  // its paragraph of the header
    EXPECT_EQ(head->placementFlags & kHostInFooter, 0u);
    // The footer's page anchor stands with its paragraph.
    EXPECT_TRUE(foot->placementFlags & kHostInFooter);
    EXPECT_EQ(foot->placementFlags & kHostPageAnchored, 0u);
    EXPECT_EQ(HtmlJoined(foot->story), L"boxed");
}

struct CustomShapeCase {
    const char* geometry;  // the enhanced-geometry element
    int type;
    double adjust0;  // NAN: not looked at
};

TEST_F(OdfShapesTest, CustomShapesBecomeTheirPresetShapes) {
    const CustomShapeCase cases[] = {
        {"<draw:enhanced-geometry draw:type=\"ellipse\"/>", 102, NAN},
        {"<draw:enhanced-geometry draw:type=\"non-primitive\"/>", 100, NAN},
        {"<draw:enhanced-geometry draw:type=\"no-such-shape\"/>", 100, NAN},
        {"<draw:enhanced-geometry draw:type=\"STAR5\"/>", 403, NAN},
        // The handle's share of its range, reversed for a four-pointed star.
        {"<draw:enhanced-geometry svg:viewBox=\"0 0 21600 21600\" draw:type=\"star4\" draw:modifiers=\"8100\">"
         "<draw:handle draw:handle-position=\"$0 10800\" draw:handle-range-x-minimum=\"0\""
         " draw:handle-range-x-maximum=\"10800\"/></draw:enhanced-geometry>",
         402, 0.25},
        // A rounded rectangle's one handle sets both of its corner values;
        // modifiers past the tenth are dropped.
        {"<draw:enhanced-geometry svg:viewBox=\"0 0 21600 21600\" draw:type=\"round-rectangle\""
         " draw:modifiers=\"5400 1 2 3 4 5 6 7 8 9 10 11\"><draw:handle draw:handle-position=\"$0 top\"/>"
         "</draw:enhanced-geometry>",
         101, 0.25},
    };
    for (const CustomShapeCase& c : cases) {
        SCOPED_TRACE(c.geometry);
        auto doc = Open(OdfContent("",
            "<text:p><draw:custom-shape text:anchor-type=\"paragraph\" svg:width=\"2cm\" svg:height=\"2cm\">"
            "<text:p>label</text:p>" + std::string(c.geometry) + "</draw:custom-shape></text:p>"));
        ASSERT_TRUE(doc);
        const auto objects = PageObjects(doc.get());
        ASSERT_EQ(objects.size(), 1u);
        const Shape* shape = AsShape(objects[0]);
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->GetTypeCode(), c.type);
        // The shape that took the rectangle's place keeps its text.
        ASSERT_TRUE(HostFrame(shape));
        EXPECT_EQ(HtmlJoined(HostFrame(shape)->story), L"label");
        if (!std::isnan(c.adjust0)) {
            EXPECT_NEAR(shape->GetAdjust(0), c.adjust0, 1e-9);
        }
        if (c.type == 101) {
            EXPECT_NEAR(shape->GetAdjust(1), shape->GetAdjust(0), 1e-9);
        }
    }
}

TEST_F(OdfShapesTest, FontworkShapesShowTheirTextAsATextEffect) {
    auto doc = Open(OdfContent("",
        "<text:p>x<draw:custom-shape text:anchor-type=\"as-char\" svg:width=\"4cm\" svg:height=\"1cm\">"
        "<text:p>Hello</text:p><text:p>World</text:p>"
        "<draw:enhanced-geometry svg:viewBox=\"0 0 21600 21600\" draw:type=\"fontwork-wave\"/>"
        "</draw:custom-shape></text:p>"));
    ASSERT_TRUE(doc);
    const auto items = TextItems(doc.get(), &doc->body);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0]->type, kObjectDrawing);
    DrawObject* object = static_cast<DrawingInlineObject*>(items[0])->drawObject;
    const TextEffectObject* effect = AsTextEffect(object);
    ASSERT_TRUE(effect);
    EXPECT_EQ(std::wstring(effect->text.GetText()), L"Hello\nWorld");
    EXPECT_EQ(effect->variant, 25);
    EXPECT_EQ(object->hostItem, nullptr);  // no frame: the effect draws the text
}

TEST_F(OdfShapesTest, DeepAndDamagedShapesStayBounded) {
    std::string nested;
    for (int i = 0; i < 200; ++i) nested += "<draw:g text:anchor-type=\"paragraph\">";
    nested += "<draw:rect svg:width=\"1cm\" svg:height=\"1cm\"><text:p>deep</text:p></draw:rect>";
    for (int i = 0; i < 200; ++i) nested += "</draw:g>";
    auto doc = Open(OdfContent("",
        "<text:p>a" + nested +
        "<draw:polyline svg:viewBox=\"0 0 0 0\" draw:points=\"1,1 2,2\" svg:width=\"1cm\" svg:height=\"1cm\"/>"
        "<draw:rect svg:width=\"-5cm\" svg:height=\"99999999cm\" draw:transform=\"rotate(nan) scale(1e300) translate(\"/>"
        "<draw:connector draw:start-shape=\"missing\" draw:start-glue-point=\"3\" svg:x1=\"0\" svg:y1=\"0\""
        " svg:x2=\"1cm\" svg:y2=\"1cm\"/>"
        "<draw:custom-shape><draw:enhanced-geometry draw:type=\"star4\" draw:modifiers=\"1e308 -1e308\">"
        "<draw:handle draw:handle-position=\"$99 $-1\"/></draw:enhanced-geometry></draw:custom-shape>b</text:p>"
        // Shapes in the stories of cells, notes and comments, and a frame
        // left open at the end of its paragraph.
        "<table:table><table:table-column/><table:table-row><table:table-cell><text:p>c"
        "<draw:frame text:anchor-type=\"paragraph\" svg:width=\"1cm\" svg:height=\"1cm\"><draw:text-box>"
        "<text:p>in cell</text:p></draw:text-box></draw:frame></text:p></table:table-cell></table:table-row></table:table>"
        "<text:p>n<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation><text:note-body>"
        "<text:p><draw:rect text:anchor-type=\"paragraph\" svg:width=\"1cm\" svg:height=\"1cm\"><text:p>r</text:p>"
        "</draw:rect></text:p></text:note-body></text:note><office:annotation><text:p><draw:ellipse"
        " svg:width=\"1cm\" svg:height=\"1cm\"/></text:p></office:annotation></text:p>"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(HtmlTexts(&doc->body).size(), 3u);
    EXPECT_EQ(OdfState().shapeDepth, 0);
}

}  // namespace
