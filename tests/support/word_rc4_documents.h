// The RC4 protection of Word 97 and later documents put together from the
// Word format layer's cipher primitives, for the tests: the key from a
// password and the salt, the password check against the encryption header,
// and the decryption of a stream in its 512-byte blocks.
#pragma once
#include <cstdint>
#include <vector>

#include "base/md5.h"

// The derived key H1 (its digest) of a password and a 16-byte salt.
void DeriveRc4DocumentKey(const wchar_t* password, const uint8_t* salt, Md5Context* key);
// 1 when the header (version 1.1, salt, verifier and its hash: 52 bytes)
// accepts the password; the derived key is left in key then.
int VerifyRc4DocumentPassword(const uint8_t* header, uint32_t length, const wchar_t* password, Md5Context* key);
// The stream's bytes decrypted in place; the first clearBytes stay as
// they are (they are stored unencrypted).
void DecryptRc4DocumentStream(std::vector<uint8_t>* bytes, const Md5Context* key, uint32_t clearBytes);
