#include "base/buf_stream.h"

#include <cstring>

#include "base/file_layer.h"
#include "base/memory.h"

BufStream* OpenMemoryStream(void* buffer, uint32_t size) {
    auto* s = static_cast<BufStream*>(AllocMem(sizeof(BufStream)));
    if (!s) return nullptr;
    if (buffer) {
        s->kind = kBufStreamCallerMemory;
        s->buffer = static_cast<uint8_t*>(buffer);
        s->capacity = s->end = size;
    } else {
        s->kind = kBufStreamGrowableMemory;
    }
    return s;
}

BufStream* OpenBufferedFileStream(const wchar_t* path, const wchar_t* mode, int32_t bufferSize) {
    if (bufferSize <= 0) bufferSize = 4096;
    auto* s = static_cast<BufStream*>(AllocMem(sizeof(BufStream)));
    if (!s) return nullptr;
    s->file = FileOpen(path, mode);
    s->buffer = s->file ? static_cast<uint8_t*>(AllocMem(uint32_t(bufferSize), kMemNoZero)) : nullptr;
    if (!s->buffer) {
        if (s->file) FileClose(s->file);
        FreeMem(s);
        return nullptr;
    }
    s->kind = kBufStreamBufferedFile;
    s->capacity = uint32_t(bufferSize);
    return s;
}

BufStream* OpenDirectFileStream(const wchar_t* path, const wchar_t* mode) {
    auto* s = static_cast<BufStream*>(AllocMem(sizeof(BufStream)));
    if (!s) return nullptr;
    s->file = FileOpen(path, mode);
    if (!s->file) {
        FreeMem(s);
        return nullptr;
    }
    s->kind = kBufStreamDirectFile;
    return s;
}

int CloseBufStream(BufStream* s) {
    if (!s) return 0;
    if (s->kind != kBufStreamCallerMemory) {
        if (s->buffer) FreeMem(s->buffer);
        if (s->file) FileClose(s->file);
    }
    FreeMem(s);
    return 0;
}

int IsBufStreamAtEnd(BufStream* s) {
    if (!s) return 1;
    switch (s->kind) {
    case kBufStreamCallerMemory:
    case kBufStreamGrowableMemory:
        return s->position >= s->end ? 1 : 0;
    case kBufStreamBufferedFile:
        if (s->position < s->end) return 0;
        [[fallthrough]];
    default:
        return IsFileAtEnd(s->file) != 0 ? 1 : 0;
    }
}

int32_t BufStreamRead(void* buffer, int32_t size, int32_t count, BufStream* s) {
    if (!s || size <= 0 || count <= 0) return 0;
    if (s->kind == kBufStreamDirectFile) return FileRead(buffer, size, count, s->file);
    int64_t n = int64_t(size) * count;
    auto* out = static_cast<uint8_t*>(buffer);
    if (s->kind != kBufStreamBufferedFile) {
        if (s->position + n > s->end) {
            count = int32_t((s->end - s->position) / uint32_t(size));
            n = int64_t(count) * size;
        }
        if (n) std::memcpy(out, s->buffer + s->position, size_t(n));
        s->position += uint32_t(n);
        return count;
    }
    if (n < int64_t(s->end - s->position)) {
        std::memcpy(out, s->buffer + s->position, size_t(n));
        s->position += uint32_t(n);
        return count;
    }
    int64_t fileSize = GetFileObjectSize(s->file);
    int64_t remaining = fileSize - (int64_t(s->windowBase) + s->position);
    if (remaining < n) {
        count = remaining > 0 ? int32_t(remaining / size) : 0;
        n = int64_t(count) * size;
    }
    while (n > 0) {
        uint32_t take = uint32_t(n < int64_t(s->end - s->position) ? n : int64_t(s->end - s->position));
        std::memcpy(out, s->buffer + s->position, take);
        out += take;
        s->position += take;
        n -= take;
        if (n > 0) {
            uint32_t unread = s->end - s->position;
            std::memmove(s->buffer, s->buffer + s->position, unread);
            s->windowBase += int32_t(s->position);
            s->end = unread;
            s->position = 0;
            int32_t got = FileRead(s->buffer + s->end, 1, int32_t(s->capacity - s->end), s->file);
            if (got <= 0) {
                count -= int32_t(n / size);
                if (n % size) count -= 1;
                return count;
            }
            s->end += uint32_t(got);
        }
    }
    return count;
}

int32_t BufStreamWrite(const void* buffer, int32_t size, int32_t count, BufStream* s) {
    if (!s || size <= 0 || count <= 0) return 0;
    if (s->kind == kBufStreamDirectFile || s->kind == kBufStreamBufferedFile) {
        int32_t result = FileWrite(buffer, size, count, s->file);
        if (s->kind == kBufStreamBufferedFile) {
            s->end = s->position = 0;
            s->windowBase = FileTell(s->file);
        }
        return result;
    }
    int64_t n = int64_t(size) * count;
    if (s->position + n > s->capacity && s->kind == kBufStreamGrowableMemory) {
        int64_t grown = int64_t(s->capacity) + 2 * n;
        uint8_t* block = nullptr;
        if (grown <= INT32_MAX) {
            block = static_cast<uint8_t*>(s->buffer ? ReallocMem(s->buffer, uint32_t(grown))
                                                    : AllocMem(uint32_t(grown)));
        }
        if (block) {
            s->buffer = block;
            s->capacity = uint32_t(grown);
        }
    }
    if (s->position + n > s->capacity) {
        count = s->capacity > s->position ? int32_t((s->capacity - s->position) / uint32_t(size)) : 0;
        n = int64_t(count) * size;
    }
    if (n) std::memcpy(s->buffer + s->position, buffer, size_t(n));
    s->position += uint32_t(n);
    if (s->position > s->end) s->end = s->position;
    return count;
}

int BufStreamSeek(BufStream* s, int32_t offset, int origin) {
    if (!s) return 0;
    switch (s->kind) {
    case kBufStreamCallerMemory:
    case kBufStreamGrowableMemory: {
        int64_t target = origin == 0 ? offset : origin == 1 ? int64_t(s->position) + offset : int64_t(s->end) - offset;
        if (target > s->end) {
            s->position = s->end;
            return 1;
        }
        if (target < 0) {
            s->position = 0;
            return 1;
        }
        s->position = uint32_t(target);
        return 0;
    }
    case kBufStreamBufferedFile: {
        if (origin == 0 && offset >= s->windowBase && int64_t(offset) < int64_t(s->windowBase) + s->end) {
            s->position = uint32_t(offset - s->windowBase);
            return 0;
        }
        if (origin == 1 && int64_t(s->position) + offset >= 0 && int64_t(s->position) + offset < s->end) {
            s->position = uint32_t(int64_t(s->position) + offset);
            return 0;
        }
        int64_t logical = int64_t(s->windowBase) + s->position + offset;
        s->end = s->position = 0;
        int result = origin == 1 ? FileSeek(s->file, int32_t(logical), 0) : FileSeek(s->file, offset, origin);
        s->windowBase = FileTell(s->file);
        return result;
    }
    default:
        return FileSeek(s->file, offset, origin);
    }
}

int32_t BufStreamTell(BufStream* s) {
    if (!s) return -1;
    switch (s->kind) {
    case kBufStreamDirectFile:
        return FileTell(s->file);
    case kBufStreamBufferedFile:
        return s->windowBase + int32_t(s->position);
    default:
        return int32_t(s->position);
    }
}
