// The list builder of format descriptions, the Escape poll of long
// operations and the characters of a text selection.
#include <gtest/gtest.h>

#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "services/application_record.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "view/view_cursor.h"
#include "base/text_helpers.h"
#include "view/view_text_services.h"

// An item fits when the list, its separator, the item and 6 more units stay within the capacity.
// "Bold, Red" is 9 units and needs 15: it fits in 16 but not in 14, where dots take its place. The
// separator is added even when the item is refused. "Bold, Italic, " with its final 0 fills 15
// exactly.
TEST(ViewTextServices, ListItemsKeepSixUnitsToSpare) {
    const struct {
        const wchar_t* list;
        int capacity;
        const wchar_t* item;
        int fitted;
        const wchar_t* after;
    } cases[] = {
        {L"", 20, L"fifteen letters", 0, L"..."},
        {L"", 21, L"fifteen letters", 1, L"fifteen letters"},
        {L"Bold", 16, L"Red", 1, L"Bold, Red"},
        {L"Bold", 14, L"Red", 0, L"Bold, ..."},
        {L"Bold, Italic", 15, L"Red", 0, L"Bold, Italic, "},  // no room even for the dots
    };
    for (const auto& c : cases) {
        // Larger than every capacity in the table, so a result that ran past its limit would still
        // be inside the array and be caught by the length check.
        wchar_t buffer[64] = L"";
        wcscpy(buffer, c.list);
        EXPECT_EQ(AppendListItem(buffer, c.capacity, c.item), c.fitted) << c.capacity;
        EXPECT_STREQ(buffer, c.after);
        EXPECT_LT(int(wcslen(buffer)), c.capacity);
    }
}

namespace {

// Raised by the window procedure, so it counts messages that were really delivered, not those
// posted.
int gOtherMessages = 0;
// Counts only the kinds the test posts; messages that Windows sends on its own, as at creation,
// leave the number alone.
LRESULT CALLBACK CountingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_APP || m == WM_COMMAND || m == WM_KEYDOWN || m == WM_LBUTTONDOWN) ++gOtherMessages;
    return DefWindowProcW(w, m, wp, lp);
}

// The class is registered once for the process. The window is never shown; it exists to have
// messages posted to it.
HWND CountingWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"qlvPollTest";
        RegisterClassW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, L"qlvPollTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

// A poll empties the queue while a long operation runs and answers 1 to go on or 0 to stop. What
// it does with each message is read from the counter.
TEST(ViewTextServices, EscapePollDropsOtherWindowsInputButKeepsTheRest) {
    HWND other = CountingWindow();
    ASSERT_NE(other, nullptr);
    gOtherMessages = 0;
    PostMessageW(other, WM_COMMAND, 5601, 0);     // a menu command: dropped
    PostMessageW(other, WM_LBUTTONDOWN, 0, 0);    // input: dropped
    PostMessageW(other, WM_APP, 0, 0);            // anything else: dispatched
    EXPECT_EQ(PollForEscape(), 1);
    // Of the three posted messages only WM_APP reached the window.
    EXPECT_EQ(gOtherMessages, 1);
    // A quit request survives the poll for the main loop.
    PostQuitMessage(3);
    EXPECT_EQ(PollForEscape(), 1);
    MSG msg;
    // Taking the quit message out proves that it was still queued with its exit code, and keeps it
    // away from later tests.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    // Escape answers 0 at once.
    PostMessageW(other, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(PollForEscape(), 0);
    DestroyWindow(other);
}

// Offsets count the units of codes too, so the span from 1 to 9 is longer than the three
// characters "bcd" it gives.
TEST(ViewTextServices, SelectionTextSkipsCodesAndJoinsParagraphs) {
    Document* doc = NewDocument(nullptr, 0);
    // "ab", a format code, "c", a marker, "d", and "ef" in the next paragraph.
    Paragraph* first = AppendTestParagraph(doc, &doc->body, Concat({Units(L"ab"), FormatEscape(5, 0), Units(L"c"), {kEscMarker}, Units(L"d")}));
    Paragraph* second = AppendTestParagraph(doc, &doc->body, Units(L"ef"));
    ASSERT_TRUE(first && second);
    View* view = NewView(doc);
    TextPosition from{first, 1, 0, 0}, to{first, 9, 0, 0};
    SetViewCursorSimple(view, &doc->body, &to, &from);
    wchar_t out[16];
    EXPECT_EQ(GetSelectionText(view, out, 16, 0, 1), 3);
    EXPECT_STREQ(out, L"bcd");
    EXPECT_EQ(GetSelectionText(view, out, 3, 0, 1), 2);  // the capacity keeps room for the 0
    EXPECT_STREQ(out, L"bc");
    EXPECT_EQ(GetSelectionText(view, nullptr, 16, 0, 0), 4);
    TextPosition inSecond{second, 1, 0, 0};
    SetViewCursorSimple(view, &doc->body, &inSecond, &from);
    // With the fourth argument 1 the paragraphs are joined by a line feed: "bcd", the feed and "e"
    // make 5. With 0, as in the call after it, the text ends with the first paragraph.
    EXPECT_EQ(GetSelectionText(view, out, 16, 1, 1), 5);
    EXPECT_STREQ(out, L"bcd\ne");
    EXPECT_EQ(GetSelectionText(view, out, 16, 0, 1), 3);
    // Without a second position there is only a caret; the buffer must then be emptied, not left
    // with the earlier text.
    SetViewCursorSimple(view, &doc->body, &to, nullptr);
    EXPECT_EQ(GetSelectionText(view, out, 16, 0, 1), 0);
    EXPECT_STREQ(out, L"");
    FreeView(view);
    FreeDocument(doc);
}
