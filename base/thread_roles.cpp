/*
 * Remembers which thread was named main and lets any other thread flag, for itself alone, that its
 * work needs the main one.
 */
#include "base/thread_roles.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<DWORD> gMainThread{0};
thread_local const char* tMainThreadNeeded = nullptr;

}  // namespace

void NameMainThread() { gMainThread.store(GetCurrentThreadId(), std::memory_order_relaxed); }

bool IsOffMainThread() {
    const DWORD main = gMainThread.load(std::memory_order_relaxed);
    return main != 0 && GetCurrentThreadId() != main;
}

void NoteMainThreadNeeded(const char* why) {
    // A null reason is stored as a non-null literal, so the flag still reads as set.
    if (IsOffMainThread() && !tMainThreadNeeded) tMainThreadNeeded = why ? why : "";
}
bool MainThreadNeeded() { return tMainThreadNeeded != nullptr; }
const char* MainThreadNeededReason() { return tMainThreadNeeded ? tMainThreadNeeded : ""; }
