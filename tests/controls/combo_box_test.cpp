// Combo boxes: completion from the list, Escape and Enter, the shared
// DVCOMBOLB window at the edges of the work area, and the tracker.
#include <string>

#include "controls/combo_box.h"
#include "controls/combo_internal.h"
#include "controls/edit_control.h"
#include "controls/list_box.h"
#include "controls_fixture.h"
#include "services/application_record.h"

namespace {

// Checks combo boxes through messages, keys and the mouse, and reads the results from the records,
// the notifications and the position of the drop-down window. The combos in a host share that one
// popup window, so a test closes the list of one combo before it opens another's. List positions
// are worked out at opening, which is why the host is moved while the list is closed. One test
// creates a real DVCOMBOBOX window under its own parent class.
class ComboBox : public ControlsTest {};

// The default id 30 is the one the tests pass to Codes, so a combo added with another id needs its
// own number there.
ComboRecord* AddCombo(ControlHost& host, RECT r, uint32_t style, uint32_t id = 30) {
    return static_cast<ComboRecord*>(host.Add(kControlComboBox, nullptr, r, id, style));
}

void FillCombo(ControlHost& host, ComboRecord* c, std::initializer_list<const wchar_t*> texts) {
    for (const wchar_t* t : texts) host.Send(c, kCbAddString, 0, LPARAM(t));
}

// The buffer starts out zeroed, so a combo that writes nothing gives an empty string. Texts longer
// than the buffer are cut.
std::wstring Text(ControlHost& host, ComboRecord* c) {
    wchar_t buffer[128] = {};
    host.Send(c, WM_GETTEXT, 128, LPARAM(buffer));
    return buffer;
}

RECT WindowRectOf(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r;
}

}  // namespace

TEST_F(ComboBox, TypingScrollsTheListAndDownTakesTheCompletedItem) {
    ControlHost host;
    ComboRecord* c = AddCombo(host, {10, 10, 200, 80}, kComboDropDown | kComboListBar);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->edit, nullptr);
    FillCombo(host, c, {L"Arial", L"Courier", L"Garamond", L"Georgia", L"Tahoma", L"Times", L"Verdana"});
    host.Focus(c);
    // Drops what filling the list and taking the focus have sent.
    host.ClearMessages();
    host.Type(L"Ge");
    // No item taken: the list scrolled to the first match, nothing selected.
    EXPECT_EQ(host.Send(c, kCbGetCurrent), -1);
    // Row 3 is Georgia, the first item that starts with "Ge"; Garamond in row 2 shares only the G.
    EXPECT_EQ(static_cast<ListBoxRecord*>(c->list)->topRow, 3);
    EXPECT_EQ(Text(host, c), L"Ge");
    // The first Down only opens the list; the selection changes with the second one.
    host.Key(VK_DOWN);  // opens the list
    EXPECT_EQ(host.Send(c, kCbIsOpen), 1);
    host.Key(VK_DOWN);  // no selection yet: takes the completed item
    EXPECT_EQ(host.Send(c, kCbGetCurrent), 3);
    EXPECT_EQ(Text(host, c), L"Georgia");
    // A text equal to an item ignoring case selects it; another clears the selection.
    host.Send(c, WM_SETTEXT, 0, LPARAM(L"tahoma"));
    EXPECT_EQ(host.Send(c, kCbGetCurrent), 4);
    // One letter more than the item is no match, so a shared beginning is not enough to keep
    // Tahoma selected.
    host.Send(c, WM_SETTEXT, 0, LPARAM(L"Tahomas"));
    EXPECT_EQ(host.Send(c, kCbGetCurrent), -1);
}

TEST_F(ComboBox, EscapeRestoresAndEnterReportsClosedChangedThenEnter) {
    ControlHost host;
    ComboRecord* c = AddCombo(host, {10, 10, 200, 150}, kComboDropList | kComboListBar);
    // A drop-down list has no edit field, so its text is read as static text further down.
    ASSERT_EQ(c->edit, nullptr);
    FillCombo(host, c, {L"one", L"two", L"three"});
    // This is the selection Escape must bring back: Down moves it from 0 to 1 while the list is
    // open, and Escape returns it to 0.
    host.Send(c, kCbSetCurrent, 0);
    host.Focus(c);
    host.Send(c, kCbOpen, 1);
    host.Key(VK_DOWN);
    EXPECT_EQ(host.Send(c, kCbGetCurrent), 1);
    host.ClearMessages();
    host.Key(VK_ESCAPE);
    EXPECT_EQ(host.Send(c, kCbIsOpen), 0);
    EXPECT_EQ(host.Send(c, kCbGetCurrent), 0);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(host.Send(c, kCbGetStaticText))), L"one");
    EXPECT_EQ(host.Codes(30), (std::vector<uint32_t>{kCnEscape, kCnClosed}));
    // Escape left item 0 selected, so two Downs reach item 2, and Enter keeps it.
    host.Send(c, kCbOpen, 1);
    host.Key(VK_DOWN);
    host.Key(VK_DOWN);
    host.ClearMessages();
    host.Key(VK_RETURN);
    EXPECT_EQ(host.Send(c, kCbIsOpen), 0);
    EXPECT_EQ(host.Send(c, kCbGetCurrent), 2);
    // The order matters: the list is reported closed before the change, and Enter comes last.
    EXPECT_EQ(host.Codes(30), (std::vector<uint32_t>{kCnClosed, kCnClosedChanged, kCnEnter}));
    // Characters of a drop-down list go to its list.
    host.Type(L"t");
    // Item 2, "three", was current and also starts with t, yet the key selects "two" at 1.
    EXPECT_EQ(host.Send(c, kCbGetCurrent), 1);
}

TEST_F(ComboBox, TwoCombosShareOneListWindowWhichOpensAboveOrRightAlignedAtTheEdges) {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    ControlHost host(400, 300);
    ComboRecord* a = AddCombo(host, {10, 10, 150, 150}, kComboDropList | kComboListBar, 31);
    ComboRecord* b = AddCombo(host, {200, 10, 390, 150}, kComboDropList | kComboListBar, 32);
    ASSERT_TRUE(a && b);
    // Both combos hold the same window handle, the one the host's record keeps as its popup
    // window.
    EXPECT_EQ(a->embedded.window, b->embedded.window);
    EXPECT_EQ(a->embedded.window, host.record.popupWindow);
    FillCombo(host, a, {L"1", L"2", L"3"});
    FillCombo(host, b, {L"x", L"y"});
    host.Send(a, kCbOpen, 1);
    HWND popup = a->embedded.window;
    EXPECT_TRUE(IsWindowVisible(popup));
    // The records use the host's client coordinates while GetWindowRect gives screen coordinates,
    // so the client origin is added to compare them.
    POINT origin = {0, 0};
    ClientToScreen(host.window, &origin);
    RECT r = WindowRectOf(popup);
    EXPECT_EQ(r.top, origin.y + a->field.bottom);  // below the field
    EXPECT_EQ(r.left, origin.x + 10);
    // Another window's press closes it through the tracker.
    CloseComboDropDown();
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(IsComboDropDownOpen(), 0);
    // Near the bottom of the work area it opens above the field.
    SetWindowPos(host.window, nullptr, 0, work.bottom - 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The host's top edge is now 30 pixels above the bottom of the work area, which leaves no room
    // for the list under the field.
    host.Send(b, kCbOpen, 1);
    EXPECT_EQ(IsComboDropDownOpen(), 1);
    EXPECT_TRUE(b->state & kComboOpenedAbove);
    r = WindowRectOf(popup);
    // ClientToScreen changes the point in place, so it is set back to 0, 0 before each use.
    ClientToScreen(host.window, &(origin = {0, 0}));
    EXPECT_LE(r.bottom, origin.y + b->top);
    // Closed before the host moves again, so that the next opening works out its place afresh.
    host.Send(b, kCbOpen, 0);
    // At the right edge of the screen the list's right edge meets the combo's.
    SetWindowPos(host.window, nullptr, screenWidth - 300, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The combo begins about 100 pixels from the screen's right edge, so a list 298 pixels wide
    // cannot start at the combo's left edge and has to shift.
    b->openWidth = 300;
    b->listRect.right = b->listRect.left + 298;
    host.Send(b, kCbOpen, 1);
    ClientToScreen(host.window, &(origin = {0, 0}));
    r = WindowRectOf(popup);
    EXPECT_EQ(r.right, origin.x + b->right);
    // The shift is kept in the record; above zero means the list was moved to the left.
    EXPECT_GT(b->listShift, 0);
    host.Send(b, kCbOpen, 0);
}

TEST_F(ComboBox, AClickOnTheButtonOpensAndAReleaseOverItKeepsTheListOpen) {
    ControlHost host;
    ComboRecord* c = AddCombo(host, {10, 10, 200, 150}, kComboDropDown | kComboListBar);
    FillCombo(host, c, {L"alpha", L"beta", L"gamma"});
    // Five pixels in from the right edge is a point on the drop button, not on the text.
    const int x = c->right - 5, y = c->top + 5;
    host.MouseDown(x, y);
    EXPECT_EQ(host.Send(c, kCbIsOpen), 1);
    // This flag marks a list opened by a press whose button is still down.
    EXPECT_TRUE(c->state & kComboOpenedByPress);
    HWND popup = c->embedded.window;
    // The release reaches the list's window, which holds the capture; over
    // the drop button it keeps the list open.
    POINT p = {x, y};
    ClientToScreen(host.window, &p);
    // The point goes from the host to the screen and then to the popup. The drop button lies above
    // the popup, so y comes out negative there.
    ScreenToClient(popup, &p);
    SendMessageW(popup, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(host.Send(c, kCbIsOpen), 1);
    // A click on a row takes it and closes the list: notifications 9 after 6.
    host.ClearMessages();
    // Row 0 ends at h, so y = h + 3 falls three pixels into row 1, which is "beta".
    const int h = static_cast<ListBoxRecord*>(c->list)->rowHeight;
    SendMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, h + 3));
    SendMessageW(popup, WM_LBUTTONUP, 0, MAKELPARAM(10, h + 3));
    EXPECT_EQ(host.Send(c, kCbIsOpen), 0);
    EXPECT_EQ(Text(host, c), L"beta");
    const std::vector<uint32_t> codes = host.Codes(30);
    // Guards back(), which is undefined on an empty vector.
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), kCnItemClicked);
}

TEST_F(ComboBox, MissingPartsAnswerMinusOneOrMinusTwo) {
    ControlHost host;
    ComboRecord* c = AddCombo(host, {10, 10, 200, 150}, kComboDropDown);
    // The list is only detached, and its pointer is kept so that it can be put back below.
    ControlRecord* list = c->list;
    c->list = nullptr;
    // Without a list, the calls that would change it answer -2 and the queries answer -1, so a
    // caller can tell both from a valid index or count.
    EXPECT_EQ(host.Send(c, kCbAddString, 0, LPARAM(L"x")), -2);
    EXPECT_EQ(host.Send(c, kCbDeleteString, 0), -2);
    EXPECT_EQ(host.Send(c, kCbInsertString, 0, LPARAM(L"x")), -2);
    EXPECT_EQ(host.Send(c, kCbGetCount), -1);
    EXPECT_EQ(host.Send(c, kCbGetCurrent), -1);
    c->list = list;
    // A pending combo width makes the closed combo that wide, once.
    SetPendingComboWidth(80);
    ComboRecord* narrow = AddCombo(host, {10, 60, 200, 200}, kComboDropList, 33);
    // The width of 80 applies to the closed combo only; the list keeps the 190 pixels of the
    // rectangle, 200 - 10.
    EXPECT_EQ(narrow->right - narrow->left, 80);
    EXPECT_EQ(narrow->listRect.right - narrow->listRect.left, 190);
    // The pending width was used up by the combo before, so this one gets its full 190 pixels.
    ComboRecord* wide = AddCombo(host, {10, 100, 200, 200}, kComboDropList, 34);
    EXPECT_EQ(wide->right - wide->left, 190);
}

TEST_F(ComboBox, AComboWindowTellsItsParentAndKeepsTheClosedHeight) {
    struct Parent {
        static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
            // The high word of wParam is the notification code, and the low word would be the
            // control's id.
            if (m == WM_COMMAND) codes().push_back(HIWORD(wp));
            return DefWindowProcW(w, m, wp, lp);
        }
        // A class declared inside a function cannot have static data members, so the list lives in
        // a static function instead.
        static std::vector<uint32_t>& codes() {
            static std::vector<uint32_t> v;
            return v;
        }
    };
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Parent::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"qlvComboParent";
    RegisterClassW(&wc);
    HWND parent = CreateWindowW(L"qlvComboParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    HWND combo = CreateWindowW(L"DVCOMBOBOX", L"", WS_CHILD | WS_VISIBLE | kComboDropList | kComboListBar, 10, 10, 180,
                               150, parent, HMENU(61), nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    RECT client;
    GetClientRect(combo, &client);
    // The 150 pixels given at creation include the open list; the closed window keeps only the
    // field's height.
    EXPECT_LT(client.bottom, 40);  // shrunk to one text line
    for (const wchar_t* t : {L"red", L"green", L"blue"}) SendMessageW(combo, kCbAddString, 0, LPARAM(t));
    EXPECT_EQ(SendMessageW(combo, kCbGetCount, 0, 0), 3);
    // Codes sent while the combo was created and filled must not count towards the pair expected
    // below.
    Parent::codes().clear();
    SendMessageW(combo, kCbOpen, 1, 0);
    SendMessageW(combo, kCbOpen, 0, 0);
    // No item was picked in between, so kCnClosedChanged is missing here.
    EXPECT_EQ(Parent::codes(), (std::vector<uint32_t>{kCnOpened, kCnClosed}));
    // The answer 0 means success and is not the index that was set.
    EXPECT_EQ(SendMessageW(combo, kCbSetCurrent, 2, 0), 0);
    wchar_t text[16] = {};
    // The count leaves out the terminator: "blue" gives 4.
    EXPECT_EQ(SendMessageW(combo, WM_GETTEXT, 16, LPARAM(text)), 4);
    EXPECT_STREQ(text, L"blue");
    // Destroying the parent destroys the combo as its child window.
    DestroyWindow(parent);
}

TEST_F(ComboBox, AnIconComboShowsItsIconAPushButtonAndAHotFrame) {
    ControlHost host;
    // The pointer holds the icon's number instead of an address, so it must not be read as a
    // string.
    const auto icon = reinterpret_cast<const wchar_t*>(uintptr_t(6001));
    auto* c = static_cast<ComboRecord*>(host.Add(kControlComboBox, icon, {10, 10, 80, 150}, 40, kComboDropList | kComboIcon));
    ASSERT_NE(c, nullptr);
    FillCombo(host, c, {L"one", L"two"});
    const int32_t cell = App().lookMetrics.iconCellHeight;
    // Multiplying before dividing keeps the fraction: a cell of 15 at 3/2 gives 22, where dividing
    // first would give 15.
    EXPECT_EQ(c->bottom - c->top, cell * App().iconScaleNumerator / App().iconScaleDenominator);
    // A colour the combo is not expected to use, so a pixel that differs from it has been painted.
    const COLORREF back = RGB(255, 0, 255);
    host.PaintAll(back);
    // The button is a push button's face, right of the icon part.
    const int bx = c->right - combo::DropButtonWidth() / 2, by = c->top + 2;
    // A point on the middle of the drop button, two pixels below its top, must be covered by the
    // button's face.
    EXPECT_NE(host.Pixel(bx, by), back);
    int iconPixels = 0;
    // Stays two pixels clear of the edges and of the drop button, so what is counted belongs to
    // the icon.
    for (int y = c->top + 2; y < c->bottom - 2; ++y)
        for (int x = c->left + 2; x < c->right - combo::DropButtonWidth() - 2; ++x) iconPixels += host.Pixel(x, y) != back;
    EXPECT_GT(iconPixels, 20);
    // Hot: a frame round the icon part.
    c->state |= kComboHot;
    host.PaintAll(back);
    EXPECT_NE(host.Pixel(c->left + 2, c->top + 3), back);
    EXPECT_TRUE(host.SavePng(L"combo_icon_hot.png", 4));
    // The ~ works on a promoted int, so the cast brings the mask back to the field's 16 bits.
    c->state &= uint16_t(~kComboHot);
    host.PaintAll(back);
    // The same pixel shows the background again, so what covered it before was the hot frame and
    // not the icon.
    EXPECT_EQ(host.Pixel(c->left + 2, c->top + 3), back);
    // Another icon.
    EXPECT_EQ(host.Send(c, kCbSetIcon, 6005), 1);
    // A changed icon number is stored in the record at once, without a repaint.
    EXPECT_EQ(c->iconId, 6005);
}
