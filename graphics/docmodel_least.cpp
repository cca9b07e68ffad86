#include "graphics/docmodel_least.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "docmodel/font_table.h"
#include "graphics/device_context.h"
#include "layout/view_device_contexts.h"

namespace {
DeviceContext* gScreenContext = nullptr;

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

DeviceContext* GetScreenMeasureContext() {
    if (!gScreenContext) {
        gScreenContext = CreateMemoryDeviceContext(nullptr, 1, 1);
        if (gScreenContext) {
            const DCPair dpi = GetScreenResolution();
            SetLogicalScale(gScreenContext, 1200, 1200, nullptr);
            SetDeviceScale(gScreenContext, dpi.x > 0 ? dpi.x : 96, dpi.y > 0 ? dpi.y : 96, nullptr);
        }
    }
    return gScreenContext;
}

DeviceContext* GetPrinterMeasureContext() { return nullptr; }
DeviceContext* GetOffscreenViewContext() { return GetSharedViewDC(); }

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
