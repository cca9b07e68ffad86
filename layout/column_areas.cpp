/*
 * Lays out one column area of a page, with the LayoutContext carrying all state between the steps.
 * StartColumnArea fixes the format, height and column positions, FillColumnArea chooses a bottom
 * limit and has FillColumns place the lines, and AlignColumnArea then marks the first and last
 * lines of the columns. FillColumns begins again at areaFirstLine on each call, which lets the
 * balancing try one height after another. A kRestart from placing anchored objects is handed
 * straight up, and the area's values are then unfinished.
 */
#include "layout/column_areas.h"

#include <algorithm>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "layout/inline_sizing_objects.h"
#include "layout/line_breaking.h"
#include "layout/line_placement.h"
#include "layout/line_records.h"
#include "layout/page_areas.h"
#include "layout/page_layout.h"
#include "layout/pagination.h"
#include "layout/positioned_object_anchors.h"
#include "layout/table_layout.h"
#include "docmodel/page_formats.h"

namespace {

constexpr uint32_t kOptOneColumnUnlimited = 0x0100;
constexpr int kBalanceStepFloor = 32;

// An index out of range falls back to the first format; null comes back only when the document has
// none, and callers then work with one column that fills the page.
const PageFormat* FormatAt(const Document* doc, int index) {
    if (doc->pageFormats.count <= 0) return nullptr;
    if (index < 0 || index >= doc->pageFormats.count) index = 0;
    return &doc->pageFormats.items[index];
}

int ColumnsOf(const PageFormat* f) {
    if (!f) return 1;
    return f->columnCount < 1 ? 1 : f->columnCount > kMaxColumns ? kMaxColumns : f->columnCount;
}

bool OneColumnUnlimited(const LayoutContext* c, const PageFormat* f) {
    return (LayoutOptions(c->doc) & kOptOneColumnUnlimited) && ColumnsOf(f) == 1;
}

int RecordHeight(const LineRecord* r) { return r->ascent + r->descent; }

// Measured per column for the balancing: the space left under the lowest line, the number of
// lines, and the height of the last record that has one.
struct ColumnSlack {
    int freeSpace[kMaxColumns];
    int lines[kMaxColumns];
    int lastHeight[kMaxColumns];
};

void MeasureSlack(LayoutContext* c, ColumnSlack* s) {
    for (int k = 0; k < kMaxColumns; ++k) {
        s->freeSpace[k] = c->bottomLimit - c->areaTop;
        s->lines[k] = 0;
        s->lastHeight[k] = 0;
    }
    for (int i = c->areaFirstLine; i < c->areaEndLine; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r || (r->lineFlags & kLineMergedAway)) continue;
        const int col = r->pageColumn >> 12;
        // The column is kept in the bits of pageColumn from 12 up; a value of kMaxColumns or more
        // would index past the arrays.
        if (col >= kMaxColumns) continue;
        if (r->flags & kRecLineStart) ++s->lines[col];
        const int free = c->bottomLimit - (r->y + r->lineHeight);
        if (free < s->freeSpace[col]) s->freeSpace[col] = free;
        if (RecordHeight(r)) s->lastHeight[col] = RecordHeight(r);
    }
}

// How far all columns can be shortened without moving a line: the least free space among them. It
// is 0 when one column holds several lines while another is empty, since the free space then says
// nothing about a balanced height.
int Slack(LayoutContext* c, ColumnSlack* s) {
    MeasureSlack(c, s);
    int slack = 0x7FFFFFFF;
    bool crowded = false, empty = false;
    for (int k = 0; k < c->columnCount; ++k) {
        slack = std::min(slack, s->freeSpace[k]);
        if (s->lines[k] > 1) crowded = true;
        if (s->lines[k] == 0) empty = true;
    }
    if (crowded && empty) return 0;
    return slack == 0x7FFFFFFF ? 0 : slack;
}

// Judges whether the lines pushed out by a larger shrink find room further on. From the first
// column that is too full, the last line's area of each such column counts against the free area
// of later columns, if that is tall enough for the line before. With equal widths, free space 100
// and 900, last height 300 and shrink 200, the second column keeps 700 and takes the line; with
// 400 free it would keep 200, too little.
bool CanShrinkColumns(LayoutContext* c, const ColumnSlack& s, int shrink) {
    long long sum = 0;
    bool started = false;
    for (int k = 0; k < c->columnCount; ++k) {
        if (s.freeSpace[k] < shrink) started = true;
        if (!started) continue;
        if (s.freeSpace[k] < shrink) sum += (long long)s.lastHeight[k] * c->columnWidth[k];
        else if (k > 0 && s.freeSpace[k] - shrink >= s.lastHeight[k - 1])
            sum -= (long long)(s.freeSpace[k] - shrink) * c->columnWidth[k];
    }
    return sum <= 0;
}

// The bottom of the area's lowest line.
int LowestLineBottom(LayoutContext* c) {
    int lowest = c->areaTop;
    for (int i = c->areaFirstLine; i < c->areaEndLine; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (r && !(r->lineFlags & kLineMergedAway)) lowest = std::max(lowest, r->y + r->lineHeight);
    }
    return lowest;
}

// The text fits unless the lowest line lies past the last column.
bool TextFits(LayoutContext* c) {
    int lowestColumn = 0, lowestY = -0x7FFFFFFF, lastColumn = 0, ends = 0;
    for (int i = c->areaFirstLine; i < c->areaEndLine; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r || (r->lineFlags & kLineMergedAway)) continue;
        const int col = r->pageColumn >> 12;
        lastColumn = col;
        if (r->y + r->lineHeight > lowestY) {
            lowestY = r->y + r->lineHeight;
            lowestColumn = col;
        }
        if (r->lineFlags & 0x22) ++ends;
    }
    const int past = c->columnCount;
    // When as many lines end a column by their own flags as there are columns, the breaks and not
    // the height caused the spill, so the text still counts as fitting.
    return !(lowestColumn == past && lastColumn == past && ends != past);
}

bool ReachedEnd(LayoutContext* c, int overflow) {
    if (overflow) return false;
    // A next line is asked for only when the area ends at the last known record, as the answer may
    // need more text to be formatted.
    if (c->areaEndLine >= c->lineCount && !GetLayoutLine(c, c->areaEndLine, 1)) return true;
    const LineRecord* last = PeekLayoutLine(c, c->areaEndLine - 1);
    // The same flags make FillColumns stop, so text that follows such a line does not count as
    // left over.
    return last && (last->lineFlags & 0x44);
}

}  // namespace

const PageFormat* AreaPageFormat(const LayoutContext* c) { return FormatAt(c->doc, c->areaPageFormat); }

// The page format record as files keep it holds no area height of its
// own, so an area without the fill flags is limited by the page alone.
int AreaFixedHeight(const PageFormat*) { return 0x7FFF; }

// Sets areaHeight and fillToBottom and lowers bottomLimit. The result is 0 only when the rest of
// the page is shorter than the area's limit although a whole text height would exceed that limit:
// with a limit of 32767, a text height of 40000 and a rest of 20000 give 0, and the area is better
// started on another page.
int ComputeAreaHeight(LayoutContext* c, const PageFormat* f) {
    const int rest = c->textTop + c->textHeight - c->areaTop;
    int result = 1;
    c->fillToBottom = 0;
    const unsigned flags = f ? f->flags : kPageFormatFill;
    if (flags & kPageFormatFill) {
        c->fillToBottom = 1;
        c->areaHeight = rest;
    } else if (flags & kPageFormatFillAtLeast) {
        c->fillToBottom = OneColumnUnlimited(c, f) ? 1 : 0;
        // The floor can make the area taller than the rest of the page when it starts close to the
        // bottom.
        c->areaHeight = std::max(rest, kSmallestAreaHeight);
    } else {
        const int limit = OneColumnUnlimited(c, f) ? 0x7FFF : std::max(AreaFixedHeight(f), kSmallestAreaHeight);
        c->areaHeight = std::min(rest, limit);
        result = c->areaHeight >= limit || limit >= c->textHeight;
    }
    // The limit is only ever lowered here, which is why StartColumnArea first sets it to the text
    // bottom.
    c->bottomLimit = std::min(c->bottomLimit, c->areaTop + c->areaHeight);
    return result;
}

int RecomputeAreaHeight(LayoutContext* c) { return ComputeAreaHeight(c, AreaPageFormat(c)); }

// Opens an area at y whose first line is `line`. The format comes from that line's paragraph, or
// from the current page format when there is no line. A result of 0 means the area cannot be used
// at this place, and the column values are then still those of the area before.
int StartColumnArea(LayoutContext* c, int y, int line) {
    const LineRecord* r = GetLayoutLine(c, line, 1);
    Paragraph* const para = r ? r->paragraph : nullptr;
    int format = para ? para->pageFormat : c->currentPageFormat;
    const bool body = c->story == &c->doc->body;
    if (body && (c->doc->viewMode == 2 || c->doc->viewMode == 3)) format = 0;
    c->areaPageFormat = format;
    c->areaPageNumber = c->pageNumber;
    // The area starts out empty; FillColumns moves the end.
    c->areaFirstLine = c->areaEndLine = line;
    c->areaTop = y;
    c->bottomLimit = c->textTop + c->textHeight;
    c->endedAtSectionEnd = 0;
    const PageFormat* f = AreaPageFormat(c);
    // Frames and cells always take the height they are given.
    PageFormat own;
    // The flags are changed in a copy, so the document's format record stays as it is. The copy is
    // declared outside this block because f points to it until the end of the function.
    if (!body && f && !(f->flags & kPageFormatFill)) {
        own = *f;
        own.flags = uint16_t((own.flags & ~kPageFormatFillAtLeast) | kPageFormatFill);
        f = &own;
    }
    // The page's first line is accepted whatever the height, otherwise a page could stay without
    // any area.
    if (!ComputeAreaHeight(c, f) && line != c->pageFirstLine) return 0;
    c->columnCount = ColumnsOf(f);
    int left = c->textLeft, width = c->textWidth;
    GetAreaTextSpan(c, para, &left, &width);
    for (int k = 0; k < c->columnCount; ++k) {
        c->columnLeft[k] = left;
        c->columnWidth[k] = f ? GetColumnWidth(f, width, k) : width;
        // A single column takes the whole span, whatever width the format gives, and never less
        // than 1, so later sums over the widths stay above zero.
        if (c->columnCount == 1) c->columnWidth[k] = std::max(width, 1);
        left += c->columnWidth[k] + (f ? GetColumnGap(f, width, k) : 0);
    }
    SizeObjectsInLines(c, line);
    return 1;
}

// Places lines from areaFirstLine on, column after column, until the columns are used up, a
// flagged line ends the area or the text runs out. With force, a line that is too tall stays where
// it is and *overflow is set; without it, the line goes to the next column. On kDone, areaEndLine
// is the first line not placed.
LayoutStatus FillColumns(LayoutContext* c, int* overflow, int force) {
    int y = c->areaTop;
    int line = c->areaFirstLine;
    c->currentColumn = 0;
    *overflow = 0;
    c->dropCapKind = 0;
    bool stop = false;
    while (!stop && GetLayoutLine(c, line, 1)) {
        if (IsObjectParagraphLine(c, line)) {
            if (PlaceAnchorsOfEmptyLine(c, line, y) != LayoutStatus::kDone) return LayoutStatus::kRestart;
            // The line has not been counted yet, so the area ends just before the table.
            if (LayOutTableInColumn(c, y, line, force) != LayoutStatus::kDone) break;
        } else {
            BeginLineState(c, y, line);
            PlaceLine(c, force);
        }
        const LineState& ls = c->line;
        y = ls.lineBottom;
        const int h = ls.extraBelow;
        int end = ls.endRecord;
        const uint32_t kind = ls.breakKind;
        bool advance = false, full = false;
        // Nothing was placed: bits 0x80 and 0x40 end the area here, and anything else tries the
        // same line in the next column. Bit 0x20 keeps the column from counting as full, so no
        // keep break is looked for.
        if (end == line) {
            if (kind & 0x80) {
                c->endedAtSectionEnd = 1;
                break;
            }
            if (kind & 0x40) break;
            advance = true;
            full = !(kind & 0x20);
        } else {
            // Asking for the next line may format ahead and move the window.
            const bool more = GetLayoutLine(c, end, 1) != nullptr;
            const LineRecord* last = PeekLayoutLine(c, end - 1);
            // The extra space below a line may hang over the limit. With a limit of 5000, a line
            // bottom of 5080 and 100 of extra space the line stays, as 4980 fits, and the test on
            // y further down then closes the column.
            if (y - h > c->bottomLimit) {
                if (force) {
                    *overflow = 1;
                } else {
                    end = line;
                }
                advance = true;
                full = true;
            } else if (!more || (last->lineFlags & 0x22)) {
                if (last->lineFlags & 0x88) {
                    c->endedAtSectionEnd = 1;
                    stop = true;
                } else if (last->lineFlags & 0x44) {
                    stop = true;
                }
                advance = true;
                if (!more) stop = true;
            } else if (y >= c->bottomLimit) {
                advance = true;
                full = true;
            }
        }
        // The objects anchored in the lines placed take their places.
        if (end > line && ProcessLineAnchors(c, line, end, force) != LayoutStatus::kDone) return LayoutStatus::kRestart;
        if (full && c->currentColumn + 1 < c->columnCount) {
            // A column that is full may have to end earlier to keep lines together. The earlier
            // break is taken only if the area keeps at least one line, and the last column is not
            // checked here.
            const int k = FindKeepBreak(c, end, c->areaFirstLine, 1, 0);
            if (k > c->areaFirstLine && k < end) end = k;
        }
        line = end;
        if (advance && !stop) {
            ++c->currentColumn;
            y = c->areaTop;
            c->dropCapKind = 0;
            if (c->currentColumn >= c->columnCount) stop = true;
        }
        // The status stays kDone in this case; only appendFailed tells that lines are missing.
        if (c->appendFailed) break;
    }
    c->areaEndLine = line;
    c->areaBottom = c->bottomLimit;
    return LayoutStatus::kDone;
}

// Guesses the height the columns need by spreading the lines' area over the total column width. A
// negative `a` measures the whole area from its first line; otherwise only the text after
// areaEndLine counts, and `a` caps the result. Ten lines of 200 by 2000 in two columns of 2000
// give 4000000 / 4000 = 1000.
int EstimateColumnHeight(LayoutContext* c, int a) {
    int total = 0, narrow = 0x7FFFFFFF;
    for (int k = 0; k < c->columnCount; ++k) {
        total += c->columnWidth[k];
        narrow = std::min(narrow, c->columnWidth[k]);
    }
    // Without any width there is nothing to divide by, so the full height is the answer.
    if (total <= 0) return c->areaHeight;
    const long long target = (long long)total * (a < 0 ? c->areaHeight : a);
    long long sum = 0;
    int tallest = 0, lineSum = 0;
    for (int i = a < 0 ? c->areaFirstLine : c->areaEndLine;; ++i) {
        const LineRecord* r = GetLayoutLine(c, i, 1);
        if (!r) break;
        if (r->lineFlags & kLineMergedAway) continue;
        const int height = RecordHeight(r);
        // An object can be wider than a column, and counting it at full width would make the
        // estimate too tall.
        const int width = (r->flags & kRecObject) ? std::min(narrow, int(r->width)) : r->width;
        sum += (long long)height * width;
        tallest = std::max(tallest, height);
        if (r->lineFlags & kLineEndMask) lineSum += height;
        if ((r->lineFlags & 0x44) || sum >= target) break;
    }
    int result = int(sum / total);
    result = std::max(result, tallest);
    if (a < 0) {
        // Short lines cover little area but still take their whole height, so the plain sum of
        // line heights shared among the columns is a second lower bound.
        result = std::max(result, lineSum / std::max(c->columnCount, 1));
        result = std::min(result, c->areaHeight);
    } else {
        result = std::min(result, a);
    }
    return result;
}

// Fills the area at its final height. Several columns that take the rest of the page are balanced:
// the height grows until the text fits, then shrinks by ever smaller steps. Other areas are filled
// once at areaHeight. StartColumnArea must have set the columns before.
LayoutStatus FillColumnArea(LayoutContext* c, int force) {
    int overflow = 0;
    int bottom;
    if (c->fillToBottom && c->columnCount > 1) {
        const int e = EstimateColumnHeight(c, -1);
        int percent = 0;
        for (int k = 0; k < c->columnCount; ++k) {
            const int w = c->columnWidth[k];
            // Narrow columns break less predictably, so they start with a larger step. Two columns
            // 3000 wide give 15 percent, and an estimate of 2000 then starts at 2300 with a step
            // of 300.
            percent += w > 5192 ? 5 : w > 3776 ? 10 : w > 2360 ? 15 : w > 944 ? 20 : 30;
        }
        percent /= c->columnCount;
        int step = int(ScaleUnsigned(uint32_t(e), uint32_t(percent), 100));
        int height = e + step;
        bool growing = true;
        if (height > c->areaHeight) {
            height = c->areaHeight;
            growing = false;
        }
        // No real limit is expected to equal -1, so the columns are also filled after the loop
        // when the first step is too small for it to run.
        int lastLimit = -1;
        int rounds = 0;
        // The search ends once a step is below 32 units; the count of rounds stops a search that
        // does not settle.
        while (step >= kBalanceStepFloor && rounds++ < 64) {
            c->bottomLimit = lastLimit = c->areaTop + height;
            if (FillColumns(c, &overflow, force) != LayoutStatus::kDone) return LayoutStatus::kRestart;
            const bool reached = ReachedEnd(c, overflow);
            bool narrow = false;
            if (growing) {
                if (!reached) {
                    // The text left over is estimated against the height still free, which reaches
                    // a fitting height sooner than repeating the first step.
                    step = EstimateColumnHeight(c, c->areaHeight - height);
                    if (step < kBalanceStepFloor) step = kBalanceStepFloor;
                    height += step;
                } else if (TextFits(c)) {
                    growing = false;
                    narrow = true;
                } else {
                    height += step;
                }
            } else if (reached && TextFits(c)) {
                narrow = true;
            } else {
                // The last cut was too deep: it is taken back and half of it tried. After 2300
                // fits and 2150 fails with a step of 150, the next try is 2225 with a step of 75.
                if (height < c->areaHeight) height += step;
                step /= 2;
                if (height > kBalanceStepFloor) height -= step;
            }
            if (narrow) {
                step /= 2;
                ColumnSlack s;
                int slack = Slack(c, &s);
                int shrink = 0;
                while (step >= kBalanceStepFloor) {
                    // Steps within the slack move no line and are simply added up. A larger one is
                    // accepted only when CanShrinkColumns finds room for the displaced lines; the
                    // loop then leaves step as it is, and it is taken off below.
                    if (step < slack) {
                        shrink += step;
                        slack -= step;
                    } else if (CanShrinkColumns(c, s, shrink + step)) {
                        break;
                    }
                    step /= 2;
                }
                height -= shrink;
                if (step > kBalanceStepFloor) height -= step;
            }
            if (height > c->areaHeight) {
                // The step shrinks to the growth that really took place: with 5000 available, a
                // height of 5200 and a step of 600 become 5000 and 400.
                step += c->areaHeight - height;
                height = c->areaHeight;
                growing = false;
            }
        }
        // The line records still show the last height tried, so they are laid out again if the
        // search settled on another.
        if (c->areaTop + height != lastLimit) {
            c->bottomLimit = c->areaTop + height;
            if (FillColumns(c, &overflow, force) != LayoutStatus::kDone) return LayoutStatus::kRestart;
        }
        // Balancing never leaves text for the next page that the columns
        // hold at their full height (a column break sends what follows it
        // on whatever the height).
        if (height < c->areaHeight && !ReachedEnd(c, overflow)) {
            const int balancedEnd = c->areaEndLine;
            c->bottomLimit = c->areaTop + c->areaHeight;
            if (FillColumns(c, &overflow, force) != LayoutStatus::kDone) return LayoutStatus::kRestart;
            // The full height brought no further line onto the page, so the balanced layout is
            // restored by filling again.
            if (c->areaEndLine <= balancedEnd) {
                c->bottomLimit = c->areaTop + height;
                if (FillColumns(c, &overflow, force) != LayoutStatus::kDone) return LayoutStatus::kRestart;
            } else if (ReachedEnd(c, overflow)) {
                // What follows on the page starts below the longest column.
                c->areaBottom = std::min(c->areaBottom, LowestLineBottom(c));
            }
        }
        bottom = c->areaBottom;
    } else {
        c->bottomLimit = c->areaTop + c->areaHeight;
        if (FillColumns(c, &overflow, force) != LayoutStatus::kDone) return LayoutStatus::kRestart;
        bottom = c->bottomLimit;
        if (c->fillToBottom && c->areaEndLine > c->areaFirstLine) {
            // In a single column the state of the line placed last gives the end of the text, so
            // the next area can follow directly below it.
            const int below = c->line.lineBottom;
            bottom = std::min(c->bottomLimit, below);
            c->areaBottom = bottom;
        }
    }
    c->areaHeightUsed = bottom - c->areaTop;
    // The space after belongs to areaBottom but not to areaHeightUsed, which AlignColumnArea
    // passes on.
    c->areaBottom = bottom + c->areaSpaceAfter;
    return LayoutStatus::kDone;
}

// Runs after FillColumnArea, whose areaHeightUsed it records. Sets 0x0100 on the records of each
// column's first line and 0x0200 on those of its last; a column with a single line gets both.
// Returns the lowest text bottom with its space after, but never less than `bottom`.
int AlignColumnArea(LayoutContext* c, int bottom) {
    PushColumnArea(c, c->areaHeightUsed);
    int lowest = bottom;
    int prevColumn = -1;
    int columnLineStart = -1;  // the latest line start of the column
    int firstOfColumn = -1;
    auto markLast = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            LineRecord* r = PeekLayoutLine(c, i);
            if (!r || (r->lineFlags & kLineMergedAway)) continue;
            r->flags |= 0x0200;
            lowest = std::max(lowest, r->y + r->textHeight + r->spaceAfter);
        }
    };
    auto markFirst = [&](int from) {
        for (int i = from; i < c->areaEndLine; ++i) {
            LineRecord* r = PeekLayoutLine(c, i);
            if (!r) break;
            // A line can consist of several records, and the next line start ends it.
            if (i > from && (r->flags & kRecLineStart)) break;
            r->flags |= 0x0100;
        }
    };
    for (int i = c->areaFirstLine; i < c->areaEndLine; ++i) {
        LineRecord* r = PeekLayoutLine(c, i);
        if (!r || (r->lineFlags & kLineMergedAway) || !(r->flags & kRecLineStart)) continue;
        const int col = r->pageColumn >> 12;
        if (col != prevColumn) {
            // That a line was the last of its column shows only when the next column begins, so
            // the mark is set from here, and for the final column after the loop.
            if (columnLineStart >= 0) markLast(columnLineStart, i);
            markFirst(i);
            firstOfColumn = i;
            prevColumn = col;
        }
        columnLineStart = i;
    }
    (void)firstOfColumn;
    if (columnLineStart >= 0) markLast(columnLineStart, c->areaEndLine);
    return std::max(lowest, bottom);
}
