// The least of the header/footer relayout that page painting needs until
// the header and footer layout exists: the header and footer frames that
// serve a page are laid out again for it.
#pragma once

struct Document;

// Lays out the text of the page's header and footer frames in one area as
// wide as the frame (the page's text width for a frame without a width)
// and as deep (as the text needs for a frame without a height).
void RelayoutPageHeaderFooter(Document* doc, int page);
