/*
 * Gives callers one set of file calls over three backings: a stream in a compound file, a growable
 * block of global memory, and a plain system handle. Opening picks the backing, records it in the
 * object's kind and links the object into a global list; the later calls first look the pointer up
 * in that list and then switch on the kind. Opening a path that is already open shares the
 * existing handle, and a shared cursor lets each object keep its own position by seeking before a
 * transfer and recording afterwards. Changes to a compound file last only if FileCommit runs
 * before FileClose. The lock covers the list and not the transfers, so two threads must not work
 * on the same object at once.
 */
#include "base/file_layer.h"

#include <windows.h>
#include <objbase.h>
#include <ole2.h>

#include <cstring>
#include <cwchar>
#include <mutex>

#include "base/compound_soundness.h"
#include "base/file_text_standins.h"
#include "base/files_by_name.h"
#include "base/memory.h"
#include "base/base_hooks.h"

namespace {

// Head of a doubly linked list with the newest object first. An object belongs to the list from
// the end of a successful open until it is closed.
FileObject* gOpenFiles = nullptr;
// The list of open files is walked by every call; a document read on a
// thread of its own opens and closes files while the main thread does too.
std::recursive_mutex gOpenFilesLock;
using OpenFilesGuard = std::lock_guard<std::recursive_mutex>;

// Transacted mode holds changes back until the storage is committed; releasing the storage without
// a commit drops them.
constexpr DWORD kStorageFlags = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// Streams inside a compound file have to be opened for exclusive sharing, otherwise the system
// refuses the call.
constexpr DWORD kStreamFlags = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

HANDLE SystemHandle(FileObject* f) { return static_cast<HANDLE>(f->systemHandle); }

// Takes the lock itself, although OpenFileObject may already hold it; the recursive mutex allows
// that.
void LinkFileObject(FileObject* f) {
    OpenFilesGuard guard(gOpenFilesLock);
    f->previous = nullptr;
    f->next = gOpenFiles;
    if (gOpenFiles) gOpenFiles->previous = f;
    gOpenFiles = f;
}

// Whether `f` is an object this layer handed out and has not closed.
// Only pointers are compared: an unknown pointer is never read through, so
// a closed, freed or foreign object gets an error, not a wild access.
bool IsOpenFileObject(const FileObject* f) {
    // Null gets its answer before the lock is taken. The lock is released on return, so the result
    // says nothing about a close on another thread right after it.
    if (!f) return false;
    OpenFilesGuard guard(gOpenFilesLock);
    for (const FileObject* open = gOpenFiles; open; open = open->next)
        if (open == f) return true;
    return false;
}

void UnlinkFileObject(FileObject* f) {
    OpenFilesGuard guard(gOpenFilesLock);
    // An object without a predecessor is normally the head. The test against gOpenFiles keeps an
    // object that was never linked from replacing the head with its own next pointer.
    if (f->previous) f->previous->next = f->next;
    else if (gOpenFiles == f) gOpenFiles = f->next;
    if (f->next) f->next->previous = f->previous;
    f->next = f->previous = nullptr;
}

// Asks the backing itself where it stands and ignores the shared cursor. For a file opened twice
// this is where the last user left the handle, which need not be the position of f.
int32_t FileRawTell(FileObject* f) {
    switch (f->kind) {
    case kFileKindStorageStream: {
        if (!f->stream) return -1;
        LARGE_INTEGER zero{};
        ULARGE_INTEGER pos{};
        if (FAILED(f->stream->Seek(zero, STREAM_SEEK_CUR, &pos))) return -1;
        return int32_t(pos.LowPart);
    }
    case kFileKindMemory:
        return f->memoryPosition;
    case kFileKindSystem: {
        if (!f->systemHandle) return -1;
        LARGE_INTEGER zero{}, pos{};
        if (!SetFilePointerEx(SystemHandle(f), zero, &pos, FILE_CURRENT)) return -1;
        return int32_t(pos.LowPart);
    }
    default:
        return -1;
    }
}

// Call before a transfer, so that the handle stands where this object believes it is. Example: one
// object has read up to 100 and a second one on the same handle is at 0. When the second reads,
// the cursor says 100 and its own position says 0, so the handle is sought to 0 first. Without
// this it would read from 100.
void SyncSharedPosition(FileObject* f) {
    if (f->sharedCursor && f->sharedCursor->position != f->position) {
        // The position is saved and the cursor taken off before the seek, so that FileSeek leaves
        // the shared bookkeeping alone; both are put back and made equal below.
        int32_t own = f->position;
        SharedFileCursor* cursor = f->sharedCursor;
        f->sharedCursor = nullptr;  // seek the handle itself
        FileSeek(f, own, 0);
        f->sharedCursor = cursor;
        cursor->position = own;
        f->position = own;
    }
}

// Call after anything that may have moved the handle. It records the real position both as the
// handle's and as this object's own; the other users keep theirs and notice the difference in
// SyncSharedPosition.
void UpdateSharedPosition(FileObject* f) {
    if (f->sharedCursor) {
        int32_t pos = FileRawTell(f);
        f->sharedCursor->position = pos;
        f->position = pos;
    }
}

// Makes room for n bytes at the current position and extends the size to cover them, but leaves
// the position to the caller. Example: capacity 1024, position 1020 and n 10 give a need of 1030,
// so the capacity becomes 2054 and the size 1030. The block may move, so read memoryAddress again
// after this call.
int GrowMemoryFile(FileObject* f, int64_t n) {
    int64_t need = int64_t(f->memoryPosition) + n;
    // Capacity and size are 32-bit fields; refusing here keeps need plus the spare 1024 bytes
    // within them.
    if (need + 1024 > INT32_MAX) return 0;
    if (need >= f->memoryCapacity) {
        HGLOBAL block = static_cast<HGLOBAL>(f->memoryBlock);
        // The block is unlocked so that it can be moved. From here the old address must not be
        // used until one of the two paths below has locked a block again.
        GlobalUnlock(block);
        HGLOBAL grown = GlobalReAlloc(block, SIZE_T(need + 1024), GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!grown) {
            // A failed reallocation leaves the old block valid, so locking it again keeps the file
            // usable with its old contents and capacity.
            f->memoryAddress = static_cast<uint8_t*>(GlobalLock(block));
            return 0;
        }
        f->memoryBlock = grown;
        f->memoryAddress = static_cast<uint8_t*>(GlobalLock(grown));
        // Bytes between the old data and a position set past it read as zero.
        std::memset(f->memoryAddress + f->memoryCapacity, 0, size_t(need + 1024 - f->memoryCapacity));
        f->memoryCapacity = int32_t(need + 1024);
    }
    // Overwriting bytes inside the file leaves its size alone; the size grows only when the write
    // ends past it.
    if (need > f->memorySize) f->memorySize = int32_t(need);
    return 1;
}

// The object is not linked yet, so an open that fails later can simply free it. Callers with a
// path check PathFits first, since a longer one would be cut here.
FileObject* NewFileObject(const wchar_t* path) {
    auto* f = static_cast<FileObject*>(AllocMem(sizeof(FileObject)));
    if (!f) return nullptr;
    if (path) {
        wcsncpy(f->path, path, kMaxPathChars);
        // wcsncpy writes no terminator when the path fills all kMaxPathChars characters, so it is
        // set by hand.
        f->path[kMaxPathChars] = 0;
    }
    return f;
}

// A path longer than the layer keeps would be cut and then name another file.
bool PathFits(const wchar_t* path) { return !path || wcslen(path) <= size_t(kMaxPathChars); }

// One accepted mode string with the arguments it stands for in CreateFileW. The append flag asks
// for a single move to the end of the file at opening.
struct ModeEntry {
    const wchar_t* mode;
    DWORD access;
    DWORD share;
    DWORD creation;
    bool append;
};

constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, RW = GENERIC_READ | GENERIC_WRITE;
// Matched exactly and with case, after ParseOpenMode has normalized the string. Share 3 lets
// others read and write, 1 lets them read, 0 shuts them out. Creation 3 needs an existing file, 4
// opens or creates one, 2 creates it or empties an existing one.
const ModeEntry kFileOpenModeTable[] = {
    {L"rb", R, 3, 3, false},     {L"rb+", RW, 1, 3, false},  {L"rb+W", RW, 1, 3, false},
    {L"abW", RW, 1, 4, true},    {L"atW", RW, 1, 4, true},   {L"wbW", W, 1, 2, false},
    {L"a+b", RW, 0, 4, true},    {L"a+t", RW, 0, 4, true},   {L"wb", W, 0, 2, false},
    {L"wb+", RW, 1, 2, false},   {L"rbF", R, 3, 3, false},   {L"rb+F", RW, 1, 3, false},
    {L"rb+WF", RW, 1, 3, false},
};

}  // namespace

FileObject* FirstOpenFile() { return gOpenFiles; }

// Packs raw CreateFileW arguments into a mode buffer for ParseOpenMode. The buffer must hold 10
// characters, 20 bytes: the mark takes bytes 0 to 7, access 8 to 11, share 12 to 15 and creation
// 16 to 19. No terminator is left, so the result must not be handled as a string.
void MakeExplicitOpenMode(wchar_t* mode, uint32_t access, uint32_t share, uint32_t creation) {
    std::memset(mode, 0, 10 * sizeof(wchar_t));
    std::memcpy(mode, L"XASC", 4 * sizeof(wchar_t));
    auto* bytes = reinterpret_cast<uint8_t*>(mode);
    std::memcpy(bytes + 8, &access, 4);
    std::memcpy(bytes + 12, &share, 4);
    std::memcpy(bytes + 16, &creation, 4);
}

// Opens a system handle for a mode string or a packed mode. It returns null on failure, not
// INVALID_HANDLE_VALUE, so callers test for null.
void* ParseOpenMode(const wchar_t* path, const wchar_t* mode) {
    DWORD access = GENERIC_READ, share = 3, creation = OPEN_EXISTING;
    bool append = false;
    if (!mode) mode = L"";
    // The packed form has to be recognized first: its number fields may contain zeros and would
    // not survive being copied as a string.
    if (wcsncmp(mode, L"XASC", 4) == 0) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(mode);
        std::memcpy(&access, bytes + 8, 4);
        std::memcpy(&share, bytes + 12, 4);
        std::memcpy(&creation, bytes + 16, 4);
    } else {
        // Ten characters are copied at most; the other two leave room for an inserted b and the
        // terminator.
        wchar_t normal[12] = {};
        wcsncpy(normal, mode, 10);
        // Brings r and w modes to the spelling of the table: "r" becomes "rb", "r+" becomes "rb+"
        // and "wt" becomes "wb". Modes that start with a are looked up as they stand.
        if ((normal[0] == L'r' || normal[0] == L'w') && normal[1] != L'b') {
            if (normal[1] == L't') {
                normal[1] = L'b';
            } else {
                std::memmove(normal + 2, normal + 1, 9 * sizeof(wchar_t));
                normal[1] = L'b';
                normal[11] = 0;
            }
        }
        bool found = false;
        for (const ModeEntry& e : kFileOpenModeTable) {
            if (wcscmp(e.mode, normal) == 0) {
                access = e.access;
                share = e.share;
                creation = e.creation;
                append = e.append;
                found = true;
                break;
            }
        }
        // An unknown mode is logged but does not fail the open: the defaults from the top remain,
        // which means reading an existing file with full sharing.
        if (!found) BaseLogPrintf(1, L"unsupported: %s", normal);
    }
    // A read-only file is never opened for writing, also where the system
    // would let its owner do so.
    if (access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) {
        const DWORD attributes = GetFileAttributesW(path);
        // A file that does not exist yet has no attributes and passes, so the creating modes still
        // work. The error code is set because no system call has failed at this point.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
    }
    HANDLE h = CreateFileW(path, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    // The move happens once. Later writes go to the current position, so a seek takes them away
    // from the end.
    if (append) {
        LARGE_INTEGER zero{};
        SetFilePointerEx(h, zero, nullptr, FILE_END);
    }
    return h;
}

// Tries the two stream names in turn. On failure the storage is left open, and releasing it is up
// to the caller.
int32_t OpenContentsStream(FileObject* f) {
    if (!f || !f->storage) return 0;
    IStream* stream = nullptr;
    if (FAILED(f->storage->OpenStream(L"CONTENTS", nullptr, kStreamFlags, 0, &stream)) &&
        FAILED(f->storage->OpenStream(L"OcDocument", nullptr, kStreamFlags, 0, &stream))) {
        return 0;
    }
    f->stream = stream;
    return 1;
}

FileObject* FileOpen(const wchar_t* path, const wchar_t* mode) { return OpenFileObject(path, mode); }

FileObject* OpenFileObject(const wchar_t* path, const wchar_t* mode) {
    if (!path || !mode || !PathFits(path)) return nullptr;
    FileObject* f = NewFileObject(path);
    if (!f) return nullptr;

    // Looks for the path among the open files before any mode is considered: a match takes over
    // the existing handle, so the mode passed here plays no part. The lock is held through the
    // copy and the linking, so the matched object cannot be closed in between.
    if (path[0]) {
        OpenFilesGuard guard(gOpenFilesLock);
        for (FileObject* open = gOpenFiles; open; open = open->next) {
            // Memory files take no part in sharing by path: each keeps its block.
            if (open->kind == kFileKindMemory) continue;
            if (filetext::CompareNoCase(open->path, path) != 0) continue;
            // The first sharing of a handle creates the cursor, with two users: the object already
            // open and the new one. The handle's present position is kept as the older object's
            // own, so that it can return there after the new one has moved the handle.
            if (!open->sharedCursor) {
                auto* cursor = static_cast<SharedFileCursor*>(AllocMem(sizeof(SharedFileCursor)));
                if (!cursor) {
                    FreeMem(f);
                    return nullptr;
                }
                cursor->users = 2;
                cursor->position = FileRawTell(open);
                open->position = cursor->position;
                open->sharedCursor = cursor;
            } else {
                open->sharedCursor->users += 1;
            }
            *f = *open;
            // The copy brought along the other object's position and links. The new object starts
            // at 0, and as the cursor still holds the handle's real position, the first transfer
            // seeks if the two differ.
            f->position = 0;
            f->next = f->previous = nullptr;
            LinkFileObject(f);
            return f;
        }
    }

    if (wcscmp(mode, L"ws") == 0) {
        IStorage* storage = nullptr;
        if (FAILED(StgCreateDocfile(path, STGM_CREATE | kStorageFlags, 0, &storage))) {
            FreeMem(f);
            return nullptr;
        }
        IStream* stream = nullptr;
        if (FAILED(storage->CreateStream(L"CONTENTS", STGM_CREATE | kStreamFlags, 0, 0, &stream))) {
            storage->Release();
            // The storage was created a moment ago and is released first, because it holds the
            // file open exclusively and the file could not be deleted.
            RemoveFile(path);
            FreeMem(f);
            return nullptr;
        }
        f->kind = kFileKindStorageStream;
        f->storage = storage;
        f->stream = stream;
    } else if (wcscmp(mode, L"wm") == 0) {
        // The block stays locked while the file is open, so memoryAddress can be used directly;
        // GrowMemoryFile unlocks it just to resize it.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1024);
        uint8_t* address = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
        if (!address) {
            if (block) GlobalFree(block);
            FreeMem(f);
            return nullptr;
        }
        f->kind = kFileKindMemory;
        f->memoryBlock = block;
        f->memoryAddress = address;
        f->memoryCapacity = 1024;
    } else {
        // Stays false unless the storage route succeeds completely. Modes that do not start with
        // r, a packed mode among them, and modes containing F go straight to the plain open below.
        bool opened = false;
        // The system's storage loops for good or grows without bound on
        // some damaged compound files: only a file that our own reader
        // finds sound, with a content stream to open, is handed to it.
        // Any other file is read plainly, and its readers refuse it.
        if (mode[0] == L'r' && !wcschr(mode, L'F') && CheckCompoundFileForSystem(path) == kCompoundSound &&
            StgIsStorageFile(path) == S_OK) {
            IStorage* storage = nullptr;
            if (SUCCEEDED(StgOpenStorage(path, nullptr, kStorageFlags, nullptr, 0, &storage))) {
                f->storage = storage;
                if (OpenContentsStream(f)) {
                    f->kind = kFileKindStorageStream;
                    opened = true;
                } else {
                    // The exclusive hold on the file must end before the plain open below tries
                    // the same path, and the released pointer must not stay in the object.
                    storage->Release();
                    f->storage = nullptr;
                }
            }
        }
        if (!opened) {
            void* h = ParseOpenMode(path, mode);
            if (!h) {
                FreeMem(f);
                return nullptr;
            }
            f->kind = kFileKindSystem;
            f->systemHandle = h;
        }
    }
    // Linked last, so that no other thread finds a half-built object in the list.
    LinkFileObject(f);
    return f;
}

// Returns 0, or -1 for an unknown object or a failed close. A shared handle stays open until its
// last user closes; earlier closes just drop a user.
int32_t FileClose(FileObject* f) {
    OpenFilesGuard guard(gOpenFilesLock);
    if (!IsOpenFileObject(f)) return -1;
    int32_t result = 0;
    if (f->sharedCursor) {
        SharedFileCursor* cursor = f->sharedCursor;
        cursor->users -= 1;
        // With one user left the cursor has no purpose. The remaining object becomes an ordinary
        // file again, so the handle is sought to that object's own position before the cursor is
        // freed.
        if (cursor->users <= 1) {
            for (FileObject* other = gOpenFiles; other; other = other->next) {
                if (other->sharedCursor != cursor || other == f) continue;
                if (cursor->users == 1) {
                    int32_t own = other->position;
                    // Cleared before the seek, so that FileSeek does not write to the cursor that
                    // is about to go.
                    other->sharedCursor = nullptr;
                    FileSeek(other, own, 0);
                }
                other->sharedCursor = nullptr;
            }
            FreeMem(cursor);
        }
    } else {
        switch (f->kind) {
        case kFileKindStorageStream:
            if (f->stream) f->stream->Release();
            if (f->storage) f->storage->Release();
            break;
        case kFileKindMemory:
            GlobalUnlock(static_cast<HGLOBAL>(f->memoryBlock));
            GlobalFree(static_cast<HGLOBAL>(f->memoryBlock));
            break;
        case kFileKindSystem:
            if (!f->systemHandle || !CloseHandle(SystemHandle(f))) result = -1;
            f->systemHandle = nullptr;
            break;
        default:
            result = -1;
            break;
        }
    }
    // Runs after a failed close too, so the caller must drop the pointer whatever the result.
    UnlinkFileObject(f);
    FreeMem(f);
    return result;
}

namespace {

// The bytes a read or write of `count` items of `size` bytes moves: -1
// for a closed file, a negative argument or more than 2 GB, 0 for nothing.
int64_t TransferBytes(const FileObject* f, int32_t size, int32_t count) {
    if (!IsOpenFileObject(f) || size < 0 || count < 0) return -1;
    // Multiplied in 64 bits: 70000 items of 70000 bytes would overflow 32 bits, but here give
    // 4,900,000,000 and are refused.
    const int64_t total = int64_t(size) * count;
    return total > INT32_MAX ? -1 : total;
}

// Reads whole items of a memory file from its position; the items read.
int32_t ReadMemoryItems(FileObject* f, uint8_t* buffer, int32_t size, int32_t count) {
    int32_t n = 0;
    // Stops before an item that would be cut off. With 10 bytes, a size of 4 and a count of 5, two
    // items are read and the position stays at 8. A position past the end reads nothing.
    while (n < count && int64_t(f->memorySize) >= int64_t(f->memoryPosition) + size) {
        std::memcpy(buffer + int64_t(n) * size, f->memoryAddress + f->memoryPosition, size_t(size));
        f->memoryPosition += size;
        ++n;
    }
    return n;
}

// Moves `count` items of `size` bytes between `buffer` and the file at its
// position, by the file's kind: the items moved, or -1. Reads and writes
// share the position bookkeeping of files opened twice.
int32_t TransferItems(FileObject* f, uint8_t* buffer, int32_t size, int32_t count, bool write) {
    const int64_t total = TransferBytes(f, size, count);
    // Leaving here when there is nothing to move also rules out a size of 0, which the divisions
    // below could not take.
    if (total <= 0) return int32_t(total);
    SyncSharedPosition(f);
    int32_t result = -1;
    switch (f->kind) {
    case kFileKindStorageStream: {
        ULONG moved = 0;
        const HRESULT hr = !f->stream ? E_FAIL
                           : write    ? f->stream->Write(buffer, ULONG(total), &moved)
                                      : f->stream->Read(buffer, ULONG(total), &moved);
        // Bytes are turned into whole items, rounding down: 10 bytes moved with a size of 4 count
        // as 2. Unlike in a memory file, the position has then passed the partial item.
        if (SUCCEEDED(hr)) result = int32_t(moved / ULONG(size));
        break;
    }
    case kFileKindMemory:
        if (!write) {
            result = ReadMemoryItems(f, buffer, size, count);
        } else if (GrowMemoryFile(f, total)) {
            // The address is read after GrowMemoryFile, which may have moved the block.
            std::memcpy(f->memoryAddress + f->memoryPosition, buffer, size_t(total));
            f->memoryPosition += int32_t(total);
            result = count;
        }
        break;
    case kFileKindSystem: {
        DWORD moved = 0;
        const BOOL done = f->systemHandle && (write ? WriteFile(SystemHandle(f), buffer, DWORD(total), &moved, nullptr)
                                                    : ReadFile(SystemHandle(f), buffer, DWORD(total), &moved, nullptr));
        if (done) result = int32_t(moved / DWORD(size));
        break;
    }
    default:
        break;
    }
    // The mark stays until the object is closed, so FileFlush and FileError still report a short
    // write after later ones succeed.
    if (write && result != count) f->writeFailed = 1;
    // Done after a failure as well, since a partial transfer may have moved the handle.
    UpdateSharedPosition(f);
    return result;
}

}  // namespace

int32_t FileRead(void* buffer, int32_t size, int32_t count, FileObject* f) {
    return TransferItems(f, static_cast<uint8_t*>(buffer), size, count, false);
}

int32_t FileWrite(const void* buffer, int32_t size, int32_t count, FileObject* f) {
    // A write only reads the buffer.
    return TransferItems(f, static_cast<uint8_t*>(const_cast<void*>(buffer)), size, count, true);
}

// Origin 0 counts from the start, 1 from the current position and 2 from the end. Returns 0 or -1,
// not the new position; use FileTell for that.
int32_t FileSeek(FileObject* f, int32_t offset, int32_t origin) {
    if (!IsOpenFileObject(f)) return -1;
    int32_t result = -1;
    switch (f->kind) {
    case kFileKindStorageStream: {
        if (!f->stream) break;
        LARGE_INTEGER move;
        move.QuadPart = offset;
        // The origins 0, 1 and 2 have the same values as the system's STREAM_SEEK constants, so
        // they are passed on unchanged.
        if (SUCCEEDED(f->stream->Seek(move, DWORD(origin), nullptr))) result = 0;
        break;
    }
    case kFileKindMemory:
        if (origin == 0) {
            // A negative target becomes 0, but one past the end is kept: reads there find nothing,
            // and a write first extends the file over the gap.
            f->memoryPosition = offset < 0 ? 0 : offset;
        } else if (origin == 1) {
            int64_t target = int64_t(f->memoryPosition) + offset;
            f->memoryPosition = target < 0 ? 0 : int32_t(target > INT32_MAX ? INT32_MAX : target);
        } else if (origin == 2) {
            // As for memory streams: a positive offset counts back from the end.
            int64_t target = int64_t(f->memorySize) - offset;
            f->memoryPosition = target < 0 ? 0 : int32_t(target > INT32_MAX ? INT32_MAX : target);
        }
        result = 0;
        break;
    case kFileKindSystem: {
        if (!f->systemHandle) break;
        DWORD method = origin == 1 ? FILE_CURRENT : origin == 2 ? FILE_END : FILE_BEGIN;
        LARGE_INTEGER move, pos;
        move.QuadPart = offset;
        if (SetFilePointerEx(SystemHandle(f), move, &pos, method)) result = 0;
        break;
    }
    default:
        break;
    }
    if (result == 0) UpdateSharedPosition(f);
    return result;
}

int32_t FileTell(FileObject* f) {
    if (!IsOpenFileObject(f)) return -1;
    // The handle may stand where another user left it, so a sharing object answers from its own
    // record.
    if (f->sharedCursor) return f->position;
    return FileRawTell(f);
}

// Returns the byte as 0 to 255, so a byte of 0xFF comes back as 255 and is not mistaken for the -1
// that means end or failure.
int32_t FileGetChar(FileObject* f) {
    if (!IsOpenFileObject(f)) return -1;
    SyncSharedPosition(f);
    int32_t result = -1;
    switch (f->kind) {
    case kFileKindStorageStream: {
        uint8_t b;
        ULONG read = 0;
        if (f->stream && SUCCEEDED(f->stream->Read(&b, 1, &read)) && read == 1) result = b;
        break;
    }
    case kFileKindMemory:
        if (f->memoryPosition < f->memorySize && f->memoryPosition >= 0) result = f->memoryAddress[f->memoryPosition++];
        break;
    case kFileKindSystem: {
        uint8_t b;
        DWORD read = 0;
        if (f->systemHandle && ReadFile(SystemHandle(f), &b, 1, &read, nullptr) && read == 1) result = b;
        break;
    }
    default:
        break;
    }
    UpdateSharedPosition(f);
    return result;
}

// Success has no single value: a memory file returns 0, the other kinds return the value passed
// in.
int32_t FilePutChar(int value, FileObject* f) {
    if (!IsOpenFileObject(f)) return -1;
    SyncSharedPosition(f);
    int32_t result = -1;
    uint8_t b = uint8_t(value);
    switch (f->kind) {
    case kFileKindStorageStream: {
        ULONG written = 0;
        if (f->stream && SUCCEEDED(f->stream->Write(&b, 1, &written)) && written == 1) result = value;
        break;
    }
    case kFileKindMemory:
        if (GrowMemoryFile(f, 1)) {
            f->memoryAddress[f->memoryPosition++] = b;
            result = 0;
        }
        break;
    case kFileKindSystem: {
        DWORD written = 0;
        if (f->systemHandle && WriteFile(SystemHandle(f), &b, 1, &written, nullptr) && written == 1) result = value;
        break;
    }
    default:
        break;
    }
    if (result == -1) f->writeFailed = 1;
    UpdateSharedPosition(f);
    return result;
}

int32_t FileFlush(FileObject* f) {
    if (!IsOpenFileObject(f)) return -1;
    if (f->kind != kFileKindStorageStream && f->kind != kFileKindMemory && f->kind != kFileKindSystem) return -1;
    // The layer buffers nothing; what it must report is a write that fell short.
    return f->writeFailed ? -1 : 0;
}

// Success is 0 for streams and memory files but 1 for system files, where there is nothing to
// commit; -1 is failure.
int32_t FileCommit(FileObject* f) {
    if (!IsOpenFileObject(f)) return -1;
    switch (f->kind) {
    case kFileKindStorageStream:
        // The stream goes first, so that its data is part of what the storage's commit makes
        // permanent.
        if (f->stream && f->storage && SUCCEEDED(f->stream->Commit(STGC_DEFAULT)) &&
            SUCCEEDED(f->storage->Commit(STGC_DEFAULT)))
            return 0;
        return -1;
    case kFileKindMemory:
        return 0;
    case kFileKindSystem:
        return 1;
    default:
        return -1;
    }
}

// Returns 1 on success. A 0 covers both a failed revert and a file that is not backed by a
// storage.
int32_t FileRevert(FileObject* f) {
    if (IsOpenFileObject(f) && f->kind == kFileKindStorageStream && f->storage) return SUCCEEDED(f->storage->Revert()) ? 1 : 0;
    return 0;
}

int32_t FileError(FileObject* f) {
    if (!IsOpenFileObject(f)) return -1;
    if (f->writeFailed) return -1;
    if (f->kind == kFileKindStorageStream || f->kind == kFileKindMemory) return 0;
    if (f->kind == kFileKindSystem && f->systemHandle) return 0;
    return -1;
}

int32_t FileGetKind(FileObject* f) { return IsOpenFileObject(f) ? f->kind : -1; }

// Answers for system files only: 1 at the end, 0 before it, -1 if it cannot tell. As -1 also
// counts as true, compare with 1 or 0 explicitly.
int32_t IsFileAtEnd(FileObject* f) {
    if (!IsOpenFileObject(f) || f->kind != kFileKindSystem || !f->systemHandle) return -1;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(SystemHandle(f), &size)) return -1;
    int32_t pos = FileTell(f);
    return int64_t(pos) >= size.QuadPart ? 1 : 0;
}

// Writes the text without its terminator and returns its last byte, so "ab" gives 98. Empty or
// null text gives 0, and failure -1.
int32_t FileWriteText(const char* text, FileObject* f) {
    if (!IsOpenFileObject(f) || f->kind != kFileKindSystem) return -1;
    if (!text || !text[0]) return 0;
    size_t n = strlen(text);
    // Passed as one item of n bytes, so a partial write counts as 0 items and is reported as
    // failure.
    if (FileWrite(text, int32_t(n), 1, f) != 1) return -1;
    return uint8_t(text[n - 1]);
}

// Unlike FileWriteText this returns the number of characters: "ab" writes 4 bytes and returns 2.
int32_t FileWriteWideText(const wchar_t* text, FileObject* f) {
    if (!IsOpenFileObject(f) || f->kind != kFileKindSystem) return -1;
    if (!text || !text[0]) return 0;
    size_t n = wcslen(text);
    if (FileWrite(text, int32_t(n * sizeof(wchar_t)), 1, f) != 1) return -1;
    return int32_t(n);
}

namespace {
// Reads one line, drops carriage returns and keeps the line feed: "ab\r\n" is stored as "ab\n".
// With a capacity of 3 the same line gives "ab", and the next call gives "\n".
template <typename Unit>
Unit* ReadLineOf(Unit* buffer, int32_t capacity, FileObject* f) {
    if (!IsOpenFileObject(f) || f->kind != kFileKindSystem || !f->systemHandle || !buffer || capacity <= 0) return nullptr;
    if (IsFileAtEnd(f) == 1) return nullptr;
    int32_t stored = 0;
    bool lastWasLf = false;
    // One unit is held back for the terminator. Dropped carriage returns do not count against the
    // capacity.
    while (stored < capacity - 1 && IsFileAtEnd(f) == 0) {
        Unit u;
        if (FileRead(&u, sizeof(Unit), 1, f) != 1) break;
        if (u == Unit('\r')) continue;
        buffer[stored++] = u;
        if (u == Unit('\n')) {
            lastWasLf = true;
            break;
        }
    }
    if (stored < capacity) buffer[stored] = 0;
    // A line that ends in a line feed may be the last thing in the file; the flag keeps it from
    // being rejected because the end has been reached.
    if ((IsFileAtEnd(f) == 0 || lastWasLf) && FileError(f) == 0) return buffer;
    return nullptr;
}
}  // namespace

char* FileReadLine(char* buffer, int32_t capacity, FileObject* f) { return ReadLineOf(buffer, capacity, f); }
wchar_t* FileReadWideLine(wchar_t* buffer, int32_t capacity, FileObject* f) {
    return ReadLineOf(buffer, capacity, f);
}

// Builds a new compound file in global memory. If lockBytes is given, the caller receives a
// reference and has to release it; otherwise the storage's own reference keeps the bytes alive.
FileObject* CreateMemoryCompoundFile(ILockBytes** lockBytes) {
    FileObject* f = NewFileObject(nullptr);
    if (!f) return nullptr;
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    IStream* stream = nullptr;
    // The chain stops at the first failure, so the pointers of later steps are still null in the
    // cleanup. FALSE means that releasing the lock bytes does not free their memory block.
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, FALSE, &bytes)) ||
        FAILED(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | kStorageFlags, 0, &storage)) ||
        FAILED(storage->CreateStream(L"CONTENTS", STGM_CREATE | kStreamFlags, 0, 0, &stream))) {
        if (storage) storage->Release();
        if (bytes) {
            HGLOBAL block = nullptr;
            // The block has to be fetched while the lock bytes still exist, and then freed by
            // hand.
            GetHGlobalFromILockBytes(bytes, &block);
            bytes->Release();
            if (block) GlobalFree(block);
        }
        FreeMem(f);
        return nullptr;
    }
    f->kind = kFileKindStorageStream;
    f->storage = storage;
    f->stream = stream;
    if (lockBytes) *lockBytes = bytes;
    else bytes->Release();
    LinkFileObject(f);
    return f;
}

// Opens a compound file held in a memory block. TRUE hands the block to the lock bytes, which free
// it on their last release; if creating them fails, the block is still the caller's. With
// lockBytes given, the caller gets a reference to release even when the result is null.
FileObject* OpenFileObjectOnHGlobal(void* block, int32_t, ILockBytes** lockBytes) {
    FileObject* f = NewFileObject(nullptr);
    if (!f) return nullptr;
    ILockBytes* bytes = nullptr;
    if (FAILED(CreateILockBytesOnHGlobal(static_cast<HGLOBAL>(block), TRUE, &bytes))) {
        FreeMem(f);
        return nullptr;
    }
    if (lockBytes) *lockBytes = bytes;
    // Bytes from the clipboard or a document reach the system's storage
    // only when our own reader finds them sound.
    bool sound = false;
    // A block that cannot be locked counts as unsound and is not opened.
    if (const auto* data = static_cast<const uint8_t*>(GlobalLock(static_cast<HGLOBAL>(block)))) {
        sound = CheckCompoundBytesForSystem(data, uint32_t(GlobalSize(static_cast<HGLOBAL>(block)))) == kCompoundSound;
        GlobalUnlock(static_cast<HGLOBAL>(block));
    }
    IStorage* storage = nullptr;
    if (sound && SUCCEEDED(StgOpenStorageOnILockBytes(bytes, nullptr, kStorageFlags, nullptr, 0, &storage))) {
        f->storage = storage;
        if (OpenContentsStream(f)) {
            f->kind = kFileKindStorageStream;
            if (!lockBytes) bytes->Release();
            LinkFileObject(f);
            return f;
        }
        storage->Release();
    }
    if (!lockBytes) bytes->Release();
    FreeMem(f);
    return nullptr;
}

// Returns 1 when closed and 0 for an unknown object, unlike FileClose. Lock bytes the caller
// received at opening are still the caller's to release.
int32_t CloseHGlobalFile(FileObject* f) {
    if (!IsOpenFileObject(f)) return 0;
    if (f->stream) f->stream->Release();
    if (f->storage) f->storage->Release();
    UnlinkFileObject(f);
    FreeMem(f);
    return 1;
}

// Finds the size by seeking to the end and then back, so it works for all three kinds and leaves
// the position as it was.
int32_t GetFileObjectSize(FileObject* f) {
    if (!IsOpenFileObject(f)) return -1;
    int32_t saved = FileTell(f);
    if (FileSeek(f, 0, 2) != 0) return -1;
    int32_t size = FileTell(f);
    FileSeek(f, saved, 0);
    return size;
}

// A count of 0 copies up to the end of the source. Otherwise the result is 1 only if the full
// count was copied, so a source that ends early gives 0.
int32_t CopyFileData(FileObject* source, FileObject* target, int32_t count) {
    uint8_t buffer[512];
    int32_t left = count;
    for (;;) {
        int32_t n = FileRead(buffer, 1, 512, source);
        if (n <= 0) break;
        // Trims the last block: for a count of 600, the first pass writes 512 bytes and the second
        // only the remaining 88.
        if (count && n > left) n = left;
        if (FileWrite(buffer, n, 1, target) != 1) return 0;
        if (count) {
            left -= n;
            if (left == 0) break;
        }
    }
    return left == 0 ? 1 : 0;
}
