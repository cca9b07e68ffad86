// Stylesheets built by the writer, written to a compound file and read
// back: the fixed styles, defined styles, and every style of the corpus's
// readable files with its expanded properties.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/compound_stream.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_test_files.h"
#include "tests/wordformat/word_corpus_paths.h"
#include "tests/wordformat/word_record_compare.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_stream_bytes.h"
#include "wordformat/word_stylesheet.h"

TEST(WordStylesheetWriter, FixedAndDefinedStylesReadBack) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    ScratchFolder folder;
    WordScratchStream scratch(folder.File(L"styles.cfb"));
    ASSERT_NE(nullptr, scratch.stream);
    uint32_t length = 0;
    {
        WordStylesheet sheet;
        ASSERT_EQ(1, sheet.Load(0, 0, scratch.stream, 8, 0, 1));
        EXPECT_EQ(0, WordStylesheet().CreateFixedStyles()) << "only a stylesheet being written";
        ASSERT_EQ(1, sheet.CreateFixedStyles());
        EXPECT_EQ(15u, sheet.GetCount());
        EXPECT_STREQ(L"Normal", sheet.GetStyleName(0));
        Pap heading;
        Chp bold;
        sheet.ApplyParagraphStyle(0, &heading);
        sheet.ApplyStyle(0, &bold);
        heading.dyaBefore = 240;
        heading.fKeepFollow = 1;
        bold.byte0 |= 1;
        bold.hps = 32;
        ASSERT_EQ(1, sheet.DefineStyle(1, 1, &heading, &bold, 1, 0, 0, L"heading 1"));
        Chp red;
        sheet.ApplyStyle(10, &red);
        red.byte23 = 6;
        ASSERT_EQ(1, sheet.DefineStyle(4094, 2, nullptr, &red, 20, 10, 20, L"Red"));
        EXPECT_EQ(21u, sheet.GetCount()) << "user styles fill the slots up to the new one";
        length = sheet.GetByteSize();
        ASSERT_EQ(1, sheet.Flush());
        EXPECT_FALSE(sheet.IsDirty());
    }
    WordStylesheet back;
    ASSERT_EQ(1, back.Load(0, length, scratch.stream, 8, 0, 0)) << back.GetFailure();
    EXPECT_EQ(21u, back.GetCount());
    EXPECT_EQ(1, back.GetKind(1));
    EXPECT_EQ(0, back.GetBaseStyle(1));
    EXPECT_STREQ(L"heading 1", back.GetStyleName(1));
    const Pap* pap = back.GetStyle(1)->GetExpandedParagraph();
    ASSERT_NE(nullptr, pap);
    EXPECT_EQ(240u, pap->dyaBefore);
    EXPECT_EQ(1, pap->fKeepFollow);
    EXPECT_EQ(0, pap->lvl) << "a heading's outline level";
    Chp chp;
    ASSERT_EQ(1, back.ApplyStyle(1, &chp));
    EXPECT_EQ(32, chp.hps);
    EXPECT_EQ(1, chp.byte0 & 1);
    ASSERT_EQ(1, back.ApplyStyle(20, &chp));
    EXPECT_EQ(6, chp.byte23 & 0x1F);
    EXPECT_STREQ(L"Red", back.GetStyleName(20));
    EXPECT_EQ(0, back.GetKind(15)) << "a filled slot is empty";
}

TEST(WordStylesheetWriter, CorpusStylesheetsWrittenAndReadBack) {
    if (!WordCorpusAvailable()) GTEST_SKIP() << "corpus folder absent: no stylesheet rewritten";
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    ScratchFolder folder;
    uint32_t files = 0, styles = 0, same = 0;
    std::printf("%-52s %7s %7s\n", "file", "styles", "same");
    for (const std::wstring& name : WordCorpusFiles()) {
        if (name.find(L"hostile") != std::wstring::npos || name.find(L"trunc_") != std::wstring::npos) continue;
        WordTestFile word;
        if (!word.Open(WordCorpusFile(name)) || word.fib->IsEncrypted()) continue;
        WordStylesheet sheet;
        if (!sheet.Load(word.fib->GetTableOffset(kFibStshf), word.fib->GetTableLength(kFibStshf), word.table, word.version,
                        word.fib->tableCharacterSet, 0))
            continue;
        WordScratchStream scratch(folder.File((std::to_wstring(files) + L".cfb").c_str()));
        ASSERT_NE(nullptr, scratch.stream);
        WordStylesheet out;
        ASSERT_EQ(1, out.Load(0, 0, scratch.stream, word.version, 0, 1));
        const Stshi& h = sheet.GetHeader();
        out.SetStandardFonts(h.ftcAsci, h.ftcFE, h.ftcOther);
        ASSERT_EQ(1, out.CreateFixedStyles());
        // Bases first, so that every style is written against its base.
        std::vector<bool> done(sheet.GetCount(), false);
        std::vector<uint32_t> defined;
        for (bool progress = true; progress;) {
            progress = false;
            for (uint32_t i = 0; i < sheet.GetCount(); ++i) {
                const WordStyle* style = sheet.GetStyle(i);
                if (done[i] || !style->GetStoredLength() || style->GetKind() < 1 || style->GetKind() > 2 || i == 0 ||
                    i == 10)
                    continue;
                uint16_t b = style->GetBaseStyle();
                if (b != kNoStyle && b < done.size() && !done[b] && b != 0 && b != 10) continue;
                Chp chp;
                sheet.ApplyStyle(i, &chp);
                const wchar_t* stored = style->GetStoredName() ? style->GetStoredName() : L"";
                ASSERT_EQ(1, out.DefineStyle(style->GetSti(), style->GetKind(), style->GetExpandedParagraph(), &chp,
                                             uint16_t(i), b, style->GetNextStyle(), stored));
                done[i] = progress = true;
                defined.push_back(i);
            }
        }
        std::vector<uint8_t> bytes;
        ASSERT_EQ(1, out.Pack(&bytes));
        WordStylesheet back;
        ASSERT_EQ(1, back.LoadBytes(bytes.data(), uint32_t(bytes.size()), word.version, 0)) << back.GetFailure();
        uint32_t fileSame = 0;
        for (uint32_t i : defined) {
            const WordStyle* a = sheet.GetStyle(i);
            const WordStyle* b = back.GetStyle(i);
            ASSERT_NE(nullptr, b);
            bool equal = a->GetKind() == b->GetKind() && a->GetBaseStyle() == b->GetBaseStyle();
            Chp ca, cb;
            sheet.ApplyStyle(i, &ca);
            back.ApplyStyle(i, &cb);
            ca.istd = cb.istd = 0;
            // The Word 6/95 form has no modifier for the right-to-left font.
            if (word.version < 8) ca.ftcBi = cb.ftcBi = 0;
            const char* field = FirstCharacterDifference(ca, cb);
            equal = equal && !field;
            if (a->GetKind() == 1)
                equal = equal && ComparePropertyRecords(a->GetExpandedParagraph(), b->GetExpandedParagraph()) == 0;
            if (!equal) ADD_FAILURE() << NarrowForLog(name) << " style " << i << (field ? field : "");
            fileSame += equal;
        }
        ++files;
        styles += uint32_t(defined.size());
        same += fileSame;
        std::printf("%-52s %7zu %7u\n", NarrowForLog(name).substr(0, 52).c_str(), defined.size(), fileSame);
    }
    std::printf("%u files: %u of %u styles read back the same\n", files, same, styles);
    EXPECT_GT(files, 40u);
}
