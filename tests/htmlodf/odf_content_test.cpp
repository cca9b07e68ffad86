// OpenDocument content beyond plain text: note settings, date fields in
// their styles' pictures, tracked changes and annotations, pictures and
// the replacement pictures of embedded objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/comments.h"
#include "docstruct/field_record.h"
#include "docstruct/revisions.h"
#include "docstruct/inline_object.h"
#include "htmlodf/odf_parse.h"
#include "tests/htmlodf/odf_test_support.h"

namespace {

class OdfContentTest : public OdfImportTest {};

// The first field record of the kind in the paragraph, or null.
const uint16_t* FieldOf(const Paragraph* p, int type) {
    for (int at = 0; at < p->length; at += EscapeUnitsAt(p->text, at))
        if (p->text[at] == kEscField && FieldType(p->text + at) == type) return p->text + at;
    return nullptr;
}

std::wstring DatePicture(const uint16_t* record) {
    std::wstring s;
    for (int i = kDatePictureUnit; record[i]; ++i) s += wchar_t(record[i]);
    return s;
}

const char* kNote =
    "<text:note text:note-class=\"%s\"><text:note-citation>1</text:note-citation>"
    "<text:note-body><text:p>n</text:p></text:note-body></text:note>";

std::string Notes(int footnotes, int endnotes) {
    std::string out;
    char buffer[400];
    for (int i = 0; i < footnotes + endnotes; ++i) {
        std::snprintf(buffer, sizeof buffer, kNote, i < footnotes ? "footnote" : "endnote");
        out += buffer;
    }
    return out;
}

TEST_F(OdfContentTest, NoteSettingsFollowTheKindThereIsMoreOf) {
    const std::string styles = OdfStyles(
        "<text:notes-configuration text:note-class=\"footnote\" style:num-format=\"i\" text:start-value=\"0\" "
        "text:start-numbering-at=\"page\"/>"
        "<text:notes-configuration text:note-class=\"endnote\" style:num-format=\"A\" text:start-value=\"4\"/>");
    struct Case {
        int footnotes, endnotes;
        int placement, restart, first, format;
    } cases[] = {
        {2, 3, 2, 0, 5, 2},  // endnotes: at the document's end
        {2, 2, 0, 1, 1, 3},
        {0, 0, 0, 1, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.footnotes << " footnotes, " << c.endnotes << " endnotes");
        auto doc = Open(OdfContent("", "<text:p>a" + Notes(c.footnotes, c.endnotes) + "</text:p>"), styles);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->notes.placement, c.placement);
        EXPECT_EQ(doc->notes.restart, c.restart);
        EXPECT_EQ(doc->notes.firstNumber, c.first);
        EXPECT_EQ(doc->notes.numberFormat, c.format);
    }
    // Without a class the settings are the footnotes'; "a" and "A" differ.
    auto doc = Open(OdfContent("", "<text:p>a</text:p>"),
                    OdfStyles("<text:notes-configuration style:num-format=\"a\" text:footnotes-position=\"document\"/>"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->notes.numberFormat, 1);
    EXPECT_EQ(doc->notes.placement, 2);
}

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
        const uint16_t* record = FieldOf(paras[size_t(w.para)], kFieldDateTime);
        ASSERT_TRUE(record);
        EXPECT_EQ(DatePicture(record), w.picture);
        EXPECT_EQ(FieldByte(record, kDateKindByte), w.kind);
        EXPECT_EQ(FieldLong(record, kDateTimeByte), w.value);
    }
    // The stored text of the field is not shown beside it.
    EXPECT_EQ(HtmlJoined(&doc->body).find(L"01.03"), std::wstring::npos);
}

std::string Region(const char* id, const char* kind, const char* author, const char* date, const std::string& inner = "") {
    return std::string("<text:changed-region text:id=\"") + id + "\"><text:" + kind + "><office:change-info><dc:creator>" +
           author + "</dc:creator><dc:date>" + date + "</dc:date></office:change-info>" + inner + "</text:" + kind +
           "></text:changed-region>";
}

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
    EXPECT_EQ(HtmlJoined(&doc->body), L"anewb|xgoney|pd1|d2|d3q|fg");
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 6u);
    Document* d = doc.get();
    // The insertion from its start mark to its end mark.
    const int inserted = HtmlFormatAt(d, paras[0], 1).insertionRevision;
    ASSERT_GT(inserted, 0);
    const Revision* rev = GetRevision(d, inserted);
    ASSERT_TRUE(rev);
    EXPECT_EQ(rev->type, kRevisionInsertedText);
    EXPECT_EQ(HtmlFormatAt(d, paras[0], 0).insertionRevision, 0);
    EXPECT_EQ(HtmlFormatAt(d, paras[0], 3).insertionRevision, inserted);
    EXPECT_EQ(HtmlFormatAt(d, paras[0], 4).insertionRevision, 0);
    // A one-paragraph deletion stays inside its paragraph.
    const int deleted = HtmlFormatAt(d, paras[1], 1).deletionRevision;
    ASSERT_GT(deleted, 0);
    EXPECT_EQ(GetRevision(d, deleted)->type, kRevisionDeletedText);
    EXPECT_EQ(HtmlFormatAt(d, paras[1], 4).deletionRevision, deleted);
    EXPECT_EQ(HtmlFormatAt(d, paras[1], 0).deletionRevision, 0);
    EXPECT_EQ(HtmlFormatAt(d, paras[1], 5).deletionRevision, 0);
    // Three deleted paragraphs split the paragraph; the breaks between
    // them are deleted, the one after the last is the paragraph's own.
    EXPECT_EQ(HtmlFormatAt(d, paras[2], 0).deletionRevision, 0);
    EXPECT_GT(HtmlFormatAt(d, paras[2], 1).deletionRevision, 0);
    EXPECT_GT(HtmlFormatAt(d, paras[3], 0).deletionRevision, 0);
    EXPECT_GT(HtmlFormatAt(d, paras[4], 1).deletionRevision, 0);
    EXPECT_EQ(HtmlFormatAt(d, paras[4], 2).deletionRevision, 0);
    for (int i : {2, 3}) {
        const int mark = HtmlParaFormatOf(d, paras[size_t(i)]).breakDeletionRevision;
        ASSERT_GT(mark, 0) << i;
        EXPECT_EQ(GetRevision(d, mark)->type, kRevisionDeletedBreak);
    }
    EXPECT_EQ(HtmlParaFormatOf(d, paras[4]).breakDeletionRevision, 0);
    // A format change marks its text.
    const int changed = HtmlFormatAt(d, paras[5], 0).formatRevision;
    ASSERT_GT(changed, 0);
    EXPECT_EQ(GetRevision(d, changed)->type, kRevisionCharFormat);
    EXPECT_EQ(HtmlFormatAt(d, paras[5], 1).formatRevision, 0);
}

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
    const int a = HtmlFormatAt(doc.get(), paras[0], 0).insertionRevision;
    const int b = HtmlFormatAt(doc.get(), paras[0], 1).insertionRevision;
    const int c = HtmlFormatAt(doc.get(), paras[0], 2).insertionRevision;
    ASSERT_GT(a, 0);
    EXPECT_EQ(a, b) << "the same day shares one revision";
    ASSERT_GT(c, 0);
    EXPECT_NE(a, c);
    EXPECT_EQ(GetRevision(doc.get(), a)->cycle, 0);
    EXPECT_EQ(GetRevision(doc.get(), c)->cycle, 1);
}

TEST_F(OdfContentTest, AnnotationsBecomeCommentsOnlyInTheBodyText) {
    auto doc = Open(OdfContent("",
        "<text:p>ab<office:annotation><dc:creator>Ann B Lee</dc:creator><dc:date>2004-03-01T10:00:00</dc:date>"
        "<text:p>note <text:span>text</text:span></text:p></office:annotation>cd"
        "<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation><text:note-body>"
        "<text:p>in<office:annotation><dc:creator>X</dc:creator><text:p>skipped</text:p></office:annotation>note"
        "</text:p></text:note-body></text:note></text:p>"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(HtmlJoined(&doc->body), L"abcd\uFFFD");
    ASSERT_EQ(doc->comments.count, 1);
    const Comment& c = doc->comments.items[0];
    EXPECT_EQ(c.start.paragraph, 0);
    EXPECT_EQ(c.start.offset, 2);
    EXPECT_EQ(std::wstring(c.initials, wcsnlen(c.initials, kCommentInitialsUnits)), L"ABL");
    EXPECT_EQ(c.time, ParseOdfIsoDate(L"2004-03-01T10:00:00", 19));
    InlineObject* frame = GetCommentFrame(doc.get(), c.frame);
    ASSERT_TRUE(frame && frame->type == kObjectFrame);
    EXPECT_EQ(HtmlJoined(static_cast<FrameObject*>(frame)->story), L"note text");
}

}  // namespace
