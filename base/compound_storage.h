// Storage and stream references over our own compound files, with the
// operations and result codes of the familiar structured-storage method
// sets. They are plain objects, never handed to the operating system.
#pragma once
#include <objbase.h>
#include <windows.h>

#include <cstdint>

#include "base/compound_file.h"
#include "base/compound_stream.h"

// Declares counted references to storages and streams in our own compound files, and an enumerator
// over a storage's children. A StorageRef comes from opening or creating a file and hands out
// further references, each born with one count that its receiver must release. Storages point into
// the file's shared directory tree, while each stream reference works on its own clone of a
// CompoundStream. Whether a storage may be changed depends on the file; for a stream it depends on
// the mode of the reference.
class StreamRef;
class StorageEnumerator;

class StorageRef {
public:
    // Fails for every interface and leaves the caller's pointer unwritten, so it must not be read
    // afterwards.
    HRESULT QueryInterface(REFIID, void**) { return E_NOINTERFACE; }
    uint32_t AddRef() { return ++refCount; }
    uint32_t Release();
    HRESULT CreateStream(const wchar_t* name, uint32_t mode, uint32_t reserved1, uint32_t reserved2, StreamRef** out);
    HRESULT OpenStream(const wchar_t* name, void* reserved1, uint32_t mode, uint32_t reserved2, StreamRef** out);
    HRESULT CreateStorage(const wchar_t* name, uint32_t mode, uint32_t reserved1, uint32_t reserved2, StorageRef** out);
    HRESULT OpenStorage(const wchar_t* name, StorageRef* priority, uint32_t mode, wchar_t** exclude, uint32_t reserved,
                        StorageRef** out);
    HRESULT CopyTo(uint32_t excludeCount, const IID* excludeIds, wchar_t** excludeNames, StorageRef* destination);
    HRESULT MoveElementTo(const wchar_t* name, StorageRef* destination, const wchar_t* newName, uint32_t flags);
    HRESULT Commit(uint32_t flags);
    // Changes go into the file's tree at once and none are held back, so there is nothing to undo
    // and success is reported.
    HRESULT Revert() { return S_OK; }
    HRESULT EnumElements(uint32_t reserved1, void* reserved2, uint32_t reserved3, StorageEnumerator** out);
    HRESULT DestroyElement(const wchar_t* name);
    HRESULT RenameElement(const wchar_t* oldName, const wchar_t* newName);
    HRESULT SetElementTimes(const wchar_t* name, const FILETIME* created, const FILETIME* accessed, const FILETIME* modified);
    HRESULT SetClass(const uint8_t* classId);
    HRESULT SetStateBits(uint32_t bits, uint32_t mask);
    HRESULT Stat(STATSTG* out, uint32_t flag);
    int Attach(CompoundDirEntry* entry);
    void SetMode(uint32_t newMode) { mode = newMode; }
    CompoundDirEntry* GetEntry() const { return entry; }
    HRESULT CopyToSystemStorage(uint32_t excludeCount, const IID* excludeIds, wchar_t** excludeNames, IStorage* destination);
    HRESULT GetClass(uint8_t* classId);

    // References live on the heap because the last Release deletes them; the private constructor
    // and destructor keep callers from making them any other way.
    static StorageRef* Make() { return new StorageRef; }

private:
    StorageRef() = default;
    ~StorageRef() = default;
    CompoundFile* File() const { return entry ? entry->file : nullptr; }
    // Asks the file and not this reference's mode, so a storage opened for reading in a writable
    // file can still be changed.
    bool Writable() const { return File() && File()->writable; }
    bool StoragePath(wchar_t* buffer) const;
    void LetGo();

    // Owned by the file's tree when it has a file, otherwise by this reference; LetGo tells the
    // two apart.
    CompoundDirEntry* entry = nullptr;
    uint32_t refCount = 1;
    // Reported by Stat and searched for kDeleteOnRelease on the last release.
    uint32_t mode = 0;
    // The two openers set entry and mode directly, as the root reference takes over the file's
    // first count.
    friend HRESULT OpenCompoundStorage(const wchar_t*, StorageRef*, uint32_t, void*, uint32_t, StorageRef**);
    friend HRESULT CreateCompoundStorage(const wchar_t*, uint32_t, uint32_t, StorageRef**);
};

class StreamRef {
public:
    HRESULT QueryInterface(REFIID, void**) { return E_NOINTERFACE; }
    uint32_t AddRef() { return ++refCount; }
    uint32_t Release();
    HRESULT Read(void* buffer, uint32_t count, uint32_t* read);
    HRESULT Write(const void* buffer, uint32_t count, uint32_t* written);
    HRESULT Seek(int32_t low, int32_t high, uint32_t origin, uint64_t* position);
    HRESULT SetSize(uint32_t low, uint32_t high);
    HRESULT CopyTo(StreamRef* destination, uint64_t count, uint64_t* read, uint64_t* written);
    HRESULT Commit(uint32_t flags);
    HRESULT Revert() { return S_OK; }
    // Region locks are not supported, and saying so keeps a caller from relying on one.
    HRESULT LockRegion(uint64_t, uint64_t, uint32_t) { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(uint64_t, uint64_t, uint32_t) { return STG_E_INVALIDFUNCTION; }
    HRESULT Stat(STATSTG* out, uint32_t flag);
    HRESULT Clone(StreamRef** out);
    int Attach(CompoundStream* stream);
    void SetMode(uint32_t newMode) { mode = newMode; }
    CompoundStream* GetStream() const { return stream; }
    HRESULT CopyToSystemStream(IStream* destination, uint64_t count, uint64_t* read, uint64_t* written);

    static StreamRef* Make() { return new StreamRef; }

private:
    StreamRef() = default;
    ~StreamRef() = default;
    // The low two bits hold the access; 0 means reading only, so 0x10 refuses writes and 0x12
    // allows them.
    bool Writable() const { return (mode & 3) != 0; }

    // This reference's own clone, released with it; null until Attach succeeds.
    CompoundStream* stream = nullptr;
    uint32_t refCount = 1;
    uint32_t mode = 0;
};

// Walks the children of one storage by index in the live tree, not in a snapshot, so changes to
// the storage show during the walk.
class StorageEnumerator {
public:
    HRESULT QueryInterface(REFIID, void**) { return E_NOINTERFACE; }
    uint32_t AddRef() { return ++refCount; }
    uint32_t Release();
    HRESULT Next(uint32_t count, STATSTG* records, uint32_t* fetched);
    HRESULT Skip(uint32_t count);
    HRESULT Reset() {
        position = 0;
        return S_OK;
    }
    HRESULT Clone(StorageEnumerator** out);

private:
    friend class StorageRef;
    StorageEnumerator() = default;
    // Borrowed without a count on the file, so the storage's entry must outlive the enumerator.
    CompoundDirEntry* entry = nullptr;
    uint32_t refCount = 1;
    // Index of the next child to report; equal to the child count at the end.
    uint32_t position = 0;
};

HRESULT OpenCompoundStorage(const wchar_t* name, StorageRef* reopen, uint32_t mode, void* ignored1, uint32_t ignored2,
                            StorageRef** out);
HRESULT CreateCompoundStorage(const wchar_t* name, uint32_t mode, uint32_t ignored, StorageRef** out);
HRESULT WriteStorageClass(StorageRef* storage, const uint8_t* classId);
