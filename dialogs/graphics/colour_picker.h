// The colour editor's picker windows (class "VIVEDARUV"): the hue and
// saturation field (control 10) and the lightness bar (control 11). Both
// read and write the current editor state and tell the page window of a
// pick with WM_COMMAND (id, code 2). Without a current state they behave
// as plain windows.
#pragma once
#include <windows.h>

#include <cstdint>

struct ColourEditorState;
struct DeviceContext;

constexpr int kSpectrumFieldId = 10;
constexpr int kLightnessBarId = 11;
extern const wchar_t kColourPickerClass[];

// 1 when registered now or before.
int RegisterColourPickerClass();
LRESULT CALLBACK ColourPickerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The state the pickers work on; SaveEditorState / RestoreEditorState keep
// one aside around a nested editor.
void SetCurrentEditorState(ColourEditorState* state);
ColourEditorState* CurrentEditorState();
void SaveEditorState();
void RestoreEditorState();

// The 32 x 64 cells of hue (across) and saturation (down) at lightness 120.
DeviceContext* MakeSpectrumImage(DeviceContext* dc, int width, int height);
void ReleaseSpectrumImage(ColourEditorState* state);
void PaintSpectrum(DeviceContext* dc, const RECT* client, const ColourEditorState* state);
void PaintLightnessBar(DeviceContext* dc, const RECT* client, const ColourEditorState* state);
// The cross-hair's centre in a field of the client rectangle.
POINT SpectrumCrossHair(const RECT* client, int hue, int saturation);
// The lightness arrow's tip in a bar of the client rectangle.
POINT LightnessArrowTip(const RECT* client, int lightness);
