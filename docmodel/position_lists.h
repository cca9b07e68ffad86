// Sorted position lists with their 7-unit snap, as the guide lines of the
// page templates keep them: {count, positions...} in the document's pool.
#pragma once
#include <cstdint>

struct Document;

// A list is a pointer to its head: the count, then that many positions
// sorted ascending; null is an empty list.
using PositionList = int16_t;

constexpr int16_t kNoListedPosition = 0x7FFF;
constexpr int kPositionSnap = 7;

int CountedListLength(const PositionList* list);
PositionList* AddPositionToList(Document* doc, PositionList* list, int value);
PositionList* RemovePositionFromList(PositionList* list, int value);
PositionList* MovePositionInList(PositionList* list, int index, int value);
void RemovePositionAt(PositionList* list, int index);
int NearestListedPosition(int value, const PositionList* list, int maxDistance);
int FindNearestPositionIndex(const PositionList* list, int value, int maxDistance);
// A copy in the document's pool (count 0 for null); DuplicateCountedString
// shows the lack-of-memory message when it fails.
PositionList* CopyCountedString(Document* doc, const PositionList* list);
PositionList* DuplicateCountedString(Document* doc, const PositionList* list);
// The multiple of the 16.16 grid nearest to the value.
int32_t SnapToGrid(int32_t value, uint32_t grid);

