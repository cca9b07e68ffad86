#include "base/ref_counted.h"

#include <cstdlib>

int32_t RefCounted::Release(int destroy) {
    if (refCount > 1) return --refCount;
    if (destroy) delete this;
    return 0;
}

int ObjectList::Remove(RefCounted* object) {
    ObjectListNode** link = &head;
    while (*link && (*link)->object != object) link = &(*link)->next;
    ObjectListNode* node = *link;
    if (!node) return 0;
    *link = node->next;
    --count;
    std::free(node);
    object->Release(1);
    return 1;
}

void ObjectList::Destroy() {
    ObjectListNode* node = head;
    head = nullptr;
    count = 0;
    while (node) {
        ObjectListNode* next = node->next;
        RefCounted* object = node->object;
        std::free(node);
        object->Release(1);
        node = next;
    }
}

int32_t GetObjectListCount(const ObjectList* list) { return list->count; }

int32_t AppendToObjectList(ObjectList* list, RefCounted* object, int atHead) {
    auto* node = static_cast<ObjectListNode*>(std::malloc(sizeof(ObjectListNode)));
    if (!node) return list->count;
    object->AddRef();
    node->object = object;
    node->next = nullptr;
    if (atHead || !list->head) {
        node->next = list->head;
        list->head = node;
    } else {
        ObjectListNode* last = list->head;
        while (last->next) last = last->next;
        last->next = node;
    }
    return ++list->count;
}

int ReplaceInObjectList(ObjectList* list, RefCounted* oldObject, RefCounted* newObject) {
    for (ObjectListNode* node = list->head; node; node = node->next) {
        if (node->object != oldObject) continue;
        // Referenced first, so that an object replaced by itself survives.
        newObject->AddRef();
        node->object = newObject;
        oldObject->Release(1);
        return 1;
    }
    return 0;
}

int InsertListIntoObjectList(ObjectList* list, RefCounted* member, const ObjectList* other) {
    ObjectListNode* at = list->head;
    while (at && at->object != member) at = at->next;
    if (!at) return 0;
    // Bounded by the other list's count as it was, should it be this list.
    int32_t left = other->count;
    for (const ObjectListNode* source = other->head; source && source->object && left-- > 0; source = source->next) {
        auto* node = static_cast<ObjectListNode*>(std::malloc(sizeof(ObjectListNode)));
        if (!node) break;
        source->object->AddRef();
        node->object = source->object;
        node->next = at->next;
        at->next = node;
        ++list->count;
    }
    return 1;
}

void TakeObjectListSnapshot(ObjectListSnapshot* snapshot, const ObjectList* list, int reversed) {
    snapshot->items = nullptr;
    snapshot->cursor = 0;
    snapshot->count = 0;
    if (!list || list->count <= 0 || !list->head) return;
    auto* items = static_cast<RefCounted**>(std::malloc(sizeof(RefCounted*) * size_t(list->count)));
    if (!items) return;
    int32_t n = 0;
    for (ObjectListNode* node = list->head; node && n < list->count; node = node->next) items[n++] = node->object;
    if (reversed)
        for (int32_t i = 0; i < n / 2; ++i) {
            RefCounted* t = items[i];
            items[i] = items[n - 1 - i];
            items[n - 1 - i] = t;
        }
    snapshot->items = items;
    snapshot->count = n;
}

RefCounted* NextSnapshotItem(ObjectListSnapshot* snapshot, int32_t index) {
    if (index >= 0) return index < snapshot->count ? snapshot->items[index] : nullptr;
    if (snapshot->cursor >= snapshot->count) return nullptr;
    return snapshot->items[snapshot->cursor++];
}

void FreeObjectListSnapshot(ObjectListSnapshot* snapshot) {
    std::free(snapshot->items);
    snapshot->items = nullptr;
    snapshot->count = 0;
    snapshot->cursor = 0;
}
