// Counted lists of positions (count, then the values in ascending order),
// kept in the document's pool: the tab positions of headers and footers.
#pragma once
#include <cstdint>

struct Document;

// A copy in the document's pool; an empty list for null. Null without memory.
int16_t* CopyCountedString(Document* doc, const int16_t* list);
// Adds the position in order, unless one lies within 7 units of it; the
// list may move. 1 when added, 0 when not (or without memory).
int AddPositionToList(Document* doc, int16_t** list, int16_t position);
// Removes the first position within 7 units. 1 when one went.
int RemovePositionFromList(int16_t* list, int16_t position);
