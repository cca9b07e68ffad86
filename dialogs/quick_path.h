// Quick paths: named folders the file dialogs offer through a popup menu,
// kept in the settings; and the four standard folders (documents,
// databases, pictures, macros) in which file dialogs start.
#pragma once
#include <windows.h>

#include "controls/dialog_item.h"

constexpr int kMaxQuickPaths = 30;
constexpr int kQuickPathNameCapacity = 518;
constexpr int kQuickPathMenuNameLength = 42;

// Commands of the popup menu.
constexpr UINT kQuickPathAdd = 30101;
constexpr UINT kQuickPathRename = 30102;
constexpr UINT kQuickPathManage = 30103;
constexpr UINT kQuickPathFirst = 30112;
constexpr UINT kQuickPathLastCommand = 30211;

struct QuickPath {
    wchar_t* name;
    wchar_t* path;
};

// Standard folder kinds.
enum StandardFolderKind { kStandardDocuments = 1, kStandardDatabases = 2, kStandardPictures = 3, kStandardMacros = 4 };

void LoadQuickPaths();
void SaveQuickPaths();
void FreeQuickPaths();
int QuickPathCount();
QuickPath* QuickPathAt(int index);  // null past the count
QuickPath* FindQuickPath(const wchar_t* name);
void DeleteQuickPath(QuickPath* quickPath);
// Appends a quick path; false when 30 are held (nothing is stored then).
bool AddQuickPath(const wchar_t* name, const wchar_t* path);

void LoadStandardFolders();
void SaveStandardFolders();
const wchar_t* StandardFolder(int kind);
void SetStandardFolder(int kind, const wchar_t* folder);
// Flags 4 documents, 8 databases, 16 pictures of the item's flags; without
// an item, the documents folder.
void SetStandardFoldersFromPath(const DialogItem* flagsItem, const wchar_t* path);
void EnterStandardFolder(DialogItem* flagsItem, int kind);

// The popup menu under (or above) the control; the chosen command goes to
// the window. items: the own dialog's item table, null for the common one.
void ShowQuickPathMenu(HWND window, DialogItem* items, int controlId);
// The folder to open (own dialog) or null.
const wchar_t* HandleQuickPathCommand(HWND window, UINT command);
const wchar_t* GoToQuickPath(HWND window, QuickPath* quickPath);
// The add (30101) and edit (30103) dialog: 1 when a quick path was stored.
int EditQuickPath(HWND window, UINT command, QuickPath* quickPath);
void ManageQuickPaths(HWND window);
// The menu text of a quick path's name: cut to 42 characters and "...".
void QuickPathMenuText(const wchar_t* name, wchar_t* out, int capacity);
// The personal folder (the user's documents), without a trailing "\"; empty
// when unknown.
void GetPersonalFolder(wchar_t* out, int capacity);
