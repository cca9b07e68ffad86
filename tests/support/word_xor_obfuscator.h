// Test-only: a Word 6/95 document protected with the XOR obfuscation, made
// from a plain one with the algorithm the importer reverses (the corpus
// has no such file).
#pragma once
#include <string>

// Copies source to target with its main stream obfuscated for the 8-bit
// password (1 to 15 characters) and the two key bytes; false when the copy
// cannot be written.
bool WriteObfuscatedWordCopy(const std::wstring& source, const std::wstring& target, const std::string& password,
                             uint8_t keyLow, uint8_t keyHigh);
