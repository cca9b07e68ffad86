// The style sheet of an exported page: one CSS rule per paragraph style,
// with the selector and class name paragraphs use, and the values each
// rule set so that inline formatting writes only what differs from it.
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "base/int_math.h"
#include "base/string_functions.h"
#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/styles.h"
#include "htmlodf/html_vocabulary.h"
#include "htmlodf/html_writer.h"
#include "services/language_file.h"

namespace {

// Writes the style element of the page and fills w->styleEntries, the table that ties a paragraph
// style's index to its tag, class name and values. WriteHtmlStyles drives it: it settles a
// selector for a style, then WriteHtmlStyleRule both prints the declarations and stores the raw
// values behind them in the entry. CurrentHtmlStyleEntry and StyleValueDiffMask read that table
// back, so they depend on the styles having been written first. The writing functions return
// nonzero on failure, and callers pass it up at once.
constexpr uint32_t kStyleNameList = LIST_ID(15000);
// The styles written as the tag of their own: p and h1 to h6.
constexpr uint32_t kTagStyleTexts[7] = {TEXT_ID(16995), TEXT_ID(16853), TEXT_ID(16854), TEXT_ID(16855),
                                        TEXT_ID(16856), TEXT_ID(16857), TEXT_ID(16858)};
// Runs parallel to the selectors below, with index 0 for P and n for Hn. Heading ids go up in twos
// because the id after an opening tag is its closing tag, so H3 is kTagH1 + 4.
constexpr int kTagStyleTags[7] = {kTagP, kTagH1, kTagH1 + 2, kTagH1 + 4, kTagH1 + 6, kTagH1 + 8, kTagH1 + 10};
constexpr const wchar_t* kTagStyleSelectors[7] = {L"P", L"H1", L"H2", L"H3", L"H4", L"H5", L"H6"};

int Declare(HtmlWriter* w, int attributeId, const wchar_t* value, int quote) {
    std::wstring css;
    if (WriteHtmlAttribute(w, attributeId, value, &css, 0, quote)) return 1;
    if (WriteHtmlString(w, css.c_str())) return 1;
    return WriteHtmlNewline(w);
}

int DeclarePoints(HtmlWriter* w, int attributeId, int length) {
    wchar_t text[32];
    return Declare(w, attributeId, FormatHtmlPoints(text, length), 0);
}

// "@page { size: ... }" with the first section's paper, so that the page
// opens again on it. The sides go in hundredths of a point, fine enough to
// give back the same 1/1200 inch.
int WritePageRule(HtmlWriter* w) {
    // The clipboard gets no page rule, nor does a document without sections or with an empty paper
    // size; that counts as success, not failure.
    const Document* doc = w->document;
    if (w->asClipboard || doc->sections.count <= 0) return 0;
    const Section& section = doc->sections.items[0];
    auto points = [](wchar_t* out, int length) {
        // Lengths are 1/1200 inch, so one unit is 6 hundredths of a point: a width of 10200 gives
        // 61200, printed as 612.00pt.
        const int hundredths = MulDivRound(length, 7200, 1200);
        std::swprintf(out, 24, L"%d.%02dpt", hundredths / 100, hundredths % 100);
        return out;
    };
    // Both sides need a buffer of their own, as the two results are used in the same call.
    wchar_t across[24], down[24], text[80];
    if (section.pageWidth <= 0 || section.pageHeight <= 0) return 0;
    std::swprintf(text, 80, L"@page { size: %ls %ls }", points(across, section.pageWidth), points(down, section.pageHeight));
    if (WriteHtmlString(w, text)) return 1;
    return WriteHtmlNewline(w);
}

// A style's name split into its base and the number at its end.
void SplitStyleName(const wchar_t* name, std::wstring* base, int* number) {
    // "Heading 2" gives the base "Heading" and 2. A name without a number at its end gives 0, and
    // "2024" stays whole, also with 0.
    size_t n = std::wcslen(name);
    size_t digits = n;
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    *number = 0;
    if (digits == n || digits == 0) {
        // No digits, or nothing but digits: the name is its own base.
        base->assign(name);
        return;
    }
    *number = int(std::wcstol(name + digits, nullptr, 10));
    size_t end = digits;
    while (end > 0 && name[end - 1] == ' ') --end;
    base->assign(name, end);
}

// Class names stand in unquoted attributes and in selectors: only
// letters, digits, "-" and "_" are kept.
void MakeClassName(const wchar_t* name, wchar_t* out, int capacity) {
    // The capacity counts the terminator, so longer names are cut. Characters from 128 up are kept
    // whatever they are, so a name in a non-Latin script still yields a class.
    int o = 0;
    for (const wchar_t* s = name; *s && o < capacity - 1; ++s)
        if (std::iswalnum(*s) || *s == '-' || *s == '_' || *s >= 128) out[o++] = *s;
    out[o] = 0;
}

}  // namespace

// Works in place: the write position cannot pass the read position. Only the plain space is
// dropped, not tabs or other white space.
void RemoveBlanks(wchar_t* text) {
    wchar_t* o = text;
    for (wchar_t* s = text; *s; ++s)
        if (*s != ' ') *o++ = *s;
    *o = 0;
}

// Sets one bit per value in which a run departs from its style: a different size and colour give 2
// | 4 = 6, and 0 means none of the compared values differ. Font and colour are cut to 16 bits as
// they were when stored, so an index of -1 matches a stored 0xFFFF.
uint32_t StyleValueDiffMask(const CharFormat* f, const HtmlStyleValues* v) {
    uint32_t mask = 0;
    if (uint16_t(f->westernFont) != v->font) mask |= 1;
    if (f->westernSize != v->size) mask |= 2;
    if (uint16_t(f->textColour) != v->colour) mask |= 4;
    if (f->attrByteB != v->spacing) mask |= 8;
    if ((f->attrFlags & 0xF) != (v->charFlags & 0xF)) mask |= 0x80;
    return mask;
}

const HtmlStyleEntry* CurrentHtmlStyleEntry(const HtmlWriter* w) {
    for (uint32_t i = 0; i < w->styleCount; ++i)
        if (w->styleEntries[i].paraStyle == w->currentStyle) return &w->styleEntries[i];
    // An unknown style falls back to the first entry; the result is null only when there are no
    // entries, so callers must allow for that.
    return w->styleCount ? &w->styleEntries[0] : nullptr;
}

// Values go into v in the document's own units, not as the printed text, because later comparisons
// are made against document formats. Without a character format the font fields of v are left
// untouched.
int WriteHtmlStyleRule(HtmlWriter* w, int charFormat, const ParaFormat* pf, HtmlStyleValues* v) {
    Document* doc = w->document;
    const CharFormat* cf = HtmlCharFormatAt(w, charFormat);
    wchar_t text[64];
    const int spacing = pf->lineSpacing;
    // Either of the two top bits marks a fixed length held in the low 14 bits; otherwise the
    // number is a percentage. 0x40F0 is thus a length of 240, while 150 is written as 150%.
    if (spacing & 0xC000) {
        v->lineKind = 2;
        v->lineValue = spacing & 0x3FFF;
    } else {
        v->lineKind = 1;
        v->lineValue = spacing;
    }
    // 100 percent gets no declaration, but kind and value have already been recorded.
    if (spacing != 100) {
        if (v->lineKind == 1) {
            std::swprintf(text, 64, L"%d%%", v->lineValue);
            if (Declare(w, kAttrLineHeight, text, 0)) return 1;
        } else if (DeclarePoints(w, kAttrLineHeight, v->lineValue)) {
            return 1;
        }
    }
    // This shorthand must come before the single margins, since in CSS a later margin would reset
    // all four sides.
    if (Declare(w, kAttrMargin, L"0.0pt", 0)) return 1;
    // The order here fixes what each index of v->length means; it differs from the order in which
    // the declarations are written.
    const int lengths[5] = {pf->leftIndent, pf->rightIndent, pf->firstLineIndent, pf->spaceBefore, pf->spaceAfter};
    for (int i = 0; i < 5; ++i) {
        v->lengthKind[i] = 2;
        v->length[i] = lengths[i];
    }
    if (DeclarePoints(w, kAttrMarginTop, pf->spaceBefore) || DeclarePoints(w, kAttrMarginBottom, pf->spaceAfter) ||
        DeclarePoints(w, kAttrMarginLeft, pf->leftIndent) || DeclarePoints(w, kAttrMarginRight, pf->rightIndent) ||
        DeclarePoints(w, kAttrTextIndent, pf->firstLineIndent))
        return 1;
    const int alignment = pf->flags & 3;
    if (alignment && Declare(w, kAttrTextAlign, GetHtmlKeyword(kAttrAlign, alignment), 0)) return 1;
    v->paraFlags = pf->flags;
    if (cf) {
        // Recorded even when the index lies outside the font table and no family is written.
        v->font = uint16_t(cf->westernFont);
        if (cf->westernFont >= 0 && cf->westernFont < doc->fonts.count &&
            Declare(w, kAttrFontFamily, HtmlCssSafe(doc->fonts.items[cf->westernFont].name).c_str(), 1))
            return 1;
        v->size = cf->westernSize;
        if (DeclarePoints(w, kAttrFontSize, cf->westernSize)) return 1;
        // An unset colour is written as colour 0, while v->colour keeps the unset mark, so a run
        // that is also unset does not count as different.
        FindHtmlColour(text, cf->textColour == kNotSet16 ? 0 : cf->textColour, 100);
        if (Declare(w, kAttrColor, text, 0)) return 1;
        v->colour = uint16_t(cf->textColour);
        v->spacing = cf->attrByteB;
        v->charFlags = cf->attrFlags;
        if ((cf->attrFlags & kCharItalic) && Declare(w, kAttrFontStyle, L"italic", 0)) return 1;
        // Written for normal weight too, because browsers show h1 to h6 in bold unless told
        // otherwise. Low four bits of 0 to 4 take keyword 4, and 5 to 15 take keyword 7.
        if (Declare(w, kAttrFontWeight, GetHtmlKeyword(kAttrFontWeight, (cf->attrFlags & 0xF) < 5 ? 4 : 7), 0)) return 1;
    }
    if (pf->borderFormat >= 0 && pf->borderFormat < doc->borderFormats.count) {
        const Shading& s = doc->borderFormats.items[pf->borderFormat].shading;
        // Patterns 0 and 0xFF give no background and leave v->shading as it was. A percentage of 0
        // is taken as 100.
        if (s.pattern != 0 && s.pattern != 0xFF) {
            FindHtmlColour(text, s.colour1, s.percent ? s.percent : 100);
            if (Declare(w, kAttrBackground, text, 0)) return 1;
            v->shading = uint16_t(s.colour1);
        }
    }
    return 0;
}

int WriteHtmlStyles(HtmlWriter* w) {
    Document* doc = w->document;
    int pairCount = 0;
    void* block = LoadLanguageStringList(kStyleNameList, &pairCount);
    const wchar_t* const* pairs = static_cast<const wchar_t* const*>(block);
    if (!pairs) pairCount = 0;
    // Returns from here on go through done, which frees the name list; a plain return would leak
    // it.
    auto done = [&](int result) {
        FreeLanguageStringList(block);
        return result;
    };
    if (WriteHtmlTag(w, kTagStyle, 1, 0, 0)) return done(1);
    const int count = doc->paraStyles.count > 0 ? doc->paraStyles.count : 0;
    if (count) {
        // Zeroed memory matters: styles skipped below, and values a rule does not set, keep 0. The
        // writer holds the array after this function ends.
        w->styleEntries = static_cast<HtmlStyleEntry*>(std::calloc(size_t(count), sizeof(HtmlStyleEntry)));
        if (!w->styleEntries) return done(1);
    }
    w->styleCount = uint32_t(count);
    WriteHtmlNewline(w);
    if (WritePageRule(w)) return done(1);
    wchar_t tagTexts[7][kStyleNameLength + 1] = {};
    for (int t = 0; t < 7; ++t) GetLanguageString(kTagStyleTexts[t], tagTexts[t], kStyleNameLength + 1);
    for (int i = 0; i < count; ++i) {
        const ParagraphStyle& style = doc->paraStyles.items[i];
        HtmlStyleEntry& e = w->styleEntries[i];
        // Set before free styles are skipped, so that entry i stands for style i throughout.
        e.paraStyle = uint16_t(i);
        if (style.flags & kStyleFree) continue;
        const wchar_t* name = style.name;
        std::wstring base;
        int number = 0;
        SplitStyleName(name, &base, &number);
        bool pairHeading = false;
        // Entries come in pairs, a name to match and its standard name; a missing list leaves no
        // pairs to try. The first match ends the search, heading or not.
        for (int p = 0; p + 1 < pairCount; p += 2)
            if (pairs[p] && std::wcslen(pairs[p]) == base.size() && CompareWideStrings(pairs[p], base.c_str(), 0) == 0) {
                // The list holds the standard names in the case files use.
                pairHeading = pairs[p + 1] && CompareWideStrings(pairs[p + 1], L"Heading", 0) == 0;
                break;
            }
        const wchar_t* selector = nullptr;
        // The range check keeps the index inside the tables: "Heading 7" falls through to the name
        // comparison and normally ends as a class.
        if (pairHeading && number >= 1 && number <= 6) {
            selector = kTagStyleSelectors[number];
            e.tagId = kTagStyleTags[number];
            std::swprintf(e.className, 255, L"heading %d", number);
        } else {
            // An empty text is passed over, as it would match a style with an empty name.
            for (int t = 0; t < 7 && !selector; ++t)
                if (tagTexts[t][0] && std::wcscmp(name, tagTexts[t]) == 0) {
                    selector = kTagStyleSelectors[t];
                    e.tagId = kTagStyleTags[t];
                    std::wcscpy(e.className, kTagStyleSelectors[t]);
                }
        }
        const bool classRule = selector == nullptr;
        if (classRule) {
            wchar_t copy[kStyleNameLength + 1];
            std::wcsncpy(copy, name, kStyleNameLength);
            copy[kStyleNameLength] = 0;
            RemoveBlanks(copy);
            MakeClassName(copy, e.className, 255);
            // A name such as "***" leaves nothing to keep, and a selector needs a name, so the
            // style's index supplies one, such as style3.
            if (!e.className[0]) std::swprintf(e.className, 255, L"style%d", i);
        }
        if (classRule) {
            WriteHtmlChar(w, '.');
            if (WriteHtmlString(w, e.className)) return done(1);
        } else if (WriteHtmlString(w, selector)) {
            return done(1);
        }
        WriteHtmlNewline(w);
        WriteHtmlChar(w, '{');
        // The real name is written only where the class name lost something: "Body Text" becomes
        // the class BodyText and would otherwise not be recoverable.
        if (classRule && std::wcscmp(e.className, name) != 0 &&
            Declare(w, kAttrMsoStyleName, HtmlCssSafe(name).c_str(), 1))
            return done(1);
        // An index out of range falls back to paragraph format 0. With no formats at all the rule
        // is written with no formatting in it.
        const int formatIndex = style.paraFormat >= 0 && style.paraFormat < doc->paraFormats.count ? style.paraFormat : 0;
        if (doc->paraFormats.count > 0) {
            const ParaFormat pf = doc->paraFormats.items[formatIndex];
            if (WriteHtmlStyleRule(w, pf.markFormat, &pf, &e.values)) return done(1);
        }
        WriteHtmlChar(w, '}');
        WriteHtmlNewline(w);
    }
    return done(WriteHtmlTag(w, kTagStyle + 1, 1, 0, 0));
}
