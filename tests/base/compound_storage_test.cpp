// The storage and stream references: element operations with their result
// codes, conversion, copies into the system's storage, and changes of
// names and class ids that reach the disk.
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <cstring>

#include "base/compound_storage.h"
#include "base/file_layer.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"

namespace {
// STGM_CREATE lets a creation replace what is already at the path. The same mode serves our
// storage and the system's.
constexpr uint32_t kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// Lacks STGM_CREATE on purpose: creating an element whose name is taken must fail instead of
// replacing it. The system's storage also demands exclusive sharing for elements.
constexpr uint32_t kStreamMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// Sixteen different values, so a swapped or shifted byte would show in the comparison.
const uint8_t kClass[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
}  // namespace

// Builds one tree through our references, changes it, and then reads the file with the system's
// own storage. The result codes are checked on the way, the lasting effect at the end.
TEST(CompoundStorage, ElementOperationsAndResults) {
    ScratchFolder scratch;
    const std::wstring path = scratch.File(L"storage.cfb");
    StorageRef* root = nullptr;
    ASSERT_EQ(CreateCompoundStorage(path.c_str(), kCreateMode, 0, &root), S_OK);
    StorageRef* sub = nullptr;
    ASSERT_EQ(root->CreateStorage(L"Sub", kStreamMode, 0, 0, &sub), S_OK);

    // Names are cut to 31 characters; a second creation without STGM_CREATE fails.
    const wchar_t* longName = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    // The name has 40 letters. The cut keeps the 26 capitals and "abcde", which is the name
    // expected on disk further down.
    StreamRef* stream = nullptr;
    ASSERT_EQ(sub->CreateStream(longName, kStreamMode, 0, 0, &stream), S_OK);
    StreamRef* again = nullptr;
    // The same 40 letters are cut to the same 31, so this meets the stream just created.
    EXPECT_EQ(sub->CreateStream(longName, kStreamMode, 0, 0, &again), STG_E_FILEALREADYEXISTS);
    std::vector<uint8_t> bytes = PatternBytes(1000, 5);
    uint32_t done = 0;
    ASSERT_EQ(stream->Write(bytes.data(), 1000, &done), S_OK);
    uint8_t buffer[1000];
    // The write left the position at 1000, the end. A read that gets nothing is an error here,
    // while one that gets a part returns S_FALSE and the count.
    EXPECT_EQ(stream->Read(buffer, 10, &done), STG_E_READFAULT);  // at the end
    uint64_t at = 0;
    // The offset comes as a low and a high half, so a negative move needs -1 as the high half:
    // 1000 - 4 = 996.
    ASSERT_EQ(stream->Seek(-4, -1, STREAM_SEEK_CUR, &at), S_OK);
    EXPECT_EQ(at, 996u);
    ASSERT_EQ(stream->Seek(-10, -1, STREAM_SEEK_END, &at), S_OK);
    EXPECT_EQ(at, 990u);
    // From 990 only 10 of the 20 bytes asked for are left.
    EXPECT_EQ(stream->Read(buffer, 20, &done), S_FALSE);
    EXPECT_EQ(done, 10u);

    // A copy starts at the beginning of the source, wherever it stood.
    StreamRef* copy = nullptr;
    ASSERT_EQ(root->CreateStream(L"Copy", kStreamMode, 0, 0, &copy), S_OK);
    ASSERT_EQ(stream->Seek(500, 0, STREAM_SEEK_SET, nullptr), S_OK);
    uint64_t read = 0, written = 0;
    // The source stands at 500, yet all 1000 bytes have to arrive. The hash of "/Renamed" below
    // proves that they are the right ones.
    ASSERT_EQ(stream->CopyTo(copy, 1000, &read, &written), S_OK);
    EXPECT_EQ(written, 1000u);
    copy->Release();
    stream->Release();

    // A stream opened as a storage with STGM_CONVERT becomes one holding "CONTENTS".
    StreamRef* plain = nullptr;
    ASSERT_EQ(root->CreateStream(L"Plain", kStreamMode, 0, 0, &plain), S_OK);
    ASSERT_EQ(plain->Write(bytes.data(), 300, &done), S_OK);
    plain->Release();
    StorageRef* converted = nullptr;
    // STG_S_CONVERTED is a success code other than S_OK, so a caller that compares with S_OK would
    // take the conversion for a failure.
    EXPECT_EQ(root->OpenStorage(L"Plain", nullptr, kStreamMode | STGM_CONVERT, nullptr, 0, &converted), STG_S_CONVERTED);
    ASSERT_NE(converted, nullptr);
    converted->Release();

    // Renames, class ids and removals reach the disk.
    EXPECT_EQ(root->RenameElement(L"Copy", L"Renamed"), S_OK);
    EXPECT_EQ(sub->SetClass(kClass), S_OK);
    StorageRef* doomed = nullptr;
    ASSERT_EQ(root->CreateStorage(L"Doomed", kStreamMode, 0, 0, &doomed), S_OK);
    doomed->Release();
    EXPECT_EQ(root->DestroyElement(L"Doomed"), S_OK);
    // The second removal shows that the name was gone at once, before any commit.
    EXPECT_EQ(root->DestroyElement(L"Doomed"), STG_E_FILENOTFOUND);

    StorageEnumerator* list = nullptr;
    ASSERT_EQ(root->EnumElements(0, nullptr, 0, &list), S_OK);
    STATSTG stats[4];
    uint32_t fetched = 0;
    // Four are asked for and three exist, hence S_FALSE. Only direct children are listed, so the
    // stream inside "Sub" does not count.
    EXPECT_EQ(list->Next(4, stats, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);  // Sub, Plain, Renamed
    // The names come from the task allocator and belong to the caller. Entries from fetched
    // onwards were not filled in, so they must not be freed.
    for (uint32_t i = 0; i < fetched; ++i) CoTaskMemFree(stats[i].pwcsName);
    EXPECT_EQ(list->Skip(1), S_FALSE);
    list->Release();
    sub->Release();
    EXPECT_EQ(root->Commit(0), S_OK);
    root->Release();

    std::vector<CompoundTreeItem> system;
    ASSERT_EQ(ReadSystemTree(path, &system), S_OK);
    std::vector<std::wstring> paths;
    for (const CompoundTreeItem& item : system) paths.push_back(item.path);
    // Compared in order. "Doomed" must be missing, "Copy" must appear under its new name, and the
    // converted stream must show as a storage with its content below it.
    const std::vector<std::wstring> expected = {L"/Plain", L"/Plain/CONTENTS", L"/Renamed", L"/Sub",
                                                L"/Sub/ABCDEFGHIJKLMNOPQRSTUVWXYZabcde"};
    EXPECT_EQ(paths, expected);
    // The hashes tell whether the data followed the changes: 1000 bytes through copy and rename,
    // the first 300 through the conversion.
    for (const CompoundTreeItem& item : system) {
        if (item.path == L"/Renamed") {
            EXPECT_EQ(item.md5, Md5Hex(bytes.data(), 1000));
        }
        if (item.path == L"/Plain/CONTENTS") {
            EXPECT_EQ(item.md5, Md5Hex(bytes.data(), 300));
        }
    }
    IStorage* storage = nullptr;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage), S_OK);
    IStorage* inner = nullptr;
    ASSERT_EQ(storage->OpenStorage(L"Sub", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &inner), S_OK);
    STATSTG stat;
    // STATFLAG_NONAME leaves the name out, so there is nothing to free afterwards.
    ASSERT_EQ(inner->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(memcmp(&stat.clsid, kClass, 16), 0);
    inner->Release();
    storage->Release();
}

// Covers the refusals first, then a copy into a storage made by the system, with both files read
// back and compared.
TEST(CompoundStorage, OpeningCreatingAndCopyingIntoTheSystemStorage) {
    ScratchFolder scratch;
    const std::wstring text = scratch.File(L"plain.txt");
    ASSERT_TRUE(WriteWholeFile(text, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    StorageRef* root = nullptr;
    // An existing file that is no compound file gives the "already exists" code, as the system's
    // StgOpenStorage does, and a missing one gives "not found".
    EXPECT_EQ(OpenCompoundStorage(text.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root),
              STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(OpenCompoundStorage(scratch.File(L"missing.cfb").c_str(), nullptr, STGM_READ, nullptr, 0, &root),
              STG_E_FILENOTFOUND);
    // An existing plain file is kept unless STGM_CREATE asks to replace it.
    EXPECT_EQ(CreateCompoundStorage(text.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root), STG_E_FILEALREADYEXISTS);
    // All five bytes are still there, so the refused creation did not truncate the file before it
    // failed.
    EXPECT_EQ(ReadWholeFile(text).size(), 5u);

    const std::wstring own = scratch.File(L"own.cfb");
    ASSERT_EQ(CreateCompoundStorage(own.c_str(), kCreateMode, 0, &root), S_OK);
    StorageRef* sub = nullptr;
    ASSERT_EQ(root->CreateStorage(L"Object", kStreamMode, 0, 0, &sub), S_OK);
    StreamRef* stream = nullptr;
    ASSERT_EQ(sub->CreateStream(L"CONTENTS", kStreamMode, 0, 0, &stream), S_OK);
    std::vector<uint8_t> bytes = PatternBytes(7000, 9);
    uint32_t done = 0;
    ASSERT_EQ(stream->Write(bytes.data(), 7000, &done), S_OK);
    stream->Release();
    sub->Release();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring copyPath = scratch.File(L"copy.cfb");
    IStorage* system = nullptr;
    ASSERT_EQ(StgCreateDocfile(copyPath.c_str(), kCreateMode, 0, &system), S_OK);
    // No exclusions are passed, so the whole tree is to be copied.
    EXPECT_EQ(root->CopyToSystemStorage(0, nullptr, nullptr, system), S_OK);
    system->Release();
    // Commit is not called on this storage, so the comparison below also shows that the file is
    // complete once the last reference is gone.
    root->Release();

    std::vector<CompoundTreeItem> ownTree, copyTree;
    ASSERT_EQ(ReadSystemTree(own, &ownTree), S_OK);
    ASSERT_EQ(ReadSystemTree(copyPath, &copyTree), S_OK);
    EXPECT_EQ(ownTree, copyTree);
    // The storage "Object" and its stream. Without this count, two empty trees would pass as
    // equal.
    ASSERT_EQ(ownTree.size(), 2u);

    // Reopened for reading, writing is refused.
    ASSERT_EQ(OpenCompoundStorage(own.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root), S_OK);
    EXPECT_EQ(root->CreateStream(L"New", kStreamMode, 0, 0, &stream), STG_E_ACCESSDENIED);
    root->Release();
}

// Makes one commit fail by exchanging the handle under the storage, then lets a second one succeed
// without writing the data again.
TEST(CompoundStorage, FailedCommitSaysSoAndKeepsTheChangesForTheNext) {
    ScratchFolder scratch;
    const std::wstring path = scratch.File(L"locked.cfb");
    StorageRef* root = nullptr;
    ASSERT_EQ(CreateCompoundStorage(path.c_str(), kCreateMode, 0, &root), S_OK);
    StreamRef* stream = nullptr;
    ASSERT_EQ(root->CreateStream(L"S", kStreamMode, 0, 0, &stream), S_OK);
    std::vector<uint8_t> bytes = PatternBytes(5000, 4);
    uint32_t done = 0;
    ASSERT_EQ(stream->Write(bytes.data(), 5000, &done), S_OK);
    // From here on the 5000 bytes are reachable only through the storage, which has to keep them
    // over the failed commit.
    stream->Release();
    // The file's handle swapped for one that cannot write: the commit fails.
    HANDLE readOnly = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    CompoundFile* file = root->GetEntry()->file;
    void* saved = file->backing->systemHandle;
    file->backing->systemHandle = readOnly;
    EXPECT_EQ(root->Commit(0), STG_E_MEDIUMFULL);
    // The modified mark must survive the failure, because it tells that there is still something
    // to write.
    EXPECT_EQ(file->modified, 1);
    // The original handle goes back before the read-only one is closed, so the file never holds a
    // closed handle.
    file->backing->systemHandle = saved;
    CloseHandle(readOnly);
    EXPECT_EQ(root->Commit(0), S_OK);
    EXPECT_EQ(file->modified, 0);
    root->Release();
    std::vector<CompoundTreeItem> system;
    ASSERT_EQ(ReadSystemTree(path, &system), S_OK);
    ASSERT_EQ(system.size(), 1u);
    // The stream was written once, before the failure, so a matching hash means that the second
    // commit wrote the changes kept from the first.
    EXPECT_EQ(system[0].md5, Md5Hex(bytes.data(), bytes.size()));
}
