#include "docstruct/revisions.h"
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/change_tracking.h"
#include "docstruct/comments.h"
#include "docstruct/revision_objects.h"
#include "docstruct/revisions.h"
#include "docstruct/tracked_deletion.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "docmodel/text_position.h"
#include "tests/docstruct/comment_test_support.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/owned_document.h"

namespace {


std::vector<uint16_t> TextOf(const Paragraph* p) { return std::vector<uint16_t>(p->text, p->text + p->length); }

CharFormat FormatAt(Document* doc, Paragraph* p, int offset) {
    CharFormat f;
    GetCharFormatAt(doc, p, offset, &f);
    return f;
}

TEST(RevisionDeletion, DeletingAMiddleWordWrapsItInOneInstructionPair) {
    DocPtr doc(NewDocument(nullptr, 0));
    Paragraph* p = AppendTestParagraph(doc.get(), &doc->body, Units(L"one two three"));
    CharFormat f = FormatAt(doc.get(), p, 4);
    int rev = 0, end = 0;
    EXPECT_EQ(MarkTextDeleted(doc.get(), p, 7, 4, &f, &rev, &end, 1), 8);
    ASSERT_GT(rev, 0);
    EXPECT_EQ(end, 15);
    EXPECT_EQ(FormatAt(doc.get(), p, 9).deletionRevision, rev);
    EXPECT_EQ(FormatAt(doc.get(), p, 4).deletionRevision, 0);
    EXPECT_EQ(FormatAt(doc.get(), p, 16).deletionRevision, 0);

    // The space right after joins the same deleted stretch: no second pair.
    CharFormat g = FormatAt(doc.get(), p, 16);
    int rev2 = 0;
    EXPECT_EQ(MarkTextDeleted(doc.get(), p, 15, 16, &g, &rev2, &end, 1), 0);
    EXPECT_EQ(rev2, rev);
    int groups = 0;
    for (int i = 0; i < p->length; i += EscapeUnitsAt(p->text, i)) groups += p->text[i] == kEscFormat;
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(FormatAt(doc.get(), p, 12).deletionRevision, rev);
    EXPECT_EQ(FormatAt(doc.get(), p, 17).deletionRevision, 0);
    EXPECT_EQ(ParagraphHasUndeletedText(doc.get(), p, 0), 1);

    // Already deleted text is left alone.
    CharFormat deleted = FormatAt(doc.get(), p, 10);
    EXPECT_EQ(MarkTextDeleted(doc.get(), p, 9, 10, &deleted, nullptr, nullptr, 1), 0);
}

TEST(RevisionDeletion, WholeParagraphGoesIntoTheMarkFormat) {
    DocPtr doc(NewDocument(nullptr, 0));
    Paragraph* p = AppendTestParagraph(doc.get(), &doc->body, Units(L"all"));
    const std::vector<uint16_t> before = TextOf(p);
    CharFormat f = FormatAt(doc.get(), p, 1);
    int rev = 0;
    EXPECT_EQ(MarkTextDeleted(doc.get(), p, 0, 3, &f, &rev, nullptr, 1), 0);
    EXPECT_EQ(TextOf(p), before);
    const ParaFormat* pf = GetParagraphFormat(doc.get(), p);
    EXPECT_EQ(doc->charFormats.items[pf->markFormat].deletionRevision, rev);
    EXPECT_EQ(ParagraphHasUndeletedText(doc.get(), p, 1), 0);
    EXPECT_EQ(DocumentHasRevisions(doc.get()), 1);
}

// A deletion whose revision can't be stamped marks nothing and says so.
TEST(RevisionDeletion, FailedStampMarksNothingAndReportsIt) {
    DocPtr doc(NewDocument(nullptr, 0));
    Paragraph* p = AppendTestParagraph(doc.get(), &doc->body, Units(L"keep this"));
    const std::vector<uint16_t> before = TextOf(p);
    CharFormat f = FormatAt(doc.get(), p, 1);
    int rev = 0;
    {
        MessageRecorder messages;
        SetDocumentHeapFailureAfter(0);
        EXPECT_EQ(MarkTextDeleted(doc.get(), p, 0, 4, &f, &rev, nullptr, 1), 0);
        SetDocumentHeapFailureAfter(-1);
    }
    EXPECT_EQ(rev, 0);
    EXPECT_EQ(TextOf(p), before);
    EXPECT_EQ(FindOwnRevision(doc.get(), kRevisionDeletedText), 0);
}

TEST(RevisionDeletion, UnitsInAndOutKeepCommentAnchorsInStep) {
    DocPtr doc(NewDocument(nullptr, 0));
    Paragraph* p = AppendTestParagraph(doc.get(), &doc->body, Units(L"abcdefgh"));
    auto* items = static_cast<Comment*>(GrowDocumentTable(doc.get(), doc->comments.items, 0, sizeof(Comment), 2, false));
    ASSERT_NE(items, nullptr);
    doc->comments.items = items;
    doc->comments.count = 2;
    const int para = 1;  // after the body's first empty paragraph
    items[0] = Comment{{para, 2, 0}, {para, 4, 0}, 0};
    items[1] = Comment{{para, 1, 0}, {para, 6, 0}, -1};  // no frame: ignored
    const uint16_t xy[2] = {'x', 'y'};
    // At the end anchor: the end stays before the new units.
    ASSERT_EQ(InsertTextUnits(&doc->body, p, 4, xy, 2), 1);
    EXPECT_EQ(items[0].start.offset, 2);
    EXPECT_EQ(items[0].end.offset, 4);
    // At the start anchor: the start moves behind them.
    ASSERT_EQ(InsertTextUnits(&doc->body, p, 2, xy, 2), 1);
    EXPECT_EQ(items[0].start.offset, 4);
    EXPECT_EQ(items[0].end.offset, 6);
    EXPECT_EQ(items[1].end.offset, 6);
    // Removing units across the end pulls it to their start.
    ASSERT_EQ(DeleteTextUnits(&doc->body, p, 5, 8), 1);
    EXPECT_EQ(items[0].start.offset, 4);
    EXPECT_EQ(items[0].end.offset, 5);
    EXPECT_EQ(DeleteTextUnits(&doc->body, p, 20, 22), 0);
    EXPECT_EQ(RemoveFormatInstructions(doc.get(), p, 24, 0, p->length), 0);
}

// A comment wholly inside removed units goes with its frame; one that
// reaches into them from before ends at their start.
TEST(RevisionDeletion, RemovedUnitsTakeTheCommentsInsideThem) {
    DocPtr doc(NewDocument(nullptr, 0));
    Paragraph* p = AppendTestParagraph(doc.get(), &doc->body, Units(L"abcdefgh"));
    const int para = 1;
    const int inside = AddTestComment(doc.get(), {para, 3, 0}, {para, 5, 0});
    const int across = AddTestComment(doc.get(), {para, 1, 0}, {para, 4, 0});
    ASSERT_EQ(LiveComments(doc.get()).size(), 2u);
    ASSERT_EQ(DeleteTextUnits(&doc->body, p, 2, 6), 1);
    EXPECT_EQ(LiveComments(doc.get()), std::vector<int>{across});
    EXPECT_NE(inside, across);
    EXPECT_EQ(doc->comments.items[across].start.offset, 1);
    EXPECT_EQ(doc->comments.items[across].end.offset, 2);
}

TEST(RevisionDeletion, RangeOverThreeParagraphsMarksTextAndBreaks) {
    DocPtr doc(NewDocument(nullptr, 0));
    Paragraph* a = AppendTestParagraph(doc.get(), &doc->body, Units(L"aa"));
    Paragraph* b = AppendTestParagraph(doc.get(), &doc->body, Units(L"bb"));
    Paragraph* c = AppendTestParagraph(doc.get(), &doc->body, Units(L"cc"));
    TextPosition start{a, 1, 0, 0}, end{c, 1, 0, 0};
    ASSERT_EQ(MarkRangeDeleted(doc.get(), &doc->body, &start, &end), 1);
    const int r4 = FindOwnRevision(doc.get(), kRevisionDeletedText);
    const int r5 = FindOwnRevision(doc.get(), kRevisionDeletedBreak);
    ASSERT_GT(r4, 0);
    ASSERT_GT(r5, 0);
    EXPECT_EQ(GetParagraphFormat(doc.get(), a)->breakDeletionRevision, 0);
    EXPECT_EQ(GetParagraphFormat(doc.get(), b)->breakDeletionRevision, r5);
    EXPECT_EQ(GetParagraphFormat(doc.get(), c)->breakDeletionRevision, r5);
    auto deletedAt = [&](Paragraph* p, wchar_t ch, int nth) {
        int seen = 0;
        for (int i = 0; i < p->length; i += EscapeUnitsAt(p->text, i))
            if (p->text[i] == ch && seen++ == nth) return FormatAt(doc.get(), p, i + 1).deletionRevision;
        return int16_t(-1);
    };
    EXPECT_EQ(deletedAt(a, L'a', 0), 0);
    EXPECT_EQ(deletedAt(a, L'a', 1), r4);
    EXPECT_EQ(deletedAt(b, L'b', 1), r4);
    EXPECT_EQ(deletedAt(c, L'c', 0), r4);
    EXPECT_EQ(deletedAt(c, L'c', 1), 0);
    EXPECT_EQ(end.paragraph, c);
}

// Text and breaks the current cycle inserted go at once; the text after keeps
// its own format.
TEST(RevisionDeletion, OwnInsertionsGoAtOnce) {
    DocPtr doc(NewDocument(nullptr, 0));
    const int ins = StampRevision(doc.get(), kRevisionInsertedText, nullptr);
    const int brk = StampRevision(doc.get(), kRevisionInsertedBreak, nullptr);
    Paragraph* a = AppendTestParagraph(doc.get(), &doc->body,
                                       Concat({Units(L"x"), FormatEscape(23, ins), Units(L"new"), FormatEscape(23, -32768)}));
    ParaFormat pf = doc->paraFormats.items[0];
    pf.breakInsertionRevision = int16_t(brk);
    Paragraph* b = AppendTestParagraph(doc.get(), &doc->body, Units(L"y"), FindOrAddParaFormat(doc.get(), &pf, -1));
    TextPosition start{a, 0, 0, 0}, end{b, 1, 0, 0};
    ASSERT_EQ(MarkRangeDeleted(doc.get(), &doc->body, &start, &end), 1);
    EXPECT_EQ(a->next->next, nullptr);  // b was joined onto a
    wchar_t text[32];
    ExtractPlainText(a, text, 32);
    EXPECT_STREQ(text, L"xy");
    for (int i = 0; i < a->length; i += EscapeUnitsAt(a->text, i))
        if (a->text[i] == kEscFormat) {
            EXPECT_NE(a->text[i + 1] & 0xFF, 23);
        }
    EXPECT_GT(FormatAt(doc.get(), a, 1).deletionRevision, 0);

    // A frame story holding only own inserted text is left empty.
    Story* frame = NewStory(doc.get(), kStoryFrame, nullptr, 0);
    const std::vector<uint16_t> mine = Concat({FormatEscape(23, ins), Units(L"mine")});
    ASSERT_EQ(InsertTextUnits(frame, frame->first, 0, mine.data(), int(mine.size())), 1);
    EXPECT_EQ(MarkStoryDeleted(doc.get(), frame), 1);
}

TEST(RevisionSwitches, TogglesAndTheReviewStripRule) {
    DocPtr doc(NewDocument(nullptr, 0));
    EXPECT_EQ(DocumentHasRevisions(doc.get()), 0);
    ReviewStripState strip{1, 7, 0};
    // Recording on brings the strip up; off never takes it down.
    EXPECT_EQ(ToggleChangeTrackingSwitch(doc.get(), 0, &strip, 0), 1);
    EXPECT_EQ(strip.switchedOn, 1);
    EXPECT_EQ(ToggleChangeTrackingSwitch(doc.get(), 0, &strip, 0), 0);
    EXPECT_EQ(strip.switchedOn, 1);
    // A strip not set to appear by itself stays off.
    ReviewStripState manual{1, 3, 0};
    ToggleChangeTrackingSwitch(doc.get(), 0, &manual, 1);
    EXPECT_EQ(manual.switchedOn, 0);
    EXPECT_EQ(ToggleChangeTrackingSwitch(doc.get(), 1, nullptr, 0), 0);
    EXPECT_EQ(ToggleChangeTrackingSwitch(doc.get(), 2, nullptr, 0), 1);
    EXPECT_EQ(doc->modified, 1);

    // Loading: an object change alone counts as a revision.
    doc->tracking.trackChanges = 0;
    ReviewStripState loaded{1, 7, 0};
    ApplyLoadedDocumentReviewStrip(doc.get(), &loaded, 0);
    EXPECT_EQ(loaded.switchedOn, 0);
    InlineObject* object = NewCheckBoxField(doc.get(), 0);
    ASSERT_NE(RegisterObjectHandle(doc.get(), object), 0u);
    *ObjectRevisionField(object) = int16_t(StampRevision(doc.get(), kRevisionObject, object));
    EXPECT_EQ(DocumentHasRevisions(doc.get()), 1);
    ApplyLoadedDocumentReviewStrip(doc.get(), &loaded, 0);
    EXPECT_EQ(loaded.switchedOn, 1);
}

// The document in front: the rule's strip goes where nothing needs it and
// comes back where something does; the user's choice stays.
TEST(RevisionSwitches, TheShownDocumentTakesTheRulesStripDownOrBringsItUp) {
    DocPtr plain(NewDocument(nullptr, 0)), recording(NewDocument(nullptr, 0));
    recording->tracking.trackChanges = 1;
    const struct {
        ReviewStripState strip;
        const Document* doc;
        int hasComments;
        int switchedOn;
    } cases[] = {
        {{1, 7, 1, 1, 0}, plain.get(), 0, 0},      // the rule's strip, nothing to review: goes
        {{1, 7, 1, 1, 0}, plain.get(), 1, 1},      // comments keep it
        {{1, 7, 1, 0, 0}, plain.get(), 0, 1},      // the user's strip stays
        {{1, 7, 0, 0, 0}, recording.get(), 0, 1},  // comes up for a recording document
        {{1, 7, 0, 0, 1}, recording.get(), 0, 0},  // not after the user switched it off
        {{1, 3, 0, 0, 0}, recording.get(), 0, 0},  // nor when it is not set to appear by itself
    };
    for (const auto& c : cases) {
        ReviewStripState strip = c.strip;
        ApplyShownDocumentReviewStrip(c.doc, &strip, c.hasComments);
        EXPECT_EQ(strip.switchedOn, c.switchedOn) << "case " << (&c - cases);
    }
}

// An accepted change's format entry stays in the table and still counts.
TEST(RevisionSwitches, UnusedFormatEntryWithARevisionStillCounts) {
    DocPtr doc(NewDocument(nullptr, 0));
    CharFormat f = doc->charFormats.items[0];
    f.insertionRevision = int16_t(StampRevision(doc.get(), kRevisionInsertedText, nullptr));
    ASSERT_GT(FindOrAddCharFormat(doc.get(), &f, -1), 0);
    EXPECT_EQ(DocumentHasRevisions(doc.get()), 1);
}

}  // namespace
