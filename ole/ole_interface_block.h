// The container's COM objects are plain records with embedded interface
// blocks: OLE takes a block's address as the interface pointer, the block's
// first word is the method table (filled once at start-up, in slot order)
// and its second the record that owns it.
#pragma once
#include <windows.h>
#include <ole2.h>

#include <cstdint>

struct InterfaceBlock {
    void* const* table;
    void* owner;
    uint32_t spare;
};

inline void InitInterfaceBlock(InterfaceBlock* block, void* const* table, void* owner) {
    block->table = table;
    block->owner = owner;
    block->spare = 0;
}

template <typename Interface>
Interface* AsInterface(InterfaceBlock* block) {
    return reinterpret_cast<Interface*>(block);
}

template <typename Owner>
Owner* OwnerOf(void* block) {
    return static_cast<Owner*>(static_cast<InterfaceBlock*>(block)->owner);
}

// A method address for a table slot.
template <typename Function>
void* Slot(Function function) {
    return reinterpret_cast<void*>(function);
}

// 1 when every slot of the table holds a method.
inline int TableIsComplete(void* const* table, int slots) {
    for (int i = 0; i < slots; ++i)
        if (!table[i]) return 0;
    return 1;
}

// Releases and clears an interface pointer.
template <typename Interface>
void ReleaseInterface(Interface** pointer) {
    if (*pointer) (*pointer)->Release();
    *pointer = nullptr;
}
