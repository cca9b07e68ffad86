/*
 * Pins the contents of a newly made document and checks that a reset returns to them, both after
 * edits and after a reset that failed for lack of memory. ExpectDefaultDocument holds the expected
 * state in one place, so a changed default is changed there. The other tests cover the page record
 * given at creation, the conversion from points, and the format tables: indices stay valid while a
 * table grows, and a refused growth leaves its entries as they were. Failures are brought about by
 * a switch on the document heaps, which a test must turn off again before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <cwchar>

#include "docmodel/border_format.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "docmodel/format_records.h"
#include "tests/support/docmodel_fixtures.h"

namespace {

// Lets unique_ptr release a document through FreeDocument, also when a failed ASSERT leaves the
// test early.
struct DocDeleter {
    void operator()(Document* d) const { FreeDocument(d); }
};

// Everything a fresh document must hold, checked field by field.
void ExpectDefaultDocument(const Document* doc) {
    // ASSERT guards what later lines dereference or index. In a helper it returns from the helper
    // alone, so the calling test goes on after a failure.
    ASSERT_NE(doc->smallPool, nullptr);
    ASSERT_NE(doc->largePool, nullptr);
    ASSERT_NE(doc->scratchPool, nullptr);
    EXPECT_NE(doc->measuringDevice, nullptr);

    ASSERT_EQ(doc->fonts.count, 2);
    EXPECT_EQ(_wcsicmp(doc->fonts.items[0].name, L"Times New Roman"), 0);
    EXPECT_EQ(_wcsicmp(doc->fonts.items[1].name, L"SimSun"), 0);

    ASSERT_EQ(doc->charFormats.count, 1);
    const CharFormat& cf = doc->charFormats.items[0];
    EXPECT_EQ(cf.charStyle, 0);
    EXPECT_EQ(cf.westernFont, 0);
    // 167 is ten points: at 1200 units to 72 points, 10 * 1200 / 72 = 166.67, rounded up.
    EXPECT_EQ(cf.westernSize, 167);
    EXPECT_EQ(cf.asianFont, 1);
    EXPECT_EQ(cf.asianSize, 167);
    EXPECT_EQ(cf.complexFont, 0);
    EXPECT_EQ(cf.complexSize, 167);
    EXPECT_EQ(cf.westernLanguage, 0);
    EXPECT_EQ(cf.attrFlags, 4);
    EXPECT_EQ(cf.attrMask, 0);
    EXPECT_EQ(cf.attrByteB, 50);
    EXPECT_EQ(cf.attrByteC, 50);
    EXPECT_EQ(cf.baselineShift, 0);

    ASSERT_EQ(doc->charStyles.count, 1);
    EXPECT_EQ(doc->charStyles.items[0].charFormat, 0);
    ASSERT_EQ(doc->paraFormats.count, 1);
    const ParaFormat& pf = doc->paraFormats.items[0];
    EXPECT_EQ(pf.flags, kParaHyphenationOn);
    EXPECT_EQ(pf.lineSpacing, 100);
    EXPECT_EQ(pf.markFormat, 0);
    ASSERT_EQ(doc->paraStyles.count, 1);
    EXPECT_EQ(doc->paraStyles.items[0].paraFormat, 0);
    EXPECT_EQ(doc->paraStyles.items[0].shortcutKey, 1072);

    ASSERT_EQ(doc->sections.count, 1);
    const Section& s = doc->sections.items[0];
    // With 1200 units to the inch, 10200 by 13200 is 8.5 by 11 inches; the margins of 945 are 20
    // mm.
    EXPECT_EQ(s.pageWidth, 10200);
    EXPECT_EQ(s.pageHeight, 13200);
    for (int m : {s.marginLeft, s.marginTop, s.marginRight, s.marginBottom}) EXPECT_EQ(m, 945);
    EXPECT_EQ(s.titlePage, 0);
    EXPECT_EQ(s.pageNumberStart, 1);
    EXPECT_EQ(s.sectionNumber, 1);
    EXPECT_EQ(s.flags, 2);

    ASSERT_EQ(doc->formatRecords.count, 1);
    EXPECT_EQ(doc->formatRecords.items[0].flags, 0);
    const int set = doc->formatRecords.items[0].attributeSet;
    // The record holds an index into another table, so its range is checked before the three
    // fields are read through it.
    ASSERT_GE(set, 0);
    ASSERT_LT(set, doc->attributeSets.count);
    EXPECT_EQ(doc->attributeSets.items[set].fields[2], 400);
    EXPECT_EQ(doc->attributeSets.items[set].fields[9], 400);
    EXPECT_EQ(doc->attributeSets.items[set].fields[12], 400);

    EXPECT_EQ(doc->pageFormats.count, 1);
    ASSERT_EQ(doc->tabLists.count, 1);
    EXPECT_EQ(doc->tabLists.items[0].count, 0);
    EXPECT_EQ(doc->numberingDefs.count, 1);
    ASSERT_EQ(doc->borderFormats.count, 1);
    const BorderFormat& bf = doc->borderFormats.items[0];
    EXPECT_EQ(bf.between.type, 0);
    EXPECT_EQ(bf.borders.top.type, 0);
    for (int d : bf.distances) EXPECT_EQ(d, 50);
    EXPECT_EQ(bf.shading.pattern, 0);
    EXPECT_EQ(bf.shading.colour2, 7);
    EXPECT_EQ(doc->objectFormats.count, 1);
    EXPECT_EQ(doc->hyperlinks.count, 1);
    EXPECT_EQ(doc->listStyles.count, 1);
    EXPECT_EQ(doc->comments.count, 0);
    EXPECT_EQ(doc->revisions.count, 1);
    EXPECT_EQ(doc->authors.count, 1);

    // Body story: one empty paragraph and the sentinel, both format 0.
    const Paragraph* first = doc->body.first;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->length, 0);
    EXPECT_EQ(first->next->length, 0);
    EXPECT_EQ(first->next->next, nullptr);
    EXPECT_EQ(first->paraFormat, 0);
    EXPECT_EQ(first->next->paraFormat, 0);
    EXPECT_EQ(doc->body.kindFlags & kStoryKindMask, kStoryBody);
    EXPECT_EQ(doc->body.owner, doc);

    EXPECT_EQ(doc->textColour, 0);
    EXPECT_EQ(doc->commentColour, 7);
    EXPECT_EQ(doc->linkColour, 2);
    EXPECT_EQ(doc->visitedLinkColour, 6);
    EXPECT_EQ(doc->activeLinkColour, 12);
    EXPECT_NE(doc->creationTime, 0);
    EXPECT_EQ(doc->modificationTime, 0);
    EXPECT_EQ(doc->readOnly, 0);
    EXPECT_EQ(doc->optionsA, 0);
    EXPECT_EQ(doc->optionsB, 1);
    EXPECT_EQ(doc->modified, 0);
    EXPECT_EQ(doc->fileName[0], 0);
    EXPECT_EQ(doc->compatibilityFlags, 0x3003u);
    EXPECT_EQ(doc->stateFlags, 0u);
    EXPECT_EQ(doc->viewMode, 0);
    EXPECT_EQ(doc->screenMargins[0], 120);
    EXPECT_EQ(doc->screenMargins[1], 236);
    // The 236 sits in the upper 16 bits and the lower half is 0, which makes 15466496.
    EXPECT_EQ(doc->gridHorizontal, 236u << 16);
    EXPECT_EQ(doc->snapTolerance, 8);
    EXPECT_EQ(doc->bookmarkSequence, 1);
    EXPECT_EQ(doc->commentColourFixed, -1);
    // Either width counts as the default; the test does not say which one a given machine yields.
    EXPECT_TRUE(doc->commentAreaWidth == 2400 || doc->commentAreaWidth == 2599);
    EXPECT_EQ(doc->notes.firstNumber, 1);
    EXPECT_EQ(doc->notes.distances[1], 60);
    EXPECT_EQ(doc->notes.distances[3], 60);
    EXPECT_EQ(doc->notes.separator.type, 1);
    EXPECT_EQ(doc->outlineSpacingFactor, 300);

    const ChangeTrackingSettings& t = doc->tracking;
    // Values in the order of the fields from trackChanges on. Adding or moving a field among these
    // twelve shifts the comparison, so this array must change with it; the message gives the index
    // that differs.
    const int expected[12] = {0, 1, 0, 0, 4, -1, 6, -1, 1, -1, 1, 0};
    const int* actual = &t.trackChanges;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(actual[i], expected[i]) << "tracking field " << i;
}

}  // namespace

TEST(DocumentRecord, NewDocumentHoldsTheDefaultDocument) {
    std::unique_ptr<Document, DocDeleter> doc(NewDocument(nullptr, 0));
    ASSERT_TRUE(doc);
    ExpectDefaultDocument(doc.get());
}

TEST(DocumentRecord, ResetAfterChangesGivesTheDefaultStateAgain) {
    std::unique_ptr<Document, DocDeleter> doc(NewDocument(nullptr, 0));
    ASSERT_TRUE(doc);
    Document* d = doc.get();
    FindOrAddFont(d, L"Arial");
    CharFormat cf = d->charFormats.items[0];
    cf.westernSize = 400;
    // Entry 0 is the default format, so the first format added gets index 1.
    ASSERT_EQ(FindOrAddCharFormat(d, &cf, -1), 1);
    AppendTestParagraph(d, &d->body, Units(L"some text"));
    d->optionsA = 0x40;
    d->tracking.trackChanges = 1;
    d->modified = 1;
    wcscpy(d->fileName, L"C:\\x.qld");

    // The reset works in place: the same Document pointer is checked afterwards. The font, format,
    // text, options and file name set above must all be gone, which the counts and fields in the
    // helper show.
    ASSERT_EQ(ResetDocument(d, nullptr), 1);
    ExpectDefaultDocument(d);
}

TEST(DocumentRecord, PageRecordSetsTheFirstSectionAndTabDistance) {
    // A4 in the same units: 210 mm * 1200 / 25.4 = 9921 and 297 mm gives 14031, fractions dropped.
    // The last value, 590, must arrive in the first tab list and not in the section.
    const DefaultPageRecord a4 = {{0, 0}, 9921, 14031, {1134, 1134, 945, 945}, 590};
    std::unique_ptr<Document, DocDeleter> doc(NewDocument(&a4, 0));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->sections.items[0].pageWidth, 9921);
    EXPECT_EQ(doc->sections.items[0].pageHeight, 14031);
    EXPECT_EQ(doc->sections.items[0].marginLeft, 1134);
    EXPECT_EQ(doc->tabLists.items[0].defaultDistance, 590);
}

TEST(DocumentRecord, PointsToUnits) {
    // -1 stands for the default size and gives the same result as ten points. The others are
    // exact: 12 * 1200 / 72 = 200.
    EXPECT_EQ(PointsToUnits(-1), 167);
    EXPECT_EQ(PointsToUnits(10), 167);
    EXPECT_EQ(PointsToUnits(12), 200);
    EXPECT_EQ(PointsToUnits(72), 1200);
}

TEST(DocumentRecord, IndexTakenBeforeGrowthStaysValid) {
    std::unique_ptr<Document, DocDeleter> doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    // Copied by value, because adding an entry may move the table and a reference into it would
    // then dangle.
    CharFormat first = d->charFormats.items[0];
    first.westernSize = 333;
    const int kept = FindOrAddCharFormat(d, &first, -1);
    for (int i = 0; i < 100; ++i) {
        CharFormat f = d->charFormats.items[0];
        // Sizes 500 to 599 differ from 333 and from one another, so each call must add an entry.
        // They get indices 2 to 101, after the default at 0 and the kept one at 1.
        f.westernSize = int16_t(500 + i);
        ASSERT_EQ(FindOrAddCharFormat(d, &f, -1), 2 + i);
    }
    EXPECT_EQ(d->charFormats.items[kept].westernSize, 333);
    // An equal format is found and not added, so the old index comes back after the growth.
    EXPECT_EQ(FindOrAddCharFormat(d, &first, 0), kept);
}

// Lack of memory in a heap shows the message once and changes nothing.
TEST(DocumentRecord, OutOfMemoryShowsMessageAndLeavesTablesAsTheyWere) {
    std::unique_ptr<Document, DocDeleter> doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    // Fill the character-format table to its first capacity (20 entries).
    for (int i = 1; i < 20; ++i) {
        CharFormat f = d->charFormats.items[0];
        f.westernSize = int16_t(200 + i);
        ASSERT_EQ(FindOrAddCharFormat(d, &f, -1), i);
    }
    // Kept to show below that the failed growth left the table at the same address, with its old
    // contents.
    const CharFormat* before = d->charFormats.items;
    MessageRecorder messages;
    // From here on heap requests fail; -1 turns this off. The switch takes no document, so it must
    // not stay on for later tests.
    SetDocumentHeapFailureAfter(0);
    CharFormat f = d->charFormats.items[0];
    f.westernSize = 999;
    const int charResult = FindOrAddCharFormat(d, &f, -1);
    ParaFormat pf = d->paraFormats.items[0];
    pf.leftIndent = 1200;
    // The paragraph table has room for ten: growth is not needed here.
    const int paraResult = FindOrAddParaFormat(d, &pf, -1);
    const int paragraphs = CountParagraphs(d->body.first);
    Paragraph* added = AppendTestParagraph(d, &d->body, Units(L"x"));
    // Turned off before the checks, so that an ASSERT which ends the test cannot leave the heaps
    // failing.
    SetDocumentHeapFailureAfter(-1);

    // The full table needed memory and reports -1. The paragraph format had a free place and got
    // index 1 without asking the heap, while the new paragraph could not be made and came back
    // null.
    EXPECT_EQ(charResult, -1);
    EXPECT_EQ(paraResult, 1);
    EXPECT_EQ(added, nullptr);
    EXPECT_EQ(d->charFormats.count, 20);
    EXPECT_EQ(d->charFormats.items, before);
    for (int i = 1; i < 20; ++i) EXPECT_EQ(d->charFormats.items[i].westernSize, 200 + i);
    EXPECT_EQ(CountParagraphs(d->body.first), paragraphs);
    ASSERT_FALSE(messages.ids().empty());
    for (uint32_t id : messages.ids()) EXPECT_EQ(id, kTextOutOfMemory);

    // Once memory is back the same request succeeds.
    EXPECT_EQ(FindOrAddCharFormat(d, &f, -1), 20);
}

TEST(DocumentRecord, ResetFailingPartWayLeavesTheDocumentCleared) {
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    MessageRecorder messages;
    // Lets a few requests through first, so the reset stops after it has begun to rebuild and not
    // at its first step.
    SetDocumentHeapFailureAfter(3);
    EXPECT_EQ(ResetDocument(doc, nullptr), 0);
    SetDocumentHeapFailureAfter(-1);
    // After the failure the Document itself still exists, but its pool, tables and body are null
    // or empty. Code that goes on after a result of 0 must not read the default entries.
    EXPECT_EQ(doc->smallPool, nullptr);
    EXPECT_EQ(doc->charFormats.items, nullptr);
    EXPECT_EQ(doc->charFormats.count, 0);
    EXPECT_EQ(doc->body.first, nullptr);
    // A cleared document is a valid start for another reset, so a caller can try again once there
    // is memory.
    EXPECT_EQ(ResetDocument(doc, nullptr), 1);
    ExpectDefaultDocument(doc);
    FreeDocument(doc);
}
