#include "uninstall_file_table.h"

#include <cstring>
#include <windows.h>

#include "uninstall_build_files.h"

namespace {

#define STEM UNINSTALL_VIEWER_STEM

const UninstallFileRecord kBuiltInTable[] = {
    {STEM ".exe", 0, 0}, {STEM ".iwr", 0, 0},
    {STEM "_de.dwr", 0, 0}, {STEM "_us.dwr", 0, 0}, {STEM "_uk.dwr", 0, 0},
    {STEM "_es.dwr", 0, 0}, {STEM "_fr.dwr", 0, 0}, {STEM "_hu.dwr", 0, 0},
    {STEM "_jp.dwr", 0, 0}, {STEM "_zh.dwr", 0, 0}, {STEM "_pb.dwr", 0, 0},
    {STEM "_ru.dwr", 0, 0}, {STEM "_tr.dwr", 0, 0},
    {"language.cfn", 0, 0}, {"qlv.bmp", 0, 0}, {"qlvhi.bmp", 0, 0}, {"unicows.dll", 0, 0},
    {"BULGAR.hyn", 0, 0}, {"CROAT.hyn", 0, 0}, {"CZECH.hyn", 0, 0}, {"DANISH.hyn", 0, 0},
    {"DUTCH.hyn", 0, 0}, {"ESTON.hyn", 0, 0}, {"Finnish.hyn", 0, 0}, {"FRENCH.hyn", 0, 0},
    {"GERMAN.hyn", 0, 0}, {"GREEK.hyn", 0, 0}, {"HUNGARY.hyn", 0, 0}, {"ITALIAN.hyn", 0, 0},
    {"LATVIAN.hyn", 0, 0}, {"LITH.hyn", 0, 0}, {"rgerman.hyn", 0, 0}, {"NORWAY.hyn", 0, 0},
    {"POLISH.hyn", 0, 0}, {"PORT.hyn", 0, 0}, {"ROMAN.hyn", 0, 0}, {"RUSSIAN.hyn", 0, 0},
    {"SERB.hyn", 0, 0}, {"SLOVAK.hyn", 0, 0}, {"SLOVENE.hyn", 0, 0}, {"SPANISH.hyn", 0, 0},
    {"SWEDISH.hyn", 0, 0}, {"TURK.hyn", 0, 0}, {"UKENG.hyn", 0, 0}, {"UKRAINE.hyn", 0, 0},
    {"USENG.hyn", 0, 0},
    {"unQLV.exe", kInWindowsFolder, 0},
    {"bkdv.gif", 0, 0}, {"deskdvl.jpg", 0, 0},
    {"liesmich.txt", 0, 1}, {"index.htm", 0, 1}, {"bestell.qld", 0, 1}, {"features.qld", 0, 1},
    {"readme.txt", 0, 2}, {"index.htm", 0, 2}, {"order.qld", 0, 2}, {"features.qld", 0, 2},
    {"qlv4.reg", 0, 3},
};

constexpr size_t kBuiltInCount = sizeof(kBuiltInTable) / sizeof(kBuiltInTable[0]);
constexpr size_t kBuildCount = sizeof(kFilesBesideProgram) / sizeof(kFilesBesideProgram[0]) - 1;

bool InBuiltInTable(const char* name) {
  for (const UninstallFileRecord& record : kBuiltInTable)
    if (record.folder == kInProgramFolder && lstrcmpiA(record.name, name) == 0) return true;
  return false;
}

}  // namespace

const UninstallFileRecord* UninstallFileTable() {
  // Built once: the built-in records, then every file of the build's list
  // that the built-in table lacks (names compare as Windows does, without
  // regard to case), then the empty end record.
  static UninstallFileRecord table[kBuiltInCount + kBuildCount + 1];
  static bool built = false;
  if (!built) {
    size_t count = 0;
    for (const UninstallFileRecord& record : kBuiltInTable) table[count++] = record;
    for (size_t i = 0; i < kBuildCount; ++i) {
      const char* name = kFilesBesideProgram[i];
      if (InBuiltInTable(name) || strlen(name) >= sizeof(table[0].name)) continue;
      UninstallFileRecord& record = table[count++];
      strcpy(record.name, name);
      record.folder = kInProgramFolder;
      record.group = kGroupProgram;
    }
    table[count] = UninstallFileRecord{};
    built = true;
  }
  return table;
}

const char* ViewerProgramFileName() { return UNINSTALL_VIEWER_PROGRAM; }
