// The removal of an installation, step by step, and its final message.
#pragma once

#include <string>
#include <windows.h>

#include "uninstall_report.h"
#include "uninstall_texts.h"

struct RemovalSettings {
  const UninstallTexts* texts = nullptr;
  bool machine_keys = true;        // class keys under HKEY_LOCAL_MACHINE
  bool windows_5_or_later = true;  // which branch resets an association
  std::string own_file;            // the running uninstaller: it may stay
  std::string own_folder;          // its folder, with a trailing "\"
};

// The user's documents folder, from the shell, else from the "Personal"
// value of the shell folders key. False when neither gives a drive path.
bool GetMyDocumentsFolder(std::string* folder);
// The "Personal" value of `subkey`, when it is a local drive path; the
// folder is left as it was otherwise.
bool DocumentsFolderFromKey(HKEY root, const char* subkey, std::string* folder);

// Deletes the three Start-menu shortcuts and their folder, then the
// uninstall entry. Without the shell allocator nothing is done.
void RemoveStartMenuEntries(const UninstallTexts& texts, RemovalReport* report);

// Deletes the viewer's class keys and gives its extensions back, under the
// class root the settings pick.
void RemoveFileType(const RemovalSettings& settings, RemovalReport* report);

// Everything but the messages: Start menu, uninstall entry, program files
// and folder, settings, file type and associations.
RemovalReport PerformRemoval(const RemovalSettings& settings);

// "removed" when nothing stayed, else the items that did.
std::string FinalMessageText(const UninstallTexts& texts, const RemovalReport& report);

// Runs the removal under the wait cursor and shows the final message,
// owned by `owner`.
void RemoveInstallation(HWND owner, const RemovalSettings& settings);
