#include "view/view_state.h"

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "docmodel/text_frames.h"
#include "docstruct/table.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_pending_least.h"
#include "view/view_record.h"

namespace {

bool gDragRunning = false;

bool Busy(const View* view) { return gDragRunning || (view->toolFlags & 0x01); }

}  // namespace

bool IsViewDragRunning() { return gDragRunning; }
void SetViewDragRunning(bool running) { gDragRunning = running; }

int GetViewState(const View* view, int code) {
    if (!view) return 0;
    const bool text = view->mouseMode == 0;
    const int mode = view->doc ? view->doc->viewMode : 0;
    switch (code) {
        case 0: return text;
        case 1: return (text && view->cursorKind == kCursorCaret) || view->cursorKind == kCursorSelection;
        case 2: return text && view->cursorKind == kCursorFrame;
        case 3: return text && view->cursorKind == kCursorCells;
        case 4: return view->mouseMode == 1;
        case 6: return mode == 0;
        case 7: return mode == 1;
        case 8: return mode == 3;
        case 9: return mode == 2;
        case 10: return mode == 0 || mode == 1;
        case 11: return mode == 2 || mode == 3;
        case 12: return (mode == 0 && !(GetViewOptionWordB() & 0x80)) || mode == 1;
        case 13: return (GetViewOptionWordB() & 0x4000) && (mode == 0 || mode == 1) && !view->embedded;
        case 14: return view->embedded || IsViewWrappedToWindow(view);
        default: return 0;
    }
}

int GetViewInteractionState(const View* view, int code) {
    if (!view) return 0;
    const bool objectMode = view->mouseMode == 1;
    const bool noTool = !(view->toolFlags & 0x01);
    switch (code) {
        case 0: return !Busy(view) && objectMode && noTool;
        case 1: return objectMode && noTool;
        case 2: return GetViewState(view, 1);
        case 3: return view->active && view->window && !Busy(view);
        case 4: return gDragRunning ? view->mouseMode == 0 : noTool;
        case 5: return !(view->active && Busy(view));
        case 6: return 1;
        default: return 0;
    }
}

int FindPreviousLaidOutLine(const Story* story, int area) { return GetLastLaidOutArea(story, area); }

// Body text lies on its page at the page's corner. Text of frames, cells,
// headers and footers is placed by the story walk, which is not built:
// its position answers the page hint at the page's corner.
int GetPositionPageInfo(Story* story, int area, int pageHint, PositionPageInfo* out) {
    PositionPageInfo info = {};
    info.page = -1;
    if (!story) return -1;
    const int count = story->areaCount;
    if (area >= count) area = count - 1;
    if (area < 0) area = 0;
    if ((story->kindFlags & kStoryKindMask) == kStoryBody) {
        info.page = area;
    } else {
        info.page = pageHint;
        info.beyondLayout = 1;
    }
    if (out) *out = info;
    return info.page;
}

int GetCursorPage(View* view) {
    if (!view) return -1;
    if (view->cursorKind == kCursorCaret || view->cursorKind == kCursorSelection) {
        if (!(view->cursor.flags & kCursorLayoutValid)) UpdateCursorLayout(view->doc, view->story, &view->cursor, 0);
        return GetPositionPageInfo(view->story, view->cursor.areaIndex, view->pageHint, nullptr);
    }
    if (view->mouseMode == 1) return GetPageAtWindowY(view, 0);
    return -1;
}

InlineObject* GetObjectAtCursor(View* view) {
    switch (view->cursorKind) {
        case kCursorFrame: return view->selectedObject;
        case kCursorCells: {
            auto* table = static_cast<Table*>(view->cellTable);
            return table && table->kind == kTableOfObject ? static_cast<InlineObject*>(table->owner) : nullptr;
        }
        case kCursorCaret:
        case kCursorSelection:
            if (view->story && (view->story->kindFlags & kStoryKindMask) == kStoryFrame)
                return static_cast<InlineObject*>(view->story->owner);
            return nullptr;
        default: return nullptr;
    }
}


int GetObjectKind(const InlineObject* object) {
    if (!object) return 0;
    if ((object->flags & 0x3000) == 0x3000) return 5;
    if (object->flags & 0x0400) return 4;
    if (object->flags & 0x4000) return 3;
    if (object->flags & 0x0008) return (object->placementFlags & 0x10) ? 2 : 1;
    return 0;
}

namespace {

struct CarryUp {
    Story* start;
    uint32_t bits;
    bool everything;  // document flag 0x04: carry even where the bits were set
};

int MarkContainer(void* user, int event, void* element, void* parent) {
    auto* carry = static_cast<CarryUp*>(user);
    auto* story = static_cast<Story*>(element);
    if (event == kWalkFrameStory) {
        // Page-level repeats (headers, footers, objects on every page) keep
        // their page-dependent kinds to themselves.
        const int kind = GetObjectKind(static_cast<InlineObject*>(parent));
        if (kind == 2 || kind == 5) carry->bits &= ~0xE00u;
        if (!carry->bits) return 1;
        return 0;
    }
    if (!story || story == carry->start) return 0;
    const uint32_t before = story->changeWord;
    story->changeWord |= carry->bits;
    return story->changeWord == before && !carry->everything ? 1 : 0;
}

}  // namespace

void MarkObjectFlags(Document* doc, Story* story, uint32_t bits) {
    if (!doc || !story) return;
    const uint32_t before = story->changeWord;
    story->changeWord |= bits;
    const bool everything = (doc->stateFlags & 0x04) != 0;
    if (story->changeWord == before && !everything) return;
    CarryUp carry{story, bits, everything};
    if (!WalkStories(story, nullptr, nullptr, MarkContainer, &carry, 0xF2) && carry.bits) doc->changeWord |= carry.bits;
}

uint32_t GetStoryFieldKinds(const Document*, const Story* story) { return story ? story->changeWord : 0; }
uint32_t GetDocumentFieldKinds(const Document* doc) { return doc ? doc->changeWord : 0; }

void ClearFieldKindMarks(Document* doc) {
    if (doc) doc->changeWord = 0;
}
