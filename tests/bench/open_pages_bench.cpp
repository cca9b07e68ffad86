// Opening documents in the program as a user does: qlv.exe is started with
// a document (Wine's own start of the process counts), and the bench takes
// the time until page 1 shows painted in the program's window, the time
// until the whole document is laid out (the program's debug log says when)
// and the program's peak memory, the median of three rounds, and the
// slowest round's page 1. Each round
// also starts a bare window program of its own (tests/bench/baseline), so
// that what Wine takes to start any program that shows a window stands
// beside what the program adds. Then each document is read once more
// inside a process of the bench's own, without the program's start: what
// opening reads before page 1 can show.
//
// Without files it writes its own documents first: 1, 10, 100 and 1000
// pages of RTF, of Word (that RTF read and written again by the program's
// Word writer) and of OpenDocument text, each a contents list of page
// references followed by sections of a heading and five paragraphs, and
// Word files of 1 and 100 sections with a watermark in the header; then
// the long documents made from a real one by tests/bench/make_long_real.py
// (about 1,000 pages of RTF written by another word processor, and the same
// converted to Word and OpenDocument by the reference renderer), when that
// script has left them in build/x86_64/test-output/open_pages. Needs
// a display; run it inside a Wine desktop, as the run command runs the
// program (without a window manager Wine holds every start for two
// seconds when the title window closes):
//   xvfb-run -a scripts/wine-run.sh explorer /desktop=bench,1280x1024
//       build/x86_64/tests/bench_open_pages_bench.exe [files...]  (one line)
// --in-process [files...] reads only; --write FOLDER writes the documents
// (a run without files leaves them in build/x86_64/test-output/open_pages);
// --as-word IN OUT writes IN again as a Word file; --rounds N (before the
// rest) takes the median of N rounds instead of 3; --against EXE (after
// it) starts another build of qlv.exe in every round too, right after
// this one, and prints its page 1 beside (changes smaller than the load's
// swings show only in pairs taken at the same moment).
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "base/file_layer.h"
#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "shell/frame_window.h"
#include "tests/support/field_fixtures.h"
#include "tests/support/long_documents.h"
#include "tests/support/processor_time.h"
#include "tests/support/program_launch.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "test_locations.h"
#include "wordimport/word_export.h"
#include "wordimport/word_export_document.h"
#include "wordimport/word_importer.h"

namespace {

// Rounds per document (--rounds N sets them); the median counts.
int gRounds = 3;
// Another build of qlv.exe started in each round beside this one (--against).
std::wstring gOtherProgram;
constexpr DWORD kPollMs = 5;
constexpr DWORD kGiveUpMs = 120000;
constexpr wchar_t kBareWindowClass[] = L"QlvBareWindow";

// The load takes a path buffer of a whole path's length: it writes the
// file's name back as the folder spells it, which may be longer.
int32_t LoadFile(Document* doc, const std::wstring& path) {
    wchar_t buffer[kMaxPathChars + 1] = L"";
    if (path.size() > kMaxPathChars) return 0;
    wcsncpy(buffer, path.c_str(), kMaxPathChars);
    return LoadDocumentByType(doc, buffer, kTypeNative, 0);
}

// The RTF read by the program's reader and written by its Word writer.
bool WriteLongWord(const std::wstring& rtfPath, const std::wstring& path) {
    Document* doc = NewDocument(nullptr, 0);
    if (!doc) return false;
    WordImporter writer;
    const bool ok = LoadFile(doc, rtfPath) != 0 &&
                    WriteWordDocumentFile(&writer, doc, path.c_str(), WordVersionForDocumentType(2)) == 1;
    FreeDocument(doc);
    return ok;
}

double Now() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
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

struct Sample {
    double firstPageMs = -1, wholeMs = -1;
    double peakMb = 0;
};

// One start of exe in folder until its window shows a page (and, with
// waitForLayout, until the debug log says the layout is complete), from
// the moment the process is asked for.
Sample StartOnce(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder,
                 bool waitForLayout) {
    Sample sample;
    RunningProgram program;
    const double start = Now();
    if (!program.Start(exe, arguments, folder)) {
        std::printf("%ls did not start\n", exe.c_str());
        return sample;
    }
    const bool bare = exe.find(L"bare_window") != std::wstring::npos;
    HWND frame = nullptr, view = nullptr;
    while (Now() - start < kGiveUpMs && program.Wait(0) == STILL_ACTIVE) {
        if (!frame) frame = FindWindowW(bare ? kBareWindowClass : kFrameClassName, nullptr);
        if (frame && !view) view = bare ? frame : FindProgramView(frame);
        if (sample.firstPageMs < 0 && view && IsWindowVisible(view) && WindowShowsPage(view))
            sample.firstPageMs = Now() - start;
        if (waitForLayout && sample.wholeMs < 0 && LogSaysLaidOut(folder + L"qllog.txt"))
            sample.wholeMs = Now() - start;
        if (sample.firstPageMs >= 0 && (!waitForLayout || sample.wholeMs >= 0)) break;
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

struct Opening {
    double bareMs = -1, firstPageMs = -1, aboveBareMs = -1, wholeMs = -1, peakMb = 0;
    // The slowest start's page 1: "within so long" holds for every start only below it.
    double slowestFirstPageMs = -1;
    // The other build's page 1 and its difference from this one's, pair by pair.
    double otherFirstPageMs = -1, differenceMs = 0;
};

// Rounds of three starts, one after the other so that a busy machine
// weighs on all three alike: the bare window, the program as a user starts
// it (page 1), and the program with its debug log (the layout's end and
// the peak memory; the log's own writing costs a little).
Opening Measure(const std::wstring& document) {
    Opening result;
    ScratchFolder scratch;
    const std::wstring folder = scratch.Path() + L"\\";
    const std::wstring name = document.substr(document.find_last_of(L"\\/") + 1);
    if (!PrepareProgramFolder(folder) || !CopyFileW(document.c_str(), (folder + name).c_str(), FALSE)) {
        std::printf("%ls: the program folder could not be made\n", name.c_str());
        return result;
    }
    const std::wstring bare = WindowsPathOf(QLV_BUILD_DIR) + L"\\tests\\bench_bare_window.exe";
    // The other build in a folder of its own with the same files beside it.
    ScratchFolder otherScratch;
    const std::wstring otherFolder = otherScratch.Path() + L"\\";
    const bool against = !gOtherProgram.empty();
    if (against && (!PrepareProgramFolder(otherFolder) ||
                    !CopyFileW(gOtherProgram.c_str(), (otherFolder + L"qlv.exe").c_str(), FALSE) ||
                    !CopyFileW(document.c_str(), (otherFolder + name).c_str(), FALSE))) {
        std::printf("%ls: the other program's folder could not be made\n", gOtherProgram.c_str());
        return result;
    }
    std::vector<double> bareMs, first, above, whole, peak, otherFirst, difference;
    for (int i = 0; i < gRounds; ++i) {
        const Sample b = StartOnce(bare, L"", folder, false);
        // The two builds take turns at going first: the second start of
        // a pair finds more of Wine's files warm.
        Sample plain, other;
        if (against && i % 2) other = StartOnce(otherFolder + L"qlv.exe", L"\"" + otherFolder + name + L"\"", otherFolder, false);
        plain = StartOnce(folder + L"qlv.exe", L"\"" + folder + name + L"\"", folder, false);
        if (against && i % 2 == 0) other = StartOnce(otherFolder + L"qlv.exe", L"\"" + otherFolder + name + L"\"", otherFolder, false);
        if (against) {
            otherFirst.push_back(other.firstPageMs);
            difference.push_back(plain.firstPageMs - other.firstPageMs);
        }
        DeleteFileW((folder + L"qllog.txt").c_str());
        const Sample logged = StartOnce(folder + L"qlv.exe", L"/debug \"" + folder + name + L"\"", folder, true);
        bareMs.push_back(b.firstPageMs);
        first.push_back(plain.firstPageMs);
        above.push_back(plain.firstPageMs - b.firstPageMs);
        whole.push_back(logged.wholeMs);
        peak.push_back(logged.peakMb);
    }
    // The last logged start's debug log stays beside the documents, for a
    // look at what the start spent its time on.
    CopyFileW((folder + L"qllog.txt").c_str(), (BuildOutputPath(L"open_pages") + L"\\" + name + L".qllog.txt").c_str(),
              FALSE);
    const double slowest = first.empty() ? -1 : *std::max_element(first.begin(), first.end());
    return {Median(bareMs), Median(first), Median(above), Median(whole), Median(peak), slowest, Median(otherFirst),
            Median(difference)};
}

// The same document read inside this process, without Wine's start or
// the program's windows: what opening reads before page 1 can show. The
// median by the clock, and the processor time a read took on average in
// *processorMs (the figure other load on the machine changes least).
double MeasureReading(const std::wstring& document, double* processorMs) {
    std::vector<double> read;
    double processor = 0;
    for (int i = 0; i < gRounds; ++i) {
        Document* doc = NewDocument(nullptr, 0);
        if (!doc) break;
        const double cpu = ProcessorSeconds();
        const double start = Now();
        const bool loaded = LoadFile(doc, document) != 0;
        const double ms = Now() - start;
        if (loaded) {
            read.push_back(ms);
            processor += (ProcessorSeconds() - cpu) * 1000.0;
        }
        FreeDocument(doc);
    }
    *processorMs = read.empty() ? 0 : processor / double(read.size());
    return Median(read);
}

// The long RTF with a watermark in its header: a text effect behind the
// text, drawn on every page.
std::string WatermarkedRtf(int sections) {
    static const char kHeader[] =
        "{\\header \\pard\\plain{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright8484\\shpbottom4242"
        "\\shpfhdr0\\shpbxcolumn\\shpbxignore\\shpbypara\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz0\\shplid2049"
        "{\\sp{\\sn shapeType}{\\sv 136}}{\\sp{\\sn rotation}{\\sv 20643840}}"
        "{\\sp{\\sn gtextUNICODE}{\\sv DRAFT}}{\\sp{\\sn gtextSize}{\\sv 65536}}"
        "{\\sp{\\sn gtextFont}{\\sv Times New Roman}}{\\sp{\\sn fGtext}{\\sv 1}}"
        "{\\sp{\\sn fillColor}{\\sv 8421504}}{\\sp{\\sn fillOpacity}{\\sv 32768}}{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn fLine}{\\sv 0}}"
        "{\\sp{\\sn posh}{\\sv 2}}{\\sp{\\sn posrelh}{\\sv 0}}{\\sp{\\sn posv}{\\sv 2}}"
        "{\\sp{\\sn posrelv}{\\sv 0}}{\\sp{\\sn fBehindDocument}{\\sv 1}}}}\\par}\n";
    std::string text = LongRtf(sections);
    const size_t body = text.find("\\pard");
    return body == std::string::npos ? text : text.insert(body, kHeader);
}

// One generated document of the kind ("rtf", "doc", "odt", "wm.doc" for
// a watermarked Word file); the Word ones go through an RTF at scratchRtf.
bool WriteDocument(const wchar_t* kind, int sections, const std::wstring& path, const std::wstring& scratchRtf) {
    if (wcscmp(kind, L"odt") == 0) return WriteLongOdt(path, sections);
    const std::string text = wcscmp(kind, L"wm.doc") == 0 ? WatermarkedRtf(sections) : LongRtf(sections);
    const std::wstring target = wcscmp(kind, L"rtf") == 0 ? path : scratchRtf;
    return WriteBytes(target, text) && (target == path || WriteLongWord(scratchRtf, path));
}

std::wstring FileName(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

void PrintOpeningHeader() {
    std::printf("%-32s %8s %10s %10s %12s %8s %10s", "document", "bare ms", "page 1 ms", "above bare", "laid out ms",
                "peak MB", "slowest p1");
    std::printf(gOtherProgram.empty() ? "\n" : " %10s %10s\n", "other's p1", "difference");
}

void Report(const std::wstring& document, const Opening& o) {
    std::printf("%-32ls %8.0f %10.0f %10.0f %12.0f %8.1f %10.0f", FileName(document).c_str(), o.bareMs,
                o.firstPageMs, o.aboveBareMs, o.wholeMs, o.peakMb, o.slowestFirstPageMs);
    if (gOtherProgram.empty()) std::printf("\n");
    else std::printf(" %10.0f %10.0f\n", o.otherFirstPageMs, o.differenceMs);
}

void ReportReading(const std::wstring& document, double ms, double processorMs) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    const double mb = GetFileAttributesExW(document.c_str(), GetFileExInfoStandard, &data)
                          ? double(data.nFileSizeLow) / (1024.0 * 1024.0)
                          : 0;
    std::printf("%-32ls %8.2f %10.1f %10.1f %10.1f %10.1f %10.1f\n", FileName(document).c_str(), mb, ms,
                mb > 0 ? ms / mb : 0.0, ms > 0 ? mb * 1000.0 / ms : 0.0, processorMs,
                processorMs > 0 ? mb * 1000.0 / processorMs : 0.0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (BuiltProgramPath().empty()) {
        std::printf("qlv.exe is not built\n");
        return 1;
    }
    // The RTF reader takes its control words from the language file. Kept
    // to the process's end: the process's last frees still reach it.
    static BuiltLanguageScope* const language = new BuiltLanguageScope;
    (void)language;
    if (argc == 3 && wcscmp(argv[1], L"--write") == 0) {
        // The generated documents only, into the given folder, for looking at by hand.
        for (const wchar_t* kind : {L"rtf", L"doc", L"odt", L"wm.doc"})
            for (const int sections : {1, 10, 100, 1000}) {
                wchar_t name[64];
                swprintf(name, 64, L"\\long_%04d.%ls", sections, kind);
                const std::wstring folder = argv[2];
                if (!WriteDocument(kind, sections, folder + name, folder + L"\\source.rtf"))
                    std::printf("%ls: could not be written\n", name + 1);
            }
        return 0;
    }
    // A document read and written again by the program's Word writer, for
    // measuring a Word file of what only other formats here hold.
    if (argc == 4 && wcscmp(argv[1], L"--as-word") == 0) return WriteLongWord(argv[2], argv[3]) ? 0 : 1;
    // --rounds N first: more rounds for a steadier median.
    int first = 1;
    if (argc > 2 && wcscmp(argv[1], L"--rounds") == 0) {
        gRounds = std::max(1, _wtoi(argv[2]));
        first = 3;
    }
    // One document's reading, in a process of its own (below).
    if (argc == first + 2 && wcscmp(argv[first], L"--read-one") == 0) {
        double processorMs = 0;
        const double ms = MeasureReading(argv[first + 1], &processorMs);
        ReportReading(argv[first + 1], ms, processorMs);
        return 0;
    }
    if (argc > first + 1 && wcscmp(argv[first], L"--against") == 0) {
        gOtherProgram = argv[first + 1];
        first += 2;
    }
    // --in-process: only the reading, without starting the program.
    const bool startsToo = !(argc > first && wcscmp(argv[first], L"--in-process") == 0);
    const int firstFile = startsToo ? first : first + 1;
    std::vector<std::wstring> documents;
    // The generated documents stay for a look afterwards.
    const std::wstring made = BuildOutputPath(L"open_pages");
    CreateDirectoryW(made.c_str(), nullptr);
    if (argc > firstFile) {
        // Whole paths: the reading runs in processes started in other folders.
        for (int i = firstFile; i < argc; ++i) {
            wchar_t full[MAX_PATH];
            const DWORD n = GetFullPathNameW(argv[i], MAX_PATH, full, nullptr);
            documents.push_back(n > 0 && n < MAX_PATH ? std::wstring(full) : std::wstring(argv[i]));
        }
    } else {
        for (const wchar_t* kind : {L"rtf", L"doc", L"odt", L"wm.doc"})
            for (const int sections : {1, 10, 100, 1000}) {
                // Watermarked Word files of one and of 100 sections.
                if (wcscmp(kind, L"wm.doc") == 0 && sections != 1 && sections != 100) continue;
                wchar_t name[64];
                swprintf(name, 64, L"\\long_%04d.%ls", sections, kind);
                const std::wstring path = made + name;
                if (WriteDocument(kind, sections, path, made + L"\\source.rtf")) documents.push_back(path);
                else std::printf("%ls: could not be written\n", name + 1);
            }
        bool real = false;
        for (const wchar_t* kind : {L"rtf", L"doc", L"odt"}) {
            const std::wstring path = made + L"\\long_real." + kind;
            if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
            documents.push_back(path);
            real = true;
        }
        if (!real) std::printf("(the long documents made from a real one: run tests/bench/make_long_real.py first)\n");
    }
    if (startsToo) {
        PrintOpeningHeader();
        for (const std::wstring& document : documents) Report(document, Measure(document));
        std::printf("\n");
    }
    std::printf("%-32s %8s %10s %10s %10s %10s %10s\n", "read in the process", "MB", "ms", "ms a MB", "MB/s",
                "cpu ms", "cpu MB/s");
    // Each document in a process of its own, as each start of the program
    // reads one.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    for (const std::wstring& document : documents) {
        RunningProgram reader;
        const std::wstring arguments =
            L"--rounds " + std::to_wstring(gRounds) + L" --read-one \"" + document + L"\"";
        if (!reader.Start(self, arguments, made) || reader.Wait(kGiveUpMs) != 0)
            std::printf("%ls: the reading did not end well\n", FileName(document).c_str());
    }
    return 0;
}
