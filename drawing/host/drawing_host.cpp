/*
 * Forwards requests of the drawing layer to the program around it through one callback that takes
 * a code and two pointer-sized arguments. InstallDrawingHost must supply the callback first; until
 * then requests answer 0 or null. The wrappers pack their arguments and go through SendRaw, which
 * adds the current context from the shared gHost record. HostContextScope swaps that context and
 * the page for a while and puts the old ones back. Item contents and picture bytes cross the
 * boundary through temporary files or a size-then-data pair of calls.
 */
#include "drawing/host/drawing_host.h"
#include "drawing/host/host_item_data.h"

#include <cstdlib>
#include <cstring>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "base/paths.h"
#include "drawing/draw_undo.h"

namespace {

struct DrawingHost {
    DrawingHostSetup setup;
    DrawContext* context;
    DrawingPage* page;
};
// Shared by the whole program and without a lock, so calls from several threads need outside
// ordering. It starts zeroed, which means no callback, context or page.
DrawingHost gHost = {};

// Codes that pass a null user data and work without a context.
bool SentWithoutContext(int code) {
    return code == kHostObjectAtScreenPoint || code == kHostReleaseItem || code == kHostReleaseClipboardData;
}

// Pointers travel as integers, so the receiver of each code must know which argument is an address
// and of what type.
intptr_t Ptr(const void* p) { return reinterpret_cast<intptr_t>(p); }

// Declared ahead because Send needs it. Answers that are pointers must use SendRaw directly: Send
// narrows to int, which would cut a 64-bit address in half.
intptr_t SendRaw(int code, intptr_t p, intptr_t q);
// The answer of a code that answers with an int.
int Send(int code, intptr_t p, intptr_t q) { return int(SendRaw(code, p, q)); }

}  // namespace

uint32_t ItemDataFlags(const void* itemData) {
    return itemData ? static_cast<const HostItemData*>(itemData)->flags : 0;
}

// Replaces the whole flag word; to change one bit, read the others with ItemDataFlags first and
// pass them back.
void SetItemDataFlags(void* itemData, uint32_t flags) {
    if (itemData) static_cast<HostItemData*>(itemData)->flags = flags;
}

// The setup is copied, so the caller's record may go afterwards. A null setup keeps the installed
// one and still answers 1.
int InstallDrawingHost(const DrawingHostSetup* setup) {
    if (setup) gHost.setup = *setup;
    return 1;
}

// Returns a reference to the live record, so a later InstallDrawingHost shows through it.
const DrawingHostSetup& HostCopySetup() { return gHost.setup; }

// The scope holds one saved pair, so nesting needs a separate scope object for each level, left in
// reverse order. Entering the same one twice would overwrite the outer context with the inner.
void HostContextScope::Enter(DrawContext* context, DrawingPage* page) {
    savedContext = gHost.context;
    savedPage = gHost.page;
    gHost.context = context;
    gHost.page = page;
    entered = true;
}

// The entered flag makes a second Leave harmless: without it, a repeated call would put back an
// old context over one set since.
void HostContextScope::Leave() {
    if (!entered) return;
    gHost.context = savedContext;
    gHost.page = savedPage;
    entered = false;
}

int HostHasContext() { return gHost.context ? 1 : 0; }
// Clears the page together with the context, whereas HostSetContext changes the context and leaves
// the page as it is.
void HostClearContext() {
    gHost.context = nullptr;
    gHost.page = nullptr;
}
void HostSetContext(DrawContext* context) { gHost.context = context; }
DrawContext* HostGetContext() { return gHost.context; }
void HostSetCurrentPage(DrawingPage* page) { gHost.page = page; }
DrawingPage* HostGetCurrentPage() { return gHost.page; }

// This and the following getters read the installed setup directly, without a message, so they
// work without a context and give 0 before installation.
uint16_t HostShapeClipboardFormat() { return gHost.setup.shapeClipboardFormat; }
uint16_t HostSecondClipboardFormat() { return gHost.setup.secondClipboardFormat; }
int32_t HostItemDataSize() { return gHost.setup.hostItemDataSize; }
int32_t HostStoredItemDataSize() { return gHost.setup.storedItemDataSize; }
int32_t HostControlDataSize() { return gHost.setup.controlDataSize; }
int32_t HostHitTolerance() { return gHost.setup.hitTolerance; }

// The logging calls discard their arguments, but the caller still evaluates them, so side effects
// in an argument do happen.
void LogDrawingMessage(const char*, ...) {}
void LogDrawingText(const wchar_t*) {}
void LogDrawingBytes(const void*, int32_t) {}

namespace {
// The one place where the callback is called. Apart from the codes named in SentWithoutContext,
// the current context is passed even when it is null; wrappers that must not run without one check
// it themselves.
intptr_t SendRaw(int code, intptr_t p, intptr_t q) {
    if (!gHost.setup.callback) return 0;
    return gHost.setup.callback(SentWithoutContext(code) ? nullptr : gHost.context, code, p, q);
}
}  // namespace

intptr_t SendHostMessage(int code, intptr_t p, intptr_t q) { return SendRaw(code, p, q); }

int HostInvalidateRect(const RECT* rect) { return Send(kHostInvalidateRect, Ptr(rect), 30); }
int HostRelayoutItem(void* itemData) { return Send(kHostRelayoutItem, Ptr(itemData), 30); }
int HostRedrawDrawingLayer() { return Send(kHostRedrawDrawingLayer, 0, 0); }
// Packs count and flag into one argument: 2 points with invertGrid give 0x80000002. The step
// through int32_t sign-extends that on 64-bit builds, so the receiver should look at the low 32
// bits. The count has to stay below 0x80000000 to keep clear of the flag.
int HostSnapPoints(POINT* points, int n, bool invertGrid) {
    const uint32_t q = uint32_t(n) | (invertGrid ? 0x80000000u : 0u);
    return Send(kHostSnapPoints, Ptr(points), intptr_t(int32_t(q)));
}
int HostQueryChildAnchor(int32_t anchorOut[4], void* itemData) {
    return Send(kHostQueryChildAnchor, Ptr(anchorOut), Ptr(itemData));
}
int HostGetItemRect(RECT* out, void* itemData) { return Send(kHostGetItemRect, Ptr(out), Ptr(itemData)); }
int HostSetItemRect(const RECT* rect, void* itemData) {
    return Send(kHostSetItemRect, Ptr(rect), Ptr(itemData));
}
// The four conversions work in place on the caller's array, and n counts POINT entries:
// IsPointNearPoint passes 2 for its two points.
int HostPixelsToDocument(POINT* pairs, int n) { return Send(kHostPixelsToDocument, Ptr(pairs), n); }
int HostPixelSizeToDocument(POINT* pairs, int n) { return Send(kHostPixelSizeToDocument, Ptr(pairs), n); }
int HostDocumentToPixels(POINT* pairs, int n) { return Send(kHostDocumentToPixels, Ptr(pairs), n); }
int HostDocumentSizeToPixels(POINT* pairs, int n) {
    return Send(kHostDocumentSizeToPixels, Ptr(pairs), n);
}
int HostLoadItemData(const void* stored, void* itemData) {
    return Send(kHostLoadItemData, Ptr(stored), Ptr(itemData));
}
int HostStoreItemData(const void* itemData, void* buffer) {
    return Send(kHostStoreItemData, Ptr(itemData), Ptr(buffer));
}
int HostPointToItemPosition(const POINT* point, POINT* out) {
    return Send(kHostPointToItemPosition, Ptr(point), Ptr(out));
}
// The side comes back through the pointer and the answer itself is ignored. Starting at 0 gives a
// defined result when the callback writes nothing.
uint32_t HostGetWrapSide(void* itemData) {
    int32_t side = 0;
    SendRaw(kHostGetWrapSide, Ptr(&side), Ptr(itemData));
    return uint32_t(side);
}
int HostSetWrapSide(uint32_t bits, void* itemData) {
    return Send(kHostSetWrapSide, intptr_t(bits), Ptr(itemData));
}
int HostIsBehindText(void* itemData) { return Send(kHostIsBehindText, Ptr(itemData), 0); }
int HostSetBehindText(int behind, void* itemData) {
    return Send(kHostSetBehindText, behind ? 1 : 0, Ptr(itemData));
}
int HostInitItemData(void* itemData) { return Send(kHostInitItemData, Ptr(itemData), 0); }
int HostGetItemSize(void* itemData, SIZE* out) { return Send(kHostGetItemSize, Ptr(itemData), Ptr(out)); }
int HostSetItemSize(void* itemData, const SIZE* size) {
    return Send(kHostSetItemSize, Ptr(itemData), Ptr(size));
}
DeviceContext* HostGetMeasuringDC() {
    return reinterpret_cast<DeviceContext*>(SendRaw(kHostGetMeasuringDC, 0, 0));
}
HWND HostGetViewWindow() { return reinterpret_cast<HWND>(SendRaw(kHostGetViewWindow, 0, 0)); }
int HostIsReadOnly() { return Send(kHostIsReadOnly, 0, 0); }
int HostViewHasFocus() { return Send(kHostViewHasFocus, 0, 0); }
int HostGetPageArea(RECT* out) { return Send(kHostGetPageArea, Ptr(out), 0); }
// The address sent is that of the by-value parameter, so it is valid only during the call and must
// not be kept by the receiver.
DrawObject* HostObjectAtScreenPoint(POINT screen) {
    return reinterpret_cast<DrawObject*>(SendRaw(kHostObjectAtScreenPoint, Ptr(&screen), 0));
}
int HostMoveCursorToPoint(const POINT* point, int n) { return Send(kHostMoveCursorToPoint, Ptr(point), n); }
int HostGetInsertPosition(POINT* out) { return Send(kHostGetInsertPosition, Ptr(out), 0); }
int HostIsObjectOnPage(DrawObject* object) { return Send(kHostIsObjectOnPage, Ptr(object), 0); }
int HostSelectionChanged() { return Send(kHostSelectionChanged, 0, 0); }

// Holds a reference across the call so that the action outlives whatever the receiver does with
// it. After the release the action may be gone unless the receiver or the caller holds a reference
// of its own.
int HostRecordUndo(DrawUndoAction* action) {
    if (!action) return 0;
    action->AddRef();
    const int name = action->Name();
    // The three listed names are sent as kind 2 and others as kind 1: 25090 gives 2, 25091 gives
    // 1.
    const int kind = (name == 25090 || name == 25092 || name == 25106) ? 2 : 1;
    const int answer = Send(kHostRecordUndo, kind, Ptr(action));
    action->Release(1);
    return answer;
}

// Only the low 16 bits of kind are sent, so 0x10001 arrives as 1 and -1 as 65535.
HostItem* HostCreateItem(int kind, const void* renderRecord) {
    return reinterpret_cast<HostItem*>(SendRaw(kHostCreateItem, kind & 0xFFFF, Ptr(renderRecord)));
}
int HostReleaseItem(HostItem* item) { return Send(kHostReleaseItem, Ptr(item), 0); }
int HostDrawItem(HostItem* item) { return Send(kHostDrawItem, Ptr(item), 0); }
HostItem* HostDuplicateItem(HostItem* item) {
    return reinterpret_cast<HostItem*>(SendRaw(kHostDuplicateItem, Ptr(item), 0));
}
int HostEditItemText(HostItem* item) { return Send(kHostEditItemText, Ptr(item), 0); }
int HostApplyItemPlacement(HostItem* item, const void* renderRecord) {
    return Send(kHostApplyItemPlacement, Ptr(item), Ptr(renderRecord));
}
int HostApplyItemProperties(HostItem* item, const void* renderRecord) {
    return Send(kHostApplyItemProperties, Ptr(item), Ptr(renderRecord));
}
int HostGetItemTextRect(HostItem* item, RECT* out) {
    return Send(kHostGetItemTextRect, Ptr(item), Ptr(out));
}
int HostRequestRelayout() { return Send(kHostRequestRelayout, 0, 0); }
int HostBeginBatch() { return Send(kHostBeginBatch, 0, 0); }
int HostEndBatch() { return Send(kHostEndBatch, 0, 0); }
int HostBeginUndoGroup() { return Send(kHostBeginUndoGroup, 0, 0); }
int HostAddItemToUndoGroup(HostItem* item) { return Send(kHostAddItemToUndoGroup, Ptr(item), 0); }
int HostCommitUndoGroup() { return Send(kHostCommitUndoGroup, 0, 0); }
int HostQueryItemLinks(HostItem* item, int mode) { return Send(kHostQueryItemLinks, Ptr(item), mode); }
// Kind 1 asks for the previous item and 2 for the next; other kinds return null without a message
// and leave tag untouched. The item arrives through the pointer, while the answer goes to tag, so
// a null result can still come with a tag.
HostItem* HostGetLinkedItem(HostItem* item, int kind, int* tag) {
    int code = kind == 2 ? kHostGetNextLinkedItem : kind == 1 ? kHostGetPreviousLinkedItem : 0;
    if (!code) return nullptr;
    HostItem* linked = nullptr;
    const int answer = Send(code, Ptr(item), Ptr(&linked));
    if (tag) *tag = answer;
    return linked;
}
int HostSetItemTag(HostItem* item, int tag) {
    if (!item) return 0;
    return Send(kHostSetItemTag, Ptr(item), tag);
}
int HostGetItemTag(HostItem* item) { return Send(kHostGetItemTag, Ptr(item), 0); }
// Checks the context here because SendRaw would pass a null one on. The items themselves are not
// checked, unlike in HostUnlinkItem.
int HostLinkItems(HostItem* first, HostItem* second) {
    if (!gHost.context) return 0;
    return Send(kHostLinkItems, Ptr(first), Ptr(second));
}
int HostUnlinkItem(HostItem* item) {
    if (!gHost.context || !item) return 0;
    return Send(kHostUnlinkItem, Ptr(item), 0);
}
int HostIsItemHidden(HostItem* item) { return Send(kHostIsItemHidden, Ptr(item), 0); }
// The result 1 says only that a context was set; the callback's own answer is dropped, so give out
// a defined value beforehand.
int HostGetItemAnchorPoint(HostItem* item, POINT* out) {
    if (!gHost.context) return 0;
    SendRaw(kHostGetItemAnchorPoint, Ptr(item), Ptr(out));
    return 1;
}
int HostGetItemMaxSize(void* itemData, SIZE* out, bool lessMargins) {
    return Send(lessMargins ? kHostGetItemTextAreaSize : kHostGetItemPageSize, Ptr(itemData), Ptr(out));
}
int HostReleaseClipboardData() { return Send(kHostReleaseClipboardData, 0, 0); }
// Emptied before the call, so the caller reads an empty path when nothing is written. No capacity
// is sent, so the buffer must be large enough for what the receiver writes.
int HostGetDocumentPath(wchar_t* buffer) {
    if (!buffer) return 0;
    buffer[0] = 0;
    return Send(kHostGetDocumentPath, Ptr(buffer), 0);
}
int HostIsWindowView() { return Send(kHostIsWindowView, 0, 0); }
int HostSelectionDrawn(int drawn) { return Send(kHostSelectionDrawn, drawn ? 1 : 0, 0); }
int HostAnchorItemAtCursor(void* itemData) { return Send(kHostAnchorItemAtCursor, Ptr(itemData), 0); }
int HostKeepItemOnPage(void* itemData, const SIZE* size) {
    return Send(kHostKeepItemOnPage, Ptr(itemData), Ptr(size));
}
int HostIsInlineContext() { return Send(kHostIsInlineContext, 0, 0); }
int HostMakeObjectName(wchar_t* buffer, DrawObject* object) {
    if (!buffer) return 0;
    return Send(kHostMakeObjectName, Ptr(buffer), Ptr(object));
}
int HostBeginObjectNames() { return Send(kHostBeginObjectNames, 0, 0); }
int HostEndObjectNames() { return Send(kHostEndObjectNames, 0, 0); }
// Three values have to fit two arguments, so name and object travel in a local pair, in that
// order. It lives on the stack and ends with the call.
int HostValidateItemName(const wchar_t* name, DrawObject* object, int showMessage) {
    struct {
        const wchar_t* name;
        DrawObject* object;
    } pair = {name, object};
    return Send(kHostValidateItemName, Ptr(&pair), showMessage);
}
int HostGetControlItemCount(const void* source) { return Send(kHostGetControlItemCount, Ptr(source), 0); }
int HostGetControlItems(const void* source, void* entries) {
    return Send(kHostGetControlItems, Ptr(source), Ptr(entries));
}
int HostGetLinkedRangeName(const void* source, wchar_t* text) {
    return Send(kHostGetLinkedRangeName, Ptr(source), Ptr(text));
}
int HostReadControlData(const void* controlData, void* out) {
    return Send(kHostReadControlData, Ptr(controlData), Ptr(out));
}
int HostGetControlValueText(const void* controlData, void* out) {
    return Send(kHostGetControlValueText, Ptr(controlData), Ptr(out));
}
int HostFormatControlValue(const void* controlData, void* out) {
    return Send(kHostFormatControlValue, Ptr(controlData), Ptr(out));
}
int HostGetControlListRect(const void* control, RECT* out) {
    return Send(kHostGetControlListRect, Ptr(control), Ptr(out));
}
int HostControlAction(const void* control) { return Send(kHostControlAction, Ptr(control), 0); }
int HostSetDocumentNotice(int flag) { return Send(kHostSetDocumentNotice, flag ? 1 : 0, 0); }
int HostGetDocumentNotice() { return Send(kHostGetDocumentNotice, 0, 0); }
int HostUsePicturePlaceholders() { return Send(kHostUsePicturePlaceholders, 0, 0); }
int HostQueryViewMode() { return Send(kHostQueryViewMode, 0, 0); }

namespace {

// Asks for the size with a null buffer, then for the bytes.
uint8_t* TwoCallHandOver(int code, bool bufferInP, intptr_t argument, int32_t* size) {
    // Set to 0 first, so that on every null return the size reads 0 as well.
    if (size) *size = 0;
    // The null argument marks the size request; bufferInP tells which of the two places the code
    // expects the buffer in. An answer of 0 or below means there is nothing to fetch.
    const int n = bufferInP ? Send(code, 0, argument) : Send(code, argument, 0);
    if (n <= 0) return nullptr;
    auto* buffer = static_cast<uint8_t*>(AllocMem(uint32_t(n)));
    if (!buffer) return nullptr;
    if (size) *size = n;
    // The second answer is not looked at: the receiver must fill exactly the number of bytes it
    // announced. The buffer comes from AllocMem and passes to the caller.
    if (bufferInP)
        SendRaw(code, Ptr(buffer), argument);
    else
        SendRaw(code, argument, Ptr(buffer));
    return buffer;
}

}  // namespace

uint8_t* HostGetPictureData(intptr_t pictureId, int32_t* size) {
    return TwoCallHandOver(kHostGetPictureData, false, pictureId, size);
}
uint8_t* HostConvertPictureData(const void* source, int32_t* size) {
    return TwoCallHandOver(kHostConvertPictureData, true, Ptr(source), size);
}
int HostRectFromSize(RECT* rect, const SIZE* size) { return Send(kHostRectFromSize, Ptr(rect), Ptr(size)); }
int HostShowHiddenObjects() { return Send(kHostShowHiddenObjects, 0, 0); }
int HostPrintHiddenObjects() { return Send(kHostPrintHiddenObjects, 0, 0); }
int HostAddTransparentArea(const RECT* rect) { return Send(kHostAddTransparentArea, Ptr(rect), 0); }
int HostIsViewFlagged() { return Send(kHostIsViewFlagged, 0, 0); }
int HostPlainFormControls() { return Send(kHostPlainFormControls, 0, 0); }
int HostIsDocumentFlagged() { return Send(kHostIsDocumentFlagged, 1, 0); }

// The callback writes an item to a named file, so the bytes take a detour through a temporary file
// into the stream. Their number is not written; whoever reads them back with
// HostCreateItemFromData has to know it.
int HostSaveItemData(OutputStream* out, HostItem* item) {
    wchar_t path[MAX_PATH + 1] = {};
    if (!MakeTempFileName(L"qlv", path)) return 0;
    SendRaw(kHostSaveItemToFile, Ptr(path), Ptr(item));
    FileObject* file = FileOpen(path, L"rb");
    if (!file) return 1;
    // The character is kept as int32_t because the end is reported as a negative value; narrowed
    // to a byte too early, it could not be told from 255.
    for (int32_t c = FileGetChar(file); c >= 0; c = FileGetChar(file)) {
        const uint8_t byte = uint8_t(c);
        if (out) out->Write(&byte, 1);
    }
    // Closed before removal, since Windows normally refuses to delete a file that is still open.
    FileClose(file);
    RemoveFile(path);
    return 1;
}

HostItem* HostCreateItemFromData(InputStream* source, int32_t n) {
    wchar_t path[MAX_PATH + 1] = {};
    // The arguments are tested before a temporary name is made, so bad input leaves nothing to
    // remove.
    if (!source || n < 0 || !MakeTempFileName(L"qlv", path)) return nullptr;
    FileObject* file = FileOpen(path, L"wb");
    if (!file) {
        RemoveFile(path);
        return nullptr;
    }
    for (int32_t i = 0; i < n; ++i) {
        uint8_t byte = 0;
        if (!source->Read(&byte, 1)) break;  // the stream holds fewer bytes than it said
        FilePutChar(byte, file);
    }
    // Must come before the load message, so that buffered bytes have reached the file when the
    // receiver opens it by name.
    FileClose(file);
    // The empty item is created first and then filled from the file. The answer to the load is not
    // examined, so a returned item does not prove that its contents were read; without an item the
    // file is still removed.
    HostItem* item = HostCreateItem(1, nullptr);
    if (item) SendRaw(kHostLoadItemFromFile, Ptr(path), Ptr(item));
    RemoveFile(path);
    return item;
}

// Compares in pixels, so the tolerance looks the same at any zoom. A tolerance of 0 stands for the
// installed one, and a negative one matches nothing.
int IsPointNearPoint(POINT a, POINT b, int tolerance) {
    if (tolerance == 0) tolerance = gHost.setup.hitTolerance;
    POINT pairs[2] = {a, b};
    HostDocumentToPixels(pairs, 2);
    // Widened to 64 bits before subtracting, since the difference of two 32-bit coordinates, and
    // still more its square, can overflow 32 bits.
    const int64_t dx = int64_t(pairs[0].x) - pairs[1].x, dy = int64_t(pairs[0].y) - pairs[1].y;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    // Each axis may differ by half the tolerance at most: with 6, a distance of 3 pixels passes
    // and 4 does not. Doubling the distance instead of halving the tolerance keeps odd values
    // exact.
    if (2 * adx > tolerance || 2 * ady > tolerance) return 0;
    return dx * dx + dy * dy <= int64_t(tolerance) * tolerance ? 1 : 0;
}
