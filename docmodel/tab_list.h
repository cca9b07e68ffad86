// Tab lists: the sorted tab stops of a paragraph and the default interval
// after the last stop. Interned in the document's table (each entry's stops
// in a block of the small pool, none for an empty list); outside the table
// a list travels as one self-contained AllocMem block whose stops follow
// the header and whose stops pointer points into the block.
#pragma once
#include <cstdint>

struct Document;
struct Paragraph;

struct TabStop {
    uint8_t kind;    // bits 0-1 alignment; 0x04 and 0x80 are marks of merging
    uint8_t leader;  // 0 none, 1 solid, 2 dashed, 3 dotted
    int16_t position;
};
static_assert(sizeof(TabStop) == 4, "tab stops are 4 bytes");

struct TabList {
    int16_t count;            // negative: free entry (entry 0 is never reused)
    int16_t defaultDistance;  // 0x8000 not set
    TabStop* stops;
};

constexpr uint8_t kTabMarkDiffers = 0x04;
constexpr uint8_t kTabMarkSame = 0x80;
constexpr int kTabSameStopDistance = 12;
constexpr int32_t kNoTabPosition = -0x8000;
constexpr int32_t kRemoveAllTabs = 0x7FFF;

// Modes of AddTabStop for a stop within 12 units of an existing one.
enum TabAddMode { kTabKeepExisting = 0, kTabReplace = 1, kTabMark = 2 };

bool TabListsEqual(const TabList* a, const TabList* b);
int FindTabList(const Document* doc, const TabList* list);
int FindOrAddTabList(Document* doc, const TabList* list);
// The document reset's entry 0; its index or -1.
int AddTabList(Document* doc, const TabList* list);
TabList* CopyTabListTable(Document* target, const TabList* entries, int count);
// Self-contained copies; free them with FreeMem.
TabList* CopyTabList(const TabList* list);
int CopyTabListToDocument(Document* source, Document* target, int index);
TabList* AddTabStop(TabList* list, const TabStop* stop, int mode);
int RemoveTabStopNear(TabList* list, int position, int tolerance, int* kind, int* leader);
// removal: positions ended by kNoTabPosition; kRemoveAllTabs drops every stop.
int MergeTabListIntoDocument(Document* doc, int index, const TabList* add, const int32_t* removal);
TabList* CommonTabListOfParagraphs(Document* doc, const Paragraph* first, const Paragraph* last);
