// The text engine's answers to the drawing module: codes by their low 16
// bits, the read-only answer, undo kinds, the anchor words, batches and
// undo groups in the document's state, item ids and linked frames, and the
// text frames the module's render records make and place.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "base/byte_order.h"
#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/section.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_drawing.h"
#include "docmodel/undo_records.h"
#include "drawing/text_host/drawing_frames.h"
#include "drawing/text_host/drawing_host.h"
#include "docstruct/inline_object.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "docmodel/undo_list.h"
#include "drawing/host/drawing_host.h"
#include "drawing/object_mode.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/drawing_page.h"
#include "view/view_cursor.h"
#include "shapes/shape.h"
#include "drawing/text_host/drawing_anchors.h"
#include "tests/support/drawn_shapes.h"
#include "tests/support/layout_fixtures.h"

namespace {

struct HostDocument {
    Document* doc = NewDocument(nullptr, 0);
    DrawContext context = {};
    HostDocument() { context.document = doc; }
    ~HostDocument() { FreeDocument(doc); }
    intptr_t Ask(int code, intptr_t p = 0, intptr_t q = 0) { return AnswerDrawingHostRequest(&context, code, p, q); }
};

intptr_t P(const void* p) { return reinterpret_cast<intptr_t>(p); }

}  // namespace

TEST(DrawingHostAnswers, CodesAnchorsAndReadOnly) {
    HostDocument h;
    ASSERT_NE(nullptr, h.doc);
    uint8_t anchor[56] = {};
    EXPECT_EQ(0, h.Ask(20, P(anchor)));
    EXPECT_EQ(0x8200u, LoadU32(anchor + 4)) << "behind the text, wrap kind 0x200";
    EXPECT_EQ(0, h.Ask(18, P(anchor))) << "behind the text";
    h.Ask(19, 0, P(anchor));
    EXPECT_EQ(0x8200u, LoadU32(anchor + 4)) << "value 0 sets the behind-text bit";
    h.Ask(19, 1, P(anchor));
    EXPECT_EQ(1, h.Ask(0x10000 | 18, P(anchor))) << "only the low 16 bits count";
    RECT r = {10, 20, 0, 0};
    const SIZE size = {5, 7};
    h.Ask(104, P(&r), P(&size));
    EXPECT_EQ(15, r.right);
    EXPECT_EQ(27, r.bottom);
    EXPECT_EQ(1, h.Ask(25));
    EXPECT_EQ(0, h.Ask(35, 3, P(anchor))) << "an unknown undo kind records nothing";
    EXPECT_EQ(nullptr, reinterpret_cast<void*>(h.Ask(36, 2, 0))) << "kind 2 makes no item";
}

TEST(DrawingHostAnswers, BatchesAndUndoGroupsKeepTheirStateInTheDocument) {
    HostDocument h;
    int refreshed = 0;
    static int* counter;
    counter = &refreshed;
    GetDrawingHostViewHooks().refreshStatus = [](View*) { ++*counter; };
    View view = {};
    view.document = h.doc;
    view.drawingLayerSection = -1;
    h.context.view = &view;

    h.Ask(48);
    EXPECT_TRUE(h.doc->stateFlags & 0x80);
    h.Ask(34);
    EXPECT_EQ(0, refreshed) << "deferred inside a batch";
    h.Ask(47);
    EXPECT_TRUE(h.doc->stateFlags & 0x20000);
    h.Ask(49);
    EXPECT_EQ(1, refreshed) << "carried out at the batch's end";
    EXPECT_EQ(0u, h.doc->stateFlags & (0x80 | 0x20000 | 0x400000));
    h.Ask(34);
    EXPECT_EQ(2, refreshed) << "outside a batch at once";

    // An empty group is dropped; a group of one commits its child alone.
    h.Ask(50);
    ASSERT_TRUE(h.doc->stateFlags & kDocCollectingUndo);
    ASSERT_NE(nullptr, h.doc->undoGroup);
    h.Ask(52);
    EXPECT_EQ(0u, h.doc->stateFlags & kDocCollectingUndo);
    EXPECT_EQ(nullptr, h.doc->undoGroup);
    EXPECT_EQ(nullptr, LastUndoEntry(h.doc));
    h.Ask(50);
    UndoRecord* child = NewUndoRecord(h.doc, sizeof(DrawingUndo), kUndoDrawing, 16952);  // without an action
    ASSERT_NE(nullptr, child);
    AddChildUndoRecord(reinterpret_cast<GroupUndo*>(h.doc->undoGroup), child);
    h.Ask(52);
    ASSERT_NE(nullptr, LastUndoEntry(h.doc));
    EXPECT_EQ(child, LastUndoEntry(h.doc)->record);
    GetDrawingHostViewHooks().refreshStatus = nullptr;
}

TEST(DrawingHostAnswers, TextFramesOfObjects) {
    HostDocument h;
    uint8_t anchor[56] = {};
    StoreU32(anchor + 4, 0x10 | 0x1000);  // a header/footer anchor
    StoreU32(anchor + 36, 1000);          // width
    StoreU32(anchor + 40, 800);           // height
    StoreU16(anchor + 44, 3);             // section 1, second set
    StoreU32(anchor + 48, 100);           // x
    StoreU32(anchor + 52, 200);           // y
    FrameProperties p = {};
    p.anchor = anchor;
    p.left = 0.1;
    p.top = 0.25;
    p.right = 0.9;
    p.bottom = 0.75;
    p.margin = 10;
    p.quarterTurns = 1;
    p.autoHeight = 1;
    p.maxWidthFactor = 1000;
    auto* frame = reinterpret_cast<FrameObject*>(h.Ask(36, 0x10001, P(&p)));
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(kObjectHostItem, frame->flags & kObjectHostItem);
    EXPECT_EQ(4000, frame->textArea[0]);
    EXPECT_EQ(32000, frame->textArea[2]);
    EXPECT_EQ(100 + 100 + 10, frame->x);
    EXPECT_EQ(200 + 200 + 10, frame->y);
    EXPECT_EQ(800 - 20, frame->width);
    EXPECT_EQ(400 - 20, frame->height);
    EXPECT_EQ(9000, frame->rotation);
    EXPECT_EQ(kFrameAutoHeight, frame->frameFlags & (kFrameAutoHeight | kFrameAutoWidth));
    EXPECT_EQ(0u, LoadU32(anchor + 4) & kPlacementFixed) << "fixed placement cleared in the anchor too";
    EXPECT_EQ(800 - 20, frame->maxWidth);
    EXPECT_TRUE(frame->placementFlags & 0x10);

    // Ids, links and the rectangle of an item.
    h.Ask(56, P(frame), 42);
    EXPECT_EQ(42, h.Ask(57, P(frame)));
    EXPECT_EQ(0, h.Ask(53, P(frame), 0));
    auto* next = reinterpret_cast<FrameObject*>(h.Ask(36, 1, 0));
    ASSERT_NE(nullptr, next);
    next->number = 7;
    frame->nextFrame = next;
    next->previousFrame = frame;
    struct Case {
        FrameObject* item;
        int mode;
        int want;
    };
    for (const Case& c : {Case{frame, 0, 1}, Case{frame, 1, 0}, Case{frame, 2, 1}, Case{frame, 3, 0},
                          Case{next, 0, 1}, Case{next, 1, 1}, Case{frame, 4, 0}})
        EXPECT_EQ(c.want, h.Ask(53, P(c.item), c.mode)) << "mode " << c.mode;
    InlineObject* linked = nullptr;
    EXPECT_EQ(7, h.Ask(54, P(frame), P(&linked)));
    EXPECT_EQ(next, linked);
    EXPECT_EQ(0, h.Ask(55, P(frame), P(&linked)));
    RECT r;
    h.Ask(46, P(frame), P(&r));
    EXPECT_EQ(frame->x, r.left);
    EXPECT_EQ(frame->x + frame->width, r.right);
    frame->nextFrame = nullptr;
    next->previousFrame = nullptr;
    FreeInlineObject(h.doc, next);
    FreeInlineObject(h.doc, frame);
}

TEST(DrawingHostAnswers, ContextsForTheDocumentsViews) {
    HostDocument h;
    View windowless = {}, windowed = {};
    windowless.windowless = 1;
    windowless.nextInDocument = &windowed;
    EXPECT_EQ(nullptr, FirstWindowedView(h.doc));
    h.doc->firstView = &windowless;
    EXPECT_EQ(&windowed, FirstWindowedView(h.doc));
    windowed.windowless = 1;
    EXPECT_EQ(nullptr, FirstWindowedView(h.doc));
    h.doc->firstView = nullptr;
    DrawContext context;
    windowed.document = h.doc;
    InitDrawContext(&context, &windowed, nullptr, nullptr);
    EXPECT_EQ(h.doc, context.document) << "the view's document";
    EXPECT_EQ(nullptr, context.spare);
    FocusContextView(&context);  // no window: nothing to focus
    FocusContextView(nullptr);
}

TEST(DrawingHostAnswers, PageSizesOfTheAnchorsSection) {
    HostDocument h;
    ASSERT_GE(h.doc->sections.count, 1);
    Section& s = h.doc->sections.items[0];
    s.pageWidth = 12000;
    s.pageHeight = 15000;
    s.marginLeft = 1000;
    s.marginRight = 2000;
    s.marginTop = 500;
    s.marginBottom = 700;
    // A body anchor on the first paragraph, a header/footer anchor naming a
    // section that does not exist (section 0 is taken), a page anchor past
    // the laid-out pages.
    uint8_t body[56] = {}, headerFooter[56] = {}, page[56] = {};
    StoreU32(headerFooter + 4, 0x10);
    StoreU16(headerFooter + 46, 9);
    StoreU32(page + 4, 0x40);
    StoreU16(page, 40);
    for (uint8_t* a : {body, headerFooter, page}) {
        SIZE size = {};
        h.Ask(63, P(a), P(&size));
        EXPECT_EQ(12000, size.cx);
        EXPECT_EQ(15000, size.cy);
        h.Ask(64, P(a), P(&size));
        EXPECT_EQ(9000, size.cx);
        EXPECT_EQ(13800, size.cy);
    }
    // An object left of the left margin: a reference not yet set becomes the
    // margin's offset; a set one the margin itself.
    StoreU32(body + 48, 200);  // x
    StoreU32(body + 52, 600);  // y, inside
    const SIZE objectSize = {500, 500};
    h.Ask(73, P(body), P(&objectSize));
    EXPECT_EQ(1u, LoadU32(body + 12));
    EXPECT_EQ(0u, LoadU32(body + 16));
    EXPECT_EQ(1000u, LoadU32(body + 20));
    EXPECT_EQ(0u, LoadU32(body + 24)) << "vertically inside: left alone";
    h.Ask(73, P(body), P(&objectSize));
    EXPECT_EQ(1u, LoadU32(body + 16)) << "the margin";
    EXPECT_EQ(0u, LoadU32(body + 20));

    // A header/footer anchor's frame is placed on its section's set.
    StoreU16(headerFooter + 44, 1);
    StoreU16(headerFooter + 46, 2);
    FrameProperties p = {};
    p.anchor = headerFooter;
    p.right = p.bottom = 1;
    auto* frame = reinterpret_cast<FrameObject*>(h.Ask(36, 1, P(&p)));
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(2 * 2 + 1, frame->placementPage);
    FreeInlineObject(h.doc, frame);
}

// Code 32 while a page's objects paint: the host item's page (its
// header/footer slot on a section's layer), its layer against the pass's,
// and hidden items; with no pass every object counts.
TEST(DrawingHostAnswers, ObjectsBelongToThePagePassByTheirHostItems) {
    HostDocument h;
    ASSERT_NE(nullptr, h.doc);
    Shape* object = NewTestShape({0, 0, 100, 100}, RGB(0, 0, 255));
    InlineObject host = {};
    object->hostItem = &host;
    struct Case {
        uint16_t hostFlags;
        int16_t page, slot;
        uint32_t passFlags;
        int32_t passPage, passSlot;
        bool bodyLayer;
        int answer;
    } cases[] = {
        {kObjectInFrontOfText, 1, 0, kPassInFront, 1, 0, true, 1},
        {kObjectInFrontOfText, 1, 0, kPassInFront, 2, 0, true, 0},
        {kObjectInFrontOfText, 1, 0, 0, 1, 0, true, 0},  // behind-the-text pass
        {0, 1, 0, 0, 1, 0, true, 1},
        {0, 1, 0, kPassInFront | kPassBothLayers, 1, 0, true, 1},
        {kObjectInFrontOfText | kObjectHiddenHost, 1, 0, kPassInFront, 1, 0, true, 0},
        {kObjectInFrontOfText, 5, 1, kPassInFront, 0, 1, false, 1},  // a section's layer: the slot counts
        {kObjectInFrontOfText, 0, 0, kPassInFront, 0, 1, false, 0},
    };
    DrawingPage* body = NewDrawingPage();
    DrawingPage* section = NewDrawingPage();
    DrawingPage* documentLayer = h.doc->objectLayer;
    h.doc->objectLayer = body;
    for (const Case& c : cases) {
        host.flags = c.hostFlags;
        host.placementPage = c.page;
        host.headerKind = c.slot;
        PagePaintPass pass = {c.passFlags, c.passPage, 0, c.passSlot};
        h.context.spare = &pass;
        HostContextScope scope;
        scope.Enter(&h.context, c.bodyLayer ? body : section);
        EXPECT_EQ(c.answer, h.Ask(32, P(object))) << c.hostFlags << " " << c.page << " " << c.passPage;
        scope.Leave();
    }
    h.context.spare = nullptr;
    EXPECT_EQ(1, h.Ask(32, P(object))) << "outside page painting";
    h.doc->objectLayer = documentLayer;
    object->hostItem = nullptr;
    object->Release();
    DeleteDrawingPage(body);
    DeleteDrawingPage(section);
}

// A context made on the heap finds the view of the document that owns the
// container and holds its device context; an object on none of the
// document's pages gets none, and a selection is found in the view's layers.
TEST(DrawingHostAnswers, ContextsForObjectsOutsideARequest) {
    HostDocument h;
    ASSERT_NE(nullptr, h.doc);
    DrawingContainer* container = DocumentDrawingContainer(h.doc);
    ASSERT_NE(nullptr, container);
    View* view = NewView(h.doc);
    ASSERT_NE(nullptr, view);
    DrawingPage* body = NewDrawingPage(container);
    DrawingPage* inlinePage = NewDrawingPage(container);
    DrawingPage* savedBody = h.doc->objectLayer;
    DrawingPage* savedInline = h.doc->inlineDrawingPage;
    h.doc->objectLayer = body;
    h.doc->inlineDrawingPage = inlinePage;
    Shape* onBody = NewTestShape({0, 0, 10, 10}, RGB(0, 0, 0));
    Shape* nowhere = NewTestShape({0, 0, 10, 10}, RGB(0, 0, 0));
    AddDrawingObject(body, onBody);

    DrawContext* context = MakeDrawContextForObject(nullptr, container, nullptr, onBody, 0);
    ASSERT_NE(nullptr, context);
    EXPECT_EQ(view, context->view);
    EXPECT_EQ(h.doc, context->document);
    FreeObjectDrawContext(context);
    EXPECT_EQ(nullptr, MakeDrawContextForObject(nullptr, container, nullptr, nowhere, 0)) << "on none of its pages";
    context = MakeDrawContextForObject(nullptr, container, body, nullptr, 0);
    ASSERT_NE(nullptr, context);
    EXPECT_EQ(view, context->view);
    FreeObjectDrawContext(context);

    // The view's layer record with its drawing selection (a stand-in: only
    // its address is asked for).
    int editor = 0;
    LayerSelection layer = {};
    layer.editor = reinterpret_cast<DrawingSelection*>(&editor);
    void* savedLayer = view->drawingLayer;
    view->drawingLayer = &layer;
    context = MakeDrawContextForObject(layer.editor, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, context);
    EXPECT_EQ(view, context->view);
    FreeObjectDrawContext(context);
    // Code 31, sent without a context: the selection of the document's
    // first view with a window.
    View* savedFirst = h.doc->firstView;
    h.doc->firstView = view;
    EXPECT_EQ(0, AnswerDrawingHostRequest(nullptr, 31, P(container), 0)) << "a view without a window";
    view->windowless = 0;
    EXPECT_EQ(P(layer.editor), AnswerDrawingHostRequest(nullptr, 31, P(container), 0));
    view->windowless = 1;
    h.doc->firstView = savedFirst;
    EXPECT_EQ(0, AnswerDrawingHostRequest(nullptr, 31, P(&editor), 0)) << "no document owns it";
    view->drawingLayer = savedLayer;
    context = MakeDrawContextForObject(nullptr, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, context);
    EXPECT_EQ(nullptr, context->view) << "nothing to go by: a context without a view";
    FreeObjectDrawContext(context);

    h.doc->objectLayer = savedBody;
    h.doc->inlineDrawingPage = savedInline;
    DeleteDrawingPage(body);
    DeleteDrawingPage(inlinePage);
    onBody->Release();
    nowhere->Release();
    FreeView(view);
}

// Linking through the host, and a deleted object's frame taken out of its
// chain: the frames around it are linked to each other.
TEST(DrawingHostAnswers, FramesLeaveTheirChainWithTheirObject) {
    HostDocument h;
    ASSERT_NE(nullptr, h.doc);
    FrameObject* frames[3];
    for (FrameObject*& f : frames) {
        f = CreateFrameWithProperties(h.doc, 1, nullptr);
        ASSERT_NE(nullptr, f);
    }
    EXPECT_EQ(1, h.Ask(58, P(frames[0]), P(frames[1])));
    EXPECT_EQ(1, h.Ask(58, P(frames[1]), P(frames[2])));
    EXPECT_EQ(0, h.Ask(58, P(frames[2]), P(frames[0]))) << "no loops";
    ASSERT_EQ(frames[1], frames[0]->nextFrame);
    h.Ask(51, P(frames[1]));
    EXPECT_EQ(frames[2], frames[0]->nextFrame);
    EXPECT_EQ(frames[0], frames[2]->previousFrame);
    EXPECT_EQ(nullptr, frames[1]->nextFrame);
    EXPECT_EQ(nullptr, frames[1]->previousFrame);
    EXPECT_EQ(1, h.Ask(59, P(frames[0])));
    EXPECT_EQ(nullptr, frames[0]->nextFrame);
    for (FrameObject* f : frames) FreeInlineObject(h.doc, f);
}

namespace {

uint32_t gViewDrawingFlags = 0;
uint32_t ViewDrawingFlags(View*) { return gViewDrawingFlags; }

struct HookCalls {
    int relayouts = 0;
    int16_t relayoutParagraph = 0;
    int repaints = 0, repaintHow = 0;
};
HookCalls* gCalls = nullptr;

}  // namespace

// A view that edits an inline drawing answers by its own rules: its objects
// lie on no page, only the listed codes answer, and every view answers the
// options and the item codes alike.
TEST(DrawingHostAnswers, AnInlineDrawingsViewAnswersByItsOwnRules) {
    HostDocument h;
    ASSERT_NE(nullptr, h.doc);
    View view = {};
    view.document = h.doc;
    h.context.view = &view;
    GetDrawingHostViewHooks().viewDrawingFlags = ViewDrawingFlags;
    ObjectAnchor anchor = {};
    anchor.x = 300;
    anchor.y = 400;
    anchor.width = 50;
    anchor.height = 60;
    anchor.flags = kAnchorBehindText;
    struct Case {
        uint32_t viewFlags;
        int code;
        intptr_t answer;
        RECT rect;
    } cases[] = {
        {kViewInlineDrawingFlag, 6, 0, {0, 0, 50, 60}},
        {0, 6, 0, {300, 400, 350, 460}},
        {kViewInlineDrawingFlag, 25, 1, {}},
        {0, 25, 1, {}},
        {kViewInlineDrawingFlag, 18, 0, {}},  // not answered there
        {kViewInlineDrawingFlag, 33, 0, {}},
        {0, 33, 1, {}},
        {kViewInlineDrawingFlag, 74, 1, {}},
        {0, 74, 0, {}},
        {kViewInlineDrawingFlag, 107, 1, {}},
        {0, 5, 0, {}},
    };
    for (const Case& c : cases) {
        gViewDrawingFlags = c.viewFlags;
        RECT r = {};
        const intptr_t p = c.code == 6 ? P(&r) : P(&anchor);
        EXPECT_EQ(c.answer, h.Ask(c.code, p, P(&anchor))) << "code " << c.code << " flags " << c.viewFlags;
        if (c.code == 6) {
            EXPECT_TRUE(EqualRect(&r, &c.rect)) << r.left << " " << r.top << " " << c.viewFlags;
        }
    }
    gViewDrawingFlags = kViewInlineDrawingFlag;
    SIZE size = {};
    h.Ask(63, P(&anchor), P(&size));
    EXPECT_EQ(12000, size.cx) << "ten by twenty inches without a text cursor";
    EXPECT_EQ(24000, size.cy);
    const RECT moved = {10, 10, 110, 60};
    h.Ask(7, P(&moved), P(&anchor));
    EXPECT_EQ(100, anchor.width);
    EXPECT_EQ(300, anchor.x) << "only the size changes";

    // The options every view answers from the document.
    gViewDrawingFlags = 0;
    h.doc->optionsA = 0x1 | 0x1000;
    h.doc->compatibilityFlags = 0x80000;
    EXPECT_EQ(1, h.Ask(110));
    EXPECT_NE(0, h.Ask(106));
    EXPECT_EQ(0, h.Ask(107));
    EXPECT_EQ(1, h.Ask(111, 1));
    EXPECT_EQ(0, h.Ask(111, 2));
    EXPECT_EQ(P(h.doc->measuringDevice), h.Ask(23)) << "the document's measuring context";
    // Missing linked pictures: a view with a window asks until told not
    // to; a load without a window never asks.
    view.windowless = 1;
    EXPECT_EQ(1, h.Ask(97)) << "no window";
    view.windowless = 0;
    EXPECT_EQ(0, h.Ask(97));
    h.Ask(96, 1);
    EXPECT_EQ(1, h.Ask(97));
    h.Ask(96, 0);
    EXPECT_EQ(0, h.Ask(97));
    h.context.view = nullptr;
    EXPECT_EQ(1, h.Ask(97)) << "no view";
    h.context.view = &view;
    GetDrawingHostViewHooks().viewDrawingFlags = nullptr;
}

// The end of a batch lays the text out again from the earliest anchor when
// objects changed (also without a batch begun), and form controls repaint
// the views only when the document asks for it.
TEST(DrawingHostAnswers, TheEndOfABatchLaysTheTextOutAgain) {
    HostDocument h;
    View view = {};
    view.document = h.doc;
    h.context.view = &view;
    HookCalls calls;
    gCalls = &calls;
    DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    hooks.relayoutAtAnchor = [](View*, const void* a) {
        ++gCalls->relayouts;
        gCalls->relayoutParagraph = static_cast<const ObjectAnchor*>(a)->paragraph;
    };
    hooks.repaintDocument = [](Document*, int how) {
        ++gCalls->repaints;
        gCalls->repaintHow = how;
    };
    h.Ask(49);
    EXPECT_EQ(0, calls.relayouts) << "nothing changed";
    h.Ask(47);
    h.Ask(49);
    EXPECT_EQ(1, calls.relayouts);
    EXPECT_EQ(-1, calls.relayoutParagraph) << "from the reset earliest anchor";
    EXPECT_EQ(0u, h.doc->stateFlags & 0x20000);

    ObjectAnchor control = {};
    h.doc->optionsA = 0;
    h.Ask(95, P(&control));
    EXPECT_EQ(0, calls.repaints);
    h.doc->optionsA = 0x4000;
    h.Ask(95, P(&control));
    EXPECT_EQ(1, calls.repaints);
    EXPECT_EQ(2, calls.repaintHow);
    hooks.relayoutAtAnchor = nullptr;
    hooks.repaintDocument = nullptr;
    gCalls = nullptr;
}

// The text room at a place: a frame's own size less its inner distances
// (turned frames swap the two), 2360 where nothing is found; and the
// trimming of a story's trailing empty paragraph.
TEST(DrawingHostAnswers, TextRoomAndTrailingParagraphsOfFrames) {
    HostDocument h;
    FrameObject* frame = CreateFrameWithProperties(h.doc, 1, nullptr);
    ASSERT_NE(nullptr, frame);
    ASSERT_NE(nullptr, frame->story);
    frame->width = 3000;
    frame->height = 2000;
    const int16_t distances[4] = {100, 50, 100, 50};
    std::memcpy(frame->innerDistances, distances, sizeof distances);
    int32_t width = 0, height = 0;
    EXPECT_EQ(1900, AvailableTextSize(h.doc, frame->story, &width, &height));
    EXPECT_EQ(2800, width);
    frame->rotation = 9000;
    AvailableTextSize(h.doc, frame->story, &width, &height);
    EXPECT_EQ(1800, width) << "a quarter turn swaps the sides before the distances go";
    EXPECT_EQ(2900, height);
    frame->frameFlags = kFrameAutoHeight;
    frame->rotation = 0;
    frame->maxHeight = 5000;
    EXPECT_EQ(4900, AvailableTextSize(h.doc, frame->story, nullptr, nullptr)) << "automatic height: the maximum";
    EXPECT_EQ(2360, AvailableTextSize(h.doc, nullptr, &width, &height));
    EXPECT_EQ(2360, width);

    // A story whose last two paragraphs are empty loses its last one; with
    // fewer than three paragraphs nothing goes.
    LayoutFixture f;
    f.Add({'a'});
    auto count = [&] {
        int n = 0;
        for (Paragraph* p = f.story->first; p; p = p->next) ++n;
        return n;
    };
    const int alone = count();
    TrimTrailingEmptyParagraph(f.story);
    EXPECT_EQ(alone, count());
    f.Add({});
    const int withEmpty = count();
    ASSERT_GE(withEmpty, 3);
    TrimTrailingEmptyParagraph(f.story);
    EXPECT_EQ(withEmpty - 1, count());
    TrimTrailingEmptyParagraph(f.story);
    EXPECT_EQ(withEmpty - 1, count()) << "the paragraph before the end holds text now";
    FreeInlineObject(h.doc, frame);
}
