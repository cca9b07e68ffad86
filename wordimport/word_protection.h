// Checking the passwords of protected Word documents.
#pragma once
#include <cstdint>

class WordImporter;
struct Md5Context;

// Later writers protect files with passwords longer than Word's 15.
constexpr int kMaxWordPasswordChars = 255;

// The passwords entered while a protected document opens, and what they
// grant (the access bits of the document's protection). Held only until
// the digests are made; cleared on every path.
struct PasswordRecord {
    wchar_t openPassword[kMaxWordPasswordChars + 1];
    wchar_t modifyPassword[kMaxWordPasswordChars + 1];
    uint16_t flags;
};

// Both passwords wiped to their last unit; flags full access only.
void ClearPasswordRecord(PasswordRecord* record);

// 1 when the password opens the Word 97 and later document; the digest
// context of the derived key goes to outContext when given.
int VerifyRc4Password(WordImporter* im, const wchar_t* password, Md5Context* outContext);
// 1 when the 8-bit password (1 to 15 bytes) matches the Word 6/95
// verifier in the low half of lKey; the 16 key bytes go to outKey.
int VerifyXorPassword(uint32_t lKey, const uint8_t* password, int length, uint8_t outKey[16]);
// A file with a change password: the user is asked for it (three tries);
// the right one grants full access, else the document is read only. Always 1.
int ApplyAssociatedPassword(WordImporter* im);
