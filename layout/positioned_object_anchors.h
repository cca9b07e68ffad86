// Drawing objects of the body's page layer anchored to a page or to a
// paragraph: placed as the lines that anchor them are laid, and, when a
// newly placed object lands on text already laid on the page, the page is
// laid again with the object in place.
#pragma once
#include <cstdint>

#include "layout/layout_status.h"

struct Document;
struct InlineObject;
struct LayoutContext;
struct PageBoxWithMargins;
class DrawObject;

// Placement flags of a host item.
constexpr uint32_t kHostSizePending = 0x0001;
constexpr uint32_t kHostPositionPending = 0x0002;
constexpr uint32_t kHostTextPending = 0x0004;
constexpr uint32_t kHostPlacedThisPass = 0x0008;
constexpr uint32_t kHostHeaderFooterPage = 0x0010;
// A shape of a section's first-page header (or, with kHostInFooter, its
// footer), which is a text box of the body: anchored to a paragraph
// (kRefColumn), it stands by the box's paragraph whose index is kept in
// headerKind, as the box is laid out.
constexpr uint32_t kHostByFirstPageBox = 0x0020;
constexpr uint32_t kHostPageAnchored = 0x0040;
constexpr uint32_t kHostInFooter = 0x0080;
constexpr uint32_t kHostHidden = 0x0400;
constexpr uint32_t kTextBoxAfterPage = 0x1000;
constexpr uint32_t kTextBoxGrows = 0x2000;
constexpr uint32_t kTextBoxPageText = 0x4000;
constexpr uint32_t kHostCopiedToItems = 0x6010;
constexpr uint32_t kHostAllPending = kHostSizePending | kHostPositionPending | kHostTextPending;
// How the text wraps around the object (the placement flags' bits 8 and
// 9): above and below it, around its box, around its outline.
constexpr uint16_t kWrapTopBottom = 0x0100;
constexpr uint16_t kWrapSquare = 0x0200;
constexpr uint16_t kWrapTight = 0x0300;
constexpr int kNoAnchorOrder = 32767;

// Line marks of the records that anchor objects.
constexpr uint32_t kLineAnchorsHandled = 0x4000000;
constexpr uint32_t kLineObjectsDeferred = 0x8000000;
constexpr uint32_t kLineNotesDeferred = 0x10000000;

// Page-anchored objects and collision restarts belong to the page views.
bool PageObjectsEnabled(const Document* doc);

// True when a paragraph-anchored object has the order; next gets the
// smallest larger anchor order (32767 for none).
bool FindObjectsAnchoredAt(Document* doc, int order, int* next);
// Page-anchored objects whose page is at least firstPage (none when it is
// negative) and paragraph-anchored objects whose order is at least
// firstOrder.
void SetObjectFlagsFrom(Document* doc, int firstPage, int firstOrder, uint32_t set, uint32_t clear);
// The same objects hidden until they are placed again (while the layout
// state hides pending objects; objects always shown stay).
void HideObjectsFrom(Document* doc, int firstPage, int firstOrder);
void HideObjectsAnchoredAt(Document* doc, int order);
// The highest page of the page-anchored objects still waiting, -1 for none.
int LastPendingObjectPage(LayoutContext* c);

// The page's page-anchored objects (line -1) or those of the line's
// paragraph are sized and placed; true when one that was placed wraps text.
bool PositionAnchoredObjects(LayoutContext* c, int line, bool notes);
void PositionObjectOnLine(LayoutContext* c, DrawObject* object, InlineObject* host, int anchorX, int anchorTop);
// Shifts the host items of the object (and of a group's members) to the
// new place, giving them the object's page and its copied bits.
void MoveObjectItems(DrawObject* object, int x, int y);
// The page's edges and margins as the position rules take them.
PageBoxWithMargins CurrentPageBox(const LayoutContext* c);

// The objects anchored in the lines [first, end) are placed; kRestart
// when one lands on lines laid above it (the page was rolled back).
LayoutStatus ProcessLineAnchors(LayoutContext* c, int first, int end, int force);
// A line without text (a table's line) places its objects at y.
LayoutStatus PlaceAnchorsOfEmptyLine(LayoutContext* c, int line, int y);
// True when an object placed in this pass crosses a laid line of the page.
bool LinesCollideWithPlacedItems(LayoutContext* c, int end);

// Commits the placements of the page pass (clears 0x0008).
void ClearTentativeMarks(LayoutContext* c);
// Placements of the pass are taken back: their objects wait again.
void ReleaseTentativePlacements(LayoutContext* c);
// From line k on: the marks go and the objects anchored there that this
// page placed are flagged for placing again; true when one was.
bool MarkLineItemsForReplacement(LayoutContext* c, int k);
// A new page or a page laid again (kinds 1 and 3): the objects anchored to
// it or later, or from the first line's paragraph on, wait for their place;
// then the page's own objects are placed.
void ResetObjectsForPage(LayoutContext* c);
int PageHasAnchoredObject(LayoutContext* c);
// The lowest bottom edge of the objects placed on the page being laid out
// (0 for none), in the page's coordinates.
int LowestObjectOnPage(LayoutContext* c);
int TextAreaCoveredByObject(LayoutContext* c);
