// Mail merge over a large delimited file: writes a file of N rows (quoted
// separators and quoted line breaks in every row), opens it as a data
// source and walks it as a print run does (the values of every record
// through ForEachDataField, then the next record), and prints the open
// time, rows per second and the peak memory. Rows: the arguments, else
// 100000 and 1000000.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "datasources/data_source.h"
#include "services/locale_defaults.h"

namespace {

double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

double PeakMegabytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return double(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

bool WriteRows(const std::wstring& path, long rows) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string chunk = "Name;Street;City;Note;Amount\r\n";
    char row[256];
    for (long i = 1; i <= rows; ++i) {
        const int n = snprintf(row, sizeof row,
                               "\"Smith; %ld\";\"%ld Main St\";City %ld;\"line one\r\nline \"\"two\"\"\";%ld.50\r\n", i, i,
                               i % 977, i);
        chunk.append(row, size_t(n));
        if (chunk.size() > (1 << 20) || i == rows) {
            DWORD written = 0;
            WriteFile(file, chunk.data(), DWORD(chunk.size()), &written, nullptr);
            chunk.clear();
        }
    }
    CloseHandle(file);
    return true;
}

struct Walk {
    long fields;
    long characters;
};

int CountField(void* context, int, const wchar_t* text, int, const DataField*) {
    auto* w = static_cast<Walk*>(context);
    ++w->fields;
    if (text)
        while (*text++) ++w->characters;
    return 1;
}

void Run(long rows) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"qlv_merge_bench.csv";
    if (!WriteRows(path, rows)) {
        printf("cannot write the file\n");
        return;
    }
    const double t0 = Seconds();
    DataSource* source = OpenDataSource(path.c_str(), kSourceTextList);
    const double t1 = Seconds();
    if (!source) {
        printf("the file does not open\n");
        return;
    }
    Walk walk{0, 0};
    long records = 0;
    if (GoToDataRecord(source, kRecordsAll)) {
        do {
            ForEachDataField(source, CountField, &walk, source->currentRecord);
            ++records;
        } while (NextDataRecord(source));
    }
    const double t2 = Seconds();
    CloseDataSource(source);
    DeleteFileW(path.c_str());
    printf("rows %8ld: open %7.3f s, walk %7.3f s, %9.0f rows/s, %ld records, %ld fields, %ld characters, peak %.1f MB\n",
           rows, t1 - t0, t2 - t1, double(records) / (t2 - t1), records, walk.fields, walk.characters, PeakMegabytes());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    gCountrySettings.listSeparator[0] = L';';
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(wcstol(argv[i], nullptr, 10));
    if (counts.empty()) counts = {100000, 1000000};
    for (long rows : counts) Run(rows);
    return 0;
}
