/*
 * Turns page, section and heading numbers into a position in the main text and puts the view's
 * cursor there. Pages are laid out before they are looked up, since the page records may not reach
 * that far yet. Section numbers count runs of consecutive pages, and two scanning functions
 * translate them in both directions. Documents that show printed pages take a path of their own.
 * One shared test decides what counts as a heading, so the heading list and the jump use the same
 * numbering.
 */
#include "tools/go_to.h"
#include "layout/paint_flags.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "layout/pagination.h"
#include "layout/printed_pages.h"
#include "layout/relayout.h"
#include "docmodel/heading_styles.h"
#include "services/language_file.h"
#include "view/view_cursor.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"

namespace {

constexpr uint32_t kTextUntitledHeading = TEXT_ID(17091);
constexpr int kHeadingLimit = 59;
constexpr int kLayoutToEnd = 0x7FFF;

// Both counts bound the result, because callers use one index for doc->pages and for body.areas.
// With 5 pages and 4 areas the result is 4.
int LaidOutPages(Document* doc) {
    int n = doc->pageCount;
    if (n > doc->body.areaCount) n = doc->body.areaCount;
    return n;
}

// The first text position of the page from its first line, or of a later
// page when it has none; 0 without any.
int FirstPositionOfPage(Document* doc, int page, TextPosition* out, bool* fromLater) {
    *fromLater = false;
    // The area's first run gives the offset where the page's text starts, since a paragraph may
    // begin on an earlier page. A page without an area or a first paragraph falls through to the
    // search of later pages.
    if (page >= 0 && page < LaidOutPages(doc)) {
        const StoryArea& area = doc->body.areas[page];
        if (Paragraph* p = area.firstParagraph) {
            const int offset = area.firstRun < p->runCount ? p->runs[area.firstRun].offset : 0;
            *out = TextPosition{p, uint16_t(offset), 0, 0};
            return 1;
        }
    }
    *fromLater = true;
    return FindTextOnNextPages(doc, page, out) ? 1 : 0;
}

// Selects up to the start of the following visible paragraph, so the whole paragraph is covered.
// When that follower is the last of the chain, or there is none, the selection stops at the
// paragraph's own length.
void SelectParagraph(View* view, Paragraph* p) {
    Document* doc = view->document;
    TextPosition start{p, 0, 0, 0};
    Paragraph* next = GetNextVisibleParagraph(doc, p);
    if (next && next->next) {
        TextPosition end{next, 0, 0, 0};
        SetViewCursor(view, &doc->body, &end, &start, 2);
    } else {
        TextPosition end{p, p->length, 0, 0};
        SetViewCursor(view, &doc->body, &end, &start, 2);
    }
}

// The heading text: the paragraph's characters, objects and fields left
// out, cut with "..." when long.
void HeadingText(const Paragraph* p, wchar_t* out) {
    int n = 0;
    for (int pos = 0; pos < p->length && n <= kHeadingLimit - 1;) {
        const uint16_t u = p->text[pos];
        // An escape sequence is stepped over as a whole, so its further units are not taken for
        // text. The minimum of 1 keeps the loop moving if the function returns 0 or less.
        int units = EscapeUnitsAt(p->text, pos);
        if (units < 1) units = 1;
        if (u > kEscMarker) out[n++] = (u == 9 || u == 10) ? L' ' : wchar_t(u);
        pos += units;
    }
    out[n] = 0;
    // With 59 characters the dots go to indexes 56 to 58 and their zero to 59, the last unit of
    // the 60 in the buffer.
    if (n >= kHeadingLimit) wcscpy(out + kHeadingLimit - 3, L"...");
    int lead = 0;
    while (out[lead] == L' ') ++lead;
    if (lead) std::memmove(out, out + lead, (wcslen(out + lead) + 1) * sizeof(wchar_t));
}

}  // namespace

namespace {

// A view with pages of its own goes to the printed page: where its text
// begins.
int GoToPrintedPage(View* view, int sectionOrdinal, int page) {
    Document* doc = view->document;
    int index = page < 0 ? 0 : page;
    const int count = PrintedPageCount(doc);
    if (sectionOrdinal >= 0) {
        int first = 0;
        const int section = SectionOfOrdinal(doc, sectionOrdinal, &first);
        if (section < 0) return 0;
        first = PrintedFirstPageOfSection(doc, section);
        if (first < 0) return 0;
        index = first + index;
        // Stay inside the section.
        for (int i = first; i <= index && i < count; ++i)
            if (PrintedPageSection(doc, i) != section) {
                index = i - 1;
                break;
            }
    }
    if (index >= count) index = count - 1;
    TextPosition at{};
    if (index < 0 || !PrintedPageStart(doc, index, &at)) return 0;
    LayoutToParagraph(doc, &doc->body, at.paragraph);
    if (at.paragraph->runCount) SkipFieldRecord(&at, 1);
    SetViewCursor(view, &doc->body, &at, nullptr, 2);
    SyncCursorWithLayout(view, 0, 1);
    return 1;
}

}  // namespace

// Limits the index first to the section, if one is given, and then to the laid-out pages, and
// places the cursor at the first text found from there on.
int GoToPage(View* view, int sectionOrdinal, int page) {
    if (!view || !view->document) return 0;
    Document* doc = view->document;
    if (PrintedPagesShown(doc)) return GoToPrintedPage(view, sectionOrdinal, page);
    int index = page;
    if (sectionOrdinal < 0) {
        RelayoutToPage(doc, page < 0 ? 0 : page, 0);
    } else {
        int first = 0;
        if (SectionOfOrdinal(doc, sectionOrdinal, &first) < 0) return 0;
        index = first + page;
        RelayoutToPage(doc, index, 0);
        // Stay inside the section.
        const int section = doc->pages[first].section;
        // A section on pages 4 and 5 with page 3 asked for gives index 7; page 6 belongs to
        // another section, so the index becomes 5.
        for (int i = first; i <= index && i < doc->pageCount; ++i)
            if (doc->pages[i].section != section) {
                index = i - 1;
                break;
            }
    }
    const int pages = LaidOutPages(doc);
    if (index >= pages) index = pages - 1;
    if (index < 0) index = 0;
    TextPosition at{};
    bool fromLater = false;
    if (!FirstPositionOfPage(doc, index, &at, &fromLater)) return 0;
    if (at.paragraph->runCount) SkipFieldRecord(&at, 1);
    SetViewCursor(view, &doc->body, &at, nullptr, 2);
    // The page's top edge in sight: the window starts in the gap above it.
    if (index < doc->pageCount && doc->pages) {
        // A page at y 1000 with a gap of 200 scrolls to 800. A page no lower than the gap scrolls
        // to 0, never to a negative position.
        const int32_t y = doc->pages[index].y, gap = GetFirstPageTop(doc);
        ScrollViewTo(view, view->scrollX, y > gap ? y - gap : 0, 1);
    }
    else SyncCursorWithLayout(view, 0, 1);
    return 1;
}

int BrowsePage(View* view, int backward) {
    if (!view || !view->document) return 0;
    Document* doc = view->document;
    if (PrintedPagesShown(doc)) {
        const int printed = PrintedPageOfPosition(doc, view->story, view->cursor.pos.paragraph, view->cursor.pos.offset);
        if (backward) return printed > 0 ? GoToPage(view, -1, printed - 1) : 0;
        return printed + 1 < PrintedPageCount(doc) ? GoToPage(view, -1, printed + 1) : 0;
    }
    const int page = GetCursorPage(view);
    if (backward) return page > 0 ? GoToPage(view, -1, page - 1) : 0;
    // The following page has to be laid out before the test below, or the end of the layout would
    // be taken for the end of the document.
    RelayoutToPage(doc, page + 1, 0);
    return page + 1 < LaidOutPages(doc) ? GoToPage(view, -1, page + 1) : 0;
}

// Finds the main-text paragraph the cursor belongs to, or else takes the first one, and searches
// from there. When nothing is found the cursor stays where it is.
int BrowseHeading(View* view, int backward) {
    if (!view || !view->document) return 1;
    Document* doc = view->document;
    Paragraph* p = nullptr;
    switch (view->cursorKind) {
        case kCursorCaret:
        case kCursorSelection:
            if (view->story == &doc->body) {
                p = view->cursor.pos.paragraph;
            } else {
                // The main-text paragraph that anchors the story.
                Story* s = view->story;
                // Climbs from a frame inside a frame to the one anchored in the main text, so p
                // ends as the outermost anchor paragraph. The limit of 16 stops the climb if the
                // owners form a loop.
                for (int depth = 0; s && s != &doc->body && depth < 16; ++depth) {
                    auto* owner = static_cast<InlineObject*>(s->owner);
                    if ((s->kindFlags & kStoryKindMask) == kStoryFrame && owner) {
                        p = owner->anchorParagraph;
                        s = owner->anchorStory;
                    } else {
                        s = nullptr;
                    }
                }
                if (s != &doc->body) p = nullptr;
            }
            break;
        case kCursorFrame:
            if (view->selectedFrame && view->selectedFrame->anchorStory == &doc->body) p = view->selectedFrame->anchorParagraph;
            break;
        default: break;
    }
    if (!p) p = doc->body.first;
    Paragraph* found = nullptr;
    if (!backward) {
        for (Paragraph* q = GetNextVisibleParagraph(doc, p); q && q->next; q = GetNextVisibleParagraph(doc, q))
            if (q->flags & kParaSectionStart) {
                found = q;
                break;
            }
    } else {
        for (Paragraph* q = GetPreviousVisibleParagraph(doc, p); q; q = GetPreviousVisibleParagraph(doc, q))
            if ((q->flags & kParaSectionStart) || q == doc->body.first) {
                found = q;
                break;
            }
        if (!found && p != doc->body.first) found = doc->body.first;
    }
    if (found) {
        TextPosition at{found, 0, 0, 0};
        SetViewCursor(view, &doc->body, &at, nullptr, 2);
        ScrollCursorIntoView(view, 1, 1);
        SelectParagraph(view, found);
    }
    return 1;
}

// Compares the paragraph's style with the style of each of the three levels. The chain's last
// paragraph and one whose format index is out of range are refused.
bool IsListedHeading(Document* doc, const Paragraph* p) {
    if (!p->next || (p->flags2 & kParaHidden) || (p->flags & kParaObject)) return false;
    if (p->paraFormat >= doc->paraFormats.count) return false;
    const int style = doc->paraFormats.items[p->paraFormat].paraStyle;
    for (int level = 1; level <= 3; ++level) {
        const int heading = GetHeadingStyle(doc, level);
        if (heading >= 0 && heading == style) return true;
    }
    return false;
}

// Counts the headings first and then fills a single block, so the caller releases pointers and
// texts together. The index of an entry is the n that GoToHeading takes.
wchar_t** ListHeadings(Document* doc, int* count) {
    *count = 0;
    int n = 0;
    for (Paragraph* p = doc->body.first; p; p = p->next)
        if (IsListedHeading(doc, p)) ++n;
    // Three headings with 8-byte pointers and 2-byte characters need 3 * (8 + 120) + 8 = 392
    // bytes. The extra pointer keeps the size above 0 when there are no headings, so nullptr means
    // only a failed allocation.
    const uint32_t size = uint32_t(n) * (sizeof(wchar_t*) + kHeadingTextUnits * sizeof(wchar_t)) + sizeof(wchar_t*);
    auto** block = static_cast<wchar_t**>(AllocMem(size));
    if (!block) return nullptr;
    auto* texts = reinterpret_cast<wchar_t*>(block + n);
    int i = 0;
    for (Paragraph* p = doc->body.first; p && i < n; p = p->next) {
        if (!IsListedHeading(doc, p)) continue;
        wchar_t* text = texts + i * kHeadingTextUnits;
        HeadingText(p, text);
        if (!text[0]) {
            wchar_t format[kHeadingTextUnits] = L"";
            GetLanguageString(kTextUntitledHeading, format, kHeadingTextUnits);
            swprintf(text, kHeadingTextUnits, format, i + 1);
        }
        block[i++] = text;
    }
    *count = n;
    return block;
}

int GoToHeading(View* view, int n) {
    if (!view || !view->document || n < 0) return 0;
    Document* doc = view->document;
    int i = 0;
    for (Paragraph* p = doc->body.first; p; p = p->next) {
        if (!IsListedHeading(doc, p)) continue;
        if (i++ == n) {
            SelectParagraph(view, p);
            SyncCursorWithLayout(view, 0, 1);
            return 1;
        }
    }
    return 0;
}

// Lays out the whole document first, since the number of runs depends on all pages. Sections 0, 0,
// 1, 1, 0 make three runs: page 3 is in run 1, and page 4 starts run 2 although its section came
// before. A page outside the range gives 0.
int SectionOrdinalOfPage(Document* doc, int page, int* count) {
    RelayoutToPage(doc, kLayoutToEnd, 0);
    int runs = 0, ordinal = 0;
    for (int i = 0; i < doc->pageCount; ++i) {
        if (i == 0 || doc->pages[i].section != doc->pages[i - 1].section) ++runs;
        if (i == page) ordinal = runs - 1;
    }
    if (count) *count = runs;
    return ordinal;
}

int SectionOfOrdinal(Document* doc, int ordinal, int* firstPage) {
    RelayoutToPage(doc, kLayoutToEnd, 0);
    // Starts at -1 so that page 0 opens run 0; a negative ordinal therefore never matches.
    int runs = -1;
    for (int i = 0; i < doc->pageCount; ++i) {
        if (i == 0 || doc->pages[i].section != doc->pages[i - 1].section) ++runs;
        if (runs == ordinal) {
            if (firstPage) *firstPage = i;
            return doc->pages[i].section;
        }
    }
    return -1;
}
