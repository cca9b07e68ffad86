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
#include "tests/support/window_capture.h"
#include "test_locations.h"

namespace {

constexpr wchar_t kClientsKey[] = L"Software\\Clients\\Mail";

void SetMailProvider(const std::wstring& dll) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kClientsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (dll.empty()) {
        RegDeleteValueW(key, nullptr);
    } else {
        const std::wstring name = L"QlvTestMail";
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
        // The profile says a mail system is there, as a user's would.
        WriteProfileStringW(L"Mail", L"MAPI", L"1");
        record = qlv.Path(L"mapi.txt");
        SetEnvironmentVariableW(L"QLV_MAPI_RECORD", record.c_str());
    }
    void TearDown() override {
        SetMailProvider(L"");
        SetEnvironmentVariableW(L"QLV_MAPI_RECORD", nullptr);
        WriteProfileStringW(L"Mail", L"MAPI", nullptr);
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
    ProgramSession qlv;
    std::wstring record;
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
