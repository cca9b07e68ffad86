#include "view/view_text_helpers.h"

#include "docmodel/document_text_helpers.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/text_position.h"
#include "view/view_cursor.h"

int GetSelectionLanguage(View* view) {
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) return 1024;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    return GetLanguageAtPosition(view->document, &start);
}

namespace {
// The position moved by the step becomes the anchor of a selection that
// ends at the old cursor.
int MoveQuietly(View* view, int (*step)(Story* story, TextPosition* pos)) {
    const TextPosition old = view->cursor.pos;
    TextPosition moved = old;
    step(view->story, &moved);
    SetViewCursorSimple(view, view->story, &old, &moved);
    return 1;
}
}  // namespace

int MoveCursorToTokenStartQuiet(View* view) { return MoveQuietly(view, MoveToTokenStart); }
int MoveCursorToWordStartQuiet(View* view) { return MoveQuietly(view, MoveToWordStart); }
