// The look HTML gives its elements when the page says nothing of them: the
// vertical margins of blocks and how neighbouring margins collapse, the
// indents of quotations and definitions, the fixed-pitch face of code and
// preformatted text, and the looks of phrase elements. The page's own
// rules for the tag, its class rules and its style attributes are applied
// after this and override it.
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "htmlodf/html_reader.h"

namespace {

// Margins in hundredths of the element's font size.
int Em(const HtmlReader* r, int hundredths) {
    const int size = r->props.fontSize > 0 ? r->props.fontSize : 167;
    return size * hundredths / 100;
}

// Pixels as the reader takes them elsewhere (95 to the inch).
constexpr int Pixels(int n) { return n * 1200 / 95; }

// The property bits that the page's own rules for the tag (without class)
// set, its rules for the elements around it ("td.entry p") included: those
// the default look leaves to them.
uint64_t PageRuleBits(HtmlReader* r, int tagId) { return HtmlTagRuleBits(r, tagId); }

void SetSpacing(HtmlReader* r, uint64_t pageBits, int before, int after, HtmlStyleProps* flags) {
    HtmlStyleProps& p = r->props;
    if (!(pageBits & kPropSpaceBefore)) {
        SetAbsoluteLength(&p.spaceBefore, before);
        flags->set |= kPropSpaceBefore;
    }
    if (!(pageBits & kPropSpaceAfter)) {
        SetAbsoluteLength(&p.spaceAfter, after);
        flags->set |= kPropSpaceAfter;
    }
}

void Indent(HtmlReader* r, uint64_t pageBits, int left, int right, HtmlStyleProps* flags) {
    HtmlStyleProps& p = r->props;
    if (left && !(pageBits & kPropLeftMargin)) {
        SetAbsoluteLength(&p.leftMargin, GetAbsoluteLength(p.leftMargin) + left);
        flags->set |= kPropLeftMargin;
    }
    if (right && !(pageBits & kPropRightMargin)) {
        SetAbsoluteLength(&p.rightMargin, GetAbsoluteLength(p.rightMargin) + right);
        flags->set |= kPropRightMargin;
    }
}

void AddCharFlags(HtmlReader* r, uint16_t bits, HtmlStyleProps* flags) {
    r->props.charFlags = uint16_t(r->props.charFlags | bits);
    flags->set |= kPropCharFlags;
}

int ParagraphFormatOf(const Document* doc, const Paragraph* p) {
    return p && p->paraFormat < doc->paraFormats.count ? p->paraFormat : -1;
}

}  // namespace

int HtmlBlockMargin(const HtmlReader* r, int tagId) {
    switch (tagId) {
    // Paragraphs, lists and quotations: 1.12 lines of their font's size
    // above and below. Browsers give 1em of their 12-point text, 12 points;
    // of this reader's 10-point text 1.12em is the nearer gap.
    case kTagP:
    case kTagUl:
    case kTagOl:
    case kTagDl:
    case kTagDir:
    case kTagMenu:
    case kTagBlockquote:
    case kTagForm:
    case kTagH1 + 6: return Em(r, 112);  // h4
    case kTagPre:
    case kTagFigure: return Em(r, 100);
    case kTagH1: return Em(r, 67);
    case kTagH1 + 2: return Em(r, 75);
    case kTagH1 + 4: return Em(r, 83);
    case kTagH1 + 8: return Em(r, 150);
    case kTagH1 + 10: return Em(r, 167);
    default: return 0;
    }
}

void ApplyHtmlDefaultLook(HtmlReader* r, int tagId, HtmlStyleProps* flags) {
    const uint64_t page = PageRuleBits(r, tagId);
    HtmlStyleProps& p = r->props;
    switch (tagId) {
    case kTagP:
    case kTagH1:
    case kTagH1 + 2:
    case kTagH1 + 4:
    case kTagH1 + 6:
    case kTagH1 + 8:
    case kTagH1 + 10: {
        const int margin = HtmlBlockMargin(r, tagId);
        SetSpacing(r, page, margin, margin, flags);
        // The style taken for the tag has no indent of its own: the
        // paragraph stays where its container (a quotation, a definition,
        // a list item) puts it.
        if (!(page & kPropLeftMargin) && GetAbsoluteLength(p.leftMargin) == 0) {
            p.leftMargin = flags->leftMargin;
            flags->set |= kPropLeftMargin;
        }
        if (!(page & kPropRightMargin) && GetAbsoluteLength(p.rightMargin) == 0) {
            p.rightMargin = flags->rightMargin;
            flags->set |= kPropRightMargin;
        }
        // h4 to h6 take a heading style only from a rule of the page; without
        // one they still look as headings do: bold, h5 and h6 smaller.
        if (tagId >= kTagH1 + 6 && !(flags->set & kPropParaStyle)) {
            if (!(page & kPropWeight)) {
                p.weight = 7;
                flags->set |= kPropWeight;
            }
            if (tagId != kTagH1 + 6 && !(page & kPropFontSize) && p.fontSize > 0) {
                p.fontSize = int16_t(p.fontSize * (tagId == kTagH1 + 8 ? 83 : 67) / 100);
                flags->set |= kPropFontSize;
            }
        }
        break;
    }
    // Blocks whose margins stand around their whole content: the content's
    // own paragraphs have none of their own.
    case kTagUl:
    case kTagOl:
    case kTagDl:
    case kTagDir:
    case kTagMenu:
    case kTagLi:
    case kTagDt:
    case kTagDiv:
    case kTagCenter:
    case kTagAddress:
    case kTagForm:
    case kTagTable:
    case kTagTr:
    case kTagTd:
    case kTagCaption:
    case kTagFigcaption:
    case kTagSection:
    case kTagArticle:
    case kTagHeader:
    case kTagFooter:
    case kTagNav:
    case kTagMain:
    case kTagAside: SetSpacing(r, page, 0, 0, flags); break;
    case kTagTh:
        SetSpacing(r, page, 0, 0, flags);
        if (!(page & kPropWeight)) {
            p.weight = 7;
            flags->set |= kPropWeight;
        }
        if (!(page & kPropAlignment)) {
            p.alignment = 2;
            flags->set |= kPropAlignment;
        }
        break;
    case kTagDd:
        SetSpacing(r, page, 0, 0, flags);
        Indent(r, page, Pixels(40), 0, flags);
        break;
    case kTagBlockquote:
    case kTagFigure:
        SetSpacing(r, page, 0, 0, flags);
        Indent(r, page, Pixels(40), Pixels(40), flags);
        break;
    case kTagPre:
        SetSpacing(r, page, 0, 0, flags);
        if (!(page & kPropWhiteSpace)) {
            p.whiteSpace = kWhiteSpacePre;
            flags->set |= kPropWhiteSpace;
        }
        [[fallthrough]];
    case kTagCode:
    case kTagTt:
    case kTagKbd:
    case kTagSamp:
        if (!(page & kPropFont)) {
            p.font = int16_t(FindHtmlFont(r, L"Courier New"));
            flags->set |= kPropFont;
        }
        break;
    case kTagVar:
    case kTagDfn: AddCharFlags(r, kHtmlItalic, flags); break;
    case kTagDel:
    case kTagStrike: AddCharFlags(r, kHtmlStrike, flags); break;
    case kTagIns:
        p.underline = uint16_t(p.underline | 0x10);
        flags->set |= kPropUnderline;
        break;
    case kTagMark:
        // Marked text stands on yellow, black, as browsers show it.
        if (!(page & kPropTextBackground)) {
            p.textBackground = 6;
            flags->set |= kPropTextBackground;
        }
        if (!(page & kPropTextColour)) {
            p.textColour = 0;
            flags->set |= kPropTextColour;
        }
        break;
    default: break;
    }
}

void OpenHtmlBlockMargin(HtmlReader* r, int margin) {
    if (margin > r->blockTopMargin) r->blockTopMargin = margin;
}

void CloseHtmlBlockMargin(HtmlReader* r, int margin) {
    // A margin opened that no paragraph took is still the gap to come.
    if (r->blockTopMargin > 0) {
        if (margin > r->blockTopMargin) r->blockTopMargin = margin;
        return;
    }
    Document* doc = r->document;
    Paragraph* last = r->storyLast;
    const int format = ParagraphFormatOf(doc, last);
    if (margin <= 0 || format < 0) {
        if (margin > 0 && !last) r->blockTopMargin = margin;
        return;
    }
    ParaFormat pf = doc->paraFormats.items[format];
    if (pf.spaceAfter >= margin) return;
    pf.spaceAfter = int16_t(margin > 32000 ? 32000 : margin);
    const int index = FindOrAddParaFormat(doc, &pf, -1);
    if (index >= 0) last->paraFormat = uint16_t(index);
}

void CollapseHtmlMargins(HtmlReader* r, Paragraph* para) {
    Document* doc = r->document;
    const int format = ParagraphFormatOf(doc, para);
    const int pending = r->blockTopMargin;
    r->blockTopMargin = 0;
    if (format < 0) return;
    const ParaFormat& current = doc->paraFormats.items[format];
    int before = current.spaceBefore > pending ? current.spaceBefore : pending;
    // Neighbouring margins collapse into the larger one; the first
    // paragraph of a cell or frame has none above it.
    const Paragraph* prev = para->prev;
    const int prevFormat = ParagraphFormatOf(doc, prev);
    if (!prev) {
        if (r->story != &doc->body) before = 0;
    } else if (prevFormat >= 0) {
        const int above = doc->paraFormats.items[prevFormat].spaceAfter;
        before = before > above ? before - above : 0;
    }
    if (before == current.spaceBefore) return;
    for (const auto& m : r->collapseMemo)
        if (m.result > 0 && m.format == format && m.before == before) {
            para->paraFormat = uint16_t(m.result - 1);
            return;
        }
    ParaFormat pf = current;
    pf.spaceBefore = int16_t(before > 32000 ? 32000 : before);
    const int index = FindOrAddParaFormat(doc, &pf, -1);
    if (index < 0) return;
    para->paraFormat = uint16_t(index);
    auto& memo = r->collapseMemo[r->collapseMemoNext];
    r->collapseMemoNext = (r->collapseMemoNext + 1) % 8;
    memo = {format, before, index + 1};
}

void BeginHtmlElement(HtmlReader* r, int tagId, const HtmlTagRecord* tag, HtmlStyleProps* restore) {
    BeginHtmlRestore(r, restore);
    ApplyHtmlTagRules(r, tagId, restore);
    ApplyHtmlDefaultLook(r, tagId, restore);
    if (tag) ApplyHtmlTagAttributes(r, tagId, tag, restore);
    DropHtmlFloatRoom(r, restore);
}
