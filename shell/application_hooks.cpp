#include "shell/application_hooks.h"

#include "dialogs/message_box.h"
#include "shell/service_hooks.h"

void InstallApplicationHooks() {
    InstallServiceHooks();
    InstallMessageBoxHooks();
}
