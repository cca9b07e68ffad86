/*
 * Places the objects anchored to pages or paragraphs of the body while a page is laid out, and has
 * the page laid again when a wrapping object lands on lines already set. The state lives in each
 * host's placementFlags: a pending host is positioned and marked as placed this pass, then either
 * keeps its place when the mark is cleared or becomes pending again. ResetObjectsForPage starts a
 * page by rebuilding its object list and placing the page's own objects; ProcessLineAnchors and
 * PlaceAnchorsOfEmptyLine then handle paragraph anchors by line. A deferred flag on the line
 * survives the restart and stops the same anchors from asking for another.
 */
#include "layout/positioned_object_anchors.h"

#include <algorithm>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "layout/line_placement.h"
#include "layout/line_records.h"
#include "layout/page_areas.h"
#include "layout/page_layout.h"
#include "layout/positioned_object_position.h"
#include "layout/text_box_layout.h"
#include "shapes/text_box_shape.h"

namespace {

// Tolerances for TextAreaCoveredByObject: with textTop at 1000, an object whose top is at 1067
// still covers the area, one at 1068 does not.
constexpr int kCoverSlackY = 67;
constexpr int kCoverSlackX = 150;
// Stands for a side without limit; the span from its negative to itself still fits a 32-bit int.
constexpr int kWholeWidth = 0x3FFFFFFF;

// A context without placesObjects is not counted as the body even when it lays out the body story,
// so the functions that ask this leave the objects alone.
bool IsBody(const LayoutContext* c) { return c->story == &c->doc->body && c->placesObjects; }

// Calls f(object, host) for every object of the body's page layer that has
// a host item.
template <typename F>
void ForEachLayerObject(Document* doc, F f) {
    DrawingPage* layer = doc ? doc->objectLayer : nullptr;
    if (!layer) return;
    for (int k = 0; k < layer->count; ++k) {
        DrawObject* object = layer->objects[k];
        if (object && object->hostItem) f(object, object->hostItem);
    }
}

// Calls f(object, host) for the objects that may be placed on the page
// being laid out: the page's list when it is known, else every object.
template <typename F>
void ForEachPageObject(LayoutContext* c, F f) {
    // The fallback visits objects of other pages too, so callbacks must test the placement page or
    // flags themselves.
    if (!c->pageObjectsKnown) return ForEachLayerObject(c->doc, f);
    for (int k = 0; k < c->pageObjectCount; ++k)
        if (DrawObject* object = c->pageObjects[k]; object->hostItem) f(object, object->hostItem);
}

void NotePlacedOnPage(LayoutContext* c, DrawObject* object) {
    if (!c->pageObjectsKnown) return;
    for (int k = 0; k < c->pageObjectCount; ++k)
        if (c->pageObjects[k] == object) return;
    if (c->pageObjectCount == kMaxPageObjects) {
        // A full list is given up rather than cut short: ForEachPageObject then walks the whole
        // layer and misses no object.
        c->pageObjectsKnown = 0;
        return;
    }
    c->pageObjects[c->pageObjectCount++] = object;
}

bool PageAnchored(const InlineObject* host) { return host->placementFlags & kHostPageAnchored; }

// An object anchored before the story's first paragraph (a frame that
// opens the document) stands with the first paragraph.
int AnchorOrder(const InlineObject* host) {
    // placementParagraph holds a page number for a page-anchored host and a paragraph order for
    // the others, so only the latter have a negative value raised to 0.
    return PageAnchored(host) || host->placementParagraph >= 0 ? host->placementParagraph : 0;
}

struct ItemMove {
    int dx, dy;
    int page;
    uint32_t bits;
};

int MoveItem(DrawObject*, InlineObject* item, void* user) {
    const auto* m = static_cast<const ItemMove*>(user);
    item->x += m->dx;
    item->y += m->dy;
    item->placementPage = int16_t(m->page);
    // The bits in kHostCopiedToItems are replaced, not merged: one that the host lacks is also
    // cleared on the item.
    item->placementFlags = (item->placementFlags & ~kHostCopiedToItems) | m->bits;
    return 1;
}

}  // namespace

bool PageObjectsEnabled(const Document* doc) { return FloatingObjectsShown(doc); }

// Besides the answer for this order, next receives the nearest later anchor, or kNoAnchorOrder
// when there is none. With anchors at 3, 7 and 9, asking for 3 gives true and 7; asking for 4
// gives false and 7.
bool FindObjectsAnchoredAt(Document* doc, int order, int* next) {
    bool found = false;
    int smallest = kNoAnchorOrder;
    ForEachLayerObject(doc, [&](DrawObject*, InlineObject* host) {
        if (PageAnchored(host)) return;
        const int a = AnchorOrder(host);
        if (a == order) found = true;
        else if (a > order && a < smallest) smallest = a;
    });
    if (next) *next = smallest;
    return found;
}

// Page-anchored hosts are compared with firstPage and the others with firstOrder; a negative
// firstPage leaves all page-anchored hosts untouched. Clearing comes before setting, so a bit in
// both masks ends up set.
void SetObjectFlagsFrom(Document* doc, int firstPage, int firstOrder, uint32_t set, uint32_t clear) {
    ForEachLayerObject(doc, [&](DrawObject*, InlineObject* host) {
        const bool from = PageAnchored(host) ? firstPage >= 0 && AnchorOrder(host) >= firstPage
                                             : AnchorOrder(host) >= firstOrder;
        if (from) host->placementFlags = (host->placementFlags & ~clear) | set;
    });
}

void HideObjectsFrom(Document* doc, int firstPage, int firstOrder) {
    // Objects whose places are thrown away are not shown at their old
    // places until the layout places them again.
    if (!(doc->layoutFlags & kStateHidesPendingObjects)) return;
    ForEachLayerObject(doc, [&](DrawObject* object, InlineObject* host) {
        if (object->alwaysShown) return;
        const bool from = PageAnchored(host) ? firstPage >= 0 && AnchorOrder(host) >= firstPage
                                             : AnchorOrder(host) >= firstOrder;
        if (from) host->placementFlags |= kHostHidden;
    });
}

// Unlike HideObjectsFrom, this asks neither the document's layout flags nor alwaysShown, and it
// never touches page-anchored objects.
void HideObjectsAnchoredAt(Document* doc, int order) {
    ForEachLayerObject(doc, [&](DrawObject*, InlineObject* host) {
        if (!PageAnchored(host) && AnchorOrder(host) == order) host->placementFlags |= kHostHidden;
    });
}

// For page-anchored hosts AnchorOrder is a page number, so the maximum is the last page that still
// has a visible object waiting. The result is -1 when there is none, and is capped at the last
// page that may be laid out.
int LastPendingObjectPage(LayoutContext* c) {
    int last = -1;
    if (!IsBody(c) || !PageObjectsEnabled(c->doc)) return last;
    ForEachLayerObject(c->doc, [&](DrawObject*, InlineObject* host) {
        if (PageAnchored(host) && (host->placementFlags & kHostPositionPending) && !(host->placementFlags & kHostHidden))
            last = std::max(last, AnchorOrder(host));
    });
    return std::min(last, kMaxLaidOutPages - 1);
}

PageBoxWithMargins CurrentPageBox(const LayoutContext* c) {
    return {0, 0, c->pageWidth, c->pageHeight, c->marginLeft, c->marginTop, c->marginRight, c->marginBottom};
}

void MoveObjectItems(DrawObject* object, int x, int y) {
    InlineObject* host = object->hostItem;
    if (!host) return;
    // The shift is worked out before the walk, since moving the items may change the host's own x
    // and y. A host at x 100 going to 250 shifts each item by 150, which keeps their places
    // relative to each other.
    ItemMove m{x - host->x, y - host->y, host->placementPage, host->placementFlags & kHostCopiedToItems};
    ForEachHostItemOf(object, MoveItem, &m);
    // The group's geometry follows from its items, so it is computed only after they have moved.
    object->ComputeGroupGeometry();
}

namespace {

// The top of the first-page box's paragraph that a shape of it stands by,
// once the box is placed; else the top the shape's own anchor gives.
int FirstPageBoxParagraphTop(Document* doc, const InlineObject* host, int anchorTop) {
    const uint32_t kind = (host->placementFlags & kHostInFooter) ? kAnchorFirstPageFooter : kAnchorFirstPageHeader;
    const FrameObject* frame = nullptr;
    ForEachLayerObject(doc, [&](DrawObject* object, InlineObject* boxHost) {
        const TextBoxShape* box = AsTextBox(object);
        if (!frame && box && (box->placement.anchor.flags & kind) && box->placement.anchor.section == host->headerSection &&
            !(boxHost->placementFlags & kHostPositionPending))
            frame = TextBoxFrame(object);
    });
    if (!frame || !frame->story) return anchorTop;
    const Paragraph* p = frame->story->first;
    // headerKind serves here as the number of paragraphs to step over: 0 stays on the first, 2
    // reaches the third.
    for (int i = 0; p && p->next && i < host->headerKind; ++i) p = p->next;
    // The box's last paragraph is never used; the loop also ends there when the box has too few
    // paragraphs. That case, and a paragraph without line runs, falls back to the anchor's own
    // top.
    if (!p || !p->next || p->runCount <= 0 || !p->runs) return anchorTop;
    return frame->y + p->runs[0].lineTop;
}

// A page's own objects are placed before any column: they take the text
// area as their column.
void PlaceObject(LayoutContext* c, DrawObject* object, InlineObject* host, int anchorX, int anchorTop, bool onLine) {
    NotePlacedOnPage(c, object);
    host->placementPage = int16_t(c->pageNumber);
    if ((host->placementFlags & kHostByFirstPageBox) && host->verticalSpec[1] == kRefColumn)
        anchorTop = FirstPageBoxParagraphTop(c->doc, host, anchorTop);
    // Must come after the search for the first-page box, which compares the box's section with the
    // value headerSection had until now.
    host->headerSection = int16_t(c->sectionIndex);
    const PageBoxWithMargins box = CurrentPageBox(c);
    const int columnLeft = onLine ? c->columnLeft[c->currentColumn] : c->textLeft;
    const int columnWidth = onLine ? c->columnWidth[c->currentColumn] : c->textWidth;
    const int rightIndent = onLine ? c->line.rightIndent : 0;
    const PositionSpec h{host->horizontalSpec[0], host->horizontalSpec[1], host->horizontalSpec[2]};
    const PositionSpec v{host->verticalSpec[0], host->verticalSpec[1], host->verticalSpec[2]};
    const int x = GetHorizontalObjectPosition(box, (c->pageNumber & 1) == 0, h, host->width, anchorX, rightIndent,
                                              columnLeft, columnWidth);
    const int y = GetVerticalObjectPosition(box, v, host->height, anchorTop);
    MoveObjectItems(object, x, y);
    // Set outright, so the host stands exactly at the computed place whether or not the walk over
    // the items included it.
    host->x = x;
    host->y = y;
}

}  // namespace

// The pending flag is neither tested nor cleared here, so the object is placed even if it already
// had a place.
void PositionObjectOnLine(LayoutContext* c, DrawObject* object, InlineObject* host, int anchorX, int anchorTop) {
    PlaceObject(c, object, host, anchorX, anchorTop, true);
}

// Sizes, fills and places the pending objects of one anchor: those of the line's paragraph, or for
// a negative line those anchored to the current page. Returns true only if an object placed now
// has a wrap kind, as only such an object can disturb lines already set.
bool PositionAnchoredObjects(LayoutContext* c, int line, bool notes) {
    (void)notes;
    Document* doc = c->doc;
    LineRecord zero{};
    const LineRecord* r = line < 0 ? &zero : PeekLayoutLine(c, line);
    if (!r || (line >= 0 && !r->paragraph)) return false;
    const int order = line < 0 ? -1 : r->paragraph->order;
    bool wraps = false;
    ForEachLayerObject(doc, [&](DrawObject* object, InlineObject* host) {
        if (line < 0 ? !PageAnchored(host) || AnchorOrder(host) != c->pageNumber
                     : PageAnchored(host) || AnchorOrder(host) != order)
            return;
        // A reference, so that each step below sees the flag changes made by the calls before it.
        uint32_t& f = host->placementFlags;
        // Read before PlaceObject stores the current page in the host, after which the test would
        // always fail.
        const bool elsewhere = host->placementPage != c->pageNumber;
        // Size comes first, then text, then position, because the position is computed from the
        // host's width and height.
        if ((f & kHostSizePending) || ((f & (kTextBoxGrows | kTextBoxPageText)) && elsewhere)) {
            ResizeTextBoxObject(doc, object, CurrentPageBox(c));
            f &= ~kHostSizePending;
        }
        // Boxes laid after the page's objects are placed wait for the page's end.
        if (((f & kHostTextPending) && !(f & kTextBoxAfterPage)) || ((f & kTextBoxPageText) && elsewhere)) {
            LayOutObjectTextBoxes(doc, object, line < 0 ? kNoAnchorOrder : order);
            f &= ~kHostTextPending;
        }
        if (f & kHostPositionPending) {
            PlaceObject(c, object, host, r->x, r->y - r->spaceBefore, line >= 0);
            f = (f & ~(kHostPositionPending | kHostHidden)) | kHostPlacedThisPass;
            if (GetObjectWrap(object, host).kind && !(f & kHostHidden)) wraps = true;
        }
    });
    return wraps;
}

// Tests the page's lines before end against the wrap boxes of objects still marked as placed this
// pass. Objects kept earlier carry no mark and are left out.
bool LinesCollideWithPlacedItems(LayoutContext* c, int end) {
    Document* doc = c->doc;
    if (!doc->objectLayer) return false;
    struct Box {
        int left, top, right, bottom;
    };
    Box boxes[16];
    int count = 0;
    bool many = false;
    ForEachPageObject(c, [&](DrawObject* object, InlineObject* host) {
        if (many || !(host->placementFlags & kHostPlacedThisPass)) return;
        int rect[4];
        const uint16_t wrap = GetPlacedWrapBox(c, object, rect);
        if (!wrap || (host->placementFlags & kHostHidden)) return;
        int left = rect[0], right = rect[2];
        if (wrap == kWrapTopBottom) {
            // Text may not stand beside a top-and-bottom object, so its box blocks the full width
            // and only the vertical overlap decides.
            left = -kWholeWidth;
            right = kWholeWidth;
        } else {
            WidenByWrapSide(c, GetObjectWrap(object, host).side, &left, &right);
        }
        if (count == 16) {
            many = true;
            return;
        }
        boxes[count++] = {left, rect[1], right, rect[3]};
    });
    // More objects placed at once than kept here: lay the page again.
    if (many) return true;
    if (count == 0) return false;
    for (int i = end - 1; i >= c->pageFirstLine; --i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r) break;
        if ((r->lineFlags & kLineMergedAway) || !r->paragraph) continue;
        // Only the low 12 bits of pageColumn are compared, so the page number is cut the same way:
        // page 4097 compares as 1.
        if ((r->pageColumn & 0x0FFF) != (c->pageNumber & 0x0FFF)) continue;
        const int top = r->y - r->spaceBefore, bottom = r->y + r->lineHeight + r->spaceAfter;
        int left = r->leftBound;
        // At a line start the indents are taken off again, so an object over the indent also
        // counts. A leftBound of 1000 with a left indent of 300 and a first-line indent of 200
        // gives 500.
        if (r->flags & kRecLineStart) {
            const ParaFormat* pf = GetParagraphFormat(doc, r->paragraph);
            left -= pf->leftIndent + ((r->lineFlags & kLineParaFirst) ? pf->firstLineIndent : 0);
        }
        const int right = r->x + r->width;
        for (int k = 0; k < count; ++k) {
            const Box& b = boxes[k];
            // The comparisons are strict: a box whose bottom is exactly the line's top does not
            // collide.
            if (b.bottom > top && b.top < bottom && b.right > left && b.left < right) return true;
        }
    }
    return false;
}

void ClearTentativeMarks(LayoutContext* c) {
    ForEachPageObject(c, [](DrawObject*, InlineObject* host) { host->placementFlags &= ~kHostPlacedThisPass; });
}

// The undoing counterpart of ClearTentativeMarks: the marked objects become pending and will be
// placed afresh, while clearing the marks alone keeps them where they are.
void ReleaseTentativePlacements(LayoutContext* c) {
    ForEachPageObject(c, [](DrawObject*, InlineObject* host) {
        if (host->placementFlags & kHostPlacedThisPass)
            host->placementFlags = (host->placementFlags & ~kHostPlacedThisPass) | kHostPositionPending;
    });
}

// Places the anchors of lines first to end - 1 and restarts the page at the first collision. A
// nonzero force keeps the objects without testing for one.
LayoutStatus ProcessLineAnchors(LayoutContext* c, int first, int end, int force) {
    if (!IsBody(c) || !c->doc->objectLayer) return LayoutStatus::kDone;
    const bool counts = PageObjectsEnabled(c->doc);
    // Past its restart limit a page keeps what this pass placed.
    if (!PageRestartsAllowed(c)) force = 1;
    for (int i = first; i < end; ++i) {
        LineRecord* r = PeekLayoutLine(c, i);
        if (!r) break;
        // This line's objects already caused a restart and keep their places. Counting the line as
        // handled prevents an endless cycle of placing and restarting.
        if (r->lineFlags & (kLineObjectsDeferred | kLineNotesDeferred)) {
            r->lineFlags = (r->lineFlags & ~(kLineObjectsDeferred | kLineNotesDeferred)) | kLineAnchorsHandled;
            ClearTentativeMarks(c);
        }
        if (!(r->lineFlags & kLineAnchoredObject) || (r->lineFlags & (kLineAnchorsHandled | kLineMergedAway))) continue;
        // The objects are placed even when floating objects are not shown; counts only keeps them
        // from restarting the page.
        const bool changed = PositionAnchoredObjects(c, i, false) && counts;
        if (changed && !force && LinesCollideWithPlacedItems(c, end)) {
            r->lineFlags |= kLineObjectsDeferred;
            return RestartPage(c, 2);
        }
        r->lineFlags |= kLineAnchorsHandled;
        // Without this, the collision test for the next anchor line would also include this line's
        // objects.
        ClearTentativeMarks(c);
    }
    return LayoutStatus::kDone;
}

LayoutStatus PlaceAnchorsOfEmptyLine(LayoutContext* c, int line, int y) {
    LineRecord* r = PeekLayoutLine(c, line);
    if (!IsBody(c) || !r || !(r->lineFlags & kLineAnchoredObject) || (r->lineFlags & kLineAnchorsHandled))
        return LayoutStatus::kDone;
    if (r->lineFlags & kLineObjectsDeferred) {
        r->lineFlags = (r->lineFlags & ~kLineObjectsDeferred) | kLineAnchorsHandled;
        ClearTentativeMarks(c);
        return LayoutStatus::kDone;
    }
    // An empty line has no position of its own yet, so the record is given one from the first
    // column and y. With spaceBefore at 0 the anchor's top is exactly y.
    const ParaFormat* pf = GetParagraphFormat(c->doc, r->paragraph);
    c->line.tabOrigin = c->columnLeft[0] - pf->leftIndent;
    r->leftBound = int16_t(c->line.tabOrigin);
    r->x = int16_t(c->line.tabOrigin);
    r->y = int16_t(y);
    r->spaceBefore = 0;
    const bool changed = PositionAnchoredObjects(c, line, true) && PageObjectsEnabled(c->doc);
    // The end is exclusive, so only the lines before the empty one are tested.
    if (changed && PageRestartsAllowed(c) && LinesCollideWithPlacedItems(c, line)) {
        r->lineFlags |= kLineObjectsDeferred;
        return RestartPage(c, 2);
    }
    r->lineFlags |= kLineAnchorsHandled;
    ClearTentativeMarks(c);
    return LayoutStatus::kDone;
}

// Marks the objects of the handled anchor lines from k on as placed this pass, so that
// ReleaseTentativePlacements can make them pending again. Returns whether any was marked.
bool MarkLineItemsForReplacement(LayoutContext* c, int k) {
    bool flagged = false;
    for (int i = k; i < c->lineCount; ++i) {
        LineRecord* r = PeekLayoutLine(c, i);
        if (!r) break;
        const bool handled = (r->lineFlags & kLineAnchoredObject) && (r->lineFlags & 0x1C000000);
        // Cleared on every line from k on, even where no object is marked, so the value tested
        // above has to be read first.
        r->lineFlags &= ~uint32_t(0x1C000000);
        if (!handled || !r->paragraph || !IsBody(c)) continue;
        const int order = r->paragraph->order;
        ForEachPageObject(c, [&](DrawObject*, InlineObject* host) {
            if (PageAnchored(host) || AnchorOrder(host) != order || host->placementPage != c->pageNumber) return;
            if (host->placementFlags & kHostPositionPending) return;
            host->placementFlags |= kHostPlacedThisPass;
            flagged = true;
        });
    }
    return flagged;
}

void ResetObjectsForPage(LayoutContext* c) {
    if (!IsBody(c) || !c->doc->objectLayer) return;
    const LineRecord* r = GetLayoutLine(c, c->pageFirstLine, 1);
    int order = kNoAnchorOrder + 1;
    // If the page's first line carries the anchor flag, its paragraph's objects are placed anew;
    // otherwise they keep their place. For a paragraph of order 12 the reset starts at 12 or at
    // 13.
    if (r && r->paragraph) order = r->paragraph->order + ((r->lineFlags & kLineAnchoredObject) ? 0 : 1);
    const int page = c->pageNumber;
    // The page's list is made anew: the objects that stay placed on it.
    c->pageObjectCount = 0;
    // Set before the walk, because NotePlacedOnPage adds nothing while the list is unknown.
    c->pageObjectsKnown = 1;
    ForEachLayerObject(c->doc, [&](DrawObject* object, InlineObject* host) {
        const bool from = PageAnchored(host) ? AnchorOrder(host) >= page : AnchorOrder(host) >= order;
        if (from) host->placementFlags = (host->placementFlags & ~kHostPlacedThisPass) | kHostPositionPending;
        else if (host->placementPage == page && !(host->placementFlags & kHostPositionPending))
            NotePlacedOnPage(c, object);
    });
    // The page's own objects are placed before any line is laid, so no collision test is needed
    // and the result is dropped.
    if (PageObjectsEnabled(c->doc)) (void)PositionAnchoredObjects(c, -1, false);
}

// Returns 0 when no placed, visible object is on the page, the same as for a context that is not
// the body.
int LowestObjectOnPage(LayoutContext* c) {
    if (!IsBody(c)) return 0;
    int bottom = 0;
    ForEachPageObject(c, [&](DrawObject*, InlineObject* host) {
        if (host->placementPage != c->pageNumber || (host->flags & kObjectHiddenHost)) return;
        if (host->placementFlags & (kHostPositionPending | kHostHidden)) return;
        bottom = std::max(bottom, int(host->y + host->height));
    });
    return bottom;
}

int PageHasAnchoredObject(LayoutContext* c) {
    if (!IsBody(c)) return 0;
    int found = 0;
    ForEachLayerObject(c->doc, [&](DrawObject*, InlineObject* host) {
        if (PageAnchored(host) && AnchorOrder(host) == c->pageNumber && !(host->placementFlags & kHostPositionPending))
            found = 1;
    });
    return found;
}

// A single object has to cover the whole area; two that cover half each do not count.
int TextAreaCoveredByObject(LayoutContext* c) {
    if (!IsBody(c)) return 0;
    int covered = 0;
    ForEachLayerObject(c->doc, [&](DrawObject* object, InlineObject* host) {
        if (!PageAnchored(host) || AnchorOrder(host) != c->pageNumber) return;
        if (host->placementFlags & (kHostPositionPending | kHostHidden)) return;
        const uint16_t wrap = GetObjectWrap(object, host).kind;
        if (wrap != kWrapTopBottom && wrap != kWrapSquare) return;
        if (host->y <= c->textTop + kCoverSlackY && host->y + host->height >= c->textBottom - kCoverSlackY &&
            host->x <= c->textLeft + kCoverSlackX && host->x + host->width >= c->textRight - kCoverSlackX)
            covered = 1;
    });
    return covered;
}
