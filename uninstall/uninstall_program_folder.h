// Which folder holds the installed viewer. Every table name is deleted in
// that folder, so a folder is taken only when it plainly is an
// installation of the viewer.
#pragma once

#include <string>
#include <vector>

// The program named first in an open command: the quoted text when it
// begins with a quote, else the text up to and with the first ".exe" in
// any case. Empty when there is none.
std::string FirstCommandToken(const char* command);

// The folders a program folder may never be: the Windows folder (nor any
// folder inside it) and the Program Files, profile and documents folders
// themselves.
struct ProtectedFolders {
  std::string windows;
  std::vector<std::string> exact;
};
ProtectedFolders QueryProtectedFolders();

// True when `folder` (with or without a trailing "\") is a local drive
// path, no drive root, not protected, no link, and holds the viewer's
// program file as a regular file.
bool IsAcceptableProgramFolder(const std::string& folder, const ProtectedFolders& protect);

// The program folder (with a trailing "\") from the open command when that
// is acceptable, else the uninstaller's own folder when that is, else empty:
// nothing is deleted in a program folder then.
std::string ChooseProgramFolder(const char* open_command, const std::string& own_folder,
                                const ProtectedFolders& protect);
