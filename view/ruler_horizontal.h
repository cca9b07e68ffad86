// The horizontal ruler above a document view: a 25-pixel display of the
// scale, the text area, tab stops and indent markers of the paragraphs at
// the cursor, fed value by value by the view; with the operations that drag
// its markers.
#pragma once
#include <windows.h>

#include <cstdint>

#include "docmodel/tab_list.h"
#include "view/ruler_window.h"

struct View;

constexpr int kRulerHeight = 25;
constexpr int32_t kRulerNotSet = -32768;  // 0x8000 as a value

enum RulerValueKind : int {
    kRulerTabList = 0,
    kRulerLeftIndent = 1,
    kRulerFirstLineIndent = 2,
    kRulerRightIndent = 3,
    kRulerTextLeft = 4,
    kRulerTextWidth = 5,
    kRulerOrigin = 6,
    kRulerZoom = 7,
    kRulerNewTabKind = 8,
    kRulerDisabled = 9,
    kRulerVisible = 10,
    kRulerAskHeight = 12,
    kRulerMargins = 15,
    kRulerRepaint = 18,
    kRulerCancelDrag = 19,
};

enum RulerDragType : int {
    kRulerDragNone = 0,
    kRulerDragLeft = 1,
    kRulerDragFirstLine = 2,
    kRulerDragRight = 3,
    kRulerDragTab = 4,
    kRulerDragBox = 5,
};

// How finely a ruler divides its unit at a zoom.
struct RulerTicks {
    int ticksPerUnit;
    int numberStep;  // a number every this many units
};

struct RulerState : RulerWindowLinks {
    TabList* tabs;  // the ruler's own copy, null when none
    int32_t zoom;
    int32_t origin;  // pixel x of position 0 of the text area
    int32_t leftIndent;
    int32_t leftUndetermined;
    int32_t firstLineIndent;  // from the left indent
    int32_t firstLineUndetermined;
    int32_t rightIndent;  // from the right end of the text area
    int32_t rightUndetermined;
    int32_t disabled;
    int32_t textLeft;
    int32_t leftMargin;
    int32_t rightMargin;
    int32_t textWidth;
    int32_t dragTabPosition;  // before the drag; kRulerNotSet for a new tab
    int32_t dragTabKind;
    int32_t dragTabLeader;
    RulerTicks ticks;
    int32_t newTabKind;
    int32_t mouseX, mouseY;
    int32_t dragType;
    int32_t dragValue;
    int32_t dragRaw;
    int32_t guideX;  // -1 none
    int32_t dragMaxX, dragMinX;
    int32_t gridUnits, gridSteps;  // (1200, 16) inches, (12000, 254) centimetres
    int32_t tabDeleted;
};

int RegisterViewRulerClasses(HINSTANCE instance);
// A hidden ruler child of the document window for the view (shown by view
// option B 0x10); it becomes the view's horizontal ruler. Null on failure.
HWND CreateRuler(HWND parent, HWND viewWindow, View* view);
RulerState* GetRulerState(HWND ruler);
// Sets one value (RulerValueKind); a whole repaint only when it changed.
// 0, or the height for kRulerAskHeight.
int SetRulerValue(HWND ruler, int kind, int32_t a, intptr_t b);
// The ticks at a zoom (1200 = 100 %) for pixelsPerInch.
RulerTicks ComputeRulerTicks(int32_t zoom, int32_t pixelsPerInch, bool centimetres);
void SetRulerZoom(RulerState* state, int32_t zoom);
// Paints the strip into the context (client width in pixels).
void PaintRuler(const RulerState* state, HDC dc, int width);
// Every view's horizontal (or vertical) ruler in view modes 0 and 1.
void SendToAllRulers(int horizontal, int kind, int32_t a, intptr_t b);
// Commands 5813 and 5819: the ruler options flipped and stored; 0 when a
// view could not be reached.
int ToggleHorizontalRulerOption();
int ToggleVerticalRulerOption();
// Both rulers of the view take the zoom.
void SendRulerZoom(View* view, int32_t zoom);
// The ruler's drag type of the view (0 none).
int GetRulerDragType(View* view);

// The drags of the markers and tab stops (a press on the ruler starts none).
int BeginRulerDrag(RulerState* state, int x, int y);
void DragRulerMarker(RulerState* state, int x, int y);
// The pixel x of a snapped position for the pixel x given; *position gets
// the position in document units.
int SnapRulerPosition(const RulerState* state, int x, int32_t* position);
// Ends the drag and gives the result: the new left, first-line and right
// indents, or the moved tab stop (position kRulerNotSet when dropped).
struct RulerDragResult {
    int type;
    int32_t leftIndent, firstLineIndent, rightIndent;
    int32_t tabPosition, tabOldPosition, tabKind, tabLeader;
};
RulerDragResult EndRulerDrag(RulerState* state);

// The ruler's own copy of the tab list shown (kept when equal); true when
// replaced.
bool CopyRulerTabList(RulerState* state, const TabList* list);
// Invalidates, without erasing, the box of a marker of the drag type at x.
void InvalidateRulerMarker(HWND ruler, int x, int dragType, int tabKind);
// Moves the inverted guide line through the view to the ruler's pixel x (-1
// takes it away).
void DrawRulerGuideLine(RulerState* state, int x);
// The kind of new tab stops: on the view's ruler and on the format strip's
// tab-kind button.
void SetRulerTabKind(View* view, int kind);
// The header and footer dialog of the section of the page under the ruler
// point.
int OpenSectionDialogAtPoint(RulerState* state, int x);
// A guide drawn out of the ruler into the page under x: the view's guide
// drag with the mouse captured.
int BeginRulerViewDrag(View* view, int x);

// Program-wide ruler unit: centimetres when set, else inches.
bool RulerUsesCentimetres();
void SetRulerUsesCentimetres(bool centimetres);
int32_t RulerPixelsPerInch();
