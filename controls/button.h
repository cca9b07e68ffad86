// The button class: push buttons, default push buttons, check boxes, radio
// buttons, three-state check boxes, group boxes, owner-drawn and plain text
// buttons, windowless (kinds 2 and 6) and as windows of class DVBUTTON.
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/control_framework.h"

enum ButtonType : uint32_t {
    kButtonPush = 0,
    kButtonDefaultPush = 1,
    kButtonCheckBox = 2,
    kButtonGroupBox = 3,
    kButtonRadio = 4,
    kButtonThreeState = 5,
    kButtonOwnerDraw = 6,
    kButtonPlain = 7,
};

constexpr uint32_t kButtonFrame = 0x8;
constexpr uint32_t kButtonImageBits = 0x70;
constexpr uint32_t kButtonNoFocus = 0x80;
constexpr uint32_t kButtonMultiLine = 0x100;
constexpr uint32_t kButtonOwnBackground = 0x800;
constexpr uint32_t kButtonArrow = 0x2000;

// State flags.
enum ButtonState : uint16_t {
    kButtonHeld = 0x1,
    kButtonShownPressed = 0x2,
    kButtonFocused = 0x4,
    kButtonRadioLook = 0x8,
    kButtonCheckLook = 0x10,
    kButtonHot = 0x20,
    kButtonStripItem = 0x80,
    kButtonAlternate = 0x800,
};

// Button messages.
enum ButtonMessage : UINT {
    kBtnGetCheck = 1279,
    kBtnSetCheck = 1280,
    kBtnSetDefault = 1281,
    kBtnSetImage = 1282,
    kBtnSetImageSize = 1283,
    kBtnSetColour = 1284,
};

struct ButtonRecord : ControlRecord {
    uint16_t colourFlags;  // 0x10 custom background, 0x20 custom text colour
    COLORREF textColour;
    COLORREF backColour;
    wchar_t* text;
    FontObject* font;
    uint16_t state;
    uint16_t check;
    int32_t lineStarts[3];
    int32_t lineOffsets[3];
    int32_t breakCount;
    int32_t labelWidth;
    int32_t labelHeight;
    uint8_t slotCount;
    uint8_t imageWidth, imageHeight;
    uint8_t imagesLoaded;
    uint32_t ownedMask;
    uintptr_t images[7];
};

ControlRecord* CreateButtonRecord(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                                  uint32_t style, ControlRecord* owner, ControlHandler notify);
LRESULT ButtonHandleMessage(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                            LPARAM lParam);
void MarkButtonAlternateBackground(ControlRecord* control);
void PaintButton(DialogRecord* container, ButtonRecord* button, DeviceContext* dc);
LRESULT CALLBACK ButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Paints an owner-drawn icon button (the draw record of message 1143, whose
// device-context field holds the DeviceContext) in the look of the push
// buttons. Kind 1 centres a 7-pixel glyph, kind 2 is a toggle showing its
// checked state.
void DrawIconButtonItem(const DRAWITEMSTRUCT* item, uintptr_t icon, int enabled, int kind, int alternate);
