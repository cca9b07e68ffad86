/*
 * Asks the user for a file name, through either the system's common dialog or the program's own
 * one, as a stored setting decides. RunFileDialog collects the file types, runs the chosen dialog
 * on a parameter block and drops the borrowed texts again. For the system dialog,
 * RunCommonFileDialog translates the block into an OPENFILENAMEW and back, while
 * FileDialogHookProc serves the extra controls and checks the chosen names. These two share the
 * current block and dialog window through file-level variables, so an inner run has to put the
 * outer block back.
 */
#include "dialogs/file_dialog.h"

#include <cwchar>
#include <cwctype>

#include "controls/window_framework_hooks.h"
#include "base/memory.h"
#include "controls/tool_tip.h"
#include "controls/dialog_templates.h"
#include "dialogs/message_box.h"
#include "dialogs/own_file_dialog.h"
#include "dialogs/quick_path.h"
#include "services/application_record.h"
#include "services/settings.h"
#include "controls/window_services.h"

namespace {
// The system dialog's file name box: a combo box, or an edit field.
constexpr int kFileNameCombo = 0x47C, kFileNameEdit = 0x480;
}  // namespace

namespace {

struct KindTemplate {
    int32_t kind;
    const wchar_t* name;
};

// Maps a dialog kind to the dialog resource that adds the program's controls to the system dialog.
// A kind not listed here gets no template.
constexpr KindTemplate kKindTemplates[] = {
    {kFileDialogCreateDatabase, L"IDDLG_WP_CREATEDB"}, {kFileDialogOpenDocument, L"IDDLG_WP_FILEOPEN"},
    {kFileDialogInsertFile, L"IDDLG_WP_INSFILE"},      {kFileDialogInsertPicture, L"IDDLG_WP_NEWPIC"},
    {kFileDialogSaveDocument, L"IDDLG_WP_SAVEAS"},     {kFileDialogSelectDatabase, L"IDDLG_WP_SELDB"},
    {kFileDialogSetDatabase, L"IDDLG_WP_SETDB"},       {kFileDialogSavePicture, L"IDDLG_WP_SAVEPIC"},
    {kFileDialogOther, L"IDDLG_SYS_COMOPEN"},
};

// The choice itself is the application record's; it is read from the
// settings once, at start-up or at the first dialog, whichever comes first.
bool gChoiceLoaded = false;

// One common dialog at a time: its block, and its top window once shown.
FileDialogParams* gCommonBlock = nullptr;
// Set by the hook and cleared when the dialog call returns, so it is null while no common dialog
// is up.
HWND gCommonWindow = nullptr;

// The same id stands in the text table of SetCommonFileDialogTexts and in the hook's draw and
// command handling; they have to agree.
constexpr UINT kQuickPathButton = 15;
constexpr int kQuickPathIcon = 6031;

// wcsncpy leaves the text unterminated when it fills the space, hence the explicit last null. With
// capacity 5, "abcdef" becomes "abcd".
void CopyText(wchar_t* out, int capacity, const wchar_t* text) {
    if (capacity <= 0) return;
    wcsncpy(out, text, size_t(capacity - 1));
    out[capacity - 1] = 0;
}

// The pattern of a file-type text: the characters between its first "("
// and its first ")" after it; null when either is missing.
const wchar_t* FindPatterns(const wchar_t* text, int* length) {
    // For "Text (*.txt)" the result points at the asterisk and the length is 5. On null the length
    // is left untouched, so callers set it to 0 first.
    const wchar_t* open = wcschr(text, L'(');
    if (!open) return nullptr;
    const wchar_t* close = wcschr(open, L')');
    if (!close) return nullptr;
    *length = int(close - open - 1);
    return open + 1;
}

// Shortens a run of two or more blanks right before the first "(" to one.
void SqueezeBlanksBeforePatterns(wchar_t* text) {
    wchar_t* open = wcschr(text, L'(');
    if (!open) return;
    wchar_t* runStart = open;
    while (runStart > text && runStart[-1] == L' ') --runStart;
    if (open - runStart < 2) return;
    // The move overlaps itself and takes the terminator along. The text only gets shorter, so it
    // fits in place: "Text   (*.txt)" becomes "Text (*.txt)".
    wmemmove(runStart + 1, open, wcslen(open) + 1);
}

// child is the window made from the program's template; its user data holds the OPENFILENAMEW from
// WM_INITDIALOG on. The CDM message has to go to the parent, which is the system dialog itself.
void UpdateDefaultExtension(HWND child) {
    const OPENFILENAMEW* record = reinterpret_cast<const OPENFILENAMEW*>(GetWindowLongPtrW(child, GWLP_USERDATA));
    if (!record) return;
    wchar_t extension[258];
    GetFilterDefaultExtension(record, extension, 258);
    SendMessageW(GetParent(child), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(extension));
}

// Check boxes 8, 9 and 10 from the block's option states.
void ShowOptionStates(HWND child, FileDialogParams* block) {
    for (int i = 0; i < 3; ++i) {
        HWND box = GetDlgItem(child, 8 + i);
        int& state = block->optionStates[i];
        // A negative state means a disabled box whose value is state + 3: -3 is unchecked, -2
        // checked, -1 undetermined. The value is written back through the reference, so the block
        // holds 0 to 2 from here on, even if the template lacks the box.
        if (state < 0) {
            state += 3;
            if (box) EnableWindow(box, FALSE);
        }
        if (state != 0 && box) SendMessageW(box, BM_SETCHECK, WPARAM(state), 0);
    }
}

}  // namespace

// callbackData points at the block itself, so a block copied after this call would still hand the
// original to its callback. A folderKind of -1 means that no standard folder is used or updated.
void InitFileDialogParams(FileDialogParams* b) {
    *b = FileDialogParams{};
    b->templateId = kFileDialogOther;
    b->reserved1[0] = b->reserved1[1] = b->reserved1[2] = -1;
    b->reserved2 = 3;
    b->folderKind = -1;
    b->purpose = -1;
    b->isOpenDialog = 1;
    b->callback = FileDialogDefaultCallback;
    b->callbackData = b;
    b->reserved3 = -1;
}

// userData is taken as the parameter block, matching the callbackData set by InitFileDialogParams.
// The non-zero answer is given for OK, Cancel and the private message; other commands yield 0.
LRESULT FileDialogDefaultCallback(DialogItem*, DialogItem*, HWND window, UINT message, WPARAM wParam, LPARAM,
                                  uintptr_t userData) {
    const FileDialogParams* block = reinterpret_cast<const FileDialogParams*>(userData);
    switch (message) {
    case WM_INITDIALOG: {
        wchar_t caption[81] = L"";
        if (block && GetLanguageString(uint32_t(block->titleTextId), caption, 81)) SetWindowTextW(window, caption);
        return 0;
    }
    case WM_COMMAND:
        return LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL;
    case kFileDialogPrivateMessage:
        return 1;
    default:
        return 0;
    }
}

// ------------------------------------------------------------ the choice

void LoadFileDialogChoice() {
    // Without a stored value the system dialog is used. Any non-zero setting is reduced to 1.
    App().useSystemFileDialog = GetSettingInt(SettingId(kProgramSectionId), SettingId(18385), 1) ? 1 : 0;
    gChoiceLoaded = true;
}

int UseSystemFileDialog() {
    if (!gChoiceLoaded) LoadFileDialogChoice();
    return App().useSystemFileDialog ? 1 : 0;
}

void SetUseSystemFileDialog(int on) {
    App().useSystemFileDialog = on ? 1 : 0;
    // Marking the choice as loaded keeps a later UseSystemFileDialog from reading the setting and
    // overwriting what was just chosen.
    gChoiceLoaded = true;
}

// Only the choice that differs from the default is written as a value, "0"; the system dialog is
// passed as null. Asking through UseSystemFileDialog loads the setting first if that has not
// happened, so the stored choice is never based on an unread one.
void StoreFileDialogChoice() {
    WriteSettingString(SettingId(kProgramSectionId), SettingId(18385), UseSystemFileDialog() ? nullptr : L"0");
}

// ------------------------------------------------------------ helpers

const wchar_t* FileDialogTemplateName(int kind) {
    for (const KindTemplate& k : kKindTemplates)
        if (k.kind == kind) return k.name;
    return nullptr;
}

bool IsSaveFileDialogKind(int kind) {
    return kind == kFileDialogCreateDatabase || kind == kFileDialogSaveDocument || kind == kFileDialogSavePicture;
}

// Builds the list the system dialog expects: description, null, pattern, null for each entry, and
// one more null at the end. "Text (*.txt)" takes 12 + 1 + 5 + 1 = 19 characters, with the final
// null 20. The caller frees the buffer; null means it could not be allocated.
wchar_t* BuildFilterBuffer(wchar_t** filters, int count, int* length) {
    int total = 1;
    for (int i = 0; i < count; ++i) {
        if (!filters || !filters[i]) continue;
        // This changes the caller's strings. It must happen in the counting pass, because the
        // copying pass relies on the same lengths.
        SqueezeBlanksBeforePatterns(filters[i]);
        int patternLength = 0;
        FindPatterns(filters[i], &patternLength);
        total += int(wcslen(filters[i])) + 1 + patternLength + 1;
    }
    wchar_t* buffer = static_cast<wchar_t*>(AllocMem(uint32_t(total) * sizeof(wchar_t)));
    if (!buffer) return nullptr;
    wchar_t* at = buffer;
    for (int i = 0; i < count; ++i) {
        if (!filters || !filters[i]) continue;
        int patternLength = 0;
        const wchar_t* patterns = FindPatterns(filters[i], &patternLength);
        size_t n = wcslen(filters[i]);
        wmemcpy(at, filters[i], n + 1);
        at += n + 1;
        if (patterns) wmemcpy(at, patterns, size_t(patternLength));
        at += patterns ? patternLength : 0;
        *at++ = 0;
    }
    *at = 0;
    if (length) *length = total;
    return buffer;
}

// nFilterIndex counts from 1, so n does too, and index 0 matches no entry and leaves the result
// empty. The extension runs from the first dot of the pattern to a semicolon or the end:
// "*.doc;*.dot" gives "doc", and "*.*" gives "*".
void GetFilterDefaultExtension(const OPENFILENAMEW* record, wchar_t* out, int capacity) {
    if (capacity <= 0) return;
    out[0] = 0;
    const wchar_t* at = record->lpstrFilter;
    if (!at) return;
    for (DWORD n = 1; *at; ++n) {
        at += wcslen(at) + 1;  // the description
        if (n == record->nFilterIndex) {
            const wchar_t* dot = wcschr(at, L'.');
            if (!dot) return;
            int i = 0;
            for (const wchar_t* c = dot + 1; *c && *c != L';' && i < capacity - 1 && i < 257; ++c) out[i++] = *c;
            out[i] = 0;
            return;
        }
        at += wcslen(at) + 1;  // the pattern
    }
}

// The whole pattern text has to match, ignoring case: "*.doc" does not find an entry with
// "*.doc;*.dot". With no match the current index is returned, so the caller can assign the result
// without a test.
int FindFilterByPattern(const OPENFILENAMEW* record, const wchar_t* text) {
    const wchar_t* at = record->lpstrFilter;
    if (!at) return int(record->nFilterIndex);
    for (int n = 1; *at; ++n) {
        at += wcslen(at) + 1;
        if (lstrcmpiW(at, text) == 0) return n;
        at += wcslen(at) + 1;
    }
    return int(record->nFilterIndex);
}

// Picks the start folder from the block: first a given file name, then the standard folder, then
// the initial folder. folder must hold kFileNameCapacity characters. "C:\Work\a.doc" is split into
// "C:\Work" and "a.doc".
void TakeFileDialogStart(FileDialogParams* b, wchar_t* folder, wchar_t* name, int nameCapacity) {
    folder[0] = 0;
    name[0] = 0;
    if (b->fileName[0]) {
        CopyText(name, nameCapacity, b->fileName);
        wchar_t* slash = wcsrchr(b->fileName, L'\\');
        if (slash) {
            CopyText(folder, kFileNameCapacity, b->fileName);
            folder[slash - b->fileName] = 0;
            CopyText(name, nameCapacity, slash + 1);
        } else {
            CopyText(folder, kFileNameCapacity, b->fileName);
        }
    } else if (b->folderKind >= 0) {
        CopyText(folder, kFileNameCapacity, StandardFolder(b->folderKind));
    } else {
        CopyText(folder, kFileNameCapacity, b->initialFolder);
    }
    // Emptied so that a name found here after the dialog can only have been put in while it ran;
    // RunCommonFileDialog depends on that.
    b->fileName[0] = 0;
}

// ------------------------------------------------------------ the entry

int RunFileDialog(HWND owner, FileDialogParams* b) {
    int itemCount = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, b->templateId, &itemCount);
    void* list = nullptr;
    // A string list named by the block replaces filters set by the caller. The strings of a
    // template item are used only if there are still no filters after that.
    if (b->filterListId) {
        int count = 0;
        list = LoadLanguageStringList(uint32_t(b->filterListId), &count);
        if (list) {
            b->filters = static_cast<wchar_t**>(list);
            b->filterCount = count;
        }
    }
    if (b->filterCount == 0 && items && b->filterItemIndex >= 0 && b->filterItemIndex < itemCount) {
        DialogItem* item = &items[b->filterItemIndex];
        if (item->table && (item->flags & kItemHasStrings)) {
            b->filters = static_cast<wchar_t**>(item->table);
            b->filterCount = item->count;
        }
    }
    // A strip button's tooltip would float over the dialog.
    HideToolTip(-1, true);
    int result = UseSystemFileDialog() ? RunCommonFileDialog(App().instance, b->templateId, owner, b)
                                       : RunOwnFileDialog(owner, b);
    // The texts lived in the blocks freed here: the caller keeps no pointer to them.
    if (list || (items && b->filters && b->filterCount && b->filterItemIndex < itemCount &&
                 b->filters == static_cast<wchar_t**>(items[b->filterItemIndex].table))) {
        b->filters = nullptr;
        b->filterCount = 0;
    }
    // Freed only now, because the filters point into these blocks for as long as the dialog runs.
    if (list) FreeLanguageStringList(list);
    if (items) FreeMem(items);
    return result;
}

int RunCommonFileDialog(HINSTANCE instance, int kind, HWND owner, FileDialogParams* b) {
    ApplicationRecord& app = App();
    // Command lines arriving while the dialog runs wait in the queue.
    const bool wasComplete = app.startupComplete != 0;
    // Only the run that found the flag set clears it and later restores it. A nested run sees 0
    // and leaves both the flag and the queue to the outer one.
    if (wasComplete) app.startupComplete = 0;

    int filterLength = 0;
    wchar_t* filter = BuildFilterBuffer(b->filters, b->filterCount, &filterLength);
    // The file-type hook of this program gives the buffer back unchanged.

    wchar_t caption[101] = L"";
    GetLanguageString(uint32_t(b->titleTextId), caption, 101);

    static wchar_t names[kMultiBufferCapacity];
    // The buffer is static and still holds the last run's names. Since a list of names continues
    // behind the first null, old text there must not remain.
    wmemset(names, 0, kMultiBufferCapacity);
    wchar_t folder[kFileNameCapacity];
    TakeFileDialogStart(b, folder, names, kMultiBufferCapacity);

    OPENFILENAMEW record = {};
    // The older, shorter structure size, which ends at lpTemplateName and leaves out the members
    // added after it.
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    static_assert(sizeof(void*) == 8 ? kOpenFileNameSize == 136 : kOpenFileNameSize == 76);
    record.hwndOwner = owner;
    record.hInstance = instance;
    record.lpstrFilter = filter;
    // The block counts file types from 0, the system from 1; the reverse step follows after the
    // dialog.
    record.nFilterIndex = DWORD(b->filterIndex + 1);
    record.lpstrFile = names;
    record.nMaxFile = kMultiBufferCapacity;
    record.lpstrInitialDir = folder[0] ? folder : nullptr;
    record.lpstrTitle = caption[0] ? caption : nullptr;
    static wchar_t defaultExtension[258];
    // Reads the filter and its index from the record, so both must be filled in before this call.
    GetFilterDefaultExtension(&record, defaultExtension, 258);
    record.lpstrDefExt = defaultExtension;
    // Carries the block to the hook, which picks it up in WM_INITDIALOG.
    record.lCustData = reinterpret_cast<LPARAM>(b);
    record.lpfnHook = FileDialogHookProc;
    record.lpTemplateName = FileDialogTemplateName(kind);
    record.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING | OFN_LONGNAMES | OFN_ENABLEHOOK;
    if (app.portableMode && IsOsVersionAtLeast(5, 0)) record.Flags |= OFN_DONTADDTORECENT;
    if (b->multiSelect) record.Flags |= OFN_ALLOWMULTISELECT;
    if (record.lpTemplateName) record.Flags |= OFN_ENABLETEMPLATE;
    // An open dialog's names are checked by the hook (MissingChosenFile):
    // the system's own box for a missing file has no caption.
    if (!b->isOpenDialog) record.Flags |= OFN_OVERWRITEPROMPT;
    if (app.firstRemoteDrive == 0) record.Flags |= OFN_NONETWORKBUTTON;

    b->accepted = 0;
    FileDialogParams* outer = gCommonBlock;
    gCommonBlock = b;
    int result = b->isOpenDialog ? GetOpenFileNameW(&record) : GetSaveFileNameW(&record);
    // The hook sets accepted once the names have passed its check. If the call then returns 0
    // although no error is recorded, the choice still counts.
    if (b->accepted && result == 0 && CommDlgExtendedError() == 0) result = 1;
    gCommonBlock = outer;
    gCommonWindow = nullptr;

    if (result) {
        // TakeFileDialogStart emptied this field, so a name in it was set during the dialog and
        // takes precedence over the system's answer.
        if (b->fileName[0]) CopyText(names, kMultiBufferCapacity, b->fileName);
        if (b->multiSelect) {
            // multiSelect goes in as a switch and comes back as the offset of the first file name.
            // For "C:\Work\a.doc" that is 8. With several names the folder ends in a null at 7 and
            // the first name again starts at 8, so the character before the offset tells the two
            // forms apart.
            b->multiSelect = record.nFileOffset;
            // Copied by size, not as a string, because the list contains nulls. The caller's
            // buffer must hold kMultiBufferCapacity characters.
            if (b->multiBuffer) wmemcpy(b->multiBuffer, names, kMultiBufferCapacity);
        } else {
            CopyText(b->fileName, kFileNameCapacity, names);
        }
        if (b->folderKind >= 0) {
            wchar_t chosen[kFileNameCapacity];
            CopyText(chosen, kFileNameCapacity, names);
            // True for a single path: in "C:\Work\a.doc" the offset 8 is within the length 13, and
            // the name is cut off after the last backslash. With several names the first string is
            // just "C:\Work", length 7, so it is already the folder and stays whole.
            if (record.nFileOffset <= wcslen(names)) {
                wchar_t* slash = wcsrchr(chosen, L'\\');
                if (slash) slash[1] = 0;
                else chosen[0] = 0;
            }
            if (chosen[0]) SetStandardFolder(b->folderKind, chosen);
        }
        b->filterIndex = int32_t(record.nFilterIndex) - 1;
    }
    if (filter) FreeMem(filter);
    if (wasComplete) {
        // The flag is set again before the waiting command lines are run.
        app.startupComplete = 1;
        FrameworkRunQueuedCommandLines();
    }
    return result ? kFileDialogChosen : kFileDialogCancelled;
}

HWND RunningCommonFileDialog() { return gCommonWindow; }

// ------------------------------------------------------------ the hook

namespace {

// A folder does not count as a file, nor does a path whose attributes cannot be read.
bool IsFile(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The first name chosen in an open dialog that is no file, or null: one
// path, or a folder followed by the names chosen in it.
const wchar_t* MissingChosenFile(const OPENFILENAMEW* record, wchar_t* path, int capacity) {
    const wchar_t* names = record ? record->lpstrFile : nullptr;
    if (!names || !names[0]) return nullptr;
    // What follows the first null decides the form: an empty string means one full path, anything
    // else is a name inside the folder given first. The result points into the record's names;
    // path is only working space for joining folder and name.
    const wchar_t* next = names + wcslen(names) + 1;
    if (!(record->Flags & OFN_ALLOWMULTISELECT) || !next[0]) return IsFile(names) ? nullptr : names;
    for (; next[0]; next += wcslen(next) + 1) {
        swprintf(path, size_t(capacity), L"%ls\\%ls", names, next);
        if (!IsFile(path)) return next;
    }
    return nullptr;
}

}  // namespace

UINT_PTR CALLBACK FileDialogHookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        OPENFILENAMEW* record = reinterpret_cast<OPENFILENAMEW*>(lParam);
        // Later notifications reach the record through this user data, as in
        // UpdateDefaultExtension.
        SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
        if (record && record->lCustData) gCommonBlock = reinterpret_cast<FileDialogParams*>(record->lCustData);
        // With OFN_EXPLORER the hook receives a child window, and the dialog the user sees is its
        // parent.
        gCommonWindow = GetParent(window);
        if (gCommonBlock) SetCommonFileDialogTexts(window, gCommonBlock);
        return 1;
    }
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (wParam != kQuickPathButton || !item) return 0;
        DrawQuickPathButton(item->hDC, &item->rcItem, item->itemState);
        return 1;
    }
    case WM_NOTIFY: {
        const OFNOTIFYW* note = reinterpret_cast<const OFNOTIFYW*>(lParam);
        switch (note->hdr.code) {
        case CDN_INITDONE:
            gCommonWindow = GetParent(window);
            // Done at this point because the system has finished arranging the controls by now, so
            // the size used for centring is the real one.
            CenterWindow(gCommonWindow);
            if (gCommonBlock) ShowOptionStates(window, gCommonBlock);
            // Typing goes into the file name at once, and Escape cancels,
            // without a click into the dialog first.
            if (HWND name = GetDlgItem(gCommonWindow, kFileNameCombo) ? GetDlgItem(gCommonWindow, kFileNameCombo)
                                                                       : GetDlgItem(gCommonWindow, kFileNameEdit))
                PostMessageW(gCommonWindow, WM_NEXTDLGCTL, WPARAM(name), TRUE);
            return 0;
        case CDN_TYPECHANGE:
            UpdateDefaultExtension(window);
            return 0;
        case CDN_FOLDERCHANGE: {
            wchar_t typedName[kFileNameCapacity] = L"";
            SendMessageW(GetParent(window), CDM_GETSPEC, kFileNameCapacity, reinterpret_cast<LPARAM>(typedName));
            // Text whose second character is a dot, such as "*.doc", is treated as a pattern and
            // selects the matching file type. Other text is a name the user typed, and both the
            // type and the default extension stay as they are. An empty field only refreshes the
            // extension.
            if (typedName[0] && typedName[1] != L'.') return 0;
            OPENFILENAMEW* record = reinterpret_cast<OPENFILENAMEW*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (typedName[0] && record) record->nFilterIndex = DWORD(FindFilterByPattern(record, typedName));
            UpdateDefaultExtension(window);
            return 0;
        }
        case CDN_FILEOK: {
            wchar_t path[kFileNameCapacity * 2];
            const wchar_t* missing =
                gCommonBlock && gCommonBlock->isOpenDialog ? MissingChosenFile(note->lpOFN, path, kFileNameCapacity * 2) : nullptr;
            if (missing) {
                // Said in the program's own box; the dialog stays open.
                ShowFormattedMessage(GetParent(window), TEXT_ID(18463), TEXT_ID(1011), MB_OK | MB_ICONEXCLAMATION, missing);
                // The dialog stays open only if this result is non-zero and the hook also returns
                // non-zero.
                SetWindowLongPtrW(window, DWLP_MSGRESULT, 1);
                return 1;
            }
            if (gCommonBlock) gCommonBlock->accepted = 1;
            return 0;
        }
        case CDN_SHAREVIOLATION:
            SetWindowLongPtrW(window, DWLP_MSGRESULT, OFN_SHAREWARN);
            return 1;
        default:
            return 0;
        }
    }
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        if (id >= 8 && id <= 10) {
            if (HIWORD(wParam) != 0 || !gCommonBlock) return 0;
            int& state = gCommonBlock->optionStates[id - 8];
            // The click changes the block at once, so the new state remains there even after a
            // cancel. An undetermined box (2) goes to 0, not to 1. The box is then set from the
            // state so that the two agree.
            state = state == 0 ? 1 : 0;
            CheckDlgButton(window, int(id), UINT(state));
            return 1;
        }
        if (id == kQuickPathButton) {
            ShowQuickPathMenu(window, nullptr, kQuickPathButton);
            return 0;
        }
        // Other commands, among them those from the quick-path menu, are offered to the quick-path
        // code.
        HandleQuickPathCommand(window, id);
        return 0;
    }
    default:
        return 0;
    }
}

// The same table serves the different templates: controls a template does not have are skipped,
// and a control keeps its template text when the language file yields none. The text of box 8
// depends on which title the dialog has.
void SetCommonFileDialogTexts(HWND window, const FileDialogParams* b) {
    struct ControlText {
        int id;
        uint32_t text;
    };
    const ControlText table[] = {
        {15, TEXT_ID(18117)}, {11, TEXT_ID(18272)}, {16, TEXT_ID(18276)}, {12, TEXT_ID(18273)},
        {13, TEXT_ID(18274)}, {14, TEXT_ID(18275)},
        {8, uint32_t(b->titleTextId == TEXT_ID(18462) ? TEXT_ID(18268) : TEXT_ID(18265))},
        {9, TEXT_ID(18269)},  {10, TEXT_ID(18270)}, {7, TEXT_ID(18271)},
    };
    for (const ControlText& c : table) {
        HWND control = GetDlgItem(window, c.id);
        if (!control) continue;
        wchar_t text[201];
        if (GetLanguageString(c.text, text, 201)) SetWindowTextW(control, text);
    }
}

// Paints the whole owner-drawn button: face, edges, icon, text and focus frame. The device context
// belongs to the caller, so pens, text colour and background mode are put back after use.
void DrawQuickPathButton(HDC dc, const RECT* r, UINT state) {
    const bool pressed = (state & ODS_SELECTED) != 0;
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, r, face);
    DeleteObject(face);
    auto line = [dc](int colour, int x0, int y0, int x1, int y1) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, x0, y0, nullptr);
        LineTo(dc, x1, y1);
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    // rt and b are the last column and row inside the rectangle. LineTo leaves out its end point,
    // so the bottom line runs to rt + 1: for a right edge of 60, rt is 59 and the line has to aim
    // at 60 to cover column 59.
    const int l = r->left, t = r->top, rt = r->right - 1, b = r->bottom - 1;
    if (!pressed) {
        line(COLOR_BTNHIGHLIGHT, l, b, l, t);
        line(COLOR_BTNHIGHLIGHT, l, t, rt, t);
        line(COLOR_WINDOWFRAME, rt, t, rt, b);
        line(COLOR_WINDOWFRAME, l, b, rt + 1, b);
        line(COLOR_BTNSHADOW, rt - 1, t + 1, rt - 1, b - 1);
        line(COLOR_BTNSHADOW, l + 1, b - 1, rt, b - 1);
    } else {
        line(COLOR_WINDOWFRAME, l, b, l, t);
        line(COLOR_WINDOWFRAME, l, t, rt, t);
        line(COLOR_BTNHIGHLIGHT, rt, t, rt, b);
        line(COLOR_BTNHIGHLIGHT, l, b, rt + 1, b);
        line(COLOR_BTNSHADOW, l + 1, t + 1, rt, t + 1);
    }
    // A pressed button moves its icon and text one pixel right and down. The 14 pixels kept free
    // at the right of the text are where the icon starts.
    const int shift = pressed ? 1 : 0;
    HICON icon = static_cast<HICON>(LoadImageW(App().instance, MAKEINTRESOURCEW(kQuickPathIcon), IMAGE_ICON, 0, 0, 0));
    if (icon) {
        DrawIconEx(dc, r->right - 14 + shift, r->top + 2 + shift, icon, 0, 0, 0, nullptr, DI_NORMAL);
        // The icon is loaded without LR_SHARED on each paint, so it has to be destroyed here.
        DestroyIcon(icon);
    }
    wchar_t text[41] = L"";
    GetLanguageString(TEXT_ID(18117), text, 41);
    RECT tr = {r->left + 5 + shift, r->top + 3 + shift, r->right - 14 + shift, r->bottom - 1 + shift};
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, text, -1, &tr, DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    if (state & ODS_FOCUS) {
        RECT focus = {r->left + 3, r->top + 3, r->right - 3, r->bottom - 3};
        DrawFocusRect(dc, &focus);
    }
}

// Changes folder by entering it as the file name and pressing OK, which makes the system dialog
// open a folder rather than close. folder should therefore name an existing folder. What the user
// had typed is saved first and put back last; SendMessageW returns only once the message is
// handled, which keeps these steps in order.
void NavigateCommonFileDialog(HWND dialog, const wchar_t* folder) {
    // The name field is an edit (1152) or, in newer layouts, a combo box (1148).
    int nameId = GetDlgItem(dialog, 1152) ? 1152 : 1148;
    wchar_t saved[kFileNameCapacity] = L"";
    GetDlgItemTextW(dialog, nameId, saved, kFileNameCapacity);
    SendMessageW(dialog, CDM_SETCONTROLTEXT, WPARAM(nameId), reinterpret_cast<LPARAM>(folder));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    SendMessageW(dialog, CDM_SETCONTROLTEXT, WPARAM(nameId), reinterpret_cast<LPARAM>(saved));
}
