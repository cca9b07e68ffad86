// Smoothed text on the screen: glyphs drawn from their grey images at the
// places the measured widths give. The system draws small sizes of many
// faces with glyphs hinted to whole pixels, often wider than the widths
// the text is laid out with, so that neighbouring letters touch; grey
// images keep each letter's own width.
#pragma once
#include <windows.h>

#include <cstdint>

// Draws the glyphs of chars from (x, y) (device units, the context's text
// alignment), each advanced by its entry of advances, in the context's
// font and text colour; options may hold ETO_OPAQUE and ETO_CLIPPED.
// Characters the face lacks are left to the system, which takes them from
// a linked face. False (nothing drawn) when the context or the text is one
// the system must draw: not a screen or not smoothed, a turned or scaled
// mapping, right-to-left or shaped scripts.
// `seenOrder`: the characters stand in the order they are seen in, from the
// left (right-to-left text turned round), so Hebrew may be drawn too.
bool DrawSmoothedGlyphs(HDC hdc, int32_t x, int32_t y, UINT options, const RECT* rect, const wchar_t* chars,
                        int32_t n, const int32_t* advances, bool seenOrder = false);

// Whether the context's current font is drawn smoothed: its quality asks
// for it, or leaves it to the system and the system smooths.
bool FontIsSmoothed(HDC hdc);

// The screen's colour depth (bits a pixel), asked of `screen` (a context
// for the screen) once until ForgetScreenSettings.
int ScreenColourBits(HDC screen);

// The screen's depth or the system's smoothing may have changed: both are
// asked again at the next text drawn or paint buffer made.
void ForgetScreenSettings();

// Drops the kept glyph images.
void FlushSmoothedGlyphs();
