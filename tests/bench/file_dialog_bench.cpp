// Figures of the own file dialog's file list on 10,000 files with short
// and with long names: listing the folder, each sort both ways, the first
// paint of the dialog showing the folder, and the memory the entries take.
// Run under Wine with a display; the folders are made under the build
// folder and removed afterwards.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include "base/memory.h"
#include "controls/button_images.h"
#include "controls/combo_box.h"
#include "controls/control_framework.h"
#include "controls/control_painters.h"
#include "controls/list_box.h"
#include "controls/list_header.h"
#include "controls/scroll_bar.h"
#include "controls/static_text.h"
#include "controls/edit_control.h"
#include "controls/button.h"
#include "controls/dialog_record.h"
#include "dialogs/file_dialog.h"
#include "dialogs/file_list.h"
#include "dialogs/own_file_dialog.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "shell/menus.h"
#include "services/settings.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "test_locations.h"

namespace {

// The names number files with five digits, so this has to stay at 100,000 or less. It must also
// share no factor with 7919, or MakeFiles would produce the same name twice.
constexpr int kFiles = 10000;

// Takes wall time from the performance counter around one synchronous call, so waiting and other
// programs' work count as well.
double Milliseconds(const std::function<void()>& step) {
    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    step();
    QueryPerformanceCounter(&b);
    return double(b.QuadPart - a.QuadPart) * 1000.0 / double(f.QuadPart);
}

void Row(const char* names, const char* step, double value, const char* unit) {
    std::printf("| %-6s | %-34s | %12.1f %-3s |\n", names, step, value, unit);
}

// Deletes the files directly in the folder, then the folder itself. The attribute test also passes
// over the "." and ".." entries. RemoveDirectoryW takes only an empty folder, so one holding a
// subfolder stays.
void RemoveFolderAndFiles(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(h, &found));
        // Closed before the folder is removed, as an open search can hold on to it.
        FindClose(h);
    }
    RemoveDirectoryW(folder.c_str());
}

// Makes the files in a jumbled order, so the name sort is not handed names created in sequence: i
// = 0, 1, 2, 3 give the numbers 0, 7919, 5838, 3757. Since 7919 is prime and no divisor of 10,000,
// each number comes up once.
void MakeFiles(const std::wstring& folder, bool longNames) {
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < kFiles; ++i) {
        // A long name has 192 characters; with its backslash and the terminator it leaves 106 of
        // the 300 places for the folder's path.
        wchar_t name[300];
        if (longNames)
            swprintf(name, 300, L"%ls\\%05d a rather long file name with blanks and more words to sort by %ls.txt",
                     folder.c_str(), (i * 7919) % kFiles, std::wstring(120, L'x').c_str());
        else
            swprintf(name, 300, L"%ls\\f%05d.txt", folder.c_str(), (i * 7919) % kFiles);
        HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        char bytes[16] = {};
        // Sizes run from 0 to 15 bytes, 625 files of each, so the sort by size meets many ties.
        WriteFile(file, bytes, DWORD(i % 16), &written, nullptr);
        CloseHandle(file);
    }
}

// Carries the paint time out of the timer callback, which has no parameter for data of ours, to
// Measure.
double gFirstPaint = 0;

// Runs from the dialog's own message loop. Until the dialog has its window it returns with the
// timer still going, and so tries again about 10 ms later. Then it stops the timer, so that
// painting and closing happen once.
void CALLBACK PaintAndClose(HWND, UINT, UINT_PTR timer, DWORD) {
    OwnFileDialog* d = RunningOwnFileDialog();
    if (!d || !d->window) return;
    KillTimer(nullptr, timer);
    // RDW_UPDATENOW makes the call paint before it returns, so the figure covers the painting and
    // not just the request.
    gFirstPaint = Milliseconds([&] { RedrawWindow(d->window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); });
    // Posted, not sent, so the dialog closes after this callback has returned.
    PostMessageW(d->window, WM_COMMAND, MAKEWPARAM(IDCANCEL, 2), 0);
}

// Lists the folder once and sorts that one store six times, each sort starting from the order the
// last one left: a descending sort gets the ascending result of the same column. The dialog is
// timed afterwards, once the store is freed.
void Measure(const std::wstring& folder, const char* label) {
    FileEntryStore store = {};
    Row(label, "list the folder", Milliseconds([&] { ListFolderFiles(&store, folder.c_str(), L"*.*"); }), "ms");
    for (int column = 0; column < 3; ++column) {
        for (int direction : {1, -1}) {
            FileSortState s = {};
            s.column = column;
            s.direction = direction;
            char step[64];
            std::snprintf(step, 64, "sort by %s, %s", column == 0 ? "name" : column == 1 ? "size" : "date",
                          direction == 1 ? "ascending" : "descending");
            Row(label, step, Milliseconds([&] { SortFileEntries(&store, &s); }), "ms");
        }
    }
    // Counts what is reserved, not what is used: whole pool chunks, and the pointer array by its
    // capacity rather than by the number of entries.
    const double bytes = double(GetPoolChunkCount(store.pool)) * double(GetPoolChunkSize(store.pool)) +
                         double(store.capacity) * double(sizeof(FileEntry*));
    Row(label, "entries' memory", bytes / 1024.0, "KB");
    Row(label, "bytes per entry", bytes / store.count, "B");
    FreeFileEntries(&store);

    // The dialog opened on the folder: setting up to the filled list, and
    // its first full paint.
    wchar_t patterns[] = L"All files (*.*)";
    wchar_t* types[] = {patterns};
    FileDialogParams block;
    InitFileDialogParams(&block);
    block.templateId = kFileDialogInsertFile;
    block.filters = types;
    block.filterCount = 1;
    wcscpy(block.initialFolder, folder.c_str());
    // The own dialog has to open, since the callback finds and closes only that one; nothing else
    // here would end RunFileDialog.
    SetUseSystemFileDialog(0);
    // Set beforehand because RunFileDialog returns only after the dialog has closed. With no
    // window given, the system picks the timer's id and passes it to the callback.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, PaintAndClose);
    // This figure includes the wait for the timer and the forced paint, so it is not the opening
    // alone.
    const double open = Milliseconds([&] { RunFileDialog(nullptr, &block); });
    // Needed if the dialog ended before the callback got to stop the timer.
    KillTimer(nullptr, timer);
    Row(label, "open, fill, first paint and close", open, "ms");
    Row(label, "first paint", gFirstPaint, "ms");
}

}  // namespace

// Does by hand the setup the dialog relies on, then handles one set of names at a time: make the
// files, measure, remove them.
int wmain() {
    wchar_t saved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved);
    LanguageFolderScope language(WindowsPathOf(QLV_BUILD_DIR "/tests"));
    if (!LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId)) {
        std::printf("the language file beside the tests is missing\n");
        return 1;
    }
    // Settings are read from a file in a scratch folder, so the user's own neither sway the
    // figures nor get changed.
    ScratchFolder settings;
    SetSettingsFilePath(settings.File(L"qlvconfig.ini").c_str());
    ReadControlSettings();
    // Has to come before the registrations, which pass this handle on.
    App().instance = GetModuleHandleW(nullptr);
    RegisterButtonClass(App().instance);
    RegisterScrollBarClass(App().instance);
    RegisterStaticClass(App().instance);
    RegisterEditClass(App().instance);
    RegisterListBoxClass(App().instance);
    RegisterComboBoxClasses(App().instance);
    RegisterListHeaderClass();
    LoadButtonImages();
    StartMenus();
    DetectUiTheme();
    RegisterDialogClass(App().instance);

    const std::wstring base = BuildOutputPath(L"file_dialog_bench");
    // CreateDirectoryW makes just the last part of a path, so the parent comes first. A folder
    // that already exists merely makes the call fail, which does no harm.
    CreateDirectoryW(BuildOutputPath(L"").c_str(), nullptr);
    CreateDirectoryW(base.c_str(), nullptr);
    std::printf("| names  | step                               |        value     |\n");
    std::printf("|--------|------------------------------------|------------------|\n");
    for (bool longNames : {false, true}) {
        const std::wstring folder = base + (longNames ? L"\\long" : L"\\short");
        MakeFiles(folder, longNames);
        Measure(folder, longNames ? "long" : "short");
        // A process's current folder cannot be removed, so the one from the start is restored in
        // case the dialog changed it.
        SetCurrentDirectoryW(saved);
        RemoveFolderAndFiles(folder);
    }
    RemoveDirectoryW(base.c_str());
    return 0;
}
