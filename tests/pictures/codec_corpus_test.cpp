// Every picture file of the corpus through its codec: a table of result,
// size, depth, time and memory; broken and malicious files end decoded or
// refused in bounded time and memory; the decoded pictures go on contact
// sheets in the build folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/pictures/codec_fixtures.h"
#include "tests/support/test_paths.h"

namespace {

// Runs a table-driven test over the corpus: the manifest's rows become a list of these records,
// and the test decodes each one, prints its row, checks it and puts the decoded ones on a sheet.
// The folder part of the path picks the codec. The hostile mark decides whether a refusal is
// acceptable and which sheet a decoded picture joins.
struct CorpusPicture {
    std::string path;  // folder/name
    std::string codec;
    bool hostile;
};

// A folder missing from this map drops its files from the test without a failure, so a new corpus
// folder needs an entry here.
const std::map<std::string, std::string> kCodecOfFolder = {
    {"bmp", "bmp"}, {"gif", "gif"}, {"jpeg", "jpeg"}, {"png", "png"},   {"tiff", "tiff"},    {"pcx", "pcx"},
    {"tga", "tga"}, {"pcd", "pcd"}, {"iff", "misc"},  {"ras", "misc"},  {"pnm", "misc"},     {"xbm", "misc"},
    {"ximg", "misc"}, {"wmf", "metafile"}, {"emf", "metafile"}};

// Sound files the readers refuse on purpose: a core header (shorter than
// 40 bytes), a top-down bitmap and a Sun raster of RGB type.
const std::set<std::string> kRefusedOnPurpose = {
    "bmp/bmpsuite_g_pal8os2.bmp", "bmp/bmpsuite_g_pal8topdown.bmp", "ras/pillow_hopper.ras"};

// A manifest that can't be opened gives an empty list, which the test turns into a failure.
std::vector<CorpusPicture> CorpusPictures() {
    std::vector<CorpusPicture> list;
    const std::wstring path = CorpusPath(L"MANIFEST.tsv");
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return list;
    char line[4096];
    while (fgets(line, sizeof line, f)) {
        std::stringstream row(line);
        std::string file, format, field;
        std::getline(row, file, '\t');
        std::getline(row, format, '\t');
        // The loop leaves the row's last field here, however many columns stand between. A row of
        // two columns has no notes and counts as not hostile.
        std::string notes;
        while (std::getline(row, field, '\t')) notes = field;
        // "ras/pillow_hopper.ras" gives "ras" and so the codec "misc". A line without a slash is
        // looked up whole, so a heading or blank line finds no entry and is skipped.
        auto it = kCodecOfFolder.find(file.substr(0, file.find('/')));
        if (it == kCodecOfFolder.end()) continue;
        const bool hostile = notes.find("HOSTILE") != std::string::npos;
        list.push_back({file, it->second, hostile});
    }
    fclose(f);
    return list;
}

// Widens byte by byte, which is right for ASCII names only.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

}  // namespace

TEST(CodecCorpus, EveryPictureDecodesOrIsRefusedInBoundedTimeAndMemory) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    const std::vector<CorpusPicture> pictures = CorpusPictures();
    ASSERT_FALSE(pictures.empty());
    ContactSheet sound, hostile;
    std::printf("%-58s %-8s %-7s %11s %4s %9s %8s\n", "file", "codec", "result", "size", "bits", "ms", "peak MB");
    for (const CorpusPicture& c : pictures) {
        std::wstring path = CorpusPath(Wide(c.path).c_str());
        // Only this copy gets backslashes; c.path keeps the manifest's slash, which the lookup in
        // kRefusedOnPurpose needs.
        for (wchar_t& ch : path)
            if (ch == L'/') ch = L'\\';
        TimedRead r = TimedDecode(c.codec, path);
        char size[32] = "-";
        if (r.result) std::snprintf(size, sizeof size, "%dx%d", int(r.picture.header.biWidth), int(r.picture.header.biHeight));
        std::printf("%-58s %-8s %-7s %11s %4d %9.1f %8.1f%s\n", c.path.c_str(), c.codec.c_str(),
                    r.result ? "decoded" : "refused", size, r.result ? r.picture.header.biBitCount : 0, r.ms, r.peakMB,
                    c.hostile ? "  HOSTILE" : "");
        // The limits bind hostile files too, and EXPECT lets the remaining pictures run after a
        // miss.
        EXPECT_LT(r.ms, 5000.0) << c.path;
        EXPECT_LT(r.peakMB, 400.0) << c.path;
        // Being listed only waives the demand to decode: a listed file that does decode passes as
        // well.
        if (!c.hostile && !kRefusedOnPurpose.count(c.path)) {
            EXPECT_EQ(r.result, 1) << c.path;
        }
        if (r.result) {
            EXPECT_GT(r.picture.header.biWidth, 0);
            EXPECT_GT(r.picture.header.biHeight, 0);
            (c.hostile ? hostile : sound).Add(&r.picture);
        }
        FreePictureData(&r.picture);
    }
    EXPECT_TRUE(sound.Save(BuildOutputPath(L"codec_corpus_sheet.png")));
    // Refusing every hostile file is a good result and leaves nothing to save.
    if (hostile.Count()) {
        EXPECT_TRUE(hostile.Save(BuildOutputPath(L"codec_corpus_hostile_sheet.png")));
    }
}
