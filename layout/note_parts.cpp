#include "layout/note_parts.h"

#include <algorithm>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"

namespace {

// Calls f(top, bottom) for the lines of the story's area, top down.
template <typename F>
void ForEachAreaLine(const Story* story, int area, F&& f) {
    const StoryArea& a = story->areas[area];
    for (const Paragraph* p = a.firstParagraph; p; p = p->next) {
        const int first = p == a.firstParagraph ? a.firstRun : 0;
        const int last = p == a.lastParagraph ? a.lastRun : p->runCount - 1;
        for (int k = first; k <= last && k < p->runCount; ++k) {
            const TextRun& r = p->runs[k];
            if ((r.areaColumn & 0x0FFF) != area) continue;
            if (!f(int32_t(r.lineTop), int32_t(r.lineTop) + r.lineHeight)) return;
        }
        if (p == a.lastParagraph) break;
    }
}

// One part of a note on a page, as the painter draws it: its lines from
// (area, from) down, `height` high, standing at (x, y).
struct PagePart {
    InlineObject* note;
    int page;
    int32_t x, y, height;
    int area;
    int32_t from;
};

// Calls f(place) for each area's stretch of the part, top down, each below
// the one before; stops when f answers true.
template <typename F>
bool ForEachPartStretch(const PagePart& part, F&& f) {
    const Story* story = static_cast<const FrameObject*>(part.note)->story;
    return ForEachNoteStretch(story, part.area, part.from, part.height, [&](const NoteStretch& s) {
        return f(NoteLinePlace{part.note, part.page, s.area, s.top, s.height, part.x, part.y + s.shown - s.top});
    });
}

bool IsNoteWithStory(const InlineObject* note) {
    return note && note->type == kObjectFrame && static_cast<const FrameObject*>(note)->story;
}

// The parts of notes a page shows: the rest of a note begun before, then
// the first lines of each note placed there; stops when f answers true.
template <typename F>
bool ForEachPagePart(const Document* doc, int page, F&& f) {
    if (page < 0 || page >= doc->pageCount) return false;
    if (const NoteContinuation& on = doc->pages[page].noteGoingOn; IsNoteWithStory(on.note))
        if (f(PagePart{on.note, page, on.note->x, on.y, on.height, on.area, on.from})) return true;
    for (int i = 0, n = PlacedNoteCount(doc); i < n; ++i) {
        InlineObject* note = PlacedNoteAt(doc, i);
        if (!note || note->placementPage < page) continue;
        if (note->placementPage > page + 1) break;
        if (note->placementPage != page || !IsNoteWithStory(note)) continue;
        if (f(PagePart{note, page, note->x, note->y, note->height, 0, 0})) return true;
    }
    return false;
}

}  // namespace

bool FindNoteLinesAtPagePoint(const Document* doc, int page, int32_t x, int32_t y, NoteLinePlace* out) {
    if (!doc) return false;
    return ForEachPagePart(doc, page, [&](const PagePart& part) {
        if (x < part.x || x >= part.x + part.note->width) return false;
        return ForEachPartStretch(part, [&](const NoteLinePlace& place) {
            const int32_t top = place.originY + place.top;
            if (y < top || y >= top + place.height) return false;
            *out = place;
            return true;
        });
    });
}

bool FindPageOfNoteLine(const Document* doc, const InlineObject* note, int area, int32_t lineTop, NoteLinePlace* out) {
    if (!doc || !IsNoteWithStory(note) || note->placementPage < 0) return false;
    // Its first lines stand on its page, the rest on the pages after it
    // for as long as they show it going on.
    for (int page = note->placementPage; page < doc->pageCount; ++page) {
        if (page > note->placementPage && doc->pages[page].noteGoingOn.note != note) break;
        const bool found = ForEachPagePart(doc, page, [&](const PagePart& part) {
            if (part.note != note) return false;
            return ForEachPartStretch(part, [&](const NoteLinePlace& place) {
                if (place.area != area || lineTop < place.top || lineTop >= place.top + place.height) return false;
                *out = place;
                return true;
            });
        });
        if (found) return true;
    }
    return false;
}

int32_t StoryAreaLinesBottom(const Story* story, int area) {
    if (!story || area < 0 || area >= story->areaCount) return 0;
    int32_t bottom = 0;
    ForEachAreaLine(story, area, [&](int32_t, int32_t b) {
        bottom = std::max(bottom, b);
        return true;
    });
    return bottom;
}

NoteSpan TakeStoryLines(const Story* story, int area, int32_t from, int32_t most) {
    NoteSpan span{0, area, from, false};
    const int count = story ? story->areaCount : 0;
    for (int a = std::max(area, 0); a < count; ++a) {
        const int32_t start = a == area ? from : 0;
        int32_t bottom = start;
        bool full = false;
        ForEachAreaLine(story, a, [&](int32_t top, int32_t b) {
            if (top < start) return true;  // shown above the part
            if (b > bottom && span.height + (b - start) > most && (span.height > 0 || bottom > start)) {
                full = true;
                return false;
            }
            bottom = std::max(bottom, b);
            return true;
        });
        span.height += bottom - start;
        if (full) {
            span.endArea = a;
            span.endY = bottom;
            return span;
        }
    }
    span.endArea = count;
    span.endY = 0;
    span.done = true;
    return span;
}
