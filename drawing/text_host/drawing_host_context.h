// The context of a call from the text engine into the drawing module: the
// view, document and device context a request is about, and the page pass
// while a page's objects are painted. The drawing module hands it back with
// every request and never looks inside.
#pragma once
#include <cstdint>

struct Document;
struct DeviceContext;
struct View;

// The page pass of a paint: page drawing flags (0x2 printing, 0x20 in the
// pass of the objects in front of the text), page, page within its
// section, and the header/footer slot.
struct PagePaintPass {
    uint32_t flags;
    int32_t page;
    int32_t pageInSection;
    int32_t slot;
};

constexpr uint32_t kPassPrinting = 0x2;
constexpr uint32_t kPassInFront = 0x20;
// A pass over the objects of both layers of the page (the selection marks).
constexpr uint32_t kPassBothLayers = 0x80000000;

struct DrawContext {
    View* view;
    Document* document;
    DeviceContext* dc;
    PagePaintPass* spare;  // the page pass, or null outside page painting
};

// Fills a context for one call into the drawing module: with a view, a null
// document is the view's and a null device context the view's.
void InitDrawContext(DrawContext* context, View* view, Document* doc, DeviceContext* dc);
// The first view of the document's list that has a window; null when none.
View* FirstWindowedView(const Document* doc);
// Gives the keyboard focus to the window of the context's view, if any.
void FocusContextView(const DrawContext* context);
