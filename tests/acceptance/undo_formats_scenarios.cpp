// Edits in documents of every format the program reads, undone and redone
// to the end of their chains: the whole text a user copies afterwards is
// the text as it was, then the edited text again. The edits grow a short
// paragraph past the room it was read with and shrink it back, at the
// start and at the end of the document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/test_paths.h"

namespace {

size_t FirstDifference(const std::wstring& a, const std::wstring& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

}  // namespace

TEST(AcceptanceUndoAcrossFormats, EditsUndoneAndRedoneGiveBackEachText) {
    const std::vector<const wchar_t*> files = {
        L"doc\\poi_simple-table.doc", L"doc95\\poi_Bug50955.doc",   L"rtf\\tika_testRTFVarious.rtf",
        L"html\\tika_tika434.html",   L"odt\\tika_testODFwithOOo3.odt", L"txt\\gen_utf8_bom.txt",
    };
    if (CorpusFile(files[0]).empty()) GTEST_SKIP() << "corpus not present";
    for (const wchar_t* file : files) {
        SCOPED_TRACE(Narrow(file));
        const std::wstring source = CorpusFile(file);
        ASSERT_FALSE(source.empty());
        const std::wstring name = L"document" + std::wstring(wcsrchr(file, L'.'));
        ProgramSession qlv;
        ASSERT_TRUE(qlv.CopyIn(source, name));
        ASSERT_TRUE(SetFileAttributesW(qlv.Path(name).c_str(), FILE_ATTRIBUTE_NORMAL));  // the corpus is read-only
        ASSERT_TRUE(qlv.Start(L"/debug " + name));  // the log names the questions
        ASSERT_TRUE(qlv.WaitForView());
        std::wstring original, edited, undone, redone;
        ASSERT_TRUE(CopyWholeText(qlv, &original));
        ASSERT_FALSE(original.empty());

        qlv.Type(L"Growing ");
        for (int i = 0; i < 7; ++i) qlv.Press(VK_BACK);
        qlv.Press(VK_RETURN);
        qlv.Type(L"second");
        qlv.Press(VK_DELETE);
        qlv.Press(VK_END, kCtrl);
        qlv.Type(L" end");
        qlv.Press(VK_BACK);
        ASSERT_TRUE(qlv.Settle(60000));
        ASSERT_TRUE(CopyWholeText(qlv, &edited));
        ASSERT_NE(edited, original) << "the edits changed nothing";

        for (int i = 0; i < 25; ++i) qlv.Press('Z', kCtrl);
        ASSERT_TRUE(qlv.Settle(60000));
        ASSERT_TRUE(CopyWholeText(qlv, &undone));
        EXPECT_TRUE(undone == original) << "undo left the text changed from unit " << FirstDifference(undone, original)
                                        << " (" << undone.size() << " units, not " << original.size() << ")";

        for (int i = 0; i < 25; ++i) qlv.Press('Y', kCtrl);
        ASSERT_TRUE(qlv.Settle(60000));
        ASSERT_TRUE(CopyWholeText(qlv, &redone));
        EXPECT_TRUE(redone == edited) << "redo did not give the edits back from unit " << FirstDifference(redone, edited)
                                      << " (" << redone.size() << " units, not " << edited.size() << ")";

        // Closing: Yes drops the changes, No leaves nothing on the clipboard.
        qlv.Press(VK_F4, kAlt);
        EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
    }
}
