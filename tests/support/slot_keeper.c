/* Runs in each slot of the test pool for the whole run. Wine closes a
   desktop, and ends the explorer process that serves it, soon after the
   last program using it exits; every test program would then wait for a new
   one to start. A message-only window keeps the desktop in use without
   showing anything that a test could see; the keeper ends with its slot's
   wineserver when the pool stops. */
#include <windows.h>

int wmain(void) {
    MSG msg;
    CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    while (GetMessageW(&msg, NULL, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
