#include "shell/dialogs_shell_least.h"

void ShowStripsFocus(int) {}
HWND ShowSplashWindow() { return nullptr; }
int DestroySplashWindow() { return 0; }
