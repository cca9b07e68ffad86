#include "view/view_movers.h"

#include <windows.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docmodel/text_position.h"
#include "shell/services/char_classes.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "view/view_scrolling.h"

namespace {


bool IsCharacterUnit(uint16_t u) { return u != kEscFormat && u != kEscMarker; }

bool IsWordUnit(const Paragraph* p, int pos) {
    return pos >= 0 && pos < p->length && p->text[pos] > kEscMarker && IsWordChar(wchar_t(p->text[pos]));
}

// Unit offset of the character before pos (format codes passed over), or -1.
int PreviousCharacter(const Paragraph* p, int pos) {
    int last = -1;
    for (int at = 0; at < pos && at < p->length; at += EscapeUnitsAt(p->text, at))
        if (IsCharacterUnit(p->text[at])) last = at;
    return last;
}

// Unit offset of the character at or after pos, or -1 at the end.
int CharacterAtOrAfter(const Paragraph* p, int pos) {
    for (int at = 0; at < p->length; at += EscapeUnitsAt(p->text, at))
        if (at >= pos && IsCharacterUnit(p->text[at])) return at;
    return -1;
}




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
    // At the edge of a cell's text the key is left to the table, which
    // moves to the next cell.
    if (pos.paragraph == view->cursor.pos.paragraph && pos.offset == view->cursor.pos.offset &&
        (story->kindFlags & kStoryKindMask) == kStoryCell)
        return 0;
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
        UpdateCursorLayout(view->document, view->story, &view->cursor, 0);
    CaretRect caret = {};
    const bool placed = view->story && GetCaretRect(view, view->story, &view->cursor, &caret, nullptr);
    ScrollViewByCommand(view, command, 0, 1);
    if (!placed) return 1;
    const HitResult hit = HitTestViewPoint(view, caret.x + 1, caret.y + caret.height / 2);
    if (!HitIsInText(hit)) return 1;
    TextPosition anchor = view->cursorKind == kCursorSelection ? view->anchor.pos : view->cursor.pos;
    SetViewCursor(view, hit.story, &hit.position, extend ? &anchor : nullptr, 2);
    ShowViewCaret(view);
    return 1;
}

int AtWindowEdge(View* view, int extend, bool bottom) {
    RECT r = {};
    GetClientRect(view->window, &r);
    const HitResult hit = HitTestViewPoint(view, 0, bottom ? r.bottom - 1 : 0);
    if (!HitIsInText(hit)) return 1;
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
    if (view->document->viewMode == 1) return MoveCursorStoryStart(view, extend);
    return AtWindowEdge(view, extend, false);
}
int MoveCursorWindowBottom(View* view, int extend) {
    if (view->document->viewMode == 1) return MoveCursorStoryEnd(view, extend);
    return AtWindowEdge(view, extend, true);
}

int SelectWordAtCursor(View* view) {
    if (view->cursorKind != kCursorCaret) return 0;
    Paragraph* p = view->cursor.pos.paragraph;
    if (!p) return 0;
    int at = CharacterAtOrAfter(p, view->cursor.pos.offset);
    if (!IsWordUnit(p, at)) at = PreviousCharacter(p, view->cursor.pos.offset);
    if (!IsWordUnit(p, at)) return 0;
    int start = at;
    for (int before = PreviousCharacter(p, start); IsWordUnit(p, before); before = PreviousCharacter(p, before))
        start = before;
    int end = at + 1;
    for (int next = CharacterAtOrAfter(p, end); IsWordUnit(p, next); next = CharacterAtOrAfter(p, end))
        end = next + 1;
    TextPosition first{p, uint16_t(start), 0, 0};
    TextPosition last{p, uint16_t(end), 0, 0};
    return SetViewCursorSimple(view, view->story, &last, &first);
}

int MoveCaretOneCharacter(View* view, int right) {
    if (view->cursorKind != kCursorCaret) return 0;
    Paragraph* p = view->cursor.pos.paragraph;
    const int from = view->cursor.pos.offset;
    int to = -1;
    if (right) {
        const int at = CharacterAtOrAfter(p, from);
        if (at >= 0) to = at + EscapeUnitsAt(p->text, at);
    } else {
        to = PreviousCharacter(p, from);
    }
    if (to < 0) return 0;
    TextPosition pos{p, uint16_t(to), 0, 0};
    return SetViewCursorSimple(view, view->story, &pos, nullptr);
}

