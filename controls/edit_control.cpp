/*
 * Implements a text field that draws and edits itself inside a dialog window, with or without a
 * window of its own. Messages enter through EditHandleMessage, which selects the font and offers
 * them to EditHandleEditing before the switch here. The text is one NUL-terminated block, and for
 * multi-line fields an array of line starts is derived from it. After a change of text or size the
 * order is text area, line starts, scroll bars, caret, then invalidation, since each step measures
 * with the results of the one before. Painting and hit testing share the same character widths and
 * line starts.
 */
#include "controls/edit_control.h"

#include <cstring>
#include <cwchar>
#include <utility>

#include "base/memory.h"
#include "base/string_functions.h"
#include "controls/control_painters.h"
#include "controls/edit_internal.h"
#include "controls/scroll_bar.h"
#include "controls/shortcut_names.h"
#include "controls/theme_metrics.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"
#include "controls/window_services.h"

namespace {

HCURSOR gIBeam = nullptr;

int32_t BarWidth() {
    const int32_t w = App().lookMetrics.scrollArrowWidth;
    // A metric of 0 counts as not set and gives way to 16 pixels.
    return w ? w : 16;
}

int32_t BarHeight() {
    const int32_t h = App().lookMetrics.scrollArrowHeight;
    return h ? h : 16;
}

// Derives the text area from the control's rectangle and the bar state, so it must run again
// whenever either changes. A bordered field of 101 by 21 at the origin gets the area 2, 2, 97, 19,
// that is 95 by 17; a shown vertical bar of width 16 moves the right edge to 82.
void ComputeTextArea(EditRecord* e) {
    e->textArea = ControlRect(e);
    if (e->style & WS_BORDER) {
        e->textArea.left += 2;
        e->textArea.top += 2;
        e->textArea.bottom -= 2;
        e->textArea.right -= 4;
    }
    if (e->state & kEditVBarShown) e->textArea.right -= BarWidth() - 1;
    e->textWidth = e->textArea.right - e->textArea.left;
    e->textHeight = e->textArea.bottom - e->textArea.top;
}

void ReadFontMetrics(DeviceContext* dc, EditRecord* e) {
    FontMetrics metrics = {};
    if (UpdateFontMetrics(dc, e->font, &metrics)) {
        e->averageWidth = metrics.averageWidth ? metrics.averageWidth : 1;
        e->lineHeight = metrics.height ? metrics.height : 1;
        e->ascent = metrics.ascent;
    }
    // Line height and average width are divisors in the scrolling and hit-testing code, so they
    // must end up positive even when the metrics could not be read.
    if (e->lineHeight <= 0) e->lineHeight = 13;
    if (e->averageWidth <= 0) e->averageWidth = 6;
}

// Grows the text block to hold at least `units` characters with the terminator.
bool GrowText(DialogRecord* container, EditRecord* e, int32_t units) {
    if (e->capacity >= units) return true;
    if (e->style & kEditFixedBuffer) return false;
    // Grows by half to keep repeated typing from reallocating each time: a capacity of 10 that
    // must hold 11 becomes 15. The capacity counts the terminator.
    int32_t capacity = e->capacity + e->capacity / 2;
    if (capacity < units) capacity = units;
    if (capacity > kEditMaxLength + 2) capacity = kEditMaxLength + 2;
    if (capacity < units) return false;
    wchar_t* grown = static_cast<wchar_t*>(PoolAlloc(container->pool, uint32_t(capacity) * 2));
    if (!grown) return false;
    memcpy(grown, e->text, size_t(e->length + 1) * 2);
    // The old block is released only after the copy, so a failed allocation above leaves the text
    // as it was.
    PoolFree(e->text);
    e->text = grown;
    e->capacity = capacity;
    return true;
}

int32_t WidthOfRange(const EditRecord* e, int32_t from, int32_t to) {
    int32_t w = 0;
    for (int32_t i = from; i < to; ++i) w += EditCharWidth(e, e->text[i]);
    return w;
}

}  // namespace

void InvalidateDialogRect(HWND window, const RECT* rect, BOOL erase) {
    if (!window) return;
    if (!rect) {
        InvalidateRect(window, nullptr, erase);
        return;
    }
    RECT r = *rect;
    // The rectangle is widened by 4 pixels on each side before it is invalidated; without a
    // rectangle the whole window is.
    InflateRect(&r, 4, 4);
    InvalidateRect(window, &r, erase);
}

// The default word break used for wrapping: skips the rest of the current word and the spaces
// after it. In "ab cd" with end 5, a start of 0 gives offset 3. When no further space follows, the
// result is end - 1, not end.
const wchar_t* NextWordStart(const wchar_t* text, int32_t start, int32_t end) {
    int32_t i = start;
    while (i < end - 1 && text[i] != L' ') ++i;
    while (i < end && text[i] == L' ') ++i;
    return text + i;
}

void EditNotify(DialogRecord* container, EditRecord* e, uint32_t code) { NotifyControlCommand(container, e, code, 0); }

// Measures the character that is shown, not the one stored: an asterisk in password fields, a bar
// for a line break in a single-line field. EditPaint makes the same substitution, and the two must
// stay in step or the caret drifts from the text.
int32_t EditCharWidth(const EditRecord* e, wchar_t c) {
    if (IsPassword(e))
        c = L'*';
    else if (!IsMultiLine(e) && (c == 13 || c == 10))
        c = L'|';
    return GetCharWidthCached(e->font, c);
}

int32_t EditLineStart(const EditRecord* e, int32_t line) {
    // Lines outside the table are clamped: below zero to offset 0, past the end to the start of
    // the last line, and 0 when there are no lines.
    if (line <= 0 || line >= e->lineCount) return line <= 0 ? 0 : (e->lineCount ? e->lines[e->lineCount - 1] : 0);
    return e->lines[line];
}

int32_t EditLineOf(const EditRecord* e, int32_t offset) {
    if (!IsMultiLine(e) || e->lineCount <= 1) return 0;
    if ((e->state & kEditLineEndAffinity) && offset > 0) --offset;
    int32_t low = 0, high = e->lineCount - 1;
    while (low < high) {
        const int32_t mid = (low + high + 1) / 2;
        if (e->lines[mid] <= offset)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

int32_t EditLineVisibleEnd(const EditRecord* e, int32_t line) {
    const int32_t start = EditLineStart(e, line);
    int32_t end = line + 1 < e->lineCount ? e->lines[line + 1] : e->length;
    while (end > start && e->text[end - 1] < 32 && (e->text[end - 1] == 13 || e->text[end - 1] == 10)) --end;
    return end;
}

int32_t EditXOfOffset(const EditRecord* e, int32_t offset) {
    if (!IsMultiLine(e)) {
        // The horizontal offset has two units: in a single-line field it is the index of the first
        // character shown, in a multi-line field a distance in pixels. Code that touches it must
        // tell the two apart.
        const int32_t from = HasHScroll(e) ? e->horizontalOffset : 0;
        return 2 + (offset > from ? WidthOfRange(e, from, offset) : 0);
    }
    const int32_t start = EditLineStart(e, EditLineOf(e, offset));
    int32_t end = offset;
    while (end > start && (e->text[end - 1] == 13 || e->text[end - 1] == 10)) --end;
    int32_t x = 2 + WidthOfRange(e, start, end);
    if (HasHScroll(e)) x -= e->horizontalOffset;
    return x;
}

// The result is relative to the text area. It is negative for lines above the first one shown,
// which EditScrollIntoView uses to see that it must scroll up.
static int32_t YOfOffset(const EditRecord* e, int32_t offset) {
    if (!IsMultiLine(e)) return 0;
    const int32_t first = HasVScroll(e) ? e->firstVisibleLine : 0;
    return 2 + (EditLineOf(e, offset) - first) * e->lineHeight;
}

// Counts whole lines only: a text height of 40 with lines of 13 gives 3. A field lower than one
// line gives 0.
int32_t EditVisibleLines(const EditRecord* e) { return e->lineHeight > 0 ? e->textHeight / e->lineHeight : 1; }

// When the caret is meant to stand at the end of a wrapped line, an offset equal to the next
// line's start is pulled back by one, so that it stays on the upper line. In all other cases the
// flag is cleared.
int32_t EditAdjustLineEnd(EditRecord* e, int32_t offset) {
    if (IsMultiLine(e) && offset > 0) {
        for (int32_t line = 1; line < e->lineCount; ++line) {
            if (e->lines[line] == offset) {
                if (e->state & kEditAtLineEnd) return offset - 1;
                break;
            }
        }
    }
    e->state &= ~kEditAtLineEnd;
    return offset;
}

// Takes a point relative to the text area and returns the nearest character boundary. Points
// outside are clamped first, so they land on the nearest edge.
int32_t EditOffsetAtPoint(EditRecord* e, int32_t x, int32_t y) {
    if (x < 0) x = 0;
    if (x > e->textWidth) x = e->textWidth;
    int32_t from, to, cx = 2;
    if (IsMultiLine(e)) {
        y -= 2;
        if (y < 0) y = 0;
        if (y > e->textHeight) y = e->textHeight;
        int32_t line = (HasVScroll(e) ? e->firstVisibleLine : 0) + y / e->lineHeight;
        if (line > e->lineCount - 1) line = e->lineCount - 1;
        // Without any lines the clamp above gives -1, and the only possible offset is 0.
        if (line < 0) return 0;
        from = EditLineStart(e, line);
        to = EditLineVisibleEnd(e, line);
        if (HasHScroll(e)) cx -= e->horizontalOffset;
    } else {
        from = HasHScroll(e) ? e->horizontalOffset : 0;
        to = e->length;
    }
    for (int32_t i = from; i < to; ++i) {
        const int32_t w = EditCharWidth(e, e->text[i]);
        // A character's left half selects the position before it, its right half the one after.
        // With characters 6 wide starting at x 2, a point at 4 gives offset 0 and a point at 5
        // gives offset 1.
        if (cx + w / 2 > x) return i;
        cx += w;
    }
    return IsMultiLine(e) ? EditAdjustLineEnd(e, to) : to;
}

// Tells the shown bars where the text stands. Positions go out only when they differ from the last
// one sent; setting a last position to -1 elsewhere therefore forces the next call to send it. The
// page size is sent on each call while the vertical bar is shown.
void EditSendPositions(DialogRecord* container, EditRecord* e) {
    if (e->hBar && (e->state & kEditHBarShown) && e->lastHPosition != e->horizontalOffset) {
        e->lastHPosition = e->horizontalOffset;
        CallControlHandler(container, e->hBar, kSbSetPosition, WPARAM(e->horizontalOffset), 0);
    }
    if (e->vBar && (e->state & kEditVBarShown)) {
        CallControlHandler(container, e->vBar, kSbSetPage, WPARAM(e->lineCount), LPARAM(EditVisibleLines(e)));
        if (e->lastVPosition != e->firstVisibleLine) {
            e->lastVPosition = e->firstVisibleLine;
            CallControlHandler(container, e->vBar, kSbSetPosition, WPARAM(e->firstVisibleLine), 0);
        }
    }
}

void EditInvalidateTextArea(DialogRecord* container, EditRecord* e, BOOL erase) {
    InvalidateDialogRect(container->window, &e->textArea, erase);
}

void EditInvalidateRange(DialogRecord* container, EditRecord* e, int32_t from, int32_t to) {
    // The ends may come in either order, as when a selection is extended backwards.
    if (from > to) std::swap(from, to);
    if (from == to) return;
    if (!IsMultiLine(e)) {
        EditInvalidateTextArea(container, e, FALSE);
        return;
    }
    const int32_t first = HasVScroll(e) ? e->firstVisibleLine : 0;
    RECT r = e->textArea;
    // Marks whole lines from the one holding the first offset to the one holding the last. The
    // result is clipped to the text area, and nothing is marked when the range is scrolled out of
    // view.
    r.top = e->textArea.top + 2 + (EditLineOf(e, from) - first) * e->lineHeight;
    r.bottom = e->textArea.top + 2 + (EditLineOf(e, to) - first + 1) * e->lineHeight;
    if (r.top < e->textArea.top) r.top = e->textArea.top;
    if (r.bottom > e->textArea.bottom) r.bottom = e->textArea.bottom;
    if (r.bottom > r.top) InvalidateRect(container->window, &r, FALSE);
}

void EditHideCaret(DialogRecord* container, EditRecord* e) {
    // Windows counts HideCaret calls, and each needs a matching ShowCaret. The flag keeps them
    // paired: hiding twice in a row would leave the caret invisible after the next show.
    if (e->state & kEditCaretShown) {
        HideCaret(container->window);
        e->state &= ~kEditCaretShown;
    }
}

// Brings the system caret in line with the caretX and caretY that EditPlaceCaret worked out. The
// caret is shown only with the focus, without a selection and when its whole height lies inside
// the text area.
void EditUpdateSystemCaret(DialogRecord* container, EditRecord* e) {
    if (!e->hasFocus || e->selectionLength != 0) {
        EditHideCaret(container, e);
        return;
    }
    int32_t x = e->caretX;
    const int32_t y = e->caretY;
    bool visible = true;
    if (x > e->textWidth) {
        // In a field that scrolls horizontally a caret just past the edge is held at the edge; in
        // other fields it is hidden.
        if (HasHScroll(e))
            x = e->textWidth;
        else
            visible = false;
    }
    if (y < 0 || x < 0 || y + e->lineHeight > e->textHeight) visible = false;
    if (!visible) {
        e->state &= ~kEditCaretInside;
        EditHideCaret(container, e);
        return;
    }
    e->state |= kEditCaretInside;
    // The caret is made when it is first shown, not when the focus comes:
    // a caret made while the whole text is selected stays hidden, yet the
    // system shows it at the window's corner at the end of a paint that
    // began before it was made.
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    // An existing caret is kept only when it belongs to this window and has the current line
    // height. CreateCaret replaces the old one and starts hidden, so the shown flag is cleared for
    // ShowCaret to run below.
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &thread) || thread.hwndCaret != container->window ||
        thread.rcCaret.bottom - thread.rcCaret.top != e->lineHeight) {
        CreateCaret(container->window, nullptr, 1, e->lineHeight);
        e->state &= ~kEditCaretShown;
    }
    SetCaretPos(e->textArea.left + x, e->textArea.top + y - ((App().uiStyle & 4) ? 1 : 0));
    if (!(e->state & kEditCaretShown)) {
        ShowCaret(container->window);
        e->state |= kEditCaretShown;
    }
}

void EditScrollIntoView(DialogRecord* container, EditRecord* e, int32_t offset) {
    bool scrolled = false;
    int32_t x = EditXOfOffset(e, offset), y = YOfOffset(e, offset);
    if (HasHScroll(e) && IsMultiLine(e) && (x <= 0 || x >= e->textWidth)) {
        const int32_t overhang = x <= 0 ? -x : x - e->textWidth;
        // Scrolls in whole average character widths, always at least one. With a text width of
        // 100, an average width of 6 and the caret at 113, the overhang is 13 and the step 18.
        const int32_t step = (overhang / e->averageWidth + 1) * e->averageWidth;
        e->horizontalOffset += x <= 0 ? -step : step;
        if (e->horizontalOffset < 0) e->horizontalOffset = 0;
        scrolled = true;
    }
    if (HasVScroll(e) && IsMultiLine(e)) {
        if (y < 0) {
            // Rounded up to whole lines: a caret 11 pixels above the area with lines of 13 scrolls
            // by one line.
            const int32_t lines = (-y + e->lineHeight - 1) / e->lineHeight;
            e->firstVisibleLine -= lines;
            if (e->firstVisibleLine < 0) e->firstVisibleLine = 0;
            scrolled = true;
        } else if (y >= e->textHeight - e->lineHeight && e->lineCount > EditVisibleLines(e)) {
            // Measures how far the caret's line starts below the lowest position at which it fits.
            // With a height of 40 and lines of 13 that position is 27; a line at 41 overhangs by
            // 14 and scrolls two lines.
            const int32_t overhang = y - (e->textHeight - e->lineHeight);
            int32_t lines = (overhang + e->lineHeight - 1) / e->lineHeight;
            // An overhang of exactly 0 also enters this branch and still scrolls by one line.
            if (lines < 1) lines = 1;
            e->firstVisibleLine += lines;
            scrolled = true;
        }
    }
    // Here the offset is a character index: moving left makes the target the first character
    // shown, moving right drops leading characters one at a time until the target fits.
    if (!IsMultiLine(e) && HasHScroll(e)) {
        const int32_t before = e->horizontalOffset;
        if (offset < e->horizontalOffset) e->horizontalOffset = offset;
        while (e->horizontalOffset < offset && 2 + WidthOfRange(e, e->horizontalOffset, offset) > e->textWidth)
            ++e->horizontalOffset;
        if (before != e->horizontalOffset) scrolled = true;
    }
    if (scrolled) {
        EditSendPositions(container, e);
        EditInvalidateTextArea(container, e, FALSE);
    }
}

// Works out the caret's pixel position for an offset and shows it there; it does not change the
// anchor or the selection, which callers must set themselves.
void EditPlaceCaret(DialogRecord* container, EditRecord* e, int32_t offset) {
    if (IsMultiLine(e)) {
        // The affinity is set before anything is measured, because scrolling and both coordinates
        // depend on the line that EditLineOf picks.
        if (e->state & kEditAtLineEnd)
            e->state |= kEditLineEndAffinity;
        else
            e->state &= ~kEditLineEndAffinity;
    }
    // After scrolling by the bar the caret may stay out of view; without this test the text would
    // jump straight back to it. Scrolling comes before the coordinates are taken, since it changes
    // the offsets they are measured from.
    if (!(e->state & kEditScrolledByBar)) EditScrollIntoView(container, e, offset);
    e->caretX = EditXOfOffset(e, offset);
    e->caretY = YOfOffset(e, offset);
    EditSendPositions(container, e);
    EditUpdateSystemCaret(container, e);
}

void EditUpdateScrollBars(DialogRecord* container, EditRecord* e) {
    bool changed = false, moved = false;
    if (e->hBar && e->horizontalOffset > e->horizontalExtent && IsMultiLine(e)) {
        e->horizontalOffset = 0;
        moved = true;
    }
    if (e->vBar) {
        const int32_t visible = EditVisibleLines(e);
        int32_t maximum = e->lineCount - visible;
        if (maximum < 0) maximum = 0;
        // After lines were removed the first visible line may lie too far down; it is pulled back
        // so that the last page stays filled.
        if (e->firstVisibleLine > maximum) {
            e->firstVisibleLine = maximum;
            moved = true;
        }
        if (maximum > 0 && !(e->state & kEditVBarShown)) {
            // The bar makes the text area narrower, so the text must be wrapped again. The flag is
            // set before EditRebuildLines, which calls this method in turn, so that the nested
            // call finds the bar already shown. The maximum is taken anew from the resulting line
            // count.
            e->state |= kEditVBarShown;
            ComputeTextArea(e);
            e->lastVMaximum = -1;
            changed = true;
            EditRebuildLines(container, e, true);
            maximum = e->lineCount - visible > 0 ? e->lineCount - visible : 0;
        } else if (maximum == 0 && (e->state & kEditVBarShown)) {
            // The same in the other direction: without the bar the lines are wider, and the wrap
            // and the maximum are worked out again.
            e->state &= ~kEditVBarShown;
            ComputeTextArea(e);
            e->lastVMaximum = -1;
            changed = true;
            EditRebuildLines(container, e, true);
            maximum = e->lineCount - visible > 0 ? e->lineCount - visible : 0;
        }
        if (maximum > 0 && maximum != e->lastVMaximum) {
            e->lastVMaximum = maximum;
            CallControlHandler(container, e->vBar, kSbSetRange, 0, LPARAM(maximum));
            // The visible lines go in the low word and the line count in the high word.
            CallControlHandler(container, e->vBar, kSbSetSteps, 0,
                               LPARAM(uint32_t(visible) | (uint32_t(e->lineCount) << 16)));
            // A new range makes the position sent earlier worthless, so the next EditSendPositions
            // is made to send it again.
            e->lastVPosition = -1;
        }
    }
    if (changed) {
        if (e->hBar) InvalidateControl(container, e->hBar, TRUE);
        if (e->vBar) InvalidateControl(container, e->vBar, TRUE);
        EditInvalidateTextArea(container, e, TRUE);
    }
    if (moved) {
        EditPlaceCaret(container, e, e->anchor);
        EditInvalidateTextArea(container, e, FALSE);
    }
}

// Rebuilds the array of line starts from the text, breaking at CR LF, a lone CR or a lone LF and,
// without horizontal scrolling, at the text width. Empty text gives no lines. "ab", CR, LF, "cd"
// gives the starts 0 and 4.
void EditRebuildLines(DialogRecord* container, EditRecord* e, bool force) {
    if (!IsMultiLine(e)) return;
    // Without wrapping, ordinary characters add no lines, so the scan is skipped unless the caller
    // forces it.
    if (HasHScroll(e) && e->lineCount > 0 && !force) return;
    const int32_t oldCount = e->lineCount;
    int64_t oldSignature = 0;
    // The count and the sum of the line starts serve as a cheap fingerprint of the old layout,
    // compared at the end to decide whether the text area is invalidated.
    for (int32_t i = 0; i < e->lineCount; ++i) oldSignature += e->lines[i];
    const int32_t usable = e->textWidth - 2;
    // In an area this narrow the previous lines are kept and no wrapping is attempted.
    if (usable < 16) return;
    int32_t count = 0;
    auto push = [&](int32_t start) {
        if (count >= kEditMaxLength) return false;
        if (count >= e->lineCapacity) {
            // The array grows by 16 entries at a time. If that fails the scan stops, and the lines
            // stored so far remain valid.
            const int32_t capacity = e->lineCapacity + 16;
            void* grown = e->lines ? PoolRealloc(e->lines, uint32_t(capacity) * 4)
                                   : PoolAlloc(container->pool, uint32_t(capacity) * 4);
            if (!grown) return false;
            e->lines = static_cast<int32_t*>(grown);
            e->lineCapacity = capacity;
        }
        e->lines[count++] = start;
        return true;
    };
    if (e->length > 0 && push(0)) {
        int32_t i = 0, lineStart = 0, width = 0;
        const bool wrap = !HasHScroll(e);
        while (i < e->length) {
            const wchar_t c = e->text[i];
            // The CR of a pair is passed over so that the pair makes one break, after its LF.
            if (c == 13 && i + 1 < e->length && e->text[i + 1] == 10) {
                ++i;
                continue;
            }
            if (c == 13 || c == 10) {
                // A break at the very end of the text still starts a line there, which gives the
                // caret an empty last line to stand on.
                if (!push(i + 1)) break;
                lineStart = i + 1;
                width = 0;
                ++i;
                continue;
            }
            if (!wrap) {
                ++i;
                continue;
            }
            const int32_t w = EditCharWidth(e, c);
            // A space never starts a new line but hangs over the edge. The test against lineStart
            // leaves at least one character on each line, so the scan moves forward even when a
            // character is wider than the area.
            if (width + w > usable && c != L' ' && i > lineStart) {
                // Looks for the last word start after the line's own start and not beyond the
                // character that did not fit. In "aa bb cc" with 6-pixel characters and 30 usable
                // pixels, the first "c" at offset 6 overflows; the word starts found are 3 and 6,
                // and the new line begins at 6.
                int32_t found = -1, from = lineStart;
                for (;;) {
                    const int32_t next = int32_t(e->wordBreak(e->text, from, e->length) - e->text);
                    if (next > i || next <= from) break;
                    if (next > lineStart) found = next;
                    from = next + 1;
                    if (from > i) break;
                }
                // A single word longer than the line has no word start to break at and is split at
                // the character that overflowed.
                const int32_t start = found > lineStart ? found : i;
                if (!push(start)) break;
                lineStart = start;
                width = 0;
                // The scan goes back to the new line's start, so the characters carried over are
                // measured again as part of it.
                i = start;
                continue;
            }
            width += w;
            ++i;
        }
    }
    e->lineCount = count;
    int64_t signature = 0;
    for (int32_t k = 0; k < count; ++k) signature += e->lines[k];
    EditUpdateScrollBars(container, e);
    EditSendPositions(container, e);
    if (count != oldCount || signature != oldSignature) EditInvalidateTextArea(container, e, FALSE);
}

// Carries out a scroll request: codes 0 and 1 move by lines, 2 and 3 by pages, and 4 goes to the
// line given in amount. For the line codes an amount of 0 means one line.
void EditScrollVertically(DialogRecord* container, EditRecord* e, int code, int32_t amount) {
    const int32_t visible = EditVisibleLines(e);
    int32_t line = e->firstVisibleLine;
    switch (code) {
        case 0: line -= amount ? amount : 1; break;
        case 1: line += amount ? amount : 1; break;
        case 2: line -= visible; break;
        case 3: line += visible; break;
        case 4: line = amount; break;
        default: return;
    }
    EditHideCaret(container, e);
    // Set before EditPlaceCaret runs, which would otherwise scroll the caret back into view and
    // undo the movement.
    e->state |= kEditScrolledByBar;
    int32_t maximum = e->lineCount - visible;
    // The upper limit is applied first. When all lines fit, the maximum is zero or negative, and
    // the second test then brings the line to 0.
    if (line > maximum) line = maximum;
    if (line < 0) line = 0;
    if (line != e->firstVisibleLine) {
        e->firstVisibleLine = line;
        EditSendPositions(container, e);
        EditPlaceCaret(container, e, e->anchor);
        EditInvalidateTextArea(container, e, FALSE);
    }
    EditUpdateSystemCaret(container, e);
}

// The anchor takes the start, and the selection length is signed. In a text of 10 characters, 0
// and -1 select everything with length 10, while 8 and 3 give anchor 8 and length -5.
int32_t EditSetSelection(DialogRecord* container, EditRecord* e, int32_t start, int32_t end) {
    EditHideCaret(container, e);
    if (start < 0 || start > e->length) {
        // A start of -1 puts the caret at the end of the text without a selection. Other starts
        // outside the text only clear the selection.
        if (start == -1) e->anchor = e->length;
        e->selectionLength = 0;
    } else {
        e->anchor = start;
        if (end < 0 || end > e->length) end = e->length;
        e->selectionLength = end - start;
    }
    EditPlaceCaret(container, e, MovingEnd(e));
    EditInvalidateTextArea(container, e, FALSE);
    return e->length;
}

int EditSetText(DialogRecord* container, EditRecord* e, const wchar_t* text) {
    if (!text) text = L"";
    const size_t length = wcslen(text);
    if (length > size_t(kEditMaxLength)) return 0;
    e->state &= ~kEditAtLineEnd;
    e->horizontalOffset = 0;
    // Remembered before the reset below, since setting the same text again must still redraw a
    // field that was scrolled down.
    const bool atTop = e->firstVisibleLine == 0;
    if (IsMultiLine(e)) e->firstVisibleLine = 0;
    EditSendPositions(container, e);
    // Setting an equal text while at the top succeeds at once and leaves the caret, selection and
    // undo state alone.
    if (CompareWideStrings(text, e->text, 1) == 0 && atTop) return 1;
    if (e->capacity < int32_t(length) + 1) {
        wchar_t* block = static_cast<wchar_t*>(PoolAlloc(container->pool, uint32_t(length + 2) * 2));
        if (!block) return 0;
        // Freed only once the new block exists, so the old text survives a failed allocation.
        PoolFree(e->text);
        e->text = block;
        e->capacity = int32_t(length) + 2;
    }
    memcpy(e->text, text, (length + 1) * 2);
    e->length = int32_t(length);
    EditDropUndo(e);
    // Must follow the new text and length, and come before the caret is placed, because caret
    // positions are looked up in the line starts.
    EditRebuildLines(container, e, true);
    if (e->hasFocus && length)
        EditSetSelection(container, e, 0, -1);
    else {
        e->anchor = 0;
        e->selectionLength = 0;
        EditPlaceCaret(container, e, 0);
    }
    EditInvalidateTextArea(container, e, TRUE);
    return 1;
}

// Inserts one character at the anchor and returns 0, or returns 1 when the field refuses it. The
// line starts are not rebuilt here; EditInsertText does that.
int EditInsertChar(DialogRecord* container, EditRecord* e, wchar_t c) {
    // A limit of 0 means that only the general maximum applies.
    if ((e->limit && e->length >= e->limit) || e->length >= kEditMaxLength) return 1;
    const bool lineBreak = c == 13 || c == 10;
    if (!IsMultiLine(e) && !HasHScroll(e)) {
        // A single-line field that cannot scroll takes only what fits its width, including the
        // 2-pixel margin. With a text width of 60 and 6-pixel characters, the ninth would reach 56
        // and is accepted, the tenth would reach 62 and is refused.
        if (2 + WidthOfRange(e, 0, e->length) + EditCharWidth(e, c) >= e->textWidth) return 1;
    }
    if (IsMultiLine(e)) {
        if (lineBreak && e->lineCount >= kEditMaxLength) return 1;
        // A multi-line field that cannot scroll down is full when its lines fill the height: no
        // more breaks are taken, and in a wrapping field no character that would overflow the last
        // line.
        if (!HasVScroll(e) && e->lineCount >= (e->textHeight - 2) / e->lineHeight && e->lineCount > 0) {
            if (lineBreak) return 1;
            if (!HasHScroll(e)) {
                const int32_t lastStart = EditLineStart(e, e->lineCount - 1);
                if (2 + WidthOfRange(e, lastStart, e->length) + EditCharWidth(e, c) >= e->textWidth) return 1;
            }
        }
    }
    if (e->style & kEditFixedBuffer) {
        if (e->anchor + 1 >= e->capacity) return 1;
        e->text[e->anchor] = c;
        ++e->length;
        ++e->anchor;
        const int32_t end = e->limit && e->length > e->limit ? e->limit : e->length;
        if (end < e->capacity) e->text[end] = 0;
    } else {
        // A block that cannot grow refuses the character.
        if (!GrowText(container, e, e->length + 2)) return 1;
        // The terminator moves along with the tail: inserting at offset 2 of "abd" moves two
        // units, the "d" and the NUL.
        memmove(e->text + e->anchor + 1, e->text + e->anchor, size_t(e->length - e->anchor + 1) * 2);
        e->text[e->anchor] = c;
        ++e->length;
        ++e->anchor;
    }
    EditPlaceCaret(container, e, e->anchor);
    if (IsMultiLine(e))
        EditInvalidateRange(container, e, e->anchor - 1, e->anchor);
    else
        EditInvalidateTextArea(container, e, FALSE);
    return 0;
}

void EditDeleteSelection(DialogRecord* container, EditRecord* e) {
    if (!e->selectionLength) return;
    // The selection may run backwards, so the ends are put in order before the text is cut.
    const int32_t low = SelectionLow(e), high = SelectionHigh(e);
    if (e->selectionLength < 0) EditPlaceCaret(container, e, low);
    // Closes the gap with the tail and its terminator. Deleting 3 to 7 from 10 characters moves 4
    // units and leaves a length of 6.
    memmove(e->text + low, e->text + high, size_t(e->length - high + 1) * 2);
    e->length -= high - low;
    e->anchor = low;
    e->selectionLength = 0;
    // The first character shown in a single-line field must not lie behind the caret after the
    // cut.
    if (e->horizontalOffset > e->anchor && !IsMultiLine(e)) {
        e->horizontalOffset = e->anchor;
        EditSendPositions(container, e);
    }
    EditRebuildLines(container, e, true);
    EditPlaceCaret(container, e, e->anchor);
    EditInvalidateTextArea(container, e, FALSE);
}

// Returns 1 when something was deleted and 0 at the text's edge. A selection is deleted in place
// of a single character. Without a selection only the text and anchor are updated; rebuilding the
// lines and placing the caret are then left to the caller.
int EditDeleteAtCaret(DialogRecord* container, EditRecord* e, bool backward) {
    if (e->selectionLength) {
        EditDeleteSelection(container, e);
        return 1;
    }
    int32_t at = e->anchor;
    if (backward) {
        if (at == 0) return 0;
        // CR LF is removed as one unit, so stepping back over a pair moves by two characters.
        at -= (at >= 2 && e->text[at - 2] == 13 && e->text[at - 1] == 10) ? 2 : 1;
    } else if (at >= e->length) {
        return 0;
    }
    // Looked up anew at the start position, so that a caret standing between CR and LF also
    // removes both halves.
    const int32_t n = (at + 1 < e->length && e->text[at] == 13 && e->text[at + 1] == 10) ? 2 : 1;
    memmove(e->text + at, e->text + at + n, size_t(e->length - at - n + 1) * 2);
    e->length -= n;
    e->anchor = at;
    if (!IsMultiLine(e) && e->horizontalOffset > e->anchor) e->horizontalOffset = e->anchor;
    EditInvalidateTextArea(container, e, FALSE);
    return 1;
}

// Replaces the selection with up to count characters and returns 1 when one was refused. The
// characters accepted before a refusal stay in the text, and the owner is told through kEnRefused.
int EditInsertText(DialogRecord* container, EditRecord* e, const wchar_t* text, int32_t count) {
    EditDeleteSelection(container, e);
    const bool acceptsBreaks = IsMultiLine(e) || (e->style & kEditWantReturn);
    // A control that can't scroll vertically needs the line count after each character.
    const bool eachCharacter = IsMultiLine(e) && !HasVScroll(e);
    int refused = 0;
    for (int32_t i = 0; i < count; ++i) {
        wchar_t c = text[i];
        // A NUL ends the insertion early, and so does a line break in a field that takes none:
        // pasting two lines there inserts the first only. Tabs become spaces, and other control
        // characters are dropped.
        if (c == 0) break;
        if ((c == 13 || c == 10) && !acceptsBreaks) break;
        if (c == 9) c = L' ';
        if (c < 32 && c != 13 && c != 10) continue;
        // CharLowerW and CharUpperW treat a pointer whose high part is zero as a single character
        // and return the converted character the same way, hence the casts.
        if (e->style & kEditLowerCase) c = wchar_t(reinterpret_cast<uintptr_t>(CharLowerW(reinterpret_cast<LPWSTR>(uintptr_t(c)))));
        if (e->style & kEditUpperCase) c = wchar_t(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t(c)))));
        if (EditInsertChar(container, e, c)) {
            EditNotify(container, e, kEnRefused);
            refused = 1;
            break;
        }
        // EditInsertChar compares the line count with the height, so here the count must be
        // current before the next character. Rebuilding is forced only for LF, which adds a line
        // even in a field that does not wrap.
        if (eachCharacter) EditRebuildLines(container, e, c == 10);
    }
    EditRebuildLines(container, e, true);
    EditPlaceCaret(container, e, e->anchor);
    return refused;
}

// Draws the whole field: the frame, the margins, the lines with their backgrounds, the rest of the
// area and then the bars. Without a context it draws on the dialog's own. The font and alignment
// found on the context are put back at the end.
void EditPaint(DialogRecord* container, EditRecord* e, DeviceContext* dc) {
    if (!dc) dc = GetDialogDC(container);
    if (!dc) return;
    FontObject* oldFont = SetDCFont(dc, e->font);
    BindFontToDC(dc, e->font);
    const UINT oldAlign = SetDCTextAlign(dc, TA_LEFT | TA_TOP);
    const bool enabled = !(e->style & kControlDisabled);
    BrushObject* back = CreateBrush(kBrushSolid, e->backColour, 0, e->backColour);
    const RECT control = ControlRect(e);
    const RECT& ta = e->textArea;
    int32_t frameRight = control.right;
    if ((e->style & WS_BORDER) && !(e->state & kEditComboPart)) {
        RECT frame = control;
        if (e->style & kEditSpin) frame.right += App().lookMetrics.smallCellWidth;
        DrawFieldFrame(dc, &frame, 0, IsTabbedDialogRecord(container));
        frameRight = control.right - 2;
    }
    // With the bar shown, the strip to the right of the text belongs to the bar, and the third
    // margin below becomes empty.
    if (e->state & kEditVBarShown) frameRight = ta.right;
    if (back) {
        // The line drawing starts 2 pixels in from the left and top, so these margins and the gap
        // up to the frame are filled separately.
        RECT strips[3] = {{ta.left, ta.top, ta.left + 2, ta.bottom},
                          {ta.left, ta.top, ta.right, ta.top + 2},
                          {ta.right, ta.top, frameRight, ta.bottom}};
        for (const RECT& s : strips)
            if (s.right > s.left && s.bottom > s.top) FillLogicalRect(dc, &s, back);
    }
    const bool showSelection = e->hasFocus && e->selectionLength != 0 && enabled;
    const int32_t low = showSelection ? SelectionLow(e) : 0, high = showSelection ? SelectionHigh(e) : 0;
    const COLORREF textColour = enabled ? e->textColour : GetSysColorOrNone(COLOR_GRAYTEXT);
    // The whole state word is put back after drawing, so a state bit changed in between would be
    // lost.
    const uint16_t savedState = e->state;
    e->state &= ~kEditLineEndAffinity;
    wchar_t shown[128];
    int32_t widths[128];
    // Draws [from, to) of the text at x, y, split at the selection ends; the
    // last segment reaches the right edge of the text area.
    auto drawLine = [&](int32_t from, int32_t to, int32_t x, int32_t y, bool emptySelected) {
        const int32_t bottom = y + e->lineHeight < ta.bottom ? y + e->lineHeight : ta.bottom;
        if (from >= to) {
            RECT band = {ta.left + 2, y, ta.right, bottom};
            // A blank line has no characters to highlight, so a selected one shows a block the
            // width of a space, and the rest of the band is filled after it.
            if (emptySelected) {
                const int32_t w = EditCharWidth(e, L' ');
                RECT sel = {x, y, x + w, bottom};
                SetDCBackColour(dc, e->selectionBack);
                SetDCTextColour(dc, e->selectionText);
                DrawTextRun(dc, x, y, 6, &sel, L" ", 1, &w, 0);
                band.left = x + w;
            }
            if (back && band.right > band.left && band.bottom > band.top) FillLogicalRect(dc, &band, back);
            return;
        }
        int32_t i = from;
        while (i < to) {
            const bool selected = showSelection && i >= low && i < high;
            int32_t end = to;
            // Each segment is either wholly selected or wholly not. A line from 0 to 10 with 3 to
            // 7 selected is drawn as 0 to 3, 3 to 7 and 7 to 10.
            if (showSelection) {
                if (i < low && low < end) end = low;
                if (i >= low && i < high && high < end) end = high;
            }
            // The limit is the size of the two local arrays; a line of 300 characters without a
            // selection goes out in runs of 128, 128 and 44.
            if (end - i > 128) end = i + 128;
            int32_t n = 0, width = 0;
            for (int32_t k = i; k < end; ++k, ++n) {
                wchar_t c = e->text[k];
                if (IsPassword(e))
                    c = L'*';
                else if (!IsMultiLine(e) && (c == 13 || c == 10))
                    c = L'|';
                shown[n] = c;
                widths[n] = EditCharWidth(e, e->text[k]);
                width += widths[n];
            }
            // The last segment takes the remaining width, which also clears what an earlier,
            // longer text left there. The rectangle is then held inside the text area, while the
            // text itself starts at x even when that is scrolled off to the left.
            RECT seg = {x, y, end == to ? ta.right : x + width, bottom};
            if (seg.left < ta.left) seg.left = ta.left;
            if (seg.right > ta.right) seg.right = ta.right;
            if (seg.right > seg.left) {
                SetDCBackColour(dc, selected ? e->selectionBack : e->backColour);
                SetDCTextColour(dc, selected ? e->selectionText : textColour);
                DrawTextRun(dc, x, y, 6, &seg, shown, n, widths, 0);
            }
            x += width;
            i = end;
            if (x >= ta.right) break;
        }
    };
    if (IsMultiLine(e)) {
        const int32_t x0 = ta.left + 2 - (HasHScroll(e) ? e->horizontalOffset : 0);
        int32_t y = ta.top + 2;
        int32_t line = HasVScroll(e) ? e->firstVisibleLine : 0;
        for (; y < ta.bottom && line < e->lineCount; ++line, y += e->lineHeight) {
            const int32_t start = EditLineStart(e, line), end = EditLineVisibleEnd(e, line);
            const int32_t next = line + 1 < e->lineCount ? e->lines[line + 1] : e->length;
            // A blank line counts as selected only when its line break lies wholly inside the
            // selection. An empty last line has no break and is not marked.
            const bool emptySelected = showSelection && start == end && start >= low && next <= high && next > start;
            drawLine(start, end, x0, y, emptySelected);
        }
        RECT rest = {ta.left + 2, y, ta.right, ta.bottom};
        if (back && rest.bottom > rest.top && rest.right > rest.left) FillLogicalRect(dc, &rest, back);
    } else {
        const int32_t y = ta.top + 2;
        drawLine(HasHScroll(e) ? e->horizontalOffset : 0, e->length, ta.left + 2, y, false);
        RECT rest = {ta.left + 2, y + e->lineHeight, ta.right, ta.bottom};
        if (back && rest.bottom > rest.top) FillLogicalRect(dc, &rest, back);
    }
    e->state = savedState;
    if (back) DestroyBrush(back);
    SetDCBackColour(dc, kTransparent);
    // The bars are drawn through their own handlers on the same context, which travels in wParam.
    if (e->vBar && (e->state & kEditVBarShown)) CallControlHandler(container, e->vBar, WM_PAINT, WPARAM(dc), 0);
    if (e->hBar && (e->state & kEditHBarShown)) CallControlHandler(container, e->hBar, WM_PAINT, WPARAM(dc), 0);
    SetDCTextAlign(dc, oldAlign);
    SetDCFont(dc, oldFont);
}

// Paints at once instead of waiting for WM_PAINT. The caret must be off the screen while the text
// under it is redrawn; the state flag can stay as it is because the hide and the show are paired
// here. Validating the rectangle drops a repaint that was still pending for it.
void EditRepaintNow(DialogRecord* container, EditRecord* e) {
    const bool caret = (e->state & kEditCaretShown) != 0;
    if (caret) HideCaret(container->window);
    EditPaint(container, e, nullptr);
    if (caret) ShowCaret(container->window);
    RECT r = ControlRect(e);
    if (container->window) ValidateRect(container->window, &r);
}

ControlRecord* CreateEditControl(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                                 uint32_t style, ControlRecord* owner, ControlHandler notify) {
    auto* e = static_cast<EditRecord*>(PoolAlloc(container->pool, sizeof(EditRecord)));
    if (!e) return nullptr;
    SetControlHeader(e, kControlEdit, id, rect, style, owner, EditHandleMessage, notify);
    if (style & WS_BORDER) {
        // A bordered field is one pixel larger to the right and below than the rectangle passed
        // in. The bars and the text area are measured from the enlarged size.
        e->right += 1;
        e->bottom += 1;
    }
    const int32_t inset = (style & WS_BORDER) ? 2 : 0;
    if (style & WS_VSCROLL) {
        RECT bar = {e->right - inset - BarWidth(), e->top + inset, e->right - inset, e->bottom - inset};
        // When both bars exist each stops short of the other, which leaves the corner between them
        // free.
        if (style & WS_HSCROLL) bar.bottom -= BarHeight();
        // The bar has the field as its owner, which is how EditScrollBarNotify finds its way back.
        // It exists from the start, but it is used only while kEditVBarShown is set, which
        // EditUpdateScrollBars decides from the line count.
        e->vBar = static_cast<ScrollBarRecord*>(
            CreateScrollBarRecord(container, nullptr, &bar, id, kScrollVertical, e, EditScrollBarNotify));
        if (!e->vBar) {
            PoolFree(e);
            return nullptr;
        }
    }
    if (style & WS_HSCROLL) {
        RECT bar = {e->left + inset, e->bottom - inset - BarHeight(), e->right - inset, e->bottom - inset};
        if (e->vBar) bar.right -= BarWidth();
        e->hBar = static_cast<ScrollBarRecord*>(CreateScrollBarRecord(container, nullptr, &bar, id, 0, e, EditScrollBarNotify));
        if (!e->hBar) {
            PoolFree(e);
            return nullptr;
        }
    }
    ComputeTextArea(e);
    DeviceContext* dc = GetWindowDeviceContext(container->window);
    if (!dc) {
        PoolFree(e);
        return nullptr;
    }
    e->font = GetDialogFont();
    ReadFontMetrics(dc, e);
    ReleaseWindowDeviceContext(container->window, dc);
    e->textColour = GetSysColorOrNone(COLOR_WINDOWTEXT);
    if (style & kEditReadOnly) {
        e->backColour = GetSysColorOrNone(COLOR_BTNFACE);
        e->state |= kEditCustomBack;
    } else {
        e->backColour = GetSysColorOrNone(COLOR_WINDOW);
    }
    e->selectionBack = GetSysColorOrNone(COLOR_HIGHLIGHT);
    e->selectionText = GetSysColorOrNone(COLOR_HIGHLIGHTTEXT);
    e->caretX = e->caretY = 2;
    e->wordBreak = NextWordStart;
    e->state |= kEditCaretInside;
    e->lastHMaximum = e->lastVMaximum = -1;
    // -1 is no valid position, so the first real one is sent to the bars.
    e->lastHPosition = e->lastVPosition = -1;
    e->text = static_cast<wchar_t*>(PoolAlloc(container->pool, 2));
    if (!e->text) {
        PoolFree(e);
        return nullptr;
    }
    // An empty field still owns a block, one unit for the terminator; capacities count that unit
    // throughout.
    e->capacity = 1;
    // Comes last because setting the text measures, wraps and places the caret, for which the
    // font, the text area and the word break must already be set.
    if (text && text[0]) EditHandleMessage(container, e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return e;
}

LRESULT EditScrollBarNotify(DialogRecord* container, ControlRecord* bar, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* e = static_cast<EditRecord*>(bar->owner);
    if (!e) return 0;
    if (message == WM_VSCROLL) {
        // The high word is read as signed 16 bits, so line amounts and positions travel in the
        // range -32768 to 32767.
        EditScrollVertically(container, e, LOWORD(wParam), int16_t(HIWORD(wParam)));
        return 0;
    }
    if (message == WM_HSCROLL || message == kMsgRangeEmptied) return 0;
    // What the field does not use itself goes on to its second handler.
    return CallControlSecondHandler(container, e, message, wParam, lParam);
}

namespace {

LRESULT HandleEditMessage(DialogRecord* container, EditRecord* e, UINT message, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    // Editing gets the first look at each message; the switch below sees only what it left
    // unhandled.
    LRESULT result = EditHandleEditing(container, e, message, wParam, lParam, &handled);
    if (handled) return result;
    switch (message) {
        case WM_CREATE: return 0;
        case WM_DESTROY: return 0;
        case WM_SIZE:
            e->horizontalOffset = 0;
            e->state &= ~kEditAtLineEnd;
            if (IsMultiLine(e)) e->firstVisibleLine = 0;
            // The new area must be known before the lines are wrapped, and the lines before the
            // caret is placed.
            ComputeTextArea(e);
            e->textWidth = e->textArea.right - e->textArea.left - 2;
            EditSendPositions(container, e);
            EditRebuildLines(container, e, true);
            EditPlaceCaret(container, e, e->anchor);
            EditInvalidateTextArea(container, e, TRUE);
            return 0;
        case WM_ENABLE: return SetControlEnabled(container, e, int(wParam));
        case WM_SETTEXT: return EditSetText(container, e, reinterpret_cast<const wchar_t*>(lParam));
        case WM_GETTEXT: {
            // As GetWindowText expects: at most wParam - 1 characters and a terminator.
            wchar_t* buffer = reinterpret_cast<wchar_t*>(lParam);
            const int32_t capacity = int32_t(wParam);
            if (!buffer || capacity <= 0) return 0;
            int32_t n = e->length < capacity - 1 ? e->length : capacity - 1;
            memcpy(buffer, e->text, size_t(n) * 2);
            buffer[n] = 0;
            return n;
        }
        case WM_GETTEXTLENGTH: return e->length;
        case WM_PAINT: EditPaint(container, e, reinterpret_cast<DeviceContext*>(wParam)); return 1;
        case kMsgSetFont: {
            // Without a font the field returns to the dialog font.
            e->font = wParam ? reinterpret_cast<FontObject*>(wParam) : GetDialogFont();
            DeviceContext* dc = GetDialogDC(container);
            if (dc) ReadFontMetrics(dc, e);
            return 0;
        }
        case kMsgGetFont: return reinterpret_cast<LRESULT>(e->font);
        case kMsgPaintRegion: {
            HRGN region = reinterpret_cast<HRGN>(wParam);
            if (!region) return 0;
            SetRectRgn(region, e->textArea.left, e->textArea.top, e->textArea.right, e->textArea.bottom);
            return 1;
        }
        case kEmSetColour: {
            // The flags and the targets are both indexed by wParam, in the order background, text,
            // selected background, selected text, and must be kept in the same order.
            static const uint16_t kBits[4] = {kEditCustomBack, kEditCustomText, kEditCustomSelBack, kEditCustomSelText};
            if (wParam > 3) return 0;
            COLORREF* targets[4] = {&e->backColour, &e->textColour, &e->selectionBack, &e->selectionText};
            *targets[wParam] = COLORREF(lParam);
            e->state |= kBits[wParam];
            EditInvalidateTextArea(container, e, TRUE);
            return 0;
        }
        case kEmSetSelection:
            // The halves are sign-extended, so 0xFFFF arrives as -1: a low word of 0 with a high
            // word of 0xFFFF selects the whole text.
            return EditSetSelection(container, e, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
        case kEmSetLimit: e->limit = uint16_t(wParam); return 0;
        case kEmCanUndo: return e->undo ? 1 : 0;
        case kEmSetFilter:
            e->filter = reinterpret_cast<EditCharFilter>(lParam);
            // A key-entry field starts without keys.
            if (e->filter == ShortcutKeyFilter) ResetShortcutKeyFilter();
            return 0;
        case kEmDropUndo: EditDropUndo(e); return 0;
        case kEmGetLine: {
            if (!IsMultiLine(e) || !lParam || int32_t(wParam) >= e->lineCount) return 0;
            const int32_t start = EditLineStart(e, int32_t(wParam)), end = EditLineVisibleEnd(e, int32_t(wParam));
            // Copies the line without its break and without adding a terminator. The caller must
            // provide room for the whole line and use the returned length.
            memcpy(reinterpret_cast<wchar_t*>(lParam), e->text + start, size_t(end - start) * 2);
            return end - start;
        }
        case kEmGetLineCount: return IsMultiLine(e) ? e->lineCount : 0;
        case kEmGetModified: return e->modified;
        case kEmSetModified: e->modified = uint32_t(wParam); return 0;
        case kEmGetTextArea:
            if (lParam) *reinterpret_cast<RECT*>(lParam) = e->textArea;
            return 0;
        case kEmGetSelection:
            return LRESULT(uint32_t(SelectionLow(e) & 0xFFFF) | (uint32_t(SelectionHigh(e) & 0xFFFF) << 16));
        case kEmLineOfOffset:
            if (!IsMultiLine(e)) return 0;
            // 0xFFFF asks about the start of the selection instead of a given offset.
            return EditLineOf(e, wParam == 0xFFFF ? SelectionLow(e) : int32_t(wParam));
        case kEmLineStart:
            if (!IsMultiLine(e)) return 0;
            return EditLineStart(e, wParam == 0xFFFF ? EditLineOf(e, e->anchor) : int32_t(wParam));
        case 1166:
        case 1167:
        case 1168: return 0;
        case kEmNotifyChange:
            EditNotify(container, e, kEnForcedChange);
            EditNotify(container, e, kEnChanged);
            return 0;
        case kEmSetStyle:
            if (lParam != -1) e->style = uint32_t(lParam);
            return 0;
        case kEmSetNumberFilter: e->numberFilter = uint32_t(wParam); return 0;
        case kMsgMove: {
            const RECT* r = reinterpret_cast<const RECT*>(lParam);
            // Taken before SetControlRect replaces the old position, since the bar is moved by the
            // same distance below.
            const int32_t dx = r->left - e->left, dy = r->top - e->top;
            SetControlRect(container, e, r);
            ComputeTextArea(e);
            EditRebuildLines(container, e, true);
            EditPlaceCaret(container, e, e->anchor);
            EditInvalidateTextArea(container, e, TRUE);
            if (e->vBar)
                CallControlHandler(container, e->vBar, WM_MOVE, 0,
                                   LPARAM(uint32_t((e->vBar->left + dx) & 0xFFFF) |
                                          (uint32_t((e->vBar->top + dy) & 0xFFFF) << 16)));
            return 0;
        }
        default: return 0;
    }
}

}  // namespace

LRESULT EditHandleMessage(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                          LPARAM lParam) {
    auto* e = static_cast<EditRecord*>(control);
    // A plain mouse move needs only the cursor and skips the font and context work below. During a
    // drag, or with a bar shown, the message takes the full path.
    if (message == WM_MOUSEMOVE && !(e->state & kEditDragging) && !(e->state & (kEditVBarShown | kEditHBarShown))) {
        // Asked for when first shown: the start makes no edit field's cursor.
        if (!gIBeam) gIBeam = LoadCursorW(nullptr, IDC_IBEAM);
        SetCursor(gIBeam);
        return 0;
    }
    ControlHandlerScope scope(container);
    DeviceContext* dc = GetDialogDC(container);
    // Without a context no message is handled and the result is 0.
    if (!dc) return 0;
    FontObject* oldFont = SetDCFont(dc, e->font);
    BindFontToDC(dc, e->font);
    // Compared after the message to notice a moved caret or changed selection, whatever code
    // caused it. The owner is then told, except when it set the selection itself with
    // kEmSetSelection.
    const int32_t anchor = e->anchor, selection = e->selectionLength;
    const LRESULT result = HandleEditMessage(container, e, message, wParam, lParam);
    if (message != kEmSetSelection && (anchor != e->anchor || selection != e->selectionLength))
        EditNotify(container, e, kEnSelection);
    // Handling a message may have left the dialog with another context, so the font is put back
    // only when the context is still the same one.
    if (container->dc == dc) SetDCFont(dc, oldFont);
    return result;
}

namespace {

bool EditPasses(UINT m) {
    if (IsInputMessage(m)) return true;
    switch (m) {
        case WM_CREATE:
        case WM_SIZE:
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_RBUTTONDOWN:
        case WM_CUT:
        case WM_COPY:
        case WM_PASTE:
        case kMsgSetFont:
        case kMsgGetFont: return true;
        // The private messages are tested as a numeric range, so the order of their values
        // matters: a new one passes only if it lies between kEmSetColour and kEmSetStyle.
        default: return m >= kEmSetColour && m <= kEmSetStyle && m != kEmNotifyChange;
    }
}

ControlRecord* CreateEditWithoutBorder(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                                       uint32_t style, ControlRecord* owner, ControlHandler notify) {
    // The window's own border serves.
    return CreateEditControl(container, text, rect, id, style & ~uint32_t(WS_BORDER), owner, notify);
}

const ControlClassRoute kEditRoute = {CreateEditWithoutBorder, 128, EditPasses, false};

}  // namespace

LRESULT CALLBACK EditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlWindowRecord* record = GetControlWindowRecord(window);
    if (record) {
        auto* e = static_cast<EditRecord*>(record->control);
        if (message == WM_SIZE) {
            // The control's rectangle must follow the window's new client size before the message
            // reaches the control, whose WM_SIZE code derives the text area from it.
            e->right = e->left + LOWORD(lParam);
            e->bottom = e->top + HIWORD(lParam);
        } else if (message == WM_TIMER) {
            DialogRecord* c = &record->container;
            // One window serves the field and its bars, so a tick goes to the control that owns
            // the timer, and to the field when none is recorded.
            return CallControlHandler(c, c->timerControl ? c->timerControl : e, message, wParam, lParam);
        } else if (message == WM_SYSCHAR) {
            // The field sees the character, and the system still gets it for its own Alt key
            // handling.
            CallControlHandler(&record->container, e, message, wParam, lParam);
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }
    return RunControlWindow(kEditRoute, window, message, wParam, lParam);
}

int RegisterEditClass(HINSTANCE instance) {
    // No class cursor is set; the field sets the text cursor itself on mouse moves. The one extra
    // slot holds a pointer-sized value. Registering the same class name twice for an instance
    // fails, and the result is then 0.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = EditWndProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.lpszClassName = L"DVEDIT";
    if (!RegisterClassW(&wc)) return 0;
    return 1;
}
