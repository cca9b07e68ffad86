// Names collected with their occurrences (index entries and listed words)
// in case-folded order, and the lists of paragraphs that the tools keep.
#pragma once
#include <cstdint>

struct MemPool;
struct Paragraph;
struct SortedStringList;
struct Story;

constexpr uint32_t kNamesIndexEntries = 1;
constexpr uint32_t kNamesListedWords = 2;
constexpr uint32_t kNamesOncePerStoryPage = 4;
constexpr uint32_t kNamesFlaggedParagraphs = 8;

struct NameOccurrence {
    Story* story;
    Paragraph* paragraph;
    int32_t offset;
    int32_t page;
};

struct CollectedName {
    wchar_t* name;
    NameOccurrence* occurrences;
    int32_t count;
    int32_t capacity;
};

struct ParagraphListItem {
    Story* story;
    Paragraph* paragraph;
    Paragraph* before;
};

struct ParagraphList {
    MemPool* pool;
    int32_t count;
    int32_t capacity;
    ParagraphListItem* items;
};

struct NameTable {
    MemPool* pool;
    uint32_t flags;
    int32_t count;
    int32_t capacity;
    CollectedName* entries;
    const SortedStringList* words;  // for kNamesListedWords
    ParagraphList paragraphs;
};

int InitNameTable(NameTable* table, uint32_t flags);
void FreeNameTable(NameTable* table);
// The entry's index, or -1 with the place it would go in *position.
int FindNameEntry(const NameTable* table, const wchar_t* name, int* position);
// 1 when recorded (a known name with the same story and page is skipped
// under kNamesOncePerStoryPage), 0 without memory.
int AddNameOccurrence(NameTable* table, const wchar_t* name, Story* story, Paragraph* para, int offset, int page);
// Every occurrence's page is taken again from the layout; then every name
// keeps the first occurrence of each page, in page order.
void SortOccurrencesByPage(NameTable* table);
// The page of the laid-out run that holds the unit offset, else fallback.
int PageOfTextOffset(Story* story, const Paragraph* para, int offset, int fallback);

int InitParagraphList(ParagraphList* list);
int AddParagraphToList(ParagraphList* list, Story* story, Paragraph* para);
void FreePoolHolder(ParagraphList* list);
