// Plain-text import (by encoding, line ends, long lines, raw bytes) and
// export (five forms, objects flattened into text), on built files and
// documents and on the text files of the corpus.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include "base/code_pages.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_state.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "base/memory.h"
#include "docstruct/form_field.h"
#include "docstruct/inline_object.h"
#include "rtf/text/plain_text_export.h"
#include "rtf/text/plain_text_import.h"
#include "tests/rtf/rtf_test_support.h"
#include "tests/support/docmodel_fixtures.h"

namespace {

// Adds the way back to the reader fixture: a document is exported to a scratch file and its bytes
// are read in again, so that byte-order marks and line ends can be compared exactly.
class PlainText : public RtfReaderTest {
protected:
    // Reads in blocks of up to 64 KB until a read returns no bytes, with no translation of line
    // ends. A file that can't be opened gives an empty string, just as an empty file does.
    std::string ReadAll(const std::wstring& path) {
        HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        std::string out;
        if (f == INVALID_HANDLE_VALUE) return out;
        char buf[65536];
        DWORD got = 0;
        while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
        CloseHandle(f);
        return out;
    }
    // Each call writes to the same scratch name, so the bytes are returned by value before the
    // next export replaces them. The final argument 1 leaves list labels out; ExportLabels passes
    // 0 to get them. The check is an EXPECT because ASSERT macros can't be used in a function that
    // returns a value.
    std::string Export(Document* doc, int type) {
        std::wstring path = scratch.File(L"out.txt");
        EXPECT_EQ(ExportPlainText(doc, path.c_str(), type, 1), 1);
        return ReadAll(path);
    }
};

// A CR and an LF next to each other count as one line end in either order, while two equal
// characters count as two and leave an empty paragraph between them. A line end after the last
// line adds no paragraph, yet an empty file still gives one.
TEST_F(PlainText, LinesAndLineEnds) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::wstring> paragraphs;
    };
    const Case cases[] = {
        {"empty file", "", {L""}},
        {"last line without a line end", "a\r\nb", {L"a", L"b"}},
        {"last line with a line end", "a\r\nb\r\n", {L"a", L"b"}},
        {"CR LF LF is one line end", "a\r\n\nb", {L"a", L"b"}},
        {"LF CR is one line end", "a\n\rb", {L"a", L"b"}},
        {"CR CR are two", "a\r\rb", {L"a", L"", L"b"}},
        {"LF LF are two", "a\n\nb", {L"a", L"", L"b"}},
        {"tabs stay, other control characters go", "a\tb\x01\x1b" "c", {L"a\tbc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocPtr doc;
        ASSERT_EQ(Load(Write(L"lines.txt", c.bytes), 7, &doc), 1);
        EXPECT_EQ(StoryTexts(&doc->body), c.paragraphs);
        EXPECT_EQ(doc->detectedFormat, 7);
    }
    // A line of 70,000 characters is split at 65,023.
    RtfDocPtr doc;
    // 70,000 less the 65,023 characters of the first piece leaves 4,977 for the second, so no
    // character is lost at the cut.
    ASSERT_EQ(Load(Write(L"long.txt", std::string(70000, 'x')), 7, &doc), 1);
    std::vector<std::wstring> t = StoryTexts(&doc->body);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].size(), 65023u);
    EXPECT_EQ(t[1].size(), 4977u);
    // The text is set in a fixed-pitch face, so that its columns line up.
    const ParaFormat& normal = doc->paraFormats.items[GetNormalStyleFormat(doc.get())];
    // The face is reached through table indexes: the Normal style's paragraph format names a
    // character format for its mark, and that one names the font.
    EXPECT_STREQ(doc->fonts.items[doc->charFormats.items[normal.markFormat].westernFont].name, L"Courier New");
}

// A byte-order mark overrides the requested type: every marked file is loaded as 7, but
// detectedFormat reports 10 for UTF-8 and 9 for little-endian UTF-16.
TEST_F(PlainText, EncodingsAndTypes) {
    RtfDocPtr doc;
    // The literal is split after the mark because the c of the word would otherwise be read as
    // another hex digit of the escape. The bytes E2 82 AC are the UTF-8 form of U+20AC.
    ASSERT_EQ(Load(Write(L"u8.txt", "\xEF\xBB\xBF" "caf\xC3\xA9\r\n\xE2\x82\xAC"), 7, &doc), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (std::vector<std::wstring>{L"caf\xE9", L"\x20AC"}));
    EXPECT_EQ(doc->detectedFormat, 10);
    // The explicit length of 6 keeps the zero byte, at which a plain literal would end. After the
    // mark, 61 00 gives the letter a and AC 20 gives U+20AC, low byte first.
    ASSERT_EQ(Load(Write(L"u16.txt", std::string("\xFF\xFE" "a\0\xAC\x20", 6)), 7, &doc), 1);
    EXPECT_EQ(StoryTexts(&doc->body), std::vector<std::wstring>{L"a\x20AC"});
    EXPECT_EQ(doc->detectedFormat, 9);
    // DOS text: code page 850 bytes.
    ASSERT_EQ(Load(Write(L"dos.txt", "\x82t\x82"), 8, &doc), 1);
    EXPECT_EQ(StoryTexts(&doc->body), std::vector<std::wstring>{L"\xE9t\xE9"});
    EXPECT_EQ(doc->detectedFormat, 8);
    // A NUL followed by text is no text file.
    Messages().clear();
    // The messages were cleared just before, so the comparison below demands that this failed load
    // reports one message and no other.
    EXPECT_EQ(Load(Write(L"bin.txt", std::string("ab\0cd", 5)), 7, &doc), 0);
    EXPECT_EQ(Messages(), std::vector<uint32_t>{16028});
}

// Type 11 picks readable runs out of arbitrary bytes. Runs that don't pass as text are dropped
// whole, such as the four letters between the NULs in the first row, and the remaining runs become
// paragraphs.
TEST_F(PlainText, RawText) {
    struct Case {
        const char* what;
        // Rows with zero bytes pass their length, since construction from a bare literal stops at
        // the first NUL. The first row counts 11 + 1 + 4 + 1 + 12 + 2 + 10 = 41 bytes.
        std::string bytes;
        std::vector<std::wstring> paragraphs;
    };
    const Case cases[] = {
        {"lines cut at NULs and control bytes", std::string("Hello world\0shrt\0another line\x01\x02" "final text", 41),
         {L"Hello world", L"another line", L"final text"}},
        {"five equal characters are no text", "xxxxxxxx\r\nreal text here", {L"real text here"}},
        {"two 255 bytes vanish", "ab\xFF\xFF" "cdefg", {L"abcdefg"}},
        {"two-byte text reads as text", std::string("H\0e\0l\0l\0o\0 \0y\0o\0u\0", 18), {L"Hello you"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocPtr doc;
        ASSERT_EQ(Load(Write(L"raw.bin", c.bytes), 11, &doc), 1);
        EXPECT_EQ(StoryTexts(&doc->body), c.paragraphs);
        EXPECT_EQ(doc->detectedFormat, 11);
    }
    // Four plain letters are refused, and so are six accented ones, so neither length nor being
    // letters is enough by itself.
    EXPECT_EQ(LooksLikeText(L"abcd", 4), 0);
    EXPECT_EQ(LooksLikeText(L"words of text", 13), 1);
    EXPECT_EQ(LooksLikeText(L"\xE9\xE8\xEA\xE9\xE8\xEA", 6), 0);
}

// The corpus text files with the type a user would pick for each. Files
// without a byte-order mark are read in the ANSI code page, 1252 in the
// test prefix.
TEST_F(PlainText, CorpusFiles) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    ASSERT_EQ(GetACP(), 1252u) << "the tests pin the ANSI code page to 1252";
    struct Case {
        const wchar_t* file;
        int type;
        int result;
        int paragraphs;  // -1: not checked
        // An empty string here means that the first paragraph is not compared.
        std::wstring first;
    };
    const Case cases[] = {
        {L"gen_bom_only_utf8.txt", 7, 1, 1, L""},
        {L"gen_cp1251.txt", 7, 1, -1, L""},
        {L"gen_cp1252.txt", 7, 1, -1, L""},
        {L"gen_cp850.txt", 8, 1, -1, L""},
        {L"gen_empty.txt", 7, 1, 1, L""},
        {L"gen_line_endings_mixed.txt", 7, 1, 7, L"LF line"},
        {L"gen_long_line.txt", 7, 1, -1, L""},
        {L"gen_nul_bytes.txt", 11, 1, 3, L"Text with"},
        {L"gen_shift_jis.txt", 7, 1, -1, L""},
        {L"gen_utf16be_bom.txt", 7, 1, -1, L""},
        {L"gen_utf16be_nobom.txt", 7, 1, -1, L""},
        {L"gen_utf16le_bom.txt", 7, 1, -1, L""},
        {L"gen_utf16le_nobom.txt", 7, 1, -1, L""},
        {L"gen_utf16le_odd_length.txt", 7, 1, -1, L""},
        {L"gen_utf32le_bom.txt", 7, 1, -1, L""},
        {L"gen_utf8_bom.txt", 7, 1, -1, L""},
        {L"gen_utf8_invalid.txt", 7, 1, -1, L""},
        {L"gen_utf8_nobom.txt", 7, 1, -1, L""},
        {L"lo_GB18030.txt", 7, 1, -1, L""},
        {L"lo_UTF-8-test.txt", 7, 1, -1, L""},
        {L"tika_russian.cp866.txt", 8, 1, -1, L""},
        {L"tika_testTXT_win-1252.txt", 7, 1, -1, L""},
    };
    std::printf("%-32s %4s %6s %6s %6s\n", "file", "type", "result", "paras", "ms");
    for (const Case& c : cases) {
        // Copies the wide name character by character into a narrow string, which keeps it intact
        // because the file names are plain ASCII.
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        RtfDocPtr doc;
        const DWORD start = GetTickCount();
        const int32_t result = Load(CorpusPath((std::wstring(L"txt\\") + c.file).c_str()), c.type, &doc);
        // The unsigned subtraction stays right even if the tick counter wraps during the load. The
        // time is only printed, and no limit is set on it.
        const DWORD ms = GetTickCount() - start;
        std::vector<std::wstring> t = StoryTexts(&doc->body);
        std::printf("%-32ls %4d %6d %6u %6lu\n", c.file, c.type, int(result), unsigned(t.size()),
                    static_cast<unsigned long>(ms));
        EXPECT_EQ(result, c.result);
        // A row that expects a failed load has no paragraphs to compare.
        if (!result) continue;
        if (c.paragraphs >= 0) {
            EXPECT_EQ(int(t.size()), c.paragraphs);
        }
        if (!c.first.empty()) {
            EXPECT_EQ(t[0], c.first);
        }
    }
    // The 200,000-character line is split at 65,023.
    RtfDocPtr doc;
    ASSERT_EQ(Load(CorpusPath(L"txt\\gen_long_line.txt"), 7, &doc), 1);
    std::vector<std::wstring> t = StoryTexts(&doc->body);
    // Three full pieces hold 195,069 characters, so a line of 200,000 needs a fourth for the
    // remaining 4,931. The check allows more, for further lines in the file.
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[0].size(), 65023u);
    // BOM files: exactly the file's text, line by line.
    for (const wchar_t* name : {L"gen_utf8_bom.txt", L"gen_utf16le_bom.txt", L"gen_utf32le_bom.txt", L"gen_utf16be_bom.txt"}) {
        SCOPED_TRACE(std::string(name, name + wcslen(name)));
        ASSERT_EQ(Load(CorpusPath((std::wstring(L"txt\\") + name).c_str()), 7, &doc), 1);
        RtfDocPtr ref;
        ASSERT_EQ(Load(CorpusPath(L"txt\\gen_utf8_nobom.txt"), 7, &ref), 1);
        (void)ref;
        // The expected text comes from the UTF-8 file whichever of the four is loaded, so all four
        // encodings have to give the same paragraphs.
        std::string bytes = ReadAll(CorpusPath(L"txt\\gen_utf8_bom.txt"));
        std::vector<wchar_t> wide(bytes.size() + 1);
        // Skips the three bytes of the mark. The buffer can't be too small, since UTF-8 never
        // takes fewer bytes than the UTF-16 units it decodes to. With the length given, no
        // terminator is written and n counts text only.
        int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data() + 3, int(bytes.size() - 3), wide.data(), int(wide.size()));
        std::wstring all(wide.data(), size_t(n));
        std::vector<std::wstring> lines;
        size_t from = 0;
        // Runs one step past the last character so that the final line is stored without an LF
        // behind it. Text ending in a line end would give an extra empty line here but none on
        // import, so the comparison needs a file whose last line is left open.
        for (size_t i = 0; i <= all.size(); ++i) {
            if (i == all.size() || all[i] == L'\n') {
                std::wstring line = all.substr(from, i - from);
                // Splitting at LF leaves the CR of a CR LF pair at the end of the line.
                if (!line.empty() && line.back() == L'\r') line.pop_back();
                lines.push_back(line);
                from = i + 1;
            }
        }
        EXPECT_EQ(StoryTexts(&doc->body), lines);
    }
}

// A document with a line break, a no-break space, a table, a hidden
// paragraph and a checked check box with its caption.
TEST_F(PlainText, ExportForms) {
    // The table comes from the RTF reader; the rest is built here.
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\ansi first\\u160?x\\line y\\par"
                      "\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
                      "\\trowd\\cellx1000\\cellx2000\\intbl c\\cell d\\cell\\row"
                      "\\pard caf\\'e9 hidden\\par last}",
                      &doc),
              1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    // The whole table takes one place in the body's list, which makes index 2 the paragraph to
    // hide: first text, table, hidden text, last.
    ASSERT_EQ(p.size(), 4u);
    p[2]->flags2 |= kParaHidden;
    auto* box = static_cast<CheckBoxObject*>(NewInlineObject(d, kObjectCheckBox, sizeof(CheckBoxObject), 0));
    ASSERT_TRUE(box);
    box->state = kCheckBoxChecked;
    // Three letters and the terminator take 8 of the 16 bytes.
    box->label = static_cast<wchar_t*>(AllocMem(16, 0));
    wcscpy(box->label, L"Yes");
    // The paragraph text holds no pointer to the object but an escape built from its handle, so
    // the object must be registered before the units are put together.
    const uint32_t handle = RegisterObjectHandle(d, box);
    std::vector<uint16_t> units = Concat({Units(L"box "), ObjectEscape(handle), Units(L" end")});
    AppendTestParagraph(d, &d->body, units);
    // A drop-down field writes its selected entry.
    auto* list = static_cast<DropDownObject*>(NewInlineObject(d, kObjectDropDown, sizeof(DropDownObject), 0));
    ASSERT_TRUE(list);
    // The entries lie end to end, each closed by a NUL, and the literal's own terminator adds one
    // more after the last. sizeof counts them all: 4 + 6 + 5 + 1 = 16 characters.
    static const wchar_t kEntries[] = L"red\0green\0blue\0";
    list->entries = static_cast<wchar_t*>(AllocMem(sizeof kEntries, 0));
    std::memcpy(list->entries, kEntries, sizeof kEntries);
    list->entryCount = 3;
    // Counted from zero, so 1 selects green.
    list->selected = 1;
    AppendTestParagraph(d, &d->body, Concat({Units(L"pick "), ObjectEscape(RegisterObjectHandle(d, list))}));
    // The no-break space becomes a plain space and the line break a lone LF, while paragraphs and
    // table rows are parted by CR LF and cells by a tab. The hidden paragraph leaves no trace, and
    // nothing follows the last one. As the result is pure ASCII, types 7 and 8 give the same bytes
    // and the other forms can be derived from it below.
    const std::string ansi = "first x\ny\r\na\tb\r\nc\td\r\nlast\r\nbox [X] Yes end\r\npick green";
    EXPECT_EQ(Export(d, 7), ansi);
    EXPECT_EQ(Export(d, 8), ansi);
    std::string lf = ansi;
    // Erasing one character at the match removes the CR and keeps the LF, so the search ends once
    // no pair is left.
    for (size_t i; (i = lf.find("\r\n")) != std::string::npos;) lf.erase(i, 1);
    EXPECT_EQ(Export(d, 14), lf);
    EXPECT_EQ(Export(d, 10), "\xEF\xBB\xBF" + ansi);
    std::string utf16 = "\xFF\xFE";
    // Each ASCII character becomes its own byte and a zero byte, the little-endian UTF-16 form.
    for (char c : ansi) utf16 += std::string{c, '\0'};
    EXPECT_EQ(Export(d, 9), utf16);
}

// Text in a symbol face goes out as the characters the face draws (its
// codes as bytes and in their private-use form); the text face after it
// keeps its letters, and so do codes without a look-alike.
TEST_F(PlainText, ExportSymbolFacesAsTheirCharacters) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset2 Wingdings;}}"
                      "\\f0 ab {\\f1 ab\\'b7\\'a0 7\\u-3998?}{\\f2 \\'fc}\\'a0ab\\par}",
                      &doc),
              1);
    // Type 9 writes UTF-16, which can carry the Greek letters, the bullet and the check mark
    // without loss.
    const std::string bytes = Export(doc.get(), 9);
    std::wstring text;
    // Starts behind the two-byte mark and joins each pair low byte first, so B1 03 gives U+03B1.
    // The casts to uint8_t keep bytes from 80 up from being sign-extended into the high half.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += wchar_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    // The signed code -3998 is 65536 - 3998 = 61538, or F062; its low byte 62 is the letter b,
    // drawn as beta. Byte A0 is the euro sign in the Symbol face, but after the return to Arial it
    // is a no-break space and goes out as a plain space.
    EXPECT_EQ(text, L"ab \x03B1\x03B2\x2022\x20AC 7\x03B2\x2713 ab");
}

TEST_F(PlainText, ExportLabels) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                      "\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}dot\\par"
                      "\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta )}}num\\par\\pard end}",
                      &doc),
              1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(p.size(), 3u);
    // Layout doesn't run in this test, so the number is set by hand, and the same 4 is used to
    // format the expected label.
    p[1]->listNumber = 4;  // as layout numbers it
    wchar_t label[64];
    FormatNumberingText(GetNumberingDef(d, GetParagraphFormat(d, p[1])->numberingDef), 4, label, 64);
    // The bullet, byte B7 in the Symbol face, is expected as an asterisk in type 7. A tab parts
    // each label from its text.
    std::string expected = "*\tdot\r\n";
    // Narrowing each character is enough for a decimal number and a bracket, which are ASCII.
    for (const wchar_t* c = label; *c; ++c) expected += char(*c);
    expected += "\tnum\r\nend";
    std::wstring path = scratch.File(L"labels.txt");
    ASSERT_EQ(ExportPlainText(d, path.c_str(), 7, 0), 1);
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(Export(d, 7), "dot\r\nnum\r\nend");  // without labels
}

TEST_F(PlainText, ExportDosAndUnicode) {
    RtfDocPtr doc = NewTestDocument();
    Document* d = doc.get();
    // One accented letter tells the three forms apart: 82 in code page 850, E9 in the ANSI code
    // page and C3 A9 in UTF-8.
    AppendTestParagraph(d, &d->body, Units(L"\xE9t\xE9"));
    // The empty first paragraph of a new document is written too.
    EXPECT_EQ(Export(d, 8), "\r\n\x82t\x82");
    EXPECT_EQ(Export(d, 7), "\r\n\xE9t\xE9");
    EXPECT_EQ(Export(d, 10), "\xEF\xBB\xBF\r\n\xC3\xA9t\xC3\xA9");
}

// The bytes can only match if the file has its mark, ends its lines with CR LF and leaves the last
// one open, because the export puts CR LF between paragraphs and nothing after the last.
TEST_F(PlainText, UnicodeFilesRoundTrip) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    struct Case {
        const wchar_t* file;
        int type;
    };
    for (const Case& c : {Case{L"gen_utf8_bom.txt", 10}, Case{L"gen_utf16le_bom.txt", 9}}) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        const std::wstring path = CorpusPath((std::wstring(L"txt\\") + c.file).c_str());
        RtfDocPtr doc;
        // Loaded as type 7, so the encoding is found from the mark; the type in the table is used
        // for the export alone.
        ASSERT_EQ(Load(path, 7, &doc), 1);
        EXPECT_EQ(Export(doc.get(), c.type), ReadAll(path));
    }
}

}  // namespace
