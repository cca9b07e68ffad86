// Name tables: names kept in case-folded order with their occurrences,
// once per story and page when asked, thinned to one a page and sorted by
// page; paragraph lists remember the paragraph before each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "view/name_table.h"

TEST(IndexNameTables, NamesInOrderWithTheirOccurrences) {
    NameTable t;
    ASSERT_EQ(InitNameTable(&t, kNamesIndexEntries | kNamesOncePerStoryPage), 1);
    Story a{}, b{};
    // A name used three times on one page of one story has one occurrence.
    for (int offset : {1, 9, 20}) ASSERT_EQ(AddNameOccurrence(&t, L"Gamma", &a, nullptr, offset, 3), 1);
    ASSERT_EQ(AddNameOccurrence(&t, L"gamma", &b, nullptr, 4, 3), 1);  // another story
    ASSERT_EQ(AddNameOccurrence(&t, L"alpha", &a, nullptr, 0, 7), 1);
    ASSERT_EQ(AddNameOccurrence(&t, L"Beta", &a, nullptr, 0, 2), 1);
    ASSERT_EQ(t.count, 3);
    EXPECT_STREQ(t.entries[0].name, L"alpha");
    EXPECT_STREQ(t.entries[1].name, L"Beta");
    EXPECT_STREQ(t.entries[2].name, L"Gamma");
    EXPECT_EQ(t.entries[2].count, 2);
    EXPECT_EQ(FindNameEntry(&t, L"BETA", nullptr), 1);
    int place = -1;
    EXPECT_EQ(FindNameEntry(&t, L"delta", &place), -1);
    EXPECT_EQ(place, 2);  // between Beta and Gamma
    // Growing past the first arrays keeps everything.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(AddNameOccurrence(&t, (L"n" + std::to_wstring(i)).c_str(), &a, nullptr, i, 40 - i % 5), 1);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(AddNameOccurrence(&t, L"alpha", &b, nullptr, i, 30 - i % 4), 1);
    ASSERT_EQ(t.count, 43);
    for (int i = 1; i < t.count; ++i) EXPECT_LT(_wcsicmp(t.entries[i - 1].name, t.entries[i].name), 0) << i;

    SortOccurrencesByPage(&t);
    const CollectedName& alpha = t.entries[0];
    std::vector<int> pages;
    for (int i = 0; i < alpha.count; ++i) pages.push_back(alpha.occurrences[i].page);
    EXPECT_EQ(pages, (std::vector<int>{7, 27, 28, 29, 30})) << "one a page, in page order";
    FreeNameTable(&t);
    EXPECT_EQ(t.count, 0);
}

TEST(IndexNameTables, ParagraphListsRememberThePreviousParagraph) {
    Document* doc = NewDocument(nullptr, 0);
    Paragraph* one = AppendTestParagraph(doc, &doc->body, Units(L"one"));
    Paragraph* two = AppendTestParagraph(doc, &doc->body, Units(L"two"));
    ParagraphList list;
    ASSERT_EQ(InitParagraphList(&list), 1);
    for (int i = 0; i < 25; ++i) ASSERT_EQ(AddParagraphToList(&list, &doc->body, i % 2 ? two : one), 1);
    ASSERT_EQ(list.count, 25);
    EXPECT_EQ(list.items[1].paragraph, two);
    EXPECT_EQ(list.items[1].before, one);
    EXPECT_EQ(list.items[24].paragraph, one);
    FreePoolHolder(&list);
    FreeDocument(doc);
}
