/*
 * Checks how the language table is read from language.cfn, and the fixed tables and conversions
 * for language ids. Line builds one entry of the file, the tests vary its separators, encoding and
 * damage, and ReadLanguageTableFrom fills the table that the lookups then use. The table and the
 * interface language belong to the process-wide record behind App(), so the fixture frees the
 * table after each test and the last test restores the language.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/application_record.h"
#include "services/language_ids.h"
#include "services/language_table.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {
// Builds a line of 48 quoted fields: ten for the language itself, seven pairs of day names and
// twelve pairs of month names. With an empty separator only the quotes divide most of them, and
// the reader has to accept that too.
std::string Line(const char* name, const char* id, const char* suffix, const char* separator = ",") {
    std::string line = std::string("\"") + name + "\"" + separator + "\"" + id + "\"" + separator + "\"" + suffix +
                       "\"" + separator + "\"_de.hlp\"\"deutsch.hyp\",\"d.dcn\",\"d.udc\",\"d.thn\",\"29\",\"7\"";
    const char* days[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    // The short form is the first two characters, so "Sonntag" gives "So".
    for (const char* d : days) line += std::string(separator) + "\"" + d + "\"" + separator + "\"" + std::string(d, 2) + "\"";
    for (int m = 1; m <= 12; ++m) line += std::string(separator) + "\"Monat" + std::to_string(m) + "\"" + separator + "\"M" + std::to_string(m) + "\"";
    return line;
}

class LanguageTable : public ::testing::Test {
protected:
    void TearDown() override { FreeLanguageTable(); }
    ScratchFolder folder;
};
}  // namespace

TEST_F(LanguageTable, BuiltInLineStandsInForAMissingFile) {
    ReadLanguageTableFrom(folder.File(L"language.cfn").c_str());
    ASSERT_EQ(1, App().languageCount);
    const LanguageRecord* r = GetLanguageRecord(0);
    EXPECT_STREQ(L"English (US)", r->name);
    EXPECT_EQ(1033, r->languageId);
    EXPECT_EQ(35, r->tableIndex);
    EXPECT_STREQ(L"_us.dwr", r->resourceSuffix);
    EXPECT_STREQ(L"_en", r->helpName);
    EXPECT_STREQ(L"useng.hyn", r->hyphenationFile);
    EXPECT_EQ(45, r->hyphenationNumber);
    EXPECT_STREQ(L"Saturday", r->dayNames[6].full);
    EXPECT_STREQ(L"Dec", r->monthNames[12].shortName);
    // Months count from 1 and entry 0 stays empty, while days count from 0 with Saturday at 6.
    EXPECT_STREQ(L"", r->monthNames[0].full);
    // An index past the end and an unknown id both fall back to the first record. Only
    // IsLanguageInTable tells that the id is missing, by answering -1.
    EXPECT_EQ(GetLanguageRecord(0), GetLanguageRecord(App().languageCount));
    EXPECT_EQ(GetLanguageRecord(0), FindLanguageRecord(1049));
    EXPECT_EQ(-1, IsLanguageInTable(1049));
}

// Files of every encoding and shape: the good lines are kept, the others
// skipped, and nothing is read past a line.
TEST_F(LanguageTable, FileLinesAndDamagedFiles) {
    std::string good = Line("Deutsch (DE)", "0x0407", "_de.dwr");
    std::string noCommas = Line("Deutsch (CH)", "0x0807", "_ch.dwr", "");
    std::string noPrefix = Line("Nine", "409", "_x.dwr");
    std::string tooLong = Line(std::string(200, 'N').c_str(), "0x0409", "_long_suffix_beyond_room.dwr");
    // A file that exists but has no usable line gives 0 languages. The built-in line, which gives
    // 1, stands in only when the file is missing.
    struct Case {
        const char* name;
        std::string bytes;
        int count;
    } cases[] = {
        {"two good lines", good + "\r\n" + noCommas + "\r\n", 2},
        {"no final line end", good + "\n" + noCommas, 2},
        {"UTF-8 mark", "\xEF\xBB\xBF" + good + "\r\n", 1},
        {"short line skipped", "\"only\",\"three\",\"fields\"\r\n" + good + "\r\n", 1},
        {"unclosed quote", good.substr(0, good.size() - 1) + "\r\n", 0},
        {"over-long line cut into pieces", std::string(3000, 'x') + "\r\n" + good + "\r\n", 1},
        {"field longer than its place", tooLong + "\r\n", 1},
        {"no prefix on the id", noPrefix + "\r\n", 1},
        {"empty file", "", 0},
    };
    for (const Case& c : cases) {
        std::wstring path = folder.File(L"language.cfn");
        WriteBytesFile(path, std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
        // Each read replaces the table of the one before, otherwise the counts would add up from
        // case to case.
        ReadLanguageTableFrom(path.c_str());
        EXPECT_EQ(c.count, App().languageCount) << c.name;
    }
    std::wstring path = folder.File(L"language.cfn");
    WriteBytesFile(path, std::vector<uint8_t>(tooLong.begin(), tooLong.end()));
    ReadLanguageTableFrom(path.c_str());
    // The 200-character name is cut to 63 and the 28-character suffix to 17, and the line is still
    // kept.
    EXPECT_EQ(63u, wcslen(GetLanguageRecord(0)->name));
    EXPECT_EQ(17u, wcslen(GetLanguageRecord(0)->resourceSuffix));

    std::string all = good + "\r\n" + noCommas + "\r\n" + noPrefix + "\r\n";
    WriteBytesFile(path, std::vector<uint8_t>(all.begin(), all.end()));
    ReadLanguageTableFrom(path.c_str());
    EXPECT_EQ(1031, FindLanguageRecord(1031)->languageId);
    EXPECT_EQ(2055, FindLanguageRecord(2055)->languageId);
    EXPECT_STREQ(L"Dienstag", GetDayNames(2055)[2].full);
    EXPECT_STREQ(L"Monat3", GetMonthNames(1031)[3].full);
    // Records keep the order of the file. The third line has the id "409" without a prefix, which
    // reads as 9.
    EXPECT_EQ(9, GetLanguageRecord(2)->languageId);
    // The line names "deutsch.hyp", but the record holds the name with the ending .hyn.
    EXPECT_STREQ(L"deutsch.hyn", FindLanguageRecord(1031)->hyphenationFile);

    // UTF-16 with its mark.
    std::wstring wide(good.begin(), good.end());
    std::vector<uint8_t> utf16 = {0xFF, 0xFE};
    for (wchar_t ch : wide + L"\r\n") {
        utf16.push_back(uint8_t(ch));
        utf16.push_back(uint8_t(ch >> 8));
    }
    WriteBytesFile(path, utf16);
    ReadLanguageTableFrom(path.c_str());
    EXPECT_EQ(1, App().languageCount);
    EXPECT_EQ(1031, GetLanguageRecord(0)->languageId);
}

TEST(LanguageIds, TablesAndNumbers) {
    EXPECT_EQ(1031, ParseHexNumber(L"0x0407"));
    // The first two characters are passed over as if they were "0x", so "409" leaves only the 9.
    EXPECT_EQ(9, ParseHexNumber(L"409"));
    EXPECT_EQ(0xAB, ParseHexNumber(L"#zzAbq"));
    EXPECT_EQ(950, GetCodePageOfLanguage(0x0404));
    EXPECT_EQ(1252, GetCodePageOfLanguage(0x0409));
    EXPECT_EQ(0, GetCodePageOfLanguage(0x0439));
    // Variants are folded into one id: 3081 gives 2057, and 1034 gives 3082. An id without a base
    // of its own, like 1041 here, gives 1024.
    EXPECT_EQ(2057, GetBaseLanguageId(3081));
    EXPECT_EQ(3082, GetBaseLanguageId(1034));
    EXPECT_EQ(1024, GetBaseLanguageId(1041));
    EXPECT_EQ(35, FindLanguageIdIndex(1033));
    // -32768 marks an unknown id, while GetLanguageIndex turns the same miss into the usable index
    // 0.
    EXPECT_EQ(-32768, FindLanguageIdIndex(1));
    EXPECT_EQ(0, GetLanguageIndex(1));
    // 236 is the last index of the table, and the one after it answers 0.
    EXPECT_EQ(1148, GetLanguageIdAt(236));
    EXPECT_EQ(0, GetLanguageIdAt(237));
    EXPECT_EQ(2057, GetLocalePrefixLanguage(L"en_UK.utf8"));
    EXPECT_EQ(1033, GetLocalePrefixLanguage(L"en_US"));
    EXPECT_EQ(1024, GetLocalePrefixLanguage(L"xx"));
    EXPECT_TRUE(IsEastAsianLanguage(1041) && IsComplexScriptLanguage(1054) && IsRightToLeftLanguage(1037));
    EXPECT_FALSE(IsRightToLeftLanguage(1054));
    int saved = App().interfaceLanguage;
    App().interfaceLanguage = 1038;
    // The same picture id leads to another picture for each interface language: 10617 under 1038,
    // 10031 under 1040. An id without a variant comes back unchanged.
    EXPECT_EQ(10617, MapLanguagePictureId(10010));
    App().interfaceLanguage = 1040;
    EXPECT_EQ(10031, MapLanguagePictureId(10010));
    EXPECT_EQ(12345, MapLanguagePictureId(12345));
    App().interfaceLanguage = saved;
}
