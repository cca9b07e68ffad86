#include "base/ptr_array.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "base/string_functions.h"

namespace {

void DefaultFree(void* item, uintptr_t) { FreeMem(item); }
const void* DefaultKey(void* item, uintptr_t) { return item; }
int DefaultCompare(const void* a, const void* b, uintptr_t) {
    return CompareWideStrings(static_cast<const wchar_t*>(a), static_cast<const wchar_t*>(b), 1);
}

bool ValidIndex(const PtrArray* array, int32_t index) { return array && index >= 0 && index < array->count; }

int CompareItemToKey(const PtrArray* array, void* item, const void* key) {
    return array->compare(array->keyOf(item, array->user), key, array->user);
}

}  // namespace

PtrArray* CreatePtrArray(uint16_t flags, int32_t growth, PtrArrayFreeFn freeItem, PtrArrayKeyFn keyOf,
                         PtrArrayCompareFn compare, uintptr_t user) {
    auto* array = static_cast<PtrArray*>(AllocMem(sizeof(PtrArray)));
    if (!array) return nullptr;
    array->flags = flags;
    array->growth = growth > 0 ? growth : 10;
    array->freeItem = freeItem ? freeItem : DefaultFree;
    array->keyOf = keyOf ? keyOf : DefaultKey;
    array->compare = compare ? compare : DefaultCompare;
    array->user = user;
    return array;
}

int SetPtrArrayIO(PtrArray* array, PtrArrayWriteFn write, PtrArrayReadFn read) {
    if (!array) return 0;
    array->writeItem = write;
    array->readItem = read;
    return 1;
}

int SetPtrArrayUserValue(PtrArray* array, uintptr_t user) {
    if (!array) return 0;
    array->user = user;
    return 1;
}

void DestroyPtrArray(PtrArray* array) {
    if (!array) return;
    ClearPtrArray(array);
    FreeMem(array);
}

void ClearPtrArray(PtrArray* array) {
    if (!array) return;
    for (int32_t i = 0; i < array->count; ++i) array->freeItem(array->items[i], array->user);
    FreeMem(array->items);
    array->items = nullptr;
    array->count = 0;
    array->capacity = 0;
}

int32_t GetPtrArrayCount(const PtrArray* array) { return array ? array->count : 0; }

void* GetPtrArrayItem(const PtrArray* array, int32_t index) {
    return ValidIndex(array, index) ? array->items[index] : nullptr;
}

void* const* GetPtrArrayItems(const PtrArray* array, int32_t* count) {
    if (count) *count = array ? array->count : 0;
    return array ? array->items : nullptr;
}

void* SetPtrArrayItem(PtrArray* array, int32_t index, void* item) {
    if (!ValidIndex(array, index)) return nullptr;
    void* old = array->items[index];
    array->items[index] = item;
    return old;
}

int FindInPtrArray(const PtrArray* array, const void* key, int32_t* index) {
    int32_t at = 0;
    int found = 0;
    if (array && array->count > 0) {
        if (array->flags & kPtrArrayUnsorted) {
            at = array->count;
            for (int32_t i = 0; i < array->count; ++i)
                if (CompareItemToKey(array, array->items[i], key) == 0) {
                    at = i;
                    found = 1;
                    break;
                }
        } else {
            int32_t lo = 0, hi = array->count - 1;
            at = -1;
            while (lo <= hi) {
                const int32_t mid = (lo + hi) / 2;
                const int order = CompareItemToKey(array, array->items[mid], key);
                if (order < 0) {
                    lo = mid + 1;
                } else if (order > 0) {
                    hi = mid - 1;
                } else {
                    at = mid;
                    break;
                }
            }
            if (at < 0) {
                at = lo;
            } else if (!(array->flags & kPtrArrayDuplicates)) {
                found = 1;
            }
        }
    }
    if (index) *index = at;
    return found;
}

int AddPtrArrayItem(PtrArray* array, void* item, int32_t* index) {
    if (index) *index = -1;
    if (!array) return 0;
    int32_t at = array->count;
    if (!(array->flags & kPtrArrayUnsorted)) {
        if (FindInPtrArray(array, array->keyOf(item, array->user), &at)) return 0;
    }
    if (!InsertPtrArrayItemAt(array, item, at)) return 0;
    if (index) *index = at;
    return 1;
}

int InsertPtrArrayItemAt(PtrArray* array, void* item, int32_t index) {
    if (!array || index < 0 || index > array->count) return 0;
    if (array->count == array->capacity) {
        int64_t grown = int64_t(array->capacity) + array->growth;
        if (grown > kPtrArrayMaxItems) grown = kPtrArrayMaxItems;
        if (grown <= array->capacity) return 0;
        const uint32_t bytes = uint32_t(grown) * uint32_t(sizeof(void*));
        void* table = array->items ? ReallocMem(array->items, bytes) : AllocMem(bytes);
        if (!table) return 0;
        array->items = static_cast<void**>(table);
        array->capacity = int32_t(grown);
    }
    std::memmove(array->items + index + 1, array->items + index, size_t(array->count - index) * sizeof(void*));
    array->items[index] = item;
    ++array->count;
    return 1;
}

void* DetachPtrArrayItem(PtrArray* array, int32_t index) {
    if (!ValidIndex(array, index)) return nullptr;
    void* item = array->items[index];
    std::memmove(array->items + index, array->items + index + 1, size_t(array->count - index - 1) * sizeof(void*));
    --array->count;
    return item;
}

int DeletePtrArrayItem(PtrArray* array, int32_t index) {
    if (!ValidIndex(array, index)) return 0;
    void* item = DetachPtrArrayItem(array, index);
    array->freeItem(item, array->user);
    return 1;
}

int RemovePtrArrayItemByKey(PtrArray* array, void* item) {
    if (!array) return 0;
    int32_t at = 0;
    const void* key = array->keyOf(item, array->user);
    if (array->flags & kPtrArrayDuplicates) {
        // The search reports duplicates as not found: take the equal item
        // at the position it gives.
        FindInPtrArray(array, key, &at);
        if (!ValidIndex(array, at) || CompareItemToKey(array, array->items[at], key) != 0) return 0;
    } else if (!FindInPtrArray(array, key, &at)) {
        return 0;
    }
    return DeletePtrArrayItem(array, at);
}

int MovePtrArrayItem(PtrArray* array, int32_t from, int32_t to) {
    if (!ValidIndex(array, from) || !ValidIndex(array, to)) return 0;
    void* item = array->items[from];
    if (from < to)
        std::memmove(array->items + from, array->items + from + 1, size_t(to - from) * sizeof(void*));
    else
        std::memmove(array->items + to + 1, array->items + to, size_t(from - to) * sizeof(void*));
    array->items[to] = item;
    return 1;
}

int32_t ForEachPtrArrayItem(PtrArray* array, void (*fn)(void* item, uintptr_t user), uintptr_t user) {
    if (!array) return 0;
    int32_t visited = 0;
    for (; visited < array->count; ++visited) fn(array->items[visited], user);
    return visited;
}

void* FindPtrArrayItemIf(PtrArray* array, int (*predicate)(void* item, uintptr_t user), uintptr_t user) {
    if (!array) return nullptr;
    for (int32_t i = 0; i < array->count; ++i)
        if (predicate(array->items[i], user)) return array->items[i];
    return nullptr;
}

int SwapPtrArrayStorage(PtrArray* array, void*** items, int32_t* count, int32_t* capacity) {
    if (!array) return 0;
    void** t = array->items;
    const int32_t n = array->count;
    const int32_t c = array->capacity;
    array->items = *items;
    array->count = *count;
    array->capacity = *capacity;
    *items = t;
    *count = n;
    *capacity = c;
    return 1;
}

int ResortPtrArray(PtrArray* array) {
    if (!array) return 0;
    void** old = array->items;
    const int32_t count = array->count;
    const int32_t capacity = array->capacity;
    array->items = nullptr;
    array->count = 0;
    array->capacity = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!AddPtrArrayItem(array, old[i], nullptr)) {
            FreeMem(array->items);
            array->items = old;
            array->count = count;
            array->capacity = capacity;
            return 0;
        }
    }
    FreeMem(old);
    return 1;
}

int WritePtrArray(PtrArray* array, ByteStream* stream) {
    if (!array || !stream) return 0;
    uint8_t header[10];
    StoreU16(header, array->flags);
    StoreU32(header + 2, uint32_t(array->count));
    StoreU32(header + 6, uint32_t(array->growth));
    if (!stream->Transfer(header, 10)) return 0;
    int result = 1;
    for (int32_t i = 0; i < array->count; ++i) {
        if (!array->writeItem) return 0;
        result = array->writeItem(stream, array->items[i], array->user);
        if (!result) break;
    }
    return result;
}

int ReadPtrArray(PtrArray* array, ByteStream* stream) {
    if (!array || !stream) return 0;
    ClearPtrArray(array);
    uint8_t header[10];
    if (!stream->Transfer(header, 10)) return 0;
    const int32_t count = int32_t(LoadU32(header + 2));
    const int32_t growth = int32_t(LoadU32(header + 6));
    if (count < 0 || count > kPtrArrayMaxItems) return 0;
    array->flags = LoadU16(header);
    array->growth = growth > 0 ? growth : 10;
    if (count > 0 && !array->readItem) return 0;
    for (int32_t i = 0; i < count; ++i) {
        int ok = 0;
        void* item = array->readItem(stream, array->user, &ok);
        if (!ok) {
            if (item) array->freeItem(item, array->user);
            return 0;
        }
        if (!AddPtrArrayItem(array, item, nullptr)) {
            array->freeItem(item, array->user);
            return 0;
        }
    }
    return 1;
}

// ----------------------------------------------------- chunked records

struct RecordBlock {
    int32_t count;
    RecordBlock* next;
    // The records follow.
};

namespace {

uint8_t* RecordsOf(RecordBlock* block) { return reinterpret_cast<uint8_t*>(block) + sizeof(RecordBlock); }
uint8_t* RecordAt(const ChunkedRecordList* list, RecordBlock* block, int32_t i) {
    return RecordsOf(block) + size_t(i) * list->recordSize;
}

RecordBlock* NewRecordBlock(const ChunkedRecordList* list) {
    auto* block = static_cast<RecordBlock*>(AllocMem(uint32_t(sizeof(RecordBlock)) + list->blockPayload, kMemNoZero));
    if (!block) return nullptr;
    block->count = 0;
    block->next = nullptr;
    return block;
}

void FreeRecordContents(ChunkedRecordList* list, void* record) {
    if (list->freeRecord) list->freeRecord(record, list->user);
}

// The block that holds the index and the index within it, or null.
RecordBlock* Locate(const ChunkedRecordList* list, int32_t index, int32_t* inBlock, RecordBlock** previous) {
    if (index < 0) return nullptr;
    RecordBlock* before = nullptr;
    for (RecordBlock* b = list->first; b; before = b, b = b->next) {
        if (index < b->count) {
            *inBlock = index;
            if (previous) *previous = before;
            return b;
        }
        index -= b->count;
    }
    return nullptr;
}

// Moves the upper half of a full block into a new block after it.
RecordBlock* SplitBlock(ChunkedRecordList* list, RecordBlock* block) {
    RecordBlock* upper = NewRecordBlock(list);
    if (!upper) return nullptr;
    const int32_t moving = block->count / 2;
    const int32_t keep = block->count - moving;
    std::memcpy(RecordsOf(upper), RecordAt(list, block, keep), size_t(moving) * list->recordSize);
    upper->count = moving;
    block->count = keep;
    upper->next = block->next;
    block->next = upper;
    return upper;
}

void PutRecord(ChunkedRecordList* list, RecordBlock* block, int32_t at, const void* record) {
    std::memmove(RecordAt(list, block, at + 1), RecordAt(list, block, at), size_t(block->count - at) * list->recordSize);
    std::memcpy(RecordAt(list, block, at), record, list->recordSize);
    ++block->count;
}

}  // namespace

ChunkedRecordList* CreateChunkedRecordList(uint32_t flags, uint32_t recordSize, int32_t blockBytes,
                                           RecordFreeFn freeRecord, RecordCompareFn compare, uintptr_t user) {
    if (recordSize == 0) return nullptr;
    auto* list = static_cast<ChunkedRecordList*>(AllocMem(sizeof(ChunkedRecordList)));
    if (!list) return nullptr;
    const uint32_t bytes = blockBytes > 0 ? uint32_t(blockBytes) : 8000u;
    list->flags = flags;
    list->recordSize = recordSize;
    list->freeRecord = freeRecord;
    list->compare = compare;
    list->user = user;
    // A record larger than the block bytes still gets a block of its own.
    list->recordsPerBlock = bytes / recordSize ? bytes / recordSize : 1;
    list->blockPayload = list->recordsPerBlock * recordSize;
    return list;
}

void ClearChunkedRecordList(ChunkedRecordList* list, int destroy) {
    if (!list) return;
    for (RecordBlock* b = list->first; b;) {
        for (int32_t i = 0; i < b->count; ++i) FreeRecordContents(list, RecordAt(list, b, i));
        RecordBlock* next = b->next;
        FreeMem(b);
        b = next;
    }
    list->first = nullptr;
    if (destroy) FreeMem(list);
}

int32_t GetChunkedRecordCount(const ChunkedRecordList* list) {
    int32_t n = 0;
    if (list)
        for (RecordBlock* b = list->first; b; b = b->next) n += b->count;
    return n;
}

int32_t GetChunkedBlockCount(const ChunkedRecordList* list) {
    int32_t n = 0;
    if (list)
        for (RecordBlock* b = list->first; b; b = b->next) ++n;
    return n;
}

void* GetChunkedRecord(const ChunkedRecordList* list, int32_t index) {
    if (!list) return nullptr;
    int32_t at;
    RecordBlock* b = Locate(list, index, &at, nullptr);
    return b ? RecordAt(list, b, at) : nullptr;
}

void ForEachChunkedRecord(ChunkedRecordList* list, void (*fn)(void* record, uintptr_t user), uintptr_t user) {
    if (!list) return;
    for (RecordBlock* b = list->first; b; b = b->next)
        for (int32_t i = 0; i < b->count; ++i) fn(RecordAt(list, b, i), user);
}

int FindChunkedRecord(const ChunkedRecordList* list, RecordCompareFn compare, const void* key, int sorted,
                      int32_t* index) {
    if (index) *index = -1;
    if (!list || !compare) return 0;
    const uintptr_t user = list->user;
    if (!sorted && !(list->compare && compare == list->compare)) {
        int32_t base = 0;
        for (RecordBlock* b = list->first; b; base += b->count, b = b->next)
            for (int32_t i = 0; i < b->count; ++i)
                if (compare(user, RecordAt(list, b, i), key) == 0) {
                    if (index) *index = base + i;
                    return 1;
                }
        return 0;
    }
    int32_t base = 0;
    int32_t lastCompared = -1;
    for (RecordBlock* b = list->first; b; base += b->count, b = b->next) {
        if (compare(user, RecordAt(list, b, 0), key) > 0 || compare(user, RecordAt(list, b, b->count - 1), key) < 0)
            continue;
        int32_t lo = 0, hi = b->count;
        while (lo < hi - 1) {
            const int32_t mid = (lo + hi) / 2;
            const int order = compare(user, RecordAt(list, b, mid), key);
            lastCompared = base + mid;
            if (order == 0) {
                if (index) *index = base + mid;
                return 1;
            }
            if (order < 0) lo = mid;
            else hi = mid;
        }
        lastCompared = base + lo;
        if (compare(user, RecordAt(list, b, lo), key) == 0) {
            if (index) *index = base + lo;
            return 1;
        }
    }
    if (index) *index = lastCompared;
    return 0;
}

int AddChunkedRecord(ChunkedRecordList* list, const void* record, int32_t* index) {
    if (index) *index = -1;
    if (!list) return 0;
    int32_t at = GetChunkedRecordCount(list);
    if (list->compare) {
        int32_t i = 0;
        at = -1;
        for (RecordBlock* b = list->first; b && at < 0; b = b->next)
            for (int32_t j = 0; j < b->count; ++j, ++i) {
                const int order = list->compare(list->user, RecordAt(list, b, j), record);
                if (order == 0) return 0;
                if (order > 0) {
                    at = i;
                    break;
                }
            }
        if (at < 0) at = i;
    }
    if (!InsertChunkedRecordAt(list, record, at)) return 0;
    if (index) *index = at;
    return 1;
}

int InsertChunkedRecordAt(ChunkedRecordList* list, const void* record, int32_t index) {
    if (!list || index < 0) return 0;
    if (!list->first) {
        if (index != 0) return 0;
        list->first = NewRecordBlock(list);
        if (!list->first) return 0;
    }
    const int32_t perBlock = int32_t(list->recordsPerBlock);
    int32_t base = 0;
    for (RecordBlock* b = list->first; b; base += b->count, b = b->next) {
        const int32_t at = index - base;
        if (at > b->count) continue;
        if (at == b->count && b->next && b->count == perBlock) continue;  // try the start of the next block
        if (b->count < perBlock) {
            PutRecord(list, b, at, record);
            return 1;
        }
        if (at == b->count) {
            // A full last block: a new one after it, or halves for sorted lists.
            RecordBlock* added = list->compare ? SplitBlock(list, b) : NewRecordBlock(list);
            if (!added) return 0;
            if (!list->compare) {
                added->next = b->next;
                b->next = added;
                PutRecord(list, added, 0, record);
            } else {
                PutRecord(list, added, added->count, record);
            }
            return 1;
        }
        RecordBlock* upper = SplitBlock(list, b);
        if (!upper) return 0;
        if (at <= b->count) PutRecord(list, b, at, record);
        else PutRecord(list, upper, at - b->count, record);
        return 1;
    }
    return 0;
}

int RemoveChunkedRecord(ChunkedRecordList* list, int32_t index, void* out) {
    if (!list) return 0;
    int32_t at;
    RecordBlock* previous = nullptr;
    RecordBlock* b = Locate(list, index, &at, &previous);
    if (!b) return 0;
    uint8_t* record = RecordAt(list, b, at);
    if (out) std::memcpy(out, record, list->recordSize);
    else FreeRecordContents(list, record);
    std::memmove(record, record + list->recordSize, size_t(b->count - at - 1) * list->recordSize);
    if (--b->count == 0) {
        if (previous) previous->next = b->next;
        else list->first = b->next;
        FreeMem(b);
    }
    return 1;
}

int RemoveChunkedRecordByKey(ChunkedRecordList* list, const void* key) {
    if (!list || !list->compare) return 0;
    int32_t index;
    if (!FindChunkedRecord(list, list->compare, key, 1, &index)) return 0;
    return RemoveChunkedRecord(list, index, nullptr);
}

int SetChunkedRecord(ChunkedRecordList* list, int32_t index, const void* record, void* out) {
    void* slot = GetChunkedRecord(list, index);
    if (!slot) return 0;
    if (out) std::memcpy(out, slot, list->recordSize);
    else FreeRecordContents(list, slot);
    std::memmove(slot, record, list->recordSize);
    return 1;
}
