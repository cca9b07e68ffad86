// What an embedded object's storage must hold together before the system
// loads the object's handler on it: the handlers read the lengths of
// their native data as they stand and seek and allocate by them, so that
// a damaged packaged file can end the program inside the system.
#pragma once
#include <windows.h>
#include <ole2.h>

// False when the storage's "\1Ole10Native" stream is present and does
// not hold together: its size field past the stream or, for a packaged
// file, a label, path, temporary path or data length running past the
// stream or longer than a path can be. True without the stream.
bool NativeDataHoldTogether(IStorage* storage);
