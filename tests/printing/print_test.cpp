// Printing on the tests' PostScript printers (installed into the Wine
// prefix by tests/support/printer_install.c): the printer layer, the paper
// and bin lists, the job settings and whole documents through PrintDocument,
// checked in the PostScript the driver wrote and, where ghostscript is
// installed, in the text it reads back from the pages.
#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "controls/button_images.h"
#include "controls/combo_box.h"
#include "controls/control_framework.h"
#include "controls/control_painters.h"
#include "controls/list_header.h"
#include "controls/dialog_record.h"
#include "shell/menus.h"
#include "tests/support/dialog_driver.h"
#include "dialogs/graphics/printer_chooser.h"
#include "dialogs/graphics/printer_list.h"
#include "printing/print_dialog.h"
#include "printing/print_page_ranges.h"
#include "controls/dialog_item.h"
#include "controls/dialog_fonts.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "graphics/device_context.h"
#include "graphics/measure_contexts.h"
#include "graphics/paper_bins.h"
#include "dialogs/graphics/printer_bin_items.h"
#include "printing/print_document.h"
#include "shell/print_file.h"
#include "graphics/print_job.h"
#include "graphics/printer_devices.h"
#include "layout/paint_flags.h"
#include "layout/paint_lines.h"
#include "layout/paint_pages.h"
#include "nativefmt/load_dispatch.h"
#include "services/application_record.h"
#include "view/document_life.h"
#include "services/settings.h"
#include "tests/support/native_writer.h"
#include "tests/support/printable_documents.h"
#include "tests/support/png_writer.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "view/view_cursor.h"
#include "ole/fax_drivers.h"
#include "ole/fax_sending.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/merge_fixtures.h"
#include "datasources/data_source.h"
#include "docstruct/document_data_source.h"

// The list box class and messages (its header's style names clash with the
// document's).
int RegisterListBoxClass(HINSTANCE instance);
constexpr UINT kLbSetCurrent = 1178, kLbGetCurrent = 1184, kLbGetCount = 1186;

namespace {

constexpr wchar_t kPrinter[] = L"Test Printer";

std::unique_ptr<ShippedTexts> gTexts;
std::unique_ptr<ScratchFolder> gSettings;

bool HaveTestPrinter() {
    HANDLE p = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(kPrinter), &p, nullptr)) return false;
    ClosePrinter(p);
    return true;
}

std::wstring PrinterText(const wchar_t* name) {
    HANDLE p = nullptr;
    std::wstring text;
    if (!OpenPrinterW(const_cast<wchar_t*>(name), &p, nullptr)) return text;
    DWORD needed = 0;
    GetPrinterW(p, 2, nullptr, 0, &needed);
    std::vector<BYTE> block(needed);
    if (GetPrinterW(p, 2, block.data(), needed, &needed))
        text = std::wstring(name) + L"," + reinterpret_cast<PRINTER_INFO_2W*>(block.data())->pPortName;
    ClosePrinter(p);
    return text;
}

std::wstring PortOf(const std::wstring& printerText) { return printerText.substr(printerText.find(L',') + 1); }

std::string ReadFile(const std::wstring& path) {
    std::string out;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return out;
    char buffer[8192];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    fclose(f);
    return out;
}

int Count(const std::string& text, const char* what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The Unix path of a Wine Z: path.
std::string UnixPath(const std::wstring& path) {
    std::string out;
    for (size_t i = path.rfind(L"Z:", 0) == 0 ? 2 : 0; i < path.size(); ++i)
        out += path[i] == L'\\' ? '/' : char(path[i]);
    return out;
}

bool HaveGhostscript() { return GetFileAttributesW(L"Z:\\usr\\bin\\gs") != INVALID_FILE_ATTRIBUTES; }

// Ghostscript's text of a PostScript file (txtwrite), empty on failure.
std::string PageTexts(const std::wstring& psFile, const std::wstring& textFile) {
    DeleteFileW(textFile.c_str());
    std::wstring command = L"Z:\\usr\\bin\\gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile=";
    const std::string out = UnixPath(textFile), in = UnixPath(psFile);
    command += std::wstring(out.begin(), out.end()) + L" " + std::wstring(in.begin(), in.end());
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return "";
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Wine does not wait for a Unix program to end: wait for its file to
    // stop growing.
    std::string text;
    for (int tries = 0, stable = 0; tries < 300 && stable < 5; ++tries) {
        Sleep(100);
        const std::string now = ReadFile(textFile);
        stable = !now.empty() && now.size() == text.size() ? stable + 1 : 0;
        text = now;
    }
    return text;
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gTexts) {
            gTexts = std::make_unique<ShippedTexts>();
            gSettings = std::make_unique<ScratchFolder>();
            SetSettingsFilePath(gSettings->File(L"qlvconfig.ini").c_str());
            App().instance = GetModuleHandleW(nullptr);
            RegisterButtonClass(App().instance);
            RegisterScrollBarClass(App().instance);
            RegisterStaticClass(App().instance);
            RegisterEditClass(App().instance);
            RegisterListBoxClass(App().instance);
            RegisterComboBoxClasses(App().instance);
            RegisterListHeaderClass();
        }
        ReadControlSettings();
        ASSERT_EQ(1, LoadButtonImages());
        StartMenus();
        DetectUiTheme();
        ASSERT_EQ(1, RegisterDialogClass(App().instance));
        ASSERT_TRUE(gTexts->Loaded());
        if (!HaveTestPrinter()) GTEST_SKIP() << "the test prefix has no test printer (scripts/wine-env.sh installs it)";
        printer = PrinterText(kPrinter);
        port = PortOf(printer);
    }
    // A test that made the shared devices ends them, as the program's exit
    // does, so that the next one starts without them.
    void TearDown() override { EndFormattingDevices(); }
    std::wstring printer, port;
    ScratchFolder scratch;
};

TEST_F(Printing, DefaultConfiguredAndListedPrinters) {
    wchar_t text[kPrinterTextLength + 1];
    ASSERT_TRUE(GetDefaultPrinter(text, kPrinterTextLength + 1));
    EXPECT_EQ(std::wstring(text), printer);
    // A name and port that don't fit fail on every platform.
    EXPECT_FALSE(GetDefaultPrinter(text, 5));
    EXPECT_EQ(text[0], 0);

    EXPECT_FALSE(SetOutputDeviceKind(2));
    ASSERT_TRUE(SetOutputDeviceKind(0));
    EXPECT_STREQ(GetOutputDeviceSection(), L"winprn");
    // A configured printer that was removed is forgotten on the first read.
    SaveConfiguredPrinter(L"Removed Printer,LPT1:");
    EXPECT_EQ(ReadConfiguredPrinter(L"winprn", text, kPrinterTextLength + 1), 1);
    wchar_t stored[64] = L"x";
    GetSettingString(L"winprn", SettingId(16807), L"", stored, 64);
    EXPECT_STREQ(stored, L"");
    ASSERT_TRUE(GetConfiguredPrinter(text, kPrinterTextLength + 1));
    EXPECT_EQ(std::wstring(text), printer);
    // A fax printer configured in its own section; the port comes from the
    // system's list whatever the setting said.
    ASSERT_TRUE(SetOutputDeviceKind(1));
    SaveConfiguredPrinter(L"Test Fax,somewhere");
    EXPECT_EQ(ReadConfiguredPrinter(L"winfax", text, kPrinterTextLength + 1), 0);
    EXPECT_EQ(std::wstring(text), PrinterText(L"Test Fax"));
    EXPECT_EQ(ReadConfiguredPrinterOfPrinterSection(text, kPrinterTextLength + 1), 1);
    SaveConfiguredPrinter(nullptr);
    SetOutputDeviceKind(0);

    std::vector<std::wstring> listed;
    ASSERT_TRUE(EnumeratePrinters(
        [](const wchar_t* t, void* user) {
            static_cast<std::vector<std::wstring>*>(user)->push_back(t);
            return true;
        },
        &listed));
    EXPECT_NE(std::find(listed.begin(), listed.end(), printer), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), PrinterText(L"Test Fax")), listed.end());

    wchar_t driver[66];
    ASSERT_TRUE(GetPrinterDriverName(kPrinter, driver, 66));
    EXPECT_STREQ(driver, L"Wine PostScript Driver");
    ASSERT_TRUE(GetPrinterDriverName(L"No Such Printer", driver, 66));
    EXPECT_STREQ(driver, L"");
    EXPECT_EQ(ValidatePrinterName(kPrinter), 1);
    EXPECT_EQ(ValidatePrinterName(L"No Such Printer"), 0);
    // Copies: the driver makes them; without a device context the program.
    EXPECT_TRUE(PrinterSupportsCopyCount(printer.c_str()));
    EXPECT_FALSE(PrinterSupportsCopyCount(L"No Such Printer,LPT1:"));
}

// The start asks the system of its printer once; a default printer changed
// afterwards is what the next question sees.
TEST_F(Printing, KeptPrinterAnswersLastOnlyWhileKept) {
    struct DefaultBack {
        ~DefaultBack() { SetDefaultPrinterW(const_cast<wchar_t*>(kPrinter)); }
    } back;
    wchar_t text[kPrinterTextLength + 1];
    KeepPrinterAnswers();
    KeepPrinterAnswers();
    ASSERT_TRUE(GetDefaultPrinter(text, kPrinterTextLength + 1));
    EXPECT_EQ(std::wstring(text), printer);
    ASSERT_TRUE(SetDefaultPrinterW(const_cast<wchar_t*>(L"Test Fax")));
    ASSERT_TRUE(GetDefaultPrinter(text, kPrinterTextLength + 1));
    EXPECT_EQ(std::wstring(text), printer);
    // A kept answer that does not fit fails as the system's would.
    EXPECT_FALSE(GetDefaultPrinter(text, 5));
    EXPECT_EQ(text[0], 0);
    DropPrinterAnswers();
    ASSERT_TRUE(GetDefaultPrinter(text, kPrinterTextLength + 1));
    EXPECT_EQ(std::wstring(text), printer);
    DropPrinterAnswers();
    ASSERT_TRUE(GetDefaultPrinter(text, kPrinterTextLength + 1));
    EXPECT_EQ(std::wstring(text), PrinterText(L"Test Fax"));
    // Forgetting while kept asks again.
    KeepPrinterAnswers();
    ASSERT_TRUE(GetDefaultPrinter(text, kPrinterTextLength + 1));
    ASSERT_TRUE(SetDefaultPrinterW(const_cast<wchar_t*>(kPrinter)));
    ForgetPrinterAnswers();
    ASSERT_TRUE(GetDefaultPrinter(text, kPrinterTextLength + 1));
    EXPECT_EQ(std::wstring(text), printer);
    DropPrinterAnswers();
}

// The start's printer asked ahead on a thread of its own answers as the
// system does: the default printer, or the configured one.
TEST_F(Printing, PrinterAskedAheadAnswersAsTheSystem) {
    const std::wstring fax = PrinterText(L"Test Fax");
    for (const std::wstring& configured : {std::wstring(), fax}) {
        SetOutputDeviceKind(0);
        SaveConfiguredPrinter(configured.empty() ? nullptr : configured.c_str());
        StartPrinterLookahead();
        KeepPrinterAnswers();
        wchar_t text[kPrinterTextLength + 1];
        ASSERT_TRUE(GetConfiguredPrinter(text, kPrinterTextLength + 1));
        EXPECT_EQ(std::wstring(text), configured.empty() ? printer : fax);
        ASSERT_TRUE(GetDefaultPrinter(text, kPrinterTextLength + 1));
        EXPECT_EQ(std::wstring(text), printer);
        wchar_t driver[66];
        ASSERT_TRUE(GetPrinterDriverName(configured.empty() ? kPrinter : L"Test Fax", driver, 66));
        EXPECT_STREQ(driver, L"Wine PostScript Driver");
        ASSERT_TRUE(StartFormattingDevices());
        EXPECT_TRUE(IsPrinterDC(GetSharedFormattingDevice(0)));
        DropPrinterAnswers();
        EndFormattingDevices();
    }
    SaveConfiguredPrinter(nullptr);
}

// The start's look-ahead also lists the screen's fonts for the first
// document read: the list the program then holds is the one a listing on
// its own thread gives, name by name.
TEST_F(Printing, FontsListedAheadAreTheSystemsList) {
    auto names = [] {
        int count = 0;
        const FontEntry* fonts = GetInstalledFonts(&count);
        std::vector<std::wstring> listed;
        for (int i = 0; i < count; ++i)
            listed.push_back(std::wstring(fonts[i].name) + L"|" + std::to_wstring(fonts[i].flags) + L"|" +
                             std::to_wstring(fonts[i].charset));
        return listed;
    };
    EndFormattingDevices();  // the list is forgotten, to be asked again
    StartPrinterLookahead();
    KeepPrinterAnswers();
    const std::vector<std::wstring> ahead = names();
    DropPrinterAnswers();
    ASSERT_FALSE(ahead.empty());
    MarkInstalledFontsChanged();
    EXPECT_EQ(names(), ahead);
}

TEST_F(Printing, DefaultPrinterOnOlderPlatforms) {
    struct Case {
        int platform, major;
        const wchar_t* profile;
        int size;
        bool ok;
        const wchar_t* text;
    } cases[] = {
        {2, 4, L"Laser,PSCRIPT,LPT1:,LPT2:", 64, true, L"Laser,LPT1:"},
        {2, 4, L"Laser,PSCRIPT", 64, true, L"Laser,"},
        {2, 4, L"Laser,PSCRIPT,,LPT2:", 64, true, L"Laser,"},
        {2, 4, L",,,", 64, false, L""},
        {2, 4, L"Laser,PSCRIPT,LPT1:", 8, false, L""},
    };
    for (const Case& c : cases) {
        wchar_t out[64] = L"junk";
        EXPECT_EQ(GetDefaultPrinterFor(c.platform, c.major, c.profile, out, c.size), c.ok) << c.profile;
        EXPECT_STREQ(out, c.text) << c.profile;
    }
}

TEST_F(Printing, PapersAndBinsOfTheDriver) {
    uint16_t* ids = nullptr;
    int32_t* sizes = nullptr;
    wchar_t* names = nullptr;
    int custom = -1;
    const int n = GetPrinterPaperSizes(printer.c_str(), &ids, &sizes, &names, &custom, 1);
    // The PPD's ten papers, in the order of the program's own list.
    ASSERT_EQ(n, 10);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 5);
    EXPECT_EQ(ids[4], 9);
    EXPECT_EQ(sizes[8], 2100);
    EXPECT_EQ(sizes[9], 2970);
    EXPECT_STREQ(names + 7 * 64, L"Envelope #10");
    EXPECT_EQ(custom, 0);
    FreeMem(ids);
    FreeMem(sizes);
    FreeMem(names);

    int16_t* codes = nullptr;
    wchar_t* binNames = nullptr;
    int count = 0;
    ASSERT_TRUE(GetPrinterBins(printer.c_str(), &codes, &binNames, &count));
    ASSERT_EQ(count, 3);
    // The driver's own slots (bins 256, 257) get codes 201 and 202.
    EXPECT_EQ(codes[0], 15);
    EXPECT_EQ(codes[1], 201);
    EXPECT_EQ(codes[2], 202);
    EXPECT_EQ(BinCodeToSystemBin(202), 257);
    EXPECT_EQ(BinCodeToSystemBin(99), 32767);
    EXPECT_EQ(SystemBinToCode(1), 8);
    EXPECT_TRUE(BinListContains(201, codes, count));
    EXPECT_FALSE(BinListContains(4, codes, count));
    DialogItem item = {};
    SetPrinterBinChoice(&item, 202, count, codes);
    EXPECT_EQ(item.value, 3);
    SetPrinterBinChoice(&item, 0, count, codes);
    EXPECT_EQ(item.value, 0);
    SetPrinterBinChoice(&item, int16_t(0x8001), count, codes);
    EXPECT_NE(item.flags & 0x30000000u, 0u);
    FillPrinterBinList(&item, 0, count, binNames);
    EXPECT_EQ(item.count, 4);
    EXPECT_STREQ(ItemStrings(&item)[2], L"First Tray");
    FreeMem(item.table);
    FreeMem(codes);
    FreeMem(binNames);
    // An unknown printer has no lists.
    EXPECT_EQ(GetPrinterCapabilityList(L"No Such Printer,LPT1:", 2, nullptr, nullptr), nullptr);
}

// The job's page size, orientation, copies and bin in the driver settings.
TEST(PrintJobs, JobSettingsChoosePaperOrientationCopiesAndBin) {
    const uint16_t ids[] = {1, 9, 5};
    const int32_t sizes[] = {2159, 2794, 2099, 2970, 2159, 3556};
    const int16_t bins[] = {15, 201, 202};
    struct Case {
        int16_t width, height, portrait;  // 1/1200 inch
        int custom;
        short paper;                      // 0: left as the driver had it (99)
    } cases[] = {
        {14031, 9921, 0, 0, 9},   // 297 x 210 mm landscape: A4
        {9921, 14031, 1, 0, 9},   // 210 x 297: within 1 mm of A4's whole 209 x 297
        {9969, 14031, 1, 0, 5},   // 211 x 297: 2 mm off, the first larger paper is Legal
        {9449, 11811, 1, 0, 1},   // 200 x 250: the first larger paper, Letter
        {9449, 11811, 1, 1, 256}, // the same on a printer of user sizes
        {12000, 20000, 1, 0, 99}, // larger than every paper
    };
    for (const Case& c : cases) {
        PrintJob job = {};
        job.unitsX = job.unitsY = 1200;
        job.pageWidth = c.width;
        job.pageHeight = c.height;
        job.portrait = c.portrait;
        job.copies = 2;
        DEVMODEW dm = {};
        dm.dmPaperSize = 99;
        PrinterPapers papers = {3, ids, sizes, c.custom, 3, bins,
                                DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE};
        ApplyJobSettings(papers, &job, &dm);
        EXPECT_EQ(dm.dmPaperSize, c.paper) << c.width << " x " << c.height;
        EXPECT_EQ(dm.dmOrientation, c.portrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE);
        EXPECT_EQ(dm.dmCopies, 2);
        EXPECT_EQ(job.copies, 1);
    }
    // Collated copies stay with the program; an unlisted bin falls back to
    // the last one the printer took.
    PrintJob job = {};
    job.unitsX = job.unitsY = 1200;
    job.pageWidth = 10200;
    job.pageHeight = 13200;
    job.portrait = 1;
    job.copies = 3;
    job.collate = 1;
    job.bin = 202;
    DEVMODEW dm = {};
    PrinterPapers papers = {3, ids, sizes, 0, 3, bins, DM_COPIES | DM_DEFAULTSOURCE};
    ApplyJobSettings(papers, &job, &dm);
    EXPECT_EQ(job.copies, 3);
    EXPECT_EQ(job.lastValidBin, 202);
    job.bin = 4;
    ApplyJobSettings(papers, &job, &dm);
    EXPECT_EQ(job.lastValidBin, 202);
    EXPECT_EQ(dm.dmDefaultSource, BinCodeToSystemBin(202));
    EXPECT_EQ(dm.dmFields & DM_ORIENTATION, 0u);
}


// A native document of numbered paragraphs, over several pages.
Document* LoadNumberedDocument(const std::wstring& path, int paragraphs) {
    std::vector<NativeParagraph> list;
    for (int i = 1; i <= paragraphs; ++i) list.push_back(TextParagraph(TextUnits(L"Paragraph number " + std::to_wstring(i))));
    return LoadNativeDocument(path, list);
}

std::vector<int> gSent;
void RecordPage(int index) { gSent.push_back(index + 1); }

bool CollectLine(Paragraph* p, int i, void* user) {
    auto* lines = static_cast<std::vector<std::string>*>(user);
    const TextRun& r = p->runs[i];
    if ((r.flags & kRunFlagLineStart) || lines->empty()) lines->emplace_back();
    for (int k = 0; k < r.length && r.offset + k < p->length; ++k)
        if (p->text[r.offset + k] >= 32 && p->text[r.offset + k] < 127) lines->back() += char(p->text[r.offset + k]);
    return true;
}

TEST_F(Printing, PageRangesCopiesAndOrder) {
    Document* doc = LoadNumberedDocument(scratch.File(L"numbered.qld"), 190);
    ASSERT_NE(doc, nullptr);
    View* view = NewView(doc);
    ASSERT_NE(view, nullptr);
    view->windowless = 1;
    SetPrintPageHook(RecordPage);
    PageRange second = {3, 4, nullptr}, first = {1, 1, &second};
    struct Case {
        const char* name;
        int32_t firstPage, lastPage, copies, collate;
        uint32_t flags;
        bool list;
        std::vector<int> pages;  // as sent
        int filePages;           // pages in the file
        int driverCopies;        // copies= in the job ticket, 0 none
    } cases[] = {
        {"pages 3-5 of 4", 3, 5, 1, 0, 0, false, {3, 4}, 2, 0},
        {"first page 0", 0, 2, 1, 0, 0, false, {1, 2}, 2, 0},
        {"last below first", 3, 1, 1, 0, 0, false, {3}, 1, 0},
        {"list {1-1,3-4}", -1, 0, 1, 0, 0, true, {1, 3, 4}, 3, 0},
        {"even", 1, 4, 1, 0, kPrintEvenPages, false, {2, 4}, 2, 0},
        {"odd reversed", 1, 4, 1, 0, kPrintOddPages | kPrintReverse, false, {3, 1}, 2, 0},
        {"collated 3 x 2", 1, 2, 3, 1, 0, false, {1, 2, 1, 2, 1, 2}, 6, 0},
        {"driver copies", 1, 2, 3, 0, 0, false, {1, 2}, 2, 3},
    };
    for (const Case& c : cases) {
        DeleteFileW(port.c_str());
        gSent.clear();
        PrintSettings s;
        InitPrintSettings(view, &s);
        s.pageChoice = 1;
        s.firstPage = c.firstPage;
        s.lastPage = c.lastPage;
        s.copies = c.copies;
        s.collate = c.collate;
        if (c.list) {
            // The settings own their list: copies of the nodes.
            auto* a = static_cast<PageRange*>(AllocMem(sizeof(PageRange)));
            auto* b = static_cast<PageRange*>(AllocMem(sizeof(PageRange)));
            *a = first;
            *b = second;
            a->next = b;
            s.pageList = a;
            s.pageChoice = 2;
        }
        ASSERT_TRUE(PrintDocument(view, nullptr, nullptr, nullptr, &s, kPrintNoDialog | c.flags)) << c.name;
        ASSERT_EQ(doc->pageCount, 4) << "the document must have four pages";
        EXPECT_EQ(gSent, c.pages) << c.name;
        const std::string ps = ReadFile(port);
        EXPECT_EQ(Count(ps, "\n%%Page: "), c.filePages) << c.name;
        if (c.driverCopies)
            EXPECT_NE(ps.find("%cupsJobTicket: copies=" + std::to_string(c.driverCopies)), std::string::npos) << c.name;
        else
            EXPECT_EQ(ps.find("%cupsJobTicket: copies="), std::string::npos) << c.name;
        EXPECT_NE(ps.find("%%Title: numbered.qld"), std::string::npos) << c.name;
    }
    SetPrintPageHook(nullptr);
    FreeView(view);
    FreeDocument(doc);
}

TEST_F(Printing, PrintedTextMatchesTheLaidOutLines) {
    if (!HaveGhostscript()) GTEST_SKIP() << "ghostscript (/usr/bin/gs) is not installed";
    Document* doc = LoadNumberedDocument(scratch.File(L"text.qld"), 90);
    ASSERT_NE(doc, nullptr);
    View* view = NewView(doc);
    view->windowless = 1;
    DeleteFileW(port.c_str());
    ASSERT_TRUE(PrintDocument(view, nullptr, nullptr, nullptr, nullptr, kPrintNoDialog));
    // The driver has no printing-offset escape: the offset of its printable
    // area (a quarter inch at 300 dpi) comes from the device caps.
    EXPECT_EQ(GetPhysicalPageOffset().x, 75);
    EXPECT_EQ(GetPhysicalPageOffset().y, 75);
    const std::wstring copy = BuildOutputPath(L"print_numbered.ps");
    CopyFileW(port.c_str(), copy.c_str(), FALSE);
    const std::string text = PageTexts(copy, BuildOutputPath(L"print_numbered.txt"));
    ASSERT_FALSE(text.empty());
    ASSERT_GE(doc->pageCount, 2);
    size_t at = 0;
    for (int page = 0; page < doc->pageCount; ++page) {
        std::vector<std::string> lines;
        WalkAreaRuns(&doc->body, page, CollectLine, &lines);
        for (const std::string& line : lines) {
            if (line.empty()) continue;
            const size_t found = text.find(line, at);
            ASSERT_NE(found, std::string::npos) << "page " << page + 1 << ": " << line;
            at = found + line.size();
        }
    }
    FreeView(view);
    FreeDocument(doc);
}

// Darkness of 16 x 16 pixel blocks of a top-down 24-bit picture.
std::vector<double> BlockDarkness(const uint8_t* rgb, int width, int height, int stride, int* bw, int* bh) {
    *bw = width / 16;
    *bh = height / 16;
    std::vector<double> out(size_t(*bw) * size_t(*bh), 0.0);
    for (int y = 0; y < *bh * 16; ++y)
        for (int x = 0; x < *bw * 16; ++x) {
            const uint8_t* p = rgb + size_t(y) * size_t(stride) + size_t(x) * 3;
            out[size_t(y / 16) * size_t(*bw) + size_t(x / 16)] += (765 - p[0] - p[1] - p[2]) / 765.0 / 256.0;
        }
    return out;
}

// The printed page as ghostscript draws it at 72 dpi against the page as
// the page painter draws it into a bitmap at 72 dpi (what the page dump
// saves): the same ink in every 16-pixel block, within a small tolerance.
TEST_F(Printing, PrintedPictureMatchesThePaintedPage) {
    if (!HaveGhostscript()) GTEST_SKIP() << "ghostscript (/usr/bin/gs) is not installed";
    // Unsmoothed glyphs: with the system's choice a face may smooth its
    // small sizes (10 pixels here), which holds far less ink.
    const int smoothing = App().documentFontChoice;
    App().documentFontChoice = 1;
    Document* doc = LoadNumberedDocument(scratch.File(L"picture.qld"), 30);
    ASSERT_NE(doc, nullptr);
    View* view = NewView(doc);
    view->windowless = 1;
    DeleteFileW(port.c_str());
    ASSERT_TRUE(PrintDocument(view, nullptr, nullptr, nullptr, nullptr, kPrintNoDialog));
    const std::wstring ps = BuildOutputPath(L"print_picture.ps"), ppm = BuildOutputPath(L"print_picture.ppm");
    CopyFileW(port.c_str(), ps.c_str(), FALSE);
    DeleteFileW(ppm.c_str());
    const std::string in = UnixPath(ps), out = UnixPath(ppm);
    std::wstring command = L"Z:\\usr\\bin\\gs -q -dNOPAUSE -dBATCH -dSAFER -r72 -dTextAlphaBits=4 -sDEVICE=ppmraw "
                           L"-dFirstPage=1 -dLastPage=1 -sOutputFile=" +
                           std::wstring(out.begin(), out.end()) + L" " + std::wstring(in.begin(), in.end());
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // A binary picture: "P6", a comment, "612 792", "255", then the pixels.
    const size_t pixels = 612 * 792 * 3;
    std::string printed;
    for (int tries = 0, stable = 0; tries < 300 && stable < 3; ++tries) {
        Sleep(100);
        const std::string now = ReadFile(ppm);
        stable = now.size() > pixels && now.size() == printed.size() ? stable + 1 : 0;
        printed = now;
    }
    ASSERT_GT(printed.size(), pixels);
    ASSERT_EQ(printed.compare(0, 2, "P6"), 0);
    ASSERT_NE(printed.find("612 792"), std::string::npos);
    const size_t header = printed.size() - pixels;

    // The page painted as the page dump paints it.
    const int w = 612, h = 792;
    DeviceContext* dc = CreateMemoryDeviceContext(nullptr, w, h);
    ASSERT_NE(dc, nullptr);
    RECT all = {0, 0, w, h};
    FillRect(GetDCHandle(dc), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetLogicalScale(dc, 1200, 1200, nullptr);
    SetDeviceScale(dc, 72, 72, nullptr);
    SetDCTextAlign(dc, TA_BASELINE);
    SetDCBackColour(dc, COLORREF(-1));
    dc->kind = kDCPrinterLike;
    DrawPageForPrinting(view, dc, 0, GetPageDrawFlags(view, dc, 0), 0);
    dc->kind = kDCMemory;
    SaveBitmapAsPng(GetDCHandle(dc), w, h, BuildOutputPath(L"print_picture_painted.png"));
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> painted(size_t(stride) * h);
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(GetDCHandle(dc), OBJ_BITMAP));
    ASSERT_EQ(GetDIBits(GetDCHandle(dc), bitmap, 0, h, painted.data(), &bi, DIB_RGB_COLORS), h);
    ReleaseMemoryDeviceContext(dc);

    int bw, bh;
    const auto a = BlockDarkness(reinterpret_cast<const uint8_t*>(printed.data()) + header, w, h, w * 3, &bw, &bh);
    const auto b = BlockDarkness(painted.data(), w, h, stride, &bw, &bh);
    double worst = 0, inkA = 0, inkB = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        worst = std::max(worst, std::abs(a[i] - b[i]));
        inkA += a[i];
        inkB += b[i];
    }
    RecordProperty("worst_block_difference", std::to_string(worst));
    printf("picture: ink printed %.2f, painted %.2f, worst block difference %.3f\n", inkA, inkB, worst);
    EXPECT_GT(inkB, 1.0);
    EXPECT_LT(worst, 0.15);
    // The painter's unsmoothed 72-dpi glyphs hold more ink than the
    // printer's outlines; where it lies must agree block by block.
    EXPECT_NEAR(inkA, inkB, inkB * 0.4);
    FreeView(view);
    FreeDocument(doc);
    App().documentFontChoice = smoothing;
}

TEST_F(Printing, CancelInTheProgressDialogStopsAfterThePage) {
    Document* doc = LoadNumberedDocument(scratch.File(L"cancel.qld"), 150);
    ASSERT_NE(doc, nullptr);
    View* view = NewView(doc);
    view->windowless = 1;
    gSent.clear();
    SetPrintPageHook([](int index) {
        gSent.push_back(index + 1);
        // Cancel pressed while the first page goes out.
        if (HWND progress = GetPrintProgressWindow())
            PostMessageW(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, 2), 0);
    });
    DeleteFileW(port.c_str());
    EXPECT_FALSE(PrintDocument(view, nullptr, nullptr, nullptr, nullptr, kPrintNoDialog));
    EXPECT_EQ(gSent, std::vector<int>{1});
    EXPECT_EQ(GetPrintProgressWindow(), nullptr);
    SetPrintPageHook(nullptr);
    FreeView(view);
    FreeDocument(doc);
}

// The command line's printing: a file loaded into a hidden view, printed
// without the dialog; the spooler sees the first 31 characters of its name.
TEST_F(Printing, PrintDocumentFileAndTheTitle) {
    const std::wstring path = scratch.File(L"a document name of more than thirty-one characters.qld");
    Document* doc = LoadNumberedDocument(path, 10);
    ASSERT_NE(doc, nullptr);
    FreeDocument(doc);
    DeleteFileW(port.c_str());
    EXPECT_TRUE(PrintDocumentFile(nullptr, path.c_str(), nullptr, 0));
    const std::string ps = ReadFile(port);
    EXPECT_EQ(Count(ps, "\n%%Page: "), 1);
    EXPECT_NE(ps.find("%%Title: a document name of more than th\n"), std::string::npos);
}

TEST_F(Printing, DeviceChooserSetsThePrinterOfItsKind) {
    DialogDriver d;
    d.Then([](HWND w) {
        EXPECT_EQ(SendDialogControlMessage(w, 10, kLbGetCount, 0, 0), 2);
        // The other printer than the default one, which is chosen.
        const int current = int(SendDialogControlMessage(w, 10, kLbGetCurrent, 0, 0));
        EXPECT_GE(current, 0);
        SendDialogControlMessage(w, 10, kLbSetCurrent, WPARAM(1 - current), 0);
        DialogDriver::Command(w, IDOK);
    });
    EXPECT_EQ(d.Run([] { return ChooseOutputDevice(nullptr, 1) ? 1 : 0; }), 1);
    wchar_t stored[kPrinterTextLength + 1] = L"";
    GetSettingString(L"winfax", SettingId(16807), L"", stored, kPrinterTextLength + 1);
    EXPECT_EQ(std::wstring(stored).find(L"Test Fax,"), 0u) << stored;
    ASSERT_NE(GetSharedFormattingDevice(1), nullptr);
    EXPECT_TRUE(IsPrinterDC(GetSharedFormattingDevice(1)));
    GetSettingString(L"winprn", SettingId(16807), L"", stored, kPrinterTextLength + 1);
    EXPECT_STREQ(stored, L"");
    SetOutputDeviceKind(1);
    SaveConfiguredPrinter(nullptr);
    SetOutputDeviceKind(0);
}

// The section's paper, orientation and bins reach the driver: in the file
// as the page size and input slot features and the orientation comment.
TEST_F(Printing, SectionPaperOrientationAndBin) {
    struct Case {
        const char* name;
        int16_t width, height;
        uint16_t orientation;
        int16_t bin;
        const char* pageSize;
        const char* orientationComment;
        const char* slot;  // null: no slot feature asked for
    } cases[] = {
        {"Letter", 10200, 13200, 0, 0, "*PageSize Letter", "%%Orientation: Portrait", nullptr},
        {"A4", 9921, 14031, 0, 0, "*PageSize A4", "%%Orientation: Portrait", nullptr},
        {"Letter landscape, second tray", 13200, 10200, kOrientationLandscape, 202, "*PageSize Letter",
         "%%Orientation: Landscape", "*InputSlot Tray2"},
        {"an unlisted bin keeps the printer's", 10200, 13200, 0, 4, "*PageSize Letter", "%%Orientation: Portrait",
         nullptr},
    };
    for (const Case& c : cases) {
        Document* doc = LoadNumberedDocument(scratch.File(L"paper.qld"), 5);
        ASSERT_NE(doc, nullptr);
        ASSERT_GE(doc->sections.count, 1);
        Section& section = doc->sections.items[0];
        section.pageWidth = c.width;
        section.pageHeight = c.height;
        section.orientation = c.orientation;
        section.firstPageSource.bin = c.bin;
        section.firstPageSource.flags = 0;
        section.otherPagesSource = section.firstPageSource;
        View* view = NewView(doc);
        view->windowless = 1;
        DeleteFileW(port.c_str());
        ASSERT_TRUE(PrintDocument(view, nullptr, nullptr, nullptr, nullptr, kPrintNoDialog)) << c.name;
        const std::string ps = ReadFile(port);
        EXPECT_NE(ps.find(c.pageSize), std::string::npos) << c.name;
        EXPECT_NE(ps.find(c.orientationComment), std::string::npos) << c.name;
        if (c.slot)
            EXPECT_NE(ps.find(c.slot), std::string::npos) << c.name;
        else
            EXPECT_EQ(ps.find("*InputSlot Tray2"), std::string::npos) << c.name;
        FreeView(view);
        FreeDocument(doc);
    }
}

TEST_F(Printing, PrintToFileTurnsThePortIntoFile) {
    wchar_t text[kPrinterTextLength + 1] = L"LaserPrinter,LPT1:";
    MakePrintToFileText(text, kPrinterTextLength + 1);
    EXPECT_STREQ(text, L"LaserPrinter,FILE");
    wchar_t plain[16] = L"NoComma";
    MakePrintToFileText(plain, 16);
    EXPECT_STREQ(plain, L"NoComma");
}

TEST_F(Printing, FormattingDeviceMeasuresOnThePrinter) {
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(SelectOutputDevice(printer.c_str(), -1, doc));
    ASSERT_NE(doc->measuringDevice, nullptr);
    EXPECT_TRUE(IsPrinterDC(doc->measuringDevice));
    DCPair scale;
    GetLogicalScale(doc->measuringDevice, &scale);
    EXPECT_EQ(scale.x, 1200);
    GetDeviceScale(doc->measuringDevice, &scale);
    EXPECT_EQ(scale.x, 300);
    int count = 0;
    const FontEntry* fonts = GetInstalledFonts(&count);
    EXPECT_GT(count, 0);
    // The application record names the list just made, not a copy.
    EXPECT_EQ(App().fontTable, fonts);
    EXPECT_EQ(App().fontTableCount, count);
    FreeDocument(doc);
}

// The print dialog driven by messages: the printer list, copies, the
// page text, the checks and OK fill the settings; control 32 closes
// without printing but keeps the chosen printer.
TEST_F(Printing, PrintDialogFillsTheSettings) {
    Document* doc = LoadNumberedDocument(scratch.File(L"dialog.qld"), 20);
    ASSERT_NE(doc, nullptr);
    View* view = NewView(doc);
    PrintSettings s;
    InitPrintSettings(view, &s);
    s.selFirstPage = 2;
    s.selLastPage = 4;
    s.lastPage = 9;
    DialogDriver d;
    d.Then([&](HWND w) {
        // Every printer but the rendering subsystem's, the default chosen.
        EXPECT_EQ(SendDialogControlMessage(w, 10, kCbGetCount, 0, 0), 2);
        const int chosen = int(SendDialogControlMessage(w, 10, kCbGetCurrent, 0, 0));
        const wchar_t* entry = GetListSelectionEntry(GetProgramPrinterList(), chosen);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(std::wstring(entry).find(L"Test Printer,"), 0u) << entry;
        EXPECT_EQ(DialogControlText(w, 14), L"Pages of the &selection");
        EXPECT_EQ(DialogControlText(w, 16), L"1-9");
        SaveDialogPng(w, L"print_dialog.png");
        DialogDriver::Command(w, 14, 2);
    });
    d.Then([&](HWND w) {
        EXPECT_EQ(DialogControlText(w, 16), L"2-4");
        SetDlgItemTextW(w, 11, L"3");
        SendDialogControlMessage(w, 11, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"3"));
        SendDialogControlMessage(w, 16, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1-2, 4, 7-"));
        DialogDriver::Command(w, 16, 3);
        DialogDriver::Command(w, 19, 2);
        DialogDriver::Command(w, 34, 2);
        SendDialogControlMessage(w, 33, kCbSetCurrent, 2, 0);
        DialogDriver::Command(w, 33, 3);
    });
    d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    EXPECT_EQ(d.Run([&] { return RunPrintDialog(nullptr, doc, &s); }), 1);
    // The open range "7-" ends at the last page chosen (the selection's).
    EXPECT_EQ(s.pageChoice, 2);
    EXPECT_EQ(s.firstPage, -1);
    std::vector<std::pair<int, int>> nodes;
    for (const PageRange* r = s.pageList; r; r = r->next) nodes.push_back({r->first, r->last});
    EXPECT_EQ(nodes, (std::vector<std::pair<int, int>>{{1, 2}, {4, 4}, {7, 4}}));
    EXPECT_EQ(s.copies, 3);
    EXPECT_EQ(s.collate, 1);
    EXPECT_NE(s.flags & kPrintReverse, 0u);
    EXPECT_EQ(s.flags & (kPrintEvenPages | kPrintOddPages), uint32_t(kPrintEvenPages));
    FreePageRanges(&s);

    // Control 32 after choosing the fax printer: stored, nothing printed.
    SetOutputDeviceKind(0);
    SaveConfiguredPrinter(nullptr);
    InitPrintSettings(view, &s);
    DialogDriver d2;
    d2.Then([](HWND w) {
        SendDialogControlMessage(w, 10, kCbSetCurrent, 1, 0);
        DialogDriver::Command(w, 10, 3);
    });
    d2.Then([](HWND w) {
        EXPECT_EQ(DialogControlText(w, 32), L"&Close");
        DialogDriver::Command(w, 32, 2);
    });
    EXPECT_EQ(d2.Run([&] { return RunPrintDialog(nullptr, doc, &s); }), 0);
    wchar_t stored[kPrinterTextLength + 1] = L"";
    GetSettingString(L"winprn", SettingId(16807), L"", stored, kPrinterTextLength + 1);
    EXPECT_EQ(std::wstring(stored).find(L"Test Fax,"), 0u) << stored;
    SaveConfiguredPrinter(nullptr);
    FreePageRanges(&s);
    FreeView(view);
    FreeDocument(doc);
}

// A letter with a data field per record: one printed copy per record of the
// source, each with that record's value, as the driver's pages and (where
// ghostscript is installed) the text on them show.
TEST_F(Printing, MailMergePrintsOneCopyPerRecord) {
    const std::wstring source = scratch.File(L"addresses.txt");
    {
        FILE* f = _wfopen(source.c_str(), L"wb");
        ASSERT_NE(f, nullptr);
        fputs("NAME\tCITY\r\nAdams\tAmes\r\nBaker\tBath\r\nClark\tCork\r\n", f);
        fclose(f);
    }
    std::vector<uint16_t> field(40);
    field.resize(size_t(MakeDataField(field.data(), 0, 20, 0)));
    std::vector<uint16_t> letter = TextUnits(L"Dear ");
    letter.insert(letter.end(), field.begin(), field.end());
    struct Case {
        const char* name;
        int recordChoice, firstRecord, lastRecord;
        bool haveSource;
        std::vector<const char*> names;  // one page each, in order
    } cases[] = {
        {"every record", kRecordsAll, 0, 0, true, {"Adams", "Baker", "Clark"}},
        {"records 2 to 3", kRecordsRange, 2, 3, true, {"Baker", "Clark"}},
        {"no data source", kRecordsAll, 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        Document* doc = LoadNativeDocument(scratch.File(L"letter.qld"), {TextParagraph(letter)});
        ASSERT_NE(doc, nullptr);
        SetDocumentDataSource(doc, c.haveSource ? source.c_str() : scratch.File(L"missing.txt").c_str(), kSourceTextTab);
        GetDocumentMergeData(doc)->firstRecordNames = true;
        View* view = NewView(doc);
        view->windowless = 1;
        gSent.clear();
        SetPrintPageHook(RecordPage);
        DeleteFileW(port.c_str());
        PrintSettings s;
        InitPrintSettings(view, &s);
        s.recordChoice = c.recordChoice;
        s.firstRecord = c.firstRecord;
        s.lastRecord = c.lastRecord;
        MessageRecorder messages;
        EXPECT_EQ(PrintDocument(view, nullptr, nullptr, nullptr, &s, kPrintNoDialog | kPrintMailMerge), c.haveSource)
            << c.name;
        SetPrintPageHook(nullptr);
        EXPECT_EQ(gSent, std::vector<int>(c.names.size(), 1)) << c.name;
        const std::string ps = ReadFile(port);
        EXPECT_EQ(Count(ps, "\n%%Page: "), int(c.names.size())) << c.name;
        if (!c.haveSource) {
            EXPECT_EQ(messages.ids(), std::vector<uint32_t>{kTextNoMergeSource});
        }
        // The run leaves the document as it was: no record, names dropped.
        EXPECT_EQ(doc->mergeValue, 0) << c.name;
        EXPECT_EQ(GetDocumentMergeData(doc)->printSource, nullptr);
        if (!c.names.empty() && HaveGhostscript()) {
            const std::wstring copy = BuildOutputPath(L"print_merge.ps");
            CopyFileW(port.c_str(), copy.c_str(), FALSE);
            const std::string text = PageTexts(copy, BuildOutputPath(L"print_merge.txt"));
            size_t at = 0;
            for (const char* name : c.names) {
                const size_t found = text.find(std::string("Dear ") + name, at);
                EXPECT_NE(found, std::string::npos) << c.name << ": " << name << "\n" << text;
                if (found != std::string::npos) at = found;
            }
            EXPECT_EQ(text.find("NAME"), std::string::npos) << c.name;
        }
        FreeView(view);
        FreeDocument(doc);
    }
}

// Fax jobs go to the fax section's printer with the fax progress dialog;
// while faxes go through the fax program every merge record is a fax (a
// job) of its own, else the records make one job.
TEST_F(Printing, FaxJobsOnTheFaxPrinter) {
    const std::wstring fax = PrinterText(L"Test Fax");
    ASSERT_FALSE(fax.empty());
    const std::wstring faxPort = PortOf(fax);
    SetOutputDeviceKind(1);
    SaveConfiguredPrinter(fax.c_str());
    SetOutputDeviceKind(0);
    const std::wstring source = scratch.File(L"numbers.txt");
    {
        FILE* f = _wfopen(source.c_str(), L"wb");
        ASSERT_NE(f, nullptr);
        fputs("FAX\tNAME\r\n0301\tAdams\r\n0302\tBaker\r\n0303\tClark\r\n", f);
        fclose(f);
    }
    struct Case {
        const char* name;
        uint32_t flags;
        int faxProgram;
        int jobs, pages;
    } cases[] = {
        {"one fax", kPrintFax, 1, 1, 1},
        {"merge fax through the fax program", kPrintFax | kPrintMailMerge, 1, 3, 3},
        {"merge fax, printed only", kPrintFax | kPrintMailMerge, 0, 1, 3},
    };
    static std::wstring progressText;
    for (const Case& c : cases) {
        Document* doc = LoadNumberedDocument(scratch.File(L"fax.qld"), 3);
        ASSERT_NE(doc, nullptr);
        SetDocumentDataSource(doc, source.c_str(), kSourceTextTab);
        GetDocumentMergeData(doc)->firstRecordNames = true;
        View* view = NewView(doc);
        view->windowless = 1;
        SetFaxProgramSwitch(c.faxProgram);
        DeleteFileW(port.c_str());
        DeleteFileW(faxPort.c_str());
        progressText.clear();
        gSent.clear();
        SetPrintPageHook([](int index) {
            gSent.push_back(index + 1);
            if (HWND progress = GetPrintProgressWindow()) progressText = DialogControlText(progress, 10);
        });
        EXPECT_TRUE(PrintDocument(view, nullptr, nullptr, nullptr, nullptr, kPrintNoDialog | c.flags)) << c.name;
        SetPrintPageHook(nullptr);
        EXPECT_EQ(progressText, L"Faxing fax.qld") << c.name;
        const std::string ps = ReadFile(faxPort);
        // Each job rewrites the port file from its start: it holds the
        // last job.
        EXPECT_EQ(gSent.size(), size_t(c.pages)) << c.name;
        EXPECT_EQ(Count(ps, "%!PS-Adobe"), 1) << c.name;
        EXPECT_EQ(Count(ps, "\n%%Page: "), c.pages / c.jobs) << c.name;
        EXPECT_EQ(ReadFile(port), "") << c.name;
        // The document measures again on the device of its own kind.
        EXPECT_FALSE(IsPrinterDC(doc->measuringDevice) && doc->measuringDevice == GetSharedFormattingDevice(1));
        FreeView(view);
        FreeDocument(doc);
    }
    SetFaxProgramSwitch(1);
    SetOutputDeviceKind(1);
    SaveConfiguredPrinter(nullptr);
    SetOutputDeviceKind(0);
}

// The fax drivers known by their printer names, the recipient strings from
// the merge fields, and the fax command put into a fax's first page.
TEST_F(Printing, FaxDriversRecipientsAndCommands) {
    struct Driver {
        const wchar_t* printer;
        int row;
    } drivers[] = {
        {L"Microsoft Fax", 2}, {L"Microsoft At Work Fax", 3}, {L"MyWinFax Pro", 6},
        {L"FRITZfax Drucker", 8}, {L"Test Fax", -1}, {L"winfax", -1},
    };
    for (const Driver& d : drivers) {
        EXPECT_EQ(FindFaxDriver(d.printer), d.row) << d.printer;
        EXPECT_EQ(IsFaxPrinter(d.printer), d.row >= 0 ? 1 : 0) << d.printer;
    }
    EXPECT_STREQ(LookupFaxDriverEntry(L"Test Fax")->displayName, L"Unbekannter Faxtreiber");
    EXPECT_EQ(FaxDriverHasResolution(L"Tobit FaxWare"), 1);
    EXPECT_EQ(FaxDriverHasResolution(L"gebacom FaxLine2"), 0);

    Document* doc = LoadNumberedDocument(scratch.File(L"recipient.qld"), 1);
    ASSERT_NE(doc, nullptr);
    const MergeFieldFixture fields[] = {{L"NAME", L"Meyer", kDataText}, {L"NUMBER", L"030 1234", kDataText}};
    GiveMergeRecord(doc, fields, 2);
    FaxRecipientSet* set = EnsureFaxRecipientSet(doc);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->count, kFaxStrings);
    auto put = [&](const wchar_t* text, int index) {
        return SetFaxRecipientString(set, text, int(wcslen(text)) + 1, index, true);
    };
    ASSERT_TRUE(put(L"{NAME}", kFaxName));
    ASSERT_TRUE(put(L"{NUMBER}", kFaxNumber));
    ASSERT_TRUE(put(L"ACME & {{Sons}", kFaxCompany));
    FillFaxRecipient(doc, false);
    EXPECT_STREQ(GetFaxRecipientString(set, kFaxName), L"Meyer");
    EXPECT_STREQ(GetFaxRecipientString(set, kFaxNumber), L"030 1234");
    EXPECT_STREQ(GetFaxRecipientString(set, kFaxCompany), L"ACME & {Sons}");
    EXPECT_STREQ(GetFaxRecipientString(set, kFaxStrings + kFaxName), L"{NAME}");

    struct Expansion {
        const wchar_t* templ;
        const wchar_t* out;
    } expansions[] = {
        {L"{$name|L3}", L"Mey"}, {L"{$Fax}", L"030 1234"}, {L"{{$Fax}", L"{$Fax}"},
        {L"{$Other}", L"{$Other}"}, {L"A{$Phone}B", L"AB"}, {L"{$NameTempl}", L"{NAME}"},
    };
    for (const Expansion& e : expansions) {
        wchar_t out[100];
        ExpandFaxPlaceholders(out, 100, e.templ, set);
        EXPECT_STREQ(out, e.out) << e.templ;
    }
    wchar_t number[] = L"030\t12\u00E934";
    EXPECT_EQ(IsSimpleText(number), 0);
    EXPECT_STREQ(number, L"0301234");

    // The commands on the fax printer's page: drawn as text (row 0), sent
    // piece by piece through PASSTHROUGH (row 4), none for the mail system.
    const std::wstring fax = PrinterText(L"Test Fax");
    const std::wstring faxPort = PortOf(fax);
    struct Command {
        const wchar_t* driver;
        int result;
        std::vector<const char*> inFile;
    } commands[] = {
        {L"Telesoft VipFaxDr", 1, {"#NewDoc", "#NewAddress", "#Name=Meyer", "#Fax=030 1234"}},
        {L"Tobit FaxWare", 1, {}},
        {L"Microsoft Fax", 0, {}},
    };
    for (const Command& c : commands) {
        DeleteFileW(faxPort.c_str());
        PrintJob job = {};
        wcscpy(job.title, L"fax");
        job.unitsX = job.unitsY = 1200;
        job.copies = 1;
        job.portrait = 1;
        job.pageWidth = 10200;
        job.pageHeight = 13200;
        job.supportsCopyCount = 1;
        DeviceContext* dc = OpenPrintJob(nullptr, fax.c_str(), &job, nullptr);
        ASSERT_NE(dc, nullptr);
        ASSERT_TRUE(StartJobPage(dc));
        EXPECT_EQ(ExpandFaxCommand(dc, c.driver, set, 0), c.result);
        SetFaxProgramSwitch(0);
        EXPECT_EQ(ExpandFaxCommand(dc, c.driver, set, 0), 0);
        SetFaxProgramSwitch(1);
        ASSERT_TRUE(EndJobPage(dc));
        ASSERT_TRUE(EndPrintJob(dc));
        const std::string ps = ReadFile(faxPort);
        for (const char* piece : c.inFile) EXPECT_NE(ps.find(piece), std::string::npos) << piece;
        if (c.inFile.empty()) {
            EXPECT_EQ(ps.find("#NewDoc"), std::string::npos);
        }
        if (c.driver == commands[1].driver && HaveGhostscript()) {
            const std::wstring copy = BuildOutputPath(L"print_fax_command.ps");
            CopyFileW(faxPort.c_str(), copy.c_str(), FALSE);
            const std::string text = PageTexts(copy, BuildOutputPath(L"print_fax_command.txt"));
            // The resolution command and the command text both start at the
            // page's corner: the text reader sees them interleaved.
            EXPECT_NE(text.find("@@@@"), std::string::npos) << text;
            EXPECT_NE(text.find("RESSAT Meyer@@@@NMR 030 1234@@"), std::string::npos) << text;
        }
    }
    FreeDocument(doc);
}

// A landscape section after two portrait pages: one job, whose settings
// change at the landscape page only.
TEST_F(Printing, LandscapePageInMidDocument) {
    Section portrait{}, landscape{};
    portrait.pageWidth = 10200;  // Letter, 1/1200 inch
    portrait.pageHeight = 13200;
    portrait.marginLeft = portrait.marginTop = portrait.marginRight = portrait.marginBottom = 1200;
    portrait.pageNumberStart = 1;
    portrait.sectionNumber = 1;
    portrait.flags = 2;
    landscape = portrait;
    landscape.pageWidth = 13200;
    landscape.pageHeight = 10200;
    landscape.orientation = kOrientationLandscape;
    std::vector<NativeParagraph> list;
    for (int i = 1; i <= 70; ++i) list.push_back(TextParagraph(TextUnits(L"Portrait line " + std::to_wstring(i))));
    for (int i = 1; i <= 5; ++i) {
        list.push_back(TextParagraph(TextUnits(L"Landscape line " + std::to_wstring(i)), 1));
        if (i == 1) list.back().flags = kParaSectionStart;
    }
    Document* doc = LoadNativeDocument(scratch.File(L"landscape.qld"), list, {&portrait, &landscape});
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->sections.count, 2);
    View* view = NewView(doc);
    view->windowless = 1;
    DeleteFileW(port.c_str());
    gSent.clear();
    SetPrintPageHook(RecordPage);
    ASSERT_TRUE(PrintDocument(view, nullptr, nullptr, nullptr, nullptr, kPrintNoDialog));
    SetPrintPageHook(nullptr);
    ASSERT_EQ(doc->pageCount, 3);
    EXPECT_EQ(gSent, (std::vector<int>{1, 2, 3}));
    const std::string ps = ReadFile(port);
    CopyFileW(port.c_str(), BuildOutputPath(L"print_landscape.ps").c_str(), FALSE);
    EXPECT_EQ(Count(ps, "%!PS-Adobe"), 1);
    ASSERT_EQ(Count(ps, "\n%%Page: "), 3);
    // One paper for the whole job; each page's setup turns only the third.
    EXPECT_EQ(Count(ps, "*PageSize Letter"), 1);
    std::vector<std::string> pages;
    for (size_t at = ps.find("\n%%Page: "); at != std::string::npos;) {
        const size_t next = ps.find("\n%%Page: ", at + 1);
        pages.push_back(ps.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0].find("\n0 rotate"), std::string::npos) << pages[0].substr(0, 300);
    EXPECT_NE(pages[1].find("\n0 rotate"), std::string::npos) << pages[1].substr(0, 300);
    EXPECT_NE(pages[2].find("\n-90 rotate"), std::string::npos) << pages[2].substr(0, 300);
    FreeView(view);
    FreeDocument(doc);
}

// Presses OK on the driver's property sheet (a system dialog) once it is
// shown.
int gSheetsClosed = 0;
BOOL CALLBACK PressOkOnSheet(HWND w, LPARAM) {
    wchar_t cls[16] = L"";
    GetClassNameW(w, cls, 16);
    if (wcscmp(cls, L"#32770") != 0 || !IsWindowVisible(w)) return TRUE;
    ++gSheetsClosed;
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    return FALSE;
}
void CALLBACK CloseDriverSheet(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), PressOkOnSheet, 0);
}

// The driver's own properties dialog, closed with OK: its settings become
// the program's, which every job takes.
TEST_F(Printing, PropertiesDialogClosedWithOk) {
    ClearPrinterSettingsBlock();
    gSheetsClosed = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, CloseDriverSheet);
    const bool kept = PrinterPropertiesDialog(nullptr, printer.c_str());
    KillTimer(nullptr, timer);
    EXPECT_GE(gSheetsClosed, 1);
    EXPECT_TRUE(kept);
    uint32_t size = 0;
    const DEVMODEW* settings = GetPrinterSettingsBlock(&size);
    ASSERT_NE(settings, nullptr);
    EXPECT_GE(size, uint32_t(sizeof(DEVMODEW)));
    EXPECT_EQ(std::wstring(settings->dmDeviceName).find(L"Test Printer"), 0u);
    ClearPrinterSettingsBlock();
}

// The program's start-up makes the configured printer the formatting
// device: documents made after it measure on the printer.
TEST_F(Printing, DocumentsMeasureOnThePrinterAfterStartUp) {
    Document* before = NewDocument(nullptr, 0);
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(IsPrinterDC(before->measuringDevice));
    FreeDocument(before);
    ASSERT_TRUE(StartFormattingDevices());
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->measuringDevice, GetSharedFormattingDevice(0));
    EXPECT_TRUE(IsPrinterDC(doc->measuringDevice));
    // A print on the fax printer lays it out there and gives it back.
    View* view = NewView(doc);
    view->windowless = 1;
    FreeView(view);
    FreeDocument(doc);
}

// Both kinds name the default printer: one device serves them, and choosing
// another printer for one kind leaves the other's documents where they are.
TEST_F(Printing, BothKindsShareTheDeviceOfOnePrinter) {
    SetOutputDeviceKind(1);
    SaveConfiguredPrinter(nullptr);
    SetOutputDeviceKind(0);
    SaveConfiguredPrinter(nullptr);
    ASSERT_TRUE(StartFormattingDevices());
    DeviceContext* shared = GetSharedFormattingDevice(0);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(GetSharedFormattingDevice(1), shared);
    Document* letter = NewDocument(nullptr, 0);
    Document* fax = NewDocument(nullptr, 0);
    ASSERT_TRUE(letter && fax);
    fax->optionsB |= 0x20;
    View* letterView = NewView(letter);
    View* faxView = NewView(fax);
    letterView->windowless = faxView->windowless = 1;
    UseSharedFormattingDevice(fax, 1);
    EXPECT_EQ(letter->measuringDevice, shared);
    EXPECT_EQ(fax->measuringDevice, shared);

    const std::wstring faxText = PrinterText(L"Test Fax");
    ASSERT_TRUE(SelectOutputDevice(faxText.c_str(), 1, nullptr));
    EXPECT_EQ(GetSharedFormattingDevice(0), shared);
    EXPECT_NE(GetSharedFormattingDevice(1), shared);
    EXPECT_EQ(letter->measuringDevice, shared);
    EXPECT_EQ(fax->measuringDevice, GetSharedFormattingDevice(1));
    // The letter's device was kept whole: it still measures on the printer.
    EXPECT_EQ(GetDeviceCaps(GetDCHandle(letter->measuringDevice), LOGPIXELSX), 300);

    // Chosen again for both kinds, they share one device again.
    ASSERT_TRUE(SelectOutputDevice(printer.c_str(), 1, nullptr));
    ASSERT_TRUE(SelectOutputDevice(nullptr, -1, nullptr));
    EXPECT_EQ(GetSharedFormattingDevice(1), GetSharedFormattingDevice(0));
    EXPECT_EQ(letter->measuringDevice, GetSharedFormattingDevice(0));
    EXPECT_EQ(fax->measuringDevice, GetSharedFormattingDevice(0));
    EXPECT_TRUE(IsPrinterDC(fax->measuringDevice));
    FreeView(faxView);
    FreeView(letterView);
    FreeDocument(fax);
    FreeDocument(letter);
}

}  // namespace
