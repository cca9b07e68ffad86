// Pocket Word Ink files through the load dispatch: the corpus files
// against what their bytes hold, and built files for the layout's edge
// cases, wrong magic and truncation at every block boundary.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "nativefmt/load_dispatch.h"
#include "services/language_file.h"
#include "tests/rtf/rtf_test_support.h"
#include "tests/support/pocket_ink_writer.h"

namespace {

class PocketInk : public RtfReaderTest {
protected:
    int32_t LoadInk(const InkFileContent& content, RtfDocPtr* doc, int32_t type = kTypePocketWordInk) {
        return Load(Write(L"t.pwi", BuildPocketInkFile(content)), type, doc);
    }
    static const ParaFormat& FormatOf(Document* d, const Paragraph* p) { return d->paraFormats.items[p->paraFormat]; }
    static const CharFormat& BaseOf(Document* d, const Paragraph* p) {
        return d->charFormats.items[FormatOf(d, p).markFormat];
    }
};

size_t CharacterCount(const std::vector<std::wstring>& texts) {
    size_t n = 0;
    for (const std::wstring& t : texts) n += t.size();
    return n;
}

TEST_F(PocketInk, CorpusFilesDecodeToTheirText) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    struct Case {
        const wchar_t* file;
        size_t paragraphs;
        size_t characters;
        const wchar_t* firstLine;
    };
    // Counted from the files' bytes: records read whole, characters of
    // their text (tabs included).
    const Case cases[] = {
        {L"pwi\\pwi2txt_charmap16.pwi", 3, 29, L"charmap16"},
        {L"pwi\\pwi2txt_charmap128.pwi", 10, 180, L"Charmap xxxx to xxxx"},
        {L"pwi\\pwi2txt_charmap256.pwi", 19, 311, L"Charmap"},
        {L"pwi\\trunc_pwi2txt_charmap256_half.pwi", 7, 102, L"Charmap"},
    };
    std::printf("%-40s %6s %6s %6s  %s\n", "file", "result", "paras", "chars", "first line");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        RtfDocPtr doc;
        for (int32_t type : {int32_t(kTypePocketWordInk), int32_t(0)}) {
            Messages().clear();
            const DWORD start = GetTickCount();
            ASSERT_EQ(Load(CorpusPath(c.file), type, &doc), 1);
            EXPECT_LT(GetTickCount() - start, 5000u);
            EXPECT_TRUE(Messages().empty());
        }
        const std::vector<std::wstring> texts = StoryTexts(&doc->body);
        std::printf("%-40ls %6d %6zu %6zu  %ls\n", c.file, 1, texts.size(), CharacterCount(texts),
                    texts.empty() ? L"" : texts[0].c_str());
        EXPECT_EQ(texts.size(), c.paragraphs);
        EXPECT_EQ(CharacterCount(texts), c.characters);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], c.firstLine);
        EXPECT_EQ(doc->detectedFormat, 5);
    }
}

TEST_F(PocketInk, TextCodesAndPadding) {
    InkFileContent content;
    content.fonts = {L"Tahoma", L"Courier New"};
    // Lengths 8 and 9 (padding 4 and 3), odd and even item counts.
    content.paragraphs.push_back({"abcdefgh", 1});
    content.paragraphs.push_back({"abcdefghi", 2});
    content.paragraphs.push_back({std::string("\xA9\x03\xC1\xE9\xC4\x04x\xC4\x07\xC2\x01\x02y", 13), 3});
    content.paragraphs.push_back({std::string("\x82\x80\x01z\xEF\x01\x02\x03\xF1\x01\x02\x03\x04\x05\x06\x07!", 18)});
    content.paragraphs.push_back({std::string("ab\xC5", 3)});  // a lead byte in the last position
    RtfDocPtr doc;
    ASSERT_EQ(LoadInk(content, &doc), 1);
    const std::vector<std::wstring> texts = StoryTexts(&doc->body);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], L"abcdefgh");
    EXPECT_EQ(texts[1], L"abcdefghi");
    EXPECT_EQ(texts[2], L"\u00e9\u00e9\tx" L"y");
    EXPECT_EQ(texts[3], L" z!");  // 0x2002 becomes a space; the text stream's own codes are dropped
    EXPECT_EQ(texts[4], L"ab");
}

TEST_F(PocketInk, FormatCodesBeforeAndAfterTheFirstCharacter) {
    InkFileContent content;
    content.fonts = {L"Tahoma", L"Courier New"};
    // Before the first character: font 2, 12 points, bold, italic, colour 1;
    // a tab does not end the base format. After it: the same kinds of
    // codes become instructions.
    content.paragraphs.push_back(
        {std::string("\xE5\x02\x00\xE6\x0C\x00\xC4\x04\xE8\x07\x00\xE9\x01\xE7\x01\x00" "A"
                     "\xE8\x04\x00\xEA\x01" "B\xE5\x09\x00" "C\xE7\x20\x00" "D",
                     31),
         0, 36, 72, 144, 0, 2});
    // A bulleted paragraph with first indent 0; font number 0 is the first font.
    content.paragraphs.push_back({std::string("\xE5\x00\x00q", 4), 0, 0, 0, 0, 1, 1});
    // No characters: the codes still give the paragraph's format.
    content.paragraphs.push_back({std::string("\xE6\x14\x00\xEC\x01", 5)});
    RtfDocPtr doc;
    ASSERT_EQ(LoadInk(content, &doc), 1);
    Document* d = doc.get();
    const std::vector<Paragraph*> paras = StoryParagraphs(&d->body);
    ASSERT_EQ(paras.size(), 3u);
    EXPECT_EQ(StoryTexts(&d->body)[0], L"\tABCD");

    const CharFormat& base = BaseOf(d, paras[0]);
    EXPECT_EQ(FontName(d, base.westernFont), L"Courier New");
    EXPECT_EQ(base.westernSize, 200);
    EXPECT_EQ(base.attrFlags & kCharWeightBits, 7);
    EXPECT_TRUE(base.attrFlags & kCharItalic);
    EXPECT_EQ(base.textColour, 14);
    const ParaFormat& pf = FormatOf(d, paras[0]);
    EXPECT_EQ(pf.flags, 2 | 4);
    EXPECT_EQ(pf.firstLineIndent, 100);
    EXPECT_EQ(pf.leftIndent, 200);
    EXPECT_EQ(pf.rightIndent, 400);
    EXPECT_EQ(pf.lineSpacing, 100);

    const CharFormat b = FormatAtChar(d, paras[0], 2);
    EXPECT_EQ(b.attrFlags & kCharWeightBits, 4);
    EXPECT_EQ((b.attrFlags >> 4) & 3, 1);  // single underline
    const CharFormat c = FormatAtChar(d, paras[0], 3);
    EXPECT_EQ(FontName(d, c.westernFont), L"Tahoma");  // past the records: the first font
    EXPECT_EQ(FormatAtChar(d, paras[0], 4).textColour, 0);  // colour 32: colour 0

    const ParaFormat& bullet = FormatOf(d, paras[1]);
    EXPECT_EQ(bullet.flags, 1 | 4);
    EXPECT_EQ(bullet.firstLineIndent, 300);
    EXPECT_EQ(GetNumberingDef(d, bullet.numberingDef)->type, 2);
    EXPECT_EQ(GetNumberingDef(d, bullet.numberingDef)->indent, 300);
    EXPECT_EQ(FontName(d, BaseOf(d, paras[1]).westernFont), L"Tahoma");

    EXPECT_EQ(BaseOf(d, paras[2]).westernSize, 333);
    EXPECT_EQ(BaseOf(d, paras[2]).backgroundColour, 7);
}

TEST_F(PocketInk, LongRecordGoesOnInAFurtherParagraph) {
    InkFileContent content;
    // Bold from the second character on.
    const std::string text = std::string("x\xE8\x07\x00", 4) + std::string(65531, 'a');
    ASSERT_EQ(text.size(), 65535u);
    content.paragraphs.push_back({text});
    content.paragraphs.push_back({"end"});
    RtfDocPtr doc;
    ASSERT_EQ(LoadInk(content, &doc), 1);
    const std::vector<std::wstring> texts = StoryTexts(&doc->body);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].size() + texts[1].size(), 65532u);
    EXPECT_EQ(texts[2], L"end");
    // The bold of the first part carries over.
    const std::vector<Paragraph*> paras = StoryParagraphs(&doc->body);
    EXPECT_EQ(FormatAtChar(doc.get(), paras[1], 0).attrFlags & kCharWeightBits, 7);
    EXPECT_EQ(paras[1]->paraFormat, paras[0]->paraFormat);
}

TEST_F(PocketInk, WrongMagicIsRefusedWhenAskedForAndPassedOnOtherwise) {
    InkFileContent content;
    content.magicByte5 = 0x16;
    content.paragraphs.push_back({"hello"});
    RtfDocPtr doc;
    EXPECT_EQ(LoadInk(content, &doc), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], TEXT_ID(16030));
    Messages().clear();
    // Type 0: the chain goes on past it without a word from it.
    LoadInk(content, &doc, 0);
    for (uint32_t id : Messages()) EXPECT_NE(id, TEXT_ID(16030));
    EXPECT_NE(doc->detectedFormat, 5);
}

TEST_F(PocketInk, TruncatedAtEveryBoundary) {
    InkFileContent content;
    content.fonts = {L"Tahoma", L"Arial"};
    content.paragraphs.push_back({"one", 1});
    content.paragraphs.push_back({"two2", 2});
    content.paragraphs.push_back({"three"});
    std::vector<size_t> ends;
    const std::string full = BuildPocketInkFile(content, &ends);
    std::printf("%8s %6s %6s\n", "cut at", "result", "paras");
    for (size_t i = 0; i < ends.size(); ++i) {
        for (size_t cut : {ends[i] - 1, ends[i]}) {
            if (cut >= full.size()) continue;
            SCOPED_TRACE(cut);
            RtfDocPtr doc;
            Messages().clear();
            const int32_t result = Load(Write(L"cut.pwi", full.substr(0, cut)), kTypePocketWordInk, &doc);
            const size_t paras = StoryTexts(&doc->body).size();
            std::printf("%8zu %6d %6zu\n", cut, result, paras);
            // Before the font records end the file is not read; after, the
            // records read whole stay (a record whose tail is cut included).
            const size_t fontsEnd = ends[2];
            if (cut < fontsEnd) {
                EXPECT_EQ(result, 0);
                continue;
            }
            EXPECT_EQ(result, 1);
            size_t whole = 0;
            for (size_t p = 0; p < 3; ++p)
                if (cut >= ends[7 + p * 3 + 1]) ++whole;  // header and text of record p
            EXPECT_EQ(paras, whole == 0 ? 1u : whole);  // an empty document keeps its first paragraph
        }
    }
}

}  // namespace
