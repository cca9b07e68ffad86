#include "shell/open_dialog.h"

#include <cwchar>
#include <string>
#include <vector>

#include "base/paths.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "services/application_record.h"
#include "shell/document_load.h"
#include "services/language_file.h"
#include "shell/recent_files.h"
#include "view/view_cursor.h"

#include "dialogs/file_dialog.h"
#include "dialogs/quick_path.h"
#include "shell/document_open.h"
#include "shell/frame_window.h"
#include "shell/view_options.h"

namespace {

constexpr int kFilterTypes[17] = {-1, -1, 0, 1, 2, 3, 3, 4, 5, 4, 12, 7, 8, 14, 9, 11, 0};
constexpr int kTypeBeyondTable = 16367;
constexpr uint32_t kOpenInNewWindow = 0x2;

}  // namespace

int FilterIndexToDocumentType(int filterIndex) {
    if (filterIndex < 0) return -1;
    if (filterIndex <= 16) return kFilterTypes[filterIndex];
    return filterIndex + kTypeBeyondTable;
}

int RunOpenFileDialog(HWND frame, wchar_t* pathOut, wchar_t* multipleOut, int* multipleOffset, int* typeOut,
                      int* newWindowOut, int dialogId) {
    FileDialogParams block;
    InitFileDialogParams(&block);
    block.templateId = dialogId;
    block.titleTextId = dialogId == kFileDialogOpenDocument ? TEXT_ID(16461) : TEXT_ID(16462);
    block.multiSelect = 1;
    block.multiBuffer = multipleOut;
    block.filterListId = LIST_ID(15023);
    block.filterIndex = 1;
    // The documents folder the user chose last (at first the personal one),
    // never the program's own folder.
    block.folderKind = kStandardDocuments;
    if (dialogId != kFileDialogInsertFile)
        block.optionStates[0] = ActiveDocumentWindow() ? ((GlobalViewOptions(1) & kOpenInNewWindow) ? 1 : 0) : -2;
    const int result = RunFileDialog(frame, &block);
    if (result == kFileDialogCancelled || result == kFileDialogOtherDialog) return result;
    if (newWindowOut) *newWindowOut = block.optionStates[0];
    if (typeOut) *typeOut = FilterIndexToDocumentType(block.filterIndex);
    if (multipleOffset) *multipleOffset = block.multiSelect;
    // A single selection: the block's one path, also in the first string.
    if (pathOut) {
        const wchar_t* first = multipleOut ? multipleOut : block.fileName;
        wcsncpy(pathOut, first, kFileNameCapacity - 1);
        pathOut[kFileNameCapacity - 1] = 0;
    }
    return result;
}

namespace {

// Back from a minimised state to show the file just loaded into it.
void RestoreIfMinimised(View* view) {
    HWND child = view && view->window ? GetParent(view->window) : nullptr;
    if (child && IsIconic(child) && App().mdiClientWindow)
        SendMessageW(App().mdiClientWindow, WM_MDIRESTORE, WPARAM(child), 0);
}

// Only a document without unsaved changes gives way to another file; one
// with changes stays, and the file opens in a window of its own.
bool CanReplace(const Document* doc, const View* view) { return doc && view && view->window && !doc->modified; }

// The document's own file joins the recent list before another replaces it.
void LoadIntoView(Document* doc, View* view, const wchar_t* path, int type) {
    if (doc->fileName[0]) AddDocumentToRecentFiles(doc, view, 0);
    LoadDocument(doc, view, path, type < 0 ? 0 : type, 0, 1, 0);
    RestoreIfMinimised(view);
}

}  // namespace

void OpenFilesCommand(HWND frame, Document* doc, View* view) {
    static wchar_t names[kMultiBufferCapacity];
    wchar_t path[kFileNameCapacity];
    int offset = 0, type = -1, newWindow = 0;
    names[0] = 0;
    if (RunOpenFileDialog(frame, path, names, &offset, &type, &newWindow, kFileDialogOpenDocument) !=
        kFileDialogChosen)
        return;
    // One full path, or a folder followed by names, each zero-terminated.
    std::vector<std::wstring> files;
    const wchar_t* first = names;
    const wchar_t* next = first + wcslen(first) + 1;
    if (size_t(offset) <= wcslen(first) || !*next) {
        files.push_back(first);
    } else {
        for (; *next; next += wcslen(next) + 1)
            files.push_back(IsAbsolutePath(next) ? std::wstring(next) : std::wstring(first) + L"\\" + next);
    }
    OpenChosenFiles(files, type, newWindow == 1, doc, view);
}

void OpenChosenFiles(const std::vector<std::wstring>& files, int type, bool newWindow, Document* doc, View* view) {
    for (size_t i = 0; i < files.size(); ++i) {
        if (i == 0 && !newWindow && CanReplace(doc, view))
            LoadIntoView(doc, view, files[i].c_str(), type);
        else
            OpenDocumentWindow(files[i].c_str(), type < 0 ? 0 : type);
    }
}

int OpenRecentFileOfCommand(Document* doc, int command) {
    const int index = command - int(kFirstRecentCommand);
    if (index < 0 || index >= kMaxRecentFiles) return 0;
    return OpenRecentFile(doc, doc ? doc->firstView : nullptr, index);
}

int OpenRecentFile(Document* doc, View* view, int index) {
    wchar_t path[261];
    int type = 0;
    if (!GetRecentFile(UINT(kFirstRecentCommand + index), path, 261, &type)) return 1;
    int opened = 0;
    if (CanReplace(doc, view) && !(GlobalViewOptions(1) & kOpenInNewWindow)) {
        // Into the current window, when the file can be read at all.
        HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            ShowFormattedMessage(nullptr, TEXT_ID(16028), TEXT_ID(16001), MB_OK | MB_ICONSTOP, path);
            return 0;
        }
        CloseHandle(file);
        LoadIntoView(doc, view, path, type);
        opened = 1;
    } else {
        opened = OpenDocumentWindow(path, type) ? 1 : 0;
    }
    return opened;
}
