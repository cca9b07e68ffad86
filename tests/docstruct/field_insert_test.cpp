/*
 * Inserts fields at a view's cursor and checks the record that lands in the paragraph text. An
 * EditingFixture supplies document and view, Place sets the cursor in an appended paragraph, the
 * insert call runs, and FirstField finds the record again by scanning the text. The clipboard test
 * stands apart: it needs no document and replaces what the session's clipboard holds.
 */
#include "docstruct/field_insert.h"
#include <gtest/gtest.h>

#include <windows.h>

#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "docstruct/formula.h"
#include "layout/field_text_dispatch.h"
#include "layout/field_text_position.h"
#include "services/locale_defaults.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"

namespace {

struct InsertedField {
    int units;
    const uint16_t* record;
};

// The paragraph the tests type into (the document starts with an empty one).
Paragraph* TextParagraph(Document* doc) { return ParagraphAtIndex(&doc->body, 1); }

// The first field record of that paragraph.
InsertedField FirstField(Document* doc) {
    // Tries one unit offset after another, because plain text may precede the record. The pointer
    // returned aims into the paragraph's own text, so it must not be used once that text has
    // changed or been freed.
    Paragraph* p = TextParagraph(doc);
    for (int pos = 0; pos < p->length; ++pos)
        if (const int units = SoundFieldRecordAt(p->text, pos, p->length)) return {units, p->text + pos};
    return {0, nullptr};
}

TEST(FieldInsert, QuickFieldsAtTheCursor) {
    // A date record's size follows its picture: eight characters with their terminator lead to 60
    // units, a picture three characters shorter to 57.
    struct Case {
        int which;
        int type;
        int units;
    } cases[] = {{0, kFieldPageNumber, 28}, {1, kFieldTotalPages, 28}, {2, kFieldDateTime, 60}, {3, kFieldDateTime, 57}};
    for (const Case& c : cases) {
        EditingFixture f;
        AppendTestParagraph(f.doc, &f.doc->body, Units(L"ab"));
        f.Place(1, 1);
        // Must come before the insertion, since the new total-pages record is expected to hold
        // this count already.
        SetTotalPageCount(f.doc, 4);
        ASSERT_EQ(InsertQuickField(f.view, c.which), 1) << c.which;
        const InsertedField field = FirstField(f.doc);
        ASSERT_NE(field.record, nullptr) << c.which;
        EXPECT_EQ(field.units, c.units);
        EXPECT_EQ(FieldType(field.record), c.type);
        EXPECT_EQ(field.record - TextParagraph(f.doc)->text, 1);
        EXPECT_EQ(TextParagraph(f.doc)->length, 2 + c.units);
        if (c.which == 1) {
            EXPECT_EQ(FieldWord(field.record, kPageNumberValueByte), 4);
        }
        FreeDocumentFieldData(f.doc);
    }
    EditingFixture f;
    AppendTestParagraph(f.doc, &f.doc->body, Units(L"ab"));
    f.Place(1, 0);
    // 4 is past the last quick field: the call answers 0 and the text keeps its two characters.
    EXPECT_EQ(InsertQuickField(f.view, 4), 0);
    EXPECT_EQ(TextParagraph(f.doc)->length, 2);
}

TEST(FieldInsert, DatePictureFollowsTheLocaleOrder) {
    const uint16_t saved = gCountrySettings.dateFlags;
    for (int order : {1, 2}) {
        // Replaces just the order bits and keeps the other flags. The picture is stored in the
        // record on insertion, so the setting has to be in place first.
        gCountrySettings.dateFlags = uint16_t((saved & ~kDateOrderMask) | order);
        EditingFixture f;
        AppendTestParagraph(f.doc, &f.doc->body, Units(L""));
        f.Place(1, 0);
        ASSERT_EQ(InsertQuickField(f.view, 2), 1);
        EXPECT_STREQ(FieldTextAt(FirstField(f.doc).record, kDatePictureUnit), order == 1 ? L"mm/dd/yy" : L"dd.mm.yy");
    }
    gCountrySettings.dateFlags = saved;
}

TEST(FieldInsert, OtherFieldsKeepTheirParameters) {
    EditingFixture f;
    AppendTestParagraph(f.doc, &f.doc->body, Units(L"x"));
    f.Place(1, 0);
    ASSERT_EQ(InsertUserInfoField(f.view, 2), 1);
    const InsertedField field = FirstField(f.doc);
    EXPECT_EQ(FieldType(field.record), kFieldUserInfo);
    EXPECT_EQ(FieldWord(field.record, kTextFieldSubtypeByte), 2);
    EXPECT_EQ(field.units, kTextFieldUnits);
}

TEST(FieldInsert, ResultTextGoesToTheClipboard) {
    ASSERT_TRUE(CopyTextToClipboard(L"12,50"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard owns both handles, so they are unlocked but not freed, and read before
    // CloseClipboard.
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(wide)), L"12,50");
    GlobalUnlock(wide);
    HANDLE narrow = GetClipboardData(CF_TEXT);
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(narrow)), "12,50");
    GlobalUnlock(narrow);
    CloseClipboard();
}

}  // namespace
