/*
 * Checks how a paragraph keeps its text, escapes and runs in memory, and how positions in it are
 * counted. The tests build a fresh document, assemble 16-bit unit strings from plain text and
 * multi-unit escapes, then compare extraction, indexing, resizing and freeing with hand-counted
 * results. Text is addressed in raw units, while character indexes skip instructions and markers
 * and count a field as one. The expected numbers therefore depend on escape sizes: four units for
 * an instruction, five for an object, payload plus six for a field.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/document_heaps.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docstruct/revisions.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/owned_document.h"

namespace {


// The buffer starts full of question marks, so the zero found at the returned length must have
// been written by the extraction. The capacity includes that terminator, so the returned count has
// to stay below it.
std::wstring Plain(const Paragraph* p, int capacity = 256) {
    std::wstring buffer(size_t(capacity), L'?');
    const int n = ExtractPlainText(p, buffer.data(), capacity);
    EXPECT_EQ(buffer[size_t(n)], 0);
    return buffer.substr(0, size_t(n));
}

std::wstring Backward(const Paragraph* p, int capacity = 256) {
    std::wstring buffer(size_t(capacity), L'?');
    const int n = ExtractPlainTextBackward(p, buffer.data(), capacity);
    EXPECT_EQ(buffer[size_t(n)], 0);
    return buffer.substr(0, size_t(n));
}

}  // namespace

TEST(Story, NewStoryHasOneEmptyParagraphAndTheSentinel) {
    DocPtr doc(NewDocument(nullptr, 0));
    Story* story = NewStory(doc.get(), kStoryFrame, nullptr, 0);
    ASSERT_NE(story, nullptr);
    // The count includes the sentinel, so a story with a single empty paragraph gives 2.
    EXPECT_EQ(CountParagraphs(story->first), 2);
    Paragraph* sentinel = story->first->next;
    EXPECT_EQ(sentinel->length, 0);
    EXPECT_EQ(sentinel->next, nullptr);
    EXPECT_EQ(sentinel->prev, story->first);
    EXPECT_TRUE(story->first->flags & kParaChanged);
    EXPECT_EQ(story->kindFlags, kStoryFrame);
    DeleteStory(story);
}

TEST(Paragraph, ResizeKeepsTheLimitAndZeroesStaleUnits) {
    DocPtr doc(NewDocument(nullptr, 0));
    Paragraph* p = NewParagraph(doc.get(), 0, 1);
    ASSERT_NE(p, nullptr);

    ASSERT_EQ(ResizeParagraphText(p, 10), 1);
    // The block size is in bytes and a unit takes two, hence the division. For length 10 the
    // request is 10 + 17 = 27 units.
    EXPECT_GE(GetPoolBlockSize(p->text) / 2, 27u);  // L + 17 units asked for
    for (int i = 0; i < 10; ++i) p->text[i] = uint16_t('a' + i);
    ASSERT_EQ(ResizeParagraphText(p, 4), 1);
    // The test writes the terminator itself after shrinking. Units 5 and 6 held 'f' and 'g' from
    // the fill, so growing to 6 must not let the old 'g' show up as the new terminator.
    p->text[4] = 0;
    // Growing within the capacity clears what lay beyond the terminator.
    ASSERT_EQ(ResizeParagraphText(p, 6), 1);
    EXPECT_EQ(p->text[6], 0);
    EXPECT_EQ(p->length, 6);

    // One unit over the limit is refused and the old length stays. The limit itself is accepted,
    // and the terminator then sits at that index, so the block must hold one unit more than the
    // limit.
    EXPECT_EQ(ResizeParagraphText(p, kMaxParagraphUnits + 1), 0);
    EXPECT_EQ(p->length, 6);
    ASSERT_EQ(ResizeParagraphText(p, kMaxParagraphUnits), 1);
    EXPECT_EQ(p->length, kMaxParagraphUnits);
    EXPECT_EQ(p->text[kMaxParagraphUnits], 0);
    FreeParagraph(doc.get(), p);
}

TEST(Paragraph, PlainTextForwardAndBackward) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    InlineObject* frame = NewInlineObject(d, 1, sizeof(InlineObject), 0);
    const uint32_t handle = RegisterObjectHandle(d, frame);
    ASSERT_NE(handle, 0u);

    // Field type 0 shows its text from the payload unit named by unit 0.
    const auto field0 = FieldEscape(0, Concat({{2, 0}, Units(L"ok"), {0}}));
    const auto field1 = FieldEscape(1, Units(L"no"));
    const auto bookmark = FieldEscape(11, {0, 0, 0, 0, 0});
    Paragraph* p = AppendTestParagraph(
        d, &d->body,
        Concat({FormatEscape(8, 7), Units(L"ab"), {4}, field0, field1, Units(L"c"), bookmark, ObjectEscape(handle)}));
    ASSERT_NE(p, nullptr);
    // Only the type 0 field adds text: its unit 0 is 2, so reading starts at payload unit 2 and
    // gives "ok". The type 1 field, the bookmark, the object, the marker and the instruction add
    // nothing.
    EXPECT_EQ(Plain(p), L"abokc");
    // In these short buffers the text ends two units below the capacity: 4 gives two characters
    // and 2 gives none.
    EXPECT_EQ(Plain(p, 4), L"ab");
    EXPECT_EQ(Plain(p, 2), L"");
    // Backward text comes out in reverse order, and the object and both text fields become a
    // single x each, whatever the field contains. The bookmark and the marker still add nothing.
    EXPECT_EQ(Backward(p), L"xcxxba");

    Paragraph* q = AppendTestParagraph(d, &d->body, Concat({Units(L"ab"), ObjectEscape(handle)}));
    EXPECT_EQ(Backward(q), L"xba");
    EXPECT_EQ(Backward(q, 3), L"x");
}

TEST(Paragraph, FieldTextNeverRunsPastItsPayload) {
    DocPtr doc(NewDocument(nullptr, 0));
    // A text offset beyond the payload and a text without terminator.
    Paragraph* p = AppendTestParagraph(doc.get(), &doc->body,
                                       Concat({FieldEscape(0, {40, 'z'}), FieldEscape(0, Concat({{1}, Units(L"yy")})),
                                               Units(L"e")}));
    // Offset 40 lies outside a two-unit payload, so the first field yields nothing. The second
    // starts at payload unit 1 and stops at the payload's end after "yy", without reading on into
    // the rest of the escape.
    EXPECT_EQ(Plain(p), L"yye");
}

TEST(Paragraph, FreeingEscapesFreesObjectsButNotTables) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    const uint32_t table = RegisterObjectHandle(d, NewInlineObject(d, kObjectTable, sizeof(InlineObject), 0));
    const uint32_t frame = RegisterObjectHandle(d, NewInlineObject(d, 1, sizeof(InlineObject), 0));
    Paragraph* p = AppendTestParagraph(
        d, &d->body, Concat({ObjectEscape(table), ObjectEscape(frame), FieldEscape(11, {1, 2, 3, 4, 5}), FieldEscape(9, {7, 8, 9})}));
    p->flags |= kParaOwnsEscapes;
    EXPECT_EQ(FreeParagraphEscapes(d, p), 1);
    // The table must outlive the escape that refers to it, so its handle still resolves, while the
    // frame's handle is gone.
    EXPECT_NE(ObjectFromHandle(d, table), nullptr);
    EXPECT_EQ(ObjectFromHandle(d, frame), nullptr);
    // Two object escapes fill units 0 to 9, so the bookmark starts at 10 and its payload three
    // units later. The unit checked held 5 before the call.
    EXPECT_EQ(p->text[10 + 3 + 4], 0);        // bookmark payload unit 4
    // The bookmark takes 5 + 6 = 11 units, which puts the revision escape at 21. Its payload unit
    // 2 held 9 before.
    EXPECT_EQ(p->text[10 + 11 + 3 + 2], 0);   // revision payload unit 2
}

TEST(Paragraph, ObjectHandlesAreReused) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    InlineObject* a = NewInlineObject(d, 1, sizeof(InlineObject), 0);
    InlineObject* b = NewInlineObject(d, 1, sizeof(InlineObject), 0);
    const uint32_t ha = RegisterObjectHandle(d, a);
    const uint32_t hb = RegisterObjectHandle(d, b);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(ObjectFromHandle(d, ha), a);
    ReleaseObjectHandle(d, ha);
    EXPECT_EQ(ObjectFromHandle(d, ha), nullptr);
    // A released handle is given out again by the next registration. Here b ends up registered
    // under both handles, so an old handle value kept after release can resolve to a different
    // object.
    EXPECT_EQ(RegisterObjectHandle(d, b), ha);
    EXPECT_EQ(ObjectFromHandle(d, 0), nullptr);
    EXPECT_EQ(ObjectFromHandle(d, 999), nullptr);
}

TEST(ParagraphIndex, ParagraphsByIndex) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    Paragraph* a = AppendTestParagraph(d, &d->body, Units(L"a"));
    Paragraph* b = AppendTestParagraph(d, &d->body, Units(L"b"));
    Story* other = NewStory(d, kStoryFrame, nullptr, 0);
    // Chain: empty first, a, b, sentinel.
    EXPECT_EQ(IndexOfParagraph(&d->body, a), 1);
    EXPECT_EQ(IndexOfParagraph(&d->body, GetLastParagraph(d->body.first)), 3);
    // Null stands for the position after the sentinel, so it maps to 4, and index 4 maps back to
    // null below. A paragraph of another story gives -1 instead.
    EXPECT_EQ(IndexOfParagraph(&d->body, nullptr), 4);
    EXPECT_EQ(IndexOfParagraph(&d->body, other->first), -1);
    EXPECT_EQ(ParagraphAtIndex(&d->body, 2), b);
    EXPECT_EQ(ParagraphAtIndex(&d->body, 4), nullptr);
    EXPECT_EQ(CountParagraphs(a), 3);
    EXPECT_EQ(CountParagraphs(nullptr), 0);

    Paragraph* wanted[3] = {b, nullptr, other->first};
    int indexes[3];
    // The result matches the two entries that get an index; the foreign paragraph gets -1 and does
    // not stop the others.
    EXPECT_EQ(FindParagraphIndexes(&d->body, wanted, indexes, 3), 2);
    EXPECT_EQ(indexes[0], 2);
    EXPECT_EQ(indexes[1], 4);
    EXPECT_EQ(indexes[2], -1);
    DeleteStory(other);
}

TEST(ParagraphIndex, CharactersAndUnits) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    // a, instruction, b: character 1 at unit 5; unit 1 maps to character 1.
    Paragraph* p = AppendTestParagraph(d, &d->body, Concat({Units(L"a"), FormatEscape(8, 7), Units(L"b")}));
    EXPECT_EQ(UnitsFromCharIndex(p, 1), 5);
    EXPECT_EQ(CharIndexFromUnits(p, 1), 1);
    EXPECT_EQ(CharIndexFromUnits(p, 5), 1);
    EXPECT_EQ(CharIndexFromUnits(p, 6), 2);
    EXPECT_EQ(UnitsFromCharIndex(p, 2), 6);
    // An index past the end is clamped to the length: one unit, a four-unit instruction and one
    // more unit make 6.
    EXPECT_EQ(UnitsFromCharIndex(p, 50), 6);

    // Leading instruction: character 0 is at unit 4. A 3-unit field is 9
    // units and one character; a marker counts nothing.
    Paragraph* q = AppendTestParagraph(
        d, &d->body, Concat({FormatEscape(2, 200), Units(L"x"), FieldEscape(0, {1, 'f', 0}), {4}, Units(L"y")}));
    // Layout: instruction 0 to 3, x at 4, field 5 to 13, marker at 14, y at 15, length 16.
    // Character 2 lands on 15 because the marker is stepped over.
    EXPECT_EQ(UnitsFromCharIndex(q, 0), 4);
    EXPECT_EQ(UnitsFromCharIndex(q, 1), 5);
    EXPECT_EQ(UnitsFromCharIndex(q, 2), 15);
    EXPECT_EQ(CharIndexFromUnits(q, 14), 2);
    EXPECT_EQ(CharIndexFromUnits(q, 7), 2);  // inside the field counts the field
    EXPECT_EQ(CharIndexFromUnits(q, q->length), 3);
    // Only the way from character to unit and back is exact. The reverse is not, since units 14
    // and 15 both give character 2.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(CharIndexFromUnits(q, UnitsFromCharIndex(q, c)), c);
}

// A paragraph's text moves between the paragraph's own block and one of its
// own as it grows and shrinks: the text, the zeros past it and the
// neighbours' text must survive every move.
TEST(Paragraph, TextKeepsItsUnitsAsItMovesInAndOutOfTheParagraphsBlock) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    Paragraph* p = NewParagraph(d, 3, 1);
    ASSERT_NE(p, nullptr);
    std::vector<Paragraph*> neighbours;
    // Values repeat every 97 units from a seed. The paragraph uses 100 to 196 and the neighbours
    // start at 2000, so a unit written into the wrong block shows up as a mismatch.
    auto fill = [](Paragraph* q, uint16_t seed) {
        for (int i = 0; i < q->length; ++i) q->text[i] = uint16_t(seed + i % 97);
    };
    auto holds = [](const Paragraph* q, int n, uint16_t seed) {
        for (int i = 0; i < n; ++i)
            if (q->text[i] != uint16_t(seed + i % 97)) return false;
        return true;
    };
    fill(p, 100);
    int filled = 3;
    for (int length : {0, 40, 41, 2, 600, 5000, 4900, 80, 1, 0, kMaxParagraphUnits, 7}) {
        ASSERT_EQ(ResizeParagraphText(p, length), 1) << length;
        // Only the shorter of the old and new lengths can be compared, since units beyond it were
        // either cut off or are new.
        EXPECT_TRUE(holds(p, length < filled ? length : filled, 100)) << length;
        if (length > filled) {
            bool zero = true;
            // The check covers new units up to and including the terminator, but leaves out the
            // old terminator's own slot. Going from 2 to 600 it looks at units 3 to 600.
            for (int i = filled + 1; i <= length; ++i) zero = zero && p->text[i] == 0;
            EXPECT_TRUE(zero) << length;
        }
        fill(p, 100);
        filled = length;
        // Blocks taken between the moves take the holes they leave.
        Paragraph* q = NewParagraph(d, 30 + int(neighbours.size()) * 50, 1);
        ASSERT_NE(q, nullptr);
        fill(q, uint16_t(2000 + neighbours.size()));
        neighbours.push_back(q);
    }
    for (size_t i = 0; i < neighbours.size(); ++i) {
        EXPECT_TRUE(holds(neighbours[i], neighbours[i]->length, uint16_t(2000 + i))) << i;
        FreeParagraph(d, neighbours[i]);
    }
    // Out of memory: the text stays as it was.
    MessageRecorder messages;
    // The allocation failure is switched on just around this one growth from 7 to 5000 and
    // switched off before the paragraph is used again. Length and units must both be unchanged.
    SetDocumentHeapFailureAfter(0);
    EXPECT_EQ(ResizeParagraphText(p, 5000), 0);
    SetDocumentHeapFailureAfter(-1);
    EXPECT_EQ(p->length, 7);
    EXPECT_TRUE(holds(p, 7, 100));
    FreeParagraph(d, p);
}

TEST(Paragraph, RunsGrowKeepingThemAndGoBackToOne) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    for (int asked : {0, 1, 6}) {
        Paragraph* p = NewParagraph(d, 2, asked);
        ASSERT_NE(p, nullptr);
        // Asking for no runs still gives room for one.
        EXPECT_EQ(ParagraphRunCapacity(p), asked > 1 ? asked : 1);
        p->runs[0].offset = 1;
        p->runs[0].width = 77;
        ASSERT_EQ(ReserveParagraphRuns(p, 9), 1);
        EXPECT_GE(ParagraphRunCapacity(p), 9);
        EXPECT_EQ(p->runs[0].width, 77);
        // Index 8 is the last of the nine reserved runs, so the next growth must carry over the
        // whole old capacity and not just the first run.
        p->runs[8].width = 5;
        ASSERT_EQ(ReserveParagraphRuns(p, 40), 1);
        EXPECT_EQ(p->runs[8].width, 5);
        // The terminator of the two-unit text must survive the moves of the run array.
        EXPECT_EQ(p->text[2], 0);
        // Going back to one run also resets it: the width 77 written above reads 0 afterwards.
        KeepOneParagraphRun(p);
        EXPECT_EQ(ParagraphRunCapacity(p), 1);
        EXPECT_EQ(p->runCount, 1);
        EXPECT_EQ(p->runs[0].width, 0);
        FreeParagraph(d, p);
    }
}
