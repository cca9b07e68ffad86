// A document with every kind of record, damaged byte by byte: each damaged
// file is read or refused, never read past its end, never hung on.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/section.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "graphics/colours.h"
#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/native_writer.h"
#include "tests/support/test_paths.h"
#include "docmodel/page_formats.h"
#include "docstruct/hyperlink_table.h"

namespace {

// Builds one file with many kinds of record, checks that it loads undamaged, then loads 400
// damaged variants of it for each of two versions. RichRecords encodes the records and the test
// changes bytes, sometimes cutting the file short as well. A round passes when the load comes back
// within its time limit, whatever it returns. Messages go to an empty hook, as many rounds are
// expected to be refused.
void Quiet(uint32_t, const wchar_t*) {}

// The records of a rich document of the version.
std::vector<NativeRecord> RichRecords(int version) {
    std::vector<NativeRecord> records;
    CharacterStyle cs;
    // Cleared before use, here and below, so that unset fields are written as zeros. RichRecords
    // runs twice per version and must give the same bytes both times, or the file that was checked
    // is not the one being damaged.
    memset(&cs, 0, sizeof cs);
    wcscpy(cs.name, L"Strong");
    ParagraphStyle ps;
    memset(&ps, 0, sizeof ps);
    wcscpy(ps.name, L"Body");
    records.push_back({3, 1, NativeCharacterStyles({cs}, version, false)});
    records.push_back({5, 1, NativeParagraphStyles({ps}, version, false)});
    TabStop stops[2] = {{1, 0, 100}, {2, 1, 900}};
    // The second list has no stops and a null pointer, the empty case beside a filled one.
    records.push_back({6, 2, NativeTabLists({{2, 720, stops}, {-1, 0, nullptr}}, false)});
    NumberingDef def;
    memset(&def, 0, sizeof def);
    def.type = 10;
    records.push_back({7, 1, NativeNumberingDefs({def}, version, false)});
    ListStyle ls;
    memset(&ls, 0, sizeof ls);
    wcscpy(ls.name, L"List");
    records.push_back({44, 0, NativeListStyles({ls}, version, false)});
    Section s;
    memset(&s, 0, sizeof s);
    NativeFrameSet set{{1, 2, 3}, {4}, 0, 0, false, false, 0};
    records.push_back({10, 1, NativeSections({{&s, {set}}}, version, false)});
    PageTableEntry page{0, 0, 0u, 0, 0, 0, 0};
    records.push_back({11, 1, NativePageTable({{&page, {5}, {6}, 0}}, version, false)});
    ColourEntry colour;
    memset(&colour, 0, sizeof colour);
    wcscpy(colour.name, L"Red");
    colour.value[0] = 255;
    records.push_back({31, 2, NativeColourList({colour}, version, false, false)});
    const uint8_t switches[3] = {1, 1, 1};
    const int32_t settings[9] = {};
    NativeRevision r;
    records.push_back({45, 0, NativeChangeTracking(switches, settings, {r, r}, false)});
    records.push_back({47, 0, NativeAuthors({L"A", L"B"}, version, false)});
    // The stored-data records.
    PageFormat format;
    MakeDefaultPageFormat(nullptr, &format);
    records.push_back({12, 2, NativePageFormats({format, format}, version, false)});
    HyperlinkTableEntry link{};
    SetLinkField(link.address, kLinkAddressUnits, L"http://a.b/");
    SetLinkField(link.location, kLinkLocationUnits, L"x");
    records.push_back({34, 2, NativeHyperlinks({link, link}, version, false)});
    NamedObjectEntry named = {};
    named.kind = 0x10000;
    records.push_back({43, 2, NativeNamedObjects({named, named}, false)});
    std::string source = NativeDataSource(1, 2, L"C:\\d.dbf", version, false);
    // The record's second value is the size of its data, so the source has to stay below 65536
    // bytes.
    records.push_back({9, uint16_t(source.size()), source});
    records.push_back({15, 3, NativeText(L"lpt", version, false)});
    records.push_back({32, 0, NativeFaxRecipients(1, {L"a", L"b", L"", L"c"}, version, false)});
    records.push_back({37, 0, NativePageBackground({L"p.bmp", L"q", L""}, "data", version, false)});
    // A body: text, a frame with a story, a 2 x 2 table, a group.
    FrameObject frame;
    // The cast to void* tells the compiler that overwriting a class object byte by byte is
    // intended.
    memset(static_cast<void*>(&frame), 0, sizeof frame);
    frame.type = kObjectFrame;
    frame.flags = kObjectInText;
    NativeParagraph inner;
    inner.text = {L'i'};
    NativeObjectParts frameParts;
    frameParts.story = NativeBodyText({inner}, version, false, false, false, 0);
    TableCell cells[2];
    memset(cells, 0, sizeof cells);
    cells[0].flags = kCellHoldsStory;
    // Both rows share the same two cells, the first of which holds a story.
    TableRow rows[2] = {{cells, 2, 0, 0, 0, 0, 0}, {cells, 2, 0, 0, 0, 0, 0}};
    Table table;
    memset(&table, 0, sizeof table);
    table.rowCount = 2;
    table.rows = rows;
    std::string cellStory = NativeBodyText({inner}, version, false, false, false, 0);
    TableObject tableObject;
    memset(static_cast<void*>(&tableObject), 0, sizeof tableObject);
    tableObject.type = kObjectTable;
    tableObject.flags = kObjectInText;
    NativeObjectParts tableParts;
    // One string per cell, row by row: story, empty, story, empty, matching the flag that only the
    // first cell of a row carries.
    tableParts.table = NativeTable(&table, version, false, {cellStory, "", cellStory, ""});
    InlineLineObject line;
    memset(static_cast<void*>(&line), 0, sizeof line);
    line.type = kObjectLine;
    InlineGroupObject group;
    memset(static_cast<void*>(&group), 0, sizeof group);
    group.type = kObjectGroup;
    group.flags = kObjectInText;
    NativeObjectParts groupParts;
    // The two lines are encoded inside the group. They lack kObjectInText because no mark in the
    // text stands for them.
    groupParts.children = {NativeObjectRecord(&line, version, false, {}), NativeObjectRecord(&line, version, false, {})};
    NativeParagraph p;
    p.flags = 0x0002;
    p.text = {L'a', 2, 0, 0, 0, 2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 2, 1, 22, 3, 1, 3, 2, 15, L'x', L'y', 255, 2, 3};
    // Three objects for the three marks 2, 0, 0, 0, 2 in the text, in the same order. After the
    // marks come a format instruction and a text field, so escapes get damaged too.
    p.objects = {NativeObjectRecord(&frame, version, false, frameParts),
                 NativeObjectRecord(&tableObject, version, false, tableParts),
                 NativeObjectRecord(&group, version, false, groupParts)};
    p.runs = {{1, 2, 3}};
    NativeParagraph q;
    q.text = {L'b', L'c'};
    records.push_back({4, 0, NativeBodyText({p, q}, version, false, false, false, 0)});
    return records;
}

TEST(NativeDamage, DamagedRichDocumentsAreReadOrRefused) {
    ScratchFolder scratch;
    SetLoadMessageHook(Quiet);
    for (int version : {305, 315}) {
        SCOPED_TRACE(version);
        std::wstring path = scratch.File(L"rich.qld");
        int32_t result = 0;
        // Without this check a mistake in the records would go unnoticed, since the rounds below
        // accept a refusal.
        Document* doc = LoadNativeTestFile(path, version, false, RichRecords(version), &result);
        ASSERT_EQ(result, 1) << "the undamaged file reads";
        // Comes before FreeDocument because it still needs the document.
        ForgetDocumentNotes(doc);
        FreeDocument(doc);
        NativeFileSpec recipe;
        recipe.major = uint16_t(version / 100);
        recipe.minor = uint16_t(version % 100);
        recipe.records = RichRecords(version);
        // The 16-bit setting goes ahead of the rich records, where the body tests have it too.
        recipe.records.insert(recipe.records.begin(), NativeRecord{17, 2, NativeBytes(false).U16(0).Bytes()});
        const std::string good = BuildNativeFile(recipe);
        // A fixed start, set anew for each version, so that a failing round number leads to the
        // same damaged file on the next run.
        uint32_t seed = 12345;
        auto next = [&]() {
            seed = seed * 1103515245u + 12345u;
            // The low bits of such a generator repeat after a short period, so they are shifted
            // away.
            return seed >> 8;
        };
        for (int round = 0; round < 400; ++round) {
            std::string bad = good;
            // One to four changes. Two may hit the same byte or write the value already there, so
            // a round can do less damage than its number suggests.
            int changes = 1 + int(next() % 4);
            for (int c = 0; c < changes; ++c) {
                // Past the directory, where the records are.
                size_t at = 40 + next() % (bad.size() - 40);
                // Bytes at the limits of signed and unsigned values, which turn counts and offsets
                // into zero, negative or huge numbers. Two draws in three take one of these, the
                // third a random byte.
                static const uint8_t kValues[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0x03};
                bad[at] = char(next() % 3 ? kValues[next() % 6] : uint8_t(next()));
            }
            // Rounds 49, 99 and so on up to 399, eight per version, also lose their end; at least
            // 40 bytes remain.
            if (round % 50 == 49) bad.resize(40 + next() % (bad.size() - 40));
            HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            DWORD put = 0;
            WriteFile(f, bad.data(), DWORD(bad.size()), &put, nullptr);
            CloseHandle(f);
            // A new document each round, so nothing left by a refused load reaches the next.
            Document* d = NewDocument(nullptr, 0);
            wchar_t buffer[261];
            wcscpy(buffer, path.c_str());
            DWORD start = GetTickCount();
            // The result is ignored on purpose: reading and refusing are both right.
            LoadDocumentByType(d, buffer, 0, 1);
            // The limit is for a single file, so a slow round is named by its number.
            EXPECT_LT(GetTickCount() - start, 2000u) << "round " << round;
            // Cleaned up in the same way after a refusal as after a full load.
            ForgetDocumentNotes(d);
            FreeDocument(d);
        }
    }
    // The records carry a colour list, so the selection goes back to the built-in colours before
    // other tests run.
    SelectBuiltInColoursOnly();
    SetLoadMessageHook(nullptr);
}

}  // namespace
