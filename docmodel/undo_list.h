// The application-wide undo list: one ordered array of {state, record,
// callback} entries for all open documents. The list knows nothing of the
// records; it calls each entry's callback to apply (code 0), free (1) or
// describe (2) it.
#pragma once
#include <cstdint>

struct View;
struct NotifyEntry;

// Callback codes.
constexpr int kNotifyApply = 0;
constexpr int kNotifyFree = 1;
constexpr int kNotifyText = 2;

using NotifyCallback = int (*)(NotifyEntry* entry, int code, int length, void* buffer);

struct NotifyEntry {
    int32_t state;  // 1 done (undo reverts it), 0 undone (redo repeats it)
    void* record;
    NotifyCallback callback;
};

// Overwrites an existing entry, or appends one; with makeRoom a full list
// frees its oldest entry first. 1, or 0 when the entry can't be added.
int RegisterNotifyCallback(int state, void* record, NotifyCallback callback, NotifyEntry* existing, int makeRoom);
// Applies the entry in the view with the undo-running flag set.
int CallNotifyCallback(NotifyEntry* entry, View* view);
// Frees the entry's record (code 1) and leaves the entry without callback.
int CloseNotifyCallbackEntry(NotifyEntry* entry);
int NotifyCallbackEntry(NotifyEntry* entry, wchar_t* buffer, int length);
// Removes entries without a callback, keeping the order.
void CompactNotifyTable();
NotifyEntry* NextNotifyEntry(NotifyEntry* entry);
NotifyEntry* PreviousNotifyEntry(NotifyEntry* entry);
// The entries held.
int CountNotifyEntries();

// A full table releases its oldest entries until one more fits.
void TrimNotifyTable();

// The limit: the settings value (default 99) until set here; lowering it
// frees the oldest entries beyond it.
int GetNotifyTableCount();
void SetNotifyTableLimit(int limit);
// Frees every entry and the array (shutdown, tests).
void FreeUndoList();
