#include "shell/foundation_services_least.h"

namespace {
uint32_t lookFlags = 0;
}

uint32_t GetAppLookFlags() { return lookFlags; }
void SetAppLookFlags(uint32_t flags) { lookFlags = flags; }
