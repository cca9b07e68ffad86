/*
 * Carries paragraph formatting in both directions between the selection and the rulers and strips.
 * Changes fill a FormatState with just the fields to alter, and ApplyState applies it to the
 * selection and frees it. RefreshFormatControls goes the other way: it reads the format common to
 * the selection, sends the strips their states and then gives the ruler its tabs, indents and text
 * area. Values already sent are skipped by comparing with the view's rulerCache and with gStrips,
 * which all views share. A control that loses its contents therefore needs the matching cache
 * reset before the next refresh.
 */
#include "view/paragraph_settings.h"

#include "base/int_math.h"
#include "base/memory.h"
#include "controls/button.h"
#include "controls/strip_commands.h"
#include "docmodel/apply_format_state.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_state.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/selection_formatting.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "docmodel/text_position.h"
#include "view/ruler_horizontal.h"
#include "view/ruler_vertical.h"
#include "view/selection_formats.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "docstruct/table_selection.h"
#include "layout/page_areas.h"
#include "docmodel/page_formats.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_state.h"

namespace {

// The ruler cache's slots: what was last sent to the horizontal ruler.
enum RulerCacheSlot : int {
    // The index of the tab list last sent, or -1 after a selection with differing lists.
    kCacheTabList = 0,
    kCacheLeftIndent = 1,
    kCacheRightIndent = 2,
    kCacheFirstLineIndent = 3,
    kCacheTextWidth = 4,
    kCacheTextLeft = 5,
    kCacheLeftMargin = 6,
    kCacheRightMargin = 7,
    // Scaled to ruler pixels and shifted by the scroll position, so it changes with scrolling and
    // zoom while kCacheTextLeft stays the same.
    kCacheOrigin = 8,
};

// Takes over the state's contents: they are freed whether or not applying succeeded, so the caller
// must not use or free them afterwards.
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
        // The attributes travel by value in the state. With an index outside the table they stay
        // as InitFormatState left them.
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
    // The ordered start is used, so a selection made backwards finds the same paragraph. At the
    // start of a story there is none, and the caller makes a new list.
    const Paragraph* before = start.paragraph ? start.paragraph->prev : nullptr;
    if (!before) return false;
    const ParaFormat* pf = GetParagraphFormat(doc, before);
    // A list style takes precedence over a numbering definition, as it does in ListButtonStates.
    if (pf->listStyle >= 1) {
        state->para.listStyle = pf->listStyle;
        state->para.listLevel = pf->listLevel;
        state->validParts |= kStateNumberingHeld;
        return true;
    }
    // With numbered A (definition 3) followed by switched-off B and C, a selection after C skips C
    // and B and takes definition 3 from A. A paragraph without numbering, or with a type other
    // than these two, ends the search without a result.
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

// What the paragraph controls of the strips were last sent (program-wide,
// like the strips); kUnknown until a first send.
constexpr int kUnknown = 0x7FFFFFFF;
// The initial values lie outside the states and 16-bit indexes stored here, so the first
// comparison with each field differs and causes a send.
struct ParagraphStripCache {
    int alignment = kUnknown;
    int style = kUnknown;
    int numberingKey = kUnknown;  // the definition index, or kListStyleKey
    int numbering = kUnknown;
    int bullets = kUnknown;
};
// Larger than a 16-bit definition index and different from kUnknown, so moving between a list
// style and a plain definition is noticed as a change.
constexpr int kListStyleKey = 0x7FFFFFFE;
// Shared by all views: after a switch of views, the new view's states are compared with what the
// previous one sent.
ParagraphStripCache gStrips;
// Works once: RefreshFormatControls copies the flag and clears it, whichever view is refreshed
// next.
bool gForceStrips = false;
ParagraphStripSink gSink = nullptr;

intptr_t SendToStrips(int control, int message, intptr_t value) {
    return gSink ? gSink(control, message, value) : BroadcastStripCommand(control, message, value);
}

// Force sends a state even when it equals the cached one. The cache is brought up to date in
// either case.
void SendState(int control, int value, int* cached, bool force) {
    if (!force && *cached == value) return;
    *cached = value;
    SendToStrips(control, kBtnSetCheck, value);
}

// A paragraph format to show: every cursor kind but "none" reads one.
bool HasParagraphFormat(const View* view) {
    switch (view->cursorKind) {
        case kCursorFrame: return view->selectedFrame && view->selectedFrame->anchorParagraph;
        // Only the table is tested here. When no cell can be found in it, PositionFormatAndMargins
        // returns null and the refresh treats the view as having no format.
        case kCursorCells: return view->selectedTable != nullptr;
        case kCursorCaret:
        case kCursorSelection: return view->cursor.pos.paragraph != nullptr;
        default: return false;
    }
}

// The states of the two list buttons: numbering (7775) and bullets (7776).
void ListButtonStates(View* view, const ParaFormat& pf, int* numbering, int* bullets) {
    Document* doc = view->document;
    if (pf.listStyle != 0) {
        *numbering = 0;
        *bullets = 1;
        // One list style for the whole selection settles both buttons. The rest of this branch
        // handles differing list styles.
        if (pf.listStyle != kNotSet16) return;
        if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) {
            *numbering = *bullets = -1;
            return;
        }
        Paragraph *start = nullptr, *end = nullptr;
        GetSelectedParagraphRange(view, &start, &end);
        // The end paragraph is exclusive. List styles 2 and 5 leave bullets at 1 and numbering at
        // 0; if one paragraph has list style 0 and definition 4 instead, both become -1.
        for (Paragraph* p = start; p && p != end; p = p->next) {
            const ParaFormat* f = GetParagraphFormat(doc, p);
            if (f->listStyle == 0) *bullets = -1;
            if (f->numberingDef > 0) *numbering = -1;
        }
        return;
    }
    const bool undetermined = pf.numberingDef == kNotSet16;
    NumberingDef def = {};
    // Differing definition indexes may still share a type, so the common values of the selection
    // are fetched instead of giving up at once.
    if (undetermined) {
        CharAttributeSet attributes;
        GetCommonNumberingAtSelection(view, &def, &attributes);
    } else if (const NumberingDef* d = GetNumberingDef(doc, pf.numberingDef)) {
        def = *d;
    } else {
        def.type = kNumberingNone;
    }
    switch (def.type) {
        // Type 0 is what def starts with, so it also stands for a selection in which no common
        // type was filled in.
        case 0: *numbering = *bullets = -1; break;
        case kNumberingNone: *numbering = *bullets = 0; break;
        // These types light the bullets button, matching kSettingBullets, which creates
        // definitions of type kNumberingNumbered. With differing definitions the button shows -1
        // even though the type is shared.
        case kNumberingNumbered:
        case kNumberingSwitchedOff:
            *numbering = 0;
            *bullets = undetermined ? -1 : 1;
            break;
        default:
            *numbering = undetermined ? -1 : 1;
            *bullets = 0;
            break;
    }
}

void SendParagraphStrips(View* view, const ParaFormat& pf, bool force) {
    Document* doc = view->document;
    // Bit 0 of the mask marks the alignment as undetermined. ApplyParagraphSetting clears the same
    // bit when it sets an alignment.
    const int alignment = (pf.mask & 1) ? -1 : int(pf.flags & 3);
    if (force || alignment != gStrips.alignment) {
        gStrips.alignment = alignment;
        // The strip counts alignments from 1: stored alignment 0 is sent as 1 and 3 as 4, while -1
        // stays the undetermined state.
        SendToStrips(kControlAlignment, kBtnSetCheck, alignment < 0 ? -1 : alignment + 1);
    }
    const int key = pf.listStyle != 0 ? kListStyleKey : pf.numberingDef;
    // All list styles share one key, so an equal key does not prove equal button states. They are
    // computed again each time, and SendState drops those that did not change.
    if (force || key == kListStyleKey || key != gStrips.numberingKey) {
        gStrips.numberingKey = key;
        int numbering = 0, bullets = 0;
        ListButtonStates(view, pf, &numbering, &bullets);
        SendState(kControlNumbering, numbering, &gStrips.numbering, force);
        SendState(kControlBullets, bullets, &gStrips.bullets, force);
    }
    // The comparison is by style index, not by name. A new name under the same index reaches the
    // strips after ForceParagraphStripStates or ResetParagraphStripCache.
    if (force || pf.paraStyle != gStrips.style) {
        gStrips.style = pf.paraStyle;
        // Differing styles and indexes outside the table share this branch, so items is read only
        // with a valid index.
        if (pf.paraStyle == kNotSet16 || pf.paraStyle < 0 || pf.paraStyle >= doc->paraStyles.count) {
            SendToStrips(kControlParagraphStyle, 1251, -1);
            SendToStrips(kControlParagraphStyle, WM_SETTEXT, intptr_t(L""));
        } else {
            const wchar_t* name = doc->paraStyles.items[pf.paraStyle].name;
            SendToStrips(kControlParagraphStyle, 1250, intptr_t(name));
            SendToStrips(kControlParagraphStyle, WM_SETTEXT, intptr_t(name));
        }
    }
}

// The column of one laid-out run on its page: its left edge in page units
// and its width.
bool RunTextArea(View* view, Story* story, const Paragraph* para, int runIndex, int32_t* left, int32_t* width) {
    Document* doc = view->document;
    if (!story || !para || para->runCount == 0 || story->areaCount <= 0) return false;
    // An index outside the paragraph falls back to run 0, which exists because empty paragraphs
    // were refused above.
    const TextRun& run = para->runs[runIndex >= 0 && runIndex < para->runCount ? runIndex : 0];
    // The low 12 bits hold the area and the bits above them the column: 0x2003 is area 3, column
    // 2.
    const int area = run.areaColumn & 0x0FFF;
    if (area >= story->areaCount) return false;
    PositionPageInfo info = {};
    if (GetPositionPageInfo(story, area, view->pageHint, &info) < 0) return false;
    const StoryArea& a = story->areas[area];
    const int32_t textWidth = a.width - a.insets[0] - a.insets[2];
    int32_t columnX = 0, columnWidth = textWidth;
    // Only body text is divided into columns by a page format. Other stories use the full width
    // between the area's insets.
    if ((story->kindFlags & kStoryKindMask) == kStoryBody && doc->pageFormats.count > 0) {
        const int index = para->pageFormat < doc->pageFormats.count ? para->pageFormat : 0;
        const PageFormat* format = &doc->pageFormats.items[index];
        const int column = run.areaColumn >> 12;
        // Used as the distance from the left edge of the text to this column, so it is added to
        // the origin and inset below.
        columnX = GetColumnsTotalWidth(format, textWidth, column);
        columnWidth = GetColumnWidth(format, textWidth, column);
    }
    *left = info.originX + a.insets[0] + columnX;
    *width = columnWidth;
    return columnWidth > 0;
}

// The body page's left and right margins (the insets of its area).
void PageMargins(const Document* doc, int page, int32_t* leftMargin, int32_t* rightMargin) {
    *leftMargin = *rightMargin = 0;
    // A negative page, as GetPositionPageInfo returns on failure, leaves both margins at 0.
    if (page < 0 || page >= doc->body.areaCount) return;
    *leftMargin = doc->body.areas[page].insets[0];
    *rightMargin = doc->body.areas[page].insets[2];
}

// The first cell of the selected range that holds a story.
const TableCell* FirstSelectedCell(View* view) {
    CellRange range;
    Table* table = GetSelectedTable(view, &range);
    if (!table) return nullptr;
    // The range may run upwards, so the smaller row is its top. The kind of the cell found is not
    // checked here; callers test for a story themselves.
    const int row = range.firstRow < range.lastRow ? range.firstRow : range.lastRow;
    if (row < 0 || row >= table->rowCount) return nullptr;
    int first = 0, last = 0;
    if (!GetRangeColumnsInRow(table, &range, row, &first, &last) || first < 0 ||
        first >= table->rows[row].cellCount)
        return nullptr;
    return &table->rows[row].cells[first];
}

// The format the indents fall back to and the margins the scale reaches
// over: the cell's inner margins, or the margins of the page of the
// object's anchor or of the cursor's page.
const ParaFormat* PositionFormatAndMargins(View* view, int32_t* leftMargin, int32_t* rightMargin) {
    Document* doc = view->document;
    *leftMargin = *rightMargin = 0;
    switch (view->cursorKind) {
        case kCursorCells: {
            const TableCell* cell = FirstSelectedCell(view);
            if (!cell) return nullptr;
            *leftMargin = cell->margins[0];
            *rightMargin = cell->margins[2];
            // For a cell without a story the format comes from the cursor's paragraph, while the
            // margins are still the cell's own.
            const bool hasStory = (cell->flags & kCellKindMask) == kCellHoldsStory && cell->story;
            return GetParagraphFormat(doc, hasStory ? cell->story->first : view->cursor.pos.paragraph);
        }
        case kCursorFrame: {
            InlineObject* object = view->selectedFrame;
            if (!object || !object->anchorParagraph) return nullptr;
            const Paragraph* anchor = object->anchorParagraph;
            if (anchor->runCount > 0 && object->anchorStory) {
                const int run = object->anchorRun >= 0 && object->anchorRun < anchor->runCount ? object->anchorRun : 0;
                // Only the page number is needed, so no info structure is passed.
                const int page =
                    GetPositionPageInfo(object->anchorStory, anchor->runs[run].areaColumn & 0x0FFF, view->pageHint, nullptr);
                PageMargins(doc, page, leftMargin, rightMargin);
            }
            return GetParagraphFormat(doc, anchor);
        }
        case kCursorCaret:
        case kCursorSelection: {
            TextPosition start, end;
            GetOrderedSelection(view, &start, &end);
            if (!start.paragraph) return nullptr;
            // Outside the body the margins stay 0, because PageMargins looks pages up among the
            // body's areas.
            if (view->story && (view->story->kindFlags & kStoryKindMask) == kStoryBody)
                PageMargins(doc, GetCursorPage(view), leftMargin, rightMargin);
            return GetParagraphFormat(doc, start.paragraph);
        }
        default: return nullptr;
    }
}

// Hands the ruler two values: the common one, or kRulerNotSet when the selection differs, and
// always the paragraph's own value as the fallback.
int32_t Undetermined(int16_t value, int16_t own, intptr_t* fallback) {
    *fallback = own;
    return value == kNotSet16 ? kRulerNotSet : value;
}

}  // namespace

int ApplyParagraphSetting(View* view, int setting, int32_t value) {
    Document* doc = view->document;
    FormatState state;
    // Fields that the switch leaves alone stay as initialised here, so applying the state changes
    // just the chosen setting.
    InitFormatState(doc, &state);
    ParaFormat& p = state.para;
    switch (setting) {
        case kSettingAlignment:
            // Only the two low bits hold the alignment. The mask bit must be cleared with them, or
            // the alignment would still count as undetermined.
            p.flags = uint16_t((p.flags & ~3u) | (uint32_t(value) & 3u));
            p.mask = uint16_t(p.mask & ~1u);
            break;
        case kSettingLeftIndent: p.leftIndent = int16_t(value); break;
        case kSettingFirstLineIndent: p.firstLineIndent = int16_t(value); break;
        case kSettingRightIndent: p.rightIndent = int16_t(value); break;
        case kSettingLineSpacing: p.lineSpacing = int16_t(value); break;
        case kSettingNumbering:
            if (!value) {
                // Switching numbering off also returns the left indent to 0. Switching bullets off
                // below leaves the indent alone.
                p.leftIndent = 0;
                p.numberingDef = 0;
            } else {
                NewNumbering(doc, &state, 2);
            }
            // Cleared when switching on as well as off, because a list style left in place would
            // take precedence over the definition.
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
    // Both indents go in one state, so the selection is formatted once and never passes through a
    // mix of old and new indents.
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
            // Also covers a tab dragged in and out again, where both positions are kRulerNotSet.
            if (r->tabPosition == r->tabOldPosition) return 0;
            // Old 720 and new 1440 move a stop. A missing old position places a new stop, and a
            // missing new position drops the old one.
            TabStopEdit edit{r->tabPosition == kRulerNotSet ? kNoTabPosition : r->tabPosition,
                             r->tabOldPosition == kRulerNotSet ? kNoTabPosition : r->tabOldPosition,
                             uint8_t(r->tabLeader)};
            return ApplyTabListToSelection(view, r->tabKind, &edit);
        }
        default: return 0;
    }
}

void ResetRulerCache(View* view) {
    for (int32_t& value : view->rulerCache) value = kRulerNotSet;
}

void ForceParagraphStripStates() { gForceStrips = true; }
// Unlike the force flag, which the next refresh uses up even if it sends no strip states, this
// lasts until a state is really sent.
void ResetParagraphStripCache() { gStrips = ParagraphStripCache{}; }
void SetParagraphStripSink(ParagraphStripSink sink) { gSink = sink; }

int ComputeRulerTextArea(View* view, int32_t* left, int32_t* width) {
    Document* doc = view->document;
    *left = *width = 0;
    if (!doc) return 0;
    switch (view->cursorKind) {
        case kCursorCells: {
            const TableCell* cell = FirstSelectedCell(view);
            if (!cell || (cell->flags & kCellKindMask) != kCellHoldsStory || !cell->story) return 0;
            return RunTextArea(view, cell->story, cell->story->first, 0, left, width) ? 1 : 0;
        }
        case kCursorFrame: {
            InlineObject* object = view->selectedFrame;
            if (!object) return 0;
            // A frame is measured by its own text. Any other object is measured by the column in
            // which its anchor run stands.
            if (object->type == kObjectFrame) {
                Story* story = static_cast<FrameObject*>(object)->story;
                return story && RunTextArea(view, story, story->first, 0, left, width) ? 1 : 0;
            }
            return RunTextArea(view, object->anchorStory, object->anchorParagraph, object->anchorRun, left, width) ? 1 : 0;
        }
        case kCursorNone: {
            // Zeroed first, so a view without a window looks up the page at height 0. If no page
            // is found the width stays 0, yet the result is still 1.
            RECT client = {};
            if (view->window) GetClientRect(view->window, &client);
            const int page = GetPageAtWindowY(view, client.bottom / 2);
            if (page >= 0 && page < doc->body.areaCount) *width = doc->body.areas[page].width;
            return 1;
        }
        default:
            return RunTextArea(view, view->story, view->cursor.pos.paragraph, view->cursor.pos.runIndex, left, width)
                       ? 1
                       : 0;
    }
}

void UpdateRulerPosition(View* view) {
    // The zoom is the divisor below, so it must be positive.
    if (!view->horizontalRuler || view->zoom <= 0) return;
    int32_t left, width;
    if (!ComputeRulerTextArea(view, &left, &width)) return;
    // With left 1800, scrollX 360, 96 pixels per inch and zoom 1440, the origin is 1440 * 96 /
    // 1440 = 96.
    const int32_t x = MulDivRound(left - view->scrollX, RulerPixelsPerInch(), view->zoom);
    if (x == view->rulerCache[kCacheOrigin]) return;
    SetRulerValue(view->horizontalRuler, kRulerOrigin, x, 0);
    view->rulerCache[kCacheOrigin] = x;
}

void RefreshFormatControls(View* view) {
    Document* doc = view->document;
    const bool force = gForceStrips;
    gForceStrips = false;
    view->stripsStale = 0;
    if (!doc) return;
    int32_t leftMargin = 0, rightMargin = 0;
    const ParaFormat* own = HasParagraphFormat(view) ? PositionFormatAndMargins(view, &leftMargin, &rightMargin) : nullptr;
    const bool hasFormat = own != nullptr;
    // Undetermined indents are shown at the cursor paragraph's own values.
    if (hasFormat && (view->cursorKind == kCursorCaret || view->cursorKind == kCursorSelection))
        own = GetParagraphFormat(doc, view->cursor.pos.paragraph);
    if (view->verticalRuler) VerticalRulerSetValue(view->verticalRuler, kRulerDisabled, hasFormat ? 0 : 1, 0);
    ParaFormat pf;
    GetSelectionParagraphFormat(view, &pf);
    view->paraFormat = pf;
    // The strips are shared, so a view that is neither active nor embedded must not overwrite
    // their states.
    if (hasFormat && (view->active || view->embedded)) SendParagraphStrips(view, pf, force);

    HWND ruler = view->horizontalRuler;
    if (!ruler) return;
    int32_t* cache = view->rulerCache;
    if (hasFormat) {
        // An undetermined tab list is sent at each refresh, since the common stops can change
        // while the index stays kNotSet16.
        if (pf.tabList != cache[kCacheTabList] || pf.tabList == kNotSet16) {
            if (pf.tabList == kNotSet16) {
                TabList* common = GetSelectionTabList(view, 1);
                SetRulerValue(ruler, kRulerTabList, 0, intptr_t(common));
                // The common list belongs to this function and is released after the send. The
                // lists sent below belong to the document and are not freed.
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
            // An undetermined indent whose fallback is 720 is stored as -721, so a later
            // determined 720 is still sent.
            if (key == cache[i.slot]) continue;
            SetRulerValue(ruler, i.kind, v, fallback);
            cache[i.slot] = key;
        }
    }
    UpdateRulerPosition(view);
    SetRulerValue(ruler, kRulerDisabled, hasFormat ? 0 : 1, 0);
    int32_t left, width;
    // When nothing is laid out at the cursor, the ruler keeps its last width, left edge and
    // margins, and the cache still matches them.
    if (!ComputeRulerTextArea(view, &left, &width)) return;
    if (width != cache[kCacheTextWidth]) {
        SetRulerValue(ruler, kRulerTextWidth, width, 0);
        cache[kCacheTextWidth] = width;
    }
    if (left != cache[kCacheTextLeft]) {
        SetRulerValue(ruler, kRulerTextLeft, left, 0);
        cache[kCacheTextLeft] = left;
        cache[kCacheLeftMargin] = kRulerNotSet;  // a moved text area resends the margins
    }
    // Both margins go in one message, so a change in either sends the pair. Resetting the left
    // slot above is enough to force this.
    if (leftMargin != cache[kCacheLeftMargin] || rightMargin != cache[kCacheRightMargin]) {
        SetRulerValue(ruler, kRulerMargins, leftMargin, rightMargin);
        cache[kCacheLeftMargin] = leftMargin;
        cache[kCacheRightMargin] = rightMargin;
    }
}
