// The corpus's tables and delimited files as data sources. The expected
// types, code pages, names, counts and values come from reading the files'
// bytes (header fields, descriptors, record bytes and memo blocks, by hand
// and with a few lines of struct-level Python), not from another reader.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "merge_test_support.h"
#include "tests/support/field_fixtures.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "layout/document_changes.h"
#include "docmodel/document_heaps.h"
#include "tests/support/docmodel_fixtures.h"
#include "datasources/data_source.h"
#include "tools/database_list.h"
#include "datasources/dbase_source.h"
#include "docstruct/document_data_source.h"

namespace {

using Texts = std::vector<std::wstring>;

// One expected text. Records count from 1, fields from 0, and `index` is read only when `field` is
// null: {1, nullptr, 30, L"401"} asks for the last of 31 fields in the first record.
struct Value {
    int record;
    const wchar_t* field;  // a name, or null for the field by index
    int index;
    std::wstring text;
};

// Positions the source by going to the first record and stepping forward, so every call starts
// over and the values of a case may stand in any order. The source is left on the record read. A
// record that cannot be reached gives a marker text, which makes the comparison fail instead of
// reading whatever record was current before.
std::wstring ValueOf(DataSource* source, const Value& v) {
    if (!GoToDataRecord(source, kRecordsAll)) return L"(no record)";
    // Counts from 1 because the first record is already current: record 3 takes two steps, record
    // 1 none.
    for (int k = 1; k < v.record; ++k)
        if (!NextDataRecord(source)) return L"(no record)";
    // One more character than the 2000 offered to GetDataFieldText, which leaves room for a
    // closing zero.
    std::wstring buffer(2001, L'\0');
    if (v.field) GetDataFieldText(source, v.field, buffer.data(), 2000);
    else GetDataFieldText(source, v.index, buffer.data(), 2000);
    // Going through c_str() ends the result at the first zero. Returning the buffer itself would
    // keep all 2001 characters, and no comparison with an expected text could succeed.
    return buffer.c_str();
}

// One attempt to open a corpus file and what should come of it. A file may appear in several rows
// with another requested type or separator. When `type` is -1 the test stops at the null source,
// so the remaining members of such a row are never looked at.
struct CorpusCase {
    const wchar_t* file;
    // May differ from `type`: a table whose language byte names a Windows code page opens as
    // kSourceDbase even when kSourceDbaseOem was asked for, and one marked 437 goes the other way.
    // Without a code page the request decides.
    int requested;     // source type asked for
    wchar_t separator; // the locale's list separator for the case
    int type;          // the type that opened, -1: refused
    int fields;
    // May be shorter than `fields`; only as many names as stand here are compared.
    Texts names;       // the first names
    int records;
    std::vector<Value> values;
};

// Expected both from the tables' memo blocks and from the quoted notes of the delimited files, so
// the two kinds of source have to deliver the same line breaks.
const std::wstring kMemo1 = L"Stammkunde seit 1998.\nBevorzugt Briefpost.";
const std::wstring kMemo2 = L"Notes: \u00AB guillemets \u00BB & accents \u00E9\u00E8\u00EA\u00EB";

// The values are written as the German settings show them, since the test puts those in force for
// every row: amounts as 1.234,50, dates as 12.04.1965. Some dates are expected as one blank, not
// as an empty text, whereas the memo of a table without its memo file is empty.
std::vector<CorpusCase> Cases() {
    // The first six of nine names; the address tables and the delimited address files share them.
    const Texts addressNames = {L"LASTNAME", L"FIRSTNAME", L"STREET", L"CITY", L"ZIP", L"BIRTHDATE"};
    // Used for both the dBASE III and the dBASE IV table. Their text is stored in different code
    // pages, and the characters that come out must be the same.
    const std::vector<Value> addressValues = {
        {1, L"LASTNAME", 0, L"M\u00FCller"},
        {1, L"STREET", 0, L"Hauptstra\u00DFe 12"},
        {1, L"BIRTHDATE", 0, L"12.04.1965"},
        {1, L"BALANCE", 0, L"1.234,50"},
        {1, L"ACTIVE", 0, L"True"},
        {1, L"NOTES", 0, kMemo1},  // CR LF becomes LF
        {2, L"STREET", 0, L"12, rue de l'\u00C9glise"},
        {2, L"NOTES", 0, kMemo2},
        {3, L"ACTIVE", 0, L"False"},
        {4, L"BALANCE", 0, L"-42,10"},
        {4, L"NOTES", 0, std::wstring(700, L'A')},  // across two memo blocks
        {5, L"BIRTHDATE", 0, L" "},
        {5, L"LASTNAME", 0, L"N\u00FA\u00F1ez"},
    };
    const Texts productNames = {L"ID", L"CATCOUNT", L"AGRPCOUNT", L"PGRPCOUNT", L"ORDER", L"CODE"};
    // Columns: file, type asked for, list separator, type opened, number of fields, first names,
    // number of records, values. A row with no values checks just the opening, the names and the
    // counts.
    std::vector<CorpusCase> cases = {
        {L"dbf\\dbfread_hostile_invalid_value.dbf", kSourceDbase, L';', kSourceDbase, 2, {L"NAME", L"BIRTHDATE"}, 3,
         {{1, L"NAME", 0, L"Alice"}, {1, L"BIRTHDATE", 0, L" "}, {2, L"BIRTHDATE", 0, L"12.11.1980"}}},
        // Language byte 0x01: code page 437, so DOS text through the 850 table.
        {L"dbf\\gen_addresses_dbase3.dbf", kSourceDbase, L';', kSourceDbaseOem, 9, addressNames, 5, addressValues},
        // 0x57: Windows-1252; memos with block headers.
        {L"dbf\\gen_addresses_dbase4.dbf", kSourceDbaseOem, L';', kSourceDbase, 9, addressNames, 5, addressValues},
        // 0xC9: 1251.
        {L"dbf\\infused_cp1251.dbf", kSourceDbaseOem, L';', kSourceDbase, 2, {L"RN", L"NAME"}, 4,
         {{1, L"NAME", 0, L"\u0430\u043C\u0431\u0443\u043B\u0430\u0442\u043E\u0440\u043D\u043E-\u043F\u043E\u043B\u0438\u043A\u043B\u0438\u043D\u0438\u0447\u0435\u0441\u043A\u043E\u0435"},
          {1, L"RN", 0, L"1"},
          {2, L"NAME", 0, L"\u0431\u043E\u043B\u044C\u043D\u0438\u0447\u043D\u043E\u0435"}}},
        // Two fields named Point_ID: the name finds the first.
        {L"dbf\\infused_dbase_03.dbf", kSourceDbase, L';', kSourceDbase, 31, {L"Point_ID", L"Type", L"Shape"}, 14,
         {{1, L"Point_ID", 0, L"0507121"}, {1, nullptr, 30, L"401"}, {1, L"type", 0, L"CMP"}, {14, L"Point_ID", 0, L"05071236"}}},
        {L"dbf\\infused_dbase_83.dbf", kSourceDbase, L';', kSourceDbase, 15, productNames, 67,
         {{1, L"CODE", 0, L"1"}, {1, L"NAME", 0, L"Assorted Petits Fours"}, {67, L"CODE", 0, L"BD02"}}},
        // No memo file: memos are empty, the rest reads.
        {L"dbf\\infused_dbase_83_missing_memo.dbf", kSourceDbase, L';', kSourceDbase, 15, productNames, 67,
         {{1, L"DESC", 0, L""}, {2, L"CODE", 0, L"CPKG"}}},
        {L"dbf\\infused_dbase_8b.dbf", kSourceDbase, L';', kSourceDbase, 6, {L"CHARACTER", L"NUMERICAL", L"DATE", L"LOGICAL"}, 10,
         {{1, L"CHARACTER", 0, L"One"}, {1, L"NUMERICAL", 0, L"1,00"}, {1, L"DATE", 0, L"01.01.1970"}, {1, L"LOGICAL", 0, L"Yes"},
          {2, L"LOGICAL", 0, L"True"}, {1, L"MEMO", 0, L"First memo\n"}, {10, L"DATE", 0, L" "}}},
        // 0x65: code page 866, names too.
        {L"dbf\\lo_hostile_fdo69744-1.dbf", kSourceDbaseOem, L';', kSourceDbase, 1,
         {L"\u041D\u0410\u0417\u0412\u0410\u041D\u0418\u0415"}, 1,
         {{1, nullptr, 0, L"\u2568\u0454\u0451\u0451\u044A\u0448\u0449 \u0404\u0445\u044A\u0451\u0404"}}},
        // No code page: the requested type stays; bytes are characters.
        {L"dbf\\tika_testDBF_gb18030.dbf", kSourceDbase, L';', kSourceDbase, 1, {L"TEXTFIELD"}, 3,
         {{1, L"TEXTFIELD", 0, L"It was the best of times"},
          {2, L"TEXTFIELD", 0, L" \u00CB\u00E4\u00C8\u00BB\u00B8\u00C3\u00D6\u00B8\u00C1\u00EE\u00BE\u00AD\u00B9\u00FD\u00D6\u00D8\u00D0\u00C2\u00B7\u00A2\u00B2\u00BC"}}},
        {L"dbf\\tika_testDBF_gb18030.dbf", kSourceDbaseOem, L';', kSourceDbaseOem, 1, {L"TEXTFIELD"}, 3, {}},
        // The header counts 67 records; 33 are there.
        {L"dbf\\trunc_infused_dbase_83_half.dbf", kSourceDbase, L';', kSourceDbase, 15, productNames, 33,
         {{33, L"CODE", 0, L"VA01A"}, {1, L"DESC", 0, L""}}},
        {L"dbf\\infused_dbase_83.dbt", kSourceDbase, L';', -1, 0, {}, 0, {}},

        // Delimited text: a quoted line break stays in its field.
        {L"csv\\gen_addresses_comma_nobom_lf.csv", kSourceTextList, L',', kSourceTextList, 9, addressNames, 6,
         {{2, L"LASTNAME", 0, L"M\u00C3\u00BCller"}, {2, L"NOTES", 0, kMemo1}}},
        // The byte-order mark says UTF-8.
        {L"csv\\gen_addresses_comma_utf8bom.csv", kSourceTextList, L',', kSourceTextList, 9, addressNames, 6,
         {{2, L"LASTNAME", 0, L"M\u00FCller"}, {2, L"NOTES", 0, kMemo1}, {3, L"NOTES", 0, kMemo2},
          {4, L"STREET", 0, L"1 Main St, Apt \"B\""}}},
        {L"csv\\gen_addresses_semicolon_cp1252.csv", kSourceTextList, L';', kSourceTextList, 9, addressNames, 6,
         {{2, L"LASTNAME", 0, L"M\u00FCller"}, {2, L"NOTES", 0, kMemo1}, {4, L"STREET", 0, L"1 Main St, Apt \"B\""}}},
        {L"csv\\gen_addresses_semicolon_cp1252.csv", kSourceDbaseOem, L';', kSourceTextOemList, 9, addressNames, 6,
         {{2, L"LASTNAME", 0, L"M\u00B3ller"}}},
        // UTF-16 is no 8-bit text.
        {L"csv\\gen_addresses_tab_utf16le.txt", kSourceTextTab, L';', -1, 0, {}, 0, {}},
        {L"csv\\lo_fdo48621_broken_quotes.csv", kSourceTextList, L',', kSourceTextList, 1, {L"i80358"}, 53,
         {{2, nullptr, 0, L"abc d ef"}}},
        {L"csv\\oletools_hostile_dde-in-csv.csv", kSourceTextList, L';', -1, 0, {}, 0, {}},
        {L"csv\\oletools_hostile_dde-in-csv.csv", kSourceTextList, L'|', kSourceTextList, 2,
         {L"=cmd", L"'/k \\..\\..\\..\\Windows\\System32\\calc.exe'!A0"}, 1, {}},
        {L"csv\\tika_testCSV.csv", kSourceTextList, L',', kSourceTextList, 3,
         {L"Sample CSV File - Numbers and their Squares", L"", L""}, 22,
         {{6, nullptr, 2, L"1"}, {20, nullptr, 2, L"225"}, {22, nullptr, 0, L"Written and saved in Apache OpenOffice.\n"}}},
        // The colon file has no separator of the locale.
        {L"csv\\tika_testColonDelimited.txt", kSourceTextList, L';', -1, 0, {}, 0, {}},
        {L"csv\\tika_testColonDelimited.txt", kSourceTextList, L':', kSourceTextList, 4, {L"a", L"b", L"c", L"d"}, 13,
         {{13, L"d", 0, L"8"}}},
        // The first line has no separator: one field, the line itself.
        {L"txt\\tika_russian.cp866.txt", kSourceTextList, L';', kSourceTextList, 1, {}, 6, {}},
    };
    // Every other text file: no separator before a control byte, the end or
    // 4097 bytes.
    for (const wchar_t* refused :
         {L"txt\\gen_bom_only_utf8.txt", L"txt\\gen_cp1251.txt", L"txt\\gen_cp1252.txt", L"txt\\gen_cp850.txt", L"txt\\gen_empty.txt",
          L"txt\\gen_line_endings_mixed.txt", L"txt\\gen_long_line.txt", L"txt\\gen_nul_bytes.txt", L"txt\\gen_shift_jis.txt",
          L"txt\\gen_utf16be_bom.txt", L"txt\\gen_utf16be_nobom.txt", L"txt\\gen_utf16le_bom.txt", L"txt\\gen_utf16le_nobom.txt",
          L"txt\\gen_utf16le_odd_length.txt", L"txt\\gen_utf32le_bom.txt", L"txt\\gen_utf8_bom.txt", L"txt\\gen_utf8_invalid.txt",
          L"txt\\gen_utf8_nobom.txt", L"txt\\lo_GB18030.txt", L"txt\\lo_UTF-8-test.txt", L"txt\\tika_testTXT_win-1252.txt"})
        cases.push_back({refused, kSourceTextList, L';', -1, 0, {}, 0, {}});
    // The rows added by the loop carry no names, counts or values, because a refused file leaves
    // nothing to compare.
    return cases;
}

}  // namespace

// Runs each row through the same steps: settings, presence of the file, opening, type and counts,
// names, then single values. The EXPECT checks let the remaining rows run after a mismatch; the
// ASSERT checks end the whole test.
TEST(MergeCorpus, TablesAndDelimitedFilesReadAsTheirBytesSay) {
    if (!CorpusAvailable()) GTEST_SKIP() << "corpus folder absent";
    BuiltLanguageScope language;
    ASSERT_TRUE(language.loaded);
    for (const CorpusCase& c : Cases()) {
        // Has to stand before OpenDataSource, because the separator decides whether and how a text
        // file opens: the colon file is refused under ';' and has four fields under ':'. As a
        // local of the loop body it puts the former settings back after every row, also when
        // `continue` leaves the pass early.
        MergeLocaleScope locale('G', c.separator);
        const std::wstring path = CorpusPath(c.file);
        // Checked before opening so that a file absent from the corpus cannot pass for one that
        // was refused.
        ASSERT_TRUE(PathPresent(path)) << path;
        DataSource* source = OpenDataSource(path.c_str(), c.requested);
        if (c.type < 0) {
            EXPECT_EQ(source, nullptr) << path;
            // EXPECT_EQ does not end the pass, so a source that opened against expectation is
            // still closed here. In the expected case the call receives null.
            CloseDataSource(source);
            continue;
        }
        // An ASSERT, since the next lines read members through the pointer.
        ASSERT_NE(source, nullptr) << path;
        EXPECT_EQ(source->sourceType, c.type) << path;
        EXPECT_EQ(source->fieldCount, c.fields) << path;
        EXPECT_EQ(source->recordCount, c.records) << path;
        Texts names;
        // A table takes its field names from the header, which WalkTexts reads as record 0.
        // Delimited text has them as its first line, an ordinary record 1.
        if (c.type == kSourceTextList || c.type == kSourceTextOemList) {
            names = WalkTexts(source, 1);  // the first line
        } else {
            names = WalkTexts(source, 0);
        }
        // Cuts the list to the names the row gives, nine fields to six for the addresses. If the
        // source hands out fewer, the list is filled up with empty texts; the field count above
        // reports that case by itself. A row without names compares two empty lists.
        names.resize(c.names.size());
        EXPECT_EQ(names, c.names) << path;
        // Reading the names may have moved the source. That does not matter here, as ValueOf goes
        // back to the first record for each value.
        for (const Value& v : c.values)
            EXPECT_EQ(ValueOf(source, v), v.text) << path << " record " << v.record << " " << (v.field ? v.field : L"");
        CloseDataSource(source);
    }
}

// Cut and damaged copies of every corpus table open or are refused, and
// every record of those that open is read, without reading outside the
// file.
TEST(MergeCorpus, TruncatedAndFlippedTablesAreSurvived) {
    if (!CorpusAvailable()) GTEST_SKIP() << "corpus folder absent";
    ScratchFolder folder;
    // Every variant is written to this one path, and the source of a pass is closed before the
    // next variant replaces the file.
    const std::wstring copy = folder.File(L"damaged.dbf");
    // Names without extension, because the table and its memo file are both found from them.
    const wchar_t* tables[] = {L"dbfread_hostile_invalid_value", L"gen_addresses_dbase3", L"gen_addresses_dbase4",
                               L"infused_cp1251", L"infused_dbase_03", L"infused_dbase_83", L"infused_dbase_8b",
                               L"lo_hostile_fdo69744-1", L"tika_testDBF_gb18030"};
    // Counted over all tables together and looked at only after the last variant.
    int opened = 0, refused = 0;
    for (const wchar_t* table : tables) {
        const std::string bytes = ReadBytes(CorpusPath((std::wstring(L"dbf\\") + table + L".dbf").c_str()));
        ASSERT_FALSE(bytes.empty()) << table;
        const std::wstring memoPath = CorpusPath((std::wstring(L"dbf\\") + table + L".dbt").c_str());
        // An empty string stands for a table without a memo file; the memo variants further down
        // are then left out.
        const std::string memo = PathPresent(memoPath) ? ReadBytes(memoPath) : std::string();
        std::vector<std::pair<std::string, std::string>> variants;  // table, memo
        // Damage is confined to the first 1200 bytes. A dBASE III header takes 32 bytes, 32 more
        // per field and an end byte, which is 1025 for the 31 fields of infused_dbase_03, so even
        // there the header and the first record bytes are reached.
        const size_t head = bytes.size() < 1200 ? bytes.size() : 1200;
        // The step grows with the position: every length up to 16, every second one from 16 to 32,
        // then ever wider. The start of the header is covered closely without thousands of files.
        // The first cut at 0 gives an empty table.
        for (size_t cut = 0; cut < head; cut += 1 + cut / 16) variants.push_back({bytes.substr(0, cut), memo});
        // The same idea with a slower growth: single bytes up to 24, every second one from 24 to
        // 48. Each variant differs from the good table in one byte only.
        for (size_t at = 0; at < head; at += 1 + at / 24) {
            std::string flipped = bytes;
            // Turning all eight bits guarantees a changed byte whatever stood there: 0x03 becomes
            // 0xFC, 0x00 becomes 0xFF.
            flipped[at] = char(flipped[at] ^ 0xFF);
            variants.push_back({flipped, memo});
        }
        // From here on the table stays whole and only the memo file is damaged, so the table's
        // references point into a memo that no longer fits them.
        if (!memo.empty()) {
            // The cut at 0 yields an empty memo, which the loop below turns into a missing file.
            // 512 ends exactly on a memo block and 520 eight bytes into the next. A memo shorter
            // than the cut is taken whole, since substr stops at the end.
            for (size_t cut : {size_t(0), size_t(8), size_t(512), size_t(520), memo.size() / 2})
                variants.push_back({bytes, memo.substr(0, cut)});
            for (size_t at : {size_t(20), size_t(21), size_t(516), size_t(517), size_t(519)}) {
                std::string flipped = memo;
                // In a memo too short for the position nothing is flipped, and the variant is the
                // undamaged pair.
                if (at < flipped.size()) flipped[at] = char(flipped[at] ^ 0xFF);
                variants.push_back({bytes, flipped});
            }
        }
        for (const auto& [tableBytes, memoBytes] : variants) {
            ASSERT_TRUE(WriteBytes(copy, tableBytes));
            // The memo file has to match the variant in both directions. Without the deletion a
            // damaged.dbt from an earlier pass would stay beside the table and be read as its
            // memo.
            if (!memoBytes.empty()) ASSERT_TRUE(WriteBytes(folder.File(L"damaged.dbt"), memoBytes));
            else DeleteFileW(folder.File(L"damaged.dbt").c_str());
            DataSource* source = OpenDataSource(copy.c_str(), kSourceDbase);
            // A refusal is as good a result as an opened source; what counts is that either is
            // reached without a crash.
            if (!source) {
                ++refused;
                continue;
            }
            ++opened;
            // Reads the field names first, then the records. The texts are dropped, because
            // damaged bytes have no expected value.
            WalkTexts(source, 0);
            if (GoToDataRecord(source, kRecordsAll)) {
                // Holds the walk to 100 records. The longest of these tables has 67, so the limit
                // matters only where the damage raises the record count in the header.
                int n = 0;
                do {
                    // The current record's own number is passed, so the texts belong to the record
                    // the source has just moved to.
                    WalkTexts(source, source->currentRecord);
                } while (NextDataRecord(source) && ++n < 100);
            }
            CloseDataSource(source);
        }
    }
    // Both outcomes must have occurred. If every variant were refused, no damaged record would
    // have been read at all; if none were, the refusing path would not have run.
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

// The same corpus values shown under a German and a US locale.
TEST(MergeCorpus, DisplaysUnderTwoLocales) {
    if (!CorpusAvailable()) GTEST_SKIP() << "corpus folder absent";
    BuiltLanguageScope language;
    ASSERT_TRUE(language.loaded);
    struct Case {
        const wchar_t* file;
        // Gives the record and field for both locales and the text for the German one; `us`
        // replaces the text alone.
        Value german;
        const wchar_t* us;
    } cases[] = {
        {L"dbf\\gen_addresses_dbase4.dbf", {1, L"BIRTHDATE", 0, L"12.04.1965"}, L"4/12/1965"},
        {L"dbf\\gen_addresses_dbase4.dbf", {1, L"BALANCE", 0, L"1.234,50"}, L"1,234.50"},
        {L"dbf\\gen_addresses_dbase4.dbf", {4, L"BALANCE", 0, L"-42,10"}, L"-42.10"},
        {L"dbf\\gen_addresses_dbase4.dbf", {5, L"BALANCE", 0, L"1.000.000,00"}, L"1,000,000.00"},
        {L"dbf\\gen_addresses_dbase4.dbf", {3, L"ACTIVE", 0, L"False"}, L"False"},
        {L"dbf\\gen_addresses_dbase3.dbf", {2, L"BIRTHDATE", 0, L"30.01.1972"}, L"1/30/1972"},
        {L"dbf\\infused_dbase_8b.dbf", {2, L"DATE", 0, L"31.12.1970"}, L"12/31/1970"},
        {L"dbf\\infused_dbase_8b.dbf", {10, L"NUMERICAL", 0, L"10,00"}, L"10.00"},
        {L"dbf\\infused_dbase_03.dbf", {1, L"Max_PDOP", 0, L"5,2"}, L"5.2"},
    };
    // The locale is the outer loop, so every source is opened anew under the settings it is read
    // with, and nothing formatted under the other locale can carry over.
    for (char locale : {'G', 'U'}) {
        MergeLocaleScope scope(locale);
        for (const Case& c : cases) {
            DataSource* source = OpenDataSource(CorpusPath(c.file).c_str(), kSourceDbase);
            ASSERT_NE(source, nullptr) << c.file;
            // The same stored number or date must follow the settings: record 4's BALANCE reads
            // -42,10 in the first round and -42.10 in the second. ACTIVE is expected as False in
            // both.
            EXPECT_EQ(ValueOf(source, c.german), locale == 'G' ? c.german.text : std::wstring(c.us)) << c.file;
            CloseDataSource(source);
        }
    }
}

namespace {

// Copies a text into a block allocated from the document, so the document's merge strings point
// into its own memory and not at literals. The length includes the closing zero: LASTNAME takes 9
// characters.
wchar_t* InDocument(Document* doc, const wchar_t* text) {
    const size_t n = wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(AllocDocumentBlock(doc, uint32_t(n * sizeof(wchar_t))));
    wmemcpy(copy, text, n);
    return copy;
}

// Builds the units of a database field for one key. `name` is a value of the key column, such as
// Dupont, not the name of a column. `size` goes in as the room available.
std::vector<uint16_t> DatabaseField(const wchar_t* name) {
    std::vector<uint16_t> units(kDatabaseFieldUnits);
    int size = kDatabaseFieldUnits;
    MakeDatabaseField(units.data(), &size, name);
    return units;
}

// Joins the paragraphs of a chain and puts a bar after each, so an empty paragraph shows as two
// bars in a row. Reads by `length`, and format instructions are still among the units.
std::wstring ChainText(Paragraph* first) {
    std::wstring text;
    for (Paragraph* p = first; p; p = p->next) {
        for (int i = 0; i < p->length; ++i) text += wchar_t(p->text[i]);
        text += L'|';
    }
    return text;
}

}  // namespace

// Documents bound to the address sources of the corpus: data fields show
// the names and then the records, the database list builds its blocks.
TEST(MergeCorpus, DocumentsBoundToTheAddressSources) {
    if (!CorpusAvailable()) GTEST_SKIP() << "corpus folder absent";
    BuiltLanguageScope language;
    ASSERT_TRUE(language.loaded);
    struct Case {
        const wchar_t* file;
        int type;
        // True for the delimited file, whose first record holds the names; the tables keep theirs
        // in the header.
        bool firstRecordNames;
    } cases[] = {
        {L"csv\\gen_addresses_semicolon_cp1252.csv", kSourceTextList, true},
        {L"dbf\\gen_addresses_dbase3.dbf", kSourceDbaseOem, false},
        {L"dbf\\gen_addresses_dbase4.dbf", kSourceDbase, false},
    };
    for (const Case& c : cases) {
        MergeLocaleScope scope('G', L';');
        FieldTestDocument fixture;
        Document* doc = fixture.doc;
        const std::wstring path = CorpusPath(c.file);
        SetDocumentDataSource(doc, path.c_str(), c.type);
        GetDocumentMergeData(doc)->firstRecordNames = c.firstRecordNames;
        std::vector<uint16_t> units(40);
        // MakeDataField returns the number of units it wrote; cutting to it keeps the unused rest
        // of the 40 out of the paragraph.
        units.resize(size_t(MakeDataField(units.data(), 0, 20, 0)));
        Paragraph* p = AppendTestParagraph(doc, &doc->body, units);
        const wchar_t* expected[] = {L"{LASTNAME}", L"M\u00FCller", L"Dupont", L"N\u00FA\u00F1ez"};
        const int shown[] = {0, 1, 2, 5};
        for (int k = 0; k < 4; ++k) {
            doc->mergeValue = shown[k];
            // Has to follow each change of mergeValue, before the field's result is read.
            ApplyDocumentChanges(doc, kChangeDataRecord);
            const wchar_t* text = GetDataFieldResult(&doc->body, p, p->text, true);
            EXPECT_STREQ(text ? text : L"(none)", expected[k]) << c.file << " " << shown[k];
        }
        // The database list of the keys the document uses.
        doc->mergeStrings[0] = InDocument(doc, L"LASTNAME");
        doc->mergeStrings[3] = InDocument(doc, L"\\b1 \\field FIRSTNAME \\b0 \\field CITY \\line \\field NOTES \\par ");
        doc->mergeStrings[4] = InDocument(doc, path.c_str());
        // The database list takes this from the merge flags, separately from the firstRecordNames
        // that the data fields above went by.
        doc->mergeFlags = c.firstRecordNames ? kListFirstRecordNames : 0;
        doc->mergeSettingValue = c.type;
        for (const wchar_t* key : {L"Dupont", L"M\u00FCller"}) {
            Paragraph* field = AppendTestParagraph(doc, &doc->body, DatabaseField(key));
            GetDatabaseFieldText(&doc->body, field->text, true);
        }
        DatabaseKeySet set;
        ASSERT_EQ(BuildDatabaseKeySet(doc, &set), 1);
        Paragraph* chain = BuildDatabaseListParagraphs(doc, &set);
        std::wstring text = ChainText(chain);
        // Format instructions read as their four units.
        std::wstring plain;
        // A unit of value 1 begins a format instruction of four units; adding 3 here and 1 in the
        // loop header passes over all of them.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == 1) i += 3;
            else plain += text[i];
        }
        // Two bars end each entry: one for its text paragraph, one for the empty paragraph after
        // `\\par`. The last names are missing because the pattern does not ask for them.
        EXPECT_EQ(plain, L"Fran\u00E7oiseBesan\u00E7on\n" + std::wstring(L"Notes: \u00AB guillemets \u00BB & accents \u00E9\u00E8\u00EA\u00EB") +
                             L"||J\u00FCrgenM\u00FCnchen\nStammkunde seit 1998.\nBevorzugt Briefpost.||")
            << c.file;
        FreeParagraphChain(doc, chain);
        FreeDatabaseKeySet(&set, doc);
        int count = 0;
        wchar_t** keys = ListDatabaseKeyValues(doc, &count);
        // This lists every key of the source, not just the two in use. The delimited file also
        // gives 5, as its line of names is left out.
        ASSERT_EQ(count, 5) << c.file;
        EXPECT_STREQ(keys[4], L"N\u00FA\u00F1ez");
        FreeMem(keys);
    }
}
