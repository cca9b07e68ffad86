// The document a start-up command line opens is read on a thread of its
// own while the start makes its windows; its window takes it when made.
#pragma once
#include <string>
#include <vector>

struct Document;

// Starts the read of the first document the command line opens (nothing
// for a command line that prints, or names no document).
void StartReadAhead(const std::vector<std::wstring>& items);
// The document read ahead for the path and type, waiting for the read to
// end; null when there is none or the read is to be done on this thread
// (it failed, or wanted the user, a window or the OLE container: this
// thread's read then asks and says as it always does).
Document* TakeReadAhead(const wchar_t* path, int type);
// A read nobody took is ended and its document freed.
void DropReadAhead();
