/*
 * Keeps one page record that starts with built-in values and is overwritten from the settings by
 * InitDefaultPageRecord. GetDefaultPageRecord hands out its address, so a pointer fetched earlier
 * sees the new values too.
 */
#include "shell/default_page.h"

#include "view/document_life.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"
#include "services/settings.h"

namespace {

DefaultPageRecord gPage = {{0, 0}, 10200, 13200, {945, 945, 945, 945}, 590};

constexpr uint32_t kPageSection = TEXT_ID(16732);
constexpr int kDefaultMargin = 945;  // 2 cm
constexpr int kDefaultTabDistance = 590;

int PageSetting(uint32_t key, int fallback) { return GetSettingInt(SettingId(kPageSection), SettingId(key), fallback); }

}  // namespace

int InitDefaultPageRecord(HWND frame) {
    // The device context is only a test of the frame and goes back unused; on failure the record
    // keeps its built-in values.
    HDC dc = GetDC(frame);
    if (!dc) return 0;
    ReleaseDC(frame, dc);
    int width = 0, height = 0;
    GetDefaultPaperSize(&width, &height);
    gPage.width = int16_t(PageSetting(TEXT_ID(16733), width));
    gPage.height = int16_t(PageSetting(TEXT_ID(16734), height));
    // Left, top, right and bottom, as the record keeps them.
    const uint32_t marginKeys[4] = {TEXT_ID(16735), TEXT_ID(16737), TEXT_ID(16736), TEXT_ID(16738)};
    // The key ids do not run in order: 16737 stands before 16736 so that top is filled before
    // right.
    for (int i = 0; i < 4; ++i) gPage.margins[i] = int16_t(PageSetting(marginKeys[i], kDefaultMargin));
    gPage.tabDistance = PageSetting(TEXT_ID(16739), kDefaultTabDistance);
    return 1;
}

const DefaultPageRecord* GetDefaultPageRecord() { return &gPage; }
