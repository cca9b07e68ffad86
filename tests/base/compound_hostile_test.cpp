// Damaged compound files, made from a sound one: each opens with the
// result the reader gives for its damage, in bounded time, and reading
// what opened stops at the damage.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>

#include "base/byte_order.h"
#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"

namespace {

// The sound file and where its structures lie.
struct Layout {
    std::vector<uint8_t> bytes;
    uint8_t* At(uint32_t sector) { return &bytes[(sector + 1) * 512]; }
    uint32_t Fat(uint32_t s) { return LoadU32(At(LoadU32(&bytes[76])) + 4 * s); }
    void SetFat(uint32_t s, uint32_t v) { StoreU32(At(LoadU32(&bytes[76])) + 4 * s, v); }
    void SetMiniFat(uint32_t m, uint32_t v) { StoreU32(At(LoadU32(&bytes[60])) + 4 * m, v); }
    uint8_t* Entry(uint32_t i) {
        uint32_t s = LoadU32(&bytes[48]);
        for (uint32_t k = 0; k < i / 4; ++k) s = Fat(s);
        return At(s) + (i % 4) * 128;
    }
    uint32_t EntryNumber(const wchar_t* name) {
        for (uint32_t i = 0; i < 8; ++i) {
            uint8_t* e = Entry(i);
            uint32_t n = 0;
            while (name[n] && LoadU16(e + 2 * n) == name[n]) ++n;
            if (!name[n] && LoadU16(e + 2 * n) == 0) return i;
        }
        return 0xFFFFFFFF;
    }
    uint8_t* Named(const wchar_t* name) { return Entry(EntryNumber(name)); }
};

Layout SoundFile(const std::wstring& path) {
    CompoundFile* file = new CompoundFile;
    file->Create(path.c_str());
    const struct {
        const wchar_t* storage;
        const wchar_t* name;
        uint32_t size;
    } streams[] = {{L"/", L"Big", 5000}, {L"/", L"Small", 100}, {L"/Sub/", L"Inner", 200}};
    for (const auto& recipe : streams) {
        CompoundStream* s = nullptr;
        file->CreateStream(recipe.storage, recipe.name, &s);
        std::vector<uint8_t> bytes = PatternBytes(recipe.size, recipe.size);
        s->Write(bytes.data(), recipe.size);
        CompoundStream::Release(s);
    }
    CompoundFile::Release(file);
    return Layout{ReadWholeFile(path)};
}

struct HostileCase {
    const char* damage;
    std::function<void(Layout&)> patch;
    int openResult;
    uint32_t bigBytes;  // what reading "Big" delivers; ~0u: not checked
};

}  // namespace

TEST(CompoundHostile, EachDamageGivesItsResultInBoundedTime) {
    ScratchFolder scratch;
    const std::wstring soundPath = scratch.File(L"sound.cfb");
    Layout sound = SoundFile(soundPath);
    ASSERT_GE(sound.bytes.size(), 2048u);
    const uint32_t big = LoadU32(sound.Named(L"Big") + 116);
    const uint32_t small = LoadU32(sound.Named(L"Small") + 116);
    const uint32_t bigNumber = sound.EntryNumber(L"Big");
    const uint32_t subNumber = sound.EntryNumber(L"Sub");
    ASSERT_NE(bigNumber, 0xFFFFFFFFu);

    const HostileCase cases[] = {
        {"sound file", [](Layout&) {}, 0, 5000},
        {"regular chain loops back", [&](Layout& l) { l.SetFat(l.Fat(l.Fat(big)), big); }, 0, 1536},
        {"regular chain loops onto itself", [&](Layout& l) { l.SetFat(big, big); }, 0, 512},
        {"regular chain leaves the file", [&](Layout& l) { l.SetFat(big, 0x00100000); }, 0, 512},
        {"regular chain meets a free sector", [&](Layout& l) { l.SetFat(l.Fat(big), kSectorFree); }, 0, 1024},
        {"mini stream cutoff other than 4096", [](Layout& l) { StoreU32(&l.bytes[56], 0x20202020); }, 0, 5000},
        {"mini chain loops onto itself", [&](Layout& l) { l.SetMiniFat(small, small); }, 0, 5000},
        {"storage's child is the root", [&](Layout& l) { StoreU32(l.Entry(subNumber) + 76, 0); }, 0, 5000},
        {"root's child is the root", [](Layout& l) { StoreU32(l.Entry(0) + 76, 0); }, kCompoundUnreadable, ~0u},
        {"sibling refers to itself", [&](Layout& l) { StoreU32(l.Entry(bigNumber) + 72, bigNumber); StoreU32(l.Entry(bigNumber) + 68, bigNumber); }, 0, 5000},
        {"child link far outside the directory", [](Layout& l) { StoreU32(l.Entry(0) + 76, 0x7FFFFFF0); }, kCompoundUnreadable, ~0u},
        {"directory chain loops", [](Layout& l) { uint32_t d = LoadU32(&l.bytes[48]); l.SetFat(d, d); }, 0, 5000},
        {"sector shift 10", [](Layout& l) { StoreU16(&l.bytes[30], 10); }, kCompoundUnreadable, ~0u},
        {"sector shift 0xFFFF", [](Layout& l) { StoreU16(&l.bytes[30], 0xFFFF); }, kCompoundUnreadable, ~0u},
        {"mini sector shift 12", [](Layout& l) { StoreU16(&l.bytes[32], 12); }, kCompoundUnreadable, ~0u},
        {"FAT sector outside the file", [](Layout& l) { StoreU32(&l.bytes[76], 0x00FFFFFF); }, kCompoundUnreadable, ~0u},
        {"FAT count without DIFAT", [](Layout& l) { StoreU32(&l.bytes[44], 0xFFFFFFFF); }, 0, 5000},
        // A mini FAT whose chain breaks off holds the entries it reached.
        {"mini FAT chain loops", [](Layout& l) { uint32_t m = LoadU32(&l.bytes[60]); l.SetFat(m, m); }, 0, 5000},
        {"mini stream chain leaves the file", [](Layout& l) { StoreU32(l.Entry(0) + 116, 0x7FFFFF00); }, kCompoundUnreadable, ~0u},
        // The small streams are read as far as the mini stream reaches.
        {"mini stream chain breaks off", [](Layout& l) { l.SetFat(LoadU32(l.Entry(0) + 116), 0x00100000); }, 0, 5000},
        {"stream size far beyond the file", [&](Layout& l) { StoreU32(l.Entry(bigNumber) + 120, 0xFFFFFF00); }, 0, 5120},
        {"name without terminator", [&](Layout& l) {
             for (int i = 0; i < 32; ++i) StoreU16(l.Entry(bigNumber) + 2 * i, 'X');
             StoreU16(l.Entry(bigNumber) + 64, 64);
         }, 0, ~0u},
        {"name length above the field", [&](Layout& l) { StoreU16(l.Entry(bigNumber) + 64, 0xFFF0); }, 0, 5000},
        {"empty name", [&](Layout& l) { StoreU16(l.Entry(bigNumber), 0); }, 0, ~0u},
        {"truncated to 511 bytes", [](Layout& l) { l.bytes.resize(511); }, kCompoundNotCompound, ~0u},
        {"truncated after the header", [](Layout& l) { l.bytes.resize(1024); }, kCompoundUnreadable, ~0u},
        {"truncated in the middle", [](Layout& l) { l.bytes.resize(l.bytes.size() / 2); }, -1, ~0u},
        {"wrong signature", [](Layout& l) { l.bytes[7] = 0; }, kCompoundNotCompound, ~0u},
    };
    int index = 0;
    for (const HostileCase& c : cases) {
        Layout damaged = sound;
        c.patch(damaged);
        const std::wstring path = scratch.File((L"case" + std::to_wstring(index++) + L".cfb").c_str());
        ASSERT_TRUE(WriteWholeFile(path, damaged.bytes));
        DWORD start = GetTickCount();
        CompoundFile* file = new CompoundFile;
        file->writable = 0;
        int result = file->Open(path.c_str(), -1);
        uint32_t bigBytes = ~0u;
        if (result == 0) {
            CompoundStream* s = nullptr;
            if (file->OpenStream(L"/", L"Big", 0, &s) == 0) {
                std::vector<uint8_t> bytes(8192);
                bigBytes = 0;
                for (uint32_t got; (got = s->Read(bytes.data(), 8192)) > 0 && bigBytes < (64u << 20);) bigBytes += got;
                CompoundStream::Release(s);
            }
            // Every element of the tree can be walked and read.
            std::vector<CompoundTreeItem> items;
            CompoundFile::Release(file);
            ReadOwnTree(path, &items);
        } else {
            CompoundFile::Release(file);
        }
        DWORD took = GetTickCount() - start;
        std::printf("| %-40s | open %d | Big delivers %d bytes | %lu ms |\n", c.damage, result,
                    bigBytes == ~0u ? -1 : int(bigBytes), (unsigned long)took);
        EXPECT_LT(took, 2000u) << c.damage;
        if (c.openResult >= 0) {
            EXPECT_EQ(result, c.openResult) << c.damage;
        }
        if (c.bigBytes != ~0u) {
            EXPECT_EQ(bigBytes, c.bigBytes) << c.damage;
        }
    }
    // A name without terminator is cut to 31 characters.
    std::vector<CompoundTreeItem> items;
    int unterminated = 0;
    while (std::string(cases[unterminated].damage) != "name without terminator") ++unterminated;
    ReadOwnTree(scratch.File((L"case" + std::to_wstring(unterminated) + L".cfb").c_str()), &items);
    bool cut = false;
    for (const CompoundTreeItem& item : items) cut |= item.path == L"/" + std::wstring(31, L'X');
    EXPECT_TRUE(cut);
}

// A declared size beyond the stream's chain is what the chain holds, so
// that no caller sizes a buffer from it; a sound size stays as stored.
TEST(CompoundHostile, DeclaredSizeIsWhatTheChainHolds) {
    ScratchFolder scratch;
    Layout layout = SoundFile(scratch.File(L"sound.cfb"));
    StoreU32(layout.Named(L"Big") + 120, 0xFFFFFFF8);
    StoreU32(layout.Named(L"Small") + 120, 4000);  // still below the cutoff: two mini sectors held
    const std::wstring path = scratch.File(L"sizes.cfb");
    ASSERT_TRUE(WriteWholeFile(path, layout.bytes));
    CompoundFile* file = new CompoundFile;
    file->writable = 0;
    ASSERT_EQ(file->Open(path.c_str(), -1), 0);
    const struct {
        const wchar_t* storage;
        const wchar_t* name;
        uint32_t size;
    } expected[] = {{L"/", L"Big", 5120}, {L"/", L"Small", 128}, {L"/Sub/", L"Inner", 200}};
    for (const auto& e : expected) {
        CompoundStream* s = nullptr;
        ASSERT_EQ(file->OpenStream(e.storage, e.name, 0, &s), 0);
        EXPECT_EQ(s->GetSize(), e.size);
        EXPECT_LE(s->GetSize(), layout.bytes.size());
        std::vector<uint8_t> bytes(s->GetSize() + 16);
        EXPECT_EQ(s->Read(bytes.data(), uint32_t(bytes.size())), e.size);
        CompoundStream::Release(s);
    }
    CompoundFile::Release(file);
}

// Storages nested deeper than the tree's walks go: the elements below the
// bound are left out when the file is read, the rest reads as written.
TEST(CompoundHostile, StoragesNestedTooDeepAreLeftOut) {
    ScratchFolder scratch;
    const std::wstring path = scratch.File(L"deep.cfb");
    CompoundFile* file = new CompoundFile;
    ASSERT_EQ(file->Create(path.c_str()), 0);
    std::wstring storage = L"/";
    for (uint32_t level = 1; level <= kMaxStorageDepth + 8; ++level) {
        storage += L"s/";
        CompoundStream* s = nullptr;
        ASSERT_EQ(file->CreateStream(storage.c_str(), L"x", &s), 0) << level;
        s->Write("ab", 2);
        CompoundStream::Release(s);
    }
    ASSERT_TRUE(file->Flush());
    CompoundFile::Release(file);
    std::vector<CompoundTreeItem> items;
    ASSERT_EQ(ReadOwnTree(path, &items), 0);
    uint32_t deepest = 0, streams = 0;
    for (const CompoundTreeItem& item : items) {
        const uint32_t depth = uint32_t(std::count(item.path.begin(), item.path.end(), L'/'));
        deepest = std::max(deepest, depth);
        if (item.type == kEntryStream) ++streams;
    }
    EXPECT_EQ(deepest, kMaxStorageDepth);
    EXPECT_EQ(streams, kMaxStorageDepth - 1);
}
