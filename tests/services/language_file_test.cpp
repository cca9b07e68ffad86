/*
 * Checks loading of language files: the shipped one, and small or damaged ones that
 * LanguageFileBuilder assembles byte by byte. A test writes its file as qlv_us.dwr into a scratch
 * folder, points the loader there with LanguageFolderScope, opens it against the build check text,
 * and then reads texts, string lists or blobs. The open file, the string cache and the switch that
 * allows an in-memory image are shared by the whole process. Tests that turn the switch off
 * therefore turn it on again at their end.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "services/language_file.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "test_locations.h"

namespace {

// The buffer starts as "untouched", so a lookup that finds nothing and leaves it alone is told
// apart from one that returns an empty text.
std::wstring Text(uint32_t id, int part = 0) {
    wchar_t buffer[300] = L"untouched";
    GetLanguageStringPart(id, buffer, 300, part);
    return buffer;
}

// A valid file with the build check and a few texts of the tests.
LanguageFileBuilder BaseFile() {
    LanguageFileBuilder file;
    // Opening compares this text with the expected build. With "453" in its place the file is
    // refused, as the "another build" case below shows.
    file.AddString(18445, "454");
    return file;
}

// Stores the low byte first: 0xFFFFFF00 becomes 00 FF FF FF. There is no range check, so at + 3
// must lie inside bytes.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
}
}  // namespace

TEST(LanguageFile, ShippedFileIsReadBack) {
    LanguageFolderScope scope(TestProgramFolder());
    ASSERT_EQ(1, LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId));
    EXPECT_EQ(L"454", Text(kBuildCheckTextId));
    int count = 0;
    auto* lines = static_cast<wchar_t**>(LoadLanguageStringList(kBuiltInColourListId, &count));
    ASSERT_NE(nullptr, lines);
    ASSERT_GE(count, 16);
    EXPECT_STREQ(L"1 0 0 0 Black", lines[0]);
    FreeLanguageStringList(lines);

    // The same through the file itself, as when no image can be allocated.
    FreeLanguageResources();
    SetLanguageFileImageAllowed(0);
    ASSERT_EQ(1, LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId));
    EXPECT_EQ(L"454", Text(kBuildCheckTextId));
    lines = static_cast<wchar_t**>(LoadLanguageStringList(kBuiltInColourListId, &count));
    ASSERT_NE(nullptr, lines);
    EXPECT_STREQ(L"1 0 0 0 Black", lines[0]);
    FreeLanguageStringList(lines);
    SetLanguageFileImageAllowed(1);
}

// Every id that the sources use (listed by the build, see
// scripts/scan_text_ids.py) must be in the shipped file.
TEST(LanguageFile, EveryUsedIdIsInTheShippedFile) {
    LanguageFolderScope scope(TestProgramFolder());
    ASSERT_EQ(1, LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId));
    std::wstring listPath = WindowsPathOf(QLV_BUILD_DIR "/lang/used_text_ids.txt");
    FILE* list = _wfopen(listPath.c_str(), L"r");
    ASSERT_NE(nullptr, list) << "the build writes the list of used ids";
    char kind[16], where[300];
    unsigned id;
    int checked = 0;
    // The widths 15 and 299 leave room for the terminator in kind and where. Reading stops at the
    // first entry without three fields, and the count check after the loop keeps an empty list
    // from passing.
    while (fscanf(list, "%15s %u %299s", kind, &id, where) == 3) {
        ++checked;
        if (std::string(kind) == "list") {
            int count = 0;
            void* block = LoadLanguageStringList(id, &count);
            EXPECT_NE(nullptr, block) << "string list " << id << " used in " << where;
            FreeLanguageStringList(block);
        } else {
            // Eight characters are enough, because the return value is the full length of the text
            // and not the part that was copied.
            wchar_t buffer[8];
            EXPECT_GT(GetLanguageString(id, buffer, 8), 0) << "text " << id << " used in " << where;
        }
    }
    fclose(list);
    EXPECT_GT(checked, 0);
}

TEST(LanguageFile, SplitTextsAndTruncation) {
    ScratchFolder folder;
    // Declared after the folder, so it is destroyed first, while the folder object is still alive.
    LanguageFolderScope scope(folder.Path());
    LanguageFileBuilder file = BaseFile();
    file.AddString(1, "a|b");
    file.AddString(2, "a|b|c");
    file.AddString(3, "ab|");
    file.AddString(4, "twelve chars");
    file.AddString(5, "first");
    file.AddString(5, "second");  // the first entry of an id wins
    file.AddString(6, "gr\xC3\xBC\xC3\x9F");
    WriteBytesFile(folder.File(L"qlv_us.dwr"), file.Build());
    ASSERT_EQ(1, OpenLanguageResourceFile(1033, L"454", kBuildCheckTextId));

    // A text splits only at a single bar with something behind it: "a|b" gives "a" for part 0 and
    // "b" for part 1. "a|b|c" and "ab|" come back whole for either part. Ids 7 and 70000 are not
    // in the file, and 70000 does not even fit into 16 bits.
    struct Case {
        uint32_t id;
        int part;
        const wchar_t* expected;
    } cases[] = {{1, 0, L"a"},     {1, 1, L"b"},      {2, 0, L"a|b|c"}, {2, 1, L"a|b|c"},
                 {3, 0, L"ab|"},   {3, 1, L"ab|"},    {5, 0, L"first"}, {6, 0, L"gr\u00FC\u00DF"},
                 {7, 0, L"untouched"}, {70000, 0, L"untouched"}};
    for (const Case& c : cases) EXPECT_EQ(c.expected, Text(c.id, c.part)) << c.id << " part " << c.part;

    wchar_t small[5] = L"xxxx";
    // Five places hold four characters and the terminator, yet the answer is 12, so a caller can
    // detect the cut.
    EXPECT_EQ(12, GetLanguageString(4, small, 5));
    EXPECT_STREQ(L"twel", small);
    // No blob and no list of that id: the type is empty.
    EXPECT_EQ(nullptr, LoadLanguageBlob(1, nullptr));
    EXPECT_EQ(nullptr, LoadLanguageStringList(1, nullptr));
}

TEST(LanguageFile, StringListsAndBlobs) {
    ScratchFolder folder;
    LanguageFolderScope scope(folder.Path());
    LanguageFileBuilder file = BaseFile();
    file.AddList(20, {"one", "", "dr\xC3\xA9i"});
    // A raw resource of type 2: the type and the length 3, each in four bytes with the low byte
    // first, then the data. Only the three data bytes are expected back.
    file.AddRaw(2, 30, {2, 0, 0, 0, 3, 0, 0, 0, 'x', 'y', 'z'});
    WriteBytesFile(folder.File(L"qlv_us.dwr"), file.Build());
    ASSERT_EQ(1, OpenLanguageResourceFile(1033, L"454", kBuildCheckTextId));
    int count = 0;
    auto* lines = static_cast<wchar_t**>(LoadLanguageStringList(20, &count));
    ASSERT_NE(nullptr, lines);
    ASSERT_EQ(3, count);
    EXPECT_STREQ(L"one", lines[0]);
    EXPECT_STREQ(L"", lines[1]);
    EXPECT_STREQ(L"dr\u00E9i", lines[2]);
    FreeLanguageStringList(lines);
    uint32_t length = 0;
    void* blob = LoadLanguageBlob(30, &length);
    ASSERT_NE(nullptr, blob);
    EXPECT_EQ(3u, length);
    EXPECT_EQ(0, memcmp(blob, "xyz", 3));
    // Blobs and string lists are released through the same call.
    FreeLanguageStringList(blob);
}

// Damaged files: refused at opening, or the damaged resource is not found;
// nothing is read past the data.
TEST(LanguageFile, DamagedFilesAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int opens;
        int stringFound;  // text 100
        int listFound;    // list 20
    };
    auto valid = [] {
        LanguageFileBuilder file = BaseFile();
        file.AddString(100, "text");
        file.AddList(20, {"one", "two"});
        return file.Build();
    };
    // Offsets inside the valid file: directory at 92, string type entry 8.
    const size_t stringDir = 92 + 8 * 8, listDir = 92 + 8 * 3;
    std::vector<Case> cases;
    cases.push_back({"valid", valid(), 1, 1, 1});
    {
        auto b = valid();
        // The header is 92 bytes long, so this is one byte short.
        b.resize(91);
        cases.push_back({"shorter than the header", b, 0, 0, 0});
    }
    {
        auto b = valid();
        b[85] = 'n';
        cases.push_back({"wrong mark", b, 0, 0, 0});
    }
    {
        auto b = valid();
        // Read as a signed number this offset is -256, which a plain signed comparison with the
        // file size would let through.
        PutU32(b, 88, 0xFFFFFF00u);
        cases.push_back({"directory past the end", b, 0, 0, 0});
    }
    {
        auto b = valid();
        PutU32(b, stringDir + 4, uint32_t(b.size()) + 10);
        cases.push_back({"string index past the end", b, 0, 0, 0});
    }
    {
        auto b = valid();
        b[stringDir + 2] = 0x00;
        b[stringDir + 3] = 0x20;  // 8192 entries
        cases.push_back({"string index longer than the file", b, 0, 0, 0});
    }
    {
        auto b = valid();
        // The index of type 8 holds 18445 first, then 100: move 100 past the end.
        uint32_t index = b[stringDir + 4] | b[stringDir + 5] << 8;
        // An index entry is a two-byte id and a four-byte offset, so + 6 + 2 is the offset of the
        // second entry. The check text stays readable, so the file still opens and only text 100
        // is lost.
        PutU32(b, index + 6 + 2, uint32_t(b.size()) + 100);
        cases.push_back({"string past the end", b, 1, 0, 1});
    }
    // Finds list 20 through the index of type 3 and hands its start to damage. The file must still
    // open and text 100 must still be found, only the list not.
    auto listCase = [&](const char* name, void (*damage)(std::vector<uint8_t>&, size_t)) {
        auto b = valid();
        uint32_t index = b[listDir + 4] | b[listDir + 5] << 8;
        uint32_t at = b[index + 2] | b[index + 3] << 8 | b[index + 4] << 16;
        damage(b, at);
        cases.push_back({name, b, 1, 1, 0});
    };
    // List layout: header 8, count 2, size 2, data ("one" area 8, "two" area 8), offsets 0 and 8.
    listCase("data size past the end", [](std::vector<uint8_t>& b, size_t at) { b[at + 10] = b[at + 11] = 0xFF; });
    listCase("list of another type", [](std::vector<uint8_t>& b, size_t at) { b[at] = 2; });
    // The high byte of the 16-bit count turns 2 into 0xFF02, which is -254 when signed.
    listCase("negative count", [](std::vector<uint8_t>& b, size_t at) { b[at + 9] = 0xFF; });
    listCase("offset past the data", [](std::vector<uint8_t>& b, size_t at) { b[at + 12 + 16 + 4] = 40; });
    listCase("odd offset", [](std::vector<uint8_t>& b, size_t at) { b[at + 12 + 16 + 4] = 5; });
    listCase("offsets falling", [](std::vector<uint8_t>& b, size_t at) {
        b[at + 12 + 16] = 8;
        b[at + 12 + 16 + 4] = 0;
    });
    // "one" and its terminator need 8 bytes as wide characters, but a second string at offset 4
    // leaves only 4.
    listCase("no room for the wide form", [](std::vector<uint8_t>& b, size_t at) { b[at + 12 + 16 + 4] = 4; });
    // Fills the whole second area, so no zero byte comes before the end of the data at 16.
    listCase("string without terminator", [](std::vector<uint8_t>& b, size_t at) {
        for (int i = 0; i < 8; ++i) b[at + 12 + 8 + i] = 'x';
    });
    {
        LanguageFileBuilder file;
        file.AddString(18445, "453");
        cases.push_back({"another build", file.Build(), 0, 0, 0});
    }

    // Each case runs with the in-memory image allowed and then without it, since both ways of
    // reading must refuse the same damage.
    for (int imageAllowed = 1; imageAllowed >= 0; --imageAllowed) {
        SetLanguageFileImageAllowed(imageAllowed);
        for (const Case& c : cases) {
            ScratchFolder folder;
            LanguageFolderScope scope(folder.Path());
            WriteBytesFile(folder.File(L"qlv_us.dwr"), c.bytes);
            EXPECT_EQ(c.opens, OpenLanguageResourceFile(1033, L"454", kBuildCheckTextId)) << c.name;
            EXPECT_EQ(c.stringFound ? L"text" : L"untouched", Text(100)) << c.name;
            // A failed load must not write the count, so -1 has to survive it.
            int count = -1;
            void* list = LoadLanguageStringList(20, &count);
            EXPECT_EQ(c.listFound, list != nullptr) << c.name;
            if (!list) {
                EXPECT_EQ(-1, count) << c.name;
            }
            FreeLanguageStringList(list);
        }
    }
    SetLanguageFileImageAllowed(1);
}

TEST(LanguageFile, MissingFileIsRefused) {
    ScratchFolder folder;
    LanguageFolderScope scope(folder.Path());
    EXPECT_EQ(0, LoadLanguageResources(L"454", kBuildCheckTextId));
    EXPECT_EQ(L"untouched", Text(18445));
    // The path stays available after a failed load and names the file that was looked for.
    EXPECT_NE(nullptr, wcsstr(GetLanguageResourcePath(), L"qlv_us.dwr"));
}

// The string cache keeps 64 texts first-in first-out: a text is read from
// the file again 64 loads after it was loaded, however often it was used.
TEST(LanguageFile, StringCacheIsFirstInFirstOut) {
    ScratchFolder folder;
    LanguageFolderScope scope(folder.Path());
    // Replaces the whole file. The mark in front of each number tells which version a text was
    // read from: "s1" is from before the second write, "t1" from after it.
    auto write = [&](char mark) {
        LanguageFileBuilder file = BaseFile();
        for (int id = 1; id <= 70; ++id) file.AddString(uint16_t(id), std::string(1, mark) + std::to_string(id));
        WriteBytesFile(folder.File(L"qlv_us.dwr"), file.Build());
    };
    write('s');
    SetLanguageFileImageAllowed(0);  // every load reads the file as it is now
    ASSERT_EQ(1, OpenLanguageResourceFile(1033, L"454", kBuildCheckTextId));  // load 1: the check text
    EXPECT_EQ(L"s1", Text(1));                                                  // load 2
    write('t');
    // Text n is load n + 1, so this loop makes loads 3 to 65. Reading text 1 in each round would
    // keep it alive in a cache that drops the least recently used entry, but here load 66 still
    // replaces it.
    for (int id = 2; id <= 64; ++id) {
        EXPECT_EQ(L"t" + std::to_wstring(id), Text(uint32_t(id)));
        EXPECT_EQ(L"s1", Text(1)) << "still cached after loading " << id;
    }
    EXPECT_EQ(L"t65", Text(65));  // the 64th load after it replaces text 1
    EXPECT_EQ(L"t1", Text(1));
    SetLanguageFileImageAllowed(1);
}
