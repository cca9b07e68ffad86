// Files written by our writer read by the system's structured storage and
// the reverse, with more than 109 FAT sectors and with mini streams; and
// the stream rules of the mini stream and of resizing.
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <algorithm>

#include "base/byte_order.h"
#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"

namespace {

struct StreamSpec {
    const wchar_t* storage;  // "/Sub/Inner/"
    const wchar_t* name;
    uint32_t size;
};

const StreamSpec kTree[] = {
    {L"/", L"Small", 100},       {L"/", L"Edge4095", 4095},      {L"/", L"Edge4096", 4096},
    {L"/", L"Empty", 0},         {L"/Sub/", L"Tiny", 1},         {L"/Sub/Inner/", L"Deep", 5000},
    {L"/", L"Big", (8u << 20) + 123},  // needs more than 109 FAT sectors
};

uint32_t SeedOf(const wchar_t* name) {
    uint32_t seed = 7;
    for (const wchar_t* p = name; *p; ++p) seed = seed * 31 + *p;
    return seed;
}

std::wstring ItemPath(const wchar_t* storage, const wchar_t* name) { return std::wstring(storage) + name; }

std::vector<CompoundTreeItem> ExpectedTree(const StreamSpec* specs, size_t count) {
    std::vector<CompoundTreeItem> items;
    for (size_t i = 0; i < count; ++i) {
        CompoundTreeItem item;
        item.path = ItemPath(specs[i].storage, specs[i].name);
        item.type = 2;
        item.size = specs[i].size;
        std::vector<uint8_t> bytes = PatternBytes(specs[i].size, SeedOf(specs[i].name));
        item.md5 = Md5Hex(bytes.data(), bytes.size());
        items.push_back(item);
        // Every storage on the path.
        std::wstring storage = specs[i].storage;
        for (size_t at = storage.find(L'/', 1); at != std::wstring::npos; at = storage.find(L'/', at + 1)) {
            CompoundTreeItem s;
            s.path = storage.substr(0, at);
            s.type = 1;
            if (std::none_of(items.begin(), items.end(), [&](const CompoundTreeItem& x) { return x.path == s.path; }))
                items.push_back(s);
        }
    }
    std::sort(items.begin(), items.end(), [](const CompoundTreeItem& a, const CompoundTreeItem& b) { return a.path < b.path; });
    return items;
}

bool WriteOwnStream(CompoundFile* file, const wchar_t* storage, const wchar_t* name, const std::vector<uint8_t>& bytes) {
    CompoundStream* stream = nullptr;
    if (file->CreateStream(storage, name, &stream) != 0) return false;
    bool ok = stream->SetSize(0) == 1;
    for (size_t at = 0; ok && at < bytes.size(); at += 65536) {
        uint32_t piece = uint32_t(std::min<size_t>(65536, bytes.size() - at));
        ok = stream->Write(bytes.data() + at, piece) == piece;
    }
    if (bytes.empty()) stream->Write(nullptr, 0);  // marks the file modified
    CompoundStream::Release(stream);
    return ok;
}

void WriteSystemTree(const std::wstring& path, const StreamSpec* specs, size_t count) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root), S_OK);
    for (size_t i = 0; i < count; ++i) {
        std::vector<IStorage*> open{root};
        std::wstring storage = specs[i].storage;
        size_t from = 1;
        for (size_t at = storage.find(L'/', 1); at != std::wstring::npos; from = at + 1, at = storage.find(L'/', from)) {
            std::wstring piece = storage.substr(from, at - from);
            IStorage* next = nullptr;
            if (FAILED(open.back()->OpenStorage(piece.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &next))) {
                ASSERT_EQ(open.back()->CreateStorage(piece.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &next), S_OK);
            }
            open.push_back(next);
        }
        IStream* stream = nullptr;
        ASSERT_EQ(open.back()->CreateStream(specs[i].name, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
        std::vector<uint8_t> bytes = PatternBytes(specs[i].size, SeedOf(specs[i].name));
        ULONG done = 0;
        if (!bytes.empty()) {
            ASSERT_EQ(stream->Write(bytes.data(), ULONG(bytes.size()), &done), S_OK);
        }
        stream->Release();
        for (size_t k = open.size(); k > 1; --k) open[k - 1]->Release();
    }
    root->Release();
}

}  // namespace

TEST(CompoundRoundTrip, OwnWriterReadBySystemAndBack) {
    ScratchFolder scratch;
    const std::wstring path = scratch.File(L"own.cfb");
    CompoundFile* file = new CompoundFile;
    ASSERT_EQ(file->Create(path.c_str()), 0);
    for (const StreamSpec& recipe : kTree)
        ASSERT_TRUE(WriteOwnStream(file, recipe.storage, recipe.name, PatternBytes(recipe.size, SeedOf(recipe.name))));
    ASSERT_EQ(file->Flush(), 1);
    EXPECT_GT(file->fatSectors, 109u);
    EXPECT_GE(file->difatSectors, 1u);
    EXPECT_GT(file->miniFatSectors, 0u);
    CompoundFile::Release(file);

    const std::vector<CompoundTreeItem> expected = ExpectedTree(kTree, std::size(kTree));
    std::vector<CompoundTreeItem> system, own;
    ASSERT_EQ(ReadSystemTree(path, &system), S_OK);
    EXPECT_EQ(system, expected) << "system:\n" << DescribeTree(system) << "expected:\n" << DescribeTree(expected);
    ASSERT_EQ(ReadOwnTree(path, &own), 0);
    EXPECT_EQ(own, expected) << DescribeTree(own);
}

TEST(CompoundRoundTrip, SystemWriterReadByOwnThenChangedAndReadBySystem) {
    ScratchFolder scratch;
    const std::wstring path = scratch.File(L"system.cfb");
    WriteSystemTree(path, kTree, std::size(kTree));
    std::vector<CompoundTreeItem> own;
    ASSERT_EQ(ReadOwnTree(path, &own), 0);
    const std::vector<CompoundTreeItem> expected = ExpectedTree(kTree, std::size(kTree));
    EXPECT_EQ(own, expected) << DescribeTree(own);

    // Change the system's file with our writer: a mini stream grows into
    // regular sectors, the big stream shrinks into the mini stream, a new
    // stream joins a storage.
    const StreamSpec changed[] = {
        {L"/", L"Small", 100},          {L"/", L"Edge4095", 4095},  {L"/", L"Edge4096", 4096},
        {L"/", L"Empty", 0},            {L"/Sub/", L"Tiny", 1},     {L"/Sub/Inner/", L"Deep", 5000},
        {L"/", L"Big", 3000},           {L"/Sub/", L"Added", 300},  {L"/", L"Grown", 9000},
    };
    CompoundFile* file = new CompoundFile;
    ASSERT_EQ(file->Open(path.c_str(), -1), 0);
    ASSERT_TRUE(file->writable);
    for (const StreamSpec& recipe : changed) {
        if (recipe.size == 100 || recipe.size == 4095 || recipe.size == 4096 || recipe.size == 1 || recipe.size == 5000 || recipe.size == 0)
            continue;  // unchanged
        ASSERT_TRUE(WriteOwnStream(file, recipe.storage, recipe.name, PatternBytes(recipe.size, SeedOf(recipe.name))));
    }
    CompoundFile::Release(file);
    std::vector<CompoundTreeItem> system;
    ASSERT_EQ(ReadSystemTree(path, &system), S_OK);
    const std::vector<CompoundTreeItem> expectedChanged = ExpectedTree(changed, std::size(changed));
    EXPECT_EQ(system, expectedChanged) << DescribeTree(system);
}

TEST(CompoundStreamRules, MiniStreamCutoffResizeAndShortReads) {
    ScratchFolder scratch;
    const std::wstring path = scratch.File(L"rules.cfb");
    CompoundFile* file = new CompoundFile;
    ASSERT_EQ(file->Create(path.c_str()), 0);
    CompoundStream* s = nullptr;
    ASSERT_EQ(file->CreateStream(L"/", L"S", &s), 0);
    std::vector<uint8_t> bytes = PatternBytes(10000, 3);
    // 4095 bytes stay in the mini stream; the 4096th moves the stream.
    ASSERT_EQ(s->Write(bytes.data(), 4095), 4095u);
    EXPECT_FALSE(s->IsRegular());
    ASSERT_EQ(s->Write(bytes.data() + 4095, 1), 1u);
    EXPECT_TRUE(s->IsRegular());
    for (uint32_t m = 0; m < file->MiniSectorCount(); ++m) EXPECT_EQ(file->GetMiniFat(m), kSectorFree);
    ASSERT_EQ(s->Write(bytes.data() + 4096, 10000 - 4096), 10000u - 4096);
    // Shrinking below 4096 keeps the bytes, in the mini stream.
    ASSERT_EQ(s->SetSize(100), 1);
    EXPECT_FALSE(s->IsRegular());
    EXPECT_EQ(s->Tell(), 100u);
    uint8_t back[200] = {};
    ASSERT_EQ(s->Seek(0, 0), 0);
    // The whole rest is delivered, the last part of a unit included.
    EXPECT_EQ(s->Read(back, 200), 100u);
    EXPECT_TRUE(std::equal(back, back + 100, bytes.begin()));
    EXPECT_EQ(s->Seek(10, 2), 90);  // counts back from the end
    CompoundStream::Release(s);
    s = nullptr;
    // One byte at position 5000 of an empty stream.
    ASSERT_EQ(file->CreateStream(L"/", L"Gap", &s), 0);
    ASSERT_EQ(s->Seek(5000, 0), 5000);
    ASSERT_EQ(s->Write("x", 1), 1u);
    EXPECT_EQ(s->GetSize(), 5001u);
    EXPECT_TRUE(s->IsRegular());
    std::vector<uint8_t> gap(5001);
    ASSERT_EQ(s->Seek(0, 0), 0);
    ASSERT_EQ(s->Read(gap.data(), 5001), 5001u);
    EXPECT_TRUE(std::all_of(gap.begin(), gap.begin() + 5000, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(gap[5000], 'x');
    CompoundStream::Release(s);
    CompoundFile::Release(file);
}

TEST(CompoundWriter, UntouchedFileStaysOneByteAndSiblingsFollowTheOrder) {
    ScratchFolder scratch;
    const std::wstring empty = scratch.File(L"empty.cfb");
    CompoundFile* file = new CompoundFile;
    ASSERT_EQ(file->Create(empty.c_str()), 0);
    CompoundFile::Release(file);
    EXPECT_EQ(ReadWholeFile(empty).size(), 1u);

    // Children B, AA and C are ordered B, C, AA; the child link is C with
    // left sibling B and right sibling AA.
    const std::wstring three = scratch.File(L"three.cfb");
    file = new CompoundFile;
    ASSERT_EQ(file->Create(three.c_str()), 0);
    for (const wchar_t* name : {L"B", L"AA", L"C"}) ASSERT_TRUE(WriteOwnStream(file, L"/", name, PatternBytes(10, 1)));
    CompoundFile::Release(file);
    std::vector<uint8_t> bytes = ReadWholeFile(three);
    ASSERT_GE(bytes.size(), 1024u);
    const uint32_t dir = LoadU32(&bytes[48]);
    auto entry = [&](uint32_t i) { return &bytes[(dir + 1) * 512 + i * 128]; };
    auto nameOf = [&](int32_t i) {
        std::wstring n;
        for (const uint8_t* p = entry(uint32_t(i)); LoadU16(p); p += 2) n += wchar_t(LoadU16(p));
        return n;
    };
    const int32_t child = LoadI32(entry(0) + 76);
    EXPECT_EQ(nameOf(child), L"C");
    EXPECT_EQ(nameOf(LoadI32(entry(uint32_t(child)) + 68)), L"B");
    EXPECT_EQ(nameOf(LoadI32(entry(uint32_t(child)) + 72)), L"AA");
    std::vector<CompoundTreeItem> system;
    ASSERT_EQ(ReadSystemTree(three, &system), S_OK);
    EXPECT_EQ(system.size(), 3u);
}

TEST(CompoundRoundTrip, LargeSectorFileChangedByOwnWriterReadBySystem) {
    const std::wstring source = CorpusPath(L"ole\\poi_BlockSize4096.zvi");
    if (!CorpusAvailable() || GetFileAttributesW(source.c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "corpus file with 4096-byte sectors absent";
    ScratchFolder scratch;
    const std::wstring path = scratch.File(L"large.cfb");
    ASSERT_TRUE(WriteWholeFile(path, ReadWholeFile(source)));
    std::vector<CompoundTreeItem> before;
    ASSERT_EQ(ReadSystemTree(path, &before), S_OK);
    CompoundFile* file = new CompoundFile;
    ASSERT_EQ(file->Open(path.c_str(), -1), 0);
    ASSERT_EQ(file->sectorSize, 4096u);
    const StreamSpec added[] = {{L"/", L"AddedBig", 20000}, {L"/", L"AddedSmall", 100}};
    for (const StreamSpec& recipe : added)
        ASSERT_TRUE(WriteOwnStream(file, recipe.storage, recipe.name, PatternBytes(recipe.size, SeedOf(recipe.name))));
    CompoundFile::Release(file);
    std::vector<CompoundTreeItem> after, expected = before;
    for (const CompoundTreeItem& item : ExpectedTree(added, std::size(added))) expected.push_back(item);
    std::sort(expected.begin(), expected.end(), [](const CompoundTreeItem& a, const CompoundTreeItem& b) { return a.path < b.path; });
    ASSERT_EQ(ReadSystemTree(path, &after), S_OK);
    EXPECT_EQ(after, expected) << DescribeTree(after);
}

TEST(CompoundFileOpen, ResultsForFilesThatAreNoCompoundFiles) {
    ScratchFolder scratch;
    const std::wstring one = scratch.File(L"one.bin");
    ASSERT_TRUE(WriteWholeFile(one, std::vector<uint8_t>{0}));
    const struct {
        std::wstring path;
        int result;
    } cases[] = {{one, kCompoundNotCompound}, {scratch.Path(), kCompoundNotFound}, {scratch.File(L"none.cfb"), kCompoundNotFound}};
    for (const auto& c : cases) {
        CompoundFile file;
        EXPECT_EQ(file.Open(c.path.c_str(), -1), c.result);
    }
    // A file opened read-only never writes, even when changed in memory.
    const std::wstring made = scratch.File(L"made.cfb");
    CompoundFile* file = new CompoundFile;
    ASSERT_EQ(file->Create(made.c_str()), 0);
    ASSERT_TRUE(WriteOwnStream(file, L"/", L"S", PatternBytes(10, 1)));
    CompoundFile::Release(file);
    const std::vector<uint8_t> bytes = ReadWholeFile(made);
    file = new CompoundFile;
    file->writable = 0;
    ASSERT_EQ(file->Open(made.c_str(), -1), 0);
    EXPECT_NE(file->CreateEntryByPath(L"T", L"/", kEntryStream), nullptr);
    EXPECT_EQ(file->Flush(), 1);
    CompoundFile::Release(file);
    EXPECT_EQ(ReadWholeFile(made), bytes);
}
