// Dialog windows: creation from window templates, the modal run, the window
// procedure with its message dispatch, mouse routing to windowless
// controls, painting and resizing.
#include <cwchar>

#include "base/int_math.h"
#include "controls/window_framework_hooks.h"
#include "base/memory.h"
#include "controls/control_framework.h"
#include "controls/button_popup_hold.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "dialogs/tabbed_dialog.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "services/application_record.h"
#include "services/debug_log.h"
#include "controls/window_services.h"

namespace {

// One flag and one code serve every modal run. A dialog opened from another dialog clears the flag
// again as it leaves, so the outer loop does not take the inner dialog's end for its own.
bool gModalEnd = false;
int gModalCode = 0;

// Turns horizontal dialog units, quarters of the base width, into pixels. The multiplication is
// unsigned, so a negative value is negated first and the sign put back: with a base width of 8,
// -10 gives -(10 * 8 / 4) = -20.
int Across(int v) { return v < 0 ? -int(MulDivUnsigned(uint32_t(-v), qlv::GetDialogBaseUnits() & 0xFFFF, 4)) : int(MulDivUnsigned(uint32_t(v), qlv::GetDialogBaseUnits() & 0xFFFF, 4)); }
// Vertical units are eighths of the base height, which sits in the high word: with a height of 16,
// 20 units give 20 * 16 / 8 = 40 pixels.
int Down(int v) { return v < 0 ? -int(MulDivUnsigned(uint32_t(-v), qlv::GetDialogBaseUnits() >> 16, 8)) : int(MulDivUnsigned(uint32_t(v), qlv::GetDialogBaseUnits() >> 16, 8)); }

// Uses the same two default brushes as PaintDialog, 15 for a page and 14 for other dialogs; the
// two places must stay in step or the background changes at the first real paint.
void FillClient(HWND window, bool page) {
    DeviceContext* dc = GetWindowDeviceContext(window);
    if (!dc) return;
    RECT r;
    GetClientRect(window, &r);
    FillLogicalRect(dc, &r, GetStockBrush(page ? 15 : 14));
    ReleaseWindowDeviceContext(window, dc);
}

void EditSystemMenu(HWND window, uint32_t style) {
    // With FALSE the system hands out this window's own copy of the menu, so the deletions do not
    // reach other windows.
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu) return;
    if (!(style & WS_THICKFRAME)) DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    if (!(style & WS_MAXIMIZEBOX)) DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    if (!(style & WS_MINIMIZEBOX)) DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
    if (!(style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_TASKLIST, MF_BYCOMMAND);
    // Separators report id 0. The walk runs from the end because deleting by position shifts the
    // later items down, and a forward walk would skip the one that moved into the gap.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i)
        if (GetMenuItemID(menu, i) == 0) DeleteMenu(menu, UINT(i), MF_BYPOSITION);
}

}  // namespace

namespace {
// Centres the popup over the owner's top-level window, kept on the
// owner's monitor.
void CentreOverOwner(HWND window, HWND owner) {
    HWND root = GetAncestor(owner, GA_ROOT);
    RECT over, r;
    if (!root || !GetWindowRect(root, &over) || !GetWindowRect(window, &r)) return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // An owner spanning 100 to 900 and a dialog 300 wide give x = (100 + 900 - 300) / 2 = 350.
    int x = (over.left + over.right - w) / 2, y = (over.top + over.bottom - h) / 2;
    MONITORINFO monitor = {sizeof monitor};
    if (GetMonitorInfoW(MonitorFromWindow(root, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        // The right and bottom limits come before the left and top ones, so a dialog larger than
        // the work area keeps its upper left corner in view: width 1200 in a work area of 0 to
        // 1000 gives -200 first, then 0.
        if (x + w > work.right) x = work.right - w;
        if (y + h > work.bottom) y = work.bottom - h;
        if (x < work.left) x = work.left;
        if (y < work.top) y = work.top;
    }
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
// "/debug2" names the dialog window's template and the controls it hid
// as it was set up, for the tests that aim at the others.
void LogDialogMade(const DialogRecord* record, int templateId) {
    wchar_t ids[400] = L"";
    size_t n = 0;
    for (int i = 0; i < record->count && n + 8 < sizeof ids / sizeof ids[0]; ++i)
        if (!(record->controls[i].style & kStyleVisible))
            n += size_t(swprintf(ids + n, sizeof ids / sizeof ids[0] - n, L" %d", record->controls[i].id));
    LogPrintf(2, L"Dialog %llx: template %d, hidden:%s", static_cast<unsigned long long>(uintptr_t(record->window)),
              templateId, ids);
}
}  // namespace

// Builds the window hidden, attaches its record, adds the template's controls, lets the procedure
// set them up and only then shows it. Returns null when the template does not parse or when the
// window, the record or a control cannot be made; what was built up to then is taken down again.
HWND CreateDialogWindow(HINSTANCE instance, const WindowTemplate* t, HWND owner, DialogProc procedure, bool page) {
    WindowTemplateInfo info;
    if (!ParseWindowTemplate(t, &info)) return nullptr;
    SelectFrameColourScheme(0);
    uint32_t style = info.style;
    if (page) {
        // A page ignores the template's style. 0x40000000 is WS_CHILD, and bit 0x2 is the one by
        // which IsTabbedDialogRecord knows a page or a tabbed frame.
        style = 0x40010002;
    } else if (owner) {
        style |= WS_CHILD;
    } else {
        // Clears WS_POPUP and WS_CHILD together, which leaves an overlapped window for a dialog
        // without an owner.
        style &= ~0xC0000000u;
    }
    // A modal dialog over an owner is an owned popup, not a child.
    if (!page && owner && (info.style & WS_POPUP)) style &= ~WS_CHILD;
    // The window must stay hidden while its controls are added; it is shown further down, and for
    // a dialog that is not a page only if noShow is still clear.
    style &= ~WS_VISIBLE;
    const int frameX = 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int frameY = 2 * GetSystemMetrics(SM_CYDLGFRAME);
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared; a
    // plain border would pass a simple bit test.
    const bool caption = !page && (style & WS_CAPTION) == WS_CAPTION;
    const int top = caption ? GetSystemMetrics(SM_CYCAPTION) : frameY;
    const int x = Across(info.x), y = Down(info.y);
    const int width = Across(info.width) + frameX;
    const int height = Down(info.height) + frameY + top;
    const wchar_t* className = info.className[0] ? info.className : kDialogClassName;
    HWND window = CreateWindowLogged(className, info.caption, style, x, y, width, height, owner, nullptr, instance,
                                     nullptr);
    if (!window) return nullptr;
    if (caption) {
        // An ownerless dialog gets the small caption of a tool window: the
        // client area keeps the template's size all the same.
        RECT client;
        GetClientRect(window, &client);
        // The difference between wanted and real client size goes onto the outer size: if the
        // template asks for 200 pixels and the client area came out 194 wide, dx is 6 and the
        // window grows by 6.
        const int dx = Across(info.width) - client.right, dy = Down(info.height) - client.bottom;
        if (dx || dy)
            SetWindowPos(window, nullptr, 0, 0, width + dx, height + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        EditSystemMenu(window, style);
    }
    // A dialog whose template gives no place stands centred over the window
    // it belongs to (a dialog that places itself moves on from there).
    if (!page && owner && !(style & WS_CHILD) && info.x == 0 && info.y == 0) CentreOverOwner(window, owner);
    // The new record is held until ReleaseDialogRecord, which keeps it valid while the dialog
    // procedure runs below, whatever that does to the window. Each way out after this point has to
    // release it.
    DialogRecord* record = CreateDialogRecord(window, info.controlCount, procedure);
    if (!record) {
        DestroyWindow(window);
        return nullptr;
    }
    SetWindowLongPtrW(window, kDialogRecordSlot, reinterpret_cast<LONG_PTR>(record));
    record->defaultButton = -1;
    // The system's own WM_CREATE came while there was no record yet, so the procedure gets one by
    // hand. No control exists at this moment; work on controls belongs in WM_INITDIALOG.
    CallDialogProc(record, window, WM_CREATE, 0, 0);
    // The stored client rectangle is what PaintDialog fills and clips against; WM_SIZE keeps it
    // current afterwards.
    GetClientRect(window, &record->clientRect);
    // The offset is passed by address and carried from control to control, so the controls have to
    // be added in template order.
    uint32_t offset = info.firstControl;
    for (int i = 0; i < info.controlCount; ++i) {
        if (!AddTemplateControl(window, t, &offset, record, i, instance)) {
            DestroyDialogControls(record);
            DestroyWindow(window);  // WM_DESTROY frees the record once the creation lock goes
            ReleaseDialogRecord(record);
            return nullptr;
        }
    }
    record->groupLast = record->groupFirst = -1;
    // Starts on the last control, or at -1 in an empty dialog. The value is remembered so that a
    // change made during WM_INITDIALOG shows that the procedure chose the focus itself.
    record->current = record->count - 1;
    const int unfocused = record->current;
    const LRESULT focusFirst = CallDialogProc(record, window, WM_INITDIALOG, 0, 0);
    // A dialog that put the focus on a control as it was set up keeps it
    // there; otherwise the first tab stop takes it.
    const bool focusChosen = record->current != unfocused;
    // A page takes its first tab stop whatever WM_INITDIALOG answered; another dialog needs a
    // nonzero answer and must not be kept hidden.
    if (!focusChosen && (page || (focusFirst && !record->noShow))) NextTabStop(record, page ? 1 : 0);
    LogDialogMade(record, t->id);
    // noShow is read after WM_INITDIALOG, so a procedure can still set it there to stay hidden. A
    // page is shown regardless.
    if (page || !record->noShow) {
        ShowWindow(window, SW_SHOW);
        // DialogWndProc answers WM_ERASEBKGND without drawing, so the background is filled here at
        // once; UpdateWindow then has the controls painted without waiting for the message queue.
        FillClient(window, page);
        UpdateWindow(window);
        if (!page) SetFocus(window);
    }
    // The record may be gone after this line and must not be touched; the page's focus change
    // below uses only the window handle.
    ReleaseDialogRecord(record);
    if (page) SetFocus(window);
    return window;
}

HWND CreateDialogById(HINSTANCE instance, int templateId, HWND parent, DialogProc procedure) {
    WindowTemplate* t = LoadWindowTemplate(instance, templateId);
    if (!t) return nullptr;
    HWND w = CreateDialogWindow(instance, t, parent, procedure, false);
    // The loaded template belongs to this function and is freed whether or not the window could be
    // made.
    FreeMem(t);
    return w;
}

HWND CreatePageDialogById(HINSTANCE instance, int templateId, HWND parent, DialogProc procedure) {
    WindowTemplate* t = LoadWindowTemplate(instance, templateId);
    if (!t) return nullptr;
    // The last argument is the one difference from CreateDialogById: it forces the page style,
    // shows the window even with noShow set and gives it the focus.
    HWND w = CreateDialogWindow(instance, t, parent, procedure, true);
    FreeMem(t);
    return w;
}

// Closes nothing itself: it leaves the code and raises the flag, and the innermost RunModalDialog
// loop sees it once the current message has been handled. The window argument is not used, and a
// second call before that replaces the first code.
void EndModalDialog(HWND, int code) {
    gModalCode = code;
    gModalEnd = true;
}

// Disables the owner, creates the dialog and pumps messages until EndModalDialog or a quit.
// Returns the code given to EndModalDialog, or -1 when creation failed or the program is quitting.
// With finished set, the window is left alive and the caller has to destroy it.
int RunModalDialog(HINSTANCE instance, const WindowTemplate* t, HWND owner, DialogProc procedure, HWND* finished,
                   HWND* ownerOut) {
    bool dialogOwner = IsDialogWindow(owner) != 0;
    if (!dialogOwner) {
        // When the owner passed in is no dialog, or is null, a dialog that holds the focus becomes
        // the owner, so that a dialog opened on top of another one blocks that one.
        HWND focus = GetFocus();
        if (IsDialogWindow(focus)) {
            owner = focus;
            dialogOwner = true;
        }
    }
    HWND disabledParent = nullptr, disabledOwner = nullptr;
    if (owner) {
        HWND target = owner;
        if (IsTabbedDialogWindow(owner)) {
            disabledParent = GetParent(owner);
            // A window is remembered only if this run disabled it. One that an outer modal dialog
            // had already disabled stays out of the record, so it is not enabled while that outer
            // dialog still runs.
            if (disabledParent && IsWindowEnabled(disabledParent)) EnableWindow(disabledParent, FALSE);
            else disabledParent = nullptr;
        }
        // For an owner that is neither a dialog nor a popup, such as a view inside the frame, the
        // whole top-level window is disabled and not just the view.
        if (!dialogOwner && !(GetWindowLongW(owner, GWL_STYLE) & WS_POPUP)) {
            HWND root = GetAncestor(owner, GA_ROOT);
            if (root) target = root;
        }
        if (IsWindowEnabled(target)) {
            EnableWindow(target, FALSE);
            disabledOwner = target;
        }
    }
    // The dialog is an owned popup of the top-level owner window.
    // A child window (a document's view) hands the dialog on to its
    // top-level window: owned by a child, it would stand at the screen's
    // corner and leave the frame unpainted behind it.
    const bool childOwner = owner && (GetWindowLongW(owner, GWL_STYLE) & WS_CHILD) && !IsDialogWindow(owner);
    HWND parent = owner ? (IsTabbedDialogWindow(owner) || childOwner ? GetAncestor(owner, GA_ROOT) : owner) : nullptr;
    HWND window = CreateDialogWindow(instance, t, parent, procedure, false);
    // No dialog will run, so the owner must be enabled again here or it would stay blocked.
    if (!window) {
        if (disabledParent) EnableWindow(disabledParent, TRUE);
        if (disabledOwner) EnableWindow(disabledOwner, TRUE);
        return -1;
    }
    // A mouse capture still held by the window that opened the dialog would keep pulling mouse
    // messages away from it.
    ReleaseCapture();
    if (!dialogOwner) FrameworkShowStripsFocus(1);
    if (IsTabbedFrameWindow(window)) {
        TabbedDialogRecord* table = GetTabbedDialogRecord(window);
        // The frame of a tabbed dialog passes the focus to its current page, where the controls
        // are.
        if (table && table->currentWindow) SetFocus(table->currentWindow);
    }
    // The shell's pump blocks on an empty queue unless background work keeps
    // an idle target set; a dialog has no key table of its own. An end asked
    // for when no dialog ran is not this one's.
    gModalEnd = false;
    while (!gModalEnd && !FrameworkIsQuitPending()) {
        App().waitForMessages = 1;
        FrameworkPumpMessage(window);
    }
    // WM_QUIT ends the dialog unconfirmed; the loop outside then ends too.
    const int code = gModalEnd ? gModalCode : -1;
    // Cleared after the code is read, so that an enclosing modal loop carries on with its own
    // dialog.
    gModalEnd = false;
    if (!dialogOwner) FrameworkShowStripsFocus(0);
    // The owner is enabled before the dialog is destroyed. While it is disabled the system cannot
    // activate it and would bring some other window to the front instead.
    if (disabledParent) EnableWindow(disabledParent, TRUE);
    if (disabledOwner) EnableWindow(disabledOwner, TRUE);
    if (finished) {
        *finished = window;
        if (ownerOut) *ownerOut = owner;
    } else {
        DestroyWindowSafe(window);
        // Messages handled during the loop may have destroyed the owner, hence the IsWindow test.
        if (owner && IsWindow(owner)) SetFocus(owner);
    }
    return code;
}

// Holds startupComplete at 0 while the dialog runs and runs the queued command lines afterwards. A
// nested call finds 0 already and leaves it, so only the outermost dialog restores the value and
// empties the queue. A template that cannot be loaded gives -1, like a failed creation.
int ShowModalDialogEx(HINSTANCE instance, int templateId, HWND owner, DialogProc procedure, HWND* finished,
                      HWND* ownerOut) {
    ApplicationRecord& app = App();
    const bool wasComplete = app.startupComplete != 0;
    if (wasComplete) app.startupComplete = 0;
    WindowTemplate* t = LoadWindowTemplate(instance, templateId);
    int code = -1;
    if (t) {
        code = RunModalDialog(instance, t, owner, procedure, finished, ownerOut);
        FreeMem(t);
    }
    if (wasComplete) {
        app.startupComplete = 1;
        FrameworkRunQueuedCommandLines();
    }
    return code;
}

int ShowModalDialog(HINSTANCE instance, int templateId, HWND owner, DialogProc procedure) {
    return ShowModalDialogEx(instance, templateId, owner, procedure, nullptr, nullptr);
}

// ---------------------------------------------------------------- painting

void PaintDialog(DialogRecord* record, DeviceContext* dc) {
    if (!dc) return;
    const ApplicationRecord& app = App();
    const bool page = IsTabbedDialogRecord(record) != 0;
    int brush = page ? 15 : 14;
    // Bit 0x4 gives brush 8 outside strip handling; during it, 0x4 or 0x400 gives brush 9. With
    // uiStyle 0x400 and no strip handling, neither test passes and the page or dialog brush stays.
    if ((app.uiStyle & 0x4) && !app.stripHandlingMessage)
        brush = 8;
    else if ((app.uiStyle & 0x404) && app.stripHandlingMessage)
        brush = 9;
    const int scheme = GetFrameColourScheme();
    RECT client = record->clientRect;
    const uint32_t style = uint32_t(GetWindowLongW(record->window, GWL_STYLE));
    if (!(style & kDialogNoBackground)) FillLogicalRect(dc, &client, GetStockBrush(brush));
    // The background is filled under the scheme in force; only the controls are drawn with 2 in
    // place of 8. The scheme found on entry is put back at the end.
    if (scheme == 8) SelectFrameColourScheme(2);
    for (int i = 0; i < record->count; ++i) {
        const DialogControlEntry& e = record->controls[i];
        // Entries without a handler have nothing to send the paint message to and are passed over.
        if (!e.handler || !(e.style & kStyleVisible)) continue;
        RECT overlap;
        if (!IntersectRect(&overlap, &e.rect, &client)) continue;
        CallControlHandler(record, e.handler, kMsgControlPaint, reinterpret_cast<WPARAM>(dc), 0);
    }
    SelectFrameColourScheme(scheme);
}

// Width and height are in dialog units, and 0 keeps the present size. For a tabbed frame only the
// page size in its record is changed: no window is moved here and centre has no effect.
void ResizeDialog(HWND window, int width, int height, int centre) {
    if (IsTabbedFrameWindow(window)) {
        TabbedDialogRecord* table = GetTabbedDialogRecord(window);
        if (table) {
            if (width && width != table->pageWidth) table->pageWidth = width;
            if (height && height != table->pageHeight) table->pageHeight = height;
        }
        return;
    }
    RECT r;
    GetWindowRect(window, &r);
    // The units describe the client area, so the frame is added: 200 units at a base width of 8
    // and a frame of 3 give 400 + 6 = 406 pixels. The height also counts a caption.
    const int w = width ? Across(width) + 2 * GetSystemMetrics(SM_CXDLGFRAME) : r.right - r.left;
    const int h = height ? Down(height) + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION)
                         : r.bottom - r.top;
    int x = r.left, y = r.top;
    if (centre) {
        RECT work;
        GetWorkAreaSize(0, &work);
        x = (work.left + work.right - w) / 2;
        y = (work.top + work.bottom - h) / 2;
    }
    MoveWindow(window, x, y, w, h, TRUE);
}

// Draws two nested one-pixel rectangles; right and bottom lie just outside. For 0, 0, 10, 10 the
// outer one runs through (0,9), (0,0), (9,0) and (9,9), the inner one through (1,8), (1,1), (8,1)
// and (8,8). Each side has its pen chosen by position, and pen 30 is left selected.
void DrawDoubleFrame(DeviceContext* dc, int left, int top, int right, int bottom) {
    auto line = [&](int pen, int x0, int y0, int x1, int y1) {
        SetDCPen(dc, GetStockPen(pen));
        MoveToLogical(dc, x0, y0);
        LineToLogical(dc, x1, y1);
    };
    line(28, left, bottom - 1, left, top);
    line(28, left, top, right - 1, top);
    line(29, right - 1, top, right - 1, bottom - 1);
    line(29, right - 1, bottom - 1, left, bottom - 1);
    line(31, left + 1, bottom - 2, left + 1, top + 1);
    line(31, left + 1, top + 1, right - 2, top + 1);
    line(30, right - 2, top + 1, right - 2, bottom - 2);
    line(30, right - 2, bottom - 2, left + 1, bottom - 2);
}

void PaintTabScrollArrow(const DRAWITEMSTRUCT* item) {
    // The hDC field carries a pointer to this program's DeviceContext here, not a system handle,
    // so the item must come from a sender that fills it that way.
    auto* dc = reinterpret_cast<DeviceContext*>(item->hDC);
    if (!dc) return;
    SelectFrameColourScheme(2);
    const RECT r = item->rcItem;
    const bool pressed = item->itemState & ODS_SELECTED;
    const bool disabled = item->itemState & ODS_DISABLED;
    FillLogicalRect(dc, &r, GetStockBrush(16));
    // A pressed button loses its raised frame, and its arrow moves one pixel right and down.
    if (!pressed) DrawDoubleFrame(dc, r.left, r.top, r.right, r.bottom);
    // The arrow in the button text colour, so that it stands out on the face.
    PenObject* arrow = CreatePenObject(0, 1, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    PenObject* previous = SetDCPen(dc, arrow ? arrow : GetStockPen(31));
    const int off = pressed ? 1 : 0;
    const int cx = (r.left + r.right) / 2 + off, cy = (r.top + r.bottom) / 2 + off;
    // Four vertical lines form the triangle, each reaching one pixel further up and down than the
    // last. With cx = 10 the previous-tab arrow uses columns 8, 9, 10, 11 with its tip on the
    // left; the other uses 12, 11, 10, 9 with its tip on the right.
    for (int k = 0; k < 4; ++k) {
        const int x = item->CtlID == UINT(kPreviousTabId) ? cx - 2 + k : cx + 2 - k;
        MoveToLogical(dc, x, cy - k);
        LineToLogical(dc, x, cy + k + 1);
    }
    // The earlier pen goes back before the arrow pen is destroyed, so the context is not left with
    // a dead pen. A stock pen used as the fallback is not destroyed.
    SetDCPen(dc, previous);
    if (arrow) DestroyPen(arrow);
    SelectFrameColourScheme(1);
}

// ------------------------------------------------------- message dispatch

namespace {

bool Enabled(const DialogControlEntry& e) { return !(e.style & kStyleDisabled); }

// "/debug2" says which control a press reached and which one holds the
// focus after it, for the tests that click through dialogs.
void LogPress(const DialogRecord* record, int id) {
    // The log is written after the control has handled the press, which may have closed the
    // dialog; then there is no focus to report.
    if (record->destroyed) return;
    const int focus = record->focused >= 0 && record->focused < record->count ? record->controls[record->focused].id : -1;
    LogPrintf(2, L"Dialog press: control %d, focus %d", id, focus);
}

// Finds the windowless control for a mouse message in client coordinates. Returns 0 when nobody
// took it; otherwise the control's id, or -1 when the id is 0 or a control holds the capture.
LRESULT RouteMouseToControl(DialogRecord* record, UINT message, WPARAM wParam, LPARAM lParam) {
    if (record->captureControl) {
        // A control that follows the pointer (a button lit while hovered)
        // holds the mouse: the press is its.
        int held = -1;
        for (int i = 0; i < record->count; ++i)
            if (record->controls[i].handler == record->captureControl) held = i;
        CallControlHandler(record, record->captureControl, message, wParam, lParam);
        if (message == WM_LBUTTONDOWN && held >= 0) LogPress(record, record->controls[held].id);
        return -1;
    }
    const POINT p = {PointX(lParam), PointY(lParam)};
    int taken = 0;
    bool anyTook = false;
    for (int i = 0; i < record->count; ++i) {
        DialogControlEntry& e = record->controls[i];
        // Windowed controls receive their mouse messages from the system, and frames let the mouse
        // through to the controls they surround.
        if (!e.handler || !(e.style & kStyleVisible) || e.kind == kSlotWindowed || e.kind == kSlotFrame) continue;
        const RECT hit = ControlHitRect(record, i);
        if (!PtInRect(&hit, p)) continue;
        // A static control does not stop a click: the search goes on to the entries after it, so a
        // control lying under a label still gets the press.
        if (e.kind == kSlotStatic && message != WM_MOUSEMOVE) {
            // The strip window turns its control's id into the item's
            // command for the frame.
            if (message == WM_LBUTTONUP && (e.style & 0x2000) && record->strip)
                SendMessageW(record->window, WM_COMMAND, MAKEWPARAM(e.id, 2), 0);
            continue;
        }
        // Moving over a disabled or static control counts as taken, though its handler is not
        // told, so a control further down the table does not react through it.
        if (message == WM_MOUSEMOVE && (!Enabled(e) || e.kind == kSlotStatic)) {
            taken = e.id;
            anyTook = true;
            break;
        }
        if (Enabled(e)) {
            CallControlHandler(record, e.handler, message, wParam, lParam);
            taken = e.id;
            anyTook = true;
            if (message == WM_LBUTTONDOWN) LogPress(record, taken);
            break;
        }
        // A disabled control is told of the press but does not take it; the search continues, and
        // the result stays 0 unless a later control accepts.
        if (message == WM_LBUTTONDOWN) {
            LogPrintf(2, L"Dialog press: control %d disabled", e.id);
            CallControlHandler(record, e.handler, kMsgDisabledClick, WPARAM(e.id), lParam);
        }
    }
    if (anyTook || message == WM_MOUSEMOVE)
        SetCursor(App().arrowCursor ? App().arrowCursor : LoadCursorW(nullptr, IDC_ARROW));
    return anyTook ? (taken ? taken : -1) : 0;
}

// Offers cursor and non-client mouse messages to a list header under the pointer. Returns 0 for
// anything else, which leaves the message to the system's default handling.
int HitTestRoute(DialogRecord* record, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    POINT p;
    // The lParam of WM_SETCURSOR holds a hit code and not a position, so the pointer is asked for;
    // the other messages bring screen coordinates.
    if (message == WM_SETCURSOR)
        GetCursorPos(&p);
    else
        p = {PointX(lParam), PointY(lParam)};
    ScreenToClient(record->window, &p);
    ControlRecord* target = record->captureControl;
    int kind = 0;
    for (int i = 0; !target && i < record->count; ++i) {
        const DialogControlEntry& e = record->controls[i];
        if (!e.handler || !Enabled(e) || !(e.style & kStyleVisible)) continue;
        if (p.x >= e.rect.left && p.x <= e.rect.right && p.y >= e.rect.top && p.y <= e.rect.bottom) {
            target = e.handler;
            kind = e.kind;
        }
    }
    // With a capture the table was not searched, so the kind is read from the control itself.
    if (target && record->captureControl) kind = int(target->kind);
    if (!target || kind != kSlotListHeader) return 0;
    *result = CallControlHandler(record, target, message, wParam, lParam);
    return 1;
}

// Null when no control has the focus, when the index lies outside the table or when the entry has
// no handler; callers then fall back to the dialog's own treatment.
ControlRecord* FocusedHandler(DialogRecord* record) {
    const int i = record->focused;
    return i >= 0 && i < record->count ? record->controls[i].handler : nullptr;
}

void FocusCurrentPage(HWND window) {
    TabbedDialogRecord* table = GetTabbedDialogRecord(window);
    // currentWindow can hold the value 1 in place of a window handle, so a test for null alone is
    // not enough.
    if (table && table->currentWindow && table->currentWindow != reinterpret_cast<HWND>(1)) SetFocus(table->currentWindow);
}

}  // namespace

// The drawing context travels in wParam, where HandleDialogMessage expects it for WM_PAINT. When
// this returns a context, the caller has to end the paint.
DeviceContext* BeginDialogPaint(DialogRecord* record, HWND window, PAINTSTRUCT* ps, LPARAM lParam, LRESULT* result) {
    DeviceContext* dc = BeginPaintDC(window, ps);
    if (dc) HandleDialogMessage(record, WM_PAINT, reinterpret_cast<WPARAM>(dc), lParam, result);
    return dc;
}

// Returns 1 when the message is dealt with and *result is its answer, and 0 when the caller should
// go on with default handling. It does not call the system's default procedure itself.
int HandleDialogMessage(DialogRecord* record, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    HWND window = record->window;
    switch (message) {
        case WM_DESTROY:
            // The controls go first, so a dialog procedure that handles WM_DESTROY can no longer
            // rely on them.
            DestroyDialogControls(record);
            CallDialogProc(record, window, message, wParam, lParam);
            return 1;
        case kMsgDisabledClick:
        case kMsgBoundQuery: CallDialogProc(record, window, message, wParam, lParam); return 1;
        case WM_SIZE:
            // The rectangle is refreshed before the procedure is called, so it and the repaint
            // that follows work with the new size.
            GetClientRect(window, &record->clientRect);
            *result = CallDialogProc(record, window, message, wParam, lParam);
            InvalidateRect(window, nullptr, FALSE);
            return 1;
        case WM_ACTIVATE:
            if (!IsTabbedFrameRecord(record)) return 0;
            if (LOWORD(wParam) != WA_INACTIVE) FocusCurrentPage(window);
            return 1;
        case WM_SETFOCUS:
            // A page or tabbed frame raises its top-level window, since raising a child would only
            // reorder it among its siblings.
            BringWindowToTop(IsTabbedDialogRecord(record) ? GetAncestor(window, GA_ROOT) : window);
            if (IsTabbedFrameRecord(record)) {
                FocusCurrentPage(window);
                return 1;
            }
            record->flags |= kRecordHasFocus;
            if (record->current >= 0 && record->current < record->count) {
                const int i = record->current;
                // Cleared before the call, so that MoveDialogFocus sees a move from no control to
                // this one and not a move to the control already current.
                record->current = -1;
                MoveDialogFocus(record, i);
                FocusInGroup(record, i);
            }
            return 1;
        case WM_KILLFOCUS:
            record->flags &= ~kRecordHasFocus;
            LoseControlFocus(record);
            return 1;
        case WM_PAINT: PaintDialog(record, reinterpret_cast<DeviceContext*>(wParam)); return 1;
        case WM_ACTIVATEAPP:
            if (wParam) BringWindowToTop(window);
            return 1;
        case WM_NCLBUTTONDOWN: ResetPressedButton(); [[fallthrough]];
        case WM_SETCURSOR:
        case WM_NCHITTEST:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDBLCLK: return HitTestRoute(record, message, wParam, lParam, result);
        case WM_SYSCHAR:
            if (ControlRecord* c = FocusedHandler(record)) {
                *result = CallControlHandler(record, c, message, wParam, lParam);
                return 1;
            }
            // Given a value with an empty high part, CharUpperW converts that one character and
            // returns it instead of treating it as a string. The message counts as handled whether
            // or not a control matched.
            if (HandleMnemonic(record, wchar_t(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(wParam & 0xFFFF))))))
                return 1;
            return 1;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            // Only notification code 0 moves the focus, and it does so before the procedure sees
            // the command, so the control left behind has lost the focus by then. The kind test
            // relies on the order of the slot constants.
            if (HIWORD(wParam) == 0) {
                const int i = FindControlIndex(record, id);
                if (i >= 0 && record->controls[i].kind >= kSlotButton && record->controls[i].kind <= kSlotEdit)
                    MoveDialogFocus(record, i);
            }
            *result = CallDialogProc(record, window, message, wParam, lParam);
            return 1;
        }
        case WM_SYSCOMMAND:
            // The system uses the low four bits of wParam for itself, so they are masked off
            // before comparing.
            switch (wParam & 0xFFF0) {
                case SC_NEXTWINDOW:
                case SC_PREVWINDOW: ResetPressedButton(); return 0;
                // Closing becomes a cancel command with code 2, sent straight to the procedure.
                // Nothing is destroyed here: whether the dialog ends is up to the procedure.
                case SC_CLOSE: CallDialogProc(record, window, WM_COMMAND, MAKEWPARAM(IDCANCEL, 2), 0); return 1;
                default: *result = CallDialogProc(record, window, message, wParam, lParam); return *result != 0;
            }
        case WM_GETMINMAXINFO:
        case WM_WINDOWPOSCHANGED:
        case kMsgDrawItem:
        case kMsgMeasureItem:
            *result = CallDialogProc(record, window, message, wParam, lParam);
            // An answer of 0 from the procedure means it did not want the message, and default
            // handling follows.
            return *result != 0;
        case WM_TIMER:
            if (record->timerControl) {
                CallControlHandler(record, record->timerControl, kMsgControlTimer, wParam, lParam);
                return 1;
            }
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
        case 1297: case 1298: case 1299: case 1300: case 1303: case 1304:
        case kMsgNotify: *result = CallDialogProc(record, window, message, wParam, lParam); return 1;
        case WM_INITMENU: ResetPressedButton(); return 1;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK: {
            // With this flag the procedure sees the mouse before the controls, and a nonzero
            // answer keeps the message from them. The message then counts as handled in either
            // case, so DialogWndProc does not take the focus on an empty spot.
            if (record->flags & kRecordMouseToProcFirst) {
                const LRESULT r = CallDialogProc(record, window, message, wParam, lParam);
                if (r) {
                    *result = r;
                    return 1;
                }
                *result = RouteMouseToControl(record, message, wParam, lParam);
                if (!*result && message == WM_LBUTTONDOWN) ResetPressedButton();
                return 1;
            }
            *result = RouteMouseToControl(record, message, wParam, lParam);
            if (!*result && message == WM_LBUTTONDOWN) ResetPressedButton();
            // Without the flag the procedure hears only of left presses and releases that no
            // control took. Its answer is dropped, so such a press still returns 0 and the window
            // takes the focus.
            if (!*result && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP))
                CallDialogProc(record, window, message, wParam, lParam);
            return *result != 0;
        }
        case kMsgKeyNotTaken: {
            const uint32_t key = uint32_t(HIWORD(lParam));
            if (key == VK_F1) {
                if (App().frameWindow) SendMessageW(App().frameWindow, kMsgHelp, 0, 0);
                return 1;
            }
            if (ControlRecord* c = FocusedHandler(record)) {
                *result = CallControlHandler(record, c, message, wParam, lParam);
                return 1;
            }
            HandleDialogKey(window, record, key, message);
            return 1;
        }
        case WM_CHAR:
            if (ControlRecord* c = FocusedHandler(record)) *result = CallControlHandler(record, c, message, wParam, lParam);
            return 1;
        case kMsgUnusedKeyUp: {
            const uint32_t key = uint32_t(HIWORD(lParam));
            const int f = record->focused;
            // An edit control with style bit 0x800 receives this key as a character instead of
            // having it go to HandleDialogKey.
            if (key == (VK_TAB | 0x200) && f >= 0 && f < record->count && record->controls[f].kind == kSlotEdit &&
                (record->controls[f].style & 0x800)) {
                CallControlHandler(record, record->controls[f].handler, WM_CHAR, 0xB7, 0);
                return 1;
            }
            HandleDialogKey(window, record, key, message);
            return 1;
        }
        case kMsgMnemonic:
        case kMsgSysMnemonic: {
            const wchar_t upper =
                wchar_t(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t(wParam & 0xFFFF)))));
            HandleMnemonic(record, upper);
            return 1;
        }
        case WM_MOUSEWHEEL:
            if (ControlRecord* c = FocusedHandler(record)) {
                *result = CallControlHandler(record, c, message, wParam, lParam);
                return 1;
            }
            // A windowed control has no handler here, but reporting the wheel as handled stops
            // DialogWndProc from pulling the focus away from it to the dialog.
            return record->current >= 0 && record->current < record->count &&
                   record->controls[record->current].kind == kSlotWindowed;
        default:
            // The number is known only at run time, so it cannot be a case label. The second test
            // keeps message 0 from matching while wheelMessage is still 0.
            if (message == App().wheelMessage && message) {
                if (ControlRecord* c = FocusedHandler(record)) {
                    *result = CallControlHandler(record, c, message, wParam, lParam);
                    return 1;
                }
            }
            return 0;
    }
}

// Holds the record for the length of one message, so a handler that destroys the window does not
// free it midway. Every case must therefore leave by break and reach ReleaseDialogRecord; only a
// window without a record returns early.
LRESULT CALLBACK DialogWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogRecord* record = GetDialogRecord(window);
    if (!record) {
        // 0x10000 carries MNC_CLOSE in its high word, which closes the menu without a beep for a
        // key that matches no item.
        if (message == WM_MENUCHAR) return 0x10000;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    bool handled = true;
    switch (message) {
        case WM_DESTROY:
            // The slot is emptied before the teardown, so a message arriving during it finds no
            // record and gets default handling.
            SetWindowLongPtrW(window, kDialogRecordSlot, 0);
            HandleDialogMessage(record, message, wParam, lParam, &result);
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            if (BeginDialogPaint(record, window, &ps, lParam, &result)) EndPaintDC(window, &ps);
            break;
        }
        // Reports the background as erased; PaintDialog fills it together with the controls, which
        // avoids a flash between the two.
        case WM_ERASEBKGND: result = 1; break;
        case WM_CLOSE: HandleDialogMessage(record, WM_SYSCOMMAND, SC_CLOSE, 0, &result); break;
        case WM_NCLBUTTONDOWN:
            HandleDialogMessage(record, message, wParam, lParam, &result);
            SetFocus(window);
            // Default handling runs whatever the dialog did with the press, because moving the
            // window by its caption depends on it.
            result = DefWindowProcW(window, message, wParam, lParam);
            break;
        case WM_MENUCHAR: result = HIWORD(wParam) == MF_SYSMENU ? 0 : 0x10000; break;
        case WM_LBUTTONDOWN:
            if (!HandleDialogMessage(record, message, wParam, lParam, &result)) {
                SetCursor(App().arrowCursor ? App().arrowCursor : LoadCursorW(nullptr, IDC_ARROW));
                // A press that nothing took brings the focus to the dialog, whose WM_SETFOCUS
                // handling passes it on to the current control or page.
                SetFocus(window);
            }
            break;
        case WM_MOUSEWHEEL: {
            POINT p = {PointX(lParam), PointY(lParam)};
            // Wheel messages carry screen coordinates, while the controls expect client ones like
            // those of the other mouse messages.
            ScreenToClient(window, &p);
            if (!HandleDialogMessage(record, message, wParam, MAKELPARAM(p.x, p.y), &result)) {
                SetCursor(App().arrowCursor ? App().arrowCursor : LoadCursorW(nullptr, IDC_ARROW));
                SetFocus(window);
            }
            break;
        }
        default:
            handled = HandleDialogMessage(record, message, wParam, lParam, &result) != 0;
            if (!handled) result = DefWindowProcW(window, message, wParam, lParam);
            break;
    }
    ReleaseDialogRecord(record);
    return result;
}
