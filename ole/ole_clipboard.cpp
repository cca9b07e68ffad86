/*
 * Puts a copied object on the OLE clipboard, renders it for whoever pastes, and hands stored
 * pictures to an object's cache. Copying builds a separate container holding a single site, and
 * the IDataObject block inside that container goes to OleSetClipboard; embedded storage,
 * descriptor and picture are then made from the copy on request. A second, smaller data object
 * holds one format and one medium and carries its own enumerator, so that IOleCache::InitCache can
 * read the data from it. Both objects are hand-laid tables of function pointers, so entries must
 * follow the order of the interface's methods.
 */
#include "ole/ole_clipboard.h"

#include <shlobj.h>

#include <cstring>

#include "ole/ole_app_state.h"
#include "ole/ole_container.h"
#include "ole/ole_interface_block.h"
#include "ole/ole_object_life.h"
#include "ole/ole_object_site.h"
#include "ole/ole_support.h"
#include "ole/ole_ui_routines.h"

namespace {

// The pointer a caller holds is an interface block inside the container, so the methods that need
// the container first map it back to its owner.
OleContainer* CopyOf(void* self) { return OwnerOf<OleContainer>(self); }
OleObjectState* CopiedState(OleContainer* copy) {
    return copy && copy->objects ? copy->objects->state : nullptr;
}

// Aspects are single bits and a request may combine them: a request of 5 (content 1 and icon 4)
// accepts an object drawn as content or as an icon.
bool AspectIncludes(DWORD requested, int32_t aspect) { return (requested & DWORD(aspect)) != 0; }

// ---- IDataObject of a clipboard copy
HRESULT STDMETHODCALLTYPE CopyGetData(void* self, FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium) return E_INVALIDARG;
    // Clearing the medium also leaves pUnkForRelease null, so the receiver owns what it gets and
    // frees it with ReleaseStgMedium.
    std::memset(medium, 0, sizeof(*medium));
    OleContainer* copy = CopyOf(self);
    const OleAppState& app = GetOleAppState();
    // The descriptor is answered before the check on hasSourceObject, so it can be had even from a
    // copy whose source was not loaded when copied.
    if (format->cfFormat == app.cfObjectDescriptor) {
        if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
        medium->hGlobal = MakeClipboardObjectDescriptor(copy);
        if (!medium->hGlobal) return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        return S_OK;
    }
    OleObjectState* state = CopiedState(copy);
    if (!copy->hasSourceObject || !state) return DV_E_FORMATETC;
    if (format->cfFormat == app.cfEmbeddedObject) {
        if (!(format->tymed & TYMED_ISTORAGE)) return DV_E_FORMATETC;
        ILockBytes* bytes = nullptr;
        IStorage* storage = nullptr;
        // TRUE ties the memory to the byte array's last reference. The storage keeps a reference
        // of its own, so bytes can be released below and everything goes when the receiver
        // releases the storage.
        if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)) ||
            FAILED(StgCreateDocfileOnILockBytes(
                bytes, STGM_CREATE | STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &storage))) {
            if (bytes) bytes->Release();
            return E_OUTOFMEMORY;
        }
        bytes->Release();
        if (!LoadOleObject(state)) {
            storage->Release();
            return E_FAIL;
        }
        HRESULT hr = SaveObjectInto(state, storage);
        // The storage is transacted, so what was saved reaches the byte array only with this
        // commit.
        if (SUCCEEDED(hr)) storage->Commit(STGC_DEFAULT);
        medium->tymed = TYMED_ISTORAGE;
        medium->pstg = storage;
        // A failed save must leave the medium empty, or the caller would release a storage that is
        // already gone.
        if (FAILED(hr)) {
            storage->Release();
            std::memset(medium, 0, sizeof(*medium));
        }
        return hr;
    }
    if (format->cfFormat == CF_METAFILEPICT) {
        if (!(format->tymed & TYMED_MFPICT) || !AspectIncludes(format->dwAspect, state->drawAspect))
            return DV_E_FORMATETC;
        medium->hMetaFilePict = GetObjectMetafilePicture(copy->objects);
        if (!medium->hMetaFilePict) return E_OUTOFMEMORY;
        medium->tymed = TYMED_MFPICT;
        return S_OK;
    }
    return DV_E_FORMATETC;
}
// Here the caller supplies the storage and keeps it; the object is written into it without a
// commit. The medium must say exactly TYMED_ISTORAGE, while CopyGetData accepts any mask that
// includes it.
HRESULT STDMETHODCALLTYPE CopyGetDataHere(void* self, FORMATETC* format, STGMEDIUM* medium) {
    OleContainer* copy = CopyOf(self);
    OleObjectState* state = CopiedState(copy);
    if (!format || !medium || format->cfFormat != GetOleAppState().cfEmbeddedObject || !copy->hasSourceObject ||
        !state || medium->tymed != TYMED_ISTORAGE || !medium->pstg)
        return DV_E_FORMATETC;
    if (!LoadOleObject(state)) return E_FAIL;
    return SaveObjectInto(state, medium->pstg);
}
HRESULT STDMETHODCALLTYPE CopyQueryGetData(void* self, FORMATETC* format) {
    if (!format) return E_INVALIDARG;
    OleContainer* copy = CopyOf(self);
    const OleAppState& app = GetOleAppState();
    OleObjectState* state = CopiedState(copy);
    if (format->cfFormat == app.cfEmbeddedObject && copy->hasSourceObject && (format->tymed & TYMED_ISTORAGE))
        return S_OK;
    if (format->cfFormat == app.cfObjectDescriptor && (format->tymed & TYMED_HGLOBAL)) return S_OK;
    if (format->cfFormat == CF_METAFILEPICT && copy->hasSourceObject && state &&
        AspectIncludes(format->dwAspect, state->drawAspect) && (format->tymed & TYMED_MFPICT))
        return S_OK;
    if (state && state->oleObject) {
        IDataObject* data = nullptr;
        if (SUCCEEDED(state->oleObject->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data))) && data) {
            const HRESULT hr = data->QueryGetData(format);
            data->Release();
            return hr;
        }
    }
    return DV_E_FORMATETC;
}
// Nothing is rendered for a particular target device. A request without one is already canonical
// and gets DATA_S_SAMEFORMATETC; a request with one gets the same format back with ptd cleared and
// S_OK.
HRESULT STDMETHODCALLTYPE CopyGetCanonicalFormatEtc(void* self, FORMATETC* in, FORMATETC* out) {
    if (out) out->ptd = nullptr;
    if (!in || !out) return E_INVALIDARG;
    const HRESULT hr = CopyQueryGetData(self, in);
    if (hr != S_OK) return hr;
    *out = *in;
    if (!in->ptd) return DATA_S_SAMEFORMATETC;
    out->ptd = nullptr;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CopySetData(void*, FORMATETC*, STGMEDIUM*, BOOL) { return E_FAIL; }
HRESULT STDMETHODCALLTYPE CopyEnumFormatEtc(void* self, DWORD direction, IEnumFORMATETC** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC formats[3];
    // The application keeps a template of the three offered formats. The copy is local because the
    // third entry's aspect is then set to that of the copied object, and SHCreateStdEnumFmtEtc
    // duplicates the array before it goes out of scope.
    std::memcpy(formats, GetOleAppState().offeredFormats, sizeof(formats));
    formats[2].dwAspect = DWORD(CopyOf(self)->sourceAspect);
    return SHCreateStdEnumFmtEtc(3, formats, out);
}
HRESULT STDMETHODCALLTYPE CopyDAdvise(void*, FORMATETC*, DWORD, IAdviseSink*, DWORD* connection) {
    if (connection) *connection = 0;
    return OLE_E_ADVISENOTSUPPORTED;
}
HRESULT STDMETHODCALLTYPE CopyDUnadvise(void*, DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT STDMETHODCALLTYPE CopyEnumDAdvise(void*, IEnumSTATDATA** out) {
    if (out) *out = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

// ---- the presentation data object: one held format and medium
struct PresentationDataObject;
// The table pointer must stay first, since an interface pointer is read as the address of a table
// pointer. The refCount here is only a tally; the lifetime rests on the owner's count.
struct PresentationEnumerator {
    void* const* table;
    LONG refCount;
    PresentationDataObject* owner;
};
// One allocation holds both interfaces, with the table pointer first for the same reason. The
// given flag is the enumerator's whole position: 0 before the format is handed out, 1 after. The
// one enumerator serves every caller, so the position is shared and goes back only through Reset.
struct PresentationDataObject {
    void* const* table;
    LONG refCount;
    FORMATETC format;
    STGMEDIUM medium;
    PresentationEnumerator enumerator;
    uint32_t given;
};

PresentationDataObject* PdoOf(void* self) { return static_cast<PresentationDataObject*>(self); }
PresentationDataObject* EnumOwner(void* self) { return static_cast<PresentationEnumerator*>(self)->owner; }

// The media need only overlap, but the aspect must be equal. With TYMED_MFPICT (32) held, a
// request for 33, which adds TYMED_HGLOBAL, matches. An emptied object has tymed 0 and so matches
// nothing.
bool Matches(const PresentationDataObject* p, const FORMATETC* f) {
    return f && f->cfFormat == p->format.cfFormat && (f->tymed & p->format.tymed) &&
           f->dwAspect == p->format.dwAspect;
}

HRESULT STDMETHODCALLTYPE PdoQueryInterface(void* self, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    PresentationDataObject* p = PdoOf(self);
    if (iid == IID_IUnknown || iid == IID_IDataObject) *out = p;
    else if (iid == IID_IEnumFORMATETC) *out = &p->enumerator;
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Called through the table of the pointer being returned, so an enumerator pointer goes
    // through PenAddRef and both counts move.
    static_cast<IUnknown*>(*out)->AddRef();
    return S_OK;
}
// The counts are plain increments, not interlocked ones, so the object is for use on a single
// thread.
ULONG STDMETHODCALLTYPE PdoAddRef(void* self) { return ULONG(++PdoOf(self)->refCount); }
ULONG STDMETHODCALLTYPE PdoRelease(void* self) {
    PresentationDataObject* p = PdoOf(self);
    const LONG count = --p->refCount;
    if (count == 0) {
        // The held medium goes with the last reference. The memory came from CoTaskMemAlloc in
        // CreatePresentationDataObject and must return to the same allocator.
        ReleaseStgMedium(&p->medium);
        CoTaskMemFree(p);
    }
    return ULONG(count);
}
HRESULT STDMETHODCALLTYPE PdoGetData(void* self, FORMATETC* format, STGMEDIUM* medium) {
    PresentationDataObject* p = PdoOf(self);
    if (!medium || !Matches(p, format)) return DV_E_FORMATETC;
    *medium = p->medium;
    // The held handle itself is given out, not a duplicate. Naming this object as pUnkForRelease
    // makes the receiver's ReleaseStgMedium drop a reference instead of freeing the handle, and
    // the PdoAddRef below is the reference it drops.
    medium->pUnkForRelease = reinterpret_cast<IUnknown*>(p);
    PdoAddRef(p);
    return S_OK;
}
HRESULT STDMETHODCALLTYPE PdoGetDataHere(void* self, FORMATETC* format, STGMEDIUM* medium) {
    PresentationDataObject* p = PdoOf(self);
    if (!format || format->tymed != TYMED_ISTORAGE) return DV_E_FORMATETC;
    if (!medium) return DV_E_STGMEDIUM;
    if (!Matches(p, format) || !p->medium.pstg || !medium->pstg) return DV_E_FORMATETC;
    return p->medium.pstg->CopyTo(0, nullptr, nullptr, medium->pstg);
}
HRESULT STDMETHODCALLTYPE PdoQueryGetData(void* self, FORMATETC* format) {
    return Matches(PdoOf(self), format) ? S_OK : DV_E_FORMATETC;
}
HRESULT STDMETHODCALLTYPE PdoGetCanonicalFormatEtc(void*, FORMATETC*, FORMATETC* out) {
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}
// Takes over the caller's medium, so it refuses when release is false and the caller keeps
// ownership. The previous medium is freed first; a null format or medium then simply leaves the
// object empty.
HRESULT STDMETHODCALLTYPE PdoSetData(void* self, FORMATETC* format, STGMEDIUM* medium, BOOL release) {
    if (!release) return E_FAIL;
    PresentationDataObject* p = PdoOf(self);
    ReleaseStgMedium(&p->medium);
    std::memset(&p->medium, 0, sizeof(p->medium));
    std::memset(&p->format, 0, sizeof(p->format));
    if (!format || !medium) return S_OK;
    p->format = *format;
    // The target device structure belongs to the caller, so the pointer to it must not be kept.
    p->format.ptd = nullptr;
    p->medium = *medium;
    // The icon aspect is kept only for a metafile picture. Any other format is held as content,
    // and Matches then answers requests for content.
    if (p->format.dwAspect == DVASPECT_ICON && p->format.cfFormat != CF_METAFILEPICT)
        p->format.dwAspect = DVASPECT_CONTENT;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE PdoEnumFormatEtc(void* self, DWORD direction, IEnumFORMATETC** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (direction == DATADIR_SET) return E_FAIL;
    PresentationDataObject* p = PdoOf(self);
    *out = reinterpret_cast<IEnumFORMATETC*>(&p->enumerator);
    (*out)->AddRef();
    return S_OK;
}
HRESULT STDMETHODCALLTYPE PdoDAdvise(void*, FORMATETC*, DWORD, IAdviseSink*, DWORD* connection) {
    if (connection) *connection = 0;
    return E_FAIL;
}
HRESULT STDMETHODCALLTYPE PdoDUnadvise(void*, DWORD) { return E_FAIL; }
HRESULT STDMETHODCALLTYPE PdoEnumDAdvise(void*, IEnumSTATDATA** out) {
    if (out) *out = nullptr;
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE PenQueryInterface(void* self, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    // COM identity requires one IUnknown for the whole object, so this request goes to the data
    // object and not to the enumerator.
    if (iid == IID_IUnknown) return PdoQueryInterface(EnumOwner(self), iid, out);
    if (iid != IID_IEnumFORMATETC) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = self;
    static_cast<IUnknown*>(self)->AddRef();
    return S_OK;
}
ULONG STDMETHODCALLTYPE PenAddRef(void* self) {
    ++static_cast<PresentationEnumerator*>(self)->refCount;
    return PdoAddRef(EnumOwner(self));
}
ULONG STDMETHODCALLTYPE PenRelease(void* self) {
    // The own tally goes down first, because the owner's release may free the block that holds
    // this enumerator.
    --static_cast<PresentationEnumerator*>(self)->refCount;
    return PdoRelease(EnumOwner(self));
}
// There is one format to give. Next(1) yields it with S_OK and then S_FALSE; a first Next(3)
// yields it with S_FALSE and fetched 1, the other two entries staying zeroed.
HRESULT STDMETHODCALLTYPE PenNext(void* self, ULONG count, FORMATETC* out, ULONG* fetched) {
    if (fetched) *fetched = 0;
    if (out && count) std::memset(out, 0, count * sizeof(FORMATETC));
    if (!out) return DV_E_FORMATETC;
    PresentationDataObject* p = EnumOwner(self);
    if (p->given) return S_FALSE;
    if (count == 0) return S_OK;
    out[0] = p->format;
    p->given = 1;
    if (fetched) *fetched = 1;
    return count == 1 ? S_OK : S_FALSE;
}
HRESULT STDMETHODCALLTYPE PenSkip(void* self, ULONG count) {
    PresentationDataObject* p = EnumOwner(self);
    // Skipping past the single format fails and leaves the position as it was.
    if (p->given || count > 1) return S_FALSE;
    p->given = 1;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE PenReset(void* self) {
    EnumOwner(self)->given = 0;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE PenClone(void*, IEnumFORMATETC** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

// The three IUnknown methods come first, then those of IDataObject in their declared order;
// callers reach them by position alone.
void* const kPdoTable[] = {Slot(&PdoQueryInterface), Slot(&PdoAddRef),        Slot(&PdoRelease),
                           Slot(&PdoGetData),        Slot(&PdoGetDataHere),   Slot(&PdoQueryGetData),
                           Slot(&PdoGetCanonicalFormatEtc), Slot(&PdoSetData), Slot(&PdoEnumFormatEtc),
                           Slot(&PdoDAdvise),        Slot(&PdoDUnadvise),     Slot(&PdoEnumDAdvise)};
void* const kPenTable[] = {Slot(&PenQueryInterface), Slot(&PenAddRef), Slot(&PenRelease), Slot(&PenNext),
                           Slot(&PenSkip),           Slot(&PenReset),  Slot(&PenClone)};

}  // namespace

// The IUnknown methods come from the container, so the data object shares its identity and count.
// The table must have room for twelve pointers.
void FillClipboardDataObjectTable(void** table, void* queryInterface, void* addRef, void* release) {
    void* const methods[] = {queryInterface,          addRef,
                             release,                 Slot(&CopyGetData),
                             Slot(&CopyGetDataHere),  Slot(&CopyQueryGetData),
                             Slot(&CopyGetCanonicalFormatEtc), Slot(&CopySetData),
                             Slot(&CopyEnumFormatEtc), Slot(&CopyDAdvise),
                             Slot(&CopyDUnadvise),    Slot(&CopyEnumDAdvise)};
    std::memcpy(table, methods, sizeof(methods));
}

// The returned container carries its creation reference, which the caller must release. Null means
// bad arguments or a copy that could not be made, and then nothing is left behind.
OleContainer* MakeClipboardCopy(OleContainer* container, OleObjectSite* site) {
    if (!container || !site || !site->state) return nullptr;
    OleContainer* copy = CreateOleContainer(nullptr, nullptr, nullptr, kClipboardCopyContainer);
    if (!copy) return nullptr;
    if (!AddObjectSiteCopy(container, site, copy)) {
        CloseOleContainer(copy);
        ReleaseContainer(copy);
        return nullptr;
    }
    copy->sourceContainer = container;
    OleObjectState* state = site->state;
    // Only a source that is loaded at this moment counts as a source object. Without it,
    // CopyGetData refuses the embedded object and the picture.
    if (state->oleObject) {
        copy->hasSourceObject = 1;
        if (FAILED(state->oleObject->GetUserClassID(&copy->sourceClassId))) copy->sourceClassId = CLSID_NULL;
        copy->sourceAspect = state->drawAspect;
    }
    return copy;
}

void CopyObjectToClipboard(OleContainer* container, OleObjectSite* site) {
    OleContainer* copy = MakeClipboardCopy(container, site);
    if (!copy) return;
    OleAppState& app = GetOleAppState();
    app.clipboardCopy = copy;
    // A second reference keeps the copy alive through the call. The count goes from 1 to 2, to 3
    // when the clipboard takes its own, and back to 1 after the two releases.
    AddRefContainer(copy);
    OleSetClipboard(AsInterface<IDataObject>(&copy->dataObjectImpl));
    ReleaseContainer(copy);
    // The clipboard holds its own reference now; the creation's goes.
    ReleaseContainer(copy);
}

// Loads the object if need be, and returns null if that fails. Failed queries for class, extent or
// status become zero values instead of ending the work.
HGLOBAL MakeClipboardObjectDescriptor(OleContainer* copy) {
    OleObjectState* state = CopiedState(copy);
    if (!state || !LoadOleObject(state)) return nullptr;
    IOleObject* object = state->oleObject;
    CLSID classId = CLSID_NULL;
    if (FAILED(object->GetUserClassID(&classId))) classId = CLSID_NULL;
    wchar_t* typeName = nullptr;
    object->GetUserType(USERCLASSTYPE_FULL, &typeName);
    wchar_t* source = nullptr;
    if (state->oleLink) {
        // A link is described by a type name of its own and by its source. The replaced name comes
        // from the task allocator as the first did, so one CoTaskMemFree below serves both cases.
        wchar_t* linked = LinkedTypeName(typeName);
        CoTaskMemFree(typeName);
        typeName = linked;
        state->oleLink->GetSourceDisplayName(&source);
    }
    const DWORD aspect = DWORD(state->drawAspect);
    SIZEL size = {0, 0};
    if (!state->viewObject || FAILED(state->viewObject->GetExtent(aspect, -1, nullptr, &size))) size = {0, 0};
    DWORD status = 0;
    if (FAILED(object->GetMiscStatus(aspect, &status))) status = 0;
    // The link's source is named first, then the container the object was copied from; with
    // neither, the descriptor is built without a source.
    const wchar_t* from = source ? source : copy->sourceContainer ? copy->sourceContainer->name : nullptr;
    HGLOBAL block = BuildObjectDescriptor(classId, aspect, size, POINTL{0, 0}, status, typeName, from);
    CoTaskMemFree(typeName);
    CoTaskMemFree(source);
    return block;
}

IDataObject* CreatePresentationDataObject() {
    auto* p = static_cast<PresentationDataObject*>(CoTaskMemAlloc(sizeof(PresentationDataObject)));
    if (!p) return nullptr;
    // Zeroing leaves the medium at TYMED_NULL, so ReleaseStgMedium has nothing to free if the
    // object is dropped before SetData.
    std::memset(p, 0, sizeof(*p));
    p->table = kPdoTable;
    p->refCount = 1;
    p->enumerator.table = kPenTable;
    p->enumerator.owner = p;
    return reinterpret_cast<IDataObject*>(p);
}

int SetObjectCacheData(OleObjectSite* site, UINT format, HGLOBAL data) {
    OleObjectState* state = site ? site->state : nullptr;
    if (!data || !state || !state->oleObject) return 0;
    IOleCache* cache = nullptr;
    if (FAILED(state->oleObject->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache))) || !cache) return 0;
    // The medium type must agree with the format: metafile pictures and enhanced metafiles have
    // their own, and everything else travels as global memory.
    const DWORD tymed = format == CF_METAFILEPICT ? TYMED_MFPICT : format == CF_ENHMETAFILE ? TYMED_ENHMF : TYMED_HGLOBAL;
    FORMATETC f = {CLIPFORMAT(format), nullptr, DWORD(state->drawAspect), -1, tymed};
    STGMEDIUM medium = {};
    medium.tymed = tymed;
    // The handles in STGMEDIUM share a union, so this assignment serves for metafile handles too.
    medium.hGlobal = data;
    IDataObject* holder = CreatePresentationDataObject();
    int result = 0;
    if (holder) {
        // TRUE passes the data to the holder, which the cache then reads. The release below frees
        // the data unless the cache still holds a reference to the holder.
        result = SUCCEEDED(holder->SetData(&f, &medium, TRUE)) && SUCCEEDED(cache->InitCache(holder)) ? 1 : 0;
        holder->Release();
    }
    cache->Release();
    return result;
}

HGLOBAL GetObjectMetafilePicture(OleObjectSite* site) {
    OleObjectState* state = site ? site->state : nullptr;
    if (!state || !LoadOleObject(state) || !state->viewObject) return nullptr;
    SIZEL extent = {state->extent[0], state->extent[1]};
    // One unusable side replaces both: an extent of 0 by 500 becomes the default square, not a
    // default width with a height of 500.
    if (extent.cx <= 0 || extent.cy <= 0) extent = {kDefaultObjectExtent, kDefaultObjectExtent};
    return GetObjectMetafilePictureOf(state->viewObject, DWORD(state->drawAspect), extent);
}
