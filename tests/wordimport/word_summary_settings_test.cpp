// The summary and times of imported Word files, and the document settings
// taken from the document properties.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/compound_file.h"
#include "base/compound_property_set.h"
#include "base/string_functions.h"
#include "base/time_values.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_test_files.h"
#include "tests/wordimport/word_test_support.h"
#include "wordformat/word_code_pages.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"

namespace {

// The summary is one block with its texts at fixed offsets. A document without a summary block
// gives an empty string, so an expected empty text does not prove that the block exists.
std::wstring Summary(Document* doc, int offset) {
    return doc && doc->summary ? std::wstring(doc->summary + offset) : std::wstring();
}

}  // namespace

// Expected values were read from each file's associated strings, its
// summary property set and the dates of its document properties.
TEST(WordSummary, CorpusTitlesAuthorsAndDates) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    // A null lastAuthor and a zero year switch off their checks. The Word 95 case uses both, and
    // its creation time then only has to be positive.
    struct Case {
        const wchar_t* file;
        const wchar_t *title, *subject, *author, *keywords, *lastAuthor;
        int year, month, day, hour, minute;  // creation, 0 when taken from the property set
    };
    const Case cases[] = {
        {L"doc/poi_simple.doc", L"This is a simple file created with Word 97-SR2", L"", L"Bob Otterberg", L"",
         L"Bob Otterberg", 2003, 3, 11, 17, 9},
        // No title in either source; the property set is in UTF-8.
        {L"doc/tika_testWORD_various.doc", L"", L"Subject is here", L"Michael McCandless", L"Keyword1 Keyword2",
         L"Michael McCandless", 2011, 9, 2, 10, 11},
        // Word 95 without associated strings: everything from the property set.
        {L"doc95/poi_Word95.doc", L"The quick brown fox jumps over the lazy dog",
         L"Gym class featuring a brown fox and lazy dog", L"Nevin Nollop", L"", nullptr, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        OwnedDocument doc(NewDocument(nullptr, 0));
        wchar_t path[261];
        // wcsncpy writes no terminator when the source fills all 260 units, so the last element is
        // set by hand.
        wcsncpy(path, WordCorpusFile(c.file).c_str(), 260);
        path[260] = 0;
        ASSERT_EQ(1, LoadDocumentByType(doc.get(), path, kTypeWord, 1));
        EXPECT_EQ(std::wstring(c.title), Summary(doc.get(), kSummaryTitle));
        EXPECT_EQ(std::wstring(c.subject), Summary(doc.get(), kSummarySubject));
        EXPECT_EQ(std::wstring(c.author), Summary(doc.get(), kSummaryAuthor));
        EXPECT_EQ(std::wstring(c.keywords), Summary(doc.get(), kSummaryKeywords));
        if (c.lastAuthor) {
            ASSERT_NE(nullptr, doc->statisticsTexts[1]);
            EXPECT_EQ(std::wstring(c.lastAuthor), std::wstring(doc->statisticsTexts[1]));
        }
        ASSERT_GT(doc->creationTime, 0);
        if (c.year) {
            // The calendar fields count years from 1900 and months from 0: March 2003 is expected
            // as 103 and 2. The comparison is in local time, so the fixed hours hold only if the
            // import took the file's dates as local time too.
            const CalendarTime* t = ToLocalTime(&doc->creationTime);
            EXPECT_EQ(c.year - 1900, t->year);
            EXPECT_EQ(c.month - 1, t->month);
            EXPECT_EQ(c.day, t->day);
            EXPECT_EQ(c.hour, t->hour);
            EXPECT_EQ(c.minute, t->minute);
        }
        EXPECT_GT(doc->modificationTime, 0);
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// A title missing from the associated strings is taken from the property
// set in the set's own code page; a Macintosh file's bytes go through the
// Macintosh table whatever the set says.
TEST(WordSummary, GapsFilledInTheSetsCodePage) {
    ScratchFolder scratch;
    // Type 30 is VT_LPSTR, a byte string whose meaning depends on the code page of its section.
    constexpr uint32_t kEightBitString = 30;
    struct Case {
        const char* name;
        uint16_t characterSet;
        const char* bytes;
        const wchar_t* title;
    };
    const Case cases[] = {
        {"Windows file", 0, "\xCF\xF0\xE8\xE2\xE5\xF2", L"\u041F\u0440\u0438\u0432\u0435\u0442"},
        {"Macintosh file", kMacCharset, "Caf\x8E", L"Caf\u00E9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index of the case gives each one its own file, summary0.cfb and summary1.cfb.
        const std::wstring path = scratch.File((std::wstring(L"summary") + wchar_t(L'0' + (&c - cases)) + L".cfb").c_str());
        CompoundFile* file = new CompoundFile;
        ASSERT_EQ(0, file->Create(path.c_str()));
        PropertySetStream* set = new PropertySetStream;
        set->SetFile(file);
        // Property set streams have names starting with the character 5. The hex escape ends
        // before the S because S is not a hex digit.
        ASSERT_EQ(1, set->Create(L"\x05SummaryInformation", L"/"));
        PropertySection* section = set->AddSection(kSummaryInformationFormatId);
        ASSERT_NE(nullptr, section);
        // Both cases declare 1251. Under it the byte 8E would be a Cyrillic letter, so the
        // expected é of the second case shows that the Macintosh table was used instead.
        section->SetCodePage(1251);
        // Property 2 is the title. The length includes the terminating zero: 5 for the four bytes
        // of the Macintosh title. The returned reference is not needed and is dropped at once.
        PropertyValue::Release(section->AddProperty(2, kEightBitString, nullptr, c.bytes, uint32_t(std::strlen(c.bytes) + 1)));
        // Released from the inside out, section, set, then file, so that the compound file is
        // finished before it is opened again below.
        PropertySection::Release(section);
        PropertySetStream::Release(set);
        CompoundFile::Release(file);

        file = new CompoundFile;
        ASSERT_EQ(0, file->Open(path.c_str(), -1));
        OwnedDocument doc(NewDocument(nullptr, 0));
        WordImporter im;
        // Only the fields the gap filling needs are set by hand, with no Import call. The new
        // document has no title yet, which is the gap to be filled.
        im.document = doc.get();
        im.fib = new FibReader;
        im.fib->characterSet = c.characterSet;
        im.storage = file;
        EXPECT_EQ(1, FillSummaryGaps(&im));
        // The importer outlives this file reference, so its pointer is cleared before the release
        // and cannot be left pointing at a closed file.
        im.storage = nullptr;
        CompoundFile::Release(file);
        EXPECT_EQ(std::wstring(c.title), Summary(doc.get(), kSummaryTitle));
    }
}

TEST(WordSummary, CorpusTrackChangesSetting) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    // The file's document properties have fRevMarking and fRMView set.
    OwnedDocument doc(NewDocument(nullptr, 0));
    wchar_t path[261];
    wcsncpy(path, WordCorpusFile(L"doc/lo_tdf132637_protectTrackChanges.doc").c_str(), 260);
    path[260] = 0;
    ASSERT_EQ(1, LoadDocumentByType(doc.get(), path, kTypeWord, 1));
    EXPECT_EQ(1, doc->tracking.trackChanges);
    EXPECT_EQ(1, doc->tracking.showMarksOnScreen);
    EXPECT_EQ(2, doc->revisionNumber);  // nRevision 1, one more for this load
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

TEST(WordDocumentSettings, DocumentPropertiesTable) {
    // `length` is how much of the properties the file supplied and decides which fields count: the
    // block with the marker at 792 to 795 needs 800 bytes. The remaining fields after `fill` are
    // expected results.
    struct Case {
        const char* name;
        uint32_t length;
        int version;
        uint16_t lid;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*fill)(uint8_t* dop);
        int32_t decimal;
        bool compat4000;
        int16_t noteFormat;  // -1 unchanged
        uint8_t placement, restart;
        int16_t firstNumber;
    };
    auto none = [](uint8_t*) {};
    const Case cases[] = {
        {"799 bytes: the language decides", 799, 8, 0x0409, none, L'.', true, 0, 1, 0, 0},
        {"800 bytes without the marker", 800, 8, 0x0407, none, L',', true, 0, 1, 0, 0},
        {"800 bytes with the marker", 800, 8, 0x0407,
         [](uint8_t* d) {
             // Read low byte first, these four bytes are 0xDEADBEAF. With the marker present, the
             // separator comes from byte 767, here a semicolon in place of the comma that language
             // 0x0407 gave in the case above.
             d[792] = 0xAF; d[793] = 0xBE; d[794] = 0xAD; d[795] = 0xDE;
             d[767] = ';';
             d[791] = 1;
         },
         L';', true, 0, 1, 0, 0},
        {"the marker with byte 791 not 1", 800, 8, 0x0409,
         [](uint8_t* d) {
             d[792] = 0xAF; d[793] = 0xBE; d[794] = 0xAD; d[795] = 0xDE;
             d[767] = '.';
             // Without the marker bit 0x4000 ends up set. With it, byte 791 decides: 1 sets the
             // bit and this 2 leaves it off.
             d[791] = 2;
         },
         L'.', false, 0, 1, 0, 0},
        {"Word 6 note format in bits 2-5 of 54: nfc 9", 88, 6, 0x0409, [](uint8_t* d) { d[54] = 9 << 2; }, L'.', true,
         5, 1, 0, 0},
        {"Word 6 nfc 6 leaves the format", 88, 6, 0x0409, [](uint8_t* d) { d[54] = 6 << 2; }, L'.', true, -1, 1, 0, 0},
        {"Word 97 nfc at 492, footnotes at the section end", 500, 8, 0x0409,
         [](uint8_t* d) {
             d[492] = 2;
             d[0] = 1 << 5;   // fpc 1
             // The byte is 1 + 20 = 21: the low two bits hold the restart rule and the upper six
             // the first number. File rule 1 becomes 2 in the document, and the number 5 is taken
             // over as it is.
             d[2] = 1 | 5 << 2;  // rncFtn 1, nFtn 5
         },
         L'.', true, 3, 0, 2, 5},
        {"epc 3 puts notes at the document end", 500, 8, 0x0409, [](uint8_t* d) { d[54] = 3; }, L'.', true, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedDocument doc(NewDocument(nullptr, 0));
        WordImporter im;
        im.document = doc.get();
        im.version = c.version;
        im.fib = new FibReader;
        im.fib->lid = c.lid;
        // The properties are zeroed in full, so a case differs from the next only in its `fill`
        // bytes, its length, version and language.
        std::memset(im.dop.bytes, 0, sizeof im.dop.bytes);
        c.fill(im.dop.bytes);
        im.dopLength = c.length;
        // 77 is no format the table expects, so finding it afterwards proves that the import left
        // the field alone, as with nfc 6 of Word 6.
        doc->notes.numberFormat = 77;
        // The two bits set here must be cleared by the import, checked below as 0x8200. Neither
        // 0x100 nor 0x4000 is set beforehand, so finding them shows that the import put them
        // there.
        doc->compatibilityFlags = 0x200 | 0x8000;
        ApplyDocumentProperties(&im);
        EXPECT_EQ(c.decimal, doc->decimalSeparator);
        EXPECT_EQ(c.compat4000, (doc->compatibilityFlags & 0x4000) != 0);
        EXPECT_TRUE(doc->compatibilityFlags & 0x100);
        EXPECT_FALSE(doc->compatibilityFlags & 0x8200);
        EXPECT_EQ(c.noteFormat < 0 ? 77 : c.noteFormat, doc->notes.numberFormat);
        EXPECT_EQ(c.placement, doc->notes.placement);
        EXPECT_EQ(c.restart, doc->notes.restart);
        EXPECT_EQ(c.firstNumber, doc->notes.firstNumber);
    }

    // The endnotes' own settings, beside the footnotes'.
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    std::memset(im.dop.bytes, 0, sizeof im.dop.bytes);
    im.dopLength = 500;
    im.dop.bytes[54] = 3;      // epc 3
    im.dop.bytes[494] = 4;     // nfcEdnRef 4
    // The byte is 2 + 12 = 14, packed as for the footnotes. Rule 2 becomes 1 in the document,
    // while rule 1 became 2 in the table above: the two numberings are crossed and must not be
    // copied straight.
    im.dop.bytes[52] = 2 | 3 << 2;  // rncEdn 2, nEdn 3
    // A copy taken before the call; comparing the whole record at the end catches a write to any
    // footnote field.
    const NoteSettings footnotes = doc->notes;
    ApplyEndnoteSettings(&im);
    EXPECT_EQ(2, doc->endnotes.placement);
    EXPECT_EQ(1, doc->endnotes.numberFormat);
    EXPECT_EQ(1, doc->endnotes.restart);
    EXPECT_EQ(3, doc->endnotes.firstNumber);
    EXPECT_EQ(0, std::memcmp(&footnotes, &doc->notes, sizeof footnotes));
}

TEST(WordDocumentSettings, OwnBlockSwitches) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.fib = new FibReader;
    std::memset(im.dop.bytes, 0, sizeof im.dop.bytes);
    // 800 is the smallest length at which the marker at 792 to 795 counts; with 799 the switches
    // set here would not be read.
    im.dopLength = 800;
    uint8_t* d = im.dop.bytes;
    d[792] = 0xAF; d[793] = 0xBE; d[794] = 0xAD; d[795] = 0xDE;
    d[790] = 1;  // inverted: clears 0x400
    d[789] = 2;  // only exactly 1 sets 0x8000
    d[785] = 7;  // any non-zero byte sets its bit
    d[770] = 1;
    // All three bits start set, so the test sees them being cleared: 0x400 by the inverted byte
    // 790, 0x8000 because byte 789 is 2 and not 1, and 0x8 by its zero byte.
    doc->optionWord2 = 0x400 | 0x8000 | 0x8;  // 787 is 0: 0x8 goes
    ApplyDocumentProperties(&im);
    EXPECT_EQ(0, doc->optionWord2 & (0x400 | 0x8000 | 0x8));
    EXPECT_EQ(0x40 | 0x800, doc->optionWord2 & (0x40 | 0x800));  // 788 inverted, 770 set
    // The mask covers six bits and only 0x2 may be set, from byte 785. Had its value 7 been merged
    // into the word as a number, 0x6 would remain under this mask.
    EXPECT_EQ(0x2, doc->optionWord1 & 0x2AE);
}

TEST(WordDocumentSettings, ProtectionAndSavedViewAfterTheText) {
    // word82 packs the view in bits 0 to 2, the percentage from bit 3 and the zoom kind from bit
    // 12. For 150 percent in view 2 with kind 1 that is 2 + 1200 + 4096 = 5298. Views 0, 1 and 2
    // of the file become 2, 0 and 3 in the document.
    struct Case {
        const char* name;
        int version;
        uint16_t word6, word82;
        uint32_t key;
        uint32_t flags;
        int storedView, storedZoomKind;
        int32_t storedZoom;
    };
    // 77, 5 and 999 stand for what the document held before: no saved zoom keeps them.
    const Case cases[] = {
        {"protected with a key", 8, 1 << 9, 0, 0x1234, 2, 77, 5, 999},
        {"an older generation also sets bit 2", 7, 1 << 9, 0, 0x1234, 6, 77, 5, 999},
        {"protection enabled without a key", 8, 1 << 9, 0, 0, 0, 77, 5, 999},
        {"150 percent in the outline view, whole page", 8, 0, 2 | 150 << 3 | 1 << 12, 0, 9, 3, 1, 800},
        {"29 percent, normal view, zoom kind 3 ignored", 8, 0, 0 | 29 << 3 | 3 << 12, 0, 9, 2, 0, 4138},
        {"page layout at 148 percent, page width", 8, 0, 1 | 148 << 3 | 2 << 12, 0, 9, 0, 2, 811},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedDocument doc(NewDocument(nullptr, 0));
        WordImporter im;
        im.document = doc.get();
        im.version = c.version;
        std::memset(im.dop.bytes, 0, sizeof im.dop.bytes);
        im.dopLength = 500;
        // The words are stored low byte first. The protection bit 1 << 9 is 0x200, so it lands in
        // byte 7 as 2.
        im.dop.bytes[6] = uint8_t(c.word6);
        im.dop.bytes[7] = uint8_t(c.word6 >> 8);
        std::memcpy(im.dop.bytes + 78, &c.key, 4);
        im.dop.bytes[82] = uint8_t(c.word82);
        im.dop.bytes[83] = uint8_t(c.word82 >> 8);
        // 9 is the earlier state. It survives when protection is not enabled, but an enabled one
        // replaces it: the result is 2 and not 9 | 2 = 11, and without a key it is 0.
        doc->protectionFlags = 9;
        doc->storedViewMode = 77;
        doc->storedZoomMode = 5;
        doc->storedZoom = 999;
        ApplySettingsAfterText(&im);
        EXPECT_EQ(c.flags, doc->protectionFlags);
        EXPECT_EQ(c.flags & 2 ? c.key : 0u, doc->protectionKey);
        // Only the key is in the file, not the password, so a protected document gets a single
        // asterisk as its password text.
        EXPECT_EQ(std::wstring(c.flags & 2 ? L"*" : L""), doc->protectionPassword);
        EXPECT_EQ(c.storedView, doc->storedViewMode);
        EXPECT_EQ(c.storedZoomKind, doc->storedZoomMode);
        // The expected zoom is 120000 divided by the percentage, rounded to nearest: 150 gives
        // 800, 148 gives 810.8 and so 811, 29 gives 4137.9 and so 4138.
        EXPECT_EQ(c.storedZoom, doc->storedZoom);
        EXPECT_EQ(0, doc->viewMode);  // the document's own mode waits for a view
        // The bit 0x4000 tells that a zoom came from the file, so it must be off in the cases
        // where 999 stayed.
        EXPECT_EQ(c.storedZoom != 999, (doc->optionWord1 & 0x4000) != 0);
        EXPECT_EQ(1, doc->optionWord2 & 1);  // pages not hidden
    }
}

// Values read from each file's document properties (fProtEnabled,
// lKeyProtDoc and the saved view word at 82).
TEST(WordDocumentSettings, CorpusProtectionAndZoom) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    // The same rules through a complete load. The starting values are those of a new document
    // here, so an unprotected file shows flags 0 and not the 9 used above.
    struct Case {
        const wchar_t* file;
        uint32_t flags, key;
        int storedView, storedZoomKind;
        int32_t storedZoom;
    };
    const Case cases[] = {
        {L"doc/tika_testComment.doc", 0, 0, 0, 0, 800},          // 150 %, page view
        {L"doc/lo_fdo53985.doc", 0, 0, 0, 0, 857},               // enabled, no key; 140 %
        {L"doc/lo_tdf132637_protectTrackChanges.doc", 0, 0, 0, 0, 1200},  // changes locked, not the form
        {L"doc/poi_header_image.doc", 0, 0, 0, 2, 811},          // page view, 148 %, page width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NarrowForLog(c.file));
        int32_t result = -9;
        OwnedDocument doc = LoadAsWord(WordCorpusFile(c.file), &result);
        ASSERT_EQ(1, result);
        EXPECT_EQ(c.flags, doc->protectionFlags);
        EXPECT_EQ(c.key, doc->protectionKey);
        EXPECT_EQ(c.storedView, doc->storedViewMode);
        EXPECT_EQ(c.storedZoomKind, doc->storedZoomMode);
        EXPECT_EQ(c.storedZoom, doc->storedZoom);
        EXPECT_EQ(0, doc->viewMode);
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// Unnamed objects get their kind's label and the next number of it; a
// number the file's own names used is counted on from.
TEST(WordDocumentSettings, UnnamedObjectsGetLabelsAndNumbers) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    const std::wstring path = WordCorpusFile(L"doc/poi_simple-table.doc");
    ASSERT_EQ(0, im.Import(doc.get(), path.c_str(), 0, 0));
    InlineObject* table = nullptr;
    // Handles can be null, and the search ends at the first table.
    for (int h = 0; h < doc->objectHandles.count && !table; ++h) {
        InlineObject* o = doc->objectHandles.objects[h];
        if (o && o->type == kObjectTable) table = o;
    }
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(std::wstring(L"Table1"), table->name);
    // A file whose own names went up to Table4.
    table->name[0] = 0;
    // Labels and counts are parallel lists: entry i of one belongs to entry i of the other. The
    // label is in lower case here, yet the name made from it is Table5, the count 4 plus one.
    im.objectLabels = {L"table"};
    im.objectLabelCounts = {4};
    EnsureUniqueObjectNames(&im);
    EXPECT_EQ(std::wstring(L"Table5"), table->name);
    // Drawing objects too; a named one keeps its name.
    if (!doc->objectLayer) doc->objectLayer = NewDrawingPage();
    ASSERT_NE(nullptr, doc->objectLayer);
    DrawObject* unnamed = new DrawObject(18);
    DrawObject* named = new DrawObject(18);
    named->SetName(L"Mine");
    for (DrawObject* o : {unnamed, named}) {
        ASSERT_EQ(1, AddDrawingObject(doc->objectLayer, o));
        // The test gives up its own reference, but goes on using both pointers below. That works
        // because the drawing layer holds the objects from AddDrawingObject on.
        o->Release();
    }
    // The lists are replaced, not extended. An object made with 18 is labelled as a frame, so the
    // count of 2 leads to Frame3.
    im.objectLabels = {L"frame"};
    im.objectLabelCounts = {2};
    EnsureUniqueObjectNames(&im);
    wchar_t name[kDrawObjectNameUnits] = {};
    unnamed->CopyName(name, kDrawObjectNameUnits);
    EXPECT_EQ(std::wstring(L"Frame3"), name);
    named->CopyName(name, kDrawObjectNameUnits);
    EXPECT_EQ(std::wstring(L"Mine"), name);
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

namespace {

// A Word 97 file-name table with 2-byte extra data per entry.
std::vector<uint8_t> FileNameTable(const std::vector<std::pair<std::wstring, uint16_t>>& entries) {
    // The header is FF FF for 16-bit characters, the entry count low byte first, and the size of
    // the extra data. The lengths below count characters, not bytes: sub.doc takes 2 + 14 + 2 = 18
    // bytes.
    std::vector<uint8_t> b = {0xFF, 0xFF, uint8_t(entries.size()), uint8_t(entries.size() >> 8), 2, 0};
    for (const auto& e : entries) {
        b.push_back(uint8_t(e.first.size()));
        b.push_back(uint8_t(e.first.size() >> 8));
        for (wchar_t c : e.first) {
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
        }
        b.push_back(uint8_t(e.second));
        b.push_back(uint8_t(e.second >> 8));
    }
    return b;
}

// Creates an empty file, or empties an existing one. It returns void because ASSERT macros need
// that; a failure there ends this helper and not the calling test.
void Touch(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    CloseHandle(h);
}

}  // namespace

// A main document's data source: the flagged entry's name as a dBASE table
// where the entry says, else beside the document, else the entry as it is.
// Drawing objects with names another object took before them get their
// stem and the stem's next free number; the first keeps its name, and so
// does every name used once.
TEST(WordDocumentSettings, RepeatedObjectNamesGetTheNextFreeNumber) {
    ShippedTexts texts;
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    doc->objectLayer = NewDrawingPage();
    ASSERT_NE(nullptr, doc->objectLayer);
    // Names are compared without case, and numbers used later in the list count too: the second
    // Box1 becomes Box3 because Box2 follows. The new number goes past the highest in use rather
    // than into a gap, so oval 3 becomes oval 6 although 4 is free.
    const struct {
        const wchar_t *name, *expected;
    } cases[] = {
        {L"Oval 3", L"Oval 3"}, {L"oval 3", L"oval 6"}, {L"Oval 5", L"Oval 5"}, {L"Mine", L"Mine"},
        {L"MINE", L"MINE2"},    {L"Box1", L"Box1"},     {L"Box1", L"Box3"},     {L"Box2", L"Box2"},
        {L"", L"Frame2"},       {L"Frame1", L"Frame1"},
    };
    std::vector<DrawObject*> objects;
    for (const auto& c : cases) {
        DrawObject* o = new DrawObject(18);
        if (c.name[0]) o->SetName(c.name);
        // The order of adding matters: of two equal names, the object added first keeps its own.
        ASSERT_EQ(1, AddDrawingObject(doc->objectLayer, o));
        objects.push_back(o);
        o->Release();
    }
    EnsureUniqueObjectNames(&im);
    for (size_t i = 0; i < objects.size(); ++i) {
        wchar_t name[kDrawObjectNameUnits] = {};
        objects[i]->CopyName(name, kDrawObjectNameUnits);
        EXPECT_EQ(std::wstring(cases[i].expected), name) << i;
    }
}

TEST(WordDocumentSettings, MailMergeDataSourceSearch) {
    ScratchFolder folder;
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"data").c_str(), nullptr));
    Touch(folder.File(L"data\\addr.dbf"));
    Touch(folder.File(L"beside.dbf"));
    const std::wstring data = folder.File(L"data\\");
    // `extra` is the entry's 2-byte extra data: 2 marks the data source, 1 does not. An empty
    // `expected` means that no path is set at all.
    struct Case {
        const char* name;
        std::wstring entry;
        uint16_t extra;
        bool mainDocument;
        std::wstring expected;
    };
    const Case cases[] = {
        {"where the entry says", data + L"addr.xls", 2, true, data + L"addr.dbf"},
        {"relative to the document", L"data\\addr.txt", 2, true, data + L"addr.dbf"},
        {"beside the document", folder.File(L"gone\\beside.xls"), 2, true, folder.File(L"beside.dbf")},
        {"neither: the entry unchanged", data + L"none.xls", 2, true, data + L"none.xls"},
        {"a device is never probed", L"\\\\.\\data\\addr.xls", 2, true, L"\\\\.\\data\\addr.xls"},
        {"an entry not flagged", data + L"addr.xls", 1, true, L""},
        {"not a main document", data + L"addr.xls", 2, false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedDocument doc(NewDocument(nullptr, 0));
        WordImporter im;
        im.document = doc.get();
        // main.doc is never created. Its path only supplies the folder for relative entries and
        // for the search beside the document.
        im.path = DuplicateWideString(folder.File(L"main.doc").c_str());
        im.fileNames = new WordStringTable;
        // The data source is the second entry, so the search has to go past the unflagged sub.doc
        // to find it.
        const std::vector<uint8_t> table = FileNameTable({{L"sub.doc", 0}, {c.entry, c.extra}});
        ASSERT_EQ(1, im.fileNames->ParseWord97(table.data(), uint32_t(table.size())));
        // Bit 2 of the first byte marks a main document. The properties are not zeroed here, so
        // the last case relies on a new importer having this bit clear.
        if (c.mainDocument) im.dop.bytes[0] |= 4;
        FindMailMergeDataSource(&im);
        EXPECT_EQ(c.expected, doc ? std::wstring(doc->merge.dataSourcePath) : std::wstring());
    }
}
