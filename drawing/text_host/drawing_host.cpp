#include "drawing/text_host/drawing_host.h"
#include "base/hook_registry.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/text_host/drawing_frames.h"
#include "drawing/text_host/drawing_host_answers.h"
#include "docstruct/inline_object.h"
#include "docstruct/object_name.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "drawing/object_mode.h"
#include "drawing/host/drawing_host.h"
#include "graphics/device_context.h"

namespace {

// The document's display-option word: shaded form fields, picture
// placeholders on screen and in print.
constexpr uint16_t kDisplayShadeFormFields = 0x1;
constexpr uint16_t kDisplayPlaceholdersOnScreen = 0x8;
constexpr uint16_t kDisplayPlaceholdersInPrint = 0x20;
// The layout-option word: spaces at line ends kept and justified.
constexpr uint32_t kLayoutKeepLineEndSpaces = 0x80000;
// The document's state word while the view's copy or paste runs.
constexpr uint32_t kDocInternalTransfer = 0x8000000;

// The document whose import the user told not to ask again about missing
// linked pictures (the import asks once per load, one load at a time).
const Document* gSkipMissingPictures = nullptr;

View* ViewOf(const DrawContext* c) { return c ? c->view : nullptr; }
Document* DocOf(const DrawContext* c) { return c ? c->document : nullptr; }
const DrawingHostViewHooks& Hooks() { return GetDrawingHostViewHooks(); }

FrameObject* FrameOfItem(intptr_t item) {
    auto* object = reinterpret_cast<InlineObject*>(item);
    return object && object->type == kObjectFrame ? static_cast<FrameObject*>(object) : nullptr;
}

// The story of a text item: a frame's own, or the one it continues.
Story* ItemStory(intptr_t item) {
    FrameObject* frame = FrameOfItem(item);
    return frame ? frame->story : nullptr;
}

}  // namespace

namespace host_answer {

intptr_t HostGetMeasuringDC(DrawContext* c, intptr_t, intptr_t) {
    Document* doc = DocOf(c);
    return reinterpret_cast<intptr_t>(doc ? doc->measuringDevice : nullptr);
}

intptr_t HostGetViewWindow(DrawContext* c, intptr_t, intptr_t) {
    View* view = ViewOf(c);
    return view && Hooks().viewWindow ? reinterpret_cast<intptr_t>(Hooks().viewWindow(view)) : 0;
}

intptr_t HostIsViewActive(DrawContext* c, intptr_t, intptr_t) {
    View* view = ViewOf(c);
    return view && Hooks().viewIsActive ? Hooks().viewIsActive(view) : 0;
}

intptr_t HostCreateItem(DrawContext* c, intptr_t p, intptr_t q) {
    // The module's render record is laid out as the frame properties.
    Document* doc = DocOf(c);
    return doc ? reinterpret_cast<intptr_t>(
                     CreateFrameWithProperties(doc, int(p & 0xFFFF), reinterpret_cast<const FrameProperties*>(q)))
               : 0;
}

intptr_t HostReleaseItem(DrawContext*, intptr_t p, intptr_t) {
    if (p) FreeInlineObject(nullptr, reinterpret_cast<InlineObject*>(p));
    return 1;
}

intptr_t HostDrawItem(DrawContext* c, intptr_t p, intptr_t) {
    if (c && p) DrawItemText(c->view, c->dc, reinterpret_cast<InlineObject*>(p), c->spare);
    return 0;
}

intptr_t HostDuplicateItem(DrawContext* c, intptr_t p, intptr_t) {
    Document* doc = DocOf(c);
    if (!doc || !p) return 0;
    // During the view's own copy and paste the item comes from the
    // internal clipboard's document.
    Document* source = doc;
    if ((doc->stateFlags & kDocInternalTransfer) && Hooks().clipboardDocument)
        if (Document* clip = Hooks().clipboardDocument()) source = clip;
    return reinterpret_cast<intptr_t>(CopyInlineObject(doc, source, reinterpret_cast<InlineObject*>(p), 0));
}

intptr_t HostLoadItemData(DrawContext* c, intptr_t p, intptr_t q) {
    if (Story* story = ItemStory(q))
        LoadItemTextFromFile(DocOf(c), reinterpret_cast<const wchar_t*>(p), story);
    return 0;
}

intptr_t HostSaveItemData(DrawContext* c, intptr_t p, intptr_t q) {
    if (Story* story = ItemStory(q))
        SaveItemTextToFile(DocOf(c), reinterpret_cast<const wchar_t*>(p), story);
    return 0;
}

intptr_t HostEditHyperlink(DrawContext* c, intptr_t p, intptr_t q) {
    return Hooks().editHyperlink ? Hooks().editHyperlink(reinterpret_cast<void*>(p), DocOf(c), q) : 0;
}

intptr_t HostGetDocumentPath(DrawContext* c, intptr_t p, intptr_t) {
    Document* doc = DocOf(c);
    if (!p || !doc) return 0;
    auto* out = reinterpret_cast<wchar_t*>(p);
    int i = 0;
    for (; i < kHostDocumentPathCapacity - 1 && doc->fileName[i]; ++i) out[i] = doc->fileName[i];
    out[i] = 0;
    return 0;
}

intptr_t HostSetSkipMissingPictures(DrawContext* c, intptr_t p, intptr_t) {
    if (Document* doc = DocOf(c)) {
        if (p)
            gSkipMissingPictures = doc;
        else if (gSkipMissingPictures == doc)
            gSkipMissingPictures = nullptr;
    }
    return 0;
}

intptr_t HostGetSkipMissingPictures(DrawContext* c, intptr_t, intptr_t) {
    Document* doc = DocOf(c);
    // A load without a window asks nobody: printing or converting from the
    // command line must never stop on a prompt.
    View* view = ViewOf(c);
    if (!view || !Hooks().viewHasWindow || !Hooks().viewHasWindow(view)) return 1;
    return doc && doc == gSkipMissingPictures ? 1 : 0;
}

intptr_t HostShowPicturePlaceholders(DrawContext* c, intptr_t, intptr_t) {
    View* view = ViewOf(c);
    Document* doc = DocOf(c);
    if (!view || !c->dc || !doc) return 0;
    const bool printing = IsPrinterDC(c->dc) || view->printPass;
    return (doc->optionsA & (printing ? kDisplayPlaceholdersInPrint : kDisplayPlaceholdersOnScreen)) ? 1 : 0;
}

intptr_t HostIsObjectMode(DrawContext* c, intptr_t, intptr_t) {
    View* view = ViewOf(c);
    return view && Hooks().viewState ? Hooks().viewState(view, 4) : 0;
}

intptr_t HostMakeRect(DrawContext*, intptr_t p, intptr_t q) {
    if (!p || !q) return 0;
    auto* r = reinterpret_cast<RECT*>(p);
    const auto* size = reinterpret_cast<const SIZE*>(q);
    r->right = r->left + size->cx;
    r->bottom = r->top + size->cy;
    return 0;
}

intptr_t HostCollectPaintedRect(DrawContext* c, intptr_t p, intptr_t) {
    View* view = ViewOf(c);
    if (view && p && Hooks().collectPaintedRect) Hooks().collectPaintedRect(view, reinterpret_cast<const RECT*>(p));
    return 0;
}

intptr_t HostWholeFrameHits(DrawContext* c, intptr_t, intptr_t) {
    View* view = ViewOf(c);
    return view && Hooks().viewDrawingFlags && (Hooks().viewDrawingFlags(view) & kViewWholeFrameHitsFlag) ? 1 : 0;
}

intptr_t HostShadeFormFields(DrawContext* c, intptr_t, intptr_t) {
    Document* doc = DocOf(c);
    return doc && (doc->optionsA & kDisplayShadeFormFields) ? 1 : 0;
}

intptr_t HostKeepLineEndSpaces(DrawContext* c, intptr_t p, intptr_t) {
    Document* doc = DocOf(c);
    return p == 1 && doc && (doc->compatibilityFlags & kLayoutKeepLineEndSpaces) ? 1 : 0;
}

// ---- a view that edits an inline drawing: its objects lie on no page ----

intptr_t InlineInvalidateRect(DrawContext* c, intptr_t, intptr_t) {
    if (Document* doc = DocOf(c); doc && Hooks().invalidateDocument) Hooks().invalidateDocument(doc, nullptr, 0);
    return 0;
}

intptr_t InlineGetObjectRect(DrawContext*, intptr_t p, intptr_t q) {
    if (!p || !q) return 0;
    const auto* a = reinterpret_cast<const ObjectAnchor*>(q);
    *reinterpret_cast<RECT*>(p) = {0, 0, a->width, a->height};
    return 0;
}

intptr_t InlineSetObjectRect(DrawContext*, intptr_t p, intptr_t q) {
    if (!p || !q) return 0;
    const auto* r = reinterpret_cast<const RECT*>(p);
    auto* a = reinterpret_cast<ObjectAnchor*>(q);
    a->width = r->right - r->left;
    a->height = r->bottom - r->top;
    return 0;
}

// The room of an inline drawing: the first section's page, or the text
// area of the section of the body paragraph holding the cursor.
intptr_t InlineGetObjectArea(DrawContext* c, intptr_t p, intptr_t) {
    Document* doc = DocOf(c);
    if (!p || !doc || doc->sections.count <= 0) return 0;
    auto* r = reinterpret_cast<RECT*>(p);
    const Section* s = &doc->sections.items[0];
    *r = {0, 0, s->pageWidth, s->pageHeight};
    View* view = ViewOf(c);
    const Paragraph* at = view ? view->cursor.pos.paragraph : nullptr;
    if (at && view->story == &doc->body && at->section < doc->sections.count) {
        s = &doc->sections.items[at->section];
        r->right = s->pageWidth - s->marginLeft - s->marginRight;
        r->bottom = s->pageHeight - s->marginTop - s->marginBottom;
    }
    return 0;
}

intptr_t InlineGetPageSize(DrawContext*, intptr_t, intptr_t q) {
    // Ten by twenty inches: an inline drawing is not bounded by a page.
    if (q) *reinterpret_cast<SIZE*>(q) = {12000, 24000};
    return 0;
}

intptr_t InlineValidateObjectName(DrawContext* c, intptr_t p, intptr_t q) {
    Document* doc = DocOf(c);
    View* view = ViewOf(c);
    if (!doc || !p) return 0;
    const auto* name = *reinterpret_cast<const wchar_t* const*>(p);
    return ValidateObjectName(doc, name, view ? view->selectedFrame : nullptr, int(q));
}

}  // namespace host_answer

namespace {

using namespace host_answer;

// Which rules a code is answered by.
enum Rules : uint8_t { kEveryView, kPageRules, kInlineRules };

struct HostRequest {
    uint16_t code;
    Rules rules;
    Handler answer;
};

constexpr HostRequest kRequests[] = {
    {23, kEveryView, HostGetMeasuringDC},
    {24, kEveryView, HostGetViewWindow},
    {26, kEveryView, HostIsViewActive},
    {36, kEveryView, HostCreateItem},
    {37, kEveryView, HostReleaseItem},
    {38, kEveryView, HostDrawItem},
    {39, kEveryView, HostDuplicateItem},
    {65, kEveryView, HostLoadItemData},
    {66, kEveryView, HostSaveItemData},
    {68, kEveryView, HostEditHyperlink},
    {69, kEveryView, HostGetDocumentPath},
    {96, kEveryView, HostSetSkipMissingPictures},
    {97, kEveryView, HostGetSkipMissingPictures},
    {98, kEveryView, HostShowPicturePlaceholders},
    {99, kEveryView, HostIsObjectMode},
    {104, kEveryView, HostMakeRect},
    {108, kEveryView, HostCollectPaintedRect},
    {109, kEveryView, HostWholeFrameHits},
    {110, kEveryView, HostShadeFormFields},
    {111, kEveryView, HostKeepLineEndSpaces},
    {112, kEveryView, HostBeginObjectNames},
    {113, kEveryView, HostEndObjectNames},

    {1, kPageRules, HostInvalidateRect},
    {2, kPageRules, HostObjectLayoutChanged},
    {3, kPageRules, HostDrawLayer},
    {4, kPageRules, HostSnapPoints},
    {6, kPageRules, HostGetObjectRect},
    {7, kPageRules, HostSetObjectRect},
    {8, kPageRules, HostDeviceToLogical},
    {9, kPageRules, HostDeviceToLogicalDistances},
    {10, kPageRules, HostLogicalToDevice},
    {11, kPageRules, HostLogicalToDeviceDistances},
    {12, kPageRules, HostSetAnchorData},
    {13, kPageRules, HostGetAnchorData},
    {14, kPageRules, HostPointToPagePosition},
    {15, kPageRules, HostSetObjectRectLoose},
    {16, kPageRules, HostGetWrapKind},
    {17, kPageRules, HostSetWrapKind},
    {18, kPageRules, HostIsInFrontOfText},
    {19, kPageRules, HostSetInFrontOfText},
    {20, kPageRules, HostInitAnchor},
    {21, kPageRules, HostGetObjectSize},
    {22, kPageRules, HostSetObjectSize},
    {25, kPageRules, HostIsReadOnly},
    {27, kPageRules, HostGetObjectArea},
    {28, kPageRules, HostFindLayerAtScreenPoint},
    {29, kPageRules, HostToLayerPoint},
    {30, kPageRules, HostGetDefaultPosition},
    {31, kPageRules, HostFindSelectionOfContainer},
    {32, kPageRules, HostIsObjectOnPaintedPage},
    {33, kPageRules, HostAnswerYes},
    {34, kPageRules, HostRefreshViewState},
    {35, kPageRules, HostRecordUndo},
    {40, kPageRules, HostEditItemText},
    {44, kPageRules, HostSetItemPosition},
    {45, kPageRules, HostSetItemProperties},
    {46, kPageRules, HostGetItemRect},
    {47, kPageRules, HostObjectsChanged},
    {48, kPageRules, HostBeginBatch},
    {49, kPageRules, HostEndBatch},
    {50, kPageRules, HostBeginUndoGroup},
    {51, kPageRules, HostUnchainItem},
    {52, kPageRules, HostEndUndoGroup},
    {53, kPageRules, HostHasLinkedItem},
    {54, kPageRules, HostGetNextLinkedItem},
    {55, kPageRules, HostGetPreviousLinkedItem},
    {56, kPageRules, HostSetItemId},
    {57, kPageRules, HostGetItemId},
    {58, kPageRules, HostLinkItems},
    {59, kPageRules, HostUnlinkItem},
    {60, kPageRules, HostUnlinkItemWithUndo},
    {62, kPageRules, HostGetItemExtent},
    {63, kPageRules, HostGetPageSize},
    {64, kPageRules, HostGetTextAreaSize},
    {67, kPageRules, HostReleaseClipboard},
    {70, kPageRules, HostViewHasWindow},
    {71, kPageRules, HostDrawFeedback},
    {72, kPageRules, HostPlaceNewObject},
    {73, kPageRules, HostKeepInsideMargins},
    {75, kPageRules, HostMakeObjectName},
    {76, kPageRules, HostValidateObjectName},
    {93, kPageRules, HostGetObjectDeviceRect},
    {94, kPageRules, HostChooseFromList},
    {95, kPageRules, HostFormControlChanged},
    {106, kPageRules, HostShowHiddenObjects},
    {107, kPageRules, HostPrintHiddenObjects},

    // Every other code answers 0 in a view editing an inline drawing.
    {1, kInlineRules, InlineInvalidateRect},
    {6, kInlineRules, InlineGetObjectRect},
    {7, kInlineRules, InlineSetObjectRect},
    {12, kInlineRules, HostSetAnchorData},
    {13, kInlineRules, HostGetAnchorData},
    {21, kInlineRules, HostGetObjectSize},
    {22, kInlineRules, HostSetObjectSize},
    {25, kInlineRules, HostAnswerYes},
    {27, kInlineRules, InlineGetObjectArea},
    {32, kInlineRules, HostAnswerYes},
    {63, kInlineRules, InlineGetPageSize},
    {64, kInlineRules, InlineGetPageSize},
    {74, kInlineRules, HostAnswerYes},
    {75, kInlineRules, HostMakeObjectName},
    {76, kInlineRules, InlineValidateObjectName},
    {106, kInlineRules, HostAnswerYes},
    {107, kInlineRules, HostAnswerYes},
};

Handler FindHandler(int code, Rules rules) {
    for (const HostRequest& r : kRequests)
        if (r.code == code && r.rules == rules) return r.answer;
    return nullptr;
}

}  // namespace

void InitDrawContext(DrawContext* context, View* view, Document* doc, DeviceContext* dc) {
    *context = DrawContext{};
    context->view = view;
    context->document = doc ? doc : view ? view->document : nullptr;
    context->dc = dc ? dc : view ? view->dc : nullptr;
}

View* FirstWindowedView(const Document* doc) {
    for (View* v = doc ? doc->firstView : nullptr; v; v = v->nextInDocument)
        if (!v->windowless) return v;
    return nullptr;
}

void FocusContextView(const DrawContext* context) {
    View* view = context ? context->view : nullptr;
    if (view && view->window) SetFocus(view->window);
}

namespace {

// The module names a layer's drawing selection; the view keeps its layers'
// records, each with its drawing selection.
bool IsLayerOf(const void* layer, const void* selection) {
    return layer && (layer == selection || static_cast<const LayerSelection*>(layer)->editor == selection);
}

bool ViewShowsSelection(const View* view, const void* selection) {
    if (IsLayerOf(view->drawingLayer, selection)) return true;
    const Document* doc = view->document;
    const int layers = doc ? doc->sections.count + 1 : 0;
    for (int i = 0; view->layers && i < layers; ++i)
        if (IsLayerOf(view->layers[i], selection)) return true;
    return false;
}

bool PageHolds(const DrawingPage* page, const DrawObject* object) {
    return page && object && DrawingPageContains(page, object);
}

}  // namespace

DrawContext* MakeDrawContextForObject(const void* selection, const DrawingContainer* container,
                                      const DrawingPage* page, const DrawObject* object, int preferWindow) {
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    View* first = hooks.firstView ? hooks.firstView() : nullptr;
    View* view = nullptr;
    bool placed = false;  // the page or the object settles the view
    const Section* remembered = nullptr;
    if (selection) {
        for (View* v = first; v && !view; v = v->nextView)
            if (ViewShowsSelection(v, selection)) view = v;
    } else if (container) {
        for (View* v = first; v && !view; v = v->nextView)
            if (v->document && v->document->drawing == container) view = v;
        if (Document* doc = view ? view->document : nullptr) {
            const auto* anchor = object ? static_cast<const ObjectAnchor*>(object->hostItemData) : nullptr;
            if ((page && page == doc->commentLayer) || PageHolds(doc->commentLayer, object)) {
                placed = true;
            } else if (anchor && (anchor->flags & kAnchorInlineDrawing)) {
                if (preferWindow) view = FirstWindowedView(doc);
                placed = true;
            } else if ((page && page == doc->objectLayer) || PageHolds(doc->objectLayer, object)) {
                placed = true;
            } else {
                for (int i = 0; i < doc->sections.count && !remembered; ++i) {
                    const Section& s = doc->sections.items[i];
                    if (s.objectLayer && (s.objectLayer == page || PageHolds(s.objectLayer, object))) remembered = &s;
                }
            }
        }
    }
    if (object && !placed) {
        if (remembered && !PageHolds(remembered->objectLayer, object)) return nullptr;
        const Document* doc = view ? view->document : nullptr;
        if (!remembered && doc && doc->objectLayer && doc->inlineDrawingPage && !PageHolds(doc->objectLayer, object) &&
            !PageHolds(doc->inlineDrawingPage, object))
            return nullptr;
    }
    auto* context = static_cast<DrawContext*>(AllocMem(sizeof(DrawContext), 0));
    if (!context) return nullptr;
    if (view && hooks.acquireViewDC) hooks.acquireViewDC(view);
    InitDrawContext(context, view, nullptr, nullptr);
    return context;
}

DrawingSelection* FindSelectionOfContainer(const DrawingContainer* container) {
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    if (!container || !hooks.firstView) return nullptr;
    for (View* v = hooks.firstView(); v; v = v->nextView) {
        if (!v->document || v->document->drawing != container) continue;
        View* windowed = FirstWindowedView(v->document);
        auto* layer = windowed ? static_cast<LayerSelection*>(windowed->drawingLayer) : nullptr;
        return layer ? layer->editor : nullptr;
    }
    return nullptr;
}

void FreeObjectDrawContext(DrawContext* context) {
    if (!context) return;
    if (auto release = GetDrawingHostViewHooks().releaseViewDC; release && context->view) release(context->view);
    FreeMem(context);
}

DrawingHostViewHooks& GetDrawingHostViewHooks() {
    static DrawingHostViewHooks hooks;
    return hooks;
}

intptr_t AnswerDrawingHostRequest(DrawContext* context, int code, intptr_t p, intptr_t q) {
    code &= 0xFFFF;
    if (Handler answer = FindHandler(code, kEveryView)) return answer(context, p, q);
    View* view = context ? context->view : nullptr;
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    const bool inlineDrawing = view && hooks.viewDrawingFlags && (hooks.viewDrawingFlags(view) & kViewInlineDrawingFlag);
    Handler answer = FindHandler(code, inlineDrawing ? kInlineRules : kPageRules);
    return answer ? answer(context, p, q) : 0;
}

// The program fills every slot at start-up (the wiring check looks).
QLV_HOOK_TABLE("DrawingHostViewHooks", GetDrawingHostViewHooks())
