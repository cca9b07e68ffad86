// The least of what the document view asks of layout until the view
// refresh entries of layout exist: starting a new document's layout,
// background layout slices on idle, repainting a document's views and the
// neutral answers for fast updates, page width and cell relayout.
#pragma once
#include <cstdint>

#include "layout/background_layout.h"
#include "layout/fast_update.h"

struct Document;
struct Paragraph;
struct Story;
struct View;

// A document that has no pages and no layout run gets a run from page 0.
void StartViewLayout(Document* doc);
// Non-zero when the wrap width changed (it never does without wrapping).
int GetViewPageWidth(View* view);
void RelayoutCurrentCell(View* view);
void RelayoutFromParagraph(Document* doc, Story* story, Paragraph* para);
// The relayout hook of painting: the body laid out at least to the page.
void RelayoutForPaint(Document* doc, int page);
