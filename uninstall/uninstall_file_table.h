// The files of an installation: the built-in table, whose names on the
// viewer's stem follow the program's own name, joined by the list of files
// the build places beside the program.
#pragma once

#include <cstddef>

enum UninstallFolder : unsigned char {
  kInProgramFolder = 0,
  kInWindowsFolder = 1,
};

enum UninstallFileGroup : unsigned char {
  kGroupProgram = 0,
  kGroupGermanDocuments = 1,
  kGroupEnglishDocuments = 2,
  kGroupRegistryFile = 3,
};

struct UninstallFileRecord {
  char name[80];
  unsigned char folder;
  unsigned char group;
};
static_assert(sizeof(UninstallFileRecord) == 82, "a table record is 82 bytes");

// The table, ended by a record with an empty name.
const UninstallFileRecord* UninstallFileTable();

// The viewer's program file name ("qlv.exe"): a program folder must hold it.
const char* ViewerProgramFileName();
