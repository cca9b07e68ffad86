// Every Word file of the corpus walked through the Word format layer: FIB,
// pieces, stylesheet, formatted disk pages, string and font tables and the
// plexes of sections, fields, bookmarks, notes and shapes; read, or refused
// with its reason, in bounded time. Then the values of five files compared
// with the table that the project's own script wrote at build time.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "base/compound_stream.h"
#include "services/language_file.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/word_test_files.h"
#include "tests/wordformat/word_corpus_paths.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_disk_pages.h"
#include "wordformat/word_document_properties.h"
#include "wordformat/word_list_tables.h"
#include "wordformat/word_clx.h"
#include "wordformat/word_plex.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_stream_bytes.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_stylesheet.h"

// Finds the corpus on disk, sends each Word file through the reading layer and judges the outcome
// in two tests. Walk opens a file and hands one WordTestFile and one WalkResult to the helpers,
// which add to its counters, its notes on refused tables and its key and value pairs. Only a file
// that cannot be opened ends Walk early; a refused text part or table is recorded and the rest is
// still read. The first test looks at time, counters and notes, the second compares the pairs with
// the table on disk, so a key added to a walk must also be in that table.
bool WordCorpusAvailable() {
    DWORD attr = GetFileAttributesW(WindowsPathOf(QLV_WORD_CORPUS).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so the directory bit alone would also be found for
    // a missing path; the first half rules that out.
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

// Lists the files directly inside the three folders, without subfolders. A folder that is absent
// adds nothing, so a partial corpus gives a shorter list and not an error. The order within a
// folder is the one the file system returns.
std::vector<std::wstring> WordCorpusFiles() {
    std::vector<std::wstring> files;
    for (const wchar_t* folder : {L"doc", L"doc95", L"dot"}) {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((WordCorpusPath(folder) + L"\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) continue;
        do {
            // Leaving out directories also drops the "." and ".." entries that the search pattern
            // returns.
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(std::wstring(folder) + L"/" + fd.cFileName);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    return files;
}

// The listed names use a forward slash, Windows paths a backslash: "doc/a.doc" becomes "doc\a.doc"
// below the corpus folder.
std::wstring WordCorpusFile(const std::wstring& name) {
    std::wstring path = name;
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return WordCorpusPath(path.c_str());
}

namespace {

// What one walk found.
struct WalkResult {
    // Also set when only the text part was refused; the counters and notes then still hold what
    // the other tables gave.
    std::string refused;  // empty when the file was read
    int version = 0;
    bool encrypted = false;
    // textEnd is a character position, the others are counts. applied and applyFailures cover
    // paragraph and character runs together and both stay 0 when there is no stylesheet to apply.
    uint32_t pieces = 0, textEnd = 0, styles = 0, papxRuns = 0, chpxRuns = 0, fonts = 0, plexEntries = 0, applied = 0, applyFailures = 0, lists = 0;
    std::vector<std::string> notes;  // tables refused inside a readable file
    // Keys must be unique within one walk: the comparison puts the pairs in a map, which keeps
    // only one of two equal keys.
    std::vector<std::pair<std::string, std::string>> values;  // for the value table
};

// Single spaces between the numbers and none at the ends: {3, 512, 540} gives "3 512 540", and an
// empty list gives an empty string.
std::string Join(const std::vector<uint32_t>& numbers) {
    std::string s;
    for (uint32_t n : numbers) s += (s.empty() ? "" : " ") + std::to_string(n);
    return s;
}

// Follows one bin table to its formatted disk pages. pair picks the table in the FIB and
// paragraphs the kind of page, so the two must match. A table of length 0 is absent and leaves no
// note; a refused page leaves one and the loop goes on. With a null sheet the runs are counted but
// no properties are built.
void WalkBinTable(WordTestFile& word, int pair, bool paragraphs, WordStylesheet* sheet, WalkResult* result) {
    uint32_t fc = word.fib->GetTableOffset(pair), lcb = word.fib->GetTableLength(pair);
    if (lcb == 0) return;
    WordPlc bins;
    // An entry takes 4 bytes from version 8 on and 2 bytes before. The plex reader needs the right
    // size, because the number of entries follows from it and lcb.
    int entry = word.version >= 8 ? 4 : 2;
    if (!bins.Read(fc, lcb, entry, word.table, 0)) {
        result->notes.push_back(paragraphs ? "paragraph bin table refused" : "character bin table refused");
        return;
    }
    for (int32_t i = 0; i < bins.GetCount(); ++i) {
        uint32_t pn = 0;
        UnpackBinTableEntry(&pn, bins.GetData(i), entry, word.version);
        // Keeps the 22 bits of the page number. Pages are 512 bytes, so page 3 begins at byte
        // 1536, and even the largest number, 0x3FFFFF, gives 0x7FFFFE00, which still fits in 32
        // bits.
        pn &= 0x3FFFFF;
        if (paragraphs) {
            ParagraphFkp page;
            if (!page.Load(word.document, pn, pn * 512, word.version, 0)) {
                result->notes.push_back(std::string("paragraph page: ") + page.GetFailure());
                continue;
            }
            result->papxRuns += page.GetRunCount();
            if (sheet) {
                // Every run's properties: its style, then its modifiers.
                for (uint32_t r = 0; r < page.GetRunCount(); ++r) {
                    Pap pap;
                    // The run is asked for by its start offset and not by its index, so the page's
                    // own search is exercised as well. Pap is new for each run, so nothing carries
                    // over from the one before.
                    if (page.ApplyProperties(page.GetRunStart(r), sheet, nullptr, &pap)) ++result->applied;
                    else ++result->applyFailures;
                }
            }
            // Only the page of the first entry goes into the value table. If that page was
            // refused, the continue above has skipped this and its keys are missing from the
            // result.
            if (i == 0) {
                std::vector<uint32_t> offsets{pn}, istds;
                // A page of n runs has n + 1 offsets, the last one being the end of the last run,
                // hence <=. Two runs give four numbers: page, start, start, end. The second
                // condition keeps a page without runs from adding an offset.
                for (uint32_t r = 0; r <= page.GetRunCount() && page.GetRunCount(); ++r) offsets.push_back(page.GetRunStart(r));
                for (uint32_t r = 0; r < page.GetRunCount(); ++r) istds.push_back(page.GetRunIstd(r));
                result->values.push_back({"papxpage", Join(offsets)});
                result->values.push_back({"papxistds", Join(istds)});
            }
        } else {
            CharacterFkp page;
            if (!page.Load(word.document, pn, pn * 512, word.version, 0)) {
                result->notes.push_back(std::string("character page: ") + page.GetFailure());
                continue;
            }
            result->chpxRuns += page.GetRunCount();
            if (sheet) {
                // One default Pap stands in for the paragraph of each character run, since no
                // paragraph is looked up here; the style of the real paragraph plays no part in
                // the result.
                Pap pap;
                for (uint32_t r = 0; r < page.GetRunCount(); ++r) {
                    Chp chp;
                    if (page.ApplyProperties(page.GetRunStart(r), &pap, sheet, nullptr, &chp)) ++result->applied;
                    else ++result->applyFailures;
                }
            }
            if (i == 0) {
                std::vector<uint32_t> offsets{pn};
                for (uint32_t r = 0; r <= page.GetRunCount() && page.GetRunCount(); ++r) offsets.push_back(page.GetRunStart(r));
                result->values.push_back({"chpxpage", Join(offsets)});
            }
        }
    }
}

// The plexes of the document structures, each element through its codec.
void WalkPlexes(WordTestFile& word, WalkResult* result) {
    // pair is the table's index in the FIB and cb the size in bytes of one element; 0 means that
    // the plex holds positions only.
    struct PlexKind {
        int pair;
        int32_t cb;
        const char* name;
    };
    const PlexKind kinds[] = {
        {kFibPlcfSed, 12, "sections"},       {kFibPlcfFldMom, 2, "fields"},        {kFibPlcfFldHdr, 2, "header fields"},
        {kFibPlcfFldFtn, 2, "note fields"},  {kFibPlcfBkf, 4, "bookmark starts"}, {kFibPlcfBkl, 0, "bookmark ends"},
        {kFibPlcffndRef, 2, "footnotes"},    {kFibPlcfendRef, 2, "endnotes"},     {kFibPlcfHdd, 0, "headers"},
        {kFibPlcffndTxt, 0, "footnote texts"}, {kFibPlcSpaMom, 26, "shapes"},     {kFibPlcftxbxTxt, 22, "text boxes"},
    };
    for (const PlexKind& kind : kinds) {
        if (word.version < 8 && (kind.pair == kFibPlcSpaMom || kind.pair == kFibPlcfendRef)) continue;
        // A plex of n elements stores n + 1 positions of 4 bytes and n elements of cb bytes. The
        // smallest one with an element therefore takes cb + 8 bytes, 20 for a section, and
        // anything shorter is passed over without a note.
        uint32_t fc = word.fib->GetTableOffset(kind.pair), lcb = word.fib->GetTableLength(kind.pair);
        // A lone position (lcb 4) is an empty table, which Word writes too.
        if (lcb < uint32_t(kind.cb) + 8) continue;
        WordPlc plex;
        if (!plex.Read(fc, lcb, kind.cb, word.table, 0)) {
            result->notes.push_back(std::string(kind.name) + " refused");
            continue;
        }
        for (int32_t i = 0; i < plex.GetCount(); ++i) {
            const uint8_t* e = plex.GetData(i);
            // Stays 1 for the kinds that have no codec below, such as text boxes and note
            // references, so that the check after the branches passes for them; a codec must
            // return something other than 0.
            uint32_t used = 1;
            // The element size picks the codec. Size 2 is shared by fields and note references, so
            // that branch also has to exclude the two reference tables by pair. A new kind whose
            // size is already used here needs the same care.
            if (kind.cb == 12) {
                Sed sed;
                used = UnpackSed(&sed, e, 12);
            } else if (kind.cb == 2 && kind.pair != kFibPlcffndRef && kind.pair != kFibPlcfendRef) {
                FieldDescriptor fld;
                used = UnpackFieldDescriptor(&fld, e, 2);
            } else if (kind.cb == 4) {
                BookmarkFirst bkf;
                used = UnpackBookmarkFirst(&bkf, e, 4);
            } else if (kind.cb == 26) {
                ShapeAnchor fspa;
                used = UnpackShapeAnchor(&fspa, e, 26);
            }
            EXPECT_NE(0u, used) << kind.name;
            ++result->plexEntries;
        }
    }
}

// Reads the tables of names. An absent table, with length 0, is passed over and a refused one
// leaves a note; none of them adds to the value table.
void WalkStrings(WordTestFile& word, WalkResult* result) {
    const int word6 = word.version < 8;
    WordFontTable fonts;
    uint32_t fc = word.fib->GetTableOffset(kFibSttbfFfn), lcb = word.fib->GetTableLength(kFibSttbfFfn);
    if (lcb) {
        if (!fonts.ReadFontTable(fc, lcb, word.table, 0, word6, 0, 0, 0)) {
            result->notes.push_back("font table refused");
        } else {
            // Comes before the loop so that the names are resolved with the file's character set
            // in place.
            fonts.SetCharsetMode(word.fib->tableCharacterSet);
            for (uint32_t i = 0; i < fonts.GetCount(); ++i) {
                wchar_t name[65];
                // A font whose name cannot be resolved is left out of the count without a note, so
                // fonts can be lower than the table's own count.
                if (fonts.ResolveFontEntry(i, name, 65) > 0) ++result->fonts;
            }
        }
    }
    struct Table {
        int pair;
        const char* name;
    };
    for (const Table& t : {Table{kFibSttbfBkmk, "bookmark names"}, Table{kFibSttbfAssoc, "associated strings"},
                           Table{kFibSttbfRMark, "revision authors"}}) {
        if (word6 && t.pair == kFibSttbfRMark) continue;
        uint32_t at = word.fib->GetTableOffset(t.pair), length = word.fib->GetTableLength(t.pair);
        if (!length) continue;
        WordStringTable table;
        if (!table.Read(at, length, word.table, 0, word6, word.fib->tableCharacterSet, 0, 0))
            result->notes.push_back(std::string(t.name) + " refused");
    }
    // The comment authors are stored as strings one after another, without the header of the
    // string tables above, so they go through ReadAuthors and not through Read.
    uint32_t at = word.fib->GetTableOffset(kFibGrpXstAtnOwners), length = word.fib->GetTableLength(kFibGrpXstAtnOwners);
    if (length) {
        WordStringTable owners;
        if (!owners.ReadAuthors(at, length, word.table, 0, word6)) result->notes.push_back("comment authors refused");
    }
}

// The document properties come first because they are read for every version; list tables begin
// with version 8, so older files leave halfway.
void WalkListsAndProperties(WordTestFile& word, WalkResult* result) {
    uint32_t fc = word.fib->GetTableOffset(kFibDop), lcb = word.fib->GetTableLength(kFibDop);
    if (lcb) {
        std::vector<uint8_t> bytes;
        // The length comes from the file and may reach past the stream. The bytes must really have
        // been read before the unpacking is told that lcb of them are there.
        if (!ReadStreamRange(word.table, fc, lcb, &bytes)) {
            result->notes.push_back("document properties outside their stream");
        } else {
            DocumentProperties dop;
            UnpackDocumentProperties(&dop, bytes.data(), lcb, word.version);
            // The default tab is the 16-bit field at byte 10, so it is stored only in a record of
            // at least 12 bytes. A shorter one would report the default value as if the file had
            // held it.
            if (lcb >= 12) result->values.push_back({"dxatab", std::to_string(dop.DxaTab())});
        }
    }
    if (word.version < 8) return;
    WordListTables lists;
    if (!lists.Load(word.table, word.fib, 0)) {
        // The failure text can be null, and adding a null pointer to a std::string is undefined,
        // so a plain word takes its place.
        result->notes.push_back(std::string("lists: ") + (lists.GetFailure() ? lists.GetFailure() : "refused"));
        return;
    }
    result->lists = lists.GetListDefinitionCount();
    // The table begins with a 16-bit count, so 2 bytes are already a table. One with no lists
    // gives the key with an empty value, while a file without the table gives no key.
    if (word.fib->GetTableLength(kFibPlcfLst) >= 2) {
        std::string ids;
        for (uint32_t i = 0; i < lists.GetListDefinitionCount(); ++i)
            ids += (i ? " " : "") + std::to_string(lists.GetList(i)->lstf.lsid);
        result->values.push_back({"lists", ids});
    }
    // Every override names a list; its levels are found by level.
    for (uint32_t i = 0; i < lists.GetOverrideCount(); ++i)
        for (uint32_t level = 0; level < 9; ++level) lists.GetOverrideLevel(i, level);
}

WalkResult Walk(const std::wstring& path) {
    WalkResult result;
    WordTestFile word;
    // After a failed Open nothing else may run, since the FIB and the streams are used below
    // without a check.
    if (!word.Open(path)) {
        result.refused = word.failure;
        return result;
    }
    result.version = word.version;
    // An encrypted file's tables are ciphertext: read as hostile bytes.
    result.encrypted = word.fib->IsEncrypted();
    result.values.push_back({"version", std::to_string(word.version)});
    // The object belongs to this function, which deletes it either when no piece table can be
    // built or after the pieces have been read. When it carries no piece table, one is built from
    // the FIB.
    WordClx* clx = ReadClx(word.fib, word.table);
    // As the importer builds it: no more text than the stream holds.
    if (clx && !clx->GetPieceTable() && !clx->BuildPieceTable(word.fib, word.document->GetSize())) {
        delete clx;
        // Set to null so that the one test below covers both kinds of refusal.
        clx = nullptr;
    }
    if (!clx) {
        // The other tables are still walked, as hostile bytes.
        result.refused = "complex part refused";
    } else {
        WordPieceTable* pieces = clx->GetPieceTable();
        result.pieces = uint32_t(pieces->GetCount());
        result.textEnd = pieces->GetTextEnd();
        std::string pieceText;
        for (int32_t i = 0; i < pieces->GetCount(); ++i) {
            int wide = 0;
            uint32_t offset = pieces->GetPieceOffset(i, &wide);
            // Each piece is written as start, stream offset and bytes per character: "0:1536:1
            // 1200:4096:2" is a piece of one-byte characters at byte 1536, then one of two-byte
            // characters from position 1200 on.
            pieceText += (i ? " " : "") + std::to_string(pieces->GetPieceStart(i)) + ":" + std::to_string(offset) + ":" +
                         std::to_string(wide ? 2 : 1);
            // The first position of a piece must lead to the same offset whether it is asked for
            // by index or by position.
            EXPECT_EQ(offset, pieces->GetStreamOffset(pieces->GetPieceStart(i)));
        }
        result.values.push_back({"pieces", pieceText});
        result.values.push_back({"textend", std::to_string(result.textEnd)});
        delete clx;
    }

    WordStylesheet sheet;
    if (!sheet.Load(word.fib->GetTableOffset(kFibStshf), word.fib->GetTableLength(kFibStshf), word.table, word.version,
                    word.fib->tableCharacterSet, 0)) {
        result.notes.push_back(std::string("stylesheet: ") + sheet.GetFailure());
    } else {
        result.styles = sheet.GetCount();
        for (uint32_t i = 0; i < sheet.GetCount(); ++i) {
            const WordStyle* style = sheet.GetStyle(i);
            // A stored length of 0 is an empty slot, which gives no value. The keys keep the slot
            // number, so slots 0 and 15 give "style0" and "style15" with a gap between them.
            if (!style->GetStoredLength()) continue;
            std::string name = NarrowForLog(style->GetStoredName() ? style->GetStoredName() : L"");
            char line[400];
            // snprintf cuts the line at 399 characters and terminates it, so a very long style
            // name is shortened and cannot run over the buffer.
            std::snprintf(line, sizeof(line), "%u %u %u %s", style->GetSti(), style->GetKind(), style->GetBaseStyle(),
                          name.c_str());
            result.values.push_back({"style" + std::to_string(i), line});
            if (style->GetKind() == 2) {
                EXPECT_TRUE(style->IsExpanded()) << "style " << i;
            }
        }
    }
    // The stylesheet has to be loaded before the two bin tables are walked, because their runs are
    // built on its styles. Without styles they get null and only count their runs.
    WordStylesheet* loaded = sheet.GetCount() ? &sheet : nullptr;
    WalkBinTable(word, kFibPlcfBtePapx, true, loaded, &result);
    WalkBinTable(word, kFibPlcfBteChpx, false, loaded, &result);
    WalkPlexes(word, &result);
    WalkStrings(word, &result);
    WalkListsAndProperties(word, &result);
    return result;
}

}  // namespace

TEST(WordCorpus, EveryWordFileIsReadOrRefusedInBoundedTime) {
    if (!WordCorpusAvailable()) GTEST_SKIP() << "corpus folder absent: no Word file walked";
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    std::vector<std::wstring> files = WordCorpusFiles();
    // Without this, a corpus folder that exists but is nearly empty would pass with hardly a file
    // walked.
    ASSERT_GT(files.size(), 60u);
    uint32_t read = 0, refused = 0;
    std::printf("%-72s %3s %-8s %6s %8s %6s %7s %7s %7s %5s %6s %5s\n", "file", "ver", "result", "pieces", "text end",
                "styles", "PAPX", "CHPX", "applied", "fonts", "plexes", "lists");
    for (const std::wstring& name : files) {
        // The tick counter wraps after about 49.7 days; the unsigned difference stays right across
        // the wrap.
        DWORD start = GetTickCount();
        WalkResult r = Walk(WordCorpusFile(name));
        DWORD took = GetTickCount() - start;
        EXPECT_LT(took, 5000u) << NarrowForLog(name);
        if (r.refused.empty()) ++read;
        else ++refused;
        // Names are cut to 72 characters to keep the columns in line. "cipher" marks an encrypted
        // file that was read; a refused one shows "refused", encrypted or not.
        std::printf("%-72s %3d %-8s %6u %8u %6u %7u %7u %7u %5u %6u %5u %s\n", NarrowForLog(name).substr(0, 72).c_str(),
                    r.version, r.refused.empty() ? (r.encrypted ? "cipher" : "read") : "refused", r.pieces, r.textEnd,
                    r.styles, r.papxRuns, r.chpxRuns, r.applied, r.fonts, r.plexEntries, r.lists, r.refused.c_str());
        if (r.applyFailures) std::printf("    %u runs whose properties could not be built\n", r.applyFailures);
        if (r.refused.empty()) {
            for (const std::string& note : r.notes) std::printf("    %s\n", note.c_str());
        } else if (!r.notes.empty()) {
            std::printf("    %zu further tables refused, first: %s\n", r.notes.size(), r.notes[0].c_str());
        }
        // Plain documents of Word itself read whole.
        bool hostile = name.find(L"hostile") != std::wstring::npos || name.find(L"trunc_") != std::wstring::npos;
        // Files named as hostile or truncated, encrypted ones, refused ones and the doc95/lo_
        // group are left out of the strict checks: their notes and failures are printed but do not
        // fail the test.
        if (!hostile && !r.encrypted && r.refused.empty() && name.find(L"doc95/lo_") == std::wstring::npos) {
            EXPECT_TRUE(r.notes.empty()) << NarrowForLog(name) << ": " << (r.notes.empty() ? "" : r.notes[0]);
            EXPECT_EQ(0u, r.applyFailures) << NarrowForLog(name);
            // Catches what the two checks above miss: a stylesheet that loads with no styles
            // leaves no note and no failure, yet applied stays 0.
            EXPECT_EQ(r.papxRuns + r.chpxRuns, r.applied) << NarrowForLog(name);
        }
    }
    std::printf("%u read, %u refused\n", read, refused);
    // A single refusal is no error, so this limit is what fails the test when the layer begins to
    // refuse files in numbers.
    EXPECT_GT(read, 45u);
}

TEST(WordCorpus, ValuesAgreeWithTheProjectScript) {
    if (!WordCorpusAvailable()) GTEST_SKIP() << "corpus folder absent: no value compared";
    std::ifstream in(QLV_WORD_VALUES);
    ASSERT_TRUE(in.good()) << "value table missing: " << QLV_WORD_VALUES;
    std::map<std::string, std::map<std::string, std::string>> expected;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string file, key, value;
        // A line is file, key and value with tabs between them. The value takes the rest of the
        // line and may be empty; a line without a key is skipped.
        if (!std::getline(fields, file, '\t') || !std::getline(fields, key, '\t')) continue;
        std::getline(fields, value);
        expected[file][key] = value;
    }
    ASSERT_EQ(5u, expected.size());
    std::printf("%-34s %-10s %8s %8s\n", "file", "values", "agree", "differ");
    for (auto& [file, values] : expected) {
        // Indexing with "error" would add that key to the map, but the message is built only when
        // the check fails and the key is already there.
        ASSERT_EQ(0u, values.count("error")) << file << ": " << values["error"];
        // Widening char by char is right for ASCII only, so the file names in the table must be
        // ASCII.
        std::wstring wide(file.begin(), file.end());
        WalkResult r = Walk(WordCorpusFile(wide));
        ASSERT_TRUE(r.refused.empty()) << file << ": " << r.refused;
        std::map<std::string, std::string> got(r.values.begin(), r.values.end());
        uint32_t agree = 0, differ = 0;
        for (auto& [key, value] : values) {
            // For a key that the walk did not give, got[key] adds an empty string. The key comes
            // from the table, so the loop below does not report it as extra.
            EXPECT_EQ(value, got[key]) << file << " " << key;
            (value == got[key] ? agree : differ) += 1;
        }
        // Nothing the script knows of is missing, nothing is extra.
        for (auto& [key, value] : got) EXPECT_EQ(1u, values.count(key)) << file << " " << key << " not in the table";
        std::printf("%-34s %-10zu %8u %8u\n", file.c_str(), values.size(), agree, differ);
    }
}
