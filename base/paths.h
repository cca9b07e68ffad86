// Taking paths apart and putting them together, absolute and relative
// paths, file-name rules, drives, the current folder and temporary names.
// Paths are UTF-16, at most 260 characters, written into caller buffers of
// 261 unless said otherwise. Network paths (\\server\share\...) are
// understood everywhere: server and share play the part of the drive.
#pragma once
#include <cstdint>

// Part flags of SplitPath and SplitPathPlain.
constexpr int kPathHasWildcard = 1;
constexpr int kPathHasExtension = 2;
constexpr int kPathHasName = 4;
constexpr int kPathHasFolder = 8;
constexpr int kPathHasDrive = 0x10;
constexpr int kPathIsNetwork = 0x40;

// Drive kinds of GetDriveKind.
constexpr int kDriveNone = 0;
constexpr int kDriveRemovable = 1;
constexpr int kDriveFixed = 2;
constexpr int kDriveNetwork = 4;
constexpr int kDriveCd = 5;

int SplitPathPlain(const wchar_t* path, wchar_t* drive, wchar_t* folder, wchar_t* name, wchar_t* extension);
int SplitPath(const wchar_t* path, wchar_t* drive, wchar_t* folder, wchar_t* name, wchar_t* extension);
void MakePath(wchar_t* out, const wchar_t* drive, const wchar_t* folder, const wchar_t* name,
              const wchar_t* extension);
void ChangeExtension(const wchar_t* path, wchar_t* out, const wchar_t* extension);
int JoinPath(const wchar_t* folder, wchar_t* out, const wchar_t* name);
int MakeSiblingPath(const wchar_t* path, wchar_t* out, const wchar_t* name);
int MakePathInSubfolder(const wchar_t* path, wchar_t* out, const wchar_t* subfolder, const wchar_t* name);
void GetFileNameWithExtension(const wchar_t* path, wchar_t* out);
void GetExtension(const wchar_t* path, wchar_t* out);
void GetDriveAndFolder(const wchar_t* path, wchar_t* out);
void SetTrailingBackslash(wchar_t* path, int flag);
int IsAbsolutePath(const wchar_t* path);
int GetParentFolder(const wchar_t* path, wchar_t* out);
void ShortenPathForMenu(wchar_t* out, const wchar_t* path, int maxLength);

void GetFullPath(wchar_t* out, const wchar_t* path);
int NormalizePath(wchar_t* path, const wchar_t* defaultExtension, int* exists);
// Results live in one static buffer shared by the two; each call
// overwrites the previous result.
const wchar_t* MakeRelativePath(const wchar_t* base, const wchar_t* target);
const wchar_t* ResolveRelativePath(const wchar_t* base, const wchar_t* relative);

void GetFileNameRules(const wchar_t* root, wchar_t* forbidden, int* longestComponent, int* longestExtension,
                      wchar_t* separator);
int ContainsNoneOf(const wchar_t* text, const wchar_t* characters);
int ValidateFileName(const wchar_t* path);
int IsValidFileName(const wchar_t* name);
int CheckPath(const wchar_t* path);

int GetCurrentDrive();
int SetCurrentDrive(int index);
wchar_t* GetCurrentFolder(wchar_t* out, int capacity);
int GetCurrentFolderOk(wchar_t* out, int capacity);
int SetCurrentFolder(const wchar_t* path);
int SetCurrentFolderChecked(const wchar_t* path);
int GetFileSystemKind(const wchar_t* path);
uint32_t GetDriveFreeSpaceKb(wchar_t driveLetter);
int IsDriveAbsent(int index);
int ListLogicalDrives(int capacity, wchar_t* out);
int GetDriveKind(const wchar_t* path, wchar_t* out);
int IsDriveUnusable(wchar_t driveLetter);

// Temporary names. The file is created as its name is chosen, so that no
// other process can take the name in between; the caller then owns an
// empty file. 1 on success, 0 when no name could be had (out empty).
int MakeTempFileName(const wchar_t* prefix, wchar_t* out);
int MakeUniqueTempName(const wchar_t* folder, wchar_t* out);
