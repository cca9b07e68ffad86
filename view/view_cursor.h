// The cursor services of a view: placing and moving the cursor and the
// selection, the layout of their ends, the caret, the program's list of
// views.
#pragma once
#include "docmodel/editing_view.h"
#include "docmodel/text_position.h"

// A view of the document's body story with the caret at its start; linked
// into the document's and the program's view lists. Null without memory.
View* NewView(Document* doc);
void FreeView(View* view);
// The program-wide list of views is docmodel/editing_view.h's FirstView.

// Places cursor and anchor (no anchor: the same as the position; no
// position: the story's start) in the story; a text selection when they
// differ. Flags: 1 keep the status line, 2 compute the ends' layout now, 4
// lay their paragraphs out again first, 8 also set the remembered column.
int SetViewCursor(View* view, Story* story, const TextPosition* position, const TextPosition* anchor, int flags);
// Computes the layout fields of an end from its position; the caret x, or
// 0 when the paragraph has no runs or its font cannot be selected.
int UpdateCursorLayout(Document* doc, Story* story, ViewCursor* c, int setGoal);
// IsPositionBefore is docmodel/text_position.h's.
void MoveOutOfHiddenParagraph(Story* story, TextPosition* pos, int forward);
// For a page without text of its own: the nearest text of the body on a
// later page (its first run's start) or, when nearer, an earlier one (past
// its last run); the later page wins at equal distance. False when no
// other page has text.
bool FindTextOnNextPages(Document* doc, int page, TextPosition* out);
// 1 when a text selection collapsed to its end (toEnd) or start.
int CollapseSelection(View* view, int toEnd, int refresh);
// SetViewCursor with flags 0.
int SetViewCursorSimple(View* view, Story* story, const TextPosition* first, const TextPosition* second);
void ResetViewCursor(View* view);
// Shows or hides the caret, or the highlight of a selection, by cursor kind.
void SetCaretVisible(View* view, int show);
void RequestViewUpdate(View* view);

// Removes the spaces at a join when the smart-cut option is on.
void AdjustSpacesAtJoin(Document* doc, Paragraph* para, void* unused);
