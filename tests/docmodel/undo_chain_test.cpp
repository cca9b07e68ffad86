#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>

#include "docmodel/document.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_records.h"
#include "shell/services/language_file.h"
#include "docmodel/undo_list.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/editing_fixtures.h"

namespace {

// A settings-block step: the cheapest record that changes something.
void Step(Document* doc, int value) {
    ASSERT_EQ(RecordDocumentBlockUndo(doc), 1);
    doc->notes.firstNumber = int16_t(value);
}



int CountEntries(Document* doc) {
    int n = 0;
    for (UndoListEntry* e = NextUndoEntryOfDocument(nullptr, doc); e; e = NextUndoEntryOfDocument(e, doc)) ++n;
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
    Step(a.doc, 3);
    EXPECT_EQ(FirstRedoEntry(a.doc), nullptr);
    EXPECT_NE(FirstRedoEntry(b.doc), nullptr);
    EXPECT_EQ(CountEntries(a.doc), 2);
}

TEST(UndoChain, TheLimitFreesTheOldestEntryOfAllDocuments) {
    EditingFixture a, b;
    SetUndoListLimit(3);
    Step(a.doc, 1);
    Step(b.doc, 1);
    Step(a.doc, 2);
    Step(b.doc, 2);
    EXPECT_EQ(UndoListCount(), 3);
    EXPECT_EQ(CountEntries(a.doc), 1);  // a's first step went first
    SetUndoListLimit(1);
    EXPECT_EQ(UndoListCount(), 1);
    EXPECT_EQ(CountEntries(b.doc), 1);
    SetUndoListLimit(99);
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
    UndoListEntry* e = LastUndoEntry(doc);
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
