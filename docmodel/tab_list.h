// Tab lists. So far the empty list that every document starts with.
#pragma once
#include <cstdint>

struct Document;

struct TabList {
    int16_t count;  // negative: free entry (entry 0 is never reused)
    int16_t defaultDistance;
};

int AddTabList(Document* doc, const TabList* list);
