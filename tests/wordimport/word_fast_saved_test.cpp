// Word files made to the format's rules in ways the writer never writes.
// Fast-saved files: the text stands in pieces out of stream order, with
// property blocks ahead of the piece table that the pieces' modifiers
// name by number. Made from poi_simple (its Clx at 362 of the table
// stream, named by the FIB at 418): the text is appended to the main
// stream, and a new Clx to the table stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/compound_stream.h"
#include "dialogs/message_box.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/scratch_files.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/support/word_test_files.h"
#include "tests/wordimport/word_test_support.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_import_entry.h"

namespace {

constexpr uint32_t kStreamEnd = 4096;  // both streams' sizes in poi_simple
constexpr uint32_t kClxPairAt = 418;

void Append(std::vector<uint8_t>* out, const std::vector<uint8_t>& bytes) {
    out->insert(out->end(), bytes.begin(), bytes.end());
}

struct Piece {
    uint32_t cpEnd;     // the piece's last CP + 1
    uint32_t textAt;    // where its characters stand in the appended text
    uint16_t modifier;  // its Prm
};

// A Clx of `blocks` property blocks, block k setting the size to 16 + k % 40
// half points and bold on, then the piece table.
std::vector<uint8_t> FastSavedClx(uint32_t blocks, const std::vector<Piece>& pieces) {
    std::vector<uint8_t> clx;
    for (uint32_t k = 0; k < blocks; ++k) {
        clx.push_back(0x01);
        Append(&clx, WordLe16(7));
        Append(&clx, {0x35, 0x08, 0x01});  // sprmCFBold
        Append(&clx, {0x43, 0x4A});        // sprmCHps
        Append(&clx, WordLe16(uint16_t(16 + k % 40)));
    }
    std::vector<uint8_t> plex;
    Append(&plex, WordLe32(0));
    for (const Piece& p : pieces) Append(&plex, WordLe32(p.cpEnd));
    for (const Piece& p : pieces) {
        Append(&plex, WordLe16(0));
        Append(&plex, WordLe32(0x40000000 | (kStreamEnd + p.textAt) * 2));  // 8-bit text
        Append(&plex, WordLe16(p.modifier));
    }
    clx.push_back(0x02);
    Append(&clx, WordLe32(uint32_t(plex.size())));
    Append(&clx, plex);
    return clx;
}

uint16_t BlockModifier(uint32_t block) { return uint16_t(block << 1 | 1); }

}  // namespace

// The pieces read in their CP order wherever their text stands, each with
// the property block it names, however many blocks come first.
TEST(WordFastSaved, PiecesOutOfOrderAfterManyPropertyBlocks) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    const std::wstring source = WordCorpusFile(L"doc/poi_simple.doc");
    WordTestFile original;
    ASSERT_EQ(1, original.Open(source)) << original.failure;
    const uint16_t flags = uint16_t(original.fib->flags | kFibComplex);

    // The stream holds "second half." before "first half, "; the pieces
    // put them the other way round.
    const std::string stored = "second half.first half, \r";
    for (uint32_t blocks : {3u, 300u, 2000u}) {
        SCOPED_TRACE(blocks);
        std::vector<WordStreamPatch> patches = SimpleDocumentText(stored, {{0, {}}});
        const uint32_t named = blocks - 2;
        const std::vector<uint8_t> clx =
            FastSavedClx(blocks, {{12, 12, 0}, {24, 0, BlockModifier(named)}, {25, 24, 0}});
        patches.push_back({L"1Table", kStreamEnd, clx});
        patches.push_back({L"WordDocument", kClxPairAt, WordLe32(kStreamEnd)});
        patches.push_back({L"WordDocument", kClxPairAt + 4, WordLe32(uint32_t(clx.size()))});
        patches.push_back({L"WordDocument", 10, WordLe16(flags)});
        const std::wstring file = scratch.File(L"fast.doc");
        ASSERT_TRUE(WriteDamagedWordCopy(source, file, patches));

        OwnedDocument doc(NewDocument(nullptr, 0));
        ASSERT_EQ(0, ImportWordDocument(doc.get(), file.c_str(), nullptr));
        EXPECT_EQ(L"first half, second half.\n", BodyText(doc.get()));
        CharFormat first{}, second{};
        ASSERT_TRUE(FormatOfWord(doc.get(), L"first", &first));
        ASSERT_TRUE(FormatOfWord(doc.get(), L"second", &second));
        EXPECT_NE(7, first.attrFlags & kCharWeightBits);
        EXPECT_EQ(7, second.attrFlags & kCharWeightBits);
        const int halfPoints = 16 + int(named % 40);
        EXPECT_NEAR(halfPoints * 25 / 3.0, second.westernSize, 1.0);
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// A section's properties that start with its page size and margins give
// the section that page, whatever follows them, in both Word versions: the
// section descriptor of a file the writer wrote is pointed at such
// properties appended to its main stream.
TEST(WordFastSaved, SectionPropertiesThatStartWithThePageSize) {
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    OwnedDocument made(NewDocument(nullptr, 0));
    ASSERT_NE(nullptr, AppendTestParagraph(made.get(), &made->body, Units(L"A5 page.")));
    // A5: 8391 x 11906 twips, margins 567 left and right, 850 top and bottom;
    // Word 97 codes and the Word 6/95 numbers.
    struct Sprm {
        uint16_t code;
        uint8_t number;
        uint16_t value;
    };
    const std::vector<Sprm> page = {{0xB01F, 164, 8391}, {0xB020, 165, 11906}, {0xB021, 166, 567},
                                    {0xB022, 167, 567},  {0x9023, 168, 850},   {0x9024, 169, 850}};
    std::vector<Sprm> withMore = page;
    withMore.push_back({0xB017, 156, 400});  // the header's distance
    for (int type : {2, 13}) {
        for (const std::vector<Sprm>* sprms : {&page, static_cast<const std::vector<Sprm>*>(&withMore)}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", " << sprms->size() << " modifiers");
            const std::wstring written = scratch.File(L"written.doc"), file = scratch.File(L"a5.doc");
            ASSERT_EQ(1, WriteWordFile(made.get(), written, type));
            std::vector<uint8_t> sepx(2);
            for (const Sprm& m : *sprms) {
                if (type == 2) Append(&sepx, WordLe16(m.code));
                else sepx.push_back(m.number);
                Append(&sepx, WordLe16(m.value));
            }
            sepx[0] = uint8_t(sepx.size() - 2);
            uint32_t sed = 0, sepxAt = 0;
            {
                WordTestFile w;
                ASSERT_EQ(1, w.Open(written)) << w.failure;
                ASSERT_EQ(20u, w.fib->GetTableLength(kFibPlcfSed));  // one section
                sed = w.fib->GetTableOffset(kFibPlcfSed);
                sepxAt = (w.document->GetSize() + 511) / 512 * 512;
            }
            const wchar_t* table = type == 2 ? L"1Table" : L"WordDocument";
            ASSERT_TRUE(WriteDamagedWordCopy(written, file, {{L"WordDocument", sepxAt, sepx}, {table, sed + 8 + 2, WordLe32(sepxAt)}}));
            int32_t result = 0;
            OwnedDocument doc = LoadAsWord(file, &result);
            ASSERT_EQ(1, result);
            ASSERT_NE(std::wstring::npos, BodyText(doc.get()).find(L"A5 page.\n"));
            const Section& s = doc->sections.items[doc->body.first->section];
            EXPECT_EQ(6993, s.pageWidth);  // document units, 1200 an inch
            EXPECT_EQ(9922, s.pageHeight);
            EXPECT_EQ(473, s.marginLeft);
            EXPECT_EQ(473, s.marginRight);
            EXPECT_EQ(708, s.marginTop);
            EXPECT_EQ(708, s.marginBottom);
        }
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

namespace {

void PutPlex(std::vector<WordStreamPatch>* p, int pair, uint32_t at, const std::vector<uint8_t>& plex) {
    p->push_back({L"1Table", at, plex});
    p->push_back({L"WordDocument", 154 + uint32_t(pair) * 8, WordLe32(at)});
    p->push_back({L"WordDocument", 154 + uint32_t(pair) * 8 + 4, WordLe32(uint32_t(plex.size()))});
}

std::wstring FrameStoryText(const Story* story) {
    std::wstring text;
    for (const Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next) text += VisibleText(p);
    return text;
}

}  // namespace

// A text box whose anchor stands in the result of a SHAPE field stands in
// the line with its text. Made from poi_simple: the main text holds the
// field, the text-box document the box's story; the field, shape-anchor
// and text-box plexes are appended to the table stream.
TEST(WordFastSaved, TextBoxOfAShapeFieldShowsItsText) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    // CPs: 7 field begin, 14 separator, 15 the anchor, 16 field end; the
    // main text ends at 24, the box's story "Box text\r" follows, then the
    // text-box document's closing mark.
    const std::string main = std::string("Before \x13SHAPE \x14\x08\x15 after\r", 24);
    const std::string text = main + "Box text\r" + "\r";
    const std::vector<uint8_t> special = {0x55, 0x08, 1};  // sprmCFSpec
    std::vector<WordStreamPatch> p = SimpleDocumentText(text, {{0, {}}, {7, special}, {8, {}}, {14, special}, {17, {}}});
    p.push_back({L"WordDocument", 76, WordLe32(24)});   // ccpText
    p.push_back({L"WordDocument", 100, WordLe32(10)});  // ccpTxbx
    uint32_t at = kStreamEnd;
    std::vector<uint8_t> fields;
    for (uint32_t cp : {7u, 14u, 16u, 24u}) Append(&fields, WordLe32(cp));
    Append(&fields, {0x13, 95, 0x14, 0xFF, 0x15, 0x80});
    PutPlex(&p, kFibPlcfFldMom, at, fields);
    at += uint32_t(fields.size());
    constexpr int32_t kSpid = 1025;
    std::vector<uint8_t> anchors;
    for (uint32_t cp : {15u, 24u}) Append(&anchors, WordLe32(cp));
    for (int32_t v : {kSpid, 0, 0, 2880, 720}) Append(&anchors, WordLe32(uint32_t(v)));  // 2 in by 0.5 in
    Append(&anchors, WordLe16(0));
    Append(&anchors, WordLe32(0));
    PutPlex(&p, kFibPlcSpaMom, at, anchors);
    at += uint32_t(anchors.size());
    std::vector<uint8_t> boxes;
    for (uint32_t cp : {0u, 9u, 10u}) Append(&boxes, WordLe32(cp));
    for (int32_t lid : {kSpid, 0}) {
        Append(&boxes, WordLe32(1));
        Append(&boxes, WordLe32(0));
        Append(&boxes, WordLe16(lid ? 0 : 1));  // the closing entry is reusable
        Append(&boxes, WordLe32(0));
        Append(&boxes, WordLe32(uint32_t(lid)));
        Append(&boxes, WordLe32(0));
    }
    PutPlex(&p, kFibPlcftxbxTxt, at, boxes);
    const std::wstring file = scratch.File(L"shapefield.doc");
    ASSERT_TRUE(WriteDamagedWordCopy(WordCorpusFile(L"doc/poi_simple.doc"), file, p));

    OwnedDocument doc(NewDocument(nullptr, 0));
    ASSERT_EQ(0, ImportWordDocument(doc.get(), file.c_str(), nullptr));
    const FrameObject* box = nullptr;
    for (Paragraph* para = doc->body.first; para && para->next && !box; para = para->next)
        for (int i = 0; i + kObjectEscUnits <= para->length; i += std::max(1, EscapeUnitsAt(para->text, i)))
            if (para->text[i] == kEscObject) {
                const InlineObject* object = ObjectFromHandle(doc.get(), HandleAt(para->text + i + 2));
                if (object && object->type == kObjectFrame) box = static_cast<const FrameObject*>(object);
            }
    ASSERT_NE(nullptr, box) << "no text frame in the line";
    EXPECT_EQ(L"Box text", FrameStoryText(box->story));
    EXPECT_EQ(2400, box->width);  // 2 in
    EXPECT_EQ(600, box->height);
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}
