// A Word 95 document protected for forms: the viewer keeps no form lock of
// its own, so clicks place the caret anywhere in the text and typing goes
// in; only a file that is read-only on disk refuses the typing.
#include <gtest/gtest.h>

#include "base/compound_stream.h"
#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/support/word_test_files.h"

TEST(AcceptanceFormProtected, ClicksPlaceTheCaretAndOnlyAReadOnlyFileRefusesTyping) {
    const std::wstring source = CorpusFile(L"doc95/poi_Bug50955.doc");
    if (source.empty()) GTEST_SKIP() << "corpus not present";
    // The Word 95 document with its settings' protection for forms set
    // (fProtEnabled, bit 1 of the settings' byte 7).
    uint32_t settings = 0;
    uint8_t byte7 = 0;
    {
        WordTestFile word;
        ASSERT_EQ(word.Open(source), 1) << word.failure;
        ASSERT_EQ(word.version, 7);
        settings = word.fib->GetTableOffset(kFibDop);
        ASSERT_GE(word.fib->GetTableLength(kFibDop), 8u);
        ASSERT_EQ(word.table->Seek(int32_t(settings + 7), 0), int32_t(settings + 7));
        ASSERT_EQ(word.table->Read(&byte7, 1), 1u);
    }
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only file" : "writable file");
        ProgramSession qlv;
        ASSERT_TRUE(WriteDamagedWordCopy(source, qlv.Path(L"forms.doc"), {{L"WordDocument", settings + 7, {uint8_t(byte7 | 2)}}}));
        ASSERT_TRUE(SetFileAttributesW(qlv.Path(L"forms.doc").c_str(),
                                       readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL));
        ASSERT_TRUE(qlv.Start(L"forms.doc"));
        ASSERT_TRUE(qlv.WaitForView());
        HWND view = qlv.View();
        RECT client;
        GetClientRect(view, &client);
        // Clicks down the page, each on a line of text: the caret goes to
        // that line, at the click or at the end of a shorter line.
        RECT caret = ViewCaret(view);
        for (int k = 1; k <= 3; ++k) {
            const int x = int(client.right) * (k + 1) / 6, y = int(client.bottom) * (k + 1) / 5;
            qlv.Click(view, x, y);
            ASSERT_TRUE(qlv.Settle());
            const RECT before = caret;
            caret = ViewCaret(view);
            ASSERT_GT(caret.bottom, caret.top) << "no caret after click " << k;
            EXPECT_NE(caret.top, before.top) << "the caret stayed where it was: click " << k;
            EXPECT_LE(caret.left, x + 12) << "click " << k;
            EXPECT_LE(caret.top, y) << "click " << k;
            EXPECT_GE(caret.bottom, y) << "click " << k;
        }
        qlv.Type(L"xyz");
        ASSERT_TRUE(qlv.Settle());
        const RECT typed = ViewCaret(view);
        // Typed letters move the caret on along its line or, where the word
        // wraps, down: by less than the letters' width in a justified line,
        // whose spaces shrink to make room for them.
        if (readOnly) {
            EXPECT_TRUE(typed.left == caret.left && typed.top == caret.top) << "typing changed a read-only file's text";
        } else {
            EXPECT_TRUE(typed.top > caret.top || (typed.top == caret.top && typed.left > caret.left))
                << "typing did not go into the text: the caret went from " << caret.left << "," << caret.top
                << " to " << typed.left << "," << typed.top;
        }
        // The changed document asks before it goes; Yes closes it unsaved.
        if (!readOnly) {
            qlv.Press(VK_F4, kAlt);
            HWND question = qlv.WaitForWindow(L"");
            ASSERT_NE(question, nullptr) << "no question about the changed document";
            SetForegroundWindow(question);
            qlv.Press('Y');
            EXPECT_EQ(qlv.WaitForExit(), 0u);
        } else {
            EXPECT_EQ(qlv.Quit(), 0u);
        }
    }
}
