#include "shell/drawing_host_registration.h"

#include <windows.h>

#include "dialogs/drawing_control_services.h"
#include "docstruct/drawing_host.h"
#include "drawing/edit/drawing_clipboard.h"
#include "drawing/host/drawing_host.h"
#include "drawing/forms/child_window_services.h"
#include "drawing/host/drawing_services.h"
#include "layout/pixel_rounding.h"
#include "officedrawing/drawing_reader.h"
#include "officedrawing/drawing_writer.h"
#include "layout/paint_layers.h"
#include "layout/paint_pages.h"
#include "layout/view_device_contexts.h"
#include "shell/view_options.h"
#include "shell/window_services.h"
#include "view/view_cursor.h"
#include "view/view_drawing_tools.h"
#include "view/view_state.h"

namespace {

HWND ViewWindow(View* view) { return view->window; }
int ViewIsActive(View* view) { return view->window && view->active ? 1 : 0; }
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

}  // namespace

int RegisterDrawingHost() {
    DrawingHostViewHooks& view = GetDrawingHostViewHooks();
    view.viewWindow = ViewWindow;
    view.viewIsActive = ViewIsActive;
    view.viewHasWindow = ViewHasWindow;
    view.viewState = ViewState;
    view.invalidateDocument = InvalidateDocumentViews;
    view.redrawDrawingLayer = RedrawLayer;
    view.collectPaintedRect = CollectPaintedRect;
    view.markModified = SetDocumentModified;
    view.drawItemText = DrawLayerItemText;
    view.firstView = FirstView;
    view.acquireViewDC = AcquireViewDC;
    view.releaseViewDC = ReleaseViewDC;
    view.findDropTarget = FindDropTarget;
    GetDrawingServiceHooks().loadProgramIcon = ProgramIcon;
    GetDrawingServiceHooks().globalViewOptions = GlobalViewOptions;
    InstallDrawingControlServices();
    GetDrawingClipboardServices().readDrawingStream = dwParseWholeEscherStream;
    GetDrawingClipboardServices().writeDrawingStream = WriteDrawingStream;
    ChildWindowServices& windows = GetChildWindowServices();
    windows.createWindow = CreateChildWindow;
    windows.destroyWindow = DestroyWindowSafe;
    windows.deviceToLogicalWidthRounded = DeviceToLogicalWidthRounded;

    DrawingHostSetup setup = {};
    setup.shapeClipboardFormat = uint16_t(RegisterClipboardFormatA("Office Drawing Shape Format"));
    setup.secondClipboardFormat = uint16_t(RegisterClipboardFormatA("CLDOC-OLE"));
    setup.callback = AnswerDrawingHostRequest;
    setup.hostItemDataSize = kHostItemDataBytes;
    setup.storedItemDataSize = kHostItemDataBytes;
    setup.controlDataSize = 0;
    setup.hitTolerance = kDefaultHitTolerance;
    return InstallDrawingHost(&setup);
}
