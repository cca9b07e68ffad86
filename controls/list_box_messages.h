// The messages of the list box, its requests and notifications to its
// owner, and the owner-draw and measure records: what a list's owner needs,
// without the list's own records.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;

enum ListMessage : UINT {
    kLbAddString = 1175,
    kLbDeleteString = 1176,
    kLbInsertString = 1177,
    kLbSetCurrent = 1178,
    kLbGetTextLength = 1179,
    kLbGetText = 1180,
    kLbSelectPrefix = 1181,
    kLbSelectExact = 1182,
    kLbFindPrefix = 1183,
    kLbGetCurrent = 1184,
    kLbFindExact = 1185,
    kLbGetCount = 1186,
    kLbReset = 1187,
    kLbGetSelected = 1188,
    kLbCountSelected = 1189,
    kLbGetSelectedRows = 1190,
    kLbSelectRange = 1191,
    kLbSetSelected = 1192,
    kLbGetTextPointer = 1195,
    kLbScrollPrefixToTop = 1196,
    kLbSetRedraw = 1197,
    kLbFreeze = 1198,
    kLbQuietPress = 1199,
    kLbGetTop = 1200,
    kLbSetTop = 1201,
    kLbGetMaximumTop = 1202,
    kLbGetRowHeight = 1203,
    kLbSetRowHeight = 1204,
    kLbTreeInsert = 1205,
    kLbTreeDelete = 1206,
    kLbTreeItemAtRowOrCurrent = 1207,
    kLbTreeSetExpandCallback = 1208,
    kLbTreeExpand = 1209,
    kLbTreeFindPath = 1210,
    kLbTreeItemAtRow = 1212,
    kLbTreeSetImages = 1213,
    kLbTreeGetImages = 1214,
    kLbTreeSelectItem = 1215,
    kLbTreeWalk = 1216,
    kLbSetStyle = 1217,
    kLbSetTabStops = 1220,
    kLbSetColumns = 1221,
    kLbSetExtent = 1223,
    kLbGetExtent = 1224,
    kLbGetOwnerItem = 1225,
    kLbBarShown = 1226,
    kLbSetVirtualTotal = 1227,
    kLbGetWindowCapacity = 1228,
    kLbSetWindowCapacity = 1229,
    kLbGetRequestedOffset = 1230,
    kLbSetWindowOffset = 1231,
    kLbSetGrid = 1232,
    kLbSetColour = 1233,
    kLbCheckColumn = 1234,
    kLbSetCheck = 1235,
    kLbGetCheck = 1236,
    kLbDeferBars = 1237,
    kLbAutoHeight = 1239,
    kLbGetRect = 1245,
    kLbDragOver = 1300,
    kLbRowAtPoint = 1301,
    kLbGetTop2 = 1302,
    kLbDropHover = 1305,
    kLbSetDragMode = 1306,
};

// Requests of the list to its owner.
enum ListOwnerRequest : UINT {
    kLrKeyFirst = 1297,
    kLrDropMove = 1298,
    kLrDropCopy = 1299,
    kLrDragOver = 1300,
    kLrMayDrop = 1303,
    kLrHover = 1304,
};

// Notification codes (WM_COMMAND, high word).
enum ListNotification : uint32_t {
    kLnFocus = 0,
    kLnKillFocus = 1,
    kLnClick = 2,
    kLnDoubleClick = 4,
    kLnPress = 5,
    kLnSelection = 6,
    kLnEnter = 7,
    kLnScrolledSideways = 8,
    kLnEndOfVirtual = 9,
    kLnVirtualWindow = 10,
    kLnVirtualDelete = 11,
    kLnCheck = 12,
};

// The owner-draw record of 1143, and the measure record of 1144.
struct ListDrawItem {
    uint32_t controlType;
    uint32_t controlId;
    int32_t item;
    uint32_t action;
    uint32_t state;
    HWND window;
    DeviceContext* dc;
    RECT rect;
    uint32_t data;
};

struct ListMeasureItem {
    uint32_t controlType;
    uint32_t controlId;
    int32_t item;
    int32_t width;
    int32_t height;
    uintptr_t data;
};
