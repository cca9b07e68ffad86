/*
 * Holds the window of measured line records that a layout run works on: records are appended at
 * its end, split, copied, merged or removed inside it, and dropped from its front. The window is a
 * stretch of one pool block that can start some slots in, so a change near the front can move the
 * few records before it instead of the many after. Inserting and removing also correct the stored
 * indices of later records, while merging leaves a marked record behind. Record pointers go stale
 * when the window moves or grows. Contexts are recycled through a free list together with their
 * blocks.
 */
#include "layout/line_records.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/story.h"
#include "layout/inline_sizing_objects.h"
#include "layout/layout_measure.h"
#include "layout/paragraph_lines.h"

namespace {

constexpr int kWindowGrowth = 20;
constexpr int kColumnAreaGrowth = 10;

LayoutContext* gFreeContexts = nullptr;
int gGrowthBudget = -1;

// A negative budget permits every growth; a positive one loses one per growth, so 2 permits two
// and then refuses until it is set again.
bool GrowthAllowed() {
    if (gGrowthBudget < 0) return true;
    if (gGrowthBudget == 0) return false;
    --gGrowthBudget;
    return true;
}

// Room for `more` records after the window; false when it could not grow.
// A window with free slots before it moves back to its block's start
// first; the block grows by half at least, so that a window of many records
// (a table's copies over hundreds of pages) is not copied again for every
// few more, nor moved back for every few.
bool EnsureSlot(LayoutContext* c, int more = 1) {
    const int live = c->lineCount - c->firstKept;
    if (c->linesFront + live + more <= c->capacity) return true;
    if (c->linesFront > 0) {
        LineRecord* block = c->lines - c->linesFront;
        std::memmove(block, c->lines, size_t(live) * sizeof(LineRecord));
        c->lines = block;
        c->linesFront = 0;
        // With 80 slots, up to 60 records stay in the block after the move; a 61st makes it grow.
        if (live + more <= c->capacity - c->capacity / 4) return true;
    }
    if (!GrowthAllowed()) return false;
    // The block starts at 20 slots, then goes to 40, 60 and 90 as single records are added.
    const int capacity = std::max(live + more, c->capacity + std::max(kWindowGrowth, c->capacity / 2));
    const uint32_t size = uint32_t(capacity) * sizeof(LineRecord);
    // The move above has brought linesFront to 0, so c->lines is the start of the block, which a
    // realloc needs.
    void* grown = c->lines ? PoolRealloc(c->lines, size) : PoolAlloc(c->pool, size);
    if (!grown) return false;
    c->lines = static_cast<LineRecord*>(grown);
    c->capacity = capacity;
    return true;
}

// Checks no range: callers test the index first. AppendLineRecord asks for the slot just past the
// last record, after EnsureSlot has made room for it.
LineRecord* Slot(LayoutContext* c, int i) { return &c->lines[i - c->firstKept]; }

// Masks of the two halves of a split record.
constexpr uint16_t kFirstHalfFlags = 0x60A0;
// The first half keeps the label and first-field bits, the second the tab, tab leader and line
// break bits; the object and field bits stay on both.
constexpr uint16_t kSecondHalfFlags = 0x2434;

// A record put in after the first few of a long window (a word far wider
// than its narrow cell, split for each of its lines, before the records of
// the rest of its paragraph) moves the ones before it into free slots in
// front, made for the next ones too when there are none.
constexpr int kFrontGapMinimum = 16;

// Example: 200 records with the insertion at the eleventh give before 11 and after 190; 44 is not
// over 190, so a gap of 200 / 8 = 25 slots is opened. False sends the caller to the ordinary move
// of the tail.
bool MakeFrontGap(LayoutContext* c, int before, int after) {
    if (c->linesFront > 0) return true;
    if (after < 4 * kFrontGapMinimum || before * 4 > after) return false;
    const int live = c->lineCount - c->firstKept;
    const int gap = std::max(kFrontGapMinimum, live / 8);
    if (!EnsureSlot(c, gap + 1)) return false;
    std::memmove(c->lines + gap, c->lines, size_t(live) * sizeof(LineRecord));
    c->lines += gap;
    c->linesFront = gap;
    return true;
}

// Either way records a and a + 1 end up identical and later ones stand one index higher; the
// callers then divide the flags and shift the stored indices. Nothing has changed when it returns
// 0.
bool InsertCopyAfter(LayoutContext* c, int a) {
    const int before = a - c->firstKept + 1, after = c->lineCount - a;
    if (before < after && MakeFrontGap(c, before, after)) {
        // Those up to a move down a slot; a's old slot keeps its copy.
        std::memmove(c->lines - 1, c->lines, size_t(before) * sizeof(LineRecord));
        --c->lines;
        --c->linesFront;
        ++c->lineCount;
        return true;
    }
    if (!EnsureSlot(c)) return false;
    LineRecord* base = Slot(c, a);
    std::memmove(base + 1, base, size_t(c->lineCount - a) * sizeof(LineRecord));
    ++c->lineCount;
    return true;
}

}  // namespace

void SetLineWindowGrowthBudget(int successes) { gGrowthBudget = successes; }

LayoutContext* AcquireLayoutContext(Document* doc, int callerWord, uint32_t flags) {
    LayoutContext* c = gFreeContexts;
    if (c) {
        gFreeContexts = c->next;
        MemPool* pool = c->pool;
        // Back to the block's start, since the clearing below sets linesFront to 0 and the slots
        // in front would otherwise be lost.
        LineRecord* lines = c->lines ? c->lines - c->linesFront : nullptr;
        const int capacity = c->capacity;
        ColumnAreaEntry* areas = c->columnAreas;
        const int areaCapacity = c->columnAreaCapacity;
        const int anchor = c->nextAnchorParagraph;
        InlineObject** pending = c->pendingNotes;
        const int pendingCapacity = c->pendingNoteCapacity;
        InlineObject** saved = c->savedPendingNotes;
        const int savedCapacity = c->savedPendingNoteCapacity;
        std::memset(c, 0, sizeof *c);
        c->pendingNotes = pending;
        c->pendingNoteCapacity = pendingCapacity;
        c->savedPendingNotes = saved;
        c->savedPendingNoteCapacity = savedCapacity;
        c->pool = pool;
        c->lines = lines;
        c->capacity = capacity;
        c->columnAreas = areas;
        c->columnAreaCapacity = areaCapacity;
        c->nextAnchorParagraph = anchor;
    } else {
        c = static_cast<LayoutContext*>(AllocMem(sizeof(LayoutContext)));
        if (!c) return nullptr;
        c->pool = CreatePool(0, 0, 49152, 0);
        if (!c->pool) {
            FreeMem(c);
            return nullptr;
        }
    }
    c->doc = doc;
    c->flags = flags;
    c->callerWord = callerWord;
    c->hyphenationCounter = 100;
    // The clearing leaves 0, which would name an end note; -1 says that none is waiting.
    c->endNoteNext = -1;
    return c;
}

// The blocks stay with the context for its next use. Release it once: a second release would link
// the list into a loop.
void ReleaseLayoutContext(LayoutContext* c) {
    if (!c) return;
    c->lineCount = c->firstKept = c->columnAreaDepth = 0;
    c->next = gFreeContexts;
    gFreeContexts = c;
}

// Reaches just the contexts on the free list, not those in use. Lines and column areas lie in the
// context's pool and go with it; the two note arrays are freed on their own.
void FreeLayoutContextPool() {
    while (LayoutContext* c = gFreeContexts) {
        gFreeContexts = c->next;
        FreeMem(c->pendingNotes);
        FreeMem(c->savedPendingNotes);
        DestroyPool(c->pool);
        FreeMem(c);
    }
}

void StartLineRecord(Document* doc, Paragraph* para, int charFormat, wchar_t c, int first, LineRecord* r) {
    std::memset(r, 0, sizeof *r);
    r->paragraph = para;
    r->first = uint16_t(first);
    r->charFormat = int16_t(charFormat);
    int ascent = 0, descent = 0;
    // Without a font the ascent and descent stay 0 from the clearing.
    if (SelectMeasureFont(doc, charFormat, c, &ascent, &descent)) {
        r->ascent = int16_t(ascent);
        r->descent = int16_t(descent);
    }
}

int AppendLineRecord(LayoutContext* c, LineRecord* r, int end) {
    r->count = uint16_t(end - r->first);
    if (!EnsureSlot(c)) {
        c->appendFailed = 1;
        return 0;
    }
    *Slot(c, c->lineCount) = *r;
    ++c->lineCount;
    return 1;
}

LineRecord* GetLayoutLine(LayoutContext* c, int i, int formatAhead) {
    // Asking for one of the last nine records or beyond formats more first: with 50 records, from
    // index 41 on. This may move the window, so record pointers held by the caller must be fetched
    // again.
    if (formatAhead && !(c->flags & kRunSingleParagraph) && i > c->lineCount - 10 && c->nextParagraph &&
        !c->appendFailed)
    {
        FormatPendingParagraphs(c, nullptr);
        if (c->objectsSizedUpTo > 0) SizeObjectsInLines(c, c->objectsSizedUpTo);
    }
    if (i < c->firstKept || i >= c->lineCount) return nullptr;
    return Slot(c, i);
}

LineRecord* FindLiveLine(LayoutContext* c, int i, int forward) {
    while (LineRecord* r = PeekLayoutLine(c, i)) {
        if (!(r->lineFlags & kLineMergedAway)) return r;
        i += forward ? 1 : -1;
    }
    return nullptr;
}

// Record a keeps the first n units and a + 1 gets the rest. With first 40, count 10, width 500, n
// 4 and width 180, they become 40, 4, 180 and 44, 6, 320. A negative width has the n units
// measured; n itself is not checked against the count.
int SplitLineRecord(LayoutContext* c, int a, int n, int width) {
    if (a < c->firstKept || a >= c->lineCount) return 0;
    if (!InsertCopyAfter(c, a)) return 0;
    LineRecord* first = Slot(c, a);
    LineRecord* second = first + 1;
    if (width < 0) {
        width = 0;
        if (n > 0) width = MeasureTextWidth(c->doc, first->charFormat, first->paragraph->text + first->first, n);
    }
    // The second half is worked out while the first still has its full count and width.
    second->first = uint16_t(first->first + n);
    second->count = uint16_t(first->count - n);
    second->width = int16_t(first->width - width);
    first->count = uint16_t(n);
    first->width = int16_t(width);
    first->flags &= kFirstHalfFlags;
    // The low 16 bits hold line ends and breaks, which belong to the later half; the high bits,
    // such as the paragraph's start and drop cap, stay with the earlier one.
    first->lineFlags &= 0xFFFF0000u;
    second->flags &= kSecondHalfFlags;
    second->lineFlags &= 0x0000FFFFu;
    ShiftLineIndices(c, a, 1);
    return 1;
}

// Divides the flags as a split does, but both records keep the same text range and width.
int InsertLineRecord(LayoutContext* c, int a) {
    if (a < c->firstKept || a >= c->lineCount) return 0;
    if (!InsertCopyAfter(c, a)) return 0;
    LineRecord* first = Slot(c, a);
    first->flags &= kFirstHalfFlags;
    first->lineFlags &= 0xFFFF0000u;
    first[1].flags &= kSecondHalfFlags;
    first[1].lineFlags &= 0x0000FFFFu;
    ShiftLineIndices(c, a, 1);
    return 1;
}

int InsertLineRecordCopies(LayoutContext* c, int a, int n) {
    if (a < c->firstKept || a >= c->lineCount || n < 0) return 0;
    if (n == 0) return 1;
    if (!EnsureSlot(c, n)) return 0;
    LineRecord* base = Slot(c, a);
    std::memmove(base + n, base, size_t(c->lineCount - a) * sizeof(LineRecord));
    c->lineCount += n;
    // Each copy is the second half of a split of the record, as
    // InsertLineRecord leaves it; so is the record itself.
    base[n].flags &= kSecondHalfFlags;
    // Cut before the copying loop, so that the copies take over the reduced flags.
    base[n].lineFlags &= 0x0000FFFFu;
    for (int i = 0; i < n; ++i) base[i] = base[n];
    for (int32_t* index : {&c->objectsSizedUpTo, &c->line.highestRecord, &c->lineBeforePage})
        if (*index > a) *index += n;
    return 1;
}

int InsertLineRecordSplits(LayoutContext* c, int a, int n) {
    if (n <= 0) return n == 0 && a >= c->firstKept && a < c->lineCount;
    const LineRecord* at = PeekLayoutLine(c, a);
    if (!at) return 0;
    // Copied by value, because the insertion can move the block and strips the flags needed below.
    const LineRecord whole = *at;
    if (!InsertLineRecordCopies(c, a, n)) return 0;
    LineRecord* head = Slot(c, a);
    head->flags = uint16_t(whole.flags & kFirstHalfFlags);
    head->lineFlags = whole.lineFlags & 0xFFFF0000u;
    for (int i = 1; i < n; ++i) {
        // Middle records keep just the bits common to both masks, object and field. With n = 3
        // these are a + 1 and a + 2, while a + 3 is already right.
        head[i].flags = uint16_t(whole.flags & kFirstHalfFlags & kSecondHalfFlags);
        head[i].lineFlags = 0;
    }
    return 1;
}

void RemoveLineRecord(LayoutContext* c, int a) {
    if (a < c->firstKept || a >= c->lineCount) return;
    const int before = a - c->firstKept, after = c->lineCount - a - 1;
    if (before < after) {
        // Those before a move up a slot, into a's.
        std::memmove(c->lines + 1, c->lines, size_t(before) * sizeof(LineRecord));
        ++c->lines;
        ++c->linesFront;
    } else {
        LineRecord* base = Slot(c, a);
        std::memmove(base, base + 1, size_t(after) * sizeof(LineRecord));
    }
    --c->lineCount;
    // An index equal to a stays, and so names the record that followed the removed one.
    ShiftLineIndices(c, a, 0);
}

void CountCopiesBeforeWindow(LayoutContext* c, int n) {
    LineRecord* first = PeekLayoutLine(c, c->firstKept);
    if (!first || n <= 0) return;
    first->flags &= kSecondHalfFlags;
    first->lineFlags &= 0x0000FFFFu;
    c->runsBefore = n;
    c->runsBeforeParagraph = first->paragraph;
}

// Moves no record, just the window's start. Dropping up to lineCount empties the window and ends
// the count of earlier runs.
void DropLinesBefore(LayoutContext* c, int a) {
    if (!(c->firstKept < a && a <= c->lineCount)) return;
    // Records of the counted paragraph that go count on when it goes on.
    const LineRecord* next = PeekLayoutLine(c, a);
    // With runsBefore 5, dropping three records of that paragraph, one of them merged away, gives
    // 7.
    if (c->runsBefore > 0 && next && next->paragraph == c->runsBeforeParagraph) {
        for (int i = c->firstKept; i < a; ++i) {
            const LineRecord* r = PeekLayoutLine(c, i);
            if (r->paragraph == c->runsBeforeParagraph && !(r->lineFlags & kLineMergedAway)) ++c->runsBefore;
        }
    } else {
        c->runsBefore = 0;
        c->runsBeforeParagraph = nullptr;
    }
    c->lines += a - c->firstKept;
    c->linesFront += a - c->firstKept;
    c->firstKept = a;
}

// An index at a itself is left alone: inserting at 5 turns 8 into 9 but leaves 5.
void ShiftLineIndices(LayoutContext* c, int a, int inserted) {
    const int step = inserted ? 1 : -1;
    for (int32_t* index : {&c->objectsSizedUpTo, &c->line.highestRecord, &c->lineBeforePage})
        if (*index > a) *index += step;
}

// Joins b to a when they continue each other in text, position and format. b stays in the window,
// marked, so no index shifts; FindLiveLine steps over it.
int MergeLineRecords(LayoutContext* c, int ia, int ib) {
    LineRecord* a = PeekLayoutLine(c, ia);
    LineRecord* b = PeekLayoutLine(c, ib);
    if (!a || !b) return 0;
    if (a->paragraph != b->paragraph || a->charFormat != b->charFormat || a->pageColumn != b->pageColumn) return 0;
    if ((a->lineFlags & 0xFF) || (a->lineFlags & kLineMergedAway) || (b->lineFlags & kLineMergedAway)) return 0;
    // a may not end in a tab, object, line break or hyphen; b may not start a segment or line, nor
    // be an object or label.
    if ((a->flags & 0x1424) || (b->flags & 0x00A3)) return 0;
    if (b->first != a->first + a->count || a->x + a->width != b->x) return 0;
    if (a->y != b->y || a->textHeight != b->textHeight || a->spaceBefore != b->spaceBefore ||
        a->spaceAfter != b->spaceAfter)
        return 0;
    // One format can use different fonts for different characters, so the first character of each
    // is compared; an empty record has none.
    if (a->count && b->count &&
        !IsSameFontVariant(c->doc, a->charFormat, wchar_t(a->paragraph->text[a->first]),
                           wchar_t(b->paragraph->text[b->first])))
        return 0;
    a->count = uint16_t(a->count + b->count);
    a->width = int16_t(a->width + b->width);
    a->flags |= b->flags;
    // Taken before b is marked, or a would be marked as merged away too.
    a->lineFlags |= b->lineFlags;
    a->tabPosition = b->tabPosition;
    b->lineFlags |= kLineMergedAway;
    return 1;
}

// The height is capped at the room down to the bottom limit: top 1000, limit 5000 and 4500 used
// store 4000. If the array cannot grow, the area is not recorded.
void PushColumnArea(LayoutContext* c, int areaHeightUsed) {
    if (c->columnAreaDepth >= c->columnAreaCapacity) {
        const uint32_t size = uint32_t(c->columnAreaCapacity + kColumnAreaGrowth) * sizeof(ColumnAreaEntry);
        void* grown = c->columnAreas ? PoolRealloc(c->columnAreas, size) : PoolAlloc(c->pool, size);
        if (!grown) return;
        c->columnAreas = static_cast<ColumnAreaEntry*>(grown);
        c->columnAreaCapacity += kColumnAreaGrowth;
    }
    const int limit = c->bottomLimit - c->areaTop;
    c->columnAreas[c->columnAreaDepth++] = {c->areaTop, areaHeightUsed < limit ? areaHeightUsed : limit,
                                            c->areaPageFormat, c->areaFirstLine};
}

// The bottom entry stays even when its line matches.
void PopColumnAreaAt(LayoutContext* c, int line) {
    if (c->columnAreaDepth > 1 && c->columnAreas[c->columnAreaDepth - 1].firstLine == line) --c->columnAreaDepth;
}

// Removes the n oldest entries, the reverse end from PopColumnAreaAt; a larger n empties the
// stack.
void DropColumnAreas(LayoutContext* c, int n) {
    if (n <= 0) return;
    if (n > c->columnAreaDepth) n = c->columnAreaDepth;
    std::memmove(c->columnAreas, c->columnAreas + n, size_t(c->columnAreaDepth - n) * sizeof(ColumnAreaEntry));
    c->columnAreaDepth -= n;
}
