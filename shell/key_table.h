// Key tables: key codes (virtual key | Shift 0x100 | Ctrl 0x200 | Alt 0x400)
// and the commands they run.
#pragma once
#include <cstdint>

struct KeyTableEntry {
    uint16_t key;
    uint16_t command;
};

struct KeyTable {
    int count;
    int capacity;
    KeyTableEntry* entries;
};

KeyTable* AllocKeyTable(int capacity);
void FreeKeyTable(KeyTable* table);
int AddKeyTableEntry(KeyTable* table, uint16_t key, uint16_t command);
// The command of the first entry with the key, 0 when none.
int LookupKeyTable(const KeyTable* table, uint16_t key);
