#include "base/containers.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/code_pages.h"
#include "base/memory.h"
#include "base/string_functions.h"

// ---------------------------------------------------------------- pairs

int PairArray::Add(uintptr_t key, uintptr_t value) {
    const uint32_t bytes = uint32_t(count + 1) * uint32_t(sizeof(WordPair));
    auto* grown = static_cast<WordPair*>(pairs ? ReallocMem(pairs, bytes) : AllocMem(bytes));
    if (!grown) return 0;
    pairs = grown;
    pairs[count++] = {key, value};
    return 1;
}

int32_t PairArray::FindKey(uintptr_t key) const {
    for (int32_t i = 0; i < count; ++i)
        if (pairs[i].key == key) return i;
    return -1;
}

void PairArray::RemoveAt(int32_t index) {
    if (index < 0 || index >= count) return;
    std::memmove(pairs + index, pairs + index + 1, size_t(count - index - 1) * sizeof(WordPair));
    if (--count == 0) RemoveAll();
}

void PairArray::RemoveAll() {
    FreeMem(pairs);
    pairs = nullptr;
    count = 0;
}

namespace {
PairArray& WindowMap() {
    static PairArray map;
    return map;
}
}  // namespace

void RegisterWindowObject(void* window, void* object) {
    RemoveWindowObject(window);
    WindowMap().Add(reinterpret_cast<uintptr_t>(window), reinterpret_cast<uintptr_t>(object));
}

void* FindWindowObject(void* window) {
    const int32_t i = WindowMap().FindKey(reinterpret_cast<uintptr_t>(window));
    return i < 0 ? nullptr : reinterpret_cast<void*>(WindowMap().GetAt(i)->value);
}

void RemoveWindowObject(void* window) {
    const int32_t i = WindowMap().FindKey(reinterpret_cast<uintptr_t>(window));
    if (i >= 0) WindowMap().RemoveAt(i);
}

// ---------------------------------------------------- arrays of strings

bool WideStringArray::Resize(int32_t newCount) {
    if (newCount > kMaxElements) return false;
    if (newCount <= 0) {
        FreeMem(items);
        items = nullptr;
        return true;
    }
    const uint32_t bytes = uint32_t(newCount) * uint32_t(sizeof(WideString*));
    auto* table = static_cast<WideString**>(items ? ReallocMem(items, bytes) : AllocMem(bytes));
    if (!table) return false;
    items = table;
    return true;
}

void WideStringArray::Add(const WideString& s) {
    auto* element = new (std::nothrow) WideString(s);
    if (!element) return;
    if (!Resize(count + 1)) {
        delete element;
        return;
    }
    items[count++] = element;
}

void WideStringArray::AddUnique(const WideString& s) {
    if (Find(s.GetText() ? s.GetText() : L"") < 0) Add(s);
}

WideString WideStringArray::GetAt(int32_t index) const {
    if (index < 0 || index >= count) return count ? *items[0] : WideString();
    return *items[index];
}

WideString* WideStringArray::GetElement(int32_t index) const {
    return index >= 0 && index < count ? items[index] : nullptr;
}

void WideStringArray::SetAt(int32_t index, const WideString& s) {
    if (index >= 0 && index < count) *items[index] = s;
}

void WideStringArray::SetAtGrow(int32_t index, const WideString& s) {
    if (index < 0) return;
    if (index < count) {
        SetAt(index, s);
        return;
    }
    if (index + 1 > kMaxElements) return;
    while (count < index) {
        const int32_t before = count;
        Add(WideString());
        if (count == before) return;  // memory failed
    }
    Add(s);
}

void WideStringArray::InsertAt(int32_t index, const WideString& s, int32_t n) {
    if (index < 0 || index >= count || n <= 0 || count + n > kMaxElements) return;
    for (int32_t i = count - 1; i >= index; --i) SetAtGrow(i + n, *items[i]);
    for (int32_t i = index; i < index + n; ++i) SetAt(i, s);
}

void WideStringArray::InsertArrayAt(int32_t index, const WideStringArray& other) {
    const int32_t n = other.count;
    if (index < 0 || index >= count || n <= 0 || count + n > kMaxElements || &other == this) return;
    for (int32_t i = count - 1; i >= index; --i) SetAtGrow(i + n, *items[i]);
    for (int32_t i = 0; i < n; ++i) SetAt(index + i, *other.items[i]);
}

void WideStringArray::Append(const WideStringArray& other) {
    const int32_t n = other.count;  // other may be this array
    for (int32_t i = 0; i < n; ++i) Add(*other.items[i]);
}

void WideStringArray::Copy(const WideStringArray& other) {
    for (int32_t i = 0; i < other.count; ++i) SetAtGrow(i, *other.items[i]);
}

void WideStringArray::RemoveRange(int32_t start, int32_t n) {
    if (start < 0 || n < 0 || count == 0 || start >= count) return;
    if (n > count - start) n = count - start;
    for (int32_t i = start; i < start + n; ++i) delete items[i];
    const int32_t behind = count - start - n;
    std::memmove(items + start, items + start + n, size_t(behind) * sizeof(WideString*));
    count -= n;
    if (behind > 0 || count == 0) Resize(count);
}

void WideStringArray::RemoveAll() {
    for (int32_t i = 0; i < count; ++i) delete items[i];
    FreeMem(items);
    items = nullptr;
    count = 0;
}

void WideStringArray::Reset() {
    items = nullptr;
    count = 0;
}

int32_t WideStringArray::Find(const wchar_t* text) const {
    for (int32_t i = 0; i < count; ++i)
        if (items[i]->Equals(text)) return i;
    return -1;
}

int32_t WideStringArray::FindNoCase(const wchar_t* text) const {
    for (int32_t i = 0; i < count; ++i)
        if (items[i]->EqualsNoCase(text)) return i;
    return -1;
}

int32_t WideStringArray::FindContaining(const wchar_t* text) const {
    for (int32_t i = 0; i < count; ++i)
        if (items[i]->Find(text) >= 0) return i;
    return -1;
}

// ---------------------------------------------------------- byte buffer

void ByteBuffer::SetData(const void* bytes, uint32_t n) {
    uint8_t* copy = nullptr;
    if (bytes && n) {
        copy = static_cast<uint8_t*>(AllocMem(n, kMemNoZero));
        if (!copy) return;
        std::memcpy(copy, bytes, n);  // before the old block goes: it may be the source
    }
    FreeMem(data);
    data = copy;
    size = copy ? n : 0;
}

int32_t ByteBuffer::SetFromOleString(const wchar_t* text) {
    Free();
    if (!text) return 0;
    const int needed = WideToMultiByte(0, text, -1, nullptr, 0);
    if (needed <= 0) return 0;
    auto* block = static_cast<uint8_t*>(AllocMem(uint32_t(needed)));
    if (!block) return 0;
    const int written = WideToMultiByte(0, text, -1, reinterpret_cast<char*>(block), needed);
    if (written <= 0) {
        FreeMem(block);
        return 0;
    }
    data = block;
    size = uint32_t(written - 1);
    return int32_t(size);
}

uint8_t* ByteBuffer::Allocate(uint32_t n) {
    uint8_t* block = static_cast<uint8_t*>(AllocMem(n));
    if (!block && n) return nullptr;
    FreeMem(data);
    data = block;
    return data;
}

void ByteBuffer::Free() {
    FreeMem(data);
    data = nullptr;
    size = 0;
}

// ------------------------------------------------------------ node blocks

void* NewChainBlock(void** chain, uint32_t nodesPerBlock, uint32_t nodeSize) {
    const uint64_t bytes = uint64_t(nodesPerBlock) * nodeSize + sizeof(void*);
    if (bytes > SIZE_MAX / 2) return nullptr;
    void* block = std::malloc(size_t(bytes));
    if (!block) return nullptr;
    *static_cast<void**>(block) = *chain;
    *chain = block;
    return block;
}

void FreeBlockChain(void** chain) {
    void* block = *chain;
    while (block) {
        void* before = *static_cast<void**>(block);
        std::free(block);
        block = before;
    }
    *chain = nullptr;
}

// ------------------------------------------------------------- hash map

struct MapNode {
    MapNode* next;
    uintptr_t key;
    uintptr_t value;
};

void PtrToPtrMap::InitHashTable(uint32_t size, int create) {
    std::free(table);
    table = nullptr;
    if (size == 0) size = 17;
    if (create) table = static_cast<MapNode**>(std::calloc(size, sizeof(MapNode*)));
    tableSize = size;
}

MapNode* PtrToPtrMap::FindNode(uintptr_t key) const {
    if (!table) return nullptr;
    for (MapNode* n = table[BucketOf(key)]; n; n = n->next)
        if (n->key == key) return n;
    return nullptr;
}

uintptr_t* PtrToPtrMap::GetValueSlot(uintptr_t key) {
    if (MapNode* found = FindNode(key)) return &found->value;
    if (!table) {
        table = static_cast<MapNode**>(std::calloc(tableSize, sizeof(MapNode*)));
        if (!table) return nullptr;
    }
    if (!freeNodes) {
        void* block = NewChainBlock(&blocks, nodesPerBlock, sizeof(MapNode));
        if (!block) return nullptr;
        auto* first = reinterpret_cast<MapNode*>(static_cast<uint8_t*>(block) + sizeof(void*));
        for (uint32_t i = nodesPerBlock; i-- > 0;) {
            first[i].next = freeNodes;
            freeNodes = &first[i];
        }
    }
    MapNode* node = freeNodes;
    freeNodes = node->next;
    const uint32_t bucket = BucketOf(key);
    node->key = key;
    node->value = 0;
    node->next = table[bucket];
    table[bucket] = node;
    ++count;
    return &node->value;
}

int PtrToPtrMap::SetAt(uintptr_t key, uintptr_t value) {
    uintptr_t* slot = GetValueSlot(key);
    if (!slot) return 0;
    *slot = value;
    return 1;
}

uintptr_t PtrToPtrMap::Lookup(uintptr_t key) const {
    const MapNode* n = FindNode(key);
    return n ? n->value : 0;
}

int PtrToPtrMap::Lookup(uintptr_t key, uintptr_t* value) const {
    const MapNode* n = FindNode(key);
    if (!n) return 0;
    *value = n->value;
    return 1;
}

int PtrToPtrMap::RemoveKey(uintptr_t key) {
    if (!table) return 0;
    for (MapNode** link = &table[BucketOf(key)]; *link; link = &(*link)->next) {
        MapNode* n = *link;
        if (n->key != key) continue;
        *link = n->next;
        n->next = freeNodes;
        freeNodes = n;
        if (--count == 0) RemoveAll();
        return 1;
    }
    return 0;
}

void PtrToPtrMap::RemoveAll() {
    std::free(table);
    table = nullptr;
    count = 0;
    freeNodes = nullptr;
    FreeBlockChain(&blocks);
}

MapNode* PtrToPtrMap::FirstNodeFrom(uint32_t bucket) const {
    for (uint32_t b = bucket; table && b < tableSize; ++b)
        if (table[b]) return table[b];
    return nullptr;
}

void PtrToPtrMap::GetNextAssoc(MapPosition* position, uintptr_t* key, uintptr_t* value) const {
    MapNode* node = *position == MapStartPosition() ? FirstNodeFrom(0) : static_cast<MapNode*>(*position);
    if (!node) {
        *position = nullptr;
        return;
    }
    *key = node->key;
    *value = node->value;
    *position = node->next ? node->next : FirstNodeFrom(BucketOf(node->key) + 1);
}

// ---------------------------------------------------------------- lists

namespace {
WideStringList::Position InsertOrdered(WideStringList* list, const wchar_t* text, int exact) {
    for (WideStringList::Position p = list->GetHeadPosition(); p; p = p->next) {
        const wchar_t* element = p->element.GetText() ? p->element.GetText() : L"";
        if (CompareWideStrings(element, text, exact) >= 0) return list->InsertBefore(p, WideString(text));
    }
    return list->AddTail(WideString(text));
}
}  // namespace

WideStringList::Position WideStringList::InsertSorted(const wchar_t* text) { return InsertOrdered(this, text, 1); }
WideStringList::Position WideStringList::InsertSortedNoCase(const wchar_t* text) {
    return InsertOrdered(this, text, 0);
}

// ------------------------------------------------------------ int array

void IntArray::Append(int32_t value) {
    const uint32_t bytes = uint32_t(count + 1) * uint32_t(sizeof(int32_t));
    auto* grown = static_cast<int32_t*>(items ? ReallocMem(items, bytes) : AllocMem(bytes));
    if (!grown) return;
    items = grown;
    items[count++] = value;
}

int32_t IntArray::Find(int32_t value) const {
    for (int32_t i = 0; i < count; ++i)
        if (items[i] == value) return i;
    return -1;
}

void IntArray::RemoveAt(int32_t index) {
    if (!items || count == 0 || index < 0 || index >= count) return;
    std::memmove(items + index, items + index + 1, size_t(count - index - 1) * sizeof(int32_t));
    --count;
}

void IntArray::Remove(int32_t value) {
    const int32_t i = Find(value);
    if (i >= 0) RemoveAt(i);
}

void IntArray::Free() {
    FreeMem(items);
    items = nullptr;
    count = 0;
}
