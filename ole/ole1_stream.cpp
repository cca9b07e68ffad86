#include "ole/ole1_stream.h"

#include <cstring>

#include "base/byte_order.h"
#include "ole/ole_object_life.h"
#include "ole/ole_container.h"
#include "ole/ole_object_site.h"
#include "ole/ole_support.h"
#include "ole/ole_ui_routines.h"

void BuildOle1Trailer(REFCLSID classId, BYTE out[kOle1TrailerSize]) {
    std::memset(out, 0, kOle1TrailerSize);
    StoreU32(out, 0x00000501);
    StoreU32(out + 4, 8);
    StoreU32(out + 8, 11);
    std::memcpy(out + 12, "OBJCLASSID", 11);
    StoreU32(out + 23, 0);
    StoreU32(out + 27, 0);
    StoreU32(out + 31, 16);
    std::memcpy(out + 35, &classId, 16);
}

OleObjectSite* ImportOle1Object(OleContainer* container, LPOLESTREAM stream, int typeCode) {
    if (!container || !container->poolStorage || !stream) return nullptr;
    auto* site = NewObjectSite();
    OleObjectState* state = site ? NewObjectState(container) : nullptr;
    if (!state) {
        FreeOleRecord(site);
        return nullptr;
    }
    ConnectSiteAndState(site, state);
    state->drawAspect = DVASPECT_CONTENT;
    state->linkUpdateOption = typeCode == 1 ? OLEUPDATE_ALWAYS : typeCode == 2 ? OLEUPDATE_ONCALL : 0;
    MakeUniqueStorageName(container, state->storageName);
    IStorage* storage = nullptr;
    bool ok = SUCCEEDED(container->poolStorage->CreateStorage(state->storageName, kChildStorageMode, 0, 0, &storage));
    if (ok) ok = SUCCEEDED(OleConvertOLESTREAMToIStorage(stream, storage, nullptr));
    if (ok) ok = SUCCEEDED(storage->Commit(STGC_DEFAULT));
    if (storage) storage->Release();
    if (!ok) {
        if (storage) container->poolStorage->DestroyElement(state->storageName);
        site->state = nullptr;
        state->site = nullptr;
        FreeObjectState(state);
        FreeOleRecord(site);
        return nullptr;
    }
    LinkObjectSite(container, site);
    return site;
}

int ExportOle1Object(OleContainer* container, OleObjectSite* site, LPOLESTREAM stream, HGLOBAL* outData,
                     METAFILEPICT* outPicture, int* outIsDib, int noSave) {
    if (outData) *outData = nullptr;
    if (outIsDib) *outIsDib = 0;
    OleObjectState* state = site ? site->state : nullptr;
    if (!container || !state || !stream || !LoadOleObject(state)) return 0;
    SIZEL size{};
    if (!state->viewObject || FAILED(state->viewObject->GetExtent(DWORD(state->drawAspect), -1, nullptr, &size)))
        size = {state->extent[0], state->extent[1]};
    if (!state->storage &&
        FAILED(container->poolStorage->OpenStorage(state->storageName, nullptr, kChildStorageMode, nullptr, 0,
                                                   &state->storage))) {
        state->storage = nullptr;
        return 0;
    }
    if (!noSave) CopyObjectStorage(state, state->storage, state->storage, 1);
    IDataObject* data = nullptr;
    if (FAILED(state->oleObject->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data))) || !data) return 0;
    STGMEDIUM medium{};
    CLIPFORMAT format = CF_METAFILEPICT;
    bool found = GetDataHandle(data, CF_METAFILEPICT, DVASPECT_CONTENT, TYMED_MFPICT, &medium) != nullptr;
    if (!found) {
        format = CF_DIB;
        found = GetDataHandle(data, CF_DIB, DVASPECT_CONTENT, TYMED_HGLOBAL, &medium) != nullptr;
    }
    bool startedHere = false;
    if (!found && !OleIsRunning(state->oleObject)) {
        startedHere = RunOleObject(state) == S_OK;
        format = CF_METAFILEPICT;
        found = GetDataHandle(data, CF_METAFILEPICT, DVASPECT_CONTENT, TYMED_MFPICT, &medium) != nullptr;
    }
    int written = 0;
    if (!found) {
        written = SUCCEEDED(OleConvertIStorageToOLESTREAM(state->storage, stream)) ? 1 : 0;
    } else {
        HGLOBAL presentation = medium.hGlobal;
        DWORD presentationSize = 0;
        bool ready = true;
        if (format == CF_METAFILEPICT) {
            ready = false;
            auto* picture = static_cast<METAFILEPICT*>(GlobalLock(medium.hMetaFilePict));
            if (picture) {
                if (outPicture) *outPicture = *picture;
                const UINT bytes = GetMetaFileBitsEx(picture->hMF, 0, nullptr);
                HGLOBAL bits = bytes ? GlobalAlloc(GMEM_FIXED, bytes) : nullptr;
                if (bits && GetMetaFileBitsEx(picture->hMF, bytes, bits) == bytes) {
                    presentation = bits;
                    presentationSize = bytes;
                    ready = true;
                } else if (bits) {
                    GlobalFree(bits);
                }
                GlobalUnlock(medium.hMetaFilePict);
            }
            ReleaseStgMedium(&medium);
            medium = {};
            if (!ready) {
                data->Release();
                if (startedHere) CloseOleObject(state, 0);
                return 0;
            }
            medium.tymed = TYMED_HGLOBAL;
            medium.hGlobal = presentation;
        } else {
            presentationSize = DWORD(GlobalSize(presentation));
        }
        const HRESULT hr = OleConvertIStorageToOLESTREAMEx(state->storage, format, size.cx, size.cy,
                                                           presentationSize, &medium, stream);
        written = SUCCEEDED(hr) ? 1 : 0;
        if (!written || !outData) {
            ReleaseStgMedium(&medium);
        } else {
            *outData = medium.hGlobal;
            if (outIsDib) *outIsDib = format == CF_DIB;
        }
    }
    data->Release();
    if (written) {
        CLSID classId = CLSID_NULL;
        if (FAILED(ReadClassStg(state->storage, &classId)) || classId == CLSID_NULL)
            state->oleObject->GetUserClassID(&classId);
        BYTE trailer[kOle1TrailerSize];
        BuildOle1Trailer(classId, trailer);
        stream->lpstbl->Put(stream, trailer, kOle1TrailerSize);
    }
    if (startedHere) CloseOleObject(state, 0);
    return written;
}
