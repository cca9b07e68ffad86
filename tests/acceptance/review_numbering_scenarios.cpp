// Numbered lists in the East Asian styles whose signs run out: the page
// and the copy another program reads number the items past the last sign
// in digits, as the format does, instead of starting the signs again.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"

TEST(AcceptanceNumbering, StemsAndBranchesGoOnInDigits) {
    // Twelve items numbered with the ten heavenly stems (format 30), then
    // fourteen with the twelve earthly branches (format 31).
    auto list = [](int id, int format, int items) {
        std::string table = "{\\list\\listtemplateid" + std::to_string(id) +
                            "{\\listlevel\\levelnfc" + std::to_string(format) +
                            "\\leveljc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
                            "\\listid" + std::to_string(id) + "}";
        std::string body;
        for (int i = 1; i <= items; ++i)
            body += "\\pard\\ls" + std::to_string(id) + "\\fi-360\\li720 Item " + std::to_string(i) + "\\par ";
        return std::make_pair(table, body);
    };
    const auto stems = list(1, 30, 12), branches = list(2, 31, 14);
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\*\\listtable" + stems.first +
                            branches.first + "}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}"
                            "{\\listoverride\\listid2\\ls2}}\\f0 " + stems.second + branches.second + "}";
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"signs.rtf", rtf));
    ASSERT_TRUE(qlv.Start(L"signs.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    std::wstring text;
    ASSERT_TRUE(CopyWholeText(qlv, &text));
    // The labels as the copy's RTF writes them for another program.
    const std::string copied = ClipboardRtf();
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = copied.find(what); at != std::string::npos; at = copied.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\\u30328"), 1u) << "the tenth stem";
    EXPECT_EQ(count("\\u20133"), 1u) << "the twelfth branch";
    // 11 and 12 of the stems, 13 and 14 of the branches.
    for (const char* label : {"11.\\tab", "12.\\tab", "13.\\tab", "14.\\tab"})
        EXPECT_EQ(count(label), 1u) << label;
    EXPECT_EQ(qlv.Quit(), 0u);
}
