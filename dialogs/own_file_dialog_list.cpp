// The own file dialog's file list: filling from the selected folder,
// sorting by the header, drawing the three columns, the name field's view
// of the selection, drag and drop onto the tree and the new folder.
#include <windows.h>

#include <cwchar>

#include "base/files_by_name.h"
#include "base/memory.h"
#include "base/paths.h"
#include "controls/list_box.h"
#include "controls/list_header.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "dialogs/message_box.h"
#include "dialogs/own_file_dialog.h"
#include "dialogs/quick_path.h"
#include "graphics/device_context.h"
#include "services/application_record.h"
#include "services/busy_state.h"


namespace {

constexpr int kNewFolderTemplate = 11619;
// Buffers for the name field text are one larger than this, so up to 261 characters fit with their
// closing zero.
constexpr int kNameFieldCapacity = 261;

// wcsncpy writes no closing zero when the text fills the buffer, so the last place is set by hand.
// Longer text is cut, null gives an empty string, and the capacity must be at least 1.
void CopyText(wchar_t* out, int capacity, const wchar_t* text) {
    wcsncpy(out, text ? text : L"", size_t(capacity - 1));
    out[capacity - 1] = 0;
}

// "X:" as a folder to enter is the drive's root.
void FolderForEntering(const wchar_t* folder, wchar_t* out) {
    // For Windows "D:" alone means the current directory on that drive, not its top. So "D:"
    // becomes "D:\", while "D:\Work" passes unchanged.
    CopyText(out, kFileNameCapacity, folder);
    if (wcslen(out) == 2 && out[1] == L':') wcscat(out, L"\\");
}

// The file list shows the entries, in their order, drawn once at the end.
void ShowFileEntries(HWND window, const FileEntryStore& entries) {
    // Redrawing is off while rows are removed and added, so a long folder does not repaint once
    // per row.
    SendDialogControlMessage(window, kOwnList, kLbSetRedraw, 0, 0);
    SendDialogControlMessage(window, kOwnList, kLbReset, 0, 0);
    // Row i stands for entries.entries[i]. Drawing, the name field and dropping index the entries
    // by row number, so the list has to be refilled after each reread or new sort of the entries.
    for (int i = 0; i < entries.count; ++i)
        SendDialogControlMessage(window, kOwnList, kLbAddString, 0, reinterpret_cast<LPARAM>(entries.entries[i]->name));
    SendDialogControlMessage(window, kOwnList, kLbSetRedraw, 1, 0);
}

// Adds the separator only where the folder does not end in one: "C:\" and "a.txt" give "C:\a.txt",
// "C:\Work" and "a.txt" give "C:\Work\a.txt".
void JoinFolderName(wchar_t* out, int capacity, const wchar_t* folder, const wchar_t* name) {
    const size_t n = wcslen(folder);
    swprintf(out, size_t(capacity), L"%ls%ls%ls", folder, n && folder[n - 1] == L'\\' ? L"" : L"\\", name);
}

// Leaves a margin of 2 pixels on each side of the cell and shortens the text to what remains. In a
// cell from 100 to 200, text 30 wide starts at 102 on the left, 168 on the right and 135 centred.
void DrawColumnText(HDC dc, DeviceContext* device, const RECT& cell, const wchar_t* text, UINT align) {
    wchar_t shown[300];
    SIZE size = {cell.right - cell.left - 4, 0};
    if (size.cx < 0) size.cx = 0;
    EllipsizeText(device, text, shown, 300, &size, nullptr, nullptr);
    SIZE measured = {};
    GetTextExtentPoint32W(dc, shown, int(wcslen(shown)), &measured);
    // Empty text may measure no height; "A" then supplies a line height for the vertical centring.
    // The width it brings along has no effect, as no characters are drawn.
    if (measured.cy == 0) GetTextExtentPoint32W(dc, L"A", 1, &measured);
    int x = cell.left + 2;
    if (align == TA_RIGHT) x = cell.right - 2 - measured.cx;
    if (align == TA_CENTER) x = cell.left + 2 + (cell.right - cell.left - 4 - measured.cx) / 2;
    const int y = cell.top + (cell.bottom - cell.top - measured.cy) / 2;
    // The opaque flag paints the whole cell in the background colour, so whatever was there before
    // needs no separate erasing.
    ExtTextOutW(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &cell, shown, UINT(wcslen(shown)), nullptr);
}

}  // namespace

// Reads the folder of the selected tree row again, sorts it by the kept sort state and shows it. A
// nonzero reset also starts the selection and the name field afresh. With onlyIfChanged the
// pattern lists alone are compared, not the folders, so a caller that has changed the folder must
// pass 0.
void OwnFileDialog::FillFileList(int reset, HWND busyWindow, int onlyIfChanged) {
    // A window passed here gets the busy cursor, and each way out below calls SetBusyCursor with
    // null to end it. A new early return has to do the same.
    if (busyWindow) SetBusyCursor(busyWindow, 0);
    ListItem* row = SelectedTreeRow();
    if (!row) {
        if (busyWindow) SetBusyCursor(nullptr, 0);
        return;
    }
    // A pattern typed into the name field outranks the chosen file type until typedSpec is
    // emptied.
    const wchar_t* patterns = typedSpec[0] ? typedSpec : SelectedPatterns();
    if (onlyIfChanged && lstrcmpiW(patterns, lastSpec) == 0) {
        if (busyWindow) SetBusyCursor(nullptr, 0);
        return;
    }
    CopyText(lastSpec, kFileNameCapacity, patterns);
    // currentFolder keeps the path just as the tree gives it, because the drop code compares it
    // with other tree paths. Only entering and listing use the form with the added backslash.
    RealPathOfRow(row, currentFolder);
    wchar_t enter[kFileNameCapacity];
    FolderForEntering(currentFolder, enter);
    SetCurrentFolder(enter);
    ClearFileEntries(&entries);
    ListFolderFiles(&entries, enter, lastSpec);
    SortFileEntries(&entries, &sort);
    ShowFileEntries(window, entries);
    if (reset) {
        SendDialogControlMessage(window, kOwnList, kLbSetCurrent, WPARAM(-1), 0);
        // In a multiple selection the current row and the selected rows are separate: first every
        // row is deselected (-1), then row 0 is made current and selected. A single-selection list
        // stays without a current row, which leaves the name field empty.
        if (multiSelect && entries.count) {
            SendDialogControlMessage(window, kOwnList, kLbSetSelected, 0, -1);
            SendDialogControlMessage(window, kOwnList, kLbSetCurrent, 0, 0);
            SendDialogControlMessage(window, kOwnList, kLbSetSelected, 1, 0);
        }
        SelectionToNameField();
    }
    InvalidateDialogControl(window, kOwnList, nullptr);
    if (busyWindow) SetBusyCursor(nullptr, 0);
}

// The chosen column stays in sort, so later fills keep the order. Refilling the list drops its
// selection, while the name field keeps its text.
void OwnFileDialog::SortFileList(int clicked) {
    ChooseSortColumn(&sort, clicked);
    SortFileEntries(&entries, &sort);
    ShowFileEntries(window, entries);
    InvalidateDialogControl(window, kOwnList, nullptr);
}

// One file is written bare, several as "a.txt" "b.txt" with the quotes, which is the form
// ParseNameField takes apart again.
void OwnFileDialog::SelectionToNameField() {
    wchar_t text[kNameFieldCapacity + 1] = L"";
    if (multiSelect) {
        int32_t rows[kMaxDroppedFiles];
        const int n = int(SendDialogControlMessage(window, kOwnList, kLbGetSelectedRows, kMaxDroppedFiles,
                                                   reinterpret_cast<LPARAM>(rows)));
        size_t length = 0;
        for (int i = 0; i < n; ++i) {
            // Row numbers come from the control, so they are checked against the entries before
            // they are used as an index.
            if (rows[i] < 0 || rows[i] >= entries.count) continue;
            const wchar_t* name = entries.entries[rows[i]]->name;
            // With several names, 4 more characters cover two quotes and the space between names.
            // For a.txt and b.txt the first check is 0 + 9, the second 7 + 9, and the finished
            // text has 15 characters. Only whole names are added; the first that does not fit ends
            // the loop.
            const size_t add = wcslen(name) + (n > 1 ? 4 : 0);
            if (length + add > size_t(kNameFieldCapacity)) break;
            if (n > 1) swprintf(text + length, kNameFieldCapacity + 1 - length, length ? L" \"%ls\"" : L"\"%ls\"", name);
            else CopyText(text, kNameFieldCapacity + 1, name);
            length = wcslen(text);
        }
    } else {
        const int row = int(SendDialogControlMessage(window, kOwnList, kLbGetCurrent, 0, 0));
        if (row >= 0 && row < entries.count) CopyText(text, kNameFieldCapacity + 1, entries.entries[row]->name);
    }
    SetNameText(text);
}

// The reverse of SelectionToNameField: selects the rows whose names the text holds. Names that are
// not in the list are passed over, and without a match the selection stays as it is.
void OwnFileDialog::SelectNamedFiles(const wchar_t* text) {
    if (!text || !text[0]) return;
    if (multiSelect && text[0] == L'"') {
        const wchar_t* p = text;
        while ((p = wcschr(p, L'"')) != nullptr) {
            const wchar_t* end = wcschr(p + 1, L'"');
            if (!end) break;
            wchar_t name[kFileNameCapacity];
            const size_t n = size_t(end - p - 1) < size_t(kFileNameCapacity - 1) ? size_t(end - p - 1) : kFileNameCapacity - 1;
            wmemcpy(name, p + 1, n);
            name[n] = 0;
            for (int i = 0; i < entries.count; ++i)
                if (wcscmp(entries.entries[i]->name, name) == 0) {
                    SendDialogControlMessage(window, kOwnList, kLbSetSelected, 1, i);
                    break;
                }
            // Continues behind the closing quote; otherwise it would be taken for the opening
            // quote of the next name.
            p = end + 1;
        }
        return;
    }
    // The search starts before the first row (-1), so the whole list is covered.
    const int row = int(SendDialogControlMessage(window, kOwnList, kLbFindExact, WPARAM(-1), reinterpret_cast<LPARAM>(text)));
    if (row >= 0) {
        SendDialogControlMessage(window, kOwnList, kLbSetCurrent, WPARAM(row), 0);
        if (multiSelect) SendDialogControlMessage(window, kOwnList, kLbSetSelected, 1, row);
    }
}

// Text in the name field outlives a change of folder: it is saved, the list is filled without a
// reset, rows with those names are selected, and the text is put back whatever these steps did to
// the field.
LRESULT OwnFileDialog::OnTreeSelection() {
    wchar_t saved[518];
    GetNameText(saved, 518);
    FillFileList(saved[0] ? 0 : 1, nullptr, 0);
    SelectNamedFiles(saved);
    SetNameText(saved);
    return 0;
}

LRESULT OwnFileDialog::OnListSelection() {
    SelectionToNameField();
    return 0;
}

// Paints one row, column by column. Requests for other controls, for rows outside the entries and
// for actions other than 1 and 2 are ignored.
void OwnFileDialog::DrawFileRow(const ListDrawItem* d) {
    if (!d || d->controlId != kOwnList || !d->dc || d->item < 0 || d->item >= entries.count) return;
    if (d->action != 1 && d->action != 2) return;
    const FileEntry* e = entries.entries[d->item];
    HDC dc = d->dc->hdc;
    const bool selected = (d->state & 1) != 0;
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // DrawColumnText works out the top left corner of the text itself, so the alignment must be
    // left and top here. The former one is restored at the end.
    const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
    RECT cell = d->rect;
    wchar_t size[32];
    swprintf(size, 32, L"%llu", static_cast<unsigned long long>(e->size));
    const wchar_t* texts[3] = {e->name, size, e->dateTime};
    const UINT aligns[3] = {TA_LEFT, TA_RIGHT, TA_CENTER};
    for (int c = 0; c < 3; ++c) {
        // Each cell begins where the one before ended: widths of 200, 80 and 120 from 0 give 0 to
        // 200, 200 to 280 and 280 to 400.
        cell.right = cell.left + ColumnWidth(c);
        DrawColumnText(dc, d->dc, cell, texts[c], aligns[c]);
        cell.left = cell.right;
    }
    // The cells paint only their own area, so the strip right of the last column is filled here;
    // without this the highlight would stop short of the row's end.
    if (cell.left < d->rect.right) {
        RECT rest = {cell.left, d->rect.top, d->rect.right, d->rect.bottom};
        FillRect(dc, &rest, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    }
    SetTextAlign(dc, oldAlign);
}

// ------------------------------------------------------- drag and drop

namespace {

// True for the folder itself and for paths below it, ignoring case. The check of the next
// character keeps "C:\Work2" from counting as inside "C:\Work", although the first 7 characters
// agree.
bool IsInside(const wchar_t* folder, const wchar_t* path) {
    const size_t n = wcslen(folder);
    return _wcsnicmp(folder, path, n) == 0 && (path[n] == 0 || path[n] == L'\\');
}

}  // namespace

// Finds the tree row under the point in lParam and keeps it in dropRow, which OnMayDrop, OnHover
// and DropOnFolder rely on. Over empty space dropRow is null.
LRESULT OwnFileDialog::OnDragOver(uintptr_t wParam, uintptr_t lParam) {
    (void)wParam;
    const int row = int(SendDialogControlMessage(window, treeId, kLbRowAtPoint, 0, LPARAM(lParam)));
    dropRow = row >= 0 ? reinterpret_cast<ListItem*>(SendDialogControlMessage(window, treeId, kLbTreeItemAtRow, WPARAM(row), 0))
                       : nullptr;
    SendDialogControlMessage(window, treeId, kLbDropHover, dropRow ? 12 : 0, row);
    return 0;
}

// Answers nonzero to refuse a drop and 0 to allow it. wParam is the control the drag came from.
// OnDragOver runs first so that dropRow matches the present point.
LRESULT OwnFileDialog::OnMayDrop(uintptr_t wParam, uintptr_t lParam) {
    OnDragOver(wParam, lParam);
    if (!dropRow) return 1;  // refused
    wchar_t target[kFileNameCapacity];
    RealPathOfRow(dropRow, target);
    // A folder dragged in the tree is the selected row. With C:\Work\A dragged, C:\Work\A,
    // C:\Work\A\B and C:\Work are refused, while C:\Work\C is allowed.
    if (int(wParam) == treeId) {
        wchar_t source[kFileNameCapacity], parent[kFileNameCapacity];
        RealPathOfRow(nullptr, source);
        CopyText(parent, kFileNameCapacity, source);
        if (wchar_t* slash = wcsrchr(parent, L'\\')) *slash = 0;
        return IsInside(source, target) || lstrcmpiW(parent, target) == 0;
    }
    return lstrcmpiW(target, currentFolder) == 0;
}

LRESULT OwnFileDialog::OnHover(uintptr_t, uintptr_t lParam) {
    auto* row = dropRow;
    // Resting over a closed folder opens it, so that a deeper target can be reached during the
    // drag. Rows already expanded or marked kTreeEmptied are left alone.
    if (row && (row->flags & kTreeFolder) && !(row->flags & (kTreeExpanded | kTreeEmptied)))
        SendDialogControlMessage(window, treeId, kLbTreeExpand, 1, reinterpret_cast<LPARAM>(row));
    UpdateWindow(window);
    (void)lParam;
    return 0;
}

LRESULT OwnFileDialog::OnDropCopy(uintptr_t wParam, uintptr_t) {
    DropOnFolder(1, int(wParam));
    return 0;
}

LRESULT OwnFileDialog::OnDropMove(uintptr_t wParam, uintptr_t) {
    DropOnFolder(0, int(wParam));
    return 0;
}

// Returns -1 when an existing target is skipped, otherwise the result of the copy or move.
// DropOnFolder counts only 0 as a failure, so skipped files are not listed as failed.
int OwnFileDialog::CopyOrMoveFile(const wchar_t* target, const wchar_t* source, int copy) {
    if (GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES) {
        if (overwriteMode == kOverwriteNone) return -1;
        if (overwriteMode == kOverwriteAsk) {
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            const int answer = ShowFormattedMessage(window, TEXT_ID(18091), reinterpret_cast<uintptr_t>(L"Quillora Viewer"),
                                                    0x127, target);
            // Answer 6 replaces this file only, 10 this and all later ones, 11 none from here on.
            // Any other answer skips just this file.
            if (answer == 10) overwriteMode = kOverwriteAll;
            else if (answer == 11) overwriteMode = kOverwriteNone;
            if (answer != 6 && answer != 10) return -1;  // skipped by the user
        }
    }
    return copy ? CopyFileContents(source, target, 0) : MoveFileByCopy(source, target, 0);
}

// Carries out a drop on dropRow, which must have been set by OnDragOver. Files from the list go
// one by one; a drag from the tree takes the selected folder with its contents.
void OwnFileDialog::DropOnFolder(int copy, int sourceControl) {
    ListItem* row = dropRow;
    if (!row) return;
    wchar_t target[kFileNameCapacity];
    RealPathOfRow(row, target);
    if (sourceControl == kOwnList) {
        if (lstrcmpiW(target, currentFolder) == 0) return;
        // An answer for all files holds for one drop only, so the question starts afresh here.
        overwriteMode = kOverwriteAsk;
        int32_t rows[kMaxDroppedFiles];
        int n = 0;
        if (multiSelect) {
            n = int(SendDialogControlMessage(window, kOwnList, kLbGetSelectedRows, kMaxDroppedFiles,
                                             reinterpret_cast<LPARAM>(rows)));
        } else {
            rows[0] = int(SendDialogControlMessage(window, kOwnList, kLbGetCurrent, 0, 0));
            n = rows[0] >= 0 ? 1 : 0;
        }
        wchar_t failed[512] = L"";
        int failures = 0;
        for (int i = 0; i < n && i < kMaxDroppedFiles; ++i) {
            if (rows[i] < 0 || rows[i] >= entries.count) continue;
            const wchar_t* name = entries.entries[rows[i]]->name;
            wchar_t from[kFileNameCapacity * 2], to[kFileNameCapacity * 2];
            JoinFolderName(from, kFileNameCapacity * 2, currentFolder, name);
            JoinFolderName(to, kFileNameCapacity * 2, target, name);
            if (CopyOrMoveFile(to, from, copy) == 0) {
                // Files that could not be copied or moved are named afterwards.
                ++failures;
                // Failed names are collected while they fit the message buffer; later ones are
                // still counted but not listed.
                if (wcslen(failed) + wcslen(name) + 2 < 500) {
                    wcscat(failed, L"\n");
                    wcscat(failed, name);
                }
            }
        }
        if (failures) ShowFormattedMessage(window, TEXT_ID(18120), TEXT_ID(1011), MB_OK | MB_ICONEXCLAMATION, failed);
        wchar_t source[kFileNameCapacity];
        // Selecting a folder can refill the list, which rewrites currentFolder, so a copy is
        // passed rather than the member itself.
        CopyText(source, kFileNameCapacity, currentFolder);
        SelectFolderPath(nullptr, source);
    } else {
        wchar_t source[kFileNameCapacity], parent[kFileNameCapacity];
        RealPathOfRow(nullptr, source);
        CopyText(parent, kFileNameCapacity, source);
        // Splits the path at its last backslash: "C:\Work\A" gives the parent "C:\Work" and the
        // name "A", so a drop on "D:\" makes "D:\A". A path without a backslash has no parent and
        // is not dropped.
        wchar_t* slash = wcsrchr(parent, L'\\');
        if (!slash) return;
        *slash = 0;
        // Never onto itself, into a folder inside it, or onto its parent.
        if (IsInside(source, target) || lstrcmpiW(parent, target) == 0) return;
        wchar_t made[kFileNameCapacity * 2];
        JoinFolderName(made, kFileNameCapacity * 2, target, slash + 1);
        HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        // A folder of that name already in the target is used as it is, and the contents are
        // copied into it.
        if (!FolderExists(made)) CreateFolderTree(made, 0);
        int moved = 0;
        if (FolderExists(made)) {
            CopyFolderTree(made, source, nullptr, copy ? 0 : 1, 0, 1);
            if (!copy) {
                // Filling the list made the source the current folder, and Windows does not remove
                // a folder that is a process's current directory. The new folder is therefore
                // entered before the old one is removed.
                SetCurrentFolder(made);
                moved = RemoveFolder(source) == 0;
            }
        }
        SetCursor(previous);
        // The rows of both folders are read again.
        ListItem* sourceParent = SelectedTreeRow() ? SelectedTreeRow()->parent : nullptr;
        if (moved && sourceParent) {
            SendDialogControlMessage(window, treeId, kLbTreeDelete, 0, reinterpret_cast<LPARAM>(SelectedTreeRow()));
        }
        (void)sourceParent;
        // If the folder remembered for this kind of file was the one moved, the setting follows
        // it. The trailing backslash is cut first, so "C:\Work\" compares equal to "C:\Work".
        if (moved && params->folderKind >= 0) {
            wchar_t old[kFileNameCapacity];
            CopyText(old, kFileNameCapacity, StandardFolder(params->folderKind));
            size_t n = wcslen(old);
            if (n && old[n - 1] == L'\\') old[n - 1] = 0;
            if (lstrcmpiW(old, source) == 0) SetStandardFolder(params->folderKind, made);
        }
        // After a move the folder is shown in its new place; after a copy, or when the source was
        // not removed, the source stays selected.
        SelectFolderPath(nullptr, moved ? made : source);
    }
    SendDialogControlMessage(window, treeId, kLbDropHover, 0, -1);
    dropRow = nullptr;
}

// ------------------------------------------------------------ new folder

namespace {

LRESULT NewFolderProc(DialogItem*, DialogItem*, HWND, UINT message, WPARAM wParam, LPARAM, uintptr_t) {
    if (message == WM_COMMAND) return LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL ? 1 : 0;
    return 0;
}

}  // namespace

LRESULT OwnFileDialog::OnNewFolder() {
    CreateSubfolder();
    return 0;
}

// Asks for a name and makes a folder of that name in the selected one. The template is loaded here
// and handed to the dialog, so the typed text can be read from item 1 after the dialog has closed.
void OwnFileDialog::CreateSubfolder() {
    ListItem* row = SelectedTreeRow();
    if (!row) return;
    wchar_t parent[kFileNameCapacity];
    RealPathOfRow(row, parent);
    int count = 0;
    DialogItem* newItems = LoadDialogTemplate(App().instance, kNewFolderTemplate, &count);
    if (!newItems || count < 2 || !newItems[1].text) {
        FreeMem(newItems);
        return;
    }
    const int code = RunDialogTemplate(App().instance, kNewFolderTemplate, window, NewFolderProc, newItems, count, 0);
    wchar_t made[kFileNameCapacity * 2] = L"";
    if (code == IDOK && newItems[1].text[0]) JoinFolderName(made, kFileNameCapacity * 2, parent, newItems[1].text);
    wchar_t name[kFileNameCapacity] = L"";
    // The name is copied out because the items are freed before it is checked and used.
    if (code == IDOK) CopyText(name, kFileNameCapacity, newItems[1].text);
    FreeMem(newItems);
    if (code != IDOK) return;
    // An empty name, an invalid one and a failed creation, such as for a folder that already
    // exists, share one message.
    if (!made[0] || !IsValidFileName(name) || !CreateDirectoryW(made, nullptr)) {
        ShowErrorMessage(window, TEXT_ID(16064));
        return;
    }
    // A row is added by hand only where the subfolders were read before. Otherwise the new folder
    // is found when the row is first expanded.
    if (row->flags & kTreeExpandedOnce) {
        ListItem* last = row->firstChild;
        while (last && last->next) last = last->next;
        // HasSubfolders answers 1 unread on drives other than fixed and RAM disks, so a new folder
        // there is marked as having children.
        InsertTreeRow(row, last, name, uint16_t(0x0C | (HasSubfolders(made) ? kTreeHasChildren : kTreeEmptied)));
    }
    SelectFolderPath(nullptr, made);
}
