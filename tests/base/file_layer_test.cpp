/*
 * Exercises the file layer over its three kinds of object: system files, memory files and the
 * content stream of a compound file. The mode letters and the file's own bytes decide which kind
 * an open gives, and the same read, write and seek calls then serve them all. Open objects are
 * kept in a list shared by the whole process, through which a second open of a path finds the
 * first one's handle. Each object must therefore be closed, or a later test that expects an empty
 * list fails.
 */
#include "base/file_layer.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "base/memory.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

namespace {

std::wstring Upper(std::wstring s) {
    for (auto& c : s) c = wchar_t(towupper(c));
    return s;
}

TEST(FileLayer, SecondOpenSharesHandleWithOwnPosition) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"shared.bin");
    ASSERT_TRUE(WriteBytes(path, "0123456789"));
    FileObject* a = FileOpen(path.c_str(), L"rb");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(FileGetChar(a), '0');
    EXPECT_EQ(FileGetChar(a), '1');
    // Letter case differs: still the same handle, its own position at 0.
    FileObject* b = FileOpen(Upper(path).c_str(), L"wb");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->systemHandle, a->systemHandle);
    EXPECT_EQ(FileGetChar(b), '0');
    // The reads alternate on one handle, so each object has to bring back its own position before
    // reading.
    EXPECT_EQ(FileGetChar(a), '2');
    EXPECT_EQ(FileGetChar(b), '1');
    EXPECT_EQ(FileTell(a), 3);
    // The second open's "wb" shares the read-only handle: writes fail, nothing is truncated.
    EXPECT_EQ(FileWrite("x", 1, 1, b), -1);
    // Closing one object must leave the shared handle open, since the other still reads through
    // it.
    EXPECT_EQ(FileClose(b), 0);
    EXPECT_EQ(FileGetChar(a), '3');
    EXPECT_EQ(FileClose(a), 0);
    EXPECT_EQ(ReadBytes(path), "0123456789");
    EXPECT_EQ(FirstOpenFile(), nullptr);
}

TEST(FileLayer, LetterModesAreNormalised) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"modes.txt");
    FileObject* w = FileOpen(path.c_str(), L"w");
    ASSERT_NE(w, nullptr);
    // Returns the last character written, not a count.
    EXPECT_EQ(FileWriteText("abc", w), 'c');
    EXPECT_EQ(FileClose(w), 0);
    for (const wchar_t* mode : {L"r", L"rt", L"r+", L"xyz"}) {
        FileObject* f = FileOpen(path.c_str(), mode);
        ASSERT_NE(f, nullptr) << mode;
        char buf[4] = {};
        // Each of these modes has to open the file and give the same three bytes.
        EXPECT_EQ(FileRead(buf, 1, 3, f), 3);
        EXPECT_STREQ(buf, "abc");
        FileClose(f);
    }
    // An unknown mode opens for reading only.
    FileObject* f = FileOpen(path.c_str(), L"xyz");
    EXPECT_EQ(FileWrite("z", 1, 1, f), -1);
    FileClose(f);
    // Appending.
    FileObject* a = FileOpen(path.c_str(), L"abW");
    EXPECT_EQ(FileWriteText("d", a), 'd');
    FileClose(a);
    EXPECT_EQ(ReadBytes(path), "abcd");
}

TEST(FileLayer, MissingFileReadOnlyTargetAndLongPathFail) {
    ScratchFolder dir;
    EXPECT_EQ(FileOpen(dir.File(L"missing.bin").c_str(), L"rb"), nullptr);
    std::wstring locked = dir.File(L"locked.bin");
    ASSERT_TRUE(WriteBytes(locked, "keep"));
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(FileOpen(locked.c_str(), L"wb"), nullptr);
    // Windows refuses to delete a file with the read-only attribute, so it is cleared once the
    // open has been refused.
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(locked), "keep");
    // A single name of 300 letters, more than the 255 characters Windows allows for one. The open
    // must fail and leave no object in the list.
    std::wstring tooLong = dir.Path() + L"\\" + std::wstring(300, L'a');
    EXPECT_EQ(FileOpen(tooLong.c_str(), L"wb"), nullptr);
    EXPECT_EQ(FirstOpenFile(), nullptr);
}

TEST(FileLayer, ShortReadsCountWholeElements) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"ten.bin");
    ASSERT_TRUE(WriteBytes(path, "0123456789"));
    FileObject* f = FileOpen(path.c_str(), L"rb");
    uint32_t words[3];
    // Ten bytes make two whole elements of four. The two bytes left over are read as well, but not
    // counted, so the position ends at 10.
    EXPECT_EQ(FileRead(words, 4, 3, f), 2);  // a system file consumes all ten bytes
    EXPECT_EQ(FileTell(f), 10);
    EXPECT_EQ(IsFileAtEnd(f), 1);
    EXPECT_EQ(FileGetChar(f), -1);
    // An element size of 0 gives 0 and not an error.
    EXPECT_EQ(FileRead(words, 0, 3, f), 0);
    EXPECT_EQ(GetFileObjectSize(f), 10);
    FileClose(f);

    // The "m" in the mode asks for a memory file, which needs no path.
    FileObject* m = FileOpen(L"", L"wm");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(FileWrite("0123456789", 10, 1, m), 1);
    EXPECT_EQ(FileSeek(m, 0, 0), 0);
    EXPECT_EQ(FileRead(words, 4, 3, m), 2);  // a memory file leaves the partial element
    EXPECT_EQ(FileTell(m), 8);
    FileClose(m);
}

TEST(FileLayer, MemoryFileGrowsWithZeroGap) {
    FileObject* m = FileOpen(L"", L"wm");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(FileGetKind(m), kFileKindMemory);
    EXPECT_EQ(FileWrite("abcdefghij", 1, 10, m), 10);
    // Seeking beyond the end is allowed and does not change the size by itself. The write at 100
    // does, which gives 101 bytes.
    EXPECT_EQ(FileSeek(m, 100, 0), 0);
    EXPECT_EQ(FilePutChar('z', m), 0);
    EXPECT_EQ(GetFileObjectSize(m), 101);
    std::string big(3000, 'q');
    EXPECT_EQ(FileWrite(big.data(), 1, 3000, m), 3000);  // past the first block
    EXPECT_EQ(FileSeek(m, 50, 0), 0);
    // Offset 50 lies in the gap between the ten bytes written first and the one at 100, and the
    // gap must read as zeros.
    EXPECT_EQ(FileGetChar(m), 0);
    // The read moved the position to 51, so five back is 46.
    EXPECT_EQ(FileSeek(m, -5, 1), 0);
    EXPECT_EQ(FileTell(m), 46);
    EXPECT_EQ(FileSeek(m, 0, 2), 0);
    // 101 bytes and another 3000 written after them.
    EXPECT_EQ(FileTell(m), 3101);
    EXPECT_EQ(FileFlush(m), 0);
    EXPECT_EQ(FileCommit(m), 0);
    FileClose(m);
}

TEST(FileLayer, ReadLineKeepsLfAndReportsUnterminatedLastLine) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"lines.txt");
    ASSERT_TRUE(WriteBytes(path, "ab\r\ncd"));
    FileObject* f = FileOpen(path.c_str(), L"rb");
    char line[16];
    // The carriage return is dropped and the line feed kept.
    EXPECT_STREQ(FileReadLine(line, 16, f), "ab\n");
    // Null alone does not mean that there was no data: the last line has no line feed, yet its
    // text is in the buffer. A caller that stops at null would lose it.
    EXPECT_EQ(FileReadLine(line, 16, f), nullptr);
    EXPECT_STREQ(line, "cd");
    FileClose(f);

    // "x", CR and LF as UTF-16 with the low byte first. The length is given because the text
    // contains zero bytes.
    ASSERT_TRUE(WriteBytes(path, std::string("x\0\r\0\n\0", 6)));
    f = FileOpen(path.c_str(), L"rb");
    wchar_t wide[8];
    EXPECT_STREQ(FileReadWideLine(wide, 8, f), L"x\n");
    FileClose(f);
}

// The same file is opened twice: "rb" leads to the stream inside it, and the added "F" gives the
// raw bytes of the file.
TEST(FileLayer, CompoundFileReadsContentsStreamUnlessF) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"doc.stg");
    FileObject* w = FileOpen(path.c_str(), L"ws");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(FileGetKind(w), kFileKindStorageStream);
    EXPECT_EQ(FileWrite("inner bytes", 1, 11, w), 11);
    // Committed before the close, so that the stream is in the file when it is opened again.
    EXPECT_EQ(FileCommit(w), 0);
    EXPECT_EQ(FileClose(w), 0);

    FileObject* r = FileOpen(path.c_str(), L"rb");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(FileGetKind(r), kFileKindStorageStream);
    char buf[12] = {};
    EXPECT_EQ(FileRead(buf, 1, 11, r), 11);
    EXPECT_STREQ(buf, "inner bytes");
    FileClose(r);

    FileObject* raw = FileOpen(path.c_str(), L"rbF");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(FileGetKind(raw), kFileKindSystem);
    uint8_t magic[4];
    EXPECT_EQ(FileRead(magic, 1, 4, raw), 4);
    // 0xD0 is the first byte of the compound file signature, which proves that the file itself was
    // read and not its content.
    EXPECT_EQ(magic[0], 0xD0);
    FileClose(raw);
}

TEST(FileLayer, MemoryCompoundFileAndHGlobal) {
    ILockBytes* bytes = nullptr;
    FileObject* f = CreateMemoryCompoundFile(&bytes);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FileWrite("hello", 1, 5, f), 5);
    EXPECT_EQ(FileCommit(f), 0);
    // Closing the file object leaves the byte array valid, so the memory block can still be taken
    // from it.
    EXPECT_EQ(CloseHGlobalFile(f), 1);
    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromILockBytes(bytes, &block), S_OK);
    // This release must leave the block alive, because it is opened again below. Here the byte
    // array does not own the block, unlike the second one.
    bytes->Release();

    ILockBytes* again = nullptr;
    FileObject* r = OpenFileObjectOnHGlobal(block, 0, &again);
    ASSERT_NE(r, nullptr);
    char buf[6] = {};
    EXPECT_EQ(FileRead(buf, 1, 5, r), 5);
    EXPECT_STREQ(buf, "hello");
    CloseHGlobalFile(r);
    again->Release();  // frees the block
}

TEST(FileLayer, ExplicitModeAndCopyFileData) {
    ScratchFolder dir;
    std::wstring src = dir.File(L"src.bin"), dst = dir.File(L"dst.bin");
    std::string data(1300, 'k');
    ASSERT_TRUE(WriteBytes(src, data));
    wchar_t mode[12];
    // Packs the Windows access, share and creation values into a mode string, so FileOpen can take
    // them where letters would not be exact enough.
    MakeExplicitOpenMode(mode, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    FileObject* in = FileOpen(src.c_str(), mode);
    ASSERT_NE(in, nullptr);
    FileObject* out = FileOpen(dst.c_str(), L"wb");
    // Returns 1 when the full count was copied, here 1000 of the 1300 bytes.
    EXPECT_EQ(CopyFileData(in, out, 1000), 1);
    EXPECT_EQ(FileSeek(in, 0, 0), 0);
    // Only 1300 of the 5000 bytes exist. The call reports 0, but what it copied stays in the
    // target: 1000 + 1300 = 2300.
    EXPECT_EQ(CopyFileData(in, out, 5000), 0);  // the source runs out first
    FileClose(in);
    EXPECT_EQ(FileFlush(out), 0);
    EXPECT_EQ(FileError(out), 0);
    FileClose(out);
    EXPECT_EQ(ReadBytes(dst).size(), 2300u);
}

TEST(FileLayer, FailedWriteMakesFlushAndErrorFail) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"ro.bin");
    ASSERT_TRUE(WriteBytes(path, "abc"));
    wchar_t mode[12];
    MakeExplicitOpenMode(mode, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    FileObject* f = FileOpen(path.c_str(), mode);
    ASSERT_NE(f, nullptr);
    // Succeeds before the failed write, so the -1 below comes from that write and not from the
    // read-only mode.
    EXPECT_EQ(FileFlush(f), 0);
    EXPECT_EQ(FileWrite("xyz", 1, 3, f), -1);
    // The failure is remembered by the object, so a caller may write several times and ask once at
    // the end.
    EXPECT_EQ(FileFlush(f), -1);
    EXPECT_EQ(FileError(f), -1);
    FileClose(f);
    EXPECT_EQ(ReadBytes(path), "abc");
}

// A request on an object that is not open (closed, never handed out, or
// memory of another kind) is answered with an error; the object is not
// read through, and the open files stay as they were.
TEST(FileLayer, ClosedAndForeignObjectsGetErrors) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"plain.bin");
    ASSERT_TRUE(WriteBytes(path, "0123456789"));
    FileObject* open = FileOpen(path.c_str(), L"rb");
    ASSERT_NE(open, nullptr);
    FileObject* closed = FileOpen(path.c_str(), L"rb");
    ASSERT_NE(closed, nullptr);
    ASSERT_EQ(FileClose(closed), 0);
    // Bytes that look like a file object of each kind, with wild pointers.
    FileObject foreign[3];
    // The all-ones fill turns every pointer member into a wild address, so following one would
    // most likely crash the test.
    std::memset(foreign, 0xFF, sizeof foreign);
    // The kinds are valid ones, so looking at the kind is not enough to refuse these objects. They
    // have to be recognised as not being among the open files.
    foreign[0].kind = kFileKindSystem;
    foreign[1].kind = kFileKindMemory;
    foreign[2].kind = kFileKindStorageStream;
    // The closed pointer is passed on as a mere value. Its memory may be gone, so the layer must
    // not look inside it to find out.
    std::vector<FileObject*> strangers = {closed};
    for (FileObject& f : foreign) strangers.push_back(&f);
    for (FileObject* f : strangers) {
        char buffer[4];
        EXPECT_EQ(FileRead(buffer, 1, 4, f), -1);
        EXPECT_EQ(FileWrite("ab", 1, 2, f), -1);
        EXPECT_EQ(FileSeek(f, 0, 0), -1);
        EXPECT_EQ(FileTell(f), -1);
        EXPECT_EQ(FileGetChar(f), -1);
        EXPECT_EQ(FilePutChar('a', f), -1);
        EXPECT_EQ(FileFlush(f), -1);
        EXPECT_EQ(FileCommit(f), -1);
        // The one call here that answers 0 and not -1 or null for an object that is not open.
        EXPECT_EQ(FileRevert(f), 0);
        EXPECT_EQ(FileError(f), -1);
        EXPECT_EQ(FileGetKind(f), -1);
        EXPECT_EQ(IsFileAtEnd(f), -1);
        EXPECT_EQ(GetFileObjectSize(f), -1);
        EXPECT_EQ(FileReadLine(buffer, 4, f), nullptr);
        // For the closed object this is a second close, which has to be refused without touching
        // the list.
        EXPECT_EQ(FileClose(f), -1);
    }
    // The remaining file is still the first in the list, and its position is still 0, although the
    // closed object had shared its handle.
    EXPECT_EQ(FirstOpenFile(), open);
    EXPECT_EQ(FileGetChar(open), '0');
    EXPECT_EQ(FileClose(open), 0);
    EXPECT_EQ(FirstOpenFile(), nullptr);
}

}  // namespace
