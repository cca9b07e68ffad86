// Compound files from outside reach the system's structured storage only
// when our own reader finds them sound: damaged ones are read as plain
// files, in bounded time, by the file layer's open and by the memory
// compound-file constructor.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "base/byte_order.h"
#include "base/compound_file.h"
#include "base/compound_soundness.h"
#include "base/compound_stream.h"
#include "base/file_layer.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"

namespace {

// A compound file with a "CONTENTS" stream as the system writes it, and
// where its structures lie (one FAT sector: the files here are small).
struct Layout {
    // Whole file image. The pointers handed out by At and Entry lead into this vector, so they
    // hold only until it is resized.
    std::vector<uint8_t> bytes;
    // The header fills the first 512 bytes, so sector 0 starts at byte 512 and sector 3 at byte
    // 2048.
    uint8_t* At(uint32_t sector) { return &bytes[(sector + 1) * 512]; }
    // Header offset 76 names the first FAT sector. Its 512 bytes hold 128 four-byte links, so s
    // has to stay below 128 here.
    uint32_t Fat(uint32_t s) { return LoadU32(At(LoadU32(&bytes[76])) + 4 * s); }
    void SetFat(uint32_t s, uint32_t v) { StoreU32(At(LoadU32(&bytes[76])) + 4 * s, v); }
    // Header offset 48 names the first directory sector, and a sector holds four entries of 128
    // bytes. Entry 5 is one step along the FAT chain (5 / 4) and then 128 bytes in (5 % 4). The
    // walk goes through Fat, so entries must be located before a patch breaks the directory chain.
    uint8_t* Entry(uint32_t i) {
        uint32_t s = LoadU32(&bytes[48]);
        for (uint32_t k = 0; k < i / 4; ++k) s = Fat(s);
        return At(s) + (i % 4) * 128;
    }
};

std::vector<uint8_t> Content(uint32_t size) { return PatternBytes(size, 7); }

// Writes the content through the file layer's "ws" mode and reads the raw file back after the
// close, when the data is on disk. A failed open gives a Layout with no bytes.
Layout SystemWrittenFile(const std::wstring& path, uint32_t contentSize) {
    FileObject* f = FileOpen(path.c_str(), L"ws");
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    std::vector<uint8_t> content = Content(contentSize);
    EXPECT_EQ(FileWrite(content.data(), 1, int32_t(content.size()), f), int32_t(content.size()));
    EXPECT_EQ(FileCommit(f), 0);
    FileClose(f);
    return Layout{ReadWholeFile(path)};
}

// The number of the "CONTENTS" entry, read by our own reader.
uint32_t ContentsEntry(const std::wstring& path) {
    // Zero can stand for failure because entry 0 is the root, which is never the stream looked
    // for.
    CompoundFile file;
    file.writable = 0;
    if (file.Open(path.c_str(), -1) != 0) return 0;
    CompoundDirEntry* e = file.GetRootEntry()->FindChild(L"CONTENTS", false);
    return e ? uint32_t(e->number) : 0;
}

// One row of the table: patch changes the image of a sound file in place, given the number of its
// "CONTENTS" entry, and verdict is what both checks must then return.
struct OpenCase {
    const char* damage;
    uint32_t contentSize;
    std::function<void(Layout&, uint32_t contents)> patch;
    CompoundSoundness verdict;
};

}  // namespace

// Each row starts from a fresh sound file, so a verdict is due to that row's patch alone. The file
// check, the byte check and the real open are then compared on the same bytes.
TEST(CompoundSoundness, OnlySoundFilesReachTheSystemStorage) {
    ScratchFolder scratch;
    // The sizes choose the place of the content: 300 bytes lie below the 4096-byte cutoff and go
    // to the mini stream, while 9000 bytes take 18 regular sectors. Within a directory entry,
    // offset 68 is the left sibling, 76 the child and 116 the first sector. The first loop case
    // links the second sector of the chain back to the first, so a walk without a limit would
    // alternate between the two.
    const OpenCase cases[] = {
        {"sound, content in the mini stream", 300, [](Layout&, uint32_t) {}, kCompoundSound},
        {"sound, content in regular sectors", 9000, [](Layout&, uint32_t) {}, kCompoundSound},
        {"content chain loops onto itself", 9000,
         [](Layout& l, uint32_t c) { uint32_t s = LoadU32(l.Entry(c) + 116); l.SetFat(l.Fat(s), s); }, kCompoundDamaged},
        {"content chain leaves the file", 9000,
         [](Layout& l, uint32_t c) { l.SetFat(LoadU32(l.Entry(c) + 116), 0x00100000); }, kCompoundDamaged},
        {"content mini chain loops", 300,
         [](Layout& l, uint32_t c) {
             // For short content the start number counts mini sectors, so the link to bend lies in
             // the mini FAT, whose first sector is named at header offset 60. Entry m pointing to
             // m makes a loop of one.
             uint32_t m = LoadU32(l.Entry(c) + 116);
             StoreU32(l.At(LoadU32(&l.bytes[60])) + 4 * m, m);
         }, kCompoundDamaged},
        {"directory chain loops", 300,
         [](Layout& l, uint32_t) { uint32_t d = LoadU32(&l.bytes[48]); l.SetFat(d, d); }, kCompoundDamaged},
        {"mini FAT chain loops", 300,
         [](Layout& l, uint32_t) { uint32_t m = LoadU32(&l.bytes[60]); l.SetFat(m, m); }, kCompoundDamaged},
        {"mini stream chain loops", 300,
         [](Layout& l, uint32_t) { uint32_t r = LoadU32(l.Entry(0) + 116); l.SetFat(r, r); }, kCompoundDamaged},
        {"sibling link to itself", 300,
         [](Layout& l, uint32_t c) { StoreU32(l.Entry(c) + 68, c); }, kCompoundDamaged},
        {"child link back to the root", 300,
         [](Layout& l, uint32_t c) { StoreU32(l.Entry(c) + 76, 0); }, kCompoundDamaged},
        {"FAT count far past the file", 300,
         [](Layout& l, uint32_t) { StoreU32(&l.bytes[44], 0x00FFFFFF); }, kCompoundDamaged},
        {"mini stream cutoff changed", 300,
         [](Layout& l, uint32_t) { StoreU32(&l.bytes[56], 0x10); }, kCompoundDamaged},
        {"content renamed", 300, [](Layout& l, uint32_t c) { StoreU16(l.Entry(c), 'X'); }, kCompoundSoundNoContent},
        {"cut short in the content", 9000,
         [](Layout& l, uint32_t) { l.bytes.resize(l.bytes.size() - 2048); }, kCompoundDamaged},
        {"signature broken", 300, [](Layout& l, uint32_t) { l.bytes[0] = 'x'; }, kCompoundNotCompoundFile},
    };
    int index = 0;
    for (const OpenCase& c : cases) {
        const std::wstring path = scratch.File((L"case" + std::to_wstring(index++) + L".cfb").c_str());
        Layout layout = SystemWrittenFile(path, c.contentSize);
        ASSERT_FALSE(layout.bytes.empty());
        // Read before the patch, since a damaged directory might no longer lead to the entry.
        const uint32_t contents = ContentsEntry(path);
        ASSERT_NE(contents, 0u) << c.damage;
        c.patch(layout, contents);
        // The patched image replaces the file, so the check by path and the check by bytes judge
        // identical data.
        ASSERT_TRUE(WriteWholeFile(path, layout.bytes));

        // The time covers both checks, the open, the read and the close. The unsigned difference
        // stays right even if the tick counter wraps in between.
        DWORD start = GetTickCount();
        EXPECT_EQ(CheckCompoundFileForSystem(path.c_str()), c.verdict) << c.damage;
        EXPECT_EQ(CheckCompoundBytesForSystem(layout.bytes.data(), uint32_t(layout.bytes.size())), c.verdict)
            << c.damage;
        FileObject* f = FileOpen(path.c_str(), L"rb");
        ASSERT_NE(f, nullptr) << c.damage;
        // A sound file gives its content stream; any other is read plainly.
        const int32_t expectedKind = c.verdict == kCompoundSound ? kFileKindStorageStream : kFileKindSystem;
        EXPECT_EQ(FileGetKind(f), expectedKind) << c.damage;
        std::vector<uint8_t> head(16);
        EXPECT_EQ(FileRead(head.data(), 1, 16, f), 16) << c.damage;
        if (expectedKind == kFileKindStorageStream) {
            // Comparing with Content(16) relies on the pattern's first bytes being the same
            // whatever size is asked for.
            EXPECT_EQ(head, std::vector<uint8_t>(Content(16))) << c.damage;
        } else {
            // A plain read begins with the raw header, including the 'x' that the broken signature
            // case put there.
            EXPECT_EQ(head, std::vector<uint8_t>(layout.bytes.begin(), layout.bytes.begin() + 16)) << c.damage;
        }
        FileClose(f);
        EXPECT_LT(GetTickCount() - start, 3000u) << c.damage;
    }
}

// The first pass proves that a sound block opens by this route, so the refusal in the second pass
// comes from the damage and not from the way the block was made.
TEST(CompoundSoundness, DamagedBlockIsNotOpenedOnMemory) {
    ScratchFolder scratch;
    const std::wstring path = scratch.File(L"block.cfb");
    Layout layout = SystemWrittenFile(path, 300);
    // The first directory sector. Linking it to itself below gives a directory chain without an
    // end.
    const uint32_t d = LoadU32(&layout.bytes[48]);
    for (bool damaged : {false, true}) {
        if (damaged) layout.SetFat(d, d);
        // The system's byte array over global memory needs a movable block, and such a block has
        // an address only while it is locked.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, layout.bytes.size());
        ASSERT_NE(block, nullptr);
        std::memcpy(GlobalLock(block), layout.bytes.data(), layout.bytes.size());
        GlobalUnlock(block);
        ILockBytes* bytes = nullptr;
        FileObject* f = OpenFileObjectOnHGlobal(block, 0, &bytes);
        EXPECT_EQ(f != nullptr, !damaged);
        if (f) {
            std::vector<uint8_t> head(16);
            EXPECT_EQ(FileRead(head.data(), 1, 16, f), 16);
            EXPECT_EQ(head, Content(16));
            // Closes the file object but not the byte array, which is still ours to release below.
            CloseHGlobalFile(f);
        }
        // The byte array is handed out even when the file is refused, so the caller has a
        // reference to release on both paths.
        ASSERT_NE(bytes, nullptr);
        bytes->Release();  // frees the block in both cases
    }
}

// The damaged files that made the system's storage loop or grow past 2 GB
// under the file layer's open: our reader refuses them, the open reads
// them plainly at once.
TEST(CompoundSoundness, StorageReproducersOpenAsPlainFiles) {
    const struct {
        const wchar_t* file;
        CompoundSoundness verdict;
    } fixtures[] = {
        {L"storage_hang_open.wps", kCompoundDamaged},
        {L"storage_hang_openstream.doc", kCompoundDamaged},
        {L"storage_memory_open.doc", kCompoundDamaged},
        {L"storage_memory_openstream.bin", kCompoundDamaged},
        {L"storage_memory_in_load.doc", kCompoundDamaged},
    };
    for (const auto& fixture : fixtures) {
        const std::wstring path = TestDataPath((std::wstring(L"fuzz\\") + fixture.file).c_str());
        // Started before the check, so the limit holds for the check and the open together.
        DWORD start = GetTickCount();
        CompoundSoundness verdict = CheckCompoundFileForSystem(path.c_str());
        FileObject* f = FileOpen(path.c_str(), L"rb");
        ASSERT_NE(f, nullptr) << fixture.file;
        EXPECT_EQ(FileGetKind(f), kFileKindSystem);
        FileClose(f);
        DWORD took = GetTickCount() - start;
        // Printed ahead of the comparisons, so the log shows the verdict and the time for a
        // fixture that fails them too.
        std::printf("| %ls | verdict %d | plain open | %lu ms |\n", fixture.file, int(verdict), (unsigned long)took);
        EXPECT_EQ(verdict, fixture.verdict) << fixture.file;
        EXPECT_LT(took, 3000u) << fixture.file;
    }
}
