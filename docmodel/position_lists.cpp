/*
 * Keeps sorted lists of 16-bit positions, each in one block with the count in element 0 and the
 * entries after it. A null list reads as empty. Adding can move the block, so the caller has to
 * keep the returned pointer; removal shifts entries down and leaves the block's size alone.
 * AddPositionToList and RemovePositionFromList treat values within kPositionSnap of each other as
 * the same position.
 */
#include "docmodel/position_lists.h"

#include <cstring>

#include "docmodel/document_heaps.h"

namespace {

int Distance(int a, int b) { return a > b ? a - b : b - a; }

// Grows the list block to hold `count` positions (the block is resized in
// place or moved); null without memory.
PositionList* Reserve(Document* doc, PositionList* list, int count) {
    const uint32_t bytes = uint32_t(count + 1) * sizeof(PositionList);
    if (!list) {
        auto* fresh = static_cast<PositionList*>(AllocDocumentSmallBlock(doc, bytes));
        // InsertSorted reads the count first, so a new block must start with 0.
        if (fresh) fresh[0] = 0;
        return fresh;
    }
    return static_cast<PositionList*>(ReallocDocumentBlock(list, bytes));
}

void InsertSorted(PositionList* list, int value) {
    int at = 0;
    const int n = CountedListLength(list);
    while (at < n && list[1 + at] < value) ++at;
    // The block must already have room for one more. Inserting 200 into 100, 300, 500 moves 300
    // and 500 up one place and writes element 2.
    std::memmove(list + 2 + at, list + 1 + at, size_t(n - at) * sizeof(PositionList));
    list[1 + at] = int16_t(value);
    list[0] = int16_t(n + 1);
}

}  // namespace

int CountedListLength(const PositionList* list) { return list && list[0] > 0 ? list[0] : 0; }

PositionList* AddPositionToList(Document* doc, PositionList* list, int value) {
    const int n = CountedListLength(list);
    for (int i = 0; i < n; ++i)
        if (Distance(list[1 + i], value) <= kPositionSnap) return list;
    PositionList* grown = Reserve(doc, list, n + 1);
    if (!grown) return nullptr;
    InsertSorted(grown, value);
    return grown;
}

PositionList* RemovePositionFromList(PositionList* list, int value) {
    const int n = CountedListLength(list);
    for (int i = 0; i < n; ++i) {
        // Takes the first entry within reach, which need not be the nearest.
        if (Distance(list[1 + i], value) > kPositionSnap) continue;
        RemovePositionAt(list, i);
        break;
    }
    return list;
}

void RemovePositionAt(PositionList* list, int index) {
    const int n = CountedListLength(list);
    if (index < 0 || index >= n) return;
    std::memmove(list + 1 + index, list + 2 + index, size_t(n - index - 1) * sizeof(PositionList));
    list[0] = int16_t(n - 1);
}

PositionList* MovePositionInList(PositionList* list, int index, int value) {
    // The index has to name an entry, as the insertion below reuses the place this frees.
    RemovePositionAt(list, index);
    const int n = CountedListLength(list);
    // Only an exact duplicate counts here, unlike in AddPositionToList; the list then ends up one
    // entry shorter.
    for (int i = 0; i < n; ++i)
        if (list[1 + i] == value) return list;
    // The block held the removed entry: there is room.
    if (list) InsertSorted(list, value);
    return list;
}

int NearestListedPosition(int value, const PositionList* list, int maxDistance) {
    int best = kNoListedPosition, bestDistance = 0;
    for (int i = 0; i < CountedListLength(list); ++i) {
        const int d = Distance(list[1 + i], value);
        // The limit is included here, while FindNearestPositionIndex leaves it out. For 150 among
        // 100 and 200, limit 50 gives 100 here and -1 there. On a tie the earlier entry stays.
        if (d > maxDistance) continue;
        if (best == kNoListedPosition || d < bestDistance) {
            best = list[1 + i];
            bestDistance = d;
        }
    }
    return best;
}

int FindNearestPositionIndex(const PositionList* list, int value, int maxDistance) {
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

PositionList* CopyCountedString(Document* doc, const PositionList* list) {
    const int n = CountedListLength(list);
    auto* copy = static_cast<PositionList*>(AllocDocumentSmallBlock(doc, uint32_t(n + 1) * sizeof(PositionList)));
    if (!copy) return nullptr;
    // A null or empty source still gives a block, with count 0; a null result means there was no
    // memory.
    copy[0] = int16_t(n);
    if (n) std::memcpy(copy + 1, list + 1, size_t(n) * sizeof(PositionList));
    return copy;
}

// The same copy as CopyCountedString, but in a block from AllocDocumentNode.
PositionList* DuplicateCountedString(Document* doc, const PositionList* list) {
    const int n = CountedListLength(list);
    auto* copy = static_cast<PositionList*>(AllocDocumentNode(doc, uint32_t(n + 1) * sizeof(PositionList)));
    if (!copy) return nullptr;
    copy[0] = int16_t(n);
    if (n) std::memcpy(copy + 1, list + 1, size_t(n) * sizeof(PositionList));
    return copy;
}

// The grid is 16.16 fixed point, and 0 turns snapping off. For 7 on a grid of 1.5 (98304), 458752
// plus half a step gives 5 steps, or 7.5, which rounds to 8. The 64-bit products are needed
// because value * 65536 leaves 32 bits from 32768 on.
int32_t SnapToGrid(int32_t value, uint32_t grid) {
    if (grid == 0) return value;
    const int64_t g = int64_t(grid);
    const int64_t v = int64_t(value) * 65536;
    const int64_t steps = (v + g / 2) / g;
    return int32_t((g * steps + 32768) >> 16);
}

