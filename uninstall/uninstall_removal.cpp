/*
 * Carries out the removal and words its result. PerformRemoval first works out the program and
 * Windows folders, then runs the steps in turn, and they share one RemovalReport that collects the
 * names of items that stayed. A step that can't find its folder or key skips its work, and the
 * later steps still run. RemoveInstallation wraps this in the cursor changes and turns the report
 * into a single message box.
 */
#include "uninstall_removal.h"

#include <shlobj.h>

#include "uninstall_file_table.h"
#include "uninstall_program_folder.h"
#include "uninstall_registry.h"

namespace {

std::string ShellFolderPath(int csidl) {
  LPITEMIDLIST list = nullptr;
  if (SHGetSpecialFolderLocation(nullptr, csidl, &list) != S_OK || list == nullptr) return std::string();
  char path[MAX_PATH] = {};
  BOOL found = SHGetPathFromIDListA(list, path);
  // The shell allocated the list for the caller, so it is freed whether or not it converted to a
  // path.
  CoTaskMemFree(list);
  return found ? std::string(path) : std::string();
}

std::string WindowsFolder() {
  char buffer[MAX_PATH] = {};
  UINT length = GetWindowsDirectoryA(buffer, sizeof(buffer));
  // When the buffer is too small the call returns the size it needs, so a length at or above the
  // buffer size means no usable text.
  if (length == 0 || length >= sizeof(buffer)) return std::string();
  std::string folder(buffer, length);
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

void RemoveProgramFiles(const std::string& program_folder, const std::string& windows_folder,
                        const std::string& own_file, RemovalReport* report) {
  // The table ends at a record with an empty name.
  for (const UninstallFileRecord* record = UninstallFileTable(); record->name[0] != '\0'; ++record) {
    std::string path;
    if (record->folder == kInWindowsFolder) {
      // Without its folder the path would be a bare file name, which Windows resolves against the
      // current directory.
      if (windows_folder.empty()) continue;
      path = windows_folder + record->name;
    } else {
      if (program_folder.empty()) continue;
      path = program_folder + record->name;
    }
    ItemResult result = DeleteItemChecked(path, ItemKind::kFile);
    // The running uninstaller can't always delete its own file.
    if (result == ItemResult::kStayed && SamePath(FullPathOf(path), own_file)) continue;
    report->Note(result, path);
  }
  if (!program_folder.empty())
    report->Note(DeleteItemChecked(program_folder, ItemKind::kFolder), program_folder);
}

void RemoveSettings(RemovalReport* report) {
  std::string documents;
  if (!GetMyDocumentsFolder(&documents)) return;
  if (documents.back() == '\\') documents.pop_back();
  std::string company = documents + "\\dravinel";
  std::string settings = company + "\\settings";
  std::string file = settings + "\\qlvconfig.ini";
  // From the inside out, so that each folder has lost the viewer's own item before its turn comes.
  report->Note(DeleteItemChecked(file, ItemKind::kFile), file);
  report->Note(DeleteItemChecked(settings, ItemKind::kFolder), settings);
  report->Note(DeleteItemChecked(company, ItemKind::kFolder), company);
}

}  // namespace

bool DocumentsFolderFromKey(HKEY root, const char* subkey, std::string* folder) {
  std::string value;
  // Only a local drive path: an empty or odd value must not turn the
  // settings path into a network path.
  if (!ReadStringValue(root, subkey, "Personal", &value) || !IsLocalDrivePath(value)) return false;
  *folder = value;
  return true;
}

bool GetMyDocumentsFolder(std::string* folder) {
  std::string path = ShellFolderPath(CSIDL_PERSONAL);
  // The registry is asked only when the shell gives no path at all. A shell path that isn't on a
  // local drive ends the search with false.
  if (path.empty())
    return DocumentsFolderFromKey(HKEY_CURRENT_USER,
                                  "Software\\microsoft\\windows\\currentversion\\explorer\\shell folders", folder);
  if (!IsLocalDrivePath(path)) return false;
  *folder = path;
  return true;
}

void RemoveStartMenuEntries(const UninstallTexts& texts, RemovalReport* report) {
  IMalloc* allocator = nullptr;
  if (SHGetMalloc(&allocator) != S_OK || allocator == nullptr) return;
  std::string programs = ShellFolderPath(CSIDL_PROGRAMS);
  if (!programs.empty()) {
    if (programs.back() == '\\') programs.pop_back();
    std::string folder = programs + "\\" + texts.start_menu_folder;
    // The names come from the chosen language: the uninstall shortcut is looked for as "Uninstall
    // Quillora Viewer" in English and as "Quillora Viewer deinstallieren" in German.
    for (const char* shortcut : {texts.viewer_shortcut, texts.uninstall_shortcut, texts.web_shortcut}) {
      std::string link = folder + "\\" + shortcut + ".lnk";
      report->Note(DeleteItemChecked(link, ItemKind::kFile), link);
    }
    report->Note(DeleteItemChecked(folder, ItemKind::kFolder), folder);
  }
  allocator->Release();
  // Done even when the Programs folder is unknown. Both languages use the same viewer_shortcut, so
  // the entry's name doesn't depend on the language.
  DeleteUninstallEntry(texts.viewer_shortcut, report);
}

void RemoveFileType(const RemovalSettings& settings, RemovalReport* report) {
  ClassRoot root = ClassRootFor(settings.machine_keys);
  HKEY classes = nullptr;
  // Full access, because the same handle serves for deleting the class keys and for writing the
  // extensions' defaults.
  if (RegOpenKeyExA(root.key, "SOFTWARE\\Classes", 0, KEY_ALL_ACCESS, &classes) != ERROR_SUCCESS) return;
  std::string classes_name = std::string(root.name) + "\\SOFTWARE\\Classes";
  RemoveViewerClassKeys(classes, classes_name, report);
  for (const char* extension : kViewerExtensions)
    ResetFileAssociation(classes, extension, settings.windows_5_or_later, classes_name, report);
  RegCloseKey(classes);
}

RemovalReport PerformRemoval(const RemovalSettings& settings) {
  RemovalReport report;
  ClassRoot root = ClassRootFor(settings.machine_keys);
  std::string command;
  // Must be read before RemoveFileType, which deletes this key. Registry names ignore case, so qlv
  // finds the QLV key.
  bool readable = ReadDefaultValue(root.key, "SOFTWARE\\Classes\\qlv\\shell\\open\\command", &command);
  std::string program_folder =
      ChooseProgramFolder(readable ? command.c_str() : nullptr, settings.own_folder, QueryProtectedFolders());
  std::string windows_folder = WindowsFolder();

  RemoveStartMenuEntries(*settings.texts, &report);
  RemoveProgramFiles(program_folder, windows_folder, settings.own_file, &report);
  if (!windows_folder.empty()) SetCurrentDirectoryA(windows_folder.c_str());
  RemoveSettings(&report);
  RemoveFileType(settings, &report);
  return report;
}

std::string FinalMessageText(const UninstallTexts& texts, const RemovalReport& report) {
  if (report.stayed.empty()) return texts.success;
  // A message box has room for a screenful; the rest is summed up.
  const size_t kShown = 20;
  std::string text = texts.partial;
  text += "\n";
  // With 23 items the first 20 are listed, followed by "..."; with exactly 20 there are no dots.
  for (size_t i = 0; i < report.stayed.size() && i < kShown; ++i) text += "\n" + report.stayed[i];
  if (report.stayed.size() > kShown) text += "\n...";
  return text;
}

void RemoveInstallation(HWND owner, const RemovalSettings& settings) {
  SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32514)));  // IDC_WAIT
  RemovalReport report = PerformRemoval(settings);
  SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));  // IDC_ARROW
  // settings.texts starts out null and is dereferenced here and in PerformRemoval, so the caller
  // has to set it first.
  std::string text = FinalMessageText(*settings.texts, report);
  UINT icon = report.stayed.empty() ? MB_ICONINFORMATION : MB_ICONWARNING;
  MessageBoxA(owner, text.c_str(), settings.texts->caption, MB_OK | icon);
}
