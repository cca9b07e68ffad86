#include "shell/wiring_check.h"

#include <string>

#include "base/hook_registry.h"
#include "services/debug_log.h"
#include "view/view_commands.h"

int LogWiringCheck() {
    if (GetLogLevel() <= 0) return 0;
    const std::vector<std::string> empty = ListEmptyHookSlots();
    for (const std::string& slot : empty) {
        const std::wstring wide(slot.begin(), slot.end());
        LogPrintf(1, L"Wiring: %s is empty", wide.c_str());
    }
    // A command row that the view runs itself (every form but 0) needs its
    // handler: without one, choosing the command does nothing.
    int unhandled = 0;
    const CommandTableEntry* table = GetCommandTable();
    for (int row = 0; row < kCommandRows && table[row].id != 0xFFFFFFFFu; ++row) {
        if (table[row].form == 0 || table[row].handler) continue;
        LogPrintf(1, L"Wiring: command %u has no handler", unsigned(table[row].id));
        ++unhandled;
    }
    LogPrintf(1, L"Wiring: %d hook tables, %d slots, %d empty; %d commands, %d without a handler", HookTableCount(),
              CountHookSlots(), int(empty.size()), kCommandRows, unhandled);
    return int(empty.size()) + unhandled;
}
