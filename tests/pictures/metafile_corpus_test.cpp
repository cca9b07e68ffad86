// Every metafile of the corpus played the way the metafile codec plays it,
// beside the system's own playback of the same region at the same size:
// a table of records, error, bounds, size, time and memory, and the share
// of pixels that differ by more than 64 in a channel. Broken and malicious
// files end with an error or a picture in bounded time.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/compound_test_support.h"
#include "tests/support/metafile_render.h"
#include "tests/support/test_paths.h"

namespace {

std::wstring CorpusFolder(const wchar_t* folder) {
    return CorpusAvailable() ? CorpusPath(folder) : std::wstring();
}

std::vector<std::wstring> CorpusFiles(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"\\*.wmf").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(fd.cFileName);
    while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

TEST(MetafileCorpus, EveryWmfPlaysBesideTheSystemsPlayback) {
    const std::wstring folder = CorpusFolder(L"wmf");
    const std::vector<std::wstring> names = folder.empty() ? std::vector<std::wstring>() : CorpusFiles(folder);
    if (names.empty()) GTEST_SKIP() << "the corpus folder is absent";
    std::printf("%-36s %7s %5s %28s %11s %8s %7s %6s\n", "file", "records", "error", "bounds", "size", "ms",
                "peak MB", "off");
    for (const std::wstring& name : names) {
        const std::vector<uint8_t> bytes = ReadWholeFile(folder + L"\\" + name);
        ASSERT_FALSE(bytes.empty());
        const MetafileRender ours = RenderMetafile(bytes);
        const bool hostile = name.find(L"hostile") != std::wstring::npos || name.find(L"trunc") == 0;
        // Its CreateRegion record keeps the region header one word shorter
        // than the format has it, so the scan count read runs past the record.
        const bool badRegion = name == L"libuemf_test_libuemf_ref.wmf";
        std::string narrow(name.begin(), name.end());
        std::string off = "-";
        if (!ours.image.pixels.empty()) {
            const std::wstring stem = name.substr(0, name.size() - 4);
            SavePng(ours.image, BuildOutputPath((L"wmf_" + stem + L"_player.png").c_str()));
            // Files that set their own window are shown by the system over that
            // window: the player then plays the same region for the comparison.
            double logical[4], window[4];
            MetafileRender compared = ours;
            if (MetafileMapping(bytes, ours.bounds, logical, window)) {
                const float frame[4] = {float(window[0]), float(window[1]), float(window[2]), float(window[3])};
                compared = RenderMetafile(bytes, 1048576, ours.image.width, ours.image.height, frame);
                std::copy(frame, frame + 4, compared.bounds);
                SavePng(compared.image, BuildOutputPath((L"wmf_" + stem + L"_player_window.png").c_str()));
            }
            const RgbImage system = RenderMetafileBySystem(bytes, compared);
            if (!system.pixels.empty()) {
                SavePng(system, BuildOutputPath((L"wmf_" + stem + L"_system.png").c_str()));
                char share[16];
                std::snprintf(share, sizeof share, "%.3f", ShareOff(compared.image, system));
                off = share;
            }
        }
        char bounds[64];
        std::snprintf(bounds, sizeof bounds, "%.0f,%.0f,%.0f,%.0f", ours.bounds[0], ours.bounds[1], ours.bounds[2],
                      ours.bounds[3]);
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", ours.image.width, ours.image.height);
        std::printf("%-36s %7u %5d %28s %11s %8.1f %7.2f %6s\n", narrow.c_str(), ours.records, ours.error, bounds,
                    size, ours.ms, ours.peakMB, off.c_str());
        // Bounded work: within the pixel budget, in little time and memory.
        EXPECT_LE(uint64_t(ours.image.width) * ours.image.height, 1048576u) << narrow;
        EXPECT_LT(ours.ms, 10000.0) << narrow;
        EXPECT_LT(ours.peakMB, 64.0) << narrow;
        if (badRegion) {
            EXPECT_EQ(ours.error, 3) << narrow;
        } else if (!hostile) {
            EXPECT_EQ(ours.error, 0) << narrow;
            EXPECT_FALSE(ours.image.pixels.empty()) << narrow;
        }
    }
}

}  // namespace
