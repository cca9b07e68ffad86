/*
 * Builds, resets and frees view records, and keeps each one on two singly linked lists, the
 * document's and the program's. CreateView sets the fields that must hold even when no device
 * context can be had, lets InitView do the rest and only then links the view, so code that walks
 * the lists meets a prepared record. DestroyView goes the other way: unlink, release the drawing
 * layers, free. The layers sit in an array that GetViewDrawingLayer grows on demand and
 * ResetViewDrawingState empties.
 */
#include "view/view_record.h"

#include <cstring>

#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "drawing/edit/layer_editor.h"
#include "drawing/object_mode.h"
#include "graphics/device_context.h"
#include "layout/paint_flags.h"
#include "view/view_device_contexts.h"
#include "view/view_cursor.h"
#include "view/view_layout.h"
#include "view/view_scrolling.h"
#include "view/ruler_horizontal.h"

namespace {

uint32_t gOptionsA = 0;
// 0x33 is 0x01, 0x02, 0x10 and 0x20 together, so the scroll bars and both rulers count as switched
// on until SetViewOptionWords replaces the word.
uint32_t gOptionsB = 0x33;

int TextOffsetOfRun(const Paragraph* para) { return para && para->runCount ? para->runs[0].offset : 0; }

void LinkView(View* view, Document* doc) {
    view->nextInDocument = doc->firstView;
    doc->firstView = view;
    view->nextView = *FirstViewLink();
    *FirstViewLink() = view;
}

// Walks the links rather than the views, so taking out the first view needs no special case. A
// view that is on neither list is left as it is, apart from its own links being cleared.
void UnlinkView(View* view) {
    if (Document* doc = view->document) {
        for (View** link = &doc->firstView; *link; link = &(*link)->nextInDocument)
            if (*link == view) {
                *link = view->nextInDocument;
                break;
            }
    }
    for (View** link = FirstViewLink(); *link; link = &(*link)->nextView)
        if (*link == view) {
            *link = view->nextView;
            break;
        }
    view->nextInDocument = view->nextView = nullptr;
}

}  // namespace


uint32_t GetViewOptionWordA() { return gOptionsA; }
uint32_t GetViewOptionWordB() { return gOptionsB; }
void SetViewOptionWords(uint32_t a, uint32_t b) {
    gOptionsA = a;
    gOptionsB = b;
    // The painters read the display bits of the second word.
    SetPaintViewOptions(b);
}
bool IsViewWrappedToWindow(const View*) { return (gOptionsA & 0x10) != 0; }

View* CreateView(HWND window, Document* doc) {
    if (!doc) return nullptr;
    // InitView reads `layers` and `layerSlots` through ResetViewDrawingState before anything here
    // has set them, so the record must come zeroed from AllocMem.
    auto* view = static_cast<View*>(AllocMem(sizeof(View)));
    if (!view) return nullptr;
    view->window = window;
    view->document = doc;
    view->windowless = 0;
    view->scale = view->zoom = 1200;
    view->cellRow = view->cellColumn = -1;
    InitView(view);
    LinkView(view, doc);
    return view;
}

// The early form that editing code and its tests use: a window-less view
// whose caret is at the body's start even without a device context.
View* NewView(Document* doc) {
    // `doc` must not be null here, since its body is read below; CreateView is the one that takes
    // null and returns null.
    auto* view = static_cast<View*>(AllocMem(sizeof(View)));
    if (!view) return nullptr;
    view->document = doc;
    view->windowless = 1;
    view->scale = view->zoom = 1200;
    view->story = &doc->body;
    view->drawingLayerSection = -1;
    view->caretWanted = 1;
    view->cellRow = view->cellColumn = -1;
    InitCharFormat(&view->charFormat);
    InitParaFormat(&view->paraFormat);
    view->paraFormat.markFormat = kNotSet16;
    view->cursorKind = kCursorCaret;
    view->cursor.pos.paragraph = doc->body.first;
    view->cursor.pos.offset = uint16_t(TextOffsetOfRun(doc->body.first));
    view->anchor = view->cursor;
    LinkView(view, doc);
    return view;
}

void FreeView(View* view) { DestroyView(view); }

void InitView(View* view) {
    // Comes before the device context is asked for, so that even after the early return the view
    // has no story, no selection and no layers.
    ResetViewDrawingState(view);
    DeviceContext* dc = AcquireViewDC(view);
    if (!dc) return;
    view->cursorKind = kCursorNone;
    view->caretWanted = 0;
    view->flags = 0;
    view->story = nullptr;
    view->selectedFrame = nullptr;
    view->selectedTable = nullptr;
    view->pageHint = 0;
    view->pageOffsetX = view->pageOffsetY = 0;
    view->editMode = 0;
    view->tool = view->toolFlags = 0;
    view->toolCount = 0;
    // The zoom kind and the scale have to be in place before SetInitialViewOrigin, which chooses
    // the origin by the one and rounds it to pixels by the other.
    view->zoomKind = view->previousZoomKind = 0;
    view->scale = view->zoom = view->previousScale = 1200;
    SetInitialViewOrigin(view);
    SetLogicalScale(dc, view->scale, view->scale, nullptr);
    GetViewDrawingLayer(view, -1, 1);
    view->drawingLayerSection = -1;
    SetViewCursor(view, &view->document->body, nullptr, nullptr, 0);
    view->rulerCache[0] = -1;
    for (int i = 1; i < 9; ++i) view->rulerCache[i] = -32768;
    SendRulerZoom(view, 1200);
    view->formatsKnown = 0;
    std::memset(&view->charFormat, 0, sizeof view->charFormat);
    std::memset(&view->paraFormat, 0, sizeof view->paraFormat);
    Document* doc = view->document;
    // The first entry of each format table is the starting format; with an empty table the format
    // keeps its zero bytes.
    if (doc->charFormats.count > 0) view->charFormat = doc->charFormats.items[0];
    if (doc->paraFormats.count > 0) view->paraFormat = doc->paraFormats.items[0];
    ReleaseViewDC(view);
    // A document that was never laid out starts its layout now, so that the
    // window has pages to show.
    StartViewLayout(doc);
}

void SetInitialViewOrigin(View* view) {
    Document* doc = view->document;
    const Section* first = doc->sections.count > 0 ? &doc->sections.items[0] : nullptr;
    const int32_t marginLeft = first ? first->marginLeft : 0;
    const int32_t marginTop = first ? first->marginTop : 0;
    // Zoom kind 1 keeps the scroll position the view already has; the later lines may still zero
    // it or round it.
    if (view->zoomKind != 1) {
        view->scrollX = view->zoomKind == 2 ? marginLeft - 240 : -doc->screenMargins[0];
        // The window opens at the top of what it scrolls over, where Ctrl+Home,
        // Page Up and the scroll bar bring it back: in page view the page's top
        // edge in sight above its header. View mode 1 starts at the text.
        const int32_t top = GetFirstPageTop(doc);
        // With a top margin of 1000, a first page at 300 gives 300 - 120 + 1000 = 1180, and a
        // first page at 0 gives 94 + 1000 = 1094.
        view->scrollY = doc->viewMode == 1 ? (top != 0 ? top - 120 : 94) + marginTop : 0;
    }
    if (doc->viewMode == 1) view->scrollX = 0;
    if (IsViewWrappedToWindow(view)) view->scrollX = view->scrollY = 0;
    // Whole pixels, so that contents moved by scrolling line up with a repaint.
    const int32_t dpiX = ViewDpiX(), dpiY = ViewDpiY(), scale = view->scale > 0 ? view->scale : 1200;
    // The same arithmetic as SnapX and SnapY in the scrolling code, so both put the origin on one
    // pixel grid.
    view->scrollX = MulDivRound(MulDivRound(view->scrollX, dpiX, scale), scale, dpiX);
    view->scrollY = MulDivRound(MulDivRound(view->scrollY, dpiY, scale), scale, dpiY);
}

// Leaves the pointers null and the slot count 0, so a second call finds nothing to release and
// GetViewDrawingLayer can start a new array.
int ResetViewDrawingState(View* view) {
    view->story = nullptr;
    view->selectedFrame = nullptr;
    view->selectedTable = nullptr;
    view->cursorKind = kCursorNone;
    // A layer's record holds one reference, on its drawing selection.
    for (int i = 0; view->layers && i < view->layerSlots; ++i)
        if (view->layers[i]) {
            ReleaseLayerEditor(static_cast<LayerSelection*>(view->layers[i]));
            FreeMem(view->layers[i]);
        }
    if (view->layers) FreeMem(view->layers);
    view->layers = nullptr;
    view->layerSlots = 0;
    return 1;
}

int DestroyView(View* view) {
    if (!view) return 1;
    // Unlinking comes first, while the view still knows its document; after the free, neither list
    // may lead to the record.
    UnlinkView(view);
    ResetViewDrawingState(view);
    FreeMem(view);
    return 1;
}

void* GetViewDrawingLayer(View* view, int section, int create) {
    if (section < -1) return nullptr;
    // Slot 0 is the body (section -1) and section n has slot n + 1. Asking for section 2 with one
    // slot present grows the array to 4, copies the old slot and sets slots 1 to 3 to null. This
    // happens even when `create` is 0.
    if (section + 1 >= view->layerSlots) {
        const int slots = section + 2;
        auto** grown = static_cast<void**>(AllocMem(uint32_t(slots) * sizeof(void*)));
        if (!grown) return nullptr;
        if (view->layers) {
            std::memcpy(grown, view->layers, uint32_t(view->layerSlots) * sizeof(void*));
            FreeMem(view->layers);
        }
        for (int i = view->layerSlots; i < slots; ++i) grown[i] = nullptr;
        view->layers = grown;
        view->layerSlots = slots;
    }
    // A reference into the array, so it may only be taken after the growth above, which frees the
    // old array.
    void*& slot = view->layers[section + 1];
    if (!slot && create) {
        // The body layer, or the section's layer of headers and footers.
        Document* doc = view->document;
        DrawingPage* page = !doc ? nullptr
                            : section < 0 ? doc->objectLayer
                            : section < doc->sections.count ? doc->sections.items[section].objectLayer
                                                            : nullptr;
        if (page) {
            auto* selection = static_cast<LayerSelection*>(AllocMem(sizeof(LayerSelection)));
            if (selection) InitLayerSelection(selection, page, section >= 0);
            slot = selection;
        }
    }
    return slot;
}

void SetActiveDrawingLayer(View* view, int section) {
    if (section == view->drawingLayerSection) return;
    if (!AcquireViewDC(view)) return;
    // When the document has no such layer, the view stays on the section it had.
    if (GetViewDrawingLayer(view, section, 1)) view->drawingLayerSection = section;
    ReleaseViewDC(view);
}

void SelectDrawingLayerForPage(View* view, int page) {
    Document* doc = view->document;
    int section = -1;
    // Outside view mode 1, or for a page that is not laid out, the body's layer (-1) is chosen.
    if (doc->viewMode == 1 && page >= 0 && page < doc->pageCount) section = doc->pages[page].section;
    SetActiveDrawingLayer(view, section);
}

void MoveDrawingLayerToPage(View* view, int page) {
    // Without drawing layers no placement outline is ever drawn.
    if (page == view->drawingLayerPage || view->tool == 1) return;
}
