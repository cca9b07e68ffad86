// RTF field instructions and the special-character fields: what each kind
// of instruction leaves in the paragraph, the hyperlinks it registers and
// the symbols it inserts.
#include <gtest/gtest.h>

#include <string>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/cross_reference.h"
#include "docstruct/inline_object.h"
#include "base/time_values.h"
#include "rtf/reader/rtf_reader.h"
#include "docstruct/field_record.h"
#include "tests/rtf/rtf_test_support.h"
#include "docmodel/page_formats.h"
#include "docstruct/hyperlink_table.h"

namespace {

using RtfFields = RtfReaderTest;

// The paragraph as text, each field record shown by its type and the
// values that tell its builders apart; format instructions left out.
std::wstring Described(const Paragraph* p) {
    // The text is a run of 16-bit units in which an escape unit opens a record of several units.
    // The index has to move past the whole record, or the record's payload would be read as
    // letters of the paragraph.
    std::wstring s;
    for (int i = 0; i < p->length;) {
        const uint16_t u = p->text[i];
        // Format records leave no trace in the string, so an expected text stays the same whether
        // or not the reader changed the font or size around a field.
        if (u == kEscFormat) {
            i += kFormatEscUnits;
            continue;
        }
        // Objects look alike here: a check box, a text form field and a picture frame each print
        // as [obj]. FormFieldsFromTheirData looks at the object itself to tell the form fields
        // apart.
        if (u == kEscObject) {
            s += L"[obj]";
            i += kObjectEscUnits;
            continue;
        }
        if (u != kEscField) {
            s += wchar_t(u);
            ++i;
            continue;
        }
        const uint16_t* rec = p->text + i;
        const int type = FieldType(rec);
        s += L"[" + std::to_wstring(type);
        switch (type) {
        // From the table in OneInstructionPerKind: kind 0 is PAGE and kind 1 is SECTION; style 0
        // is Arabic, 1 upper-case roman and 2 lower-case roman. An unsupported format such as
        // alphabetic ends as style 0.
        case kFieldPageNumber:
            s += L" kind " + std::to_wstring(FieldByte(rec, kPageNumberKindByte)) + L" style " +
                 std::to_wstring(FieldByte(rec, kPageNumberStyleByte));
            break;
        case kFieldMergeInfo:
        case kFieldFileName:
        case kFieldPageCount: s += L" sub " + std::to_wstring(FieldByte(rec, kTextFieldSubtypeByte)); break;
        case kFieldDateTime: s += L" kind " + std::to_wstring(FieldByte(rec, kDateKindByte)); break;
        case kFieldCalculation: s += L" '" + std::wstring(FieldTextAt(rec, kCalcExpressionUnit)) + L"'"; break;
        // The name is quoted so that an empty one still shows: a REF with a lone \r switch prints
        // as [21 show 1 ''].
        case kFieldReference:
            s += L" show " + std::to_wstring(FieldByte(rec, kReferenceShowByte)) + L" '" +
                 std::wstring(FieldTextAt(rec, kReferenceNameUnit)) + L"'";
            break;
        // A type without a case prints its bare number. AUTONUM, NUMPAGES and SECTIONPAGES all
        // come out as [14], while a merge field is [0].
        default: break;
        }
        s += L"]";
        // A field record's length depends on the text stored in it, such as an expression or a
        // bookmark name, so it is taken from the record and not from a constant as for the two
        // escapes above.
        i += EscapeUnitsAt(p->text, i);
    }
    return s;
}

// Puts one field between the letters a and b, so a test sees what stands in its place and that the
// text after it goes on. The instruction is pasted in raw: a field switch needs its backslash
// doubled for RTF and doubled again for C++, so four in the source reach the field code as one.
std::string Field(const std::string& instruction, const std::string& result = "R") {
    return "{\\rtf1 a{\\field{\\*\\fldinst " + instruction + "}{\\fldrslt " + result + "}}b}";
}

// An R in the expected text means the field's result was kept as plain text. A bracketed record
// without R means the field took the result's place, and INCLUDEPICTURE and IMPORT show both.
// DATABASE leaves neither, so the paragraph is just ab.
TEST_F(RtfFields, OneInstructionPerKind) {
    struct Case {
        std::string rtf;
        const wchar_t* text;
    };
    const Case cases[] = {
        {Field("PAGE"), L"a[1 kind 0 style 0]b"},
        {Field("page \\\\* roman"), L"a[1 kind 0 style 2]b"},  // lower-case word, lower-case roman
        {Field("PAGE \\\\* ROMAN"), L"a[1 kind 0 style 1]b"},
        {Field("PAGE \\\\* alphabetic"), L"a[1 kind 0 style 0]b"},
        {Field("SECTION \\\\* Arabic"), L"a[1 kind 1 style 0]b"},
        {Field("QUOTE x"), L"aRb"},
        {Field("TOC \\\\o \"1-3\""), L"aRb"},
        {Field("INCLUDEPICTURE \"a b.gif\""), L"aR[obj]b"},  // a missing file: an empty frame
        {Field("AUTONUM"), L"a[14]b"},
        {Field("MERGEREC"), L"a[13 sub 2]b"},
        {Field("MERGECOUNT"), L"a[13 sub 3]b"},
        {Field("DATASOURCEPATH"), L"a[13 sub 1]b"},
        // A merge field is the source's field, not the text it showed.
        {Field("MERGEFIELD NAME", "NAME"), L"a[0]b"},
        {Field("MERGEFIELD \"First Name\" \\\\* MERGEFORMAT", "Ann"), L"a[0]b"},
        {Field("DATABASE c:\\\\data.txt"), L"ab"},
        {Field("FORMTEXT"), L"a[obj]b"},
        {Field("FORMCHECKBOX"), L"a[obj]b"},
        {Field("IMPORT pic.wmf"), L"aR[obj]b"},
        {Field("HTMLATTRIBUTES src \"x.gif\""), L"aRb"},
        {Field("HTMLELEMENT htmlanchor inner"), L"ainnerRb"},
        {"{\\rtf1 a{\\hichcalc 1+2}b}", L"a[8 '1+2']b"},
        {Field("PAGEREF \\\\h mark"), L"a[21 show 0 'mark']b"},
        {Field("NOTEPAGEREF mark"), L"a[21 show 0 'mark']b"},
        {Field("REF mark \\\\r"), L"a[21 show 1 'mark']b"},
        {Field("REF mark"), L"aRb"},       // no \n, \r or \w: the result stays
        {Field("REF \\\\r"), L"a[21 show 1 '']b"},  // a lone switch: an empty name
        {Field("HYPERLINK \"http://x/\""), L"aRb"},
        {Field("NUMPAGES \\\\* roman"), L"a[14]b"},
        {Field("SECTIONPAGES"), L"a[14]b"},
        {Field("UNKNOWN x"), L"aRb"},
        {"{\\rtf1 a\\chpgn b\\sectnum c}", L"a[1 kind 0 style 0]b[1 kind 1 style 0]c"},
        {"{\\rtf1 a\\chdate b\\chtime c}", L"a[2 kind 2]b[2 kind 3]c"},
        {"{\\rtf1\\pgnucrm a\\chpgn b}", L"a[1 kind 0 style 1]b"},
        {"{\\rtf1\\pgnlcrm a\\chpgn b}", L"a[1 kind 0 style 2]b"},
        {"{\\rtf1\\pgnlcrm a{\\field{\\*\\fldinst PAGE \\\\* Arabic}{\\fldrslt 1}}b}", L"a[1 kind 0 style 0]b"},
    };
    for (const Case& c : cases) {
        RtfDocPtr doc;
        // The load must succeed before the paragraph is touched, hence the assertion that ends the
        // test. The RTF source is printed with a failure to tell which row it was.
        ASSERT_EQ(LoadRtf(c.rtf, &doc), 1) << c.rtf;
        EXPECT_EQ(Described(StoryParagraphs(&doc->body)[0]), c.text) << c.rtf;
    }
}

// Merge fields of one name share their field number; another name takes
// the next.
TEST_F(RtfFields, MergeFieldsNumberTheirNames) {
    // Town and TOWN count as one name, so case does not matter, and the quotes keep Post Code
    // together as one name with a space. In order of appearance the three fields get the numbers
    // 0, 1 and 0.
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1 {\\field{\\*\\fldinst MERGEFIELD Town}{\\fldrslt T}} "
                      "{\\field{\\*\\fldinst MERGEFIELD \"Post Code\"}{\\fldrslt P}} "
                      "{\\field{\\*\\fldinst MERGEFIELD TOWN}{\\fldrslt T}}}",
                      &doc),
              1);
    const Paragraph* p = StoryParagraphs(&doc->body)[0];
    std::vector<int> numbers;
    // The step goes through EscapeUnitsAt for plain characters as well as for records, so the loop
    // relies on getting one unit for a letter. The field number is read directly from unit 7 of
    // the record.
    for (int i = 0; i < p->length; i += EscapeUnitsAt(p->text, i))
        if (p->text[i] == kEscField && FieldType(p->text + i) == kFieldMergeMarkup) numbers.push_back(p->text[i + 7]);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 0}));
}

TEST_F(RtfFields, DataSourcePathIsKept) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(Field("DATABASE c:\\\\data.txt"), &doc), 1);
    ASSERT_TRUE(doc);
    // The field itself leaves nothing in the paragraph, so this path is what remains of it. The
    // doubled backslash of the RTF source arrives here as a single one.
    EXPECT_EQ(std::wstring(doc->merge.dataSourcePath), L"c:\\data.txt");
}

TEST_F(RtfFields, HyperlinksMarkTheirResultText) {
    struct Case {
        std::string instruction;
        const wchar_t* address;
        const wchar_t* location;  // null: nothing registered
    };
    // Without a switch the quoted argument is the address; with \l it is a location inside the
    // document and the address stays empty. An address without quotes registers no link, though
    // its result text is still shown.
    const Case cases[] = {
        {"HYPERLINK \"http://x/\"", L"http://x/", L""},
        {"HYPERLINK \\\\l \"part2\"", L"", L"part2"},
        {"HYPERLINK http://x/", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(Field(c.instruction, "link") , &doc), 1) << c.instruction;
        Document* d = doc.get();
        Paragraph* p = StoryParagraphs(&d->body)[0];
        EXPECT_EQ(StoryTexts(&d->body)[0], L"alinkb");
        // Both expected strings are null in such a row, so it has to leave the loop before they
        // are compared with a std::wstring.
        if (!c.location) {
            // The table may be empty or hold its entry 0 alone, so the count is bounded and not
            // fixed.
            EXPECT_LE(d->hyperlinks.count, 1) << c.instruction;  // only the "none" entry
            EXPECT_EQ(FormatAtChar(d, p, 1).hyperlink, 0);
            continue;
        }
        ASSERT_EQ(d->hyperlinks.count, 2) << c.instruction;  // entry 0 stands for none
        const HyperlinkTableEntry& e = d->hyperlinks.items[1];
        EXPECT_EQ(std::wstring(e.address), c.address);
        EXPECT_EQ(std::wstring(e.location), c.location);
        EXPECT_EQ(e.kind, 5);
        // In alinkb the characters 1 to 4 are the result and 5 is the b, so positions 0 and 5 show
        // that the link neither starts early nor runs on past the field.
        EXPECT_EQ(FormatAtChar(d, p, 0).hyperlink, 0);
        EXPECT_EQ(FormatAtChar(d, p, 1).hyperlink, 1);  // the result text
        EXPECT_EQ(FormatAtChar(d, p, 5).hyperlink, 0);  // after the field
    }
}

TEST_F(RtfFields, SymbolTakesItsFontAndSizeThenRestoresThem) {
    RtfDocPtr doc;
    // The SYMBOL field inserts character 183, which is 00B7 in hexadecimal, and the result text x
    // is not shown. The font it names is not in the file's font table, so the reader has to add
    // it.
    ASSERT_EQ(LoadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 10}"
                      "{\\fldrslt x}}b}",
                      &doc),
              1);
    Document* d = doc.get();
    Paragraph* p = StoryParagraphs(&d->body)[0];
    EXPECT_EQ(StoryTexts(&d->body)[0], std::wstring(L"a\u00B7b"));
    const CharFormat before = FormatAtChar(d, p, 0);
    const CharFormat symbol = FormatAtChar(d, p, 1);
    const CharFormat after = FormatAtChar(d, p, 2);
    EXPECT_EQ(FontName(d, symbol.westernFont), L"Symbol");
    // Sizes are in 1/1200 inch: 10 points x 1200 / 72 = 166.7, rounded to 167.
    EXPECT_EQ(symbol.westernSize, 167);  // 10 points
    EXPECT_EQ(after.westernFont, before.westernFont);
    EXPECT_EQ(after.westernSize, before.westernSize);
}

TEST_F(RtfFields, ContentsDepthAndPlainText) {
    struct Case {
        std::string instruction;
        int depth;
    };
    // The depth is the upper end of the range: "1-3" gives 3 and a single "2" gives 2. The \o
    // switch with no range gives 15.
    const Case cases[] = {
        {"TOC \\\\o \"1-3\" \\\\h", 3},
        {"TOC \\\\o \"2\"", 2},
        {"TOC \\\\o", 15},
        {"TOC \\\\t \"Heading\"", 0},  // no levels switch: nothing is set
    };
    for (const Case& c : cases) {
        RtfDocPtr doc;
        // The result ends with a paragraph mark, so the first paragraph closes inside the field
        // and can carry the flag checked below. The b that Field adds then falls into the next
        // paragraph.
        ASSERT_EQ(LoadRtf(Field(c.instruction, "R\\par"), &doc), 1) << c.instruction;
        EXPECT_EQ(doc->contentsDepth, c.depth) << c.instruction;
        if (c.depth) {
            EXPECT_TRUE(StoryParagraphs(&doc->body)[0]->flags & 0x80) << c.instruction;
        }
    }
    RtfDocPtr doc;
    // Quoted text is marked with another bit, 0x100, where contents paragraphs have 0x80. The text
    // ends at aquoted because the paragraph mark comes before the b.
    ASSERT_EQ(LoadRtf(Field("QUOTE \"x\"", "quoted\\par"), &doc), 1);
    EXPECT_EQ(StoryTexts(&doc->body)[0], L"aquoted");
    EXPECT_TRUE(StoryParagraphs(&doc->body)[0]->flags & 0x100);
}

// This calls the path function directly, without loading a file. The strings are therefore
// instructions as they stand after RTF's own escapes are gone, and the backslash pairs still in
// them are those of the field syntax.
TEST(RtfIncludePaths, FileNameOfTheInstruction) {
    struct Case {
        const wchar_t* instruction;
        int picture;
        const wchar_t* path;
    };
    // Doubled backslashes become single ones, so c:\\pics\\x.png gives c:\pics\x.png, and without
    // quotes the name ends at the space before \d. The leading pair of a network path must
    // survive: four become two, and two stay two.
    const Case cases[] = {
        {L"INCLUDEPICTURE \"a b.gif\" \\* MERGEFORMAT", 1, L"a b.gif"},  // quoted: the spaces stay
        {L"INCLUDEPICTURE  c:\\\\pics\\\\x.png \\d", 1, L"c:\\pics\\x.png"},
        {L"includepicture \\\\\\\\server\\\\a.gif", 1, L"\\\\server\\a.gif"},  // a doubled network path
        {L"INCLUDEPICTURE \"\\\\server\\a b.gif\"", 1, L"\\\\server\\a b.gif"},  // an undoubled one keeps its pair
        {L"IMPORT pic.wmf", 0, L"pic.wmf"},
        {L"INCLUDEPICTURE", 1, L""},
    };
    for (const Case& c : cases) {
        // The buffer is left uninitialised on purpose of the last row: an instruction without a
        // file name must still write an empty string into it.
        wchar_t path[261];
        ExtractIncludePath(c.instruction, path, 261, c.picture);
        EXPECT_EQ(std::wstring(path), c.path) << std::wstring(c.instruction).c_str();
    }
}

TEST_F(RtfFields, AttributeAlignmentHoldsForTheNextParagraph) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\field{\\*\\fldinst HTMLATTRIBUTES align \"right\"}{\\fldrslt }}one\\par two}", &doc), 1);
    const std::vector<Paragraph*> paras = StoryParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 2u);
    // The low two bits of the flags hold the alignment, with 1 for right. The first paragraph
    // takes it although its text comes after the field, and the second is back at 0.
    EXPECT_EQ(doc->paraFormats.items[paras[0]->paraFormat].flags & 3, 1);
    EXPECT_EQ(doc->paraFormats.items[paras[1]->paraFormat].flags & 3, 0);
    // A new import starts without it.
    ASSERT_EQ(LoadRtf("{\\rtf1 three}", &doc), 1);
    EXPECT_EQ(doc->paraFormats.items[StoryParagraphs(&doc->body)[0]->paraFormat].flags & 3, 0);
}

// Looks through the first body paragraph and returns null if it holds no object, so callers check
// the pointer first. They also cast it to the kind they expect, which makes the check of its type
// part of using it.
InlineObject* FirstObject(Document* d) {
    const Paragraph* p = StoryParagraphs(&d->body)[0];
    // The bound asks for room for a whole object record, so the handle, two units behind the
    // escape, is not read past the paragraph's end.
    for (int i = 0; i + kObjectEscUnits <= p->length; i += EscapeUnitsAt(p->text, i))
        if (p->text[i] == kEscObject) return ObjectFromHandle(d, HandleAt(p->text + i + 2));
    return nullptr;
}

// Builds a form field as writers do: the word in a group of its own, followed by the form data
// inside the same instruction. The result old must not turn up in the paragraph, since the object
// replaces it.
std::string FormField(const std::string& word, const std::string& data) {
    return "{\\rtf1 a{\\field{\\*\\fldinst {" + word + "}{\\*\\formfield" + data + "}}{\\fldrslt old}}b}";
}

TEST_F(RtfFields, FormFieldsFromTheirData) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(FormField("FORMCHECKBOX", "{\\fftype1\\ffres1{\\*\\ffname Check1}}"), &doc), 1);
    EXPECT_EQ(StoryTexts(&doc->body)[0], L"a\uFFFCb");  // the result text is skipped
    // The object belongs to the document, and each further load puts a new document into doc.
    // Pointers such as box, list and frame are used just up to the next load.
    auto* box = reinterpret_cast<CheckBoxObject*>(FirstObject(doc.get()));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->type, kObjectCheckBox);
    EXPECT_EQ(box->state, 1);
    EXPECT_EQ(std::wstring(box->name), L"Check1");

    ASSERT_EQ(LoadRtf(FormField("FORMDROPDOWN", "{\\fftype2\\ffres1{\\*\\ffname List}{\\*\\ffl one}{\\*\\ffl two}"
                                                "{\\*\\ffl three}}"),
                      &doc),
              1);
    auto* list = reinterpret_cast<DropDownObject*>(FirstObject(doc.get()));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->type, kObjectDropDown);
    ASSERT_EQ(list->entryCount, 3);
    // The entries lie one after another in a single buffer, each closed by a zero. One takes 3
    // characters and its zero, so two starts at 4, and three starts at 8.
    EXPECT_EQ(std::wstring(list->entries), L"one");
    EXPECT_EQ(std::wstring(list->entries + 4), L"two");
    EXPECT_EQ(std::wstring(list->entries + 8), L"three");
    EXPECT_EQ(list->selected, 1);

    // A new form field discards the entries of the one before.
    ASSERT_EQ(LoadRtf("{\\rtf1{\\*\\formfield{\\fftype2{\\*\\ffl x}}}"
                      "a{\\field{\\*\\fldinst {FORMDROPDOWN}{\\*\\formfield{\\fftype2}}}{\\fldrslt }}b}",
                      &doc),
              1);
    list = reinterpret_cast<DropDownObject*>(FirstObject(doc.get()));
    ASSERT_TRUE(list);
    // The entry x came from form data outside any field. This drop-down has data without entries,
    // so a count of 1 would mean that x had been carried over.
    EXPECT_EQ(list->entryCount, 0);

    ASSERT_EQ(LoadRtf(FormField("FORMTEXT", "{\\fftype0{\\*\\ffdeftext given}{\\*\\ffname Text1}}"), &doc), 1);
    auto* frame = reinterpret_cast<FrameObject*>(FirstObject(doc.get()));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->type, kObjectFrame);
    // The default text of the form data becomes the text of the frame's own story, in place of the
    // field's result.
    EXPECT_EQ(Joined(StoryTexts(frame->story)), L"given");
    EXPECT_EQ(std::wstring(frame->name), L"Text1");
}

// A check box of exact size is as large as its half points say (in 1/1200
// inch); of automatic size, the usual case even with a size given, it
// takes its text's.
TEST_F(RtfFields, ACheckBoxOfExactSizeKeepsItsSize) {
    // 36 half points are 18 points, and 18 x 1200 / 72 = 300. The size counts when \ffsize1 is
    // given, before or after it, and a zero or negative one falls back to 0, the automatic size.
    // The huge value has to be limited before it is scaled in 32 bits, since 2000000000 x 1200
    // does not fit.
    const struct {
        const char* data;
        int boxSize;
    } cases[] = {
        {"\\fftype1\\ffsize1\\ffhps36", 300},
        {"\\fftype1\\ffhps36\\ffsize1", 300},
        {"\\fftype1\\ffsize0\\ffhps36", 0},
        {"\\fftype1\\ffhps36", 0},
        {"\\fftype1\\ffsize1\\ffhps0", 0},
        {"\\fftype1\\ffsize1\\ffhps-8", 0},
        {"\\fftype1\\ffsize1\\ffhps2000000000", 27300},  // no larger than the largest font size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(FormField("FORMCHECKBOX", std::string("{") + c.data + "}"), &doc), 1);
        auto* box = reinterpret_cast<CheckBoxObject*>(FirstObject(doc.get()));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->boxSize, c.boxSize);
    }
    // The size is the field's own: the next box without one takes its text's.
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\field{\\*\\fldinst {FORMCHECKBOX}{\\*\\formfield{\\fftype1\\ffsize1\\ffhps36}}}"
                      "{\\fldrslt }}{\\field{\\*\\fldinst {FORMCHECKBOX}}{\\fldrslt }}\\par}",
                      &doc),
              1);
    std::vector<int> sizes;
    const Paragraph* p = StoryParagraphs(&doc->body)[0];
    for (int i = 0; i + kObjectEscUnits <= p->length; i += EscapeUnitsAt(p->text, i))
        if (p->text[i] == kEscObject)
            sizes.push_back(reinterpret_cast<const CheckBoxObject*>(ObjectFromHandle(doc.get(), HandleAt(p->text + i + 2)))->boxSize);
    EXPECT_EQ(sizes, (std::vector<int>{300, 0}));
}

// An equation field whose result holds no text shows the equation's own:
// a phonetic guide as a ruby over its base, other equations as their
// arguments in a row, each raised where it says; a result with text stays.
TEST_F(RtfFields, AnEquationWithoutAResultShowsItsText) {
    // The result has text, so it is shown and the equation is not built.
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(Field("{ EQ \\\\o\\\\ad(\\\\s\\\\up 10(yo),ka)}", "shown"), &doc), 1);
    EXPECT_EQ(Described(StoryParagraphs(&doc->body)[0]), L"ashownb");

    ASSERT_EQ(LoadRtf(Field("{ EQ \\\\* hps11 \\\\o\\\\ad(\\\\s\\\\up 10(\\u12392\\'3f\\u12358\\'3f),\\u26481\\'3f)}", "{}"), &doc),
              1);
    const Paragraph* p = StoryParagraphs(&doc->body)[0];
    EXPECT_EQ(Described(p), L"a[" + std::to_wstring(kFieldRuby) + L"]b");
    const uint16_t* ruby = nullptr;
    for (int i = 0; i < p->length; i += EscapeUnitsAt(p->text, i))
        if (p->text[i] == kEscField) ruby = p->text + i;
    ASSERT_TRUE(ruby);
    EXPECT_STREQ(StoredFieldText(ruby), L"\x6771");
    EXPECT_STREQ(GetRubyText(ruby), L"\x3068\x3046");
    EXPECT_EQ(GetRubyHalfPoints(ruby), 11);

    ASSERT_EQ(LoadRtf(Field("{ EQ x\\\\s\\\\up 6(y)z}", ""), &doc), 1);
    p = StoryParagraphs(&doc->body)[0];
    EXPECT_EQ(Described(p), L"axyzb");
    // The raised piece is preceded by a shift upwards and followed by none.
    std::vector<int> shifts;
    // Unit 1 of a format record tells which property it sets, here 6 for the vertical shift. The
    // value is a signed byte in unit 2, so the cast keeps a downward shift negative. The second
    // shift must be 0, or the z would stay raised with the y.
    for (int i = 0; i < p->length; i += EscapeUnitsAt(p->text, i))
        if (p->text[i] == kEscFormat && p->text[i + 1] == 6) shifts.push_back(int8_t(p->text[i + 2]));
    ASSERT_EQ(shifts.size(), 2u);
    EXPECT_GT(shifts[0], 0);
    EXPECT_EQ(shifts[1], 0);
}

// The instruction's word makes the field what it is, with or without form
// data (a writer may leave the data out); the data is the field's own and
// does not pass to the next field.
TEST_F(RtfFields, AFormFieldIsWhatItsWordSays) {
    const struct {
        const char* word;
        uint16_t type;
    } cases[] = {{"FORMCHECKBOX", kObjectCheckBox}, {"FORMDROPDOWN", kObjectDropDown}, {"FORMTEXT", kObjectFrame}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        RtfDocPtr doc;
        // There is no form data at all, the word has spaces around it and the result holds an
        // empty group. The word alone has to decide the kind of object.
        ASSERT_EQ(LoadRtf(std::string("{\\rtf1 a{\\field{\\*\\fldinst { ") + c.word + " }}{\\fldrslt {}}}b}", &doc), 1);
        const InlineObject* object = FirstObject(doc.get());
        ASSERT_TRUE(object);
        EXPECT_EQ(object->type, c.type);
        EXPECT_EQ(StoryTexts(&doc->body)[0], L"a\uFFFCb");
    }
    RtfDocPtr doc;
    // The first field's data gives type 0, the type of a text field, but the word says check box
    // and wins; the state and name of that data still apply. The second field has no data and so
    // must not show the first one's.
    ASSERT_EQ(LoadRtf("{\\rtf1{\\field{\\*\\fldinst {FORMCHECKBOX}{\\*\\formfield{\\fftype0\\ffres1{\\*\\ffname Check1}}}}"
                      "{\\fldrslt }}{\\field{\\*\\fldinst {FORMCHECKBOX}}{\\fldrslt }}\\par}",
                      &doc),
              1);
    std::vector<const CheckBoxObject*> boxes;
    const Paragraph* p = StoryParagraphs(&doc->body)[0];
    for (int i = 0; i + kObjectEscUnits <= p->length; i += EscapeUnitsAt(p->text, i))
        if (p->text[i] == kEscObject)
            boxes.push_back(reinterpret_cast<const CheckBoxObject*>(ObjectFromHandle(doc.get(), HandleAt(p->text + i + 2))));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->type, kObjectCheckBox) << "a check box whatever the data's type says";
    EXPECT_EQ(boxes[0]->state, 1);
    EXPECT_EQ(std::wstring(boxes[0]->name), L"Check1");
    EXPECT_EQ(boxes[1]->type, kObjectCheckBox);
    EXPECT_EQ(boxes[1]->state, 0);
    // Compared with the first box's name and not with an empty string, as the name a box without
    // data gets is left open here.
    EXPECT_NE(std::wstring(boxes[1]->name), L"Check1");
}

// The fields count as in C's tm: years from 1900 and months from 0, so December 2006 is 106 and
// 11. The time is local, so the expected value follows the time zone of the machine, and the
// initialiser leaves the seconds at 0.
int32_t Local(int year, int month, int day, int hour, int minute) {
    CalendarTime t{};
    t.year = year - 1900;
    t.month = month - 1;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.isDaylightSaving = -1;
    return MakeTime(&t);
}

TEST_F(RtfFields, DocumentTimesFromTheDateWords) {
    RtfDocPtr doc;
    // The year 1999 stands in the title's group and belongs to none of the three times.
    ASSERT_EQ(LoadRtf("{\\rtf1{\\info{\\title T\\yr1999}{\\creatim\\yr2006\\mo12\\dy13\\hr10\\min5\\sec0}"
                      "{\\revtim\\yr106\\mo1\\dy2}{\\printim\\yr1500\\mo3\\dy4}}a}",
                      &doc),
              1);
    EXPECT_EQ(doc->creationTime, Local(2006, 12, 13, 10, 5));
    // Copied out of the returned pointer, so the values hold whether or not the later ToLocalTime
    // call reuses its storage.
    const CalendarTime revised = *ToLocalTime(&doc->modificationTime);
    EXPECT_EQ(revised.year, 106);  // a year of 1000 or less is taken as given
    EXPECT_EQ(revised.month, 0);
    EXPECT_EQ(revised.day, 2);
    // The print time's year 1500 lies in that range and reads as 70 years after 1900.
    EXPECT_EQ(ToLocalTime(&doc->otherTime)->year, 70);  // 1001 to 1900: 1970
}

TEST_F(RtfFields, SectionPageNumbering) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\pgnstarts3 one\\par\\sect\\sectd\\pgnrestart\\pgnstarts7 two\\par"
                      "\\sect\\sectd\\pgncont three\\par}",
                      &doc),
              1);
    Document* d = doc.get();
    // Items 0 to 2 are read below, so fewer than three sections must end the test; more would do
    // no harm.
    ASSERT_GE(d->sections.count, 3);
    EXPECT_EQ(d->sections.items[0].pageNumberStart, 3);
    EXPECT_EQ(d->sections.items[1].pageNumberStart, 7);
    EXPECT_TRUE(d->sections.items[1].flags & kSectionRestartPages);
    EXPECT_FALSE(d->sections.items[2].flags & kSectionRestartPages);
}

TEST_F(RtfFields, AttributeListColoursAndBackground) {
    RtfDocPtr plain, doc;
    // A document without any attributes supplies the default colour for active links, so the test
    // need not name its value.
    ASSERT_EQ(LoadRtf("{\\rtf1 a}", &plain), 1);
    ASSERT_EQ(LoadRtf("{\\rtf1{\\field{\\*\\fldinst HTMLATTRIBUTES link \"FF0000\" vlink \"00ff00\" "
                      "background \"c:/pics/back.gif\"}{\\fldrslt }}a}",
                      &doc),
              1);
    EXPECT_GE(doc->linkColour, 2);
    EXPECT_GE(doc->visitedLinkColour, 2);
    EXPECT_NE(doc->linkColour, doc->visitedLinkColour);
    EXPECT_EQ(doc->activeLinkColour, plain->activeLinkColour);  // not given
    ASSERT_TRUE(doc);
    // The forward slashes of the attribute are turned into backslashes.
    EXPECT_EQ(std::wstring(doc->background.names[0]), L"c:\\pics\\back.gif");
}

TEST_F(RtfFields, AttributeElementRule) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(Field("HTMLELEMENT htmlrule \\\\rule width \"40\" size \"2\" noshade align \"right\""), &doc), 1);
    EXPECT_EQ(StoryTexts(&doc->body)[0], L"a\uFFFCRb");  // the result stays behind it
    auto* rule = reinterpret_cast<HorizontalRuleObject*>(FirstObject(doc.get()));
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->type, kObjectHorizontalRule);
    // The width is kept as the number given, 40, and the flags tell how to read it. Alignment 1 is
    // right, the same value a paragraph's format has for it.
    EXPECT_EQ(rule->ruleWidth, 40);
    EXPECT_EQ(rule->ruleFlags, 1);  // width not in per cent, not shaded
    EXPECT_EQ(rule->ruleHeight, 34);
    EXPECT_EQ(rule->alignment, 1);
}

}  // namespace

// The result group of a reference field becomes the field's stored result
// (shown where the target is missing), its text gone from the paragraph and
// its format instructions left in place.
TEST_F(RtfFields, ReferenceFieldsKeepTheirResults) {
    struct Case {
        std::string rtf;
        const wchar_t* stored;  // null: none kept
    };
    // The bold group's text is stored without its formatting and without the space at its end, so
    // "2.1 " becomes 2.1. An empty result is not stored as an empty string: the field is marked as
    // keeping none.
    const Case cases[] = {
        {Field("PAGEREF missing \\\\h", "7"), L"7"},
        {Field("REF bm \\\\w \\\\h", "{\\b 2.1 }"), L"2.1"},
        {Field("PAGEREF missing", ""), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(c.rtf, &doc), 1);
        const Paragraph* p = StoryParagraphs(&doc->body)[0];
        const std::wstring described = Described(p);
        // Just the start and the end are compared, since the show value and the name between them
        // differ from row to row.
        EXPECT_EQ(described.substr(0, 4), L"a[21");
        EXPECT_EQ(described.back(), L'b');
        const uint16_t* record = nullptr;
        for (int i = 0; i < p->length && !record; i += EscapeUnitsAt(p->text, i))
            if (p->text[i] == kEscField && FieldType(p->text + i) == kFieldReference) record = p->text + i;
        ASSERT_TRUE(record);
        const int state = FieldByte(record, kReferenceStateByte);
        // The state byte is masked, so other bits in it do not affect the check.
        EXPECT_EQ(c.stored ? kReferenceKeepsResult : 0, state & kReferenceKeepsResult);
        // A null expectation cannot be compared with a std::wstring, and without the mark no
        // stored result is looked for in the record.
        if (c.stored) {
            EXPECT_EQ(std::wstring(FieldTextAt(record, kReferenceResultUnit)), c.stored);
        }
    }
}
