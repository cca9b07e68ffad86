#include "shell/key_table.h"

#include "base/memory.h"

KeyTable* AllocKeyTable(int capacity) {
    auto* table = static_cast<KeyTable*>(AllocMem(sizeof(KeyTable)));
    if (!table) return nullptr;
    table->capacity = capacity > 0 ? capacity : 10;
    table->entries = static_cast<KeyTableEntry*>(AllocMem(uint32_t(table->capacity) * sizeof(KeyTableEntry)));
    if (!table->entries) {
        FreeMem(table);
        return nullptr;
    }
    return table;
}

void FreeKeyTable(KeyTable* table) {
    if (!table) return;
    FreeMem(table->entries);
    FreeMem(table);
}

int AddKeyTableEntry(KeyTable* table, uint16_t key, uint16_t command) {
    if (table->count == table->capacity) {
        void* grown = ReallocMem(table->entries, uint32_t(table->capacity) * 2 * sizeof(KeyTableEntry));
        if (!grown) return 0;
        table->entries = static_cast<KeyTableEntry*>(grown);
        table->capacity *= 2;
    }
    table->entries[table->count++] = {key, command};
    return 1;
}

int LookupKeyTable(const KeyTable* table, uint16_t key) {
    if (!table) return 0;
    for (int i = 0; i < table->count; ++i)
        if (table->entries[i].key == key) return table->entries[i].command;
    return 0;
}
