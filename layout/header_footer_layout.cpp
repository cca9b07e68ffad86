#include "layout/header_footer_layout.h"

#include <algorithm>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "layout/field_text_position.h"
#include "layout/inline_sizing_objects.h"
#include "layout/line_records.h"
#include "layout/page_areas.h"
#include "shell/header_footer_sets.h"

namespace {

constexpr uint32_t kSectionMirrors = 0x0080;
constexpr uint32_t kOptGutterMoves = 0x10000;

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
    if (!GetSectionPageArea(doc, section, pageIndex, size, box->margins)) return false;
    box->width = size[0];
    box->height = size[1];
    return true;
}

// The frame laid out for the page: page-dependent text (page numbers)
// takes that page's values.
int SizeAndPlace(Document* doc, FrameObject* frame, const PageBox& box, int section, int pageIndex) {
    int savedPage = 0, savedSection = 0;
    GetLayoutPosition(doc, &savedPage, &savedSection);
    SetLayoutPosition(doc, pageIndex, section);
    InitFrameFromPage(doc, frame, box);
    SizeFrameToContent(doc, frame, nullptr, 0, 0);
    PositionHeaderFooterFrame(frame, box);
    SetLayoutPosition(doc, savedPage, savedSection);
    return 1;
}

FrameObject* FrameOf(InlineObject* object) {
    return object && object->type == kObjectFrame ? static_cast<FrameObject*>(object) : nullptr;
}

}  // namespace

int MaxHeaderFooterHeight(const FrameObject* frame, const PageBox& box) {
    const int third = box.height / 3;
    const int room = IsHeader(frame) ? box.margins[1] - frame->wrapDistances[1] : box.margins[3] - frame->wrapDistances[3];
    return std::max(third, room);
}

void InitFrameFromPage(Document* doc, FrameObject* frame, const PageBox& box) {
    frame->rotation = 0;
    const int sides = box.margins[0] + box.margins[2];
    if (frame->flags & kObjectNote) {
        const int width = box.width - sides;
        frame->maxWidth = frame->minWidth = frame->frameWidth = width;
        frame->maxHeight = (box.height - box.margins[1] - box.margins[3]) * 3 / 4;
        int minimum = 0;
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
    const int width = (frame->frameFlags & kFrameSizeAutoWidth) ? box.width : box.width - sides;
    frame->maxWidth = frame->minWidth = frame->frameWidth = width;
    if (frame->frameFlags & kFrameSizeAutoHeight) {
        frame->minHeight = 0;
        frame->maxHeight = MaxHeaderFooterHeight(frame, box);
    } else {
        frame->minHeight = frame->maxHeight = frame->frameHeight;
    }
}

void PositionHeaderFooterFrame(FrameObject* frame, const PageBox& box) {
    frame->x = (frame->frameFlags & kFrameSizeAutoWidth) ? 0 : box.margins[0];
    if (IsHeader(frame)) frame->y = frame->wrapDistances[1];
    else frame->y = box.height - frame->wrapDistances[3] - frame->height;
}

int StoryDependsOnPage(Document* doc, Story* story) {
    if (!story) return 0;
    if (story->layoutState[0] & kStoryDependsOnPage) return 1;
    for (const Paragraph* p = story->first; p; p = p->next) {
        const uint16_t* t = p->text;
        for (int pos = 0; t && pos < p->length;) {
            if (t[pos] == kEscField && pos + 2 < p->length && (GetFieldResultLineFlags(doc, t + pos) & kLinePageField))
                return 1;
            const int units = EscapeUnitsAt(t, pos);
            pos += units > 0 ? units : 1;
        }
    }
    return 0;
}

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
            frame->placementFlags |= kFrameMustBeSized;
            continue;
        }
        ok &= SizeAndPlace(doc, frame, box, section, pageIndex);
        frame->placementFlags &= ~kFrameMustBeSized;
    }
    pair->lastPage = pageIndex;
    return ok;
}

int RefreshHeaderFooterPair(Document* doc, int section, int pairIndex, int pageIndex, int full) {
    (void)full;  // the drawing objects of the pair's layer are not refreshed here
    HeaderFooterSet* pair = PairAt(doc, section, pairIndex);
    PageBox box{};
    if (!pair || !BoxOf(doc, section, pageIndex, &box)) return 1;
    const Section* s = SectionAt(doc, section);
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
            if (frame->height != before) frame->flags |= kFrameSizeChanged;
        } else if (gutterMoves) {
            PositionHeaderFooterFrame(frame, box);
        }
    }
    return ok;
}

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
    for (int i = 0; i < s->frameSetCount; ++i) LayOutHeaderFooterPair(doc, c->sectionIndex, i, c->sectionFirstPage + i);
}

void PrepareHeaderFooterForPage(Document* doc, int section, int pageIndex, int16_t margins[4]) {
    const Section* s = SectionAt(doc, section);
    if (!s) return;
    // A title page shows no header or footer.
    if (s->titlePage > 0 && pageIndex == s->firstPage) return;
    int odd = 0;
    HeaderFooterSet* pair = GetHeaderFooterPair(doc, section, pageIndex, pageIndex, &odd);
    if (!pair) return;
    RefreshMarkedHeaderFooter(doc, pair, section, odd, pageIndex);
    int32_t size[2] = {0, 0};
    int16_t unused[4];
    if (!GetSectionPageArea(doc, section, pageIndex, size, unused)) return;
    if (const FrameObject* h = FrameOf(pair->header))
        margins[1] = int16_t(std::max<int>(margins[1], h->y + h->height));
    if (const FrameObject* f = FrameOf(pair->footer))
        margins[3] = int16_t(std::max<int>(margins[3], size[1] - f->y));
}
