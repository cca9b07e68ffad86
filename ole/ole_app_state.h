// OLE for the whole program: start-up (the first stage of the program's
// start-up: a failure ends it), the process-wide state with the clipboard
// formats and paste lists, the bracket every OLE dialog runs in, the OLE
// message box and the shutdown.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <oledlg.h>

#include <cstdint>

#include "ole/ole_interface_block.h"

struct OleContainer;

constexpr int kOfferedFormatCount = 5;
constexpr int kPasteEntryCount = 5;
constexpr int kMaxLinkTypes = 8;
constexpr int kAppTitleUnits = 128;

struct OleAppState {
    HWND frameWindow;
    OleContainer* clipboardCopy;
    int32_t offeredFormatCount;
    FORMATETC offeredFormats[kOfferedFormatCount];
    int32_t comRefCount;
    int32_t documentLocks;
    IMessageFilter* messageFilter;
    BOOL (*messageFilterCallback)(MSG* message);
    uint32_t oleInitialized;
    int32_t modalDepth;
    uint32_t cfEmbedSource, cfEmbeddedObject, cfLinkSource, cfObjectDescriptor, cfLinkSourceDescriptor, cfFileName;
    OLEUIPASTEENTRYW pasteEntries[kPasteEntryCount];
    int32_t pasteEntryCount;
    UINT linkTypes[kMaxLinkTypes];
    int32_t linkTypeCount;
    InterfaceBlock unknownImpl;
};

// Texts of the OLE message box.
constexpr int kTextConvertFailed = 18125;
constexpr int kTextConvertTo = 18126;
constexpr int kTextActivateAs = 18127;
constexpr int kTextShowObjectFailed = 18128;
constexpr int kTextInsertObjectFailed = 18129;
constexpr int kTextMessageFilterFailed = 18130;
constexpr int kTextOleInitFailed = 18131;
constexpr int kTextCreateObjectFailed = 18134;
constexpr int kTextCancelLinkFailed = 18135;
constexpr int kTextAppTitle = 1000;
// The message an object's view change is posted with to the frame window.
constexpr UINT kMessageOleViewChanged = 1149;

OleAppState& GetOleAppState();
// The program's link-source class, under which the running object table
// holds its documents.
const CLSID& GetLinkSourceClassId();
// The application title handed to objects as the container's program.
const wchar_t* GetOleAppTitle();

int InitDocumentLinkSource(HINSTANCE instance, REFCLSID linkSourceClass, int titleTextId);
int InitOle(OleAppState* state);
void SetOleContainerFrame(HWND frame);
void TerminateOle();
void BeginOleModal(OleAppState* state);
void EndOleModal(OleAppState* state);
void SuspendBusyDialogs(OleAppState* state, BOOL* busy, BOOL* notResponding);
void RestoreBusyDialogs(OleAppState* state, BOOL busy, BOOL notResponding);
void ShowOleMessage(OleAppState* state, int textId);
HRESULT LockApplicationObject(OleAppState* state);
int BuildContainerInterfaces();
// The application's IUnknown table; 1 when filled.
int RegisterAppUnknownTable();
// Builds the interface tables once (also when OLE was not started, as in
// programs that only read documents); 1 when they are complete.
int EnsureOleTables();
BOOL OnPendingMessage(MSG* message);
// The one program link-source class id.
extern const CLSID kQlvLinkSourceClassId;

// The OLE version check of start-up: major 23, minor at least 639.
int IsOleVersionUsable(DWORD version);
