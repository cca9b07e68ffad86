// The main frame in this process: menus 900 and 2000 from the shipped
// language file, owner-drawn popup items with label and key text, the menu
// state when a popup opens, and a picture of the frame with a document.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "controls/scroll_bar.h"
#include "docmodel/document.h"
#include "services/application_record.h"
#include "shell/document_open.h"
#include "shell/frame_window.h"
#include "controls/key_table.h"
#include "shell/menus.h"
#include "shell/message_loop.h"
#include "shell/recent_files.h"
#include "services/settings.h"
#include "shell/shortcut_sets.h"
#include "controls/window_services.h"
#include "tests/shell/frame_fixture.h"
#include "tests/support/control_host.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "view/view_cursor.h"
#include "view/view_windows.h"

namespace {

// Drives a real frame by sending it the messages Windows would send, then reads the outcome back
// from the menu handles, the item records and the window itself. OpenPopup plays the user opening
// a popup; the frame brings key texts, check marks, grey state and recent entries up to date on
// that message, so a test changes state first, opens the popup next and asserts last. The tests
// work on the process-wide App() record and the fixture's frame, and the loading flag and the idle
// target are switched off again by the test that set them. The last test only walks the finished
// menus.
class FrameMenus : public RealFrameTest {
protected:
    // Asks by position because separators have no id of their own to ask by. A failed query also
    // answers false, the same as a plain item.
    static bool OwnerDrawn(HMENU menu, int position) {
        MENUITEMINFOW info = {sizeof info};
        info.fMask = MIIM_FTYPE;
        return GetMenuItemInfoW(menu, UINT(position), TRUE, &info) && (info.fType & MFT_OWNERDRAW);
    }
    // GetMenuState answers -1, with all bits set, for an id the menu lacks. A missing item
    // therefore reads as checked and, in Greyed, as grey, so an expected false also proves that
    // the item is there.
    static bool Checked(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
    static bool Greyed(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
    // The bar is fetched on each call, so the position counts in whichever menu the frame carries
    // at that moment. SendMessageW returns only after the frame has handled the message, so the
    // caller can look at the popup straight away.
    void OpenPopup(int position) {
        HMENU bar = GetMenu(frame);
        SendMessageW(frame, WM_INITMENUPOPUP, WPARAM(GetSubMenu(bar, position)), position);
    }
};

TEST_F(FrameMenus, PopupItemsAreOwnerDrawnWithLabelAndKeyText) {
    HMENU bar = GetMenu(frame);
    ASSERT_EQ(bar, App().frameMenu);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_FALSE(OwnerDrawn(bar, 0));  // the bar itself is the system's
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(GetMenuItemID(file, 0), 5601u);  // File starts with Open
    // Separators have the id 0 and are passed over here and in the later loop like it.
    for (int i = 0; i < GetMenuItemCount(file); ++i)
        if (GetMenuItemID(file, i) != 0) {
            EXPECT_TRUE(OwnerDrawn(file, i)) << i;
        }
    const MenuItemRecord* open = MenuRecordAt(file, 0);
    ASSERT_TRUE(open);
    EXPECT_STREQ(open->label, L"&Open...");
    EXPECT_EQ(open->keyText, nullptr);  // looked up when the popup opens
    OpenPopup(0);
    ASSERT_TRUE(open->keyText);
    EXPECT_STREQ(open->keyText, L"Ctrl+O");  // from the shortcut set, not the label
    wchar_t text[64];
    GetMenuEntryText(file, 0, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&Open...");

    // Drawn into a bitmap: label, key column and the highlighted item.
    const int count = GetMenuItemCount(file);
    // The bitmap is made from the frame's DC, because a new memory DC holds a one-pixel monochrome
    // bitmap and would give a monochrome copy. The height allows 40 pixels for each item.
    HDC screen = GetDC(frame);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 260, 40 * count);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all = {0, 0, 260, 40 * count};
    // A new bitmap has undefined contents, and the gaps left for items without a record are not
    // drawn by anyone else.
    FillRect(memory, &all, GetSysColorBrush(COLOR_MENU));
    int top = 0;
    for (int i = 0; i < count; ++i) {
        MenuItemRecord* record = MenuRecordAt(file, i);
        if (!record) {
            top += 8;
            continue;
        }
        // Width and height go in as 0, so the two checks below can pass only if the frame filled
        // them in.
        MEASUREITEMSTRUCT measure = {ODT_MENU, 0, GetMenuItemID(file, i), 0, 0, ULONG_PTR(record)};
        SendMessageW(frame, WM_MEASUREITEM, 0, LPARAM(&measure));
        EXPECT_GT(measure.itemWidth, 40u);
        EXPECT_GE(measure.itemHeight, 22u);
        // For a menu the window field carries the menu handle. Only the first item is drawn as
        // selected, and each rectangle starts where the measured height of the one before ended.
        DRAWITEMSTRUCT draw = {ODT_MENU, 0, GetMenuItemID(file, i), ODA_DRAWENTIRE, UINT(i == 0 ? ODS_SELECTED : 0),
                               HWND(file), memory, {0, top, 250, top + int(measure.itemHeight)}, ULONG_PTR(record)};
        EXPECT_EQ(SendMessageW(frame, WM_DRAWITEM, 0, LPARAM(&draw)), 1);
        top += int(measure.itemHeight);
    }
    EXPECT_TRUE(SaveDCAsPng(memory, 260, top, BuildOutputPath(L"frame_file_popup.png")));
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(frame, screen);
}

TEST_F(FrameMenus, DocumentMenuStateWhenPopupsOpen) {
    HWND child = OpenDocumentWindow(nullptr);
    ASSERT_TRUE(child);
    EXPECT_EQ(App().currentFrameMenu, App().documentMenu);
    // A maximised MDI child puts its system menu at the front of the frame's bar, which would
    // shift every position used below by one. Restoring the child keeps the popups at 2, 3 and 4.
    SendMessageW(App().mdiClientWindow, WM_MDIRESTORE, WPARAM(child), 0);
    HMENU bar = GetMenu(frame);
    ASSERT_EQ(bar, App().documentMenu);
    HMENU view = GetSubMenu(bar, 2), extras = GetSubMenu(bar, 3);
    ASSERT_TRUE(view && extras);

    OpenPopup(2);
    struct Check {
        UINT id;
        bool checked;
    } checks[] = {{5800, true}, {5801, false}, {5802, false}, {5803, false},
                  {5805, true}, {5806, false}, {5807, false}, {5811, false}};
    for (const Check& c : checks) EXPECT_EQ(Checked(view, c.id), c.checked) << c.id;
    EXPECT_NE(FindMenuItemPosition(view, 1217, nullptr), -1);

    View* v = ViewOfWindow(child);
    ASSERT_TRUE(v);
    // These values are written straight into the objects, so the menu learns of them only at the
    // next OpenPopup. The check then moves from 5800 to 5802 and from 5805 to 5811.
    v->document->viewMode = 2;
    v->zoom = 1500;
    App().stripFocusLocked = 1;
    OpenPopup(2);
    Check later[] = {{5800, false}, {5802, true}, {5805, false}, {5811, true}};
    for (const Check& c : later) EXPECT_EQ(Checked(view, c.id), c.checked) << c.id;
    EXPECT_EQ(FindMenuItemPosition(view, 1217, nullptr), -1);  // strip focus locked
    EXPECT_FALSE(Greyed(view, 1216));                          // the item after it keeps its own state

    // Without the thesaurus file its item goes; the others stay enabled.
    OpenPopup(3);
    EXPECT_EQ(FindMenuItemPosition(extras, 6223, nullptr), -1);
    EXPECT_FALSE(Greyed(extras, 1261));

    // While a document loads every item of an opened popup is grey.
    SetDocumentLoading(true);
    OpenPopup(0);
    HMENU file = GetSubMenu(bar, 0);
    for (int i = 0; i < GetMenuItemCount(file); ++i)
        if (GetMenuItemID(file, i) != 0) {
            EXPECT_TRUE(Greyed(file, GetMenuItemID(file, i))) << i;
        }
    // Clearing the flag is followed by another opening, since the grey state is worked out when a
    // popup opens.
    SetDocumentLoading(false);
    OpenPopup(0);
    EXPECT_FALSE(Greyed(file, 5601));

    // Window-list entries (as the MDI client adds them, plain) become
    // owner-drawn when their popup opens.
    HMENU windows = GetSubMenu(bar, 4);
    AppendMenuW(windows, MF_STRING, 31101, L"&2 notes.rtf");
    const int last = GetMenuItemCount(windows) - 1;
    EXPECT_FALSE(OwnerDrawn(windows, last));
    OpenPopup(4);
    EXPECT_TRUE(OwnerDrawn(windows, last));
    ASSERT_TRUE(MenuRecordAt(windows, last));
    EXPECT_STREQ(MenuRecordAt(windows, last)->label, L"&2 notes.rtf");
    FreeMenuItemData(windows, 31101, MF_BYCOMMAND);

    SendMessageW(frame, WM_COMMAND, 1216, 0);
    // RDW_UPDATENOW paints before the call returns, so the copy below does not catch a
    // half-painted frame.
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    RECT r;
    GetWindowRect(frame, &r);
    HDC screen = GetDC(frame);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The window DC takes in the caption, menu bar and borders, with its origin at the window's
    // corner. The DC from GetDC covers just the client area.
    HDC windowDC = GetWindowDC(frame);
    EXPECT_TRUE(BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, windowDC, 0, 0, SRCCOPY));
    ReleaseDC(frame, windowDC);
    EXPECT_TRUE(SaveDCAsPng(memory, r.right - r.left, r.bottom - r.top, BuildOutputPath(L"frame_document.png")));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(frame, screen);

    // After the last document window the frame's own menu is back.
    SendMessageW(frame, WM_COMMAND, 1234, 0);
    EXPECT_EQ(GetMenu(frame), App().frameMenu);
}

}  // namespace

namespace {

int gIdleCalls = 0;

// The third 1124 message takes the target away, which ends the frame's idle round. The counter
// grows only for that message, because the left side of the condition is tested first.
LRESULT CALLBACK CountIdle(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == 1124 && ++gIdleCalls >= 3) SetIdleMessageTarget(nullptr);
    return m == 1124 ? 0 : DefWindowProcW(w, m, wp, lp);
}

}  // namespace

// Only the first frame window runs through the palette procedure, which
// keeps the idle work going while a menu is open.
TEST_F(FrameMenus, OnlyTheFirstFrameIsSubclassed) {
    EXPECT_EQ(GetSubclassedFrame(), frame);
    // A subclassed window has a procedure other than its class's. The second frame, of the same
    // class, must still have the class's own.
    EXPECT_NE(GetWindowLongPtrW(frame, GWLP_WNDPROC), GetClassLongPtrW(frame, GCLP_WNDPROC));
    HWND second = CreateWindowLogged(kFrameClassName, L"Second", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                                     App().instance, nullptr);
    ASSERT_TRUE(second);
    EXPECT_EQ(GetWindowLongPtrW(second, GWLP_WNDPROC), GetClassLongPtrW(second, GCLP_WNDPROC));
    EXPECT_EQ(GetSubclassedFrame(), frame);
    DestroyWindow(second);

    WNDCLASSW wc = {};
    wc.lpfnWndProc = CountIdle;
    wc.hInstance = App().instance;
    wc.lpszClassName = L"QlvTestIdleCounter";
    RegisterClassW(&wc);
    HWND target = CreateWindowW(L"QlvTestIdleCounter", L"", 0, 0, 0, 1, 1, nullptr, nullptr, App().instance, nullptr);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    gIdleCalls = 0;
    SetIdleMessageTarget(target);
    EXPECT_EQ(SendMessageW(frame, WM_ENTERIDLE, MSGF_MENU, 0), 0);
    EXPECT_EQ(gIdleCalls, 3);
    // The third call has already cleared the target. If fewer came, this keeps the frame from
    // holding the handle of a destroyed window.
    SetIdleMessageTarget(nullptr);
    DestroyWindow(target);
}

// An opened file joins the File menu's recent entries, which open it again.
TEST_F(FrameMenus, TheFileMenuListsTheFilesOpenedLast) {
    // The path is set before the count is loaded, so that the settings come from the scratch
    // folder.
    SetSettingsFilePath(folder.File(L"qlvconfig.ini").c_str());
    LoadRecentFileCount();
    const std::wstring path = folder.File(L"notes.txt");
    WriteBytesFile(path, {'p', 'l', 'a', 'i', 'n', ' ', 'w', 'o', 'r', 'd', 's'});
    ASSERT_TRUE(OpenDocumentWindow(path.c_str()));
    CloseAllDocumentWindows();
    // With no child left, the window found after the menu command can only be the one it opened.
    ASSERT_FALSE(GetWindow(App().mdiClientWindow, GW_CHILD));
    OpenPopup(0);
    HMENU file = GetSubMenu(GetMenu(frame), 0);
    const int at = FindMenuItemPosition(file, 1020, nullptr);
    // Position 0 belongs to Open, and a missing entry would give -1, so both fail here.
    ASSERT_GE(at, 1);
    wchar_t label[200] = L"";
    GetMenuEntryText(file, UINT(at), label, 200, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(label).substr(0, 3), L"&1 ");
    EXPECT_TRUE(OwnerDrawn(file, at));
    OpenPopup(0);  // built anew, not twice
    // One file was opened, so 1020 is the only entry; a 1021 would mean that the second opening
    // had added it again.
    EXPECT_EQ(FindMenuItemPosition(file, 1021, nullptr), -1);
    SendMessageW(frame, WM_COMMAND, 1020, 0);
    HWND again = GetWindow(App().mdiClientWindow, GW_CHILD);
    ASSERT_TRUE(again);
    wchar_t title[100] = L"";
    GetWindowTextW(again, title, 100);
    EXPECT_NE(std::wstring(title).find(L"notes.txt"), std::wstring::npos) << title;
    CloseAllDocumentWindows();
    FlushIniFiles();
    SetSettingsFilePath(L"");
}

// Within each popup of both menu bars no two items share their mnemonic
// letter: with two, the letter only moves between them and runs neither.
TEST_F(FrameMenus, NoTwoItemsOfAPopupShareTheirLetter) {
    HWND child = OpenDocumentWindow(nullptr);
    ASSERT_TRUE(child);
    for (HMENU bar : {App().frameMenu, App().documentMenu}) {
        ASSERT_TRUE(bar);
        // Serves as a work list: submenus found during the scan are appended, and the loop reads
        // the size anew each time, so nested popups get their turn too.
        std::vector<std::pair<HMENU, std::wstring>> popups;
        for (int i = 0; i < GetMenuItemCount(bar); ++i)
            if (HMENU sub = GetSubMenu(bar, i)) popups.push_back({sub, L"bar item " + std::to_wstring(i)});
        for (size_t p = 0; p < popups.size(); ++p) {
            // The handle is copied out because push_back below may move the vector's elements.
            HMENU menu = popups[p].first;
            // Starts empty for each popup, since the same letter may be used again in another one.
            std::map<wchar_t, std::wstring> letters;
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                wchar_t text[301] = L"";
                GetMenuEntryText(menu, UINT(i), text, 301, MF_BYPOSITION);
                if (HMENU sub = GetSubMenu(menu, i)) popups.push_back({sub, text});
                // A doubled ampersand shows as a plain one and marks no letter. In "R&&D &Tools"
                // the search steps over the pair, goes on at D and stops before T, giving 't'.
                const wchar_t* amp = text;
                while ((amp = wcschr(amp, L'&')) && amp[1] == L'&') amp += 2;
                if (!amp || !amp[1]) continue;
                // Windows matches mnemonics without regard to case, so "&Open" and "&outline"
                // would clash.
                const wchar_t letter = wchar_t(towlower(amp[1]));
                // When the letter is taken, emplace leaves the map as it was and points to the
                // earlier item, whose text the failure message then shows beside the new one.
                const auto [at, added] = letters.emplace(letter, text);
                EXPECT_TRUE(added) << "in " << std::string(popups[p].second.begin(), popups[p].second.end()) << ": \""
                                   << std::string(at->second.begin(), at->second.end()) << "\" and \""
                                   << std::string(text, text + wcslen(text)) << "\"";
            }
        }
    }
}
