// Generated modifier lists read back: for every paragraph and run of the
// readable corpus files, the list generated from the style's record to the
// run's record, packed, parsed and applied to the style's record, gives the
// run's record again, in the Word 97 and the Word 6/95 forms.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/support/shell_language_builder.h"
#include "tests/support/word_test_files.h"
#include "tests/wordformat/word_corpus_paths.h"
#include "tests/wordformat/word_record_compare.h"
#include "wordformat/word_apply_sprm.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_disk_pages.h"
#include "wordformat/word_generate_sprms.h"
#include "wordformat/word_plex.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_stylesheet.h"
#include "wordformat/word_fib_reader.h"

namespace {

// WalkFile opens one corpus file and loads its stylesheet, then follows the paragraph bin table
// and after it the character bin table to their 512-byte pages. Each run on a page gives two
// records: the one the page's properties lead to, and a base taken from the style. ReadBack turns
// the difference between them into bytes and back into a record, which is compared with the first.
// The stylesheet has to be loaded before any page is read, because both records are built with it.
// Counts gather in one RoundTrip per file, and the test sums them and requires every run to match.
struct RoundTrip {
    uint32_t paragraphs = 0, paragraphsBack = 0, runs = 0, runsBack = 0, modifiers = 0;
    std::map<std::string, uint32_t> misses;  // first differing field -> count
};

// Generate, pack, parse, apply.
template <typename Record, typename Generate>
void ReadBack(const Record& base, const Record& target, int version, WordStylesheet* sheet, Generate generate,
              Record* back, uint32_t* modifiers) {
    // A failed ASSERT here leaves only ReadBack, before *back is assigned; the caller goes on and
    // compares whatever record it passed in.
    WordGrpprl list;
    ASSERT_EQ(1, list.Load(nullptr, 0, 0, version, 1));  // a list to be written, in the file's form
    ASSERT_EQ(1, generate(&base, &target, &list, version));
    uint32_t size = 0;
    // Pack without a buffer only reports the size needed; the second call writes the bytes.
    ASSERT_EQ(1, list.Pack(nullptr, 0, &size));
    // The extra byte keeps data() a real pointer when the list is empty, as it is for a run that
    // equals its style.
    std::vector<uint8_t> bytes(size + 1);
    ASSERT_EQ(1, list.Pack(bytes.data(), size, &size));
    WordGrpprl parsed;
    ASSERT_EQ(1, parsed.ParseBytes(bytes.data(), size, version));
    *modifiers += parsed.GetCount();
    *back = base;
    // A paragraph record carries its table row in back->tap, so row modifiers land in the record
    // that is compared.
    if constexpr (std::is_same_v<Record, Pap>) {
        ApplyAllSprms(&parsed, nullptr, back, nullptr, &back->tap, nullptr, sheet, nullptr);
    } else {
        // Character modifiers are applied beside a scratch paragraph of style 0, which is thrown
        // away afterwards.
        Pap pap;
        pap.istd = 0;
        ApplyAllSprms(&parsed, back, &pap, nullptr, &pap.tap, nullptr, sheet, nullptr);
    }
}

// walked stays false when the file does not open, is encrypted or has no loadable stylesheet, and
// the caller then leaves it out of the file count.
void WalkFile(const std::wstring& path, RoundTrip* total, bool* walked) {
    *walked = false;
    WordTestFile word;
    if (!word.Open(path) || word.fib->IsEncrypted()) return;
    WordStylesheet sheet;
    if (!sheet.Load(word.fib->GetTableOffset(kFibStshf), word.fib->GetTableLength(kFibStshf), word.table, word.version,
                    word.fib->tableCharacterSet, 0))
        return;
    *walked = true;
    // Bin table entries, which hold page numbers, take four bytes from version 8 on and two
    // before.
    const int entry = word.version >= 8 ? 4 : 2;
    for (int paragraphs = 1; paragraphs >= 0; --paragraphs) {
        int pair = paragraphs ? kFibPlcfBtePapx : kFibPlcfBteChpx;
        WordPlc bins;
        // A table that cannot be read skips only its own half, so the other kind of run is still
        // tested.
        if (!bins.Read(word.fib->GetTableOffset(pair), word.fib->GetTableLength(pair), entry, word.table, 0)) continue;
        for (int32_t i = 0; i < bins.GetCount(); ++i) {
            uint32_t pn = 0;
            UnpackBinTableEntry(&pn, bins.GetData(i), entry, word.version);
            // Only the low 22 bits are the page number. Page 3 starts at byte 3 * 512 = 1536, and
            // even the largest number times 512 stays below 2^31.
            pn &= 0x3FFFFF;
            if (paragraphs) {
                ParagraphFkp page;
                if (!page.Load(word.document, pn, pn * 512, word.version, 0)) continue;
                for (uint32_t r = 0; r < page.GetRunCount(); ++r) {
                    Pap pap, base;
                    if (!page.ApplyProperties(page.GetRunStart(r), &sheet, nullptr, &pap)) continue;
                    sheet.ApplyParagraphStyle(page.GetRunIstd(r), &base);
                    // A run without a list on its page starts from reset properties, which replace
                    // what the style has just given.
                    if (!page.GetRunList(r)) ResetParagraphProperties(&base);
                    Pap back;
                    ReadBack(base, pap, word.version, &sheet, GenerateParagraphSprms, &back, &total->modifiers);
                    ++total->paragraphs;
                    int difference = ComparePropertyRecords(&pap, &back);
                    if (difference == 0) ++total->paragraphsBack;
                    else ++total->misses[std::string("paragraph ") + FirstParagraphDifference(pap, back)];
                }
            } else {
                CharacterFkp page;
                if (!page.Load(word.document, pn, pn * 512, word.version, 0)) continue;
                // This paragraph is declared once per page and is not looked up for each run; base
                // takes its style from the same pap that ApplyProperties was given.
                Pap pap;
                for (uint32_t r = 0; r < page.GetRunCount(); ++r) {
                    Chp chp, base;
                    if (!page.ApplyProperties(page.GetRunStart(r), &pap, &sheet, nullptr, &chp)) continue;
                    sheet.ApplyStyle(pap.istd, &base);
                    Chp back;
                    // The lambda supplies the fifth argument, 1, so that the generator fits the
                    // four-argument call in ReadBack.
                    ReadBack(base, chp, word.version, &sheet,
                             [](const Chp* b, const Chp* c, WordGrpprl* l, int v) { return GenerateCharacterSprms(b, c, l, v, 1); },
                             &back, &total->modifiers);
                    ++total->runs;
                    const char* field = FirstCharacterDifference(chp, back);
                    if (!field) ++total->runsBack;
                    else if (std::string(field) == "byte0" || std::string(field) == "byte1") {
                        // These bytes hold several flags each, so the miss is named by the bits
                        // that differ: 0x05 against 0x04 is counted under "bits 01".
                        char what[40];
                        std::snprintf(what, sizeof(what), "%s bits %02x", field,
                                      std::string(field) == "byte0" ? chp.byte0 ^ back.byte0 : chp.byte1 ^ back.byte1);
                        ++total->misses[what];
                    } else {
                        ++total->misses[field];
                    }
                }
            }
        }
    }
}

}  // namespace

TEST(WordModifierRoundTrip, GeneratedListsGiveTheRecordsBack) {
    if (!WordCorpusAvailable()) GTEST_SKIP() << "corpus folder absent: no record read back";
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    std::printf("%-50s %8s %8s %8s %8s %9s\n", "file", "paras", "back", "runs", "back", "modifiers");
    RoundTrip all;
    uint32_t files = 0;
    for (const std::wstring& name : WordCorpusFiles()) {
        if (name.find(L"hostile") != std::wstring::npos || name.find(L"trunc_") != std::wstring::npos) continue;
        RoundTrip one;
        bool walked = false;
        WalkFile(WordCorpusFile(name), &one, &walked);
        if (!walked) continue;
        ++files;
        std::printf("%-50s %8u %8u %8u %8u %9u\n", NarrowForLog(name).substr(0, 50).c_str(), one.paragraphs,
                    one.paragraphsBack, one.runs, one.runsBack, one.modifiers);
        for (auto& [field, count] : one.misses) std::printf("    %u differ first in %s\n", count, field.c_str());
        all.paragraphs += one.paragraphs;
        all.paragraphsBack += one.paragraphsBack;
        all.runs += one.runs;
        all.runsBack += one.runsBack;
    }
    std::printf("%u files: %u of %u paragraphs and %u of %u runs read back\n", files, all.paragraphsBack, all.paragraphs,
                all.runsBack, all.runs);
    // If no file were walked, the two equalities below would hold as 0 == 0; this floor keeps the
    // test from passing on nothing.
    EXPECT_GT(files, 40u);
    EXPECT_EQ(all.paragraphs, all.paragraphsBack);
    EXPECT_EQ(all.runs, all.runsBack);
}
