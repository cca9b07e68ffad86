// Walks over every story of a document in one fixed order (the main story
// with the stories of its inline objects depth first, then the frames of
// the drawing layer, then per section its header and footer frames and the
// frames of its drawing page), the walk over every revision reference, the
// extent of a revision in the text, and the ordered revision lists that
// the Next change and Previous change commands step through.
#pragma once
#include <cstdint>

#include "docmodel/text_position.h"

#include "docmodel/model_declarations.h"

using StoryCallback = int (*)(Document* doc, Story* story, void* a, void* b, View* view);
using RevisionCallback = int (*)(Document* doc, Story* story, Paragraph* para, int run, int revision, void* a,
                                 void* b, void* c);

int ForEachStory(StoryCallback callback, Document* doc, void* a, void* b, View* view);
void ForEachRevision(RevisionCallback callback, Document* doc, void* a, void* b, void* c);
int CollectStories(Document* doc, Story** stories);

int FindRevisionExtent(Document* doc, Story* story, Paragraph* para, int run, int revision, TextPosition* start,
                       TextPosition* end);

struct RevisionEntry {
    int32_t revision;  // -1: the caret entry
    Story* story;
    TextPosition start;
    TextPosition end;
    InlineObject* object;  // type 9 only
    int32_t depth;
    int32_t sequence;
    int32_t key[4];  // main-story paragraph, story index, paragraph index, offset
};

int RevisionEntriesEqual(const RevisionEntry* a, const RevisionEntry* b);
int CompareRevisionKeys(const int32_t* a, const int32_t* b);
// Adds an entry for every revision and every older one of its chain to the
// list (AllocMem block, may already hold the caret entry) and sorts it;
// returns the entry count.
int BuildRevisionEntries(Document* doc, RevisionEntry** list, Story** stories, int storyCount, Story* story,
                         int sortByEnd);

// The neighbouring revision of the current position or selection (start,
// end in `story`) in document order: forward for Next change, backward for
// Previous change. 1 with the target in out, 0 when there is none.
int FindNeighbourRevision(Document* doc, Story* story, const TextPosition* start, const TextPosition* end,
                          int forward, RevisionEntry* out);
