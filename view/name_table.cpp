/*
 * Keeps names in one sorted array, each with its own growing list of occurrences, and keeps lists
 * of paragraphs. A binary search either finds a name or gives the place to insert it, so the array
 * stays sorted without a separate pass. The arrays and name copies come from the table's pool, and
 * the paragraph list has a second pool of its own. Freeing destroys the pools as a whole, and the
 * structures must be initialised before anything is added.
 */
#include "view/name_table.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/story.h"
#include "view/view_state.h"

namespace {

constexpr uint32_t kPoolChunk = 65000;
constexpr int kEntryGrowth = 10;
constexpr int kFirstOccurrences = 5;

// The first block comes from the pool, later ones from reallocating it. Callers store the new
// pointer and raise the capacity only when the result isn't null.
template <typename T>
T* Grow(MemPool* pool, T* items, int count, int capacity) {
    const uint32_t bytes = uint32_t(capacity) * sizeof(T);
    T* grown = items ? static_cast<T*>(PoolRealloc(items, bytes)) : static_cast<T*>(PoolAlloc(pool, bytes));
    if (grown && !items && count > 0) std::memset(grown, 0, bytes);
    return grown;
}

}  // namespace

int InitNameTable(NameTable* table, uint32_t flags) {
    std::memset(table, 0, sizeof *table);
    table->flags = flags;
    table->pool = CreatePool(0, 0, kPoolChunk, 0);
    if (!table->pool) return 0;
    return InitParagraphList(&table->paragraphs);
}

void FreeNameTable(NameTable* table) {
    // Both pools are tested before they are destroyed, so this can also run after an InitNameTable
    // that returned 0.
    FreePoolHolder(&table->paragraphs);
    if (table->pool) DestroyPool(table->pool);
    std::memset(table, 0, sizeof *table);
}

// Looking for "e" among "b", "d", "f": mid 1 is "d", so low becomes 2; mid 2 is "f", so high
// becomes 2, and the place is 2. When the name is found, *position isn't written.
int FindNameEntry(const NameTable* table, const wchar_t* name, int* position) {
    int low = 0, high = table->count;
    while (low < high) {
        const int mid = (low + high) / 2;
        const int order = CompareWideStrings(name, table->entries[mid].name, 0);
        if (order == 0) return mid;
        if (order < 0) high = mid;
        else low = mid + 1;
    }
    if (position) *position = low;
    return -1;
}

int AddNameOccurrence(NameTable* table, const wchar_t* name, Story* story, Paragraph* para, int offset, int page) {
    if (!table->pool || !name) return 0;
    int place = 0;
    int index = FindNameEntry(table, name, &place);
    if (index < 0) {
        if (table->count >= table->capacity) {
            CollectedName* grown = Grow(table->pool, table->entries, table->count, table->capacity + kEntryGrowth);
            if (!grown) return 0;
            table->entries = grown;
            table->capacity += kEntryGrowth;
        }
        const size_t n = wcslen(name) + 1;
        auto* copy = static_cast<wchar_t*>(PoolAlloc(table->pool, uint32_t(n * sizeof(wchar_t))));
        auto* occurrences = static_cast<NameOccurrence*>(PoolAlloc(table->pool, kFirstOccurrences * sizeof(NameOccurrence)));
        // Both allocations are checked before the array is shifted, so a failure leaves the sorted
        // entries as they were.
        if (!copy || !occurrences) return 0;
        wmemcpy(copy, name, n);
        std::memmove(table->entries + place + 1, table->entries + place, size_t(table->count - place) * sizeof(CollectedName));
        // The new entry starts with no occurrences; the code below adds the first one just as it
        // does for a known name.
        table->entries[place] = CollectedName{copy, occurrences, 0, kFirstOccurrences};
        ++table->count;
        index = place;
    }
    CollectedName& e = table->entries[index];
    if (table->flags & kNamesOncePerStoryPage) {
        // The name is already recorded for this story and page, which counts as success although
        // nothing is added.
        for (int i = 0; i < e.count; ++i)
            if (e.occurrences[i].story == story && e.occurrences[i].page == page) return 1;
    }
    if (e.count >= e.capacity) {
        // The room for occurrences goes from 5 to 15, then to 25.
        NameOccurrence* grown = Grow(table->pool, e.occurrences, e.count, e.capacity + kEntryGrowth);
        if (!grown) return 0;
        e.occurrences = grown;
        e.capacity += kEntryGrowth;
    }
    e.occurrences[e.count++] = NameOccurrence{story, para, offset, page};
    return 1;
}

int PageOfTextOffset(Story* story, const Paragraph* para, int offset, int fallback) {
    if (!story || !para) return fallback;
    for (int r = 0; r < para->runCount; ++r) {
        const TextRun& run = para->runs[r];
        // A run holds the offsets from its start up to, but not including, its end: offset 10 with
        // length 5 covers 10 to 14, and 15 is left to the next run.
        if (offset < run.offset || offset >= run.offset + run.length) continue;
        // The low 12 bits are the area: 0x3005 gives 5.
        const int area = run.areaColumn & 0x0FFF;
        // Body areas are pages; the areas of other stories are found on theirs.
        const int page = (story->kindFlags & kStoryKindMask) == kStoryBody
                             ? area
                             : GetPositionPageInfo(story, area, fallback, nullptr);
        return page >= 0 ? page : fallback;
    }
    return fallback;
}

void SortOccurrencesByPage(NameTable* table) {
    for (int i = 0; i < table->count; ++i) {
        CollectedName& e = table->entries[i];
        for (int k = 0; k < e.count; ++k) {
            NameOccurrence& o = e.occurrences[k];
            // The page stored earlier is the fallback, so an occurrence without a laid-out run
            // keeps it.
            o.page = PageOfTextOffset(o.story, o.paragraph, o.offset, o.page);
        }
        int kept = 0;
        for (int k = 0; k < e.count; ++k) {
            bool seen = false;
            for (int j = 0; j < kept && !seen; ++j) seen = e.occurrences[j].page == e.occurrences[k].page;
            // Compacts in place: kept is never greater than k, so no unread occurrence is
            // overwritten. Pages 3, 1, 3, 2 become 3, 1, 2, and the sort makes them 1, 2, 3. Only
            // the page is compared, so occurrences from different stories on one page count as
            // duplicates.
            if (!seen) e.occurrences[kept++] = e.occurrences[k];
        }
        e.count = kept;
        std::stable_sort(e.occurrences, e.occurrences + kept,
                         [](const NameOccurrence& a, const NameOccurrence& b) { return a.page < b.page; });
    }
}

int InitParagraphList(ParagraphList* list) {
    std::memset(list, 0, sizeof *list);
    list->pool = CreatePool(0, 0, kPoolChunk, 0);
    return list->pool ? 1 : 0;
}

int AddParagraphToList(ParagraphList* list, Story* story, Paragraph* para) {
    if (!list->pool) return 0;
    if (list->count >= list->capacity) {
        ParagraphListItem* grown = Grow(list->pool, list->items, list->count, list->capacity + kEntryGrowth);
        if (!grown) return 0;
        list->items = grown;
        list->capacity += kEntryGrowth;
    }
    Paragraph* before = nullptr;
    // Paragraphs are reached from the story's start, so each addition costs a walk up to para. For
    // the first paragraph, or without a story, before stays null.
    if (story)
        for (Paragraph* p = story->first; p && p != para; p = p->next) before = p;
    list->items[list->count++] = ParagraphListItem{story, para, before};
    return 1;
}

void FreePoolHolder(ParagraphList* list) {
    if (list->pool) DestroyPool(list->pool);
    std::memset(list, 0, sizeof *list);
}
