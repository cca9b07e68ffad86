// What the file-dialog tests share: real folders in a scratch folder under
// the build folder (long, blank and non-ASCII names), the process's current
// folder restored after each test, and a driver for the common dialog that
// runs its steps inside GetOpenFileNameW's loop.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"

class FileDialogTest : public DialogTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // <build>/test-output/file_dialog_scratch/<test name>, made fresh.
    std::wstring scratch;
    std::wstring Path(const std::wstring& relative) const { return scratch + L"\\" + relative; }
    void MakeFile(const std::wstring& relative, size_t bytes = 0, int day = 0, int hour = 12);
    void MakeFolder(const std::wstring& relative);

private:
    wchar_t savedFolder[MAX_PATH + 1] = {};
};

// Steps on the common dialog's top window while it runs.
class CommonDialogDriver {
public:
    using Step = std::function<void(HWND dialog)>;
    CommonDialogDriver& Then(Step step);
    int Run(const std::function<int()>& show);

    static void SetName(HWND dialog, const wchar_t* text);
    static void PickType(HWND dialog, int index);
    // Clicks a box of the child template (ids 8 to 10).
    static void ToggleBox(HWND dialog, int id);
    static void PressOk(HWND dialog);
    static HWND Child(HWND dialog);

    std::vector<Step> steps;
    size_t next = 0;
    int idle = 0;
};

// Answers message boxes by text id while set: the answer for the id, or
// IDNO when the table has none; the ids asked are recorded.
void AnswerMessages(std::vector<std::pair<uint32_t, int>> answers);
const std::vector<uint32_t>& MessagesAsked();
void StopAnsweringMessages();
