// OpenDocument content beyond plain text: note settings, date fields in
// their styles' pictures, tracked changes and annotations, pictures and
// the replacement pictures of embedded objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/list_style.h"
#include "layout/pagination.h"
#include "tests/support/paged_documents.h"
#include "docmodel/numbering.h"
#include "docmodel/story.h"
#include "docstruct/comments.h"
#include "docstruct/field_record.h"
#include "docstruct/revisions.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "drawing/objects/picture_frame.h"
#include "htmlodf/odf_parse.h"
#include "pictures/picture_record.h"
#include "tests/htmlodf/odf_test_support.h"
#include "tests/support/picture_bytes.h"

namespace {

// Imports small OpenDocument packages put together from string literals and checks the document
// model they become, from notes, fields and revisions to comments, pictures and list numbers. Open
// or LoadPackage yields the document, and the tests then read its body either as joined text or
// paragraph by paragraph. Paragraph text is a run of 16-bit units in which escape records stand
// among the letters, and formats are looked up by unit offset, so offsets in the checks count
// units of the imported text. Page numbers and list labels are read after a layout pass.
class OdfContentTest : public OdfImportTest {};

// The first field record of the kind in the paragraph, or null.
const uint16_t* FieldOf(const Paragraph* p, int type) {
    // The step is the length of the whole escape, not one unit, so a value inside a record that
    // happens to equal kEscField is not taken for the start of another field.
    for (int at = 0; at < p->length; at += EscapeUnitsAt(p->text, at))
        if (p->text[at] == kEscField && FieldType(p->text + at) == type) return p->text + at;
    // The callers must test for null before they read a record. A pointer that is found leads into
    // the paragraph's own text and is no copy.
    return nullptr;
}

// Reads the picture from the unit kDatePictureUnit on up to the first zero unit, so the record
// must hold that zero. The index counts units, while FieldByte and FieldLong are given the byte
// constants.
std::wstring DatePicture(const uint16_t* record) {
    std::wstring s;
    for (int i = kDatePictureUnit; record[i]; ++i) s += wchar_t(record[i]);
    return s;
}

// The one format place takes the note's class. With either class filled in the text stays well
// under the 400 bytes Notes sets aside for it, so it is not cut short.
const char* kNote =
    "<text:note text:note-class=\"%s\"><text:note-citation>1</text:note-citation>"
    "<text:note-body><text:p>n</text:p></text:note-body></text:note>";

// Footnotes come first, then endnotes: Notes(2, 3) gives indexes 0 and 1 the class "footnote" and
// 2 to 4 "endnote", which is where the expected "ffeee" below comes from.
std::string Notes(int footnotes, int endnotes) {
    std::string out;
    char buffer[400];
    for (int i = 0; i < footnotes + endnotes; ++i) {
        std::snprintf(buffer, sizeof buffer, kNote, i < footnotes ? "footnote" : "endnote");
        out += buffer;
    }
    return out;
}

// Imports five documents in turn, each with other settings in its styles part, and reads the two
// settings blocks doc->notes and doc->endnotes. The order of the attributes' values and the
// model's numbers is pinned here: "a" is format 1, "A" is 2 and "i" is 3.
TEST_F(OdfContentTest, EachNoteKindKeepsItsOwnSettings) {
    const std::string styles = OdfStyles(
        "<text:notes-configuration text:note-class=\"footnote\" style:num-format=\"i\" text:start-value=\"0\" "
        "text:start-numbering-at=\"page\"/>"
        "<text:notes-configuration text:note-class=\"endnote\" style:num-format=\"A\" text:start-value=\"4\"/>");
    auto doc = Open(OdfContent("", "<text:p>a" + Notes(2, 3) + "</text:p>"), styles);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->notes.placement, 0);
    EXPECT_EQ(doc->notes.restart, 1);
    // The file's start value counts from zero and the model's from one, so "0" becomes 1 here and
    // the endnotes' "4" becomes 5.
    EXPECT_EQ(doc->notes.firstNumber, 1);
    EXPECT_EQ(doc->notes.numberFormat, 3);
    // The line above the footnotes stays (a configuration names none).
    EXPECT_EQ(doc->notes.separator.type, 1);
    EXPECT_GT(doc->notes.distances[1], 0);
    // Endnotes: after the text, on pages of their own.
    EXPECT_EQ(doc->endnotes.placement, kNotesOnPagesOfTheirOwn);
    EXPECT_EQ(doc->endnotes.firstNumber, 5);
    EXPECT_EQ(doc->endnotes.numberFormat, 2);
    // One letter for each mark that leads to a note, in text order. A mark without its note adds
    // nothing, so a lost link shows as a string that is too short, and a wrong class as a wrong
    // letter.
    std::string kinds;
    for (int at = 0; at < doc->body.first->length; at += EscapeUnitsAt(doc->body.first->text, at))
        if (doc->body.first->text[at] == kEscField && FieldType(doc->body.first->text + at) == kFieldNoteMark)
            if (InlineObject* note = NoteOfMark(doc.get(), doc->body.first->text + at)) kinds += IsEndnote(note) ? 'e' : 'f';
    EXPECT_EQ(kinds, "ffeee");
    // Endnotes without a configuration number i, ii, iii.
    doc = Open(OdfContent("", "<text:p>a" + Notes(0, 1) + "</text:p>"), OdfStyles(""));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->endnotes.numberFormat, kNoteLowerRoman);
    // Without a class the settings are the footnotes'; "a" and "A" differ.
    doc = Open(OdfContent("", "<text:p>a</text:p>"),
               OdfStyles("<text:notes-configuration style:num-format=\"a\" text:footnotes-position=\"document\"/>"));
    ASSERT_TRUE(doc);
    // Format 1 and not 2 proves that the letter's case is kept, and the value landing in
    // doc->notes proves that a configuration without a class is taken as the footnotes'.
    EXPECT_EQ(doc->notes.numberFormat, 1);
    EXPECT_EQ(doc->notes.placement, 2);
    // The page layout's footnote line: a quarter of the 6 in of text at
    // the left, its distances above and below.
    doc = Open(OdfContent("", "<text:p>a" + Notes(1, 0) + "</text:p>"),
               OdfStyles("", "<style:page-layout style:name=\"pm1\"><style:page-layout-properties "
                             "fo:page-width=\"8in\" fo:margin-left=\"1in\" fo:margin-right=\"1in\">"
                             "<style:footnote-sep style:width=\"0.01in\" style:rel-width=\"25%\" "
                             "style:distance-before-sep=\"0.1in\" style:distance-after-sep=\"0.05in\" "
                             "style:adjustment=\"left\" style:color=\"#000000\"/></style:page-layout-properties>"
                             "</style:page-layout>",
                         "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->notes.separator.type, 1);
    // 0.01 in at 1200 units an inch is 12.
    EXPECT_EQ(doc->notes.separator.width, 12);
    // The order is left, above, right, below. The text is 8 - 1 - 1 = 6 in wide and the line takes
    // 25% of it, 1.5 in, so 4.5 in or 5400 units stay free at the right; 0.1 in is 120 and 0.05 in
    // is 60.
    const int16_t distances[4] = {0, 120, 5400, 60};  // 1200 units an inch
    for (int i = 0; i < 4; ++i) EXPECT_EQ(doc->notes.distances[i], distances[i]) << i;
    // "none" draws no line.
    doc = Open(OdfContent("", "<text:p>a" + Notes(1, 0) + "</text:p>"),
               OdfStyles("", "<style:page-layout style:name=\"pm1\"><style:page-layout-properties>"
                             "<style:footnote-sep style:line-style=\"none\"/></style:page-layout-properties>"
                             "</style:page-layout>"));
    ASSERT_TRUE(doc);
    // Type 0 has to come from the line style, since the documents above without a footnote-sep and
    // with a plain one both end up with type 1.
    EXPECT_EQ(doc->notes.separator.type, 0);
}

// A paragraph with a footnote and an endnote: the footnote stands at the
// foot of the first page, the endnote on a page of its own after the text,
// each numbered in its own format ("1" and "i").
TEST_F(OdfContentTest, FootnoteAtThePageFootEndnoteOnAPageOfItsOwn) {
    auto doc = Open(OdfContent("", "<text:p>a" + Notes(1, 1) + "b</text:p>"), OdfStyles(
        "<text:notes-configuration text:note-class=\"endnote\" style:num-format=\"i\" text:start-value=\"0\"/>"));
    ASSERT_TRUE(doc);
    // The page count and each note's placementPage are results of pagination, so the pages must be
    // laid out before they are read.
    LayOutAllPages(doc.get());
    std::vector<InlineObject*> notes;
    for (int at = 0; at < doc->body.first->length; at += EscapeUnitsAt(doc->body.first->text, at))
        if (doc->body.first->text[at] == kEscField && FieldType(doc->body.first->text + at) == kFieldNoteMark)
            if (InlineObject* note = NoteOfMark(doc.get(), doc->body.first->text + at)) notes.push_back(note);
    // Stops the test here if a mark is missing, because both entries are indexed from now on.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(doc->pageCount, 2);
    // Pages count from zero: the footnote is on the first of the two pages, the endnote on the
    // second.
    EXPECT_EQ(notes[0]->placementPage, 0);
    EXPECT_EQ(notes[1]->placementPage, 1);
    wchar_t mark[32];
    // The format is taken from the settings that belong to the note itself. Both notes are the
    // first of their kind, so the different marks "1" and "i" come from the format and not from
    // the number.
    FormatNoteNumber(notes[0]->number, NoteSettingsOf(doc.get(), notes[0]).numberFormat, mark, 32);
    EXPECT_STREQ(mark, L"1");
    FormatNoteNumber(notes[1]->number, NoteSettingsOf(doc.get(), notes[1]).numberFormat, mark, 32);
    EXPECT_STREQ(mark, L"i");
    // A note's text stands a space after its number.
    for (InlineObject* note : notes) {
        // A note keeps its text in a story of its own, reached through the frame object; the
        // story's first paragraph opens with the number's mark.
        const Paragraph* first = static_cast<FrameObject*>(note)->story->first;
        // The unit just after the mark is read next, so the paragraph has to be longer than the
        // mark.
        ASSERT_GT(first->length, kNoteMarkTextLength);
        EXPECT_EQ(first->text[kNoteMarkTextLength], ' ');
        // Exactly one space: a second one here would mean that the import added its space to one
        // already there.
        EXPECT_NE(first->text[kNoteMarkTextLength + 1], ' ');
    }
}

// Four paragraphs cover a fixed date, a time, a date without a value and a date whose style does
// not exist. The picture is built from the parts of the data style in their order, with the long
// form of a number doubling its letters or, for the year, giving four.
TEST_F(OdfContentTest, DateFieldsTakeTheirStylesPicture) {
    auto doc = Open(OdfContent(
        "<number:date-style style:name=\"N1\"><number:year number:style=\"long\"/><number:text>-</number:text>"
        "<number:month/><number:day number:style=\"long\"/></number:date-style>"
        "<number:time-style style:name=\"N2\"><number:hours number:style=\"long\"/><number:text>:</number:text>"
        "<number:minutes/><number:am-pm/></number:time-style>"
        "<number:date-style style:name=\"N3\"><number:day-of-week/><number:text> </number:text>"
        "<number:month number:textual=\"true\" number:style=\"long\"/></number:date-style>",
        "<text:p><text:date style:data-style-name=\"N1\" text:date-value=\"2004-03-01\" text:fixed=\"true\">"
        "01.03.2004</text:date></text:p>"
        "<text:p><text:time style:data-style-name=\"N2\" text:time-value=\"2004-03-01T10:20:30\">10:20</text:time></text:p>"
        "<text:p><text:date style:data-style-name=\"N3\">Mon</text:date></text:p>"
        "<text:p><text:date style:data-style-name=\"missing\">x</text:date><text:creation-date/></text:p>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 4u);
    struct Want {
        int para;
        const wchar_t* picture;
        int kind;
        int32_t value;
    } wants[] = {
        {0, L"yyyy-mdd", 2, 1078099200},
        {1, L"HH:M", 5, 1078136430},
        {2, L"ddd mmmm", 4, 0},
        {3, L"dd-mm-yyyy", 4, 0},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.para);
        // FieldOf returns the first match, so in the fourth paragraph this is the text:date and
        // not the creation date that follows it.
        const uint16_t* record = FieldOf(paras[size_t(w.para)], kFieldDateTime);
        // Must hold before the reads below, which go straight through the pointer; the assertion
        // ends the test on null.
        ASSERT_TRUE(record);
        EXPECT_EQ(DatePicture(record), w.picture);
        EXPECT_EQ(FieldByte(record, kDateKindByte), w.kind);
        EXPECT_EQ(FieldLong(record, kDateTimeByte), w.value);
    }
    // The stored text of the field is not shown beside it.
    EXPECT_EQ(HtmlJoined(&doc->body).find(L"01.03"), std::wstring::npos);
}

// The kind is used as the element's name in both its tags. The inner text follows the change-info,
// the place where a deletion carries the paragraphs it removed. Nothing is escaped, so the
// arguments must already be fit to stand in XML.
std::string Region(const char* id, const char* kind, const char* author, const char* date, const std::string& inner = "") {
    return std::string("<text:changed-region text:id=\"") + id + "\"><text:" + kind + "><office:change-info><dc:creator>" +
           author + "</dc:creator><dc:date>" + date + "</dc:date></office:change-info>" + inner + "</text:" + kind +
           "></text:changed-region>";
}

// Covers the four shapes a change takes here: a span between start and end mark, a deletion of one
// paragraph, a deletion of three, and a format change. The end mark "C1" must close "c1" although
// the case differs, and a mark with the unknown id "nowhere" must leave no trace.
TEST_F(OdfContentTest, TrackedChangesMarkTheirText) {
    auto doc = Open(OdfContent("",
        "<text:tracked-changes>" + Region("c1", "insertion", "Ann Lee", "2004-03-01T10:00:00") +
        Region("c2", "deletion", "Ann Lee", "2004-03-01T11:00:00", "<text:p>gone</text:p>") +
        Region("c3", "deletion", "Bo", "2004-03-02T09:00:00", "<text:p>d1</text:p><text:p>d2</text:p><text:p>d3</text:p>") +
        Region("c4", "format-change", "Bo", "2004-03-02T09:00:00") +
        "</text:tracked-changes>"
        "<text:p>a<text:change-start text:change-id=\"c1\"/>new<text:change-end text:change-id=\"C1\"/>b</text:p>"
        "<text:p>x<text:change text:change-id=\"c2\"/>y<text:change text:change-id=\"nowhere\"/></text:p>"
        "<text:p>p<text:change text:change-id=\"c3\"/>q</text:p>"
        "<text:p><text:change-start text:change-id=\"c4\"/>f<text:change-end text:change-id=\"c4\"/>g</text:p>"));
    ASSERT_TRUE(doc);
    // Four paragraphs in the file become six. The three deleted ones are put back at the mark
    // between p and q: d1 joins the p before it, d2 stands alone, and d3 joins the q after it.
    EXPECT_EQ(HtmlJoined(&doc->body), L"anewb|xgoney|pd1|d2|d3q|fg");
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 6u);
    Document* d = doc.get();
    // The insertion from its start mark to its end mark.
    const int inserted = HtmlFormatAt(d, paras[0], 1).insertionRevision;
    // Revision 0 means that the text has no revision, so the number must be above it before it is
    // looked up.
    ASSERT_GT(inserted, 0);
    const Revision* rev = GetRevision(d, inserted);
    ASSERT_TRUE(rev);
    EXPECT_EQ(rev->type, kRevisionInsertedText);
    EXPECT_EQ(HtmlFormatAt(d, paras[0], 0).insertionRevision, 0);
    // In "anewb" the inserted letters are offsets 1 to 3. Offset 3 is the last of them, and the b
    // at 4 is already outside, so the end mark is tested from both sides.
    EXPECT_EQ(HtmlFormatAt(d, paras[0], 3).insertionRevision, inserted);
    EXPECT_EQ(HtmlFormatAt(d, paras[0], 4).insertionRevision, 0);
    // A one-paragraph deletion stays inside its paragraph.
    const int deleted = HtmlFormatAt(d, paras[1], 1).deletionRevision;
    ASSERT_GT(deleted, 0);
    EXPECT_EQ(GetRevision(d, deleted)->type, kRevisionDeletedText);
    // In "xgoney" the deleted word takes offsets 1 to 4, with x at 0 and y at 5 untouched.
    EXPECT_EQ(HtmlFormatAt(d, paras[1], 4).deletionRevision, deleted);
    EXPECT_EQ(HtmlFormatAt(d, paras[1], 0).deletionRevision, 0);
    EXPECT_EQ(HtmlFormatAt(d, paras[1], 5).deletionRevision, 0);
    // Three deleted paragraphs split the paragraph; the breaks between
    // them are deleted, the one after the last is the paragraph's own.
    EXPECT_EQ(HtmlFormatAt(d, paras[2], 0).deletionRevision, 0);
    // The paragraph reads "pd1", so offset 1 is the first deleted unit; in the last piece, "d3q",
    // offset 1 is still deleted and offset 2 is the q that was there all along.
    EXPECT_GT(HtmlFormatAt(d, paras[2], 1).deletionRevision, 0);
    EXPECT_GT(HtmlFormatAt(d, paras[3], 0).deletionRevision, 0);
    EXPECT_GT(HtmlFormatAt(d, paras[4], 1).deletionRevision, 0);
    EXPECT_EQ(HtmlFormatAt(d, paras[4], 2).deletionRevision, 0);
    for (int i : {2, 3}) {
        // A paragraph break has no character to carry a revision, so its deletion is recorded in
        // the paragraph's format.
        const int mark = HtmlParaFormatOf(d, paras[size_t(i)]).breakDeletionRevision;
        ASSERT_GT(mark, 0) << i;
        EXPECT_EQ(GetRevision(d, mark)->type, kRevisionDeletedBreak);
    }
    // This break ended the paragraph before the deletion was put back. Marked as deleted, it would
    // merge the paragraph with the one after it once the deletion is accepted.
    EXPECT_EQ(HtmlParaFormatOf(d, paras[4]).breakDeletionRevision, 0);
    // A format change marks its text.
    const int changed = HtmlFormatAt(d, paras[5], 0).formatRevision;
    ASSERT_GT(changed, 0);
    EXPECT_EQ(GetRevision(d, changed)->type, kRevisionCharFormat);
    // The end mark stands between f and g, so the second letter must be free of the revision.
    EXPECT_EQ(HtmlFormatAt(d, paras[5], 1).formatRevision, 0);
    // It keeps the format the text had before.
    const int kept = GetKeptFormatIndex(GetRevision(d, changed));
    // An index into the character formats, where 0 is a valid entry, unlike a revision number. It
    // has to be checked before it is used to index.
    ASSERT_GE(kept, 0);
    EXPECT_EQ(d->charFormats.items[kept].formatRevision, 0);
    // Recording goes on (no "false"), and the changes are shown on screen
    // and in print: deleted text does not vanish from the pages.
    EXPECT_EQ(d->tracking.trackChanges, 1);
    EXPECT_EQ(d->tracking.showMarksOnScreen, 1);
    EXPECT_EQ(d->tracking.showMarksInPrint, 1);
}

// Deleted text put back keeps its own paragraph's look, not the look of
// the span the mark stands in.
TEST_F(OdfContentTest, DeletedTextKeepsItsOwnLook) {
    auto doc = Open(OdfContent(
        "<style:style style:name=\"B\" style:family=\"paragraph\"><style:text-properties fo:font-weight=\"bold\"/>"
        "</style:style><style:style style:name=\"I\" style:family=\"text\"><style:text-properties"
        " fo:font-style=\"italic\"/></style:style>",
        "<text:tracked-changes>" +
            Region("c1", "deletion", "Ann", "2004-03-01T11:00:00", "<text:p text:style-name=\"B\">gone</text:p>") +
            "</text:tracked-changes>"
            "<text:p><text:span text:style-name=\"I\">x<text:change text:change-id=\"c1\"/></text:span>y</text:p>"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(HtmlJoined(&doc->body), L"xgoney");
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 1u);
    // The text is "xgoney": offset 0 is the span's x and offset 2 lies inside the deleted word,
    // away from its edges.
    const CharFormat x = HtmlFormatAt(doc.get(), paras[0], 0), gone = HtmlFormatAt(doc.get(), paras[0], 2);
    // Shows first that the span's italic, the bit 0x80, did arrive on x; without this the check
    // that the deleted word lacks it would prove nothing.
    EXPECT_NE(x.attrFlags & 0x80, 0);
    EXPECT_EQ(gone.attrFlags & 0x80, 0) << "not italic";
    EXPECT_EQ(gone.attrFlags & 0xF, 7) << "bold";
    EXPECT_GT(gone.deletionRevision, 0);
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[0], 5).deletionRevision, 0);
}

// Eight elements go in and six fields come out, in the same order. The sender's title and the
// author's initials have no field in the model and stay as plain text, and the bars between the
// elements are plain text too.
TEST_F(OdfContentTest, FileNameDocumentAndSenderFieldsBecomeTheModelsFields) {
    auto doc = Open(OdfContent("",
        "<text:p><text:file-name text:display=\"full\">C:\\old.odt</text:file-name>|"
        "<text:template-name>tpl</text:template-name>|<text:title>Old title</text:title>|"
        "<text:author-name>Ann</text:author-name>|<text:sender-firstname>Bo</text:sender-firstname>|"
        "<text:sender-initials>BL</text:sender-initials>|<text:sender-title>Dr</text:sender-title>|"
        "<text:author-initials>AL</text:author-initials></text:p>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 1u);
    const Paragraph* p = paras[0];
    struct Want {
        int type;
        int subtype;
    };
    // Collects every field record of the paragraph, whatever its type, so a field too many fails
    // the count below just as a missing one does.
    std::vector<Want> found;
    for (int at = 0; at < p->length; at += EscapeUnitsAt(p->text, at))
        if (p->text[at] == kEscField) found.push_back({FieldType(p->text + at), FieldWord(p->text + at, kTextFieldSubtypeByte)});
    // The file name and the template's name share a type and differ in the subtype, as do the
    // title and the author's name, and the sender's first name and initials. Comparing types alone
    // would not tell these pairs apart.
    const Want wants[] = {{kFieldFileName, 1}, {kFieldFileName, 0}, {kFieldDocumentInfo, 0},
                          {kFieldDocumentInfo, 2}, {kFieldUserInfo, 1}, {kFieldUserInfo, 2}};
    // Equal sizes are needed before the loop, which uses one index for both lists.
    ASSERT_EQ(found.size(), std::size(wants));
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].type, wants[i].type) << i;
        EXPECT_EQ(found[i].subtype, wants[i].subtype) << i;
    }
    // What the model has no field for stays the document's text; a
    // field's stored text is not shown beside it.
    const std::wstring text = HtmlJoined(&doc->body);
    EXPECT_NE(text.find(L"Dr"), std::wstring::npos);
    EXPECT_NE(text.find(L"AL"), std::wstring::npos);
    EXPECT_EQ(text.find(L"old.odt"), std::wstring::npos);
    EXPECT_EQ(text.find(L"Old title"), std::wstring::npos);
}

// Three insertions by one author: two on the same day, eight hours apart, and one four days later.
// The package is built by hand, not through Open, because the number of editing cycles has to go
// into the meta part.
TEST_F(OdfContentTest, ChangesOnAnotherDayBelongToALaterCycle) {
    const std::string meta =
        "<office:document-meta><office:meta><meta:editing-cycles>4</meta:editing-cycles></office:meta>"
        "</office:document-meta>";
    HtmlDocPtr doc;
    ASSERT_EQ(LoadPackage(OdfPackage(OdfContent("",
        "<text:tracked-changes>" + Region("a", "insertion", "Ann", "2004-03-01T10:00:00") +
        Region("b", "insertion", "Ann", "2004-03-01T18:00:00") + Region("c", "insertion", "Ann", "2004-03-05T10:00:00") +
        "</text:tracked-changes><text:p><text:change-start text:change-id=\"a\"/>1<text:change-end text:change-id=\"a\"/>"
        "<text:change-start text:change-id=\"b\"/>2<text:change-end text:change-id=\"b\"/>"
        "<text:change-start text:change-id=\"c\"/>3<text:change-end text:change-id=\"c\"/></text:p>"), "", meta), &doc), 1);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 1u);
    // Change marks take no units in the text, so the digits 1, 2 and 3 stand at offsets 0, 1 and
    // 2.
    const int a = HtmlFormatAt(doc.get(), paras[0], 0).insertionRevision;
    const int b = HtmlFormatAt(doc.get(), paras[0], 1).insertionRevision;
    const int c = HtmlFormatAt(doc.get(), paras[0], 2).insertionRevision;
    ASSERT_GT(a, 0);
    EXPECT_EQ(a, b) << "the same day shares one revision";
    // Without this a change that was not recorded would have revision 0 and still pass the next
    // check as different from the first.
    ASSERT_GT(c, 0);
    EXPECT_NE(a, c);
    EXPECT_EQ(GetRevision(doc.get(), a)->cycle, 0);
    // Cycles count from zero and rise by one for the later day, not by the four days that lie
    // between.
    EXPECT_EQ(GetRevision(doc.get(), c)->cycle, 1);
}

// One annotation stands in the body and one inside a footnote. The first must become a comment
// anchored between b and c; the second is dropped, yet the footnote around it stays in the text.
TEST_F(OdfContentTest, AnnotationsBecomeCommentsOnlyInTheBodyText) {
    auto doc = Open(OdfContent("",
        "<text:p>ab<office:annotation><dc:creator>Ann B Lee</dc:creator><dc:date>2004-03-01T10:00:00</dc:date>"
        "<text:p>note <text:span>text</text:span></text:p></office:annotation>cd"
        "<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation><text:note-body>"
        "<text:p>in<office:annotation><dc:creator>X</dc:creator><text:p>skipped</text:p></office:annotation>note"
        "</text:p></text:note-body></text:note></text:p>"));
    ASSERT_TRUE(doc);
    // The annotation leaves nothing in the line, and the last character stands for the footnote's
    // mark.
    EXPECT_EQ(HtmlJoined(&doc->body), L"abcd\uFFFD");
    // One comment, not two, shows that the footnote's annotation made none. The first entry is
    // read next, so the count is asserted.
    ASSERT_EQ(doc->comments.count, 1);
    const Comment& c = doc->comments.items[0];
    EXPECT_EQ(c.start.paragraph, 0);
    // The offset is that of the text after "ab", where the annotation stood in the file.
    EXPECT_EQ(c.start.offset, 2);
    // The initials are the first letters of the creator's names. They are read with a limit
    // because the field has a fixed size and may be filled to its last unit with no zero after it.
    EXPECT_EQ(std::wstring(c.initials, wcsnlen(c.initials, kCommentInitialsUnits)), L"ABL");
    // 19 is the number of characters in the date text: ten for the day, one for the T and eight
    // for the time.
    EXPECT_EQ(c.time, ParseOdfIsoDate(L"2004-03-01T10:00:00", 19));
    InlineObject* frame = GetCommentFrame(doc.get(), c.frame);
    // The type must be checked before the cast below, which does not check it itself.
    ASSERT_TRUE(frame && frame->type == kObjectFrame);
    EXPECT_EQ(HtmlJoined(static_cast<FrameObject*>(frame)->story), L"note text");
}

// The annotation's own paragraph and span formats stay in the comment:
// the heading's text after it keeps the heading's look.
TEST_F(OdfContentTest, TextAfterAnAnnotationKeepsItsParagraphsFormat) {
    // The three styles differ in size, weight or slant: 20pt bold for the heading, 8pt and 9pt
    // italic inside the annotation. A format that leaks out of the annotation therefore changes
    // the size or the flags compared at the end.
    auto doc = Open(OdfContent(
        "<style:style style:name=\"H\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"20pt\""
        " fo:font-weight=\"bold\"/></style:style>"
        "<style:style style:name=\"P4\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"8pt\"/>"
        "</style:style><style:style style:name=\"T1\" style:family=\"text\"><style:text-properties"
        " fo:font-size=\"9pt\" fo:font-style=\"italic\"/></style:style>",
        "<text:h text:style-name=\"H\" text:outline-level=\"1\">Apache <office:annotation><dc:creator>B</dc:creator>"
        "<text:p text:style-name=\"P4\"><text:span text:style-name=\"T1\">note</text:span></text:p>"
        "</office:annotation>Test</text:h>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 1u);
    const CharFormat before = HtmlFormatAt(doc.get(), paras[0], 0);
    // "Apache " takes offsets 0 to 6 and the annotation none, so offset 8 is the e of "Test",
    // behind the annotation.
    const CharFormat after = HtmlFormatAt(doc.get(), paras[0], 8);
    EXPECT_EQ(after.westernSize, before.westernSize);
    EXPECT_EQ(after.attrFlags, before.attrFlags);
}

// An annotation inside an annotation has no place: it is skipped whole,
// however deep annotations nest in it, and the outer one goes on.
TEST_F(OdfContentTest, AnnotationInsideAnAnnotationIsSkippedWhole) {
    // The text "ner" stands after the end of the innermost annotation but still inside the middle
    // one. Skipping that stopped at the first end tag would let it into the comment.
    auto doc = Open(OdfContent("",
        "<text:p>ab<office:annotation><dc:creator>A</dc:creator><text:p>x<office:annotation><text:p>in"
        "<office:annotation><text:p>deep</text:p></office:annotation>ner</text:p></office:annotation>y</text:p>"
        "</office:annotation>cd</text:p>"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(HtmlJoined(&doc->body), L"abcd");
    // The nested annotations must not make comments of their own either.
    ASSERT_EQ(doc->comments.count, 1);
    InlineObject* frame = GetCommentFrame(doc.get(), doc->comments.items[0].frame);
    ASSERT_TRUE(frame && frame->type == kObjectFrame);
    EXPECT_EQ(HtmlJoined(static_cast<FrameObject*>(frame)->story), L"xy");
}


// An embedded object's compound file with the presentation stream given.
std::string ObjectFile(const std::wstring& path, const wchar_t* stream, const std::string& bytes) {
    // The compound file is made at a path on disk and its bytes are read back afterwards, since
    // the test needs them as the content of a package member. The caller gives a path of its own
    // for each object.
    CompoundFile* file = new CompoundFile;
    if (file->Create(path.c_str()) == 0) {
        CompoundStream* s = nullptr;
        if (file->CreateStream(L"/", stream, &s) == 0) {
            s->Write(bytes.data(), uint32_t(bytes.size()));
            // The stream is let go before the file is flushed and released, so that nothing holds
            // on to a file that is already gone.
            CompoundStream::Release(s);
        }
        file->Flush();
    }
    CompoundFile::Release(file);
    // Opening with read sharing alone fails on Windows while another handle has write access to
    // the file, so the compound file has to be released first.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    std::string out;
    char chunk[4096];
    DWORD got = 0;
    while (f != INVALID_HANDLE_VALUE && ReadFile(f, chunk, sizeof chunk, &got, nullptr) && got > 0) out.append(chunk, got);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    // Stays empty when the file could not be opened; the error then shows up in the test that uses
    // the object and not here.
    return out;
}

// The picture frames of the body in text order.
std::vector<PictureFrameObject*> PictureFrames(Document* doc) {
    // Walks the body's text instead of a list of objects, so the order is the one in which the
    // frames appear in the text. Objects that are not drawings, such as a text box's frame, are
    // passed over.
    std::vector<PictureFrameObject*> found;
    for (Paragraph* p : HtmlParagraphs(&doc->body))
        for (int i = 0; i < p->length && p->text[i]; i += EscapeUnitsAt(p->text, i))
            if (p->text[i] == kEscObject) {
                // The object's handle is stored in the escape record, two units after its start.
                InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + i + 2));
                // Whatever AsPictureFrame returns is added to the list, so the tests check an
                // entry for null before they look into it.
                if (o && o->type == kObjectDrawing)
                    found.push_back(AsPictureFrame(static_cast<DrawingInlineObject*>(o)->drawObject));
            }
    return found;
}

TEST_F(OdfContentTest, AStoredPictureAndContentBeyondTheReadBufferAreReadWhole) {
    // A stored picture of about 115 KB before the parts, and a content of
    // 3,000 paragraphs: the package's headers and data cross the reader's
    // buffer of the file several times.
    std::string body = "<text:p>a<draw:frame svg:width=\"1in\" svg:height=\"1in\" text:anchor-type=\"as-char\">"
                       "<draw:image xlink:href=\"Pictures/big.bmp\"/></draw:frame>b</text:p>";
    // 7919 times i, taken modulo the prime 100003, gives a different number for each i below 3000,
    // so no two lines are alike and a repeated or lost block changes the text. The last is 2999 *
    // 7919 = 23749081, which leaves 48370.
    for (int i = 0; i < 3000; ++i) body += "<text:p>line " + std::to_string(i * 7919 % 100003) + "</text:p>";
    std::vector<ZipMember> members = OdfPackage(OdfContent("", body), OdfStyles(""));
    // Position 1 keeps the package's first member in front and puts the picture before the rest.
    // The 0 is the zip method for data stored as it is; 240 by 160 pixels of three bytes are
    // 115200 bytes.
    members.insert(members.begin() + 1, {"Pictures/big.bmp", BmpFileBytes(240, 160), 0});
    // Taken before the import and compared at the end, so folders left by other runs do not matter
    // while one left behind by this import does.
    const auto before = TemporaryImportFolders();
    HtmlDocPtr doc;
    ASSERT_EQ(LoadPackage(members, &doc), 1);
    const std::vector<std::wstring> texts = HtmlTexts(&doc->body);
    // The paragraph with the picture comes first and the 3000 lines follow, so the line made with
    // i = 2999 is at index 3000.
    ASSERT_EQ(texts.size(), 3001u);
    EXPECT_EQ(texts[3000], L"line " + std::to_wstring(2999 * 7919 % 100003));
    const auto frames = PictureFrames(doc.get());
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_TRUE(frames[0] && frames[0]->picture);
    EXPECT_EQ(frames[0]->picture->width, 240);
    EXPECT_EQ(TemporaryImportFolders(), before);
}

// Six frames try the sources a picture can have: a file in the package, an object's presentation
// stream, a replacement beside an object, a missing file, a path that leads out of the package,
// and a text box. The links are written with "./", with "#" and plain, and all must find their
// member.
TEST_F(OdfContentTest, PicturesAndObjectReplacementsShowInTheirFrames) {
    std::string olePres(40, '\0');
    const std::string wmf = BareWmfBytes();
    // Writes the number with its lowest byte first, whatever the machine's own order: 2000 is
    // 0x7D0 and becomes D0 07 00 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) olePres[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    // The metafile's length fills the last four of the 40 header bytes, and the metafile itself is
    // added right behind them.
    put32(28, 2000), put32(32, 1000), put32(36, uint32_t(wmf.size()));
    olePres += wmf;
    std::string meta = "\x08\x00\x10\x00\x20\x00\x00\x00";
    meta += wmf;
    std::vector<ZipMember> members = OdfPackage(OdfContent("",
        "<text:p>a<draw:frame svg:width=\"1in\" svg:height=\"0.5in\" text:anchor-type=\"as-char\">"
        "<draw:image xlink:href=\"Pictures/one.bmp\"/></draw:frame>"
        "<draw:frame svg:width=\"2in\" svg:height=\"1in\"><draw:object-ole xlink:href=\"./Object 1\"/></draw:frame>"
        "<draw:frame svg:width=\"1in\" svg:height=\"1in\"><draw:object-ole xlink:href=\"Object 2\"/>"
        "<draw:image xlink:href=\"#ObjectReplacements/Object 2\"/></draw:frame>"
        "<draw:frame><draw:image xlink:href=\"Pictures/missing.png\"/></draw:frame>"
        "<draw:frame svg:width=\"1in\" svg:height=\"1in\"><draw:image xlink:href=\"../../outside.bmp\"/></draw:frame>"
        "<draw:frame svg:width=\"1in\" svg:height=\"1in\"><draw:text-box><text:p>boxed</text:p></draw:text-box>"
        "</draw:frame>b</text:p>"));
    members.push_back({"Pictures/one.bmp", BmpFileBytes(8, 4)});
    // The stream names begin with the control characters 2 and 3. The hex escapes end there
    // because O and M are not hex digits.
    members.push_back({"Object 1", ObjectFile(scratch.File(L"o1.ole"), L"\x0002OlePres000", olePres)});
    members.push_back({"Object 2", ObjectFile(scratch.File(L"o2.ole"), L"\x0003META", meta)});
    members.push_back({"ObjectReplacements/Object 2", BmpFileBytes(6, 6)});
    HtmlDocPtr doc;
    ASSERT_EQ(LoadPackage(members, &doc), 1);
    // Five objects for six frames, since the missing picture leaves none.
    EXPECT_EQ(HtmlJoined(&doc->body), L"a\uFFFC\uFFFC\uFFFC\uFFFC\uFFFCb");  // the last is the text box's frame
    const auto frames = PictureFrames(doc.get());
    ASSERT_EQ(frames.size(), 4u);  // a missing picture without a size makes none, one outside the package an empty frame
    ASSERT_TRUE(frames[0] && frames[0]->picture);
    EXPECT_EQ(frames[0]->picture->width, 8);
    // The frame's size comes from the svg attributes and not from the 8 by 4 pixels of the
    // picture: 1 in is 1200 units and 0.5 in is 600.
    EXPECT_EQ(frames[0]->bounds.right - frames[0]->bounds.left, 1200);
    EXPECT_EQ(frames[0]->bounds.bottom - frames[0]->bounds.top, 600);
    // The object's presentation metafile.
    ASSERT_TRUE(frames[1] && frames[1]->picture);
    // This frame has no draw:image, so the metafile can only have come out of the object's own
    // stream.
    EXPECT_EQ(frames[1]->picture->kind, kKindWmf);
    EXPECT_EQ(frames[1]->bounds.right - frames[1]->bounds.left, 2400);
    // The package's own replacement wins over the object's metafile.
    ASSERT_TRUE(frames[2] && frames[2]->picture);
    // 6 is the width of the bitmap under ObjectReplacements, which is a different size from
    // one.bmp so that the two cannot be mistaken for each other.
    EXPECT_EQ(frames[2]->picture->width, 6);
    // The frame keeps its place in the text, but the path that climbs out of the package must not
    // bring in a picture.
    EXPECT_TRUE(frames[3] && !frames[3]->picture);
}

}  // namespace

// Elements that show their last result as their content (marks, fields the
// import keeps no field for, elements it does not know) keep that text in
// the paragraph; unknown elements elsewhere, and what stands under them
// outside a paragraph, leave nothing.
TEST_F(OdfContentTest, FieldsWithoutAFieldShowTheirText) {
    struct Case {
        const char* body;
        const wchar_t* text;
    };
    // The inner paragraph of x:shape tells two rules apart: text directly inside an unknown
    // element stays, as with x:ruby, while a paragraph nested in one is dropped. In the
    // bibliography the template text goes, and the title and the entries stay as two paragraphs.
    const Case cases[] = {
        {"<text:p>is <text:bibliography-mark text:identifier=\"S\">[Solr]</text:bibliography-mark>.</text:p>",
         L"is [Solr]."},
        {"<text:p><text:database-display text:column-name=\"n\">&lt;Last Name&gt;</text:database-display></text:p>",
         L"<Last Name>"},
        {"<text:p>Table <text:sequence text:name=\"Table\">1</text:sequence>: x</text:p>", L"Table 1: x"},
        {"<text:p>by <text:span><text:creator>Ann</text:creator></text:span></text:p>", L"by Ann"},
        {"<text:p><text:drop-down text:name=\"d\"><text:label text:value=\"a\"/>a</text:drop-down>!</text:p>",
         L"a!"},
        {"<text:p>a<x:ruby><x:base>b</x:base></x:ruby>c</text:p>", L"abc"},
        {"<text:p>a<x:shape><text:p>inner</text:p></x:shape>b</text:p>", L"ab"},
        {"<x:block>lost<text:p>lost too</text:p></x:block><text:p>x</text:p>", L"x"},
        {"<text:bibliography><text:bibliography-source><text:index-title-template>Template</text:index-title-template>"
         "</text:bibliography-source><text:index-body><text:index-title><text:p>Bibliography</text:p>"
         "</text:index-title><text:p>S: Various</text:p></text:index-body></text:bibliography>",
         L"Bibliography|S: Various"},
    };
    // The body is added to each message because all cases share these lines and a failure would
    // otherwise not tell which one it was.
    for (const Case& c : cases) {
        auto doc = Open(OdfContent("", c.body));
        ASSERT_TRUE(doc) << c.body;
        EXPECT_EQ(HtmlJoined(&doc->body), c.text) << c.body;
    }
}

// Plain text is copied four characters at a time: a character outside
// ASCII, or one below the space, at every place of four, is still decoded.
TEST_F(OdfContentTest, TextOutsideAsciiIsDecodedWhereverItFalls) {
    // Plain text is taken eight bytes at a time: the odd character falls
    // at every place of the first two of them.
    for (int pad = 0; pad < 18; ++pad)
        for (const char* odd : {"\xC3\xA9", "\xE2\x82\xAC", "\t", "\xE2\x80\x91"}) {
            // The nine letters behind the odd character show that plain copying takes up again at
            // the right byte after it.
            const std::string body = "<text:p>" + std::string(size_t(pad), 'a') + odd + "bcdefghij" + "</text:p>";
            auto doc = Open(OdfContent("", body));
            ASSERT_TRUE(doc) << body;
            // The order of the tests matters: the tab has no second byte to look at and the
            // two-byte character no third, so each is settled before a later byte is read. The
            // non-breaking hyphen, ending in 0x91, is expected as a plain "-".
            const std::wstring middle = odd[0] == '\t'      ? L"\t"
                                        : odd[1] == '\xA9' ? L"\u00E9"
                                        : odd[2] == '\x91' ? L"-"
                                                           : L"\u20AC";
            EXPECT_EQ(HtmlJoined(&doc->body), std::wstring(size_t(pad), L'a') + middle + L"bcdefghij") << body;
        }
}

// A phonetic guide becomes one ruby field: its base in the line, its
// reading kept for above it.
TEST_F(OdfContentTest, RubyKeepsItsReadingApartFromItsBase) {
    // The base is two characters of three UTF-8 bytes each, and so is the reading; they are
    // distinct, so either one turning up in the other's place would be seen.
    auto doc = Open(OdfContent("", "<text:p>a<text:ruby><text:ruby-base>\xE6\x9D\xB1\xE4\xBA\xAC</text:ruby-base>"
                                   "<text:ruby-text>\xE3\x81\xA8\xE3\x81\x86</text:ruby-text></text:ruby>c</text:p>"));
    ASSERT_TRUE(doc);
    const Paragraph* p = doc->body.first;
    ASSERT_TRUE(p);
    int field = -1;
    // Stops at the first field. Going unit by unit is enough, since nothing but the letter a
    // stands before it.
    for (int i = 0; i < p->length && field < 0; ++i)
        if (p->text[i] == kEscField) field = i;
    ASSERT_GE(field, 0);
    const uint16_t* record = p->text + field;
    // Checks the record against the units left in the paragraph before the calls below take text
    // out of it.
    ASSERT_TRUE(IsFieldRecordSound(record, p->length - field));
    EXPECT_EQ(FieldType(record), kFieldRuby);
    EXPECT_STREQ(StoredFieldText(record), L"\u6771\u4EAC");
    EXPECT_STREQ(GetRubyText(record), L"\u3068\u3046");
    EXPECT_EQ(HtmlJoined(&doc->body).find(L'\u3068'), std::wstring::npos) << "the reading is not in the line's text";
}

// style:text-autospace="ideograph-alpha" puts space between East Asian text
// and Latin letters and digits, in the paragraphs of the style and of the
// styles based on it; "none" takes it away.
TEST_F(OdfContentTest, TextAutospaceReachesTheParagraphsOfItsStyles) {
    // Child sets a margin but says nothing of autospace, so it must inherit the setting although
    // it has paragraph properties of its own. Close is based on the same style and overrules it.
    const std::string styles = OdfStyles(
        "<style:style style:name=\"Spaced\" style:family=\"paragraph\">"
        "<style:paragraph-properties style:text-autospace=\"ideograph-alpha\"/></style:style>"
        "<style:style style:name=\"Child\" style:family=\"paragraph\" style:parent-style-name=\"Spaced\">"
        "<style:paragraph-properties fo:margin-left=\"1in\"/></style:style>"
        "<style:style style:name=\"Close\" style:family=\"paragraph\" style:parent-style-name=\"Spaced\">"
        "<style:paragraph-properties style:text-autospace=\"none\"/></style:style>");
    auto doc = Open(OdfContent("", "<text:p text:style-name=\"Spaced\">a</text:p><text:p text:style-name=\"Child\">b</text:p>"
                                   "<text:p text:style-name=\"Close\">c</text:p><text:p>d</text:p>"),
                    styles);
    ASSERT_TRUE(doc);
    // Latin letters and digits have a flag each. Comparing under the mask of both demands that the
    // one attribute sets the two together and that "none" clears the two together.
    constexpr uint16_t kBoth = kParaAutoSpaceLatin | kParaAutoSpaceDigits;
    const uint16_t expected[] = {kBoth, kBoth, 0, 0};
    int i = 0;
    for (const Paragraph* p = doc->body.first; p && i < 4; p = p->next, ++i)
        EXPECT_EQ(GetParagraphFormat(doc.get(), p)->flags & kBoth, expected[i]) << "paragraph " << i;
    // The loop ends early if the document has too few paragraphs, and the checks for the missing
    // ones would then silently not run.
    EXPECT_EQ(i, 4);
}

// Contextual spacing, by the standard's name or the older extension's,
// reaches the paragraphs of the style; "false" turns it off again.
TEST_F(OdfContentTest, ContextualSpacingReachesTheParagraphsOfItsStyles) {
    // Tight and Older differ only in the prefix of the attribute, and both must set the same flag.
    // Loose inherits "true" from Tight, so its "false" has something to turn off.
    const std::string styles = OdfStyles(
        "<style:style style:name=\"Tight\" style:family=\"paragraph\">"
        "<style:paragraph-properties style:contextual-spacing=\"true\"/></style:style>"
        "<style:style style:name=\"Older\" style:family=\"paragraph\">"
        "<style:paragraph-properties loext:contextual-spacing=\"true\"/></style:style>"
        "<style:style style:name=\"Loose\" style:family=\"paragraph\" style:parent-style-name=\"Tight\">"
        "<style:paragraph-properties style:contextual-spacing=\"false\"/></style:style>");
    auto doc = Open(OdfContent("", "<text:p text:style-name=\"Tight\">a</text:p><text:p text:style-name=\"Older\">b</text:p>"
                                   "<text:p text:style-name=\"Loose\">c</text:p><text:p>d</text:p>"),
                    styles);
    ASSERT_TRUE(doc);
    const uint16_t expected[] = {kParaContextualSpacing, kParaContextualSpacing, 0, 0};
    int i = 0;
    for (const Paragraph* p = doc->body.first; p && i < 4; p = p->next, ++i)
        EXPECT_EQ(GetParagraphFormat(doc.get(), p)->flags & kParaContextualSpacing, expected[i]) << "paragraph " << i;
    // Guards against a body with fewer than four paragraphs, for which the loop would pass without
    // having looked at all the expected flags.
    EXPECT_EQ(i, 4);
}

// Headings take their level from text:outline-level (text:level in the
// older form) and are numbered from the outline style, styled or not; the
// paragraph after a heading is no heading.
TEST_F(OdfContentTest, HeadingsAreNumberedFromTheOutlineStyle) {
    // Level 1 ends in a point and shows its own number; level 2 has no suffix but shows two
    // levels. The two patterns therefore differ in length, which the last check below relies on.
    const std::string styles = OdfStyles(
        "<style:style style:name=\"Heading\" style:family=\"paragraph\"/><text:outline-style style:name=\"Outline\">"
        "<text:outline-level-style text:level=\"1\" style:num-format=\"1\" style:num-suffix=\".\"/>"
        "<text:outline-level-style text:level=\"2\" style:num-format=\"1\" text:display-levels=\"2\"/>"
        "</text:outline-style>");
    // The four paragraphs are a heading with a style, plain text, a heading without a style, and
    // one that gives its level in the older attribute.
    auto doc = Open(OdfContent("", "<text:h text:style-name=\"Heading\" text:outline-level=\"1\">One</text:h>"
                                   "<text:p>x</text:p><text:h text:outline-level=\"2\">Two</text:h>"
                                   "<text:h text:style-name=\"Heading\" text:level=\"2\">Three</text:h>"),
                    styles);
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 4u);
    const int levels[] = {1, 0, 2, 2};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ParaFormat& f = doc->paraFormats.items[paras[i]->paraFormat];
        EXPECT_EQ(f.outlineLevel, levels[i]);
        if (!levels[i]) {
            EXPECT_EQ(f.listStyle, 0);
            // A paragraph that is no heading has level 0 and would index the list's levels with -1
            // below.
            continue;
        }
        ASSERT_GT(f.listStyle, 0);
        EXPECT_EQ(f.listLevel, levels[i]);
        const ListStyle* list = doc->listStyles.items[f.listStyle];
        // Levels count from one in the paragraph format and from zero in the list's array, hence
        // the minus one.
        const int def = list->levels[levels[i] - 1].definition;
        // A negative definition means there is none, so this must hold before it is used as an
        // index.
        ASSERT_GE(def, 0);
        EXPECT_EQ(doc->numberingDefs.items[def].numberStyle, 1);  // "1"
        // The pattern is counted in units: the number and its point make 2, and two numbers with a
        // point between them make 3.
        EXPECT_EQ(list->levels[levels[i] - 1].patternLength, levels[i] == 1 ? 2u : 3u);  // "1." and "1.1"
    }
}

// A list paragraph whose style names no list style takes the one its
// text:list names, or the enclosing list's when a nested list names none.
TEST_F(OdfContentTest, ListParagraphsTakeTheirListsStyle) {
    // The nested list names no style, so "inner" can get L1 only from the list around it, at the
    // second level. The paragraph after the lists shows that the list style does not carry on past
    // their end.
    auto doc = Open(OdfContent(
        "<text:list-style style:name=\"L1\"><text:list-level-style-number text:level=\"1\" style:num-format=\"1\""
        " style:num-suffix=\".\"/><text:list-level-style-number text:level=\"2\" style:num-format=\"a\"/>"
        "</text:list-style>",
        "<text:list text:style-name=\"L1\"><text:list-item><text:p>one</text:p><text:list><text:list-item>"
        "<text:p>inner</text:p></text:list-item></text:list></text:list-item></text:list><text:p>after</text:p>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 3u);
    const int list = FindListStyleByName(doc.get(), L"L1");
    ASSERT_GT(list, 0);
    // Neither 0 nor 0xFFFF is a list that was found, and 0 is also what a paragraph outside a list
    // holds. Both are ruled out first, as the comparisons below would otherwise mean nothing.
    ASSERT_NE(list, 0xFFFF);
    const int levels[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ParaFormat& f = doc->paraFormats.items[paras[i]->paraFormat];
        EXPECT_EQ(f.listStyle, levels[i] ? list : 0);
        EXPECT_EQ(f.listLevel, levels[i]);
    }
}

// A list style without level definitions numbers its items "1.", "2.", as
// the reference does.
TEST_F(OdfContentTest, ListStyleWithoutLevelsIsNumbered) {
    // The style exists by name but defines no level, so everything checked below has to come from
    // the import's defaults.
    auto doc = Open(OdfContent("<text:list-style style:name=\"L2\"/>",
                               "<text:list text:style-name=\"L2\"><text:list-item><text:p>one</text:p></text:list-item>"
                               "<text:list-item><text:p>two</text:p></text:list-item></text:list>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 2u);
    const ParaFormat& f = doc->paraFormats.items[paras[0]->paraFormat];
    ASSERT_GT(f.listStyle, 0);
    const ListLevel& level = doc->listStyles.items[f.listStyle]->levels[0];
    // The definition is used as an index in the next lines and must not be negative.
    ASSERT_GE(level.definition, 0);
    EXPECT_EQ(doc->numberingDefs.items[level.definition].type, kNumberingNumbered);
    EXPECT_EQ(doc->numberingDefs.items[level.definition].numberStyle, 1);  // "1"
    // The length tells "1." from a bare "1", which would have a single unit.
    EXPECT_EQ(level.patternLength, 2u);                                    // the number and "."
}

namespace {

// The leading-zero number format: two digits to nine, then as many as the
// number has.
// Leading zeros and the East Asian formats number in their own signs.
TEST_F(OdfContentTest, ListNumbersInTheLevelsFormat) {
    // The format is given the way the file writes it, as a sample of its first three numbers. The
    // first and the tenth label are compared: for "01, 02, 03" the tenth must be "10." and not
    // "010.", and for the other formats it must be the sign for ten in their own series.
    struct Case {
        const char* format;
        const wchar_t *first, *tenth;
    } cases[] = {
        {"01, 02, 03, ...", L"01.", L"10."},
        {"\xE7\x94\xB2, \xE4\xB9\x99, \xE4\xB8\x99, ...", L"\u7532.", L"\u7678."},
        {"\xE5\xAD\x90, \xE4\xB8\x91, \xE5\xAF\x85, ...", L"\u5B50.", L"\u9149."},
        {"\xE4\xB8\x80, \xE4\xBA\x8C, \xE4\xB8\x89, ...", L"\u4E00.", L"\u5341."},
        {"\xE2\x91\xA0, \xE2\x91\xA1, \xE2\x91\xA2, ...", L"\u2460.", L"\u2469."},
    };
    std::string items;
    // Ten items are needed to reach the tenth label; the same items serve every format, as only
    // the list style changes.
    for (int i = 1; i <= 10; ++i) items += "<text:list-item><text:p>item</text:p></text:list-item>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        auto doc = Open(OdfContent(std::string("<text:list-style style:name=\"L1\"><text:list-level-style-number "
                                               "text:level=\"1\" style:num-format=\"") +
                                       c.format + "\" style:num-suffix=\".\"/></text:list-style>",
                                   "<text:list text:style-name=\"L1\">" + items + "</text:list>"));
        ASSERT_TRUE(doc);
        const auto paras = HtmlParagraphs(&doc->body);
        ASSERT_EQ(paras.size(), 10u);
        // The document is laid out from its first page before any label is asked for. The last
        // page given, 32767, is far more than ten short paragraphs can fill, so all of them are
        // covered.
        RestartLayoutAtPage(doc.get(), 0, 1);
        RelayoutToPage(doc.get(), 0x7FFF, 1);
        std::vector<std::wstring> labels;
        for (Paragraph* p : paras) {
            // A new empty buffer for each paragraph, so one that gets no number yields an empty
            // label and not the one before it.
            wchar_t label[kListLabelCapacity] = L"";
            ComputeListNumbers(doc.get(), &doc->body, p, label, kListLabelCapacity);
            labels.push_back(label);
        }
        // There is one label per paragraph and ten paragraphs were asserted, so the indexes 0 and
        // 9 exist. The point at the end of each expected label is the level's suffix.
        EXPECT_EQ(labels[0], c.first);
        EXPECT_EQ(labels[9], c.tenth);
    }
}

}  // namespace
