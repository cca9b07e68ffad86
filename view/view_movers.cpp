#include "view/view_movers.h"

#include <windows.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "view/view_scrolling.h"

namespace {

using Step = int (*)(Story*, TextPosition*, View*);

// One move: a selection collapses first unless extended; the new cursor
// gets its layout, the view scrolls to it and shows the caret.
int Move(View* view, int extend, Step step, bool keepColumn) {
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) return 0;
    Story* story = view->story;
    if (!story) return 0;
    TextPosition anchor = view->cursorKind == kCursorSelection ? view->anchor.pos : view->cursor.pos;
    TextPosition pos = view->cursor.pos;
    const int16_t goal = view->cursor.goalX;
    ResolvePositionRun(&pos);
    step(story, &pos, view);
    SetViewCursor(view, story, &pos, extend ? &anchor : nullptr, keepColumn ? 2 : 2 | 8);
    if (keepColumn) {
        view->cursor.goalX = goal;
        view->cursor.reserved = 32767;
    }
    ScrollCursorIntoView(view, 0, 1);
    ShowViewCaret(view);
    return 1;
}

int ToLine(Story* story, TextPosition* pos, View* view, bool down) {
    const int16_t goal = view->cursor.goalX;
    const TextPosition before = *pos;
    const int r = down ? MoveToNextLine(story, pos, 0) : MoveToPreviousLine(story, pos, 1, 0);
    if (r == kStepNothing || (pos->paragraph == before.paragraph && pos->runIndex == before.runIndex && pos->offset == before.offset))
        return 0;
    PositionFromX(story, pos, goal);
    return 1;
}

// The cursor keeps its place in the window while the window moves by a page.
int ByWindow(View* view, int extend, int command) {
    if (!(view->cursor.flags & kCursorLayoutValid) && view->story)
        UpdateCursorLayout(view->doc, view->story, &view->cursor, 0);
    CaretRect caret = {};
    const bool placed = view->story && GetCaretRect(view, view->story, &view->cursor, &caret, nullptr);
    ScrollViewByCommand(view, command, 0, 1);
    if (!placed) return 1;
    const HitResult hit = HitTestViewPoint(view, caret.x + 1, caret.y + caret.height / 2);
    if (hit.kind != kHitText) return 1;
    TextPosition anchor = view->cursorKind == kCursorSelection ? view->anchor.pos : view->cursor.pos;
    SetViewCursor(view, hit.story, &hit.position, extend ? &anchor : nullptr, 2);
    ShowViewCaret(view);
    return 1;
}

int AtWindowEdge(View* view, int extend, bool bottom) {
    RECT r = {};
    GetClientRect(view->window, &r);
    const HitResult hit = HitTestViewPoint(view, 0, bottom ? r.bottom - 1 : 0);
    if (hit.kind != kHitText) return 1;
    TextPosition anchor = view->cursorKind == kCursorSelection ? view->anchor.pos : view->cursor.pos;
    SetViewCursor(view, hit.story, &hit.position, extend ? &anchor : nullptr, 2);
    ShowViewCaret(view);
    return 1;
}

}  // namespace

int MoveCursorCharLeft(View* view, int extend) {
    return Move(view, extend, [](Story* s, TextPosition* p, View*) { return RetreatPosition(s, p); }, false);
}
int MoveCursorCharRight(View* view, int extend) {
    return Move(view, extend, [](Story* s, TextPosition* p, View*) { return AdvancePosition(s, p, 0); }, false);
}
int MoveCursorWordLeft(View* view, int extend) {
    return Move(view, extend, [](Story* s, TextPosition* p, View*) { return MoveToPreviousWordStart(s, p); }, false);
}
int MoveCursorWordRight(View* view, int extend) {
    return Move(view, extend, [](Story* s, TextPosition* p, View*) { return MoveToNextWordStart(s, p); }, false);
}
int MoveCursorLineUp(View* view, int extend) {
    return Move(view, extend, [](Story* s, TextPosition* p, View* v) { return ToLine(s, p, v, false); }, true);
}
int MoveCursorLineDown(View* view, int extend) {
    return Move(view, extend, [](Story* s, TextPosition* p, View* v) { return ToLine(s, p, v, true); }, true);
}
int MoveCursorParagraphUp(View* view, int extend) {
    return Move(
        view, extend,
        [](Story* s, TextPosition* p, View*) {
            return IsAtParagraphStart(p) ? MoveToPreviousParagraph(s, p) : MoveToParagraphStart(s, p);
        },
        false);
}
int MoveCursorParagraphDown(View* view, int extend) {
    return Move(view, extend, [](Story* s, TextPosition* p, View*) { return MoveToNextParagraph(s, p, 0); }, false);
}
int MoveCursorLineStart(View* view, int extend) {
    return Move(view, extend, [](Story* s, TextPosition* p, View*) { return MoveToLineStart(s, p, 1); }, false);
}
int MoveCursorLineEnd(View* view, int extend) {
    return Move(view, extend, [](Story* s, TextPosition* p, View*) { return MoveToLineEnd(s, p); }, false);
}
int MoveCursorStoryStart(View* view, int extend) {
    return Move(view, extend, [](Story* s, TextPosition* p, View*) { return MoveToStoryStart(s, p); }, false);
}
int MoveCursorStoryEnd(View* view, int extend) {
    return Move(view, extend, [](Story* s, TextPosition* p, View*) { return MoveToStoryEnd(s, p, 0); }, false);
}
int MoveCursorPageUp(View* view, int extend) { return ByWindow(view, extend, 2); }
int MoveCursorPageDown(View* view, int extend) { return ByWindow(view, extend, 3); }
int MoveCursorWindowTop(View* view, int extend) {
    if (view->doc->viewMode == 1) return MoveCursorStoryStart(view, extend);
    return AtWindowEdge(view, extend, false);
}
int MoveCursorWindowBottom(View* view, int extend) {
    if (view->doc->viewMode == 1) return MoveCursorStoryEnd(view, extend);
    return AtWindowEdge(view, extend, true);
}
