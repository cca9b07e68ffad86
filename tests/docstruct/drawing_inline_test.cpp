// Drawings in running text: the walk over a metafile's records, the
// equation's baseline from its picture's comment, the stored split kept
// for other pictures, and the size of the drawing in its line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/drawing_inline_view.h"
#include "base/memory.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/text_host/drawing_inline.h"
#include "docstruct/inline_object.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/picture_frame.h"
#include "pictures/picture_record.h"
#include "shapes/shape_factory.h"
#include "tests/docstruct/table_test_support.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/layout_fixtures.h"
#include "view/view_cursor.h"
#include "view/view_state.h"
#include "tests/support/metafile_writer.h"
#include "tests/support/picture_bytes.h"

namespace {

// Packs the text two characters to a word, the first in the low byte, as a metafile stores bytes:
// "MathType" gives four words, the first 0x614D for "Ma". The text needs an even length, because
// the index moves by two and would step over the terminator of an odd one.
std::vector<uint16_t> Words(const char* text) {
    std::vector<uint16_t> w;
    for (size_t i = 0; text[i]; i += 2) w.push_back(uint16_t(uint8_t(text[i]) | (uint8_t(text[i + 1]) << 8)));
    return w;
}

// The escape record of an equation editor's comment: escape 15, 12
// bytes, the name, one word of its own and the baseline.
std::vector<uint16_t> EquationComment(int16_t baseline, uint16_t escape = 15, uint16_t bytes = 12) {
    // The count of 12 covers what follows it: 8 bytes of name, 2 for the extra word and 2 for the
    // baseline. Passing another `bytes` changes only this stated count, not the words written, so
    // a test can offer a comment whose payload is right and whose length is not.
    std::vector<uint16_t> p = {escape, bytes};
    for (uint16_t w : Words("MathType")) p.push_back(w);
    p.push_back(0);
    p.push_back(uint16_t(baseline));
    return p;
}

// What the visitor gathers over one walk. A stopAfter of -1 can't equal a list size, so the walk
// then runs until the data ends it.
struct Walk {
    std::vector<uint16_t> functions;
    int stopAfter = -1;
};

// The answer tells the walk whether to go on: nonzero continues, 0 stops. The function is stored
// before the test, so the record that stops the walk is still in the list; with stopAfter 1 the
// list holds exactly one entry.
int Record(void* user, uint16_t function, const uint8_t*, uint32_t) {
    auto* w = static_cast<Walk*>(user);
    w->functions.push_back(function);
    return int(w->functions.size()) != w->stopAfter;
}

// An empty vector goes in as size 0 with a data pointer that may be null, which is what the
// "nothing" case below relies on.
std::vector<uint16_t> WalkOf(const std::vector<uint8_t>& bytes, int stopAfter = -1) {
    Walk w;
    w.stopAfter = stopAfter;
    ForEachMetafileRecord(Record, bytes.data(), uint32_t(bytes.size()), &w);
    return w.functions;
}

// An inline OLE frame of the given height showing `picture` bytes as its
// presentation, with a 10 x 64 pixel picture for its natural size.
struct InlineOle {
    // Builds the object with two pictures that play different parts: the bitmap gives the frame
    // its natural size, and the presentation bytes are where an equation's comment would be found.
    // Frame and object get the same height, so an expected ascent and descent add up to that
    // height.
    InlineOle(Document* doc, const std::vector<uint8_t>& presentation, int32_t kind, int32_t height) : doc(doc) {
        object = static_cast<DrawingInlineObject*>(NewInlineObject(doc, kObjectDrawing, 0, kObjectInText));
        OleFrameObject* frame = AsOleFrame(CreateDrawObject(kTypeOleFrameFirst, 0));
        const std::string bmp = BmpFileBytes(10, 64);
        PictureRecord* natural = CreatePictureRecord(bmp.data(), int32_t(bmp.size()), kKindBmp, nullptr);
        frame->SetPicture(natural, nullptr);
        frame->presentationPicture = CreatePictureRecord(presentation.data(), int32_t(presentation.size()), kind, nullptr);
        // The field is written directly and not through a setter, so the reference is counted here
        // by hand; SetPicture above gets no such call.
        frame->presentationPicture->AddRef();
        frame->SetBounds({0, 0, 500, height});
        object->drawObject = frame;
        object->width = 500;
        object->height = height;
        int32_t w = 0;
        // Read after the pictures are set, since the natural height is the divisor when a baseline
        // is scaled to the object's height.
        frame->GetDefaultSize(&w, &naturalHeight);
    }
    // The document has to outlive this object. The tests declare it first, so it is destroyed
    // last.
    ~InlineOle() { FreeInlineObject(doc, object); }
    Document* doc;
    DrawingInlineObject* object;
    int32_t naturalHeight = 0;
};

// Keeps only the split of the height: out[0] is the part above the baseline, out[1] the part
// below. Size and offset are computed too and dropped.
void Baseline(Document* doc, DrawingInlineObject* object, int32_t out[2]) {
    int32_t size[2] = {}, offset[2] = {};
    SizeDrawingInlineObject(doc, object, size, offset, out);
}

}  // namespace

TEST(MetafileRecords, WalkStopsAtDamageAndSkipsEnhancedFiles) {
    const std::vector<uint8_t> plain = MetafileWriter::Plain().SetMapMode(8).Rectangle(0, 0, 10, 10).Finish();
    // The end record, function 0, is handed to the visitor like the others, so a complete walk
    // ends in 0x0000.
    EXPECT_EQ(WalkOf(plain), (std::vector<uint16_t>{0x0103, 0x041B, 0x0000}));
    const std::vector<uint8_t> placeable =
        MetafileWriter::Placeable(0, 0, 100, 100, 1440).SetMapMode(8).Finish();
    // The placeable header in front of the ordinary one is stepped over and doesn't show up as a
    // record.
    EXPECT_EQ(WalkOf(placeable), (std::vector<uint16_t>{0x0103, 0x0000}));
    // The visitor ends the walk.
    EXPECT_EQ(WalkOf(plain, 1), (std::vector<uint16_t>{0x0103}));

    struct Damage {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<uint16_t> seen;
    };
    std::vector<uint8_t> cut = plain;
    cut.resize(plain.size() - 4);  // the end record loses its function
    // A record's size counts itself, so a size of 0 would leave the walk on the same spot for
    // ever. The bad record and the one after it both carry 0x0103, so a single 0x0103 in the
    // result shows that neither was visited.
    std::vector<uint8_t> zero = MetafileWriter::Plain().SetMapMode(8).RawRecord(0, 0x0103, {}).SetMapMode(1).Finish();
    // The size is in 16-bit words. Doubled to bytes, 0x7FFFFFFF becomes 0xFFFFFFFE, and adding
    // that to an offset in 32 bits would wrap around to a place before the record.
    std::vector<uint8_t> beyond = MetafileWriter::Plain().SetMapMode(8).RawRecord(0x7FFFFFFF, 0x0103, {}).Finish();
    std::vector<uint8_t> header = plain;
    header.resize(10);  // the header's own size runs past the data
    // Byte 2 is the low byte of the header's size in words. It now says 255 words, or 510 bytes,
    // where 10 are present.
    header[2] = 0xFF;
    // Just enough of an enhanced metafile to be known as one: record type 1 in the first four
    // bytes and the signature at byte 40. Its records have another layout, so none may reach the
    // visitor.
    std::vector<uint8_t> enhanced(100, 0);
    enhanced[0] = 1;
    const uint32_t signature = 0x464D4520;
    memcpy(&enhanced[40], &signature, 4);
    // Records before the damage are still reported; the walk gives up at the damaged one and
    // doesn't discard what it has already passed on.
    const Damage cases[] = {
        {"cut end record", cut, {0x0103, 0x041B}},
        {"zero size", zero, {0x0103}},
        {"size past the end", beyond, {0x0103}},
        {"header past the end", header, {}},
        {"enhanced metafile", enhanced, {}},
        {"nothing", {}, {}},
    };
    for (const Damage& d : cases) EXPECT_EQ(WalkOf(d.bytes), d.seen) << d.name;
}

TEST(EquationBaseline, CommentSetsTheDescentScaledToTheHeight) {
    DocumentPtr doc = MakeTestDocument();
    // The comment travels in an escape record, function 0x0626, ahead of the drawing records. Its
    // baseline of 64 is the number the rest of the test follows.
    const std::vector<uint8_t> wmf =
        MetafileWriter::Placeable(0, 0, 300, 200, 1440).Record(0x0626, EquationComment(64)).Rectangle(0, 0, 9, 9).Finish();
    InlineOle ole(doc.get(), wmf, kKindWmf, 1000);
    ASSERT_GT(ole.naturalHeight, 0);
    int32_t split[2] = {};
    Baseline(doc.get(), ole.object, split);
    // Two steps, each rounded by itself: 64 * 33 / 32 = 66, then 66 * 1000 / natural height.
    // Merging them into one division could round differently.
    const int32_t descent = MulDivRound(MulDivRound(64, 33, 32), 1000, ole.naturalHeight);
    EXPECT_EQ(split[1], descent);
    EXPECT_EQ(split[0], 1000 - descent);
    // The literal holds only for a natural height of 800, where 66 * 1000 / 800 = 82.5 rounds up
    // to 83. For other heights the formula above is the check.
    if (ole.naturalHeight == 800) {
        EXPECT_EQ(split[1], 83);  // 66 scaled from 800 to 1000
    }

    // A picture frame showing the same metafile (the readers keep an
    // embedded equation's presentation so) sits the same way.
    auto* pictured = static_cast<DrawingInlineObject*>(NewInlineObject(doc.get(), kObjectDrawing, 0, kObjectInText));
    PictureFrameObject* frame = AsPictureFrame(CreateDrawObject(kTypePictureFrame, 0));
    PictureRecord* picture = CreatePictureRecord(wmf.data(), int32_t(wmf.size()), kKindWmf, nullptr);
    frame->SetPicture(picture, nullptr);
    frame->SetBounds({0, 0, 500, 1000});
    pictured->drawObject = frame;
    pictured->width = 500;
    pictured->height = 1000;
    int32_t natural = 0, naturalHeight = 0;
    // Here one record serves both purposes: the metafile supplies the comment and also the natural
    // height, where the OLE frame took its height from a separate bitmap.
    frame->GetDefaultSize(&natural, &naturalHeight);
    int32_t framed[2] = {};
    Baseline(doc.get(), pictured, framed);
    EXPECT_EQ(framed[1], MulDivRound(66, 1000, naturalHeight));
    FreeInlineObject(doc.get(), pictured);

    // The comment walked by hand: the walk stops there.
    int32_t pair[2] = {1000, 0};
    // The pair is the walk's user data and is changed in place. It goes in as {height, 0} and
    // comes back split: 64 * 33 / 32 = 66 below and 1000 - 66 = 934 above. No natural height is
    // involved at this level; that scaling belongs to the sizing.
    ForEachMetafileRecord(CheckMathTypeHeader, wmf.data(), uint32_t(wmf.size()), pair);
    EXPECT_EQ(pair[1], 66);
    EXPECT_EQ(pair[0], 934);
}

TEST(EquationBaseline, PicturesWithoutTheCommentKeepTheStoredSplit) {
    DocumentPtr doc = MakeTestDocument();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t kind;
    };
    std::vector<uint8_t> enhanced(100, 0);
    enhanced[0] = 1;
    const uint32_t signature = 0x464D4520;
    memcpy(&enhanced[40], &signature, 4);
    // Each case misses the equation comment in one way: no escape record, escape 16 in place of
    // 15, a stated length of 14 in place of 12, or a kind of metafile whose records aren't walked.
    const Case cases[] = {
        {"no comment", MetafileWriter::Plain().Rectangle(0, 0, 9, 9).Finish(), kKindWmf},
        {"other escape", MetafileWriter::Plain().Record(0x0626, EquationComment(64, 16)).Finish(), kKindWmf},
        {"comment of another length", MetafileWriter::Plain().Record(0x0626, EquationComment(64, 15, 14)).Finish(),
         kKindWmf},
        {"enhanced metafile", enhanced, kKindEmf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InlineOle ole(doc.get(), c.bytes, c.kind, 600);
        int32_t split[2] = {};
        Baseline(doc.get(), ole.object, split);
        EXPECT_EQ(split[0], 600);  // sits on the baseline
        EXPECT_EQ(split[1], 0);
        // 450 + 150 equals the height of 600, so the stored split is believed.
        ole.object->ascent = 450;
        ole.object->descent = 150;
        Baseline(doc.get(), ole.object, split);
        EXPECT_EQ(split[0], 450);
        EXPECT_EQ(split[1], 150);
        ole.object->descent = 10;  // no longer adds up to the height
        Baseline(doc.get(), ole.object, split);
        // 450 + 10 is 460, not 600, so the stored pair is dropped as a whole and the full height
        // goes above the baseline again.
        EXPECT_EQ(split[0], 600);
    }
}

TEST(InlineDrawingSize, WrapBoundsOrTheAnchorAlone) {
    DocumentPtr doc = MakeTestDocument();
    auto* object = static_cast<DrawingInlineObject*>(NewInlineObject(doc.get(), kObjectDrawing, 0, kObjectInText));
    // Values a real size wouldn't have, so an untouched array can be told from one that was filled
    // with zeros.
    int32_t size[2] = {-1, -1}, offset[2] = {-1, -1};
    SizeDrawingInlineObject(doc.get(), object, size, offset, nullptr);  // no drawing: nothing
    EXPECT_EQ(size[0], -1);

    DrawObject* box = CreateDrawObject(kTypeRectangle, 0);
    ASSERT_TRUE(box);
    box->SetBounds({300, 400, 1500, 1000});  // placed somewhere on a page before
    object->drawObject = box;
    object->width = 0;  // an object without a size takes the drawing's frame
    int32_t split[2] = {};
    SizeDrawingInlineObject(doc.get(), object, size, offset, split);
    RECT wrap;
    // The bounds set above, 1500 - 300 by 1000 - 400, moved to the origin. Where the drawing stood
    // earlier must not leak into its size in the line.
    const RECT at = {0, 0, 1200, 600};
    box->GetWrapBounds(&at, &wrap, 0);
    EXPECT_EQ(size[0], wrap.right - wrap.left);
    EXPECT_EQ(size[1], wrap.bottom - wrap.top);
    EXPECT_GE(size[0], 1200);
    // Wrap space on the left makes wrap.left negative, and its negation is how far the drawing
    // stands inside its box. A wrap.left of -20 would give an offset of 20.
    EXPECT_EQ(offset[0], -wrap.left);
    EXPECT_EQ(offset[1], -wrap.top);
    EXPECT_EQ(split[0], size[1]);
    EXPECT_EQ(split[1], 0);

    // With this bit set the wrap distances no longer widen the box: the size is exactly the 1200 x
    // 600 frame, where the checks above allowed for more.
    doc->compatibilityFlags |= 0x10;
    SizeDrawingInlineObject(doc.get(), object, size, offset, nullptr);
    EXPECT_EQ(size[0], 1200);
    EXPECT_EQ(size[1], 600);
    // The drawing's own bounds remain 1200 x 600, so 900 x 450 can only have come from the object.
    object->width = 900;  // the object's own size wins once it has one
    object->height = 450;
    SizeDrawingInlineObject(doc.get(), object, size, offset, nullptr);
    EXPECT_EQ(size[0], 900);
    EXPECT_EQ(size[1], 450);
    EXPECT_EQ(offset[0], 0);
    EXPECT_EQ(offset[1], 0);
    FreeInlineObject(doc.get(), object);
}

TEST(InlineDrawingPlace, TheDrawingStandsOnTheInlinePageAtItsBox) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    auto* object =
        static_cast<DrawingInlineObject*>(NewInlineObject(f.doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), 0));
    object->width = 1200;
    object->height = 600;
    DrawObject* box = CreateDrawObject(kTypeRectangle, 0);
    ASSERT_TRUE(box);
    box->SetBounds({0, 0, 1200, 600});
    object->drawObject = box;
    View* view = NewView(f.doc);
    view->windowless = 1;
    PlaceInlineDrawingObject(view, nullptr, object, 0);  // not in any line yet: only put on the page
    DrawingPage* page = GetInlineDrawingPage(f.doc);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->count, 1);
    EXPECT_EQ(box->bounds.left, 0);

    // The text refers to the object by handle and not by pointer, so the object has to be
    // registered before the paragraph's text can be built.
    const uint32_t handle = RegisterObjectHandle(f.doc, object);
    Paragraph* p = f.Add(Concat({Units(L"ab"), ObjectEscape(handle), Units(L"cd")}));
    f.Layout(4800);
    int objectRun = -1;
    for (int i = 0; i < p->runCount; ++i)
        if (p->runs[i].flags & kRunObject) objectRun = i;
    ASSERT_GE(objectRun, 0);
    // Placing finds the line through these two fields. They are filled after the layout, because
    // the runs it searches exist only then.
    object->anchorStory = f.story;
    object->anchorParagraph = p;
    const TextRun& run = p->runs[objectRun];
    PositionPageInfo info{};
    // The low 12 bits of areaColumn name the area to ask about. The call has to succeed before
    // `info` can be used for the expected position.
    ASSERT_GE(GetPositionPageInfo(f.story, run.areaColumn & 0x0FFF, 0, &info), 0);
    PlaceInlineDrawingObject(view, nullptr, object, 0);
    EXPECT_EQ(page->count, 1) << "placed again, not added twice";
    EXPECT_EQ(box->bounds.left, info.originX + run.x);
    EXPECT_EQ(box->bounds.right - box->bounds.left, 1200);
    EXPECT_EQ(box->bounds.bottom - box->bounds.top, 600);
    // The line's baseline less the object's ascent is the top.
    EXPECT_EQ(box->bounds.bottom, info.originY + run.y + (run.baseline & 0x7FFF) - object->ascent + 600);
    // The flag may mark the view only while a drawing is being placed; it has to be down again on
    // return.
    EXPECT_EQ(view->flags & kViewPlacingInlineDrawing, 0u);
    FreeView(view);
}

TEST(InlineDrawingCommands, InsertAtTheCursorAndEditTheDrawing) {
    DocumentPtr doc = MakeTestDocument();
    Paragraph* p = AppendTestParagraph(doc.get(), &doc->body, Units(L"ab"));
    View* view = NewView(doc.get());
    view->cursor.pos.paragraph = p;
    view->cursor.pos.offset = 1;
    // Anchor and cursor at the same place mean an empty selection, so the insertion replaces no
    // text.
    view->anchor = view->cursor;
    // A line needs points: nothing is made and the text stays.
    EXPECT_EQ(InsertDrawingObject(view, 10), 0);
    EXPECT_EQ(p->length, 2);
    ASSERT_EQ(InsertDrawingObject(view, kTypeRectangle), 1);
    DrawingInlineObject* object = nullptr;
    // Handle slots can be empty, hence the null test before the type is read. The loop ends at the
    // first drawing object, the one just inserted.
    for (int i = 0; i < doc->objectHandles.count && !object; ++i)
        if (InlineObject* o = doc->objectHandles.objects[i]; o && o->type == kObjectDrawing)
            object = static_cast<DrawingInlineObject*>(o);
    ASSERT_TRUE(object);
    ASSERT_TRUE(object->drawObject);
    EXPECT_EQ(object->drawObject->GetTypeCode(), kTypeRectangle);
    EXPECT_NE(object->name[0], 0) << "named by default";
    // Starts from ones so that the zeros checked below must have been written by the call. The OR
    // of the four is 0 only if each of them is.
    int16_t wrap[4] = {1, 1, 1, 1};
    object->drawObject->GetWrapDistances(wrap);
    EXPECT_EQ(wrap[0] | wrap[1] | wrap[2] | wrap[3], 0);
    EXPECT_GT(object->width, 0);
    DrawingPage* page = GetInlineDrawingPage(doc.get());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->count, 1);

    // Editing: the drawing takes the object's name and wrap distances; the
    // object follows the drawing's size and flags back.
    wcscpy(object->name, L"Box 7");
    object->wrapDistances[2] = 60;
    DrawObject* drawing = object->drawObject;
    drawing->hostItem = nullptr;  // as the readers' pictures: the frame is the drawing's own
    drawing->SetBounds({0, 0, 2400, 1200});
    // The two flags have opposite senses: clearing "printed" on the drawing has to set "not
    // printed" on the object.
    drawing->flags &= ~kDrawFlagPrinted;  // not printed
    const int answer = EditDrawingInlineObject(view, object, kEditInlineProperties);
    EXPECT_STREQ(drawing->Name(), L"Box 7");
    int16_t now[4] = {};
    drawing->GetWrapDistances(now);
    EXPECT_EQ(now[2], 60);
    EXPECT_EQ(answer & kEditInlineChanged, kEditInlineChanged);
    EXPECT_EQ(object->width, 2400);
    EXPECT_EQ(object->height, 1200);
    EXPECT_NE(object->displayFlags & kObjectNotPrinted, 0);
    // Nothing left to follow: no change reported.
    EXPECT_EQ(EditDrawingInlineObject(view, object, kEditInlineProperties) & kEditInlineChanged, 0);
    // An object without a drawing is answered with 0 and nothing is followed.
    DrawingInlineObject bare = {};
    EXPECT_EQ(EditDrawingInlineObject(view, &bare, 0), 0);

    // An OLE frame's anchor is marked as lying on the inline page.
    auto* ole = static_cast<DrawingInlineObject*>(NewInlineObject(doc.get(), kObjectDrawing, 0, kObjectInText));
    DrawObject* frame = CreateDrawObject(kTypeOleFrameFirst, 0);
    // The mark is set in the anchor kept in the frame's item data, so a frame that came without
    // such data is given a block of that size first.
    if (!frame->hostItemData) frame->hostItemData = AllocMem(sizeof(ObjectAnchor));
    frame->SetBounds({0, 0, 600, 600});
    ole->drawObject = frame;
    ole->width = ole->height = 600;
    EditDrawingInlineObject(view, ole, 0);
    EXPECT_NE(AnchorOfItemData(frame->hostItemData)->flags & kAnchorInlineDrawing, 0u);
    FreeInlineObject(doc.get(), ole);
    FreeView(view);
}
