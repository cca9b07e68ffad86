/*
 * Carries a laid-out page from the layout context into the document in two stages. CommitPageLines
 * makes room for the runs, joins neighbouring records and writes one run for each record that is
 * left; StorePage wraps it with the area, the column blocks and, for the body, the page entry.
 * StorePageLines commits the lines alone. Records are dropped from the window only after their
 * runs are written, and the paragraph that holds the page's last line stays there because the next
 * page numbers its runs from it.
 */
#include "layout/page_store.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/note.h"
#include "layout/area_finishing.h"
#include "layout/drop_cap_lines.h"
#include "layout/layout_measure.h"
#include "layout/line_records.h"
#include "layout/positioned_object_anchors.h"
#include "layout/vertical_pages.h"
#include "docmodel/document_heaps.h"

namespace {

constexpr int kBodyAreaGrowth = 10;
constexpr int kPageTableGrowth = 10;
constexpr uint32_t kDisplayContentHeight = 0x40;

// Negative means no limit. With 2, two growths succeed, and the third and later ones fail until
// the budget is set again.
int gStoreBudget = -1;

bool GrowthAllowed() {
    if (gStoreBudget < 0) return true;
    if (gStoreBudget == 0) return false;
    --gStoreBudget;
    return true;
}

bool IsBodyStory(const LayoutContext* c) { return c->story == &c->doc->body; }

void* Grow(Document* doc, void* block, uint32_t size) {
    if (!GrowthAllowed()) return nullptr;
    return block ? ReallocDocumentBlock(block, size) : AllocDocumentBlock(doc, size);
}

// Only ever grows: a count of 0 is raised to 1, and a paragraph that already has the room uses
// none of the growth budget.
bool ResizeRuns(Document*, Paragraph* p, int count) {
    if (count < 1) count = 1;
    if (count <= ParagraphRunCapacity(p)) return true;
    // The paragraph's runs grow by doubling: they grow page by page, and
    // every resize leaves a hole in the document's heap.
    return GrowthAllowed() && ReserveParagraphRuns(p, count);
}

bool EndsLine(const LineRecord* r) { return r && (r->lineFlags & kLineEndMask); }

// Builds the run from the record and its nearest live neighbours, which decide tab width and
// line-edge flags. CommitPageLines therefore joins the page's records before it calls this.
TextRun RunOf(LayoutContext* c, int i, const LineRecord& r) {
    Document* doc = c->doc;
    TextRun run{};
    run.areaColumn = r.pageColumn;
    run.x = r.x;
    run.y = r.y;
    run.baseline = r.ascentPart;
    run.textHeight = r.textHeight;
    int width = r.width;
    const LineRecord* next = FindLiveLine(c, i + 1, 1);
    // A tab reaches to its stop when that is valid, otherwise to the next live record: with x 700
    // and a neighbour at 1440 the width is 740. With neither, the record's own width stands.
    if (r.flags & kRecTab) {
        if (r.lineFlags & kLineTabValid) width = r.tabPosition - r.x;
        else if (next) width = next->x - r.x;
    }
    if (r.flags & kRecHyphen) {
        const uint16_t hyphen = 45;
        width += MeasureTextWidth(doc, r.charFormat, &hyphen, 1);
    }
    run.width = int16_t(width);
    run.leftBound = r.leftBound;
    run.rightBound = r.rightBound;
    run.charFormat = uint16_t(r.charFormat < 0 ? 0 : r.charFormat);
    run.flags = r.flags;
    const LineRecord* prev = FindLiveLine(c, i - 1, 0);
    if (!prev || EndsLine(prev)) run.flags |= 0x0003;
    // Set only on a record that ends a line, and then only if no live record follows, the next one
    // starts a paragraph, or either record's paragraph is the last in its chain.
    if (EndsLine(&r) &&
        (!next || (next->lineFlags & kLineParaFirst) || !next->paragraph->next || !r.paragraph->next))
        run.flags |= 0x0404;
    run.offset = r.first;
    run.length = r.count;
    run.lineTop = int16_t(r.y - r.spaceBefore);
    // The full line height, capped so that it fits 16 bits. Space before 120, text 276 and space
    // after 80 give 476, with the line top 120 above y.
    int lineHeight = r.spaceBefore + r.spaceAfter + ((r.lineFlags & kLineDropCap) ? r.lineHeight : r.textHeight);
    if (lineHeight > 0x7FFF) lineHeight = 0x7FFF;
    run.lineHeight = int16_t(lineHeight);
    SetStoredDropCapRun(doc, r, &run);
    return run;
}

// The low 12 bits hold the page and the upper four are carried separately, so 0x3005 is page 5.
int PageOf(uint16_t pageColumn) { return pageColumn & 0x0FFF; }

}  // namespace

TextRun StoredRunOfRecord(LayoutContext* c, int i, const LineRecord& r) { return RunOf(c, i, r); }

void SetPageStoreGrowthBudget(int successes) { gStoreBudget = successes; }

// Half the distance between two pages; StorePage doubles it, so the default of 120 puts 240
// between them.
int PageHalfGap(const Document* doc) {
    if (doc->noPageDisplay) return 0;
    return doc->halfPageGap > 0 ? doc->halfPageGap : kDefaultHalfPageGap;
}

// The origin stays 0 from the clearing, so StorePage takes the full page size. For a story other
// than the body the section and the note values stay 0 too.
void TakePageSnapshot(LayoutContext* c, PageSnapshot* s) {
    std::memset(s, 0, sizeof *s);
    s->width = c->pageWidth;
    s->height = c->pageHeight;
    s->margins[0] = c->marginLeft;
    s->margins[1] = c->marginTop;
    s->margins[2] = c->marginRight;
    s->margins[3] = c->marginBottom;
    s->firstLine = c->pageFirstLine;
    s->endLine = c->pageEndLine;
    s->section = IsBodyStory(c) ? c->sectionIndex : 0;
    s->noPageGeometry = c->noPageGeometry;
    s->hyphenationCounter = c->hyphenationCounter;
    if (IsBodyStory(c)) {
        s->notesPlaced = PlacedNoteCount(c->doc);
        // A note going on to the next page waits too.
        s->notesWaiting = c->pendingNoteCount + (c->noteGoingOn.note ? 1 : 0);
        s->noteGoingOn = c->pageNoteGoingOn;
    }
}

// Works paragraph by paragraph over the window from firstKept, in two passes over the same groups:
// the first only reserves runs, the second writes them. Records in [b, end) belong to page a.
int CommitPageLines(LayoutContext* c, int a, int b, int end) {
    Document* doc = c->doc;
    Story* story = c->story;
    // The first page of a section run: paragraphs before its first record
    // made no lines.
    if (b == 0 && c->sectionFirstParagraph) {
        const LineRecord* first = PeekLayoutLine(c, c->firstKept);
        for (Paragraph* p = c->sectionFirstParagraph; p && first && p != first->paragraph; p = p->next) {
            if (p->runs || ResizeRuns(doc, p, 1)) {
                std::memset(p->runs, 0, sizeof(TextRun));
                p->runCount = 1;
            }
            p->flags2 |= kParaHidden;
        }
    }
    // Stays null for a page without lines or an index beyond the story's areas; runs are still
    // written then, but no area bounds are set.
    StoryArea* area = (a >= 0 && a < story->areaCount && b < end) ? &story->areas[a] : nullptr;
    // Each paragraph's records in the window: where they end and how many
    // live ones stand before the page (their runs were stored with earlier
    // pages), the first paragraph's counted ones before the window too.
    struct Group {
        int end, liveBefore;
    };
    std::vector<Group> groups;
    // Room for every run first: a page that cannot be stored leaves the
    // window as it was, so that the run can lay the page again.
    for (int i = c->firstKept; i < end && i < c->lineCount;) {
        Paragraph* p = PeekLayoutLine(c, i)->paragraph;
        int live = 0, liveBefore = 0;
        if (i == c->firstKept && p == c->runsBeforeParagraph) live = liveBefore = c->runsBefore;
        // Goes on past the page's end to the paragraph's last record in the window, since records
        // left for the next page need runs as well.
        for (; i < c->lineCount && PeekLayoutLine(c, i)->paragraph == p; ++i)
            if (!(PeekLayoutLine(c, i)->lineFlags & kLineMergedAway)) {
                ++live;
                if (i < b) ++liveBefore;
            }
        groups.push_back({i, liveBefore});
        if (!ResizeRuns(doc, p, live)) return -1;
        const LineRecord* nextRecord = PeekLayoutLine(c, i);
        for (Paragraph* q = p->next; nextRecord && q && q != nextRecord->paragraph && !(q->flags & kParaSectionStart);
             q = q->next)
            if (!ResizeRuns(doc, q, 1)) return -1;
    }
    // Each record takes in as many followers as will join it, and those are skipped from then on.
    // The search stops at the page's end so that no line of the next page is pulled in.
    for (int i = b; i < end; ++i) {
        LineRecord* r = PeekLayoutLine(c, i);
        if (!r || (r->lineFlags & kLineMergedAway)) continue;
        int j = i + 1;
        while (j < end && MergeLineRecords(c, i, j)) ++j;
    }
    int keepFrom = c->firstKept;
    int i = c->firstKept;
    for (const Group& group : groups) {
        LineRecord* head = PeekLayoutLine(c, i);
        Paragraph* p = head->paragraph;
        const int groupEnd = group.end;
        // The records before the page were not joined above: their count
        // stands.
        const int from = std::max(i, b);
        int live = group.liveBefore;
        for (int n = from; n < groupEnd; ++n)
            if (!(PeekLayoutLine(c, n)->lineFlags & kLineMergedAway)) ++live;
        p->flags2 &= uint16_t(~kParaHidden);
        // After the loop this is the start of the last group, from where the window must be kept.
        keepFrom = i;
        if (!ResizeRuns(doc, p, live)) return -1;
        // Index of the paragraph's first run on this page. With two runs counted before the window
        // and one live record before b it is 3, and runs 0 to 2 stay as stored.
        int k = group.liveBefore;
        for (int n = from; n < groupEnd; ++n) {
            LineRecord* r = PeekLayoutLine(c, n);
            if (r->lineFlags & kLineMergedAway) continue;
            if (n >= b && n < end) {
                if (PageOf(r->pageColumn) == (a & 0x0FFF)) {
                    p->runs[k] = RunOf(c, n, *r);
                    p->runs[k].areaColumn = uint16_t((a & 0x0FFF) | (r->pageColumn & 0xF000));
                }
            } else if (n >= end) {
                // Stands in for a line of the next page: empty, at the paragraph's end, marked
                // with page a + 1. That page's commit overwrites it at the same index.
                TextRun placeholder{};
                placeholder.offset = p->length;
                placeholder.areaColumn = uint16_t((a + 1) & 0x0FFF);
                p->runs[k] = placeholder;
            }
            if (area && n == b) {
                area->firstParagraph = p;
                area->firstRun = uint16_t(k);
            }
            // The page's last record may have been joined into the one
            // before it: the last live record ends the area.
            if (area && n >= b && n < end) {
                area->lastParagraph = p;
                area->lastRun = uint16_t(k);
            }
            ++k;
        }
        p->runCount = uint16_t(live);
        // Paragraphs between this group and the next record's made no lines:
        // each gets one run below the group's last line.
        const LineRecord* nextRecord = PeekLayoutLine(c, groupEnd);
        if (nextRecord && live > 0) {
            const TextRun last = p->runs[live - 1];
            for (Paragraph* q = p->next; q && q != nextRecord->paragraph && !(q->flags & kParaSectionStart);
                 q = q->next) {
                if (!ResizeRuns(doc, q, 1)) return -1;
                TextRun run{};
                run.areaColumn = last.areaColumn;
                run.leftBound = last.leftBound;
                run.rightBound = last.rightBound;
                run.x = last.leftBound;
                // A line top of 1000 and a height of 300 put the empty run at 1300.
                run.y = run.lineTop = int16_t(last.lineTop + last.lineHeight);
                run.offset = q->length;
                q->runs[0] = run;
                q->runCount = 1;
                q->flags2 |= kParaHidden;
            }
        }
        i = groupEnd;
    }
    return keepFrom;
}

int StorePageLines(LayoutContext* c) {
    const int keep = CommitPageLines(c, c->pageNumber, c->pageFirstLine, c->pageEndLine);
    if (keep < 0) return 0;
    DropLinesBefore(c, keep);
    return 1;
}

// Stores page `index` and discards whatever areas stood from there on. The run bounds, the
// measured height and the page entry build on each other, so the order of the steps matters.
int StorePage(LayoutContext* c, int index, const PageSnapshot& s) {
    Document* doc = c->doc;
    Story* story = c->story;
    const bool body = IsBodyStory(c);
    if (index < 0 || index >= kMaxLaidOutPages) return 0;
    if (index >= story->areaCapacity) {
        const int capacity = story->areaCapacity + (body ? kBodyAreaGrowth : 1);
        void* grown = Grow(doc, story->areas, uint32_t(capacity) * sizeof(StoryArea));
        if (!grown) return 0;
        story->areas = static_cast<StoryArea*>(grown);
        story->areaCapacity = uint16_t(capacity);
    }
    if (body && index >= doc->pageCapacity) {
        const int capacity = doc->pageCapacity + kPageTableGrowth;
        void* grown = Grow(doc, doc->pages, uint32_t(capacity) * sizeof(PageTableEntry));
        if (!grown) return 0;
        doc->pages = static_cast<PageTableEntry*>(grown);
        doc->pageCapacity = capacity;
    }
    // Must come before the clearing below, which would wipe the old area's pointer to its column
    // blocks.
    if (index < story->areaCount) TruncateStoryAreas(story, index);
    // Counted before the lines are committed, because CommitPageLines fills only an area below
    // areaCount. The failure paths set the count back to index.
    story->areaCount = uint16_t(index + 1);
    StoryArea* area = &story->areas[index];
    std::memset(area, 0, sizeof *area);
    area->width = s.width - s.originX;
    area->height = s.height - s.originY;
    for (int k = 0; k < 4; ++k) area->insets[k] = int16_t(s.margins[k]);
    area->flags = uint16_t(s.noPageGeometry ? kAreaNoPageGeometry : 0);
    if (body && IsVerticalPageSection(doc, s.section)) TurnAreaForView(area);
    const int keep = CommitPageLines(c, index, s.firstLine, s.endLine);
    if (keep < 0) {
        story->areaCount = uint16_t(index);
        return 0;
    }
    // The story's areas are taken again after each call that may lay out.
    area = &story->areas[index];
    // In these modes the area shrinks or grows to what it holds: text down to 5000 and an object
    // down to 6200 give 6200. An area without lines keeps the page height.
    if (body && ((doc->layoutFlags & kDisplayContentHeight) || doc->noPageDisplay) && area->firstParagraph) {
        int size[2];
        MeasureAreaContent(story, index, 0, size, nullptr);
        // A picture floating beside the last lines may reach below them.
        area->height = std::max(size[1], LowestObjectOnPage(c));
    }
    DropLinesBefore(c, keep);
    area = &story->areas[index];
    const int blocks = area->firstParagraph ? c->columnAreaDepth : 0;
    // One block is held in the area itself, several in an array of the document's heap; blockCount
    // tells which form applies. The entries are copied before the context's own are dropped.
    if (blocks == 1) {
        const ColumnAreaEntry& e = c->columnAreas[0];
        area->block = {e.top, e.height, int16_t(e.pageFormat)};
        area->blockCount = 1;
    } else if (blocks > 1) {
        if (!GrowthAllowed()) {
            story->areaCount = uint16_t(index);
            return 0;
        }
        auto* array = static_cast<ColumnBlock*>(AllocDocumentBlock(doc, uint32_t(blocks) * sizeof(ColumnBlock)));
        if (!array) {
            story->areaCount = uint16_t(index);
            return 0;
        }
        for (int k = 0; k < blocks; ++k)
            array[k] = {c->columnAreas[k].top, c->columnAreas[k].height, int16_t(c->columnAreas[k].pageFormat)};
        area->blocks = array;
        area->blockCount = uint16_t(blocks);
    }
    DropColumnAreas(c, c->columnAreaDepth);
    if (!body) return 1;
    doc->pageCount = index + 1;
    PageTableEntry& e = doc->pages[index];
    std::memset(&e, 0, sizeof e);
    if (index == 0) {
        e.y = doc->firstPageTop;
    } else {
        const PageTableEntry& before = doc->pages[index - 1];
        // Uses the stored height of the page before, so that page must be complete. A page at 120
        // with height 15840 and a half gap of 120 puts this one at 16200.
        e.y = before.y + story->areas[index - 1].height + 2 * PageHalfGap(doc);
    }
    e.section = s.section;
    e.lineNumberState = -1;
    // Read when layout restarts: a page after one with waiting notes is not used as the starting
    // point, and the hyphenation counter is taken up from the page before.
    e.notesPlaced = s.notesPlaced;
    e.notesWaiting = s.notesWaiting;
    e.noteGoingOn = s.noteGoingOn;
    e.hyphenationCounter = s.hyphenationCounter;
    return 1;
}
