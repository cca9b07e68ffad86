// Text boxes of Word 97 and later files: each text box shape's frame shows
// its story of the text-box sub-document. Expected texts were read from
// the files' text-box plexes (PlcftxbxTxt) and the characters of the
// sub-document.
#include <gtest/gtest.h>

#include "shapes/shape_factory.h"
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"
#include "graphics/device_context.h"
#include "layout/paint_pages.h"
#include "layout/pagination.h"
#include "tests/support/graphics_canvas.h"
#include "view/view_cursor.h"
#include "nativefmt/load_dispatch.h"
#include "base/compound_stream.h"
#include "layout/text_box_layout.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/support/word_test_files.h"
#include "wordformat/word_fib_reader.h"
#include "tests/wordimport/word_test_support.h"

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

// The text of a frame's story, its paragraphs joined by "|".
std::wstring StoryText(const Story* story) {
    std::wstring out;
    for (const Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next) {
        if (!out.empty()) out += L"|";
        out += ShownText(p);
    }
    return out;
}

// The texts of the text frames hosting the objects of a page, in page order.
std::vector<std::wstring> FrameTexts(DrawingPage* page) {
    std::vector<std::wstring> out;
    for (int i = 0; page && i < page->count; ++i) {
        const InlineObject* host = page->objects[i]->hostItem;
        if (!host || host->type != kObjectFrame) continue;
        const std::wstring text = StoryText(AsFrame(host)->story);
        if (!text.empty()) out.push_back(text);
    }
    return out;
}

// lo_shapes-line-ellipse copied with shape 1034's next-in-chain property
// (0x008A, its own id 1034 in the file) replaced by the six bytes of
// another entry, and loaded; null when the copy cannot be made or read.
OwnedDocument LoadEllipseWithProperty(const ScratchFolder& scratch, const wchar_t* name,
                                      const std::vector<uint8_t>& entry) {
    const std::wstring source = WordCorpusFile(L"doc/lo_shapes-line-ellipse.doc");
    WordTestFile word;
    if (word.Open(source) != 1) return {};
    const uint32_t fc = word.fib->GetTableOffset(kFibDggInfo), lcb = word.fib->GetTableLength(kFibDggInfo);
    std::vector<uint8_t> drawing(lcb);
    if (uint32_t(word.table->Seek(int32_t(fc), 0)) != fc || word.table->Read(drawing.data(), lcb) != lcb) return {};
    const std::vector<uint8_t> property = {0x8A, 0x00, 0x0A, 0x04, 0x00, 0x00};
    const auto at = std::search(drawing.begin(), drawing.end(), property.begin(), property.end());
    if (at == drawing.end()) return {};
    const wchar_t* table = word.fib->GetTableStreamFlag() ? L"1Table" : L"0Table";
    const std::wstring copy = scratch.File(name);
    if (!WriteDamagedWordCopy(source, copy, {{table, fc + uint32_t(at - drawing.begin()), entry}})) return {};
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(copy, &result);
    return result == 1 ? std::move(doc) : OwnedDocument();
}

}  // namespace

// Each text box of the main text and of a header shows its own story:
// poi_test-fields keeps "Field in text box: " with a field, and a header
// text box with a time field; tika_testWORD_various one box of the main
// text. Field results the document keeps stand in the frames.
TEST(WordTextBoxes, EachBoxShowsItsStory) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    struct Case {
        const wchar_t* file;
        std::vector<std::wstring> body, header;
    } cases[] = {
        // The header box's TIME field is a live field record (the fields test
        // reads it), not its stored text.
        {L"doc/poi_test-fields.doc", {L"Field in text box: 2"}, {L"Textbox in header with field: "}},
        {L"doc/tika_testWORD_various.doc", {L"Here is a text box"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file);
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(WordCorpusFile(c.file), &result);
        ASSERT_EQ(1, result);
        EXPECT_EQ(c.body, FrameTexts(doc->objectLayer));
        std::vector<std::wstring> header;
        for (int s = 0; s < doc->sections.count; ++s)
            for (const std::wstring& t : FrameTexts(doc->sections.items[s].objectLayer)) header.push_back(t);
        EXPECT_EQ(c.header, header);
    }
}

// lo_shapes-line-ellipse's four text boxes (shapes 1037, 1034, 1036 and
// 1054) hold stories 1 to 4 of 2, 3, 2 and 3 characters: one empty
// paragraph, or two. Each box takes the story its text id names (the
// boxes are not in story order in the drawing).
TEST(WordTextBoxes, BoxesTakeTheStoriesTheirTextIdsName) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/lo_shapes-line-ellipse.doc"), &result);
    ASSERT_EQ(1, result);
    std::vector<int> paragraphs, boxes;
    DrawingPage* page = doc->objectLayer;
    ASSERT_NE(nullptr, page);
    for (int i = 0; i < page->count; ++i) {
        const InlineObject* host = page->objects[i]->hostItem;
        ASSERT_NE(nullptr, host);
        ASSERT_EQ(kObjectFrame, host->type);
        if (page->objects[i]->GetTypeCode() == kTypeRectangle) boxes.push_back(i);
        int n = 0;
        for (const Paragraph* p = AsFrame(host)->story->first; p && p->next; p = p->next) ++n;
        if (n > 1) paragraphs.push_back(i);
    }
    // In the drawing's order, shapes 1034 and 1054 are the first box and
    // the last object.
    ASSERT_EQ(4u, boxes.size());
    EXPECT_EQ((std::vector<int>{boxes[0], page->count - 1}), paragraphs);
}

// lo_shapes-line-ellipse with shape 1034's next-in-chain property (0x008A,
// its own id in the file) set to shape 1036: the two boxes become one
// chain. 1036's frame continues 1034's and shows 1034's story (story 2,
// two paragraphs), not its own; the chain's story is laid out from its
// first frame.
TEST(WordTextBoxes, ChainedBoxesShareTheFirstBoxsStory) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    ScratchFolder scratch;
    OwnedDocument doc = LoadEllipseWithProperty(scratch, L"chain.doc", {0x8A, 0x00, 0x0C, 0x04, 0x00, 0x00});
    ASSERT_NE(nullptr, doc.get());
    DrawingPage* page = doc->objectLayer;
    ASSERT_NE(nullptr, page);
    DrawObject* first = nullptr;
    FrameObject* next = nullptr;
    for (int i = 0; i < page->count; ++i) {
        InlineObject* host = page->objects[i]->hostItem;
        FrameObject* frame = host && host->type == kObjectFrame ? AsFrame(host) : nullptr;
        if (frame && frame->nextFrame) first = page->objects[i];
        if (frame && frame->previousFrame) {
            EXPECT_EQ(nullptr, next) << "one frame continues a chain";
            next = frame;
        }
    }
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, next);
    FrameObject* head = AsFrame(first->hostItem);
    EXPECT_EQ(head, next->previousFrame);
    EXPECT_EQ(next, head->nextFrame);
    ASSERT_EQ(head->story, next->story);
    int paragraphs = 0;
    for (const Paragraph* p = head->story->first; p && p->next; p = p->next) ++paragraphs;
    EXPECT_EQ(2, paragraphs);
    // The follow-on frame's own layout leaves the chain's story as its first
    // frame laid it out.
    DrawObject* follower = nullptr;
    for (int i = 0; i < page->count; ++i)
        if (page->objects[i]->hostItem == next) follower = page->objects[i];
    ASSERT_NE(nullptr, follower);
    LayOutObjectTextBoxes(doc.get(), first, 0);
    const int32_t width = head->frameWidth;
    ASSERT_GE(head->story->areaCount, 1);
    next->frameWidth = width + 500;
    LayOutObjectTextBoxes(doc.get(), follower, 0);
    EXPECT_EQ(width, head->story->areas[0].width);
    EXPECT_EQ(width + 500, next->frameWidth);
}

// lo_shapes-line-ellipse's four text boxes (shapes 1034, 1036, 1037 and
// 1054): each box's frame takes its shape's text placement, as the shape
// gives it to painting: the text rectangle (in 1/40000 of the shape), the
// text margins as its inner distances, the line's inset, the vertical
// anchoring and the quarter turns. Shape 1034, whose next-in-chain property
// is turned into fNoDrawCanvas 0, lies on a drawing canvas: its anchor's
// second flag word says so, and no other shape's does.
TEST(WordTextBoxes, FramesTakeTheirShapesTextPlacement) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    ScratchFolder scratch;
    OwnedDocument doc = LoadEllipseWithProperty(scratch, L"canvas.doc", {0x58, 0x01, 0, 0, 0, 0});
    ASSERT_NE(nullptr, doc.get());
    DrawingPage* page = doc->objectLayer;
    ASSERT_NE(nullptr, page);
    std::vector<int32_t> boxes;
    for (int i = 0; i < page->count; ++i) {
        DrawObject* o = page->objects[i];
        ASSERT_NE(nullptr, o->hostItem);
        SCOPED_TRACE(o->id);
        EXPECT_EQ(o->id == 1034, (o->hostItem->wrapSideWord & 0x4) != 0);
        if (o->id != 1034 && o->id != 1036 && o->id != 1037 && o->id != 1054) continue;
        boxes.push_back(o->id);
        ASSERT_EQ(kObjectFrame, o->hostItem->type);
        const FrameObject* frame = AsFrame(o->hostItem);
        ObjectRenderRecord render;
        o->GetRenderInfo(&render, nullptr, nullptr);
        EXPECT_EQ(int32_t(40000 * render.textBox[0]), frame->textArea[0]);
        EXPECT_EQ(int32_t(40000 * render.textBox[1]), frame->textArea[1]);
        EXPECT_EQ(int32_t(40000 * (render.textBox[2] - render.textBox[0])), frame->textArea[2]);
        EXPECT_EQ(int32_t(40000 * (render.textBox[3] - render.textBox[1])), frame->textArea[3]);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(render.textMargins[k], frame->innerDistances[k]) << k;
            EXPECT_GT(frame->innerDistances[k], 0) << "the default margins, 0.1 and 0.05 inch";
        }
        EXPECT_EQ(render.lineInset, frame->inset);
        EXPECT_EQ(render.verticalAnchor, frame->verticalAlignment);
        EXPECT_EQ(render.textDirection * 9000, frame->rotation);
    }
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ((std::vector<int32_t>{1034, 1036, 1037, 1054}), boxes);
}

namespace {

uint32_t Le32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void PutLe32(std::vector<uint8_t>* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + i] = uint8_t(v >> (8 * i));
}

std::vector<uint8_t> DrawingRecord(uint16_t verInst, uint16_t type, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out = {uint8_t(verInst), uint8_t(verInst >> 8), uint8_t(type), uint8_t(type >> 8)};
    for (int b = 0; b < 4; ++b) out.push_back(uint8_t(body.size() >> (8 * b)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> RectBytes(int32_t l, int32_t t, int32_t r, int32_t b) {
    std::vector<uint8_t> out(16);
    PutLe32(&out, 0, uint32_t(l));
    PutLe32(&out, 4, uint32_t(t));
    PutLe32(&out, 8, uint32_t(r));
    PutLe32(&out, 12, uint32_t(b));
    return out;
}

}  // namespace

// tika_testWORD_various's one main text box ("Here is a text box") is
// put into a group as the right half of the group's space: the drawing's
// patriarch then holds a group whose own shape takes the box's anchor
// (its FSPA renamed to the group's id), and the box, with a child anchor,
// is the group's member. The member keeps its story and lays it out in
// its own half of the group's box, where the page shows it.
TEST(WordTextBoxes, BoxInsideAGroupShowsItsStoryInItsOwnPlace) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    Hooks hooks;
    const std::wstring source = WordCorpusFile(L"doc/tika_testWORD_various.doc");
    WordTestFile word;
    ASSERT_EQ(1, word.Open(source)) << word.failure;
    const uint32_t fc = word.fib->GetTableOffset(kFibDggInfo), lcb = word.fib->GetTableLength(kFibDggInfo);
    std::vector<uint8_t> drawing(lcb);
    ASSERT_EQ(fc, uint32_t(word.table->Seek(int32_t(fc), 0)));
    ASSERT_EQ(lcb, word.table->Read(drawing.data(), lcb));
    const uint32_t tableSize = uint32_t(word.table->GetSize());
    // The main drawing: the store's container, a label byte 0, the drawing
    // container, its FDG, then the patriarch group.
    auto length = [&](size_t at) { return Le32At(drawing, at + 4); };
    auto type = [&](size_t at) { return uint16_t(drawing[at + 2] | drawing[at + 3] << 8); };
    const size_t dg = 8 + length(0) + 1;
    ASSERT_EQ(0, drawing[dg - 1]);
    ASSERT_EQ(0xF002, type(dg));
    size_t patriarch = dg + 8;
    while (patriarch < dg + 8 + length(dg) && type(patriarch) != 0xF003) patriarch += 8 + length(patriarch);
    ASSERT_EQ(0xF003, type(patriarch));
    // The first shape container of the patriarch with a text id (0x0080).
    size_t box = 0, boxEnd = 0;
    uint32_t spid = 0;
    for (size_t at = patriarch + 8 + 8 + length(patriarch + 8); at < patriarch + 8 + length(patriarch) && !box;
         at += 8 + length(at)) {
        if (type(at) != 0xF004) continue;
        bool text = false;
        uint32_t id = 0;
        for (size_t in = at + 8; in < at + 8 + length(at); in += 8 + length(in)) {
            if (type(in) == 0xF00A) id = Le32At(drawing, in + 8);
            if (type(in) == 0xF00B)
                for (size_t p = 0; p < size_t((drawing[in] | drawing[in + 1] << 8) >> 4); ++p)
                    if ((drawing[in + 8 + 6 * p] | (drawing[in + 9 + 6 * p] & 0x3F) << 8) == 0x0080) text = true;
        }
        if (text) box = at, boxEnd = at + 8 + length(at), spid = id;
    }
    ASSERT_NE(0u, box);
    const uint32_t groupId = spid + 500;
    // The group: its own shape (group space 0,0-2000,1000; FSP group,
    // has an anchor, has a type), then the box with its child anchor at
    // the right half.
    std::vector<uint8_t> fsp(8);
    PutLe32(&fsp, 0, groupId);
    PutLe32(&fsp, 4, 0x1 | 0x200 | 0x800);
    std::vector<uint8_t> own = DrawingRecord(0x0001, 0xF009, RectBytes(0, 0, 2000, 1000));
    const std::vector<uint8_t> ownFsp = DrawingRecord(0x0002, 0xF00A, fsp);
    own.insert(own.end(), ownFsp.begin(), ownFsp.end());
    std::vector<uint8_t> members = DrawingRecord(0x000F, 0xF004, own);
    std::vector<uint8_t> boxBody(drawing.begin() + long(box) + 8, drawing.begin() + long(boxEnd));
    const std::vector<uint8_t> child = DrawingRecord(0x0000, 0xF00F, RectBytes(1000, 0, 2000, 1000));
    boxBody.insert(boxBody.end(), child.begin(), child.end());
    const std::vector<uint8_t> memberRecord = DrawingRecord(0x000F, 0xF004, boxBody);
    members.insert(members.end(), memberRecord.begin(), memberRecord.end());
    const std::vector<uint8_t> group = DrawingRecord(0x000F, 0xF003, members);
    const uint32_t grown = uint32_t(group.size() - (boxEnd - box));
    std::vector<uint8_t> changed(drawing.begin(), drawing.begin() + long(box));
    changed.insert(changed.end(), group.begin(), group.end());
    changed.insert(changed.end(), drawing.begin() + long(boxEnd), drawing.end());
    PutLe32(&changed, dg + 4, length(dg) + grown);
    PutLe32(&changed, patriarch + 4, length(patriarch) + grown);
    // The box's FSPA in PlcSpaMom (26-byte entries after n + 1 positions)
    // names the group instead.
    const uint32_t plcAt = word.fib->GetTableOffset(kFibPlcSpaMom), plcLength = word.fib->GetTableLength(kFibPlcSpaMom);
    std::vector<uint8_t> plc(plcLength);
    ASSERT_EQ(plcAt, uint32_t(word.table->Seek(int32_t(plcAt), 0)));
    ASSERT_EQ(plcLength, word.table->Read(plc.data(), plcLength));
    const uint32_t anchors = (plcLength - 4) / 30;
    uint32_t fspa = 0;
    for (uint32_t i = 0; i < anchors && !fspa; ++i)
        if (Le32At(plc, 4 * (anchors + 1) + 26 * i) == spid) fspa = plcAt + 4 * (anchors + 1) + 26 * i;
    ASSERT_NE(0u, fspa);
    // The FIB's pair for the drawing (at 554 of the main stream) points at
    // the changed drawing, written past the table stream's end.
    const wchar_t* table = word.fib->GetTableStreamFlag() ? L"1Table" : L"0Table";
    ScratchFolder scratch;
    const std::wstring copy = scratch.File(L"group-box.doc");
    ASSERT_TRUE(WriteDamagedWordCopy(source, copy,
                                     {{table, tableSize, changed},
                                      {table, fspa, WordLe32(groupId)},
                                      {L"WordDocument", 554, WordLe32(tableSize)},
                                      {L"WordDocument", 558, WordLe32(uint32_t(changed.size()))}}));

    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(copy, &result);
    ASSERT_EQ(1, result);
    RestartLayoutAtPage(doc.get(), 0, 1);
    RelayoutToPage(doc.get(), 0x7FFF, 1);
    GroupObject* shown = nullptr;
    DrawObject* placed = nullptr;
    for (int i = 0; doc->objectLayer && i < doc->objectLayer->count; ++i) {
        DrawObject* o = doc->objectLayer->objects[i];
        if (o->Kind() == kDrawGroupKind) shown = static_cast<GroupObject*>(o), placed = o;
    }
    ASSERT_NE(nullptr, shown);
    DrawObject* member = nullptr;
    for (int i = 0; i < shown->MemberCount(); ++i)
        if (shown->Member(i)->hostItem) member = shown->Member(i);
    ASSERT_NE(nullptr, member);
    ASSERT_EQ(kObjectFrame, member->hostItem->type);
    FrameObject* frame = AsFrame(member->hostItem);
    EXPECT_EQ(L"Here is a text box", StoryText(frame->story));
    const InlineObject* host = placed->hostItem;
    ASSERT_GT(host->width, 100);
    // The member's frame stands in the right half of the group's box, and
    // its text is laid out at that half's width, within its margins.
    EXPECT_NEAR(host->x + host->width / 2, frame->x, 2);
    EXPECT_NEAR(host->width / 2, frame->width, 2);
    ASSERT_GE(frame->story->areaCount, 1);
    EXPECT_LT(frame->story->areas[0].width, host->width / 2);
    EXPECT_GT(frame->story->areas[0].width, host->width / 4);

    // Painted as printed at 100 pixels per inch, the text stands in the
    // right half, none of it in the left.
    View* view = NewView(doc.get());
    ASSERT_NE(nullptr, view);
    view->windowless = 1;
    GraphicsCanvas canvas(850, 1100, 1200, 100);
    canvas.dc()->kind = kDCPrinterLike;
    SetDCTextAlign(canvas.dc(), TA_BASELINE);  // as a print job prepares its context
    DrawPageForPrinting(view, canvas.dc(), host->placementPage, GetPageDrawFlags(view, canvas.dc(), host->placementPage), 0);
    canvas.dc()->kind = kDCMemory;
    FreeView(view);
    canvas.SavePng(L"word_group_text_box.png");
    auto dark = [&](int32_t left, int32_t right) {
        int n = 0;
        const int32_t top = host->y / 12 + 3, bottom = (host->y + host->height) / 12 - 3;
        for (int y = top; y < bottom; ++y)
            for (int x = left / 12 + 3; x < right / 12 - 3; ++x) {
                const COLORREF c = canvas.Pixel(x, y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++n;
            }
        return n;
    };
    EXPECT_GT(dark(host->x + host->width / 2, host->x + host->width), 5);
    EXPECT_EQ(0, dark(host->x, host->x + host->width / 2));
}
