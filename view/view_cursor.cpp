#include "view/view_cursor.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "base/time_values.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/font_table.h"
#include "docstruct/table.h"
#include "layout/layout_measure.h"
#include "layout/pagination.h"
#include "layout/paint_lines.h"
#include "view/view_layout.h"
#include "view/view_edit_modes.h"
#include "view/view_scrolling.h"
#include "view/view_status.h"
#include "services/application_record.h"
#include "services/input_queue.h"

namespace {

bool SamePlace(const TextPosition& a, const TextPosition& b) { return a.paragraph == b.paragraph && a.offset == b.offset; }

// Resolves an end's run and computes its layout.
void PlaceEnd(Document* doc, Story* story, ViewCursor* c, int setGoal) {
    if (!c->pos.paragraph) return;
    ResolvePositionRun(&c->pos);
    c->flags |= kCursorRunResolved;
    UpdateCursorLayout(doc, story, c, setGoal);
}

// The cell of a table cell's story becomes the view's current cell; a
// vertically merged block keeps the row the cursor was in.
void TrackCursorCell(View* view, Story* story) {
    Table* table = (story->kindFlags & kStoryKindMask) == kStoryCell ? static_cast<Table*>(story->owner) : nullptr;
    CellPlace place = {};
    TableCell* cell = table ? FindCellOfStory(table, story, &place) : nullptr;
    if (!cell) {
        view->cellRow = view->cellColumn = -1;
        return;
    }
    view->cellRow = place.row;
    view->cellColumn = place.cell;
}

}  // namespace

int UpdateCursorLayout(Document* doc, Story* story, ViewCursor* c, int setGoal) {
    (void)story;
    Paragraph* para = c->pos.paragraph;
    if (!para || !para->runCount) return 0;
    // Right after typing, the lines around the caret are the fast update's.
    PendingCaretPlace pending;
    if (FindPendingCaretPlace(doc, para, c->pos.offset, &pending)) {
        if (setGoal) c->goalX = int16_t(pending.x);
        c->areaIndex = pending.area;
        c->height = int16_t(pending.height);
        c->y = int16_t(pending.top);
        c->x = int16_t(pending.x);
        c->flags |= kCursorLayoutValid;
        return pending.x;
    }
    if (c->pos.runIndex >= para->runCount) ResolvePositionRun(&c->pos);
    const TextRun& run = para->runs[c->pos.runIndex];
    int x = run.x;
    const int count = c->pos.runOffset;
    if (RunShownReordered(doc, para, run)) {
        // Text shown in another order: the caret stands where it is drawn.
        x = RunOffsetX(doc, para, run, count);
    } else if (run.length && count > 0 && count <= run.length) {
        const wchar_t first = run.offset < para->length ? wchar_t(para->text[run.offset]) : L' ';
        if (!SelectCharFormatFont(doc, run.charFormat, first, LayoutMeasureContext(doc))) return 0;
        x += MeasureRunText(para, c->pos.runIndex, count);
    }
    if (setGoal) c->goalX = int16_t(x);
    if (x < run.leftBound) x = run.leftBound;
    if (x > run.rightBound) x = run.rightBound;
    c->areaIndex = run.areaColumn & 0x0FFF;
    c->height = run.lineHeight;
    c->y = run.lineTop;
    c->x = int16_t(x);
    c->flags |= kCursorLayoutValid;
    return x;
}

int SetViewCursor(View* view, Story* story, const TextPosition* p, const TextPosition* a, int flags) {
    if (!view || !story) return 0;
    SetCaretVisible(view, 0);
    LeaveObjectMode(view, false, !(flags & 1));
    ResetViewCursor(view);
    Document* doc = view->document;
    if (!doc->mainLayout) flags = (flags | 2) & ~4;
    TextPosition start{};
    if (p) {
        start = *p;
    } else {
        MoveToStoryStart(story, &start);
        flags = (flags | 2) & ~4;
    }
    const TextPosition anchor = (a && p) ? *a : start;
    view->story = story;
    view->cursor = {};
    view->anchor = {};
    view->cursor.pos = start;
    view->anchor.pos = anchor;
    view->cursorKind = SamePlace(start, anchor) ? kCursorCaret : kCursorSelection;
    if (flags & 4) {
        RelayoutFromParagraph(doc, story, start.paragraph);
        if (anchor.paragraph != start.paragraph) RelayoutFromParagraph(doc, story, anchor.paragraph);
        flags |= 2;
    }
    if (flags & 2) {
        PlaceEnd(doc, story, &view->cursor, flags & 8);
        if (view->cursorKind == kCursorSelection) PlaceEnd(doc, story, &view->anchor, flags & 8);
    }
    TrackCursorCell(view, story);
    view->updateFlags |= kViewRelayout;
    SetCaretVisible(view, 1);
    NotifyFormatChanged(view);
    RequestViewUpdate(view);
    return 1;
}

int SetViewCursorSimple(View* view, Story* story, const TextPosition* first, const TextPosition* second) {
    return SetViewCursor(view, story, first, second, 0);
}

void MoveOutOfHiddenParagraph(Story* story, TextPosition* pos, int forward) {
    Paragraph* para = pos->paragraph;
    if (!para || !(para->flags & kParaHidden)) return;
    Document* doc = story->doc;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool next = (attempt == 0) == (forward != 0);
        Paragraph* to = next ? GetNextVisibleParagraph(doc, para) : GetPreviousVisibleParagraph(doc, para);
        if (!to || !to->runCount) continue;
        pos->paragraph = to;
        if (next) {
            pos->runIndex = 0;
            pos->runOffset = 0;
            pos->offset = to->runs[0].offset;
        } else {
            const TextRun& last = to->runs[to->runCount - 1];
            pos->runIndex = uint16_t(to->runCount - 1);
            pos->runOffset = last.length;
            pos->offset = uint16_t(last.offset + last.length);
        }
        SkipFieldRecord(pos, next ? 1 : 0);
        return;
    }
}

bool FindTextOnNextPages(Document* doc, int page, TextPosition* out) {
    Story* body = &doc->body;
    bool forward = true, backward = true;
    for (int d = 1; forward || backward; ++d) {
        if (forward) {
            RelayoutToPage(doc, page + d, 0);
            if (page + d >= doc->pageCount || page + d >= body->areaCount) {
                forward = false;
            } else if (Paragraph* p = body->areas[page + d].firstParagraph) {
                const int run = body->areas[page + d].firstRun;
                *out = TextPosition{p, run < p->runCount ? p->runs[run].offset : uint16_t(0), uint16_t(run), 0};
                return true;
            }
        }
        if (backward) {
            if (page - d < 0) {
                backward = false;
            } else if (page - d < body->areaCount && body->areas[page - d].lastParagraph) {
                Paragraph* p = body->areas[page - d].lastParagraph;
                const int run = body->areas[page - d].lastRun;
                const uint16_t end =
                    run < p->runCount ? uint16_t(p->runs[run].offset + p->runs[run].length) : uint16_t(p->length);
                TextPosition at{p, end, 0, 0};
                SkipFormatCodesForward(&at);
                *out = at;
                return true;
            }
        }
    }
    return false;
}

int CollapseSelection(View* view, int toEnd, int refresh) {
    if (view->cursorKind != kCursorSelection) return 0;
    TextPosition start{}, end{};
    GetOrderedSelection(view, &start, &end);
    SetCaretVisible(view, 0);
    view->cursorKind = kCursorCaret;
    Story* story = view->story;
    TextPosition at = toEnd ? end : start;
    MoveOutOfHiddenParagraph(story, &at, toEnd);
    ResolvePositionRun(&at);
    Paragraph* para = at.paragraph;
    if (para && para->runCount) {
        const TextRun& run = para->runs[at.runIndex];
        if (toEnd && at.runOffset == 0 && (run.flags & kRunLineStart)) {
            TextPosition before = at;
            if (MoveToPreviousLine(story, &before, 1, 0) != kStepNothing && !(before.paragraph == at.paragraph && before.offset == at.offset)) {
                MoveToLineEnd(story, &before);
                at = before;
            }
        }
        const TextRun& now = at.paragraph->runs[at.runIndex];
        if (at.runOffset > now.length) {
            at.runOffset = now.length;
            at.offset = uint16_t(now.offset + now.length);
        }
    }
    view->cursor = {};
    view->cursor.pos = at;
    view->cursor.flags = kCursorRunResolved;
    if (refresh) {
        UpdateCursorLayout(view->document, story, &view->cursor, 1);
        if (view->flags & kViewMoverState) {
            SyncCursorWithLayout(view, 0, 1);
            view->flags &= ~kViewMoverState;
        }
        NotifyFormatChanged(view);
        RequestViewUpdate(view);
        SetCaretVisible(view, 1);
    }
    return 1;
}

void ResetViewCursor(View* view) {
    view->cursorKind = kCursorNone;
    view->story = nullptr;
    view->cursor = {};
    view->anchor = {};
    view->selectedFrame = nullptr;
    view->selectedTable = nullptr;
    std::memset(view->cellRange, 0, sizeof(view->cellRange));
    view->flags &= ~kViewCursorInvalid;
}

void RequestViewUpdate(View* view) {
    view->stripsStale = 1;
    SetPositionStatusPending();
    // The next idle message does the refreshes.
    if (App().frameWindow) SetIdleMessageTarget(App().frameWindow);
}

