// The Office Drawing writer: the records of a stream as laid down, and
// objects written and read back by the reader, equal in what they carry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "base/ref_counted.h"
#include "drawing/draw_object.h"
#include "drawing/forms/form_control_factory.h"
#include "drawing/forms/form_controls.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/picture_frame.h"
#include "drawing/objects/text_effect.h"
#include "officedrawing/blip_store.h"
#include "officedrawing/drawing_reader.h"
#include "officedrawing/drawing_writer.h"
#include "officedrawing/word_drawing_writer.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/drawing_page.h"
#include "pictures/picture_record.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "tests/support/picture_bytes.h"

namespace {

// One record header taken apart; the header itself starts 8 bytes before the offset kept here.
struct Record {
    uint16_t type, instance, version;
    uint32_t length;
    int32_t at;  // offset of the body
};

// The records of a stream, containers opened (depth first).
std::vector<Record> Records(const uint8_t* data, int32_t size) {
    std::vector<Record> out;
    std::vector<int32_t> ends = {size};
    int32_t at = 0;
    // A header has to fit inside the innermost open container, not just the stream. The cap on the
    // count ends the walk even if a wrong length leads it back.
    while (at + 8 <= ends.back() && out.size() < 10000) {
        const uint32_t first = LoadU32(data + at), length = LoadU32(data + at + 4);
        // The first four bytes hold the version in bits 0 to 3, the instance in bits 4 to 15 and
        // the type in the upper half: 0xF00A0012 is type 0xF00A, instance 1, version 2.
        Record r{uint16_t(first >> 16), uint16_t((first >> 4) & 0xFFF), uint16_t(first & 0xF), length, at + 8};
        out.push_back(r);
        at += 8;
        // A container's body is walked as records in its turn, so only its end is noted, while a
        // leaf is stepped over whole. The loop after this closes every container that ends at the
        // new offset.
        if (r.version == 0xF) ends.push_back(at + int32_t(length));
        else at += int32_t(length);
        while (ends.size() > 1 && at >= ends.back()) ends.pop_back();
    }
    return out;
}

// The bytes are copied into a vector before the writer goes out of scope, so the tests can hold
// them freely. A failed write is reported with EXPECT, since an ASSERT can't stand in a function
// that returns a value.
std::vector<uint8_t> Written(const DrawingObjects& objects) {
    MemoryWriter out;
    EXPECT_EQ(1, WriteDrawingStream(&out, objects));
    const uint8_t* bytes = nullptr;
    const int32_t n = out.GetData(&bytes, 0);
    return std::vector<uint8_t>(bytes, bytes + n);
}

// The objects the reader makes of a stream, in stream order.
std::vector<DrawObject*> ReadBack(const std::vector<uint8_t>& stream) {
    ObjectList list;
    MemoryReader reader(stream.data(), int32_t(stream.size()));
    EXPECT_EQ(1, dwParseWholeEscherStream(&reader, int32_t(stream.size()), nullptr, &list));
    std::vector<DrawObject*> out;
    for (ObjectListNode* n = list.head; n; n = n->next) {
        auto* o = static_cast<DrawObject*>(n->object);
        // The list is local to this function, so each object gets a reference for the caller, who
        // has to release it when done.
        o->AddRef();
        out.insert(out.begin(), o);  // the reader puts each at the head
    }
    return out;
}

// Gives null if the type makes no Shape; otherwise the caller owns the one reference and has to
// release it.
Shape* NewShape(int type, RECT bounds) {
    Shape* s = AsShape(CreateDrawObject(type, 0));
    if (s) s->SetBounds(bounds);
    return s;
}

}  // namespace

TEST(DrawingWriter, AnEmptyCollectionIsAGroupAndAPatriarch) {
    const std::vector<uint8_t> bytes = Written(DrawingObjects{});
    const std::vector<Record> r = Records(bytes.data(), int32_t(bytes.size()));
    std::vector<uint16_t> types;
    for (const Record& x : r) types.push_back(x.type);
    // Containers come before their contents: the drawing group 0xF000 with its 0xF006, then the
    // drawing 0xF002 with its 0xF008 and the patriarch's group 0xF003, whose shape 0xF004 holds
    // the group's space and the id with its flags.
    EXPECT_EQ((std::vector<uint16_t>{0xF000, 0xF006, 0xF002, 0xF008, 0xF003, 0xF004, 0xF009, 0xF00A}), types);
    const uint8_t* fdgg = bytes.data() + r[1].at;
    EXPECT_EQ(24u, r[1].length);
    // In order: the upper bound of the shape ids, the number of id clusters plus one, the shapes
    // saved, the drawings saved, and then the one cluster, which belongs to drawing 1 and has one
    // id used. Six words make the 24 bytes.
    EXPECT_EQ((std::vector<uint32_t>{1025, 2, 1, 1, 1, 1}),
              (std::vector<uint32_t>{LoadU32(fdgg), LoadU32(fdgg + 4), LoadU32(fdgg + 8), LoadU32(fdgg + 12),
                                     LoadU32(fdgg + 16), LoadU32(fdgg + 20)}));
    const uint8_t* fdg = bytes.data() + r[3].at;
    // The instance carries the drawing's number. The body has the count of shapes, here just the
    // patriarch, and the last id given out, 1024.
    EXPECT_EQ(1, r[3].instance);
    EXPECT_EQ(1u, LoadU32(fdg));
    EXPECT_EQ(1024u, LoadU32(fdg + 4));
    // Every container's length is what lies inside it.
    EXPECT_EQ(uint32_t(r[2].at - r[0].at - 8), r[0].length);
    // The drawing is the last container at the top, so its body runs to the end of the stream.
    EXPECT_EQ(uint32_t(bytes.size()) - uint32_t(r[2].at), r[2].length);
}

TEST(DrawingWriter, ATopLevelGroupAndItsMembers) {
    auto* group = new GroupObject();
    Shape* a = NewShape(kTypeRectangle, {0, 0, 600, 300});
    Shape* b = NewShape(kTypeRectangle, {600, 0, 1200, 300});
    group->AddMember(a);
    group->AddMember(b);
    // The group holds the members from here on, so the test gives up its own references and later
    // releases only the group.
    a->Release(), b->Release();
    group->AnchorChildren();
    DrawObject* objects[] = {group};
    const std::vector<uint8_t> bytes = Written(DrawingObjects{objects, 1});
    const std::vector<Record> r = Records(bytes.data(), int32_t(bytes.size()));
    std::vector<uint32_t> fspFlags;
    int childAnchors = 0;
    bool groupSpace = false;
    for (const Record& x : r) {
        // The flags are the second word of the body, after the id.
        if (x.type == 0xF00A) fspFlags.push_back(LoadU32(bytes.data() + x.at + 4));
        if (x.type == 0xF00F) ++childAnchors;
        // The body is left, top, right and bottom, so offset 8 is the right edge. The patriarch
        // has such a record too, which is why one match among them is enough.
        if (x.type == 0xF009 && LoadU32(bytes.data() + x.at + 8) == 10000) groupSpace = true;
    }
    ASSERT_EQ(4u, fspFlags.size());  // patriarch, group, two members
    // 0x1 marks a group and 0x4 the patriarch.
    EXPECT_EQ(0x5u, fspFlags[0]);
    // The mask keeps the bits for group 0x1, child 0x2, anchor 0x200 and shape type 0x800, and
    // leaves out others such as the flips. The group is anchored but is nobody's child; the
    // members are children with an anchor and a shape type.
    EXPECT_EQ(0x201u, fspFlags[1] & 0xA03);
    EXPECT_EQ(0xA02u, fspFlags[2] & 0xA03);
    EXPECT_EQ(0xA02u, fspFlags[3] & 0xA03);
    EXPECT_EQ(2, childAnchors);
    EXPECT_TRUE(groupSpace);
    group->Release();
}

// Objects written and read back: the attributes each kind carries are the
// same after the round trip.
TEST(DrawingWriter, ObjectsComeBackEqual) {
    // The order in which the objects go in matters, because the checks at the end reach the text
    // effect, the bitmap frame and the metafile frame by index.
    std::vector<DrawObject*> objects;
    Shape* box = NewShape(kTypeRectangle, {1200, 600, 3600, 1800});
    box->SetName(L"Box");
    box->fill.present = 1, box->fill.kind = kFillSolid, box->fill.color = RGB(255, 0, 0);
    box->line.present = 1, box->line.color = RGB(0, 0, 255), box->line.width = 30;
    objects.push_back(box);
    Shape* ellipse = NewShape(102, {0, 0, 2400, 1200});
    // The angle is in radians, here a quarter turn.
    ellipse->geometry.rotation = 3.14159265358979 / 2;
    ellipse->geometry.flipHorizontal = 1;
    // Rotation and flip were written straight into the geometry's fields, so what is worked out
    // from them has to be brought up to date by this call.
    ellipse->RecomputeGeometry();
    // An absent fill has to come back absent, so one object goes without.
    ellipse->fill.present = 0;
    ellipse->shadow.present = 1, ellipse->shadow.sets[0].offsetX = 50, ellipse->shadow.sets[0].offsetY = 50;
    ellipse->shadow.sets[0].color = RGB(0, 128, 0);
    objects.push_back(ellipse);
    DrawObject* effectObject = CreateDrawObject(kTypeTextEffect, 0);
    TextEffectObject* effect = AsTextEffect(effectObject);
    ASSERT_NE(nullptr, effect);
    effect->text.Assign(L"Caption");
    wcscpy(effect->attributes.fontName, L"Arial");
    effect->attributes.fontSize = 3600;
    effect->SetBounds({0, 2400, 4800, 3600});
    objects.push_back(effect);
    const std::string bmp = BmpFileBytes(8, 4);
    PictureRecord* picture = CreatePictureRecord(bmp.data(), int32_t(bmp.size()), kKindBmp, nullptr);
    ASSERT_NE(nullptr, picture);
    PictureFrameObject* frame = AsPictureFrame(CreateDrawObject(kTypePictureFrame, 0));
    ASSERT_NE(nullptr, frame);
    frame->SetPicture(picture, nullptr);
    frame->pictureAttributes.cropLeft = 2500;
    frame->SetBounds({0, 4000, 1200, 4600});
    objects.push_back(frame);
    uint8_t uid[16];
    // The UID is copied before the write, so the later check compares with the value the picture
    // had at the start.
    memcpy(uid, picture->uid, 16);
    const std::string wmf = BareWmfBytes();
    PictureRecord* metafile = CreatePictureRecord(wmf.data(), int32_t(wmf.size()), kKindWmf, nullptr);
    PictureFrameObject* drawing = AsPictureFrame(CreateDrawObject(kTypePictureFrame, 0));
    ASSERT_NE(nullptr, drawing);
    drawing->SetPicture(metafile, nullptr);
    drawing->SetBounds({2000, 4000, 3200, 4600});
    objects.push_back(drawing);
    // The size is asked for with null and then the bytes are fetched, again before the write, as
    // the measure for what comes back.
    std::vector<uint8_t> wmfBytes(size_t(GetPictureFileBytes(metafile, nullptr)));
    GetPictureFileBytes(metafile, wmfBytes.data());

    const std::vector<uint8_t> stream = Written(DrawingObjects{objects.data(), int32_t(objects.size())});
    const std::vector<DrawObject*> back = ReadBack(stream);
    // The loop indexes both vectors by the same number, so a different count has to end the test
    // here.
    ASSERT_EQ(objects.size(), back.size());
    for (size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objects[i]->GetTypeCode(), back[i]->GetTypeCode());
        RECT want, got;
        objects[i]->GetBounds(&want);
        back[i]->GetBounds(&got);
        EXPECT_NEAR(want.left, got.left, 1);
        EXPECT_NEAR(want.bottom, got.bottom, 1);
        EXPECT_EQ(objects[i]->ownFlipHorizontal, back[i]->ownFlipHorizontal);
        // The stream keeps an angle in degrees as 16.16 fixed point, 90 degrees being 0x005A0000,
        // so the double can't be expected back to the last bit.
        EXPECT_NEAR(objects[i]->geometry.rotation, back[i]->geometry.rotation, 1e-4);
        const Shape* s = AsShape(objects[i]);
        const Shape* t = AsShape(back[i]);
        if (s && t) {
            EXPECT_EQ(s->fill.present, t->fill.present);
            // The colour of an absent fill means nothing, so it is compared only where there is
            // one; line and shadow are treated the same way.
            if (s->fill.present) {
                EXPECT_EQ(s->fill.color, t->fill.color);
            }
            EXPECT_EQ(s->line.present, t->line.present);
            if (s->line.present) {
                EXPECT_EQ(s->line.color, t->line.color);
                EXPECT_EQ(s->line.width, t->line.width);
            }
            EXPECT_EQ(s->shadow.present, t->shadow.present);
            if (s->shadow.present) {
                EXPECT_EQ(s->shadow.sets[0].color, t->shadow.sets[0].color);
                EXPECT_NEAR(s->shadow.sets[0].offsetX, t->shadow.sets[0].offsetX, 1);
            }
        }
    }
    EXPECT_STREQ(L"Box", back[0]->Name());
    const TextEffectObject* text = AsTextEffect(back[2]);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(L"Caption", text->text.GetText());
    EXPECT_STREQ(L"Arial", text->attributes.fontName);
    EXPECT_EQ(3600, text->attributes.fontSize);
    // The bitmap travels as PNG with its UID; the metafile keeps its bytes.
    const PictureFrameObject* frameBack = AsPictureFrame(back[3]);
    ASSERT_NE(nullptr, frameBack);
    ASSERT_NE(nullptr, frameBack->picture);
    EXPECT_EQ(0, memcmp(uid, frameBack->picture->uid, 16));
    EXPECT_EQ(kKindPng, frameBack->picture->kind);
    // The bitmap was made 8 by 4, and its width has to outlast the change of format.
    EXPECT_EQ(8, frameBack->picture->width);
    EXPECT_EQ(2500, frameBack->pictureAttributes.cropLeft);
    const PictureFrameObject* drawingBack = AsPictureFrame(back[4]);
    ASSERT_NE(nullptr, drawingBack);
    ASSERT_NE(nullptr, drawingBack->picture);
    std::vector<uint8_t> wmfBack(size_t(GetPictureFileBytes(drawingBack->picture, nullptr)));
    GetPictureFileBytes(drawingBack->picture, wmfBack.data());
    EXPECT_EQ(wmfBytes, wmfBack);
    for (DrawObject* o : objects) o->Release();
    for (DrawObject* o : back) o->Release();
}

// A connector glued at one end: the rule names the glued shape and leaves
// the free end 0 with site -1; read back, the end is glued again.
TEST(DrawingWriter, ConnectorRulesNameTheGluedShapes) {
    Shape* box = NewShape(kTypeRectangle, {0, 0, 1200, 1200});
    ConnectorObject* c = AsConnector(CreateDrawObject(13, 0));
    ASSERT_NE(nullptr, c);
    c->SetBounds({1200, 600, 2400, 1800});
    // The pointer is put in by hand and no reference is taken with it, so the connector doesn't
    // keep the box alive.
    c->ends[0].object = box;
    c->ends[0].site = 2;
    // Ids are given in this order after the patriarch's 1024: the box gets 1025 and the connector
    // 1026, the numbers looked for in the rule.
    DrawObject* objects[] = {box, c};
    const std::vector<uint8_t> stream = Written(DrawingObjects{objects, 2});
    const std::vector<Record> r = Records(stream.data(), int32_t(stream.size()));
    // This will point into the vector above, which therefore must not change while the rule is in
    // use.
    const Record* rule = nullptr;
    for (const Record& x : r)
        if (x.type == 0xF012) rule = &x;
    ASSERT_NE(nullptr, rule);
    const uint8_t* b = stream.data() + rule->at;
    // The words are the rule's number, the shape at the first end, the shape at the second, the
    // connector, and the two sites. A free end has shape 0 and site -1, read here as 0xFFFFFFFF.
    EXPECT_EQ(1u, LoadU32(b));
    EXPECT_EQ(1025u, LoadU32(b + 4));
    EXPECT_EQ(0u, LoadU32(b + 8));
    EXPECT_EQ(1026u, LoadU32(b + 12));
    EXPECT_EQ(2u, LoadU32(b + 16));
    EXPECT_EQ(0xFFFFFFFFu, LoadU32(b + 20));
    const std::vector<DrawObject*> back = ReadBack(stream);
    ASSERT_EQ(2u, back.size());
    const ConnectorObject* joined = AsConnector(back[1]);
    ASSERT_NE(nullptr, joined);
    EXPECT_EQ(back[0], joined->ends[0].object);
    EXPECT_EQ(2, joined->ends[0].site);
    EXPECT_EQ(nullptr, joined->ends[1].object);
    // The box is released before the connector, so the bare pointer is cleared first; otherwise
    // the connector would be left pointing at a freed object.
    c->ends[0].object = nullptr;
    box->Release(), c->Release();
    for (DrawObject* o : back) o->Release();
}

TEST(DrawingWriter, CaptionsAsRtf) {
    MemoryWriter out;
    // A plain letter, a character above ASCII and the highest 16-bit value: the letter goes out as
    // it is, the others as their decimal codes, 8364 and 65535, both unsigned.
    WriteTextAsRtf(&out, L"a\u20AC\xFFFF");
    const uint8_t* bytes = nullptr;
    const int32_t n = out.GetData(&bytes, 0);
    const std::string text(reinterpret_cast<const char*>(bytes), size_t(n));
    // The length of 30 is given so that the zero byte at the end is part of the expected text; a
    // string made from the literal alone would stop at the 29 characters before it.
    EXPECT_EQ(std::string("{\\rtf1\\ansi a\\u8364 \\u65535 }\0", 30), text);
}

// Groups keep their members' shares, lines their direction and arrowheads,
// freeforms their vertices, preset shapes their adjust values, through a
// write and a read.
TEST(DrawingWriter, GeometryComesBackEqual) {
    auto* group = new GroupObject();
    Shape* left = NewShape(kTypeRectangle, {0, 0, 600, 300});
    Shape* right = NewShape(102, {600, 0, 1200, 600});
    group->AddMember(left);
    group->AddMember(right);
    left->Release(), right->Release();
    group->AnchorChildren();
    LineObject* line = AsLineObject(CreateDrawObject(kTypeLine, 0));
    ASSERT_NE(nullptr, line);
    line->SetBounds({0, 1000, 1200, 1600});
    line->ResetVertices();
    // Vertices are placed in the space of the object's own box, which runs from -1 to 1 on both
    // axes with y growing downwards, so (1, 1) is the bottom right corner whatever the bounds are.
    LineVertex* from = line->AddVertex(1, 1, nullptr, 0);  // bottom right to top left
    line->AddVertex(-1, -1, from, 0);
    line->line.present = 1, line->line.width = 20, line->line.endArrow = 1, line->line.endArrowWidth = 150;
    LineObject* freeform = AsLineObject(CreateDrawObject(kTypeFreeform, 0));
    ASSERT_NE(nullptr, freeform);
    freeform->SetBounds({0, 2000, 2400, 3200});
    freeform->ResetVertices();
    // Each call names the vertex that the new one follows and returns the new one, which is how
    // the chain is built. In these bounds the three points lie at (0, 2000), (2400, 2300) and
    // (1200, 3200).
    LineVertex* v = freeform->AddVertex(-1, -1, nullptr, 0);
    v = freeform->AddVertex(1, -0.5, v, 0);
    freeform->AddVertex(0, 1, v, 0);
    freeform->ClosePath(0);
    Shape* rounded = NewShape(101, {3000, 0, 4200, 600});
    ASSERT_NE(nullptr, rounded);
    rounded->SetAdjust(0, 0.25);
    DrawObject* objects[] = {group, line, freeform, rounded};
    const std::vector<DrawObject*> back = ReadBack(Written(DrawingObjects{objects, 4}));
    ASSERT_EQ(4u, back.size());

    ASSERT_EQ(kDrawGroupKind, back[0]->Kind());
    const GroupObject* members = static_cast<const GroupObject*>(back[0]);
    ASSERT_EQ(2, members->MemberCount());
    for (int i = 0; i < 2; ++i) {
        // A member's place is kept as its share of the group's box, so the anchors are compared
        // and not the bounds.
        const GroupAnchor& want = group->Member(i)->groupAnchor;
        const GroupAnchor& got = members->Member(i)->groupAnchor;
        EXPECT_EQ(group->Member(i)->GetTypeCode(), members->Member(i)->GetTypeCode());
        EXPECT_NEAR(want.left, got.left, 1e-4);
        EXPECT_NEAR(want.bottom, got.bottom, 1e-4);
    }

    const LineObject* lineBack = AsLineObject(back[1]);
    ASSERT_NE(nullptr, lineBack);
    ASSERT_NE(nullptr, lineBack->GetAttachedItem());
    // A line laid down only as its box would come back from the top left, with both values
    // negative; positive ones show that the direction was kept.
    EXPECT_GT(lineBack->GetAttachedItem()->x, 0);  // still from the right
    EXPECT_GT(lineBack->GetAttachedItem()->y, 0);
    EXPECT_EQ(20, lineBack->line.width);
    EXPECT_EQ(1, lineBack->line.endArrow);

    const LineObject* shapeBack = AsLineObject(back[2]);
    ASSERT_NE(nullptr, shapeBack);
    EXPECT_EQ(1, shapeBack->IsClosed());
    const LineVertex* a = freeform->GetAttachedItem();
    const LineVertex* b = shapeBack->GetAttachedItem();
    // The freeform is known to have three vertices, but the chain that came back may be shorter,
    // so it is tested at each step before it is read.
    for (int i = 0; i < 3; ++i, a = a->next, b = b->next) {
        ASSERT_NE(nullptr, b);
        EXPECT_NEAR(a->x, b->x, 1e-3);
        EXPECT_NEAR(a->y, b->y, 1e-3);
    }

    const Shape* roundedBack = AsShape(back[3]);
    ASSERT_NE(nullptr, roundedBack);
    EXPECT_EQ(101, roundedBack->GetTypeCode());
    EXPECT_NEAR(0.25, roundedBack->adjusts[0], 1e-6);
    for (DrawObject* o : objects) o->Release();
    for (DrawObject* o : back) o->Release();
}

// The Word writer: two pages give drawings 1 and 2 with shapes from 1025
// and 2049; the sink gets the group whole, then each drawing cut after
// every shape's client data; the pieces, each drawing after one label
// byte, read back as the two pages.
TEST(DrawingWriter, WordDrawingsWithTheirOwnShapeRanges) {
    DrawingContainer* container = NewDrawingContainer();
    ASSERT_NE(nullptr, container);
    // A colour set on the source container, to be found on the target's default attributes after
    // the round trip: it has to travel in the drawing group.
    container->defaultAttributes.fill.color = RGB(10, 20, 30);
    DrawingPage* main = NewDrawingPage(container);
    DrawingPage* header = NewDrawingPage(container);
    for (DrawingPage* page : {main, header}) {
        Shape* s = NewShape(kTypeRectangle, {0, 0, 600, 600});
        AddDrawingObject(page, s);
        s->Release();
    }
    // The main page now has two shapes and the header page one, so the two id ranges can be told
    // apart by their length as well.
    Shape* second = NewShape(102, {0, 0, 600, 600});
    AddDrawingObject(main, second);
    second->Release();
    struct Pieces {
        std::vector<uint8_t> bytes;
        int calls = 0, withClient = 0;
    };
    // The sink captures nothing, so it can be passed as a plain function; what it gathers goes
    // through the user pointer. Pieces are appended in the order of the calls, which puts the cut
    // drawing together again.
    auto sink = [](void* user, const uint8_t* bytes, int32_t n, const ShapeClientRecord* client, const void*,
                   const uint8_t*, int32_t, intptr_t) {
        auto* p = static_cast<Pieces*>(user);
        p->bytes.insert(p->bytes.end(), bytes, bytes + n);
        ++p->calls;
        if (client) ++p->withClient;
    };
    WordDrawingWriter writer(container);
    writer.AddPage(main, 0);
    writer.AddPage(header, 0);
    // Adding pages is not enough: the writer reports drawings only after Prepare, which comes once
    // the pages are known and before anything is written.
    EXPECT_EQ(0, writer.HasDrawings());
    writer.Prepare(1024);
    EXPECT_EQ(1, writer.HasDrawings());
    Pieces group, first, last;
    EXPECT_EQ(1, writer.WriteDrawingGroup(sink, &group));
    EXPECT_EQ(1, group.calls);
    EXPECT_EQ(1, writer.WriteDrawing(main, sink, &first));
    EXPECT_EQ(2, first.withClient);
    EXPECT_EQ(2, first.calls);  // two shapes; nothing follows the last client data
    EXPECT_EQ(1, writer.WriteDrawing(header, sink, &last));
    DrawingPage* stranger = NewDrawingPage(container);
    Pieces none;
    // This page was never added to the writer, so it is refused before the sink is called even
    // once.
    EXPECT_EQ(0, writer.WriteDrawing(stranger, sink, &none));
    EXPECT_EQ(0, none.calls);

    std::vector<uint8_t> stream = group.bytes;
    for (const Pieces* d : {&first, &last}) {
        // The label byte belongs to neither the group nor the drawings as the sink gets them, so
        // it is put before each drawing here, where the reader expects it.
        stream.push_back(0);
        stream.insert(stream.end(), d->bytes.begin(), d->bytes.end());
    }
    struct Seen {
        std::vector<std::vector<int32_t>> ids;
    } seen;
    auto keep = [](int32_t, DrawingPage* page, void* user) {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < page->count; ++i) ids.push_back(page->objects[i]->id);
        static_cast<Seen*>(user)->ids.push_back(ids);
    };
    DrawingContainer* target = NewDrawingContainer();
    MemoryReader reader(stream.data(), int32_t(stream.size()));
    ASSERT_EQ(1, dwParseWholeDocument(target, &reader, int32_t(stream.size()), nullptr, nullptr, nullptr, nullptr, keep,
                                      &seen, nullptr, nullptr, nullptr, nullptr, 1));
    // Each drawing takes its ids from its own block of 1024, and the patriarch has the first: 1024
    // and 2048 are used up, so the shapes start at 1025 and 2049.
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{1025, 1026}, {2049}}), seen.ids);
    EXPECT_EQ(RGB(10, 20, 30), target->defaultAttributes.fill.color);
    // The pages were made for the container, so they are deleted before it, the unused one
    // included.
    DeleteDrawingPage(stranger);
    DeleteDrawingPage(main);
    DeleteDrawingPage(header);
    DeleteDrawingContainer(target, 1);
    DeleteDrawingContainer(container, 1);
}

// A Word drawing's extra text frames follow the objects as text-box shapes
// of the provider's blocks, numbered on from the writer's counter and
// marked; a check box's caption reaches the sink as its form-control
// record.
TEST(DrawingWriter, ExtraTextFramesAndCaptionRecords) {
    DrawingContainer* container = NewDrawingContainer();
    DrawingPage* page = NewDrawingPage(container);
    DrawObject* box = CreateFormControl(kFormCheckBox);
    ASSERT_NE(nullptr, box);
    static_cast<FormControlObject*>(box)->caption.Assign(L"Agree");
    AddDrawingObject(page, box);
    box->Release();
    struct Seen {
        std::vector<uint8_t> bytes;
        std::wstring caption;
    } seen;
    auto sink = [](void* user, const uint8_t* bytes, int32_t n, const ShapeClientRecord*, const void* host,
                   const uint8_t*, int32_t, intptr_t) {
        // Bytes and caption are copied during the call, so nothing the writer passed in is needed
        // afterwards.
        auto* s = static_cast<Seen*>(user);
        s->bytes.insert(s->bytes.end(), bytes, bytes + n);
        // The text-box record of a caption type: the record, not a host item.
        if (host) s->caption = static_cast<const FormControlRecord*>(host)->caption;
    };
    // Stands in for the host's text frames: it sets the kind of the client record and marks the
    // block with the index plus one, so frame 0 gets 1 and frame 1 gets 2.
    auto provider = [](void*, int32_t index, ShapeClientRecord* client, uint8_t* host) {
        client->SetKind(6);
        host[0] = uint8_t(index + 1);
        return 1;
    };
    WordDrawingWriter writer(container);
    // The second argument is the number of extra text frames that the drawing gets after its
    // objects.
    writer.AddPage(page, 2);
    // The base for numbering the extra frames: 500 and two frames leave the counter at 502.
    writer.Prepare(500);
    ASSERT_EQ(1, writer.WriteDrawing(page, sink, &seen, provider, nullptr));
    EXPECT_EQ(L"Agree", seen.caption);
    // Text-box shapes (type 201): the box's own, 1025, then the two frames.
    std::vector<uint32_t> spids;
    const std::vector<uint8_t>& b = seen.bytes;
    // The search tries every byte offset and doesn't follow the records. Type, length and shape
    // type are tested together to keep out chance matches, and the 16 bytes cover the header and
    // the body, whose first word is the id.
    for (size_t at = 0; at + 16 <= b.size(); ++at)
        if (LoadU16(&b[at + 2]) == 0xF00A && LoadU32(&b[at + 4]) == 8 && (LoadU16(&b[at]) >> 4) == 201)
            spids.push_back(LoadU32(&b[at + 8]));
    EXPECT_EQ((std::vector<uint32_t>{1025, 1026, 1027}), spids);
    EXPECT_EQ(502, writer.extraFrameIds) << "the counter started at the base";
    DeleteDrawingPage(page);
    DeleteDrawingContainer(container, 1);
}
