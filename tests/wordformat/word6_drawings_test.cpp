// Word 6/95 drawing primitives: what each kind uses of its bytes, groups,
// unknown kinds, polylines with their points, and damaged counts.
#include <gtest/gtest.h>

#include <vector>

#include "base/byte_order.h"
#include "wordformat/word6_drawings.h"

namespace {

std::vector<uint8_t> Head(int kind, int cb) {
    std::vector<uint8_t> b(12, 0);
    StoreU16(&b[0], uint16_t(kind));
    StoreU16(&b[2], uint16_t(cb));
    return b;
}

}  // namespace

TEST(Word6Drawings, BytesUsedByKind) {
    struct Case { int kind; int cb; uint32_t bodyBytes; uint32_t used; } cases[] = {
        {0, 60, 2, 14},   // a group start: its members follow
        {8, 14, 2, 14},   // a group end
        {1, 40, 26, 40},  // a line with two bytes more than it needs
        {2, 40, 28, 40},
        {3, 38, 26, 38},
        {4, 36, 24, 36},
        {5, 38, 26, 38},
        {9, 50, 38, 50},
        {12, 30, 0, 30},  // unknown: skipped by its cb
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = Head(c.kind, c.cb);
        b.resize(size_t(c.cb > 14 ? c.cb : 14), 0);
        DrawingPrimitive p;
        EXPECT_EQ(c.used, UnpackDrawingPrimitive(&p, b.data(), uint32_t(b.size()))) << c.kind;
        uint32_t size = 0;
        EXPECT_EQ(c.kind <= 9 ? 1 : 0, PackDrawingPrimitive(&p, nullptr, 0, &size)) << c.kind;
        if (c.kind <= 9) {
            EXPECT_EQ(12 + c.bodyBytes, size) << c.kind;
        }
    }
    DrawingPrimitive line;
    EXPECT_EQ(0x28, line.line.startEnd.word);
    EXPECT_EQ(0x28, line.line.endEnd.word);
}

TEST(Word6Drawings, PolylinePointsAndDamagedCounts) {
    std::vector<uint8_t> b = Head(6, 12 + 50);
    b.resize(12 + 50, 0);
    StoreU16(&b[12 + 28], uint16_t(5 << 1));  // cpt 5
    for (int i = 0; i < 5; ++i) StoreU16(&b[12 + 30 + 4 * i], uint16_t(100 + i));
    DrawingPrimitive p;
    EXPECT_EQ(62u, UnpackDrawingPrimitive(&p, b.data(), uint32_t(b.size())));
    ASSERT_EQ(3u, p.polyline.others.size());
    EXPECT_EQ(104, p.polyline.others[2].xa);
    std::vector<uint8_t> out(62);
    uint32_t size = 0;
    ASSERT_EQ(1, PackDrawingPrimitive(&p, out.data(), 62, &size));
    EXPECT_EQ(b, out);
    // A point count beyond the bytes is refused before anything is allocated.
    StoreU16(&b[12 + 28], uint16_t(30000 << 1));
    EXPECT_EQ(0u, UnpackDrawingPrimitive(&p, b.data(), uint32_t(b.size())));

    // A drawing object whose cb passes its bytes keeps only dok and cb.
    std::vector<uint8_t> dobj(20, 0);
    StoreU16(&dobj[2], 400);
    DrawingObjectHeader header;
    EXPECT_EQ(0u, UnpackDrawingObjectHeader(&header, dobj.data(), 20));
    StoreU16(&dobj[2], 20);
    dobj[8] = 0xFF;
    EXPECT_EQ(20u, UnpackDrawingObjectHeader(&header, dobj.data(), 20));
    EXPECT_EQ(1, header.flags);  // only fAnchorLock stays
    EXPECT_EQ(10u, header.primitives.size());
}

// Each kind's body through its own operations: the bytes it reads, packed
// back as they were, and a body cut short refused.
TEST(Word6Drawings, EachKindsBodyAlone) {
    std::vector<uint8_t> body(80);
    for (size_t i = 0; i < body.size(); ++i) body[i] = uint8_t(i * 7 + 1);
    // Line ends keep bits 0-5 and a polyline's cpt word is set below.
    auto check = [&](const char* kind, uint32_t expected, auto unpack, auto pack, auto* record) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(expected, unpack(record, body.data(), uint32_t(body.size())));
        uint32_t size = 0;
        std::vector<uint8_t> out(expected);
        ASSERT_EQ(1, pack(record, out.data(), expected, &size));
        EXPECT_EQ(expected, size);
        EXPECT_EQ(0, pack(record, out.data(), expected - 1, &size)) << "a buffer too short";
        EXPECT_EQ(0u, unpack(record, body.data(), expected - 1)) << "bytes ending inside the body";
    };
    LinePrimitive line;
    check("line", 26, UnpackLinePrimitive, PackLinePrimitive, &line);
    TextBoxPrimitive box;
    check("text box", 28, UnpackTextBoxPrimitive, PackTextBoxPrimitive, &box);
    check("rectangle", 26, UnpackRectanglePrimitive, PackRectanglePrimitive, &box);
    FilledPrimitive ellipse;
    check("ellipse", 24, UnpackEllipsePrimitive, PackEllipsePrimitive, &ellipse);
    ArcPrimitive arc;
    check("arc", 26, UnpackArcPrimitive, PackArcPrimitive, &arc);
    SamplePrimitive sample;
    check("sample", 38, UnpackSamplePrimitive, PackSamplePrimitive, &sample);

    StoreU16(&body[28], uint16_t(3 << 1));  // a polyline of three points
    PolylinePrimitive polyline;
    check("polyline", 30 + 12, UnpackPolylinePrimitive, PackPolylinePrimitive, &polyline);
    ASSERT_EQ(42u, UnpackPolylinePrimitive(&polyline, body.data(), uint32_t(body.size())));
    EXPECT_EQ(1u, polyline.others.size());
    FreePolylinePoints(&polyline);
    EXPECT_TRUE(polyline.others.empty());

    // A callout: four values, a text box with its head, a polyline with its
    // head (two points).
    std::vector<uint8_t> callout(8 + 12 + 28 + 12 + 38, 0);
    StoreU16(&callout[2], 11);
    StoreU16(&callout[8 + 12 + 28 + 12 + 28], uint16_t(2 << 1));
    StoreU16(&callout[8 + 12 + 28 + 12 + 30], 77);
    CalloutPrimitive c;
    EXPECT_EQ(uint32_t(callout.size()), UnpackCalloutPrimitive(&c, callout.data(), uint32_t(callout.size())));
    EXPECT_EQ(11, c.dzaOffset);
    EXPECT_EQ(77, c.line.first.xa);
    uint32_t size = 0;
    ASSERT_EQ(1, PackCalloutPrimitive(&c, nullptr, 0, &size));
    EXPECT_EQ(uint32_t(callout.size()), size);
}
