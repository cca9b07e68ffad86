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

namespace {

constexpr uint16_t kHeaderFooterFlags = kObjectHeaderFrame | kObjectFooterFrame;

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
    const int set = n / 2;
    if (!s.frameSets || set >= s.frameSetCount) return nullptr;
    InlineObject* frame = (n & 1) ? s.frameSets[set].footer : s.frameSets[set].header;
    return frame ? AsFrame(frame) : nullptr;
}

// The page nearest to `around` that shows the section's set; -1 when none does.
int PageShowingSet(Document* doc, int section, int set, int around) {
    int best = -1;
    for (int page = 0; page < doc->pageCount; ++page) {
        if (doc->pages[page].section != section || GetPageHeaderSlot(doc, page) != set) continue;
        const int d = page > around ? page - around : around - page;
        if (best < 0 || d < (best > around ? best - around : around - best)) best = page;
    }
    return best;
}

void EnterFrame(View* view, FrameObject* frame, int page) {
    view->pageHint = page;
    EnterObjectStory(view, frame, 4);
    ScrollCursorIntoView(view, 0, 1);
    UpdateStatusLine(view);
}

// The first body text on the page (or the nearest page with text).
bool PageText(Document* doc, int page, TextPosition* out) {
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next)
        for (int r = 0; r < p->runCount; ++r)
            if ((p->runs[r].areaColumn & 0x0FFF) == page) {
                *out = TextPosition{p, p->runs[r].offset, uint16_t(r), 0};
                return true;
            }
    return FindTextOnNextPages(doc, page, out);
}

}  // namespace

FrameObject* FindEnclosingHeaderFooter(View* view) {
    if (!view || !view->story) return nullptr;
    InlineObject* found = nullptr;
    WalkStories(view->story, nullptr, nullptr, TakeHeaderFooter, &found, 0xFF);
    return found ? AsFrame(found) : nullptr;
}

int MoveToAdjacentHeaderFooter(View* view, int flags) {
    FrameObject* current = FindEnclosingHeaderFooter(view);
    if (!current) return 0;
    Document* doc = view->document;
    const bool forward = (flags & kHeaderFooterForward) != 0;
    int section = current->number / 2;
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
        if (section < 0) return 0;
        FrameObject* frame = FrameOfNumber(doc, section, n);
        if (!frame || !frame->story) continue;
        const int page = PageShowingSet(doc, section, n / 2, view->pageHint);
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
    if (!testOnly) EnterFrame(view, other, view->pageHint);
    return 1;
}

int LeaveHeaderFooter(View* view) {
    if (!view || !view->document) return 0;
    if (view->document->viewMode == 1 && !AskSwitchToNormalView(view)) return 0;
    TextPosition at{};
    if (PageText(view->document, view->pageHint, &at)) SetViewCursorSimple(view, &view->document->body, &at, nullptr);
    else SetViewCursorSimple(view, &view->document->body, nullptr, nullptr);
    ScrollCursorIntoView(view, 0, 1);
    UpdateStatusLine(view);
    return 1;
}

int DeleteHeaderOrFooter(View* view) {
    FrameObject* frame = FindEnclosingHeaderFooter(view);
    if (!frame) return 0;
    Document* doc = view->document;
    const int section = frame->number / 2, set = frame->number % 2;
    const int header = (frame->flags & kObjectHeaderFrame) ? 1 : 0;
    // Only the set's own slot: a frame that is not there is left alone.
    if (FrameOfNumber(doc, section, set * 2 + (header ? 0 : 1)) != frame) return 0;
    if (!MoveToAdjacentHeaderFooter(view, kHeaderFooterForward) && !MoveToAdjacentHeaderFooter(view, 0) &&
        !LeaveHeaderFooter(view))
        return 0;
    return DeleteHeaderFooterFrame(doc, section, set, header);
}

int HeaderFooterDeleteCommand(const CommandCall& c) { return DeleteHeaderOrFooter(c.view); }
int HeaderFooterMoveCommand(const CommandCall& c) {
    return MoveToAdjacentHeaderFooter(c.view, c.argument ? kHeaderFooterForward : 0);
}
int HeaderFooterSwitchCommand(const CommandCall& c) { return SwitchHeaderFooter(c.view, 0); }
int HeaderFooterLeaveCommand(const CommandCall& c) { return LeaveHeaderFooter(c.view); }

bool HeaderFooterCommandEnabled(View* view, uint32_t command) {
    if (!view) return false;
    switch (command) {
        case 9580: return MoveToAdjacentHeaderFooter(view, kHeaderFooterForward | kHeaderFooterTestOnly) != 0;
        case 9581: return MoveToAdjacentHeaderFooter(view, kHeaderFooterTestOnly) != 0;
        case 9582: return SwitchHeaderFooter(view, 1) != 0;
        default: return FindEnclosingHeaderFooter(view) != nullptr;
    }
}
