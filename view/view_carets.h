// The view services that text edits and the story walks use: moving every
// view's caret along after units were inserted or removed in a paragraph,
// whether a text position lies in a view's selection, and placing the
// cursor at a story's start or end or around the whole story.
#pragma once
#include <cstdint>

#include "docmodel/model_declarations.h"

// Every view of the document whose caret or text selection lies in the
// paragraph behind `at` moves by delta (never before `at` or past the
// paragraph's end); with skipCodes it then moves back over the format
// instructions before it.
void ShiftCaretsAfterEdit(Document* doc, Paragraph* para, int at, int delta, int skipCodes);

// 1 when the position (in the view's story or in a story of an object
// inside it) lies within the view's text selection.
int IsPositionSelected(View* view, Story* story, const TextPosition* pos);

// Requests of PlaceCursorInStory.
constexpr int kPlaceAtStoryEnd = 1;
constexpr int kPlaceAtStoryEnd2 = 3;
constexpr int kPlaceSelectStory = 5;
constexpr int kPlaceSelectStory2 = 6;
// Requests 1 and 3: caret at the story's end; 5 and 6: the whole story
// selected; anything else: caret at its start. Non-zero on success.
int PlaceCursorInStory(View* view, Story* story, int request);
