#include "layout/pagination.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/list_style.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/bookmark.h"
#include "docstruct/comment_headers.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "layout/area_finishing.h"
#include "layout/background_layout.h"
#include "layout/column_areas.h"
#include "layout/fast_update.h"
#include "layout/field_text_dispatch.h"
#include "layout/field_text_page_refs.h"
#include "layout/field_text_position.h"
#include "layout/header_footer_layout.h"
#include "layout/layout_input.h"
#include "layout/line_records.h"
#include "layout/page_areas.h"
#include "layout/page_layout.h"
#include "layout/page_notes_placement.h"
#include "layout/page_refresh.h"
#include "layout/page_store.h"
#include "layout/positioned_object_anchors.h"
#include "layout/text_box_layout.h"
#include "layout/vertical_pages.h"
#include "layout/paragraph_lines.h"
#include "layout/relayout.h"
#include "services/application_record.h"
#include "docstruct/header_footer_sets.h"
#include "services/debug_log.h"
#include "docmodel/document_heaps.h"
#include "services/input_queue.h"
#include "layout/printed_pages.h"

namespace {

constexpr int kUnboundedHeight = 0x3FFF;
constexpr int kDefaultTextWidth = 9360;
constexpr int kWindowModeMargin = 117;
constexpr uint32_t kDisplayShowMargins = 0x01;
constexpr uint32_t kMarkRestart = 0x4000000;
constexpr uint32_t kRestartMarks = 0x1C000000;
constexpr int kAllPages = 0x7FFF;
constexpr int kPageRefPasses = 5;
constexpr int kStatusLead = 6;
constexpr int kMaxStatusText = 200;

bool IsBody(const LayoutContext* c) { return c->story == &c->doc->body; }

// The story's present areas from `first` on give the geometry of the
// run's areas (a run resumed at area n lays no area before it: a cell
// resumed on its thousandth page copies only the areas it lays).
void CopyStoryGeometry(LayoutContext* c, const Story* story, int first = 0) {
    if (!story->areas || story->areaCount == 0) return;
    first = std::clamp(first, 0, story->areaCount - 1);
    const uint32_t size = uint32_t(story->areaCount - first) * sizeof(StoryArea);
    c->storyGeometry = static_cast<StoryArea*>(PoolAlloc(c->pool, size));
    if (!c->storyGeometry) return;
    std::memcpy(c->storyGeometry, story->areas + first, size);
    c->storyGeometryFirst = first;
    c->storyGeometryCount = story->areaCount;
}

// A run that resumes at paragraph p for page (area) n: its section and
// page format, one line kept before. A story other than the body has no
// sections (formatting takes the section starts off its paragraphs): its
// first paragraph stands for the start, not found by a walk back over
// every paragraph before p, which a cell resumed on each of its pages
// would make again on each.
void ResumeAtParagraph(LayoutContext* c, Paragraph* p, int n, Paragraph* storyFirst) {
    Paragraph* sectionFirst = c->story == &c->doc->body ? PageSectionStart(c->doc, p) : storyFirst;
    c->sectionFirstParagraph = sectionFirst ? sectionFirst : storyFirst;
    c->nextParagraph = p;
    c->nextOrdinal = p->order;
    c->nextPageNumber = n;
    c->sectionIndex = p->section;
    c->currentSection = int16_t(p->section);
    c->currentPageFormat = int16_t(p->pageFormat);
    c->firstKept = c->lineCount = 1;
    c->sectionStartLine = 0;
}

// The rest of a restarted layout runs in idle time.
void ArmBackgroundLayout(const Document* doc) {
    if (doc->mainLayout && App().frameWindow) SetIdleMessageTarget(App().frameWindow);
}

// The body page of a section as the view mode shows it.
bool BodyPageArea(const LayoutContext* c, int section, int32_t size[2], int16_t margins[4]) {
    const Document* doc = c->doc;
    if (!GetSectionPageArea(doc, section, c->pageNumber, 1, size, margins)) return false;
    if (doc->viewMode == 3 && !(doc->layoutFlags & kDisplayShowMargins)) margins[0] = margins[2] = kWindowModeMargin;
    if ((doc->viewMode == 2 || doc->viewMode == 3) && doc->windowPageWidth > 0) {
        // Wrapped to the window: the window's width, narrow side margins,
        // and the comment balloons shown beside the text keep their strip
        // of it (they stood over the text's end).
        size[0] = doc->windowPageWidth;
        margins[0] = margins[2] = kWindowModeMargin;
        if (doc->viewMode == 2 && !(doc->layoutFlags & kStateSecondOptions) &&
            !(doc->optionsB & kOptionCommentsHidden)) {
            int side = 2;
            const int32_t strip = BalloonStrip(doc, c->pageNumber, &side);
            if (strip > 0 && strip < size[0] - 4 * kWindowModeMargin) margins[side] = int16_t(margins[side] + strip);
        }
    }
    if ((doc->viewMode == 2 || doc->viewMode == 3) && !(doc->layoutFlags & kDisplayShowMargins)) {
        size[1] -= margins[1] + margins[3];
        margins[1] = margins[3] = 0;
    }
    return true;
}

// Side margins that leave the narrowest column.
void ClampSideMargins(int pageWidth, int* left, int* right) {
    if (*left < 0) *left = 0;
    if (*right < 0) *right = 0;
    if (*left > pageWidth - *right - 150) *left = std::max(pageWidth - *right - 150, 0);
    if (*right > pageWidth - *left - 150) *right = std::max(pageWidth - *left - 150, 0);
}

void PageGeometry(LayoutContext* c) {
    Document* doc = c->doc;
    int32_t size[2] = {0, 0};
    int16_t margins[4] = {0, 0, 0, 0};
    c->noPageGeometry = 0;
    bool found = false;
    if (c->storyGeometry && c->storyGeometryCount > 0) {
        const int last = c->storyGeometryCount - 1;
        const int first = c->storyGeometryFirst;
        const StoryArea& g = c->storyGeometry[std::clamp(c->pageNumber, first, last) - first];
        size[0] = g.width;
        size[1] = g.height;
        std::memcpy(margins, g.insets, sizeof margins);
        found = c->pageNumber <= last;
        if (!found) size[1] = kUnboundedHeight;
    } else if (IsBody(c)) {
        found = BodyPageArea(c, c->sectionIndex, size, margins);
        if (found && (doc->viewMode == 0 || doc->viewMode == 1))
            PrepareHeaderFooterForPage(doc, c->sectionIndex, c->pageNumber, margins);
        // Margins that leave no text height (a section made so in the
        // program, or headers that take the page) would place a line a
        // page: they give way. Across, the narrowest column is kept below.
        if (found) {
            int top = margins[1], bottom = margins[3];
            if (GiveMarginsWay(size[1], &top, &bottom, kSmallestAreaHeight)) {
                margins[1] = int16_t(top);
                margins[3] = int16_t(bottom);
            }
        }
        if (found && IsVerticalPageSection(doc, c->sectionIndex)) TurnPageGeometryForLines(size, margins);
    } else {
        size[0] = kDefaultTextWidth;
        size[1] = kUnboundedHeight;
    }
    if (!found) {
        c->noPageGeometry = 1;
        if (size[0] <= 0) size[0] = kDefaultTextWidth;
        size[1] = kUnboundedHeight;
    }
    c->pageWidth = size[0];
    c->pageHeight = size[1];
    int left = margins[0] < 0 ? 0 : margins[0], top = margins[1] < 0 ? 0 : margins[1];
    int right = margins[2] < 0 ? 0 : margins[2], bottom = margins[3] < 0 ? 0 : margins[3];
    int turn[3] = {0, 0, 0};
    GetAreaTextAlignment(c->story, c->pageNumber, turn);
    if (turn[1] & 1) {
        const int w = c->pageWidth;
        c->pageWidth = c->pageHeight;
        c->pageHeight = w;
    }
    // Keep the narrowest column and a text height of at least 0.
    ClampSideMargins(c->pageWidth, &left, &right);
    if (top > c->pageHeight - bottom) top = c->pageHeight - bottom < 0 ? 0 : c->pageHeight - bottom;
    if (bottom > c->pageHeight - top) bottom = c->pageHeight - top < 0 ? 0 : c->pageHeight - top;
    c->marginLeft = left;
    c->marginTop = top;
    c->marginRight = right;
    c->marginBottom = bottom;
    c->textLeft = left;
    c->textTop = top;
    c->textWidth = c->pageWidth - left - right;
    c->textHeight = c->pageHeight - top - bottom;
    // Notes at the page's foot take their room off the text.
    // They leave the text its first lines at least.
    if (const int reserve = PageNotesReserve(c))
        c->textHeight -= std::min(reserve, std::max(c->textHeight * 3 / 4, c->textHeight - kNoteDeferDistance));
    c->textRight = c->textLeft + c->textWidth;
    c->textBottom = c->textTop + c->textHeight;
}

// The last page past the text (from page first on) that objects anchored
// to pages still need. Pages are made up to an anchor only while the empty
// pages among them stay few: an anchor far past the text (a damaged page
// number) makes no run of blank pages, and its object is not shown.
int LastAnchorPagePastText(LayoutContext* c, int first) {
    constexpr int kFewEmptyPages = 8;
    const int last = LastPendingObjectPage(c);
    if (last < first) return last;
    std::vector<int> pages;
    if (const DrawingPage* layer = c->doc->objectLayer) {
        for (int k = 0; k < layer->count; ++k) {
            const DrawObject* object = layer->objects[k];
            const InlineObject* host = object ? object->hostItem : nullptr;
            if (!host || !(host->placementFlags & kHostPageAnchored)) continue;
            if (!(host->placementFlags & kHostPositionPending) || (host->placementFlags & kHostHidden)) continue;
            if (host->placementParagraph >= first && host->placementParagraph <= last)
                pages.push_back(host->placementParagraph);
        }
    }
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    const int allowed = std::max(kFewEmptyPages, int(pages.size()));
    int reached = first - 1;
    for (size_t k = 0; k < pages.size(); ++k) {
        // Pages first to pages[k] of which k + 1 hold an object.
        if (pages[k] - first + 1 - int(k + 1) > allowed) break;
        reached = pages[k];
    }
    return reached;
}

// The restart of a page is bounded: past the page's line count (and a
// floor for short pages) the page is kept as it stands.
bool RestartAllowed(LayoutContext* c) {
    const int limit = (c->lineCount - c->pageFirstLine) + 8;
    if (c->restartCount < limit) return true;
    LogPrintf(1, L"Layout: page %d restarted %d times; kept as it stands\n", c->pageNumber, c->restartCount);
    return false;
}

void StoreResumePoint(LayoutContext* c, int line, int page, int pageInSection) {
    c->resumeLine = line;
    c->resumePage = page;
    c->resumePageInSection = pageInSection;
    c->flags |= kRunResumeStored;
}

bool StopHolds(LayoutContext* c, int finishedPage) {
    const uint32_t bits = c->flags & kRunStopMask;
    bool stop = false;
    if ((bits & kRunStopKey) && IsKeyInputPending()) stop = true;
    if ((bits & kRunStopDeadline) && GetTickCount() > c->deadline) stop = true;
    if ((bits & kRunStopPage) && finishedPage > c->targetPage) stop = true;
    if (bits & kRunStopParagraph) {
        if (ParagraphLaidOut(c->story, finishedPage, c->targetParagraph, c->targetPage)) stop = true;
        c->targetPage = finishedPage;
    }
    return stop;
}

// Lays the page begun at first line, laying it again after each restart.
LayoutStatus LayOutPageText(LayoutContext* c) {
    c->restartCount = 0;
    for (;;) {
        if (TextAreaCoveredByObject(c)) {
            c->pageEndLine = c->pageFirstLine;
            return LayoutStatus::kDone;
        }
        const LayoutStatus s = LayoutPage(c);
        if (s != LayoutStatus::kRestart) return s;
        ++c->restartCount;
        if (!RestartAllowed(c)) {
            // The marks of the last pass stand; lay the page once more
            // without acting on further restarts.
            const int saved = c->restartCount;
            c->restartCount = kRestartsDisabled;
            const LayoutStatus last = LayoutPage(c);
            c->restartCount = saved;
            if (last == LayoutStatus::kRestart) continue;
            return last;
        }
    }
}

// The page's text, then its notes: while the notes its lines refer to need
// more room than the page kept for them, the page is laid again with that
// room kept. The room only grows, so this ends; the last lines then move
// on with their notes, or a note that would leave the text no room waits
// for the next page.
LayoutStatus LayOutOnePage(LayoutContext* c) {
    constexpr int kNotePasses = 8;
    SetPageNotesReserve(c, 0);
    LayoutStatus s = LayOutPageText(c);
    if (s != LayoutStatus::kDone || !IsBody(c)) return s;
    if (!NotesAtPageFoot(c)) {
        (void)CollectPageNotes(c);
        PlaceEndNotesWhenDue(c);
        return s;
    }
    int reserve = 0;
    for (int pass = 0;; ++pass) {
        const int needed = CollectPageNotes(c);
        if (needed <= reserve || pass == kNotePasses) break;
        reserve = needed;
        SetPageNotesReserve(c, reserve);
        (void)RestartPage(c, 3);
        s = LayOutPageText(c);
        if (s != LayoutStatus::kDone) break;
    }
    SetPageNotesReserve(c, 0);
    // Endnotes of the page's references wait for their section's end.
    if (s == LayoutStatus::kDone) PlaceEndNotesWhenDue(c);
    return s;
}

}  // namespace

int ParagraphLaidOut(Story* story, int page, const Paragraph* target, int checkedPage) {
    if (!story || !story->areas || story->areaCount == 0 || !target) return 0;
    if (page < 0 || page >= story->areaCount) page = story->areaCount - 1;
    int limit = -1;
    if (checkedPage == -2) {
        const Paragraph* last = story->areas[page].lastParagraph;
        if (last && last->order >= 500) limit = 200;
    }
    for (const Paragraph* p = story->areas[page].lastParagraph; p; p = p->prev) {
        if (p == target) return 1;
        if (checkedPage >= 0 && p->runs && p->runCount > 0 && (p->runs[0].areaColumn & 0x0FFF) <= checkedPage)
            return 0;
        if (limit >= 0 && --limit <= 0) return 0;
    }
    return 0;
}

int BlankPageNeeded(LayoutContext* c, int a) {
    Document* doc = c->doc;
    if (a == 0 || doc->viewMode == 2 || doc->viewMode == 3) return 0;
    const Paragraph* next = c->nextParagraph;
    if (!next || !(next->flags & kParaSectionStart)) return 0;
    const int index = next->section;
    if (index < 0 || index >= doc->sections.count) return 0;
    const uint32_t kind = doc->sections.items[index].flags & kSectionStartKind;
    if (kind == 0) return (a & 1) == 0;
    if (kind == 1) return (a & 1) == 1;
    return 0;
}

void GetAreaTextSpan(const LayoutContext* c, const Paragraph* p, int* left, int* width) {
    *left = c->textLeft;
    *width = c->textWidth;
    const Document* doc = c->doc;
    if (!p || !IsBody(c) || c->storyGeometry || p->section == c->sectionIndex || p->section >= doc->sections.count)
        return;
    int32_t size[2] = {0, 0};
    int16_t margins[4] = {0, 0, 0, 0};
    int turn[3] = {0, 0, 0};
    GetAreaTextAlignment(c->story, c->pageNumber, turn);
    if (IsVerticalPageSection(doc, c->sectionIndex) || IsVerticalPageSection(doc, p->section)) return;
    if (!BodyPageArea(c, p->section, size, margins) || size[0] != c->pageWidth || (turn[1] & 1)) return;
    int l = margins[0], r = margins[2];
    ClampSideMargins(c->pageWidth, &l, &r);
    *left = l;
    *width = c->pageWidth - l - r;
}

void SetLayoutStory(LayoutContext* c, Story* story) {
    c->story = story;
    c->nextParagraph = story->first;
    c->sectionFirstParagraph = story->first;
    c->nextPageNumber = 0;
    FreeStoryAreas(story);
    c->hyphenationCounter = 100;
    c->nextAnchorParagraph = 0;
    story->layoutState[0] = 0;
}

namespace {

// A body section begins on the page: its first page, and unless it
// restarts them, page numbers that go on from the section before.
void EnterSection(Document* doc, int index, int before, int pageNumber) {
    if (index < 0 || index >= doc->sections.count) return;
    Section& s = doc->sections.items[index];
    s.firstPage = pageNumber;
    if (s.flags & kSectionRestartPages) return;
    if (before >= 0 && before < doc->sections.count && before != index) {
        const Section& b = doc->sections.items[before];
        s.pageNumberStart = int16_t(b.pageNumberStart + pageNumber - b.firstPage);
    } else {
        s.pageNumberStart = 1;
    }
}

int SectionOfPageBefore(const Document* doc, int pageNumber) {
    return pageNumber > 0 && pageNumber - 1 < doc->pageCount ? doc->pages[pageNumber - 1].section : -1;
}

// The sections that went on on the page just laid, from their breaks on:
// each begins here, and its headers and footers are laid out for the
// pages it will head.
void EnterContinuedSections(LayoutContext* c) {
    Document* doc = c->doc;
    int before = c->sectionIndex;
    for (int i = c->pageFirstLine; i < c->pageEndLine; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        const Paragraph* p = r ? r->paragraph : nullptr;
        if (!p || !(r->lineFlags & kLineParaFirst) || p == c->sectionFirstParagraph || !SectionContinuesPage(doc, p))
            continue;
        EnterSection(doc, p->section, before, c->pageNumber);
        const Section& s = doc->sections.items[p->section];
        for (int k = 0; k < s.frameSetCount; ++k) LayOutHeaderFooterPair(doc, p->section, k, c->pageNumber + 1 + k);
        before = p->section;
    }
}

// A page that begins in a section that went on on a page before is that
// section's page: its size, margins and headers.
void TakeSectionOfLine(LayoutContext* c, int line) {
    const LineRecord* r = PeekLayoutLine(c, line);
    if (!r || !r->paragraph || r->paragraph->section >= c->doc->sections.count) return;
    c->sectionIndex = r->paragraph->section;
}

}  // namespace

void BeginSection(LayoutContext* c, int pageNumber) {
    Document* doc = c->doc;
    Paragraph* first = c->nextParagraph;
    c->sectionFirstParagraph = first;
    c->sectionStartLine = 0;
    c->sectionIndex = first ? first->section : 0;
    c->sectionFirstPage = pageNumber;
    if (IsBody(c)) c->sectionNoteStart = PlacedNoteCount(doc);
    if (IsBody(c) && c->sectionIndex >= 0 && c->sectionIndex < doc->sections.count) {
        EnterSection(doc, c->sectionIndex, SectionOfPageBefore(doc, pageNumber), pageNumber);
        LayOutSectionHeaderFooters(c);
    }
    c->lineCount = c->firstKept = 0;
    c->currentSection = int16_t(c->sectionIndex);
    if (first) c->currentPageFormat = int16_t(first->pageFormat);
    c->objectsSizedUpTo = 0;
    if (!FormatPendingParagraphs(c, nullptr)) c->appendFailed = 1;
}

void BeginPage(LayoutContext* c, int pageNumber, int pageInSection, int firstLine, int kind) {
    Document* doc = c->doc;
    const bool body = IsBody(c);
    if (body) SetLayoutPosition(doc, pageNumber, c->sectionIndex);
    if (kind == 1) {
        c->savedHyphenationCounter = c->hyphenationCounter;
        c->lineBeforePage = firstLine - 1;
    }
    c->savedColumnAreaDepth = 0;
    c->columnAreaDepth = 0;
    c->pageNumber = pageNumber;
    c->pageInSection = pageInSection;
    PageGeometry(c);
    c->dropCapKind = c->dropCapRight = c->dropCapBottom = c->dropCapWidth = 0;
    c->pageFirstLine = c->pageEndLine = firstLine;
    if (body && kind == 1) {
        SavePendingNotes(c);
        RestartNoteNumbering(c, pageNumber, firstLine);
        c->pageNoteStart = PlacedNoteCount(doc);
        c->pageNoteCount = 0;
    }
    // Lines tried at the foot of the page before (and taken back) are laid
    // here anew: their page-dependent field texts are refreshed for this page.
    c->highestRecord = firstLine - 1;
    if (body && (kind == 1 || kind == 3)) {
        const uint32_t clear = kind == 1 ? (kMarkRestart | 0xE0) : kMarkRestart;
        for (int i = firstLine; i < c->lineCount; ++i) PeekLayoutLine(c, i)->lineFlags &= ~clear;
        if (kind == 1) ClearTentativeMarks(c);
        ResetObjectsForPage(c);
    }
}

LayoutStatus FinishPage(LayoutContext* c) {
    const bool body = IsBody(c);
    if (body && c->placesObjects && c->doc->objectLayer) (void)LayOutTextBoxesOfPage(c->doc, c->pageNumber);
    for (int i = c->pageEndLine; i < c->lineCount; ++i) PeekLayoutLine(c, i)->lineFlags &= ~kRestartMarks;
    int stored;
    if (c->flags & kRunLinesOnly) {
        stored = StorePageLines(c);
    } else {
        PageSnapshot s;
        TakePageSnapshot(c, &s);
        stored = StorePage(c, c->pageNumber, s);
    }
    if (!stored) {
        // Nothing of the page counts as laid out: the run stops at its start.
        LogPrintf(1, L"Layout stopped at page %d: no memory to store it\n", c->pageNumber);
        c->storeFailed = 1;
        StoreResumePoint(c, c->pageFirstLine, c->pageNumber, c->pageInSection);
        return LayoutStatus::kStop;
    }
    if (body && c->placesObjects && c->doc->objectLayer) {
        const LineRecord* first = c->pageEndLine > c->pageFirstLine ? PeekLayoutLine(c, c->pageFirstLine) : nullptr;
        RegisterObjectsOfPage(c->doc, c->pageNumber, first && first->paragraph ? first->paragraph->order : -1);
    }
    if (body && !(c->flags & kRunLinesOnly)) {
        RefreshHeaderFooterObjects(c->doc, c->sectionIndex, GetPageHeaderSlot(c->doc, c->pageNumber));
        RefreshPageAfterLayout(c->doc, c->pageNumber);
    }
    return LayoutStatus::kDone;
}

LayoutStatus LayoutPageStep(LayoutContext* c) {
    int firstLine, pageNumber, pageInSection;
    if (c->flags & kRunResumeStored) {
        firstLine = c->resumeLine;
        pageNumber = c->resumePage;
        pageInSection = c->resumePageInSection;
        c->flags &= ~kRunResumeStored;
    } else {
        firstLine = c->sectionStartLine;
        pageNumber = c->sectionFirstPage;
        pageInSection = 0;
    }
    const bool body = IsBody(c);
    while (GetLayoutLine(c, firstLine, 1)) {
        if (c->appendFailed) break;
        if (pageNumber >= kMaxLaidOutPages) {
            LogPrintf(1, L"Layout: the body stops at %d pages\n", kMaxLaidOutPages);
            c->nextParagraph = nullptr;
            break;
        }
        if (body && firstLine < c->lineCount) TakeSectionOfLine(c, firstLine);
        BeginPage(c, pageNumber, pageInSection, firstLine, 1);
        const LayoutStatus laid = LayOutOnePage(c);
        if (laid == LayoutStatus::kStop) return laid;
        // A page whose lines or table fragments could not all be made is
        // not stored: the run stops at its start and lays it again later.
        if (c->appendFailed) {
            c->appendFailed = 0;
            StoreResumePoint(c, firstLine, pageNumber, pageInSection);
            return LayoutStatus::kStop;
        }
        // Before the page is stored: storing lets its line records go.
        if (body) EnterContinuedSections(c);
        if (FinishPage(c) == LayoutStatus::kStop) return LayoutStatus::kStop;
        // After changed page references: the stored pages that follow a
        // page laid out as before are kept, and the run ends here.
        if (body && KeepStoredPagesAfter(c)) {
            c->nextParagraph = nullptr;
            c->nextPageNumber = c->doc->pageCount;
            return LayoutStatus::kDone;
        }
        if ((c->flags & kRunReturnAtTarget) && pageNumber == c->targetPage) {
            c->nextPageNumber = pageNumber + 1;
            return LayoutStatus::kStop;
        }
        const int finished = pageNumber;
        // A page that took no line would repeat for ever: its first line
        // goes onto it whole. A page kept free by an object anchored to it
        // stays empty; the text goes on on the next page.
        if (c->pageEndLine > firstLine) firstLine = c->pageEndLine;
        else if (!PageHasAnchoredObject(c)) firstLine = firstLine + 1;
        ++pageInSection;
        ++pageNumber;
        c->nextPageNumber = pageNumber;
        if (body && (c->flags & kRunStopMask) && GetLayoutLine(c, firstLine, 1) && StopHolds(c, finished)) {
            StoreResumePoint(c, firstLine, pageNumber, pageInSection);
            return LayoutStatus::kStop;
        }
    }
    // End notes that did not fit below the text go on on pages of their
    // own, and so do notes that wait for a page foot after the body's text.
    while (body && !c->appendFailed && (c->endNoteNext >= 0 || NoteGoesOn(c, 0)) && pageNumber < kMaxLaidOutPages) {
        BeginPage(c, pageNumber, pageInSection, c->lineCount, 1);
        c->pageEndLine = c->lineCount;
        c->endNoteNext = PlaceEndNotes(c, 0, c->endNoteNext, c->sectionNoteStart, 1);
        if (FinishPage(c) == LayoutStatus::kStop) return LayoutStatus::kStop;
        ++pageNumber;
        ++pageInSection;
    }
    while (body && !c->appendFailed && !c->nextParagraph && NotesAtPageFoot(c) &&
           (c->pendingNoteCount > 0 || NoteGoesOn(c, 1)) &&
           pageNumber < kMaxLaidOutPages) {
        BeginPage(c, pageNumber, pageInSection, c->lineCount, 1);
        c->pageEndLine = c->lineCount;
        (void)PlaceNotes(c, 0, 0);
        if (FinishPage(c) == LayoutStatus::kStop) return LayoutStatus::kStop;
        ++pageNumber;
        ++pageInSection;
    }
    // Pages past the text that objects anchored to them still need.
    if (body && !c->appendFailed && !c->nextParagraph) {
        const int last = LastAnchorPagePastText(c, pageNumber);
        while (pageNumber <= last) {
            BeginPage(c, pageNumber, pageInSection, c->lineCount, 1);
            c->pageEndLine = c->lineCount;
            if (FinishPage(c) == LayoutStatus::kStop) return LayoutStatus::kStop;
            ++pageNumber;
            ++pageInSection;
        }
    }
    if (body && !c->appendFailed && BlankPageNeeded(c, pageNumber)) {
        BeginPage(c, pageNumber, pageInSection, c->lineCount, 1);
        c->pageEndLine = c->lineCount;
        if (FinishPage(c) == LayoutStatus::kStop) return LayoutStatus::kStop;
        ++pageNumber;
    }
    c->nextPageNumber = pageNumber;
    c->sectionEndLine = firstLine;
    return c->appendFailed ? LayoutStatus::kStop : LayoutStatus::kDone;
}

namespace {

// Runs nest (a cell's or a frame's story is laid out inside the run that
// meets it); the outermost one starts a new generation.
int gRunDepth = 0;
uint32_t gRunGeneration = 0;

LayoutStatus RunSections(LayoutContext* c) {
    if (c->flags & kRunResumeStored) {
        if (LayoutPageStep(c) == LayoutStatus::kStop) return LayoutStatus::kStop;
    }
    while (c->nextParagraph) {
        BeginSection(c, c->nextPageNumber);
        if (LayoutPageStep(c) == LayoutStatus::kStop) return LayoutStatus::kStop;
    }
    return LayoutStatus::kDone;
}

}  // namespace

uint32_t CurrentLayoutRun() { return gRunDepth > 0 ? gRunGeneration : 0; }

void BeginLayoutRunScope() {
    if (gRunDepth++ == 0 && ++gRunGeneration == 0) gRunGeneration = 1;
    BeginListNumberingPass();
}

void EndLayoutRunScope() {
    EndListNumberingPass();
    --gRunDepth;
}

void ForgetLayoutRun() {
    if (++gRunGeneration == 0) gRunGeneration = 1;
    ForgetListNumberingPass();
}

LayoutStatus RunLayoutSections(LayoutContext* c) {
    BeginLayoutRunScope();
    const LayoutStatus s = RunSections(c);
    EndLayoutRunScope();
    return s;
}

void EndLayoutRun(LayoutContext*) {}

// A run leaves early only at the check point after a finished page (or
// when a page cannot be stored). Every step hands a status up to here, no
// jump and no exception: a stop keeps the context as the document's main
// layout context with its resume point, and the next run continues there.
int RunLayoutGuarded(LayoutContext* c) {
    Document* doc = c->doc;
    doc->stateFlags |= kDocLayoutLocked;
    const LayoutStatus s = RunLayoutSections(c);
    doc->stateFlags &= ~kDocLayoutLocked;
    if (s == LayoutStatus::kStop) {
        UpdateViewsAfterLayoutRun(doc, 0);
        return 0;
    }
    EndLayoutRun(c);
    if (doc->mainLayout == c) doc->mainLayout = nullptr;
    ReleaseLayoutContext(c);
    doc->knownPageCount = doc->pageCount;
    SetTotalPageCount(doc, doc->pageCount);
    RecordPrintedPages(doc);
    UpdateViewsAfterLayoutRun(doc, 1);
    return 1;
}

int RelayoutToPage(Document* doc, int n, int noFlush) {
    if (doc->stateFlags & kDocLayoutLocked) return 0;
    if (!noFlush) FlushFastUpdate(doc);
    if (!doc->mainLayout || n < doc->pageCount) return 0;
    LayoutContext* c = doc->mainLayout;
    const bool busy = n == kAllPages && doc->knownPageCount > doc->pageCount + kStatusLead;
    if (busy) SetLayoutBusy(1);
    else if (n != kAllPages && n > doc->pageCount + kStatusLead) ShowLayoutStatus();
    int result = 0;
    // A run that completes refreshes the page references; one whose text
    // changed (a page number, a target not found) lays out again from its
    // page, and the pages asked for are laid out once more from there.
    for (int pass = 0; pass < kPageRefPasses && c; ++pass) {
        c->flags = (c->flags & ~kRunStopMask) | kRunStopPage;
        c->targetPage = n;
        result = RunLayoutGuarded(c);
        if (!result || n < doc->pageCount) break;
        c = doc->mainLayout;
    }
    if (busy) SetLayoutBusy(0);
    (void)kMaxStatusText;
    return result;
}

int SetStoryAreaGeometry(Story* story, int count, int width, int height, const int16_t insets[4]) {
    if (count <= 0) {
        FreeStoryAreas(story);
        return 0;
    }
    // The areas' block is kept when it is large enough: a cell split over
    // many pages is given its areas again for every part.
    StoryArea* areas = nullptr;
    if (story->areas && count <= story->areaCapacity) {
        TruncateStoryAreas(story, 0);
        areas = story->areas;
    } else {
        FreeStoryAreas(story);
        areas = static_cast<StoryArea*>(AllocDocumentBlock(story->doc, uint32_t(count) * sizeof(StoryArea)));
        if (!areas) return 0;
        story->areaCapacity = uint16_t(count);
    }
    for (int i = 0; i < count; ++i) {
        StoryArea& a = areas[i];
        std::memset(&a, 0, sizeof a);
        a.width = width;
        a.height = height;
        std::memcpy(a.insets, insets, sizeof a.insets);
    }
    story->areas = areas;
    story->areaCount = uint16_t(count);
    return 1;
}

int LayoutWholeStory(Document* doc, Story* story, int callerWord, uint32_t runFlags) {
    if (!story || !story->first) return 1;
    LayoutContext* c = AcquireLayoutContext(doc, callerWord, runFlags & ~kRunStopMask);
    if (!c) return 0;
    CopyStoryGeometry(c, story);
    SetLayoutStory(c, story);
    const LayoutStatus s = RunLayoutSections(c);
    const int failed = c->appendFailed || c->storeFailed || s == LayoutStatus::kStop;
    if (c->appendFailed) LogPrintf(1, L"Layout stopped: no memory for the lines of a paragraph\n");
    if (c->storyGeometry) PoolFree(c->storyGeometry);
    ReleaseLayoutContext(c);
    return failed ? 0 : 1;
}

int LayoutAndAlignStory(Document* doc, Story* story) {
    const int result = LayoutWholeStory(doc, story, 0, 0);
    for (int i = 0; story && i < story->areaCount; ++i) FinishArea(story, i);
    return result;
}

LayoutContext* CreateMainContextAtSection(Document* doc, Paragraph* sectionFirst, int n) {
    LayoutContext* c = AcquireLayoutContext(doc, 0, 0);
    if (!c) return nullptr;
    Story* body = &doc->body;
    c->story = body;
    c->placesObjects = 1;
    c->nextAnchorParagraph = 0;
    // Objects from here on are sized, laid out and placed again.
    const Paragraph* from = sectionFirst ? sectionFirst : body->first;
    SetObjectFlagsFrom(doc, n, from ? from->order : 0, kHostAllPending, kHostHidden | kHostPlacedThisPass);
    TruncateStoryAreas(body, n);
    if (doc->pageCount > n) doc->pageCount = n;
    c->hyphenationCounter = n > 0 && n - 1 < doc->pageCount ? doc->pages[n - 1].hyphenationCounter : 100;
    StartNotesAtPage(c, n, n);
    if (n == 0) body->layoutState[0] = 0;
    c->nextParagraph = sectionFirst ? sectionFirst : body->first;
    c->sectionFirstParagraph = c->nextParagraph;
    c->nextOrdinal = n > 0 ? c->nextParagraph->order : 0;
    c->nextPageNumber = n;
    return c;
}

namespace {

// The page begins inside its first paragraph, which was formatted again
// from its start: the records before the page's first run are cut off and
// stand as exactly k live records (the page before's runs of the
// paragraph), so the runs this run stores keep their indices: the last
// record before the page is kept, the others are counted, not held (a
// paragraph resumed on its hundredth page would otherwise make and walk a
// record for every run of the pages before, at every level of nesting).
// The page's first line.
int SeedTextLines(LayoutContext* c, int page, Paragraph* p, int k, int endSide) {
    // The page starts at run k's first unit, or (end side) behind run k;
    // behind the paragraph's last run, all its records are before the
    // page (an empty paragraph's one record stands where its run ends, and
    // would be laid again on every page).
    const bool behindAll = endSide && k + 1 >= p->runCount;
    const int position = behindAll ? INT_MAX : endSide ? p->runs[k].offset + p->runs[k].length : p->runs[k].offset;
    // Behind an empty run (a line break's), the empty records where it
    // stands are its own: laid again, the page would hold only them.
    const bool behindEmpty = endSide && p->runs[k].length == 0;
    const int before = endSide ? k + 1 : k;
    int start = -1;
    for (int i = c->firstKept; i < c->lineCount; ++i) {
        LineRecord* r = PeekLayoutLine(c, i);
        if (r->paragraph != p) {
            start = i;
            break;
        }
        if (behindEmpty && r->count == 0 && r->first == position) continue;
        if (r->first >= position) {
            start = i;
            break;
        }
        if (r->first + r->count > position) {
            if (!SplitLineRecord(c, i, position - r->first, -1)) return -1;
            start = i + 1;
            break;
        }
    }
    if (start < 0) start = c->lineCount;
    if (before <= 0) return start;
    if (start == c->firstKept) {
        // No record before the page: one made from the page's first.
        if (!InsertLineRecordSplits(c, c->firstKept, 1)) return -1;
        ++start;
    }
    const bool paragraphFirst = start - 1 == c->firstKept;
    DropLinesBefore(c, start - 1);
    LineRecord* last = PeekLayoutLine(c, start - 1);
    last->lineFlags &= ~(kLineMergedAway | kLineParaFirst);
    if (paragraphFirst) last->lineFlags |= kLineParaFirst;
    last->pageColumn = uint16_t(0xF000 | ((page - 1) & 0x0FFF));
    last->flags = p->runs[endSide ? k : k - 1].flags;
    last->lineFlags |= 0xE0;
    c->runsBefore = before - 1;
    c->runsBeforeParagraph = c->runsBefore > 0 ? p : nullptr;
    return start;
}

}  // namespace

int SeedTableLines(LayoutContext* c, int page, Paragraph* p, int k, int endSide) {
    (void)page;
    if (k < 0 || k >= p->runCount || c->firstKept >= c->lineCount) return -1;
    // The table layout counts the copies of the table's record before a
    // line as the fragments laid before it.
    const int copies = endSide ? (p->runs[k].length > 4 ? k + 1 : k - 1) : k;
    CountCopiesBeforeWindow(c, copies);
    const int start = c->firstKept + (endSide ? k + 1 : k) - std::max(copies, 0);
    if (start > c->firstKept && start <= c->lineCount) {
        LineRecord* last = PeekLayoutLine(c, start - 1);
        const int from = endSide ? k : k - 1;
        if (from >= 0) last->flags = p->runs[from].flags;
        last->lineFlags |= 0xE0;
    }
    return start;
}

namespace {

LayoutContext* CreateMainContextAtPage(Document* doc, int n) {
    Story* body = &doc->body;
    Paragraph* p = body->areas[n].firstParagraph;
    const int k = body->areas[n].firstRun;
    if (!p || k >= p->runCount) return nullptr;
    LayoutContext* c = AcquireLayoutContext(doc, 0, 0);
    if (!c) return nullptr;
    c->story = body;
    c->placesObjects = 1;
    c->nextAnchorParagraph = 0;
    // The page's first paragraph anchors its objects again only when the
    // page begins it.
    const int firstOrder = p->order + (k > 0 ? 1 : 0);
    SetObjectFlagsFrom(doc, n, firstOrder, kHostAllPending, kHostHidden);
    HideObjectsFrom(doc, n, firstOrder);
    RegisterAllDrawingObjects(doc);
    TruncateStoryAreas(body, n);
    if (doc->pageCount > n) doc->pageCount = n;
    c->hyphenationCounter = doc->pages[n - 1].hyphenationCounter;
    ResumeAtParagraph(c, p, n, body->first);
    const int section = c->sectionFirstParagraph ? c->sectionFirstParagraph->section : doc->pages[n - 1].section;
    c->sectionFirstPage =
        section >= 0 && section < doc->sections.count ? doc->sections.items[section].firstPage : 0;
    StartNotesAtPage(c, n, c->sectionFirstPage);
    if (!FormatPendingParagraphs(c, k > 0 ? p : nullptr)) {
        ReleaseLayoutContext(c);
        return nullptr;
    }
    const bool table = (p->flags & kParaObject) && GetParagraphTable(doc, p);
    const int first = k <= 0 ? c->firstKept : table ? SeedTableLines(c, n, p, k, 0) : SeedTextLines(c, n, p, k, 0);
    if (first < 0) {
        ReleaseLayoutContext(c);
        return nullptr;
    }
    StoreResumePoint(c, first, n, n - c->sectionFirstPage);
    return c;
}

}  // namespace

namespace {

// Whether the table of a paragraph whose run k ends an area has more to
// lay: run k is the table's fragment k (not the paragraph's end), and that
// fragment leaves rows or a split row for the next.
bool TableRunsOnPast(const Table* t, const Paragraph* p, int k) {
    if (!t) return false;
    if (p->runs[k].length <= 4) return false;
    if (k >= t->fragmentCount) return true;
    const TableFragment& f = t->fragments[k];
    return (f.flags & kFragmentContinues) || f.firstRow + f.rowCount < t->rowCount;
}

}  // namespace

LayoutContext* CreateStoryContext(Story* story, int n, uint32_t flags) {
    Document* doc = story->doc;
    LayoutContext* c = AcquireLayoutContext(doc, 0, flags);
    if (!c) return nullptr;
    const StoryArea* before = n > 0 && n <= story->areaCount ? &story->areas[n - 1] : nullptr;
    Paragraph* p = before ? before->lastParagraph : nullptr;
    const int k = before ? before->lastRun : 0;
    const bool fromStart = !p || k >= p->runCount;
    CopyStoryGeometry(c, story, fromStart ? 0 : n);
    if (fromStart) {
        // From the story's start.
        SetLayoutStory(c, story);
        return c;
    }
    c->story = story;
    c->hyphenationCounter = 100;
    c->nextAnchorParagraph = 0;
    TruncateStoryAreas(story, n);
    ResumeAtParagraph(c, p, n, story->first);
    c->sectionFirstPage = 0;
    // The paragraph that area n - 1 ends in is formatted again; the lines
    // start behind its run there.
    // A table that runs on from area n - 1 goes on with its next fragment;
    // one that ended there is behind the area, as a paragraph would be.
    const bool table = (p->flags & kParaObject) && TableRunsOnPast(GetParagraphTable(doc, p), p, k);
    const int first = !FormatPendingParagraphs(c, p) ? -1
                      : table                        ? SeedTableLines(c, n, p, k, 1)
                                                     : SeedTextLines(c, n, p, k, 1);
    if (first < 0) {
        ReleaseStoryContext(c);
        return nullptr;
    }
    StoreResumePoint(c, first, n, n);
    c->targetPage = n;
    return c;
}

void ReleaseStoryContext(LayoutContext* c) {
    if (!c) return;
    if (c->storyGeometry) PoolFree(c->storyGeometry);
    c->storyGeometry = nullptr;
    ReleaseLayoutContext(c);
}

void RestartLayoutAtPage(Document* doc, int n, int fromStart) {
    ForgetKeptPages(doc);
    ForgetLayoutRun();
    if (n >= 1 && n >= doc->pageCount) return;
    if (doc->stateFlags & kDocLayoutLocked) return;
    RestartDropsPrintedPages(doc);
    if (doc->mainLayout) {
        RegisterWaitingNotes(doc->mainLayout);
        ReleaseLayoutContext(doc->mainLayout);
        doc->mainLayout = nullptr;
        if (doc->pageCount > doc->knownPageCount) doc->knownPageCount = doc->pageCount;
    } else {
        doc->knownPageCount = doc->pageCount;
    }
    if (n < 0) n = 0;
    doc->layoutFlags = ComputeLayoutStateBits(doc);
    Story* body = &doc->body;
    // A page is begun again only where no note waited from the page before.
    while (n > 0 && (n >= body->areaCount || !body->areas[n].firstParagraph ||
                     (n - 1 < doc->pageCount && doc->pages[n - 1].notesWaiting > 0)))
        --n;
    UpdateViewCursorsBeyond(doc, fromStart ? 0 : n);
    // The fields laid out again from here on enter the page-reference list
    // anew.
    const Paragraph* from = n > 0 && !fromStart ? body->areas[n].firstParagraph : nullptr;
    DropPageRefFieldsFrom(doc, from ? from->order : 0);
    DropBookmarksFrom(doc, uint32_t(from ? from->order : 0));
    if (n == 0 || fromStart) {
        doc->mainLayout = CreateMainContextAtSection(doc, body->first, 0);
        InvalidateViewsFromPage(doc, 0);
        ArmBackgroundLayout(doc);
        return;
    }
    // Within a run of sections laid out together (the later ones going on
    // on the page of the one before) a page is begun where it stands.
    Paragraph* own = body->areas[n].firstParagraph;
    Paragraph* before = body->areas[n - 1].firstParagraph;
    const bool pageStartsSection = (own->flags & kParaSectionStart) && !SectionContinuesPage(doc, own);
    if (!pageStartsSection && before && PageSectionStart(doc, before) == PageSectionStart(doc, own)) {
        doc->mainLayout = CreateMainContextAtPage(doc, n);
        if (doc->mainLayout) {
            // The views show the pages from n down laid out again.
            InvalidateViewsFromPage(doc, n);
            return ArmBackgroundLayout(doc);
        }
    }
    // A page that starts its section is begun from the section's first
    // paragraph (so is one whose page could not be seeded: from its
    // section's first page).
    Paragraph* sectionFirst = PageSectionStart(doc, body->areas[n].firstParagraph);
    while (n > 0 && !(body->areas[n].firstParagraph == sectionFirst && body->areas[n].firstRun == 0)) --n;
    if (n == 0) sectionFirst = body->first;
    doc->mainLayout = CreateMainContextAtSection(doc, sectionFirst, n);
    InvalidateViewsFromPage(doc, n);
    ArmBackgroundLayout(doc);
}
