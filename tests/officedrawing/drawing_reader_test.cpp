// The Office Drawing record reader: drawings into pages and groups, the
// order of the callbacks, and what damaged streams leave of a document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "base/ref_counted.h"
#include "drawing/draw_object.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/drawing_page.h"
#include "officedrawing/drawing_reader.h"
#include "tests/officedrawing/drawing_stream_builder.h"

namespace {

using namespace drawing_test;


// What the callbacks saw during one parse. The first two vectors get one entry for each page, in
// step; the third gets one for each callback of whatever kind, which is how the tests see their
// order.
struct Pages {
    std::vector<int32_t> indices;
    std::vector<std::string> trees;
    std::vector<std::string> calls;
};

// Writes the page's objects as trees with spaces between them: a shape beside a group of two gives
// "S G(S S)", a page without objects the empty string.
void KeepPage(int32_t index, DrawingPage* page, void* user) {
    Pages* pages = static_cast<Pages*>(user);
    pages->indices.push_back(index);
    std::string s;
    for (int i = 0; i < page->count; ++i) s += (i ? " " : "") + Tree(page->objects[i]);
    pages->trees.push_back(s);
    pages->calls.push_back("page");
}

int ClientCall(uint32_t id, ShapeClientRecord* client, intptr_t* text, intptr_t* data, int32_t*, ObjectRenderRecord* render,
               void* user) {
    // The kind of call is told from the pointers that are set, and the order of the tests matters:
    // a call with both client and data is not "client" but "text" or "ole", and "render" is
    // reached only when none of the others fit.
    std::string what = client && !data ? "client" : text ? "text" : data ? "ole" : render ? "render" : "?";
    if (text) *text = 0;  // no host item of ours
    static_cast<Pages*>(user)->calls.push_back(what + " " + std::to_string(id));
    return 1;
}

void PlacementCall(uint32_t id, ObjectRenderRecord*, void* user) {
    static_cast<Pages*>(user)->calls.push_back("place " + std::to_string(id));
}

// Notes the id, type and length but not the bytes. The type comes out in decimal, so an 8-byte
// record 0xF122 of shape 1025 reads "record 1025 61730 8".
void RecordCall(uint32_t id, uint16_t type, int32_t, uint16_t, const uint8_t*, int32_t length, void* user) {
    static_cast<Pages*>(user)->calls.push_back("record " + std::to_string(id) + " " + std::to_string(type) + " " +
                                               std::to_string(length));
}

// KeepPage is installed in either case, the other three callbacks only on request. All get the
// same Pages as their user pointer, so their calls land in one sequence.
int Parse(const Bytes& stream, Pages* pages, bool withCallbacks = false) {
    MemoryReader reader(stream.data(), int32_t(stream.size()));
    return dwParseWholeDocument(nullptr, &reader, int32_t(stream.size()), withCallbacks ? ClientCall : nullptr, pages,
                                withCallbacks ? PlacementCall : nullptr, pages, KeepPage, pages, nullptr, nullptr,
                                withCallbacks ? RecordCall : nullptr, pages, 1);
}

TEST(DrawingReader, DrawingsBecomePagesWithTheirGroupsInStreamOrder) {
    const Bytes stream = WordDrawingStream(
        DrawingGroup({}),
        {Drawing({Group(1024, {PlainShape(1025), Group(1026, {PlainShape(1027), Group(1028, {PlainShape(1029)}), PlainShape(1030)}), PlainShape(1031)},
                        true)}),
         Drawing({Group(2048, {PlainShape(2049)}, true)}), Drawing({Group(3072, {}, true)})});
    Pages pages;
    ASSERT_EQ(1, Parse(stream, &pages));
    // A drawing with an empty patriarch group still takes an index, here 2.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), pages.indices);
    ASSERT_EQ(3u, pages.trees.size());
    // The patriarch 1024 doesn't show, because its children are the page's own objects. The outer
    // G is group 1026 and the inner one 1028.
    EXPECT_EQ("S G(S G(S) S) S", pages.trees[0]);
    EXPECT_EQ("S", pages.trees[1]);
    EXPECT_EQ("", pages.trees[2]);  // only the patriarch: a page without objects
}

TEST(DrawingReader, CallbacksComeInRecordOrderThenForThePlacedObject) {
    // 0xF010, 0xF011 and 0xF00D are the client anchor, client data and client text box. They come
    // in this order so that the expected calls can be matched with them one by one; 0xF122 has a
    // body and 0xF123 has none, to show both cases of the record callback.
    const Bytes shape = Container(0xF004, {Fsp(1, 1025, 0xA02), ChildAnchor(0, 0, 10, 10), Record(0xF010, 0, Words({0})),
                                           Record(0xF011, 0, {}), Record(0xF00D, 0, Words({0x10000})),
                                           Record(0xF122, 0, Words({7, 8})), Record(0xF123, 0, {})});
    const Bytes stream = WordDrawingStream(DrawingGroup({}), {Drawing({Group(1024, {shape}, true)})});
    Pages pages;
    // The placement callback is expected twice: first in its turn among the shape's records, then
    // again after "render", once the records are done. The page comes last, after its objects.
    ASSERT_EQ(1, Parse(stream, &pages, true));
    // An empty unknown record reaches no callback.
    EXPECT_EQ((std::vector<std::string>{"place 1025", "client 1025", "text 1025", "record 1025 61730 8", "render 1025",
                                        "place 1025", "page"}),
              pages.calls);
}

TEST(DrawingReader, ADrawingWithoutGroupMakesNoPage) {
    Pages pages;
    const Bytes stream = WordDrawingStream(DrawingGroup({}), {Drawing({PlainShape(5)}), Drawing({Group(9, {PlainShape(10)}, true)})});
    ASSERT_EQ(1, Parse(stream, &pages));
    // The lone shape's drawing uses up no index, unlike one with an empty patriarch: the second
    // drawing becomes page 0.
    EXPECT_EQ((std::vector<int32_t>{0}), pages.indices);
    EXPECT_EQ("S", pages.trees[0]);
}

TEST(DrawingReader, EmptyInputAndClipboardStreams) {
    Pages pages;
    // No bytes at all count as success without a page, whereas a stream that breaks off inside a
    // container gives 0.
    EXPECT_EQ(1, Parse({}, &pages));
    EXPECT_TRUE(pages.calls.empty());

    // This form has no prefix byte between the drawing group and the drawing, so it is joined with
    // Concat and read by dwParseWholeEscherStream, which fills a list instead of calling back with
    // pages.
    const Bytes clip = Concat({DrawingGroup({}), Drawing({Group(1, {PlainShape(2), PlainShape(3)}, true)})});
    MemoryReader reader(clip.data(), int32_t(clip.size()));
    ObjectList list;
    ASSERT_EQ(1, dwParseWholeEscherStream(&reader, int32_t(clip.size()), nullptr, &list));
    EXPECT_EQ(2, GetObjectListCount(&list));

    // Cut inside the last container: nothing is appended.
    Bytes cut(clip.begin(), clip.end() - 5);
    MemoryReader cutReader(cut.data(), int32_t(cut.size()));
    ObjectList none;
    // Shape 2 lies whole in the cut stream and yet doesn't reach the list: a failed read leaves
    // the caller's list as it was.
    EXPECT_EQ(0, dwParseWholeEscherStream(&cutReader, int32_t(cut.size()), nullptr, &none));
    EXPECT_EQ(0, GetObjectListCount(&none));
}

// A shape container whose length claims `extra` more bytes than it has.
Bytes LongShape(uint32_t id, uint32_t extra) {
    // Only the length field, bytes 4 to 7 with the lowest first, is changed; no bytes are added. A
    // plain shape has a body of 16 + 24 = 40 bytes, so with 4000 extra the header claims 4040.
    Bytes s = PlainShape(id);
    const uint32_t length = uint32_t(s.size() - 8) + extra;
    s[4] = uint8_t(length), s[5] = uint8_t(length >> 8), s[6] = uint8_t(length >> 16), s[7] = uint8_t(length >> 24);
    return s;
}

// A group nested `depth` deep around one shape, written outside in.
Bytes Nest(int depth) {
    const Bytes inner = PlainShape(7);
    const Bytes groupShape = Container(0xF004, {Fspgr(0, 0, 10, 10), Fsp(0, 100, 0x203)});
    std::vector<uint32_t> sizes(size_t(depth) + 1);
    sizes[0] = uint32_t(inner.size());
    // An entry is the full size of that many nested groups, header included. Each level adds a
    // group shape of 48 bytes and a group header of 8: the bare shape has 48 bytes, one level
    // makes 104, two make 160.
    for (int i = 0; i < depth; ++i) sizes[size_t(i) + 1] = sizes[size_t(i)] + uint32_t(groupShape.size()) + 8;
    Bytes out;
    // With the sizes known beforehand, the headers go out from the outermost inwards in one pass.
    // Wrapping a finished record at each level would copy the whole nest every time.
    for (int i = depth; i > 0; --i) {
        // A record header by hand: version 0xF with instance 0, the type of a group container, and
        // the length of the body without these 8 bytes.
        Put16(&out, 0xF), Put16(&out, 0xF003), Put32(&out, sizes[size_t(i)] - 8);
        out.insert(out.end(), groupShape.begin(), groupShape.end());
    }
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

TEST(DrawingReader, DamagedRecordsCostTheirContainerNeverTheDocument) {
    struct Case {
        const char* name;
        Bytes stream;
        int result;
        std::vector<std::string> trees;
    };
    // The instance claims 3 properties, which at 6 bytes each need 18, while the body has 4.
    const Bytes cutFopt = Container(0xF004, {Fsp(1, 50, 0xA02), Record(0xF00B, 3, Words({0x00040004}))});
    // The body of this record is an id and a flags word, 8 bytes; only the id is there.
    const Bytes shortFsp = Container(0xF004, {Record(0xF00A, 1, Words({51}))});
    // The fixed part of a store entry takes 36 bytes, of which 20 are given.
    const Bytes badFbse = Record(0xF001, 0, Record(0xF007, 0, Bytes(20, 0)), 0xF);
    // 4095 claimed entries would take 24570 bytes, against 12 in the body.
    const Bytes hugeFopt = Container(0xF004, {Fsp(1, 52, 0xA02), Record(0xF00B, 0xFFF, Bytes(12, 0))});
    const Bytes strangeTop = Record(0xF00B, 0, {});
    // The first five cases keep the result 1 and lose only the damaged shape, group or store. In
    // the last two the top level itself can't be followed, so the result is 0 and no page is
    // delivered.
    const Case cases[] = {
        {"property table cut short: that shape alone is lost", WordDrawingStream(DrawingGroup({}),
            {Drawing({Group(1, {PlainShape(2), cutFopt, PlainShape(3)}, true)})}), 1, {"S S"}},
        {"fixed body cut short", WordDrawingStream(DrawingGroup({}),
            {Drawing({Group(1, {shortFsp, PlainShape(3)}, true)})}), 1, {"S"}},
        {"entry count past the record", WordDrawingStream(DrawingGroup({}),
            {Drawing({Group(1, {hugeFopt, PlainShape(3)}, true)})}), 1, {"S"}},
        {"child longer than its group: the group goes, its siblings stay", WordDrawingStream(DrawingGroup({}),
            {Drawing({Group(1, {PlainShape(2), Group(4, {LongShape(5, 4000)}), PlainShape(6)}, true)})}), 1, {"S S"}},
        {"store entry cut short: the store is abandoned, the drawings read",
            WordDrawingStream(DrawingGroup({badFbse}), {Drawing({Group(1, {PlainShape(2)}, true)})}), 1, {"S"}},
        {"unknown record at the top", Concat({DrawingGroup({}), Bytes{0}, strangeTop}), 0, {}},
        {"stream ends inside a drawing", [] {
             Bytes s = WordDrawingStream(DrawingGroup({}), {Drawing({Group(1, {PlainShape(2)}, true)})});
             s.resize(s.size() - 3);
             return s;
         }(), 0, {}},
    };
    for (const Case& c : cases) {
        Pages pages;
        EXPECT_EQ(c.result, Parse(c.stream, &pages)) << c.name;
        EXPECT_EQ(c.trees, pages.trees) << c.name;
    }
}

// Connector 12 runs from shape 10 (site 2) to shape 11 (site 0); the second
// rule names an end that is no shape, and the third a connector that is
// none.
TEST(DrawingReader, ConnectorRulesGlueTheEnds) {
    // The six words of a rule are its number, the shapes at the first and second end, the
    // connector, and the sites at the two ends. The third rule names rectangle 10 as its
    // connector, and the parse must still succeed.
    const Bytes rules = Container(0xF005, {Record(0xF012, 0, Words({1, 10, 11, 12, 2, 0})),
                                           Record(0xF012, 0, Words({2, 10, 99, 13, 1, 3})),
                                           Record(0xF012, 0, Words({3, 10, 11, 10, 0, 0}))});
    const Bytes stream = WordDrawingStream(
        DrawingGroup({}), {Drawing({Group(1, {PlainShape(10), PlainShape(11), PlainShape(12, 32), PlainShape(13, 34)}, true), rules})});
    // The pointers are kept without a reference, so after the parse they may be tested for null
    // but not followed.
    struct Ends {
        const DrawObject* glued[2][2];
        int32_t sites[2][2];
    } ends = {};
    auto keep = [](int32_t, DrawingPage* page, void* user) {
        Ends* e = static_cast<Ends*>(user);
        // An ASSERT in here leaves only this callback, not the test. Slots not yet filled then
        // stay zero, and the checks after the parse meet them.
        ASSERT_EQ(4, page->count);
        for (int k = 0; k < 2; ++k) {
            // The page keeps stream order, so objects 2 and 3 are the connectors 12 and 13.
            const ConnectorObject* c = AsConnector(page->objects[2 + k]);
            ASSERT_TRUE(c);
            for (int end = 0; end < 2; ++end) {
                e->glued[k][end] = c->ends[end].object;
                e->sites[k][end] = c->ends[end].site;
            }
            // Connector 13 was written with shape type 34; in the page it has type code 14 and one
            // bend.
            if (k == 1) {
                EXPECT_EQ(14, c->GetTypeCode());
                EXPECT_EQ(1, c->bendCount);
            }
        }
        // The glued ends are compared with the page's objects here, while the page is at hand.
        EXPECT_EQ(page->objects[0], e->glued[0][0]);
        EXPECT_EQ(page->objects[1], e->glued[0][1]);
        EXPECT_EQ(page->objects[0], e->glued[1][0]);
    };
    MemoryReader reader(stream.data(), int32_t(stream.size()));
    ASSERT_EQ(1, dwParseWholeDocument(nullptr, &reader, int32_t(stream.size()), nullptr, nullptr, nullptr, nullptr, keep,
                                      &ends, nullptr, nullptr, nullptr, nullptr, 1));
    EXPECT_EQ(2, ends.sites[0][0]);
    EXPECT_EQ(0, ends.sites[0][1]);
    EXPECT_EQ(1, ends.sites[1][0]);
    EXPECT_EQ(nullptr, ends.glued[1][1]);  // shape 99 is none
}

TEST(DrawingReader, NestingPastTheBoundIsPassedOverWithoutDeepeningTheStack) {
    Pages pages;
    // A reader that called itself for each level would need 20000 nested calls here. The nest
    // takes 20000 x 56 + 48 = 1120048 bytes.
    ASSERT_EQ(1, Parse(WordDrawingStream(DrawingGroup({}), {Drawing({Group(1, {Nest(20000), PlainShape(3)}, true)})}), &pages));
    ASSERT_EQ(1u, pages.trees.size());
    const std::string& tree = pages.trees[0];
    EXPECT_EQ("G(", tree.substr(0, 2));
    EXPECT_EQ(" S", tree.substr(tree.size() - 2));  // the sibling after the deep group
    // Each group made adds three characters, "G(" and ")", so a tree this short has at most 65
    // groups.
    EXPECT_LT(tree.size(), 200u);                     // groups below the bound were not made
}

}  // namespace

// The drawing group's default properties become the container's default
// attributes; a drawing's background shape becomes its page's background
// fill; objects without names, or with one already taken, get names.
TEST(DrawingReader, DefaultsBackgroundAndNamesReachTheContainerAndThePage) {
    DrawingContainer* container = NewDrawingContainer();
    ASSERT_NE(nullptr, container);
    struct Seen {
        COLORREF background = 0;
        int present = 0;
        std::vector<std::wstring> names;
    } seen;
    auto keep = [](int32_t, DrawingPage* page, void* user) {
        Seen* s = static_cast<Seen*>(user);
        s->present = page->Background().present;
        s->background = page->Background().color;
        // Names are copied into strings that outlast the page. A missing name is stored as an
        // empty one, which the checks below refuse.
        for (int i = 0; i < page->count; ++i) s->names.push_back(page->objects[i]->Name() ? page->objects[i]->Name() : L"");
    };
    // Property 0x0181 is the fill colour with red in the lowest byte, so 0x00FF0000 is blue.
    // 0x01BF switches the fill on: the low half holds the value, the high half says that it is
    // set. Flag 0x400 within 0xC00 marks the shape as the background.
    const Bytes background = Container(0xF004, {Fsp(1, 1025, 0xC00), Fopt({{0x0181, 0x00FF0000}, {0x01BF, 0x00100010}})});
    const Bytes stream = WordDrawingStream(
        DrawingGroup({Fopt({{0x0181, 0x000000FF}, {0x01C0, 0x0000FF00}})}),
        {Drawing({Group(1024, {PlainShape(1026), PlainShape(1027)}, true), background})});
    MemoryReader reader(stream.data(), int32_t(stream.size()));
    ASSERT_EQ(1, dwParseWholeDocument(container, &reader, int32_t(stream.size()), nullptr, nullptr, nullptr, nullptr, keep,
                                      &seen, nullptr, nullptr, nullptr, nullptr, 1));
    // 0x000000FF under 0x0181 is a red fill; 0x0000FF00 under 0x01C0, the line colour, is a green
    // line.
    EXPECT_EQ(RGB(255, 0, 0), container->defaultAttributes.fill.color);
    EXPECT_EQ(RGB(0, 255, 0), container->defaultAttributes.line.color);
    EXPECT_EQ(1, seen.present);
    EXPECT_EQ(RGB(0, 0, 255), seen.background);
    // Only shapes 1026 and 1027 are objects of the page; the background shape went into its fill
    // and is not among them.
    ASSERT_EQ(2u, seen.names.size());
    EXPECT_FALSE(seen.names[0].empty());
    EXPECT_FALSE(seen.names[1].empty());
    // Neither shape has a name in the stream, so both names were given during the read and have to
    // differ.
    EXPECT_NE(seen.names[0], seen.names[1]);
    DeleteDrawingContainer(container, 1);
}
