// The hook tables by which a lower layer reaches up join this registry
// beside their definition, so that the program can check after its
// start-up that the layers above filled every slot: a slot left empty is
// a feature whose last link is missing.
//
// A table is a struct of function pointers only, or one function pointer:
//     ViewToolHooks& GetViewToolHooks() { static ViewToolHooks h; return h; }
//     QLV_HOOK_TABLE("ViewToolHooks", GetViewToolHooks());
// A hook that the program may leave empty belongs in no registered table.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct HookTableEntry {
    const char* name;
    const void* table;
    size_t bytes;
};

// False when the registry is full (the table is then not checked).
bool RegisterHookTable(const char* name, const void* table, size_t bytes);
int HookTableCount();
// Every empty slot of the registered tables, as "Table slot N" (slots
// counted from 0 in the order of the struct's members).
std::vector<std::string> ListEmptyHookSlots();
// The number of slots of every registered table together.
int CountHookSlots();

template <typename T>
bool RegisterHookTableOf(const char* name, const T& table) {
    static_assert(sizeof(T) % sizeof(void (*)()) == 0, "a hook table holds function pointers only");
    return RegisterHookTable(name, &table, sizeof(T));
}

#define QLV_HOOK_TABLE_JOIN2(a, b) a##b
#define QLV_HOOK_TABLE_JOIN(a, b) QLV_HOOK_TABLE_JOIN2(a, b)
#define QLV_HOOK_TABLE(name, table)                                                                     \
    namespace {                                                                                         \
    [[maybe_unused]] const bool QLV_HOOK_TABLE_JOIN(gHookTableJoined, __LINE__) = RegisterHookTableOf(name, table); \
    }
