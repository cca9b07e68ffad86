// Tracked changes and annotations of RTF files: revisions with their
// authors and times, paragraph changes and breaks, and annotations turned
// into comments with their anchors, authors, initials, times and texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/time_values.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/revisions.h"
#include "tests/rtf/rtf_test_support.h"

namespace {

using RtfChanges = RtfReaderTest;

// The packed date-time of RTF revision words.
uint32_t Packed(int year, int month, int day, int hour, int minute) {
    // Minutes fill bits 0 to 5, hours 6 to 10 and days 11 to 15; in the upper half the month fills
    // bits 0 to 3 and the years since 1900 start at bit 4. For the time packed in the first test,
    // low is 5 + 640 + 26624 = 27269, high is 12 + 1696 = 1708, and the whole word is 111962757.
    // Arguments must be in range, because a field that is too large would run into its neighbour.
    const uint32_t low = uint32_t(minute) | uint32_t(hour) << 6 | uint32_t(day) << 11;
    const uint32_t high = uint32_t(month) | uint32_t(year - 1900) << 4;
    return low | high << 16;
}

// Takes the year and month as people write them and shifts them to the C library's tm convention:
// years from 1900, months from 0. The negative daylight-saving field means "not known" in that
// convention.
int32_t LocalTime(int year, int month, int day, int hour, int minute, int second = 0) {
    CalendarTime t{};
    t.year = year - 1900;
    t.month = month - 1;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.isDaylightSaving = -1;
    return MakeTime(&t);
}

// An index outside the table or an empty entry gives "?", so a wrong author index shows up as a
// failed comparison and not as a bad read.
std::wstring AuthorName(Document* d, int index) {
    if (index < 0 || index >= d->authors.count || !d->authors.items[index]) return L"?";
    return d->authors.items[index];
}

// The frame's type is checked before the cast, since only a FrameObject has the story read here.
// Paragraphs come back joined by "|", so a note of two paragraphs reads "second|note".
std::wstring CommentText(Document* d, const Comment& c) {
    InlineObject* frame = GetCommentFrame(d, c.frame);
    if (!frame || frame->type != kObjectFrame) return L"?";
    return Joined(StoryTexts(static_cast<FrameObject*>(frame)->story));
}

// One file carries each kind of change: inserted, deleted and reformatted text in the first
// paragraph, a paragraph format change in the second, and an inserted paragraph mark at its end.
// Author number 1 picks the second entry of the revision table, as entries count from 0.
TEST_F(RtfChanges, RevisionMarksBecomeRevisions) {
    const uint32_t when = Packed(2006, 12, 13, 10, 5);
    // RTF parameters are signed decimal numbers, so the packed word is written as an int32_t.
    const std::string t = std::to_string(int32_t(when));
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\*\\revtbl{Unknown;}{Jane Doe;}}\\revisions\\revbar2\\revprop1\\version7 "
                      "a {\\revised\\revauth1\\revdttm" + t + " ins}{\\deleted\\revauthdel1\\revdttmdel" + t +
                          " del}{\\crauth1\\crdate" + t + "\\b bold}\\par"
                          "\\pard\\qc\\prauth1\\prdate" + t + "{\\*\\oldpprops\\pard\\qr}{\\revised\\revauth1 next\\par}"
                          "last}",
                      &doc),
              1);
    Document* d = doc.get();
    EXPECT_EQ(d->tracking.trackChanges, 1);
    EXPECT_EQ(d->tracking.changeBarPosition, 2);
    // The setting is not stored as the file gives it: \revprop1 arrives as 2.
    EXPECT_EQ(d->tracking.formatChangeMark, 2);
    EXPECT_EQ(d->tracking.editCycle, 8);  // the file's 7 and this import's cycle
    const std::vector<Paragraph*> paras = StoryParagraphs(&d->body);
    ASSERT_EQ(paras.size(), 3u) << Joined(StoryTexts(&d->body)).c_str();
    EXPECT_EQ(StoryTexts(&d->body)[0], L"a insdelbold");

    struct Case {
        int ch;
        int type;
    };
    // In "a insdelbold" offset 2 is the "i" of "ins", 6 the "e" of "del" and 9 the "o" of "bold".
    // A character format has a separate revision index for each kind of change, so the expected
    // type decides which index is followed.
    for (const Case& c : {Case{2, kRevisionInsertedText}, Case{6, kRevisionDeletedText}, Case{9, kRevisionCharFormat}}) {
        SCOPED_TRACE(c.ch);
        const CharFormat f = FormatAtChar(d, paras[0], c.ch);
        const int index = c.type == kRevisionInsertedText  ? f.insertionRevision
                          : c.type == kRevisionDeletedText ? f.deletionRevision
                                                           : f.formatRevision;
        const Revision* rev = GetRevision(d, index);
        ASSERT_TRUE(rev);
        EXPECT_EQ(rev->type, c.type);
        EXPECT_EQ(AuthorName(d, rev->author), L"Jane Doe");
        EXPECT_EQ(rev->time, LocalTime(2006, 12, 13, 10, 5));
    }
    // The "a" stands before the marked groups. Index 0 means no revision, so marks must not leak
    // out of their groups.
    const CharFormat plain = FormatAtChar(d, paras[0], 0);
    EXPECT_EQ(plain.insertionRevision, 0);
    EXPECT_EQ(plain.deletionRevision, 0);
    // The format change keeps the format before it: not bold.
    const Revision* change = GetRevision(d, FormatAtChar(d, paras[0], 9).formatRevision);
    ASSERT_TRUE(change);
    const int kept = GetKeptFormatIndex(change);
    ASSERT_GE(kept, 0);
    EXPECT_NE(d->charFormats.items[kept].attrFlags & kCharWeightBits, 7);

    // The paragraph change keeps the old format (right-aligned).
    const ParaFormat& second = d->paraFormats.items[paras[1]->paraFormat];
    // The low two bits hold the alignment: \qc gives 2, and the \qr of the old properties gives 1
    // in the kept format below.
    EXPECT_EQ(second.flags & 3, 2);
    const Revision* para = GetRevision(d, second.formatRevision);
    ASSERT_TRUE(para);
    EXPECT_EQ(para->type, kRevisionParaFormat);
    ASSERT_GE(GetKeptFormatIndex(para), 0);
    EXPECT_EQ(d->paraFormats.items[GetKeptFormatIndex(para)].flags & 3, 1);
    // The inserted paragraph mark of "next" marks the break before "last".
    EXPECT_EQ(second.breakInsertionRevision, 0);
    // A break's revision is stored on the paragraph that follows the break. That is why the second
    // paragraph, whose own preceding \par was not revised, has 0 and the third one has the index.
    const ParaFormat& third = d->paraFormats.items[paras[2]->paraFormat];
    const Revision* brk = GetRevision(d, third.breakInsertionRevision);
    ASSERT_TRUE(brk);
    EXPECT_EQ(brk->type, kRevisionInsertedBreak);
}

// The two settings treat bad values differently: \revprop9 ends up as 4, while \revbar4 is ignored
// and the default stays.
TEST_F(RtfChanges, RevisionSettingsOutOfRange) {
    RtfDocPtr plain, doc;
    // Loaded only to learn the default bar position, so the test does not depend on its number.
    ASSERT_EQ(LoadRtf("{\\rtf1 a}", &plain), 1);
    ASSERT_EQ(LoadRtf("{\\rtf1\\revbar4\\revprop9 a}", &doc), 1);
    EXPECT_EQ(doc->tracking.formatChangeMark, 4);
    EXPECT_EQ(doc->tracking.changeBarPosition, plain->tracking.changeBarPosition);
}

TEST_F(RtfChanges, CorpusCommentAgainstTheFile) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    RtfDocPtr doc;
    ASSERT_EQ(Load(CorpusPath(L"rtf\\tika_testComment.rtf"), 0, &doc), 1);
    Document* d = doc.get();
    // The file: "Here is some {atrfstart}text{atrfend}" with the annotation
    // by Michael McCandless, initials MM, dated 2011-09-17 08:32.
    EXPECT_EQ(StoryTexts(&d->body)[0], L"Here is some text.");
    ASSERT_EQ(d->comments.count, 1);
    const Comment& c = d->comments.items[0];
    EXPECT_TRUE(IsLiveComment(c));
    EXPECT_EQ(c.start.paragraph, 0);
    // "Here is some " is 13 characters long and "text" 4 more, so the range is 13 to 17 with the
    // end exclusive; the full stop is outside it.
    EXPECT_EQ(c.start.offset, 13);
    EXPECT_EQ(c.end.offset, 17);
    EXPECT_EQ(AuthorName(d, c.author), L"Michael McCandless");
    EXPECT_EQ(std::wstring(c.initials), L"MM");
    EXPECT_EQ(c.time, LocalTime(2011, 9, 17, 8, 32));
    EXPECT_EQ(CommentText(d, c), L"Here is a comment");
}

// The stray reference 9 and start mark 5 must neither create a comment nor disturb the two real
// ones, hence the exact count of 2 below.
TEST_F(RtfChanges, AnnotationsWithoutMarksOrDates) {
    RtfDocPtr doc;
    // Two annotations anchored where they stand, with ids but no dates;
    // a reference before any annotation and a start mark before any id.
    ASSERT_EQ(LoadRtf("{\\rtf1 {\\*\\atnref 9}{\\*\\atrfstart 5}one"
                      "{\\*\\atnid AB}{\\*\\atnauthor Ann}{\\*\\annotation{\\*\\atnref 1}first note}"
                      " two{\\*\\atnid CD}{\\*\\atnauthor Bob}{\\*\\annotation{\\*\\atnref 2}second\\par note}}",
                      &doc),
              1);
    Document* d = doc.get();
    EXPECT_EQ(StoryTexts(&d->body)[0], L"one two");
    ASSERT_EQ(d->comments.count, 2);
    const Comment& a = d->comments.items[0];
    const Comment& b = d->comments.items[1];
    // With no range marks, start and end coincide at the place where the annotation stands: 3
    // after "one", 7 after "one two".
    EXPECT_EQ(a.start.offset, 3);
    EXPECT_EQ(a.end.offset, 3);
    EXPECT_EQ(b.start.offset, 7);
    EXPECT_EQ(AuthorName(d, a.author), L"Ann");
    EXPECT_EQ(std::wstring(b.initials), L"CD");
    EXPECT_EQ(CommentText(d, a), L"first note");
    EXPECT_EQ(CommentText(d, b), L"second|note");
    // Dateless: the id's time, rounded to the minute, in the ids' order.
    EXPECT_GT(a.time, 1012229450 - 60);
    EXPECT_EQ(a.time % 60, 0);
    // Equal times are allowed, because two ids can round to the same minute.
    EXPECT_LE(a.time, b.time);
    EXPECT_NE(a.frame, b.frame);
}

// The marks and the annotation are matched by their shared number 1. They lie inside the row's
// second cell, so the comment must point to a cell and not to a range of body text.
TEST_F(RtfChanges, AnnotationInATableIsACellComment) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1 before\\par\\trowd\\cellx1000\\cellx2000\\intbl a\\cell "
                      "\\intbl{\\*\\atrfstart 1}b{\\*\\atrfend 1}{\\*\\atnid X}{\\*\\annotation{\\*\\atnref 1}in cell}\\cell\\row"
                      "\\pard after\\par}",
                      &doc),
              1);
    Document* d = doc.get();
    ASSERT_EQ(d->comments.count, 1);
    const Comment& c = d->comments.items[0];
    // The cell list must exist and hold one entry before its first element is read. Rows and cells
    // count from 0, so the second cell of the only row is row 0, cell 1.
    ASSERT_TRUE(c.cells);
    ASSERT_EQ(c.cellCount, 1);
    EXPECT_EQ(c.cells[0].row, 0);
    EXPECT_EQ(c.cells[0].cell, 1);
    EXPECT_EQ(c.start.paragraph, 1);  // the table's paragraph after "before"
    EXPECT_EQ(CommentText(d, c), L"in cell");
}

// The paragraph now uses list 5 through \ls1, and the \pnr words describe the numbering it had
// before. The old numbering must come back as a list style of its own, reached through the format
// that the revision keeps.
TEST_F(RtfChanges, NumberingRevisionKeepsTheOldNumbering) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\*\\revtbl{Unknown;}{Ann;}}{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0"
                      "\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid5}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}}"
                      "\\pard\\ls1\\ilvl0\\pnrauth1\\pnrstart2\\pnrnfc1\\pnrnfc0 item\\par}",
                      &doc),
              1);
    Document* d = doc.get();
    const ParaFormat& pf = d->paraFormats.items[StoryParagraphs(&d->body)[0]->paraFormat];
    // List style 0 means no list, so both the present and the kept format must have an index above
    // 0.
    ASSERT_GT(pf.listStyle, 0);
    const Revision* rev = GetRevision(d, pf.formatRevision);
    ASSERT_TRUE(rev);
    EXPECT_EQ(rev->type, kRevisionParaFormat);
    EXPECT_EQ(AuthorName(d, rev->author), L"Ann");
    const int oldIndex = GetKeptFormatIndex(rev);
    ASSERT_GE(oldIndex, 0);
    const ParaFormat& old = d->paraFormats.items[oldIndex];
    ASSERT_GT(old.listStyle, 0);
    EXPECT_NE(old.listStyle, pf.listStyle);
    const ListStyle* style = d->listStyles.items[old.listStyle];
    ASSERT_TRUE(style);
    EXPECT_EQ(std::wstring(style->name).substr(0, 4), L"List");
    EXPECT_EQ(GetNumberingDef(d, style->levels[0].definition)->numberStyle, 4);  // the old format's code 1
}

}  // namespace
