// The two document passwords (open, change) and the access granted. The
// passwords themselves are never kept: only a salted digest of each, made
// as soon as the text is known; the texts are wiped right after.
#pragma once
#include <cstdint>

struct Document;

constexpr uint16_t kAccessOpenPassword = 1;
constexpr uint16_t kAccessModifyPassword = 2;
constexpr uint16_t kAccessRead = 4;
constexpr uint16_t kAccessFull = 8;
constexpr int kMaxPasswordChars = 15;

struct DocumentProtection {
    uint8_t salt[16];
    uint8_t openDigest[16];    // all zero: no open password
    uint8_t modifyDigest[16];  // all zero: no change password
    uint16_t access;
};

void ClearDocumentProtection(DocumentProtection* protection);
// Passwords may be null or empty; at most 15 characters of each count.
void InitDocumentProtection(DocumentProtection* protection, const wchar_t* openPassword, const wchar_t* modifyPassword);
bool HasDocumentAccess(const DocumentProtection* protection);
bool HasOpenPassword(const DocumentProtection* protection);
bool HasModifyPassword(const DocumentProtection* protection);
// A change password read from a file: only its digest is kept (the open
// password's stays), and full access waits for the right entry.
void SetModifyPassword(DocumentProtection* protection, const wchar_t* password);
bool MatchesModifyPassword(const DocumentProtection* protection, const wchar_t* entered);

// The password prompt: fills at most `capacity` - 1 characters and answers
// whether the user confirmed. Until the dialog framework provides the
// password dialog, a prompt must be installed (none: cancelled).
using PasswordPrompt = bool (*)(int dialogType, wchar_t* entered, int capacity);
void SetPasswordPrompt(PasswordPrompt prompt);

// Dialog types.
constexpr int kPasswordAsk = 1;
constexpr int kPasswordSetOpen = 4;
constexpr int kPasswordSetModify = 5;

// Runs the prompt into the caller's buffer (always terminated); the caller
// wipes it. False when cancelled or when no prompt is installed.
bool RunPasswordPrompt(int dialogType, wchar_t* entered, int capacity);
// Lets the user set the open (4) or change (5) password.
bool RunPasswordDialog(DocumentProtection* protection, int dialogType);
// Asks for a password and grants read or full access from it.
bool VerifyDocumentPassword(DocumentProtection* protection, int dialogType);
// True with full access; with option 0x10 asks for the password first.
bool RequireFullAccess(DocumentProtection* protection, uint32_t options);

// The protection of a document. The document record has no place for it
// yet, so it is kept here by document until the model holds it.
DocumentProtection* GetDocumentProtection(Document* doc);
void ForgetDocumentProtection(Document* doc);

// A document opened with read access only, when a change is first tried:
// asks for its password for changing it (message 19188 when not given).
// 1 when the document may now be changed; 0 at once for any document
// whose protection is not what keeps it read-only.
int AskForFullAccess(Document* doc);
// Whether AskForFullAccess would ask: the document is read-only only for
// want of its password for changing it.
bool CanAskForFullAccess(const Document* doc);

// Wipes a buffer that held a password (not optimised away).
void WipePassword(wchar_t* text, int units);
