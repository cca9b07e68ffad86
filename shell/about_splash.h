// The start-up title window ("WPTITLE") and the About dialog: a picture
// with the program's version over it, or without a picture a grey framed
// box with the version, the program's line, the licence line and the
// user's name. Also the version numbers and the update-check address.
#pragma once
#include <windows.h>

struct DeviceContext;

int GetVersionYear();
// The build number with bit 17 set.
int GetRevisionNumber();
void WriteWin32Info();
int HasStoredWin32Info();
int IsLanguageFileOfThisBuild();
// Text 19143 and the user's name in capitals, or text 19144 for the
// default name.
void FormatUserLine(wchar_t* out, int capacity);

// The measured title area, kept for the About dialog.
struct SplashState {
    HWND window;
    wchar_t picturePath[261];
    int width, height;  // 0 before the first measurement
    int pictureMissing;
    int lineStep;
};
SplashState& Splash();
// Picture name by the screen's colours ("qlv.bmp" up to 256, else
// "qlvhi.bmp" when present), then setting 18347.
void ChooseSplashPicture(int screenColours, wchar_t* out, int capacity);
// 1 when the picture loaded (the size then holds it too), else 0.
int MeasureSplash(DeviceContext* dc, const wchar_t* picturePath);
void PaintSplash(DeviceContext* dc, const RECT* area, int frame);

HWND ShowSplashWindow();
int DestroySplashWindow();
// 1, or 0 when the dialog template could not be loaded.
int RunAboutDialog(HWND parent);

// The address the update check opens: the update service's scheme and host
// (setting 18539, by default a host that never resolves), the script's
// path and the query with language, program, year, build and edition.
void BuildUpdateCheckAddress(wchar_t* out, int capacity);
