// Moving the cursor to pages, sections and headings: the go-to dialog's
// page and heading targets and the steps of the vertical browse buttons.
#pragma once
#include <cstdint>

struct Document;
struct Paragraph;
struct View;

constexpr int kHeadingTextUnits = 60;

// The cursor to the first text of the page (0-based, limited to the pages
// there are); with a section ordinal, of that section's page. 1 when the
// cursor moved.
int GoToPage(View* view, int sectionOrdinal, int page);
// The page before or after the cursor's; 1 when there was one.
int BrowsePage(View* view, int backward);
// The next or previous section start (the first paragraph of the main text
// when going back from the first section), selected; always 1.
int BrowseHeading(View* view, int backward);
// The main-text paragraphs of heading levels 1 to 3, visible and not
// object paragraphs.
bool IsListedHeading(Document* doc, const Paragraph* p);
// One block (FreeMem): count pointers, then count texts of 60 units.
wchar_t** ListHeadings(Document* doc, int* count);
// Selects the n-th heading (0-based); 1 when it exists.
int GoToHeading(View* view, int n);
// The 0-based run of consecutive pages of one section that holds the page,
// with the number of runs.
int SectionOrdinalOfPage(Document* doc, int page, int* count);
// The section record index of the ordinal-th run of pages, or -1; the run's
// first page in firstPage.
int SectionOfOrdinal(Document* doc, int ordinal, int* firstPage);
