// Delimited text sources: the text rules, line ends, quoted line breaks,
// refusals, record sets and the walk over fields.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "merge_test_support.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "datasources/data_source.h"

namespace {

using Texts = std::vector<std::wstring>;

struct OpenedText {
    OpenedText(const std::string& bytes, int type = kSourceTextList) {
        path = folder.File(L"list.txt");
        WriteBytes(path, bytes);
        source = OpenDataSource(path.c_str(), type);
    }
    ~OpenedText() { CloseDataSource(source); }
    ScratchFolder folder;
    std::wstring path;
    DataSource* source = nullptr;
};

// Every record in sequence, from GoToDataRecord and NextDataRecord.
std::vector<Texts> AllRecords(DataSource* source) {
    std::vector<Texts> records;
    if (!GoToDataRecord(source, kRecordsAll)) return records;
    do records.push_back(RecordTexts(source)); while (NextDataRecord(source));
    return records;
}

}  // namespace

TEST(TextSource, FieldsFollowTheTextRules) {
    MergeLocaleScope locale('G', L';');
    struct Case {
        const char* line;
        int type;
        Texts fields;
    } cases[] = {
        {"\"Smith; John\";Berlin", kSourceTextList, {L"Smith; John", L"Berlin"}},
        {"\"say \"\"hi\"\"\";x", kSourceTextList, {L"say \"hi\"", L"x"}},
        {"a\"b;c\"d;e", kSourceTextList, {L"ab;cd", L"e"}},  // quotes anywhere in a field
        {"only", kSourceTextList, {L"only", L""}},           // fewer fields: the rest empty
        {"1;2;3;4", kSourceTextList, {L"1", L"2"}},          // extra fields ignored
        {"t\tab\x01;z", kSourceTextList, {L"t\tab", L"z"}},  // control bytes dropped, tab kept
        {"\x84;\x80", kSourceTextOemList, {L"\u00E4", L"\u00C7"}},
        {"\x80\x93;\x9F", kSourceTextList, {L"\u20AC\u201C", L"\u0178"}},  // Windows-1252, not controls
        {"\x9D\x84;z", kSourceTextOemList, {L"\u00D8\u00E4", L"z"}},
    };
    for (const Case& c : cases) {
        OpenedText t(std::string("A;B\r\n") + c.line + "\r\n", c.type);
        ASSERT_NE(t.source, nullptr) << c.line;
        ASSERT_EQ(GoToDataRecord(t.source, kRecordsAll), 1);
        ASSERT_EQ(NextDataRecord(t.source), 1);
        EXPECT_EQ(RecordTexts(t.source), c.fields) << c.line;
    }
}

TEST(TextSource, TabTypesSplitAtTabsWhateverTheLocale) {
    MergeLocaleScope locale('U', L',');
    OpenedText t("a,b\tc\r\n1,2\t3\r\n", kSourceTextTab);
    ASSERT_NE(t.source, nullptr);
    EXPECT_EQ(t.source->fieldCount, 2);
    EXPECT_EQ(WalkTexts(t.source, 2), (Texts{L"1,2", L"3"}));
}

// One rule for line ends, whether a record is reached in sequence or by its
// number: LF CR and CR LF CR are one line end each.
TEST(TextSource, RecordsByPositionAndInSequenceAgree) {
    MergeLocaleScope locale('G', L';');
    OpenedText t("h;i\n1;a\n\r2;b\r\n\r3;c\r4;d\r\r5;e");
    ASSERT_NE(t.source, nullptr);
    const std::vector<Texts> expected = {{L"h", L"i"}, {L"1", L"a"}, {L"2", L"b"}, {L"3", L"c"},
                                         {L"4", L"d"}, {L"", L""},   {L"5", L"e"}};
    EXPECT_EQ(t.source->recordCount, 7);  // the last line has no line end and counts
    EXPECT_EQ(AllRecords(t.source), expected);
    for (int n = 1; n <= 7; ++n) {
        Texts walked = WalkTexts(t.source, n);
        EXPECT_EQ(walked, expected[size_t(n - 1)]) << n;
    }
    // Beyond the last record: the last one.
    EXPECT_EQ(WalkTexts(t.source, 99), expected.back());
    // The walk does not move the current record.
    ASSERT_EQ(GoToDataRecord(t.source, kRecordsAll), 1);
    ASSERT_EQ(NextDataRecord(t.source), 1);
    WalkTexts(t.source, 5);
    EXPECT_EQ(RecordTexts(t.source), expected[1]);
    EXPECT_EQ(NextDataRecord(t.source), 1);
    EXPECT_EQ(RecordTexts(t.source), expected[2]);
}

// A line end inside a field that began with a quote is part of the field.
TEST(TextSource, QuotedLineBreaksStayInTheirField) {
    MergeLocaleScope locale('G', L';');
    OpenedText t("Name;Note\r\nAnn;\"one\r\ntwo\"\r\nBob;\"x\ny\r\rz\"\r\nCy;5\" disk\r\n");
    ASSERT_NE(t.source, nullptr);
    EXPECT_EQ(t.source->recordCount, 4);
    const std::vector<Texts> expected = {
        {L"Name", L"Note"}, {L"Ann", L"one\ntwo"}, {L"Bob", L"x\ny\n\nz"}, {L"Cy", L"5 disk"}};
    EXPECT_EQ(AllRecords(t.source), expected);
    EXPECT_EQ(WalkTexts(t.source, 3), expected[2]);
    // An empty last line after the final line end is no record.
    OpenedText empty("a;b\r\n1;2\r\n");
    EXPECT_EQ(empty.source->recordCount, 2);
}

TEST(TextSource, FilesThatAreNoDelimitedTextAreRefused) {
    MergeLocaleScope locale('G', L';');
    const std::string longFirstLine = std::string(4097, 'x') + ";y\r\n";
    const std::string stillFound = std::string(4096, 'x') + ";y\r\n";
    struct Case {
        std::string bytes;
        bool opens;
    } cases[] = {
        {"one column\r\nonly\r\n", false},
        {"", false},
        {"\xFF\xFE" "a\0;\0b\0", false},  // UTF-16: a 0 byte before the separator
        {"a\x02;b\r\n", false},
        {longFirstLine, false},
        {stillFound, true},
        {"\r\n;\r\n", false},  // an empty first line has no fields
        {"a;b;\r\n", true},
    };
    for (const Case& c : cases) {
        OpenedText t(c.bytes);
        EXPECT_EQ(t.source != nullptr, c.opens) << c.bytes.substr(0, 20);
    }
    OpenedText trailing("a;b;\r\n");
    EXPECT_EQ(trailing.source->fieldCount, 3);  // a final separator makes an empty last field
}

TEST(TextSource, ReadOnlyFilesOpen) {
    MergeLocaleScope locale('G', L';');
    ScratchFolder folder;
    const std::wstring path = folder.File(L"ro.csv");
    ASSERT_TRUE(WriteBytes(path, "a;b\r\n1;2\r\n"));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    DataSource* source = OpenDataSource(path.c_str(), kSourceTextList);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->recordCount, 2);
    CloseDataSource(source);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(TextSource, Utf8MarkIsDroppedAndTheTextDecoded) {
    MergeLocaleScope locale('G', L';');
    OpenedText t("\xEF\xBB\xBFName;City\r\nM\xC3\xBCller;K\xC3\xB6ln\r\n");
    ASSERT_NE(t.source, nullptr);
    ASSERT_EQ(GoToDataRecord(t.source, kRecordsAll), 1);
    ASSERT_EQ(NextDataRecord(t.source), 1);
    wchar_t text[64];
    EXPECT_EQ(GetDataFieldText(t.source, L"Name", text, 63), 6);
    EXPECT_STREQ(text, L"M\u00FCller");
    EXPECT_EQ(GetDataFieldText(t.source, L"City", text, 63), 4);
    EXPECT_STREQ(text, L"K\u00F6ln");
    // Names match exactly: another case finds nothing.
    EXPECT_EQ(GetDataFieldText(t.source, L"name", text, 63), 0);
    EXPECT_STREQ(text, L"");
}

TEST(TextSource, RangesAndRecordSets) {
    MergeLocaleScope locale('G', L';');
    OpenedText t("n;v\r\n1;a\r\n2;b\r\n3;c\r\n4;d\r\n");
    ASSERT_NE(t.source, nullptr);
    DataSource* s = t.source;
    ASSERT_EQ(s->recordCount, 5);
    struct Range {
        int first, last, accepted;
    } ranges[] = {{0, 5, 0}, {6, 5, 0}, {2, 6, 0}, {3, 2, 0}, {2, 4, 1}};
    for (const Range& r : ranges) EXPECT_EQ(SetDataRecordRange(s, r.first, r.last), r.accepted) << r.first;
    EXPECT_EQ(s->rangeFirst, 2);
    EXPECT_EQ(s->rangeLast, 4);
    EXPECT_EQ(SetDataRecordRange(s, 6, 5), 0);  // the previous range stays
    EXPECT_EQ(s->rangeFirst, 2);
    ASSERT_EQ(GoToDataRecord(s, kRecordsRange), 1);
    std::vector<std::wstring> seen;
    do seen.push_back(RecordTexts(s)[0]); while (NextDataRecord(s));
    EXPECT_EQ(seen, (Texts{L"1", L"2", L"3"}));
    // Record set 2 on a text source gives all records.
    ASSERT_EQ(GoToDataRecord(s, kRecordsSelected), 1);
    int count = 1;
    while (NextDataRecord(s)) ++count;
    EXPECT_EQ(count, 5);
    EXPECT_EQ(GetDataRecordCount(s), 0);  // the selected count is only found by stepping
    EXPECT_EQ(CountDataRecords(s), 0);    // deleted records exist in tables only
}

TEST(TextSource, ValuesAreTextAndNeverEvaluated) {
    MergeLocaleScope locale('G', L';');
    const std::wstring sample = CorpusPath(L"csv\\oletools_hostile_dde-in-csv.csv");
    if (!CorpusAvailable()) GTEST_SKIP() << "corpus folder absent";
    std::string bytes = ReadBytes(sample);
    ASSERT_FALSE(bytes.empty());
    // The sample has no separator of its own; with one it opens.
    OpenedText none(bytes);
    EXPECT_EQ(none.source, nullptr);
    OpenedText t("Cmd;X\r\n" + bytes.substr(0, bytes.size() - 2) + ";1\r\n");
    ASSERT_NE(t.source, nullptr);
    Texts walked = WalkTexts(t.source, 2);
    EXPECT_EQ(walked[0], L"=cmd|'/k \\..\\..\\..\\Windows\\System32\\calc.exe'!A0");
    EXPECT_EQ(walked[1], L"1");
}

TEST(TextSource, ForEachWithRecordZeroNamesEveryFieldWithoutText) {
    MergeLocaleScope locale('G', L';');
    OpenedText t("a;b;c\r\n1;2;3\r\n");
    EXPECT_EQ(WalkTexts(t.source, 0), (Texts{L"(none)", L"(none)", L"(none)"}));
    // A callback that answers 0 ends the walk.
    int calls = 0;
    ForEachDataField(
        t.source, [](void* c, int, const wchar_t*, int, const DataField*) { return ++*static_cast<int*>(c) < 2 ? 1 : 0; },
        &calls, 2);
    EXPECT_EQ(calls, 2);
}
