// The uninstaller's rules, tested on its library in the scratch prefix
// (scratch_prefix.sh has made the Unix symlinks under C:\unqlv_lib\links).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <string>

#include "uninstall_checked_delete.h"
#include "uninstall_file_table.h"
#include "uninstall_program_folder.h"
#include "uninstall_registry.h"
#include "uninstall_removal.h"
#include "uninstall_texts.h"

namespace {

// The tests work on real files and registry keys, so they depend on state that outlives a single
// call: the folders below this path and the links made there beforehand. The path ends in a
// backslash, so names are appended to it directly. What a test puts elsewhere, such as decoys in
// the Windows folder or keys under the two registry roots, it removes at its own end.
const std::string kLib = "C:\\unqlv_lib\\";

// True for folders as well as files. Any failure to read the attributes counts as absent, not just
// a missing name.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The stream is a temporary, closed at the end of the statement, so the file is complete and no
// longer held open when the next call examines or deletes it.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened gives an empty string, so a comparison with a text such as "keep"
// also proves that the file is still there.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder under C:\unqlv_lib\work for one test.
std::string WorkFolder(const std::string& name) {
  // CreateDirectoryA makes one level at a time, so the parent comes first. The result is ignored
  // because the parent exists once another test has made it.
  CreateDirectoryA((kLib + "work").c_str(), nullptr);
  std::string folder = kLib + "work\\" + name + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

TEST(UninstallTexts, GermanForEveryGermanLocaleOnly) {
  // The last two of four digits decide: 0C07 and 1407 end in 07 and are German, 0709 merely starts
  // with it, and 07 alone is too short.
  struct Case { const char* id; bool german; } cases[] = {
      {"0407", true}, {"0C07", true}, {"0807", true}, {"1407", true},
      {"0409", false}, {"0410", false}, {"0709", false}, {"07", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsGermanLanguageId(c.id), c.german) << c.id;
  // A null id counts as not German, like the empty one. The literal further down is split after F6
  // because a hex escape would otherwise take the c of the next word as one more digit.
  EXPECT_FALSE(IsGermanLanguageId(nullptr));
  // The 8-bit texts are code page 1252: the o-umlaut is the one byte F6.
  EXPECT_STREQ(GermanTexts().question, "M\xF6" "chten Sie den Quillora Viewer wirklich entfernen?");
}

TEST(UninstallTexts, FinalMessageNamesWhatStayed) {
  RemovalReport report;
  EXPECT_EQ(FinalMessageText(EnglishTexts(), report), "Quillora Viewer was successfully removed.");
  // Entries in this list are what switch the message from success to the partial text; the test
  // sets nothing else in the report.
  report.stayed = {"C:\\Apps\\Viewer\\", "HKEY_CURRENT_USER\\SOFTWARE\\Classes\\QLV"};
  std::string text = FinalMessageText(GermanTexts(), report);
  // With start position 0, rfind can match at the very beginning alone, so this checks that the
  // message opens with the partial text. The items follow, each after a newline.
  EXPECT_EQ(text.rfind(GermanTexts().partial, 0), 0u);
  EXPECT_NE(text.find("\nC:\\Apps\\Viewer\\"), std::string::npos);
  EXPECT_NE(text.find("\nHKEY_CURRENT_USER\\SOFTWARE\\Classes\\QLV"), std::string::npos);
}

TEST(UninstallFileTable, ViewerStemAndTheBuildsFiles) {
  int count = 0;
  bool found_pics = false, found_german_dictionary = false, found_program = false;
  // A record with an empty name ends the table and is not counted.
  for (const UninstallFileRecord* r = UninstallFileTable(); r->name[0] != '\0'; ++r, ++count) {
    std::string name = r->name;
    EXPECT_EQ(name.find("QLViewer"), std::string::npos) << name;
    // Both sides are conditions, so this fails when unQLV.exe is listed for another folder and
    // also when some other file is listed for the Windows folder.
    EXPECT_EQ(r->folder == kInWindowsFolder, name == "unQLV.exe") << name;
    // The flags collect over the whole loop, so the order of the records doesn't matter.
    found_pics |= name == "pics.dll";
    found_german_dictionary |= name == "deutsch.hyn";
    found_program |= name == "qlv.exe";
    // useng.hyn of the build is the table's USENG.hyn: no second record.
    EXPECT_NE(name, "useng.hyn");
  }
  EXPECT_TRUE(found_pics && found_german_dictionary && found_program);
  EXPECT_EQ(count, 58 + 2);
  EXPECT_STREQ(ViewerProgramFileName(), "qlv.exe");
}

TEST(UninstallProgramFolder, FirstTokenOfTheOpenCommand) {
  // A quoted command yields the text between its quotes, and nothing if the closing quote is
  // missing. An unquoted one ends at its first ".exe" in any case of letters, so "C:\Apps\V.Exe
  // dir\qlv.exe %1" stops at V.Exe. Leading blanks are skipped, and an unquoted command without
  // ".exe" gives an empty token.
  struct Case { const char* command; const char* token; } cases[] = {
      {"\"C:\\Programme\\Viewer\\QLViewer.EXE\" \"%1\"", "C:\\Programme\\Viewer\\QLViewer.EXE"},
      {"\"C:\\My Apps\\qlv.exe\" /p \"%1\"", "C:\\My Apps\\qlv.exe"},
      {"C:\\Apps\\Viewer\\qlv.exe %1", "C:\\Apps\\Viewer\\qlv.exe"},
      {"C:\\Apps\\V.Exe dir\\qlv.exe %1", "C:\\Apps\\V.Exe"},
      {"  C:\\Apps\\qlv.EXE", "C:\\Apps\\qlv.EXE"},
      {"\"C:\\unclosed\\qlv.exe", ""},
      {"C:\\Apps\\viewer %1", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstCommandToken(c.command), c.token) << c.command;
  EXPECT_EQ(FirstCommandToken(nullptr), "");
}

TEST(UninstallProgramFolder, OnlyAPlainInstallationIsAccepted) {
  ProtectedFolders protect = QueryProtectedFolders();
  // With an empty Windows path the decoy below would land in the current folder and the refusals
  // would prove nothing, so the test stops here.
  ASSERT_FALSE(protect.windows.empty());
  std::string app = WorkFolder("app");
  WriteFile(app + "qlv.exe", "viewer");
  std::string other = WorkFolder("no_viewer");
  WriteFile(other + "qlv_us.dwr", "texts");
  std::string dir_as_exe = WorkFolder("exe_is_folder");
  // A folder bearing the program's name shows that it is not enough for the name to exist; it must
  // be a file.
  CreateDirectoryA((dir_as_exe + "qlv.exe").c_str(), nullptr);
  // The decoys put a viewer into the protected folders. Without them these rows would be refused
  // merely for holding no viewer, and the protection itself would go untested.
  WriteFile(protect.windows + "qlv.exe", "decoy");
  std::string program_files = protect.exact.empty() ? std::string() : protect.exact[0];
  if (!program_files.empty()) WriteFile(program_files + "qlv.exe", "decoy");
  std::string system = protect.windows + "system32\\";
  WriteFile(system + "qlv.exe", "decoy");

  // An empty folder means that the command must be refused. If no Program Files folder was found,
  // its row shrinks to a bare "qlv.exe", which is refused as relative, so the table holds either
  // way.
  struct Case { std::string command; std::string folder; } cases[] = {
      {"\"" + app + "qlv.exe\" \"%1\"", app},
      {app + "QLV.EXE %1", app},
      {app + "sub\\..\\qlv.exe", app},
      {"\"" + other + "qlv.exe\" %1", ""},                 // holds no viewer
      {"\"" + dir_as_exe + "qlv.exe\"", ""},              // the program is a folder
      {"\"" + protect.windows + "qlv.exe\"", ""},           // the Windows folder
      {"\"" + system + "qlv.exe\"", ""},                    // inside it
      {"\"" + program_files + "qlv.exe\"", ""},             // Program Files itself
      {"\"C:\\qlv.exe\"", ""},                             // a drive root
      {"\"\\\\dravinel\\share\\qlv.exe\"", ""},           // a network path
      {"\"\\\\?\\" + app + "qlv.exe\"", ""},               // a device path
      {"qlv.exe %1", ""},                                   // relative
      {"\"" + kLib + "links\\app_link\\qlv.exe\"", ""},    // the folder is a link
      {"\"" + kLib + "links\\exe_link\\qlv.exe\"", ""},    // the program is a link
  };
  for (const Case& c : cases) {
    // The fallback folder is empty here, so a refused command shows as an empty result and isn't
    // hidden by a second choice.
    std::string chosen = ChooseProgramFolder(c.command.c_str(), "", protect);
    if (c.folder.empty())
      EXPECT_EQ(chosen, "") << c.command;
    else
      EXPECT_TRUE(SamePath(chosen, c.folder)) << c.command << " gave " << chosen;
  }

  // Without a usable command the uninstaller's own folder is tested alike.
  EXPECT_TRUE(SamePath(ChooseProgramFolder(nullptr, app, protect), app));
  // The decoy still lies in the Windows folder at this point, so the refusal comes from the
  // protection and not from a missing viewer.
  EXPECT_EQ(ChooseProgramFolder(nullptr, protect.windows, protect), "");
  // A command that names a folder without a viewer doesn't end the search: the fallback folder is
  // tried next.
  EXPECT_TRUE(SamePath(ChooseProgramFolder(("\"" + other + "qlv.exe\"").c_str(), app, protect), app));
  // The decoys lie outside the work folder, in places other programs of the prefix use, so they
  // are removed once the last check that needs them is done.
  DeleteFileA((protect.windows + "qlv.exe").c_str());
  DeleteFileA((system + "qlv.exe").c_str());
  if (!program_files.empty()) DeleteFileA((program_files + "qlv.exe").c_str());
}

TEST(UninstallCheckedDelete, DeletesOnlyTheItemItself) {
  std::string work = WorkFolder("delete");
  WriteFile(work + "plain.txt", "x");
  CreateDirectoryA((work + "empty").c_str(), nullptr);
  CreateDirectoryA((work + "full").c_str(), nullptr);
  WriteFile(work + "full\\inside.txt", "keep");
  WriteFile(work + "held.txt", "held");
  // The handle shares reading but not deletion, so Windows refuses to delete the file for as long
  // as it is open.
  HANDLE held = CreateFileA((work + "held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::string links = kLib + "links\\";
  const std::string outside = kLib + "outside\\";

  // The rows run in order on one tree. "full" is tried as a folder, then as a file, and then the
  // file inside it as a folder; all three must fail for the later check of inside.txt to hold. The
  // "via" rows reach a real item through a link higher up in the path, which is refused like a
  // link at its end.
  struct Case { std::string path; ItemKind kind; ItemResult result; bool exists_after; } cases[] = {
      {work + "plain.txt", ItemKind::kFile, ItemResult::kRemoved, false},
      {work + "missing.txt", ItemKind::kFile, ItemResult::kAbsent, false},
      {work + "missing\\x.txt", ItemKind::kFile, ItemResult::kAbsent, false},
      {work + "empty", ItemKind::kFolder, ItemResult::kRemoved, false},
      {work + "full", ItemKind::kFolder, ItemResult::kStayed, true},     // never emptied
      {work + "full", ItemKind::kFile, ItemResult::kStayed, true},       // not a file
      {work + "full\\inside.txt", ItemKind::kFolder, ItemResult::kStayed, true},
      {work + "held.txt", ItemKind::kFile, ItemResult::kStayed, true},   // in use
      {links + "file_link.txt", ItemKind::kFile, ItemResult::kStayed, true},
      {links + "folder_link", ItemKind::kFolder, ItemResult::kStayed, true},
      {links + "via\\target.txt", ItemKind::kFile, ItemResult::kStayed, true},
      {links + "via\\empty", ItemKind::kFolder, ItemResult::kStayed, true},
      {"C:\\", ItemKind::kFolder, ItemResult::kStayed, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeleteItemChecked(c.path, c.kind), c.result) << c.path;
    EXPECT_EQ(Exists(c.path), c.exists_after) << c.path;
  }
  // The handle has to stay open until the loop is over, or held.txt would be deleted.
  CloseHandle(held);
  // Nothing behind a link was touched.
  EXPECT_EQ(ReadFile(outside + "target.txt"), "keep me");
  EXPECT_TRUE(Exists(outside + "empty"));
  EXPECT_EQ(ReadFile(work + "full\\inside.txt"), "keep");
}

// Registry fixtures below "SOFTWARE\Classes" of one root.
void SetDefault(HKEY root, const std::string& subkey, const std::string& value) {
  HKEY key = nullptr;
  // An ASSERT needs a void function and leaves only this helper, not the calling test. The call
  // creates missing parent keys too, so a deep path needs one call.
  ASSERT_EQ(RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  // The null name selects the key's default value, and the size counts the closing zero.
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

bool KeyExists(HKEY root, const std::string& subkey) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The marker keeps a value that can't be read apart from one that is there but empty, a difference
// the association tests rest on.
std::string Default(HKEY root, const std::string& subkey) {
  std::string value;
  return ReadDefaultValue(root, subkey.c_str(), &value) ? value : "<none>";
}

void InstallClassKeys(HKEY root) {
  for (const char* subkey : kViewerClassKeys) SetDefault(root, std::string("SOFTWARE\\Classes\\") + subkey, "v");
}

const std::string kClasses = "SOFTWARE\\Classes\\";

TEST(UninstallRegistry, UserClassKeysWhenMachineKeysCantBeWritten) {
  InstallClassKeys(HKEY_CURRENT_USER);
  InstallClassKeys(HKEY_LOCAL_MACHINE);
  // This verb isn't the viewer's, and a key with subkeys can't be deleted singly, so it holds
  // QLV\shell and QLV in place.
  SetDefault(HKEY_CURRENT_USER, kClasses + "QLV\\shell\\edit\\command", "foreign");
  SetDefault(HKEY_CURRENT_USER, kClasses + ".qld", "QLV");
  SetDefault(HKEY_LOCAL_MACHINE, kClasses + ".qld", "QLV");

  RemovalSettings settings;
  settings.texts = &EnglishTexts();
  // With this off, the machine's keys must come through untouched, which the loop checks side by
  // side with the user's.
  settings.machine_keys = false;
  RemovalReport report;
  RemoveFileType(settings, &report);

  // Leaf first, one key at a time: the foreign verb keeps its parents.
  for (const char* subkey : kViewerClassKeys) {
    std::string name = subkey;
    bool parent_of_foreign = name == "QLV" || name == "QLV\\shell";
    EXPECT_EQ(KeyExists(HKEY_CURRENT_USER, kClasses + name), parent_of_foreign) << name;
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kClasses + name)) << name;
  }
  EXPECT_EQ(Default(HKEY_CURRENT_USER, kClasses + "QLV\\shell\\edit\\command"), "foreign");
  EXPECT_EQ(Default(HKEY_CURRENT_USER, kClasses + ".qld"), "");
  EXPECT_EQ(Default(HKEY_LOCAL_MACHINE, kClasses + ".qld"), "QLV");
  // Checked with ASSERT because the next lines index the list. The order follows the removal,
  // child before parent.
  ASSERT_EQ(report.stayed.size(), 2u);
  EXPECT_EQ(report.stayed[0], "HKEY_CURRENT_USER\\SOFTWARE\\Classes\\QLV\\shell");
  EXPECT_EQ(report.stayed[1], "HKEY_CURRENT_USER\\SOFTWARE\\Classes\\QLV");

  RegDeleteTreeA(HKEY_CURRENT_USER, (kClasses + "QLV").c_str());
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, (kClasses + "QLV").c_str());
  RegDeleteTreeA(HKEY_CURRENT_USER, (kClasses + ".qld").c_str());
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, (kClasses + ".qld").c_str());
}

TEST(UninstallRegistry, AssociationsGoBack) {
  HKEY classes = nullptr;
  // A private key stands in for the classes root, so the real associations of the user aren't
  // touched.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\unqlv_assoc", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &classes, nullptr), ERROR_SUCCESS);
  // The rows show the order of choice from 5.0 on: a program from OpenWithList first, then the
  // word processor if its class exists, else an empty value. Before 5.0 the list is not consulted:
  // with the list alone present, the value is emptied and not set to Writer.Document.
  struct Case {
    const char* value; bool open_with; bool word_processor; bool windows_5;
    const char* after;  // the default value after, "<none>" when the key is gone
  } cases[] = {
      {"QLV", true, true, true, "Writer.Document"},
      {"QLV", false, true, true, "Quillora"},
      {"QLV", false, false, true, ""},
      {"Word.Document.8", true, true, true, "Word.Document.8"},  // another program's: left alone
      {"qlv", false, false, true, "qlv"},                        // exactly "QLV" only
      {"QLV", false, true, false, "Quillora"},
      {"QLV", false, false, false, "<none>"},                    // before 5.0 the key goes
      {"QLV", true, false, false, ""},                           // ... unless it holds subkeys
  };
  for (const Case& c : cases) {
    // Both keys are cleared so that no row inherits subkeys from the one before; deleting a
    // missing key just returns an error, which is ignored.
    RegDeleteTreeA(classes, ".odt");
    RegDeleteTreeA(classes, "Quillora");
    SetDefault(classes, ".odt", c.value);
    if (c.open_with) SetDefault(classes, ".odt\\OpenWithList\\Writer.Document", "");
    if (c.word_processor) SetDefault(classes, "Quillora\\shell\\open\\command", "\"C:\\Q\\quillora.exe\" \"%1\"");
    RemovalReport report;
    ResetFileAssociation(classes, ".odt", c.windows_5, "HKCU", &report);
    EXPECT_EQ(Default(classes, ".odt"), c.after) << c.value << c.open_with << c.word_processor << c.windows_5;
    EXPECT_TRUE(report.stayed.empty());
  }
  RegCloseKey(classes);
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\unqlv_assoc");
}

TEST(UninstallRegistry, OpenCommandOfAProgId) {
  HKEY classes = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\unqlv_open", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &classes, nullptr), ERROR_SUCCESS);
  // The command is split at its last backslash, and arguments are dropped, though the blank before
  // "/dde" stays in the program name. Without a backslash the whole command lands in the folder
  // and the program is not written, so it keeps its "-".
  struct Case { const char* command; const char* folder; const char* program; } cases[] = {
      {"\"C:\\Programme\\Quillora\\quill.exe\" \"%1\"", "C:\\Programme\\Quillora\\", "quill.exe"},
      {"C:\\Q\\quill.exe /dde", "C:\\Q\\", "quill.exe "},
      {"quill.exe %1", "quill.exe %1", "-"},
  };
  for (const Case& c : cases) {
    SetDefault(classes, "Quillora\\shell\\open\\command", c.command);
    std::string folder, program = "-";
    ASSERT_TRUE(FindOpenCommand(classes, "Quillora", &folder, &program));
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(program, c.program);
  }
  EXPECT_TRUE(ClassKeyExists(classes, "Quillora"));
  EXPECT_FALSE(FindOpenCommand(classes, "Nothing", nullptr, nullptr));
  RegCloseKey(classes);
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\unqlv_open");
}

TEST(UninstallRemoval, DocumentsFolderOnlyFromALocalPath) {
  const char* subkey = "Software\\unqlv_shell_folders";
  struct Case { bool value; DWORD type; const char* data; bool found; } cases[] = {
      {true, REG_SZ, "C:\\Users\\me\\Documents", true},
      {true, REG_EXPAND_SZ, "D:\\Docs", true},
      {true, REG_SZ, "", false},                        // would make "\\dravinel\\settings\\..."
      {true, REG_SZ, "\\\\server\\docs", false},
      {true, REG_DWORD, "1234", false},
      {false, REG_SZ, "", false},                       // no value at all
  };
  for (const Case& c : cases) {
    // Starting from no key keeps the value of one row from answering for the next, above all in
    // the row that sets none.
    RegDeleteTreeA(HKEY_CURRENT_USER, subkey);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (c.value)
      RegSetValueExA(key, "Personal", 0, c.type, reinterpret_cast<const BYTE*>(c.data),
                     static_cast<DWORD>(strlen(c.data) + 1));
    RegCloseKey(key);
    // The preset text proves that a refused value leaves the caller's string alone.
    std::string folder = "unchanged";
    EXPECT_EQ(DocumentsFolderFromKey(HKEY_CURRENT_USER, subkey, &folder), c.found) << c.data;
    EXPECT_EQ(folder, c.found ? std::string(c.data) : std::string("unchanged")) << c.data;
  }
  RegDeleteTreeA(HKEY_CURRENT_USER, subkey);
  RegDeleteKeyA(HKEY_CURRENT_USER, subkey);
  std::string folder = "unchanged";
  EXPECT_FALSE(DocumentsFolderFromKey(HKEY_CURRENT_USER, subkey, &folder));
  EXPECT_EQ(folder, "unchanged");
}

TEST(UninstallRegistry, VersionsAndMachineKeys) {
  EXPECT_TRUE(VersionAtLeast(6, 1, 5, 0));
  EXPECT_TRUE(VersionAtLeast(5, 0, 5, 0));
  // The major number decides first, so 4.10 is below 5.0 although 10 is greater than 0.
  EXPECT_FALSE(VersionAtLeast(4, 10, 5, 0));
  EXPECT_FALSE(VersionAtLeast(5, 0, 5, 1));
  EXPECT_TRUE(IsWindowsVersionAtLeast(5, 0));  // Wine answers 6.1
  EXPECT_TRUE(CanWriteMachineKeys());          // and grants HKLM here
}

}  // namespace

int main(int argc, char** argv) {
  // This takes the test library's own options out of the arguments and has to run before the tests
  // start.
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
