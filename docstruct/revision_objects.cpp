#include "docstruct/revision_objects.h"

#include <cstring>

#include "base/memory.h"
#include "shell/document_heaps.h"

// The least inline object record has no revision field, so the fields
// live in a table beside the objects, keyed by the object, until the
// object records carry their own.
namespace {

struct ObjectRevisionEntry {
    const InlineObject* object;
    int16_t revision;
};

ObjectRevisionEntry* g_entries = nullptr;
int g_count = 0;
int g_capacity = 0;

ObjectRevisionEntry* FindEntry(const InlineObject* object) {
    for (int i = 0; i < g_count; ++i)
        if (g_entries[i].object == object) return &g_entries[i];
    return nullptr;
}

}  // namespace

int16_t* ObjectRevisionField(InlineObject* object) {
    if (!object) return nullptr;
    if (ObjectRevisionEntry* e = FindEntry(object)) return &e->revision;
    if (g_count == g_capacity) {
        const int capacity = g_capacity + 16;
        void* grown = g_entries ? ReallocMem(g_entries, uint32_t(capacity) * sizeof(ObjectRevisionEntry))
                                : AllocMem(uint32_t(capacity) * sizeof(ObjectRevisionEntry));
        if (!grown) return nullptr;
        g_entries = static_cast<ObjectRevisionEntry*>(grown);
        g_capacity = capacity;
    }
    g_entries[g_count] = {object, 0};
    return &g_entries[g_count++].revision;
}

int GetObjectRevision(const InlineObject* object) {
    const ObjectRevisionEntry* e = object ? FindEntry(object) : nullptr;
    return e ? e->revision : 0;
}

void ForgetObjectRevision(const InlineObject* object) {
    for (int i = 0; i < g_count; ++i) {
        if (g_entries[i].object == object) {
            g_entries[i] = g_entries[--g_count];
            return;
        }
    }
}

void FreeKeptObject(Document* doc, InlineObject* object) {
    if (!object) return;
    ForgetObjectRevision(object);
    FreeInlineObject(doc, object);
}

// The least objects own nothing beyond their block, so a copy of the block
// is a complete copy; the revision field goes with it.
InlineObject* CopyInlineObject(Document* target, Document*, InlineObject* object, int) {
    if (!object) return nullptr;
    const uint32_t size = GetPoolBlockSize(object);
    auto* copy = static_cast<InlineObject*>(AllocDocumentBlock(target, size));
    if (!copy) return nullptr;
    std::memcpy(copy, object, size);
    const int revision = GetObjectRevision(object);
    if (revision) {
        if (int16_t* field = ObjectRevisionField(copy)) *field = int16_t(revision);
    }
    return copy;
}
