// The document window's parts on a real window: where the view, the scroll
// bars, the rulers, the browse strip and the corner filler go for every mix
// of options and view modes; the browse strip's steps and repeats; and
// what the view shows while the mouse hovers over its text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/document_life.h"
#include "controls/frame_strips.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/paged_documents.h"
#include "tests/support/png_writer.h"
#include "tests/support/test_paths.h"
#include "tests/view/view_window_fixture.h"
#include "docstruct/hyperlink_table.h"
#include "view/view_cursor.h"
#include "view/view_hover.h"
#include "view/view_record.h"
#include "view/view_state.h"
#include "view/view_window_layout.h"
#include "view/view_windows.h"

namespace {

// A part's rectangle in the document window's client coordinates; empty
// when hidden.
RECT PartRect(HWND part, HWND parent) {
    // Stays all zero for a missing or hidden part, which is also how the expected tables write
    // one.
    RECT r = {0, 0, 0, 0};
    if (!part || !IsWindowVisible(part)) return r;
    GetWindowRect(part, &r);
    // GetWindowRect answers in screen coordinates; mapping 2 points moves both corners into the
    // parent's client area.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Position and size for the printed table and the failure messages, such as "18,25 605x438", or a
// dash for an empty rectangle.
std::string Text(const RECT& r) {
    if (r.right <= r.left && r.bottom <= r.top) return "-";
    char b[64];
    std::snprintf(b, sizeof b, "%ld,%ld %ldx%ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return b;
}

// Turns a place on a page into a client pixel: the page's y moves it onto the strip, the scroll
// position is taken off, and 96 / zoom scales it. At zoom 1200, a point 1250 units right of
// scrollX is at pixel 100.
POINT Pixel(View* view, int page, int32_t x, int32_t y) {
    const int32_t wy = view->document->pages[page].y + y - view->scrollY;
    return {LONG(MulDivRound(x - view->scrollX, 96, view->zoom)), LONG(MulDivRound(wy, 96, view->zoom))};
}

// The document window as its parts painted themselves, each read from its
// own device context (the screen copy lags behind under the virtual display).
bool SaveDocumentWindowPng(HWND parent, const wchar_t* name) {
    RECT client;
    GetClientRect(parent, &client);
    HDC screen = GetDC(parent);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(mem, bitmap);
    // Gives a defined colour to places that no visible part covers.
    FillRect(mem, &client, GetSysColorBrush(COLOR_APPWORKSPACE));
    // Visits the direct children only; each draws at its own place in the picture.
    for (HWND part = GetWindow(parent, GW_CHILD); part; part = GetWindow(part, GW_HWNDNEXT)) {
        if (!IsWindowVisible(part)) continue;
        // Forces a full paint before the part is read, since its device context holds only what
        // has been painted so far.
        RedrawWindow(part, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        const RECT r = PartRect(part, parent);
        HDC dc = GetDC(part);
        BitBlt(mem, r.left, r.top, r.right - r.left, r.bottom - r.top, dc, 0, 0, SRCCOPY);
        ReleaseDC(part, dc);
    }
    const bool ok = SaveBitmapAsPng(mem, client.right, client.bottom, BuildOutputPath(name));
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(parent, screen);
    return ok;
}

// Sent straight to the view, so the handler has finished when this returns and the real pointer
// stays where it is.
void MoveTo(View* view, POINT p) { SendMessageW(view->window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)); }

}  // namespace

// Tries 3 modes with all 16 mixes of the four options, 48 layouts in all, and works out each
// part's rectangle independently from the system's bar sizes.
TEST(ViewWindowLayout, PartsForEveryMixOfOptionsAndModes) {
    ViewWindowFixture w(BuildPagedDocument(1), 640, 480);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->horizontalRuler, nullptr);
    ASSERT_NE(view->upperButtonStrip, nullptr);
    ASSERT_NE(view->lowerButtonStrip, nullptr);
    HWND parent = GetParent(view->window);
    RECT client;
    GetClientRect(parent, &client);
    // Asked from the system because the bar widths depend on its settings.
    const int bw = GetSystemMetrics(SM_CXVSCROLL), bh = GetSystemMetrics(SM_CYHSCROLL);
    // The options are not stored in the view, so the old words are kept for the end of the test.
    const uint32_t a = GetViewOptionWordA(), b = GetViewOptionWordB();
    std::printf("document window %ld x %ld, bars %d x %d\n", client.right, client.bottom, bw, bh);
    std::printf("%-4s %-4s %-4s %-14s %-14s %-14s %-14s %-14s %-14s %-14s\n", "opt", "mode", "", "view", "v bar",
                "browse", "h bar", "filler", "h ruler", "v ruler");
    for (int mode : {0, 2, 3}) {
        for (uint32_t bits = 0; bits < 16; ++bits) {
            const bool hBar = bits & 1, vBar = bits & 2, hRuler = bits & 4, vRuler = bits & 8;
            // The mask 0x33 covers exactly the four bits being set here (0x01, 0x02, 0x10 and
            // 0x20); every other option keeps its value.
            SetViewOptionWords(a, (b & ~0x33u) | (hBar ? 0x01 : 0) | (vBar ? 0x02 : 0) | (hRuler ? 0x10 : 0) |
                                      (vRuler ? 0x20 : 0));
            view->document->viewMode = mode;
            LayoutDocumentWindow(view);
            // An option alone does not show a ruler: mode 3 has none, and the vertical one appears
            // in mode 0 only.
            const bool hr = hRuler && mode != 3, vr = vRuler && mode == 0;
            const int right = client.right - (vBar ? bw : 0), bottom = client.bottom - (hBar ? bh : 0);
            const int rw = vr ? 18 : 0, rh = hr ? 25 : 0;
            // Three square buttons as wide as the bar and one pixel more: 52 pixels for a bar of
            // 17.
            const int strip = 3 * bw + 1;
            // The rectangles are in the order of the parts array below. With a client area of 640
            // x 480, bars of 17 and everything on in mode 0, the view is 18,25 to 623,463, the
            // vertical bar ends at 463 - 52 = 411 and the browse strip fills the rest. The bars
            // start at 0, beside the rulers, and the vertical ruler owns the corner where both
            // meet.
            const RECT expect[7] = {
                {rw, rh, right, bottom},
                vBar ? RECT{right, 0, client.right, bottom - strip} : RECT{0, 0, 0, 0},
                vBar ? RECT{right, bottom - strip, client.right, bottom} : RECT{0, 0, 0, 0},
                hBar ? RECT{0, bottom, right, client.bottom} : RECT{0, 0, 0, 0},
                hBar && vBar ? RECT{right, bottom, client.right, client.bottom} : RECT{0, 0, 0, 0},
                hr ? RECT{rw, 0, right, rh} : RECT{0, 0, 0, 0},
                vr ? RECT{0, 0, rw, bottom} : RECT{0, 0, 0, 0},
            };
            // The order must match expect, since the loop pairs the two by index.
            HWND parts[7] = {view->window,         view->verticalScrollBar, view->upperButtonStrip,
                             view->horizontalScrollBar, view->lowerButtonStrip, view->horizontalRuler,
                             view->verticalRuler};
            std::string line;
            char head[32];
            std::snprintf(head, sizeof head, "%c%c%c%c %-4d     ", hBar ? 'h' : '-', vBar ? 'v' : '-', hRuler ? 'H' : '-',
                          vRuler ? 'V' : '-', mode);
            line = head;
            for (int i = 0; i < 7; ++i) {
                const RECT got = PartRect(parts[i], parent);
                EXPECT_TRUE(Same(got, expect[i])) << "mode " << mode << " options " << bits << " part " << i << ": "
                                                  << Text(got) << " instead of " << Text(expect[i]);
                char cell[20];
                std::snprintf(cell, sizeof cell, "%-14s ", Text(got).c_str());
                line += cell;
            }
            // Every layout is checked, but only 18 rows are printed: all 16 of mode 0 and the
            // fully equipped one of the other two modes.
            if (mode == 0 || bits == 15) std::printf("%s\n", line.c_str());
        }
    }
    // Mode and options go back before the picture is taken, so it shows the normal window and
    // later tests find the old options.
    view->document->viewMode = 0;
    SetViewOptionWords(a, b);
    LayoutDocumentWindow(view);
    EXPECT_TRUE(SaveDocumentWindowPng(parent, L"view_window_layout.png"));
}

// Follows the caret's page through presses, timer ticks and releases. The state record is read
// directly to tell a held button from one that is merely tracked.
TEST(ViewWindowLayout, BrowseStripStepsAndRepeats) {
    ViewWindowFixture w(BuildPagedDocument(12), 640, 480);
    View* view = w.view();
    Document* doc = view->document;
    // Stepping by pages needs the finished page list, so the layout comes before the first click.
    LayOutAllPages(doc);
    VerticalButtonState* s = GetVerticalButtonState(view->upperButtonStrip);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->enabled, 1);
    EXPECT_EQ(s->target, kBrowsePages);
    EXPECT_EQ(s->firstDelay, 400);
    EXPECT_EQ(s->repeatDelay, 200);
    VerticalButtonState* filler = GetVerticalButtonState(view->lowerButtonStrip);
    ASSERT_NE(filler, nullptr);
    // The corner filler is a control of the same kind with its buttons switched off.
    EXPECT_EQ(filler->enabled, 0);
    HWND strip = view->upperButtonStrip;
    const int bw = s->width;
    // The middles of the bottom and top buttons, which are stacked in squares of the bar's width:
    // with 17 pixels, (8, 42) and (8, 8).
    const LPARAM down = MAKELPARAM(bw / 2, 2 * bw + bw / 2), up = MAKELPARAM(bw / 2, bw / 2);
    // Without positions the caret goes to the start of the body, so the page count begins at 0.
    SetViewCursor(view, &doc->body, nullptr, nullptr, 2);
    ASSERT_EQ(GetCursorPage(view), 0);
    // The pointer rests on the down button, as a held button has it.
    POINT screen = {bw / 2, 2 * bw + bw / 2};
    ClientToScreen(strip, &screen);
    SetCursorPos(screen.x, screen.y);
    // Held: a step at the first timer tick and at each later one, and one
    // more on release over the button.
    SendMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, down);
    EXPECT_EQ(s->button, 2);
    EXPECT_EQ(s->tracking, 1);
    // Pressing alone does not move; the step waits for a tick or the release.
    EXPECT_EQ(GetCursorPage(view), 0);
    // The tick is sent by hand, so the test needs no waiting. Real ticks would arrive only through
    // a message loop, and none runs here.
    SendMessageW(strip, WM_TIMER, kBrowseRepeatTimer, 0);
    EXPECT_EQ(GetCursorPage(view), 1);
    SendMessageW(strip, WM_TIMER, kBrowseRepeatTimer, 0);
    EXPECT_EQ(GetCursorPage(view), 2);
    SendMessageW(strip, WM_LBUTTONUP, 0, down);
    // Two ticks and the release make three steps.
    EXPECT_EQ(GetCursorPage(view), 3);
    EXPECT_EQ(s->tracking, 0);
    // A click on the up button steps back once.
    SendMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, up);
    SendMessageW(strip, WM_LBUTTONUP, 0, up);
    // No tick came between press and release, so the release makes the only step, from page 3 to
    // page 2.
    EXPECT_EQ(GetCursorPage(view), 2);
    // Released away from the pressed button: nothing.
    SendMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, down);
    SendMessageW(strip, WM_MOUSEMOVE, MK_LBUTTON, up);
    // Leaving the button releases it visually, and the mouse-up then finds nothing pressed.
    EXPECT_EQ(s->pressed, 0);
    SendMessageW(strip, WM_LBUTTONUP, 0, up);
    EXPECT_EQ(GetCursorPage(view), 2);
    // Only pages and headings repeat: other targets start no timer.
    s->target = 9574;
    SendMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, down);
    // KillTimer fails when the window has no such timer, so its result tells whether the press
    // started one.
    EXPECT_FALSE(KillTimer(strip, kBrowseRepeatTimer));
    // The release is far below the strip's end at 3 * bw + 1, so it ends the press without a step.
    SendMessageW(strip, WM_LBUTTONUP, 0, MAKELPARAM(bw / 2, 10 * bw));
    s->target = kBrowsePages;
    SendMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, down);
    EXPECT_TRUE(KillTimer(strip, kBrowseRepeatTimer));
    SendMessageW(strip, WM_LBUTTONUP, 0, MAKELPARAM(bw / 2, 10 * bw));
    // The first row below the strip hits no button.
    EXPECT_EQ(HitTestBrowseButton(s, 1, 3 * bw + 1), -1);
}

// Moves the mouse over laid-out text and compares the system's current cursor with the slot
// expected for that place.
TEST(ViewHover, CursorSlotsAndStatusHints) {
    Document* doc = NewDocument(nullptr, 0);
    HyperlinkTableEntry entry{};
    SetLinkField(entry.address, kLinkAddressUnits, L"http://example.invalid/hover");
    const int index = FindOrAddHyperlink(doc, &entry);
    // Index 0 is what ends a link in the text below, so a real entry has to be above it.
    ASSERT_GT(index, 0);
    Paragraph* p = AppendTestParagraph(
        doc, &doc->body, Concat({Units(L"Plain words "), FormatEscape(19, index), Units(L"the link"), FormatEscape(19, 0)}));
    AppendTestParagraph(doc, &doc->body, Units(L"A second line of text"));
    // The runs and their positions exist only after the layout; the test points are computed from
    // them.
    LayOutAllPages(doc);
    ViewWindowFixture w(doc, 800, 600);
    View* view = w.view();
    ASSERT_GE(p->runCount, 2);
    const TextRun& plain = p->runs[0];
    const TextRun& link = p->runs[p->runCount - 1];
    // Makes sure that the last run really is the link before its position is used.
    ASSERT_GT(doc->charFormats.items[link.charFormat].hyperlink, 0);
    // Half the line's height down, so that rounding to pixels cannot leave the line.
    const int y = plain.lineTop + plain.lineHeight / 2;
    struct Case {
        const char* what;
        POINT at;
        int slot;
        const wchar_t* status;  // null: not checked
    } cases[] = {
        {"plain text", Pixel(view, 0, plain.x + 30, y), 1, nullptr},
        {"selection bar", Pixel(view, 0, plain.x / 2, y), 5, nullptr},
        {"a link", Pixel(view, 0, link.x + link.width / 2, y), 15, L"http://example.invalid/hover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the cursor left by the case before, which could otherwise pass for this one's.
        SetCursor(nullptr);
        MoveTo(view, c.at);
        EXPECT_EQ(GetCursor(), GetViewCursorSlot(c.slot));
        if (c.status) {
            EXPECT_STREQ(LastItemTextOnStrips(1), c.status);
        }
    }
    // Inside the selection a link shows the I-beam.
    TextPosition a{p, uint16_t(plain.offset), 0, 0}, b{p, uint16_t(link.offset + link.length), 0, 0};
    // Selects from the start of the plain text to the end of the link, so the link's middle lies
    // inside.
    SetViewCursor(view, &doc->body, &b, &a, 2);
    MoveTo(view, cases[2].at);
    EXPECT_EQ(GetCursor(), GetViewCursorSlot(1));
    // The format-copy tool replaces the text cursors.
    SetViewCursor(view, &doc->body, nullptr, nullptr, 2);
    // The tool's state is not part of the view, so it is switched off again at the end.
    SetFormatCopyToolActive(true);
    MoveTo(view, cases[0].at);
    EXPECT_EQ(GetCursor(), GetViewCursorSlot(17));
    MoveTo(view, cases[1].at);
    EXPECT_EQ(GetCursor(), GetViewCursorSlot(17));
    SetFormatCopyToolActive(false);
}

// Checks line breaking, skipped codes and the length limit. The second argument of
// BuildCommentExcerpt is the number of characters already on the first line.
TEST(ViewHover, CommentExcerptLinesAndCut) {
    Document* doc = NewDocument(nullptr, 0);
    Story* story = NewStory(doc, 0, nullptr, 0);
    ASSERT_NE(story, nullptr);
    const std::wstring ninety(90, L'n');
    AppendTestParagraph(doc, story, Units(ninety.c_str()));
    // The code stands between "ab" and "c", so any trace of it would split "abc" in the result.
    AppendTestParagraph(doc, story, Concat({Units(L"ab"), FormatEscape(3, 2), Units(L"c")}));
    // The new story's own empty first paragraph would add a space first.
    ASSERT_EQ(story->first->length, 0);
    // The story is made to start at its second paragraph, the first one with text.
    story->first = story->first->next;
    wchar_t* text = BuildCommentExcerpt(story, 0);
    ASSERT_NE(text, nullptr);
    // A line feed after 90 characters, before the paragraph's space;
    // format instructions leave nothing.
    EXPECT_EQ(std::wstring(text), ninety + L"\n abc ");
    // The excerpt is allocated for the caller, who frees it after copying.
    FreeMem(text);
    // Long text: 1345 units, then "...".
    const std::wstring long1(2000, L'x');
    Story* big = NewStory(doc, 0, nullptr, 0);
    AppendTestParagraph(doc, big, Units(long1.c_str()));
    big->first = big->first->next;
    text = BuildCommentExcerpt(big, 0);
    ASSERT_NE(text, nullptr);
    const std::wstring got(text);
    FreeMem(text);
    // The line feeds put in count towards the 1345 units; the three dots come on top, which makes
    // 1348.
    ASSERT_EQ(got.size(), size_t(kCommentExcerptUnits + 3));
    EXPECT_EQ(got.substr(kCommentExcerptUnits), L"...");
    EXPECT_EQ(got[90], L'\n');
    // Already 80 characters on the first line: the break comes after 10.
    text = BuildCommentExcerpt(big, 80);
    // A line holds 90 characters, and 80 are taken, so 10 remain before the break.
    EXPECT_EQ(text[10], L'\n');
    FreeMem(text);
    FreeDocument(doc);
}
