// Sending the open document by mail as a user does: File > Send, the
// format dialog confirmed, and the mail system's answer. With the tests'
// Simple MAPI provider registered (tests/mail/mapi_provider.c, which
// records each call in a file) the document's copy goes as the message's
// attachment; with no mail system behind the system's MAPI the program
// says that the document could not be handed over.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/dialog_layout.h"
#include "tests/support/mail_profile.h"
#include "tests/support/window_capture.h"
#include "test_locations.h"

namespace {

constexpr wchar_t kClientsKey[] = L"Software\\Clients\\Mail";

// The default mail client's name as the prefix has it, to put back after.
std::wstring DefaultMailClient() {
    wchar_t name[256] = L"";
    DWORD size = sizeof name;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kClientsKey, nullptr, RRF_RT_REG_SZ, nullptr, name, &size) != ERROR_SUCCESS)
        return L"";
    return name;
}

void SetDefaultMailClient(const std::wstring& name) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kClientsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (name.empty())
        RegDeleteValueW(key, nullptr);
    else
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                       DWORD((name.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void SetMailProvider(const std::wstring& dll, const std::wstring& name = L"QlvTestMail") {
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kClientsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (dll.empty()) {
        RegDeleteValueW(key, nullptr);
    } else {
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                       DWORD((name.size() + 1) * sizeof(wchar_t)));
        HKEY client;
        if (RegCreateKeyExW(key, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &client, nullptr) ==
            ERROR_SUCCESS) {
            RegSetValueExW(client, L"DLLPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(dll.c_str()),
                           DWORD((dll.size() + 1) * sizeof(wchar_t)));
            RegCloseKey(client);
        }
    }
    RegCloseKey(key);
}

class AcceptanceMail : public ::testing::Test {
protected:
    void SetUp() override {
        defaultClient = DefaultMailClient();
        record = qlv.Path(L"mapi.txt");
        SetEnvironmentVariableW(L"QLV_MAPI_RECORD", record.c_str());
    }
    void TearDown() override {
        SetDefaultMailClient(defaultClient);
        SetEnvironmentVariableW(L"QLV_MAPI_RECORD", nullptr);
    }
    // File > Send, the format dialog confirmed with Enter.
    void Send() {
        qlv.Menu(L"&File", L"Sen&d...");
        HWND dialog = qlv.WaitForWindow(L"Send by Mail");
        ASSERT_NE(dialog, nullptr) << "File > Send opened no dialog";
        SetForegroundWindow(dialog);
        qlv.Press(VK_RETURN);
        ASSERT_TRUE(qlv.WaitGone(dialog));
    }
    // Each message box as it comes: its text, a picture of it, closed
    // with Enter; the texts one a line.
    std::wstring AnswerMessages(const wchar_t* picture) {
        std::wstring said;
        for (int box = 0; box < 3; ++box) {
            HWND front = qlv.WaitForWindow(L"", box ? 3000 : 20000);
            if (!front) break;
            said += qlv.LastMessage() + L"\n";
            SaveWindowAsPng(front, BuildOutputPath((picture + std::to_wstring(box) + L".png").c_str()));
            SetForegroundWindow(front);
            qlv.Press(VK_RETURN);
            EXPECT_TRUE(qlv.WaitGone(front));
        }
        return said;
    }
    // The profile says a mail system is there, as a user's would.
    MailProfileSaysMapi mapi;
    ProgramSession qlv;
    std::wstring record, defaultClient;
};

}  // namespace

TEST_F(AcceptanceMail, SendWithAndWithoutAMailSystem) {
    const std::string letter = "{\\rtf1\\ansi A letter to send.\\par}";
    ASSERT_TRUE(qlv.Put(L"letter.rtf", letter));
    SetMailProvider(WindowsPathOf(QLV_BUILD_DIR) + L"\\tests\\qlvtest_mapi.dll");
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());

    // With the mail system: logon, the compose dialog's send with the copy
    // of the file attached, logoff.
    Send();
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(record).find("logoff ") != std::string::npos; }))
        << "the mail system was not called: " << ReadBytes(record);
    const std::string calls = ReadBytes(record);
    EXPECT_NE(calls.find("send session=5e55"), std::string::npos) << calls;
    EXPECT_NE(calls.find(" name=letter."), std::string::npos) << calls;
    EXPECT_NE(calls.find(" bytes=" + std::to_string(letter.size()) + "\n"), std::string::npos) << calls;
    EXPECT_EQ(ReadBytes(record + L".bin"), letter);

    // Without one: the system's MAPI may say so in a box of its own; then
    // the program says that the message could not be sent. Each box is
    // closed with Enter as it comes.
    SetMailProvider(L"");
    DeleteFileW(record.c_str());
    Send();
    std::wstring said;
    for (int box = 0; box < 3 && said.empty(); ++box) {
        HWND front = qlv.WaitForWindow(L"");
        ASSERT_NE(front, nullptr) << "no message when no mail system answers";
        said = qlv.LastMessage();
        SaveWindowAsPng(front, BuildOutputPath((L"acceptance_mail_no_system_" + std::to_wstring(box) + L".png").c_str()));
        SetForegroundWindow(front);
        qlv.Press(VK_RETURN);
        EXPECT_TRUE(qlv.WaitGone(front));
    }
    std::printf("without a mail system the program said: %s\n", std::string(said.begin(), said.end()).c_str());
    EXPECT_NE(said.find(L"could not be"), std::wstring::npos) << "the program said nothing";
    EXPECT_EQ(qlv.FindProgramWindow(L""), nullptr) << "a box is left open";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// The system's own mail client of a fresh prefix hands a message on as a
// "mailto:" link and drops its attachments, answering success: the
// document would never go, so the program says that the message could not
// be sent, and no mail program is started with an empty message.
TEST_F(AcceptanceMail, SendThroughAMailClientThatDropsAttachments) {
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi A letter to send.\\par}"));
    SetMailProvider(L"C:\\windows\\system32\\winemapi.dll", L"Native Mail Client");
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    Send();
    const std::wstring said = AnswerMessages(L"acceptance_mail_attachments_dropped_");
    std::printf("with a mail client that drops attachments the program said: %s\n", Narrow(said).c_str());
    EXPECT_EQ(said, L"The message could not be sent.\n");
    EXPECT_EQ(qlv.FindProgramWindow(L""), nullptr) << "a box is left open";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// File > Send's buttons take clicks: Cancel closes the dialog and sends
// nothing, OK hands the document to the mail system (both ignored clicks,
// the format box above them taking them in the height of its list).
TEST_F(AcceptanceMail, SendDialogButtonsTakeClicks) {
    constexpr int kSendTemplate = 11020;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi A letter to send.\\par}"));
    SetMailProvider(WindowsPathOf(QLV_BUILD_DIR) + L"\\tests\\qlvtest_mapi.dll");
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        qlv.Menu(L"&File", L"Sen&d...");
        HWND dialog = qlv.WaitForWindow(L"Send by Mail");
        ASSERT_NE(dialog, nullptr);
        const POINT at = AimPoint(FindPlace(TemplateControlPlaces(dialog, kSendTemplate), button));
        ASSERT_GT(at.x, 0);
        qlv.Click(dialog, at.x, at.y);
        EXPECT_TRUE(qlv.WaitGone(dialog, 5000)) << "the click was ignored";
        if (qlv.FindProgramWindow(L"Send by Mail")) {
            qlv.Press(VK_ESCAPE);
            return;
        }
    }
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(record).find("logoff ") != std::string::npos; }))
        << "OK sent nothing: " << ReadBytes(record);
    // One message went: the one of OK, none of Cancel.
    const std::string calls = ReadBytes(record);
    EXPECT_EQ(calls.find("send "), calls.rfind("send ")) << calls;
    EXPECT_EQ(qlv.Quit(), 0u);
}
