#include "shell/open_dialog.h"

#include <cwchar>

#include "dialogs/file_dialog.h"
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

void RunOpenFilesCommand(HWND frame) {
    static wchar_t names[kMultiBufferCapacity];
    wchar_t path[kFileNameCapacity];
    int offset = 0, type = -1, newWindow = 0;
    names[0] = 0;
    if (RunOpenFileDialog(frame, path, names, &offset, &type, &newWindow, kFileDialogOpenDocument) !=
        kFileDialogChosen)
        return;
    // One full path, or a folder followed by names, each zero-terminated.
    const wchar_t* first = names;
    const wchar_t* next = first + wcslen(first) + 1;
    if (size_t(offset) <= wcslen(first) || !*next) {
        OpenDocumentWindow(first);
        return;
    }
    for (; *next; next += wcslen(next) + 1) {
        wchar_t full[kFileNameCapacity * 2];
        swprintf(full, kFileNameCapacity * 2, L"%ls\\%ls", first, next);
        OpenDocumentWindow(full);
    }
}
