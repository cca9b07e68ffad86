/*
 * Fills the hook tables through which the drawing module reaches views, documents, the clipboard
 * and the program's icons, then installs the module. The small adapters fit a hook's signature to
 * the function that does the work; where the signature fits already, RegisterDrawingHost puts that
 * function into the table directly. The accessors return references, so an assignment lands in the
 * shared table itself. InstallDrawingHost comes last, when the tables hold their functions.
 */
#include "shell/drawing_host_registration.h"

#include <windows.h>

#include "dialogs/drawing_control_services.h"
#include "drawing/text_host/drawing_host.h"
#include "drawing/edit/drawing_clipboard.h"
#include "drawing/host/drawing_host.h"
#include "drawing/forms/child_window_services.h"
#include "drawing/host/drawing_services.h"
#include "layout/pixel_rounding.h"
#include "officedrawing/drawing_reader.h"
#include "officedrawing/drawing_writer.h"
#include "layout/paint_layers.h"
#include "layout/paint_pages.h"
#include "layout/positioned_object_position.h"
#include "view/view_device_contexts.h"
#include "shell/view_options.h"
#include "controls/window_services.h"
#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "view/anchor_markers.h"
#include "view/drawing_inline_view.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/draw_object.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/object_mode.h"
#include "drawing/objects/drawing_page.h"
#include "layout/background_layout.h"
#include "layout/paint_frames.h"
#include "view/view_refresh.h"
#include "ole/hyperlink_dialog.h"
#include "rtf/writer/rtf_writer.h"
#include "view/document_life.h"
#include "shell/document_open.h"
#include "view/clipboard_state.h"
#include "view/paste_text.h"
#include "view/view_cursor.h"
#include "view/view_drawing_tools.h"
#include "view/view_position_queries.h"
#include "view/view_record.h"
#include "view/view_state.h"
#include "view/view_status.h"

namespace {

HWND ViewWindow(View* view) { return view->window; }
// Needs both a window and the active flag, so a view without a window answers 0 even when its flag
// is set.
int ViewIsActive(View* view) { return view->window && view->active ? 1 : 0; }
// Goes by the windowless flag and not by the handle, unlike ViewIsActive.
int ViewHasWindow(View* view) { return view->windowless ? 0 : 1; }
int ViewState(View* view, int question) { return GetViewState(view, question); }
void RedrawLayer(View* view, DeviceContext* dc) { DrawViewDrawingLayer(view, dc, nullptr); }
// Only the print pass collects the areas that transparent fills paint.
void CollectPaintedRect(View* view, const RECT* rect) {
    if (view->printPass) SetViewPageClip(view, rect);
}
uintptr_t ProgramIcon(int id) { return LoadProgramIcon(nullptr, id, 1); }
HWND CreateChildWindow(const wchar_t* className, const wchar_t* name, DWORD style, int x, int y, int width, int height,
                       HWND parent, HMENU menu, HINSTANCE instance) {
    return CreateWindowLogged(className, name, style, x, y, width, height, parent, menu, instance, nullptr);
}

// The objects selected on the view's active layer: the layer's own choice
// and the drawing selection's.
void ForEachSelectedAnchor(View* view, void (*visit)(const void* anchor, void* user), void* user) {
    // The layer's own choice is visited first, then the editor's list. The two are not compared,
    // so an object in both is visited twice. `n->next` is read after the visit, so the callback
    // must not take the node out of the list.
    auto* layer = static_cast<LayerSelection*>(GetViewDrawingLayer(view, view->drawingLayerSection, 0));
    if (!layer || !layer->layer) return;
    if (layer->selected)
        if (DrawObject* o = layer->layer->FindObjectByHostItem(layer->selected, 1)) visit(o->hostItemData, user);
    if (layer->editor)
        for (ObjectListNode* n = layer->editor->Selected().head; n; n = n->next)
            if (n->object) visit(static_cast<DrawObject*>(n->object)->hostItemData, user);
}

// The view's drawing flags word: whole-frame hits while object selection
// is kept (button 5820), and the inline-drawing rules while the module works
// on the private page of a drawing in the text.
uint32_t ViewDrawingFlags(View* view) {
    uint32_t flags = (view->viewOptions & 2) ? kViewWholeFrameHitsFlag : 0;
    // One bit of the view stands for two of the module's flags: both are set together or not at
    // all.
    if (view->flags & kViewPlacingInlineDrawing) flags |= kViewInlineDrawingFlag | kViewPlacingInlineDrawing;
    return flags;
}

// The inverse of ViewDrawingFlags for the flags the module may clear.
void ClearViewDrawingFlag(View* view, uint32_t flag) {
    if (!view) return;
    if (flag & kViewWholeFrameHitsFlag) view->viewOptions &= ~2u;
    // ViewDrawingFlags derives both inline flags from the one view bit, so clearing either of them
    // drops both.
    if (flag & (kViewInlineDrawingFlag | kViewPlacingInlineDrawing)) view->flags &= ~kViewPlacingInlineDrawing;
}

// The drawing selection changed: the status line follows it, and the
// boxes its objects are placed against are taken.
void RefreshStatus(View* view) {
    if (!view) return;
    UpdateStatusLine(view);
    CaptureSelectedAnchorGeometry(view);
}

// The context mapped to the page an object stands on: its own page for an
// object of the body; header and footer objects stand on every page, so
// the page of the view's cursor.
void MapToAnchorPage(View* view, DeviceContext* dc, const uint8_t* anchor) {
    const auto* a = reinterpret_cast<const ObjectAnchor*>(anchor);
    // An absolute anchor leaves the context's mapping as it is, as does a missing view, context or
    // anchor.
    if (!view || !dc || !a || (a->flags & kAnchorAbsolute)) return;
    MapDCToViewPage(view, (a->flags & kAnchorHeaderFooter) ? GetCursorPage(view) : a->page, dc);
}

void* LayerAtScreenPoint(POINT* screen) { return FindDropTarget(screen); }

// The text from the anchor's paragraph on is laid out again.
void RelayoutAtAnchor(View* view, const void* anchor) {
    const auto* a = static_cast<const ObjectAnchor*>(anchor);
    Document* doc = view->document;
    // Header, footer and page-only anchors are left out, as is a negative index; only the others
    // are looked up as a paragraph of the body. An index that finds no paragraph changes nothing.
    if (!a || a->paragraph < 0 || (a->flags & (kAnchorHeaderFooter | kAnchorPageOnly))) return;
    if (Paragraph* p = ParagraphAtIndex(&doc->body, a->paragraph)) InvalidateParagraphLayout(doc, &doc->body, p);
}

void RelayoutStory(Document* doc, Story* story) {
    // Starting at the first paragraph covers the whole story; an empty story has nothing to lay
    // out.
    if (story && story->first) InvalidateParagraphLayout(doc, story, story->first);
}

// A pop-up menu of the texts under the control; the index chosen or -1.
int ChooseFromList(View* view, const wchar_t* const* items, const RECT* device) {
    // The menu needs an owner window, so a view without one answers as if nothing was chosen.
    if (!view->window) return -1;
    HMENU menu = CreatePopupMenu();
    if (!menu) return -1;
    // Ids start at 1 because TrackPopupMenu returns 0 when the menu is dismissed. The list ends at
    // its first null pointer.
    for (int i = 0; items[i] && i < 0x7FFF; ++i) AppendMenuW(menu, MF_STRING, UINT_PTR(i + 1), items[i]);
    // The rectangle is in client coordinates of the view's window, while TrackPopupMenu wants
    // screen coordinates; the menu's top left corner goes to the control's bottom left.
    POINT at = {device->left, device->bottom};
    ClientToScreen(view->window, &at);
    // TPM_RETURNCMD makes the call return the chosen id, and TPM_NONOTIFY keeps the view's window
    // from getting menu notifications.
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0,
                                      view->window, nullptr);
    DestroyMenu(menu);
    // Back from id to index: id 3 is items[2], so 2 is returned; 0 becomes -1.
    return chosen > 0 ? chosen - 1 : -1;
}

Document* ClipboardDocument() { return GetClipboardState()->document; }

void CursorAtStoryStart(View* view, Story* story) {
    TextPosition start = {story->first, 0, 0, 0};
    // The same position serves as both ends, so the cursor stands there with no text selected.
    SetViewCursorSimple(view, story, &start, &start);
}

void DrawFrame(View* view, DeviceContext* dc, InlineObject* frame, uint32_t flags) {
    DrawFrameObject(view, dc, frame, flags);
}

// A null path gives an empty document in a view without a window. The caller owns the view and its
// document and gives both up through CloseLoaded.
View* LoadWithoutWindow(const wchar_t* path) {
    if (path) return LoadDocumentWithoutWindow(path, 0);
    Document* doc = NewDocument(nullptr, 0);
    View* view = doc ? CreateView(nullptr, doc) : nullptr;
    // Without a view no one else holds the new document, so it is freed here and the caller gets
    // null.
    if (doc && !view) FreeDocument(doc);
    return view;
}

void CloseLoaded(View* view) {
    // Read before DestroyView, since the view cannot be asked afterwards; the document goes only
    // after the view that uses it.
    Document* doc = view->document;
    DestroyView(view);
    if (doc) FreeDocument(doc);
}

// A window-less view of the document puts the source's body at the start
// of the story.
int PasteAtStoryStart(Document* doc, Story* story, Document* source) {
    View* view = CreateView(nullptr, doc);
    if (!view) return 0;
    int pasted = 0;
    // The paste runs only while the view holds a device context; without one the result stays 0.
    // The cursor is set first because the paste goes in where it stands.
    if (AcquireViewDC(view)) {
        CursorAtStoryStart(view, story);
        pasted = PasteIntoView(view, source, nullptr, 0, 0);
        ReleaseViewDC(view);
    }
    // Only the helper view goes; the target document and the source stay with the caller.
    DestroyView(view);
    return pasted;
}

int WriteRtf(Document* doc, const wchar_t* path) {
    // The document's views are brought up to date before the export reads the document.
    RepaintDocumentViewsNow(doc, 0x48000000);
    return ExportRtf(doc, path, 0);
}

}  // namespace

int RegisterDrawingHost() {
    // A reference, so the assignments below change the table the module reads and not a copy.
    DrawingHostViewHooks& view = GetDrawingHostViewHooks();
    view.viewWindow = ViewWindow;
    view.viewIsActive = ViewIsActive;
    view.viewHasWindow = ViewHasWindow;
    view.viewState = ViewState;
    view.viewDrawingFlags = ViewDrawingFlags;
    view.clearViewDrawingFlag = ClearViewDrawingFlag;
    view.refreshStatus = RefreshStatus;
    view.mapToAnchorPage = MapToAnchorPage;
    view.layerAtScreenPoint = LayerAtScreenPoint;
    view.invalidateDocument = InvalidateDocumentViews;
    view.redrawDrawingLayer = RedrawLayer;
    view.collectPaintedRect = CollectPaintedRect;
    view.markModified = SetDocumentModified;
    view.drawItemText = DrawLayerItemText;
    view.firstView = FirstView;
    view.acquireViewDC = AcquireViewDC;
    view.releaseViewDC = ReleaseViewDC;
    view.pageAtWindowLine = GetPageAtWindowLine;
    view.setActiveDrawingLayer = SetActiveDrawingLayer;
    view.forEachSelectedAnchor = ForEachSelectedAnchor;
    view.relayoutAtAnchor = RelayoutAtAnchor;
    view.relayoutObject = RelayoutObjectText;
    view.relayoutInlineDrawing = RelayoutObjectAnchor;
    view.relayoutStory = RelayoutStory;
    view.repaintDocument = RepaintDocumentViews;
    view.chooseFromList = ChooseFromList;
    view.editHyperlink = EditDrawingHyperlink;
    view.clipboardDocument = ClipboardDocument;
    view.releaseClipboard = ReleaseClipboardData;
    view.setCursorAtStoryStart = CursorAtStoryStart;
    view.drawFrame = DrawFrame;
    view.paintAnchorMarker = PaintAnchorMarker;
    view.loadWithoutWindow = LoadWithoutWindow;
    view.closeLoaded = CloseLoaded;
    view.pasteAtStoryStart = PasteAtStoryStart;
    view.writeRtf = WriteRtf;
    GetDrawingServiceHooks().loadProgramIcon = ProgramIcon;
    GetDrawingServiceHooks().globalViewOptions = GlobalViewOptions;
    GetDrawingServiceHooks().convertItemPosition = ConvertItemPosition;
    InstallDrawingControlServices();
    // Reader and writer of the same drawing stream are set as a pair; a change to the format on
    // one side needs the other to follow.
    GetDrawingClipboardServices().readDrawingStream = dwParseWholeEscherStream;
    GetDrawingClipboardServices().writeDrawingStream = WriteDrawingStream;
    ChildWindowServices& windows = GetChildWindowServices();
    windows.createWindow = CreateChildWindow;
    windows.destroyWindow = DestroyWindowSafe;
    windows.deviceToLogicalWidthRounded = DeviceToLogicalWidthRounded;

    // Zeroed first, so a field not set below is 0 or null.
    DrawingHostSetup setup = {};
    // Windows gives the same number for the same name in every program of the session, which lets
    // programs exchange the format. Registered numbers lie from 0xC000 to 0xFFFF and so fit 16
    // bits; 0 means the registration failed.
    setup.shapeClipboardFormat = uint16_t(RegisterClipboardFormatA("Office Drawing Shape Format"));
    setup.secondClipboardFormat = uint16_t(RegisterClipboardFormatA("CLDOC-OLE"));
    setup.callback = AnswerDrawingHostRequest;
    // The host's data has the same size in a live object and in a stored one.
    setup.hostItemDataSize = kHostItemDataBytes;
    setup.storedItemDataSize = kHostItemDataBytes;
    setup.controlDataSize = 0;
    setup.hitTolerance = kDefaultHitTolerance;
    return InstallDrawingHost(&setup);
}
