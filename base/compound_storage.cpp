// Storage, stream and enumerator references over our own compound files.
#include "base/compound_storage.h"

#include <cstring>
#include <cwchar>

#include "base/files_by_name.h"
#include "base/paths.h"

namespace {

// Gives callers counted references to the entries of a compound file and carries out storage and
// stream operations on them, answering with STG result codes. Opening or creating a file yields a
// root reference; its methods look a child up by name, hand the storage's path to CompoundFile and
// wrap the result in a further reference. References to one file share its directory tree and
// dirty mark, so a change made through one shows through the others, and a flush on commit or on
// release of the root writes it out. One template copies to our own storages and the system's
// alike.
constexpr uint32_t kCreate = 0x1000;
constexpr uint32_t kConvert = 0x20000;
constexpr uint32_t kDeleteOnRelease = 0x4000000;
const wchar_t kTempElementName[] = L"\x0007TempElementName";

// An element name cut to 31 characters; false when that leaves nothing.
bool CutName(const wchar_t* name, wchar_t* out) {
    // EntryNameLength sets the cut, so out needs room for kMaxEntryNameChars characters and the
    // terminator. Methods look up and create with the cut name, which lets an overlong name find
    // the element it once made.
    uint32_t n = EntryNameLength(name);
    std::memcpy(out, name, n * 2);
    out[n] = 0;
    return n > 0;
}

// Builds the record from the directory entry alone. The creation time stays zero from the memset,
// time1 is the modification time and time2 the access time, the same pairing SetElementTimes
// writes.
void FillStat(const CompoundDirEntry* e, uint32_t mode, uint32_t flag, STATSTG* out) {
    std::memset(out, 0, sizeof(*out));
    if (flag != STATFLAG_NONAME && e->name) {
        // The name comes from the COM task allocator because whoever receives a STATSTG frees it
        // with CoTaskMemFree. The extra character carries the terminator; if the allocation fails,
        // the name stays null and the other fields are still filled.
        out->pwcsName = static_cast<wchar_t*>(CoTaskMemAlloc((e->nameLength + 1) * 2));
        if (out->pwcsName) std::memcpy(out->pwcsName, e->name, (e->nameLength + 1) * 2);
    }
    out->type = e->type;
    out->cbSize.QuadPart = e->size;
    out->mtime.dwLowDateTime = DWORD(e->time1);
    out->mtime.dwHighDateTime = DWORD(e->time1 >> 32);
    out->atime.dwLowDateTime = DWORD(e->time2);
    out->atime.dwHighDateTime = DWORD(e->time2 >> 32);
    out->grfMode = mode;
    std::memcpy(&out->clsid, e->classId, 16);
    out->grfStateBits = e->stateBits;
}

bool SameId(const IID& a, const uint8_t* b) { return std::memcmp(&a, b, 16) == 0; }

// Tells whether a copy leaves this child out. An id matches either the child's own class or a
// whole kind: IID_IStream drops the streams and IID_IStorage the storages. The names form an array
// that ends with a null pointer, and either list may be null.
bool Excluded(const CompoundDirEntry* child, uint32_t count, const IID* ids, wchar_t** names) {
    for (uint32_t i = 0; ids && i < count; ++i) {
        if (SameId(ids[i], child->classId)) return true;
        if (child->type == kEntryStream && IsEqualIID(ids[i], IID_IStream)) return true;
        if (child->type == kEntryStorage && IsEqualIID(ids[i], IID_IStorage)) return true;
    }
    for (uint32_t i = 0; names && names[i]; ++i) {
        uint32_t n = 0;
        while (names[i][n]) ++n;
        if (CompareEntryNames(names[i], n, child->name, child->nameLength) == 0) return true;
    }
    return false;
}

// What a copied storage or stream takes over of its source's entry besides
// its contents.
void CopyEntryAttributes(CompoundDirEntry* d, const CompoundDirEntry* source) {
    // These fields go straight into the destination entry, so this serves copies between our own
    // files; a system storage gets its class through SetClassOf instead.
    d->colour = source->colour;
    std::memcpy(d->classId, source->classId, 16);
    d->stateBits = source->stateBits;
    d->time1 = source->time1;
    d->time2 = source->time2;
    d->sizeHigh = source->sizeHigh;
}

}  // namespace

// ---- StorageRef ----

bool StorageRef::StoragePath(wchar_t* buffer) const {
    // Builds the path that CompoundFile expects for a parent storage, always ending in a slash.
    // The root is "/"; for an entry B whose GetPath yields "/A/" the result is "/A/B/".
    if (!entry) return false;
    if (!entry->parent) {
        std::wcscpy(buffer, L"/");
        return true;
    }
    if (!entry->GetPath(buffer, kMaxCompoundPath)) return false;
    uint32_t n = 0;
    while (buffer[n]) ++n;
    // The 2 covers the closing slash and the terminator: "/A/" and "B" need 3 + 1 + 2 = 6
    // characters.
    if (n + entry->nameLength + 2 > kMaxCompoundPath) return false;
    std::memcpy(buffer + n, entry->name, entry->nameLength * 2);
    n += entry->nameLength;
    buffer[n++] = L'/';
    buffer[n] = 0;
    return true;
}

// Gives up the entry in the way its owner demands. An entry inside a file belongs to the file's
// tree, so only the count on the file is returned; an entry without a file belongs to this
// reference and is deleted.
void StorageRef::LetGo() {
    if (!entry) return;
    if (entry->file) CompoundFile::Release(entry->file);
    else delete entry;
    entry = nullptr;
}

// Takes storages and the root only; anything else returns 0 and leaves the present entry in place.
int StorageRef::Attach(CompoundDirEntry* e) {
    if (!e || (e->type != kEntryStorage && e->type != kEntryRoot)) return 0;
    LetGo();
    entry = e;
    // A reference below the root adds a count so that the file outlives it. The root reference
    // adds none, because it takes over the count the file already has.
    if (e->parent && e->file) e->file->AddRef();
    return 1;
}

// Drops one count; the last one ends the object, so the caller must not touch it after a return of
// 0. With kDeleteOnRelease the last release also removes what the reference stands for: the whole
// disk file for the root, or one element below it.
uint32_t StorageRef::Release() {
    if (refCount > 0) --refCount;
    if (refCount > 0) return refCount;
    // File() reads through entry, so the pointer is taken before entry is cleared or deleted.
    CompoundFile* file = File();
    if ((mode & kDeleteOnRelease) && entry) {
        if (!entry->parent && file) {
            wchar_t path[kMaxCompoundPath] = {};
            // The name is fetched first because the file object that knows it is gone by the time
            // RemoveFile needs it. Clearing entry matters too, as the entry goes with its file.
            file->GetFileName(path, kMaxCompoundPath);
            entry = nullptr;
            delete file;
            RemoveFile(path);
            delete this;
            return 0;
        }
        // The entry leaves the tree and is deleted before the count on the file is returned, since
        // that may be the last one and end the file.
        entry->Detach();
        if (file) file->MarkDirty();
        delete entry;
        entry = nullptr;
        if (file) CompoundFile::Release(file);
    } else if (entry) {
        // A root reference writes pending changes out before it gives up its count. A reference
        // below the root leaves them marked in the file.
        if (!entry->parent && file) file->Flush();
        LetGo();
    }
    delete this;
    return 0;
}

// Makes an empty stream and returns a reference whose single count belongs to the caller. An
// element already using the name is destroyed first with kCreate; without it the call fails and
// the old element stays.
HRESULT StorageRef::CreateStream(const wchar_t* name, uint32_t streamMode, uint32_t, uint32_t, StreamRef** out) {
    if (!name || !out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (!entry || !File()) return STG_E_INVALIDFUNCTION;
    if (!Writable()) return STG_E_ACCESSDENIED;
    wchar_t cut[kMaxEntryNameChars + 1];
    if (!CutName(name, cut)) return STG_E_INVALIDNAME;
    if (entry->FindChild(cut, false)) {
        if (!(streamMode & kCreate)) return (streamMode & kConvert) ? STG_E_INVALIDFUNCTION : STG_E_FILEALREADYEXISTS;
        HRESULT hr = DestroyElement(cut);
        if (FAILED(hr)) return hr;
    }
    wchar_t path[kMaxCompoundPath];
    if (!StoragePath(path)) return STG_E_INSUFFICIENTMEMORY;
    CompoundStream* stream = nullptr;
    int result = File()->CreateStream(path, cut, &stream);
    if (result != 0) return result == 4 ? STG_E_ACCESSDENIED : result == 5 ? STG_E_INSUFFICIENTMEMORY : STG_E_INVALIDPARAMETER;
    File()->MarkDirty();  // the new element must reach the disk even if nothing is written to it
    StreamRef* ref = StreamRef::Make();
    // Attach keeps a clone of the stream, so the one CompoundFile handed out must be released here
    // as well.
    ref->Attach(stream);
    CompoundStream::Release(stream);
    ref->SetMode(streamMode);
    *out = ref;
    return S_OK;
}

// Opens an existing stream; kCreate and kConvert are refused, as nothing is made here.
HRESULT StorageRef::OpenStream(const wchar_t* name, void*, uint32_t streamMode, uint32_t, StreamRef** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (!name) return STG_E_INVALIDPOINTER;
    if (!entry || !File()) return STG_E_INVALIDFUNCTION;
    // In a file that cannot be written the access bits are dropped instead of refusing the call:
    // 0x12 becomes 0x10, and the reference that comes back only reads. StreamRef relies on this,
    // because its own Writable looks at the mode alone.
    if (!Writable()) streamMode &= ~3u;
    wchar_t cut[kMaxEntryNameChars + 1];
    if (!CutName(name, cut)) return STG_E_INVALIDNAME;
    if (streamMode & (kCreate | kConvert)) return STG_E_INVALIDFUNCTION;
    if (!entry->FindChild(cut, false)) return STG_E_FILENOTFOUND;
    wchar_t path[kMaxCompoundPath];
    if (!StoragePath(path)) return STG_E_INSUFFICIENTMEMORY;
    CompoundStream* stream = nullptr;
    int result = File()->OpenStream(path, cut, (streamMode & 3) != 0, &stream);
    if (result != 0) return result == 4 ? STG_E_ACCESSDENIED : result == 5 ? STG_E_INSUFFICIENTMEMORY : STG_E_INVALIDPARAMETER;
    StreamRef* ref = StreamRef::Make();
    ref->Attach(stream);
    CompoundStream::Release(stream);
    ref->SetMode(streamMode);
    *out = ref;
    return S_OK;
}

// Makes a storage, and with kConvert turns a stream of that name into one: the stream steps aside
// under a temporary name, the storage takes the freed name, and the old contents move into it as
// its "CONTENTS" stream.
HRESULT StorageRef::CreateStorage(const wchar_t* name, uint32_t storageMode, uint32_t, uint32_t, StorageRef** out) {
    if (!entry || !File()) return STG_E_INVALIDFUNCTION;
    if (!Writable()) return STG_E_ACCESSDENIED;
    if (!out || !name) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    wchar_t cut[kMaxEntryNameChars + 1];
    if (!CutName(name, cut)) return STG_E_INVALIDNAME;
    bool converting = false;
    if (CompoundDirEntry* existing = entry->FindChild(cut, false)) {
        if (storageMode & kCreate) {
            if (FAILED(DestroyElement(cut))) return STG_E_REVERTED;
        } else if (!(storageMode & kConvert)) {
            return STG_E_FILEALREADYEXISTS;
        } else {
            // The old element must give up its name before CreateEntryByPath uses it. Children are
            // kept in name order, so a new name calls for a new sort before the next lookup.
            existing->SetName(kTempElementName, EntryNameLength(kTempElementName));
            entry->SortChildren();
            converting = true;
        }
    }
    wchar_t path[kMaxCompoundPath];
    if (!StoragePath(path)) return STG_E_INSUFFICIENTMEMORY;
    CompoundDirEntry* made = File()->CreateEntryByPath(cut, path, kEntryStorage);
    if (!made) return STG_E_INSUFFICIENTMEMORY;
    StorageRef* ref = Make();
    ref->Attach(made);
    ref->SetMode(storageMode);
    *out = ref;
    if (!converting) return S_OK;
    CompoundDirEntry* old = entry->FindChild(kTempElementName, false);
    if (!old) return S_FALSE;
    // Flags of 0 make this a true move: the data is copied into the new storage and the temporary
    // element is then destroyed. The caller learns of the conversion from STG_S_CONVERTED.
    if (old->type == kEntryStream) return SUCCEEDED(MoveElementTo(kTempElementName, ref, L"CONTENTS", 0)) ? STG_S_CONVERTED : S_OK;
    DestroyElement(kTempElementName);
    return STG_S_CONVERTED;
}

// Opens a child storage. Unlike OpenStream, a wish to write in a file that cannot be written is
// refused here. Priority storages and exclusion lists are not supported and must be null.
HRESULT StorageRef::OpenStorage(const wchar_t* name, StorageRef* priority, uint32_t storageMode, wchar_t** exclude,
                                uint32_t, StorageRef** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (priority || exclude) return STG_E_INVALIDPARAMETER;
    wchar_t cut[kMaxEntryNameChars + 1];
    if (!name || !CutName(name, cut)) return STG_E_INVALIDNAME;
    if (!entry || !File()) return STG_E_INVALIDFUNCTION;
    if ((storageMode & 3) && !Writable()) return STG_E_ACCESSDENIED;
    if (storageMode & kCreate) return STG_E_INVALIDFUNCTION;
    CompoundDirEntry* child = entry->FindChild(cut, false);
    if (!child) return STG_E_FILENOTFOUND;
    HRESULT result = S_OK;
    if (child->type != kEntryStorage) {
        // A stream in place of a storage counts as not found unless kConvert is set; then
        // CreateStorage does the conversion and its result code is passed on.
        if (child->type != kEntryStream || !(storageMode & kConvert)) return STG_E_FILENOTFOUND;
        return CreateStorage(cut, storageMode & ~kCreate, 0, 0, out);
    }
    StorageRef* ref = Make();
    ref->Attach(child);
    ref->SetMode(storageMode);
    *out = ref;
    return result;
}

// Removes a child stream or storage from this storage. CreateStream, CreateStorage and
// MoveElementTo also use it to clear a name or finish a move.
HRESULT StorageRef::DestroyElement(const wchar_t* name) {
    if (!name) return STG_E_INVALIDPOINTER;
    wchar_t cut[kMaxEntryNameChars + 1];
    if (!CutName(name, cut)) return STG_E_INVALIDNAME;
    if (!entry || !File()) return STG_E_INVALIDFUNCTION;
    if (!Writable()) return STG_E_ACCESSDENIED;
    CompoundDirEntry* child = entry->FindChild(cut, false);
    if (!child) return STG_E_FILENOTFOUND;
    if (child->type == kEntryStream) {
        wchar_t path[kMaxCompoundPath];
        CompoundStream* stream = nullptr;
        // A stream is emptied before its entry goes. This has to happen first, because OpenStream
        // finds the stream by its path and the path holds only while the entry is in the tree.
        if (!StoragePath(path) || File()->OpenStream(path, cut, 1, &stream) != 0) return STG_E_INSUFFICIENTMEMORY;
        stream->SetSize(0);
        CompoundStream::Release(stream);
    } else if (child->type != kEntryStorage) {
        return STG_E_INVALIDPARAMETER;
    }
    child->Detach();
    delete child;
    File()->MarkDirty();  // the removal must reach the disk
    return S_OK;
}

// Gives a child a new name within the same storage. A name already taken is refused, even when it
// is the element's own present name.
HRESULT StorageRef::RenameElement(const wchar_t* oldName, const wchar_t* newName) {
    if (!entry || !Writable()) return STG_E_ACCESSDENIED;
    if (!oldName || !newName) return STG_E_INVALIDPARAMETER;
    wchar_t from[kMaxEntryNameChars + 1], to[kMaxEntryNameChars + 1];
    if (!CutName(oldName, from) || !CutName(newName, to)) return STG_E_INVALIDNAME;
    if (entry->FindChild(to, false)) return STG_E_FILEALREADYEXISTS;
    CompoundDirEntry* child = entry->FindChild(from, false);
    if (!child) return STG_E_FILENOTFOUND;
    if (!child->SetName(to, EntryNameLength(to))) return STG_E_INSUFFICIENTMEMORY;
    // The order of the children follows their names, so it is restored at once.
    entry->SortChildren();
    File()->MarkDirty();  // renames reach the disk with the next commit
    return S_OK;
}

namespace {

// What a copy makes inside a storage of ours and inside one of the system's.
template <class Storage> struct CopyTargets;
template <> struct CopyTargets<StorageRef> {
    using SubStorage = StorageRef;
    using SubStream = StreamRef;
};
template <> struct CopyTargets<IStorage> {
    using SubStorage = IStorage;
    using SubStream = IStream;
};

// Descends one level for CopyEntries, which CopyTo calls again. No exclusions are passed on, so
// they apply only to the level the caller named and not to what lies inside copied storages.
HRESULT CopyStorageInto(StorageRef* from, const CompoundDirEntry* child, StorageRef* to) {
    CopyEntryAttributes(to->GetEntry(), child);
    return from->CopyTo(0, nullptr, nullptr, to);
}
HRESULT CopyStorageInto(StorageRef* from, const CompoundDirEntry*, IStorage* to) {
    return from->CopyToSystemStorage(0, nullptr, nullptr, to);
}
// Attributes go over before the data; the copy then runs for the size the source entry records.
HRESULT CopyStreamInto(StreamRef* from, const CompoundDirEntry* child, StreamRef* to) {
    CopyEntryAttributes(to->GetStream()->GetEntry(), child);
    return from->CopyTo(to, child->size, nullptr, nullptr);
}
HRESULT CopyStreamInto(StreamRef* from, const CompoundDirEntry* child, IStream* to) {
    return from->CopyToSystemStream(to, child->size, nullptr, nullptr);
}
void SetClassOf(StorageRef* storage, const uint8_t* classId) { storage->SetClass(classId); }
void SetClassOf(IStorage* storage, const uint8_t* classId) {
    CLSID id;
    std::memcpy(&id, classId, 16);
    storage->SetClass(id);
}

// Copies every entry of the source not excluded into the destination, our
// own storage or the system's, storages with all they hold.
template <class Storage>
HRESULT CopyEntries(StorageRef* source, uint32_t excludeCount, const IID* excludeIds, wchar_t** excludeNames,
                    Storage* destination) {
    if (!destination) return STG_E_INVALIDPOINTER;
    // A count without a list would be read through a null pointer, so it is set to zero.
    if (!excludeIds) excludeCount = 0;
    CompoundDirEntry* entry = source->GetEntry();
    if (!entry) return STG_E_INVALIDFUNCTION;
    for (uint32_t i = 0; i < entry->childCount; ++i) {
        CompoundDirEntry* child = entry->children[i];
        if (Excluded(child, excludeCount, excludeIds, excludeNames)) continue;
        HRESULT hr;
        if (child->type == kEntryStorage) {
            typename CopyTargets<Storage>::SubStorage* to = nullptr;
            StorageRef* from = nullptr;
            hr = destination->CreateStorage(child->name, 0x12, 0, 0, &to);
            // An existing storage is opened and merged into, so what it holds under other names
            // stays. Streams differ: their mode 0x1012 includes kCreate (0x1000), so one of the
            // same name is replaced.
            if (hr == STG_E_FILEALREADYEXISTS) hr = destination->OpenStorage(child->name, nullptr, 0x12, nullptr, 0, &to);
            if (FAILED(hr)) return hr;
            hr = source->OpenStorage(child->name, nullptr, 0x10, nullptr, 0, &from);
            if (SUCCEEDED(hr)) {
                hr = CopyStorageInto(from, child, to);
                from->Release();
            }
            // Both references are released on success and failure alike before the result is
            // judged, so an early return leaks neither.
            to->Release();
            if (FAILED(hr)) return hr;
        } else if (child->type == kEntryStream) {
            typename CopyTargets<Storage>::SubStream* to = nullptr;
            StreamRef* from = nullptr;
            hr = destination->CreateStream(child->name, 0x1012, 0, 0, &to);
            if (FAILED(hr)) return hr;
            hr = source->OpenStream(child->name, nullptr, 0x10, 0, &from);
            if (SUCCEEDED(hr)) {
                hr = CopyStreamInto(from, child, to);
                from->Release();
            }
            to->Release();
            if (FAILED(hr)) return hr;
        }
    }
    // The class goes over last, after all entries were copied; a copy that fails midway leaves the
    // destination's class as it was.
    SetClassOf(destination, entry->classId);
    return S_OK;
}

}  // namespace

HRESULT StorageRef::CopyTo(uint32_t excludeCount, const IID* excludeIds, wchar_t** excludeNames, StorageRef* destination) {
    return CopyEntries(this, excludeCount, excludeIds, excludeNames, destination);
}

HRESULT StorageRef::CopyToSystemStorage(uint32_t excludeCount, const IID* excludeIds, wchar_t** excludeNames,
                                        IStorage* destination) {
    return CopyEntries(this, excludeCount, excludeIds, excludeNames, destination);
}

// Moves a child by copying it to the destination under the new name and then destroying the
// original. A storage or stream already using that name at the destination makes the move fail,
// since the modes used here lack kCreate.
HRESULT StorageRef::MoveElementTo(const wchar_t* name, StorageRef* destination, const wchar_t* newName, uint32_t flags) {
    if (!destination) return STG_E_INVALIDPOINTER;
    wchar_t cut[kMaxEntryNameChars + 1];
    if (!name || !CutName(name, cut) || !newName || !*newName) return STG_E_INVALIDNAME;
    if (!entry) return STG_E_INVALIDFUNCTION;
    CompoundDirEntry* child = entry->FindChild(cut, false);
    if (!child) return STG_E_FILENOTFOUND;
    HRESULT hr;
    if (child->type == kEntryStorage) {
        StorageRef *from = nullptr, *to = nullptr;
        hr = OpenStorage(cut, nullptr, 0x10, nullptr, 0, &from);
        if (FAILED(hr)) return hr;
        hr = destination->CreateStorage(newName, 0x12, 0, 0, &to);
        if (SUCCEEDED(hr)) {
            hr = from->CopyTo(0, nullptr, nullptr, to);
            to->Release();
        }
        // The source reference must go before DestroyElement deletes the entry it points to,
        // because its Release still reads that entry.
        from->Release();
    } else if (child->type == kEntryStream) {
        StreamRef *from = nullptr, *to = nullptr;
        hr = OpenStream(cut, nullptr, 0x10, 0, &from);
        if (FAILED(hr)) return hr;
        hr = destination->CreateStream(newName, 0x12, 0, 0, &to);
        if (SUCCEEDED(hr)) {
            hr = from->CopyTo(to, from->GetStream()->GetSize(), nullptr, nullptr);
            to->Release();
        }
        from->Release();
    } else {
        return STG_E_INVALIDPARAMETER;
    }
    if (FAILED(hr)) return hr;
    // With flags of 1 the original stays, which makes the move a copy. After a failed copy this
    // line is not reached, so the original is kept then too.
    return flags == 1 ? S_OK : DestroyElement(cut);
}

// Only the root writes the file. Below it a commit succeeds without writing, and the changes wait
// for a later flush.
HRESULT StorageRef::Commit(uint32_t) {
    // A commit that could not write the file says so.
    if (entry && !entry->parent && File() && !File()->Flush()) return STG_E_MEDIUMFULL;
    return S_OK;
}

HRESULT StorageRef::EnumElements(uint32_t, void*, uint32_t, StorageEnumerator** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (!entry || (entry->type != kEntryStorage && entry->type != kEntryRoot)) return STG_E_INVALIDPARAMETER;
    StorageEnumerator* list = new StorageEnumerator;
    list->entry = entry;
    *out = list;
    return S_OK;
}

// Sets times on the named child, or on this storage itself when name is null. A null time leaves
// the old value, and the creation time is ignored because the entry's two time fields hold the
// others.
HRESULT StorageRef::SetElementTimes(const wchar_t* name, const FILETIME*, const FILETIME* accessed, const FILETIME* modified) {
    if (!entry || !File() || !Writable()) return STG_E_ACCESSDENIED;
    CompoundDirEntry* target = entry;
    if (name) {
        wchar_t cut[kMaxEntryNameChars + 1];
        CutName(name, cut);
        target = entry->FindChild(cut, false);
        if (!target) return STG_E_FILENOTFOUND;
    }
    // The two halves join into one 64-bit value: a high part of 1 and a low part of 2 give
    // 0x100000002.
    if (accessed) target->time2 = (uint64_t(accessed->dwHighDateTime) << 32) | accessed->dwLowDateTime;
    if (modified) target->time1 = (uint64_t(modified->dwHighDateTime) << 32) | modified->dwLowDateTime;
    File()->MarkDirty();
    return S_OK;
}

HRESULT StorageRef::SetClass(const uint8_t* classId) {
    if (!entry || !Writable() || !classId) return STG_E_ACCESSDENIED;
    std::memcpy(entry->classId, classId, 16);
    File()->MarkDirty();
    return S_OK;
}

HRESULT StorageRef::GetClass(uint8_t* classId) {
    if (!entry || !File() || !classId) return STG_E_ACCESSDENIED;
    std::memcpy(classId, entry->classId, 16);
    return S_OK;
}

HRESULT StorageRef::SetStateBits(uint32_t bits, uint32_t mask) {
    if (!entry) return STG_E_INVALIDFUNCTION;
    // Only bits set in mask change. With old bits 0x0F, new bits 0x30 and mask 0x3C, 0x30 comes
    // from the caller and 0x03 stays, which gives 0x33.
    entry->stateBits = (bits & mask) | (entry->stateBits & ~mask);
    // In a file that cannot be written the bits change in memory only, and nothing is marked for
    // writing.
    if (Writable()) File()->MarkDirty();
    return S_OK;
}

HRESULT StorageRef::Stat(STATSTG* out, uint32_t flag) {
    if (!out || !entry) return STG_E_INVALIDPARAMETER;
    FillStat(entry, mode, flag, out);
    return S_OK;
}

HRESULT WriteStorageClass(StorageRef* storage, const uint8_t* classId) {
    return storage ? storage->SetClass(classId) : S_FALSE;
}

// ---- StreamRef ----

int StreamRef::Attach(CompoundStream* source) {
    if (!source) return 0;
    // The reference works on a clone of its own, so the caller keeps and must release the stream
    // passed in. The old stream goes only once the clone exists; a failed Attach therefore changes
    // nothing.
    CompoundStream* clone = source->Clone();
    if (!clone) return 0;
    if (stream) CompoundStream::Release(stream);
    stream = clone;
    return 1;
}

uint32_t StreamRef::Release() {
    if (refCount > 0) --refCount;
    if (refCount > 0) return refCount;
    if (stream) {
        CompoundDirEntry* e = stream->GetEntry();
        CompoundFile* file = stream->GetFile();
        if ((mode & kDeleteOnRelease) && e && file) {
            // The extra count keeps the file alive after the stream is released, since the entry
            // must still leave its tree and the file be marked dirty.
            file->AddRef();
            stream->SetSize(0);
            CompoundStream::Release(stream);
            e->Detach();
            delete e;
            file->MarkDirty();
            CompoundFile::Release(file);
        } else {
            CompoundStream::Release(stream);
        }
    }
    delete this;
    return 0;
}

// A partial read gives S_FALSE with the number of bytes read. With 10 bytes left, a request for 16
// returns 10 and S_FALSE; the next one gets nothing and returns STG_E_READFAULT, so the end of a
// stream shows as an error.
HRESULT StreamRef::Read(void* buffer, uint32_t count, uint32_t* read) {
    if (read) *read = 0;
    if (!buffer) return STG_E_INVALIDPOINTER;
    if (count == 0) return S_OK;
    uint32_t got = stream ? stream->Read(buffer, count) : 0;
    if (read) *read = got;
    if (got == 0) return STG_E_READFAULT;
    return got < count ? S_FALSE : S_OK;
}

HRESULT StreamRef::Write(const void* buffer, uint32_t count, uint32_t* written) {
    if (written) *written = 0;
    if (!buffer) return STG_E_INVALIDPOINTER;
    if (!Writable() || !stream) return STG_E_ACCESSDENIED;
    if (count == 0) return S_OK;
    // The stream is grown before writing past its end: at position 100 of 120 bytes, writing 50
    // first sets the size to 150. If that fails, nothing is written.
    if (uint64_t(stream->Tell()) + count > stream->GetSize()) {
        HRESULT hr = SetSize(stream->Tell() + count, 0);
        if (FAILED(hr)) return hr;
    }
    uint32_t done = stream->Write(buffer, count);
    if (written) *written = done;
    return done < count ? STG_E_CANTSAVE : S_OK;
}

HRESULT StreamRef::Seek(int32_t low, int32_t high, uint32_t origin, uint64_t* position) {
    if ((high != 0 && high != -1) || origin > 2 || !stream) return STG_E_INVALIDFUNCTION;
    // From the end the offset counts forward, as for any stream.
    int32_t at = stream->Seek(origin == 2 ? -low : low, int(origin));
    if (at == -1) return STG_E_INVALIDFUNCTION;
    if (position) *position = uint32_t(at);
    return S_OK;
}

HRESULT StreamRef::SetSize(uint32_t low, uint32_t high) {
    if (high != 0) return STG_E_INVALIDFUNCTION;
    if (!Writable() || !stream) return STG_E_REVERTED;
    return stream->SetSize(low) ? S_OK : STG_E_MEDIUMFULL;
}

namespace {

// Copies count bytes from the start in pieces, counting what was read and
// written; put writes one piece to the destination and tells how much went.
template <typename Put>
HRESULT CopyPieces(StreamRef* source, uint64_t count, uint64_t* read, uint64_t* written, Put put) {
    // The buffer bounds each piece: 10000 bytes go over as 4096, 4096 and 1808. A count of 0 skips
    // the loop and succeeds.
    uint8_t buffer[4096];
    uint64_t done = 0;
    while (done < count) {
        uint32_t piece = uint32_t(count - done < sizeof(buffer) ? count - done : sizeof(buffer));
        uint32_t got = 0, putCount = 0;
        HRESULT hr = source->Read(buffer, piece, &got);
        if (read) *read += got;
        // Anything but S_OK ends the copy with that code. Past this point a piece was read in
        // full, which is why done may advance by piece.
        if (hr != S_OK) return hr;
        hr = put(buffer, got, &putCount);
        if (written) *written += putCount;
        if (hr != S_OK) return hr;
        done += piece;
    }
    return S_OK;
}

}  // namespace

// Copies from the start of the source to the start of the destination, whatever their positions
// were, and moves both. The counters are cleared first because CopyPieces only adds to them.
// Counts of 4 GB or more are refused.
HRESULT StreamRef::CopyTo(StreamRef* destination, uint64_t count, uint64_t* read, uint64_t* written) {
    if (read) *read = 0;
    if (written) *written = 0;
    if (!destination || (count >> 32)) return STG_E_INVALIDPOINTER;
    if (FAILED(Seek(0, 0, 0, nullptr)) || FAILED(destination->Seek(0, 0, 0, nullptr))) return S_FALSE;
    return CopyPieces(this, count, read, written, [destination](const uint8_t* data, uint32_t n, uint32_t* put) {
        return destination->Write(data, n, put);
    });
}

HRESULT StreamRef::CopyToSystemStream(IStream* destination, uint64_t count, uint64_t* read, uint64_t* written) {
    if (read) *read = 0;
    if (written) *written = 0;
    if (!destination || (count >> 32)) return STG_E_INVALIDPOINTER;
    LARGE_INTEGER zero = {};
    if (FAILED(Seek(0, 0, 0, nullptr)) || FAILED(destination->Seek(zero, STREAM_SEEK_SET, nullptr))) return S_FALSE;
    return CopyPieces(this, count, read, written, [destination](const uint8_t* data, uint32_t n, uint32_t* put) {
        // The system wants a ULONG pointer, a different type from our uint32_t pointer, so the
        // count passes through a local variable.
        ULONG done = 0;
        const HRESULT hr = destination->Write(data, n, &done);
        *put = uint32_t(done);
        return hr;
    });
}

// A stream flushes the whole file from any depth, unlike a storage below the root.
HRESULT StreamRef::Commit(uint32_t) {
    if (stream && stream->GetFile() && !stream->GetFile()->Flush()) return STG_E_MEDIUMFULL;
    return S_OK;
}

HRESULT StreamRef::Stat(STATSTG* out, uint32_t flag) {
    if (!out || !stream || !stream->GetEntry()) return STG_E_INVALIDPARAMETER;
    FillStat(stream->GetEntry(), mode, flag, out);
    // Replaces the entry's size with the stream's own, the value Write goes by when it decides
    // whether to grow.
    out->cbSize.QuadPart = stream->GetSize();
    return S_OK;
}

HRESULT StreamRef::Clone(StreamRef** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    StreamRef* ref = Make();
    if (!stream || !ref->Attach(stream)) {
        // Without a stream attached the new reference owns nothing, so a plain delete is enough.
        delete ref;
        return S_FALSE;
    }
    ref->mode = mode;
    *out = ref;
    return S_OK;
}

// ---- StorageEnumerator ----

uint32_t StorageEnumerator::Release() {
    if (refCount > 0) --refCount;
    if (refCount > 0) return refCount;
    delete this;
    return 0;
}

// Fills up to count records and moves on. With 5 children and a count of 3, the first call returns
// 3 and S_OK, the second 2 and S_FALSE. Each record carries an allocated name that the caller must
// free.
HRESULT StorageEnumerator::Next(uint32_t count, STATSTG* records, uint32_t* fetched) {
    if (fetched) *fetched = 0;
    if (!entry || !records) return S_FALSE;
    uint32_t filled = 0;
    while (filled < count && position < entry->childCount) FillStat(entry->children[position++], 0, STATFLAG_DEFAULT, &records[filled++]);
    if (fetched) *fetched = filled;
    return filled < count ? S_FALSE : S_OK;
}

HRESULT StorageEnumerator::Skip(uint32_t count) {
    if (!entry) return S_FALSE;
    // The sum is formed in 64 bits so that a huge count cannot wrap: 2 + 0xFFFFFFFF stays above
    // the child count instead of becoming 1. With 5 children, skipping 3 from position 2 lands
    // exactly on the end and is still S_OK.
    if (uint64_t(position) + count <= entry->childCount) {
        position += count;
        return S_OK;
    }
    position = entry->childCount;
    return S_FALSE;
}

HRESULT StorageEnumerator::Clone(StorageEnumerator** out) {
    if (!out) return E_INVALIDARG;
    if (!entry) return E_UNEXPECTED;
    StorageEnumerator* copy = new StorageEnumerator;
    copy->entry = entry;
    *out = copy;
    return S_OK;
}

// ---- Opening and creating ----

HRESULT OpenCompoundStorage(const wchar_t* name, StorageRef* reopen, uint32_t mode, void*, uint32_t, StorageRef** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (!name && !reopen) return STG_E_INVALIDNAME;
    if (mode & kDeleteOnRelease) return STG_E_INVALIDFUNCTION;
    wchar_t path[kMaxCompoundPath] = {};
    if (reopen) {
        CompoundFile* file = reopen->File();
        bool named = file && file->GetFileName(path, kMaxCompoundPath);
        // The caller's reference is used up here, even if the call fails later, so the old file
        // can be flushed and let go before it is opened again. The name was copied out beforehand
        // for that reason.
        reopen->Release();
        if (!named) return STG_E_INVALIDNAME;
    } else {
        uint32_t n = 0;
        while (name[n] && n + 1 < kMaxCompoundPath) {
            path[n] = name[n];
            ++n;
        }
        path[n] = 0;
    }
    if (!path[0]) return STG_E_INVALIDNAME;
    // Until a reference takes the file over, no one else owns it, so each failure below deletes it
    // directly.
    CompoundFile* file = new CompoundFile;
    if ((mode & 3) == 0) file->writable = 0;
    int result = file->Open(path, int32_t(mode));
    if (result != 0) {
        delete file;
        return result == 1 ? STG_E_FILENOTFOUND
               : result == 3 ? STG_E_FILEALREADYEXISTS
               : result == 4 ? STG_E_ACCESSDENIED
               : result == 9 ? STG_E_OLDFORMAT
                             : STG_E_SHAREVIOLATION;
    }
    // Opening may succeed for reading only; a caller who asked to write is refused here and not at
    // the first change.
    if ((mode & 3) && !file->writable) {
        delete file;
        return STG_E_ACCESSDENIED;
    }
    if (!file->GetRootEntry()) {
        delete file;
        return STG_E_INSUFFICIENTMEMORY;
    }
    StorageRef* ref = StorageRef::Make();
    ref->entry = file->GetRootEntry();  // the file's own count belongs to the root reference
    ref->mode = mode;
    *out = ref;
    return S_OK;
}

// Makes a new compound file and returns its root reference. Without a name it makes a temporary
// file, allowed only with kDeleteOnRelease so that the last release removes it again.
HRESULT CreateCompoundStorage(const wchar_t* name, uint32_t mode, uint32_t, StorageRef** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    wchar_t path[MAX_PATH + 1] = {};
    if (!name || !*name) {
        if (!(mode & kDeleteOnRelease)) return STG_E_INVALIDNAME;
        if (!MakeTempFileName(L"~stg", path)) return STG_E_ACCESSDENIED;
    } else {
        uint32_t n = 0;
        while (name[n] && n < MAX_PATH) {
            path[n] = name[n];
            ++n;
        }
        // An existing file is replaced only when asked to be.
        if (!(mode & kCreate) && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) return STG_E_FILEALREADYEXISTS;
    }
    if (mode & kCreate) RemoveFile(path);
    CompoundFile* file = new CompoundFile;
    int result = file->Create(path);
    if (result != 0) {
        delete file;
        return result == 5 ? STG_E_INSUFFICIENTMEMORY : result == 6 ? STG_E_MEDIUMFULL : STG_E_ACCESSDENIED;
    }
    // The write ban is set once the file exists; from then on Writable makes CreateStream and its
    // like refuse.
    if ((mode & 3) == 0) file->writable = 0;
    StorageRef* ref = StorageRef::Make();
    ref->entry = file->GetRootEntry();
    ref->mode = mode;
    *out = ref;
    return S_OK;
}
