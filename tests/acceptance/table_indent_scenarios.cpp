// A Word file (written by another program) whose table stands indented
// from the margin, opened in the program and copied: the RTF another
// program gets puts the rows where the file does, not at the margin.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_locations.h"
#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/copy_steps.h"
#include "tests/support/test_paths.h"

namespace {

// The numbers after each \trleft of the copied RTF.
std::vector<int> RowLefts(const std::string& rtf) {
    std::vector<int> lefts;
    for (size_t at = rtf.find("\\trleft"); at != std::string::npos; at = rtf.find("\\trleft", at + 1))
        lefts.push_back(std::atoi(rtf.c_str() + at + 7));
    return lefts;
}

}  // namespace

TEST(AcceptanceReaders, WordTableIndentedFromTheMarginKeepsItsIndent) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.CopyIn(WindowsPathOf(QLV_TEST_DATA) + L"\\readers\\indented-table.doc", L"indented.doc"));
    ASSERT_TRUE(qlv.Start(L"indented.doc"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(CopyWholeDocument(qlv));
    const std::wstring text = ClipboardText();
    EXPECT_NE(text.find(L"Indented one inch"), std::wstring::npos);
    const std::string rtf = ClipboardRtf();
    const std::vector<int> lefts = RowLefts(rtf);
    ASSERT_GE(lefts.size(), 2u) << rtf.substr(0, 3000);  // each row says it (twice, as Word writes it)
    // The file's rows start 2659 twips right of the margin (less half their
    // left line), where the reference renderer draws them too.
    for (int left : lefts) EXPECT_NEAR(2659, left, 20);
    EXPECT_EQ(qlv.Quit(), 0u);
}
