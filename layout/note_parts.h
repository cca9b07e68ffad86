// The parts of a note's story as pages show them. A note's story is laid
// out at the text width in tall areas one below the other; a page shows a
// stretch of whole lines of it, from a point (an area and a y in it) down.
#pragma once
#include <cstdint>

struct Story;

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
