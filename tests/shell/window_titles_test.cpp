// Document window titles: the file's name or "Untitled n", and the
// language file's title suffix in brackets when it has one.
#include <gtest/gtest.h>

#include <string>

#include "shell/document_open.h"
#include "services/language_file.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

TEST(WindowTitles, NameOrUntitledNumberWithTheSuffixWhenItHasText) {
    ScratchFolder folder;
    LanguageFolderScope scope(folder.Path());
    LanguageFileBuilder file;
    file.AddString(18445, "454");
    file.AddString(16145, "Untitled");
    file.AddString(16147, "Shared");
    file.AddString(16148, "");
    WriteBytesFile(folder.File(L"qlv_us.dwr"), file.Build());
    ASSERT_EQ(1, OpenLanguageResourceFile(1033, L"454", kBuildCheckTextId));

    struct Case {
        const wchar_t* path;
        int number;
        uint32_t suffix;
        const wchar_t* expected;
    } cases[] = {
        {L"C:\\docs\\report.doc", 0, 16147, L"report.doc (Shared)"},
        {nullptr, 3, 16147, L"Untitled 3 (Shared)"},
        {L"", 2, 0, L"Untitled 2"},
        {L"plain.txt", 0, 16148, L"plain.txt"},   // an empty text adds nothing
        {L"plain.txt", 0, 16149, L"plain.txt"},   // nor does a missing one
    };
    for (const Case& c : cases) {
        wchar_t title[300] = L"";
        FormatWindowTitle(c.path, title, 300, c.number, c.suffix);
        EXPECT_EQ(std::wstring(c.expected), title) << c.expected;
    }
    // A title that fills its buffer is cut, never overrun.
    wchar_t small[8] = L"";
    FormatWindowTitle(L"abcdefghij.doc", small, 8, 0, 16147);
    EXPECT_EQ(std::wstring(L"abcdefg"), small);
}
