// Taking a picture from a scanner or camera through the platform's TWAIN
// source manager: the default source with its own user interface, one
// native transfer, the image as a global-memory DIB.
#pragma once
#include <windows.h>

#include <cstdint>

#include "pictures/twain_protocol.h"

// The source manager by full path (x86_64: the system folder's
// "twain_32.dll"; i686: the Windows folder's "TWAIN_32.DLL"), with its
// entry at ordinal 1, and the TWAIN window; null without one.
HMODULE LoadTwainSourceManager(TwainEntry* entry);
void UnloadTwainSourceManager(HMODULE library);
// The full path looked at.
void GetTwainSourceManagerPath(wchar_t* buffer, int capacity);
int MakeTwainOneValue(TwainCapability* capability, uint16_t id, uint16_t itemType, uint32_t value);
void NormaliseMonochromeDib(HGLOBAL dib);
// Pixel type 1 black and white, 2 grey, 4 colour, other non-zero palette,
// 0 the source's own. The DIB is the caller's; null when none came.
HGLOBAL AcquireFromScanner(HWND window, int pixelType);
int SelectTwainSource(HWND window, int letUserChoose);
int ShowTwainSourceDialog(HWND window);
int IsTwainAvailable();
HWND GetTwainWindow();
