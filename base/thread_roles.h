// The program's windows, dialogs and shared caches belong to its main
// thread. A document read ahead at start-up runs on a thread of its own,
// which asks nothing of the user and reaches no window: whatever would ask
// or tell marks that thread's work to be done again on the main thread.
#pragma once

// The calling thread becomes the main thread.
void NameMainThread();
// Another thread than the named main thread (never while none is named).
bool IsOffMainThread();
// Off the main thread: the work of the calling thread is to be done again
// on the main thread (it wanted the user, a window or the OLE container).
// `why` names what wanted it, for the debug log (the first one is kept).
void NoteMainThreadNeeded(const char* why);
bool MainThreadNeeded();
const char* MainThreadNeededReason();
