/*
 * Runs the tool strips as windows: creation, docking, floating, painting, dragging and messages. A
 * strip has one child window for life and, while it floats, a second popup window; both point to
 * the same dialog record, whose strip part holds the state, so one window procedure serves both. A
 * strip is created from a definition, gets its dock side, and LayoutStrip then makes or moves its
 * controls. DockStrip, called strip by strip, cuts each one's share from the remaining area. The
 * arrays in the application record are indexed by strip slot and must stay in step with the
 * windows.
 */
#include "controls/strip_window.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "base/memory.h"
#include "controls/button.h"
#include "controls/button_images.h"
#include "controls/combo_box.h"
#include "controls/control_framework.h"
#include "controls/strip_commands.h"
#include "controls/strip_customise.h"
#include "controls/strip_layout.h"
#include "controls/tool_tip.h"
#include "controls/window_services.h"
#include "controls/tool_user_buttons.h"
#include "controls/dialog_fonts.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "services/application_record.h"
#include "services/language_file.h"

namespace {

// The top-docked strip placed last in a frame pass: it meets the document area.
HWND gLowestTopStrip = nullptr;

bool IsListKind(uint8_t kind) { return kind == kStripItemList || kind == kStripItemList2; }
bool IsStretchKind(uint8_t kind) { return IsListKind(kind) || kind == kStripItemText || kind == kStripItemEdit; }
bool IsButtonKind(uint8_t kind) {
    return kind == kStripItemButton || kind == kStripItemButtonRow || kind == kStripItemRadioGroup;
}

// Large buttons stand for a scale numerator of 3. A row height of 16 gives a list font height of
// 18 and so lists 26 high; when no row height is known the default of 13 stays.
StripMetrics CurrentMetrics() {
    const ApplicationRecord& app = App();
    StripMetrics m;
    m.largeButtons = app.iconScaleNumerator == 3;
    m.uiStyle = uint32_t(app.uiStyle);
    FontObject* font = GetDialogFont();
    (void)font;
    const int row = GetStripRowHeight(0);
    if (row > 0) m.listFontHeight = row + 2;
    m.captionHeight = GetStripCaptionHeight();
    return m;
}

// Packs the item into bits 0 to 6 and the number within it into the high byte, with 0x80 marking a
// strip control: item 5, number 2 gives 0x285. WM_COMMAND takes the value apart the same way, so
// item indexes must stay below 128.
int ControlId(int item, int number) { return ((number & 0xFF) << 8) | (item & 0x7F) | 0x80; }

// The control flags a strip item's control is made with.
uint32_t ControlStyle(const StripItem& item) {
    const int look = (item.style >> 4) & 7;
    switch (item.kind) {
        case kStripItemButton:
            if ((item.style & 7) == 6) return (item.style & ~0x7Fu) | 0x10030080u | 0x10u;
            // Bits 4 to 6 are replaced by a count that matches the image slots reserved by
            // AssignImageSlots: one, two or three for a button here, three or four for the buttons
            // of a row or radio group below.
            return (item.style & ~0x77u) | 0x1003008Du | (look == 2 ? 0x20u : look == 3 ? 0x30u : 0x10u);
        case kStripItemButtonRow:
        case kStripItemRadioGroup: return (item.style & ~0x77u) | 0x1003008Du | (look ? 0x40u : 0x30u);
        // A list drawn by its owner (the font names) says so in its style word.
        case kStripItemList:
            return IsStripColourCommand(item.command) ? kStripColourComboStyle
                                                      : 0x1003008Au | (item.style & kComboOwnerDraw);
        // A box that takes a typed number (the zoom, the font size): its
        // field is an edit, and the list never completes what is typed,
        // which is taken as typed.
        case kStripItemList2: return 0x1003008Au | kComboNoCompletion;
        case kStripItemText: return item.style | 0x10000000u;
        default: return 0x10800000u;
    }
}

const wchar_t* ControlClass(uint8_t kind) {
    if (IsButtonKind(kind)) return L"DVBUTTON";
    if (IsListKind(kind)) return L"DVCOMBOBOX";
    if (kind == kStripItemText) return L"DVSTATIC";
    return L"DVEDIT";
}

// The image value of a button: its picture's image number, 1 when none.
uintptr_t ButtonImage(StripRecord* s, const StripItem& item, int number) {
    // The step must equal the one in AssignImageSlots, or buttons would share cache entries: in a
    // row starting at slot 3 with look 0, button 2 uses slot 3 + 2 * 3 = 9.
    const int per = item.kind == kStripItemButton ? 1 : (((item.style >> 4) & 7) ? 4 : 3);
    const int slot = item.firstSlot + number * per;
    if (slot < 0 || slot >= s->imageCount) return 1;
    // Zero means not looked up yet; a picture that is not found is stored as 1, so the search is
    // not repeated at the next call.
    if (!s->images[slot]) {
        const int id = int(item.imageId) + number;
        const uintptr_t n = !item.imageId                                ? 0
                            : id >= kFirstUserButtonImage && id < kFirstUserButtonImage + kUserButtonCount
                                ? GetUserButtonImage(id)
                                : FindButtonImageNumber(id);
        s->images[slot] = n ? n : 1;
    }
    return s->images[slot];
}

// A list's control reaches below its field by the height of the list it
// drops down (the strip's cell holds the field alone).
constexpr int kStripDropListHeight = 240;
// The colour boxes' lists show a swatch and the colour's name.
constexpr int kColourDropWidth = 120;
RECT ItemControlRect(const StripItem& item, RECT r) {
    // Creation and later moves both go through this function; a list moved to its bare cell would
    // lose the room for its drop-down part. A cell 24 high becomes a control 264 high.
    if (IsListKind(item.kind)) r.bottom += kStripDropListHeight;
    return r;
}

void CreateItemControl(DialogRecord* record, StripRecord* s, int slot, const StripItem& item, int index, int number,
                       const RECT& cell) {
    const RECT r = ItemControlRect(item, cell);
    const uint32_t style = ControlStyle(item);
    // A scaled list names its text in the image-id field.
    wchar_t text[64] = L"";
    if (IsListKind(item.kind) && (item.style & 0x800) && item.imageId)
        GetLanguageString(item.imageId, text, 64);
    if (!AddDialogControl(record, ControlClass(item.kind), text, style, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, uintptr_t(item.fixedWidth > 0 ? item.fixedWidth : 0),
                          ControlId(index, number), s->instance, slot, 1))
        return;
    // The control's index in the record equals its place in item order, which ItemOfSlot relies on
    // to find the item again.
    DialogControlEntry& e = record->controls[slot];
    e.style |= kStyleVisible;
    if (IsListKind(item.kind) && IsStripColourCommand(item.command)) FillStripColours(s->window, item.command);
    if (!IsButtonKind(item.kind) || !e.handler) return;
    // The engine gives three-state buttons the check-box height: a strip button keeps its cell.
    SetControlRectByIndex(record, slot, &r);
    auto* b = static_cast<ButtonRecord*>(e.handler);
    b->state |= kButtonStripItem;
    const uintptr_t image = ButtonImage(s, item, number);
    if (image > 1) CallControlHandler(record, e.handler, kBtnSetImage, WPARAM(image), 0);
    int check = 0;
    // In a radio group the item's check value is the one-based number of the pressed button: 3
    // checks button 2, counted from 0. A negative value gives each button state 2.
    if (item.kind == kStripItemRadioGroup) check = item.check == number + 1 ? 1 : item.check < 0 ? 2 : 0;
    else check = item.check < 0 ? 2 : item.check;
    if (check) CallControlHandler(record, e.handler, kBtnSetCheck, WPARAM(check), 0);
}

// Creates each control the first time, later only moves it.
void PlaceControls(DialogRecord* record, StripRecord* s, const std::vector<StripControlPlace>& places) {
    const StripItem* items = GetStripItems(s->definition);
    // Place c belongs to control c, because the layout emits one place for each control in item
    // order. The count check guards against a record with fewer entries than places.
    for (size_t c = 0; c < places.size() && int(c) < record->count; ++c) {
        const StripControlPlace& p = places[c];
        const RECT r = {p.x, p.y, p.x + p.width, p.y + p.height};
        DialogControlEntry& e = record->controls[c];
        if (!e.handler && !e.window) {
            CreateItemControl(record, s, int(c), items[p.item], p.item, p.number, r);
        } else {
            const RECT placed = ItemControlRect(items[p.item], r);
            SetControlRectByIndex(record, int(c), &placed);
        }
    }
}

int TotalControls(const ToolStrip* definition) {
    int total = 0;
    const StripItem* items = GetStripItems(definition);
    for (int i = 0; i < definition->count; ++i) total += items[i].count;
    return total;
}

// The item and number of control slot c.
bool ItemOfSlot(const ToolStrip* definition, int c, int* item, int* number) {
    const StripItem* items = GetStripItems(definition);
    // With counts of 1, 4 and 2, slot 5 is reduced to 4 and then 0, which gives item 2, number 0.
    // Past the last control the outputs are left untouched.
    for (int i = 0; i < definition->count; ++i) {
        if (c < items[i].count) {
            *item = i;
            *number = c;
            return true;
        }
        c -= items[i].count;
    }
    return false;
}

void MoveRecordTo(DialogRecord* record, HWND window) {
    if (record->window == window) return;
    // A device context held by the record belongs to the old window and must go back to it before
    // the record changes windows.
    if (record->dc) {
        ReleaseWindowDeviceContext(record->window, record->dc);
        record->dc = nullptr;
    }
    record->window = window;
    GetClientRect(window, &record->clientRect);
}

void DestroyFloatingWindow(DialogRecord* record, StripRecord* s) {
    if (!s->floating) return;
    HWND floating = s->floating;
    // The record is moved back and the popup's slot cleared before the popup is destroyed, so that
    // the messages sent during its destruction no longer act on the strip.
    s->floating = nullptr;
    MoveRecordTo(record, s->window);
    SetWindowLongPtrW(floating, kDialogRecordSlot, 0);
    DestroyWindow(floating);
}

SIZE FloatingBorder() {
    return SIZE{2 * GetSystemMetrics(SM_CXSIZEFRAME), 2 * GetSystemMetrics(SM_CYSIZEFRAME)};
}

void RememberFloatingRect(StripRecord* s) {
    RECT r;
    // The stored values stay as they are when there is no popup, so a strip that floats again
    // later returns to its last place and size.
    if (!s->floating || !GetWindowRect(s->floating, &r)) return;
    s->floatLeft = r.left;
    s->floatTop = r.top;
    s->floatWidth = r.right - r.left;
    s->floatHeight = r.bottom - r.top;
    s->dragOutline = r;
}

void ResizeFloatingStrip(DialogRecord* record, StripRecord* s, bool place) {
    // SetWindowPos below sends WM_SIZE at once, and its handler would come back here; the flag
    // stops that and also keeps these changes from being reported to the owner as moves by the
    // user.
    if (!s->floating || s->layoutRunning) return;
    s->layoutRunning = 1;
    RECT client;
    GetClientRect(s->floating, &client);
    const SIZE border = FloatingBorder();
    int width = client.right > 0 ? client.right : s->floatWidth - border.cx;
    // The first call only measures. It returns the width the rows really use, and the controls are
    // then placed for that width, so the window closes tightly around them.
    const SIZE size = LayoutFloatingStrip(record, width, false);
    RECT window;
    GetWindowRect(s->floating, &window);
    const int w = size.cx + border.cx, h = size.cy + border.cy;
    const bool changed = w != window.right - window.left || h != window.bottom - window.top;
    if (changed || place) LayoutFloatingStrip(record, size.cx, true);
    if (changed) SetWindowPos(s->floating, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(s->floating, &record->clientRect);
    s->client = record->clientRect;
    RememberFloatingRect(s);
    s->layoutRunning = 0;
}

bool CreateFloatingStripWindow(DialogRecord* record, StripRecord* s) {
    // The style is a popup with a sizing frame, owned by the strip's owner and not yet visible;
    // PlaceFloatingStrip shows it.
    HWND floating = CreateWindowExW(0, kStripClassName, L"Strip", 0x80040000, s->floatLeft, s->floatTop,
                                    s->floatWidth, s->floatHeight, s->owner, nullptr, s->instance, nullptr);
    if (!floating) return false;
    SetWindowTextW(floating, s->title);
    s->floating = floating;
    // From here on the popup's messages find the strip record; those sent during creation went to
    // DefWindowProcW.
    SetWindowLongPtrW(floating, kDialogRecordSlot, reinterpret_cast<LONG_PTR>(record));
    MoveRecordTo(record, floating);
    // The child window is only hidden: it remains the strip's identity in the slot arrays and
    // takes the record back when the strip is docked.
    ShowWindow(s->window, SW_HIDE);
    ResizeFloatingStrip(record, s, true);
    return true;
}

HWND ActiveDocumentChild() {
    HWND client = App().mdiClientWindow;
    return client ? reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

void PlaceFloatingStrip(DialogRecord* record, StripRecord* s) {
    if (!s->floating) return;
    HWND view = ActiveDocumentChild();
    // A strip without a stored position starts in the lower right corner of the active document:
    // with that corner at 1000, 700 and a size of 150 by 100 it goes to 850, 600. With no document
    // open the flag stays set for a later pass.
    if ((s->flags & kStripUnplaced) && view) {
        s->flags &= ~kStripUnplaced;
        RECT r;
        GetWindowRect(view, &r);
        SetWindowPos(s->floating, nullptr, r.right - s->floatWidth, r.bottom - s->floatHeight, s->floatWidth,
                     s->floatHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(s->floating, nullptr, s->dragOutline.left, s->dragOutline.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RememberFloatingRect(s);
    (void)record;
    if (!IsWindowVisible(s->floating)) ShowWindow(s->floating, SW_SHOWNA);
    // Above the frame, which may have been shown or activated after it and
    // would cover it where nothing keeps owned popups on top.
    SetWindowPos(s->floating, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ------------------------------------------------------------- painting

void Line(HDC hdc, int colour, int x0, int y0, int x1, int y1) {
    // LineTo leaves out its end point, so callers that fill a whole edge pass a coordinate one
    // past the last pixel.
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

RECT CloseBoxRect(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    const int h = GetStripCaptionHeight();
    // One pixel wider than high: a caption height of 13 and a client width of 200 give x from 186
    // to 200.
    return RECT{client.right - (h + 1), 0, client.right, h};
}

void DrawFloatingStripCaption(HDC hdc, HWND window, StripRecord* s) {
    const ApplicationRecord& app = App();
    RECT client;
    GetClientRect(window, &client);
    const int h = GetStripCaptionHeight();
    const bool active = app.stripCustomiseState || (s->owner && GetActiveWindow() == s->owner);
    RECT caption = {0, 0, client.right, h};
    HBRUSH brush = CreateSolidBrush(GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    FillRect(hdc, &caption, brush);
    DeleteObject(brush);
    HGDIOBJ oldFont = nullptr;
    if (FontObject* font = GetSmallDialogFont()) oldFont = SelectObject(hdc, font->size[0].handle);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT text = {2, 0, client.right - h - 2, h};
    DrawTextW(hdc, s->title, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (oldFont) SelectObject(hdc, oldFont);
    RECT box = CloseBoxRect(window);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(hdc, &box, face);
    DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT);
    // A box of 14 pixels or more gets strokes three pixels thick, drawn as lines shifted by -1, 0
    // and 1; a smaller one gets a single line.
    const int strokes = box.right - box.left > 13 ? 3 : 1;
    const int inset = 3;
    for (int k = 0; k < strokes; ++k) {
        const int d = k - strokes / 2;
        Line(hdc, COLOR_BTNTEXT, box.left + inset + d, box.top + inset, box.right - inset + d, box.bottom - inset);
        Line(hdc, COLOR_BTNTEXT, box.right - inset - 1 + d, box.top + inset, box.left + inset - 1 + d,
             box.bottom - inset);
    }
    if (s->flags & kStripClosePressed) InvertRect(hdc, &box);
}

// With a flat look, buttons more than 4 pixels apart along the strip get an
// etched line in the gap: shadow at 4 before the later button, light at 3.
void PaintFlatSeparators(HDC hdc, DialogRecord* record, StripRecord* s, bool vertical) {
    if (!(App().uiStyle & 0x1E)) return;
    const StripItem* items = GetStripItems(s->definition);
    const RECT* previous = nullptr;
    for (int c = 0; c < record->count; ++c) {
        int i = 0, k = 0;
        if (!ItemOfSlot(s->definition, c, &i, &k)) break;
        const DialogControlEntry& e = record->controls[c];
        // A control that is no button, or not made yet, breaks the chain, so no line is drawn next
        // to a list.
        if (!IsButtonKind(items[i].kind) || (!e.handler && !e.window)) {
            previous = nullptr;
            continue;
        }
        const RECT& r = e.rect;
        if (previous) {
            // The layout turns a positive gap into 6 or 7 pixels under a flat look and leaves
            // other buttons at most 1 apart, so this test tells the two cases apart.
            if (vertical && r.top - previous->bottom > 4) {
                Line(hdc, COLOR_BTNSHADOW, r.left, r.top - 4, r.right, r.top - 4);
                Line(hdc, COLOR_BTNHIGHLIGHT, r.left, r.top - 3, r.right, r.top - 3);
            } else if (!vertical && r.left - previous->right > 4) {
                Line(hdc, COLOR_BTNSHADOW, r.left - 4, r.top, r.left - 4, r.bottom);
                Line(hdc, COLOR_BTNHIGHLIGHT, r.left - 3, r.top, r.left - 3, r.bottom);
            }
        }
        previous = &r;
    }
}

void PaintStripLines(HDC hdc, HWND window, DialogRecord* record, StripRecord* s) {
    const uint32_t side = StripDockSide(s->definition);
    const uint32_t state = s->definition->state;
    if (side == kStripDockFloating) return;
    PaintFlatSeparators(hdc, record, s, side == kStripDockLeft || side == kStripDockRight);
    // The state bit suppresses only the edge lines; the separators above are drawn regardless of
    // it.
    if (state & kStripNoLines) return;
    RECT c;
    GetClientRect(window, &c);
    const int uiStyle = App().uiStyle;
    if (side == kStripDockLeft) {
        Line(hdc, COLOR_BTNSHADOW, c.right - 1, 0, c.right - 1, c.bottom);
    } else if (side == kStripDockRight) {
        Line(hdc, COLOR_BTNHIGHLIGHT, 0, 0, 0, c.bottom);
    } else {
        Line(hdc, COLOR_BTNHIGHLIGHT, 0, 0, c.right, 0);
        const bool skipBottom = side == kStripDockBottom && (uiStyle & 0x8);
        if (!skipBottom)
            Line(hdc, window == gLowestTopStrip ? COLOR_BTNSHADOW : COLOR_3DLIGHT, 0, c.bottom - 1, c.right,
                 c.bottom - 1);
    }
}

// ------------------------------------------------------------- dragging

void DrawOutline(const RECT& r) {
    HDC screen = GetDC(nullptr);
    RECT inner = r;
    // DrawFocusRect inverts pixels, so the same rectangle drawn twice leaves the screen as it was;
    // the drag loop moves the outline that way. The inner rectangle makes the frame two pixels
    // thick.
    DrawFocusRect(screen, &inner);
    InflateRect(&inner, -1, -1);
    DrawFocusRect(screen, &inner);
    ReleaseDC(nullptr, screen);
}

// The frame's client area in screen coordinates minus the shown strips
// that come before the slot.
RECT DragTargetArea(StripRecord* s, int slot) {
    RECT area = {};
    GetClientRect(s->owner, &area);
    MapWindowPoints(s->owner, nullptr, reinterpret_cast<POINT*>(&area), 2);
    const ApplicationRecord& app = App();
    for (int i = 0; i < slot && i < app.stripCount; ++i) {
        if (!app.stripSwitchedOn[i] || !app.stripShown[i] || !app.stripWindow[i]) continue;
        DialogRecord* other = GetStripRecord(app.stripWindow[i]);
        StripRecord* o = StripOf(other);
        if (o) {
            RECT r;
            GetWindowRect(o->window, &r);
            // Docked strips push in the edge they stand on: one with its bottom at 126 moves a top
            // of 100 to 126. A floating strip takes no space.
            switch (StripDockSide(o->definition)) {
                case kStripDockTop: area.top = std::max(area.top, r.bottom); break;
                case kStripDockBottom: area.bottom = std::min(area.bottom, r.top); break;
                case kStripDockLeft: area.left = std::max(area.left, r.right); break;
                case kStripDockRight: area.right = std::min(area.right, r.left); break;
                default: break;
            }
        }
        ReleaseStripRecord(other);
    }
    return area;
}

uint32_t ComputeDragDock(DialogRecord* record, StripRecord* s, POINT mouse, POINT grab, RECT* outline) {
    const int slot = FindStripSlot(s->window);
    const RECT area = DragTargetArea(s, slot < 0 ? 0 : slot);
    const int f = s->verticalThickness, g = s->horizontalThickness;
    const uint32_t side = ComputeDockSide(area, mouse, grab, f, g);
    switch (side) {
        case kStripDockTop: *outline = RECT{area.left, area.top, area.right, area.top + s->height + 4}; break;
        case kStripDockBottom: *outline = RECT{area.left, area.bottom - s->height - 4, area.right, area.bottom}; break;
        case kStripDockLeft: *outline = RECT{area.left, area.top, area.left + f, area.bottom}; break;
        case kStripDockRight: *outline = RECT{area.right - f, area.top, area.right, area.bottom}; break;
        default: {
            // 150 by 100 is the size CreateStripRecord gives a strip with no stored rectangle, so
            // here it means that no real size is known. The second measurement runs with the width
            // that the first one found.
            if (s->floatWidth == 150 && s->floatHeight == 100) {
                // Never floated: measure the floating window first.
                const SIZE border = {2 * (GetSystemMetrics(SM_CXFRAME) + 2), 2 * (GetSystemMetrics(SM_CYFRAME) + 2)};
                SIZE size = LayoutFloatingStrip(record, s->floatWidth - border.cx, false);
                size = LayoutFloatingStrip(record, size.cx, false);
                s->floatWidth = size.cx + border.cx;
                s->floatHeight = size.cy + border.cy;
            }
            // A strip grabbed 300 pixels from its left end turns into a popup 150 wide; the offset
            // is dropped then, so that the outline still touches the mouse.
            const int gx = grab.x > s->floatWidth ? 0 : grab.x, gy = grab.y > s->floatHeight ? 0 : grab.y;
            *outline = RECT{mouse.x - gx, mouse.y - gy, mouse.x - gx + s->floatWidth, mouse.y - gy + s->floatHeight};
            break;
        }
    }
    return side;
}

// Runs its own message loop inside the mouse message that started the drag. The loop ends on
// release, Escape, loss of the capture, WM_QUIT or a cleared drag word. The dock side is worked
// out anew at each mouse move but applied only after the loop, so the strip stays put while the
// outline travels.
void TrackStripDrag(DialogRecord* record, StripRecord* s, HWND window, POINT grab) {
    ApplicationRecord& app = App();
    const uint32_t oldSide = StripDockSide(s->definition);
    RECT outline;
    GetWindowRect(window, &outline);
    uint32_t side = oldSide;
    DrawOutline(outline);
    MSG msg;
    while (app.stripDragWord) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // With the queue empty the loop sleeps rather than spins, but first checks that it
            // still has the capture: without it the release might never arrive.
            if (GetCapture() != window) break;
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            // The quit message is posted again because it was meant for the main loop.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.hwnd == window && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP)) {
            POINT mouse = {PointX(msg.lParam), PointY(msg.lParam)};
            ClientToScreen(window, &mouse);
            RECT next;
            side = ComputeDragDock(record, s, mouse, grab, &next);
            if (!EqualRect(&next, &outline)) {
                DrawOutline(outline);
                outline = next;
                DrawOutline(outline);
            }
            if (msg.message == WM_LBUTTONUP) break;
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            side = oldSide;
            GetWindowRect(window, &outline);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DrawOutline(outline);
    app.stripDragWord = 0;
    if (GetCapture() == window) ReleaseCapture();
    // The drop position is kept even when the strip was docked, because the popup that LayoutStrip
    // creates takes its place from these fields.
    if (side == kStripDockFloating) {
        s->dragOutline = outline;
        s->floatLeft = outline.left;
        s->floatTop = outline.top;
        if (s->floating && oldSide == kStripDockFloating)
            SetWindowPos(s->floating, HWND_TOP, outline.left, outline.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Layout comes first: it makes or destroys the popup and computes the size that DockStrip uses
    // when the strips are arranged again. After that the owner is told of the move, asked for a
    // new arrangement and given the focus back.
    if (side != oldSide) {
        s->definition->state = (s->definition->state & ~7u) | side;
        LayoutStrip(record);
        SendMessageW(s->owner, WM_COMMAND, MAKEWPARAM(uint16_t(s->stripId), kStripNotifyMoved), 0);
        SendMessageW(s->owner, kMessageStripRelayout, 0, 0);
        SetFocus(s->owner);
    }
    s->flags &= ~kStripDragStarted;
}

// ------------------------------------------------------------- messages

bool OnCloseBox(HWND window, StripRecord* s, POINT p) {
    if (window != s->floating) return false;
    RECT box = CloseBoxRect(window);
    return PtInRect(&box, p) != 0;
}

void InvalidateCloseBox(HWND window) {
    RECT box = CloseBoxRect(window);
    InvalidateRect(window, &box, FALSE);
}

// A press on the strip's background (no control took it).
void PressBackground(HWND window, StripRecord* s, POINT p) {
    ApplicationRecord& app = App();
    const int caption = GetStripCaptionHeight();
    if (OnCloseBox(window, s, p)) {
        // Only the release over the box switches the strip off.
        s->flags |= kStripClosePressed;
        InvalidateCloseBox(window);
        SetCapture(window);
        return;
    }
    // This only arms a drag: the press point is kept in screen coordinates, and MouseMoveOverStrip
    // starts the drag after more than 4 pixels. A strip that is not movable can still be dragged
    // by the caption of its popup.
    if ((s->flags & kStripMovable) || (window == s->floating && p.y < caption)) {
        POINT screen = p;
        ClientToScreen(window, &screen);
        app.stripPressPoint = screen;
        app.stripButtonWord = 1;
        SetCapture(window);
    }
}

void ReleaseCloseBox(HWND window, StripRecord* s, POINT p) {
    ApplicationRecord& app = App();
    s->flags &= ~kStripClosePressed;
    InvalidateCloseBox(window);
    if (GetCapture() == window) ReleaseCapture();
    // A release outside the box cancels the press and leaves the strip on.
    if (!OnCloseBox(window, s, p)) return;
    s->flags &= ~kStripVisible;
    SendMessageW(s->owner, WM_COMMAND, MAKEWPARAM(uint16_t(s->stripId), kStripNotifyClosed), 0);
    if (s->floating) ShowWindow(s->floating, SW_HIDE);
    const int slot = FindStripSlot(s->window);
    if (slot >= 0 && !app.stripCustomiseState) {
        app.stripSwitchedOn[slot] = 0;
        app.stripShown[slot] = 0;
    }
    MarkStripsModified();
}

void MouseMoveOverStrip(DialogRecord* record, StripRecord* s, HWND window, WPARAM keys, LPARAM lParam) {
    ApplicationRecord& app = App();
    const POINT p = {PointX(lParam), PointY(lParam)};
    POINT screen = p;
    ClientToScreen(window, &screen);
    if (app.stripButtonWord && GetCapture() == window) {
        // Moving 5 pixels in either direction starts the drag; less still counts as a click when
        // the button comes up.
        if (std::abs(screen.x - app.stripPressPoint.x) > 4 || std::abs(screen.y - app.stripPressPoint.y) > 4) {
            app.stripButtonWord = 0;
            s->flags |= kStripDragStarted;
            s->dragAnchor = screen;
            app.stripDragWord = 1;
            RECT r;
            GetWindowRect(window, &r);
            // The grab point is the press point, not the present mouse position, so the outline
            // keeps the spot first touched under the mouse.
            const POINT grab = {app.stripPressPoint.x - r.left, app.stripPressPoint.y - r.top};
            TrackStripDrag(record, s, window, grab);
        }
        return;
    }
    if ((keys & MK_LBUTTON) || app.stripDragWord || app.stripCustomiseState || (s->flags & kStripClosePressed)) return;
    TrackStripMouse(record, window, p);
}

}  // namespace

// ------------------------------------------------------------- interface

DialogRecord* GetStripRecord(HWND window) {
    if (!window || !IsWindow(window)) return nullptr;
    wchar_t name[32] = L"";
    if (!GetClassNameW(window, name, 32) || wcscmp(name, kStripClassName) != 0) return nullptr;
    DialogRecord* record = GetDialogRecord(window);
    // A dialog record without a strip part is given back here, since the caller only sees null. A
    // record that is returned must go back through ReleaseStripRecord.
    if (record && !record->strip) {
        ReleaseDialogRecord(record);
        return nullptr;
    }
    return record;
}

void ReleaseStripRecord(DialogRecord* record) {
    // Null is accepted, so callers can release on their failure paths without a test.
    if (record) ReleaseDialogRecord(record);
}

int GetStripCaptionHeight() {
    const int row = GetStripRowHeight(0);
    return row > 0 ? row : 10;
}

void MarkStripsModified() {
    ApplicationRecord& app = App();
    // State 2 swallows one change: the next call turns it into 0 instead of marking the strips,
    // and the call after that sets 1.
    app.stripsModified = app.stripsModified == 2 ? 0 : 1;
}

int FindStripSlot(HWND window) {
    const ApplicationRecord& app = App();
    if (!window) return -1;
    for (int i = 0; i < app.stripCount; ++i) {
        if (app.stripWindow[i] == window) return i;
    }
    // The window may be a strip's popup, which is not in the array; its record leads to the child
    // window that is.
    DialogRecord* record = GetStripRecord(window);
    StripRecord* s = StripOf(record);
    int found = -1;
    if (s && s->window != window) {
        for (int i = 0; i < app.stripCount; ++i)
            if (app.stripWindow[i] == s->window) found = i;
    }
    ReleaseStripRecord(record);
    return found;
}

void RaiseFloatingStrips() {
    const ApplicationRecord& app = App();
    for (int i = 0; i < app.stripCount; ++i) {
        DialogRecord* record = app.stripWindow[i] ? GetStripRecord(app.stripWindow[i]) : nullptr;
        const StripRecord* s = StripOf(record);
        HWND floating = s ? s->floating : nullptr;
        // Only the window handle is used from here on, so the record can be released before the
        // popup moves. Popups of later slots end up above those of earlier ones.
        ReleaseStripRecord(record);
        if (floating && IsWindowVisible(floating))
            SetWindowPos(floating, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

int FindStripSlotById(int stripId) {
    const ApplicationRecord& app = App();
    for (int i = 0; i < app.stripCount; ++i)
        if (app.stripId[i] == stripId && app.stripWindow[i]) return i;
    return -1;
}

uint32_t ComputeDockSide(const RECT& area, POINT mouse, POINT grab, int f, int g) {
    // x is where the left edge of a strip of width f would be; the cap on the grab offset keeps a
    // strip held far along its length within reach of the side edges. With an area of 0 to 800, f
    // = 27 and the mouse at 5 with a grab of 10, x is -5: docked left, if the mouse is below the
    // top band.
    const int x = mouse.x - std::min<int>(grab.x, f);
    if (x < area.left - f || x > area.right - f || mouse.y < area.top || mouse.y > area.bottom)
        return kStripDockFloating;
    // The order of the tests decides the corners: top wins over left, left over bottom, and bottom
    // over right.
    if (mouse.y < area.top + g) return kStripDockTop;
    if (x < area.left) return kStripDockLeft;
    if (mouse.y > area.bottom - g) return kStripDockBottom;
    if (x > area.right - 2 * f) return kStripDockRight;
    return kStripDockFloating;
}

// Flows the items into rows below the popup's caption and returns the client size they need, at
// least 29 by 29. Without `place` it only measures; with it, the controls are created or moved. An
// item's controls stay together in one row.
SIZE LayoutFloatingStrip(DialogRecord* record, int width, bool place) {
    StripRecord* s = StripOf(record);
    SIZE size = {29, 29};
    if (!s) return size;
    const StripMetrics m = CurrentMetrics();
    const StripItem* items = GetStripItems(s->definition);
    const int caption = GetStripCaptionHeight();
    int x = 2, y = caption + 3, pitch = 28, rowHeight = 0, widest = 29;
    int slot = 0;
    for (int i = 0; i < s->definition->count; ++i) {
        const StripItem& item = items[i];
        if (!item.count) continue;
        int w, h;
        MeasureStripItem(item, m, true, &w, &h);
        if (IsStretchKind(item.kind)) {
            // Popups do not stretch, so a list, field or text takes the middle of its limits: 60
            // and 200 give 130. A mean above 500 is cut to 500 or the minimum, and without limits
            // the measured width stays.
            const int mean = (item.minWidth + item.maxWidth) / 2;
            w = mean > 500 ? std::max<int>(500, item.minWidth) : (mean > 0 ? mean : w);
            if (IsListKind(item.kind) || item.kind == kStripItemEdit)
                h = (item.style & 0x800) ? (m.largeButtons ? 36 : 24) : caption + 11;
        }
        // The first item of a row is not wrapped, however wide, so the result can be wider than
        // the width asked for.
        if (x > 2 && x + item.count * w > width) {
            y += pitch;
            x = 2;
            rowHeight = place ? pitch : 2;
        }
        if (h > rowHeight) {
            rowHeight = h + 2;
            pitch = std::max(pitch, rowHeight);
        }
        for (int k = 0; k < item.count; ++k, ++slot) {
            // The slot counter runs on even when nothing is placed, so that it names the same
            // control as in the docked layout.
            if (!place || slot >= record->count) continue;
            const int top = y + (pitch + 1 - h) / 2;
            const RECT r = {x + k * w, top, x + (k + 1) * w, top + h};
            DialogControlEntry& e = record->controls[slot];
            if (!e.handler && !e.window) {
                CreateItemControl(record, s, slot, item, i, k, r);
            } else {
                const RECT placed = ItemControlRect(item, r);
                SetControlRectByIndex(record, slot, &placed);
            }
        }
        x += item.count * w + 2;
        widest = std::max(widest, x);
    }
    size.cx = widest;
    size.cy = std::max(29, y + rowHeight + 1);
    return size;
}

int LayoutStrip(DialogRecord* record) {
    StripRecord* s = StripOf(record);
    if (!s) return 0;
    if (!SetDialogControlCount(record, TotalControls(s->definition))) return 0;
    uint32_t side = StripDockSide(s->definition);
    if (side == kStripDockFloating) {
        if (s->floating) {
            ResizeFloatingStrip(record, s, true);
        } else if (!CreateFloatingStripWindow(record, s)) {
            s->definition->state &= ~7u;  // docked at the top instead
            side = kStripDockTop;
        }
    }
    if (side != kStripDockFloating) {
        const StripLayoutResult r = LayoutStripItems(s->definition, side, CurrentMetrics());
        s->width = r.width;
        s->height = r.height;
        if (side == kStripDockLeft || side == kStripDockRight) s->verticalThickness = r.verticalThickness;
        // The popup must go first: this returns the record to the child window, where the controls
        // are then placed. Stretching comes last because it starts from the placed rectangles.
        DestroyFloatingWindow(record, s);
        PlaceControls(record, s, r.controls);
        if (side == kStripDockTop || side == kStripDockBottom) StretchDockedStrip(record);
    }
    s->laidOut = 1;
    InvalidateShownWindow(record->window, nullptr, TRUE);
    return 1;
}

void StretchDockedStrip(DialogRecord* record) {
    StripRecord* s = StripOf(record);
    if (!s || s->floating || record->count <= 0) return;
    const uint32_t side = StripDockSide(s->definition);
    if (side > kStripDockRight) return;
    const StripItem* items = GetStripItems(s->definition);
    std::vector<StretchControl> controls;
    for (int c = 0; c < record->count; ++c) {
        int i = 0, k = 0;
        if (!ItemOfSlot(s->definition, c, &i, &k)) return;
        const StripItem& item = items[i];
        const DialogControlEntry& e = record->controls[c];
        controls.push_back(StretchControl{int(e.rect.left), int(e.rect.right), IsStretchKind(item.kind),
                                          (item.style & 0x800) != 0, item.minWidth, item.maxWidth, item.weight,
                                          k == 0});
    }
    // A size message can arrive before the controls exist; a missing last control shows that their
    // placing has not finished.
    if (!record->controls[record->count - 1].handler && !record->controls[record->count - 1].window) return;
    RECT client;
    GetClientRect(record->window, &client);
    const bool horizontal = side == kStripDockTop || side == kStripDockBottom;
    if (StretchStripControls(controls, client.right, horizontal, App().iconScaleNumerator == 3) < 0) return;
    for (int c = 0; c < record->count; ++c) {
        RECT r = record->controls[c].rect;
        if (r.left != controls[size_t(c)].left || r.right != controls[size_t(c)].right) {
            r.left = controls[size_t(c)].left;
            r.right = controls[size_t(c)].right;
            SetControlRectByIndex(record, c, &r);
        }
        // A narrowed list still drops down at least as wide as its item; a
        // colour box's list as wide as its colours' names.
        int i = 0, k = 0;
        ItemOfSlot(s->definition, c, &i, &k);
        if (IsListKind(items[i].kind) && record->controls[c].handler) {
            auto* combo = static_cast<ComboRecord*>(record->controls[c].handler);
            const int least = IsStripColourCommand(items[i].command) ? kColourDropWidth : items[i].width;
            // A colour box 60 pixels wide still opens a list of 122: the larger of 120 and 60,
            // plus 2.
            combo->openWidth = uint16_t(std::max<int>(least, int(r.right - r.left)) + 2);
        }
    }
}

void SetStripDockSide(HWND window, uint32_t side, const RECT* floatingRect) {
    DialogRecord* record = GetStripRecord(window);
    StripRecord* s = StripOf(record);
    if (!s) {
        ReleaseStripRecord(record);
        return;
    }
    // A value out of range docks the strip at the top. Only the low three bits of the state word
    // hold the side; the others are kept.
    if (side > kStripDockFloating) side = kStripDockTop;
    s->definition->state = (s->definition->state & ~7u) | side;
    // While this flag is set, the WM_SIZE and WM_MOVE handlers do not report the popup's changes
    // to the owner as the user's.
    s->flags |= kStripSideChanging;
    if (side == kStripDockFloating && floatingRect) {
        s->dragOutline = *floatingRect;
        s->floatLeft = floatingRect->left;
        s->floatTop = floatingRect->top;
    }
    LayoutStrip(record);
    if (side == kStripDockFloating && s->floating && floatingRect)
        SetWindowPos(s->floating, nullptr, floatingRect->left, floatingRect->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    s->flags &= ~kStripSideChanging;
    ReleaseStripRecord(record);
}

// Takes the strip's share from `area`, so when the same rectangle is passed on to the next strip,
// the order of calls decides which strip lies further out. Returns the side, or -1 for a window
// that is no strip; a report, a hidden strip or a missing area changes nothing.
int DockStrip(HWND window, RECT* area, bool reportOnly, bool reset) {
    DialogRecord* record = GetStripRecord(window);
    StripRecord* s = StripOf(record);
    if (!s) {
        ReleaseStripRecord(record);
        return -1;
    }
    const uint32_t side = StripDockSide(s->definition);
    if (reportOnly || !(s->flags & kStripVisible) || !area) {
        ReleaseStripRecord(record);
        return int(side);
    }
    if (reset) gLowestTopStrip = nullptr;
    // Contents 22 high give a strip of 26, or 25 with the raised-list look, and docking at the top
    // moves the area's top edge down by the same amount.
    const int h = s->height + ((App().uiStyle & 0x4) ? 3 : 4);
    const int w = s->width + 4;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    switch (side) {
        case kStripDockTop:
            MoveChildWindow(window, area->left, area->top, area->right - area->left, h, flags);
            gLowestTopStrip = window;
            area->top += h;
            break;
        case kStripDockBottom:
            MoveChildWindow(window, area->left, area->bottom - h, area->right - area->left, h, flags);
            area->bottom -= h;
            break;
        case kStripDockLeft:
            MoveChildWindow(window, area->left, area->top, w, area->bottom - area->top, flags);
            area->left += w;
            break;
        case kStripDockRight:
            MoveChildWindow(window, area->right - w, area->top, w, area->bottom - area->top, flags);
            area->right -= w;
            break;
        default: PlaceFloatingStrip(record, s); break;
    }
    // Its own flag: a strip of a frame not shown yet is already shown with it.
    if (side != kStripDockFloating && !(GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE)) ShowWindow(window, SW_SHOWNA);
    ReleaseStripRecord(record);
    return int(side);
}

void SetStripVisible(HWND window, int show) {
    DialogRecord* record = GetStripRecord(window);
    StripRecord* s = StripOf(record);
    if (s) {
        // Showing only sets the flag; the window appears when DockStrip next handles the strip.
        // Hiding takes effect at once, on the popup if there is one.
        if (show) {
            s->flags |= kStripVisible;
        } else {
            s->flags &= ~kStripVisible;
            ShowWindow(s->floating ? s->floating : s->window, SW_HIDE);
        }
    }
    ReleaseStripRecord(record);
}

// ------------------------------------------------------------- creation

namespace {

DialogRecord* CreateStripRecord(HWND window, int stripId, const wchar_t* title, ToolStrip* definition,
                                const RECT* floatingRect) {
    DialogRecord* record = CreateHostDialogRecord(window);
    if (!record) return nullptr;
    auto* s = static_cast<StripRecord*>(PoolAlloc(record->pool, sizeof(StripRecord)));
    const int slots = AssignImageSlots(GetStripItems(definition), definition->count);
    // One entry more than needed keeps the request above zero bytes for a strip without buttons.
    auto* images = static_cast<uintptr_t*>(PoolAlloc(record->pool, uint32_t(sizeof(uintptr_t)) * uint32_t(slots + 1)));
    if (!s || !images || !SetDialogControlCount(record, TotalControls(definition))) {
        // The definition is not freed on failure; that remains the caller's task.
        DestroyHostDialogRecord(record);
        return nullptr;
    }
    memset(s, 0, sizeof *s);
    memset(images, 0, sizeof(uintptr_t) * size_t(slots + 1));
    record->strip = s;
    s->owner = GetParent(window);
    s->window = window;
    s->stripId = int16_t(stripId);
    // The copy is limited to one unit less than the buffer, which was zeroed above, so a long
    // title is cut and still terminated.
    wcsncpy(s->title, title ? title : L"", kStripTitleUnits - 1);
    s->definition = definition;
    s->images = images;
    s->imageCount = slots;
    s->instance = App().instance ? App().instance : GetModuleHandleW(nullptr);
    s->verticalThickness = definition->verticalThickness ? definition->verticalThickness : 27;
    s->horizontalThickness = definition->horizontalThickness ? definition->horizontalThickness : 23;
    s->hotIndex = -1;
    s->savedIndex = -1;
    if (floatingRect) {
        // In this rectangle right and bottom hold the width and height, not edges: 100, 100, 300,
        // 80 means a popup of 300 by 80. `dragOutline` below is a true rectangle, here from 100,
        // 100 to 400, 180.
        s->floatLeft = floatingRect->left;
        s->floatTop = floatingRect->top;
        s->floatWidth = floatingRect->right;
        s->floatHeight = floatingRect->bottom;
    } else {
        // ComputeDragDock recognises exactly this size as not measured yet, so both places must
        // change together.
        s->floatWidth = 150;
        s->floatHeight = 100;
        s->flags |= kStripUnplaced;
    }
    s->dragOutline = RECT{s->floatLeft, s->floatTop, s->floatLeft + s->floatWidth, s->floatTop + s->floatHeight};
    GetClientRect(window, &s->client);
    record->clientRect = s->client;
    return record;
}

}  // namespace

int RegisterStripClass(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = StripWndProc;
    wc.cbWndExtra = kDialogWindowExtra;
    wc.hInstance = instance;
    wc.lpszClassName = kStripClassName;
    App().stripClassName = kStripClassName;
    if (RegisterClassW(&wc)) return 1;
    // A class left from an earlier call counts as success, so the function may be called twice.
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 1 : 0;
}

HWND CreateToolStrip(int stripId, uint16_t contextMask, int movable, int switchedOn, const wchar_t* title,
                     StripCommandHandler handler) {
    ApplicationRecord& app = App();
    if (app.stripCount >= kMaxStrips || !app.frameWindow) return nullptr;
    // The slot is taken before the window exists and given back on failure, so creation either
    // fills one slot or leaves the count as it was.
    const int slot = app.stripCount++;
    app.stripId[slot] = int16_t(stripId);
    app.stripSwitchedOn[slot] = switchedOn ? 1 : 0;
    app.stripShown[slot] = 0;
    app.stripWindow[slot] = nullptr;
    wchar_t fileTitle[kStripTitleUnits] = L"";
    ToolStrip* definition = kButtonCommandRows > 0 ? ReadUserStrip(fileTitle, slot) : nullptr;
    // A strip the user renamed keeps the name the strip file gives it.
    if (definition && fileTitle[0]) title = fileTitle;
    if (!definition) definition = LoadBuiltinStrip(stripId);
    HINSTANCE instance = app.instance ? app.instance : GetModuleHandleW(nullptr);
    HWND window = definition ? CreateWindowExW(0, kStripClassName, title, 0x44000000, 0, 0, 0, 0, app.frameWindow,
                                               reinterpret_cast<HMENU>(intptr_t(uint16_t(stripId))), instance,
                                               nullptr)
                             : nullptr;
    UserStripPlacement placement;
    const bool stored = window && ReadUserStripPlacement(slot, &placement);
    // A stored placement overrides the caller's on switch and the definition's dock side.
    if (stored) {
        app.stripSwitchedOn[slot] = placement.switchedOn ? 1 : 0;
        definition->state = (definition->state & ~7u) | placement.dockSide;
    }
    DialogRecord* record = window ? CreateStripRecord(window, stripId, title, definition,
                                                      stored && placement.hasFloatingRect ? &placement.floatingRect
                                                                                          : nullptr)
                                  : nullptr;
    // The failures of the steps above meet here. The definition is freed by hand, as no strip has
    // taken it over.
    if (!record) {
        if (window) DestroyWindow(window);
        FreeMem(definition);
        app.stripCount = slot;
        return nullptr;
    }
    app.stripWindow[slot] = window;
    StripRecord* s = StripOf(record);
    s->contextMask = contextMask;
    s->handler = handler;
    if (movable) s->flags |= kStripMovable;
    // A copy, because SetStripDockSide and the layout it runs write to `dragOutline` while the
    // rectangle is still needed.
    const RECT rect = s->dragOutline;
    // The record keeps its creation lock for the window's life.
    SetStripDockSide(window, StripDockSide(definition), &rect);
    return window;
}

// ------------------------------------------------------------- procedure

LRESULT CALLBACK StripWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCPAINT && HasNoNonClientArea(window)) return 0;
    DialogRecord* record = GetStripRecord(window);
    StripRecord* s = StripOf(record);
    // Without a record, for example while the window is being created, messages get default
    // handling apart from the background, which is reported as erased.
    if (!s) {
        ReleaseStripRecord(record);
        if (message == WM_ERASEBKGND) return 1;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    ApplicationRecord& app = App();
    // Child and popup share this procedure and the record; the comparison tells which of the two
    // got the message.
    const bool floating = window == s->floating;
    const uint32_t side = StripDockSide(s->definition);
    LRESULT result = 0;
    bool handled = true;
    const int savedStyle = app.uiStyle;
    const int savedScheme = GetFrameColourScheme();
    // The strip look bit goes on before the scheme is chosen: the scheme
    // gives the strip its shaded face only while the bit is on, and without
    // it a repaint of one button fills the button's box with the plain face.
    app.uiStyle |= 0x1000;
    // Top and bottom strips use scheme 2, left and right ones 3. A floating strip uses 8 while it
    // paints and 2 for other messages.
    SelectFrameColourScheme(side <= kStripDockBottom ? 2 : side <= kStripDockRight ? 3 : message == WM_PAINT ? 8 : 2);
    app.stripHandlingMessage = 1;
    // The customising code sees each message of a strip first, and one it takes ends here. This
    // exit has to restore the same state as the normal one at the end.
    if (HandleButtonCustomising(window, message, lParam)) {
        if (!(savedStyle & 0x1000)) app.uiStyle &= ~0x1000;
        app.stripHandlingMessage = 0;
        SelectFrameColourScheme(savedScheme);
        ReleaseStripRecord(record);
        return 0;
    }
    switch (message) {
        case WM_DESTROY:
            SetWindowLongPtrW(window, kDialogRecordSlot, 0);
            // Destroying the popup alone leaves the strip alive; only the end of the child window
            // ends the strip.
            if (window == s->window) {
                // The popup is owned by the frame, not by the child window, so it would outlive
                // the strip if it were not destroyed here.
                if (s->floating) {
                    HWND f = s->floating;
                    s->floating = nullptr;
                    SetWindowLongPtrW(f, kDialogRecordSlot, 0);
                    DestroyWindow(f);
                }
                record->window = window;
                const int slot = FindStripSlot(window);
                // Handles to the window kept outside the record are cleared, so that later
                // searches do not meet a dead or reused handle. The slot itself stays in the
                // arrays, and stripCount does not shrink.
                if (slot >= 0) app.stripWindow[slot] = nullptr;
                if (app.stripFocusWindow == window) app.stripFocusWindow = nullptr;
                if (app.hotStripWindow == window) app.hotStripWindow = nullptr;
                if (gLowestTopStrip == window) gLowestTopStrip = nullptr;
                FreeMem(s->savedText);
                FreeMem(s->definition);
                s->definition = nullptr;
                record->strip = nullptr;
                DestroyHostDialogRecord(record);
            }
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            if (DeviceContext* dc = BeginDialogPaint(record, window, &ps, lParam, &result)) {
                if (floating)
                    DrawFloatingStripCaption(dc->hdc, window, s);
                else
                    PaintStripLines(dc->hdc, window, record, s);
                EndPaintDC(window, &ps);
            }
            result = 0;
            break;
        }
        case WM_ERASEBKGND: result = 1; break;
        case WM_NCPAINT:
            // While the layout resizes the popup its frame is not painted; otherwise the frame is
            // left to DefWindowProcW.
            if (floating && s->layoutRunning) break;
            handled = false;
            break;
        case WM_SIZE:
            HandleDialogMessage(record, message, wParam, lParam, &result);
            s->client = record->clientRect;
            if (!floating && side <= kStripDockRight) {
                StretchDockedStrip(record);
            } else if (floating && !s->layoutRunning && !(s->flags & kStripSideChanging) &&
                       IsWindowVisible(window)) {
                // Reached when the user resizes the popup: the owner is told, the popup snaps to
                // the size its rows need for the new width, and the focus returns to the owner.
                SendMessageW(s->owner, WM_COMMAND, MAKEWPARAM(uint16_t(s->stripId), kStripNotifyMoved), 0);
                ResizeFloatingStrip(record, s, false);
                if (s->owner) SetFocus(s->owner);
            }
            break;
        case WM_MOVE:
            // Moves made by the layout or by a change of side are left out; the rest are stored,
            // so the popup reappears where the user put it.
            if (floating && !(s->flags & kStripSideChanging) && !s->layoutRunning && IsWindowVisible(window)) {
                RememberFloatingRect(s);
                SendMessageW(s->owner, WM_COMMAND, MAKEWPARAM(uint16_t(s->stripId), kStripNotifyMoved), 0);
            }
            break;
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
            if (floating) {
                RECT caption = {0, 0, s->client.right, GetStripCaptionHeight()};
                InvalidateRect(window, &caption, FALSE);
            }
            handled = false;
            break;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id & 0x80) HandleStripNotification(record, id & 0x7F, (id >> 8) & 0xFF, HIWORD(wParam));
            break;
        }
        case WM_LBUTTONDOWN: {
            // Controls are asked first; only a press that none of them takes counts as one on the
            // background.
            if (!HandleDialogMessage(record, message, wParam, lParam, &result) || !result)
                PressBackground(window, s, POINT{PointX(lParam), PointY(lParam)});
            result = 0;
            break;
        }
        case WM_LBUTTONUP: {
            const POINT p = {PointX(lParam), PointY(lParam)};
            if (s->flags & kStripClosePressed) {
                ReleaseCloseBox(window, s, p);
            } else if (app.stripButtonWord) {
                // A press on the background that never became a drag is a
                // click: a status item under it sends its command.
                app.stripButtonWord = 0;
                if (GetCapture() == window) ReleaseCapture();
                HandleDialogMessage(record, message, wParam, lParam, &result);
            } else {
                HandleDialogMessage(record, message, wParam, lParam, &result);
            }
            s->flags &= ~kStripDragStarted;
            result = 0;
            break;
        }
        case WM_LBUTTONDBLCLK:
            if (!HandleDialogMessage(record, message, wParam, lParam, &result) || !result) {
                if (!app.stripCustomiseState)
                    SendMessageW(s->owner, WM_COMMAND, MAKEWPARAM(uint16_t(s->stripId), kStripNotifyFocus), 0);
            }
            result = 0;
            break;
        case WM_MOUSEMOVE:
            // After a press on the background the controls get no moves until it ends or becomes a
            // drag.
            if (!app.stripButtonWord) HandleDialogMessage(record, message, wParam, lParam, &result);
            MouseMoveOverStrip(record, s, window, wParam, lParam);
            result = 0;
            break;
        case WM_CANCELMODE:
        case WM_CLOSE:
            // WM_CLOSE ends here as well: the default handling would destroy the window. The
            // capture and a drag not yet begun are dropped.
            if (GetCapture() == window) ReleaseCapture();
            app.stripButtonWord = 0;
            TrackStripHotItem(nullptr, 0);
            break;
        case WM_SETCURSOR:
            if (!HandleDialogMessage(record, message, wParam, lParam, &result) || !result) {
                SetCursor(app.arrowCursor ? app.arrowCursor : LoadCursorW(nullptr, IDC_ARROW));
                result = 1;
            }
            break;
        case WM_SETFOCUS:
            HandleDialogMessage(record, message, wParam, lParam, &result);
            NoteStripFocus(record, true);
            break;
        case WM_KILLFOCUS:
            HandleDialogMessage(record, message, wParam, lParam, &result);
            NoteStripFocus(record, false);
            break;
        case kMsgUnusedKeyUp:
            HandleStripKey(record, uint32_t(HIWORD(lParam)) & 0xFF);
            handled = HandleDialogMessage(record, message, wParam, lParam, &result) != 0;
            break;
        case kMsgDrawItem:
        case kMsgMeasureItem:
            result = PassStripOwnerRequest(record, message, lParam);
            break;
        default: handled = HandleDialogMessage(record, message, wParam, lParam, &result) != 0; break;
    }
    // Calls can be nested, as SendMessageW may enter this procedure again; the bit is cleared only
    // by the call that found it off, so an outer call keeps it. Other style bits changed meanwhile
    // survive.
    if (!(savedStyle & 0x1000)) app.uiStyle &= ~0x1000;
    app.stripHandlingMessage = 0;
    SelectFrameColourScheme(savedScheme);
    ReleaseStripRecord(record);
    if (!handled) return DefWindowProcW(window, message, wParam, lParam);
    return result;
}
