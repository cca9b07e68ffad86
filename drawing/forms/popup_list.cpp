/*
 * Runs the single drop-down window that all list controls share. ShowPopupList binds it to a
 * ListItemSource, sizes it and creates it; the mouse and key handlers move the selection and end
 * in Close. Close hands a chosen row to the source, tells it that the list is closed and destroys
 * the window, while the object stays for the next use. A selection of -1 means cancelled, so the
 * ways out that must not choose set it before closing.
 */
#include "drawing/forms/popup_list.h"

#include <cwchar>
#include <new>

#include "drawing/forms/child_window_services.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "graphics/text_runs.h"

namespace {

PopupListControl* gPopup = nullptr;
// Set while a list is being opened or shown; Close clears it.
int gOpen = 0;

// The one drop-down window, made on first use, gone with the program.
struct PopupHolder {
    ~PopupHolder() {
        delete gPopup;
        gPopup = nullptr;
    }
} gHolder;

constexpr int kItemTextCapacity = 100;

}  // namespace

PopupListControl::PopupListControl() { captureMode = kCaptureWhileShown; }

void PopupListControl::OnCreated() {
    GridListControl::OnCreated();
    // The window needs the focus, since losing it is one of the ways to close the list.
    SetFocusToWindow();
}

void PopupListControl::MouseDown(int x, int y, WPARAM keys) {
    RECT client = {0, 0, 0, 0};
    if (window) GetClientRect(window, &client);
    const POINT p = {x, y};
    // A press outside arrives here because of the capture; it cancels the list.
    if (!PtInRect(&client, p)) {
        selection = -1;
        Close();
        return;
    }
    GridListControl::MouseDown(x, y, keys);
}

void PopupListControl::MouseUp(int x, int y, WPARAM keys) {
    RECT inner;
    GetInnerRect(&inner);
    const POINT p = {x, y};
    // A release outside the inner area, such as after using the scroll bar, leaves the list open.
    if (!PtInRect(&inner, p)) return;
    GridListControl::MouseUp(x, y, keys);
    Close();
}

void PopupListControl::MouseMove(int x, int y, WPARAM keys) {
    RECT inner;
    GetInnerRect(&inner);
    const POINT p = {x, y};
    if (!PtInRect(&inner, p)) return;
    // Movement is passed on as a press, so the selection follows the pointer without a button
    // held.
    GridListControl::MouseDown(x, y, keys);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

// Return closes with the current row as the choice, Escape with none.
void PopupListControl::PrivateKey(WPARAM wParam, LPARAM lParam) {
    switch (HIWORD(lParam) & 0xFF) {
    case VK_RETURN: Close(); return;
    case VK_ESCAPE:
        selection = -1;
        Close();
        return;
    default: GridListControl::PrivateKey(wParam, lParam); return;
    }
}

void PopupListControl::FocusChanged(int gained) {
    if (gained) {
        GridListControl::FocusChanged(gained);
        return;
    }
    // The base class is not told about the loss, so its flag is cleared here. Closing this way
    // keeps the current row as the choice.
    focused = 0;
    Close();
}

void PopupListControl::PaintCellFrame(DeviceContext* dc, int i) {
    RECT cell;
    if (i >= 0 && IsCellVisible(i) && CellRect(i, &cell)) PaintCell(dc, i, cell);
}

void PopupListControl::PaintCell(DeviceContext* dc, int i, const RECT& rect) {
    if (!dc || !source) return;
    const UINT align = SetDCTextAlign(dc, TA_LEFT | TA_TOP);
    FontObject* font = source->MakeFont();
    FontObject* previous = SetDCFont(dc, font);
    // An empty list still shows one row; the count keeps it from being drawn as selected.
    const bool selected = i == selection && count >= 1;
    const COLORREF text = SetDCTextColour(dc, source->Colour(selected ? 3 : 1));
    const COLORREF back = SetDCBackColour(dc, source->Colour(selected ? 2 : 0));
    wchar_t line[kItemTextCapacity] = {};
    source->GetItemText(i, line, kItemTextCapacity);
    // The cell's rectangle is inclusive; the output rectangle is not.
    const RECT box = {rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    DrawTextRun(dc, rect.left + 2, rect.top + 1, ETO_OPAQUE | ETO_CLIPPED, &box, line, int32_t(std::wcslen(line)),
                nullptr, 0);
    SetDCTextColour(dc, text);
    SetDCBackColour(dc, back);
    SetDCFont(dc, previous);
    SetDCTextAlign(dc, align);
    if (font) DestroyFontObject(font);
}

void PopupListControl::Close() {
    // Releasing the capture or destroying the window can send messages that lead back here; the
    // flag stops the second run.
    if (closing_) return;
    closing_ = true;
    ListItemSource* closed = source;
    if (closed) {
        if (selection >= 0) closed->Select(selection);
        closed->Closed();
    }
    source = nullptr;
    // The repaint this causes is what makes the list control report its new value.
    if (parent) InvalidateRect(parent, &controlRect, FALSE);
    if (window) {
        HWND w = window;
        if (GetCapture() == w) ReleaseCapture();
        // Cleared before the window is destroyed, so code that runs meanwhile no longer finds it.
        window = nullptr;
        if (auto destroy = GetChildWindowServices().destroyWindow)
            destroy(w);
        else
            DestroyWindow(w);
    }
    gOpen = 0;
    closing_ = false;
}

// Returns 0 only without a source; 1 does not promise that a window is showing.
int ShowPopupList(HWND parent, const RECT& rect, ListItemSource* source) {
    if (!source) return 0;
    if (!gPopup) gPopup = new (std::nothrow) PopupListControl();
    gOpen = 1;
    PopupListControl* popup = gPopup;
    if (!popup) return 1;
    // A list still open for another control closes first.
    if (popup->window) popup->Close();
    // Set again because closing the earlier list has cleared it.
    gOpen = 1;
    popup->source = source;
    popup->controlRect = rect;
    const int n = source->Count();
    // With 8 visible lines and 3 items the window gets 3 lines, and an empty list gets one.
    int lines = source->VisibleLines() < n ? source->VisibleLines() : n;
    if (lines < 1) lines = 1;
    // Reset before creation, so a close during creation chooses nothing.
    popup->selection = -1;
    HWND made = popup->Create(parent, 0, rect.left, rect.bottom + 1, rect.right - rect.left,
                              lines * (source->LineHeight() + 1), WS_CHILD | WS_BORDER | WS_VSCROLL, L"PopupList");
    // Creating it may already have closed it again (the focus went).
    if (!made || popup->source != source) return 1;
    popup->SetGrid(lines, 1, n);
    popup->Select(source->CurrentIndex());
    popup->SetBackgroundColour(0xFFFFFF);
    popup->SetCellInset(0);
    return 1;
}

int IsPopupListOpen() { return gOpen; }

PopupListControl* GetPopupList() { return gOpen && gPopup && gPopup->window ? gPopup : nullptr; }

// Acts only when the window is bound to this source, so a control being destroyed cannot close
// another's list.
void CancelPopupList(ListItemSource* source) {
    if (!gPopup || !source || gPopup->source != source) return;
    gPopup->selection = -1;
    gPopup->Close();
}
