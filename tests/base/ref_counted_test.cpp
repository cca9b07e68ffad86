#include "base/ref_counted.h"

#include <gtest/gtest.h>

namespace {
int destroyed = 0;
struct Counted : RefCounted {
    explicit Counted(char n) : name(n) {}
    ~Counted() override { ++destroyed; }
    char name;
};
std::string Names(ObjectListSnapshot* s) {
    std::string out;
    while (RefCounted* item = NextSnapshotItem(s, -1)) out += static_cast<Counted*>(item)->name;
    return out;
}
}  // namespace

TEST(RefCounted, ListsHoldOneReferenceEach) {
    destroyed = 0;
    auto* a = new Counted('A');
    EXPECT_EQ(a->GetRefCount(), 0);
    ObjectList first, second;
    EXPECT_EQ(AppendToObjectList(&first, a, 0), 1);
    EXPECT_EQ(a->GetRefCount(), 1);
    AppendToObjectList(&second, a, 0);
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(first.Remove(a), 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(first.Remove(a), 0);
    EXPECT_EQ(second.Remove(a), 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(GetObjectListCount(&second), 0);

    auto* kept = new Counted('K');
    kept->AddRef();
    EXPECT_EQ(kept->Release(0), 0);
    EXPECT_EQ(kept->GetRefCount(), 1);  // kept as it was
    EXPECT_EQ(kept->Release(1), 0);
    EXPECT_EQ(destroyed, 2);
}

TEST(RefCounted, SnapshotsAndDestroy) {
    destroyed = 0;
    {
        ObjectList list;
        AppendToObjectList(&list, new Counted('B'), 0);
        AppendToObjectList(&list, new Counted('C'), 0);
        AppendToObjectList(&list, new Counted('A'), 1);
        EXPECT_EQ(GetObjectListCount(&list), 3);

        ObjectListSnapshot forward;
        TakeObjectListSnapshot(&forward, &list, 0);
        EXPECT_EQ(NextSnapshotItem(&forward, 5), nullptr);
        EXPECT_EQ(forward.cursor, 0);
        EXPECT_EQ(static_cast<Counted*>(NextSnapshotItem(&forward, 2))->name, 'C');
        // Removing while walking: the snapshot still holds the pointer.
        RefCounted* first = NextSnapshotItem(&forward, -1);
        EXPECT_EQ(Names(&forward), "BC");
        EXPECT_EQ(NextSnapshotItem(&forward, -1), nullptr);
        EXPECT_EQ(forward.cursor, 3);
        FreeObjectListSnapshot(&forward);
        EXPECT_EQ(list.Remove(first), 1);

        ObjectListSnapshot reversed;
        TakeObjectListSnapshot(&reversed, &list, 1);
        EXPECT_EQ(Names(&reversed), "CB");
        FreeObjectListSnapshot(&reversed);
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 3);  // the list's destructor gave back the rest

    ObjectListSnapshot none;
    TakeObjectListSnapshot(&none, nullptr, 0);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.items, nullptr);
    FreeObjectListSnapshot(&none);
}

TEST(RefCounted, ListsSpliceAndReplaceInPlace) {
    destroyed = 0;
    ObjectList list, other;
    auto* m = new Counted('M');
    auto* z = new Counted('Z');
    AppendToObjectList(&list, m, 0);
    AppendToObjectList(&list, z, 0);
    for (char c : {'A', 'B', 'C'}) AppendToObjectList(&other, new Counted(c), 0);
    auto names = [](const ObjectList* l) {
        ObjectListSnapshot s;
        TakeObjectListSnapshot(&s, l, 0);
        std::string out = Names(&s);
        FreeObjectListSnapshot(&s);
        return out;
    };
    // Each lands directly behind the member, so they stand reversed.
    ASSERT_EQ(InsertListIntoObjectList(&list, m, &other), 1);
    EXPECT_EQ(names(&list), "MCBAZ");
    EXPECT_EQ(list.count, 5);
    EXPECT_EQ(names(&other), "ABC");
    EXPECT_EQ(other.head->object->GetRefCount(), 2);
    auto* stranger = new Counted('S');
    EXPECT_EQ(InsertListIntoObjectList(&list, stranger, &other), 0);
    EXPECT_EQ(list.count, 5);
    // A list spliced into itself ends.
    ASSERT_EQ(InsertListIntoObjectList(&other, other.head->object, &other), 1);
    EXPECT_EQ(other.count, 6);

    // Replacing: the old object loses the list's reference, the new one gains it.
    EXPECT_EQ(ReplaceInObjectList(&list, z, stranger), 1);
    EXPECT_EQ(names(&list), "MCBAS");
    EXPECT_EQ(destroyed, 1);  // Z had no other owner
    EXPECT_EQ(stranger->GetRefCount(), 1);
    EXPECT_EQ(ReplaceInObjectList(&list, m, m), 1);
    EXPECT_EQ(m->GetRefCount(), 1);
    EXPECT_EQ(ReplaceInObjectList(&list, z, m), 0);
    list.Destroy();
    other.Destroy();
    EXPECT_EQ(destroyed, 6);
}
