// The document's side of mail merge: the DataField list of the loaded
// record, data-field and database-field texts, merge-field names, the
// record number of the tool strip and the name lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory.h"
#include "controls/strip_commands.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "layout/document_changes.h"
#include "merge_test_support.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "tests/support/field_fixtures.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "docstruct/document_data_source.h"
#include "tools/data_field_commands.h"
#include "view/view_cursor.h"

namespace {

// The addresses as a mail merge knows them: names in the first record.
const char kAddresses[] =
    "LASTNAME;FIRSTNAME;CITY\r\n"
    "M\xFCller;J\xFCrgen;M\xFCnchen\r\n"
    "Dupont;Fran\xE7oise;\"Besan\xE7on\r\nDoubs\"\r\n"
    "Li;Bo;X\r\n";

// Binds a new document to addresses.csv with its first record taken as field names, so three
// records remain to show. The members are built in the order declared: language and locale are in
// force before the document exists, and doc can take its pointer from fixture.
struct BoundDocument {
    BoundDocument() {
        path = folder.File(L"addresses.csv");
        WriteBytes(path, kAddresses);
        SetDocumentDataSource(doc, path.c_str(), kSourceTextList);
        GetDocumentMergeData(doc)->firstRecordNames = true;
    }
    // Setting the number alone loads nothing; ApplyDocumentChanges with kChangeDataRecord is what
    // fetches the record's values.
    void Show(int record) {
        doc->mergeValue = record;
        ApplyDocumentChanges(doc, kChangeDataRecord);
    }
    BuiltLanguageScope language;
    MergeLocaleScope locale{'G', L';'};
    ScratchFolder folder;
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    std::wstring path;
};

// Makes a field with room for capacity units, terminator included, cuts the buffer to the size
// MakeDataField reports and puts the given units behind it. The index is zero-based.
std::vector<uint16_t> DataFieldUnits(int index, int capacity, const std::vector<uint16_t>& after = {}) {
    std::vector<uint16_t> units(size_t(capacity) + 12);
    units.resize(size_t(MakeDataField(units.data(), index, capacity, 0)));
    units.insert(units.end(), after.begin(), after.end());
    return units;
}

std::vector<uint16_t> DatabaseFieldUnits(const wchar_t* name) {
    std::vector<uint16_t> units(kDatabaseFieldUnits);
    int size = kDatabaseFieldUnits;
    MakeDatabaseField(units.data(), &size, name);
    return units;
}

}  // namespace

TEST(DocumentMerge, DataFieldsShowTheLoadedRecord) {
    BoundDocument b;
    Paragraph* p = AppendTestParagraph(b.doc, &b.doc->body, DataFieldUnits(0, 3, {L'x', L'y'}));
    uint16_t* record = p->text;
    const int oldLength = p->length;
    struct Step {
        int shown;
        const wchar_t* text;
        int capacity;
    } steps[] = {
        {0, L"{LASTNAME}", 11},      // record 0: the names in braces
        {1, L"M\u00FCller", 11},     // the first record after the names; the area never shrinks
        {2, L"Dupont", 11},
        {3, L"Li", 11},
    };
    for (const Step& s : steps) {
        b.Show(s.shown);
        const wchar_t* shown = GetDataFieldResult(&b.doc->body, p, p->text, true);
        ASSERT_NE(shown, nullptr) << s.shown;
        EXPECT_STREQ(shown, s.text);
        // Growing the result can move the paragraph's text, so the record is taken anew from
        // p->text after the refresh.
        record = p->text;
        EXPECT_EQ(GetFieldData(record)[1], s.capacity);
        ASSERT_TRUE(IsFieldRecordSound(record, p->length));
        // The text behind the field moved with it.
        EXPECT_EQ(p->text[p->length - 2], L'x');
        EXPECT_EQ(p->text[p->length - 1], L'y');
        // The capacity starts at 3 and goes to 11 for the ten characters of {LASTNAME} and the
        // terminator, so the paragraph becomes 8 units longer; the shorter texts that follow keep
        // the 11.
        EXPECT_EQ(p->length, oldLength + s.capacity - 3);
    }
    // Without refresh the stored result stays.
    b.doc->mergeValue = 1;
    // Both numbers are set by hand, so nothing is loaded and the field keeps the text of record 3.
    GetDocumentMergeData(b.doc)->loadedRecord = 1;
    EXPECT_STREQ(GetDataFieldResult(&b.doc->body, p, p->text, false), L"Li");
    // A quoted line break stays in the value.
    Paragraph* city = AppendTestParagraph(b.doc, &b.doc->body, DataFieldUnits(2, 20));
    b.Show(2);
    EXPECT_STREQ(GetDataFieldResult(&b.doc->body, city, city->text, true), L"Besan\u00E7on\nDoubs");
    // An index beyond the list shows the last field.
    Paragraph* beyond = AppendTestParagraph(b.doc, &b.doc->body, DataFieldUnits(9, 20));
    // Index 9 of three fields ends up at CITY, index 2. Asking for the kind of index 99 likewise
    // gives a kind and not -1.
    EXPECT_STREQ(GetDataFieldResult(&b.doc->body, beyond, beyond->text, true), L"Besan\u00E7on\nDoubs");
    EXPECT_EQ(GetDataFieldKind(b.doc, 99), kDataTextSource);
}

TEST(DocumentMerge, ASourceThatDoesNotOpenGivesTheBuiltInNames) {
    BuiltLanguageScope language;
    ASSERT_TRUE(language.loaded);
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    // -1 means that the document has no source yet; once one is set, even one that fails to open,
    // a kind is given.
    EXPECT_EQ(GetDataFieldKind(doc, 0), -1);
    SetDocumentDataSource(doc, L"Z:\\nowhere\\missing.dbf", kSourceDbaseOem);
    // The load reports failure and still fills the list, so there are field names to offer without
    // an open source.
    EXPECT_EQ(LoadDataFieldList(doc, nullptr), 0);
    const DocumentMergeData* m = FindDocumentMergeData(doc);
    ASSERT_GT(m->dataFieldCount, 3);
    EXPECT_STREQ(m->dataFields[0]->text, L"Title");
    EXPECT_EQ(GetDataFieldKind(doc, 0), kDataName);
    int count = 0;
    wchar_t** names = ListDocumentFieldNames(doc, &count);
    ASSERT_EQ(count, m->dataFieldCount);
    EXPECT_STREQ(names[2], L"LastName");
    FreeMem(names);
    EXPECT_EQ(GetDataFieldDisplayWidth(doc, L"LastName"), 80);
}

TEST(DocumentMerge, FieldNameListsOfSources) {
    BoundDocument b;
    int count = 0;
    wchar_t** names = ListSourceFieldNames(b.path.c_str(), kSourceTextList, true, &count);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(names[0], L"LASTNAME");
    EXPECT_STREQ(names[2], L"CITY");
    FreeMem(names);
    // Without the option a text source has no names: they are generated.
    names = ListSourceFieldNames(b.path.c_str(), kSourceTextList, false, &count);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(names[1], L"Field 2");
    FreeMem(names);
    EnsureDataFieldNames(b.doc);
    EXPECT_EQ(GetDataFieldNameCount(b.doc), 3);
    EXPECT_STREQ(GetDataFieldNameAt(b.doc, 1), L"FIRSTNAME");
    EXPECT_STREQ(GetDataFieldNameAt(b.doc, 5), L"");
    // A print run keeps the names through record changes.
    GetDocumentMergeData(b.doc)->keepNames = true;
    b.Show(2);
    EXPECT_EQ(GetDataFieldNameCount(b.doc), 3);
    GetDocumentMergeData(b.doc)->keepNames = false;
    b.Show(1);
    // Without keepNames a record change drops the list until EnsureDataFieldNames builds it again.
    EXPECT_EQ(GetDataFieldNameCount(b.doc), 0);
    EXPECT_EQ(GetDataFieldDisplayWidth(b.doc, L"CITY"), 80);
}

TEST(DocumentMerge, DatabaseFieldsInBracketsNumbersAndCodes) {
    BuiltLanguageScope language;
    ASSERT_TRUE(language.loaded);
    FieldTestDocument fixture;
    Document* doc = fixture.doc;
    Story* body = &doc->body;
    uint16_t *k2 = nullptr, *k1 = nullptr, *again = nullptr;
    struct Style {
        // The values 0 to 3 choose the bracket pair; with numbering the name gives way to its
        // place in the order of first use.
        uint32_t options;
        const wchar_t* k2;
        const wchar_t* k1;
    } styles[] = {
        {0, L"[K2]", L"[K1]"}, {1, L"(K2)", L"(K1)"}, {2, L"{K2}", L"{K1}"}, {3, L"<K2>", L"<K1>"},
        {kDatabaseOptionsNumbering, L"[1]", L"[2]"},
    };
    for (const Style& s : styles) {
        // Fields made anew: a stored bracket text is kept until it must change.
        k2 = AppendTestParagraph(doc, body, DatabaseFieldUnits(L"K2"))->text;
        k1 = AppendTestParagraph(doc, body, DatabaseFieldUnits(L"K1"))->text;
        again = AppendTestParagraph(doc, body, DatabaseFieldUnits(L"K2"))->text;
        doc->mergeFlags = s.options;
        // Numbers are given in the order in which names are first shown. With the list emptied, K2
        // comes first and gets 1, K1 gets 2, and the second K2 finds its 1 again; names left from
        // an earlier round could shift them.
        ClearMergeFieldNames(doc);
        EXPECT_STREQ(GetDatabaseFieldText(body, k2, true), s.k2);
        EXPECT_STREQ(GetDatabaseFieldText(body, k1, true), s.k1);
        EXPECT_STREQ(GetDatabaseFieldText(body, again, true), s.k2);
    }
    EXPECT_EQ(GetFieldData(k1)[0], kDatabaseFieldAsNumber);
    // The list counts from 0 while the field shows one more: K1 is at 1 and appears as [2].
    EXPECT_EQ(FindMergeFieldName(doc, L"K1"), 1);
    EXPECT_EQ(FindMergeFieldName(doc, L"k1"), -1);
    // Field codes shown: text 17075 with the name.
    doc->mergeFlags = 0;
    doc->layoutFlags |= kDisplayFieldCodes;
    EXPECT_STREQ(GetDatabaseFieldText(body, k1, true), L"{Database K1}");
    EXPECT_EQ(GetFieldData(k1)[0], kDatabaseFieldAsCode);
    // Made as code while codes are shown: the stored text stays.
    EXPECT_STREQ(GetDatabaseFieldText(body, k1, false), L"{Database K1}");
    wchar_t name[40];
    // The length returned includes the terminator: 2 + 1 here, and 29 + 1 for the cut name below.
    EXPECT_EQ(GetDatabaseFieldName(k1, name, 40), 3);
    EXPECT_STREQ(name, L"K1");
    // A name is cut to 29 characters; a small buffer builds nothing.
    std::vector<uint16_t> units(kDatabaseFieldUnits);
    int size = 50;
    // size goes in as the room there is and comes back as the room needed, which the next call
    // then uses.
    EXPECT_EQ(MakeDatabaseField(units.data(), &size, L"x"), 0);
    EXPECT_EQ(size, kDatabaseFieldUnits);
    ASSERT_EQ(MakeDatabaseField(units.data(), &size, std::wstring(40, L'n').c_str()), 1);
    EXPECT_EQ(GetDatabaseFieldName(units.data(), name, 40), 30);
    EXPECT_TRUE(IsFieldRecordSound(units.data(), kDatabaseFieldUnits));
}

TEST(DocumentMerge, NameListsFindExactlyAndGrow) {
    wchar_t* list = nullptr;
    // A null list is valid and empty: a search finds nothing, and the first addition creates the
    // list.
    EXPECT_EQ(FindOrAddInNameList(list, L"a", false), nullptr);
    // The list may move when it grows, so the returned pointer has to replace the old one.
    list = FindOrAddInNameList(list, L"alpha", true);
    list = FindOrAddInNameList(list, L"beta", true);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(FindOrAddInNameList(list, L"beta", false), nullptr);
    EXPECT_EQ(FindOrAddInNameList(list, L"Beta", false), nullptr);
    EXPECT_EQ(FindOrAddInNameList(list, L"alph", false), nullptr);
    for (int i = 0; i < 300; ++i) list = FindOrAddInNameList(list, (L"name" + std::to_wstring(i)).c_str(), true);
    EXPECT_NE(FindOrAddInNameList(list, L"name299", false), nullptr);
    EXPECT_NE(FindOrAddInNameList(list, L"alpha", false), nullptr);
    FreeMem(list);

    FieldTestDocument fixture;
    // The index returned is the order of adding, so a name found again gives its old number.
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(FindOrAddMergeFieldName(fixture.doc, (L"field" + std::to_wstring(i)).c_str()), i);
    EXPECT_EQ(FindOrAddMergeFieldName(fixture.doc, L"field7"), 7);
    EXPECT_GT(FindDocumentMergeData(fixture.doc)->mergeFieldNameCapacity, 1024);
    ClearMergeFieldNames(fixture.doc);
    EXPECT_EQ(FindMergeFieldName(fixture.doc, L"field7"), -1);
}

TEST(DocumentMerge, TheRecordNumberStepsWithinTheSource) {
    BuiltLanguageScope language;
    MergeLocaleScope locale('G', L';');
    ScratchFolder folder;
    const std::wstring path = folder.File(L"addresses.csv");
    ASSERT_TRUE(WriteBytes(path, kAddresses));
    EditingFixture f;
    Document* doc = f.doc;
    wchar_t shown[21];
    // Without a source the control is emptied.
    BroadcastStripCommand(kRecordNumberControl, 12, reinterpret_cast<intptr_t>(L"7"), 0);
    EXPECT_EQ(StepRecordNumber(f.view, 1), 0);
    // Command 12 writes a text into the control and 13 copies it into the buffer given. The 7 put
    // there before must be gone although StepRecordNumber returned 0.
    BroadcastStripCommand(kRecordNumberControl, 13, reinterpret_cast<intptr_t>(shown), 0);
    EXPECT_STREQ(shown, L"");
    SetDocumentDataSource(doc, path.c_str(), kSourceTextList);
    GetDocumentMergeData(doc)->firstRecordNames = true;  // 3 records after the names
    // how is 1 or -1 to step and 0 to take the typed number. Results are held between 0 and 3: a
    // typed 99 becomes 3, and -4 becomes 0, which counts as unchanged because 0 was already shown.
    struct Step {
        int how;
        const wchar_t* typed;
        int shown;
        int changed;
    } steps[] = {
        {1, nullptr, 1, 1},   {1, nullptr, 2, 1}, {1, nullptr, 3, 1},  {1, nullptr, 3, 0},
        {-1, nullptr, 2, 1},  {0, L"0", 0, 1},    {0, L"-4", 0, 0},    {0, L"99", 3, 1},
        {0, L"2", 2, 1},      {-1, nullptr, 1, 1}, {-1, nullptr, 0, 1}, {-1, nullptr, 0, 0},
    };
    for (const Step& s : steps) {
        if (s.typed) BroadcastStripCommand(kRecordNumberControl, 12, reinterpret_cast<intptr_t>(s.typed), 0);
        EXPECT_EQ(StepRecordNumber(f.view, s.how), s.changed) << s.how << " " << (s.typed ? s.typed : L"");
        EXPECT_EQ(doc->mergeValue, s.shown);
        // Without a change the control is not compared, since it may still hold what was typed,
        // such as the -4.
        if (s.changed) {
            BroadcastStripCommand(kRecordNumberControl, 13, reinterpret_cast<intptr_t>(shown), 0);
            EXPECT_EQ(std::wstring(shown), std::to_wstring(s.shown));
            EXPECT_EQ(FindDocumentMergeData(doc)->loadedRecord, s.shown);
        }
    }
    // The values of the shown record were loaded: record 2 after the names.
    doc->mergeValue = 1;
    ApplyDocumentChanges(doc, kChangeDataRecord);
    EXPECT_STREQ(GetDataFieldEntry(doc, 0)->text, L"M\u00FCller");
    // A print run's own record stays when asked to.
    GetDocumentMergeData(doc)->loadedRecord = 3;
    // mergeValue is still 1, but loadedRecord was set to 3. With the keep flag the values are
    // fetched for 3, so the two numbers may differ during a print run.
    ApplyDocumentChanges(doc, kChangeDataRecord | kChangeKeepLoadedRecord);
    EXPECT_EQ(FindDocumentMergeData(doc)->loadedRecord, 3);
    EXPECT_STREQ(GetDataFieldEntry(doc, 0)->text, L"Li");
}

TEST(DocumentMerge, InsertedFieldsAreSoundRecords) {
    BuiltLanguageScope language;
    EditingFixture f;
    ASSERT_EQ(InsertDataField(f.view, 2, 16, 0x5), 1);
    ASSERT_EQ(InsertDatabaseField(f.view, L"CITY"), 1);
    Paragraph* p = f.doc->body.first;
    ASSERT_GE(p->length, 22 + kDatabaseFieldUnits);
    int pos = 0;
    int types[2] = {-1, -1};
    for (int k = 0; k < 2 && pos < p->length; ++k) {
        // The paragraph is read record by record: the size returned leads to the next one, and a
        // size of 0 ends the test before the loop could stand still.
        const int units = SoundFieldRecordAt(p->text, pos, p->length);
        ASSERT_GT(units, 0);
        types[k] = FieldType(p->text + pos);
        if (k == 0) {
            EXPECT_EQ(GetFieldData(p->text + pos)[4], 2);
            EXPECT_EQ(GetFieldData(p->text + pos)[2], kDataFieldNoRecord);
        }
        pos += units;
    }
    EXPECT_EQ(types[0], kFieldMergeMarkup);
    EXPECT_EQ(types[1], kFieldMergeField);
}

TEST(DocumentMerge, GoToDatabaseFieldFindsNamesOfTheList) {
    BuiltLanguageScope language;
    EditingFixture f;
    Document* doc = f.doc;
    // The order in the text, K2 K1 K3, differs from the order in names, so the steps show which of
    // the two is followed.
    Paragraph* k2 = AppendTestParagraph(doc, &doc->body, DatabaseFieldUnits(L"K2"));
    Paragraph* k1 = AppendTestParagraph(doc, &doc->body, DatabaseFieldUnits(L"K1"));
    Paragraph* k3 = AppendTestParagraph(doc, &doc->body, DatabaseFieldUnits(L"K3"));
    f.Place(0, 0);
    // The list is a run of terminated names ended by an empty one; the last \0 and the literal's
    // own terminator together make that end.
    const wchar_t names[] = L"K3\0K1\0";
    // The search goes by position in the text: from the start K2 is passed over because it is not
    // listed, and K1 is found before K3.
    ASSERT_EQ(GoToDatabaseField(f.view, 0, names, 0), 1);
    // A found field may end up selected, with either end of the selection in its paragraph, so
    // both ends are tried.
    EXPECT_EQ(f.view->cursor.pos.paragraph == k1 || f.view->anchor.pos.paragraph == k1, true);
    ASSERT_EQ(GoToDatabaseField(f.view, 0, names, 0), 1);
    EXPECT_EQ(f.view->cursor.pos.paragraph == k3 || f.view->anchor.pos.paragraph == k3, true);
    EXPECT_EQ(GoToDatabaseField(f.view, 0, names, 0), 0);  // no message id: nothing shown
    // The failed search left the cursor at K3, so going backwards finds K1.
    ASSERT_EQ(GoToDatabaseField(f.view, 1, names, 0), 1);
    EXPECT_EQ(f.view->cursor.pos.paragraph == k1 || f.view->anchor.pos.paragraph == k1, true);
    EXPECT_EQ(GoToDatabaseField(f.view, 1, L"K9\0", 0), 0);
    (void)k2;
}
