// Zip packages: what is extracted where, and the packages that are refused.
#include <windows.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "docmodel/document.h"
#include "htmlodf/odf_zip.h"
#include "htmlodf/odf_zip_crc.h"
#include "tests/support/zip_package.h"
#include "nativefmt/load_dispatch.h"
#include "tests/htmlodf/odf_test_support.h"

namespace {

// Builds small zip packages in the fixture's scratch folder, then runs them through three layers:
// the name and checksum helpers, extraction and entry reading, and the full import. The result
// codes, the files on disk and the temporary folders show what each layer did. Damaged packages
// are made by writing a good one, reading it back with PackageBytes, changing or cutting the bytes
// and writing them under a new name. Collect and Room are the callbacks of ReadZipEntry and share
// one EntrySeen as their context. Loads that must fail are mostly paired with a good one, so that
// a refusal can be put down to the damage.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string MinimalContent() { return OdfContent("", "<text:p>Hello</text:p>"); }

TEST(OdfZipNames, UnsafeNamesAreRecognised) {
    // A backslash separates folders just as a slash does, so a\b.xml passes and ..\x.txt fails.
    // Device names fail in either case, in a subfolder and with an extension. The near misses
    // console.xml and com0.xml must pass, so a test on the first letters alone would not do.
    struct Case {
        const wchar_t* name;
        bool safe;
    } cases[] = {
        {L"content.xml", true},      {L"Pictures/1.png", true},   {L"a\\b.xml", true},
        {L"../x.txt", false},        {L"a/../../x.txt", false},   {L"..\\x.txt", false},
        {L"/etc/x", false},          {L"\\x", false},             {L"C:/x.txt", false},
        {L"c:x.txt", false},         {L"content.xml:stream", false}, {L"CON", false},
        {L"dir/nul.txt", false},     {L"COM1.xml", false},        {L"lpt9", false},
        {L"console.xml", true},      {L"com0.xml", true},         {L"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeZipEntryName(c.name), c.safe) << c.name;
}

TEST(OdfZipCrc, SumIsZlibsAtEveryLengthAndAlignment) {
    // The fixed seed gives the same bytes on each run, so a failing offset and length can be
    // reproduced.
    std::mt19937 random(5);
    std::vector<uint8_t> data(1 << 20);
    for (uint8_t& b : data) b = uint8_t(random());
    // Short lengths and lengths around the 16 and 64 byte blocks, at every
    // alignment, from fresh and from running sums; then one long run.
    for (size_t offset = 0; offset < 16; ++offset)
        for (size_t length = 0; length < 300; ++length)
            for (const uint32_t start : {0u, 0xDEADBEEFu}) {
                // Sixteen offsets in a row meet each alignment to 16 bytes, wherever the vector's
                // memory begins. The furthest byte read is at 15 + 298 = 313, far inside the
                // buffer.
                const uint8_t* p = data.data() + offset;
                // ASSERT stops at the first mismatch; a broken sum would otherwise report up to 16
                // * 300 * 2 = 9600 failures.
                ASSERT_EQ(ZipCrc32(start, p, length), uint32_t(crc32(start, p, uInt(length))))
                    << "offset " << offset << " length " << length;
            }
    EXPECT_EQ(ZipCrc32(0, data.data() + 3, data.size() - 3), uint32_t(crc32(0, data.data() + 3, uInt(data.size() - 3))));
    // A sum taken in two parts is the sum of the whole.
    const uint32_t half = ZipCrc32(0, data.data(), 1000);
    // The running sum goes in as the start value: 1000 bytes, then 5000 more, must equal one pass
    // over 6000.
    EXPECT_EQ(ZipCrc32(half, data.data() + 1000, 5000), uint32_t(crc32(0, data.data(), 6000)));
}

class OdfPackageTest : public OdfImportTest {};

TEST_F(OdfPackageTest, EntriesLandBelowTheFolderOnly) {
    const std::wstring package = scratch.File(L"slip.zip");
    ASSERT_TRUE(WriteZipPackage(package, {{"mimetype", "x", 0},
                                          {"../evil.txt", "evil"},
                                          {"sub/../../up.txt", "up"},
                                          {"/abs.txt", "abs"},
                                          {"C:/drive.txt", "drive"},
                                          {"CON", "device"},
                                          {"Pictures/2.png", "png"},
                                          {"dir/", ""},
                                          {"dir/inner.txt", "inner"}}));
    const std::wstring folder = scratch.File(L"out");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    // Five of the entries have refused names, yet the result is 1: such an entry is passed over
    // and the rest of the archive is still extracted.
    EXPECT_EQ(ExtractZipArchive(package.c_str(), folder.c_str(), nullptr), 1);
    EXPECT_TRUE(Exists(folder + L"\\mimetype"));
    // The folder of an entry is made when no folder entry came first.
    EXPECT_TRUE(Exists(folder + L"\\Pictures\\2.png"));
    EXPECT_TRUE(Exists(folder + L"\\dir\\inner.txt"));
    // Both names climb exactly one level above "out", which is the scratch folder itself, so that
    // is where a slip would show.
    for (const wchar_t* outside : {L"evil.txt", L"up.txt"}) EXPECT_FALSE(Exists(scratch.File(outside))) << outside;
    // Nothing else in the folder (a device name would be no file at all).
    int entries = 0;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // The loop below reads found before it asks for another file, so a failed search has to end
    // the test here.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    do {
        // The search also returns "." and "..", which must not be counted.
        if (found.cFileName[0] != '.') ++entries;
    } while (FindNextFileW(h, &found));
    FindClose(h);
    // Only the top level is counted, so dir/ and dir/inner.txt make one. A refused name stripped
    // of its root and stored as abs.txt or drive.txt would raise the count.
    EXPECT_EQ(entries, 3);  // mimetype, Pictures, dir
    EXPECT_FALSE(Exists(L"C:\\drive.txt"));
    EXPECT_FALSE(Exists(L"C:\\abs.txt"));
    // The entry's time becomes the file's.
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW((folder + L"\\mimetype").c_str(), GetFileExInfoStandard, &data));
    FILETIME local;
    SYSTEMTIME time;
    // A zip entry's DOS time names no time zone while a file's time is kept in UTC, so it is
    // turned back to local time before its fields are compared.
    FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    FileTimeToSystemTime(&local, &time);
    EXPECT_EQ(time.wYear, 2026);
    EXPECT_EQ(time.wMonth, 5);
    EXPECT_EQ(time.wHour, 12);
}

TEST_F(OdfPackageTest, OnlyTheWantedEntriesAreExtracted) {
    const std::wstring package = scratch.File(L"wanted.zip");
    ASSERT_TRUE(WriteZipPackage(package, {{"content.xml", "c"}, {"Scripts/run.bas", "s"}}));
    const std::wstring folder = scratch.File(L"wanted");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    // The list ends at the null pointer. Passing null in place of the list, as the test above
    // does, asks for no such selection.
    const char* const wanted[] = {"content.xml", nullptr};
    EXPECT_EQ(ExtractZipArchive(package.c_str(), folder.c_str(), wanted), 1);
    EXPECT_TRUE(Exists(folder + L"\\content.xml"));
    // Not even the folder of an unwanted entry is made.
    EXPECT_FALSE(Exists(folder + L"\\Scripts"));
}

TEST_F(OdfPackageTest, HostilePackagesAreRefusedAndLeaveNoFolder) {
    const auto before = TemporaryImportFolders();
    // A content.xml of zeros that inflates a thousand times its package.
    const std::string bomb(8 << 20, ' ');
    std::string valid = OdfPackage(MinimalContent())[1].data;
    struct Case {
        const char* what;
        std::vector<ZipMember> members;
        std::string raw;  // written as it stands when not empty
    } cases[] = {
        {"zip slip names only", {{"../content.xml", MinimalContent()}, {"/content.xml", MinimalContent()}}, ""},
        {"zip bomb", {{"content.xml", "<office:document-content>" + bomb, 9}}, ""},
        {"no content.xml", {{"mimetype", "x", 0}, {"styles.xml", OdfStyles("")}}, ""},
        {"broken content.xml", {{"content.xml", "<office:document-content><text:p>open"}}, ""},
        {"not a zip", {}, "this is plain text named .odt"},
        {"PK but no archive", {}, std::string("PK\x03\x04") + std::string(40, '\0')},
        {"empty file", {}, ""},
    };
    for (const Case& c : cases) {
        const std::wstring path = scratch.File(L"hostile.odt");
        // The last case has neither members nor raw bytes, so it takes the other branch and writes
        // a file of length zero.
        if (!c.members.empty()) {
            ASSERT_TRUE(WriteZipPackage(path, c.members)) << c.what;
        } else {
            Write(L"hostile.odt", c.raw);
        }
        HtmlDocPtr doc;
        // Cleared for each case, or a message left by an earlier one would satisfy the check
        // below.
        Messages().clear();
        EXPECT_EQ(Load(path, kTypeOpenDocument, &doc), 0) << c.what;
        EXPECT_FALSE(Messages().empty()) << c.what << ": the failure is reported";
    }
    // Compared with the list taken at the start, so folders that were already there do not matter;
    // one left by any of the cases does.
    EXPECT_EQ(TemporaryImportFolders(), before);
}

// The package's bytes as written, for damaging them by hand.
std::string PackageBytes(const std::wstring& path) {
    // Share mode 0 means that the open fails while another handle to the file is open, so the
    // writer must have closed it first.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    std::string bytes(GetFileSize(f, nullptr), '\0');
    DWORD got = 0;
    ReadFile(f, bytes.data(), DWORD(bytes.size()), &got, nullptr);
    CloseHandle(f);
    return bytes;
}

// What one ReadZipEntry call handed over. The bytes of all pieces are joined, while last keeps
// only the flag of the latest call.
struct EntrySeen {
    std::string bytes;
    int calls = 0;
    bool last = false;
    std::string room;
};

bool Collect(void* context, const uint8_t* bytes, int count, bool last) {
    auto* seen = static_cast<EntrySeen*>(context);
    seen->bytes.append(reinterpret_cast<const char*>(bytes), size_t(count));
    ++seen->calls;
    seen->last = last;
    return true;
}

// Hands out the memory of seen->room, which must not be resized while the reader fills it. Collect
// then copies the text into bytes, so the two buffers stay separate.
uint8_t* Room(void* context, int size) {
    auto* seen = static_cast<EntrySeen*>(context);
    seen->room.assign(size_t(size), '\0');
    return reinterpret_cast<uint8_t*>(seen->room.data());
}

TEST_F(OdfPackageTest, EntryIsReadWholeOrPieceByPieceAndItsCheckIsKept) {
    // Stored, so that one byte of the text can be changed under its check sum.
    const std::string text = std::string(20000, 'x') + "Hello";
    const std::wstring path = scratch.File(L"entry.odt");
    ASSERT_TRUE(WriteZipPackage(path, {{"content.xml", text, 0}}));
    std::string damaged = PackageBytes(path);
    const size_t at = damaged.find("Hello");
    ASSERT_NE(at, std::string::npos);
    // One letter for another keeps the length, so sizes and offsets in the archive still hold and
    // only the check sum disagrees.
    damaged[at] = 'J';
    const std::wstring broken = Write(L"broken.odt", damaged);
    struct Case {
        const wchar_t* package;
        bool room;
        // 1 is a good read, -1 a failed check; 0, tested at the end of each round, means no such
        // entry.
        int result;
        int calls;  // 0: more than one piece
        bool last;
    } cases[] = {
        {path.c_str(), true, 1, 1, true},  {path.c_str(), false, 1, 0, true},
        {broken.c_str(), true, -1, 1, false}, {broken.c_str(), false, -1, 0, false},
    };
    for (const Case& c : cases) {
        ZipPackage package;
        ASSERT_TRUE(OpenZipPackage(c.package, &package));
        EntrySeen seen;
        // The entry was written as content.xml, so this also shows that the lookup ignores case.
        const int result = ReadZipEntry(&package, "CONTENT.XML", ZipEntryReader{Collect, c.room ? Room : nullptr, &seen});
        // This compares the text of the two paths, not their addresses, because path is a
        // std::wstring.
        const std::string what = std::string(c.room ? "whole" : "in pieces") + (c.package == path ? "" : ", damaged");
        EXPECT_EQ(result, c.result) << what;
        // Damaged data is handed over as far as it was read, never marked as the end.
        EXPECT_EQ(seen.bytes.size(), text.size()) << what;
        EXPECT_EQ(seen.last, c.last) << what;
        if (c.calls) EXPECT_EQ(seen.calls, c.calls) << what;
        else EXPECT_GT(seen.calls, 1) << what;
        // Asked last because it shares seen with the checks above, which must see the first read
        // alone.
        EXPECT_EQ(ReadZipEntry(&package, "styles.xml", ZipEntryReader{Collect, Room, &seen}), 0) << what;
        CloseZipPackage(&package);
    }
    // The import refuses the document whose text fails its check.
    HtmlDocPtr doc;
    EXPECT_EQ(LoadPackage(OdfPackage(MinimalContent()), &doc), 1);
    ASSERT_TRUE(WriteZipPackage(path, {{"content.xml", MinimalContent(), 0}}));
    damaged = PackageBytes(path);
    // The member is stored, not deflated, which is why its text can be found in the package's
    // bytes.
    damaged[damaged.find("Hello")] = 'J';
    HtmlDocPtr refused;
    EXPECT_EQ(Load(Write(L"refused.odt", damaged), kTypeOpenDocument, &refused), 0);
}

TEST_F(OdfPackageTest, AnArchiveBehindOtherBytesIsNoPackage) {
    const std::wstring path = scratch.File(L"inner.odt");
    ASSERT_TRUE(WriteZipPackage(path, OdfPackage(MinimalContent())));
    const std::string package = PackageBytes(path);
    HtmlDocPtr doc;
    // The control: the same bytes, written the same way, do load, so the refusal below comes from
    // the 202 bytes put in front.
    ASSERT_EQ(Load(Write(L"plain.odt", package), kTypeOpenDocument, &doc), 1);
    // The archive reader itself finds an archive behind a program's bytes.
    HtmlDocPtr behind;
    EXPECT_EQ(Load(Write(L"behind.odt", "MZ" + std::string(200, '\0') + package), kTypeOpenDocument, &behind), 0);
}

TEST_F(OdfPackageTest, TruncatedPackageIsReadAsFarAsItGoes) {
    std::vector<ZipMember> members = OdfPackage(MinimalContent(), OdfStyles(""));
    const std::wstring whole = scratch.File(L"whole.odt");
    ASSERT_TRUE(WriteZipPackage(whole, members));
    const std::string bytes = PackageBytes(whole);
    // Every cut ends in a result, none in a crash or a folder left behind.
    const auto before = TemporaryImportFolders();
    // Cuts fall at 0, 37, 74 and so on, from an empty file up to just short of the whole package,
    // which is itself never loaded here.
    for (size_t cut = 0; cut < bytes.size(); cut += 37) {
        HtmlDocPtr doc;
        // The result is ignored on purpose, since a cut package may load or be refused; what
        // counts is that the call returns and cleans up.
        Load(Write(L"cut.odt", bytes.substr(0, cut)), kTypeOpenDocument, &doc);
    }
    EXPECT_EQ(TemporaryImportFolders(), before);
}

TEST_F(OdfPackageTest, PackageOpensByTypeAndByFallback) {
    HtmlDocPtr doc;
    ASSERT_EQ(LoadPackage(OdfPackage(MinimalContent()), &doc), 1);
    EXPECT_EQ(HtmlJoined(&doc->body), L"Hello");
    EXPECT_EQ(doc->detectedFormat, kTypeOpenDocument);
    // A package under another name reaches the import through the chain.
    HtmlDocPtr other;
    const std::wstring path = scratch.File(L"renamed.bin");
    ASSERT_TRUE(WriteZipPackage(path, OdfPackage(MinimalContent())));
    // Type 0 names no format, so neither the caller nor the .bin extension points to OpenDocument.
    ASSERT_EQ(Load(path, 0, &other), 1);
    EXPECT_EQ(HtmlJoined(&other->body), L"Hello");
}

}  // namespace
