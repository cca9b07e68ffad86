// Damaged Word files with huge counts: 10,000 nested field begins and
// 100,000 bookmarks are read without a hang, and the text around them
// stays. Both are made from poi_simple: its one piece (CPs in the Clx at
// 367 of its table stream, the piece's stream offset at 377) is moved to a
// longer text appended to its main stream, its one character and paragraph
// page and their bin tables are widened to cover it, and the plexes are
// appended to the table stream.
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

constexpr uint32_t kStreamEnd = 4096;  // both streams' sizes
constexpr uint32_t kPairs = 154;

void Put(std::vector<WordStreamPatch>* patches, const wchar_t* stream, uint32_t at, uint32_t value) {
    patches->push_back({stream, at, WordLe32(value)});
}

// poi_simple with `text` (8-bit, a paragraph mark added) as its only text,
// every character marked special when `special`.
std::vector<WordStreamPatch> LongText(const std::string& text, bool special) {
    return SimpleDocumentText(text + "\r", {{0, special ? std::vector<uint8_t>{0x55, 0x08, 1} : std::vector<uint8_t>{}}});
}

// A plex appended to the table stream at `at`, named by FIB pair `pair`.
void AppendPlex(std::vector<WordStreamPatch>* p, int pair, uint32_t at, const std::vector<uint8_t>& plex) {
    p->push_back({L"1Table", at, plex});
    Put(p, L"WordDocument", kPairs + uint32_t(pair) * 8, at);
    Put(p, L"WordDocument", kPairs + uint32_t(pair) * 8 + 4, uint32_t(plex.size()));
}

void Append(std::vector<uint8_t>* out, const std::vector<uint8_t>& bytes) {
    out->insert(out->end(), bytes.begin(), bytes.end());
}

}  // namespace

TEST(WordDamageCounts, HugeCountsAreBounded) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);

    // 10,000 field begins, each opening a level inside the one before.
    constexpr uint32_t kBegins = 10000;
    std::vector<WordStreamPatch> nested = LongText(std::string(kBegins, '\x13') + "tail", true);
    std::vector<uint8_t> fields;
    for (uint32_t cp = 0; cp <= kBegins; ++cp) Append(&fields, WordLe32(cp));
    for (uint32_t i = 0; i < kBegins; ++i) Append(&fields, {0x13, 35});
    AppendPlex(&nested, 16, kStreamEnd, fields);

    // 5,000 levels opened and closed again: the text after them shows.
    std::vector<WordStreamPatch> closed = LongText(std::string(5000, '\x13') + std::string(5000, '\x15') + "tail", true);
    std::vector<uint8_t> pairs;
    for (uint32_t cp = 0; cp <= 10000; ++cp) Append(&pairs, WordLe32(cp));
    for (uint32_t i = 0; i < 10000; ++i) Append(&pairs, {uint8_t(i < 5000 ? 0x13 : 0x15), uint8_t(i < 5000 ? 35 : 0)});
    AppendPlex(&closed, 16, kStreamEnd, pairs);

    // 100,000 bookmarks starting in the text of the plain paragraph.
    constexpr uint32_t kBookmarks = 100000;
    const std::string plain = "Bookmarks everywhere in this paragraph.";
    std::vector<WordStreamPatch> marks = LongText(plain, false);
    std::vector<uint8_t> starts, ends, names = {0xFF, 0xFF};
    for (uint32_t i = 0; i < kBookmarks; ++i) Append(&starts, WordLe32(i * uint32_t(plain.size()) / kBookmarks));
    Append(&starts, WordLe32(uint32_t(plain.size()) + 1));
    for (uint32_t i = 0; i < kBookmarks; ++i) Append(&starts, WordLe32(i));
    for (uint32_t i = 0; i < kBookmarks; ++i) Append(&ends, WordLe32(uint32_t(plain.size())));
    Append(&ends, WordLe32(uint32_t(plain.size()) + 1));
    Append(&names, WordLe16(uint16_t(kBookmarks & 0xFFFF)));  // the count does not fit: it wraps
    Append(&names, WordLe16(0));
    for (uint32_t i = 0; i < kBookmarks; ++i) {
        const std::wstring name = L"b" + std::to_wstring(i);
        Append(&names, WordLe16(uint16_t(name.size())));
        for (wchar_t c : name) Append(&names, WordLe16(uint16_t(c)));
    }
    uint32_t at = kStreamEnd;
    AppendPlex(&marks, 22, at, starts);
    at += uint32_t(starts.size());
    AppendPlex(&marks, 23, at, ends);
    at += uint32_t(ends.size());
    AppendPlex(&marks, 21, at, names);

    struct Case {
        const char* name;
        const std::vector<WordStreamPatch>& patches;
        std::wstring text;  // the body's visible text
    };
    const Case cases[] = {
        {"10,000 nested field begins", nested, L""},
        {"5,000 levels closed again", closed, L"tail"},
        {"100,000 bookmarks", marks, std::wstring(plain.begin(), plain.end())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = scratch.File(L"counts.doc");
        ASSERT_TRUE(WriteDamagedWordCopy(WordCorpusFile(L"doc/poi_simple.doc"), file, c.patches));
        OwnedDocument doc(NewDocument(nullptr, 0));
        ASSERT_EQ(0, ImportWordDocument(doc.get(), file.c_str(), nullptr));  // a hang fails by the timeout
        std::wstring text;
        for (Paragraph* p = doc->body.first; p && p->next; p = p->next) text += VisibleText(p);
        EXPECT_EQ(c.text, text);
        if (&c.patches == &marks) {
            // Bookmarks go in until their paragraph is full; the rest are dropped.
            EXPECT_GT(doc->bookmarkSequence, 2000);
        }
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// Double-byte 8-bit text: a run of Japanese text takes fewer UTF-16 units
// than the bytes it was read from, and the walk goes on after those bytes:
// no character is read twice and the text after the run follows once.
TEST(WordDamageCounts, DoubleByteRunAdvancesByItsBytes) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    // Hiragana a, i, u in code page 932, then two plain letters.
    std::vector<WordStreamPatch> patches = LongText("\x82\xA0\x82\xA2\x82\xA4XY", false);
    // The run's language is Japanese: sprmCRgLid0 0x0411 in the character page.
    for (WordStreamPatch& p : patches)
        if (p.offset == 3 * 512) {
            p.bytes[8] = 248;
            p.bytes[496] = 4;
            p.bytes[497] = 0x6D;
            p.bytes[498] = 0x48;
            p.bytes[499] = 0x11;
            p.bytes[500] = 0x04;
        }
    const std::wstring file = scratch.File(L"dbcs.doc");
    ASSERT_TRUE(WriteDamagedWordCopy(WordCorpusFile(L"doc/poi_simple.doc"), file, patches));
    OwnedDocument doc(NewDocument(nullptr, 0));
    ASSERT_EQ(0, ImportWordDocument(doc.get(), file.c_str(), nullptr));
    std::wstring text;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) text += VisibleText(p);
    EXPECT_EQ(std::wstring(L"\x3042\x3044\x3046XY"), text);
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}
