#include "view/paragraph_settings.h"

#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/apply_format_state.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_state.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/selection_formatting.h"
#include "docmodel/story.h"
#include "docmodel/tab_list.h"
#include "docmodel/text_position.h"
#include "view/ruler_horizontal.h"
#include "view/ruler_vertical.h"
#include "view/selection_formats.h"
#include "view/view_cursor.h"

namespace {

// The ruler cache's slots: what was last sent to the horizontal ruler.
enum RulerCacheSlot : int {
    kCacheTabList = 0,
    kCacheLeftIndent = 1,
    kCacheRightIndent = 2,
    kCacheFirstLineIndent = 3,
    kCacheTextWidth = 4,
    kCacheTextLeft = 5,
    kCacheLeftMargin = 6,
    kCacheRightMargin = 7,
    kCacheOrigin = 8,
};

int ApplyState(View* view, FormatState* state) {
    const int ok = ApplyFormatStateToSelection(view, state, 1, 0);
    FreeFormatState(state);
    return ok;
}

// A new definition with the default's values and the attributes of the
// document's first numbering definition; interning keeps one copy of it.
void NewNumbering(Document* doc, FormatState* state, uint16_t type) {
    InitDefaultNumberingDef(doc, &state->numbering);
    state->numbering.type = type;
    if (const NumberingDef* first = GetNumberingDef(doc, 0)) {
        const int set = first->attributeSet;
        if (set >= 0 && set < doc->attributeSets.count) state->numberingAttributes = doc->attributeSets.items[set];
    }
    state->numbering.attributeSet = kNotSet16;
    state->validParts |= kStateNumberingParts;
}

// Bullets continue the list of the paragraph before the selection when it
// has one: its list style, or the numbered definition that a run of
// switched-off paragraphs leads back to.
bool ContinuePreviousList(View* view, FormatState* state) {
    Document* doc = view->document;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    const Paragraph* before = start.paragraph ? start.paragraph->prev : nullptr;
    if (!before) return false;
    const ParaFormat* pf = GetParagraphFormat(doc, before);
    if (pf->listStyle >= 1) {
        state->para.listStyle = pf->listStyle;
        state->para.listLevel = pf->listLevel;
        state->validParts |= kStateNumberingHeld;
        return true;
    }
    for (const Paragraph* p = before; p && pf->numberingDef > 0; p = p->prev) {
        pf = GetParagraphFormat(doc, p);
        const NumberingDef* def = GetNumberingDef(doc, pf->numberingDef);
        if (!def || pf->numberingDef <= 0) return false;
        if (def->type == kNumberingSwitchedOff) continue;
        if (def->type != kNumberingNumbered) return false;
        state->para.numberingDef = pf->numberingDef;
        state->para.listStyle = 0;
        state->para.listLevel = 0;
        state->validParts |= kStateNumberingHeld;
        return true;
    }
    return false;
}

int32_t Undetermined(int16_t value, int16_t own, intptr_t* fallback) {
    *fallback = own;
    return value == kNotSet16 ? kRulerNotSet : value;
}

}  // namespace

int ApplyParagraphSetting(View* view, int setting, int32_t value) {
    Document* doc = view->document;
    FormatState state;
    InitFormatState(doc, &state);
    ParaFormat& p = state.para;
    switch (setting) {
        case kSettingAlignment:
            p.flags = uint16_t((p.flags & ~3u) | (uint32_t(value) & 3u));
            p.mask = uint16_t(p.mask & ~1u);
            break;
        case kSettingLeftIndent: p.leftIndent = int16_t(value); break;
        case kSettingFirstLineIndent: p.firstLineIndent = int16_t(value); break;
        case kSettingRightIndent: p.rightIndent = int16_t(value); break;
        case kSettingLineSpacing: p.lineSpacing = int16_t(value); break;
        case kSettingNumbering:
            if (!value) {
                p.leftIndent = 0;
                p.numberingDef = 0;
            } else {
                NewNumbering(doc, &state, 2);
            }
            p.listStyle = 0;
            p.listLevel = 0;
            break;
        case kSettingBullets:
            if (!value) {
                p.numberingDef = 0;
                p.listStyle = 0;
                p.listLevel = 0;
            } else if (!ContinuePreviousList(view, &state)) {
                NewNumbering(doc, &state, kNumberingNumbered);
                state.numbering.start = 1;
                state.numbering.numberStyle = 0;
                p.listStyle = 0;
                p.listLevel = 0;
            }
            break;
        default: break;
    }
    ApplyState(view, &state);
    return 1;
}

int ApplyFormatStateValues(View* view, int32_t leftIndent, int32_t firstLineIndent) {
    FormatState state;
    InitFormatState(view->document, &state);
    state.para.leftIndent = int16_t(leftIndent);
    state.para.firstLineIndent = int16_t(firstLineIndent);
    ApplyState(view, &state);
    return 1;
}

int ApplyRulerDragResult(View* view, const RulerDragResult* r) {
    switch (r->type) {
        case kRulerDragLeft:
        case kRulerDragBox: return ApplyFormatStateValues(view, r->leftIndent, r->firstLineIndent);
        case kRulerDragFirstLine: return ApplyParagraphSetting(view, kSettingFirstLineIndent, r->firstLineIndent);
        case kRulerDragRight: return ApplyParagraphSetting(view, kSettingRightIndent, r->rightIndent);
        case kRulerDragTab: {
            if (r->tabPosition == r->tabOldPosition) return 0;
            TabStopEdit edit{r->tabPosition == kRulerNotSet ? kNoTabPosition : r->tabPosition,
                             r->tabOldPosition == kRulerNotSet ? kNoTabPosition : r->tabOldPosition,
                             uint8_t(r->tabLeader)};
            return ApplyTabListToSelection(view, r->tabKind, &edit);
        }
        default: return 0;
    }
}

// The text area of the cursor's paragraph: its section's left margin and
// the width between the margins.
static bool RulerTextArea(View* view, int32_t* left, int32_t* width, int32_t* leftMargin, int32_t* rightMargin) {
    Document* doc = view->document;
    const Paragraph* para = view->cursor.pos.paragraph;
    if (!para || doc->sections.count <= 0) return false;
    const int index = para->section < doc->sections.count ? para->section : 0;
    const Section& s = doc->sections.items[index];
    *left = s.marginLeft;
    *width = s.pageWidth - s.marginLeft - s.marginRight;
    *leftMargin = s.marginLeft;
    *rightMargin = s.marginRight;
    return *width > 0;
}

void UpdateRulerPosition(View* view) {
    if (!view->horizontalRuler || view->zoom <= 0) return;
    int32_t left, width, lm, rm;
    if (!RulerTextArea(view, &left, &width, &lm, &rm)) return;
    const int32_t x = MulDivRound(left - view->scrollX, RulerPixelsPerInch(), view->zoom);
    if (x == view->rulerCache[kCacheOrigin]) return;
    SetRulerValue(view->horizontalRuler, kRulerOrigin, x, 0);
    view->rulerCache[kCacheOrigin] = x;
}

void RefreshFormatControls(View* view) {
    Document* doc = view->document;
    view->stripsStale = 0;
    if (!doc) return;
    ParaFormat pf;
    GetSelectionParagraphFormat(view, &pf);
    view->paraFormat = pf;
    const Paragraph* cursorPara = view->cursor.pos.paragraph;
    if (view->verticalRuler) VerticalRulerSetValue(view->verticalRuler, kRulerDisabled, 0, 0);
    HWND ruler = view->horizontalRuler;
    if (!ruler || !cursorPara) return;
    const ParaFormat* own = GetParagraphFormat(doc, cursorPara);
    int32_t* cache = view->rulerCache;

    if (pf.tabList != cache[kCacheTabList] || pf.tabList == kNotSet16) {
        if (pf.tabList == kNotSet16) {
            TabList* common = GetSelectionTabList(view, 1);
            SetRulerValue(ruler, kRulerTabList, 0, intptr_t(common));
            FreeMem(common);
            cache[kCacheTabList] = -1;
        } else {
            const TabList* list =
                pf.tabList >= 0 && pf.tabList < doc->tabLists.count ? &doc->tabLists.items[pf.tabList] : nullptr;
            SetRulerValue(ruler, kRulerTabList, 0, intptr_t(list));
            cache[kCacheTabList] = pf.tabList;
        }
    }
    struct Indent {
        int kind, slot;
        int16_t value, own;
    };
    const Indent indents[] = {{kRulerLeftIndent, kCacheLeftIndent, pf.leftIndent, own->leftIndent},
                              {kRulerFirstLineIndent, kCacheFirstLineIndent, pf.firstLineIndent, own->firstLineIndent},
                              {kRulerRightIndent, kCacheRightIndent, pf.rightIndent, own->rightIndent}};
    for (const Indent& i : indents) {
        intptr_t fallback = 0;
        const int32_t v = Undetermined(i.value, i.own, &fallback);
        // An undetermined value is cached by its fallback's complement so
        // that it differs from the same value determined.
        const int32_t key = v == kRulerNotSet ? ~int32_t(fallback) : v;
        if (key == cache[i.slot]) continue;
        SetRulerValue(ruler, i.kind, v, fallback);
        cache[i.slot] = key;
    }
    UpdateRulerPosition(view);
    SetRulerValue(ruler, kRulerDisabled, 0, 0);
    int32_t left, width, lm, rm;
    if (RulerTextArea(view, &left, &width, &lm, &rm)) {
        if (width != cache[kCacheTextWidth]) {
            SetRulerValue(ruler, kRulerTextWidth, width, 0);
            cache[kCacheTextWidth] = width;
        }
        if (left != cache[kCacheTextLeft]) {
            SetRulerValue(ruler, kRulerTextLeft, left, 0);
            cache[kCacheTextLeft] = left;
            cache[kCacheLeftMargin] = kRulerNotSet;  // a moved text area resends the margins
        }
        if (lm != cache[kCacheLeftMargin] || rm != cache[kCacheRightMargin]) {
            SetRulerValue(ruler, kRulerMargins, lm, rm);
            cache[kCacheLeftMargin] = lm;
            cache[kCacheRightMargin] = rm;
        }
    }
}
