// The main frame window (class "qlvMdiFrame"): the MDI client, the frame's
// own commands, the second start's hand-over and closing the program.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "view/view_windows.h"

constexpr wchar_t kFrameClassName[] = L"qlvMdiFrame";
constexpr UINT kMessageIdle = 1124;
constexpr UINT kMessageRunCommandLine = 1131;
constexpr ULONG_PTR kHandOverTag = 1131;
constexpr UINT kMessageOwnerDraw = 1143;
constexpr UINT kMessageOwnerMeasure = 1144;
constexpr UINT kMessageShowMessage = 1148;
constexpr UINT kMessageCommandComing = 1151;
constexpr UINT kFramePaletteNotice = 1292;

LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What the frame shares with its default handling: system setting changes,
// the hand-over of a second start, clipboard rendering; ends in
// DefFrameProc with the MDI client.
LRESULT FrameCommonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The MDI client's subclass: a system key hides the tooltip, the mouse
// over the empty client clears the status text.
LRESULT CALLBACK MdiClientSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int RegisterFrameClass(HINSTANCE instance);

// The command line of a second start from its WM_COPYDATA record: the tag
// must be 1131, the size even and at least one unit, and the text must end
// with its zero inside the data. False for anything else.
bool ReadHandOverText(const COPYDATASTRUCT* data, std::wstring* text);

// Texts for message 1131 are kept here and the message carries only their
// number, so a message from elsewhere can name no memory of this process.
void PostHandOverText(HWND frame, const std::wstring& text);
bool TakePostedHandOverText(LPARAM number, std::wstring* text);

// A message box shown by the frame once the current work is done: text and
// title are text ids (below 65536) or texts, which are copied. Message
// 1148 carries ids or the numbers of texts kept here, so a message from
// elsewhere can name no memory of this process.
void PostFrameMessage(uintptr_t text, uintptr_t title);
// An error (text id) reported with a beep at the next idle message; 0 none.
void SetPendingErrorText(int textId);
int GetPendingErrorText();

// The document windows: the MDI client's direct children, without the
// system's own ("#" class names, such as icon titles), in window order.
std::vector<HWND> CollectDocumentWindows();
// Sends the message to every document window.
void BroadcastToDocumentWindows(UINT message, WPARAM wParam, LPARAM lParam);

// Runs a command line now, or queues it (at most 40) while start-up runs.
void RunOrQueueCommandLine(const std::wstring& text);
// Runs the command lines queued during start-up once each, in order, and
// empties the queue.
void RunQueuedCommandLines();
int QueuedCommandLineCount();

// Puts a menu (with its window-list popup) on the frame; null puts the
// frame's own menu back. The help base is the help text of its first popup.
void SetFrameMenu(HMENU menu, HMENU windowPopup, int helpBase);
// The same, leaving the menu bar to be drawn by a later change of the frame
// (a maximised document window's buttons joining the menu bar draw it).
void SetFrameMenuUndrawn(HMENU menu, HMENU windowPopup, int helpBase);
HWND ActiveDocumentWindow();
// While the start shows the frame the first time, the frame's activation
// does not paint its caption, menu bar and document area's borders: the
// frame's first paint, which follows at once, paints them in the new state.
void SetFrameFirstShow(bool showing);
// Paints the frame again after its painting was held (WM_SETREDRAW): the
// frame's own background stays, its strips and document windows repaint.
void EndFrameRedraw();

// WM_MDITILE, unless the frame is missing or minimised.
void TileDocumentWindows(bool horizontal);
// After start-up opened its files: unless `keep`, the document windows are
// tiled side by side and the active one is moved over the whole MDI client,
// whose rectangle goes to `rect`; the active one is shown with `show`, and
// `rect`'s top left corner moves a caption's height on for the next window.
void PlaceActiveDocumentWindow(RECT* rect, bool keep, int show);
// Asks every document window; 1 when all agree to close.
int QueryCloseAllDocuments();
void CloseAllDocumentWindows();
