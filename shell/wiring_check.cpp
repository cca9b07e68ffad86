#include "shell/wiring_check.h"

#include <string>

#include "base/hook_registry.h"
#include "shell/services/debug_log.h"

int LogWiringCheck() {
    if (GetLogLevel() <= 0) return 0;
    const std::vector<std::string> empty = ListEmptyHookSlots();
    for (const std::string& slot : empty) {
        const std::wstring wide(slot.begin(), slot.end());
        LogPrintf(1, L"Wiring: %s is empty", wide.c_str());
    }
    LogPrintf(1, L"Wiring: %d hook tables, %d slots, %d empty", HookTableCount(), CountHookSlots(), int(empty.size()));
    return int(empty.size());
}
