// Hostile files of the corpus (damaged, truncated, fuzzed and exploit
// samples) handed to the running program one after another, as the shell's
// Open hands them over: each one opens or is refused with a message, the
// program answers again within a bound (also after going through an opened
// one, selecting and copying all of it), and it ends cleanly at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/hand_files.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

namespace {

struct HostileFile {
    std::wstring path;    // in the corpus, as the manifest names it
    std::wstring format;  // the manifest's format column
};

// The manifest's rows whose notes call the file hostile.
std::vector<HostileFile> HostileFiles() {
    std::vector<HostileFile> files;
    const std::string manifest = ReadBytes(CorpusPath(L"MANIFEST.tsv"));
    size_t at = 0;
    while (at < manifest.size()) {
        size_t end = manifest.find('\n', at);
        if (end == std::string::npos) end = manifest.size();
        const std::string line = manifest.substr(at, end - at);
        at = end + 1;
        std::vector<std::string> columns;
        for (size_t from = 0;;) {
            const size_t tab = line.find('\t', from);
            columns.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        if (columns.size() < 7 || columns[6].find("HOSTILE") == std::string::npos) continue;
        HostileFile f;
        for (char c : columns[0]) f.path += c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(c));
        for (char c : columns[1]) f.format += wchar_t(static_cast<unsigned char>(c));
        files.push_back(f);
    }
    return files;
}

// The formats the program reads as documents; the rest of the hostile
// files (pictures, tables, metafiles) go to a second group.
const std::vector<std::wstring> kDocumentFormats = {L"doc", L"doc95", L"rtf", L"odt", L"sxw", L"pwi",
                                                     L"html", L"txt", L"ole", L"csv", L"dbf"};

bool IsDocumentFormat(const std::wstring& format) {
    for (const std::wstring& f : kDocumentFormats)
        if (f == format) return true;
    return false;
}

void HandEachOf(bool documents, const std::wstring& group) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus is not beside the checkout";
    std::vector<HostileFile> files;
    for (const HostileFile& f : HostileFiles())
        if (IsDocumentFormat(f.format) == documents) files.push_back(f);
    ASSERT_FALSE(files.empty()) << "the manifest names no hostile file of these formats";

    ProgramSession qlv;
    std::vector<std::wstring> names;
    for (const HostileFile& f : files) {
        const std::wstring name = f.format + L"_" + f.path.substr(f.path.rfind(L'\\') + 1);
        ASSERT_TRUE(qlv.CopyIn(CorpusPath(f.path.c_str()), name)) << Narrow(f.path);
        names.push_back(name);
    }
    ASSERT_TRUE(qlv.Start(L"/debug /N"));
    ASSERT_TRUE(qlv.WaitForFrame());
    std::string summary;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::wstring& name = names[i];
        SCOPED_TRACE(Narrow(files[i].path));
        const Outcome o = Hand(qlv, name);
        ASSERT_EQ(qlv.WaitForExit(0), DWORD(STILL_ACTIVE)) << "the program ended";
        ASSERT_TRUE(qlv.Settle()) << "the program does not answer";
        EXPECT_TRUE(o.opened || o.messages > 0) << "neither opened nor refused with a message";
        summary += Narrow(files[i].path) + ": " + (o.opened ? "opened" : "refused");
        for (const std::wstring& w : o.windows) summary += " [" + Narrow(w) + "]";
        summary += "\n";
        if (o.opened) GoThroughAndClose(qlv, name);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_EQ(qlv.Quit(), 0u) << "the program did not end cleanly";
    // Kept for a person to read: what each file gave and what was said.
    WriteBytes(BuildOutputPath((L"acceptance_hostile_" + group + L".txt").c_str()), summary + "\n" + Narrow(qlv.Log()));
}

}  // namespace

TEST(AcceptanceHostileFiles, DocumentsOpenOrAreRefusedAndTheProgramGoesOn) { HandEachOf(true, L"documents"); }

TEST(AcceptanceHostileFiles, PicturesAndOtherFilesOpenOrAreRefusedAndTheProgramGoesOn) { HandEachOf(false, L"others"); }
