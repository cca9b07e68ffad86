// Reads generated RTF files of about 1, 10 and 50 MB holding tables of
// 1,000, 10,000 and 50,000 rows through the load dispatch and prints the
// reading speed of each (the same at every size when reading is linear)
// and the peak memory of the process; then the reading time of a font table of
// up to 1,000,000 entries and of a stylesheet of up to 100,000 entries, and
// the time to intern a font name in tables of growing size. Run by hand
// under Wine; CTest never runs it.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/styles.h"
#include "docstruct/table.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/processor_time.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

// A table of `rows` rows of about 1 KB each.
std::string MakeRtf(int rows) {
    std::string s = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
                    "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs22 Report\\par\n";
    const int cells = 5;
    const size_t target = size_t(rows) * 1100;
    // Cell text long enough that the whole file reaches the target size.
    const size_t perCell = target / size_t(rows * cells);
    std::string filler;
    for (size_t i = 0; filler.size() + 60 < perCell; ++i) filler += "word" + std::to_string(i % 97) + " ";
    for (int r = 0; r < rows; ++r) {
        s += "\\trowd\\trgaph108";
        for (int c = 1; c <= cells; ++c) s += "\\clbrdrt\\brdrs\\cellx" + std::to_string(c * 1800);
        s += "\\pard\\intbl ";
        for (int c = 0; c < cells; ++c) s += (c == 0 ? "{\\b " : "{\\cf1 ") + filler + "}\\cell ";
        s += "\\row\n";
    }
    s += "\\pard End of report.\\par}";
    return s;
}

// Seconds to read the file through the load dispatch; the result in
// *result, the processor seconds the process spent meanwhile in *cpu (the
// figure that other load on the machine changes least), the rows of the
// body's tables in *tableRows.
double TimeLoad(const std::wstring& path, int32_t* result, double* cpu = nullptr, int* tableRows = nullptr) {
    const double cpu0 = ProcessorSeconds();
    Document* doc = NewDocument(nullptr, 0);
    wchar_t buffer[261];
    wcsncpy(buffer, path.c_str(), 260);
    buffer[260] = 0;
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    *result = LoadDocumentByType(doc, buffer, 0, 0);
    QueryPerformanceCounter(&t1);
    if (cpu) *cpu = ProcessorSeconds() - cpu0;
    if (tableRows) {
        *tableRows = 0;
        for (Paragraph* p = doc->body.first; p && p->next; p = p->next)
            if (Table* t = GetParagraphTable(doc, p)) *tableRows += t->rowCount;
    }
    FreeDocument(doc);
    return double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
    CloseHandle(f);
}

// A table of n entries made by entry(i), in a file with one paragraph.
template <typename Entry>
void TimeTable(ScratchFolder& scratch, const char* what, const char* group, int n, Entry entry) {
    std::string rtf = std::string("{\\rtf1\\ansi{\\") + group;
    for (int i = 0; i < n; ++i) rtf += entry(i);
    rtf += "}text\\par}";
    const std::wstring path = scratch.File(L"table.rtf");
    WriteBytes(path, rtf);
    int32_t result = 0;
    double cpu = 0;
    const double seconds = TimeLoad(path, &result, &cpu);
    std::printf("%-15s %7d entries, %5.1f MB: %6.2f s (%6.2f s of processor), %.2f us an entry (result %d)\n", what,
                n, double(rtf.size()) / 1048576.0, seconds, cpu, cpu * 1e6 / n, int(result));
}

// Interning n distinct font names into a fresh document: the time a name
// stays the same when the font table's look-up is linear.
void TimeFontInterning(int n) {
    Document* doc = NewDocument(nullptr, 0);
    wchar_t name[32];
    const double cpu0 = ProcessorSeconds();
    int last = 0;
    for (int i = 0; i < n; ++i) {
        swprintf(name, 32, L"Face %d", i);
        last = FindOrAddFont(doc, name);
    }
    for (int i = 0; i < n; ++i) {
        swprintf(name, 32, L"FACE %d", i);
        if (FindOrAddFont(doc, name) != last - (n - 1) + i) last = -1;
    }
    const double cpu = ProcessorSeconds() - cpu0;
    std::printf("font interning  %7d names, added and found again: %6.2f s of processor, %.2f us a name%s\n", n, cpu,
                cpu * 1e6 / (2.0 * n), last < 0 ? " (a name was not found again)" : "");
    FreeDocument(doc);
}

// The same for paragraph styles added to a fresh document.
void TimeStyleInterning(int n) {
    Document* doc = NewDocument(nullptr, 0);
    const double cpu0 = ProcessorSeconds();
    for (int i = 0; i < n; ++i) {
        ParagraphStyle style = {};
        swprintf(style.name, kStyleNameLength, L"Style %d", i);
        AddParagraphStyle(doc, &style);
    }
    const double cpu = ProcessorSeconds() - cpu0;
    std::printf("style interning %7d names: %6.2f s of processor, %.2f us a name\n", n, cpu, cpu * 1e6 / n);
    FreeDocument(doc);
}

}  // namespace

int wmain() {
    ShippedTexts texts;
    if (!texts.Loaded()) {
        std::printf("the language file was not found beside the program\n");
        return 1;
    }
    ScratchFolder scratch;
    int32_t result = 1;
    for (const int tableRows : {1000, 10000, 50000}) {
        const std::string rtf = MakeRtf(tableRows);
        const std::wstring path = scratch.File(L"bench.rtf");
        WriteBytes(path, rtf);
        PROCESS_MEMORY_COUNTERS before = {};
        before.cb = sizeof before;
        K32GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
        int32_t read = 0;
        double cpu = 0;
        int rows = 0;
        const double seconds = TimeLoad(path, &read, &cpu, &rows);
        if (read != 1) result = read;
        PROCESS_MEMORY_COUNTERS after = {};
        after.cb = sizeof after;
        K32GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
        const double mb = double(rtf.size()) / (1024.0 * 1024.0);
        std::printf("table %5.1f MB, %5d rows read (result %d): %5.2f s (%5.2f s of processor), %5.1f MB/s "
                    "(%5.1f by processor time), peak memory %.1f MB (%.1f MB before the load)\n",
                    mb, rows, int(read), seconds, cpu, mb / seconds, cpu > 0 ? mb / cpu : 0.0,
                    double(after.PeakWorkingSetSize) / 1048576.0, double(before.PeakWorkingSetSize) / 1048576.0);
    }

    // Each table at a quarter, half and all of its size: the time an entry
    // stays the same when reading is linear.
    for (int n : {4000, 16000, 64000}) TimeFontInterning(n);
    for (int n : {1000, 2000, 4000, 8000}) TimeStyleInterning(n);
    for (int n : {4000, 250000, 500000, 1000000})
        TimeTable(scratch, "font table", "fonttbl", n,
                  [](int i) { return "{\\f" + std::to_string(i) + "\\fswiss Font" + std::to_string(i) + ";}"; });
    for (int n : {4000, 25000, 50000, 100000})
        TimeTable(scratch, "stylesheet", "stylesheet", n,
                  [](int i) { return "{\\s" + std::to_string(i) + " Style" + std::to_string(i) + ";}"; });
    return result == 1 ? 0 : 1;
}
