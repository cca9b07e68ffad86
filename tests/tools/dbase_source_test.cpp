// dBASE sources: display texts under two locales, broken tables, write-back
// and delete marks, record set 2 with selection files, new tables, the open
// by source type and the search of fallback folders.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/file_layer.h"
#include "base/memory.h"
#include "dbase_builder.h"
#include "merge_test_support.h"
#include "services/application_record.h"
#include "tests/support/field_fixtures.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "datasources/data_source.h"
#include "datasources/dbase_source.h"
#include "datasources/merge_values.h"

namespace {

using Texts = std::vector<std::wstring>;

// The buffer has one place more than the maximum for the terminator, and returning through c_str
// cuts the string there. The key may be a field name or a zero-based index.
std::wstring FieldText(DataSource* source, DataFieldKey field, int maximum = 1023) {
    std::wstring buffer(size_t(maximum) + 1, L'\0');
    GetDataFieldText(source, field, buffer.data(), maximum);
    return buffer.c_str();
}

bool AnyFileOpen(const std::wstring& path) {
    for (FileObject* f = FirstOpenFile(); f; f = f->next)
        if (_wcsicmp(f->path, path.c_str()) == 0) return true;
    return false;
}

// The first record has a good value in each field, the second has empty or zero ones and a memo,
// and the third has values that do not fit their types. The expected texts in the tests depend on
// this order.
TestTable AddressTable() {
    TestTable t;
    t.version = 0x83;
    t.language = 0x01;  // code page 437: DOS text
    t.fields = {{"NAME", 'C', 12}, {"BORN", 'D', 8}, {"BALANCE", 'N', 20, 2}, {"ACTIVE", 'L', 1}, {"NOTES", 'M', 10}};
    t.Add({"M\x81ller", "20040305", "-1234567.50", "Y", "1"});
    t.Add({"", "", "0", "N", "4"});
    t.Add({"Zed", "NotAYear", "1e308", "?", "9"});  // memo block 9 lies past the memo file
    return t;
}

// The first memo fills blocks 1 to 3 with its 1200 characters and two end marks, so block 4 is the
// next one free. It is also longer than the 999 characters that a memo shows.
std::string AddressMemos() {
    return Dbase3Memo({{1, std::string(1200, 'x')}, {4, "a\x8D\nb\r\nc"}});
}

// Puts a table and its memo file side by side under the same base name. An empty memo text writes
// no file, which the case without a memo file relies on. The object owns the folder, so it must
// outlive the sources opened from its path.
struct TableFiles {
    explicit TableFiles(const TestTable& table, const std::string& memo = "", const wchar_t* memoExtension = L".dbt") {
        path = folder.File(L"table.dbf");
        WriteBytes(path, table.Bytes());
        if (!memo.empty()) WriteBytes(folder.File((std::wstring(L"table") + memoExtension).c_str()), memo);
    }
    ScratchFolder folder;
    std::wstring path;
};

}  // namespace

TEST(DbaseSource, ValuesShowInTheLocalesForm) {
    BuiltLanguageScope language;
    ASSERT_TRUE(language.loaded);
    TableFiles files(AddressTable(), AddressMemos());
    struct Case {
        int record;
        // Names are found whatever their case: born below reaches the field BORN.
        const wchar_t* field;
        const wchar_t* german;
        const wchar_t* us;
    } cases[] = {
        {1, L"NAME", L"M\u00FCller", L"M\u00FCller"},
        {1, L"born", L"05.03.2004", L"3/5/2004"},
        {1, L"BALANCE", L"-1.234.567,50", L"-1,234,567.50"},
        {1, L"ACTIVE", L"Yes", L"Yes"},
        {2, L"BORN", L" ", L" "},  // no date: a single blank
        {2, L"BALANCE", L"0,00", L"0.00"},
        {2, L"ACTIVE", L"No", L"No"},
        {2, L"NOTES", L"a\nb\nc", L"a\nb\nc"},  // 0x8D before LF and every CR go
        {3, L"BORN", L" ", L" "},               // not a date
        {3, L"ACTIVE", L"No", L"No"},
        {3, L"NOTES", L"", L""},  // a block past the memo file: no memo
    };
    for (char locale : {'G', 'U'}) {
        MergeLocaleScope scope(locale);
        DataSource* source = OpenDataSource(files.path.c_str(), kSourceDbase);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->sourceType, kSourceDbaseOem);  // the table's code page decides
        for (const Case& c : cases) {
            ASSERT_EQ(GoToDataRecord(source, kRecordsAll), 1);
            for (int k = 1; k < c.record; ++k) ASSERT_EQ(NextDataRecord(source), 1);
            EXPECT_EQ(FieldText(source, c.field), locale == 'G' ? c.german : c.us) << c.record << " " << c.field;
        }
        CloseDataSource(source);
    }
}

TEST(DbaseSource, RawFormsAndWidths) {
    BuiltLanguageScope language;
    MergeLocaleScope scope('U');
    TableFiles files(AddressTable(), AddressMemos());
    DataSource* source = OpenDataSource(files.path.c_str(), kSourceDbaseOem);
    ASSERT_NE(source, nullptr);
    struct Walked {
        std::vector<std::wstring> texts, values;
        std::vector<int> kinds;
    } walked;
    // The last argument 1 asks for the record's values; the second walk below passes 0 and gets
    // the field names instead. No move comes first, so these are the values of record 1.
    ForEachDataField(
        source,
        [](void* c, int, const wchar_t* text, int, const DataField* value) {
            auto* w = static_cast<Walked*>(c);
            w->texts.emplace_back(text);
            w->values.emplace_back(value ? GetMergeFieldText(value, kMergeTextValue) : L"(none)");
            w->kinds.push_back(value ? value->kind : -1);
            return 1;
        },
        &walked, 1);
    ASSERT_EQ(walked.texts.size(), 5u);
    EXPECT_EQ(walked.values[1], L"05.03.2004");  // a date's raw form is the same in every locale
    EXPECT_EQ(walked.kinds, (std::vector<int>{kDataText, kDataDate, kDataNumber, kDataLogical, kDataText}));
    EXPECT_EQ(walked.texts[4], std::wstring(999, L'x'));  // a memo shows its first 999 characters
    // Field names with their kinds + 1.
    std::vector<int> nameKinds;
    ForEachDataField(
        source, [](void* c, int, const wchar_t*, int kind, const DataField*) { static_cast<std::vector<int>*>(c)->push_back(kind); return 1; },
        &nameKinds, 0);
    EXPECT_EQ(nameKinds, (std::vector<int>{2, 1, 7, 6, 2}));
    // The widths count the terminator: 12 + 1 for NAME and 999 + 1 for the memo. BALANCE has 35,
    // which is why the huge number below is asked for with a maximum of 34.
    const int widths[] = {13, 20, 35, 20, 1000};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GetSourceFieldWidth(source, i), widths[i]);
    EXPECT_EQ(GetSourceFieldWidth(source, L"nothing"), 0);
    // The empty date's raw form is empty.
    ASSERT_EQ(NextDataRecord(source), 1);
    // Starts as null so that the check below proves the call made a value. The caller frees it,
    // after the last text has been read from it.
    DataField* value = nullptr;
    GetDataFieldValue(source, L"BORN", &value, 20);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(GetMergeFieldText(value, kMergeTextValue), L"");
    EXPECT_EQ(GetMergeFieldText(value, 7), nullptr);
    FreeMem(value);
    // A huge number gives a defined text no wider than the field's width.
    ASSERT_EQ(NextDataRecord(source), 1);
    // 1e308 has 309 digits before the decimal point, and more characters with separators, so the
    // text has to be cut at 34.
    const std::wstring huge = FieldText(source, L"BALANCE", 34);
    EXPECT_EQ(huge.size(), 34u);
    EXPECT_EQ(huge.substr(0, 6), L"1,000,");
    CloseDataSource(source);
}

// Broken tables: refused, or read with a defined result.
TEST(DbaseSource, BrokenTablesAreRefusedOrReadDefined) {
    BuiltLanguageScope language;
    MergeLocaleScope scope('G');
    struct Case {
        const char* what;
        TestTable table;
        int fields;   // -1: refused
        int records;
    };
    std::vector<Case> cases;
    // A sound table of 168 bytes: a header of 32 + 3 * 32 + 1 = 129, two records of 1 + 4 + 6 + 8
    // = 19 and the end mark. The cases below start from these numbers.
    auto base = [] {
        TestTable t;
        t.fields = {{"A", 'C', 4}, {"B", 'N', 6, 1}, {"C", 'D', 8}};
        t.Add({"one", "1.5", "20000101"});
        t.Add({"two", "2.5", "20000102"});
        return t;
    };
    {
        TestTable t = base();
        t.recordLengthOverride = 0;
        cases.push_back({"record length 0", t, -1, 0});
    }
    {
        TestTable t = base();
        t.recordLengthOverride = 10;  // the fields need 19
        cases.push_back({"record length below the fields", t, -1, 0});
    }
    {
        TestTable t = base();
        // 65 bytes leave room for the descriptor of A and one byte more, so one field is read. The
        // two records are those of the header's count, which is unchanged.
        t.headerLengthOverride = 32 + 32 + 1;  // two descriptors lie past the header
        cases.push_back({"descriptors past the header", t, 1, 2});
    }
    {
        TestTable t = base();
        t.headerLengthOverride = 5000;
        cases.push_back({"header past the file", t, -1, 0});
    }
    {
        TestTable t = base();
        // Behind the header lie 39 bytes, which hold two records of 19 and the end mark, so the
        // count has to come out as 2.
        t.countOverride = 1000000;
        cases.push_back({"count above the records present", t, 3, 2});
    }
    {
        TestTable t = base();
        t.version = 0x7F;
        cases.push_back({"unknown version", t, -1, 0});
    }
    {
        TestTable t = base();
        // Without fields a record would be its delete mark alone, so the 19-byte records made by
        // base have to go too.
        t.fields.clear();
        t.records.clear();
        cases.push_back({"no fields", t, -1, 0});
    }
    for (const Case& c : cases) {
        TableFiles files(c.table);
        DbaseTable* table = OpenDbaseTable(files.path.c_str(), false);
        if (c.fields < 0) {
            EXPECT_EQ(table, nullptr) << c.what;
            EXPECT_EQ(GetDbaseStatus(), kDbaseStatusNoTable) << c.what;
            continue;
        }
        ASSERT_NE(table, nullptr) << c.what;
        EXPECT_EQ(table->fieldCount, c.fields) << c.what;
        EXPECT_EQ(DbaseRecordCount(table), c.records) << c.what;
        CloseDbaseTable(table);
        // Walking every record of the source stays inside the file.
        DataSource* source = OpenDataSource(files.path.c_str(), kSourceDbase);
        ASSERT_NE(source, nullptr) << c.what;
        for (int r = 1; r <= source->recordCount; ++r) WalkTexts(source, r);
        CloseDataSource(source);
    }
}

TEST(DbaseSource, BrokenMemosReadAsEmpty) {
    BuiltLanguageScope language;
    TestTable t;
    t.version = 0x8B;
    t.fields = {{"N", 'C', 3}, {"M", 'M', 10}};
    t.Add({"a", "1"});
    t.Add({"b", "2"});
    // 1x begins with the number of a block that exists, so the empty text expected for it shows
    // that the whole field has to be a number.
    t.Add({"c", "1x"});  // not a block number
    struct Case {
        const char* what;
        std::string memo;
        // Expected memo texts of records 1 to 3. For block size 0 the memos do lie at 512 and
        // 1024, but the header's 0 gives no way to place them. With block 1 alone the file ends at
        // 1024, exactly where block 2 would begin.
        Texts memos;
    } cases[] = {
        {"block size 0", Dbase4Memo(0, {{1, "one"}, {2, "two"}}), {L"", L"", L""}},
        {"sound", Dbase4Memo(512, {{1, "one"}, {2, "two\r\n"}}), {L"one", L"two\n", L""}},
        {"block past the file", Dbase4Memo(512, {{1, "one"}}), {L"one", L"", L""}},
        {"no memo file", "", {L"", L"", L""}},
    };
    for (const Case& c : cases) {
        TableFiles files(t, c.memo);
        DataSource* source = OpenDataSource(files.path.c_str(), kSourceDbase);
        ASSERT_NE(source, nullptr) << c.what;
        for (int r = 1; r <= 3; ++r) {
            const Texts walked = WalkTexts(source, r);
            EXPECT_EQ(walked[0], std::wstring(1, wchar_t(L'a' + r - 1))) << c.what;
            EXPECT_EQ(walked[1], c.memos[size_t(r - 1)]) << c.what << " " << r;
        }
        CloseDataSource(source);
    }
    // A block length past the memo file reads what is there.
    std::string memo = Dbase4Memo(512, {{1, "tail"}});
    // Block 1 starts at 512 and its length field 4 bytes later. The two low bytes turn the true
    // length of 12 into 0xFFF0, which is 65520.
    memo[512 + 4] = char(0xF0);
    memo[512 + 5] = char(0xFF);
    // Cuts the file right behind the four letters, so that no filling zeros follow them and the
    // claimed length runs past the end.
    memo.resize(512 + 8 + 4);
    TableFiles files(t, memo);
    DataSource* source = OpenDataSource(files.path.c_str(), kSourceDbase);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(WalkTexts(source, 1)[1], L"tail");
    CloseDataSource(source);
}

TEST(DbaseSource, WriteBackDeleteMarksAndReadOnlyTables) {
    TableFiles files(AddressTable(), AddressMemos());
    DbaseTable* table = OpenDbaseTable(files.path.c_str(), true);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(GetDbaseStatus(), kDbaseStatusNoIndex);  // usable without a production index
    ASSERT_EQ(DbaseGoTo(table, 2), 1);
    // The buffer holds the field in its memory form, text for a C field and a double for an N
    // field. The new text must fit NAME's 12 characters.
    std::strcpy(reinterpret_cast<char*>(DbaseValueBuffer(table, 0)), "Meier");
    {
        const double amount = 12.25;
        std::memcpy(DbaseValueBuffer(table, 2), &amount, sizeof amount);
    }
    // A write into the buffers goes past the table's functions, so the flag has to be set by hand
    // before the record is left.
    table->changed = true;
    DbaseMarkDeleted(table, true);
    ASSERT_EQ(DbaseNext(table), 1);  // a move writes the change back
    EXPECT_EQ(DbaseNext(table), 0);  // past the end: the table stays where it was
    EXPECT_EQ(GetDbaseStatus(), kDbaseStatusEnd);
    EXPECT_EQ(DbaseRecordNumber(table), 3);
    EXPECT_EQ(CloseDbaseTable(table), 1);
    EXPECT_FALSE(AnyFileOpen(files.path));

    DataSource* source = OpenDataSource(files.path.c_str(), kSourceDbaseOem);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(GoToDataRecord(source, kRecordsAll), 1);
    // The results here show a count of deleted records passed from the current position: 0 on
    // record 1, which is not deleted, and 1 on record 2, after which the source stands on 3.
    // NextDataRecord itself does land on the deleted record.
    EXPECT_EQ(CountDataRecords(source), 0);
    ASSERT_EQ(NextDataRecord(source), 1);
    MergeLocaleScope scope('U');
    EXPECT_EQ(FieldText(source, 0), L"Meier");
    EXPECT_EQ(FieldText(source, 2), L"12.25");
    EXPECT_EQ(CountDataRecords(source), 1);  // the deleted record is stepped over
    EXPECT_EQ(source->currentRecord, 3);
    EXPECT_EQ(FieldText(source, 0), L"Zed");
    CloseDataSource(source);

    // A table that cannot be written reports it and is closed all the same.
    ASSERT_TRUE(SetFileAttributesW(files.path.c_str(), FILE_ATTRIBUTE_READONLY));
    table = OpenDbaseTable(files.path.c_str(), false);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(DbaseGoTo(table, 1), 1);
    // No value differs, but the flag alone makes closing try to write, which the read-only
    // attribute prevents.
    table->changed = true;
    EXPECT_EQ(CloseDbaseTable(table), 0);
    EXPECT_EQ(GetDbaseStatus(), kDbaseStatusWriteFailed);
    EXPECT_FALSE(AnyFileOpen(files.path));
    // Windows does not delete a file with the read-only attribute, so the attribute goes before
    // the scratch folder does.
    SetFileAttributesW(files.path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(DbaseSource, SelectedRecordsComeFromTheUsersSelectionFile) {
    // The table's extension is replaced with .sel, and a user name other than qlv is put before
    // it. Just the part after the last backslash is searched for an extension, so the dot in
    // my.data is left alone.
    struct PathCase {
        const wchar_t* path;
        const wchar_t* user;
        const wchar_t* selection;
    } paths[] = {
        {L"C:\\data\\addresses.dbf", L"qlv", L"C:\\data\\addresses.sel"},
        {L"C:\\data\\addresses.dbf", L"anna", L"C:\\data\\addresses.anna.sel"},
        {L"C:\\my.data\\list", L"qlv", L"C:\\my.data\\list.sel"},
        {L"list.dbf", L"qlv", L"list.sel"},
    };
    for (const PathCase& c : paths) {
        wchar_t out[261];
        ASSERT_EQ(MakeSelectionFilePath(c.path, c.user, out), 1);
        EXPECT_STREQ(out, c.selection);
    }
    TestTable t;
    t.fields = {{"N", 'C', 2}};
    // The texts equal the record numbers, so what is read below tells which records were visited.
    // Record 4 is deleted.
    for (const char* n : {"1", "2", "3", "4", "5"}) t.Add({n}, std::string(n) == "4");
    TableFiles files(t);
    // The user name is global and picks the selection file, so it is set before the open and
    // emptied at the end for the tests that follow.
    wcscpy(App().userName, L"qlv");
    DataSource* source = OpenDataSource(files.path.c_str(), kSourceDbase);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(GoToDataRecord(source, kRecordsSelected), 0);  // no selection file
    CloseDataSource(source);
    // Record 1 and 3 selected, 2 not; 4 and 5 lie past the file's end.
    ASSERT_TRUE(WriteBytes(files.folder.File(L"table.sel"), std::string("\1\0\1", 3)));
    source = OpenDataSource(files.path.c_str(), kSourceDbase);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(GoToDataRecord(source, kRecordsSelected), 1);
    std::vector<std::wstring> seen;
    // The move above already stands on the first selected record, so its text is taken before
    // stepping; a plain while loop would lose record 1.
    do seen.push_back(FieldText(source, 0)); while (NextDataRecord(source));
    EXPECT_EQ(seen, (Texts{L"1", L"3", L"5"}));  // 4 is deleted
    EXPECT_EQ(GetDataRecordCount(source), 0);
    EXPECT_EQ(WalkTexts(source, 2), (Texts{L"3"}));  // the second selected record
    CloseDataSource(source);
    App().userName[0] = 0;
}

TEST(DbaseSource, NewTablesReadBackWithTheirCodePage) {
    ScratchFolder folder;
    const std::wstring path = folder.File(L"new.dbf");
    const DbaseNewField fields[] = {{L"\u0418\u041C\u042F", 'C', 20, 0, 0}, {L"AMOUNT", 'N', 10, 2, 0},
                                    {L"AVERYLONGFIELDNAME", 'L', 1, 0, 0}, {nullptr, 0, 0, 0, 0}};
    ASSERT_EQ(CreateDbaseTable(path.c_str(), fields, 866), 1);
    // The pointer stands on the entry with the null name that ends the list, so there are no
    // fields. The refused call must leave the file alone, because the table made before it is
    // opened next.
    EXPECT_EQ(CreateDbaseTable(path.c_str(), fields + 3, 866), 0);  // an empty list
    DataSource* source = OpenDataSource(path.c_str(), kSourceDbaseOem);
    ASSERT_NE(source, nullptr);
    // Asked for as OEM text, this table with code page 866 opens as kSourceDbase, as does the one
    // with 932 below; AddressTable with 437 opens as the OEM type.
    EXPECT_EQ(source->sourceType, kSourceDbase);
    EXPECT_EQ(source->recordCount, 0);
    // Record 0 stands for the field names. The third is cut from 18 characters to 10, since the 11
    // bytes for a name include a terminator.
    EXPECT_EQ(WalkTexts(source, 0), (Texts{L"\u0418\u041C\u042F", L"AMOUNT", L"AVERYLONGF"}));
    CloseDataSource(source);
}

TEST(DbaseSource, DoubleByteTextIsConvertedWhole) {
    TestTable t;
    t.language = 0x13;  // code page 932
    t.fields = {{"T", 'C', 10}};
    // Seven bytes make four characters. The second kanji ends in 0x7B, which alone would be a
    // brace, so the bytes have to be taken in pairs. The three blanks that fill the field are
    // dropped.
    t.Add({"\x93\xFA\x96\x7B\x8C\xEA\xB1"});  // three kanji and a half-width katakana
    TableFiles files(t);
    DataSource* source = OpenDataSource(files.path.c_str(), kSourceDbaseOem);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->sourceType, kSourceDbase);
    EXPECT_EQ(WalkTexts(source, 1), (Texts{L"\u65E5\u672C\u8A9E\uFF71"}));
    CloseDataSource(source);
}

TEST(DataSource, OpenByTypeAndFallbackFolders) {
    MergeLocaleScope scope('G', L';');
    ScratchFolder folder;
    const std::wstring text = folder.File(L"list.csv");
    ASSERT_TRUE(WriteBytes(text, "a;b\r\n1;2\r\n3;4\r\n"));
    TestTable ansi;
    ansi.language = 0x57;
    ansi.fields = {{"X", 'C', 1}};
    ansi.Add({"x"});
    const std::wstring ansiPath = folder.File(L"ansi.dbf");
    ASSERT_TRUE(WriteBytes(ansiPath, ansi.Bytes()));
    // The same table without a code page: here the requested dBASE type decides, while the 0x57 of
    // the other table overrules it.
    TestTable plain = ansi;
    plain.language = 0;
    const std::wstring plainPath = folder.File(L"plain.dbf");
    ASSERT_TRUE(WriteBytes(plainPath, plain.Bytes()));
    struct Case {
        std::wstring path;
        // A request of the wrong family can be turned into the right one with its character set
        // kept: OEM dBASE on the text file gives the OEM list.
        int requested, opened;
    } cases[] = {
        {text, kSourceDbaseOem, kSourceTextOemList}, {text, kSourceDbase, kSourceTextList},
        {text, kSourceTextTab, -1},                  {ansiPath, kSourceDbaseOem, kSourceDbase},
        {plainPath, kSourceDbaseOem, kSourceDbaseOem}, {plainPath, kSourceDbaseUtf8, kSourceDbaseUtf8},
        {plainPath, kSourceTextList, kSourceDbase},  {text, 7, -1},
    };
    for (const Case& c : cases) {
        wchar_t path[261];
        // The probe may rewrite the path, as the fallback search below does, so it gets a writable
        // copy for each case.
        wcscpy(path, c.path.c_str());
        EXPECT_EQ(ProbeDataSource(path, c.requested, nullptr, 1), c.opened) << c.requested;
    }
    wchar_t path[261] = L"list.csv";
    EXPECT_EQ(ProbeDataSource(path, kSourceTextList, nullptr, 2), -1);
    const std::wstring document = folder.File(L"letter.qld");
    // The document itself is not written; its path just names the folder where list.csv lies.
    EXPECT_EQ(ProbeDataSource(path, kSourceTextList, document.c_str(), 2), 3);
    EXPECT_EQ(std::wstring(path), text);  // the caller keeps where it was found
    EXPECT_EQ(ProbeDataSource(path, kSourceTextList, nullptr, 5), 1);
    wchar_t empty[261] = L"";
    EXPECT_EQ(FindDataSource(empty, kSourceTextList, document.c_str()), nullptr);
    EXPECT_EQ(OpenDataSource(nullptr, kSourceTextList), nullptr);
    std::wstring tooLong(300, L'a');
    EXPECT_EQ(OpenDataSource(tooLong.c_str(), kSourceTextList), nullptr);
}

TEST(DataSource, ChoicesAndDates) {
    // Choices 0 and 5 give the same type, so the mapping is not one to one. Type 4 belongs to none
    // of these choices and goes back to 0.
    const int types[] = {66, 5, 69, 64, 3, 66};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(SourceTypeFromChoice(i), types[i]);
    EXPECT_EQ(ChoiceFromSourceType(3), 4);
    EXPECT_EQ(ChoiceFromSourceType(4), 0);
    // The turn lies between 29 and 30: up to 29 the year goes to 2000, from 30 on to 1900. 100 is
    // no two-digit year and stays.
    const int years[][2] = {{29, 2029}, {30, 1930}, {99, 1999}, {100, 100}, {0, 2000}};
    for (const auto& y : years) EXPECT_EQ(ExpandTwoDigitYear(y[0]), y[1]);
    // Eight blanks are an empty date with day 0, while a text that is no date gives -1, so callers
    // can tell the two apart.
    EXPECT_EQ(DateTextToDayNumber(L"        "), 0);
    EXPECT_EQ(DateTextToDayNumber(L"2004030x"), -1);
    EXPECT_EQ(DateTextToDayNumber(L"2004"), -1);
    const int32_t day = DateTextToDayNumber(L"20040305");
    // Days are Julian day numbers: 1 January 2000 is 2451545, and 5 March 2004 comes 1525 days
    // later.
    EXPECT_EQ(day, 2453070);
    wchar_t text[12];
    DayNumberToDateText(day, text);
    EXPECT_STREQ(text, L"20040305");
    DayNumberToDateText(0, text);
    EXPECT_STREQ(text, L"        ");
    FormatDayNumber(text, day);
    EXPECT_STREQ(text, L"05.03.2004");
    EXPECT_EQ(DayNumberMonth(day) * 100 + DayNumberDay(day), 305);
    EXPECT_EQ(DayNumberYear(day), 2004);
}
