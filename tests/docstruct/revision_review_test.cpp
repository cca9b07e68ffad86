/*
 * Checks accepting and rejecting of tracked changes, both for one revision and for a whole
 * document. A table of cases drives the main test: Build makes a paragraph with one change, the
 * review function for its type runs, the case checks the outcome, and one undo must restore the
 * document. The remaining tests cover changes that depend on each other, namely an insertion that
 * was reformatted, a deletion across a paragraph end and a chain of format changes. They pass null
 * for the view and the positions, which makes the whole story the range.
 */
#include "docstruct/revisions.h"
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/change_tracking.h"
#include "docstruct/revision_objects.h"
#include "docstruct/revision_review.h"
#include "docstruct/revisions.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "docmodel/undo_records.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"

namespace {

// Gives the text without escapes, so results can be compared whatever formatting surrounds them.
// The buffer suits the short paragraphs used here.
std::wstring Plain(const Paragraph* p) {
    wchar_t buffer[256];
    ExtractPlainText(p, buffer, 256);
    return buffer;
}

// The format in force at an offset. Callers pass an offset at least one letter into the run, so
// the answer does not depend on which side of an escape the boundary counts.
CharFormat FormatAt(Document* doc, Paragraph* p, int offset) {
    CharFormat f;
    GetCharFormatAt(doc, p, offset, &f);
    return f;
}

// Scans the raw units, including those that belong to escapes, and returns the first match or -1.
// This is what allows ObjectOf to search for the escape unit itself.
int Find(const Paragraph* p, wchar_t c) {
    for (int i = 0; i < p->length; ++i)
        if (p->text[i] == c) return i;
    return -1;
}

struct Case {
    const char* name;
    int type;
    bool accept;
    int expectedResult;
    // Gets the document, the changed paragraph and the revision number. The paragraph is null
    // where a break was removed, since it has been joined to the one before. Those cases look at
    // body.first->next, the "lead" paragraph.
    std::function<void(Document*, Paragraph*, int)> check;
};

// One paragraph "a<changed>z" (or its format / break / object) changed by
// one revision of the type, accepted or rejected over the whole story.
Paragraph* Build(Document* doc, int type, int* revision) {
    // Index 0 in the character format table serves as the old format, so a rejected change must
    // return to the values of entry 0.
    const int32_t plain = 0;
    // Gives the break cases a paragraph in front to be joined to.
    AppendTestParagraph(doc, &doc->body, Units(L"lead"));
    switch (type) {
        case kRevisionInsertedText:
        case kRevisionDeletedText: {
            const int r = StampRevision(doc, type, nullptr);
            const int id = type == kRevisionInsertedText ? 23 : 24;
            *revision = r;
            // The value -32768 ends the revision, so just "mid" is marked. Once "mid" is removed,
            // both escapes have to go with it to leave a length of 2.
            return AppendTestParagraph(doc, &doc->body,
                                       Concat({Units(L"a"), FormatEscape(id, r), Units(L"mid"), FormatEscape(id, -32768),
                                               Units(L"z")}));
        }
        case kRevisionCharFormat: {
            const int r = StampRevision(doc, type, &plain);
            *revision = r;
            // Escape 2 sets the new size 300 and escape 25 ties the run to its record. Both are
            // closed before "z", which stays outside the change.
            return AppendTestParagraph(doc, &doc->body,
                                       Concat({Units(L"a"), FormatEscape(2, 300), FormatEscape(25, r), Units(L"mid"),
                                               FormatEscape(2, -32768), FormatEscape(25, -32768), Units(L"z")}));
        }
        case kRevisionParaFormat:
        case kRevisionInsertedBreak:
        case kRevisionDeletedBreak: {
            const int32_t oldFormat = 0;
            // A format change has an old format to keep; for the two break types there is nothing
            // to pass.
            const int r = StampRevision(doc, type, type == kRevisionParaFormat ? &oldFormat : nullptr);
            *revision = r;
            // A copy is changed and looked up as an entry of its own. Entry 0 itself must stay as
            // it is, because the reject case compares against it.
            ParaFormat pf = doc->paraFormats.items[0];
            if (type == kRevisionParaFormat) {
                pf.leftIndent = 500;
                pf.formatRevision = int16_t(r);
            } else if (type == kRevisionInsertedBreak) {
                pf.breakInsertionRevision = int16_t(r);
            } else {
                pf.breakDeletionRevision = int16_t(r);
            }
            // The text has no escapes here, since the revision number sits in the paragraph's
            // format.
            return AppendTestParagraph(doc, &doc->body, Units(L"amidz"), FindOrAddParaFormat(doc, &pf, -1));
        }
        case kRevisionObject: {
            InlineObject* object = NewCheckBoxField(doc, 0);
            // Stamped before the object receives its number, so the kept copy has no revision.
            // After a reject the restored object must therefore report 0.
            const int r = StampRevision(doc, type, object);
            *ObjectRevisionField(object) = int16_t(r);
            *revision = r;
            return AppendTestParagraph(doc, &doc->body,
                                       Concat({Units(L"a"), ObjectEscape(RegisterObjectHandle(doc, object)), Units(L"z")}));
        }
    }
    return nullptr;
}

// The handle begins two units after the start of the escape. Without an object escape in the
// paragraph the result is null.
InlineObject* ObjectOf(Document* doc, Paragraph* p) {
    const int at = Find(p, kEscObject);
    return at < 0 ? nullptr : ObjectFromHandle(doc, HandleAt(p->text + at + 2));
}

TEST(RevisionReview, AcceptAndRejectEachRevisionType) {
    const Case cases[] = {
        {"accept insertion", kRevisionInsertedText, true, 1,
         [](Document* doc, Paragraph* p, int) {
             EXPECT_EQ(Plain(p), L"amidz");
             EXPECT_EQ(FormatAt(doc, p, Find(p, L'm') + 1).insertionRevision, 0);
         }},
        {"reject insertion", kRevisionInsertedText, false, 1,
         [](Document*, Paragraph* p, int) {
             EXPECT_EQ(Plain(p), L"az");
             EXPECT_EQ(p->length, 2);
         }},
        {"accept deletion", kRevisionDeletedText, true, 1,
         [](Document*, Paragraph* p, int) {
             EXPECT_EQ(Plain(p), L"az");
             EXPECT_EQ(p->length, 2);
         }},
        {"reject deletion", kRevisionDeletedText, false, 1,
         [](Document* doc, Paragraph* p, int) {
             EXPECT_EQ(Plain(p), L"amidz");
             EXPECT_EQ(FormatAt(doc, p, Find(p, L'm') + 1).deletionRevision, 0);
         }},
        {"accept format change", kRevisionCharFormat, true, 1,
         [](Document* doc, Paragraph* p, int) {
             const CharFormat f = FormatAt(doc, p, Find(p, L'm') + 1);
             // Accepting keeps the new size and drops just the link to the record.
             EXPECT_EQ(f.westernSize, 300);
             EXPECT_EQ(f.formatRevision, 0);
         }},
        {"reject format change", kRevisionCharFormat, false, 1,
         [](Document* doc, Paragraph* p, int) {
             const CharFormat f = FormatAt(doc, p, Find(p, L'm') + 1);
             EXPECT_EQ(f.westernSize, doc->charFormats.items[0].westernSize);
             EXPECT_EQ(f.formatRevision, 0);
             EXPECT_EQ(Plain(p), L"amidz");
         }},
        {"accept paragraph format", kRevisionParaFormat, true, 1,
         [](Document* doc, Paragraph* p, int) {
             EXPECT_EQ(GetParagraphFormat(doc, p)->leftIndent, 500);
             EXPECT_EQ(GetParagraphFormat(doc, p)->formatRevision, 0);
         }},
        {"reject paragraph format", kRevisionParaFormat, false, 1,
         [](Document* doc, Paragraph* p, int) {
             EXPECT_EQ(GetParagraphFormat(doc, p)->leftIndent, doc->paraFormats.items[0].leftIndent);
             EXPECT_EQ(GetParagraphFormat(doc, p)->formatRevision, 0);
         }},
        {"accept inserted break", kRevisionInsertedBreak, true, 1,
         [](Document* doc, Paragraph* p, int) { EXPECT_EQ(GetParagraphFormat(doc, p)->breakInsertionRevision, 0); }},
        {"reject deleted break", kRevisionDeletedBreak, false, 1,
         [](Document* doc, Paragraph* p, int) { EXPECT_EQ(GetParagraphFormat(doc, p)->breakDeletionRevision, 0); }},
        // Removing the break joins the changed paragraph onto the one before.
        {"accept deleted break", kRevisionDeletedBreak, true, 1,
         [](Document* doc, Paragraph*, int) { EXPECT_EQ(Plain(doc->body.first->next), L"leadamidz"); }},
        {"reject inserted break", kRevisionInsertedBreak, false, 1,
         [](Document* doc, Paragraph*, int) { EXPECT_EQ(Plain(doc->body.first->next), L"leadamidz"); }},
        {"accept object change", kRevisionObject, true, 1,
         [](Document* doc, Paragraph* p, int) { EXPECT_EQ(GetObjectRevision(ObjectOf(doc, p)), 0); }},
        {"reject object change", kRevisionObject, false, 1,
         [](Document* doc, Paragraph* p, int) {
             // Looked up again through the paragraph, because a reject may put another object in
             // place of the changed one.
             InlineObject* now = ObjectOf(doc, p);
             ASSERT_NE(now, nullptr);
             EXPECT_EQ(GetObjectRevision(now), 0);
             EXPECT_EQ(now->type, 9);
         }},
    };
    for (const Case& c : cases) {
        // Each case runs twice on a fresh fixture, first through the function for its type and
        // then through the one for the whole document.
        for (int all = 0; all < 2; ++all) {
            SCOPED_TRACE(std::string(c.name) + (all ? ", all" : ", by revision"));
            EditingFixture f;
            Document* doc = f.doc;
            int r = 0;
            Paragraph* p = Build(doc, c.type, &r);
            ASSERT_NE(p, nullptr);
            ASSERT_GT(r, 0);
            // Taken after Build and before the review call, so that it holds the tracked change
            // which undo has to bring back.
            const DocumentImage image = TakeDocumentImage(doc);
            // Accepting a deleted break and rejecting an inserted one both take the break away. In
            // the other cases the two paragraphs stay apart.
            const bool join = (c.type == kRevisionDeletedBreak && c.accept) || (c.type == kRevisionInsertedBreak && !c.accept);
            // The revision's extent: its paragraph; a break with the end of
            // the paragraph before it.
            TextPosition start{join ? p->prev : p, uint16_t(join ? p->prev->length : 0), 0, 0};
            // Offset 0 of what follows, so the range takes in the whole of p together with its
            // end.
            TextPosition end{p->next, 0, 0, 0};
            const uint32_t name = c.accept ? TEXT_ID(17051) : TEXT_ID(17053);
            int result = 0;
            if (all) {
                result = c.accept ? AcceptAllDocumentRevisions(doc, f.view, TEXT_ID(17052))
                                  : RejectAllDocumentRevisions(doc, f.view, TEXT_ID(17054));
            } else {
                switch (c.type) {
                    case kRevisionInsertedText:
                    case kRevisionDeletedText:
                    case kRevisionCharFormat:
                        result = c.accept ? AcceptTextRevisions(f.view, &doc->body, &start, &end, r, name)
                                          : RejectTextRevisions(f.view, &doc->body, &start, &end, r, name);
                        break;
                    case kRevisionObject:
                        result = c.accept ? AcceptObjectRevisions(f.view, &doc->body, &start, &end, r, name)
                                          : RejectObjectRevisions(f.view, &doc->body, &start, &end, r, name);
                        break;
                    // Paragraph format changes and both kinds of break are kept in the paragraph's
                    // format and share one pair of functions.
                    default:
                        // For these functions the range ends inside p and not at the start of what
                        // follows, so p is the last paragraph it touches. In a join the start
                        // still lies at the end of the paragraph before.
                        end = TextPosition{p, uint16_t(p->length), 0, 0};
                        result = c.accept ? AcceptParagraphMarkRevisions(f.view, &doc->body, &start, &end, r, name, 0)
                                          : RejectParagraphMarkRevisions(f.view, &doc->body, &start, &end, r, name, 0);
                }
            }
            EXPECT_EQ(result, c.expectedResult);
            // After a join p must not be used any more, so the check receives null.
            c.check(doc, join ? nullptr : p, r);
            // One undo step gives back exactly the document before.
            ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
            // The comparison is with the document as it was built, so text, formats and the open
            // revision must all have returned, whichever function did the work.
            EXPECT_TRUE(SameDocument(image, TakeDocumentImage(doc)));
        }
    }
}

// Accepting an insertion that was reformatted clears the insertion in the
// kept format of the change too, so rejecting the change later does not
// bring the insertion back.
TEST(RevisionReview, AcceptedInsertionLeavesTheFormatChainToo) {
    Document* doc = NewDocument(nullptr, 0);
    const int ins = StampRevision(doc, kRevisionInsertedText, nullptr);
    // The format before the reformatting already carried the insertion. It becomes the kept format
    // of the change, so the insertion number is found in two places: in the text and behind the
    // change record.
    CharFormat inserted = doc->charFormats.items[0];
    inserted.insertionRevision = int16_t(ins);
    const int32_t keptIndex = FindOrAddCharFormat(doc, &inserted, -1);
    const int change = StampRevision(doc, kRevisionCharFormat, &keptIndex);
    Paragraph* p = AppendTestParagraph(doc, &doc->body,
                                       Concat({FormatEscape(23, ins), FormatEscape(2, 300), FormatEscape(25, change), Units(L"text")}));
    // Without a view or positions the whole story is covered.
    ASSERT_EQ(AcceptTextRevisions(nullptr, &doc->body, nullptr, nullptr, ins, 0), 1);
    CharFormat f = FormatAt(doc, p, Find(p, L'x'));
    EXPECT_EQ(f.insertionRevision, 0);
    // The format change is a separate revision and must still be open after the insertion was
    // accepted.
    ASSERT_GT(f.formatRevision, 0);
    // Read from the record again and not taken from keptIndex, because the format without the
    // insertion may be stored under another index.
    const int kept = GetKeptFormatIndex(GetRevision(doc, f.formatRevision));
    ASSERT_GE(kept, 0);
    EXPECT_EQ(doc->charFormats.items[kept].insertionRevision, 0);
    // Uses the number now found in the text, which need not equal the one stamped at first.
    ASSERT_EQ(RejectTextRevisions(nullptr, &doc->body, nullptr, nullptr, f.formatRevision, 0), 1);
    f = FormatAt(doc, p, Find(p, L'x'));
    EXPECT_EQ(f.insertionRevision, 0);
    EXPECT_EQ(f.westernSize, doc->charFormats.items[0].westernSize);
    FreeDocument(doc);
}

// Accepting a deletion that runs over a paragraph end joins the paragraphs
// only when the break was deleted in the same editing cycle.
TEST(RevisionReview, DeletionOverAParagraphEndJoinsWithItsOwnBreak) {
    for (int sameCycle = 0; sameCycle < 2; ++sameCycle) {
        SCOPED_TRACE(sameCycle ? "same cycle" : "other cycle");
        Document* doc = NewDocument(nullptr, 0);
        const int del = StampRevision(doc, kRevisionDeletedText, nullptr);
        // Moving the cycle on between the two stamps makes the deleted break belong to a later
        // cycle than the deleted text.
        if (!sameCycle) doc->tracking.editCycle += 1;
        const int brk = StampRevision(doc, kRevisionDeletedBreak, nullptr);
        // The deletion stays open to the end of this paragraph and is opened again at the start of
        // the next, so it runs from "b" over the break to "c".
        Paragraph* a = AppendTestParagraph(doc, &doc->body, Concat({Units(L"a"), FormatEscape(24, del), Units(L"b")}));
        ParaFormat pf = doc->paraFormats.items[0];
        // A break's revision is kept in the paragraph after the break, so the second paragraph
        // gets the mark and not the first.
        pf.breakDeletionRevision = int16_t(brk);
        AppendTestParagraph(doc, &doc->body, Concat({FormatEscape(24, del), Units(L"c"), FormatEscape(24, -32768), Units(L"d")}),
                            FindOrAddParaFormat(doc, &pf, -1));
        ASSERT_EQ(AcceptTextRevisions(nullptr, &doc->body, nullptr, nullptr, del, 0), 1);
        if (sameCycle) {
            // "b", "c" and the break between them are gone, though just the text deletion was
            // named in the call.
            EXPECT_EQ(Plain(a), L"ad");
        } else {
            EXPECT_EQ(Plain(a), L"a");
            EXPECT_EQ(Plain(a->next), L"d");
            // The text is removed on both sides, but the break and its own revision stay open for
            // a separate decision.
            EXPECT_EQ(GetParagraphFormat(doc, a->next)->breakDeletionRevision, brk);
        }
        FreeDocument(doc);
    }
}

// The second-newest of three format changes: accepting keeps the current
// format with only the newest change; rejecting restores the format before it.
TEST(RevisionReview, MiddleOfAFormatChangeChain) {
    Document* doc = NewDocument(nullptr, 0);
    CharFormat f0 = doc->charFormats.items[0];
    // Adds one link to the chain. The record keeps the complete older format, including that
    // format's own revision number, and also points to the older record. The returned format has
    // the new size and names the new record. The sizes run from the default through 200 and 250 to
    // 300.
    auto addChange = [&](const CharFormat& older, int16_t size) {
        CharFormat o = older;
        // The lookup takes a pointer to a format that is not const, so it is given a copy of the
        // const argument.
        const int32_t oldIndex = FindOrAddCharFormat(doc, &o, -1);
        Revision* rec = NewRevision(doc, kRevisionCharFormat, 1);
        auto* kept = static_cast<int32_t*>(AllocDocumentBlock(doc, 4));
        *kept = oldIndex;
        rec->keptValue = kept;
        // This is 0 for the first change, which ends the chain.
        rec->olderRevision = older.formatRevision;
        CharFormat n = older;
        n.westernSize = size;
        n.formatRevision = int16_t(AddRevision(doc, rec, 0, 0, 1));
        return n;
    };
    const CharFormat f1 = addChange(f0, 200);
    const CharFormat f2 = addChange(f1, 250);
    const CharFormat f3 = addChange(f2, 300);
    // The change from 200 to 250, so its record keeps the format with size 200.
    const int middle = f2.formatRevision;

    CharFormat accepted = f3;
    // Accepting the middle change settles the oldest one as well. What remains is a single change
    // from 250 to 300, whose kept format no longer names a revision.
    EXPECT_EQ(DropCharFormatChanges(doc, &accepted, middle), 1);
    EXPECT_EQ(accepted.westernSize, 300);
    // Reached through the updated format, since dropping changes may have given it a different
    // record from the one f3 names.
    const Revision* head = GetRevision(doc, accepted.formatRevision);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->olderRevision, 0);
    EXPECT_EQ(doc->charFormats.items[GetKeptFormatIndex(head)].westernSize, 250);
    EXPECT_EQ(doc->charFormats.items[GetKeptFormatIndex(head)].formatRevision, 0);
    // Revision 0 matches no change, so nothing is dropped.
    EXPECT_EQ(DropCharFormatChanges(doc, &accepted, 0), 0);

    // Rejecting the middle change over text in that format.
    CharFormat base = doc->charFormats.items[0];
    uint16_t units[200];
    // f3 is used here and not the accepted format. The reject needs the full chain of three, so
    // the drop above must have left the records behind f3 as they were.
    const int n = BuildCharFormatInstructions(doc, 0, &base, &f3, units);
    std::vector<uint16_t> on(units, units + n);
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Concat({on, Units(L"text")}));
    // The newest change was built on the middle one and falls with it: the size goes from 300
    // straight to 200, not to 250.
    ASSERT_EQ(RejectTextRevisions(nullptr, &doc->body, nullptr, nullptr, middle, 0), 1);
    const CharFormat restored = FormatAt(doc, p, Find(p, L'x'));
    EXPECT_EQ(restored.westernSize, 200);
    // The oldest change is still open, so the restored format must name its record again.
    EXPECT_EQ(restored.formatRevision, f1.formatRevision);
    EXPECT_EQ(Plain(p), L"text");
    FreeDocument(doc);
}

}  // namespace
