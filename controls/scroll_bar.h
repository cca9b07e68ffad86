// The scroll bar class: horizontal and vertical bars as windows of class
// DVSCROLLBAR and as windowless controls (kind 8) of dialogs and of other
// controls. It reports the user's actions as WM_HSCROLL and WM_VSCROLL and
// moves its thumb only when its owner sets the position.
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/control_framework.h"

constexpr uint32_t kScrollVertical = 0x1;
constexpr UINT_PTR kScrollRepeatTimer = 28673;

enum ScrollBarMessage : UINT {
    kSbSetRange = 1271,
    kSbSetPosition = 1272,
    kSbSetPage = 1273,
    kSbSetKeepVisible = 1274,
    kSbGetKeepVisible = 1275,
    kSbGetRange = 1276,
    kSbSetSteps = 1277,
    kSbGetPosition = 1278,
};

struct ScrollBarRecord : ControlRecord {
    int32_t pressedPart;  // 0 none, 1 first arrow, 2 page before, 3 thumb, 4 page after, 5 second arrow
    int32_t hasRange;
    int32_t repeating;
    int32_t invertedPart;
    int32_t pressOffset;
    int32_t thumbOffsetAtPress;
    int32_t arrowLength;
    int32_t thumbLength;
    int32_t thumbOffset;
    int32_t thumbTravel;
    int32_t minimum, maximum;
    int32_t position;
    int32_t keepVisible;
};

ControlRecord* CreateScrollBarRecord(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                                     uint32_t style, ControlRecord* owner, ControlHandler notify);
LRESULT ScrollBarHandleMessage(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                               LPARAM lParam);
int ScrollBarHasRange(const ControlRecord* bar);
LRESULT CALLBACK ScrollBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
