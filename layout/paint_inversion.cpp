/*
 * Walks the runs from the earlier position to the later one and inverts the part of each that lies
 * on a visible page. The device context is mapped anew whenever a run belongs to another area, and
 * the caller's origin is put back after the walk.
 */
#include "layout/paint_inversion.h"

#include <utility>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "graphics/device_context.h"
#include "graphics/primitives.h"
#include "layout/paint_flags.h"
#include "layout/paint_lines.h"
#include "layout/paint_pages.h"
#include "layout/paint_snap.h"
#include "layout/vertical_pages.h"
#include "docmodel/editing_view.h"

namespace {

// Offsets compare only within one paragraph; otherwise the paragraphs' order decides. Equal
// positions are not before each other.
bool Before(const TextPosition& a, const TextPosition& b) {
    if (a.paragraph == b.paragraph) return a.offset < b.offset;
    return a.paragraph->order < b.paragraph->order;
}

// The last run starting at or before the offset, or run 0 if there is none. With runs at 0, 5 and
// 9, offset 7 gives run 1, and so does 5: a position on a border belongs to the later run.
int RunAt(const Paragraph* p, int offset) {
    int found = 0;
    for (int i = 0; i < p->runCount; ++i)
        if (p->runs[i].offset <= offset) found = i;
    return found;
}

}  // namespace

void InvertTextRange(View* view, DeviceContext* dc, Story* story, const TextPosition* pa, const TextPosition* pb) {
    if (!pa || !pb || !pa->paragraph || !pb->paragraph) return;
    TextPosition start = *pa, end = *pb;
    if (Before(end, start)) std::swap(start, end);
    Document* doc = view->document;
    DCPair origin;
    // Taken before the first page is mapped, since mapping moves the origin.
    GetLogicalOrigin(dc, &origin);
    const int startRun = RunAt(start.paragraph, start.offset);
    const int endRun = RunAt(end.paragraph, end.offset);
    int page = -1, visibility = 0;
    RECT pageRect = {};
    Paragraph* p = start.paragraph;
    int i = startRun;
    while (p) {
        const bool skip = doc->viewMode == 3 && (p->flags2 & kParaHidden);
        if (skip) {
            // A hidden end paragraph must still end the walk, or it would run on to the end of the
            // story.
            if (p == end.paragraph) break;
            p = p->next;
            i = 0;
            continue;
        }
        bool done = false;
        for (; i < p->runCount; ++i) {
            const TextRun& run = p->runs[i];
            const bool last = p == end.paragraph && i == endRun;
            // The page starts at -1, which no run's area can equal, so the first run always sets
            // up the mapping.
            if (RunArea(run) != page) {
                page = RunArea(run);
                visibility = GetStoryAreaVisibility(view, story, page);
                // Visibility 3 ends the whole walk, 2 lets runs be inverted, and other values pass
                // over the area's runs.
                if (visibility == 3) {
                    done = true;
                    break;
                }
                if (visibility == 2) {
                    if (story == &doc->body) MapDCToViewPage(view, page, dc);
                    pageRect = {0, 0, story->areas[page].width, story->areas[page].height};
                    // A vertical page's lines lie a quarter turn away from it.
                    if (story == &doc->body && BodyPageTurns(doc, page)) {
                        const SIZE lines = {pageRect.bottom, pageRect.right};
                        MoveOriginAndTurn(dc, 0, 0, &lines, 1);
                        pageRect = {0, 0, lines.cx, lines.cy};
                    }
                }
            }
            if (visibility == 2) {
                // Offsets are relative to the run. A start at 14 in a run beginning at 10 gives 4;
                // only the last run gets an end, the others -1. Both limits apply when the range
                // lies in one run.
                const int from = p == start.paragraph && i == startRun ? start.offset - run.offset : 0;
                for (const auto& [left, right] : RunSpansX(doc, p, run, from, last ? end.offset - run.offset : -1)) {
                    RECT r = {left, run.lineTop, right, run.lineTop + run.lineHeight};
                    // A drop cap is taller than its line, so the first run's rectangle is
                    // stretched down to cover the letter.
                    if (i == 0 && ParagraphHasDropCap(doc, p) && r.bottom < run.y + run.textHeight)
                        r.bottom = run.y + run.textHeight;
                    RECT clipped;
                    if (IntersectRect(&clipped, &r, &pageRect) && clipped.right > clipped.left)
                        InvertLogicalRect(dc, &clipped);
                }
            }
            if (last) {
                done = true;
                break;
            }
        }
        // Also stops at an end paragraph that has no runs, where the last run is never met.
        if (done || p == end.paragraph) break;
        p = p->next;
        i = 0;
    }
    SetLogicalOrigin(dc, origin.x, origin.y, nullptr);
}
