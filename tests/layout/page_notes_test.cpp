// Notes at the foot of the page that refers to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "layout/note_parts.h"
#include "layout/pagination.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/marks_fixtures.h"
#include "tests/support/paged_documents.h"

namespace {

constexpr int kMargin = 1440;
constexpr int kTextBottom = 1440 + 2515;  // ten lines a page

struct NotesDocument {
    ScopedExactMeasurer exact;
    MarksDocument m;
    std::vector<Paragraph*> lines;
    // 25 one-line paragraphs; the ones listed refer to a note of `noteWords`
    // words each.
    NotesDocument(const std::vector<int>& referring, int noteWords, std::vector<FrameObject*>* notes) {
        Section& s = m.doc->sections.items[0];
        s.pageWidth = 12240;
        s.pageHeight = kTextBottom + kMargin;
        s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = kMargin;
        for (int i = 0; i < 25; ++i) {
            std::vector<uint16_t> units = Units(L"line");
            for (int r : referring) {
                if (r != i) continue;
                std::wstring text;
                for (int w = 0; w < noteWords; ++w) text += L"note words ";
                FrameObject* note = m.NewNote(text.c_str());
                notes->push_back(note);
                const std::vector<uint16_t> mark = m.NoteMark(note);
                units.insert(units.end(), mark.begin(), mark.end());
            }
            lines.push_back(m.Add(units));
        }
    }
};

int PageOf(Document* doc, const Paragraph* p) {
    for (int i = 0; i < doc->body.areaCount; ++i)
        if (doc->body.areas[i].lastParagraph && p->order <= doc->body.areas[i].lastParagraph->order) return i;
    return -1;
}

}  // namespace

// A note stands at the foot of its reference's page and takes its room
// from the text; a note that no longer fits there takes its referring line
// to the next page.
TEST(PageNotes, NotesStandAtTheFootOfTheirReferencesPage) {
    std::vector<FrameObject*> notes;
    NotesDocument d({2, 9}, 12, &notes);
    Document* doc = d.m.doc;
    // The first paragraph of the document is the empty default one.
    LayOutAllPages(doc);
    ASSERT_EQ(notes.size(), 2u);
    const FrameObject* first = notes[0];
    EXPECT_EQ(first->placementPage, 0);
    EXPECT_GT(first->height, 0);
    EXPECT_EQ(first->x, kMargin);
    // The second note follows the first (same page) or moved with its line.
    const FrameObject* second = notes[1];
    EXPECT_EQ(second->placementPage, PageOf(doc, d.lines[9]));
    EXPECT_EQ(first->placementPage, PageOf(doc, d.lines[2]));
    if (second->placementPage == first->placementPage) {
        EXPECT_EQ(first->y + first->height, second->y);
        EXPECT_EQ(second->y + second->height, kTextBottom);
    } else {
        EXPECT_EQ(first->y + first->height, kTextBottom);
        EXPECT_EQ(second->y + second->height, kTextBottom);
    }
    // The text of the note's page ends above the note.
    const StoryArea& page = doc->body.areas[first->placementPage];
    const TextRun& last = page.lastParagraph->runs[page.lastRun];
    EXPECT_LE(last.lineTop + last.lineHeight, first->y);
    // Each note of two lines and the separator take three lines' room:
    // seven lines on the first two pages, ten on the third, two left.
    EXPECT_EQ(PageOf(doc, d.lines[5]), 0);
    EXPECT_EQ(PageOf(doc, d.lines[6]), 1);
    EXPECT_EQ(PageOf(doc, d.lines[13]), 2);
    EXPECT_EQ(doc->pageCount, 4);
}

// A note taller than the room it may take goes on at the foot of the pages
// after its reference's, each page's part taking up where the one before
// ended, until all its lines stood; a note referred to after it waits and
// stands below its last part.
TEST(PageNotes, ANoteTallerThanItsRoomGoesOnOverThePagesAfter) {
    std::vector<FrameObject*> notes;
    NotesDocument d({2, 3}, 0, &notes);
    Document* doc = d.m.doc;
    // The first note of 300 lines (about thirty pages' text), the second a word.
    Paragraph* last = notes[0]->story->first;
    for (int i = 0; i < 300; ++i) last = AppendTestParagraph(doc, notes[0]->story, Units(L"note line"));
    ASSERT_NE(last, nullptr);
    LayOutAllPages(doc);
    const FrameObject* longNote = notes[0];
    const Story* story = longNote->story;
    EXPECT_EQ(longNote->placementPage, 0);
    EXPECT_EQ(longNote->y + longNote->height, kTextBottom);
    EXPECT_LE(longNote->height, (kTextBottom - kMargin) * 3 / 4);
    // Page by page, the parts follow on one another to the note's end.
    NoteSpan shown = TakeStoryLines(story, 0, 0, longNote->height);
    int32_t total = longNote->height;
    int page = 1;
    for (; page < doc->pageCount && !shown.done; ++page) {
        const NoteContinuation& on = doc->pages[page].noteGoingOn;
        ASSERT_EQ(on.note, longNote) << "page " << page;
        EXPECT_EQ(on.area, shown.endArea);
        EXPECT_EQ(on.from, shown.endY);
        EXPECT_GT(on.height, 0);
        // At the foot while the body's text goes on, from the top after it.
        if (doc->body.areas[page].firstParagraph && page < PageOf(doc, d.lines.back())) {
            EXPECT_EQ(on.y + on.height, kTextBottom) << "page " << page;
        }
        shown = TakeStoryLines(story, on.area, on.from, on.height);
        total += on.height;
    }
    EXPECT_TRUE(shown.done) << "the note's lines stop at page " << page;
    EXPECT_EQ(total, TakeStoryLines(story, 0, 0, INT32_MAX).height);
    const int lastPart = page - 1;
    for (; page < doc->pageCount; ++page) EXPECT_EQ(doc->pages[page].noteGoingOn.note, nullptr);
    // The short note stands below the long note's last part.
    const NoteContinuation& end = doc->pages[lastPart].noteGoingOn;
    EXPECT_EQ(notes[1]->placementPage, lastPart);
    EXPECT_EQ(notes[1]->y, end.y + end.height);
    // Every line of the body keeps a page.
    EXPECT_GE(PageOf(doc, d.lines.back()), 0);
}

// A part takes whole lines, at least one however small the room.
TEST(PageNotes, APartOfANoteTakesWholeLinesAndAtLeastOne) {
    std::vector<FrameObject*> notes;
    NotesDocument d({0}, 0, &notes);
    for (int i = 0; i < 5; ++i) AppendTestParagraph(d.m.doc, notes[0]->story, Units(L"note line"));
    LayOutAllPages(d.m.doc);
    const Story* story = notes[0]->story;
    const NoteSpan whole = TakeStoryLines(story, 0, 0, INT32_MAX);
    ASSERT_TRUE(whole.done);
    const NoteSpan one = TakeStoryLines(story, 0, 0, 1);
    EXPECT_FALSE(one.done);
    EXPECT_GT(one.height, 1);
    EXPECT_EQ(one.endY, one.height);
    // Room for a line and a half takes one line; the rest follows on.
    const NoteSpan first = TakeStoryLines(story, 0, 0, one.height * 3 / 2);
    EXPECT_EQ(first.height, one.height);
    const NoteSpan rest = TakeStoryLines(story, first.endArea, first.endY, INT32_MAX);
    EXPECT_TRUE(rest.done);
    EXPECT_EQ(first.height + rest.height, whole.height);
}

// Notes at the end of the document stand below the text of the last page,
// in text order; the text keeps its pages. Notes that no longer fit wait.
TEST(PageNotes, EndNotesFollowTheLastPagesText) {
    std::vector<FrameObject*> notes;
    NotesDocument d({2, 9}, 6, &notes);  // notes of one line
    Document* doc = d.m.doc;
    doc->notes.placement = 2;
    LayOutAllPages(doc);
    ASSERT_EQ(doc->pageCount, 3);
    EXPECT_EQ(PageOf(doc, d.lines[8]), 0);
    const StoryArea& page = doc->body.areas[2];
    const TextRun& last = page.lastParagraph->runs[page.lastRun];
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->placementPage, 2);
    // Below the separator: its space above, its line and its space below.
    const NoteSettings& separator = doc->notes;
    const int room = separator.distances[1] + GetBorderLineWidth(&separator.separator) + separator.distances[3];
    EXPECT_EQ(notes[0]->y, last.lineTop + last.lineHeight + room);
    EXPECT_EQ(notes[1]->placementPage, 2);
    EXPECT_EQ(notes[1]->y, notes[0]->y + notes[0]->height);

    // Notes that no longer fit below the last text go on on pages of their
    // own, from the top margin, in text order.
    std::vector<FrameObject*> many;
    NotesDocument crowded({0, 3, 6, 9, 12, 15, 18}, 12, &many);
    crowded.m.doc->notes.placement = 2;
    LayOutAllPages(crowded.m.doc);
    const int textPages = 3;
    int onTextPage = 0, later = 0, lastPage = 0, lastBottom = 0;
    for (const FrameObject* n : many) {
        ASSERT_GE(n->placementPage, textPages - 1);
        EXPECT_EQ(n->placementFlags & 0x02u, 0u);
        EXPECT_LE(n->y + n->height, kTextBottom);
        if (n->placementPage == lastPage) {
            EXPECT_EQ(n->y, lastBottom) << "stacked in text order";
        } else {
            EXPECT_GT(n->placementPage, lastPage);
            if (n->placementPage >= textPages) {
                EXPECT_EQ(n->y, kMargin);
            }
        }
        (n->placementPage == textPages - 1 ? onTextPage : later) += 1;
        lastPage = n->placementPage;
        lastBottom = n->y + n->height;
    }
    EXPECT_GT(onTextPage, 0);
    EXPECT_GT(later, 0);
    EXPECT_EQ(crowded.m.doc->pageCount, many.back()->placementPage + 1);
}

// A note that would bring the page's notes within 945 units of the text
// top waits: its reference stays on the page, the note stands at the foot
// of the next page, before that page's own notes.
TEST(PageNotes, ANoteThatWouldCrowdTheTextWaitsForTheNextPage) {
    std::vector<FrameObject*> notes;
    NotesDocument d({1, 2, 8}, 34, &notes);  // notes of four lines
    Document* doc = d.m.doc;
    LayOutAllPages(doc);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0]->height, 4 * 251);
    EXPECT_EQ(notes[0]->placementPage, 0);
    EXPECT_EQ(notes[0]->y + notes[0]->height, kTextBottom);
    EXPECT_EQ(PageOf(doc, d.lines[2]), 0) << "the reference stays";
    EXPECT_EQ(notes[1]->placementPage, 1);
    EXPECT_EQ(notes[1]->placementFlags & 0x02u, 0u);
    // The page's text ends above the note that waited.
    EXPECT_EQ(PageOf(doc, d.lines[8]), 1);
    EXPECT_LT(notes[1]->y, notes[2]->placementPage == 1 ? notes[2]->y : kTextBottom);
    const StoryArea& page = doc->body.areas[1];
    const TextRun& last = page.lastParagraph->runs[page.lastRun];
    EXPECT_LE(last.lineTop + last.lineHeight, notes[1]->y);
    for (const FrameObject* n : notes) EXPECT_GE(n->y, kMargin);
}

// A note whose text refers to another note brings that note after it.
TEST(PageNotes, ANoteReferredToFromANoteFollowsIt) {
    ScopedExactMeasurer exact;
    MarksDocument m;
    FrameObject* inner = m.NewNote(L"inner note");
    FrameObject* outer = m.NewNote(L"outer note ");
    Paragraph* text = outer->story->first;
    const std::vector<uint16_t> mark = m.NoteMark(inner);
    const int at = text->length;
    ASSERT_TRUE(ResizeParagraphText(text, at + int(mark.size())));
    for (size_t i = 0; i < mark.size(); ++i) text->text[at + int(i)] = mark[i];
    m.Add(Concat({Units(L"body"), m.NoteMark(outer)}));
    LayOutAllPages(m.doc);
    EXPECT_EQ(outer->placementPage, 0);
    EXPECT_EQ(inner->placementPage, 0);
    EXPECT_GT(inner->height, 0);
    EXPECT_EQ(outer->y + outer->height, inner->y);
    EXPECT_EQ(outer->number + 1, inner->number);
}

// Note numbers: continuous from the document's first number, or again
// from it on each page.
TEST(PageNotes, NumbersStartAtTheFirstNumberAndRestartPerPage) {
    struct Case {
        int restart, first, page0, page1;
    };
    for (const Case k : {Case{0, 1, 1, 2}, Case{0, 5, 5, 6}, Case{1, 1, 1, 1}, Case{1, 3, 3, 3}}) {
        SCOPED_TRACE(testing::Message() << "restart " << k.restart << " first " << k.first);
        std::vector<FrameObject*> notes;
        NotesDocument d({2, 9}, 12, &notes);
        Document* doc = d.m.doc;
        doc->notes.restart = uint8_t(k.restart);
        doc->notes.firstNumber = int16_t(k.first);
        LayOutAllPages(doc);
        ASSERT_EQ(notes[0]->placementPage, 0);
        ASSERT_EQ(notes[1]->placementPage, 1);
        EXPECT_EQ(notes[0]->number, k.page0);
        EXPECT_EQ(notes[1]->number, k.page1);
        // Laid out again, the numbers stay.
        LayOutAllPages(doc);
        EXPECT_EQ(notes[1]->number, k.page1);
    }
}
