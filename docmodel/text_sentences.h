// Sentences in a paragraph's text: where one ends and where the one at a
// position starts.
#pragma once

struct Story;
struct TextPosition;

// 1 when the character at the position ends a sentence: "?", "!" or "."
// after a character that is no digit and before white space or a quote,
// or a quote that closes such an end.
int IsSentenceEndAt(Story* story, const TextPosition* pos);
// Back to the start of the sentence before the position (within its
// paragraph; an opening quote belongs to the sentence): 4 when it moved,
// 0 at the paragraph's start.
int MoveToPreviousSentence(Story* story, TextPosition* pos);
