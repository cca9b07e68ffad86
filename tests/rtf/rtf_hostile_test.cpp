// Hostile RTF input is read in bounded time and memory: deep and
// unbalanced groups, huge and negative binary counts, overlong words and
// parameters, and tables of fonts, colours, styles and cells far beyond
// what a document holds.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <functional>
#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "tests/rtf/rtf_test_support.h"

namespace {

using RtfHostile = RtfReaderTest;

// Returns the highest working set since the process began, so the figure never falls from one case
// to the next: a case's own cost shows only as a rise over the row before. It is printed, not
// checked.
size_t PeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS pmc = {};
    // The call reads cb to learn which size of structure it was given, so it must be set first.
    pmc.cb = sizeof pmc;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.PeakWorkingSetSize;
}

// n must not be negative: as size_t it would become a huge reserve.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * size_t(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Numbers run from 0 to n - 1: FontTable(2) gives {\fonttbl{\f0 Font0;}{\f1 Font1;}}, and \f999999
// names the last of 1,000,000.
std::string FontTable(int n) {
    std::string s = "{\\fonttbl";
    for (int i = 0; i < n; ++i) s += "{\\f" + std::to_string(i) + " Font" + std::to_string(i) + ";}";
    return s + "}";
}

// The lone semicolon is entry 0, the automatic colour, so the n colours are entries 1 to n.
std::string ColourTable(int n) { return "{\\colortbl;" + Repeat("\\red1\\green2\\blue3;", n) + "}"; }

std::string Stylesheet(int n) {
    std::string s = "{\\stylesheet";
    for (int i = 0; i < n; ++i) s += "{\\s" + std::to_string(i) + " Style " + std::to_string(i) + ";}";
    return s + "}";
}

// make is a function so that a large input is built only when its case runs and is gone before the
// load; a string here would hold them all at once.
struct HostileCase {
    const char* what;
    std::function<std::string()> make;
    int result;
    std::function<void(Document*)> check;
};

TEST_F(RtfHostile, BoundedTimeAndMemory) {
    const HostileCase cases[] = {
        {"100,000 nested groups", [] { return "{\\rtf1 a" + std::string(100000, '{') + "x" + std::string(100000, '}') + "b}"; },
         1, [](Document* d) { EXPECT_EQ(Joined(StoryTexts(&d->body)), L"ab"); }},
        // Those past the depth limit are passed over; the text before them stays.
        {"100,000 groups never closed", [] { return "{\\rtf1 a" + std::string(100000, '{') + "x"; }, 1,
         [](Document* d) { EXPECT_EQ(Joined(StoryTexts(&d->body)), L"a"); }},
        {"extra closing braces", [] { return "{\\rtf1 a}" + std::string(1000, '}'); }, 1,
         [](Document* d) { EXPECT_EQ(Joined(StoryTexts(&d->body)), L"a"); }},
        {"bin 2147483647 longer than the file", [] { return "{\\rtf1 a{\\pict\\bin2147483647 xyz}b}"; }, 1,
         [](Document* d) { EXPECT_EQ(Joined(StoryTexts(&d->body)), L"ab"); }},
        {"bin -2147483648 skips nothing", [] { return "{\\rtf1 a{\\pict\\bin-2147483648 xyz}b}"; }, 1,
         [](Document* d) { EXPECT_EQ(Joined(StoryTexts(&d->body)), L"ab"); }},
        {"10,000-letter word, 50-digit parameter",
         [] { return "{\\rtf1 \\" + std::string(10000, 'q') + " x\\fs" + std::string(50, '9') + " y}"; }, 1,
         [](Document* d) { EXPECT_EQ(Joined(StoryTexts(&d->body)), L"xy"); }},
        {"font table of 1,000,000 entries", [] { return "{\\rtf1" + FontTable(1000000) + "\\f999999 x}"; }, 1,
         [](Document* d) {
             // The names all differ, so the bound shows that the reader stops adding fonts; the
             // text must still arrive though its font number lies far past the bound.
             EXPECT_LE(d->fonts.count, 4100);
             EXPECT_EQ(Joined(StoryTexts(&d->body)), L"x");
         }},
        {"colour table of 100,000 entries", [] { return "{\\rtf1" + ColourTable(100000) + "\\cf99999 x}"; }, 1,
         [](Document* d) { EXPECT_EQ(Joined(StoryTexts(&d->body)), L"x"); }},
        {"stylesheet of 100,000 entries", [] { return "{\\rtf1" + Stylesheet(100000) + "\\s99999 x}"; }, 1,
         [](Document* d) {
             EXPECT_LE(d->paraStyles.count, 4100);
             EXPECT_EQ(Joined(StoryTexts(&d->body)), L"x");
         }},
        {"300 cellx in a row", [] { return "{\\rtf1\\trowd" + Repeat("\\cellx100", 300) + "\\intbl a\\cell\\row}"; }, 1,
         [](Document* d) {
             Table* t = GetParagraphTable(d, StoryParagraphs(&d->body)[0]);
             // Leaves only this lambda, before a null table is read; the loop goes on to the next
             // case.
             ASSERT_TRUE(t);
             EXPECT_LE(t->rows[0].cellCount, kMaxRowCells);
         }},
        {"300 cells in a row", [] { return "{\\rtf1\\trowd\\cellx100\\intbl" + Repeat(" a\\cell", 300) + "\\row}"; }, 1,
         [](Document* d) {
             // Here one boundary serves 300 cells, the reverse of the case before, so the limit
             // must hold for cells that have none.
             Table* t = GetParagraphTable(d, StoryParagraphs(&d->body)[0]);
             ASSERT_TRUE(t);
             EXPECT_LE(t->rows[0].cellCount, kMaxRowCells);
         }},
    };
    std::printf("%-40s %6s %8s %10s\n", "case", "result", "ms", "peak MB");
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring path = Write(L"hostile.rtf", c.make());
        // Started after the input is built and written, so the time is the load's alone.
        const DWORD start = GetTickCount();
        RtfDocPtr doc;
        const int32_t result = Load(path, 0, &doc);
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        const DWORD ms = GetTickCount() - start;
        std::printf("%-40s %6d %8lu %10.1f\n", c.what, int(result), static_cast<unsigned long>(ms),
                    double(PeakWorkingSet()) / (1024.0 * 1024.0));
        EXPECT_EQ(result, c.result);
        EXPECT_LT(ms, 60000u) << "a hang, not a slow machine";
        if (result && c.check) c.check(doc.get());
    }
}

}  // namespace

namespace {

// Cut and damaged copies of a file with tables, lists, fields, notes,
// headers and pictures: each loads or is refused, none crashes or hangs.
TEST_F(RtfHostile, CutAndDamagedCopies) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    // A fixed seed damages the copies alike on each run. The state carries on over rounds and
    // files, so one more draw or another file order changes every later copy.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are dropped; 24
        // bits remain.
        return seed >> 8;
    };
    const DWORD start = GetTickCount();
    for (const wchar_t* name : {L"rtf\\tika_testRTFVarious.rtf", L"rtf\\tika_testRTFListMicrosoftWord.rtf",
                                L"rtf\\pandoc_table_nested.rtf", L"rtf\\tika_testComment.rtf"}) {
        std::string bytes;
        HANDLE f = CreateFileW(CorpusPath(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                               nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        char buf[65536];
        DWORD got = 0;
        while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got) bytes.append(buf, got);
        CloseHandle(f);
        ASSERT_GT(bytes.size(), 100u);
        for (int round = 0; round < 25; ++round) {
            std::string copy = bytes;
            // Nine of the 25 rounds cut the copy, to anything from 0 to size - 1 bytes; the loop
            // below tests for empty because its remainder would divide by zero.
            if (round % 3 == 0) copy.resize(size_t(next() % copy.size()));
            const int flips = 1 + int(next() % 40);
            for (int k = 0; k < flips && !copy.empty(); ++k) {
                static const char kNasty[] = "{}\\;'0\x00\xff";
                // sizeof less the terminator gives all eight bytes; strlen would stop at the NUL
                // after six.
                copy[next() % copy.size()] = kNasty[next() % (sizeof kNasty - 1)];
            }
            if (copy.size() < 12) continue;
            // Puts back the five header bytes the damage may have hit, so the copy gets past the
            // header check. The version digit after them can still be damaged, one way to a result
            // of 0.
            copy.replace(0, 5, "{\\rtf");
            Messages().clear();
            RtfDocPtr doc;
            const int32_t result = Load(Write(L"damaged.rtf", copy), 0, &doc);
            SCOPED_TRACE(round);
            EXPECT_TRUE(result == 1 || result == 0);
            EXPECT_LE(Messages().size(), 1u);
            EXPECT_GE(StoryParagraphs(&doc->body).size(), 1u);
        }
    }
    // One limit for at most 100 loads, file reading and writing included.
    EXPECT_LT(GetTickCount() - start, 60000u);
}

}  // namespace
