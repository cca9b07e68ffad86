// The reference check: the page-dump tool's figures for the corpus's
// documents (pages, the first line of page 1, that the file opens) against
// the reference renderer's (of a hostile file only that it opens), kept in
// tests/data/reference/corpus.tsv by
// scripts/compare.sh --write-reference. A file whose figure differs for a
// known reason is listed in tests/data/reference/known-differences.tsv with
// our figure and the reason; the check fails when a figure moves away from
// the reference or from the figure listed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/pagedump/dump_runner.h"
#include "tests/support/test_paths.h"

namespace {

constexpr size_t kKeyChars = 24;  // as scripts/compare_report.py compares

std::wstring Wide(const std::string& s) {
    if (s.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), out.data(), n);
    return out;
}

std::string Utf8(const std::wstring& w) {
    if (w.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// A first line as compared: its letters and digits in compatibility form,
// lower case, the first kKeyChars of them (characters beyond the basic
// plane count as letters).
std::string LineKey(const std::string& line) {
    const std::wstring raw = Wide(line);
    std::wstring text = raw;
    if (!raw.empty()) {
        const int n = NormalizeString(NormalizationKC, raw.c_str(), int(raw.size()), nullptr, 0);
        if (n > 0) {
            text.assign(size_t(n), L'\0');
            const int m = NormalizeString(NormalizationKC, raw.c_str(), int(raw.size()), text.data(), n);
            text.resize(m > 0 ? size_t(m) : 0);
            if (m <= 0) text = raw;
        }
    }
    std::wstring key;
    size_t chars = 0;
    for (size_t i = 0; i < text.size() && chars < kKeyChars; ++i) {
        wchar_t c = text[i];
        if (IS_HIGH_SURROGATE(c) && i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1])) {
            key += c;
            key += text[++i];
            ++chars;
        } else if (IsCharAlphaNumericW(c)) {
            CharLowerBuffW(&c, 1);
            key += c;
            ++chars;
        }
    }
    return Utf8(key);
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) out.push_back(line.substr(from, tab - from));
    out.push_back(line.substr(from));
    return out;
}

std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        rows.push_back(Fields(line));
    }
    return rows;
}

struct OurFigures {
    bool opened = false;
    int pages = 0;
    std::string headerKey, bodyKey;  // page 1's first header line and first other line
    std::string message;
};

OurFigures Dump(const std::wstring& file, const ScratchFolder& scratch) {
    OurFigures ours;
    const std::wstring out = scratch.File(L"out");
    const DumpResult r = RunDump(L"--text " + Quote(file) + L" " + Quote(out) + L" 24", scratch.File(L"log.txt"), 240000);
    ours.message = r.timedOut ? "timed out" : r.output;
    if (r.timedOut || r.exitCode != 0) return ours;
    ours.opened = true;
    ours.pages = atoi(r.output.c_str());
    std::stringstream text(ReadFile(out + L"\\pages.txt"));
    int page = 0;
    for (std::string line; std::getline(text, line) && page <= 1;) {
        if (line.rfind("=== page ", 0) == 0) {
            ++page;
            continue;
        }
        const bool header = line.rfind("[header] ", 0) == 0;
        std::string& key = header ? ours.headerKey : ours.bodyKey;
        if (key.empty()) key = LineKey(header ? line.substr(9) : line.rfind("[", 0) == 0 ? line.substr(line.find("] ") + 2) : line);
    }
    return ours;
}

// Two first-line keys agree when one begins the other: a reader's line may
// be cut where the other's goes on (table cells, tabs, columns).
bool KeysAlike(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return a == b;
    return a.compare(0, b.size(), b) == 0 || b.compare(0, a.size(), a) == 0;
}

// A set of the corpus, or one of its shards (the files at positions
// shard, shard + shards, ...) so that no one test runs for long.
struct CorpusPart {
    const char* set;
    int shard, shards;
};

class ReferenceFigures : public ::testing::TestWithParam<CorpusPart> {};

}  // namespace

TEST_P(ReferenceFigures, OursMatchTheReferenceOrAKnownDifference) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent: no reference figures to check";
    const CorpusPart part = GetParam();
    const std::string set = part.set;
    std::map<std::string, bool> hostile;
    for (const auto& row : Rows(ReadFile(CorpusPath(L"MANIFEST.tsv"))))
        if (row.size() >= 7 && row[6].rfind("HOSTILE", 0) == 0) hostile[row[0]] = true;
    // file -> figure -> (our figure, reason)
    std::map<std::string, std::map<std::string, std::string>> known;
    for (const auto& row : Rows(ReadFile(TestDataPath(L"reference\\known-differences.tsv"))))
        if (row.size() >= 4) known[row[0]][row[1]] = row[2];
    int checked = 0, position = 0;
    for (const auto& row : Rows(ReadFile(TestDataPath(L"reference\\corpus.tsv")))) {
        ASSERT_GE(row.size(), 3u) << "a reference row needs file, pages and key";
        const std::string& file = row[0];
        if (file.rfind(set + "/", 0) != 0 || position++ % part.shards != part.shard) continue;
        const int theirPages = atoi(row[1].c_str());
        if (theirPages == 0) continue;  // the reference does not open it either
        std::wstring path = Wide(file);
        for (wchar_t& c : path)
            if (c == L'/') c = L'\\';
        if (GetFileAttributesW(CorpusPath(path.c_str()).c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        ScratchFolder scratch;
        const OurFigures ours = Dump(CorpusPath(path.c_str()), scratch);
        ++checked;
        auto figure = [&](const char* name, const std::string& our, bool same, const std::string& detail = "") {
            const auto listed = known.find(file);
            const bool isKnown = listed != known.end() && listed->second.count(name);
            if (same) return;
            if (!isKnown) {
                ADD_FAILURE() << file << ": our " << name << " " << our << ", the reference's " << (std::string(name) == "pages" ? row[1] : row[2]) << detail;
            } else if (listed->second.at(name) != our) {
                ADD_FAILURE() << file << ": our " << name << " moved from the known " << listed->second.at(name) << " to " << our << detail;
            }
        };
        figure("opens", ours.opened ? "yes" : "no", ours.opened, ours.opened ? "" : ": " + ours.message.substr(0, 300));
        // Of a hostile file only that it opens is compared.
        if (!ours.opened || hostile.count(file)) continue;
        figure("pages", std::to_string(ours.pages), ours.pages == theirPages);
        figure("first-line", ours.bodyKey, KeysAlike(ours.bodyKey, row[2]) || KeysAlike(ours.headerKey, row[2]));
    }
    RecordProperty("files", checked);
}

INSTANTIATE_TEST_SUITE_P(Corpus, ReferenceFigures,
                         ::testing::Values(CorpusPart{"doc", 0, 3}, CorpusPart{"doc", 1, 3}, CorpusPart{"doc", 2, 3},
                                           CorpusPart{"doc95", 0, 1}, CorpusPart{"dot", 0, 1}, CorpusPart{"rtf", 0, 2},
                                           CorpusPart{"rtf", 1, 2}, CorpusPart{"txt", 0, 1}, CorpusPart{"pwd", 0, 1}),
                         [](const ::testing::TestParamInfo<CorpusPart>& info) {
                             const CorpusPart& p = info.param;
                             return std::string(p.set) + (p.shards > 1 ? "_" + std::to_string(p.shard + 1) + "of" +
                                                                            std::to_string(p.shards)
                                                                      : "");
                         });
