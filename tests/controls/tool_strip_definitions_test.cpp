// Strip definitions: the button table, the built-in strips of the language
// file, and the user's strip file read and written.
#include <windows.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "controls/button_images.h"
#include "controls/tool_strip_definitions.h"
#include "controls_fixture.h"
#include "rtf/common/button_substitutes.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

class StripDefinitions : public ControlsTest {};

struct StripFree {
    void operator()(ToolStrip* s) const { FreeMem(s); }
};
using StripPtr = std::unique_ptr<ToolStrip, StripFree>;

// A tools.dat image, written field by field so that each case can damage
// one of them.
struct UserItemSpec {
    uint8_t kind;
    uint16_t buttonPlusOne;
    int16_t gap;
    uint16_t style, width, fixed, height, maxWidth, weight;
};
struct UserFileSpec {
    const char* magic = "csu";
    uint8_t version = 4;
    uint16_t strips = 1;
    uint16_t recordSize = 108;
    uint16_t itemSize = 18;
    std::wstring title = L"Mine";
    bool terminateTitle = true;
    uint16_t dockSide = 2;
    std::vector<UserItemSpec> items;
    uint32_t itemsAtExtra = 0;  // moves the item offset past the items
    size_t cutTo = 0;           // truncates the file
};

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    if (b.size() < at + 2) b.resize(at + 2);
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

std::vector<uint8_t> MakeUserFile(const UserFileSpec& s) {
    std::vector<uint8_t> b(12);
    memcpy(b.data(), s.magic, 3);
    b[4] = s.version;
    Put16(b, 6, s.strips);
    Put16(b, 8, s.recordSize);
    Put16(b, 10, s.itemSize);
    size_t records = 12 + size_t(s.strips) * s.recordSize;
    b.resize(records);
    size_t itemsAt = records;
    for (uint16_t slot = 0; slot < s.strips; ++slot) {
        size_t r = 12 + size_t(slot) * s.recordSize;
        std::vector<uint8_t> rec(108);
        Put16(rec, 4, 1);
        Put16(rec, 6, s.dockSide);
        std::wstring title = s.title + std::to_wstring(slot);
        if (!s.terminateTitle) title = std::wstring(40, L'T');
        for (size_t i = 0; i < title.size() && i < 40; ++i) Put16(rec, 20 + 2 * i, title[i]);
        Put16(rec, 100, uint32_t(s.items.size()));
        uint32_t at = uint32_t(itemsAt + s.itemsAtExtra);
        Put16(rec, 104, at & 0xFFFF);
        Put16(rec, 106, at >> 16);
        memcpy(&b[r], rec.data(), s.recordSize < 108 ? s.recordSize : 108);
    }
    for (const UserItemSpec& it : s.items) {
        std::vector<uint8_t> rec(18);
        rec[0] = it.kind;
        Put16(rec, 2, it.buttonPlusOne);
        Put16(rec, 4, uint16_t(it.gap));
        Put16(rec, 6, it.style);
        Put16(rec, 8, it.width);
        Put16(rec, 10, it.fixed);
        Put16(rec, 12, it.height);
        Put16(rec, 14, it.maxWidth);
        Put16(rec, 16, it.weight);
        rec.resize(s.itemSize);
        b.insert(b.end(), rec.begin(), rec.end());
    }
    if (s.cutTo) b.resize(s.cutTo);
    return b;
}

// Button numbers of the table's first rows: 403 is New (5600), 0 Open (5601).
const std::vector<UserItemSpec> kItems = {
    {1, 404, 4, 0, 24, 0, 24, 0, 0},         // New
    {5, 404, -3, 0, 0, 0, 0, 0, 0},          // a separator
    {2, 1, -1, 3, 24, 0, 22, 0, 0},          // a row of three from Open
    {7, 404, 0, 0x800, 100, 60, 20, 200, 1}, // a list of fixed width
    {18, 404, 0, 0, 50, 0, 20, 0, 0},        // a text
};

// Points the language file reader at a folder of the test's own, then back
// at the shipped file the other tests read.
class OwnLanguageFolder {
public:
    explicit OwnLanguageFolder(const std::wstring& folder) {
        ApplicationRecord& app = App();
        saved = app.programFolder;
        savedInstall = app.installFolder;
        FreeLanguageResources();
        std::wstring withSlash = folder + L"\\";
        wcsncpy(app.programFolder, withSlash.c_str(), 260);
        wcsncpy(app.installFolder, withSlash.c_str(), 260);
    }
    ~OwnLanguageFolder() {
        ApplicationRecord& app = App();
        FreeLanguageResources();
        wcsncpy(app.programFolder, saved.c_str(), 260);
        wcsncpy(app.installFolder, savedInstall.c_str(), 260);
        EXPECT_EQ(1, LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId));
    }

private:
    std::wstring saved, savedInstall;
};

std::string Describe(const ToolStrip* s) {
    std::string out;
    const StripItem* items = GetStripItems(s);
    for (int i = 0; i < s->count; ++i) {
        const StripItem& it = items[i];
        out += std::to_string(it.kind) + ":" + std::to_string(it.command) + "x" + std::to_string(it.count) +
               " g" + std::to_string(it.gap) + " s" + std::to_string(it.style) + " w" + std::to_string(it.width) +
               "/" + std::to_string(it.minWidth) + "-" + std::to_string(it.maxWidth) + " f" +
               std::to_string(it.fixedWidth) + " h" + std::to_string(it.weight) + "; ";
    }
    return out;
}

}  // namespace

TEST_F(StripDefinitions, ButtonTableFindsRowsAndSubstitutes) {
    EXPECT_EQ(FindCommandIndex(5600), 0);
    EXPECT_EQ(FindButtonNumber(403), 0);
    EXPECT_EQ(FindButtonNumber(0), 1);
    EXPECT_EQ(GetCommandImageId(0, 1), 10126u);
    EXPECT_EQ(GetCommandImageId(1, 1), 10127u);
    EXPECT_EQ(FindCommandIndex(0), -1);
    EXPECT_EQ(FindCommandIndex(2), -1);
    EXPECT_EQ(GetCommandId(-1, 1), 0);
    EXPECT_EQ(GetCommandImageId(-1, 0), 0u);
    // The three commands with a better form of their own.
    const struct {
        int command, substitute, picture;
    } swaps[] = {{7724, 7761, 10160}, {7729, 7760, 10142}, {7741, 7759, 10057}};
    for (const auto& s : swaps) {
        int row = FindCommandIndex(s.command);
        ASSERT_GE(row, 0) << s.command;
        EXPECT_EQ(GetCommandId(row, 1), s.command);
        EXPECT_EQ(GetCommandId(row, 0), s.substitute);
        EXPECT_EQ(GetCommandImageId(row, 0), uint32_t(s.picture));
        EXPECT_EQ(GetCommandImageId(FindCommandIndex(s.substitute), 1), uint32_t(s.picture));
    }
    EXPECT_EQ(MapSpecialCharacter(5600, 77), 77);
    EXPECT_EQ(UnmapSpecialCharacter(5600), 5600);
    EXPECT_EQ(UnmapSpecialCharacter(0), 0);
    EXPECT_EQ(MapSpecialCharacter(0, -5), -5);
    EXPECT_EQ(GetCommandCategory(0), 0);
    EXPECT_TRUE(IsCommandListed(0, -1));
    EXPECT_FALSE(IsCommandListed(0, 3));
    EXPECT_TRUE(IsCommandOfferedAsButton(0, 0));
}

TEST_F(StripDefinitions, EveryButtonHasOneNumberOneCommandAndAPicture) {
    ASSERT_EQ(kButtonCategoryRows, 14);
    EXPECT_EQ(ButtonCategoryTable[5].textId, 16541);
    EXPECT_EQ(ButtonCategoryTable[13].textId, 16545);
    for (int row = 0; row < kButtonCommandRows; ++row) {
        const ButtonCommandRow& r = ButtonCommandTable[row];
        EXPECT_EQ(FindButtonNumber(r.number), row) << "number " << r.number << " given twice";
        EXPECT_EQ(FindCommandIndex(r.command), row) << "command " << r.command << " listed twice";
        EXPECT_LT(GetCommandCategory(row), kButtonCategoryRows) << r.command;
        if (r.imageId) {
            EXPECT_NE(FindButtonImageNumber(r.imageId), 0u) << "no picture " << r.imageId;
        }
    }
    EXPECT_EQ(ButtonCommandTable[kButtonCommandRows].command, 0);
    for (int id = 10191; id <= 10209; ++id) EXPECT_NE(FindButtonImageNumber(id), 0u) << id;
    EXPECT_NE(FindButtonImageNumber(10006), 0u);
}

TEST_F(StripDefinitions, BuiltinStripsComeFromTheLanguageFile) {
    StripPtr standard(LoadBuiltinStrip(2001));
    ASSERT_TRUE(standard);
    ASSERT_EQ(standard->count, 9);
    EXPECT_EQ(standard->verticalThickness, 27);
    EXPECT_EQ(standard->horizontalThickness, 23);
    const StripItem* items = GetStripItems(standard.get());
    EXPECT_EQ(items[0].command, 5600);
    EXPECT_EQ(items[0].kind, kStripItemButton);
    EXPECT_EQ(items[0].imageId, 10126u);
    EXPECT_EQ(items[0].width, 24);
    EXPECT_EQ(items[3].gap, 6);

    StripPtr view(LoadBuiltinStrip(2005));
    ASSERT_TRUE(view);
    ASSERT_EQ(view->count, 5);
    EXPECT_EQ(GetStripItems(view.get())[0].kind, kStripItemRadioGroup);
    EXPECT_EQ(GetStripItems(view.get())[0].count, 4);
    EXPECT_EQ(GetStripItems(view.get())[0].check, 1);
    EXPECT_EQ(GetStripItems(view.get())[1].count, 0);  // the separator makes no control
    EXPECT_EQ(GetStripItems(view.get())[3].command, 7754);  // the zoom box

    // Formatting: the style, font and size lists the view fills, then the
    // character formats, each button with the picture of its command, and
    // the text and highlight colour boxes.
    StripPtr formatting(LoadBuiltinStrip(2002));
    ASSERT_TRUE(formatting);
    const struct {
        int command, kind, count;
        uint32_t image;
    } format[] = {{7718, kStripItemList, 1, 0},       {7719, kStripItemList, 1, 0},
                  {7720, kStripItemList2, 1, 0},      {5903, kStripItemButton, 1, 10272},
                  {5904, kStripItemButton, 1, 10273}, {5905, kStripItemButton, 1, 10274},
                  {5014, kStripItemButton, 1, 10275}, {5015, kStripItemButton, 1, 10278},
                  {5004, kStripItemButton, 1, 10276},
                  {5005, kStripItemButton, 1, 10277}, {7752, kStripItemList, 1, 0},
                  {7753, kStripItemList, 1, 0}};
    ASSERT_EQ(formatting->count, int(std::size(format)));
    for (size_t i = 0; i < std::size(format); ++i) {
        const StripItem& item = GetStripItems(formatting.get())[i];
        EXPECT_EQ(item.command, format[i].command) << i;
        EXPECT_EQ(item.kind, format[i].kind) << i;
        EXPECT_EQ(item.count, format[i].count) << i;
        EXPECT_EQ(item.imageId, format[i].image) << i;
    }

    for (int id : {2002, 2007, 2019}) {
        StripPtr s(LoadBuiltinStrip(id));
        ASSERT_TRUE(s);
        EXPECT_GT(s->count, 0) << id;
    }
    StripPtr missing(LoadBuiltinStrip(2999));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->count, 0);
    EXPECT_EQ(missing->state, 0u);
    EXPECT_EQ(missing->verticalThickness, 27);

    int first = 0, second = 0;
    GetStripCellSize(2001, &first, &second);
    EXPECT_EQ(first, 27);
    EXPECT_EQ(second, 23);
    GetStripCellSize(2999, &first, &second);
    EXPECT_EQ(first, 23);
    EXPECT_EQ(second, 27);
}

// Built-in strips of a language file of the test's own: sizes, a small
// button and damaged resources.
TEST_F(StripDefinitions, BuiltinStripHeadersAndDamagedResources) {
    auto record = [](uint16_t type, uint16_t first, uint16_t second, std::vector<StripItem> items, size_t cut = 0) {
        std::vector<uint8_t> b(20 + 28 * items.size());
        Put16(b, 0, type);
        Put16(b, 12, first);
        Put16(b, 14, second);
        Put16(b, 16, uint32_t(items.size()));
        if (!items.empty()) memcpy(&b[20], items.data(), 28 * items.size());
        if (cut) b.resize(cut);
        return b;
    };
    StripItem small{};
    small.command = 5601;
    small.kind = kStripItemButton;
    small.count = 1;
    small.width = small.height = 16;
    StripItem list{};
    list.command = 7719;
    list.kind = kStripItemList;
    list.count = 1;
    list.width = 90;
    list.height = 16;
    {
        ScratchFolder folder;
        OwnLanguageFolder scope(folder.Path());
        LanguageFileBuilder file;
        file.AddString(18445, "454");
        file.AddRaw(9, 2001, record(9, 30, 40, {small, list}));
        file.AddRaw(9, 2002, record(5, 27, 23, {small}));          // not a strip record
        file.AddRaw(9, 2005, record(9, 27, 23, {small, list}, 40));  // items cut short
        file.AddRaw(9, 2007, record(9, 27, 23, {}, 10));            // header cut short
        WriteBytesFile(folder.File(L"qlv_us.dwr"), file.Build());
        ASSERT_EQ(1, OpenLanguageResourceFile(1033, L"454", kBuildCheckTextId));

        StripPtr s(LoadBuiltinStrip(2001));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->verticalThickness, 27);
        EXPECT_EQ(s->horizontalThickness, 23);
        ASSERT_EQ(s->count, 2);
        EXPECT_EQ(GetStripItems(s.get())[0].width, 24);  // a button is at least 24 x 24
        EXPECT_EQ(GetStripItems(s.get())[0].height, 24);
        EXPECT_EQ(GetStripItems(s.get())[0].imageId, 10127u);
        EXPECT_EQ(GetStripItems(s.get())[1].height, 16);  // lists keep their size
        int first = 0, second = 0;
        GetStripCellSize(2001, &first, &second);
        EXPECT_EQ(first, 30);
        EXPECT_EQ(second, 40);
        for (int id : {2002, 2005, 2007}) {
            StripPtr damaged(LoadBuiltinStrip(id));
            ASSERT_TRUE(damaged) << id;
            EXPECT_EQ(damaged->count, 0) << id;
            EXPECT_EQ(damaged->verticalThickness, 27) << id;
        }
        GetStripCellSize(2007, &first, &second);
        EXPECT_EQ(first, 23);
        EXPECT_EQ(second, 27);
    }
}

TEST_F(StripDefinitions, UserStripFileCases) {
    const std::string kAll = "1:5600x1 g4 s0 w24/24-24 f0 h0; 5:5600x0 g-1 s0 w0/0-0 f0 h0; "
                             "2:5601x3 g-1 s0 w24/24-24 f0 h0; 7:5600x1 g0 s2048 w100/60-200 f60 h1; "
                             "18:5600x1 g0 s64 w50/50-0 f0 h0; ";
    auto with = [](auto change) {
        UserFileSpec s;
        s.items = kItems;
        change(s);
        return s;
    };
    const struct {
        const char* name;
        UserFileSpec file;
        int slot;
        bool read;
        std::string items;
        std::wstring title;
    } cases[] = {
        {"valid", with([](UserFileSpec&) {}), 0, true, kAll, L"Mine0"},
        {"second slot", with([](UserFileSpec& s) { s.strips = 2; }), 1, true, kAll, L"Mine1"},
        {"unknown button dropped",
         with([](UserFileSpec& s) { s.items.insert(s.items.begin() + 1, UserItemSpec{1, 9999, 0}); }), 0, true,
         kAll, L"Mine0"},
        {"button number 0 dropped",
         with([](UserFileSpec& s) { s.items.insert(s.items.begin(), UserItemSpec{1, 0, 0}); }), 0, true, kAll,
         L"Mine0"},
        {"wrong magic", with([](UserFileSpec& s) { s.magic = "csv"; }), 0, false, "", L""},
        {"version 3", with([](UserFileSpec& s) { s.version = 3; }), 0, false, "", L""},
        {"slot beyond the count", with([](UserFileSpec&) {}), 1, false, "", L""},
        // A record shorter than 108 bytes ends before the item count.
        {"record size 100", with([](UserFileSpec& s) { s.recordSize = 100; }), 0, true, "", L"Mine0"},
        {"record size 120", with([](UserFileSpec& s) { s.recordSize = 120; s.strips = 2; }), 1, true, kAll,
         L"Mine1"},
        {"item size 16 loses the weight", with([](UserFileSpec& s) { s.itemSize = 16; }), 0, true,
         "1:5600x1 g4 s0 w24/24-24 f0 h0; 5:5600x0 g-1 s0 w0/0-0 f0 h0; "
         "2:5601x3 g-1 s0 w24/24-24 f0 h0; 7:5600x1 g0 s2048 w100/60-200 f60 h0; "
         "18:5600x1 g0 s64 w50/50-0 f0 h0; ",
         L"Mine0"},
        {"item size 24", with([](UserFileSpec& s) { s.itemSize = 24; }), 0, true, kAll, L"Mine0"},
        {"items past the end", with([](UserFileSpec& s) { s.itemsAtExtra = 40; }), 0, false, "", L"Mine0"},
        {"truncated in the items", with([](UserFileSpec& s) { s.cutTo = 12 + 108 + 18 * 3; }), 0, false, "",
         L"Mine0"},
        {"truncated in the record", with([](UserFileSpec& s) { s.cutTo = 60; }), 0, false, "", L""},
        {"unterminated title", with([](UserFileSpec& s) { s.terminateTitle = false; }), 0, true, kAll,
         std::wstring(39, L'T')},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = MakeUserFile(c.file);
        wchar_t title[kStripTitleUnits];
        StripPtr strip(ParseUserStrip(bytes.data(), uint32_t(bytes.size()), c.slot, title));
        EXPECT_EQ(bool(strip), c.read) << c.name;
        EXPECT_EQ(std::wstring(title), c.title) << c.name;
        if (!strip) continue;
        EXPECT_EQ(strip->state, 2u) << c.name;
        EXPECT_EQ(strip->verticalThickness, 27) << c.name;
        EXPECT_EQ(Describe(strip.get()), c.items) << c.name;
    }
}

TEST_F(StripDefinitions, WrittenStripsReadBackAndAFailedWriteKeepsTheOldFile) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"qlv_strips_test_tools.dat";
    DeleteFileW(path.c_str());

    std::vector<uint8_t> bytes = MakeUserFile(UserFileSpec{.items = kItems});
    wchar_t title[kStripTitleUnits];
    StripPtr original(ParseUserStrip(bytes.data(), uint32_t(bytes.size()), 0, title));
    ASSERT_TRUE(original);
    StripPtr builtin(LoadBuiltinStrip(2005));
    UserStripEntry entries[] = {
        {original.get(), L"Mine", 1, 2, false, {}},
        {builtin.get(), L"A title far longer than the thirty-nine units kept", 0, 4, true, {10, 20, 300, 80}},
    };
    ASSERT_EQ(WriteUserStrips(path.c_str(), entries, 2), 1);
    for (int slot = 0; slot < 2; ++slot) {
        StripPtr back(ReadUserStripFile(path.c_str(), slot, title));
        ASSERT_TRUE(back) << slot;
        const ToolStrip* want = slot ? builtin.get() : original.get();
        EXPECT_EQ(back->state, slot ? 4u : 2u);
        EXPECT_EQ(back->count, want->count);
        for (int i = 0; i < want->count && i < back->count; ++i) {
            const StripItem& a = GetStripItems(want)[i];
            const StripItem& b = GetStripItems(back.get())[i];
            EXPECT_EQ(a.kind, b.kind) << slot << ":" << i;
            if (a.count) {
                EXPECT_EQ(a.command, b.command) << slot << ":" << i;
            }
            EXPECT_EQ(a.count, b.count) << slot << ":" << i;
            EXPECT_EQ(a.width, b.width) << slot << ":" << i;
        }
    }
    EXPECT_EQ(std::wstring(title), std::wstring(entries[1].title, 39));

    // The old file stays whole when the new one cannot take its place.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WriteUserStrips(path.c_str(), entries, 1), 0);
    CloseHandle(held);
    EXPECT_EQ(GetFileAttributesW((path + L".new").c_str()), INVALID_FILE_ATTRIBUTES);
    StripPtr kept(ReadUserStripFile(path.c_str(), 1, title));
    EXPECT_TRUE(kept);
    EXPECT_EQ(WriteUserStrips(L"Z:\\no\\such\\folder\\tools.dat", entries, 1), 0);
    DeleteFileW(path.c_str());
}

// Every built-in strip written to the strip file comes back with all its
// items: the status line's message, line and column texts and the colour
// boxes had no button number, so a strip change saved at exit lost them.
TEST_F(StripDefinitions, EveryBuiltinStripComesBackWholeFromTheStripFile) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"qlv_strips_builtin_tools.dat";
    const int ids[] = {2001, 2002, 2005, 2007, 2019, 2003};
    std::vector<StripPtr> strips;
    std::vector<UserStripEntry> entries;
    for (const int id : ids) {
        strips.emplace_back(LoadBuiltinStrip(id));
        ASSERT_TRUE(strips.back()) << id;
        entries.push_back({strips.back().get(), L"Strip", 1, 1, false, {}});
    }
    ASSERT_EQ(WriteUserStrips(path.c_str(), entries.data(), int(entries.size())), 1);
    for (size_t slot = 0; slot < strips.size(); ++slot) {
        wchar_t title[kStripTitleUnits];
        StripPtr back(ReadUserStripFile(path.c_str(), int(slot), title));
        ASSERT_TRUE(back) << ids[slot];
        const ToolStrip* want = strips[slot].get();
        ASSERT_EQ(back->count, want->count) << "strip " << ids[slot] << " lost items";
        for (int i = 0; i < want->count; ++i) {
            const StripItem& a = GetStripItems(want)[i];
            const StripItem& b = GetStripItems(back.get())[i];
            EXPECT_EQ(a.kind, b.kind) << ids[slot] << ":" << i;
            if (a.count) {
                EXPECT_EQ(a.command, b.command) << ids[slot] << ":" << i;
            }
            EXPECT_EQ(a.width, b.width) << ids[slot] << ":" << i;
            EXPECT_EQ(a.weight, b.weight) << ids[slot] << ":" << i;
        }
    }
    DeleteFileW(path.c_str());
}
