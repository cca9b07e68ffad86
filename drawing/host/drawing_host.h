// The drawing module's one link to the text engine: a callback with a
// message code that the text engine installs at start-up, the current draw
// context and drawing page that every request carries, the scope that
// installs them around each entry into the module, and one wrapper per
// message code.
#pragma once
#include <windows.h>

#include <cstdint>

struct DrawContext;
struct DrawingPage;
struct InlineObject;
class DrawObject;
class DrawUndoAction;
class InputStream;
class OutputStream;

// The text-engine item that carries an object's text; the module only
// holds, duplicates and releases it.
using HostItem = InlineObject;

// (user data, code, p, q): p and q carry pointers or integers as each code
// says. The host compares only the low 16 bits of the code. The answer is
// pointer-sized, since some codes answer with an item, a window or a
// context (an int would cut a 64-bit pointer).
using DrawingHostCallback = intptr_t (*)(DrawContext* user, int code, intptr_t p, intptr_t q);

// The installation record, copied by value. It lives in memory only: on a
// 64-bit build the callback pointer makes it 32 bytes instead of 24.
struct DrawingHostSetup {
    uint16_t shapeClipboardFormat;   // "Office Drawing Shape Format"
    uint16_t secondClipboardFormat;  // CLDOC-OLE, also accepted on paste
    DrawingHostCallback callback;
    int32_t hostItemDataSize;    // 56
    int32_t storedItemDataSize;  // 56
    int32_t controlDataSize;     // 0
    int32_t hitTolerance;        // device pixels (4)
};

constexpr int32_t kHostItemDataBytes = 56;
constexpr int32_t kDefaultHitTolerance = 4;

// Bits of the host item data's flags word (its second 32-bit word).
constexpr uint32_t kItemGrowsWithText = 0x2000;
constexpr uint32_t kItemNotPlaced = 0x400;
constexpr uint32_t kItemWrapSides = 0x300;
constexpr uint32_t kItemBehindTextBit = 0x8000;
constexpr int kItemFlagsOffset = 4;

uint32_t ItemDataFlags(const void* itemData);
void SetItemDataFlags(void* itemData, uint32_t flags);

// Copies the setup into the host record; 1.
int InstallDrawingHost(const DrawingHostSetup* setup);
// The record as installed (zero before).
const DrawingHostSetup& HostCopySetup();

// Installs a context and page for one entry into the module and puts the
// previous pair back on leaving. Scopes nest strictly.
struct HostContextScope {
    void Enter(DrawContext* context, DrawingPage* page);
    void Leave();
    DrawContext* savedContext = nullptr;
    DrawingPage* savedPage = nullptr;
    bool entered = false;
};
// A scope entered for a block and left when the block ends, however it ends.
struct EnteredHostContext {
    EnteredHostContext(DrawContext* context, DrawingPage* page) { scope.Enter(context, page); }
    ~EnteredHostContext() { scope.Leave(); }
    EnteredHostContext(const EnteredHostContext&) = delete;
    EnteredHostContext& operator=(const EnteredHostContext&) = delete;
    HostContextScope scope;
};

int HostHasContext();
void HostClearContext();
void HostSetContext(DrawContext* context);
DrawContext* HostGetContext();
void HostSetCurrentPage(DrawingPage* page);
DrawingPage* HostGetCurrentPage();
// The names the text engine's earlier callers use.
inline DrawContext* CurrentHostDrawContext() { return HostGetContext(); }
inline DrawingPage* CurrentHostDrawingPage() { return HostGetCurrentPage(); }

uint16_t HostShapeClipboardFormat();
uint16_t HostSecondClipboardFormat();
int32_t HostItemDataSize();
int32_t HostStoredItemDataSize();
int32_t HostControlDataSize();
int32_t HostHitTolerance();

// Diagnostics of the drawing and Office Drawing code: kept silent.
void LogDrawingMessage(const char* format, ...);
void LogDrawingText(const wchar_t* text);
void LogDrawingBytes(const void* bytes, int32_t count);

// The raw send: the callback with the current context (0 without a host).
intptr_t SendHostMessage(int code, intptr_t p, intptr_t q);

// Message codes.
enum HostCode : int {
    kHostInvalidateRect = 1,
    kHostRelayoutItem = 2,
    kHostRedrawDrawingLayer = 3,
    kHostSnapPoints = 4,
    kHostQueryChildAnchor = 5,
    kHostGetItemRect = 6,
    kHostSetItemRect = 7,
    kHostPixelsToDocument = 8,
    kHostPixelSizeToDocument = 9,
    kHostDocumentToPixels = 10,
    kHostDocumentSizeToPixels = 11,
    kHostLoadItemData = 12,
    kHostStoreItemData = 13,
    kHostPointToItemPosition = 14,
    kHostGetWrapSide = 16,
    kHostSetWrapSide = 17,
    kHostIsBehindText = 18,
    kHostSetBehindText = 19,
    kHostInitItemData = 20,
    kHostGetItemSize = 21,
    kHostSetItemSize = 22,
    kHostGetMeasuringDC = 23,
    kHostGetViewWindow = 24,
    kHostIsReadOnly = 25,
    kHostViewHasFocus = 26,
    kHostGetPageArea = 27,
    kHostObjectAtScreenPoint = 28,
    kHostMoveCursorToPoint = 29,
    kHostGetInsertPosition = 30,
    kHostIsObjectOnPage = 32,
    kHostSelectionChanged = 34,
    kHostRecordUndo = 35,
    kHostCreateItem = 36,
    kHostReleaseItem = 37,
    kHostDrawItem = 38,
    kHostDuplicateItem = 39,
    kHostEditItemText = 40,
    kHostApplyItemPlacement = 44,
    kHostApplyItemProperties = 45,
    kHostGetItemTextRect = 46,
    kHostRequestRelayout = 47,
    kHostBeginBatch = 48,
    kHostEndBatch = 49,
    kHostBeginUndoGroup = 50,
    kHostAddItemToUndoGroup = 51,
    kHostCommitUndoGroup = 52,
    kHostQueryItemLinks = 53,
    kHostGetNextLinkedItem = 54,
    kHostGetPreviousLinkedItem = 55,
    kHostSetItemTag = 56,
    kHostGetItemTag = 57,
    kHostLinkItems = 58,
    kHostUnlinkItem = 59,
    kHostIsItemHidden = 61,
    kHostGetItemAnchorPoint = 62,
    kHostGetItemPageSize = 63,
    kHostGetItemTextAreaSize = 64,
    kHostLoadItemFromFile = 65,
    kHostSaveItemToFile = 66,
    kHostReleaseClipboardData = 67,
    kHostGetDocumentPath = 69,
    kHostIsWindowView = 70,
    kHostSelectionDrawn = 71,
    kHostAnchorItemAtCursor = 72,
    kHostKeepItemOnPage = 73,
    kHostIsInlineContext = 74,
    kHostMakeObjectName = 75,
    kHostValidateItemName = 76,
    kHostGetControlItemCount = 78,
    kHostGetControlItems = 79,
    kHostGetLinkedRangeName = 81,
    kHostReadControlData = 83,
    kHostGetControlValueText = 85,
    kHostFormatControlValue = 86,
    kHostGetControlListRect = 93,
    kHostControlAction = 95,
    kHostSetDocumentNotice = 96,
    kHostGetDocumentNotice = 97,
    kHostUsePicturePlaceholders = 98,
    kHostQueryViewMode = 99,
    kHostGetPictureData = 102,
    kHostConvertPictureData = 103,
    kHostRectFromSize = 104,
    kHostShowHiddenObjects = 106,
    kHostPrintHiddenObjects = 107,
    kHostAddTransparentArea = 108,
    kHostIsViewFlagged = 109,
    kHostPlainFormControls = 110,
    kHostIsDocumentFlagged = 111,
    kHostBeginObjectNames = 112,
    kHostEndObjectNames = 113,
};

// One wrapper per code; rectangles and points in document units.
int HostInvalidateRect(const RECT* rect);
int HostRelayoutItem(void* itemData);
int HostRedrawDrawingLayer();
// Bit 31 of the count inverts the document's snap setting.
int HostSnapPoints(POINT* points, int n, bool invertGrid);
int HostQueryChildAnchor(int32_t anchorOut[4], void* itemData);
// 0 on the filtered page and layer; 2 elsewhere or not placed.
int HostGetItemRect(RECT* out, void* itemData);
int HostSetItemRect(const RECT* rect, void* itemData);
int HostPixelsToDocument(POINT* pairs, int n);
int HostPixelSizeToDocument(POINT* pairs, int n);
int HostDocumentToPixels(POINT* pairs, int n);
int HostDocumentSizeToPixels(POINT* pairs, int n);
int HostLoadItemData(const void* stored, void* itemData);
int HostStoreItemData(const void* itemData, void* buffer);
int HostPointToItemPosition(const POINT* point, POINT* out);
uint32_t HostGetWrapSide(void* itemData);
int HostSetWrapSide(uint32_t bits, void* itemData);
int HostIsBehindText(void* itemData);
int HostSetBehindText(int behind, void* itemData);
int HostInitItemData(void* itemData);
int HostGetItemSize(void* itemData, SIZE* out);
int HostSetItemSize(void* itemData, const SIZE* size);
struct DeviceContext;
DeviceContext* HostGetMeasuringDC();
HWND HostGetViewWindow();
int HostIsReadOnly();
int HostViewHasFocus();
int HostGetPageArea(RECT* out);
DrawObject* HostObjectAtScreenPoint(POINT screen);
int HostMoveCursorToPoint(const POINT* point, int n);
int HostGetInsertPosition(POINT* out);
int HostIsObjectOnPage(DrawObject* object);
int HostSelectionChanged();
// Hands one undo action to the host (null: nothing).
int HostRecordUndo(DrawUndoAction* action);
HostItem* HostCreateItem(int kind, const void* renderRecord);
int HostReleaseItem(HostItem* item);
int HostDrawItem(HostItem* item);
HostItem* HostDuplicateItem(HostItem* item);
int HostEditItemText(HostItem* item);
int HostApplyItemPlacement(HostItem* item, const void* renderRecord);
int HostApplyItemProperties(HostItem* item, const void* renderRecord);
int HostGetItemTextRect(HostItem* item, RECT* out);
int HostRequestRelayout();
int HostBeginBatch();
int HostEndBatch();
int HostBeginUndoGroup();
int HostAddItemToUndoGroup(HostItem* item);
int HostCommitUndoGroup();
int HostQueryItemLinks(HostItem* item, int mode);
// kind 2 the next, kind 1 the previous linked item; its tag goes to `tag`.
HostItem* HostGetLinkedItem(HostItem* item, int kind, int* tag);
int HostSetItemTag(HostItem* item, int tag);
int HostGetItemTag(HostItem* item);
int HostLinkItems(HostItem* first, HostItem* second);
int HostUnlinkItem(HostItem* item);
int HostIsItemHidden(HostItem* item);
int HostGetItemAnchorPoint(HostItem* item, POINT* out);
int HostGetItemMaxSize(void* itemData, SIZE* out, bool lessMargins);
int HostReleaseClipboardData();
int HostGetDocumentPath(wchar_t* buffer);
int HostIsWindowView();
int HostSelectionDrawn(int drawn);
int HostAnchorItemAtCursor(void* itemData);
int HostKeepItemOnPage(void* itemData, const SIZE* size);
int HostIsInlineContext();
// `buffer` holds 40 characters.
int HostMakeObjectName(wchar_t* buffer, DrawObject* object);
// Around a run of HostMakeObjectName calls that name only drawing objects:
// the host may read what the rest of the document holds once for the run.
int HostBeginObjectNames();
int HostEndObjectNames();
int HostValidateItemName(const wchar_t* name, DrawObject* object, int showMessage);
int HostGetControlItemCount(const void* source);
int HostGetControlItems(const void* source, void* entries);
int HostGetLinkedRangeName(const void* source, wchar_t* text);
int HostReadControlData(const void* controlData, void* out);
int HostGetControlValueText(const void* controlData, void* out);
int HostFormatControlValue(const void* controlData, void* out);
int HostGetControlListRect(const void* control, RECT* out);
int HostControlAction(const void* control);
int HostSetDocumentNotice(int flag);
int HostGetDocumentNotice();
int HostUsePicturePlaceholders();
int HostQueryViewMode();
// Two-call hand-overs: the buffer (the caller frees it with FreeMem) and
// its size, or null.
uint8_t* HostGetPictureData(intptr_t pictureId, int32_t* size);
uint8_t* HostConvertPictureData(const void* source, int32_t* size);
int HostRectFromSize(RECT* rect, const SIZE* size);
int HostShowHiddenObjects();
int HostPrintHiddenObjects();
int HostAddTransparentArea(const RECT* rect);
int HostIsViewFlagged();
int HostPlainFormControls();
int HostIsDocumentFlagged();

// Items through temporary files: the host writes the item into a file
// that is copied into the stream; a new item is loaded from n bytes.
int HostSaveItemData(OutputStream* out, HostItem* item);
HostItem* HostCreateItemFromData(InputStream* source, int32_t n);

// 1 when the two document points are within `tolerance` device pixels
// (0: the setup's hit tolerance) of each other.
int IsPointNearPoint(POINT a, POINT b, int tolerance);
