// Device contexts that map logical units (1/1200 inch) to device pixels,
// font objects made from font descriptors, measuring, and the installed
// font list: what the document model needs of the graphics layer.
#pragma once
#include <windows.h>

#include <cstdint>

struct FontEntry;

struct FontDescriptor {
    int16_t size;      // logical units
    uint16_t flags;    // weight nibble, underline 0x30/0x40, italic 0x80, strike 0x800, class bits 13-15
    uint8_t byteB;
    uint8_t byteC;
    uint8_t charset;
    uint8_t renderOptions;
    uint8_t widthScaling;  // 0 = none
    wchar_t faceName[32];
};

struct FontMetrics {
    int16_t height;
    int16_t ascent;
    int16_t internalLeading;
    int16_t externalLeading;
    int16_t averageWidth;
    int16_t maximumWidth;
    int16_t firstChar;
    int16_t lastChar;
};

struct FontObject {
    HFONT font;
    struct DeviceContext* metricsFor;  // context the metrics were read in
    FontMetrics metrics;
    int widths[256];  // logical advance widths of characters 0-255
};

struct DeviceContext {
    HDC hdc;
    bool ownsDc;
    int dpiX;
    int dpiY;
    FontObject* font;
    HFONT originalFont;
};

// A memory context on the screen with logical units of 1/1200 inch.
DeviceContext* CreateMemoryDeviceContext();
void DestroyDeviceContext(DeviceContext* dc);
// The screen measuring context (made on first use), the printer one (null
// without a printer) and the shared off-screen view context.
DeviceContext* GetScreenMeasureContext();
DeviceContext* GetPrinterMeasureContext();
DeviceContext* GetOffscreenViewContext();

FontObject* CreateFontForDescriptor(DeviceContext* dc, const FontDescriptor* d);
void DestroyFontObject(FontObject* font, FontObject* replacement);
FontObject* GetStockFont(int index);
// Selects the font (null = the default font); returns the previous one.
FontObject* SetDCFont(DeviceContext* dc, FontObject* font);
const int* BindFontToDC(DeviceContext* dc, FontObject* font);
int UpdateFontMetrics(DeviceContext* dc, FontObject* font, FontMetrics* out);
int GetCharWidthCached(DeviceContext* dc, wchar_t c);
void MeasureTextRun(DeviceContext* dc, const wchar_t* text, int length, SIZE* out);

// Installed fonts sorted by case-insensitive name (enumerated once).
const FontEntry* GetInstalledFonts(int* count);
