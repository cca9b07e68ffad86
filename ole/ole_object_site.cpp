/*
 * Keeps a container's objects as a linked list of sites, where a site is the place in the list and
 * its state holds the object's settings, its interfaces and the name of its child storage in the
 * container's pool. A site comes from a document's ObjectPool, from a stored record or from
 * another container, and its storage is copied into the pool as part of that. A new state also
 * enters a process-wide handle table, which gives it a numeric id. Removal runs the other way:
 * unlink the site, free the state, then destroy the child storage. Size and class queries work on
 * an object that is not loaded, while the type name and link source queries load it first.
 */
#include "ole/ole_object_site.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "ole/ole_client_site.h"
#include "ole/ole_container.h"
#include "ole/ole_object_life.h"
#include "ole/ole_support.h"
#include "ole/ole_ui_routines.h"

namespace {

// Compound files let a child storage be opened only with exclusive sharing, even for reading.
constexpr DWORD kReadTransacted = STGM_READ | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;
// The create flag replaces an element that already has the name, so a copy into a used name takes
// its place instead of failing.
constexpr DWORD kWriteCreate = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE;

// The state handle table: ids are never reused in a run.
struct HandleEntry {
    // Zero marks a free slot; the state pointer counts only while this is nonzero.
    uint32_t id;
    OleObjectState* state;
};
HandleEntry* gHandles = nullptr;
uint16_t gHandleCapacity = 0;
// Index of the lowest free slot, or equal to the capacity when the table is full. The slots below
// it are all in use, and both registering and unregistering must keep that true.
uint16_t gHandleHint = 0;
uint32_t gNextHandleId = 0;
constexpr uint16_t kHandleStep = 128;

// Callers use the file's storage pointer directly after this test, so it checks the pointer as
// well as the kind.
bool IsSystemCompoundFile(const FileObject* file) {
    return file && file->kind == kFileKindStorageStream && file->storage;
}

// Copies a whole storage into a new child of `parent` and commits it.
HRESULT CopyIntoChild(IStorage* source, IStorage* parent, const wchar_t* name, DWORD mode) {
    IStorage* child = nullptr;
    HRESULT hr = parent->CreateStorage(name, mode, 0, 0, &child);
    if (FAILED(hr)) return hr;
    hr = source->CopyTo(0, nullptr, nullptr, child);
    if (SUCCEEDED(hr) && !CommitStorageWithRetry(child)) hr = E_FAIL;
    child->Release();
    // A failed copy or commit must not leave a partial child under the name. The child is released
    // before it is destroyed.
    if (FAILED(hr)) parent->DestroyElement(name);
    return hr;
}

void CopyName(wchar_t* out, const wchar_t* name) {
    // wcsncpy writes no terminator when the name fills the buffer, so the last unit is set by hand
    // and longer names are cut.
    std::wcsncpy(out, name, kStorageNameUnits - 1);
    out[kStorageNameUnits - 1] = 0;
}

// A stored 8-bit name (up to 32 bytes, terminated or not) as UTF-16.
void WidenStoredName(const uint8_t* bytes, int capacity, wchar_t* out) {
    int length = 0;
    while (length < capacity && length < kStorageNameUnits - 1 && bytes[length]) ++length;
    // The length is passed explicitly, so the conversion adds no terminator; the line after it
    // does. An empty name or a failed conversion gives an empty string.
    const int units = length ? MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(bytes), length, out,
                                                   kStorageNameUnits - 1)
                             : 0;
    out[units > 0 ? units : 0] = 0;
}

// Discards a site and its state that never reached the list.
void DiscardSiteAndState(OleObjectSite* site, OleObjectState* state) {
    // Both pointers are cut before the state is freed, because unregistering a state writes
    // through its site pointer. Either argument may be null.
    if (state) {
        if (site) site->state = nullptr;
        state->site = nullptr;
        FreeObjectState(state);
    }
    FreeOleRecord(site);
}

// The storage of a site read or adopted from a file: copied into the
// container's pool unless the file's root is the pool itself.
bool TakeStorageFromFile(OleContainer* container, OleObjectState* state, IStorage* root) {
    // When the file's root is the pool itself, the child is already in place and nothing is
    // copied.
    if (root == container->poolStorage) return true;
    if (!container->poolStorage || !state->storageName[0]) return false;
    IStorage* child = nullptr;
    if (FAILED(container->poolStorage->CreateStorage(state->storageName, kChildStorageMode, 0, 0, &child)))
        return false;
    IStorage* source = nullptr;
    bool ok = SUCCEEDED(root->OpenStorage(state->storageName, nullptr, kChildStorageMode, nullptr, 0, &source));
    // A root that refuses the pool's child mode gets a second try that asks for read access only.
    if (!ok) ok = SUCCEEDED(root->OpenStorage(state->storageName, nullptr, kReadTransacted, nullptr, 0, &source));
    if (ok) {
        ok = SUCCEEDED(source->CopyTo(0, nullptr, nullptr, child));
        source->Release();
    }
    // The copy is committed before the child is released. If any step failed, the new child is
    // removed from the pool again.
    if (ok) ok = CommitStorageWithRetry(child) != 0;
    child->Release();
    if (!ok) container->poolStorage->DestroyElement(state->storageName);
    return ok;
}

OleObjectSite* ReadSite(OleContainer* container, FileObject* source, const char* name) {
    if (!container || !IsSystemCompoundFile(source)) return nullptr;
    OleObjectSite* site = NewObjectSite();
    OleObjectState* state = site ? NewObjectState(container) : nullptr;
    if (!state) {
        FreeOleRecord(site);
        return nullptr;
    }
    // With a name, the record is not read and the state keeps its defaults: content aspect and
    // extents of -1. Without one, the name and settings come from the record at the start of the
    // file.
    if (name) {
        uint8_t bytes[kStorageNameUnits] = {};
        // The buffer starts zeroed and one byte less than its size is copied, so the name stays
        // terminated even when it is cut.
        std::strncpy(reinterpret_cast<char*>(bytes), name, kStorageNameUnits - 1);
        WidenStoredName(bytes, kStorageNameUnits, state->storageName);
    } else {
        uint8_t bytes[kObjectSiteRecordSize];
        if (FileSeek(source, 0, 0) < 0 || FileRead(bytes, 1, kObjectSiteRecordSize, source) != kObjectSiteRecordSize) {
            DiscardSiteAndState(site, state);
            return nullptr;
        }
        ApplyObjectSiteRecord(LoadObjectSiteRecord(bytes), state);
    }
    ConnectSiteAndState(site, state);
    LinkObjectSite(container, site);
    if (!state->storageName[0] || !TakeStorageFromFile(container, state, source->storage)) {
        // The site is already in the container's list here, so it has to be unlinked before it is
        // freed.
        UnlinkObjectSite(container, site);
        DiscardSiteAndState(site, state);
        return nullptr;
    }
    return site;
}

}  // namespace

void* AllocOleRecord(size_t size) {
    // Uses the COM task allocator, so blocks must go back through FreeOleRecord. Zero filling
    // matters: no constructor runs, and the code relies on unset pointers being null.
    void* block = CoTaskMemAlloc(size);
    if (block) std::memset(block, 0, size);
    return block;
}

ObjectSiteRecord ObjectSiteRecordOf(const OleObjectState* state) {
    ObjectSiteRecord r = {};
    // The record starts zeroed and the size passed is one byte short, so the last name byte stays
    // zero.
    WideCharToMultiByte(CP_ACP, 0, state->storageName, -1, reinterpret_cast<char*>(r.storageName),
                        sizeof r.storageName - 1, nullptr, nullptr);
    r.hasItemMoniker = uint16_t(state->hasItemMoniker);
    r.drawAspect = state->drawAspect;
    r.extent[0] = state->extent[0];
    r.extent[1] = state->extent[1];
    r.linkUpdateOption = state->linkUpdateOption;
    r.extentPending = uint16_t(state->extentPending);
    return r;
}

void StoreObjectSiteRecord(const ObjectSiteRecord& r, uint8_t out[kObjectSiteRecordSize]) {
    // The fields are packed without padding, at fixed offsets: name 0 to 31, moniker flag 32,
    // aspect 34, extents 38 and 42, link option 46, pending flag 50, ending at byte 52.
    // LoadObjectSiteRecord must use the same offsets.
    std::memcpy(out, r.storageName, sizeof r.storageName);
    StoreU16(out + 32, r.hasItemMoniker);
    StoreU32(out + 34, uint32_t(r.drawAspect));
    StoreU32(out + 38, uint32_t(r.extent[0]));
    StoreU32(out + 42, uint32_t(r.extent[1]));
    StoreU32(out + 46, uint32_t(r.linkUpdateOption));
    StoreU16(out + 50, r.extentPending);
}

ObjectSiteRecord LoadObjectSiteRecord(const uint8_t bytes[kObjectSiteRecordSize]) {
    ObjectSiteRecord r = {};
    std::memcpy(r.storageName, bytes, sizeof r.storageName);
    r.hasItemMoniker = LoadU16(bytes + 32);
    r.drawAspect = int32_t(LoadU32(bytes + 34));
    // The signed fields travel as unsigned bits, so an extent of -1 is stored as 0xFFFFFFFF and
    // comes back as -1.
    r.extent[0] = int32_t(LoadU32(bytes + 38));
    r.extent[1] = int32_t(LoadU32(bytes + 42));
    r.linkUpdateOption = int32_t(LoadU32(bytes + 46));
    r.extentPending = LoadU16(bytes + 50);
    return r;
}

void ApplyObjectSiteRecord(const ObjectSiteRecord& r, OleObjectState* state) {
    WidenStoredName(r.storageName, sizeof r.storageName, state->storageName);
    state->hasItemMoniker = r.hasItemMoniker;
    // Values from a file are narrowed to those the rest of the code handles. Any aspect other than
    // icon becomes content, and below, any link option other than the two known ones becomes 0,
    // which means not linked.
    state->drawAspect = r.drawAspect == DVASPECT_ICON ? DVASPECT_ICON : DVASPECT_CONTENT;
    state->extent[0] = r.extent[0];
    state->extent[1] = r.extent[1];
    const int32_t option = r.linkUpdateOption;
    state->linkUpdateOption = option == OLEUPDATE_ALWAYS || option == OLEUPDATE_ONCALL ? option : 0;
    state->extentPending = r.extentPending ? 1 : 0;
}

OleObjectSite* NewObjectSite() { return static_cast<OleObjectSite*>(AllocOleRecord(sizeof(OleObjectSite))); }

void FreeOleRecord(void* block) {
    if (block) CoTaskMemFree(block);
}

void InitObjectState(OleObjectState* state) {
    state->drawAspect = DVASPECT_CONTENT;
    // Minus one stands for no size given yet; a real size comes later from a record, a copy or a
    // caller.
    state->extent[0] = state->extent[1] = -1;
    InitStateInterfaceBlocks(state);
    RegisterObjectState(state);
}

OleObjectState* NewObjectState(OleContainer* container) {
    auto* state = static_cast<OleObjectState*>(AllocOleRecord(sizeof(OleObjectState)));
    if (!state) return nullptr;
    InitObjectState(state);
    // The caller owns this first reference. The state has no site until ConnectSiteAndState pairs
    // them.
    state->refCount = 1;
    state->container = container;
    return state;
}

void LinkObjectSite(OleContainer* container, OleObjectSite* site) {
    // New sites go to the front, so walking the list meets the newest object first.
    site->previous = nullptr;
    site->next = container->objects;
    if (container->objects) container->objects->previous = site;
    container->objects = site;
}

void UnlinkObjectSite(OleContainer* container, OleObjectSite* site) {
    // The head moves only if it really is this site. With the pointers cleared at the end,
    // unlinking a site that is in no list changes nothing.
    if (site->previous) site->previous->next = site->next;
    else if (container->objects == site) container->objects = site->next;
    if (site->next) site->next->previous = site->previous;
    site->next = site->previous = nullptr;
}

void ConnectSiteAndState(OleObjectSite* site, OleObjectState* state) {
    site->state = state;
    state->site = site;
}

// ------------------------------------------------------------ handle table

void RegisterObjectState(OleObjectState* state) {
    // Stays 0 if the table cannot grow. The state still works, but FindObjectStateByHandle will
    // not find it.
    state->handleId = 0;
    if (gHandleHint >= gHandleCapacity) {
        // Keeps the 16-bit capacity from wrapping. Growth stops above 65535 - 128 = 65407, so the
        // table ends at 65408 slots, which is 511 steps of 128.
        if (gHandleCapacity > 0xFFFF - kHandleStep) return;
        const uint16_t grown = uint16_t(gHandleCapacity + kHandleStep);
        auto* table = static_cast<HandleEntry*>(gHandles ? ReallocMem(gHandles, grown * sizeof(HandleEntry))
                                                         : AllocMem(grown * sizeof(HandleEntry)));
        if (!table) return;
        // Only the added slots are cleared, since a zero id is what marks them free; the older
        // entries are kept.
        std::memset(static_cast<void*>(table + gHandleCapacity), 0, kHandleStep * sizeof(HandleEntry));
        gHandles = table;
        gHandleCapacity = grown;
    }
    // The slot may be reused but the id is new. With ids 1, 2 and 3 in slots 0 to 2, dropping id 2
    // moves the hint to slot 1; the next state gets id 4 there, and the hint then skips slot 2 and
    // stops at 3.
    gHandles[gHandleHint].id = ++gNextHandleId;
    gHandles[gHandleHint].state = state;
    state->handleId = gNextHandleId;
    while (gHandleHint < gHandleCapacity && gHandles[gHandleHint].id != 0) ++gHandleHint;
}

void UnregisterObjectState(OleObjectState* state) {
    for (uint16_t i = 0; i < gHandleCapacity; ++i) {
        if (gHandles[i].state != state || gHandles[i].id == 0) continue;
        gHandles[i] = {0, nullptr};
        // Lowering the hint keeps it on the lowest free slot.
        if (i < gHandleHint) gHandleHint = i;
        break;
    }
    state->handleId = 0;
    // The site must not keep a pointer to a state that is going away. This needs the site pointer
    // to be null or still valid, so code that frees the site clears it first.
    if (state->site) state->site->state = nullptr;
}

OleObjectState* FindObjectStateByHandle(uint32_t id) {
    // Free slots hold id 0, so searching for 0 would match one of them.
    if (id == 0) return nullptr;
    for (uint16_t i = 0; i < gHandleCapacity; ++i)
        if (gHandles[i].id == id) return gHandles[i].state;
    return nullptr;
}

// ------------------------------------------------------------ sites

OleObjectSite* CreateOleObjectSite(OleContainer* container, FileObject* source, const wchar_t* name,
                                   int32_t linkUpdateOption, int showAsIcon, int32_t width, int32_t height) {
    if (!container || !container->poolStorage || !IsSystemCompoundFile(source)) return nullptr;
    IStorage* pool = nullptr;
    if (FAILED(source->storage->OpenStorage(L"ObjectPool", nullptr, kReadTransacted, nullptr, 0, &pool))) return nullptr;
    // Without a name, the whole ObjectPool storage is taken as the object's own content.
    IStorage* from = pool;
    wchar_t given[kStorageNameUnits] = L"";
    if (name) {
        // The cut name is used both to open the source and to name the new state, so the two
        // agree.
        CopyName(given, name);
        from = nullptr;
        if (FAILED(pool->OpenStorage(given, nullptr, kReadTransacted, nullptr, 0, &from))) {
            pool->Release();
            return nullptr;
        }
    }
    OleObjectSite* site = NewObjectSite();
    OleObjectState* state = site ? NewObjectState(container) : nullptr;
    bool ok = state != nullptr;
    if (ok) {
        ConnectSiteAndState(site, state);
        if (name) CopyName(state->storageName, given);
        else swprintf(state->storageName, kStorageNameUnits, L"OBJ%X", unsigned(state->handleId));
        // The state needs its name by now: either the given one or one made from its handle id, so
        // id 26 gives OBJ1A.
        ok = SUCCEEDED(CopyIntoChild(from, container->poolStorage, state->storageName, kWriteCreate));
    }
    // Without a name, both pointers are the same reference, which must be released only once.
    if (from != pool) from->Release();
    pool->Release();
    if (!ok) {
        DiscardSiteAndState(site, state);
        return nullptr;
    }
    state->linkUpdateOption = linkUpdateOption;
    state->drawAspect = showAsIcon ? DVASPECT_ICON : DVASPECT_CONTENT;
    LinkObjectSite(container, site);
    // An object from a document is not loaded here: loading starts its
    // server, which only the user's verb may do. It is drawn from the
    // presentation stored with it until then.
    const int32_t w = int32_t(MulDivUnsigned(uint32_t(width > 0 ? width : 0), 2540, 1200));
    // Negative sizes are raised to 0 before the unsigned cast, which would otherwise turn them
    // into huge values. The scale is 2540/1200, so 600 becomes 1270.
    const int32_t h = int32_t(MulDivUnsigned(uint32_t(height > 0 ? height : 0), 2540, 1200));
    // One positive side is enough to use the given size: 1200 by 0 gives 2540 by 0. The default
    // applies only when neither side is positive.
    if (width > 0 || height > 0) {
        state->extent[0] = w;
        state->extent[1] = h;
    } else {
        state->extent[0] = state->extent[1] = kDefaultObjectExtent;
    }
    return site;
}

int SaveObjectSite(OleContainer* container, OleObjectSite* site, FileObject* target) {
    if (!container || !site || !site->state || !IsSystemCompoundFile(target)) return 0;
    OleObjectState* state = site->state;
    // The storage goes first; if that fails, no record is written.
    if (!CopyObjectStorage(state, container->poolStorage, target->storage, 1)) return 0;
    uint8_t record[kObjectSiteRecordSize];
    StoreObjectSiteRecord(ObjectSiteRecordOf(state), record);
    // The record sits at the start of the file's stream, where ReadSite looks for it.
    if (FileSeek(target, 0, 0) < 0) return 0;
    return FileWrite(record, 1, kObjectSiteRecordSize, target) == kObjectSiteRecordSize ? 1 : 0;
}

OleObjectSite* ReadObjectSite(OleContainer* container, FileObject* source) {
    return ReadSite(container, source, nullptr);
}

OleObjectSite* ReadObjectSiteByName(OleContainer* container, FileObject* source, const char* name) {
    // ReadSite takes a null name to mean that the record should be read, so a missing name is
    // refused here.
    if (!name || !name[0]) return nullptr;
    return ReadSite(container, source, name);
}

OleObjectState* CopyObjectState(OleObjectState* source, OleContainer* target) {
    if (!source || !target || !target->poolStorage) return nullptr;
    OleObjectState* state = NewObjectState(target);
    if (!state) return nullptr;
    state->hasItemMoniker = source->hasItemMoniker;
    state->drawAspect = source->drawAspect;
    state->extent[0] = source->extent[0];
    state->extent[1] = source->extent[1];
    state->linkUpdateOption = source->linkUpdateOption;
    CopyName(state->storageName, source->storageName);
    IStorage* copy = nullptr;
    if (FAILED(target->poolStorage->CreateStorage(state->storageName, kChildStorageMode, 0, 0, &copy))) {
        // If the pool refuses the source's own name, one more try is made with a fresh name. The
        // state keeps whichever name worked, so it may differ from the source's.
        MakeUniqueStorageName(target, state->storageName);
        if (FAILED(target->poolStorage->CreateStorage(state->storageName, kChildStorageMode, 0, 0, &copy)))
            copy = nullptr;
    }
    HRESULT hr = copy ? S_OK : E_FAIL;
    // While the object's program runs, its latest data may be only in the program, so the object
    // writes itself into the copy. Otherwise its storage is copied directly.
    if (copy && ObjectSavesItself(source)) {
        hr = SaveObjectInto(source, copy);
        if (SUCCEEDED(hr) && FAILED(copy->Commit(STGC_DEFAULT))) hr = E_FAIL;
    } else if (copy) {
        bool opened = false;
        // The source may hold no open storage. It is then opened from its own pool for this copy
        // only and released after, so the source is left as it was.
        if (!source->storage && source->container && source->container->poolStorage) {
            opened = SUCCEEDED(source->container->poolStorage->OpenStorage(
                source->storageName, nullptr, kChildStorageMode, nullptr, 0, &source->storage));
            if (!opened) source->storage = nullptr;
        }
        hr = source->storage ? source->storage->CopyTo(0, nullptr, nullptr, copy) : E_FAIL;
        if (SUCCEEDED(hr) && !CommitStorageWithRetry(copy)) hr = E_FAIL;
        if (opened) ReleaseInterface(&source->storage);
    }
    if (copy) copy->Release();
    if (FAILED(hr)) {
        if (copy) target->poolStorage->DestroyElement(state->storageName);
        // The child is already destroyed, so the name is cleared before the state is freed.
        state->storageName[0] = 0;
        FreeObjectState(state);
        return nullptr;
    }
    // The new state belongs to the caller and has no site yet.
    return state;
}

OleObjectSite* AddObjectSiteCopy(OleContainer* source, OleObjectSite* site, OleContainer* target) {
    if (!source || !site || !site->state || !target) return nullptr;
    OleObjectSite* copy = NewObjectSite();
    if (!copy) return nullptr;
    // The site joins the list before it has a state. Code that walks the list must therefore test
    // the state pointer, as MakeUniqueStorageName does through FindObjectByStorageName during the
    // copy.
    LinkObjectSite(target, copy);
    OleObjectState* state = CopyObjectState(site->state, target);
    if (!state) {
        // Works with a site that has no state: it is only unlinked and freed.
        RemoveOleObject(target, copy);
        return nullptr;
    }
    ConnectSiteAndState(copy, state);
    return copy;
}

void RemoveOleObject(OleContainer* container, OleObjectSite* site) {
    if (!container || !site) return;
    UnlinkObjectSite(container, site);
    if (OleObjectState* state = site->state) {
        wchar_t name[kStorageNameUnits];
        // The name is needed after the state is gone, so it is copied out first.
        CopyName(name, state->storageName);
        IStorage* pool = container->poolStorage;
        // An extra reference keeps the pool alive until the child has been destroyed, whatever
        // freeing the state releases.
        if (pool) pool->AddRef();
        // Cut both ways, so that freeing the state does not reach back into the site.
        state->site = nullptr;
        site->state = nullptr;
        site->userData = nullptr;
        FreeObjectState(state);
        if (pool) {
            // Done after the state is freed, since the state may hold this child storage open.
            if (name[0]) pool->DestroyElement(name);
            pool->Release();
        }
    }
    FreeOleRecord(site);
}

void SetObjectSiteData(OleObjectSite* site, void* data) {
    if (!site) return;
    site->userData = data;
    site->heldByFrame = 0;
}

void* GetObjectSiteData(const OleObjectSite* site) { return site ? site->userData : nullptr; }

// Both outputs are set on every path. The result is 1 only when the size comes from the object or
// its stored presentation; with 0 they hold the default or, if a resize is pending, the requested
// size.
int GetOleObjectExtent(OleContainer*, OleObjectSite* site, int32_t* width, int32_t* height) {
    *width = *height = kDefaultObjectExtent;
    OleObjectState* state = site ? site->state : nullptr;
    if (!state || state->isBusy) return 0;
    if (state->extentPending) {
        *width = state->extent[0];
        *height = state->extent[1];
        return 0;
    }
    SIZEL size{};
    if (!state->viewObject) {
        // Not loaded: the stored presentation's size, the server not started.
        if (!GetCachedPresentationExtent(state, &size)) return 0;
    } else if (FAILED(state->viewObject->GetExtent(DWORD(state->drawAspect), -1, nullptr, &size))) {
        return 0;
    }
    *width = size.cx;
    *height = size.cy;
    return 1;
}

int SetOleObjectExtent(OleContainer*, OleObjectSite* site, int32_t width, int32_t height) {
    OleObjectState* state = site ? site->state : nullptr;
    if (!state || state->isBusy) return 0;
    // Stored before anything else, so the size is kept even when the object cannot take it now.
    state->extent[0] = width;
    state->extent[1] = height;
    // An object not loaded takes the size when it next runs.
    if (!state->oleObject) {
        state->extentPending = 1;
        return 1;
    }
    // Starting a server just to resize is worthwhile only for objects that lay themselves out
    // again for a new size. For others, or if the status cannot be read, the size waits as
    // pending.
    if (!OleIsRunning(state->oleObject)) {
        DWORD status = 0;
        if (FAILED(state->oleObject->GetMiscStatus(DWORD(state->drawAspect), &status)) ||
            !(status & OLEMISC_RECOMPOSEONRESIZE)) {
            state->extentPending = 1;
            return 1;
        }
    }
    // Remembered so that the object is closed afterwards only if this call started it; a program
    // that was already running stays open.
    const bool wasRunning = OleIsRunning(state->oleObject) != FALSE;
    if (RunOleObject(state) == S_OK) {
        SIZEL size = {width, height};
        state->oleObject->SetExtent(DWORD(state->drawAspect), &size);
        if (!wasRunning) CloseOleObject(state, 0);
    }
    return 1;
}

int GetOleObjectKind(OleContainer*, OleObjectSite* site) {
    const OleObjectState* state = site ? site->state : nullptr;
    if (!state) return 0;
    // These results are not the OLE constants: OLEUPDATE_ONCALL is 3 but is reported as 2. Zero
    // means an embedded object or no state.
    return state->linkUpdateOption == OLEUPDATE_ALWAYS ? 1 : state->linkUpdateOption == OLEUPDATE_ONCALL ? 2 : 0;
}

int GetObjectProgId(OleContainer*, OleObjectSite* site, wchar_t* out, int capacity) {
    OleObjectState* state = site ? site->state : nullptr;
    if (!state || state->isBusy || !out || capacity <= 0) return 0;
    CLSID id = CLSID_NULL;
    // A loaded object is asked directly. Otherwise the class is read from its storage, which does
    // not start the server.
    if (state->oleObject) {
        state->oleObject->GetUserClassID(&id);
    } else if (!ReadStoredClass(state, &id)) {
        return 0;
    }
    // Set first, so it remains when the registry has no usable entry; the call still returns 1
    // then.
    std::wcsncpy(out, L"unknown", size_t(capacity - 1));
    out[capacity - 1] = 0;
    wchar_t key[96];
    // Builds the usual registry form of a class id, in which the first two bytes of Data4 form
    // their own group. The key takes 51 characters, well within the buffer.
    swprintf(key, 96, L"CLSID\\{%8.8lX-%4.4X-%4.4X-%2.2X%2.2X-%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X}\\ProgID",
             static_cast<unsigned long>(id.Data1), id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2],
             id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &handle) == ERROR_SUCCESS) {
        wchar_t value[256] = L"";
        // Leaves room for one unit, because a registry string may be stored without its
        // terminator.
        DWORD bytes = sizeof(value) - sizeof(wchar_t);
        DWORD type = 0;
        if (RegQueryValueExW(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) ==
                ERROR_SUCCESS &&
            type == REG_SZ) {
            value[255] = 0;
            std::wcsncpy(out, value, size_t(capacity - 1));
            out[capacity - 1] = 0;
        }
        RegCloseKey(handle);
    }
    return 1;
}

int IsObjectShownAsIcon(const OleObjectSite* site) {
    return site && site->state && site->state->drawAspect == DVASPECT_ICON ? 1 : 0;
}

int IsLinkedObject(const OleObjectState* state) { return state && state->linkUpdateOption != 0 ? 1 : 0; }

int CountLinkedObjects(OleContainer* container) {
    int count = 0;
    // Counts by the link interface a state holds, not by its update option, so nothing is loaded
    // for the count.
    for (OleObjectSite* s = container ? container->objects : nullptr; s; s = s->next)
        if (s->state && s->state->oleLink) ++count;
    return count;
}

int HasOleObjects(const OleContainer* container) { return container && container->objects ? 1 : 0; }

int FindObjectByStorageName(OleContainer* container, const wchar_t* name) {
    for (OleObjectSite* s = container ? container->objects : nullptr; s; s = s->next)
        if (s->state && std::wcscmp(s->state->storageName, name) == 0) return 1;
    return 0;
}

void MakeUniqueStorageName(OleContainer* container, wchar_t* out) {
    do {
        // The counter only moves forward, so names are not handed out again after an object is
        // removed. From 4 it tries "Obj 5", and if a listed object has that name, "Obj 6".
        ++container->nameCounter;
        swprintf(out, kStorageNameUnits, L"%ls %ld", L"Obj", static_cast<long>(container->nameCounter));
    } while (FindObjectByStorageName(container, out));
}

void SaveObjectToObjectPool(OleObjectSite* site, FileObject* target, const wchar_t* name) {
    OleObjectState* state = site ? site->state : nullptr;
    // Works only while the state holds its storage open; nothing is opened or loaded for it.
    if (!state || !state->storage || !IsSystemCompoundFile(target)) return;
    IStorage* pool = nullptr;
    if (FAILED(target->storage->CreateStorage(L"ObjectPool", kWriteCreate | STGM_TRANSACTED, 0, 0, &pool))) return;
    // Without a name the object fills ObjectPool itself, the same layout CreateOleObjectSite reads
    // back.
    IStorage* into = pool;
    if (name && FAILED(pool->CreateStorage(name, kWriteCreate | STGM_TRANSACTED, 0, 0, &into))) into = nullptr;
    if (into && SUCCEEDED(state->storage->CopyTo(0, nullptr, nullptr, into))) {
        // The child is committed before its parent, because a transacted child's changes reach
        // only the parent, whose own commit then passes them on.
        CommitStorageWithRetry(into);
        if (into != pool) CommitStorageWithRetry(pool);
    }
    if (into && into != pool) into->Release();
    pool->Release();
}

int GetObjectTypeName(OleObjectSite* site, wchar_t* out, int capacity) {
    OleObjectState* state = site ? site->state : nullptr;
    // Loads the object if needed, unlike GetObjectProgId, so this can cost much more.
    if (!state || !out || capacity <= 0 || !LoadOleObject(state)) return 0;
    wchar_t* type = nullptr;
    if (FAILED(state->oleObject->GetUserType(state->oleLink ? USERCLASSTYPE_SHORT : USERCLASSTYPE_FULL, &type)) ||
        !type)
        return 0;
    std::wcsncpy(out, type, size_t(capacity - 1));
    out[capacity - 1] = 0;
    // The object allocated this string with the task allocator, and the caller of GetUserType has
    // to free it.
    CoTaskMemFree(type);
    return 1;
}

int GetLinkSourceName(OleObjectSite* site, wchar_t* out, int capacity) {
    OleObjectState* state = site ? site->state : nullptr;
    // The load comes before the link test, as a state that is not loaded may hold no link
    // interface yet. An embedded object has none and gives 0.
    if (!state || !out || capacity <= 0 || !LoadOleObject(state) || !state->oleLink) return 0;
    wchar_t* name = nullptr;
    if (FAILED(state->oleLink->GetSourceDisplayName(&name)) || !name) return 0;
    std::wcsncpy(out, name, size_t(capacity - 1));
    out[capacity - 1] = 0;
    CoTaskMemFree(name);
    return 1;
}
