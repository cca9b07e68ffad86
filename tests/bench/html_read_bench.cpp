// Reads HTML pages through the load dispatch and prints, per page, its
// size, the time, the speed and the memory: a generated page of about
// 10 MB (paragraphs, inline formatting, lists and tables), the hostile
// pages of the import's limits (deep nesting, huge tables, entities), and
// the pages named on the command line (else the largest corpus page).
// "--mb N" reads only a generated page of N MB, so that the peak memory
// printed is that page's own. Run by hand under Wine; CTest never runs it.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/processor_time.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

// Reserves the full length first, so the text is not moved while it grows: "<div>" 100,000 times
// is 500,000 bytes in one block.
std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

// Adds whole sections until the target is reached. The size is tested only between sections, so
// the page ends up longer than asked by up to one section and the closing tags; a target of 0
// gives a page with an empty body.
std::string MakeLargePage(size_t target) {
    std::string s = "<html><head><title>Bench</title><style>p.note { color: #800000; font-style: italic }"
                    "h2 { font-size: 14pt }</style></head><body>\n";
    for (int n = 0; s.size() < target; ++n) {
        s += "<h2>Section " + std::to_string(n) + "</h2>\n";
        s += "<p class=note>Lorem <b>ipsum</b> dolor sit <i>amet</i>, consectetur &amp; adipiscing elit, sed do "
             "eiusmod <font color=red size=+1>tempor</font> incididunt ut labore et dolore magna aliqua.</p>\n";
        // List items and cells are left without end tags, as HTML allows, so the reader has to
        // close them itself.
        s += "<ul><li>one<li>two<li>three</ul>\n<table border=1 width=80%>";
        for (int r = 0; r < 8; ++r) s += "<tr><td>cell " + std::to_string(r) + "<td align=right>1,234.50<td>text</tr>";
        s += "</table>\n";
    }
    return s + "</body></html>";
}

// One row of the table. An empty path means that the bytes are to be written to a scratch file
// first; otherwise they are ignored.
struct Page {
    std::string name;
    std::string bytes;
    std::wstring path;  // an existing file instead of bytes
};

// Loads one page into a new document and prints its row. Clock and memory are read close around
// the load, so that making the file and the empty document stays out of the time, and the document
// is freed only after its memory has been read.
void Run(const Page& page, const std::wstring& scratch) {
    std::wstring path = page.path;
    if (path.empty()) {
        // The generated pages share this one name; CREATE_ALWAYS empties the file, so nothing of a
        // longer page before it remains.
        path = scratch + L"\\bench.html";
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(f, page.bytes.data(), DWORD(page.bytes.size()), &put, nullptr);
        CloseHandle(f);
    }
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    // Only the low half of the size is used, which holds for files below 4 GB.
    const double mb = double(data.nFileSizeLow) / (1024.0 * 1024.0);
    Document* doc = NewDocument(nullptr, 0);
    wchar_t buffer[261];
    wcsncpy(buffer, path.c_str(), 260);
    // wcsncpy writes no terminator when the path has 260 characters or more, so the last place is
    // set by hand.
    buffer[260] = 0;
    PROCESS_MEMORY_COUNTERS before = {};
    before.cb = sizeof before;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    double kernel0 = 0, kernel1 = 0;
    // Read outside the two clock readings, so that its own cost does not enter the wall time.
    const double cpu0 = ProcessorSeconds(&kernel0);
    QueryPerformanceCounter(&t0);
    const int32_t result = LoadDocumentByType(doc, buffer, kTypeHtml, 0);
    QueryPerformanceCounter(&t1);
    const double cpu = ProcessorSeconds(&kernel1) - cpu0;
    // The peak belongs to the whole process and does not fall again, so a small page after a large
    // one still shows the large one's peak.
    PROCESS_MEMORY_COUNTERS m = {};
    m.cb = sizeof m;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m);
    int paragraphs = 0;
    // Stops at the record that has no successor and so leaves the last one out: three linked
    // records count as 2, an empty list as 0.
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) ++paragraphs;
    const double seconds = double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
    // Speed is megabytes over seconds, so 10 MB in 500 ms print as 20.0. A time of zero prints 0.0
    // instead of dividing by it.
    std::printf("| %s | %.2f | %d | %.0f | %.1f | %.1f | %.1f | %.1f |\n", page.name.c_str(), mb, int(result),
                seconds * 1000.0, seconds > 0 ? mb / seconds : 0.0, cpu > 0 ? mb / cpu : 0.0,
                double(m.WorkingSetSize) / 1048576.0,
                double(m.PeakWorkingSetSize) / 1048576.0);
    // Most of the system's share is the first touch of the document's new memory.
    std::fprintf(stderr, "  processor %.0f ms, of it in the system %.0f ms; %d paragraphs; working set before %.1f MB\n",
                 cpu * 1000.0, (kernel1 - kernel0) * 1000.0, paragraphs, double(before.WorkingSetSize) / 1048576.0);
    // The details go to stderr, which keeps the table on stdout whole when that is sent to a file.
    std::fprintf(stderr, "  formats: char %d para %d border %d numbering %d attribute sets %d object %d handles %d styles %d\n",
                 doc->charFormats.count, doc->paraFormats.count, doc->borderFormats.count, doc->numberingDefs.count,
                 doc->attributeSets.count, doc->objectFormats.count, doc->objectHandles.count, doc->paraStyles.count);
    // Redirected output is buffered; flushing keeps the finished rows should a later page bring
    // the process down.
    std::fflush(stdout);
    FreeDocument(doc);
}

}  // namespace

// Builds the list of pages and runs them in turn, or with "--mb N" just one.
int wmain(int argc, wchar_t** argv) {
    ShippedTexts texts;
    if (!texts.Loaded()) {
        std::printf("the language file was not found beside the program\n");
        return 1;
    }
    ScratchFolder scratch;
    std::vector<Page> pages;
    // Taken only with exactly two arguments; otherwise "--mb" would be treated as the path of a
    // page.
    if (argc == 3 && std::wstring(argv[1]) == L"--mb") {
        const int mb = _wtoi(argv[2]);
        std::printf("| page | MB | result | ms | MB/s | MB/s by processor time | working set MB | peak MB |\n|---|---|---|---|---|---|---|---|\n");
        // The cast comes before the shift, because as an int 2048 << 20 would be 2^31 and
        // overflow.
        Run({"generated " + std::to_string(mb) + " MB page", MakeLargePage(size_t(mb) << 20), L""}, scratch.Path());
        return 0;
    }
    pages.push_back({"generated 1 MB page", MakeLargePage(1u << 20), L""});
    pages.push_back({"generated 10 MB page", MakeLargePage(10u << 20), L""});
    // In this and the next four pages nothing is closed, so nesting can go as deep as there are
    // tags: 300,000 for the table, row and cell page.
    pages.push_back({"100,000 unclosed div", "<body>" + Repeat("<div>", 100000) + "text", L""});
    pages.push_back({"100,000 unclosed table", "<body>" + Repeat("<table>", 100000) + "text", L""});
    pages.push_back({"100,000 nested table/tr/td", "<body>" + Repeat("<table><tr><td>", 100000) + "text", L""});
    pages.push_back({"100,000 unclosed b/i/u", "<body>" + Repeat("<b><i><u>", 100000) + "text", L""});
    pages.push_back({"100,000 unclosed ol/li", "<body>" + Repeat("<ol><li>", 100000) + "text", L""});
    pages.push_back({"25,000-row table", "<body><table>" + Repeat("<tr><td>a<td>b<td>c", 25000) + "</table>", L""});
    // 1,200,000 bytes of ampersands, none of which begins a complete entity.
    pages.push_back({"1,000,000 ampersands", "<body>" + Repeat("&", 1000000) + Repeat("&#", 100000), L""});
    pages.push_back({"2 MB of text, no tags", "<body>" + Repeat("word ", 400000), L""});
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::wstring w = argv[i];
            // The label drops the upper part of each wide character, so names beyond ASCII may
            // print wrongly; the file is opened by the untouched wide path.
            pages.push_back({std::string(w.begin(), w.end()), "", w});
        }
    } else if (CorpusAvailable()) {
        pages.push_back({"corpus tika_tika434.html", "", CorpusPath(L"html\\tika_tika434.html")});
    }
    std::printf("| page | MB | result | ms | MB/s | MB/s by processor time | working set MB | peak MB |\n|---|---|---|---|---|---|---|---|\n");
    // The generated pages were all built before the first run, so their texts count in the working
    // set of every row.
    for (const Page& p : pages) Run(p, scratch.Path());
    return 0;
}
