// Character and code-page conversions of Word documents.
#pragma once
#include <cstdint>

// Word tables of Macintosh documents (character-set word 256): bytes from
// 0x80 up are Mac OS Roman and become Windows ANSI (1252) bytes.
constexpr uint16_t kMacCharset = 256;
uint8_t MapHighCharacter(uint8_t byte);
