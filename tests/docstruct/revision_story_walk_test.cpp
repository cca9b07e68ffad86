/*
 * Checks that walks over a document's stories and over its revisions go in page order. WalkFixture
 * builds one document with text in many places and records the stories in expected, in the order
 * the walk must yield them; two tests compare CollectStories and ForEachStory with that list.
 * Another stamps revisions into the body, a frame and a header, then expects ForEachRevision and
 * repeated FindNeighbourRevision calls to meet them in the same order, with every result fed back
 * as the next starting point. The last test builds its own small document and measures one
 * deletion that runs over a paragraph end.
 */
#include "docstruct/revisions.h"
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docstruct/header_footer_sets.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/revision_objects.h"
#include "docstruct/story_walk.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "view/view_refresh.h"
#include "tests/support/docmodel_fixtures.h"

namespace {

// A document with text in every kind of story: frames in the text, a table,
// a drawing hosting a frame, the drawing layer, and two sections with
// headers, footers and a section drawing page.
struct WalkFixture {
    Document* doc = NewDocument(nullptr, 0);
    std::vector<Story*> expected;
    Story *frame, *cell1, *cell2, *drawingFrame, *layerFrame, *header0, *footer0, *pageFrame, *header1;
    Paragraph *p1, *p5;

    // The object has to exist before its story, because it is passed to NewStory as the owner;
    // afterwards the two point at each other.
    InlineObject* Frame(Story** story) {
        InlineObject* object = NewInlineObject(doc, kObjectFrame, sizeof(FrameObject), 0);
        *story = NewStory(doc, kStoryFrame, object, 0);
        AsFrame(object)->story = *story;
        return object;
    }
    // A drawing object whose text is the frame.
    static DrawObject* Hosting(InlineObject* frame) {
        auto* shape = new DrawObject(18);
        shape->hostItem = frame;
        frame->flags |= kObjectHostItem;
        return shape;
    }
    static void AddHosting(DrawingPage* page, InlineObject* frame) {
        DrawObject* shape = Hosting(frame);
        AddDrawingObject(page, shape);
        // The local pointer is given up here, so from now on the page's hold alone has to keep the
        // shape alive.
        shape->Release();
    }
    std::vector<uint16_t> Item(InlineObject* object) { return ObjectEscape(RegisterObjectHandle(doc, object)); }
    // The first escape switches property 24 on with the revision's number and the second, with
    // -32768, ends it, so exactly the given text counts as deleted.
    std::vector<uint16_t> Deleted(const wchar_t* text, int revision) {
        return Concat({FormatEscape(24, revision), Units(text), FormatEscape(24, -32768)});
    }

    // Allocates a single set the first time a section gets one and reuses it later. The section
    // must already exist, and its frameSets must be null or its own, since the set is overwritten
    // in place.
    void SetFrameSet(int section, InlineObject* header, InlineObject* footer) {
        Section& s = doc->sections.items[section];
        if (!s.frameSets) {
            s.frameSets = static_cast<HeaderFooterSet*>(AllocDocumentBlock(doc, sizeof(HeaderFooterSet)));
            s.frameSetCount = 1;
        }
        s.frameSets[0].header = header;
        s.frameSets[0].footer = footer;
    }

    WalkFixture() {
        Story* body = &doc->body;
        AppendTestParagraph(doc, body, Units(L"plain"));
        InlineObject* f1 = Frame(&frame);
        p1 = AppendTestParagraph(doc, body, Concat({Units(L"a"), Item(f1), Units(L"b")}));

        auto* t = static_cast<TableObject*>(NewInlineObject(doc, kObjectTable, sizeof(TableObject), kObjectInText));
        t->table = NewTable(doc, 1, 2);
        t->table->kind = kTableOfObject;
        t->table->owner = t;
        cell1 = NewStory(doc, kStoryCell, t->table, 0);
        cell2 = NewStory(doc, kStoryCell, t->table, 0);
        // Both cells are flagged as holding a story, to match the story pointers set just below.
        for (int c = 0; c < 2; ++c) t->table->rows[0].cells[c].flags = kCellHoldsStory;
        t->table->rows[0].cells[0].story = cell1;
        t->table->rows[0].cells[1].story = cell2;
        const uint32_t th = RegisterObjectHandle(doc, t);
        // One paragraph holds items 0 and 1 of the same table, yet expected lists the cells once:
        // the walk must not visit them again for the second item.
        Paragraph* tp = AppendTestParagraph(doc, body, Concat({ObjectEscape(th, 0), ObjectEscape(th, 1)}));
        tp->flags |= kParaObject;

        auto* drawing = static_cast<DrawingInlineObject*>(
            NewInlineObject(doc, kObjectDrawing, sizeof(DrawingInlineObject), kObjectInText));
        drawing->drawObject = Hosting(Frame(&drawingFrame));
        // The shape goes to the inline drawing page as well as to drawing->drawObject. There is no
        // Release here, unlike in AddHosting, because the inline object keeps using the pointer.
        AddDrawingObject(GetInlineDrawingPage(doc), drawing->drawObject);
        // A frame continuing the first one shares its story: not walked again.
        InlineObject* continued = NewInlineObject(doc, kObjectFrame, sizeof(FrameObject), 0);
        AsFrame(continued)->previousFrame = AsFrame(f1);
        AsFrame(continued)->story = frame;
        AsFrame(continued)->storyShared = 1;
        // The chain is linked in both directions, and storyShared marks the second frame as one
        // that shows a story begun elsewhere.
        AsFrame(f1)->nextFrame = AsFrame(continued);
        AppendTestParagraph(doc, body, Concat({Item(drawing), Item(continued)}));

        doc->objectLayer = NewDrawingPage();
        AddHosting(doc->objectLayer, Frame(&layerFrame));
        InlineObject* h0 = Frame(&header0);
        InlineObject* ft0 = Frame(&footer0);
        SetFrameSet(0, h0, ft0);
        doc->sections.items[0].objectLayer = NewDrawingPage();
        AddHosting(doc->sections.items[0].objectLayer, Frame(&pageFrame));
        Paragraph* s1 = AppendTestParagraph(doc, body, Units(L"second section"));
        s1->flags |= kParaSectionStart;
        // The new section starts as a copy of section 0, so its pointers must be cleared before it
        // is added. Otherwise SetFrameSet would find section 0's set, skip the allocation and
        // replace header0 with header1 in the first section.
        Section second = doc->sections.items[0];
        second.frameSets = nullptr;
        second.objectLayer = nullptr;
        second.frameSetCount = 0;
        s1->section = uint16_t(AddSection(doc, &second));
        SetFrameSet(s1->section, Frame(&header1), nullptr);
        p5 = AppendTestParagraph(doc, body, Units(L"end"));

        // The body comes first, then the stories anchored in it in text order, then the drawing
        // layer, and last each section's header, footer and drawing page. Anything added to the
        // fixture must be entered here at its place in the walk.
        expected = {body, frame, cell1, cell2, drawingFrame, layerFrame, header0, footer0, pageFrame, header1};
    }
    ~WalkFixture() {
        FreeDocument(doc);
    }
};

TEST(RevisionStoryWalk, StoriesComeInDocumentOrder) {
    WalkFixture f;
    // With a null array the call only counts; the second call fills an array of exactly that size
    // and must return the same number.
    const int n = CollectStories(f.doc, nullptr);
    ASSERT_EQ(n, int(f.expected.size()));
    std::vector<Story*> got(n);
    EXPECT_EQ(CollectStories(f.doc, got.data()), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(got[i], f.expected[i]) << "story " << i;
}

TEST(RevisionStoryWalk, StopEndsTheWalkButNotAPagesFrames) {
    WalkFixture f;
    struct Count {
        int seen = 0;
        Story* stopAt;
    };
    // The callback returns 0 at stopAt and 1 elsewhere, so 0 asks the walk to stop. Its state
    // comes in through the first user pointer.
    auto cb = [](Document*, Story* s, void* a, void*, View*) -> int {
        auto* c = static_cast<Count*>(a);
        ++c->seen;
        return s != c->stopAt;
    };
    Count atCell{0, f.cell1};
    EXPECT_EQ(ForEachStory(cb, f.doc, &atCell, nullptr, nullptr), 0);
    // The stories seen are body, frame and cell1; cell2 and everything after it are skipped.
    EXPECT_EQ(atCell.seen, 3);
    // A stop inside the drawing layer's frames is reported, the walk goes on.
    Count atLayer{0, f.layerFrame};
    EXPECT_EQ(ForEachStory(cb, f.doc, &atLayer, nullptr, nullptr), 0);
    EXPECT_EQ(atLayer.seen, int(f.expected.size()));
    EXPECT_EQ(ForEachStory(nullptr, f.doc, nullptr, nullptr, nullptr), 0);
}

// Revisions in the body, in a frame anchored in the body and in a header:
// Next and Previous change visit them in page order.
TEST(RevisionStoryWalk, NextAndPreviousChangeCrossStories) {
    WalkFixture f;
    Document* doc = f.doc;
    const int del = StampRevision(doc, kRevisionDeletedText, nullptr);
    const int ins = StampRevision(doc, kRevisionInsertedText, nullptr);
    Paragraph* first = AppendTestParagraph(doc, &doc->body, f.Deleted(L"gone", del));
    // Move the new paragraph to the front of the body.
    first->prev->next = first->next;
    // Relies on a paragraph following the one just appended, so first->next must not be null.
    first->next->prev = first->prev;
    // The old head is linked in both directions before doc->body.first changes, since these lines
    // still read it.
    first->next = doc->body.first;
    first->prev = nullptr;
    doc->body.first->prev = first;
    doc->body.first = first;
    Paragraph* inFrame = AppendTestParagraph(doc, f.frame,
                                             Concat({FormatEscape(23, ins), Units(L"new"), FormatEscape(23, -32768)}));
    Paragraph* atEnd = AppendTestParagraph(doc, &doc->body, Concat({Units(L"x "), f.Deleted(L"late", del)}));
    Paragraph* inHeader = AppendTestParagraph(doc, f.header0, f.Deleted(L"head", del));

    struct Seen {
        std::vector<Paragraph*> paras;
    } seen;
    ForEachRevision(
        [](Document*, Story*, Paragraph* p, int, int, void* a, void*, void*) -> int {
            // The last run of a paragraph may be reported again at its end.
            auto& paras = static_cast<Seen*>(a)->paras;
            if (paras.empty() || paras.back() != p) paras.push_back(p);
            return 1;
        },
        doc, &seen, nullptr, nullptr);
    ASSERT_EQ(seen.paras.size(), 4u);
    EXPECT_EQ(seen.paras[0], first);
    EXPECT_EQ(seen.paras[1], inFrame);
    EXPECT_EQ(seen.paras[2], atEnd);
    EXPECT_EQ(seen.paras[3], inHeader);

    TextPosition caret{doc->body.first, 0, 0, 0};
    std::vector<Paragraph*> forward;
    Story* story = &doc->body;
    // The search moves these copies, so caret stays at the front of the body for the repeated
    // search further down.
    TextPosition a = caret, b = caret;
    RevisionEntry e{};
    // Every change found becomes the selection and story for the next search, which carries the
    // loop from the body into the frame, back out and on to the header.
    while (FindNeighbourRevision(doc, story, &a, &b, 1, &e)) {
        forward.push_back(e.start.paragraph);
        story = e.story;
        a = e.start;
        b = e.end;
        // Ends the test instead of looping forever if the search keeps returning the same change.
        ASSERT_LT(forward.size(), 10u);
    }
    ASSERT_EQ(forward.size(), 4u);
    EXPECT_EQ(forward[0], first);
    EXPECT_EQ(forward[1], inFrame);
    EXPECT_EQ(forward[2], atEnd);
    EXPECT_EQ(forward[3], inHeader);
    // The selected insertion spans exactly its text.
    EXPECT_EQ(FindNeighbourRevision(doc, &doc->body, &caret, &caret, 1, &e), 1);
    EXPECT_EQ(e.revision, del);

    std::vector<Paragraph*> backward;
    // Starts from the header change on which the forward loop ended, because the single search in
    // between altered only e. That change is already selected, so three results are expected, not
    // four.
    while (FindNeighbourRevision(doc, story, &a, &b, 0, &e)) {
        backward.push_back(e.start.paragraph);
        story = e.story;
        a = e.start;
        b = e.end;
        ASSERT_LT(backward.size(), 10u);
    }
    ASSERT_EQ(backward.size(), 3u);
    EXPECT_EQ(backward[0], atEnd);
    EXPECT_EQ(backward[1], inFrame);
    EXPECT_EQ(backward[2], first);
}

TEST(RevisionStoryWalk, ExtentOfATextRevisionSpansParagraphs) {
    Document* doc = NewDocument(nullptr, 0);
    const int del = StampRevision(doc, kRevisionDeletedText, nullptr);
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Concat({Units(L"ab"), FormatEscape(24, del), Units(L"cd")}));
    Paragraph* q = AppendTestParagraph(doc, &doc->body, Concat({FormatEscape(24, del), Units(L"ef"),
                                                                FormatEscape(24, -32768), Units(L"gh")}));
    TextPosition s{}, e{};
    RelayoutStoryItems(&doc->body, 0x7fff);
    // The search starts in q and has to go back into p, because the deletion is still open at the
    // end of p and q begins by setting the same revision.
    ASSERT_EQ(FindRevisionExtent(doc, &doc->body, q, 0, del, &s, &e), 1);
    EXPECT_EQ(s.paragraph, p);
    // A format escape takes four units: "ab" and the escape make 2 + 4 = 6. In q the end is also
    // 6, four units of escape and two of "ef", just before the closing escape.
    EXPECT_EQ(s.offset, 6);
    EXPECT_EQ(e.paragraph, q);
    EXPECT_EQ(e.offset, 6);
    // The text here carries del, so asking for revision 0 finds no extent.
    EXPECT_EQ(FindRevisionExtent(doc, &doc->body, q, 0, 0, &s, &e), 0);
    FreeDocument(doc);
}

}  // namespace
