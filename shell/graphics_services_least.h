// The least of the shell's services that the graphics device layer reads:
// the application's look and state bits, the desktop theme code, the
// disabled-text style, the font smoothing settings, the drawing guard and
// the system colours. The application record replaces these later.
#pragma once
#include <windows.h>

#include <cstdint>

struct GraphicsAppState {
    uint32_t stateBits = 1;          // look bits 1, 2, 4, 8, 16 and the state bits 0x400, 0x800, 0x1000
    int themeColourCode = -1;        // desktop theme colour code (-1 no theme, 2, 3 named schemes)
    int flatLook = 0;                // the flat-look flag of the window controls
    uint32_t disabledTextStyle = 0;  // bit 0: no embossing, bit 4: no highlight copy
    int interfaceSmoothing = 0;      // smoothing of interface fonts (key text 18448)
    int documentSmoothing = 0;       // smoothing of document fonts (key text 18447)
    HDC uiMaskStrip = nullptr;       // UI bitmap strips of the controls, none until they exist
    HDC uiColourStrip = nullptr;
};

GraphicsAppState& GetGraphicsAppState();

// GetSysColor, except that a COLOR_GRAYTEXT of 0 gives 0xFF000000 (no colour).
COLORREF GetSysColorOrNone(int index);

// Raised while screen text output is under way.
void EnterDrawGuard();
void LeaveDrawGuard();
bool IsDrawGuardSet();
