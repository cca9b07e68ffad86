/*
 * Keeps the undo entries of all open documents in one growing array, oldest first, and reaches the
 * records only through each entry's callback. Entries are handed out as pointers into that array,
 * so appending, trimming or compacting can move an entry or put another one under a held pointer.
 * Closing an entry only empties it; its slot stays until the table is compacted.
 */
#include "docmodel/undo_list.h"

#include <cstring>

#include "base/memory.h"
#include "services/application_record.h"
#include "services/settings.h"

namespace {

constexpr int kGrowBy = 8;
constexpr int kDefaultLimit = 99;

NotifyEntry* gEntries = nullptr;
int gCount = 0;
int gCapacity = 0;
int gLimit = -1;  // read from the settings on first use

// The callback frees the record before the array moves down by one, because the move overwrites
// the first slot.
void FreeOldest() {
    if (gCount == 0) return;
    CloseNotifyCallbackEntry(&gEntries[0]);
    std::memmove(gEntries, gEntries + 1, size_t(gCount - 1) * sizeof(NotifyEntry));
    --gCount;
}

}  // namespace

int GetNotifyTableCount() {
    if (gLimit < 0) {
        gLimit = GetSettingInt(SettingId(1012), SettingId(18320), kDefaultLimit);
        // A stored value below 1 counts as unset, so the limit leaves room for at least one entry.
        if (gLimit < 1) gLimit = kDefaultLimit;
    }
    return gLimit;
}

void SetNotifyTableLimit(int limit) {
    gLimit = limit < 1 ? 1 : limit;
    while (gCount > gLimit) FreeOldest();
}

int RegisterNotifyCallback(int state, void* record, NotifyCallback callback, NotifyEntry* existing, int makeRoom) {
    // An overwrite does not free the record that was in the slot; a caller that replaces it with a
    // different one must have dealt with the old one.
    if (existing) {
        existing->state = state;
        existing->record = record;
        existing->callback = callback;
        return 1;
    }
    const int limit = GetNotifyTableCount();
    if (gCount >= limit) {
        if (!makeRoom) return 0;
        TrimNotifyTable();
    }
    if (gCount == gCapacity) {
        int capacity = gCapacity + kGrowBy;
        // The growth stops at the limit: with a limit of 99 a capacity of 96 goes to 99, not 104.
        // The count is below the limit here, so there is still a free slot.
        if (capacity > limit) capacity = limit;
        auto* grown = static_cast<NotifyEntry*>(ReallocMem(gEntries, uint32_t(capacity) * sizeof(NotifyEntry)));
        if (!grown) return 0;
        gEntries = grown;
        gCapacity = capacity;
    }
    gEntries[gCount++] = NotifyEntry{state, record, callback};
    return 1;
}

int CallNotifyCallback(NotifyEntry* entry, View* view) {
    if (!entry || !entry->callback) return 0;
    // While the flag is set, CommitUndoRecord refiles a restored record instead of treating it as
    // a new action.
    App().undoCallbackActive = 1;
    const int result = entry->callback(entry, kNotifyApply, 0, view);
    App().undoCallbackActive = 0;
    return result;
}

int CloseNotifyCallbackEntry(NotifyEntry* entry) {
    if (!entry || !entry->callback) return 0;
    const int result = entry->callback(entry, kNotifyFree, 0, nullptr);
    // The empty callback marks the slot as dead: a second close returns 0 and CompactNotifyTable
    // drops it.
    entry->callback = nullptr;
    entry->record = nullptr;
    return result;
}

int NotifyCallbackEntry(NotifyEntry* entry, wchar_t* buffer, int length) {
    if (!entry || !entry->callback) return 0;
    return entry->callback(entry, kNotifyText, length, buffer);
}

void CompactNotifyTable() {
    int kept = 0;
    for (int i = 0; i < gCount; ++i)
        if (gEntries[i].callback) gEntries[kept++] = gEntries[i];
    gCount = kept;
}

NotifyEntry* NextNotifyEntry(NotifyEntry* entry) {
    if (!gEntries || gCount == 0) return nullptr;
    if (!entry) return &gEntries[0];
    const long i = entry - gEntries;
    return i + 1 < gCount ? &gEntries[i + 1] : nullptr;
}

NotifyEntry* PreviousNotifyEntry(NotifyEntry* entry) {
    if (!gEntries || gCount == 0) return nullptr;
    if (!entry) return &gEntries[gCount - 1];
    const long i = entry - gEntries;
    return i > 0 ? &gEntries[i - 1] : nullptr;
}

int CountNotifyEntries() { return gCount; }

void TrimNotifyTable() {
    while (gCount > 0 && gCount >= GetNotifyTableCount()) FreeOldest();
}

void FreeUndoList() {
    for (int i = 0; i < gCount; ++i) CloseNotifyCallbackEntry(&gEntries[i]);
    FreeMem(gEntries);
    gEntries = nullptr;
    gCount = gCapacity = 0;
}
