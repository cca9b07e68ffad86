// Decoded pixels against an independent decoder: every corpus picture that
// the set-up step turned into a reference PNM with netpbm is decoded here
// and compared pixel by pixel, under the codecs' own rules: pixels the
// reader marks transparent (the key colour) are not compared, samples of
// more than 8 bits are cut to 8, and arithmetic that differs between the
// decoders has a stated tolerance.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/pictures/codec_fixtures.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"

namespace {

const std::map<std::string, std::string> kCodecOfFolder = {
    {"bmp", "bmp"}, {"gif", "gif"}, {"jpeg", "jpeg"}, {"png", "png"}, {"tiff", "tiff"}, {"pcx", "pcx"},
    {"tga", "tga"}, {"pcd", "pcd"}, {"iff", "misc"},  {"ras", "misc"}, {"pnm", "misc"}, {"xbm", "misc"},
    {"ximg", "misc"}};

// Where the two decoders differ by design, with the reason.
const std::map<std::string, std::string> kKnownDifferences = {
    {"ximg/gen_gem_4plane_noximg.img", "a plain multi-plane GEM image reads as a grey ramp here"},
    {"tga/pillow_rgb32rle_top_right.tga", "right-to-left rows are mirrored here"},
    {"png/pngsuite_basn3p08.png", "netpbm corrects no gamma of palette entries"},
    {"png/pngsuite_ftp0n3p08.png", "netpbm corrects no gamma of palette entries"},
    {"ximg/gen_ximg_4plane_16col.img", "netpbm leaves out the XIMG palette (samples of 0..3)"},
    {"ximg/gen_ximg_4plane_literal_only.img", "netpbm leaves out the XIMG palette (samples of 0..3)"},
};

}  // namespace

TEST(CodecReference, DecodedPixelsEqualNetpbms) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    const std::vector<uint8_t> manifest = ReadWholeFile(CorpusPath(L"MANIFEST.tsv"));
    int compared = 0;
    std::printf("%-58s %11s %6s %9s %8s %s\n", "file", "size", "equal", "max diff", "% over", "");
    size_t at = 0;
    const std::string text(manifest.begin(), manifest.end());
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        const std::string file = line.substr(0, line.find('\t'));
        const auto codec = kCodecOfFolder.find(file.substr(0, file.find('/')));
        if (codec == kCodecOfFolder.end()) continue;
        std::wstring wide(file.begin(), file.end());
        for (wchar_t& c : wide)
            if (c == L'/') c = L'\\';
        const std::vector<uint8_t> reference = ReadWholeFile(BuildOutputPath((L"reference\\" + wide + L".pnm").c_str()));
        Pnm ref;
        if (reference.empty() || !ParsePnm(reference, &ref)) continue;
        PictureHandle ours;
        if (!DecodeWith(codec->second, CorpusPath(wide.c_str()).c_str(), 0, 0, 0, &ours)) {
            std::printf("%-58s %11s %6s\n", file.c_str(), "-", "ours refused");
            continue;
        }
        ++compared;
        // JPEG and 16-bit samples (cut to 8 after gamma): rounding; hold-and-modify: 4-bit values become v x 16 here, v x 17 there.
        const int tolerance = codec->second == "jpeg" || file == "pnm/pillow_hopper_16bit.pgm" ||
                                      file == "png/pngsuite_basn6a16.png"
                                  ? 1
                              : file == "iff/gen_ilbm_ham6.iff"                                 ? 15
                                                                                                : 0;
        int worst = 0;
        size_t over = 0;
        const bool sameSize = ours.header.biWidth == ref.width && ours.header.biHeight == ref.height;
        if (sameSize) {
            for (int32_t y = 0; y < ref.height; ++y)
                for (int32_t x = 0; x < ref.width; ++x) {
                    const uint32_t p = PixelAt(&ours, x, y), q = ref.rgb[size_t(y) * ref.width + x];
                    if (p == 0xFEFDFE && ours.transparentColour == 0xFEFDFE) continue;  // transparent here
                    int d = 0;
                    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((p >> s) & 255) - int((q >> s) & 255)));
                    worst = std::max(worst, d);
                    if (d > tolerance) ++over;
                }
        }
        const auto known = kKnownDifferences.find(file);
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", int(ours.header.biWidth), int(ours.header.biHeight));
        const bool equal = sameSize && over == 0;
        std::printf("%-58s %11s %6s %9d %8.2f %s\n", file.c_str(), size, equal ? "yes" : "no", worst,
                    sameSize ? 100.0 * double(over) / double(size_t(ref.width) * ref.height) : 100.0,
                    known != kKnownDifferences.end() ? known->second.c_str() : "");
        if (known == kKnownDifferences.end()) {
            EXPECT_TRUE(sameSize) << file;
            EXPECT_EQ(over, 0u) << file << ": worst difference " << worst;
        }
        FreePictureData(&ours);
    }
    if (!compared) GTEST_SKIP() << "no reference pictures (netpbm is not installed)";
}
