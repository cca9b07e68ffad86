/*
 * Runs the program's main window: its messages and commands, its menus, the MDI client inside it
 * and the command lines handed to it. FrameWndProc sees a message first and passes what it does
 * not finish to FrameCommonProc, which ends in DefFrameProcW. A command passes
 * DispatchFrameCommand and, unless handled there, HandleFrameCommand, which sends it to the active
 * document window. Texts that travel with posted messages wait in maps under a number, and the
 * receiver takes them out. Command lines that come before start-up is complete are queued in the
 * application record until RunQueuedCommandLines.
 */
#include "shell/frame_window.h"
#include "shell/templates_new_document.h"

#include <shellapi.h>

#include <cstdlib>
#include <cwchar>
#include <map>
#include <vector>

#include "controls/button_popup_hold.h"
#include "controls/control_painters.h"
#include "controls/dialog_record.h"
#include "controls/strip_commands.h"
#include "controls/strip_customise.h"
#include "controls/tool_tip.h"
#include "dialogs/bound_dialog.h"
#include "docmodel/font_table.h"
#include "graphics/smoothed_text.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "dialogs/graphics/printer_chooser.h"
#include "graphics/printer_devices.h"
#include "view/format_strip_lists.h"
#include "view/view_device_contexts.h"
#include "view/view_status.h"
#include "ole/ole_app_state.h"
#include "ole/ole_client_site.h"
#include "pictures/picture_packing.h"
#include "controls/strip_window.h"
#include "dialogs/message_box.h"
#include "controls/tool_user_buttons.h"
#include "shell/about_splash.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "shell/command_line.h"
#include "services/debug_log.h"
#include "shell/document_activation.h"
#include "shell/document_open.h"
#include "controls/frame_strips.h"
#include "services/help_context.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"
#include "shell/menu_state.h"
#include "shell/message_loop.h"
#include "shell/open_dialog.h"
#include "shell/startup.h"
#include "shell/typing_language.h"
#include "shell/menus.h"
#include "shell/recent_files.h"
#include "controls/window_services.h"
#include "view/clipboard_state.h"
#include "view/view_cursor.h"
#include "view/view_strip_states.h"

namespace {

constexpr size_t kMaxQueuedCommandLines = 40;
constexpr int kCommandOpen = 5601;
constexpr int kCommandOpenInWordProcessor = 5622;
constexpr int kCommandNewDocument = 5600;
constexpr int kCommandChoosePrinter = 5615;
// The question before the update page opens, with its "don't ask again" box.
constexpr int kUpdateCheckTemplate = 11628;
// Command lines waiting for their kMessageRunCommandLine; the key is the message's lParam. An
// entry leaves when the message is handled or could not be posted.
std::map<LPARAM, std::wstring> gPostedTexts;
LPARAM gNextPostedText = 1;
// Texts of message 1148, numbered above the text ids.
constexpr uintptr_t kFirstMessageTextNumber = 0x10000;
std::map<uintptr_t, std::wstring> gMessageTexts;
uintptr_t gNextMessageText = kFirstMessageTextNumber;
// The MDI client's procedure before WM_CREATE replaced it; MdiClientSubclassProc passes every
// message on to it.
WNDPROC gMdiClientClassProc = nullptr;

// A text argument of 1148 kept under a number; ids pass as they are.
uintptr_t KeepMessageText(uintptr_t argument) {
    // Windows keeps the lowest 64 KB of addresses unmapped, so a value below 0x10000 cannot be a
    // string pointer and is taken as a text id.
    if (argument < kFirstMessageTextNumber) return argument;
    // Numbering starts again before it leaves the positive 32-bit range.
    if (gNextMessageText > 0x7FFFFFFF) gNextMessageText = kFirstMessageTextNumber;
    const uintptr_t number = gNextMessageText++;
    // The text is copied, so the caller's buffer may go as soon as the call returns. The first
    // text gets number 0x10000, the next 0x10001.
    gMessageTexts[number] = reinterpret_cast<const wchar_t*>(argument);
    return number;
}

// False for a number this process did not queue (or queued and showed).
bool TakeMessageText(uintptr_t argument, std::wstring* text) {
    // A text id needs no lookup: the answer is true and `*text` stays untouched.
    if (argument < kFirstMessageTextNumber) return true;
    auto it = gMessageTexts.find(argument);
    if (it == gMessageTexts.end()) return false;
    *text = std::move(it->second);
    // Taken out with the lookup, so a number works once; a second message with it finds nothing.
    gMessageTexts.erase(it);
    return true;
}

void ShowPostedMessage(uintptr_t textArgument, uintptr_t titleArgument) {
    std::wstring text, title;
    // Both are taken before either result is tested, so one unknown number does not leave the
    // other's text behind in the map.
    const bool textKnown = TakeMessageText(textArgument, &text);
    const bool titleKnown = TakeMessageText(titleArgument, &title);
    if (!textKnown || !titleKnown) return;
    // The pointers lead into the local strings, which live until the message box has closed.
    const uintptr_t textShown = textArgument < kFirstMessageTextNumber ? textArgument : uintptr_t(text.c_str());
    const uintptr_t titleShown = titleArgument < kFirstMessageTextNumber ? titleArgument : uintptr_t(title.c_str());
    // The title decides the icon: the error title's id brings the hand, any other title the
    // information sign.
    const uint32_t icon = titleArgument == kTextErrorTitle ? MB_ICONHAND : MB_ICONINFORMATION;
    ShowMessageBox(GetFocus(), textShown, titleShown, MB_OK | icon);
}

// The system settings changed: looks, colours, wheel and menu font anew.
void ReloadSystemSettings() {
    ApplicationRecord& app = App();
    DetectUiTheme();
    // The views are refreshed only when the country settings report a change.
    if (ReloadCountrySettings()) RefreshAllViews();
    InitStockObjects();
    app.wheelScrollLines = GetWheelScrollLines();
    // The old font goes before its handle is overwritten, otherwise it could no longer be freed.
    if (app.menuFont) DestroyFontObject(app.menuFont);
    app.menuFont = CreateMenuFont();
    // The painters' state bits above the style stay as they are.
    const int paintState = app.uiStyle & ~0x3FF;
    StartMenus();
    // Puts back the bits above the low ten whatever StartMenus left in the field. With uiStyle
    // 0xC05 before, 0xC00 was kept and is joined to the new style.
    app.uiStyle |= paintState;
}

bool NamesWindowsSection(LPARAM lParam) {
    const auto* section = reinterpret_cast<const wchar_t*>(lParam);
    // A null section means the sender named none, so it counts as a match; names compare without
    // regard to case.
    return !section || _wcsicmp(section, L"Windows") == 0;
}

// DockFrameStrips cuts the rectangle down to what the docked strips leave, and the MDI client
// fills the rest.
void LayoutFrame(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    DockFrameStrips(&client);
    if (App().mdiClientWindow) {
        MoveChildWindow(App().mdiClientWindow, client.left, client.top, client.right - client.left,
                        client.bottom - client.top, SWP_NOZORDER | SWP_NOACTIVATE);
        // After the move, because mode 1 takes its far corner from the MDI client's size.
        AdvanceDocumentRect(&App().nextDocumentRect, 1);
    }
}

LRESULT DefaultFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // DefFrameProcW takes the MDI client as well, since it handles the window list's commands and
    // the children's activation through it.
    return DefFrameProcW(window, App().mdiClientWindow, message, wParam, lParam);
}

// Reached from FrameCommonProc with the commands DispatchFrameCommand let through. The message
// still goes to DefFrameProcW afterwards, which acts on the window list's own ids.
void HandleFrameCommand(HWND window, int command, LPARAM control, int notify) {
    HWND active = ActiveDocumentWindow();
    View* view = active ? ViewOfWindow(active) : nullptr;
    // Opening goes into the active document, or into a new window.
    if (command == kCommandOpen) {
        OpenFilesCommand(window, view ? view->document : nullptr, view);
        return;
    }
    if (command == kCommandOpenInWordProcessor) {
        if (view) EditInWordProcessor(active, view->document, view);
        return;
    }
    // A new document from the default template, with a window or without.
    if (command == kCommandNewDocument) {
        NewFromDefaultTemplate(view, 0);
        return;
    }
    if (active) {
        // A command taken by the edit mode ends here and is not sent to the document window.
        if (RunEditModeCommand(view, command)) return;
        // The Standard strip's clipboard buttons work on the document.
        command = EditCommandAsDocumentCommand(command);
        SendMessageW(active, WM_COMMAND, MAKEWPARAM(command, notify), control);
    } else if (command == kCommandChoosePrinter) {
        // With no document open, choosing the printer is the one remaining command the frame
        // carries out itself; others go on to the default handling only.
        ChooseOutputDevice(window, 0);
    }
}

// The frame's own commands; true when handled without forwarding. A
// forwarded command may come back changed in `*forwarded`.
bool DispatchFrameCommand(HWND window, int* forwarded, int notify) {
    // The tests below use the command as it came; changes go only into `*forwarded`.
    const int command = *forwarded;
    HWND client = App().mdiClientWindow;
    HWND active = ActiveDocumentWindow();
    // The document window learns of every command before it runs.
    if (active) SendMessageW(active, kMessageCommandComing, WPARAM(command), 0);
    // A strip's own notices come with its id as the command.
    if (HandleStripFrameCommand(window, command, notify)) return true;
    if (command >= 1270 && command <= 1288) {
        // The strip of the slot shows or hides; the document window hears
        // of it as the strip-focus command.
        ToggleStripSlot(command);
        *forwarded = 1217;
        // Returns before the switch, so the forwarded 1217 reaches the document window without the
        // FocusFirstStrip that a real 1217 runs.
        return false;
    }
    // Tested before the switch, so an id that belongs to a user button never reaches the cases
    // below.
    if (GetUserButton(command)) {
        RunUserButton(command);
        return true;
    }
    switch (command) {
        case kCommandCustomiseStrips: {
            const ApplicationRecord& app = App();
            // The contexts of both words together; when neither has a bit set, the dialog is
            // opened with 32.
            const uint16_t context = uint16_t(app.stripContextAll | app.stripContextAny);
            RunStripCustomiseDialog(window, context ? context : 32, nullptr);
            return true;
        }
        case 1208: ShowContextHelp(window, 1); return true;
        case 1240: ShowContextHelp(window, 11); return false;
        case 1242:
        case 1243: {
            // The help is shown with the command as its context, and the earlier context comes
            // back at once. False lets the command go on to the document window too.
            const int previous = SetHelpContext(command);
            ShowContextHelp(window, 1);
            SetHelpContext(previous);
            return false;
        }
        case 1247: ShowContextHelp(window, 261); return false;
        case 1257: {
            // The help pages open in the program registered for HTML files.
            wchar_t index[300];
            GetHtmlHelpFolder(index);
            // wcsncat writes a terminator beyond its count, so the count is one less than the room
            // left: after a folder of 40 characters, 299 - 40 = 259 more fit into the 300.
            wcsncat(index, L"index.htm", 299 - wcslen(index));
            if (GetFileAttributesW(index) != INVALID_FILE_ATTRIBUTES)
                ShellExecuteW(window, L"open", index, nullptr, nullptr, SW_SHOWNORMAL);
            return false;
        }
        case 1209: ShowWindow(window, SW_RESTORE); return true;
        case 1210: if (active) SendMessageW(client, WM_MDIRESTORE, WPARAM(active), 0); return true;
        case 1211: SendMessageW(client, WM_MDINEXT, WPARAM(active), 0); return true;
        // A nonzero lParam asks the MDI client for the previous child, so 1212 steps the opposite
        // way from 1211.
        case 1212: SendMessageW(client, WM_MDINEXT, WPARAM(active), 1); return true;
        case 1213: ShowWindow(window, SW_MINIMIZE); return true;
        case 1214: if (active) ShowWindow(active, SW_MINIMIZE); return true;
        case 1215: ShowWindow(window, SW_MAXIMIZE); return true;
        case 1216: if (active) SendMessageW(client, WM_MDIMAXIMIZE, WPARAM(active), 0); return true;
        case 1217:
        case 1219:
            // Nothing while the strip focus is locked; else on to the window,
            // 1219 as 1217.
            if (App().stripFocusLocked) return true;
            if (command == 1217) FocusFirstStrip(window);
            *forwarded = 1217;
            return false;
        // Posted, so this command has returned before the closing starts.
        case 1225: PostMessageW(window, WM_CLOSE, 0, 0); return true;
        case 1245: RunAboutDialog(window); return true;
        case 1261: {
            // Asked first unless the user said not to ask again.
            const bool ask = App().updateCheck != 0;
            uint16_t dontAsk = 0;
            // Any answer but OK leaves here, with the setting unchanged and no page opened.
            if (ask && ShowNoticeDialog(window, kUpdateCheckTemplate, TEXT_ID(16001), &dontAsk) != IDOK) return true;
            // Stays 1 only when the question was asked and its box left unticked. Once 0, it
            // remains 0 here and later calls open the page without asking.
            App().updateCheck = ask && !dontAsk ? 1 : 0;
            wchar_t address[600];
            BuildUpdateCheckAddress(address, 600);
            ShellExecuteW(window, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
            return true;
        }
        case 1020: case 1021: case 1022: case 1023: case 1024:
        case 1025: case 1026: case 1027: case 1028: case 1029: {
            // A recent file opens again (or its window comes forward).
            View* view = active ? ViewOfWindow(active) : nullptr;
            // The command id itself tells which recent file is meant; with no active window the
            // document is null.
            OpenRecentFileOfCommand(view ? view->document : nullptr, command);
            return true;
        }
        case 1230: SendMessageW(client, WM_MDICASCADE, 0, 0); return true;
        case 1231: TileDocumentWindows(false); return true;
        case 1232: TileDocumentWindows(true); return true;
        case 1233: SendMessageW(client, WM_MDIICONARRANGE, 0, 0); return true;
        case 1234: CloseAllDocumentWindows(); return true;
        default: return false;
    }
}

// The dialog or box a modal loop of this thread runs: the visible top-level
// dialog window still enabled (one it opened in turn disables it), the
// highest first.
BOOL CALLBACK FindEnabledDialog(HWND window, LPARAM found) {
    if (!IsDialogWindow(window) || !IsWindowVisible(window) || !IsWindowEnabled(window) ||
        (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    // FALSE ends the enumeration, so the first window that fits is the one reported.
    return FALSE;
}

// While a modal box or dialog disables the frame, it goes back over the
// frame that was raised (and, when the frame was activated, takes the
// activation: it is the only window that takes input then).
void RaiseModalPopup(HWND frame, bool activate) {
    // An enabled frame is not waiting for a modal window, so there is nothing to raise.
    if (IsWindowEnabled(frame)) return;
    HWND popup = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindEnabledDialog, reinterpret_cast<LPARAM>(&popup));
    // Only the stacking order changes, not place or size. SWP_NOACTIVATE keeps the focus where it
    // is when the frame was merely raised.
    if (popup) SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | (activate ? 0 : SWP_NOACTIVATE));
}

}  // namespace

HWND ActiveDocumentWindow() {
    if (!App().mdiClientWindow) return nullptr;
    // Null while no document window is open, so callers test the result.
    return HWND(SendMessageW(App().mdiClientWindow, WM_MDIGETACTIVE, 0, 0));
}

namespace {
// While set, WM_NCACTIVATE changes the frame's state without painting its caption.
bool gFrameFirstShow = false;
}  // namespace

void SetFrameFirstShow(bool showing) { gFrameFirstShow = showing; }

// The counterpart of sending the frame WM_SETREDRAW with FALSE, as PlaceActiveDocumentWindow does.
void EndFrameRedraw() {
    HWND frame = App().frameWindow;
    if (!frame) return;
    SendMessageW(frame, WM_SETREDRAW, TRUE, 0);
    // Drops the painting the frame itself has pending; the windows on it are then invalidated one
    // by one.
    ValidateRect(frame, nullptr);
    // What lies on the frame shows again: the strips, the document windows.
    const ApplicationRecord& app = App();
    for (int i = 0; i < app.stripCount; ++i)
        if (app.stripShown[i] && app.stripWindow[i]) InvalidateRect(app.stripWindow[i], nullptr, TRUE);
    if (App().mdiClientWindow)
        RedrawWindow(App().mdiClientWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void TileDocumentWindows(bool horizontal) {
    const ApplicationRecord& app = App();
    // A minimised frame has no area to share out, so its windows are left alone.
    if (!app.frameWindow || IsIconic(app.frameWindow) || !app.mdiClientWindow) return;
    SendMessageW(app.mdiClientWindow, WM_MDITILE, horizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
}

// With `keep` the active window holds its place and only its show state changes; otherwise it
// fills the MDI client and `rect` is set to that area. Either way `rect` comes back with its
// corner moved one step on.
void PlaceActiveDocumentWindow(RECT* rect, bool keep, int show) {
    const ApplicationRecord& app = App();
    if (!app.frameWindow || !app.mdiClientWindow) return;
    // Drawing stops only after the checks above, so every path that stops it also reaches
    // EndFrameRedraw.
    SendMessageW(app.frameWindow, WM_SETREDRAW, FALSE, 0);
    RECT client = {};
    if (!keep) {
        // The others share the client side by side; the active one takes it all.
        ShowWindow(app.mdiClientWindow, SW_HIDE);
        TileDocumentWindows(false);
        GetClientRect(app.mdiClientWindow, &client);
        if (rect) *rect = client;
    }
    if (HWND active = ActiveDocumentWindow()) {
        if (!keep) MoveWindow(active, client.left, client.top, client.right - client.left, client.bottom - client.top,
                              TRUE);
        ShowWindow(active, show);
    }
    if (rect) {
        // With a caption height of 23 the step is 25, and a rectangle from (0,0) then starts at
        // (25,25). Its right and bottom edges stay.
        const int step = GetSystemMetrics(SM_CYCAPTION) + 2;
        rect->left += step;
        rect->top += step;
    }
    EndFrameRedraw();
}

namespace {

// A null `menu` stands for the frame's own menu. `currentFrameMenu` remembers what is on the
// frame, so putting on the same menu again sends and draws nothing.
void PutMenuOnFrame(HMENU menu, HMENU windowPopup, int helpBase, bool drawMenuBar) {
    ApplicationRecord& app = App();
    if (menu && menu != app.currentFrameMenu) {
        // The MDI client swaps the menu itself so that it can move its list of open windows into
        // `windowPopup`.
        if (app.mdiClientWindow) SendMessageW(app.mdiClientWindow, WM_MDISETMENU, WPARAM(menu), LPARAM(windowPopup));
        app.currentFrameMenu = menu;
        // WM_MDISETMENU does not redraw the bar, so without this call the old one would stay on
        // screen.
        if (app.frameWindow && drawMenuBar) DrawMenuBar(app.frameWindow);
    } else if (!menu && app.frameMenu && app.currentFrameMenu != app.frameMenu) {
        if (app.mdiClientWindow)
            SendMessageW(app.mdiClientWindow, WM_MDISETMENU, WPARAM(app.frameMenu), LPARAM(app.windowMenu));
        app.currentFrameMenu = app.frameMenu;
        if (app.frameWindow && drawMenuBar) DrawMenuBar(app.frameWindow);
        // No document window is left: the status line names no page.
        ClearPositionStatus();
    }
    // Set on every call, also when the menu was already in place.
    SetMenuHelpBase(helpBase);
}

}  // namespace

void SetFrameMenu(HMENU menu, HMENU windowPopup, int helpBase) { PutMenuOnFrame(menu, windowPopup, helpBase, true); }

// For a caller that draws the menu bar itself later.
void SetFrameMenuUndrawn(HMENU menu, HMENU windowPopup, int helpBase) {
    PutMenuOnFrame(menu, windowPopup, helpBase, false);
}

bool ReadHandOverText(const COPYDATASTRUCT* data, std::wstring* text) {
    // Only data with this program's tag counts; false leaves `*text` as it was and the message to
    // the default handling.
    if (!data || data->dwData != kHandOverTag || !data->lpData) return false;
    const DWORD bytes = data->cbData;
    // The text comes in two-byte units with a terminator, so an odd size or one below 2 cannot be
    // one.
    if (bytes < 2 || bytes % 2) return false;
    const auto* units = static_cast<const wchar_t*>(data->lpData);
    const size_t count = bytes / 2;
    // The last unit has to be the terminator: "ab" arrives as 6 bytes, which makes count 3 and
    // units[2] zero. A lone terminator is accepted and gives an empty text.
    if (units[count - 1] != 0) return false;
    // An earlier zero ends the text there.
    text->assign(units, wcsnlen(units, count));
    return true;
}

void PostHandOverText(HWND frame, const std::wstring& text) {
    const LPARAM number = gNextPostedText++;
    // Stored before posting, because the message carries only the number. If the post fails the
    // entry is removed again, since no message will come to fetch it.
    gPostedTexts[number] = text;
    if (!PostMessageW(frame, kMessageRunCommandLine, 0, number)) gPostedTexts.erase(number);
}

// False for a number that is not waiting; each text can be taken once.
bool TakePostedHandOverText(LPARAM number, std::wstring* text) {
    auto it = gPostedTexts.find(number);
    if (it == gPostedTexts.end()) return false;
    *text = std::move(it->second);
    gPostedTexts.erase(it);
    return true;
}

void RunOrQueueCommandLine(const std::wstring& text) {
    if (App().startupComplete) {
        ExecuteCommandLineText(text.c_str());
        return;
    }
    ApplicationRecord& app = App();
    // Once 40 lines wait, further ones are dropped.
    if (app.queuedCommandCount >= int(kMaxQueuedCommandLines)) return;
    // The record owns the copy until RunQueuedCommandLines frees it. The count grows only when the
    // copy was made, so the slots below it hold no null.
    if (wchar_t* copy = _wcsdup(text.c_str())) app.queuedCommands[app.queuedCommandCount++] = copy;
}

void RunQueuedCommandLines() {
    // Taken out first: a command line may queue or run others.
    ApplicationRecord& app = App();
    std::vector<std::wstring> queued;
    for (int i = 0; i < app.queuedCommandCount; ++i) {
        queued.emplace_back(app.queuedCommands[i]);
        // Fits the _wcsdup that made the copy.
        free(app.queuedCommands[i]);
        app.queuedCommands[i] = nullptr;
    }
    // Reset before the first line runs, so lines queued meanwhile start at slot 0 and are not cut
    // off afterwards.
    app.queuedCommandCount = 0;
    for (const std::wstring& text : queued) ExecuteCommandLineText(text.c_str());
}

int QueuedCommandLineCount() { return App().queuedCommandCount; }

// Asks and closes nothing: each child gets WM_QUERYENDSESSION, and the first 0 ends the round with
// 0. No client or no child means 1.
int QueryCloseAllDocuments() {
    HWND client = App().mdiClientWindow;
    if (!client) return 1;
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (!SendMessageW(c, WM_QUERYENDSESSION, 0, 0)) return 0;
    return 1;
}

// A snapshot in stacking order, topmost first; handles in it may be gone by the time a caller
// reaches them.
std::vector<HWND> CollectDocumentWindows() {
    std::vector<HWND> windows;
    HWND client = App().mdiClientWindow;
    if (!client) return windows;
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t className[8] = L"";
        GetClassNameW(c, className, 8);
        // Class names that begin with # belong to the system, such as the icon title (#32772) the
        // MDI client makes for a minimised child. The first character decides, so a longer name
        // cut to the buffer does no harm.
        if (className[0] != L'#') windows.push_back(c);
    }
    return windows;
}

// Sent and not posted, so every window has handled the message when this returns.
void BroadcastToDocumentWindows(UINT message, WPARAM wParam, LPARAM lParam) {
    // Collected first: a window may go while it handles the message.
    for (HWND c : CollectDocumentWindows())
        if (IsWindow(c)) SendMessageW(c, message, wParam, lParam);
}

void CloseAllDocumentWindows() {
    // A nonzero answer to SC_CLOSE stops the round, and the windows not yet reached stay open.
    for (HWND c : CollectDocumentWindows())
        if (SendMessageW(c, WM_SYSCOMMAND, SC_CLOSE, 0)) break;
}

// Shows a message box later, from the frame's message loop, so the caller does not wait for it.
// Each argument is a text id or a string; ShowPostedMessage takes the strings out again on
// arrival.
void PostFrameMessage(uintptr_t text, uintptr_t title) {
    HWND frame = App().frameWindow;
    const uintptr_t textNumber = KeepMessageText(text), titleNumber = KeepMessageText(title);
    if (frame && PostMessageW(frame, kMessageShowMessage, WPARAM(textNumber), LPARAM(titleNumber))) return;
    // With no frame, or when posting failed, no message will fetch the texts, so they are taken
    // out here.
    std::wstring dropped;
    TakeMessageText(textNumber, &dropped);
    TakeMessageText(titleNumber, &dropped);
}

void SetPendingErrorText(int textId) { App().pendingErrorText = textId; }
int GetPendingErrorText() { return App().pendingErrorText; }

LRESULT CALLBACK MdiClientSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The Alt key takes the tool tip away, and the mouse over the MDI client clears the item text
    // on the strips; the message then goes on unchanged.
    if (message == WM_SYSKEYDOWN) HideToolTip(0, false);
    else if (message == WM_MOUSEMOVE) SetItemTextOnStrips(1, 0, 0);
    return CallWindowProcW(gMdiClientClassProc, window, message, wParam, lParam);
}

// The second stage after FrameWndProc. A case that breaks still gets the default handling; one
// that returns does not.
LRESULT FrameCommonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_WININICHANGE:
            // Done for every settings change, while the metrics and menus below follow only for
            // the "Windows" section or an unnamed one.
            ForgetScreenSettings();
            if (!NamesWindowsSection(lParam)) break;
            InitScreenMetrics(window);
            // Both menus anew; the active window puts its menu back on.
            RebuildMenus();
            break;
        case WM_DEVMODECHANGE:
            SelectOutputDevice(nullptr, -1, nullptr);
            break;
        case WM_FONTCHANGE:
            // The cache is emptied before the document windows hear of the change, so they do not
            // pick up the old fonts.
            FlushFontCache(nullptr);  // every document's fonts
            MarkInstalledFontsChanged();
            BroadcastToDocumentWindows(message, wParam, lParam);
            break;
        case WM_TIMECHANGE:
            BroadcastToDocumentWindows(message, wParam, lParam);
            break;
        case WM_COPYDATA: {
            std::wstring text;
            // Data that is not a hand-over text is left to the default handling, so the sender
            // does not get the 1.
            if (!ReadHandOverText(reinterpret_cast<const COPYDATASTRUCT*>(lParam), &text)) break;
            // The sender waits for the answer: the lines run once it has it.
            PostHandOverText(window, text);
            return 1;
        }
        case WM_INPUTLANGCHANGEREQUEST:
            // Breaks on purpose: the default handling is what accepts the change of keyboard
            // language.
            SetTypingLanguageFromKeyboard(LOWORD(lParam));
            break;
        case WM_DISPLAYCHANGE:
            ForgetScreenSettings();
            // The new depth, and the budget again from the user's setting.
            InitPictureMemoryBudget(1);
            LoadPictureMemoryBudget();
            break;
        case WM_COMMAND:
            HandleFrameCommand(window, LOWORD(wParam), lParam, HIWORD(wParam));
            break;
        case WM_RENDERFORMAT:
            HandleFrameClipboardMessage(message, wParam);
            return 0;
        case kMessageRunCommandLine: {
            std::wstring text;
            // Goes through the queue test again, as the message may arrive while start-up is still
            // running.
            if (TakePostedHandOverText(lParam, &text)) RunOrQueueCommandLine(text);
            return 0;
        }
        default:
            break;
    }
    return DefaultFrame(window, message, wParam, lParam);
}

LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ApplicationRecord& app = App();
    switch (message) {
        case WM_CREATE: {
            // The system numbers the document windows from 31100 on, the second being 31101, and
            // these ids come back as commands from the window list. The popup for that list is
            // read from the record here, so it has to be there before the frame is created.
            CLIENTCREATESTRUCT ccs = {app.windowMenu, 31100};
            RECT rc;
            GetClientRect(window, &rc);
            app.mdiClientWindow = CreateWindowLogged(L"MDICLIENT", nullptr, 0x56300000, 0, 0, rc.right, rc.bottom,
                                                     window, HMENU(1), app.instance, &ccs);
            // Without the MDI client no document window can exist, so the program ends.
            if (!app.mdiClientWindow) ExitApplication(1);
            gMdiClientClassProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                app.mdiClientWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MdiClientSubclassProc)));
            return 0;
        }
        case WM_RENDERALLFORMATS: HandleFrameClipboardMessage(message, wParam); return 0;
        case WM_NCACTIVATE:
            // -1: the state changes, the painting waits for the first paint.
            if (gFrameFirstShow) return DefaultFrame(window, message, wParam, -1);
            break;
        case kMessageOleViewChanged: return HandleOleFrameMessage(message, wParam, lParam);
        case WM_SIZE:
            // A minimised frame has no client area to lay out; only the default handling runs.
            if (wParam == SIZE_MINIMIZED) break;
            LayoutFrame(window);
            // Returns without DefFrameProcW, which would stretch the MDI client over the whole
            // frame and so under the strips.
            return 0;
        case kMessageRelayout:
            LayoutFrame(window);
            return 0;
        case WM_ACTIVATE:
            // Activated or brought to the top, the frame would cover its
            // floating strips where nothing keeps owned popups above it,
            // and a modal box or dialog it waits on, the only window that
            // takes input then.
            if (LOWORD(wParam) != WA_INACTIVE) {
                RaiseFloatingStrips();
                RaiseModalPopup(window, true);
            }
            break;
        case WM_WINDOWPOSCHANGED:
            // Only a change in the stacking order matters here. The case goes on to the default
            // handling because that is what turns this message into WM_SIZE, on which the layout
            // depends.
            if (!(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER)) {
                RaiseFloatingStrips();
                RaiseModalPopup(window, false);
            }
            break;
        case WM_SETFOCUS: {
            HWND active = ActiveDocumentWindow();
            // The keyboard belongs to the document, so the frame hands the focus on unless that
            // window is disabled or hidden.
            if (active && IsWindowEnabled(active) && IsWindowVisible(active)) SetFocus(active);
            break;
        }
        case WM_CLOSE:
        case WM_QUERYENDSESSION:
            LogPrintf(1, L"CloseApp");
            // One refusal is enough: the close is dropped, or the 0 tells Windows that the session
            // should not end.
            if (!QueryCloseAllDocuments()) return 0;
            // The session may still go on if another program refuses, so shutting down waits for
            // WM_ENDSESSION.
            if (message == WM_QUERYENDSESSION) break;
            // Comes before ShutdownApplication, while the copied data can still be turned into its
            // formats.
            RenderClipboardFormats(0, 1);  // what was copied stays after exit
            SetBusyCursor(window, 18014);
            ShutdownApplication();
            SetBusyCursor(nullptr, 0);
            ExitApplication(0);
            return 0;
        case WM_ENDSESSION:
            // A zero wParam means the session does not end after all, and the program carries on.
            if (wParam) {
                LogPrintf(1, L"EndSession");
                SetBusyCursor(window, 18014);
                ShutdownApplication();
                SetBusyCursor(nullptr, 0);
            }
            return 1;
        case WM_MEASUREITEM: {
            auto* request = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (request && request->CtlType == ODT_MENU) return MeasureMenuItem(window, request);
            break;
        }
        case WM_DRAWITEM: {
            auto* request = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (request && request->CtlType == ODT_MENU) return DrawMenuItem(window, request);
            break;
        }
        case WM_INITMENUPOPUP:
            // The active document window sets the state of the items; without one the frame does
            // it.
            if (HWND active = ActiveDocumentWindow())
                SendMessageW(active, WM_INITMENUPOPUP, wParam, lParam);
            else
                InitFrameMenuPopup(HMENU(wParam), lParam);
            return 0;
        case WM_MENUSELECT: {
            if (app.hotStripWindow) TrackStripHotItem(nullptr, 0);
            HMENU menu = HMENU(lParam);
            // Windows reports a closed menu with flags 0xFFFF and a null menu. HIWORD gives only
            // 16 bits, so the value is widened to compare with -1.
            const UINT flags = HIWORD(wParam) == 0xFFFF ? UINT(-1) : HIWORD(wParam);
            // The menu closed: the last item's help leaves the status line
            // (it stood there until the mouse next crossed the frame).
            if (!menu && flags == UINT(-1)) SetItemTextOnStrips(1, 0, 0);
            if (!menu || flags == UINT(-1)) break;
            // For a popup the low word is its position and not an id, so its menu handle is used
            // instead: position 2 becomes GetSubMenu(menu, 2). Other items pass their command id.
            const UINT_PTR item = (flags & MF_POPUP) ? UINT_PTR(GetSubMenu(menu, LOWORD(wParam))) : LOWORD(wParam);
            MenuSelectHelp(item, menu, flags);
            return 0;
        }
        case kMessageMenuHelp:
            ShowContextHelp(window, 100);
            return 0;
        case kMessageDialogHelp:
            ShowContextHelp(window, 1);
            return 0;
        case WM_COMMAND: {
            int command = LOWORD(wParam);
            if (DispatchFrameCommand(window, &command, HIWORD(wParam))) return 0;
            // The command may have been replaced, for instance by 1217, so the word is packed
            // again with the same notification code.
            wParam = MAKEWPARAM(command, HIWORD(wParam));
            break;  // on to the active window, then the default
        }
        case WM_DROPFILES: {
            HDROP drop = HDROP(wParam);
            // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
            const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                wchar_t name[260];
                if (!DragQueryFileW(drop, i, name, 260)) continue;
                // The quotes keep a path with spaces in one piece as a command line. Posting lets
                // the drop finish first, and the files then open one message at a time.
                PostHandOverText(window, L"\"" + std::wstring(name) + L"\"");
            }
            // Frees the drop's memory, so it comes after the last name is read.
            DragFinish(drop);
            return 0;
        }
        case kMessageIdle: {
            if (const int error = App().pendingErrorText) {
                // Cleared before the box opens: its own message loop may bring another idle
                // message, which would show the same error again.
                App().pendingErrorText = 0;
                MessageBeep(MB_ICONHAND);
                ShowMessageBox(window, uintptr_t(error), kTextErrorTitle, MB_OK | MB_ICONHAND);
            }
            ShowCommandLineNotice(window);
            HWND active = ActiveDocumentWindow();
            if (active) return SendMessageW(active, kMessageIdle, 0, 0);
            // With no document window there is none to receive idle messages, so the target is
            // cleared.
            SetIdleMessageTarget(nullptr);
            return 0;
        }
        case kMessageOwnerDraw:
        case kMessageOwnerMeasure: {
            // The strips' lists are made and drawn with no document open
            // too: the font box then draws and measures without one.
            HWND active = ActiveDocumentWindow();
            if (active) return SendMessageW(active, message, wParam, lParam);
            return message == kMessageOwnerDraw ? DrawViewStripListItem(nullptr, reinterpret_cast<const ListDrawItem*>(lParam))
                                                : MeasureStripListItem(reinterpret_cast<ListMeasureItem*>(lParam));
        }
        case kMessageShowMessage:
            ShowPostedMessage(uintptr_t(wParam), uintptr_t(lParam));
            return 0;
        case kFramePaletteNotice:
            BroadcastToDocumentWindows(message, wParam, lParam);
            return 0;
        case WM_QUERYUISTATE:
            // 0 says that no cue is hidden, so focus rectangles and menu underlines show without a
            // key press first.
            return 0;
        case WM_WININICHANGE:
            // Runs first; the break leads to the same message in FrameCommonProc, which renews the
            // screen metrics and the menus.
            ReloadSystemSettings();
            break;
        case WM_ACTIVATEAPP:
            // Coming back to the program, a running modal dialog comes first.
            if (wParam)
                if (HWND dialog = FindActiveModalDialogWindow()) {
                    // The dialog is raised and given the focus, since the frame behind it takes no
                    // input while it runs.
                    BringWindowToTop(dialog);
                    SetFocus(dialog);
                }
            break;
        case WM_NOTIFYFORMAT:
            // Controls then send their notifications with ANSI structures although this window is
            // a Unicode one, so the code that handles them has to read ANSI text.
            if (lParam == NF_QUERY) return NFR_ANSI;
            break;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            // The mouse is over the frame itself and so off the strips: the highlighted item is
            // released and its text cleared.
            if (app.hotStripWindow) TrackStripHotItem(nullptr, 0);
            SetItemTextOnStrips(1, 0, 0);
            break;
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_INITMENU:
            ResetPressedButton();
            break;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of wParam itself, so they are masked off before
            // comparing: 0xF042 becomes 0xF040.
            if ((wParam & 0xFFF0) == SC_NEXTWINDOW || (wParam & 0xFFF0) == SC_PREVWINDOW) ResetPressedButton();
            break;
        case WM_CHAR:
            // Characters that reach the frame while it has the focus go to the document instead.
            if (HWND active = ActiveDocumentWindow()) return SendMessageW(active, message, wParam, lParam);
            break;

        case WM_MENUCHAR: {
            // Keys in a window's system menu keep their default handling.
            if (HIWORD(wParam) & MF_SYSMENU) break;
            BOOL maximised = FALSE;
            HWND active = app.mdiClientWindow
                              ? HWND(SendMessageW(app.mdiClientWindow, WM_MDIGETACTIVE, 0, LPARAM(&maximised)))
                              : nullptr;
            // Alt+"-" opens the maximised window's menu from the menu bar.
            if (LOWORD(wParam) == L'-' && active && maximised) break;
            // 0 makes Windows discard the key, so no default search for a matching item follows.
            return 0;
        }
        default:
            break;
    }
    // Cases that broke out arrive here, WM_COMMAND with its possibly changed wParam.
    return FrameCommonProc(window, message, wParam, lParam);
}

// 1 when the class is registered, 0 when Windows refuses it, as for a name already registered.
int RegisterFrameClass(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = FrameWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(900));
    wc.hCursor = ArrowCursor();
    // A system colour used as a class brush is given as its index plus 1, so that index 0 is not
    // taken for no brush.
    wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = kFrameClassName;
    return RegisterClassW(&wc) ? 1 : 0;
}
