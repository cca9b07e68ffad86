/*
 * Turns the view's cursor state into a table with a cell range, and moves the cursor the other
 * way, into a given cell. GetSelectedTable reads a cell selection straight from the view, and for
 * a caret, text selection or frame starts from the cell story and asks its owner table where that
 * story sits. Before the table is handed out, the anchor of its outermost table object is checked
 * and, if stale, searched for again. MoveCursorToCell gets the cell's story, has it laid out,
 * places the cursor and records the cell in the view.
 */
#include "docstruct/table_selection.h"

#include <utility>

#include "docmodel/cursor_editing.h"
#include "docmodel/view_notifications.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "docmodel/editing_view.h"

namespace {

bool IsCellStory(const Story* story) {
    return story && (story->kindFlags & kStoryKindMask) == kStoryCell && story->owner;
}

// Bounds both the descent into nested tables and the climb to the outer one, so a cyclic owner
// chain still ends.
constexpr int kMaxNesting = 16;

// Finds the paragraph whose items name the object, in the story and the
// cell stories of the tables in it, and anchors the object there.
bool AnchorIn(Document* doc, Story* story, TableObject* object, int depth) {
    for (Paragraph* p = story ? story->first : nullptr; p; p = p->next) {
        TableObject* o = GetParagraphTableObject(doc, p);
        if (!o) continue;
        if (o == object) {
            object->anchorStory = story;
            object->anchorParagraph = p;
            return true;
        }
        Table* t = o->table;
        for (int r = 0; t && depth < kMaxNesting && r < t->rowCount; ++r)
            for (int c = 0; c < t->rows[r].cellCount; ++c) {
                // Cells without a story of their own are passed over; the others are searched one
                // level deeper.
                const TableCell& cell = t->rows[r].cells[c];
                if ((cell.flags & kCellKindMask) == kCellHoldsStory && AnchorIn(doc, cell.story, object, depth + 1))
                    return true;
            }
    }
    return false;
}

// Paragraphs copied back by an undo hold copies of their objects, which
// don't know their paragraph until layout meets them: a stale anchor is
// found again before a command relies on it.
void RepairTableAnchor(Document* doc, Table* table) {
    for (int depth = 0; table && depth < kMaxNesting; ++depth) {
        if (table->kind == kTableOfObject) {
            auto* object = static_cast<TableObject*>(table->owner);
            if (!object) return;
            Paragraph* p = object->anchorParagraph;
            // The anchor counts as good when its paragraph still names this very object, which
            // spares the search.
            if (p && object->anchorStory && GetParagraphTableObject(doc, p) == object) return;
            // The recorded story is tried first, then the whole body; if neither names the object,
            // the old anchor stays.
            if (!AnchorIn(doc, object->anchorStory, object, 0)) AnchorIn(doc, &doc->body, object, 0);
            return;
        }
        if (table->kind != kTableNested) return;
        // A nested table has no object to repair here, so the climb goes on to the table around
        // it.
        table = static_cast<Table*>(table->owner);
    }
}

}  // namespace

Table* GetSelectedTable(View* view, CellRange* range) {
    if (!view) return nullptr;
    Story* story = nullptr;
    switch (view->cursorKind) {
        case kCursorCells: {
            auto* table = static_cast<Table*>(view->selectedTable);
            RepairTableAnchor(view->document, table);
            if (table && range) {
                // The corners come in the order the user dragged them.
                CellRange r{view->cellRange[0], view->cellRange[1], view->cellRange[2], view->cellRange[3]};
                if (r.firstRow > r.lastRow) std::swap(r.firstRow, r.lastRow);
                // kRangeToRowEnd is a marker, not a cell number, so it must stay in lastCell and
                // isn't compared.
                if (r.lastCell != kRangeToRowEnd && r.firstCell > r.lastCell) std::swap(r.firstCell, r.lastCell);
                *range = r;
            }
            return table;
        }
        case kCursorFrame: story = view->selectedFrame ? view->selectedFrame->anchorStory : nullptr; break;
        case kCursorCaret:
        case kCursorSelection: story = view->story; break;
        default: return nullptr;
    }
    if (!IsCellStory(story)) return nullptr;
    auto* table = static_cast<Table*>(story->owner);
    RepairTableAnchor(view->document, table);
    CellPlace place;
    const TableCell* cell = FindCellOfStory(table, story, &place);
    if (!cell) return nullptr;
    CellPlace last = place;
    if (cell->flags & kCellMergeOrigin) {
        // Down the links to the block's last cell; each step is one row.
        CellPlace next;
        while (GetMergedCellBelow(table, last.row, last.cell, &next)) last = next;
    }
    // Each corner is given as cell, then row: a block from row 2 to row 4 in cell 1 gives 1, 2, 1,
    // 4.
    if (range) *range = CellRange{place.cell, place.row, last.cell, last.row};
    return table;
}

int MoveCursorToCell(View* view, Table* table, int row, int cell, int placement) {
    Story* story = GetCellStory(view->document, table, row, cell, true, nullptr);
    if (!story) return 0;
    GetViewNotifications().relayoutStoryItems(story, 0x7fff);
    int placed = 0;
    if (placement == 5 || placement == 6) {
        placed = SelectWholeStory(view, story);
    } else {
        TextPosition at{story->first, 0, 0, 0};
        if (placement == 1 || placement == 3) {
            // With two or more paragraphs the walk stops at the last but one: of three, the caret
            // goes to the end of the second.
            Paragraph* last = story->first;
            while (last->next && last->next->next) last = last->next;
            at = TextPosition{last, last->length, 0, 0};
        }
        placed = GetViewNotifications().setViewCursorSimple(view, story, &at, nullptr);
    }
    // The requested row and cell are stored, even when the cursor could not be placed.
    view->cellRow = row;
    view->cellColumn = cell;
    return placed ? 1 : 0;
}
