// Helpers shared by the record readers of native files: checks of counts
// and offsets against what is left of the file before anything is
// allocated, and the tables of the document that a record replaces whole.
#pragma once
#include <cstdint>
#include <cstring>

#include "base/file_layer.h"
#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/document_heaps.h"

// Bytes left from the file position to the end; 0 when the position is unknown.
inline int64_t NativeBytesLeft(FileObject* file) {
    int32_t at = FileTell(file);
    return at < 0 ? 0 : int64_t(GetFileObjectSize(file)) - at;
}

// Whether `count` entries of `size` bytes fit in what is left of the file.
inline bool NativeEntriesFit(FileObject* file, int64_t count, int64_t size) {
    int32_t at = FileTell(file);
    if (at < 0 || count < 0) return false;
    return count * size <= int64_t(GetFileObjectSize(file)) - at;
}

// Seeks to an absolute offset inside the file; a place past the end is a
// short read (reported once). True when the file stands there.
bool NativeSeekInside(FileObject* file, uint32_t offset);
// Skips n bytes forward, reported like a short read when they are not there.
bool NativeSkip(FileObject* file, int64_t n);

// A zero-filled table of count entries from the document's small pool
// (one entry at least, so that an empty table is still a block).
template <typename T>
T* NewNativeTable(Document* doc, int32_t count) {
    uint32_t entries = uint32_t(count > 0 ? count : 1);
    void* block = AllocDocumentSmallBlock(doc, entries * uint32_t(sizeof(T)));
    if (block) memset(block, 0, entries * sizeof(T));
    return static_cast<T*>(block);
}

template <typename T>
void ReplaceNativeTable(DocTable<T>* table, T* items, int32_t count) {
    if (table->items) PoolFree(table->items);
    table->items = items;
    table->count = count;
}

// 8-bit text of at most `bytes` bytes (ending at its first 0) widened in
// the code page into out, which gets at most capacity - 1 units and a
// terminator. The number of units.
int32_t WidenNativeText(uint32_t codePage, const uint8_t* text, int32_t bytes, wchar_t* out, int32_t capacity);
// UTF-16 units stored little-endian, into out (capacity - 1 at most, then
// a terminator); the units up to the first 0.
int32_t CopyNativeUnits(const uint8_t* stored, int32_t units, wchar_t* out, int32_t capacity);
