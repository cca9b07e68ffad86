// The table of picture formats: the program's own texts, Micrografx
// filters named by the language file and found through their registry
// folder, and the system's graphics import filters when the setting lists
// them. The registry keys are written into the test prefix and removed.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "pictures/foreign_filters.h"
#include "services/language_file.h"
#include "services/settings.h"
#include "tests/pictures/filter_fixture.h"

namespace {

const wchar_t* const kSystemFilters = L"SOFTWARE\\Microsoft\\Shared Tools\\Graphics Filters\\Import";
const wchar_t* const kMicrografx = L"SOFTWARE\\Micrografx\\Shared Tools\\MGXFMA\\6.0";

// REG_SZ data is sized in bytes and counts the closing null: the three letters of "abc" are stored
// as 4 wide characters, 8 bytes.
void SetValue(HKEY key, const wchar_t* name, const std::wstring& value) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   DWORD((value.size() + 1) * sizeof(wchar_t)));
}

// Registry keys of the test's own, removed again.
struct RegistryScope {
    std::wstring key;
    explicit RegistryScope(const std::wstring& path) : key(path) {}
    // Creates the key along with any parents it lacks, or opens it if it is there. The caller owns
    // the handle returned.
    HKEY Open() {
        HKEY k = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
        return k;
    }
    // Deletes by path, with all values and subkeys, so the scope keeps no handle of its own.
    ~RegistryScope() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str()); }
};

// Asks for the names anew on each call, so it stays right after a rebuild. An index past the end
// or a null name gives an empty text, which fails a comparison instead of crashing the test.
std::wstring Description(int i) {
    int count = 0;
    wchar_t** names = GetForeignFilterNames(&count);
    return i < count && names[i] ? names[i] : L"";
}

}  // namespace

TEST(ForeignFilterTable, TheProgramsOwnFormatsComeFirst) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    ASSERT_EQ(BuildForeignFilterTable(), 1);
    int count = 0;
    GetForeignFilterNames(&count);
    EXPECT_EQ(count, 18);
    EXPECT_STREQ(GetForeignFilterEntry(0)->extension, L"---");
    // The lookup gives a table index, so these numbers also pin the order of the built-in formats.
    EXPECT_EQ(FindFilterForExtension(L"PNG"), 6);
    EXPECT_EQ(FindFilterForExtension(L"tiff"), 7);
    EXPECT_EQ(FindFilterForExtension(L"pgm"), 13);
    int copies = 0;
    // Unlike the array from GetForeignFilterNames, this copy belongs to the caller and is freed
    // with the count it came with.
    wchar_t** names = CopyBuiltInFilterNames(&copies);
    EXPECT_EQ(copies, 18);
    FreeFilterNameCopy(names, copies);
    wchar_t library[257], extension[257];
    // With -1 for the index the extension comes from the path itself, without its dot and in the
    // case it was written.
    EXPECT_EQ(GetForeignFilterForFile(-1, L"C:\\a\\b.Gif", library, extension), 1);
    EXPECT_STREQ(extension, L"Gif");
    FreeForeignFilterTable();
    GetForeignFilterNames(&count);
    EXPECT_EQ(count, 0);
}

TEST(ForeignFilterTable, InstalledFiltersJoinOnlyForFormatsOfTheirOwn) {
    ScratchFolder folder;
    ASSERT_TRUE(CopyBuiltLibrary(L"test_filter_ImportGr.dll", folder.File(L"qlvtest.flt")));
    ASSERT_TRUE(CopyBuiltLibrary(L"test_filter_ImportGR.dll", folder.File(L"qlvmgx.flt")));
    ASSERT_TRUE(CopyBuiltLibrary(L"test_filter_ImportGR.dll", folder.File(L"qlvmgx2.flt")));
    // The Micrografx filter loads only with this support library in its own folder.
    ASSERT_TRUE(CopyBuiltLibrary(L"test_filter_support.dll", folder.File(L"ISGDI9.DLL")));
    // A language file of the test's own: two built-in formats and two Micrografx filters.
    LanguageFolderScope scope(folder.Path());
    LanguageFileBuilder file;
    file.AddString(18445, "454");
    file.AddString(1012, "Viewer");  // the settings section
    file.AddString(16498, "All pictures (*.*)");
    file.AddString(16481, "Windows Bitmap (*.bmp)");
    file.AddString(16482, "TIFF (*.tif)");
    // The part before the semicolon names the library, the part after it is the description shown
    // in the table.
    file.AddString(16499, "qlvmgx.flt;Test drawing (*.mgx)");
    file.AddString(16500, "qlvmgx2.flt;Bitmap again (*.bmp)");  // offered already: not loaded
    WriteBytesFile(folder.File(L"qlv_us.dwr"), file.Build());
    ASSERT_EQ(1, OpenLanguageResourceFile(1033, L"454", kBuildCheckTextId));
    SetSettingsFilePath(folder.File(L"qlvconfig.ini").c_str());
    {
        // The inner block ends the life of both registry scopes, so the keys are gone before the
        // settings and language file are reset.
        RegistryScope micrografx(kMicrografx);
        // Here Path names the folder that holds the libraries; for the system filter below it
        // names the library file itself.
        SetValue(micrografx.Open(), L"Path", folder.Path());
        RegistryScope system(std::wstring(kSystemFilters) + L"\\QlvTest");
        HKEY key = system.Open();
        // The order matters: pcd is new and is taken, tif is offered already and stops the
        // reading, so qtf is never reached.
        SetValue(key, L"Extensions", L"pcd tif qtf");
        SetValue(key, L"Path", folder.File(L"qlvtest.flt"));
        SetValue(key, L"Name", L"Test pictures (*.x)");
        RegCloseKey(key);
        // Without the setting, the system's filters are not listed.
        ASSERT_EQ(BuildForeignFilterTable(), 1);
        int count = 0;
        GetForeignFilterNames(&count);
        // Three built-in texts take indexes 0 to 2 and the mgx filter takes 3; the second bmp is
        // dropped.
        EXPECT_EQ(count, 4);
        EXPECT_EQ(Description(3), L"Test drawing (*.mgx)");
        EXPECT_EQ(GetForeignFilterEntry(3)->kind, kFilterMicrografx);
        EXPECT_NE(GetForeignFilterEntry(3)->preferences, nullptr);
        // The answer is 1 for found and 0 for not found, not the table index, which is 3 here.
        // Case is ignored.
        EXPECT_EQ(FindForeignFilterByName(L"QLVMGX.FLT"), 1);
        EXPECT_EQ(FindForeignFilterByName(L"qlvmgx2.flt"), 0);
        // With it, pcd joins and tif, offered already, ends the filter's list.
        WriteSettingInt(SettingId(kProgramSectionId), L"MSImageFilter", 1);
        // The setting takes effect when the table is built. The rebuild replaces the old entries,
        // so the count becomes 4 + 1 = 5.
        ASSERT_EQ(BuildForeignFilterTable(), 1);
        GetForeignFilterNames(&count);
        EXPECT_EQ(count, 5);
        // The pattern in the registered name, (*.x), gives way to the extension that was accepted.
        EXPECT_EQ(Description(4), L"Test pictures (*.pcd)");
        EXPECT_EQ(GetForeignFilterEntry(4)->kind, kFilterSystemGraphics);
        EXPECT_EQ(HasFilterPreferences(L"pcd"), 1);
        EXPECT_EQ(FindFilterForExtension(L"qtf"), -1);
        FreeForeignFilterTable();
    }
    SetSettingsFilePath(L"");
    FreeLanguageResources();
}

TEST(ForeignFilterTable, DescriptionsAndExtensionWords) {
    wchar_t extension[257];
    // Returns the length of the extension, 3 for abc, and 0 when the brackets hold no "*."
    // pattern.
    EXPECT_EQ(ParseFilterExtension(L"Name (*.abc)", extension), 3);
    EXPECT_STREQ(extension, L"abc");
    EXPECT_EQ(ParseFilterExtension(L"Name (abc)", extension), 0);
    wchar_t word[257];
    // Skips leading blanks, copies one word and returns where to go on; null means that the word
    // just copied was the last.
    const wchar_t* rest = NextExtensionToken(L"  pcd  tif", word);
    EXPECT_STREQ(word, L"pcd");
    rest = NextExtensionToken(rest, word);
    EXPECT_STREQ(word, L"tif");
    EXPECT_EQ(rest, nullptr);
    wchar_t name[257] = L"Kodak (old)";
    // A bracketed ending is replaced, not added to: "(old)" becomes "(*.pcd)".
    AppendExtensionPattern(name, 256, L"pcd");
    EXPECT_STREQ(name, L"Kodak (*.pcd)");
}
