/*
 * Exercises the undo list through real documents and views, then the notify table beneath it
 * through a bare callback. Undo entries of several documents share that one table and its limit,
 * so some tests use two documents at once to show whose entries a commit or a full table drops.
 * RunUndoRedo takes 1 to undo and 0 to redo. Tests that lower the limit put 99 back, because the
 * setting outlives them.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_records.h"
#include "services/language_file.h"
#include "docmodel/undo_list.h"
#include "services/application_record.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/editing_fixtures.h"

namespace {

// A settings-block step: the cheapest record that changes something.
void Step(Document* doc, int value) {
    // The record must be taken before the value changes, since undo restores what it captured. A
    // failed assertion here returns from Step only; the calling test runs on.
    ASSERT_EQ(RecordDocumentBlockUndo(doc), 1);
    doc->notes.firstNumber = int16_t(value);
}



// Starts the walk with nullptr and hands each entry back in to get the next one, until the
// document has no more.
int CountEntries(Document* doc) {
    int n = 0;
    for (NotifyEntry* e = NextUndoEntryOfDocument(nullptr, doc); e; e = NextUndoEntryOfDocument(e, doc)) ++n;
    return n;
}

}  // namespace

TEST(UndoChain, NewCommitDropsOnlyThisDocumentsRedoEntries) {
    EditingFixture a, b;
    Step(a.doc, 1);
    Step(b.doc, 10);
    Step(a.doc, 2);
    ASSERT_EQ(RunUndoRedo(a.view, 1), 1);
    ASSERT_EQ(RunUndoRedo(b.view, 1), 1);
    EXPECT_EQ(a.doc->notes.firstNumber, 1);
    EXPECT_NE(FirstRedoEntry(a.doc), nullptr);
    // At this point a has step 1 to undo and step 2 to redo. Committing step 3 discards step 2, so
    // a ends with two entries, 1 and 3, while b's undone step survives.
    Step(a.doc, 3);
    EXPECT_EQ(FirstRedoEntry(a.doc), nullptr);
    EXPECT_NE(FirstRedoEntry(b.doc), nullptr);
    EXPECT_EQ(CountEntries(a.doc), 2);
}

TEST(UndoChain, TheLimitFreesTheOldestEntryOfAllDocuments) {
    EditingFixture a, b;
    SetNotifyTableLimit(3);
    Step(a.doc, 1);
    Step(b.doc, 1);
    Step(a.doc, 2);
    Step(b.doc, 2);
    EXPECT_EQ(CountNotifyEntries(), 3);
    EXPECT_EQ(CountEntries(a.doc), 1);  // a's first step went first
    // Lowering the limit trims at once, without waiting for a commit: of b's 1, a's 2 and b's 2,
    // only the last is left.
    SetNotifyTableLimit(1);
    EXPECT_EQ(CountNotifyEntries(), 1);
    EXPECT_EQ(CountEntries(b.doc), 1);
    SetNotifyTableLimit(99);
}

TEST(UndoChain, GroupsAndChainsUndoAsOneStep) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    EditingFixture f;
    Document* doc = f.doc;
    const int original = doc->notes.firstNumber;
    BeginEndUndoGroup(doc, 1, 0);
    Step(doc, 1);
    Step(doc, 2);
    Step(doc, 3);
    // The closing call names the whole group, so the undo text comes from 16958 and not from the
    // settings name the three steps carry.
    BeginEndUndoGroup(doc, 0, 16958);
    wchar_t text[80];
    ASSERT_GT(GetUndoText(doc, text, 80), 0);
    EXPECT_NE(wcsstr(text, L"Delete"), nullptr);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(doc->notes.firstNumber, original);
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_EQ(doc->notes.firstNumber, 3);

    // A group with one record leaves it a step of its own.
    BeginEndUndoGroup(doc, 1, 0);
    Step(doc, 4);
    BeginEndUndoGroup(doc, 0, 0);
    auto* last = static_cast<UndoRecord*>(LastUndoEntry(doc)->record);
    EXPECT_EQ(last->flags & (kUndoNotLastOfGroup | kUndoNotFirstOfGroup), 0u);

    // A chained record undoes with the one before it.
    auto* chained = reinterpret_cast<DocumentBlockUndo*>(
        NewUndoRecord(doc, sizeof(DocumentBlockUndo), kUndoDocumentBlock, 0));
    // Filled in by hand before the value becomes 5, so the record holds 4. Undoing it brings back
    // 4, and the step it is chained to then brings back 3, within a single RunUndoRedo.
    chained->block = doc->notes;
    ASSERT_EQ(ChainUndoRecord(&chained->header, 0), 1);
    doc->notes.firstNumber = 5;
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(doc->notes.firstNumber, 3);
}

TEST(UndoChain, AFailedApplyStopsTheCommandAndKeepsItsEntry) {
    EditingFixture f;
    Document* doc = f.doc;
    Step(doc, 11);
    // A kind whose restore does not exist here fails to apply.
    UndoRecord* odd = NewUndoRecord(doc, sizeof(UndoRecord), 60, 0);  // no record of kind 60 exists
    ASSERT_EQ(CommitUndoRecord(1, odd), 1);
    // The newest entry fails first, so the run ends there despite the 5 passed in. Step's record
    // beneath it is not reached, which is why the value stays 11.
    EXPECT_EQ(RunUndoRedo(f.view, 1, 5), 0);
    EXPECT_EQ(LastUndoEntry(doc)->record, odd);
    EXPECT_EQ(doc->notes.firstNumber, 11);
}

TEST(UndoChain, EntryTextsHavePrefixesAndNamelessRecordsNone) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    EditingFixture f;
    Document* doc = f.doc;
    Step(doc, 1);  // name 17100
    wchar_t text[80] = L"X";
    NotifyEntry* e = LastUndoEntry(doc);
    // The entry itself yields the bare name; GetUndoText and GetRedoText put their prefix in front
    // of it.
    ASSERT_GT(NotifyCallbackEntry(e, text, 80), 0);
    EXPECT_STREQ(text, L"Document settings");
    ASSERT_GT(GetUndoText(doc, text, 80), 0);
    EXPECT_STREQ(text, L"Undo Document settings");
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    ASSERT_GT(GetRedoText(doc, text, 80), 0);
    EXPECT_STREQ(text, L"Redo Document settings");
    UndoRecord* nameless = NewUndoRecord(doc, sizeof(DocumentBlockUndo), kUndoDocumentBlock, 0);
    ASSERT_EQ(CommitUndoRecord(1, nameless), 1);
    EXPECT_EQ(GetUndoText(doc, text, 80), 0);
}

namespace {
// Entries of the table that only record what was asked of them.
std::vector<std::pair<int, int>> gCalls;  // {record tag, code}
// Starts at -1 so that an apply that never ran can't be mistaken for one that ran with the flag
// clear.
int gActiveDuringApply = -1;
int Recorder(NotifyEntry* entry, int code, int, void*) {
    gCalls.push_back({int(reinterpret_cast<intptr_t>(entry->record)), code});
    if (code == kNotifyApply) {
        gActiveDuringApply = App().undoCallbackActive;
        // A callback may push while it runs.
        RegisterNotifyCallback(1, reinterpret_cast<void*>(intptr_t(99)), Recorder, nullptr, 1);
    }
    return 1;
}
// Carries a small number in the record pointer. Recorder turns it back into a number and never
// dereferences it.
void* Tag(int n) { return reinterpret_cast<void*>(intptr_t(n)); }
}  // namespace

// A full table makes room for a new entry only when asked, by releasing
// its oldest; the applying callback runs with the undo-running flag set.
TEST(UndoChain, TheNotifyTableMakesRoomOnlyWhenAskedAndFlagsTheApply) {
    // Entries left by earlier tests would count towards the limit and change which one is oldest.
    FreeUndoList();
    SetNotifyTableLimit(3);
    gCalls.clear();
    for (int n = 1; n <= 3; ++n) ASSERT_EQ(RegisterNotifyCallback(1, Tag(n), Recorder, nullptr, 1), 1);
    RegisterNotifyCallback(1, Tag(4), Recorder, nullptr, 0);
    EXPECT_EQ(CountNotifyEntries(), 3) << "no room made: not stored";
    EXPECT_TRUE(gCalls.empty());
    ASSERT_EQ(RegisterNotifyCallback(1, Tag(5), Recorder, nullptr, 1), 1);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0], std::make_pair(1, kNotifyFree));
    std::vector<int> order;
    for (NotifyEntry* e = NextNotifyEntry(nullptr); e; e = NextNotifyEntry(e))
        if (e->callback) order.push_back(int(reinterpret_cast<intptr_t>(e->record)));
    // Oldest first: 1 was released, 4 was never stored and 5 took the freed place.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 5}));

    gCalls.clear();
    EXPECT_EQ(CallNotifyCallback(NextNotifyEntry(nullptr), nullptr), 1);
    EXPECT_EQ(gActiveDuringApply, 1);
    EXPECT_EQ(App().undoCallbackActive, 0) << "also after a push from the callback";
    FreeUndoList();
    SetNotifyTableLimit(99);
}
