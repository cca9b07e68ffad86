/* Runs in each slot of the test pool for the whole run. Wine closes a
   desktop, and ends the explorer process that serves it, soon after the
   last program using it exits; every test program would then wait for a new
   one to start. A message-only window keeps the desktop in use without
   showing anything that a test could see. */
#include <windows.h>

int wmain(void) {
    CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    Sleep(INFINITE);
    return 0;
}
