// The OLE container of a document (or of one copied object on the
// clipboard): the object pool storage that holds its objects' storages,
// the list of sites, and the document as a link source registered in the
// running object table.
#pragma once
#include <windows.h>
#include <ole2.h>

#include <cstdint>

#include "ole/ole_interface_block.h"

struct FileObject;
struct OleObjectSite;
struct OleObjectState;
struct OleContainer;

constexpr int32_t kDocumentContainer = 0;
constexpr int32_t kClipboardCopyContainer = 1;
constexpr int32_t kStorageTemporary = 1;
constexpr int32_t kStorageDocumentFile = 2;
constexpr int kContainerNameUnits = 261;

// Codes of the owner's callback.
constexpr int kNotifyPresentationChanged = 0;
constexpr int kNotifyGeneral = 1;
constexpr int kNotifyInsertedFromData = 2;
constexpr int kNotifyViewChanged = 3;
using OleContainerNotify = int (*)(OleContainer* container, OleObjectSite* site, int code, int a, int b);

struct OleContainer {
    int32_t kind;
    wchar_t name[kContainerNameUnits];
    int32_t storageMode;
    wchar_t* hostName;  // points to `name`
    HWND ownerWindow;
    int32_t isDirty;
    int32_t nameCounter;
    int32_t hasSourceObject;
    CLSID sourceClassId;
    int32_t sourceAspect;
    InterfaceBlock linkContainerImpl;
    int32_t refCount;
    int32_t strongConnections;
    IStorage* poolStorage;
    int32_t isClosed;
    int32_t isDestroyed;
    DWORD rotCookie;
    IMoniker* fileMoniker;
    OleContainer* sourceContainer;
    InterfaceBlock unknownImpl;
    InterfaceBlock persistFileImpl;
    InterfaceBlock itemContainerImpl;
    InterfaceBlock externalConnectionImpl;
    InterfaceBlock dataObjectImpl;
    void* ownerData;
    OleContainerNotify notify;
    OleObjectSite* objects;
};

OleContainer* CreateOleContainer(FileObject* file, const wchar_t* title, OleContainerNotify notify, int32_t kind);
OleContainer* CreateDocumentContainer(FileObject* file, const wchar_t* title, OleContainerNotify notify);
void RemoveAllOleObjects(OleContainer* container);
int CloseOleContainer(OleContainer* container);
int SetObjectFileMoniker(OleContainer* container, const wchar_t* path, const wchar_t* displayName);
void SetContainerOwnerWindow(OleContainer* container, HWND window);
void SetContainerDirty(OleContainer* container, int32_t value);
void SetContainerOwnerData(OleContainer* container, void* data);
void* GetContainerOwnerData(const OleContainer* container);
int IsContainerDirty(OleContainer* container);
void UnloadObjectsOfClass(OleContainer* container, REFCLSID classId, DWORD closeOption);
int SwitchContainerStorage(OleContainer* container, FileObject* file);
int RenameContainerFile(OleContainer* container, FileObject* file, const wchar_t* newPath);
int32_t AddRefContainer(OleContainer* container);
int32_t ReleaseContainer(OleContainer* container);

// The container's own interfaces (with a reference added).
HRESULT QueryContainerInterface(OleContainer* container, REFIID iid, void** out);
IMoniker* GetContainerMoniker(OleContainer* container, DWORD assign);
IMoniker* GetObjectItemMoniker(OleObjectState* state, DWORD assign);
IMoniker* GetObjectFullMoniker(OleObjectState* state, DWORD assign);
HRESULT FindObjectForItem(OleContainer* container, const wchar_t* item, DWORD speed, REFIID iid, void** out);

// The interface tables of the application and the document link source, in
// slot order; 1 when every slot is filled.
int BuildDocumentLinkInterfaces();
// Tables shared with the clipboard copy (filled by its own file).
extern void* gContainerDataObjectTable[12];
