/*
 * Reads the paragraph or character format that a selection shows, taking the source from the
 * view's cursor kind: a range of table cells, the paragraph that anchors a selected frame, the
 * caret's place, or the ordered text range. Ranges go to collectors that write into the caller's
 * record, while a single place yields one format.
 */
#include "view/selection_formats.h"

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/text_position.h"
#include "docmodel/apply_format_state.h"
#include "docstruct/inline_object.h"
#include "docstruct/table_selection.h"
#include "docstruct/table_cells.h"
#include "view/format_selection.h"
#include "view/view_cursor.h"
#include "view/view_state.h"

void GetSelectionParagraphFormat(View* view, ParaFormat* out) {
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    // When no table is found, control falls through to the last test before the collector, so the
    // format of the paragraph under the view's cursor is given.
    if (view->cursorKind == kCursorCells) {
        CellRange range;
        if (const Table* table = GetSelectedTable(view, &range)) {
            CollectTableRangeParaFormat(view->document, table, &range, out);
            return;
        }
    }
    if (view->cursorKind == kCursorFrame && view->selectedFrame && view->selectedFrame->anchorParagraph) {
        *out = *GetParagraphFormat(view->document, view->selectedFrame->anchorParagraph);
        return;
    }
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) {
        *out = *GetParagraphFormat(view->document, view->cursor.pos.paragraph);
        return;
    }
    // A caret takes this path as well as a text selection.
    CollectRangeParaFormat(view->document, start.paragraph, &end, out, 1);
}

int GetSelectionCharFormat(View* view, CharFormat* out) {
    if (!view || !view->document) return 0;
    Document* doc = view->document;
    // This state is tested before the cursor kind and so wins over it. An index outside the table
    // falls back to entry 0: with 5 formats, both -1 and 5 give entry 0.
    if (GetViewState(view, 4)) {
        // Drawing objects show the document's default character style.
        const int index = GetDefaultCharStyle(doc);
        *out = doc->charFormats.items[index >= 0 && index < doc->charFormats.count ? index : 0];
        return 1;
    }
    switch (view->cursorKind) {
        case kCursorCaret: {
            const TextPosition& pos = view->cursor.pos;
            return pos.paragraph && GetCharFormatAt(doc, pos.paragraph, pos.offset, out) >= 0 ? 1 : 0;
        }
        case kCursorSelection: {
            TextPosition start, end;
            GetOrderedSelection(view, &start, &end);
            if (!start.paragraph) return 0;
            GatherCharFormatOfRange(doc, &start, &end, out, 1);
            return 1;
        }
        case kCursorCells: {
            CellRange range;
            const Table* table = GetSelectedTable(view, &range);
            return table ? GatherCharFormatOfCells(doc, table, &range, out) : 0;
        }
        case kCursorFrame: {
            const InlineObject* object = view->selectedFrame;
            Paragraph* anchor = object ? object->anchorParagraph : nullptr;
            if (!anchor) return 0;
            // An offset equal to the length is kept, a larger one becomes 0: in a paragraph of
            // length 4, 4 stays and 5 turns into 0.
            const int offset = object->anchorOffset <= anchor->length ? object->anchorOffset : 0;
            return GetCharFormatAt(doc, anchor, offset, out) >= 0 ? 1 : 0;
        }
        default: return 0;
    }
}
