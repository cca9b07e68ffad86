// The fast update after typing: one inserted or removed character re-breaks
// only the lines around it, in a private layout context, into a side list
// of runs that is painted over the page. The paragraph's real re-layout
// waits until typing pauses (50 ms, seen on the idle message), the user
// clicks into the view, or any relayout starts.
#pragma once
#include <cstdint>

struct Document;
struct DeviceContext;
struct Paragraph;
struct Story;
struct TextRun;
struct View;

// The lines an update re-breaks: from the start of the edited line to the
// end of the second line after it (only the edited line in a vertically
// justified area), kept from one update to the next.
struct FastUpdateSpan {
    Story* story;
    int32_t area;
    Paragraph* startParagraph;
    int32_t startUnit;
    int32_t startRun;
    int32_t startIndex;  // of the start paragraph in its story
    Paragraph* endParagraph;
    int32_t endUnit;  // the span's last unit, inclusive
    int32_t endRun;
    int32_t endFlag;  // the end run's 0x1000
    int32_t right;    // right edge of the span's last run
    int32_t bottom;   // bottom of the span's last run
};

// The document's fast-update state (in its heap).
struct FastUpdateState {
    int32_t pending;
    uint32_t stamp;
    FastUpdateSpan span;
    int32_t spanKept;
    int32_t insertion;
    int32_t oneColumn;  // the span's area has one column
    // The pending runs in line order, each with its paragraph.
    Paragraph** paragraphs;
    TextRun* runs;
    int32_t count;
    int32_t capacity;
};

// One unit was inserted at the offset (the text already holds it).
void FastInsertUpdate(View* view, Story* story, Paragraph* para, int offset);
// One plain character was removed at the offset (the text no longer holds it).
void FastDeleteUpdate(View* view, Story* story, Paragraph* para, int offset);
// With an update pending, the first pending run of the paragraph whose
// range holds the offset (both ends included), and the offset into it;
// null otherwise.
TextRun* FindPendingFastUpdateLine(Document* doc, Paragraph* para, int offset, int* offsetInRun);
// Where the caret stands while an update is pending and its runs hold the
// offset: x in the area (clamped to the run's limits), the line's top and
// height and the run's area. False when no pending run holds it.
struct PendingCaretPlace {
    int32_t x, top, height, area;
};
bool FindPendingCaretPlace(Document* doc, Paragraph* para, int offset, PendingCaretPlace* out);
// Completes a pending update: the paragraph is laid out again the normal
// way. Nothing happens without one.
void FlushFastUpdate(Document* doc);
// 1 when nothing is pending; 0 while a pending update is at most 50 ms old;
// otherwise it is flushed and the result is 1.
int FlushFastUpdateIfStale(Document* doc);
int IsFastUpdatePending(const Document* doc);
const FastUpdateState* GetFastUpdateState(const Document* doc);
// Draws the pending runs over the page (the context mapped to the page):
// the span's band is cleared first, so the runs the update replaces do not
// show through.
void PaintFastUpdateLines(View* view, DeviceContext* dc, int page, uint32_t flags);
// The same for the pending lines of the story's area, with the DC mapped to
// that area (frames and cells, from their story's painter).
void PaintFastUpdateStoryLines(View* view, DeviceContext* dc, Story* story, int area, uint32_t flags);

struct LayoutContext;
struct LineRecord;
struct FastUpdateState;
// The span of an edit: the stored one when the edit lies on it, else a new
// one (the pending update flushed and the layout brought up to the
// paragraph first). 0 when the paragraph has no lines to re-break.
int FindFastUpdateSpan(Document* doc, FastUpdateSpan* out, Story* story, Paragraph* para, int offset);
// The private context that re-breaks the span: the span's paragraphs
// itemized, its area's column set up; firstLine is the first record to
// break. Null without memory.
LayoutContext* StartFastUpdateContext(Document* doc, const FastUpdateSpan* span, int page, int insertion,
                                      int* firstLine);
// The items of the span's paragraphs with their paragraph flags settled;
// the index of the record at the span's first unit, -1 on failure.
int CollectFastUpdateLines(LayoutContext* c, const FastUpdateSpan* span);
// The items of one paragraph, one of them beginning at `from` (looked for
// below `to`): its index, -1 when none does, -2 without memory.
int ItemizeParagraphSpan(LayoutContext* c, Paragraph* p, int from, int to);
// 1 when the line begins where the visible text of its paragraph starts:
// format instructions and hidden items before it are passed over; in a
// visible field any unit of the field's record counts.
int IsLineAtParagraphTextStart(LayoutContext* c, const LineRecord* line);
// The geometry of the span's area and column for the re-break, starting
// at the first record to break.
void SetupFastUpdateColumn(LayoutContext* c, const FastUpdateSpan* span, int first);
// The re-broken records [first, end), joined where they join, as the
// pending run list; 0 without memory.
int CollectFastUpdateRuns(LayoutContext* c, FastUpdateState* st, int first, int end);
// Aligns the pending runs in the span's area as its own lines are.
void AlignFastUpdateRuns(Document* doc);

// The offsets of the paragraph's runs after n units were inserted or
// removed at offset a.
void ShiftAfterInsert(Document* doc, Paragraph* para, int a, int n);
void ShiftAfterRemoval(Document* doc, Paragraph* para, int a, int n);

// The clock of the 50 ms rule (GetTickCount unless a test sets one; null
// restores it).
using FastUpdateClock = uint32_t (*)();
void SetFastUpdateClock(FastUpdateClock clock);
// The editing code takes the fast path only while it is enabled (on by
// default; the typing benchmark compares both).
void SetFastUpdateEnabled(int enabled);
int FastUpdateEnabled();
