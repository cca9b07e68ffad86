#include "controls/button.h"

#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/text_file.h"
#include "controls/button_popup_hold.h"
#include "controls/combo_box.h"
#include "controls/control_painters.h"
#include "controls/theme_metrics.h"
#include "controls/ui_bitmaps.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"
#include "services/char_classes.h"
#include "services/language_file.h"
#include "controls/window_services.h"

namespace {

uint32_t TypeOf(const ButtonRecord* b) { return b->style & 7; }
bool IsPushType(const ButtonRecord* b) { return TypeOf(b) <= kButtonDefaultPush; }
bool HasGlyph(const ButtonRecord* b) { return (b->state & (kButtonRadioLook | kButtonCheckLook)) != 0; }
bool HasImages(const ButtonRecord* b) { return b->slotCount > 0; }
bool Disabled(const ButtonRecord* b) { return (b->style & kControlDisabled) != 0; }
bool Alternate(const ButtonRecord* b) { return (b->state & kButtonAlternate) != 0; }
int32_t TextLength(const ButtonRecord* b) { return b->text ? int32_t(wcslen(b->text)) : 0; }
FontObject* FontOf(const ButtonRecord* b) { return b->font ? b->font : GetDialogFont(); }

// Load orders: the n-th icon of the label's number goes to this slot.
const uint8_t kPushOrder[] = {0, 2, 1};
const uint8_t kCheckOrder[] = {0, 2, 4, 1, 3};
const uint8_t kThreeStateOrder[] = {0, 2, 5, 4, 1, 3, 6};

bool MayBreakAfter(wchar_t c) {
    return c == L' ' || c == L',' || c == L';' || c == L'!' || c == L'?' || GetCharBlockKind(c) == 2;
}

int32_t Measure(DeviceContext* dc, const wchar_t* text, int32_t length) {
    SIZE s = {0, 0};
    if (length > 0) MeasureTextRun(dc, text, length, &s);
    return s.cx;
}

// Lays out a multi-line label of a glyph look: up to three recorded breaks;
// whatever follows the third stays on the fourth line.
void LayOutMultiLineLabel(ButtonRecord* b, DeviceContext* dc) {
    b->breakCount = 0;
    const int32_t length = TextLength(b);
    const int32_t glyph = (b->state & kButtonRadioLook) ? App().lookMetrics.radioWidth : App().lookMetrics.checkWidth;
    const int32_t available = (b->right - b->left) - glyph - 2;
    wchar_t stackText[256];
    wchar_t* text = length < 256 ? stackText : static_cast<wchar_t*>(AllocMem(uint32_t(length + 1) * 2, 1));
    if (!text) return;
    int32_t removed = -1, n = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (removed < 0 && b->text[i] == L'&' && !(i + 1 < length && b->text[i + 1] == L'&')) {
            removed = i;
            continue;
        }
        text[n++] = b->text[i];
    }
    SIZE whole = {0, 0};
    if (n) MeasureTextRun(dc, text, n, &whole);
    FontMetrics metrics = {};
    UpdateFontMetrics(dc, dc->currentFont, &metrics);
    const int32_t lineHeight = metrics.height ? metrics.height : whole.cy;
    int32_t width = whole.cx, height = lineHeight;
    if (whole.cx > available) {
        width = 0;
        int32_t lineStart = 0, candidate = -1, offset = 0;
        auto measureTo = [&](int32_t end) {  // from the line start through end, less a trailing space
            int32_t e = end;
            if (e > lineStart && text[e - 1] == L' ') --e;
            return Measure(dc, text + lineStart, e - lineStart);
        };
        // A new line starts at the last place it may break (in the label's
        // own text, where the removed '&' still counts).
        auto breakAtCandidate = [&]() {
            const int32_t start = (removed >= 0 && candidate >= removed) ? candidate + 1 : candidate;
            offset += lineHeight + 1;
            b->lineStarts[b->breakCount] = start;
            b->lineOffsets[b->breakCount] = offset;
            ++b->breakCount;
            lineStart = candidate;
        };
        for (int32_t i = 0; i < n; ++i) {
            const bool breakable = MayBreakAfter(text[i]) && !IsNoLineEndChar(text[i]) &&
                                   !(i + 1 < n && IsNoLineStartChar(text[i + 1]));
            if (!breakable || i + 1 >= n) continue;
            const int32_t w = measureTo(i + 1);
            if (w <= available) {
                candidate = i + 1;
                if (w > width) width = w;
            } else if (candidate > lineStart && b->breakCount < 3) {
                breakAtCandidate();
                candidate = -1;
                const int32_t again = measureTo(i + 1);
                if (again <= available) {
                    candidate = i + 1;
                    if (again > width) width = again;
                }
            }
        }
        const int32_t last = Measure(dc, text + lineStart, n - lineStart);
        if (last > available && candidate > lineStart && b->breakCount < 3) {
            breakAtCandidate();
        }
        const int32_t tail = Measure(dc, text + lineStart, n - lineStart);
        if (tail > width) width = tail;
        if (width > available && b->breakCount == 0) width = available;
        height = offset + lineHeight;
        b->bottom = b->top + height + 2;
    }
    b->labelWidth = width + 4;
    b->labelHeight = height + 2;
    if (text != stackText) FreeMem(text);
}

LRESULT SetButtonText(DialogRecord* container, ButtonRecord* b, LPARAM lParam) {
    wchar_t fromFile[129];
    const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
    if (uintptr_t(lParam) < 65536) {
        fromFile[0] = 0;
        if (lParam) GetLanguageString(uint32_t(lParam), fromFile, 129);
        text = fromFile;
    }
    const uint32_t length = text ? uint32_t(wcslen(text)) : 0;
    wchar_t* copy = nullptr;
    if (length) {
        copy = static_cast<wchar_t*>(PoolAlloc(container->pool, (length + 1) * 2));
        if (!copy) return -1;
        memcpy(copy, text, (length + 1) * 2);
    }
    if (b->text) PoolFree(b->text);
    b->text = copy;
    if ((b->style & kButtonMultiLine) && HasGlyph(b)) {
        DeviceContext* screen = GetWindowDeviceContext(nullptr);
        if (screen) {
            FontObject* old = SetDCFont(screen, FontOf(b));
            LayOutMultiLineLabel(b, screen);
            SetDCFont(screen, old);
            ReleaseWindowDeviceContext(nullptr, screen);
        }
        b->top -= 1;
        b->bottom -= 1;
    }
    InvalidateControl(container, b, TRUE);
    return 0;
}

// Takes the leading number of the label and loads its icons, once.
void LoadButtonImagesOfLabel(DialogRecord* container, ButtonRecord* b) {
    if (!HasImages(b) || b->imagesLoaded || b->images[0]) return;
    b->imagesLoaded = 1;
    if (!b->text || b->text[0] < L'0' || b->text[0] > L'9') return;
    int32_t i = 0, number = 0;
    while (b->text[i] >= L'0' && b->text[i] <= L'9' && number < 1000000) number = number * 10 + (b->text[i++] - L'0');
    if (b->text[i] == L' ') ++i;
    const int32_t rest = int32_t(wcslen(b->text + i));
    memmove(b->text, b->text + i, size_t(rest + 1) * 2);
    (void)container;
    const uint32_t type = TypeOf(b);
    const uint8_t* order = type <= kButtonDefaultPush ? kPushOrder : type == kButtonThreeState ? kThreeStateOrder : kCheckOrder;
    int32_t count = int32_t((b->style & kButtonImageBits) >> 4);
    if (count > b->slotCount) count = b->slotCount;
    for (int32_t k = 0; k < count; ++k) {
        const uintptr_t icon = LoadProgramIcon(nullptr, number + k, 1);
        if (!icon) continue;
        b->images[order[k]] = icon;
        b->ownedMask |= 1u << order[k];
    }
}

uint32_t ImageSlot(const ButtonRecord* b) {
    if (IsPushType(b)) return Disabled(b) ? 2 : (b->state & kButtonShownPressed) ? 1 : 0;
    if (Disabled(b)) return 4;
    const uint32_t pressed = (b->state & kButtonShownPressed) ? 1 : 0;
    return pressed + 2 * b->check + (b->check == 2 ? 1 : 0);
}

void FillButtonBackground(ButtonRecord* b, DeviceContext* dc, const RECT* r) {
    const int look = UiLook();
    const bool strip = (b->state & kButtonStripItem) != 0;
    if (strip && (look == 8 || (App().flatLook && (App().uiStyle & 0x1000)))) return;
    if (b->colourFlags & 0x10) {
        BrushObject* brush = CreateBrush(kBrushSolid, b->backColour, 0, b->backColour);
        if (brush) {
            FillLogicalRect(dc, r, brush);
            DestroyBrush(brush);
        }
        return;
    }
    FillLogicalRect(dc, r, GetStockBrush(strip && look == 4 ? 9 : Alternate(b) ? 15 : 14));
}

void DrawArrowMark(ButtonRecord* b, DeviceContext* dc, int32_t x, const RECT* r) {
    const bool pressed = (b->state & kButtonShownPressed) != 0;
    const int look = UiLook();
    int32_t cy = (r->top + r->bottom) / 2 - 2 + ((pressed && look != 4) ? 1 : 0);
    auto triangle = [&](int32_t left, int32_t top, int32_t width, bool down, BrushObject* brush) {
        for (int32_t row = 0; width > 0; ++row, width -= 2) {
            const int32_t y = down ? top + row : top - row;
            RECT line = {left + row, y, left + row + width, y + 1};
            FillLogicalRect(dc, &line, brush);
        }
    };
    BrushObject* brush = GetSystemColourBrush(37, 0);
    if (Disabled(b)) brush = look == 4 ? GetStockBrush(10) : nullptr;
    else if (look == 4 && pressed) brush = GetStockBrush(8);
    if (b->id == 99) {
        wchar_t more[129] = {};
        GetLanguageString(16622, more, 129);
        const bool down = b->text && wcscmp(b->text, more) == 0;
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t top = down ? cy - 3 + 4 * k : cy + 3 - 4 * k;
            if (brush) {
                triangle(x, top, 6, down, brush);
            } else {
                triangle(x + 1, top + 1, 6, down, GetStockBrush(11));
                triangle(x, top, 6, down, GetStockBrush(10));
            }
        }
        return;
    }
    if (brush) {
        triangle(x, cy, 10, true, brush);
    } else {
        triangle(x + 1, cy + 1, 10, true, GetStockBrush(11));
        triangle(x, cy, 10, true, GetStockBrush(10));
    }
}

void PaintFaceAndLabel(DialogRecord* container, ButtonRecord* b, DeviceContext* dc) {
    RECT r = ControlRect(b);
    // The radio glyph starts two pixels left of the button: the bitmap takes them in.
    const int32_t margin = (b->state & kButtonRadioLook) ? 2 : 0;
    if (!ToggleOffscreenDrawing(1, 1, margin, &dc, &r)) return;
    const int look = UiLook();
    const bool pressed = (b->state & kButtonShownPressed) != 0;
    const bool framed = (b->style & kButtonFrame) != 0;
    const bool glyph = HasGlyph(b);
    FillButtonBackground(b, dc, &r);
    LoadButtonImagesOfLabel(container, b);
    int32_t ox = 0, oy = 0;
    uintptr_t image = 0;
    if (HasImages(b)) {
        const uint32_t slot = ImageSlot(b);
        image = b->images[slot] ? b->images[slot] : b->images[0];
    }
    const int32_t length = TextLength(b);
    SIZE label = {0, 0};
    if (length) MeasureMnemonicText(dc, b->text, length, &label);
    const bool multiLine = (b->style & kButtonMultiLine) && glyph && b->breakCount > 0;
    if (multiLine) {
        label.cx = b->labelWidth - 4;
        label.cy = b->labelHeight - 2;
    }
    if (glyph) {
        RECT cell = r;
        if (multiLine) {
            cell.top = (r.top + r.bottom - label.cy) / 2 - 1;
            cell.bottom = cell.top + label.cy;
        } else {
            // The glyph sits in a cell of one line, vertically centred.
            const int32_t h = label.cy ? label.cy : 13;
            cell.top = (r.top + r.bottom - h) / 2 - 3;
        }
        if (b->state & kButtonRadioLook)
            DrawRadioButtonCell(dc, &cell, b->check, b->state, Disabled(b), Alternate(b));
        else
            DrawCheckBoxCell(dc, &cell, b->check, b->state, Disabled(b), Alternate(b) ? 1 : 0);
    } else if (framed) {
        uint32_t flags = Disabled(b) ? kFaceDisabled : 0;
        if (TypeOf(b) == kButtonDefaultPush) flags |= kFaceDefault;
        if (b->state & kButtonStripItem) flags |= kFaceTool;
        const uint32_t state = b->check | (pressed && (b->state & kButtonStripItem) ? 1u : 0u);
        DrawButtonFace(dc, &r, state, flags, pressed, (b->state & kButtonHot) != 0, Alternate(b));
        if (HasImages(b)) {
            const ApplicationRecord& app = App();
            const int32_t num = app.iconScaleNumerator ? app.iconScaleNumerator : 1;
            const int32_t den = app.iconScaleDenominator ? app.iconScaleDenominator : 1;
            ox = oy = 3 * num / den;
            if (TypeOf(b) == kButtonDefaultPush && (b->state & kButtonFocused)) ++ox, ++oy;
            const uint32_t slot = ImageSlot(b);
            if (!b->images[slot] && pressed && look != 4) ++ox, ++oy;
        }
    } else if (HasImages(b)) {
        RECT cell = r;
        if (b->imageWidth) cell.right = cell.left + b->imageWidth;
        FillButtonBackground(b, dc, &cell);
    }
    if (!HasImages(b) && !pressed) {
        ox = look == 4 ? 0 : -1;
        oy = 0;
    }
    oy -= 1;
    PenObject* pen;
    PenObject* ownPen = nullptr;
    COLORREF text;
    const bool windowColour = look == 4 && pressed && !glyph;
    if (Disabled(b)) {
        pen = GetStockPen(24);
        text = kNoColour;
    } else if (framed && windowColour) {
        pen = GetStockPen(27);
        text = GetSysColorOrNone(COLOR_WINDOW);
    } else if (framed && (b->colourFlags & 0x20)) {
        ownPen = CreatePenObject(0, 0, b->textColour);
        pen = ownPen ? ownPen : GetStockPen(25);
        text = b->textColour;
    } else if (framed) {
        pen = GetStockPen(25);
        text = GetSysColorOrNone(COLOR_BTNTEXT);
    } else if (windowColour) {
        pen = GetStockPen(27);
        text = GetSysColorOrNone(COLOR_WINDOW);
    } else {
        pen = GetStockPen(26);
        text = GetSysColorOrNone(COLOR_WINDOWTEXT);
    }
    SetDCTextColour(dc, text);
    const COLORREF back = (b->colourFlags & 0x10) ? b->backColour
                          : (glyph && look == 4) ? GetSysColorOrNone(COLOR_WINDOW)
                                                 : GetSysColorOrNone(COLOR_BTNFACE);
    int32_t x;
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    if (HasImages(b) && image) {
        const int32_t ih = b->imageHeight;
        const int32_t iy = ih ? r.top + (height - ih) / 2 + oy + 1 : r.top + oy;
        if (framed) {
            RECT clip = {r.left + 2, r.top + 2 + (look == 4 ? 1 : 0), r.right - 2, r.bottom - 2 + (look == 4 ? 1 : 0)};
            DrawIconAt(dc, r.left + ox, iy, image, &clip, Disabled(b) ? 0 : 1);
        } else {
            SetDCBackColour(dc, back);
            DrawIconAt(dc, r.left + ox, iy, image, &r, Disabled(b) ? 0 : 1);
        }
        x = r.left + (b->imageWidth ? b->imageWidth : 0) + 4;
    } else if (glyph) {
        x = r.left + b->imageWidth + 4;
    } else {
        const int32_t arrow = (b->style & kButtonArrow) ? 14 : 0;
        x = r.left + (width - label.cx - arrow) / 2;
    }
    SetDCBackColour(dc, kTransparent);
    x += 1 + ox;
    int32_t y = r.top + (height - label.cy) / 2 + oy;
    if (glyph || TypeOf(b) == kButtonThreeState)
        y += 2;
    else if (App().lookMetrics.disabledTextFlags & 0x8)
        y += 1;
    if (multiLine) y = (r.top + r.bottom - label.cy) / 2 + oy + 2;
    if (length) {
        if (!multiLine) {
            DrawMnemonicText(dc, x, y, 4, &r, b->text, length, pen);
        } else {
            int32_t start = 0, offset = 0;
            for (int32_t line = 0; line <= b->breakCount; ++line) {
                const int32_t end = line < b->breakCount ? b->lineStarts[line] : length;
                DrawMnemonicText(dc, x, y + offset, 4, &r, b->text + start, end - start, pen);
                if (line < b->breakCount) {
                    start = b->lineStarts[line];
                    offset = b->lineOffsets[line];
                }
            }
        }
    }
    if (b->style & kButtonArrow) DrawArrowMark(b, dc, x + label.cx + 4, &r);
    if (ownPen) DestroyPen(ownPen);
    ToggleOffscreenDrawing(0, 1, margin, &dc, &r);
}

void SendOwnerDraw(DialogRecord* container, ButtonRecord* b, DeviceContext* dc, UINT action) {
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = b->id;
    item.itemAction = action;
    item.itemState = ((b->state & kButtonShownPressed) ? 0x1 : 0) | (Disabled(b) ? 0x4 : 0) |
                     (b->state & kButtonFocused ? 0x10 : 0);
    if (action == ODA_DRAWENTIRE) item.itemState |= (b->check ? 0x8 : 0) | (b->state & kButtonHot ? 0x20 : 0);
    item.hwndItem = container->window;
    item.hDC = reinterpret_cast<HDC>(dc);
    item.rcItem = ControlRect(b);
    const int32_t saved = SaveDCState(dc);
    if (action == ODA_DRAWENTIRE) {
        IntersectClipLogicalRect(dc, b->left, b->top, b->right, b->bottom);
        SetDCFont(dc, FontOf(b));
        if (!(b->style & kButtonOwnBackground)) {
            RECT r = ControlRect(b);
            FillLogicalRect(dc, &r, GetStockBrush(Alternate(b) ? 15 : 14));
        }
    } else {
        SetDCBackColour(dc, kTransparent);
    }
    CallControlSecondHandler(container, b, kMsgOwnerDraw, b->id, reinterpret_cast<LPARAM>(&item));
    if (saved) RestoreDCState(dc, -1);
}

void DrawButtonFocus(DialogRecord* container, ButtonRecord* b, DeviceContext* dc) {
    const uint32_t type = TypeOf(b);
    if (type == kButtonOwnerDraw) {
        SendOwnerDraw(container, b, dc, ODA_FOCUS);
        return;
    }
    if (type == kButtonGroupBox || type == kButtonPlain) return;
    RECT r = ControlRect(b);
    const int look = UiLook();
    if (!TextLength(b)) {
        InflateRect(&r, -2, -2);
    } else if (IsPushType(b)) {
        if (look == 16) {
            r = {r.left + 3, r.top + 2, r.right - 2, r.bottom - 4};
            App().uiStyle |= 0x800;
            DrawFocusFrameMapped(dc, &r, 15);
            App().uiStyle &= ~0x800;
            return;
        }
        if (look == 2 || look == 8)
            r = {r.left + 4, r.top + 3, r.right - 4, r.bottom - 4};
        else if (look == 4)
            r = {r.left + 5, r.top + 4, r.right - 4, r.bottom - 3};
        else
            InflateRect(&r, -4, -4);
    } else {
        SIZE label = {0, 0};
        MeasureMnemonicText(dc, b->text, TextLength(b), &label);
        const bool multiLine = (b->style & kButtonMultiLine) && b->breakCount > 0;
        const int32_t w = multiLine ? b->labelWidth : label.cx + 4;
        const int32_t h = multiLine ? b->labelHeight : label.cy + 2;
        const int32_t left = r.left + b->imageWidth + 3;
        int32_t top = (r.top + r.bottom - (multiLine ? h - 2 : label.cy)) / 2 + 1;
        if (multiLine) top = (r.top + r.bottom) / 2 - h / 2;
        r = {left, top, left + w, top + h};
        if ((b->state & kButtonShownPressed) && (b->style & kButtonFrame)) OffsetRect(&r, 2, 2);
    }
    DrawFocusFrameMapped(dc, &r, 15);
}

void Repaint(DialogRecord* container, ButtonRecord* b) { PaintButton(container, b, nullptr); }

LRESULT Click(DialogRecord* container, ButtonRecord* b, uint32_t code, LPARAM how) {
    return NotifyControlCommand(container, b, code, how);
}

bool TracksHot(const ButtonRecord* b) {
    if (!App().hotTracking || (b->state & kButtonStripItem)) return false;
    const int look = UiLook();
    const uint32_t type = TypeOf(b);
    if (look == 16) return type != kButtonGroupBox && type != kButtonPlain;
    if (look == 8) return IsPushType(b);
    return false;
}

void FreeButton(DialogRecord*, ButtonRecord* b, bool freeRecord) {
    for (int i = 0; i < 7; ++i) {
        if ((b->ownedMask & (1u << i)) && b->images[i]) DestroyIconByName(b->images[i]);
        if (b->ownedMask & (1u << i)) b->images[i] = 0;
    }
    b->ownedMask = 0;
    if (freeRecord) {
        if (b->text) PoolFree(b->text);
        b->text = nullptr;
        PoolFree(b);
    }
}

}  // namespace

void MarkButtonAlternateBackground(ControlRecord* control) {
    static_cast<ButtonRecord*>(control)->state |= kButtonAlternate;
}

ControlRecord* CreateButtonRecord(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                                  uint32_t style, ControlRecord*, ControlHandler notify) {
    auto* b = static_cast<ButtonRecord*>(PoolAlloc(container->pool, sizeof(ButtonRecord)));
    if (!b) return nullptr;
    const uint32_t type = style & 7;
    if (!(style & kButtonImageBits)) {
        if (type <= kButtonDefaultPush) {
            style |= kButtonFrame;
        } else if (type == kButtonCheckBox || type == kButtonThreeState) {
            b->state |= kButtonCheckLook;
            style |= kButtonImageBits;
        } else if (type == kButtonRadio) {
            b->state |= kButtonRadioLook;
            style |= kButtonImageBits;
        }
    }
    if (!HasGlyph(b) && (style & kButtonImageBits)) {
        switch (type) {
            case kButtonPush:
            case kButtonDefaultPush: b->slotCount = 3; break;
            case kButtonCheckBox:
            case kButtonRadio: b->slotCount = 5; break;
            case kButtonThreeState: b->slotCount = 7; break;
            default: style &= ~kButtonImageBits; break;
        }
    }
    if (HasGlyph(b)) b->imageWidth = b->imageHeight = 14;
    b->kind = type == kButtonGroupBox ? kControlGroupBox : kControlButton;
    b->id = id;
    b->left = rect->left;
    b->top = rect->top;
    b->right = rect->right;
    b->bottom = rect->bottom;
    b->style = style;
    b->handler = ButtonHandleMessage;
    b->notify = notify;
    b->backColour = 0xFFFFFF;
    if (text && SetButtonText(container, b, reinterpret_cast<LPARAM>(text)) < 0) {
        PoolFree(b);
        return nullptr;
    }
    return b;
}

void PaintButton(DialogRecord* container, ButtonRecord* b, DeviceContext* dc) {
    if (!dc) dc = GetDialogDC(container);
    if (!dc) return;
    SetDCBackColour(dc, kTransparent);
    FontObject* oldFont = SetDCFont(dc, FontOf(b));
    switch (TypeOf(b)) {
        case kButtonPush:
        case kButtonDefaultPush: {
            const int old = GetFrameColourScheme();
            SelectFrameColourScheme((b->state & kButtonHot) ? 9 : 2);
            PaintFaceAndLabel(container, b, dc);
            SelectFrameColourScheme(old);
            break;
        }
        case kButtonGroupBox: {
            RECT r = ControlRect(b);
            DrawGroupBox(dc, &r, !Disabled(b), b->text, Alternate(b));
            break;
        }
        case kButtonOwnerDraw: SendOwnerDraw(container, b, dc, ODA_DRAWENTIRE); break;
        default: PaintFaceAndLabel(container, b, dc); break;
    }
    if ((b->state & kButtonFocused) && TypeOf(b) != kButtonOwnerDraw) DrawButtonFocus(container, b, dc);
    SetDCFont(dc, oldFont);
}

LRESULT ButtonHandleMessage(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                            LPARAM lParam) {
    ControlHandlerScope scope(container);
    auto* b = static_cast<ButtonRecord*>(control);
    const uint32_t type = TypeOf(b);
    switch (message) {
        case WM_DESTROY: FreeButton(container, b, wParam != 0); return 0;
        case WM_SIZE:
            b->right = b->left + LOWORD(lParam);
            b->bottom = b->top + HIWORD(lParam);
            return 0;
        case WM_ACTIVATE:
            if (!(b->style & kButtonNoFocus)) CallControlSecondHandler(container, b, kMsgWantFocus, 0, 0);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            const bool focus = message == WM_SETFOCUS;
            const bool changed = ((b->state & kButtonFocused) != 0) != focus;
            if (focus)
                b->state |= kButtonFocused;
            else
                b->state &= ~kButtonFocused;
            if (IsPushType(b)) {
                Repaint(container, b);
            } else if (changed) {
                DeviceContext* dc = GetDialogDC(container);
                if (dc) DrawButtonFocus(container, b, dc);
            }
            Click(container, b, focus ? 0 : 1, 0);
            return 0;
        }
        case WM_ENABLE: return SetControlEnabled(container, b, int(wParam));
        case WM_SETTEXT: return SetButtonText(container, b, lParam);
        case WM_GETTEXT: {
            wchar_t* buffer = reinterpret_cast<wchar_t*>(lParam);
            const int32_t capacity = int32_t(wParam);
            if (!buffer || capacity <= 0) return 0;
            int32_t n = TextLength(b);
            if (n > capacity - 1) n = capacity - 1;
            if (n > 0) memcpy(buffer, b->text, size_t(n) * 2);
            buffer[n] = 0;
            return n + 1;
        }
        case WM_PAINT: PaintButton(container, b, reinterpret_cast<DeviceContext*>(wParam)); return 1;
        case WM_CHAR:
        case WM_SYSCHAR: {
            const wchar_t c = wchar_t(wParam);
            if (c < 32) return 0;
            if (message == WM_CHAR) {
                if (c == L' ') return Click(container, b, 2, 0);
                if ((type == kButtonCheckBox || type == kButtonThreeState) && (c == L'-' || c == L'+'))
                    return Click(container, b, 2, c == L'-' ? 1 : 2);
                return CallControlSecondHandler(container, b, kMsgUnusedChar, wParam, lParam);
            }
            if (c == L' ') return 0;
            return CallControlSecondHandler(container, b, kMsgUnusedSysChar, wParam, lParam);
        }
        case kMsgKey: return CallControlSecondHandler(container, b, kMsgUnusedKey, wParam, lParam);
        case WM_MOUSEMOVE: {
            SetCursor(App().arrowCursor ? App().arrowCursor : LoadCursorW(nullptr, IDC_ARROW));
            POINT p = {PointX(lParam), PointY(lParam)};
            RECT r = ControlRect(b);
            const bool inside = PtInRect(&r, p) != 0;
            if (b->state & kButtonHeld) {
                const bool shown = (b->state & kButtonShownPressed) != 0;
                if (inside != shown) {
                    b->state ^= kButtonShownPressed;
                    Repaint(container, b);
                }
            } else if (TracksHot(b)) {
                const bool hot = (b->state & kButtonHot) != 0;
                if (inside && !hot) {
                    b->state |= kButtonHot;
                    Repaint(container, b);
                    SetControlCapture(container, b);
                } else if (!inside && hot) {
                    b->state &= ~kButtonHot;
                    Repaint(container, b);
                    ReleaseControlCapture(container);
                }
            }
            return 0;
        }
        case WM_LBUTTONDBLCLK:
            if (type == kButtonOwnerDraw) Click(container, b, 3, 0);
            [[fallthrough]];
        case WM_LBUTTONDOWN:
            // A press anywhere lets go of a button held for its popup.
            ResetPressedButton();
            if (b->style & kButtonNoFocus) {
                if ((b->style & kControlVisible) && !Disabled(b)) CloseComboDropDown();
            } else {
                CallControlSecondHandler(container, b, kMsgWantFocus, 1, 0);
            }
            SetControlCapture(container, b);
            b->state |= kButtonHeld | kButtonShownPressed;
            Repaint(container, b);
            if (type == kButtonOwnerDraw) CallControlSecondHandler(container, b, 1135, b->id, lParam);
            return 0;
        case WM_LBUTTONUP: {
            if (!(b->state & kButtonHeld)) return 0;
            const bool wasPressed = (b->state & kButtonShownPressed) != 0;
            b->state &= ~(kButtonHot | kButtonHeld | kButtonShownPressed);
            ReleaseControlCapture(container);
            Repaint(container, b);
            SelectFrameColourScheme(0);
            if (container->dc) {
                ReleaseWindowDeviceContext(container->window, container->dc);
                container->dc = nullptr;
            }
            App().lastButtonWindow = container->window;
            NoteButtonClicked(container->window, b->id);
            InvalidateControl(container, b, FALSE);
            if (wasPressed) Click(container, b, 2, 0);
            return 0;
        }
        case 1135:
            if (type == kButtonOwnerDraw) return CallControlSecondHandler(container, b, 1135, b->id, lParam);
            return 0;
        case kMsgSetFont: b->font = reinterpret_cast<FontObject*>(wParam); return 0;
        case kMsgGetFont: return reinterpret_cast<LRESULT>(b->font ? b->font : GetDialogFont());
        case kMsgPaintRegion: {
            HRGN region = reinterpret_cast<HRGN>(wParam);
            if (!region || type == kButtonGroupBox) return 0;
            SetRectRgn(region, b->left, b->top, b->right, b->bottom);
            return 1;
        }
        case kBtnGetCheck: return b->check;
        case kBtnSetCheck: {
            if (type == kButtonPush || type == kButtonGroupBox || type == kButtonPlain) return 0;
            uint16_t state = uint16_t(wParam);
            if (wParam > 1) state = type == kButtonThreeState ? 2 : 0;
            if (state == b->check) return 0;
            b->check = state;
            RECT r = ControlRect(b);
            if ((b->style & kButtonImageBits) && b->imageWidth && type != kButtonDefaultPush)
                r.right = r.left + b->imageWidth;
            InvalidateControlRect(container, &r, TRUE);
            return 0;
        }
        case kBtnSetDefault: {
            if (!IsPushType(b)) return 0;
            const uint32_t old = b->style;
            b->style = (b->style & ~7u) | (wParam ? kButtonDefaultPush : kButtonPush);
            if (old != b->style) Repaint(container, b);
            return 0;
        }
        case kBtnSetImage: {
            const uint32_t slot = LOWORD(lParam);
            if (!b->slotCount || slot >= b->slotCount) return 0;
            if ((b->ownedMask & (1u << slot)) && b->images[slot]) DestroyIconByName(b->images[slot]);
            b->images[slot] = uintptr_t(wParam);
            if (uintptr_t(lParam) >= 0x10000)
                b->ownedMask |= 1u << slot;
            else
                b->ownedMask &= ~(1u << slot);
            b->imagesLoaded = 1;
            InvalidateControl(container, b, TRUE);
            return 0;
        }
        case kBtnSetImageSize:
            if (b->slotCount || HasGlyph(b)) {
                b->imageWidth = uint8_t(LOWORD(lParam));
                b->imageHeight = uint8_t(HIWORD(lParam));
                InvalidateControl(container, b, TRUE);
            }
            return 0;
        case kBtnSetColour:
            if (wParam == 0) {
                if (COLORREF(lParam) != GetSysColor(COLOR_BTNFACE)) {
                    b->colourFlags |= 0x10;
                    b->backColour = COLORREF(lParam);
                } else {
                    b->colourFlags &= ~0x10;
                }
            } else if (wParam == 1) {
                b->colourFlags |= 0x20;
                b->textColour = COLORREF(lParam);
            }
            InvalidateControl(container, b, TRUE);
            return 0;
        case kMsgMove: return SetControlRect(container, b, reinterpret_cast<const RECT*>(lParam));
        default: return 0;
    }
}

namespace {

bool ButtonPasses(UINT m) {
    if (IsInputMessage(m)) return true;
    switch (m) {
        case WM_SETTEXT:
        case WM_CHAR:
        case WM_SYSCHAR:
        case kMsgSetFont:
        case kMsgGetFont:
        case kBtnGetCheck:
        case kBtnSetCheck:
        case kBtnSetImage:
        case kBtnSetColour:
        case WM_SIZE:
        case WM_ACTIVATE: return true;
        default: return false;
    }
}

const ControlClassRoute kButtonRoute = {CreateButtonRecord, 128, ButtonPasses, true};

}  // namespace

LRESULT CALLBACK ButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) {
        if (ControlWindowRecord* r = GetControlWindowRecord(window)) {
            r->control->left = r->control->top = 0;
        }
    }
    // The window keeps its own text too, so that WM_GETTEXT answers with the label.
    if (message == WM_SETTEXT) DefWindowProcW(window, message, wParam, lParam);
    return RunControlWindow(kButtonRoute, window, message, wParam, lParam);
}

int RegisterButtonClass(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ButtonWndProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = ArrowCursor();
    wc.lpszClassName = L"DVBUTTON";
    return RegisterClassW(&wc) ? 1 : 0;
}

void DrawIconButtonItem(const DRAWITEMSTRUCT* item, uintptr_t icon, int enabled, int kind, int alternate) {
    DeviceContext* dc = reinterpret_cast<DeviceContext*>(item->hDC);
    if (!dc) return;
    const int look = UiLook();
    RECT r = item->rcItem;
    const RECT outer = r;
    if (!ToggleOffscreenDrawing(1, look == 16 ? 1 : 0, 0, &dc, &r)) return;
    UINT state = item->itemState;
    bool pressed;
    if (kind == 2) {
        if (state & ODS_DISABLED) state &= ~UINT(ODS_CHECKED);
        pressed = (state & ODS_CHECKED) != 0;
    } else {
        pressed = (state & ODS_SELECTED) != 0;
    }
    const uint32_t flags = enabled ? 0 : kFaceDisabled;
    if (look == 4) {
        RECT face = r;
        face.bottom -= 1;
        DrawButtonFace(dc, &face, 0, flags, pressed, 0, alternate);
    } else {
        const int old = SelectFrameColourScheme(2);
        DrawButtonFace(dc, &r, 0, flags, pressed, 0, alternate);
        (void)old;
        SelectFrameColourScheme(0);
    }
    int32_t x, y;
    if (kind == 1) {
        x = r.left + (r.right - r.left - 7) / 2;
        y = r.top + (r.bottom - r.top - 7) / 2;
    } else {
        const int32_t in = 2 + (look != 4 && pressed ? 1 : 0);
        x = r.left + in;
        y = r.top + in;
    }
    const int drawEnabled = kind == 2 ? !(state & (ODS_GRAYED | ODS_DISABLED)) : enabled;
    DrawIconAt(dc, x, y, icon, &r, drawEnabled ? 1 : 0);
    ToggleOffscreenDrawing(0, look == 16 ? 1 : 0, 0, &dc, &r);
    if (kind != 2 && (state & ODS_FOCUS)) {
        RECT focus = {outer.left + 3, outer.top + 3, outer.right - 2, outer.bottom - (look == 16 ? 5 : 3)};
        DrawFocusFrameMapped(dc, &focus, 15);
    }
}
