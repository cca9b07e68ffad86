// Runs per second through the Word format layer: every paragraph and
// character run of two large corpus documents, from the bin tables through
// their disk pages to their properties (style, then modifiers).
// Usage: bench_wordformat_bench [corpus folder]
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_test_files.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_disk_pages.h"
#include "wordformat/word_plex.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_stylesheet.h"
#include "test_locations.h"

namespace {

// Walks the bin tables of a Word file down to single runs and times how many runs per second get
// their properties worked out. wmain opens each file and its stylesheet, then calls WalkRuns again
// and again until a second has passed. WalkRuns takes paragraphs first and characters second,
// loading one 512-byte page for each bin entry. A table or page that cannot be read is left out of
// the count, and a file that cannot be opened gets a message instead of figures.
uint32_t WalkRuns(WordTestFile& word, WordStylesheet* sheet) {
    uint32_t runs = 0;
    // The entry size must agree in Read and UnpackBinTableEntry: 4 bytes from version 8 on, 2
    // bytes before.
    const int entry = word.version >= 8 ? 4 : 2;
    for (int paragraphs = 1; paragraphs >= 0; --paragraphs) {
        int pair = paragraphs ? kFibPlcfBtePapx : kFibPlcfBteChpx;
        WordPlc bins;
        if (!bins.Read(word.fib->GetTableOffset(pair), word.fib->GetTableLength(pair), entry, word.table, 0)) continue;
        ParagraphFkp papx;
        CharacterFkp chpx;
        Pap pap;
        for (int32_t i = 0; i < bins.GetCount(); ++i) {
            uint32_t pn = 0;
            UnpackBinTableEntry(&pn, bins.GetData(i), entry, word.version);
            // Keeps 22 bits of the page number, so the byte offset pn * 512 stays within 32 bits:
            // the largest, 0x3FFFFF, gives 0x7FFFFE00.
            pn &= 0x3FFFFF;
            if (paragraphs) {
                if (!papx.Load(word.document, pn, pn * 512, word.version, 0)) continue;
                for (uint32_t r = 0; r < papx.GetRunCount(); ++r) {
                    // A fresh Pap for each run, so no property carries over from the run before.
                    Pap one;
                    papx.ApplyProperties(papx.GetRunStart(r), sheet, nullptr, &one);
                    ++runs;
                }
            } else {
                if (!chpx.Load(word.document, pn, pn * 512, word.version, 0)) continue;
                for (uint32_t r = 0; r < chpx.GetRunCount(); ++r) {
                    Chp chp;
                    // Every character run is given the same default pap, since the paragraph pass
                    // keeps none of its results.
                    chpx.ApplyProperties(chpx.GetRunStart(r), &pap, sheet, nullptr, &chp);
                    ++runs;
                }
            }
        }
    }
    return runs;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring corpus = argc > 1 ? argv[1] : WindowsPathOf(QLV_CORPUS);
    ShippedTexts texts;
    const wchar_t* files[] = {L"doc95\\poi_Bug50955.doc", L"doc\\poi_TestShiftJIS.doc"};
    std::printf("%-28s %8s %8s %10s %14s\n", "file", "runs", "passes", "seconds", "runs/second");
    for (const wchar_t* name : files) {
        WordTestFile word;
        if (!word.Open(corpus + L"\\" + name)) {
            std::printf("%-28s cannot be opened: %s\n", NarrowForLog(name).c_str(), word.failure.c_str());
            continue;
        }
        WordStylesheet sheet;
        if (!sheet.Load(word.fib->GetTableOffset(kFibStshf), word.fib->GetTableLength(kFibStshf), word.table, word.version,
                        word.fib->tableCharacterSet, 0)) {
            std::printf("%-28s stylesheet refused: %s\n", NarrowForLog(name).c_str(), sheet.GetFailure());
            continue;
        }
        LARGE_INTEGER frequency, start, end;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        uint64_t runs = 0;
        int passes = 0;
        // The body runs before the test, so passes is at least 1 and the division by it below is
        // valid.
        do {
            runs += WalkRuns(word, &sheet);
            ++passes;
            QueryPerformanceCounter(&end);
        } while (end.QuadPart - start.QuadPart < frequency.QuadPart);  // at least a second
        double seconds = double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
        // Shows the runs of a single pass, while the rate uses the runs of all passes: 3 passes of
        // 1000 runs in 1.5 seconds print 1000 and 2000.
        std::printf("%-28s %8llu %8d %10.3f %14.0f\n", NarrowForLog(name).c_str(),
                    static_cast<unsigned long long>(runs / passes), passes, seconds, double(runs) / seconds);
    }
    return 0;
}
