// Character properties of Word 6/95 files, whose modifiers are one-byte
// numbers with the operands of that version: a file the writer wrote in
// that form gets a character page of its own, each word a run with the
// modifier bytes as the format describes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/compound_stream.h"
#include "dialogs/message_box.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/scratch_files.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/support/word_test_files.h"
#include "tests/wordimport/word_test_support.h"
#include "wordformat/word_fib_reader.h"

namespace {

struct Word6Run {
    const wchar_t* word;
    std::vector<uint8_t> grpprl;  // Word 6 numbers and operands
    int halfPoints;               // the size it shows at
    uint16_t underline;           // attrFlags & 0x70
    int raise;                    // off the baseline, 1/1200 inch
};

}  // namespace

// Size: sprmCHps (99, a 16-bit operand although the format's table says a
// byte), sprmCSizePos (95: size byte, flags, position), sprmCHpsInc1 (106:
// a length byte of 2 and a signed step added to the size); underline:
// sprmCKul (94: 1 single, 2 words only, 3 double, 4 dotted, 6 thick, the
// last two shown as single); sprmCHpsPos (101) raises by its half-points.
TEST(Word6Characters, SizeUnderlineAndPositionModifiers) {
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    const std::vector<Word6Run> runs = {
        {L"Plain", {}, 20, 0, 0},
        {L"Eight", {99, 16, 0}, 16, 0, 0},
        {L"Seventy", {99, 144, 0}, 144, 0, 0},
        {L"Single", {94, 1}, 20, 0x10, 0},
        {L"Wordsonly", {94, 2}, 20, 0x20, 0},
        {L"Double", {94, 3}, 20, 0x50, 0},
        {L"Dotted", {94, 4}, 20, 0x10, 0},
        {L"Thick", {94, 6}, 20, 0x10, 0},
        {L"Sized", {95, 28, 0, 128}, 28, 0, 0},
        {L"Grown", {99, 24, 0, 106, 2, 4, 0}, 28, 0, 0},
        {L"Shrunk", {106, 2, 0xFC, 0xFF}, 16, 0, 0},
        {L"Underbig", {99, 48, 0, 94, 3}, 48, 0x50, 0},
        {L"Raised", {101, 6, 0}, 20, 0, 50},
        {L"Lowered", {99, 36, 0, 101, 0xF4, 0xFF}, 36, 0, -100},
    };
    std::wstring text;
    for (const Word6Run& r : runs) text += std::wstring(r.word) + L" ";
    text.pop_back();
    OwnedDocument made(NewDocument(nullptr, 0));
    ASSERT_NE(nullptr, AppendTestParagraph(made.get(), &made->body, Units(text.c_str())));
    const std::wstring written = scratch.File(L"written.doc"), file = scratch.File(L"word6.doc");
    ASSERT_EQ(1, WriteWordFile(made.get(), written, 13));

    // The writer's one character page: where it stands and where the text starts.
    uint32_t pageAt = 0, textFc = 0, endFc = 0;
    {
        WordTestFile w;
        ASSERT_EQ(1, w.Open(written)) << w.failure;
        ASSERT_LT(w.version, 8);
        const uint32_t plc = w.fib->GetTableOffset(kFibPlcfBteChpx);
        ASSERT_EQ(10u, w.fib->GetTableLength(kFibPlcfBteChpx));  // two FCs and a 16-bit page number
        uint8_t bte[10];
        ASSERT_EQ(plc, uint32_t(w.table->Seek(int32_t(plc), 0)));
        ASSERT_EQ(10u, w.table->Read(bte, 10));
        pageAt = uint32_t(bte[8] | bte[9] << 8) * 512;
        uint8_t fcs[8];
        ASSERT_EQ(pageAt, uint32_t(w.document->Seek(int32_t(pageAt), 0)));
        ASSERT_EQ(8u, w.document->Read(fcs, 8));
        textFc = uint32_t(fcs[0] | fcs[1] << 8 | fcs[2] << 16 | fcs[3] << 24);
        endFc = uint32_t(bte[4] | bte[5] << 8 | bte[6] << 16 | bte[7] << 24);
        ASSERT_GT(endFc, textFc + text.size());
    }
    // A page of a run per word (the space after a word in its run), the
    // modifiers stored from the page's end down.
    std::vector<uint8_t> page(512, 0);
    const uint32_t count = uint32_t(runs.size()) + 1;  // the paragraph mark's run last
    // The new document's empty first paragraph comes first.
    uint32_t below = 510, at = uint32_t(BodyText(made.get()).find(text));
    auto putFc = [&page](uint32_t r, uint32_t fc) {
        for (uint32_t i = 0; i < 4; ++i) page[4 * r + i] = uint8_t(fc >> (8 * i));
    };
    for (uint32_t r = 0; r < runs.size(); ++r) {
        putFc(r, textFc + at);
        at += uint32_t(wcslen(runs[r].word)) + 1;
        PutCharacterPageModifiers(page, count, r, runs[r].grpprl, &below);
    }
    putFc(uint32_t(runs.size()), textFc + at - 1);
    putFc(count, endFc);
    page[511] = uint8_t(count);
    ASSERT_TRUE(WriteDamagedWordCopy(written, file, {{L"WordDocument", pageAt, page}}));

    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(file, &result);
    ASSERT_EQ(1, result);
    EXPECT_NE(std::wstring::npos, BodyText(doc.get()).find(text + L"\n"));
    for (const Word6Run& r : runs) {
        SCOPED_TRACE(testing::Message() << NarrowForLog(r.word));
        CharFormat f{};
        ASSERT_TRUE(FormatOfWord(doc.get(), r.word, &f));
        EXPECT_NEAR(r.halfPoints * 25 / 3.0, f.westernSize, 1.0);
        EXPECT_EQ(r.underline, f.attrFlags & 0x70);
        EXPECT_EQ(r.raise, GetBaselineOffset(doc.get(), FindOrAddCharFormat(doc.get(), &f, 0)));
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// A fast-saved file's piece modifiers apply a character style as the run's
// own modifiers do, over the paragraph's style: word6-fast-saved-character-style
// holds a subtitle (italic, not bold, 14 pt) whose end stands in a piece
// of its own whose modifiers give it the style "Strong Red" (bold against
// the paragraph's style, red).
TEST(Word6Characters, APiecesCharacterStyleStandsOverTheParagraphsStyle) {
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(TestDataPath(L"readers\\word6-fast-saved-character-style.doc"), &result);
    ASSERT_EQ(1, result);
    EXPECT_NE(std::wstring::npos, BodyText(doc.get()).find(L"Subtitle start stays, styled end moves\n"));
    const struct {
        const wchar_t* word;
        bool bold;
        int colour;  // 0 automatic, 5 red
    } words[] = {{L"Subtitle", false, 0}, {L"stays", false, 0}, {L"styled", true, 5}, {L"moves", true, 5}};
    for (const auto& w : words) {
        SCOPED_TRACE(testing::Message() << NarrowForLog(w.word));
        CharFormat f{};
        ASSERT_TRUE(FormatOfWord(doc.get(), w.word, &f));
        EXPECT_EQ(w.bold ? 7 : 4, f.attrFlags & 0x0F);
        EXPECT_EQ(0x80, f.attrFlags & 0x80) << "the subtitle's italic";
        EXPECT_EQ(w.colour, f.textColour);
        EXPECT_NEAR(28 * 25 / 3.0, f.westernSize, 1.0);
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}
