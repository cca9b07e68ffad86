/*
 * Parses typed page ranges into the list that hangs on the print settings and writes that list
 * back as text. The last page is set before parsing because open ranges end there, and the list is
 * freed after each use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/print_document.h"
#include "printing/print_page_ranges.h"

namespace {

// Flattens the linked list into pairs, in list order, for one comparison.
std::vector<std::pair<int, int>> Nodes(const PrintSettings& s) {
    std::vector<std::pair<int, int>> out;
    for (const PageRange* r = s.pageList; r; r = r->next) out.push_back({r->first, r->last});
    return out;
}

TEST(PrintPageRanges, ParsedFromTheTypedText) {
    struct Case {
        const wchar_t* text;
        std::vector<std::pair<int, int>> nodes;
    } cases[] = {
        {L"1-3, 5, 9-", {{1, 3}, {5, 5}, {9, 12}}},
        {L"1-3, 5,", {{1, 3}, {5, 5}}},
        {L"7-", {{7, 12}}},
        {L"-4", {{1, 4}}},
        {L"9-2", {{9, 9}}},
        {L"5 - 7", {{5, 5}, {7, 7}}},
        {L"", {}},
        {L"pages 2 and 4", {{2, 2}, {4, 4}}},
        {L"3\t-6", {{3, 6}}},
    };
    for (const Case& c : cases) {
        PrintSettings s = {};
        // Closes open ranges: "9-" becomes 9 to 12. A backward range such as "9-2" keeps its first
        // page only.
        s.lastPage = 12;
        ParsePageRanges(&s, c.text);
        EXPECT_EQ(Nodes(s), c.nodes) << std::wstring(c.text).size();
        FreePageRanges(&s);
    }
}

TEST(PrintPageRanges, WrittenBackWithATrailingComma) {
    PrintSettings s = {};
    s.lastPage = 12;
    ParsePageRanges(&s, L"1-3,5, 9-");
    wchar_t text[64];
    FormatPageRanges(&s, text, 64);
    // The open range comes back with its end written out.
    EXPECT_STREQ(text, L"1-3, 5, 9-12, ");
    // Parsing again replaces the old list.
    ParsePageRanges(&s, L"2");
    FormatPageRanges(&s, text, 64);
    EXPECT_STREQ(text, L"2, ");
    FreePageRanges(&s);
}

}  // namespace
