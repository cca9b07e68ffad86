// Layout runs: the sections of a story laid out page after page, the
// body's run stopping between pages when a stop condition holds and
// continuing later from its resume point, and the restart of the body's
// layout at a page.
#pragma once
#include <cstdint>

#include "layout/layout_status.h"

struct Document;
struct LayoutContext;
struct Paragraph;
struct Story;
struct StoryArea;

// 1 when the run completed, 0 when it stopped (its resume point kept in
// the context, which stays the document's main layout context).
int RunLayoutGuarded(LayoutContext* c);
// Lays the body out at least to page n (0x7FFF: to the end); the result
// of the run, 0 when nothing ran.
int RelayoutToPage(Document* doc, int n, int noFlush);
// A whole story in one run (frames sized to their text, cells, tests): the
// story's present areas give the geometry of its areas (the last one
// unbounded below when the text needs more). 1 when it completed; 0 when
// it stopped early (a line or a page could not be stored).
int LayoutWholeStory(Document* doc, Story* story, int callerWord, uint32_t runFlags);
int LayoutAndAlignStory(Document* doc, Story* story);
// Sets the story's areas to count copies of one geometry, dropping its runs.
int SetStoryAreaGeometry(Story* story, int count, int width, int height, const int16_t insets[4]);

// The left edge and width of the text of an area that begins with p: a
// section that went on on the page of the one before keeps its own side
// margins there; else the page's text area.
void GetAreaTextSpan(const LayoutContext* c, const Paragraph* p, int* left, int* width);
void SetLayoutStory(LayoutContext* c, Story* story);
LayoutStatus RunLayoutSections(LayoutContext* c);
// The layout run under way (the outermost, of the runs that nest inside
// it): the document does not change while it lasts. 0 outside any run.
uint32_t CurrentLayoutRun();
// Runs of the main layout one after another in which the document does
// not change (laying page after page up to a paragraph) count as one run:
// what a run keeps of the cells and paragraphs it laid holds for the next,
// so a table row over many pages is not laid from its start for each.
void BeginLayoutRunScope();
void EndLayoutRunScope();
// The document changed under the layout (it starts again somewhere, fields
// took new text): what the runs kept is forgotten.
void ForgetLayoutRun();
LayoutStatus LayoutPageStep(LayoutContext* c);
void BeginSection(LayoutContext* c, int pageNumber);
void BeginPage(LayoutContext* c, int pageNumber, int pageInSection, int firstLine, int kind);
LayoutStatus FinishPage(LayoutContext* c);
void EndLayoutRun(LayoutContext* c);
int BlankPageNeeded(LayoutContext* c, int page);
int ParagraphLaidOut(Story* story, int page, const Paragraph* target, int checkedPage);

// Throws away the body's layout from page n on and makes a new main
// layout context that starts there.
void RestartLayoutAtPage(Document* doc, int n, int fromStart);
LayoutContext* CreateMainContextAtSection(Document* doc, Paragraph* sectionFirst, int n);
// A context that lays a frame or cell story again from its area n on (the
// areas before stay; n <= 0 or past the story's areas: from its start),
// the story's present areas giving the geometry. Released by
// ReleaseStoryContext after the run.
LayoutContext* CreateStoryContext(Story* story, int n, uint32_t flags);
void ReleaseStoryContext(LayoutContext* c);
// A page that begins inside a table paragraph (its run k, or with endSide
// the run after k): copies of the table's record stand for the fragments
// before it; the page's first line.
int SeedTableLines(LayoutContext* c, int page, Paragraph* p, int k, int endSide);
