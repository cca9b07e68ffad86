// The pages of the page layout, kept for the views that lay the text out
// on pages of their own (normal and outline view, and either wrapped to the
// window): there the page numbers a user reads (the status line, Go To a
// page, page and page-count fields, page references) are the printed
// pages'. The pages are taken whenever the page layout view completes its
// layout; a change of the text or of what is shown drops them; the views
// of their own make them again by a page layout in between
// (`MakePrintedPages`).
#pragma once

struct Document;
struct Story;
struct Paragraph;
struct TextPosition;

// Takes the pages of the layout just completed, when it is the page
// layout's (view modes 0 and 1, the screen's set of view options).
void RecordPrintedPages(Document* doc);
// The text or what is shown changed: the pages taken are no longer known.
void DropPrintedPages(Document* doc);
void FreePrintedPages(Document* doc);
// While one lives, a restarted layout keeps the printed pages: the layouts
// that change no printed page (page references brought up to date, a view
// of its own laid out anew, a change whose kind was judged before).
struct KeepPrintedPages {
    KeepPrintedPages();
    ~KeepPrintedPages();
    KeepPrintedPages(const KeepPrintedPages&) = delete;
    KeepPrintedPages& operator=(const KeepPrintedPages&) = delete;
};
// The layout restarts: the printed pages go unless kept.
void RestartDropsPrintedPages(Document* doc);

// The view mode lays out pages of its own and the printed ones are known:
// numbers come from them.
bool PrintedPagesShown(const Document* doc);
// The view mode lays out pages of its own and the printed ones are not
// known yet.
bool PrintedPagesWanted(const Document* doc);

int PrintedPageCount(const Document* doc);
// The printed page index of a place (of the body paragraph that holds it or
// anchors its story); -1 when the printed pages are not shown.
int PrintedPageOfPosition(Document* doc, Story* story, const Paragraph* para, int unitOffset);
// The printed page index of where a page of the view begins.
int PrintedPageOfViewPage(Document* doc, int viewPage);
// The page number a page field shows on a printed page, and its section.
int PrintedPageNumber(const Document* doc, int index);
int PrintedPageSection(const Document* doc, int index);
// The first printed page of a section, -1 when none is known.
int PrintedFirstPageOfSection(const Document* doc, int section);
// Where the text of a printed page begins (of the next page with text when
// the page has none); false when none is known.
bool PrintedPageStart(Document* doc, int index, TextPosition* at);

// The page number of a place, as a page reference shows it: of the printed
// pages where they are shown, else of the view's pages.
int PositionPageNumber(Document* doc, Story* story, Paragraph* para, int unitOffset);
// The page number a page field shows while the layout formats it.
int LayoutPageNumber(const Document* doc);

// Lays the whole document out as the page layout view does, takes its
// pages, and lays it out again for its own view mode (the views keep their
// places; the caller brings their cursors and windows up to date). False
// when nothing was done (not such a view mode, a layout run in progress).
bool MakePrintedPages(Document* doc);
