// The view refresh entries that a layout run and the editing commands
// call: the anchor ordinal and page of a place, the invalidation of a
// paragraph's layout, layout to a paragraph, to the cursor or of a story's
// items, the refresh after a run (with the pass over marks that a complete
// run makes) and the run lookup.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Paragraph;
struct InlineObject;
struct View;

// The order number of the body paragraph that holds the place or anchors
// the frame or table whose text holds it (or the object); 0x7FFF when
// there is none.
int GetAnchorParagraphIndex(Document* doc, Story* story, Paragraph* para, InlineObject* object = nullptr);
// The page index that holds the paragraph's first run (0 without pages;
// the last page when none does).
int PageIndexOfParagraph(Document* doc, Paragraph* para);
// The page index of a place: of the run that holds it in the body, or of
// the body paragraph that anchors its story; 0 without pages.
int GetPositionPage(Document* doc, Story* story, Paragraph* para, int unitOffset);
// The section of a page.
int GetPageSection(Document* doc, int pageIndex);
// Marks the paragraph changed; bookmark and page-reference entries from it
// on are dropped, and the body's layout restarts at its page.
void InvalidateParagraphLayout(Document* doc, Story* story, Paragraph* para);
// The body laid out to page n (0x7FFF: all of it); other stories get the
// runs of their paragraphs. 1, or 0 without memory.
int RelayoutStoryItems(Story* story, int n);
// Runs the main layout until the body paragraph is laid out; the run's
// result, 0 when nothing ran.
int LayoutToParagraph(Document* doc, Story* story, Paragraph* para);
// After a run: a complete run refreshes the page-dependent fields and the
// marks (bookmarks, notes, references).
void UpdateViewsAfterLayoutRun(Document* doc, int complete);
// One complete pass over the marks: the bookmark table and the note lists
// are rebuilt in document order, every note mark gets its text, then every
// reference is refreshed. The number of references whose text changed.
int LayOutMarks(Document* doc);
// Rebuilds the runs of one paragraph that no layout placed (one run per
// text piece, object item and field, without geometry).
int BuildParagraphRuns(Document* doc, Paragraph* para);
// Index of the run holding the unit offset (the last run for the end).
int FindRunAtOffset(const Paragraph* para, int offset);
// Lays the body out up to the place of the view's cursor: the later end of
// a text selection, the anchor of a selected frame; other stories up to the
// body paragraph that places them.
void RelayoutAtCursor(View* view);
