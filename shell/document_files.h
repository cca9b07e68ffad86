// Files of documents: the backup copy kept before a save and the 16-bit password verifier of protected documents.
#pragma once
#include <cstdint>

// The program-wide extensions without their dot: native documents,
// viewer documents (templates) and backups.
struct DefaultExtensions {
    wchar_t native[8];
    wchar_t viewer[8];
    wchar_t backup[8];
};
void SetDefaultExtensions();
const DefaultExtensions& GetDefaultExtensions();

// With backups on (option word 1, bit 0x1): the old file becomes the
// backup (an old backup is deleted first); 1 when moved, 0 after message
// 16018 when the move failed. With backups off the old file stays where it
// is until the new one is complete; `backupPath` is emptied.
int MakeBackupBeforeSave(const wchar_t* path, wchar_t* backupPath, bool removeIfNoBackup);
// 0 for an empty password.
uint16_t ComputePasswordVerifier(const wchar_t* password, bool asAnsi);
bool CheckPasswordVerifier(uint16_t verifier, const wchar_t* password, bool asAnsi);
