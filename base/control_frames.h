// Frames around dialog controls, in the plain or the raised look.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;

// A flat band of the given thickness in the plain look (application look
// flags 0x10 or 0x04), else a bevel.
void DrawControlFrame(DeviceContext* dc, const RECT* rect, int32_t thickness, int raised);
// Repaints the frames (strips two units wide along each edge) of count
// controls with consecutive ids.
void InvalidateControlFrames(HWND dialog, int firstId, int count);
