// One stream type for the picture readers and writers over three sources:
// a file (directly or through a read buffer), a block the caller owns, and
// a memory block that grows with every write past its end.
#pragma once
#include <cstdint>

struct FileObject;

enum BufStreamKind : int32_t {
    kBufStreamDirectFile = 0,
    kBufStreamCallerMemory = 1,
    kBufStreamGrowableMemory = 2,
    kBufStreamBufferedFile = 3,
};

struct BufStream {
    int32_t kind;
    FileObject* file;     // kinds 0 and 3
    int32_t windowBase;   // kind 3: file offset of the buffer's first byte
    uint8_t* buffer;
    uint32_t capacity;
    uint32_t end;         // valid bytes (kinds 1 and 2: the stream's size)
    uint32_t position;    // next byte in the buffer
};

BufStream* OpenMemoryStream(void* buffer, uint32_t size);
BufStream* OpenBufferedFileStream(const wchar_t* path, const wchar_t* mode, int32_t bufferSize);
BufStream* OpenDirectFileStream(const wchar_t* path, const wchar_t* mode);
int CloseBufStream(BufStream* stream);
int IsBufStreamAtEnd(BufStream* stream);
int32_t BufStreamRead(void* buffer, int32_t size, int32_t count, BufStream* stream);
int32_t BufStreamWrite(const void* buffer, int32_t size, int32_t count, BufStream* stream);
int BufStreamSeek(BufStream* stream, int32_t offset, int origin);
int32_t BufStreamTell(BufStream* stream);
