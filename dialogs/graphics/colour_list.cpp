/*
 * Fills, draws and reads the colour lists of dialogs and strips. The rows carry only names:
 * drawing fetches a row's text and looks its colour up again, so a list holds no colour values of
 * its own. Both fill routines add built-ins, then document colours, then an optional extra item
 * that their count leaves out. A table of message numbers lets FillColourList serve combos and
 * list boxes alike, and InstallStripColourHooks hands the strip versions to the strip code.
 */
#include "dialogs/graphics/colour_list.h"
#include "dialogs/graphics/colour_strip_choice.h"

#include <cwchar>

#include "controls/list_box_messages.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "controls/strip_commands.h"

namespace {

constexpr UINT kComboAdd = 1240, kComboSelect = 1242, kComboGetSelection = 1248, kComboClear = 1249,
               kComboSelectText = 1250, kComboGetText = 1252, kComboCount = 1257, kComboInsert = 1258,
               kComboRedraw = 1261, kComboRemembered = 1265;
constexpr int kSwatchGap = 18;

// With no document colours on the stack, the current selection stays as it is.
void SelectTopColourDocument() {
    if (DocumentColours* top = GetColourDocumentTop()) SelectDocumentColours(top);
}

void ExtraItemText(wchar_t* text) {
    // Emptied first so that a text that cannot be loaded reads as "no extra item", which
    // DrawColourItem tests through extra[0].
    text[0] = 0;
    GetLanguageString(kTextColourExtraItem, text, 31);
}

}  // namespace

// The redraw number also identifies the kind of control: FillColourList adds the extra item only
// when it equals kComboRedraw.
const ColourBoxMessages kColourComboMessages = {kComboAdd, kComboSelect, kComboClear, kComboSelectText, kComboRedraw};
const ColourBoxMessages kColourListMessages = {kLbAddString, kLbSetCurrent, kLbReset, kLbSelectExact, kLbSetRedraw};

// The result is 1 even for an unknown name, which gets the colour at index 0. A caller that must
// tell the difference has to ask FindColourByName first.
int ColourRGBOfName(const wchar_t* name, COLORREF* rgb) {
    const int16_t index = FindColourByName(name);
    *rgb = GetColourRGB(uint16_t(index < 0 ? 0 : index));
    return 1;
}

// Action bits 1 and 2 paint the whole item; bit 4 alone adds just the focus frame, and only when
// state bit 0x10 is set. A null `known` means the name was not found, and the text itself may then
// still supply the colour.
int DrawColourItem(const ListDrawItem* d, const wchar_t* text, const COLORREF* known, int flavour) {
    DeviceContext* dc = d->dc;
    if (d->action & 3) {
        COLORREF colour = known ? *known : 0;
        bool swatch = known != nullptr;
        const bool selected = (d->state & 1) != 0;
        const COLORREF fore = selected ? GetSysColorOrNone(COLOR_HIGHLIGHTTEXT)
                                       : ((d->state & 4) ? RGB(0xC0, 0xC0, 0xC0) : GetSysColorOrNone(COLOR_WINDOWTEXT));
        const COLORREF back = GetSysColorOrNone(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        wchar_t extra[31];
        ExtraItemText(extra);
        const bool isExtra = extra[0] && wcscmp(text, extra) == 0;
        // The extra item has no swatch, so its text starts 2 pixels from the left edge instead of
        // 20.
        const int gap = isExtra ? 0 : kSwatchGap;
        const COLORREF oldFore = SetDCTextColour(dc, fore), oldBack = SetDCBackColour(dc, back);
        // A strip's closed field (not at the left edge) shows only the swatch.
        if (flavour != 0 || d->rect.left == 0) {
            // Opaque: the text's background fills the whole item.
            DrawTextRun(dc, d->rect.left + 2 + gap, d->rect.top, 2 | 4, &d->rect, text, int32_t(wcslen(text)), nullptr,
                        0);
            if (BrushObject* brush = CreateBrush(kBrushSolid, back, 0, back)) {
                // Covers the columns left of the text, 0 to 20 for a swatch item at the left edge.
                // It must come before the swatch, which is drawn over it.
                const RECT lead = {d->rect.left, d->rect.top, d->rect.left + 2 + gap, d->rect.bottom};
                FillLogicalRect(dc, &lead, brush);
                DestroyBrush(brush);
            }
        }
        SetDCTextColour(dc, oldFore);
        SetDCBackColour(dc, oldBack);
        if (!isExtra) {
            DrawFrameRect(dc, d->rect.left + 2, d->rect.top + 1, d->rect.left + 18, d->rect.bottom - 1, 1, 1,
                          GetStockBrush(16));
            // A custom colour's name carries its value, so it needs no list entry. If the text
            // does not parse either, the frame stays unfilled.
            if (!swatch && ParseCustomColourName(text, &colour)) swatch = true;
            if (swatch) {
                BrushSpec swatch = {};
                swatch.style = kBrushSolid;
                swatch.colour = colour;
                if (BrushObject* brush = CreateBrushFromRecord(swatch)) {
                    // One pixel inside the frame on every side: for an item from 0 to 16 high, the
                    // frame spans 2,1 to 18,15 and the fill 3,2 to 17,14.
                    const RECT fill = {d->rect.left + 3, d->rect.top + 2, d->rect.left + 17, d->rect.bottom - 2};
                    FillLogicalRect(dc, &fill, brush);
                    DestroyBrush(brush);
                }
            }
        }
        if (d->state & 0x10) DrawFocusFrame(dc, &d->rect);
    } else if ((d->action & 4) && (d->state & 0x10)) {
        DrawFocusFrame(dc, &d->rect);
    }
    return 1;
}

// Flavour 0 reads the text through strip messages, other flavours through dialog control messages,
// where control type 2 selects the list box number. A negative item has no row to read, so the
// text stays empty.
int DrawColourListItem(HWND target, const ListDrawItem* d, int flavour) {
    SelectTopColourDocument();
    wchar_t text[64] = L"";
    if ((d->action & 3) && d->item >= 0) {
        if (flavour == 0)
            SendStripItemMessage(target, int(d->controlId), kComboGetText, WPARAM(d->item), reinterpret_cast<LPARAM>(text));
        else
            SendDialogControlMessage(target, int(d->controlId), d->controlType == 2 ? kLbGetText : kComboGetText,
                                     WPARAM(d->item), reinterpret_cast<LPARAM>(text));
    }
    COLORREF colour = 0;
    // The lookup has to come first, because ColourRGBOfName succeeds for unknown names too.
    const bool known = FindColourByName(text) >= 0 && ColourRGBOfName(text, &colour);
    return DrawColourItem(d, text, known ? &colour : nullptr, flavour);
}

int DrawDialogColourListItem(HWND dialog, const ListDrawItem* d) { return DrawColourListItem(dialog, d, 1); }

// Document colours are addressed from index 512 up. With 16 built-ins and 3 document colours the
// result is 19, with or without the extra item, so it is also the number of rows before that item.
int FillColourListFromStack(HWND dialog, int controlId, UINT add, int withExtra) {
    if (!dialog) return 0;
    SelectTopColourDocument();
    int count = 0;
    const ColourEntry* builtIn = nullptr;
    int32_t builtInCount = 0;
    GetBuiltInColourList(&builtIn, &builtInCount);
    for (int32_t i = 0; builtIn && i < builtInCount; ++i, ++count)
        SendDialogControlMessage(dialog, controlId, add, 0, reinterpret_cast<LPARAM>(builtIn[i].name));
    for (int32_t i = 0; i < CurrentDocumentColourCount(); ++i, ++count)
        SendDialogControlMessage(dialog, controlId, add, 0, reinterpret_cast<LPARAM>(GetColourEntry(uint16_t(512 + i))->name));
    if (withExtra) {
        wchar_t extra[31];
        ExtraItemText(extra);
        SendDialogControlMessage(dialog, controlId, add, 0, reinterpret_cast<LPARAM>(extra));
    }
    return count;
}

// Takes the document colours that are current at the call; unlike FillColourListFromStack it does
// not select the top ones itself.
int FillStripColourCombo(HWND strip, int command, int withExtra) {
    if (!strip) return 0;
    int count = 0;
    const ColourEntry* builtIn = nullptr;
    int32_t builtInCount = 0;
    GetBuiltInColourList(&builtIn, &builtInCount);
    for (int32_t i = 0; builtIn && i < builtInCount; ++i, ++count)
        SendStripItemMessage(strip, command, kComboAdd, 0, reinterpret_cast<LPARAM>(builtIn[i].name));
    for (int32_t i = 0; i < CurrentDocumentColourCount(); ++i, ++count)
        SendStripItemMessage(strip, command, kComboAdd, 0, reinterpret_cast<LPARAM>(GetColourEntry(uint16_t(512 + i))->name));
    if (withExtra) {
        wchar_t extra[31];
        ExtraItemText(extra);
        SendStripItemMessage(strip, command, kComboAdd, 0, reinterpret_cast<LPARAM>(extra));
    }
    return count;
}

int FillColourList(HWND dialog, const ColourBoxMessages& m, ColourBoxBinding* item, int refill) {
    const int id = item->controlId;
    int count = 0;
    const bool automatic = (item->options & kColourBoxAutomatic) && !(item->options & kColourBoxAutomaticUnlisted);
    if (refill) {
        // Painting is off while the list is emptied and filled; the matching call at the end turns
        // it on again under the same condition, so no path between may return early.
        if (m.redraw) SendDialogControlMessage(dialog, id, m.redraw, 0, 0);
        SendDialogControlMessage(dialog, id, m.clear, 0, 0);
        if (automatic)
            SendDialogControlMessage(dialog, id, m.add, 0,
                                     reinterpret_cast<LPARAM>(item->automaticText ? item->automaticText : L""));
        // The automatic row is counted, the extra item is not: 19 colours and an automatic row
        // give 20.
        count = FillColourListFromStack(dialog, id, m.add, m.redraw == kComboRedraw) + (automatic ? 1 : 0);
    }
    COLORREF custom;
    if (item->options & kColourBoxUndetermined) {
        item->value = 0xFFFF;
        item->options |= kColourBoxShowsUndetermined;
        SendDialogControlMessage(dialog, id, kComboSelect, WPARAM(-1), 0);
        SendDialogControlMessage(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    } else if (item->name && item->name[0]) {
        // A custom colour is in neither list, so it gets a row of its own. After a refill `count`
        // places it behind the colours and before the extra item.
        if (ParseCustomColourName(item->name, &custom))
            SendDialogControlMessage(dialog, id, kComboInsert, WPARAM(count), reinterpret_cast<LPARAM>(item->name));
        SendDialogControlMessage(dialog, id, m.selectText, WPARAM(-1), reinterpret_cast<LPARAM>(item->name));
        SendDialogControlMessage(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(item->name));
    } else {
        // Values below 512 are positions already; document colours start at 512 and are converted
        // to one.
        const int position = item->value < 512 ? item->value : ColourIndexToFile(item->value);
        SendDialogControlMessage(dialog, id, m.selectIndex, WPARAM(position), 0);
        if (position >= count) SendDialogControlMessage(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    }
    if (refill && m.redraw) SendDialogControlMessage(dialog, id, m.redraw, 1, 0);
    return 1;
}

// With kColourBoxAutomatic, 0 stands for the automatic choice, so colours move up by one: index 0
// becomes 1, and an unknown name becomes 0. Without it an unknown name stays -1.
int ColourIndexFromListItem(const ColourBoxBinding* item, const wchar_t* name) {
    const int16_t index = FindColourByName(name);
    if (item->options & kColourBoxAutomatic) return index < 0 ? 0 : index + 1;
    return index;
}

// Acts only when the last row is selected, and returns 0 otherwise. With 20 rows, selection 19 and
// shift -1, row 18 is selected after the exchange.
int CheckColourListSelection(HWND dialog, int controlId, int shift) {
    const int count = int(SendDialogControlMessage(dialog, controlId, kComboCount, 0, 0));
    int selection = int(SendDialogControlMessage(dialog, controlId, kComboGetSelection, 0, 0));
    if (selection != count - 1) return 0;
    if (selection >= 0)
        ExchangeDialogItems(dialog, 1);
    else
        selection = int(SendDialogControlMessage(dialog, controlId, kComboRemembered, 0, 0)) - shift;
    SendDialogControlMessage(dialog, controlId, kComboSelect, WPARAM(selection + shift), 0);
    return 1;
}

void InstallStripColourHooks() {
    SetStripColourHooks({FillStripColourCombo,
                         [](HWND strip, const ListDrawItem* draw) { return DrawColourListItem(strip, draw, 0); },
                         TakeStripColourChoice});
}
