#include "base/text_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/file_layer.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

namespace {

std::vector<std::wstring> ReadAllLines(const std::wstring& path, uint32_t flags = 0, uint32_t* encoding = nullptr) {
    std::vector<std::wstring> lines;
    TextFile* t = OpenTextFile(path.c_str(), flags);
    if (!t) return {L"<not opened>"};
    if (encoding) *encoding = t->encoding;
    wchar_t buffer[64];
    while (ReadTextLine(buffer, 63, t) > 0) lines.push_back(buffer);
    CloseTextFile(t);
    return lines;
}

// "Aé€" then a line end, in every encoding, with and without a mark.
TEST(TextFile, SixEncodingsWriteAndReadBack) {
    ScratchFolder dir;
    const wchar_t* text = L"A\xE9\x20AC";
    for (uint32_t encoding = 0; encoding <= 5; ++encoding) {
        std::wstring path = dir.File((L"enc" + std::to_wstring(encoding) + L".txt").c_str());
        TextFile* t = OpenTextFile(path.c_str(), kTextWrite | encoding);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(WriteTextLine(text, t), 3);
        EXPECT_EQ(FlushTextFile(t), 0);
        EXPECT_EQ(CloseTextFile(t), 0);
        uint32_t detected = 99;
        std::vector<std::wstring> lines = ReadAllLines(path, 0, &detected);
        EXPECT_EQ(detected, encoding);
        ASSERT_EQ(lines.size(), 1u) << encoding;
        EXPECT_EQ(lines[0], text) << encoding;
    }
    EXPECT_EQ(ReadBytes(dir.File(L"enc2.txt")), std::string("\xFF\xFE" "A\0\xE9\0\xAC\x20\r\0\n\0", 12));
    EXPECT_EQ(ReadBytes(dir.File(L"enc5.txt")).substr(0, 8), std::string("\0\0\xFE\xFF\0\0\0A", 8));
    // Without a mark, UTF-8 bytes are 8-bit text of the code page.
    std::wstring bare = dir.File(L"bare.txt");
    WriteBytes(bare, "\xC3\xA9");
    EXPECT_EQ(ReadAllLines(bare)[0], L"\xC3\xA9");
    // FF FE 00 00 is UTF-32, not UTF-16.
    WriteBytes(bare, std::string("\xFF\xFE\0\0x\0\0\0", 8));
    uint32_t detected = 0;
    EXPECT_EQ(ReadAllLines(bare, 0, &detected)[0], L"x");
    EXPECT_EQ(detected, kTextUtf32Le);
    WriteBytes(bare, "z");
    EXPECT_EQ(ReadAllLines(bare, 0, &detected)[0], L"z");
    EXPECT_EQ(detected, kTextAnsi);
}

TEST(TextFile, LineEndsAndLongLines) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"lines.txt");
    WriteBytes(path, "a\r\nb\rc\nd");
    TextFile* t = OpenTextFile(path.c_str(), 0);
    wchar_t buffer[8];
    for (const wchar_t* expected : {L"a", L"b", L"c", L"d"}) {
        EXPECT_EQ(ReadTextLine(buffer, 7, t), 2);
        EXPECT_STREQ(buffer, expected);
    }
    EXPECT_EQ(ReadTextLine(buffer, 7, t), -1);
    CloseTextFile(t);

    WriteBytes(path, "abcdefghij\r\nk");
    t = OpenTextFile(path.c_str(), 0);
    EXPECT_EQ(ReadTextLine(buffer, 4, t), 4);
    buffer[4] = 0;
    EXPECT_STREQ(buffer, L"abcd");
    EXPECT_EQ(ReadTextLine(buffer, 7, t), 7);  // the rest fits exactly; its line end is consumed
    buffer[6] = 0;
    EXPECT_STREQ(buffer, L"efghij");
    EXPECT_EQ(ReadTextLine(buffer, 7, t), 2);
    EXPECT_STREQ(buffer, L"k");
    CloseTextFile(t);

    t = OpenTextFile(path.c_str(), kTextWrite | kTextLfOnly);
    WriteTextLine(L"x", t);
    CloseTextFile(t);
    EXPECT_EQ(ReadBytes(path), "x\n");
    t = OpenTextFile(path.c_str(), kTextWrite | kTextNoLineEnd);
    WriteTextLine(L"x", t);
    CloseTextFile(t);
    EXPECT_EQ(ReadBytes(path), "x");
    t = OpenTextFile(path.c_str(), kTextAppend | kTextUtf16Le);  // the existing file keeps its encoding
    WriteTextLine(L"y", t);
    CloseTextFile(t);
    EXPECT_EQ(ReadBytes(path), "xy\r\n");
}

TEST(TextFile, LargeTextCrossesTheBuffer) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"big.txt");
    std::wstring line(700, L'\x0416');
    TextFile* t = OpenTextFile(path.c_str(), kTextWrite | kTextUtf8);
    for (int i = 0; i < 30; ++i) WriteTextLine(line.c_str(), t);
    EXPECT_EQ(CloseTextFile(t), 0);
    t = OpenTextFile(path.c_str(), 0);
    std::vector<wchar_t> buffer(800);
    int lines = 0;
    while (ReadTextLine(buffer.data(), 799, t) > 0) {
        EXPECT_EQ(std::wstring(buffer.data()), line);
        ++lines;
    }
    EXPECT_EQ(lines, 30);
    EXPECT_EQ(TextFileSeek(t, 3), 0);
    EXPECT_EQ(ReadTextChar(t), 0x416);
    UngetTextChar(t, L'q');
    EXPECT_EQ(TextFileTell(t), 4);
    EXPECT_EQ(ReadTextChar(t), L'q');
    CloseTextFile(t);
}

TEST(TextFile, DosAndRawEightBit) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"dos.txt");
    WriteBytes(path, "\x81\xE9");
    TextFile* t = OpenTextFile(path.c_str(), kTextDos);
    EXPECT_EQ(ReadTextChar(t), 0xFC);  // u with diaeresis
    CloseTextFile(t);
    t = OpenTextFile(path.c_str(), kTextRaw);
    EXPECT_EQ(ReadTextChar(t), 0x81);
    EXPECT_EQ(ReadTextChar(t), 0xE9);
    EXPECT_EQ(ReadTextChar(t), 0xFFFF);
    CloseTextFile(t);
    t = OpenTextFile(path.c_str(), kTextWrite | kTextDos | kTextNoLineEnd);
    WriteTextLine(L"\xFC", t);
    CloseTextFile(t);
    EXPECT_EQ(ReadBytes(path), "\x81");
}

TEST(TextFile, FailuresAreReported) {
    ScratchFolder dir;
    EXPECT_EQ(OpenTextFile(L"", 0), nullptr);
    EXPECT_EQ(OpenTextFile(dir.File(L"missing.txt").c_str(), 0), nullptr);
    EXPECT_EQ(CloseTextFile(nullptr), -1);
    EXPECT_EQ(FlushTextFile(nullptr), -1);
    std::wstring path = dir.File(L"ro.txt");
    WriteBytes(path, "old");
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(OpenTextFile(path.c_str(), kTextWrite), nullptr);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(path), "old");
}

// A target that takes no bytes (as a full disk): the flush says so.
TEST(TextFile, FlushThatWroteNothingFails) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"full.txt");
    TextFile* t = OpenTextFile(path.c_str(), kTextWrite | kTextUtf8);
    ASSERT_NE(t, nullptr);
    FileClose(t->file);
    wchar_t mode[12];
    MakeExplicitOpenMode(mode, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    t->file = FileOpen(path.c_str(), mode);
    ASSERT_NE(t->file, nullptr);
    EXPECT_EQ(WriteTextLine(L"lost", t), 4);  // still waiting in the buffer
    EXPECT_EQ(FlushTextFile(t), -1);
    EXPECT_EQ(GetTextFileError(t), -1);
    std::wstring many(9000, L'x');
    EXPECT_EQ(EncodeText(many.c_str(), 9000, t), 8999);
    EXPECT_EQ(CloseTextFile(t), -1);
}

TEST(TextFile, TextTestAndCharacterClasses) {
    ScratchFolder dir;
    struct Case {
        const char* name;
        std::string bytes;
        int text;
    } cases[] = {
        {"plain", "hello", 1},
        {"pdf", "%PDF-1.4", 0},
        {"utf16nomark", std::string("h\0i\0", 4), 0},
        {"trailingzeros", std::string("hi\0\0", 4), 1},
        {"utf16mark", std::string("\xFF\xFEh\0", 4), 1},
    };
    for (const Case& c : cases) {
        std::wstring path = dir.File(std::wstring(c.name, c.name + strlen(c.name)).c_str());
        WriteBytes(path, c.bytes);
        TextFile* t = OpenTextFile(path.c_str(), 0);
        ASSERT_NE(t, nullptr);
        int32_t before = TextFileTell(t);
        EXPECT_EQ(IsTextFile(t), c.text) << c.name;
        EXPECT_EQ(TextFileTell(t), before);
        CloseTextFile(t);
    }
    EXPECT_EQ(FoldAccentUpper(0xE9), L'E');
    EXPECT_EQ(FoldAccentUpper(0x151), L'O');
    EXPECT_EQ(FoldAccentUpper(0xFC), 0xDC);
    EXPECT_EQ(FoldAccentUpper(L'q'), L'Q');
    EXPECT_EQ(IsNoLineStartChar(0x3002), 1);
    EXPECT_EQ(IsNoLineStartChar(0x3008), 0);
    EXPECT_EQ(IsNoLineEndChar(0x3008), 1);
}

}  // namespace
