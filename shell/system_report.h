// The system report written into the debug log at start-up: date and
// versions, folders with their free space, the temporary folders, the
// profile's user name, printers, the modules the program imports (walked
// through the import tables of its executable files), the language files
// beside it and the running processes. No settings values but the two
// printer choices, no other environment variables and no command lines.
#pragma once
#include <windows.h>

#include <cstdint>

// A mapped executable file.
struct PeFile {
    HANDLE file;
    HANDLE mapping;
    const uint8_t* view;
    uint32_t size;
    int status;         // 0 mapped, 1 not opened, 2 mapping failed, 3 view failed
    int headerState;    // 0 valid, 1 not mapped, 2 not the kind wanted
    int32_t headerOffset;  // of the new-style header, -1 none
    int kind;           // 0 none, 1 DOS, 2 NE, 3 VXD, 4 LX, 5 PE
    uint32_t sectionTable;  // offset of the section headers (PE only)
    uint16_t sectionCount;
    uint32_t directoryOffset;  // offset of the data directories (PE only)
    uint32_t directoryCount;
};

int OpenPeFile(PeFile* file, const wchar_t* path);
void ClosePeFile(PeFile* file);
// The file offset of an address, with at least `length` bytes of its
// section behind it; -1 when no section holds them inside the file.
int64_t RvaToOffset(const PeFile* file, uint32_t address, uint32_t length);
// The address of data directory entry `index`, 0 when empty or missing,
// -1 for an index above 15; its size the same way.
int64_t GetDataDirectoryAddress(const PeFile* file, int index);
int64_t GetDataDirectorySize(const PeFile* file, int index);

struct ModuleEntry {
    ModuleEntry* next;
    ModuleEntry* missing;  // imports that were not found
    wchar_t name[261];
    wchar_t path[261];
};
struct ModuleList {
    int status;  // 0 no error, 1 file not found, 2 not a PE file, 3 general failure
    int count;
    ModuleEntry* first;  // newest first
};

void BuildModuleList(ModuleList* list, const wchar_t* path);
void FreeModuleList(ModuleList* list);
int AddModuleWithImports(ModuleList* list, const wchar_t* path);
const wchar_t* ModuleStatusName(int status);

void LogFileInfo(const wchar_t* path);
using ProcessCallback = int (*)(int position, DWORD processId, int zero, const wchar_t* name, void* user);
// 1 when the enumeration ran.
int EnumerateProcesses(ProcessCallback callback, void* user);
// Does nothing while logging is off.
void WriteSystemReport(HINSTANCE instance);
