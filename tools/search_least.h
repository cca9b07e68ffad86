// The least of the document-wide search that the go-to commands drive: a
// matcher walks one story from a position (and the objects it meets), the
// search starts it at the view's cursor and selects what it found.
#pragma once
#include <cstdint>

#include "docmodel/text_position.h"

struct Story;
struct View;
struct InlineObject;

struct SearchRange {
    Story* story;
    TextPosition start;
    TextPosition end;
};

// Walks the story from the start position (forward matchers) or from just
// before it (backward matchers); 1 with the range found.
using SearchMatcher = int (*)(Story* story, const TextPosition* start, void* data, SearchRange* out);

// Searches from the view's cursor (the selection's end going forward, its
// start going backward) to the end (start) of the cursor's story, then
// through the body when the cursor was in another story. Non-zero when
// found; the view's selection is then the range found.
int SearchWithCallbacks(View* view, SearchMatcher forward, SearchMatcher backward, void* data, int backward_,
                        int flags);
// Runs the matcher over a frame's story or every cell of a table (in
// reading order, or backwards); 1 with the range found.
int SearchInObject(InlineObject* object, SearchMatcher matcher, void* data, SearchRange* out);
int SearchInObjectBackward(InlineObject* object, SearchMatcher matcher, void* data, SearchRange* out);
