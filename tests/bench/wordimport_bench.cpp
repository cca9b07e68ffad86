// Time and peak memory of the Word import on the largest corpus documents,
// through the load dispatch: milliseconds and peak working set per MB of
// file, best of three.
// Usage: bench_wordimport_bench [corpus folder]
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "test_locations.h"

namespace {
// Loads each listed Word file three times through LoadDocumentByType and prints the shortest time
// and the largest memory growth, both also scaled to the file's size. Quiet is installed as the
// load message hook before the first load and drops what it is given. Each round makes its own
// document and frees it after the second memory reading, so the loaded document still counts in
// that reading.
void Quiet(uint32_t, const wchar_t*) {}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring corpus = argc > 1 ? argv[1] : WindowsPathOf(QLV_CORPUS);
    ShippedTexts texts;
    SetLoadMessageHook(Quiet);
    const wchar_t* files[] = {L"doc95\\poi_Bug50955.doc", L"doc\\poi_TestShiftJIS.doc", L"doc\\poi_FloatingPictures.doc",
                              L"doc\\poi_testPictures.doc", L"doc\\lo_tdf77964.doc"};
    std::printf("%-32s %8s %8s %10s %12s\n", "file", "KB", "ms", "ms/MB", "peak KB/MB");
    for (const wchar_t* name : files) {
        std::wstring path = corpus + L"\\" + name;
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
            std::printf("%-32ls missing\n", name);
            continue;
        }
        // Uses the low 32 bits of the size, which is the whole size for files under 4 GB.
        double mb = double(data.nFileSizeLow) / (1024.0 * 1024.0);
        double best = 1e30;
        size_t peakGrowth = 0;
        for (int round = 0; round < 3; ++round) {
            PROCESS_MEMORY_COUNTERS before{}, after{};
            GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
            Document* doc = NewDocument(nullptr, 0);
            wchar_t buffer[261];
            // wcsncpy adds no terminator when the path has 260 characters or more, so the next
            // line sets the last element itself. A longer path is cut there.
            wcsncpy(buffer, path.c_str(), 260);
            buffer[260] = 0;
            // The clock starts after NewDocument and the path copy, so the time covers the load
            // alone.
            auto start = std::chrono::steady_clock::now();
            int32_t result = LoadDocumentByType(doc, buffer, kTypeWord, 1);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
            FreeDocument(doc);
            // A failed load counts as -1, which is below any real time. One failed round is
            // therefore enough to make the row show -1.0 ms.
            if (!result) ms = -1;
            if (ms < best) best = ms;
            // The sizes are unsigned, so the comparison comes first to keep the difference from
            // wrapping round.
            size_t growth = after.PeakWorkingSetSize > before.WorkingSetSize ? after.PeakWorkingSetSize - before.WorkingSetSize : 0;
            if (growth > peakGrowth) peakGrowth = growth;
        }
        // A 2 MB file with a best time of 50 ms prints 2048 KB and 25.0 ms/MB.
        std::printf("%-32ls %8.0f %8.1f %10.1f %12.0f\n", name, mb * 1024, best, best / mb, double(peakGrowth) / 1024 / mb);
    }
    return 0;
}
