// The text engine's side of the drawing module's host callback: the answer
// to every request code. Answers that need the view or page painting come
// through hooks that the shell fills at start-up (the view and the layout
// lie above this layer); an empty hook answers as if there were no view.
#pragma once
#include <windows.h>

#include <cstdint>

#include "drawing/text_host/drawing_host_context.h"

class DrawObject;
class DrawingSelection;
struct Document;
struct DrawingContainer;
struct DrawingPage;
struct InlineObject;
struct Story;
struct View;

// Bits of the view's drawing flags word.
constexpr uint32_t kViewWholeFrameHitsFlag = 0x2;
constexpr uint32_t kViewInlineDrawingFlag = 0x8;

// Room the module gives the document path of code 69.
constexpr int kHostDocumentPathCapacity = 262;

struct DrawingHostViewHooks {
    HWND (*viewWindow)(View* view) = nullptr;
    // 1 when the view has a window and is the active one.
    int (*viewIsActive)(View* view) = nullptr;
    int (*viewHasWindow)(View* view) = nullptr;
    // The view's answer to a yes/no question (4: object-selection mode).
    int (*viewState)(View* view, int question) = nullptr;
    // The view's drawing flags word (0x2 whole-frame hits, 0x8 inline drawing).
    uint32_t (*viewDrawingFlags)(View* view) = nullptr;
    void (*clearViewDrawingFlag)(View* view, uint32_t flag) = nullptr;
    // Repaints the rectangle grown by the margin in every view of the
    // document (null rectangle: everything).
    void (*invalidateDocument)(Document* doc, const RECT* rect, int margin) = nullptr;
    void (*redrawDrawingLayer)(View* view, DeviceContext* dc) = nullptr;
    // Adds a device rectangle to the area the view collects while it
    // paints transparent fills.
    void (*collectPaintedRect)(View* view, const RECT* rect) = nullptr;
    void (*markModified)(Document* doc) = nullptr;
    // The status line and the drawing tool states of the view.
    void (*refreshStatus)(View* view) = nullptr;
    // Maps the device context to the page of the laid-out document that
    // holds the anchored object.
    void (*mapToAnchorPage)(View* view, DeviceContext* dc, const uint8_t* anchor) = nullptr;
    // Draws the text of a drawing object's text frame as the object
    // paints (code 38), with the page pass of the context.
    void (*drawItemText)(DrawContext* context, InlineObject* item) = nullptr;
    // The program-wide list of views, and a view's device context held
    // for a context made on the heap.
    View* (*firstView)() = nullptr;
    DeviceContext* (*acquireViewDC)(View* view) = nullptr;
    void (*releaseViewDC)(View* view) = nullptr;

    // Placing objects: the page shown at the top (0), middle (1) or bottom
    // (2) of the view's window; the view's active drawing layer (-1 the
    // body); the anchors of the objects selected in the view.
    int (*pageAtWindowLine)(View* view, int where) = nullptr;
    void (*setActiveDrawingLayer)(View* view, int section) = nullptr;
    void (*forEachSelectedAnchor)(View* view, void (*visit)(const void* anchor, void* user), void* user) = nullptr;
    // Laying the text out again: from an anchor (the end of a batch, a text
    // frame's first edit), around an inline drawing, a story everywhere.
    void (*relayoutAtAnchor)(View* view, const void* anchor) = nullptr;
    void (*relayoutObject)(Document* doc, InlineObject* host) = nullptr;
    void (*relayoutInlineDrawing)(Document* doc, InlineObject* drawing) = nullptr;
    void (*relayoutStory)(Document* doc, Story* story) = nullptr;
    void (*repaintDocument)(Document* doc, int how) = nullptr;
    // The view's questions and dialogs: the drawing selection of the layer
    // under a screen point in another window (the point converted in place
    // to that window's client coordinates), a pop-up list under a device
    // rectangle (the index chosen or -1), the hyperlink dialog, the
    // internal clipboard's document and its release.
    void* (*layerAtScreenPoint)(POINT* screen) = nullptr;
    int (*chooseFromList)(View* view, const wchar_t* const* items, const RECT* deviceRect) = nullptr;
    intptr_t (*editHyperlink)(void* link, Document* doc, intptr_t result) = nullptr;
    Document* (*clipboardDocument)() = nullptr;
    void (*releaseClipboard)() = nullptr;
    // The caret at the start of a story.
    void (*setCursorAtStoryStart)(View* view, Story* story) = nullptr;
    // A frame drawn at once with the paint flags (an inline drawing's view).
    void (*drawFrame)(View* view, DeviceContext* dc, InlineObject* frame, uint32_t flags) = nullptr;
    // The anchor marker of the selected object on a page, painted in the
    // page's coordinates after the selection marks (1 when one was painted).
    int (*paintAnchorMarker)(Document* doc, int page, DeviceContext* dc) = nullptr;
    // The text of text frames through files: a document read without a
    // window (null path: an empty one; the view is returned), closed again;
    // a document pasted at the start of a story; a document laid out and
    // written as RTF (1 when written).
    View* (*loadWithoutWindow)(const wchar_t* path) = nullptr;
    void (*closeLoaded)(View* view) = nullptr;
    int (*pasteAtStoryStart)(Document* doc, Story* story, Document* source) = nullptr;
    int (*writeRtf)(Document* doc, const wchar_t* path) = nullptr;
};

DrawingHostViewHooks& GetDrawingHostViewHooks();

// A context on the heap for drawing code that runs outside a request
// (naming objects, activating OLE objects): the view that shows the
// selection, or the first view of the document owning the container,
// holding its device context until FreeObjectDrawContext. Null without
// memory, or when the object lies on none of that document's pages.
DrawContext* MakeDrawContextForObject(const void* selection, const DrawingContainer* container,
                                      const DrawingPage* page, const DrawObject* object, int preferWindow);
void FreeObjectDrawContext(DrawContext* context);
// The drawing selection of the active layer of the first windowed view of
// the document that owns the container (the first view of the program's
// list owning it decides the document); null when none.
DrawingSelection* FindSelectionOfContainer(const DrawingContainer* container);

// The callback installed at start-up; only the low 16 bits of the code
// count. Unknown codes answer 0.
intptr_t AnswerDrawingHostRequest(DrawContext* context, int code, intptr_t p, intptr_t q);

