// Routes of the load dispatch: the content first, the type code after,
// the fallback chain for files the Word import does not take, and the
// readers that are not there yet.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/native_writer.h"
#include "tests/support/owned_document.h"
#include "tests/support/test_paths.h"
#include "tests/support/zip_package.h"

namespace {


// Each test writes small files into a scratch folder, loads them with LoadDocumentByType and then
// checks the return value and the messages. The routing test also checks the trace of readers and
// the document's fields. The readers are stubs handed over through SetForeignReaders: they read
// nothing, append their name to gCalls and give an answer, two of them from globals that a test
// can set. Messages arrive through RecordMessage in gMessages. These globals outlive a test, so
// SetUp resets them and TearDown takes out the hook and the table. The last two tests install a
// table of null readers instead.
std::vector<uint32_t> gMessages;
// Every stub adds its name and a space, so one string comparison checks both which readers ran and
// in what order.
std::string gCalls;
// What the Word stub returns. In the cases below 0 is a read file, 11 a cancelled one and -1 one
// given up; 3 and 5 are failures, which either end the load or send it down the chain.
int gWordAnswer = 3;
int gHtmlAnswer = 0;
int gVersion = 0;

void RecordMessage(uint32_t id, const wchar_t*) { gMessages.push_back(id); }
// Looks for ".doc" in the path, not in the content, so a test picks the answer by the file name:
// report.doc is detected, odd.qld is not.
int DetectWord(const wchar_t* path, int32_t* version) {
    *version = gVersion;
    return wcsstr(path, L".doc") != nullptr;
}
int Word(Document*, const wchar_t*, void*) {
    gCalls += "word ";
    return gWordAnswer;
}
int Rtf(Document*, FileObject*, int32_t) {
    gCalls += "rtf ";
    return 1;
}
int Odt(Document*, const wchar_t*) {
    gCalls += "odt ";
    return 0;
}
// The two trace words tell the routes apart: type code 12 arrives with asFile set, the fallback
// chain without it.
int Html(Document*, const wchar_t*, int32_t asFile) {
    gCalls += asFile ? "html-file " : "html ";
    return gHtmlAnswer;
}
int Ink(Document*, const wchar_t*) {
    gCalls += "ink ";
    return 0;
}
// The code goes into the trace because it differs by route: "text0" ends the chain for an unknown
// type, "text8" and "text11" carry the caller's own code.
int Plain(Document*, const wchar_t*, int32_t code) {
    gCalls += "text" + std::to_string(code) + " ";
    return 1;
}
int Raw(Document*, const wchar_t*) {
    gCalls += "raw ";
    return 0;
}
// Filled by position, so the stubs must stand in the order of the table's fields.
const ForeignReaders kStubs = {DetectWord, Word, Rtf, Odt, Html, Ink, Plain, Raw};
// A table with no reader at all, for the routes of readers not built.
const ForeignReaders kNone = {};

class LoadDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        gMessages.clear();
        gCalls.clear();
        gWordAnswer = 3;
        gHtmlAnswer = 0;
        gVersion = 0;
        SetLoadMessageHook(RecordMessage);
    }
    void TearDown() override {
        SetLoadMessageHook(nullptr);
        SetForeignReaders(nullptr);
    }
    // Writes the bytes exactly as given, zeros included, and replaces a file of the same name.
    std::wstring Write(const wchar_t* name, const std::string& bytes) {
        std::wstring path = scratch.File(name);
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
        CloseHandle(f);
        return path;
    }
    // Gives the caller a fresh document and passes the path in a writable buffer, which limits it
    // to 260 units and the terminator.
    int32_t Load(const std::wstring& path, int32_t type, DocPtr* doc) {
        doc->reset(NewDocument(nullptr, 0));
        wchar_t buffer[261];
        wcscpy(buffer, path.c_str());
        return LoadDocumentByType(doc->get(), buffer, type, 0);
    }
    ScratchFolder scratch;
};

TEST_F(LoadDispatch, RoutesByContentThenTypeCode) {
    SetForeignReaders(&kStubs);
    std::wstring rtf = Write(L"letter.txt", "{\\rtf1\\ansi Hello, world}");
    std::wstring pwd = Write(L"note.pwd", "{\\pwd2 Hello, world}");
    std::wstring shortRtf = Write(L"short.rtf", "{\\rtf1 x}");
    std::wstring word = Write(L"report.doc", "not really a compound file");
    std::wstring page = Write(L"page.htm", "<html><body>x</body></html>");
    NativeFileSpec recipe;
    recipe.kind = 1;  // not a native kind
    std::wstring notNative = Write(L"odd.qld", BuildNativeFile(recipe));
    // Files whose content says their format: a compound file whose
    // directory is damaged, another program's package, a text package.
    std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // With the 8 signature bytes this makes 2048 bytes. Every header field after the signature
    // reads as 0xFF bytes, so no usable directory sector is named.
    compound += std::string(2040, '\xFF');
    std::wstring damagedCompound = Write(L"damaged.bin", compound);
    const std::wstring package = scratch.File(L"package.odt"), otherZip = scratch.File(L"archive.zip");
    ASSERT_TRUE(WriteZipPackage(package, {{"mimetype", "application/vnd.oasis.opendocument.text", 0},
                                          {"content.xml", "<x/>"}}));
    ASSERT_TRUE(WriteZipPackage(otherZip, {{"readme.txt", "hello"}}));
    struct Case {
        const char* what;
        std::wstring path;
        int32_t type;
        int wordAnswer;
        int32_t result;
        const char* calls;
        int32_t format;
        std::vector<uint32_t> messages;
    };
    // Rows are meant to be read in pairs. Word answer 5 ends the load with 16033 for type 2 or a
    // detected file, but odd.qld with type 0 is neither: HTML, ink and OpenDocument each answer 0,
    // and plain text takes it with 1.
    const Case cases[] = {
        {"RTF content with a text code", rtf, 7, 3, 1, "rtf ", 4, {}},
        {"Pocket Word content", pwd, 0, 3, 1, "rtf ", 6, {}},
        {"RTF shorter than the header is RTF all the same", shortRtf, 4, 3, 1, "rtf ", 4, {}},
        {"native header of another kind", notNative, 0, 3, 1, "word html ink odt text0 ", -1, {}},
        {"Word read", word, 2, 0, 1, "word ", -1, {}},
        {"Word cancelled", word, 2, 11, 0, "word ", -1, {}},
        {"Word gave up", word, 2, -1, 0, "word ", -1, {}},
        {"Word failed with the Word code", word, 2, 5, 0, "word ", -1, {16033}},
        {"Word failed on a file detected as Word", word, 0, 5, 0, "word ", -1, {16033}},
        {"Word failed on a file not detected as Word", notNative, 0, 5, 1, "word html ink odt text0 ", -1, {}},
        {"Word file as text", word, 8, 3, 1, "text8 ", -1, {}},
        {"raw text falls back to plain", page, 11, 3, 1, "raw text11 ", -1, {}},
        {"HTML by its code", page, 12, 3, 0, "html-file ", -1, {}},
        {"OpenDocument by its code", page, 3, 3, 0, "odt ", -1, {16030}},
        // Never read as text: refused as damaged, or as no document.
        {"damaged compound file", damagedCompound, 0, 5, 0, "word ", -1, {16033}},
        {"text package refused by its code", package, 3, 3, 0, "odt ", -1, {16033}},
        {"text package refused", package, 0, 3, 0, "word odt ", -1, {16033}},
        {"another program's package", otherZip, 0, 3, 0, "word odt ", -1, {16030}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once per test, not per row, so the trace and messages are emptied here.
        gMessages.clear();
        gCalls.clear();
        gWordAnswer = c.wordAnswer;
        DocPtr doc;
        doc.reset(NewDocument(nullptr, 0));
        // Load() is not used because the document needs this mark before loading: -1 afterwards
        // shows that the dispatch left the format alone.
        doc->detectedFormat = -1;
        wchar_t buffer[261];
        wcscpy(buffer, c.path.c_str());
        EXPECT_EQ(LoadDocumentByType(doc.get(), buffer, c.type, 0), c.result);
        EXPECT_EQ(gCalls, c.calls);
        EXPECT_EQ(doc->detectedFormat, c.format);
        EXPECT_EQ(gMessages, c.messages);
        // The caller's code is kept even when the load is refused or the content chose another
        // reader.
        EXPECT_EQ(doc->requestedType, c.type);
        if (c.result) {
            EXPECT_STREQ(doc->fileName, c.path.c_str());
        }
    }
    // A Word 2 document is refused before any reader runs.
    gVersion = 125;
    // The last row left "word odt " and 16030 behind, which would hide that no reader ran.
    gCalls.clear();
    gMessages.clear();
    DocPtr doc;
    EXPECT_EQ(Load(word, 0, &doc), 0);
    EXPECT_EQ(gCalls, "");
    EXPECT_EQ(gMessages, std::vector<uint32_t>{16031});
}

TEST_F(LoadDispatch, ReadersNotBuiltYetAreReported) {
    SetForeignReaders(&kNone);
    std::wstring rtf = Write(L"letter.rtf", "{\\rtf1\\ansi Hello, world}");
    std::wstring text = Write(L"notes.txt", "Hello, world\r\n");
    std::wstring page = Write(L"page.htm", "<html><body>x</body></html>");
    struct Case {
        const char* what;
        std::wstring path;
        int32_t type;
        uint32_t message;
    };
    // A file that is not there must give 16029, not the 16030 of an absent reader.
    const Case cases[] = {
        {"RTF", rtf, 4, 16030},
        {"plain text", text, 7, 16030},
        {"unknown type, no reader in the chain", text, 0, 16030},
        {"HTML", page, 12, 16030},
        {"OpenDocument", page, 3, 16030},
        {"missing file", scratch.File(L"gone.doc"), 2, 16029},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gMessages.clear();
        DocPtr doc;
        EXPECT_EQ(Load(c.path, c.type, &doc), 0);
        EXPECT_EQ(gMessages, std::vector<uint32_t>{c.message});
    }
    // Skips only the corpus part; the rows above have already been checked.
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    // A real Word file, recognised by its Word stream.
    gMessages.clear();
    DocPtr doc;
    EXPECT_EQ(Load(CorpusPath(L"doc\\lo_mailmerge.doc"), 2, &doc), 0);
    EXPECT_EQ(gMessages, std::vector<uint32_t>{16030});
}

}  // namespace

namespace {

// Every corpus file, hostile ones included, goes through the dispatch
// with no reader built: each ends reported, none crashes or hangs.
TEST_F(LoadDispatch, EveryCorpusFileEndsReported) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    SetForeignReaders(&kNone);
    std::vector<std::wstring> files;
    // Folders still to visit, used as a stack, so the walk needs no recursion.
    std::vector<std::wstring> folders = {CorpusPath(L"")};
    while (!folders.empty()) {
        std::wstring dir = folders.back();
        folders.pop_back();
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) continue;
        do {
            std::wstring name = fd.cFileName;
            // Without this the walk would queue the same folder again and again.
            if (name == L"." || name == L"..") continue;
            // Longer file paths are left out, since Load copies each into a buffer of 261 units.
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.push_back(dir + L"\\" + name);
            else if (wcslen((dir + L"\\" + name).c_str()) < 250) files.push_back(dir + L"\\" + name);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    // Keeps an empty or misplaced corpus from passing with nothing loaded.
    ASSERT_GT(files.size(), 300u);
    DWORD start = GetTickCount();
    for (const std::wstring& path : files) {
        gMessages.clear();
        DocPtr doc;
        EXPECT_EQ(Load(path, 0, &doc), 0);
        // Exactly one message: a refusal is neither silent nor reported twice.
        EXPECT_EQ(gMessages.size(), 1u);
    }
    // A limit for all files together; the unsigned difference stays right when the tick count
    // wraps.
    EXPECT_LT(GetTickCount() - start, 60000u);
}

}  // namespace
