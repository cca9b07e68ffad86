// Every way of the program to the system's metafile player checks the
// metafile first. The enhanced metafiles carried by these two damaged files
// crashed and hung the system's player when handed over unchecked; they
// reach it here through each route that takes enhanced metafile bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "pictures/metafile_player.h"
#include "rtf/reader/rtf_reader.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/test_paths.h"
#include "wordformat/word_metafiles.h"

namespace {

// The enhanced metafile that a Windows metafile's comment records carry,
// as the bytes stand, unchecked.
std::vector<uint8_t> CarriedEnhancedMetafile(const wchar_t* name) {
    std::vector<uint8_t> file(1 << 16), emf;
    FILE* f = _wfopen(TestDataPath(name).c_str(), L"rb");
    if (!f) return emf;
    file.resize(fread(file.data(), 1, file.size(), f));
    fclose(f);
    size_t pos = LoadU32(file.data()) == 0x9AC6CDD7 ? 22 : 0;
    pos += size_t(LoadU16(file.data() + pos + 2)) * 2;
    while (pos + 6 <= file.size()) {
        const uint32_t words = LoadU32(file.data() + pos);
        if (words < 3 || LoadU16(file.data() + pos + 4) == 0 || words > (file.size() - pos) / 2) break;
        const uint8_t* p = file.data() + pos + 6;
        if (LoadU16(file.data() + pos + 4) == 0x0626 && words * 2 >= 44 && LoadU16(p) == 15 &&
            LoadU32(p + 4) == 0x43464D57) {
            const uint32_t part = LoadU32(p + 4 + 22);
            if (part <= words * 2 - 44) emf.insert(emf.end(), p + 4 + 34, p + 4 + 34 + part);
        }
        pos += words * 2;
    }
    return emf;
}

}  // namespace

TEST(MetafileRoute, DamagedEnhancedMetafilesReachThePlayerOnlyChecked) {
    for (const wchar_t* name : {L"fuzz\\wmf_emf_copy_crash.wmf", L"fuzz\\wmf_emf_copy_hang.wmf"}) {
        SCOPED_TRACE(std::wstring(name).c_str() + 5);
        const std::vector<uint8_t> emf = CarriedEnhancedMetafile(name);
        ASSERT_GT(emf.size(), 88u);
        const DWORD start = GetTickCount();

        // Opened and played.
        GraphicsCanvas canvas(120, 120);
        const RECT box = {0, 0, 120, 120};
        if (HENHMETAFILE handle = OpenCheckedEnhancedMetafile(emf.data(), uint32_t(emf.size()))) {
            PlayCheckedEnhancedMetafile(canvas.hdc(), handle, &box);
            DeleteEnhMetaFile(handle);
        }
        // The Word reader's and the RTF reader's conversions to Windows metafiles.
        if (HMETAFILE converted = MetafileFromBits(emf.data(), uint32_t(emf.size()), 1, nullptr)) DeleteMetaFile(converted);
        std::vector<uint8_t> out(1 << 20);
        ConvertEmfToPlaceableWmf(emf.data(), int32_t(emf.size()), out.data(), int32_t(out.size()));

        EXPECT_LT(GetTickCount() - start, 5000u);
    }
}
