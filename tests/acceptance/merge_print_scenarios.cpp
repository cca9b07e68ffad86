// Printing as a user starts it from outside the program: a mail merge with
// the letter and its address table named together on the command line (or
// the table dropped on the frame), then File > Print Merge... printing one
// letter a record; the shell's "print to" command line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/menu_states.h"

namespace {

// A dBASE III table of character fields of 20 characters, with these
// records (one value a field each).
std::string Table(const std::vector<std::string>& fields, const std::vector<std::vector<std::string>>& records) {
    const int width = 20, recordLength = 1 + width * int(fields.size());
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    std::string t(32, '\0');
    t[0] = 0x03;
    t[1] = 126, t[2] = 12, t[3] = 20;
    const uint32_t count = uint32_t(records.size());
    for (int i = 0; i < 4; ++i) t[4 + i] = char((count >> (8 * i)) & 0xFF);
    t[8] = char(headerLength & 0xFF), t[9] = char(headerLength >> 8);
    t[10] = char(recordLength & 0xFF), t[11] = char(recordLength >> 8);
    for (const std::string& name : fields) {
        std::string field(32, '\0');
        field.replace(0, name.size(), name);
        field[11] = 'C';
        field[16] = char(width);
        t += field;
    }
    t += '\r';
    for (const std::vector<std::string>& record : records) {
        t += ' ';
        for (const std::string& value : record) t += value + std::string(size_t(width) - value.size(), ' ');
    }
    t += '\x1A';
    return t;
}

std::string NameTable(const std::vector<std::string>& names) {
    std::vector<std::vector<std::string>> records;
    for (const std::string& name : names) records.push_back({name});
    return Table({"NAME"}, records);
}

// The document's text as Select All and Copy give it.
std::wstring CopiedText(ProgramSession& qlv) {
    qlv.Press('A', kCtrl);
    qlv.Press('C', kCtrl);
    qlv.Settle();
    return ClipboardText();
}

// Closes the message that says the table was taken.
bool CloseTableNotice(ProgramSession& qlv) {
    HWND told = qlv.WaitForWindow(L"Quillora Viewer");
    if (!told) return false;
    SetForegroundWindow(told);
    qlv.Press(VK_RETURN);
    return qlv.WaitGone(told) && qlv.Settle();
}

}  // namespace

// "qlv letter.doc addresses.dbf": the table becomes the letter's data
// source, which a message says (it was read as a text document, which failed
// with "could not be opened as text", and Print Merge stayed greyed), and
// Print Merge prints a letter for each of its three records.
TEST(AcceptanceMerge, ATableNamedWithTheLetterIsItsDataSourceAndPrintMergePrintsEachRecord) {
    const std::wstring port = TestPrinterPort();
    if (port.empty()) GTEST_SKIP() << "the prefix has no test printer printing into a file";
    if (!HaveGhostscript()) GTEST_SKIP() << "ghostscript (/usr/bin/gs) is not installed";
    DeleteFileW(port.c_str());
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 Letter number "
                                       "{\\field{\\*\\fldinst MERGEREC}{\\fldrslt 1}}.\\par}"));
    ASSERT_TRUE(qlv.Put(L"addresses.dbf", NameTable({"Ada", "Brook", "Carmen"})));
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf addresses.dbf"));
    ASSERT_TRUE(qlv.WaitForView());
    // The user is told where the table went.
    HWND told = qlv.WaitForWindow(L"Quillora Viewer");
    ASSERT_NE(told, nullptr) << "nothing said what became of the table";
    const std::wstring message = qlv.LastMessage();
    EXPECT_NE(message.find(L"addresses.dbf is now the mail-merge data source of letter.rtf (3 records)"),
              std::wstring::npos)
        << Narrow(message);
    SetForegroundWindow(told);
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(told));
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(qlv.Title().find(L"addresses"), std::wstring::npos) << Narrow(qlv.Title());

    const MenuState menus = ReadMenuBar(qlv);
    ASSERT_TRUE(menus.enabled.count(5614));
    EXPECT_TRUE(menus.enabled.at(5614)) << "File > Print Merge... is greyed with the table named";

    qlv.Menu(L"&File", L"Print &Merge...");
    HWND dialog = qlv.WaitForWindow(L"Print");
    ASSERT_NE(dialog, nullptr) << "Print Merge opened no print dialog";
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(dialog));
    ASSERT_TRUE(WaitForPrintJob(port)) << "nothing was printed";
    EXPECT_EQ(PostScriptPages(port).size(), 3u) << "one letter a record";
    DeleteFileW(port.c_str());
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

// A letter of one merge field, Name.
const char kDearNameLetter[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 Dear "
                               "{\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt Name}}.\\par}";

// The test printer's port file, emptied; empty without the printer or
// ghostscript (the scenario then skips).
std::wstring EmptiedPrinterPort() {
    const std::wstring port = TestPrinterPort();
    if (port.empty() || !HaveGhostscript()) return std::wstring();
    DeleteFileW(port.c_str());
    return port;
}

constexpr const char* kNoPrinter = "no test printer printing into a file, or no ghostscript (/usr/bin/gs)";

// The letter and the table beside the program, started with both named;
// the notice that the table was taken is closed.
bool StartWithTable(ProgramSession& qlv, const std::string& letter, const std::string& table) {
    return qlv.Put(L"letter.rtf", letter) && qlv.Put(L"addresses.dbf", table) &&
           qlv.Start(L"/debug letter.rtf addresses.dbf") && qlv.WaitForView() && CloseTableNotice(qlv);
}

HWND OpenPrintMerge(ProgramSession& qlv) {
    qlv.Menu(L"&File", L"Print &Merge...");
    return qlv.WaitForWindow(L"Print");
}

// OK in the print dialog, then the text of the job that reached the port
// (empty when none did); the port is emptied for the next job.
std::string ConfirmAndReadJob(ProgramSession& qlv, HWND dialog, const std::wstring& port) {
    qlv.Press(VK_RETURN);
    if (!qlv.WaitGone(dialog) || !WaitForPrintJob(port)) return std::string();
    const std::string text = PostScriptText(port);
    DeleteFileW(port.c_str());
    return text;
}

// The text of the dialog field that has the focus, as the user copies it.
std::wstring FocusedFieldText(ProgramSession& qlv) {
    qlv.Press(VK_HOME);
    qlv.Press(VK_END, kShift);
    qlv.Press('C', kCtrl);
    qlv.Settle();
    return ClipboardText();
}

// Replaces the text of the focused field.
void ReplaceFieldText(ProgramSession& qlv, const wchar_t* text) {
    qlv.Press(VK_HOME);
    qlv.Press(VK_END, kShift);
    qlv.Type(text);
}

}  // namespace

// A letter's merge fields show their names in braces until a record is
// printed (they showed nothing: "Dear  ."). A table handed over after the
// letter was read is matched by the fields' names, not by the order in
// which the letter used them (its columns stand the other way round here:
// the letter printed "Dear Lovelace Ada"), and the window shows the
// table's names at once.
TEST(AcceptanceMerge, MergeFieldsShowTheirNamesAndPrintTheirColumnsOfATableHandedOverLater) {
    const std::wstring port = EmptiedPrinterPort();
    if (port.empty()) GTEST_SKIP() << kNoPrinter;
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 Dear "
                                       "{\\field{\\*\\fldinst MERGEFIELD First}{\\fldrslt \\'abFirst\\'bb}} "
                                       "{\\field{\\*\\fldinst MERGEFIELD Last}{\\fldrslt \\'abLast\\'bb}}.\\par}"));
    ASSERT_TRUE(qlv.Put(L"addresses.dbf", Table({"LAST", "FIRST"}, {{"Lovelace", "Ada"}, {"Hopper", "Grace"}})));
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    EXPECT_EQ(CopiedText(qlv), L"Dear {First} {Last}.");

    RunningProgram second;
    ASSERT_TRUE(second.Start(qlv.Folder() + L"qlv.exe", L"addresses.dbf", qlv.Folder()));
    EXPECT_EQ(second.Wait(30000), 0u) << "the second start hands over and ends";
    ASSERT_TRUE(CloseTableNotice(qlv)) << "nothing said what became of the table";
    EXPECT_EQ(CopiedText(qlv), L"Dear {FIRST} {LAST}.") << "the fields do not show the table's names";

    HWND dialog = OpenPrintMerge(qlv);
    ASSERT_NE(dialog, nullptr) << "Print Merge opened no print dialog";
    const std::string printed = ConfirmAndReadJob(qlv, dialog, port);
    EXPECT_NE(printed.find("Dear Ada Lovelace."), std::string::npos) << printed;
    EXPECT_NE(printed.find("Dear Grace Hopper."), std::string::npos) << printed;
    EXPECT_EQ(qlv.Quit(), 0u);
}

// The Print Merge dialog knew of no records: a click into its record range
// showed "1" to "0" and every range was refused as not valid. Now the range
// fills in the table's records (it opens empty, not "1" to "1"), a range
// beyond the table is refused with the dialog kept, and a range of one
// record prints that record's letter only.
TEST(AcceptanceMerge, ThePrintMergeDialogsRecordRangeHoldsTheTablesRecordsAndPrintsTheOnesItNames) {
    const std::wstring port = EmptiedPrinterPort();
    if (port.empty()) GTEST_SKIP() << kNoPrinter;
    ProgramSession qlv;
    ASSERT_TRUE(StartWithTable(qlv, kDearNameLetter, NameTable({"Ada", "Brook", "Carmen"})));
    HWND dialog = OpenPrintMerge(qlv);
    ASSERT_NE(dialog, nullptr) << "Print Merge opened no print dialog";

    // Records: From ... to ..., reached by its letter and Tab.
    qlv.Press('M', kAlt);
    qlv.Press(VK_TAB);
    EXPECT_EQ(FocusedFieldText(qlv), L"1");
    qlv.Press(VK_TAB);
    EXPECT_EQ(FocusedFieldText(qlv), L"3") << "the range is not that of the table's records";

    ReplaceFieldText(qlv, L"5");
    qlv.Press(VK_RETURN);
    HWND refused = qlv.WaitForWindow(L"Error");
    ASSERT_NE(refused, nullptr) << "a range beyond the table was taken";
    EXPECT_NE(qlv.LastMessage().find(L"record range"), std::wstring::npos) << Narrow(qlv.LastMessage());
    SetForegroundWindow(refused);
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(refused));
    ASSERT_TRUE(IsWindowVisible(dialog)) << "the dialog closed with the range refused";

    // The refusal put the caret into the first number.
    ReplaceFieldText(qlv, L"2");
    qlv.Press(VK_TAB);
    ReplaceFieldText(qlv, L"2");
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(dialog));
    ASSERT_TRUE(WaitForPrintJob(port)) << "nothing was printed";
    EXPECT_EQ(PostScriptPages(port).size(), 1u) << "one letter for the one record";
    const std::string printed = PostScriptText(port);
    EXPECT_NE(printed.find("Dear Brook."), std::string::npos) << printed;
    DeleteFileW(port.c_str());
    EXPECT_EQ(qlv.Quit(), 0u);
}

// The Records choices print what their labels say: Selected prints the
// records the table's selection file marks (it printed every record), The
// first puts the range from the first record in place.
TEST(AcceptanceMerge, ThePrintMergeDialogsSelectedChoicePrintsTheSelectedRecordsOnly) {
    const std::wstring port = EmptiedPrinterPort();
    if (port.empty()) GTEST_SKIP() << kNoPrinter;
    ProgramSession qlv;
    // One byte a record, not 0 where it is selected: Brook only. The file
    // is named for the user (the program's own name when it knows none).
    const std::string selection("\0\1\0", 3);
    wchar_t user[256] = L"";
    DWORD length = 256;
    GetUserNameW(user, &length);
    ASSERT_TRUE(qlv.Put(L"addresses.sel", selection));
    ASSERT_TRUE(qlv.Put(std::wstring(L"addresses.") + user + L".sel", selection));
    ASSERT_TRUE(StartWithTable(qlv, kDearNameLetter, NameTable({"Ada", "Brook", "Carmen"})));

    HWND dialog = OpenPrintMerge(qlv);
    ASSERT_NE(dialog, nullptr) << "Print Merge opened no print dialog";
    qlv.Press('D', kAlt);  // Selecte&d
    const std::string printed = ConfirmAndReadJob(qlv, dialog, port);
    EXPECT_NE(printed.find("Dear Brook."), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Dear Ada."), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Dear Carmen."), std::string::npos) << printed;

    // The first: the range from record 1, its end typed; two letters.
    dialog = OpenPrintMerge(qlv);
    ASSERT_NE(dialog, nullptr);
    qlv.Press('H', kAlt);  // T&he first
    qlv.Press(VK_TAB);
    EXPECT_EQ(FocusedFieldText(qlv), L"1");
    qlv.Press(VK_TAB);
    ReplaceFieldText(qlv, L"2");
    const std::string first = ConfirmAndReadJob(qlv, dialog, port);
    EXPECT_NE(first.find("Dear Ada."), std::string::npos) << first;
    EXPECT_NE(first.find("Dear Brook."), std::string::npos) << first;
    EXPECT_EQ(first.find("Dear Carmen."), std::string::npos) << first;
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A letter that names its table itself (RTF's DATABASE field, as a Word
// letter names it in its file-name table) has it as its data source: the
// field shows the table's name for it and Print Merge prints each record.
// The name came without a source type, which no reader took: "The data
// source of this document cannot be opened." and an empty window.
TEST(AcceptanceMerge, ALetterNamingItsTableOpensItAsItsDataSource) {
    const std::wstring port = EmptiedPrinterPort();
    if (port.empty()) GTEST_SKIP() << kNoPrinter;
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 "
                                       "{\\field{\\*\\fldinst DATABASE addresses.dbf}{\\fldrslt }}Hi "
                                       "{\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt Name}}!\\par}"));
    ASSERT_TRUE(qlv.Put(L"addresses.dbf", NameTable({"Ada", "Brook"})));
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    EXPECT_EQ(qlv.LastMessage(), L"");
    EXPECT_EQ(CopiedText(qlv), L"Hi {NAME}!");
    HWND dialog = OpenPrintMerge(qlv);
    ASSERT_NE(dialog, nullptr) << "Print Merge opened no print dialog";
    const std::string printed = ConfirmAndReadJob(qlv, dialog, port);
    EXPECT_NE(printed.find("Hi Ada!"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Hi Brook!"), std::string::npos) << printed;
    EXPECT_EQ(qlv.Quit(), 0u);
}

// The shell's "print to" form, /Q"printer,driver,port"file, prints the file
// on that printer (not the default one) and ends the program.
TEST(AcceptancePrintTo, TheShellsPrintToFormPrintsOnTheNamedPrinterAndEnds) {
    const std::wstring faxPort = PrinterPortFile(L"Test Fax"), printerPort = TestPrinterPort();
    if (faxPort.empty() || printerPort.empty()) GTEST_SKIP() << "the prefix has no test printers printing into files";
    if (!HaveGhostscript()) GTEST_SKIP() << "ghostscript (/usr/bin/gs) is not installed";
    DeleteFileW(faxPort.c_str());
    DeleteFileW(printerPort.c_str());
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 One.\\page Two.\\par}"));
    ASSERT_TRUE(qlv.Start(L"/Q\"Test Fax,Wine PostScript Driver," + faxPort + L"\",\"" + qlv.Path(L"letter.rtf") + L"\""));
    EXPECT_EQ(qlv.WaitForExit(60000), 0u) << "the program did not end after printing";
    ASSERT_TRUE(WaitForPrintJob(faxPort)) << "nothing reached the printer named";
    EXPECT_EQ(PostScriptPages(faxPort).size(), 2u);
    EXPECT_FALSE(PathPresent(printerPort)) << "the job went to the default printer";
    DeleteFileW(faxPort.c_str());
}
