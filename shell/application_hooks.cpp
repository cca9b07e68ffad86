#include "shell/application_hooks.h"

#include "dialogs/message_box.h"
#include "shell/drawing_host_registration.h"
#include "shell/frame_strips.h"
#include "shell/services/service_hooks.h"
#include "tools/search_walk.h"
#include "tools/tool_hooks.h"

void InstallApplicationHooks() {
    InstallServiceHooks();
    GetServiceHooks().setStripItemText = SetItemTextOnStrips;
    InstallMessageBoxHooks();
    InstallSearchHooks();
    InstallViewToolHooks();
    RegisterDrawingHost();
}
