/*
 * Converts between an object's rectangle and its anchor record, and keeps the record in step with
 * the text. AnchorFromRect takes the body or the header/footer path; unless the anchor is fixed or
 * tied to a page only, NearestAnchorLine picks its paragraph, and SetAxis then expresses each
 * direction against the page, the margin or that paragraph. With keep, a changed paragraph offset
 * is stored as absolute and flagged pending, and ResolvePendingOffsets turns it back into a
 * paragraph offset after layout. The search and the resolving share the last line found, so the
 * order of these calls matters.
 */
#include "drawing/text_host/drawing_anchors.h"

#include <algorithm>
#include <cstdlib>

#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "drawing/text_host/drawing_host_context.h"
#include "docstruct/header_footer_sets.h"
#include "docstruct/inline_object.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "drawing/host/drawing_host.h"

namespace {

// The line NearestAnchorLine found last, for ResolvePendingOffsets.
struct RememberedLine {
    const Document* doc = nullptr;
    int32_t paragraph = -1;
    int32_t left = -1;
    int32_t top = -1;
};
// Each NearestAnchorLine call overwrites this, and one that finds nothing leaves paragraph at -1,
// which ResolvePendingOffsets takes as nothing remembered. The edges are relative to the story,
// without the position of a header or footer frame.
RememberedLine gRemembered;

const Section* SectionAt(const Document* doc, int index) {
    return doc && index >= 0 && index < doc->sections.count ? &doc->sections.items[index] : nullptr;
}

const StoryArea* AreaOf(const Story* story, int page) {
    return story && page >= 0 && page < story->areaCount ? &story->areas[page] : nullptr;
}

int32_t BodyHeightAbove(const Document* doc, int page) {
    int32_t y = 0;
    // Pages past the laid-out areas add nothing, so such a page lands at the bottom of the column.
    // With heights 100 and 120, page 1 starts at 100 and page 2 at 220.
    for (int i = 0; i < page && i < doc->body.areaCount; ++i) y += doc->body.areas[i].height;
    return y;
}

// The left edge and top of a paragraph's first line.
bool FirstLineOf(const Paragraph* p, int32_t* left, int32_t* top) {
    // Without runs there is no line to measure from; the outputs then keep the values the caller
    // gave them.
    if (!p || p->runCount == 0 || !p->runs) return false;
    *left = p->runs[0].leftBound;
    *top = p->runs[0].lineTop;
    return true;
}

// The frame of a header/footer set the anchor is tied to: its footer with
// footer set, else its header; null when the set or the frame is missing.
FrameObject* SetFrame(const Section* s, int set, bool footer) {
    if (!s || !s->frameSets || set < 0 || set >= s->frameSetCount) return nullptr;
    const HeaderFooterSet& hf = s->frameSets[set];
    InlineObject* frame = footer ? hf.footer : hf.header;
    // The cast holds only for frames, so an item of another type counts as missing.
    return frame && frame->type == kObjectFrame ? static_cast<FrameObject*>(frame) : nullptr;
}

// Ties the anchor to a page instead of a paragraph. The paragraph field then holds the page
// number, so code that reads it as a paragraph index has to test kAnchorPageOnly first. A
// reference to the paragraph falls back to the page, as there is no line left to measure from.
void MakePageAnchor(ObjectAnchor* a, int page) {
    a->flags |= kAnchorPageOnly;
    a->paragraph = int16_t(page);
    a->line = 0;
    if (a->horizontalReference > 1) a->horizontalReference = 0;
    if (a->verticalReference > 1) a->verticalReference = 0;
}

// One direction of an anchor against its references: the page (0), the
// margin (1) or the anchor paragraph's first line (2, when it exists); with
// keep, a changed offset from the paragraph becomes absolute and pending.
struct Axis {
    int32_t* mode;
    int32_t* reference;
    int32_t* offset;
    // Position, margin and line must share one origin, the top left of the page; the header/footer
    // path therefore adds the frame's position to the line before passing it.
    int32_t at, margin;
    bool lineKnown;
    int32_t line;
    uint32_t pendingFlag;
};

// Picks the offset so that the reference's origin plus the offset gives the position again. For a
// position of 500, a margin of 120 and a line at 200, reference 1 stores 380 and reference 2
// stores 300. Any other reference, or 2 without a known line, becomes 0 and stores 500.
void SetAxis(ObjectAnchor* a, const Axis& axis, int32_t oldOffset, bool paragraphChanged, int keep) {
    *axis.mode = 0;
    switch (*axis.reference) {
    case 1: *axis.offset = axis.at - axis.margin; return;
    case 2:
        if (axis.lineKnown) {
            *axis.offset = axis.at - axis.line;
            // With a line at 200, a move that changes the offset from 300 to 340 is stored as 540
            // from the page and marked pending. An unchanged offset from the same paragraph keeps
            // reference 2 and needs no later pass.
            if (keep && (*axis.offset != oldOffset || paragraphChanged)) {
                *axis.reference = 0;
                *axis.offset = axis.at;
                a->flags |= axis.pendingFlag;
            }
            return;
        }
        break;
    default: break;
    }
    *axis.reference = 0;
    *axis.offset = axis.at;
}

int HeaderFooterAnchorFromRect(Document* doc, const RECT& r, ObjectAnchor* a, int keep) {
    const Section* s = SectionAt(doc, a->section);
    if (!s) return 0;
    const int16_t oldParagraph = a->paragraph;
    const int32_t oldH = a->horizontalOffset, oldV = a->verticalOffset;
    const int32_t half = (r.bottom - r.top + 1) / 2;
    a->page = 0;
    a->x = r.left;
    a->y = r.top;
    a->width = r.right - r.left;
    a->height = r.bottom - r.top;
    // The object's middle decides the set. With a page height of 1000, a top of 960 and a height
    // of 100, half is 50 and 1010 falls into the second set; y becomes -40, so an anchor's y can
    // be negative.
    if (r.top + half >= s->pageHeight) {
        a->page = 1;
        a->y -= s->pageHeight;
    }
    FrameObject* frame = nullptr;
    if (a->flags & kAnchorFixed) {
        frame = SetFrame(s, a->page, (a->flags & kAnchorInFooter) != 0);
        if (!frame) {
            // A fixed anchor whose frame is missing cannot be measured from a paragraph, so it
            // falls back to the margins.
            if (a->horizontalReference >= 2) a->horizontalReference = 1;
            if (a->verticalReference == 2) a->verticalReference = 1;
        }
    } else {
        FrameObject* header = SetFrame(s, a->page, false);
        FrameObject* footer = SetFrame(s, a->page, true);
        // The footer wins when there is no header or when the object's top is at or below the
        // footer's top; otherwise the header is taken, even if it is missing.
        const bool useFooter = footer && (!header || a->y >= footer->y);
        frame = useFooter ? footer : header;
        a->flags = useFooter ? (a->flags | kAnchorInFooter) : (a->flags & ~kAnchorInFooter);
        a->paragraph = 0;
        if (frame && frame->story) {
            int line = 0;
            // Lines are stored relative to the frame, so the frame's position is subtracted for
            // the search and added back through ox and oy below. If no line is found, paragraph 0
            // is used.
            const int p = NearestAnchorLine(doc, {frame->story, 0, a->x - frame->x, a->y - frame->y}, nullptr, &line);
            a->paragraph = int16_t(p < 0 ? 0 : p);
            a->line = int16_t(line);
        }
    }
    const int32_t ox = frame ? frame->x : 0, oy = frame ? frame->y : 0;
    int32_t left = 0, top = 0;
    const bool known =
        frame && frame->story && FirstLineOf(ParagraphAtIndex(frame->story, a->paragraph), &left, &top);
    const bool changed = a->paragraph != oldParagraph;
    SetAxis(a, {&a->horizontalMode, &a->horizontalReference, &a->horizontalOffset, a->x, s->marginLeft, known,
                left + ox, kAnchorPendingHorizontal},
            oldH, changed, frame ? keep : 0);
    SetAxis(a, {&a->verticalMode, &a->verticalReference, &a->verticalOffset, a->y, s->marginTop, known, top + oy,
                kAnchorPendingVertical},
            oldV, changed, frame ? keep : 0);
    return 1;
}

int BodyAnchorFromRect(Document* doc, const RECT& r, ObjectAnchor* a, int keep) {
    const int32_t half = (r.bottom - r.top + 1) / 2;
    // The page is the one holding the middle of the object's upper half.
    PagePosition p;
    if (!DocPointToPagePosition(doc, {r.left, r.top + half}, &p)) return 0;
    // Goes back from the probed point to the object's top, which may lie above the page. If page 1
    // starts at 1000, a top of 980 with height 100 is probed at 1030, giving y 30 and then -20.
    p.y -= half;
    // SetAxis compares the new state with these values, so they are read before the anchor is
    // rewritten.
    const int16_t oldParagraph = a->paragraph;
    const int32_t oldH = a->horizontalOffset, oldV = a->verticalOffset;
    a->page = int16_t(p.page);
    a->x = p.x;
    a->y = p.y;
    a->width = r.right - r.left;
    a->height = r.bottom - r.top;
    const StoryArea& area = doc->body.areas[p.page];
    if ((a->flags & kAnchorPageOnly) || !area.firstParagraph) {
        MakePageAnchor(a, p.page);
    } else if (!(a->flags & kAnchorFixed)) {
        int line = 0;
        const int paragraph = NearestAnchorLine(doc, p, nullptr, &line);
        if (paragraph < 0) {
            // This is also reached on a page filled by the tail of one long paragraph, where no
            // paragraph starts.
            MakePageAnchor(a, p.page);
        } else {
            a->paragraph = int16_t(paragraph);
            a->line = int16_t(line);
        }
    }
    int32_t left = 0, top = 0;
    const bool known =
        !(a->flags & kAnchorPageOnly) && FirstLineOf(ParagraphAtIndex(&doc->body, a->paragraph), &left, &top);
    const bool changed = a->paragraph != oldParagraph;
    SetAxis(a, {&a->horizontalMode, &a->horizontalReference, &a->horizontalOffset, a->x, area.insets[0], known, left,
                kAnchorPendingHorizontal},
            oldH, changed, keep);
    SetAxis(a, {&a->verticalMode, &a->verticalReference, &a->verticalOffset, a->y, area.insets[1], known, top,
                kAnchorPendingVertical},
            oldV, changed, keep);
    return 1;
}

// The candidate lines of NearestAnchorLine: the nearest line whose band
// holds the point, else the nearest top-left corner.
struct LineChoice {
    const Paragraph* paragraph = nullptr;
    int line = 0;
    int64_t distance = 0;
    void Offer(const Paragraph* p, int n, int64_t d) {
        // An equal distance does not replace the earlier offer, so of two equally near lines the
        // one first in the story wins.
        if (paragraph && d >= distance) return;
        paragraph = p;
        line = n;
        distance = d;
    }
};

// The layer whose anchors a story's paragraphs tie, with the kind of
// anchor they are: the body, or one story of a section's header/footer set.
struct AnchorLayer {
    DrawingPage* page = nullptr;
    bool headerFooter = false;
    int section = 0, set = 0;
    bool footer = false;
};

// Searches the frames of every section for the story, and the first match wins. A story found
// nowhere yields a null page, on which AdjustObjectAnchorsForParagraphs gives up.
AnchorLayer LayerOfStory(const Document* doc, const Story* story) {
    AnchorLayer layer;
    if (story == &doc->body) {
        layer.page = doc->objectLayer;
        return layer;
    }
    for (int s = 0; s < doc->sections.count; ++s) {
        const Section& section = doc->sections.items[s];
        for (int i = 0; i < section.frameSetCount && section.frameSets; ++i)
            for (int f = 0; f < 2; ++f) {
                const FrameObject* frame = SetFrame(&section, i, f == 1);
                if (frame && frame->story == story) return {section.objectLayer, true, s, i, f == 1};
            }
    }
    return layer;
}

// Page-only anchors are never tied, since their paragraph field is a page number that must not
// shift with the text. The section is not compared here; the caller does that for header/footer
// layers.
bool TiedToLayer(const ObjectAnchor& a, const AnchorLayer& layer) {
    if (a.flags & kAnchorPageOnly) return false;
    if (!layer.headerFooter) return !(a.flags & kAnchorHeaderFooter);
    return (a.flags & kAnchorHeaderFooter) && a.page == layer.set && ((a.flags & kAnchorInFooter) != 0) == layer.footer;
}

template <class Visit>
void ForEachAnchor(DrawingPage* page, Visit visit) {
    for (int32_t i = 0; i < DrawingPageObjectCount(page); ++i)
        if (DrawObject* o = DrawingPageObjectAt(page, i))
            if (ObjectAnchor* a = AnchorOfItemData(o->hostItemData)) visit(a);
}

}  // namespace

int PagePositionToDocPoint(const Document* doc, int layerSection, const PagePosition& position, POINT* out) {
    out->x = position.x;
    if (layerSection < 0) {
        out->y = BodyHeightAbove(doc, position.page) + position.y;
        return 1;
    }
    const Section* s = SectionAt(doc, layerSection);
    if (!s) return 0;
    // The layer shows the section's header/footer page, the second set one
    // page height below the first when odd and even pages differ.
    const bool alternating = (s->flags & kSectionFacingPages) != 0;
    int first = s->firstPage;
    if (doc->viewMode != 1) first += s->titlePage > 0 ? s->titlePage : 0;
    // Pages before the first one that shows this layer have no place on it and get y -1. Outside
    // view mode 1, title pages push that first page back.
    if (position.page < first) {
        out->y = -1;
    } else if (position.page < doc->pageCount && doc->pages[position.page].section != layerSection) {
        // A page of another section is put just below the layer's one or two pages.
        out->y = alternating ? 2 * s->pageHeight : s->pageHeight;
    } else {
        // Page indexes count from 0, so odd indexes use the second set: with alternating pages of
        // height 1000, y 50 on page 3 becomes 1050.
        out->y = position.y + (alternating && (position.page & 1) ? s->pageHeight : 0);
    }
    return 1;
}

int DocPointToPagePosition(const Document* doc, POINT point, PagePosition* out) {
    *out = PagePosition{};
    int32_t y = point.y;
    if (y < 0) return 0;
    for (int page = 0; page < doc->body.areaCount; ++page) {
        const int32_t h = doc->body.areas[page].height;
        // Each page owns its top edge but not its bottom edge. With heights 100 and 120, y 100 is
        // page 1 at 0 and y 130 is page 1 at 30.
        if (y < h) {
            *out = {const_cast<Story*>(&doc->body), page, point.x, y};
            return 1;
        }
        y -= h;
    }
    return 0;
}

int RectFromAnchor(const Document* doc, const ObjectAnchor& a, RECT* out) {
    POINT at = {a.x, a.y};
    int answer = 1;
    if (a.flags & kAnchorAbsolute) {
        answer = 0;
    } else if (a.flags & kAnchorHeaderFooter) {
        const Section* s = SectionAt(doc, a.section);
        // Undoes the subtraction of the page height in HeaderFooterAnchorFromRect.
        if (s && a.page == 1) at.y += s->pageHeight;
    } else {
        PagePositionToDocPoint(doc, -1, {const_cast<Story*>(&doc->body), a.page, a.x, a.y}, &at);
    }
    *out = {at.x, at.y, at.x + a.width, at.y + a.height};
    return answer;
}

int AnchorFromRect(Document* doc, const RECT& rect, ObjectAnchor* anchor, int layerSection, int keep) {
    if (!doc || !anchor) return 0;
    if (layerSection == -1) {
        anchor->flags &= ~kAnchorHeaderFooter;
        anchor->section = 0;
    } else if (layerSection >= 0) {
        anchor->flags |= kAnchorHeaderFooter;
        anchor->section = int16_t(layerSection);
    }
    return (anchor->flags & kAnchorHeaderFooter) ? HeaderFooterAnchorFromRect(doc, rect, anchor, keep)
                                                 : BodyAnchorFromRect(doc, rect, anchor, keep);
}

int NearestAnchorLine(Document* doc, const PagePosition& position, POINT* firstLine, int* line) {
    gRemembered = RememberedLine{doc, -1, -1, -1};
    if (line) *line = 0;
    if (!doc) return -1;
    const Story* story = position.story ? position.story : &doc->body;
    const StoryArea* area = AreaOf(story, position.page);
    if (!area || !area->firstParagraph) return -1;
    LineChoice inBand, corner;
    for (const Paragraph* p = area->firstParagraph; p; p = p->next) {
        if (!(p->flags & kParaObject)) {
            int n = 0;
            for (int i = 0; i < p->runCount; ++i) {
                const TextRun& r = p->runs[i];
                if (!(r.flags & kRunLineStart)) continue;
                // A paragraph may run over several pages. Only its lines on this page compete, but
                // n counts all its line starts, so the number stays relative to the paragraph's
                // own first line.
                if ((r.areaColumn & 0x0FFF) == position.page) {
                    // The differences are 64 bits wide because their squares are added: a distance
                    // of 100000 already squares to more than 32 bits hold.
                    const int64_t dx = int64_t(position.x) - r.leftBound, dy = int64_t(position.y) - r.lineTop;
                    if (position.y >= r.lineTop && position.y < r.lineTop + r.lineHeight)
                        inBand.Offer(p, n, std::llabs(dx));
                    else
                        corner.Offer(p, n, dx * dx + dy * dy);
                }
                ++n;
            }
        }
        if (p == area->lastParagraph) break;
    }
    const LineChoice& choice = inBand.paragraph ? inBand : corner;
    const Paragraph* chosen = choice.paragraph;
    // A page that goes on with a paragraph of the page before ties objects
    // to the next paragraph that starts on it.
    if (chosen && chosen == area->firstParagraph && area->firstRun != 0)
        chosen = chosen == area->lastParagraph ? nullptr : chosen->next;
    if (!chosen) return -1;
    if (!chosen->next && chosen->prev) chosen = chosen->prev;  // the end of the story
    const int index = IndexOfParagraph(story, chosen);
    if (index < 0) return -1;
    // These stay at -1 when the chosen paragraph has no runs, and are remembered and returned like
    // that.
    int32_t left = -1, top = -1;
    FirstLineOf(chosen, &left, &top);
    gRemembered = RememberedLine{doc, index, left, top};
    if (firstLine) *firstLine = {left, top};
    // If a neighbouring paragraph was taken instead, the line number found belongs to the other
    // paragraph, so the 0 set at the start stands.
    if (line && chosen == choice.paragraph) *line = choice.line;
    return index;
}

int MergeEarliestAnchor(const ObjectAnchor& earliest, const ObjectAnchor& candidate, ObjectAnchor* result) {
    if (candidate.paragraph < 0 && earliest.paragraph < 0) return 0;
    const ObjectAnchor* winner = nullptr;
    if (candidate.paragraph < 0) {
        winner = &earliest;
    } else if (earliest.paragraph < 0) {
        winner = &candidate;
    } else {
        const bool hfA = (earliest.flags & kAnchorHeaderFooter) != 0, hfB = (candidate.flags & kAnchorHeaderFooter) != 0;
        // Body and header/footer anchors have no common order, nor have those of different
        // sections' layers below.
        if (hfA != hfB) return 0;
        if (hfA) {
            if (earliest.section != candidate.section) return 0;
            // Within one section the lower set wins. A tie keeps the earliest so far, here and in
            // the comparisons below.
            winner = candidate.page < earliest.page ? &candidate : &earliest;
        } else if ((earliest.flags | candidate.flags) & kAnchorPageOnly) {
            // A page-only anchor has its page in the paragraph field, so one of them is enough to
            // make both compare by page. A page-only anchor with 4 there loses to a paragraph
            // anchor on page 3, whatever that one's paragraph is.
            const int a = (earliest.flags & kAnchorPageOnly) ? earliest.paragraph : earliest.page;
            const int b = (candidate.flags & kAnchorPageOnly) ? candidate.paragraph : candidate.page;
            winner = b < a ? &candidate : &earliest;
        } else {
            winner = candidate.paragraph < earliest.paragraph ? &candidate : &earliest;
        }
    }
    *result = *winner;
    return 1;
}

ObjectAnchor& BatchEarliestAnchor() {
    // Only the paragraph is set and the other fields are zero, the same state that
    // ResetEarliestAnchor restores.
    static ObjectAnchor earliest = {-1};
    return earliest;
}

void ResetEarliestAnchor() {
    BatchEarliestAnchor() = ObjectAnchor{};
    BatchEarliestAnchor().paragraph = -1;
}

uint32_t ResolvePendingOffsets(Document* doc, ObjectAnchor* a, int index) {
    const uint32_t pending = a ? a->flags & (kAnchorPendingHorizontal | kAnchorPendingVertical) : 0;
    if (!doc || !pending) return 0;
    const bool headerFooter = (a->flags & kAnchorHeaderFooter) != 0, fixed = (a->flags & kAnchorFixed) != 0;
    const Story* story = &doc->body;
    int32_t ox = 0, oy = 0;
    if (headerFooter) {
        // For header/footer anchors the index is the set, for body anchors the page. Anchors of
        // another set or page keep their pending flags for a later call.
        if (index != a->page) return 0;
        const FrameObject* frame = SetFrame(SectionAt(doc, a->section), a->page, (a->flags & kAnchorInFooter) != 0);
        story = frame ? frame->story : nullptr;
        if (frame) {
            ox = frame->x;
            oy = frame->y;
        }
    } else if (index != a->page || index >= doc->body.areaCount) {
        return 0;
    }
    const bool remembered = gRemembered.doc == doc && gRemembered.paragraph >= 0;
    // A fixed anchor keeps its own paragraph; any other takes over the one found by the last
    // search in this document.
    if (!fixed && remembered) a->paragraph = int16_t(gRemembered.paragraph);
    int32_t lx = 0, ly = 0;
    if (!story || !FirstLineOf(ParagraphAtIndex(story, a->paragraph), &lx, &ly)) {
        // Without a line to measure from, the offset stays absolute, and clearing the flags keeps
        // it from being tried again.
        a->flags &= ~pending;
        return pending;
    }
    const int32_t e = (pending & kAnchorPendingHorizontal) ? a->horizontalOffset - ox - lx : 0;
    const int32_t f = (pending & kAnchorPendingVertical) ? a->verticalOffset - oy - ly : 0;
    // A negative offset means the object lies left of or above the line as now laid out. The edges
    // remembered from the search are then used for both directions: an offset of 500 against a
    // line now at 620 gives -120, but against a remembered top of 450 it gives 50.
    const bool useRemembered = (e < 0 || f < 0) && remembered && !fixed && !headerFooter;
    struct Direction {
        uint32_t flag;
        int32_t *reference, *offset;
        int32_t origin, own, rememberedEdge;
    } directions[2] = {
        {kAnchorPendingHorizontal, &a->horizontalReference, &a->horizontalOffset, ox, lx, gRemembered.left},
        {kAnchorPendingVertical, &a->verticalReference, &a->verticalOffset, oy, ly, gRemembered.top},
    };
    for (const Direction& d : directions) {
        if (!(pending & d.flag)) continue;
        // Cleared before the fixed case below can skip the rest, so an offset kept absolute is
        // settled too.
        a->flags &= ~d.flag;
        // Reverses the absolute form written by SetAxis: an offset of 200 in a frame at 100 whose
        // line lies at 40 becomes 60.
        const int32_t value = *d.offset - d.origin - (useRemembered ? d.rememberedEdge : d.own);
        // A fixed body anchor left of or above its paragraph keeps its
        // absolute offset.
        if (fixed && !headerFooter && value < 0 && !useRemembered) continue;
        *d.reference = 2;
        *d.offset = value;
    }
    return pending;
}

uint32_t ResolvePendingOffsetsOfPage(Document* doc, int page, int body) {
    if (!doc) return 0;
    DrawingPage* layer = doc->objectLayer;
    int index = page;
    if (!body) {
        const Section* s = page >= 0 && page < doc->pageCount ? SectionAt(doc, doc->pages[page].section) : nullptr;
        layer = s ? s->objectLayer : nullptr;
        // The parity of the page index picks the set, so page 3 resolves the anchors of set 1.
        index = page & 1;
    }
    uint32_t met = 0;
    ForEachAnchor(layer, [&](ObjectAnchor* a) {
        // With body set, only anchors without the header/footer flag pass; otherwise only those
        // with it.
        if (((a->flags & kAnchorHeaderFooter) != 0) == !body) met |= ResolvePendingOffsets(doc, a, index);
    });
    return met;
}

void AdjustObjectAnchorsForParagraphs(Document* doc, const Story* story, int firstIndex, int count, int inserting) {
    if (!doc || !story || count <= 0) return;
    const AnchorLayer layer = LayerOfStory(doc, story);
    if (!layer.page) return;
    // From here on, after is the last index that keeps its anchors. Inserting 2 paragraphs after 5
    // leaves an anchor at 5 alone and moves one at 6 to 8.
    int after = firstIndex;
    // An insertion at the start moves the anchors of paragraph 0 too, unless the story has just
    // one paragraph at the time of the call.
    if (inserting && after < 0) after = story->first && story->first->next ? -1 : 0;
    // Anchors of cut paragraphs go to the one before the cut. Cutting 3 from index 5 sends 6 to 4
    // and 9 to 6; a cut from index 0 has nothing before it, so its anchors end at 0.
    if (!inserting) after = std::max(firstIndex - 1, 0);
    ForEachAnchor(layer.page, [&](ObjectAnchor* a) {
        if (!TiedToLayer(*a, layer) || (layer.headerFooter && a->section != layer.section)) return;
        if (a->paragraph <= after) return;
        const int moved = inserting ? a->paragraph + count : std::max(a->paragraph - count, after);
        // The field has 16 bits; without the cap a large index would turn negative, which reads as
        // no paragraph.
        a->paragraph = int16_t(std::min(moved, 32767));
    });
}

uint32_t GetFrameWrapFlags(const DrawObject* object, const ObjectAnchor& anchor) {
    const int type = object ? object->GetTypeCode() : 0;
    // Type codes 13 to 15 get no wrap kind. A null object counts as type 0 and so gets the
    // anchor's own bits.
    return type >= 13 && type <= 15 ? 0 : anchor.flags & kAnchorWrapKinds;
}
