#include "view/format_strip_lists.h"

#include <windows.h>

#include "controls/list_box_messages.h"
#include "controls/strip_commands.h"
#include "dialogs/font_list_entry.h"
#include "docmodel/document.h"
#include "graphics/colour_list.h"
#include "graphics/colours.h"
#include "shell/application_record.h"
#include "view/format_by_name.h"
#include "view/format_cursor.h"
#include "view/view_commands.h"
#include "view/view_cursor.h"

namespace {

constexpr UINT kComboGetSelection = 1248;
constexpr int kNameUnits = 64;

// The box's text: what was typed or picked.
bool BoxText(const CommandCall& call, int control, wchar_t* text) {
    text[0] = 0;
    HWND strip = reinterpret_cast<HWND>(call.lParam);
    if (!strip || !IsWindow(strip)) return false;
    SendStripItemMessage(strip, control, WM_GETTEXT, kNameUnits, reinterpret_cast<LPARAM>(text));
    text[kNameUnits - 1] = 0;
    return text[0] != 0;
}

}  // namespace

int DrawViewStripListItem(View* view, const ListDrawItem* item) {
    if (!view || !item) return 0;
    switch (item->controlId) {
        case kControlFont: {
            HWND target = item->window ? item->window : App().stripFocusWindow;
            return DrawFontListEntry(target, item, view->document);
        }
        case kControlTextColour:
        case kControlBackground:
            if (view->document) SelectDocumentColours(&view->document->colours);
            return DrawColourListItem(item->window, item, 0);
        default: return 0;
    }
}

int FormatCommandFontByName(const CommandCall& call) {
    wchar_t name[kNameUnits];
    if (!call.view || !BoxText(call, kControlFont, name)) return 0;
    return SetSelectionFontOrStyleByName(call.view, name);
}

int FormatCommandColourByName(const CommandCall& call) {
    const int control = call.argument ? kControlBackground : kControlTextColour;
    wchar_t name[kNameUnits];
    if (!call.view || !BoxText(call, control, name)) return 0;
    // A name no list knows falls back to the entry picked in the list.
    HWND strip = reinterpret_cast<HWND>(call.lParam);
    const int picked = int(SendStripItemMessage(strip, control, kComboGetSelection, 0, 0));
    const int fallback = picked >= 0 ? int(ColourIndexFromFile(uint16_t(picked))) : 0;
    return call.argument ? SetSelectionBackgroundByName(call.view, fallback, name)
                         : SetSelectionColourByName(call.view, fallback, name);
}
