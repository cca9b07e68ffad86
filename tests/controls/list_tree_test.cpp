// Tree rows: sorted insertion with folders first, expanding through the
// expand callback, collapsing, paths found and joined, and the drawing.
#include <string>

#include "list_fixture.h"

namespace {

class ListTree : public ControlsTest {};

ListItem* Insert(ControlHost& host, ControlRecord* list, ListItem* parent, const wchar_t* text, uint16_t flags,
                 WPARAM sorted = 1) {
    ListItem t = {};
    t.parent = parent;
    t.flags = flags;
    t.text = const_cast<wchar_t*>(text);
    return reinterpret_cast<ListItem*>(host.Send(list, kLbTreeInsert, sorted, LPARAM(&t)));
}

std::vector<std::wstring> Shown(ControlHost& host, ControlRecord* list) {
    std::vector<std::wstring> out;
    const int n = int(host.Send(list, kLbGetCount));
    for (int i = 0; i < n; ++i) out.push_back(RowText(host, list, i));
    return out;
}

int gExpanded = 0;
ControlHost* gHost = nullptr;

void ExpandInserts(DialogRecord*, ControlRecord* list, ListItem* item, int) {
    ++gExpanded;
    for (const wchar_t* name : {L"z.txt", L"sub", L"a.txt"})
        Insert(*gHost, list, item, name, uint16_t(name[0] == L's' ? kTreeFolder : kTreeImage));
}

}  // namespace

TEST_F(ListTree, FoldersComeFirstAndTheExpandCallbackInsertsChildren) {
    ControlHost host;
    gHost = &host;
    ListOwner owner;
    ListBoxRecord* l = owner.Add(host, {10, 10, 250, 250}, kListTree | kListSorted);
    ListItem* root = Insert(host, l, nullptr, L"C:\\", kTreeFolder | kTreeImage);
    Insert(host, l, nullptr, L"D:\\", kTreeFolder | kTreeImage);
    host.Send(l, kLbTreeSetExpandCallback, 0, LPARAM(&ExpandInserts));
    gExpanded = 0;
    host.Send(l, kLbTreeExpand, 1, LPARAM(root));
    EXPECT_EQ(gExpanded, 1);
    EXPECT_EQ(Shown(host, l), (std::vector<std::wstring>{L"C:\\", L"sub", L"a.txt", L"z.txt", L"D:\\"}));
    host.Send(l, kLbSetCurrent, 4);
    host.Send(l, kLbTreeExpand, 0, LPARAM(root));
    EXPECT_EQ(Shown(host, l), (std::vector<std::wstring>{L"C:\\", L"D:\\"}));
    EXPECT_EQ(l->current, 1);  // moved up with its row
    host.Send(l, kLbTreeExpand, 1, LPARAM(root));
    EXPECT_EQ(gExpanded, 1);  // the callback runs once
    EXPECT_EQ(l->current, 4);
    // Deleting the last child of a folder leaves a flat line instead of a button.
    ListItem* sub = reinterpret_cast<ListItem*>(host.Send(l, kLbTreeItemAtRow, 1));
    ListItem* leaf = Insert(host, l, sub, L"only", kTreeImage);
    EXPECT_TRUE(sub->flags & kTreeHasChildren);
    EXPECT_EQ(host.Send(l, kLbTreeDelete, 0, LPARAM(leaf)), 1);
    EXPECT_TRUE(sub->flags & kTreeEmptied);
    EXPECT_FALSE(sub->flags & kTreeHasChildren);
    EXPECT_EQ(host.Send(l, kLbTreeDelete, 0, LPARAM(leaf)), 0);  // no longer in the list
    // Deleting a folder removes its subtree.
    EXPECT_EQ(host.Send(l, kLbTreeDelete, 0, LPARAM(root)), 1);
    EXPECT_EQ(Shown(host, l), (std::vector<std::wstring>{L"D:\\"}));
    EXPECT_EQ(l->count, 1);
}

TEST_F(ListTree, PathsAreJoinedWithinTheBufferAndFoundAgain) {
    ControlHost host;
    ListOwner owner;
    ListBoxRecord* l = owner.Add(host, {10, 10, 250, 250}, kListTree);
    ListItem* drive = Insert(host, l, nullptr, L"C:\\", kTreeFolder, 0);
    ListItem* windows = Insert(host, l, drive, L"Windows", kTreeFolder, 0);
    ListItem* system = Insert(host, l, windows, L"System32", kTreeFolder, 0);
    ListItem* net = Insert(host, l, nullptr, L"\\\\server\\share", kTreeFolder, 0);
    ListItem* docs = Insert(host, l, net, L"docs", kTreeFolder, 0);
    wchar_t path[64];
    ASSERT_EQ(JoinNodePath(system, L'\\', path, 64), 1);
    EXPECT_STREQ(path, L"C:\\\\Windows\\System32");  // the drive's backslash and the separator
    ASSERT_EQ(JoinNodePath(drive, L'\\', path, 64), 1);
    EXPECT_STREQ(path, L"C:\\");
    // A path that does not fit answers 0 and leaves an empty text; nothing past n is written.
    wchar_t small[12];
    for (wchar_t& ch : small) ch = L'#';
    EXPECT_EQ(JoinNodePath(system, L'\\', small, 10), 0);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(small[10], L'#');
    EXPECT_EQ(small[11], L'#');
    EXPECT_EQ(JoinNodePath(system, L'\\', small, 0), 0);
    for (ListItem* item : {system, windows, docs}) {
        ASSERT_EQ(JoinNodePath(item, L'\\', path, 64), 1);
        TreePathQuery q = {nullptr, path, L'\\'};
        EXPECT_EQ(reinterpret_cast<ListItem*>(host.Send(l, kLbTreeFindPath, 3, LPARAM(&q))), item) << path;
    }
    TreePathQuery missing = {nullptr, L"C:\\\\Program Files", L'\\'};
    EXPECT_EQ(host.Send(l, kLbTreeFindPath, 0, LPARAM(&missing)), 0);
    // Found with expansion asked: the nodes on the way are expanded.
    EXPECT_TRUE(windows->flags & kTreeExpanded);
    // A path added by segments makes the missing folders.
    ListItem* added = AddTreePath(&host.record, 7, L"E:|music|song.mp3", kTreeFolder, 42, L'|', nullptr, 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->userValue, 42u);
    ASSERT_EQ(JoinNodePath(added, L'|', path, 64), 1);
    EXPECT_STREQ(path, L"E:|music|song.mp3");
    EXPECT_EQ(RootOfTreeItem(added)->text, std::wstring(L"E:"));
}

TEST_F(ListTree, RowsShowLinesButtonsAndTheDefaultImages) {
    ControlHost host(300, 200);
    ListOwner owner;
    ListBoxRecord* l = owner.Add(host, {10, 10, 250, 190}, kListTree);
    ListItem* top = Insert(host, l, nullptr, L"Folder", kTreeFolder | kTreeImage, 0);
    ListItem* child = Insert(host, l, top, L"Child", kTreeFolder | kTreeImage, 0);
    Insert(host, l, child, L"leaf.txt", kTreeImage, 0);
    Insert(host, l, top, L"second.txt", kTreeImage, 0);
    host.Send(l, kLbTreeExpand, 1, LPARAM(top));
    host.PaintAll();
    const int h = l->rowHeight;
    // The button of the top row: a dark grey frame with a black minus.
    const int m = l->itemRect.top + h / 2;
    EXPECT_EQ(host.Pixel(l->itemRect.left + 2, m), RGB(0x7F, 0x7F, 0x7F));
    EXPECT_EQ(host.Pixel(l->itemRect.left + 5, m), RGB(0, 0, 0));
    // The child's vertical line of level 0 runs past the second row to the third sibling.
    EXPECT_EQ(host.Pixel(l->itemRect.left + 6, l->itemRect.top + h + 1), RGB(0xC0, 0xC0, 0xC0));
    // A default image was drawn between button and text of the top row.
    int coloured = 0;
    for (int x = l->itemRect.left + 12; x < l->itemRect.left + 32; ++x)
        for (int y = l->itemRect.top; y < l->itemRect.top + h; ++y) {
            const COLORREF p = host.Pixel(x, y);
            coloured += p != RGB(255, 255, 255) && p != RGB(0xC0, 0xC0, 0xC0);
        }
    EXPECT_GT(coloured, 20);
    EXPECT_NE(l->treeImages[4], 0u);  // image 6001 of the image file
}

// "*" expands a whole subtree: the walk's function expands every item
// with children or the folder flag, leaves stay as they are.
TEST_F(ListTree, ExpandIfParentOpensEveryFolderOfTheSubtree) {
    ControlHost host;
    ListOwner owner;
    ListBoxRecord* l = owner.Add(host, {10, 10, 250, 250}, kListTree);
    ListItem* root = Insert(host, l, nullptr, L"root", kTreeFolder, 0);
    ListItem* a = Insert(host, l, root, L"a", kTreeFolder, 0);
    Insert(host, l, a, L"a1", kTreeImage, 0);
    ListItem* b = Insert(host, l, a, L"b", kTreeFolder, 0);
    Insert(host, l, b, L"b1", kTreeImage, 0);
    Insert(host, l, nullptr, L"other", kTreeFolder, 0);
    EXPECT_EQ(Shown(host, l), (std::vector<std::wstring>{L"root", L"other"}));
    TreeWalkRequest walk = {root, listbox::ExpandIfParent, nullptr};
    host.Send(l, kLbTreeWalk, 0, LPARAM(&walk));
    EXPECT_EQ(Shown(host, l), (std::vector<std::wstring>{L"root", L"a", L"a1", L"b", L"b1", L"other"}));
    // Deleting the middle folder takes its rows and leaves the rest linked.
    EXPECT_EQ(host.Send(l, kLbTreeDelete, 0, LPARAM(b)), 1);
    EXPECT_EQ(Shown(host, l), (std::vector<std::wstring>{L"root", L"a", L"a1", L"other"}));
    EXPECT_EQ(l->count, 4);
}
