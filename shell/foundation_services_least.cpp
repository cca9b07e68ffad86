#include "shell/foundation_services_least.h"

#include "shell/graphics_services_least.h"

// The look flags live with the rest of the program's display state.
uint32_t GetAppLookFlags() { return GetGraphicsAppState().stateBits; }
void SetAppLookFlags(uint32_t flags) { GetGraphicsAppState().stateBits = flags; }
