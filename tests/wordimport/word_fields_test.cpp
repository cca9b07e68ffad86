// Word fields: one field text per kind through its converter, checked by
// the record it appends or the plain text it leaves.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docstruct/header_footer_sets.h"
#include "nativefmt/load_dispatch.h"
#include "tests/support/shell_language_builder.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docmodel/char_format.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "view/document_life.h"
#include "services/locale_defaults.h"
#include "docmodel/page_formats.h"
#include "docstruct/hyperlink_table.h"
#include "wordformat/word_string_tables.h"
#include "docstruct/index_entries.h"
#include "wordimport/word_importer.h"
#include "tests/support/test_paths.h"
#include "tests/wordimport/word_test_support.h"
#include "wordformat/word_form_fields.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_fib_reader.h"

namespace {

// The instruction, the separator, the stored result and the end.
std::wstring F(const std::wstring& instruction, const std::wstring& result = L"stored") {
    // The begin character 0x13 is left out because the converters are given text that starts at
    // the instruction. F(L"PAGE") is therefore "PAGE", 0x14, "stored" and 0x15, 12 units in all.
    return instruction + L"\x14" + result + L"\x15";
}

// A converter needs an importer with a document behind it. The importer holds a plain pointer, so
// the document is declared first: members are built in order and destroyed in reverse, and the
// document outlives the importer that points at it.
struct Importer {
    OwnedDocument doc{NewDocument(nullptr, 0)};
    WordImporter im;
    Importer() { im.document = doc.get(); }
    // Returns a copy of the filled part of the buffer, so a test can go on reading it after the
    // next conversion has written over the buffer.
    std::vector<uint16_t> Out() const {
        return std::vector<uint16_t>(im.textBuffer, im.textBuffer + im.textLength);
    }
    // Resets the length and nothing else. What the importer has gathered, such as merge field
    // names and note references, stays, and some cases below count on finding it.
    void Clear() { im.textLength = 0; }
};

// Widens the units one by one and interprets no escapes, so it suits output that is expected to
// hold plain characters and no records.
std::wstring PlainText(const std::vector<uint16_t>& units) {
    std::wstring s;
    for (uint16_t u : units) s += wchar_t(u);
    return s;
}

// The picture the converter stored in a date record. The date cases compare it with the default
// for their kind, which a field without a picture gets and a DATE with an empty one gets too.
std::wstring Picture(const std::vector<uint16_t>& record) {
    return std::wstring(FieldTextAt(record.data(), kDatePictureUnit));
}

// One character of a run through the run-character import.
int RunCharacter(WordImporter* im, uint16_t c, bool special) {
    // Paragraph and character properties start from their reset state, so the special bit is the
    // one property that differs between two calls with the same character.
    Pap pap;
    ResetParagraphProperties(&pap);
    Chp chp;
    ResetCharacterProperties(&chp, 0, 0, 0);
    // Bit 1 of byte1 marks the character as special. With it character 0 becomes a page-number
    // field; without it the same character appends nothing.
    if (special) chp.byte1 |= 2;
    return ImportRunCharacters(im, c, 0, 0, 0, 0, &pap, &chp);
}

// Both markers are negative so that the loop can tell them from real field types with a single
// test, type >= 0.
constexpr int kPlain = -1;
constexpr int kNothing = -2;

}  // namespace

// Each case converts one field text with the shared importer, then the loop checks the return
// value, the shape of what was appended and the values peculiar to that kind. Failures name the
// case through its trace.
TEST(WordFields, ConvertersByKind) {
    Importer t;
    WordImporter* im = &t.im;
    // Set before the cases run, because TITLE and the DOCPROPERTY cases for the title refer to
    // this summary. TITLE's stored result is the same text, so its record must hold "A title".
    SetSummaryText(t.doc.get(), kSummaryTitle, L"A title");
    // The locale is global and the two formula cases with grouped pictures overwrite its
    // separators, so a copy is kept and put back after the loop.
    const LocaleSettings savedLocale = gLocaleSettings;
    struct Case {
        const char* name;
        std::function<int()> convert;
        int type;  // kPlain: plain text expected; kNothing: nothing appended
        std::function<void(const std::vector<uint16_t>&)> check;
    };
    // Builds a reader for one byte offset of a record. The offset is captured by value because the
    // parameter is gone by the time the reader is called.
    auto byte = [](int at) { return [at](const std::vector<uint16_t>& r) { return FieldByte(r.data(), at); }; };
    const auto style = byte(kPageNumberStyleByte);
    const auto kind = byte(kPageNumberKindByte);
    // The order of the rows matters, since importer state carries over. "Name" takes merge field
    // number 0, NAME finds that entry again despite its case and gives 0, and City then takes 1.
    // The second NOTEREF likewise counts on the first one's entry still being there.
    const Case cases[] = {
        {"PAGE", [&] { return ImportPageNumberField(im, F(L"PAGE").c_str(), 0, 0); }, kFieldPageNumber,
         [&](auto& r) { EXPECT_EQ(0, style(r)); EXPECT_EQ(0, kind(r)); }},
        {"PAGE roman", [&] { return ImportPageNumberField(im, F(L"PAGE \\* roman").c_str(), 0, 0); },
         kFieldPageNumber, [&](auto& r) { EXPECT_EQ(2, style(r)); }},
        {"PAGE ROMAN", [&] { return ImportPageNumberField(im, F(L"PAGE \\* ROMAN").c_str(), 0, 0); },
         kFieldPageNumber, [&](auto& r) { EXPECT_EQ(1, style(r)); }},
        {"PAGE Roman", [&] { return ImportPageNumberField(im, F(L"PAGE \\* Roman").c_str(), 0, 0); },
         kFieldPageNumber, [&](auto& r) { EXPECT_EQ(1, style(r)); }},
        {"PAGE German roman", [&] { return ImportPageNumberField(im, F(L"SEITE \\* R\u00D6MISCH").c_str(), 0, 0); },
         kFieldPageNumber, [&](auto& r) { EXPECT_EQ(1, style(r)); }},
        {"PAGE German arabic", [&] { return ImportPageNumberField(im, F(L"SEITE \\* Arabisch").c_str(), 0, 0); },
         kFieldPageNumber, [&](auto& r) { EXPECT_EQ(0, style(r)); }},
        {"PAGE letters fall back", [&] { return ImportPageNumberField(im, F(L"PAGE \\* ALPHABETIC").c_str(), 0, 0); },
         kFieldPageNumber, [&](auto& r) { EXPECT_EQ(0, style(r)); }},
        {"PAGE in a lower roman section",
         [&] {
             // A PAGE without a format switch takes its style from the section, so 2 here must
             // come back as style 2, the value that "\* roman" gives too.
             im->sep.nfcPgn = 2;
             const int r = ImportPageNumberField(im, F(L"PAGE").c_str(), 0, 0);
             // Put back before returning, because later cases, such as the page-number character,
             // expect style 0 from the same section properties.
             im->sep.nfcPgn = 0;
             return r;
         },
         kFieldPageNumber, [&](auto& r) { EXPECT_EQ(2, style(r)); }},
        {"SECTION", [&] { return ImportPageNumberField(im, F(L"SECTION").c_str(), 1, 0); }, kFieldPageNumber,
         [&](auto& r) { EXPECT_EQ(1, kind(r)); }},
        {"NUMPAGES", [&] { return ImportPageNumberField(im, F(L"NUMPAGES").c_str(), 0, 1); }, kFieldTotalPages,
         [&](auto& r) { EXPECT_EQ(0, kind(r)); EXPECT_EQ(-1, FieldWord(r.data(), kPageNumberValueByte)); }},
        {"SECTIONPAGES", [&] { return ImportPageNumberField(im, F(L"SECTIONPAGES").c_str(), 1, 1); },
         kFieldTotalPages, [&](auto& r) { EXPECT_EQ(1, kind(r)); }},
        {"DATE", [&] { return ImportDateField(im, F(L"DATE").c_str(), 6); }, kFieldDateTime,
         [&](auto& r) { EXPECT_EQ(2, FieldByte(r.data(), kDateKindByte)); EXPECT_EQ(L"dd.mm.yy", Picture(r)); }},
        {"DATE empty picture", [&] { return ImportDateField(im, F(L"DATE \\@ \"\"").c_str(), 6); }, kFieldDateTime,
         [&](auto& r) { EXPECT_EQ(L"dd.mm.yy", Picture(r)); }},
        {"TIME", [&] { return ImportDateField(im, F(L"TIME").c_str(), 7); }, kFieldDateTime,
         [&](auto& r) { EXPECT_EQ(3, FieldByte(r.data(), kDateKindByte)); EXPECT_EQ(L"HH:MM", Picture(r)); }},
        {"SAVEDATE picture", [&] { return ImportDateField(im, F(L"SAVEDATE \\@ \"d MMMM yyyy\"").c_str(), 4); },
         kFieldDateTime, [&](auto& r) {
             EXPECT_EQ(4, FieldByte(r.data(), kDateKindByte));
             // The exact stored picture is not pinned down here. It has to differ from the default
             // and be non-empty, which shows that the \@ switch was used.
             EXPECT_NE(L"dd.mm.yy HH:MM", Picture(r));
             EXPECT_FALSE(Picture(r).empty());
         }},
        {"SAVEDATE", [&] { return ImportDateField(im, F(L"SAVEDATE").c_str(), 4); }, kFieldDateTime,
         [&](auto& r) { EXPECT_EQ(L"dd.mm.yy HH:MM", Picture(r)); }},
        {"DOCPROPERTY Title", [&] { return ImportDocPropertyField(im, F(L"DOCPROPERTY Title").c_str()); },
         kFieldDocumentInfo, [&](auto& r) { EXPECT_EQ(0, FieldWord(r.data(), kTextFieldSubtypeByte)); }},
        {"DOCPROPERTY switch first",
         [&] { return ImportDocPropertyField(im, F(L"DOCPROPERTY \\* MERGEFORMAT Title").c_str()); },
         kFieldDocumentInfo, [&](auto& r) { EXPECT_EQ(0, FieldWord(r.data(), kTextFieldSubtypeByte)); }},
        {"DOCPROPERTY switch after",
         [&] { return ImportDocPropertyField(im, F(L"DOCPROPERTY Title \\* MERGEFORMAT").c_str()); },
         kFieldDocumentInfo, [&](auto& r) { EXPECT_EQ(0, FieldWord(r.data(), kTextFieldSubtypeByte)); }},
        {"DOCPROPERTY Titel", [&] { return ImportDocPropertyField(im, F(L"DOCPROPERTY \"Titel\"").c_str()); },
         kFieldDocumentInfo, [&](auto& r) { EXPECT_EQ(0, FieldWord(r.data(), kTextFieldSubtypeByte)); }},
        {"DOCPROPERTY Author", [&] { return ImportDocPropertyField(im, F(L"DOCPROPERTY Author").c_str()); },
         kFieldDocumentInfo, [&](auto& r) { EXPECT_EQ(2, FieldWord(r.data(), kTextFieldSubtypeByte)); }},
        {"DOCPROPERTY Company", [&] { return ImportDocPropertyField(im, F(L"DOCPROPERTY Company", L"Acme").c_str()); },
         -1, [&](auto& r) { EXPECT_EQ(L"Acme", PlainText(r)); }},
        {"TITLE", [&] { return ImportSummaryField(im, F(L"TITLE", L"A title").c_str(), 1); }, kFieldDocumentInfo,
         [&](auto& r) { EXPECT_EQ(std::wstring(L"A title"), FieldTextAt(r.data(), kTextFieldTextUnit)); }},
        {"USERNAME", [&] { return ImportUserField(im, F(L"USERNAME").c_str(), 7); }, kFieldUserInfo,
         [&](auto& r) { EXPECT_EQ(0, FieldWord(r.data(), kTextFieldSubtypeByte)); }},
        {"USERINITIALS", [&] { return ImportUserField(im, F(L"USERINITIALS").c_str(), 9); }, kFieldUserInfo,
         [&](auto& r) { EXPECT_EQ(2, FieldWord(r.data(), kTextFieldSubtypeByte)); }},
        {"FILENAME \\p", [&] { return ImportFileNameField(im, F(L"FILENAME \\p", L"C:\\a.doc").c_str()); },
         kFieldFileName, [&](auto& r) {
             // The \p switch gives subtype 1, and the stored path is kept as the text of the
             // record.
             EXPECT_EQ(1, FieldWord(r.data(), kTextFieldSubtypeByte));
             EXPECT_EQ(std::wstring(L"C:\\a.doc"), FieldTextAt(r.data(), kTextFieldTextUnit));
         }},
        {"AUTONUMLGL", [&] { return ImportAutoNumberField(im, 53); }, kFieldNumberedItem,
         [&](auto& r) { EXPECT_EQ(0, FieldByte(r.data(), kItemSelectorByte)); }},
        {"AUTONUMOUT", [&] { return ImportAutoNumberField(im, 52); }, kFieldNumberedItem,
         [&](auto& r) { EXPECT_EQ(1, FieldByte(r.data(), kItemSelectorByte)); }},
        {"MERGEREC", [&] { return ImportMergeField(im, F(L"MERGEREC").c_str(), 1); }, kFieldMergeInfo,
         [&](auto& r) { EXPECT_EQ(2, FieldWord(r.data(), kTextFieldSubtypeByte)); }},
        {"MERGEFIELD without a data source",
         [&] { return ImportMergeField(im, F(L"MERGEFIELD \"Name\" \\* MERGEFORMAT").c_str(), 0); },
         kFieldMergeMarkup, [&](auto& r) { EXPECT_EQ(0, r[7]); EXPECT_EQ(6, r[3]); EXPECT_EQ(0x8001, r[5]); }},
        {"MERGEFIELD again in other case", [&] { return ImportMergeField(im, F(L"MERGEFIELD NAME").c_str(), 0); },
         kFieldMergeMarkup, [&](auto& r) { EXPECT_EQ(0, r[7]); }},
        {"MERGEFIELD another", [&] { return ImportMergeField(im, F(L"MERGEFIELD City").c_str(), 0); },
         kFieldMergeMarkup, [&](auto& r) { EXPECT_EQ(1, r[7]); }},
        {"formula", [&] { return ImportFormulaField(im, F(L"= 2*3", L"6").c_str(), 0, 0); }, kFieldCalculation,
         [&](auto& r) { EXPECT_EQ(2, FieldByte(r.data(), kCalcFormatByte)); EXPECT_EQ(1, FieldByte(r.data(), kCalcFlagsByte)); }},
        {"formula picture 0", [&] { return ImportFormulaField(im, F(L"= 2*3 \\# 0", L"6").c_str(), 0, 1); },
         kFieldCalculation, [&](auto& r) {
             // The picture "0" has no decimals and no grouping, and gives the general format with
             // no flags. This case also passes 1 as the last argument where the other formula
             // cases pass 0, and reads it back as the hidden word.
             EXPECT_EQ(kGeneralNumberFormat, FieldByte(r.data(), kCalcFormatByte));
             EXPECT_EQ(0, FieldByte(r.data(), kCalcFlagsByte));
             EXPECT_EQ(1, FieldWord(r.data(), kCalcHiddenByte));
         }},
        {"formula German picture",
         [&] {
             // The separators are set inside the lambda because the whole table is built before
             // any case runs. With a comma for decimals, "#.##0,00" has two decimal places and
             // gives format 2; the grouping point gives flag 1.
             gLocaleSettings.decimalSeparator = L',';
             gLocaleSettings.thousandsSeparator = L'.';
             return ImportFormulaField(im, F(L"= 2*3 \\# \"#.##0,00\"", L"6,00").c_str(), 0, 0);
         },
         kFieldCalculation,
         [&](auto& r) { EXPECT_EQ(2, FieldByte(r.data(), kCalcFormatByte)); EXPECT_EQ(1, FieldByte(r.data(), kCalcFlagsByte)); }},
        {"formula English picture",
         [&] {
             // The same picture syntax with the separators exchanged. "#,##0.000" has three
             // decimals after the point and gives format 3, so a reading that mixed up the two
             // characters would show in the format byte.
             gLocaleSettings.decimalSeparator = L'.';
             gLocaleSettings.thousandsSeparator = L',';
             return ImportFormulaField(im, F(L"= 2*3 \\# \"#,##0.000\"", L"6.000").c_str(), 0, 0);
         },
         kFieldCalculation,
         [&](auto& r) { EXPECT_EQ(3, FieldByte(r.data(), kCalcFormatByte)); EXPECT_EQ(1, FieldByte(r.data(), kCalcFlagsByte)); }},
        {"formula without expression", [&] { return ImportFormulaField(im, F(L"=", L"9").c_str(), 0, 0); }, kPlain,
         [&](auto& r) { EXPECT_EQ(L"9", PlainText(r)); }},
        {"REF \\r", [&] { return ImportRefField(im, F(L"REF Mark \\r", L"2").c_str()); }, kFieldReference,
         [&](auto& r) {
             // A REF with a number switch becomes a reference to the bookmark that shows text. The
             // record carries both the bookmark name and the stored result, "2" here.
             EXPECT_EQ(kReferenceBookmark, FieldByte(r.data(), kReferenceKindByte));
             EXPECT_EQ(kReferenceShowText, FieldByte(r.data(), kReferenceShowByte));
             EXPECT_EQ(std::wstring(L"Mark"), FieldTextAt(r.data(), kReferenceNameUnit));
             EXPECT_EQ(std::wstring(L"2"), FieldTextAt(r.data(), kReferenceResultUnit));
         }},
        {"REF \\n", [&] { return ImportRefField(im, F(L"REF Mark \\n").c_str()); }, kFieldReference, nullptr},
        {"REF \\w", [&] { return ImportRefField(im, F(L"REF Mark \\w").c_str()); }, kFieldReference, nullptr},
        {"REF plain", [&] { return ImportRefField(im, F(L"REF Mark \\h").c_str()); }, kNothing, nullptr},
        {"PAGEREF", [&] { return ImportPageRefField(im, F(L"PAGEREF _Toc1 \\h", L"3").c_str()); }, kFieldReference,
         [&](auto& r) {
             // PAGEREF differs from REF \r in what it shows: the page of the bookmark and not its
             // text.
             EXPECT_EQ(kReferenceShowPage, FieldByte(r.data(), kReferenceShowByte));
             EXPECT_EQ(std::wstring(L"_Toc1"), FieldTextAt(r.data(), kReferenceNameUnit));
         }},
        {"NOTEREF", [&] { return ImportNoteRefField(im, F(L"NOTEREF Note1 \\h", L"1").c_str()); }, kFieldReference,
         [&](auto& r) {
             // A note reference does not name the bookmark in its record. The record holds an id
             // the importer made up, and the importer's list pairs that id with the bookmark
             // "Note1".
             EXPECT_EQ(1, FieldByte(r.data(), kReferenceKindByte));
             ASSERT_EQ(1u, im->noteReferences.size());
             EXPECT_EQ(std::wstring(im->noteReferences[0].id), FieldTextAt(r.data(), kReferenceNameUnit));
             EXPECT_EQ(std::wstring(L"Note1"), im->noteReferences[0].bookmark);
         }},
        {"NOTEREF twice", [&] { return ImportNoteRefField(im, F(L"NOTEREF Note1").c_str()); }, kFieldReference,
         [&](auto&) {
             // A second reference to the same bookmark gets an entry and an id of its own. The
             // count of 2 includes the entry from the case before, which Clear leaves alone.
             ASSERT_EQ(2u, im->noteReferences.size());
             EXPECT_STRNE(im->noteReferences[0].id, im->noteReferences[1].id);
         }},
        {"XE", [&] { return ImportUnmarkedField(im, nullptr, L"xe \"Entry one\""); }, kFieldNamedItem,
         [&](auto& r) {
             // The index-entry layout the view reads back.
             wchar_t name[64] = {};
             // The return value is the length of the copied text: "Entry one" is five letters, a
             // space and three letters, so 9.
             EXPECT_EQ(9, CopyEscapeText(r.data(), name, 64));
             EXPECT_EQ(std::wstring(L"Entry one"), name);
         }},
        {"TOC unmarked", [&] { return ImportUnmarkedField(im, nullptr, L"TOC \\o"); }, kNothing, nullptr},
        // The page-number character of a run: a field where it is special.
        {"page-number character", [&] { return RunCharacter(im, 0, true); }, kFieldPageNumber,
         [&](auto& r) { EXPECT_EQ(0, style(r)); EXPECT_EQ(0, kind(r)); }},
        {"character 0, not special", [&] { return RunCharacter(im, 0, false); }, kNothing, nullptr},
    };
    // Clear has to come before the conversion, so that the units read back belong to this case
    // alone and its record starts at unit 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.Clear();
        const int appended = c.convert();
        const std::vector<uint16_t> out = t.Out();
        // The return value is not checked here, because it need not be 0 when nothing was
        // appended: ImportRunCharacters also returns 1 for a special character it takes in without
        // showing anything.
        if (c.type == kNothing) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_NE(0, appended);
        // Has to stop the test on failure, since the checks below read out[0] and offsets into the
        // record.
        ASSERT_FALSE(out.empty());
        // A real field type means the output is one record and nothing more: it starts with the
        // field escape, has the right type, passes the soundness check, and its own length equals
        // the units appended. A plain result skips these checks.
        if (c.type >= 0) {
            ASSERT_EQ(kEscField, out[0]);
            EXPECT_EQ(c.type, FieldType(out.data()));
            EXPECT_TRUE(IsFieldRecordSound(out.data(), int(out.size())));
            EXPECT_EQ(size_t(FieldRecordUnits(out.data())), out.size());
        }
        // A row with a null check leaves the function empty, and calling an empty std::function
        // would throw.
        if (c.check) c.check(out);
    }
    gLocaleSettings = savedLocale;
}

// A check box's state and a drop-down's choice from their form-field data:
// the stored result, or the default where the result says to use it; a
// choice outside the list selects the first entry.
TEST(WordFields, FormFieldResultsAndDefaults) {
    // Each case packs a form-field record by hand, puts it into a Data stream of a scratch
    // compound file and lets the importer read it from there. The test then looks at the object
    // that appears in the document.
    ScratchFolder scratch;
    struct Case {
        const char* name;
        int type;  // 1 check box, 2 drop-down
        uint16_t result, def;
        int expected;
        // The size members have defaults and stand last, so the rows that are not about the box
        // size can leave them out.
        uint16_t sizeFlag = 0, hps = 0;
        int boxSize = 0;  // the check box's own size, 0 for its text's
    };
    // The stored result that means "take wDef instead". It is outside the range of choices used
    // here, so it cannot be mistaken for one of the three list entries.
    constexpr uint16_t kUseDefault = 25;
    // The list has three entries, numbered 0 to 2. A stored 2 is kept, while a stored 9 and a
    // default of 7 lie past the end and both select entry 0.
    const Case cases[] = {
        {"box stored result", 1, 1, 0, 1},
        {"box default checked", 1, kUseDefault, 1, 1},
        {"box default unchecked", 1, kUseDefault, 0, 0},
        {"drop-down stored choice", 2, 2, 1, 2},
        {"drop-down default", 2, kUseDefault, 1, 1},
        {"drop-down default out of range", 2, kUseDefault, 7, 0},
        {"drop-down choice out of range", 2, 9, 1, 0},
        {"box of an exact size", 1, 0, 0, 0, kFormFieldExactSize, 36, 300},
        {"box of the automatic size", 1, 0, 0, 0, 0, 36, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Importer t;
        t.im.fib = new FibReader;
        FormFieldData ffd;
        // The type is in the low two bits and the result starts at bit 2. A check box that uses
        // its default is 1 | 25 << 2 = 101; a drop-down with choice 2 is 2 | 2 << 2 = 10.
        ffd.flags = uint16_t(c.type | c.result << 2 | c.sizeFlag);
        // Counts just where the exact-size flag is set. 36 half-points are 18 points, and in the
        // document's units, where 10.5 points are 175, that is 300. Without the flag the same 36
        // leaves boxSize at 0.
        ffd.hps = c.hps;
        ffd.wDef = c.def;
        // The name is given twice over, as a string and as a mark that the string is there; the
        // imported object must carry it.
        ffd.present[0] = true;
        ffd.strings[0] = L"Field1";
        std::vector<uint8_t> record(4096, 0);
        uint32_t size = 0, listSize = 0;
        // The data starts at byte 6, which leaves room for the header that is filled in once both
        // sizes are known.
        ASSERT_EQ(1, PackFormFieldData97(&ffd, record.data() + 6, 2048, &size));
        DropDownList list;
        for (const wchar_t* e : {L"red", L"green", L"blue"}) AddDropDownEntry(&list, e);
        // A drop-down's entries follow its form-field data directly, so the list is packed at 6 +
        // size. A check box has no list, and listSize stays 0.
        if (c.type == 2) {
            ASSERT_EQ(1, PackDropDownList97(&list, record.data() + 6 + size, 2048, &listSize));
        }
        // The length covers the header, the data and the list. The buffer is cut to it so that no
        // zero bytes follow the record in the stream.
        const uint32_t lcb = 6 + size + listSize;
        record.resize(lcb);
        // The length is little-endian. Its two upper bytes stay 0 from the buffer's fill, which is
        // right because the record is far shorter than 65536 bytes.
        record[0] = uint8_t(lcb), record[1] = uint8_t(lcb >> 8);
        record[4] = 6;  // cbHeader
        // The record stands at 16 of the data stream.
        CompoundFile* file = new CompoundFile;
        CompoundStream* stream = nullptr;
        ASSERT_EQ(0, file->Create(scratch.File(L"data.cfb").c_str()));
        ASSERT_EQ(0, file->CreateStream(L"/", L"Data", &stream));
        // The 16 bytes in front make the record's offset differ from 0, so an import that ignored
        // fcPic would read zeros. The count has to match the fcPic set below.
        std::vector<uint8_t> data(16, 0);
        data.insert(data.end(), record.begin(), record.end());
        stream->Write(data.data(), uint32_t(data.size()));
        t.im.dataStream = stream;
        Chp chp;
        // Says that fcPic points to form-field data in the Data stream.
        chp.byte1 = 0x40;  // fData
        chp.fcPic = 16;
        const int imported = ImportFormFieldData(&t.im, &chp, 0, kWordStoryMain);
        // The importer lets go of the stream before it is released, and the stream is released
        // before its file. All of this stands ahead of the ASSERT, which would leave the test and
        // skip it on failure.
        t.im.dataStream = nullptr;
        CompoundStream::Release(stream);
        CompoundFile::Release(file);
        ASSERT_NE(0, imported);
        InlineObject* object = nullptr;
        // The document is new for each case, so the first object found is the one this import
        // made. Empty handle slots are passed over.
        for (int h = 0; h < t.doc->objectHandles.count && !object; ++h) object = t.doc->objectHandles.objects[h];
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(std::wstring(L"Field1"), object->name);
        // The type is asserted before each cast, because a static_cast to the wrong object class
        // would read unrelated memory.
        if (c.type == 1) {
            ASSERT_EQ(kObjectCheckBox, object->type);
            EXPECT_EQ(c.expected, static_cast<CheckBoxObject*>(object)->state);
            EXPECT_EQ(c.boxSize, static_cast<CheckBoxObject*>(object)->boxSize);
        } else {
            ASSERT_EQ(kObjectDropDown, object->type);
            EXPECT_EQ(3, static_cast<DropDownObject*>(object)->entryCount);
            EXPECT_EQ(c.expected, static_cast<DropDownObject*>(object)->selected);
        }
    }
}

// Link converters append no text here but leave an index into the document's link table in the
// slot for the current field level. The test reads that slot and compares the entry it points to.
TEST(WordFields, HyperlinksAndButtons) {
    Importer t;
    WordImporter* im = &t.im;
    Chp chp;
    // Puts the importer inside one open field, so the converters record the link in hyperlinks[1],
    // the slot read below.
    im->fields.depth = 1;
    struct Case {
        const wchar_t* text;
        const wchar_t* address;  // null: no link
        const wchar_t* sub;
    };
    // A file path has its doubled backslashes halved, while a web address keeps them as written.
    // \l alone gives a place with an empty address. An empty address without a place, and a quote
    // that is never closed, give no link.
    const Case cases[] = {
        {L"HYPERLINK \"http://example.com/a\\\\b\" \x14x\x15", L"http://example.com/a\\\\b", L""},
        {L"HYPERLINK \"C:\\\\docs\\\\f.doc\" \x14x\x15", L"C:\\docs\\f.doc", L""},
        {L"HYPERLINK \\l \"Place\" \x14x\x15", L"", L"Place"},
        {L"HYPERLINK \"\" \x14x\x15", nullptr, nullptr},
        {L"HYPERLINK \\l \"Open \x14x\x15", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // Cleared for each case, so that 0 afterwards means this text made no link and a leftover
        // index cannot pass for a new one.
        im->fields.hyperlinks[1] = 0;
        ImportHyperlinkField(im, c.text, &chp);
        const int index = im->fields.hyperlinks[1];
        if (!c.address) {
            EXPECT_EQ(0, index);
            continue;
        }
        // Links have indexes above 0, since 0 stands for no link. The index must be checked before
        // it is used to reach into the table.
        ASSERT_GT(index, 0);
        const HyperlinkTableEntry& e = t.doc->hyperlinks.items[index];
        EXPECT_EQ(std::wstring(c.address), std::wstring(e.address));
        EXPECT_EQ(std::wstring(c.sub), std::wstring(e.location));
    }
    // The same link again shares the entry.
    const int before = t.doc->hyperlinks.count;
    // The table must not grow when the first case's text comes again; the comparison is against
    // the count taken just before.
    ImportHyperlinkField(im, cases[0].text, &chp);
    EXPECT_EQ(before, t.doc->hyperlinks.count);
    // A go-to button links to its bookmark; its text stays the result.
    CharFormat run = t.doc->charFormats.items[0];
    // Cleared again, so that the index checked below can only come from the button and not from
    // the link repeated above.
    im->fields.hyperlinks[1] = 0;
    // The first word after the instruction is the bookmark and goes into the link's location;
    // "Press here" is the text to show. The field has no separator, just the end character.
    EXPECT_EQ(1, ImportGotoButtonField(im, L"GOTOBUTTON Target Press here\x15", &run));
    ASSERT_GT(im->fields.hyperlinks[1], 0);
    EXPECT_EQ(std::wstring(L"Target"), std::wstring(t.doc->hyperlinks.items[im->fields.hyperlinks[1]].location));
    // With a target but no text after it there is nothing to show, and the converter returns 0.
    EXPECT_EQ(0, ImportGotoButtonField(im, L"GOTOBUTTON Target \x15", &run));
}

TEST(WordFields, SymbolCharacters) {
    Importer t;
    WordImporter* im = &t.im;
    // The document's first character format serves as the format of the text around the symbol,
    // the one to return to after it.
    CharFormat run = t.doc->charFormats.items[0];
    struct Case {
        const wchar_t* text;
        wchar_t expected;
    };
    // The switches may come in either order. Code 0 has no character to show and becomes a space.
    const Case cases[] = {
        {L"SYMBOL 183 \\f \"Symbol\" \\s 10 \\u \x14\x15", wchar_t(183)},
        {L"SYMBOL 65 \\s 10 \\f \"Arial\" \x14\x15", L'A'},
        {L"SYMBOL 0 \x14\x15", L' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        t.Clear();
        ASSERT_NE(0, ImportSymbolField(im, c.text, &run));
        // The character stands between the format changes there and back.
        std::vector<uint16_t> out = t.Out();
        int plain = 0;
        // Format instructions are skipped as whole units, so their inner values are not taken for
        // characters. What remains must be the one symbol.
        for (int i = 0; i < int(out.size());) {
            if (out[i] == kEscFormat) {
                i += kFormatEscUnits;
                continue;
            }
            EXPECT_EQ(uint16_t(c.expected), out[i]);
            ++plain;
            ++i;
        }
        EXPECT_EQ(1, plain);
        // A symbol with a font switch needs format changes around it, so its output has to be
        // longer than the bare character. The space of code 0 is left free to stand alone.
        if (c.expected != L' ') {
            EXPECT_GT(out.size(), 1u);
        }
    }
    // Text that has neither a separator nor an end is not a complete field, and the converter
    // returns 0.
    EXPECT_EQ(0, ImportSymbolField(im, L"SYMBOL 65", &run));
}

// A symbol placeholder (special character 40) shows the symbol its run's
// symbol property names, set in the symbol's font; without one, nothing.
TEST(WordFields, SymbolPlaceholderCharacters) {
    // Unlike SYMBOL, which spells out its code and font as text, these symbols come from the run's
    // properties: xchSym gives the code and ftcSym the font, as an index into the font table.
    Importer t;
    WordImporter* im = &t.im;
    im->version = 8;
    ScratchFontTable fonts;
    // The position in this list is the font number, so ftcSym = 1 below means Wingdings.
    im->fontTable = fonts.Make({{L"Times New Roman", 0}, {L"Wingdings", 2}});
    ASSERT_NE(nullptr, im->fontTable);
    struct Case {
        uint16_t code;
        bool shown;
        uint16_t expected;  // 0: any character
    } cases[] = {{0x2022, true, 0x2022}, {0xF0FC, true, 0}, {0, false, 0}};
    // 0x2022 must come through unchanged. For 0xF0FC any non-zero character will do, and code 0
    // stands for a run without a symbol.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        t.Clear();
        Pap pap;
        ResetParagraphProperties(&pap);
        Chp chp;
        ResetCharacterProperties(&chp, 0, 0, 0);
        chp.byte1 |= 2;
        chp.ftcSym = 1;
        chp.xchSym = c.code;
        // Returns 1 for code 0 as well: the placeholder has been dealt with even though it shows
        // nothing. Only the output tells the two outcomes apart.
        ASSERT_EQ(1, ImportRunCharacters(im, 40, 0, 0, 0, 0, &pap, &chp));
        const std::vector<uint16_t> out = t.Out();
        std::vector<uint16_t> plain;
        int formats = 0;
        // Separates the format instructions from the characters, stepping over each instruction
        // whole, and counts both.
        for (size_t i = 0; i < out.size();) {
            if (out[i] == kEscFormat) {
                ++formats;
                i += kFormatEscUnits;
            } else {
                plain.push_back(out[i++]);
            }
        }
        // A placeholder without a symbol must not leave format changes behind either, so the whole
        // output has to be empty and not just free of characters.
        if (!c.shown) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(1u, plain.size());
        EXPECT_NE(0, plain[0]);
        if (c.expected) {
            EXPECT_EQ(c.expected, plain[0]);
        }
        EXPECT_GE(formats, 2) << "the font changes to the symbol's and back";
    }
}

// An equation field without a stored result shows its arguments, each
// raised as \s\up says and at the size \* hps gives; a phonetic guide
// becomes a ruby field: its base in the line, its reading above.
TEST(WordFields, EquationFieldsShowTheirText) {
    // The first equation has the form of a phonetic guide and must come out as one ruby record.
    // The second is an ordinary one, and its output is replayed instruction by instruction to see
    // the format at each character.
    Importer t;
    WordImporter* im = &t.im;
    Document* doc = t.doc.get();
    CharFormat run = doc->charFormats.items[0];
    // The size is fixed because the raise and the reduced size checked below are stored relative
    // to it.
    run.westernSize = run.asianSize = 175;  // 10.5 pt
    const wchar_t* guide = L"EQ \\* hps10 \\o\\ad(\\s\\up 10(\x3068\x3046),\x6771\x4eac)\x15";
    ASSERT_NE(0, ImportEquationField(im, guide, &run));
    std::vector<uint16_t> out = t.Out();
    ASSERT_TRUE(IsFieldRecordSound(out.data(), int(out.size())));
    EXPECT_EQ(FieldRecordUnits(out.data()), int(out.size()));
    EXPECT_EQ(FieldType(out.data()), kFieldRuby);
    EXPECT_STREQ(StoredFieldText(out.data()), L"\x6771\x4eac");
    EXPECT_STREQ(GetRubyText(out.data()), L"\x3068\x3046");
    EXPECT_EQ(GetRubyHalfPoints(out.data()), 10);
    EXPECT_EQ(GetRubyRaisePoints(out.data()), 10);

    // Other equations: the characters in order, each with the format in
    // effect at it.
    t.Clear();
    ASSERT_NE(0, ImportEquationField(im, L"EQ \\* hps10 a\\s\\up 10(b)c\x15", &run));
    std::wstring chars;
    std::vector<CharFormat> looks;
    // Follows the format while the output is replayed. It starts from the run's own format, since
    // the instructions state changes and not complete formats.
    CharFormat now = run;
    Paragraph para{};
    para.paraFormat = im->currentParaFormat;
    out = t.Out();
    for (size_t i = 0; i < out.size();) {
        if (out[i] == kEscFormat) {
            // Makes sure the whole instruction lies within the output before its units are read.
            ASSERT_LE(i + kFormatEscUnits, out.size());
            uint16_t instruction[kFormatEscUnits] = {out[i], out[i + 1], out[i + 2], out[i + 3]};
            ApplyFormatInstruction(doc, &para, instruction, &now);
            i += kFormatEscUnits;
            continue;
        }
        chars += wchar_t(out[i++]);
        // One format is kept per character, so looks[i] belongs to chars[i]. The check that chars
        // is "abc" has to come before looks[2] is read.
        looks.push_back(now);
    }
    ASSERT_EQ(chars, L"abc");
    // Raised by 10 points: the layout raises by size x shift / 60.
    EXPECT_EQ(looks[1].baselineShift, 57);
    // Both values are relative to 10.5 points. The shift is 10 x 60 / 10.5 = 57.1, kept as 57; the
    // size is 5 / 10.5 = 47.6 percent, kept as 48.
    EXPECT_EQ(looks[1].raisedSize, 48);  // 5 of 10.5 points
    EXPECT_EQ(looks[0].baselineShift, run.baselineShift);
    EXPECT_EQ(looks[2].baselineShift, run.baselineShift);
    // After the last instruction the format must equal the one it started from, or the text after
    // the equation would take on its look.
    EXPECT_EQ(CharFormatsEqual(&now, &run), 1);
    // A stored result shows instead, as any field's does.
    t.Clear();
    // Returning 0 with nothing appended leaves the stored result to be shown; appending the
    // arguments as well would show the text twice.
    EXPECT_EQ(0, ImportEquationField(im, L"EQ \\o(a,b)\x14" L"ab\x15", &run));
    EXPECT_EQ(0, t.im.textLength);
}

// Long bookmark names share their first 16 characters and get numbered
// short forms in the order they are needed; a name keeps its short form.
TEST(WordFields, ShortBookmarkNames) {
    // The short form is the first 16 characters, a tilde and a two-digit number. Both long names
    // here begin with "AVeryLongBookmar", so the number alone tells them apart.
    Importer t;
    WordImporter* im = &t.im;
    WordStringTable names;
    int32_t index = 0;
    const std::wstring a = L"AVeryLongBookmarkNameOne", b = L"AVeryLongBookmarkNameTwo";
    names.AddEntry(a.c_str(), uint16_t(a.size()), nullptr, &index);
    names.AddEntry(b.c_str(), uint16_t(b.size()), nullptr, &index);
    names.AddEntry(L"Short", 5, nullptr, &index);
    im->bookmarkNames = &names;
    // Entry 1 is asked for first and gets 01, although it was added to the table second. Entry 0
    // then gets 02, and asking for entry 1 again must not use up a new number.
    EXPECT_STREQ(L"AVeryLongBookmar~01", GetShortBookmarkName(im, 1));
    EXPECT_STREQ(L"AVeryLongBookmar~02", GetShortBookmarkName(im, 0));
    EXPECT_STREQ(L"AVeryLongBookmar~01", GetShortBookmarkName(im, 1));
    // A name that fits is returned as it is, without a number.
    EXPECT_STREQ(L"Short", GetShortBookmarkName(im, 2));
    // A reference to the long name uses the short one.
    ASSERT_NE(0, ImportPageRefField(im, F(L"PAGEREF " + a).c_str()));
    // The name in the field text is entry 0, which was given 02 above. Reference and bookmark have
    // to agree on the short form, or the reference would find no target. The record starts the
    // buffer because nothing was appended before it.
    EXPECT_EQ(std::wstring(L"AVeryLongBookmar~02"), FieldTextAt(im->textBuffer, kReferenceNameUnit));
    // The table is declared after the importer and destroyed before it, so the importer must not
    // keep the pointer.
    im->bookmarkNames = nullptr;
}

namespace {

// Every field record of a story in text order, note marks left out.
void CollectFields(const Story* story, std::vector<std::vector<uint16_t>>* out) {
    // A null story adds nothing, so callers may pass a frame's story unchecked. The walk ends at
    // the paragraph that has no successor, and that paragraph's own text is not read.
    for (Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next)
        for (int i = 0; i < p->length;) {
            // The length of the escape at this place, or no positive number for a plain character.
            const int n = EscapeUnitsAt(p->text, i);
            // The record is checked against the end of the paragraph before its type is read, so a
            // damaged or cut-off record is passed over.
            if (p->text[i] == kEscField && SoundFieldRecordAt(p->text, i, p->length) > 0 &&
                FieldType(p->text + i) != kFieldNoteMark)
                out->emplace_back(p->text + i, p->text + i + n);
            // Stepping over an escape whole keeps its inner units from being taken for the start
            // of another field. The minimum step of 1 keeps the loop moving over plain text.
            i += n > 0 ? n : 1;
        }
}

}  // namespace

// Expected values were read from each file's field plexes, the field
// characters of its text and the form-field data of its Data stream.
TEST(WordFieldsCorpus, APhoneticGuideIsARubyOverItsBase) {
    // The same conversion as in EquationFieldsShowTheirText, but through the complete import of a
    // file. The field must be the only one in the body, which shows that the guide left nothing
    // else behind.
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    SetLoadMessageHook(IgnoreLoadMessage);
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/tika_testWORD_phonetic.doc"), &result);
    // The hook is global, so it is taken back before the ASSERT that could end the test early.
    SetLoadMessageHook(nullptr);
    ASSERT_EQ(1, result);
    std::vector<std::vector<uint16_t>> fields;
    CollectFields(&doc->body, &fields);
    ASSERT_EQ(1u, fields.size());
    EXPECT_EQ(kFieldRuby, FieldType(fields[0].data()));
    EXPECT_STREQ(StoredFieldText(fields[0].data()), L"\x6771\x4eac");
    EXPECT_STREQ(GetRubyText(fields[0].data()), L"\x3068\x3046\x304d\x3087\x3046");
    // In half-points, so the reading is 5.5 points high.
    EXPECT_EQ(GetRubyHalfPoints(fields[0].data()), 11);
}

// Three files are loaded one after the other, each in a block of its own so that its document is
// gone before the next load. The message hooks stay set across all of them.
TEST(WordFieldsCorpus, FieldsMergeFieldsAndFormFields) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    {
        // A CREATEDATE in the main text; PAGE and FILENAME in the header.
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/poi_test-fields.doc"), &result);
        ASSERT_EQ(1, result);
        std::vector<std::vector<uint16_t>> body, headers;
        CollectFields(&doc->body, &body);
        ASSERT_EQ(1u, body.size());
        EXPECT_EQ(kFieldDateTime, FieldType(body[0].data()));
        EXPECT_EQ(0, FieldByte(body[0].data(), kDateKindByte));
        // Header and footer stories hang off the sections' frame sets and are not part of the
        // body, so they are collected separately. A section without frame sets is passed over.
        for (int i = 0; i < doc->sections.count; ++i) {
            const Section& sc = doc->sections.items[i];
            for (int k = 0; sc.frameSets && k < sc.frameSetCount; ++k)
                for (const InlineObject* frame : {sc.frameSets[k].header, sc.frameSets[k].footer})
                    if (frame) CollectFields(static_cast<const FrameObject*>(frame)->story, &headers);
        }
        std::vector<int> types;
        for (const auto& r : headers) types.push_back(FieldType(r.data()));
        // The order counts as well: records are collected set by set, header before footer, and in
        // text order within a story.
        EXPECT_EQ((std::vector<int>{kFieldPageNumber, kFieldFileName}), types);
        // The comparison above does not stop the test on a mismatch, so the size is checked again
        // before the second record is read.
        if (headers.size() == 2) {
            EXPECT_EQ(std::wstring(L"Document1"), FieldTextAt(headers[1].data(), kTextFieldTextUnit));
        }
        // The text boxes' fields come from their own plexes: EDITTIME in
        // the main text's box, TIME in the header's box.
        std::vector<std::vector<uint16_t>> boxes;
        // Text boxes are found through the document's object handles. Header and footer frames are
        // objects of the same type, so their flags are used to leave them out.
        for (int h = 0; h < doc->objectHandles.count; ++h) {
            const InlineObject* o = doc->objectHandles.objects[h];
            if (o && o->type == kObjectFrame && !(o->flags & (kObjectHeaderFrame | kObjectFooterFrame)))
                CollectFields(static_cast<const FrameObject*>(o)->story, &boxes);
        }
        std::vector<int> boxTypes;
        for (const auto& r : boxes) boxTypes.push_back(FieldType(r.data()));
        EXPECT_EQ((std::vector<int>{kFieldDocumentInfo, kFieldDocumentInfo}), boxTypes);
    }
    {
        // One MERGEFIELD Name; the document names no data source.
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/lo_mailmerge.doc"), &result);
        ASSERT_EQ(1, result);
        std::vector<std::vector<uint16_t>> body;
        CollectFields(&doc->body, &body);
        ASSERT_EQ(1u, body.size());
        EXPECT_EQ(kFieldMergeMarkup, FieldType(body[0].data()));
        // Unit 7 is the merge field's number. It is 0 for the first name even though no data
        // source supplies a list of names.
        EXPECT_EQ(0, body[0][7]);
    }
    {
        // 47 text fields (FORMTEXT begins; their data all name Text1), 12 check boxes (Check3 to
        // Check22, each using its default: unchecked) and one drop-down
        // (Dropdown1, no items).
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(
            WordCorpusFile(L"doc/poi_au.edu.utas.www___data_assets_word_doc_0003_154335_International-Travel-Approval-Request-Form.doc"),
            &result);
        ASSERT_EQ(1, result);
        int texts = 0, named = 0, boxes = 0, drops = 0;
        std::vector<std::wstring> boxNames;
        for (int h = 0; h < doc->objectHandles.count; ++h) {
            InlineObject* o = doc->objectHandles.objects[h];
            if (!o) continue;
            // A text form field becomes a frame in the text. Header and footer frames have the
            // same type and would spoil the count.
            if (o->type == kObjectFrame && !(o->flags & (kObjectHeaderFrame | kObjectFooterFrame))) {
                ++texts;
                if (std::wstring(o->name) == L"Text1") ++named;
            } else if (o->type == kObjectCheckBox) {
                ++boxes;
                boxNames.push_back(o->name);
                EXPECT_EQ(0, static_cast<CheckBoxObject*>(o)->state);
            } else if (o->type == kObjectDropDown) {
                ++drops;
                auto* d = static_cast<DropDownObject*>(o);
                EXPECT_EQ(std::wstring(L"Dropdown1"), d->name);
                // The file lists no items, yet the object holds one entry, so that the selected
                // index 0 still points at something.
                EXPECT_EQ(1, d->entryCount);
                EXPECT_EQ(0, d->selected);
            }
        }
        EXPECT_EQ(47, texts);
        EXPECT_EQ(1, named);  // the first keeps the name, the rest wait for one
        EXPECT_EQ(12, boxes);
        EXPECT_EQ(1, drops);
        if (!boxNames.empty()) {
            // The handles do not follow the numbers in the names: the boxes run from Check3
            // upwards, but Check11 comes first. A change in the order in which objects are made
            // would show here.
            EXPECT_EQ(L"Check11", boxNames[0]);
        }
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// A text form field in a table cell holds its result as text of its own
// story, not as a table of one cell, which would make its row twice as
// tall as its line.
TEST(WordFieldsCorpus, TextFormFieldsInCellsHoldText) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(
        WordCorpusFile(L"doc/poi_au.edu.utas.www___data_assets_word_doc_0003_154335_International-Travel-Approval-"
                       L"Request-Form.doc"),
        &result);
    ASSERT_EQ(1, result);
    // Every frame in the text whose anchor is in a table cell counts as a field. Its paragraphs
    // are then searched for embedded tables, of which there must be none.
    int fields = 0, tablesInFields = 0;
    for (int h = 0; h < doc->objectHandles.count; ++h) {
        const InlineObject* o = doc->objectHandles.objects[h];
        // Notes are left out by their flag, because they can be frames in the text too but do not
        // come from form fields.
        if (!o || o->type != kObjectFrame || !(o->flags & kObjectInText) || (o->flags & kObjectNote)) continue;
        const Story* story = static_cast<const FrameObject*>(o)->story;
        // The anchor story tells where the frame stands. Its kind shares kindFlags with other
        // bits, so it has to be masked out before the comparison with the cell kind.
        if (!o->anchorStory || (o->anchorStory->kindFlags & kStoryKindMask) != kStoryCell || !story) continue;
        ++fields;
        // Moves on by whole escapes, and by one unit for plain characters, so a handle inside an
        // escape is not read as an escape of its own.
        for (const Paragraph* p = story->first; p; p = p->next)
            for (int at = 0; at < p->length; at += EscapeUnitsAt(p->text, at) > 0 ? EscapeUnitsAt(p->text, at) : 1)
                if (p->text[at] == kEscObject) {
                    // An object escape names its object by a handle two units after the escape's
                    // start. The lookup may give null, which is tested before the type is read.
                    const InlineObject* inner = ObjectFromHandle(doc.get(), HandleAt(p->text + at + 2));
                    if (inner && inner->type == kObjectTable) ++tablesInFields;
                }
    }
    // Without a lower bound the check for tables would also pass if no field had been found at
    // all.
    EXPECT_GT(fields, 20);
    EXPECT_EQ(tablesInFields, 0);
}
