#include "base/hook_registry.h"

#include <cstring>

namespace {

constexpr int kMostTables = 64;

struct Registry {
    HookTableEntry entries[kMostTables];
    int count;
};

// Made on first use: tables join while the program's statics are made.
Registry& TheRegistry() {
    static Registry registry{};
    return registry;
}

}  // namespace

bool RegisterHookTable(const char* name, const void* table, size_t bytes) {
    Registry& r = TheRegistry();
    for (int i = 0; i < r.count; ++i)
        if (r.entries[i].table == table) return true;
    if (r.count >= kMostTables || !table) return false;
    r.entries[r.count++] = {name, table, bytes};
    return true;
}

int HookTableCount() { return TheRegistry().count; }

std::vector<std::string> ListEmptyHookSlots() {
    std::vector<std::string> empty;
    constexpr size_t kSlot = sizeof(void (*)());
    const Registry& r = TheRegistry();
    for (int i = 0; i < r.count; ++i) {
        const auto* bytes = static_cast<const unsigned char*>(r.entries[i].table);
        for (size_t at = 0; at + kSlot <= r.entries[i].bytes; at += kSlot) {
            void (*slot)() = nullptr;
            std::memcpy(&slot, bytes + at, kSlot);
            if (!slot) empty.push_back(std::string(r.entries[i].name) + " slot " + std::to_string(at / kSlot));
        }
    }
    return empty;
}

int CountHookSlots() {
    int n = 0;
    const Registry& r = TheRegistry();
    for (int i = 0; i < r.count; ++i) n += int(r.entries[i].bytes / sizeof(void (*)()));
    return n;
}
