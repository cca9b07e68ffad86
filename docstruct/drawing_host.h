// The text engine's side of the drawing module's host callback: the answer
// to every request code. Answers that need the view or page painting come
// through hooks that the shell fills at start-up (the view and the layout
// lie above this layer); an empty hook answers as if there were no view.
#pragma once
#include <windows.h>

#include <cstdint>

#include "docstruct/drawing_host_context.h"

class DrawObject;
class DrawingSelection;
struct Document;
struct DrawingContainer;
struct DrawingPage;
struct InlineObject;
struct View;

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
    // Code 28: the drawing selection of the layer under a screen point
    // (converted in place to the window's client coordinates).
    DrawingSelection* (*findDropTarget)(POINT* screen) = nullptr;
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

// The callback installed at start-up; only the low 16 bits of the code
// count. Unknown codes answer 0.
intptr_t AnswerDrawingHostRequest(DrawContext* context, int code, intptr_t p, intptr_t q);

