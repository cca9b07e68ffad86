// Where the windows stand once a document has opened: the strips docked
// across the top of the frame and the status line at its foot, the document
// window maximised over the whole document area, and its rulers, scroll bars
// and browse buttons around the view. The start lays these out once, at
// their final sizes; what it shows must be what any later layout shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/window_capture.h"

namespace {

const std::string kThreePages =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw12240\\paperh15840\\margl1800\\margr1800"
    "\\f0\\fs28 Where the windows stand.\\par\\page The second page.\\par\\page The third page.\\par}";

struct Part {
    std::wstring kind;
    RECT place;  // in the parent's client area
    bool shown;
};

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

// The parent's own child windows (not theirs), in an order that does not
// hang on which of them was brought to the top last.
std::vector<Part> PartsOf(HWND parent) {
    std::vector<Part> parts;
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        Part p{ClassOf(w), {}, (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0};
        GetWindowRect(w, &p.place);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&p.place), 2);
        parts.push_back(p);
    }
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.place.top != b.place.top) return a.place.top < b.place.top;
        return a.place.left < b.place.left;
    });
    return parts;
}

std::vector<Part> Shown(const std::vector<Part>& parts, const wchar_t* kind) {
    std::vector<Part> found;
    for (const Part& p : parts)
        if (p.shown && p.kind == kind) found.push_back(p);
    return found;
}

std::string Describe(const std::vector<Part>& parts) {
    std::string text;
    for (const Part& p : parts)
        text += Narrow(p.kind) + " " + std::to_string(p.place.left) + "," + std::to_string(p.place.top) + "-" +
                std::to_string(p.place.right) + "," + std::to_string(p.place.bottom) + (p.shown ? "" : " hidden") +
                "\n";
    return text;
}

// The document window's parts fill it without gaps or overlaps: the scroll
// bars along its right and bottom edges, the rulers along the view's top
// and left, the view in what is left.
void ExpectDocumentWindowLaidOut(HWND child, const std::vector<Part>& parts) {
    SCOPED_TRACE(Describe(parts));
    RECT client;
    GetClientRect(child, &client);
    const std::vector<Part> views = Shown(parts, L"WPCHILD"), bars = Shown(parts, L"DVSCROLLBAR");
    ASSERT_EQ(views.size(), 1u);
    ASSERT_EQ(bars.size(), 2u);
    const RECT view = views[0].place;
    const RECT across = bars[0].place.top > bars[1].place.top ? bars[0].place : bars[1].place;
    const RECT down = bars[0].place.top > bars[1].place.top ? bars[1].place : bars[0].place;
    EXPECT_EQ(down.right, client.right);
    EXPECT_EQ(down.top, 0);
    EXPECT_EQ(down.right - down.left, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_GE(across.bottom, client.bottom);
    EXPECT_LE(across.left, 0);
    EXPECT_EQ(view.right, down.left);
    EXPECT_EQ(view.bottom, across.top);
    const std::vector<Part> rulers = Shown(parts, L"DVRULER"), verticalRulers = Shown(parts, L"DVVRULER");
    ASSERT_EQ(rulers.size(), 1u) << "the ruler shows by default";
    EXPECT_EQ(rulers[0].place.top, 0);
    EXPECT_EQ(rulers[0].place.right, view.right);
    EXPECT_EQ(view.top, rulers[0].place.bottom);
    EXPECT_GT(view.top, 0);
    EXPECT_EQ(view.left, verticalRulers.empty() ? 0 : verticalRulers[0].place.right);
    // The browse buttons below the vertical bar, the corner box beside the
    // horizontal one.
    const std::vector<Part> buttons = Shown(parts, L"DVVERTBUTTONS");
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].place.left, down.left);
    EXPECT_EQ(buttons[0].place.top, down.bottom);
    EXPECT_EQ(buttons[1].place.top, across.top);
}

// The strips docked at the top of the frame, one under another and as wide
// as the frame, the document area right under them and above the status
// line, which closes the frame at its foot.
void ExpectFrameLaidOut(HWND frame, HWND area) {
    const std::vector<Part> parts = PartsOf(frame);
    SCOPED_TRACE(Describe(parts));
    RECT client;
    GetClientRect(frame, &client);
    std::vector<Part> strips = Shown(parts, L"DVCTLSTRIP");
    ASSERT_GE(strips.size(), 3u) << "the Standard, Formatting and View strips and the status line";
    const Part status = strips.back();
    strips.pop_back();
    EXPECT_EQ(status.place.bottom, client.bottom);
    int top = 0;
    for (const Part& s : strips) {
        EXPECT_EQ(s.place.top, top);
        EXPECT_EQ(s.place.left, 0);
        EXPECT_EQ(s.place.right, client.right);
        top = s.place.bottom;
    }
    RECT document;
    GetWindowRect(area, &document);
    MapWindowPoints(HWND_DESKTOP, frame, reinterpret_cast<POINT*>(&document), 2);
    EXPECT_EQ(document.top, top);
    EXPECT_EQ(document.bottom, status.place.top);
    EXPECT_EQ(document.left, 0);
    EXPECT_EQ(document.right, client.right);
}

}  // namespace

TEST(AcceptanceWindowPlaces, TheStartLaysTheWindowsOutAsAnyLaterLayoutDoes) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"places.rtf", kThreePages));
    ASSERT_TRUE(qlv.Start(L"places.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    SaveScreenRectAsPng({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                        BuildOutputPath(L"winpos_start.png"));
    HWND child = GetParent(qlv.View());
    HWND area = GetParent(child);
    ASSERT_NE(area, nullptr);

    // Maximised over the whole document area, which has no scroll bars then.
    EXPECT_TRUE(IsZoomed(child));
    EXPECT_EQ(GetWindowLongW(area, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    RECT areaClient, childClient;
    GetClientRect(area, &areaClient);
    GetClientRect(child, &childClient);
    EXPECT_EQ(childClient.right, areaClient.right);
    EXPECT_EQ(childClient.bottom, areaClient.bottom);
    ExpectFrameLaidOut(qlv.Frame(), area);
    const std::vector<Part> atStart = PartsOf(child);
    ExpectDocumentWindowLaidOut(child, atStart);
    EXPECT_TRUE(qlv.PageShows());
    const RECT caret = ViewCaret(qlv.View());
    EXPECT_FALSE(IsRectEmpty(&caret)) << "the caret shows in the view";

    // The ruler taken away gives its room to the view; back, everything
    // stands where the start put it.
    qlv.Menu(L"&View", L"&Ruler");
    ASSERT_TRUE(qlv.Settle());
    const std::vector<Part> withoutRuler = PartsOf(child);
    ASSERT_TRUE(Shown(withoutRuler, L"DVRULER").empty()) << Describe(withoutRuler);
    ASSERT_EQ(Shown(withoutRuler, L"WPCHILD").size(), 1u);
    EXPECT_EQ(Shown(withoutRuler, L"WPCHILD")[0].place.top, 0);
    qlv.Menu(L"&View", L"&Ruler");
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(Describe(PartsOf(child)), Describe(atStart));

    // A new document opens maximised like the first, laid out the same.
    qlv.Menu(L"&File", L"&New");
    HWND second = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            second = HWND(SendMessageW(area, WM_MDIGETACTIVE, 0, 0));
            return second && second != child;
        },
        20000));
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(IsZoomed(second));
    EXPECT_EQ(Describe(PartsOf(second)), Describe(atStart));

    // Restored by the Window menu, the document windows are laid out anew
    // at their smaller sizes.
    qlv.Menu(L"&Window", L"&Cascade");
    ASSERT_TRUE(qlv.Settle());
    EXPECT_FALSE(IsZoomed(child));
    ExpectDocumentWindowLaidOut(child, PartsOf(child));
    ExpectDocumentWindowLaidOut(second, PartsOf(second));
    EXPECT_EQ(qlv.Quit(), 0u);
}
