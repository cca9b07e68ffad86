// Protected documents as a user meets them: each of the three kinds (a Word
// 97 document encrypted with RC4, a Word 6/95 document with the XOR
// obfuscation, a native document with a password for opening) is handed to
// the running program, which asks for the password in its own dialog; the
// scenario cancels, types wrong passwords and then the right one. A file
// protected in a way the program cannot read is refused with a message. What the
// program tells the user is read from the dialogs' titles and from the
// debug log, which keeps every message's text.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/protected_fixtures.h"
#include "tests/support/window_capture.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/support/word_xor_obfuscator.h"

namespace {

constexpr wchar_t kWrongPassword[] = L"The password is wrong. The document was not opened.";
constexpr wchar_t kFullAccess[] = L"The document is opened with full access.";

struct Protected {
    const wchar_t* name;
    const wchar_t* password;
    const wchar_t* dialogTitle;
    int tries;  // wrong entries the program takes before it gives up
    bool confirmsAccess;  // a message says the document is open with full access
};

class AcceptancePasswords : public ::testing::Test {
protected:
    // Hands the file to the running program; the second start waits for
    // the program to take it, so it is waited for only at the end.
    void Open(const Protected& p) {
        second = std::make_unique<RunningProgram>();
        ASSERT_TRUE(second->Start(qlv.Folder() + L"qlv.exe", L"\"" + qlv.Path(p.name) + L"\"", qlv.Folder()));
    }
    void HandedOver() {
        if (second) {
            EXPECT_NE(second->Wait(30000), DWORD(STILL_ACTIVE));
        }
        second.reset();
    }
    // The password dialog shows; the text is typed and confirmed, or the
    // dialog is cancelled (null).
    void Answer(const Protected& p, const wchar_t* text) {
        HWND dialog = qlv.WaitForWindow(p.dialogTitle);
        ASSERT_NE(dialog, nullptr) << "no password dialog \"" << Narrow(p.dialogTitle) << "\"";
        SetForegroundWindow(dialog);
        if (text) {
            qlv.Type(text);
            if (text == p.password)
                SaveWindowAsPng(dialog, BuildOutputPath((std::wstring(L"acceptance_password_dialog_") + p.name + L".png").c_str()));
            qlv.Press(VK_RETURN);
        } else {
            qlv.Press(VK_ESCAPE);
        }
        ASSERT_TRUE(qlv.WaitGone(dialog));
    }
    // A message box with the text (the one window in front of the frame);
    // closed with Enter.
    void Message(const wchar_t* text) {
        HWND box = qlv.WaitForWindow(L"");
        ASSERT_NE(box, nullptr) << "no message \"" << Narrow(text) << "\"";
        EXPECT_TRUE(WaitUntil([&] { return Log().find(std::wstring(L"Message: ") + text) != std::wstring::npos; }))
            << "the message said something else";
        SetForegroundWindow(box);
        qlv.Press(VK_RETURN);
        ASSERT_TRUE(qlv.WaitGone(box));
    }
    std::wstring Log() const { return qlv.Log(); }
    size_t Messages() const {
        const std::wstring log = Log();
        size_t n = 0;
        for (size_t at = log.find(L"Message: "); at != std::wstring::npos; at = log.find(L"Message: ", at + 1)) ++n;
        return n;
    }
    // What the program said, kept for a person to read.
    void TearDown() override { WriteBytes(BuildOutputPath(L"acceptance_passwords_log.txt"), Narrow(Log())); }
    bool DocumentOpen(const Protected& p) const { return qlv.Title().find(p.name) != std::wstring::npos; }

    ProgramSession qlv;
    std::unique_ptr<RunningProgram> second;
};

}  // namespace

TEST_F(AcceptancePasswords, RightWrongAndCancelForEveryKind) {
    // The Word fixtures are made from plain corpus documents; without the
    // corpus only the native one is tried.
    const std::wstring word97 = CorpusFile(L"doc/poi_footnote.doc"), word6 = CorpusFile(L"doc95/poi_Word6.doc");
    ASSERT_TRUE(qlv.Put(L"native.qld", ProtectedNativeDocument(L"The protected native document.", L"NativeOpen")));
    std::vector<Protected> kinds = {{L"native.qld", L"NativeOpen", L"Protected Document", 1, false}};
    if (!word97.empty() && !word6.empty()) {
        ASSERT_TRUE(WriteRc4WordCopy(word97, qlv.Path(L"rc4.doc"), L"Rc4Secret"));
        ASSERT_TRUE(WriteObfuscatedWordCopy(word6, qlv.Path(L"word6.doc"), "Xor6Secret", 0x5A, 0xC3));
        kinds.insert(kinds.begin(), {{L"rc4.doc", L"Rc4Secret", L"Password to Open", 3, true},
                                     {L"word6.doc", L"Xor6Secret", L"Password to Open", 3, true}});
    } else {
        std::printf("the corpus is not beside the checkout: the Word fixtures are left out\n");
    }
    ASSERT_TRUE(qlv.Start(L"/debug /N"));
    ASSERT_TRUE(qlv.WaitForFrame());
    for (const Protected& p : kinds) {
        SCOPED_TRACE(Narrow(p.name));
        // Cancel: nothing opens and, for Word documents, nothing is said.
        size_t before = Messages();
        Open(p);
        Answer(p, nullptr);
        if (p.tries == 1) Message(kWrongPassword);  // the native reader reports every refusal
        HandedOver();
        ASSERT_TRUE(qlv.Settle());
        EXPECT_FALSE(DocumentOpen(p)) << "opened without a password";
        if (p.tries > 1) {
            EXPECT_EQ(Messages(), before) << "a cancelled prompt showed a message";
        }

        // Wrong passwords, as many as the program takes, then its message.
        Open(p);
        for (int i = 0; i < p.tries; ++i) Answer(p, L"wrong");
        Message(kWrongPassword);
        HandedOver();
        ASSERT_TRUE(qlv.Settle());
        EXPECT_FALSE(DocumentOpen(p)) << "opened with a wrong password";

        // A wrong try, then the right one: the document opens.
        Open(p);
        if (p.tries > 1) Answer(p, L"wrong");
        Answer(p, p.password);
        if (p.confirmsAccess) Message(kFullAccess);
        HandedOver();
        ASSERT_TRUE(WaitUntil([&] { return DocumentOpen(p); })) << "the right password opened nothing";
        ASSERT_TRUE(qlv.WaitForView());
        EXPECT_TRUE(qlv.PageShows());
        SaveWindowAsPng(qlv.Frame(), BuildOutputPath((std::wstring(L"acceptance_password_") + p.name + L".png").c_str()));
        qlv.Press(VK_F4, kCtrl);
        EXPECT_TRUE(WaitUntil([&] { return !DocumentOpen(p); }));
        // No password reaches the log.
        EXPECT_EQ(Log().find(p.password), std::wstring::npos);
    }
    // A scheme the program cannot read is refused before any prompt.
    const std::wstring cryptoApi = CorpusFile(L"doc/john_2003-RC4-128bit-CryptoAPI.doc");
    if (!cryptoApi.empty()) {
        const Protected refused = {L"cryptoapi.doc", L"", L"", 0, false};
        ASSERT_TRUE(qlv.CopyIn(cryptoApi, refused.name));
        Open(refused);
        Message(L"This document is protected with a kind of encryption that this program cannot read.");
        HandedOver();
        ASSERT_TRUE(qlv.Settle());
        EXPECT_FALSE(DocumentOpen(refused));
        EXPECT_EQ(qlv.FindProgramWindow(L"Password to Open"), nullptr);
    }
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A Word document with a password for changing it, its prompt cancelled:
// the program says the document is opened read-only, and it is: a change
// tried asks for that password again, and cancelled leaves the text as it
// was.
TEST(AcceptancePasswordToChange, CancelledItOpensTheDocumentReadOnly) {
    const std::wstring plain = CorpusFile(L"doc/poi_simple.doc");
    if (plain.empty()) GTEST_SKIP() << "the corpus is not beside the checkout";
    ProgramSession qlv;
    ASSERT_TRUE(WriteDamagedWordCopy(plain, qlv.Path(L"reserved.doc"), SimpleDocumentModifyPassword(L"change")));
    ASSERT_TRUE(qlv.Start(L"/debug reserved.doc"));
    HWND prompt = qlv.WaitForWindow(L"Password to Change");
    ASSERT_NE(prompt, nullptr) << "no prompt for the password to change it";
    SetForegroundWindow(prompt);
    qlv.Press(VK_ESCAPE);
    ASSERT_TRUE(qlv.WaitGone(prompt));
    HWND found = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (found = qlv.FindProgramWindowOfClass(L"DVDIALOG")) != nullptr; }));
    wchar_t title[256] = L"";
    GetWindowTextW(found, title, 256);
    HWND box = qlv.WaitForWindow(title);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(qlv.LastMessage(), L"The document is opened read-only.");
    SetForegroundWindow(box);
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(box));
    ASSERT_TRUE(qlv.WaitForView());
    EXPECT_TRUE(qlv.PageShows());

    std::wstring before, after;
    ASSERT_TRUE(CopyWholeText(qlv, &before));
    ASSERT_FALSE(before.empty());
    // A change tried asks for the password; cancelled, the program says
    // the document can only be read, and nothing changes.
    qlv.Press('X');
    HWND ask = qlv.WaitForWindow(L"Protected Document");
    ASSERT_NE(ask, nullptr) << "no prompt when a change was tried";
    SetForegroundWindow(ask);
    qlv.Press(VK_ESCAPE);
    ASSERT_TRUE(qlv.WaitGone(ask));
    HWND refused = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (refused = qlv.FindProgramWindowOfClass(L"DVDIALOG")) != nullptr; }));
    EXPECT_NE(qlv.LastMessage().find(L"can only be read"), std::wstring::npos) << Narrow(qlv.LastMessage());
    SetForegroundWindow(refused);
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(refused));
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(CopyWholeText(qlv, &after));
    EXPECT_EQ(after, before) << "a document opened read-only was changed";
    EXPECT_EQ(qlv.Quit(), 0u) << "closing asked about changes";
}

// A native document with passwords for opening and for changing it, opened
// with the first alone: it reads, and the first change tried asks for the
// password for changing it. A wrong one says the document can only be read
// and changes nothing; the right one lets that change and every later one
// through without asking again.
TEST(AcceptancePasswordToChange, TheFirstChangeAsksForIt) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"guarded.qld", ProtectedNativeDocument(L"Guarded words.", L"OpenIt", L"ChangeIt")));
    ASSERT_TRUE(qlv.Start(L"/debug guarded.qld"));
    auto answer = [&](const wchar_t* text) {
        HWND prompt = qlv.WaitForWindow(L"Protected Document");
        ASSERT_NE(prompt, nullptr) << "no password prompt";
        SetForegroundWindow(prompt);
        qlv.Type(text);
        qlv.Press(VK_RETURN);
        ASSERT_TRUE(qlv.WaitGone(prompt));
    };
    answer(L"OpenIt");
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    std::wstring before, text;
    ASSERT_TRUE(CopyWholeText(qlv, &before));
    ASSERT_NE(before.find(L"Guarded words."), std::wstring::npos);

    // A wrong password: the message, and the text as it was.
    qlv.Press('X');
    answer(L"wrong");
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = qlv.FindProgramWindowOfClass(L"DVDIALOG")) != nullptr; }));
    EXPECT_TRUE(WaitUntil([&] { return qlv.LastMessage().find(L"can only be read") != std::wstring::npos; }))
        << Narrow(qlv.LastMessage());
    SetForegroundWindow(box);
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(box));
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(CopyWholeText(qlv, &text));
    EXPECT_EQ(text, before) << "a refused change went through";

    // The right one: the change tried, and the next without a prompt.
    qlv.Press('Y');
    answer(L"ChangeIt");
    ASSERT_TRUE(qlv.Settle());
    qlv.Press('Z');
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(qlv.FindProgramWindow(L"Protected Document"), nullptr) << "asked again after full access";
    ASSERT_TRUE(CopyWholeText(qlv, &text));
    EXPECT_NE(text.find(L"yzGuarded words."), std::wstring::npos) << Narrow(text);
    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
}
