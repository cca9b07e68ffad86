// The four view modes of a document (0 page view, 1 page view on the
// section's drawing layer, 2 normal view, 3 outline view) with their screen
// margins, and the program-wide option that wraps text to the window.
#pragma once

struct Document;
struct View;

// Switches every view of the document; the view stays on its page at the
// same offset when pages come or go. 1.
int SetViewMode(View* view, int mode);
// Gap between pages, space above the first and below the last page, and
// the margin left and right of the pages, by the document's mode.
void SetViewModeMargins(Document* doc);
int SwitchToNormalViewAtLeft(View* view);
// Asks whether to switch to normal view and switches when the answer is
// yes; false when declined or without a document.
bool AskSwitchToNormalView(View* view);
int ToggleWrapToWindow(View* view);
// Every document shown in normal or outline view is wrapped anew, once.
void RelayoutPageViews(int ignored);
// Normal and outline view number their pages as the printed pages: while
// those are not known, the view asks for them (its timer), and they are
// made when the timer comes (`MakeViewPrintedPages`), the document left
// alone meanwhile.
constexpr unsigned kPrintedPagesTimer = 1604;
void AskForPrintedPages(View* view);
void MakeViewPrintedPages(View* view);
