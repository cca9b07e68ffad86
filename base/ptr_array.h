// PtrArray: a growable array of item pointers, kept in insertion order or
// sorted by a key, with callbacks that free items, take their keys and
// compare keys. ChunkedRecordList: fixed-size records held by value in a
// chain of blocks, so that a large table grows without moving what was
// stored.
#pragma once
#include <cstdint>

class ByteStream;

using PtrArrayFreeFn = void (*)(void* item, uintptr_t user);
using PtrArrayKeyFn = const void* (*)(void* item, uintptr_t user);
using PtrArrayCompareFn = int (*)(const void* a, const void* b, uintptr_t user);
using PtrArrayWriteFn = int (*)(ByteStream* stream, void* item, uintptr_t user);
using PtrArrayReadFn = void* (*)(ByteStream* stream, uintptr_t user, int* ok);

// Flags: items stay in insertion order; duplicate keys allowed (sorted).
constexpr uint16_t kPtrArrayUnsorted = 1;
constexpr uint16_t kPtrArrayDuplicates = 2;
// The item table never holds more than this many items.
constexpr int32_t kPtrArrayMaxItems = 16383;

struct PtrArray {
    uint16_t flags;
    int32_t count;
    int32_t capacity;
    int32_t growth;
    void** items;
    PtrArrayFreeFn freeItem;
    PtrArrayKeyFn keyOf;
    PtrArrayCompareFn compare;
    PtrArrayWriteFn writeItem;
    PtrArrayReadFn readItem;
    uintptr_t user;
};

// Null callbacks take the defaults: FreeMem, the item itself as its key,
// exact comparison of the keys as UTF-16 texts.
PtrArray* CreatePtrArray(uint16_t flags, int32_t growth, PtrArrayFreeFn freeItem, PtrArrayKeyFn keyOf,
                         PtrArrayCompareFn compare, uintptr_t user);
int SetPtrArrayIO(PtrArray* array, PtrArrayWriteFn write, PtrArrayReadFn read);
int SetPtrArrayUserValue(PtrArray* array, uintptr_t user);
void DestroyPtrArray(PtrArray* array);
void ClearPtrArray(PtrArray* array);
int32_t GetPtrArrayCount(const PtrArray* array);
void* GetPtrArrayItem(const PtrArray* array, int32_t index);
void* const* GetPtrArrayItems(const PtrArray* array, int32_t* count);
void* SetPtrArrayItem(PtrArray* array, int32_t index, void* item);
// 1 when found; *index gets the position found, or where the key would go.
int FindInPtrArray(const PtrArray* array, const void* key, int32_t* index);
int AddPtrArrayItem(PtrArray* array, void* item, int32_t* index);
int InsertPtrArrayItemAt(PtrArray* array, void* item, int32_t index);
void* DetachPtrArrayItem(PtrArray* array, int32_t index);
int DeletePtrArrayItem(PtrArray* array, int32_t index);
int RemovePtrArrayItemByKey(PtrArray* array, void* item);
int MovePtrArrayItem(PtrArray* array, int32_t from, int32_t to);
int32_t ForEachPtrArrayItem(PtrArray* array, void (*fn)(void* item, uintptr_t user), uintptr_t user);
void* FindPtrArrayItemIf(PtrArray* array, int (*predicate)(void* item, uintptr_t user), uintptr_t user);
int SwapPtrArrayStorage(PtrArray* array, void*** items, int32_t* count, int32_t* capacity);
int ResortPtrArray(PtrArray* array);
// The stream form: flags (2 bytes), count (4), growth (4), then the items
// through the write and read callbacks; little-endian.
int WritePtrArray(PtrArray* array, ByteStream* stream);
int ReadPtrArray(PtrArray* array, ByteStream* stream);

using RecordFreeFn = void (*)(void* record, uintptr_t user);
using RecordCompareFn = int (*)(uintptr_t user, const void* a, const void* b);

struct RecordBlock;

struct ChunkedRecordList {
    uint32_t flags;
    uint32_t recordSize;
    RecordFreeFn freeRecord;
    RecordCompareFn compare;
    uintptr_t user;
    uint32_t recordsPerBlock;
    uint32_t blockPayload;
    RecordBlock* first;
};

// Block bytes 0 or less: 8000.
ChunkedRecordList* CreateChunkedRecordList(uint32_t flags, uint32_t recordSize, int32_t blockBytes,
                                           RecordFreeFn freeRecord, RecordCompareFn compare, uintptr_t user);
void ClearChunkedRecordList(ChunkedRecordList* list, int destroy);
int32_t GetChunkedRecordCount(const ChunkedRecordList* list);
void* GetChunkedRecord(const ChunkedRecordList* list, int32_t index);
void ForEachChunkedRecord(ChunkedRecordList* list, void (*fn)(void* record, uintptr_t user), uintptr_t user);
int FindChunkedRecord(const ChunkedRecordList* list, RecordCompareFn compare, const void* key, int sorted,
                      int32_t* index);
int AddChunkedRecord(ChunkedRecordList* list, const void* record, int32_t* index);
int InsertChunkedRecordAt(ChunkedRecordList* list, const void* record, int32_t index);
int RemoveChunkedRecord(ChunkedRecordList* list, int32_t index, void* out);
int RemoveChunkedRecordByKey(ChunkedRecordList* list, const void* key);
int SetChunkedRecord(ChunkedRecordList* list, int32_t index, const void* record, void* out);
// Blocks in the chain (for tests and diagnostics).
int32_t GetChunkedBlockCount(const ChunkedRecordList* list);
