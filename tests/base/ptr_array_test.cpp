#include "base/ptr_array.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/memory_stream.h"
#include "base/string_functions.h"

namespace {

std::wstring Joined(const PtrArray* array) {
    std::wstring out;
    for (int32_t i = 0; i < GetPtrArrayCount(array); ++i) {
        if (i) out += L",";
        out += static_cast<const wchar_t*>(GetPtrArrayItem(array, i));
    }
    return out;
}

PtrArray* TextArray(uint16_t flags, std::initializer_list<const wchar_t*> texts) {
    PtrArray* array = CreatePtrArray(flags, 0, nullptr, nullptr, nullptr, 0);
    for (const wchar_t* t : texts) AddPtrArrayItem(array, DuplicateWideString(t), nullptr);
    return array;
}

int freeCalls = 0;
uintptr_t freeUser = 0;
void CountingFree(void* item, uintptr_t user) {
    ++freeCalls;
    freeUser = user;
    FreeMem(item);
}

int CompareNoCase(const void* a, const void* b, uintptr_t) {
    return CompareWideStrings(static_cast<const wchar_t*>(a), static_cast<const wchar_t*>(b), 0);
}

}  // namespace

TEST(PtrArray, SortedUniqueAndDuplicates) {
    PtrArray* sorted = TextArray(0, {L"B", L"a", L"C"});
    EXPECT_EQ(Joined(sorted), L"B,C,a");
    wchar_t* second = DuplicateWideString(L"C");
    EXPECT_EQ(AddPtrArrayItem(sorted, second, nullptr), 0);
    FreeMem(second);
    int32_t index = 0;
    EXPECT_EQ(FindInPtrArray(sorted, L"C", &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(FindInPtrArray(sorted, L"Bb", &index), 0);
    EXPECT_EQ(index, 1);
    DestroyPtrArray(sorted);

    PtrArray* dup = TextArray(kPtrArrayDuplicates, {L"B", L"C", L"C"});
    void* met = nullptr;
    FindInPtrArray(dup, L"C", &index);
    met = GetPtrArrayItem(dup, index);
    wchar_t* extra = DuplicateWideString(L"C");
    ASSERT_EQ(AddPtrArrayItem(dup, extra, &index), 1);
    EXPECT_EQ(GetPtrArrayItem(dup, index + 1), met);
    EXPECT_EQ(GetPtrArrayCount(dup), 4);
    EXPECT_EQ(RemovePtrArrayItemByKey(dup, extra), 1);  // takes one equal item
    EXPECT_EQ(Joined(dup), L"B,C,C");
    DestroyPtrArray(dup);
}

TEST(PtrArray, UnsortedAccessAndMoves) {
    PtrArray* array = TextArray(kPtrArrayUnsorted, {L"A", L"B", L"C", L"D"});
    EXPECT_EQ(Joined(array), L"A,B,C,D");
    int32_t index = 0;
    EXPECT_EQ(FindInPtrArray(array, L"Z", &index), 0);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(GetPtrArrayItem(array, -1), nullptr);
    EXPECT_EQ(GetPtrArrayItem(array, 4), nullptr);
    EXPECT_EQ(GetPtrArrayItem(nullptr, 0), nullptr);
    EXPECT_EQ(GetPtrArrayCount(nullptr), 0);
    ASSERT_EQ(MovePtrArrayItem(array, 0, 2), 1);
    EXPECT_EQ(Joined(array), L"B,C,A,D");
    MovePtrArrayItem(array, 2, 0);
    MovePtrArrayItem(array, 3, 1);
    EXPECT_EQ(Joined(array), L"A,D,B,C");
    EXPECT_EQ(MovePtrArrayItem(array, 0, 4), 0);

    void* d = DetachPtrArrayItem(array, 1);
    EXPECT_STREQ(static_cast<wchar_t*>(d), L"D");
    ASSERT_EQ(InsertPtrArrayItemAt(array, d, 3), 1);
    EXPECT_EQ(Joined(array), L"A,B,C,D");
    EXPECT_EQ(InsertPtrArrayItemAt(array, d, 9), 0);
    wchar_t* z = DuplicateWideString(L"Z");
    void* old = SetPtrArrayItem(array, 0, z);
    EXPECT_STREQ(static_cast<wchar_t*>(old), L"A");
    FreeMem(old);
    EXPECT_EQ(ForEachPtrArrayItem(array, [](void*, uintptr_t) {}, 0), 4);
    void* found = FindPtrArrayItemIf(array, [](void* item, uintptr_t) { return *static_cast<wchar_t*>(item) == L'C' ? 1 : 0; }, 0);
    EXPECT_STREQ(static_cast<wchar_t*>(found), L"C");
    DestroyPtrArray(array);
}

TEST(PtrArray, FreeCallbackOnlyOnDelete) {
    PtrArray* array = CreatePtrArray(kPtrArrayUnsorted, 0, CountingFree, nullptr, nullptr, 77);
    AddPtrArrayItem(array, DuplicateWideString(L"x"), nullptr);
    AddPtrArrayItem(array, DuplicateWideString(L"y"), nullptr);
    freeCalls = 0;
    void* detached = DetachPtrArrayItem(array, 0);
    EXPECT_EQ(freeCalls, 0);
    FreeMem(detached);
    EXPECT_EQ(DeletePtrArrayItem(array, 0), 1);
    EXPECT_EQ(freeCalls, 1);
    EXPECT_EQ(freeUser, 77u);
    EXPECT_EQ(DeletePtrArrayItem(array, 0), 0);
    DestroyPtrArray(array);
}

TEST(PtrArray, GrowthStopsAtTheItemLimit) {
    PtrArray* array = CreatePtrArray(kPtrArrayUnsorted, 0, [](void*, uintptr_t) {}, nullptr, nullptr, 0);
    EXPECT_EQ(array->growth, 10);
    static int dummy;
    AddPtrArrayItem(array, &dummy, nullptr);
    EXPECT_EQ(array->capacity, 10);
    for (int i = 1; i < kPtrArrayMaxItems; ++i) ASSERT_EQ(AddPtrArrayItem(array, &dummy, nullptr), 1) << i;
    int32_t index = 0;
    EXPECT_EQ(AddPtrArrayItem(array, &dummy, &index), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(GetPtrArrayCount(array), kPtrArrayMaxItems);
    DestroyPtrArray(array);
}

TEST(PtrArray, ResortKeepsTheArrayWhenKeysCollide) {
    PtrArray* array = TextArray(0, {L"b", L"A", L"a"});
    EXPECT_EQ(Joined(array), L"A,a,b");
    array->compare = CompareNoCase;
    EXPECT_EQ(ResortPtrArray(array), 0);
    EXPECT_EQ(Joined(array), L"A,a,b");
    DeletePtrArrayItem(array, 1);
    EXPECT_EQ(ResortPtrArray(array), 1);
    wchar_t* upper = DuplicateWideString(L"B");
    EXPECT_EQ(AddPtrArrayItem(array, upper, nullptr), 0);  // equal to b now
    FreeMem(upper);

    void** items = nullptr;
    int32_t count = 0, capacity = 0;
    SwapPtrArrayStorage(array, &items, &count, &capacity);
    EXPECT_EQ(GetPtrArrayCount(array), 0);
    EXPECT_EQ(count, 2);
    SwapPtrArrayStorage(array, &items, &count, &capacity);
    EXPECT_EQ(Joined(array), L"A,b");
    DestroyPtrArray(array);
}

namespace {
int WriteText(ByteStream* stream, void* item, uintptr_t) {
    auto* text = static_cast<wchar_t*>(item);
    const uint16_t n = uint16_t(std::wcslen(text));
    uint8_t size[2] = {uint8_t(n), uint8_t(n >> 8)};
    return stream->Transfer(size, 2) && stream->Transfer(text, n * 2);
}
void* ReadText(ByteStream* stream, uintptr_t, int* ok) {
    uint8_t size[2];
    *ok = 0;
    if (!stream->Transfer(size, 2)) return nullptr;
    const uint16_t n = uint16_t(size[0] | (size[1] << 8));
    auto* text = static_cast<wchar_t*>(AllocMem((n + 1) * 2u));
    if (!text) return nullptr;
    if (!stream->Transfer(text, n * 2)) return text;
    *ok = 1;
    return text;
}
}  // namespace

TEST(PtrArray, StreamFormRoundTripAndShortInput) {
    PtrArray* array = TextArray(0, {L"beta", L"alpha"});
    SetPtrArrayIO(array, WriteText, ReadText);
    MemoryWriter writer;
    ASSERT_EQ(WritePtrArray(array, &writer), 1);
    const uint8_t* data = nullptr;
    const int32_t size = writer.GetData(&data, 0);
    ASSERT_EQ(size, 10 + 2 + 10 + 2 + 8);
    EXPECT_EQ(data[2], 2);  // count
    EXPECT_EQ(data[6], 10);  // growth

    PtrArray* back = CreatePtrArray(kPtrArrayUnsorted, 0, nullptr, nullptr, nullptr, 0);
    SetPtrArrayIO(back, WriteText, ReadText);
    MemoryReader reader(data, size);
    ASSERT_EQ(ReadPtrArray(back, &reader), 1);
    EXPECT_EQ(back->flags, 0);
    EXPECT_EQ(Joined(back), L"alpha,beta");

    MemoryReader cut(data, size - 3);  // the last item is cut short
    EXPECT_EQ(ReadPtrArray(back, &cut), 0);
    EXPECT_EQ(Joined(back), L"alpha");
    std::vector<uint8_t> hostile(data, data + size);
    hostile[5] = 0x7F;  // a count no array can hold
    MemoryReader bad(hostile.data(), int32_t(hostile.size()));
    EXPECT_EQ(ReadPtrArray(back, &bad), 0);
    EXPECT_EQ(GetPtrArrayCount(back), 0);
    DestroyPtrArray(back);
    DestroyPtrArray(array);
}

namespace {
struct Rec {
    int32_t key;
    char pad[132];
};
static_assert(sizeof(Rec) == 136);
Rec R(int32_t key) {
    Rec r{};
    r.key = key;
    std::memset(r.pad, key & 0x7F, sizeof r.pad);
    return r;
}
int CompareRec(uintptr_t, const void* a, const void* b) {
    return static_cast<const Rec*>(a)->key - static_cast<const Rec*>(b)->key;
}
std::vector<int32_t> Keys(const ChunkedRecordList* list) {
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < GetChunkedRecordCount(list); ++i) {
        const Rec* r = static_cast<const Rec*>(GetChunkedRecord(list, i));
        EXPECT_EQ(r->pad[131], char(r->key & 0x7F));
        keys.push_back(r->key);
    }
    return keys;
}
}  // namespace

TEST(ChunkedRecordList, BlocksFillSplitAndEmpty) {
    ChunkedRecordList* list = CreateChunkedRecordList(0, sizeof(Rec), 4096, nullptr, nullptr, 0);
    EXPECT_EQ(list->recordsPerBlock, 30u);
    for (int i = 0; i < 30; ++i) {
        Rec r = R(i);
        ASSERT_EQ(AddChunkedRecord(list, &r, nullptr), 1);
    }
    EXPECT_EQ(GetChunkedBlockCount(list), 1);
    Rec r31 = R(30);
    int32_t index = 0;
    AddChunkedRecord(list, &r31, &index);
    EXPECT_EQ(index, 30);
    EXPECT_EQ(GetChunkedBlockCount(list), 2);
    for (int i = 31; i < 61; ++i) {
        Rec r = R(i);
        AddChunkedRecord(list, &r, nullptr);
    }
    ASSERT_EQ(GetChunkedBlockCount(list), 3);  // 30, 30, 1
    // Empty the second block: it goes, the first and third stay linked.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(RemoveChunkedRecord(list, 30, nullptr), 1);
    EXPECT_EQ(GetChunkedBlockCount(list), 2);
    std::vector<int32_t> expected;
    for (int i = 0; i < 30; ++i) expected.push_back(i);
    expected.push_back(60);
    EXPECT_EQ(Keys(list), expected);

    // Inside a full block: split in halves, every record intact.
    Rec mid = R(1000);
    ASSERT_EQ(InsertChunkedRecordAt(list, &mid, 1), 1);
    expected.insert(expected.begin() + 1, 1000);
    EXPECT_EQ(Keys(list), expected);
    EXPECT_EQ(InsertChunkedRecordAt(list, &mid, 99), 0);
    Rec out{};
    EXPECT_EQ(RemoveChunkedRecord(list, 1, &out), 1);
    EXPECT_EQ(out.key, 1000);
    EXPECT_EQ(RemoveChunkedRecord(list, 99, nullptr), 0);
    ClearChunkedRecordList(list, 0);
    EXPECT_EQ(GetChunkedRecordCount(list), 0);
    EXPECT_EQ(GetChunkedBlockCount(list), 0);
    ClearChunkedRecordList(list, 1);
}

TEST(ChunkedRecordList, SortedListsFindAndRefuseEquals) {
    int freed = 0;
    ChunkedRecordList* list = CreateChunkedRecordList(
        0, sizeof(Rec), int32_t(sizeof(Rec) * 4), [](void*, uintptr_t user) { ++*reinterpret_cast<int*>(user); },
        CompareRec, reinterpret_cast<uintptr_t>(&freed));
    const int32_t keys[] = {50, 10, 40, 20, 30, 70, 60, 5};
    for (int32_t k : keys) {
        Rec r = R(k);
        ASSERT_EQ(AddChunkedRecord(list, &r, nullptr), 1);
    }
    EXPECT_EQ(Keys(list), (std::vector<int32_t>{5, 10, 20, 30, 40, 50, 60, 70}));
    Rec again = R(30);
    EXPECT_EQ(AddChunkedRecord(list, &again, nullptr), 0);
    int32_t index = 0;
    for (int i = 0; i < 8; ++i) {
        Rec key = R(Keys(list)[size_t(i)]);
        EXPECT_EQ(FindChunkedRecord(list, CompareRec, &key, 1, &index), 1);
        EXPECT_EQ(index, i);
    }
    Rec missing = R(35);
    EXPECT_EQ(FindChunkedRecord(list, CompareRec, &missing, 1, &index), 0);
    Rec outside = R(99);
    EXPECT_EQ(FindChunkedRecord(list, CompareRec, &outside, 1, &index), 0);
    EXPECT_EQ(index, -1);

    EXPECT_EQ(RemoveChunkedRecordByKey(list, &again), 1);
    EXPECT_EQ(freed, 1);
    Rec replacement = R(31);
    EXPECT_EQ(SetChunkedRecord(list, 3, &replacement, nullptr), 1);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(Keys(list), (std::vector<int32_t>{5, 10, 20, 31, 50, 60, 70}));
    ClearChunkedRecordList(list, 1);
    EXPECT_EQ(freed, 9);
}
