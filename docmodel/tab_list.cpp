/*
 * Interns tab lists in the document's table and edits or merges them outside it. An edit starts
 * with CopyTabList, which makes a single block that AddTabStop may reallocate, and a merged list
 * goes back through FindOrAddTabList, which returns the index of an equal entry or of a new one.
 * Entries in the table can be shared by many formats, so the merging functions only read them.
 */
#include "docmodel/tab_list.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/document_heaps.h"

namespace {
uint32_t SelfContainedSize(int count) { return uint32_t(sizeof(TabList) + sizeof(TabStop) * uint32_t(count)); }
TabStop* InlineStops(TabList* list) { return reinterpret_cast<TabStop*>(list + 1); }

// A bad index reads entry 0; null comes back only for an empty table.
const TabList* EntryOf(const Document* doc, int index) {
    if (index < 0 || index >= doc->tabLists.count) index = 0;
    return doc->tabLists.count ? &doc->tabLists.items[index] : nullptr;
}
}  // namespace

// Stops are compared in order and with the whole kind byte, so a list still carrying merge marks
// does not equal an unmarked one.
bool TabListsEqual(const TabList* a, const TabList* b) {
    if (a->count != b->count || a->defaultDistance != b->defaultDistance) return false;
    for (int i = 0; i < a->count; ++i) {
        const TabStop& x = a->stops[i];
        const TabStop& y = b->stops[i];
        if (x.kind != y.kind || x.leader != y.leader || x.position != y.position) return false;
    }
    return true;
}

int FindTabList(const Document* doc, const TabList* list) {
    for (int i = 0; i < doc->tabLists.count; ++i)
        if (doc->tabLists.items[i].count >= 0 && TabListsEqual(&doc->tabLists.items[i], list)) return i;
    return -1;
}

// Returns -1 without memory. The stops are copied before a slot is touched, so a failure leaves
// the existing entries as they were.
int FindOrAddTabList(Document* doc, const TabList* list) {
    const int found = FindTabList(doc, list);
    if (found >= 0) return found;
    DocTable<TabList>& table = doc->tabLists;
    int slot = -1;
    for (int i = 1; i < table.count; ++i) {
        if (table.items[i].count < 0) {
            slot = i;
            break;
        }
    }
    TabStop* stops = nullptr;
    if (list->count > 0) {
        stops = static_cast<TabStop*>(AllocDocumentSmallBlock(doc, uint32_t(list->count) * sizeof(TabStop)));
        if (!stops) return -1;
        std::memcpy(stops, list->stops, uint32_t(list->count) * sizeof(TabStop));
    }
    if (slot < 0) {
        auto* items = static_cast<TabList*>(
            GrowDocumentTable(doc, table.items, table.count, sizeof(TabList), table.count + 1, true));
        if (!items) {
            if (stops) PoolFree(stops);
            return -1;
        }
        table.items = items;
        slot = table.count++;
        // Must be null before the shared code below, which frees whatever block the slot still
        // holds.
        table.items[slot].stops = nullptr;
    }
    TabList& entry = table.items[slot];
    if (entry.stops) PoolFree(entry.stops);
    entry.count = list->count;
    entry.defaultDistance = list->defaultDistance;
    entry.stops = stops;
    return slot;
}

int AddTabList(Document* doc, const TabList* list) { return FindOrAddTabList(doc, list); }

// Free entries are copied as well, so an index means the same list in both tables.
TabList* CopyTabListTable(Document* target, const TabList* entries, int count) {
    if (count <= 0) return nullptr;
    auto* table = static_cast<TabList*>(AllocDocumentSmallBlock(target, uint32_t(count) * sizeof(TabList)));
    if (!table) return nullptr;
    for (int i = 0; i < count; ++i) {
        table[i] = entries[i];
        table[i].stops = nullptr;
        if (entries[i].count > 0 && entries[i].stops) {
            const uint32_t bytes = uint32_t(entries[i].count) * sizeof(TabStop);
            table[i].stops = static_cast<TabStop*>(AllocDocumentSmallBlock(target, bytes));
            if (!table[i].stops) {
                // Entry i has no block yet, so only the earlier ones are released.
                for (int j = 0; j < i; ++j)
                    if (table[j].stops) PoolFree(table[j].stops);
                PoolFree(table);
                return nullptr;
            }
            std::memcpy(table[i].stops, entries[i].stops, bytes);
        }
    }
    return table;
}

// A null or free list gives an empty copy; only null leaves the default distance unset.
TabList* CopyTabList(const TabList* list) {
    const int count = list && list->count > 0 ? list->count : 0;
    auto* copy = static_cast<TabList*>(AllocMem(SelfContainedSize(count)));
    if (!copy) return nullptr;
    copy->count = int16_t(count);
    copy->defaultDistance = list ? list->defaultDistance : kNotSet16;
    copy->stops = InlineStops(copy);
    if (count) std::memcpy(copy->stops, list->stops, uint32_t(count) * sizeof(TabStop));
    return copy;
}

int CopyTabListToDocument(Document* source, Document* target, int index) {
    const TabList* entry = EntryOf(source, index);
    return entry ? FindOrAddTabList(target, entry) : -1;
}

// The list must be a block from CopyTabList or this function, and the returned pointer replaces
// it. On null the old block still belongs to the caller, who frees it. The tolerance is inclusive:
// near a stop at 100, 112 counts as the same stop and 113 is inserted.
TabList* AddTabStop(TabList* list, const TabStop* stop, int mode) {
    const int p = stop->position;
    for (int i = 0; i < list->count; ++i) {
        TabStop& s = list->stops[i];
        if (s.position - kTabSameStopDistance <= p && p <= s.position + kTabSameStopDistance) {
            if (mode == kTabReplace) {
                s = *stop;
            } else if (mode == kTabMark) {
                if ((s.kind & 3) == (stop->kind & 3) && s.leader == stop->leader)
                    s.kind |= kTabMarkSame;
                else
                    s.kind |= kTabMarkDiffers;
            }
            return list;
        }
    }
    auto* grown = static_cast<TabList*>(ReallocMem(list, SelfContainedSize(list->count + 1)));
    if (!grown) return nullptr;
    // The block may have moved, and the pointer copied with it would still aim at the old place.
    grown->stops = InlineStops(grown);
    int at = 0;
    while (at < grown->count && grown->stops[at].position <= p) ++at;
    std::memmove(&grown->stops[at + 1], &grown->stops[at], uint32_t(grown->count - at) * sizeof(TabStop));
    grown->stops[at] = *stop;
    if (mode == kTabMark) grown->stops[at].kind |= kTabMarkDiffers;
    ++grown->count;
    return grown;
}

// Removes only the first stop within d, ends included, and returns its position. The block is not
// shrunk.
int RemoveTabStopNear(TabList* list, int p, int d, int* kind, int* leader) {
    for (int i = 0; i < list->count; ++i) {
        const TabStop s = list->stops[i];
        if (s.position < p - d || s.position > p + d) continue;
        std::memmove(&list->stops[i], &list->stops[i + 1], uint32_t(list->count - i - 1) * sizeof(TabStop));
        --list->count;
        if (kind) *kind = s.kind;
        if (leader) *leader = s.leader;
        return s.position;
    }
    return kNoTabPosition;
}

// Starts from the added stops, so they win over existing ones within the tolerance. Removals apply
// only to the existing stops, and here the tolerance is exclusive: removing 100 drops 111 but
// keeps 112.
int MergeTabListIntoDocument(Document* doc, int index, const TabList* add, const int32_t* removal) {
    TabList* result = CopyTabList(add);
    if (!result) return -1;
    const TabList* entry = EntryOf(doc, index);
    for (int i = 0; entry && i < entry->count; ++i) {
        const TabStop q = entry->stops[i];
        bool drop = false;
        for (const int32_t* r = removal; r && *r != kNoTabPosition; ++r) {
            if (*r == kRemoveAllTabs || (*r - kTabSameStopDistance < q.position && q.position < *r + kTabSameStopDistance)) {
                drop = true;
                break;
            }
        }
        if (drop) continue;
        TabList* grown = AddTabStop(result, &q, kTabKeepExisting);
        if (!grown) {
            FreeMem(result);
            return -1;
        }
        result = grown;
    }
    // An unset distance in the additions means that the existing one is kept.
    if (result->defaultDistance == kNotSet16) result->defaultDistance = entry ? entry->defaultDistance : 0;
    const int interned = FindOrAddTabList(doc, result);
    FreeMem(result);
    return interned;
}

// Gathers the stops of the paragraphs from first to last, leaving kTabMarkDiffers on those not
// shared by all. Lists 100, 200 and 100, 300 give 100 unmarked, 200 and 300 marked. The default
// distance is the first paragraph's.
TabList* CommonTabListOfParagraphs(Document* doc, const Paragraph* first, const Paragraph* last) {
    TabList* result = CopyTabList(EntryOf(doc, GetParagraphFormat(doc, first)->tabList));
    if (!result) return nullptr;
    const Paragraph* previous = first;
    for (const Paragraph* p = first; p != last;) {
        p = p->next;
        // The chain ended before last was reached, so there is no range to report.
        if (!p) {
            FreeMem(result);
            return nullptr;
        }
        const int tabs = GetParagraphFormat(doc, p)->tabList;
        // The same list as the paragraph before adds nothing new.
        if (tabs == GetParagraphFormat(doc, previous)->tabList) {
            previous = p;
            continue;
        }
        previous = p;
        const TabList* entry = EntryOf(doc, tabs);
        for (int i = 0; entry && i < entry->count; ++i) {
            TabList* grown = AddTabStop(result, &entry->stops[i], kTabMark);
            if (!grown) {
                FreeMem(result);
                return nullptr;
            }
            result = grown;
        }
        // kTabMarkSame lasts for one paragraph: a stop without it was missing there or differed.
        // kTabMarkDiffers, once set, stays through later matches.
        for (int i = 0; i < result->count; ++i) {
            if (result->stops[i].kind & kTabMarkSame)
                result->stops[i].kind &= uint8_t(~kTabMarkSame);
            else
                result->stops[i].kind |= kTabMarkDiffers;
        }
    }
    return result;
}
