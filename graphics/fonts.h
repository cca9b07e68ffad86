// Font objects: made once against a reference device, drawn on any device
// context at its scale and orientation, with the reference device's
// metrics and advance widths cached in logical units.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;

enum FontStyleBits : uint16_t {
    kFontWeightMask = 0x000F,
    kFontUnderline = 0x0010,
    kFontUnderlineWords = 0x0020,
    kFontUnderlineDouble = 0x0040,
    kFontItalic = 0x0080,
    kFontAllCaps = 0x0200,
    kFontStrikeOut = 0x0800,
};

struct FontDescriptor {
    uint16_t height;
    uint16_t style;
    uint8_t spacing;  // 50 = none
    uint8_t width;    // 50 = normal
    uint8_t charset;
    uint8_t flags;    // 1 TrueType only, 2 interface font
    uint8_t secondSize;
    wchar_t faceName[32];
};

struct FontMetrics {
    uint16_t height, ascent, internalLeading, externalLeading;
    uint16_t averageWidth, maximumWidth;
    uint16_t firstChar, charCount, defaultChar, breakChar;
    uint16_t aspectX, aspectY;
    uint16_t style;
    uint8_t reserved, scale, charset, kind;
    uint16_t reserved2;
    uint16_t ascent2, maximumWidth2, descentNegative;
};

struct FontSizeRecord {
    HFONT handle;
    int32_t height;
    int32_t width;
    int32_t realizedHeight;
    int32_t realizedOrientation;
};

struct FontSizeInfo {
    uint16_t firstChar, charCount;
    int32_t overhang;
};

struct FontObject {
    LOGFONTW logFont;
    FontSizeRecord size[2];
    FontSizeInfo sizeInfo[2];
    uint8_t descFlags;
    DeviceContext* referenceDC;
    DeviceContext* metricsDC;
    DeviceContext* widthDC;
    uint16_t style;
    uint8_t spacing;
    FontMetrics metrics;
    FontObject* next;
    FontObject* prev;
    int32_t* widthPages[512];
    // Widths for layout come from the face's design units, scaled to the
    // em asked for, not from a device's rounded pixels: `designFont` is the
    // face at an em of `designEm` pixels (0 not made yet, -1 no outlines to
    // measure: the reference device's pixels serve), `emLogical` each
    // size's em in hundredths of a logical unit.
    HFONT designFont;
    int32_t designEm;
    int32_t emLogical[2];
    // A symbol face's codes are measured and drawn as their look-alikes
    // (graphics/fonts_symbols.h) in a text face.
    uint8_t symbolFace;
    // The device and logical scale of the screen the screen widths (codes
    // + 0x10000) were measured at.
    int32_t screenScale[2];
    // The face the system links in for East Asian text the face lacks, at
    // this font's size (made when first asked for), and whether the face
    // lacks such text (0 not known yet, 1 it has it, 2 it lacks it).
    FontObject* linkedCjk;
    uint8_t cjkState;
};

// The character a font draws for a code of the text: a symbol face's
// look-alike, else the code itself.
wchar_t ShownCharOf(const FontObject* font, wchar_t c);

using FontEnumCallback = int (*)(const FontDescriptor* descriptor, const FontMetrics* metrics, DWORD fontType,
                                 void* userData);

FontObject* CreateFontForDescriptor(DeviceContext* dc, const FontDescriptor& descriptor);
FontObject* CreateFontObject(HFONT handle0, HFONT handle1, DeviceContext* referenceDC, const LOGFONTW* logFont,
                             int32_t height0, int32_t width0, int32_t height1, int32_t width1, uint16_t style,
                             uint8_t spacing, uint8_t descFlags);
void InitDefaultFont();
void FreeDefaultFont();
FontObject* GetStockFont(int index);
FontObject* SetDCFont(DeviceContext* dc, FontObject* font);
bool RealizeFont(DeviceContext* dc, FontObject* font, int which);
FontObject* BindFontToDC(DeviceContext* dc, FontObject* font);
bool UpdateFontMetrics(DeviceContext* dc, FontObject* font, FontMetrics* out);
int32_t GetCharWidthCached(FontObject* font, uint32_t code);
// The metrics of the face that draws the East Asian character c when
// `font` lacks it (the CJK face the system links to every text face), at
// the font's size, on dc; false when the font has such characters or no
// linked face is installed.
bool GetLinkedFaceMetrics(DeviceContext* dc, FontObject* font, wchar_t c, FontMetrics* out);
int32_t GetCharOverhang(const FontObject* font, wchar_t ch);
void DestroyFontObject(FontObject* font);
void FreeAllFontObjects();
void ForgetDCInFonts(DeviceContext* dc);
FontObject* CreateMenuFont();
int EnumerateDCFonts(DeviceContext* dc, wchar_t* familyName, FontEnumCallback callback, void* userData);
int EnumerateFontStyles(DeviceContext* dc, const wchar_t* familyName, FontEnumCallback callback, void* userData);
void SetWindowFontObject(HWND window, FontObject* font);
DWORD GetFontGlyphOutline(DeviceContext* dc, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize,
                          void* buffer, const MAT2* matrix);
void ConvertTextMetrics(const DeviceContext* dc, const TEXTMETRICW* tm, FontMetrics* out);
