#include "ole/ole_ui_routines.h"

#include <cstring>

namespace {

HMODULE gDialogLibrary = nullptr;

// Our own message filter: one COM object with its settings.
struct FilterRecord {
    void* const* table;
    LONG refCount;
    HWND frame;
    PendingMessageCallback callback;
    DWORD callStatus;
    BOOL busyDialog;
    BOOL notRespondingDialog;
};

FilterRecord* FilterOf(void* self) { return static_cast<FilterRecord*>(self); }

HRESULT STDMETHODCALLTYPE FilterQueryInterface(void* self, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IMessageFilter) {
        *out = self;
        ++FilterOf(self)->refCount;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}
ULONG STDMETHODCALLTYPE FilterAddRef(void* self) { return ULONG(++FilterOf(self)->refCount); }
ULONG STDMETHODCALLTYPE FilterRelease(void* self) {
    const LONG count = --FilterOf(self)->refCount;
    if (count == 0) CoTaskMemFree(self);
    return ULONG(count);
}
DWORD STDMETHODCALLTYPE FilterHandleInComingCall(void* self, DWORD, HTASK, DWORD, LPINTERFACEINFO) {
    return FilterOf(self)->callStatus;
}
// A rejected call is tried again for a while; the prompts that would let
// the user choose are switched off by the container, so the wait is bounded.
DWORD STDMETHODCALLTYPE FilterRetryRejectedCall(void*, HTASK, DWORD elapsed, DWORD) {
    return elapsed < 5000 ? 100 : DWORD(-1);
}
DWORD STDMETHODCALLTYPE FilterMessagePending(void* self, HTASK, DWORD, DWORD) {
    FilterRecord* f = FilterOf(self);
    MSG message;
    if (f->callback && PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) f->callback(&message);
    return PENDINGMSG_WAITDEFPROCESS;
}

void* const kFilterTable[] = {
    reinterpret_cast<void*>(&FilterQueryInterface),    reinterpret_cast<void*>(&FilterAddRef),
    reinterpret_cast<void*>(&FilterRelease),           reinterpret_cast<void*>(&FilterHandleInComingCall),
    reinterpret_cast<void*>(&FilterRetryRejectedCall), reinterpret_cast<void*>(&FilterMessagePending),
};

}  // namespace

void OleUiUninitialize() {
    if (gDialogLibrary) FreeLibrary(gDialogLibrary);
    gDialogLibrary = nullptr;
}

FARPROC OleDialog(const char* name) {
    if (!gDialogLibrary) gDialogLibrary = LoadLibraryW(L"oledlg.dll");
    return gDialogLibrary ? GetProcAddress(gDialogLibrary, name) : nullptr;
}

HRESULT SetupViewAdvise(IViewObject* view, DWORD aspect, DWORD advf, IAdviseSink* sink) {
    if (!view) return E_INVALIDARG;
    return view->SetAdvise(aspect, advf, sink);
}

HRESULT SetIconInCache(IOleObject* object, HGLOBAL iconPicture) {
    if (!object || !iconPicture) return E_INVALIDARG;
    IOleCache* cache = nullptr;
    HRESULT hr = object->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache));
    if (FAILED(hr)) return hr;
    FORMATETC format = {CF_METAFILEPICT, nullptr, DVASPECT_ICON, -1, TYMED_MFPICT};
    STGMEDIUM medium = {};
    medium.tymed = TYMED_MFPICT;
    medium.hMetaFilePict = iconPicture;
    hr = cache->SetData(&format, &medium, FALSE);
    cache->Release();
    return hr;
}

HRESULT SwitchDisplayAspect(IOleObject* object, DWORD* aspect, DWORD newAspect, HGLOBAL iconPicture,
                            BOOL deleteOld, BOOL setupAdvise, IAdviseSink* sink, BOOL* mustRun) {
    if (mustRun) *mustRun = FALSE;
    if (!object || !aspect) return E_INVALIDARG;
    IOleCache* cache = nullptr;
    HRESULT hr = object->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache));
    if (FAILED(hr)) return hr;
    FORMATETC format = {0, nullptr, newAspect, -1, TYMED_NULL};
    DWORD connection = 0;
    hr = cache->Cache(&format, ADVF_PRIMEFIRST, &connection);
    if (FAILED(hr) && hr != CACHE_S_SAMECACHE) {
        cache->Release();
        return hr;
    }
    if (newAspect == DVASPECT_ICON && iconPicture) {
        SetIconInCache(object, iconPicture);
    } else if (mustRun) {
        // Without a picture of its own the new presentation comes from the
        // running object.
        *mustRun = TRUE;
    }
    if (deleteOld) {
        IEnumSTATDATA* entries = nullptr;
        if (SUCCEEDED(cache->EnumCache(&entries)) && entries) {
            STATDATA entry;
            DWORD stale[32];
            int staleCount = 0;
            while (staleCount < 32 && entries->Next(1, &entry, nullptr) == S_OK) {
                if (entry.formatetc.dwAspect == *aspect) stale[staleCount++] = entry.dwConnection;
                if (entry.pAdvSink) entry.pAdvSink->Release();
                CoTaskMemFree(entry.formatetc.ptd);
            }
            entries->Release();
            for (int i = 0; i < staleCount; ++i) cache->Uncache(stale[i]);
        }
    }
    cache->Release();
    if (setupAdvise && sink) {
        IViewObject* view = nullptr;
        if (SUCCEEDED(object->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view))) && view) {
            view->SetAdvise(newAspect, 0, sink);
            view->Release();
        }
    }
    *aspect = newAspect;
    return S_OK;
}

HRESULT ConvertStorageClass(IStorage* storage, REFCLSID newClass, const wchar_t* userType) {
    if (!storage) return E_INVALIDARG;
    HRESULT hr = WriteClassStg(storage, newClass);
    if (SUCCEEDED(hr)) hr = WriteFmtUserTypeStg(storage, 0, const_cast<LPOLESTR>(userType ? userType : L""));
    if (SUCCEEDED(hr)) hr = SetConvertStg(storage, TRUE);
    return hr;
}

HGLOBAL GetDataHandle(IDataObject* data, CLIPFORMAT format, DWORD aspect, DWORD tymed, STGMEDIUM* medium) {
    if (!data || !medium) return nullptr;
    std::memset(medium, 0, sizeof(*medium));
    FORMATETC request = {format, nullptr, aspect, -1, tymed};
    if (FAILED(data->GetData(&request, medium))) return nullptr;
    return medium->hGlobal;
}

void FreeMetafilePicture(HGLOBAL picture) {
    if (!picture) return;
    if (auto* p = static_cast<METAFILEPICT*>(GlobalLock(picture))) {
        if (p->hMF) DeleteMetaFile(p->hMF);
        GlobalUnlock(picture);
    }
    GlobalFree(picture);
}

IMessageFilter* CreateStandardMessageFilter(HWND frame, const wchar_t*, PendingMessageCallback callback) {
    auto* f = static_cast<FilterRecord*>(CoTaskMemAlloc(sizeof(FilterRecord)));
    if (!f) return nullptr;
    f->table = kFilterTable;
    f->refCount = 1;
    f->frame = frame;
    f->callback = callback;
    f->callStatus = SERVERCALL_ISHANDLED;
    f->busyDialog = TRUE;
    f->notRespondingDialog = TRUE;
    return reinterpret_cast<IMessageFilter*>(f);
}

void SetFilterCallStatus(IMessageFilter* filter, DWORD status) {
    if (filter) FilterOf(filter)->callStatus = status;
}

DWORD GetFilterCallStatus(IMessageFilter* filter) { return filter ? FilterOf(filter)->callStatus : 0; }

BOOL EnableFilterBusyDialog(IMessageFilter* filter, BOOL enable) {
    if (!filter) return FALSE;
    const BOOL previous = FilterOf(filter)->busyDialog;
    FilterOf(filter)->busyDialog = enable;
    return previous;
}

BOOL EnableFilterNotRespondingDialog(IMessageFilter* filter, BOOL enable) {
    if (!filter) return FALSE;
    const BOOL previous = FilterOf(filter)->notRespondingDialog;
    FilterOf(filter)->notRespondingDialog = enable;
    return previous;
}

void DrawObjectShading(HDC dc, const RECT* rect) {
    if (!dc || !rect) return;
    // An 8 by 8 diagonal hatch laid over the object, its pixels kept.
    static const WORD kHatch[8] = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kHatch);
    HBRUSH brush = pattern ? CreatePatternBrush(pattern) : nullptr;
    if (brush) {
        const int saved = SaveDC(dc);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(dc, brush);
        // Black where the pattern is 0, the object where it is 1.
        PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, 0x00A000C9);
        SelectObject(dc, old);
        RestoreDC(dc, saved);
        DeleteObject(brush);
    }
    if (pattern) DeleteObject(pattern);
}

HGLOBAL GetObjectMetafilePictureOf(IViewObject2* view, DWORD aspect, SIZEL extent) {
    if (!view || extent.cx <= 0 || extent.cy <= 0) return nullptr;
    HDC dc = CreateMetaFileW(nullptr);
    if (!dc) return nullptr;
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, extent.cx, extent.cy, nullptr);
    RECTL bounds = {0, 0, extent.cx, extent.cy};
    const HRESULT hr = view->Draw(aspect, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
    HMETAFILE metafile = CloseMetaFile(dc);
    if (FAILED(hr) || !metafile) {
        if (metafile) DeleteMetaFile(metafile);
        return nullptr;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, sizeof(METAFILEPICT));
    auto* p = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
    if (!p) {
        if (block) GlobalFree(block);
        DeleteMetaFile(metafile);
        return nullptr;
    }
    p->mm = MM_ANISOTROPIC;
    p->xExt = extent.cx;
    p->yExt = extent.cy;
    p->hMF = metafile;
    GlobalUnlock(block);
    return block;
}

int MarkPasteEntries(IDataObject* data, OLEUIPASTEENTRYW* entries, int count) {
    int first = -1;
    for (int i = 0; i < count; ++i) {
        entries[i].dwScratchSpace = 0;
        if (!data) continue;
        FORMATETC request = entries[i].fmtetc;
        if (data->QueryGetData(&request) != S_OK) continue;
        entries[i].dwScratchSpace = 1;
        const DWORD flags = entries[i].dwFlags;
        if (first < 0 && (flags == 0 || (flags & OLEUIPASTE_PASTE))) first = i;
    }
    return first;
}
