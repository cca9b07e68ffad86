/*
 * Reads formatting into a FormatState and turns a state back into table indices.
 * GetFormatStateAtSelection starts from the selection's paragraph format: an index set there is
 * followed into the document's table, while an unset numbering or border index makes the code
 * merge the entries of the selected paragraphs. ResolveFormatStateParaFormat goes the other way,
 * interning the parts whose index is not set and returning a ParaFormat of indices. A state owns
 * two heap blocks, the tab list and the tab removals, so it is initialised first, duplicated with
 * CopyFormatState and ended with FreeFormatState.
 */
#include "docmodel/format_state.h"
#include "docmodel/view_notifications.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_tables.h"
#include "docmodel/section.h"
#include "docmodel/selection_formatting.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "docmodel/text_position.h"
#include "docstruct/table_selection.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "services/language_file.h"
#include "docmodel/editing_view.h"

namespace {

constexpr int32_t kLevelNotSet = -0x8000;
constexpr int32_t kDefaultExtent = 4720;
constexpr int32_t kDefaultOffset = 472;
constexpr int32_t kCellRangeExtent = 12000;
constexpr int32_t kCellRangeOffset = 944;
constexpr int kNormalStyleNameLength = 40;

// Guards table lookups: the not-set marker, other negative values and indices at or past count all
// fail, so callers either fall back to entry 0 or leave the part as initialised.
bool Set(int16_t index, int count) { return index != kNotSet16 && index >= 0 && index < count; }

// The paragraph formats of the selection: the caret's paragraph, the
// paragraphs of a text selection, the paragraphs of the cells of a cell
// range (a cell without content by its own format), a frame's anchor
// paragraph. 0 for a view without any of these.
template <typename F>
int ForEachSelectedFormat(View* view, F f) {
    Document* doc = view->document;
    switch (view->cursorKind) {
        case kCursorCaret: f(GetParagraphFormat(doc, view->cursor.pos.paragraph)); return 1;
        case kCursorSelection: {
            Paragraph *start, *end;
            GetSelectedParagraphRange(view, &start, &end);
            // The end paragraph is exclusive, and null when the selection reaches the last
            // paragraph.
            for (Paragraph* p = start; p && p != end; p = p->next) f(GetParagraphFormat(doc, p));
            return 1;
        }
        case kCursorCells: {
            CellRange range;
            const Table* table = GetSelectedTable(view, &range);
            if (!table) return 0;
            // The range may reach outside the table: a negative first row starts at 0, and the row
            // count ends the walk before a larger last row does.
            for (int row = range.firstRow < 0 ? 0 : range.firstRow; row <= range.lastRow && row < table->rowCount;
                 ++row) {
                int first, last;
                if (!GetRangeColumnsInRow(table, &range, row, &first, &last)) continue;
                for (int c = first; c <= last && c < table->rows[row].cellCount; ++c) {
                    const TableCell& cell = table->rows[row].cells[c];
                    const int kind = cell.flags & kCellKindMask;
                    if (kind == kCellHoldsStory && cell.story) {
                        // The walk stops at the paragraph without a successor, so the last
                        // paragraph of a cell's story is not passed to f.
                        for (Paragraph* p = cell.story->first; p && p->next; p = p->next) f(GetParagraphFormat(doc, p));
                    } else if (kind == kCellEmpty) {
                        // An empty cell has no paragraph to ask, so its own format index is used,
                        // with entry 0 in place of an unset or out-of-range one.
                        const int index = Set(cell.storyFormat, doc->paraFormats.count) ? cell.storyFormat : 0;
                        f(&doc->paraFormats.items[index]);
                    }
                }
            }
            // Returned even if no cell yielded a format, so 1 does not prove that f ran.
            return 1;
        }
        case kCursorFrame: {
            Paragraph* anchor = view->selectedFrame ? view->selectedFrame->anchorParagraph : nullptr;
            if (!anchor) return 0;
            f(GetParagraphFormat(doc, anchor));
            return 1;
        }
        default: return 0;
    }
}

// Copies a removal list together with its terminator. Two positions and the end mark give n = 2
// and a block of three int32_t, 12 bytes. A null source or a failed allocation leaves *out null.
void ToRemovalCopy(const int32_t* source, int32_t** out) {
    *out = nullptr;
    if (!source) return;
    int n = 0;
    while (source[n] != kNoTabPosition) ++n;
    auto* copy = static_cast<int32_t*>(AllocMem(uint32_t(n + 1) * sizeof(int32_t)));
    if (copy) std::memcpy(copy, source, size_t(n + 1) * sizeof(int32_t));
    *out = copy;
}

}  // namespace

// Gives every part its not-set value, so that a part nobody fills later still reads as undecided.
// Old pointers are overwritten without being freed; a state that owns tab blocks has to go through
// FreeFormatState first.
void InitFormatState(Document* doc, FormatState* state) {
    std::memset(state, 0, sizeof(*state));
    InitParaFormat(&state->para);
    InitCharFormat(&state->chars);
    InitNumberingDef(&state->numbering);
    InitCharAttributeSet(&state->numberingAttributes);
    InitBorderFormatNotSet(&state->border);
    InitFormatKey(&state->record);
    InitCharAttributeSet(&state->recordAttributes);
    // Zero from the memset would mean a clear outline mark, so "no paragraph" needs its own value.
    state->outlineState = -1;
    for (int32_t& v : state->levels) v = kLevelNotSet;
    // The measures come from the first section, wherever the selection is.
    if (doc && doc->sections.count > 0) {
        const Section& s = doc->sections.items[0];
        state->extents[0] = s.pageWidth;
        state->extents[1] = s.pageHeight;
        state->offsets[0] = s.marginLeft;
        state->offsets[1] = s.marginRight;
    } else {
        // The default US Letter section.
        state->extents[0] = 10200;
        state->extents[1] = 13200;
        state->offsets[0] = state->offsets[1] = 945;
    }
}

// The byte copy duplicates the two owned pointers as well, so both are replaced at once by
// separate blocks; otherwise freeing one state would leave the other with dangling pointers.
// Blocks the target held before are not released here.
void CopyFormatState(FormatState* target, const FormatState* source) {
    std::memcpy(target, source, sizeof(*target));
    target->tabs = source->tabs ? CopyTabList(source->tabs) : nullptr;
    ToRemovalCopy(source->tabRemovals, &target->tabRemovals);
}

// Releases only the two owned blocks and clears their pointers; the other parts stay readable.
void FreeFormatState(FormatState* state) {
    FreeMem(state->tabs);
    FreeMem(state->tabRemovals);
    state->tabs = nullptr;
    state->tabRemovals = nullptr;
}

void GetSelectionLineExtents(View* view, int32_t* extents, int32_t* offsets) {
    // Line records come from layout; a story without them (not laid out)
    // reports the measures a view without text lines starts from.
    const bool cells = view->cursorKind == kCursorCells;
    // Replaces the section measures that InitFormatState stored: 12000 and 944 for a cell range,
    // 4720 and 472 for any other cursor kind.
    extents[0] = extents[1] = cells ? kCellRangeExtent : kDefaultExtent;
    offsets[0] = offsets[1] = cells ? kCellRangeOffset : kDefaultOffset;
}

// Yields a half-open range for loops of the form p && p != end. A selection ending at the very
// start of a paragraph leaves that paragraph out: from A to offset 0 of C covers A and B, while
// ending at offset 3 of C, after text, makes the end C->next.
int GetSelectedParagraphRange(View* view, Paragraph** start, Paragraph** end) {
    TextPosition s, e;
    GetOrderedSelection(view, &s, &e);
    *start = s.paragraph;
    TextPosition back = e;
    // Format codes before the end position do not count as selected text, so an end preceded only
    // by codes is treated as offset 0. The skip works on a copy because e.paragraph is still
    // needed.
    SkipFormatCodesBackward(&back);
    *end = (back.offset == 0 && e.paragraph != s.paragraph) ? e.paragraph : e.paragraph->next;
    return 1;
}

// For a text selection the state is 1 as soon as one paragraph carries the mark, though the
// paragraph returned is the first of the range. Cursor kinds without a paragraph give null, null
// and -1, still with result 1.
int GetParagraphMarkState(View* view, Story** story, Paragraph** paragraph, int32_t* state) {
    *story = nullptr;
    *paragraph = nullptr;
    *state = -1;
    if (view->cursorKind == kCursorCaret) {
        *story = view->story;
        *paragraph = view->cursor.pos.paragraph;
        *state = ((*paragraph)->flags & kParaOutlineMark) ? 1 : 0;
    } else if (view->cursorKind == kCursorSelection) {
        Paragraph *start, *end;
        GetSelectedParagraphRange(view, &start, &end);
        *story = view->story;
        *paragraph = start;
        *state = 0;
        for (Paragraph* p = start; p && p != end; p = p->next)
            if (p->flags & kParaOutlineMark) *state = 1;
    } else if (view->cursorKind == kCursorFrame && view->selectedFrame && view->selectedFrame->anchorParagraph) {
        *story = view->selectedFrame->anchorStory;
        *paragraph = view->selectedFrame->anchorParagraph;
        *state = ((*paragraph)->flags & kParaOutlineMark) ? 1 : 0;
    }
    return 1;
}

int SetParagraphMarkState(View* view, int state) {
    // A negative state means "leave as is", so the -1 that GetParagraphMarkState reports for no
    // paragraph can be passed back without effect.
    if (state < 0) return 1;
    if (view->cursorKind == kCursorCaret) {
        Paragraph* p = view->cursor.pos.paragraph;
        p->flags = uint16_t(state ? (p->flags | kParaOutlineMark) : (p->flags & ~kParaOutlineMark));
    } else if (view->cursorKind == kCursorSelection) {
        Paragraph *start, *end;
        GetSelectedParagraphRange(view, &start, &end);
        // Setting marks only the first paragraph of the selection, whereas clearing takes the mark
        // off the whole range.
        if (state) start->flags |= kParaOutlineMark;
        else
            for (Paragraph* p = start; p && p != end; p = p->next) p->flags &= uint16_t(~kParaOutlineMark);
    } else if (view->cursorKind == kCursorFrame && view->selectedFrame && view->selectedFrame->anchorParagraph) {
        Paragraph* p = view->selectedFrame->anchorParagraph;
        p->flags = uint16_t(state ? (p->flags | kParaOutlineMark) : (p->flags & ~kParaOutlineMark));
    }
    return 1;
}

// The first format visited is copied to the outputs and later ones are merged into them. With
// nothing visited the outputs are not written, so the caller initialises them beforehand.
int GetCommonNumberingAtSelection(View* view, NumberingDef* def, CharAttributeSet* attributes) {
    Document* doc = view->document;
    bool first = true;
    return ForEachSelectedFormat(view, [&](const ParaFormat* pf) {
        // Entry 0 stands in for an unset or out-of-range index, which relies on the table having
        // at least one entry.
        const int index = Set(pf->numberingDef, doc->numberingDefs.count) ? pf->numberingDef : 0;
        const NumberingDef& n = doc->numberingDefs.items[index];
        CharAttributeSet set;
        InitCharAttributeSet(&set);
        if (Set(n.attributeSet, doc->attributeSets.count)) set = doc->attributeSets.items[n.attributeSet];
        if (first) {
            *def = n;
            *attributes = set;
            first = false;
        } else {
            MergeNumberingDefs(&n, def);
            UnsetDifferingAttributes(&set, attributes);
        }
    });
}

// Works like GetCommonNumberingAtSelection: copy the first, merge the rest, and leave the output
// untouched if no paragraph is visited.
int GetCommonBorderFormatAtSelection(View* view, BorderFormat* border) {
    Document* doc = view->document;
    bool first = true;
    return ForEachSelectedFormat(view, [&](const ParaFormat* pf) {
        const int index = Set(pf->borderFormat, doc->borderFormats.count) ? pf->borderFormat : 0;
        const BorderFormat& b = doc->borderFormats.items[index];
        if (first) {
            *border = b;
            first = false;
        } else {
            MergeBorderFormatDifferences(&b, border);
        }
    });
}

// The state is initialised here without freeing what it held, and may own a tab list afterwards,
// so the caller ends it with FreeFormatState.
int GetFormatStateAtSelection(View* view, FormatState* state, int parts) {
    Document* doc = view->document;
    InitFormatState(doc, state);
    // kWantRuler shares bit 0x04 with kWantTabs: parts = 0x04 fetches both measures and tabs,
    // parts = 0x01 the measures alone.
    if (parts & kWantRuler) GetSelectionLineExtents(view, state->extents, state->offsets);
    // Runs whatever parts asks for, and before the blocks below, because they choose between table
    // entry and merge by the indices it puts in para.
    GetViewNotifications().selectionParagraphFormat(view, &state->para);
    if (parts & kWantChar) {
        if (!Set(state->para.markFormat, doc->charFormats.count)) GetViewNotifications().selectionCharFormat(view, &state->chars);
        else state->chars = doc->charFormats.items[state->para.markFormat];
        state->validParts |= kStateCharPart;
    }
    if (parts & kWantBorder) {
        if (!Set(state->para.borderFormat, doc->borderFormats.count)) GetCommonBorderFormatAtSelection(view, &state->border);
        else state->border = doc->borderFormats.items[state->para.borderFormat];
        state->validParts |= kStateBorderPart;
    }
    if (parts & kWantTabs) {
        // Null when the paragraphs' stops differ.
        state->tabs = GetSelectionTabList(view, 0);
        state->validParts |= kStateTabList;
    }
    if (parts & kWantNumbering) {
        GetParagraphMarkState(view, &state->outlineStory, &state->outlineParagraph, &state->outlineState);
        if (!Set(state->para.numberingDef, doc->numberingDefs.count)) {
            GetCommonNumberingAtSelection(view, &state->numbering, &state->numberingAttributes);
        } else {
            state->numbering = doc->numberingDefs.items[state->para.numberingDef];
            // Without a valid attribute set, numberingAttributes keeps the not-set values from
            // InitFormatState.
            if (Set(state->numbering.attributeSet, doc->attributeSets.count))
                state->numberingAttributes = doc->attributeSets.items[state->numbering.attributeSet];
        }
        state->validParts |= kStateNumberingParts;
    }
    // Unlike numbering and borders, records are not merged over the paragraphs. With no valid
    // index the record stays not set and its valid bits stay clear: kWantAll then gives validParts
    // 0x13E instead of 0x1FE.
    if ((parts & kWantRecord) && Set(state->para.formatRecord, doc->formatRecords.count)) {
        state->record = doc->formatRecords.items[state->para.formatRecord];
        if (Set(state->record.attributeSet, doc->attributeSets.count))
            state->recordAttributes = doc->attributeSets.items[state->record.attributeSet];
        state->validParts |= kStateRecordParts;
    }
    return 1;
}

// Follows the indices of one stored format. Parts with an unset index stay as initialised, tabs
// are not loaded although para keeps the tab list index, and validParts remains 0.
int FormatStateFromParaFormat(Document* doc, const ParaFormat* format, FormatState* state) {
    InitFormatState(doc, state);
    state->para = *format;
    if (Set(format->markFormat, doc->charFormats.count)) state->chars = doc->charFormats.items[format->markFormat];
    if (Set(format->numberingDef, doc->numberingDefs.count)) {
        state->numbering = doc->numberingDefs.items[format->numberingDef];
        if (Set(state->numbering.attributeSet, doc->attributeSets.count))
            state->numberingAttributes = doc->attributeSets.items[state->numbering.attributeSet];
    }
    if (Set(format->borderFormat, doc->borderFormats.count)) state->border = doc->borderFormats.items[format->borderFormat];
    if (Set(format->formatRecord, doc->formatRecords.count)) {
        state->record = doc->formatRecords.items[format->formatRecord];
        if (Set(state->record.attributeSet, doc->attributeSets.count))
            state->recordAttributes = doc->attributeSets.items[state->record.attributeSet];
    }
    return 1;
}

// Indices already set in para win over the matching part of the state, so a changed chars or
// border takes effect only while its index is kNotSet16. On failure it returns 0 with out partly
// filled, and entries interned up to then stay in the tables.
int ResolveFormatStateParaFormat(Document* doc, FormatState* state, ParaFormat* out) {
    *out = state->para;
    if (out->markFormat == kNotSet16) {
        // The call also changes the state: a raisedSize that is not set becomes 0 in state->chars.
        const int index = FindOrAddCharFormat(doc, &state->chars, 0);
        if (index < 0) return 0;
        out->markFormat = int16_t(index);
    }
    if (out->tabList == kNotSet16) {
        // No tabs at all means entry 0; removals play no part here, as there is no base list to
        // remove from.
        const int index = state->tabs ? FindOrAddTabList(doc, state->tabs) : 0;
        if (index < 0) return 0;
        out->tabList = int16_t(index);
    } else if (state->tabs || state->tabRemovals) {
        // With a base list present, the state's tabs and removals are edits applied to it, and the
        // result gets its own index.
        const int index = MergeTabListIntoDocument(doc, out->tabList, state->tabs, state->tabRemovals);
        if (index < 0) return 0;
        out->tabList = int16_t(index);
    }
    if (out->numberingDef == kNotSet16) {
        // The attribute set has to be interned first, since its index is stored inside the
        // definition added next. The index is also written to the state, so a second call reuses
        // it.
        if (state->numbering.attributeSet == kNotSet16) {
            const int set = FindOrAddCharAttributeSet(doc, &state->numberingAttributes, 0);
            if (set < 0) return 0;
            state->numbering.attributeSet = int16_t(set);
        }
        const int index = AddNumberingDef(doc, &state->numbering);
        if (index < 0) return 0;
        out->numberingDef = int16_t(index);
    }
    if (out->borderFormat == kNotSet16) {
        const int index = FindOrAddBorderFormat(doc, &state->border);
        if (index < 0) return 0;
        out->borderFormat = int16_t(index);
    }
    if (out->formatRecord == kNotSet16) {
        // Same order as for numbering: FindOrAddFormatRecord needs the record with its attribute
        // set index filled in.
        if (state->record.attributeSet == kNotSet16) {
            const int set = FindOrAddCharAttributeSet(doc, &state->recordAttributes, 0);
            if (set < 0) return 0;
            state->record.attributeSet = int16_t(set);
        }
        const int index = FindOrAddFormatRecord(doc, &state->record);
        if (index < 0) return 0;
        out->formatRecord = int16_t(index);
    }
    return 1;
}

// Fills the gaps of format from set; fields that already hold a value are kept.
void MergeAttributeSetIntoCharFormat(const CharAttributeSet* set, CharFormat* format) {
    CharFormat fromSet;
    AttributeSetToCharFormat(set, &fromSet);
    int16_t* shorts[] = {&format->charStyle, &format->westernFont, &format->westernSize, &format->textColour,
                         &format->backgroundColour};
    // Paired with shorts by position, as byteValues is with bytes, so a field added to one array
    // must go at the same place in the other and the loop count raised.
    const int16_t values[] = {fromSet.charStyle, fromSet.westernFont, fromSet.westernSize, fromSet.textColour,
                              fromSet.backgroundColour};
    for (int i = 0; i < 5; ++i)
        if (*shorts[i] == kNotSet16) *shorts[i] = values[i];
    uint8_t* bytes[] = {&format->widthScaling, &format->attrByteB, &format->attrByteC, &format->attrByteE,
                        &format->raisedSize};
    const uint8_t byteValues[] = {fromSet.widthScaling, fromSet.attrByteB, fromSet.attrByteC, fromSet.attrByteE,
                                  fromSet.raisedSize};
    for (int i = 0; i < 5; ++i)
        if (*bytes[i] == kNotSet8) *bytes[i] = byteValues[i];
    if (format->baselineShift == kShiftNotSet) format->baselineShift = fromSet.baselineShift;
    // A mask bit marks a flag group still to be decided. With group bits 0x03, format flags 0x05
    // and set flags 0x02, the result is 0x04 | 0x02 = 0x06: bits outside the group survive.
    for (const CharFlagGroup& g : kCharFlagGroups)
        if (format->attrMask & g.maskBit)
            format->attrFlags = uint16_t((format->attrFlags & ~g.bits) | (set->attrFlags & g.bits));
    // Cleared only after the loop, which reads it; from here on no flag group counts as undecided.
    format->attrMask = 0;
}

// Finds the style by its name in the language file and returns its paragraph format index. A
// failed string lookup or an unknown style gives 0, which callers cannot tell from a style that
// uses entry 0.
int GetNormalStyleFormat(Document* doc) {
    wchar_t name[kNormalStyleNameLength + 1];
    if (!GetLanguageString(kTextDefaultStyle, name, kNormalStyleNameLength + 1)) return 0;
    const int style = FindParagraphStyle(doc, name);
    return style < 0 ? 0 : doc->paraStyles.items[style].paraFormat;
}
