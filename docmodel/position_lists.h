// Sorted position lists with their 7-unit snap, as the guide lines of the
// page templates keep them: {count, positions...} in the document's pool.
#pragma once
#include <cstdint>

struct Document;

constexpr int16_t kNoListedPosition = 0x7FFF;
constexpr int kPositionSnap = 7;

// Null is an empty list.
int CountedListLength(const int16_t* list);
int16_t* AddPositionToList(Document* doc, int16_t* list, int value);
int16_t* RemovePositionFromList(int16_t* list, int value);
int16_t* MovePositionInList(int16_t* list, int index, int value);
void RemovePositionAt(int16_t* list, int index);
int NearestListedPosition(int value, const int16_t* list, int maxDistance);
int FindNearestPositionIndex(const int16_t* list, int value, int maxDistance);
// A copy in the document's pool (count 0 for null); DuplicateCountedString
// shows the lack-of-memory message when it fails.
int16_t* CopyCountedString(Document* doc, const int16_t* list);
int16_t* DuplicateCountedString(Document* doc, const int16_t* list);
// The multiple of the 16.16 grid nearest to the value.
int32_t SnapToGrid(int32_t value, uint32_t grid);

