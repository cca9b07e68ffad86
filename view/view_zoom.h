// The size a view shows its document at: the zoom value (document units
// shown on one inch of the screen, 1200 is 100 %) with its three modes (a
// percentage, the whole page, the page width), the zoom steps, the zoom box
// of the tool strip and the zoom rectangle dragged with the mouse.
#pragma once
#include <cstdint>

struct View;

// Zoom modes of View::zoomKind.
constexpr int kZoomPercentage = 0;
constexpr int kZoomWholePage = 1;
constexpr int kZoomPageWidth = 2;
// The mouse tool that drags a zoom rectangle.
constexpr uint16_t kToolZoomRectangle = 12;
// A window never spans more document units than this across.
constexpr int32_t kMaxWindowSpan = 55000;

// round(120000 / zoom); 0 for a zoom value of 0.
int ZoomPercent(uint32_t zoom);

// Applies the zoom value (0 keeps the present one and only refreshes);
// with scrollCursor the cursor is scrolled into view. 1.
int SetViewZoom(View* view, int32_t zoom, int scrollCursor);
void ZoomToWholePage(View* view, int ignored);
// With setHorizontal the view starts 240 units left of the text.
void ZoomToPageWidth(View* view, int setHorizontal);
// The zoom value that shows width x height units in the window (the larger
// of the two ratios); quantise rounds to a multiple of 25 %. Applied unless
// computeOnly.
int32_t ComputeZoomForArea(View* view, int32_t width, int32_t height, int quantise, int scrollCursor, int fitBoth,
                           int computeOnly);
// Goes back to the previous zoom; twice in a row returns. 1.
int RestoreZoomMode(View* view);
// A fitted zoom computed again after the page format changed.
void ReapplyZoomMode(View* view);
// The next step of 30, 50, 75, 100, 150, 200, 250 and 500 %, cycling. 0.
int StepZoom(View* view, int larger);
// A text of the zoom box: 0 invalid, 1 a named entry, else the percentage.
int ApplyZoomText(View* view, const wchar_t* text);
// The zoom box and the zoom commands' check marks show the view's zoom.
void UpdateZoomControl(View* view, int refill);

// The zoom rectangle: the next press on a page starts one.
void EnterZoomRectangleMode(View* view);
// Page coordinates of the press and of the mouse now.
void BeginZoomRectangle(View* view, int page, int32_t x, int32_t y);
void TrackZoomRectangle(View* view, int active, int page, int32_t x, int32_t y);
void FinishZoomRectangle(View* view);
// The stored rectangle (page coordinates) and its page; false when none.
bool GetZoomRectangle(int* page, int32_t rect[4]);
