// Every file open or save of the program goes through RunFileDialog with one
// parameter block: it shows either the system's common dialog, extended by
// a child template and a hook of ours, or the program's own file dialog.
// Both read the same block and write their results into it.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include <cstddef>
#include <cstdint>

#include "dialogs/bound_dialog.h"
#include "services/language_file.h"

constexpr int kFileNameCapacity = 261;
constexpr int kMultiBufferCapacity = 2610;

// Dialog kinds: the variant of the own dialog and the child template of the
// common dialog.
enum FileDialogKind : int32_t {
    kFileDialogCreateDatabase = 11001,
    kFileDialogOpenDocument = 11007,
    kFileDialogInsertFile = 11008,
    kFileDialogInsertPicture = 11010,
    kFileDialogSaveDocument = 11019,
    kFileDialogSelectDatabase = 11021,
    kFileDialogSetDatabase = 11023,
    kFileDialogSavePicture = 11086,
    kFileDialogOther = 11614,
};

// Results of RunFileDialog.
constexpr int kFileDialogCancelled = 0;
constexpr int kFileDialogChosen = 1;
constexpr int kFileDialogOtherDialog = 3;

// The private message of the own dialogs that the default callback accepts.
constexpr UINT kFileDialogPrivateMessage = 1145;

struct FileDialogParams {
    wchar_t fileName[kFileNameCapacity];
    int32_t filterIndex;  // 0-based
    int32_t titleTextId;
    int32_t templateId;
    int32_t filterListId;
    // 0 clear, 1 checked, 2 undetermined; -3, -2, -1: the same, disabled.
    int32_t optionStates[3];
    int32_t reserved1[3];
    int32_t reserved2;
    int32_t filterItemIndex;
    int32_t folderKind;  // standard folder 1..4, -1 none
    wchar_t initialFolder[kFileNameCapacity];
    int32_t purpose;
    int32_t isOpenDialog;
    int32_t accepted;
    BoundProc callback;
    void* callbackData;
    int32_t filterCount;
    wchar_t** filters;
    int32_t reserved3;
    // In: non-zero allows several files; out: where the first name starts.
    int32_t multiSelect;
    wchar_t* multiBuffer;  // kMultiBufferCapacity characters
};

void InitFileDialogParams(FileDialogParams* block);
int RunFileDialog(HWND owner, FileDialogParams* block);
int RunCommonFileDialog(HINSTANCE instance, int kind, HWND owner, FileDialogParams* block);
UINT_PTR CALLBACK FileDialogHookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT FileDialogDefaultCallback(DialogItem* items, DialogItem* item, HWND window, UINT message, WPARAM wParam,
                                  LPARAM lParam, uintptr_t userData);

// The user's choice between the two dialogs (setting 18385 of section
// 1012, default 1 = the common dialog), kept in the application record's
// useSystemFileDialog, so that the options page's switch takes effect at
// once. Read from the settings at start-up (or the first use before it);
// stored "0" when off, removed when on.
int UseSystemFileDialog();
void SetUseSystemFileDialog(int on);
void LoadFileDialogChoice();
void StoreFileDialogChoice();

// The child template name of a kind, or null.
const wchar_t* FileDialogTemplateName(int kind);
// True for the kinds that save (create database, save document, save picture).
bool IsSaveFileDialogKind(int kind);

// The filter buffer of the common dialog from file-type texts, each a
// description followed by its patterns in parentheses: a run of two or
// more blanks before the "(" is shortened to one (in the text itself);
// pairs of the text and its patterns, ended by an empty string. Free with
// FreeMem; *length gets its size in characters.
wchar_t* BuildFilterBuffer(wchar_t** filters, int count, int* length);
// The text after the first "." of the pattern of filter nFilterIndex
// (1-based) of the record's filter buffer; empty when there is none.
void GetFilterDefaultExtension(const OPENFILENAMEW* record, wchar_t* out, int capacity);
// The 1-based number of the first filter whose pattern equals the text
// (case-folded); the record's nFilterIndex when none does.
int FindFilterByPattern(const OPENFILENAMEW* record, const wchar_t* text);
// Start folder and name from the block, as both dialogs take them: the
// part of fileName before its last "\" and the part after it; a name
// without "\" serves as both; an empty one gives the standard folder of
// folderKind or initialFolder. fileName is cleared.
void TakeFileDialogStart(FileDialogParams* block, wchar_t* folder, wchar_t* name, int nameCapacity);

void SetCommonFileDialogTexts(HWND window, const FileDialogParams* block);
void DrawQuickPathButton(HDC dc, const RECT* rect, UINT state);
// Makes the common dialog open the folder, keeping what its name field held.
void NavigateCommonFileDialog(HWND dialog, const wchar_t* folder);
// The common dialog running now (its top window), or null.
HWND RunningCommonFileDialog();

// The size of the record the common dialog is given: the layout without
// the later additions.
// (OPENFILENAME_SIZE_VERSION_400W: 136 bytes on x86_64, 76 on i686.)
constexpr DWORD kOpenFileNameSize = DWORD(offsetof(OPENFILENAMEW, lpTemplateName) + sizeof(LPCWSTR));
