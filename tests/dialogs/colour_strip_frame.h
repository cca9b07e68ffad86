// A frame window for the strip colour tests: it docks its tool strips as
// the program's frame does, with the built-in colours loaded and no strips
// yet. Each test makes the strips it needs with CreateToolStrip.
#pragma once
#include <windows.h>

#include "dialog_fixture.h"

class ColourStripFrameTest : public DialogTest {
public:
    // Sees the frame's messages first (for instance the strip's commands).
    static void (*messageSpy)(UINT message, WPARAM wParam);

protected:
    HWND frame = nullptr;
    void SetUp() override;
    void TearDown() override;
};
