#include "layout/page_notes_placement.h"

#include <algorithm>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "layout/line_records.h"
#include "layout/pagination.h"
#include "layout/table_layout.h"

namespace {

constexpr int kNoteAreaHeight = 0x3FFF;

// The reserve belongs to the body page being laid out; note stories laid
// out meanwhile have contexts of their own and take none.
const LayoutContext* gReserveOwner = nullptr;
int gReserve = 0;

// A note given its place on a page: it joins the document's list of placed
// notes, which painting and the note commands go by.
void PlaceNoteAt(LayoutContext* c, FrameObject* note, int y) {
    note->placementPage = int16_t(c->pageNumber);
    note->placementFlags = (note->placementFlags & ~0x02u) | 0x08u;
    note->x = c->textLeft;
    note->y = y;
    if (IndexOfPlacedNote(c->doc, note) < 0) {
        RemovePendingNote(c->doc, note);
        AddPlacedNote(c->doc, note);
    }
}

// Adds, each once, the notes that the references of [from, to) of the
// paragraph's text point to.
void AddNotesOfText(Document* doc, Paragraph* para, int from, int to, std::vector<FrameObject*>* notes) {
    for (int pos = 0; pos < para->length && pos < to; pos += EscapeUnitsAt(para->text, pos)) {
        if (para->text[pos] != kEscField) continue;
        const int units = SoundFieldRecordAt(para->text, pos, para->length);
        if (units <= 0 || pos + units <= from) continue;
        const uint16_t* record = para->text + pos;
        if (FieldType(record) != kFieldNoteMark || !FieldByte(record, kNoteReferenceByte)) continue;
        InlineObject* note = NoteOfMark(doc, record);
        if (!note || note->type != kObjectFrame) continue;
        auto* frame = static_cast<FrameObject*>(note);
        if (std::find(notes->begin(), notes->end(), frame) == notes->end()) notes->push_back(frame);
    }
}

// The notes of the runs that one area of a story holds.
void AddNotesOfArea(Document* doc, Story* story, int area, std::vector<FrameObject*>* notes) {
    for (Paragraph* p = story->first; p; p = p->next) {
        int from = -1, to = -1;
        for (int k = 0; k < p->runCount; ++k) {
            const TextRun& r = p->runs[k];
            if ((r.areaColumn & 0x0FFF) != area) continue;
            if (from < 0 || r.offset < from) from = r.offset;
            if (r.offset + r.length > to) to = r.offset + r.length;
        }
        if (from >= 0) AddNotesOfText(doc, p, from, to, notes);
    }
}

// The notes referred to from the cells of the rows that the table's line
// holds: a row stands on the page with its notes.
void AddNotesOfTableLine(LayoutContext* c, int line, Table* t, std::vector<FrameObject*>* notes) {
    const int e = TableFragmentIndexOfLine(c, line);
    if (e < 0 || e >= t->fragmentCount) return;
    const TableFragment& f = t->fragments[e];
    for (int row = f.firstRow; row < f.firstRow + f.rowCount && row < t->rowCount; ++row)
        for (int k = 0; k < t->rows[row].cellCount; ++k) {
            int area = 0;
            if (Story* story = CellStoryInFragment(t, row, k, e, &area)) AddNotesOfArea(c->doc, story, area, notes);
        }
}

// The notes referred to by the page's lines (and the table cells they
// hold), in text order, each once.
std::vector<FrameObject*> NotesOfPage(LayoutContext* c) {
    std::vector<FrameObject*> notes;
    Document* doc = c->doc;
    Paragraph* para = nullptr;
    int from = 0, to = 0;
    auto scan = [&]() {
        if (para) AddNotesOfText(doc, para, from, to, &notes);
    };
    for (int i = c->pageFirstLine; i < c->pageEndLine; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r || (r->lineFlags & kLineMergedAway)) continue;
        if ((r->flags & kRecObject) && r->paragraph && (r->paragraph->flags & kParaObject)) {
            if (Table* t = GetParagraphTable(doc, r->paragraph)) {
                scan();
                para = nullptr;
                AddNotesOfTableLine(c, i, t, &notes);
                continue;
            }
        }
        if (r->paragraph != para) {
            scan();
            para = r->paragraph;
            from = r->first;
            to = r->first + r->count;
        } else {
            if (r->first < from) from = r->first;
            if (r->first + r->count > to) to = r->first + r->count;
        }
    }
    scan();
    return notes;
}

// The notes of every cell of the table, row by row.
void AddNotesOfCells(Document* doc, Table* t, std::vector<FrameObject*>* notes) {
    for (int row = 0; row < t->rowCount; ++row)
        for (int k = 0; k < t->rows[row].cellCount; ++k) {
            const TableCell& cell = t->rows[row].cells[k];
            if ((cell.flags & kCellMerged) || (cell.flags & kCellKindMask) != kCellHoldsStory || !cell.story) continue;
            for (Paragraph* p = cell.story->first; p; p = p->next) AddNotesOfText(doc, p, 0, p->length, notes);
        }
}

// The notes referred to by the body paragraphs from `first` to `last`.
std::vector<FrameObject*> NotesOfParagraphs(Document* doc, Paragraph* first, const Paragraph* last) {
    std::vector<FrameObject*> notes;
    for (Paragraph* p = first; p; p = p->next) {
        if (p->flags & kParaObject)
            if (Table* t = GetParagraphTable(doc, p)) AddNotesOfCells(doc, t, &notes);
        for (int pos = 0; pos < p->length; pos += EscapeUnitsAt(p->text, pos)) {
            if (p->text[pos] != kEscField || SoundFieldRecordAt(p->text, pos, p->length) <= 0) continue;
            const uint16_t* record = p->text + pos;
            if (FieldType(record) != kFieldNoteMark || !FieldByte(record, kNoteReferenceByte)) continue;
            InlineObject* note = NoteOfMark(doc, record);
            if (note && note->type == kObjectFrame) notes.push_back(static_cast<FrameObject*>(note));
        }
        if (p == last) break;
    }
    return notes;
}

// The note's story laid out at the text width; its height.
int SizeNote(LayoutContext* c, FrameObject* note) {
    Story* story = note->story;
    if (!story || !story->first) return 0;
    const int16_t insets[4] = {0, 0, 0, 0};
    if (!SetStoryAreaGeometry(story, 1, c->textWidth, kNoteAreaHeight, insets)) return 0;
    LayoutWholeStory(c->doc, story, 0, 0);
    int bottom = 0;
    for (Paragraph* p = story->first; p; p = p->next)
        for (int k = 0; k < p->runCount; ++k) {
            const TextRun& r = p->runs[k];
            const int b = r.lineTop + r.lineHeight;
            if (b > bottom) bottom = b;
        }
    note->width = c->textWidth;
    note->height = bottom;
    return bottom;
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

int NotesAtPageFoot(const LayoutContext* c) {
    return c->story == &c->doc->body && c->doc->notes.placement == 0 ? 1 : 0;
}

int MeasurePageNotes(LayoutContext* c) {
    const std::vector<FrameObject*> notes = NotesOfPage(c);
    if (notes.empty()) return 0;
    // Sizing a note runs a layout of its own: the page's reserve must not
    // reach it.
    const LayoutContext* owner = gReserveOwner;
    const int reserve = gReserve;
    gReserveOwner = nullptr;
    int total = kNoteSeparatorRoom;
    for (FrameObject* note : notes) total += SizeNote(c, note);
    gReserveOwner = owner;
    gReserve = reserve;
    return total;
}

int PlaceEndNotes(LayoutContext* c) {
    Document* doc = c->doc;
    const int placement = doc->notes.placement;
    if (c->story != &doc->body || (placement != 1 && placement != 2) || c->pageEndLine <= c->pageFirstLine) return 0;
    const LineRecord* last = PeekLayoutLine(c, c->pageEndLine - 1);
    const bool bodyEnds = !GetLayoutLine(c, c->pageEndLine, 1);
    const bool sectionEnds = bodyEnds || c->endedAtSectionEnd || (last->lineFlags & 0x88);
    if (placement == 2 ? !bodyEnds : !sectionEnds) return 0;
    int y = 0;
    for (int i = c->pageFirstLine; i < c->pageEndLine; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (r && !(r->lineFlags & kLineMergedAway)) y = std::max(y, r->y - r->spaceBefore + r->lineHeight);
    }
    y += kNoteSeparatorRoom;
    Paragraph* from = placement == 2 ? doc->body.first : c->sectionFirstParagraph;
    const std::vector<FrameObject*> notes = NotesOfParagraphs(doc, from, last->paragraph);
    const int bottom = c->textTop + c->textHeight;
    int placed = 0;
    bool full = false;
    for (FrameObject* note : notes) {
        const int height = full ? 0 : SizeNote(c, note);
        if (full || y + height > bottom) {
            full = true;
            note->placementPage = -1;
            note->placementFlags |= 0x02u;
            continue;
        }
        PlaceNoteAt(c, note, y);
        y += height;
        ++placed;
    }
    return placed;
}

int PlacePageNotes(LayoutContext* c, int textBottom) {
    const std::vector<FrameObject*> notes = NotesOfPage(c);
    int height = 0;
    for (FrameObject* note : notes) height += note->height;
    int y = textBottom - height;
    for (FrameObject* note : notes) {
        PlaceNoteAt(c, note, y);
        note->width = c->textWidth;
        y += note->height;
    }
    return int(notes.size());
}

namespace {

// The end notes of the context's section (placement 1) or of the whole
// body (2) that still wait for a page, in text order.
std::vector<FrameObject*> WaitingEndNotes(LayoutContext* c) {
    Document* doc = c->doc;
    const int placement = doc->notes.placement;
    std::vector<FrameObject*> waiting;
    if (c->story != &doc->body || (placement != 1 && placement != 2)) return waiting;
    if (placement == 2 && c->nextParagraph) return waiting;
    Paragraph* from = placement == 2 ? doc->body.first : c->sectionFirstParagraph;
    const Paragraph* last = nullptr;
    for (const Paragraph* p = from; p; p = p->next) {
        if (placement == 1 && p != from && (p->flags & kParaSectionStart)) break;
        last = p;
    }
    if (!last) return waiting;
    for (FrameObject* note : NotesOfParagraphs(doc, from, last))
        if ((note->placementFlags & 0x02u) && note->placementPage < 0) waiting.push_back(note);
    return waiting;
}

}  // namespace

int EndNotesWaiting(LayoutContext* c) { return WaitingEndNotes(c).empty() ? 0 : 1; }

int PlaceWaitingEndNotes(LayoutContext* c) {
    const std::vector<FrameObject*> notes = WaitingEndNotes(c);
    const int bottom = c->textTop + c->textHeight;
    int y = c->textTop;
    int placed = 0;
    for (FrameObject* note : notes) {
        const int height = SizeNote(c, note);
        // A note taller than a page stands alone on its page.
        if (placed > 0 && y + height > bottom) break;
        PlaceNoteAt(c, note, y);
        y += height;
        ++placed;
    }
    return int(notes.size()) - placed;
}
