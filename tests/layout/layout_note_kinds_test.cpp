// Footnotes and endnotes in one document: each kind numbers on its own and
// stands where its settings say (footnotes at the page foot, endnotes after
// the text of the document's last page or on pages of their own).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "layout/pagination.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/marks_fixtures.h"
#include "tests/support/paged_documents.h"

namespace {

constexpr int kMargin = 1440;
constexpr int kTextBottom = 1440 + 2515;  // ten lines a page

// 25 one-line paragraphs; line i refers to a one-line note of the kind
// kinds[i] gives ('f' footnote, 'e' endnote, other none).
struct MixedNotes {
    ScopedExactMeasurer exact;
    MarksDocument m;
    std::vector<Paragraph*> lines;
    std::vector<FrameObject*> footnotes, endnotes;
    explicit MixedNotes(const std::string& kinds) {
        Section& s = m.doc->sections.items[0];
        s.pageWidth = 12240;
        s.pageHeight = kTextBottom + kMargin;
        s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = kMargin;
        for (int i = 0; i < 25; ++i) {
            std::vector<uint16_t> units = Units(L"line");
            if (i < int(kinds.size()) && (kinds[i] == 'f' || kinds[i] == 'e')) {
                FrameObject* note = m.NewNote(L"note words");
                if (kinds[i] == 'e') note->flags |= kNoteEndnote;
                (kinds[i] == 'e' ? endnotes : footnotes).push_back(note);
                const std::vector<uint16_t> mark = m.NoteMark(note);
                units.insert(units.end(), mark.begin(), mark.end());
            }
            lines.push_back(m.Add(units));
        }
    }
};

}  // namespace

TEST(NoteKinds, FootnotesAtThePageFootEndnotesAfterTheText) {
    MixedNotes d("..fe..........e.f");
    Document* doc = d.m.doc;
    NoteSettings endnotes{};
    endnotes.placement = kNotesAtDocumentEnd;
    endnotes.numberFormat = kNoteLowerRoman;
    SetEndnoteSettings(doc, endnotes);
    LayOutAllPages(doc);
    ASSERT_EQ(d.footnotes.size(), 2u);
    ASSERT_EQ(d.endnotes.size(), 2u);
    // Each kind numbers from 1.
    EXPECT_EQ(d.footnotes[0]->number, 1);
    EXPECT_EQ(d.footnotes[1]->number, 2);
    EXPECT_EQ(d.endnotes[0]->number, 1);
    EXPECT_EQ(d.endnotes[1]->number, 2);
    // Footnotes at the foot of their reference's page.
    for (const FrameObject* f : d.footnotes) {
        EXPECT_GE(f->placementPage, 0);
        EXPECT_EQ(f->y + f->height, kTextBottom);
    }
    // Endnotes below the last page's text, in text order, above nothing
    // of the footnotes' room.
    const int last = doc->pageCount - 1;
    ASSERT_GE(last, 0);
    ASSERT_LT(last, doc->body.areaCount);
    const StoryArea& page = doc->body.areas[last];
    const TextRun& end = page.lastParagraph->runs[page.lastRun];
    EXPECT_EQ(d.endnotes[0]->placementPage, last);
    EXPECT_GE(d.endnotes[0]->y, end.lineTop + end.lineHeight);
    EXPECT_EQ(d.endnotes[1]->placementPage, last);
    EXPECT_EQ(d.endnotes[1]->y, d.endnotes[0]->y + d.endnotes[0]->height);
    // The marks show the kind's own format.
    wchar_t text[32];
    FormatNoteNumber(d.endnotes[1]->number, NoteSettingsOf(doc, d.endnotes[1]).numberFormat, text, 32);
    EXPECT_STREQ(text, L"ii");

    // Laid out again, the numbers stay; a per-page restart of the footnotes
    // leaves the endnotes counting on.
    doc->notes.restart = 1;
    LayOutAllPages(doc);
    EXPECT_EQ(d.footnotes[0]->number, 1);
    EXPECT_EQ(d.footnotes[1]->number, 1);
    EXPECT_EQ(d.endnotes[0]->number, 1);
    EXPECT_EQ(d.endnotes[1]->number, 2);
}

// Endnotes kept for pages of their own begin on the page after the text,
// at the top margin; a document that never set its endnotes gets them at
// its end all the same (never at a page foot).
TEST(NoteKinds, EndnotesOnPagesOfTheirOwnAndUnsetSettings) {
    MixedNotes own("..e");
    NoteSettings endnotes{};
    endnotes.placement = kNotesOnPagesOfTheirOwn;
    SetEndnoteSettings(own.m.doc, endnotes);
    LayOutAllPages(own.m.doc);
    ASSERT_EQ(own.endnotes.size(), 1u);
    const int textPages = 3;  // 25 lines, ten a page
    EXPECT_EQ(own.m.doc->pageCount, textPages + 1);
    EXPECT_EQ(own.endnotes[0]->placementPage, textPages);
    EXPECT_EQ(own.endnotes[0]->y, kMargin);

    MixedNotes unset("..e");
    LayOutAllPages(unset.m.doc);
    ASSERT_EQ(unset.endnotes.size(), 1u);
    EXPECT_EQ(unset.endnotes[0]->placementPage, unset.m.doc->pageCount - 1);
    EXPECT_NE(unset.endnotes[0]->y + unset.endnotes[0]->height, kTextBottom);
    EXPECT_EQ(NoteSettingsOf(unset.m.doc, unset.endnotes[0]).numberFormat, kNoteLowerRoman);
}

// Numbering that restarts every section: each kind counts from its first
// number again on the first page of the next section, and a kind that
// counts on keeps counting.
TEST(NoteKinds, NumbersRestartEverySectionWhereTheSettingsSaySo) {
    struct Case {
        const char* name;
        uint8_t footRestart, endRestart;
        std::vector<int> footnotes, endnotes;
    };
    const Case cases[] = {
        {"both restart", 2, 2, {1, 2, 1}, {1, 1}},
        {"footnotes only", 2, 0, {1, 2, 1}, {1, 2}},
        {"neither", 0, 0, {1, 2, 3}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Section 1: lines 0-11 (two footnotes, one endnote); section 2 on a
        // new page from line 12 (one footnote, one endnote).
        MixedNotes d("..f.e..f.....f.e");
        Document* doc = d.m.doc;
        Section second = doc->sections.items[0];
        second.frameSets = nullptr;
        second.frameSetCount = 0;
        second.objectLayer = nullptr;
        const int index = AddSection(doc, &second);
        ASSERT_GT(index, 0);
        for (size_t i = 12; i < d.lines.size(); ++i) d.lines[i]->section = uint16_t(index);
        d.lines[12]->flags |= kParaSectionStart;
        doc->notes.restart = c.footRestart;
        NoteSettings endnotes{};
        endnotes.placement = kNotesAtSectionEnd;
        endnotes.restart = c.endRestart;
        SetEndnoteSettings(doc, endnotes);
        LayOutAllPages(doc);
        std::vector<int> foot, end;
        for (const FrameObject* f : d.footnotes) foot.push_back(f->number);
        for (const FrameObject* e : d.endnotes) end.push_back(e->number);
        EXPECT_EQ(c.footnotes, foot);
        EXPECT_EQ(c.endnotes, end);
    }
}
