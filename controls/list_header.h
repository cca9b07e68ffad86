// The list header: the row of column captions above a list (or the column
// of row captions beside it). Items are sized by dragging the dividers,
// pressed as buttons, or dragged over each other; everything is reported
// to the owner with message 1307. A window of class DVLISTHEAD and a
// windowless control (kind 9). Also the shortening of texts with "...".
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/control_framework.h"

struct DeviceContext;
struct FontObject;

enum HeaderStyle : uint32_t {
    kHeaderVertical = 0x1,
    kHeaderButtons = 0x2,
    kHeaderTopFrame = 0x10,
    kHeaderBottomFrame = 0x20,
    kHeaderReorder = 0x1000,
};

enum HeaderItemMask : uint32_t {
    kHiWidth = 0x1,
    kHiText = 0x2,
    kHiFormat = 0x4,
    kHiData = 0x8,
    kHiBitmap = 0x10,
    kHiMaskBitmap = 0x20,
    kHiBitmapSize = 0x40,
    kHiOwnsBitmaps = 0x8000,
};

enum HeaderFormat : uint16_t {
    kHfAlignMask = 0x3,
    kHfDialogUnits = 0x100,
    kHfPressed = 0x1000,
    kHfShowBitmap = 0x2000,
    kHfShowText = 0x4000,
    kHfOwnerDraw = 0x8000,
};

enum HeaderMessage : UINT {
    kLhNotify = 1307,
    kLhLayout = 1308,
    kLhRemoveItem = 1309,
    kLhInsertItem = 1310,
    kLhChangeItem = 1311,
    kLhReadItem = 1312,
    kLhHitTest = 1313,
    kLhScroll = 1322,
    kLhGetOffset = 1323,
    kLhSetColour = 1324,
    kLhSetButtons = 1325,
};

enum HeaderCode : int32_t {
    kHnChanging = 1314,
    kHnChanged = 1315,
    kHnTracking = 1316,
    kHnClick = 1317,
    kHnDividerDoubleClick = 1318,
    kHnBeginTrack = 1319,
    kHnEndTrack = 1320,
    kHnItemDoubleClick = 1321,
    kHnBeginDrag = -340,
    kHnDropTarget = -341,
    kHnEndDrag = -342,
};

enum HeaderHitCode : int32_t {
    kHitDivider = 101,
    kHitDividerHidden = 102,
    kHitItem = 103,
    kHitDividerVertical = 104,
    kHitDividerHiddenVertical = 105,
};

struct HeaderItem {
    uint32_t mask;
    int32_t width;
    wchar_t* text;
    HBITMAP bitmap;
    HBITMAP maskBitmap;
    int16_t bitmapWidth, bitmapHeight;
    int16_t textCapacity;
    uint16_t format;
    uint16_t formatMask;
    uint32_t data;
};

struct HeaderNotify {
    HWND window;
    uint32_t id;
    int32_t code;
    int32_t item;
    int32_t button;
    HeaderItem* itemPointer;
    uint32_t* dragState;
};

struct HeaderHitQuery {
    int32_t x, y;
    uint32_t flags;
    int32_t item;
};

struct ListHeaderRecord : ControlRecord {
    FontObject* font;
    int32_t count, capacity;
    HeaderItem* items;
    int32_t hOffset, vOffset;
    uint32_t dragState;  // 0 none, 1 sizing, 2 pressing
    int32_t hitItem;
    int32_t trackPosition, trackMinimum, trackMaximum;
    int32_t totalWidth, totalHeight;
    RECT pressedRect;
    int32_t dropTarget;
    uint16_t colourFlags;  // 0x10 custom background, 0x20 custom text
    COLORREF textColour, backColour;
    MemPool* pool;
};

int RegisterListHeaderClass();
int LoadListHeaderCursors();
void FreeListHeaderCursors();
LRESULT CALLBACK ListHeaderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
ControlRecord* CreateListHeaderControl(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                                       uint32_t style, ControlRecord* owner, ControlHandler notify);
HWND CreateListHeaderWindow(uint32_t style, int32_t x, int32_t y, int32_t thickness, HWND parent, uint32_t id,
                            const HeaderItem* items);
LRESULT ListHeaderHandleMessage(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                                LPARAM lParam);
// Shortens a text with "..." to fit size->cx; size gets the result's width
// and height. Returns the result's length.
int32_t EllipsizeText(DeviceContext* dc, const wchar_t* text, wchar_t* out, int32_t capacity, SIZE* size,
                      int32_t* prefixWidth, int32_t* dotsWidth);
