#include "tools/search_walk.h"

#include <cstring>

#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "docstruct/view_selection.h"
#include "drawing/draw_object.h"
#include "view/view_refresh.h"
#include "docstruct/header_footer_sets.h"
#include "services/busy_state.h"
#include "services/language_file.h"
#include "view/view_cursor.h"
#include "view/view_scrolling.h"

namespace {

constexpr int kTextSearching = TEXT_ID(16009);

// The frames that the story order offers, with the page each is shown on.
struct OfferedFrame {
    InlineObject* frame;
    int page;
};
constexpr int kMaxOffered = 4096;
struct OfferList {
    OfferedFrame items[kMaxOffered];
    int count;
};

void Offer(OfferList* list, InlineObject* frame, int page) {
    if (!frame || frame->type != kObjectFrame || list->count >= kMaxOffered) return;
    auto* f = static_cast<FrameObject*>(frame);
    if (f->previousFrame || !f->story || !f->story->first) return;  // a linked chain is offered once
    for (int i = 0; i < list->count; ++i)
        if (list->items[i].frame == frame) return;
    list->items[list->count++] = OfferedFrame{frame, page};
}

int OfferHostItemFrame(DrawObject*, InlineObject* frame, void* user) {
    Offer(static_cast<OfferList*>(user), frame, frame ? frame->placementPage : -1);
    return 1;
}

void CollectOffers(Document* doc, int flags, OfferList* list) {
    list->count = 0;
    if (!(flags & kSearchNoLayerFrames) && doc->objectLayer) ForEachHostItem(doc->objectLayer, OfferHostItemFrame, list);
    if (flags & kSearchNoHeaders) return;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) {
        if (p != doc->body.first && !(p->flags & kParaSectionStart)) continue;
        if (p->section >= doc->sections.count) continue;
        const Section& sec = doc->sections.items[p->section];
        for (int s = 0; sec.frameSets && s < sec.frameSetCount; ++s) {
            const int page = sec.firstPage + ((sec.flags & kSectionFacingPages) ? s : 0);
            Offer(list, sec.frameSets[s].header, page);
            Offer(list, sec.frameSets[s].footer, page);
        }
        if (sec.objectLayer) ForEachHostItem(sec.objectLayer, OfferHostItemFrame, list);
    }
}

OfferList gOffers;  // one search at a time runs on the interface thread

// The first table of an object paragraph, for a hit that selects it.
Table* TableOfObjectParagraph(Document* doc, const Paragraph* p) {
    if (!p || !(p->flags & kParaObject)) return nullptr;
    for (int pos = 0; pos + kObjectEscUnits <= p->length; ++pos)
        if (p->text[pos] == kEscObject) {
            InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + pos + 2));
            if (object && object->type == kObjectTable) return static_cast<TableObject*>(object)->table;
        }
    return nullptr;
}

InlineObject* ObjectAtPosition(Document* doc, const TextPosition& pos) {
    const Paragraph* p = pos.paragraph;
    if (!p || pos.offset + kObjectEscUnits > p->length || p->text[pos.offset] != kEscObject) return nullptr;
    return ObjectFromHandle(doc, HandleAt(p->text + pos.offset + 2));
}

void SelectHit(View* view, const SearchRange& hit, Story* story, bool backward, int flags) {
    Document* doc = view->document;
    const TextPosition& first = backward ? hit.start : hit.end;
    const TextPosition& second = backward ? hit.end : hit.start;
    if (flags & kSearchSelectObjects) {
        if (Table* table = TableOfObjectParagraph(doc, first.paragraph)) {
            const CellRange all = {0, 0, kRangeToRowEnd, table->rowCount - 1};
            SetViewCursorSimple(view, story, &first, nullptr);
            SelectTableCells(view, table, &all);
            return;
        }
        const TextPosition& at = hit.start;  // the item's own place
        if (InlineObject* object = ObjectAtPosition(doc, at)) {
            SetViewCursorSimple(view, story, &at, nullptr);
            SelectInlineObject(view, object);
            return;
        }
    }
    SetViewCursorSimple(view, story, &first, &second);
}

// Puts the caret where a search from a cell range, an object or no cursor
// begins.
void PrepareStart(View* view, bool backward) {
    Document* doc = view->document;
    switch (view->cursorKind) {
        case kCursorCells: {
            auto* table = static_cast<Table*>(view->selectedTable);
            if (!table || table->rowCount <= 0) break;
            const int fragment = backward ? table->fragmentCount - 1 : 0;
            if (table->fragmentCount > 0 && MoveCursorInTable(view, table, fragment, backward ? 3 : 4) &&
                view->cursorKind != kCursorCells)
                break;
            // Without page fragments: the first or last cell story itself.
            if (Story* s = FirstSearchCellStory(table, backward)) {
                const TextPosition at = backward ? SearchStoryEnd(s) : SearchStoryStart(s);
                SetViewCursorSimple(view, s, &at, nullptr);
            }
            break;
        }
        case kCursorFrame: {
            InlineObject* object = view->selectedFrame;
            if (!object) break;
            if (object->type == kObjectFrame && static_cast<FrameObject*>(object)->story &&
                static_cast<FrameObject*>(object)->story->first) {
                Story* s = static_cast<FrameObject*>(object)->story;
                const TextPosition at = backward ? SearchStoryEnd(s) : SearchStoryStart(s);
                SetViewCursorSimple(view, s, &at, nullptr);
                break;
            }
            Story* s = nullptr;
            TextPosition at{};
            if (PositionAtObjectAnchor(object, !backward, &s, &at)) SetViewCursorSimple(view, s, &at, nullptr);
            break;
        }
        case kCursorNone: {
            const TextPosition at = backward ? SearchStoryEnd(&doc->body) : SearchStoryStart(&doc->body);
            SetViewCursorSimple(view, &doc->body, &at, nullptr);
            break;
        }
        default: break;
    }
}

}  // namespace

int NextSearchStory(Document* doc, InlineObject* currentFrame, int backward, int flags, Story** outStory,
                    int* outPage) {
    if (!doc) return 0;
    CollectOffers(doc, flags, &gOffers);
    int current = -1;
    for (int i = 0; currentFrame && i < gOffers.count; ++i)
        if (gOffers.items[i].frame == currentFrame) current = i;
    int next = -1;
    if (!backward) next = currentFrame ? (current >= 0 ? current + 1 : gOffers.count) : 0;
    else next = currentFrame ? current - 1 : gOffers.count - 1;
    if (next >= 0 && next < gOffers.count) {
        *outStory = static_cast<FrameObject*>(gOffers.items[next].frame)->story;
        *outPage = gOffers.items[next].page;
        return 1;
    }
    if (flags & kSearchWrap) {
        *outStory = &doc->body;
        *outPage = 0;
        return 1;
    }
    return 0;
}

int WalkSearchFromCursor(View* view, SearchMatcher forward, SearchMatcher backward, void* data, int backward_,
                         int flags) {
    if (!view || !view->document) return 0;
    Document* doc = view->document;
    if (!backward) backward_ = 0;
    const bool back = backward_ != 0;
    SearchMatcher matcher = back ? backward : forward;
    if (!matcher) return 0;

    const int kindBefore = view->cursorKind;
    auto* savedTable = static_cast<Table*>(view->selectedTable);
    CellRange savedRange{};
    std::memcpy(&savedRange, view->cellRange, sizeof savedRange);
    InlineObject* savedObject = view->selectedFrame;
    if (flags & kSearchAnyCursor) PrepareStart(view, back);
    if (flags & kSearchBusy) SetBusyCursor(view->window, kTextSearching);

    int found = 0;
    if (view->story && (view->cursorKind == kCursorCaret || view->cursorKind == kCursorSelection)) {
        RelayoutAtCursor(view);
        Story* story = view->story;
        TextPosition start{}, end{};
        GetOrderedSelection(view, &start, &end);
        TextPosition from = back ? start : end;
        InlineObject* frame =
            (story->kindFlags & kStoryKindMask) == kStoryFrame ? static_cast<InlineObject*>(story->owner) : nullptr;
        int page = view->pageHint;
        bool wrapped = false;
        SearchRange hit{};
        Story* hitStory = nullptr;
        for (int visits = 0; story && visits < kMaxOffered + 2; ++visits) {
            hit = SearchRange{};
            hitStory = back ? WalkStoriesBackward(story, &from, matcher, data, 1, &hit)
                            : WalkStoriesForward(story, &from, matcher, data, 1, &hit);
            if (hitStory) break;
            page = -1;
            if (!(flags & kSearchNextStories)) break;
            Story* next = nullptr;
            if (!NextSearchStory(doc, frame, backward_, flags, &next, &page) || !next) break;
            if (next == &doc->body) {
                if (wrapped) break;
                wrapped = true;
            }
            story = next;
            frame = (story->kindFlags & kStoryKindMask) == kStoryFrame ? static_cast<InlineObject*>(story->owner) : nullptr;
            from = back ? SearchStoryEnd(story) : SearchStoryStart(story);
        }
        if (hitStory) {
            found = 1;
            if (!(flags & kSearchReportOnly)) {
                view->pageHint = page;
                SelectHit(view, hit, hitStory, back, flags);
                if (flags & kSearchScroll) ScrollCursorIntoView(view, 0, 1);
            }
        }
    }
    if (!found && (flags & kSearchAnyCursor)) {
        if (kindBefore == kCursorCells && savedTable) SelectTableCells(view, savedTable, &savedRange);
        else if (kindBefore == kCursorFrame && savedObject) SelectInlineObject(view, savedObject);
    }
    if (flags & kSearchBusy) SetBusyCursor(nullptr, 0);
    return found;
}

void InstallSearchHooks() {
    SearchWalkHooks& h = GetSearchWalkHooks();
    h.searchWithCallbacks = WalkSearchFromCursor;
}
