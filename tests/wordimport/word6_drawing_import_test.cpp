// Word 6/95 drawings: drawing records built from their primitives, stored
// in a data stream and named by a drawing plex, read as the text walk
// meets their characters.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "base/byte_order.h"
#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"
#include "tests/support/drawn_shapes.h"
#include "drawing/objects/line_object.h"
#include "shapes/shape_factory.h"
#include "layout/positioned_object_position.h"
#include "view/document_life.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/test_paths.h"
#include "tests/wordimport/word_test_support.h"
#include "wordformat/word6_drawings.h"
#include "wordimport/word6_drawing_import.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

// A primitive packed with its exact byte count.
std::vector<uint8_t> Pack(DrawingPrimitive p) {
    p.head.cb = 2000;
    uint32_t size = 0;
    EXPECT_EQ(1, PackDrawingPrimitive(&p, nullptr, 0, &size));
    p.head.cb = int16_t(size);
    std::vector<uint8_t> out(size);
    EXPECT_EQ(1, PackDrawingPrimitive(&p, out.data(), size, &size));
    return out;
}

DrawingPrimitive Primitive(int kind, int16_t xa, int16_t ya, int16_t dxa, int16_t dya) {
    DrawingPrimitive p;
    p.head.dpk = uint16_t(kind);
    p.head.xa = xa, p.head.ya = ya, p.head.dxa = dxa, p.head.dya = dya;
    return p;
}

// A drawing record: bases, stacking key and its primitives.
std::vector<uint8_t> Record(uint8_t bx, uint8_t by, uint16_t dhgt, const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> bytes(10, 0);
    for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    StoreU16(&bytes[2], uint16_t(bytes.size()));
    bytes[4] = bx;
    bytes[5] = by;
    StoreU16(&bytes[6], dhgt);
    return bytes;
}

// An importer over a new document whose data stream holds the records;
// the main text's drawing plex names record i, with its text-box count,
// for the drawn-object character at 10 i.
struct DrawingRun {
    ScratchFolder scratch;
    OwnedDocument doc{NewDocument(nullptr, 0)};
    WordImporter im;
    CompoundFile* file = new CompoundFile;
    CompoundStream* stream = nullptr;
    std::vector<uint32_t> offsets;

    DrawingRun(const std::vector<std::vector<uint8_t>>& records, const std::vector<uint16_t>& textBoxes) {
        im.version = 7;
        im.document = doc.get();
        im.currentTarget = &doc->body;
        im.storyStack.push_back(&doc->body);
        im.lastParagraph = doc->body.first;
        im.paragraphStack.push_back(im.lastParagraph);
        EXPECT_EQ(0, file->Create(scratch.File(L"drawings.cfb").c_str()));
        EXPECT_EQ(0, file->CreateStream(L"/", L"Data", &stream));
        std::vector<uint8_t> data(16, 0);  // nothing stands at offset 0
        for (const auto& r : records) {
            offsets.push_back(uint32_t(data.size()));
            data.insert(data.end(), r.begin(), r.end());
        }
        stream->Write(data.data(), uint32_t(data.size()));
        std::vector<uint8_t> plex;
        for (size_t i = 0; i <= records.size(); ++i) {
            plex.resize(plex.size() + 4);
            StoreU32(&plex[plex.size() - 4], uint32_t(10 * i));
        }
        for (size_t i = 0; i < records.size(); ++i) {
            plex.resize(plex.size() + 6);
            StoreU32(&plex[plex.size() - 6], offsets[i]);
            StoreU16(&plex[plex.size() - 2], i < textBoxes.size() ? textBoxes[i] : 0);
        }
        EXPECT_EQ(1, im.textBoxStories.drawingsMain.ReadBytes(plex.data(), uint32_t(plex.size()), 6));
        im.textBoxStories.drawingPlexesRead = 1;
        im.dataStream = stream;
    }
    ~DrawingRun() {
        im.dataStream = nullptr;
        CompoundStream::Release(stream);
        CompoundFile::Release(file);
    }
    std::vector<DrawObject*> Objects() const {
        std::vector<DrawObject*> out;
        for (int i = 0; doc->objectLayer && i < doc->objectLayer->count; ++i) out.push_back(doc->objectLayer->objects[i]);
        return out;
    }
};

}  // namespace

TEST(Word6DrawingImport, PrimitiveColours) {
    struct Case {
        uint32_t value;
        COLORREF colour;
    } cases[] = {
        {0, RGB(0, 0, 0)},
        {0x00FF8140, RGB(0x40, 0x81, 0xFF)},
        {0x00808080, RGB(127, 127, 127)},  // a channel of 128 becomes 127
        {0x01000064, RGB(127, 127, 127)},  // grey 100: 127.5 rounds to 128, then 127
        {0x01000000, RGB(255, 255, 255)},  // grey 0
        {0x010000C9, RGB(0, 0, 0)},        // above 200: black
    };
    for (const Case& c : cases) EXPECT_EQ(c.colour, ConvertPrimitiveColour(c.value)) << std::hex << c.value;
}

// One record of each kind of object: a group of a rectangle and an
// ellipse, a line drawn up and to the left with an arrowhead at its
// start, a text box, an open polyline and a closed one; each stands on
// the body's page at the record's bases, in front of the text.
TEST(Word6DrawingImport, PrimitivesBecomeObjectsAtTheirAnchors) {
    DrawingPrimitive rectangle = Primitive(3, 0, 0, 720, 360);
    rectangle.box.fill.flpp = 1;           // solid: the back colour
    rectangle.box.fill.dlpcBg = 0x0000FF;  // red
    rectangle.box.fill.lnps = 5;           // no line
    DrawingPrimitive ellipse = Primitive(4, 720, 360, 720, 360);
    ellipse.ellipse.flpp = 62;  // the fore colour at 97 %
    ellipse.ellipse.dlpcFg = 0;
    ellipse.ellipse.dlpcBg = 0xFFFFFF;
    ellipse.ellipse.lnpc = 0x00FF00;
    ellipse.ellipse.lnpw = 30;
    DrawingPrimitive nestedStart = Primitive(0, 100, 50, 1440, 720);
    const std::vector<uint8_t> group = Record(
        1, 0, 0x2000,
        {Pack(Primitive(0, 1440, 2880, 1540, 770)), Pack(rectangle), Pack(nestedStart), Pack(ellipse),
         Pack(Primitive(8, 0, 0, 0, 0)), Pack(Primitive(8, 0, 0, 0, 0))});
    DrawingPrimitive line = Primitive(1, 100, 200, 1440, 720);
    line.line.start = {1540, 920};
    line.line.end = {100, 200};
    line.line.startEnd.word = 0x29;  // an arrowhead
    line.line.lnps = 0;
    DrawingPrimitive box = Primitive(2, 0, 0, 2880, 1440);
    box.box.dzaInternalMargin = 144;
    box.box.cornerWord = 1;
    DrawingPrimitive open = Primitive(6, 0, 0, 1000, 1000);
    open.polyline.polyWord = 3 << 1;
    open.polyline.first = {0, 0};
    open.polyline.second = {500, 1000};
    open.polyline.others = {{1000, 0}};
    DrawingPrimitive closed = open;
    closed.polyline.polyWord = (3 << 1) | 1;
    DrawingRun run({group, Record(0, 1, 0, {Pack(line)}), Record(2, 2, 0, {Pack(box)}),
                    Record(0, 0, 0, {Pack(open), Pack(closed)})},
                   {1, 1, 1, 0});
    for (uint32_t cp : {0u, 10u, 20u, 30u}) EXPECT_EQ(1, ImportWord6Drawing(&run.im, cp, 1, 0, 0, -1)) << cp;

    // Each object goes to the page's end; the drawing order follows later.
    const std::vector<DrawObject*> objects = run.Objects();
    ASSERT_EQ(5u, objects.size());
    auto* members = dynamic_cast<GroupObject*>(objects[0]);
    ASSERT_NE(nullptr, members);
    // The group's space, the rectangle and the ellipse (passed over while
    // the factory has no ellipse class).
    const bool ellipses = CanCreateDrawObject(102, 0) != 0;
    ASSERT_EQ(ellipses ? 3 : 2, members->MemberCount());
    const InlineObject* host = members->hostItem;
    ASSERT_NE(nullptr, host);
    EXPECT_EQ(1283, host->width);  // 1540 twips
    EXPECT_EQ(642, host->height);
    EXPECT_EQ(kRefPage, host->horizontalSpec[1]);
    EXPECT_EQ(1200, host->horizontalSpec[2]);
    EXPECT_EQ(kRefMargins, host->verticalSpec[1]);
    EXPECT_EQ(2400, host->verticalSpec[2]);
    EXPECT_NE(0, host->flags & 0x8000);  // in front of the text
    const Shape* red = AsShape(members->Member(1));
    ASSERT_NE(nullptr, red);
    EXPECT_EQ(kTypeRectangle, red->GetTypeCode());
    EXPECT_TRUE(red->fill.present);
    EXPECT_EQ(RGB(255, 0, 0), red->fill.color);
    EXPECT_FALSE(red->line.present);
    EXPECT_TRUE(SameRect(RECT{0, 0, 720, 360}, red->bounds));
    if (ellipses) {
        // The nested group's members sit at its offset in the outer box.
        const Shape* grey = AsShape(members->Member(2));
        ASSERT_NE(nullptr, grey);
        EXPECT_EQ(102, grey->GetTypeCode());
        EXPECT_TRUE(SameRect(RECT{820, 410, 1540, 770}, grey->bounds));
        EXPECT_EQ(RGB(8, 8, 8), grey->fill.color);
        EXPECT_EQ(RGB(0, 255, 0), grey->line.color);
        EXPECT_EQ(25, grey->line.width);
    }

    const LineObject* drawn = AsLineObject(objects[1]);
    ASSERT_NE(nullptr, drawn);
    EXPECT_EQ(kTypeLine, drawn->GetTypeCode());
    // From the lower right end (where its arrowhead is) to the upper left.
    ASSERT_EQ(2, drawn->CountVertices());
    EXPECT_EQ(1, drawn->VertexAt(0)->x);
    EXPECT_EQ(1, drawn->VertexAt(0)->y);
    EXPECT_EQ(-1, drawn->VertexAt(1)->x);
    EXPECT_NE(0, drawn->line.startArrow);
    EXPECT_EQ(0, drawn->line.endArrow);
    EXPECT_EQ(kRefMargins, drawn->hostItem->horizontalSpec[1]);
    EXPECT_EQ(kRefPage, drawn->hostItem->verticalSpec[1]);
    EXPECT_EQ(0, drawn->hostItem->flags & 0x8000);

    // The text box's frame is its host and is listed for story 1; the box
    // keeps its text even while rounded rectangles have no class.
    const Shape* frameBox = AsShape(objects[2]);
    ASSERT_NE(nullptr, frameBox);
    EXPECT_EQ(CanCreateDrawObject(101, 0) ? 101 : kTypeTextBox, frameBox->GetTypeCode());
    int32_t margins[4];
    frameBox->GetTextMargins(margins);
    EXPECT_EQ(120, margins[0]);
    EXPECT_EQ(kRefColumn, frameBox->hostItem->horizontalSpec[1]);
    EXPECT_EQ(kRefColumn, frameBox->hostItem->verticalSpec[1]);
    ASSERT_EQ(1u, run.im.textBoxStories.main.size());
    EXPECT_EQ(3, run.im.textBoxStories.main[0].number);  // after the two boxes of the records before
    EXPECT_EQ(frameBox->hostItem, run.im.textBoxStories.main[0].frame);

    const LineObject* openLine = AsLineObject(objects[3]);
    const LineObject* closedLine = AsLineObject(objects[4]);
    ASSERT_NE(nullptr, openLine);
    ASSERT_NE(nullptr, closedLine);
    EXPECT_EQ(kTypePolyline, openLine->GetTypeCode());
    EXPECT_EQ(0, openLine->closed);
    EXPECT_EQ(1, closedLine->closed);
    const double path[3][2] = {{-1, -1}, {0, 1}, {1, -1}};
    ASSERT_EQ(3, openLine->CountVertices());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(path[i][0], openLine->VertexAt(i)->x) << i;
        EXPECT_EQ(path[i][1], openLine->VertexAt(i)->y) << i;
    }

    // Painted into boxes of 1200 units (96 pixels) side by side: the open
    // polyline leaves its closing side (the top edge from (96, 0) back to
    // (0, 0)) undrawn, the closed one draws it; the group shows its red
    // rectangle in its top left quarter.
    GraphicsCanvas canvas(320, 110);
    const RECT boxes[3] = {{0, 0, 1200, 1200}, {1320, 0, 2520, 1200}, {2640, 0, 3840, 1200}};
    ASSERT_EQ(1, PaintObjectInBox(canvas.dc(), objects[3], boxes[0]));
    ASSERT_EQ(1, PaintObjectInBox(canvas.dc(), objects[4], boxes[1]));
    ASSERT_EQ(1, PaintObjectInBox(canvas.dc(), members, boxes[2]));
    canvas.SavePng(L"word6_drawing_primitives.png");
    const RECT openTop = {30, 0, 70, 3}, closedTop = {140, 0, 180, 3};
    EXPECT_EQ(0, 120 - canvas.CountPixels(openTop, RGB(255, 255, 255)));
    EXPECT_LT(canvas.CountPixels(closedTop, RGB(255, 255, 255)), 120);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(240, 10));

    // Each top-level object joins the drawing order under its stacking
    // key in the main text (kind -1) of section 0.
    ASSERT_EQ(5u, run.im.anchoredObjects.size());
    EXPECT_EQ(0x2000 - 0x10000, run.im.anchoredObjects[0].key);
    EXPECT_EQ(-1, run.im.anchoredObjects[0].section);
}

// Records that make nothing: no plex element at the position (between two
// characters, or past the last), a record
// past the stream, a primitive that ends inside its bytes, a group end
// without a group, an open group and a kind of no drawing.
TEST(Word6DrawingImport, DamagedRecordsMakeNothing) {
    std::vector<uint8_t> cut = Pack(Primitive(4, 0, 0, 100, 100));
    cut.resize(20);
    StoreU16(&cut[2], 36);
    const std::vector<uint8_t> ellipse = Pack(Primitive(4, 0, 0, 100, 100));
    std::vector<uint8_t> past = Record(0, 0, 0, {ellipse});
    StoreU16(&past[2], 4000);
    DrawingRun run({Record(0, 0, 0, {ellipse, cut}), past, Record(0, 0, 0, {Pack(Primitive(8, 0, 0, 0, 0))}),
                    Record(0, 0, 0, {Pack(Primitive(0, 0, 0, 100, 100)), ellipse}),
                    Record(0, 0, 0, {Pack(Primitive(9, 0, 0, 100, 100))})},
                   {});
    struct Case {
        uint32_t cp;
        int result;
    } cases[] = {{0, 1}, {10, 0}, {20, 1}, {30, 1}, {40, 1}, {5, 0}, {500, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.result, ImportWord6Drawing(&run.im, c.cp, 1, 0, 0, -1)) << c.cp;
    EXPECT_TRUE(run.Objects().empty());
    // Stories without drawings answer at once.
    EXPECT_EQ(1, ImportWord6Drawing(&run.im, 0, 2, 0, 0, -1));
}

// What the primitives' fields give the shapes: line styles as dashes (5
// no line), hatched patterns as pattern fills, shadows at their offsets,
// arrowheads by kind, width and length, and callouts with their leader.
TEST(Word6DrawingImport, PrimitiveLinesFillsShadowsAndCallouts) {
    const struct {
        int16_t style;
        int present, dash;
    } lines[] = {{0, 1, 0}, {1, 1, 3}, {2, 1, 1}, {3, 1, 5}, {4, 1, 8}, {5, 0, 0}};
    for (const auto& c : lines) {
        DrawingPrimitive p = Primitive(3, 0, 0, 720, 360);
        p.box.fill.lnps = c.style;
        DrawObject* object = BuildRectanglePrimitive(p);
        const Shape* s = AsShape(object);
        ASSERT_NE(nullptr, s) << c.style;
        EXPECT_EQ(c.present, s->line.present) << c.style;
        if (c.present) {
            EXPECT_EQ(c.dash, s->line.dashStyle) << c.style;
        }
        object->Release();
    }

    // A hatching in the fore colour over the back colour, and a shadow.
    DrawingPrimitive hatched = Primitive(4, 0, 0, 720, 720);
    hatched.ellipse.flpp = 14;
    hatched.ellipse.dlpcFg = 0x0000FF;
    hatched.ellipse.dlpcBg = 0x00FF00;
    hatched.ellipse.shdwpi = 1;
    hatched.ellipse.xaOffset = 144;
    hatched.ellipse.yaOffset = -72;
    if (DrawObject* object = BuildEllipsePrimitive(hatched)) {
        const Shape* s = AsShape(object);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(kFillPattern, s->fill.kind);
        EXPECT_EQ(RGB(255, 0, 0), s->fill.color);
        EXPECT_EQ(RGB(0, 255, 0), s->fill.color2);
        EXPECT_EQ(1, s->shadow.present);
        EXPECT_EQ(120, s->shadow.sets[0].offsetX);
        EXPECT_EQ(-60, s->shadow.sets[0].offsetY);
        object->Release();
    }

    const struct {
        uint16_t word;
        int32_t kind, width, length;
    } ends[] = {{0x00, 0, 7, 9}, {0x01 | 1 << 2 | 3 << 4, 3, 75, 150}, {0x02 | 3 << 2 | 1 << 4, 2, 150, 75},
                {0x03, 6, 7, 9}};
    for (const auto& c : ends) {
        int32_t kind = 6, width = 7, length = 9;
        ConvertArrowhead(c.word, &kind, &width, &length);
        EXPECT_EQ(c.kind, kind) << c.word;
        EXPECT_EQ(c.width, width) << c.word;
        EXPECT_EQ(c.length, length) << c.word;
    }

    // Callout codes by the type word's point count and flags.
    EXPECT_EQ(504, CalloutTypeCode(0x0000));
    EXPECT_EQ(509, CalloutTypeCode(0x0081));
    EXPECT_EQ(514, CalloutTypeCode(0x1002));
    EXPECT_EQ(512, CalloutTypeCode(0x0004));
    EXPECT_EQ(519, CalloutTypeCode(0x1083));

    // A callout whose leader runs from the box's left middle to a point
    // left of and below the box: its adjust values hold the leader's ends
    // in the box's shape space.
    DrawingPrimitive callout = Primitive(7, 0, 0, 2000, 1000);
    callout.callout.unused = 0x0001;
    callout.callout.boxHeader = {2, 40, 1000, 0, 1000, 1000};
    callout.callout.lineHeader = {6, 0, 0, 0, 1000, 1000};
    callout.callout.line.polyWord = 2 << 1;
    callout.callout.line.first = {1000, 500};
    callout.callout.line.second = {0, 1000};
    callout.callout.box.dzaInternalMargin = 72;
    DrawObject* object = BuildCalloutPrimitive(callout);
    const Shape* s = AsShape(object);
    ASSERT_NE(nullptr, s);
    if (s->GetTypeCode() == 508) {
        EXPECT_DOUBLE_EQ(-1.0, s->GetAdjust(0));
        EXPECT_DOUBLE_EQ(0.0, s->GetAdjust(1));
        EXPECT_DOUBLE_EQ(-3.0, s->GetAdjust(2));
        EXPECT_DOUBLE_EQ(1.0, s->GetAdjust(3));
    }
    int32_t margins[4];
    s->GetTextMargins(margins);
    EXPECT_EQ(60, margins[0]);
    object->Release();
}
