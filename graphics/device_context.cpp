/*
 * Wraps each HDC in a shared, reference-counted record that adds unit mapping, quarter turns and
 * stacks of saved states and clip regions. The creators obtain an HDC, hand it to one lookup that
 * finds or makes its record in a linked list, and have a matching release that puts stock objects
 * back before the HDC goes. Drawing code passes logical coordinates, which are turned, scaled and
 * shifted here, so the HDC itself has to keep its default one-to-one mapping. The record holds
 * wanted colours apart from those last set on the HDC, so needless GDI calls can be skipped.
 * Lookups are refused off the main thread, as the list has no lock.
 */
#include "graphics/device_context.h"

#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/thread_roles.h"
#include "docmodel/font_table.h"
#include "graphics/bitmaps.h"
#include "graphics/fonts.h"
#include "graphics/gfx_arith.h"
#include "graphics/pens_brushes.h"
#include "graphics/printer_devices.h"

namespace {

// Head of the doubly linked list of live records. A record stays in it until its last reference is
// dropped.
DeviceContext* gFirst = nullptr;
// Filled once, from the first HDC wrapped that is not a printer's. An x of 0 means not read yet.
DCPair gScreenResolution = {0, 0};

// An odd number of quarter turns swaps the axes, so logical widths run along the device's y axis.
bool IsTurned(const DeviceContext* dc) { return dc->turns == 1 || dc->turns == 3; }

// Takes the program's pen, brush and font out of the HDC, since GDI does not delete a pen or brush
// that is still selected. The selected pointers are cleared with them so that the record and the
// HDC agree.
void SelectStockObjects(DeviceContext* dc) {
    SelectObject(dc->hdc, GetStockObject(SYSTEM_FONT));
    SelectObject(dc->hdc, GetStockObject(NULL_BRUSH));
    SelectObject(dc->hdc, GetStockObject(NULL_PEN));
    dc->selectedBrush = nullptr;
    dc->selectedPen = nullptr;
    dc->selectedFont = nullptr;
    dc->selectedFontSize = 0;
}

// Leaves the record's own links as they were, so this belongs right before the record is freed.
void Unlink(DeviceContext* dc) {
    if (dc->previous)
        dc->previous->next = dc->next;
    else
        gFirst = dc->next;
    if (dc->next) dc->next->previous = dc->previous;
}

// A window's or paint context for the screen: its paint buffers can take
// the screen's pixels in a section.
bool DrawsOnScreen(const DeviceContext* dc) {
    return dc && (dc->kind == kDCWindow || dc->kind == kDCPaint) && GetDeviceCaps(dc->hdc, TECHNOLOGY) == DT_RASDISPLAY;
}

// Builds the HDC, the bitmap and the record in that order, and a failure at any step frees what
// was made before it and returns null. A null dc gives a context compatible with the screen.
DeviceContext* CreateMemoryDC(DeviceContext* dc, int32_t width, int32_t height, bool mono, bool paintBuffer = false) {
    HDC compatible = dc ? dc->hdc : nullptr;
    HDC mem = CreateCompatibleDC(compatible);
    if (!mem) return nullptr;
    HBITMAP bitmap;
    if (mono) {
        bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    } else if (paintBuffer && DrawsOnScreen(dc)) {
        bitmap = CreateScreenBitmap(compatible, width, height);
    } else if (compatible) {
        // The bitmap is made from the source HDC and not from mem: a new memory DC holds a
        // one-pixel monochrome bitmap, and a bitmap compatible with it would be monochrome too.
        bitmap = CreateCompatibleBitmap(compatible, width, height);
    } else {
        HDC screen = GetDC(nullptr);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
    }
    if (!bitmap) {
        DeleteDC(mem);
        return nullptr;
    }
    // Gives null off the main thread as well as when memory runs out, so the bitmap and the HDC
    // are freed here.
    DeviceContext* result = GetDeviceContextForHDC(nullptr, mem, kDCMemory);
    if (!result) {
        DeleteObject(bitmap);
        DeleteDC(mem);
        return nullptr;
    }
    HGDIOBJ previous = SelectObject(mem, bitmap);
    if (!previous || previous == HGDI_ERROR) {
        DeleteDeviceContext(result);
        DeleteObject(bitmap);
        DeleteDC(mem);
        return nullptr;
    }
    // Kept so that release can select it again, as GDI will not delete a bitmap that is still
    // selected in a DC.
    result->previousBitmap = static_cast<HBITMAP>(previous);
    result->ownBitmap = bitmap;
    return result;
}

// Stores the old pair before overwriting it; old may be null. x and y come by value, so the shift
// functions can pass sums built from the very fields being changed.
void SetPair(int32_t* px, int32_t* py, int32_t x, int32_t y, DCPair* old) {
    if (old) *old = {*px, *py};
    *px = x;
    *py = y;
}

}  // namespace

DeviceContext* FirstDeviceContext() { return gFirst; }
DCPair GetScreenResolution() { return gScreenResolution; }

// Finds the record of an HDC or makes one, and returns null for a null HDC, off the main thread or
// when memory runs out. Wrapping an HDC that already has a record adds a reference, and still
// resets its scales, wanted objects and colours for every holder. Origins, turn and saved states
// are left alone. Each successful call needs its own DeleteDeviceContext.
DeviceContext* GetDeviceContextForHDC(HWND window, HDC hdc, int32_t kind) {
    if (!hdc) return nullptr;
    // The contexts and the fonts cached in them are the main thread's: work
    // beside it that needs one is done again there.
    if (IsOffMainThread()) {
        NoteMainThreadNeeded("a device context");
        return nullptr;
    }
    DeviceContext* dc = gFirst;
    while (dc && dc->hdc != hdc) dc = dc->next;
    if (dc) {
        ++dc->refCount;
    } else {
        dc = static_cast<DeviceContext*>(AllocMem(sizeof(DeviceContext)));
        if (!dc) return nullptr;
        // The zeros matter: the code below does not set the turn, the origins, the raster code or
        // the two stacks of a new record.
        memset(dc, 0, sizeof(*dc));
        dc->refCount = 1;
        dc->next = gFirst;
        if (gFirst) gFirst->previous = dc;
        gFirst = dc;
    }
    // A printer's resolution must not pass for the screen's, so a printer HDC leaves the pair
    // unread. If a printer comes first, the scales set below are 0 until
    // CreatePrinterDeviceContext replaces them.
    if (gScreenResolution.x == 0 && kind != kDCPrinter) {
        gScreenResolution = {GetDeviceCaps(hdc, LOGPIXELSX), GetDeviceCaps(hdc, LOGPIXELSY)};
        if (gScreenResolution.x <= 0) gScreenResolution.x = 96;
        if (gScreenResolution.y <= 0) gScreenResolution.y = 96;
    }
    dc->kind = kind;
    dc->hdc = hdc;
    dc->window = window;
    // Equal device and logical scales make one logical unit one device pixel until a caller sets
    // others.
    dc->deviceScaleX = dc->logicalScaleX = gScreenResolution.x;
    dc->deviceScaleY = dc->logicalScaleY = gScreenResolution.y;
    dc->currentPen = GetStockPen(20);
    dc->currentBrush = GetStockBrush(5);
    dc->currentFont = GetStockFont(13);
    dc->selectedBrush = nullptr;
    dc->selectedPen = nullptr;
    // 0xFF reads back as -1 through GetDCBrushOrigin, outside the 0 to 7 that SetDCBrushOrigin
    // stores for origins of 0 and up.
    dc->brushOriginX = dc->brushOriginY = 0xFF;
    // Brings the HDC in line with the selected pointers just cleared.
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    SelectObject(hdc, GetStockObject(NULL_PEN));
    if (kind != kDCPrinter) SelectProgramPalette(hdc);
    SetTextColor(hdc, 0);
    dc->textColour = dc->hdcTextColour = 0;
    // kTransparent in the colour fields stands for the HDC's transparent background mode. Reading
    // the HDC's real state here lets ApplyDCBackColour compare against something true from the
    // first call.
    if (GetBkMode(hdc) == TRANSPARENT)
        dc->backColour = dc->hdcBackColour = kTransparent;
    else
        dc->backColour = dc->hdcBackColour = GetBkColor(hdc);
    return dc;
}

DeviceContext* AttachWindowHDC(HWND window, HDC hdc) { return GetDeviceContextForHDC(window, hdc, kDCWindow); }

// Drops the record but does not release the HDC, which stays with whoever passed it to
// AttachWindowHDC.
void DetachWindowHDC(DeviceContext* dc) {
    if (!dc) return;
    SelectStockObjects(dc);
    ForgetDCInFonts(dc);
    DeleteDeviceContext(dc);
}

DeviceContext* GetWindowDeviceContext(HWND window) {
    HDC hdc = GetDC(window);
    if (!hdc) return nullptr;
    DeviceContext* dc = GetDeviceContextForHDC(window, hdc, kDCWindow);
    if (!dc) ReleaseDC(window, hdc);
    return dc;
}

// GetWindowDC covers the frame and caption as well as the client area. Its HDC goes back through
// ReleaseDC too, so ReleaseWindowDeviceContext serves both kinds.
DeviceContext* GetWindowFrameDeviceContext(HWND window) {
    HDC hdc = GetWindowDC(window);
    if (!hdc) return nullptr;
    DeviceContext* dc = GetDeviceContextForHDC(window, hdc, kDCWindow);
    if (!dc) ReleaseDC(window, hdc);
    return dc;
}

// The window argument is ignored in favour of the one in the record. Returns 0 while other
// references remain, and the HDC is then kept.
int ReleaseWindowDeviceContext(HWND, DeviceContext* dc) {
    if (!dc) return 0;
    // Copied out first, because DeleteDeviceContext may free the record.
    HWND window = dc->window;
    HDC hdc = dc->hdc;
    SelectStockObjects(dc);
    ForgetDCInFonts(dc);
    if (DeleteDeviceContext(dc)) return ReleaseDC(window, hdc);
    return 0;
}

// The paint handler finds the record in the PAINTSTRUCT's hdc member; the
// real HDC goes back there before EndPaint.
DeviceContext* BeginPaintDC(HWND window, PAINTSTRUCT* ps) {
    HDC hdc = BeginPaint(window, ps);
    if (!hdc) return nullptr;
    DeviceContext* dc = GetDeviceContextForHDC(window, hdc, kDCPaint);
    if (!dc) {
        // BeginPaint has succeeded by now and must be paired with EndPaint even though nothing can
        // be drawn.
        EndPaint(window, ps);
        return nullptr;
    }
    // From here to EndPaintDC the member holds a record pointer, so it must not be passed to GDI
    // as an HDC.
    ps->hdc = reinterpret_cast<HDC>(dc);
    return dc;
}

// Call it only after BeginPaintDC returned a record; otherwise the member may still hold a real
// HDC, which would be read as a record here.
void EndPaintDC(HWND window, PAINTSTRUCT* ps) {
    DeviceContext* dc = reinterpret_cast<DeviceContext*>(ps->hdc);
    if (!dc) return;
    ForgetDCInFonts(dc);
    ps->hdc = dc->hdc;
    // Must come before EndPaint, after which the HDC may no longer be used.
    SelectStockObjects(dc);
    EndPaint(window, ps);
    DeleteDeviceContext(dc);
}

DeviceContext* CreateMemoryDeviceContext(DeviceContext* dc, int32_t width, int32_t height) {
    return CreateMemoryDC(dc, width, height, false);
}

DeviceContext* CreatePaintBufferDeviceContext(DeviceContext* dc, int32_t width, int32_t height) {
    return CreateMemoryDC(dc, width, height, false, true);
}

DeviceContext* CreateMonoMemoryDeviceContext(DeviceContext* dc, int32_t width, int32_t height) {
    return CreateMemoryDC(dc, width, height, true);
}

// The bitmap is deselected before it is deleted. The HDC is deleted only when the last reference
// goes.
void ReleaseMemoryDeviceContext(DeviceContext* dc) {
    if (!dc) return;
    HDC hdc = dc->hdc;
    if (dc->previousBitmap) SelectObject(hdc, dc->previousBitmap);
    if (dc->ownBitmap) {
        DeleteObject(dc->ownBitmap);
        dc->ownBitmap = nullptr;
    }
    ForgetDCInFonts(dc);
    SelectStockObjects(dc);
    if (DeleteDeviceContext(dc)) DeleteDC(hdc);
}

// Returns the bitmap, which the caller must then delete, and releases the context. Clearing
// ownBitmap keeps ReleaseMemoryDeviceContext from deleting it.
HBITMAP DetachMemoryBitmap(DeviceContext* dc) {
    if (!dc) return nullptr;
    if (dc->previousBitmap) SelectObject(dc->hdc, dc->previousBitmap);
    HBITMAP bitmap = dc->ownBitmap;
    dc->ownBitmap = nullptr;
    ReleaseMemoryDeviceContext(dc);
    return bitmap;
}

// An information context for a printer text ("name,port"): enough to
// measure on, never to print on.
DeviceContext* CreatePrinterDeviceContext(const wchar_t* printer) {
    if (!printer || !printer[0]) return nullptr;
    wchar_t text[kPrinterTextLength + 1];
    wcsncpy(text, printer, kPrinterTextLength);
    // wcsncpy writes no terminator when the source fills the whole length. A longer printer text
    // is cut off here.
    text[kPrinterTextLength] = 0;
    wchar_t *name, *port;
    SplitDeviceString(text, &name, &port);
    wchar_t driver[66];
    if (!GetPrinterDriverName(name, driver, 66) || !driver[0]) return nullptr;
    HDC hdc = CreateICW(driver, name, port[0] ? port : nullptr, nullptr);
    if (!hdc) return nullptr;
    DeviceContext* dc = GetDeviceContextForHDC(nullptr, hdc, kDCPrinter);
    if (!dc) {
        DeleteDC(hdc);
        return nullptr;
    }
    const int32_t dpiX = GetDeviceCaps(hdc, LOGPIXELSX), dpiY = GetDeviceCaps(hdc, LOGPIXELSY);
    // The lookup has set the screen's resolution. Putting the printer's in both scales keeps the
    // mapping one to one, now in printer pixels.
    SetLogicalScale(dc, dpiX, dpiY, nullptr);
    SetDeviceScale(dc, dpiX, dpiY, nullptr);
    return dc;
}

// Returns 1 when the record was freed and 0 when dc is null or still shared; callers use this to
// decide whether the HDC may go. The HDC itself is not touched.
int DeleteDeviceContext(DeviceContext* dc) {
    if (!dc) return 0;
    if (--dc->refCount > 0) return 0;
    // The font cache must not keep naming this context: a new one made at
    // its address would pass for it and keep the stock font.
    ReleaseMeasureContext(dc);
    Unlink(dc);
    FreeMem(dc->savedStates);
    FreeMem(dc->clipStack);
    FreeMem(dc);
    return 1;
}

// Shift, scale, shift. With logical origin 10, device origin 5, device scale 96 and logical scale
// 48, x = 110 gives 100 * 96 / 48 + 5 = 205. MapXToLogical takes 205 back to 200 * 48 / 96 + 10 =
// 110. Neither applies the turn.
int32_t MapXToDevice(const DeviceContext* dc, int32_t x) {
    return MulDivRound(x - dc->logicalOriginX, dc->deviceScaleX, dc->logicalScaleX) + dc->deviceOriginX;
}
int32_t MapYToDevice(const DeviceContext* dc, int32_t y) {
    return MulDivRound(y - dc->logicalOriginY, dc->deviceScaleY, dc->logicalScaleY) + dc->deviceOriginY;
}
int32_t MapXToLogical(const DeviceContext* dc, int32_t x) {
    return MulDivRound(x - dc->deviceOriginX, dc->logicalScaleX, dc->deviceScaleX) + dc->logicalOriginX;
}
int32_t MapYToLogical(const DeviceContext* dc, int32_t y) {
    return MulDivRound(y - dc->deviceOriginY, dc->logicalScaleY, dc->deviceScaleY) + dc->logicalOriginY;
}

// Takes n points as x, y pairs and changes them in place. The turn comes before the scaling, so
// scales and origins belong to the device's axes. With one turn, (100, 20) becomes (-20, 100) and
// is then mapped.
void MapPointsToDevice(const DeviceContext* dc, int32_t* p, int32_t n) {
    for (int32_t i = 0; i < n; ++i, p += 2) {
        int32_t x = p[0], y = p[1];
        switch (dc->turns) {
            case 1: p[0] = -y; p[1] = x; break;
            case 2: p[0] = -x; p[1] = -y; break;
            case 3: p[0] = y; p[1] = -x; break;
            default: break;
        }
        p[0] = MapXToDevice(dc, p[0]);
        p[1] = MapYToDevice(dc, p[1]);
    }
}

// Undoes MapPointsToDevice in reverse order: first unscale, then turn back. With one turn, an
// unscaled (-20, 100) becomes (100, 20) again.
void MapPointsToLogical(const DeviceContext* dc, int32_t* p, int32_t n) {
    for (int32_t i = 0; i < n; ++i, p += 2) {
        int32_t x = MapXToLogical(dc, p[0]), y = MapYToLogical(dc, p[1]);
        switch (dc->turns) {
            case 1: p[0] = y; p[1] = -x; break;
            case 2: p[0] = -x; p[1] = -y; break;
            case 3: p[0] = -y; p[1] = x; break;
            default: p[0] = x; p[1] = y; break;
        }
    }
}

// Lengths take no origin. On a turned context a logical width lies along the device's y axis and
// so uses the y scales; this shows when the two resolutions differ, as on a 600 by 300 printer.
int32_t LogicalToDeviceWidth(const DeviceContext* dc, int32_t l) {
    return IsTurned(dc) ? MulDivRound(l, dc->deviceScaleY, dc->logicalScaleY)
                        : MulDivRound(l, dc->deviceScaleX, dc->logicalScaleX);
}
int32_t LogicalToDeviceHeight(const DeviceContext* dc, int32_t l) {
    return IsTurned(dc) ? MulDivRound(l, dc->deviceScaleX, dc->logicalScaleX)
                        : MulDivRound(l, dc->deviceScaleY, dc->logicalScaleY);
}
int32_t DeviceToLogicalWidth(const DeviceContext* dc, int32_t l) {
    return IsTurned(dc) ? MulDivRound(l, dc->logicalScaleY, dc->deviceScaleY)
                        : MulDivRound(l, dc->logicalScaleX, dc->deviceScaleX);
}
int32_t DeviceToLogicalHeight(const DeviceContext* dc, int32_t l) {
    return IsTurned(dc) ? MulDivRound(l, dc->logicalScaleX, dc->deviceScaleX)
                        : MulDivRound(l, dc->logicalScaleY, dc->deviceScaleY);
}

// Puts the edges of a rectangle back in order after its corners were turned by n quarters. Use the
// context's turns after mapping to the device and 4 less the turns after mapping to logical units.
// Any n other than 1, 2 or 3 changes nothing.
void NormaliseTurnedRect(RECT* r, int32_t n) {
    auto swap = [](LONG& a, LONG& b) {
        LONG t = a;
        a = b;
        b = t;
    };
    if (n == 1) {
        swap(r->left, r->right);
    } else if (n == 2) {
        swap(r->top, r->bottom);
        swap(r->left, r->right);
    } else if (n == 3) {
        swap(r->top, r->bottom);
    }
}

void OrderPair(int32_t* a, int32_t* b) {
    if (*b < *a) {
        int32_t t = *a;
        *a = *b;
        *b = t;
    }
}

// Returns GetClipBox's region type, with the box in logical units.
int GetClipBoxLogical(DeviceContext* dc, RECT* rect) {
    int type = GetClipBox(dc->hdc, rect);
    // Widens the box by a device pixel on each side, except that a left or top of 0 stays: (0, 10,
    // 200, 100) becomes (0, 9, 201, 101).
    if (rect->left != 0) rect->left -= 1;
    if (rect->top != 0) rect->top -= 1;
    rect->right += 1;
    rect->bottom += 1;
    int32_t p[4] = {rect->left, rect->top, rect->right, rect->bottom};
    MapPointsToLogical(dc, p, 2);
    *rect = {p[0], p[1], p[2], p[3]};
    // With one turn a device x becomes a logical y of -x, so top and bottom arrive swapped, which
    // is what n = 3 puts right.
    NormaliseTurnedRect(rect, int32_t(4 - dc->turns));
    return type;
}

void SetDeviceScale(DeviceContext* dc, int32_t x, int32_t y, DCPair* old) {
    SetPair(&dc->deviceScaleX, &dc->deviceScaleY, x, y, old);
}
void SetLogicalScale(DeviceContext* dc, int32_t x, int32_t y, DCPair* old) {
    SetPair(&dc->logicalScaleX, &dc->logicalScaleY, x, y, old);
}
void SetDeviceOrigin(DeviceContext* dc, int32_t x, int32_t y, DCPair* old) {
    SetPair(&dc->deviceOriginX, &dc->deviceOriginY, x, y, old);
}
void SetLogicalOrigin(DeviceContext* dc, int32_t x, int32_t y, DCPair* old) {
    SetPair(&dc->logicalOriginX, &dc->logicalOriginY, x, y, old);
}
void GetDeviceScale(const DeviceContext* dc, DCPair* out) { *out = {dc->deviceScaleX, dc->deviceScaleY}; }
void GetLogicalScale(const DeviceContext* dc, DCPair* out) { *out = {dc->logicalScaleX, dc->logicalScaleY}; }
void GetDeviceOrigin(const DeviceContext* dc, DCPair* out) { *out = {dc->deviceOriginX, dc->deviceOriginY}; }
void GetLogicalOrigin(const DeviceContext* dc, DCPair* out) { *out = {dc->logicalOriginX, dc->logicalOriginY}; }
void ShiftDeviceOrigin(DeviceContext* dc, int32_t dx, int32_t dy, DCPair* old) {
    SetPair(&dc->deviceOriginX, &dc->deviceOriginY, dc->deviceOriginX + dx, dc->deviceOriginY + dy, old);
}
void ShiftLogicalOrigin(DeviceContext* dc, int32_t dx, int32_t dy, DCPair* old) {
    SetPair(&dc->logicalOriginX, &dc->logicalOriginY, dc->logicalOriginX + dx, dc->logicalOriginY + dy, old);
}

// Angles count 9000 to a quarter turn and fractions are dropped, so 10000 is stored as 1 and reads
// back as 9000. Returns the former angle.
uint32_t SetDCOrientation(DeviceContext* dc, uint32_t angle) {
    uint32_t previous = dc->turns * 9000;
    dc->turns = angle / 9000;
    // The font selected for the former angle is dropped, so it has to be selected again for the
    // new one.
    SelectObject(dc->hdc, GetStockObject(SYSTEM_FONT));
    dc->selectedFont = nullptr;
    dc->selectedFontSize = 0;
    return previous;
}

uint32_t GetDCOrientation(const DeviceContext* dc) { return dc->turns * 9000; }

// Returns the new depth, counted from 1, for use with RestoreDCState, or 0 when memory runs out,
// with nothing changed on the HDC.
int32_t SaveDCState(DeviceContext* dc) {
    auto* grown = static_cast<SavedDCState*>(
        ReallocMem(dc->savedStates, uint32_t(sizeof(SavedDCState) * (dc->savedCount + 1))));
    if (!grown) return 0;
    dc->savedStates = grown;
    // The program's objects leave the HDC before SaveDC, so the state GDI keeps does not hold on
    // to them and matches the null pointers stored in the record.
    if (dc->selectedBrush) {
        SelectObject(dc->hdc, GetStockObject(NULL_BRUSH));
        dc->selectedBrush = nullptr;
    }
    if (dc->selectedPen) {
        SelectObject(dc->hdc, GetStockObject(NULL_PEN));
        dc->selectedPen = nullptr;
    }
    if (dc->selectedFont) {
        SelectObject(dc->hdc, GetStockObject(SYSTEM_FONT));
        dc->selectedFont = nullptr;
    }
    SavedDCState& s = grown[dc->savedCount];
    memset(&s, 0, sizeof(s));
    s.turns = dc->turns;
    s.deviceScaleX = dc->deviceScaleX;
    s.deviceScaleY = dc->deviceScaleY;
    s.deviceOriginX = dc->deviceOriginX;
    s.deviceOriginY = dc->deviceOriginY;
    s.logicalScaleX = dc->logicalScaleX;
    s.logicalScaleY = dc->logicalScaleY;
    s.logicalOriginX = dc->logicalOriginX;
    s.logicalOriginY = dc->logicalOriginY;
    s.currentBrush = dc->currentBrush;
    s.currentPen = dc->currentPen;
    s.currentFont = dc->currentFont;
    s.textColour = dc->textColour;
    s.rasterOp = dc->rasterOp;
    s.selectedBrush = dc->selectedBrush;
    s.selectedPen = dc->selectedPen;
    s.selectedFont = dc->selectedFont;
    s.hdcTextColour = dc->hdcTextColour;
    s.hdcBackColour = dc->hdcBackColour;
    s.brushOriginX = dc->brushOriginX;
    s.uprightEastAsian = dc->uprightEastAsian;
    s.brushOriginY = dc->brushOriginY;
    SaveDC(dc->hdc);
    return ++dc->savedCount;
}

// A positive n is a level that SaveDCState returned; use -1 for the latest. That level and those
// above it are dropped: with three saved, n = 2 restores index 1 and leaves one. Returns 0 for a
// level that does not exist.
int RestoreDCState(DeviceContext* dc, int32_t n) {
    int32_t index = n < 0 ? dc->savedCount - 1 : n - 1;
    if (index < 0 || index >= dc->savedCount) return 0;
    const SavedDCState& s = dc->savedStates[index];
    dc->turns = s.turns;
    dc->deviceScaleX = s.deviceScaleX;
    dc->deviceScaleY = s.deviceScaleY;
    dc->deviceOriginX = s.deviceOriginX;
    dc->deviceOriginY = s.deviceOriginY;
    dc->logicalScaleX = s.logicalScaleX;
    dc->logicalScaleY = s.logicalScaleY;
    dc->logicalOriginX = s.logicalOriginX;
    dc->logicalOriginY = s.logicalOriginY;
    dc->currentBrush = s.currentBrush;
    dc->currentPen = s.currentPen;
    dc->currentFont = s.currentFont;
    dc->textColour = s.textColour;
    dc->rasterOp = s.rasterOp;
    dc->selectedBrush = s.selectedBrush;
    dc->selectedPen = s.selectedPen;
    dc->selectedFont = nullptr;
    dc->selectedFontSize = 0;
    // RestoreDC brings back the HDC's own colours, so the remembered ones must go back with them
    // or the Apply functions would skip needed calls.
    dc->hdcTextColour = s.hdcTextColour;
    dc->hdcBackColour = s.hdcBackColour;
    dc->brushOriginX = s.brushOriginX;
    dc->uprightEastAsian = s.uprightEastAsian;
    dc->brushOriginY = s.brushOriginY;
    // A positive n names the same level in GDI as here only while each SaveDC on this HDC goes
    // through SaveDCState.
    RestoreDC(dc->hdc, n);
    if (index == 0) {
        FreeMem(dc->savedStates);
        dc->savedStates = nullptr;
    } else {
        auto* shrunk = static_cast<SavedDCState*>(ReallocMem(dc->savedStates, uint32_t(sizeof(SavedDCState) * index)));
        // If shrinking fails, the larger block is still valid and stays in use; the count alone
        // decides what is live.
        if (shrunk) dc->savedStates = shrunk;
    }
    dc->savedCount = index;
    return 1;
}

// Records the wanted brush and returns the former one. The HDC and selectedBrush stay as they are.
BrushObject* SetDCBrush(DeviceContext* dc, BrushObject* brush) {
    BrushObject* previous = dc->currentBrush;
    dc->currentBrush = brush;
    return previous;
}

PenObject* SetDCPen(DeviceContext* dc, PenObject* pen) {
    PenObject* previous = dc->currentPen;
    dc->currentPen = pen;
    return previous;
}

// Sets the wanted colour alone; the HDC changes when ApplyDCTextColour is called.
COLORREF SetDCTextColour(DeviceContext* dc, COLORREF colour) {
    COLORREF previous = dc->textColour;
    dc->textColour = colour;
    return previous;
}
COLORREF GetDCTextColour(const DeviceContext* dc) { return dc->textColour; }
COLORREF SetDCBackColour(DeviceContext* dc, COLORREF colour) {
    COLORREF previous = dc->backColour;
    dc->backColour = colour;
    return previous;
}

// kNoColour is drawn as black. The call is skipped when the HDC is known to have the colour, so a
// direct SetTextColor on the HDC would make this comparison wrong.
void ApplyDCTextColour(DeviceContext* dc, COLORREF colour) {
    if (colour == kNoColour) colour = 0;
    if (colour != dc->hdcTextColour) {
        SetTextColor(dc->hdc, colour);
        dc->hdcTextColour = colour;
    }
}

void ApplyDCBackColour(DeviceContext* dc, COLORREF colour) {
    if (colour == dc->hdcBackColour) return;
    if (colour == kTransparent) {
        SetBkMode(dc->hdc, TRANSPARENT);
    } else {
        // The mode needs changing only when leaving transparent; between two solid colours the HDC
        // is opaque already.
        if (dc->hdcBackColour == kTransparent) SetBkMode(dc->hdc, OPAQUE);
        SetBkColor(dc->hdc, colour);
    }
    dc->hdcBackColour = colour;
}

int32_t SetDCRasterOp(DeviceContext* dc, int32_t code) {
    static const int kRop2[4] = {R2_COPYPEN, R2_MASKPEN, R2_MERGEPEN, R2_XORPEN};
    int32_t previous = dc->rasterOp;
    dc->rasterOp = code;
    // Codes outside 0 to 3 are recorded but leave the HDC's drawing mode as it was.
    if (code >= 0 && code < 4) SetROP2(dc->hdc, kRop2[code]);
    return previous;
}

// Bypasses the recorded code, so SetDCRasterOp will still report the earlier one as previous.
void SetDCRasterOpRaw(DeviceContext* dc, int r2) { SetROP2(dc->hdc, r2); }

void SetDCBrushOrigin(DeviceContext* dc, int32_t x, int32_t y, DCPair* old) {
    if (old) GetDCBrushOrigin(dc, old);
    // Origins of 0 and up are kept modulo 8, so 13 becomes 5. Negative ones keep their low byte,
    // which GetDCBrushOrigin reads as signed: -1 is stored as 0xFF and comes back as -1. This
    // round trip holds down to -128.
    dc->brushOriginX = uint8_t(x >= 0 ? (x & 7) : x);
    dc->brushOriginY = uint8_t(y >= 0 ? (y & 7) : y);
}

void GetDCBrushOrigin(const DeviceContext* dc, DCPair* out) {
    *out = {int8_t(dc->brushOriginX), int8_t(dc->brushOriginY)};
}

UINT SetDCTextAlign(DeviceContext* dc, UINT flags) { return SetTextAlign(dc->hdc, flags); }
// The record's selected pointers do not follow this call, so the caller should select the returned
// handle again when done.
HGDIOBJ SelectIntoDC(DeviceContext* dc, HGDIOBJ handle) { return SelectObject(dc->hdc, handle); }
int GetDCCaps(const DeviceContext* dc, int index) { return GetDeviceCaps(dc->hdc, index); }
HDC GetDCHandle(const DeviceContext* dc) { return dc->hdc; }
HWND GetDCWindow(const DeviceContext* dc) { return dc->window; }
bool IsPrinterDC(const DeviceContext* dc) { return dc->kind == kDCPrinter; }
bool IsPrintTargetDC(const DeviceContext* dc) { return dc->kind == kDCPrinter || dc->kind == kDCPrinterLike; }
COLORREF GetNearestDCColour(const DeviceContext* dc, COLORREF colour) { return GetNearestColor(dc->hdc, colour); }

int IntersectClipLogicalRect(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t p[4] = {left, top, right, bottom};
    MapPointsToDevice(dc, p, 2);
    // A turn can swap the corners. At unit scale with one turn, (10, 20, 110, 70) maps to (-20,
    // 10, -70, 110) and is ordered to (-70, 10, -20, 110).
    OrderPair(&p[0], &p[2]);
    OrderPair(&p[1], &p[3]);
    if (p[3] > 32767) {
        RECT box;
        GetClipBoxLogical(dc, &box);
        if (box.bottom < 32767) p[3] = 32767;
    }
    return IntersectClipRect(dc->hdc, p[0], p[1], p[2], p[3]);
}

int ExcludeClipLogicalRect(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t p[4] = {left, top, right, bottom};
    MapPointsToDevice(dc, p, 2);
    return ExcludeClipRect(dc->hdc, p[0], p[1], p[2], p[3]);
}

// The region is in device units, as GDI expects; no mapping is applied to it.
int SelectClipRegion(DeviceContext* dc, HRGN region) { return SelectClipRgn(dc->hdc, region); }
int ExtSelectClipRegion(DeviceContext* dc, HRGN region, int mode) { return ExtSelectClipRgn(dc->hdc, region, mode); }
int ExcludeUpdateRegion(DeviceContext* dc, HWND window) { return ExcludeUpdateRgn(dc->hdc, window); }

// Returns the new depth, or 0 on failure. After a failure do not call PopClipRegion, which would
// take an earlier caller's entry.
int32_t PushClipRegion(DeviceContext* dc) {
    auto* grown = static_cast<HRGN*>(ReallocMem(dc->clipStack, uint32_t(sizeof(HRGN) * (dc->clipCount + 1))));
    if (!grown) return 0;
    dc->clipStack = grown;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region) return 0;
    // No clip region on the HDC is kept as none, so that popping it clips nothing.
    if (GetClipRgn(dc->hdc, region) != 1) {
        DeleteObject(region);
        region = nullptr;
    }
    grown[dc->clipCount] = region;
    return ++dc->clipCount;
}

int PopClipRegion(DeviceContext* dc) {
    if (dc->clipCount <= 0) return 0;
    HRGN region = dc->clipStack[dc->clipCount - 1];
    // GDI copies the region it is given, so ours can be deleted right after. A null region removes
    // the clipping.
    SelectClipRgn(dc->hdc, region);
    if (region) DeleteObject(region);
    if (--dc->clipCount == 0) {
        FreeMem(dc->clipStack);
        dc->clipStack = nullptr;
    }
    return 1;
}

// Tests whether any part of the logical rectangle lies inside the HDC's clip region. The corners
// are put in order after mapping, as a turn may swap them.
BOOL IsLogicalRectVisible(DeviceContext* dc, const RECT* rect) {
    int32_t p[4] = {rect->left, rect->top, rect->right, rect->bottom};
    MapPointsToDevice(dc, p, 2);
    OrderPair(&p[0], &p[2]);
    OrderPair(&p[1], &p[3]);
    RECT r = {p[0], p[1], p[2], p[3]};
    return RectVisible(dc->hdc, &r);
}
