/*
 * Implements a combo box put together from an edit field or a static text, a list box and a drop
 * button, plus the window classes for a combo box and its dropped list. CreateComboRecord lays out
 * the rectangle and makes the parts; messages then arrive in ComboHandler, which answers them or
 * forwards them with ToEdit and ToList. The parts report back to ComboPartNotify, and Notify
 * passes the outcome to the combo's own notification handler. A simple combo has its list in the
 * same container, always open, while the others keep it in the embedded dialog record.
 */
#include "controls/combo_box.h"

#include <cstring>

#include "base/memory.h"
#include "controls/combo_internal.h"
#include "controls/control_painters.h"
#include "controls/edit_control.h"
#include "controls/list_box.h"
#include "controls/dialog_record.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"
#include "controls/window_services.h"
#include "controls/window_services.h"

using namespace combo;

namespace {

// Cached on first use or by RegisterComboBoxClasses; 0 means not read yet.
int32_t gTextHeight = 0;
// Used for one combo box only: CreateComboRecord takes the value and sets it back to 0.
int32_t gPendingWidth = 0;

int32_t TextHeight() {
    if (!gTextHeight) gTextHeight = int32_t(HIWORD(qlv::GetDialogBaseUnits()));
    return gTextHeight > 0 ? gTextHeight : 13;
}

// Translates the combo's style bits into those of its list. Both base values contain WS_BORDER,
// which CreateComboRecord removes again for a list that drops down.
uint32_t ListStyleOf(uint32_t style) {
    uint32_t s = (style & kComboListStyle22) ? 0x40800022u : 0x40800002u;
    if (style & kComboListBar) s |= kListVScroll;
    if (style & kComboOwnerDraw) s |= kListOwnerDraw;
    if (style & kComboSorted) s |= kListSorted;
    if (style & kComboReportsClicks) s |= kListIcons;
    if (style & kComboKeepsText) s |= kListFlatIcons;
    if (style & kComboListHBar) s |= kListHScroll;
    return s;
}

LRESULT ComboPartNotify(DialogRecord* container, ControlRecord* part, UINT message, WPARAM wParam, LPARAM lParam);

// Field and list rectangles of a combo rectangle.
void LayOut(ComboRecord* c, const RECT& rect) {
    c->full = rect;
    c->field = rect;
    // A closed height of 0 means the field takes the whole rectangle. Otherwise, with a text
    // height of 13, a drop-down combo of 100 x 120 and a 16 wide button gets a field 84 wide and
    // 21 high, and the list takes the rows from 21 to 120.
    c->field.bottom = ClosedFieldHeight(c) ? rect.top + ClosedFieldHeight(c) : rect.bottom;
    RECT combo = rect;
    if (!IsSimple(c)) {
        combo.bottom = c->field.bottom;
        c->field.right -= DropButtonWidth();
    }
    // A fixed width overrides the field's right edge and moves the button along with it; the list
    // below still spans the whole rectangle.
    if (c->fixedFieldWidth) {
        c->field.right = c->field.left + c->fixedFieldWidth;
        combo.right = c->field.right + (IsSimple(c) ? 0 : DropButtonWidth());
    }
    c->left = combo.left;
    c->top = combo.top;
    c->right = combo.right;
    c->bottom = combo.bottom;
    // The list starts where the field ends, and the next two lines shift its top for certain
    // looks. The item area is worked out last because it depends on the shifted top.
    c->listRect = {rect.left, c->field.bottom, rect.right, rect.bottom};
    if (UiLook() == 4) c->listRect.top -= 1;
    if (IsSimple(c) && UiLook() != 16) c->listRect.top += 2;
    c->itemAreaHeight = c->listRect.bottom - c->listRect.top - 2;
}

}  // namespace

namespace combo {

int32_t DropButtonWidth() {
    // Falls back to 16 while the look's metrics hold no width.
    const int32_t w = App().lookMetrics.dropButton.cellWidth;
    return w ? w : 16;
}

int32_t ThemeEditInset() { return App().lookMetrics.comboValue; }

// Height of the closed combo, or 0 when it has no edit part and the caller's rectangle decides.
// Icon combos scale the cell height, multiplying before dividing so that the fraction is not lost
// early: 22 at 3/2 gives 33. Zero metrics and zero scale parts are replaced, which also rules out
// a division by zero.
int32_t ClosedFieldHeight(const ComboRecord* c) {
    if (c->style & kComboIcon) {
        const int32_t cell = App().lookMetrics.iconCellHeight ? App().lookMetrics.iconCellHeight : 22;
        const int32_t num = App().iconScaleNumerator ? App().iconScaleNumerator : 1;
        const int32_t den = App().iconScaleDenominator ? App().iconScaleDenominator : 1;
        return cell * num / den;
    }
    if (NoEdit(c)) return 0;
    return TextHeight() + 8;
}

// Goes through listContainer, which is the embedded record for a drop-down list and the combo's
// own container for a simple one. The result is -1 when there is no list, the same value callers
// test for a failed search.
LRESULT ToList(ComboRecord* c, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!c->list) return -1;
    return CallControlHandler(c->listContainer, c->list, message, wParam, lParam);
}

LRESULT ToEdit(ComboRecord* c, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!c->edit) return -1;
    return CallControlHandler(c->container, c->edit, message, wParam, lParam);
}

// Packs the message like a Windows WM_COMMAND, with the id in the low word and the code in the
// high word: id 5 with code 1 gives 0x10005. It goes to the combo's second handler, not to
// ComboHandler.
LRESULT Notify(ComboRecord* c, uint32_t code) {
    return CallControlSecondHandler(c->container, c, WM_COMMAND, WPARAM((c->id & 0xFFFF) | (code << 16)),
                                    reinterpret_cast<LPARAM>(c->container->window));
}

// Sets the shown text and, on request, makes the list's selection follow it. With an edit field
// the text lives there; without one it lives in staticText, whose ownership depends on the style.
int SetComboText(ComboRecord* c, const wchar_t* text, bool withListSelection) {
    if (withListSelection && c->list) {
        int32_t found = -1;
        if (text) {
            const int32_t current = int32_t(ToList(c, kLbGetCurrent));
            // The search begins at the current row and is repeated from -1 when that finds
            // nothing. If both fail, or the text is null, -1 is passed on as the new current row.
            found = int32_t(ToList(c, kLbFindExact, WPARAM(current >= 0 ? current : 0), LPARAM(text)));
            if (found < 0) found = int32_t(ToList(c, kLbFindExact, WPARAM(-1), LPARAM(text)));
        }
        ToList(c, kLbSetCurrent, WPARAM(found), 0);
    }
    if (c->edit) return int(ToEdit(c, WM_SETTEXT, 0, LPARAM(text ? text : L"")));
    if (c->style & kComboNoEdit) {
        // Only the pointer is kept in this style, so the text must stay alive as long as the combo
        // shows it. It is not freed here either, as it belongs to someone else.
        c->staticText = const_cast<wchar_t*>(text);
    } else {
        const size_t n = text ? wcslen(text) : 0;
        // The new copy is made before the old one is freed, so the text passed in may be the
        // present staticText, and a failed allocation leaves the old text in place. A text of 3
        // characters takes 8 bytes.
        auto* copy = static_cast<wchar_t*>(PoolAlloc(c->container->pool, uint32_t((n + 1) * 2)));
        if (!copy) return 0;
        if (n) memcpy(copy, text, n * 2);
        if (c->staticText) PoolFree(c->staticText);
        c->staticText = copy;
    }
    RECT r = c->field;
    // Leaves out the two pixels of the frame around the field, which do not change with the text.
    InflateRect(&r, -2, -2);
    InvalidateControlRect(c->container, &r, FALSE);
    return 1;
}

// Copies the text of a list row into the field; a negative index stands for the current row.
// Returns 0 when a text was taken over and -1 when there was none. Without a current row the field
// is emptied, unless the style keeps the old text.
int SetComboTextFromList(ComboRecord* c, int32_t index) {
    if (index < 0) index = int32_t(ToList(c, kLbGetCurrent));
    if (index < 0) {
        if (c->style & kComboKeepsText) return -1;
        SetComboText(c, L"", false);
        return -1;
    }
    const auto* text = reinterpret_cast<const wchar_t*>(ToList(c, kLbGetTextPointer, WPARAM(index)));
    if (!text) return -1;
    // Hands over the list's own text pointer, as this style stores no copy.
    if (c->style & kComboNoEdit) {
        SetComboText(c, text, false);
        return 0;
    }
    // The shown text names the item itself: copied before the search.
    wchar_t buffer[512];
    // wcsncpy writes no terminator when the text fills the count, hence the explicit zero. Texts
    // beyond 511 characters are cut.
    wcsncpy(buffer, text, 511);
    buffer[511] = 0;
    SetComboText(c, buffer, false);
    return 0;
}

// Draws the parts in layers: the edit field, the frame, the drop button, the closed field's
// content and last a simple combo's list. A null dc means the dialog's own. The frame colour
// scheme is switched for the duration and put back at the end, so a new early return after the
// switch must restore it too.
void PaintComboBox(ComboRecord* c, DeviceContext* dc) {
    DialogRecord* container = c->container;
    if (!dc) dc = GetDialogDC(container);
    if (!dc) return;
    const int old = SelectFrameColourScheme(2);
    const bool disabled = IsControlDisabled(c);
    RECT whole = ControlRect(c);
    if (c->edit) {
        auto* e = static_cast<EditRecord*>(c->edit);
        if (c->style & kComboDropDown) e->state |= kEditComboPart;
        CallControlHandler(container, c->edit, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
    if ((c->style & (kComboDropDown | kComboDropList | kComboKeepsText)) && !(c->style & kComboIcon)) {
        RECT frame = IsSimple(c) ? c->field : whole;
        DrawFieldFrame(dc, &frame, 0, IsTabbedDialogRecord(container));
    }
    const bool hot = (c->state & kComboHot) != 0;
    const bool pressed = (c->state & kComboButtonPressed) != 0;
    if (!IsSimple(c) && (c->style & kComboIcon)) {
        // An icon combo box's button is a push button of its own.
        RECT button = {whole.right - DropButtonWidth(), whole.top, whole.right, whole.bottom};
        DrawButtonFace(dc, &button, 0, disabled ? kFaceDisabled : 0, pressed || c->open ? 1 : 0, hot ? 1 : 0,
                       IsTabbedDialogRecord(container));
        DrawArrowGlyph(dc, &button, pressed || c->open ? 2 : 0, disabled ? 1 : 0);
    } else if (!IsSimple(c)) {
        // Inset by two pixels on the outer sides to stay inside the frame drawn before.
        RECT button = {whole.right - DropButtonWidth() - 2, whole.top + 2, whole.right - 2, whole.bottom - 2};
        if (UiLook() == 8) {
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            if (BrushObject* brush = CreateBrush(kBrushSolid, face, 0, face)) {
                FillLogicalRect(dc, &button, brush);
                DestroyBrush(brush);
            }
        }
        DrawDropButton(dc, &button, (c->state & kComboButtonPressed) ? 1 : 0, disabled ? 1 : 0,
                       (c->state & kComboHot) && !c->open ? 1 : 0);
    }
    if (c->style & (kComboDropList | kComboReportsClicks | kComboKeepsText | kComboIcon)) {
        RECT part = {whole.left + 2, whole.top + 2, whole.right - 2 - (IsSimple(c) ? 0 : DropButtonWidth()),
                     whole.bottom - 2};
        // The highlight shows only while the combo has the focus and its list is closed.
        const bool focused = c->hasFocus && !c->open && !disabled;
        if (c->style & kComboOwnerDraw) {
            // Describes the closed field as an owner-drawn item: the list's current row, with the
            // combo's id instead of the list's. The leading 3 and the id match what
            // ComboPartNotify writes into the list's own requests, so the owner sees one kind of
            // control.
            ListDrawItem d = {3, c->id, int32_t(ToList(c, kLbGetCurrent)), 1, 0, container->window, dc, part, 0};
            d.state = (focused ? 1u : 0u) | (disabled ? 4u : 0u);
            CallControlSecondHandler(container, c, kMsgOwnerDraw, WPARAM(c->id), reinterpret_cast<LPARAM>(&d));
        } else if (c->style & kComboIcon) {
            if (hot && !disabled) DrawButtonFace(dc, &part, 0, kFaceTool, 0, 1, 0);
            const uintptr_t icon = LoadProgramIcon(nullptr, c->iconId, 1);
            DrawIconButton(dc, &part, 0, 2, 0, icon);
        } else {
            const COLORREF back = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_WINDOW);
            const COLORREF fore = disabled ? GetSysColor(COLOR_GRAYTEXT)
                                           : GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
            // The whole part is filled in the window colour first, because the highlight band
            // drawn with the text may be narrower.
            BrushObject* brush = CreateBrush(kBrushSolid, GetSysColor(COLOR_WINDOW), 0, 0);
            if (brush) {
                FillLogicalRect(dc, &part, brush);
                DestroyBrush(brush);
            }
            FontObject* oldFont = SetDCFont(dc, c->font);
            const UINT oldAlign = SetDCTextAlign(dc, TA_LEFT | TA_TOP);
            const wchar_t* text = c->staticText ? c->staticText : L"";
            SIZE size = {0, 0};
            MeasureTextRun(dc, text, int32_t(wcslen(text)), &size);
            RECT band = {part.left + 1, part.top + 1, part.right - 1, part.bottom - 1};
            if (focused) {
                // The band ends four pixels past the text's width, or at the part's edge if that
                // comes first. With the band starting at 3 and a text 40 wide it ends at 47; the
                // text runs from 5 to 45, which leaves two pixels on either side.
                RECT sel = {band.left, band.top, band.left + size.cx + 4 < band.right ? band.left + size.cx + 4 : band.right,
                            band.bottom};
                band = sel;
            }
            SetDCBackColour(dc, back);
            SetDCTextColour(dc, fore);
            // Centres the text vertically: a part from 2 to 19 and a text 13 high give y = 4.
            const int32_t y = part.top + (part.bottom - part.top - size.cy) / 2;
            DrawTextRun(dc, band.left + 2, y, 6, &band, text, int32_t(wcslen(text)), nullptr, 0);
            SetDCBackColour(dc, kTransparent);
            SetDCTextAlign(dc, oldAlign);
            SetDCFont(dc, oldFont);
        }
    }
    // Only a simple combo paints its list here, since it shares the dc; a dropped list belongs to
    // the embedded record's window.
    if (IsSimple(c) && c->list) CallControlHandler(container, c->list, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    SelectFrameColourScheme(old);
}

}  // namespace combo

void SetPendingComboWidth(int32_t width) { gPendingWidth = width; }

// Makes the combo record and its parts, returning null if a part cannot be made. The header, style
// and fixed width must be set before LayOut, which reads them, and the parts must exist before the
// starting text is set.
ControlRecord* CreateComboRecord(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                                 uint32_t style, ControlRecord* owner, ControlHandler notify) {
    auto* c = static_cast<ComboRecord*>(PoolAlloc(container->pool, sizeof(ComboRecord)));
    if (!c) return nullptr;
    SetControlHeader(c, kControlComboBox, id, rect, style, owner, ComboHandler, notify);
    c->container = container;
    c->font = GetDialogFont();
    c->selectionAtOpening = -1;
    // For an icon combo the text parameter carries an icon number, not a pointer, so it must never
    // be read as a string; the check before SetComboText below keeps to this.
    if (style & kComboIcon) c->iconId = int32_t(reinterpret_cast<uintptr_t>(text));
    const int32_t pending = gPendingWidth;
    gPendingWidth = 0;
    // The pending width includes the drop button: 100 with a button of 16 leaves a field of 84.
    if (pending > 0) c->fixedFieldWidth = pending - (IsSimple(c) ? 0 : DropButtonWidth());
    LayOut(c, *rect);
    uint32_t listStyle = ListStyleOf(style);
    if (!(style & (kComboDropList | kComboNoEdit))) {
        RECT field = c->field;
        // The combo is named as owner and ComboPartNotify as handler, which is how the part's
        // messages find their way back to this record.
        c->edit = CreateWindowlessControl(container, nullptr, &field, 1,
                                          (style & kComboEditScrolls) ? 0x44800004u : 0x44800000u, kControlEdit, c,
                                          ComboPartNotify);
        if (!c->edit) {
            PoolFree(c);
            return nullptr;
        }
    }
    RECT listRect = c->listRect;
    if (!IsSimple(c)) {
        listStyle |= WS_POPUP;
        // The list's window is made when the list first drops down: a popup
        // window is a long run of round trips to the window system, and the
        // strips' boxes are made before page 1 shows.
        DialogRecord& e = c->embedded;
        // The embedded record borrows the container's pool and names the container as focus owner,
        // though it has no window yet. Code that uses embedded.window must therefore allow for
        // null.
        e.pool = container->pool;
        e.focusOwner = container;
        c->listContainer = &e;
        // The list will fill a window of its own, so its rectangle starts at 0,0 instead of at its
        // place below the field.
        listRect = {0, 0, c->listRect.right - c->listRect.left, c->listRect.bottom - c->listRect.top};
        listStyle &= ~uint32_t(WS_BORDER);
    } else {
        c->listContainer = container;
        // A simple combo's list is always visible, so it counts as open from the start.
        c->open = 1;
    }
    c->list = CreateWindowlessControl(c->listContainer, nullptr, &listRect, id, listStyle, kControlListBox, c,
                                      ComboPartNotify);
    if (!c->list) {
        PoolFree(c);
        return nullptr;
    }
    if (!IsSimple(c)) {
        static_cast<ListBoxRecord*>(c->list)->dropDown = 1;
        ToList(c, kLbFreeze, 0, 0);
    }
    // Comes last because setting the text searches the list and writes to the edit field.
    if (text && !(style & kComboIcon)) SetComboText(c, text, true);
    return c;
}

namespace {

void HandleFocus(ComboRecord* c, bool gained) {
    // Set before the parts are told, so a focus request from the edit field or list during this
    // call is answered with 0 in ComboPartNotify.
    c->hasFocus = gained ? 1 : 0;
    if (c->edit) {
        if (!gained) ToEdit(c, kEmSetSelection, 0, 0);
        ToEdit(c, gained ? WM_SETFOCUS : WM_KILLFOCUS);
        if (gained) ToEdit(c, kEmSetSelection, 0, LPARAM(0xFFFF0000));
    } else {
        // Without an edit field the focus shows only as the highlight band, so the combo has to be
        // repainted.
        InvalidateControl(c->container, c, TRUE);
    }
    Notify(c, gained ? kCnFocus : kCnKillFocus);
    if (IsSimple(c)) return;
    if (gained) {
        TrackOpenDropDown(0, c->container, c);
    } else {
        // An open list is closed first, and only then does the tracking of the drop-down end.
        if (c->open) OpenCloseDropDown(c->container, c, 0, 13);
        TrackOpenDropDown(2, c->container, c);
    }
}

// Lays the combo out in the new rectangle and passes the new places on to the edit field and a
// simple combo's list. A dropped list is not moved here.
void MoveCombo(ComboRecord* c, const RECT* rect) {
    const int32_t dx = rect->left - c->full.left, dy = rect->top - c->full.top;
    RECT full = *rect;
    LayOut(c, full);
    if (c->edit) {
        RECT field = c->field;
        if (!c->fixedFieldWidth) field.right -= ThemeEditInset();
        field.right += 1;
        field.bottom += 1;
        ToEdit(c, kMsgMove, 0, LPARAM(&field));
    }
    if (IsSimple(c) && c->list) {
        // The list's top overlaps the field's last row by one pixel.
        RECT list = {c->listRect.left, c->field.bottom - 1, c->listRect.right, c->listRect.bottom};
        ToList(c, kMsgMove, 0, LPARAM(&list));
    }
    (void)dx;
    (void)dy;
    RECT now = ControlRect(c);
    SetControlRect(c->container, c, &now);
}

void SetComboFont(ComboRecord* c, FontObject* font) {
    const int32_t oldHeight = TextHeight();
    c->font = font;
    ToList(c, kMsgSetFont, WPARAM(font));
    if (c->edit) ToEdit(c, kMsgSetFont, WPARAM(font));
    DeviceContext* dc = GetWindowDeviceContext(c->container->window);
    FontMetrics m = {};
    int32_t height = oldHeight;
    if (dc && font && UpdateFontMetrics(dc, font, &m)) height = m.height;
    if (dc) ReleaseWindowDeviceContext(c->container->window, dc);
    // Counts the rows the list has room for, so that the same number fits the new font. With a
    // text height of 13 a list 130 high holds 10 rows; a font 16 high makes it 160, and the field
    // becomes 24 high.
    const int32_t lines = oldHeight > 0 ? (c->listRect.bottom - c->listRect.top) / oldHeight : 1;
    c->field.bottom = c->field.top + height + 8;
    c->listRect.top = c->field.bottom;
    c->listRect.bottom = c->listRect.top + lines * height;
    // Only a drop-down combo shrinks or grows to its field; a simple one keeps its bottom edge
    // because the list lies within it.
    if (!IsSimple(c)) c->bottom = c->field.bottom;
    ToList(c, WM_SIZE, 0, MAKELPARAM(c->listRect.right - c->listRect.left, c->listRect.bottom - c->listRect.top));
    if (c->edit) ToEdit(c, WM_SIZE, 0, MAKELPARAM(c->field.right - c->field.left, c->field.bottom - c->field.top));
    if (c->container->window) InvalidateRect(c->container->window, nullptr, TRUE);
}

// Notifications of the edit field and the list.
void PartCommand(ComboRecord* c, ControlRecord* part, WPARAM wParam) {
    const uint32_t code = HIWORD(wParam);
    if (part == c->edit) {
        if (code == kEnChanged) {
            // Completion runs before the notification, so the owner is told after the text has
            // been completed.
            if (!(c->style & kComboNoCompletion)) AutoCompleteCombo(c, false);
            Notify(c, kCnEditChanged);
        }
        return;
    }
    switch (code) {
        case kLnClick:
            // The list is closed before the owner is notified, so the owner's handler runs with
            // the drop-down already gone.
            if (!IsSimple(c)) OpenCloseDropDown(c->container, c, 0, 13);
            Notify(c, kCnItemClicked);
            break;
        case kLnDoubleClick: Notify(c, kCnDoubleClick); break;
        case kLnSelection:
            // -1 takes the list's current row, which is the one just selected. The owner is told
            // afterwards and can read the new text.
            SetComboTextFromList(c, -1);
            if (c->edit) ToEdit(c, kEmSetSelection, 0, LPARAM(0x7FFF0000));
            Notify(c, (c->style & kComboReportsClicks) ? kCnStaticClicked : kCnSelection);
            break;
        case kLnEnter:
            if (!IsSimple(c)) OpenCloseDropDown(c->container, c, 0, 13);
            Notify(c, kCnEnter);
            return;
        default: break;
    }
}

// Receives what the edit field and the list report; part->owner leads back to the combo. Messages
// not handled here go to ComboHandler, as if the combo had received them itself.
LRESULT ComboPartNotify(DialogRecord*, ControlRecord* part, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* c = static_cast<ComboRecord*>(part->owner);
    switch (message) {
        case kMsgWantFocus:
            if (c->hasFocus) return 0;
            return CallControlSecondHandler(c->container, c, message, wParam, lParam);
        case kMsgUnusedKey:
            // Keys the list leaves unused stop here; only those from the edit field get the
            // combo's own key handling.
            if (part == c->list) return 0;
            HandleComboKey(c, wParam, lParam);
            return 0;
        case WM_COMMAND: PartCommand(c, part, wParam); return 0;
        case kMsgOwnerDraw:
        case kMsgOwnerMeasure: {
            auto* record = reinterpret_cast<uint32_t*>(lParam);
            if (record) {
                // The owner knows the combo and not the inner list, so the first two fields are
                // overwritten with 3 and the combo's id before the request goes on.
                record[0] = 3;
                record[1] = c->id;
            }
            return CallControlSecondHandler(c->container, c, message, WPARAM(c->id), lParam);
        }
        case kMsgWantSize: return 0;
        default: return CallControlHandler(c->container, c, message, wParam, lParam);
    }
}

}  // namespace

LRESULT ComboHandler(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlHandlerScope scope(container);
    auto* c = static_cast<ComboRecord*>(control);
    // The range runs from 0x200 to 0x207, so the mouse wheel (0x20A) is not caught and reaches its
    // own case below.
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDOWN) return RouteComboMouse(c, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY:
            // Tracking ends while the record is still valid, then the list goes, then the embedded
            // dc. A non-zero wParam also frees the record, so nothing may touch c after that.
            TrackOpenDropDown(2, container, c);
            if (c->list) CallControlHandler(c->listContainer, c->list, WM_DESTROY, 0, 0);
            if (c->embedded.dc) ReleaseWindowDeviceContext(c->embedded.window, c->embedded.dc);
            c->embedded.dc = nullptr;
            if (wParam) PoolFree(c);
            return 0;
        case WM_SETFOCUS: HandleFocus(c, true); return 0;
        case WM_KILLFOCUS: HandleFocus(c, false); return 0;
        case WM_ENABLE: {
            const bool was = !IsControlDisabled(c);
            // The parts are told only when the state really changes, and before SetControlEnabled
            // alters the flag this test reads.
            if (was != (wParam != 0)) {
                if (c->open && c->list) ToList(c, WM_ENABLE, wParam);
                if (c->edit) ToEdit(c, WM_ENABLE, wParam);
            }
            return SetControlEnabled(container, c, int(wParam));
        }
        case WM_SETTEXT: SetComboText(c, reinterpret_cast<const wchar_t*>(lParam), true); return 1;
        case WM_GETTEXT: {
            if (NoEdit(c)) return 0;
            if (c->edit) return ToEdit(c, WM_GETTEXT, wParam, lParam);
            if (!c->staticText) return -1;
            auto* out = reinterpret_cast<wchar_t*>(lParam);
            // wParam counts the terminator too, so 0 must leave early: wParam - 1 would wrap round
            // to a huge number. "Hello" with wParam 4 copies "Hel", adds the terminator and
            // returns 3.
            if (!out || wParam == 0) return 0;
            const size_t n = wcslen(c->staticText) < wParam - 1 ? wcslen(c->staticText) : wParam - 1;
            memcpy(out, c->staticText, n * 2);
            out[n] = 0;
            return LRESULT(n);
        }
        case WM_GETTEXTLENGTH:
            if (NoEdit(c)) return 0;
            if (c->edit) return ToEdit(c, WM_GETTEXTLENGTH);
            return c->staticText ? LRESULT(wcslen(c->staticText)) : -1;
        case WM_PAINT: PaintComboBox(c, reinterpret_cast<DeviceContext*>(wParam)); return 0;
        case WM_SYSCHAR: return CallControlSecondHandler(container, c, kMsgUnusedSysChar, wParam, lParam);
        case WM_CHAR:
            if (c->edit) return ToEdit(c, WM_CHAR, wParam, lParam);
            return ToList(c, WM_CHAR, wParam, lParam);
        case WM_COPY:
        case WM_PASTE: return ToEdit(c, message, wParam, lParam);
        case kMsgKey: {
            // The high word holds the virtual key in its low byte; Enter is plain only when none
            // of the bits 0x700 is set, so 0x000D counts and 0x010D does not.
            const uint32_t word = HIWORD(lParam);
            const bool plainEnter = (word & 0xFF) == VK_RETURN && !(word & 0x700);
            // The open flag alone is not enough for a drop-down combo: its window is made late and
            // can be hidden, so both are checked.
            const bool listShown = c->open && (IsSimple(c) || (c->embedded.window && IsWindowVisible(c->embedded.window)));
            // Must come before the edit field gets the key, otherwise Enter would never reach the
            // dropped list, whose kLnEnter closes it.
            if (plainEnter && listShown) {
                if (IsSimple(c)) HandleComboKey(c, wParam, lParam);
                else ToList(c, kMsgKey, wParam, lParam);
                return 0;
            }
            if (c->edit) return ToEdit(c, kMsgKey, wParam, lParam);
            if (plainEnter && !IsSimple(c) && c->open) return ToList(c, kMsgKey, wParam, lParam);
            HandleComboKey(c, wParam, lParam);
            return 0;
        }
        case kMsgSetFont: SetComboFont(c, reinterpret_cast<FontObject*>(wParam)); return 0;
        case kMsgGetFont: return reinterpret_cast<LRESULT>(c->font);
        case kMsgPaintRegion: {
            HRGN region = reinterpret_cast<HRGN>(wParam);
            if (!region) return 0;
            RECT r = ControlRect(c);
            // The reported region leaves out the drop button and, for a drop-down with an edit
            // field, the inset beside it.
            if (!IsSimple(c)) r.right -= DropButtonWidth() + ((c->style & kComboDropDown) ? ThemeEditInset() : 0);
            SetRectRgn(region, r.left, r.top, r.right, r.bottom);
            return 1;
        }
        // A missing list gives -2 here, not the -1 that ToList would return.
        case kCbAddString: return c->list ? ToList(c, kLbInsertString, WPARAM(-1), lParam) : -2;
        case kCbDeleteString: return c->list ? ToList(c, kLbDeleteString, wParam) : -2;
        case kCbSetCurrent: {
            // The shown text follows only when the list accepted the row.
            if (ToList(c, kLbSetCurrent, wParam) < 0) return -1;
            SetComboTextFromList(c, int32_t(wParam));
            return 0;
        }
        case kCbEditLimit: return ToEdit(c, kEmSetLimit, wParam, lParam);
        case kCbGetListRect: return ToList(c, kLbGetRect, wParam, lParam);
        case kCbSizeList: {
            const RECT* r = reinterpret_cast<const RECT*>(lParam);
            if (!r || !c->list) return -1;
            c->listRect.right = c->listRect.left + r->right;
            return ToList(c, WM_SIZE, 0, MAKELPARAM(r->right - c->list->left, r->bottom - c->list->top));
        }
        case kCbIsOpen: return IsSimple(c) ? 1 : (c->open ? 1 : 0);
        case kCbGetCurrent: return ToList(c, kLbGetCurrent);
        case kCbReset: return ToList(c, kLbReset);
        case kCbSelectPrefix:
        case kCbSelectExact: {
            const LRESULT r = ToList(c, message == kCbSelectPrefix ? kLbSelectPrefix : kLbSelectExact, wParam, lParam);
            SetComboTextFromList(c, -1);
            return r;
        }
        case kCbGetItemText: return ToList(c, kLbGetText, wParam, lParam);
        case kCbEditSelection: return ToEdit(c, kEmSetSelection, wParam, lParam);
        case kCbEditGetSelection: return ToEdit(c, kEmGetSelection, wParam, lParam);
        case kCbFindPrefix: return ToList(c, kLbFindPrefix, wParam, lParam);
        case kCbFindExact: return ToList(c, kLbFindExact, wParam, lParam);
        case kCbGetCount: return ToList(c, kLbGetCount);
        case kCbInsertString: return c->list ? ToList(c, kLbInsertString, wParam, lParam) : -2;
        case kCbGetItemLength: return ToList(c, kLbGetTextLength, wParam);
        case kCbSetTextOnly: return SetComboText(c, reinterpret_cast<const wchar_t*>(lParam), false);
        case kCbListRedraw: return ToList(c, kLbSetRedraw, wParam);
        case kCbOpen:
            if (IsSimple(c)) return 0;
            OpenCloseDropDown(container, c, wParam ? 1 : 0, 13);
            return 1;
        case kCbGetStaticText: return reinterpret_cast<LRESULT>(c->staticText);
        case kCbGetRowHeight: return ToList(c, kLbGetRowHeight);
        case kCbGetOpeningSelection: return c->selectionAtOpening;
        case kCbSetOpeningSelection: c->selectionAtOpening = int32_t(wParam); return 0;
        case kCbSetIcon:
            if (!(c->style & kComboIcon)) return 0;
            c->iconId = int32_t(wParam);
            InvalidateControl(container, c, FALSE);
            return 1;
        case kMsgMove: MoveCombo(c, reinterpret_cast<const RECT*>(lParam)); return 1;
        case WM_MOUSEWHEEL: return ToList(c, WM_MOUSEWHEEL, wParam, lParam);
        default:
            // wheelMessage can be 0, and the first test keeps message 0 from being taken for the
            // wheel.
            if (App().wheelMessage && message == App().wheelMessage) return ToList(c, WM_MOUSEWHEEL, wParam, lParam);
            return 0;
    }
}

namespace {

// Names the messages the window class lets through to the control. The kCb range is open except
// for the five values listed, so a new message inside the range passes unless it is excluded here.
bool ComboWindowPasses(UINT m) {
    if (IsInputMessage(m)) return true;
    switch (m) {
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_COMMAND:
        case kMsgSetFont:
        case kMsgGetFont:
        case kMsgOwnerDraw:
        case kMsgOwnerMeasure: return true;
        default: return (m >= kCbAddString && m <= kCbSetIcon && m != 1243 && m != kCbFindExact && m != kCbSetTextOnly &&
                         m != kCbGetStaticText && m != kCbSetIcon);
    }
}

const ControlClassRoute kComboRoute = {CreateComboRecord, 128, ComboWindowPasses, false};

}  // namespace

LRESULT CALLBACK ComboBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlWindowRecord* record = GetControlWindowRecord(window);
    if (record) {
        DialogRecord* container = &record->container;
        if (message == WM_TIMER) {
            // Only the timer the container registered is delivered; a stray one is killed so that
            // it does not keep firing.
            if (container->timerControl && wParam == container->timerId)
                return CallControlHandler(container, container->timerControl, message, wParam, lParam);
            KillTimer(window, wParam);
            return 0;
        }
        // While another control holds the capture it gets the mouse messages directly. The combo's
        // own capture takes the usual path through RunControlWindow.
        if (message >= WM_MOUSEMOVE && message <= WM_LBUTTONDBLCLK && container->captureControl &&
            container->captureControl != record->control)
            return CallControlHandler(container, container->captureControl, message, wParam, lParam);
        if (message == WM_SIZE) {
            auto* c = static_cast<ComboRecord*>(record->control);
            RECT r = {0, 0, LOWORD(lParam), HIWORD(lParam)};
            // The full height includes the dropped list. A window 21 high for a combo of full
            // height 120 is still laid out with 120, otherwise the list would be left with no
            // room.
            if (r.bottom < c->full.bottom - c->full.top) r.bottom = c->full.bottom - c->full.top;
            CallControlHandler(container, c, kMsgMove, 0, LPARAM(&r));
            return 0;
        }
    }
    const LRESULT result = RunControlWindow(kComboRoute, window, message, wParam, lParam);
    if (message == WM_CREATE) {
        if (ControlWindowRecord* made = GetControlWindowRecord(window)) {
            const ControlRecord* c = made->control;
            RECT client;
            GetClientRect(window, &client);
            // The record exists only after RunControlWindow has handled WM_CREATE. The window is
            // then fitted to the closed combo while its borders are kept: outer height 124, client
            // 120 and combo 21 give 25.
            if (client.bottom != c->bottom - c->top) {
                RECT outer;
                GetWindowRect(window, &outer);
                SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left,
                             (outer.bottom - outer.top) - client.bottom + (c->bottom - c->top),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    return result;
}

// Registers both window classes and returns 0 if either fails. A class that already exists counts
// as success, so a repeated call does no harm.
int RegisterComboBoxClasses(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ComboBoxWndProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = ArrowCursor();
    wc.lpszClassName = L"DVCOMBOBOX";
    if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
    WNDCLASSW lb = {};
    lb.style = CS_DBLCLKS | CS_SAVEBITS;
    lb.lpfnWndProc = ComboListWndProc;
    lb.cbWndExtra = sizeof(LONG_PTR);
    lb.hInstance = instance;
    lb.hCursor = ArrowCursor();
    lb.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    lb.lpszClassName = L"DVCOMBOLB";
    if (!RegisterClassW(&lb) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
    // Reads the text height afresh, replacing any value TextHeight cached before.
    gTextHeight = int32_t(HIWORD(qlv::GetDialogBaseUnits()));
    return 1;
}
