// Colour drop-down lists and list boxes: filled with the names of the
// built-in colours and the current document's colours, each item drawn
// with a swatch of its colour beside its name, an optional automatic entry
// at the top and an extra item at the end of a combo box (drawn without a
// swatch; what choosing it opens is the owning dialog's).
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/strip_commands.h"
#include "services/language_file.h"

struct ListDrawItem;

constexpr uint32_t kTextColourExtraItem = TEXT_ID(18036);
// Option bits of a colour box.
constexpr uint32_t kColourBoxAutomatic = 0x1;
constexpr uint32_t kColourBoxAutomaticUnlisted = 0x40;
constexpr uint32_t kColourBoxUndetermined = 0x10000000;
constexpr uint32_t kColourBoxShowsUndetermined = 0x20000000;

// The bound value of a colour box: with an automatic entry the colour
// index + 1 (0 automatic), without one the colour index.
struct ColourBoxBinding {
    uint32_t options;
    int32_t controlId;
    uint16_t value;
    const wchar_t* automaticText;
    const wchar_t* name;  // a custom colour name, or empty
};

// The messages a box is filled through (combo box or list box values).
struct ColourBoxMessages {
    UINT add, selectIndex, clear, selectText, redraw;
};
extern const ColourBoxMessages kColourComboMessages;  // redraw 1261: ends with the extra item
extern const ColourBoxMessages kColourListMessages;

// Flavour 0 a tool strip's combo (the item text asked of the strip by the
// item's command), 1 a dialog's list or combo box.
int DrawColourListItem(HWND target, const ListDrawItem* draw, int flavour);
int DrawDialogColourListItem(HWND dialog, const ListDrawItem* draw);
// One item of the text given: a swatch of `known` when given (else of the
// text when it is a custom colour name), none on the extra item.
int DrawColourItem(const ListDrawItem* draw, const wchar_t* text, const COLORREF* known, int flavour);
// Fills the strip's combo of the command: built-in colours, then those of
// the current document list when one is selected; the number of colour
// items (the extra item not counted).
int FillStripColourCombo(HWND strip, int command, int withExtra);
// Installs the strips' colour hooks (StripColourHooks) with these lists.
void InstallStripColourHooks();
int ColourRGBOfName(const wchar_t* name, COLORREF* rgb);
// Colour items added (the extra item not counted); 0 without a dialog.
int FillColourListFromStack(HWND dialog, int controlId, UINT add, int withExtra);
int FillColourList(HWND dialog, const ColourBoxMessages& messages, ColourBoxBinding* item, int refill);
int ColourIndexFromListItem(const ColourBoxBinding* item, const wchar_t* name);
// When the extra item is selected: the bound values go back into the
// controls (or an empty box takes its remembered selection less the shift)
// and the selection moves by the shift; 1 when it acted.
int CheckColourListSelection(HWND dialog, int controlId, int shift);
