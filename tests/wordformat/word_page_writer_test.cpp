// Formatted disk pages built by the writer from the corpus's paragraph and
// character runs, stored in a compound file and read back to the same
// properties.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_test_files.h"
#include "tests/wordformat/word_corpus_paths.h"
#include "tests/wordformat/word_record_compare.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_disk_pages.h"
#include "wordformat/word_plex.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_stylesheet.h"

namespace {

struct ParagraphRun {
    uint32_t start, end;
    Pap pap;
};
struct CharacterRun {
    uint32_t start, end;
    Chp chp;
};

template <typename Page>
void ForEachPage(WordTestFile& word, int pair, void (*each)(Page&, void*), void* user) {
    const int entry = word.version >= 8 ? 4 : 2;
    WordPlc bins;
    if (!bins.Read(word.fib->GetTableOffset(pair), word.fib->GetTableLength(pair), entry, word.table, 0)) return;
    for (int32_t i = 0; i < bins.GetCount(); ++i) {
        uint32_t pn = 0;
        UnpackBinTableEntry(&pn, bins.GetData(i), entry, word.version);
        pn &= 0x3FFFFF;
        Page page;
        if (page.Load(word.document, pn, pn * 512, word.version, 0)) each(page, user);
    }
}

struct Collected {
    WordStylesheet* sheet;
    std::vector<ParagraphRun> paragraphs;
    std::vector<CharacterRun> characters;
};

}  // namespace

TEST(WordPageWriter, CorpusRunsWrittenAndReadBack) {
    if (!WordCorpusAvailable()) GTEST_SKIP() << "corpus folder absent: no page rewritten";
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    ScratchFolder folder;
    uint32_t files = 0, paragraphs = 0, paragraphsBack = 0, runs = 0, runsBack = 0, pages = 0;
    std::printf("%-50s %7s %7s %7s %7s %6s\n", "file", "paras", "back", "runs", "back", "pages");
    for (const std::wstring& name : WordCorpusFiles()) {
        if (name.find(L"hostile") != std::wstring::npos || name.find(L"trunc_") != std::wstring::npos) continue;
        WordTestFile word;
        if (!word.Open(WordCorpusFile(name)) || word.fib->IsEncrypted()) continue;
        WordStylesheet sheet;
        if (!sheet.Load(word.fib->GetTableOffset(kFibStshf), word.fib->GetTableLength(kFibStshf), word.table, word.version,
                        word.fib->tableCharacterSet, 0))
            continue;
        Collected c{&sheet, {}, {}};
        ForEachPage<ParagraphFkp>(word, kFibPlcfBtePapx, [](ParagraphFkp& page, void* user) {
            Collected* c = static_cast<Collected*>(user);
            for (uint32_t r = 0; r < page.GetRunCount(); ++r) {
                ParagraphRun run{page.GetRunStart(r), page.GetRunStart(r + 1), Pap{}};
                if (page.ApplyProperties(run.start, c->sheet, nullptr, &run.pap)) c->paragraphs.push_back(run);
            }
        }, &c);
        ForEachPage<CharacterFkp>(word, kFibPlcfBteChpx, [](CharacterFkp& page, void* user) {
            Collected* c = static_cast<Collected*>(user);
            Pap pap;
            for (uint32_t r = 0; r < page.GetRunCount(); ++r) {
                CharacterRun run{page.GetRunStart(r), page.GetRunStart(r + 1), Chp{}};
                if (page.ApplyProperties(run.start, &pap, c->sheet, nullptr, &run.chp)) c->characters.push_back(run);
            }
        }, &c);
        // Write the runs onto pages of a new stream, a page whenever one is full.
        std::wstring path = folder.File((std::to_wstring(files) + L".doc").c_str());
        CompoundFile file;
        ASSERT_EQ(0, file.Create(path.c_str()));
        CompoundStream* document = nullptr;
        CompoundStream* data = nullptr;
        ASSERT_EQ(0, file.CreateStream(L"/", L"WordDocument", &document));
        ASSERT_EQ(0, file.CreateStream(L"/", L"Data", &data));
        std::vector<uint32_t> paragraphPages, characterPages;
        uint32_t next = 1;
        {
            ParagraphFkp page;
            for (size_t i = 0; i < c.paragraphs.size(); ++i) {
                const ParagraphRun& run = c.paragraphs[i];
                bool fresh = i == 0 || run.start != c.paragraphs[i - 1].end || !page.HasRoomFor(&run.pap, &sheet);
                if (fresh) {
                    if (i) {
                        ASSERT_EQ(1, page.WritePage(document));
                    }
                    page.Load(document, next, next * 512, word.version, 1);
                    paragraphPages.push_back(next++);
                }
                ASSERT_EQ(1, page.AddParagraph(run.start, run.end, &run.pap, &sheet, data)) << NarrowForLog(name);
            }
            if (!c.paragraphs.empty()) {
                ASSERT_EQ(1, page.WritePage(document));
            }
        }
        {
            CharacterFkp page;
            for (size_t i = 0; i < c.characters.size(); ++i) {
                const CharacterRun& run = c.characters[i];
                bool fresh = i == 0 || run.start != c.characters[i - 1].end || !page.HasRoomFor(&run.chp, 0, &sheet);
                if (fresh) {
                    if (i) {
                        ASSERT_EQ(1, page.WritePage(document));
                    }
                    page.Load(document, next, next * 512, word.version, 1);
                    characterPages.push_back(next++);
                }
                ASSERT_EQ(1, page.AddRun(run.start, run.end, &run.chp, 0, &sheet)) << NarrowForLog(name);
            }
            if (!c.characters.empty()) {
                ASSERT_EQ(1, page.WritePage(document));
            }
        }
        // Read back: every run's properties at its start.
        uint32_t fileParagraphs = 0, fileRuns = 0;
        for (const ParagraphRun& run : c.paragraphs) {
            bool found = false;
            for (uint32_t pn : paragraphPages) {
                ParagraphFkp page;
                ASSERT_EQ(1, page.Load(document, pn, pn * 512, word.version, 0)) << page.GetFailure();
                if (page.FindRun(run.start) < 0) continue;
                Pap back;
                ASSERT_EQ(1, page.ApplyProperties(run.start, &sheet, data, &back));
                found = true;
                if (ComparePropertyRecords(&run.pap, &back) == 0) ++fileParagraphs;
                break;
            }
            EXPECT_TRUE(found);
        }
        for (const CharacterRun& run : c.characters) {
            for (uint32_t pn : characterPages) {
                CharacterFkp page;
                ASSERT_EQ(1, page.Load(document, pn, pn * 512, word.version, 0)) << page.GetFailure();
                if (page.GetRunEnd(run.start) == 0xFFFFFFFF) continue;
                Pap pap;
                Chp back;
                ASSERT_EQ(1, page.ApplyProperties(run.start, &pap, &sheet, data, &back));
                const char* field = FirstCharacterDifference(run.chp, back);
                if (!field) ++fileRuns;
                else ADD_FAILURE() << NarrowForLog(name) << " run at " << run.start << " differs in " << field;
                break;
            }
        }
        CompoundStream::Release(document);
        CompoundStream::Release(data);
        ++files;
        paragraphs += uint32_t(c.paragraphs.size());
        paragraphsBack += fileParagraphs;
        runs += uint32_t(c.characters.size());
        runsBack += fileRuns;
        pages += uint32_t(paragraphPages.size() + characterPages.size());
        std::printf("%-50s %7zu %7u %7zu %7u %6zu\n", NarrowForLog(name).substr(0, 50).c_str(), c.paragraphs.size(),
                    fileParagraphs, c.characters.size(), fileRuns, paragraphPages.size() + characterPages.size());
    }
    std::printf("%u files, %u pages: %u of %u paragraphs and %u of %u runs read back\n", files, pages, paragraphsBack,
                paragraphs, runsBack, runs);
    EXPECT_EQ(paragraphs, paragraphsBack);
    EXPECT_EQ(runs, runsBack);
}
