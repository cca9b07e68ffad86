// Reads OpenDocument packages through the load dispatch and prints, per
// package, its size, the time and the memory: generated packages of about
// 1 and 10 MB of content (styles, spans, lists, tables, notes and fields),
// and the packages named on the command line (else the largest corpus
// packages). Run by hand under Wine; CTest never runs it.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/zip_package.h"

namespace {

// Times the load of OpenDocument packages and prints one table row for each. MakeLargeContent puts
// repeated blocks of text behind this fixed head, whose styles P1, T1, T2 and L1 the blocks refer
// to by name; Run zips such content into the scratch folder, or takes an existing file as it is,
// and loads it into a new document. wmain needs the language texts first, then gathers the whole
// list of packages before it runs the first.
const char* const kContentHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" office:version=\"1.2\">"
    "<office:automatic-styles>"
    "<style:style style:name=\"P1\" style:family=\"paragraph\"><style:paragraph-properties fo:margin-left=\"1cm\"/>"
    "<style:text-properties fo:font-size=\"11pt\"/></style:style>"
    "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/></style:style>"
    "<style:style style:name=\"T2\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\" "
    "fo:color=\"#800000\"/></style:style>"
    "<text:list-style style:name=\"L1\"><text:list-level-style-number text:level=\"1\" style:num-format=\"1\" "
    "style:num-suffix=\".\"/></text:list-style>"
    "</office:automatic-styles><office:body><office:text>";

// Words picked by a fixed sequence, so that the package compresses like a
// real one (the reader refuses packages that inflate a hundredfold).
std::string Words(uint32_t* state, int count) {
    // The modulus 14 below is the number of words here; the two change together.
    static const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing",
                                         "elit", "sed", "eiusmod", "tempor", "incididunt", "labore", "magna"};
    std::string out;
    // The state lives with the caller, so each call goes on where the last one stopped. The word
    // comes from the upper 16 bits, since the low bits of such a sequence repeat after few steps.
    // From state 1 the next is 1015568748, whose upper half 15496 leaves 12 modulo 14: "labore".
    for (int i = 0; i < count; ++i) {
        *state = *state * 1664525u + 1013904223u;
        out += kWords[(*state >> 16) % 14];
        // Every seventh word, from the fourth on, has a number joined to it; 60 words hold 9 of
        // them.
        out += i % 7 == 3 ? std::to_string(*state % 100000) + " " : " ";
    }
    return out;
}

std::string MakeLargeContent(size_t target) {
    std::string s = kContentHead;
    uint32_t state = 1;
    // The size is looked at only between whole blocks, so the elements stay balanced and the
    // result runs past the target by up to one block and the closing tags.
    for (int n = 0; s.size() < target; ++n) {
        s += "<text:p>" + Words(&state, 60) + "</text:p>";
        s += "<text:h text:outline-level=\"2\">Section " + std::to_string(n) + "</text:h>";
        s += "<text:p text:style-name=\"P1\">Lorem <text:span text:style-name=\"T1\">ipsum</text:span> dolor sit "
             "<text:span text:style-name=\"T2\">amet</text:span>, consectetur &amp; adipiscing elit<text:note "
             "text:note-class=\"footnote\"><text:note-citation>1</text:note-citation><text:note-body><text:p>A note."
             "</text:p></text:note-body></text:note>, sed do eiusmod<text:s text:c=\"3\"/>tempor incididunt ut labore "
             "et dolore magna aliqua, page <text:page-number>1</text:page-number>.</text:p>";
        s += "<text:list text:style-name=\"L1\"><text:list-item><text:p>one</text:p></text:list-item><text:list-item>"
             "<text:p>two</text:p></text:list-item></text:list>";
        s += "<table:table><table:table-column table:number-columns-repeated=\"3\"/>";
        for (int r = 0; r < 6; ++r)
            s += "<table:table-row><table:table-cell><text:p>cell " + std::to_string(r) +
                 "</text:p></table:table-cell><table:table-cell><text:p>1,234.50</text:p></table:table-cell>"
                 "<table:table-cell><text:p>text</text:p></table:table-cell></table:table-row>";
        s += "</table:table>";
    }
    // Closes the three elements that the head leaves open.
    return s + "</office:text></office:body></office:document-content>";
}

// An empty path marks a generated package. For an existing one the content stays empty, and its
// "content MB" column prints 0.0.
struct Package {
    std::string name;
    std::string content;  // a generated package's content.xml
    std::wstring path;    // an existing package instead
};

void Run(const Package& package, const std::wstring& scratch) {
    std::wstring path = package.path;
    if (path.empty()) {
        path = scratch + L"\\bench.odt";
        // The mimetype entry goes first, as the OpenDocument package rules ask.
        if (!WriteZipPackage(path, {{"mimetype", "application/vnd.oasis.opendocument.text", 0},
                                    {"content.xml", package.content}})) {
            std::printf("| %s | the package could not be written |\n", package.name.c_str());
            return;
        }
    }
    // Zeroed beforehand, so a file that cannot be found prints 0 KB.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    const double kb = double(data.nFileSizeLow) / 1024.0;
    const double contentMb = double(package.content.size()) / 1048576.0;
    Document* doc = NewDocument(nullptr, 0);
    // The load gets a buffer it may write to, since it can put the file's name back as the folder
    // spells it. wcsncpy adds no terminator when the path fills all 260 places, hence the zero set
    // by hand.
    wchar_t buffer[261];
    wcsncpy(buffer, path.c_str(), 260);
    buffer[260] = 0;
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    // Only this call stands between the two counter readings; writing the package and making the
    // document are not timed. The result is printed as it comes, so a failed load still gets its
    // row.
    const int32_t result = LoadDocumentByType(doc, buffer, kTypeOpenDocument, 0);
    QueryPerformanceCounter(&t1);
    PROCESS_MEMORY_COUNTERS m = {};
    m.cb = sizeof m;
    // Taken while the document is still held, so the working set includes it. The peak belongs to
    // the whole process and never falls: after a large package, a smaller one shows the larger
    // one's peak.
    K32GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m);
    int paragraphs = 0;
    // The walk stops at the paragraph without a successor and does not count it: a chain of three
    // gives 2, an empty body 0.
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) ++paragraphs;
    const double seconds = double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
    std::printf("| %s | %.0f | %.1f | %d | %d | %.0f | %.1f | %.1f |\n", package.name.c_str(), kb, contentMb,
                int(result), paragraphs, seconds * 1000.0, double(m.WorkingSetSize) / 1048576.0,
                double(m.PeakWorkingSetSize) / 1048576.0);
    // Finished rows are out even if a later package ends the process.
    std::fflush(stdout);
    FreeDocument(doc);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    ShippedTexts texts;
    if (!texts.Loaded()) {
        std::printf("the language file was not found beside the program\n");
        return 1;
    }
    ScratchFolder scratch;
    std::vector<Package> packages;
    // 1u << 20 is 1,048,576 bytes, the same megabyte Run divides by. Both generated texts stay in
    // memory through all runs and so weigh on every memory figure.
    packages.push_back({"generated, 1 MB of content", MakeLargeContent(1u << 20), L""});
    packages.push_back({"generated, 10 MB of content", MakeLargeContent(10u << 20), L""});
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::wstring w = argv[i];
            // Only the printed label is narrowed; the file is opened by its wide path.
            packages.push_back({std::string(w.begin(), w.end()), "", w});
        }
    } else if (CorpusAvailable()) {
        packages.push_back({"corpus sxw/lo_i61225.sxw (largest sound)", "", CorpusPath(L"sxw\\lo_i61225.sxw")});
        packages.push_back({"corpus odt/pandoc_image.odt", "", CorpusPath(L"odt\\pandoc_image.odt")});
        packages.push_back({"corpus sxw/lo_hostile_CVE-2006-3117-1.sxw", "", CorpusPath(L"sxw\\lo_hostile_CVE-2006-3117-1.sxw")});
    }
    // The eight columns follow the order of the values Run prints.
    std::printf("| package | KB | content MB | result | paragraphs | ms | working set MB | peak MB |\n"
                "|---|---|---|---|---|---|---|---|\n");
    for (const Package& p : packages) Run(p, scratch.Path());
    return 0;
}
