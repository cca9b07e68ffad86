// The list header: items and their widths, texts shortened with "...",
// divider drags through the non-client messages with answers that refuse
// and end them, the sizing cursors and the pixels of a resize.
#include <algorithm>
#include <string>

#include "controls/list_header.h"
#include "controls_fixture.h"
#include "controls/dialog_record.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "graphics/text_runs.h"
#include "list_fixture.h"
#include "services/application_record.h"

namespace {

class ListHeader : public ControlsTest {
protected:
    // The class must be registered before a test creates a header window, and the cursors loaded
    // before one asks for the divider cursor. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        ControlsTest::SetUp();
        RegisterListHeaderClass();
        ASSERT_EQ(LoadListHeaderCursors(), 1);
    }
};

// The fields are copied out of the notification, so a note stays readable after the message that
// carried it has returned.
struct Recorded {
    int32_t code, item, button;
};
std::vector<Recorded> gNotes;
// Replies of ParentProc to kHnBeginTrack and kHnTracking, in that order; 0 lets the drag go on.
// They are globals, like gNotes, because a window procedure has no test object, so each step
// clears or resets them before the next.
LRESULT gAnswer1319 = 0, gAnswer1316 = 0;

LRESULT CALLBACK ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == kLhNotify) {
        const auto* n = reinterpret_cast<const HeaderNotify*>(lp);
        gNotes.push_back({n->code, n->item, n->button});
        if (n->code == kHnBeginTrack) return gAnswer1319;
        if (n->code == kHnTracking) return gAnswer1316;
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

// The mask tells the header which fields are filled in. The text pointer is stored as it is, so
// the string must outlive the item; the literals used here do.
HeaderItem Item(int32_t width, const wchar_t* text, uint16_t format = kHfShowText) {
    HeaderItem item = {};
    item.mask = kHiWidth | kHiText | kHiFormat;
    item.width = width;
    item.text = const_cast<wchar_t*>(text);
    item.format = format;
    return item;
}

std::vector<int32_t> Codes() {
    std::vector<int32_t> out;
    for (const Recorded& r : gNotes) out.push_back(r.code);
    return out;
}

}  // namespace

TEST_F(ListHeader, TextsAreShortenedWithDots) {
    DeviceContext* dc = GetWindowDeviceContext(nullptr);
    // Measuring and shortening must use the same font, or the widths below would not be
    // comparable.
    FontObject* old = SetDCFont(dc, GetDialogFont());
    SIZE whole = {0, 0}, dots = {0, 0};
    MeasureTextRun(dc, L"Ten chars!", 10, &whole);
    MeasureTextRun(dc, L"...", 3, &dots);
    wchar_t out[64];
    int32_t prefix = -1, dotsWidth = -1;
    // On entry cx is the room available, on return the width used. Five pixels to spare means the
    // text stays whole, all 10 characters are reported and no width goes to dots.
    SIZE size = {whole.cx + 5, 0};
    EXPECT_EQ(EllipsizeText(dc, L"Ten chars!", out, 64, &size, &prefix, &dotsWidth), 10);
    EXPECT_STREQ(out, L"Ten chars!");
    EXPECT_EQ(dotsWidth, 0);
    size = {whole.cx / 2, 0};
    const int32_t n = EllipsizeText(dc, L"Ten chars!", out, 64, &size, &prefix, &dotsWidth);
    EXPECT_LT(n, 10);
    // The returned length includes the dots, so they are the last three characters of the result.
    EXPECT_EQ(std::wstring(out).substr(size_t(n - 3)), L"...");
    EXPECT_EQ(prefix + dotsWidth, size.cx);
    EXPECT_LE(size.cx, whole.cx / 2);
    // One pixel too few for three dots: the text is dropped altogether and the dots themselves are
    // cut to two or one.
    size = {dots.cx - 1, 0};
    EllipsizeText(dc, L"Ten chars!", out, 64, &size, &prefix, &dotsWidth);
    EXPECT_TRUE(std::wstring(out) == L".." || std::wstring(out) == L".");
    SetDCFont(dc, old);
    ReleaseWindowDeviceContext(nullptr, dc);
}

TEST_F(ListHeader, ItemsTakeTheRestOfTheHeaderAndDialogUnits) {
    ControlHost host(500, 100);
    ControlRecord* h = host.Add(kControlListHeader, nullptr, {0, 0, 400, 20}, 3, 0);
    // A width of -1 takes what the earlier items leave: 401 - 100 - 50 = 251.
    HeaderItem a = Item(100, L"A"), b = Item(50, L"B"), c = Item(-1, L"C");
    host.Send(h, kLhInsertItem, 0, LPARAM(&a));
    host.Send(h, kLhInsertItem, 1, LPARAM(&b));
    host.Send(h, kLhInsertItem, 2, LPARAM(&c));
    auto* header = static_cast<ListHeaderRecord*>(h);
    EXPECT_EQ(header->right, 401);  // one pixel wider than given
    EXPECT_EQ(header->items[2].width, 251);
    HeaderItem units = Item(40, L"D", kHfShowText | kHfDialogUnits);
    host.Send(h, kLhInsertItem, 3, LPARAM(&units));
    // The low word is the horizontal base unit, and a dialog unit is a quarter of it: with a base
    // of 8, 40 units would be 80 pixels.
    const int32_t base = int32_t(LOWORD(qlv::GetDialogBaseUnits()));
    EXPECT_EQ(header->items[3].width, MulDiv(40, base, 4));
    HeaderItem back = {};
    back.mask = kHiWidth;
    // The format is an input here: it asks for the width converted back from pixels to dialog
    // units.
    back.format = kHfDialogUnits;
    ASSERT_EQ(host.Send(h, kLhReadItem, 3, LPARAM(&back)), 1);
    EXPECT_EQ(back.width, 40);
    // Index 9 is past the four items, so reading and removing both answer 0.
    EXPECT_EQ(host.Send(h, kLhReadItem, 9, LPARAM(&back)), 0);
    EXPECT_EQ(host.Send(h, kLhRemoveItem, 9), 0);
    // Scrolling to the current offset does nothing and returns it.
    EXPECT_EQ(host.Send(h, kLhScroll, 0), 0);
    // The answer is the offset before the scroll, still 0; the new one is read separately.
    EXPECT_EQ(host.Send(h, kLhScroll, 30), 0);
    EXPECT_EQ(host.Send(h, kLhGetOffset), 30);
}

TEST_F(ListHeader, DividerDragsAreRefusedEndedAndClampedAndScrollTheFollowingItems) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"qlvHeaderParent";
    RegisterClassW(&wc);
    HWND parent = CreateWindowW(L"qlvHeaderParent", L"", WS_POPUP | WS_VISIBLE, 50, 50, 420, 80, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // No count is passed to CreateListHeaderWindow, so the zeroed item marks the end of the array.
    HeaderItem items[] = {Item(100, L"Name"), Item(80, L"Size"), Item(120, L"Type"), HeaderItem{}};
    HWND header = CreateListHeaderWindow(kHeaderButtons | WS_VISIBLE, 0, 0, 0, parent, 5, items);
    ASSERT_NE(header, nullptr);
    UpdateWindow(header);
    POINT origin = {0, 0};
    ClientToScreen(header, &origin);
    const int y = 8;
    // Hit tests and non-client presses carry screen coordinates, hence the added origin; the mouse
    // moves and releases below carry client coordinates. The hit test is sent before each press
    // because Windows does the same for a real mouse.
    auto hit = [&](int x) { return int(SendMessageW(header, WM_NCHITTEST, 0, MAKELPARAM(origin.x + x, origin.y + y))); };
    EXPECT_EQ(hit(100), kHitDivider);
    EXPECT_EQ(hit(50), kHitItem);
    // Cursors per hit code.
    SendMessageW(header, WM_SETCURSOR, WPARAM(header), MAKELPARAM(kHitDivider, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(App().instance, MAKEINTRESOURCEW(8000)));
    SendMessageW(header, WM_SETCURSOR, WPARAM(header), MAKELPARAM(kHitItem, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    // A refusing answer to 1319.
    gNotes.clear();
    gAnswer1319 = 1;
    hit(100);
    SendMessageW(header, WM_NCLBUTTONDOWN, kHitDivider, MAKELPARAM(origin.x + 100, origin.y + y));
    // After a refusal nothing follows the first note, and the mouse is not captured.
    EXPECT_EQ(Codes(), (std::vector<int32_t>{kHnBeginTrack}));
    EXPECT_EQ(GetCapture(), nullptr);
    gAnswer1319 = 0;
    // A drag: +30, then left of the item's start stops at the start.
    gNotes.clear();
    hit(100);
    SendMessageW(header, WM_NCLBUTTONDOWN, kHitDivider, MAKELPARAM(origin.x + 100, origin.y + y));
    EXPECT_EQ(GetCapture(), header);
    // The drag began at 100, so moving to 130 makes the width 100 + 30 = 130.
    SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(130, y));
    UpdateWindow(header);
    HeaderItem read = {};
    read.mask = kHiWidth;
    SendMessageW(header, kLhReadItem, 0, LPARAM(&read));
    EXPECT_EQ(read.width, 130);
    SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-50, y));
    SendMessageW(header, kLhReadItem, 0, LPARAM(&read));
    EXPECT_EQ(read.width, 0);
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(-50, y));
    EXPECT_EQ(Codes(), (std::vector<int32_t>{kHnBeginTrack, kHnTracking, kHnTracking, kHnEndTrack}));
    // In a tracking note the button field carries the distance dragged: 130 - 100 = 30.
    EXPECT_EQ(gNotes[1].button, 30);
    // An answer of 1 to 1316 ends the drag at once with 1320.
    gNotes.clear();
    gAnswer1316 = 1;
    // The last drag left the first item with width 0, so the second item now runs from 0 to 80 and
    // its divider is at 80.
    hit(80);
    SendMessageW(header, WM_NCLBUTTONDOWN, kHitDivider, MAKELPARAM(origin.x + 80, origin.y + y));
    SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, y));
    // This move comes after the drag has ended and must add no further note.
    SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, y));
    EXPECT_EQ(Codes(), (std::vector<int32_t>{kHnBeginTrack, kHnTracking, kHnEndTrack}));
    EXPECT_EQ(GetCapture(), nullptr);
    gAnswer1316 = 0;
    // A press on an item and its release inside: a click; released outside: nothing.
    gNotes.clear();
    // Point 150 lies in the third item whether or not the ended drag changed the second one's
    // width.
    hit(150);
    SendMessageW(header, WM_NCLBUTTONDOWN, kHitItem, MAKELPARAM(origin.x + 150, origin.y + y));
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(150, y));
    EXPECT_EQ(Codes(), (std::vector<int32_t>{kHnClick}));
    gNotes.clear();
    hit(150);
    SendMessageW(header, WM_NCLBUTTONDOWN, kHitItem, MAKELPARAM(origin.x + 150, origin.y + y));
    // 200 pixels further down is well outside the header, so the press is dropped without a click.
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(150, y + 200));
    EXPECT_TRUE(Codes().empty());
    DestroyWindow(parent);
}

TEST_F(ListHeader, ADialogRoutesNonClientMessagesToTheHeaderUnderThePoint) {
    ControlHost host(400, 100);
    ControlRecord* h = host.Add(kControlListHeader, nullptr, {10, 10, 300, 30}, 3, kHeaderButtons);
    HeaderItem a = Item(100, L"A"), b = Item(100, L"B");
    host.Send(h, kLhInsertItem, 0, LPARAM(&a));
    host.Send(h, kLhInsertItem, 1, LPARAM(&b));
    EXPECT_EQ(host.record.hasListHeader, 1);
    // The header starts at x = 10 and its first item is 100 wide, which puts the divider at 110 in
    // the host.
    POINT p = {110, 15};
    ClientToScreen(host.window, &p);
    LRESULT answer = 0;
    ASSERT_TRUE(HandleDialogMessage(&host.record, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y), &answer));
    EXPECT_EQ(answer, kHitDivider);
    POINT outside = {10, 80};
    ClientToScreen(host.window, &outside);
    EXPECT_FALSE(HandleDialogMessage(&host.record, WM_NCHITTEST, 0, MAKELPARAM(outside.x, outside.y), &answer));
    // A drag through the routed messages moves the following item in pixels.
    host.PaintAll();
    // The second item ends at 200 within the header, so 198 samples its divider line and 150 plain
    // face. The ASSERT below makes sure the two colours differ, as otherwise the comparison after
    // the drag would prove nothing.
    const COLORREF divider = host.Pixel(10 + 198, 20), face = host.Pixel(10 + 150, 20);
    ASSERT_NE(divider, face);
    HandleDialogMessage(&host.record, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y), &answer);
    HandleDialogMessage(&host.record, WM_NCLBUTTONDOWN, kHitDivider, MAKELPARAM(p.x, p.y), &answer);
    // This header has no window of its own, so the capture is tracked in the dialog record.
    EXPECT_EQ(host.record.captureControl, h);
    // From 110 to 135 widens the first item by 25, so the second divider must move from 198 to 223
    // and leave face colour behind.
    host.MouseMove(135, 15);
    host.MouseUp(135, 15);
    EXPECT_EQ(host.record.captureControl, nullptr);
    host.PaintAll();
    EXPECT_EQ(host.Pixel(10 + 198 + 25, 20), divider);
    EXPECT_EQ(host.Pixel(10 + 198, 20), face);
}

TEST_F(ListHeader, AWiderItemScrollsItsRightAlignedCaptionAndPaintsWhatAFullPaintWould) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"qlvHeaderCaptionParent";
    RegisterClassW(&wc);
    // WS_CLIPCHILDREN keeps the parent's own painting off the header, whose pixels are compared
    // below.
    HWND parent = CreateWindowW(L"qlvHeaderCaptionParent", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 60, 60, 420,
                                60, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    UpdateWindow(parent);
    HeaderItem items[] = {Item(100, L"Name"), Item(80, L"Size", kHfShowText | 1), Item(120, L"Type", kHfShowText | 2),
                          HeaderItem{}};
    HWND header = CreateListHeaderWindow(WS_VISIBLE, 0, 0, 0, parent, 5, items);
    ASSERT_NE(header, nullptr);
    UpdateWindow(header);
    RECT client;
    GetClientRect(header, &client);
    // Reads what is on the screen now, row by row, so pixel (x, y) is at y * client.right + x.
    // Nothing is repainted first, so leftovers of a scroll show up.
    auto snapshot = [&]() {
        std::vector<COLORREF> px;
        HDC dc = GetDC(header);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) px.push_back(GetPixel(dc, x, y));
        ReleaseDC(header, dc);
        return px;
    };
    // The rightmost caption pixel inside an item, away from its divider
    // lines (the text is darker than the face).
    auto captionRight = [&](const std::vector<COLORREF>& px, int from, int to) {
        // Stays -1 if no dark pixel is found in the range.
        int right = -1;
        for (int y = 3; y < client.bottom - 3; ++y)
            for (int x = from; x < to; ++x)
                if (GetRValue(px[size_t(y * client.right + x)]) < 0xC0) right = std::max(right, x);
        return right;
    };
    const std::vector<COLORREF> before = snapshot();
    // The item spans 100 to 180; stopping at 176 leaves out its divider, the same margin of 4 as
    // in the loop below.
    const int oldRight = captionRight(before, 101, 176);

    ASSERT_GT(oldRight, 150);
    int previous = 80;
    // Grows, shrinks and grows again, each step starting from the width the last one left.
    for (int width : {110, 95, 140}) {
        HeaderItem change = {};
        change.mask = kHiWidth;
        change.width = width;
        SendMessageW(header, kLhChangeItem, 1, LPARAM(&change));
        // The caption was scrolled, not left for repainting: only the item's
        // end is still to be painted.
        RECT pending = {};
        GetUpdateRect(header, &pending, FALSE);
        // Going from 80 to 110 the bound is 100 + 80 - 3 = 177; from 110 to 95, and from 95 to
        // 140, it is 192. An update area starting further left would mean that the caption is
        // being repainted.
        EXPECT_GE(pending.left, 100 + std::min(width, previous) - 3) << width;
        previous = width;
        UpdateWindow(header);
        const std::vector<COLORREF> scrolled = snapshot();
        // A right-aligned caption moves with the item's right edge, measured from the first width:
        // 110 shifts it by 30, 95 by 15 and 140 by 60.
        EXPECT_EQ(captionRight(scrolled, 101, 100 + width - 4), oldRight + (width - 80)) << width;
        // Repaints everything as the reference; a single stale or missing pixel in the scrolled
        // picture then counts as a difference.
        InvalidateRect(header, nullptr, TRUE);
        UpdateWindow(header);
        const std::vector<COLORREF> full = snapshot();
        int differing = 0;
        for (size_t i = 0; i < full.size(); ++i) differing += full[i] != scrolled[i];
        EXPECT_EQ(differing, 0) << width;
    }
    DestroyWindow(parent);
}
