// What the document view asks of layout: a new document's first layout
// (from its start, with its fields brought up to date), the layout reaching
// a paragraph or the cell that holds the cursor, and the relayout hook of
// painting. Background slices and repainting are in background_layout.h,
// the fast update after typing in fast_update.h.
#pragma once
#include <cstdint>

#include "layout/background_layout.h"
#include "layout/fast_update.h"

struct Document;
struct Paragraph;
struct Story;
struct View;

// A document that has no pages and no layout run is laid out from its
// start: the reset of a full layout (fields refreshed, named objects
// listed) and a run from page 0, completed in idle time.
void StartViewLayout(Document* doc);
// The page width of the normal and the web view wrapped to the view's
// window (0 when the view is not wrapped): the client width in document
// units at the view's zoom, less the view's side margins. 1 when it changed.
int UpdateWindowPageWidth(View* view);
// The cell story that holds the view's cursor gets its runs when it has
// none yet (laid out with the body up to its table).
void RelayoutCurrentCell(View* view);
// The layout reaches the paragraph, so that its runs exist.
void RelayoutFromParagraph(Document* doc, Story* story, Paragraph* para);
// The relayout hook of painting: the body laid out at least to the page.
void RelayoutForPaint(Document* doc, int page);
