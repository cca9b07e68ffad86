// Figures of the list box on 100,000 rows: filling it three ways, the
// thumb to the end, 100 Page Down keys, type-ahead, selecting all in an
// extended list, painting, emptying, and a tree of 100,000 items collapsed
// and expanded at its root. Prints milliseconds per step.
#include <windows.h>

#include <cstdio>
#include <functional>

#include "controls/list_box.h"
#include "services/application_record.h"
#include "tests/support/control_host.h"

namespace {

// Builds four lists over the same rectangle of one host and sends them messages through
// CallControlHandler; Milliseconds times each step and Row prints it. The steps share state: the
// rows appended first are what scrolling, paging and type-ahead run over, the extended list is
// what select-all runs over, and the reset comes after all of these. The tree is built last, and
// its root is sent no expand message before the step that times it.
constexpr int kRows = 100000;

double Milliseconds(const std::function<void()>& step) {
    LARGE_INTEGER f, a, b;
    // The frequency is read before the first counter, so that this call stays outside the measured
    // span.
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    step();
    QueryPerformanceCounter(&b);
    return double(b.QuadPart - a.QuadPart) * 1000.0 / double(f.QuadPart);
}

void Row(const char* step, double ms) { std::printf("| %-52s | %10.1f |\n", step, ms); }

ListBoxRecord* NewList(ControlHost& host, uint32_t style) {
    RECT r = {10, 10, 300, 10 + 30 * 13};
    ControlRecord* c = CreateWindowlessControl(&host.record, nullptr, &r, 1, style | kListVScroll, kControlListBox,
                                               nullptr, DefDialogHandler);
    if (c) host.Adopt(c, kControlListBox, r, 1, style | kListVScroll);
    return static_cast<ListBoxRecord*>(c);
}

// The multiplier is odd, so the product modulo 2^32 differs for each row and jumps about: 1 gives
// "row 9e3779b1 1" and 2 gives "row 3c6ef362 2", which sorts before it. Sorted lists thus get rows
// out of order. The buffer must hold 32 characters.
void Text(wchar_t* out, int i) {
    uint32_t x = uint32_t(i) * 2654435761u;
    swprintf(out, 32, L"row %08x %d", x, i);
}

}  // namespace

int wmain() {
    CreateApplicationRecord(GetModuleHandleW(nullptr));
    RegisterListBoxClass(GetModuleHandleW(nullptr));
    ControlHost host(320, 420);
    wchar_t text[32];
    std::printf("| %-52s | %10s |\n|%s|%s|\n", "step (100,000 rows)", "ms", "------------------------------------------------------",
                "------------");
    ListBoxRecord* plain = NewList(host, 0);
    Row("append", Milliseconds([&] {
            for (int i = 0; i < kRows; ++i) {
                // One buffer serves all rows, so the text passed is good only during the call.
                // Formatting it counts in the figure.
                Text(text, i);
                CallControlHandler(&host.record, plain, kLbAddString, 0, LPARAM(text));
            }
        }));
    ListBoxRecord* sorted = NewList(host, kListSorted);
    Row("sorted insertion, redraw on", Milliseconds([&] {
            for (int i = 0; i < kRows; ++i) {
                Text(text, i);
                CallControlHandler(&host.record, sorted, kLbAddString, 0, LPARAM(text));
            }
        }));
    ListBoxRecord* bulk = NewList(host, kListSorted | kListExtended);
    Row("fill with redraw off, then on (one sort)", Milliseconds([&] {
            CallControlHandler(&host.record, bulk, kLbSetRedraw, 0, 0);
            for (int i = 0; i < kRows; ++i) {
                Text(text, i);
                CallControlHandler(&host.record, bulk, kLbAddString, 0, LPARAM(text));
            }
            // Redraw goes back on inside the timed step, so that work put off until then is
            // counted too.
            CallControlHandler(&host.record, bulk, kLbSetRedraw, 1, 0);
        }));
    Row("thumb to the end", Milliseconds([&] {
            listbox::ScrollListRows(&host.record, plain, plain->vMaximum, 2, 0);
        }));
    host.Focus(plain);
    // The thumb step left the list at its end; the current row goes back to the first so that the
    // Page Down keys have rows to move through.
    CallControlHandler(&host.record, plain, kLbSetCurrent, 0, 0);
    Row("100 Page Down keys", Milliseconds([&] {
            for (int i = 0; i < 100; ++i) host.Key(VK_NEXT);
        }));
    // Every row's text begins with "row ", so no row can match.
    Row("type-ahead (5 characters, no match)", Milliseconds([&] { host.Type(L"zzzzz"); }));
    Row("select all, extended list", Milliseconds([&] {
            CallControlHandler(&host.record, bulk, kLbSetSelected, 1, LPARAM(-1));
        }));
    Row("paint", Milliseconds([&] { host.PaintAll(); }));
    // One figure for three lists, 300,000 rows together.
    Row("empty", Milliseconds([&] {
            CallControlHandler(&host.record, plain, kLbReset, 0, 0);
            CallControlHandler(&host.record, sorted, kLbReset, 0, 0);
            CallControlHandler(&host.record, bulk, kLbReset, 0, 0);
        }));
    ListBoxRecord* tree = NewList(host, kListTree);
    ListItem t = {};
    t.flags = kTreeFolder;
    t.text = const_cast<wchar_t*>(L"root");
    ListItem* root = reinterpret_cast<ListItem*>(CallControlHandler(&host.record, tree, kLbTreeInsert, 0, LPARAM(&t)));
    // 1,000 folders of one row and 99 leaves each make 100,000 items, the root not counted. A
    // folder has to go in before its leaves, which need the returned item as their parent.
    const double build = Milliseconds([&] {
        for (int f = 0; f < 1000; ++f) {
            swprintf(text, 32, L"folder %d", f);
            ListItem folder = {};
            folder.parent = root;
            folder.flags = kTreeFolder;
            folder.text = text;
            ListItem* made = reinterpret_cast<ListItem*>(CallControlHandler(&host.record, tree, kLbTreeInsert, 0, LPARAM(&folder)));
            for (int k = 0; k < 99; ++k) {
                swprintf(text, 32, L"file %d.%d", f, k);
                ListItem leaf = {};
                leaf.parent = made;
                leaf.flags = kTreeImage;
                leaf.text = text;
                CallControlHandler(&host.record, tree, kLbTreeInsert, 0, LPARAM(&leaf));
            }
            // Each folder is expanded while the root is not, so the root's own step later has the
            // whole tree to show.
            CallControlHandler(&host.record, tree, kLbTreeExpand, 1, LPARAM(made));
        }
    });
    Row("tree: build 100,000 items", build);
    Row("tree: expand at the root", Milliseconds([&] { CallControlHandler(&host.record, tree, kLbTreeExpand, 1, LPARAM(root)); }));
    std::printf("|   (rows shown after expanding: %d)\n", listbox::RowCount(tree));
    Row("tree: paint", Milliseconds([&] { host.PaintAll(); }));
    Row("tree: collapse at the root", Milliseconds([&] { CallControlHandler(&host.record, tree, kLbTreeExpand, 0, LPARAM(root)); }));
    return 0;
}
