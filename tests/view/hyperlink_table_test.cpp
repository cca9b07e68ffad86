// The document's hyperlink table (finding, reusing, copying and the full
// table) and following links: web and mail addresses reach the registered
// programs as one argument, file links replace the document, a location
// jumps to its bookmark.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <cstdio>
#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "docstruct/bookmark.h"
#include "view/view_refresh.h"
#include "ole/other_programs.h"
#include "services/debug_log.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "tests/support/marks_fixtures.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/whole_layout.h"
#include "view/format_selection.h"
#include "docstruct/hyperlink_table.h"
#include "view/hyperlink_follow.h"
#include "view/view_cursor.h"

namespace {

HyperlinkTableEntry Link(const wchar_t* address, const wchar_t* location = L"") {
    HyperlinkTableEntry e{};
    SetLinkField(e.address, kLinkAddressUnits, address);
    SetLinkField(e.location, kLinkLocationUnits, location);
    return e;
}

int Add(Document* doc, const wchar_t* address, const wchar_t* location = L"") {
    HyperlinkTableEntry e = Link(address, location);
    return FindOrAddHyperlink(doc, &e);
}

struct DocPtr {
    Document* doc = NewDocument(nullptr, 0);
    ~DocPtr() { FreeDocument(doc); }
};

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(HyperlinkTable, FindsCaseFoldedReusesFreeEntriesAndStartsAtZero) {
    DocPtr d;
    ASSERT_EQ(d.doc->hyperlinks.count, 1);  // the empty entry of a new document
    const int a = Add(d.doc, L"C:\\A.DOC");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(Add(d.doc, L"c:\\a.doc"), a);
    const int top = Add(d.doc, L"C:\\A.DOC", L"top");
    EXPECT_NE(top, a);
    EXPECT_EQ(Add(d.doc, L"c:\\a.doc", L"TOP"), top);
    EXPECT_EQ(Add(d.doc, L""), 0);  // neither address nor location
    EXPECT_EQ(d.doc->hyperlinks.items[a].kind, kHyperlinkEntryKind);

    // A freed entry is taken again before the table grows.
    HyperlinkTableEntry& freed = d.doc->hyperlinks.items[a];
    freed = HyperlinkTableEntry{};
    const int count = d.doc->hyperlinks.count;
    EXPECT_EQ(Add(d.doc, L"http://example.org/"), a);
    EXPECT_EQ(d.doc->hyperlinks.count, count);

    // A full-length address (no terminator in its field) still matches.
    const std::wstring full(kLinkAddressUnits, L'x');
    const int f = Add(d.doc, full.c_str());
    EXPECT_EQ(Add(d.doc, (full + L"tail").c_str()), f);  // cut to the field

    // The first entry of a document without a table becomes index 0.
    Document bare{};
    CreateDocumentPools(&bare);
    EXPECT_EQ(Add(&bare, L"first"), 0);
    EXPECT_EQ(Add(&bare, L"first"), 0);
    ClearDocument(&bare);
}

// While a document is read its links are found through an index: every
// add answers as the walk of the table does, also past the table's growth,
// with free entries to reuse and after the table was replaced meanwhile.
TEST(HyperlinkTable, TheReadsIndexAnswersAsTheWalk) {
    DocPtr walked, indexed;
    ASSERT_EQ(BeginHyperlinkIndex(indexed.doc), 1);
    EXPECT_EQ(BeginHyperlinkIndex(walked.doc), 0) << "one read holds the index";
    for (Document* doc : {walked.doc, indexed.doc}) {
        // Two free entries to reuse.
        Add(doc, L"kept");
        Add(doc, L"free1");
        Add(doc, L"free2");
        doc->hyperlinks.items[2] = HyperlinkTableEntry{};
        doc->hyperlinks.items[3] = HyperlinkTableEntry{};
    }
    // The table is replaced (as a paste does) before the next add: indexed again.
    HyperlinkTableEntry* copy =
        CopyHyperlinkTable(indexed.doc, indexed.doc->hyperlinks.items, indexed.doc->hyperlinks.count);
    ASSERT_NE(copy, nullptr);
    indexed.doc->hyperlinks.items = copy;
    const std::wstring full(kLinkAddressUnits, L'x');
    struct Step {
        std::wstring address, location;
    };
    std::vector<Step> steps = {{L"KEPT", L""},          {L"http://a/", L""},  {L"HTTP://A/", L""},
                               {L"http://a/", L"Part"}, {L"", L"part"},       {L"", L"PART"},
                               {L"", L""},              {full, L""},          {full + L"tail", L""},
                               {L"\u00C4rger", L""},    {L"\u00E4RGER", L""}, {L"kept", L"x"}};
    for (int i = 0; i < 300; ++i) steps.push_back({L"link" + std::to_wstring(i % 150), i % 3 ? L"" : L"here"});
    for (const Step& step : steps) {
        const int w = Add(walked.doc, step.address.c_str(), step.location.c_str());
        const int x = Add(indexed.doc, step.address.c_str(), step.location.c_str());
        EXPECT_EQ(w, x) << std::string(step.address.begin(), step.address.end()) << " | "
                        << std::string(step.location.begin(), step.location.end());
    }
    EXPECT_EQ(walked.doc->hyperlinks.count, indexed.doc->hyperlinks.count);
    EndHyperlinkIndex(walked.doc);  // not the one that holds it: nothing ends
    EXPECT_EQ(BeginHyperlinkIndex(walked.doc), 0);
    EndHyperlinkIndex(indexed.doc);
    EXPECT_EQ(BeginHyperlinkIndex(walked.doc), 1);
    EndHyperlinkIndex(walked.doc);
}

TEST(HyperlinkTable, RemovingALinkFromTheSelectionUnlinksItsText) {
    EditingFixture f;
    Paragraph* p = AppendTestParagraph(f.doc, &f.doc->body, Units(L"see the report"));
    Add(f.doc, L"");  // entry 0
    const int link = Add(f.doc, L"report.doc");
    ASSERT_GT(link, 0);
    auto selectAll = [&] {
        TextPosition start{p, 0, 0, 0}, end{p, p->length, 0, 0};
        ASSERT_EQ(1, SetViewCursorSimple(f.view, &f.doc->body, &end, &start));
    };
    auto linkAt = [&](int i) {
        CharFormat c{};
        EXPECT_GE(GetCharFormatAt(f.doc, p, i, &c), 0);
        return int(c.hyperlink);
    };
    selectAll();
    ASSERT_EQ(1, ChangeSelectionCharFormat(f.view, kSetHyperlink, link, 0));
    EXPECT_EQ(link, linkAt(p->length - 1));
    selectAll();
    ASSERT_EQ(1, RemoveHyperlinkFromSelection(f.view));
    EXPECT_EQ(0, linkAt(p->length - 1));
}

TEST(HyperlinkTable, CopiesBetweenDocumentsThroughTheTargetsTable) {
    DocPtr source, target;
    const int s = Add(source.doc, L"http://example.org/", L"part");
    const int t = Add(target.doc, L"HTTP://EXAMPLE.ORG/", L"PART");
    EXPECT_EQ(CopyHyperlinkToDocument(source.doc, target.doc, s), t);
    const int other = Add(source.doc, L"mailto:a@b.c");
    const int copied = CopyHyperlinkToDocument(source.doc, target.doc, other);
    ASSERT_GT(copied, 0);
    EXPECT_STREQ(target.doc->hyperlinks.items[copied].address, L"mailto:a@b.c");
    EXPECT_EQ(CopyHyperlinkToDocument(source.doc, target.doc, 0), 0);
    EXPECT_EQ(CopyHyperlinkToDocument(source.doc, target.doc, 999), 0);

    HyperlinkTableEntry* table = CopyHyperlinkTable(target.doc, source.doc->hyperlinks.items, source.doc->hyperlinks.count);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(0, memcmp(&table[other], &source.doc->hyperlinks.items[other], sizeof(HyperlinkTableEntry)));
}

TEST(HyperlinkTable, AFullTableDropsNewLinksAndSaysSoOncePerDocument) {
    ScratchFolder folder;
    const std::wstring log = folder.File(L"qllog.txt");
    SetLogPath(log.c_str());
    SetLogLevel(1);
    DocPtr a, b;
    for (int i = 1; i < kHyperlinkTableLimit; ++i) ASSERT_EQ(Add(a.doc, std::to_wstring(i).c_str()), i);
    EXPECT_EQ(a.doc->hyperlinks.count, kHyperlinkTableLimit);
    EXPECT_EQ(Add(a.doc, L"one more"), 0);
    EXPECT_EQ(Add(a.doc, L"and another"), 0);
    EXPECT_EQ(Add(a.doc, L"17"), 0);  // even a known link: the table is full
    EXPECT_EQ(a.doc->hyperlinks.count, kHyperlinkTableLimit);
    for (int i = 1; i < kHyperlinkTableLimit; ++i) Add(b.doc, std::to_wstring(i).c_str());
    EXPECT_EQ(Add(b.doc, L"one more"), 0);
    SetLogLevel(0);
    EXPECT_EQ(CountOf(ReadBytes(log), "hyperlink table full"), 2);  // once for each document
}

TEST(HyperlinkTable, LinkPathsAndKinds) {
    DocPtr d;
    wchar_t out[262];
    wcscpy(d.doc->fileName, L"D:\\x\\letter.qlv");
    ASSERT_EQ(ResolveLinkPath(d.doc, L"report.doc", out), 1);
    EXPECT_STREQ(out, L"D:\\x\\report.doc");
    ASSERT_EQ(ResolveLinkPath(d.doc, L"E:\\other.doc", out), 1);
    EXPECT_STREQ(out, L"E:\\other.doc");
    ASSERT_EQ(ResolveLinkPath(d.doc, L"\\\\server\\share\\a.doc", out), 1);
    EXPECT_STREQ(out, L"\\\\server\\share\\a.doc");
    d.doc->fileName[0] = 0;  // untitled
    ASSERT_EQ(ResolveLinkPath(d.doc, L"report.doc", out), 1);
    EXPECT_STREQ(out, L"report.doc");

    const struct {
        const wchar_t* text;
        int url, mail;
    } addresses[] = {
        {L"http://a", 1, 0}, {L"HTTPS://a", 1, 0}, {L"ftp://a", 1, 0}, {L"file://a", 1, 0},
        {L"http://", 0, 0},  {L"mailto:a@b", 0, 1}, {L"mailto:", 0, 0}, {L"c:\\http://", 0, 0},
    };
    for (const auto& c : addresses) {
        EXPECT_EQ(IsUrl(c.text), c.url) << c.text;
        EXPECT_EQ(IsMailtoLink(c.text), c.mail) << c.text;
    }
}

TEST(HyperlinkTable, CommandLinesKeepTheAddressOneArgument) {
    const struct {
        const wchar_t* command;
        const wchar_t* address;
        const wchar_t* line;
    } cases[] = {
        {L"prog.exe %1", L"http://a/b", L"prog.exe http://a/b"},
        {L"prog.exe \"%1\"", L"http://a/b c", L"prog.exe \"http://a/b c\""},
        {L"prog.exe %1", L"http://a/b c", L"prog.exe \"http://a/b c\""},
        {L"prog.exe \"%1\" -x", L"http://a/\"q\" x", L"prog.exe \"http://a/\\\"q\\\" x\" -x"},
        {L"prog.exe", L"mailto:a@b", L"prog.exe mailto:a@b"},
        {L"prog.exe %1", L"file://c d\\", L"prog.exe \"file://c d\\\\\""},
    };
    for (const auto& c : cases) {
        wchar_t quoted[600], line[1200];
        QuoteCommandArgument(c.address, quoted, 600);
        ASSERT_TRUE(FillCommandArgument(c.command, quoted, line, 1200));
        EXPECT_STREQ(line, c.line) << c.address;
    }
}

// Run by the registered open commands of the test below (never by CTest):
// appends its command line and its arguments, one a line, to the file that
// QLV_LINK_LOG names.
TEST(HyperlinkLogger, DISABLED_RecordCommandLine) {
    wchar_t path[MAX_PATH];
    if (!GetEnvironmentVariableW(L"QLV_LINK_LOG", path, MAX_PATH)) return;
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring text = std::wstring(L"line ") + GetCommandLineW() + L"\n";
    if (argv && argc > 0) text += std::wstring(L"arg ") + argv[argc - 1] + L"\n";
    LocalFree(argv);
    HANDLE f = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), utf8.data(), bytes, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(f, utf8.data(), DWORD(utf8.size()), &written, nullptr);
    CloseHandle(f);
}

namespace {

// The ".htm" and MailTo open commands of the test prefix name this test
// program's logger, and go again at the end.
class RegisteredLogger {
public:
    explicit RegisteredLogger(const std::wstring& log) {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        const std::wstring command = std::wstring(L"\"") + self +
                                     L"\" --gtest_also_run_disabled_tests "
                                     L"--gtest_filter=HyperlinkLogger.DISABLED_RecordCommandLine \"%1\"";
        SetDefault(L"Software\\Classes\\.htm", L"qlvtest.linkfile");
        SetDefault(L"Software\\Classes\\qlvtest.linkfile\\shell\\open\\command", command.c_str());
        SetDefault(L"Software\\Classes\\MailTo\\Shell\\Open\\Command", command.c_str());
        SetEnvironmentVariableW(L"QLV_LINK_LOG", log.c_str());
    }
    ~RegisteredLogger() {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\.htm");
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\qlvtest.linkfile");
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\MailTo");
        SetEnvironmentVariableW(L"QLV_LINK_LOG", nullptr);
    }

private:
    static void SetDefault(const wchar_t* key, const wchar_t* value) {
        HKEY k;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       DWORD((wcslen(value) + 1) * sizeof(wchar_t)));
        RegCloseKey(k);
    }
};

// The log once it holds `lines` lines (the logger runs as its own process).
std::string WaitForLog(const std::wstring& log, int lines) {
    for (int i = 0; i < 200; ++i) {
        std::string text = ReadBytes(log);
        if (CountOf(text, "\n") >= lines) return text;
        Sleep(50);
    }
    return ReadBytes(log);
}

}  // namespace

TEST(HyperlinkFollow, WebAndMailAddressesReachTheRegisteredProgramAsOneArgument) {
    ScratchFolder folder;
    const std::wstring log = folder.File(L"links.txt");
    RegisteredLogger logger(log);
    DocPtr d;
    HyperlinkTableEntry web = Link(L"http://example.org/a b\"c\"?q=1");
    EXPECT_EQ(FollowHyperlink(d.doc, nullptr, &web), 1);
    std::string text = WaitForLog(log, 2);
    EXPECT_NE(text.find("arg http://example.org/a b\"c\"?q=1\n"), std::string::npos) << text;
    HyperlinkTableEntry mail = Link(L"mailto:ann@example.org?subject=two words");
    EXPECT_EQ(FollowHyperlink(d.doc, nullptr, &mail), 1);
    text = WaitForLog(log, 4);
    EXPECT_NE(text.find("arg mailto:ann@example.org?subject=two words\n"), std::string::npos) << text;
    // The closing note shows the logged command lines.
    printf("%s", text.c_str());
    // The document is left as it was.
    EXPECT_EQ(d.doc->fileName[0], 0);
}

TEST(HyperlinkFollow, AFileLinkReplacesTheDocumentAndALocationJumpsToItsBookmark) {
    MarksDocument m;
    Paragraph* para = m.Add(Units(L"Hello world"));
    m.Place(para, 6);
    ASSERT_EQ(1, InsertBookmark(m.view, L"spot"));
    LayOutWholeDocument(m.doc);
    para = m.view->cursor.pos.paragraph;
    m.Place(para, 0);
    HyperlinkTableEntry jump = Link(L"", L"spot");
    EXPECT_EQ(FollowHyperlink(m.doc, m.view, &jump), 1);
    EXPECT_EQ(m.view->cursor.pos.paragraph, para);
    EXPECT_EQ(m.view->cursor.pos.offset, 6);

    // Every paragraph's text, the last one's too.
    auto AllText = [&] {
        std::wstring out;
        for (const Paragraph* q = m.doc->body.first; q; q = q->next) {
            std::wstring buffer(size_t(q->length) + 2, L'\0');
            out += buffer.substr(0, size_t(ExtractPlainText(q, buffer.data(), int(buffer.size())))) + L"|";
        }
        return out;
    };
    // A relative file link opens beside the document, in this document.
    ScratchFolder folder;
    ASSERT_TRUE(WriteBytes(folder.File(L"report.txt"), "The report\r\n"));
    wcscpy(m.doc->fileName, folder.File(L"letter.qld").c_str());
    HyperlinkTableEntry file = Link(L"report.txt");
    // Unsaved changes are never replaced: the file would need a window of
    // its own, which this test has none of.
    ASSERT_NE(m.doc->modified, 0);
    EXPECT_EQ(FollowHyperlink(m.doc, m.view, &file), 0);
    EXPECT_NE(AllText().find(L"Hello world"), std::wstring::npos);
    m.doc->modified = 0;
    EXPECT_EQ(FollowHyperlink(m.doc, m.view, &file), 1);
    EXPECT_EQ(std::wstring(m.doc->fileName), folder.File(L"report.txt"));
    // The file's text replaces what the document held.
    EXPECT_EQ(AllText().rfind(L"The report", 0), 0u) << AllText();
    EXPECT_EQ(AllText().find(L"Hello"), std::wstring::npos);
    // Nothing is left to undo: the steps belonged to the replaced content.
    EXPECT_EQ(NextUndoEntryOfDocument(nullptr, m.doc), nullptr);
    // A file that is not there leaves a result of 0 and the document as it is.
    HyperlinkTableEntry missing = Link(L"nothing here.txt");
    EXPECT_EQ(FollowHyperlink(m.doc, m.view, &missing), 0);
    EXPECT_EQ(std::wstring(m.doc->fileName), folder.File(L"report.txt"));
    EXPECT_EQ(AllText().rfind(L"The report", 0), 0u);
}
