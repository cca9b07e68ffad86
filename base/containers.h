// Small collection classes on the root object: key/value pairs (also the
// map from window handles to window objects), an array of wide strings, a
// byte buffer, a hash map of words, doubly linked lists whose nodes come
// from blocks, and a plain array of 32-bit integers. Memory failures leave
// every container as it was.
#pragma once
#include <cstdint>
#include <new>

#include "base/wide_string.h"

// ---------------------------------------------------------------- pairs

struct WordPair {
    uintptr_t key;
    uintptr_t value;
};

class PairArray : public RootObject {
public:
    PairArray() = default;
    ~PairArray() override { RemoveAll(); }
    PairArray(const PairArray&) = delete;
    PairArray& operator=(const PairArray&) = delete;

    int Add(uintptr_t key, uintptr_t value);
    int32_t FindKey(uintptr_t key) const;
    WordPair* GetAt(int32_t index) const { return &pairs[index]; }
    void SetKeyAt(int32_t index, const uintptr_t* key) { pairs[index].key = *key; }
    void RemoveAt(int32_t index);
    void RemoveAll();
    int32_t GetCount() const { return count; }
    WordPair* GetItems() const { return pairs; }

private:
    WordPair* pairs = nullptr;
    int32_t count = 0;
};

// The map from window handles to their window objects.
void RegisterWindowObject(void* window, void* object);
void* FindWindowObject(void* window);
void RemoveWindowObject(void* window);

// ---------------------------------------------------- arrays of strings

class WideStringArray : public RootObject {
public:
    static constexpr int32_t kMaxElements = 4080;

    WideStringArray() = default;
    ~WideStringArray() override { RemoveAll(); }
    WideStringArray(const WideStringArray&) = delete;
    WideStringArray& operator=(const WideStringArray&) = delete;

    // Strings are shared with the caller's, not copied.
    void Add(const WideString& s);
    void AddUnique(const WideString& s);
    int32_t GetCount() const { return count; }
    int32_t GetUpperBound() const { return count - 1; }
    // Outside the array: the first element (empty when there is none).
    WideString GetAt(int32_t index) const;
    WideString* GetElement(int32_t index) const;
    void SetAt(int32_t index, const WideString& s);
    void SetAtGrow(int32_t index, const WideString& s);
    void InsertAt(int32_t index, const WideString& s, int32_t n);
    void InsertArrayAt(int32_t index, const WideStringArray& other);
    void Append(const WideStringArray& other);
    void Copy(const WideStringArray& other);
    void RemoveRange(int32_t start, int32_t n);
    void RemoveAll();
    // Forgets the table without releasing it, for a caller that took it.
    void Reset();
    int32_t Find(const wchar_t* text) const;
    int32_t FindNoCase(const wchar_t* text) const;
    int32_t FindContaining(const wchar_t* text) const;

private:
    bool Resize(int32_t newCount);

    WideString** items = nullptr;
    int32_t count = 0;
};

// ---------------------------------------------------------- byte buffer

class ByteBuffer : public RootObject {
public:
    ByteBuffer() = default;
    ByteBuffer(const void* bytes, uint32_t size) { SetData(bytes, size); }
    ByteBuffer(const ByteBuffer& other) : RootObject() { SetData(other.data, other.size); }
    ByteBuffer& operator=(const ByteBuffer& other) {
        SetData(other.data, other.size);
        return *this;
    }
    ~ByteBuffer() override { Free(); }

    // A copy of the bytes (which may lie in this buffer); null bytes empty it.
    void SetData(const void* bytes, uint32_t size);
    // The string in the system's ANSI code page with a 0 byte that the size
    // does not count; the bytes written.
    int32_t SetFromOleString(const wchar_t* text);
    uint8_t* GetData() const { return data; }
    uint32_t GetSize() const { return size; }
    void SetSize(uint32_t n) { size = n; }
    // A new zeroed block of n bytes as data (the old one is freed).
    uint8_t* Allocate(uint32_t n);
    void Free();

private:
    uint32_t size = 0;
    uint8_t* data = nullptr;
};

// ------------------------------------------------------------ node blocks

// One C run-time allocation: a link to the block allocated before it, then
// the nodes. Null when memory fails.
void* NewChainBlock(void** chain, uint32_t nodesPerBlock, uint32_t nodeSize);
void FreeBlockChain(void** chain);

// ------------------------------------------------------------- hash map

struct MapNode;
using MapPosition = void*;
// The position that starts a walk of the map.
inline MapPosition MapStartPosition() { return reinterpret_cast<MapPosition>(intptr_t(-1)); }

class PtrToPtrMap : public RootObject {
public:
    explicit PtrToPtrMap(uint32_t nodesPerBlock = 10) : nodesPerBlock(nodesPerBlock ? nodesPerBlock : 10) {}
    ~PtrToPtrMap() override { RemoveAll(); }
    PtrToPtrMap(const PtrToPtrMap&) = delete;
    PtrToPtrMap& operator=(const PtrToPtrMap&) = delete;

    void InitHashTable(uint32_t size, int create);
    // Inserts the key with value 0 when absent; null when memory fails.
    uintptr_t* GetValueSlot(uintptr_t key);
    int SetAt(uintptr_t key, uintptr_t value);
    uintptr_t Lookup(uintptr_t key) const;
    int Lookup(uintptr_t key, uintptr_t* value) const;
    int RemoveKey(uintptr_t key);
    void RemoveAll();
    int32_t GetCount() const { return count; }
    int IsEmpty() const { return count == 0; }
    uint32_t GetHashTableSize() const { return tableSize; }
    MapPosition GetStartPosition() const { return count ? MapStartPosition() : nullptr; }
    // Bucket by bucket, newest key first within a bucket.
    void GetNextAssoc(MapPosition* position, uintptr_t* key, uintptr_t* value) const;
    // The bucket of a key (for tests).
    uint32_t BucketOf(uintptr_t key) const { return uint32_t((key >> 4) % tableSize); }
    int HasTable() const { return table != nullptr; }

private:
    MapNode* FindNode(uintptr_t key) const;
    MapNode* FirstNodeFrom(uint32_t bucket) const;

    MapNode** table = nullptr;
    uint32_t tableSize = 17;
    int32_t count = 0;
    MapNode* freeNodes = nullptr;
    void* blocks = nullptr;
    uint32_t nodesPerBlock;
};

// ---------------------------------------------------------------- lists

// A doubly linked list whose nodes come from blocks; positions are nodes,
// null for none. Freed nodes are reused; the blocks go when it empties.
template <typename Element>
class BlockList : public RootObject {
public:
    struct Node {
        Node* next;
        Node* previous;
        Element element;
    };
    using Position = Node*;

    explicit BlockList(uint32_t nodesPerBlock = 10) : nodesPerBlock(nodesPerBlock ? nodesPerBlock : 10) {}
    ~BlockList() override { RemoveAll(); }
    BlockList(const BlockList&) = delete;
    BlockList& operator=(const BlockList&) = delete;

    Position AddHead(const Element& e) { return InsertBefore(head, e); }
    Position AddTail(const Element& e) { return InsertAfter(tail, e); }
    void AddHeadList(const BlockList& other) {
        for (Node* n = other.tail; n; n = n->previous) AddHead(n->element);
    }
    void AddTailList(const BlockList& other) {
        for (Node* n = other.head; n; n = n->next) AddTail(n->element);
    }
    // The list must not be empty.
    Element RemoveHead() {
        Element e = head->element;
        RemoveAt(head);
        return e;
    }
    Element RemoveTail() {
        Element e = tail->element;
        RemoveAt(tail);
        return e;
    }
    Position InsertBefore(Position at, const Element& e) {
        Node* node = NewNode(e);
        if (!node) return nullptr;
        if (!at) at = head;
        node->next = at;
        node->previous = at ? at->previous : nullptr;
        (node->previous ? node->previous->next : head) = node;
        (at ? at->previous : tail) = node;
        return node;
    }
    Position InsertAfter(Position at, const Element& e) {
        Node* node = NewNode(e);
        if (!node) return nullptr;
        if (!at) at = tail;
        node->previous = at;
        node->next = at ? at->next : nullptr;
        (node->next ? node->next->previous : tail) = node;
        (at ? at->next : head) = node;
        return node;
    }
    void RemoveAt(Position at) {
        (at->previous ? at->previous->next : head) = at->next;
        (at->next ? at->next->previous : tail) = at->previous;
        at->element.~Element();
        at->next = freeNodes;
        freeNodes = at;
        if (--count == 0) RemoveAll();
    }
    void RemoveAll() {
        for (Node* n = head; n; n = n->next) n->element.~Element();
        head = tail = freeNodes = nullptr;
        count = 0;
        FreeBlockChain(&blocks);
    }
    Element& GetHead() { return head->element; }
    const Element& GetHead() const { return head->element; }
    Element& GetTail() { return tail->element; }
    const Element& GetTail() const { return tail->element; }
    Position GetHeadPosition() const { return head; }
    Position GetTailPosition() const { return tail; }
    Element& GetNext(Position* at) const {
        Node* n = *at;
        *at = n->next;
        return n->element;
    }
    Element& GetPrev(Position* at) const {
        Node* n = *at;
        *at = n->previous;
        return n->element;
    }
    Element& GetAt(Position at) const { return at->element; }
    void SetAt(Position at, const Element& e) { at->element = e; }
    Position FindIndex(int32_t index) const {
        if (index < 0 || index >= count) return nullptr;
        Node* n = head;
        while (index--) n = n->next;
        return n;
    }
    Position Find(const Element& e, Position startAfter = nullptr) const {
        for (Node* n = startAfter ? startAfter->next : head; n; n = n->next)
            if (Same(n->element, e)) return n;
        return nullptr;
    }
    int32_t GetCount() const { return count; }
    int IsEmpty() const { return count == 0; }
    // Node blocks in use (for tests).
    int32_t GetBlockCount() const {
        int32_t n = 0;
        for (void* b = blocks; b; b = *static_cast<void**>(b)) ++n;
        return n;
    }

protected:
    static bool Same(const Element& a, const Element& b) { return a == b; }

private:
    Node* NewNode(const Element& e) {
        if (!freeNodes) {
            void* block = NewChainBlock(&blocks, nodesPerBlock, sizeof(Node));
            if (!block) return nullptr;
            // Nodes are handed out in address order.
            static_assert(alignof(Node) <= sizeof(void*), "nodes follow the block's link word");
            auto* first = reinterpret_cast<Node*>(static_cast<uint8_t*>(block) + sizeof(void*));
            for (uint32_t i = nodesPerBlock; i-- > 0;) {
                first[i].next = freeNodes;
                freeNodes = &first[i];
            }
        }
        Node* node = freeNodes;
        freeNodes = node->next;
        new (&node->element) Element(e);
        ++count;
        return node;
    }

    Node* head = nullptr;
    Node* tail = nullptr;
    int32_t count = 0;
    Node* freeNodes = nullptr;
    void* blocks = nullptr;
    uint32_t nodesPerBlock;
};

class PtrList : public BlockList<uintptr_t> {
public:
    using BlockList<uintptr_t>::BlockList;
};

class ItemList : public BlockList<uintptr_t> {
public:
    using BlockList<uintptr_t>::BlockList;
};

template <>
inline bool BlockList<WideString>::Same(const WideString& a, const WideString& b) {
    return a.Equals(b) != 0;
}

class WideStringList : public BlockList<WideString> {
public:
    using BlockList<WideString>::BlockList;
    // Before the first element that compares equal or greater, else at the
    // tail.
    Position InsertSorted(const wchar_t* text);
    Position InsertSortedNoCase(const wchar_t* text);
};

// ------------------------------------------------------------ int array

struct IntArray {
    void Init() {
        items = nullptr;
        count = 0;
    }
    void Append(int32_t value);
    int32_t GetCount() const { return count; }
    int32_t* GetItems() const { return items; }
    int32_t GetAt(int32_t index) const { return items ? items[index] : 0; }
    void SetAt(int32_t index, const int32_t* value) {
        if (items) items[index] = *value;
    }
    int32_t Find(int32_t value) const;
    void RemoveAt(int32_t index);
    void Remove(int32_t value);
    void Free();

    int32_t* items;
    int32_t count;
};
