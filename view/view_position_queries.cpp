/*
 * Answers where a position, table cell or story sits: on which page, in which object, and whether
 * editing is allowed there. Page questions end in GetPositionPageInfo, reached directly through a
 * story's area or, for cells without a laid-out story, through the paragraph that anchors the
 * table's object. Containment questions go through WalkStories with a small test that picks the
 * wanted event. Nothing is cached between calls; GetSelectionPages may refresh the layout of the
 * view's selection anchor before reading it.
 */
#include "view/view_position_queries.h"

#include "view/header_footer_frame_moves.h"

#include <windows.h>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "docstruct/table.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"

namespace {
constexpr uint16_t kParaHiddenFlag = 0x1000;
constexpr uint16_t kCharHiddenAnchor = 0x2000;

// The fragment of the table that holds the row, or -1.
int FragmentOfRow(const Table* table, int row) {
    // Each fragment covers a half-open row range: firstRow 5 with rowCount 3 holds rows 5 to 7,
    // and row 8 is left to another fragment.
    for (int f = 0; f < table->fragmentCount; ++f) {
        const TableFragment& fragment = table->fragments[f];
        if (row >= fragment.firstRow && row < fragment.firstRow + fragment.rowCount) return f;
    }
    return -1;
}

// The object that owns a table (through nested tables), or null.
InlineObject* ObjectOfTable(Table* table) {
    // A nested table's owner is another table, so the climb repeats until an object owns one. The
    // limit of 64 steps ends it with null even if the owners form a loop.
    for (int depth = 0; table && depth < 64; ++depth) {
        if (table->kind == kTableOfObject) return static_cast<InlineObject*>(table->owner);
        if (table->kind != kTableNested) return nullptr;
        table = static_cast<Table*>(table->owner);
    }
    return nullptr;
}

// Pairs fragment n of the table with run n of the anchor paragraph; the low 12 bits of that run's
// areaColumn are the area index, so 0x3005 gives area 5. Answers -1 when no such run exists. The
// table must not be null, which the caller has checked.
int PageOfRowOutsideStory(Table* table, int row, int pageHint, PositionPageInfo* out) {
    const int fragment = FragmentOfRow(table, row);
    InlineObject* object = ObjectOfTable(table);
    Paragraph* anchor = object ? object->anchorParagraph : nullptr;
    if (fragment < 0 || !anchor || !object->anchorStory || fragment >= anchor->runCount) return -1;
    return GetPositionPageInfo(object->anchorStory, anchor->runs[fragment].areaColumn & 0x0FFF, pageHint, out);
}

// Adapts a typed test to the walk's plain callback: a null answer returns 0, an object is stored
// and returns 1.
template <typename Test>
struct Finder {
    Test test;
    InlineObject* found = nullptr;
    static int Take(void* user, int event, void* element, void* parent) {
        auto* self = static_cast<Finder*>(user);
        InlineObject* hit = self->test(event, element, parent);
        if (!hit) return 0;
        self->found = hit;
        return 1;
    }
};

// The finder lives on this stack frame, so its address is valid only during the call. Null means
// that the test accepted nothing.
template <typename Test>
InlineObject* Walk(Story* story, Table* table, InlineObject* object, Test test) {
    Finder<Test> finder{test};
    WalkStories(story, table, object, &Finder<Test>::Take, &finder, 0xFF);
    return finder.found;
}

// Compares only the low four bits, so 0x21 passes and 0x12 does not. The caller relies on it
// before treating the element as an object.
bool IsEventOfObject(int event) { return (event & 0x0F) == 1; }
}  // namespace

// 0 asks for the top line, 1 for the middle, other values for the bottom. The client rectangle's
// bottom is exclusive: a height of 600 gives 0, 300 and 599. Without a window the rectangle stays
// zero and y is 0.
int GetPageAtWindowLine(View* view, int where) {
    RECT client{};
    if (view && view->window) GetClientRect(view->window, &client);
    const int32_t y = where == 0 ? 0 : where == 1 ? client.bottom / 2 : (client.bottom > 0 ? client.bottom - 1 : 0);
    return GetPageAtWindowY(view, y);
}

// Starts with both ends on the cursor's page and widens to the anchor only for a selection. The
// anchor may lie on either side: cursor on page 7 and anchor on 3 gives 3 to 7.
void GetSelectionPages(View* view, int* first, int* last) {
    *first = *last = GetCursorPage(view);
    if (!view || view->cursorKind != kCursorSelection || !view->story) return;
    // The anchor's areaIndex is read just below, so an outdated layout has to be renewed first.
    if (!(view->anchor.flags & kCursorLayoutValid)) UpdateCursorLayout(view->document, view->story, &view->anchor, 0);
    const int anchorPage = GetPositionPageInfo(view->story, view->anchor.areaIndex, view->pageHint, nullptr);
    if (anchorPage < *first) {
        *last = *first;
        *first = anchorPage;
    } else {
        *last = anchorPage;
    }
}

// A cell whose story has areas is placed by its first area, even if the text runs on further.
// Other cells take the page of their row's fragment. A null table or an index out of range gives
// -1.
int GetCellPageInfo(Document*, Table* table, int row, int cell, int pageHint, PositionPageInfo* out) {
    if (!table || row < 0 || row >= table->rowCount || cell < 0 || cell >= table->rows[row].cellCount) return -1;
    const TableCell& c = table->rows[row].cells[cell];
    Story* story = (c.flags & kCellKindMask) == kCellHoldsStory ? c.story : nullptr;
    if (!story || story->areaCount <= 0) return PageOfRowOutsideStory(table, row, pageHint, out);
    return GetPositionPageInfo(story, 0, pageHint, out);
}

int GetListPositionPage(Document* doc, Story* story, int area, int pageHint) {
    if (InlineObject* frame = FindEnclosingPageFrame(doc, story, nullptr, nullptr)) {
        // A header or footer: the page near the hint that shows its set.
        if (!(frame->flags & (kObjectHeaderFrame | kObjectFooterFrame))) return pageHint;
        // The frame number carries two values: 5 splits into 2 and 1.
        const int page = FindFramePage(doc, frame->number / 2, frame->number % 2, pageHint);
        return page >= 0 ? page : pageHint;
    }
    return GetPositionPageInfo(story, area, pageHint, nullptr);
}

// Adds the orientation of the page to the cell's own turns from bits 4 and 5 of its flags, modulo
// 4: 3 and 2 make 5, which becomes 1. A failed page lookup or an invalid cell adds nothing.
int GetCellTextDirection(Document* doc, Table* table, int row, int cell, int withCellRotation) {
    PositionPageInfo info{};
    int turns = 0;
    InlineObject* object = ObjectOfTable(table);
    Paragraph* anchor = object ? object->anchorParagraph : nullptr;
    if (object && object->anchorStory && anchor && anchor->runCount > 0) {
        const int fragment = table ? FragmentOfRow(table, row) : -1;
        // A row outside the fragments, or a fragment without its run, falls back to the first run.
        const int run = fragment >= 0 && fragment < anchor->runCount ? fragment : 0;
        if (GetPositionPageInfo(object->anchorStory, anchor->runs[run].areaColumn & 0x0FFF, 0, &info) >= 0)
            turns = info.orientation;
    }
    (void)doc;
    if (withCellRotation && table && row >= 0 && row < table->rowCount && cell >= 0 &&
        cell < table->rows[row].cellCount)
        turns += (table->rows[row].cells[cell].flags >> 4) & 3;
    return turns & 3;
}

InlineObject* GetFrameOfStory(Story* story, int direct) {
    if (!story) return nullptr;
    if (direct)
        return (story->kindFlags & kStoryKindMask) == kStoryFrame ? static_cast<InlineObject*>(story->owner) : nullptr;
    // Which argument is the object depends on the event: for a frame's story or an object's table
    // it is the parent, for an object in a drawing the element itself.
    return Walk(story, nullptr, nullptr, [](int event, void* element, void* parent) -> InlineObject* {
        if (event == kWalkFrameStory || event == kWalkTableInObject) return static_cast<InlineObject*>(parent);
        if (event == kWalkObjectInDrawing) return static_cast<InlineObject*>(element);
        return nullptr;
    });
}

// The table is recorded only once the cell is found in it, so row and cell stay unwritten when the
// answer is null.
Table* FindCellOfObject(Story* story, InlineObject* object, int* row, int* cell) {
    struct Search {
        Table* table;
        CellPlace place;
    } search{nullptr, {}};
    WalkStories(
        story, nullptr, object,
        [](void* user, int event, void* element, void* parent) -> int {
            if (event != kWalkCellStory || !parent) return 0;
            auto* s = static_cast<Search*>(user);
            auto* table = static_cast<Table*>(parent);
            if (!FindCellOfStory(table, element, &s->place)) return 0;
            s->table = table;
            return 1;
        },
        &search, 0xFF);
    if (search.table) {
        if (row) *row = search.place.row;
        if (cell) *cell = search.place.cell;
    }
    return search.table;
}

// With withNoteFlag a first walk prefers an object marked kObjectNote; failing that, a second walk
// takes the topmost object.
InlineObject* FindEnclosingObject(Story* story, InlineObject* object, Table* table, int withNoteFlag) {
    if (withNoteFlag) {
        if (InlineObject* noted = Walk(story, table, object, [](int event, void* element, void*) -> InlineObject* {
                auto* o = static_cast<InlineObject*>(element);
                // The event is tested before the flags are read, because for other events the
                // element need not be an object.
                return event == kWalkObjectInStory && (o->flags & kObjectNote) ? o : nullptr;
            }))
            return noted;
    }
    return Walk(story, table, object, [](int event, void* element, void*) -> InlineObject* {
        return event == kWalkTopObject ? static_cast<InlineObject*>(element) : nullptr;
    });
}

InlineObject* FindAnchoredObjectInRange(Story* story, Table* table, InlineObject* object) {
    // The walk's test looks only at parents of frame stories, so the starting object is checked
    // here.
    if (object && (object->flags & kObjectNote)) return object;
    return Walk(story, table, object, [](int event, void*, void* parent) -> InlineObject* {
        auto* frame = static_cast<InlineObject*>(parent);
        return event == kWalkFrameStory && frame && (frame->flags & kObjectNote) ? frame : nullptr;
    });
}

// Works on a local anchor, leaving `out` untouched on failure. The body itself has no anchor and
// gives 0.
int GetBodyAnchorOfStory(Document* doc, Story* story, ObjectItemAnchor* out) {
    if (!doc || !story || story == &doc->body) return 0;
    ObjectItemAnchor anchor{};
    if (!FindAnchorInStory(&doc->body, story, &anchor) || !anchor.paragraph) return 0;
    if (out) *out = anchor;
    return 1;
}

int IsInLinkedFrameChain(Document*, Story* story) {
    InlineObject* top = Walk(story, nullptr, nullptr, [](int event, void* element, void*) -> InlineObject* {
        return event == kWalkTopObject ? static_cast<InlineObject*>(element) : nullptr;
    });
    // The type check must precede the cast, since only a FrameObject has the links. One neighbour
    // on either side is enough.
    if (!top || top->type != kObjectFrame) return 0;
    auto* frame = static_cast<FrameObject*>(top);
    return frame->nextFrame || frame->previousFrame ? 1 : 0;
}

// Mode 0 skips the three container tests. Mode 1 demands an enclosing page frame, higher modes
// refuse a marked frame, and both refuse objects in a note. The hidden-anchor check then applies
// in every mode.
int CanEditAtObject(Document* doc, InlineObject* object) {
    if (!doc || !object) return 0;
    const int mode = doc->viewMode;
    if (mode > 1 && FindEnclosingMarkedFrame(doc, nullptr, nullptr, object)) return 0;
    if (mode == 1 && !FindEnclosingPageFrame(doc, nullptr, nullptr, object)) return 0;
    if (mode != 0 && FindAnchoredObjectInRange(nullptr, nullptr, object)) return 0;
    // A hidden anchor on the way out hides what is inside.
    struct Check {
        Document* doc;
        bool hidden;
    } check{doc, false};
    WalkStories(
        nullptr, nullptr, object,
        [](void* user, int event, void* element, void*) -> int {
            if (!IsEventOfObject(event)) return 0;
            auto* c = static_cast<Check*>(user);
            auto* o = static_cast<InlineObject*>(element);
            Paragraph* p = o->anchorParagraph;
            if (!p) return 0;
            CharFormat format{};
            // An offset equal to the length is still accepted; one outside the paragraph is read
            // as 0.
            const int offset = o->anchorOffset >= 0 && o->anchorOffset <= p->length ? o->anchorOffset : 0;
            // The paragraph flag is enough by itself; a failed format lookup does not count as
            // hidden.
            if ((p->flags & kParaHiddenFlag) ||
                (GetCharFormatAt(c->doc, p, offset, &format) >= 0 && (format.attrFlags & kCharHiddenAnchor))) {
                c->hidden = true;
                return 1;
            }
            return 0;
        },
        &check, 0xFF);
    return check.hidden ? 0 : 1;
}
