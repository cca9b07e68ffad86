// Opening documents in the program as a user does: qlv.exe is started with
// a document (Wine's own start of the process counts), and the bench takes
// the time until page 1 shows painted in the program's window, the time
// until the whole document is laid out (the program's debug log says when)
// and the program's peak memory; the median of three starts each, then the
// cost per page of the whole layout at 1000 pages against 10.
//
// Without files it writes its own documents first: 1, 10, 100 and 1000
// pages of RTF, of Word (that RTF read and written again by the program's
// Word writer) and of OpenDocument text, each a contents list of page
// references followed by sections of a heading and five paragraphs. Needs
// a display; run it inside a Wine desktop, as the run command runs the
// program (without a window manager Wine holds every start for two
// seconds when the title window closes):
//   xvfb-run -a scripts/wine-run.sh explorer /desktop=bench,1280x1024
//       build/x86_64/tests/bench_open_pages_bench.exe [files...]  (one line)
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "shell/document_life.h"
#include "shell/frame_window.h"
#include "tests/support/field_fixtures.h"
#include "tests/support/long_documents.h"
#include "tests/support/program_launch.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "wordimport/word_export.h"
#include "wordimport/word_export_document.h"
#include "wordimport/word_importer.h"

namespace {

constexpr int kStarts = 3;
constexpr DWORD kPollMs = 5;
constexpr DWORD kGiveUpMs = 120000;

// The RTF read by the program's reader and written by its Word writer.
bool WriteLongWord(const std::wstring& rtfPath, const std::wstring& path) {
    Document* doc = NewDocument(nullptr, 0);
    if (!doc) return false;
    std::wstring source = rtfPath;
    WordImporter writer;
    const bool ok = LoadDocumentByType(doc, source.data(), kTypeNative, 0) != 0 &&
                    WriteWordDocumentFile(&writer, doc, path.c_str(), WordVersionForDocumentType(2)) == 1;
    FreeDocument(doc);
    return ok;
}

struct Sample {
    double firstPageMs = -1, wholeMs = -1;
    double peakMb = 0;
};

double Now() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

bool LogSaysLaidOut(const std::wstring& log) {
    HANDLE file = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string text;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);
    // The log is UTF-8 or UTF-16; the words are looked for either way.
    const std::string wide = std::string("L\0a\0y\0o\0u\0t\0 \0c\0o\0m\0p\0l\0e\0t\0e", 29);
    return text.find("Layout complete") != std::string::npos || text.find(wide) != std::string::npos;
}

// One start of the program with the document, until its layout is done.
Sample OpenOnce(const std::wstring& document) {
    Sample sample;
    ScratchFolder scratch;
    const std::wstring folder = scratch.Path() + L"\\";
    if (!PrepareProgramFolder(folder)) {
        std::printf("the program folder could not be made\n");
        return sample;
    }
    const std::wstring name = document.substr(document.find_last_of(L"\\/") + 1);
    if (!CopyFileW(document.c_str(), (folder + name).c_str(), FALSE)) {
        std::printf("%ls could not be copied\n", document.c_str());
        return sample;
    }
    RunningProgram program;
    const double start = Now();
    if (!program.Start(folder + L"qlv.exe", L"/debug \"" + folder + name + L"\"", folder)) {
        std::printf("qlv.exe did not start\n");
        return sample;
    }
    HWND frame = nullptr, view = nullptr;
    while (Now() - start < kGiveUpMs && program.Wait(0) == STILL_ACTIVE) {
        if (!frame) frame = FindWindowW(kFrameClassName, nullptr);
        if (frame && !view) view = FindProgramView(frame);
        if (sample.firstPageMs < 0 && view && IsWindowVisible(view) && WindowShowsPage(view))
            sample.firstPageMs = Now() - start;
        if (sample.wholeMs < 0 && LogSaysLaidOut(folder + L"qllog.txt")) sample.wholeMs = Now() - start;
        if (sample.firstPageMs >= 0 && sample.wholeMs >= 0) break;
        program.Wait(kPollMs);  // the program's end, or the next look
    }
    if (program.Wait(0) != STILL_ACTIVE) std::printf("ended with %lu after %.0f ms\n", program.Wait(0), Now() - start);
    PROCESS_MEMORY_COUNTERS memory = {sizeof memory};
    if (GetProcessMemoryInfo(program.info.hProcess, &memory, sizeof memory))
        sample.peakMb = double(memory.PeakPagefileUsage) / (1024.0 * 1024.0);
    if (frame) PostMessageW(frame, WM_CLOSE, 0, 0);
    if (program.Wait(20000) == STILL_ACTIVE) TerminateProcess(program.info.hProcess, 99);
    return sample;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

Sample Measure(const std::wstring& document) {
    std::vector<double> first, whole, peak;
    for (int i = 0; i < kStarts; ++i) {
        const Sample s = OpenOnce(document);
        first.push_back(s.firstPageMs);
        whole.push_back(s.wholeMs);
        peak.push_back(s.peakMb);
    }
    return {Median(first), Median(whole), Median(peak)};
}

void Report(const std::wstring& document, const Sample& s) {
    std::printf("%-44ls %10.0f %12.0f %10.1f\n", document.substr(document.find_last_of(L"\\/") + 1).c_str(),
                s.firstPageMs, s.wholeMs, s.peakMb);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (BuiltProgramPath().empty()) {
        std::printf("qlv.exe is not built\n");
        return 1;
    }
    std::printf("%-44s %10s %12s %10s\n", "document", "page 1 ms", "laid out ms", "peak MB");
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) Report(argv[i], Measure(argv[i]));
        return 0;
    }
    // The RTF reader takes its control words from the language file.
    BuiltLanguageScope language;
    ScratchFolder made;
    const int sizes[] = {1, 10, 100, 1000};
    for (const wchar_t* kind : {L"rtf", L"doc", L"odt"}) {
        double wholeAt[4] = {};
        for (const int& sections : sizes) {
            wchar_t name[64];
            swprintf(name, 64, L"\\long_%04d.%ls", sections, kind);
            const std::wstring path = made.Path() + name;
            const std::wstring rtf = made.Path() + L"\\source.rtf";
            bool written = false;
            if (wcscmp(kind, L"odt") == 0) {
                written = WriteLongOdt(path, sections);
            } else {
                const std::string text = LongRtf(sections);
                const std::wstring target = wcscmp(kind, L"rtf") == 0 ? path : rtf;
                written = WriteBytes(target, text) && (target == path || WriteLongWord(rtf, path));
            }
            if (!written) {
                std::printf("%ls: could not be written\n", name + 1);
                continue;
            }
            const Sample s = Measure(path);
            Report(path, s);
            wholeAt[&sections - sizes] = s.wholeMs;
        }
        // What the pages beyond the first cost: the time until laid out,
        // less that of the one-page document, per further section (about a
        // page each).
        const double at10 = (wholeAt[1] - wholeAt[0]) / 9, at1000 = (wholeAt[3] - wholeAt[0]) / 999;
        std::printf("%ls: ms per further page: %.2f at 10 pages, %.2f at 1000 (ratio %.2f)\n", kind, at10, at1000,
                    at10 > 0 ? at1000 / at10 : 0.0);
    }
    return 0;
}
