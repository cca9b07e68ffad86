/*
 * Lays out the header/footer pairs of a section: the frames are sized and placed in the page's
 * box, then the drawing objects that stand in the pair are sized, placed and given their text.
 * LayOutSectionHeaderFooters does this for the section's pairs and marks those with page-dependent
 * text. PrepareHeaderFooterForPage lays a marked pair again for the page at hand and widens the
 * margins to clear its frames. Work put off from one step to the next is carried by
 * kFrameMustBeSized on frames and by the pending flags on the objects' hosts.
 */
#include "layout/header_footer_layout.h"

#include <algorithm>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "layout/field_text_position.h"
#include "layout/inline_sizing_objects.h"
#include "layout/line_records.h"
#include "layout/page_refresh.h"
#include "layout/page_areas.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "layout/text_box_layout.h"
#include "drawing/draw_object.h"
#include "docstruct/header_footer_sets.h"

namespace {

constexpr uint32_t kSectionMirrors = 0x0080;
constexpr uint32_t kOptGutterMoves = 0x10000;

// A frame without the header flag is treated as a footer by the height and position code below.
bool IsHeader(const FrameObject* f) { return (f->flags & kObjectHeaderFrame) != 0; }

Section* SectionAt(Document* doc, int section) {
    if (section < 0 || section >= doc->sections.count) return nullptr;
    return &doc->sections.items[section];
}

HeaderFooterSet* PairAt(Document* doc, int section, int pairIndex) {
    Section* s = SectionAt(doc, section);
    if (!s || !s->frameSets || pairIndex < 0 || pairIndex >= s->frameSetCount) return nullptr;
    return &s->frameSets[pairIndex];
}

bool BoxOf(Document* doc, int section, int pageIndex, PageBox* box) {
    int32_t size[2] = {0, 0};
    if (!GetSectionPageArea(doc, section, pageIndex, 1, size, box->margins)) return false;
    box->width = size[0];
    box->height = size[1];
    return true;
}

// The frame laid out for the page: page-dependent text (page numbers)
// takes that page's values.
int SizeAndPlace(Document* doc, FrameObject* frame, const PageBox& box, int section, int pageIndex) {
    // Another layout may be running with its own position, so it is saved here and put back at the
    // end.
    int savedPage = 0, savedSection = 0;
    GetLayoutPosition(doc, &savedPage, &savedSection);
    SetLayoutPosition(doc, pageIndex, section);
    // The order matters: the page gives the limits, the content then gives the height within them,
    // and a footer's top is worked out from that height.
    InitFrameFromPage(doc, frame, box);
    SizeFrameToContent(doc, frame, nullptr, 0, 0);
    PositionHeaderFooterFrame(frame, box);
    SetLayoutPosition(doc, savedPage, savedSection);
    return 1;
}

FrameObject* FrameOf(InlineObject* object) {
    return object && object->type == kObjectFrame ? static_cast<FrameObject*>(object) : nullptr;
}

// Margins are indexed left, top, right, bottom, so 0 and 2 are the sides, 1 belongs to the header
// and 3 to the footer.
PageBoxWithMargins WithMargins(const PageBox& box) {
    return {0, 0, box.width, box.height, box.margins[0], box.margins[1], box.margins[2], box.margins[3]};
}

// Calls f(object, host) for each object of the section's header/footer
// layer that stands in the pair.
template <typename F>
void ForEachPairObject(Document* doc, int section, int pairIndex, F f) {
    Section* s = SectionAt(doc, section);
    DrawingPage* layer = s ? s->objectLayer : nullptr;
    if (!layer) return;
    for (int k = 0; k < layer->count; ++k) {
        DrawObject* object = layer->objects[k];
        InlineObject* host = object ? object->hostItem : nullptr;
        if (host && host->headerKind == pairIndex) f(object, host);
    }
}

// The order of the section's first paragraph: header and footer objects
// are registered under it.
int SectionAnchorOrder(Document* doc, int section) {
    // The body's first paragraph starts its section even without the section start flag; a later
    // one needs the flag.
    for (const Paragraph* p = doc->body.first; p; p = p->next)
        if (p->section == section && (p == doc->body.first || (p->flags & kParaSectionStart))) return p->order;
    return kNoAnchorOrder;
}

}  // namespace

// Places one object in the page box. References to a column or to the anchor are resolved in the
// pair's header or footer frame, as kHostInFooter tells. With other references, or when the pair
// lacks that frame, the anchor stays at 0 and the column is as wide as the page.
void PositionHeaderFooterObject(Document* doc, DrawObject* object, int section, int pairIndex,
                                const PageBoxWithMargins& box, bool rightHandPage) {
    InlineObject* host = object->hostItem;
    if (!host) return;
    // Section and pair packed into one number: section 3, pair 1 gives 7. LayOutHeaderFooterPair
    // writes the same number into the pair's frames.
    host->placementPage = int16_t(section * 2 + pairIndex);
    host->headerSection = int16_t(section);
    host->placementFlags |= kHostHeaderFooterPage;
    int anchorX = 0, anchorTop = 0, columnLeft = 0, columnWidth = box.right;
    const bool onFrame = host->horizontalSpec[1] == kRefColumn || host->horizontalSpec[1] == kRefAnchor ||
                         host->verticalSpec[1] == kRefColumn;
    HeaderFooterSet* pair = PairAt(doc, section, pairIndex);
    FrameObject* frame = onFrame && pair ? FrameOf((host->placementFlags & kHostInFooter) ? pair->footer : pair->header)
                                         : nullptr;
    if (frame) {
        // A page-dependent frame may still be waiting for its size, but its lines and height are
        // needed now. It is laid out for the pair's last page, and the flag stays set so that the
        // next refresh lays it out again.
        if (frame->placementFlags & kFrameMustBeSized) {
            PageBox page{box.right, box.bottom,
                         {int16_t(box.marginLeft), int16_t(box.marginTop), int16_t(box.marginRight),
                          int16_t(box.marginBottom)}};
            SizeAndPlace(doc, frame, page, section, pair->lastPage);
        }
        // The last laid, shown paragraph of the frame at or before the anchor.
        const Paragraph* anchor = nullptr;
        for (const Paragraph* p = frame->story ? frame->story->first : nullptr; p; p = p->next) {
            // Relies on paragraph orders rising through the story. With orders 4, 7 and 9 and an
            // anchor at 8, paragraph 7 is taken, or 4 when 7 is hidden or has no runs.
            if (p->order > host->placementParagraph) break;
            if (p->runCount > 0 && !(p->flags2 & kParaHidden)) anchor = p;
        }
        if (anchor) {
            // Line positions count from the frame, so the frame's own place is added to get page
            // coordinates.
            anchorTop = anchor->runs[0].lineTop + frame->y;
            anchorX = anchor->runs[0].leftBound + frame->x;
        }
        // The column is the inside of the frame: a width of 500 with 10 at both sides leaves 480,
        // starting 10 from the frame's left edge.
        columnLeft = frame->x + frame->innerDistances[0];
        columnWidth = frame->width - frame->innerDistances[0] - frame->innerDistances[2];
    }
    const PositionSpec h{host->horizontalSpec[0], host->horizontalSpec[1], host->horizontalSpec[2]};
    const PositionSpec v{host->verticalSpec[0], host->verticalSpec[1], host->verticalSpec[2]};
    const int x = GetHorizontalObjectPosition(box, rightHandPage, h, host->width, anchorX, 0, columnLeft, columnWidth);
    const int y = GetVerticalObjectPosition(box, v, host->height, anchorTop);
    MoveObjectItems(object, x, y);
    host->x = x;
    host->y = y;
}

// The most an automatic height may reach: a third of the page, or the margin less the frame's
// distance from the page edge if that is more. For a page 1200 high, a top margin of 300 and a
// distance of 100 give 400 (the room is 200); a margin of 700 gives 600.
int MaxHeaderFooterHeight(const FrameObject* frame, const PageBox& box) {
    const int third = box.height / 3;
    const int room = IsHeader(frame) ? box.margins[1] - frame->wrapDistances[1] : box.margins[3] - frame->wrapDistances[3];
    return std::max(third, room);
}

// Sets the width and the height limits that SizeFrameToContent works within; it does not measure
// the content, so the final height is not known after this call.
void InitFrameFromPage(Document* doc, FrameObject* frame, const PageBox& box) {
    frame->rotation = 0;
    const int sides = box.margins[0] + box.margins[2];
    if (frame->flags & kObjectNote) {
        const int width = box.width - sides;
        frame->maxWidth = frame->minWidth = frame->frameWidth = width;
        // Notes get up to three quarters of the height between the margins: a page of 1200 with
        // 100 above and below allows 750.
        frame->maxHeight = (box.height - box.margins[1] - box.margins[3]) * 3 / 4;
        int minimum = 0;
        // With two or more paragraphs the note is at least one line high, measured by starting a
        // line with a space in the first paragraph's mark format. With a single paragraph the
        // minimum stays 0.
        if (frame->story && frame->story->first && frame->story->first->next) {
            const ParaFormat* pf = GetParagraphFormat(doc, frame->story->first);
            int ascent = 0, descent = 0;
            LineRecord probe{};
            StartLineRecord(doc, frame->story->first, pf->markFormat < 0 ? 0 : pf->markFormat, L' ', 0, &probe);
            ascent = probe.ascent;
            descent = probe.descent;
            minimum = ascent + descent;
        }
        frame->minHeight = minimum;
        frame->frameFlags = kFrameSizeAutoHeight;
        return;
    }
    // An automatic width starts from the whole page, and PositionHeaderFooterFrame puts such a
    // frame at x 0 to match.
    const int width = (frame->frameFlags & kFrameSizeAutoWidth) ? box.width : box.width - sides;
    frame->maxWidth = frame->minWidth = frame->frameWidth = width;
    if (frame->frameFlags & kFrameSizeAutoHeight) {
        frame->maxHeight = MaxHeaderFooterHeight(frame, box);
        // The wanted least height is held within the maximum: 500 wanted with 400 allowed gives
        // 400. Without the least-height flag the minimum is 0.
        frame->minHeight = (frame->frameFlags & kFrameSizeLeastHeight) ? std::clamp(int(frame->minHeight), 0, int(frame->maxHeight)) : 0;
    } else {
        // A fixed height closes both limits on the same value, so the content cannot change it.
        frame->minHeight = frame->maxHeight = frame->frameHeight;
    }
}

// To be called after sizing, since a footer is placed from the bottom up: on a page 1200 high, a
// distance of 60 and a height of 100 put it at 1040.
void PositionHeaderFooterFrame(FrameObject* frame, const PageBox& box) {
    frame->x = (frame->frameFlags & kFrameSizeAutoWidth) ? 0 : box.margins[0];
    if (IsHeader(frame)) frame->y = frame->wrapDistances[1];
    else frame->y = box.height - frame->wrapDistances[3] - frame->height;
}

namespace {

// The story or a table or frame in it shows a page-dependent field.
bool ShowsPageFields(Document* doc, const Story* story, int depth) {
    // Frames and table cells each add one level; anything nested deeper than 8 counts as showing
    // no page field, which also bounds the recursion.
    if (!story || depth > 8) return false;
    for (const Paragraph* p = story->first; p; p = p->next) {
        const uint16_t* t = p->text;
        for (int pos = 0; t && pos < p->length;) {
            if (t[pos] == kEscField && pos + 2 < p->length && (GetFieldResultLineFlags(doc, t + pos) & kLinePageField))
                return true;
            if (t[pos] == kEscObject && pos + kObjectEscUnits <= p->length && t[pos + 1] == 0) {
                const InlineObject* object = ObjectFromHandle(doc, HandleAt(t + pos + 2));
                if (object && object->type == kObjectFrame &&
                    ShowsPageFields(doc, static_cast<const FrameObject*>(object)->story, depth + 1))
                    return true;
                const Table* table = object && object->type == kObjectTable
                                         ? static_cast<const TableObject*>(object)->table
                                         : nullptr;
                for (int r = 0; table && r < table->rowCount; ++r)
                    for (int c = 0; table->rows[r].cells && c < table->rows[r].cellCount; ++c) {
                        const TableCell& cell = table->rows[r].cells[c];
                        if ((cell.flags & kCellKindMask) == kCellHoldsStory &&
                            ShowsPageFields(doc, cell.story, depth + 1))
                            return true;
                    }
            }
            // Whole escapes are stepped over so that their payload is not read as text or as
            // another escape. The step is at least one unit, which keeps the loop moving.
            const int units = EscapeUnitsAt(t, pos);
            pos += units > 0 ? units : 1;
        }
    }
    return false;
}

}  // namespace

// The flag left by layout answers at once when set. Otherwise the story is searched, and the
// result is not stored, so the next call sees the text as it is then.
int StoryDependsOnPage(Document* doc, Story* story) {
    if (!story) return 0;
    if (story->layoutState[0] & kStoryDependsOnPage) return 1;
    // A page number in a table or frame of a header or footer counts too.
    return ShowsPageFields(doc, story, 0) ? 1 : 0;
}

// The full layout of a pair for one page. The per-page mark is cleared first and earned again, by
// a page-dependent frame or by an object with page text. A missing pair or page area counts as
// success, with nothing done.
int LayOutHeaderFooterPair(Document* doc, int section, int pairIndex, int pageIndex) {
    HeaderFooterSet* pair = PairAt(doc, section, pairIndex);
    PageBox box{};
    if (!pair || !BoxOf(doc, section, pageIndex, &box)) return 1;
    pair->flags &= uint16_t(~kPairRefreshPerPage);
    int ok = 1;
    for (InlineObject* object : {pair->header, pair->footer}) {
        FrameObject* frame = FrameOf(object);
        if (!frame) continue;
        frame->placementPage = int16_t(section * 2 + pairIndex);
        frame->flags &= uint16_t(~kFrameSizeChanged);
        if (StoryDependsOnPage(doc, frame->story)) {
            // Laid out anew for every page the pair serves.
            pair->flags |= kPairRefreshPerPage;
            // Sizing is put off here; RefreshHeaderFooterPair lays the frame out once the page it
            // serves is known.
            frame->placementFlags |= kFrameMustBeSized;
            continue;
        }
        ok &= SizeAndPlace(doc, frame, box, section, pageIndex);
        frame->placementFlags &= ~kFrameMustBeSized;
    }
    // Set before the objects are placed, because PositionHeaderFooterObject lays a waiting frame
    // out for this page.
    pair->lastPage = pageIndex;
    // The pair's drawing objects: sizes, places, then text boxes, those
    // laid after the others last.
    const PageBoxWithMargins page = WithMargins(box);
    // Page indexes count from 0, so index 0 is a right-hand page and index 1 a left-hand one.
    const bool right = (pageIndex & 1) == 0;
    const int order = SectionAnchorOrder(doc, section);
    ForEachPairObject(doc, section, pairIndex, [&](DrawObject* object, InlineObject* host) {
        ResizeTextBoxObject(doc, object, page);
        host->placementFlags &= ~kHostSizePending;
    });
    ForEachPairObject(doc, section, pairIndex, [&](DrawObject* object, InlineObject* host) {
        // An object that both grows and shows page text has no final size yet; it keeps its
        // pending flag until RefreshHeaderFooterPair places it.
        if ((host->placementFlags & (kTextBoxGrows | kTextBoxPageText)) == (kTextBoxGrows | kTextBoxPageText)) return;
        PositionHeaderFooterObject(doc, object, section, pairIndex, page, right);
        host->placementFlags &= ~kHostPositionPending;
    });
    for (int pass = 0; pass < 2; ++pass) {
        ForEachPairObject(doc, section, pairIndex, [&](DrawObject* object, InlineObject* host) {
            const uint32_t f = host->placementFlags;
            // Pass 0 takes boxes that grow without page text, and those that neither grow nor
            // carry kTextBoxAfterPage. Pass 1 takes the ones with kTextBoxAfterPage, so a growing
            // box with that flag and no page text is laid in both. A box that grows with page text
            // but lacks the flag is laid in neither and waits for a full refresh.
            const bool early = (f & (kTextBoxGrows | kTextBoxPageText)) == kTextBoxGrows ||
                               !(f & (kTextBoxGrows | kTextBoxAfterPage));
            if (pass == 0 ? !early : !(f & kTextBoxAfterPage)) return;
            LayOutObjectTextBoxes(doc, object, order);
            host->placementFlags &= ~kHostTextPending;
        });
    }
    ForEachPairObject(doc, section, pairIndex, [&](DrawObject*, InlineObject* host) {
        if (host->placementFlags & kTextBoxPageText) pair->flags |= kPairRefreshPerPage;
    });
    return ok;
}

// Fits a pair to another page with as little work as possible: a frame is laid again when its text
// depends on the page, when it has no laid text yet or when its sizing was put off. The pair's
// lastPage is not touched here; the callers set it.
int RefreshHeaderFooterPair(Document* doc, int section, int pairIndex, int pageIndex, int full) {
    HeaderFooterSet* pair = PairAt(doc, section, pairIndex);
    PageBox box{};
    if (!pair || !BoxOf(doc, section, pageIndex, &box)) return 1;
    const Section* s = SectionAt(doc, section);
    // When this holds, the margins can differ from page to page, so frames and objects with
    // unchanged text are still placed again, though not laid out.
    const bool gutterMoves =
        !(s->flags & kSectionMirrors) && s->gutter != 0 && (doc->compatibilityFlags & kOptGutterMoves);
    int ok = 1;
    for (InlineObject* object : {pair->header, pair->footer}) {
        FrameObject* frame = FrameOf(object);
        if (!frame) continue;
        Story* story = frame->story;
        const bool relay = StoryDependsOnPage(doc, story) || !story || story->areaCount == 0 ||
                           !story->areas[0].firstParagraph || (frame->placementFlags & kFrameMustBeSized);
        if (relay) {
            const int before = frame->height;
            ok &= SizeAndPlace(doc, frame, box, section, pageIndex);
            frame->placementFlags &= ~kFrameMustBeSized;
            // Raised when the new height differs from the one before; LayOutHeaderFooterPair
            // lowers it.
            if (frame->height != before) frame->flags |= kFrameSizeChanged;
        } else if (gutterMoves) {
            PositionHeaderFooterFrame(frame, box);
        }
    }
    // Objects that grow with their text or show page-dependent text follow
    // the page; with `full` their text boxes are laid again.
    const PageBoxWithMargins page = WithMargins(box);
    const bool right = (pageIndex & 1) == 0;
    bool resized = false;
    ForEachPairObject(doc, section, pairIndex, [&](DrawObject* object, InlineObject* host) {
        const uint32_t f = host->placementFlags;
        if (f & (kTextBoxGrows | kTextBoxPageText)) {
            const int32_t w = host->width, h = host->height;
            ResizeTextBoxObject(doc, object, page);
            // One object of a new size is enough: boxes laid after the others may have to follow
            // it below.
            resized = resized || w != host->width || h != host->height;
            PositionHeaderFooterObject(doc, object, section, pairIndex, page, right);
            host->placementFlags &= ~(kHostSizePending | kHostPositionPending);
        } else if (gutterMoves) {
            PositionHeaderFooterObject(doc, object, section, pairIndex, page, right);
        }
    });
    if (full) {
        const int order = SectionAnchorOrder(doc, section);
        ForEachPairObject(doc, section, pairIndex, [&](DrawObject* object, InlineObject* host) {
            const uint32_t f = host->placementFlags & (kTextBoxAfterPage | kTextBoxGrows | kTextBoxPageText);
            // Page text is always laid again, and so is a box with kTextBoxAfterPage that also
            // grows. A box with that flag alone is laid again when some object changed its size,
            // and one that merely grows is left as it is.
            const bool lay = (f == kTextBoxAfterPage && resized) || (f & kTextBoxPageText) ||
                             ((f & kTextBoxAfterPage) && f != kTextBoxAfterPage);
            if (lay) LayOutObjectTextBoxes(doc, object, order);
        });
    }
    return ok;
}

void RefreshHeaderFooterObjects(Document* doc, int section, int slot) {
    const HeaderFooterSet* pair = PairAt(doc, section, slot);
    if (!pair) return;
    for (InlineObject* object : {pair->header, pair->footer})
        if (FrameObject* frame = FrameOf(object)) RefreshAreaObjects(doc, frame->story, 0);
    ForEachPairObject(doc, section, slot, [&](DrawObject*, InlineObject* host) { RefreshFrameAreas(host, doc); });
}

// An unmarked pair looks the same on the pages it serves, so it returns at once with lastPage
// unchanged. The refresh is not a full one: objects are sized and placed, but their text boxes are
// not laid again from here.
int RefreshMarkedHeaderFooter(Document* doc, HeaderFooterSet* pair, int section, int pairIndex, int pageIndex) {
    if (!pair || !(pair->flags & kPairRefreshPerPage)) return 1;
    const int ok = RefreshHeaderFooterPair(doc, section, pairIndex, pageIndex, 0);
    pair->lastPage = pageIndex;
    return ok;
}

void LayOutSectionHeaderFooters(LayoutContext* c) {
    Document* doc = c->doc;
    const Section* s = SectionAt(doc, c->sectionIndex);
    if (!s || c->story != &doc->body) return;
    // Pair i is laid for the i-th page of the section: with first page 4, pair 0 gets page 4 and
    // pair 1 page 5, so the two are placed for opposite sides.
    for (int i = 0; i < s->frameSetCount; ++i) LayOutHeaderFooterPair(doc, c->sectionIndex, i, c->sectionFirstPage + i);
}

// Raises the page's top and bottom margins where the header or footer reaches further into the
// page; they are never made smaller. Without a section, pair or page area they stay as given.
void PrepareHeaderFooterForPage(Document* doc, int section, int pageIndex, int16_t margins[4]) {
    const Section* s = SectionAt(doc, section);
    if (!s) return;
    // A title page shows no header or footer.
    if (s->titlePage > 0 && pageIndex == s->firstPage) return;
    int odd = 0;
    HeaderFooterSet* pair = GetHeaderFooterPair(doc, section, pageIndex, pageIndex, &odd);
    if (!pair) return;
    // Comes before the frames are read, since a refresh for this page can change their heights.
    RefreshMarkedHeaderFooter(doc, pair, section, odd, pageIndex);
    int32_t size[2] = {0, 0};
    int16_t unused[4];
    if (!GetSectionPageArea(doc, section, pageIndex, 1, size, unused)) return;
    // A header at 100 that is 250 high turns a top margin of 300 into 350. On a page 1200 high, a
    // footer starting at 850 likewise asks for 350 at the bottom.
    if (const FrameObject* h = FrameOf(pair->header))
        margins[1] = int16_t(std::max<int>(margins[1], h->y + h->height));
    if (const FrameObject* f = FrameOf(pair->footer))
        margins[3] = int16_t(std::max<int>(margins[3], size[1] - f->y));
}
