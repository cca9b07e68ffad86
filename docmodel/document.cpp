#include "docmodel/document.h"

#include "base/memory.h"
#include "docmodel/format_tables.h"
#include "docmodel/object_handles_released.h"

uint32_t RegisterObjectHandle(Document* doc, InlineObject* object) {
    ObjectHandleTable& t = doc->objectHandles;
    // Released slots are taken again, the lowest first; a reader that
    // registers objects by the thousand must not search the full table
    // each time.
    for (int i = t.freeFrom > 0 ? t.freeFrom : 0; i < t.count; ++i) {
        if (!t.objects[i]) {
            t.objects[i] = object;
            t.freeFrom = i + 1;
            return uint32_t(i) + 1;
        }
    }
    // The table grows by half its size: by a fixed step, every growth
    // copied the whole table.
    auto* grown = static_cast<InlineObject**>(
        GrowDocumentTable(doc, t.objects, t.count, sizeof(InlineObject*), t.count + 16 + t.count / 2, false));
    if (!grown) return 0;
    t.objects = grown;
    t.objects[t.count++] = object;
    t.freeFrom = t.count;
    return uint32_t(t.count);
}

InlineObject* ObjectFromHandle(const Document* doc, uint32_t handle) {
    if (handle == 0 || handle > uint32_t(doc->objectHandles.count)) return nullptr;
    return doc->objectHandles.objects[handle - 1];
}

namespace {
uint32_t gHandlesReleased = 0;
}  // namespace

uint32_t ObjectHandlesReleased() { return gHandlesReleased; }

void ReleaseObjectHandle(Document* doc, uint32_t handle) {
    if (handle == 0 || handle > uint32_t(doc->objectHandles.count)) return;
    doc->objectHandles.objects[handle - 1] = nullptr;
    if (int32_t(handle - 1) < doc->objectHandles.freeFrom) doc->objectHandles.freeFrom = int32_t(handle - 1);
    ++gHandlesReleased;
}
