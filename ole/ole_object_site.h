// The OLE objects of a container: one site per object in the container's
// list, and behind it the object's state (its storage inside the
// container's storage, the interfaces of the loaded object, the cached
// size). Sizes are HIMETRIC, except where a function says 1/1200 inch.
#pragma once
#include <windows.h>
#include <ole2.h>

#include <cstdint>

#include "ole/ole_interface_block.h"

struct FileObject;
struct OleContainer;
struct OleObjectState;

struct OleObjectSite {
    OleObjectState* state;  // cleared when the state is unregistered
    void* userData;         // the owner's drawing object
    uint32_t heldByFrame;   // userData is the OLE frame that owns the site
    OleObjectSite* next;    // older
    OleObjectSite* previous;
};

constexpr int kStorageNameUnits = 32;

struct OleObjectState {
    int32_t refCount;
    wchar_t storageName[kStorageNameUnits];
    uint32_t isOpen;          // the server shows the object in its own window
    uint32_t hasItemMoniker;  // stored
    int32_t drawAspect;       // DVASPECT_CONTENT or DVASPECT_ICON
    uint32_t isBusy;          // being made or loaded; for good after a failed load
    uint32_t extentPending;   // `extent` still has to reach the running object
    int32_t extent[2];
    IStorage* storage;
    OleContainer* container;
    IOleObject* oleObject;
    IViewObject2* viewObject;
    IPersistStorage* persistStorage;
    IOleLink* oleLink;
    int32_t linkUpdateOption;  // 0 embedded, OLEUPDATE_ALWAYS or OLEUPDATE_ONCALL
    uint32_t linkUnavailable;
    wchar_t* shortTypeName;  // task allocator
    InterfaceBlock unknownImpl;
    InterfaceBlock clientSiteImpl;
    InterfaceBlock adviseSinkImpl;
    OleObjectSite* site;
    uint32_t handleId;
};

// The 52-byte record the native format keeps with each stored object.
constexpr int kObjectSiteRecordSize = 52;
struct ObjectSiteRecord {
    uint8_t storageName[32];  // system code page, zero-padded
    uint16_t hasItemMoniker;
    int32_t drawAspect;
    int32_t extent[2];  // HIMETRIC
    int32_t linkUpdateOption;
    uint16_t extentPending;
};
ObjectSiteRecord ObjectSiteRecordOf(const OleObjectState* state);
void StoreObjectSiteRecord(const ObjectSiteRecord& record, uint8_t out[kObjectSiteRecordSize]);
ObjectSiteRecord LoadObjectSiteRecord(const uint8_t bytes[kObjectSiteRecordSize]);
// The record's fields into the state, unknown aspects and options as the
// defaults.
void ApplyObjectSiteRecord(const ObjectSiteRecord& record, OleObjectState* state);
// The size an object takes when nobody gave one (HIMETRIC).
constexpr int32_t kDefaultObjectExtent = 5000;

// ---- records
void* AllocOleRecord(size_t size);
void FreeOleRecord(void* block);
// A zero-filled new site, or null.
OleObjectSite* NewObjectSite();
// Fills a zeroed state and registers it in the handle table.
void InitObjectState(OleObjectState* state);
// A zeroed, initialised state with one reference, owned by the container.
OleObjectState* NewObjectState(OleContainer* container);
void LinkObjectSite(OleContainer* container, OleObjectSite* site);
void UnlinkObjectSite(OleContainer* container, OleObjectSite* site);
void ConnectSiteAndState(OleObjectSite* site, OleObjectState* state);

// ---- handle table: ids are never reused in a run; 0 means none
void RegisterObjectState(OleObjectState* state);
void UnregisterObjectState(OleObjectState* state);
OleObjectState* FindObjectStateByHandle(uint32_t id);

// ---- sites
// From the "ObjectPool" storage of a compound file (or its child `name`),
// sized in 1/1200 inch; null when nothing could be copied.
OleObjectSite* CreateOleObjectSite(OleContainer* container, FileObject* source, const wchar_t* name,
                                   int32_t linkUpdateOption, int showAsIcon, int32_t width, int32_t height);
int SaveObjectSite(OleContainer* container, OleObjectSite* site, FileObject* target);
OleObjectSite* ReadObjectSite(OleContainer* container, FileObject* source);
OleObjectSite* ReadObjectSiteByName(OleContainer* container, FileObject* source, const char* name);
OleObjectSite* AddObjectSiteCopy(OleContainer* source, OleObjectSite* site, OleContainer* target);
OleObjectState* CopyObjectState(OleObjectState* source, OleContainer* target);
void RemoveOleObject(OleContainer* container, OleObjectSite* site);
void SetObjectSiteData(OleObjectSite* site, void* data);
void* GetObjectSiteData(const OleObjectSite* site);
int GetOleObjectExtent(OleContainer* container, OleObjectSite* site, int32_t* width, int32_t* height);
int SetOleObjectExtent(OleContainer* container, OleObjectSite* site, int32_t width, int32_t height);
// 0 embedded, 1 automatic link, 2 link updated on call.
int GetOleObjectKind(OleContainer* container, OleObjectSite* site);
int GetObjectProgId(OleContainer* container, OleObjectSite* site, wchar_t* out, int capacity);
int IsObjectShownAsIcon(const OleObjectSite* site);
int IsLinkedObject(const OleObjectState* state);
int CountLinkedObjects(OleContainer* container);
int HasOleObjects(const OleContainer* container);
int FindObjectByStorageName(OleContainer* container, const wchar_t* name);
void MakeUniqueStorageName(OleContainer* container, wchar_t* out);
void SaveObjectToObjectPool(OleObjectSite* site, FileObject* target, const wchar_t* name);
int GetObjectTypeName(OleObjectSite* site, wchar_t* out, int capacity);
int GetLinkSourceName(OleObjectSite* site, wchar_t* out, int capacity);
