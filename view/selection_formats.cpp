#include "view/selection_formats.h"

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docmodel/apply_format_state.h"
#include "docstruct/inline_object.h"
#include "docstruct/table_selection.h"
#include "docstruct/table_cells.h"
#include "view/view_cursor.h"

void GetSelectionParagraphFormat(View* view, ParaFormat* out) {
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    if (view->cursorKind == kCursorCells) {
        CellRange range;
        if (const Table* table = GetSelectedTable(view, &range)) {
            CollectTableRangeParaFormat(view->doc, table, &range, out);
            return;
        }
    }
    if (view->cursorKind == kCursorFrame && view->selectedObject && view->selectedObject->anchorParagraph) {
        *out = *GetParagraphFormat(view->doc, view->selectedObject->anchorParagraph);
        return;
    }
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) {
        *out = *GetParagraphFormat(view->doc, view->cursor.pos.paragraph);
        return;
    }
    CollectRangeParaFormat(view->doc, start.paragraph, &end, out, 1);
}

int GetSelectionCharFormat(View* view, CharFormat* out) {
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) return 0;
    Document* doc = view->doc;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    if (GetCharFormatAt(doc, start.paragraph, start.offset, out) < 0) return 0;
    if (view->cursorKind == kCursorCaret) return 1;
    // Every place where the format can change: after each instruction and
    // at each paragraph's start.
    for (Paragraph* p = start.paragraph; p; p = p->next) {
        const int from = p == start.paragraph ? start.offset : 0;
        const int to = p == end.paragraph ? end.offset : p->length;
        CharFormat f;
        if (p != start.paragraph && from < to && GetCharFormatAt(doc, p, from, &f) >= 0)
            UnsetDifferingCharFormatFields(&f, out);
        for (int pos = from; pos < to; pos += EscapeUnitsAt(p->text, pos))
            if (p->text[pos] == kEscFormat && pos + kFormatEscUnits < to &&
                GetCharFormatAt(doc, p, pos + kFormatEscUnits, &f) >= 0)
                UnsetDifferingCharFormatFields(&f, out);
        if (p == end.paragraph) break;
    }
    return 1;
}
