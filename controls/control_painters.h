// The look of the controls: the theme detection that fills the metrics
// record and loads the matching UI bitmap, and the painters of the parts
// that the controls share, drawn from cells of the UI bitmap.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;

// Button-face flags.
constexpr uint32_t kFaceDisabled = 0x2;
constexpr uint32_t kFaceDefault = 0x20;  // a default push button; on a tool button: checked
constexpr uint32_t kFaceTool = 0x80;

// Scroll-bar parts of DrawScrollBarPart.
enum ScrollPart : int { kPartUp = 0, kPartDown = 1, kPartLeft = 2, kPartRight = 3, kPartVThumb = 4, kPartHThumb = 5 };

int ReadThemeColorName();
void DetectUiTheme();
// The look bits of the application record (1, 2, 4, 8 or 16).
inline int UiLook();

void DrawButtonFace(DeviceContext* dc, const RECT* rect, uint32_t state, uint32_t flags, int pressed, int hot,
                    int alternate);
void DrawIconButton(DeviceContext* dc, const RECT* rect, int pressed, int style, uint32_t flags, uintptr_t icon);
void DrawRadioButtonCell(DeviceContext* dc, const RECT* rect, uint32_t state, uint32_t flags, int disabled,
                         int alternate);
void DrawCheckBoxCell(DeviceContext* dc, const RECT* rect, uint32_t state, uint32_t flags, int disabled,
                      int background);
void DrawScrollBarPart(DeviceContext* dc, const RECT* rect, int part, int raised, int disabled);
void DrawScrollTrack(DeviceContext* dc, const RECT* rect, int vertical, int raised);
void DrawDropButton(DeviceContext* dc, const RECT* rect, int pressed, int disabled, int hot);
void DrawArrowGlyph(DeviceContext* dc, const RECT* rect, uint32_t flags, int disabled);
void DrawSpinButtons(DeviceContext* dc, const RECT* rect, int upPressed, int downPressed, uint32_t flags,
                     int disabled);
void DrawMessageIcon(DeviceContext* dc, const RECT* rect, uint32_t iconType, int mode);
void DrawFieldFrame(DeviceContext* dc, const RECT* rect, int kind, int alternate);
void DrawGroupBox(DeviceContext* dc, const RECT* rect, int enabled, const wchar_t* caption, int mode);
void DrawGroupBoxFrame(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t gapStart,
                       int32_t gapEnd, int alternate);
void DrawEtchedLine(DeviceContext* dc, int32_t left, int32_t y, int32_t right, int32_t gapStart, int32_t gapEnd);
// (height - internal leading) / 2 + 1 of the dialog font, measured once.
int32_t GroupBoxCaptionOffset(DeviceContext* dc);

#include "services/application_record.h"
inline int UiLook() { return App().uiStyle & 0x3FF; }
