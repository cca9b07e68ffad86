// The damaged copy of one case, made from its seed file the way the case's
// reader wants it: text packages are unpacked, their XML members damaged
// as XML and packed again (with damage to the zip itself now and then);
// plain text gets MutateText, a Word file of "worddata" its pictures'
// stream damaged; every other seed gets the byte and syntax damages of
// MutateBytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> MutateCase(const std::string& reader, const std::wstring& seedPath, uint64_t caseSeed,
                                std::string* what = nullptr);
