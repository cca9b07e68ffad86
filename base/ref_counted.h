// Objects shared by several owners, and the counted singly linked lists
// that hold them (one reference per node). Code that walks a list while it
// changes walks a snapshot of the members instead.
#pragma once
#include <cstdint>

class RefCounted {
public:
    RefCounted() : refCount(0) {}
    virtual ~RefCounted() = default;
    int32_t AddRef() { return ++refCount; }
    // Above 1 the count drops; at 1 or 0 the object is deleted when the
    // destroy flag is set, else left as it is. The new count, or 0.
    int32_t Release(int destroy);
    int32_t GetRefCount() const { return refCount; }

private:
    int32_t refCount;
};

struct ObjectListNode {
    RefCounted* object;
    ObjectListNode* next;
};

struct ObjectList {
    ObjectList() { Init(); }
    ~ObjectList() { Destroy(); }
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    void Init() {
        count = 0;
        head = nullptr;
    }
    // Unlinks the first node holding the object and releases it; 1 when
    // found.
    int Remove(RefCounted* object);
    // Releases every object and frees every node.
    void Destroy();

    int32_t count;
    ObjectListNode* head;
};

// The snapshot holds no references of its own.
struct ObjectListSnapshot {
    RefCounted** items = nullptr;
    int32_t cursor = 0;
    int32_t count = 0;
};

int32_t GetObjectListCount(const ObjectList* list);
// Takes a reference; at the head with the flag (or when empty), else at the
// tail. The new count (unchanged when no node could be had).
int32_t AppendToObjectList(ObjectList* list, RefCounted* object, int atHead);
// Puts the new object in the first node that holds the old one (the new
// one referenced, the old one released); 0 when the old one is absent.
int ReplaceInObjectList(ObjectList* list, RefCounted* oldObject, RefCounted* newObject);
// Links a node for each object of the other list directly behind the
// member's first node (so they stand in reverse order), each referenced;
// 0 when the member is absent. The other list stays as it is.
int InsertListIntoObjectList(ObjectList* list, RefCounted* member, const ObjectList* other);
void TakeObjectListSnapshot(ObjectListSnapshot* snapshot, const ObjectList* list, int reversed);
// index >= 0: the item there (null beyond the count); index < 0: the item
// at the cursor, which moves on.
RefCounted* NextSnapshotItem(ObjectListSnapshot* snapshot, int32_t index);
void FreeObjectListSnapshot(ObjectListSnapshot* snapshot);
