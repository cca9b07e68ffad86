// Native files built by the test writer, loaded through the load dispatch
// and compared with what was written; damaged files refused with their
// message.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/file_layer.h"
#include "docmodel/document.h"
#include "docmodel/header_footer_options.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "nativefmt/byte_swap.h"
#include "nativefmt/document_protection.h"
#include "nativefmt/load_dispatch.h"
#include "nativefmt/native_openable.h"
#include "nativefmt/native_reader.h"
#include "view/document_life.h"
#include "tests/support/native_writer.h"
#include "tests/support/test_paths.h"

namespace {

struct DocDeleter {
    void operator()(Document* d) const {
        ForgetDocumentProtection(d);
        FreeDocument(d);
    }
};
using DocPtr = std::unique_ptr<Document, DocDeleter>;

std::vector<uint32_t> gMessages;
void RecordMessage(uint32_t id, const wchar_t*) { gMessages.push_back(id); }

const wchar_t* gAnswer = nullptr;  // null: the prompt is cancelled
int gPrompts = 0;
bool AnswerPrompt(int, wchar_t* entered, int capacity) {
    ++gPrompts;
    if (!gAnswer) return false;
    wcsncpy(entered, gAnswer, size_t(capacity - 1));
    entered[capacity - 1] = 0;
    return true;
}

class NativeLoad : public ::testing::Test {
protected:
    void SetUp() override {
        gMessages.clear();
        gPrompts = 0;
        gAnswer = nullptr;
        SetLoadMessageHook(RecordMessage);
        SetPasswordPrompt(AnswerPrompt);
    }
    void TearDown() override {
        SetLoadMessageHook(nullptr);
        SetPasswordPrompt(nullptr);
    }

    // Writes the file and loads it as a copy (the file is closed after).
    int32_t Load(const std::string& bytes, DocPtr* doc, int32_t typeCode = 0, int32_t asCopy = 1) {
        std::wstring path = scratch.File(L"doc.qld");
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
        CloseHandle(f);
        doc->reset(NewDocument(nullptr, 0));
        wchar_t buffer[261];
        wcscpy(buffer, path.c_str());
        return LoadDocumentByType(doc->get(), buffer, typeCode, asCopy);
    }

    ScratchFolder scratch;
};

// The single-value records, each in the file's byte order.
struct SettingValues {
    uint16_t option1, option2, value, divisor;
    uint32_t gridH, gridV;
    uint8_t gridOn, snapGuides, tolerance, snapMargins;
    int32_t setting32;
    int16_t setting16;
    int16_t contentsDepth, contentsValue;
    int16_t spacingUnit, spacingValue;
    uint32_t mergeRecord;
};

NativeFileSpec SettingsFile(const SettingValues& v, uint16_t major, uint16_t minor, bool swapped) {
    NativeFileSpec recipe;
    recipe.major = major;
    recipe.minor = minor;
    recipe.swapped = swapped;
    auto bytes = [&]() { return NativeBytes(swapped); };
    // The first entry's parameter 2 marks a directory of the current form.
    recipe.records.push_back({17, 2, bytes().U16(uint16_t(v.setting16)).Bytes()});
    recipe.records.push_back({13, 8, bytes().U16(v.option1).U16(v.option2).U16(v.value).U16(v.divisor).Bytes()});
    recipe.records.push_back({14, 0, bytes().U32(v.gridH).U32(v.gridV).U8(v.gridOn).U8(v.snapGuides).U8(v.tolerance).U8(v.snapMargins).Bytes()});
    recipe.records.push_back({16, 4, bytes().U32(uint32_t(v.setting32)).Bytes()});
    recipe.records.push_back({26, 0, bytes().U16(uint16_t(v.contentsDepth)).U16(uint16_t(v.contentsValue)).Bytes()});
    recipe.records.push_back({28, 4, bytes().U16(uint16_t(v.spacingUnit)).U16(uint16_t(v.spacingValue)).Bytes()});
    recipe.records.push_back({36, 0, bytes().U32(v.mergeRecord).Bytes()});
    return recipe;
}

TEST_F(NativeLoad, EveryVersionAndByteOrderReadsBackWhatWasWritten) {
    const SettingValues v = {0x0129, 0x0022, 75, 600, 0x00780000, 0x00F00000, 1, 1, 5, 1, -123456, -42, 7, 3, 240, 9,
                             31};
    const struct {
        uint16_t major, minor;
    } versions[] = {{2, 0}, {2, 82}, {3, 0}, {3, 9}, {3, 11}, {3, 14}, {3, 15}, {3, 19}};
    for (auto ver : versions) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << ver.major << "." << ver.minor << (swapped ? " swapped" : ""));
            gMessages.clear();
            DocPtr doc;
            ASSERT_EQ(Load(BuildNativeFile(SettingsFile(v, ver.major, ver.minor, swapped)), &doc), 1);
            EXPECT_TRUE(gMessages.empty());
            Document* d = doc.get();
            int version = ver.major * 100 + ver.minor;
            EXPECT_EQ(d->fileVersion, version);
            EXPECT_EQ(d->byteSwapped, swapped ? 1 : 0);
            uint16_t option1 = v.option1, option2 = v.option2;
            if (version <= 309) {
                option1 &= 0xC2A8;
                option2 = uint16_t((option2 & 0x73BD) ^ 1);
            }
            EXPECT_EQ(d->optionsA, option1 & 0x3FDF);
            EXPECT_EQ(d->optionsB, option2);
            EXPECT_EQ(d->importerViewValues[0], v.value);
            EXPECT_EQ(d->importerViewValues[1], v.divisor);
            EXPECT_EQ(d->gridHorizontal, v.gridH);
            EXPECT_EQ(d->gridVertical, v.gridV);
            EXPECT_EQ(d->snapToGrid, v.gridOn);
            EXPECT_EQ(d->snapSecond, v.snapGuides);
            EXPECT_EQ(d->snapTolerance, v.tolerance);
            EXPECT_EQ(d->gridValue, v.snapMargins);
            // The same record is what the header and footer dialog edits.
            const Document::HeaderFooterOptions o = GetHeaderFooterOptions(d);
            EXPECT_EQ(o.words[0], v.gridH);
            EXPECT_EQ(o.words[1], v.gridV);
            EXPECT_EQ(o.words[2], uint32_t(v.gridOn));
            EXPECT_EQ(o.switchWord, v.snapGuides);
            EXPECT_EQ(o.distance, v.snapMargins);
            EXPECT_EQ(d->fileValue, v.setting32);
            EXPECT_EQ(d->nativeValue, v.setting16);
            EXPECT_EQ(d->nativePair[0], v.contentsDepth);
            EXPECT_EQ(d->nativePair[1], v.contentsValue);
            EXPECT_EQ(d->outlineSpacingFactor, v.spacingUnit);
            EXPECT_EQ(d->outlineLevelsShown, v.spacingValue);
            EXPECT_EQ(uint32_t(d->mergeValue), v.mergeRecord);
            EXPECT_EQ(d->detectedFormat, 0);
            EXPECT_EQ(d->openFile, nullptr);
        }
    }
}

TEST_F(NativeLoad, DirectoryRules) {
    // Only the first entry of a type is read; a short value record leaves
    // the rest 0; a zero grid step and divisor take their defaults.
    NativeFileSpec recipe;
    recipe.records.push_back({17, 2, NativeBytes(false).U16(11).Bytes()});
    recipe.records.push_back({17, 2, NativeBytes(false).U16(22).Bytes()});
    recipe.records.push_back({16, 2, NativeBytes(false).U16(0x1234).Bytes()});
    recipe.records.push_back({13, 4, NativeBytes(false).U16(1).U16(2).Bytes()});
    recipe.records.push_back({14, 0, std::string(12, '\0')});
    DocPtr doc;
    ASSERT_EQ(Load(BuildNativeFile(recipe), &doc, 1), 1);
    EXPECT_EQ(doc->nativeValue, 11);
    EXPECT_EQ(doc->fileValue, 0x1234);
    EXPECT_EQ(doc->importerViewValues[0], 0);
    EXPECT_EQ(doc->importerViewValues[1], 1200);
    EXPECT_EQ(doc->gridHorizontal, 0x00EC0000u);
    EXPECT_EQ(doc->detectedFormat, 1);  // type code 1: the viewer's own kind

    // An old directory (entry 0's parameter not 2) numbered types from 16
    // two lower: its 24 is read as 26, and its 15 stays a printer name.
    NativeFileSpec old;
    old.major = 3;
    old.minor = 0;
    old.records.push_back({15, 0, ""});
    old.records.push_back({24, 0, NativeBytes(false).U16(4).U16(5).Bytes()});
    ASSERT_EQ(Load(BuildNativeFile(old), &doc), 1);
    EXPECT_EQ(doc->nativePair[0], 4);
    EXPECT_EQ(doc->nativePair[1], 5);
}

TEST_F(NativeLoad, DamagedFilesAreRefusedWithTheirMessage) {
    auto base = []() {
        NativeFileSpec recipe;
        recipe.records.push_back({17, 2, NativeBytes(false).U16(1).Bytes()});
        recipe.records.push_back({14, 0, std::string(12, '\0')});
        return recipe;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<uint32_t> messages;
    };
    std::vector<Case> cases;
    {
        NativeFileSpec s = base();
        s.checkWord = 0x3141592E;
        cases.push_back({"wrong check word", BuildNativeFile(s), {kTextNativeWrongCheck}});
    }
    {
        NativeFileSpec s = base();
        s.minor = 10;
        cases.push_back({"version 3.10", BuildNativeFile(s), {}});
    }
    {
        NativeFileSpec s = base();
        s.minor = 20;
        cases.push_back({"version 3.20", BuildNativeFile(s), {kTextNativeTooNew}});
    }
    {
        NativeFileSpec s = base();
        s.major = 0xFFFF;
        s.minor = 0xFFFF;
        cases.push_back({"version far outside", BuildNativeFile(s), {kTextNativeTooNew}});
    }
    {
        NativeFileSpec s = base();
        s.countOverride = 0xFFFF;
        cases.push_back({"directory count past the end", BuildNativeFile(s), {kTextNativeShortRead}});
    }
    {
        NativeFileSpec s = base();
        s.records[1].offset = 0x7FFFFFF0;
        cases.push_back({"directory entry past the end", BuildNativeFile(s), {kTextNativeShortRead}});
    }
    {
        NativeFileSpec s = base();
        s.records[1].offset = 0xFFFFFFFF;
        cases.push_back({"directory entry at the top of the range", BuildNativeFile(s), {kTextNativeShortRead}});
    }
    {
        NativeFileSpec s = base();
        s.records[1].bytes = std::string(5, '\0');  // the grid needs 12
        cases.push_back({"record longer than the file", BuildNativeFile(s), {kTextNativeShortRead}});
    }
    {
        NativeFileSpec s = base();
        s.blockOffset = 0xFFF0;
        std::string bytes = BuildNativeFile(s).substr(0, 40);
        cases.push_back({"block offset past the end", bytes, {kTextNativeShortRead}});
    }
    {
        NativeFileSpec s = base();
        s.records.push_back({38, 0, NativeProtectionRecord(2, nullptr, nullptr, 315, false)});
        cases.push_back({"protection of an unknown kind", BuildNativeFile(s), {}});
    }
    {
        NativeFileSpec s = base();
        s.records.push_back({38, 0, std::string(10, '\0')});
        cases.push_back({"protection record cut short", BuildNativeFile(s), {kTextNativeShortRead}});
    }
    {
        // Byte-swapped head and directory in a file marked as not swapped.
        NativeFileSpec s = base();
        s.swapped = true;
        std::string bytes = BuildNativeFile(s);
        bytes[2] = 0;
        bytes[4] = 12;
        bytes[5] = 0;
        cases.push_back({"swapped block in an unswapped file", bytes, {kTextNativeWrongCheck}});
    }
    // Records of the format tables, the page structure and the lists:
    // counts and lengths that run past the end, or values out of range.
    auto with = [&](int version, std::vector<NativeRecord> records) {
        NativeFileSpec s = base();
        s.major = uint16_t(version / 100);
        s.minor = uint16_t(version % 100);
        for (NativeRecord& r : records) s.records.push_back(std::move(r));
        return BuildNativeFile(s);
    };
    const std::vector<uint32_t> shortRead = {kTextNativeShortRead};
    cases.push_back({"character styles past the end", with(315, {{3, 0xFFFF, std::string(524, 'a')}}), shortRead});
    cases.push_back({"paragraph style cut short", with(313, {{5, 1, std::string(100, 'a')}}), shortRead});
    cases.push_back({"tab stops past the end", with(315, {{6, 1, NativeBytes(false).U16(0x7FFF).U16(0).U32(0).Bytes()}}),
                     shortRead});
    cases.push_back({"tab lists past the end", with(315, {{6, 0xFFFF, std::string(8, '\0')}}), shortRead});
    cases.push_back({"numbering past the end", with(305, {{7, 500, std::string(58, '\0')}}), shortRead});
    cases.push_back({"list style count overflows", with(315, {{44, 0, NativeBytes(false).U32(0xFFFFFFFF).Bytes()}}),
                     shortRead});
    cases.push_back({"list styles past the end", with(315, {{44, 0, NativeBytes(false).U32(2).Raw(std::string(752, 'a')).Bytes()}}),
                     shortRead});
    {
        // A section with five frame sets, and one whose guides run past the end.
        std::string section(54, '\0');
        section[24] = 5;
        cases.push_back({"section with five frame sets", with(315, {{10, 1, section}}), shortRead});
        section[24] = 1;
        std::string set = NativeBytes(false).U32(0).U16(0).U16(0x7FFF).U16(0).U16(0).Bytes();
        cases.push_back({"frame-set guides past the end", with(315, {{10, 1, section + set}}), shortRead});
        section[24] = char(0xFF);
        section[25] = char(0xFF);
        cases.push_back({"section with a negative set count", with(315, {{10, 1, section}}), shortRead});
    }
    cases.push_back({"page table past the end", with(315, {{11, 0xFFFF, std::string(28, '\0')}}), shortRead});
    cases.push_back({"old page guides past the end",
                     with(305, {{11, 1, NativeBytes(false).U32(0).U16(0).U16(0x7FFF).U16(0).U16(0).Bytes()}}), shortRead});
    cases.push_back({"old note list past the end", with(305, {{20, 0xFFFF, std::string(22, '\0')}}), shortRead});
    cases.push_back({"colour list past the end", with(315, {{31, 0xFFFF, std::string(49, '\0')}}), shortRead});
    {
        const uint8_t switches[3] = {0, 0, 0};
        const int32_t settings[9] = {};
        std::string tracking = NativeChangeTracking(switches, settings, {}, false);
        std::string huge = tracking;
        huge[39] = huge[40] = huge[41] = huge[42] = char(0xFF);
        cases.push_back({"revision count overflows", with(315, {{45, 0, huge}}), shortRead});
        NativeRevision odd;
        odd.type = 12;
        odd.payload = true;
        cases.push_back({"revision of an unknown type with a payload",
                         with(315, {{45, 0, NativeChangeTracking(switches, settings, {odd}, false) + std::string(8, '\0')}}),
                         shortRead});
    }
    {
        // Objects and tables: nesting without end, unknown types, cells and
        // rows beyond the limits, texts past the end.
        auto body = [](std::vector<uint16_t> text, uint16_t flags, std::vector<std::string> objects) {
            NativeParagraph p;
            p.flags = flags;
            p.text = std::move(text);
            p.objects = std::move(objects);
            return NativeBodyText({p}, 315, false, false, false, 0);
        };
        const std::vector<uint16_t> item = {2, 0, 0, 0, 2};
        auto object = [](uint16_t type) {
            InlineObject o;
            memset(&o, 0, sizeof o);
            o.type = type;
            o.flags = 0x4000;
            return o;
        };
        // A frame whose story holds an object that points back at the frame.
        FrameObject frame;
        memset(static_cast<void*>(&frame), 0, sizeof frame);
        frame.type = 1;
        frame.flags = 0x4000;
        auto loop = [&](uint32_t at) {
            NativeObjectParts parts;
            parts.story = body(item, 1, {NativeIndirectObject(at, false)});
            return NativeObjectRecord(&frame, 315, false, parts).substr(1);
        };
        NativeFileSpec probe = base();
        probe.records.push_back({29, 0, loop(0)});
        probe.records.push_back({4, 0, ""});
        uint32_t at = uint32_t(BuildNativeFile(probe).size() - loop(0).size());
        cases.push_back({"objects nested without end",
                         with(315, {{29, 0, loop(at)}, {4, 0, body(item, 1, {NativeIndirectObject(at, false)})}}),
                         shortRead});
        InlineObject twelve = object(12);
        cases.push_back({"object of type 12", with(315, {{4, 0, body(item, 1, {NativeObjectRecord(&twelve, 315, false, {})})}}),
                         shortRead});
        // Tables: a 3.10 cell holding a nested table, too many rows, too many cells.
        TableCell cell;
        memset(&cell, 0, sizeof cell);
        cell.flags = 2;
        TableRow row;
        memset(&row, 0, sizeof row);
        row.cells = &cell;
        row.cellCount = 1;
        Table table;
        memset(&table, 0, sizeof table);
        table.rowCount = 1;
        table.rows = &row;
        TableObject tableObject;
        memset(static_cast<void*>(&tableObject), 0, sizeof tableObject);
        tableObject.type = 2;
        tableObject.flags = 0x4000;
        auto tableBody = [&](const Table& t, const std::string& tail) {
            NativeObjectParts parts;
            parts.table = NativeTable(&t, 315, false, {}) + tail;
            return body(item, 1, {NativeObjectRecord(&tableObject, 315, false, parts)});
        };
        cases.push_back({"table cell holding a nested table", with(315, {{4, 0, tableBody(table, "")}}), {16157}});
        Table many = table;
        many.rowCount = 20000;
        std::vector<TableRow> rows(20000, row);
        many.rows = rows.data();
        cell.flags = 0;
        cases.push_back({"table of 20000 rows", with(315, {{4, 0, tableBody(many, "")}}), shortRead});
        TableRow wide = row;
        wide.cellCount = 300;
        Table wideTable = table;
        wideTable.rows = &wide;
        std::vector<TableCell> wideCells(300, cell);
        wide.cells = wideCells.data();
        cases.push_back({"row of 300 cells", with(315, {{4, 0, tableBody(wideTable, "")}}), shortRead});
        InlineGroupObject group;
        memset(static_cast<void*>(&group), 0, sizeof group);
        group.type = 7;
        group.flags = 0x4000;
        NativeObjectParts children;
        children.children.resize(1);
        std::string groupRecord = NativeObjectRecord(&group, 315, false, children);
        groupRecord[size_t(1 + 106 + 8)] = char(0xFF);  // child count -1
        groupRecord[size_t(1 + 106 + 9)] = char(0xFF);
        cases.push_back({"group with a negative child count", with(315, {{4, 0, body(item, 1, {groupRecord})}}), shortRead});
        {
            // Files before 3.10 nest tables in cells: 200 levels of them.
            TableCell holder;
            memset(&holder, 0, sizeof holder);
            holder.flags = 2;
            TableRow one;
            memset(&one, 0, sizeof one);
            one.cells = &holder;
            one.cellCount = 1;
            Table level;
            memset(&level, 0, sizeof level);
            level.rowCount = 1;
            level.rows = &one;
            std::string nested = NativeTable(&table, 305, false, {});  // the innermost, empty cell
            for (int i = 0; i < 200; ++i) nested = NativeTable(&level, 305, false, {nested});
            NativeObjectParts parts;
            parts.table = nested;
            NativeParagraph p;
            p.flags = 1;
            p.text = item;
            p.objects = {NativeObjectRecord(&tableObject, 305, false, parts)};
            cases.push_back({"tables nested in cells without end",
                             with(305, {{4, 0, NativeBodyText({p}, 305, false, false, false, 0)}}), shortRead});
        }
        CheckBoxObject box;
        memset(static_cast<void*>(&box), 0, sizeof box);
        box.type = 10;
        box.flags = 0x4000;
        NativeObjectParts label;
        label.text = std::wstring(40, L'x');
        std::string boxRecord = NativeObjectRecord(&box, 315, false, label);
        boxRecord.resize(boxRecord.size() - 60);
        cases.push_back({"check-box label past the end", with(315, {{4, 0, body(item, 1, {boxRecord})}}), shortRead});
    }
    cases.push_back({"string count overflows", with(315, {{19, 0, NativeBytes(false).U32(0).U32(0xFFFFFFF0).Bytes()}}),
                     shortRead});
    cases.push_back({"old string entry past the end",
                     with(305, {{19, 0, NativeBytes(false).U16(0).U16(1).U16(1).U16(0xFFFF).U16(0).Bytes()}}), shortRead});
    cases.push_back({"summary cut short", with(315, {{23, 1112, std::string(100, 'a')}}), shortRead});
    cases.push_back({"author count overflows", with(315, {{47, 0, NativeBytes(false).U32(0x40000000).Bytes()}}), shortRead});
    cases.push_back({"author name past the end", with(315, {{47, 0, NativeBytes(false).U32(1).U32(0x7FFFFFFF).Bytes()}}),
                     shortRead});
    cases.push_back({"merge text past the end",
                     with(318, {{48, 16, NativeMergeSettings(0, 0, {L"", L"ab"}, 317, false).substr(0, 8) +
                                             NativeBytes(false).U16(0xFFFF).Bytes() + std::string(6, '\0')}}),
                     shortRead});
    // The stored-data records: counts, lengths and sizes past the end.
    auto words = [](std::initializer_list<uint16_t> values) {
        NativeBytes b(false);
        for (uint16_t v : values) b.U16(v);
        return b.Bytes();
    };
    cases.push_back({"page formats past the end", with(315, {{12, 0xFFFF, std::string(94, '\0')}}), shortRead});
    cases.push_back({"old page formats past the end", with(305, {{12, 3, std::string(70, '\0')}}), shortRead});
    cases.push_back({"hyperlinks past the end", with(315, {{34, 2, std::string(1064 + 1000, 'a')}}), shortRead});
    cases.push_back({"old hyperlinks past the end", with(305, {{34, 0x7FFF, std::string(534, 'a')}}), shortRead});
    cases.push_back({"named objects past the end", with(315, {{43, 0xFFFF, std::string(12, '\0')}}), shortRead});
    cases.push_back({"fax lengths past the end", with(315, {{32, 0, words({0, 0x7FFF, 1, 1})}}), shortRead});
    cases.push_back({"fax texts past the end", with(315, {{32, 0, words({0, 1, 0xFFFF, 0xFFFF, 0x41})}}), shortRead});
    cases.push_back({"fax record cut short", with(315, {{32, 0, words({0})}}), shortRead});
    cases.push_back({"background name past the end", with(315, {{37, 0, words({0xFFFF, 0x41})}}), shortRead});
    cases.push_back({"background data past the end", with(315, {{37, 0, words({0, 0, 0, 0xFFFF}) + "ab"}}),
                     shortRead});
    cases.push_back({"data-source path past the end", with(315, {{9, 0xFFFF, words({1, 0, 0x41})}}), shortRead});
    cases.push_back({"data source cut short", with(305, {{9, 3, words({1})}}), shortRead});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gMessages.clear();
        DocPtr doc;
        DWORD start = GetTickCount();
        EXPECT_EQ(Load(c.bytes, &doc), 0);
        EXPECT_LT(GetTickCount() - start, 2000u);
        EXPECT_EQ(gMessages, c.messages);
    }
    // A printer name longer than the file is reported but never fails the load.
    NativeFileSpec s = base();
    s.records.push_back({15, 0xFFFF, "ab"});
    gMessages.clear();
    DocPtr doc;
    EXPECT_EQ(Load(BuildNativeFile(s), &doc), 1);
    EXPECT_EQ(gMessages, shortRead);
}

TEST_F(NativeLoad, ReadOnlyFileStaysOpenWithTheDocument) {
    NativeFileSpec recipe;
    recipe.records.push_back({17, 2, NativeBytes(false).U16(5).Bytes()});
    std::string bytes = BuildNativeFile(recipe);
    DocPtr doc;
    ASSERT_EQ(Load(bytes, &doc, 0, 0), 1);
    EXPECT_EQ(doc->openFile, nullptr);  // writable: closed after reading
    std::wstring path = scratch.File(L"doc.qld");
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    doc.reset(NewDocument(nullptr, 0));
    wchar_t buffer[261];
    wcscpy(buffer, path.c_str());
    ASSERT_EQ(LoadDocumentByType(doc.get(), buffer, 7, 0), 1);  // content wins over the text code
    EXPECT_EQ(doc->readOnly, 1);
    ASSERT_NE(doc->openFile, nullptr);
    FileClose(doc->openFile);
    doc->openFile = nullptr;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

std::string ProtectedFile(uint8_t kind, const wchar_t* open, const wchar_t* modify, uint16_t minor, bool swapped) {
    NativeFileSpec recipe;
    recipe.minor = minor;
    recipe.swapped = swapped;
    recipe.records.push_back({17, 2, NativeBytes(swapped).U16(9).Bytes()});
    recipe.records.push_back({38, 0, NativeProtectionRecord(kind, open, modify, 300 + minor, swapped)});
    return BuildNativeFile(recipe);
}

bool Contains(const void* data, size_t size, const wchar_t* text) {
    size_t n = wcslen(text) * 2;
    const char* d = static_cast<const char*>(data);
    for (size_t i = 0; i + n <= size; ++i)
        if (memcmp(d + i, text, n) == 0) return true;
    return false;
}

TEST_F(NativeLoad, PasswordsGrantAccessOrRefuse) {
    struct Case {
        const char* what;
        uint8_t kind;
        const wchar_t* open;
        const wchar_t* modify;
        uint16_t minor;
        bool swapped;
        int32_t asCopy;
        const wchar_t* answer;
        int32_t result;
        uint16_t access;  // granted bits after the load
        int prompts;
    };
    const Case cases[] = {
        {"open password, right", 0, L"Secret", nullptr, 15, false, 0, L"Secret", 1, kAccessFull, 1},
        {"open password, other case", 0, L"Secret", nullptr, 15, false, 0, L"secret", 0, 0, 1},
        {"open password, cancelled", 0, L"Secret", nullptr, 15, false, 0, nullptr, 0, 0, 1},
        {"scrambled, 8-bit", 1, L"Old", nullptr, 9, false, 0, L"Old", 1, kAccessFull, 1},
        {"scrambled, swapped", 1, L"Tausch", nullptr, 19, true, 0, L"Tausch", 1, kAccessFull, 1},
        {"change password, no window", 1, nullptr, L"Change", 15, false, 0, L"guess", 1, kAccessRead, 0},
        {"both, the open one", 0, L"Open", L"Change", 15, false, 0, L"Open", 1, kAccessRead, 1},
        {"both, the change one", 0, L"Open", L"Change", 15, false, 0, L"Change", 1, kAccessFull, 1},
        {"change password, as a copy", 0, nullptr, L"Change", 15, false, 1, nullptr, 1, kAccessFull, 0},
        {"15 characters count", 0, L"123456789012345", nullptr, 15, false, 0, L"1234567890123456", 1, kAccessFull, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gMessages.clear();
        gPrompts = 0;
        gAnswer = c.answer;
        DocPtr doc;
        EXPECT_EQ(Load(ProtectedFile(c.kind, c.open, c.modify, c.minor, c.swapped), &doc, 0, c.asCopy), c.result);
        EXPECT_EQ(gPrompts, c.prompts);
        DocumentProtection* p = GetDocumentProtection(doc.get());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->access & (kAccessRead | kAccessFull), c.access);
        // Read access only leaves the document write-protected.
        if (c.result) {
            EXPECT_EQ(doc->readOnly != 0, !(c.access & kAccessFull));
        }
        EXPECT_EQ(gMessages, c.result ? std::vector<uint32_t>{} : std::vector<uint32_t>{kTextPasswordRefused});
        // The passwords are nowhere in the protection record.
        if (c.open) {
            EXPECT_FALSE(Contains(p, sizeof *p, c.open));
        }
        if (c.modify) {
            EXPECT_FALSE(Contains(p, sizeof *p, c.modify));
        }
    }
}

TEST(NativeByteSwap, TextStreamNumbersAreFixedWhereTheRecordsStand) {
    // "ab", a format instruction, a date field record (subtype 2), "c".
    const wchar_t plain[] = {L'a', L'b', 1, 0, 0x1234, 0x5678, 3, 4, 2, 0x0102, 0x0304, 0x0506, 0x0708,
                             255, 4, 3, L'c', 0};
    wchar_t text[sizeof plain / sizeof plain[0]];
    memcpy(text, plain, sizeof plain);
    auto swap = [](wchar_t u) { return wchar_t(uint16_t((uint16_t(u) >> 8) | (uint16_t(u) << 8))); };
    // The swapped form as a swapped file stores it.
    text[4] = swap(text[4]);
    text[5] = swap(text[5]);
    text[7] = swap(text[7]);
    text[9] = swap(text[9]);
    text[10] = swap(text[10]);
    // The dword of units 11 and 12 with its four bytes reversed.
    wchar_t low = text[11], high = text[12];
    text[11] = swap(high);
    text[12] = swap(low);
    text[14] = swap(text[14]);
    SwapTextStreamNumbers(text, int32_t(sizeof text / sizeof text[0]));
    EXPECT_EQ(memcmp(text, plain, sizeof plain), 0);

    // A field count running past the text stops the walk.
    wchar_t cut[] = {3, swap(200), 2, 0};
    SwapTextStreamNumbers(cut, 4);
    EXPECT_EQ(cut[1], 200);
}

}  // namespace

namespace {

TEST(NativeOpenable, LockedOrPasswordProtectedFilesAreNamed) {
    ScratchFolder scratch;
    auto write = [&](const wchar_t* name, const std::string& bytes) {
        std::wstring path = scratch.File(name);
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
        CloseHandle(f);
        return path;
    };
    auto file = [](uint16_t kind, uint16_t minor, const wchar_t* open, uint8_t scramble) {
        NativeFileSpec recipe;
        recipe.kind = kind;
        recipe.minor = minor;
        recipe.records.push_back({17, 2, NativeBytes(false).U16(1).Bytes()});
        recipe.records.push_back({38, 0, NativeProtectionRecord(scramble, open, L"x", 300 + minor, false)});
        return BuildNativeFile(recipe);
    };
    EXPECT_EQ(CheckDocumentOpenable(write(L"a.qld", file(14, 15, L"pw", 0)).c_str(), false), kTextNeedsPassword);
    EXPECT_EQ(CheckDocumentOpenable(write(L"b.qld", file(15, 9, L"pw", 1)).c_str(), false), kTextNeedsPassword);
    EXPECT_EQ(CheckDocumentOpenable(write(L"c.qld", file(15, 15, nullptr, 0)).c_str(), false), 0u);
    EXPECT_EQ(CheckDocumentOpenable(write(L"d.qld", file(0, 15, L"pw", 0)).c_str(), false), 0u);  // kind 0 isn't checked
    // Another program holds the file and lets others only read it.
    std::wstring locked = write(L"e.qld", file(14, 15, nullptr, 0));
    HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CheckDocumentOpenable(locked.c_str(), false), kTextFileLocked);
    CloseHandle(holder);
    EXPECT_EQ(CheckDocumentOpenable(scratch.File(L"missing.qld").c_str(), false), 0u);
    // A directory that runs past the end ends the check quietly.
    NativeFileSpec damaged;
    damaged.kind = 14;
    damaged.countOverride = 0xFFFF;
    EXPECT_EQ(CheckDocumentOpenable(write(L"f.qld", BuildNativeFile(damaged)).c_str(), false), 0u);
}

}  // namespace

namespace {

TEST_F(NativeLoad, TimesAndLastEditor) {
    for (int minor : {14, 15}) {
        SCOPED_TRACE(minor);
        NativeBytes r(false);
        r.U32(1000000).U32(2000000);
        std::string names;
        for (const wchar_t* name : {L"Brandt", L"Ilse"}) {
            std::string t(minor >= 15 ? 128 : 64, '\0');
            for (int i = 0; name[i]; ++i) t[size_t(minor >= 15 ? 2 * i : i)] = char(name[i]);
            names += t;
        }
        NativeFileSpec recipe;
        recipe.minor = uint16_t(minor);
        recipe.records.push_back({17, 2, NativeBytes(false).U16(1).Bytes()});
        recipe.records.push_back({39, 0, r.Raw(names).Bytes()});
        DocPtr doc;
        ASSERT_EQ(Load(BuildNativeFile(recipe), &doc, 0, 0), 1);
        EXPECT_EQ(doc->modificationTime, 1000000);
        EXPECT_EQ(doc->otherTime, 2000000);
        ASSERT_NE(doc->statisticsTexts[0], nullptr);
        EXPECT_STREQ(doc->statisticsTexts[0], L"Brandt");
        EXPECT_STREQ(doc->statisticsTexts[1], L"Ilse");
        // The user fields and the document's properties show them.
        EXPECT_STREQ(doc->userFirstNames, L"Ilse");
        EXPECT_STREQ(doc->userLastName, L"Brandt");
        // Loaded as a copy, the document carries the time of loading.
        ASSERT_EQ(Load(BuildNativeFile(recipe), &doc, 0, 1), 1);
        EXPECT_NE(doc->modificationTime, 1000000);
        EXPECT_EQ(doc->modificationTime, doc->creationTime);
        // A record cut short still succeeds and leaves the names empty.
        recipe.records[1].bytes = NativeBytes(false).U32(5).Bytes();
        ASSERT_EQ(Load(BuildNativeFile(recipe), &doc, 0, 0), 1);
        EXPECT_STREQ(doc->statisticsTexts[1], L"");
    }
}

}  // namespace
