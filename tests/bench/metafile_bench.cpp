// Figures of the metafile player: scan and play of the corpus's text
// metafile and of a generated metafile of 200,000 records onto a canvas of
// 1448 x 724 pixels. Prints milliseconds, records per second and the
// player's memory at its largest.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/compound_test_support.h"
#include "tests/support/metafile_render.h"
#include "tests/support/metafile_writer.h"
#include "tests/support/test_paths.h"

namespace {

std::vector<uint8_t> Generated(uint32_t records) {
    MetafileWriter w = MetafileWriter::Placeable(0, 0, 14480, 7240, 720).Objects(8);
    w.WindowOrg(0, 0).WindowExt(14480, 7240);
    uint32_t n = 2;
    w.Font(120, 0, "Arial");
    w.Pen(0, 10, 0x202020);
    n += 2;
    uint32_t seed = 1;
    auto next = [&](int32_t range) {
        seed = seed * 1103515245 + 12345;
        return int16_t((seed >> 8) % uint32_t(range));
    };
    while (n + 1 < records) {
        const int16_t x = next(14000), y = next(7000);
        switch (n % 10) {
        case 0: w.Brush(0, uint32_t(seed & 0xFFFFFF)); break;  // a new brush is selected at once
        case 1: w.Rectangle(x, y, int16_t(x + next(400)), int16_t(y + next(300))); break;
        case 2: w.Record(0x0214, {uint16_t(y), uint16_t(x)}); break;  // MoveTo
        case 3: w.Record(0x0213, {uint16_t(next(7000)), uint16_t(next(14000))}); break;  // LineTo
        case 4: w.Polygon({x, y, int16_t(x + 200), y, int16_t(x + 100), int16_t(y + 300)}); break;
        case 5: w.Record(0x0418, {uint16_t(y + 200), uint16_t(x + 200), uint16_t(y), uint16_t(x)}); break;
        case 6: w.Record(0x01F0, {2}); break;  // DeleteObject of the brush
        case 7: w.Record(0x001E, {}); break;   // SaveDC
        case 8: w.Record(0x0127, {0xFFFF}); break;  // RestoreDC
        default:
            if (n % 100 == 9) {
                w.Text(x, y, "Metafile text");
            } else {
                w.Record(0x041F, {0x00FF, 0, uint16_t(y), uint16_t(x)});  // SetPixel
            }
        }
        ++n;
    }
    return w.Finish();
}

void Report(const char* what, const MetafileRender& r) {
    std::printf("%-28s records %7u  error %d  canvas %4dx%-4d  %8.1f ms  %9.0f records/s  peak %6.2f MB\n", what,
                r.records, r.error, r.image.width, r.image.height, r.ms, r.records / (r.ms / 1000.0), r.peakMB);
}

}  // namespace

int wmain() {
    std::wstring corpus;
    if (CorpusAvailable()) {
        corpus = CorpusPath(L"wmf\\tika_testWMF.wmf");
    }
    const std::vector<uint8_t> tika = corpus.empty() ? std::vector<uint8_t>() : ReadWholeFile(corpus);
    if (tika.empty()) {
        std::printf("tika_testWMF.wmf: the corpus folder is absent\n");
    } else {
        Report("tika_testWMF.wmf", RenderMetafile(tika));
        Report("tika_testWMF.wmf 1448x724", RenderMetafile(tika, 1048576 * 2, 1448, 724));
    }
    const std::vector<uint8_t> big = Generated(200000);
    std::printf("generated metafile: %zu bytes\n", big.size());
    Report("200,000 records 1448x724", RenderMetafile(big, 1448 * 724, 1448, 724));
    return 0;
}
