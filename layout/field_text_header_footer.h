// Page-dependent header and footer text: the pair that serves a page is
// laid out for that page before it is shown or hit-tested, so its page
// numbers are the page's own.
#pragma once

struct Document;
struct View;

// The section's pair `entry` laid out for the page, unless it was last laid
// out for it; the layout position of a running layout is kept.
void RelayoutHeaderFooterForPage(Document* doc, int section, int entry, int page);
// The pair of the page's header/footer slot, for that page.
void RelayoutPageHeaderFooter(Document* doc, int page);
// The view's current page's pair, when the cursor's story lies in a header
// or footer frame.
void RelayoutHeaderFooterAtCursor(View* view);
