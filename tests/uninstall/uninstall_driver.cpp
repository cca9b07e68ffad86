// The uninstaller's test driver, a Windows program run in the scratch
// prefix:
//   uninstall_driver install VARIANT LANG   the fake installation's shortcuts and keys
//   uninstall_driver table                  the uninstaller's file table, one "folder name" a line
//   uninstall_driver regdump FILE           the keys the uninstaller may touch, as text
//   uninstall_driver run PROGRAM yes|no FILE  starts PROGRAM and answers its boxes
//                                           as a user does, writing what they said
// The files of the installation are made by run_as_user.py, which can make
// the Unix symlinks the decoys need.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "uninstall_file_table.h"
#include "uninstall_registry.h"
#include "uninstall_texts.h"

namespace {

// Ends in a backslash so that a class name or an extension can be appended directly, giving for
// example SOFTWARE\Classes\.qld. The uninstall key below is a complete path and has none.
const char kClasses[] = "SOFTWARE\\Classes\\";
const char kUninstall[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillora Viewer";

// Creates the key with any missing parents and writes one string value; a null name writes the
// key's default value. If the key can't be created the whole driver ends with code 3, so callers
// get no result to check.
void SetString(HKEY root, const std::string& subkey, const char* name, const std::string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    fprintf(stderr, "can't create %s\n", subkey.c_str());
    exit(3);
  }
  // The size counts the terminating zero, which belongs to REG_SZ data: "QLV" is stored as 4
  // bytes.
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

// Each key's contents go first, because RegDeleteKeyA refuses a key that still has subkeys.
// Results are ignored, since a key that is absent is already in the wanted state.
void ClearKeys() {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kClasses) + "QLV").c_str());
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kClasses) + "QLV").c_str());
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kClasses) + "Quillora").c_str());
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kClasses) + "Quillora").c_str());
  for (const char* extension : kViewerExtensions) {
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kClasses) + extension).c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kClasses) + extension).c_str());
  }
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, kUninstall);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstall);
}

// Needs COM initialised on this thread, which main does before calling Install. Returns false if
// the link object can't be made or the file can't be saved.
bool MakeShortcut(const std::string& link, const std::string& target) {
  IShellLinkW* shell_link = nullptr;
  if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                       reinterpret_cast<void**>(&shell_link)) != S_OK)
    return false;
  wchar_t wide_target[MAX_PATH], wide_link[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, target.c_str(), -1, wide_target, MAX_PATH);
  MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide_link, MAX_PATH);
  shell_link->SetPath(wide_target);
  shell_link->SetDescription(L"test shortcut");
  IPersistFile* file = nullptr;
  // Save is reached only when QueryInterface succeeded. Otherwise the pointer is expected to be
  // still null, hence the test before its Release.
  bool saved = shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)) == S_OK &&
               file->Save(wide_link, TRUE) == S_OK;
  if (file != nullptr) file->Release();
  shell_link->Release();
  return saved;
}

// variant: standard (with the user's own additions), clean, noviewer (the
// open command names a folder without the viewer), linked (the program
// folder is a link).
int Install(const std::string& variant, const std::string& language) {
  // Any language other than "de" gets the English texts.
  const UninstallTexts& texts = language == "de" ? GermanTexts() : EnglishTexts();
  // Variants write different sets of keys, so leftovers must go first: the Quillora key of a
  // "standard" run would otherwise still be there in a "clean" one.
  ClearKeys();
  std::string program_folder = "C:\\Program Files\\Dravinel Viewer\\";
  // Within this function the folder only reaches the DefaultIcon value, here as
  // C:\decoys\noviewer\qlv.exe,1. The other variants keep the standard folder unless the next line
  // changes it.
  if (variant == "noviewer") program_folder = "C:\\decoys\\noviewer\\";
  if (variant == "linked") program_folder = "C:\\Program Files\\Linked Viewer\\";
  std::string program = program_folder + "qlv.exe";
  std::string classes = kClasses;
  HKEY m = HKEY_LOCAL_MACHINE;
  SetString(m, classes + "QLV", nullptr, "Quillora Viewer Document");
  SetString(m, classes + "QLV\\DefaultIcon", nullptr, program + ",1");
  // The shell verbs are the viewer's own: run_as_user.py has the viewer's
  // registration write them after this.
  SetString(m, kUninstall, "DisplayName", texts.viewer_shortcut);
  SetString(m, kUninstall, "UninstallString", "C:\\windows\\unQLV.exe");
  SetString(m, classes + ".qld", nullptr, "QLV");
  SetString(m, classes + ".qld\\OpenWithList\\Other.Viewer", nullptr, "");
  SetString(m, classes + ".qlv", nullptr, "QLV");
  SetString(m, classes + ".odt", nullptr, "QLV");
  // Unlike the three extensions above, this one names a class other than QLV, so the set holds
  // both kinds of association.
  SetString(m, classes + ".doc", nullptr, "Word.Document.8");
  // Written for "noviewer" and "linked" too, not just "standard". The extra edit verb below is for
  // "standard" alone.
  if (variant != "clean") {
    SetString(m, classes + "Quillora\\shell\\open\\command", nullptr, "\"C:\\decoys\\quillora\\quill.exe\" \"%1\"");
  }
  if (variant == "standard") SetString(m, classes + "QLV\\shell\\edit\\command", nullptr, "notepad.exe \"%1\"");

  char programs[MAX_PATH] = {};
  // This is the current user's Programs folder, while the keys above are machine-wide. On failure
  // those keys have already been written.
  if (SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, 0, programs) != S_OK) return 4;
  std::string menu = std::string(programs) + "\\" + texts.start_menu_folder;
  // The result isn't checked: the call also fails when the folder already exists, which is good
  // enough for the shortcuts.
  CreateDirectoryA(menu.c_str(), nullptr);
  struct Link { const char* name; const char* target; } links[] = {
      {texts.viewer_shortcut, "C:\\decoys\\targets\\viewer.exe"},
      {texts.uninstall_shortcut, "C:\\decoys\\targets\\uninstall.exe"},
      {texts.web_shortcut, "C:\\decoys\\targets\\web.url"},
      {"Other Tool", "C:\\decoys\\targets\\other.exe"},
  };
  for (const Link& link : links) {
    if (std::string(link.name) == "Other Tool" && variant != "standard") continue;
    if (!MakeShortcut(menu + "\\" + link.name + ".lnk", link.target)) {
      fprintf(stderr, "can't save the shortcut %s\n", link.name);
      return 5;
    }
  }
  return 0;
}

// Writes a K line for the key, a V line for each value, then does the same for each child. The
// name is only the printed label of the root. A default value "QLV" under .qld comes out as "V
// HKLM\SOFTWARE\Classes\.qld\[] 1:514c5600": empty name, type 1 (REG_SZ), then the bytes in hex
// with the final zero. A key that can't be opened prints nothing.
void DumpKey(HKEY root, const std::string& name, const std::string& subkey, FILE* out) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  std::string path = name + "\\" + subkey;
  fprintf(out, "K %s\n", path.c_str());
  for (DWORD i = 0;; ++i) {
    char value_name[512];
    // Both lengths are capacities going in and actual lengths coming out, so they must be set
    // again for each value.
    DWORD name_length = sizeof(value_name), type = 0, size = 4096;
    std::vector<BYTE> data(4097, 0);
    if (RegEnumValueA(key, i, value_name, &name_length, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
    fprintf(out, "V %s\\[%s] %lu:", path.c_str(), value_name, type);
    for (DWORD b = 0; b < size; ++b) fprintf(out, "%02x", data[b]);
    fprintf(out, "\n");
  }
  // The child names are gathered and the key closed before descending, so the recursion holds no
  // open handles however deep the tree is.
  std::vector<std::string> children;
  for (DWORD i = 0;; ++i) {
    char child[512];
    DWORD length = sizeof(child);
    if (RegEnumKeyExA(key, i, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    children.push_back(child);
  }
  RegCloseKey(key);
  for (const std::string& child : children) DumpKey(root, name, subkey + "\\" + child, out);
}

// Dumps the per-user classes as well, although Install writes only machine-wide keys. Binary mode
// keeps each line end a single LF.
int RegDump(const char* file) {
  FILE* out = fopen(file, "wb");
  if (out == nullptr) return 6;
  DumpKey(HKEY_LOCAL_MACHINE, "HKLM", "SOFTWARE\\Classes", out);
  DumpKey(HKEY_CURRENT_USER, "HKCU", "SOFTWARE\\Classes", out);
  DumpKey(HKEY_LOCAL_MACHINE, "HKLM", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", out);
  fclose(out);
  return 0;
}

// Passed through EnumWindows as its LPARAM: the process id goes in, and the window found comes
// back, or null.
struct BoxSearch {
  DWORD process;
  HWND found;
};

// #32770 is the system's dialog class, which message boxes use. Testing the process keeps out
// other programs' dialogs, and testing visibility keeps out a box not shown yet. Returning FALSE
// stops the enumeration at the first match.
BOOL CALLBACK FindBox(HWND window, LPARAM param) {
  BoxSearch* search = reinterpret_cast<BoxSearch*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char cls[64] = {};
  GetClassNameA(window, cls, sizeof(cls));
  if (process == search->process && strcmp(cls, "#32770") == 0 && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The message box of `process` once it shows, or null after 20 s.
HWND WaitForBox(DWORD process, HANDLE handle) {
  // 400 passes of 50 ms make the 20 s. Waiting on the process handle serves as the pause and also
  // ends the search at once when the program exits.
  for (int i = 0; i < 400; ++i) {
    BoxSearch search = {process, nullptr};
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    if (WaitForSingleObject(handle, 50) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

std::string Utf8(const wchar_t* text) {
  char buffer[8192] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof(buffer), nullptr, nullptr);
  return buffer;
}

// Takes the first Static control that has text, passing over one without any, such as a control
// holding only an icon.
BOOL CALLBACK FindStatic(HWND child, LPARAM param) {
  wchar_t cls[64] = {}, text[4096] = {};
  GetClassNameW(child, cls, 64);
  if (lstrcmpiW(cls, L"Static") == 0 && GetWindowTextW(child, text, 4096) > 0) {
    *reinterpret_cast<std::string*>(param) = Utf8(text);
    return FALSE;
  }
  return TRUE;
}

// A picture of the box as the screen shows it, as a 24-bit BMP file.
void SaveBoxPicture(HWND box, const std::string& path) {
  RECT rect;
  GetWindowRect(box, &rect);
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A positive height makes the rows run bottom-up, the usual order in a BMP file, so the bits can
  // be written unchanged.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  // GDI may batch drawing calls; the flush completes the copy before the bits are read directly
  // from memory.
  GdiFlush();
  // BMP rows are padded to a multiple of 4 bytes: a width of 101 needs 303 bytes and takes 304.
  DWORD stride = ((width * 3 + 3) / 4) * 4, size = stride * height;
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
  file.bfSize = file.bfOffBits + size;
  info.bmiHeader.biSizeImage = size;
  if (FILE* out = fopen(path.c_str(), "wb")) {
    fwrite(&file, sizeof(file), 1, out);
    fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out);
    fwrite(bits, 1, size, out);
    fclose(out);
  }
  // A bitmap can't be deleted properly while it is selected into a device context, so the old one
  // goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// Run sets this to its output file before any box is read: "out.txt" gives "out.txt.question.bmp".
// While it is empty, ReadBox takes no pictures.
std::string g_picture_stem;  // where the boxes' pictures go, without ".<role>.bmp"

// Waits (at most ten seconds) until the box's program waits for input with
// none pending, then has the box and its controls painted now (a sent
// paint, answered before the call returns).
void SettleBox(HWND box) {
  DWORD process = 0;
  GetWindowThreadProcessId(box, &process);
  if (HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, process)) {
    WaitForInputIdle(h, 10000);
    CloseHandle(h);
  }
  RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  DWORD_PTR answer = 0;
  // WM_NULL does nothing itself, but its answer shows that the box's thread is handling messages.
  // The time limit keeps a hung program from blocking the driver.
  SendMessageTimeoutW(box, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
}

// What the box says: its caption and its text.
void ReadBox(HWND box, FILE* out, const char* role) {
  // Must come before the picture, which is copied from the screen and would otherwise show a
  // half-painted box.
  SettleBox(box);
  if (!g_picture_stem.empty()) SaveBoxPicture(box, g_picture_stem + "." + role + ".bmp");
  wchar_t caption[512] = {};
  GetWindowTextW(box, caption, 512);
  std::string text;
  EnumChildWindows(box, FindStatic, reinterpret_cast<LPARAM>(&text));
  fprintf(out, "%s.caption=%s\n", role, Utf8(caption).c_str());
  std::string escaped;
  // Line breaks become the two characters \n, so the text stays on one line of the output.
  for (char c : text) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
  fprintf(out, "%s.text=%s\n", role, escaped.c_str());
}

// Clicks a button of the box with the mouse, as a user does.
bool ClickButton(HWND box, int id, FILE* out, const char* role) {
  HWND button = GetDlgItem(box, id);
  if (button == nullptr) return false;
  wchar_t label[64] = {};
  GetWindowTextW(button, label, 64);
  fprintf(out, "%s.button=%s\n", role, Utf8(label).c_str());
  RECT rect;
  GetWindowRect(button, &rect);
  // The click goes to whatever window lies at that point of the screen, so the box has to be in
  // front.
  SetForegroundWindow(box);
  SettleBox(box);
  int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
  SetCursorPos(x, y);
  INPUT inputs[2] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_MOUSE;
    // Absolute mouse positions run from 0 to 65535 across the primary screen. With a width of
    // 1024, x = 512 becomes 32799 and the last pixel, 1023, becomes 65535.
    input.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  // Sending press and release in one call keeps other input from coming between them.
  SendInput(2, inputs, sizeof(INPUT));
  // The box must go away because of the click.
  for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(50);
  // The loop above allows about 5 s; false means that the box is still there.
  return !IsWindow(box);
}

// Returns 0 when every expected box appeared and closed and the program ended. The program's own
// exit code is only written to the file and doesn't affect the result.
int Run(const char* program, bool yes, const char* file) {
  g_picture_stem = file;
  FILE* out = fopen(file, "wb");
  if (out == nullptr) return 6;
  fprintf(out, "driver.language=%04X\n", GetUserDefaultLangID());
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  // The quotes keep a path with spaces together as the program's first argument.
  std::string command = std::string("\"") + program + "\"";
  if (!CreateProcessA(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\", &startup, &info)) {
    fprintf(out, "error=can't start %s\n", program);
    fclose(out);
    return 7;
  }
  int status = 0;
  HWND question = WaitForBox(info.dwProcessId, info.hProcess);
  if (question == nullptr) {
    fprintf(out, "error=no question box\n");
    status = 8;
  } else {
    ReadBox(question, out, "question");
    if (!ClickButton(question, yes ? IDYES : IDNO, out, "question")) {
      fprintf(out, "error=the click did not close the question box\n");
      status = 9;
    } else if (yes) {
      // Only "yes" leads to a second box. The question box is already destroyed here, because
      // ClickButton succeeded, so the search can't find it again.
      HWND final_box = WaitForBox(info.dwProcessId, info.hProcess);
      if (final_box == nullptr) {
        fprintf(out, "error=no final box\n");
        status = 10;
      } else {
        ReadBox(final_box, out, "final");
        if (!ClickButton(final_box, IDOK, out, "final")) {
          fprintf(out, "error=the click did not close the final box\n");
          status = 11;
        }
      }
    }
  }
  // Reached after a failed step too, when a box may still be open and keep the program alive.
  // Status 12 then replaces the earlier one, whose error line stays in the file.
  if (WaitForSingleObject(info.hProcess, 20000) != WAIT_OBJECT_0) {
    TerminateProcess(info.hProcess, 99);
    fprintf(out, "error=the uninstaller did not end\n");
    status = 12;
  }
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  fprintf(out, "exit=%lu\n", code);
  fclose(out);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && strcmp(argv[1], "install") == 0) {
    // Only the install command creates COM objects, for its shortcuts.
    CoInitialize(nullptr);
    int status = Install(argv[2], argv[3]);
    CoUninitialize();
    return status;
  }
  if (argc >= 2 && strcmp(argv[1], "table") == 0) {
    // A record with an empty name marks the end of the table.
    for (const UninstallFileRecord* r = UninstallFileTable(); r->name[0] != '\0'; ++r)
      printf("%d %s\n", r->folder, r->name);
    return 0;
  }
  if (argc >= 3 && strcmp(argv[1], "regdump") == 0) return RegDump(argv[2]);
  // Any answer other than exactly "yes" counts as no.
  if (argc >= 5 && strcmp(argv[1], "run") == 0) return Run(argv[2], strcmp(argv[3], "yes") == 0, argv[4]);
  fprintf(stderr, "usage: uninstall_driver install VARIANT LANG | regdump FILE | run PROGRAM yes|no FILE\n");
  return 2;
}
