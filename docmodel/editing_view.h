// A document window's view, as far as editing and undo use it: the story
// being edited, the cursor and anchor, the pending format that typing uses
// and the update flags that layout and painting read later; and what the
// model itself does with a view (the overtype mode, the edit lock, the
// modified mark, splicing paragraph chains). What the model asks of the
// views above it goes through its view notifications.
#pragma once
#include <windows.h>

#include <cstdint>

#include "docmodel/char_format.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/table_cells.h"

struct Document;
struct Story;
struct Paragraph;
struct DeviceContext;
struct InlineObject;

// Cursor kinds.
constexpr int kCursorCaret = 0;
constexpr int kCursorSelection = 1;
constexpr int kCursorCells = 2;
constexpr int kCursorFrame = 3;
constexpr int kCursorNone = 4;

// Update flags.
constexpr uint32_t kViewRelayout = 0x01;
constexpr uint32_t kViewTextChanged = 0x02;
constexpr uint32_t kViewFastUpdateDone = 0x10;

// One end of a view's selection: its text position and, once computed, the
// layout of the position (flags bit 0: run resolved; bit 1: layout valid).
constexpr uint32_t kCursorRunResolved = 0x1;
constexpr uint32_t kCursorLayoutValid = 0x2;
struct ViewCursor {
    uint32_t flags;
    TextPosition pos;
    int32_t areaIndex;  // the text area of the position's run (the page in the body)
    int16_t x;          // caret x in the area, clamped to the run's limits
    int16_t y;          // top of the run's line in the area
    int16_t goalX;      // remembered column of vertical moves
    int16_t reserved;   // 32767 after a move that keeps the column
    int16_t height;     // the line's height: the caret's height
};

struct View {
    HWND window;
    Document* document;
    Story* story;
    int32_t cursorKind;
    ViewCursor cursor;
    ViewCursor anchor;
    InlineObject* selectedFrame;
    void* selectedTable;
    int32_t cellRange[4];  // first cell, first row, last cell, last row (ends in either order)
    int32_t caretWanted;
    int32_t caretShown;
    int32_t immediateUpdate;
    int32_t noFastPath;
    int32_t editingLocked;
    uint32_t updateFlags;
    CharFormat charFormat;
    ParaFormat paraFormat;
    int32_t drawingLayerSection;  // -1 = the body layer
    View* nextView;  // the program-wide list
    // The cached device context and its users (view device contexts).
    DeviceContext* dc;
    int32_t dcUseCount;
    int32_t scale;  // 1200 at 100 %
    int32_t active;
    uint8_t formatsStale;
    uint8_t stripsStale;
    uint8_t pendingFormatChosen;
    // Painting: scroll position (document units), the off-screen bitmap's
    // origin while a paint runs, paint state and the print pass.
    int32_t scrollX;
    int32_t scrollY;
    int32_t pageOffsetX;
    int32_t pageOffsetY;
    uint32_t flags;  // kViewPaint* bits and 0x80 (menu check 5931)
    int32_t windowless;
    int32_t hasFocus;
    int32_t objectMode;
    int32_t paintingPage;  // the page being painted
    void* drawingLayer;
    int32_t printPass;
    int32_t printCollected;
    RECT printCollectedRect;  // device units of the printer
    int32_t offscreenPrint;
    int32_t printOffsets[2];  // device lengths
    // Zoom, options and mouse mode of the document window (menu checks and
    // edit modes): zoom kind 0 percentage, 1 page width, 2 whole page; zoom
    // 1200 is 100 %; option bit 2 keeps object selection (sticky); mouse
    // mode 0 text editing, 1 object selection.
    int32_t zoomKind;
    int32_t zoom;
    uint32_t viewOptions;
    int16_t editMode;
    int16_t mouseSubMode;
    int16_t previousMouseMode;

    // The document window's parts and the view's own state. `window` is the
    // inner "WPCHILD" window; `document`, `dc`/`dcUseCount`, `scale`,
    // `flags`, `selectedFrame` (the selected frame), `selectedTable` (the
    // table of a cell range), `pageOffsetX`/`pageOffsetY` and `paintingPage`
    // are the document, device context, scale, flags and painting fields.
    HWND horizontalRuler;
    HWND verticalRuler;
    HWND horizontalScrollBar;
    HWND verticalScrollBar;
    HWND lowerButtonStrip;
    HWND upperButtonStrip;
    View* nextInDocument;  // the document's list of views
    int32_t creating;
    int32_t drawingLayerPage;
    void** layers;  // drawing layers by section + 1 (none without drawing pages)
    int32_t layerSlots;
    uint16_t tool;
    uint16_t toolFlags;
    uint32_t toolCount;
    int32_t scrollSaved;
    int32_t savedScrollX;
    int32_t scrollMinX, scrollMaxX, scrollMinY, scrollMaxY;
    int32_t scrollBarPages;  // the page count the scroll limits were computed for
    uint16_t previousZoomKind;
    int32_t previousScale;
    int32_t embedded;
    int32_t hostTakesCommands;
    HWND hostWindow;
    int32_t pageHint;
    InlineObject* pressedObject;
    int32_t cellRow, cellColumn;  // the cell that holds the cursor; -1 outside tables
    CellSelection cellSelection;  // anchor and extent of a cell range made by keys or mouse
    int32_t borderDrag[4];
    TextPosition wordAnchor;
    Story* markStory;
    TextPosition markPosition;
    void* markTable;
    int32_t markColumn, markRow;
    uint8_t formatsKnown;
    int32_t rulerCache[9];
    // The drag of a drawing object's anchor marker: the mouse state (14
    // while it runs), the anchor it points at and the page under the mouse.
    uint16_t mouseState;
    uint32_t anchorDragValue;
    int32_t anchorDragPage;
};

// View state bits of View::stateFlags that the view's own code uses.
constexpr uint32_t kViewMoverState = 0x01;
constexpr uint32_t kViewObjectSelection = 0x02;
constexpr uint32_t kViewMouseSelecting = 0x04;
constexpr uint32_t kViewCursorInvalid = 0x10;
constexpr uint32_t kViewFormFieldPress = 0x200;
constexpr uint32_t kViewAutoScrolling = 0x2000;

// Paint state bits of View::stateFlags.
constexpr uint32_t kViewPaintReformat = 0x01;
constexpr uint32_t kViewPaintLayers = 0x08;
constexpr uint32_t kViewPaintNoCaret = 0x10;
constexpr uint32_t kViewPaintActive = 0x40;
constexpr uint32_t kViewPaintCleared = 0x800;

// Overtype mode, program-wide; off while the document tracks changes.
bool IsOvertypeMode(const Document* doc);
void SetOvertypeMode(bool on);
int IsViewEditingLocked(const View* view);
// Asked when a change is tried in a document that is locked only for want
// of a password (installed at start-up by the application): 1 when the
// user gave it and the document may now be changed.
using EditingAccessRequest = int (*)(Document* doc);
void SetEditingAccessRequest(EditingAccessRequest request);
// 1 when the view's document may be changed now, after asking for the
// password where the document is locked only for want of it.
int RequestViewEditing(View* view);
void NotifyFormatChanged(View* view);
void SetDocumentModified(Document* doc);

// The program's views, newest first, linked through nextView: the view
// code links and unlinks its records through the head.
View* FirstView();
View** FirstViewLink();
