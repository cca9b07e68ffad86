// Content tests: the native/RTF test on built headers, and every file of
// the corpus classified as the format its manifest gives.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/file_layer.h"
#include "nativefmt/file_detect.h"
#include "tests/support/test_paths.h"

namespace {

std::string ReadWholeFile(const std::wstring& path) {
    std::string bytes;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(f);
    return bytes;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
    CloseHandle(f);
}

std::wstring Widen(const std::string& s) {
    int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), int(s.size()), nullptr, 0);
    std::wstring w(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.c_str(), int(s.size()), &w[0], n);
    return w;
}

std::string Header(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint16_t kind, bool swapped) {
    std::string h = {char(b0), char(b1), char(b2), char(b3), 0x20, 0, 0, 0, 0x0F, 0, 3, 0};
    h[6] = char(swapped ? kind >> 8 : kind & 0xFF);
    h[7] = char(swapped ? kind & 0xFF : kind >> 8);
    return h;
}

TEST(FileDetect, NativeAndRtfHeaders) {
    struct Case {
        const char* what;
        std::string bytes;
        int32_t expected;
    };
    const Case cases[] = {
        {"native kind 0", Header(0x4D, 0x56, 0x00, 0xFF, 0, false), kDetectedNative},
        {"native kind 7", Header(0x4D, 0x56, 0x00, 0xFF, 7, false), kDetectedNative},
        {"native kind 14", Header(0x4D, 0x56, 0x00, 0xFF, 14, false), kDetectedNative},
        {"native kind 15", Header(0x4D, 0x56, 0x00, 0xFF, 15, false), kDetectedNative},
        {"native kind 1", Header(0x4D, 0x56, 0x00, 0xFF, 1, false), kDetectedOther},
        {"swapped kind 0", Header(0x4D, 0x56, 0x01, 0xFF, 0, true), kDetectedNative},
        {"swapped kind 15", Header(0x4D, 0x56, 0x01, 0xFF, 15, true), kDetectedNative},
        {"swapped kind 15 unswapped", Header(0x4D, 0x56, 0x01, 0xFF, 15, false), kDetectedOther},
        {"rtf", "{\\rtf1\\ansi hello}", kDetectedRtf},
        {"pocket word", "{\\pwd2 hello world}", kDetectedPocketWord},
        {"rtf in capitals", "{\\RTF1\\ansi hello}", kDetectedOther},
        {"rtf shorter than 12", "{\\rtf1 x}", kDetectedRtf},  // a whole RTF file is not text
        {"pocket word shorter than 12", "{\\pwd a}", kDetectedPocketWord},
        {"rtf cut before its word", "{\\rt", kDetectedOther},
        {"native shorter than 12", std::string("\x4D\x56\x00\xFF\x20\x00\x00", 7), kDetectedOther},
        {"empty", "", kDetectedOther},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        std::wstring path = scratch.File(L"probe.bin");
        WriteBytes(path, c.bytes);
        FileObject* file = OpenFileForDetection(path.c_str());
        ASSERT_NE(file, nullptr) << c.what;
        EXPECT_EQ(DetectFileType(file), c.expected) << c.what;
        FileClose(file);
    }
    EXPECT_EQ(OpenFileForDetection(scratch.File(L"missing.qld").c_str()), nullptr);
}

// The classes a manifest format may take. Files that accompany another
// format (the pictures of the HTML pages) are classified by what they are.
std::vector<FileContentClass> ExpectedClasses(const std::string& format, const std::string& notes) {
    if (format == "doc" || format == "doc95" || format == "dot") return {kContentWord};
    if (format == "doc-other") return {kContentOldWord, kContentOtherZip, kContentXml, kContentUnknown};
    if (format == "rtf") return {kContentRtf};
    if (format == "pwd") return {kContentPocketWord};
    if (format == "pwi") return {kContentPocketWordInk};
    if (format == "odt" || format == "ott" || format == "sxw" || format == "stw") return {kContentOpenDocument};
    if (format == "html") {
        if (notes.rfind("picture used by", 0) == 0 || notes.rfind("JPEG picture", 0) == 0) return {kContentPicture};
        return {kContentHtml};
    }
    if (format == "txt" || format == "csv") return {kContentText};
    if (format == "dbf") return {kContentDatabase};
    if (format == "ole") return {kContentOtherCompound};
    return {kContentPicture};  // bmp, emf, gif, iff, jpeg, pcd, pcx, png, pnm, ras, tga, tiff, wmf, xbm, ximg
}

// Damaged files whose bytes are no longer of their format (or never were).
struct KnownDeparture {
    const char* path;
    FileContentClass found;
    const char* why;
};
const KnownDeparture kDepartures[] = {
    {"doc/lo_hostile_ww8_redline-1.doc", kContentDamagedCompound, "compound directory damaged"},
    {"doc95/lo_hostile_ww6_ofz-redlining-1.doc", kContentDamagedCompound, "compound directory damaged"},
    {"odt/tika_testODTnotaZipFile.odt", kContentText, "a line of text, not a package"},
    {"doc/trunc_poi_simple_4096.doc", kContentDamagedCompound, "cut before its directory"},
    {"doc95/trunc_poi_Word6_sections2_half.doc", kContentDamagedCompound, "cut before its directory"},
    {"rtf/lo_hostile_popstate-1.rtf", kContentText, "fuzzed bytes without the RTF opening"},
};

TEST(FileDetect, EveryCorpusFileHasTheClassOfItsFormat) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    std::string manifest = ReadWholeFile(CorpusPath(L"MANIFEST.tsv"));
    ASSERT_FALSE(manifest.empty());
    std::string table;
    int files = 0;
    size_t at = manifest.find('\n') + 1;  // past the column names
    while (at < manifest.size()) {
        size_t end = manifest.find('\n', at);
        if (end == std::string::npos) end = manifest.size();
        std::string line = manifest.substr(at, end - at);
        at = end + 1;
        std::vector<std::string> cols;
        for (size_t p = 0;;) {
            size_t tab = line.find('\t', p);
            cols.push_back(line.substr(p, tab == std::string::npos ? std::string::npos : tab - p));
            if (tab == std::string::npos) break;
            p = tab + 1;
        }
        if (cols.size() < 7) continue;
        std::wstring path = CorpusPath(Widen(cols[0]).c_str());
        FileContentClass found = ClassifyFileContent(path.c_str());
        ++files;
        std::vector<FileContentClass> expected = ExpectedClasses(cols[1], cols[6]);
        bool ok = false;
        for (FileContentClass e : expected) ok |= e == found;
        const char* departure = nullptr;
        for (const KnownDeparture& d : kDepartures)
            if (cols[0] == d.path && found == d.found) departure = d.why;
        table += cols[0] + "\t" + cols[1] + "\t" + FileContentClassName(found) + (departure ? std::string("\t(") + departure + ")" : "") + "\n";
        EXPECT_TRUE(ok || departure) << cols[0] << " (" << cols[1] << ") classified as " << FileContentClassName(found);
    }
    EXPECT_GT(files, 300);
    WriteBytes(BuildOutputPath(L"corpus_classes.tsv"), table);
}

}  // namespace
