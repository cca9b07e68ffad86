#include "docstruct/search_callbacks.h"
#include "base/hook_registry.h"

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"

namespace {

constexpr uint16_t kFrameContinuesInText = kObjectInText | kObjectNote;
constexpr int kMaxWalkSteps = 1 << 20;  // a guard against cyclic cell or frame chains

Story* CellStory(Table* table, int row, int cell) {
    TableCell& c = table->rows[row].cells[cell];
    return (c.flags & kCellKindMask) == kCellHoldsStory && c.story && c.story->first ? c.story : nullptr;
}

// The cell of the table whose story is given; false when none is.
bool FindCell(const Table* table, const Story* story, int* row, int* cell) {
    for (int r = 0; r < table->rowCount; ++r)
        for (int c = 0; c < table->rows[r].cellCount; ++c) {
            const TableCell& tc = table->rows[r].cells[c];
            if ((tc.flags & kCellKindMask) == kCellHoldsStory && tc.story == story) {
                *row = r;
                *cell = c;
                return true;
            }
        }
    return false;
}

// The next (or previous) cell story after row/cell in row order, or null.
Story* AdjacentCellStory(Table* table, int row, int cell, bool backward) {
    int r = row, c = cell;
    while (true) {
        if (!backward) {
            if (++c >= table->rows[r].cellCount) {
                c = 0;
                if (++r >= table->rowCount) return nullptr;
                if (table->rows[r].cellCount == 0) {
                    c = -1;
                    continue;
                }
            }
        } else {
            if (--c < 0) {
                if (--r < 0) return nullptr;
                c = table->rows[r].cellCount;
                continue;
            }
        }
        if (Story* s = CellStory(table, r, c)) return s;
    }
}

// The object's own item stands at its anchor in the text (a frame in the
// text flow made without the in-text flag).
bool StandsInText(const InlineObject* object) {
    const Paragraph* p = object->anchorParagraph;
    const int at = object->anchorOffset;
    if (!object->anchorStory || !p || at < 0 || at + kObjectEscUnits > p->length || p->text[at] != kEscObject) return false;
    return ObjectFromHandle(object->anchorStory->doc, HandleAt(p->text + at + 2)) == object;
}

}  // namespace

bool PositionAtObjectAnchor(const InlineObject* object, bool behind, Story** story, TextPosition* pos) {
    if (!object || !object->anchorStory || !object->anchorParagraph) return false;
    Paragraph* p = object->anchorParagraph;
    int offset = object->anchorOffset;
    if (offset < 0 || offset > p->length) return false;
    if (behind && offset + kObjectEscUnits <= p->length && p->text[offset] == kEscObject) offset += kObjectEscUnits;
    *story = object->anchorStory;
    *pos = TextPosition{p, uint16_t(offset), 0, 0};
    return true;
}

namespace {

// Where the walk goes on when a story held no hit; false at the end.
bool MoveOutward(Story** story, TextPosition* pos, bool backward) {
    Story* s = *story;
    switch (s->kindFlags & kStoryKindMask) {
        case kStoryFrame: {
            auto* frame = static_cast<InlineObject*>(s->owner);
            if (!frame || !((frame->flags & kFrameContinuesInText) || StandsInText(frame))) return false;
            return PositionAtObjectAnchor(frame, !backward, story, pos);
        }
        case kStoryCell: {
            auto* table = static_cast<Table*>(s->owner);
            int row = 0, cell = 0;
            if (!table || !FindCell(table, s, &row, &cell)) return false;
            if (Story* next = AdjacentCellStory(table, row, cell, backward)) {
                *story = next;
                *pos = backward ? SearchStoryEnd(next) : SearchStoryStart(next);
                return true;
            }
            if (table->kind != kTableOfObject) return false;
            auto* object = static_cast<InlineObject*>(table->owner);
            if (!object || !(object->flags & kObjectInText)) return false;
            return PositionAtObjectAnchor(object, !backward, story, pos);
        }
        default: return false;
    }
}

Story* Walk(Story* story, const TextPosition* start, SearchMatcher matcher, void* data, int carryOn, SearchRange* out,
            bool backward) {
    if (!story || !start || !matcher) return nullptr;
    TextPosition pos = *start;
    for (int steps = 0; steps < kMaxWalkSteps; ++steps) {
        if (pos.paragraph && matcher(story, &pos, data, out)) return out->story ? out->story : story;
        if (!carryOn || !MoveOutward(&story, &pos, backward)) return nullptr;
    }
    return nullptr;
}

int SearchTable(Table* table, SearchMatcher matcher, void* data, SearchRange* out, bool backward) {
    if (!table) return 0;
    if (!backward) {
        for (int r = 0; r < table->rowCount; ++r)
            for (int c = 0; c < table->rows[r].cellCount; ++c)
                if (Story* s = CellStory(table, r, c)) {
                    const TextPosition start = SearchStoryStart(s);
                    if (matcher(s, &start, data, out)) return 1;
                }
        return 0;
    }
    for (int r = table->rowCount - 1; r >= 0; --r)
        for (int c = table->rows[r].cellCount - 1; c >= 0; --c)
            if (Story* s = CellStory(table, r, c)) {
                const TextPosition end = SearchStoryEnd(s);
                if (matcher(s, &end, data, out)) return 1;
            }
    return 0;
}

int SearchObject(InlineObject* object, SearchMatcher matcher, void* data, SearchRange* out, bool backward) {
    if (!object || !matcher) return 0;
    if (object->type == kObjectFrame) {
        Story* story = static_cast<FrameObject*>(object)->story;
        if (!story || !story->first) return 0;
        const TextPosition at = backward ? SearchStoryEnd(story) : SearchStoryStart(story);
        if (!matcher(story, &at, data, out)) return 0;
        if (!out->story) out->story = story;
        return 1;
    }
    if (object->type == kObjectTable) return SearchTable(static_cast<TableObject*>(object)->table, matcher, data, out, backward);
    return 0;
}

}  // namespace

TextPosition SearchStoryStart(Story* story) { return TextPosition{story ? story->first : nullptr, 0, 0, 0}; }

TextPosition SearchStoryEnd(Story* story) {
    if (!story || !story->first) return TextPosition{};
    Paragraph* last = GetLastParagraph(story->first);
    // The closing empty paragraph holds no text: the end is behind the one before it.
    if (last->prev && last->length == 0) last = last->prev;
    return TextPosition{last, last->length, 0, 0};
}

Story* WalkStoriesForward(Story* story, const TextPosition* start, SearchMatcher matcher, void* data, int carryOn,
                          SearchRange* out) {
    return Walk(story, start, matcher, data, carryOn, out, false);
}

Story* WalkStoriesBackward(Story* story, const TextPosition* start, SearchMatcher matcher, void* data, int carryOn,
                           SearchRange* out) {
    return Walk(story, start, matcher, data, carryOn, out, true);
}

Story* FirstSearchCellStory(Table* table, int backward) {
    if (!table) return nullptr;
    for (int r = backward ? table->rowCount - 1 : 0; r >= 0 && r < table->rowCount; r += backward ? -1 : 1) {
        const int n = table->rows[r].cellCount;
        for (int c = backward ? n - 1 : 0; c >= 0 && c < n; c += backward ? -1 : 1)
            if (Story* s = CellStory(table, r, c)) return s;
    }
    return nullptr;
}

int SearchInObject(InlineObject* object, SearchMatcher matcher, void* data, SearchRange* out) {
    return SearchObject(object, matcher, data, out, false);
}

int SearchInObjectBackward(InlineObject* object, SearchMatcher matcher, void* data, SearchRange* out) {
    return SearchObject(object, matcher, data, out, true);
}


SearchWalkHooks& GetSearchWalkHooks() {
    static SearchWalkHooks hooks = {};
    return hooks;
}

int SearchWithCallbacks(View* view, SearchMatcher forward, SearchMatcher backward, void* data, int backward_,
                        int flags) {
    const SearchWalkHooks& h = GetSearchWalkHooks();
    return h.searchWithCallbacks ? h.searchWithCallbacks(view, forward, backward, data, backward_, flags) : 0;
}

// The program fills every slot at start-up (the wiring check looks).
QLV_HOOK_TABLE("SearchWalkHooks", GetSearchWalkHooks())
