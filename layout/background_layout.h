// Keeping the views of a document in step with its layout: repainting
// after a change (restarting the layout where the change asks for it), and
// completing the body's layout in the background, a 20 ms slice per idle
// message, stopping early at a key press.
#pragma once
#include <cstdint>

struct Document;
struct LayoutContext;

// Change bits that restart the layout from the beginning.
constexpr int32_t kChangeRelayoutAll = 0x40000000;
constexpr int32_t kChangeRestart = 0x20000000;
constexpr int32_t kChangeFonts = 0x1000;
constexpr int32_t kChangeNoPageRefPasses = 0x8000000;
constexpr uint32_t kBackgroundSliceMs = 20;

// What the last layout met (the document's layoutMet): data fields.
constexpr uint32_t kLayoutMetDataFields = 0x00000001;

// 1 when the change bits ask for a layout from the beginning: always for
// kChangeRelayoutAll and kChangeRestart, for the other kinds of change when
// the last layout met their kind of content. Cached fonts are dropped for
// kChangeFonts, the data fields loaded again for a new data record, and
// kChangeRestart brings every field up to date (the named objects listed
// again) before the layout from the start.
int ApplyLayoutChanges(Document* doc, int32_t changes);
// Restarts the layout when the changes ask for it (its completion goes on
// in idle time) and repaints every view; negative changes also update the
// scroll bars.
void RepaintDocumentViews(Document* doc, int32_t changes);
// The same, laying the body out completely now (again while page-number
// references change their texts, at most five passes) and painting at
// once. Refused (0) while a layout run is in progress; 1 otherwise.
int RepaintDocumentViewsNow(Document* doc, int32_t changes);
// Runs the main layout for one slice; 1 while idle calls are still wanted.
// A document whose layout is complete lets another one's run go on.
int BackgroundLayoutSlice(Document* doc);
// Every view of the document repaints from page n down.
void InvalidateViewsFromPage(Document* doc, int n);
// The layout restarts at page n (page 0 for a page not laid out).
void RelayoutFromPage(Document* doc, int n);
// The restart of the layout at page n after page-number references changed
// their texts: the pages stored after n are kept aside, to be taken back
// where the layout run comes out as before (KeepStoredPagesAfter).
void RestartLayoutForPageRefs(Document* doc, int n);
// After the main run stored a body page: 1 when it ends where its kept page
// ended, with the same state carried on, and no text after it was laid
// differently; the kept pages after it are then the document's again and
// the run ends. 0 (nothing changed) otherwise.
int KeepStoredPagesAfter(LayoutContext* c);
// Any other restart of the document's layout: the kept pages are dropped.
void ForgetKeptPages(const Document* doc);
