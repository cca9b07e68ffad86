// The viewer's file type, its file associations and its uninstall entry.
#pragma once

#include <string>
#include <windows.h>

#include "uninstall_report.h"

// The class keys (below "SOFTWARE\Classes") live under HKEY_LOCAL_MACHINE
// when that can be written, else under HKEY_CURRENT_USER.
struct ClassRoot {
  HKEY key;
  const char* name;  // "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER", for messages
};
ClassRoot ClassRootFor(bool machine_keys);

// True when "Software\Microsoft\Windows\CurrentVersion" under
// HKEY_LOCAL_MACHINE opens with full access.
bool CanWriteMachineKeys();

// True unless the version `actual` is below major.minor.
bool VersionAtLeast(DWORD actual_major, DWORD actual_minor, DWORD major, DWORD minor);
// The same for the running Windows.
bool IsWindowsVersionAtLeast(DWORD major, DWORD minor);

// The default value of `subkey` under `root`, up to 260 bytes, as a string.
bool ReadDefaultValue(HKEY root, const char* subkey, std::string* value);
// The same for the value `name`.
bool ReadStringValue(HKEY root, const char* subkey, const char* name, std::string* value);

// Reads the open command of a ProgID below the opened "SOFTWARE\Classes"
// key; true when it exists, handing out its folder and program name.
bool FindOpenCommand(HKEY classes, const char* prog_id, std::string* folder, std::string* program);

// True when the ProgID's key opens below the opened "SOFTWARE\Classes" key.
bool ClassKeyExists(HKEY classes, const char* prog_id);

// The viewer's 20 class keys, each leaf before its parent.
extern const char* const kViewerClassKeys[20];
// The extensions whose association goes back, in order.
extern const char* const kViewerExtensions[9];

// Deletes the 20 class keys one by one, never a tree: a key that still
// holds a subkey (someone else's verb) stays, and so do its parents.
void RemoveViewerClassKeys(HKEY classes, const std::string& classes_name, RemovalReport* report);

// Gives an extension of the viewer ("QLV") back to the first program of its
// OpenWithList, to the word processor, or to nothing. `windows_5_or_later`
// picks the branch; before 5.0 an extension left to nothing loses its key.
void ResetFileAssociation(HKEY classes, const char* extension, bool windows_5_or_later,
                          const std::string& classes_name, RemovalReport* report);

// Deletes "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\<name>"
// under HKEY_LOCAL_MACHINE.
void DeleteUninstallEntry(const char* name, RemovalReport* report);
