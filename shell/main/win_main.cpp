// The program's entry point.
#include <windows.h>

#include "shell/startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int showCommand) {
    return RunWinMain(instance, previous, commandLine, showCommand);
}
