// An in-process OLE server for the tests: IOleObject, IDataObject,
// IViewObject2, IPersistStorage and a cache that takes what it is given.
#include "tests/ole/server/test_ole_server.h"

#include <ole2.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>

namespace {

// Counts the living TestObjects. The constructor and destructor change it, and DllCanUnloadNow
// lets the library go only at zero.
LONG gObjects = 0;
HMODULE gModule = nullptr;

// One object behind five interfaces, with one reference count and one state for all. A verb
// changes the colour and the count of activations, Save and Load carry them with the extent
// through the storage, and Paint shows the colour in both the metafile and the direct drawing.
class TestObject : public IOleObject, public IDataObject, public IViewObject2, public IPersistStorage, public IOleCache {
public:
    TestObject() { InterlockedIncrement(&gObjects); }
    virtual ~TestObject() {
        if (site_) site_->Release();
        if (storage_) storage_->Release();
        if (adviseHolder_) adviseHolder_->Release();
        if (dataHolder_) dataHolder_->Release();
        if (viewSink_) viewSink_->Release();
        InterlockedDecrement(&gObjects);
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // IUnknown must give the same pointer at every request, since COM compares it to tell
        // objects apart, so it goes through one chosen base. Each cast matters: the bases lie at
        // different addresses, and a plain "this" would hand out the wrong method table.
        if (iid == IID_IUnknown || iid == IID_IOleObject) *out = static_cast<IOleObject*>(this);
        else if (iid == IID_IDataObject) *out = static_cast<IDataObject*>(this);
        else if (iid == IID_IViewObject || iid == IID_IViewObject2) *out = static_cast<IViewObject2*>(this);
        else if (iid == IID_IPersist || iid == IID_IPersistStorage) *out = static_cast<IPersistStorage*>(this);
        else if (iid == IID_IOleCache) *out = static_cast<IOleCache*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
    STDMETHODIMP_(ULONG) Release() override {
        // The count is kept in a local because the object, and refs_ with it, may be gone by the
        // return.
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return ULONG(n);
    }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override {
        // The new site is held before the old one is let go, so setting the same site again cannot
        // destroy it in between. Null just clears it.
        if (site) site->AddRef();
        if (site_) site_->Release();
        site_ = site;
        return S_OK;
    }
    STDMETHODIMP GetClientSite(IOleClientSite** out) override {
        *out = site_;
        if (site_) site_->AddRef();
        return S_OK;
    }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD option) override {
        // The save is asked for before the window is reported hidden. The site's SaveObject is
        // expected to come back into Save, so the state must still be whole here.
        if (option == OLECLOSE_SAVEIFDIRTY && dirty_ && site_) site_->SaveObject();
        // Matches the OnShowWindow(TRUE) of an open verb, and is sent once: open_ is cleared after
        // it, so a second Close is silent.
        if (open_ && site_) site_->OnShowWindow(FALSE);
        open_ = false;
        return S_OK;
    }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override {
        // Hiding is no activation: it changes neither the colour nor the count. Other verbs, known
        // or not, are taken as one.
        if (verb == OLEIVERB_HIDE) return S_OK;
        ++activations_;
        colour_ = kTestServerActiveColour;
        dirty_ = true;
        if (site_) site_->ShowObject();
        // Only the open verb pretends to have a window of its own. No window is made; the site is
        // just told of one, until Close.
        if (verb == OLEIVERB_OPEN && site_) {
            open_ = true;
            site_->OnShowWindow(TRUE);
        }
        // Tells the container that the colour has changed, so that it can draw again; -1 stands
        // for the whole object.
        if (viewSink_) viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
        return S_OK;
    }
    // The verbs are read from the registry, so they are those DllRegisterServer wrote.
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** out) override { return OleRegEnumVerbs(kTestServerClassId, out); }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* out) override {
        *out = kTestServerClassId;
        return S_OK;
    }
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* out) override {
        return OleRegGetUserType(kTestServerClassId, form, out);
    }
    STDMETHODIMP SetExtent(DWORD, SIZEL* size) override {
        // Taken for whichever aspect is named. The change makes the object dirty, because the
        // extent is part of what Save writes.
        extent_ = *size;
        dirty_ = true;
        return S_OK;
    }
    STDMETHODIMP GetExtent(DWORD, SIZEL* size) override {
        *size = extent_;
        return S_OK;
    }
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* connection) override {
        // The holder is made at the first request and then keeps the sinks and their connection
        // numbers. Without one no number was ever given out, hence the answer of Unadvise.
        if (!adviseHolder_ && FAILED(CreateOleAdviseHolder(&adviseHolder_))) return E_OUTOFMEMORY;
        return adviseHolder_->Advise(sink, connection);
    }
    STDMETHODIMP Unadvise(DWORD connection) override {
        return adviseHolder_ ? adviseHolder_->Unadvise(connection) : OLE_E_NOCONNECTION;
    }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** out) override {
        *out = nullptr;
        return adviseHolder_ ? adviseHolder_->EnumAdvise(out) : E_FAIL;
    }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override {
        *status = OLEMISC_RECOMPOSEONRESIZE;
        return S_OK;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IDataObject
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
        // tymed is a set of bits, so a caller may offer several media as long as the metafile
        // picture is among them.
        if (format->cfFormat != CF_METAFILEPICT || !(format->tymed & TYMED_MFPICT)) return DV_E_FORMATETC;
        HDC dc = CreateMetaFileW(nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        // The window has the size of the extent, so the rectangle painted below fills the picture
        // at whatever size it is played.
        SetWindowExtEx(dc, extent_.cx, extent_.cy, nullptr);
        RECT r = {0, 0, extent_.cx, extent_.cy};
        Paint(dc, r);
        HMETAFILE mf = CloseMetaFile(dc);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
        auto* p = static_cast<METAFILEPICT*>(GlobalLock(block));
        // In this mode the extents are in hundredths of a millimetre, the unit of extent_, so they
        // go in unconverted: 2540 is 25.4 mm.
        p->mm = MM_ANISOTROPIC;
        p->xExt = extent_.cx;
        p->yExt = extent_.cy;
        p->hMF = mf;
        GlobalUnlock(block);
        medium->tymed = TYMED_MFPICT;
        medium->hMetaFilePict = block;
        // With no releasing object named, the receiver owns the medium, and ReleaseStgMedium frees
        // the metafile together with its block.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override {
        return format->cfFormat == CF_METAFILEPICT && (format->tymed & TYMED_MFPICT) ? S_OK : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC f = {CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
        return SHCreateStdEnumFmtEtc(1, &f, out);
    }
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override {
        if (!dataHolder_ && FAILED(CreateDataAdviseHolder(&dataHolder_))) return E_OUTOFMEMORY;
        return dataHolder_->Advise(static_cast<IDataObject*>(this), format, advf, sink, connection);
    }
    STDMETHODIMP DUnadvise(DWORD connection) override {
        return dataHolder_ ? dataHolder_->Unadvise(connection) : OLE_E_NOCONNECTION;
    }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** out) override {
        *out = nullptr;
        return OLE_E_ADVISENOTSUPPORTED;
    }

    // IViewObject2
    STDMETHODIMP Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override {
        // The bounds are required even when the target is a metafile.
        if (!dc || !bounds) return E_INVALIDARG;
        RECT r = {bounds->left, bounds->top, bounds->right, bounds->bottom};
        Paint(dc, r);
        return S_OK;
    }
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** out) override {
        *out = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD, DWORD, IAdviseSink* sink) override {
        // There is room for one sink: a new one takes the old one's place, and null ends the
        // notices. It is held first for the same reason as the client site.
        if (sink) sink->AddRef();
        if (viewSink_) viewSink_->Release();
        viewSink_ = sink;
        return S_OK;
    }
    STDMETHODIMP GetAdvise(DWORD*, DWORD*, IAdviseSink** out) override {
        if (out) {
            *out = viewSink_;
            if (viewSink_) viewSink_->AddRef();
        }
        return S_OK;
    }
    STDMETHODIMP GetExtent(DWORD, LONG, DVTARGETDEVICE*, LPSIZEL size) override {
        *size = extent_;
        return S_OK;
    }

    // IPersistStorage
    STDMETHODIMP GetClassID(CLSID* out) override {
        *out = kTestServerClassId;
        return S_OK;
    }
    // Both answers are success codes, so a caller has to compare with S_OK and not use SUCCEEDED.
    STDMETHODIMP IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
    STDMETHODIMP InitNew(IStorage* storage) override {
        Hold(storage);
        // Nothing is in the storage yet, so a new object counts as changed until it is first
        // saved.
        dirty_ = true;
        return S_OK;
    }
    STDMETHODIMP Load(IStorage* storage) override {
        IStream* stream = nullptr;
        // Streams inside a storage can only be opened for exclusive sharing; other modes are
        // refused.
        HRESULT hr = storage->OpenStream(kTestServerStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
        if (FAILED(hr)) return hr;
        DWORD words[4] = {};
        ULONG read = 0;
        hr = stream->Read(words, sizeof(words), &read);
        stream->Release();
        // A stream that is too short reads without an error, so the count is checked too. The
        // fields are set only after this, and a failed load leaves the object as it was.
        if (FAILED(hr) || read != sizeof(words)) return STG_E_READFAULT;
        colour_ = words[0];
        activations_ = LONG(words[1]);
        extent_ = {LONG(words[2]), LONG(words[3])};
        Hold(storage);
        dirty_ = false;
        return S_OK;
    }
    STDMETHODIMP Save(IStorage* storage, BOOL sameAsLoad) override {
        // Remembered for SaveCompleted, which is not told where the save went.
        savedToOwn_ = sameAsLoad != FALSE;
        IStream* stream = nullptr;
        HRESULT hr = storage->CreateStream(kTestServerStream, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                           &stream);
        if (FAILED(hr)) return hr;
        // The order must match Load: colour, activations, width, height, 16 bytes in all.
        // STGM_CREATE above replaces the stream of an earlier save.
        const DWORD words[4] = {colour_, DWORD(activations_), DWORD(extent_.cx), DWORD(extent_.cy)};
        hr = stream->Write(words, sizeof(words), nullptr);
        stream->Release();
        return hr;
    }
    // A copy saved elsewhere leaves the object as dirty as it was.
    STDMETHODIMP SaveCompleted(IStorage* storage) override {
        if (storage) Hold(storage);
        // After a save to its own storage, null here clears dirty_; after a copy, null leaves it
        // set. A storage given is the new home and clears it in either case.
        if (storage || savedToOwn_) dirty_ = false;
        return S_OK;
    }
    STDMETHODIMP HandsOffStorage() override {
        // The container may need the storage free to replace or rename it. The object then has
        // none until SaveCompleted brings one.
        if (storage_) storage_->Release();
        storage_ = nullptr;
        return S_OK;
    }

    // IOleCache: the object draws itself, so what it is given is only counted.
    STDMETHODIMP Cache(FORMATETC*, DWORD, DWORD* connection) override {
        // Numbers start at 1, so a connection is never 0.
        if (connection) *connection = ++cacheConnections_;
        return S_OK;
    }
    STDMETHODIMP Uncache(DWORD) override { return S_OK; }
    STDMETHODIMP EnumCache(IEnumSTATDATA** out) override {
        *out = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP InitCache(IDataObject*) override { return S_OK; }
    // Also IDataObject's: given data is taken and dropped.
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM* medium, BOOL release) override {
        // When release is set the medium belongs to this object, and would leak if it were dropped
        // without being freed.
        if (release && medium) ReleaseStgMedium(medium);
        return S_OK;
    }

private:
    void Hold(IStorage* storage) {
        // The order allows the storage already held to be given again. The storage must not be
        // null; SaveCompleted tests for that first.
        storage->AddRef();
        if (storage_) storage_->Release();
        storage_ = storage;
    }
    void Paint(HDC dc, const RECT& r) {
        // A brush for each call, as the colour may have changed since the last. Deleting it is
        // also fine while a metafile is recorded, which keeps its own description of the brush.
        HBRUSH brush = CreateSolidBrush(colour_);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }

    // The first reference belongs to the creator; CreateInstance gives it up.
    LONG refs_ = 1;
    IOleClientSite* site_ = nullptr;
    IStorage* storage_ = nullptr;
    IOleAdviseHolder* adviseHolder_ = nullptr;
    IDataAdviseHolder* dataHolder_ = nullptr;
    IAdviseSink* viewSink_ = nullptr;
    COLORREF colour_ = kTestServerNewColour;
    LONG activations_ = 0;
    // In hundredths of a millimetre: one inch wide and half an inch high.
    SIZEL extent_ = {2540, 1270};
    DWORD cacheConnections_ = 0;
    bool dirty_ = false;
    bool savedToOwn_ = false;
    bool open_ = false;
};

// A single static factory that is never deleted, so its counts are constants and QueryInterface
// need not add a reference. It does not keep the library loaded, as gObjects leaves it out.
class Factory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* object = new TestObject();
        const HRESULT hr = object->QueryInterface(iid, out);
        // Gives up the creator's reference. After a successful query the count goes from 2 to 1,
        // the caller's; after a failed one it goes from 1 to 0 and the object is deleted.
        object->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};
Factory gFactory;

// The machine's classes, where the system's COM looks for servers.
LONG SetKey(const wchar_t* path, const wchar_t* name, const wchar_t* value) {
    HKEY key = nullptr;
    wchar_t full[160];
    swprintf(full, 160, L"Software\\Classes\\%ls", path);
    // An existing key is opened instead, so registering again just writes the values over.
    LONG r = RegCreateKeyExW(HKEY_LOCAL_MACHINE, full, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (r != ERROR_SUCCESS) return r;
    // The size is in bytes with the ending zero: "Test" takes (4 + 1) * 2 = 10. A null name sets
    // the key's default value.
    r = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       DWORD((std::wcslen(value) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return r;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // The handle is kept for DllRegisterServer, which needs this library's own path and not that
    // of the program that loaded it.
    if (reason == DLL_PROCESS_ATTACH) gModule = instance;
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID id, REFIID iid, void** out) {
    if (id != kTestServerClassId) return CLASS_E_CLASSNOTAVAILABLE;
    return gFactory.QueryInterface(iid, out);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() { return gObjects == 0 ? S_OK : S_FALSE; }

// The class, its ProgID, user types and verbs among the machine's classes.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer() {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(gModule, path, MAX_PATH);
    wchar_t* classText = nullptr;
    StringFromCLSID(kTestServerClassId, &classText);
    wchar_t key[128];
    swprintf(key, 128, L"CLSID\\%ls", classText);
    // From here on r holds the first error: each later write is made only while it is
    // ERROR_SUCCESS, so the return reports what stopped the registration.
    LONG r = SetKey(key, nullptr, kTestServerUserType);
    swprintf(key, 128, L"CLSID\\%ls\\InprocServer32", classText);
    if (r == ERROR_SUCCESS) r = SetKey(key, nullptr, path);
    if (r == ERROR_SUCCESS) r = SetKey(key, L"ThreadingModel", L"Apartment");
    swprintf(key, 128, L"CLSID\\%ls\\ProgID", classText);
    if (r == ERROR_SUCCESS) r = SetKey(key, nullptr, kTestServerProgId);
    swprintf(key, 128, L"CLSID\\%ls\\AuxUserType\\2", classText);
    if (r == ERROR_SUCCESS) r = SetKey(key, nullptr, L"Test");
    swprintf(key, 128, L"CLSID\\%ls\\Verb\\0", classText);
    // The verb's name, its menu flags and its attributes; 2 puts it on the container's menu.
    if (r == ERROR_SUCCESS) r = SetKey(key, nullptr, L"&Edit,0,2");
    swprintf(key, 128, L"CLSID\\%ls\\Insertable", classText);
    // The key's presence alone marks the class as insertable, so its value is left empty.
    if (r == ERROR_SUCCESS) r = SetKey(key, nullptr, L"");
    swprintf(key, 128, L"%ls\\CLSID", kTestServerProgId);
    // The way back from the ProgID to the class; the ProgID entry under the class leads the other
    // way.
    if (r == ERROR_SUCCESS) r = SetKey(key, nullptr, classText);
    if (r == ERROR_SUCCESS) r = SetKey(kTestServerProgId, nullptr, kTestServerUserType);
    // StringFromCLSID allocates the text with COM's allocator, so it is freed here, after its last
    // use and on failure as well.
    CoTaskMemFree(classText);
    // Win32 errors are positive numbers, which would pass for success in an HRESULT, so they are
    // converted.
    return r == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(DWORD(r));
}
