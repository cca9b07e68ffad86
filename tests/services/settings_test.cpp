#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/settings.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
std::vector<uint8_t> WithMark(const std::string& text) { return Bytes("\xEF\xBB\xBF" + text); }

std::wstring Read(const wchar_t* section, const wchar_t* key, int capacity = 200) {
    std::vector<wchar_t> buffer(size_t(capacity) + 1, L'#');
    buffer[size_t(capacity)] = 0;
    GetSettingString(section, key, L"<default>", buffer.data(), capacity);
    return buffer.data();
}

// Each test works on a settings file of its own and leaves no cache behind.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.File(L"qlvconfig.ini");
        SetSettingsFilePath(path.c_str());
    }
    void TearDown() override {
        FlushIniFiles();
        SetSettingsFilePath(L"");
    }
    ScratchFolder folder;
    std::wstring path;
};
}  // namespace

TEST_F(SettingsFile, Utf8WithMarkKeepsEveryValue) {
    const struct {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
    } values[] = {{L"Viewer", L"Plain", L"value"},
                  {L"Viewer", L"Accents", L"caf\u00E9 na\u00EFve \u00DF"},
                  {L"Viewer", L"Wide", L"\u65E5\u672C\u8A9E \u0430\u0431\u0432"},
                  {L"Viewer", L"Pair", L"\U0001F600 outside the plane"},
                  {L"Viewer", L"Empty", L""},
                  {L"Viewer", L"Blanks", L"  around  "},
                  {L"Other \u00C4", L"Schl\u00FCssel", L"Wert \u20AC"}};
    for (const auto& v : values) ASSERT_EQ(1, WriteSettingString(v.section, v.key, v.value));
    ASSERT_EQ(1, WriteSettingInt(L"Viewer", L"Number", -1234));
    FlushIniFiles();

    std::vector<uint8_t> file = ReadBytesFile(path);
    ASSERT_GE(file.size(), 3u);
    EXPECT_EQ(0xEF, file[0]);
    EXPECT_EQ(0xBB, file[1]);
    EXPECT_EQ(0xBF, file[2]);
    for (const auto& v : values) EXPECT_EQ(v.value, Read(v.section, v.key)) << v.key;
    EXPECT_EQ(-1234, GetSettingInt(L"Viewer", L"Number", 0));
    // Section and key names match without regard to ASCII case.
    EXPECT_EQ(L"value", Read(L"VIEWER", L"plain"));
}

TEST_F(SettingsFile, WritesEditTheFileInPlace) {
    struct Case {
        const char* name;
        std::vector<uint8_t> before;
        const wchar_t* section;
        const wchar_t* key;    // null removes the section
        const wchar_t* value;  // null removes the key
        std::string after;     // after the mark
    } cases[] = {
        {"new section at the end", WithMark("[A]\r\nx=1\r\n"), L"B", L"k", L"v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"new key last in its section", WithMark("[A]\r\nx=1\r\n[B]\r\ny=2\r\n"), L"A", L"k", L"v",
         "[A]\r\nx=1\r\nk=v\r\n[B]\r\ny=2\r\n"},
        {"key keeps its own spelling", WithMark("[S]\r\na=1\r\n"), L"S", L"A", L"x", "[S]\r\na=x\r\n"},
        {"removing a key removes every line of it", WithMark("[S]\r\na=1\r\nb=2\r\nA=3\r\n[T]\r\na=4\r\n"), L"S",
         L"a", nullptr, "[S]\r\nb=2\r\n[T]\r\na=4\r\n"},
        {"removing a section", WithMark("[S]\r\na=1\r\n[T]\r\nb=2\r\n"), L"S", nullptr, nullptr, "[T]\r\nb=2\r\n"},
        {"a section twice changes both", WithMark("[S]\r\na=1\r\n[T]\r\n[S]\r\na=2\r\n"), L"S", L"a", L"x",
         "[S]\r\na=x\r\n[T]\r\n[S]\r\na=x\r\n"},
        {"empty lines vanish", WithMark("\r\n[S]\r\n\r\n\na=1\n\n"), L"S", L"b", L"2", "[S]\r\na=1\r\nb=2\r\n"},
        {"8-bit file becomes UTF-8", Bytes("[S]\r\nname=caf\xE9\r\n"), L"S", L"k", L"v",
         "[S]\r\nname=caf\xC3\xA9\r\nk=v\r\n"},
        {"no final line end", WithMark("[S]\r\na=1"), L"S", L"b", L"2", "[S]\r\na=1\r\nb=2\r\n"},
        {"missing file", {}, L"S", L"a", L"1", "[S]\r\na=1\r\n"},
    };
    for (const Case& c : cases) {
        if (!c.before.empty()) WriteBytesFile(path, c.before);
        EXPECT_EQ(1, WriteSettingString(c.section, c.key, c.value)) << c.name;
        FlushIniFiles();
        EXPECT_EQ(WithMark(c.after), ReadBytesFile(path)) << c.name;
        DeleteFileW(path.c_str());
    }
}

TEST_F(SettingsFile, ReadsFollowTheLineRules) {
    std::string longValue(3000, 'v');
    WriteBytesFile(path, WithMark("top=0\r\n[S]\r\nblank =1\r\nnum=12abc\r\nletters=abc\r\nlong=" + longValue +
                                  "\r\n[S]\r\nsecond=2\r\n[T]\r\nlast=end"));
    EXPECT_EQ(L"<default>", Read(L"S", L"blank"));  // the blank is part of the key
    EXPECT_EQ(L"1", Read(L"S", L"blank "));
    EXPECT_EQ(12, GetSettingInt(L"S", L"num", 7));
    EXPECT_EQ(0, GetSettingInt(L"S", L"letters", 7));
    EXPECT_EQ(7, GetSettingInt(L"S", L"absent", 7));
    EXPECT_EQ(L"<default>", Read(L"S", L"second"));  // only the first copy of a section
    EXPECT_EQ(L"end", Read(L"T", L"last"));          // the last line has no line end
    EXPECT_EQ(L"<default>", Read(L"S", L"top"));
    // A line over the limit is read in pieces; the value is the first piece.
    EXPECT_EQ(std::wstring(2047 - 5, L'v'), Read(L"S", L"long", 4000));
    EXPECT_EQ(L"12a", Read(L"S", L"num", 4));  // cut to the buffer
}

TEST_F(SettingsFile, OtherEncodingsReadAsEightBitText) {
    // A UTF-16 file is not a settings file: read as 8-bit text, it ends at
    // its first zero byte, so it holds no values.
    WriteBytesFile(path, Bytes(std::string("\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\0" "1\0", 20)));
    EXPECT_EQ(L"<default>", Read(L"S", L"a"));
    EXPECT_EQ(5, GetSettingInt(L"S", L"a", 5));
}

TEST_F(SettingsFile, TextIdNamesNeedTheLanguageFile) {
    // No language file is loaded here: names given by id can't be resolved.
    EXPECT_EQ(9, GetSettingInt(SettingId(kProgramSectionId), L"key", 9));
    EXPECT_EQ(0, WriteSettingString(SettingId(kProgramSectionId), L"key", L"v"));
    wchar_t buffer[8] = L"same";
    EXPECT_EQ(0, GetSettingString(L"S", L"k", SettingId(0), buffer, 8));
    EXPECT_STREQ(L"same", buffer);
}

TEST_F(SettingsFile, ReadsSeeEachWriteAtOnce) {
    // Lookups go through an index of the cached file: every write has to
    // show in the next read, whatever it changed.
    WriteBytesFile(path, WithMark("[A]\r\nx=1\r\n[B]\r\ny=2\r\n[A]\r\nx=9\r\n"));
    EXPECT_EQ(L"1", Read(L"A", L"x"));
    ASSERT_EQ(1, WriteSettingString(L"A", L"x", L"changed"));
    EXPECT_EQ(L"changed", Read(L"a", L"X"));
    ASSERT_EQ(1, WriteSettingString(L"B", L"z", L"new"));
    EXPECT_EQ(L"new", Read(L"B", L"z"));
    EXPECT_EQ(L"2", Read(L"B", L"y"));
    ASSERT_EQ(1, WriteSettingString(L"C", L"w", L"section"));
    EXPECT_EQ(L"section", Read(L"C", L"w"));
    ASSERT_EQ(1, WriteSettingString(L"B", L"y", nullptr));
    EXPECT_EQ(L"<default>", Read(L"B", L"y"));
    EXPECT_EQ(L"new", Read(L"B", L"z"));
    ASSERT_EQ(1, WriteSettingString(L"A", nullptr, nullptr));
    EXPECT_EQ(L"<default>", Read(L"A", L"x"));
    EXPECT_EQ(L"section", Read(L"C", L"w"));
    ASSERT_EQ(1, WriteSettingInt(L"A", L"n", 5));
    EXPECT_EQ(5, GetSettingInt(L"A", L"n", 0));
    FlushIniFiles();
    EXPECT_EQ(WithMark("[B]\r\nz=new\r\n[C]\r\nw=section\r\n[A]\r\nn=5\r\n"), ReadBytesFile(path));
    // A fresh start reads what was written.
    EXPECT_EQ(5, GetSettingInt(L"A", L"n", 0));
    EXPECT_EQ(L"new", Read(L"B", L"z"));
}
