/*
 * Creates the three dialog fonts held in the application record, measures the dialog font for the
 * base units, and hands all of these out. The getters go through GetDialogFont, which makes the
 * fonts on first use; CreateDialogFonts in turn calls SetupDialogFont for the small font and the
 * strip row heights. The fonts live in App().dialogFonts, while row heights, base units and the
 * made mark are kept in this module.
 */
#include "controls/dialog_fonts.h"

#include <cstring>
#include <cwchar>

#include "base/int_math.h"
#include "controls/control_framework.h"
#include "controls/dialog_record.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "services/application_record.h"
#include "services/settings.h"

namespace {

int gStripRows[2] = {0, 0};
int gBaseX = 0, gBaseY = 0;
// Set even when a font could not be made, so the getters don't retry at each call; FreeDialogFonts
// clears it.
bool gFontsMade = false;

FontDescriptor Descriptor(int points, int resolution, uint16_t weight, const wchar_t* face) {
    FontDescriptor d = {};
    // A point is 1/72 inch, so 9 points at 96 dots per inch give 9 * 96 / 72 = 12 pixels.
    d.height = uint16_t(MulDivRound(points, resolution, 72));
    d.style = weight;
    d.spacing = 50;
    d.width = 50;
    d.charset = 0;
    d.flags = 2;
    wcsncpy(d.faceName, face, 31);
    return d;
}

}  // namespace

// A non-zero ownDC ignores the passed dc and resolution and borrows the screen's; with 0 the
// caller keeps ownership of dc.
void SetupDialogFont(int ownDC, DeviceContext* dc, int resolution) {
    if (ownDC) {
        dc = GetWindowDeviceContext(nullptr);
        resolution = dc ? GetDeviceCaps(dc->hdc, LOGPIXELSY) : 96;
    }
    const bool chinese = App().interfaceLanguage == 2052;
    App().dialogFonts[2] = CreateFontForDescriptor(dc, Descriptor(chinese ? 9 : 7, resolution, 0x4000, L"Tahoma"));
    if (App().dialogFonts[2] && dc) {
        FontMetrics m = {};
        if (UpdateFontMetrics(dc, App().dialogFonts[2], &m)) {
            // With height 13 and internal leading 2 the rows are 14 and 15 pixels, or 15 and 16
            // for Chinese.
            gStripRows[0] = m.height - m.internalLeading + (chinese ? 4 : 3);
            gStripRows[1] = gStripRows[0] + 1;
        }
    }
    if (ownDC && dc) ReleaseWindowDeviceContext(nullptr, dc);
}

void CreateDialogFonts() {
    ApplicationRecord& app = App();
    gFontsMade = true;
    DeviceContext* dc = GetWindowDeviceContext(nullptr);
    const int vertical = dc ? GetDeviceCaps(dc->hdc, LOGPIXELSY) : 96;
    App().dialogFonts[1] = CreateFontForDescriptor(dc, Descriptor(8, vertical, 4, L"Tahoma"));
    SetupDialogFont(0, dc, vertical);
    const int points = GetSettingInt(SettingId(1012), SettingId(18351), 8);
    app.dialogFontBold = GetSettingInt(SettingId(1012), SettingId(18350), 0) == 1 ? 1 : 0;
    wchar_t face[33] = L"Tahoma";
    // The face comes from the setting, else from the look metrics, else it is Tahoma.
    const wchar_t* lookFace = app.lookMetrics.fontName[0] ? app.lookMetrics.fontName : L"Tahoma";
    wchar_t fallback[33];
    wcsncpy(fallback, lookFace, 32);
    fallback[32] = 0;
    if (!GetSettingString(SettingId(1012), SettingId(18349), fallback, face, 33)) wcscpy(face, fallback);
    app.dialogFonts[0] = CreateFontForDescriptor(dc, Descriptor(points, vertical, app.dialogFontBold ? 7 : 4, face));
    if (app.dialogFonts[0] && dc) {
        int32_t x = 0, y = 0;
        MeasureDialogBaseUnits(dc, app.dialogFonts[0], &x, &y);
        // A failed measurement leaves the earlier base units in force.
        if (x > 0 && y > 0) SetDialogBaseUnits(x, y);
    }
    if (dc) ReleaseWindowDeviceContext(nullptr, dc);
}

void FreeDialogFonts() {
    ApplicationRecord& app = App();
    // Both slots may hold the same font, which must be destroyed once.
    if (App().dialogFonts[1] && App().dialogFonts[1] != app.dialogFonts[0]) DestroyFontObject(App().dialogFonts[1]);
    if (app.dialogFonts[0]) DestroyFontObject(app.dialogFonts[0]);
    if (App().dialogFonts[2]) DestroyFontObject(App().dialogFonts[2]);
    App().dialogFonts[1] = App().dialogFonts[2] = nullptr;
    app.dialogFonts[0] = nullptr;
    gFontsMade = false;
}

void ReloadDialogFonts() {
    ApplicationRecord& app = App();
    // CreateDialogFonts overwrites the slots without freeing them, so the old pointers are saved
    // first and destroyed after the new fonts exist.
    FontObject* oldDialog = app.dialogFonts[0];
    FontObject* oldStandard = App().dialogFonts[1];
    FontObject* oldSmall = App().dialogFonts[2];
    app.dialogFonts[0] = nullptr;
    CreateDialogFonts();
    // The strips are rebuilt by their own module before the old fonts go.
    if (oldStandard && oldStandard != oldDialog) DestroyFontObject(oldStandard);
    if (oldDialog) DestroyFontObject(oldDialog);
    if (oldSmall) DestroyFontObject(oldSmall);
}

FontObject* GetDialogFont() {
    if (!App().dialogFonts[0] && !gFontsMade) CreateDialogFonts();
    return App().dialogFonts[0];
}

FontObject* GetStandardDialogFont() {
    GetDialogFont();
    return App().dialogFonts[1];
}

FontObject* GetSmallDialogFont() {
    GetDialogFont();
    return App().dialogFonts[2];
}

int GetStripRowHeight(int second) {
    GetDialogFont();
    return gStripRows[second ? 1 : 0];
}

void SetDialogBaseUnits(int x, int y) {
    gBaseX = x;
    gBaseY = y;
}

uint32_t qlv::GetDialogBaseUnits() {
    // Zero means not measured yet.
    if (!gBaseX) GetDialogFont();
    // X 6 and Y 13 pack to 0x000D0006.
    return uint32_t(gBaseX & 0xFFFF) | (uint32_t(gBaseY & 0xFFFF) << 16);
}

int RegisterDialogClass(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS | CS_OWNDC | CS_SAVEBITS;
    wc.lpfnWndProc = DialogWndProc;
    wc.cbWndExtra = kDialogWindowExtra;
    wc.hInstance = instance;
    wc.lpszClassName = kDialogClassName;
    // A class that is already registered counts as success.
    if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
    if (!App().dialogFonts[0]) CreateDialogFonts();
    ArrowCursor();
    return 1;
}
