// Heading styles and the outline view: headings are paragraph styles with
// an outline level, made on demand with fixed fonts, sizes and shortcuts;
// the outline view shows the body story by heading level, with headings
// expanded or collapsed and body text cut to its first line.
#pragma once
#include <cstdint>

#include "docmodel/heading_styles.h"

#include "docmodel/model_declarations.h"

// Makes heading styles 1 to level and applies the last (style 0 for level
// 0) to the selection, with the outline levels computed anew; 1, or 0.
int ApplyHeadingStyle(View* view, int level);
// Gives the paragraph the format of the level's heading style; 1 or 0.
int SetParagraphOutlineLevel(Document* doc, Story* story, Paragraph* paragraph, int level);

void ComputeOutlineLevels(Document* doc);
// Shows levels 1 to n (0: all nine) in the document's paragraphs; the
// first paragraph whose outline word changed, or null.
Paragraph* ShowOutlineLevels(Document* doc, int levels);
// The first paragraph after the heading's subtree.
Paragraph* HideSubtree(Paragraph* heading);
void ShowSubtree(Paragraph* heading);
void ExpandRange(Paragraph* first, Paragraph* stop);
void CollapseRange(Paragraph* first, Paragraph* stop);
// The last paragraph of the subtree that starts at the paragraph.
Paragraph* SkipSubtree(Paragraph* from);
// The end of a heading's block: the start of the first paragraph after the
// deeper ones that follow it, or the story's end.
void FindOutlineBlockEnd(Story* story, const TextPosition* heading, TextPosition* outEnd);
// Turns body text into its first line and back by the document's option
// (toggled first); the first paragraph that changed, or null.
Paragraph* ToggleFirstLineOnly(Document* doc);

// Commands on the paragraphs of the selection of an editable view in the
// body story: 7736 promote, 7737 demote, 7738 body text. 1 when done.
int ChangeOutlineLevels(View* view, int command);
// The outline commands of the view's command table (5925-5928, 7736-7751);
// 0 for any other command.
int RunOutlineCommand(View* view, int command);
// Moves cursor and anchor of an editable view out of paragraphs the
// outline hides or cuts to their first line; a cursor outside the body
// goes to the body's start; with nothing shown the caret is hidden and the
// cursor reset.
void AdjustCursorAfterOutlineChange(View* view);
// The paragraphs the outline commands work on: from the selection's first
// to its last, the last taken whole when the selection ends inside it.
void SelectedOutlineRange(View* view, Paragraph** first, Paragraph** stop);
// Expands the selected headings when the paragraph after the first one is
// hidden, else collapses them; 1 when done.
int ToggleOutlineExpansion(View* view);
// In the outline view mode: strip item 7741 shows the levels shown (10 for
// all), item 7751 whether full text shows.
void ShowOutlineStripState(View* view);
