// Where the Word format tests find the corpus and the value table written
// by scripts/word_values.py at build time.
#pragma once
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

inline std::wstring WordCorpusPath(const wchar_t* name) { return WindowsPathOf(QLV_WORD_CORPUS) + L"\\" + name; }
bool WordCorpusAvailable();
// Every file of the doc/, doc95/ and dot/ folders, as "folder/name".
std::vector<std::wstring> WordCorpusFiles();
// The Windows path of such a name.
std::wstring WordCorpusFile(const std::wstring& name);
