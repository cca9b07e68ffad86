#include "docmodel/document.h"

#include "base/memory.h"
#include "docmodel/format_tables.h"
#include "docmodel/object_handles_released.h"

uint32_t RegisterObjectHandle(Document* doc, InlineObject* object) {
    ObjectHandleTable& t = doc->objectHandles;
    for (int i = 0; i < t.count; ++i) {
        if (!t.objects[i]) {
            t.objects[i] = object;
            return uint32_t(i) + 1;
        }
    }
    auto* grown = static_cast<InlineObject**>(
        GrowDocumentTable(doc, t.objects, t.count, sizeof(InlineObject*), t.count + 16, false));
    if (!grown) return 0;
    t.objects = grown;
    t.objects[t.count++] = object;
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
    ++gHandlesReleased;
}
