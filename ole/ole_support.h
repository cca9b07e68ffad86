// Small routines of the OLE container around system compound files, the
// registry's class names, object descriptors, target devices, dialog
// placement and shortcut files.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <ole2.h>

#include <cstdint>

// Texts of the storage failures.
constexpr int kTextTempStorageFailed = 18136;
constexpr int kTextNamedStorageFailed = 18137;
constexpr int kTextCreateStorageFailed = 18173;
constexpr int kTextOpenStorageFailed = 18174;
constexpr int kTextCommitFailed = 18175;
constexpr int kTextUnknownClass = 18168;
constexpr int kTextLinkedType = 18187;

// How the container opens and makes the child storages of objects.
constexpr DWORD kChildStorageMode = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// A wait cursor for the time of a block.
struct OleWaitCursor {
    OleWaitCursor() : previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~OleWaitCursor() { SetCursor(previous); }
    HCURSOR previous;
};

// A new compound file (a temporary one, deleted on release, without a
// name); null after a message box.
IStorage* CreateRootStorage(const wchar_t* name, DWORD mode);
IStorage* OpenRootStorage(const wchar_t* name, DWORD mode);
// Opens the file, or creates it when it is missing; null on other errors
// (without a message) or when it cannot be created (with one).
IStorage* OpenOrCreateRootStorage(const wchar_t* name, DWORD mode);
// 1 committed (a full medium is tried once more with overwrite), 0 after a
// message box.
int CommitStorageWithRetry(IStorage* storage);
// The registered user type of the class into `out` (capacity characters);
// the length the registry reported (bytes) or of the fallback text; 0 when
// nothing was found.
int GetUserTypeOfClass(REFCLSID classId, wchar_t* out, int capacity, HKEY key);
// An OBJECTDESCRIPTOR of the object in movable shared memory, or null.
HGLOBAL GetObjectDescriptorData(IOleObject* object, const wchar_t* sourceOfCopy, DWORD aspect, HGLOBAL iconPicture,
                                POINTL point, const SIZEL* size);
// The descriptor from its parts: 52 bytes, then the type name and the source
// (either serves for both when the other is missing).
HGLOBAL BuildObjectDescriptor(REFCLSID classId, DWORD aspect, SIZEL size, POINTL point, DWORD status,
                              const wchar_t* typeName, const wchar_t* source);
// The full type name of a link: text 18187 (or "Linked %s") around the name;
// null without memory. Freed with CoTaskMemFree.
wchar_t* LinkedTypeName(const wchar_t* typeName);
// The print dialog's device names and mode as one DVTARGETDEVICE from the
// task allocator, or null.
DVTARGETDEVICE* BuildTargetDevice(const PRINTDLGW* printDialog);
void CenterWindowOnScreen(HWND window);
// The shortcut's target (261 characters); the first failing HRESULT.
HRESULT ResolveShellLink(HWND owner, const wchar_t* path, wchar_t* out);
HRESULT CreateShellLink(const wchar_t* target, const wchar_t* shortcut, const wchar_t* description);
BOOL GetWindowClientRect(const HWND* window, RECT* rect);
