/*
 * Keeps the process-wide record behind one pointer and falls back to a static record while that
 * pointer is null.
 */
#include "shell/application_record.h"

#include <cstring>

#include "base/memory.h"

namespace {
ApplicationRecord gFallbackRecord;
ApplicationRecord* gApplicationRecord = nullptr;
}  // namespace

// A reference taken before creation stays on the fallback record; what was written there does not
// move over.
ApplicationRecord& App() { return gApplicationRecord ? *gApplicationRecord : gFallbackRecord; }

ApplicationRecord* CreateApplicationRecord(HINSTANCE instance) {
    if (!gApplicationRecord) {
        gApplicationRecord = static_cast<ApplicationRecord*>(AllocMem(sizeof(ApplicationRecord)));
        if (!gApplicationRecord) return nullptr;
    }
    gApplicationRecord->instance = instance;
    gApplicationRecord->platformId = 2;
    return gApplicationRecord;
}

void FreeApplicationRecord() {
    FreeMem(gApplicationRecord);
    gApplicationRecord = nullptr;
}
