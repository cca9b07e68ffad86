/*
 * Lays a story out from its first paragraph, area by area. LayoutWholeStory pulls line records
 * from a layout context and places them downwards until one crosses the area's bottom; StoreArea
 * then copies the placed records into the paragraphs' runs, after which the context may drop them.
 * GeometryFor still reads the story's old areas during the loop, so the new ones gather in a local
 * vector and replace them only at the end. Running out of memory for lines or runs ends the loop
 * with 0.
 */
#include "layout/story_layout_least.h"

#include <cstring>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "layout/area_finishing.h"
#include "layout/line_placement.h"
#include "layout/line_records.h"
#include "layout/paragraph_lines.h"
#include "shell/debug_log.h"
#include "shell/document_heaps.h"

namespace {

constexpr int kUnboundedHeight = 0x3FFF;
constexpr int kDefaultTextWidth = 9360;

struct AreaGeometry {
    int32_t width, height;
    // Left, top, right, bottom.
    int16_t insets[4];
};

AreaGeometry GeometryFor(Document* doc, Story* story, int index) {
    AreaGeometry g{};
    if (story->areas && story->areaCount > 0) {
        // An index past the last area takes that area's geometry, so a body that outgrows its
        // areas goes on with pages of the same size.
        const StoryArea& a = story->areas[index < story->areaCount ? index : story->areaCount - 1];
        g.width = a.width;
        g.height = a.height;
        std::memcpy(g.insets, a.insets, sizeof g.insets);
        return g;
    }
    if (story == &doc->body && doc->sections.count > 0) {
        const Section& s = doc->sections.items[0];
        g.width = s.pageWidth;
        g.height = s.pageHeight;
        g.insets[0] = s.marginLeft > 0 ? s.marginLeft : 0;
        g.insets[1] = s.marginTop > 0 ? s.marginTop : 0;
        g.insets[2] = s.marginRight > 0 ? s.marginRight : 0;
        g.insets[3] = s.marginBottom > 0 ? s.marginBottom : 0;
        // Margins that leave no room for text fall through to the default: a page 5000 wide with
        // side margins of 2500 each fails, as 5000 is not greater than 5000.
        if (g.width > g.insets[0] + g.insets[2] && g.height > g.insets[1] + g.insets[3]) return g;
    }
    g = {kDefaultTextWidth, kUnboundedHeight, {0, 0, 0, 0}};
    return g;
}

bool EnsureAreas(Story* story, int count) {
    if (count <= story->areaCapacity) return true;
    const int capacity = count + 4;
    void* grown = story->areas ? ReallocDocumentBlock(story->areas, uint32_t(capacity) * sizeof(StoryArea))
                               : AllocDocumentBlock(story->doc, uint32_t(capacity) * sizeof(StoryArea));
    if (!grown) return false;
    story->areas = static_cast<StoryArea*>(grown);
    story->areaCapacity = uint16_t(capacity);
    return true;
}

bool AddRun(Paragraph* para, const TextRun& run) {
    // The capacity is derived from the block's size, so a paragraph whose runCount was set back to
    // 0 refills the block it already has.
    const int capacity = para->runs ? int(GetPoolBlockSize(para->runs) / sizeof(TextRun)) : 0;
    if (para->runCount >= capacity) {
        const uint32_t size = uint32_t(capacity + 8) * sizeof(TextRun);
        void* grown = ReallocDocumentBlock(para->runs, size);
        if (!grown) return false;
        para->runs = static_cast<TextRun*>(grown);
    }
    para->runs[para->runCount++] = run;
    return true;
}

// Copies the records of one area into the paragraphs' runs and fills the
// area's paragraph and run bounds.
bool StoreArea(LayoutContext* c, int from, int to, int index, Paragraph** begun, StoryArea* area) {
    area->firstParagraph = area->lastParagraph = nullptr;
    for (int i = from; i < to; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r || (r->lineFlags & kLineMergedAway)) continue;
        Paragraph* p = r->paragraph;
        // `begun` outlives the call: a paragraph split over two areas is emptied at its first
        // record only, and its records in the second area are appended to the runs of the first.
        if (*begun != p) {
            p->runCount = 0;
            *begun = p;
        }
        // The search may go beyond `to`, so a paragraph that continues in the next area does not
        // get the end flags here. The records after the area must therefore still be in the
        // context.
        const LineRecord* next = FindLiveLine(c, i + 1, 1);
        TextRun run{};
        // The low 12 bits hold the area's index, the top 4 come from the record: index 3 with
        // pageColumn 0x1005 gives 0x1003.
        run.areaColumn = uint16_t((index & 0x0FFF) | ((r->pageColumn >> 12) << 12));
        run.x = r->x;
        run.y = r->y;
        run.baseline = r->ascentPart;
        run.textHeight = r->textHeight;
        run.width = r->width;
        run.leftBound = r->leftBound;
        run.rightBound = r->rightBound;
        run.charFormat = uint16_t(r->charFormat < 0 ? 0 : r->charFormat);
        run.flags = r->flags;
        if (r->flags & kRecLineStart) run.flags |= 0x0003;
        if ((!next || next->paragraph != p) && !(r->lineFlags & kLineHiddenMark)) run.flags |= 0x0404;
        run.offset = r->first;
        run.length = r->count;
        // The run's line box includes the spacing: y 500, space before 40, line height 240 and
        // space after 60 give lineTop 460 and lineHeight 340.
        run.lineTop = int16_t(r->y - r->spaceBefore);
        run.lineHeight = int16_t(r->spaceBefore + r->lineHeight + r->spaceAfter);
        if (!AddRun(p, run)) return false;
        if (!area->firstParagraph) {
            area->firstParagraph = p;
            // Not 0 when the paragraph began in an earlier area: with three runs stored there, the
            // first one here is run 3.
            area->firstRun = uint16_t(p->runCount - 1);
        }
        area->lastParagraph = p;
        area->lastRun = uint16_t(p->runCount - 1);
    }
    return true;
}

}  // namespace

// The old areas go first, so a count of 0 or less leaves the story without them and returns 0.
int SetStoryAreaGeometry(Story* story, int count, int width, int height, const int16_t insets[4]) {
    FreeStoryAreas(story);
    if (count <= 0 || !EnsureAreas(story, count)) return 0;
    for (int i = 0; i < count; ++i) {
        StoryArea& a = story->areas[i];
        std::memset(&a, 0, sizeof a);
        a.width = width;
        a.height = height;
        std::memcpy(a.insets, insets, sizeof a.insets);
    }
    story->areaCount = uint16_t(count);
    return 1;
}

// The run never leaves early, so nothing unwinds past this driver: every
// stop is a returned status.
int LayoutWholeStory(Document* doc, Story* story, int value, uint32_t runFlags) {
    if (!story || !story->first) return 1;
    LayoutContext* c = AcquireLayoutContext(doc, value, runFlags);
    if (!c) return 0;
    c->story = story;
    c->sectionFirstParagraph = story->first;
    c->nextParagraph = story->first;
    c->hyphenationCounter = 100;
    const bool body = story == &doc->body;
    // Read before the loop, as the stop test below needs the number of areas the story came with.
    const int fixedAreas = story->areas ? story->areaCount : 0;
    int result = FormatPendingParagraphs(c, nullptr);
    int line = 0, index = 0;
    Paragraph* begun = nullptr;
    std::vector<StoryArea> done;
    while (result) {
        // No record here means either the end of the text or a failed append; the check after the
        // loop tells them apart.
        if (!PeekLayoutLine(c, line) && !GetLayoutLine(c, line, 1)) break;
        if (c->appendFailed) {
            result = 0;
            break;
        }
        const AreaGeometry g = GeometryFor(doc, story, index);
        c->pageNumber = index;
        c->pageWidth = g.width;
        c->pageHeight = g.height;
        c->currentColumn = 0;
        c->columnCount = 1;
        c->columnLeft[0] = g.insets[0];
        c->columnWidth[0] = g.width - g.insets[0] - g.insets[2];
        if (c->columnWidth[0] < 1) c->columnWidth[0] = 1;
        c->areaTop = g.insets[1];
        c->bottomLimit = g.height - g.insets[3];
        c->lineBeforePage = line - 1;
        const int areaFirst = line;
        int y = c->areaTop;
        while (GetLayoutLine(c, line, 1)) {
            BeginLineState(c, y, line);
            PlaceLine(c, line == areaFirst);
            if (c->line.endRecord <= line) break;
            // y and line advance only after this test, so a line that crosses the bottom is placed
            // again at the top of the next area. With a limit of 1000, a line from 900 to 1140
            // moves on. The first line of an area stays even when too tall, or the layout would
            // make no progress.
            if (c->line.lineBottom > c->bottomLimit && line != areaFirst) break;
            y = c->line.lineBottom;
            line = c->line.endRecord;
            if (c->appendFailed) break;
        }
        if (c->appendFailed) result = 0;
        StoryArea area{};
        area.width = g.width;
        area.height = g.height;
        std::memcpy(area.insets, g.insets, sizeof area.insets);
        area.blockCount = 1;
        // Top and height of the text placed: from 720 down to 3000 gives a height of 2280.
        area.block = {c->areaTop, y - c->areaTop, 0};
        if (!StoreArea(c, areaFirst, line, index, &begun, &area)) {
            result = 0;
            break;
        }
        done.push_back(area);
        // Only after StoreArea, which reads these records. Line numbers keep counting from the
        // story's start.
        DropLinesBefore(c, line);
        ++index;
        const bool more = GetLayoutLine(c, line, 1) != nullptr;
        if (!more) break;
        // A story with its own areas stops when they are used up, while the body may add pages up
        // to the limit.
        if ((fixedAreas && index >= fixedAreas && !body) || index >= kMaxLaidOutPages) break;
        if (line == areaFirst) break;  // nothing fitted: stop rather than loop
    }
    if (c->appendFailed) {
        result = 0;
        LogPrintf(1, L"Layout stopped: no memory for the lines of a paragraph\n");
    }
    FreeStoryAreas(story);
    if (!done.empty() && EnsureAreas(story, int(done.size()))) {
        for (size_t i = 0; i < done.size(); ++i) story->areas[i] = done[i];
        story->areaCount = uint16_t(done.size());
    }
    ReleaseLayoutContext(c);
    return result;
}

// FinishArea runs whether or not the layout succeeded; the status returned is the layout's alone.
int LayoutAndAlignStory(Document* doc, Story* story) {
    const int result = LayoutWholeStory(doc, story, 0, 0);
    FinishArea(story, 0);
    return result;
}
