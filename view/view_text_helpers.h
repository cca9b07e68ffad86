// Text helpers over a view's selection: its language, and quiet cursor
// moves to the start of a token or a word.
#pragma once

struct View;

// The language at the selection's start; 1024 for other cursor kinds.
int GetSelectionLanguage(View* view);
// Quiet cursor moves: the cursor goes to the start of its token or word
// and the old place becomes the anchor. 1.
int MoveCursorToTokenStartQuiet(View* view);
int MoveCursorToWordStartQuiet(View* view);
