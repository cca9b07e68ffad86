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
int MoveQuietly(View* view, CursorStep step) {
    const TextPosition old = view->cursor.pos;
    MoveCursor(view, 0, step, 0, 0);
    const TextPosition moved = view->cursor.pos;
    SetViewCursorSimple(view, view->story, &old, &moved);
    return 1;
}
}  // namespace

int MoveCursorToTokenStartQuiet(View* view) { return MoveQuietly(view, MoveToTokenStart); }
int MoveCursorToWordStartQuiet(View* view) { return MoveQuietly(view, MoveToWordStart); }
