/*
 * Exercises one stream interface over a caller's memory block, memory that grows on demand, and
 * files, buffered or direct. Reads and writes take an item size and a count and return how many
 * whole items were moved, which may be fewer than asked. The tests follow the position through
 * reads, writes and seeks with BufStreamTell. The file tests work in a scratch folder.
 */
#include "base/buf_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/file_layer.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

namespace {

TEST(BufStream, CallerMemoryReadSeekAndBoundedWrite) {
    char block[12] = "0123456789";
    BufStream* s = OpenMemoryStream(block, 10);
    ASSERT_NE(s, nullptr);
    uint32_t words[3];
    // Ten bytes hold two whole words; the odd two bytes are not consumed, so the position stops at
    // 8 and not at 10.
    EXPECT_EQ(BufStreamRead(words, 4, 3, s), 2);
    EXPECT_EQ(BufStreamTell(s), 8);
    // Origin 2 counts back from the end: 10 - 2 = 8. With fseek's sign the target would be 12.
    EXPECT_EQ(BufStreamSeek(s, 2, 2), 0);
    EXPECT_EQ(BufStreamTell(s), 8);
    // A seek out of range returns 1 but still moves, to the nearest end: 12 becomes 10 here, -1
    // becomes 0 below.
    EXPECT_EQ(BufStreamSeek(s, 12, 0), 1);
    EXPECT_EQ(BufStreamTell(s), 10);
    EXPECT_NE(IsBufStreamAtEnd(s), 0);
    EXPECT_EQ(BufStreamSeek(s, -1, 0), 1);
    EXPECT_EQ(BufStreamTell(s), 0);
    BufStreamSeek(s, 8, 0);
    EXPECT_EQ(BufStreamWrite("abcdef", 1, 6, s), 2);
    // The eleventh byte lies just past the stream's ten and must keep its zero.
    EXPECT_EQ(std::string(block, 11), std::string("01234567ab\0", 11));
    EXPECT_EQ(CloseBufStream(s), 0);
}

// With no memory given the stream starts empty and grows: 100 rows of 4 bytes put the position at
// 400.
TEST(BufStream, GrowableMemoryAndNullStream) {
    BufStream* s = OpenMemoryStream(nullptr, 0);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(BufStreamWrite("row!", 4, 1, s), 1);
    EXPECT_EQ(BufStreamTell(s), 400);
    BufStreamSeek(s, 0, 0);
    char row[5] = {};
    EXPECT_EQ(BufStreamRead(row, 4, 1, s), 1);
    EXPECT_STREQ(row, "row!");
    CloseBufStream(s);

    EXPECT_EQ(BufStreamRead(row, 1, 1, nullptr), 0);
    EXPECT_EQ(BufStreamTell(nullptr), -1);
    EXPECT_EQ(IsBufStreamAtEnd(nullptr), 1);
    EXPECT_EQ(CloseBufStream(nullptr), 0);
}

// The 16-byte window is smaller than the 40-byte file, so reading it through takes several
// refills.
TEST(BufStream, BufferedFileRefillsAndSeeksInsideWindow) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"forty.bin");
    std::string data;
    for (int i = 0; i < 40; ++i) data += char('A' + i % 26);
    ASSERT_TRUE(WriteBytes(path, data));

    BufStream* s = OpenBufferedFileStream(path.c_str(), L"rb", 16);
    ASSERT_NE(s, nullptr);
    std::string got;
    char c;
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(BufStreamRead(&c, 1, 1, s), 1) << i;
        got += c;
    }
    EXPECT_EQ(got, data);
    EXPECT_EQ(BufStreamRead(&c, 1, 1, s), 0);
    CloseBufStream(s);

    s = OpenBufferedFileStream(path.c_str(), L"rb", 16);
    char five[5], thirty[30];
    EXPECT_EQ(BufStreamRead(five, 1, 5, s), 5);
    EXPECT_EQ(BufStreamRead(thirty, 1, 30, s), 30);  // refills inside one call
    EXPECT_EQ(std::string(thirty, 30), data.substr(5, 30));
    EXPECT_EQ(BufStreamTell(s), 35);
    int32_t filePos = FileTell(s->file);
    // Position 34 is one byte back from 35. The file's own position shows whether the seek reached
    // the file or only moved within the window.
    EXPECT_EQ(BufStreamSeek(s, 34, 0), 0);
    EXPECT_EQ(FileTell(s->file), filePos);  // stayed inside the window
    EXPECT_EQ(BufStreamRead(&c, 1, 1, s), 1);
    EXPECT_EQ(c, data[34]);
    EXPECT_EQ(BufStreamSeek(s, 2, 0), 0);  // outside: the window is dropped
    EXPECT_EQ(BufStreamRead(&c, 1, 1, s), 1);
    EXPECT_EQ(c, data[2]);
    uint32_t words[20];
    BufStreamSeek(s, 30, 0);
    EXPECT_EQ(BufStreamRead(words, 4, 5, s), 2);  // ten bytes left: two whole words
    CloseBufStream(s);

    EXPECT_EQ(OpenBufferedFileStream(dir.File(L"none").c_str(), L"rb", 0), nullptr);
}

TEST(BufStream, WritingFileStreams) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"out.bin");
    BufStream* s = OpenBufferedFileStream(path.c_str(), L"wb", 0);
    ASSERT_NE(s, nullptr);
    std::string hundred(100, 'w');
    EXPECT_EQ(BufStreamWrite(hundred.data(), 1, 100, s), 100);
    EXPECT_EQ(BufStreamTell(s), 100);
    CloseBufStream(s);
    EXPECT_EQ(ReadBytes(path), hundred);

    s = OpenDirectFileStream(path.c_str(), L"rb");
    char c;
    EXPECT_EQ(BufStreamRead(&c, 1, 1, s), 1);
    // No read has run into the end here; the seek alone must make the stream report it.
    EXPECT_EQ(BufStreamSeek(s, 0, 2), 0);
    EXPECT_NE(IsBufStreamAtEnd(s), 0);
    CloseBufStream(s);
}

}  // namespace
