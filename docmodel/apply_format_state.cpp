#include "docmodel/apply_format_state.h"

#include <utility>

#include "docmodel/char_attribute_set.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_state.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/tab_list.h"
#include "docmodel/text_frames.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_kinds.h"
#include "docstruct/comment_frames_least.h"
#include "docstruct/revisions.h"
#include "docstruct/table_least.h"
#include "shell/document_heaps.h"
#include "view/view_cursor.h"

namespace {

constexpr int32_t kLevelNotSet = -0x8000;

int16_t ClampToField(int value) {
    if (value > 0x7FFF) return 0x7FFF;
    if (value < -0x7FFF) return -0x7FFF;
    return int16_t(value);
}

Story* CellStoryOf(const TableCell& cell) {
    return (cell.flags & kCellKindMask) == kCellHoldsStory ? cell.story : nullptr;
}

// The cells that the range covers in a row, clamped to the row.
bool CoveredCells(const Table* table, const TableCellSpan* range, int row, int* first, int* last) {
    if (row < 0 || row >= table->rowCount || !table->rows) return false;
    const TableRow& r = table->rows[row];
    if (r.cellCount <= 0 || !r.cells) return false;
    *first = range->firstCell < 0 ? 0 : range->firstCell;
    *last = range->lastCell >= r.cellCount ? r.cellCount - 1 : range->lastCell;
    return *first <= *last;
}

// Calls f(cell story) for every cell of the range that holds a story;
// stops when f returns false. False when it was stopped.
template <typename F>
bool ForEachRangeStory(const Table* table, const TableCellSpan* range, F f) {
    if (!table) return true;
    const int lastRow = range->lastRow >= table->rowCount ? table->rowCount - 1 : range->lastRow;
    for (int row = range->firstRow < 0 ? 0 : range->firstRow; row <= lastRow; ++row) {
        int first, last;
        if (!CoveredCells(table, range, row, &first, &last)) continue;
        for (int c = first; c <= last; ++c)
            if (Story* s = CellStoryOf(table->rows[row].cells[c]))
                if (!f(s)) return false;
    }
    return true;
}

// The end lies at the start of its paragraph (only format instructions
// before it).
bool EndsAtParagraphStart(const TextPosition& end) {
    TextPosition back = end;
    SkipFormatCodesBackward(&back);
    return back.offset == 0;
}

TableCellSpan SelectedCellSpan(const View* view) {
    TableCellSpan r{view->cellRange[0], view->cellRange[1], view->cellRange[2], view->cellRange[3]};
    if (r.firstRow > r.lastRow) std::swap(r.firstRow, r.lastRow);
    if (r.firstCell > r.lastCell) std::swap(r.firstCell, r.lastCell);
    return r;
}

// Undo of a cell range: the paragraphs of each covered cell story, one
// text-change record per story collected into one group.
int RecordCellStoriesUndo(View* view, const Table* table, const TableCellSpan* range, int name) {
    Document* doc = view->doc;
    UndoCollection collection;
    if (!BeginUndoCollection(doc, name, &collection)) return 0;
    const bool ok = ForEachRangeStory(table, range, [&](Story* s) {
        TextChangeUndo* r = BuildParagraphRangeUndo(view, s, s->first, GetLastParagraph(s->first), name);
        if (r && AddChildUndoRecord(collection.group, &r->header)) return true;
        if (r) FreeUndoRecord(&r->header);
        return false;
    });
    if (!ok) {
        FreeUndoRecord(&collection.group->header);
        collection.group = nullptr;
    }
    EndUndoCollection(doc, &collection);
    return ok ? 1 : 0;
}

// Undo of a frame: its story's paragraphs, the sentinel included.
int RecordStoryUndo(View* view, Story* story, int name) {
    return RecordParagraphRangeUndo(view, story, story->first, GetLastParagraph(story->first), name) ? 1 : 0;
}

// Change tracking: the paragraph keeps the format it had before the first
// change of this editing cycle in a paragraph-format revision, which the
// state then names.
void TrackParagraphFormatChange(Document* doc, Story* story, Paragraph* para, FormatState* state) {
    if (!doc->tracking.trackChanges || IsInCommentFrame(story, nullptr, nullptr)) return;
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    if (IsOwnRevision(doc, pf->breakInsertionRevision)) {
        // A paragraph this cycle inserted is not tracked again; a revision
        // named for an earlier paragraph must not reach it.
        state->para.formatRevision = kNotSet16;
        return;
    }
    int r = 0;
    const Revision* current = pf->formatRevision > 0 ? GetRevision(doc, pf->formatRevision) : nullptr;
    if (current && current->type == kRevisionParaFormat && current->cycle == doc->tracking.editCycle) {
        r = pf->formatRevision;
    } else if (Revision* record = NewRevision(doc, kRevisionParaFormat, 1)) {
        if (auto* kept = static_cast<int32_t*>(AllocDocumentBlock(doc, sizeof(int32_t)))) {
            *kept = para->paraFormat;
            record->keptValue = kept;
        }
        record->olderRevision = pf->formatRevision > 0 ? pf->formatRevision : 0;
        r = AddRevision(doc, record, 0, 0, 1);
    }
    state->para.formatRevision = r < 1 ? kNotSet16 : int16_t(r);
}

}  // namespace

void CollectTableRangeParaFormat(const Document* doc, const Table* table, const TableCellSpan* range,
                                 ParaFormat* out) {
    bool first = true;
    ForEachRangeStory(table, range, [&](Story* s) {
        CollectRangeParaFormat(doc, s->first, nullptr, out, first ? 1 : 0);
        first = false;
        return true;
    });
    if (first) InitParaFormat(out);
}

int ApplyFormatStateToParaFormat(Document* doc, int index, FormatState* state) {
    if (index < 0 || index >= doc->paraFormats.count) index = 0;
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
        NumberingDef changes = state->numbering;
        if (changes.attributeSet == kNotSet16) {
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
    if (p.leftIndent == kNotSet16) {
        if (r.leftIndent != kNotSet16)
            r.leftIndent = ClampToField(r.leftIndent + ParagraphNumberingIndent(doc, &r) - indentBefore);
    } else if (p.listStyle > 0 && p.listStyle != original.listStyle && p.listLevel == kNotSet16) {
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
        if (BorderFormatsEqual(&doc->borderFormats.items[border], &state->border))
            state->para.borderFormat = int16_t(border);
    }
    if (p.formatRecord == kNotSet16 && (parts & kStateRecordHeld)) {
        FormatRecord record = state->record;
        if (record.attributeSet == kNotSet16) {
            const int old = r.formatRecord >= 0 && r.formatRecord < doc->formatRecords.count
                                ? doc->formatRecords.items[r.formatRecord].attributeSet
                                : -1;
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
    TrackParagraphFormatChange(doc, story, para, state);
    const int index = ApplyFormatStateToParaFormat(doc, para->paraFormat, state);
    if (index < 0) return 0;
    para->paraFormat = uint16_t(index);
    para->flags |= kParaChanged;
    return 1;
}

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

int ApplyFormatStateToTableRange(Document* doc, Table* table, const TableCellSpan* range, FormatState* state) {
    const bool ok = ForEachRangeStory(table, range, [&](Story* s) {
        return ApplyFormatStateToParagraphs(doc, s, s->first, nullptr, state) != 0;
    });
    return ok ? 1 : 0;
}

int ApplyFormatStateToFrame(Document* doc, InlineObject* object, FormatState* state) {
    if (!object || object->type != kObjectFrame) return 0;
    Story* story = AsTextFrame(object)->story;
    if (!story || !story->first) return 0;
    return ApplyFormatStateToParagraphs(doc, story, story->first, nullptr, state);
}

int ApplyFormatStateToSelection(View* view, FormatState* state, int withUndo, int name) {
    Document* doc = view->doc;
    int ok = 1;
    switch (view->cursorKind) {
        case kCursorCells: {
            auto* table = static_cast<Table*>(view->cellTable);
            if (!table) return 0;
            const TableCellSpan range = SelectedCellSpan(view);
            if (withUndo && !RecordCellStoriesUndo(view, table, &range, name > 0 ? name : kUndoNameTableFormat))
                return 0;
            ok = ApplyFormatStateToTableRange(doc, table, &range, state);
            view->updateFlags |= kViewRelayout;
            break;
        }
        case kCursorFrame: {
            InlineObject* object = view->selectedObject;
            if (!object || object->type != kObjectFrame || !AsTextFrame(object)->story) return 0;
            if (withUndo &&
                !RecordStoryUndo(view, AsTextFrame(object)->story, name > 0 ? name : kUndoNameParagraphFormat))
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
    SetDocumentModified(doc);
    RequestViewUpdate(view);
    NotifyFormatChanged(view);
    return ok;
}
