#include "uninstall_checked_delete.h"

#include <cctype>
#include <windows.h>

namespace {

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

bool IsMissingError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The final path of an open item in drive form, without the "\\?\" prefix;
// empty when it has none (a network path, a volume without a drive letter).
std::string FinalPathOf(HANDLE handle) {
  char buffer[MAX_PATH + 8];
  DWORD length = GetFinalPathNameByHandleA(handle, buffer, sizeof(buffer),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= sizeof(buffer)) return std::string();
  std::string path(buffer, length);
  if (path.rfind("\\\\?\\", 0) == 0) path.erase(0, 4);
  if (!IsLocalDrivePath(path)) return std::string();
  return path;
}

// Opens the item itself (a link is opened, never followed) with the right
// to delete it, and checks that it is what was asked. Returns the handle
// or INVALID_HANDLE_VALUE; `absent` tells a missing item from a refused one.
HANDLE OpenPlainItem(const std::string& full, ItemKind kind, DWORD access, bool* absent) {
  *absent = false;
  HANDLE handle = CreateFileA(full.c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    // A missing item, or one whose parent is missing, is absent; anything
    // else (in use, access denied) exists as far as we can tell.
    *absent = IsMissingError(error) && GetFileAttributesA(full.c_str()) == INVALID_FILE_ATTRIBUTES;
    return INVALID_HANDLE_VALUE;
  }
  BY_HANDLE_FILE_INFORMATION info;
  bool plain = GetFileInformationByHandle(handle, &info) != 0 &&
               (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
               ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == (kind == ItemKind::kFolder) &&
               SamePath(FinalPathOf(handle), full);
  if (!plain) {
    CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

}  // namespace

bool IsLocalDrivePath(const std::string& path) {
  return path.size() >= 3 && isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\';
}

bool SamePath(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() &&
         CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

std::string FullPathOf(const std::string& path) {
  if (path.empty()) return std::string();
  char buffer[MAX_PATH + 1];
  DWORD length = GetFullPathNameA(path.c_str(), sizeof(buffer), buffer, nullptr);
  if (length == 0 || length >= sizeof(buffer)) return std::string();
  return std::string(buffer, length);
}

bool IsPlainItem(const std::string& path, ItemKind kind) {
  std::string full = WithoutTrailingSlash(FullPathOf(path));
  if (full.empty()) return false;
  bool absent = false;
  HANDLE handle = OpenPlainItem(full, kind, FILE_READ_ATTRIBUTES, &absent);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

ItemResult DeleteItemChecked(const std::string& path, ItemKind kind) {
  std::string full = WithoutTrailingSlash(FullPathOf(path));
  if (full.empty()) return ItemResult::kStayed;
  // A drive root is never removed.
  if (full.size() <= 3) return ItemResult::kStayed;
  bool absent = false;
  HANDLE handle = OpenPlainItem(full, kind, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &absent);
  if (handle == INVALID_HANDLE_VALUE) return absent ? ItemResult::kAbsent : ItemResult::kStayed;
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = TRUE;
  BOOL marked = SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof(disposition));
  CloseHandle(handle);
  // A folder that is not empty is refused here or stays at the close.
  if (!marked) return ItemResult::kStayed;
  return GetFileAttributesA(full.c_str()) == INVALID_FILE_ATTRIBUTES ? ItemResult::kRemoved
                                                                      : ItemResult::kStayed;
}
