// Bytes written as base64 text: in a page's "data:" addresses and in the
// picture data a package may hold in place of a member.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes of the text up to its first "=" (or its end); blanks, line
// breaks and other letters outside the alphabet are passed over. The
// alphabet's URL-safe letters ("-", "_") count as "+" and "/".
std::vector<uint8_t> DecodeBase64(const wchar_t* text, size_t length);
