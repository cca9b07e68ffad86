// The filter libraries built for the tests, copied under the names a test
// wants into a scratch folder, and a picture file whose first word tells
// the test filter what to import.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

inline bool CopyBuiltLibrary(const wchar_t* built, const std::wstring& target) {
    return CopyFileW((TestProgramFolder() + built).c_str(), target.c_str(), FALSE) != 0;
}

inline std::wstring WriteFilterPicture(const ScratchFolder& folder, const wchar_t* name, const char* word,
                                       long offset = 0) {
    const std::wstring path = folder.File(name);
    FILE* f = _wfopen(path.c_str(), L"wb");
    for (long i = 0; i < offset; ++i) fputc('.', f);
    fputs(word, f);
    fclose(f);
    return path;
}
