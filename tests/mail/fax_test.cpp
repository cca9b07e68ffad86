// Faxes: the recipient dialog, the DDE conversations with a fax program and
// the filling in of its send window (fax_program.exe stands in for both),
// and whole fax jobs on fax printers of the test prefix, whose printed job
// carries the command text that the recipient fields make.
#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "graphics/printer_devices.h"
#include "printing/print_document.h"
#include "ole/fax_drivers.h"
#include "ole/fax_sending.h"
#include "shell/dde_server.h"
#include "view/document_life.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/docdlg_shipped_dialogs.h"
#include "tests/support/merge_fixtures.h"
#include "tests/support/printable_documents.h"
#include "tests/support/scratch_files.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "datasources/data_source.h"
#include "docstruct/document_data_source.h"
#include "view/view_cursor.h"

namespace {

std::vector<uint32_t> gBoxes;

int RecordBox(uint32_t textId) {
    gBoxes.push_back(textId);
    return IDOK;
}

// A fax program of the tests' own, started for one test and waited for.
class FakeFaxProgram {
public:
    bool Start(const std::wstring& arguments) {
        static int serial = 0;
        const std::wstring readyName = L"qlvtest-fax-ready-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                       std::to_wstring(++serial);
        ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
        std::wstring line = L"\"" + TestProgramFolder() + L"fax_program.exe\" " + readyName + L" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return false;
        return WaitForSingleObject(ready, 15000) == WAIT_OBJECT_0;
    }
    bool Running() { return process.hProcess && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT; }
    bool WaitForExit() { return process.hProcess && WaitForSingleObject(process.hProcess, 15000) == WAIT_OBJECT_0; }
    ~FakeFaxProgram() {
        if (Running()) TerminateProcess(process.hProcess, 9);
        if (process.hProcess) CloseHandle(process.hProcess);
        if (process.hThread) CloseHandle(process.hThread);
        if (ready) CloseHandle(ready);
    }

private:
    PROCESS_INFORMATION process{};
    HANDLE ready = nullptr;
};

std::string Text(const std::wstring& path) { return PathPresent(path) ? ReadBytes(path) : ""; }

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// The printers a test added: they go when the test ends, so that a later
// test program in the same prefix sees only the prefix's own printers.
std::vector<std::wstring> gAddedPrinters;

void RemoveAddedPrinters() {
    for (const std::wstring& name : gAddedPrinters) {
        PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &printer, &access)) continue;
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
    gAddedPrinters.clear();
}

// A printer of the test prefix named for a fax driver, printing into a file.
std::wstring FaxPrinter(const wchar_t* name) {
    const std::wstring port = BuildOutputPath((std::wstring(name) + L".prn").c_str());
    HANDLE existing = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(name), &existing, nullptr)) {
        PRINTER_INFO_2W info{};
        info.pPrinterName = const_cast<wchar_t*>(name);
        info.pPortName = const_cast<wchar_t*>(port.c_str());
        info.pDriverName = const_cast<wchar_t*>(L"Wine PostScript Driver");
        info.pPrintProcessor = const_cast<wchar_t*>(L"winprint");
        info.pDatatype = const_cast<wchar_t*>(L"RAW");
        info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
        HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
        if (!printer) return L"";
        ClosePrinter(printer);
        gAddedPrinters.push_back(name);
    } else {
        ClosePrinter(existing);
    }
    return port;
}

class Fax : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PrepareShippedDialogs(), 1);
        if (!DdeInstanceId()) {
            ASSERT_EQ(StartDdeServer(), 1);
        }
        SetFaxProgramSwitch(1);
        gBoxes.clear();
        SetMessageHook(RecordBox);
        log = scratch.File(L"fax.log");
        doc = LoadNativeDocument(scratch.File(L"fax.qld"), {TextParagraph(TextUnits(L"A fax page"))});
        ASSERT_NE(doc, nullptr);
        set = EnsureFaxRecipientSet(doc);
        ASSERT_NE(set, nullptr);
        const wchar_t* values[6] = {L"030 1234", L"", L"9:5", L"Meyer", L"13.12.2026", L"ACME"};
        for (int i = 0; i < 6; ++i) SetFaxRecipientString(set, values[i], int(wcslen(values[i])) + 1, i, false);
    }
    void TearDown() override {
        SetMessageHook(nullptr);
        if (doc) FreeDocument(doc);
        RemoveAddedPrinters();
    }

    ScratchFolder scratch;
    std::wstring log;
    Document* doc = nullptr;
    FaxRecipientSet* set = nullptr;
};

}  // namespace

// The placeholder formats of the command templates.
TEST_F(Fax, ValueFormats) {
    wchar_t country[8] = L"";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, country, 8);
    wchar_t local[32] = L"";
    if (_wtoi(country)) swprintf(local, 32, L"+%02d 030 1234", _wtoi(country));
    const struct {
        const wchar_t *value, *format, *out;
    } cases[] = {
        {L"Meyer", L"L3", L"Mey"},          {L"Meyer", L"l", L"Meyer"},          {L"0049301234", L"X", L"+49 301234"},
{L" (i0301234", L"X", L"0301234"},    {L"+49 30", L"X", L"+49 30"},
        {L"030,1234", L"X", L"030,1234"},   {L"030 1234", L"X", local},          {L"13.12.2026", L"dd.mm.yy", L"13.12.26"},
        {L"13.12.2026", L"mm/dd/yy", L"12/13/26"}, {L"1.2.05", L"yyyy", L"2005"}, {L"1.2.95", L"d. m. yyyy", L"1. 2. 1995"},
        {L"9:5", L"hh:mm:ss", L"09:05:00"}, {L"x9:5", L"hh:mm", L""},           {L"9", L"hh:mm", L"09:00"},
    };
    for (const auto& c : cases) {
        wchar_t out[100];
        FormatFaxValue(c.value, c.format, out, 100);
        EXPECT_STREQ(out, c.out) << c.value << " " << c.format;
    }
    wchar_t out[200];
    ExpandFaxPlaceholders(out, 200, L"{$SendDate|dd.mm.yy} {$SendTime|hh:mm} {$Phone|X}{$Fax|L3}", set);
    EXPECT_STREQ(out, L"13.12.26 09:05 030");
    int value = 0;
    EXPECT_STREQ(ParseLeadingNumber(&value, L"12:30"), L"30");
    EXPECT_EQ(value, 12);
    EXPECT_STREQ(ParseLeadingNumber(&value, L"x5"), L"5");
    EXPECT_EQ(value, -1);

    // A stored page range goes into the settings once.
    const wchar_t range[] = {3, 7, 1, 0};
    SetFaxRecipientString(set, range, 4, kFaxStoredRange, false);
    set->flags |= kFaxStoredPages;
    PrintSettings settings{};
    EXPECT_EQ(ApplyStoredFaxPages(set, &settings.firstPage, &settings.lastPage, &settings.printDrawings), 1);
    EXPECT_EQ(settings.firstPage, 3);
    EXPECT_EQ(settings.lastPage, 7);
    EXPECT_EQ(settings.printDrawings, 1);
    EXPECT_EQ(set->flags & kFaxStoredPages, 0);
}

// The once-only conversation: each command to the item of its name, the
// resolution, then the request that sends; the conversation ends at once.
TEST_F(Fax, DdeConversationSendsEachCommandToItsItem) {
    for (const bool fine : {false, true}) {
        DeleteFileW(log.c_str());
        set->flags = fine ? kFaxFineResolution : 0;
        FakeFaxProgram fake;
        ASSERT_TRUE(fake.Start(L"dde BitWare SendFax " + Quoted(log)));
        MapiSession mail = 7;
        EXPECT_EQ(SendFaxRecipient(nullptr, L"BitWare Fax", doc, nullptr, &mail), 3);
        ASSERT_TRUE(fake.WaitForExit());
        EXPECT_EQ(Text(log), std::string("connect SendFax\n"
                                         "poke To To(\"030 1234\",\"Meyer\",\"ACME\")\n"
                                         "poke When When(\"12/13/26\",\"09:05:00\")\n"
                                         "poke Resolution Resolution(\"") +
                                 (fine ? "Fine" : "Normal") + "\")\nrequest SendFax\ndisconnect\n");
        EXPECT_TRUE(gBoxes.empty());
    }
}

// The kept conversation lasts until the fax job is finished; a refused
// recipient command falls back to the number and receiver items and ends
// the conversation at once.
TEST_F(Fax, KeptConversationAndItsFallback) {
    {
        FakeFaxProgram fake;
        ASSERT_TRUE(fake.Start(L"dde FAXMNG TRANSMIT " + Quoted(log)));
        MapiSession mail = 0;
        EXPECT_EQ(SendFaxRecipient(nullptr, L"WinFax Pro", doc, nullptr, &mail), 3);
        const std::string sent = "connect TRANSMIT\n"
                                 "poke SendFax recipient(\"030 1234\",\"09:05:00\",\"12/13/26\",\"Meyer\",\"ACME\","
                                 "\"\",\"\",\"\")\n"
                                 "poke SendFax resolution(\"LOW\")\n";
        EXPECT_EQ(Text(log), sent);
        EXPECT_TRUE(fake.Running());
        FinishFaxSend(L"WinFax Pro", doc);
        ASSERT_TRUE(fake.WaitForExit());
        EXPECT_EQ(Text(log), sent + "disconnect\n");
    }
    DeleteFileW(log.c_str());
    FakeFaxProgram refusing;
    ASSERT_TRUE(refusing.Start(L"dde FAXMNG TRANSMIT " + Quoted(log) + L" recipient("));
    MapiSession mail = 0;
    EXPECT_EQ(SendFaxRecipient(nullptr, L"WinFax Pro", doc, nullptr, &mail), 3);
    ASSERT_TRUE(refusing.WaitForExit());
    EXPECT_EQ(Text(log), "connect TRANSMIT\n"
                         "poke SendFax recipient(\"030 1234\",\"09:05:00\",\"12/13/26\",\"Meyer\",\"ACME\","
                         "\"\",\"\",\"\")\n"
                         "poke Fax Number 030 1234\n"
                         "poke Receiver Meyer\n"
                         "poke SendFax resolution(\"LOW\")\n"
                         "disconnect\n");
    EXPECT_TRUE(gBoxes.empty());
    FinishFaxSend(L"WinFax Pro", doc);  // nothing kept: nothing to end
}

// After the job the fax program's send window gets the number and is sent;
// with the fax switch off it is left alone. The mail system's method sends
// nothing.
TEST_F(Fax, SendWindowAndMailMethod) {
    FakeFaxProgram fake;
    ASSERT_TRUE(fake.Start(L"window " + Quoted(log)));
    SetFaxProgramSwitch(0);
    FinishFaxSend(L"FRITZfax Drucker", doc);
    EXPECT_TRUE(fake.Running());
    SetFaxProgramSwitch(1);
    FinishFaxSend(L"FRITZfax Drucker", doc);
    ASSERT_TRUE(fake.WaitForExit());
    EXPECT_EQ(Text(log), "send 211=030 1234 1017=030 1234\n");

    MapiSession mail = 7;
    EXPECT_EQ(SendFaxRecipient(nullptr, L"Microsoft Fax", doc, nullptr, &mail), 2);
    EXPECT_EQ(mail, 0u);
    EXPECT_EQ(SendFaxRecipient(nullptr, L"Test Fax", doc, nullptr, &mail), 0);
}

// Whole fax jobs: the command text through the driver's escape in the
// printed job, and a fax program addressed by DDE before the pages and let
// go after the job.
TEST_F(Fax, FaxJobsCarryTheRecipientToTheFaxSoftware) {
    const std::wstring vipPort = FaxPrinter(L"Test Fax VipFaxDr");
    const std::wstring winFaxPort = FaxPrinter(L"Test Fax WinFax");
    ASSERT_FALSE(vipPort.empty());
    ASSERT_FALSE(winFaxPort.empty());
    View* view = NewView(doc);
    view->windowless = 1;
    auto print = [&](const wchar_t* printer, const std::wstring& port) {
        SetOutputDeviceKind(1);
        SaveConfiguredPrinter((std::wstring(printer) + L"," + port).c_str());
        SetOutputDeviceKind(0);
        DeleteFileW(port.c_str());
        return PrintDocument(view, nullptr, nullptr, nullptr, nullptr, kPrintNoDialog | kPrintFax);
    };
    ASSERT_TRUE(print(L"Test Fax VipFaxDr", vipPort));
    std::string job = Text(vipPort);
    for (const char* piece : {"#NewDoc", "#NewAddress", "#Name=Meyer", "#Fax=030 1234", "#Date=13.12.26",
                              "#Time=09:05:00", "%%Page: "})
        EXPECT_NE(job.find(piece), std::string::npos) << piece;
    EXPECT_EQ(job.find("@@"), std::string::npos);

    FakeFaxProgram fake;
    ASSERT_TRUE(fake.Start(L"dde FAXMNG TRANSMIT " + Quoted(log)));
    ASSERT_TRUE(print(L"Test Fax WinFax", winFaxPort));
    ASSERT_TRUE(fake.WaitForExit());
    EXPECT_EQ(Text(log), "connect TRANSMIT\n"
                         "poke SendFax recipient(\"030 1234\",\"09:05:00\",\"12/13/26\",\"Meyer\",\"ACME\","
                         "\"\",\"\",\"\")\n"
                         "poke SendFax resolution(\"LOW\")\n"
                         "disconnect\n");
    job = Text(winFaxPort);
    EXPECT_NE(job.find("%%Page: "), std::string::npos);
    EXPECT_EQ(job.find("recipient("), std::string::npos);

    // Pages the recipient dialog stored are the job's pages once.
    const wchar_t range[] = {1, 1, 0, 0};
    SetFaxRecipientString(set, range, 4, kFaxStoredRange, false);
    set->flags |= kFaxStoredPages;
    ASSERT_TRUE(print(L"Test Fax VipFaxDr", vipPort));
    EXPECT_NE(Text(vipPort).find("%%Page: "), std::string::npos);
    EXPECT_EQ(set->flags & kFaxStoredPages, 0);

    // With the switch off the fax prints without its command.
    SetFaxProgramSwitch(0);
    ASSERT_TRUE(print(L"Test Fax VipFaxDr", vipPort));
    EXPECT_EQ(Text(vipPort).find("#Name"), std::string::npos);
    SetFaxProgramSwitch(1);
    FreeView(view);
    SetOutputDeviceKind(1);
    SaveConfiguredPrinter(nullptr);
    SetOutputDeviceKind(0);
}

// The recipient dialog edits the templates with previews from the data
// source's record, checks its fields on OK, offers the fields to insert
// and, while sending, the skip button.
TEST_F(Fax, RecipientDialog) {
    const std::wstring source = scratch.File(L"recipients.txt");
    ASSERT_TRUE(WriteBytes(source, "NAME\tNUMBER\r\nAdams\t0301\r\n"));
    SetDocumentDataSource(doc, source.c_str(), kSourceTextTab);
    GetDocumentMergeData(doc)->firstRecordNames = true;
    const MergeFieldFixture fields[] = {{L"NAME", L"Adams", kDataText}, {L"NUMBER", L"0301", kDataText}};
    GiveMergeRecord(doc, fields, 2);
    doc->modified = 0;
    std::wstring preview;
    int focusAfterEmptyName = 0;
    DialogDriver d;
    d.Then([](HWND w) {
         EXPECT_FALSE(IsDialogControlVisible(w, kFaxSkip));
         DialogDriver::Click(w, kFaxEditNumber);
         DialogDriver::Key(w, 'A', false, true);
         DialogDriver::Type(w, L"{NUMBER}");
     })
        .Then([&](HWND w) {
            preview = DialogControlText(w, kFaxEditNumber + kFaxPreviewOffset);
            SendDialogControlMessage(w, kFaxEditName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
            DialogDriver::Command(w, IDOK);
        })
        .Then([&](HWND w) {
            focusAfterEmptyName = GetFocusedControlId(w);
            // The name button inserts a field into the name.
            DialogDriver::Click(w, 150);
        })
        .Then([](HWND w) {
            EXPECT_TRUE(SaveDialogPng(w, L"fax_field_dialog.png"));
            SendDialogControlMessage(w, kFaxFieldList, 1178, 0, 0);
            DialogDriver::Command(w, IDOK);
        })
        .Then([](HWND w) {
            EXPECT_TRUE(SaveDialogPng(w, L"fax_recipient_dialog.png"));
            DialogDriver::Command(w, IDOK);
        });
    EXPECT_EQ(d.Run([&] { return RunFaxDialog(nullptr, doc, kFaxDialogTemplates); }), 1);
    EXPECT_EQ(preview, L"0301");
    EXPECT_EQ(gBoxes, std::vector<uint32_t>{16164});
    EXPECT_EQ(focusAfterEmptyName, kFaxEditName);
    EXPECT_STREQ(GetFaxRecipientString(set, kFaxStrings + kFaxNumber), L"{NUMBER}");
    const wchar_t* name = GetFaxRecipientString(set, kFaxStrings + kFaxName);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name[0], L'{') << name;
    EXPECT_STREQ(GetFaxRecipientString(set, kFaxStrings + kFaxCompany), L"");
    EXPECT_STREQ(GetFaxRecipientString(set, kFaxNumber), L"030 1234");  // the values stay
    EXPECT_NE(doc->modified, 0);

    // Mail merge: a plain number is refused; cancel leaves the set alone.
    gBoxes.clear();
    DialogDriver merge;
    merge.Then([](HWND w) {
             SendDialogControlMessage(w, kFaxEditNumber, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"0301"));
             DialogDriver::Command(w, IDOK);
         })
        .Then([](HWND w) {
            EXPECT_EQ(GetFocusedControlId(w), kFaxEditNumber);
            DialogDriver::Command(w, IDCANCEL);
        });
    EXPECT_NE(merge.Run([&] { return RunFaxDialog(nullptr, doc, kFaxDialogTemplates | kFaxDialogMailMerge); }), 1);
    EXPECT_EQ(gBoxes, std::vector<uint32_t>{16165});
    EXPECT_STREQ(GetFaxRecipientString(set, kFaxStrings + kFaxNumber), L"{NUMBER}");

    // While sending: the values, no previews, and the skip button.
    DialogDriver sending;
    sending.Then([](HWND w) {
        EXPECT_TRUE(IsDialogControlVisible(w, kFaxSkip));
        EXPECT_FALSE(IsDialogControlVisible(w, kFaxEditNumber + kFaxPreviewOffset));
        EXPECT_EQ(DialogControlText(w, kFaxEditNumber), L"030 1234");
        DialogDriver::Click(w, kFaxSkip);
    });
    EXPECT_EQ(sending.Run([&] { return RunFaxDialog(nullptr, doc, kFaxDialogShowSkip | kFaxDialogSending); }), 2);
}

// The recipient page beside a record browser: its previews follow the
// browsed record, cancel puts the document's record back, OK takes the
// templates as typed.
TEST_F(Fax, RecipientPageFollowsBrowser) {
    const std::wstring source = scratch.File(L"two.txt");
    ASSERT_TRUE(WriteBytes(source, "NAME\tNUMBER\r\nAdams\t0301\r\nBaker\t0302\r\n"));
    SetDocumentDataSource(doc, source.c_str(), kSourceTextTab);
    GetDocumentMergeData(doc)->firstRecordNames = true;
    doc->mergeValue = GetDocumentMergeData(doc)->loadedRecord = 1;
    LoadDataFieldList(doc, nullptr);
    FaxRecordBrowser browser{2};
    const auto typeNumber = [](HWND w) {
        DialogDriver::Click(w, kFaxEditNumber);
        DialogDriver::Key(w, 'A', false, true);
        DialogDriver::Type(w, L"{NUMBER}");
    };
    std::wstring first, browsed;
    {
        FaxDialog page;
        ASSERT_EQ(page.Setup(nullptr, doc, &browser), 1);
        DialogDriver d;
        d.Then(typeNumber).Then([&](HWND w) {
            first = DialogControlText(w, kFaxEditNumber + kFaxPreviewOffset);
            // As a tabbed frame tells its page objects that they show.
            page.AttachDialog(w, kMsgPageShown, 0, 0);
            browsed = DialogControlText(w, kFaxEditNumber + kFaxPreviewOffset);
            EXPECT_EQ(doc->mergeValue, 2);
            DialogDriver::Command(w, IDCANCEL);
        });
        EXPECT_NE(d.Run([&] { return page.Run(); }), 1);
        page.Destroy();
    }
    EXPECT_EQ(first, L"0301");
    EXPECT_EQ(browsed, L"0302");
    EXPECT_EQ(doc->mergeValue, 1);
    EXPECT_STREQ(GetFaxRecipientString(set, kFaxStrings + kFaxNumber), nullptr);

    FaxDialog page;
    ASSERT_EQ(page.Setup(nullptr, doc, &browser), 1);
    DialogDriver ok;
    ok.Then(typeNumber).Then([](HWND w) {
        EXPECT_TRUE(SaveDialogPng(w, L"fax_recipient_page.png"));
        DialogDriver::Command(w, IDOK);  // no name: taken all the same
    });
    EXPECT_EQ(ok.Run([&] { return page.Run(); }), 1);
    page.Destroy();
    EXPECT_TRUE(gBoxes.empty());
    EXPECT_STREQ(GetFaxRecipientString(set, kFaxStrings + kFaxNumber), L"{NUMBER}");
    EXPECT_STREQ(GetFaxRecipientString(set, kFaxStrings + kFaxName), L"");
    EXPECT_STREQ(GetFaxRecipientString(set, kFaxName), L"Meyer");
}
