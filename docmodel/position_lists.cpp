#include "docmodel/position_lists.h"

#include <cstring>

#include "docmodel/document_heaps.h"

namespace {

int Distance(int a, int b) { return a > b ? a - b : b - a; }

// Grows the list block to hold `count` positions (the block is resized in
// place or moved); null without memory.
int16_t* Reserve(Document* doc, int16_t* list, int count) {
    const uint32_t bytes = uint32_t(count + 1) * sizeof(int16_t);
    if (!list) {
        auto* fresh = static_cast<int16_t*>(AllocDocumentSmallBlock(doc, bytes));
        if (fresh) fresh[0] = 0;
        return fresh;
    }
    return static_cast<int16_t*>(ReallocDocumentBlock(list, bytes));
}

void InsertSorted(int16_t* list, int value) {
    int at = 0;
    const int n = CountedListLength(list);
    while (at < n && list[1 + at] < value) ++at;
    std::memmove(list + 2 + at, list + 1 + at, size_t(n - at) * sizeof(int16_t));
    list[1 + at] = int16_t(value);
    list[0] = int16_t(n + 1);
}

}  // namespace

int CountedListLength(const int16_t* list) { return list && list[0] > 0 ? list[0] : 0; }

int16_t* AddPositionToList(Document* doc, int16_t* list, int value) {
    const int n = CountedListLength(list);
    for (int i = 0; i < n; ++i)
        if (Distance(list[1 + i], value) <= kPositionSnap) return list;
    int16_t* grown = Reserve(doc, list, n + 1);
    if (!grown) return nullptr;
    InsertSorted(grown, value);
    return grown;
}

int16_t* RemovePositionFromList(int16_t* list, int value) {
    const int n = CountedListLength(list);
    for (int i = 0; i < n; ++i) {
        if (Distance(list[1 + i], value) > kPositionSnap) continue;
        RemovePositionAt(list, i);
        break;
    }
    return list;
}

void RemovePositionAt(int16_t* list, int index) {
    const int n = CountedListLength(list);
    if (index < 0 || index >= n) return;
    std::memmove(list + 1 + index, list + 2 + index, size_t(n - index - 1) * sizeof(int16_t));
    list[0] = int16_t(n - 1);
}

int16_t* MovePositionInList(int16_t* list, int index, int value) {
    RemovePositionAt(list, index);
    const int n = CountedListLength(list);
    for (int i = 0; i < n; ++i)
        if (list[1 + i] == value) return list;
    // The block held the removed entry: there is room.
    if (list) InsertSorted(list, value);
    return list;
}

int NearestListedPosition(int value, const int16_t* list, int maxDistance) {
    int best = kNoListedPosition, bestDistance = 0;
    for (int i = 0; i < CountedListLength(list); ++i) {
        const int d = Distance(list[1 + i], value);
        if (d > maxDistance) continue;
        if (best == kNoListedPosition || d < bestDistance) {
            best = list[1 + i];
            bestDistance = d;
        }
    }
    return best;
}

int FindNearestPositionIndex(const int16_t* list, int value, int maxDistance) {
    int best = -1, bestDistance = 0;
    for (int i = 0; i < CountedListLength(list); ++i) {
        const int d = Distance(list[1 + i], value);
        if (d >= maxDistance) continue;
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int16_t* CopyCountedString(Document* doc, const int16_t* list) {
    const int n = CountedListLength(list);
    auto* copy = static_cast<int16_t*>(AllocDocumentSmallBlock(doc, uint32_t(n + 1) * sizeof(int16_t)));
    if (!copy) return nullptr;
    copy[0] = int16_t(n);
    if (n) std::memcpy(copy + 1, list + 1, size_t(n) * sizeof(int16_t));
    return copy;
}

int16_t* DuplicateCountedString(Document* doc, const int16_t* list) {
    const int n = CountedListLength(list);
    auto* copy = static_cast<int16_t*>(AllocDocumentNode(doc, uint32_t(n + 1) * sizeof(int16_t)));
    if (!copy) return nullptr;
    copy[0] = int16_t(n);
    if (n) std::memcpy(copy + 1, list + 1, size_t(n) * sizeof(int16_t));
    return copy;
}

int32_t SnapToGrid(int32_t value, uint32_t grid) {
    if (grid == 0) return value;
    const int64_t g = int64_t(grid);
    const int64_t v = int64_t(value) * 65536;
    const int64_t steps = (v + g / 2) / g;
    return int32_t((g * steps + 32768) >> 16);
}

