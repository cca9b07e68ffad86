#include "view/format_by_name.h"

#include <cwchar>

#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/selection_formatting.h"
#include "docmodel/styles.h"
#include "services/measurements.h"
#include "graphics/colours.h"
#include "services/language_file.h"
#include "view/format_cursor.h"
#include "view/format_selection.h"
#include "view/view_cursor.h"

namespace {

// What a size box takes, in tenths of a point.
constexpr int kSmallestSizeTenths = 10;
constexpr int kLargestSizeTenths = 16380;

// The colour's list index: found by name among the built-in and the
// document's colours, else the fallback in the list's numbering.
int NamedColour(Document* doc, int fallback, const wchar_t* name) {
    if (doc) SelectDocumentColours(&doc->colours);
    const int found = name ? FindColourByName(name) : -1;
    return found >= 0 ? found : int(ColourIndexToFile(uint16_t(fallback)));
}

}  // namespace

int SetSelectionColourByName(View* view, int fallback, const wchar_t* name) {
    if (!view) return 1;
    const int colour = NamedColour(view->document, fallback, name);
    ChangeSelectionCharFormat(view, kSetTextColour, colour, 0);
    ForgetStripControlState(kControlTextColour);
    ShowTextColourInStrip(view->document, colour);
    return 1;
}

int SetSelectionBackgroundByName(View* view, int fallback, const wchar_t* name) {
    if (!view) return 1;
    wchar_t none[64] = L"";
    GetLanguageString(TEXT_ID(kTextNoBackground), none, 64);
    // The background field holds the colour index + 1; 0 is none.
    const int value = name && none[0] && std::wcscmp(name, none) == 0 ? 0 : NamedColour(view->document, fallback, name) + 1;
    ChangeSelectionCharFormat(view, kSetBackground, value, 0);
    ForgetStripControlState(kControlBackground);
    ShowBackgroundColourInStrip(view->document, value);
    return 1;
}

int SetSelectionFontOrStyleByName(View* view, const wchar_t* name) {
    if (!view || !view->document || !name || !name[0]) return 1;
    Document* doc = view->document;
    uint8_t charset = 0;
    const int style = FindCharStyle(doc, name);
    if (FindInstalledFont(name, &charset) || style < 0) {
        const int font = FindOrAddFont(doc, name);
        if (font >= 0) ChangeSelectionCharFormat(view, kSetFont, font, 0);
    } else {
        ChangeSelectionCharFormat(view, kSetCharStyle, style, 0);
    }
    ForgetStripControlState(kControlFont);
    UpdateFormatCommands(view, &view->charFormat);
    return 1;
}

int SetSelectionSizeFromText(View* view, const wchar_t* text) {
    if (!view || !view->document) return 0;
    wchar_t trimmed[32] = L"";
    if (text) {
        while (*text == L' ') ++text;
        wcsncpy(trimmed, text, 31);
        for (size_t n = wcslen(trimmed); n > 0 && trimmed[n - 1] == L' '; --n) trimmed[n - 1] = 0;
    }
    int16_t tenths = 0;
    const bool valid = trimmed[0] && ParseFixedText(trimmed, 10, &tenths) && tenths >= kSmallestSizeTenths &&
                       tenths <= kLargestSizeTenths;
    if (valid) ChangeSelectionCharFormat(view, kSetSize, (tenths * 1200 + 360) / 720, 0);
    // The box shows the size the text has now (what was typed, or the old
    // size when the text was no size).
    ForgetStripControlState(kControlSize);
    UpdateCursorFormat(view);
    return valid ? 1 : 0;
}

int SetSelectionParagraphStyleByName(View* view, const wchar_t* name) {
    if (!view || !view->document || !name || !name[0]) return 0;
    const int style = FindParagraphStyle(view->document, name);
    return style >= 0 ? ApplyParagraphStyle(view, style) : 0;
}
