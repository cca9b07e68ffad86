/*
 * Moves the cursor into, between and out of headers and footers, and carries out the commands that
 * insert or delete them. The commands that start inside a header or footer find it with
 * FindEnclosingHeaderFooter and read its section and set from the frame's number. One set can show
 * on many pages, so the story alone does not tell where the user is; view->pageHint carries the
 * page and is set before the cursor enters a story. Enabling a command runs the same search as the
 * command itself, with a test flag that keeps the cursor still.
 */
#include "view/header_footer_frame_moves.h"

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "docmodel/text_frames.h"
#include "docmodel/text_position.h"
#include "docstruct/inline_object.h"
#include "docstruct/view_selection.h"
#include "view/view_modes.h"
#include "docstruct/header_footer_sets.h"
#include "view/header_footer_frame.h"
#include "view/view_commands.h"
#include "view/view_cursor.h"
#include "view/view_scrolling.h"
#include "view/view_status.h"
#include "dialogs/message_box.h"
#include "layout/pagination.h"
#include "services/language_file.h"
#include "view/view_caret_display.h"
#include "view/view_carets.h"
#include "view/view_objects.h"
#include "view/view_position_queries.h"
#include "view/view_state.h"

namespace {

constexpr uint16_t kHeaderFooterFlags = kObjectHeaderFrame | kObjectFooterFrame;

// Callback for WalkStories that stores a header or footer frame in user and returns 1. The event
// is tested first, because the element is read as an InlineObject only when the event's low four
// bits are 1.
int TakeHeaderFooter(void* user, int event, void* element, void*) {
    if ((event & 0x0F) != 1 || !element) return 0;
    auto* object = static_cast<InlineObject*>(element);
    if (object->type != kObjectFrame || !(object->flags & kHeaderFooterFlags)) return 0;
    *static_cast<InlineObject**>(user) = object;
    return 1;
}

// The frame of sequence number n (set x 2, + 1 for the footer) of the
// section; null when the set or the frame is missing.
FrameObject* FrameOfNumber(Document* doc, int section, int n) {
    if (section < 0 || section >= doc->sections.count) return nullptr;
    const Section& s = doc->sections.items[section];
    // n runs from 0 to 3: 2 is the header of set 1, and 3 its footer.
    const int set = n / 2;
    if (!s.frameSets || set >= s.frameSetCount) return nullptr;
    InlineObject* frame = (n & 1) ? s.frameSets[set].footer : s.frameSets[set].header;
    return frame ? AsFrame(frame) : nullptr;
}

void EnterFrame(View* view, FrameObject* frame, int page) {
    // Set before the story is entered, so the view knows which of the pages showing this frame is
    // meant.
    view->pageHint = page;
    EnterObjectStory(view, frame, 4);
    ScrollCursorIntoView(view, 0, 1);
    UpdateStatusLine(view);
}

// The first body text on the page (or the nearest page with text).
bool PageText(Document* doc, int page, TextPosition* out) {
    // Searches from the start of the body and stops before its last paragraph. The low 12 bits of
    // areaColumn are the page, so 0x2005 matches page 5.
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next)
        for (int r = 0; r < p->runCount; ++r)
            if ((p->runs[r].areaColumn & 0x0FFF) == page) {
                *out = TextPosition{p, p->runs[r].offset, uint16_t(r), 0};
                return true;
            }
    return FindTextOnNextPages(doc, page, out);
}

}  // namespace

int FindFramePage(Document* doc, int section, int set, int nearPage) {
    int best = -1;
    for (int page = 0; doc && page < doc->pageCount; ++page) {
        if (doc->pages[page].section != section || GetPageHeaderSlot(doc, page) != set) continue;
        const int d = page > nearPage ? page - nearPage : nearPage - page;
        // The comparison is strict, so of two pages equally near the earlier one wins: with
        // nearPage 5, pages 3 and 7 give 3.
        if (best < 0 || d < (best > nearPage ? best - nearPage : nearPage - best)) best = page;
    }
    return best;
}

int GoToHeaderFooterStory(View* view, int firstPage, int lastPage, int header) {
    Document* doc = view->document;
    for (int page = firstPage; page <= lastPage && page < doc->pageCount; ++page) {
        if (page < 0) continue;
        HeaderFooterSet* set = GetPageHeaderFooterSet(doc, page, kSetSkipLeadPages);
        InlineObject* frame = set ? (header ? set->header : set->footer) : nullptr;
        FrameObject* f = frame ? AsFrame(frame) : nullptr;
        if (!f || !f->story) continue;
        view->pageHint = page;
        // Object selection and object mode are ended before the cursor is placed, so the view is
        // back to editing text when the caret shows.
        view->flags &= ~kViewObjectSelection;
        if (view->editMode == 1) LeaveViewObjectMode(view);
        PlaceCursorInStory(view, f->story, 0);
        SyncCursorWithLayout(view, 0, 1);
        ShowViewCaret(view);
        UpdateStatusLine(view);
        return 1;
    }
    return 0;
}

int InsertHeaderFooterCommand(View* view, int header) {
    if (!view || !view->document) return 0;
    Document* doc = view->document;
    if (GetViewState(view, 11) && !AskSwitchToNormalView(view)) return 0;
    int first = 0, last = 0;
    GetSelectionPages(view, &first, &last);
    // Without a page from the selection, the view's current page is used, or page 0 when that is
    // unknown too.
    if (first < 0) first = last = view->pageHint >= 0 ? view->pageHint : 0;
    // Laid out before the pages are asked for their sets, so the answers fit the current text;
    // done again after the insertion, because new frames change the layout.
    RelayoutToPage(doc, last, 0);
    bool any = false;
    // One page that can show a header or footer is enough to go on; the message comes up when the
    // range has none.
    for (int page = first; page <= last && page < doc->pageCount && !any; ++page)
        any = page >= 0 && GetPageHeaderSlot(doc, page) >= 0;
    if (!any) {
        ShowMessageBox(view->window, TEXT_ID(16967), TEXT_ID(16156), MB_ICONEXCLAMATION);
        return 0;
    }
    // Nothing missing makes no step: the cursor only goes there.
    InsertHeaderFooterFrames(doc, first, last, header);
    RelayoutToPage(doc, last, 0);
    return GoToHeaderFooterStory(view, first, last, header);
}

FrameObject* FindEnclosingHeaderFooter(View* view) {
    if (!view || !view->story) return nullptr;
    InlineObject* found = nullptr;
    // The walk starts at the story that holds the cursor. found stays null when the callback meets
    // no header or footer, which is the case in the main text.
    WalkStories(view->story, nullptr, nullptr, TakeHeaderFooter, &found, 0xFF);
    return found ? AsFrame(found) : nullptr;
}

int MoveToAdjacentHeaderFooter(View* view, int flags) {
    FrameObject* current = FindEnclosingHeaderFooter(view);
    if (!current) return 0;
    Document* doc = view->document;
    const bool forward = (flags & kHeaderFooterForward) != 0;
    int section = current->number / 2;
    // Places the current frame in the order of FrameOfNumber. A footer with number 3 is in section
    // 1, set 1, so n is 3; going forward makes it 4, which turns into n 0 of section 2. Going back
    // from n 0 leads to n 3 of the section before.
    int n = (current->number % 2) * 2 + ((current->flags & kObjectFooterFrame) ? 1 : 0);
    // Four numbers a section; every section is passed at most once.
    for (int steps = 0; steps < 4 * (doc->sections.count + 1); ++steps) {
        n += forward ? 1 : -1;
        if (n > 3) {
            section = NextSectionIndex(doc, section);
            n = 0;
        } else if (n < 0) {
            section = PreviousSectionIndex(doc, section);
            n = 3;
        }
        // The section helpers return -1 at either end of the document, so the search stops there
        // and does not wrap around.
        if (section < 0) return 0;
        FrameObject* frame = FrameOfNumber(doc, section, n);
        if (!frame || !frame->story) continue;
        // A frame whose set shows on no page is skipped, since the cursor would have no page to
        // appear on.
        const int page = FindFramePage(doc, section, n / 2, view->pageHint);
        if (page < 0) continue;
        if (!(flags & kHeaderFooterTestOnly)) EnterFrame(view, frame, page);
        return 1;
    }
    return 0;
}

int SwitchHeaderFooter(View* view, int testOnly) {
    FrameObject* current = FindEnclosingHeaderFooter(view);
    FrameObject* other = current ? OtherHeaderFooterFrame(view->document, current) : nullptr;
    if (!other || !other->story) return 0;
    // Header and footer of one set show on the same pages, so the page stays as it is.
    if (!testOnly) EnterFrame(view, other, view->pageHint);
    return 1;
}

int LeaveHeaderFooter(View* view) {
    if (!view || !view->document) return 0;
    // Refusing the switch of view leaves the cursor where it is, and DeleteHeaderOrFooter then
    // deletes nothing.
    if (view->document->viewMode == 1 && !AskSwitchToNormalView(view)) return 0;
    TextPosition at{};
    if (PageText(view->document, view->pageHint, &at)) SetViewCursorSimple(view, &view->document->body, &at, nullptr);
    else SetViewCursorSimple(view, &view->document->body, nullptr, nullptr);
    ScrollCursorIntoView(view, 0, 1);
    UpdateStatusLine(view);
    return 1;
}

// Section, set and kind are read before the cursor moves, since afterwards the view no longer
// points to this frame.
int DeleteHeaderOrFooter(View* view) {
    FrameObject* frame = FindEnclosingHeaderFooter(view);
    if (!frame) return 0;
    Document* doc = view->document;
    const int section = frame->number / 2, set = frame->number % 2;
    const int header = (frame->flags & kObjectHeaderFrame) ? 1 : 0;
    // Only the set's own slot: a frame that is not there is left alone.
    if (FrameOfNumber(doc, section, set * 2 + (header ? 0 : 1)) != frame) return 0;
    // The cursor has to be out of the frame before it is taken from the section, or the view would
    // go on editing a story that is no longer in the document. The next header or footer is tried
    // first, then the previous one, then the main text; if none of them works, nothing is deleted.
    if (!MoveToAdjacentHeaderFooter(view, kHeaderFooterForward) && !MoveToAdjacentHeaderFooter(view, 0) &&
        !LeaveHeaderFooter(view))
        return 0;
    return DeleteHeaderFooterFrame(doc, section, set, header);
}

int HeaderFooterDeleteCommand(const CommandCall& c) { return DeleteHeaderOrFooter(c.view); }
// One handler for both directions: an argument other than 0 goes forward, 0 goes back.
int HeaderFooterMoveCommand(const CommandCall& c) {
    return MoveToAdjacentHeaderFooter(c.view, c.argument ? kHeaderFooterForward : 0);
}
int HeaderFooterSwitchCommand(const CommandCall& c) { return SwitchHeaderFooter(c.view, 0); }
int HeaderFooterLeaveCommand(const CommandCall& c) { return LeaveHeaderFooter(c.view); }

// Called to ask, not to act, so the move and switch cases pass their test flags and leave the
// cursor alone. Any other command number just needs the cursor to be in a header or footer.
bool HeaderFooterCommandEnabled(View* view, uint32_t command) {
    if (!view) return false;
    switch (command) {
        case 9580: return MoveToAdjacentHeaderFooter(view, kHeaderFooterForward | kHeaderFooterTestOnly) != 0;
        case 9581: return MoveToAdjacentHeaderFooter(view, kHeaderFooterTestOnly) != 0;
        case 9582: return SwitchHeaderFooter(view, 1) != 0;
        default: return FindEnclosingHeaderFooter(view) != nullptr;
    }
}
