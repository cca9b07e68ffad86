// The least layout run until pagination exists: a story laid into one
// column per area, line after line with PlaceLine, its records stored as
// the paragraphs' runs and the story's areas. No keep rules, notes,
// objects or page restarts.
#pragma once
#include <cstdint>

struct Document;
struct Story;

// Geometry of the areas of a run: the story's own areas when it has some
// (their width, height and insets are kept), else one area per page of
// the document's first section (the body) or one unbounded area.
// 1 when the whole story was laid out; 0 when the run stopped early (no
// memory for a line record: the paragraph stays pending and is reported).
int LayoutWholeStory(Document* doc, Story* story, int value, uint32_t runFlags);
int LayoutAndAlignStory(Document* doc, Story* story);
// Sets the story's areas to count copies of one geometry, dropping its runs.
int SetStoryAreaGeometry(Story* story, int count, int width, int height, const int16_t insets[4]);
