/*
 * Checks the table of revision records: how records are stamped, shared, removed, copied and
 * cleared, and how colours and labels follow from them. Revisions are named by their index, and
 * index 0 stands for no revision. StampRevision builds and stores a record in one call, while
 * NewRevision followed by AddRevision lets a test change fields in between. The edit cycle and the
 * current author decide which records count as the user's own.
 */
#include "docstruct/revisions.h"
#include <gtest/gtest.h>

#include <memory>

#include "docmodel/document.h"
#include "docstruct/revision_authors.h"
#include "docstruct/revision_objects.h"
#include "docstruct/revisions.h"
#include "graphics/colours.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "tests/support/owned_document.h"

namespace {


// DocPtr owns the document, so the tests here do not call FreeDocument.
DocPtr MakeDoc() { return DocPtr(NewDocument(nullptr, 0)); }

// The old format index is passed by address from a local variable, so the record has to hold its
// own copy once this returns.
int AddFormatChange(Document* doc, int oldFormat) {
    const int32_t old = oldFormat;
    return StampRevision(doc, kRevisionCharFormat, &old);
}

// Slot 0 is occupied by an empty record and can be fetched, whereas an unused slot gives null.
// That lets FindOwnRevision return 0 for "none found".
TEST(RevisionRecords, NewDocumentHasTheEmptyRecordInSlotZero) {
    DocPtr doc = MakeDoc();
    ASSERT_TRUE(doc);
    ASSERT_GE(GetRevisionCapacity(doc.get()), 1);
    const Revision* zero = GetRevision(doc.get(), 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->type, kRevisionEmpty);
    EXPECT_EQ(GetRevision(doc.get(), 1), nullptr);
    EXPECT_EQ(FindOwnRevision(doc.get(), kRevisionDeletedText), 0);
}

// Types 1 to 6 reuse the cycle's own record; a loaded (older) record is not own.
TEST(RevisionRecords, StampingReusesTheCyclesOwnRecord) {
    DocPtr doc = MakeDoc();
    SetCurrentAuthorName(L"Ann Author");
    const int a = StampRevision(doc.get(), kRevisionDeletedText, nullptr);
    const int b = StampRevision(doc.get(), kRevisionDeletedText, nullptr);
    ASSERT_GT(a, 0);
    EXPECT_EQ(a, b);
    const Revision* r = GetRevision(doc.get(), a);
    EXPECT_EQ(r->type, kRevisionDeletedText);
    EXPECT_EQ(r->cycle, doc->tracking.editCycle);
    EXPECT_STREQ(GetAuthorName(doc.get(), r->author), L"Ann Author");
    EXPECT_TRUE(IsOwnRevision(doc.get(), a));

    // As after loading: the cycle moves on, the old record counts as older.
    doc->tracking.editCycle += 1;
    // Nothing in the record has changed. It stops being own because its cycle no longer equals the
    // document's.
    EXPECT_FALSE(IsOwnRevision(doc.get(), a));
    const int c = StampRevision(doc.get(), kRevisionDeletedText, nullptr);
    EXPECT_NE(c, a);
    EXPECT_GT(c, 0);
    SetCurrentAuthorName(nullptr);
}

TEST(RevisionRecords, EqualRecordsAreSharedRegardlessOfTime) {
    DocPtr doc = MakeDoc();
    SetCurrentAuthorName(L"Ann");
    const int first = AddFormatChange(doc.get(), 3);
    ASSERT_GT(first, 0);
    // Built by hand so that the time can differ while type and kept format equal the first record.
    // AddRevision must then return the first index and not a new one.
    Revision* later = NewRevision(doc.get(), kRevisionCharFormat, 1);
    later->time += 1000;
    auto* kept = static_cast<int32_t*>(AllocDocumentBlock(doc.get(), 4));
    *kept = 3;
    later->keptValue = kept;
    EXPECT_EQ(AddRevision(doc.get(), later, 0, 0, 1), first);
    // A different kept format is a different change.
    EXPECT_NE(AddFormatChange(doc.get(), 4), first);

    // Two object changes with their own copies are never shared.
    InlineObject* object = NewCheckBoxField(doc.get(), 0);
    // The same object stamped twice gives two numbers, because each record holds a separate copy
    // of it.
    const int o1 = StampRevision(doc.get(), kRevisionObject, object);
    const int o2 = StampRevision(doc.get(), kRevisionObject, object);
    EXPECT_GT(o1, 0);
    EXPECT_NE(o1, o2);
    // The object was never placed in a paragraph, so the test still owns it.
    FreeInlineObject(doc.get(), object);
    SetCurrentAuthorName(nullptr);
}

// A removed slot is reused, and records behind it stay findable.
TEST(RevisionRecords, RemovedSlotIsReusedAndLaterRecordsStayFound) {
    DocPtr doc = MakeDoc();
    int idx[6] = {};
    // Kept formats 101 to 105 all differ, so no two records are shared and slots 1 to 5 fill in
    // order. idx[0] stays unused.
    for (int i = 1; i <= 5; ++i) idx[i] = AddFormatChange(doc.get(), 100 + i);
    ASSERT_EQ(idx[1], 1);
    ASSERT_EQ(idx[5], 5);
    EXPECT_EQ(RemoveRevision(doc.get(), GetRevision(doc.get(), 3)), 3);
    EXPECT_EQ(GetRevision(doc.get(), 3), nullptr);
    // The record in slot 5 is still found and shared.
    EXPECT_EQ(AddFormatChange(doc.get(), 105), 5);
    // A new record goes into the free slot.
    EXPECT_EQ(AddFormatChange(doc.get(), 200), 3);
}

TEST(RevisionRecords, WantedIndexBeyondTheTableGrowsItInSteps) {
    DocPtr doc = MakeDoc();
    Revision* r = NewRevision(doc.get(), kRevisionInsertedText, 0);
    const int before = GetRevisionCapacity(doc.get());
    // Index 25 is requested outright, so the table has to grow until that slot exists.
    ASSERT_EQ(AddRevision(doc.get(), r, 25, 0, 0), 25);
    const int capacity = GetRevisionCapacity(doc.get());
    EXPECT_GT(capacity, 25);
    EXPECT_EQ((capacity - before) % 10, 0);
    // Starts at 1 because slot 0 holds the empty record. Slots gained by growing must read as
    // unused.
    for (int i = 1; i < capacity; ++i)
        if (i != 25) {
            EXPECT_EQ(GetRevision(doc.get(), i), nullptr) << i;
        }
}

TEST(RevisionRecords, ClearCopyAndCompare) {
    DocPtr doc = MakeDoc();
    DocPtr other = MakeDoc();
    const int i = AddFormatChange(doc.get(), 7);
    Revision* copy = DuplicateRevision(other.get(), doc.get(), GetRevision(doc.get(), i));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CompareRevisions(copy, GetRevision(doc.get(), i)), 0);
    // The kept values are equal but lie in separate blocks, so either record can be cleared
    // without harming the other.
    EXPECT_NE(copy->keptValue, GetRevision(doc.get(), i)->keptValue);
    EXPECT_EQ(GetKeptFormatIndex(copy), 7);
    // The kept value is a stack variable here. ClearRevision has to turn down type 12 before it
    // tries to release that address.
    Revision bad{};
    bad.type = 12;
    int32_t value = 0;
    bad.keptValue = &value;
    EXPECT_EQ(ClearRevision(doc.get(), &bad), 0);
    EXPECT_EQ(bad.type, 12);
    // The copy was made for the other document, so it is cleared there as well.
    EXPECT_EQ(ClearRevision(other.get(), copy), 1);
    EXPECT_EQ(copy->keptValue, nullptr);
    EXPECT_EQ(ClearRevision(doc.get(), nullptr), 0);
}

TEST(RevisionRecords, ObjectChainIsCutAtTheAcceptedChange) {
    DocPtr doc = MakeDoc();
    InlineObject* object = NewCheckBoxField(doc.get(), 0);
    const int oldest = StampRevision(doc.get(), kRevisionObject, object);
    *ObjectRevisionField(object) = int16_t(oldest);
    Revision* newer = NewRevision(doc.get(), kRevisionObject, 1);
    // Copied while the object still names the oldest change, so the kept copy carries that number.
    // The object gets the new head number afterwards.
    newer->keptValue = CopyInlineObject(doc.get(), doc.get(), object, 0);
    newer->olderRevision = oldest;
    const int head = AddRevision(doc.get(), newer, 0, 0, 1);
    *ObjectRevisionField(object) = int16_t(head);

    EXPECT_EQ(DropObjectChanges(doc.get(), object, 0), 0);
    // Accepting the oldest change shortens the chain in two places, the head's older link and the
    // number in its kept copy. The object itself keeps its head, and the result is 0.
    EXPECT_EQ(DropObjectChanges(doc.get(), object, oldest), 0);
    EXPECT_EQ(GetObjectRevision(object), head);
    EXPECT_EQ(GetRevision(doc.get(), head)->olderRevision, 0);
    EXPECT_EQ(GetObjectRevision(static_cast<InlineObject*>(newer->keptValue)), 0);
    // Accepting the head leaves no change on the object, which gives 1.
    EXPECT_EQ(DropObjectChanges(doc.get(), object, head), 1);
    EXPECT_EQ(GetObjectRevision(object), 0);
    FreeInlineObject(doc.get(), object);
}

TEST(RevisionRecords, ColoursShowingAndLabels) {
    DocPtr doc = MakeDoc();
    // Starts at a value that is no result, so the 0 for revision 0 must really have been written.
    int colour = -5;
    EXPECT_EQ(GetRevisionColour(doc.get(), 0, &colour), GetColourRGB(0));
    EXPECT_EQ(colour, 0);
    Revision* a = NewRevision(doc.get(), kRevisionInsertedText, 0);
    Revision* b = NewRevision(doc.get(), kRevisionInsertedText, 0);
    b->author = 14;
    b->cycle = 1;
    const int ia = AddRevision(doc.get(), a, 0, 0, 0);
    const int ib = AddRevision(doc.get(), b, 0, 0, 0);
    int ca = 0, cb = 0;
    GetRevisionColour(doc.get(), ia, &ca);
    GetRevisionColour(doc.get(), ib, &cb);
    EXPECT_EQ(ca, 15);
    EXPECT_EQ(ca, cb);
    // The colour is looked up at each query, so a changed setting affects records that are already
    // stored: 15 becomes 3.
    doc->tracking.insertionColour = 3;
    GetRevisionColour(doc.get(), ia, &ca);
    EXPECT_EQ(ca, 3);

    EXPECT_EQ(ShowsDeletedText(doc.get(), 0), 1);
    EXPECT_EQ(ShowsDeletedText(doc.get(), 1), 0);
    doc->tracking.deletionMark = 0;
    EXPECT_EQ(ShowsDeletedText(doc.get(), 0), 0);

    // Label ids do not follow the order of the types: 8 gives 17010 but 9 gives 17009. Type 0 has
    // no label and gives 0.
    EXPECT_EQ(GetRevisionTypeLabelId(8, 1), 17010u);
    EXPECT_EQ(GetRevisionTypeLabelId(9, 1), 17009u);
    EXPECT_EQ(GetRevisionTypeLabelId(2, 0), 17011u);
    EXPECT_EQ(GetRevisionTypeLabelId(0, 0), 0u);
}

}  // namespace
