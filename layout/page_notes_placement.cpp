#include "layout/page_notes_placement.h"

#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "layout/line_records.h"
#include "layout/note_parts.h"
#include "layout/pagination.h"
#include "layout/table_layout.h"

namespace {

constexpr int kNoteAreaHeight = 0x3FFF;
constexpr int kPendingGrowth = 10;
// Notes referring to notes are followed this deep.
constexpr int kNoteNestingLimit = 8;

// The reserve belongs to the body page being laid out; note stories laid
// out meanwhile have contexts of their own and take none.
const LayoutContext* gReserveOwner = nullptr;
int gReserve = 0;

bool IsBodyRun(const LayoutContext* c) { return c->story == &c->doc->body; }

// Where the note stands: its kind's placement.
int PlacementOf(const LayoutContext* c, const InlineObject* note) { return NoteSettingsOf(c->doc, note).placement; }
bool AtFoot(const LayoutContext* c, const InlineObject* note) { return PlacementOf(c, note) == kNotesAtPageFoot; }

int SeparatorRoom(const NoteSettings& s) {
    return std::max(0, int(s.distances[1])) + GetBorderLineWidth(&s.separator) + std::max(0, int(s.distances[3]));
}

// The bottom of the page's text area without the notes' room.
int PageFootBottom(const LayoutContext* c) { return c->pageHeight - c->marginBottom; }

// The page's k-th note of either kind.
FrameObject* PageNoteAt(const LayoutContext* c, int k) {
    InlineObject* note = PlacedNoteAt(c->doc, c->pageNoteStart + k);
    return note && note->type == kObjectFrame ? static_cast<FrameObject*>(note) : nullptr;
}

// The page's k-th note when it stands at the page foot (the page's
// endnotes are listed among them and wait for their section's end).
FrameObject* PageFootNoteAt(const LayoutContext* c, int k) {
    FrameObject* note = PageNoteAt(c, k);
    return note && AtFoot(c, note) ? note : nullptr;
}

// The top of the notes placed at the foot of this page (the rest of a
// note begun before stands above them).
int PageNotesTop(const LayoutContext* c) {
    if (c->pageNoteGoingOn.note) return c->pageNoteGoingOn.y;
    for (int k = 0; k < c->pageNoteCount; ++k)
        if (const FrameObject* first = PageFootNoteAt(c, k)) return first->y;
    return PageFootBottom(c);
}

bool PageHasFootNotes(const LayoutContext* c) {
    if (c->pageNoteGoingOn.note) return true;
    for (int k = 0; k < c->pageNoteCount; ++k)
        if (PageFootNoteAt(c, k)) return true;
    return false;
}

// A note stands on one page at most three quarters of the text height
// high; the rest of its lines go on on the next page.
int NotePartMost(const LayoutContext* c) { return std::max((c->pageHeight - c->marginTop - c->marginBottom) * 3 / 4, 0); }

// The note's story laid out at the text width, in areas one below the
// other as tall as it needs.
void SizeNote(LayoutContext* c, FrameObject* note) {
    Story* story = note->story;
    note->placementFlags &= ~0x05u;
    note->width = c->textWidth;
    note->height = 0;
    if (!story || !story->first) return;
    const int16_t insets[4] = {0, 0, 0, 0};
    if (!SetStoryAreaGeometry(story, 1, c->textWidth, kNoteAreaHeight, insets)) return;
    // Sizing a note runs a layout of its own: the page's reserve must not
    // reach it.
    const LayoutContext* owner = gReserveOwner;
    const int reserve = gReserve;
    gReserveOwner = nullptr;
    LayoutWholeStory(c->doc, story, 0, 0);
    gReserveOwner = owner;
    gReserve = reserve;
}

// The note's height on the page it begins on: its first lines, at most
// three quarters of the text height.
int SizeNoteWhenNeeded(LayoutContext* c, FrameObject* note) {
    if ((note->placementFlags & 0x04u) || note->width != c->textWidth || note->height <= 0) SizeNote(c, note);
    note->height = note->story && note->story->first ? TakeStoryLines(note->story, 0, 0, NotePartMost(c)).height : 0;
    return note->height;
}

// The note's lines after the `height` it shows on this page go on on the
// next page.
void NoteGoesOnAfter(LayoutContext* c, FrameObject* note, int area, int from, int height) {
    const NoteSpan shown = TakeStoryLines(note->story, area, from, height);
    c->noteGoingOn = shown.done ? NoteContinuation{} : NoteContinuation{note, shown.endArea, shown.endY, 0, 0};
}

// The rest of the note begun on a page before, as much of it as `most`
// allows, at y: the page shows it; 0 without one.
int PlaceNoteGoingOn(LayoutContext* c, int y, int most, bool atFoot) {
    const NoteContinuation on = c->noteGoingOn;
    auto* note = static_cast<FrameObject*>(on.note);
    if (!note || !note->story) {
        c->noteGoingOn = {};
        return 0;
    }
    const int height = TakeStoryLines(note->story, on.area, on.from, most).height;
    c->pageNoteGoingOn = {note, on.area, on.from, atFoot ? y - height : y, height};
    NoteGoesOnAfter(c, note, on.area, on.from, height);
    return height;
}

// Gives the note its place on this page at y and adds it to the page's notes.
void SetNotePlace(LayoutContext* c, FrameObject* note, int y) {
    note->placementPage = int16_t(c->pageNumber);
    note->placementFlags = (note->placementFlags & ~0x02u) | 0x08u;
    note->x = c->textLeft;
    note->y = y;
    if (IndexOfPlacedNote(c->doc, note) < 0) {
        RemoveNumberedNote(c->doc, note);
        if (AddPlacedNote(c->doc, note) < 0) return;
    }
    if (c->pageNoteCount == 0) c->pageNoteStart = IndexOfPlacedNote(c->doc, note);
    ++c->pageNoteCount;
}

// A note at the foot: the page's notes move up by its height and it
// stands below them, on the bottom margin.
void PlaceAtFoot(LayoutContext* c, FrameObject* note) {
    for (int k = 0; k < c->pageNoteCount; ++k)
        if (FrameObject* placed = PageFootNoteAt(c, k)) placed->y -= note->height;
    if (c->pageNoteGoingOn.note) c->pageNoteGoingOn.y -= note->height;
    SetNotePlace(c, note, PageFootBottom(c) - note->height);
    NoteGoesOnAfter(c, note, 0, 0, note->height);
}

int IndexOfPending(const LayoutContext* c, const InlineObject* note) {
    for (int i = 0; i < c->pendingNoteCount; ++i)
        if (c->pendingNotes[i] == note) return i;
    return -1;
}

void RemovePendingAt(LayoutContext* c, int i) {
    std::memmove(c->pendingNotes + i, c->pendingNotes + i + 1,
                 size_t(c->pendingNoteCount - i - 1) * sizeof(InlineObject*));
    --c->pendingNoteCount;
}

bool GrowArray(InlineObject*** items, int32_t* capacity, int needed) {
    if (needed <= *capacity) return true;
    const int grown = std::max(needed, *capacity + kPendingGrowth);
    void* block = ReallocMem(*items, uint32_t(grown) * sizeof(InlineObject*), 0);
    if (!block) return false;
    *items = static_cast<InlineObject**>(block);
    *capacity = grown;
    return true;
}

// The note a record at pos of the text refers to, or null.
FrameObject* ReferredNote(Document* doc, const uint16_t* record) {
    if (FieldType(record) != kFieldNoteMark || !FieldByte(record, kNoteReferenceByte)) return nullptr;
    InlineObject* note = NoteOfMark(doc, record);
    return note && note->type == kObjectFrame ? static_cast<FrameObject*>(note) : nullptr;
}

int gNesting = 0;

// The references and objects of [from, to) of the paragraph's text.
int CollectNotesInText(LayoutContext* c, Paragraph* para, int from, int to, int defer) {
    int placed = 0;
    for (int pos = 0; pos < para->length && pos < to; pos += EscapeUnitsAt(para->text, pos)) {
        const uint16_t unit = para->text[pos];
        if (unit == kEscField) {
            const int units = SoundFieldRecordAt(para->text, pos, para->length);
            if (units <= 0 || pos + units <= from) continue;
            placed |= AddNoteFromReference(c, para, para->text + pos, defer);
        } else if (unit == kEscObject && pos >= from && pos + 4 < para->length) {
            InlineObject* object = ObjectFromHandle(c->doc, HandleAt(para->text + pos + 2));
            // A table of the text is a paragraph of its own, walked by its
            // line; a frame in the line stands on its page with all its text.
            if (object && object->type == kObjectFrame && !IsNoteObject(object))
                placed |= CollectNotesInObject(c, object, -1, defer);
        }
    }
    return placed;
}

// Whether any note stands in the document: without one a page has nothing
// to collect. Looked at once a layout run, which changes no object: a
// document of tens of thousands of objects (tables nested deep) walked
// them all on every page.
bool DocumentHasNotes(const Document* doc) {
    static const Document* knownDoc = nullptr;
    static uint32_t knownRun = 0;
    static bool knownHas = false;
    const uint32_t run = CurrentLayoutRun();
    if (run && run == knownRun && doc == knownDoc) return knownHas;
    const ObjectHandleTable& t = doc->objectHandles;
    bool has = false;
    for (int i = 0; i < t.count && !has; ++i) has = IsNoteObject(t.objects[i]);
    if (run) knownDoc = doc, knownRun = run, knownHas = has;
    return has;
}

// The page's note list is kept in text order: the waiting notes first,
// then those of the page's lines.
int CollectTableLineNotes(LayoutContext* c, int line, Paragraph* para, int defer) {
    InlineObject* owner = nullptr;
    if (Table* t = GetParagraphTable(c->doc, para)) owner = static_cast<InlineObject*>(t->owner);
    const int fragment = TableFragmentIndexOfLine(c, line);
    return owner && fragment >= 0 ? CollectNotesInObject(c, owner, fragment, defer) : 0;
}

}  // namespace

int PageNotesReserve(const LayoutContext* c) { return c == gReserveOwner ? gReserve : 0; }

void SetPageNotesReserve(const LayoutContext* c, int reserve) {
    // A run nested in the page's layout (a footer laid out for the page)
    // leaves the page's reserve alone.
    if (reserve <= 0) {
        if (gReserveOwner == c) {
            gReserveOwner = nullptr;
            gReserve = 0;
        }
        return;
    }
    gReserveOwner = c;
    gReserve = reserve;
}

int NotesAtPageFoot(const LayoutContext* c) { return IsBodyRun(c) && c->doc->notes.placement == kNotesAtPageFoot ? 1 : 0; }

int NoteSeparatorRoom(const LayoutContext* c) { return SeparatorRoom(c->doc->notes); }

int AddPendingNote(LayoutContext* c, InlineObject* note, int atFront) {
    if (!note) return 0;
    if (IndexOfPending(c, note) >= 0) return 1;
    if (!GrowArray(&c->pendingNotes, &c->pendingNoteCapacity, c->pendingNoteCount + 1)) return 0;
    const int at = atFront ? 0 : c->pendingNoteCount;
    std::memmove(c->pendingNotes + at + 1, c->pendingNotes + at,
                 size_t(c->pendingNoteCount - at) * sizeof(InlineObject*));
    c->pendingNotes[at] = note;
    ++c->pendingNoteCount;
    note->placementFlags |= 0x02u;
    note->placementPage = -1;
    return 1;
}

void SavePendingNotes(LayoutContext* c) {
    if (!GrowArray(&c->savedPendingNotes, &c->savedPendingNoteCapacity, c->pendingNoteCapacity)) {
        c->savedPendingNoteCount = 0;
        return;
    }
    if (c->pendingNoteCount > 0)
        std::memcpy(c->savedPendingNotes, c->pendingNotes, size_t(c->pendingNoteCount) * sizeof(InlineObject*));
    c->savedPendingNoteCount = c->pendingNoteCount;
    c->savedNoteGoingOn = c->noteGoingOn;
    c->pageNoteGoingOn = {};
}

void RestorePendingNotes(LayoutContext* c) {
    const int n = std::min(c->savedPendingNoteCount, c->pendingNoteCapacity);
    if (n > 0) std::memcpy(c->pendingNotes, c->savedPendingNotes, size_t(n) * sizeof(InlineObject*));
    c->pendingNoteCount = std::max(n, 0);
    c->noteGoingOn = c->savedNoteGoingOn;
    c->pageNoteGoingOn = {};
    for (int i = 0; i < c->pendingNoteCount; ++i) {
        c->pendingNotes[i]->placementFlags |= 0x02u;
        c->pendingNotes[i]->placementPage = -1;
    }
}

void ReleasePageNotes(LayoutContext* c) {
    if (c->pageNoteCount <= 0) return;
    for (int k = 0; k < c->pageNoteCount; ++k)
        if (FrameObject* note = PageNoteAt(c, k)) {
            note->placementFlags = (note->placementFlags & ~0x08u) | 0x02u;
            note->placementPage = -1;
            // It keeps its number when its reference is laid again.
            if (IndexOfNumberedNote(c->doc, note) < 0) (void)AddNumberedNote(c->doc, note);
        }
    TruncatePlacedNotes(c->doc, c->pageNoteStart);
    c->pageNoteCount = 0;
}

int AddNoteForPage(LayoutContext* c, const uint16_t*, FrameObject* note, int defer) {
    Document* doc = c->doc;
    if (IndexOfPlacedNote(doc, note) >= 0) return 0;
    if (!AtFoot(c, note)) {
        // Stacked when the section or the document ends.
        RemoveNumberedNote(doc, note);
        if (AddPlacedNote(doc, note) >= 0) ++c->pageNoteCount;
        return 0;
    }
    if (IndexOfPending(c, note) >= 0) return 0;
    int height = SizeNoteWhenNeeded(c, note);
    // A note that goes on to the next page anyway takes what room there is
    // below the text that refers to it (a line at least).
    if (c->noteReferenceBottom > 0 && !TakeStoryLines(note->story, 0, 0, height).done) {
        const int limit = PageHasFootNotes(c) ? PageNotesTop(c) : PageFootBottom(c);
        const int room = limit - c->noteReferenceBottom - NoteSeparatorRoom(c);
        if (room < height) height = note->height = TakeStoryLines(note->story, 0, 0, std::max(room, 0)).height;
    }
    // Notes keep their order: one after a note that goes on waits for it.
    bool wait = defer != 0 || c->pendingNoteCount > 0 || c->noteGoingOn.note;
    if (c->flags & kRunNoteMustWait) {
        c->flags &= ~kRunNoteMustWait;
        wait = true;
    }
    if (PageHasFootNotes(c) && PageNotesTop(c) - height - kNoteDeferDistance < c->textTop) wait = true;
    if (wait) {
        (void)AddPendingNote(c, note, 0);
        return 0;
    }
    PlaceAtFoot(c, note);
    return 1;
}

int AddNoteFromReference(LayoutContext* c, Paragraph*, const uint16_t* record, int defer) {
    FrameObject* note = ReferredNote(c->doc, record);
    if (!note) return 0;
    const bool known = IndexOfPlacedNote(c->doc, note) >= 0 || IndexOfPending(c, note) >= 0;
    int placed = AddNoteForPage(c, record, note, defer);
    // A note whose own text refers to notes brings those after it.
    if (!known && AtFoot(c, note) && note->story && gNesting < kNoteNestingLimit) {
        ++gNesting;
        placed |= CollectNotesInArea(c, note->story, 0, defer);
        --gNesting;
    }
    return placed;
}

int CollectNotesInArea(LayoutContext* c, Story* story, int area, int defer) {
    int placed = 0;
    for (Paragraph* p = story ? story->first : nullptr; p; p = p->next) {
        int from = -1, to = -1;
        for (int k = 0; k < p->runCount; ++k) {
            const TextRun& r = p->runs[k];
            if (area >= 0 && (r.areaColumn & 0x0FFF) != area) continue;
            if (from < 0 || r.offset < from) from = r.offset;
            to = std::max(to, int(r.offset + r.length));
        }
        if (from >= 0) placed |= CollectNotesInText(c, p, from, to, defer);
        if ((p->flags & kParaObject) && from >= 0)
            if (Table* t = GetParagraphTable(c->doc, p))
                placed |= CollectNotesInObject(c, static_cast<InlineObject*>(t->owner), std::max(area, 0), defer);
    }
    return placed;
}

int CollectNotesInObject(LayoutContext* c, InlineObject* object, int fragmentOrArea, int defer) {
    if (!object || gNesting >= kNoteNestingLimit) return 0;
    int placed = 0;
    ++gNesting;
    if (object->type == kObjectFrame) {
        if (Story* story = static_cast<FrameObject*>(object)->story) placed = CollectNotesInArea(c, story, fragmentOrArea, defer);
    } else if (object->type == kObjectTable) {
        Table* t = static_cast<TableObject*>(object)->table;
        if (t && fragmentOrArea >= 0 && fragmentOrArea < t->fragmentCount) {
            const TableFragment& f = t->fragments[fragmentOrArea];
            const bool newest = fragmentOrArea == t->fragmentCount - 1;
            for (int row = f.firstRow; row < f.firstRow + f.rowCount && row < t->rowCount; ++row) {
                // The rows of the table's newest fragment bring their notes
                // row by row; a row split to the next page, by its part here.
                const bool split = row == f.firstRow + f.rowCount - 1 && (f.flags & kFragmentContinues);
                if (newest && !split && !defer) {
                    placed |= CollectRowNotes(c, t, row);
                    continue;
                }
                for (int k = 0; k < t->rows[row].cellCount; ++k) {
                    int area = 0;
                    if (Story* story = CellStoryInFragment(t, row, k, fragmentOrArea, &area))
                        placed |= CollectNotesInArea(c, story, area, defer);
                }
            }
        }
    }
    --gNesting;
    return placed;
}

int CollectRowNotes(LayoutContext* c, Table* t, int row) {
    if (!t || t->fragmentCount <= 0 || row < 0 || row >= t->rowCount) return 0;
    const TableFragment& f = t->fragments[t->fragmentCount - 1];
    if (row < f.firstRow || row >= f.firstRow + f.rowCount) return 0;
    if (row == f.firstRow + f.rowCount - 1 && (f.flags & kFragmentContinues)) return 0;
    int placed = 0;
    for (int k = 0; k < t->rows[row].cellCount; ++k) {
        int area = 0;
        Story* story = CellStoryInFragment(t, row, k, t->fragmentCount - 1, &area);
        // Every area of the cell's text: notes an earlier page placed stay there.
        for (int a = 0; story && a < story->areaCount; ++a) placed |= CollectNotesInArea(c, story, a, 0);
    }
    return placed;
}

int CollectLineNotes(LayoutContext* c, int line) {
    const LineRecord* r = PeekLayoutLine(c, line);
    if (!r || !r->paragraph || (r->lineFlags & kLineMergedAway)) return 0;
    Paragraph* para = r->paragraph;
    if ((r->flags & kRecObject) && (para->flags & kParaObject) && GetParagraphTable(c->doc, para))
        return CollectTableLineNotes(c, line, para, 0);
    return CollectNotesInText(c, para, r->first, r->first + r->count, 0);
}

int PlacePendingNotes(LayoutContext* c, int textBottom, int restart) {
    if (!NotesAtPageFoot(c) || c->pendingNoteCount == 0) return 0;
    const int room = NoteSeparatorRoom(c);
    int placed = 0;
    while (c->pendingNoteCount > 0 && !c->noteGoingOn.note) {
        auto* note = static_cast<FrameObject*>(c->pendingNotes[0]);
        const int height = SizeNoteWhenNeeded(c, note);
        const bool any = PageHasFootNotes(c);
        const int limit = any ? PageNotesTop(c) : PageFootBottom(c);
        // A note alone on an empty page goes there even when taller.
        const bool alone = placed == 0 && !any && textBottom <= c->textTop;
        if (!alone && textBottom + room >= limit - height) break;
        RemovePendingAt(c, 0);
        PlaceAtFoot(c, note);
        ++placed;
    }
    (void)restart;  // the page geometry takes the notes' room from the reserve
    return placed;
}

namespace {

// The bottom of the text laid on the page so far.
int UsedTextBottom(LayoutContext* c) {
    int used = c->textTop;
    for (int i = c->pageFirstLine; i < c->pageEndLine; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (r && !(r->lineFlags & kLineMergedAway)) used = std::max(used, r->y - r->spaceBefore + r->lineHeight);
    }
    return used;
}

// An end note of the placed list is stacked now: those of the section's
// end from the section's first note; at the body's end also those of the
// document's end.
bool StackedNow(const LayoutContext* c, const InlineObject* note, int index, int sectionFirst, bool bodyEnds) {
    const int placement = PlacementOf(c, note);
    if (placement == kNotesAtSectionEnd) return index >= sectionFirst;
    return bodyEnds && placement != kNotesAtPageFoot;
}

}  // namespace

int PlaceEndNotes(LayoutContext* c, int pageEnd, int firstNote, int sectionFirst, int bodyEnds) {
    Document* doc = c->doc;
    const int textBottom = c->textTop + c->textHeight;
    // Below the page's text (and its own separator), or from the top margin
    // below the rest of a note begun on the page before.
    int y = c->textTop;
    int placedHere = 0;
    if (!pageEnd && c->noteGoingOn.note) {
        y += PlaceNoteGoingOn(c, y, textBottom - y, false);
        ++placedHere;
    }
    if (firstNote < 0) return -1;
    for (int i = firstNote, n = PlacedNoteCount(doc); i < n; ++i) {
        InlineObject* object = PlacedNoteAt(doc, i);
        if (!object || object->type != kObjectFrame || !StackedNow(c, object, i, sectionFirst, bodyEnds != 0)) continue;
        auto* note = static_cast<FrameObject*>(object);
        // Notes kept for pages of their own begin on the page after the
        // text; all wait behind a note that goes on.
        bool leave = (pageEnd && PlacementOf(c, note) == kNotesOnPagesOfTheirOwn) || c->noteGoingOn.note;
        if (!leave && pageEnd && placedHere == 0) y = UsedTextBottom(c) + SeparatorRoom(NoteSettingsOf(doc, note));
        NoteSpan part{};
        if (!leave) {
            (void)SizeNoteWhenNeeded(c, note);
            part = TakeStoryLines(note->story, 0, 0, textBottom - y);
        }
        // A note that does not fit goes to the next page, unless it opens a
        // page of notes or is taller than a page: then it begins here and
        // goes on.
        if (!leave && !(part.done && y + part.height <= textBottom)) {
            const bool opens = !pageEnd && placedHere == 0;
            const bool tall = !TakeStoryLines(note->story, 0, 0, c->textHeight).done;
            leave = !opens && !(tall && y + part.height <= textBottom);
        }
        if (leave) {
            for (int k = i; k < n; ++k)
                if (InlineObject* left = PlacedNoteAt(doc, k))
                    if (left->type == kObjectFrame && StackedNow(c, left, k, sectionFirst, bodyEnds != 0)) {
                        left->placementFlags |= 0x02u;
                        left->placementPage = -1;
                    }
            return i;
        }
        note->placementPage = int16_t(c->pageNumber);
        note->placementFlags = (note->placementFlags & ~0x02u) | 0x08u;
        note->x = c->textLeft;
        note->y = y;
        note->height = part.height;
        if (!part.done) c->noteGoingOn = {note, part.endArea, part.endY, 0, 0};
        y += part.height;
        ++placedHere;
    }
    return -1;
}

void PlaceEndNotesWhenDue(LayoutContext* c) {
    if (!IsBodyRun(c) || c->pageEndLine <= c->pageFirstLine) return;
    // A kind's notes share its placement: its first placed note says
    // whether any of them waits for an end.
    bool any = false;
    for (int endnote = 0; endnote < 2 && !any; ++endnote) {
        const InlineObject* note = PlacedNoteAt(c->doc, FirstPlacedNoteOfKind(c->doc, endnote));
        any = note && !AtFoot(c, note);
    }
    if (!any) return;
    const bool bodyEnds = !GetLayoutLine(c, c->pageEndLine, 1);
    const LineRecord* last = PeekLayoutLine(c, c->pageEndLine - 1);
    const bool sectionEnds = bodyEnds || c->endedAtSectionEnd || (last && (last->lineFlags & 0x88));
    if (!sectionEnds) return;
    // Section-end notes from the section's first; at the body's end the
    // document-end notes of earlier sections come too.
    int first = c->sectionNoteStart;
    if (bodyEnds)
        for (int i = 0; i < first; ++i)
            if (InlineObject* note = PlacedNoteAt(c->doc, i))
                if (note->type == kObjectFrame && StackedNow(c, note, i, c->sectionNoteStart, true)) {
                    first = i;
                    break;
                }
    // Notes that did not fit go on on pages of their own after the body.
    c->endNoteNext = PlaceEndNotes(c, 1, first, c->sectionNoteStart, bodyEnds);
}

int PlaceNotes(LayoutContext* c, int pageEnd, int) {
    if (pageEnd) {
        PlacePendingNotes(c, UsedTextBottom(c), 1);
        return c->pendingNoteCount > 0 || c->noteGoingOn.note ? 1 : -1;
    }
    // A page of waiting notes only: stacked from the top margin, the rest
    // of a note begun before first. A note that does not fit waits for the
    // next page, unless it opens this one or is taller than a page: then it
    // begins here and goes on.
    const int textBottom = c->textTop + c->textHeight;
    int y = c->textTop + PlaceNoteGoingOn(c, c->textTop, c->textHeight, false);
    bool opens = !c->pageNoteGoingOn.note;
    while (c->pendingNoteCount > 0 && !c->noteGoingOn.note) {
        auto* note = static_cast<FrameObject*>(c->pendingNotes[0]);
        (void)SizeNoteWhenNeeded(c, note);
        const NoteSpan part = TakeStoryLines(note->story, 0, 0, textBottom - y);
        if (!opens && !(part.done && y + part.height <= textBottom) &&
            (TakeStoryLines(note->story, 0, 0, c->textHeight).done || y + part.height > textBottom))
            break;
        RemovePendingAt(c, 0);
        note->height = part.height;
        SetNotePlace(c, note, y);
        if (!part.done) c->noteGoingOn = {note, part.endArea, part.endY, 0, 0};
        y += part.height;
        opens = false;
    }
    return c->pendingNoteCount > 0 || c->noteGoingOn.note ? 1 : -1;
}

void RestartNoteNumbering(LayoutContext* c, int page, int firstLine) {
    Document* doc = c->doc;
    if (NumberedNoteCount(doc) > 0 && page > 0)
        for (int i = PlacedNoteCount(doc) - 1; i >= 0; --i) {
            InlineObject* note = PlacedNoteAt(doc, i);
            if (!note || note->placementPage != page - 1) break;
            RemoveNumberedNote(doc, note);
        }
    // A kind that restarts every section counts from its first number
    // again on the section's first page.
    if (c->pageInSection == 0 && c->pendingNoteCount == 0)
        for (int endnote = 0; endnote < 2; ++endnote) {
            const NoteSettings& s = endnote ? doc->endnotes : doc->notes;
            if (s.restart != kNotesRestartEachSection) continue;
            for (int i = NumberedNoteCount(doc) - 1; i >= 0; --i) {
                InlineObject* note = NumberedNoteAt(doc, i);
                if (!note || IsEndnote(note) != (endnote != 0)) continue;
                note->placementFlags |= 0x07u;
                RemoveNumberedNote(doc, note);
            }
            SetNoteCounter(doc, endnote, s.firstNumber > 0 ? s.firstNumber : 1);
        }
    if (c->pendingNoteCount > 0 || doc->notes.placement != kNotesAtPageFoot || doc->notes.restart != 1) return;
    // A page that begins inside a table row carried over from the page
    // before goes on with that row's numbers.
    if (firstLine > c->firstKept) {
        const LineRecord* before = PeekLayoutLine(c, firstLine - 1);
        if (before && before->paragraph && (before->flags & kRecObject) && (before->paragraph->flags & kParaObject))
            if (Table* t = GetParagraphTable(doc, before->paragraph)) {
                const int e = TableFragmentIndexOfLine(c, firstLine - 1);
                if (e >= 0 && e + 1 < t->fragmentCount && t->fragments[e + 1].firstRow < t->fragments[e].firstRow + t->fragments[e].rowCount)
                    return;
            }
    }
    // Endnotes number on through the pages.
    for (int i = NumberedNoteCount(doc) - 1; i >= 0; --i) {
        InlineObject* note = NumberedNoteAt(doc, i);
        if (!note || IsEndnote(note)) continue;
        note->placementFlags |= 0x07u;
        RemoveNumberedNote(doc, note);
    }
    SetNoteCounter(doc, 0, doc->notes.firstNumber > 0 ? doc->notes.firstNumber : 1);
}

int CollectPageNotes(LayoutContext* c) {
    if (!IsBodyRun(c)) return 0;
    // A page laid again gave its notes back (RestartPage); a page collected
    // again without that gives them back here.
    ReleasePageNotes(c);
    RestorePendingNotes(c);
    c->flags &= ~kRunNoteMustWait;
    c->pageNoteStart = PlacedNoteCount(c->doc);
    c->pageNoteCount = 0;
    if (!DocumentHasNotes(c->doc)) return 0;
    // The rest of a note begun before goes first, then the notes that
    // waited, as far as they fit on the page.
    if (NotesAtPageFoot(c)) {
        if (c->noteGoingOn.note && AtFoot(c, c->noteGoingOn.note))
            (void)PlaceNoteGoingOn(c, PageFootBottom(c), NotePartMost(c), true);
        PlacePendingNotes(c, c->textTop, 0);
    }
    // The lines of one paragraph are walked together: a walk of the text
    // starts at the paragraph's start. A note that goes on anyway begins
    // below the text laid up to its reference, as far as there is room.
    Paragraph* para = nullptr;
    int from = 0, to = 0;
    c->noteReferenceBottom = c->textTop;
    for (int i = c->pageFirstLine; i < c->pageEndLine; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r || !r->paragraph || (r->lineFlags & kLineMergedAway)) continue;
        const bool table = (r->flags & kRecObject) && (r->paragraph->flags & kParaObject) &&
                           GetParagraphTable(c->doc, r->paragraph);
        if (para && (table || r->paragraph != para)) {
            CollectNotesInText(c, para, from, to, 0);
            para = nullptr;
        }
        c->noteReferenceBottom = std::max(c->noteReferenceBottom, r->y - r->spaceBefore + r->lineHeight);
        if (table) {
            CollectLineNotes(c, i);
        } else if (!para) {
            para = r->paragraph;
            from = r->first;
            to = r->first + r->count;
        } else {
            from = std::min(from, int(r->first));
            to = std::max(to, r->first + r->count);
        }
    }
    if (para) CollectNotesInText(c, para, from, to, 0);
    c->noteReferenceBottom = 0;
    if (!NotesAtPageFoot(c) || !PageHasFootNotes(c)) return 0;
    return PageFootBottom(c) - PageNotesTop(c) + NoteSeparatorRoom(c);
}

void StartNotesAtPage(LayoutContext* c, int n, int sectionFirstPage) {
    Document* doc = c->doc;
    auto placedBy = [doc](int page) { return page >= 0 && page < doc->pageCount ? int(doc->pages[page].notesPlaced) : 0; };
    const int placed = placedBy(n - 1);
    TruncatePlacedNotes(doc, placed);
    while (NumberedNoteCount(doc) > 0) RemoveNumberedNote(doc, NumberedNoteAt(doc, NumberedNoteCount(doc) - 1));
    c->pendingNoteCount = 0;
    c->noteGoingOn = c->savedNoteGoingOn = c->pageNoteGoingOn = {};
    c->pageNoteStart = placed;
    c->pageNoteCount = 0;
    c->sectionNoteStart = placedBy(sectionFirstPage - 1);
    // Each kind numbers on from its last placed note.
    for (int endnote = 0; endnote < 2; ++endnote) {
        const NoteSettings& s = endnote ? doc->endnotes : doc->notes;
        int next = s.firstNumber > 0 ? s.firstNumber : 1;
        const bool perPage = !endnote && s.placement == kNotesAtPageFoot && s.restart == 1;
        // Numbering that restarts every section looks back to the section's start only.
        const int first = s.restart == kNotesRestartEachSection ? c->sectionNoteStart : 0;
        for (int i = placed - 1; i >= first && !perPage; --i) {
            const InlineObject* last = PlacedNoteAt(doc, i);
            if (!last || IsEndnote(last) != (endnote != 0)) continue;
            next = last->number + ((last->flags & kNoteCustomMark) ? 0 : 1);
            break;
        }
        SetNoteCounter(doc, endnote, next);
    }
}

void RegisterWaitingNotes(LayoutContext* c) {
    for (int i = 0; i < c->pendingNoteCount; ++i)
        if (IndexOfPlacedNote(c->doc, c->pendingNotes[i]) < 0) (void)AddPlacedNote(c->doc, c->pendingNotes[i]);
    c->pendingNoteCount = 0;
}

int NoteGoesOn(const LayoutContext* c, int atFoot) {
    return c->noteGoingOn.note && AtFoot(c, c->noteGoingOn.note) == (atFoot != 0) ? 1 : 0;
}
