/*
 * Checks the small containers by running short sequences of calls and comparing the contents left
 * behind. Joined and Walk turn string arrays and lists into one text, so order, gaps and count
 * show in a single comparison. Many steps build on the contents left by the step before, so
 * inserting or moving a call changes the results expected after it. Beside normal use, the tests
 * fix the answers for indexes out of range, empty containers and missing keys, and whether strings
 * share their buffer or bytes are copied.
 */
#include "base/containers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
// Empty elements leave their commas standing, so they can be counted in the result.
std::wstring Joined(const WideStringArray& a) {
    std::wstring out;
    for (int32_t i = 0; i < a.GetCount(); ++i) {
        if (i) out += L",";
        out += a.GetElement(i)->GetText();
    }
    return out;
}
// Works on any list with head positions. GetNext returns the element and moves p on, and p becomes
// null after the last one, which ends the loop.
template <typename List>
std::wstring Walk(List& list) {
    std::wstring out;
    for (auto p = list.GetHeadPosition(); p;) {
        const WideString& s = list.GetNext(&p);
        out += s.GetText();
    }
    return out;
}
}  // namespace

// Registering windowA again must hide its first object, and a single removal must leave nothing
// for that window, not bring the older object back.
TEST(PairArray, WindowMapKeepsTheNewestObject) {
    int windowA = 0, windowB = 0, first = 0, second = 0;
    RegisterWindowObject(&windowA, &first);
    RegisterWindowObject(&windowB, &second);
    RegisterWindowObject(&windowA, &second);
    EXPECT_EQ(FindWindowObject(&windowA), &second);
    EXPECT_EQ(FindWindowObject(&windowB), &second);
    RemoveWindowObject(&windowA);
    EXPECT_EQ(FindWindowObject(&windowA), nullptr);
    RemoveWindowObject(&windowB);

    PairArray pairs;
    pairs.Add(1, 10);
    pairs.Add(2, 20);
    // Add accepts a key that is already present, and FindKey then answers with the lowest index.
    pairs.Add(1, 30);
    EXPECT_EQ(pairs.FindKey(1), 0);
    EXPECT_EQ(pairs.FindKey(9), -1);
    const uintptr_t key = 5;
    // Only the key changes: (1,10) (2,20) (1,30) becomes (1,10) (5,20) (1,30). After the removal
    // of index 0, the value 20 is in front.
    pairs.SetKeyAt(1, &key);
    EXPECT_EQ(pairs.GetAt(1)->key, 5u);
    pairs.RemoveAt(0);
    EXPECT_EQ(pairs.GetCount(), 2);
    EXPECT_EQ(pairs.GetItems()[0].value, 20u);
}

TEST(WideStringArray, GrowInsertAndRemove) {
    WideStringArray a;
    // Setting index 5 of an empty array fills 0 to 4 with empty strings, hence six elements and
    // five leading commas.
    a.SetAtGrow(5, WideString(L"five"));
    EXPECT_EQ(a.GetCount(), 6);
    EXPECT_EQ(Joined(a), L",,,,,five");
    a.RemoveAll();
    for (const wchar_t* t : {L"a", L"b", L"c", L"d", L"e"}) a.Add(WideString(t));
    a.InsertAt(5, WideString(L"x"), 1);  // at the count: nothing
    EXPECT_EQ(Joined(a), L"a,b,c,d,e");
    a.InsertAt(1, WideString(L"x"), 2);
    EXPECT_EQ(Joined(a), L"a,x,x,b,c,d,e");
    a.RemoveRange(1, 2);
    EXPECT_EQ(Joined(a), L"a,b,c,d,e");
    WideStringArray other;
    other.Add(WideString(L"P"));
    other.Add(WideString(L"Q"));
    a.InsertArrayAt(4, other);
    EXPECT_EQ(Joined(a), L"a,b,c,d,P,Q,e");
    // The count reaches far past the end and is cut to what is there, so everything from index 2
    // goes.
    a.RemoveRange(2, 100);
    EXPECT_EQ(Joined(a), L"a,b");
    // A negative start removes nothing, as the joined text after the Append confirms.
    a.RemoveRange(-1, 1);
    a.Append(other);
    EXPECT_EQ(Joined(a), L"a,b,P,Q");
    WideStringArray copy;
    copy.Add(WideString(L"0"));
    copy.Add(WideString(L"1"));
    copy.Add(WideString(L"2"));
    copy.Add(WideString(L"3"));
    copy.Add(WideString(L"4"));
    // Copy overwrites from the front and does not shorten the array: two elements replace "0" and
    // "1", and the other three stay.
    copy.Copy(other);
    EXPECT_EQ(Joined(copy), L"P,Q,2,3,4");

    EXPECT_STREQ(a.GetAt(99).GetText(), L"a");  // outside: the first element
    EXPECT_EQ(a.GetElement(99), nullptr);
    EXPECT_EQ(a.GetUpperBound(), 3);
    EXPECT_EQ(a.Find(L"P"), 2);
    EXPECT_EQ(a.Find(L"p"), -1);
    EXPECT_EQ(a.FindNoCase(L"p"), 2);
    a.SetAt(0, WideString(L"alpha"));
    EXPECT_EQ(a.FindContaining(L"lph"), 0);
    // "Q" is already present, so the count stays at 4.
    a.AddUnique(WideString(L"Q"));
    EXPECT_EQ(a.GetCount(), 4);
    // Shared, not copied.
    WideString shared(L"s");
    a.Add(shared);
    EXPECT_EQ(a.GetElement(4)->GetBufferRecord(), shared.GetBufferRecord());
    WideStringArray empty;
    // With no first element to fall back on, GetAt gives an empty string.
    EXPECT_TRUE(empty.GetAt(0).IsEmpty());
}

TEST(WideStringArray, RefusesElementsBeyondTheLimit) {
    WideStringArray a;
    const WideString s(L"x");
    // One Add more than the limit. The last is dropped without an error, so a caller can notice it
    // only by the count.
    for (int i = 0; i < WideStringArray::kMaxElements + 1; ++i) a.Add(s);
    EXPECT_EQ(a.GetCount(), WideStringArray::kMaxElements);
}

TEST(ByteBuffer, CopiesAndOleStrings) {
    ByteBuffer b("abcdef", 6);
    // The source lies inside the buffer being replaced, so its bytes must be taken before the old
    // memory is given up.
    b.SetData(b.GetData() + 1, 4);  // from its own bytes
    ASSERT_EQ(b.GetSize(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.GetData()), 4), "bcde");
    ByteBuffer c(b);
    EXPECT_NE(c.GetData(), b.GetData());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(c.GetData()), 4), "bcde");
    // A null source empties the buffer, whatever size is passed with it.
    c.SetData(nullptr, 9);
    EXPECT_EQ(c.GetSize(), 0u);
    // The result 4 expects the accented letter to become one byte. The terminating zero at index 4
    // is stored but not counted in the size.
    EXPECT_EQ(c.SetFromOleString(L"caf\u00E9"), 4);
    EXPECT_EQ(c.GetSize(), 4u);
    EXPECT_EQ(c.GetData()[4], 0);
    ASSERT_NE(c.Allocate(8), nullptr);
    EXPECT_EQ(c.GetData()[7], 0);
    c.Free();
    EXPECT_EQ(c.GetData(), nullptr);
}

TEST(PtrToPtrMap, BucketsLookupAndWalk) {
    PtrToPtrMap map(4);
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    map.SetAt(0x10, 1);
    map.SetAt(0x120, 2);
    // Both keys land in bucket 1, so the lookups and removals below have to tell them apart within
    // one chain.
    EXPECT_EQ(map.BucketOf(0x10), 1u);
    EXPECT_EQ(map.BucketOf(0x120), 1u);
    EXPECT_EQ(map.Lookup(0x10), 1u);
    uintptr_t v = 0;
    // This form returns whether the key was found and passes the value through the pointer, so a
    // stored 0 can be told from a missing key.
    EXPECT_EQ(map.Lookup(0x120, &v), 1);
    EXPECT_EQ(v, 2u);
    EXPECT_EQ(map.Lookup(0x999, &v), 0);
    *map.GetValueSlot(0x10) += 5;
    EXPECT_EQ(map.Lookup(0x10), 6u);
    EXPECT_EQ(map.RemoveKey(0x10), 1);
    EXPECT_EQ(map.RemoveKey(0x10), 0);
    EXPECT_EQ(map.RemoveKey(0x120), 1);
    // Removing the last pair gives up the table as well. The next SetAt has to build it again.
    EXPECT_FALSE(map.HasTable());
    EXPECT_TRUE(map.IsEmpty());

    std::set<uintptr_t> keys;
    // k runs 0, 3, ... 297, which makes 100 keys. Each key can be computed from its value, so the
    // walk can check every pair without a second table.
    for (uintptr_t k = 0; k < 300; k += 3) map.SetAt(k * 16 + 7, k);
    std::set<uintptr_t> seen;
    MapPosition p = map.GetStartPosition();
    while (p) {
        uintptr_t key = 0, value = 0;
        map.GetNextAssoc(&p, &key, &value);
        // A failed insert would mean that the walk visited a key twice.
        EXPECT_TRUE(seen.insert(key).second);
        EXPECT_EQ(key, value * 16 + 7);
    }
    EXPECT_EQ(seen.size(), 100u);
    map.InitHashTable(31, 1);
    EXPECT_EQ(map.GetHashTableSize(), 31u);
}

TEST(Lists, NodesComeFromBlocks) {
    // Blocks hold ten nodes here, so the eleventh AddTail needs a second block.
    PtrList list(10);
    for (uintptr_t i = 1; i <= 10; ++i) list.AddTail(i);
    EXPECT_EQ(list.GetBlockCount(), 1);
    list.AddTail(11);
    EXPECT_EQ(list.GetBlockCount(), 2);
    // Eleven elements have indexes 0 to 10. Index 3 holds 4 because the values start at 1.
    EXPECT_EQ(list.FindIndex(11), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.GetAt(list.FindIndex(3)), 4u);
    EXPECT_EQ(list.RemoveHead(), 1u);
    EXPECT_EQ(list.RemoveTail(), 11u);
    // The position stays valid while neighbours are inserted on both sides of it.
    auto p = list.Find(5);
    list.InsertBefore(p, 50);
    list.InsertAfter(p, 51);
    list.RemoveAt(list.Find(6));
    std::string order;
    for (auto q = list.GetHeadPosition(); q;) order += std::to_string(list.GetNext(&q)) + " ";
    EXPECT_EQ(order, "2 3 4 50 5 51 7 8 9 10 ");
    // The search begins after the given position, so the only 5 is not found again.
    EXPECT_EQ(list.Find(5, list.Find(5)), nullptr);
    while (!list.IsEmpty()) list.RemoveHead();
    EXPECT_EQ(list.GetBlockCount(), 0);

    ItemList a, b;
    a.AddTail(1);
    a.AddTail(2);
    b.AddTail(9);
    // The list goes in front with its own order kept: 1 2 9, and after AddTailList 1 2 9 1 2.
    b.AddHeadList(a);
    b.AddTailList(a);
    order.clear();
    for (auto q = b.GetTailPosition(); q;) order += std::to_string(b.GetPrev(&q));
    EXPECT_EQ(order, "21921");  // 1 2 9 1 2 from the tail
}

TEST(Lists, WideStringsShareAndSort) {
    WideStringList list;
    list.InsertSorted(L"beta");
    list.InsertSorted(L"Gamma");
    list.InsertSorted(L"alpha");
    // Sorting goes by character code, which puts the capital G before all small letters. The
    // NoCase variant below ignores this difference.
    EXPECT_EQ(Walk(list), L"Gammaalphabeta");
    WideStringList folded;
    folded.InsertSortedNoCase(L"beta");
    folded.InsertSortedNoCase(L"Gamma");
    folded.InsertSortedNoCase(L"alpha");
    EXPECT_EQ(Walk(folded), L"alphabetaGamma");
    EXPECT_NE(list.Find(WideString(L"beta")), nullptr);
    EXPECT_EQ(list.Find(WideString(L"BETA")), nullptr);
    WideString head = list.GetHead();
    EXPECT_EQ(head.GetBufferRecord(), list.GetHead().GetBufferRecord());
    list.RemoveAll();
    // The copy shares the buffer with the list's element and must keep it alive after the list has
    // dropped its own reference.
    EXPECT_STREQ(head.GetText(), L"Gamma");
}

TEST(IntArray, PlainRecord) {
    IntArray a;
    // The array has to be set up by Init before its first use and given back with Free.
    a.Init();
    EXPECT_EQ(a.GetAt(0), 0);
    a.Append(1);
    a.Append(2);
    a.Append(3);
    EXPECT_EQ(a.Find(0), -1);
    EXPECT_EQ(a.Find(3), 2);
    a.RemoveAt(0);
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.GetAt(0), 2);
    EXPECT_EQ(a.GetAt(1), 3);
    const int32_t nine = 9;
    a.SetAt(1, &nine);
    // Remove takes a value, RemoveAt an index: here the element equal to 2 goes and the 9 moves to
    // the front.
    a.Remove(2);
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a.GetItems()[0], 9);
    a.Free();
    EXPECT_EQ(a.GetCount(), 0);
    // On an empty array this must do nothing.
    a.RemoveAt(0);
}
