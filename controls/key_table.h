// Key tables: key codes (virtual key | Shift 0x100 | Ctrl 0x200 | Alt 0x400)
// and the commands they run, kept in one block: for each modifier group
// (bits 8-10 of the key code) the index of its first entry and its entry
// count, then the entries, group after group. Command 0 marks a free slot.
#pragma once
#include <cstdint>

struct KeyTableEntry {
    uint16_t key;  // virtual key, 0-255
    uint16_t command;
};

struct KeyTableGroup {
    uint16_t first;
    uint16_t count;
};

struct KeyTable {
    KeyTableGroup groups[8];
    int capacity;  // entries the block has room for
    KeyTableEntry entries[1];
};

// A zero-filled table with room for `capacity` entries.
KeyTable* AllocKeyTable(int capacity);
void FreeKeyTable(KeyTable* table);
int CountKeyTableEntries(const KeyTable* table);
// A new table of exactly the used entries, or null.
KeyTable* CopyKeyTable(const KeyTable* table);
// Sets the command of a key; the table may move. Null when it cannot grow
// (the old table stays valid).
KeyTable* SetKeyTableEntry(KeyTable* table, uint16_t key, uint16_t command);
// The command of the first entry of the key's group with that key, else 0.
int LookupKeyTable(const KeyTable* table, uint16_t key);
