// Whole files and folders named by path: existence, size, dates and
// attributes, copying, moving, renaming and deleting, folder trees, date
// texts, the shell's display name, and starting a program in its folder.
#pragma once
#include <cstdint>

struct FileObject;
struct TextFile;

struct FileInfo {
    uint32_t device;
    uint16_t inode;
    uint16_t mode;  // 0x8000: a regular file
    uint16_t linkCount;
    uint16_t userId;
    uint16_t groupId;
    uint32_t rdev;
    uint32_t size;  // low 32 bits
    int32_t accessTime;        // time values of the local calendar
    int32_t modificationTime;
    int32_t creationTime;
};

int FileExists(const wchar_t* path);
int GetFileInfoByName(const wchar_t* path, FileInfo* out);
int GetFileInfoOfFileObject(FileObject* file, FileInfo* out);
int32_t GetFileModifiedStamp(const wchar_t* path);
uint32_t GetFileSizeByName(const wchar_t* path);
// Time values here count universal time.
int GetFileTimes(const wchar_t* path, int32_t* creation, int32_t* lastWrite, int32_t* lastAccess);
int SetFileTimes(const wchar_t* path, const int32_t* creation, const int32_t* lastWrite,
                 const int32_t* lastAccess);
struct _FILETIME;
_FILETIME* TimeValueToFileTimePtr(const int32_t* value, _FILETIME* out);
int32_t GetFileAttributesByName(const wchar_t* path);
int SetFileAttributesByName(const wchar_t* path, uint32_t attributes);
int CheckFileAccess(const wchar_t* path, int mode);
int RemoveFile(const wchar_t* path);
int RenameFile(const wchar_t* oldPath, const wchar_t* newPath);
int CopyFileContents(const wchar_t* source, const wchar_t* target, int keepExisting);
int MoveFileByCopy(const wchar_t* source, const wchar_t* target, int keepExisting);
void GetFileDateTimeText(const wchar_t* path, wchar_t* dateText, wchar_t* timeText);
void GetFileDateText(wchar_t* out, const wchar_t* path);
void GetFileTimeText(wchar_t* out, const wchar_t* path);
void GetShellDisplayName(const wchar_t* path, wchar_t* out);
int RunProgramInItsFolder(const wchar_t* commandLine);

int FolderExists(const wchar_t* path);
int CreateFolder(const wchar_t* path, int stay);
int CreateFolderTree(const wchar_t* path, int stay);
int CreateFolderPath(const wchar_t* path);
int RemoveFolder(const wchar_t* path);
int CopyFolderTree(const wchar_t* target, const wchar_t* source, TextFile* log, int move, int keepExisting,
                   int ask);
int DeleteFolderTree(const wchar_t* folder);
