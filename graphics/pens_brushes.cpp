/*
 * Keeps pens and brushes as objects that pair a recipe with a Windows handle, and selects them
 * into device contexts. A pen gets its handle when ApplyDCPen first needs it, a brush as soon as
 * it is made. Numbered stock objects are made on demand and cached in two shared arrays. Since
 * contexts point at these objects, updating or destroying one walks the list from
 * FirstDeviceContext, so that no handle is deleted while a listed context is still recorded as
 * using it.
 */
#include "graphics/pens_brushes.h"

#include <cstring>

#include "base/memory.h"
#include "graphics/bitmaps.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/gfx_arith.h"
#include "services/application_record.h"

namespace {

// Pens and brushes share one range of numbers, 0 to 50, but each kind has its own array, and many
// numbers exist for one kind only.
constexpr int kStockCount = 51;
PenObject* gStockPens[kStockCount];
BrushObject* gStockBrushes[kStockCount];
HBITMAP gCheckerBitmap;
HBITMAP gGridBitmap;
HBITMAP gTextures[2];  // brushes 14 and 15
// The single brush of GetPatternBrush, with the back colour it was last asked for.
BrushObject* gPatternBrush;
COLORREF gPatternBack;

HBITMAP MakeMonoBitmap(const uint8_t rows[8]) {
    uint16_t words[8];
    for (int i = 0; i < 8; ++i) words[i] = rows[i];  // rows are word-aligned
    return CreateBitmap(8, 8, 1, 1, words);
}

// Made on first use and shared by stock brushes 0, 13, 36 and 40 and the pattern brush, so it must
// outlive them all.
HBITMAP CheckerBitmap() {
    if (!gCheckerBitmap) {
        const uint8_t rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        gCheckerBitmap = MakeMonoBitmap(rows);
    }
    return gCheckerBitmap;
}

HBITMAP GridBitmap() {
    if (!gGridBitmap) {
        const uint8_t rows[8] = {0x33, 0xFF, 0xFF, 0x33, 0x33, 0x33, 0x33, 0x33};
        gGridBitmap = MakeMonoBitmap(rows);
    }
    return gGridBitmap;
}

// Colours are written blue, green, red: 0xD54600 is red 0, green 0x46, blue 0xD5.
COLORREF ThemeColourA() {
    int code = App().themeColour;
    return code == 3 ? 0xD54600 : code == 2 ? 0x0A5499 : 0xBD9E7B;
}
COLORREF ThemeColourB() { return App().themeColour == 2 ? 0x0A5499 : 0xD54600; }

// The numbers here must agree with IsSystemColourPen, which decides whether GetStockPen comes this
// way.
COLORREF SysColourOfPen(int n) {
    switch (n) {
        case 24: return GetSysColorOrNone(COLOR_GRAYTEXT);
        case 25: return GetSysColorOrNone(COLOR_BTNTEXT);
        case 26: return GetSysColorOrNone(COLOR_WINDOWTEXT);
        case 27: return GetSysColorOrNone(COLOR_WINDOW);
        case 28: return GetSysColorOrNone(COLOR_BTNSHADOW);
        case 29: return GetSysColorOrNone(COLOR_BTNHIGHLIGHT);
        case 30: return GetSysColorOrNone(COLOR_BTNFACE);
        case 31: return GetSysColorOrNone(COLOR_WINDOWFRAME);
        case 32: return GetSysColorOrNone(COLOR_MENUTEXT);
        case 33: return GetSysColorOrNone(COLOR_HIGHLIGHTTEXT);
        case 48: return ThemeColourA();
        case 50: return ThemeColourB();
        default: return kNoColour;
    }
}

bool IsSystemColourPen(int n) { return (n >= 24 && n <= 33) || n == 48 || n == 50; }
bool IsSystemColourBrush(int n) {
    return (n >= 7 && n <= 19) || (n >= 34 && n <= 37) || n == 39 || n == 40 || n == 47 || n == 49;
}

// A 16 by 16 texture over the button face, with the cell of the UI bitmap
// at x 0 and the given row combined in when the cell devices exist.
HBITMAP MakeTexture(int row) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateScreenBitmap(screen, 16, 16);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    // Either of the two can fail alone, so each is released by itself.
    if (!bitmap || !mem) {
        if (bitmap) DeleteObject(bitmap);
        if (mem) DeleteDC(mem);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(mem, bitmap);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    RECT all = {0, 0, 16, 16};
    FillRect(mem, &all, face);
    const ApplicationRecord& app = App();
    if (app.uiMaskDC && app.uiBitmapDC) {
        HGDIOBJ oldBrush = SelectObject(mem, face);
        // MERGECOPY combines the mask with the selected face brush: the button colour stays where
        // the mask is white, and black is left elsewhere. SRCPAINT then adds the picture into the
        // black part, so the two calls cannot change places.
        BitBlt(mem, 0, 0, 16, 16, app.uiMaskDC, 0, row, MERGECOPY);
        BitBlt(mem, 0, 0, 16, 16, app.uiBitmapDC, 0, row, SRCPAINT);
        SelectObject(mem, oldBrush);
    }
    // The brush was deselected above and the bitmap is deselected next, because Windows does not
    // delete a selected object and the bitmap must be free for use in a pattern brush.
    DeleteObject(face);
    SelectObject(mem, old);
    DeleteDC(mem);
    return bitmap;
}

// Gives the recipe for a system-coloured brush from the colours of the moment. In the two-colour
// patterns the first colour is drawn for 0 bits and the second for 1 bits, which ApplyDCBrush
// arranges through the text and back colours.
BrushSpec SystemBrushSpec(int n) {
    auto solid = [](COLORREF c) { return BrushSpec{kBrushSolid, c, 0, 0xFFFFFF}; };
    auto checker = [](COLORREF c, COLORREF back) {
        return BrushSpec{kBrushPattern, c, reinterpret_cast<uintptr_t>(CheckerBitmap()), back};
    };
    switch (n) {
        case 7: return solid(GetSysColorOrNone(COLOR_APPWORKSPACE));
        case 8:
        case 12: return solid(GetSysColorOrNone(COLOR_WINDOW));
        case 9: return solid(GetSysColorOrNone(COLOR_BTNFACE));
        case 10: return solid(GetSysColorOrNone(COLOR_BTNSHADOW));
        case 11: return solid(GetSysColorOrNone(COLOR_BTNHIGHLIGHT));
        case 13: {
            COLORREF bar = GetSysColorOrNone(COLOR_SCROLLBAR);
            // A scroll bar colour equal to the window or button face would not stand out, so a
            // checker of face and highlight takes its place.
            if (bar == GetSysColorOrNone(COLOR_WINDOW) || bar == GetSysColorOrNone(COLOR_BTNFACE))
                return checker(GetSysColorOrNone(COLOR_BTNFACE), GetSysColorOrNone(COLOR_BTNHIGHLIGHT));
            return solid(bar);
        }
        case 14:
        case 15: {
            // The texture is kept after the first call with the button colour of that time; only
            // DropTexture makes the next call draw it afresh.
            HBITMAP& texture = gTextures[n - 14];
            if (!texture) texture = MakeTexture(n == 14 ? 0 : 24);
            return BrushSpec{kBrushPattern, 0, reinterpret_cast<uintptr_t>(texture), 0xFFFFFF};
        }
        case 16: return solid(GetSysColorOrNone(COLOR_WINDOWFRAME));
        case 17:
        case 37: return solid(GetSysColorOrNone(COLOR_WINDOWTEXT));
        case 18: return solid(GetSysColorOrNone(COLOR_ACTIVECAPTION));
        case 19: return solid(GetSysColorOrNone(COLOR_INACTIVECAPTION));
        case 34: return solid(GetSysColorOrNone(COLOR_MENU));
        case 35: return solid(GetSysColorOrNone(COLOR_HIGHLIGHT));
        case 36: return checker(GetSysColorOrNone(COLOR_BTNFACE), GetSysColorOrNone(COLOR_BTNHIGHLIGHT));
        case 39: return BrushSpec{kBrushPattern, 0, reinterpret_cast<uintptr_t>(GridBitmap()), 0xFFFFFF};
        case 40: {
            COLORREF window = GetSysColorOrNone(COLOR_WINDOW);
            // On a window that is itself 0xC0C0C0 the usual grey would vanish, so the darker one
            // is used.
            return checker(window == 0xC0C0C0 ? 0x7F7F7F : 0xC0C0C0, window);
        }
        case 47: return solid(ThemeColourA());
        case 49: return solid(ThemeColourB());
        default: return BrushSpec{kBrushHollow, 0, 0, 0};
    }
}

// Numbers other than 14 and 15 have no texture and are ignored. The brush using the texture is
// destroyed before this is called.
void DropTexture(int n) {
    if (n == 14 || n == 15) {
        HBITMAP& texture = gTextures[n - 14];
        if (texture) DeleteObject(texture);
        texture = nullptr;
    }
}

HBRUSH CreateWindowsBrush(uint32_t style, COLORREF colour, uintptr_t hatch) {
    LOGBRUSH lb = {style, colour, static_cast<ULONG_PTR>(hatch)};
    return CreateBrushIndirect(&lb);
}

}  // namespace

namespace {
// The solid colours that stand in for gradients where only one colour can be drawn.
COLORREF GradientSubstitute(uint32_t style, COLORREF colour) {
    // The values are in blue, green, red order, so style 8 gives a dark red and style 11 a dark
    // blue. Styles not named keep the recipe's colour.
    switch (style) {
        case 8: return 0x000080;
        case 9: return 0x008000;
        case 10: return 0x008080;
        case 11: return 0x800000;
        case 12: return 0x800080;
        default: return colour;
    }
}
}  // namespace

// Stores the recipe only; hpen stays null because the width in device units depends on the
// context. Null when memory runs out.
PenObject* CreatePenFromRecord(const PenSpec& recipe) {
    auto* pen = static_cast<PenObject*>(AllocMem(sizeof(PenObject)));
    if (!pen) return nullptr;
    memset(pen, 0, sizeof(*pen));
    // A solid pen is kept as PS_INSIDEFRAME, and that is the style GetPenSpec reports for it.
    pen->style = recipe.style == PS_SOLID ? PS_INSIDEFRAME : recipe.style;
    pen->colour = recipe.colour;
    pen->widthX = recipe.widthX;
    pen->widthY = recipe.widthY;
    return pen;
}

namespace {

// Before a pen or brush goes, every context and saved state that names it
// takes the stock fallback, and a context that has it selected selects the
// null object instead.
template <typename T>
void DetachFromContexts(T* object, T* fallback, T* DeviceContext::*current, T* DeviceContext::*selected,
                        T* SavedDCState::*savedCurrent, int nullStock) {
    // An object cannot stand in for itself, so when the fallback is the one being destroyed the
    // contexts get null.
    if (fallback == object) fallback = nullptr;
    for (DeviceContext* dc = FirstDeviceContext(); dc; dc = dc->next) {
        if (dc->*current == object) dc->*current = fallback;
        if (dc->*selected == object) {
            // Windows will not delete an object that is still selected. Clearing the selected
            // field as well makes the next apply call select anew instead of trusting a pointer to
            // freed memory.
            SelectObject(dc->hdc, GetStockObject(nullStock));
            dc->*selected = nullptr;
        }
        // Saved states hold pointers of their own, which would outlive the object if only the
        // current fields were changed.
        for (int32_t i = 0; i < dc->savedCount; ++i)
            if (dc->savedStates[i].*savedCurrent == object) dc->savedStates[i].*savedCurrent = fallback;
    }
}

}  // namespace

PenObject* CreatePenObject(uint32_t style, int32_t width, COLORREF colour) {
    return CreatePenFromRecord(PenSpec{style, width, width, colour});
}

// Contexts let go first, then the handle is deleted and the object freed. Stock pen 20, the black
// one, takes its place in them.
void DestroyPen(PenObject* pen) {
    if (!pen) return;
    DetachFromContexts(pen, GetStockPen(20), &DeviceContext::currentPen, &DeviceContext::selectedPen,
                       &SavedDCState::currentPen, NULL_PEN);
    if (pen->hpen) DeleteObject(pen->hpen);
    FreeMem(pen);
}

// Selects the pen, making its handle if needed; 1 on success, 0 on failure. A null pen selects the
// null pen of Windows.
int ApplyDCPen(DeviceContext* dc, PenObject* pen) {
    // A pen that is already selected returns before its width is worked out, so a changed scale
    // has no effect until selectedPen is cleared or another pen is applied.
    if (pen && pen == dc->selectedPen) return 1;
    if (!pen) {
        SelectObject(dc->hdc, GetStockObject(NULL_PEN));
        dc->selectedPen = nullptr;
        return 1;
    }
    // Logical widths are scaled to device units and raised to at least 1. A width of 10 with a
    // device scale of 3 and a logical scale of 2 gives 15, and width 0 gives the thinnest line of
    // 1.
    int32_t dx = MulDivRound(pen->widthX, dc->deviceScaleX, dc->logicalScaleX);
    int32_t dy = MulDivRound(pen->widthY, dc->deviceScaleY, dc->logicalScaleY);
    if (dx <= 0) dx = 1;
    if (dy <= 0) dy = 1;
    // The handle is reused as long as the device widths are the same; a context with another scale
    // causes a new one to be made.
    if (!pen->hpen || pen->deviceWidthX != dx || pen->deviceWidthY != dy) {
        pen->deviceWidthX = dx;
        pen->deviceWidthY = dy;
        HPEN made;
        // A geometric pen takes a single width, so only dx counts for it.
        if (pen->style & kGeometricPen) {
            LOGBRUSH lb = {BS_SOLID, pen->colour, 0};
            made = ExtCreatePen(pen->style, DWORD(dx), &lb, 0, nullptr);
        } else {
            LOGPEN lp = {pen->style, {dx, dy}, pen->colour};
            made = CreatePenIndirect(&lp);
        }
        if (!made) return 0;
        if (pen->hpen) DeleteObject(pen->hpen);
        pen->hpen = made;
    }
    // Styles 1 to 4 are the dashed and dotted ones, whose gaps Windows fills with the back colour
    // in opaque mode, so that colour has to be in force.
    if (pen->style >= 1 && pen->style <= 4) ApplyDCBackColour(dc, dc->backColour);
    HGDIOBJ previous = SelectObject(dc->hdc, pen->hpen);
    // selectedPen is not changed on failure, so the new pen is not recorded as selected.
    if (!previous || previous == HGDI_ERROR) return 0;
    dc->selectedPen = pen;
    return 1;
}

// Changes a pen in place, so pointers to it stay valid. The result matters when pen is null,
// because a new one is made then.
PenObject* UpdatePen(PenObject* pen, const PenSpec& recipe) {
    if (!pen) return CreatePenFromRecord(recipe);
    if (pen->widthX == recipe.widthX && pen->widthY == recipe.widthY && pen->style == recipe.style &&
        pen->colour == recipe.colour)
        return pen;
    // Kept aside because the memset clears hpen, which is what makes ApplyDCPen build a handle for
    // the new recipe.
    HPEN old = pen->hpen;
    memset(pen, 0, sizeof(*pen));
    pen->style = recipe.style;
    pen->widthX = recipe.widthX;
    pen->widthY = recipe.widthY;
    pen->colour = recipe.colour;
    for (DeviceContext* dc = FirstDeviceContext(); dc; dc = dc->next) {
        if (dc->selectedPen == pen) {
            // Without this ApplyDCPen would take the pen as already selected and return at once.
            dc->selectedPen = nullptr;
            ApplyDCPen(dc, pen);
        }
    }
    // Deleted last, after the contexts have been given the new handle.
    if (old) DeleteObject(old);
    return pen;
}

PenObject* UpdatePenValues(PenObject* pen, uint32_t style, int32_t width, COLORREF colour) {
    return UpdatePen(pen, PenSpec{style, width, width, colour});
}

void GetPenSpec(const PenObject* pen, PenSpec* out) {
    if (!pen) {
        *out = PenSpec{PS_NULL, 0, 0, 0};
        return;
    }
    *out = PenSpec{pen->style, pen->widthX, pen->widthY, pen->colour};
}

// Returns the cached pen or makes it now. The cache owns it, so callers must not destroy it.
// Numbers out of range or without a pen give null.
PenObject* GetStockPen(int n) {
    if (n < 0 || n >= kStockCount) return nullptr;
    if (gStockPens[n]) return gStockPens[n];
    if (IsSystemColourPen(n)) return GetSystemColourPen(n, 0);
    switch (n) {
        case 20: gStockPens[n] = CreatePenObject(PS_SOLID, 0, 0); break;
        case 21: gStockPens[n] = CreatePenObject(PS_SOLID, 0, 0xFFFFFF); break;
        case 22: gStockPens[n] = CreatePenObject(PS_SOLID, 0, 0xC0C0C0); break;
        case 23: gStockPens[n] = CreatePenObject(PS_SOLID, 0, 0x7F7F7F); break;
        case 38: gStockPens[n] = CreatePenObject(PS_NULL, 0, 0); break;
        default: return nullptr;
    }
    return gStockPens[n];
}

PenObject* GetSystemColourPen(int n, int refresh) {
    if (!IsSystemColourPen(n)) return nullptr;
    PenObject*& pen = gStockPens[n];
    // A refresh recolours a pen that exists but makes none, so it returns null for a number nobody
    // has asked for yet. Without refresh a missing pen is made and an existing one is left alone.
    if (refresh) {
        if (pen) UpdatePenValues(pen, pen->style, 0, SysColourOfPen(n));
    } else if (!pen) {
        pen = CreatePenObject(PS_SOLID, 0, SysColourOfPen(n));
    }
    return pen;
}

// With keepBasic set, the pens of fixed colour (20 to 23) and the null pen 38 stay; only those
// that follow system or theme colours go.
void FreeStockPens(int keepBasic) {
    for (int n = 0; n < kStockCount; ++n) {
        bool basic = (n >= 20 && n <= 23) || n == 38;
        if (!gStockPens[n] || (basic && keepBasic)) continue;
        PenObject* pen = gStockPens[n];
        // Emptied before the pen is destroyed, so that GetStockPen, which DestroyPen calls for the
        // fallback, cannot return the dying pen.
        gStockPens[n] = nullptr;
        DestroyPen(pen);
    }
}

namespace {

// The brush object around a Windows brush made for the recipe, which it
// remembers; the handle is deleted when no object can be had.
BrushObject* WrapBrush(HBRUSH handle, const BrushSpec& recipe) {
    // The object takes over the handle. It remembers the recipe as asked for, not the colour that
    // was substituted, so GetBrushSpec still reports a shade or gradient.
    if (!handle) return nullptr;
    auto* brush = static_cast<BrushObject*>(AllocMem(sizeof(BrushObject)));
    if (!brush) {
        DeleteObject(handle);
        return nullptr;
    }
    memset(brush, 0, sizeof(*brush));
    brush->hbrush = handle;
    brush->style = recipe.style;
    brush->colour = recipe.colour;
    brush->hatch = recipe.hatch;
    brush->extra = recipe.extra;
    return brush;
}

}  // namespace

BrushObject* CreateBrushFromRecord(const BrushSpec& recipe) {
    HBRUSH handle;
    // For a shade the low byte of hatch is the percentage of colour mixed into extra. With hatch
    // 40, a red of 200 over 100 gives 140.
    if (recipe.style == kBrushShade)
        handle = CreateWindowsBrush(BS_SOLID, MixColours(recipe.colour, recipe.extra, int32_t(recipe.hatch & 0xFF)), 0);
    else if (recipe.style == kBrushPaletteSolid)
        handle = CreateWindowsBrush(BS_SOLID, recipe.colour, 0);
    else if (recipe.style >= kBrushGradientFirst)
        // Gradients are drawn in bands; the Windows brush only carries a
        // substitute colour for operations that cannot draw bands.
        handle = CreateWindowsBrush(BS_SOLID, GradientSubstitute(recipe.style, recipe.colour), 0);
    else
        handle = CreateWindowsBrush(recipe.style, recipe.colour, recipe.hatch);
    return WrapBrush(handle, recipe);
}

BrushObject* CreateBrush(uint32_t style, COLORREF colour, uintptr_t hatch, COLORREF extra) {
    return CreateBrushFromRecord(BrushSpec{style, colour, hatch, extra});
}


// Like CreateBrushFromRecord, but plain solid colours are first matched to the palette.
BrushObject* CreateBrushForPalette(const BrushSpec& recipe) {
    uint32_t style = recipe.style;
    COLORREF colour = recipe.colour;
    uintptr_t hatch = recipe.hatch;
    if (style == kBrushShade) {
        colour = MixColours(recipe.colour, recipe.extra, int32_t(recipe.hatch & 0xFF));
        style = kBrushSolid;
        hatch = 0;
    } else if (style == kBrushSolid && !(colour & 0x2000000)) {
        colour = GetNearestPaletteColour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    } else if (style == kBrushPaletteSolid) {
        style = kBrushSolid;
    } else if (style > kBrushPaletteSolid) {
        colour = GradientSubstitute(style, colour);
        style = kBrushSolid;
        hatch = 0;
    }
    HBRUSH handle = CreateWindowsBrush(style, colour, hatch);
    return WrapBrush(handle, recipe);
}

void DestroyBrushForPalette(BrushObject* brush) { DestroyBrush(brush); }

// Stock brush 5, the black one, replaces the brush in the contexts. A bitmap named by hatch is not
// deleted, since several brushes may share it.
void DestroyBrush(BrushObject* brush) {
    if (!brush) return;
    DetachFromContexts(brush, GetStockBrush(5), &DeviceContext::currentBrush, &DeviceContext::selectedBrush,
                       &SavedDCState::currentBrush, NULL_BRUSH);
    if (brush->hbrush) DeleteObject(brush->hbrush);
    FreeMem(brush);
}

int ApplyDCBrush(DeviceContext* dc, BrushObject* brush) {
    int32_t ox, oy;
    // A negative origin byte means that none was set. It is then taken from the device origin in
    // screen coordinates, so patterns in neighbouring windows meet. Only the place within an 8 by
    // 8 cell counts: screen point 13, 22 gives 5, 6.
    if (int8_t(dc->brushOriginX) < 0 || int8_t(dc->brushOriginY) < 0) {
        POINT p = {dc->deviceOriginX, dc->deviceOriginY};
        if (dc->window) ClientToScreen(dc->window, &p);
        ox = p.x & 7;
        oy = p.y & 7;
    } else {
        ox = dc->brushOriginX & 7;
        oy = dc->brushOriginY & 7;
    }
    if (brush) {
        // A new origin takes hold only when the brush is realized again, and for that it may not
        // be selected anywhere. All contexts drop it first, this one included, which also keeps
        // the shortcut below from skipping the selection.
        if (brush->originX != ox || brush->originY != oy) {
            for (DeviceContext* other = FirstDeviceContext(); other; other = other->next) {
                if (other->selectedBrush == brush) {
                    SelectObject(other->hdc, GetStockObject(NULL_BRUSH));
                    other->selectedBrush = nullptr;
                }
            }
            UnrealizeObject(brush->hbrush);
            brush->originX = ox;
            brush->originY = oy;
        }
        // Windows colours a monochrome pattern from the text and back colours. They are set even
        // for a brush already selected, because drawing in between may have changed them.
        if (brush->style == kBrushPattern) {
            ApplyDCTextColour(dc, brush->colour);
            ApplyDCBackColour(dc, brush->extra);
        }
        if (brush == dc->selectedBrush) return 1;
        // The origin applies to the brush selected next, so it is set before SelectObject.
        SetBrushOrgEx(dc->hdc, ox, oy, nullptr);
        HGDIOBJ previous = SelectObject(dc->hdc, brush->hbrush);
        if (!previous || previous == HGDI_ERROR) return 0;
    } else {
        SetBrushOrgEx(dc->hdc, 0, 0, nullptr);
        SelectObject(dc->hdc, GetStockObject(NULL_BRUSH));
    }
    dc->selectedBrush = brush;
    return 1;
}

HBRUSH GetBrushHandleForDC(DeviceContext*, BrushObject* brush) { return brush ? brush->hbrush : nullptr; }

// The brush goes first. A pattern brush and a dashed pen both set the back colour, and in this
// order the pen's setting is the one that remains. A null current object leaves the selection as
// it is.
void ApplyDCObjects(DeviceContext* dc) {
    if (dc->currentBrush) ApplyDCBrush(dc, dc->currentBrush);
    if (dc->currentPen) ApplyDCPen(dc, dc->currentPen);
}

// Changes a brush in place, so its address stays good for holders; a null brush gives a new one.
BrushObject* UpdateBrushObject(BrushObject* brush, const BrushSpec& recipe) {
    if (!brush) return CreateBrushFromRecord(recipe);
    if (brush->style == recipe.style && brush->hatch == recipe.hatch && brush->colour == recipe.colour) return brush;
    uint32_t style = recipe.style;
    COLORREF colour = recipe.colour;
    uintptr_t hatch = recipe.hatch;
    if (style == kBrushShade) {
        colour = MixWithWhite(recipe.colour, int32_t(recipe.hatch & 0xFF));
        style = kBrushSolid;
        hatch = 0;
    } else if (style > kBrushPaletteSolid) {
        colour = GradientSubstitute(style, colour);
        style = kBrushSolid;
        hatch = 0;
    }
    HBRUSH made = CreateWindowsBrush(style, colour, hatch);
    // The new handle is made before anything is changed, so on failure the brush keeps its old
    // recipe and handle.
    if (!made) return brush;
    brush->style = recipe.style;
    brush->colour = recipe.colour;
    brush->hatch = recipe.hatch;
    brush->extra = recipe.extra;
    HBRUSH old = brush->hbrush;
    brush->hbrush = made;
    // Contexts move to the new handle before the old one is deleted. Their selectedBrush stays
    // right because the object is the same.
    for (DeviceContext* dc = FirstDeviceContext(); dc; dc = dc->next)
        if (dc->selectedBrush == brush) SelectObject(dc->hdc, made);
    if (old) DeleteObject(old);
    return brush;
}

void GetBrushSpec(const BrushObject* brush, BrushSpec* out) {
    if (!brush) {
        *out = BrushSpec{5, 0, 0, 0};
        return;
    }
    *out = BrushSpec{brush->style, brush->colour, brush->hatch, brush->extra};
}

// Numbers 0 to 6 are the basic brushes with fixed colours; system-coloured numbers are passed on.
// The cache keeps ownership, and a number without a brush gives null.
BrushObject* GetStockBrush(int n) {
    if (n < 0 || n >= kStockCount) return nullptr;
    if (gStockBrushes[n]) return gStockBrushes[n];
    if (IsSystemColourBrush(n)) return GetSystemColourBrush(n, 0);
    BrushObject* brush = nullptr;
    switch (n) {
        case 0: brush = CreateBrush(kBrushPattern, 0, reinterpret_cast<uintptr_t>(CheckerBitmap()), 0xFFFFFF); break;
        case 1:
        case 2: brush = CreateBrush(kBrushSolid, 0xC0C0C0, 0, 0xFFFFFF); break;
        case 3: brush = CreateBrush(kBrushSolid, 0x7F7F7F, 0, 0xFFFFFF); break;
        case 4: brush = CreateBrush(kBrushSolid, 0xFFFFFF, 0, 0xFFFFFF); break;
        case 5: brush = CreateBrush(kBrushSolid, 0, 0, 0xFFFFFF); break;
        case 6: brush = CreateBrush(kBrushHollow, 0, 0, 0xFFFFFF); break;
        default: return nullptr;
    }
    gStockBrushes[n] = brush;
    return brush;
}

BrushObject* GetSystemColourBrush(int n, int refresh) {
    if (!IsSystemColourBrush(n)) return nullptr;
    BrushObject*& brush = gStockBrushes[n];
    if (refresh) {
        if (!brush) return nullptr;
        // The button colour is drawn into these two textures, so a recoloured recipe is not
        // enough: the brush goes, then its bitmap, and both are made again. The address may change
        // here, while the other brushes keep theirs.
        if (n == 14 || n == 15) {
            BrushObject* old = brush;
            brush = nullptr;
            DestroyBrush(old);
            DropTexture(n);
            brush = CreateBrushFromRecord(SystemBrushSpec(n));
        } else {
            UpdateBrushObject(brush, SystemBrushSpec(n));
        }
    } else if (!brush) {
        brush = CreateBrushFromRecord(SystemBrushSpec(n));
    }
    return brush;
}

// The brush is good only until a call with another back colour, which destroys it and leaves
// contexts that used it with the black stock brush.
BrushObject* GetPatternBrush(COLORREF backColour) {
    if (gPatternBrush && backColour != gPatternBack) {
        DestroyBrush(gPatternBrush);
        gPatternBrush = nullptr;
    }
    gPatternBack = backColour;
    if (!gPatternBrush) {
        COLORREF bits = GetSysColor(COLOR_WINDOW) == 0xC0C0C0 ? 0x7F7F7F : 0xC0C0C0;
        gPatternBrush = CreateBrush(kBrushPattern, bits, reinterpret_cast<uintptr_t>(CheckerBitmap()), backColour);
    }
    return gPatternBrush;
}

// Passes refresh 1, so it recolours the stock objects that exist and makes none on an empty cache.
// The lists cover the same numbers as IsSystemColourBrush and IsSystemColourPen; a new number has
// to be added to both places and to the recipes.
void InitStockObjects() {
    static const int kBrushes[] = {14, 15, 7, 9, 10, 11, 12, 8, 16, 13, 17, 47, 49, 18, 19, 35, 34, 36, 37, 39, 40};
    static const int kPens[] = {24, 25, 26, 48, 50, 27, 28, 29, 30, 31, 32, 33};
    for (int n : kBrushes) GetSystemColourBrush(n, 1);
    for (int n : kPens) GetSystemColourPen(n, 1);
}

void FreeStockBrushes(int keepBasic) {
    for (int n = 0; n < kStockCount; ++n) {
        bool basic = n <= 6;
        if (!gStockBrushes[n] || (basic && keepBasic)) continue;
        BrushObject* brush = gStockBrushes[n];
        gStockBrushes[n] = nullptr;
        DestroyBrush(brush);
    }
    // Brushes are destroyed before the bitmaps they were made from. The pattern brush goes even
    // with keepBasic.
    if (gPatternBrush) {
        DestroyBrush(gPatternBrush);
        gPatternBrush = nullptr;
    }
    DropTexture(14);
    DropTexture(15);
    if (gGridBitmap) {
        DeleteObject(gGridBitmap);
        gGridBitmap = nullptr;
    }
    // Basic brush 0 names the checker bitmap in its recipe, so the bitmap stays as long as the
    // basic brushes do.
    if (!keepBasic && gCheckerBitmap) {
        DeleteObject(gCheckerBitmap);
        gCheckerBitmap = nullptr;
    }
}

// The brush belongs to the window class and must not be deleted. Windows also allows a system
// colour index plus one in this place, so the value need not be a real handle.
HBRUSH GetWindowClassBrush(HWND window) {
    return reinterpret_cast<HBRUSH>(GetClassLongPtrW(window, GCLP_HBRBACKGROUND));
}

// Mixes percent parts of a with the rest of b, channel by channel: 100 gives a and 0 gives b. The
// difference is signed, so a may be darker than b.
COLORREF MixColours(COLORREF a, COLORREF b, int32_t percent) {
    int32_t r = GetRValue(b) + MulDivRound(percent, int32_t(GetRValue(a)) - GetRValue(b), 100);
    int32_t g = GetGValue(b) + MulDivRound(percent, int32_t(GetGValue(a)) - GetGValue(b), 100);
    int32_t bl = GetBValue(b) + MulDivRound(percent, int32_t(GetBValue(a)) - GetBValue(b), 100);
    // With a program palette the mixture is replaced by the nearest colour the palette holds, so
    // the result can differ from the exact one.
    if (HasProgramPalette()) return GetNearestPaletteColour(uint8_t(r), uint8_t(g), uint8_t(bl));
    return RGB(uint8_t(r), uint8_t(g), uint8_t(bl));
}
