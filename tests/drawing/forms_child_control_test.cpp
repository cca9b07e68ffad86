/*
 * Drives child controls with window messages and reads back the selection, the scroll bar, the
 * commands the parent received and the painted pixels. Four of the six tests use GridFixture, a
 * grid inside a parent window that counts what reaches it. Key and Click send their messages
 * directly, so each has been handled when the call returns. A click needs a cell that is scrolled
 * into view, since CellPoint takes its place from CellRect. The other two tests look at how
 * windows are named, replaced and put in the place of a dialog control.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "controls/dialog_record.h"
#include "drawing/forms/child_control.h"
#include "services/application_record.h"
#include "tests/drawing/forms_test_window.h"
#include "tests/support/graphics_canvas.h"

namespace {

int Range(HWND window, int* position) {
    SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_POS};
    GetScrollInfo(window, SB_VERT, &info);
    *position = info.nPos;
    return info.nMax;
}

// The key code travels in the high word of lParam: VK_SPACE, 0x20, is sent as 0x200000.
void Key(HWND window, int vk) { SendMessageW(window, kMsgUntranslatedKey, 0, LPARAM(uintptr_t(vk) << 16)); }

// Client coordinates of the middle of a cell.
LPARAM CellPoint(const GridListControl& grid, int i) {
    RECT r = {};
    EXPECT_EQ(grid.CellRect(i, &r), 1) << i;
    return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The button has to come up again at the end, since a grid that has seen it go down follows later
// moves with its selection.
void Click(HWND window, LPARAM at) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
}

// A 2 x 3 grid of ten cells whose client area is 90 x 60 pixels.
struct GridFixture {
    GridFixture() {
        grid.SetGrid(2, 3, 10);
        // The bar's width is added to the window so that 90 pixels remain for the cells whatever
        // the system setting, and the tests can expect fixed cell positions.
        const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
        grid.Create(parent.window, 0, 0, 0, 90 + barWidth, 60, uint32_t(grid.style), nullptr);
    }
    // Declared before the grid, so that the parent is constructed first and destroyed last.
    FormsTestWindow parent;
    GridListControl grid;
};

}  // namespace

TEST(ChildControls, GridScrollsRowsIntoView) {
    GridFixture f;
    ASSERT_NE(f.grid.window, nullptr);
    int position = -1;
    // Ten cells in threes make four rows, of which two fit, so the first visible row runs from 0
    // to 2. Cell 9, in row 3, therefore needs a scroll of 2.
    EXPECT_EQ(Range(f.grid.window, &position), 2);
    EXPECT_EQ(position, 0);
    RECT cell;
    ASSERT_EQ(f.grid.CellRect(4, &cell), 1);
    EXPECT_EQ(cell.left, 1 + 29);  // inner rectangle from 1, cells 88 / 3 wide
    EXPECT_EQ(cell.right, 1 + 29 + 28);
    // Cell 4 is in row 1, column 1. The inner height is 60 - 2 = 58, so a row is 58 / 2 = 29 high.
    EXPECT_EQ(cell.top, 1 + 29);
    EXPECT_EQ(f.grid.CellRect(6, &cell), 0);
    EXPECT_EQ(f.grid.ScrollDelta(9), 2);

    f.grid.Select(9);
    Range(f.grid.window, &position);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(f.grid.IsCellVisible(9), 1);
    EXPECT_EQ(f.grid.IsCellVisible(0), 0);
    EXPECT_EQ(f.grid.ScrollDelta(0), -2);
    EXPECT_EQ(f.grid.ScrollDelta(-1), -2);
    f.grid.Select(0);
    Range(f.grid.window, &position);
    EXPECT_EQ(position, 0);

    // The scroll bar's requests move the rows, held to the range.
    SendMessageW(f.grid.window, WM_VSCROLL, SB_BOTTOM, 0);
    Range(f.grid.window, &position);
    EXPECT_EQ(position, 2);
    SendMessageW(f.grid.window, WM_VSCROLL, SB_LINEDOWN, 0);
    Range(f.grid.window, &position);
    EXPECT_EQ(position, 2);
    // A page moves by one row here, one less than the two in view, so 2 becomes 1.
    SendMessageW(f.grid.window, WM_VSCROLL, SB_PAGEUP, 0);
    Range(f.grid.window, &position);
    EXPECT_EQ(position, 1);
    SendMessageW(f.grid.window, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    Range(f.grid.window, &position);
    EXPECT_EQ(position, 0);
}

TEST(ChildControls, KeysAndClicksSelectAndNotifyOnce) {
    GridFixture f;
    HWND w = f.grid.window;
    auto notifications = [&] { return f.parent.CountCommands(MAKEWPARAM(0, 3)); };
    Key(w, VK_SPACE);
    EXPECT_EQ(f.grid.GetSelection(), 0);
    EXPECT_EQ(notifications(), 1);
    Key(w, VK_LEFT);  // nothing left of cell 0
    Key(w, VK_UP);
    EXPECT_EQ(f.grid.GetSelection(), 0);
    EXPECT_EQ(notifications(), 1);
    Key(w, VK_RIGHT);
    Key(w, VK_DOWN);
    EXPECT_EQ(f.grid.GetSelection(), 4);
    Key(w, VK_DOWN);
    // The first of these two goes from 4 to 7; the second would need cell 10 and changes nothing.
    // The four notifications are those for Space, Right and two Downs.
    Key(w, VK_DOWN);
    EXPECT_EQ(f.grid.GetSelection(), 7);
    EXPECT_EQ(notifications(), 4);
    Key(w, VK_DOWN);  // no cell 10: the last row stays
    EXPECT_EQ(f.grid.GetSelection(), 7);
    EXPECT_EQ(notifications(), 4);
    // Other keys go on to the parent.
    Key(w, 'Q');
    EXPECT_EQ(f.parent.CountMessages(kMsgUntranslatedKey), 1);

    f.grid.Select(1);
    const int before = notifications();
    Click(w, CellPoint(f.grid, 1));  // the selected cell: no second notification
    EXPECT_EQ(notifications(), before);
    f.grid.SetSelectionHidden(1);
    Click(w, CellPoint(f.grid, 1));
    EXPECT_EQ(notifications(), before + 1);
    EXPECT_EQ(f.grid.IsSelectionHidden(), 0);
    Click(w, CellPoint(f.grid, 2));
    EXPECT_EQ(f.grid.GetSelection(), 2);
    // Dragging with the button held follows the pointer.
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(f.grid, 0));
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, CellPoint(f.grid, 5));
    EXPECT_EQ(f.grid.GetSelection(), 5);
    SendMessageW(w, WM_LBUTTONUP, 0, CellPoint(f.grid, 5));
    // The move still carries MK_LBUTTON, yet the drag is over: the grid goes by the button
    // messages it has seen and not by this flag alone.
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, CellPoint(f.grid, 3));
    EXPECT_EQ(f.grid.GetSelection(), 5);
}

TEST(ChildControls, DisabledControlIgnoresInputButPaints) {
    GridFixture f;
    HWND w = f.grid.window;
    EXPECT_EQ(SendMessageW(w, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    f.grid.SetEnabled(0);
    EXPECT_EQ(SendMessageW(w, WM_GETDLGCODE, 0, 0), kDialogCodeStatic);
    Click(w, CellPoint(f.grid, 2));
    Key(w, VK_SPACE);
    SendMessageW(w, WM_VSCROLL, SB_BOTTOM, 0);
    int position;
    Range(w, &position);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(f.grid.GetSelection(), -1);
    EXPECT_EQ(f.parent.CountCommands(MAKEWPARAM(0, 3)), 0);
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    // UpdateWindow paints before it returns, so an empty update area here means that the disabled
    // control's paint handling has validated the window.
    EXPECT_EQ(GetUpdateRect(w, nullptr, FALSE), FALSE);
}

TEST(ChildControls, UnnamedWindowsAreNumberedInCreationOrder) {
    FormsTestWindow parent;
    UniControl a, b;
    a.Create(parent.window, 0, 0, 0, 10, 10, uint32_t(a.style), nullptr);
    // Read after the first window is created, so it is that window's own number, and the test does
    // not depend on how many were made before.
    const int first = UniControlCount();
    b.Create(parent.window, 0, 0, 20, 10, 10, uint32_t(b.style), nullptr);
    wchar_t name[40];
    GetWindowTextW(b.window, name, 40);
    EXPECT_EQ(std::wstring(name), L"UniControl" + std::to_wstring(first + 1));
    GetWindowTextW(a.window, name, 40);
    EXPECT_EQ(std::wstring(name), L"UniControl" + std::to_wstring(first));
    wchar_t className[40];
    GetClassNameW(a.window, className, 40);
    EXPECT_STREQ(className, kUniControlClass);
    // A second Create replaces the window.
    HWND old = a.window;
    a.Create(parent.window, 0, 0, 40, 10, 10, uint32_t(a.style), L"Named");
    EXPECT_FALSE(IsWindow(old));
    GetWindowTextW(a.window, name, 40);
    EXPECT_STREQ(name, L"Named");
}

TEST(ChildControls, TakesThePlaceOfADialogControl) {
    FormsTestWindow dialog;
    DialogRecord* record = CreateHostDialogRecord(dialog.window);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(SetDialogControlCount(record, 1), 1);
    HWND placeholder = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 20, 100, 50, dialog.window,
                                       HMENU(intptr_t(100)), nullptr, nullptr);
    record->controls[0] = {placeholder, kSlotForeign, 100, 0, {10, 20, 110, 70}, WS_CHILD | WS_VISIBLE, nullptr};
    GridListControl grid;
    HWND w = grid.CreateFromTemplate(dialog.window, 100);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetDialogControlWindow(dialog.window, 100), w);
    // A second call finds the grid already in place and returns the same window.
    EXPECT_EQ(grid.CreateFromTemplate(dialog.window, 100), w);
    RECT r;
    GetWindowRect(w, &r);
    // A RECT is passed as its two corner points. This takes them from screen to dialog
    // coordinates, in which the placeholder stood at (10, 20) and measured 100 x 50.
    MapWindowPoints(nullptr, dialog.window, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(GetDlgCtrlID(w), 100);
    UniControl missing;
    EXPECT_EQ(missing.CreateFromTemplate(dialog.window, 101), nullptr);
    DestroyHostDialogRecord(record);
}

// The selection frame's bands in the colours of the interface look; the
// cell that loses the selection gets its bands back in the background.
TEST(ChildControls, SelectionFrameFollowsTheLook) {
    GridFixture f;
    f.grid.SetBackgroundColour(RGB(255, 255, 255));
    f.grid.SetCellInset(0);
    GraphicsCanvas canvas(120, 80, 96, 96);
    // The look is shared application state, so it is saved here and put back after the loop.
    const int savedStyle = App().uiStyle;
    struct Case {
        int style;
        int width;
        COLORREF topLeft, bottomRight;
    };
    const Case cases[] = {
        {0, 1, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)},
        {4, 1, RGB(0, 0, 0), RGB(0, 0, 0)},
        {16, 2, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHT)},
    };
    for (const Case& c : cases) {
        App().uiStyle = c.style;
        // Selecting 0 and then 4 makes cell 0 the one that loses the selection, which the last
        // check of the round relies on.
        f.grid.Select(0);
        f.grid.Select(4);
        // Green differs from the grid's white background, so a background pixel left unpainted
        // would be noticed.
        canvas.Clear(RGB(0, 128, 0));
        SendMessageW(f.grid.window, WM_PAINT, WPARAM(canvas.dc()), 0);
        RECT cell;
        ASSERT_EQ(f.grid.CellRect(4, &cell), 1);
        const int mx = (cell.left + cell.right) / 2, my = (cell.top + cell.bottom) / 2;
        // The right and bottom of a cell are its last pixels, not one beyond. For a cell from 30
        // to 58 with bands 2 wide, the side checks fall on 31 and 57, the innermost pixels of the
        // bands, and on 32, the first pixel of the inside.
        EXPECT_EQ(canvas.Pixel(cell.left + c.width - 1, my), c.topLeft) << c.style;
        EXPECT_EQ(canvas.Pixel(mx, cell.top), c.topLeft) << c.style;
        EXPECT_EQ(canvas.Pixel(cell.right - c.width + 1, my), c.bottomRight) << c.style;
        EXPECT_EQ(canvas.Pixel(mx, cell.bottom), c.bottomRight) << c.style;
        EXPECT_EQ(canvas.Pixel(cell.left + c.width, my), RGB(255, 255, 255)) << c.style;
        ASSERT_EQ(f.grid.CellRect(0, &cell), 1);
        EXPECT_EQ(canvas.Pixel(cell.left, (cell.top + cell.bottom) / 2), RGB(255, 255, 255)) << c.style;
    }
    App().uiStyle = savedStyle;
}
