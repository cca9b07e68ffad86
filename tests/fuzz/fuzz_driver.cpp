// The fuzz driver: damaged copies of real files through the viewer's
// readers, each batch in a child process watched for crashes, hangs and
// memory blow-ups. Cases that fail are kept and reduced.
//
//   fuzz_driver run [--per-reader N | --cases N] [--seconds T] [--seed S]
//                   [--jobs J] [--readers a,b] [--counts a=N,b=M] [--keep DIR]
//       a seeded run; it stops by itself after the cases or the time;
//       --counts sets the cases of single readers (the slow ones)
//   fuzz_driver replay DIR
//       every file of DIR through every reader, with the table of
//       findings.tsv (file, reader, result before) when DIR has one
//   fuzz_driver one READER|all FILE
//       one file through a reader in this process (for a debugger)
//   fuzz_driver seeds DIR
//       writes the seeds the run generates (native documents, compound
//       files with a content stream) into DIR
//   fuzz_driver selftest
//       the watchdog sees a crash, a hang and a memory blow-up
//   fuzz_driver child ... | probe ...    (internal: the watched children)
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_mutator.h"
#include "tests/fuzz/fuzz_package.h"
#include "tests/fuzz/fuzz_stages.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"

namespace {

// A case that runs this long by the clock is a hang: a user waits that
// long, whether the program works, crawls or waits. A case seen past the
// limit is run once more alone before it counts (see the run's record), so
// that a moment of a busy machine makes no hang of a slow case; on a
// machine busy with other work the limit of that second run grows with the
// share of a processor the run gets.
constexpr DWORD kHangMs = 20000;
constexpr DWORD kProbeHangMs = 3000;
constexpr uint64_t kMemoryLimit = 1ull << 30;  // 1 GB a case
constexpr uint64_t kProbeMemoryLimit = 256ull << 20;
constexpr uint32_t kBatchCases = 100;
constexpr uint32_t kReducedPerReader = 3;
constexpr int kSkipped = 77;  // CTest's skip code: no corpus

// What a child tells its parent through shared memory.
struct ChildBoard {
    volatile LONG current;    // case being run, -1 between cases
    volatile LONG completed;  // cases finished
    volatile DWORD startTick;
    volatile DWORD slowestMs;
    volatile LONG slowestCase;
    volatile uint64_t peakBytes;
    volatile uint64_t nowBytes;  // sampled by the child itself
    volatile uint64_t memoryLimit;  // set by the parent before the child starts
    volatile DWORD hangMs;
    volatile LONG began;  // set by the child when it begins its first case
    char result[80];  // what the last case gave
};

// The child's own end when it passes the memory limit.
constexpr DWORD kMemoryExitCode = 0xE0000512;

enum Outcome { kPassed, kCrashed, kHung, kMemory };
const char* OutcomeName(Outcome o) {
    return o == kCrashed ? "crash" : o == kHung ? "hang" : o == kMemory ? "memory" : "passed";
}

std::string Narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w) s += c < 128 ? char(c) : '?';
    return s;
}
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

uint64_t PrivateBytesOf(HANDLE process, bool peak) {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters)) return 0;
    // Committed private bytes: the system here keeps PrivateUsage at zero.
    return peak ? counters.PeakPagefileUsage : counters.PagefileUsage;
}

std::wstring ExePath() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// ---- Seeds ----

std::vector<std::wstring> FilesOf(const std::wstring& folder) {
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(folder + L"\\" + fd.cFileName);
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    std::sort(files.begin(), files.end());
    return files;
}

// The corpus names its encrypted files so (see its manifest).
bool IsProtectedSeed(const std::wstring& path) {
    std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    for (wchar_t& c : name) c = towlower(c);
    if (name.find(L"_plain") != std::wstring::npos) return false;
    for (const wchar_t* mark : {L"rc4", L"password", L"xor", L"protected", L"encrypt", L"unicode-filename", L"_1234567890"})
        if (name.find(mark) != std::wstring::npos) return true;
    return false;
}

std::vector<std::wstring> SeedsOf(const FuzzStage& stage, const std::wstring& nativeFolder) {
    std::vector<std::wstring> seeds;
    std::string list = stage.seeds;
    for (size_t at = 0; at <= list.size();) {
        size_t end = list.find(';', at);
        if (end == std::string::npos) end = list.size();
        std::string folder = list.substr(at, end - at);
        at = end + 1;
        if (folder.empty()) continue;
        std::vector<std::wstring> files;
        // The generated seeds' kinds by their names' first word; the
        // native documents have none of them.
        static const std::pair<const char*, const wchar_t*> kGenerated[] = {
            {"@contents", L"\\contents_"}, {"@odfxml", L"\\odfxml_"}, {"@objectpool", L"\\objectpool_"},
            {"@rtfobject", L"\\rtfobject_"}, {"@oldjpeg", L"\\oldjpeg_"}};
        for (const std::wstring& f : FilesOf(nativeFolder)) {
            if (f.size() > 4 && f.compare(f.size() - 4, 4, L".odt") == 0) continue;  // a case's package
            const char* kind = "@native";
            for (const auto& [name, mark] : kGenerated)
                if (f.find(mark) != std::wstring::npos) kind = name;
            if (folder == kind) files.push_back(f);
        }
        if (folder == "@protected") {
            files.clear();
            for (const wchar_t* kind : {L"doc", L"dot"})
                for (const std::wstring& f : FilesOf(CorpusPath(kind)))
                    if (IsProtectedSeed(f)) files.push_back(f);
        } else if (folder[0] != '@') {
            files = FilesOf(CorpusPath(Wide(folder).c_str()));
        }
        seeds.insert(seeds.end(), files.begin(), files.end());
    }
    return seeds;
}

void WriteGeneratedSeeds(const std::wstring& folder) {
    WriteNativeSeeds(folder);
    std::vector<std::wstring> compound = FilesOf(CorpusPath(L"doc"));
    for (const std::wstring& f : FilesOf(CorpusPath(L"ole"))) compound.push_back(f);
    WriteContentsSeeds(folder, compound);
    WriteOdfXmlSeeds(folder);
    WriteOldJpegSeeds(folder);
    std::vector<std::wstring> word;
    for (const wchar_t* kind : {L"doc", L"doc95", L"dot"})
        for (const std::wstring& f : FilesOf(CorpusPath(kind))) word.push_back(f);
    WriteObjectSeeds(folder, word, FilesOf(CorpusPath(L"rtf")));
}

struct CaseBytes {
    std::vector<uint8_t> bytes;
    std::wstring seed;
    std::string damage;
};

CaseBytes MakeCase(const FuzzStage& stage, const std::vector<std::wstring>& seeds, uint64_t runSeed, uint32_t n) {
    CaseBytes c;
    if (seeds.empty()) return c;
    c.seed = seeds[n % seeds.size()];
    c.bytes = MutateCase(stage.name, c.seed, FuzzCaseSeed(runSeed, stage.name, n), &c.damage);
    return c;
}

// ---- The child side ----

LONG WINAPI DieOnFault(EXCEPTION_POINTERS* info) {
    // A fault ends the child at once with its code; the parent sees it.
    TerminateProcess(GetCurrentProcess(), info->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The system here answers memory questions about the process itself, not
// about others: a thread of the child watches its size and ends it at the
// limit, whatever its main thread is stuck in.
DWORD WINAPI WatchOwnMemory(void* parameter) {
    auto* board = static_cast<ChildBoard*>(parameter);
    for (;;) {
        const uint64_t now = PrivateBytesOf(GetCurrentProcess(), false);
        board->nowBytes = now;
        if (now > board->peakBytes) board->peakBytes = now;
        if (now > board->memoryLimit) TerminateProcess(GetCurrentProcess(), kMemoryExitCode);
        Sleep(10);
    }
}

ChildBoard* OpenBoard(const std::wstring& name) {
    HANDLE map = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
    auto* board = map ? static_cast<ChildBoard*>(MapViewOfFile(map, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ChildBoard))) : nullptr;
    if (board) CloseHandle(CreateThread(nullptr, 0, WatchOwnMemory, board, 0, nullptr));
    return board;
}

void RunWatched(ChildBoard* board, LONG number, const FuzzStage& stage, const std::wstring& path) {
    DWORD start = GetTickCount();
    if (board) {
        board->startTick = start;
        board->current = number;
        board->began = 1;
    }
    const std::string result = stage.run(path);
    DWORD took = GetTickCount() - start;
    if (board) {
        snprintf(board->result, sizeof board->result, "%s", result.c_str());
        board->current = -1;
        if (took >= board->slowestMs) {
            board->slowestMs = took;
            board->slowestCase = number;
        }
        uint64_t peak = PrivateBytesOf(GetCurrentProcess(), true);
        if (peak > board->peakBytes) board->peakBytes = peak;
        board->completed = board->completed + 1;
    }
}

// child READER SEED FIRST COUNT SCRATCH BOARD
int ChildMain(const std::vector<std::wstring>& a) {
    if (a.size() < 8) return 2;
    const FuzzStage* stage = FindFuzzStage(Narrow(a[2]));
    if (!stage) return 2;
    const uint64_t runSeed = _wcstoui64(a[3].c_str(), nullptr, 10);
    const uint32_t first = uint32_t(wcstoul(a[4].c_str(), nullptr, 10)), count = uint32_t(wcstoul(a[5].c_str(), nullptr, 10));
    const std::wstring scratch = a[6];
    ChildBoard* board = OpenBoard(a[7]);
    if (!board) return 2;
    const std::vector<std::wstring> seeds = SeedsOf(*stage, scratch + L"\\seeds");
    const std::wstring path = scratch + L"\\case_" + Wide(stage->name) + L"_" + std::to_wstring(GetCurrentProcessId()) + L".bin";
    for (uint32_t n = first; n < first + count; ++n) {
        CaseBytes c = MakeCase(*stage, seeds, runSeed, n);
        if (!WriteWholeFile(path, c.bytes)) return 2;
        RunWatched(board, LONG(n), *stage, path);
    }
    DeleteFileW(path.c_str());
    return 0;
}

// one READER[,READER...]|all FILE [BOARD]
int OneMain(const std::vector<std::wstring>& a) {
    if (a.size() < 4) return 2;
    ChildBoard* board = a.size() > 4 ? OpenBoard(a[4]) : nullptr;
    const std::string wanted = "," + Narrow(a[2]) + ",";
    for (const FuzzStage& stage : FuzzStages()) {
        if (a[2] != L"all" && wanted.find("," + std::string(stage.name) + ",") == std::string::npos) continue;
        DWORD start = GetTickCount();
        if (board) {
            RunWatched(board, 0, stage, a[3]);
        } else {
            ReportRenderPhases(true);
            const std::string result = stage.run(a[3]);  // by hand: say what came of it
            std::printf("%s: %s, %lu ms\n", stage.name, result.c_str(), (unsigned long)(GetTickCount() - start));
        }
    }
    return 0;
}

// probe crash|hang|memory BOARD: a child that fails on purpose, for the
// watchdog's own test.
int ProbeMain(const std::vector<std::wstring>& a) {
    if (a.size() < 4) return 2;
    ChildBoard* board = OpenBoard(a[3]);
    if (!board) return 2;
    // A process that fails while it starts, before any case.
    if (a[2] == L"early") ExitProcess(0xC0000142);
    board->startTick = GetTickCount();
    board->current = 0;
    board->began = 1;
    if (a[2] == L"crash") {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    } else if (a[2] == L"hang") {
        for (;;) Sleep(1000);
    } else if (a[2] == L"memory") {
        for (int i = 0; i < 24; ++i) {  // 384 MB in 16 MB pieces, every page touched
            auto* piece = static_cast<volatile char*>(VirtualAlloc(nullptr, 16 << 20, MEM_COMMIT, PAGE_READWRITE));
            if (!piece) break;
            for (size_t k = 0; k < (16u << 20); k += 4096) piece[k] = 1;
            // Still growing: on a loaded machine touching the pages may take
            // longer than the hang limit, and the watchdog must see memory.
            board->startTick = GetTickCount();
        }
        Sleep(60000);
    }
    return 0;
}

// ---- The parent side ----

struct Watched {
    PROCESS_INFORMATION process = {};
    HANDLE map = nullptr;
    ChildBoard* board = nullptr;
};

bool LaunchOnce(const std::wstring& arguments, Watched* w, uint64_t memoryLimit, DWORD hangMs) {
    static LONG counter = 0;
    std::wstring name = L"qlv_fuzz_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter);
    w->map = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ChildBoard), name.c_str());
    if (!w->map) return false;
    w->board = static_cast<ChildBoard*>(MapViewOfFile(w->map, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ChildBoard)));
    if (!w->board) {
        CloseHandle(w->map);
        return false;
    }
    w->board->current = -1;
    w->board->memoryLimit = memoryLimit;
    w->board->hangMs = hangMs;
    std::wstring line = L"\"" + ExePath() + L"\" " + arguments + L" " + name;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &w->process)) {
        UnmapViewOfFile(w->board);
        CloseHandle(w->map);
        return false;
    }
    return true;
}

// A child that could not be started says nothing of the file it was given:
// the start is tried again, and each refusal is said with its error.
bool Launch(const std::wstring& arguments, Watched* w, uint64_t memoryLimit = kMemoryLimit, DWORD hangMs = kHangMs) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (LaunchOnce(arguments, w, memoryLimit, hangMs)) return true;
        std::fprintf(stderr, "fuzz: a child could not be started (error %lu)\n", GetLastError());
    }
    return false;
}

void Release(Watched* w) {
    CloseHandle(w->process.hProcess);
    CloseHandle(w->process.hThread);
    UnmapViewOfFile(w->board);
    CloseHandle(w->map);
}

// A child that died before it began its first case never read a case: on
// a loaded machine a process now and then fails while it starts (its
// system libraries or its display), which says nothing of the file. Such
// a child is started again, a few times; one that fails so every time is
// a crash. Says so with the child's exit code.
constexpr int kStartsTried = 3;

bool EndedBeforeItBegan(Watched* w, Outcome outcome) {
    if (outcome != kCrashed || w->board->began) return false;
    DWORD code = 0;
    GetExitCodeProcess(w->process.hProcess, &code);
    std::fprintf(stderr, "fuzz: a child ended before it began its case (exit code 0x%08lx)\n", (unsigned long)code);
    return true;
}

// One look at a running child: kPassed while all is well or when it ended
// with every case done (*ended set), else what went wrong.
Outcome Look(Watched* w, uint32_t expected, bool* ended, uint64_t* peak) {
    *ended = false;
    uint64_t now = std::max<uint64_t>(PrivateBytesOf(w->process.hProcess, false), uint64_t(w->board->nowBytes));
    if (now > *peak) *peak = now;
    if (WaitForSingleObject(w->process.hProcess, 0) == WAIT_OBJECT_0) {
        *ended = true;
        DWORD code = 1;
        GetExitCodeProcess(w->process.hProcess, &code);
        if (code == kMemoryExitCode) return kMemory;
        return code == 0 && uint32_t(w->board->completed) == expected ? kPassed : kCrashed;
    }
    const LONG current = w->board->current;
    const DWORD wall = GetTickCount() - w->board->startTick;
    if (current >= 0 && wall > w->board->hangMs) {
        TerminateProcess(w->process.hProcess, 1);
        WaitForSingleObject(w->process.hProcess, 5000);
        *ended = true;
        return kHung;
    }
    if (now > w->board->memoryLimit) {
        TerminateProcess(w->process.hProcess, 1);
        WaitForSingleObject(w->process.hProcess, 5000);
        *ended = true;
        return kMemory;
    }
    return kPassed;
}

// The share of a processor this process gets now: a moment of busy work,
// its processor time over its clock time. An idle machine gives 1.
double ProcessorShare() {
    FILETIME created, exited, kernel0, user0, kernel1, user1;
    auto ticks = [](const FILETIME& k, const FILETIME& u) {
        return (uint64_t(k.dwHighDateTime) << 32 | k.dwLowDateTime) + (uint64_t(u.dwHighDateTime) << 32 | u.dwLowDateTime);
    };
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel0, &user0)) return 1.0;
    const DWORD start = GetTickCount();
    volatile uint32_t spin = 0;
    while (GetTickCount() - start < 300) spin = spin + 1;
    const DWORD wall = GetTickCount() - start;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel1, &user1);
    const double cpuMs = double(ticks(kernel1, user1) - ticks(kernel0, user0)) / 10000.0;
    return wall ? std::clamp(cpuMs / wall, 0.0, 1.0) : 1.0;
}

// A suspected hang is run again alone against the limit of an idle slot:
// on a machine that gives the run only part of a processor the limit grows
// in step, up to four times.
DWORD ConfirmationLimitMs() {
    const double share = std::max(ProcessorShare(), 0.25);
    return DWORD(kHangMs / share);
}

struct OneResult {
    Outcome outcome;
    DWORD ms;
    uint64_t peak;
    std::string result;
};

// The file through the readers named (a list separated by commas), one
// after the other in one watched child.
OneResult RunReadersWatched(const std::string& readers, uint32_t count, const std::wstring& file) {
    Watched w;
    OneResult r = {kCrashed, 0, 0};
    DWORD start = GetTickCount();
    Outcome o = kCrashed;
    for (int attempt = 0; attempt < kStartsTried; ++attempt) {
        if (attempt > 0) Release(&w);
        start = GetTickCount();
        if (!Launch(L"one " + Wide(readers) + L" \"" + file + L"\"", &w)) return r;
        bool ended = false;
        do {
            WaitForSingleObject(w.process.hProcess, 10);
            o = Look(&w, count, &ended, &r.peak);
        } while (!ended);
        if (!EndedBeforeItBegan(&w, o)) break;
    }
    r.outcome = o;
    r.ms = GetTickCount() - start;
    if (w.board->peakBytes > r.peak) r.peak = w.board->peakBytes;
    r.result.assign(w.board->result, strnlen(w.board->result, sizeof w.board->result));
    Release(&w);
    return r;
}

OneResult RunOneWatched(const FuzzStage& stage, const std::wstring& file) { return RunReadersWatched(stage.name, 1, file); }

// Smaller forms of a failing case while they fail the same way: cuts
// from the end, then blocks taken out, within a budget of tries and time.
std::vector<uint8_t> Reduce(const FuzzStage& stage, std::vector<uint8_t> bytes, Outcome kind, const std::wstring& scratch) {
    const std::wstring path = scratch + L"\\reduce_" + Wide(stage.name) + L".bin";
    const DWORD start = GetTickCount();
    int tries = 0;
    auto stillFails = [&](const std::vector<uint8_t>& candidate) {
        if (tries >= 48 || GetTickCount() - start > 90000) return false;
        ++tries;
        return WriteWholeFile(path, candidate) && RunOneWatched(stage, path).outcome == kind;
    };
    for (size_t step = bytes.size() / 2; step > 0; step /= 2)
        while (bytes.size() > step && stillFails(std::vector<uint8_t>(bytes.begin(), bytes.end() - step)))
            bytes.resize(bytes.size() - step);
    for (size_t chunk = bytes.size() / 4; chunk >= 64; chunk /= 2)
        for (size_t at = 0; at + chunk <= bytes.size();) {
            std::vector<uint8_t> candidate = bytes;
            candidate.erase(candidate.begin() + at, candidate.begin() + at + chunk);
            if (stillFails(candidate)) bytes = candidate;
            else at += chunk;
        }
    DeleteFileW(path.c_str());
    return bytes;
}

struct ReaderFigures {
    uint32_t cases = 0, crashes = 0, hangs = 0, memory = 0;
    uint32_t slow = 0;  // past the limit in the run, not when run alone
    DWORD slowestMs = 0;
    LONG slowestCase = -1;
    uint64_t peak = 0;
};

struct Batch {
    const FuzzStage* stage;
    uint32_t first, count;
};

struct Options {
    uint32_t perReader = 0, total = 0, seconds = 0, jobs = 2;
    uint64_t seed = 1;
    std::string readers;
    std::map<std::string, uint32_t> counts;  // cases of single readers
    std::wstring keep;
};

int RunMain(const std::vector<std::wstring>& a) {
    Options o;
    for (size_t i = 2; i + 1 < a.size(); i += 2) {
        const std::wstring& k = a[i];
        const std::wstring& v = a[i + 1];
        if (k == L"--per-reader") o.perReader = wcstoul(v.c_str(), nullptr, 10);
        else if (k == L"--cases") o.total = wcstoul(v.c_str(), nullptr, 10);
        else if (k == L"--seconds") o.seconds = wcstoul(v.c_str(), nullptr, 10);
        else if (k == L"--jobs") o.jobs = std::max<uint32_t>(1, wcstoul(v.c_str(), nullptr, 10));
        else if (k == L"--seed") o.seed = _wcstoui64(v.c_str(), nullptr, 10);
        else if (k == L"--readers") o.readers = Narrow(v);
        else if (k == L"--counts") {
            const std::string list = Narrow(v) + ",";
            for (size_t at = 0, end; (end = list.find(',', at)) != std::string::npos; at = end + 1) {
                const std::string item = list.substr(at, end - at);
                const size_t eq = item.find('=');
                if (eq != std::string::npos) o.counts[item.substr(0, eq)] = uint32_t(strtoul(item.c_str() + eq + 1, nullptr, 10));
            }
        }
        else if (k == L"--keep") o.keep = v;
        else {
            std::fprintf(stderr, "unknown option %s\n", Narrow(k).c_str());
            return 2;
        }
    }
    if (!CorpusAvailable()) {
        std::printf("fuzz run skipped: the corpus folder is not present\n");
        return kSkipped;
    }
    std::vector<const FuzzStage*> stages;
    for (const FuzzStage& s : FuzzStages())
        if (o.readers.empty() || ("," + o.readers + ",").find("," + std::string(s.name) + ",") != std::string::npos)
            stages.push_back(&s);
    if (stages.empty()) return 2;
    if (!o.perReader) o.perReader = o.total ? std::max<uint32_t>(1, o.total / uint32_t(stages.size())) : 500;
    if (o.keep.empty()) o.keep = BuildOutputPath(L"fuzz-failures");
    CreateDirectoryW(o.keep.c_str(), nullptr);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring scratch = std::wstring(temp) + L"qlv_fuzz_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(scratch.c_str(), nullptr);
    CreateDirectoryW((scratch + L"\\seeds").c_str(), nullptr);
    WriteGeneratedSeeds(scratch + L"\\seeds");
    std::map<const FuzzStage*, std::vector<std::wstring>> seeds;
    for (const FuzzStage* s : stages) seeds[s] = SeedsOf(*s, scratch + L"\\seeds");

    // Batches of every reader in turn, so that a run cut short by its
    // time still covers them all.
    std::vector<Batch> queue;
    auto casesOf = [&](const FuzzStage* s) {
        auto given = o.counts.find(s->name);
        return given != o.counts.end() ? given->second : o.perReader;
    };
    uint32_t most = 0;
    for (const FuzzStage* s : stages) most = std::max(most, casesOf(s));
    for (uint32_t first = 0; first < most; first += kBatchCases)
        for (const FuzzStage* s : stages)
            if (!seeds[s].empty() && first < casesOf(s))
                queue.push_back({s, first, std::min(kBatchCases, casesOf(s) - first)});
    std::printf("fuzz run: seed %llu, %u cases per reader, %u readers, %u jobs%s\n", (unsigned long long)o.seed,
                o.perReader, unsigned(stages.size()), o.jobs, o.seconds ? ", time-limited" : "");
    std::fflush(stdout);

    std::map<const FuzzStage*, ReaderFigures> figures;
    struct Slot {
        bool busy = false;
        Batch batch = {};
        uint32_t next = 0;  // first case of the running child
        int restarts = 0;   // of a child that ended before its first case
        Watched w;
    };
    std::vector<Slot> slots(o.jobs);
    const DWORD began = GetTickCount();
    size_t queued = 0;
    std::vector<std::string> failures;
    uint32_t notRun = 0;

    auto start = [&](Slot& slot, uint32_t from) {
        slot.next = from;
        const uint32_t end = slot.batch.first + slot.batch.count;
        if (from >= end) {
            slot.busy = false;
            return;
        }
        std::wstring args = L"child " + Wide(slot.batch.stage->name) + L" " + std::to_wstring(o.seed) + L" " +
                            std::to_wstring(from) + L" " + std::to_wstring(end - from) + L" \"" + scratch + L"\"";
        // Starting a process can fail for a moment on a loaded machine.
        for (int attempt = 0; attempt < 5 && !(slot.busy = Launch(args, &slot.w)); ++attempt) Sleep(200 << attempt);
        if (!slot.busy) {
            std::fprintf(stderr, "cannot start a child (error %lu): %s cases %u to %u not run\n",
                         (unsigned long)GetLastError(), slot.batch.stage->name, from, end - 1);
            notRun += end - from;
        }
    };
    // Cases past the limit wait for the end of the run, when the slots are
    // idle: each runs once more alone (as many at a time as the run has
    // jobs), and only one past the limit again is a hang.
    struct Suspect {
        const FuzzStage* stage;
        uint32_t n;
    };
    std::vector<Suspect> suspects;
    auto record = [&](const FuzzStage& stage, Outcome kind, uint32_t n) {
        ReaderFigures& f = figures[&stage];
        CaseBytes c = MakeCase(stage, seeds[&stage], o.seed, n);
        (kind == kCrashed ? f.crashes : kind == kHung ? f.hangs : f.memory)++;
        std::wstring base = o.keep + L"\\" + Wide(stage.name) + L"_" + std::to_wstring(n) + L"_" + Wide(OutcomeName(kind));
        WriteWholeFile(base + L".bin", c.bytes);
        // Reducing costs up to a minute and a half; the first few failures
        // of a reader are reduced, the others kept as found.
        const uint32_t failed = f.crashes + f.hangs + f.memory;
        std::vector<uint8_t> small = failed <= kReducedPerReader ? Reduce(stage, c.bytes, kind, scratch) : c.bytes;
        if (failed <= kReducedPerReader) WriteWholeFile(base + L"_reduced.bin", small);
        char line[512];
        std::snprintf(line, sizeof line, "%s case %u: %s, seed %s, damage %s, %zu bytes reduced to %zu", stage.name, n,
                      OutcomeName(kind), Narrow(c.seed.substr(c.seed.find_last_of(L'\\') + 1)).c_str(),
                      c.damage.c_str(), c.bytes.size(), small.size());
        failures.push_back(line);
        std::printf("FAILED %s\n", line);
        std::fflush(stdout);
    };

    for (;;) {
        bool timeUp = o.seconds && GetTickCount() - began > o.seconds * 1000u;
        bool anyBusy = false;
        for (Slot& slot : slots) {
            if (!slot.busy && queued < queue.size() && !timeUp) {
                slot.batch = queue[queued++];
                start(slot, slot.batch.first);
            }
            if (!slot.busy) continue;
            anyBusy = true;
            bool ended = false;
            ReaderFigures& f = figures[slot.batch.stage];
            const uint32_t expected = slot.batch.first + slot.batch.count - slot.next;
            Outcome outcome = Look(&slot.w, expected, &ended, &f.peak);
            if (!ended) continue;
            if (EndedBeforeItBegan(&slot.w, outcome) && ++slot.restarts < kStartsTried) {
                Release(&slot.w);
                start(slot, slot.next);
                continue;
            }
            slot.restarts = 0;
            const uint32_t completed = uint32_t(slot.w.board->completed);
            const LONG failing = slot.w.board->current;
            f.cases += completed;
            if (slot.w.board->slowestMs >= f.slowestMs && completed) {
                f.slowestMs = slot.w.board->slowestMs;
                f.slowestCase = slot.w.board->slowestCase;
            }
            if (slot.w.board->peakBytes > f.peak) f.peak = slot.w.board->peakBytes;
            Release(&slot.w);
            if (outcome == kPassed) {
                slot.busy = false;
                continue;
            }
            // The case under way failed; the batch goes on after it.
            const uint32_t n = failing >= 0 ? uint32_t(failing) : slot.next + completed;
            f.cases += 1;
            if (outcome == kHung) suspects.push_back({slot.batch.stage, n});
            else record(*slot.batch.stage, outcome, n);
            if (timeUp) slot.busy = false;
            else start(slot, n + 1);
        }
        if (!anyBusy && (queued >= queue.size() || timeUp)) break;
        Sleep(20);
    }
    for (size_t from = 0; from < suspects.size(); from += o.jobs) {
        const size_t to = std::min(suspects.size(), from + o.jobs);
        std::vector<Watched> again(to - from);
        std::vector<Outcome> seen(to - from, kHung);
        std::vector<bool> running(to - from, false);
        std::vector<DWORD> took(to - from, 0);
        const DWORD limit = ConfirmationLimitMs();
        if (limit > kHangMs)
            std::printf("the machine is busy: suspected hangs get %lu ms alone\n", (unsigned long)limit);
        const DWORD startedAt = GetTickCount();
        for (size_t k = from; k < to; ++k) {
            const std::wstring file = scratch + L"\\again_" + std::to_wstring(k) + L".bin";
            const Suspect& x = suspects[k];
            running[k - from] = WriteWholeFile(file, MakeCase(*x.stage, seeds[x.stage], o.seed, x.n).bytes) &&
                                Launch(L"one " + Wide(x.stage->name) + L" \"" + file + L"\"", &again[k - from],
                                       kMemoryLimit, limit);
        }
        for (bool any = true; any;) {
            any = false;
            // Woken by the first child that ends, or after a short bound to
            // look at the others' memory and time.
            std::vector<HANDLE> live;
            for (size_t k = 0; k < again.size() && live.size() < MAXIMUM_WAIT_OBJECTS; ++k)
                if (running[k]) live.push_back(again[k].process.hProcess);
            if (!live.empty()) WaitForMultipleObjects(DWORD(live.size()), live.data(), FALSE, 20);
            for (size_t k = 0; k < again.size(); ++k) {
                if (!running[k]) continue;
                bool ended = false;
                uint64_t peak = 0;
                seen[k] = Look(&again[k], 1, &ended, &peak);
                if (!ended) {
                    any = true;
                    continue;
                }
                took[k] = GetTickCount() - startedAt;
                running[k] = false;
                Release(&again[k]);
            }
        }
        for (size_t k = from; k < to; ++k) {
            DeleteFileW((scratch + L"\\again_" + std::to_wstring(k) + L".bin").c_str());
            const Suspect& x = suspects[k];
            if (seen[k - from] == kPassed) {
                ++figures[x.stage].slow;
                std::printf("slow %s case %u: past the limit in the run, %lu ms alone\n", x.stage->name, x.n,
                            (unsigned long)took[k - from]);
                std::fflush(stdout);
            } else {
                record(*x.stage, seen[k - from], x.n);
            }
        }
    }

    const DWORD seconds = (GetTickCount() - began + 500) / 1000;
    uint32_t total = 0, bad = 0;
    std::printf("\n| reader | cases | crashes | hangs | memory > 1 GB | slow, not hangs alone | slowest case | peak memory |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const FuzzStage* s : stages) {
        const ReaderFigures& f = figures[s];
        total += f.cases;
        bad += f.crashes + f.hangs + f.memory;
        std::printf("| %s | %u | %u | %u | %u | %u | %lu ms (case %ld) | %.0f MB |\n", s->name, f.cases, f.crashes, f.hangs,
                    f.memory, f.slow, (unsigned long)f.slowestMs, (long)f.slowestCase, double(f.peak) / (1 << 20));
    }
    std::printf("\n%u cases in %lu s, %u failed\n", total, (unsigned long)seconds, bad);
    if (notRun) std::printf("%u cases not run: no child could be started for them\n", notRun);
    for (const std::string& line : failures) std::printf("  %s\n", line.c_str());
    for (const std::wstring& f : FilesOf(scratch + L"\\seeds")) DeleteFileW(f.c_str());
    for (const std::wstring& f : FilesOf(scratch)) DeleteFileW(f.c_str());  // cases of children ended early
    RemoveDirectoryW((scratch + L"\\seeds").c_str());
    RemoveDirectoryW(scratch.c_str());
    return bad || notRun ? 1 : 0;
}

// What findings.tsv says of each file: the reader it broke and how.
std::map<std::wstring, std::pair<std::string, std::string>> ReadFindings(const std::wstring& folder) {
    std::map<std::wstring, std::pair<std::string, std::string>> out;
    std::vector<uint8_t> bytes = ReadWholeFile(folder + L"\\findings.tsv");
    std::string text(bytes.begin(), bytes.end());
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty() || line[0] == '#') continue;
        size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        if (t1 == std::string::npos || t2 == std::string::npos) continue;
        out[Wide(line.substr(0, t1))] = {line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)};
    }
    return out;
}

int ReplayMain(std::vector<std::wstring> a) {
    if (a.size() < 3) return 2;
    // A folder name alone is one of the test data folders.
    if (a[2].find_first_of(L":\\/") == std::wstring::npos) a[2] = TestDataPath(a[2].c_str());
    const auto findings = ReadFindings(a[2]);
    int bad = 0;
    std::printf("| file | reader | result before | result now | ms | peak memory | the other readers |\n"
                "|---|---|---|---|---|---|---|\n");
    for (const std::wstring& file : FilesOf(a[2])) {
        const std::wstring name = file.substr(file.find_last_of(L'\\') + 1);
        if (name == L"findings.tsv") continue;
        auto found = findings.find(name);
        std::string row, others;
        uint32_t othersFine = 0, othersMs = 0;
        // The reader the file broke alone, for its figures; the others in
        // one child, and one by one only when that child fails.
        std::vector<const FuzzStage*> rest;
        for (const FuzzStage& stage : FuzzStages()) {
            if (found != findings.end() && found->second.first == stage.name) {
                OneResult r = RunOneWatched(stage, file);
                const bool fine = r.outcome == kPassed;
                if (!fine) ++bad;
                const std::string now = fine ? "ends: " + r.result : std::string(OutcomeName(r.outcome));
                char line[512];
                std::snprintf(line, sizeof line, "| %s | %s | %s | %s | %lu | %.0f MB |", Narrow(name).c_str(),
                              stage.name, found->second.second.c_str(), now.c_str(), (unsigned long)r.ms,
                              double(r.peak) / (1 << 20));
                row = line;
            } else {
                rest.push_back(&stage);
            }
        }
        std::string list;
        for (const FuzzStage* stage : rest) list += (list.empty() ? "" : ",") + std::string(stage->name);
        OneResult all = RunReadersWatched(list, uint32_t(rest.size()), file);
        if (all.outcome == kPassed) {
            othersFine = uint32_t(rest.size());
            othersMs = all.ms;
        } else {
            for (const FuzzStage* stage : rest) {
                OneResult r = RunOneWatched(*stage, file);
                if (r.outcome == kPassed) {
                    ++othersFine;
                    othersMs = std::max<uint32_t>(othersMs, r.ms);
                } else {
                    ++bad;
                    others += std::string(stage->name) + " " + OutcomeName(r.outcome) + "; ";
                }
            }
        }
        if (row.empty()) row = "| " + Narrow(name) + " | - | - | - | - | - |";
        std::printf("%s %u end without fault (%u ms) %s|\n", row.c_str(), othersFine, othersMs, others.c_str());
    }
    std::fflush(stdout);
    return bad ? 1 : 0;
}

// The watchdog itself: a crash, a hang and a memory blow-up must each be
// seen for what they are, or the run would pass cases that fail.
int SelfTestMain() {
    int wrong = 0;
    for (Outcome kind : {kCrashed, kHung, kMemory}) {
        Watched w;
        const wchar_t* what = kind == kCrashed ? L"crash" : kind == kHung ? L"hang" : L"memory";
        // The probes run under lower limits than the cases (the same
        // watch), so that they take seconds also on a busy machine.
        if (!Launch(std::wstring(L"probe ") + what, &w, kProbeMemoryLimit, kProbeHangMs)) return 2;
        const DWORD start = GetTickCount();
        bool ended = false;
        uint64_t peak = 0;
        Outcome seen;
        do {
            WaitForSingleObject(w.process.hProcess, 10);
            seen = Look(&w, 1, &ended, &peak);
        } while (!ended && GetTickCount() - start < 30000);
        if (!ended) TerminateProcess(w.process.hProcess, 1);
        std::printf("probe %ls: seen as %s after %lu ms, %.0f MB at most\n", what, OutcomeName(seen),
                    (unsigned long)(GetTickCount() - start), double(peak) / (1 << 20));
        if (seen != kind) ++wrong;
        // A child that crashed in its case is a crash, never a failed start.
        if (kind == kCrashed && EndedBeforeItBegan(&w, seen)) ++wrong;
        Release(&w);
    }
    // One that ends while it starts is told apart, so that it is started
    // again rather than counted against the file.
    {
        Watched w;
        if (!Launch(L"probe early", &w, kProbeMemoryLimit, kProbeHangMs)) return 2;
        WaitForSingleObject(w.process.hProcess, 30000);
        bool ended = false;
        uint64_t peak = 0;
        const Outcome seen = Look(&w, 1, &ended, &peak);
        const bool early = ended && EndedBeforeItBegan(&w, seen);
        std::printf("probe early: %s\n", early ? "seen as a failed start" : "not told apart");
        if (!early) ++wrong;
        if (!ended) TerminateProcess(w.process.hProcess, 1);
        Release(&w);
    }
    return wrong ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> a(argv, argv + argc);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    if (a.size() >= 2 && (a[1] == L"child" || a[1] == L"one")) {
        SetUnhandledExceptionFilter(DieOnFault);
        return a[1] == L"child" ? ChildMain(a) : OneMain(a);
    }
    if (a.size() >= 2 && a[1] == L"probe") {
        SetUnhandledExceptionFilter(DieOnFault);
        return ProbeMain(a);
    }
    if (a.size() >= 2 && a[1] == L"selftest") return SelfTestMain();
    if (a.size() >= 3 && a[1] == L"seeds") {
        CreateDirectoryW(a[2].c_str(), nullptr);
        WriteGeneratedSeeds(a[2]);
        return 0;
    }
    if (a.size() >= 2 && a[1] == L"run") return RunMain(a);
    if (a.size() >= 2 && a[1] == L"replay") return ReplayMain(a);
    std::fprintf(stderr, "usage: fuzz_driver run [options] | replay DIR | one READER|all FILE\n");
    return 2;
}
