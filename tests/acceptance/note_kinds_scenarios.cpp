// A document with a footnote and an endnote, opened in the program: the
// marks that another program gets with the copied text are numbered each in
// its own kind ("1" for the footnote, "i" for the endnote, as the file asks),
// and the RTF it gets keeps the endnote an endnote.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/copy_steps.h"

TEST(AcceptanceReaders, FootnotesAndEndnotesNumberEachInTheirOwnKind) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"notes.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\aenddoc\\aftnnrlc"
                        "\\pard Opening{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} Foot words}"
                        " middle{\\super\\chftn}{\\footnote\\ftnalt\\pard{\\super\\chftn} End words} closing.\\par}"));
    ASSERT_TRUE(qlv.Start(L"notes.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(CopyWholeDocument(qlv));
    const std::wstring text = ClipboardText();
    EXPECT_NE(text.find(L"Opening1 middlei closing"), std::wstring::npos)
        << "copied: " << std::string(text.begin(), text.end());
    const std::string rtf = ClipboardRtf();
    EXPECT_NE(rtf.find("\\ftnalt"), std::string::npos) << "the endnote goes to another program as an endnote";
    EXPECT_EQ(qlv.Quit(), 0u);
}
