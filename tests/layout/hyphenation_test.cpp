// The hyphenation engine with the dictionaries the build puts beside the
// test programs (English as useng.hyn, German as deutsch.hyn).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "layout/hyphenation_engine.h"
#include "services/language_table.h"
#include "services/program_folders.h"
#include "tests/support/test_paths.h"

namespace {

// Builds one quoted, comma-separated record of the language table, ending in CR LF. The caller
// chooses the name, the id and the hyphenation file; the other names and numbers are fixed filler,
// followed by seven day pairs and twelve month pairs.
std::string LanguageLine(const char* name, const char* id, const char* hyphenation) {
    std::string line = std::string("\"") + name + "\",\"" + id + "\",\"_us.dwr\",\"_en.hlp\",\"" + hyphenation +
                       "\",\"x.dcn\",\"x.udc\",\"x.thn\",\"45\",\"3\"";
    for (int d = 0; d < 7; ++d) line += ",\"Day\",\"D\"";
    for (int m = 0; m < 12; ++m) line += ",\"Month\",\"M\"";
    return line + "\r\n";
}

class Hyphenation : public ::testing::Test {
protected:
    void SetUp() override {
        SetModuleFileName(nullptr);
        const std::wstring path = folder.File(L"language.cfn");
        std::ofstream out(path.c_str(), std::ios::binary);
        // The table holds just 0x0409 and 0x0407. Tests that ask for 1036 (0x040C) depend on its
        // having no record here.
        out << LanguageLine("English (US)", "0x0409", "useng.hyp") << LanguageLine("Deutsch", "0x0407", "deutsch.hyp");
        // The stream lives until SetUp returns, so it is closed by hand: otherwise the records
        // could still sit in its buffer when the table is read.
        out.close();
        ReadLanguageTableFrom(path.c_str());
    }
    // These calls take no object, so what they release outlives the fixture. Without them, cached
    // answers or an open dictionary could carry over into the next test and upset its call counts.
    void TearDown() override {
        CloseHyphenationEngine();
        FreeHyphenationCache();
        FreeLanguageTable();
    }
    ScratchFolder folder;
};

// Adds a backslash when the folder lacks one, then asks for the file's attributes; a missing file
// yields INVALID_FILE_ATTRIBUTES and so false.
bool DictionaryBesideProgram(const wchar_t* name) {
    std::wstring path = GetProgramFolder(kFolderProgram);
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return GetFileAttributesW((path + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

TEST_F(Hyphenation, TheBuildPutsTheDictionariesBesideTheLanguageFile) {
    EXPECT_TRUE(DictionaryBesideProgram(L"qlv_us.dwr"));
    EXPECT_TRUE(DictionaryBesideProgram(L"useng.hyn"));
    EXPECT_TRUE(DictionaryBesideProgram(L"deutsch.hyn"));
}

// max is the largest number of letters that may stand before the break, and the answer is the last
// allowed break within it, or 0 for none. With breaks after 2 and 6 letters, a max of 10 gives 6
// and a max of 5 gives 2.
TEST_F(Hyphenation, EnglishWordsFromTheRealDictionary) {
    struct Case {
        const wchar_t* word;
        int max;
        int expected;
    } cases[] = {
        {L"hyphenation", 10, 6},  // hy-phen-ation
        {L"hyphenation", 5, 2},
        {L"hyphenation", 1, 0},   // below the dictionary's left minimum
        {L"Hyphenation", 10, 6},  // folded to small letters
        {L"computer", 8, 3},      // com-puter
        {L"cat", 3, 0},
        {L"caf\u00e9", 4, 0},     // a byte the dictionary's encoding cannot take
    };
    std::printf("%-14s %4s %7s\n", "word", "max", "answer");
    for (const Case& c : cases) {
        const int got = HyphenateWord(c.word, c.max, 0x0409);
        std::printf("%-14ls %4d %7d\n", c.word, c.max, got);
        EXPECT_EQ(got, c.expected) << c.word << " " << c.max;
    }
    // The same question again is answered from the cache.
    const int before = GetHyphenationEngineCalls();
    EXPECT_EQ(HyphenateWord(L"hyphenation", 10, 0x0409), 6);
    EXPECT_EQ(HyphenateWord(L"hyphenation", 10, 0x0409), 6);
    EXPECT_EQ(GetHyphenationEngineCalls(), before);
    // The answer is again 6, yet the engine is called: max is part of what the cache matches, not
    // the word alone.
    EXPECT_EQ(HyphenateWord(L"hyphenation", 9, 0x0409), 6);
    EXPECT_EQ(GetHyphenationEngineCalls(), before + 1);
    std::printf("engine calls: %d for %d questions\n", GetHyphenationEngineCalls(), int(std::size(cases)) + 3);
}

TEST_F(Hyphenation, GermanExceptionsAndTheGermanDictionary) {
    const int before = GetHyphenationEngineCalls();
    struct Case {
        const wchar_t* word;
        int max;
        int expected;
    } exceptions[] = {
        {L"Diagramme", 5, 3}, {L"Diagramme", 2, 0}, {L"erblickte", 8, 7}, {L"erblickte", 6, 2},
        {L"g\u00fctigst", 3, 2}, {L"papierenen", 6, 5}, {L"Windows", 4, 3}, {L"Window", 2, 0},
    };
    // 1031 is 0x0407, the German record. The pairs with two limits show the choice among breaks:
    // "erblickte" gives 7 within 8 letters, but falls back to 2 within 6.
    for (const Case& c : exceptions) {
        EXPECT_EQ(HyphenateWord(c.word, c.max, 1031), c.expected) << c.word << " " << c.max;
    }
    EXPECT_EQ(GetHyphenationEngineCalls(), before);  // answered without the dictionary
    // An ordinary word goes to the German patterns: Silbentrennung.
    const int point = HyphenateWord(L"Silbentrennung", 13, 1031);
    std::printf("Silbentrennung, max 13: %d\n", point);
    // A range is checked, not one fixed point: at least two letters before the break and, as the
    // word has 14, at least three after it.
    EXPECT_GT(point, 1);
    EXPECT_LE(point, 11);
    EXPECT_EQ(GetHyphenationEngineCalls(), before + 1);
}

TEST_F(Hyphenation, ALanguageWithoutDictionaryAnswersZeroThenNone) {
    EXPECT_EQ(HyphenateWord(L"hyphenation", 10, 1024), -1);
    // The first question for the language gives 0 and later ones -1. Max changes from 10 to 9 to 8
    // so that no question repeats an earlier one, which the cache could answer.
    EXPECT_EQ(HyphenateWord(L"bonjourmonde", 10, 1036), 0);
    EXPECT_EQ(HyphenateWord(L"bonjourmonde", 9, 1036), -1);
    // Its missing dictionary leaves nothing behind for the next language.
    EXPECT_EQ(HyphenateWord(L"computer", 8, 0x0409), 3);
    // Still -1 after English was used in between: changing language does not clear the
    // no-dictionary state, whereas closing the engine does.
    EXPECT_EQ(HyphenateWord(L"bonjourmonde", 8, 1036), -1);
    EXPECT_EQ(CloseHyphenationEngine(), 0);
}

TEST_F(Hyphenation, CloseClearsTheNoDictionaryState) {
    EXPECT_EQ(HyphenateWord(L"bonjourmonde", 10, 1036), 0);
    EXPECT_EQ(CloseHyphenationEngine(), 1);  // nothing was open
    EXPECT_EQ(CloseHyphenationEngine(), 0);  // and the state is gone
    EXPECT_EQ(HyphenateWord(L"computer", 8, 0x0409), 3);
}
