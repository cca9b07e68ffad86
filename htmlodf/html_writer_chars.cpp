// Character formatting on export: bold, italic, underline, raised and
// lowered text, links, blinking and strike-through as tags opened and
// closed as the format changes, everything else as CSS of a span that
// holds only what differs from the rule of the paragraph's style; and the
// address of a link from the document's hyperlink table.
#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/int_math.h"
#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "htmlodf/html_vocabulary.h"
#include "htmlodf/html_writer.h"
#include "view/hyperlink_table.h"

namespace {

// Turns changes of character format into nested inline tags and a styled span. The text writer
// sets wantedCharFormat, and FlushHtmlCharFormat calls WriteHtmlCharFormat once it differs from
// lastCharFormat; that closes the span, toggles the tags that changed and opens a new span if the
// style rule leaves anything to say. Tags go through OpenHtmlInlineTag and CloseHtmlInlineTag,
// which keep open, inlineOrder and inlineAttributes in step. Attributes travel in
// pendingAttributes, which the next tag written with attributes takes up, so they must be filled
// just before that tag.
constexpr uint16_t kUnderlineBits = 0x0070;
constexpr uint16_t kBlink = 0x0400;
constexpr uint16_t kCapitals = 0x0200;
constexpr uint16_t kHidden = 0x2000;

// The low four bits hold the weight; 5 and above count as bold here.
int Weight(const CharFormat& f) { return f.attrFlags & 0xF; }
int Shift(const CharFormat& f) { return f.baselineShift == kShiftNotSet ? 0 : f.baselineShift; }
// 0 stands for no link, so entry 0 of the hyperlink table is never written as one.
int Link(const CharFormat& f) { return f.hyperlink == kNotSet16 || f.hyperlink < 0 ? 0 : f.hyperlink; }
bool SmallCaps(const CharFormat& f) { return f.widthScaling != 0 && f.widthScaling != kNotSet8; }
// The stored value is one above the colour's number, which leaves 0 free for no highlight; the
// caller subtracts the one again.
int Highlight(const CharFormat& f) { return f.backgroundColour == kNotSet16 ? 0 : f.backgroundColour; }

// Indexed by HtmlOpenTag, so both lists must keep the same order. Each tag's closing form is its
// id plus one.
constexpr int kSlotTags[kOpenTagCount] = {kTagSpan, kTagB,   kTagI,    kTagU,     kTagSup, kTagSub,
                                          kTagA,    kTagDiv, kTagForm, kTagBlink, kTagS};

// Opens or closes the tag so that it is open exactly when `on`.
int Toggle(HtmlWriter* w, int slot, bool on) {
    // A change of format need not change the tag: from weight 5 to weight 7 the b simply stays
    // open.
    if (bool(w->open[slot]) == on) return 0;
    if (on) {
        w->pendingAttributes.clear();
        return OpenHtmlInlineTag(w, slot);
    }
    return CloseHtmlInlineTag(w, slot);
}

}  // namespace

// An index out of range, such as the -1 lastCharFormat starts with, falls back to format 0. Null
// comes back only when the table is empty.
const CharFormat* HtmlCharFormatAt(const HtmlWriter* w, int index) {
    const Document* doc = w->document;
    if (doc->charFormats.count <= 0) return nullptr;
    if (index < 0 || index >= doc->charFormats.count) index = 0;
    return &doc->charFormats.items[index];
}

bool MeasureHtmlFont(HtmlWriter* w, const CharFormat* f, int* average, int* nbsp) {
    Document* doc = w->document;
    *average = *nbsp = 0;
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    LOGFONTW lf{};
    // A negative height asks GDI for the character height without internal leading. The size is in
    // 1/1200 inch: 200 at 96 dpi gives 200 * 96 / 1200 = 16, so -16.
    lf.lfHeight = -MulDivRound(f->westernSize > 0 ? f->westernSize : 200, w->dpiY, 1200);
    lf.lfWeight = Weight(*f) >= 5 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (f->attrFlags & kCharItalic) ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
    // stays terminated. With an index outside the table the name stays empty and GDI picks a font.
    if (f->westernFont >= 0 && f->westernFont < doc->fonts.count)
        std::wcsncpy(lf.lfFaceName, doc->fonts.items[f->westernFont].name, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    bool ok = false;
    if (font) {
        HGDIOBJ old = SelectObject(screen, font);
        TEXTMETRICW tm{};
        SIZE size{};
        // Pixels are turned back into 1/1200 inch: 8 pixels at 96 dpi are 8 * 1200 / 96 = 100.
        if (GetTextMetricsW(screen, &tm) && GetTextExtentPoint32W(screen, L"\u00a0", 1, &size)) {
            *average = MulDivRound(tm.tmAveCharWidth, 1200, w->dpiX);
            *nbsp = MulDivRound(size.cx, 1200, w->dpiX);
            ok = true;
        }
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a device context.
        SelectObject(screen, old);
        DeleteObject(font);
    }
    ReleaseDC(nullptr, screen);
    return ok;
}

// Expects the slot to be closed; opening it twice would put it into inlineOrder twice. The
// attributes are kept before the tag is written so that CloseHtmlInlineTag can open the same tag
// again later.
int OpenHtmlInlineTag(HtmlWriter* w, int slot) {
    w->inlineAttributes[slot] = w->pendingAttributes;
    if (WriteHtmlTag(w, kSlotTags[slot], 0, 0, 1)) return 1;
    w->open[slot] = 1;
    w->inlineOrder.push_back(slot);
    return 0;
}

int CloseHtmlInlineTag(HtmlWriter* w, int slot) {
    if (!w->open[slot]) return 0;
    std::vector<int> above;
    // Pops from the innermost tag outwards until the wanted one is closed. With b, i, u open,
    // closing b writes the ends of u, i and b and leaves u, i in above.
    while (!w->inlineOrder.empty()) {
        const int top = w->inlineOrder.back();
        w->inlineOrder.pop_back();
        w->open[top] = 0;
        if (WriteHtmlTag(w, kSlotTags[top] + 1, 0, 0, 0)) return 1;
        if (top == slot) break;
        above.push_back(top);
    }
    // Opening tags again overwrites pendingAttributes, so what the caller had collected is set
    // aside and put back at the end.
    std::wstring pending;
    pending.swap(w->pendingAttributes);
    // Read backwards, above gives the old nesting: i is opened again before u.
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        w->pendingAttributes = w->inlineAttributes[*it];
        if (OpenHtmlInlineTag(w, *it)) return 1;
    }
    w->pendingAttributes.swap(pending);
    return 0;
}

// Closing the innermost tag leaves nothing to reopen, so each round shortens inlineOrder by one
// and the loop ends.
int CloseHtmlInlineTags(HtmlWriter* w) {
    while (!w->inlineOrder.empty())
        if (CloseHtmlInlineTag(w, w->inlineOrder.back())) return 1;
    return 0;
}

int FlushHtmlCharFormat(HtmlWriter* w) {
    if (w->lastCharFormat == w->wantedCharFormat) return 0;
    return WriteHtmlCharFormat(w, w->wantedCharFormat, 1);
}

// With withTags 0 no tag is opened or toggled: the style is left in pendingAttributes for the
// caller's own tag, as the form fields use it. Fails when the document has no character formats.
int WriteHtmlCharFormat(HtmlWriter* w, int charFormat, int withTags) {
    Document* doc = w->document;
    const CharFormat* fp = HtmlCharFormatAt(w, charFormat);
    const CharFormat* lp = HtmlCharFormatAt(w, w->lastCharFormat);
    if (!fp || !lp) return 1;
    const CharFormat f = *fp, l = *lp;
    // The span goes first, since it is normally the innermost tag; left open, it would be closed
    // and reopened around each toggle below.
    if (CloseHtmlInlineTag(w, kOpenSpan)) return 1;
    if (withTags) {
        if (Weight(f) != Weight(l) && Toggle(w, kOpenB, Weight(f) >= 5)) return 1;
        if (((f.attrFlags ^ l.attrFlags) & kCharItalic) && Toggle(w, kOpenI, (f.attrFlags & kCharItalic) != 0))
            return 1;
        if (((f.attrFlags ^ l.attrFlags) & kUnderlineBits) &&
            Toggle(w, kOpenU, (f.attrFlags & kUnderlineBits) != 0))
            return 1;
        if (Shift(f) != Shift(l)) {
            if (w->open[kOpenSup] && Shift(f) == 0 && Toggle(w, kOpenSup, false)) return 1;
            if (!w->open[kOpenSup] && Shift(f) >= 2 && Toggle(w, kOpenSup, true)) return 1;
            if (w->open[kOpenSub] && Shift(f) == 0 && Toggle(w, kOpenSub, false)) return 1;
            if (!w->open[kOpenSub] && Shift(f) < 0 && Toggle(w, kOpenSub, true)) return 1;
        }
        if (Link(f) != Link(l)) {
            if (w->open[kOpenA]) {
                if (Toggle(w, kOpenA, false)) return 1;
            } else if (Link(f)) {
                std::wstring href;
                BuildHyperlinkTarget(doc, Link(f), &href);
                w->pendingAttributes.clear();
                if (WriteHtmlAttribute(w, kAttrHref, href.c_str(), &w->pendingAttributes, 1, 1)) return 1;
                if (OpenHtmlInlineTag(w, kOpenA)) return 1;
            }
        }
        if (((f.attrFlags ^ l.attrFlags) & kBlink) && Toggle(w, kOpenBlink, (f.attrFlags & kBlink) != 0))
            return 1;
        if (((f.attrFlags ^ l.attrFlags) & kCharStrike) && Toggle(w, kOpenS, (f.attrFlags & kCharStrike) != 0))
            return 1;
        w->pendingAttributes.clear();
    }
    // The span was closed above, so what it carried is written again for
    // every property the new format has, changed or not.
    std::wstring css;
    wchar_t text[64];
    // These four properties are not compared with the style's rule, so they are written whenever
    // the format has them, even without a style entry.
    if ((f.attrFlags & kHidden) && WriteHtmlAttribute(w, kAttrDisplay, L"none", &css, 0, 0)) return 1;
    if (SmallCaps(f) && WriteHtmlAttribute(w, kAttrFontVariant, L"small-caps", &css, 0, 0)) return 1;
    if ((f.attrFlags & kCapitals) && WriteHtmlAttribute(w, kAttrTextTransform, L"uppercase", &css, 0, 0)) return 1;
    if (Highlight(f)) {
        FindHtmlColour(text, Highlight(f) - 1, 100);
        if (WriteHtmlAttribute(w, kAttrBackground, text, &css, 0, 0)) return 1;
    }
    // The mask has a bit for each property that differs from the rule; used here are 1 font, 2
    // size, 4 colour, 8 spacing and 0x80 weight.
    if (const HtmlStyleEntry* e = CurrentHtmlStyleEntry(w)) {
        const uint32_t mask = StyleValueDiffMask(&f, &e->values);
        // Text inside a link gets no colour of its own, so the link's colour shows. This relies on
        // the a having been toggled above.
        if ((mask & 4) && !w->open[kOpenA]) {
            FindHtmlColour(text, f.textColour == kNotSet16 ? 0 : f.textColour, 100);
            if (WriteHtmlAttribute(w, kAttrColor, text, &css, 0, 0)) return 1;
        }
        if ((mask & 2) && WriteHtmlAttribute(w, kAttrFontSize, FormatHtmlPoints(text, f.westernSize), &css, 0, 0))
            return 1;
        if ((mask & 1) && f.westernFont >= 0 && f.westernFont < doc->fonts.count &&
            WriteHtmlAttribute(w, kAttrFontFamily, HtmlCssSafe(doc->fonts.items[f.westernFont].name).c_str(), &css, 0, 1))
            return 1;
        // A normal weight is written out too, since it has to override a rule that sets bold.
        if ((mask & 0x80) && WriteHtmlAttribute(w, kAttrFontWeight, Weight(f) < 5 ? L"normal" : L"bold", &css, 0, 0))
            return 1;
        if ((mask & 8) && f.attrByteB != 50 && f.attrByteB != kNotSet8) {
            int average = 0, nbsp = 0;
            // With an average width of 100, byte 55 gives 100 * 5 / 10 = 50 units, that is 3
            // points, and byte 45 gives -50. If the font cannot be measured, the spacing is left
            // out and the export goes on.
            if (MeasureHtmlFont(w, &f, &average, &nbsp)) {
                // The spacing byte counts tenths of the average width from 50.
                const int spacing = average * (int(f.attrByteB) - 50) / 10;
                if (WriteHtmlAttribute(w, kAttrLetterSpacing, FormatHtmlPoints(text, spacing), &css, 0, 0)) return 1;
            }
        }
    }
    if (!css.empty()) {
        // The style attribute takes single quotes because the font family inside it is in double
        // quotes.
        if (WriteHtmlAttribute(w, kAttrStyle, css.c_str(), &w->pendingAttributes, 1, 2)) return 1;
        if (withTags && OpenHtmlInlineTag(w, kOpenSpan)) return 1;
    }
    w->lastCharFormat = charFormat;
    return 0;
}

// Drops the leading folders the target shares with the document's path: for a document
// C:\docs\a.htm, the target C:\docs\pics\b.gif becomes pics/b.gif. Case and the kind of slash do
// not matter in the comparison.
void MakeFileLink(std::wstring* out, const wchar_t* target, const wchar_t* documentPath) {
    auto same = [](wchar_t a, wchar_t b) {
        if ((a == '\\' || a == '/') && (b == '\\' || b == '/')) return true;
        return std::towlower(a) == std::towlower(b);
    };
    size_t cut = 0;
    size_t i = 0;
    if (documentPath && documentPath[0]) {
        while (target[i] && documentPath[i] && same(target[i], documentPath[i])) {
            // The cut moves only past a separator, so names that merely begin alike, such as ab
            // and ac, are not split.
            if (target[i] == '\\' || target[i] == '/') cut = i + 1;
            ++i;
        }
    }
    std::wstring link(target + cut);
    if (link.size() >= 2 && link[1] == ':' && std::iswalpha(link[0])) {
        std::wstring rest = link.substr(2);
        link = L"file://";
        link.push_back(target[cut]);
        link.push_back('|');
        link += rest;
    }
    for (wchar_t& c : link)
        if (c == '\\') c = '/';
    *out = link;
}

// Leaves the result empty for an index outside the table.
void BuildHyperlinkTarget(const Document* doc, int hyperlink, std::wstring* out) {
    out->clear();
    if (hyperlink < 0 || hyperlink >= doc->hyperlinks.count) return;
    const HyperlinkTableEntry& e = doc->hyperlinks.items[hyperlink];
    const std::wstring address(e.address, size_t(LinkFieldLength(e.address, kLinkAddressUnits)));
    const std::wstring location(e.location, size_t(LinkFieldLength(e.location, kLinkLocationUnits)));
    std::wstring file;
    if (!address.empty()) {
        // A web or mail address goes as it stands.
        const size_t colon = address.find(L':');
        // A colon at position 1 is a drive letter, as in C:\a.htm; one further on ends a scheme,
        // as in http: at position 4. An address without a colon is taken as a file.
        if (colon != std::wstring::npos && colon > 1) file = address;
        else MakeFileLink(&file, address.c_str(), doc->fileName);
    }
    *out = file;
    // With no address the result is just # and the location, a link within the page itself.
    if (!location.empty()) {
        out->push_back('#');
        *out += location;
    }
}
