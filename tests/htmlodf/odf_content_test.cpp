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
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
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

}  // namespace
