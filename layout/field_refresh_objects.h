// Before a paragraph is formatted: its objects take their anchors, their
// note references their state, and their own stories (frame text, cells)
// an empty layout, so that they are laid out anew with the paragraph.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Paragraph;
struct InlineObject;
struct CharFormat;

void PrepareParagraphObjects(Story* story, Paragraph* para);
void ResetObjectStories(Document* doc, Story* story, Paragraph* para, InlineObject* object);
void PrepareFieldForLayout(Story* story, Paragraph* para, const CharFormat* format, uint16_t* record);
// Order numbers along the chain, objects prepared, every paragraph one
// zeroed run and the story one zeroed area.
void ResetStoryLayout(Story* story);
