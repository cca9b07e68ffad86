// Writing and reading whole files in tests, straight through Win32.
#pragma once
#include <string>

bool WriteBytes(const std::wstring& path, const std::string& bytes);
std::string ReadBytes(const std::wstring& path);
bool PathPresent(const std::wstring& path);
