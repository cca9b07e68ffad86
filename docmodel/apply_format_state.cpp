/*
 * Lays a FormatState over paragraphs and gives each the index of the resulting shared format.
 * ApplyFormatStateToSelection chooses cells, a frame or a paragraph run from the cursor kind,
 * records undo if asked, and passes down to ApplyFormatStateToParagraph, which notes the tracked
 * revision in the state before ApplyFormatStateToParaFormat merges the fields. Paragraph formats
 * are found or added in the document's tables, not edited in place. One state serves a whole run
 * and may be altered on the way. A failure stops the run, and paragraphs already done keep their
 * new format.
 */
#include "docmodel/apply_format_state.h"
#include "docmodel/view_notifications.h"

#include "base/memory.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_state.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/tab_list.h"
#include "docmodel/text_frames.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_kinds.h"
#include "docstruct/comments.h"
#include "docstruct/revisions.h"
#include "docstruct/table_selection.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "docmodel/document_heaps.h"
#include "docmodel/editing_view.h"

namespace {

constexpr int32_t kLevelNotSet = -0x8000;

// 40000 becomes 32767 and -40000 becomes -32767; -0x8000 is never returned.
int16_t ClampToField(int value) {
    if (value > 0x7FFF) return 0x7FFF;
    if (value < -0x7FFF) return -0x7FFF;
    return int16_t(value);
}

// Calls f(cell) for every cell of the range (the columns it covers row by
// row); stops when f returns false. False when it was stopped.
template <typename F>
bool ForEachRangeCell(const Table* table, const CellRange* range, F f) {
    if (!table) return true;
    // Rows outside the table are passed over: a range of rows -1 to 9 in a table of 4 visits rows
    // 0 to 3.
    for (int row = range->firstRow < 0 ? 0 : range->firstRow; row <= range->lastRow && row < table->rowCount; ++row) {
        int first, last;
        if (!GetRangeColumnsInRow(table, range, row, &first, &last)) continue;
        for (int c = first; c <= last && c < table->rows[row].cellCount; ++c)
            if (!f(table->rows[row].cells[c])) return false;
    }
    return true;
}

Story* CellStoryOf(const TableCell& cell) {
    return (cell.flags & kCellKindMask) == kCellHoldsStory ? cell.story : nullptr;
}

// A cell without content keeps the paragraph format its story will get.
bool HoldsOwnFormat(const TableCell& cell) { return (cell.flags & kCellKindMask) == kCellEmpty; }

// The end lies at the start of its paragraph (only format instructions
// before it).
bool EndsAtParagraphStart(const TextPosition& end) {
    TextPosition back = end;
    SkipFormatCodesBackward(&back);
    return back.offset == 0;
}

// The object paragraph that holds the table (the outermost one for a
// nested table), looked for in the view's story and in the story the
// table's object is anchored in.
Paragraph* FindTableParagraph(Document* doc, Story* story, const Table* table, Story** where) {
    // Climbs to the outermost table; the bound of 64 steps ends the walk if the owners form a
    // ring.
    for (int guard = 0; table->kind == kTableNested && table->owner && guard < 64; ++guard)
        table = static_cast<const Table*>(table->owner);
    Story* candidates[2] = {story, nullptr};
    if (table->kind == kTableOfObject && table->owner)
        candidates[1] = static_cast<const TableObject*>(table->owner)->anchorStory;
    for (Story* s : candidates) {
        if (!s) continue;
        for (Paragraph* p = s->first; p; p = p->next)
            if ((p->flags & kParaObject) && GetParagraphTable(doc, p) == table) {
                *where = s;
                return p;
            }
    }
    return nullptr;
}

// Undo of a cell range: the paragraph that holds the table, and with it a
// copy of the whole table (cell stories and the cells' own formats).
int RecordTableUndo(View* view, const Table* table, int name) {
    Document* doc = view->document;
    Story* story = nullptr;
    Paragraph* para = FindTableParagraph(doc, view->story, table, &story);
    // Without the paragraph nothing is recorded and the result is 0, on which
    // ApplyFormatStateToSelection gives up before changing a cell.
    TextChangeUndo* r = para ? RecordParagraphRangeUndo(view, story, para, para, name) : nullptr;
    return r ? 1 : 0;  // the snapshot pairs the table with its copy
}

// Undo of a frame: its story's paragraphs, the sentinel included.
int RecordStoryUndo(View* view, Story* story, int name) {
    return RecordParagraphRangeUndo(view, story, story->first, GetLastParagraph(story->first), name) ? 1 : 0;
}

}  // namespace

// Gives the number of the revision that covers this format change, or 0 for none. tracked says
// whether tracking applies at all, so 0 with tracked set differs from 0 without it. It must run
// before para->paraFormat changes, because the old index is what the record keeps.
int TrackParagraphFormatRevision(Document* doc, Story* story, Paragraph* para, bool* tracked) {
    *tracked = false;
    if (!doc->tracking.trackChanges || IsInCommentFrame(story, nullptr, nullptr)) return 0;
    *tracked = true;
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    // A paragraph this cycle inserted is not tracked again.
    if (IsOwnRevision(doc, pf->breakInsertionRevision)) return 0;
    const Revision* current = pf->formatRevision > 0 ? GetRevision(doc, pf->formatRevision) : nullptr;
    // A second change within the same edit cycle reuses the first record, whose kept format is the
    // one from before both.
    if (current && current->type == kRevisionParaFormat && current->cycle == doc->tracking.editCycle)
        return pf->formatRevision;
    Revision* record = NewRevision(doc, kRevisionParaFormat, 1);
    if (!record) return 0;
    if (auto* kept = static_cast<int32_t*>(AllocDocumentBlock(doc, sizeof(int32_t)))) {
        *kept = para->paraFormat;
        record->keptValue = kept;
    }
    record->olderRevision = pf->formatRevision > 0 ? pf->formatRevision : 0;
    const int r = AddRevision(doc, record, 0, 0, 1);
    return r < 1 ? 0 : r;
}

namespace {

// Change tracking: the state names the paragraph's revision (none for a
// paragraph this cycle inserted: a revision named for an earlier paragraph
// must not reach it).
void TrackParagraphFormatChange(Document* doc, Story* story, Paragraph* para, FormatState* state) {
    bool tracked = false;
    const int r = TrackParagraphFormatRevision(doc, story, para, &tracked);
    if (tracked) state->para.formatRevision = r < 1 ? kNotSet16 : int16_t(r);
}

}  // namespace

// The first contributing cell fills out, and later ones unset the fields in which they differ.
// Stories are read through all their paragraphs, and one without paragraphs contributes nothing.
// When no cell contributes, or table is null, out is what InitParaFormat makes of it.
void CollectTableRangeParaFormat(const Document* doc, const Table* table, const CellRange* range,
                                 ParaFormat* out) {
    bool first = true;
    ForEachRangeCell(table, range, [&](const TableCell& cell) {
        if (Story* s = CellStoryOf(cell)) {
            if (!s->first) return true;
            CollectRangeParaFormat(doc, s->first, nullptr, out, first ? 1 : 0);
        } else if (HoldsOwnFormat(cell)) {
            const int index = cell.storyFormat >= 0 && cell.storyFormat < doc->paraFormats.count ? cell.storyFormat : 0;
            if (first) *out = doc->paraFormats.items[index];
            else UnsetDifferingParaFormatFields(&doc->paraFormats.items[index], out);
        } else {
            return true;
        }
        first = false;
        return true;
    });
    if (first) InitParaFormat(out);
}

// Returns the index of the merged format or -1. A part with its own index in state->para is taken
// by the overlay; the held values of a part are worked in only where that index is kNotSet16. On
// -1 the paragraph keeps its format, though sets or definitions added earlier in the call are not
// taken back.
int ApplyFormatStateToParaFormat(Document* doc, int index, FormatState* state) {
    if (index < 0 || index >= doc->paraFormats.count) index = 0;
    // Kept unchanged to compare the numbering indent and list style before and after.
    const ParaFormat original = doc->paraFormats.items[index];
    const ParaFormat& p = state->para;
    const uint32_t parts = state->validParts;
    ParaFormat r = original;
    ApplyParaFormatOverlay(&p, &r);

    if (p.markFormat == kNotSet16 && (parts & kStateCharPart)) {
        const int mark = ApplyOverlayToCharFormatIndex(doc, &state->chars, r.markFormat);
        if (mark < 0 || mark == 0x8000) return -1;
        r.markFormat = int16_t(mark);
    }
    if (state->tabs || state->tabRemovals) {
        const int tabs = MergeTabListIntoDocument(doc, r.tabList, state->tabs, state->tabRemovals);
        if (tabs < 0) return -1;
        r.tabList = int16_t(tabs);
    }
    // The indent the numbering gave before the change, so that the text
    // keeps its place beside a label that comes, goes or moves.
    const int indentBefore = ParagraphNumberingIndent(doc, &original);
    if (p.numberingDef == kNotSet16 && (parts & kStateNumberingHeld)) {
        int base = r.numberingDef >= 0 && r.numberingDef < doc->numberingDefs.count ? r.numberingDef : 0;
        if ((parts & kStateDefaultNumbering) && base == 0) {
            base = AddDefaultNumberingDef(doc);
            if (base < 0) return -1;
        }
        // A copy: the set found below depends on this paragraph's base and must not reach the next
        // one through the state.
        NumberingDef changes = state->numbering;
        if (changes.attributeSet == kNotSet16) {
            // A complete set is used as it is; a partial one is merged with the set of the base
            // definition.
            const int set = (parts & kStateNumberingSetComplete)
                                ? FindOrAddCharAttributeSet(doc, &state->numberingAttributes, 0)
                                : MergeCharAttributeSet(doc, &state->numberingAttributes,
                                                        GetNumberingDef(doc, base)->attributeSet);
            if (set < 0) return -1;
            changes.attributeSet = int16_t(set);
        }
        const int def = ApplyNumberingDefChanges(doc, base, &changes);
        if (def < 0) return -1;
        r.numberingDef = int16_t(def);
    }
    // With no indent asked for, the indent moves by the change in numbering indent: at 500, a
    // label that brings 360 where there was 0 gives 860, and taking it away gives 500 again.
    if (p.leftIndent == kNotSet16) {
        if (r.leftIndent != kNotSet16)
            r.leftIndent = ClampToField(r.leftIndent + ParagraphNumberingIndent(doc, &r) - indentBefore);
    } else if (p.listStyle > 0 && p.listStyle != original.listStyle && p.listLevel == kNotSet16) {
        // A new list style came with an indent but no level, so the level is the paragraph's own
        // under that style. On level 2 with levels[1] at 300, an indent of 200 becomes 500.
        const ListStyle* style = GetUsableListStyle(doc, p.listStyle);
        const int level = style ? ListLevelOf(style, &r) : 0;
        if (level >= 1 && level <= 9 && state->levels[level - 1] != kLevelNotSet)
            r.leftIndent = ClampToField(r.leftIndent + state->levels[level - 1]);
    }
    if (p.borderFormat == kNotSet16 && (parts & kStateBorderPart)) {
        // Laid over the paragraph's own border format: a border part read
        // from a mixed selection keeps each paragraph's lines where it is
        // not set.
        const int border = ApplyBorderFormatOverlay(doc, r.borderFormat, &state->border);
        if (border < 0) return -1;
        r.borderFormat = int16_t(border);
        // When the merged border equals the state's, its index goes into state->para. Later
        // paragraphs then take it through the overlay and skip this block, since p refers to the
        // same object.
        if (BorderFormatsEqual(&doc->borderFormats.items[border], &state->border))
            state->para.borderFormat = int16_t(border);
    }
    if (p.formatRecord == kNotSet16 && (parts & kStateRecordHeld)) {
        FormatRecord record = state->record;
        if (record.attributeSet == kNotSet16) {
            const int old = r.formatRecord >= 0 && r.formatRecord < doc->formatRecords.count
                                ? doc->formatRecords.items[r.formatRecord].attributeSet
                                : -1;
            // A paragraph without a set of its own has nothing to merge with, so the held set is
            // taken as it is.
            const int set = (parts & kStateRecordSetComplete) || old < 0
                                ? FindOrAddCharAttributeSet(doc, &state->recordAttributes, 0)
                                : MergeCharAttributeSet(doc, &state->recordAttributes, old);
            if (set < 0) return -1;
            record.attributeSet = int16_t(set);
        }
        const int interned = FindOrAddFormatRecord(doc, &record);
        if (interned < 0) return -1;
        r.formatRecord = int16_t(interned);
    }
    return FindOrAddParaFormat(doc, &r, -1);
}

int ApplyFormatStateToParagraph(Document* doc, Story* story, Paragraph* para, FormatState* state) {
    if (!para) return 0;
    // Comes before the merge: it puts the revision into state->para, which the overlay then
    // carries into the new format, and records the old index still in para->paraFormat.
    TrackParagraphFormatChange(doc, story, para, state);
    const int index = ApplyFormatStateToParaFormat(doc, para->paraFormat, state);
    if (index < 0) return 0;
    para->paraFormat = uint16_t(index);
    para->flags |= kParaChanged;
    return 1;
}

// A null end runs to the last paragraph of the list. A selection from the middle of paragraph A to
// the start of C changes A and B but not C; if it starts and ends in A, A is changed even with the
// end at its start.
int ApplyFormatStateToParagraphs(Document* doc, Story* story, Paragraph* first, const TextPosition* end,
                                 FormatState* state) {
    Paragraph* endPara = end ? end->paragraph : nullptr;
    const bool leaveOutEnd = endPara && endPara != first && EndsAtParagraphStart(*end);
    for (Paragraph* p = first; p; p = p->next) {
        if (p == endPara && leaveOutEnd) break;
        if (!ApplyFormatStateToParagraph(doc, story, p, state)) return 0;
        if (p == endPara) break;
    }
    return 1;
}

// Story cells pass through the tracked paragraph path, and a story without paragraphs counts as
// done. Empty cells have just their stored format index replaced, with no revision recorded.
int ApplyFormatStateToTableRange(Document* doc, Table* table, const CellRange* range, FormatState* state) {
    const bool ok = ForEachRangeCell(table, range, [&](TableCell& cell) {
        if (Story* s = CellStoryOf(cell)) return !s->first || ApplyFormatStateToParagraphs(doc, s, s->first, nullptr, state) != 0;
        if (!HoldsOwnFormat(cell)) return true;
        const int index = ApplyFormatStateToParaFormat(doc, cell.storyFormat, state);
        if (index < 0) return false;
        cell.storyFormat = int16_t(index);
        return true;
    });
    return ok ? 1 : 0;
}

int ApplyFormatStateToFrame(Document* doc, InlineObject* object, FormatState* state) {
    if (!object || object->type != kObjectFrame) return 0;
    Story* story = AsFrame(object)->story;
    if (!story || !story->first) return 0;
    return ApplyFormatStateToParagraphs(doc, story, story->first, nullptr, state);
}

// Returns 0 before any change when the target is missing or undo cannot be recorded, and 1 with
// nothing done for other cursor kinds. A name of 0 or less selects the default undo name for the
// target.
int ApplyFormatStateToSelection(View* view, FormatState* state, int withUndo, int name) {
    Document* doc = view->document;
    int ok = 1;
    switch (view->cursorKind) {
        case kCursorCells: {
            CellRange range;
            Table* table = GetSelectedTable(view, &range);
            if (!table) return 0;
            if (withUndo && !RecordTableUndo(view, table, name > 0 ? name : kUndoNameTableFormat)) return 0;
            ok = ApplyFormatStateToTableRange(doc, table, &range, state);
            view->updateFlags |= kViewRelayout;
            break;
        }
        case kCursorFrame: {
            InlineObject* object = view->selectedFrame;
            if (!object || object->type != kObjectFrame || !AsFrame(object)->story) return 0;
            if (withUndo &&
                !RecordStoryUndo(view, AsFrame(object)->story, name > 0 ? name : kUndoNameParagraphFormat))
                return 0;
            ok = ApplyFormatStateToFrame(doc, object, state);
            view->updateFlags |= kViewRelayout;
            break;
        }
        case kCursorCaret:
        case kCursorSelection: {
            TextPosition start, end;
            GetOrderedSelection(view, &start, &end);
            if (withUndo && !RecordParagraphsUndo(view, name > 0 ? name : kUndoNameParagraphFormat, 0)) return 0;
            ok = ApplyFormatStateToParagraphs(doc, view->story, start.paragraph, &end, state);
            GetOrderedSelection(view, &start, &end);
            if (start.paragraph) start.paragraph->flags |= kParaChanged;
            view->updateFlags |= kViewRelayout;
            break;
        }
        default: return 1;  // nothing selected
    }
    // Reached with ok at 0 too: a run that failed midway may have changed paragraphs, which still
    // need saving and redrawing.
    SetDocumentModified(doc);
    GetViewNotifications().requestViewUpdate(view);
    NotifyFormatChanged(view);
    return ok;
}

// Opens the file-local table snapshot to other callers; 0 means nothing was recorded.
int RecordTableFormatUndo(View* view, const Table* table, int name) { return RecordTableUndo(view, table, name); }
