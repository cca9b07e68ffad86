// Shapes into drawing objects: the choice of object, placement, text-box
// settings, the four attribute records and freeform paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "drawing/host/drawing_host.h"
#include "drawing/host/tracking_records.h"
#include "officedrawing/blip_store.h"
#include "officedrawing/preset_mapping.h"
#include "officedrawing/shape_objects.h"
#include "officedrawing/shape_properties.h"
#include "pictures/picture_record.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/picture_frame.h"
#include "drawing/objects/text_effect.h"
#include "shapes/shape.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/test_paths.h"

namespace {

// Fills a ShapePropertySet by hand, passes it to ShapePropertiesToObject or ImportPresetShape, and
// checks the drawing object that comes back. Most inputs are raw values of the file format, so the
// expected numbers also pin down the unit conversions. An object that is returned goes into a
// Made, whose destructor gives up the reference even when an ASSERT leaves the test early. Linked
// pictures also need a host and a prompt, which are replaced by callbacks that keep their state in
// statics and globals. One test goes further and paints the objects, then checks single pixels.
struct Made {
    DrawObject* object;
    explicit Made(DrawObject* o) : object(o) {}
    ~Made() {
        if (object) object->Release();
    }
    Shape* shape() const { return AsShape(object); }
};

// Fills a property array as if read from a file. With size 4 two values make one element, so eight
// values give four vertices; with size 2 each value is an element of its own. Count and element
// size must be stored before Allocate, which takes no arguments, and data is only fetched after
// it.
void SetArray(ComplexArray* array, uint16_t size, std::initializer_list<uint32_t> values) {
    array->count = uint16_t(values.size() / (size == 2 ? 1 : 2));
    array->allocated = array->count;
    array->elementSize = size;
    array->Allocate();
    uint8_t* p = array->data;
    for (uint32_t v : values) StoreU16(p, uint16_t(v)), p += 2;  // 16-bit codes, or vertices of 2 x 16 bits
}

TEST(ShapeObjects, PlacementAndTextBoxSettings) {
    ShapePropertySet set;
    set.spt = 1;
    set.shapeFlags = fsp::fFlipH;
    set.anchorKind = 1;
    // The anchor counts 100000 to the inch and the objects 1200, so 100000 becomes 1200 and 50000
    // becomes 600.
    const int32_t anchor[4] = {0, 0, 100000, 50000};
    memcpy(set.anchorRect, anchor, sizeof anchor);
    // Angles are 16.16 fixed-point degrees: 0x5A in the high half is 90 degrees, which the object
    // holds as minus half pi radians.
    set.Slot(prop::rotation)->Set(0x5A0000);
    set.Slot(prop::txflTextFlow)->Set(2);
    set.Slot(prop::cdirFont)->Set(1);
    set.Slot(prop::anchorText)->Set(4);
    set.name.Assign(L"Frame 1");
    Made m(ShapePropertiesToObject(&set, nullptr));
    ASSERT_TRUE(m.shape());
    EXPECT_EQ(100, m.shape()->GetTypeCode());
    EXPECT_EQ(1200, m.object->bounds.right);
    EXPECT_EQ(600, m.object->bounds.bottom);
    EXPECT_NEAR(-3.14159265359 / 2, m.object->geometry.rotation, 1e-9);  // the objects turn the other way
    EXPECT_EQ(1, m.object->geometry.flipHorizontal);
    // An inch is 914400 EMU and 1200 object units, so one unit is 762 EMU and 91440 / 762 gives
    // 120.
    EXPECT_EQ(120, m.object->textMargins[0]);  // the default 91440 EMU
    EXPECT_EQ(1, m.object->textDirection);
    EXPECT_EQ(1, m.object->verticalAnchor);
    EXPECT_STREQ(L"Frame 1", m.object->Name());
    // No wrap distance is set above, so this is a default too: 150 units, an eighth of an inch.
    EXPECT_EQ(150, m.object->wrapDistances[0]);
    // Defaults of the attributes: a white solid fill, a black line of 13.
    EXPECT_EQ(1, m.shape()->fill.present);
    EXPECT_EQ(kFillSolid, m.shape()->fill.kind);
    EXPECT_EQ(RGB(255, 255, 255), m.shape()->fill.color);
    EXPECT_EQ(0, m.shape()->fill.transparency);
    EXPECT_EQ(90, m.shape()->fill.angle);
    EXPECT_EQ(1, m.shape()->line.present);
    // The format's default line width of 9525 EMU is 12.5 units, which rounds up to 13.
    EXPECT_EQ(13, m.shape()->line.width);
    EXPECT_EQ(0, m.shape()->shadow.present);
    EXPECT_EQ(0, m.shape()->volume.present);
}

TEST(ShapeObjects, ChildAnchorsAndGroups) {
    ShapePropertySet group;
    // The group flag decides the kind of object, although the shape type set below is that of a
    // rectangle.
    group.shapeFlags = fsp::fGroup | fsp::fChild;
    group.spt = 1;
    Made g(ShapePropertiesToObject(&group, nullptr));
    ASSERT_TRUE(g.object);
    EXPECT_EQ(kDrawGroupKind, g.object->Kind());

    ShapePropertySet child;
    child.spt = 1;
    child.anchorKind = 2;
    const int32_t space[4] = {100, 100, 300, 500}, anchor[4] = {150, 100, 300, 300};
    memcpy(child.groupRect, space, sizeof space);
    memcpy(child.anchorRect, anchor, sizeof anchor);
    Made c(ShapePropertiesToObject(&child, nullptr));
    ASSERT_TRUE(c.object);
    // A child's anchor becomes fractions of its group's rectangle, here 200 wide and 400 high from
    // (100, 100). Left is (150 - 100) / 200 = 0.25 and bottom is (300 - 100) / 400 = 0.5.
    EXPECT_DOUBLE_EQ(0.25, c.object->groupAnchor.left);
    EXPECT_DOUBLE_EQ(0.0, c.object->groupAnchor.top);
    EXPECT_DOUBLE_EQ(1.0, c.object->groupAnchor.right);
    EXPECT_DOUBLE_EQ(0.5, c.object->groupAnchor.bottom);

    ShapePropertySet skipped;
    skipped.spt = 1;
    // This client flag alone suppresses the object; the same shape type without it gives a
    // rectangle in the tests around.
    skipped.client.SetFlags(0x20);
    EXPECT_EQ(nullptr, ShapePropertiesToObject(&skipped, nullptr));
    ShapePropertySet empty;
    // Type 0 has no preset outline, and without vertices there is nothing to build. FreeformPaths
    // shows the same type with vertices.
    empty.spt = 0;
    EXPECT_EQ(nullptr, ShapePropertiesToObject(&empty, nullptr));
}

TEST(ShapeObjects, AttributeRecordsFromProperties) {
    ShapePropertySet set;
    set.spt = 1;
    set.Slot(prop::fillType)->Set(7);
    set.Slot(prop::fillColor)->Set(0x0000FF);
    set.Slot(prop::fillBackColor)->Set(0x00FF00);
    set.Slot(prop::fillFocus)->Set(-50);
    set.Flag(flag::f3D).Set(1);
    set.Flag(flag::fShadow).Set(1);
    set.Slot(prop::shadowType)->Set(1);
    set.Slot(prop::lineEndArrowhead)->Set(1);
    set.Slot(prop::hspMaster)->Set(5);
    Made m(ShapePropertiesToObject(&set, nullptr));
    ASSERT_TRUE(m.shape());
    const Shape& s = *m.shape();
    EXPECT_EQ(kFillLinear, s.fill.kind);
    EXPECT_EQ(0, s.fill.centerX);
    EXPECT_EQ(0, s.fill.centerY);
    // The two colours change places, not the bytes within them: the back colour 0x00FF00 becomes
    // the first colour and the fill colour 0x0000FF the second.
    EXPECT_EQ(COLORREF(0x00FF00), s.fill.color);  // swapped
    EXPECT_EQ(COLORREF(0x0000FF), s.fill.color2);
    EXPECT_EQ(0, s.line.present);  // 3-D removes the line
    EXPECT_EQ(2, s.line.endArrow);
    EXPECT_EQ(1, s.volume.present);
    EXPECT_EQ(0, s.volume.lights[1].angleB);
    EXPECT_EQ(2, s.shadow.layerCount);
    EXPECT_EQ(0, s.shadow.sets[1].offsetX);
    // The format's default shadow offset of 25400 EMU is 33.3 units, kept as 33.
    EXPECT_EQ(33, s.shadow.sets[0].offsetX);
    // The mask is compared as a whole, so a bit set in excess fails the test just as a missing one
    // does.
    EXPECT_EQ(kAttrFillKind | kAttrFillColor | kAttrFillColor2 | kAttrFillGradient | kAttrLineCompound |
                  kAttrShadowOn | kAttrVolumeOn,
              s.attributeMask);

    ShapePropertySet patterned;
    patterned.spt = 1;
    // No fill type is set: the pattern number by itself turns the fill into a pattern, named by
    // the 16-byte ID of a built-in one.
    patterned.Slot(prop::clwPattern)->Set(4);
    Made p(ShapePropertiesToObject(&patterned, nullptr));
    ASSERT_TRUE(p.shape());
    EXPECT_EQ(kFillPattern, p.shape()->fill.kind);
    EXPECT_EQ(0, memcmp(GetBuiltInPatternID(46), p.shape()->fill.pictureId, 16));
}

TEST(ShapeObjects, PictureFramesTakeTheirPictureAndSettings) {
    BlipStore blips;
    static const uint8_t kBytes[10] = {};
    PictureRecord* picture = CreatePictureRecord(kBytes, sizeof kBytes, kKindBmp, nullptr);
    ASSERT_LE(0, blips.AddPicture(picture, 0));
    ShapePropertySet set;
    set.spt = 75;
    // Picture numbers in the properties start at 1 and the store's at 0, so 1 means GetPicture(0),
    // and 0 is left to mean no picture.
    set.Slot(prop::pib)->Set(1);
    // Crops are 16.16 fractions of the picture: 0x4000 / 0x10000 is a quarter, which the frame
    // holds as 2500 ten-thousandths.
    set.Slot(prop::cropFromLeft)->Set(0x4000);
    set.Flag(flag::pictureGray).Set(1);
    Made m(ShapePropertiesToObject(&set, &blips));
    PictureFrameObject* frame = AsPictureFrame(m.object);
    ASSERT_TRUE(frame);
    EXPECT_EQ(17, frame->GetTypeCode());
    EXPECT_EQ(blips.GetPicture(0), frame->picture);
    EXPECT_EQ(2500, frame->pictureAttributes.cropLeft);
    EXPECT_EQ(1, frame->pictureAttributes.colourMode);
    EXPECT_EQ(0, frame->line.present);  // no line asked for

    // Not drawn on a canvas: a rectangle.
    ShapePropertySet plain;
    plain.spt = 75;
    // The property has to be set explicitly, even to 0, to get the canvas; the set before leaves
    // it alone and yields an ordinary picture frame.
    plain.Slot(prop::fNoDrawCanvas)->Set(0);
    Made r(ShapePropertiesToObject(&plain, &blips));
    ASSERT_TRUE(r.shape());
    EXPECT_EQ(100, r.shape()->GetTypeCode());
    // The conversion writes to the set it is given: type 75 has become 1. Use a fresh set for each
    // conversion.
    EXPECT_EQ(1, plain.spt);
    EXPECT_EQ(1, r.object->canvas);
    EXPECT_EQ(0, m.object->canvas);
}

namespace {

// The host of a document at a path, with the flag that asks no more about
// missing pictures (requests 69, 97 and 96).
struct LinkHost {
    // The host calls Answer as a plain function without an object, so all it reads or changes must
    // be static.
    static std::wstring document;
    static int flag, sets;
    // Member initializers run before the constructor's body, so this captures the previous host
    // before the body installs the new one. The destructor can then put it back.
    DrawingHostSetup saved = HostCopySetup();
    LinkHost() {
        DrawingHostSetup setup = {};
        setup.callback = Answer;
        InstallDrawingHost(&setup);
        flag = sets = 0;
    }
    ~LinkHost() { InstallDrawingHost(&saved); }
    static intptr_t Answer(DrawContext*, int code, intptr_t p, intptr_t) {
        if (code == kHostGetDocumentPath) wcscpy(reinterpret_cast<wchar_t*>(p), document.c_str());
        if (code == kHostGetDocumentNotice) return flag;
        if (code == kHostSetDocumentNotice) flag = int(p), ++sets;
        return 0;
    }
};
std::wstring LinkHost::document;
int LinkHost::flag = 0, LinkHost::sets = 0;

struct Prompted {
    std::vector<std::wstring> names;
    std::vector<int> answers;
};
Prompted gPrompted;

// Stands in for the dialog: notes the name asked about and hands out the prepared answers in
// order, then 0 once they run out.
int RecordPrompt(HWND, const wchar_t* document, const wchar_t* name) {
    EXPECT_EQ(LinkHost::document, document);
    gPrompted.names.push_back(name);
    const int answer = gPrompted.answers.empty() ? 0 : gPrompted.answers.front();
    if (!gPrompted.answers.empty()) gPrompted.answers.erase(gPrompted.answers.begin());
    return answer;
}

}  // namespace

// A linked picture (pibFlags 6) is looked for as the shape names it: ".\"
// from the document's folder, a name without a drive on the document's
// drive or in its folder, and last by its file name beside the document.
// Only a file that passes the links' check is opened. One found nowhere
// leaves the frame without picture and its name as given, and the user is
// asked until the answer 2 says to ask no more.
TEST(ShapeObjects, LinkedPicturesAreLookedForBesideTheDocument) {
    ScratchFolder scratch;
    const std::wstring folder = scratch.File(L"docs");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::string bmp = BmpFileBytes(4, 2);
    FILE* f = _wfopen((folder + L"\\pic.bmp").c_str(), L"wb");
    ASSERT_NE(nullptr, f);
    fwrite(bmp.data(), 1, bmp.size(), f);
    fclose(f);
    const std::wstring found = folder + L"\\pic.bmp";
    LinkHost host;
    LinkHost::document = folder + L"\\a.doc";
    SetMissingPicturePrompt(RecordPrompt);
    gPrompted = {};
    // The first question is answered with 1 and the second with 2, so the order of the cases below
    // matters: one moved or added may take an answer meant for another.
    gPrompted.answers = {1, 2};
    // The source is the name the frame ends up with. A leading ".\" is replaced by the document's
    // folder even if the file is missing, and a name from another drive by the place where the
    // file was found. Plain and rooted names stay as given although their picture was loaded.
    struct Case {
        std::wstring name, source;
        bool picture;
    } cases[] = {
        {L".\\pic.bmp", found, true},
        {L"pic.bmp", L"pic.bmp", true},
        {found.substr(2), found.substr(2), true},      // from the root, without the drive
        {L"Q:\\elsewhere\\pic.bmp", found, true},  // gone from there, found beside the document
        {L"missing.bmp", L"missing.bmp", false},     // asked, answer 1
        {L".\\gone.bmp", folder + L"\\gone.bmp", false},  // asked, answer 2
        {L"Q:\\gone.bmp", L"Q:\\gone.bmp", false},  // not asked again
        {L"nul", L"nul", false},  // a device is no picture file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name.c_str());
        ShapePropertySet set;
        set.spt = 75;
        // Neither a picture number nor a store is given, so the picture can only come from the
        // file named.
        set.Slot(prop::pibFlags)->Set(6);
        set.pictureName.Assign(c.name.c_str());
        Made m(ShapePropertiesToObject(&set, nullptr));
        PictureFrameObject* frame = AsPictureFrame(m.object);
        ASSERT_TRUE(frame);
        EXPECT_EQ(c.picture, frame->picture != nullptr);
        EXPECT_EQ(c.source, std::wstring(frame->sourceName.GetText() ? frame->sourceName.GetText() : L""));
    }
    SetMissingPicturePrompt(nullptr);
    // Six names before the device are tried, yet only two are asked about. The second appears with
    // its full path because ".\" is resolved before the question.
    EXPECT_EQ((std::vector<std::wstring>{L"missing.bmp", folder + L"\\gone.bmp"}), gPrompted.names);
    // Only the answer 2 is stored with the host, once and as 1; the answer 1 leaves the flag
    // alone, or gone.bmp would not have been asked about.
    EXPECT_EQ(1, LinkHost::sets);
    EXPECT_EQ(1, LinkHost::flag);
}

TEST(ShapeObjects, FreeformPaths) {
    struct Case {
        const char* name;
        int32_t path;
        std::initializer_list<uint32_t> vertices;
        std::initializer_list<uint32_t> segments;
        size_t nodes;  // 0: no object
        int closed;
    };
    // The eight vertices of the closed curve give three nodes: a start point and two curves of
    // three vertices each use seven, and the eighth adds none. An unknown code rejects the whole
    // path, while a list that asks for four points when two are given keeps those two.
    const Case cases[] = {
        {"closed polygon", 1, {0, 0, 21600, 0, 21600, 21600, 0, 21600}, {}, 4, 1},
        {"closed curve", 3, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}, {}, 3, 1},
        {"segments", 4, {0, 0, 21600, 21600}, {0x4000, 0xAE00, 0x0001, 0xAE00, 0x6001, 0x8000}, 2, 1},
        {"unknown segment code", 4, {0, 0, 21600, 21600}, {0x4000, 0xAE00, 0x0002, 0xAE00, 0x8000}, 0, 0},
        {"more points asked for than given", 4, {0, 0, 21600, 21600},
         {0x4000, 0, 0x0001, 0, 0x0001, 0, 0x0001, 0, 0x8000}, 2, 0},
        {"one vertex", 1, {0, 0}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        ShapePropertySet set;
        set.spt = 0;
        set.Slot(prop::shapePath)->Set(c.path);
        SetArray(&set.vertices, 4, c.vertices);
        // Cases without segment codes leave the array untouched, so the path property alone
        // decides how the vertices join.
        if (c.segments.size()) SetArray(&set.segmentInfo, 2, c.segments);
        Made m(ShapePropertiesToObject(&set, nullptr));
        const LineObject* line = AsLineObject(m.object);
        // A missing object counts as zero nodes here, which is how the table marks paths that must
        // be refused.
        EXPECT_EQ(c.nodes, line ? size_t(line->CountVertices()) : 0) << c.name;
        if (line) {
            EXPECT_EQ(c.closed, line->closed) << c.name;
        }
    }
    ShapePropertySet flat;
    flat.spt = 0;
    // Equal edges make a coordinate space of no width, by which x cannot be scaled. It must come
    // out as the finite 5000 of the edges, while y is still scaled: 21600 / 21600 = 1.
    flat.Slot(prop::geoLeft)->Set(5000);
    flat.Slot(prop::geoRight)->Set(5000);
    SetArray(&flat.vertices, 4, {0, 0, 100, 21600});
    Made m(ShapePropertiesToObject(&flat, nullptr));
    ASSERT_TRUE(AsLineObject(m.object));
    EXPECT_DOUBLE_EQ(5000.0, AsLineObject(m.object)->VertexAt(1)->x);
    EXPECT_DOUBLE_EQ(1.0, AsLineObject(m.object)->VertexAt(1)->y);
}

TEST(ShapeObjects, PresetShapesBothWays) {
    ShapePropertySet set;
    set.spt = 1;
    Made m(ImportPresetShape(&set));
    ASSERT_TRUE(m.shape());
    EXPECT_EQ(100, m.shape()->GetTypeCode());
    ShapePropertySet out;
    EXPECT_EQ(1, ExportPresetShape(m.object, &out));
    EXPECT_EQ(1, out.spt);
    ShapePropertySet none;
    // These types have no plain preset shape. Type 75, for one, becomes a picture frame through
    // ShapePropertiesToObject but gives nothing here.
    for (int32_t spt : {0, 20, 75, 202, 146}) {
        none.spt = spt;
        EXPECT_EQ(nullptr, ImportPresetShape(&none)) << spt;
    }
}

}  // namespace

namespace {

// Shapes made from their properties, painted as a view paints them: the
// fill, line, shadow and turn the properties give (the picture is kept
// under the test output to look at).
TEST(ShapeObjects, PaintedAsTheirPropertiesSay) {
    GraphicsCanvas canvas(400, 200);
    canvas.Clear();
    struct Case {
        int32_t spt;
        // Colours are COLORREF values with red in the lowest byte, so 0x0000FF is red and 0xFF0000
        // blue.
        uint32_t fill, line;
        int32_t rotation;  // degrees, clockwise
        bool shadow;
        RECT bounds;
    };
    // Bounds are in 1200 to the inch and the canvas shows 12.5 of them per pixel: the ellipse from
    // 125 to 1125 covers pixels 10 to 90, with its middle at 50.
    const Case cases[] = {
        {3, 0x0000FF, 0x000000, 0, false, {125, 125, 1125, 1125}},           // red ellipse
        {1, 0xFF0000, 0x00FF00, 30, false, {1375, 375, 2375, 875}},          // blue rectangle turned 30 degrees
        {12, 0x00FFFF, 0x000000, 0, true, {2625, 125, 3625, 1125}},          // yellow star with a shadow
        {13, 0x00FF00, 0x000000, 0, false, {3750, 500, 4875, 1000}},         // green arrow
    };
    for (const Case& c : cases) {
        ShapePropertySet set;
        set.spt = c.spt;
        set.Slot(prop::fillColor)->Set(int32_t(c.fill));
        set.Slot(prop::lineColor)->Set(int32_t(c.line));
        set.Slot(prop::lineWidth)->Set(25400);
        set.Slot(prop::rotation)->Set(c.rotation << 16);
        if (c.shadow) set.Flag(flag::fShadow).Set(1);
        Made m(ShapePropertiesToObject(&set, nullptr));
        ASSERT_TRUE(m.shape()) << c.spt;
        // The sets carry no anchor, so each object gets its place only now, before it is drawn.
        m.shape()->SetBounds(c.bounds);
        ObjectPaintRequest request;
        InitPaintRequest(&request, canvas.dc(), nullptr, 1, kPaintInFront | kPaintBehind, 0, nullptr);
        m.shape()->Draw(request);
    }
    canvas.SavePng(L"office_drawing_shapes.png");
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(50, 50));     // the ellipse's middle
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(150, 50));    // the turned rectangle's middle
    EXPECT_EQ(RGB(255, 255, 0), canvas.Pixel(250, 50));  // the star's middle
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(345, 60));    // the arrow's shaft
    // Turned clockwise: the rectangle's right end lies lower than its left.
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(180, 62));
    // Without the turn this pixel would lie inside the rectangle, which spans rows 30 to 70.
    // Turned the other way, this one would be blue and the one at row 62 white, so the pair fixes
    // the direction.
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(180, 36));
}

}  // namespace

// Word stores pictures as rectangles naming a picture; a store entry whose
// picture could not be read shows none; text effects take their text and
// font.
TEST(ShapeObjects, PicturesOfRectanglesPlaceholdersAndTextEffects) {
    BlipStore blips;
    static const uint8_t kBytes[10] = {};
    PictureRecord* picture = CreatePictureRecord(kBytes, sizeof kBytes, kKindBmp, nullptr);
    ASSERT_LE(0, blips.AddPicture(picture, 0));
    // The empty entry must be added second, since the placeholder case refers to it as picture 2.
    ASSERT_LE(0, blips.AddEmpty());
    const struct {
        const char* name;
        int32_t spt, pib, type;
        PictureRecord* shown;
    } cases[] = {
        {"a rectangle naming a picture", 1, 1, 17, picture},
        {"a plain rectangle", 1, 0, 100, nullptr},
        {"a picture frame of a placeholder", 75, 2, 17, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShapePropertySet set;
        set.spt = c.spt;
        // Number 0 leaves the property unset, so the plain rectangle really names no picture.
        if (c.pib) set.Slot(prop::pib)->Set(c.pib);
        Made m(ShapePropertiesToObject(&set, &blips));
        ASSERT_TRUE(m.object);
        EXPECT_EQ(c.type, m.object->GetTypeCode());
        if (PictureFrameObject* frame = AsPictureFrame(m.object)) {
            EXPECT_EQ(c.shown, frame->picture);
        }
    }

    ShapePropertySet art;
    art.spt = 136;
    art.gtextUnicode.Assign(L"Caption");
    art.gtextFontName.Assign(L"Arial Black");
    // The size is 16.16 points: 0x24 is 36 points, held by the effect as 3600 hundredths.
    art.Slot(prop::gtextSize)->Set(0x240000);
    art.Slot(prop::gtextAlign)->Set(2);
    art.Flag(flag::gtextFBold).Set(1);
    Made m(ShapePropertiesToObject(&art, &blips));
    const TextEffectObject* effect = AsTextEffect(m.object);
    ASSERT_TRUE(effect);
    EXPECT_STREQ(L"Caption", effect->text.GetText());
    EXPECT_STREQ(L"Arial Black", effect->attributes.fontName);
    EXPECT_EQ(3600, effect->attributes.fontSize);
    EXPECT_EQ(0, effect->attributes.alignment);
    // Masking with both style bits also proves that italic stayed off.
    EXPECT_EQ(kTextEffectBold, effect->attributes.styleFlags & (kTextEffectBold | kTextEffectItalic));
}
