// The static class: labels with mnemonics and word wrapping, frames,
// filled rectangles and icons, windowless (kind 7) and as windows of class
// DVSTATIC.
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/control_framework.h"

enum StaticType : uint32_t {
    kStaticText = 0,
    kStaticSunkenFrame = 1,
    kStaticBlackRect = 2,
    kStaticGreyFrame = 3,
    kStaticGreyRect = 4,
    kStaticWhiteFrame = 5,
    kStaticWhiteRect = 6,
    kStaticIcon = 7,
    kStaticNothing = 8,
    kStaticBackground = 9,
};

constexpr uint32_t kStaticCentred = 0x10;
constexpr uint32_t kStaticRight = 0x20;
constexpr uint32_t kStaticSunkenField = 0x40;
constexpr uint32_t kStaticRaisedPanel = 0x100;
constexpr uint32_t kStaticNoWrap = 0x200;
constexpr uint32_t kStaticFillOnly = 0x4000;
constexpr uint32_t kStaticBordered = 0x800000;

enum StaticMessage : UINT { kStSetIcon = 1268, kStSetColour = 1269, kStSetStyle = 1270 };

struct StaticRecord : ControlRecord {
    FontObject* font;
    uint16_t colourFlags;  // 0x10 custom background, 0x20 custom text, 0x40 button face in look 4
    COLORREF textColour;
    COLORREF backColour;
    wchar_t* text;
    int32_t iconOwned;
    uintptr_t icon;
};

ControlRecord* CreateStaticRecord(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                                  uint32_t style, ControlRecord* owner, ControlHandler notify);
LRESULT StaticHandleMessage(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                            LPARAM lParam);
LRESULT CALLBACK StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
