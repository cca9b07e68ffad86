// Floating drawings of Word files: the shapes of the drawing data joined
// with their anchors and put on the body's drawing page. Expected values
// were read from the files' PlcSpaMom (FSPAs) and the drawing data of the
// table stream (shape ids, types, picture indexes, fill properties, the
// store entries' delay offsets).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/memory_stream.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"
#include "shapes/frame_object_shapes.h"
#include "tests/support/drawn_shapes.h"
#include "layout/positioned_object_anchors.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/shape_factory.h"
#include "layout/layout_measure.h"
#include "layout/pagination.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "nativefmt/load_dispatch.h"
#include "officedrawing/blip_store.h"
#include "officedrawing/shape_objects.h"
#include "officedrawing/shape_properties.h"
#include "pictures/picture_record.h"
#include "view/document_life.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/support/graphics_canvas.h"
#include "tests/wordimport/word_test_support.h"
#include "wordimport/word_drawing_import.h"
#include "wordimport/word_importer.h"

namespace {

struct Hooks {
    ShippedTexts texts;
    Hooks() {
        SetLoadMessageHook(IgnoreLoadMessage);
        SetMessageHook(AnswerNoToAll);
    }
    ~Hooks() {
        SetLoadMessageHook(nullptr);
        SetMessageHook(nullptr);
    }
};

// The objects of the body's page as shown: a shape the text wraps around
std::vector<DrawObject*> BodyObjects(Document* doc) {
    std::vector<DrawObject*> out;
    for (int i = 0; doc->objectLayer && i < doc->objectLayer->count; ++i) out.push_back(doc->objectLayer->objects[i]);
    return out;
}

int Paragraphs(Document* doc) {
    int n = 0;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) ++n;
    return n;
}

}  // namespace

// poi_FloatingPictures: four picture frames (type 75), each showing store
// entry 2, a PNG kept at offset 22117 of the main stream; anchored to the
// column and the paragraph, 1500 x 1125 twips.
TEST(WordDrawings, FloatingPicturesStandAtTheirAnchors) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    const std::wstring file = WordCorpusFile(L"doc/poi_FloatingPictures.doc");
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(file, &result);
    ASSERT_EQ(1, result);
    const std::vector<DrawObject*> objects = BodyObjects(doc.get());
    ASSERT_EQ(4u, objects.size());
    struct Place {
        int x, y;
        bool inFront;
    };
    // In the drawing's order (shapes 1028 to 1031, bottom to top): fBelowText 1, 0, 1, 0.
    const Place want[] = {{2850, 520, false}, {2550, 600, true}, {0, 0, false}, {0, 0, true}};
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        const PictureFrameObject* frame = AsPictureFrame(objects[i]);
        ASSERT_NE(nullptr, frame);
        ASSERT_NE(nullptr, frame->picture);
        EXPECT_EQ(kKindPng, frame->picture->kind);
        EXPECT_NE(nullptr, frame->picture->decoded);
        const InlineObject* host = frame->hostItem;
        ASSERT_NE(nullptr, host);
        EXPECT_EQ(1250, host->width);
        EXPECT_EQ(938, host->height);
        EXPECT_EQ(kRefColumn, host->horizontalSpec[1]);
        EXPECT_EQ(kRefColumn, host->verticalSpec[1]);
        EXPECT_EQ(want[i].x, host->horizontalSpec[2]);
        EXPECT_EQ(want[i].y, host->verticalSpec[2]);
        EXPECT_EQ(want[i].inFront, (host->flags & 0x8000) != 0);
    }
    // The four share one picture record.
    EXPECT_EQ(AsPictureFrame(objects[0])->picture, AsPictureFrame(objects[3])->picture);
}

// Shapes anchored in tables read as the others: poi_FloatingPictures'
// four anchors, read again as if each stood in a table row of its own (no
// corpus file anchors a floating picture in a table), and as read, outside
// any table, give the same picture frames at the same paragraphs. (The
// row the anchor was read in stays with the readers' own shapes; a picture
// frame of the drawing module has no place for it.)
TEST(WordDrawings, ShapesAnchoredInTablesReadAsTheOthers) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    ASSERT_EQ(0, im.Import(doc.get(), WordCorpusFile(L"doc/poi_FloatingPictures.doc").c_str(), 0, 0));
    ASSERT_EQ(4u, im.shapeAnchors.size());
    std::vector<int32_t> paragraphs[2];
    for (const bool inTable : {false, true}) {
        SCOPED_TRACE(inTable);
        for (size_t i = 0; i < im.shapeAnchors.size(); ++i) {
            im.shapeAnchors[i].inTable = inTable;
            im.shapeAnchors[i].row = int32_t(2 + i);
        }
        OwnedDocument again(NewDocument(nullptr, 0));
        im.document = again.get();
        const int read = ImportDrawings(&im);
        im.document = doc.get();
        ASSERT_EQ(1, read);
        const std::vector<DrawObject*> objects = BodyObjects(again.get());
        ASSERT_EQ(4u, objects.size());
        for (DrawObject* o : objects) {
            const PictureFrameObject* frame = AsPictureFrame(o);
            ASSERT_NE(nullptr, frame);
            EXPECT_NE(nullptr, frame->picture);
            ASSERT_NE(nullptr, o->hostItem);
            paragraphs[inTable].push_back(o->hostItem->placementParagraph);
        }
    }
    EXPECT_EQ(paragraphs[0], paragraphs[1]);
}

// A shape's own name (the complex property 0x0380, after the other
// complex values) names its object; a complex value reaching past its
// record gives no name and leaves the shape whole.
TEST(WordDrawings, ShapesTakeTheirOwnNames) {
    auto record = [](uint16_t verInst, uint16_t type, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> out = {uint8_t(verInst), uint8_t(verInst >> 8), uint8_t(type), uint8_t(type >> 8)};
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(body.size() >> (8 * b)));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };
    auto utf16 = [](const std::wstring& text) {
        std::vector<uint8_t> out;
        for (wchar_t c : text) out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8)});
        out.insert(out.end(), {0, 0});
        return out;
    };
    auto shape = [&](uint32_t nameBytes, uint32_t otherBytes) {
        const std::vector<uint8_t> other(otherBytes, 0x41), name = utf16(L"Sun 1");
        // Two complex entries (another's value first), then a fill colour.
        std::vector<uint8_t> opt = {0x45, 0xC1, uint8_t(otherBytes), 0, 0, 0,   // a complex vertex list
                                    0x80, 0xC3, uint8_t(nameBytes), 0, 0, 0,    // the name
                                    0x81, 0x01, 0xFF, 0, 0, 0};                 // red fill
        opt.insert(opt.end(), other.begin(), other.end());
        opt.insert(opt.end(), name.begin(), name.end());
        std::vector<uint8_t> fsp = {0x01, 0x04, 0, 0, 0, 0x0A, 0, 0};
        std::vector<uint8_t> body = record(0x0012, 0xF00A, fsp);  // FSP, a rectangle
        const std::vector<uint8_t> options = record(uint16_t(3 | 3 << 4), 0xF00B, opt);
        body.insert(body.end(), options.begin(), options.end());
        return record(0x000F, 0xF004, body);
    };
    const struct {
        const char* name;
        uint32_t nameBytes, otherBytes;
        const wchar_t* expected;
    } cases[] = {
        {"named", 12, 4, L"Sun 1"},
        {"no other complex value", 12, 0, L"Sun 1"},
        // A complex value longer than the record is cut to what it holds.
        {"name past the record", 200, 4, L"Sun 1"},
    };
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> data = shape(c.nameBytes, c.otherBytes);
        // The shape container's FSP and FOPT, as the reader takes them.
        ShapePropertySet set;
        set.spt = 1;
        MemoryReader options(data.data() + 8 + 16 + 8, int32_t(data.size() - 32));
        ASSERT_EQ(1, set.ReadShapeProperties(&options, 3));
        BlipStore store;
        DrawObject* object = ShapePropertiesToObject(&set, &store);
        ASSERT_NE(nullptr, object);
        wchar_t name[kDrawObjectNameUnits] = {};
        object->CopyName(name, kDrawObjectNameUnits);
        EXPECT_EQ(std::wstring(c.expected), name);
        const Shape* painted = AsShape(object);
        ASSERT_NE(nullptr, painted);
        EXPECT_EQ(RGB(255, 0, 0), painted->fill.color);
        object->Release();
    }
}

// lo_shapes-line-ellipse: its 13 anchored shapes are 4 ellipses (type 3),
// 4 rectangles (type 1, text boxes) and 5 lines (type 20, 2 points wide:
// lineWidth 25400 EMUs); shapes 1038, 1040 and 1048 are flipped across
// (FSP flag 0x40), so they run from top right to bottom left.
TEST(WordDrawings, ShapesWithTheirFillsAndLines) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/lo_shapes-line-ellipse.doc"), &result);
    ASSERT_EQ(1, result);
    int ellipses = 0, rectangles = 0, lines = 0, flipped = 0, grey = 0, outlined = 0;
    for (DrawObject* object : BodyObjects(doc.get())) {
        const Shape* shape = AsShape(object);
        ASSERT_NE(nullptr, shape);
        ASSERT_NE(nullptr, object->hostItem);
        if (shape->GetTypeCode() == kTypeLine) {
            ++lines;
            flipped += shape->ownFlipHorizontal != shape->ownFlipVertical;
            EXPECT_FALSE(shape->fill.present);
            EXPECT_TRUE(shape->line.present);
            EXPECT_EQ(RGB(0, 0, 0), shape->line.color);
            EXPECT_EQ(33, shape->line.width);
            continue;
        }
        (shape->GetTypeCode() == 102 ? ellipses : rectangles) += 1;
        EXPECT_TRUE(shape->fill.present);
        if (shape->fill.color == RGB(0xD9, 0xD9, 0xD9)) ++grey;
        else EXPECT_EQ(RGB(255, 255, 255), shape->fill.color);
        if (shape->line.present) ++outlined;
    }
    // Ellipses are passed over while the factory has no class for them.
    const bool withEllipses = CanCreateDrawObject(102, 0) != 0;
    EXPECT_EQ(withEllipses ? 4 : 0, ellipses);
    EXPECT_EQ(4, rectangles);
    EXPECT_EQ(5, lines);
    EXPECT_EQ(3, flipped);
    EXPECT_EQ(withEllipses ? 2 : 1, grey);  // shapes 1026 (an ellipse) and 1037
    EXPECT_EQ(withEllipses ? 4 : 0, outlined);  // the ellipses; the text boxes switch their line off
}

// poi_testPictures' SHAPE field holds group 1027: its coordinate space
// (2205, 8435)-(9405, 12755) filled by a drawing canvas 1026 (a picture
// frame that is no canvas is a rectangle without fill or line), with line
// 1028 at (2884, 9515)-(6145, 11405) and line 1029, flipped across, at
// (3699, 9245)-(5194, 11675). Each member keeps its share of the group;
// painted into a box of half the group's size, each lands on its share of
// the box.
TEST(WordDrawings, GroupMembersKeepTheirPlaceInTheGroup) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/poi_testPictures.doc"), &result);
    ASSERT_EQ(1, result);
    GroupObject* group = nullptr;
    for (int h = 0; h < doc->objectHandles.count && !group; ++h) {
        InlineObject* o = doc->objectHandles.objects[h];
        DrawObject* d = o && o->type == kObjectDrawing ? static_cast<DrawingInlineObject*>(o)->drawObject : nullptr;
        if (d && d->Kind() == kDrawGroupKind) group = static_cast<GroupObject*>(d);
    }
    ASSERT_NE(nullptr, group);
    auto share = [](double left, double top, double right, double bottom) {
        return GroupAnchor{(left - 2205) / 7200, (top - 8435) / 4320, (right - 2205) / 7200, (bottom - 8435) / 4320};
    };
    int canvases = 0, lines = 0;
    for (int i = 0; i < group->MemberCount(); ++i) {
        DrawObject* member = group->Member(i);
        const GroupAnchor& a = member->groupAnchor;
        GroupAnchor want = share(2205, 8435, 9405, 12755);
        if (member->GetTypeCode() == kTypeLine) {
            ++lines;
            const bool second = std::abs(a.left - share(3699, 0, 0, 0).left) < 1e-9;
            want = second ? share(3699, 9245, 5194, 11675) : share(2884, 9515, 6145, 11405);
            EXPECT_EQ(second, member->ownFlipHorizontal != member->ownFlipVertical);
        } else {
            ++canvases;
            const Shape* canvas = AsShape(member);
            ASSERT_NE(nullptr, canvas);
            EXPECT_FALSE(canvas->fill.present);
            EXPECT_FALSE(canvas->line.present);
        }
        EXPECT_NEAR(want.left, a.left, 1e-9);
        EXPECT_NEAR(want.top, a.top, 1e-9);
        EXPECT_NEAR(want.right, a.right, 1e-9);
        EXPECT_NEAR(want.bottom, a.bottom, 1e-9);
    }
    EXPECT_EQ(1, canvases);
    EXPECT_EQ(2, lines);
    // Laid onto a box at (0, 0) of 3600 x 2160 units, half the group's
    // size, at 96 pixels per inch: the canvas shows nothing, and the lines
    // run x from (2884 - 2205) / 2 to (6145 - 2205) / 2 units and y from
    // (9245 - 8435) / 2 to (11675 - 8435) / 2 units: pixels 27 to 158 and
    // 32 to 130.
    GraphicsCanvas canvas(300, 200);
    const RECT box = {0, 0, 3600, 2160};
    ASSERT_EQ(1, PaintObjectInBox(canvas.dc(), group, box));
    canvas.SavePng(L"word_drawing_group.png");
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    EXPECT_EQ(white, canvas.Pixel(2, 2));
    EXPECT_EQ(white, canvas.Pixel(285, 170));
    const int lineInk = canvas.CountPixels({0, 0, 300, 200}, black);
    EXPECT_GT(lineInk, 100);
    EXPECT_EQ(lineInk, canvas.CountPixels({25, 30, 161, 133}, black));
}

// poi_TestShiftJIS's header and footer drawing holds six level lines,
// each anchored once in PlcSpaHdr relative to the page (bx = by = 1): 1028
// and 1030 in the odd header (yaTop 1050 and 1041 twips), 1029 and 1031
// in the odd footer (15765), 1025 and 1033 in the first page's header
// and footer (1149, 15780). The odd ones go onto the section's header
// and footer layer, the first page's onto the body's page.
TEST(WordDrawings, HeaderAndFooterShapesGoOntoTheirLayers) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/poi_TestShiftJIS.doc"), &result);
    ASSERT_EQ(1, result);
    using Line = std::tuple<int32_t, bool, bool>;  // top in units, in a footer, on a section's layer
    std::vector<Line> lines;
    auto take = [&](const DrawingPage* layer, bool section) {
        for (int k = 0; layer && k < layer->count; ++k) {
            const DrawObject* shape = layer->objects[k];
            if (!section && shape->GetTypeCode() != kTypeLine) continue;  // the body's page also holds positioned paragraphs' boxes
            EXPECT_EQ(kTypeLine, shape->GetTypeCode());
            const InlineObject* host = shape->hostItem;
            ASSERT_NE(nullptr, host);
            EXPECT_EQ(kRefPage, host->verticalSpec[1]);
            EXPECT_EQ(kRefPage, host->horizontalSpec[1]);
            lines.emplace_back(host->verticalSpec[2], (host->placementFlags & kHostInFooter) != 0, section);
        }
    };
    for (int i = 0; i < doc->sections.count; ++i) take(doc->sections.items[i].objectLayer, true);
    take(doc->objectLayer, false);
    std::sort(lines.begin(), lines.end());
    const std::vector<Line> want = {{868, false, true},  {875, false, true},   {958, false, false},
                                    {13138, true, true}, {13138, true, true}, {13150, false, false}};
    EXPECT_EQ(want, lines);
}

// Position properties: shape 1028 of poi_TestShiftJIS keeps its tertiary
// properties at 12212 of 1Table (posrelh 1, posrelv 1), which the cases
// replace. The relations of the properties count from 1 (margin, page,
// text, character); an aligned place takes its relation from them, an
// absolute one stays at the FSPA's offset (1425 twips) from the FSPA's
// origin (the page).
TEST(WordDrawings, PositionPropertiesPlaceTheShape) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    const std::wstring file = WordCorpusFile(L"doc/poi_TestShiftJIS.doc");
    struct Case {
        const char* name;
        std::vector<uint8_t> props;
        int32_t h[3], v0, v1;  // the horizontal spec; the vertical alignment and relation
    };
    const Case cases[] = {
        {"posrelh 1 with an absolute place, posv 2 (centred) without posrelv",
         {0x90, 0x03, 1, 0, 0, 0, 0x91, 0x03, 2, 0, 0, 0}, {kAlignStart, kRefPage, MulDiv(1425, 1200, 1440)},
         kAlignCentre, kRefPage},
        {"posh 3 (right) in posrelh 1 (the margin)", {0x8F, 0x03, 3, 0, 0, 0, 0x90, 0x03, 1, 0, 0, 0},
         {kAlignEnd, kRefMargins, 0}, kAlignStart, kRefPage},
        {"posh 2 (centred) in posrelh 2 (the page)", {0x8F, 0x03, 2, 0, 0, 0, 0x90, 0x03, 2, 0, 0, 0},
         {kAlignCentre, kRefPage, 0}, kAlignStart, kRefPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const std::wstring patched = scratch.File(L"positions.doc");
        ASSERT_TRUE(WriteDamagedWordCopy(file, patched, {{L"1Table", 12212, c.props}}));
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(patched, &result);
        ASSERT_EQ(1, result);
        const InlineObject* line = nullptr;
        for (int i = 0; i < doc->sections.count && !line; ++i) {
            const DrawingPage* layer = doc->sections.items[i].objectLayer;
            for (int k = 0; layer && k < layer->count; ++k) {
                const InlineObject* host = layer->objects[k]->hostItem;
                if (host && (host->verticalSpec[0] != kAlignStart || host->horizontalSpec[0] != kAlignStart)) line = host;
            }
        }
        ASSERT_NE(nullptr, line);
        EXPECT_EQ(c.h[0], line->horizontalSpec[0]);
        EXPECT_EQ(c.h[1], line->horizontalSpec[1]);
        EXPECT_EQ(c.h[2], line->horizontalSpec[2]);
        EXPECT_EQ(c.v0, line->verticalSpec[0]);
        EXPECT_EQ(c.v1, line->verticalSpec[1]);
    }
}

// poi_FloatingPictures anchors picture 1029 with wrap mode 2 (square) and
// 1028 with 4 (tight): the text flows round both. Laid out, no text run
// of their pages whose line lies beside a picture crosses it (the blanks
// that end a line may hang past its edge, as they do past a margin).
TEST(WordDrawings, TextWrapsAroundFloatingShapes) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/poi_FloatingPictures.doc"), &result);
    ASSERT_EQ(1, result);
    RestartLayoutAtPage(doc.get(), 0, 1);
    RelayoutToPage(doc.get(), 0x7FFF, 1);
    int wrapped = 0, beside = 0;
    for (int i = 0; doc->objectLayer && i < doc->objectLayer->count; ++i) {
        DrawObject* wrap = doc->objectLayer->objects[i];
        if (!wrap->hostItem || !(wrap->hostItem->placementFlags & kWrapTight)) continue;
        ++wrapped;
        const InlineObject* host = wrap->hostItem;
        ASSERT_NE(nullptr, host);
        for (const Paragraph* p = doc->body.first; p; p = p->next)
            for (int r = 0; r < p->runCount; ++r) {
                const TextRun& run = p->runs[r];
                if ((run.areaColumn & 0x0FFF) != host->placementPage || run.width <= 0) continue;
                if (run.lineTop < host->y || run.lineTop + run.lineHeight > host->y + host->height) continue;
                ++beside;
                int blanks = 0;
                while (blanks < run.length && p->text[run.offset + run.length - 1 - blanks] == L' ') ++blanks;
                const std::vector<uint16_t> hanging(size_t(blanks), uint16_t(L' '));
                const int inked = run.width - MeasureTextWidth(doc.get(), run.charFormat, hanging.data(), blanks);
                EXPECT_TRUE(run.x + inked <= host->x || run.x >= host->x + host->width)
                    << "page " << host->placementPage << " run at " << run.x << "," << run.lineTop << " over the picture at " << host->x << "," << host->y;
            }
    }
    EXPECT_EQ(2, wrapped);
    EXPECT_GT(beside, 0);
}

TEST(WordDrawings, DamagedDrawingDataIsSkipped) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    const std::wstring file = WordCorpusFile(L"doc/poi_FloatingPictures.doc");
    int32_t result = 0;
    OwnedDocument whole = LoadAsWord(file, &result);
    ASSERT_EQ(1, result);
    struct Case {
        const char* name;
        WordStreamPatch patch;
        size_t objects;
        bool pictures;
    };
    const Case cases[] = {
        {"drawing data past the table stream", {L"WordDocument", 558, WordLe32(0x7FFFFFF0)}, 0, false},
        {"a picture past the main stream", {L"1Table", 10932, WordLe32(0xFFFFFF00)}, 4, false},
        {"a shape longer than its group", {L"1Table", 11045 + 4, WordLe32(0x7FFF)}, 0, false},
        {"a drawing that is no drawing container", {L"1Table", 10967, WordLe16(0xF00B)}, 0, false},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring damaged = scratch.File(L"drawing.doc");
        ASSERT_TRUE(WriteDamagedWordCopy(file, damaged, {c.patch}));
        OwnedDocument doc = LoadAsWord(damaged, &result);
        ASSERT_EQ(1, result);
        EXPECT_EQ(Paragraphs(whole.get()), Paragraphs(doc.get()));
        const std::vector<DrawObject*> objects = BodyObjects(doc.get());
        EXPECT_EQ(c.objects, objects.size());
        for (DrawObject* object : objects) {
            const PictureFrameObject* frame = AsPictureFrame(object);
            ASSERT_NE(nullptr, frame);
            EXPECT_EQ(c.pictures, frame->picture != nullptr);
        }
    }
}

// Laid out, each floating picture lands on the page of its paragraph,
// at its offset from that paragraph and column, and within the page.
TEST(WordDrawings, FloatingPicturesArePlacedOnTheirPages) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/poi_FloatingPictures.doc"), &result);
    ASSERT_EQ(1, result);
    RestartLayoutAtPage(doc.get(), 0, 1);
    RelayoutToPage(doc.get(), 0x7FFF, 1);
    for (DrawObject* object : BodyObjects(doc.get())) {
        const InlineObject* host = object->hostItem;
        ASSERT_NE(nullptr, host);
        EXPECT_GE(host->placementPage, 0);
        ASSERT_LT(host->placementPage, doc->body.areaCount);
        EXPECT_EQ(0u, host->placementFlags & kHostPositionPending);
        const StoryArea& area = doc->body.areas[host->placementPage];
        EXPECT_GE(host->x, 0);
        EXPECT_GE(host->y, 0);
        EXPECT_LE(host->x + host->width, area.width);
        EXPECT_LE(host->y + host->height, area.height);
    }
}

// The corpus's Word files with drawings, imported: the shapes each drawing
// of the file names (leaves of its groups), the objects placed on the
// body's page, on the sections' layers and in the text, for the record.
// Every file whose anchors name shapes places some.
TEST(WordDrawings, CorpusFilesPlaceTheirShapes) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    const wchar_t* files[] = {L"doc/lo_shapes-line-ellipse.doc", L"doc/poi_FloatingPictures.doc",
                              L"doc/poi_testPictures.doc",       L"doc/poi_TestShiftJIS.doc",
                              L"doc/poi_WithArtShapes.doc",      L"doc/poi_test-fields.doc",
                              L"dot/lo_tdf120761_zOrder.dot",    L"doc/tika_testWORD_various.doc",
                              L"doc/poi_header_image.doc"};
    for (const wchar_t* file : files) {
        SCOPED_TRACE(std::string(file, file + wcslen(file)));
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(WordCorpusFile(file), &result);
        ASSERT_EQ(1, result);
        const int body = doc->objectLayer ? doc->objectLayer->count : 0;
        int layers = 0, inText = 0;
        for (int s = 0; s < doc->sections.count; ++s)
            if (DrawingPage* layer = doc->sections.items[s].objectLayer) layers += layer->count;
        for (int h = 0; h < doc->objectHandles.count; ++h) {
            const InlineObject* o = doc->objectHandles.objects[h];
            if (o && o->type == kObjectDrawing && static_cast<const DrawingInlineObject*>(o)->drawObject) ++inText;
        }
        printf("| %ls | body %d | headers and footers %d | in the text %d |\n", file, body, layers, inText);
        EXPECT_GT(body + layers + inText, 0);
    }
}
