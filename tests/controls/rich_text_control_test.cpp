// The rich-text control as a window: its own document and view in an inner
// document window, filled with internal text codes (1330) and read back
// (1329), and the strips standing still while it is open.
#include <windows.h>

#include <string>

#include "view/rich_text_control.h"
#include "controls/control_framework.h"
#include "controls/strip_commands.h"
#include "controls_fixture.h"
#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "services/application_record.h"
#include "tests/support/control_host.h"
#include "tests/support/test_paths.h"
#include "controls/button.h"
#include "controls/combo_box.h"
#include "graphics/colours.h"
#include "view/format_cursor.h"
#include "view/view_cursor.h"
#include "view/view_notifications_install.h"
#include "view/view_windows.h"

namespace {

class RichTextControl : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        InstallViewNotifications();  // the strips ask the views through it, as in the program
        HINSTANCE instance = GetModuleHandleW(nullptr);
        App().instance = instance;
        RegisterScrollBarClass(instance);
        wpInit(instance);
        ASSERT_NE(RegisterRichTextControlClass(instance), 0);
        parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 420, 80, nullptr, nullptr,
                                 instance, nullptr);
        control = CreateWindowExW(0, kRichTextClassName, L"", WS_CHILD | WS_VISIBLE, 10, 10, 400, 40, parent,
                                  nullptr, instance, nullptr);
        ASSERT_NE(control, nullptr);
    }
    void TearDown() override {
        if (parent) DestroyWindow(parent);
        ControlsTest::TearDown();
    }
    // Dark pixels in the control's text area (its scroll bar left out),
    // after the parent painted; saved as a PNG when named.
    int InkPixels(const wchar_t* png, int* lowestRow = nullptr) {
        RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        RECT all;
        GetClientRect(parent, &all);
        HDC source = GetDC(parent);
        HDC memory = CreateCompatibleDC(source);
        HBITMAP bitmap = CreateCompatibleBitmap(source, all.right, all.bottom);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, all.right, all.bottom, source, 0, 0, SRCCOPY);
        if (png) {
            EXPECT_TRUE(SaveDCAsPng(memory, all.right, all.bottom, BuildOutputPath(png)));
        }
        int ink = 0;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.right - 24; ++x) {
                const COLORREF c = GetPixel(memory, x, y);
                if (GetRValue(c) >= 100 || GetGValue(c) >= 100 || GetBValue(c) >= 100) continue;
                ++ink;
                if (lowestRow) *lowestRow = y - r.top;
            }
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(parent, source);
        return ink;
    }
    std::wstring Codes(int flags) {
        const LRESULT n = SendMessageW(control, kRtGetCodes, WPARAM(flags), 0);
        if (n <= 0) return L"<none>";
        std::wstring out(size_t(n), L'\0');
        EXPECT_EQ(SendMessageW(control, kRtGetCodes, WPARAM(flags), LPARAM(out.data())), n);
        out.resize(size_t(n) - 1);
        return out;
    }
    HWND parent = nullptr, control = nullptr;
};

TEST_F(RichTextControl, HoldsItsOwnViewAndTradesTextCodes) {
    View* view = reinterpret_cast<View*>(SendMessageW(control, kRtGetView, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->embedded, 1);
    EXPECT_EQ(view->horizontalScrollBar, nullptr);
    HWND inner = GetWindow(control, GW_CHILD);
    wchar_t name[32] = L"";
    GetClassNameW(view->window, name, 32);
    EXPECT_STREQ(name, kViewInnerClass);
    EXPECT_EQ(GetParent(view->window), control);
    (void)inner;

    const struct {
        const wchar_t* codes;
        int withFormats;
        const wchar_t* text;  // read back without formats
    } cases[] = {
        {L"plain words", 0, L"plain words"},
        {L"one\\par two\\tab three", 0, L"one\\par two\\tab three"},
        {L"a\\b7 bold\\b4  b", 1, L"abold b"},
        {L"C:\\\\par\\\\x", 0, L"C:\\\\par\\\\x"},
        {L"\\field \"a b\" rest", 0, L"\\field \"a b\" rest"},
        {nullptr, 0, L""},  // no codes: the control is emptied
    };
    for (const auto& c : cases) {
        SendMessageW(control, kRtSetCodes, WPARAM(c.withFormats), LPARAM(c.codes));
        EXPECT_EQ(Codes(0), c.text) << (c.codes ? c.codes : L"(none)");
        EXPECT_EQ(view->document->modified, 0);
    }
    // With formats the bold run is marked, and inserting adds at the cursor.
    SendMessageW(control, kRtSetCodes, 1, LPARAM(L"a\\b7 bold"));
    EXPECT_NE(Codes(1).find(L"\\b7 bold"), std::wstring::npos) << Codes(1);
    SendMessageW(control, kRtInsertCodes, 0, LPARAM(L"start "));
    EXPECT_EQ(Codes(0), L"start abold");
    SendMessageW(control, kRtSetCodes, 1, LPARAM(L"Dear \\b7 reader\\b4 , a \\i1 short\\i0  note"));

    // The strips answer nothing while the control's view is open.
    EXPECT_EQ(IsAnyListedWindowActive(), 1);
    EXPECT_EQ(BroadcastStripCommand(5600, 14, 0), 0);

    // The text is laid out and painted: ink inside the control, left of
    // its scroll bar, and none once the control is emptied.
    EXPECT_GT(InkPixels(L"rich_text_control.png"), 40);
    SendMessageW(control, kRtSetCodes, 0, 0);
    EXPECT_EQ(InkPixels(nullptr), 0);

    // Destroying the control frees its view and document.
    DestroyWindow(control);
    EXPECT_EQ(IsAnyListedWindowActive(), 0);
}

// While the strips stand still, the format at the control's cursor goes to
// the host dialog's controls of the same ids: the bold check box is
// checked, and the colour list is filled with the built-in colours and the
// document's own, with the colour selected.
TEST_F(RichTextControl, TheFormatAtItsCursorGoesToTheHostsControls) {
    DestroyWindow(control);  // only the dialog's control is open
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.cbWndExtra = kDialogWindowExtra;
    wc.hInstance = instance;
    wc.lpszClassName = L"qlvRichTextFormatHost";
    RegisterClassW(&wc);
    HWND dialog = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 100, 420, 120, nullptr,
                                  nullptr, instance, nullptr);
    ASSERT_NE(dialog, nullptr);
    DialogRecord* record = CreateHostDialogRecord(dialog);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(SetDialogControlCount(record, 3));
    constexpr int kItem = 40;
    ASSERT_TRUE(AddDialogControl(record, kRichTextClassName, L"", WS_VISIBLE, 10, 10, 400, 40, 0, kItem, instance,
                                 0, 0));
    ASSERT_TRUE(AddDialogControl(record, L"DVBUTTON", L"Bold", WS_VISIBLE | kButtonCheckBox, 10, 60, 80, 20, 0,
                                 kCommandBold, instance, 1, 0));
    ASSERT_TRUE(AddDialogControl(record, L"DVCOMBOBOX", L"", WS_VISIBLE | kComboDropList, 100, 60, 150, 200, 0,
                                 kControlTextColour, instance, 2, 0));
    View* view = reinterpret_cast<View*>(SendDialogControlMessage(dialog, kItem, kRtGetView, 0, 0));
    ASSERT_NE(view, nullptr);
    SendDialogControlMessage(dialog, kItem, kRtSetCodes, 1, LPARAM(L"\\b7 bold\\b4  plain"));
    SendDialogControlMessage(dialog, kItem, kRtSelect, 0, 0);
    ForceFormatCommands();
    UpdateCursorFormat(view);
    EXPECT_EQ(SendDialogControlMessage(dialog, kCommandBold, kBtnGetCheck, 0, 0), 1);

    const bool loaded = GetBuiltInColourCount() == 0 && LoadBuiltInColours() >= 0;
    const ColourEntry* builtIn = nullptr;
    int32_t builtInCount = 0;
    GetBuiltInColourList(&builtIn, &builtInCount);
    ASSERT_GT(builtInCount, 2);
    ShowTextColourInStrip(view->document, 1);
    EXPECT_EQ(SendDialogControlMessage(dialog, kControlTextColour, kCbGetCount, 0, 0),
              builtInCount + view->document->colours.count + 1)
        << "the colours and the extra item";
    EXPECT_EQ(SendDialogControlMessage(dialog, kControlTextColour, kCbGetCurrent, 0, 0), ColourIndexToFile(1));
    if (loaded) FreeBuiltInColours();
    DestroyHostDialogRecord(record);
    DestroyWindow(dialog);
}

// A dialog item of the control's class is made a rich-text control by the
// dialog engine, and the dialog trades text codes with it by the item's id.
TEST_F(RichTextControl, ADialogItemOfItsClassTradesTextCodesById) {
    DestroyWindow(control);  // only the dialog's control is open
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.cbWndExtra = kDialogWindowExtra;
    wc.hInstance = instance;
    wc.lpszClassName = L"qlvRichTextHostDialog";
    RegisterClassW(&wc);
    HWND dialog = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 100, 420, 80, nullptr,
                                  nullptr, instance, nullptr);
    ASSERT_NE(dialog, nullptr);
    DialogRecord* record = CreateHostDialogRecord(dialog);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(SetDialogControlCount(record, 1));
    constexpr int kItem = 40;
    ASSERT_TRUE(AddDialogControl(record, kRichTextClassName, L"", WS_VISIBLE, 10, 10, 400, 40, 0, kItem, instance,
                                 0, 0));
    EXPECT_EQ(GetDialogControlKind(dialog, kItem), kSlotRichText);
    SendDialogControlMessage(dialog, kItem, kRtSetCodes, 1, LPARAM(L"Dear \\b7 reader"));
    const LRESULT n = SendDialogControlMessage(dialog, kItem, kRtGetCodes, 0, 0);
    std::wstring text(size_t(n > 0 ? n : 1), L'\0');
    SendDialogControlMessage(dialog, kItem, kRtGetCodes, 0, LPARAM(text.data()));
    EXPECT_STREQ(text.c_str(), L"Dear reader");
    DestroyHostDialogRecord(record);
    DestroyWindow(dialog);
    EXPECT_EQ(IsAnyListedWindowActive(), 0);
}

// A narrower control wraps its text anew: the same words reach further down.
TEST_F(RichTextControl, WrapsItsTextToItsWidth) {
    SetWindowPos(parent, nullptr, 0, 0, 420, 200, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(control, nullptr, 0, 0, 400, 180, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(control, kRtSetCodes, 0, LPARAM(L"one two three four five six seven eight nine ten"));
    int wide = -1, narrow = -1;
    EXPECT_GT(InkPixels(nullptr, &wide), 40);
    SetWindowPos(control, nullptr, 0, 0, 120, 180, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GT(InkPixels(L"rich_text_control_narrow.png", &narrow), 40);
    EXPECT_GT(narrow, wide + 20) << wide;
}

}  // namespace
