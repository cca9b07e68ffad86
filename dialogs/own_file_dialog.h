// The program's own open and save dialog: a folder tree beside a sorted
// three-column file list with a splitter between them, a name field, the
// file types and a row of option boxes and buttons. It reads and writes
// the same parameter block as the common dialog.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "dialogs/file_dialog.h"
#include "dialogs/file_list.h"

struct ListItem;

// Control ids of template 11621.
enum OwnFileDialogControl {
    kOwnTree = 10,
    kOwnHeader = 11,
    kOwnList = 12,
    kOwnHelpButton = 13,         // open and insert variants
    kOwnOtherDialog = 14,
    kOwnNewFolder = 16,
    kOwnNewWindowBox = 17,
    kOwnLinkBox = 18,
    kOwnNameLabel = 19,
    kOwnName = 20,
    kOwnTypeLabel = 21,
    kOwnTypes = 22,
    kOwnPreviewFrame = 23,
    kOwnPreview = 24,
    kOwnStoreBox = 25,
    kOwnCopyBox = 26,
    kOwnDatabaseBox = 27,
    kOwnSaveHelpButton = 28,     // save variant
    kOwnDatabaseHelpButton = 29, // set-database variant
    kOwnPictureBox = 33,
    kOwnQuickPaths = 999,
};

constexpr int kOwnFileDialogTemplate = 11621;
constexpr int kRootListCapacity = 130;
constexpr int kMaxDroppedFiles = 64;

// Results of resolving a name: stay, a folder or pattern was shown, a file
// was chosen.
enum NameResolution { kNameStays = 0, kNameShown = 1, kNameChosen = 2 };

// Drop answers of the overwrite question: ask, overwrite all, skip all.
enum OverwriteMode { kOverwriteAsk = 0, kOverwriteAll = 1, kOverwriteNone = 2 };

class OwnFileDialog : public DialogBase {
public:
    OwnFileDialog();
    ~OwnFileDialog() override;

    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;

    // Message handlers.
    LRESULT OnInitDialog();
    LRESULT OnControlsFilled();
    LRESULT OnEnding();
    LRESULT OnMinMaxInfo(uintptr_t info);
    LRESULT OnSize(uintptr_t type, uintptr_t width, uintptr_t height);
    LRESULT OnOk();
    LRESULT OnMeasureList(uintptr_t wParam, uintptr_t lParam);
    LRESULT OnDrawRow(uintptr_t wParam, uintptr_t lParam);
    LRESULT OnHeaderTrack(uintptr_t notify);
    LRESULT OnHeaderClick(uintptr_t notify);
    LRESULT OnHeaderBeginTrack(uintptr_t notify);
    LRESULT OnHeaderEndTrack(uintptr_t notify);
    LRESULT OnTreeSelection();
    LRESULT OnListSelection();
    LRESULT OnTypeChanged(uintptr_t id, uintptr_t code);
    LRESULT OnOtherDialog();
    LRESULT OnNewFolder();
    LRESULT OnQuickPathButton();
    LRESULT OnQuickPathCommand(uintptr_t id);
    LRESULT OnGoToQuickPath(uintptr_t id);
    LRESULT OnListScrolled();
    LRESULT OnMouseDown(uintptr_t keys, uintptr_t x, uintptr_t y);
    LRESULT OnMouseUp(uintptr_t keys, uintptr_t x, uintptr_t y);
    LRESULT OnMouseMove(uintptr_t keys, uintptr_t x, uintptr_t y);
    LRESULT OnExclusiveBox(uintptr_t id);
    LRESULT OnDropCopy(uintptr_t wParam, uintptr_t lParam);
    LRESULT OnDropMove(uintptr_t wParam, uintptr_t lParam);
    LRESULT OnDragOver(uintptr_t wParam, uintptr_t lParam);
    LRESULT OnMayDrop(uintptr_t wParam, uintptr_t lParam);
    LRESULT OnHover(uintptr_t wParam, uintptr_t lParam);

    // The folder tree (folder_tree.cpp).
    void BuildRootLists();
    int MapRootPath(int toReal, wchar_t* out, const wchar_t* path) const;
    void FillFolderRoots();
    int SelectFolderPath(const wchar_t* rootName, const wchar_t* path);
    int FillSubfolders(ListItem* row, const wchar_t* displayPath);
    ListItem* SelectedTreeRow() const;
    // The real path of a tree row (the selected one for null); empty when none.
    void RealPathOfRow(const ListItem* row, wchar_t* out) const;
    ListItem* InsertTreeRow(ListItem* parent, ListItem* after, const wchar_t* name, uint16_t flags);

    // The file list (own_file_dialog_list.cpp).
    void FillFileList(int reset, HWND busyWindow, int onlyIfChanged);
    void SortFileList(int clickedColumn);
    void SelectionToNameField();
    void SelectNamedFiles(const wchar_t* text);
    int ColumnWidth(int column) const;
    void DrawFileRow(const struct ListDrawItem* draw);
    void DropOnFolder(int copy, int sourceControl);
    int CopyOrMoveFile(const wchar_t* target, const wchar_t* source, int copy);
    void CreateSubfolder();

    // The name field (own_file_dialog_names.cpp).
    int ParseNameField();
    int ResolveName(const wchar_t* text, int extensionHandling);
    // Steps 1 to 3 of resolving: the absolute path a typed text names, from
    // the folder selected in the tree.
    void BuildTypedPath(const wchar_t* text, const wchar_t* selectedFolder, wchar_t* out, wchar_t* root) const;

    bool IsSaveKind() const { return IsSaveFileDialogKind(params->templateId); }
    bool IsOpenKind() const { return !IsSaveKind(); }
    const wchar_t* SelectedPatterns() const;
    int SelectedType() const;
    void GetNameText(wchar_t* out, int capacity) const;
    void SetNameText(const wchar_t* text);
    void Layout(int width, int height);

    FileDialogParams* params = nullptr;
    wchar_t startFolder[kFileNameCapacity] = {};
    wchar_t proposedName[kFileNameCapacity] = {};
    int32_t multiSelect = 0;
    int32_t optionShown[6] = {};  // 17, 18, 25, 26, 27, 33
    int32_t buttonShown[5] = {};  // 13, 14, 16, 28, 29
    int32_t treeId = kOwnTree;
    int32_t insertPictureState = 0;
    int32_t otherDialog = 0;
    int32_t overwriteMode = kOverwriteAsk;
    int32_t hasPersonalRoot = 0;
    wchar_t title[128] = {};
    // One description and one pattern list per file type, parallel.
    wchar_t* descriptions[64] = {};
    wchar_t* patterns[64] = {};
    int32_t typeCount = 0;
    wchar_t* typeTexts = nullptr;  // the block the two arrays point into
    wchar_t displayRoots[kRootListCapacity] = {};
    wchar_t realRoots[kRootListCapacity] = {};
    wchar_t currentFolder[kFileNameCapacity] = {};
    wchar_t typedSpec[kFileNameCapacity] = {};
    wchar_t lastSpec[kFileNameCapacity] = {};
    wchar_t resolvedPath[kFileNameCapacity] = {};
    wchar_t* results = nullptr;  // double-zero-ended list of chosen paths
    int32_t resultsLength = 0;
    FileEntryStore entries = {};
    FileSortState sort = {};
    int32_t clientWidth = 0, clientHeight = 0;
    int32_t splitter = 0;
    int32_t splitterTop = 0, splitterBottom = 0;
    int32_t grabOffset = 0;
    int32_t dragging = 0;
    int32_t optionsRow = 0;
    int32_t listHadFocus = 0;
    int32_t result = 0;
    int32_t dropRowHighlighted = 0;
    ListItem* dropRow = nullptr;

    DialogControl tree;
    DialogControl newWindowBox, linkBox;
    TextControl nameField;
    DialogControl typeBox;
    DialogControl storeBox, copyBox, databaseBox, pictureBox;
};

// The dialog that runs now (the tree's and the sort's callbacks reach it
// through this), or null.
OwnFileDialog* RunningOwnFileDialog();

// Drive roots that hold any entry (X: or X:\) and share roots.
bool IsDriveOrShareRoot(const wchar_t* path);
// 1 when the folder holds a subfolder that is neither hidden nor "." or
// ".."; always 1 on drives other than fixed and RAM disks (not read).
int HasSubfolders(const wchar_t* folder);

int RunOwnFileDialog(HWND owner, FileDialogParams* block);
// Save a picture: the name (261 characters) cut before its extension, the
// file type of the picture's extension; in and out.
int RunSavePictureDialog(HWND owner, wchar_t* name, int pictureType, int* optionState, int* noExtension);
const wchar_t* PictureTypeExtension(int pictureType);
