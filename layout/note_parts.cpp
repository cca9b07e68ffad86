#include "layout/note_parts.h"

#include <algorithm>

#include "docmodel/story.h"

namespace {

// Calls f(top, bottom) for the lines of the story's area, top down.
template <typename F>
void ForEachAreaLine(const Story* story, int area, F&& f) {
    const StoryArea& a = story->areas[area];
    for (const Paragraph* p = a.firstParagraph; p; p = p->next) {
        const int first = p == a.firstParagraph ? a.firstRun : 0;
        const int last = p == a.lastParagraph ? a.lastRun : p->runCount - 1;
        for (int k = first; k <= last && k < p->runCount; ++k) {
            const TextRun& r = p->runs[k];
            if ((r.areaColumn & 0x0FFF) != area) continue;
            if (!f(int32_t(r.lineTop), int32_t(r.lineTop) + r.lineHeight)) return;
        }
        if (p == a.lastParagraph) break;
    }
}

}  // namespace

int32_t StoryAreaLinesBottom(const Story* story, int area) {
    if (!story || area < 0 || area >= story->areaCount) return 0;
    int32_t bottom = 0;
    ForEachAreaLine(story, area, [&](int32_t, int32_t b) {
        bottom = std::max(bottom, b);
        return true;
    });
    return bottom;
}

NoteSpan TakeStoryLines(const Story* story, int area, int32_t from, int32_t most) {
    NoteSpan span{0, area, from, false};
    const int count = story ? story->areaCount : 0;
    for (int a = std::max(area, 0); a < count; ++a) {
        const int32_t start = a == area ? from : 0;
        int32_t bottom = start;
        bool full = false;
        ForEachAreaLine(story, a, [&](int32_t top, int32_t b) {
            if (top < start) return true;  // shown above the part
            if (b > bottom && span.height + (b - start) > most && (span.height > 0 || bottom > start)) {
                full = true;
                return false;
            }
            bottom = std::max(bottom, b);
            return true;
        });
        span.height += bottom - start;
        if (full) {
            span.endArea = a;
            span.endY = bottom;
            return span;
        }
    }
    span.endArea = count;
    span.endY = 0;
    span.done = true;
    return span;
}
