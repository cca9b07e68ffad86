// Settings of the program, kept in its own settings file ("qlvconfig.ini"
// in the settings folder: UTF-8 with a byte-order mark, "[section]" and
// "key=value" lines). Files are held in memory while the program runs and
// written back once, by FlushIniFiles at shutdown.
//
// Sections and keys are either text ids of the language file (values below
// 65536, see SettingId) or pointers to texts.
#pragma once
#include <windows.h>

#include <cstdint>

#include "services/language_file.h"

using SettingName = const wchar_t*;
inline SettingName SettingId(uint32_t textId) { return reinterpret_cast<SettingName>(uintptr_t(textId)); }
inline bool IsSettingId(SettingName name) { return reinterpret_cast<uintptr_t>(name) < 65536; }

// The program's own section.
constexpr uint32_t kProgramSectionId = TEXT_ID(1012);

// A text id is read into the buffer (0 when the file has none or it is
// empty); a text pointer is returned as it is.
SettingName ResolveSettingName(SettingName name, wchar_t* buffer, int capacity);

int GetSettingInt(SettingName section, SettingName key, int defaultValue);
// Copies the value (or the default) into the buffer; the byte count of the
// UTF-8 form of what was delivered, 0 when a name or the default can't be
// resolved (the buffer is then left as it was).
uint16_t GetSettingString(SettingName section, SettingName key, SettingName defaultValue, wchar_t* buffer,
                          int capacity);
// A null value removes the key; a null key removes the whole section.
int WriteSettingString(SettingName section, SettingName key, const wchar_t* value);
int WriteSettingInt(SettingName section, SettingName key, int value);

// The main settings file: program file name 4, or another by index.
void InitSettingsFiles();
void SelectSettingsFile(int fileNameIndex);
// Sets the main settings file to a path of the caller's.
void SetSettingsFilePath(const wchar_t* path);
const wchar_t* GetSettingsFilePath();

// Where a cached file's lines and sections are, made on its first lookup
// and dropped when the file's text changes.
struct IniIndex;

// One cached file.
struct IniFileNode {
    wchar_t* path;
    char* data;  // UTF-8 without the byte-order mark
    uint32_t size;
    uint32_t capacity;
    uint32_t position;
    int changed;
    IniFileNode* next;
    IniFileNode* previous;
    IniIndex* index;
};

constexpr int kIniLineBytes = 2048;

IniFileNode* LoadIniFile(const wchar_t* path, int load);
// The next line (at most 2047 bytes) into a buffer of kIniLineBytes; its
// length, or -1 at the end.
int ReadIniLine(IniFileNode* node, char* buffer);
int AppendIniLine(IniFileNode* node, const char* line);
uint16_t IniGetString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue, wchar_t* buffer,
                      int capacity, const wchar_t* path);
int IniGetInt(const wchar_t* section, const wchar_t* key, int defaultValue, const wchar_t* path);
int IniWriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value, const wchar_t* path);
void FreeIniFileNode(IniFileNode* node);
void ReplaceIniFileNode(IniFileNode* newNode, IniFileNode* oldNode);
void FlushIniFiles();
// The cached files, newest first (for the debug log).
const IniFileNode* FirstIniFileNode();

// Registry, Windows profile and per-user data files.
int RegistryGetString(HKEY root, const wchar_t* subKey, const wchar_t* valueName, const wchar_t* defaultValue,
                      wchar_t* buffer, int capacity);
int RegistryListSubKeys(HKEY key, wchar_t* buffer, int capacity);
int RegistrySetString(HKEY root, const wchar_t* subKey, const wchar_t* valueName, const wchar_t* value);
int GetProfileSettingInt(const wchar_t* section, const wchar_t* key, int defaultValue);
int GetUserDataFilePath(wchar_t* path, const wchar_t* part1, const wchar_t* part2);
