/*
 * Keeps the document's strings as one sorted array of pointers, so a text is found by halving the
 * range and is stored once.
 */
#include "view/document_strings_least.h"

#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "docmodel/document.h"
#include "shell/document_heaps.h"

namespace {
constexpr int kStringListGrowth = 10;
}

int FindOrAddDocumentString(Document* doc, const wchar_t* text) {
    SortedStringList& list = doc->strings;
    int low = 0, high = list.count;
    while (low < high) {
        int mid = (low + high) / 2;
        int order = wcscmp(list.strings[mid], text);
        if (order == 0) return mid;
        if (order < 0) low = mid + 1;
        else high = mid;
    }
    // Here low is the place to insert: for "b" in {"a", "c"} it ends at 1.
    if (list.count >= list.capacity) {
        int capacity = list.capacity + kStringListGrowth;
        uint32_t bytes = uint32_t(capacity) * sizeof(wchar_t*);
        void* grown = list.strings ? ReallocDocumentBlock(list.strings, bytes) : AllocDocumentSmallBlock(doc, bytes);
        if (!grown) return -1;
        list.strings = static_cast<wchar_t**>(grown);
        list.capacity = capacity;
    }
    size_t n = wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(AllocDocumentSmallBlock(doc, uint32_t(n * sizeof(wchar_t))));
    if (!copy) return -1;
    wmemcpy(copy, text, n);
    // Later strings move up one, so indices handed out earlier for them no longer fit. The count
    // rises only after both allocations succeeded.
    memmove(list.strings + low + 1, list.strings + low, size_t(list.count - low) * sizeof(wchar_t*));
    list.strings[low] = copy;
    ++list.count;
    return low;
}
