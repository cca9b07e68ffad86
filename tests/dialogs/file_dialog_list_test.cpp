#include <windows.h>
#include <winioctl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <tuple>
#include <vector>

#include "dialogs/file_list.h"
#include "file_dialog_fixture.h"
#include "services/settings.h"

namespace {

class FileList : public FileDialogTest {
protected:
    void TearDown() override {
        FreeFileEntries(&store);
        FileDialogTest::TearDown();
    }
    std::vector<std::wstring> Names(int column, int direction) {
        FileSortState s = {};
        s.column = column;
        s.direction = direction;
        SortFileEntries(&store, &s);
        std::vector<std::wstring> out;
        for (int i = 0; i < store.count; ++i) out.push_back(store.entries[i]->name);
        return out;
    }
    FileEntryStore store = {};
};

// Day keys compare as YYYYMMDD of "dd.mm.yyyy".
uint32_t Day(const FileEntry* e) {
    const wchar_t* t = e->dateTime;
    return uint32_t(_wtoi(std::wstring(t + 6, 4).c_str()) * 10000 + _wtoi(std::wstring(t + 3, 2).c_str()) * 100 +
                    _wtoi(std::wstring(t, 2).c_str()));
}

// The order the sort must give, written independently: the keys in the
// cyclic order from the primary column, each compared in the direction.
bool Before(const FileEntry* a, const FileEntry* b, int column, int direction) {
    for (int k = 0; k < 3; ++k) {
        const int key = (column + k) % 3;
        int c = 0;
        if (key == 0) c = lstrcmpiW(a->name, b->name);
        if (key == 1) c = a->size < b->size ? -1 : a->size > b->size;
        if (key == 2) c = Day(a) < Day(b) ? -1 : Day(a) > Day(b);
        if (c) return c * direction < 0;
    }
    return false;
}

}  // namespace

// Each column both ways; equal sizes fall to the day, then the name, in
// the same direction; the time of day is no part of the date key.
TEST_F(FileList, EachColumnSortsBothWaysWithCyclicTies) {
    MakeFile(L"b.txt", 10, 3, 9);
    MakeFile(L"A.txt", 10, 3, 20);  // same size and day as b: the name decides
    MakeFile(L"c.txt", 10, 1);
    MakeFile(L"d.txt", 5, 3);
    MakeFile(L"e.txt", 20, 0);
    ASSERT_TRUE(ListFolderFiles(&store, scratch.c_str(), L"*.txt"));
    ASSERT_EQ(store.count, 5);
    using V = std::vector<std::wstring>;
    const struct {
        int column, direction;
        V order;
    } cases[] = {
        {kColumnName, 1, V{L"A.txt", L"b.txt", L"c.txt", L"d.txt", L"e.txt"}},
        {kColumnName, -1, V{L"e.txt", L"d.txt", L"c.txt", L"b.txt", L"A.txt"}},
        {kColumnSize, 1, V{L"d.txt", L"c.txt", L"A.txt", L"b.txt", L"e.txt"}},
        {kColumnSize, -1, V{L"e.txt", L"b.txt", L"A.txt", L"c.txt", L"d.txt"}},
        {kColumnDate, 1, V{L"e.txt", L"c.txt", L"A.txt", L"b.txt", L"d.txt"}},
        {kColumnDate, -1, V{L"d.txt", L"b.txt", L"A.txt", L"c.txt", L"e.txt"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Names(c.column, c.direction), c.order) << c.column << " " << c.direction;
    // Date and time are shown as the day and the time of the last write.
    for (int i = 0; i < store.count; ++i)
        if (std::wstring(store.entries[i]->name) == L"A.txt") {
            EXPECT_STREQ(store.entries[i]->dateTime, L"04.01.2024 20:00:00");
        }
}

// Clicks: the primary column again turns the direction, another one starts
// ascending; both are stored; stored values out of range read as 0 and 1.
TEST_F(FileList, ColumnClicksAndStoredSortState) {
    FileSortState s = {};
    WriteSettingInt(SettingId(1012), SettingId(18487), 5);
    WriteSettingInt(SettingId(1012), SettingId(18488), 0);
    LoadFileSortState(&s);
    EXPECT_EQ(s.column, 0);
    EXPECT_EQ(s.direction, 1);
    ChooseSortColumn(&s, 1);
    EXPECT_EQ(s.column, 1);
    EXPECT_EQ(s.direction, 1);
    ChooseSortColumn(&s, 1);
    EXPECT_EQ(s.direction, -1);
    EXPECT_EQ(GetSettingInt(SettingId(1012), SettingId(18487), 9), 1);
    EXPECT_EQ(GetSettingInt(SettingId(1012), SettingId(18488), 9), -1);
    ChooseSortColumn(&s, 2);
    EXPECT_EQ(s.column, 2);
    EXPECT_EQ(s.direction, 1);
}

// Hidden and system files are not listed, folders neither; a file that
// matches two patterns is listed twice; sizes keep all 64 bits.
TEST_F(FileList, WhatIsListedAndSizesAbove4GB) {
    MakeFile(L"plain.txt", 1);
    MakeFile(L"hidden.txt", 1);
    MakeFile(L"system.txt", 1);
    MakeFile(L".dotted.txt", 1);
    MakeFolder(L"folder.txt");
    SetFileAttributesW(Path(L"hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW(Path(L"system.txt").c_str(), FILE_ATTRIBUTE_SYSTEM);
    // A sparse file of 5 GB and one of just over 2 GB.
    for (const auto& [name, size] : {std::pair<const wchar_t*, LONGLONG>{L"big.bin", 5LL << 30},
                                     std::pair<const wchar_t*, LONGLONG>{L"two.bin", (2LL << 30) + 1}}) {
        HANDLE h = CreateFileW(Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD out = 0;
        DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &out, nullptr);
        LARGE_INTEGER at;
        at.QuadPart = size;
        ASSERT_TRUE(SetFilePointerEx(h, at, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(h));
        CloseHandle(h);
    }
    ASSERT_TRUE(ListFolderFiles(&store, scratch.c_str(), L"*.txt;p*;*.bin"));
    std::vector<std::wstring> names = Names(kColumnName, 1);
    // Wine reports dot-files hidden.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"big.bin", L"plain.txt", L"plain.txt", L"two.bin"}));
    const std::vector<std::wstring> bySize = Names(kColumnSize, -1);
    EXPECT_EQ(bySize.front(), L"big.bin");
    EXPECT_EQ(store.entries[0]->size, 5ull << 30);
    EXPECT_EQ(store.entries[1]->size, (2ull << 30) + 1);
    for (int i = 0; i < store.count; ++i) DeleteFileW(Path(store.entries[i]->name).c_str());
}

// Ten thousand files: the count, and the order of every sort both ways.
TEST_F(FileList, TenThousandFilesListAndSortInOrder) {
    constexpr int kFiles = 10000;
    for (int i = 0; i < kFiles; ++i) {
        wchar_t name[64];
        swprintf(name, 64, L"%c%05d file.dat", L'a' + (i * 7) % 26, (i * 7919) % kFiles);
        MakeFile(name, size_t(i % 13), i % 17, (i * 5) % 24);
    }
    ASSERT_TRUE(ListFolderFiles(&store, scratch.c_str(), L"*.*"));
    ASSERT_EQ(store.count, kFiles);
    for (int column = 0; column < 3; ++column) {
        for (int direction : {1, -1}) {
            FileSortState s = {};
            s.column = column;
            s.direction = direction;
            SortFileEntries(&store, &s);
            int wrong = 0;
            for (int i = 1; i < store.count; ++i)
                wrong += Before(store.entries[i], store.entries[i - 1], column, direction);
            EXPECT_EQ(wrong, 0) << "column " << column << " direction " << direction;
        }
    }
}
