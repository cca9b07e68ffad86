// Frames around dialog controls, in the plain or the raised look.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;

// A flat band of the given thickness in the plain looks (interface looks 16
// and 4), else a bevel.
void DrawControlFrame(DeviceContext* dc, const RECT* rect, int32_t thickness, int raised);
// Repaints the frames (strips two units wide along each edge) of count
// controls with consecutive ids.
void InvalidateControlFrames(HWND dialog, int firstId, int count);
