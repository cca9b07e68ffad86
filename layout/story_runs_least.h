// The least of layout that the walks over revisions need: the run array of
// every paragraph of a story, split where the character format changes and
// around object items and field records. Line records and geometry come
// with the real line breaking.
#pragma once

struct Story;
struct Document;
struct Paragraph;

// Builds the runs of every paragraph of the story that has none (n is the
// page limit of the real layout and is not used here); 1, or 0 without
// memory.
int RelayoutStoryItems(Story* story, int n);
// Rebuilds the runs of one paragraph.
int BuildParagraphRuns(Document* doc, Paragraph* para);
// Index of the run holding the unit offset (the last run for the end).
int FindRunAtOffset(const Paragraph* para, int offset);
