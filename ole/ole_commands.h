// The user's OLE commands as the drawing module's OLE frames and the
// selection call them: Insert Object, creation by class name, Paste, Paste
// Special, the verb menu and verbs, Edit Links, Convert, and drawing an
// object into a device context.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <oledlg.h>

#include <cstdint>

struct DeviceContext;
struct OleContainer;
struct OleObjectSite;
struct OleObjectState;

constexpr int kOleStatusCancelled = 1;
constexpr int kOleStatusFailed = 2;
constexpr int kOleHelpContext = 27050;

// A format the caller can paste itself, with its two texts.
struct PasteItem {
    UINT format;
    const wchar_t* formatName;
    const wchar_t* resultText;
};

int GetLastOleCommandStatus();
// count + 2 entries from the task allocator: the embedded object first, the
// caller's formats, the link source last.
OLEUIPASTEENTRYW* BuildPasteEntryList(const PasteItem* items, int count);

OleObjectSite* InsertOleObjectDialog(OleContainer* container);
OleObjectSite* CreateOleObjectFromProgId(OleContainer* container, const wchar_t* progId);
OleObjectSite* PasteOleObject(OleContainer* container);
OleObjectSite* PasteSpecial(HWND owner, OleContainer* container, const PasteItem* items, int count, UINT* chosen);
int CanPasteObject(const PasteItem* items, int count);
int CanAcceptDataObject(IDataObject* data, int asLink);
BOOL AddObjectVerbMenu(int shortType, OleObjectSite* site, HMENU menu, UINT position, UINT firstVerb, UINT lastVerb,
                       BOOL addConvert, UINT convertId, HMENU* popup);
int DoOleVerb(OleContainer* container, OleObjectSite* site, LONG verb);
UINT RunEditLinksDialog(HWND owner, OleContainer* container);
void RunContainerEditLinksDialog(OleContainer* container);
int RunConvertDialog(HWND owner, OleContainer* container, OleObjectSite* site);
void RunStateConvertDialog(OleContainer* container, OleObjectState* state, int fromError);
int DrawOleObject(OleContainer* container, OleObjectSite* site, DeviceContext* dc, const int32_t* rect, int skip);
int ObjectHasNoData(OleContainer* container, OleObjectSite* site);
int ObjectHasVerbs(int ignored, OleObjectSite* site);
int InsertObjectFromData(OleContainer* container, IDataObject* data, int asLink, int value);
int NotifyContainerOwner(OleContainer* container, int a, int b);
int ReleaseSelectionLink();
