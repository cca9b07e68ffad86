/*
 * Checks tab lists, text positions and the walk through nested stories. Tab lists are built
 * outside the document, then interned or merged into its table, where an index stands for them.
 * The position tests write escape sequences or text runs by hand, so every offset and line break
 * is known, and then move a position about and compare both the result code and where it ended.
 * The last test records the events of a walk that climbs from an inner story to the outermost one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "docmodel/tab_list.h"
#include "docmodel/text_position.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "docstruct/table.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/owned_document.h"

namespace {

// Lists come from the library's own allocator, so they must go back through FreeMem; the default
// deleter would use delete.
struct TabListFree {
    void operator()(TabList* t) const { FreeMem(t); }
};
using TabPtr = std::unique_ptr<TabList, TabListFree>;

TabPtr ListOf(std::initializer_list<int> positions) {
    TabPtr list(CopyTabList(nullptr));
    for (int p : positions) {
        TabStop s{0, 0, int16_t(p)};
        // AddTabStop takes over the list and returns the one to use from then on. The pointer is
        // released first, so that the old block is not freed a second time by reset.
        list.reset(AddTabStop(list.release(), &s, kTabKeepExisting));
    }
    return list;
}

std::vector<int> Positions(const TabList* list) {
    std::vector<int> out;
    for (int i = 0; i < list->count; ++i) out.push_back(list->stops[i].position);
    return out;
}

// Paragraph formats that differ in nothing but the tab list come from entry 0, so asking twice for
// the same list gives the same format index.
int ParaWithTabs(Document* doc, int tabIndex) {
    ParaFormat f = doc->paraFormats.items[0];
    f.tabList = int16_t(tabIndex);
    return FindOrAddParaFormat(doc, &f, -1);
}
}  // namespace

TEST(TabLists, StopsWithinTwelveUnitsAreOne) {
    TabPtr list = ListOf({1000, 500});
    EXPECT_EQ(Positions(list.get()), (std::vector<int>({500, 1000})));
    // 1012 is exactly 12 units from 1000 and counts as the same stop. With kTabKeepExisting the
    // old one wins, so kind stays 0; at 1013 the distance is 13 and a new stop is made.
    TabStop closeStop{1, 0, 1012};
    list.reset(AddTabStop(list.release(), &closeStop, kTabKeepExisting));
    EXPECT_EQ(Positions(list.get()), (std::vector<int>({500, 1000})));
    EXPECT_EQ(list->stops[1].kind, 0);
    TabStop distantStop{1, 0, 1013};
    list.reset(AddTabStop(list.release(), &distantStop, kTabKeepExisting));
    EXPECT_EQ(Positions(list.get()), (std::vector<int>{500, 1000, 1013}));
    // 495 lies within 12 units of 500, so replacing overwrites that stop, its position included,
    // and adds none.
    TabStop replace{2, 3, 495};
    list.reset(AddTabStop(list.release(), &replace, kTabReplace));
    EXPECT_EQ(list->stops[0].position, 495);
    EXPECT_EQ(list->stops[0].leader, 3);
    int kind = 0, leader = 0;
    // Within 5 units of 1016 lies only the stop at 1013, which is removed and its exact position
    // returned. Near 2000 there is none, which gives kNoTabPosition.
    EXPECT_EQ(RemoveTabStopNear(list.get(), 1016, 5, &kind, &leader), 1013);
    EXPECT_EQ(RemoveTabStopNear(list.get(), 2000, 5, &kind, &leader), kNoTabPosition);
}

TEST(TabLists, InterningAndMergingIntoTheDocument) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    TabPtr list = ListOf({500, 1000});
    list->defaultDistance = 720;
    const int a = FindOrAddTabList(d, list.get());
    // Equal content must give the same index, since formats refer to lists by index.
    EXPECT_EQ(FindOrAddTabList(d, list.get()), a);
    EXPECT_NE(d->tabLists.items[a].stops, list->stops);  // its own copy in the pool
    TabList empty{0, 360, nullptr};
    const int e = FindOrAddTabList(d, &empty);
    EXPECT_EQ(d->tabLists.items[e].stops, nullptr);

    // A removal 12 units away keeps the stop; 11 units away removes it.
    const int32_t keep[] = {1012, kNoTabPosition};
    const int kept = MergeTabListIntoDocument(d, a, nullptr, keep);
    EXPECT_EQ(Positions(&d->tabLists.items[kept]), (std::vector<int>({500, 1000})));
    const int32_t drop[] = {1011, kNoTabPosition};
    const int dropped = MergeTabListIntoDocument(d, a, nullptr, drop);
    EXPECT_EQ(Positions(&d->tabLists.items[dropped]), (std::vector<int>{500}));
    EXPECT_EQ(d->tabLists.items[dropped].defaultDistance, 720);  // interval of the entry
    const int32_t all[] = {kRemoveAllTabs, kNoTabPosition};
    const int none = MergeTabListIntoDocument(d, a, nullptr, all);
    EXPECT_EQ(d->tabLists.items[none].count, 0);
    // The added stop wins over a paragraph stop within 12 units.
    TabPtr add = ListOf({1005});
    // Each merge starts again from entry a, which the earlier ones left as it was. The stop at
    // 1000 gives way to 1005, 5 units off.
    const int merged = MergeTabListIntoDocument(d, a, add.get(), nullptr);
    EXPECT_EQ(Positions(&d->tabLists.items[merged]), (std::vector<int>{500, 1005}));
}

TEST(TabLists, CommonListMarksStopsNotInEveryParagraph) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    TabPtr plain = ListOf({500});
    TabPtr extra = ListOf({500, 900});
    const int fp = ParaWithTabs(d, FindOrAddTabList(d, plain.get()));
    const int fe = ParaWithTabs(d, FindOrAddTabList(d, extra.get()));
    Paragraph* p1 = AppendTestParagraph(d, &d->body, Units(L"a"), fp);
    AppendTestParagraph(d, &d->body, Units(L"b"), fe);
    Paragraph* p3 = AppendTestParagraph(d, &d->body, Units(L"c"), fp);
    // All three paragraphs have the stop at 500, but the middle one alone has 900. The result
    // holds both, and a bit in kind marks the second as not common to all.
    TabPtr common(CommonTabListOfParagraphs(d, p1, p3));
    ASSERT_TRUE(common);
    ASSERT_EQ(common->count, 2);
    EXPECT_EQ(common->stops[0].kind & kTabMarkDiffers, 0);
    EXPECT_EQ(common->stops[1].kind & kTabMarkDiffers, kTabMarkDiffers);
    EXPECT_EQ(CommonTabListOfParagraphs(d, p3, p1), nullptr);  // chain ends before "last"
}

namespace {
// "a" {format} "b" {object} {field "xy"} {marker} "c"
std::vector<uint16_t> EveryEscape() {
    // Offsets in the stream: "a" at 0, the format code at 1 to 4, "b" at 5, the object at 6 to 10,
    // the field at 11 to 18, the marker at 19 and "c" at 20, which makes 21 units.
    return Concat({Units(L"a"), FormatEscape(8, 7), Units(L"b"), ObjectEscape(1), FieldEscape(5, Units(L"xy")),
                   {kEscMarker}, Units(L"c")});
}
}  // namespace

TEST(TextPositions, StepsForwardAndBackOverEveryEscapeKind) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    Paragraph* first = d->body.first;
    Paragraph* p = AppendTestParagraph(d, &d->body, EveryEscape());
    ASSERT_EQ(p->length, 1 + 4 + 1 + 5 + 8 + 1 + 1);
    // Forward: each step passes one character (codes before it included).
    struct Step {
        int offset, result;
    };
    // From 1 the step takes the format code and "b" together and lands on 6; from 19 it takes the
    // marker and "c" and lands on 21. The object and the field are each passed as one character.
    // The last step leaves the paragraph.
    const Step forward[] = {{1, 4}, {6, 4}, {11, 4}, {19, 4}, {21, 4}, {0, 32}};
    TextPosition pos{p, 0, 0, 0};
    for (const Step& s : forward) {
        EXPECT_EQ(StepTextPosition(&pos), s.result);
        EXPECT_EQ(pos.offset, s.offset);
    }
    EXPECT_EQ(pos.paragraph, p->next);  // the sentinel
    EXPECT_EQ(StepTextPosition(&pos), kStepNoMove);

    // Backward: codes, objects and fields give 2, characters 4.
    const Step backward[] = {{20, 4}, {19, 2}, {11, 2}, {6, 2}, {5, 4}, {1, 2}, {0, 4}};
    pos = TextPosition{p, p->length, 0, 0};
    for (const Step& s : backward) {
        EXPECT_EQ(StepTextPositionBack(&pos), s.result);
        EXPECT_EQ(pos.offset, s.offset);
    }
    EXPECT_EQ(StepTextPositionBack(&pos), 36);
    EXPECT_EQ(pos.paragraph, first);
    // The first paragraph is empty and nothing comes before it, so the position cannot move.
    EXPECT_EQ(StepTextPositionBack(&pos), kStepNoMove);

    // StepToPreviousCharacter passes the field, marker and object to "b".
    pos = TextPosition{p, 20, 0, 0};
    EXPECT_EQ(StepToPreviousCharacter(&pos), 4);
    EXPECT_EQ(pos.offset, 5);
    // Format codes on their own.
    pos = TextPosition{p, 1, 0, 0};
    // The format code fills units 1 to 4, so skipping it goes from 1 to 5 and back, without
    // touching the letters on either side.
    EXPECT_EQ(SkipFormatCodesForward(&pos), 2);
    EXPECT_EQ(pos.offset, 5);
    EXPECT_EQ(SkipFormatCodesBackward(&pos), 2);
    EXPECT_EQ(pos.offset, 1);
}

TEST(TextPositions, DamagedFieldLengthNeverLeavesTheStream) {
    DocPtr doc(NewDocument(nullptr, 0));
    // The field claims 900 units in a text of four, so a step that trusted the length would run
    // far past the end.
    Paragraph* p = AppendTestParagraph(doc.get(), &doc->body, {L'a', kEscField, 900, L'b'});
    TextPosition pos{p, 1, 0, 0};
    EXPECT_EQ(StepTextPosition(&pos), 4);
    EXPECT_LE(pos.offset, p->length);
    // Offset 2 lies inside the field, on its length unit, so going back must cope with a start
    // that is not on a character boundary.
    pos = TextPosition{p, 2, 0, 0};
    StepTextPositionBack(&pos);
    EXPECT_LE(pos.offset, p->length);
}

namespace {
// Stands in for laying out the text: the caller decides where runs and lines begin. The offsets
// and lengths must match the paragraph's text, as they are not checked here.
void SetRuns(Document* doc, Paragraph* p, std::initializer_list<TextRun> runs) {
    p->runs = static_cast<TextRun*>(AllocDocumentBlock(doc, uint32_t(runs.size() * sizeof(TextRun))));
    int i = 0;
    for (const TextRun& r : runs) p->runs[i++] = r;
    p->runCount = uint16_t(runs.size());
}
// Position and width stay 0; a test that measures must set them itself.
TextRun MakeRun(int offset, int length, uint16_t flags) {
    TextRun r{};
    r.offset = uint16_t(offset);
    r.length = uint16_t(length);
    r.flags = flags;
    return r;
}
}  // namespace

TEST(TextPositions, RunMotions) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    Story* story = &d->body;
    Paragraph* first = story->first;
    SetRuns(d, first, {MakeRun(0, 0, kRunLineStart | 0x0404)});
    Paragraph* p = AppendTestParagraph(d, story, Units(L"abcd"));
    // "ab", an empty run, "cd" with the paragraph mark.
    SetRuns(d, p, {MakeRun(0, 2, kRunLineStart), MakeRun(2, 0, 0), MakeRun(2, 2, 0x0404)});

    TextPosition pos{p, 3, 0, 0};
    // Offset 3 lies one unit into "cd", which starts at 2. The empty run starts at 2 as well but
    // holds no characters, so it is not chosen.
    ASSERT_EQ(ResolvePositionRun(&pos), 1);
    EXPECT_EQ(pos.runIndex, 2);
    EXPECT_EQ(pos.runOffset, 1);
    pos.offset = 4;
    ResolvePositionRun(&pos);  // the mark's run keeps its end
    EXPECT_EQ(pos.runIndex, 2);
    EXPECT_EQ(pos.runOffset, 2);

    // At the end of the last real paragraph: no move, result 0x4004.
    EXPECT_EQ(AdvancePosition(story, &pos, 0), 0x4004);
    EXPECT_EQ(pos.offset, 4);
    EXPECT_EQ(pos.runOffset, 2);

    // Back from the start of "cd" over the empty run to "b".
    pos = TextPosition{p, 2, 2, 0};
    EXPECT_EQ(RetreatPosition(story, &pos), 12);
    EXPECT_EQ(pos.runIndex, 0);
    EXPECT_EQ(pos.offset, 1);
    // From the paragraph start into the previous paragraph.
    pos = TextPosition{p, 0, 0, 0};
    // Other bits may be set in the result too, so only the paragraph bit is compared.
    EXPECT_EQ(RetreatPosition(story, &pos) & kStepNextParagraph, kStepNextParagraph);
    EXPECT_EQ(pos.paragraph, first);
    EXPECT_EQ(MoveToPreviousParagraph(story, &pos), kStepNoMove);

    // Back over a field result lands on the field's first run; forward
    // passes the whole result at once.
    Paragraph* f = AppendTestParagraph(d, story, Units(L"abcdef"));
    // The field result covers offsets 1 to 4 in two runs. Going back from 5 must reach its first
    // run at 1 rather than the second at 3, and going forward from there returns to 5.
    SetRuns(d, f, {MakeRun(0, 1, kRunLineStart), MakeRun(1, 2, kRunField | kRunFieldStart), MakeRun(3, 2, kRunField),
                   MakeRun(5, 1, 0x0404)});
    pos = TextPosition{f, 5, 3, 0};
    EXPECT_EQ(RetreatPosition(story, &pos), 12);
    EXPECT_EQ(pos.runIndex, 1);
    EXPECT_EQ(pos.offset, 1);
    EXPECT_EQ(AdvancePosition(story, &pos, 0), 4);
    EXPECT_EQ(pos.runIndex, 3);
    EXPECT_EQ(pos.offset, 5);
    // Hides this paragraph too, so that no visible one follows p in the checks below.
    f->flags2 |= kParaHidden;

    // Hidden paragraphs are skipped by paragraph motions.
    Paragraph* hidden = AppendTestParagraph(d, story, Units(L"h"));
    hidden->flags2 |= kParaHidden;
    pos = TextPosition{first, 0, 0, 0};
    EXPECT_EQ(MoveToNextParagraph(story, &pos, 0), kStepNextParagraph);
    EXPECT_EQ(pos.paragraph, p);
    EXPECT_EQ(MoveToNextParagraph(story, &pos, 0), kStepNoMove);
    // With a last argument of 1 the move goes on past the hidden paragraphs to what follows them,
    // where the call with 0 stayed at p.
    EXPECT_EQ(MoveToNextParagraph(story, &pos, 1), kStepNextParagraph);
    EXPECT_EQ(pos.paragraph, hidden->next);
    // The result does not tell whether the position changed: it is kStepNoMove although the
    // position has gone to the first paragraph.
    EXPECT_EQ(MoveToStoryStart(story, &pos), kStepNoMove);
    EXPECT_EQ(pos.paragraph, first);
}

TEST(TextPositions, QuoteCharacters) {
    // The second argument lets the plain apostrophe count as a quote. It does not widen the test
    // to 0x201F or to a zero character.
    EXPECT_EQ(IsQuoteChar(0x201C, 0), 1);
    EXPECT_EQ(IsQuoteChar(0x201F, 1), 0);
    EXPECT_EQ(IsQuoteChar(L'\'', 0), 0);
    EXPECT_EQ(IsQuoteChar(L'\'', 1), 1);
    EXPECT_EQ(IsQuoteChar(0, 1), 0);
}

TEST(TextPositions, WordAndLineMotions) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    Story* story = &d->body;
    SetRuns(d, story->first, {MakeRun(0, 0, kRunLineStart | 0x0404)});
    // Offsets: "ab" at 0, a blank at 2, "cd" at 3, a blank at 5, the opening quote at 6 and "xy"
    // at 7, with the end at 9.
    Paragraph* p = AppendTestParagraph(d, story, Units(L"ab cd \x201Cxy"));
    // Two lines: "ab " and "cd \x201Cxy".
    SetRuns(d, p, {MakeRun(0, 3, kRunLineStart), MakeRun(3, 6, kRunLineStart | 0x0404)});
    // The run index must be worked out from the offset first; left at 0, it would place an offset
    // on the second line in the first line's run.
    auto at = [&](int offset) {
        TextPosition pos{p, uint16_t(offset), 0, 0};
        ResolvePositionRun(&pos);
        return pos;
    };
    TextPosition pos = at(0);
    MoveToNextWordStart(story, &pos);
    EXPECT_EQ(pos.offset, 3);
    pos = at(5);
    MoveToPreviousWordStart(story, &pos);
    EXPECT_EQ(pos.offset, 3);
    pos = at(4);
    EXPECT_EQ(MoveToWordStart(story, &pos), 1);
    EXPECT_EQ(pos.offset, 3);
    // The end of a word lies before the blank after it, at 5, while the next word's start lies
    // behind the blank.
    EXPECT_EQ(MoveToWordEnd(story, &pos), 1);
    EXPECT_EQ(pos.offset, 5);
    pos = at(9);
    EXPECT_EQ(MoveToTokenStart(story, &pos), 1);
    EXPECT_EQ(pos.offset, 7);  // stops after the opening quote

    pos = at(4);
    EXPECT_EQ(MoveToLineStart(story, &pos, 0), 1);
    EXPECT_EQ(pos.offset, 3);
    EXPECT_EQ(MoveToLineEnd(story, &pos), 1);
    EXPECT_EQ(pos.offset, 9);
    // From the end of the second line, an x of 0 leads to the start of the first line; the next
    // call comes back to 3.
    MoveToPreviousLine(story, &pos, 0, 0);
    EXPECT_EQ(pos.offset, 0);
    EXPECT_EQ(MoveToNextLine(story, &pos, 0), kStepNextLine);
    EXPECT_EQ(pos.offset, 3);
    const LineReference second{story, p, 0, 1};
    // The last argument picks the edge: 0 for the start of the line and 1 for its end.
    PositionAtLineEdge(&pos, &second, 0);
    EXPECT_EQ(pos.offset, 3);
    PositionAtLineEdge(&pos, &second, 1);
    EXPECT_EQ(pos.offset, 9);
    pos = TextPosition{story->first, 0, 0, 0};
    MoveToStoryEnd(story, &pos, 0);
    EXPECT_EQ(pos.paragraph, p);
    EXPECT_EQ(pos.offset, 9);
}

TEST(TextPositions, HitTestingAndMeasuring) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    Story* story = &d->body;
    Paragraph* p = AppendTestParagraph(d, story, Concat({Units(L"a b c"), ObjectEscape(1)}));
    TextRun text = MakeRun(0, 5, kRunLineStart);
    TextRun object = MakeRun(5, 5, kRunObject);
    // The object spans 1000 to 1100, so its middle is at 1050: 1040 gives the offset before it and
    // 1060 the one behind all five of its units.
    object.x = 1000;
    object.width = 100;
    SetRuns(d, p, {text, object});

    TextPosition pos{};
    FindCharAtX(story, p, 1, 1040, &pos);
    EXPECT_EQ(pos.offset, 5);  // left of the object's middle
    FindCharAtX(story, p, 1, 1060, &pos);
    EXPECT_EQ(pos.offset, 10);  // right of it: past the 5 units

    FindCharAtX(story, p, 0, 0, &pos);  // selects the run's font
    EXPECT_EQ(pos.offset, 0);
    // Must follow the FindCharAtX call above, as the measuring depends on the font chosen there.
    const int natural = MeasureRunText(p, 0, 5);
    ASSERT_GT(natural, 0);
    EXPECT_GT(MeasureCharWidth(L'a'), 0);
    FindCharAtX(story, p, 0, natural + 50, &pos);
    EXPECT_EQ(pos.offset, 5);
    // Widths depend on the font, so one unit past the first character may round to offset 1 or 2;
    // both are accepted.
    FindCharAtX(story, p, 0, MeasureRunText(p, 0, 1) + 1, &pos);
    EXPECT_GE(pos.offset, 1);
    EXPECT_LE(pos.offset, 2);

    // Justified: the missing width goes to the two blanks.
    p->runs[0].flags |= kRunJustified;
    // The run is 40 units wider than its text and has two blanks, so each gets 20. JustifySpace
    // gives this as a fixed-point number with 16 fraction bits, hence 20 * 65536.
    p->runs[0].width = int16_t(natural + 40);
    int counted = 0;
    EXPECT_EQ(JustifySpace(p, 0, &counted), uint32_t(20 * 65536));
    EXPECT_EQ(counted, 5);
    EXPECT_EQ(MeasureRunText(p, 0, 5), natural + 40);
    EXPECT_EQ(MeasureRunText(p, 1, 1), 100);  // an object run: its width

    pos = TextPosition{p, 0, 0, 0};
    // The result tells of an object, not of success: the position still moves, and 1070 is right
    // of the middle at 1050, so it lands on 10.
    EXPECT_EQ(PositionFromX(story, &pos, 1070), nullptr);  // handle 1 names no object here
    EXPECT_EQ(pos.offset, 10);
}

namespace {
struct Event {
    int code;
    void* element;
    void* parent;
};
// Returning 0 lets the walk go on, so every event it sends is collected. The user pointer must be
// the vector itself.
int Record(void* user, int event, void* element, void* parent) {
    static_cast<std::vector<Event>*>(user)->push_back({event, element, parent});
    return 0;
}
}  // namespace

TEST(StoryWalk, UpwardFromNestedCellsAndFrames) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    Table outer{};
    Table inner{};
    inner.kind = kTableNested;
    // The owner link is what the walk climbs by: from the cell to the inner table and from there
    // to the outer one.
    inner.owner = &outer;
    Story* cell = NewStory(d, kStoryCell, &inner, 0);
    std::vector<Event> events;
    EXPECT_EQ(WalkStories(cell, nullptr, nullptr, Record, &events, 0xFF), 0);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].code, 66);
    EXPECT_EQ(events[0].parent, &inner);
    EXPECT_EQ(events[1].code, 68);
    EXPECT_EQ(events[1].parent, &outer);
    EXPECT_EQ(events[2].code, 132);

    InlineObject* frame = NewInlineObject(d, kObjectLine, sizeof(InlineLineObject), kObjectInText);
    Paragraph* at = AppendTestParagraph(d, &d->body, Units(L"x"));
    // The frame's text reaches the body only through this anchor, so it must be set before the
    // walk.
    SetAnchor(frame, ObjectItemAnchor{&d->body, at, 0, 0});
    Story* text = NewStory(d, kStoryFrame, frame, 0);
    events.clear();
    WalkStories(text, nullptr, nullptr, Record, &events, 0xFF);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].code, 18);
    EXPECT_EQ(events[1].code, 33);
    EXPECT_EQ(events[2].code, 130);
    events.clear();
    // The mask 0x21 is event 33 itself. The other two, 18 (0x12) and 130 (0x82), share no bit with
    // it and are left out.
    WalkStories(text, nullptr, nullptr, Record, &events, 0x21);  // only what the mask holds
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, 33);

    ObjectItemAnchor anchor{};
    // Finds the paragraph in the body that the frame's text hangs on. A story is not anchored in
    // itself, so the second search gives 0.
    ASSERT_EQ(FindAnchorInStory(&d->body, text, &anchor), 1);
    EXPECT_EQ(anchor.paragraph, at);
    EXPECT_EQ(FindAnchorInStory(text, text, &anchor), 0);
}
