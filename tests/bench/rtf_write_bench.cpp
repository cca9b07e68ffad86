// Writes the largest Word and RTF documents of the corpus (or the files
// named on the command line) as RTF and prints, for each, the size written,
// the time, the speed in MB/s and the peak memory of the process. Each
// document is written three times and the fastest run counts. Run by hand
// under Wine; CTest never runs it.
//   bench_rtf_write_bench.exe [file...]
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "layout/pagination.h"
#include "nativefmt/load_dispatch.h"
#include "rtf/writer/rtf_writer.h"
#include "view/document_life.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

double PeakMegabytes() {
    PROCESS_MEMORY_COUNTERS m = {};
    m.cb = sizeof m;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m);
    return double(m.PeakWorkingSetSize) / 1048576.0;
}

double FileMegabytes(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return double((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow) / 1048576.0;
}

void Silent(uint32_t, const wchar_t*) {}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    ShippedTexts texts;
    if (!texts.Loaded()) {
        std::printf("the language file was not found beside the program\n");
        return 1;
    }
    SetLoadMessageHook(Silent);
    std::vector<std::wstring> files;
    for (int i = 1; i < argc; ++i) files.push_back(argv[i]);
    if (files.empty()) {
        if (!CorpusAvailable()) {
            std::printf("the corpus folder is absent: name the files to write\n");
            return 1;
        }
        for (const wchar_t* name : {L"doc95\\poi_Bug50955.doc", L"doc\\poi_TestShiftJIS.doc", L"doc\\poi_FloatingPictures.doc",
                                    L"doc\\lo_tdf77964.doc", L"doc\\poi_Bug33519.doc", L"rtf\\tika_testRTFVarious.rtf",
                                    L"rtf\\tika_testRTFListMicrosoftWord.rtf"})
            files.push_back(CorpusPath(name));
    }
    ScratchFolder scratch;
    const std::wstring out = scratch.File(L"bench.rtf");
    std::printf("%-36s %9s %9s %9s %9s %11s\n", "document", "source MB", "RTF MB", "seconds", "MB/s", "peak MB");
    for (const std::wstring& path : files) {
        Document* doc = NewDocument(nullptr, 0);
        wchar_t buffer[261];
        wcsncpy(buffer, path.c_str(), 260);
        buffer[260] = 0;
        if (!LoadDocumentByType(doc, buffer, 0, 0)) {
            std::printf("%ls: not read\n", path.c_str());
            FreeDocument(doc);
            continue;
        }
        // Laid out once beforehand, so that the figures are the writer's.
        RelayoutToPage(doc, 0x7FFF, 0);
        LARGE_INTEGER freq, t0, t1;
        QueryPerformanceFrequency(&freq);
        double best = 1e30;
        int result = 0;
        for (int run = 0; run < 3; ++run) {
            QueryPerformanceCounter(&t0);
            result = ExportRtf(doc, out.c_str(), 0);
            QueryPerformanceCounter(&t1);
            const double seconds = double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
            if (seconds < best) best = seconds;
        }
        const double written = FileMegabytes(out);
        const wchar_t* name = wcsrchr(path.c_str(), L'\\');
        std::printf("%-36ls %9.2f %9.2f %9.3f %9.1f %11.1f%s\n", name ? name + 1 : path.c_str(), FileMegabytes(path),
                    written, best, best > 0 ? written / best : 0.0, PeakMegabytes(), result ? "" : " (failed)");
        FreeDocument(doc);
    }
    return 0;
}
