// Runs real dialogs under test: steps run one by one inside the dialog's
// modal loop from a thread timer, each on the innermost open dialog window
// ("DVDIALOG"), driving it by messages only (keys with modifiers, typed
// characters, clicks at a control's rectangle, OK by WM_COMMAND). A dialog
// that is still open after the last step fails the test and is closed, so
// a test never hangs.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class DialogDriver {
public:
    using Step = std::function<void(HWND dialog)>;

    DialogDriver& Then(Step step);
    // Runs `show` (which opens the modal dialog and returns its result)
    // with the steps; the result of `show`.
    int Run(const std::function<int()>& show);
    // True when a dialog stayed open and had to be closed.
    bool Stuck() const { return stuck; }

    // Step helpers.
    static void Key(HWND dialog, UINT vk, bool shift = false, bool ctrl = false, bool alt = false);
    static void Type(HWND dialog, const wchar_t* text);
    static void Click(HWND dialog, int controlId);
    static void Command(HWND dialog, int id, int code = 2);
    // The innermost open dialog window of this thread, or null.
    static HWND ActiveDialog();
    static int CountDialogs();

    std::vector<Step> steps;
    size_t next = 0;
    int idleTicks = 0;
    bool stuck = false;
    int dialogsAtStart = 0;
};

// The text of a control of a dialog.
std::wstring DialogControlText(HWND dialog, int id);
// Saves the dialog window's client area (controls painted) as a PNG under
// the build folder's test output.
bool SaveDialogPng(HWND dialog, const wchar_t* name);
