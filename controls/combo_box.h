// The combo box: a text field (an edit field or a static part drawn by the
// combo itself) joined with a list box, which a simple combo box shows
// below the field and the drop-down forms show in a DVCOMBOLB window while
// the list is open. Windowless (kind 3) and as windows of class DVCOMBOBOX;
// the program-wide tracker of the open drop-down lets any window close it.
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/control_framework.h"

struct FontObject;

enum ComboStyle : uint32_t {
    kComboSimple = 0x1,
    kComboDropDown = 0x2,
    kComboDropList = 0x4,
    kComboListBar = 0x8,
    kComboOwnerDraw = 0x10,
    kComboListStyle22 = 0x20,
    kComboSorted = 0x40,
    kComboEditScrolls = 0x80,
    kComboNoCompletion = 0x100,
    kComboReportsClicks = 0x200,
    kComboKeepsText = 0x400,
    kComboNoEdit = 0x600,
    kComboIcon = 0x800,
    kComboIconZone = 0x1000,
    kComboListHBar = 0x100000,
};

enum ComboStateFlag : uint16_t {
    kComboOpenedByPress = 0x2,
    kComboOpenedAbove = 0x4,
    kComboHot = 0x20,
    kComboButtonPressed = 0x40,
    kComboStripItem = 0x80,
};

enum ComboMessage : UINT {
    kCbAddString = 1240,
    kCbDeleteString = 1241,
    kCbSetCurrent = 1242,
    kCbEditLimit = 1244,
    kCbGetListRect = 1245,
    kCbSizeList = 1246,
    kCbIsOpen = 1247,
    kCbGetCurrent = 1248,
    kCbReset = 1249,
    kCbSelectPrefix = 1250,
    kCbSelectExact = 1251,
    kCbGetItemText = 1252,
    kCbEditSelection = 1253,
    kCbEditGetSelection = 1254,
    kCbFindPrefix = 1255,
    kCbFindExact = 1256,
    kCbGetCount = 1257,
    kCbInsertString = 1258,
    kCbGetItemLength = 1259,
    kCbSetTextOnly = 1260,
    kCbListRedraw = 1261,
    kCbOpen = 1262,
    kCbGetStaticText = 1263,
    kCbGetRowHeight = 1264,
    kCbGetOpeningSelection = 1265,
    kCbSetOpeningSelection = 1266,
    kCbSetIcon = 1267,
};

enum ComboNotification : uint32_t {
    kCnFocus = 0,
    kCnKillFocus = 1,
    kCnDoubleClick = 2,
    kCnSelection = 3,
    kCnEditChanged = 4,
    kCnOpened = 5,
    kCnClosed = 6,
    kCnEnter = 7,
    kCnEscape = 8,
    kCnItemClicked = 9,
    kCnClosedChanged = 10,
    kCnStaticClicked = 11,
};

struct ComboRecord : ControlRecord {
    RECT full;
    RECT field;
    RECT listRect;
    DialogRecord* container;
    ControlRecord* edit;
    DialogRecord* listContainer;
    ControlRecord* list;
    DialogRecord embedded;  // the list's container in the DVCOMBOLB window
    int32_t open;
    int32_t itemAreaHeight;
    int32_t fixedFieldWidth;
    int32_t hasFocus;
    uint16_t state;
    FontObject* font;
    wchar_t* staticText;
    int32_t selectionAtOpening;
    int32_t trackingInside, tracking;
    int32_t iconId;
    uint16_t openWidth;
    int32_t listShift;  // pixels the open window was moved left to stay on the screen
};

int RegisterComboBoxClasses(HINSTANCE instance);
LRESULT CALLBACK ComboBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
ControlRecord* CreateComboRecord(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                                 uint32_t style, ControlRecord* owner, ControlHandler notify);
LRESULT ComboHandler(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam, LPARAM lParam);
// The closed width of the next combo box made from a dialog template.
void SetPendingComboWidth(int32_t width);

// The open-drop-down tracker.
void TrackOpenDropDown(int action, DialogRecord* container, ComboRecord* combo);
void CloseComboDropDown();
int IsComboDropDownOpen();
int ToggleDropDown(DialogRecord* container, ComboRecord* combo);
void OpenCloseDropDown(DialogRecord* container, ComboRecord* combo, int open, int key);
