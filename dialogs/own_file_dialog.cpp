#include "dialogs/own_file_dialog.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>

#include "dialogs/bound_members.h"
#include "base/memory.h"
#include "base/paths.h"
#include "controls/combo_box.h"
#include "controls/edit_control.h"
#include "controls/list_box.h"
#include "controls/list_header.h"
#include "controls/dialog_record.h"
#include "dialogs/quick_path.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "services/settings.h"

namespace {

OwnFileDialog* gRunning = nullptr;

constexpr int kMinimumWidth = 636;
constexpr int kMinimumHeight = 400;
constexpr int kSplitterGrab = 3;
constexpr int kSplitterMargin = 76;
constexpr int kOptionIds[6] = {kOwnNewWindowBox, kOwnLinkBox, kOwnStoreBox, kOwnCopyBox, kOwnDatabaseBox,
                               kOwnPictureBox};
constexpr int kButtonIds[6] = {kOwnQuickPaths, kOwnHelpButton, kOwnOtherDialog, kOwnNewFolder, kOwnSaveHelpButton,
                               kOwnDatabaseHelpButton};
constexpr int kDefaultColumnWidths[3] = {200, 80, 124};

void CopyText(wchar_t* out, int capacity, const wchar_t* text) {
    wcsncpy(out, text ? text : L"", size_t(capacity - 1));
    out[capacity - 1] = 0;
}

void Busy(HWND window) {
    if (App().frameWindow || window) SetBusyCursor(window ? window : App().frameWindow, 0);
}
void NotBusy() {
    if (BusyNesting() > 0) SetBusyCursor(nullptr, 0);
}

void Place(HWND w, int id, int left, int top, int right, int bottom) {
    RECT r = {left, top, right, bottom};
    SetDialogControlRect(w, id, &r);
}

const MessageMapEntry kOwnEntries[] = {
    {kMsgControlsFilled, 0, 0, 0, 7, MapFn(&OwnFileDialog::OnControlsFilled)},
    {WM_INITDIALOG, 0, 0, 0, 7, MapFn(&OwnFileDialog::OnInitDialog)},
    {kLrDropCopy, 0, 0, 0, 14, MapFn(&OwnFileDialog::OnDropCopy)},
    {kLrDropMove, 0, 0, 0, 14, MapFn(&OwnFileDialog::OnDropMove)},
    {kLrDragOver, 0, 0, 0, 14, MapFn(&OwnFileDialog::OnDragOver)},
    {kLrHover, 0, 0, 0, 14, MapFn(&OwnFileDialog::OnHover)},
    {kLrMayDrop, 0, 0, 0, 14, MapFn(&OwnFileDialog::OnMayDrop)},
    {WM_GETMINMAXINFO, 0, 0, 0, 9, MapFn(&OwnFileDialog::OnMinMaxInfo)},
    {kMsgBoundEnding, 0, 0, 0, 7, MapFn(&OwnFileDialog::OnEnding)},
    {WM_SIZE, 0, 0, 0, 16, MapFn(&OwnFileDialog::OnSize)},
    {WM_COMMAND, IDOK, IDOK, 0, 7, MapFn(&OwnFileDialog::OnOk)},
    {kMsgMeasureItem, 0, 0, 0, 14, MapFn(&OwnFileDialog::OnMeasureList)},
    {kMsgDrawItem, 0, 0, 0, 14, MapFn(&OwnFileDialog::OnDrawRow)},
    {kMsgNotify, 0, 0, kHnTracking, 9, MapFn(&OwnFileDialog::OnHeaderTrack)},
    {kMsgNotify, 0, 0, kHnClick, 9, MapFn(&OwnFileDialog::OnHeaderClick)},
    {kMsgNotify, 0, 0, kHnBeginTrack, 9, MapFn(&OwnFileDialog::OnHeaderBeginTrack)},
    {kMsgNotify, 0, 0, kHnEndTrack, 9, MapFn(&OwnFileDialog::OnHeaderEndTrack)},
    {WM_COMMAND, kOwnTree, kOwnTree, kLnSelection, 7, MapFn(&OwnFileDialog::OnTreeSelection)},
    {WM_COMMAND, kOwnList, kOwnList, kLnSelection, 7, MapFn(&OwnFileDialog::OnListSelection)},
    {WM_COMMAND, kOwnTypes, kOwnTypes, kCnSelection, 22, MapFn(&OwnFileDialog::OnTypeChanged)},
    {WM_COMMAND, kOwnTypes, kOwnTypes, kCnClosed, 22, MapFn(&OwnFileDialog::OnTypeChanged)},
    {WM_COMMAND, kOwnOtherDialog, kOwnOtherDialog, 2, 7, MapFn(&OwnFileDialog::OnOtherDialog)},
    {WM_COMMAND, kOwnNewFolder, kOwnNewFolder, 2, 7, MapFn(&OwnFileDialog::OnNewFolder)},
    {WM_COMMAND, kOwnQuickPaths, kOwnQuickPaths, 2, 7, MapFn(&OwnFileDialog::OnQuickPathButton)},
    {WM_COMMAND, 30101, 30103, 0, 17, MapFn(&OwnFileDialog::OnQuickPathCommand)},
    {WM_COMMAND, 30112, 30142, 0, 17, MapFn(&OwnFileDialog::OnGoToQuickPath)},
    {WM_COMMAND, kOwnList, kOwnList, kLnScrolledSideways, 7, MapFn(&OwnFileDialog::OnListScrolled)},
    {WM_LBUTTONDOWN, 0, 0, 0, 16, MapFn(&OwnFileDialog::OnMouseDown)},
    {WM_LBUTTONUP, 0, 0, 0, 16, MapFn(&OwnFileDialog::OnMouseUp)},
    {WM_MOUSEMOVE, 0, 0, 0, 16, MapFn(&OwnFileDialog::OnMouseMove)},
    {WM_COMMAND, kOwnStoreBox, kOwnCopyBox, 2, 17, MapFn(&OwnFileDialog::OnExclusiveBox)},
    {0, 0, 0, 0, 0, {}},
};

const MessageMapNode kOwnMap = {&kWindowObjectMap, kOwnEntries};

}  // namespace

OwnFileDialog* RunningOwnFileDialog() { return gRunning; }

OwnFileDialog::OwnFileDialog() {}

OwnFileDialog::~OwnFileDialog() {
    FreeFileEntries(&entries);
    FreeMem(results);
    FreeMem(typeTexts);
    if (gRunning == this) gRunning = nullptr;
}

const MessageMapNode* OwnFileDialog::GetMessageMap() const { return &kOwnMap; }

void* OwnFileDialog::EnumMembers(int32_t* index) {
    DialogControl* const members[] = {&tree,     &newWindowBox, &linkBox,     &nameField,  &typeBox,
                                      &storeBox, &copyBox,      &databaseBox, &pictureBox};
    static const int ids[] = {kOwnTree,     kOwnNewWindowBox, kOwnLinkBox,     kOwnName,      kOwnTypes,
                              kOwnStoreBox, kOwnCopyBox,      kOwnDatabaseBox, kOwnPictureBox};
    return EnumerateBoundMembers(this, members, ids, index);
}

int OwnFileDialog::PreCreate() { return LoadTemplate(App().instance, kOwnFileDialogTemplate, 0); }

int OwnFileDialog::OnPrepare() {
    const int kind = params->templateId;
    for (int& shown : optionShown) shown = 0;
    for (int& shown : buttonShown) shown = 0;
    auto option = [this](DialogControl& box, int state) {
        box.SetCheck(state < 0 ? state + 3 : state);
        box.Enable(state >= 0);
    };
    switch (kind) {
    case kFileDialogCreateDatabase:
    case kFileDialogSaveDocument:
        multiSelect = 0;
        buttonShown[2] = 1;
        buttonShown[3] = kind == kFileDialogSaveDocument;
        break;
    case kFileDialogOpenDocument:
        multiSelect = 1;
        optionShown[0] = 1;
        buttonShown[0] = buttonShown[1] = 1;
        option(newWindowBox, params->optionStates[0]);
        break;
    case kFileDialogInsertFile:
        multiSelect = 0;
        buttonShown[0] = buttonShown[1] = 1;
        break;
    case kFileDialogInsertPicture:
        multiSelect = 0;
        optionShown[1] = optionShown[2] = optionShown[3] = 1;
        insertPictureState = params->optionStates[0] >= 0;
        linkBox.SetCheck(insertPictureState ? 1 : 0);
        option(storeBox, params->optionStates[1]);
        option(copyBox, params->optionStates[2]);
        break;
    case kFileDialogSelectDatabase:
    case kFileDialogSetDatabase:
        multiSelect = 0;
        optionShown[4] = 1;
        buttonShown[4] = kind == kFileDialogSetDatabase;
        option(databaseBox, params->optionStates[0]);
        break;
    case kFileDialogSavePicture:
        multiSelect = 0;
        optionShown[5] = 1;
        buttonShown[2] = 1;
        option(pictureBox, params->optionStates[0]);
        break;
    default:
        multiSelect = 0;
        break;
    }
    GetLanguageString(uint32_t(params->titleTextId), title, 128);

    // One block: for each file type its description and its patterns.
    size_t total = 1;
    for (int i = 0; i < params->filterCount; ++i)
        if (params->filters && params->filters[i]) total += 2 * (wcslen(params->filters[i]) + 2);
    typeTexts = static_cast<wchar_t*>(AllocMem(uint32_t(total * sizeof(wchar_t))));
    typeCount = 0;
    wchar_t* at = typeTexts;
    for (int i = 0; typeTexts && i < params->filterCount && typeCount < 64; ++i) {
        const wchar_t* text = params->filters ? params->filters[i] : nullptr;
        const wchar_t* open = text ? wcsrchr(text, L'(') : nullptr;
        if (!open) continue;
        const wchar_t* close = wcsrchr(open, L')');
        if (!close) close = open + wcslen(open);
        const wchar_t* descriptionEnd = open;
        while (descriptionEnd > text && descriptionEnd[-1] == L' ') --descriptionEnd;
        descriptions[typeCount] = at;
        const size_t d = size_t(descriptionEnd - text);
        wmemcpy(at, text, d);
        at += d;
        *at++ = L' ';
        const size_t p = size_t(close - open) + (*close ? 1 : 0);
        wmemcpy(at, open, p);
        at += p;
        *at++ = 0;
        patterns[typeCount] = at;
        const size_t n = size_t(close - open - 1);
        wmemcpy(at, open + 1, n);
        at += n;
        *at++ = 0;
        ++typeCount;
    }
    return 1;
}

LRESULT OwnFileDialog::OnInitDialog() {
    if (DialogRecord* record = GetDialogRecord(window)) {
        record->flags |= kRecordMouseToProcFirst;
        ReleaseDialogRecord(record);
    }
    treeId = itemCount > 0 ? int(items[0].id) : int(kOwnTree);
    if (title[0]) SetWindowTextW(window, title);
    const int frameX = GetSystemMetrics(SM_CXSIZEFRAME), frameY = GetSystemMetrics(SM_CYSIZEFRAME);
    int width = kMinimumWidth + 2 * frameX, height = kMinimumHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * frameY;
    wchar_t size[40] = L"";
    GetSettingString(SettingId(kProgramSectionId), SettingId(18330), L"", size, 40);
    int w = 0, h = 0;
    if (swscanf(size, L"%d,%d", &w, &h) == 2 && w > 0 && h > 0) width = w, height = h;
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(window);
    RECT client;
    GetClientRect(window, &client);
    splitter = GetSettingInt(SettingId(kProgramSectionId), SettingId(18489), (client.right - 32) / 3 + 16);
    for (int i = 0; i < 6; ++i) ShowDialogControl(window, kOptionIds[i], optionShown[i]);
    ShowDialogControl(window, kButtonIds[0], 1);
    for (int i = 0; i < 5; ++i) ShowDialogControl(window, kButtonIds[i + 1], buttonShown[i]);
    const bool picture = params->templateId == kFileDialogInsertPicture;
    ShowDialogControl(window, kOwnPreviewFrame, picture);
    ShowDialogControl(window, kOwnPreview, picture);
    // The three columns of the header.
    const uint32_t captions[3] = {TEXT_ID(18272), TEXT_ID(18273), TEXT_ID(18274)};
    for (int c = 0; c < 3; ++c) {
        wchar_t caption[64] = L"";
        GetLanguageString(captions[c], caption, 64);
        HeaderItem column = {};
        column.mask = kHiWidth | kHiText | kHiFormat;
        column.width = kDefaultColumnWidths[c];
        column.text = caption;
        column.format = uint16_t(kHfShowText | (c == 1 ? 1 : 0));
        SendDialogControlMessage(window, kOwnHeader, kLhInsertItem, WPARAM(c), reinterpret_cast<LPARAM>(&column));
    }
    Layout(client.right, client.bottom);
    return 0;
}

LRESULT OwnFileDialog::OnControlsFilled() {
    wchar_t widths[60] = L"";
    GetSettingString(SettingId(kProgramSectionId), SettingId(18331), L"", widths, 60);
    int w[3];
    if (widths[0] && swscanf(widths, L"%i; %i; %i", &w[0], &w[1], &w[2]) == 3) {
        for (int c = 0; c < 3; ++c) {
            HeaderItem column = {};
            column.mask = kHiWidth;
            column.width = w[c];
            SendDialogControlMessage(window, kOwnHeader, kLhChangeItem, WPARAM(c), reinterpret_cast<LPARAM>(&column));
        }
    }
    // The file types, the lists' modes, the tree and the start folder.
    for (int i = 0; i < typeCount; ++i)
        SendDialogControlMessage(window, kOwnTypes, kCbAddString, 0, reinterpret_cast<LPARAM>(descriptions[i]));
    if (typeCount) {
        const int selected = params->filterIndex >= 0 && params->filterIndex < typeCount ? params->filterIndex : 0;
        SendDialogControlMessage(window, kOwnTypes, kCbSetCurrent, WPARAM(selected), 0);
    }
    if (multiSelect) {
        const uint32_t style = uint32_t(SendDialogControlMessage(window, kOwnList, kLbSetStyle, 0, -1));
        SendDialogControlMessage(window, kOwnList, kLbSetStyle, 0, LPARAM(style | kListExtended));
    }
    SendDialogControlMessage(window, kOwnList, kLbSetDragMode, 2, 2000);
    SendDialogControlMessage(window, treeId, kLbSetDragMode, 2, 2000);
    FillFolderRoots();
    if (proposedName[0]) {
        if (multiSelect) SendDialogControlMessage(window, kOwnList, kLbSetSelected, 0, 0);
        SelectNamedFiles(proposedName);
        SetNameText(proposedName);
        SendDialogControlMessage(window, kOwnName, kEmSetSelection, 0, -1);
    }
    // The name field takes the keys first: OK then reads what was typed.
    FocusDialogControl(window, kOwnName);
    NotBusy();
    SendDialogControlMessage(window, kOwnList, kLbSetExtent, WPARAM(ColumnWidth(0) + ColumnWidth(1) + ColumnWidth(2)), 0);
    return 0;
}

LRESULT OwnFileDialog::OnEnding() {
    RECT r;
    GetWindowRect(window, &r);
    wchar_t text[60];
    swprintf(text, 60, L"%d,%d", int(r.right - r.left), int(r.bottom - r.top));
    WriteSettingString(SettingId(kProgramSectionId), SettingId(18330), text);
    swprintf(text, 60, L"%i; %i; %i", ColumnWidth(0), ColumnWidth(1), ColumnWidth(2));
    WriteSettingString(SettingId(kProgramSectionId), SettingId(18331), text);
    return 0;
}

LRESULT OwnFileDialog::OnMinMaxInfo(uintptr_t info) {
    auto* m = reinterpret_cast<MINMAXINFO*>(info);
    if (m) {
        m->ptMinTrackSize.x = kMinimumWidth;
        m->ptMinTrackSize.y = kMinimumHeight;
    }
    return 0;
}

LRESULT OwnFileDialog::OnSize(uintptr_t, uintptr_t width, uintptr_t height) {
    Layout(int(width), int(height));
    return 0;
}

void OwnFileDialog::Layout(int W, int H) {
    if (!window || W <= 0 || H <= 0) return;
    clientWidth = W;
    clientHeight = H;
    optionsRow = 0;
    for (int shown : optionShown) optionsRow |= shown;
    const int r = optionsRow ? H - 126 : H - 97;
    const int B = optionsRow ? H - 138 : H - 109;
    if (splitter < kSplitterMargin) splitter = kSplitterMargin;
    if (splitter > W - kSplitterMargin) splitter = W - kSplitterMargin;
    splitterTop = 16;
    splitterBottom = B - 1;
    Place(window, treeId, 16, 17, splitter, B);
    Place(window, kOwnHeader, splitter, 16, W - 16, 36);
    Place(window, kOwnList, splitter, 36, W - 16, B);
    Place(window, IDOK, W - 105, r, W - 16, r + 23);
    Place(window, IDCANCEL, W - 105, r + 29, W - 16, r + 52);
    const bool picture = params->templateId == kFileDialogInsertPicture;
    const int R = picture ? W - 239 : W - 111;
    Place(window, kOwnName, 113, r, R, r + 23);
    Place(window, kOwnTypes, 113, r + 31, R, r + 46);
    Place(window, kOwnNameLabel, 16, r + 5, 113, r + 28);
    Place(window, kOwnTypeLabel, 16, r + 34, 113, r + 57);
    int x = 16;
    for (int i = 0; i < 6; ++i) {
        const int id = kOptionIds[i];
        int width = 116;
        if (!optionShown[i]) {
            Place(window, id, 16, r + 59 + H, 132, r + 75 + H);
            continue;
        }
        if (picture && id == kOwnLinkBox) width -= 37;
        if (picture && id == kOwnStoreBox) x += 29, width = 230;
        if (id == kOwnPictureBox) width += 50;
        if (picture && id == kOwnCopyBox) {
            RECT store;
            GetDialogControlRect(window, kOwnStoreBox, &store);
            Place(window, id, store.left, r + 89, store.left + 250, r + 105);
            continue;
        }
        Place(window, id, x, r + 59, x + width, r + 75);
        x += 122 + (width > 116 ? width - 116 : 0);
    }
    x = 16;
    for (int i = 0; i < 6; ++i) {
        const bool shown = i == 0 || buttonShown[i - 1];
        if (!shown) {
            Place(window, kButtonIds[i], 16, H - 38 + H, 156, H - 15 + H);
            continue;
        }
        Place(window, kButtonIds[i], x, H - 38, x + 140, H - 15);
        x += 146;
    }
    const int side = H - 16 - r;
    if (picture) {
        Place(window, kOwnPreviewFrame, W - 117 - side, r, W - 117, H - 16);
        Place(window, kOwnPreview, W - 117 - side + 12, r + 16, W - 117 - 12, H - 16 - 8);
    } else {
        Place(window, kOwnPreviewFrame, 0, H + r, 10, H + r + 10);
        Place(window, kOwnPreview, 0, H + r, 10, H + r + 10);
    }
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT OwnFileDialog::OnOk() {
    if (otherDialog) {
        result = kFileDialogOtherDialog;
        return 1;
    }
    if (GetFocusedControlId(window) == treeId) {
        ListItem* row = SelectedTreeRow();
        if (row && (row->flags & kTreeHasChildren))
            SendDialogControlMessage(window, treeId, kLbTreeExpand, (row->flags & kTreeExpanded) ? 0 : 1,
                                     reinterpret_cast<LPARAM>(row));
        return 0;
    }
    const int parsed = ParseNameField();
    if (parsed == kNameShown) {
        // A typed pattern stays in view; a folder shows what is selected.
        if (!typedSpec[0]) SelectionToNameField();
        return 0;
    }
    if (parsed != kNameChosen) return 0;
    result = kFileDialogChosen;
    return 1;
}

int OwnFileDialog::OnApply() {
    if (otherDialog) return 1;
    params->accepted = 1;
    params->filterIndex = SelectedType();
    const wchar_t* first = results ? results : resolvedPath;
    const wchar_t* slash = wcsrchr(first, L'\\');
    const int n = slash ? int(slash - first) + 1 : 0;
    params->multiSelect = multiSelect ? n : 0;
    if (params->folderKind >= 0 && n > 0) {
        wchar_t folder[kFileNameCapacity];
        CopyText(folder, kFileNameCapacity, first);
        folder[n] = 0;
        SetStandardFolder(params->folderKind, folder);
    }
    if (multiSelect && params->multiBuffer) {
        // The common dialog's form: one path, or the folder and the names.
        wchar_t* out = params->multiBuffer;
        wmemset(out, 0, kMultiBufferCapacity);
        const bool several = results && results[wcslen(results) + 1];
        int at = 0;
        if (!several) {
            CopyText(out, kMultiBufferCapacity - 2, first);
        } else {
            // The folder (a drive root keeps its "\"), then every file's name:
            // the first file's name too, as the common dialog gives it.
            int length = n > 1 ? n - 1 : n;
            if (n == 3 && first[1] == L':') length = 3;
            wmemcpy(out, first, size_t(length));
            at = length + 1;
            for (const wchar_t* p = results; *p; p += wcslen(p) + 1) {
                const wchar_t* name = p + n;
                const int nameLength = int(wcslen(name));
                if (at + nameLength + 1 > kMultiBufferCapacity - 2) break;
                wmemcpy(out + at, name, size_t(nameLength));
                at += nameLength + 1;
            }
            params->multiSelect = n;
        }
    } else {
        CopyText(params->fileName, kFileNameCapacity, first);
    }
    switch (params->templateId) {
    case kFileDialogOpenDocument:
        params->optionStates[0] = newWindowBox.GetCheck();
        params->optionStates[1] = params->optionStates[2] = 0;
        break;
    case kFileDialogInsertPicture:
        params->optionStates[0] = linkBox.IsEnabled() ? linkBox.GetCheck() : 0;
        params->optionStates[1] = storeBox.IsEnabled() ? storeBox.GetCheck() : 0;
        params->optionStates[2] = copyBox.IsEnabled() ? copyBox.GetCheck() : 0;
        break;
    case kFileDialogSelectDatabase:
    case kFileDialogSetDatabase:
        params->optionStates[0] = databaseBox.IsEnabled() ? databaseBox.GetCheck() : 0;
        params->optionStates[2] = 0;
        break;
    case kFileDialogSavePicture:
        params->optionStates[0] = pictureBox.IsEnabled() ? pictureBox.GetCheck() : 0;
        break;
    default:
        params->optionStates[0] = params->optionStates[1] = params->optionStates[2] = 0;
        break;
    }
    return 1;
}

LRESULT OwnFileDialog::OnOtherDialog() {
    otherDialog = 1;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, 2), 0);
    return 0;
}

LRESULT OwnFileDialog::OnQuickPathButton() {
    ShowQuickPathMenu(window, items, kOwnQuickPaths);
    SelectionToNameField();
    return 0;
}

LRESULT OwnFileDialog::OnQuickPathCommand(uintptr_t id) {
    HandleQuickPathCommand(window, UINT(id));
    return 0;
}

LRESULT OwnFileDialog::OnGoToQuickPath(uintptr_t id) {
    const wchar_t* folder = HandleQuickPathCommand(window, UINT(id));
    if (!folder) return 0;
    wchar_t saved[kFileNameCapacity], target[kFileNameCapacity];
    CopyText(target, kFileNameCapacity, folder);
    GetNameText(saved, kFileNameCapacity);
    SetNameText(target);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, 2), 0);
    SetNameText(saved);
    return 0;
}

LRESULT OwnFileDialog::OnExclusiveBox(uintptr_t id) {
    const int other = int(id) == int(kOwnStoreBox) ? int(kOwnCopyBox) : int(kOwnStoreBox);
    if (SendDialogControlMessage(window, int(id), kMsgGetCheck, 0, 0) &&
        SendDialogControlMessage(window, other, kMsgGetCheck, 0, 0)) {
        SetDialogCheck(window, other, 0);
        (other == kOwnCopyBox ? copyBox : storeBox).SetCheck(0);
    }
    return 0;
}

LRESULT OwnFileDialog::OnTypeChanged(uintptr_t, uintptr_t) {
    wchar_t name[kFileNameCapacity] = L"";
    const bool save = IsSaveKind();
    if (save) GetNameText(name, kFileNameCapacity);
    typedSpec[0] = 0;
    FillFileList(0, nullptr, 0);
    GetNameText(name[0] ? name : name, kFileNameCapacity);
    SelectNamedFiles(name);
    if (save && name[0]) {
        const wchar_t* dot = wcschr(SelectedPatterns(), L'.');
        if (dot && !wcspbrk(dot, L"*?;")) {
            wchar_t* last = wcsrchr(name, L'.');
            if (last) *last = 0;
            if (wcslen(name) + wcslen(dot) < size_t(kFileNameCapacity)) wcscat(name, dot);
            SetNameText(name);
        }
    }
    return 0;
}

// ------------------------------------------------------------ splitter

LRESULT OwnFileDialog::OnMouseDown(uintptr_t, uintptr_t x, uintptr_t y) {
    const int px = int(int16_t(x)), py = int(int16_t(y));
    if (abs(px - splitter) <= kSplitterGrab && py >= splitterTop && py <= splitterBottom) {
        dragging = 1;
        grabOffset = px - splitter;
        SetCapture(window);
        return 1;
    }
    return 0;
}

LRESULT OwnFileDialog::OnMouseMove(uintptr_t, uintptr_t x, uintptr_t y) {
    const int px = int(int16_t(x)), py = int(int16_t(y));
    HCURSOR resize = LoadCursorW(App().instance, MAKEINTRESOURCEW(8000));
    if (!resize) resize = LoadCursorW(nullptr, IDC_SIZEWE);
    if (dragging) {
        MSG waiting;
        if (PeekMessageW(&waiting, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE)) return 1;
        SetCursor(resize);
        splitter = px - grabOffset;
        Layout(clientWidth, clientHeight);
        UpdateWindow(window);
        return 1;
    }
    if (abs(px - splitter) <= kSplitterGrab && py >= splitterTop && py <= splitterBottom) {
        SetCursor(resize);
        return 1;
    }
    return 0;
}

LRESULT OwnFileDialog::OnMouseUp(uintptr_t, uintptr_t, uintptr_t) {
    if (!dragging) return 0;
    dragging = 0;
    ReleaseCapture();
    WriteSettingInt(SettingId(kProgramSectionId), SettingId(18489), splitter);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return 1;
}

// ------------------------------------------------------------ helpers

const wchar_t* OwnFileDialog::SelectedPatterns() const {
    const int t = SelectedType();
    return t >= 0 && t < typeCount ? patterns[t] : L"*.*";
}

int OwnFileDialog::SelectedType() const {
    if (!window) return params->filterIndex;
    const int t = int(SendDialogControlMessage(window, kOwnTypes, kCbGetCurrent, 0, 0));
    return t < 0 ? 0 : t;
}

void OwnFileDialog::GetNameText(wchar_t* out, int capacity) const {
    out[0] = 0;
    SendDialogControlMessage(window, kOwnName, WM_GETTEXT, WPARAM(capacity), reinterpret_cast<LPARAM>(out));
}

void OwnFileDialog::SetNameText(const wchar_t* text) {
    SendDialogControlMessage(window, kOwnName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    if (nameField.item && nameField.item->text && nameField.item->decimals)
        CopyText(nameField.item->text, nameField.item->decimals, text);
}

int OwnFileDialog::ColumnWidth(int column) const {
    HeaderItem read = {};
    read.mask = kHiWidth;
    if (!window || !SendDialogControlMessage(window, kOwnHeader, kLhReadItem, WPARAM(column),
                                             reinterpret_cast<LPARAM>(&read)))
        return kDefaultColumnWidths[column];
    return read.width;
}

LRESULT OwnFileDialog::OnMeasureList(uintptr_t, uintptr_t lParam) {
    auto* m = reinterpret_cast<ListMeasureItem*>(lParam);
    if (m && m->controlId == kOwnList) m->width = ColumnWidth(0) + ColumnWidth(1) + ColumnWidth(2);
    return 0;
}

LRESULT OwnFileDialog::OnDrawRow(uintptr_t, uintptr_t lParam) {
    DrawFileRow(reinterpret_cast<const ListDrawItem*>(lParam));
    return 1;
}

LRESULT OwnFileDialog::OnHeaderTrack(uintptr_t) {
    SendDialogControlMessage(window, kOwnList, kLbSetExtent, WPARAM(ColumnWidth(0) + ColumnWidth(1) + ColumnWidth(2)), 0);
    InvalidateDialogControl(window, kOwnList, nullptr);
    InvalidateDialogControl(window, kOwnHeader, nullptr);
    return 0;
}

LRESULT OwnFileDialog::OnHeaderClick(uintptr_t notify) {
    const auto* n = reinterpret_cast<const HeaderNotify*>(notify);
    if (n && n->item >= 0 && n->item < 3) SortFileList(n->item);
    return 0;
}

LRESULT OwnFileDialog::OnHeaderBeginTrack(uintptr_t) {
    if (GetFocusedControlId(window) == kOwnList) {
        SendDialogControlMessage(window, kOwnList, WM_KILLFOCUS, 0, 0);
        listHadFocus = 1;
    }
    return 0;
}

LRESULT OwnFileDialog::OnHeaderEndTrack(uintptr_t) {
    if (listHadFocus) SendDialogControlMessage(window, kOwnList, WM_SETFOCUS, 0, 0);
    listHadFocus = 0;
    OnHeaderTrack(0);
    return 0;
}

LRESULT OwnFileDialog::OnListScrolled() {
    DialogRecord* record = GetDialogRecord(window);
    int offset = 0;
    if (record) {
        const int i = FindControlIndex(record, kOwnList);
        if (i >= 0 && record->controls[i].handler)
            offset = static_cast<ListBoxRecord*>(record->controls[i].handler)->hOffset;
        ReleaseDialogRecord(record);
    }
    SendDialogControlMessage(window, kOwnHeader, kLhScroll, WPARAM(offset), 0);
    return 0;
}

// ------------------------------------------------------------ running

int RunOwnFileDialog(HWND owner, FileDialogParams* block) {
    auto* dialog = new OwnFileDialog;
    Busy(nullptr);
    dialog->params = block;
    wchar_t folder[kFileNameCapacity];
    TakeFileDialogStart(block, folder, dialog->proposedName, kFileNameCapacity);
    // No folder named: where the process stands, as the common dialog does.
    if (!folder[0]) GetCurrentFolder(folder, kFileNameCapacity);
    const size_t n = wcslen(folder);
    if (n > 1 && folder[n - 1] == L'\\' && !(n == 3 && folder[1] == L':')) folder[n - 1] = 0;
    CopyText(dialog->startFolder, kFileNameCapacity, folder);
    dialog->multiSelect = block->multiSelect ? 1 : 0;
    OwnFileDialog* outer = gRunning;
    gRunning = dialog;
    LoadFileSortState(&dialog->sort);
    dialog->BuildRootLists();
    if (dialog->Setup(owner)) {
        dialog->Run();
        dialog->Destroy();
    }
    NotBusy();
    const int result = dialog->result;
    gRunning = outer;
    delete dialog;
    return result;
}

const wchar_t* PictureTypeExtension(int type) {
    static const wchar_t* const kExtensions[] = {L"bmp", L"jpg", L"png", L"pct", L"emf",
                                                 L"wmf", L"pcx", L"tif", L"gif", L"tga"};
    return type >= 1 && type <= 10 ? kExtensions[type - 1] : L"";
}

int RunSavePictureDialog(HWND owner, wchar_t* name, int pictureType, int* optionState, int* noExtension) {
    FileDialogParams block;
    InitFileDialogParams(&block);
    block.templateId = kFileDialogSavePicture;
    block.titleTextId = TEXT_ID(18462);
    block.folderKind = kStandardPictures;
    block.isOpenDialog = 0;
    block.purpose = -1;
    CopyText(block.fileName, kFileNameCapacity, name);
    if (wchar_t* dot = wcsrchr(block.fileName, L'.')) *dot = 0;
    wchar_t extension[8];
    CopyText(extension, 8, PictureTypeExtension(pictureType));
    if (noExtension) *noExtension = 0;
    if (!extension[0]) {
        CopyText(extension, 8, L"png");
        if (noExtension) *noExtension = 1;
    }
    for (wchar_t* c = extension; *c; ++c) *c = wchar_t(towlower(*c));
    static wchar_t type[200];
    wchar_t* filters[1] = {type};
    for (uint32_t id = TEXT_ID(16482); id <= TEXT_ID(16496); ++id) {
        wchar_t text[200] = L"", folded[200];
        if (!GetLanguageString(id, text, 200)) continue;
        CopyText(folded, 200, text);
        for (wchar_t* c = folded; *c; ++c) *c = wchar_t(towlower(*c));
        if (wcsstr(folded, extension)) {
            CopyText(type, 200, text);
            block.filters = filters;
            block.filterCount = 1;
            break;
        }
    }
    if (optionState) block.optionStates[0] = *optionState;
    const int result = RunFileDialog(owner, &block);
    if (result == kFileDialogChosen) {
        CopyText(name, kFileNameCapacity, block.fileName);
        if (optionState) *optionState = block.optionStates[0];
    }
    return result;
}
