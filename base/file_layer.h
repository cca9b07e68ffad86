// The file layer: one way to read and write bytes by path. A FileObject
// hides whether the bytes live in a system file, in the "CONTENTS" stream
// of a compound file opened through the system's structured storage, or in
// a growable memory block. Reads and writes count elements of a size,
// seeks take origin 0 (start), 1 (current) or 2 (end), -1 means failure.
//
// One path, one handle: a second FileOpen of a path that is open already
// (compared without regard to case) shares the first open's handle; each
// FileObject keeps its own position.
#pragma once
#include <cstdint>

struct IStorage;
struct IStream;
struct ILockBytes;

enum FileKind : int32_t {
    kFileKindStorageStream = 0,
    kFileKindMemory = 1,
    kFileKindSystem = 4,
};

constexpr int kMaxPathChars = 260;

struct SharedFileCursor {
    int32_t users;     // 2 or more while it exists
    int32_t position;  // where the shared handle currently stands
};

struct FileObject {
    int32_t kind;
    SharedFileCursor* sharedCursor;
    int32_t position;  // own position, kept only while a cursor is shared
    FileObject* next;
    FileObject* previous;
    wchar_t path[kMaxPathChars + 1];
    // The handle: a system file (kind 4), the storage (kind 0) or the
    // movable memory block (kind 1).
    void* systemHandle;
    IStorage* storage;
    void* memoryBlock;
    // The stream: the open stream (kind 0) or the locked block (kind 1).
    IStream* stream;
    uint8_t* memoryAddress;
    int32_t memoryPosition;
    int32_t memorySize;
    int32_t memoryCapacity;
    // Set when a write to the handle fell short; FileFlush and FileError
    // then report the failure instead of success.
    int32_t writeFailed;
};

FileObject* FileOpen(const wchar_t* path, const wchar_t* mode);
FileObject* OpenFileObject(const wchar_t* path, const wchar_t* mode);
// The system handle for a letter mode or an explicit "XASC" mode, or null.
void* ParseOpenMode(const wchar_t* path, const wchar_t* mode);
int32_t FileClose(FileObject* file);
int32_t FileRead(void* buffer, int32_t size, int32_t count, FileObject* file);
int32_t FileWrite(const void* buffer, int32_t size, int32_t count, FileObject* file);
int32_t FileSeek(FileObject* file, int32_t offset, int32_t origin);
int32_t FileTell(FileObject* file);
int32_t FileGetChar(FileObject* file);
int32_t FilePutChar(int value, FileObject* file);
int32_t FileFlush(FileObject* file);
int32_t FileCommit(FileObject* file);
int32_t FileRevert(FileObject* file);
int32_t FileError(FileObject* file);
int32_t FileGetKind(FileObject* file);
int32_t IsFileAtEnd(FileObject* file);
int32_t FileWriteText(const char* text, FileObject* file);
int32_t FileWriteWideText(const wchar_t* text, FileObject* file);
char* FileReadLine(char* buffer, int32_t capacity, FileObject* file);
wchar_t* FileReadWideLine(wchar_t* buffer, int32_t capacity, FileObject* file);
int32_t OpenContentsStream(FileObject* file);
FileObject* CreateMemoryCompoundFile(ILockBytes** lockBytes);
FileObject* OpenFileObjectOnHGlobal(void* block, int32_t size, ILockBytes** lockBytes);
int32_t CloseHGlobalFile(FileObject* file);
int32_t GetFileObjectSize(FileObject* file);
int32_t CopyFileData(FileObject* source, FileObject* target, int32_t count);

// Builds an explicit "XASC" mode (at least 10 units) from the access mask,
// share mode and creation disposition handed to the system unchanged.
void MakeExplicitOpenMode(wchar_t* mode, uint32_t access, uint32_t share, uint32_t creation);

// Head of the list of open files, newest first (for diagnostics and tests).
FileObject* FirstOpenFile();
