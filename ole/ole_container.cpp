#include "ole/ole_container.h"

#include <cstring>
#include <cwchar>

#include "base/file_layer.h"
#include "ole/ole_app_state.h"
#include "ole/ole_client_site.h"
#include "ole/ole_clipboard.h"
#include "ole/ole_object_life.h"
#include "ole/ole_object_site.h"
#include "ole/ole_support.h"

void* gContainerDataObjectTable[12];

namespace {

void* gUnknownTable[3];
void* gPersistFileTable[9];
void* gItemContainerTable[9];
void* gExternalConnectionTable[5];

constexpr int kMaxItemUnits = 58;

OleContainer* ContainerOf(void* self) { return OwnerOf<OleContainer>(self); }

bool IsSystemCompoundFile(const FileObject* file) {
    return file && file->kind == kFileKindStorageStream && file->storage;
}

OleObjectState* StateByName(OleContainer* container, const wchar_t* item) {
    for (OleObjectSite* s = container->objects; s; s = s->next)
        if (s->state && std::wcscmp(s->state->storageName, item) == 0) return s->state;
    return nullptr;
}

// ---- IUnknown, forwarded by every block
HRESULT STDMETHODCALLTYPE CQueryInterface(void* self, REFIID iid, void** out) {
    return QueryContainerInterface(ContainerOf(self), iid, out);
}
ULONG STDMETHODCALLTYPE CAddRef(void* self) { return ULONG(AddRefContainer(ContainerOf(self))); }
ULONG STDMETHODCALLTYPE CRelease(void* self) { return ULONG(ReleaseContainer(ContainerOf(self))); }

// ---- IPersistFile
HRESULT STDMETHODCALLTYPE PfGetClassID(void*, CLSID* out) {
    if (!out) return E_POINTER;
    *out = GetLinkSourceClassId();
    return S_OK;
}
HRESULT STDMETHODCALLTYPE PfIsDirty(void* self) { return IsContainerDirty(ContainerOf(self)) ? S_OK : S_FALSE; }
HRESULT STDMETHODCALLTYPE PfLoad(void*, LPCOLESTR, DWORD) { return E_FAIL; }
HRESULT STDMETHODCALLTYPE PfSave(void*, LPCOLESTR, BOOL) { return E_FAIL; }
HRESULT STDMETHODCALLTYPE PfSaveCompleted(void*, LPCOLESTR) { return S_OK; }
HRESULT STDMETHODCALLTYPE PfGetCurFile(void* self, LPOLESTR* out) {
    if (!out) return E_POINTER;
    OleContainer* c = ContainerOf(self);
    const bool named = c->storageMode == kStorageDocumentFile;
    wchar_t pattern[16];
    swprintf(pattern, 16, L"*.%ls", L"xxx");
    const wchar_t* text = named ? c->name : pattern;
    const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    *out = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
    if (!*out) return E_FAIL;
    std::memcpy(*out, text, bytes);
    return named ? S_OK : S_FALSE;
}

// ---- IOleItemContainer
bool IsItemDelimiter(wchar_t c) { return c == L'/' || c == L'\\' || c == L'!' || c == L':'; }

HRESULT STDMETHODCALLTYPE IcParseDisplayName(void* self, IBindCtx*, LPOLESTR name, ULONG* eaten, IMoniker** out) {
    if (!out || !eaten || !name) return E_INVALIDARG;
    *out = nullptr;
    *eaten = 0;
    const wchar_t* p = name;
    while (*p && IsItemDelimiter(*p)) ++p;
    wchar_t item[kMaxItemUnits + 1];
    int n = 0;
    while (p[n] && !IsItemDelimiter(p[n]) && n < kMaxItemUnits) {
        item[n] = p[n];
        ++n;
    }
    item[n] = 0;
    IUnknown* object = nullptr;
    const HRESULT hr = FindObjectForItem(ContainerOf(self), item, BINDSPEED_INDEFINITE, IID_IUnknown,
                                         reinterpret_cast<void**>(&object));
    if (FAILED(hr)) return hr;
    object->Release();
    *eaten = ULONG(p + n - name);
    return CreateItemMoniker(L"\\", item, out);
}
HRESULT STDMETHODCALLTYPE IcEnumObjects(void*, DWORD, IEnumUnknown** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE IcLockContainer(void* self, BOOL lock) {
    return CoLockObjectExternal(AsInterface<IUnknown>(&ContainerOf(self)->unknownImpl), lock, TRUE);
}
HRESULT STDMETHODCALLTYPE IcGetObject(void* self, LPOLESTR item, DWORD speed, IBindCtx*, REFIID iid, void** out) {
    return FindObjectForItem(ContainerOf(self), item, speed, iid, out);
}
HRESULT STDMETHODCALLTYPE IcGetObjectStorage(void* self, LPOLESTR item, IBindCtx*, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IStorage) return E_FAIL;
    OleObjectState* state = item ? StateByName(ContainerOf(self), item) : nullptr;
    if (!state || !state->storage) return MK_E_NOOBJECT;
    state->storage->AddRef();
    *out = state->storage;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE IcIsRunning(void* self, LPOLESTR item) {
    OleObjectState* state = item ? StateByName(ContainerOf(self), item) : nullptr;
    if (!state) return MK_E_NOOBJECT;
    if (!LoadOleObject(state)) return E_OUTOFMEMORY;
    DWORD status = 0;
    if (SUCCEEDED(state->oleObject->GetMiscStatus(DVASPECT_CONTENT, &status)) && (status & OLEMISC_CANTLINKINSIDE))
        return MK_E_NOOBJECT;
    return OleIsRunning(state->oleObject) ? S_OK : S_FALSE;
}

// ---- IExternalConnection
DWORD STDMETHODCALLTYPE EcAddConnection(void* self, DWORD kind, DWORD) {
    if (!(kind & EXTCONN_STRONG)) return 0;
    return DWORD(++ContainerOf(self)->strongConnections);
}
DWORD STDMETHODCALLTYPE EcReleaseConnection(void* self, DWORD kind, DWORD, BOOL lastReleaseCloses) {
    if (!(kind & EXTCONN_STRONG)) return 0;
    OleContainer* c = ContainerOf(self);
    const int32_t count = c->strongConnections > 0 ? --c->strongConnections : 0;
    if (count == 0 && lastReleaseCloses) CloseOleContainer(c);
    return DWORD(count);
}

void SetContainerMoniker(OleContainer* c) {
    AddRefContainer(c);
    DWORD cookie = 0;
    IRunningObjectTable* table = nullptr;
    if (c->fileMoniker && SUCCEEDED(GetRunningObjectTable(0, &table)) && table) {
        table->Register(0, AsInterface<IUnknown>(&c->unknownImpl), c->fileMoniker, &cookie);
        if (c->rotCookie) table->Revoke(c->rotCookie);
        c->rotCookie = cookie;
        table->Release();
    }
    for (OleObjectSite* s = c->objects; s; s = s->next) {
        OleObjectState* state = s->state;
        if (!state || !state->oleObject) continue;
        if ((state->hasItemMoniker || IsLinkedObject(state)) && c->fileMoniker)
            state->oleObject->SetMoniker(OLEWHICHMK_CONTAINER, c->fileMoniker);
        state->oleObject->SetHostNames(GetOleAppTitle(), c->name);
    }
    ReleaseContainer(c);
}

void RevokeRegistration(OleContainer* c) {
    if (!c->rotCookie) return;
    IRunningObjectTable* table = nullptr;
    if (SUCCEEDED(GetRunningObjectTable(0, &table)) && table) {
        table->Revoke(c->rotCookie);
        table->Release();
    }
    c->rotCookie = 0;
}

}  // namespace

OleContainer* CreateOleContainer(FileObject* file, const wchar_t* title, OleContainerNotify notify, int32_t kind) {
    if (!EnsureOleTables()) return nullptr;
    auto* c = static_cast<OleContainer*>(AllocOleRecord(sizeof(OleContainer)));
    if (!c) return nullptr;
    c->kind = kind;
    c->notify = notify;
    InitInterfaceBlock(&c->unknownImpl, gUnknownTable, c);
    InitInterfaceBlock(&c->persistFileImpl, gPersistFileTable, c);
    InitInterfaceBlock(&c->itemContainerImpl, gItemContainerTable, c);
    InitInterfaceBlock(&c->externalConnectionImpl, gExternalConnectionTable, c);
    InitInterfaceBlock(&c->dataObjectImpl, gContainerDataObjectTable, c);
    InitInterfaceBlock(&c->linkContainerImpl, LinkContainerTable(), c);
    c->sourceAspect = DVASPECT_CONTENT;
    c->refCount = 1;
    OleAppState& app = GetOleAppState();
    if (kind == kDocumentContainer) LockApplicationObject(&app);
    if (title) {
        std::wcsncpy(c->name, title, kContainerNameUnits - 1);
        c->name[kContainerNameUnits - 1] = 0;
    }
    bool ok = true;
    if (IsSystemCompoundFile(file)) {
        c->poolStorage = file->storage;
        c->poolStorage->AddRef();
        c->storageMode = kStorageDocumentFile;
        ok = SUCCEEDED(CreateFileMoniker(file->path, &c->fileMoniker));
    } else {
        c->poolStorage = CreateRootStorage(nullptr, STGM_SHARE_EXCLUSIVE);
        c->storageMode = kStorageTemporary;
        ok = c->poolStorage != nullptr;
        if (kind == kClipboardCopyContainer) {
            std::wcscpy(c->name, L"Untitled");
        } else if (ok && SUCCEEDED(CreateFileMoniker(c->name, &c->fileMoniker))) {
            IRunningObjectTable* table = nullptr;
            if (SUCCEEDED(GetRunningObjectTable(0, &table)) && table) {
                table->Register(0, AsInterface<IUnknown>(&c->persistFileImpl), c->fileMoniker, &c->rotCookie);
                table->Release();
            }
        }
    }
    if (!ok) {
        ReleaseInterface(&c->poolStorage);
        ReleaseInterface(&c->fileMoniker);
        FreeOleRecord(c);
        return nullptr;
    }
    c->hostName = c->name;
    CoLockObjectExternal(AsInterface<IUnknown>(&c->unknownImpl), TRUE, FALSE);
    return c;
}

OleContainer* CreateDocumentContainer(FileObject* file, const wchar_t* title, OleContainerNotify notify) {
    return CreateOleContainer(file, title, notify, kDocumentContainer);
}

void RemoveAllOleObjects(OleContainer* container) {
    if (!container) return;
    while (container->objects) RemoveOleObject(container, container->objects);
    CloseOleContainer(container);
}

int CloseOleContainer(OleContainer* c) {
    if (!c || c->isClosed) return 1;
    c->isClosed = 1;
    OleAppState& app = GetOleAppState();
    IUnknown* appUnknown = AsInterface<IUnknown>(&app.unknownImpl);
    appUnknown->AddRef();
    AddRefContainer(c);
    RevokeRegistration(c);
    IUnknown* unknown = AsInterface<IUnknown>(&c->unknownImpl);
    CoLockObjectExternal(unknown, FALSE, FALSE);
    ReleaseInterface(&c->poolStorage);
    ReleaseInterface(&c->fileMoniker);
    CoDisconnectObject(unknown, 0);
    ReleaseContainer(c);
    appUnknown->Release();
    return 1;
}

int32_t AddRefContainer(OleContainer* c) { return ++c->refCount; }

int32_t ReleaseContainer(OleContainer* c) {
    const int32_t count = --c->refCount;
    if (count == 0 && !c->isDestroyed) {
        c->isDestroyed = 1;
        ReleaseInterface(&c->poolStorage);
        ReleaseInterface(&c->fileMoniker);
        FreeOleRecord(c);
    }
    return count;
}

HRESULT QueryContainerInterface(OleContainer* c, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown) *out = &c->unknownImpl;
    else if (c->kind == kClipboardCopyContainer && iid == IID_IDataObject) *out = &c->dataObjectImpl;
    else if (c->kind == kClipboardCopyContainer) return E_NOINTERFACE;
    else if (iid == IID_IPersist || iid == IID_IPersistFile) *out = &c->persistFileImpl;
    else if (iid == IID_IOleItemContainer || iid == IID_IOleContainer || iid == IID_IParseDisplayName)
        *out = &c->itemContainerImpl;
    else if (iid == IID_IExternalConnection) *out = &c->externalConnectionImpl;
    else return E_NOINTERFACE;
    AddRefContainer(c);
    return S_OK;
}

int SetObjectFileMoniker(OleContainer* c, const wchar_t* path, const wchar_t* displayName) {
    if (!c) return 1;
    if (displayName) {
        std::wcsncpy(c->name, displayName, kContainerNameUnits - 1);
        c->name[kContainerNameUnits - 1] = 0;
    }
    ReleaseInterface(&c->fileMoniker);
    if (path) CreateFileMoniker(path, &c->fileMoniker);
    SetContainerMoniker(c);
    return 1;
}

void SetContainerOwnerWindow(OleContainer* c, HWND window) {
    if (c) c->ownerWindow = window;
}
void SetContainerDirty(OleContainer* c, int32_t value) {
    if (c) c->isDirty = value;
}
void SetContainerOwnerData(OleContainer* c, void* data) {
    if (c) c->ownerData = data;
}
void* GetContainerOwnerData(const OleContainer* c) { return c ? c->ownerData : nullptr; }

int IsContainerDirty(OleContainer* c) {
    if (!c) return 0;
    if (c->isDirty) return 1;
    for (OleObjectSite* s = c->objects; s; s = s->next)
        if (s->state && s->state->persistStorage && s->state->persistStorage->IsDirty() != S_FALSE) return 1;
    return 0;
}

void UnloadObjectsOfClass(OleContainer* c, REFCLSID classId, DWORD closeOption) {
    for (OleObjectSite* s = c ? c->objects : nullptr; s; s = s->next) {
        OleObjectState* state = s->state;
        if (!state || !state->oleObject) continue;
        CLSID id = CLSID_NULL;
        if (classId == CLSID_NULL || (SUCCEEDED(state->oleObject->GetUserClassID(&id)) && id == classId))
            UnloadOleObject(state, closeOption);
    }
}

int SwitchContainerStorage(OleContainer* c, FileObject* file) {
    if (!c || !file) return 0;
    if (!IsSystemCompoundFile(file)) {
        if (c->storageMode == kStorageDocumentFile) {
            ReleaseInterface(&c->poolStorage);
            c->poolStorage = CreateRootStorage(nullptr, STGM_SHARE_EXCLUSIVE);
            if (!c->poolStorage) return -1;
        }
        c->storageMode = kStorageTemporary;
    } else {
        ReleaseInterface(&c->poolStorage);
        c->poolStorage = file->storage;
        c->poolStorage->AddRef();
        c->storageMode = kStorageDocumentFile;
        if (FAILED(WriteClassStg(c->poolStorage, GetLinkSourceClassId()))) return 0;
    }
    return FileFlush(file) == 0 ? 1 : 0;
}

int RenameContainerFile(OleContainer* c, FileObject* file, const wchar_t* newPath) {
    if (!c || !file || !newPath) return 0;
    if (std::wcscmp(file->path, newPath) == 0) return 1;
    if (GetFileAttributesW(newPath) != INVALID_FILE_ATTRIBUTES) DeleteFileW(newPath);
    if (IsSystemCompoundFile(file)) {
        ReleaseInterface(&file->stream);
        for (OleObjectSite* s = c->objects; s; s = s->next) {
            if (!s->state) continue;
            if (s->state->persistStorage) s->state->persistStorage->HandsOffStorage();
            ReleaseInterface(&s->state->storage);
        }
        ReleaseInterface(&file->storage);
        c->poolStorage = nullptr;  // the file's storage was the pool
        if (!MoveFileW(file->path, newPath)) return 0;
        std::wcsncpy(file->path, newPath, kMaxPathChars);
        file->path[kMaxPathChars] = 0;
        if (FAILED(StgOpenStorage(file->path, nullptr, kChildStorageMode, nullptr, 0, &file->storage))) {
            file->storage = nullptr;
            return 0;
        }
        c->poolStorage = file->storage;
        c->poolStorage->AddRef();
        for (OleObjectSite* s = c->objects; s; s = s->next) {
            OleObjectState* state = s->state;
            if (!state || !state->persistStorage) continue;
            if (SUCCEEDED(c->poolStorage->OpenStorage(state->storageName, nullptr, kChildStorageMode, nullptr, 0,
                                                      &state->storage)))
                state->persistStorage->SaveCompleted(state->storage);
            else
                state->storage = nullptr;
        }
        OpenContentsStream(file);
        c->storageMode = kStorageDocumentFile;
        return 1;
    }
    // A plain file: closed, renamed and opened again under its new name.
    wchar_t oldPath[kMaxPathChars + 1];
    std::wcscpy(oldPath, file->path);
    if (file->systemHandle) {
        CloseHandle(file->systemHandle);
        file->systemHandle = nullptr;
    }
    const bool moved = MoveFileW(oldPath, newPath) != 0;
    const wchar_t* path = moved ? newPath : oldPath;
    std::wcsncpy(file->path, path, kMaxPathChars);
    file->path[kMaxPathChars] = 0;
    file->systemHandle = ParseOpenMode(file->path, L"rb+");
    if (!file->systemHandle) file->systemHandle = ParseOpenMode(file->path, L"rb");
    return moved && file->systemHandle ? 1 : 0;
}

IMoniker* GetContainerMoniker(OleContainer* c, DWORD) {
    if (!c || c->kind == kClipboardCopyContainer || !c->fileMoniker) return nullptr;
    c->fileMoniker->AddRef();
    return c->fileMoniker;
}

IMoniker* GetObjectItemMoniker(OleObjectState* state, DWORD assign) {
    if (!state) return nullptr;
    IMoniker* item = nullptr;
    switch (assign) {
        case OLEGETMONIKER_ONLYIFTHERE:
            if (state->hasItemMoniker) CreateItemMoniker(L"\\", state->storageName, &item);
            break;
        case OLEGETMONIKER_FORCEASSIGN:
            if (SUCCEEDED(CreateItemMoniker(L"\\", state->storageName, &item)) && !state->hasItemMoniker) {
                state->hasItemMoniker = 1;
                SetContainerDirty(state->container, 1);
                if (state->oleObject) state->oleObject->SetMoniker(OLEWHICHMK_OBJREL, item);
            }
            break;
        case OLEGETMONIKER_UNASSIGN: state->hasItemMoniker = 0; break;
        case OLEGETMONIKER_TEMPFORUSER: CreateItemMoniker(L"\\", state->storageName, &item); break;
        default: break;
    }
    return item;
}

IMoniker* GetObjectFullMoniker(OleObjectState* state, DWORD assign) {
    IMoniker* container = GetContainerMoniker(state ? state->container : nullptr, assign);
    IMoniker* item = container ? GetObjectItemMoniker(state, assign) : nullptr;
    IMoniker* full = nullptr;
    if (container && item) CreateGenericComposite(container, item, &full);
    if (item) item->Release();
    if (container) container->Release();
    return full;
}

HRESULT FindObjectForItem(OleContainer* c, const wchar_t* item, DWORD speed, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    OleObjectState* state = item ? StateByName(c, item) : nullptr;
    if (!state) return MK_E_NOOBJECT;
    if (!state->oleObject) {
        if (speed == BINDSPEED_IMMEDIATE) return MK_E_EXCEEDEDDEADLINE;
        if (!LoadOleObject(state)) return E_OUTOFMEMORY;
    }
    DWORD status = 0;
    if (SUCCEEDED(state->oleObject->GetMiscStatus(DVASPECT_CONTENT, &status)) && (status & OLEMISC_CANTLINKINSIDE))
        return MK_E_NOOBJECT;
    if (!OleIsRunning(state->oleObject)) {
        if (speed == BINDSPEED_MODERATE) return MK_E_EXCEEDEDDEADLINE;
        const HRESULT hr = RunOleObject(state);
        if (hr != S_OK) return hr;
    }
    return SUCCEEDED(state->oleObject->QueryInterface(iid, out)) ? S_OK : E_NOINTERFACE;
}

int BuildDocumentLinkInterfaces() {
    if (!RegisterAppUnknownTable()) return 0;
    void* const unknown[] = {Slot(&CQueryInterface), Slot(&CAddRef), Slot(&CRelease)};
    std::memcpy(gUnknownTable, unknown, sizeof(unknown));
    void* const persist[] = {Slot(&CQueryInterface), Slot(&CAddRef),        Slot(&CRelease),
                             Slot(&PfGetClassID),    Slot(&PfIsDirty),      Slot(&PfLoad),
                             Slot(&PfSave),          Slot(&PfSaveCompleted), Slot(&PfGetCurFile)};
    std::memcpy(gPersistFileTable, persist, sizeof(persist));
    void* const items[] = {Slot(&CQueryInterface),     Slot(&CAddRef),         Slot(&CRelease),
                           Slot(&IcParseDisplayName),  Slot(&IcEnumObjects),   Slot(&IcLockContainer),
                           Slot(&IcGetObject),         Slot(&IcGetObjectStorage), Slot(&IcIsRunning)};
    std::memcpy(gItemContainerTable, items, sizeof(items));
    void* const connection[] = {Slot(&CQueryInterface), Slot(&CAddRef), Slot(&CRelease), Slot(&EcAddConnection),
                                Slot(&EcReleaseConnection)};
    std::memcpy(gExternalConnectionTable, connection, sizeof(connection));
    FillClipboardDataObjectTable(gContainerDataObjectTable, Slot(&CQueryInterface), Slot(&CAddRef), Slot(&CRelease));
    if (!TableIsComplete(gUnknownTable, 3) || !TableIsComplete(gPersistFileTable, 9) ||
        !TableIsComplete(gItemContainerTable, 9) || !TableIsComplete(gExternalConnectionTable, 5) ||
        !TableIsComplete(gContainerDataObjectTable, 12))
        return 0;
    return BuildContainerInterfaces();
}
