#include "ole/ole_client_site.h"

#include <cstring>
#include <cwchar>

#include "ole/ole_app_state.h"
#include "ole/ole_container.h"
#include "ole/ole_interface_block.h"
#include "ole/ole_object_life.h"
#include "ole/ole_object_site.h"

namespace {

void* gStateUnknownTable[3];
void* gClientSiteTable[9];
void* gAdviseSinkTable[8];
void* gLinkContainerTable[11];

OleObjectState* StateOf(void* self) { return OwnerOf<OleObjectState>(self); }
OleContainer* ContainerOf(void* self) { return OwnerOf<OleContainer>(self); }

// ---- IUnknown of every state block
HRESULT STDMETHODCALLTYPE StateQueryInterface(void* self, REFIID iid, void** out) {
    return QueryObjectStateInterface(StateOf(self), iid, out);
}
ULONG STDMETHODCALLTYPE StateAddRef(void* self) { return ULONG(AddRefObjectState(StateOf(self))); }
ULONG STDMETHODCALLTYPE StateRelease(void* self) { return ULONG(ReleaseObjectState(StateOf(self))); }

void NotifyPresentation(OleObjectState* state) {
    OleContainer* c = state->container;
    if (c && c->notify && state->site) c->notify(c, state->site, kNotifyPresentationChanged, 0, 0);
}

// ---- IOleClientSite
HRESULT STDMETHODCALLTYPE SiteSaveObject(void* self) {
    OleObjectState* state = StateOf(self);
    if (!state->persistStorage) return E_FAIL;
    if (state->container) SetContainerDirty(state->container, 1);
    HRESULT hr = OleSave(state->persistStorage, state->storage, TRUE);
    const HRESULT completed = state->persistStorage->SaveCompleted(nullptr);
    if (SUCCEEDED(hr)) hr = completed;
    if (SUCCEEDED(hr) && state->storage) state->storage->Commit(STGC_DEFAULT);
    return FAILED(hr) ? hr : S_OK;
}
HRESULT STDMETHODCALLTYPE SiteGetMoniker(void* self, DWORD assign, DWORD which, IMoniker** out) {
    if (!out) return E_POINTER;
    OleObjectState* state = StateOf(self);
    IMoniker* m = nullptr;
    if (which == OLEWHICHMK_CONTAINER) m = GetContainerMoniker(state->container, assign);
    else if (which == OLEWHICHMK_OBJREL) m = GetObjectItemMoniker(state, assign);
    else if (which == OLEWHICHMK_OBJFULL) m = GetObjectFullMoniker(state, assign);
    *out = m;
    return m ? S_OK : E_FAIL;
}
HRESULT STDMETHODCALLTYPE SiteGetContainer(void* self, IOleContainer** out) {
    if (!out) return E_POINTER;
    OleObjectState* state = StateOf(self);
    *out = nullptr;
    if (!state->container) return E_FAIL;
    AddRefObjectState(state);
    const HRESULT hr = QueryContainerInterface(state->container, IID_IOleContainer, reinterpret_cast<void**>(out));
    ReleaseObjectState(state);
    return hr;
}
HRESULT STDMETHODCALLTYPE SiteShowObject(void*) { return S_OK; }
HRESULT STDMETHODCALLTYPE SiteOnShowWindow(void* self, BOOL show) {
    OleObjectState* state = StateOf(self);
    state->isOpen = show ? 1 : 0;
    NotifyPresentation(state);
    if (!show && state->container && state->container->ownerWindow) {
        BringWindowToTop(state->container->ownerWindow);
        SetFocus(state->container->ownerWindow);
    }
    return S_OK;
}
HRESULT STDMETHODCALLTYPE SiteRequestNewObjectLayout(void*) { return E_NOTIMPL; }

// ---- IAdviseSink
void STDMETHODCALLTYPE SinkOnDataChange(void*, FORMATETC*, STGMEDIUM*) {}
void STDMETHODCALLTYPE SinkOnViewChange(void* self, DWORD, LONG) {
    OleObjectState* state = StateOf(self);
    AddRefObjectState(state);
    // Posted: the drawing work stays out of the OLE call, and a state freed
    // meanwhile is simply not found again.
    if (state->site && GetOleAppState().frameWindow)
        PostMessageW(GetOleAppState().frameWindow, kMessageOleViewChanged, 0, LPARAM(state->handleId));
    ReleaseObjectState(state);
}
void STDMETHODCALLTYPE SinkOnRename(void*, IMoniker*) {}
void STDMETHODCALLTYPE SinkOnSave(void*) {}
void STDMETHODCALLTYPE SinkOnClose(void*) {}

// ---- IOleUILinkContainer: the link value is the state's handle id
OleObjectState* LinkState(DWORD link) { return FindObjectStateByHandle(link); }

struct ContainerHold {
    explicit ContainerHold(OleContainer* c) : container(c) { AddRefContainer(c); }
    ~ContainerHold() { ReleaseContainer(container); }
    OleContainer* container;
};

HRESULT STDMETHODCALLTYPE LinkQueryInterface(void* self, REFIID iid, void** out) {
    return QueryContainerInterface(ContainerOf(self), iid, out);
}
ULONG STDMETHODCALLTYPE LinkAddRef(void* self) { return ULONG(AddRefContainer(ContainerOf(self))); }
ULONG STDMETHODCALLTYPE LinkRelease(void* self) { return ULONG(ReleaseContainer(ContainerOf(self))); }

DWORD STDMETHODCALLTYPE LinkGetNextLink(void* self, DWORD link) {
    OleContainer* c = ContainerOf(self);
    ContainerHold hold(c);
    OleObjectSite* s = c->objects;
    if (link) {
        OleObjectState* current = LinkState(link);
        s = current && current->site ? current->site->next : nullptr;
    }
    for (; s; s = s->next)
        if (s->state && s->state->oleLink) return s->state->handleId;
    return 0;
}
HRESULT STDMETHODCALLTYPE LinkSetUpdateOptions(void* self, DWORD link, DWORD option) {
    ContainerHold hold(ContainerOf(self));
    OleObjectState* state = LinkState(link);
    if (!state || !state->oleLink) return E_FAIL;
    const HRESULT hr = state->oleLink->SetUpdateOptions(option);
    state->linkUpdateOption = int32_t(option);
    return hr;
}
HRESULT STDMETHODCALLTYPE LinkGetUpdateOptions(void* self, DWORD link, DWORD* option) {
    ContainerHold hold(ContainerOf(self));
    OleObjectState* state = LinkState(link);
    if (!state || !state->oleLink || !option) return E_FAIL;
    const HRESULT hr = state->oleLink->GetUpdateOptions(option);
    state->linkUpdateOption = int32_t(*option);
    return hr;
}
HRESULT STDMETHODCALLTYPE LinkSetLinkSource(void* self, DWORD link, LPWSTR displayName, ULONG fileLength,
                                            ULONG* eaten, BOOL validate) {
    ContainerHold hold(ContainerOf(self));
    OleObjectState* state = LinkState(link);
    if (!state) return E_FAIL;
    state->linkUnavailable = 1;
    CLSID classId = CLSID_NULL;
    IMoniker* moniker = nullptr;
    IBindCtx* bind = nullptr;
    IOleObject* bound = nullptr;
    HRESULT hr = S_OK;
    if (validate) {
        hr = CreateBindCtx(0, &bind);
        if (FAILED(hr)) return hr;
        if (!state->oleObject || FAILED(state->oleObject->GetUserClassID(&classId))) classId = CLSID_NULL;
        ULONG used = 0;
        hr = MkParseDisplayName(bind, displayName, &used, &moniker);
        if (eaten) *eaten = used;
        if (FAILED(hr)) {
            bind->Release();
            return hr;
        }
        if (SUCCEEDED(moniker->BindToObject(bind, nullptr, IID_IOleObject, reinterpret_cast<void**>(&bound))) &&
            bound) {
            bound->GetUserClassID(&classId);
            state->linkUnavailable = 0;
        }
    } else if (displayName) {
        const size_t length = std::wcslen(displayName);
        if (fileLength > length) fileLength = ULONG(length);
        wchar_t* file = static_cast<wchar_t*>(CoTaskMemAlloc((fileLength + 1) * sizeof(wchar_t)));
        if (!file) return 0;
        std::wcsncpy(file, displayName, fileLength);
        file[fileLength] = 0;
        IMoniker* fileMoniker = nullptr;
        if (SUCCEEDED(CreateFileMoniker(file, &fileMoniker))) {
            if (fileLength >= length) {
                moniker = fileMoniker;
            } else {
                const wchar_t delimiter[2] = {displayName[fileLength], 0};
                IMoniker* item = nullptr;
                if (SUCCEEDED(CreateItemMoniker(delimiter, displayName + fileLength + 1, &item))) {
                    CreateGenericComposite(fileMoniker, item, &moniker);
                    item->Release();
                }
                fileMoniker->Release();
            }
        }
        CoTaskMemFree(file);
        if (eaten) *eaten = ULONG(length);
        if (!moniker) return 0;
    }
    if (!state->oleLink) {
        hr = E_FAIL;
    } else if (moniker) {
        hr = state->oleLink->SetSourceMoniker(moniker, classId);
        if (SUCCEEDED(hr) && validate && bind && moniker->IsRunning(bind, nullptr, nullptr) == S_OK) {
            state->oleLink->Update(nullptr);
            state->oleLink->UnbindSource();
            if (bound) {
                bound->Release();
                bound = nullptr;
            }
            bind->Release();
            bind = nullptr;
            state->oleLink->BindIfRunning();
        }
    } else {
        hr = state->oleLink->SetSourceDisplayName(displayName);
    }
    if (SUCCEEDED(hr)) RefreshShortTypeName(state);
    if (bound) bound->Release();
    if (moniker) moniker->Release();
    if (bind) bind->Release();
    return hr;
}
HRESULT STDMETHODCALLTYPE LinkGetLinkSource(void* self, DWORD link, LPWSTR* displayName, ULONG* fileLength,
                                            LPWSTR* fullType, LPWSTR* shortType, BOOL* available, BOOL* selected) {
    ContainerHold hold(ContainerOf(self));
    OleObjectState* state = LinkState(link);
    if (fileLength) *fileLength = 0;
    if (displayName) *displayName = nullptr;
    if (fullType) *fullType = nullptr;
    if (shortType) *shortType = nullptr;
    if (!state) return E_FAIL;
    if (available) *available = state->linkUnavailable ? FALSE : TRUE;
    if (!state->oleLink) return E_FAIL;
    IMoniker* moniker = nullptr;
    if (SUCCEEDED(state->oleLink->GetSourceMoniker(&moniker)) && moniker) {
        if (state->oleObject) {
            if (fullType) state->oleObject->GetUserType(USERCLASSTYPE_FULL, fullType);
            if (shortType) state->oleObject->GetUserType(USERCLASSTYPE_SHORT, shortType);
        }
        IEnumMoniker* parts = nullptr;
        IMoniker* first = nullptr;
        if (SUCCEEDED(moniker->Enum(TRUE, &parts)) && parts) {
            parts->Next(1, &first, nullptr);
            parts->Release();
        }
        if (!first) {
            first = moniker;
            first->AddRef();
        }
        DWORD kind = 0;
        if (fileLength && SUCCEEDED(first->IsSystemMoniker(&kind)) && kind == MKSYS_FILEMONIKER) {
            IBindCtx* bind = nullptr;
            wchar_t* name = nullptr;
            if (SUCCEEDED(CreateBindCtx(0, &bind)) && SUCCEEDED(first->GetDisplayName(bind, nullptr, &name)) && name)
                *fileLength = ULONG(std::wcslen(name));
            CoTaskMemFree(name);
            if (bind) bind->Release();
        }
        first->Release();
        moniker->Release();
    }
    wchar_t* name = nullptr;
    const HRESULT hr = state->oleLink->GetSourceDisplayName(&name);
    if (displayName) *displayName = name;
    else CoTaskMemFree(name);
    if (FAILED(hr)) return hr;
    if (selected) *selected = FALSE;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE LinkOpenLinkSource(void* self, DWORD link) {
    ContainerHold hold(ContainerOf(self));
    OleObjectState* state = LinkState(link);
    if (!state) return E_FAIL;
    const int done = ExecuteObjectVerb(state, OLEIVERB_SHOW, nullptr, 1, 0);
    state->linkUnavailable = done ? 0 : 1;
    return done ? S_OK : E_FAIL;
}
HRESULT STDMETHODCALLTYPE LinkUpdateLink(void* self, DWORD link, BOOL errorMessage, BOOL errorAction) {
    ContainerHold hold(ContainerOf(self));
    OleObjectState* state = LinkState(link);
    if (!state) return E_FAIL;
    if (!LoadOleObject(state)) return E_FAIL;
    HRESULT hr;
    if (errorMessage) hr = state->oleObject->Update();
    else hr = state->oleObject->IsUpToDate() == S_OK ? S_OK : state->oleObject->Update();
    if (hr == OLE_E_CLASSDIFF) hr = CreateOleLink(state);
    state->linkUnavailable = hr == S_OK ? 0 : 1;
    if (hr != S_OK && errorMessage) ReportOleRunError(state, hr, errorAction, 0);
    return hr;
}
HRESULT STDMETHODCALLTYPE LinkCancelLink(void* self, DWORD link) {
    OleContainer* c = ContainerOf(self);
    ContainerHold hold(c);
    OleObjectState* state = LinkState(link);
    if (!state) return E_FAIL;
    if (state->oleLink) {
        state->linkUpdateOption = 0;
        state->oleLink->SetSourceMoniker(nullptr, CLSID_NULL);
    }
    auto* data = static_cast<IDataObject*>(QueryObjectInterface(state, IID_IDataObject));
    OleObjectState* replacement = nullptr;
    if (data) {
        wchar_t name[kStorageNameUnits];
        MakeUniqueStorageName(c, name);
        replacement = CreateOleObjectFromData(c, data, kFromDataStatic, 0, state->drawAspect == DVASPECT_ICON,
                                              nullptr, name);
        data->Release();
    }
    if (!replacement) {
        ShowOleMessage(&GetOleAppState(), kTextCancelLinkFailed);
        return E_FAIL;
    }
    SetContainerDirty(c, 1);
    OleObjectSite* site = state->site;
    if (site) site->state = nullptr;
    state->site = nullptr;
    FreeObjectState(state);
    if (site) ConnectSiteAndState(site, replacement);
    return S_OK;
}

}  // namespace

void InitStateInterfaceBlocks(OleObjectState* state) {
    InitInterfaceBlock(&state->unknownImpl, gStateUnknownTable, state);
    InitInterfaceBlock(&state->clientSiteImpl, gClientSiteTable, state);
    InitInterfaceBlock(&state->adviseSinkImpl, gAdviseSinkTable, state);
}

HRESULT QueryObjectStateInterface(OleObjectState* state, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown) *out = &state->unknownImpl;
    else if (iid == IID_IOleClientSite) *out = &state->clientSiteImpl;
    else if (iid == IID_IAdviseSink) *out = &state->adviseSinkImpl;
    else return E_NOINTERFACE;
    AddRefObjectState(state);
    return S_OK;
}

int BuildContainerInterfaces() {
    void* const link[] = {Slot(&LinkQueryInterface),  Slot(&LinkAddRef),           Slot(&LinkRelease),
                          Slot(&LinkGetNextLink),     Slot(&LinkSetUpdateOptions), Slot(&LinkGetUpdateOptions),
                          Slot(&LinkSetLinkSource),   Slot(&LinkGetLinkSource),    Slot(&LinkOpenLinkSource),
                          Slot(&LinkUpdateLink),      Slot(&LinkCancelLink)};
    std::memcpy(gLinkContainerTable, link, sizeof(link));
    void* const unknown[] = {Slot(&StateQueryInterface), Slot(&StateAddRef), Slot(&StateRelease)};
    std::memcpy(gStateUnknownTable, unknown, sizeof(unknown));
    void* const site[] = {Slot(&StateQueryInterface), Slot(&StateAddRef),        Slot(&StateRelease),
                          Slot(&SiteSaveObject),      Slot(&SiteGetMoniker),     Slot(&SiteGetContainer),
                          Slot(&SiteShowObject),      Slot(&SiteOnShowWindow),   Slot(&SiteRequestNewObjectLayout)};
    std::memcpy(gClientSiteTable, site, sizeof(site));
    void* const sink[] = {Slot(&StateQueryInterface), Slot(&StateAddRef),      Slot(&StateRelease),
                          Slot(&SinkOnDataChange),    Slot(&SinkOnViewChange), Slot(&SinkOnRename),
                          Slot(&SinkOnSave),          Slot(&SinkOnClose)};
    std::memcpy(gAdviseSinkTable, sink, sizeof(sink));
    return TableIsComplete(gLinkContainerTable, 11) && TableIsComplete(gStateUnknownTable, 3) &&
           TableIsComplete(gClientSiteTable, 9) && TableIsComplete(gAdviseSinkTable, 8);
}

void* const* LinkContainerTable() { return gLinkContainerTable; }

LRESULT HandleOleFrameMessage(UINT message, WPARAM, LPARAM lParam) {
    if (message != kMessageOleViewChanged) return 0;
    OleObjectState* state = FindObjectStateByHandle(uint32_t(lParam));
    if (state && state->container && state->container->notify && state->site)
        state->container->notify(state->container, state->site, kNotifyViewChanged, 0, 0);
    return 0;
}

void UpdateLinkAfterRead(OleContainer* container, OleObjectSite* site) {
    if (!container || !site || !site->state || site->state->linkUpdateOption != OLEUPDATE_ALWAYS) return;
    GetLinkContainer(container)->UpdateLink(site->state->handleId, FALSE, FALSE);
}

IOleUILinkContainerW* GetLinkContainer(OleContainer* container) {
    return AsInterface<IOleUILinkContainerW>(&container->linkContainerImpl);
}
