/*
 * Gives a file-dialog test an emptied scratch folder, scripted answers to message boxes and a
 * timer that runs queued steps on the system file dialog while its modal loop holds the caller.
 * SetUp and TearDown bracket the test, and Run brackets one showing of the dialog. The message
 * hook and the timer callback get no pointer to their owner, so they find their state in
 * file-level variables, which makes this usable from one thread at a time.
 */
#include "file_dialog_fixture.h"

#include <commdlg.h>
#include <gtest/gtest.h>

#include "dialogs/file_dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/quick_path.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/test_paths.h"

namespace {

// Deletes depth first, because RemoveDirectoryW takes only an empty folder. For a path that
// doesn't exist both calls just fail and nothing is reported, so SetUp can call it before the
// folder was ever made.
void RemoveAll(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            // A read-only entry can't be deleted, so the attributes are reset first. The folder
            // check below still works, as found keeps the attributes read earlier.
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveAll(child);
            else DeleteFileW(child.c_str());
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    RemoveDirectoryW(path.c_str());
}

std::vector<std::pair<uint32_t, int>> gAnswers;
// Ids in the order asked, repeats included. They outlive StopAnsweringMessages and are cleared by
// the next AnswerMessages.
std::vector<uint32_t> gAsked;

int AnswerById(uint32_t id) {
    gAsked.push_back(id);
    for (const auto& a : gAnswers)
        if (a.first == id) return a.second;
    return IDNO;
}

CommonDialogDriver* gCommon = nullptr;

void CALLBACK CommonTick(HWND, UINT, UINT_PTR, DWORD) {
    CommonDialogDriver* d = gCommon;
    if (!d) return;
    HWND dialog = RunningCommonFileDialog();
    if (!dialog || !IsWindowVisible(dialog)) return;
    // A nested box (a question of the dialog) waits for the test's answer.
    if (d->next < d->steps.size()) {
        // next moves on before the step runs, because a step may open a nested modal loop whose
        // ticks come back here; otherwise the same step would run again.
        CommonDialogDriver::Step step = d->steps[d->next++];
        step(dialog);
        return;
    }
    // idle counts only ticks after the last step. At 20 ms each, 200 of them are about four
    // seconds.
    if (++d->idle > 200) {
        ADD_FAILURE() << "the common dialog stayed open after the last step";
        SaveDialogPng(dialog, L"file_dialog_common_stuck.png");
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        d->idle = 0;
    }
}

}  // namespace

void FileDialogTest::SetUp() {
    DialogTest::SetUp();
    GetCurrentDirectoryW(MAX_PATH + 1, savedFolder);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::wstring name;
    for (const char* c = info->name(); *c; ++c) name += wchar_t(*c);
    const std::wstring base = BuildOutputPath(L"file_dialog_scratch");
    // CreateDirectoryW makes one level at a time, so the parents come first. Their results are
    // ignored because they usually exist already.
    CreateDirectoryW(BuildOutputPath(L"").c_str(), nullptr);
    CreateDirectoryW(base.c_str(), nullptr);
    scratch = base + L"\\" + name;
    RemoveAll(scratch);
    ASSERT_TRUE(CreateDirectoryW(scratch.c_str(), nullptr)) << "scratch folder";
    FreeQuickPaths();
    LoadStandardFolders();
}

void FileDialogTest::TearDown() {
    StopAnsweringMessages();
    // Filling the own dialog's list changes the current folder.
    SetCurrentDirectoryW(savedFolder);
    // Must follow the change of folder above: Windows won't remove a folder that is a process's
    // current one.
    RemoveAll(scratch);
    FreeQuickPaths();
    DialogTest::TearDown();
}

// The parent folder must exist, and an existing file is emptied first. Day 3 with hour 20 gives 4
// January, 20:00.
void FileDialogTest::MakeFile(const std::wstring& relative, size_t bytes, int day, int hour) {
    const std::wstring path = Path(relative);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "making a file";
    std::string bytesOut(bytes, 'x');
    DWORD written = 0;
    if (bytes) WriteFile(h, bytesOut.data(), DWORD(bytes), &written, nullptr);
    // Day n of 2024 (from 1 January), at the hour, local time.
    SYSTEMTIME t = {2024, 1, 0, 1, WORD(hour), 0, 0, 0};
    FILETIME local, utc;
    SystemTimeToFileTime(&t, &local);
    ULARGE_INTEGER v = {{local.dwLowDateTime, local.dwHighDateTime}};
    // FILETIME counts units of 100 ns. Adding whole days to the 64-bit value carries over month
    // ends, so day 31 is 1 February.
    v.QuadPart += ULONGLONG(day) * 24ull * 3600ull * 10000000ull;
    local = {v.LowPart, v.HighPart};
    LocalFileTimeToFileTime(&local, &utc);
    SetFileTime(h, nullptr, nullptr, &utc);
    CloseHandle(h);
}

void FileDialogTest::MakeFolder(const std::wstring& relative) {
    ASSERT_TRUE(CreateDirectoryW(Path(relative).c_str(), nullptr));
}

// ------------------------------------------------------------ the driver

CommonDialogDriver& CommonDialogDriver::Then(Step step) {
    steps.push_back(std::move(step));
    return *this;
}

// The timer belongs to no window, so its ticks arrive only while show pumps messages on this
// thread. The former driver is put back afterwards, which lets runs nest.
int CommonDialogDriver::Run(const std::function<int()>& show) {
    CommonDialogDriver* saved = gCommon;
    gCommon = this;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, CommonTick);
    const int result = show();
    KillTimer(nullptr, timer);
    gCommon = saved;
    EXPECT_EQ(next, steps.size()) << "the common dialog closed before every step ran";
    return result;
}

void CommonDialogDriver::SetName(HWND dialog, const wchar_t* text) {
    const int id = GetDlgItem(dialog, 1152) ? 1152 : 1148;
    SendMessageW(dialog, CDM_SETCONTROLTEXT, WPARAM(id), reinterpret_cast<LPARAM>(text));
}

void CommonDialogDriver::PickType(HWND dialog, int index) {
    HWND combo = GetDlgItem(dialog, 1136);  // the file types
    SendMessageW(combo, CB_SETCURSEL, WPARAM(index), 0);
    // CB_SETCURSEL doesn't notify the parent, so the notification is sent by hand; without it the
    // dialog wouldn't learn of the new type.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1136, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
}

HWND CommonDialogDriver::Child(HWND dialog) {
    // The child made from our template holds the quick-path button 15.
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetDlgItem(w, 15)) return w;
    return nullptr;
}

void CommonDialogDriver::ToggleBox(HWND dialog, int id) {
    HWND child = Child(dialog);
    HWND box = child ? GetDlgItem(child, id) : nullptr;
    if (box) SendMessageW(box, BM_CLICK, 0, 0);
}

void CommonDialogDriver::PressOk(HWND dialog) {
    // Posted, not sent, so the step returns before the dialog acts on OK.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

void AnswerMessages(std::vector<std::pair<uint32_t, int>> answers) {
    gAnswers = std::move(answers);
    gAsked.clear();
    SetMessageHook(AnswerById);
}

const std::vector<uint32_t>& MessagesAsked() { return gAsked; }

void StopAnsweringMessages() {
    SetMessageHook(nullptr);
    gAnswers.clear();
}
