// The parts of a note's story as pages show them. A note's story is laid
// out at the text width in tall areas one below the other; a page shows a
// stretch of whole lines of it, from a point (an area and a y in it) down.
#pragma once
#include <algorithm>
#include <cstdint>

#include "docmodel/story.h"

struct Document;
struct InlineObject;

struct NoteSpan {
    int32_t height;         // of the whole lines taken
    int32_t endArea, endY;  // where the lines after them begin
    bool done;              // the story's last line is taken
};

// The bottom of the lines of one area of the story (0 for none).
int32_t StoryAreaLinesBottom(const Story* story, int area);
// The whole lines from (area, from) down that are at most `most` high
// together; at least one line, however tall, so that every part moves on.
NoteSpan TakeStoryLines(const Story* story, int area, int32_t from, int32_t most);

// One area's stretch of a part of the story: its lines from `top` down,
// `height` high, standing `shown` below the part's top.
struct NoteStretch {
    int area;
    int32_t top, height, shown;
};
// Calls f(stretch) for each area's stretch of the part of the story that
// begins at (area, from) and is `height` high, top down, each below the one
// before; stops when f answers true, and answers whether it did.
template <typename F>
bool ForEachNoteStretch(const Story* story, int area, int32_t from, int32_t height, F&& f) {
    int32_t shown = 0;
    for (int a = std::max(area, 0); story && a < story->areaCount && shown < height; ++a) {
        const int32_t start = a == area ? from : 0;
        const int32_t h = std::min(StoryAreaLinesBottom(story, a) - start, height - shown);
        if (h <= 0 || !story->areas[a].firstParagraph) continue;
        if (f(NoteStretch{a, start, h, shown})) return true;
        shown += h;
    }
    return false;
}

// Where a page shows a stretch of lines of a note's story: the lines of
// `area` from `top` down, `height` high, with the area's y = 0 at `originY`
// of the page (and x = 0 at `originX`).
struct NoteLinePlace {
    InlineObject* note;
    int page;
    int area;
    int32_t top, height;
    int32_t originX, originY;
};
// The stretch of a note's lines under a page point: in the page's notes or
// in the rest of a note begun on a page before. False when none is there.
bool FindNoteLinesAtPagePoint(const Document* doc, int page, int32_t x, int32_t y, NoteLinePlace* out);
// The page and stretch that show the line of a note's story at (area,
// lineTop); false when the note is not on a page or no page shows it.
bool FindPageOfNoteLine(const Document* doc, const InlineObject* note, int area, int32_t lineTop, NoteLinePlace* out);
