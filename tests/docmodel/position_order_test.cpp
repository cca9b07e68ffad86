// The order of two text positions as sorts and range checks take it, and
// the object that leads a paragraph.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/inline_object.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"

TEST(PositionOrder, ByParagraphOrderNumberThenByOffset) {
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    Paragraph* a = AppendTestParagraph(doc, &doc->body, Units(L"first paragraph"));
    Paragraph* b = AppendTestParagraph(doc, &doc->body, Units(L"second"));
    Paragraph* c = AppendTestParagraph(doc, &doc->body, Units(L"third"));
    // The order numbers are set by hand after appending, so the expected results do not depend on
    // those the paragraphs were given.
    a->order = 3;
    b->order = 7;
    c->order = 0xFFFF;  // a 16-bit number: the largest, not -1
    // The result is the difference itself and not just a sign. In one paragraph the offsets count,
    // 2 - 5 = -3; otherwise only the order numbers do, 7 - 3 = 4, whatever the offsets are.
    const struct {
        Paragraph* pa;
        int oa;
        Paragraph* pb;
        int ob;
        int result;
    } cases[] = {
        {a, 5, a, 5, 0},  {a, 2, a, 5, -3}, {a, 9, a, 1, 8},
        {b, 0, a, 9, 4},  {a, 9, b, 0, -4}, {c, 0, b, 3, 0xFFFF - 7},
        {b, 3, c, 0, 7 - 0xFFFF},
    };
    for (const auto& k : cases) {
        const TextPosition x{k.pa, uint16_t(k.oa), 0, 0}, y{k.pb, uint16_t(k.ob), 0, 0};
        EXPECT_EQ(CompareTextPositions(&x, &y), k.result) << k.pa->order << ":" << k.oa << " " << k.pb->order << ":" << k.ob;
    }
    // The run index never decides.
    const TextPosition x{a, 4, 0, 0}, y{a, 4, 2, 1};
    EXPECT_EQ(CompareTextPositions(&x, &y), 0);
    FreeDocument(doc);
}

TEST(PositionOrder, TheObjectThatLeadsAParagraph) {
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    InlineObject* picture = NewInlineObject(doc, kObjectLinkedPicture, InlineObjectSize(kObjectLinkedPicture), kObjectInText);
    InlineObject* rule = NewInlineObject(doc, kObjectHorizontalRule, InlineObjectSize(kObjectHorizontalRule), kObjectInText);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(rule, nullptr);
    // The text holds the registered handle, not a pointer, so the object must be registered before
    // its escape can be written.
    Paragraph* led = AppendTestParagraph(doc, &doc->body, Concat({ObjectEscape(RegisterObjectHandle(doc, picture)), Units(L"x")}));
    Paragraph* ruled = AppendTestParagraph(doc, &doc->body, ObjectEscape(RegisterObjectHandle(doc, rule)));
    Paragraph* later = AppendTestParagraph(doc, &doc->body, Concat({Units(L"ab"), ObjectEscape(RegisterObjectHandle(doc, rule))}));
    Paragraph* empty = AppendTestParagraph(doc, &doc->body, Units(L""));
    // The kind is filled for the linked picture only; a leading rule is returned as the object but
    // with kind 0.
    const struct {
        const char* what;
        Paragraph* para;
        InlineObject* object;
        int kind;
    } cases[] = {
        {"linked picture first", led, picture, kLeadingLinkedPicture},
        {"rule alone", ruled, rule, 0},
        {"text before the object", later, nullptr, 0},
        {"empty", empty, nullptr, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that the call writes kind even when it finds no object.
        int kind = -1;
        EXPECT_EQ(LeadingInlineObject(doc, c.para, &kind), c.object) << c.what;
        EXPECT_EQ(kind, c.kind) << c.what;
        // The kind pointer is optional and must not change which object is found.
        EXPECT_EQ(LeadingInlineObject(doc, c.para, nullptr), c.object) << c.what;
    }
    EXPECT_TRUE(HasLeadingType9Object(doc, ruled));
    EXPECT_FALSE(HasLeadingType9Object(doc, led));
    // A null paragraph is allowed and gives no object.
    EXPECT_EQ(LeadingInlineObject(doc, nullptr, nullptr), nullptr);
    FreeDocument(doc);
}
