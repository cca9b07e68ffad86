#include "docmodel/undo_list.h"

#include <cstring>

#include "base/memory.h"
#include "shell/services/settings.h"

namespace {

constexpr int kGrowBy = 8;
constexpr int kDefaultLimit = 99;

UndoListEntry* gEntries = nullptr;
int gCount = 0;
int gCapacity = 0;
int gLimit = -1;  // read from the settings on first use
bool gRunning = false;

void FreeOldest() {
    if (gCount == 0) return;
    CloseNotifyCallbackEntry(&gEntries[0]);
    std::memmove(gEntries, gEntries + 1, size_t(gCount - 1) * sizeof(UndoListEntry));
    --gCount;
}

}  // namespace

int GetUndoListLimit() {
    if (gLimit < 0) {
        gLimit = GetSettingInt(SettingId(1012), SettingId(18320), kDefaultLimit);
        if (gLimit < 1) gLimit = kDefaultLimit;
    }
    return gLimit;
}

void SetUndoListLimit(int limit) {
    gLimit = limit < 1 ? 1 : limit;
    while (gCount > gLimit) FreeOldest();
}

int RegisterNotifyCallback(int state, void* record, NotifyCallback callback, UndoListEntry* existing, int makeRoom) {
    if (existing) {
        existing->state = state;
        existing->record = record;
        existing->callback = callback;
        return 1;
    }
    const int limit = GetUndoListLimit();
    if (gCount >= limit) {
        if (!makeRoom) return 0;
        while (gCount >= limit) FreeOldest();
    }
    if (gCount == gCapacity) {
        int capacity = gCapacity + kGrowBy;
        if (capacity > limit) capacity = limit;
        auto* grown = static_cast<UndoListEntry*>(ReallocMem(gEntries, uint32_t(capacity) * sizeof(UndoListEntry)));
        if (!grown) return 0;
        gEntries = grown;
        gCapacity = capacity;
    }
    gEntries[gCount++] = UndoListEntry{state, record, callback};
    return 1;
}

int CallNotifyCallback(UndoListEntry* entry, View* view) {
    if (!entry || !entry->callback) return 0;
    gRunning = true;
    const int result = entry->callback(entry, kNotifyApply, 0, view);
    gRunning = false;
    return result;
}

int CloseNotifyCallbackEntry(UndoListEntry* entry) {
    if (!entry || !entry->callback) return 0;
    const int result = entry->callback(entry, kNotifyFree, 0, nullptr);
    entry->callback = nullptr;
    entry->record = nullptr;
    return result;
}

int NotifyCallbackEntry(UndoListEntry* entry, wchar_t* buffer, int length) {
    if (!entry || !entry->callback) return 0;
    return entry->callback(entry, kNotifyText, length, buffer);
}

void CompactNotifyTable() {
    int kept = 0;
    for (int i = 0; i < gCount; ++i)
        if (gEntries[i].callback) gEntries[kept++] = gEntries[i];
    gCount = kept;
}

UndoListEntry* NextNotifyEntry(UndoListEntry* entry) {
    if (!gEntries || gCount == 0) return nullptr;
    if (!entry) return &gEntries[0];
    const long i = entry - gEntries;
    return i + 1 < gCount ? &gEntries[i + 1] : nullptr;
}

UndoListEntry* PreviousNotifyEntry(UndoListEntry* entry) {
    if (!gEntries || gCount == 0) return nullptr;
    if (!entry) return &gEntries[gCount - 1];
    const long i = entry - gEntries;
    return i > 0 ? &gEntries[i - 1] : nullptr;
}

int UndoListCount() { return gCount; }

bool IsUndoRunning() { return gRunning; }

void FreeUndoList() {
    for (int i = 0; i < gCount; ++i) CloseNotifyCallbackEntry(&gEntries[i]);
    FreeMem(gEntries);
    gEntries = nullptr;
    gCount = gCapacity = 0;
}
