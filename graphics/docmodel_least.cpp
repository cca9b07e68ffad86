#include "graphics/docmodel_least.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "base/memory.h"
#include "docmodel/font_table.h"

namespace {

constexpr int kUnitsPerInch = 1200;

FontObject* StockFont() {
    static FontObject stock = {static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), nullptr, {}, {}};
    return &stock;
}

DeviceContext* gScreenContext = nullptr;

void ReadMetrics(DeviceContext* dc, FontObject* font) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc->hdc, &tm);
    font->metrics = FontMetrics{int16_t(tm.tmHeight),          int16_t(tm.tmAscent),       int16_t(tm.tmInternalLeading),
                                int16_t(tm.tmExternalLeading), int16_t(tm.tmAveCharWidth), int16_t(tm.tmMaxCharWidth),
                                int16_t(tm.tmFirstChar),       int16_t(tm.tmLastChar)};
    if (!GetCharWidth32W(dc->hdc, 0, 255, font->widths)) std::fill(std::begin(font->widths), std::end(font->widths), 0);
    font->metricsFor = dc;
}

}  // namespace

DeviceContext* CreateMemoryDeviceContext() {
    HDC screen = GetDC(nullptr);
    HDC hdc = CreateCompatibleDC(screen);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (!hdc) return nullptr;
    auto* dc = static_cast<DeviceContext*>(AllocMem(sizeof(DeviceContext)));
    if (!dc) {
        DeleteDC(hdc);
        return nullptr;
    }
    *dc = DeviceContext{hdc, true, dpiX, dpiY, nullptr, static_cast<HFONT>(GetCurrentObject(hdc, OBJ_FONT))};
    // Logical units of 1/1200 inch, y downwards like the device.
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, kUnitsPerInch, kUnitsPerInch, nullptr);
    SetViewportExtEx(hdc, dpiX, dpiY, nullptr);
    return dc;
}

void DestroyDeviceContext(DeviceContext* dc) {
    if (!dc) return;
    SelectObject(dc->hdc, dc->originalFont);
    if (dc->ownsDc) DeleteDC(dc->hdc);
    if (dc == gScreenContext) gScreenContext = nullptr;
    FreeMem(dc);
}

DeviceContext* GetScreenMeasureContext() {
    if (!gScreenContext) gScreenContext = CreateMemoryDeviceContext();
    return gScreenContext;
}

DeviceContext* GetPrinterMeasureContext() { return nullptr; }
DeviceContext* GetOffscreenViewContext() { return nullptr; }

FontObject* CreateFontForDescriptor(DeviceContext* dc, const FontDescriptor* d) {
    if (!dc) return nullptr;
    LOGFONTW lf{};
    lf.lfHeight = -d->size;
    lf.lfWeight = (d->flags & 0x000F) * 100;
    lf.lfItalic = (d->flags & 0x0080) ? TRUE : FALSE;
    lf.lfUnderline = (d->flags & 0x0030) ? TRUE : FALSE;
    lf.lfStrikeOut = (d->flags & 0x0800) ? TRUE : FALSE;
    lf.lfCharSet = d->charset;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    wcsncpy(lf.lfFaceName, d->faceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    if (!font) return nullptr;
    if (d->widthScaling) {
        // Scale the average character width of the plain font.
        HGDIOBJ old = SelectObject(dc->hdc, font);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc->hdc, &tm);
        SelectObject(dc->hdc, old);
        DeleteObject(font);
        lf.lfWidth = std::max<LONG>(1, MulDiv(tm.tmAveCharWidth, d->widthScaling, 100));
        font = CreateFontIndirectW(&lf);
        if (!font) return nullptr;
    }
    auto* object = static_cast<FontObject*>(AllocMem(sizeof(FontObject)));
    if (!object) {
        DeleteObject(font);
        return nullptr;
    }
    object->font = font;
    object->metricsFor = nullptr;
    return object;
}

void DestroyFontObject(FontObject* font, FontObject* replacement) {
    if (!font || font == StockFont()) return;
    if (gScreenContext && gScreenContext->font == font) SetDCFont(gScreenContext, replacement);
    DeleteObject(font->font);
    FreeMem(font);
}

FontObject* GetStockFont(int) { return StockFont(); }

FontObject* SetDCFont(DeviceContext* dc, FontObject* font) {
    if (!dc) return nullptr;
    FontObject* previous = dc->font;
    FontObject* chosen = font ? font : StockFont();
    if (!SelectObject(dc->hdc, chosen->font)) return nullptr;
    dc->font = font;
    return previous ? previous : StockFont();
}

const int* BindFontToDC(DeviceContext* dc, FontObject* font) {
    if (!dc || !font) return nullptr;
    if (dc->font != font) SelectObject(dc->hdc, font->font);
    if (font->metricsFor != dc) ReadMetrics(dc, font);
    if (dc->font != font) SelectObject(dc->hdc, dc->font ? dc->font->font : StockFont()->font);
    return font->widths;
}

int UpdateFontMetrics(DeviceContext* dc, FontObject* font, FontMetrics* out) {
    if (!BindFontToDC(dc, font)) return 0;
    if (out) *out = font->metrics;
    return 1;
}

int GetCharWidthCached(DeviceContext* dc, wchar_t c) {
    if (dc->font && c < 256) {
        if (dc->font->metricsFor != dc) ReadMetrics(dc, dc->font);
        return dc->font->widths[c];
    }
    SIZE size{};
    GetTextExtentPoint32W(dc->hdc, &c, 1, &size);
    return size.cx;
}

void MeasureTextRun(DeviceContext* dc, const wchar_t* text, int length, SIZE* out) {
    *out = SIZE{0, 0};
    if (dc && length > 0) GetTextExtentPoint32W(dc->hdc, text, length, out);
}

namespace {
int CALLBACK CollectFont(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM data) {
    auto* list = reinterpret_cast<std::vector<FontEntry>*>(data);
    if (lf->lfFaceName[0] == L'@') return 1;  // vertical variants
    for (FontEntry& e : *list) {
        if (_wcsnicmp(e.name, lf->lfFaceName, kFaceNameLength) == 0) {
            if (lf->lfCharSet == ANSI_CHARSET) e.charset = ANSI_CHARSET;
            return 1;
        }
    }
    FontEntry e{};
    wcsncpy(e.name, lf->lfFaceName, kFaceNameLength);
    e.flags = uint8_t((lf->lfPitchAndFamily >> 4) & 0x07);
    e.charset = lf->lfCharSet;
    e.extra[1] = 255;
    list->push_back(e);
    return 1;
}
}  // namespace

const FontEntry* GetInstalledFonts(int* count) {
    static std::vector<FontEntry> fonts;
    static bool enumerated = false;
    if (!enumerated) {
        enumerated = true;
        HDC screen = GetDC(nullptr);
        LOGFONTW lf{};
        lf.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExW(screen, &lf, CollectFont, reinterpret_cast<LPARAM>(&fonts), 0);
        ReleaseDC(nullptr, screen);
        std::sort(fonts.begin(), fonts.end(),
                  [](const FontEntry& a, const FontEntry& b) { return _wcsicmp(a.name, b.name) < 0; });
    }
    *count = int(fonts.size());
    return fonts.data();
}
