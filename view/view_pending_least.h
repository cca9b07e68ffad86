// Placeholders for the parts of the document view that come later: zoom
// and view modes, the format at the cursor, the rulers, the window layout
// and its button strips, tooltips of the page tip, headers and footers, the
// clipboard and form-field tab order. Each answers its neutral result; the
// rulers are hidden child windows; the window layout places the inner
// window and the scroll bars.
#pragma once
#include <windows.h>

#include <cstdint>

struct View;

HWND CreateVerticalButtonStrip(View* view, HWND parent, int kind);
void LayoutDocumentWindow(View* view);
void ZoomToWholePage(View* view, int repaint);
void ZoomToPageWidth(View* view, int repaint);
void SetViewZoom(View* view, int32_t scale, int repaint);
// Null text hides the tip.
void ShowPageTipText(View* view, const wchar_t* text);
int GoToAdjacentFormField(View* view, int backward);
