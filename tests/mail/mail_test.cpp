// Sending documents by mail through the system's Simple MAPI, with a
// provider of the tests' own (mapi_provider.c) registered in the prefix:
// it records each message (subject, note, recipients, attachment path,
// name and bytes) and answers success, failure or cancel as told.
#include <gtest/gtest.h>

#include <windows.h>
#include <mapi.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "ole/mail.h"
#include "base/paths.h"
#include "view/document_life.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/settings.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/docdlg_shipped_dialogs.h"
#include "tests/support/mail_profile.h"
#include "tests/support/scratch_files.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

std::vector<uint32_t> gBoxes;

int RecordBox(uint32_t textId) {
    gBoxes.push_back(textId);
    return IDOK;
}

void SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
    RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   DWORD((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
}

std::wstring Text(uint32_t id) {
    wchar_t text[512] = L"";
    GetLanguageString(id, text, 512);
    return text;
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += char(c);
    return out;
}

// The temporary files the send command made ("SND" names).
int CountSendFiles() {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((std::wstring(folder) + L"SND*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    do ++n;
    while (FindNextFileW(h, &found));
    FindClose(h);
    return n;
}

class Mail : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PrepareShippedDialogs(), 1);
        // The system's MAPI hands everything to the registered provider.
        SetText(HKEY_LOCAL_MACHINE, L"Software\\Clients\\Mail", nullptr, L"QlvTestMail");
        SetText(HKEY_LOCAL_MACHINE, L"Software\\Clients\\Mail\\QlvTestMail", L"DLLPath",
                TestProgramFolder() + L"qlvtest_mapi.dll");
        profile = std::make_unique<MailProfileSaysMapi>();
        ASSERT_EQ(IsMapiEnabled(), 1);
        record = scratch.File(L"mapi.txt");
        SetEnvironmentVariableW(L"QLV_MAPI_RECORD", record.c_str());
        gBoxes.clear();
        SetMessageHook(RecordBox);
        doc = NewDocument(nullptr, 0);
        source = scratch.File(L"report.qld");
        ASSERT_TRUE(WriteBytes(source, std::string("MV\0\xFF\x01\0\x0E\0\0\0\x01\0 the report's bytes", 31)));
        wcscpy(doc->fileName, source.c_str());
        sendFilesBefore = CountSendFiles();
    }
    void TearDown() override {
        SetMessageHook(nullptr);
        for (const wchar_t* v : {L"QLV_MAPI_RECORD", L"QLV_MAPI_LOGON", L"QLV_MAPI_SEND", L"QLV_MAPI_LOGOFF"})
            SetEnvironmentVariableW(v, nullptr);
        profile.reset();  // the profile's value as it was, for later tests in this prefix
        IsMapiEnabled();
        FreeDocument(doc);
        EXPECT_EQ(CountSendFiles(), sendFilesBefore) << "a temporary attachment stayed";
    }
    std::string Record() { return PathPresent(record) ? ReadBytes(record) : ""; }
    std::string Attachment() { return ReadBytes(record + L".bin"); }

    ScratchFolder scratch;
    std::wstring record, source;
    Document* doc = nullptr;
    int sendFilesBefore = 0;
    std::unique_ptr<MailProfileSaysMapi> profile;
};

}  // namespace

// The send command in each of the formats the dialog offers: the copy of
// the document's file is the one attachment, named by the format, and the
// mail program's compose dialog opens with the format's note.
TEST_F(Mail, TheSendCommandAttachesACopyOfTheDocument) {
    const struct {
        int row;
        const char* name;
        uint32_t note;
    } cases[] = {{1, "report.doc", 19289}, {0, "report.qld", 19211}, {3, "report.doc", 19289}};
    for (const auto& c : cases) {
        DeleteFileW(record.c_str());
        DialogDriver d;
        d.Then([&](HWND w) {
            EXPECT_EQ(SendDialogControlMessage(w, kSendFormatComboId, 1257, 0, 0), 4);
            SendDialogControlMessage(w, kSendFormatComboId, 1242, WPARAM(c.row), 0);
            DialogDriver::Command(w, IDOK);
        });
        EXPECT_EQ(d.Run([&] { return RunSendCommand(nullptr, doc, nullptr, nullptr); }), 1) << c.row;
        const std::string text = Record();
        SCOPED_TRACE(text);
        // Logged on with the logon dialog, sent through the compose dialog,
        // logged off with the same session.
        EXPECT_EQ(text.find("logon profile=(null) password=(null) flags=1 answer=0\n"), 0u);
        EXPECT_NE(text.find("send session=5e55 window=0 flags=9 answer=0\n"), std::string::npos);
        EXPECT_NE(text.find("subject=\nnote=" + Narrow(Text(c.note)) + "\noriginator=1\n"), std::string::npos);
        EXPECT_EQ(text.find("recipient"), std::string::npos);
        const size_t file = text.find("file position=-1 path=");
        ASSERT_NE(file, std::string::npos);
        EXPECT_NE(text.find("\\SND", file), std::string::npos);
        EXPECT_NE(text.find(std::string(" name=") + c.name + " type=0 bytes=31\n", file), std::string::npos);
        EXPECT_NE(text.find("logoff session=5e55 answer=0\n"), std::string::npos);
        EXPECT_EQ(Attachment(), ReadBytes(source));
        EXPECT_TRUE(gBoxes.empty());
    }
    // Cancel sends nothing.
    DeleteFileW(record.c_str());
    DialogDriver d;
    d.Then([](HWND w) { DialogDriver::Command(w, IDCANCEL); });
    EXPECT_EQ(d.Run([&] { return RunSendCommand(nullptr, doc, nullptr, nullptr); }), 0);
    EXPECT_EQ(Record(), "");
}

// Cancel, refusals and errors of the mail system, each with the boxes the
// user sees; the temporary attachment goes in every case.
TEST_F(Mail, AnswersOfTheMailSystem) {
    const struct {
        const char* name;
        const wchar_t *logon, *send, *logoff;
        int result;
        std::vector<uint32_t> boxes;
        bool sent;
    } cases[] = {
        {"logon cancelled", L"abort", nullptr, nullptr, 0, {}, false},
        {"logon refused", L"fail", nullptr, nullptr, 0, {19209}, false},
        {"compose dialog cancelled", nullptr, L"abort", nullptr, 1, {}, true},
        {"send failed", nullptr, L"fail", nullptr, 1, {0}, true},
        {"logoff failed", nullptr, nullptr, L"fail", 1, {19210}, true},
    };
    for (const auto& c : cases) {
        DeleteFileW(record.c_str());
        gBoxes.clear();
        SetEnvironmentVariableW(L"QLV_MAPI_LOGON", c.logon);
        SetEnvironmentVariableW(L"QLV_MAPI_SEND", c.send);
        SetEnvironmentVariableW(L"QLV_MAPI_LOGOFF", c.logoff);
        wchar_t path[MAX_PATH];
        ASSERT_TRUE(MakeTempFileName(L"SND", path));
        ASSERT_TRUE(WriteBytes(path, "attached"));
        EXPECT_EQ(SendDocumentByMail(nullptr, kSendHtml, path, L"page.htm"), c.result) << c.name;
        EXPECT_EQ(gBoxes, c.boxes) << c.name;
        EXPECT_EQ(Record().find("send ") != std::string::npos, c.sent) << c.name;
        EXPECT_FALSE(PathPresent(path)) << c.name;
    }
    // The send error's text carries the error number.
    SetEnvironmentVariableW(L"QLV_MAPI_SEND", L"fail");
    SetEnvironmentVariableW(L"QLV_MAPI_LOGON", nullptr);
    SetEnvironmentVariableW(L"QLV_MAPI_LOGOFF", nullptr);
    SetMessageHook(nullptr);
    SetMessagesQuiet(true);
    const std::wstring log = scratch.File(L"log.txt");
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(MakeTempFileName(L"SND", path));
    EXPECT_EQ(SendDocumentByMail(nullptr, kSendHtml, path, L"page.htm"), 1);
    SetMessagesQuiet(false);
    SetMessageHook(RecordBox);
    EXPECT_NE(Record().find("note=" + Narrow(Text(19212)) + "\n"), std::string::npos);
}

// Recipients given: their classes in order To, Cc, Bcc, no compose dialog
// and no note; an unknown recipient with a registered mail command naming
// one known mail program gives a further hint.
TEST_F(Mail, RecipientsAndTheUnknownRecipientHint) {
    MapiSession session = 0;
    ASSERT_EQ(MapiLogon(&session), 1);
    SendMailWithAttachment(nullptr, L"", L"cc@example.org", nullptr, source.c_str(), L"r.qld", L"Subject \u00e4",
                           &session, nullptr, kSendNative);
    std::string text = Record();
    EXPECT_NE(text.find("send session=5e55 window=0 flags=1 answer=0\nsubject=Subject \xe4\nnote=(null)\n"
                        "originator=1\nrecipient class=2 name=cc@example.org\nfile "),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("class=1"), std::string::npos);

    DeleteFileW(record.c_str());
    SetText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\MailTo\\Shell\\Open\\Command", nullptr,
            L"\"C:\\Program Files\\Mail\\MSIMN.EXE\" /mailurl:%1");
    SetEnvironmentVariableW(L"QLV_MAPI_SEND", L"14");
    SendMailWithAttachment(nullptr, L"Ann [ann@example.org]", L"Bob", L"Cy", source.c_str(), L"r.qld", nullptr,
                           &session, nullptr, kSendNative);
    text = Record();
    EXPECT_NE(text.find("recipient class=1 name=Ann [ann@example.org]\nrecipient class=2 name=Bob\n"
                        "recipient class=3 name=Cy\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(gBoxes, (std::vector<uint32_t>{0, 19206}));
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\MailTo");
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\MailTo");
    EXPECT_EQ(MapiLogoff(&session), 1);
    EXPECT_EQ(session, 0u);
    EXPECT_EQ(MapiLogoff(&session), 0);  // no session: nothing to close

    // Without the profile's mail system nothing is loaded or sent.
    WriteProfileStringW(L"Mail", L"MAPI", L"0");
    EXPECT_EQ(IsMapiEnabled(), 0);
    EXPECT_EQ(GetMapiEnabled(), 0);
    DeleteFileW(record.c_str());
    EXPECT_EQ(MapiLogon(&session), 0);
    SendMailWithAttachment(nullptr, nullptr, nullptr, nullptr, source.c_str(), L"r.qld", nullptr, &session, nullptr,
                           0);
    EXPECT_EQ(Record(), "");
}

// The attachment's name and the format of a file; a document never saved
// sends a missing attachment under its untitled name.
TEST_F(Mail, NamesAndFormats) {
    wchar_t name[262];
    EXPECT_STREQ(MakeAttachmentName(doc, nullptr, kSendHtml, name), L"report.htm");
    EXPECT_STREQ(MakeAttachmentName(doc, nullptr, kSendText, name), L"report.txt");
    EXPECT_STREQ(MakeAttachmentName(doc, nullptr, kSendOther, name), L"report");
    EXPECT_STREQ(MakeAttachmentName(doc, L"C:\\x\\given.name.rtf", kSendHtml, name), L"given.name.rtf");
    Document* untitled = NewDocument(nullptr, 0);
    untitled->untitledNumber = 3;
    EXPECT_EQ(std::wstring(MakeAttachmentName(untitled, nullptr, kSendWord2, name)), Text(16145) + L" 3.doc");

    const std::wstring page = scratch.File(L"page.HTML");
    ASSERT_TRUE(WriteBytes(page, "<html>"));
    const struct {
        const std::wstring path;
        const wchar_t* name;
        int type;
    } probes[] = {
        {source, L"report.qld", kSendNative}, {page, L"page.HTML", kSendHtml}, {page, L"a.htm", kSendHtml},
        {page, L".htm", kSendHtml},          {page, L"htm", kSendOther}, {page, L"a.txt", kSendOther},    {scratch.File(L"none"), L"", kSendOther},
    };
    for (const auto& p : probes) EXPECT_EQ(ProbeSendType(p.path.c_str(), p.name), p.type) << p.name;
    wchar_t note[400];
    EXPECT_EQ(GetMailNoteText(kSendText, note, 400), 0);
    EXPECT_GT(GetMailNoteText(kSendWord3, note, 400), 0);

    DialogDriver d;
    d.Then([](HWND w) {
        EXPECT_TRUE(SaveDialogPng(w, L"mail_send_dialog.png"));
        DialogDriver::Command(w, IDOK);
    });
    // The file is missing: the mail system says so; the message went.
    EXPECT_EQ(d.Run([&] { return RunSendCommand(nullptr, untitled, nullptr, nullptr); }), 1);
    const std::string text = Record();
    EXPECT_NE(text.find(" name=" + Narrow(Text(16145)) + " 3.qld type=0 bytes=-1\n"), std::string::npos) << text;
    FreeDocument(untitled);
}
