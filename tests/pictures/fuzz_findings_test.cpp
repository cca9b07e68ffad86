// Damaged pictures that the long fuzz run broke a codec with (the folder
// fuzz-open of the test data): each read, from its file and from memory,
// through the codec it broke, with the result it must give now. A crash or
// a hang of the codec ends this program; the watched replay of the same
// folder (PictureFindings.WatchedReplay) gives their times and memory.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/pictures/codec_fixtures.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"

namespace {

struct Finding {
    const wchar_t* file;
    const char* codec;
    int result;             // what the read must give, 1 or 0
    int32_t width, height;  // of the picture on success
};

// bmp_tall_1bpp_slow.bmp: 279 bytes that declare 127 x 8,388,672 pixels.
// emf_crash_1.emf: a bitmap record whose image size says 4 GB.
// emf_crash_2.emf: bitmap records whose colour counts pass their headers.
// emf_crash_3.emf: an AlphaBlend bitmap of an unknown compression.
const Finding kFindings[] = {
    {L"bmp_tall_1bpp_slow.bmp", "bmp", 0, 0, 0},
    {L"emf_crash_1.emf", "metafile", 1, 0, 0},
    {L"emf_crash_2.emf", "metafile", 1, 0, 0},
    {L"emf_crash_3.emf", "metafile", 1, 0, 0},
};

std::vector<std::wstring> FolderFiles(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = fd.cFileName;
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"README.md" && name != L"findings.tsv")
            names.push_back(name);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

TEST(PictureFindings, EveryOpenFindingGivesItsResultFromFileAndMemory) {
    const std::wstring folder = TestDataPath(L"fuzz-open");
    const std::vector<std::wstring> files = FolderFiles(folder);
    ASSERT_FALSE(files.empty());
    for (const std::wstring& name : files) {
        const Finding* f = nullptr;
        for (const Finding& k : kFindings)
            if (name == k.file) f = &k;
        ASSERT_NE(f, nullptr) << "no expected result for " << std::string(name.begin(), name.end());
        const std::wstring path = folder + L"\\" + name;
        const std::vector<uint8_t> bytes = ReadWholeFile(path);
        for (int memory = 0; memory < 2; ++memory) {
            SCOPED_TRACE(std::string(name.begin(), name.end()) + (memory ? " from memory" : " from its file"));
            PictureHandle picture = {};
            const int result = memory ? DecodeWith(f->codec, bytes.data(), 0, uint32_t(bytes.size()), kCodecMemory, &picture)
                                      : DecodeWith(f->codec, path.c_str(), 0, 0, 0, &picture);
            EXPECT_EQ(result, f->result);
            if (result && f->width) {
                EXPECT_EQ(picture.header.biWidth, f->width);
                EXPECT_EQ(picture.header.biHeight, f->height);
            }
            if (result) FreePictureData(&picture);
        }
    }
}

}  // namespace
