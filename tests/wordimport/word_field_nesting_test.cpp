// Fields through the whole text walk: an IF inside an ASK adds nothing,
// fields nested deeper than the recorded levels still close, and a field
// whose converter has nothing to give keeps its stored result.
// No corpus file has such fields: poi_simple's one 8-bit paragraph (47
// characters at 1024 of its main stream, one character run) is rewritten
// with the field characters marked special, and a field plex is appended
// to its table stream.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/wordimport/word_test_support.h"
#include "wordimport/word_import_entry.h"

namespace {

constexpr uint32_t kTextAt = 1024, kTextChars = 47;
constexpr uint32_t kCharacterPage = 1536;  // the one character FKP
constexpr uint32_t kTableEnd = 4096;
constexpr uint32_t kFieldPair = 154 + 16 * 8;  // PlcfFldMom

// The paragraph's text (padded with dots) and the field kind of each field
// begin in order.
std::vector<WordStreamPatch> FieldPatches(std::string text, const std::vector<uint8_t>& kinds) {
    text.resize(kTextChars, '.');
    // One character run per character; the field characters are special.
    std::vector<uint8_t> page(512, 0);
    const uint32_t runs = kTextChars + 1;
    for (uint32_t i = 0; i <= runs; ++i) {
        const uint32_t fc = kTextAt + i;
        for (int b = 0; b < 4; ++b) page[4 * i + b] = uint8_t(fc >> (8 * b));
    }
    const uint32_t chpx = 496;
    page[chpx] = 3;
    page[chpx + 1] = 0x55;  // sprmCFSpec
    page[chpx + 2] = 0x08;
    page[chpx + 3] = 1;
    for (uint32_t i = 0; i < kTextChars; ++i) {
        const char c = text[i];
        page[4 * (runs + 1) + i] = (c == 0x13 || c == 0x14 || c == 0x15) ? uint8_t(chpx / 2) : 0;
    }
    page[511] = uint8_t(runs);
    // The field plex: the CP of every field character, then its descriptor.
    std::vector<uint32_t> cps;
    std::vector<uint8_t> flds;
    size_t kind = 0;
    for (uint32_t i = 0; i < kTextChars; ++i) {
        const char c = text[i];
        if (c != 0x13 && c != 0x14 && c != 0x15) continue;
        cps.push_back(i);
        flds.push_back(uint8_t(c));
        flds.push_back(c == 0x13 && kind < kinds.size() ? kinds[kind++] : 0);
    }
    cps.push_back(kTextChars + 1);
    std::vector<uint8_t> plc;
    for (uint32_t cp : cps) {
        const std::vector<uint8_t> b = WordLe32(cp);
        plc.insert(plc.end(), b.begin(), b.end());
    }
    plc.insert(plc.end(), flds.begin(), flds.end());
    std::vector<uint8_t> pair = WordLe32(kTableEnd);
    const std::vector<uint8_t> length = WordLe32(uint32_t(plc.size()));
    pair.insert(pair.end(), length.begin(), length.end());
    return {{L"WordDocument", kTextAt, std::vector<uint8_t>(text.begin(), text.end())},
            {L"WordDocument", kCharacterPage, page},
            {L"WordDocument", kFieldPair, pair},
            {L"1Table", kTableEnd, plc}};
}

}  // namespace

TEST(WordFieldNesting, IfInsideAskAndDeepNesting) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    constexpr uint8_t kIf = 7, kAsk = 38, kQuote = 35;
    const std::string tail = "tail";
    struct Case {
        const char* name;
        std::string text;
        std::vector<uint8_t> kinds;
        std::string shown;  // before the padding
    };
    const Case cases[] = {
        {"IF shows its stored result", "\x13IF 1 = 1 \"y\" \x14y\x15" + tail, {kIf}, "y" + tail},
        {"IF inside ASK adds nothing", "\x13" "ASK q \x13IF 1 \x14y\x15 \x14" "a\x15" + tail, {kAsk, kIf}, tail},
        // Levels past the recorded ones are counted, and all of them close:
        // the innermost result shows, as nested results do, and so does
        // the text after the last end.
        {"20 nested levels", std::string(20, '\x13') + "\x14r\x15" + std::string(19, '\x15') + tail,
         std::vector<uint8_t>(20, kQuote), "r" + tail},
        {"a separator and end without their begin", "\x14\x15" + tail, {}, tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = scratch.File(L"fields.doc");
        ASSERT_TRUE(WriteDamagedWordCopy(WordCorpusFile(L"doc/poi_simple.doc"), file, FieldPatches(c.text, c.kinds)));
        OwnedDocument doc(NewDocument(nullptr, 0));
        ASSERT_EQ(0, ImportWordDocument(doc.get(), file.c_str(), nullptr));
        ASSERT_NE(nullptr, doc->body.first);
        std::wstring expected(c.shown.begin(), c.shown.end());
        expected += std::wstring(kTextChars - (c.text.size() < kTextChars ? c.text.size() : kTextChars), L'.');
        EXPECT_EQ(expected, ShownText(doc->body.first));
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// A summary field of a file that holds no summary at all (no associated
// strings, and a property set without its summary section) keeps its
// stored result as text instead of vanishing.
TEST(WordFieldNesting, SummaryFieldWithoutASummaryShowsItsStoredResult) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    constexpr uint8_t kTitle = 15, kAuthor = 17;
    const std::string text = "\x13TITLE \x14Stored\x15-\x13" "AUTHOR \x14Me\x15";
    std::vector<WordStreamPatch> patches = FieldPatches(text, {kTitle, kAuthor});
    patches.push_back({L"WordDocument", 154 + 32 * 8 + 4, WordLe32(0)});  // lcbSttbfAssoc
    patches.push_back({L"\x05SummaryInformation", 28, std::vector<uint8_t>(16, 0)});  // the section's id
    const std::wstring file = scratch.File(L"title.doc");
    ASSERT_TRUE(WriteDamagedWordCopy(WordCorpusFile(L"doc/poi_simple.doc"), file, patches));
    OwnedDocument doc(NewDocument(nullptr, 0));
    ASSERT_EQ(0, ImportWordDocument(doc.get(), file.c_str(), nullptr));
    ASSERT_NE(nullptr, doc->body.first);
    EXPECT_EQ(L"Stored-Me" + std::wstring(kTextChars - text.size(), L'.'), ShownText(doc->body.first));
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}
