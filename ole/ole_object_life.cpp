/*
 * Creates, loads, runs, saves and unloads the embedded and linked objects kept as OleObjectState
 * records. An object's data sit in a child storage of the container's pool, named by storageName;
 * creating or loading fills the interface pointers over it, and UnloadOleObject drops them while
 * the record and its storage stay. isBusy is set during creation and loading and cleared on
 * success; loading, running, verbs, storage copies and closing refuse a record that has it set. A
 * verb goes through loading, running and DoVerb, and an error goes to ReportOleRunError, which may
 * rebuild the link and ask for another try. Objects that are not running are saved by copying
 * their storage.
 */
#include "ole/ole_object_life.h"

#include <cstring>
#include <cwchar>

#include "ole/ole_app_state.h"
#include "ole/ole_client_site.h"
#include "ole/ole_commands.h"
#include "ole/ole_container.h"
#include "ole/ole_interface_block.h"
#include "ole/ole_object_site.h"
#include "ole/ole_support.h"
#include "ole/ole_ui_routines.h"
#include "ole/packaged_file_check.h"

namespace {

// A verb whose link was re-made silently is tried again at most this often.
constexpr int kMaxVerbRetries = 2;

// Prompt and button ids of the system's OLE dialogs.
constexpr int kPromptLinkUnavailable = 1020;
constexpr int kPromptServerNotRegistered = 1021;
constexpr int kPromptLinkTypeChanged = 1022;
constexpr int kPromptServerNotFound = 1023;
constexpr int kPromptOutOfMemory = 1024;
constexpr int kButtonLinks = 900;
constexpr int kButtonConvert = 902;

IOleClientSite* ClientSiteOf(OleObjectState* state) {
    return AsInterface<IOleClientSite>(&state->clientSiteImpl);
}
IAdviseSink* AdviseSinkOf(OleObjectState* state) { return AsInterface<IAdviseSink>(&state->adviseSinkImpl); }

// A new busy state with its child storage in the pool; null on failure.
OleObjectState* NewBusyState(OleContainer* container, const wchar_t* name) {
    if (!container || !container->poolStorage || !name || !name[0]) return nullptr;
    OleObjectState* state = NewObjectState(container);
    if (!state) return nullptr;
    // Set before OLE sees the record, so that a call arriving while the object is being made
    // cannot load or run it.
    state->isBusy = 1;
    std::wcsncpy(state->storageName, name, kStorageNameUnits - 1);
    state->storageName[kStorageNameUnits - 1] = 0;
    if (FAILED(container->poolStorage->CreateStorage(state->storageName, kChildStorageMode, 0, 0,
                                                     &state->storage))) {
        state->storage = nullptr;
        state->storageName[0] = 0;
        FreeObjectState(state);
        return nullptr;
    }
    return state;
}

// A creation that failed: the message, and nothing left in the pool.
OleObjectState* FailCreation(OleObjectState* state) {
    ShowOleMessage(&GetOleAppState(), kTextCreateObjectFailed);
    if (state) {
        // The name and the container are copied out because FreeObjectState may end the record.
        // The open storage is released before its element is destroyed in the pool.
        OleContainer* container = state->container;
        wchar_t name[kStorageNameUnits];
        std::wcscpy(name, state->storageName);
        ReleaseInterface(&state->storage);
        FreeObjectState(state);
        if (container && container->poolStorage && name[0]) container->poolStorage->DestroyElement(name);
    }
    return nullptr;
}

OleObjectState* FinishCreation(OleObjectState* state, HRESULT hr, int icon, HGLOBAL iconMetafile) {
    if (FAILED(hr) || !state->oleObject || !CompleteObjectSetup(state, icon, iconMetafile)) return FailCreation(state);
    state->isBusy = 0;
    return state;
}

int PromptUser(OleObjectState* state, int prompt, const wchar_t* type) {
    using Prompt = int(__cdecl*)(int, HWND, ...);
    const auto fn = reinterpret_cast<Prompt>(reinterpret_cast<void*>(OleDialog("OleUIPromptUserW")));
    // Looked up at run time: without the dialog function the answer is OLEUI_CANCEL, which callers
    // treat as no button chosen, so errors then pass without a prompt.
    if (!fn) return OLEUI_CANCEL;
    OleAppState& app = GetOleAppState();
    HWND owner = state->container ? state->container->ownerWindow : nullptr;
    BeginOleModal(&app);
    const int answer = type ? fn(prompt, owner, GetOleAppTitle(), type) : fn(prompt, owner, GetOleAppTitle());
    EndOleModal(&app);
    return answer;
}

}  // namespace

int32_t AddRefObjectState(OleObjectState* state) { return ++state->refCount; }

int32_t ReleaseObjectState(OleObjectState* state) {
    const int32_t count = --state->refCount;
    if (count == 0) DestroyObjectState(state);
    return count;
}

// Frees just the storage, the type name and the record. The object's interfaces are not released
// here, so UnloadOleObject has to come first, as in FreeObjectState.
void DestroyObjectState(OleObjectState* state) {
    ReleaseInterface(&state->storage);
    if (state->shortTypeName) CoTaskMemFree(state->shortTypeName);
    state->shortTypeName = nullptr;
    FreeOleRecord(state);
}

void RefreshShortTypeName(OleObjectState* state) {
    if (state->shortTypeName) CoTaskMemFree(state->shortTypeName);
    state->shortTypeName = nullptr;
    if (state->oleObject) state->oleObject->GetUserType(USERCLASSTYPE_SHORT, &state->shortTypeName);
}

// Needs oleObject to be set, while viewObject may be null. The advise sink is the record's own,
// and OleSetContainedObject marks the object as embedded in a container.
void SetupLoadedObject(OleObjectState* state, int aspect, DWORD advf) {
    if (state->viewObject) SetupViewAdvise(state->viewObject, DWORD(aspect), advf, AdviseSinkOf(state));
    const wchar_t* host = state->container ? state->container->name : L"";
    state->oleObject->SetHostNames(GetOleAppTitle(), host);
    OleSetContainedObject(state->oleObject, TRUE);
}

OleObjectState* CreateOleObject(int kind, OleContainer* container, REFCLSID classId, const wchar_t* file,
                                int showAsIcon, HGLOBAL iconMetafile, const wchar_t* storageName) {
    OleObjectState* state = NewBusyState(container, storageName);
    if (!state) return FailCreation(nullptr);
    state->linkUpdateOption = 0;
    const DWORD render = showAsIcon ? OLERENDER_NONE : OLERENDER_DRAW;
    void** out = reinterpret_cast<void**>(&state->oleObject);
    HRESULT hr = E_INVALIDARG;
    if (kind == kCreateNew) {
        hr = OleCreate(classId, IID_IOleObject, render, nullptr, ClientSiteOf(state), state->storage, out);
    } else if (kind == kCreateFromFile && file) {
        hr = OleCreateFromFile(CLSID_NULL, file, IID_IOleObject, render, nullptr, ClientSiteOf(state), state->storage,
                               out);
    } else if (kind == kCreateLinkToFile && file) {
        hr = OleCreateLinkToFile(file, IID_IOleObject, render, nullptr, ClientSiteOf(state), state->storage, out);
    }
    return FinishCreation(state, hr, showAsIcon, iconMetafile);
}

OleObjectState* CreateOleObjectFromData(OleContainer* container, IDataObject* data, int kind, UINT format,
                                        int showAsIcon, HGLOBAL iconMetafile, const wchar_t* storageName) {
    FORMATETC block{};
    FORMATETC* formatBlock = nullptr;
    DWORD render = OLERENDER_DRAW;
    const FORMATETC iconBlock = {0, nullptr, DVASPECT_ICON, -1, TYMED_NULL};
    // The medium must fit the format: CF_METAFILEPICT needs a metafile picture, CF_BITMAP a GDI
    // handle, and others, such as CF_DIB, global memory.
    auto contentBlock = [](UINT f) {
        const DWORD tymed = f == CF_METAFILEPICT ? TYMED_MFPICT : f == CF_BITMAP ? TYMED_GDI : TYMED_HGLOBAL;
        return FORMATETC{CLIPFORMAT(f), nullptr, DVASPECT_CONTENT, -1, tymed};
    };
    // The order of these tests matters. A static object with a format takes that format even if an
    // icon is wanted, and a static icon ignores iconMetafile here. For embeddings and links a
    // supplied icon means OLERENDER_NONE, and a missing one asks OLE for the icon aspect.
    if (kind == kFromDataStatic && format) {
        render = OLERENDER_FORMAT;
        block = contentBlock(format);
        formatBlock = &block;
    } else if (kind == kFromDataStatic && showAsIcon) {
        block = iconBlock;
        formatBlock = &block;
    } else if (showAsIcon && iconMetafile) {
        render = OLERENDER_NONE;
    } else if (showAsIcon) {
        block = iconBlock;
        formatBlock = &block;
    }
    if (!data) return FailCreation(nullptr);
    OleObjectState* state = NewBusyState(container, storageName);
    if (!state) return FailCreation(nullptr);
    void** out = reinterpret_cast<void**>(&state->oleObject);
    IOleClientSite* site = ClientSiteOf(state);
    HRESULT hr = E_INVALIDARG;
    if (kind == kFromDataLink) {
        hr = OleCreateLinkFromData(data, IID_IOleObject, render, formatBlock, site, state->storage, out);
    } else if (kind == kFromDataEmbed) {
        // OLE_S_STATIC means the data can give only a static object, so the request to embed
        // becomes a picture: in `format`, or as a metafile picture when `format` is 0.
        if (OleQueryCreateFromData(data) == OLE_S_STATIC) {
            block = contentBlock(format ? format : CF_METAFILEPICT);
            hr = OleCreateStaticFromData(data, IID_IOleObject, OLERENDER_FORMAT, &block, site, state->storage, out);
        } else {
            hr = OleCreateFromData(data, IID_IOleObject, render, formatBlock, site, state->storage, out);
        }
    } else if (kind == kFromDataStatic) {
        hr = OleCreateStaticFromData(data, IID_IOleObject, render, formatBlock, site, state->storage, out);
    }
    return FinishCreation(state, hr, showAsIcon, iconMetafile);
}

// Used for new objects and for links rebuilt by CreateOleLink. On 0 the object pointer may still
// be set, and the caller unloads it: FailCreation through FreeObjectState, CreateOleLink directly.
int CompleteObjectSetup(OleObjectState* state, int showAsIcon, HGLOBAL iconMetafile) {
    IOleObject* object = state->oleObject;
    if (!object) return 0;
    if (FAILED(object->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&state->viewObject))) ||
        FAILED(object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&state->persistStorage)))) {
        ReleaseInterface(&state->viewObject);
        return 0;
    }
    // 0 marks an object that is not a link. LoadOleObject relies on this: a nonzero option makes
    // it ask for IOleLink.
    state->linkUpdateOption = 0;
    if (SUCCEEDED(object->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&state->oleLink))) && state->oleLink) {
        DWORD option = 0;
        if (SUCCEEDED(state->oleLink->GetUpdateOptions(&option))) state->linkUpdateOption = int32_t(option);
    } else {
        state->oleLink = nullptr;
    }
    RefreshShortTypeName(state);
    SetupLoadedObject(state, showAsIcon ? DVASPECT_ICON : DVASPECT_CONTENT, ADVF_PRIMEFIRST);
    if (showAsIcon) {
        DWORD aspect = DVASPECT_CONTENT;
        BOOL mustRun = FALSE;
        if (SUCCEEDED(SwitchDisplayAspect(object, &aspect, DVASPECT_ICON, iconMetafile, FALSE, TRUE,
                                          AdviseSinkOf(state), &mustRun)))
            state->drawAspect = DVASPECT_ICON;
    }
    return 1;
}

int LoadOleObject(OleObjectState* state) {
    if (!state || state->isBusy) return 0;
    if (state->oleObject) return 1;
    // Cleared only once both interfaces are there. A failure before that leaves it set, so later
    // calls stop at the first test instead of repeating a failing load.
    state->isBusy = 1;
    OleContainer* container = state->container;
    if (!state->storage) {
        if (!container || !container->poolStorage ||
            FAILED(container->poolStorage->OpenStorage(state->storageName, nullptr, kChildStorageMode, nullptr, 0,
                                                       &state->storage))) {
            state->storage = nullptr;
            return 0;
        }
    }
    // Damaged native data are not handed to the object's handler: the
    // object shows its last picture, as one whose server is missing.
    if (!NativeDataHoldTogether(state->storage)) return 0;
    // Objects of a clipboard copy get no client site, and the function returns for them before
    // host names, notifications and monikers are set up.
    IOleClientSite* site = container && container->kind == kClipboardCopyContainer ? nullptr : ClientSiteOf(state);
    OleAppState& app = GetOleAppState();
    BOOL busy = FALSE, notResponding = FALSE;
    // The suspended dialog settings must be restored on success and failure alike, so the result
    // is examined only after RestoreBusyDialogs.
    SuspendBusyDialogs(&app, &busy, &notResponding);
    const HRESULT hr = OleLoad(state->storage, IID_IOleObject, site, reinterpret_cast<void**>(&state->oleObject));
    RestoreBusyDialogs(&app, busy, notResponding);
    if (FAILED(hr) || !state->oleObject) {
        state->oleObject = nullptr;
        return 0;
    }
    if (FAILED(state->oleObject->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&state->viewObject))) ||
        FAILED(state->oleObject->QueryInterface(IID_IPersistStorage,
                                                reinterpret_cast<void**>(&state->persistStorage)))) {
        // Stays busy: the object is not tried again while the program runs.
        ReleaseInterface(&state->viewObject);
        ReleaseInterface(&state->oleObject);
        return 0;
    }
    int result = 1;
    // The record says link, so a missing IOleLink is reported with 0, although the object stays
    // loaded and its setup goes on.
    if (state->linkUpdateOption != 0 &&
        FAILED(state->oleObject->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&state->oleLink)))) {
        state->oleLink = nullptr;
        result = 0;
    }
    state->isBusy = 0;
    if (!site) return result;
    SetupLoadedObject(state, state->drawAspect, 0);
    if (state->hasItemMoniker) {
        if (IMoniker* item = GetObjectItemMoniker(state, OLEGETMONIKER_ONLYIFTHERE)) {
            state->oleObject->SetMoniker(OLEWHICHMK_OBJREL, item);
            item->Release();
        }
    }
    RefreshShortTypeName(state);
    return result;
}

void* QueryObjectInterface(OleObjectState* state, REFIID iid) {
    if (!LoadOleObject(state)) return nullptr;
    void* out = nullptr;
    if (FAILED(state->oleObject->QueryInterface(iid, &out))) return nullptr;
    return out;
}

int EnsureObjectLoaded(OleObjectSite* site) {
    OleObjectState* state = site ? site->state : nullptr;
    if (!state) return 0;
    // An existing view is enough, even on a busy record that LoadOleObject would refuse. The view
    // is tested again after loading because LoadOleObject returns 1 for a record that merely has
    // oleObject.
    return state->viewObject || (LoadOleObject(state) && state->viewObject) ? 1 : 0;
}

HRESULT RunOleObject(OleObjectState* state) {
    if (!state) return 0;
    if (state->isBusy) return E_FAIL;
    if (!state->oleObject || !OleIsRunning(state->oleObject)) {
        OleWaitCursor wait;
        if (!LoadOleObject(state)) return E_OUTOFMEMORY;
        const HRESULT hr = OleRun(state->oleObject);
        if (FAILED(hr)) return hr;
    }
    // Also for an object that runs as soon as it is loaded (an in-process
    // server): a size set while it was not loaded reaches it now.
    if (state->extentPending) {
        // Cleared before the call, so a call that comes back in during SetExtent does not send the
        // size again. The result is not checked; running still counts as successful.
        state->extentPending = 0;
        SIZEL size = {state->extent[0], state->extent[1]};
        state->oleObject->SetExtent(DWORD(state->drawAspect), &size);
    }
    return 0;
}

int ExecuteObjectVerb(OleObjectState* state, LONG verb, MSG* message, int report, int dialogs) {
    if (!state || state->isBusy) return 0;
    HRESULT error = LoadOleObject(state) ? S_OK : E_FAIL;
    // At most three passes, 0 to 2. For example, a mouse message whose verb fails with
    // OLE_E_CLASSDIFF makes ReportOleRunError rebuild the link and return 1; the object is then
    // loaded again if needed and the verb repeated.
    for (int attempt = 0; attempt <= kMaxVerbRetries; ++attempt) {
        if (SUCCEEDED(error)) {
            error = RunOleObject(state);
            if (error == S_OK) {
                RECT area = {100, 100, 400, 400};
                HWND owner = state->container ? state->container->ownerWindow : nullptr;
                error = state->oleObject->DoVerb(verb, message, ClientSiteOf(state), -1, owner, &area);
                if (SUCCEEDED(error)) return 1;
            }
        }
        if (IsLinkedObject(state)) state->linkUnavailable = 1;
        if (!report) return 0;
        // A verb that is not negative and comes without a message lets a class change be shown to
        // the user; otherwise the link is rebuilt silently.
        if (!ReportOleRunError(state, error, dialogs, message == nullptr && verb >= 0)) return 0;
        error = LoadOleObject(state) ? S_OK : E_FAIL;
    }
    return 0;
}

// Returns 1 only when the caller should try the verb again, which is after the silent rebuild of a
// link; every prompt ends with 0.
int ReportOleRunError(OleObjectState* state, HRESULT error, int dialogs, int promptOnClassChange) {
    OleContainer* container = state->container;
    // HRESULT is signed, so the range test needs the cast: MK_E_UNAVAILABLE, 0x800401E3, is
    // negative as it stands but lies between the two bounds as unsigned.
    const bool monikerError = (uint32_t(error) >= 0x800401E0u && uint32_t(error) <= 0x800401EFu) ||
                              error == OLE_E_CANT_BINDTOSOURCE || error == STG_E_PATHNOTFOUND;
    auto linkUnavailable = [&]() {
        if (PromptUser(state, kPromptLinkUnavailable, nullptr) == kButtonLinks && dialogs && container)
            RunContainerEditLinksDialog(container);
        return 0;
    };
    if (monikerError) return linkUnavailable();
    if (error == REGDB_E_CLASSNOTREG || error == OLE_E_STATIC) {
        wchar_t* type = nullptr;
        CLIPFORMAT format = 0;
        // The name comes from the storage because without the server the object may not be loaded.
        // `type` is reset on failure so that the fallback text is used and CoTaskMemFree gets
        // null.
        if (!state->storage || FAILED(ReadFmtUserTypeStg(state->storage, &format, &type))) type = nullptr;
        const int answer = PromptUser(state, kPromptServerNotRegistered, type ? type : L"Unknown Object");
        CoTaskMemFree(type);
        if (answer == kButtonConvert && dialogs && container) RunStateConvertDialog(container, state, 1);
        return 0;
    }
    if (error == OLE_E_CLASSDIFF) {
        if (!promptOnClassChange) {
            CreateOleLink(state);
            return 1;
        }
        wchar_t* type = nullptr;
        if (!state->oleObject || FAILED(state->oleObject->GetUserType(USERCLASSTYPE_FULL, &type))) type = nullptr;
        PromptUser(state, kPromptLinkTypeChanged, type ? type : L"Unknown Object");
        CoTaskMemFree(type);
        CreateOleLink(state);
        return 0;
    }
    if (error == CO_E_APPDIDNTREG || error == CO_E_APPNOTFOUND) {
        PromptUser(state, kPromptServerNotFound, nullptr);
        return 0;
    }
    if (error == E_OUTOFMEMORY) {
        PromptUser(state, kPromptOutOfMemory, nullptr);
        return 0;
    }
    if (IsLinkedObject(state)) return linkUnavailable();
    PromptUser(state, kPromptServerNotFound, nullptr);
    return 0;
}

// Makes the link anew in its own storage, from the moniker of its old source. Whatever comes from
// the old object, the moniker and the icon picture, has to be fetched before UnloadOleObject drops
// it. Once that has happened, a failure leaves the record without a loaded object.
HRESULT CreateOleLink(OleObjectState* state) {
    if (!state || !state->oleLink) return E_FAIL;
    IMoniker* source = nullptr;
    if (FAILED(state->oleLink->GetSourceMoniker(&source)) || !source) return E_FAIL;
    HGLOBAL icon = nullptr;
    const bool asIcon = state->drawAspect == DVASPECT_ICON;
    if (asIcon) {
        if (auto* data = static_cast<IDataObject*>(QueryObjectInterface(state, IID_IDataObject))) {
            STGMEDIUM medium;
            icon = GetDataHandle(data, CF_METAFILEPICT, DVASPECT_ICON, TYMED_MFPICT, &medium);
            data->Release();
        }
    }
    FORMATETC iconBlock = {0, nullptr, DVASPECT_ICON, -1, TYMED_NULL};
    // Three cases: an icon with its picture needs no rendering, as CompleteObjectSetup passes the
    // picture on; an icon without one asks OLE for the icon aspect; content is drawn as usual.
    const DWORD render = asIcon && icon ? OLERENDER_NONE : OLERENDER_DRAW;
    FORMATETC* block = asIcon && !icon ? &iconBlock : nullptr;
    UnloadOleObject(state, OLECLOSE_SAVEIFDIRTY);
    HRESULT hr = E_FAIL;
    if (state->storage) {
        IEnumSTATSTG* elements = nullptr;
        if (SUCCEEDED(state->storage->EnumElements(0, nullptr, 0, &elements)) && elements) {
            STATSTG entry;
            // The old link's elements go first, so that none is left beside the new link's data.
            // Each name is task memory and is freed per entry.
            while (elements->Next(1, &entry, nullptr) == S_OK) {
                state->storage->DestroyElement(entry.pwcsName);
                CoTaskMemFree(entry.pwcsName);
            }
            elements->Release();
        }
        hr = OleCreateLink(source, IID_IOleObject, render, block, ClientSiteOf(state), state->storage,
                           reinterpret_cast<void**>(&state->oleObject));
        if (FAILED(hr) || !state->oleObject) {
            state->oleObject = nullptr;
            // Revert drops changes since the last commit, which in a transacted storage brings
            // back the elements destroyed above.
            state->storage->Revert();
            if (SUCCEEDED(hr)) hr = E_FAIL;
        } else if (!CompleteObjectSetup(state, asIcon, icon)) {
            UnloadOleObject(state, OLECLOSE_NOSAVE);
            state->storage->Revert();
            hr = E_FAIL;
        }
    }
    source->Release();
    FreeMetafilePicture(icon);
    return hr;
}

void UpdateAutomaticLink(OleObjectState* state) {
    if (!state || state->linkUnavailable || !state->oleLink) return;
    OleAppState& app = GetOleAppState();
    BOOL busy = FALSE, notResponding = FALSE;
    SuspendBusyDialogs(&app, &busy, &notResponding);
    // BindIfRunning connects only to a source that already runs; it starts no program.
    state->oleLink->BindIfRunning();
    RestoreBusyDialogs(&app, busy, notResponding);
}

bool ObjectSavesItself(OleObjectState* state) {
    // An object whose program is not running has nothing newer than its
    // storage; saving it through the system's stand-in for that program
    // would leave only what the stand-in knows of it (its pictures).
    return state && state->oleObject && state->persistStorage && OleIsRunning(state->oleObject);
}

HRESULT SaveObjectInto(OleObjectState* state, IStorage* target) {
    if (!state || !target) return E_INVALIDARG;
    if (ObjectSavesItself(state)) {
        // FALSE: the target is not the storage the object was loaded from. SaveCompleted is called
        // even after a failed save, because it ends the state in which the object may not write to
        // its storage; null leaves it on its old one.
        const HRESULT hr = OleSave(state->persistStorage, target, FALSE);
        const HRESULT completed = state->persistStorage->SaveCompleted(nullptr);
        return FAILED(hr) ? hr : completed;
    }
    IStorage* from = state->storage;
    if (!from && (!state->container || !state->container->poolStorage ||
                  FAILED(state->container->poolStorage->OpenStorage(state->storageName, nullptr, kChildStorageMode,
                                                                    nullptr, 0, &from))))
        return E_FAIL;
    const HRESULT hr = from->CopyTo(0, nullptr, nullptr, target);
    if (from != state->storage) from->Release();
    return hr;
}

// `adopt` moves the record onto the copy; without it the record keeps its storage. An equal source
// and target means saving in place, which an object that is not loaded does not need.
int CopyObjectStorage(OleObjectState* state, IStorage* source, IStorage* target, int adopt) {
    if (!state || state->isBusy) return 0;
    const bool same = source == target;
    if (state->oleObject && same) {
        if (!ObjectSavesItself(state) || state->persistStorage->IsDirty() == S_FALSE) return 1;
        HRESULT hr = OleSave(state->persistStorage, state->storage, TRUE);
        const HRESULT completed = state->persistStorage->SaveCompleted(nullptr);
        if (SUCCEEDED(hr)) hr = completed;
        if (SUCCEEDED(hr) && state->storage) hr = state->storage->Commit(STGC_DEFAULT);
        return SUCCEEDED(hr) ? 1 : 0;
    }
    if (same || !target) return 1;
    IStorage* copy = nullptr;
    if (ObjectSavesItself(state)) {
        if (FAILED(target->CreateStorage(state->storageName, kChildStorageMode | STGM_CREATE, 0, 0, &copy)))
            return 0;
        HRESULT hr = OleSave(state->persistStorage, copy, FALSE);
        // With `adopt` the object is handed the copy here; otherwise, or after a failed save, null
        // sends it back to its present storage.
        const HRESULT completed = state->persistStorage->SaveCompleted(adopt && SUCCEEDED(hr) ? copy : nullptr);
        if (SUCCEEDED(hr)) hr = completed;
        if (SUCCEEDED(hr)) hr = copy->Commit(STGC_DEFAULT);
        if (FAILED(hr)) {
            copy->Release();
            return 0;
        }
    } else {
        bool opened = false;
        if (!state->storage) {
            if (!source || FAILED(source->OpenStorage(state->storageName, nullptr, kChildStorageMode, nullptr, 0,
                                                      &state->storage))) {
                state->storage = nullptr;
                return 0;
            }
            opened = true;
        }
        if (FAILED(target->CreateStorage(state->storageName, kChildStorageMode | STGM_CREATE, 0, 0, &copy))) {
            if (opened) ReleaseInterface(&state->storage);
            return 0;
        }
        const bool ok = SUCCEEDED(state->storage->CopyTo(0, nullptr, nullptr, copy)) && CommitStorageWithRetry(copy);
        // Opened just for the copy, so it is closed again; with `adopt` it is released further
        // down, when the copy takes its place.
        if (opened && !adopt) ReleaseInterface(&state->storage);
        if (!ok) {
            copy->Release();
            return 0;
        }
    }
    if (adopt) {
        // A loaded object that was copied, not saved, moves to the copy too.
        const bool handOver = state->persistStorage && !ObjectSavesItself(state);
        // The object must let go of the old storage before it is released, and SaveCompleted then
        // gives it the new one. An object that saved itself already received the copy above.
        if (handOver) state->persistStorage->HandsOffStorage();
        ReleaseInterface(&state->storage);
        state->storage = copy;
        if (handOver) state->persistStorage->SaveCompleted(copy);
    } else {
        copy->Release();
    }
    return 1;
}

int CloseOleObject(OleObjectState* state, int option) {
    if (!state || state->isBusy) return 0;
    if (!state->oleObject) return 1;
    const HRESULT hr = state->oleObject->Close(option == kCloseNoSave ? OLECLOSE_NOSAVE : OLECLOSE_SAVEIFDIRTY);
    // Only a rejected call or a cancelled save prompt counts as refused; other errors let the
    // caller go on. The interfaces are kept, as dropping them is UnloadOleObject's work.
    return hr == RPC_E_CALL_REJECTED || hr == OLE_E_PROMPTSAVECANCELLED ? 0 : 1;
}

void UnloadOleObject(OleObjectState* state, DWORD closeOption) {
    if (state->oleObject) {
        // Close comes while the client site is still attached, since an object with unsaved
        // changes asks the site to save it.
        state->oleObject->Close(closeOption);
        state->oleObject->SetClientSite(nullptr);
    }
    ReleaseInterface(&state->viewObject);
    ReleaseInterface(&state->persistStorage);
    ReleaseInterface(&state->oleLink);
    ReleaseInterface(&state->oleObject);
    if (state->shortTypeName) CoTaskMemFree(state->shortTypeName);
    state->shortTypeName = nullptr;
}

void FreeObjectState(OleObjectState* state) {
    if (!state) return;
    UnregisterObjectState(state);
    // The extra reference keeps the record alive through the unload, whatever references are
    // released meanwhile. The first ReleaseObjectState gives it back; the second comes after
    // CoDisconnectObject, which still needs the record to cut outside connections.
    AddRefObjectState(state);
    if (state->oleObject) UnloadOleObject(state, OLECLOSE_NOSAVE);
    ReleaseObjectState(state);
    CoDisconnectObject(AsInterface<IUnknown>(&state->unknownImpl), 0);
    ReleaseObjectState(state);
}

int RefreshCachedExtent(OleObjectState* state, const SIZEL* size) {
    if (!state || !state->oleObject || state->isBusy) return 0;
    SIZEL s = {0, 0};
    if (size) s = *size;
    else if (!state->viewObject || FAILED(state->viewObject->GetExtent(DWORD(state->drawAspect), -1, nullptr, &s)))
        s = {0, 0};
    if (s.cx == state->extent[0] && s.cy == state->extent[1]) return 0;
    // One positive side is enough: 5000 by 0 is stored as it is, while 0 by 0, also the outcome of
    // a failed GetExtent, becomes kDefaultObjectExtent in both directions.
    if (s.cx > 0 || s.cy > 0) {
        state->extent[0] = s.cx;
        state->extent[1] = s.cy;
    } else {
        state->extent[0] = state->extent[1] = kDefaultObjectExtent;
    }
    return 1;
}

namespace {

// The object's storage, opened for the call when it is not open; the
// caller releases it.
IStorage* BorrowStorage(OleObjectState* state) {
    if (state->storage) {
        // Adds a reference so that callers can release the result in both cases; a storage opened
        // below is not kept in the record.
        state->storage->AddRef();
        return state->storage;
    }
    OleContainer* c = state->container;
    IStorage* storage = nullptr;
    if (!c || !c->poolStorage ||
        FAILED(c->poolStorage->OpenStorage(state->storageName, nullptr, kChildStorageMode, nullptr, 0, &storage)))
        return nullptr;
    return storage;
}

// A data cache over the storage's presentations, or null.
IViewObject2* OpenPresentationCache(IStorage* storage) {
    IPersistStorage* persist = nullptr;
    if (FAILED(CreateDataCache(nullptr, CLSID_NULL, IID_IPersistStorage, reinterpret_cast<void**>(&persist))))
        return nullptr;
    IViewObject2* view = nullptr;
    // The view stays null if the presentations cannot be loaded. It holds the cache by its own
    // reference, so `persist` can be released at once.
    if (SUCCEEDED(persist->Load(storage))) persist->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view));
    persist->Release();
    return view;
}

}  // namespace

// Asks the stored pictures and not the object, and leaves the record's own extent alone. The view
// is released before the storage it reads from.
int GetCachedPresentationExtent(OleObjectState* state, SIZEL* size) {
    IStorage* storage = state ? BorrowStorage(state) : nullptr;
    if (!storage) return 0;
    int ok = 0;
    if (IViewObject2* view = OpenPresentationCache(storage)) {
        ok = SUCCEEDED(view->GetExtent(DWORD(state->drawAspect), -1, nullptr, size)) ? 1 : 0;
        view->Release();
    }
    storage->Release();
    return ok;
}

int ReadStoredClass(OleObjectState* state, CLSID* classId) {
    IStorage* storage = state ? BorrowStorage(state) : nullptr;
    if (!storage) return 0;
    const int ok = SUCCEEDED(ReadClassStg(storage, classId)) ? 1 : 0;
    storage->Release();
    return ok;
}

// Neither isBusy nor oleObject is looked at, so an object whose load failed can still show its
// last picture.
HRESULT DrawCachedPresentation(OleObjectState* state, HDC dc, const RECTL* bounds) {
    IStorage* storage = state ? BorrowStorage(state) : nullptr;
    if (!storage) return E_FAIL;
    HRESULT hr = E_FAIL;
    if (IViewObject2* view = OpenPresentationCache(storage)) {
        hr = view->Draw(DWORD(state->drawAspect), -1, nullptr, nullptr, nullptr, dc, bounds, nullptr, nullptr, 0);
        view->Release();
    }
    storage->Release();
    return hr;
}
