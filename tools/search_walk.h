// The walk behind SearchWithCallbacks: from a view's cursor through the
// story that holds it, outward through the frames and tables around it,
// and on through the stories in search order, selecting what a matcher
// found. Installed into the model's hook table at start-up.
#pragma once
#include <cstdint>

#include "docstruct/search_callbacks.h"

struct Document;
struct InlineObject;
struct Story;
struct View;

int WalkSearchFromCursor(View* view, SearchMatcher forward, SearchMatcher backward, void* data, int backward_,
                         int flags);

// The story after (or before) the current frame's in search order: the
// frames of the main drawing layer, then the header and footer frames of
// each section with its layer's frames; with kSearchWrap the main text
// after the last. 1 with the story and the page it is shown on (-1 when no
// page in particular).
int NextSearchStory(Document* doc, InlineObject* currentFrame, int backward, int flags, Story** outStory,
                    int* outPage);

void InstallSearchHooks();
