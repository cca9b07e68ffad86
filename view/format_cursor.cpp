/*
 * Reads the character format where the cursor stands, stores it in the view, and mirrors it in the
 * buttons and boxes of the tool strips. UpdateCursorFormat starts the flow: the format it fetches
 * goes to UpdateFormatCommands, which compares it with the values last sent and passes on the
 * differences. Those last-sent values are one record shared by the views, so a view that is
 * neither active nor embedded stops before reaching it on this path. The font goes out before the
 * size, because showing a font refills the size list. The remaining code turns font sizes, colours
 * and link targets into list entries and text.
 */
#include "view/format_cursor.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "controls/button.h"
#include "controls/combo_box.h"
#include "controls/strip_commands.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/text_position.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "docstruct/table_selection.h"
#include "view/rich_text_control.h"
#include "controls/dialog_record.h"
#include "dialogs/graphics/colour_list.h"
#include "graphics/colours.h"
#include "graphics/fonts.h"
#include "graphics/printer_devices.h"
#include "services/application_record.h"
#include "controls/frame_strips.h"
#include "services/language_file.h"
#include "services/measurements.h"
#include "docstruct/hyperlink_table.h"
#include "view/format_selection.h"
#include "view/selection_formats.h"
#include "view/view_strip_states.h"
#include "view/view_cursor.h"
#include "view/view_state.h"

namespace {

// What the strips were last sent; kUnknown until a first send.
constexpr int kUnknown = 0x7FFFFFFF;
// One record serves all views, since the strips are shared. The initial value lies outside the
// 16-bit range of the format fields, so a first comparison finds a difference.
struct StripCache {
    int bold = kUnknown;
    int italic = kUnknown;
    int underline = kUnknown;
    int wordUnderline = kUnknown;
    int strike = kUnknown;
    int shift = kUnknown;
    int font = kUnknown;
    int size = kUnknown;
    int textColour = kUnknown;
    int background = kUnknown;
};
StripCache gCache;
// The status line shows at most this much of a target.
constexpr int kStatusLinkUnits = 261;

// A one-shot request: UpdateFormatCommands reads it, clears it and then sends its states without
// comparing.
bool gForce = false;
int gSent = 0;

// To the strips, or to the host of a rich-text control's document.
intptr_t Send(Document* doc, int command, int message, intptr_t value, intptr_t lParam = 0) {
    ++gSent;
    return ForwardCommandMessage(doc, command, message, value, lParam);
}

// Selects the list entry of that text (-1 and empty text when none).
void SelectByText(Document* doc, int command, const wchar_t* text) { Send(doc, command, kCbSelectPrefix, -1, intptr_t(text)); }

// The colour box of every strip filled again from the built-in colours and
// the document's own, then the colour's row selected: a document colour
// (index 512 on) stands behind the built-in ones.
void ShowColourInLists(Document* doc, int command, int colour) {
    if (doc) SelectDocumentColours(&doc->colours);
    const ApplicationRecord& app = App();
    if (RichTextHostOfDocument(doc)) {
        Send(doc, command, kCbReset, 0);
        FillColourListOfDocument(doc, command, kCbAddString, 1);
    } else if (!IsAnyListedWindowActive()) {
        for (int i = 0; i < app.stripCount; ++i) {
            HWND strip = app.stripWindow[i];
            if (!app.stripSwitchedOn[i] || !strip) continue;
            // The rectangle starts empty, so a strip that does not fill it in fails the width test
            // and is left alone.
            RECT list = {};
            SendStripItemMessage(strip, command, kCbGetListRect, 0, reinterpret_cast<LPARAM>(&list));
            if (list.right <= list.left) continue;  // no box of the command here
            SendStripItemMessage(strip, command, kCbReset, 0, 0);
            FillStripColourCombo(strip, command, 1);
        }
    }
    // The row is selected last, because the reset before a refill drops the list's selection.
    Send(doc, command, kCbSetCurrent, ColourIndexToFile(uint16_t(colour)));
}

// A forced send also renews the cached value, so the next unforced call compares with what the
// strip really got. The value -1 stands for a mixed state.
void SendCheck(Document* doc, int command, int value, int* cached, bool force) {
    if (!force && *cached == value) return;
    *cached = value;
    Send(doc, command, kBtnSetCheck, value);
}

// The mask bit wins over the flag: -1 when the selection is mixed, otherwise 1 or 0.
int BitState(const CharFormat* f, uint16_t bit) {
    if (f->extraMask & bit) return -1;
    return (f->extraFlags & bit) ? 1 : 0;
}

// Turns the variant number into a single bit so that results can be joined with OR: 2 gives 2, 3
// gives 4, and other kinds give 1.
int ScriptBitsOfChar(wchar_t c, const CharFormat* f) {
    const int kind = GetScriptVariantOfChar(c, f);
    return kind == 2 ? 2 : kind == 3 ? 4 : 1;
}

// The script bits of the first character of every run of text in
// [from, to) of a paragraph (each place after instructions or escapes).
int ScriptBitsOfText(Document* doc, Paragraph* p, int from, int to) {
    int bits = 0;
    bool runStart = true;
    for (int pos = from; pos < to && pos < p->length;) {
        const uint16_t u = p->text[pos];
        // Units 1 to 4 open an escape whose following units are data, not characters. The step is
        // at least 1, so the loop advances even when no length is reported.
        if (u >= 1 && u <= 4) {
            runStart = true;
            const int n = EscapeUnitsAt(p->text, pos);
            pos += n > 0 ? n : 1;
            continue;
        }
        if (runStart) {
            CharFormat f;
            // A failed format lookup adds no bit, but the run still counts as seen.
            if (GetCharFormatAt(doc, p, pos, &f) >= 0) bits |= ScriptBitsOfChar(wchar_t(u), &f);
            runStart = false;
        }
        ++pos;
    }
    return bits;
}

}  // namespace

void ForceFormatCommands() { gForce = true; }
void ResetFormatStripCache() { gCache = StripCache{}; }

// Setting one field back to unknown makes the next comparison in UpdateFormatCommands fail for
// that control alone. Other control numbers are ignored.
void ForgetStripControlState(int control) {
    if (control == kControlFont) gCache.font = kUnknown;
    else if (control == kControlSize) gCache.size = kUnknown;
    else if (control == kControlTextColour) gCache.textColour = kUnknown;
    else if (control == kControlBackground) gCache.background = kUnknown;
}
int FormatStripMessagesSent() { return gSent; }

// Only the values whose bit is set have to agree. With a = 1, b = 0 and c = 1, bits 5 give 1,
// because b is not asked, while bits 3 give -1. No bits at all give -1 too, so a caller with
// nothing determined has to choose a default first.
int PickScriptVariantValue(int a, int b, int c, int bits) {
    switch (bits & 7) {
        case 7: return a == b && b == c ? a : -1;
        case 3: return a == b ? a : -1;
        case 5: return a == c ? a : -1;
        case 6: return b == c ? b : -1;
        case 1: return a;
        case 2: return b;
        case 4: return c;
        default: return -1;
    }
}

// Text and cell selections join the bits of their runs with OR; a caret looks at one character.
// The result selects which of the values in PickScriptVariantValue must agree.
int GetSelectionScriptKinds(View* view) {
    Document* doc = view->document;
    switch (view->cursorKind) {
        case kCursorCaret: {
            TextPosition pos = view->cursor.pos;
            // Instructions before the character are stepped over on a copy, so the view's cursor
            // stays where it is.
            SkipFormatCodesForward(&pos);
            CharFormat f;
            if (!pos.paragraph || GetCharFormatAt(doc, pos.paragraph, pos.offset, &f) < 0) return 0;
            // At the paragraph's end there is no character to classify, so the unit counts as 0
            // and the result is 0, as it is for an escape unit.
            const uint16_t c = pos.offset < pos.paragraph->length ? pos.paragraph->text[pos.offset] : 0;
            return c > 4 ? ScriptBitsOfChar(wchar_t(c), &f) : 0;
        }
        case kCursorSelection: {
            TextPosition start, end;
            GetOrderedSelection(view, &start, &end);
            int bits = 0;
            for (Paragraph* p = start.paragraph; p; p = p->next) {
                // The first paragraph is entered at the selection's start and the last one left at
                // its end; those between are read in full.
                const int from = p == start.paragraph ? start.offset : 0;
                const int to = p == end.paragraph ? end.offset : p->length;
                bits |= ScriptBitsOfText(doc, p, from, to);
                if (p == end.paragraph) break;
            }
            return bits;
        }
        case kCursorCells: {
            CellRange range;
            const Table* table = GetSelectedTable(view, &range);
            if (!table) return 0;
            int bits = 0;
            for (int row = range.firstRow < 0 ? 0 : range.firstRow; row <= range.lastRow && row < table->rowCount;
                 ++row) {
                int first = 0, last = 0;
                // Rows may differ in their cells, so the column limits are asked for again in each
                // row, and a row outside the range is skipped.
                if (!GetRangeColumnsInRow(table, &range, row, &first, &last)) continue;
                for (int c = first < 0 ? 0 : first; c <= last && c < table->rows[row].cellCount; ++c) {
                    const TableCell& cell = table->rows[row].cells[c];
                    if ((cell.flags & kCellKindMask) != kCellHoldsStory || !cell.story) continue;
                    for (Paragraph* p = cell.story->first; p; p = p->next) bits |= ScriptBitsOfText(doc, p, 0, p->length);
                }
            }
            return bits;
        }
        default: return 0;
    }
}

void AddFontSizeItem(HWND dialog, int control, int size) {
    wchar_t text[16];
    // Document units are 1200 to the inch and points 72, and adding 600 rounds to the nearest
    // point: 200 units give 12, while 175 units, which are 10.5 points, give 11.
    swprintf(text, 16, L"%d", (size * 72 + 600) / 1200);
    if (!dialog) {
        AddStripListItemOnce(control, text);
        return;
    }
    if (SendDialogControlMessage(dialog, control, kCbFindExact, WPARAM(-1), LPARAM(text)) < 0)
        SendDialogControlMessage(dialog, control, kCbAddString, 0, LPARAM(text));
}

// Runs once for each font the enumeration reports. The result 1 asks for the next one; the context
// carries the target list and what was found between calls.
int CollectFontSizes(const FontDescriptor*, const FontMetrics* metrics, DWORD fontType, void* context) {
    auto* c = static_cast<FontSizeCollection*>(context);
    if (fontType & (RASTER_FONTTYPE | DEVICE_FONTTYPE | TRUETYPE_FONTTYPE)) {
        // Any size of the font: the standard list, once.
        if (!c->standardAdded) AddStandardFontSizes(c->dialog, c->control);
        c->standardAdded = true;
    } else if (metrics) {
        // The character height without internal leading is the size a font is named by, so the
        // leading is taken off the cell height.
        AddFontSizeItem(c->dialog, c->control, metrics->height - metrics->internalLeading);
    }
    // Counted even when no size was added, so that the caller's fallback is kept for a family the
    // enumeration did not report.
    ++c->found;
    return 1;
}

void AddStandardFontSizes(HWND dialog, int control) {
    // Points to units, rounded so that AddFontSizeItem gets the same points back: 7 points give
    // 117 units, and 117 units read as 7 again.
    for (int points : kStandardFontSizes) AddFontSizeItem(dialog, control, (points * 1200 + 36) / 72);
}

void FillFontSizeList(HWND dialog, int control, Document* doc, const wchar_t* fontName) {
    if (dialog) SendDialogControlMessage(dialog, control, kCbReset, 0, 0);
    else Send(doc, control, kCbReset, 0);
    // Without a measuring device of its own, or without a document, the list is built for the
    // general formatting device.
    DeviceContext* dc = doc && doc->measuringDevice ? doc->measuringDevice : GetDocumentFormattingDevice(0);
    if (!fontName || !fontName[0] || !dc) {
        AddStandardFontSizes(dialog, control);
        return;
    }
    FontSizeCollection c = {dialog, control, false, 0};
    wchar_t family[LF_FACESIZE] = L"";
    // One unit less than the buffer is copied into a zero-filled array, so a long name is cut but
    // still terminated.
    wcsncpy(family, fontName, LF_FACESIZE - 1);
    EnumerateDCFonts(dc, family, CollectFontSizes, &c);
    // A font the device does not have is drawn in a scalable stand-in.
    if (c.found == 0) AddStandardFontSizes(dialog, control);
}

// An undetermined font or an index outside the document's table empties the box and offers the
// standard sizes. Either way the size list is rebuilt, so the cached size has to be shown again
// afterwards.
void ShowFontInStrip(Document* doc, int font) {
    gCache.font = font;
    if (font == kNotSet16 || !doc || font < 0 || font >= doc->fonts.count) {
        Send(doc, kControlFont, 1251, -1);
        Send(doc, kControlFont, WM_SETTEXT, intptr_t(L""));
        FillFontSizeList(nullptr, kControlSize, doc, nullptr);
        if (gCache.size != kUnknown) ShowFontSizeInStrip(doc, gCache.size);
        return;
    }
    const wchar_t* name = doc->fonts.items[font].name;
    SelectByText(doc, kControlFont, name);
    Send(doc, kControlFont, WM_SETTEXT, intptr_t(name));
    FillFontSizeList(nullptr, kControlSize, doc, name);
    // Emptying the list took the size's text with it.
    if (gCache.size != kUnknown) ShowFontSizeInStrip(doc, gCache.size);
}

void ShowFontSizeInStrip(Document* doc, int size) {
    gCache.size = size;
    if (size == kNotSet16 || size <= 0) {
        Send(doc, kControlSize, 1251, -1);
        Send(doc, kControlSize, WM_SETTEXT, intptr_t(L""));
        return;
    }
    // Tenths of a point, shown with one decimal only when it has one.
    const int tenths = (size * 720 + 600) / 1200;
    // For example 175 units make 105 tenths, shown as 10.5 with the entry 10 selected, and 200
    // units make 120 tenths, shown as 12.
    wchar_t text[16];
    FormatDecimal(tenths, 10, tenths % 10 ? 1 : 0, text, 16);
    wchar_t whole[16];
    swprintf(whole, 16, L"%d", tenths / 10);
    // Only an entry of exactly the whole points: 1.5 must not pick the 10.
    Send(doc, kControlSize, kCbSetCurrent, -1);
    Send(doc, kControlSize, kCbSelectExact, -1, intptr_t(whole));
    if (tenths % 10 == 0) {
        // The text is written even if the list has no such entry, so a size like 13 still appears
        // in the box.
        Send(doc, kControlSize, WM_SETTEXT, intptr_t(text));
        return;
    }
    // A size between two entries keeps the whole points' entry selected.
    ++gSent;
    ForwardCommandMessage(doc, kControlSize, kCbSetTextOnly, 0, intptr_t(text));
}

void ShowTextColourInStrip(Document* doc, int colour) {
    gCache.textColour = colour;
    if (colour == kNotSet16) {
        Send(doc, kControlTextColour, kCbSetCurrent, -1);
        Send(doc, kControlTextColour, WM_SETTEXT, intptr_t(L""));
        return;
    }
    ShowColourInLists(doc, kControlTextColour, colour);
}

// The value is a colour index raised by one, which leaves 0 free for no background: 5 selects
// colour 4.
void ShowBackgroundColourInStrip(Document* doc, int colourPlusOne) {
    gCache.background = colourPlusOne;
    if (colourPlusOne == kNotSet16) {
        Send(doc, kControlBackground, 1251, -1);
        Send(doc, kControlBackground, WM_SETTEXT, intptr_t(L""));
    } else if (colourPlusOne == 0) {
        // The buffer starts empty, so an absent language string leaves the box blank.
        wchar_t none[64] = L"";
        GetLanguageString(TEXT_ID(kTextNoBackground), none, 64);
        Send(doc, kControlBackground, WM_SETTEXT, intptr_t(none));
    } else {
        ShowColourInLists(doc, kControlBackground, colourPlusOne - 1);
    }
}

void UpdateWeightItalicCommands(View* view, const CharFormat* f, bool force) {
    // The Latin, Asian and complex-script values agree only for the scripts
    // the selection holds.
    Document* doc = view ? view->document : nullptr;
    int bits = view ? GetSelectionScriptKinds(view) : 0;
    // With no script determined the Latin value decides, as at an empty paragraph.
    if (bits == 0) bits = 1;
    // A set mask bit means the selection is mixed and gives -1. Only the bold weight checks the
    // button; any other weight gives 0.
    const int weight = (f->attrMask & 0x0001) ? -1 : ((f->attrFlags & kCharWeightBits) == kWeightBold ? 1 : 0);
    SendCheck(doc, kCommandBold, PickScriptVariantValue(weight, BitState(f, 0x01), BitState(f, 0x04), bits), &gCache.bold,
              force);
    const int italic = (f->attrMask & 0x0004) ? -1 : ((f->attrFlags & kCharItalic) ? 1 : 0);
    SendCheck(doc, kCommandItalic, PickScriptVariantValue(italic, BitState(f, 0x02), BitState(f, 0x08), bits),
              &gCache.italic, force);
}

void UpdateFormatCommands(View* view, const CharFormat* f) {
    UpdateSelectionCommands(view);
    Document* doc = view ? view->document : nullptr;
    // The request is taken and cleared before the states go out, so it covers exactly one pass.
    const bool force = gForce;
    gForce = false;
    UpdateWeightItalicCommands(view, f, force);
    const bool kindUnset = (f->attrMask & 0x0002) != 0;
    const bool wordUnset = (f->attrMask & 0x0040) != 0;
    const int kind = f->attrFlags & 0x0030;
    SendCheck(doc, kCommandUnderline, kindUnset ? -1 : (kind != 0 ? 1 : 0), &gCache.underline, force);
    int word;
    // The word flag alone underlines nothing, so without an underline kind the state is 0. If the
    // kind is mixed while the flag is set, the result cannot be told and becomes -1.
    if (wordUnset || (kindUnset && (f->attrFlags & 0x0040))) word = -1;
    else if (!(f->attrFlags & 0x0040)) word = 0;
    else word = kind != 0 ? 1 : 0;
    SendCheck(doc, kCommandWordUnderline, word, &gCache.wordUnderline, force);
    if (force || gCache.textColour != f->textColour) ShowTextColourInStrip(doc, f->textColour);
    if (force || gCache.background != f->backgroundColour) ShowBackgroundColourInStrip(doc, f->backgroundColour);
    // Showing the font refills the size list and puts the formerly cached size back; the size test
    // after it then corrects that to the new one.
    if (view && (force || gCache.font != f->westernFont)) ShowFontInStrip(view->document, f->westernFont);
    if (view && (force || gCache.size != f->westernSize)) ShowFontSizeInStrip(view->document, f->westernSize);
    SendCheck(doc, kCommandStrike, (f->attrMask & 0x0008) ? -1 : ((f->attrFlags & kCharStrike) ? 1 : 0), &gCache.strike,
              force);
    const int shift = f->baselineShift;
    if (!force && gCache.shift == shift) return;
    gCache.shift = shift;
    // Both buttons come from the sign of one value: -3 checks subscript, 3 checks superscript, and
    // 0 or an undetermined shift clears both.
    const bool known = shift != kShiftNotSet;
    Send(doc, kCommandSubscript, kBtnSetCheck, known && shift < 0 ? 1 : 0);
    Send(doc, kCommandSuperscript, kBtnSetCheck, known && shift > 0 ? 1 : 0);
}

void UpdateCursorFormat(View* view) {
    if (!view) return;
    CharFormat f;
    // On failure the view keeps its old format and its stale mark, so a later call tries again.
    if (!GetSelectionCharFormat(view, &f)) return;
    view->charFormat = f;
    // From now on a refill of the strips' lists shows this format again.
    view->formatsKnown = 1;
    view->pendingFormatChosen = 0;
    view->formatsStale = 0;
    // A view in the background has its own format up to date by now, but must not overwrite the
    // states of the active one on the shared strips.
    if (!view->active && !view->embedded) return;
    UpdateFormatCommands(view, &f);
    const Document* doc = view->document;
    // Index 0 means no link, and an index past the table is ignored.
    if (view->active && doc && f.hyperlink > 0 && f.hyperlink < doc->hyperlinks.count)
        ShowHyperlinkInStatusLine(&doc->hyperlinks.items[f.hyperlink]);
}

void FormatHyperlinkTarget(const HyperlinkTableEntry* entry, wchar_t* out, int capacity) {
    if (!out || capacity <= 0) return;
    out[0] = 0;
    if (!entry) return;
    // Both arrays are one unit longer than the copies below and zero-filled, so fields that use
    // their full width still end in a terminator.
    wchar_t address[kLinkAddressUnits + 1] = {};
    wchar_t location[kLinkLocationUnits + 1] = {};
    wcsncpy(address, entry->address, kLinkAddressUnits);
    wcsncpy(location, entry->location, kLinkLocationUnits);
    if (!address[0] && location[0]) _snwprintf(out, size_t(capacity), L"#%ls", location);
    else if (address[0] && location[0]) _snwprintf(out, size_t(capacity), L"%ls#%ls", address, location);
    else _snwprintf(out, size_t(capacity), L"%ls", address);
    // _snwprintf writes no terminator when the text fills the buffer, so the last unit is set by
    // hand.
    out[capacity - 1] = 0;
}

void ShowHyperlinkInStatusLine(const HyperlinkTableEntry* entry) {
    wchar_t text[kStatusLinkUnits + 1];
    FormatHyperlinkTarget(entry, text, kStatusLinkUnits + 1);
    SetItemTextOnStrips(1, intptr_t(text), 0);
}
