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
