// Stylesheets built by the writer, written to a compound file and read
// back: the fixed styles, defined styles, and every style of the corpus's
// readable files with its expanded properties.
#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "base/compound_stream.h"
#include "base/memory.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_test_files.h"
#include "tests/wordformat/word_corpus_paths.h"
#include "tests/wordformat/word_record_compare.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_stream_bytes.h"
#include "wordformat/word_style_names.h"
#include "wordformat/word_stylesheet.h"

// Builds stylesheets through the writing calls, stores them and loads them into a second
// WordStylesheet to compare names, bases and expanded properties. A sheet is first loaded with the
// writing flag, then given its fixed styles, then its defined styles, each after its base.
// ApplyStyle fills a Chp with a style's full properties, both to start a new style from its base
// and to compare results. The corpus test repeats this with real files and is skipped when the
// corpus folder is absent.
TEST(WordStylesheetWriter, FixedAndDefinedStylesReadBack) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    ScratchFolder folder;
    WordScratchStream scratch(folder.File(L"styles.cfb"));
    ASSERT_NE(nullptr, scratch.stream);
    uint32_t length = 0;
    {
        WordStylesheet sheet;
        // A zero length with the last argument 1 starts a new sheet for writing at offset 0 of the
        // stream.
        ASSERT_EQ(1, sheet.Load(0, 0, scratch.stream, 8, 0, 1));
        EXPECT_EQ(0, WordStylesheet().CreateFixedStyles()) << "only a stylesheet being written";
        ASSERT_EQ(1, sheet.CreateFixedStyles());
        EXPECT_EQ(15u, sheet.GetCount());
        EXPECT_STREQ(L"Normal", sheet.GetStyleName(0));
        Pap heading;
        Chp bold;
        // Both records start from Normal's own properties, so the heading differs from its base
        // only in the fields changed below.
        sheet.ApplyParagraphStyle(0, &heading);
        sheet.ApplyStyle(0, &bold);
        heading.dyaBefore = 240;
        heading.fKeepFollow = 1;
        bold.byte0 |= 1;
        bold.hps = 32;
        // The arguments are sti 1, kind 1 (paragraph), the two property records, istd 1, base 0,
        // next style 0 and the name.
        ASSERT_EQ(1, sheet.DefineStyle(1, 1, &heading, &bold, 1, 0, 0, L"heading 1"));
        Chp red;
        sheet.ApplyStyle(10, &red);
        red.byte23 = 6;
        // A character style has no paragraph record. Going in at istd 20 with 15 slots present, it
        // leaves 15 to 19 empty and raises the count to 21.
        ASSERT_EQ(1, sheet.DefineStyle(4094, 2, nullptr, &red, 20, 10, 20, L"Red"));
        EXPECT_EQ(21u, sheet.GetCount()) << "user styles fill the slots up to the new one";
        // The reader below needs this length, and the sheet is gone once the block ends.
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
    // The test never sets lvl; it comes with the heading style itself.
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

// Copies every usable style of each corpus file into a new sheet, packs it, loads the bytes and
// compares style by style.
TEST(WordStylesheetWriter, CorpusStylesheetsWrittenAndReadBack) {
    if (!WordCorpusAvailable()) GTEST_SKIP() << "corpus folder absent: no stylesheet rewritten";
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    ScratchFolder folder;
    uint32_t files = 0, styles = 0, same = 0;
    std::printf("%-52s %7s %7s\n", "file", "styles", "same");
    for (const std::wstring& name : WordCorpusFiles()) {
        // Damaged samples are left out by name, since every copied style is expected to come back
        // equal.
        if (name.find(L"hostile") != std::wstring::npos || name.find(L"trunc_") != std::wstring::npos) continue;
        WordTestFile word;
        if (!word.Open(WordCorpusFile(name)) || word.fib->IsEncrypted()) continue;
        WordStylesheet sheet;
        if (!sheet.Load(word.fib->GetTableOffset(kFibStshf), word.fib->GetTableLength(kFibStshf), word.table, word.version,
                        word.fib->tableCharacterSet, 0))
            continue;
        // The count of finished files names the scratch file, so each document writes to its own.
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
        // Passes repeat until one defines nothing. If style 3 is based on 7, the first pass skips
        // 3 and defines 7, and the second defines 3. Every pass but the last marks at least one
        // style, so the loop ends; a style whose base never gets defined stays out of the
        // comparison.
        for (bool progress = true; progress;) {
            progress = false;
            for (uint32_t i = 0; i < sheet.GetCount(); ++i) {
                const WordStyle* style = sheet.GetStyle(i);
                // Left out are finished styles, empty slots and kinds other than 1 and 2. Styles 0
                // and 10 already exist from CreateFixedStyles.
                if (done[i] || !style->GetStoredLength() || style->GetKind() < 1 || style->GetKind() > 2 || i == 0 ||
                    i == 10)
                    continue;
                uint16_t b = style->GetBaseStyle();
                // A base that is absent, outside the table, or one of the fixed styles 0 and 10
                // needs no waiting.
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
            // Both sides get the same istd, so that this field cannot count as a difference in
            // formatting.
            ca.istd = cb.istd = 0;
            // The Word 6/95 form has no modifier for the right-to-left font.
            if (word.version < 8) ca.ftcBi = cb.ftcBi = 0;
            const char* field = FirstCharacterDifference(ca, cb);
            equal = equal && !field;
            if (a->GetKind() == 1)
                equal = equal && ComparePropertyRecords(a->GetExpandedParagraph(), b->GetExpandedParagraph()) == 0;
            // A non-fatal failure, so that one run reports every differing style, with the first
            // differing character field when there is one.
            if (!equal) ADD_FAILURE() << NarrowForLog(name) << " style " << i << (field ? field : "");
            fileSame += equal;
        }
        ++files;
        styles += uint32_t(defined.size());
        same += fileSame;
        std::printf("%-52s %7zu %7u\n", NarrowForLog(name).substr(0, 52).c_str(), defined.size(), fileSame);
    }
    std::printf("%u files: %u of %u styles read back the same\n", files, same, styles);
    // Unreadable files are passed over silently above; this floor keeps the test from succeeding
    // after comparing almost nothing.
    EXPECT_GT(files, 40u);
}

// Styles put in by their setters: appended or replacing a slot, expanded
// over their bases, and read by index.
TEST(WordStylesheetWriter, StylesAddedAndReplacedBySetters) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    WordStylesheet sheet;
    ASSERT_EQ(1, sheet.Load(0, 0, nullptr, 8, 0, 1));
    ASSERT_EQ(1, sheet.CreateFixedStyles());
    // The count is also the index, and so the istd, that the next added style will take.
    const uint32_t fixed = sheet.GetCount();

    // A character style over the default paragraph font: bold (0x0835).
    WordStyle bold;
    StdBase stored;
    stored.stk = 2;
    stored.istdBase = 10;
    bold.SetStdBase(stored);
    // The style names itself as its next style, using the istd it is about to receive.
    bold.SetNextStyle(uint16_t(fixed));
    UpxBlock modifiers;
    modifiers.data = {0x35, 0x08, 0x01};
    modifiers.length = 3;
    bold.AddPropertyModifiers(modifiers);
    // Taken after the base and the modifiers are in, because the size depends on them. A style
    // with stored length 0 is passed over as an empty slot elsewhere.
    bold.storedLength = bold.GetStoredSize(8);
    ASSERT_EQ(1, sheet.AddStyle(std::move(bold)));
    ASSERT_EQ(fixed + 1, sheet.GetCount());
    const WordStyle* added = sheet.GetStyleByIndex(int32_t(fixed));
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(fixed, added->GetIstd()) << "the new style takes the next istd";
    EXPECT_EQ(2, sheet.GetKindByIndex(int32_t(fixed)));
    EXPECT_EQ(nullptr, sheet.GetStyleByIndex(-1));
    EXPECT_EQ(0, sheet.GetKindByIndex(int32_t(fixed + 1)));
    EXPECT_EQ(nullptr, added->GetExpandedProperties(0)) << "not expanded yet";

    Chp chp;
    EXPECT_EQ(0, sheet.ApplyStyle(fixed, &chp)) << "a character style is applied once expanded";
    WordStyle replacement;
    replacement.SetStdBase(stored);
    replacement.SetKind(2);
    replacement.SetBaseStyle(10);
    replacement.AddPropertyModifiers(modifiers);
    // AddPropertyModifiers has already been given the bold block; the changed block now replaces
    // it at index 0.
    modifiers.data = {0x36, 0x08, 0x01};  // italic in place of bold
    ASSERT_EQ(1, replacement.SetPropertyModifiers(0, modifiers));
    // One block exists, so index 1 would append and index 2 would leave a gap.
    EXPECT_EQ(0, replacement.SetPropertyModifiers(2, modifiers)) << "only the next block may be added";
    replacement.storedLength = replacement.GetStoredSize(8);
    // The replacement is not in a sheet yet, so it is tied to one by hand before Expand, which has
    // to reach base style 10.
    replacement.stylesheet = &sheet;
    ASSERT_EQ(1, replacement.Expand());
    // For a character style the expanded record is a MergedModifiers, so this cast holds only for
    // that kind; a paragraph style answers its Pap at the same index, as checked below.
    const auto* merged = static_cast<const MergedModifiers*>(replacement.GetExpandedProperties(0));
    ASSERT_NE(nullptr, merged);
    EXPECT_EQ((std::vector<uint8_t>{0x36, 0x08, 0x01}), merged->bytes);
    EXPECT_EQ(nullptr, replacement.GetExpandedProperties(1));
    ASSERT_EQ(1, sheet.SetStyle(fixed, std::move(replacement)));
    EXPECT_EQ(0, sheet.SetStyle(fixed + 5, WordStyle{})) << "no such slot";
    // The same call answered 0 while the slot held the unexpanded style.
    ASSERT_EQ(1, sheet.ApplyStyle(fixed, &chp));
    EXPECT_EQ(0, chp.byte0 & 1) << "not bold";
    EXPECT_NE(0, chp.byte0 & 2) << "italic";

    // A paragraph style's expanded records are its Pap and Chp.
    const WordStyle* normal = sheet.GetStyleByIndex(0);
    ASSERT_NE(nullptr, normal);
    EXPECT_EQ(normal->GetExpandedParagraph(), normal->GetExpandedProperties(0));
    EXPECT_EQ(normal->GetExpandedCharacters(), normal->GetExpandedProperties(1));
}

// Two lookups with different rules for a short buffer: GetStiName refuses and writes nothing,
// GetBuiltinStyleName cuts the text.
TEST(WordStyleNames, EnglishAndLanguageFileNames) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    wchar_t buffer[64];
    // The name has 22 characters, so 23 is the smallest buffer that also holds the terminator.
    EXPECT_EQ(1, GetStiName(65, 0, buffer, 23));
    EXPECT_STREQ(L"Default Paragraph Font", buffer);
    buffer[0] = L'x';
    EXPECT_EQ(0, GetStiName(65, 0, buffer, 22)) << "no room for the terminator";
    EXPECT_EQ(L'x', buffer[0]) << "nothing written";
    EXPECT_EQ(0, GetStiName(91, 0, buffer, 64));

    const int length = GetBuiltinStyleName(0, nullptr, 0);
    ASSERT_GT(length, 2);
    // Room for three gives two characters and the terminator, yet the answer is still the full
    // length, so a caller can detect the cut.
    EXPECT_EQ(length, GetBuiltinStyleName(0, buffer, 3)) << "the whole length, the text cut";
    EXPECT_EQ(2u, wcslen(buffer));
    EXPECT_EQ(0, GetBuiltinStyleName(91, buffer, 64));
    wchar_t* copy = DuplicateBuiltinStyleName(0);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(size_t(length), wcslen(copy));
    // The copy belongs to the caller, who releases it with FreeMem.
    FreeMem(copy);
    EXPECT_EQ(nullptr, DuplicateBuiltinStyleName(91));
}
