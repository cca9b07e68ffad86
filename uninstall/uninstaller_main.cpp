// unqlv.exe: asks once whether the viewer should be removed, removes it and
// says what happened. One thread, no message loop: the hidden window only
// owns the message boxes.
#include <windows.h>

#include "uninstall_registry.h"
#include "uninstall_removal.h"
#include "uninstall_texts.h"

// Reached through messages sent directly, as during CreateWindowA, and through the message box's
// own modal loop.
LRESULT CALLBACK UninstallerWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE) DestroyWindow(window);
  if (message == WM_DESTROY || message == WM_QUIT) PostQuitMessage(0);
  return DefWindowProcA(window, message, wparam, lparam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  RemovalSettings settings;
  char own[MAX_PATH + 1] = {};
  DWORD length = GetModuleFileNameA(nullptr, own, MAX_PATH);
  // A path that doesn't fit returns the full MAX_PATH. Both fields then stay empty, as they do
  // when the call fails.
  if (length > 0 && length < MAX_PATH) {
    settings.own_file = own;
    size_t slash = settings.own_file.rfind('\\');
    if (slash != std::string::npos) settings.own_folder = settings.own_file.substr(0, slash + 1);
  }
  settings.texts = UserLanguageIsGerman() ? &GermanTexts() : &EnglishTexts();
  // Settled once, before the question, so that the program folder lookup and the file type removal
  // use the same class root.
  settings.machine_keys = CanWriteMachineKeys();
  settings.windows_5_or_later = IsWindowsVersionAtLeast(5, 0);
  const UninstallTexts& texts = *settings.texts;

  WNDCLASSA window_class = {};
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = UninstallerWndProc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  window_class.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = texts.caption;
  RegisterClassA(&window_class);
  // Neither WS_VISIBLE nor a ShowWindow call: the window stays hidden. The caption doubles as the
  // class name registered just above.
  HWND window = CreateWindowA(texts.caption, texts.caption, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                              CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, nullptr);

  // If the window couldn't be created, the handle is null and the box simply has no owner; hence
  // also the test before DestroyWindow.
  if (MessageBoxA(window, texts.question, texts.caption, MB_ICONQUESTION | MB_YESNO) == IDYES)
    RemoveInstallation(window, settings);
  if (window != nullptr) DestroyWindow(window);
  return 0;
}
