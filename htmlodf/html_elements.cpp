// The handlers of the HTML tags by tag id: inline and block formatting,
// fonts, headings, the body, line breaks, horizontal rules, meta data,
// frames and linked style sheets.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "base/int_math.h"
#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/bookmark.h"
#include "docstruct/inline_object.h"
#include "htmlodf/html_reader.h"
#include "pictures/picture_record.h"
#include "docmodel/document_heaps.h"
#include "services/language_file.h"
#include "docstruct/hyperlink_table.h"

namespace {

constexpr uint32_t kTextFramesNotice = TEXT_ID(17947);
constexpr int kHyperlinkInstruction = 19;

int16_t Clamp16(int32_t v) { return int16_t(v > 32000 ? 32000 : v < -32000 ? -32000 : v); }

int AttributeId(const HtmlTagRecord* tag, int i) { return FindHtmlAttribute(tag->attrName[i]); }

template <typename F>
void ForEachAttribute(const HtmlTagRecord* tag, F f) {
    for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i) f(AttributeId(tag, i), tag->attrValue[i]);
}

// The hyperlink of an href or a frame's src: "#name" is a place in this
// document, anything else an address. 0 when none could be added.
int AddHyperlink(HtmlReader* r, const wchar_t* value) {
    if (!value || !value[0]) return 0;
    HyperlinkTableEntry entry;
    std::memset(&entry, 0, sizeof entry);
    if (value[0] == '#') SetLinkField(entry.location, kLinkLocationUnits, value + 1);
    else SetLinkField(entry.address, kLinkAddressUnits, value);
    const int index = FindOrAddHyperlink(r->document, &entry);
    return index > 0 ? index : 0;
}

void InsertBookmark(HtmlReader* r, const wchar_t* name) {
    if (!name || !name[0]) return;
    uint16_t record[kBookmarkFieldUnits + 2];
    int length = kBookmarkFieldUnits + 2;
    const uint32_t number = uint32_t(r->document->bookmarkSequence);
    if (!MakeBookmarkField(record, &length, number, name)) return;
    ++r->document->bookmarkSequence;
    AppendHtmlText(r, record, length);
}

}  // namespace

void SetHtmlCharset(HtmlReader* r, const wchar_t* name) {
    // Character sets of one byte a character by their code pages; UTF-8 is
    // decoded as such; others keep the decoding the page started with.
    struct Charset {
        const wchar_t* name;
        uint32_t codePage;
    };
    // The labels browsers know for each (ISO-8859-1 and ASCII are read as
    // Windows-1252, as they do).
    static const Charset kCharsets[] = {
        {L"iso-8859-1", 1252}, {L"latin1", 1252}, {L"l1", 1252}, {L"us-ascii", 1252}, {L"ascii", 1252},
        {L"iso-8859-15", 28605}, {L"latin9", 28605}, {L"iso-8859-2", 28592}, {L"latin2", 28592},
        {L"iso-8859-3", 28593}, {L"iso-8859-4", 28594}, {L"iso-8859-5", 28595}, {L"iso-8859-6", 28596},
        {L"iso-8859-7", 28597}, {L"iso-8859-8", 28598}, {L"iso-8859-8-i", 38598}, {L"iso-8859-9", 1254},
        {L"iso-8859-13", 28603}, {L"iso-8859-11", 874}, {L"tis-620", 874},
        {L"koi8-r", 20866}, {L"koi8-u", 21866}, {L"koi8-ru", 21866}, {L"macintosh", 10000}, {L"mac", 10000},
        {L"x-mac-roman", 10000}, {L"x-mac-cyrillic", 10007}, {L"ibm866", 866}, {L"cp866", 866},
        {L"shift-jis", 932}, {L"sjis", 932}, {L"x-sjis", 932}, {L"ms-kanji", 932}, {L"windows-31j", 932},
        {L"gb2312", 936}, {L"gbk", 936}, {L"x-gbk", 936}, {L"gb-2312-80", 936}, {L"csgb2312", 936},
        {L"chinese", 936}, {L"gb18030", 54936}, {L"euc-kr", 949}, {L"ks-c-5601-1987", 949}, {L"korean", 949},
        {L"big5", 950}, {L"big5-hkscs", 950}, {L"cn-big5", 950}, {L"x-x-big5", 950}, {L"csbig5", 950},
        {L"euc-jp", 20932}, {L"x-euc-jp", 20932},
    };
    if (!name) return;
    while (*name == ' ' || *name == '"' || *name == '\'') ++name;
    std::wstring n;
    for (const wchar_t* s = name; *s && *s != ';' && *s != ' ' && *s != '"' && *s != '\'' && n.size() < 40; ++s)
        n += wchar_t(*s >= 'A' && *s <= 'Z' ? *s + 32 : *s == '_' ? '-' : *s);
    if (n.compare(0, 7, L"iso8859") == 0) n.insert(3, L"-");
    if (n == L"utf-8" || n == L"utf8") {
        r->encoding = 2;
        return;
    }
    if (n == L"iso-2022-jp" || n == L"csiso2022jp") {
        r->encoding = 3;
        r->iso2022Set = kIso2022Ascii;
        return;
    }
    uint32_t page = 0;
    if (n.compare(0, 8, L"windows-") == 0) page = uint32_t(std::wcstol(n.c_str() + 8, nullptr, 10));
    else if (n.compare(0, 2, L"cp") == 0 && n.size() > 2 && n[2] >= '0' && n[2] <= '9') page = uint32_t(std::wcstol(n.c_str() + 2, nullptr, 10));
    for (const Charset& c : kCharsets)
        if (n == c.name) page = c.codePage;
    if (page > 0 && page < 65536) {
        r->encoding = 1;
        r->codePage = page;
    }
}

namespace {

int OnHtmlInlineTag(HtmlReader* r, int tagId, HtmlTagRecord* tag) {
    HtmlStyleProps restore;
    BeginHtmlRestore(r, &restore);
    ApplyHtmlTagRules(r, tagId, &restore);
    HtmlStyleProps& p = r->props;
    switch (tagId) {
    case kTagA:
        ForEachAttribute(tag, [&](int id, const wchar_t* value) {
            if (id == kAttrHref) {
                const int link = AddHyperlink(r, value);
                if (link > 0) {
                    p.hyperlink = int16_t(link);
                    restore.set |= kPropHyperlink;
                }
            } else if (id == kAttrName) {
                InsertBookmark(r, value);
            }
        });
        break;
    case kTagB:
    case kTagStrong:
        p.weight = 7;
        restore.set |= kPropWeight;
        break;
    case kTagBlink:
        p.charFlags = uint16_t(p.charFlags | kHtmlBlink);
        restore.set |= kPropCharFlags;
        break;
    case kTagCite:
    case kTagEm:
    case kTagI:
        p.charFlags = uint16_t(p.charFlags | kHtmlItalic);
        restore.set |= kPropCharFlags;
        break;
    case kTagS:
        p.charFlags = uint16_t(p.charFlags | kHtmlStrike);
        restore.set |= kPropCharFlags;
        break;
    case kTagSub:
    case kTagSup:
        p.baselineShift = MulDivRound(6, tagId == kTagSub ? -1200 : 1200, 144);
        restore.set |= kPropBaselineShift;
        break;
    case kTagU:
        p.underline = uint16_t(p.underline | 0x10);
        restore.set |= kPropUnderline;
        break;
    default: break;
    }
    ApplyHtmlTagAttributes(r, tagId, tag, &restore);
    PushHtmlStyle(r, &restore, tagId);
    return OpenHtmlDisplayBlock(r, tagId, tag);
}

int OnHtmlInlineEndTag(HtmlReader* r, int tagId, HtmlTagRecord*) { return CloseHtmlInlineElement(r, tagId); }

// Phrase tags whose whole look is the default one (code, var, del ...).
// The marks a quotation stands between: double ones, single ones inside.
uint16_t QuoteMark(int depth, bool opening) {
    if (depth % 2 == 0) return opening ? 0x201C : 0x201D;
    return opening ? 0x2018 : 0x2019;
}

int OnHtmlPhraseTag(HtmlReader* r, int tagId, HtmlTagRecord* tag) {
    if ((tagId - kTagCode) % 2 != 0) {
        if (tagId == kTagQ + 1 && r->quoteDepth > 0) {
            const uint16_t mark = QuoteMark(--r->quoteDepth, false);
            AppendHtmlText(r, &mark, 1);
        }
        return CloseHtmlInlineElement(r, tagId);
    }
    HtmlStyleProps restore;
    BeginHtmlElement(r, tagId, tag, &restore);
    PushHtmlStyle(r, &restore, tagId);
    const int result = OpenHtmlDisplayBlock(r, tagId, tag);
    if (tagId == kTagQ) {
        const uint16_t mark = QuoteMark(r->quoteDepth++, true);
        AppendHtmlText(r, &mark, 1);
    }
    return result;
}

// Blocks that wrap other blocks: their margins stand around all of it.
bool IsWrappingBlock(int tagId) { return tagId == kTagBlockquote || tagId == kTagFigure; }

// Blocks that end the paragraph before and after them and otherwise only
// scope their formatting, as div does.
bool IsDivLikeBlock(int tagId) {
    switch (tagId) {
    case kTagBlockquote: case kTagFigure: case kTagFigcaption: case kTagSection: case kTagArticle:
    case kTagHeader: case kTagFooter: case kTagNav: case kTagMain: case kTagAside: return true;
    default: return false;
    }
}

// The width a block's own style gives it with its padding (a share of the
// body's column for a percentage), 0 for none.
int32_t OwnBlockWidth(const HtmlReader* r, const HtmlStyleProps& restore) {
    if (!(restore.set & kPropWidth) || r->document->sections.count <= 0) return 0;
    const HtmlStyleProps& p = r->props;
    int64_t width = 0;
    if (p.width.kind == kLengthAbsolute) {
        width = p.width.value;
    } else if (p.width.kind == kLengthRelative) {
        width = int64_t(HtmlBodyColumnWidth(r->document)) * p.width.value / 1000;
    }
    if (width <= 0) return 0;
    if (restore.set & kPropPadding) width += std::max(0, p.padding[0]) + std::max(0, p.padding[2]);
    return int32_t(std::min<int64_t>(width, 0x7FFFFFFF));
}

int OnHtmlBlockTag(HtmlReader* r, int tagId, HtmlTagRecord* tag) {
    const bool opening = IsDivLikeBlock(tagId) || tagId == kTagP || tagId == kTagDiv || tagId == kTagAddress ||
                         tagId == kTagCenter;
    if (opening && OpenHtmlBlockShownInline(r, tagId, tag)) return 0;
    const bool closing = IsDivLikeBlock(tagId - 1) || tagId == kTagP + 1 || tagId == kTagDiv + 1 ||
                         tagId == kTagAddress + 1 || tagId == kTagCenter + 1;
    if (closing && CloseHtmlBlockShownInline(r, tagId)) return 0;
    if (IsDivLikeBlock(tagId)) {
        if (EndHtmlPendingParagraph(r)) return 1;
        CloseHtmlBlockStyles(r);
        HtmlStyleProps restore;
        BeginHtmlElement(r, tagId, tag, &restore);
        if (IsWrappingBlock(tagId)) OpenHtmlBlockMargin(r, HtmlBlockMargin(r, tagId));
        const int32_t width = OwnBlockWidth(r, restore);
        PushHtmlStyle(r, &restore, tagId);
        OpenHtmlFloatBlock(r, tagId, tag, width);
        TakeHtmlBlockClear(r);
        StartHtmlParagraphFormat(r);
        return 0;
    }
    if (IsDivLikeBlock(tagId - 1)) {
        if (EndHtmlPendingParagraph(r)) return 1;
        CloseHtmlBlockStyles(r);
        if (IsWrappingBlock(tagId - 1)) CloseHtmlBlockMargin(r, HtmlBlockMargin(r, tagId - 1));
        PopHtmlStyle(r, tagId);
        CloseHtmlFloatBlock(r);
        return 0;
    }
    switch (tagId) {
    case kTagP:
    case kTagDiv:
    case kTagAddress:
    case kTagCenter: {
        if (EndHtmlPendingParagraph(r)) return 1;
        if (tagId == kTagP || tagId == kTagCenter) CloseHtmlBlockStyles(r);
        HtmlStyleProps restore;
        BeginHtmlRestore(r, &restore);
        ApplyHtmlTagRules(r, tagId, &restore);
        ApplyHtmlDefaultLook(r, tagId, &restore);
        if (tagId == kTagAddress) {
            r->props.charFlags = uint16_t(r->props.charFlags | kHtmlItalic);
            restore.set |= kPropCharFlags;
        } else if (tagId == kTagCenter) {
            r->props.alignment = 2;
            restore.set |= kPropAlignment;
        }
        ApplyHtmlTagAttributes(r, tagId, tag, &restore);
        DropHtmlFloatRoom(r, &restore);
        const int32_t width = tagId == kTagDiv ? OwnBlockWidth(r, restore) : 0;
        PushHtmlStyle(r, &restore, tagId);
        if (tagId == kTagDiv) OpenHtmlFloatBlock(r, tagId, tag, width);
        TakeHtmlBlockClear(r);
        StartHtmlParagraphFormat(r);
        return 0;
    }
    case kTagSpan: {
        HtmlStyleProps restore;
        BeginHtmlRestore(r, &restore);
        ApplyHtmlTagRules(r, tagId, &restore);
        ApplyHtmlTagAttributes(r, tagId, tag, &restore);
        PushHtmlStyle(r, &restore, tagId);
        return OpenHtmlDisplayBlock(r, tagId, tag);
    }
    case kTagP + 1:
    case kTagAddress + 1:
        if (r->story && !EndHtmlParagraph(r)) return 1;
        PopHtmlStyle(r, tagId);
        return 0;
    case kTagDiv + 1:
    case kTagCenter + 1:
        if (EndHtmlPendingParagraph(r)) return 1;
        // Text after a table inside the block opened a paragraph of its
        // own (no p tag): it ends with the block.
        for (int i = r->stackCount - 1; i >= 0 && r->stack[i].closeTagId != tagId; --i)
            if (!r->stack[i].removed && r->stack[i].closeTagId == kTagP + 1) {
                PopHtmlStyle(r, kTagP + 1);
                break;
            }
        PopHtmlStyle(r, tagId);
        CloseHtmlFloatBlock(r);
        return 0;
    case kTagSpan + 1: return CloseHtmlInlineElement(r, tagId);
    default: return 0;
    }
}

// The current HTML size: the first table entry from 7 down whose size is
// not above the font size; 0 below size 1.
int CurrentHtmlSize(int fontSize) {
    for (int n = 7; n >= 1; --n)
        if (kHtmlFontSizes[n - 1] <= fontSize) return n;
    return 0;
}

void ApplyHtmlFontAttributes(HtmlReader* r, const HtmlTagRecord* tag, HtmlStyleProps* flags) {
    HtmlStyleProps& p = r->props;
    ForEachAttribute(tag, [&](int id, const wchar_t* value) {
        if (!value) return;
        switch (id) {
        case kAttrAlign:
        case kAttrClass:
        case kAttrStyle: ApplyHtmlStyleAttribute(r, kTagFont, id, value, flags); break;
        case kAttrColor: {
            const int colour = ParseHtmlColour(value);
            if (colour >= 0) {
                p.textColour = int16_t(colour);
                flags->set |= kPropTextColour;
            }
            break;
        }
        case kAttrFace: {
            const int font = FindHtmlFontFamily(r->document, value);
            if (font >= 0) {
                p.font = int16_t(font);
                flags->set |= kPropFont;
            }
            break;
        }
        case kAttrFontWeight: {
            const int weight = FindHtmlKeyword(kAttrFontWeight, value);
            if (weight >= 0) {
                p.weight = uint16_t(weight);
                flags->set |= kPropWeight;
            }
            break;
        }
        case kAttrPointSize: {
            const int points = int(std::wcstol(value, nullptr, 10));
            if (points > 0 && points < 1600) {
                p.fontSize = int16_t(PointsToUnits(points));
                flags->set |= kPropFontSize;
            }
            break;
        }
        case kAttrSize: {
            int size = -1;
            if (value[0] >= '0' && value[0] <= '9') {
                const long n = std::wcstol(value, nullptr, 10);
                if (n >= 1 && n <= 7) size = int(n);
            } else if ((value[0] == '+' || value[0] == '-') && value[1] >= '0' && value[1] <= '9') {
                long n = std::wcstol(value + 1, nullptr, 10);
                if (n > 100) n = 100;
                size = CurrentHtmlSize(p.fontSize) + (value[0] == '-' ? -int(n) : int(n));
                size = size < 1 ? 1 : size > 7 ? 7 : size;
            }
            if (size > 0) {
                p.fontSize = kHtmlFontSizes[size - 1];
                flags->set |= kPropFontSize;
            }
            break;
        }
        default: break;
        }
    });
}

void SetHtmlRelativeFontSize(HtmlReader* r, int tagId, const HtmlTagRecord* tag, HtmlStyleProps* flags) {
    HtmlStyleProps& p = r->props;
    int size = 0;
    if (tagId == kTagBasefont) {
        size = 200;
        ForEachAttribute(tag, [&](int id, const wchar_t* value) {
            if (id != kAttrSize || !value) return;
            bool digits = value[0] != 0;
            for (const wchar_t* s = value; *s; ++s) digits = digits && *s >= '0' && *s <= '9';
            if (!digits) {
                size = 0;  // unchanged
                return;
            }
            const long n = std::wcslen(value) <= 2 ? std::wcstol(value, nullptr, 10) : 0;
            if (n >= 1 && n <= 7) size = kHtmlFontSizes[n - 1];
        });
    } else if (tagId == kTagBig) {
        size = p.fontSize;
        for (int16_t s : kHtmlFontSizes)
            if (s > p.fontSize) {
                size = s;
                break;
            }
    } else {
        size = p.fontSize;
        for (int i = 6; i >= 0; --i)
            if (kHtmlFontSizes[i] < p.fontSize) {
                size = kHtmlFontSizes[i];
                break;
            }
    }
    if (size > 0) {
        p.fontSize = int16_t(size);
        flags->set |= kPropFontSize;
    }
}

int OnHtmlFontTag(HtmlReader* r, int tagId, HtmlTagRecord* tag) {
    if (tagId == kTagFont + 1 || tagId == kTagBig + 1 || tagId == kTagSmall + 1) {
        PopHtmlStyle(r, tagId);
        return 0;
    }
    HtmlStyleProps restore;
    BeginHtmlRestore(r, &restore);
    if (tagId == kTagFont) {
        ApplyHtmlTagRules(r, tagId, &restore);
        ApplyHtmlFontAttributes(r, tag, &restore);
    } else {
        SetHtmlRelativeFontSize(r, tagId, tag, &restore);
    }
    PushHtmlStyle(r, &restore, tagId);
    return 0;
}

int OnHtmlHeadingTag(HtmlReader* r, int tagId, HtmlTagRecord* tag) {
    if (tagId == kTagStyle || tagId == kTagStyle + 1) return 0;
    if ((tagId - kTagH1) % 2 == 0) {
        if (OpenHtmlBlockShownInline(r, tagId, tag)) return 0;
        if (EndHtmlPendingParagraph(r)) return 1;
        CloseHtmlBlockStyles(r);
        HtmlStyleProps restore;
        BeginHtmlElement(r, tagId, tag, &restore);
        PushHtmlStyle(r, &restore, tagId);
        TakeHtmlBlockClear(r);
        StartHtmlParagraphFormat(r);
        return 0;
    }
    if (CloseHtmlBlockShownInline(r, tagId)) return 0;
    if (r->story && !EndHtmlParagraph(r)) return 1;
    PopHtmlStyle(r, tagId);
    CloseHtmlBlockStyles(r);
    return 0;
}

void SetBackgroundPicture(HtmlReader* r, const wchar_t* value) {
    wchar_t path[261];
    if (!ResolveHtmlLocalFile(r, value, path)) return;
    // Only a picture that reads becomes the page's background.
    PictureRecord* picture = LoadPictureRecordFromFile(path, 0);
    const bool readable = picture && picture->decoded;
    if (picture) DestroyPictureRecord(picture);
    if (!readable) return;
    Document* doc = r->document;
    const size_t units = std::wcslen(path) + 1;
    auto* copy = static_cast<wchar_t*>(AllocDocumentBlock(doc, uint32_t(units * 2)));
    if (!copy) return;
    std::memcpy(copy, path, units * 2);
    doc->backgroundPicture = copy;
}

int OnHtmlBodyTag(HtmlReader* r, int tagId, HtmlTagRecord* tag) {
    if (tagId == kTagBody + 1) {
        PopHtmlStyle(r, tagId);
        return 0;
    }
    r->inBody = 1;
    HtmlStyleProps restore;
    BeginHtmlRestore(r, &restore);
    ApplyHtmlBodyRules(r, &restore);
    HtmlStyleProps& p = r->props;
    Document* doc = r->document;
    ForEachAttribute(tag, [&](int id, const wchar_t* value) {
        if (!value) return;
        const int colour = (id == kAttrBgcolor || id == kAttrText || id == kAttrLink || id == kAttrAlink ||
                            id == kAttrVlink)
                               ? ParseHtmlColour(value)
                               : -1;
        switch (id) {
        case kAttrAlign:
        case kAttrClass:
        case kAttrStyle: ApplyHtmlStyleAttribute(r, kTagBody, id, value, &restore); break;
        case kAttrBgcolor:
            if (colour >= 0) {
                p.textBackground = int16_t(colour);
                restore.set |= kPropTextBackground;
            }
            break;
        case kAttrText:
            if (colour >= 0) {
                p.textColour = int16_t(colour);
                restore.set |= kPropTextColour;
            }
            break;
        case kAttrLink:
            if (colour >= 0) doc->linkColour = int16_t(colour + 1);
            break;
        case kAttrAlink:
            if (colour >= 0) doc->activeLinkColour = int16_t(colour + 1);
            break;
        case kAttrVlink:
            if (colour >= 0) doc->visitedLinkColour = int16_t(colour + 1);
            break;
        case kAttrBackground: SetBackgroundPicture(r, value); break;
        default: break;
        }
    });
    DropHtmlBodyBox(r, &restore);
    PushHtmlStyle(r, &restore, tagId);
    doc->pageColour = int16_t(p.textBackground + 1);
    r->textColour = p.textColour;
    r->pageColour = p.textBackground;
    // The body's colour is the page's, not a highlight of its text: text
    // in a cell of another colour would stand in boxes of the page colour.
    p.textBackground = 7;
    return 0;
}

int OnHtmlBreakTag(HtmlReader* r, int, HtmlTagRecord* tag) {
    // A break that clears ends its line's paragraph: what follows starts
    // below the floats on those sides.
    int clear = -1;
    for (int i = 0; i < kHtmlMaxAttributes && tag && tag->attrName[i]; ++i) {
        if (!tag->attrValue[i]) continue;
        if (CompareWideStrings(tag->attrName[i], L"clear", 0) == 0) {
            clear = ParseHtmlClear(tag->attrValue[i]);
        } else if (FindHtmlAttribute(tag->attrName[i]) == kAttrStyle) {
            HtmlStyleProps own;
            std::memset(static_cast<void*>(&own), 0, sizeof own);
            std::wstring text(tag->attrValue[i]);
            ApplyCssDeclarations(r, kTagBr, text.data(), &own);
            if (own.set & kPropClear) clear = own.clearSides;
        }
    }
    if (clear > 0 && r->inBody) {
        if (EndHtmlPendingParagraph(r)) return 1;
        r->pendingClear |= clear;
        return 0;
    }
    const uint16_t lf = '\n';
    AppendHtmlText(r, &lf, 1);
    return 0;
}

int OnHtmlRuleTag(HtmlReader* r, int tagId, HtmlTagRecord* tag) {
    if (EndHtmlPendingParagraph(r)) return 1;
    StartHtmlParagraphFormat(r);
    HtmlStyleProps restore;
    BeginHtmlRestore(r, &restore);
    ApplyHtmlTagRules(r, tagId, &restore);
    ApplyHtmlTagAttributes(r, tagId, tag, &restore);
    HtmlStyleProps& p = r->props;
    ForEachAttribute(tag, [&](int id, const wchar_t* value) {
        if (id == kAttrHeight && value) {
            ParseCssLength(value, &p.height);
            restore.set |= kPropHeight;
        } else if (id == kAttrNoshade) {
            p.noShade = 1;
            restore.set |= kPropNoShade;
        } else if (id == kAttrWidth && value) {
            ParseCssLength(value, &p.width);
            restore.set |= kPropWidth;
        }
    });
    Document* doc = r->document;
    if (HorizontalRuleObject* rule = NewCheckBoxField(doc, 0)) {
        rule->flags |= kObjectInText;
        rule->ruleHeight = uint16_t(17 * 65 / 100);
        if (p.width.kind == kLengthRelative) {
            const int percent = MulDivRound(p.width.value, 1, 10);
            rule->ruleWidth = Clamp16(percent < 1 ? 1 : percent > 100 ? 100 : percent);
            rule->ruleFlags = uint8_t(rule->ruleFlags | 4);
        } else if (p.width.kind == kLengthAbsolute) {
            rule->ruleWidth = Clamp16(p.width.value < 1 ? 1 : p.width.value);
            rule->ruleFlags = uint8_t(rule->ruleFlags & ~4);
        } else {
            rule->ruleWidth = 100;
        }
        if (p.height.kind == kLengthRelative) {
            const int h = MulDivRound(11, p.height.value, 1000);
            rule->ruleHeight = uint16_t(h < 1 ? 1 : h > 32000 ? 32000 : h);
        } else if (p.height.kind == kLengthAbsolute) {
            rule->ruleHeight = uint16_t(p.height.value < 1 ? 1 : p.height.value > 32000 ? 32000 : p.height.value);
        }
        if (restore.set & kPropAlignment) {
            rule->alignment = uint8_t(p.alignment == 1 ? 1 : p.alignment == 0 ? 0 : 2);
        } else if ((restore.set & kPropLeftMargin) && (restore.set & kPropRightMargin)) {
            if (p.leftMargin.kind == kLengthAbsolute && p.rightMargin.kind == kLengthNone) rule->alignment = 0;
            else if (p.rightMargin.kind == kLengthAbsolute && p.leftMargin.kind == kLengthNone) rule->alignment = 1;
        }
        if (p.noShade) rule->ruleFlags = uint8_t((rule->ruleFlags & ~2) | 1);
        if (!AppendHtmlObject(r, rule)) FreeInlineObject(doc, rule);
    }
    MergeHtmlStyleProps(r, &r->props, &restore, nullptr);
    StartHtmlParagraphFormat(r);
    return 0;
}

// Appends the content to a summary text, the field holding at most
// `units` units in all.
void AppendSummary(Document* doc, int offset, int units, const wchar_t* content) {
    std::wstring text = doc && doc->summary ? std::wstring(doc->summary + offset) : std::wstring();
    text += content;
    if (int(text.size()) > units) text.resize(size_t(units));
    SetSummaryText(doc, offset, text.c_str());
}

int OnHtmlMetaTag(HtmlReader* r, int, HtmlTagRecord* tag) {
    int kind = 0;
    Document* doc = r->document;
    for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i)
        if (tag->attrValue[i] && CompareWideStrings(tag->attrName[i], L"charset", 0) == 0)
            SetHtmlCharset(r, tag->attrValue[i]);
    ForEachAttribute(tag, [&](int id, const wchar_t* value) {
        if (!value) return;
        if (id == kAttrName) {
            static const wchar_t* const kNames[4] = {L"subject", L"keywords", L"author", L"description"};
            for (int k = 0; k < 4; ++k)
                if (CompareWideStrings(value, kNames[k], 0) == 0) kind = k + 1;
        } else if (id == kAttrHttpEquiv) {
            if (CompareWideStrings(value, L"content-type", 0) == 0) kind = 10;
        } else if (id == kAttrContent) {
            if (!kind && CompareWideStringsN(value, L"text/html;", 10, 0) == 0) kind = 10;
            switch (kind) {
            case 1: AppendSummary(doc, kSummarySubject, 59, value); break;
            case 2: AppendSummary(doc, kSummaryKeywords, 119, value); break;
            case 3: AppendSummary(doc, kSummaryAuthor, 59, value); break;
            case 4: AppendSummary(doc, kSummaryComments, 255, value); break;
            case 10:
                if (const wchar_t* charset = FindWideStringNoCase(value, L"charset=")) SetHtmlCharset(r, charset + 8);
                break;
            default: break;
            }
            kind = 0;
        }
    });
    return 0;
}

int OnHtmlHeadTag(HtmlReader* r, int tagId, HtmlTagRecord* tag) {
    if (tagId == kTagLink) {
        const wchar_t* href = nullptr;
        bool sheet = false;
        ForEachAttribute(tag, [&](int id, const wchar_t* value) {
            if (id == kAttrHref) href = value;
            else if (id == kAttrRel && value && FindHtmlKeyword(kAttrRel, value) == 0) sheet = true;
        });
        if (sheet && href) ReadLinkedStyleSheet(r, href);
        return 0;
    }
    if (tagId != kTagFrame) return 0;
    if (!r->framesNoticed) {
        r->framesNoticed = 1;
        wchar_t notice[128] = {};
        GetLanguageString(kTextFramesNotice, notice, 127);
        AppendHtmlText(r, reinterpret_cast<const uint16_t*>(notice), int(std::wcslen(notice)));
        if (EndHtmlPendingParagraph(r)) return 1;
    }
    ForEachAttribute(tag, [&](int id, const wchar_t* value) {
        if (!value) return;
        if (id == kAttrName) {
            InsertBookmark(r, value);
        } else if (id == kAttrSrc) {
            const int link = AddHyperlink(r, value);
            AppendHtmlFormatInstruction(r, kHyperlinkInstruction, link);
            if (value[0] != '#') AppendHtmlText(r, reinterpret_cast<const uint16_t*>(value), int(std::wcslen(value)));
            AppendHtmlFormatInstruction(r, kHyperlinkInstruction, 0);
            EndHtmlPendingParagraph(r);
        }
    });
    return 0;
}

}  // namespace

HtmlTagHandler GetHtmlTagHandler(int tagId) {
    switch (tagId) {
    case 1: case 5: case 10: case 17: case 27: case 51: case 70: case 80: case 84: case 86: case 102:
        return OnHtmlInlineTag;
    case 2: case 6: case 11: case 18: case 28: case 52: case 71: case 81: case 85: case 87: case 103:
        return OnHtmlInlineEndTag;
    case 3: case 4: case 15: case 16: case 19: case 20: case 66: case 67: case 78: case 79: return OnHtmlBlockTag;
    case 7: case 8: case 9: case 29: case 30: case 76: case 77: return OnHtmlFontTag;
    case 12: case 13: return OnHtmlBodyTag;
    case 14: return OnHtmlBreakTag;
    case 21: case 22: case 23: case 24: case 25: case 26: case 56: case 57: case 64: case 65: case 104: case 105:
        return OnHtmlListTag;
    case 31: case 55: case 62: case 74: case 92: return OnHtmlFormTag;
    case 32: case 63: case 75: case 93: return OnHtmlFormEndTag;
    case 33: case 46: case 47: case 58: return OnHtmlHeadTag;
    case 48: return OnHtmlRuleTag;
    case 53: return OnHtmlImageTag;
    case 59: return OnHtmlMetaTag;
    case 82: case 83: return OnHtmlHeadingTag;
    case 88: case 89: case 90: case 91: case 94: case 95: case 96: case 97: case 100: case 101: return OnHtmlTableTag;
    case kTagCaption: case kTagCaption + 1: return OnHtmlTableTag;
    case kTagCol: case kTagColgroup: case kTagColgroup + 1: return OnHtmlTableTag;
    case kTagDir: case kTagDir + 1: case kTagMenu: case kTagMenu + 1: return OnHtmlListTag;
    case kTagQ: case kTagQ + 1: case kTagMark: case kTagMark + 1: return OnHtmlPhraseTag;
    case kTagBase: return OnHtmlBaseTag;
    default:
        if (tagId >= kTagCode && tagId <= kTagStrike + 1) return OnHtmlPhraseTag;
        if (IsDivLikeBlock(tagId) || IsDivLikeBlock(tagId - 1)) return OnHtmlBlockTag;
        if (tagId >= 34 && tagId <= 45) return OnHtmlHeadingTag;
        return nullptr;
    }
}
