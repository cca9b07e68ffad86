// The list box: its item store, keys, mouse, scrolling, the virtual window
// and its painting, windowless in the control host and as DVLISTBOX windows.
#include <algorithm>
#include <string>

#include "controls/scroll_bar.h"
#include "list_fixture.h"
#include "services/application_record.h"

namespace {

// Drives the list box through its messages and through keyboard and mouse input, then checks the
// answers, the record's fields, the painted pixels and the notifications its owner received. Most
// tests place a windowless list in a ControlHost, where a ListOwner logs the calls; the drag test
// uses real child windows and a parent procedure with its own log. A log is cleared right before
// the action under test, since filling and focusing a list may add entries. Positions are worked
// out from the list's own row height, so they follow the font.
class ListBox : public ControlsTest {};

// Reads the rows back by message instead of from the record; an empty list gives an empty vector.
std::vector<std::wstring> Rows(ControlHost& host, ControlRecord* list) {
    std::vector<std::wstring> out;
    const int n = int(host.Send(list, kLbGetCount));
    for (int i = 0; i < n; ++i) out.push_back(RowText(host, list, i));
    return out;
}

}  // namespace

TEST_F(ListBox, SortedInsertionFollowsCaseWithRedrawOnAndOneCaselessSortAfterRedrawOff) {
    ControlHost host;
    ListOwner owner;
    ListBoxRecord* l = owner.Add(host, {10, 10, 200, 200}, kListSorted);
    ASSERT_NE(l, nullptr);
    // Redraw is on, so each text is put in its sorted place as it arrives.
    Fill(host, l, {L"b", L"B", L"a", L"c", L"A"});
    // lstrcmpW order in the user's locale puts the lower case first.
    std::vector<std::wstring> expected = {L"a", L"A", L"b", L"B", L"c"};
    EXPECT_EQ(Rows(host, l), expected);
    // An equal text goes before the equal row found.
    EXPECT_EQ(host.Send(l, kLbAddString, 0, LPARAM(L"b")), 2);
    // 1177 never sorts.
    EXPECT_EQ(host.Send(l, kLbInsertString, 0, LPARAM(L"zz")), 0);
    // "zz" would sort last, so finding it in row 0 shows that the requested index won over the
    // sorting.
    EXPECT_EQ(RowText(host, l, 0), L"zz");
    host.Send(l, kLbReset);
    // Turning redraw off suspends sorting as well, and new rows are simply appended.
    host.Send(l, kLbSetRedraw, 0);
    Fill(host, l, {L"pear", L"Apple", L"fig", L"banana"});
    EXPECT_EQ(RowText(host, l, 0), L"pear");  // appended while off
    // Turning redraw on again sorts all the rows in one go, ignoring case.
    host.Send(l, kLbSetRedraw, 1);
    expected = {L"Apple", L"banana", L"fig", L"pear"};
    EXPECT_EQ(Rows(host, l), expected);
}

TEST_F(ListBox, SearchesAndBadRowsAnswerAsDocumented) {
    ControlHost host;
    ListOwner owner;
    ListBoxRecord* l = owner.Add(host, {10, 10, 200, 200}, 0);
    Fill(host, l, {L"Apple", L"apricot", L"APPLE", L"banana"});
    // A search begins at the row after the start, so -1 begins at row 0, and it does not wrap:
    // from row 3 "banana" is no longer found. An empty prefix matches nothing. The exact search
    // ignores case but prefers a row in the same case, so "APPLE" gives row 2 although row 0 comes
    // earlier.
    struct Case {
        UINT message;
        int start;
        const wchar_t* text;
        LRESULT result;
    } cases[] = {
        {kLbFindPrefix, -1, L"ap", 0},   {kLbFindPrefix, 0, L"ap", 1},   {kLbFindPrefix, 1, L"ap", 2},
        {kLbFindPrefix, 2, L"ap", -1},   {kLbFindPrefix, -1, L"", -1},   {kLbFindPrefix, 3, L"b", -1},
        {kLbFindExact, -1, L"apple", 0}, {kLbFindExact, -1, L"APPLE", 2}, {kLbFindExact, -2, L"apple", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host.Send(l, c.message, WPARAM(c.start), LPARAM(c.text)), c.result) << c.message << " " << c.start;
    // The rows are 0 to 3, so 4 is the first index past the end.
    EXPECT_EQ(host.Send(l, kLbGetTextLength, 4), -1);
    EXPECT_EQ(host.Send(l, kLbGetTextLength, WPARAM(-1)), -1);
    // A failed deletion answers -2, unlike the -1 of the queries around it.
    EXPECT_EQ(host.Send(l, kLbDeleteString, 9), -2);
    EXPECT_EQ(host.Send(l, kLbGetSelected, 9), -1);
    // Counting selected rows only has a meaning with multiple selection, so a single-selection
    // list answers -1.
    EXPECT_EQ(host.Send(l, kLbCountSelected), -1);
    EXPECT_EQ(host.Send(l, kLbSelectRange, 1, MAKELPARAM(0, 1)), -1);  // single selection
    EXPECT_EQ(host.Send(l, kLbBarShown, 0), 0);
    POINT screen = {0, 0};
    // The message expects screen coordinates, so the offsets into the host are added to the
    // converted client origin.
    ClientToScreen(host.window, &screen);
    EXPECT_EQ(host.Send(l, kLbRowAtPoint, 0, MAKELPARAM(screen.x + 300, screen.y + 20)), -1);
    EXPECT_EQ(host.Send(l, kLbRowAtPoint, 0, MAKELPARAM(screen.x + 20, screen.y + 12)), 0);
    // Check bits: rows beyond the count are ignored, emptying turns the column off.
    host.Send(l, kLbCheckColumn, 1, 0);
    host.Send(l, kLbSetCheck, 1, 4);
    host.Send(l, kLbSetCheck, 1, 2);
    EXPECT_EQ(host.Send(l, kLbGetCheck, 2), 1);
    EXPECT_EQ(host.Send(l, kLbGetCheck, 4), 0);
    // Inserting at the top pushes the checked row from 2 to 3; the deletion below brings it back
    // to 2.
    host.Send(l, kLbInsertString, 0, LPARAM(L"new"));
    EXPECT_EQ(host.Send(l, kLbGetCheck, 3), 1);  // the bit moved with its row
    host.Send(l, kLbDeleteString, 0);
    EXPECT_EQ(host.Send(l, kLbGetCheck, 2), 1);
    host.Send(l, kLbReset);
    EXPECT_EQ(l->checkBoxes, 0);
}

TEST_F(ListBox, KeysMoveTheSelectionAndUnusedKeysReachTheOwner) {
    ControlHost host;
    ListOwner owner;
    ListBoxRecord* l = owner.Add(host, {10, 10, 200, 10 + 5 * 13}, kListVScroll);
    for (int i = 0; i < 30; ++i) host.Send(l, kLbAddString, 0, LPARAM((L"Row " + std::to_wstring(i)).c_str()));
    host.Focus(l);
    // Drops what filling and focusing reported, so that only the keys below are counted.
    owner.Clear();
    host.Key(VK_DOWN);  // no current row: row 0
    EXPECT_EQ(l->current, 0);
    host.Key(VK_UP);  // nothing before row 0, no notification
    EXPECT_EQ(owner.Codes(), (std::vector<uint32_t>{kLnSelection}));
    host.Key(VK_NEXT);
    // A page is one row less than what is visible, so the last row seen stays in view: with five
    // rows showing, Page Down goes from row 0 to row 4.
    const int perPage = (l->itemRect.bottom - l->itemRect.top) / l->rowHeight - 1;
    EXPECT_EQ(l->current, perPage);
    host.Key(VK_END);
    EXPECT_EQ(l->current, 29);
    // Top row plus visible rows minus one is the last row on screen, and it must reach row 29.
    EXPECT_EQ(l->topRow + RowsThatFitForTest(l) - 1 >= 29, true);
    owner.Clear();
    host.Key(VK_DOWN);  // the last row: nothing
    EXPECT_TRUE(owner.Codes().empty());
    // Keys without a character are the owner's, told apart by virtual key.
    for (uint32_t key : {uint32_t(VK_DELETE), uint32_t(VK_F1), uint32_t(VK_F11), uint32_t(VK_TAB), uint32_t(VK_ESCAPE),
                         uint32_t('A' | 0x400)}) {
        owner.Clear();
        host.Key(key);
        ASSERT_EQ(owner.Calls(kMsgUnusedKey).size(), 1u) << key;
        // The high word of lParam carries the key exactly as it was sent, including the 0x400 bit
        // added to 'A'.
        EXPECT_EQ(HIWORD(owner.Calls(kMsgUnusedKey)[0].lParam), key);
    }
    owner.Clear();
    host.Key('A');  // comes back as a character
    EXPECT_TRUE(owner.Calls(kMsgUnusedKey).empty());
    // Enter: notification 7, then 1287 when the owner did not use it.
    owner.Clear();
    host.Key(VK_RETURN);
    EXPECT_EQ(owner.Codes(), (std::vector<uint32_t>{kLnEnter}));
    EXPECT_EQ(owner.Calls(kMsgUnusedKey).size(), 1u);
}

TEST_F(ListBox, TypeAheadStepsThroughRowsAndTheTimerEndsTheBuffer) {
    ControlHost host;
    ListOwner owner;
    ListBoxRecord* l = owner.Add(host, {10, 10, 200, 200}, 0);
    Fill(host, l, {L"alpha", L"beta", L"bravo", L"brown", L"charlie"});
    host.Focus(l);
    // No row is current yet, so the search starts at the top and "beta" in row 1 is the first
    // match.
    host.Type(L"b");
    EXPECT_EQ(l->current, 1);
    // The first letter also starts the timer that limits how long letters are gathered into one
    // prefix.
    EXPECT_EQ(host.record.timerId, kListTypeAheadTimer);
    host.Type(L"b");  // the same letter again: the next row beginning with it
    EXPECT_EQ(l->current, 2);
    host.Type(L"b");
    EXPECT_EQ(l->current, 3);
    // When the timer fires the list stops it and forgets the letters, so the next "b" begins a new
    // prefix.
    host.Deliver(WM_TIMER, kListTypeAheadTimer);
    EXPECT_EQ(host.record.timerId, 0u);
    // From row 0 "b" finds row 1. The "r" then makes the prefix "br", which moves on to "bravo" in
    // row 2.
    host.Send(l, kLbSetCurrent, 0);
    host.Type(L"b");
    host.Type(L"r");  // two letters within the timer: "br"
    EXPECT_EQ(l->current, 2);
    // "bro" no longer fits "bravo", so the selection goes on to "brown" in row 3.
    host.Type(L"o");
    EXPECT_EQ(l->current, 3);
}

TEST_F(ListBox, ClicksSelectInEachModeWithTheirNotifications) {
    ControlHost host;
    ListOwner owner;
    ListBoxRecord* single = owner.Add(host, {10, 10, 150, 10 + 6 * 13}, 0, 1);
    const int h = single->rowHeight;
    Fill(host, single, {L"one", L"two", L"three", L"four"});
    owner.Clear();
    // Two row heights plus 3 pixels below the list's top falls inside row 2.
    host.Click(30, 10 + h * 2 + 3);
    EXPECT_EQ(single->current, 2);
    // The list did not have the focus, so the focus notification comes first; the click is
    // reported last, after the release.
    EXPECT_EQ(owner.Codes(), (std::vector<uint32_t>{kLnFocus, kLnPress, kLnSelection, kLnClick}));
    // A release outside keeps the current row.
    host.MouseDown(30, 10 + 3);
    host.MouseUp(300, 250);
    // The press had already made row 0 current, and the release elsewhere does not undo it.
    EXPECT_EQ(single->current, 0);
    ListBoxRecord* ext = owner.Add(host, {160, 10, 300, 10 + 6 * 13}, kListExtended, 2);
    Fill(host, ext, {L"one", L"two", L"three", L"four", L"five"});
    // The plain click selects row 1 and makes it the fixed end of the Shift range that follows.
    host.Click(170, 10 + 1 * h + 3);
    // Delivered as raw messages so that wParam can carry the Shift state. The range runs from row
    // 1 to row 3.
    host.Deliver(WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(170, 10 + 3 * h + 3));
    host.Deliver(WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(170, 10 + 3 * h + 3));
    int32_t rows[8] = {};
    // The answer is the number of rows written to the array, here 1, 2 and 3.
    ASSERT_EQ(host.Send(ext, kLbGetSelectedRows, 8, LPARAM(rows)), 3);
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[2], 3);
    // Ctrl adds row 0 and keeps the range, so 3 + 1 = 4 rows are selected.
    host.Deliver(WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(170, 10 + 0 * h + 3));
    host.Deliver(WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(170, 10 + 0 * h + 3));
    EXPECT_EQ(host.Send(ext, kLbCountSelected), 4);
    // Shift and Ctrl together behave like a plain click.
    host.Deliver(WM_LBUTTONDOWN, MK_CONTROL | MK_SHIFT, MAKELPARAM(170, 10 + 4 * h + 3));
    host.Deliver(WM_LBUTTONUP, MK_CONTROL | MK_SHIFT, MAKELPARAM(170, 10 + 4 * h + 3));
    // The four earlier rows are cleared and only row 4 remains.
    EXPECT_EQ(host.Send(ext, kLbCountSelected), 1);
    EXPECT_EQ(host.Send(ext, kLbGetSelected, 4), 1);
}

TEST_F(ListBox, ScrollBarsShowWhenNeededAndTheThumbScrolls) {
    ControlHost host;
    ListOwner owner;
    ListBoxRecord* l = owner.Add(host, {10, 10, 200, 10 + 12 * 13}, kListVScroll | kListHScroll);
    Fill(host, l, {L"a", L"b", L"c"});
    EXPECT_EQ(host.Send(l, kLbBarShown, 0), 0);
    // The row "c" exists, but the list has room for about twelve rows and holds three.
    host.Send(l, kLbScrollPrefixToTop, WPARAM(-1), LPARAM(L"c"));
    EXPECT_EQ(l->topRow, 0);  // everything fits: no scrolling
    // With 103 rows the vertical bar has to appear, while no extent is set yet and the horizontal
    // one stays away.
    for (int i = 0; i < 100; ++i) host.Send(l, kLbAddString, 0, LPARAM(L"more"));
    EXPECT_EQ(host.Send(l, kLbBarShown, 0), 1);
    EXPECT_EQ(host.Send(l, kLbBarShown, 1), 0);
    EXPECT_LE(l->itemRect.right, l->vBar->left);
    // An extent of 600 is wider than the 190 pixels of the list, which calls up the horizontal
    // bar.
    host.Send(l, kLbSetExtent, 600);
    EXPECT_EQ(host.Send(l, kLbBarShown, 1), 1);
    EXPECT_LE(l->vBar->bottom, l->hBar->top);  // each shortened by the other
    // The thumb dragged to the bottom shows the last rows.
    auto* bar = static_cast<ScrollBarRecord*>(l->vBar);
    const RECT b = ControlRect(bar);
    // The middle of the thumb: past the arrow, past the thumb's offset, then half its length. A
    // press above or below the thumb would not begin a drag.
    const int thumbY = b.top + bar->arrowLength + bar->thumbOffset + bar->thumbLength / 2;
    host.MouseDown(b.left + 5, thumbY);
    // The pointer goes 40 pixels past the end of the bar, and the list must still stop at its
    // highest top row.
    host.MouseMove(b.left + 5, b.bottom + 40);
    host.MouseUp(b.left + 5, b.bottom + 40);
    EXPECT_EQ(l->topRow, int(host.Send(l, kLbGetMaximumTop)));
    // Wheel with the scroll lines at -1 scrolls a page.
    const int top = l->topRow;
    App().wheelScrollLines = -1;
    // A wheel delta of +120 is one notch away from the user, which scrolls towards the top.
    host.Send(l, WM_MOUSEWHEEL, WPARAM(120 << 16), 0);
    EXPECT_EQ(l->topRow, top - RowsThatFitForTest(l));
    // The setting belongs to the whole application, so it is set to 3 again for what follows.
    App().wheelScrollLines = 3;
    // The corner between the bars is filled.
    host.PaintAll(RGB(255, 0, 255));
    EXPECT_NE(host.Pixel(l->vBar->left + 2, l->hBar->top + 2), RGB(255, 0, 255));
}

TEST_F(ListBox, AVirtualWindowOfAMillionRowsIsRefilledByItsOwner) {
    ControlHost host;
    ListOwner owner;
    ListBoxRecord* l = nullptr;
    int refills = 0;
    // Loads 150 rows whose text is their absolute number, so a row's text tells which part of the
    // million is loaded.
    auto fillFrom = [&](int offset) {
        // The owner keeps the list's place while it swaps the rows.
        const int current = l->current, caret = l->caret, top = l->topRow;
        host.Send(l, kLbSetRedraw, 0);
        host.Send(l, kLbReset);
        for (int i = 0; i < 150; ++i) host.Send(l, kLbAddString, 0, LPARAM(std::to_wstring(offset + i).c_str()));
        host.Send(l, kLbSetRedraw, 1);
        // Written back last, because the reset and the insertions above could change all three
        // values.
        l->current = current;
        l->caret = caret;
        l->topRow = top;
    };
    owner.answer = [&](DialogRecord*, ControlRecord*, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        // l is still null while owner.Add runs, and the total is zero until it is set below, so
        // earlier notifications are passed over.
        if (m == WM_COMMAND && HIWORD(wp) == kLnVirtualWindow && lp == 0 && l && l->window.total) {
            // The requested offset has to be read before the refill starts to change the list.
            const int offset = int(host.Send(l, kLbGetRequestedOffset));
            // The refill empties the list, so the window's total, capacity and offset are kept
            // aside and put back afterwards.
            ListVirtualWindow saved = l->window;
            fillFrom(offset);
            l->window = saved;
            ++refills;
        }
        return 0;
    };
    l = owner.Add(host, {10, 10, 200, 10 + 10 * 13}, kListVScroll);
    fillFrom(0);
    host.Send(l, kLbSetVirtualTotal, 1000000);
    host.Send(l, kLbSetWindowCapacity, 150);
    host.Send(l, kLbSetWindowOffset, 0, 1);
    // Switching redraw off and on makes the list settle its bar for the new total. With ten rows
    // visible the maximum expected below is 9999.9, which MulDiv rounds to 10000.
    host.Send(l, kLbSetRedraw, 0);
    host.Send(l, kLbSetRedraw, 1);
    // The bar works in 10000 steps, a fraction of the total.
    EXPECT_EQ(static_cast<ScrollBarRecord*>(l->vBar)->maximum, MulDiv(1000000 - RowsThatFitForTest(l), 10000, 1000000));
    host.Focus(l);
    host.Key(VK_DOWN);
    host.Key(VK_END);
    EXPECT_GE(refills, 1);
    // End asks for the last full window, at offset 999850. Its final row, index 149, is then
    // absolute row 999999.
    EXPECT_EQ(l->window.offset, 1000000 - 150);
    EXPECT_EQ(RowText(host, l, l->current), L"999999");
    host.Key(VK_HOME);
    EXPECT_EQ(l->window.offset, 0);
    EXPECT_EQ(RowText(host, l, l->current), L"0");
    // The thumb in the middle reaches the middle of the million.
    host.Send(l, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5000), 0);
    // The window's offset plus the top row inside it gives the absolute row. Position 5000 of
    // 10000 stands for about row 500000, and the checks allow 50000 either way.
    const int shown = l->window.offset + l->topRow;
    EXPECT_GT(shown, 450000);
    EXPECT_LT(shown, 550000);
}

TEST_F(ListBox, PaintsSelectionDisabledAlternatingRowsGridAndChecks) {
    // Fixed system colours let the pixels be compared with exact values, whatever the desktop
    // uses.
    SysColourScope colours({{COLOR_HIGHLIGHT, RGB(0, 0, 128)}, {COLOR_WINDOW, RGB(255, 255, 255)}});
    ControlHost host(420, 200);
    ListOwner owner;
    ListBoxRecord* l = owner.Add(host, {10, 10, 200, 10 + 6 * 16}, kListTabColumns | kListGrid);
    const int32_t stops[] = {0, 60, 120};
    host.Send(l, kLbSetTabStops, 3, LPARAM(stops));
    Fill(host, l, {L"one\t1\tx", L"two\t2\ty", L"three\t3\tz"});
    // Colour 3 shows up in the odd rows and colour 0 in the grid lines.
    host.Send(l, kLbSetColour, 3, RGB(200, 230, 200));
    host.Send(l, kLbSetColour, 2, RGB(255, 255, 255));
    host.Send(l, kLbSetColour, 0, RGB(255, 0, 0));
    host.Send(l, kLbSetCurrent, 2);
    host.PaintAll();
    const int h = l->rowHeight;
    // Sampled 3 pixels from the right edge and at half the row's height, clear of the text and the
    // grid.
    EXPECT_EQ(host.Pixel(l->itemRect.right - 3, l->itemRect.top + h + h / 2), RGB(200, 230, 200));  // odd row
    EXPECT_EQ(host.Pixel(l->itemRect.right - 3, l->itemRect.top + h / 2), RGB(255, 255, 255));
    EXPECT_EQ(host.Pixel(l->itemRect.right - 3, l->itemRect.top + 2 * h + h / 2), RGB(0, 0, 128));  // selected
    EXPECT_EQ(host.Pixel(l->itemRect.left + 30, l->itemRect.top + h), RGB(255, 0, 0));            // grid line
    // The column line lies one pixel before the tab stop at 60.
    EXPECT_EQ(host.Pixel(l->itemRect.left + 59, l->itemRect.top + h / 2 + 1), RGB(255, 0, 0));    // column line
    // Scrolled so that row 1 is on top, the first row shown uses the alternate colour.
    ListBoxRecord* d = owner.Add(host, {220, 10, 400, 10 + 3 * 16}, kListVScroll | kControlDisabled, 9);
    Fill(host, d, {L"Wwwwwwwwww", L"b", L"c", L"d", L"e"});
    // The disabled list gets a current row on purpose: that row must show grey text and no
    // highlight.
    host.Send(d, kLbSetCurrent, 0);
    host.PaintAll();
    int grey = 0, highlight = 0;
    for (int x = d->itemRect.left; x < d->itemRect.left + 60; ++x)
        for (int y = d->itemRect.top; y < d->itemRect.top + d->rowHeight; ++y) {
            // The wide first text gives enough solid (192, 192, 192) pixels to count within the
            // first 60 columns.
            grey += host.Pixel(x, y) == RGB(0xC0, 0xC0, 0xC0);
            highlight += host.Pixel(x, y) == RGB(0, 0, 128);
        }
    EXPECT_GT(grey, 5);
    EXPECT_EQ(highlight, 0);
    // Check boxes draw their cells in the check column.
    host.Send(l, kLbCheckColumn, 1, 0);
    // Row 0 is checked while row 2 is the current one, so the dark highlight cannot be mistaken
    // for the box.
    host.Send(l, kLbSetCheck, 1, 0);
    host.PaintAll();
    int dark = 0;
    for (int x = l->itemRect.left; x < l->itemRect.left + l->checkWidth; ++x)
        for (int y = l->itemRect.top; y < l->itemRect.top + h; ++y) dark += GetRValue(host.Pixel(x, y)) < 100;
    // Only a count is asked for, which leaves the exact shape of the box open.
    EXPECT_GT(dark, 10);
}

TEST_F(ListBox, SortingHundredThousandRowsInAnyOrderKeepsTheStack) {
    ControlHost host;
    ListOwner owner;
    ListBoxRecord* l = owner.Add(host, {10, 10, 200, 200}, kListSorted);
    // With redraw off the rows are only appended, so the whole cost falls on the single sort at
    // the end.
    host.Send(l, kLbSetRedraw, 0);
    wchar_t text[16];
    for (int i = 100000; i > 0; --i) {
        // Odd numbers fall from 99999 to 1 while the even ones turn into values rising from 100000
        // to 199998, giving two interleaved runs without duplicates. Zero padding makes text order
        // equal to number order.
        swprintf(text, 16, L"%06d", i % 2 ? i : 200000 - i);
        host.Send(l, kLbAddString, 0, LPARAM(text));
    }
    host.Send(l, kLbSetRedraw, 1);
    ASSERT_EQ(host.Send(l, kLbGetCount), 100000);
    // Every 997th pair of neighbours is compared, about a hundred in all. The order must be strict
    // because no two texts are equal.
    for (int i = 1; i < 100000; i += 997) EXPECT_LT(lstrcmpiW(l->items[i - 1]->text, l->items[i]->text), 0);
}

TEST_F(ListBox, WindowedListsTellTheirParentAndDragRowsBetweenThem) {
    struct Parent {
        static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
            // Logs commands and the list's own range of drag messages; the rest goes to the
            // default procedure.
            if (m == WM_COMMAND || (m >= kLrKeyFirst && m <= kLrHover)) {
                calls().push_back({m, wp, lp});
                // The list asks its parent for leave before a drag begins, and 0 would refuse it.
                if (m == kLrMayDrop) return 1;
                return 0;
            }
            return DefWindowProcW(w, m, wp, lp);
        }
        // A local class cannot have static data members, so the log lives inside a static function
        // that the window procedure can reach.
        static std::vector<OwnerCall>& calls() {
            static std::vector<OwnerCall> v;
            return v;
        }
    };
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Parent::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"qlvListParent";
    RegisterClassW(&wc);
    HWND parent = CreateWindowW(L"qlvListParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // The HMENU argument is the child id; it comes back in the low word of wParam with each
    // WM_COMMAND.
    HWND a = CreateWindowW(L"DVLISTBOX", L"", WS_CHILD | WS_VISIBLE, 10, 10, 150, 130, parent, HMENU(21), nullptr, nullptr);
    HWND b = CreateWindowW(L"DVLISTBOX", L"", WS_CHILD | WS_VISIBLE, 200, 10, 150, 130, parent, HMENU(22), nullptr, nullptr);
    ASSERT_TRUE(a && b);
    SendMessageW(a, kLbAddString, 0, LPARAM(L"first"));
    SendMessageW(a, kLbAddString, 0, LPARAM(L"second"));
    EXPECT_EQ(SendMessageW(a, kLbGetCount, 0, 0), 2);
    Parent::calls().clear();
    SendMessageW(a, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    SendMessageW(a, WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
    EXPECT_EQ(SendMessageW(a, kLbGetCurrent, 0, 0), 0);
    std::vector<uint32_t> codes;
    // Keeps only the notifications of list 21, since both lists report to the same parent.
    for (const OwnerCall& c : Parent::calls())
        if (c.message == WM_COMMAND && LOWORD(c.wParam) == 21) codes.push_back(HIWORD(c.wParam));
    EXPECT_EQ(codes, (std::vector<uint32_t>{kLnFocus, kLnPress, kLnSelection, kLnClick}));
    // Drag: mode 2 copies with Ctrl; a move of 4 pixels does not start it, 5 does.
    SendMessageW(a, kLbSetDragMode, 2, 0);
    Parent::calls().clear();
    SendMessageW(a, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    // From x = 20 to 24 is 4 pixels, still too little to count as a drag.
    SendMessageW(a, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(24, 5));
    auto count = [&](UINT m) {
        return std::count_if(Parent::calls().begin(), Parent::calls().end(), [&](const OwnerCall& c) { return c.message == m; });
    };
    EXPECT_EQ(count(kLrMayDrop), 0);
    // The fifth pixel starts it: the parent is asked once and the first drag-over report follows
    // at once.
    SendMessageW(a, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(25, 5));
    EXPECT_EQ(count(kLrMayDrop), 1);
    EXPECT_EQ(count(kLrDragOver), 1);
    // The coordinates are relative to the source list at x = 10, so 220 is 230 in the parent,
    // inside the second list. Ctrl held at the release makes the drop a copy.
    SendMessageW(a, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(220, 20));
    EXPECT_EQ(count(kLrDropCopy), 1);
    EXPECT_EQ(count(kLrDropMove), 0);
    // Hovering over the other list reports after the delay (the timer fired here).
    SendMessageW(b, kLbSetDragMode, 2, 2000);
    SendMessageW(b, kLbDropHover, 5, 0);
    Parent::calls().clear();
    // Runs the timer's handler directly, so the test need not wait for the delay.
    FireListHoverTimer();
    ASSERT_EQ(count(kLrHover), 1);
    // The hovered row, 5, arrives in wParam.
    EXPECT_EQ(Parent::calls().back().wParam, 5u);
    // Destroying the parent takes both child lists with it.
    DestroyWindow(parent);
}

TEST_F(ListBox, BarsSitInsideTheFrameOrOnePixelOutAndAHorizontalBarKeepsWholeRows) {
    const int32_t t = listbox::BarThickness();
    struct Case {
        int look;
        uint32_t frame;
        int32_t vRight;  // relative to the list's right edge
        int32_t vTop, hBottom;
    };
    // Offsets are bar edge minus list edge. With the 3-D frame the bar ends 1 pixel inside on the
    // right; without it the bar reaches 1 pixel outside in look 1 and is flush in look 16.
    const Case cases[] = {
        {1, kList3DFrame, -1, 1, -2}, {1, 0, 1, 0, 0}, {16, 0, 0, 0, 0}, {16, kList3DFrame, -1, 1, -2},
    };
    for (const Case& k : cases) {
        // The look is set before the host and its list exist, so the list is laid out with the
        // right metrics from the start.
        UseLook(k.look);
        ControlHost host;
        ListOwner owner;
        // Not a whole number of rows high: the list cuts itself to whole rows.
        ListBoxRecord* l = owner.Add(host, {10, 10, 200, 10 + 12 * 13 + 7}, kListVScroll | kListHScroll | k.frame);
        // Sixty rows are far more than the height holds, so the vertical bar is certain to show.
        for (int i = 0; i < 60; ++i) host.Send(l, kLbAddString, 0, LPARAM(L"row"));
        ASSERT_EQ(host.Send(l, kLbBarShown, 0), 1);
        EXPECT_EQ(l->vBar->right - l->right, k.vRight) << k.look << " " << k.frame;
        EXPECT_EQ(l->vBar->right - l->vBar->left, t);
        EXPECT_EQ(l->vBar->top - l->top, k.vTop);
        // The rows end where the bar begins.
        EXPECT_EQ(l->itemRect.right, l->vBar->left) << k.look << " " << k.frame;
        // Taken while only the vertical bar is shown, as the measure for what the horizontal bar
        // costs.
        const int32_t rowsBefore = RowsThatFitForTest(l);
        host.Send(l, kLbSetExtent, 600);
        ASSERT_EQ(host.Send(l, kLbBarShown, 1), 1);
        EXPECT_EQ(l->hBar->bottom - l->bottom, k.hBottom);
        EXPECT_LE(l->vBar->bottom, l->hBar->top + 1);  // a 3-D frame's bars share their edge line
        // A framed list, whose height is no whole number of rows, grows to
        // whole rows above the bar (one row less); a frameless one of whole
        // rows keeps its height and shows what the bar leaves.
        if (k.frame) {
            // No remainder means that no partly visible row is left above the bar.
            EXPECT_EQ((l->itemRect.bottom - l->itemRect.top) % l->rowHeight, 0) << k.look;
            EXPECT_EQ(RowsThatFitForTest(l), rowsBefore - 1) << k.look;
        } else {
            EXPECT_EQ(l->bottom - l->top, 13 * l->rowHeight) << k.look;
            // Whole-number division drops a partly covered row: with 13-pixel rows and a bar 17
            // thick, (169 - 16 + 1) / 13 gives 11.
            EXPECT_EQ(RowsThatFitForTest(l), (13 * l->rowHeight - (t - 1) + 1) / l->rowHeight) << k.look;
        }
    }
}
