// Password-protected documents made for the acceptance scenarios: a Word 97
// and later document encrypted with RC4, a Word 6/95 document with the XOR
// obfuscation (both from plain Word documents) and a native document with
// a password for opening.
#pragma once
#include <string>

// The plain Word 97 document's copy encrypted for the password (at most 15
// characters): the encryption header goes in front of the table stream
// (its offsets in the file information block move with it), and the
// streams are encrypted in 512-byte blocks. False when it can't be written.
bool WriteRc4WordCopy(const std::wstring& plain, const std::wstring& target, const std::wstring& password);

// A native document of the paragraphs' text protected with the password
// for opening and, when given, the password for changing it.
std::string ProtectedNativeDocument(const std::wstring& text, const wchar_t* openPassword,
                                    const wchar_t* modifyPassword = nullptr);
