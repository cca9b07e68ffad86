// Fields replaced by their text, and the field refresh walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "layout/field_refresh_walk.h"
#include "layout/field_text_dispatch.h"
#include "layout/field_text_position.h"
#include "docmodel/document_heaps.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/field_fixtures.h"

namespace {

// "ab" + the field + "cd" as one paragraph of the body.
Paragraph* ParagraphAroundField(Document* doc, int (*build)(uint16_t*, int*)) {
    std::vector<uint16_t> record(600);
    int size = 600;
    build(record.data(), &size);
    record.resize(size_t(size));
    std::vector<uint16_t> units = {'a', 'b'};
    units.insert(units.end(), record.begin(), record.end());
    units.push_back('c');
    units.push_back('d');
    return AppendTestParagraph(doc, &doc->body, units);
}

std::wstring TextOf(const Paragraph* p) { return std::wstring(p->text, p->text + p->length); }

}  // namespace

TEST(ReplaceFieldByText, TheFieldsTextTakesTheRecordsPlace) {
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    Paragraph* p = ParagraphAroundField(doc, [](uint16_t* r, int* s) { return MakeTextField(r, s, L"fixed"); });
    EXPECT_EQ(ReplaceFieldByText(&doc->body, p, 2), 1);
    EXPECT_EQ(TextOf(p), L"abfixedcd");
    EXPECT_EQ(p->text[p->length], 0);

    // A page number shows the page being laid out; the record goes.
    Paragraph* q = ParagraphAroundField(doc, [](uint16_t* r, int* s) { return MakePageNumberField(r, s, 0, 0); });
    SetLayoutPosition(doc, 11, 0);
    GetFieldText(&doc->body, q, q->text + 2, nullptr, kFieldModeLayout, nullptr);
    EXPECT_EQ(ReplaceFieldByText(&doc->body, q, 2), 1);
    EXPECT_EQ(TextOf(q), L"ab12cd");

    // No record at the offset, or a field without text: nothing changes.
    EXPECT_EQ(ReplaceFieldByText(&doc->body, q, 1), 0);
    Paragraph* empty = ParagraphAroundField(doc, [](uint16_t* r, int* s) { return MakeTextField(r, s, L""); });
    const std::wstring before = TextOf(empty);
    EXPECT_EQ(ReplaceFieldByText(&doc->body, empty, 2), 0);
    EXPECT_EQ(TextOf(empty), before);
}

// With the field-to-text setting the walk turns page fields into text, and
// a later walk leaves the text as it is.
TEST(UpdateAllFields, FieldsToTextStayText) {
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    Paragraph* p = ParagraphAroundField(doc, [](uint16_t* r, int* s) { return MakePageNumberField(r, s, 0, 0); });
    Paragraph* literal = ParagraphAroundField(doc, [](uint16_t* r, int* s) { return MakeTextField(r, s, L"kept"); });
    SetLayoutPosition(doc, 2, 0);
    GetFieldText(&doc->body, p, p->text + 2, nullptr, kFieldModeLayout, nullptr);
    doc->fieldsToText = 1;
    EXPECT_EQ(UpdateAllFields(doc), 1);
    EXPECT_EQ(TextOf(p), L"ab3cd");
    // Literal text is no page-dependent field: it stays a field.
    EXPECT_EQ(literal->text[2], kEscField);
    SetLayoutPosition(doc, 7, 0);
    EXPECT_EQ(UpdateAllFields(doc), 1);
    EXPECT_EQ(TextOf(p), L"ab3cd");
}
