// The document-wide search as the model sees it: the shape of a matcher,
// the walk over the stories of objects (a frame's story, a table's cells)
// and outward from them, and `SearchWithCallbacks`, the one walk from a
// view's cursor that every search runs through. That walk selects in the
// view and shows the busy state, so it lives with the editing tools, which
// fill in the hook table at start-up.
#pragma once
#include <cstdint>

#include "docmodel/text_position.h"

struct InlineObject;
struct Story;
struct Table;
struct View;

// A hit: the story that holds it and its two ends in document order (start
// before end, or both equal for a point such as an object's item).
struct SearchRange {
    Story* story;
    TextPosition start;
    TextPosition end;
};

// Looks for a hit in the story from the start position (a forward matcher:
// at or after it; a backward one: before it); 1 with the hit in out.
// Matchers may look into the objects the story holds (SearchInObject).
using SearchMatcher = int (*)(Story* story, const TextPosition* start, void* data, SearchRange* out);

// Flag bits of the walk.
constexpr int kSearchNextStories = 0x01;     // go on with the next story in search order
constexpr int kSearchBusy = 0x04;            // busy state with the search's status text
constexpr int kSearchScroll = 0x08;          // scroll the hit into view
constexpr int kSearchReportOnly = 0x10;      // leave the view's selection alone
constexpr int kSearchAnyCursor = 0x20;       // start from a cell range, an object or no cursor
constexpr int kSearchSelectObjects = 0x40;   // a hit on an object or table selects it
constexpr int kSearchWrap = 0x80;            // after the last story, the main text again
constexpr int kSearchNoHeaders = 0x100;      // no headers, footers or section layers
constexpr int kSearchNoLayerFrames = 0x200;  // no frames of the main drawing layer

// 1 when a hit was found and (unless kSearchReportOnly) selected, the caret
// on the side toward which the search ran. A backward search without a
// backward matcher runs forward. 0 while no walk is installed.
int SearchWithCallbacks(View* view, SearchMatcher forward, SearchMatcher backward, void* data, int backward_,
                        int flags);

struct SearchWalkHooks {
    int (*searchWithCallbacks)(View* view, SearchMatcher forward, SearchMatcher backward, void* data, int backward_,
                               int flags);
};
SearchWalkHooks& GetSearchWalkHooks();

// A frame's story from its start, or every cell story of a table row by
// row and cell by cell; the backward twin from the end and the last cell.
// Other objects hold nothing; neither goes on outside the object.
int SearchInObject(InlineObject* object, SearchMatcher matcher, void* data, SearchRange* out);
int SearchInObjectBackward(InlineObject* object, SearchMatcher matcher, void* data, SearchRange* out);

// The matcher over the story from the position; with `carryOn` the walk
// moves outward when the story holds no hit: from a frame behind its
// anchor (frames in the text flow and notes only), from a table cell to the
// next cell and after the last one behind the table. The story of the hit,
// or null.
Story* WalkStoriesForward(Story* story, const TextPosition* start, SearchMatcher matcher, void* data, int carryOn,
                          SearchRange* out);
Story* WalkStoriesBackward(Story* story, const TextPosition* start, SearchMatcher matcher, void* data, int carryOn,
                           SearchRange* out);

// The first and the last text position of a story (the end is behind the
// last paragraph before the closing empty one).
TextPosition SearchStoryStart(Story* story);
TextPosition SearchStoryEnd(Story* story);
// Behind (or in front of) an object's character in the story that anchors
// it; false when the object is anchored nowhere.
bool PositionAtObjectAnchor(const InlineObject* object, bool behind, Story** story, TextPosition* pos);
// The first (or last) cell of the table that holds a story.
Story* FirstSearchCellStory(Table* table, int backward);
