// Layout again after a change, as a layout run and the editing commands
// call it: the anchor ordinal and page of a place, the invalidation of a
// paragraph's layout, layout to a paragraph, to the cursor or of a story's
// items, the refresh after a run (with the pass over marks that a complete
// run makes) and the run lookup. What it needs of the views goes through
// LayoutViewHooks, which the view layer fills at start-up.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Paragraph;
struct InlineObject;
struct FrameObject;
struct Table;
struct View;
struct ViewCursor;

// Document state bits of these entries: a frame or cell story is being laid
// out again in place; the document was handled in the current pass over
// every document.
constexpr uint32_t kDocFrameRelayout = 0x0004;
constexpr uint32_t kDocRelayoutPassDone = 0x0008;

// The order number of the body paragraph that holds the place or anchors
// the frame or table whose text holds it (or the object); 0x7FFF when
// there is none.
int GetAnchorParagraphIndex(Document* doc, Story* story, Paragraph* para, InlineObject* object = nullptr);
// While the layout formats a body paragraph, its index in the body (null
// when done): what the paragraph holds or anchors is found without a walk
// from the body's first paragraph.
void SetBodyParagraphInLayout(const Document* doc, const Paragraph* para, int index);
// The body paragraph of the document that the layout formats now, or null.
const Paragraph* BodyParagraphInLayout(const Document* doc);
// The same for a walk over the body other than the layout's (the fields'
// refresh): each paragraph is set as the walk reaches it, its index counted
// on from the paragraph before; the paragraph set before the walk is set
// again when it ends.
class BodyParagraphWalk {
public:
    explicit BodyParagraphWalk(const Document* doc);
    ~BodyParagraphWalk();
    void Reach(const Paragraph* para);

private:
    const Document* doc;  // null: no walk over a body
    const Document* savedDoc;
    const Paragraph* savedPara;
    int savedIndex;
    const Paragraph* last = nullptr;
    int lastIndex = -1;
};
// The body paragraph that holds the place or anchors its story (through
// the frames and tables that hold it), or null.
Paragraph* BodyParagraphOf(Document* doc, Story* story, Paragraph* para);
// The page index that holds the paragraph's first run (0 without pages;
// the last page when none does).
int PageIndexOfParagraph(Document* doc, Paragraph* para);
// The page index of a place: of the run that holds it in the body, or of
// the body paragraph that anchors its story; 0 without pages.
int GetPositionPage(Document* doc, Story* story, Paragraph* para, int unitOffset);
// The section of a page.
int GetPageSection(Document* doc, int pageIndex);
// Marks the paragraph changed; bookmark and page-reference entries from it
// on are dropped. A frame or cell story whose size, page flags and notes
// stay as they were is laid out again where it stands and repainted;
// otherwise the body's layout restarts at the page of the paragraph (of
// the cell's text, of the frame's anchor).
void InvalidateParagraphLayout(Document* doc, Story* story, Paragraph* para);
// How much an edit of the frame's text can change: 0 lay the frame out
// again, it keeps its size; 1 lay it out and size it to its text, the body
// stays when the size comes out the same; 2 the body is laid out again.
int ClassifyFrameChange(const FrameObject* frame);
// A page to restart at, one page earlier when the page could take text
// back from the page before it (it starts with no hard break).
int AdjustRestartPage(Document* doc, int page);
// Lays the body out until a page of the section exists, then to its first
// page of the parity asked for (odd: 1) past the section's title page.
void RelayoutPages(Document* doc, int section, int odd);
// The layout reaches the object (host item): a header or footer object
// its section's page (page < 0) or the page given, a page-anchored one its
// page's first paragraph, others their anchor paragraph. 1.
int RelayoutObjectRecord(Document* doc, InlineObject* host, int page);
// The object's anchor moved or its size changed: the body restarts where
// the object is placed (a header or footer object: its section).
void RelayoutObjectAnchor(Document* doc, InlineObject* object);
// The object's text changed: its section (header or footer), its page
// (page-anchored) or the paragraph before its anchor.
void RelayoutObjectText(Document* doc, InlineObject* host);
// The body restarts at the section's first page.
void RelayoutSection(Document* doc, int section);
// Drops the document's layout runs (main and fast update) and its pending
// fast-update runs; its stored pages stay.
void FreeDocumentLayout(Document* doc);
// The body laid out to page n (0x7FFF: all of it); other stories get the
// runs of their paragraphs. 1, or 0 without memory.
int RelayoutStoryItems(Story* story, int n);
// Runs the main layout until the body paragraph is laid out; the run's
// result, 0 when nothing ran.
int LayoutToParagraph(Document* doc, Story* story, Paragraph* para);
// After a run: a complete run refreshes the page-dependent fields and the
// marks (bookmarks, notes, references).
void UpdateViewsAfterLayoutRun(Document* doc, int complete);
// Rebuilds the runs of one paragraph that no layout placed (one run per
// text piece, object item and field, without geometry).
int BuildParagraphRuns(Document* doc, Paragraph* para);
// Index of the run holding the unit offset (the last run for the end).
int FindRunAtOffset(const Paragraph* para, int offset);
// Lays the body out up to the place of the view's cursor: the later end of
// a text selection, the anchor of a selected frame; other stories up to the
// body paragraph that places them.
void RelayoutAtCursor(View* view);
// After a change of the layout, the objects of the view's current drawing
// layer stand where the layout puts them on the layer's page: the body is
// laid out through that page, and for a section's layer of header and
// footer objects the page's pair is laid for that page.
void RefreshViewLayout(View* view);
// The page number shown in the frame's strip ("Page %d of %d", or the
// header and footer text in that view mode).
void ShowPageNumberInStrip(Document* doc, int page, int pageCount, int repaintNow);

// Where a story's text area stands on its page.
struct PositionPageInfo {
    int32_t page;
    int32_t originX, originY;  // the text area's corner on the page
    int32_t clamp[4];
    int32_t orientation;  // quarter turns of the innermost text area
    int32_t beyondLayout;
};

// What the layout asks of the views (view/view_refresh.cpp installs it).
struct LayoutViewHooks {
    // The first layout of a loaded document, with idle-time layout after it.
    void (*startViewLayout)(Document* doc);
    // The page that shows the story's area, found on the way out to the
    // body (the hint is tried first); -1 when no page shows it yet. Fills
    // `out` when given.
    int (*positionPageInfo)(Story* story, int area, int pageHint, PositionPageInfo* out);
    // A run laid out more pages, or the whole document (`complete`): the
    // views' scroll bars follow them and the active view shows the page
    // count, and once complete the names of the objects laid out.
    void (*showLayoutProgress)(Document* doc, int complete);
    // The view's scroll bars after its pages changed.
    void (*updateScrollBars)(View* view);
    // The layout fields of a cursor end from its position (as the view
    // computes them).
    int (*updateCursorLayout)(Document* doc, Story* story, ViewCursor* end, int setGoal);
};
LayoutViewHooks& GetLayoutViewHooks();
