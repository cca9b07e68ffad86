// The rich-text control's text codes: written from documents, parsed back
// at a view's cursor, and stripped to plain text.
#include <string>
#include <vector>

#include "view/rich_text_codes.h"
#include "controls_fixture.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "graphics/colours.h"
#include "tests/support/editing_fixtures.h"
#include "view/view_cursor.h"

namespace {

// Most tests parse a code string into a fresh EditingFixture, compare the resulting document with
// expected values, then write it out again and compare the codes. The helpers walk the paragraph
// units themselves, so parsing is checked apart from writing. A last argument of 0 makes the
// parser drop format codes, while 1 makes it apply them. Stripping needs no document and works on
// the string alone.
class RichTextCodes : public ControlsTest {};

// Measures first, then fills: the call with a null buffer returns the units needed, the closing
// null included, and the second call must return the same number. "plain" therefore gives n = 6,
// and the last unit is cut off before the text is returned.
std::wstring Write(Document* doc, int flags, const CharFormat* base = nullptr) {
    const int n = WriteTextCodes(doc, doc->body.first, base, nullptr, flags);
    std::wstring out(size_t(n), L'\0');
    EXPECT_EQ(WriteTextCodes(doc, doc->body.first, base, out.data(), flags), n);
    EXPECT_EQ(out[size_t(n) - 1], L'\0');
    out.resize(size_t(n) - 1);
    return out;
}

// The texts of the literal-text fields of the body, in order.
std::vector<std::wstring> FieldTexts(const Document* doc) {
    std::vector<std::wstring> texts;
    // The loop stops at the paragraph that has no successor, so that closing paragraph is never
    // searched.
    for (const Paragraph* p = doc->body.first; p && p->next; p = p->next)
        for (int i = 0; i < p->length;) {
            const uint16_t u = p->text[i];
            if (u == kEscField) {
                // The field's text follows its head units and is read up to its null.
                if (FieldType(p->text + i) == kFieldLiteralText)
                    texts.emplace_back(reinterpret_cast<const wchar_t*>(p->text + i + kFieldHeadUnits));
                i += FieldRecordUnits(p->text + i);
            } else {
                // Format and object records take 4 and 5 units in the text. They have to be
                // skipped whole, or their payload would be read as characters or as the start of
                // another record.
                i += u == kEscFormat ? 4 : u == kEscObject ? 5 : 1;
            }
        }
    return texts;
}

// The format in effect at the first occurrence of the character.
CharFormat FormatAt(Document* doc, wchar_t c) {
    // Zeroed so that a missing character yields a defined format: the failure is recorded and the
    // calling test still runs on.
    CharFormat f{};
    const Paragraph* p = doc->body.first;
    for (int i = 0; i < p->length; ++i)
        if (p->text[i] == c) {
            // Asks at the position just past the character, where the codes written before it have
            // taken effect. Only the first paragraph is searched.
            GetCharFormatAt(doc, p, i + 1, &f);
            return f;
        }
    ADD_FAILURE() << "no " << char(c);
    return f;
}

// The style's base format for the first paragraph; the tests pass it to the parser as the starting
// format and to the writer as the format to compare with.
const CharFormat* BodyBase(Document* doc) { return GetStyleBaseFormat(doc, -1, doc->body.first->paraFormat); }

}  // namespace

TEST_F(RichTextCodes, TextAndStructureRoundTrip) {
    // The written column differs from the input where several spellings mean one thing. A CR LF
    // pair, \n, \page and \par all end a paragraph and all come back as \par. A backslash that
    // starts no known code, as in "50\% off", is kept as text and comes back doubled. The one
    // blank after a code ends it and is not text, so "a\tab b" holds a tab directly followed by b.
    const struct {
        const wchar_t* codes;
        const wchar_t* story;   // paragraphs joined by '|', fields left out
        const wchar_t* written;
        std::vector<std::wstring> fields;
    } cases[] = {
        {L"plain text", L"plain text", L"plain text", {}},
        {L"a\\tab b\\line c", L"a\tb\nc", L"a\\tab b\\line c", {}},
        {L"one\\par two", L"one|two", L"one\\par two", {}},
        {L"one\r\ntwo\\nthree", L"one|two|three", L"one\\par two\\par three", {}},
        {L"up\\page down", L"up|down", L"up\\par down", {}},
        // A typed backslash is written doubled, so "\par" stays text.
        {L"C:\\\\par\\\\x", L"C:\\par\\x", L"C:\\\\par\\\\x", {}},
        {L"50\\% off", L"50\\% off", L"50\\\\% off", {}},
        {L"\\field abc rest", L"rest", L"\\field abc rest", {L"abc"}},
        // A field text with a blank is quoted and comes back whole.
        {L"\\field \"a b\" rest", L"rest", L"\\field \"a b\" rest", {L"a b"}},
        {L"x\\field y z", L"xz", L"x\\field y z", {L"y"}},
    };
    for (const auto& c : cases) {
        EditingFixture f;
        ParseTextCodes(f.view, BodyBase(f.doc), c.codes, 0);
        EXPECT_EQ(StoryText(&f.doc->body), c.story) << c.codes;
        EXPECT_EQ(FieldTexts(f.doc), c.fields) << c.codes;
        EXPECT_EQ(Write(f.doc, 0), c.written) << c.codes;

        // What was written parses to the same document.
        EditingFixture again;
        // Parses the written form, not the original codes, since the two may be spelled
        // differently.
        ParseTextCodes(again.view, BodyBase(again.doc), Write(f.doc, 0).c_str(), 0);
        EXPECT_EQ(StoryText(&again.doc->body), StoryText(&f.doc->body)) << c.codes;
        EXPECT_EQ(FieldTexts(again.doc), c.fields) << c.codes;
    }
}

// Values are brought to a few levels, so the codes read back need not be the ones put in: \b3
// gives weight bits 4, \b6 gives 7 and is written as \b7, and \i5 is plain italic, written as \i1.
// \s2 raises the text by 20 at size 80, and \s1 sets both back to 0.
TEST_F(RichTextCodes, FormatCodesSetAttributes) {
    EditingFixture f;
    ParseTextCodes(f.view, BodyBase(f.doc), L"\\b3 a\\b6 b\\i5 c\\s2 d\\s1 e\\str1 g\\ul1 h\\fs300 i", 1);
    EXPECT_EQ(FormatAt(f.doc, 'a').attrFlags & kCharWeightBits, 4);
    EXPECT_EQ(FormatAt(f.doc, 'b').attrFlags & kCharWeightBits, 7);
    // The other scripts' boldness flags follow the weight (ids 33 and 35).
    EXPECT_EQ(FormatAt(f.doc, 'a').extraFlags & 0x5, 0);
    EXPECT_EQ(FormatAt(f.doc, 'b').extraFlags & 0x5, 0x5);
    EXPECT_TRUE(FormatAt(f.doc, 'c').attrFlags & kCharItalic);
    EXPECT_EQ(FormatAt(f.doc, 'd').baselineShift, 20);
    EXPECT_EQ(FormatAt(f.doc, 'd').raisedSize, 80);
    EXPECT_EQ(FormatAt(f.doc, 'e').baselineShift, 0);
    EXPECT_EQ(FormatAt(f.doc, 'e').raisedSize, 0);
    EXPECT_TRUE(FormatAt(f.doc, 'g').attrFlags & kCharStrike);
    EXPECT_EQ(FormatAt(f.doc, 'i').westernSize, 300);

    // Written back: the base codes first, then each change before its text.
    const std::wstring written = Write(f.doc, kTextCodesFormats);
    // A font name can only come from the base codes here, as the input sets no font.
    EXPECT_NE(written.find(L"\\fn\""), std::wstring::npos) << written;
    EXPECT_NE(written.find(L"\\b7 b"), std::wstring::npos) << written;
    EXPECT_NE(written.find(L"\\i1 c"), std::wstring::npos) << written;
    EXPECT_NE(written.find(L"\\s2 d"), std::wstring::npos) << written;
    EXPECT_NE(written.find(L"\\s1 e"), std::wstring::npos) << written;
    EXPECT_NE(written.find(L"\\fs300 i"), std::wstring::npos) << written;
    EditingFixture again;
    ParseTextCodes(again.view, BodyBase(again.doc), written.c_str(), 1);
    // Compares two written forms, because the input was normalised on the first pass: once
    // written, codes must come back unchanged.
    EXPECT_EQ(Write(again.doc, kTextCodesFormats), written);

    // Only what differs from a base format: none before the plain text.
    EditingFixture plain;
    ParseTextCodes(plain.view, BodyBase(plain.doc), L"plain", 1);
    // Without the differences flag the base codes would precede the text, as in the written string
    // above. The flag leaves them out both with an explicit base and with a null one.
    EXPECT_EQ(Write(plain.doc, kTextCodesFormats | kTextCodesDifferences, BodyBase(plain.doc)), L"plain");
    EXPECT_EQ(Write(plain.doc, kTextCodesFormats | kTextCodesDifferences), L"plain");
}

TEST_F(RichTextCodes, FormatsOffDropsCodesAndColoursAreFoundOrAdded) {
    EditingFixture f;
    // Two blanks follow \cf#ff: the first ends the code and the second is text, which gives "bold
    // red" even though both codes are dropped.
    ParseTextCodes(f.view, BodyBase(f.doc), L"\\b7 bold\\cf#ff  red", 0);
    EXPECT_EQ(StoryText(&f.doc->body), L"bold red");
    // The story text alone would not prove this, so the raw units are checked for leftover format
    // records.
    for (int i = 0; i < f.doc->body.first->length; ++i) EXPECT_NE(f.doc->body.first->text[i], kEscFormat);

    EditingFixture c;
    // The document's colours must be selected before parsing and lookup, since the second colour
    // ends up in the document's own list.
    SelectDocumentColours(&c.doc->colours);
    ParseTextCodes(c.view, BodyBase(c.doc), L"\\cf#ff r\\cf#563412 o", 1);
    // The hex digits are read as one number with red in the lowest byte, as in a COLORREF: ff is
    // pure red, and 563412 is red 12, green 34, blue 56.
    EXPECT_EQ(GetColourRGB(uint16_t(FormatAt(c.doc, 'r').textColour)), RGB(255, 0, 0));
    const int own = FormatAt(c.doc, 'o').textColour;
    // An index of 512 or more marks a colour from the document's list, not a built-in one.
    EXPECT_GE(own, 512);
    EXPECT_EQ(GetColourRGB(uint16_t(own)), RGB(0x12, 0x34, 0x56));
    EXPECT_NE(Write(c.doc, kTextCodesFormats).find(L"\\cf#563412 o"), std::wstring::npos);
    // Ends the selection while the document that owns the list still exists.
    SelectBuiltInColoursOnly();
}

TEST_F(RichTextCodes, WorkingLimitsCutInOrder) {
    EditingFixture f;
    // More letters than the parser's text buffer holds, with a paragraph break after them.
    std::wstring codes(20000, L'a');
    codes += L"\\par tail";
    ParseTextCodes(f.view, BodyBase(f.doc), codes.c_str(), 0);
    // The run is cut at the buffer size, yet the codes after it still count: the surplus letters
    // are dropped and "tail" gets its own paragraph.
    EXPECT_EQ(StoryText(&f.doc->body), std::wstring(kTextCodesBufferUnits, L'a') + L"|tail");

    EditingFixture g;
    const std::wstring longText(250, L'f');
    ParseTextCodes(g.view, BodyBase(g.doc), (L"\\field " + longText + L" after").c_str(), 0);
    // Stops the test when there is no field, because the next line indexes the first one.
    ASSERT_EQ(FieldTexts(g.doc).size(), 1u);
    EXPECT_EQ(FieldTexts(g.doc)[0], longText.substr(0, kTextCodesFieldTextUnits));
    // The r of "after" shows that the cut field text did not swallow what follows it.
    EXPECT_EQ(StoryText(&g.doc->body).back(), L'r');
}

// The first blank after a code goes with it and a second one stays, so "\b4  text" leaves " text".
// Paragraph and page breaks both become a line feed, a quoted font name goes whole, and a code may
// end the string without a blank.
TEST_F(RichTextCodes, StrippingLeavesTextAndBreaks) {
    const struct {
        const wchar_t* codes;
        const wchar_t* plain;
    } cases[] = {
        {L"\\b7 bold\\b4  text", L"bold text"},
        {L"one\\par two\\page three", L"one\ntwo\nthree"},
        {L"\\fn\"Times New Roman\" x", L"x"},
        {L"end\\b7", L"end"},
    };
    for (const auto& c : cases) {
        // Stripping overwrites its argument, so each case works on a copy of the literal.
        std::wstring s = c.codes;
        wchar_t* end = StripTextCodes(s.data());
        // The result is measured by the returned end pointer, as the string object keeps its old
        // length.
        EXPECT_EQ(std::wstring(s.data(), size_t(end - s.data())), c.plain) << c.codes;
    }
}
