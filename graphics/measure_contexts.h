// The measuring contexts beyond the device contexts and fonts: the screen
// and off-screen ones. The
// printer one and the installed-font list are the printer layer's
// (graphics/printer_devices.cpp).
#pragma once
#include <cstdint>

struct DeviceContext;
struct FontEntry;

// The screen measuring context (a memory context at the screen's
// resolution, logical units of 1/1200 inch, made on first use), the
// printer one (null without a printer) and the shared off-screen view
// context (null until the view makes it).
DeviceContext* GetScreenMeasureContext();
DeviceContext* GetPrinterMeasureContext();
DeviceContext* GetOffscreenViewContext();
// The view layer's shared off-screen context, set whenever it is made or
// freed (graphics/screen_contexts.h).
void SetOffscreenViewContext(DeviceContext* dc);

// Installed fonts sorted by case-insensitive name: the formatting device's
// once one is selected, else the screen's.
const FontEntry* GetInstalledFonts(int* count);
