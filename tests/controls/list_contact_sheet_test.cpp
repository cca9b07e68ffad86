// Pictures of the lists for a person to look at: tab columns with grid
// lines and check boxes, a tree with lines, buttons and images, a list
// with both bars, and an open drop-down taken from the screen.
#include <string>

#include "controls/combo_box.h"
#include "controls/list_header.h"
#include "list_fixture.h"
#include "tests/support/program_launch.h"
#include "tests/support/test_paths.h"

namespace {

class ListSheet : public ControlsTest {};

// Inserts one tree node and returns the list's own ListItem, which later calls pass as the parent;
// a null parent makes a top-level node. The 1 in wParam asks for sorted placement, so the order of
// the calls need not be the order of the rows.
ListItem* Node(ControlHost& host, ControlRecord* list, ListItem* parent, const wchar_t* text, uint16_t flags) {
    ListItem t = {};
    t.parent = parent;
    t.flags = flags;
    t.text = const_cast<wchar_t*>(text);
    return reinterpret_cast<ListItem*>(host.Send(list, kLbTreeInsert, 1, LPARAM(&t)));
}

}  // namespace

namespace {

void DrawListsSheet(const wchar_t* name) {
    ControlHost host(640, 300);
    // Declared after the host and so destroyed before it: anything a list still reports while the
    // host goes down finds no owner, and Notify answers 0.
    ListOwner owner;
    // A header over a list with tab columns, grid lines and check boxes.
    ControlRecord* header = host.Add(kControlListHeader, nullptr, {10, 10, 300, 30}, 40, kHeaderButtons);
    const wchar_t* captions[] = {L"", L"Name", L"Size", L"Type"};
    const int32_t widths[] = {18, 110, 60, 102};
    for (int i = 0; i < 4; ++i) {
        HeaderItem item = {};
        item.mask = kHiWidth | kHiText | kHiFormat;
        item.width = widths[i];
        item.text = const_cast<wchar_t*>(captions[i]);
        // The low bit right-aligns the caption, here for "Size" alone.
        item.format = uint16_t(kHfShowText | (i == 2 ? 1 : 0));
        host.Send(header, kLhInsertItem, WPARAM(i), LPARAM(&item));
    }
    ListBoxRecord* l = owner.Add(host, {10, 30, 300, 30 + 8 * 16 + 3}, kListTabColumns | kListGrid | kList3DFrame, 41);
    // Each stop is the sum of the header widths before it: 18, 18 + 110 = 128, 128 + 60 = 188.
    // Changing a width above means changing the stops too, or the columns no longer line up with
    // their captions.
    const int32_t stops[] = {0, 18, 128, 188};
    host.Send(l, kLbSetTabStops, 4, LPARAM(stops));
    host.Send(l, kLbCheckColumn, 1, 18);
    // The leading tab leaves the first column empty, so the 18 pixels under the blank caption are
    // free for the check boxes.
    const wchar_t* rows[] = {L"\treport.qld\t12 KB\tDocument", L"\tletter.doc\t40 KB\tWord document",
                             L"\tnotes.txt\t1 KB\tText", L"\tpicture.png\t230 KB\tPicture", L"\tbudget.rtf\t8 KB\tRTF"};
    for (const wchar_t* r : rows) host.Send(l, kLbAddString, 0, LPARAM(r));
    host.Send(l, kLbSetCheck, 1, 0);
    host.Send(l, kLbSetCheck, 1, 3);
    host.Send(l, kLbSetCurrent, 1);
    host.Send(l, kLbSetColour, 3, RGB(240, 240, 250));
    // A tree.
    ListBoxRecord* t = owner.Add(host, {310, 10, 470, 200}, kListTree | kListSorted | kList3DFrame, 42);
    ListItem* c = Node(host, t, nullptr, L"C:\\", kTreeFolder | kTreeImage);
    ListItem* docs = Node(host, t, c, L"Documents", kTreeFolder | kTreeImage);
    Node(host, t, docs, L"letter.doc", kTreeImage);
    Node(host, t, docs, L"report.qld", kTreeImage);
    ListItem* pics = Node(host, t, c, L"Pictures", kTreeFolder | kTreeImage);
    Node(host, t, pics, L"holiday.png", kTreeImage);
    Node(host, t, c, L"readme.txt", kTreeImage);
    Node(host, t, nullptr, L"D:\\", kTreeFolder | kTreeImage);
    // Pictures stays collapsed, so the sheet shows open and closed folders side by side and
    // holiday.png gets no row.
    host.Send(t, kLbTreeExpand, 1, LPARAM(c));
    host.Send(t, kLbTreeExpand, 1, LPARAM(docs));
    // Rows count only what is visible: C:\, Documents, letter.doc, report.qld, so row 3 is
    // report.qld. Sent before the two expansions, the same index would mean something else.
    host.Send(t, kLbSetCurrent, 3);
    // A list with both bars.
    ListBoxRecord* both = owner.Add(host, {480, 10, 630, 150}, kListVScroll | kListHScroll | kList3DFrame, 43);
    // The text is a temporary that dies at the end of the statement, so its pointer is good only
    // during the Send.
    for (int i = 0; i < 40; ++i)
        host.Send(both, kLbAddString, 0, LPARAM((L"A long row of text number " + std::to_wstring(i)).c_str()));
    // An extent of 260 is wider than the 150-pixel list, which gives the horizontal bar a range to
    // scroll.
    host.Send(both, kLbSetExtent, 260);
    host.Send(both, kLbSetCurrent, 2);
    // A disabled list.
    ListBoxRecord* off = owner.Add(host, {480, 160, 630, 220}, kList3DFrame | kControlDisabled, 44);
    for (const wchar_t* r : {L"Disabled", L"rows", L"in grey"}) host.Send(off, kLbAddString, 0, LPARAM(r));
    host.Send(off, kLbSetCurrent, 1);
    host.PaintAll(kDialogBackground);
    // Only the saving is checked; no pixel is compared, so a drawing mistake does not fail the
    // test.
    EXPECT_TRUE(host.SavePng(name, 2));
}

}  // namespace

TEST_F(ListSheet, Look1Classic) {
    // Chosen before DrawListsSheet creates its host, so that the controls are both created and
    // painted under this look.
    UseLook(1);
    DrawListsSheet(L"lists_look1.png");
}

TEST_F(ListSheet, Look4Plain) {
    UseLook(4);
    DrawListsSheet(L"lists_look4.png");
}

TEST_F(ListSheet, Look16Themed) {
    UseLook(16, L"NormalColor");
    DrawListsSheet(L"lists_look16.png");
}

TEST_F(ListSheet, OpenDropDownFromTheScreen) {
    ControlHost host(260, 200);
    // Topmost keeps other ordinary windows from covering the area copied below, and the position
    // must match the BitBlt source of 100, 100. SWP_NOSIZE makes the two zero sizes ignored.
    SetWindowPos(host.window, HWND_TOPMOST, 100, 100, 0, 0, SWP_NOSIZE);
    auto* combo = static_cast<ComboRecord*>(host.Add(kControlComboBox, nullptr, {10, 10, 200, 150}, 50,
                                                     kComboDropList | kComboListBar));
    for (const wchar_t* r : {L"Arial", L"Courier New", L"Garamond", L"Georgia", L"Tahoma", L"Times New Roman",
                             L"Trebuchet", L"Verdana", L"Wingdings"})
        host.Send(combo, kCbAddString, 0, LPARAM(r));
    host.Send(combo, kCbSetCurrent, 3);
    host.Send(combo, kCbOpen, 1);
    InvalidateRect(host.window, nullptr, TRUE);
    UpdateWindow(host.window);
    // The open list has a window of its own, so updating the host does not paint it.
    UpdateWindow(combo->embedded.window);
    GdiFlush();
    // Both windows painted before the screen is read.
    PumpMessagesUntil([&] {
        return !GetUpdateRect(host.window, nullptr, FALSE) && !GetUpdateRect(combo->embedded.window, nullptr, FALSE);
    }, 5000);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would lose the colours.
    HBITMAP bits = CreateCompatibleBitmap(screen, 260, 200);
    HGDIOBJ old = SelectObject(memory, bits);
    BitBlt(memory, 0, 0, 260, 200, screen, 100, 100, SRCCOPY);
    EXPECT_TRUE(SaveDCAsPng(memory, 260, 200, BuildOutputPath(L"lists_dropdown.png")));
    // A bitmap cannot be deleted properly while it is selected, so the old one goes back in first.
    SelectObject(memory, old);
    DeleteObject(bits);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    host.Send(combo, kCbOpen, 0);
}
