/*
 * Makes an object, changes a copy of it and checks the wording DescribeObjectChange gives for the
 * pair. The second test puts eight object revisions on one rule, linked from newer to older, and
 * checks which of them the tooltip still shows. Both tests load the language texts before they
 * make a document, because the expected strings are wording from those texts.
 */
#include "docstruct/object_change_descriptions.h"
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <functional>
#include <string>

#include "docmodel/document.h"
#include "docmodel/text_frames.h"
#include "docstruct/authors.h"
#include "docstruct/inline_object.h"
#include "docstruct/revision_authors.h"
#include "docstruct/revision_descriptions.h"
#include "docstruct/revision_objects.h"
#include "docstruct/revisions.h"
#include "docstruct/table.h"
#include "docstruct/table_edit.h"
#include "view/document_life.h"
#include "services/language_file.h"
#include "tests/support/shell_language_builder.h"

namespace {



// The buffer has one unit beyond the limit for the terminator, and the returned count must leave
// that terminator out. A wrong count fails the running case, but the text is still returned and
// compared.
std::wstring Describe(Document* doc, InlineObject* older, InlineObject* newer) {
    wchar_t out[kRevisionTextLimit + 1];
    const int n = DescribeObjectChange(doc, older, newer, out, kRevisionTextLimit + 1);
    EXPECT_EQ(n, int(wcslen(out)));
    return out;
}

}  // namespace

// Each case changes a copy of an object and reads the list of what changed.
TEST(ObjectChangeDescriptions, ListsWhatChangedPerType) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    Document* doc = NewDocument(nullptr, 0);
    struct Case {
        const char* name;
        std::function<InlineObject*()> make;
        std::function<void(InlineObject*)> change;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"table renamed, row added",
         [&] { return CreateTableObject(doc, nullptr, 2, 2, nullptr); },
         [&](InlineObject* o) {
             // A rename shows up in the list as the new name itself, ahead of the row count.
             wcscpy(o->name, L"Prices");
             InsertTableRows(doc, static_cast<TableObject*>(o)->table, 1, 1);
         },
         L"Prices, Number of rows"},
        {"header row added",
         [&] { return CreateTableObject(doc, nullptr, 2, 2, nullptr); },
         [&](InlineObject* o) { static_cast<TableObject*>(o)->table->rows[0].flags |= 0x0008; },
         L"Header row added, Row properties"},
        {"cell width",
         [&] { return CreateTableObject(doc, nullptr, 1, 2, nullptr); },
         [&](InlineObject* o) { static_cast<TableObject*>(o)->table->rows[0].cells[1].width = 900; },
         L"Cell properties"},
        {"rule moved right and shaded",
         [&] { return NewCheckBoxField(doc, 0); },
         [&](InlineObject* o) {
             auto* r = static_cast<HorizontalRuleObject*>(o);
             r->alignment = 1;
             // The list gives alignment, width and shading in that order, and 50 is read as a
             // percentage.
             r->ruleWidth = 50;
             r->ruleFlags |= 0x02;
         },
         L"Right aligned, 50%, Shaded"},
        {"frame distances and position",
         [&] { return CreateFrameObject(doc, nullptr, kObjectInText, 0); },
         [&](InlineObject* o) {
             o->wrapDistances[0] = 100;
             o->flags |= 0x0002;
         },
         L"Distance from text, Horizontal position"},
        {"drop-down entries",
         [&] {
             auto* d = static_cast<DropDownObject*>(NewInlineObject(doc, kObjectDropDown, 0, kObjectInText));
             const wchar_t* entries[] = {L"one", L"two"};
             SetDropDownEntries(doc, d, entries, 2);
             return d;
         },
         [&](InlineObject* o) {
             const wchar_t* entries[] = {L"one", L"three"};
             // The count stays at two and only the second text differs, so the entries have to be
             // compared by content.
             SetDropDownEntries(doc, static_cast<DropDownObject*>(o), entries, 2);
         },
         L"List entries"},
        {"nothing of its own", [&] { return NewCheckBoxField(doc, 0); }, [](InlineObject*) {}, L"Changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InlineObject* older = c.make();
        ASSERT_NE(older, nullptr);
        InlineObject* newer = CopyInlineObject(doc, doc, older, 0);
        ASSERT_NE(newer, nullptr);
        // Only the copy changes, so the older object still holds the state to compare against.
        c.change(newer);
        EXPECT_EQ(Describe(doc, older, newer), c.expected);
        // Neither object was put into a story, so the test frees both itself.
        FreeInlineObject(doc, older);
        FreeInlineObject(doc, newer);
    }
    // Objects of different types list only the fallback text.
    InlineObject* rule = NewCheckBoxField(doc, 0);
    InlineObject* frame = CreateFrameObject(doc, nullptr, kObjectInText, 0);
    EXPECT_EQ(Describe(doc, rule, frame), L"Changed");
    FreeInlineObject(doc, rule);
    FreeInlineObject(doc, frame);
    FreeDocument(doc);
}

// Eight changes of one rule: the tooltip shows the six newest, each with
// its header line.
TEST(ObjectChangeDescriptions, TooltipShowsTheSixNewestChanges) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    Document* doc = NewDocument(nullptr, 0);
    const int author = AddAuthor(doc, L"Ann");
    auto* rule = NewCheckBoxField(doc, 0);
    for (int i = 0; i < 8; ++i) {
        Revision* change = NewRevision(doc, kRevisionObject, 1);
        ASSERT_NE(change, nullptr);
        // The copy must be taken before the width drops below, so that the revision holds the rule
        // as it was before this change.
        change->keptValue = CopyInlineObject(doc, doc, rule, 0);
        // Links to the revision the rule carried until now; it has to be read before the rule's
        // field takes the new index.
        change->olderRevision = GetObjectRevision(rule);
        change->author = author;
        change->time = 1700000000 + i;
        const int index = AddRevision(doc, change, doc->revisions.count, 0, 0);  // never shared
        ASSERT_GT(index, 0);
        *ObjectRevisionField(rule) = int16_t(index);
        // The expected texts put the starting width at 100, so the eight changes give 95, 90, 85
        // and so on down to 60.
        rule->ruleWidth = int16_t(rule->ruleWidth - 5);
    }
    // Without a buffer the call only returns the length needed.
    const int length = BuildObjectRevisionTooltip(doc, rule, nullptr, 0);
    ASSERT_GT(length, 0);
    std::wstring text(size_t(length) + 1, L'\0');
    EXPECT_EQ(BuildObjectRevisionTooltip(doc, rule, text.data(), length + 1), length);
    text.resize(wcslen(text.c_str()));
    int widths = 0;
    // Each listed change names one width, so the percent signs count the changes shown: 85, 80,
    // 75, 70, 65 and 60.
    for (size_t at = text.find(L'%'); at != std::wstring::npos; at = text.find(L'%', at + 1)) ++widths;
    EXPECT_EQ(widths, 6);
    EXPECT_NE(text.find(L"60%"), std::wstring::npos);  // the newest change's width
    EXPECT_EQ(text.find(L"90%"), std::wstring::npos);  // the oldest two are left out
    EXPECT_EQ(text.find(L"95%"), std::wstring::npos);
    wchar_t small[8];
    BuildObjectRevisionTooltip(doc, rule, small, 8);
    // Eight units hold four of text, three full stops and the terminator.
    EXPECT_STREQ(small + 4, L"...");
    FreeDocument(doc);
}
