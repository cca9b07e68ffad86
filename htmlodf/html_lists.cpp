// Lists of the HTML import: ordered and unordered lists become numbered
// and bulleted paragraphs indented by their depth; definition lists only
// open and close formatting scopes.
#include <cwchar>

#include "docmodel/document.h"
#include "docmodel/numbering.h"
#include "htmlodf/html_reader.h"

namespace {

constexpr int kKindNumbered = 10;
constexpr int kKindDisc = 2;
constexpr int kKindCircle = 5;
constexpr int kKindSquare = 7;
constexpr int kIndentPerLevel = 945 / 4;

// The number style of a level opened at a depth.
int DefaultNumberStyle(int depth) {
    static const int kStyles[5] = {0, 2, 4, 3, 2};
    return kStyles[depth % 5];
}

void PushHtmlListLevel(HtmlReader* r, bool open, bool numbered) {
    if (!open) {
        if (r->listsTooDeep > 0) --r->listsTooDeep;
        else if (r->listDepth > 0) --r->listDepth;
        return;
    }
    if (r->listDepth >= kHtmlMaxListLevels) {
        ++r->listsTooDeep;
        return;
    }
    HtmlListLevel& level = r->lists[r->listDepth];
    level.kind = numbered ? kKindNumbered : kKindDisc;
    level.numberStyle = DefaultNumberStyle(r->listDepth);
    level.start = 1;
    level.itemValue = 0;
    level.itemCount = 0;
    level.itemHasText = 0;
    ++r->listDepth;
}

int Decimal(const wchar_t* value) {
    const long n = value ? std::wcstol(value, nullptr, 10) : 0;
    return int(n > 32000 ? 32000 : n < -32000 ? -32000 : n);
}

void ApplyHtmlListAttributes(HtmlReader* r, int tagId, const HtmlTagRecord* tag) {
    if (r->listDepth <= 0) return;
    HtmlListLevel& level = r->lists[r->listDepth - 1];
    for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i) {
        const int id = FindHtmlAttribute(tag->attrName[i]);
        const wchar_t* value = tag->attrValue[i];
        if (!value) continue;
        if (id == kAttrStart && tagId == kTagOl) {
            level.start = Decimal(value);
        } else if ((id == kAttrType || id == kAttrListStyleType) && (tagId == kTagUl || tagId == kTagOl)) {
            const int v = FindHtmlKeyword(id, value);
            if (v < 0) continue;
            if (tagId == kTagUl) {
                level.kind = v == 61 ? kKindCircle : v == 63 ? kKindSquare : kKindDisc;
            } else if (v == 0 || v == 2 || v == 3 || v == 4 || v == 5) {
                // The keyword lookup folds case: "a" and "i" are told from
                // "A" and "I" by the value itself.
                int style = v;
                if (id == kAttrType && v == 2 && value[0] == 'a') style = 3;
                if (id == kAttrType && v == 4 && value[0] == 'i') style = 5;
                level.numberStyle = style;
            }
        } else if (id == kAttrValue && tagId == kTagLi) {
            // The item's own number; the items after it count on from it.
            level.itemValue = Decimal(value);
        }
    }
}

}  // namespace

int MakeHtmlNumbering(HtmlReader* r, const HtmlStyleProps* props, int* indent) {
    *indent = 0;
    if (r->listDepth <= 0) return 0;
    const HtmlListLevel& level = r->lists[r->listDepth - 1];
    NumberingDef def;
    InitDefaultNumberingDef(r->document, &def);
    int type = props->listKind ? props->listKind : level.kind;
    if (!r->inListItem) {
        if (type != kKindNumbered) {
            *indent = def.indent;
            return 0;
        }
        type = kNumberingSwitchedOff;
    } else if (level.itemHasText) {
        // The item's later paragraphs (after a p of its own or a nested
        // list) stand under its text without a label of their own.
        if (type != kKindNumbered) {
            *indent = r->listDepth * kIndentPerLevel;
            return 0;
        }
        type = kNumberingSwitchedOff;
    }
    def.type = uint16_t(type);
    def.numberStyle = int16_t(props->listNumberStyle ? props->listNumberStyle : level.numberStyle);
    *indent = r->listDepth * kIndentPerLevel;
    int start = props->listStart ? props->listStart : level.start;
    if (level.itemValue) start = level.itemValue;
    def.start = int16_t(start);
    // Letters and roman numerals are followed by a full stop, as decimal
    // numbers are ("a.", "IV.").
    if (def.numberStyle >= 2 && def.numberStyle <= 5) {
        def.suffix[0] = L'.';
        def.suffix[1] = 0;
    }
    const int index = AddNumberingDef(r->document, &def);
    return index < 0 ? 0 : index;
}

int OnHtmlListTag(HtmlReader* r, int tagId, HtmlTagRecord* tag) {
    // dir and menu are the older names of unordered lists.
    if (tagId == kTagDir || tagId == kTagMenu) tagId = kTagUl;
    else if (tagId == kTagDir + 1 || tagId == kTagMenu + 1) tagId = kTagUl + 1;
    HtmlStyleProps restore;
    switch (tagId) {
    case kTagOl:
    case kTagUl:
        if (EndHtmlPendingParagraph(r)) return 1;
        PopHtmlStyle(r, kTagP + 1);
        BeginHtmlRestore(r, &restore);
        // Only the outermost list stands apart from the text around it.
        if (r->listDepth == 0) OpenHtmlBlockMargin(r, HtmlBlockMargin(r, tagId));
        PushHtmlListLevel(r, true, tagId == kTagOl);
        ApplyHtmlTagRules(r, tagId, &restore);
        ApplyHtmlDefaultLook(r, tagId, &restore);
        ApplyHtmlTagAttributes(r, tagId, tag, &restore);
        ApplyHtmlListAttributes(r, tagId, tag);
        PushHtmlStyle(r, &restore, tagId);
        TakeHtmlBlockClear(r);
        StartHtmlParagraphFormat(r);
        return 0;
    case kTagLi:
        // Items shown inline (a page's menu) stand in one line, unnumbered.
        if (OpenHtmlBlockShownInline(r, tagId, tag)) return 0;
        if (HtmlPendingHasContent(r) && r->inListItem) {
            if (r->story && !EndHtmlParagraph(r)) return 1;
            PopHtmlStyle(r, kTagLi + 1);
        }
        BeginHtmlElement(r, tagId, tag, &restore);
        if (r->listDepth > 0) r->lists[r->listDepth - 1].itemValue = 0;
        ApplyHtmlListAttributes(r, tagId, tag);
        PushHtmlStyle(r, &restore, tagId);
        if (r->listDepth > 0) {
            ++r->lists[r->listDepth - 1].itemCount;
            r->lists[r->listDepth - 1].itemHasText = 0;
            r->inListItem = 1;
        }
        TakeHtmlBlockClear(r);
        StartHtmlParagraphFormat(r);
        return 0;
    case kTagLi + 1:
        if (CloseHtmlBlockShownInline(r, tagId)) return 0;
        // An item whose text already ended (in a p of its own) adds no
        // empty paragraph.
        if (EndHtmlPendingParagraph(r)) return 1;
        PopHtmlStyle(r, kTagLi + 1);
        r->inListItem = 0;
        return 0;
    case kTagOl + 1:
    case kTagUl + 1:
        if (r->listDepth <= 0) return 0;
        if (r->inListItem) {
            if (EndHtmlPendingParagraph(r)) return 1;
            PopHtmlStyle(r, kTagLi + 1);
            r->inListItem = 0;
        } else if (EndHtmlPendingParagraph(r)) {
            return 1;  // the line of items shown inline ends with the list
        }
        PopHtmlStyle(r, tagId);
        PushHtmlListLevel(r, false, false);
        if (r->listDepth == 0) CloseHtmlBlockMargin(r, HtmlBlockMargin(r, tagId - 1));
        return 0;
    case kTagDl:
    case kTagDt:
    case kTagDd:
        if (EndHtmlPendingParagraph(r)) return 1;
        CloseHtmlListItemStyles(r, tagId == kTagDl);
        BeginHtmlRestore(r, &restore);
        if (tagId == kTagDl) OpenHtmlBlockMargin(r, HtmlBlockMargin(r, tagId));
        ApplyHtmlTagRules(r, tagId, &restore);
        ApplyHtmlDefaultLook(r, tagId, &restore);
        ApplyHtmlTagAttributes(r, tagId, tag, &restore);
        PushHtmlStyle(r, &restore, tagId);
        TakeHtmlBlockClear(r);
        StartHtmlParagraphFormat(r);
        return 0;
    case kTagDl + 1:
        if (EndHtmlPendingParagraph(r)) return 1;
        CloseHtmlListItemStyles(r, 1);
        CloseHtmlBlockMargin(r, HtmlBlockMargin(r, kTagDl));
        return 0;
    default: return 0;
    }
}
