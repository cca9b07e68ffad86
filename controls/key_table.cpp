/*
 * Stores key and command pairs in a single memory block, where eight modifier groups each own a
 * consecutive run of entries. Lookups scan just the run of the key's group. An insertion shifts
 * the entries behind it and may move the whole block, so callers go on with the returned pointer.
 */
#include "controls/key_table.h"

#include <cstddef>
#include <cstring>

#include "base/memory.h"

namespace {

uint32_t BlockSize(int capacity) {
    return uint32_t(offsetof(KeyTable, entries) + size_t(capacity > 0 ? capacity : 1) * sizeof(KeyTableEntry));
}

}  // namespace

KeyTable* AllocKeyTable(int capacity) {
    if (capacity < 1) capacity = 1;
    auto* table = static_cast<KeyTable*>(AllocMem(BlockSize(capacity)));
    if (!table) return nullptr;
    std::memset(static_cast<void*>(table), 0, BlockSize(capacity));
    table->capacity = capacity;
    return table;
}

void FreeKeyTable(KeyTable* table) { FreeMem(table); }

int CountKeyTableEntries(const KeyTable* table) {
    if (!table) return 0;
    int total = 0;
    for (const KeyTableGroup& g : table->groups) total += g.count;
    return total;
}

KeyTable* CopyKeyTable(const KeyTable* table) {
    if (!table) return nullptr;
    const int count = CountKeyTableEntries(table);
    KeyTable* copy = AllocKeyTable(count);
    if (!copy) return nullptr;
    std::memcpy(copy->groups, table->groups, sizeof table->groups);
    if (count) std::memcpy(copy->entries, table->entries, size_t(count) * sizeof(KeyTableEntry));
    return copy;
}

KeyTable* SetKeyTableEntry(KeyTable* table, uint16_t keyCode, uint16_t command) {
    if (!table) return nullptr;
    const int group = (keyCode >> 8) & 7;
    const uint16_t key = keyCode & 0xFF;
    KeyTableGroup& g = table->groups[group];
    for (int i = g.first; i < g.first + g.count; ++i)
        if (table->entries[i].key == key && table->entries[i].command) {
            table->entries[i].command = command;
            return table;
        }
    // A slot whose command is 0 is taken over in place, which spares the shifting below.
    for (int i = g.first; i < g.first + g.count; ++i)
        if (table->entries[i].command == 0) {
            table->entries[i] = {key, command};
            return table;
        }
    const int total = CountKeyTableEntries(table);
    // Growth starts while one entry is still spare: 9 used of 10 leaves 1, so the block is
    // enlarged to 20.
    if (table->capacity - total <= 1) {
        const int grown = total + 11;
        void* moved = ReallocMem(table, BlockSize(grown));
        if (!moved) return nullptr;
        table = static_cast<KeyTable*>(moved);
        table->capacity = grown;
    }
    // The block may have moved, so the group is fetched again; g would still refer to the old
    // block.
    KeyTableGroup& target = table->groups[group];
    std::memmove(&table->entries[target.first + 1], &table->entries[target.first],
                 size_t(total - target.first) * sizeof(KeyTableEntry));
    table->entries[target.first] = {key, command};
    ++target.count;
    // The new entry sits in front of all later groups: an insertion into group 1 moves the start
    // of groups 2 to 7 by one.
    for (int later = group + 1; later < 8; ++later) ++table->groups[later].first;
    return table;
}

int LookupKeyTable(const KeyTable* table, uint16_t keyCode) {
    if (!table) return 0;
    const KeyTableGroup& g = table->groups[(keyCode >> 8) & 7];
    const uint16_t key = keyCode & 0xFF;
    for (int i = g.first; i < g.first + g.count; ++i)
        if (table->entries[i].key == key && table->entries[i].command) return table->entries[i].command;
    return 0;
}
