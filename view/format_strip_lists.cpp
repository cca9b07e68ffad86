/*
 * Fills the font and paragraph style boxes of the tool strips, draws rows for the font and colour
 * boxes, and turns a box's text into a change of the selection. Filling clears a box and then adds
 * entries through two helpers, which send to the sink when one is set and otherwise broadcast to
 * the strips. The command functions go the other way: they read the text from the strip window
 * carried in lParam and hand it to the by-name setters. The sink is shared by both fill functions
 * and stays in force until it is set again.
 */
#include "view/format_strip_lists.h"

#include <windows.h>

#include <cwchar>

#include "controls/combo_box.h"
#include "controls/list_box_messages.h"
#include "controls/strip_commands.h"
#include "dialogs/font_list_entry.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/styles.h"
#include "graphics/measure_contexts.h"
#include "dialogs/graphics/colour_list.h"
#include "graphics/colours.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "view/format_by_name.h"
#include "view/format_cursor.h"
#include "view/paragraph_settings.h"
#include "view/view_commands.h"
#include "view/view_cursor.h"

namespace {

constexpr UINT kComboGetSelection = 1248;
// Names shown in their own faces need rows of this height at least.
constexpr int32_t kFontPreviewRowHeight = 18;
constexpr int kNameUnits = 64;

// The box's text: what was typed or picked.
bool BoxText(const CommandCall& call, int control, wchar_t* text) {
    // Emptied before the window is checked, so a caller that ignores the result still holds a
    // terminated string.
    text[0] = 0;
    HWND strip = reinterpret_cast<HWND>(call.lParam);
    if (!strip || !IsWindow(strip)) return false;
    SendStripItemMessage(strip, control, WM_GETTEXT, kNameUnits, reinterpret_cast<LPARAM>(text));
    // At most 63 characters are kept, however the box answered.
    text[kNameUnits - 1] = 0;
    return text[0] != 0;
}

constexpr uint32_t kTextStyleMark = TEXT_ID(16316);
// A style name with its mark: at most this many units.
constexpr int kMarkedNameUnits = 294;

StripListSink gSink = nullptr;

// The text may be a local array of the caller, so a sink that keeps it must make its own copy.
void AddEntry(int control, const wchar_t* text) {
    if (gSink) gSink(control, kCbAddString, text);
    else BroadcastStripCommand(control, kCbAddString, 0, intptr_t(text));
}

void ClearList(int control) {
    if (gSink) gSink(control, kCbReset, nullptr);
    else BroadcastStripCommand(control, kCbReset, 0);
}

}  // namespace

void SetStripListSink(StripListSink sink) { gSink = sink; }

void RefreshFontListControl(Document* doc) {
    // Cleared before the document is checked, so a null document leaves an empty box and not the
    // previous names.
    ClearList(kControlParagraphStyle);
    if (!doc) return;
    for (int i = 0; i < doc->paraStyles.count; ++i) {
        const ParagraphStyle& style = doc->paraStyles.items[i];
        if (!(style.flags & kStyleFree) && style.name[0]) AddEntry(kControlParagraphStyle, style.name);
    }
}

void FillFontList(Document* doc) {
    ClearList(kControlFont);
    if (doc) {
        wchar_t mark[64] = L"";
        GetLanguageString(kTextStyleMark, mark, 64);
        for (int i = 0; i < doc->charStyles.count; ++i) {
            const CharacterStyle& style = doc->charStyles.items[i];
            if ((style.flags & kStyleFree) || !style.name[0]) continue;
            uint8_t charset = 0;
            // Styles and fonts share this box, so only a style name that is also an installed font
            // needs the mark to tell the two entries apart.
            if (!FindInstalledFont(style.name, &charset)) {
                AddEntry(kControlFont, style.name);
                continue;
            }
            // Named like a font: the entry says it is the style.
            wchar_t marked[kMarkedNameUnits + 1];
            // The name is cut, never the mark: with a mark of 8 units at most 286 units of the
            // name are printed, and 294 plus the terminator just fill the array.
            swprintf(marked, kMarkedNameUnits + 1, L"%.*ls%ls", kMarkedNameUnits - int(wcslen(mark)), style.name, mark);
            AddEntry(kControlFont, marked);
        }
    }
    // The installed fonts are collected on first use, from the formatting
    // device once one is chosen.
    int count = 0;
    const FontEntry* fonts = GetInstalledFonts(&count);
    for (int i = 0; i < count; ++i) AddEntry(kControlFont, fonts[i].name);
}

int DrawViewStripListItem(View* view, const ListDrawItem* item) {
    if (!item) return 0;
    switch (item->controlId) {
        case kControlFont: {
            HWND target = item->window ? item->window : App().stripFocusWindow;
            return DrawFontListEntry(target, item, view ? view->document : nullptr);
        }
        case kControlTextColour:
        case kControlBackground:
            if (!view) return 0;
            if (view->document) SelectDocumentColours(&view->document->colours);
            return DrawColourListItem(item->window, item, 0);
        default: return 0;
    }
}

int MeasureStripListItem(ListMeasureItem* item) {
    // With the option on, a row of 14 is raised to 18 and one of 20 stays; with it off the height
    // is left untouched.
    if (!item || item->controlId != uint32_t(kControlFont) || !App().option18496) return 0;
    if (item->height < kFontPreviewRowHeight) item->height = kFontPreviewRowHeight;
    return 1;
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
    // With nothing picked the index is negative (CB_ERR is -1) and the fallback becomes 0;
    // otherwise the row number is translated to a colour index.
    const int picked = int(SendStripItemMessage(strip, control, kComboGetSelection, 0, 0));
    const int fallback = picked >= 0 ? int(ColourIndexFromFile(uint16_t(picked))) : 0;
    return call.argument ? SetSelectionBackgroundByName(call.view, fallback, name)
                         : SetSelectionColourByName(call.view, fallback, name);
}

int FormatCommandSizeByText(const CommandCall& call) {
    wchar_t text[kNameUnits];
    if (!call.view) return 0;
    // Unlike the other commands, this one goes on with an empty text and leaves the decision to
    // the setter.
    BoxText(call, kControlSize, text);
    return SetSelectionSizeFromText(call.view, text);
}

int FormatCommandParagraphStyleByName(const CommandCall& call) {
    wchar_t name[kNameUnits];
    if (!call.view || !BoxText(call, kControlParagraphStyle, name)) return 0;
    return SetSelectionParagraphStyleByName(call.view, name);
}
