#include "uninstall_program_folder.h"

#include <cctype>
#include <cstring>
#include <shlobj.h>
#include <windows.h>

#include "uninstall_checked_delete.h"
#include "uninstall_file_table.h"

namespace {

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

std::string ShellFolder(int csidl) {
  char buffer[MAX_PATH] = {};
  if (SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK) return std::string();
  return WithSlash(buffer);
}

// The long form of an existing folder, so that a short "PROGRA~1" name
// compares equal to what the file system gives back.
std::string LongFormOf(const std::string& folder) {
  char buffer[MAX_PATH + 1];
  DWORD length = GetLongPathNameA(folder.c_str(), buffer, sizeof(buffer));
  if (length == 0 || length >= sizeof(buffer)) return folder;
  return std::string(buffer, length);
}

bool StartsWithPath(const std::string& path, const std::string& prefix) {
  return !prefix.empty() && path.size() >= prefix.size() && SamePath(path.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string FirstCommandToken(const char* command) {
  if (command == nullptr) return std::string();
  while (*command == ' ' || *command == '\t') ++command;
  if (*command == '"') {
    const char* end = strchr(command + 1, '"');
    if (end == nullptr) return std::string();
    return std::string(command + 1, end);
  }
  for (const char* p = command; *p != '\0'; ++p) {
    if (strlen(p) >= 4 && p[0] == '.' && tolower(static_cast<unsigned char>(p[1])) == 'e' &&
        tolower(static_cast<unsigned char>(p[2])) == 'x' && tolower(static_cast<unsigned char>(p[3])) == 'e')
      return std::string(command, p + 4);
  }
  return std::string();
}

ProtectedFolders QueryProtectedFolders() {
  ProtectedFolders protect;
  char windows[MAX_PATH] = {};
  UINT length = GetWindowsDirectoryA(windows, sizeof(windows));
  if (length > 0 && length < sizeof(windows)) protect.windows = WithSlash(windows);
  for (int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_PROFILE, CSIDL_PERSONAL,
                    CSIDL_PROGRAM_FILES_COMMON}) {
    std::string folder = ShellFolder(csidl);
    if (!folder.empty()) protect.exact.push_back(LongFormOf(folder));
  }
  return protect;
}

bool IsAcceptableProgramFolder(const std::string& folder, const ProtectedFolders& protect) {
  std::string full = FullPathOf(folder);
  if (full.size() < 4) return false;  // empty, or a drive root
  // A local drive path only: no network path, no "\\?\" or device path.
  if (!IsLocalDrivePath(full)) return false;
  full = WithSlash(LongFormOf(WithSlash(full)));
  if (full.size() <= 3) return false;
  // Without a known Windows folder nothing can be ruled out safely.
  if (protect.windows.empty() || StartsWithPath(full, protect.windows)) return false;
  for (const std::string& exact : protect.exact)
    if (SamePath(full, exact)) return false;
  return IsPlainItem(full, ItemKind::kFolder) && IsPlainItem(full + ViewerProgramFileName(), ItemKind::kFile);
}

std::string ChooseProgramFolder(const char* open_command, const std::string& own_folder,
                                const ProtectedFolders& protect) {
  // Only an absolute drive path is taken; a relative one would be resolved
  // against whatever the current folder happens to be.
  std::string token = FirstCommandToken(open_command);
  bool absolute = token.size() > 3 && IsLocalDrivePath(token);
  std::string program = absolute ? FullPathOf(token) : std::string();
  size_t slash = program.rfind('\\');
  if (slash != std::string::npos) {
    std::string folder = program.substr(0, slash + 1);
    if (IsAcceptableProgramFolder(folder, protect)) return WithSlash(LongFormOf(folder));
  }
  if (IsAcceptableProgramFolder(own_folder, protect)) return WithSlash(LongFormOf(FullPathOf(own_folder)));
  return std::string();
}
