// Filling name tables from a document: index entries and listed words of
// every story (frames, cells, the object layer), what is left out (hidden
// text and paragraphs, field results, entries marked so, the later frames
// of a chain), the pages of occurrences, and the runs of flagged paragraphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/undo_records.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "docstruct/index_entries.h"
#include "view/name_collection.h"
#include "view/name_table.h"

namespace {

std::vector<uint16_t> Entry(const wchar_t* name, bool leftOut = false) {
    std::vector<uint16_t> record(kIndexEntryRecordUnits);
    int room = kIndexEntryRecordUnits;
    MakeNameEscape(record.data(), &room, name);
    if (leftOut) SetFieldByte(record.data(), 7, kIndexEntryNotCollected);
    return record;
}

std::vector<uint16_t> Hidden(std::vector<uint16_t> units) {
    return Concat({FormatEscape(20, 1), units, FormatEscape(20, 0)});
}

struct NamesDocument {
    Document* doc = NewDocument(nullptr, 0);
    Story* frameStory = nullptr;
    Story* cellStory = nullptr;
    Story* layerStory = nullptr;
    Paragraph *framePara = nullptr, *cellPara = nullptr, *layerPara = nullptr;
    std::vector<Paragraph*> body;

    FrameObject* Frame(Story** story) {
        auto* frame = static_cast<FrameObject*>(NewInlineObject(doc, kObjectFrame, sizeof(FrameObject), 0));
        *story = NewStory(doc, kStoryFrame, frame, 0);
        frame->story = *story;
        return frame;
    }
    std::vector<uint16_t> Item(InlineObject* object) { return ObjectEscape(RegisterObjectHandle(doc, object)); }

    NamesDocument() {
        Story* b = &doc->body;
        // 0: an entry, listed words (one too long to be a word of the
        // list), a hidden entry and a hidden listed word.
        body.push_back(AppendTestParagraph(
            doc, b,
            Concat({Units(L"beta, GAMMA delta "), Entry(L"Zeta"), Units(L" "),
                    Units((L"gamma" + std::wstring(45, L'x')).c_str()), Hidden(Concat({Entry(L"Hidden"), Units(L" beta")})),
                    Units(L" gamma")})));
        // 1: laid out on page 3; an entry marked to be left out.
        body.push_back(AppendTestParagraph(doc, b, Concat({Entry(L"zeta"), Entry(L"Omitted", true)})));
        body[1]->runs[0] = TextRun{};
        body[1]->runs[0].areaColumn = 3;
        body[1]->runs[0].length = body[1]->length;
        body[1]->runCount = 1;
        // 2: no runs of its own: the page of the paragraph before.
        body.push_back(AppendTestParagraph(doc, b, Entry(L"Alpha")));
        // 3: a field result and 4: a hidden paragraph hold nothing.
        body.push_back(AppendTestParagraph(doc, b, Entry(L"Result")));
        body[3]->flags |= 0x0080;
        body.push_back(AppendTestParagraph(doc, b, Entry(L"Collapsed")));
        body[4]->flags2 |= kParaHidden;
        // 5: a frame and the frame continuing it (same story, walked once).
        FrameObject* first = Frame(&frameStory);
        auto* next = static_cast<FrameObject*>(NewInlineObject(doc, kObjectFrame, sizeof(FrameObject), 0));
        next->previousFrame = first;
        next->story = frameStory;
        first->nextFrame = next;
        body.push_back(AppendTestParagraph(doc, b, Concat({Item(first), Item(next)})));
        framePara = AppendTestParagraph(doc, frameStory, Concat({Entry(L"Framed"), Units(L" beta")}));
        // 6: a one-cell table.
        auto* t = static_cast<TableObject*>(NewInlineObject(doc, kObjectTable, sizeof(TableObject), kObjectInText));
        t->table = NewTable(doc, 1, 1);
        t->table->kind = kTableOfObject;
        t->table->owner = t;
        cellStory = NewStory(doc, kStoryCell, t->table, 0);
        t->table->rows[0].cells[0].flags = kCellHoldsStory;
        t->table->rows[0].cells[0].story = cellStory;
        const uint32_t th = RegisterObjectHandle(doc, t);
        body.push_back(AppendTestParagraph(doc, b, ObjectEscape(th, 0)));
        body[6]->flags |= kParaObject;
        cellPara = AppendTestParagraph(doc, cellStory, Entry(L"Celled"));
        // The object layer's frame, and a note frame there (its text is
        // reached through its mark, not the layer).
        doc->objectLayer = NewDrawingPage();
        for (int i = 0; i < 2; ++i) {
            Story* story = nullptr;
            FrameObject* frame = Frame(&story);
            if (i == 0) layerStory = story;
            else frame->flags |= kObjectNote;
            frame->flags |= kObjectHostItem;
            Paragraph* para = AppendTestParagraph(doc, story, Entry(i == 0 ? L"Layered" : L"Noted"));
            if (i == 0) layerPara = para;
            auto* shape = new DrawObject(18);
            shape->hostItem = frame;
            AddDrawingObject(doc->objectLayer, shape);
            shape->Release();
        }
        for (const wchar_t* w : {L"beta", L"Gamma"}) FindOrAddDocumentString(doc, w);
    }
    ~NamesDocument() { FreeDocument(doc); }
};

struct Seen {
    std::wstring name;
    Story* story;
    Paragraph* paragraph;
    int offset, page;
    bool operator==(const Seen& o) const {
        return name == o.name && story == o.story && paragraph == o.paragraph && offset == o.offset && page == o.page;
    }
};

std::vector<Seen> All(const NameTable& t) {
    std::vector<Seen> out;
    for (int i = 0; i < t.count; ++i)
        for (int k = 0; k < t.entries[i].count; ++k) {
            const NameOccurrence& o = t.entries[i].occurrences[k];
            out.push_back({t.entries[i].name, o.story, o.paragraph, o.offset, o.page});
        }
    return out;
}

void PrintTo(const Seen& s, std::ostream* os) {
    *os << std::string(s.name.begin(), s.name.end()) << "@" << s.offset << " p" << s.page << " " << s.story << "/"
        << s.paragraph;
}

}  // namespace

TEST(IndexNameCollection, EntriesOfEveryStoryInNameOrderWithTheirPages) {
    NamesDocument d;
    NameTable t;
    ASSERT_EQ(InitNameTable(&t, kNamesIndexEntries), 1);
    CollectDocumentNames(d.doc, &t);
    Story* b = &d.doc->body;
    const int zetaOffset = 18;  // after "beta, GAMMA delta "
    const std::vector<Seen> expected = {
        {L"Alpha", b, d.body[2], 0, 3},
        {L"Celled", d.cellStory, d.cellPara, 0, 3},
        {L"Framed", d.frameStory, d.framePara, 0, 3},
        {L"Layered", d.layerStory, d.layerPara, 0, 3},
        {L"Zeta", b, d.body[0], zetaOffset, 0},
        {L"Zeta", b, d.body[1], 0, 3},
    };
    EXPECT_EQ(All(t), expected);
    EXPECT_EQ(t.paragraphs.count, 0) << "no flagged runs without flag 8";
    FreeNameTable(&t);

    // One story alone.
    ASSERT_EQ(InitNameTable(&t, kNamesIndexEntries), 1);
    CollectStoryNames(&t, d.frameStory);
    ASSERT_EQ(t.count, 1);
    EXPECT_STREQ(t.entries[0].name, L"Framed");
    FreeNameTable(&t);
}

TEST(IndexNameCollection, WordsOfTheDocumentsListOutsideHiddenText) {
    NamesDocument d;
    NameTable t;
    ASSERT_EQ(InitNameTable(&t, kNamesListedWords), 1);
    CollectDocumentNames(d.doc, &t);
    ASSERT_EQ(t.words, &d.doc->strings);
    Story* b = &d.doc->body;
    Paragraph* p0 = d.body[0];
    // "beta" at 0, "GAMMA" at 6; the 50-letter run ends a word at 43
    // letters and matches nothing; the last "gamma" after the hidden part.
    const int lastGamma = p0->length - 5;
    const std::vector<Seen> expected = {
        {L"beta", b, p0, 0, 0},
        {L"beta", d.frameStory, d.framePara, kIndexEntryRecordUnits + 1, 3},
        {L"GAMMA", b, p0, 6, 0},
        {L"GAMMA", b, p0, lastGamma, 0},
    };
    EXPECT_EQ(All(t), expected);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(p0->text + lastGamma), 5), L"gamma");
    FreeNameTable(&t);
}

TEST(IndexNameCollection, FlaggedParagraphRunsAreListedByTheirFirstParagraph) {
    NamesDocument d;
    // 1 and 2 are one run; 4 is hidden and not listed; 6 starts a run.
    for (int i : {1, 2, 4, 6}) d.body[size_t(i)]->flags |= 0x0100;
    NameTable t;
    ASSERT_EQ(CollectFlaggedParagraphs(d.doc, &t), 1);
    EXPECT_EQ(t.count, 0) << "only the paragraph list is filled";
    ASSERT_EQ(t.paragraphs.count, 2);
    EXPECT_EQ(t.paragraphs.items[0].paragraph, d.body[1]);
    EXPECT_EQ(t.paragraphs.items[0].before, d.body[0]);
    EXPECT_EQ(t.paragraphs.items[1].paragraph, d.body[6]);
    FreeNameTable(&t);
}

// Flagged runs taken out in one undo step: a run's section start moves to
// the paragraph after it, and undo gives back the document as it was.
TEST(IndexNameCollection, FlaggedRunsAreRemovedWithTheirMarksCarriedOn) {
    EditingFixture f;
    Document* doc = f.doc;
    Story* b = &doc->body;
    std::vector<Paragraph*> p;
    for (const wchar_t* text : {L"one", L"two", L"three", L"four", L"five", L"six"})
        p.push_back(AppendTestParagraph(doc, b, Units(text)));
    const int section = AddSection(doc, &doc->sections.items[0]);
    ASSERT_GT(section, 0);
    p[1]->flags |= kParaSectionStart;
    p[1]->section = uint16_t(section);
    for (int i : {1, 2, 4}) p[size_t(i)]->flags |= 0x0100;
    f.Place(0, 0);
    const DocumentImage before = TakeDocumentImage(doc);
    const int uses = doc->sections.items[section].useCount;

    NameTable t;
    ASSERT_EQ(CollectFlaggedParagraphs(doc, &t), 1);
    ASSERT_EQ(t.paragraphs.count, 2);
    ParagraphMoveUndo* undo = NewParagraphMoveUndo(f.view, 16651);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(RemoveParagraphRuns(doc, &t.paragraphs, undo, 0x0100, nullptr), 2);
    ASSERT_EQ(CommitUndoRecord(1, &undo->header), 1);
    FreeNameTable(&t);

    std::vector<std::wstring> left;
    for (Paragraph* q = p[0]; q && q->next; q = q->next)
        left.push_back(std::wstring(reinterpret_cast<const wchar_t*>(q->text), q->length));
    EXPECT_EQ(left, (std::vector<std::wstring>{L"one", L"four", L"six"}));
    EXPECT_NE(p[3]->flags & kParaSectionStart, 0) << "the section now starts after the run";
    EXPECT_EQ(p[3]->section, section);
    EXPECT_EQ(doc->sections.items[section].useCount, uses + 1);
    EXPECT_EQ(p[5]->flags & kParaSectionStart, 0);

    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc)));
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_EQ(IndexOfParagraph(b, p[1]), -1) << "redo takes the runs out again";
}
