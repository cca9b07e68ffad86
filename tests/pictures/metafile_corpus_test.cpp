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

#include "base/memory.h"
#include "pictures/metafile.h"
#include "pictures/image_codec.h"
#include "pictures/metafile_codec.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/metafile_render.h"
#include "tests/support/test_paths.h"

namespace {

// The share of pixels that may differ by more than 64 in a channel between
// two playbacks of one metafile: edges of shapes and glyphs of text fall a
// pixel apart (up to 0.15 in the corpus's small pictures of many edges or
// lines of text); a zoomed or blank picture is off by far more.
constexpr double kMostPixelsOff = 0.15;

std::wstring CorpusFolder(const wchar_t* folder) {
    return CorpusAvailable() ? CorpusPath(folder) : std::wstring();
}

std::vector<std::wstring> CorpusFiles(const std::wstring& folder, const wchar_t* pattern = L"\\*.wmf") {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + pattern).c_str(), &fd);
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
        // Its two bitmaps say 1 bit per pixel and hold 32-bit rows: the
        // system's playback draws only a few pixels of them.
        const bool unlikeBitmaps = name == L"lo_TestBitBltStretchBlt.wmf";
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
        // The player draws what the system draws, bar edges and text.
        if (!hostile && !badRegion && !unlikeBitmaps && off != "-") {
            EXPECT_LE(std::atof(off.c_str()), kMostPixelsOff) << narrow;
        }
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

// A white 24-bit canvas that a device context draws into, read back as
// an image.
struct WhiteCanvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint8_t* bits = nullptr;
    int32_t width, height;
    WhiteCanvas(int32_t w, int32_t h) : width(w), height(h) {
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        dc = CreateCompatibleDC(nullptr);
        void* p = nullptr;
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint8_t*>(p);
        old = SelectObject(dc, bitmap);
        RECT all = {0, 0, w, h};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~WhiteCanvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    RgbImage Image() const {
        GdiFlush();
        RgbImage image;
        image.width = width, image.height = height;
        const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t* px = bits + size_t(y) * stride + 3 * size_t(x);
                image.pixels.push_back(uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0]);
            }
        return image;
    }
};

// Every enhanced metafile of the corpus read by the metafile codec (which
// turns it into a Windows metafile) and drawn as the program draws metafile
// pictures, beside the system's own playback of the enhanced metafile over
// the same rectangle. The converted records played by the player are saved
// and measured too; the program never draws them that way (they carry a
// placeable header), so only the drawn pictures are held to the bound.
TEST(MetafileCorpus, EveryEmfDrawsAsTheSystemPlaysIt) {
    const std::wstring folder = CorpusFolder(L"emf");
    const std::vector<std::wstring> names = folder.empty() ? std::vector<std::wstring>() : CorpusFiles(folder, L"\\*.emf");
    if (names.empty()) GTEST_SKIP() << "the corpus folder is absent";
    std::printf("%-52s %6s %11s %9s %9s\n", "file", "read", "size", "drawn off", "player off");
    for (const std::wstring& name : names) {
        const std::string narrow(name.begin(), name.end());
        const std::vector<uint8_t> bytes = ReadWholeFile(folder + L"\\" + name);
        ASSERT_FALSE(bytes.empty());
        const bool hostile = name.find(L"hostile") != std::wstring::npos;
        MetafileCodec codec(1048576);
        const int read = codec.Read(bytes.data(), 0, uint32_t(bytes.size()), kCodecMemory);
        std::string drawnOff = "-", playerOff = "-";
        int32_t w = codec.picture.header.biWidth, h = codec.picture.header.biHeight;
        if (read && codec.picture.metafile && w > 0 && h > 0) {
            // At most 600 pixels on the longer side, the shape kept.
            const double scale = std::min(1.0, 600.0 / std::max(w, h));
            w = std::max(1, int32_t(w * scale)), h = std::max(1, int32_t(h * scale));
            const std::wstring stem = L"emf_" + name.substr(0, name.size() - 4);
            RECT rect = {0, 0, w, h};
            WhiteCanvas system(w, h), drawn(w, h);
            // The system plays the records the codec hands it (the checked
            // copy): it has no checks of its own.
            uint32_t checkedSize = 0;
            uint8_t* checked = SanitiseEnhancedMetafile(bytes.data(), uint32_t(bytes.size()), &checkedSize);
            HENHMETAFILE emf = checked ? SetEnhMetaFileBits(checkedSize, checked) : nullptr;
            if (emf) {
                PlayEnhMetaFile(system.dc, emf, &rect);
                DeleteEnhMetaFile(emf);
            }
            FreeMem(checked);
            const RgbImage systemImage = system.Image();
            SavePng(systemImage, BuildOutputPath((stem + L"_system.png").c_str()));
            RECT frame = {codec.picture.metafileFrame[0], codec.picture.metafileFrame[1], codec.picture.metafileFrame[2],
                          codec.picture.metafileFrame[3]};
            HMETAFILE hmf = codec.picture.metafile;
            ScaleMetafileIntoRect(nullptr, 0, drawn.dc, &hmf, &rect, &frame, false, 0);
            const RgbImage drawnImage = drawn.Image();
            SavePng(drawnImage, BuildOutputPath((stem + L"_drawn.png").c_str()));
            char share[16];
            std::snprintf(share, sizeof share, "%.3f", ShareOff(drawnImage, systemImage));
            drawnOff = share;
            // The converted records with the picture's frame as a placeable header, through the player.
            const UINT size = GetMetaFileBitsEx(codec.picture.metafile, 0, nullptr);
            std::vector<uint8_t> wmf(22 + size);
            GetMetaFileBitsEx(codec.picture.metafile, size, wmf.data() + 22);
            const uint16_t head[10] = {0xCDD7, 0x9AC6, 0, uint16_t(frame.left), uint16_t(frame.top), uint16_t(frame.right),
                                       uint16_t(frame.bottom), 1440, 0, 0};
            uint16_t sum = 0;
            for (int i = 0; i < 10; ++i) {
                wmf[2 * i] = uint8_t(head[i]), wmf[2 * i + 1] = uint8_t(head[i] >> 8);
                sum ^= head[i];
            }
            wmf[20] = uint8_t(sum), wmf[21] = uint8_t(sum >> 8);
            const MetafileRender played = RenderMetafile(wmf, 1048576, w, h);
            if (!played.image.pixels.empty()) {
                SavePng(played.image, BuildOutputPath((stem + L"_player.png").c_str()));
                std::snprintf(share, sizeof share, "%.3f", ShareOff(played.image, systemImage));
                playerOff = share;
            }
        }
        std::printf("%-52s %6d %5dx%-5d %9s %9s\n", narrow.c_str(), read, w, h, drawnOff.c_str(), playerOff.c_str());
        ReleaseCodecPicture(&codec.picture);
        if (hostile) continue;
        EXPECT_EQ(read, 1) << narrow;
        if (drawnOff != "-") {
            EXPECT_LE(std::atof(drawnOff.c_str()), kMostPixelsOff) << narrow;
        }
    }
}

}  // namespace
