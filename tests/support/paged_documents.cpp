/*
 * Builds documents whose text comes from a seeded number sequence, so the same arguments give the
 * same text on each run, and records what layout made of them. The builders don't run the layout
 * themselves; objects and headers can be added to their result first. LayOutAllPages then lays the
 * body out, TakeLayoutSnapshot flattens the outcome into byte vectors, and CompareLayoutSnapshots
 * names the first place where two snapshots differ.
 */
#include "tests/support/paged_documents.h"

#include <cstring>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "layout/column_areas.h"
#include "layout/page_layout.h"
#include "layout/pagination.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "drawing/draw_object.h"
#include "layout/positioned_object_anchors.h"
#include "tests/support/drawn_shapes.h"
#include "layout/positioned_object_anchors.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/docmodel_fixtures.h"
#include "docmodel/page_formats.h"

namespace {

// The text height is 15840 less two margins of 1440, and 12960 / 250 gives 51 whole lines.
constexpr int kLinesPerPage = 51;  // 12960 units of text at 250 a line

// Advances the caller's seed one step and returns a value from 0 to 32767. An added or dropped
// call shifts the later draws and so changes the rest of the document.
uint32_t Next(uint32_t* seed) {
    *seed = *seed * 1103515245u + 12345u;
    return (*seed >> 16) & 0x7FFF;
}

// Starts from paragraph format 0 and clears only hyphenation, so its other flags stay on beside
// the given ones.
int FormatWith(Document* doc, uint16_t flags, int spaceAfter) {
    ParaFormat f = doc->paraFormats.items[0];
    f.flags = uint16_t((f.flags & ~kParaHyphenationOn) | flags);
    f.spaceAfter = int16_t(spaceAfter);
    return FindOrAddParaFormat(doc, &f, -1);
}

std::wstring Words(int count, uint32_t* seed) {
    static const wchar_t* kWords[] = {L"page", L"layout", L"of", L"lines", L"text", L"column", L"an", L"keep"};
    std::wstring out;
    for (int i = 0; i < count; ++i) {
        if (i) out += L' ';
        out += kWords[Next(seed) % 8];
    }
    return out;
}

// Copies raw bytes, so T has to be trivially copyable; an area, which holds paragraph pointers,
// can't usefully go through it whole.
template <typename T>
void Put(std::vector<uint8_t>* out, const T& value) {
    const auto* b = reinterpret_cast<const uint8_t*>(&value);
    out->insert(out->end(), b, b + sizeof value);
}

// Appends a reference to a new note of `words` words to the paragraph.
void AddNoteReference(Document* doc, Paragraph* para, int words, uint32_t* seed) {
    FrameObject* note = CreateFrameObject(doc, nullptr, kObjectNote, 0);
    if (!note) return;
    const std::wstring text = Words(words, seed);
    Paragraph* first = note->story->first;
    ResizeParagraphText(first, int(text.size()));
    for (size_t i = 0; i < text.size(); ++i) first->text[i] = uint16_t(text[i]);
    std::vector<uint16_t> mark(kNoteMarkTextLength);
    const int n = BuildNoteMarkText(doc, mark.data(), note, L"", 1);
    // The old length is taken before the resize, so the mark lands behind the existing text.
    const int at = para->length;
    ResizeParagraphText(para, at + n);
    for (int i = 0; i < n; ++i) para->text[at + i] = mark[size_t(i)];
    para->flags |= kParaOwnsEscapes;
}

// The notes that body paragraphs refer to, in text order.
std::vector<const FrameObject*> BodyNotes(Document* doc) {
    std::vector<const FrameObject*> notes;
    // Steps by EscapeUnitsAt rather than by one, so units inside an escape aren't taken for the
    // start of another field.
    for (Paragraph* p = doc->body.first; p; p = p->next)
        for (int pos = 0; pos < p->length; pos += EscapeUnitsAt(p->text, pos)) {
            if (p->text[pos] != kEscField || SoundFieldRecordAt(p->text, pos, p->length) <= 0) continue;
            const InlineObject* note = NoteOfMark(doc, p->text + pos);
            if (note && FieldByte(p->text + pos, kNoteReferenceByte)) notes.push_back(static_cast<const FrameObject*>(note));
        }
    return notes;
}

}  // namespace

// Appends chunks of a heading and two to five body paragraphs until an estimated line count
// reaches the target, so the page count is only approximate.
Document* BuildPagedDocument(int pages, bool notes) {
    Document* doc = NewDocument(nullptr, 0);
    Section& s = doc->sections.items[0];
    s.pageWidth = 12240;
    s.pageHeight = 15840;
    s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = 1440;
    const int heading = FormatWith(doc, kParaKeepWithNext, 0);
    const int body = FormatWith(doc, kParaWidowControl, 0);
    PageFormat two;
    MakeDefaultPageFormat(doc, &two);
    two.columnCount = 2;
    two.columnSpacing = 360;
    two.flags = uint16_t(two.flags | kPageFormatFill);
    const int twoColumns = AddPageFormat(doc, &two);
    // Copied only now that page size and margins are set, so both sections share them.
    Section second = s;
    second.flags = 2;
    const int secondSection = AddSection(doc, &second);
    Story* story = &doc->body;
    uint32_t seed = 7u + uint32_t(pages);
    // The new body's empty paragraph gives way to the built ones.
    Paragraph* empty = story->first;
    // Nothing has been appended yet, so this relies on a new body having another paragraph after
    // the empty one.
    story->first = empty->next;
    story->first->prev = nullptr;
    FreeParagraph(doc, empty);
    int lines = 0;
    int chunk = 0;
    int noteCount = 0;
    bool inColumns = false;
    // Aims half a page short because the last chunk can overshoot: 10 pages give 10 * 51 - 25 =
    // 485 lines. With 0 pages the target is negative and nothing is appended.
    while (lines < pages * kLinesPerPage - kLinesPerPage / 2) {
        // Every seventh stretch of three pages is a two-column section.
        const bool columns = pages > 1 && (chunk % 21) >= 18;
        Paragraph* h = AppendTestParagraph(doc, story, Units(Words(3, &seed).c_str()), heading);
        // Only a heading where the column state flips starts a section: chunk 18 enters the two
        // columns, 19 and 20 carry on, and 21 returns to section 0 and page format 0.
        if (columns != inColumns) {
            h->flags |= kParaSectionStart | kParaOwnPageFormat;
            h->section = uint16_t(columns ? secondSection : 0);
            h->pageFormat = uint16_t(columns ? twoColumns : 0);
            inColumns = columns;
        }
        ++lines;
        const int paragraphs = 2 + int(Next(&seed) % 4);
        for (int p = 0; p < paragraphs; ++p) {
            const int words = 4 + int(Next(&seed) % 120);
            Paragraph* para = AppendTestParagraph(doc, story, Units(Words(words, &seed).c_str()), body);
            // Estimates 20 words to a full-width line and 9 to a column line, plus one for the
            // started line: 50 words count as 3 lines, or as 6 in columns.
            lines += words / (columns ? 9 : 20) + 1;
            // noteCount moves only for full-width paragraphs when notes are wanted, so those in
            // columns neither get a note nor count towards the fifth.
            if (notes && !columns && ++noteCount % 5 == 0) {
                const int noteWords = 6 + int(Next(&seed) % 40);
                AddNoteReference(doc, para, noteWords, &seed);
                lines += noteWords / 20 + 1;
            }
        }
        ++chunk;
    }
    return doc;
}

Document* BuildLongNoteDocument(int noteParagraphs, int bodyParagraphs) {
    Document* doc = NewDocument(nullptr, 0);
    Story* story = &doc->body;
    uint32_t seed = 13u;
    Paragraph* empty = story->first;
    Paragraph* first = AppendTestParagraph(doc, story, Units(Words(8, &seed).c_str()), 0);
    AddNoteReference(doc, first, 6, &seed);
    for (int i = 0; i < bodyParagraphs; ++i) AppendTestParagraph(doc, story, Units(Words(30, &seed).c_str()), 0);
    story->first = empty->next;
    story->first->prev = nullptr;
    FreeParagraph(doc, empty);
    // The note's paragraphs after its first, before its closing one.
    const std::vector<const FrameObject*> notes = BodyNotes(doc);
    // AddNoteReference returns nothing, so the note is found again through its mark; without one
    // the loop adds nothing.
    Story* note = notes.empty() ? nullptr : notes[0]->story;
    for (int i = 0; note && i < noteParagraphs; ++i) AppendTestParagraph(doc, note, Units(Words(12, &seed).c_str()), 0);
    return doc;
}

Document* BuildNoteHeavyDocument(int notes, int perPara) {
    Document* doc = NewDocument(nullptr, 0);
    Story* story = &doc->body;
    uint32_t seed = 11u;
    Paragraph* empty = story->first;
    // Only the inner loop advances made, so perPara has to be at least 1 when notes are asked for.
    // With 10 notes and 4 per paragraph, the paragraphs get 4, 4 and 2.
    for (int made = 0; made < notes;) {
        Paragraph* para = AppendTestParagraph(doc, story, Units(Words(3, &seed).c_str()), 0);
        for (int i = 0; i < perPara && made < notes; ++i, ++made) AddNoteReference(doc, para, 1, &seed);
    }
    // The new body's empty paragraph gives way to the built ones.
    story->first = empty->next;
    story->first->prev = nullptr;
    FreeParagraph(doc, empty);
    return doc;
}

void AddAnchoredTestObjects(Document* doc, int every) {
    if (!doc->objectLayer) doc->objectLayer = NewDrawingPage();
    auto add = [&](int anchor, bool page, int32_t hAlign, int32_t vOffset, int w, int h) {
        InlineObject* host = NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectHostItem);
        host->width = w;
        host->height = h;
        host->placementFlags = kHostAllPending | (page ? kHostPageAnchored : 0);
        // The calls below pass a paragraph's ordinal or, together with kHostPageAnchored, a page
        // number.
        host->placementParagraph = anchor;
        host->horizontalSpec[0] = hAlign;
        host->horizontalSpec[1] = page ? 1 : 2;
        host->verticalSpec[1] = page ? 1 : 3;
        host->verticalSpec[2] = vOffset;
        AddWrappedShape(doc->objectLayer, host, kWrapSquare, 0);
    };
    int order = 0, pages = 0;
    // Picks the last paragraph of each group of `every`, which must not be 0. With 5, the orders
    // 4, 9, 14 and 19 get alignments 0, 3, 0, 3 and offsets 0, 250, 250, 0.
    for (Paragraph* p = doc->body.first; p; p = p->next, ++order)
        if (order % every == every - 1) add(order, false, (order / every) % 2 ? 3 : 0, (order / every) % 3 ? 250 : 0, 1800, 700);
    pages = order / 20;  // fewer than the pages the paragraphs fill
    // By now order is the paragraph count: 800 paragraphs give anchors on pages 3, 11, 19, 27 and
    // 35, and fewer than 80 give none.
    for (int page = 3; page < pages; page += 8) add(page, true, 3, 0, 1500, 1200);
}

namespace {

FrameObject* NewPagedFrame(Document* doc, bool header, const std::vector<uint16_t>& text) {
    FrameObject* f = CreateFrameObject(doc, nullptr, header ? kObjectHeaderFrame : kObjectFooterFrame, 0);
    if (!f) return nullptr;
    f->frameFlags = 0x01;
    f->wrapDistances[header ? 1 : 3] = 720;
    Paragraph* first = f->story->first;
    ResizeParagraphText(first, int(text.size()));
    for (size_t i = 0; i < text.size(); ++i) first->text[i] = text[i];
    return f;
}

// Appends six fields for each object that has a host. CompareLayoutSnapshots divides by 22 to
// number the objects, so a field added or widened here needs that number changed too.
void PutObjects(std::vector<uint8_t>* out, DrawingPage* layer, int* placed) {
    if (!layer) return;
    for (int k = 0; k < layer->count; ++k) {
        const InlineObject* host = layer->objects[k]->hostItem;
        if (!host) continue;
        Put(out, host->placementPage);
        Put(out, host->x);
        Put(out, host->y);
        Put(out, host->width);
        Put(out, host->height);
        Put(out, host->placementFlags);
        if (placed && !(host->placementFlags & kHostPositionPending)) ++*placed;
    }
}

}  // namespace

void AddPagedHeaders(Document* doc) {
    std::vector<uint16_t> number(28);
    int size = 28;
    // size goes in as the buffer's capacity and comes back as the length the vector is cut to.
    MakePageNumberField(number.data(), &size, 0, 0);
    number.resize(size_t(size));
    for (int k = 0; k < doc->sections.count; ++k) {
        Section& s = doc->sections.items[k];
        s.flags |= kSectionFacingPages;
        s.frameSets = static_cast<HeaderFooterSet*>(AllocDocumentBlock(doc, 2 * sizeof(HeaderFooterSet)));
        s.frameSetCount = 2;
        s.objectLayer = NewDrawingPage();
        for (int i = 0; i < 2; ++i) {
            HeaderFooterSet& set = s.frameSets[i];
            // Gives each member a defined value, whatever the allocated block held.
            set = HeaderFooterSet{};
            set.header = NewPagedFrame(doc, true, Units(i ? L"even head" : L"odd head"));
            std::vector<uint16_t> foot = Units(L"page ");
            foot.insert(foot.end(), number.begin(), number.end());
            set.footer = NewPagedFrame(doc, false, foot);
            InlineObject* host = NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectHostItem);
            host->width = 600;
            host->height = 200;
            host->headerKind = int16_t(i);
            host->placementFlags = kHostAllPending;
            host->horizontalSpec[0] = i ? 0 : 3;
            host->horizontalSpec[1] = 2;
            host->verticalSpec[1] = 2;
            AddWrappedShape(s.objectLayer, host, kWrapSquare, 0);
        }
    }
}

// Goes back to page 0 first, so the run covers the body from its start; call this before
// TakeLayoutSnapshot, which only reads.
int LayOutAllPages(Document* doc) {
    RestartLayoutAtPage(doc, 0, 1);
    RelayoutToPage(doc, 0x7FFF, 1);
    return doc->pageCount;
}

LayoutSnapshot TakeLayoutSnapshot(Document* doc) {
    LayoutSnapshot s;
    s.pageCount = doc->pageCount;
    for (int i = 0; i < doc->pageCount; ++i) Put(&s.pages, doc->pages[i]);
    Story* body = &doc->body;
    for (int i = 0; i < body->areaCount; ++i) {
        StoryArea a = body->areas[i];
        // The ordinal replaces the pointer, since addresses differ between two documents laid out
        // alike; -1 marks a missing paragraph.
        Put(&s.areas, a.firstParagraph ? int(a.firstParagraph->order) : -1);
        Put(&s.areas, a.firstRun);
        Put(&s.areas, a.lastParagraph ? int(a.lastParagraph->order) : -1);
        Put(&s.areas, a.lastRun);
        Put(&s.areas, a.blockCount);
        Put(&s.areas, a.width);
        Put(&s.areas, a.height);
        Put(&s.areas, a.insets);
        Put(&s.areas, a.flags);
        for (int k = 0; k < a.blockCount; ++k) {
            const ColumnBlock& b = AreaBlocks(&body->areas[i])[k];
            Put(&s.areas, b.top);
            Put(&s.areas, b.height);
            Put(&s.areas, b.pageFormat);
        }
    }
    for (Paragraph* p = body->first; p; p = p->next) {
        // The count keeps paragraphs apart: without it, run counts of 2 and 1 could give the same
        // bytes as 1 and 2.
        Put(&s.runs, p->runCount);
        for (int k = 0; k < p->runCount; ++k) Put(&s.runs, p->runs[k]);
    }
    for (const FrameObject* note : BodyNotes(doc)) {
        Put(&s.notes, note->placementPage);
        Put(&s.notes, note->x);
        Put(&s.notes, note->y);
        Put(&s.notes, note->width);
        Put(&s.notes, note->height);
        if (note->height > 0 && note->placementPage > 0) ++s.notesOnLaterPages;
    }
    PutObjects(&s.objects, doc->objectLayer, &s.objectsPlaced);
    for (int k = 0; k < doc->sections.count; ++k) {
        const Section& sec = doc->sections.items[k];
        for (int i = 0; sec.frameSets && i < sec.frameSetCount; ++i)
            for (const InlineObject* f : {sec.frameSets[i].header, sec.frameSets[i].footer}) {
                if (!f) continue;
                Put(&s.headers, f->x);
                Put(&s.headers, f->y);
                Put(&s.headers, f->width);
                Put(&s.headers, f->height);
            }
        PutObjects(&s.headers, sec.objectLayer, nullptr);
    }
    return s;
}

std::string CompareLayoutSnapshots(const LayoutSnapshot& a, const LayoutSnapshot& b) {
    if (a.pageCount != b.pageCount)
        return "page count " + std::to_string(a.pageCount) + " against " + std::to_string(b.pageCount);
    // Gives the first differing index, -1 for equal vectors and -2 for different sizes, so the
    // checks below test against -1 and a size mismatch reads as byte -2.
    auto first = [](const std::vector<uint8_t>& x, const std::vector<uint8_t>& y) -> long {
        if (x.size() != y.size()) return -2;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i] != y[i]) return long(i);
        return -1;
    };
    long d = first(a.pages, b.pages);
    if (d != -1) return "page table differs at byte " + std::to_string(d) + " (entry " +
                        std::to_string(d < 0 ? -1 : d / long(sizeof(PageTableEntry))) + ")";
    d = first(a.areas, b.areas);
    if (d != -1) return "areas differ at byte " + std::to_string(d);
    d = first(a.runs, b.runs);
    if (d != -1) return "runs differ at byte " + std::to_string(d);
    d = first(a.notes, b.notes);
    if (d != -1) return "notes differ at byte " + std::to_string(d);
    d = first(a.headers, b.headers);
    if (d != -1) return "headers differ at byte " + std::to_string(d);
    d = first(a.objects, b.objects);
    // Byte 50 falls in object 50 / 22 = 2, counted from 0 among those with a host. Negative values
    // are kept apart because -2 / 22 is 0 and would name the first object.
    if (d != -1) return "objects differ at byte " + std::to_string(d) + " (object " +
                        std::to_string(d < 0 ? -1 : d / 22) + ")";
    return {};
}
