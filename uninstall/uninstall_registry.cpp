/*
 * Clears the viewer's entries out of the registry and answers what the removal asks of it
 * beforehand: which root holds the class keys, which Windows is running, what command a ProgID
 * opens. The class keys and the uninstall entry go through one helper, which probes the key before
 * and after the delete and hands the outcome to the report. An extension is handled differently:
 * its default value is read, and only one that still names the viewer is rewritten. The functions
 * that take a classes handle expect it open and leave closing it to the caller.
 */
#include "uninstall_registry.h"

#include <cstring>

namespace {

bool KeyOpens(HKEY root, const char* subkey) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// RegDeleteKeyA refuses a key that has subkeys; that is what keeps a
// foreign verb, and the keys above it, in place.
ItemResult DeleteKeyAlone(HKEY root, const char* subkey) {
  // The outcome comes from the registry itself, not from the delete call: a key that doesn't open
  // beforehand is absent, one that still opens afterwards has stayed. Only a stayed key enters the
  // report.
  if (!KeyOpens(root, subkey)) return ItemResult::kAbsent;
  RegDeleteKeyA(root, subkey);
  return KeyOpens(root, subkey) ? ItemResult::kStayed : ItemResult::kRemoved;
}

const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

}  // namespace

// RemoveViewerClassKeys walks this in array order and tries each key once, so a parent placed
// before one of its children would be refused and left behind.
const char* const kViewerClassKeys[20] = {
    "QLV\\shell\\open\\ddeexec\\Application",
    "QLV\\shell\\open\\ddeexec\\Topic",
    "QLV\\shell\\open\\ddeexec",
    "QLV\\shell\\open\\command",
    "QLV\\shell\\open",
    "QLV\\shell\\print\\ddeexec\\Application",
    "QLV\\shell\\print\\ddeexec\\Topic",
    "QLV\\shell\\print\\ddeexec\\ifexec",
    "QLV\\shell\\print\\ddeexec",
    "QLV\\shell\\print\\command",
    "QLV\\shell\\print",
    "QLV\\shell\\printto\\ddeexec\\Application",
    "QLV\\shell\\printto\\ddeexec\\Topic",
    "QLV\\shell\\printto\\ddeexec\\ifexec",
    "QLV\\shell\\printto\\ddeexec",
    "QLV\\shell\\printto\\command",
    "QLV\\shell\\printto",
    "QLV\\shell",
    "QLV\\DefaultIcon",
    "QLV",
};

const char* const kViewerExtensions[9] = {".qld", ".qlv", ".doc", ".dot", ".odt",
                                          ".ott", ".sxw", ".stw", ".rtf"};

ClassRoot ClassRootFor(bool machine_keys) {
  return machine_keys ? ClassRoot{HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"}
                      : ClassRoot{HKEY_CURRENT_USER, "HKEY_CURRENT_USER"};
}

bool CanWriteMachineKeys() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0,
                    KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

bool VersionAtLeast(DWORD actual_major, DWORD actual_minor, DWORD major, DWORD minor) {
  return !(actual_major < major || (actual_major == major && actual_minor < minor));
}

bool IsWindowsVersionAtLeast(DWORD major, DWORD minor) {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  // A failed query counts as an older Windows.
  if (!GetVersionExA(&info)) return false;
  return VersionAtLeast(info.dwMajorVersion, info.dwMinorVersion, major, minor);
}

bool ReadDefaultValue(HKEY root, const char* subkey, std::string* value) {
  return ReadStringValue(root, subkey, nullptr, value);
}

bool ReadStringValue(HKEY root, const char* subkey, const char* name, std::string* value) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, subkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  char buffer[261] = {};
  // One byte less than the buffer, for the added zero. A longer value makes the query fail, and
  // *value keeps what it had.
  DWORD size = 260;
  DWORD type = 0;
  LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  // The stored text need not end in a zero: the buffer keeps one past it.
  buffer[size < 260 ? size : 260] = '\0';
  *value = buffer;
  return true;
}

bool FindOpenCommand(HKEY classes, const char* prog_id, std::string* folder, std::string* program) {
  std::string subkey = std::string(prog_id) + "\\shell\\open\\command";
  std::string text;
  if (!ReadDefaultValue(classes, subkey.c_str(), &text)) return false;
  if (!text.empty() && text[0] == '"') {
    size_t close = text.find('"', 1);
    if (close != std::string::npos) text.erase(close);
  }
  size_t switches = text.find('/');
  if (switches != std::string::npos) text.erase(switches);
  size_t slash = text.rfind('\\');
  if (slash != std::string::npos) {
    if (program != nullptr) *program = text.substr(slash + 1);
    text.erase(slash + 1);
  }
  if (!text.empty() && text[0] == '"') text.erase(0, 1);
  if (folder != nullptr) *folder = text;
  return true;
}

bool ClassKeyExists(HKEY classes, const char* prog_id) { return KeyOpens(classes, prog_id); }

void RemoveViewerClassKeys(HKEY classes, const std::string& classes_name, RemovalReport* report) {
  for (const char* subkey : kViewerClassKeys)
    report->Note(DeleteKeyAlone(classes, subkey), classes_name + "\\" + subkey);
}

void ResetFileAssociation(HKEY classes, const char* extension, bool windows_5_or_later,
                          const std::string& classes_name, RemovalReport* report) {
  std::string current;
  // An extension that has no default value, or that another program has taken over, is left
  // untouched.
  if (!ReadDefaultValue(classes, extension, &current) || current != "QLV") return;
  std::string value;
  if (windows_5_or_later) {
    HKEY list = nullptr;
    std::string list_key = std::string(extension) + "\\OpenWithList";
    if (RegOpenKeyExA(classes, list_key.c_str(), 0, KEY_READ, &list) == ERROR_SUCCESS) {
      char name[256] = {};
      DWORD length = sizeof(name);
      if (RegEnumKeyExA(list, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
        value = name;
      RegCloseKey(list);
    }
    // With no OpenWithList entry and no word processor, value stays empty: the extension then
    // keeps its key with an empty default.
    if (value.empty() && FindOpenCommand(classes, "Quillora", nullptr, nullptr)) value = "Quillora";
  } else if (FindOpenCommand(classes, "Quillora", nullptr, nullptr)) {
    value = "Quillora";
  } else {
    // The default is emptied first, so the extension no longer names the viewer even if its key
    // can't be deleted.
    RegSetValueA(classes, extension, REG_SZ, "", 0);
    RegDeleteKeyA(classes, extension);
    return;
  }
  if (RegSetValueA(classes, extension, REG_SZ, value.c_str(), static_cast<DWORD>(value.size())) != ERROR_SUCCESS)
    report->stayed.push_back(classes_name + "\\" + extension + " = QLV");
}

void DeleteUninstallEntry(const char* name, RemovalReport* report) {
  std::string subkey = std::string(kUninstallKey) + name;
  // Under HKEY_LOCAL_MACHINE whichever root the class keys use.
  report->Note(DeleteKeyAlone(HKEY_LOCAL_MACHINE, subkey.c_str()), "HKEY_LOCAL_MACHINE\\" + subkey);
}
