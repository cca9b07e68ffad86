/*
 * Draws the entries of font-name lists, each name in its own face when a readable preview can be
 * made, with an icon for the kind of name. DrawFontListEntry fetches the entry's text from the
 * list, looks it up among the installed fonts and the document's character styles, and asks
 * CreatePreviewFont for a font. That helper tries falling point sizes and gives up on symbol
 * faces, whose characters would not spell the name. A preview font belongs to the drawing code,
 * which must take it out of the device context before destroying it. The type and character-set
 * queries borrow a screen context when they are given none.
 */
#include "dialogs/font_list_entry.h"

#include <cwchar>

#include "base/memory.h"
#include "controls/list_box.h"
#include "controls/strip_commands.h"
#include "controls/strip_window.h"
#include "controls/ui_bitmaps.h"
#include "controls/dialog_fonts.h"
#include "controls/dialog_record.h"
#include "docmodel/font_table.h"
#include "docmodel/styles.h"
#include "graphics/device_context.h"
#include "graphics/measure_contexts.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"
#include "controls/window_services.h"

namespace {

constexpr uint32_t kMsgGetItemText = 1252, kMsgGetItemLength = 1259;
constexpr uint8_t kSymbolCharset = 2;
constexpr uint8_t kFontEntryTrueType = 0x40;
// The icon starts 4 units from the entry's left edge and the name 22, so the icon has 18 to
// itself.
constexpr int kTextIndent = 22, kIconIndent = 4;

struct TypeQuery {
    int type;
};

// Each call overwrites the answer, so the last face enumerated decides. A face that comes out as
// type 1 ends the search, and no later face can replace it.
int CALLBACK NoteFontType(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM data) {
    auto* q = reinterpret_cast<TypeQuery*>(data);
    q->type = (lf->lfPitchAndFamily & 2) ? 4 : int(type);
    return q->type == 1 ? 0 : 1;  // a raster face ends the search
}

// The result points into the installed-font table itself, so there is nothing to free. A missing
// table or an unknown name gives null.
const FontEntry* FindFontByName(const wchar_t* name, bool ignoreCase) {
    int count = 0;
    const FontEntry* fonts = GetInstalledFonts(&count);
    for (int i = 0; fonts && i < count; ++i)
        if ((ignoreCase ? _wcsicmp(fonts[i].name, name) : wcscmp(fonts[i].name, name)) == 0) return &fonts[i];
    return nullptr;
}

// The font is selected just for the measurement and the old one put back, so the caller may
// destroy the font right afterwards.
int32_t TextHeight(DeviceContext* dc, FontObject* font) {
    FontObject* old = SetDCFont(dc, font);
    SIZE size = {0, 0};
    MeasureTextRun(dc, L"Xg", 2, &size);
    SetDCFont(dc, old);
    return size.cy;
}

int CALLBACK NoteFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // One match answers the question, so 0 stops the enumeration.
    return 0;
}

// A face that has symbol characters is a symbol face, even when it lists
// another character set too: its name in its own face is unreadable.
bool HasSymbolCharset(DeviceContext* dc, const wchar_t* name) {
    HDC hdc = dc && dc->hdc ? dc->hdc : GetDC(nullptr);
    // Zeroing the structure also terminates the face name: wcsncpy adds no terminator to a name
    // that fills its limit.
    LOGFONTW lf = {};
    lf.lfCharSet = SYMBOL_CHARSET;
    wcsncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(hdc, &lf, NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
    if (!(dc && dc->hdc)) ReleaseDC(nullptr, hdc);
    return found;
}

// Whether the face draws symbols in place of letters although it reports
// an ordinary character set: its font signature names the symbol set, or
// its classification (the family kind of its PANOSE number) is "symbol".
// Such a face may give its symbols for the codes of letters, so its name
// in its own face would be unreadable.
bool IsSymbolFace(DeviceContext* dc, FontObject* font) {
    constexpr BYTE kPanoseSymbolFamily = 5;
    if (!font->size[0].handle) return false;
    HGDIOBJ old = SelectObject(dc->hdc, font->size[0].handle);
    FONTSIGNATURE signature = {};
    // The symbol set is bit 31 of the first code-page word. The outline metrics are read only when
    // this test says no, and a face that has none reports size 0 and keeps that answer.
    bool symbol = GetTextCharsetInfo(dc->hdc, &signature, 0) != DEFAULT_CHARSET &&
                  (signature.fsCsb[0] & 0x80000000u) != 0;
    const UINT size = symbol ? 0 : GetOutlineTextMetricsW(dc->hdc, 0, nullptr);
    // The metrics carry strings behind the structure, so the buffer takes the size reported by the
    // first call, not the size of the structure.
    if (size >= sizeof(OUTLINETEXTMETRICW)) {
        auto* metrics = static_cast<OUTLINETEXTMETRICW*>(AllocMem(size));
        if (metrics && GetOutlineTextMetricsW(dc->hdc, size, metrics))
            symbol = metrics->otmPanoseNumber.bFamilyType == kPanoseSymbolFamily;
        FreeMem(metrics);
    }
    SelectObject(dc->hdc, old);
    return symbol;
}

// The entry's name in its own font, shrunk to the entry's height; null
// when there is no preview for it.
FontObject* CreatePreviewFont(DeviceContext* dc, const wchar_t* name, int height) {
    FontEntry entry = {};
    CanonicalFontEntry(name, &entry);
    if (entry.charset == kSymbolCharset || HasSymbolCharset(dc, name)) return nullptr;
    FontEntry installed = {};
    FontDescriptor d = {};
    d.spacing = 50;
    d.width = 50;
    d.charset = entry.charset;
    wcsncpy(d.faceName, LookupInstalledFontName(&installed, entry.name) ? installed.name : entry.name, 31);
    // Starts at the size for the entry's height and steps down until the text fits. At 4 points
    // the font is taken even if it is still too high.
    for (int points = FontPreviewPoints(height); points >= 4; --points) {
        // Converts points to pixels at 96 per inch, adding half of 72 to round: 11 points give
        // (1056 + 36) / 72 = 15.
        d.height = uint16_t((points * 96 + 36) / 72);
        FontObject* font = CreateFontForDescriptor(dc, d);
        if (!font) return nullptr;
        if (IsSymbolFace(dc, font)) {
            DestroyFontObject(font);
            return nullptr;
        }
        if (TextHeight(dc, font) <= height || points == 4) return font;
        DestroyFontObject(font);
    }
    return nullptr;
}

}  // namespace

// The result is at least 4, where the loop in CreatePreviewFont stops, so that loop tries at least
// one size.
int FontPreviewPoints(int height) {
    if (height <= 10) return 4;
    if (height <= 13) return 8;
    if (height <= 16) return 10;
    if (height <= 20) return 11;
    return 14;
}

int GetFontTypeOfName(DeviceContext* dc, const wchar_t* name) {
    // An empty face name would make the system enumerate every family instead of one face.
    if (!name || !name[0]) return 0;
    HDC hdc = dc && dc->hdc ? dc->hdc : GetDC(nullptr);
    LOGFONTW lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    TypeQuery q = {0};
    EnumFontFamiliesExW(hdc, &lf, NoteFontType, reinterpret_cast<LPARAM>(&q), 0);
    if (!(dc && dc->hdc)) ReleaseDC(nullptr, hdc);
    return q.type;
}

int CanonicalFontEntry(const wchar_t* name, FontEntry* out) {
    *out = FontEntry{};
    // The caller's spelling is kept, cut to kFaceNameLength characters. From the table come just
    // the character set and the extra bytes, so the flags of the result stay zero.
    wcsncpy(out->name, name ? name : L"", kFaceNameLength);
    out->name[kFaceNameLength] = 0;
    const FontEntry* known = name ? FindFontByName(name, true) : nullptr;
    if (!known) return 0;
    out->charset = known->charset;
    out->extra[0] = known->extra[0];
    out->extra[1] = known->extra[1];
    return 1;
}

int DrawFontListEntry(HWND owner, const ListDrawItem* draw, Document* doc) {
    RECT rect = draw->rect;
    DeviceContext* dc = draw->dc;
    if (!dc) return 1;
    // Only the focus frame changes: the entry as it stands is kept.
    const int keep = (draw->action & 3) ? 0 : 1;
    // The context and the rectangle are passed by address and may both change here, so the height
    // and the preview font are worked out afterwards.
    const bool offscreen = ToggleOffscreenDrawing(1, keep, 0, &dc, &rect) != 0;
    // The entry's text, when it fits a face name's buffer: a strip's list
    // is reached by its command, a dialog's by its control id.
    const bool inStrip = FindStripSlot(owner) >= 0;
    auto toList = [&](UINT message, LPARAM lParam) {
        return inStrip ? SendStripItemMessage(owner, int(draw->controlId), message, WPARAM(draw->item), lParam)
                       : SendDialogControlMessage(owner, int(draw->controlId), message, WPARAM(draw->item), lParam);
    };
    wchar_t name[64] = L"";
    const LRESULT length = draw->item >= 0 ? toList(kMsgGetItemLength, 0) : -1;
    // A text of 64 characters or more is not fetched, and an item below 0 is not even asked for
    // its length. Both are drawn with an empty name.
    if (length >= 0 && length < 64) toList(kMsgGetItemText, reinterpret_cast<LPARAM>(name));
    name[63] = 0;
    int type = 2;
    const FontEntry* known = name[0] ? FindFontByName(name, false) : nullptr;
    if (known && (known->flags & kFontEntryTrueType)) type = 4;
    // A name marked TrueType is not looked up as a style. A style name gets the style icon and no
    // preview.
    const bool styleIcon = doc && type != 4 && name[0] && FindCharStyle(doc, name) >= 0;
    int fontCount = 0;
    GetInstalledFonts(&fontCount);
    const int height = int(rect.bottom - rect.top);
    FontObject* preview = App().option18496 && fontCount && !styleIcon && name[0] ? CreatePreviewFont(dc, name, height) : nullptr;
    if (draw->action & 3) {
        const bool selected = (draw->state & 1) != 0;
        FillLogicalRect(dc, &rect, GetSystemColourBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW, 0));
        FontObject* old = SetDCFont(dc, preview ? preview : GetDialogFont());
        SetDCTextColour(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        SetDCBackColour(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        const int32_t length = int32_t(wcslen(name));
        SIZE size = {0, 0};
        MeasureTextRun(dc, name, length, &size);
        int32_t y = rect.top;
        // Text in the dialog font is centred: 16 high in an entry of 20, it starts 2 lower. A
        // preview starts at the top edge.
        if (!preview && size.cy < height) y += (height - size.cy) / 2;
        // The opaque run fills the whole rectangle, so the icon has to be drawn after it.
        DrawTextRun(dc, rect.left + kTextIndent, y, ETO_OPAQUE | ETO_CLIPPED, &rect, name, length, nullptr, 0);
        SetDCFont(dc, old);
        const int icon = styleIcon ? kFontIconStyle : type == 4 ? kFontIconTrueType : kFontIconOther;
        DrawIconAt(dc, rect.left + kIconIndent, rect.top + 1, LoadProgramIcon(nullptr, icon, 1), &rect, 0);
    }
    if (draw->state & 0x10) DrawFocusFrame(dc, &rect);
    // By now the old font is back in the context, so the preview is no longer selected.
    if (preview) DestroyFontObject(preview);
    if (offscreen) {
        rect.right -= 1;
        rect.bottom -= 1;
        ToggleOffscreenDrawing(0, keep, 0, &dc, &rect);
    }
    return 1;
}
