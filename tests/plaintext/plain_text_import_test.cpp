// Text files without a byte-order mark: their encoding is taken from
// their bytes, and their text reaches the document's paragraphs as
// written.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/text_file.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "nativefmt/load_dispatch.h"
#include "rtf/text/plain_text_import.h"
#include "rtf/text/text_encoding_guess.h"
#include "view/document_life.h"
#include "tests/support/test_paths.h"

namespace {

// The first call measures and the second fills. The length is passed explicitly, so no terminator
// ends up among the bytes. Empty text or a failed conversion gives an empty string.
std::string Encoded(const std::wstring& text, uint32_t codePage) {
    const int n = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Writes the 16-bit units as they are and adds no byte-order mark: S, 0x0053, becomes 53 00 in
// little-endian order and 00 53 in big-endian. A caller that wants a mark puts it in front.
std::string Utf16(const std::wstring& text, bool bigEndian) {
    std::string out;
    for (wchar_t c : text) {
        const char lo = char(c & 0xFF), hi = char(c >> 8);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// Ends in CR LF, as do the two texts below. The line end is two characters, which the reading test
// cuts off to get the expected paragraph.
const std::wstring kRussian = L"\u041f\u0440\u0438\u0432\u0435\u0442, \u043a\u0430\u043a \u0434\u0435\u043b\u0430? "
                              L"\u0425\u043e\u0440\u043e\u0448\u043e, \u0441\u043f\u0430\u0441\u0438\u0431\u043e.\r\n";
const std::wstring kJapanese = L"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3067\u3059\u3002"
                               L"\u534a\u89d2\u3082\u542b\u307f\u307e\u3059\u3002\r\n";
const std::wstring kChinese = L"\u76d6\u95fb\u5929\u5730\u4e4b\u6570\uff0c\u6709\u5341\u4e8c\u4e07\u4e5d\u5343"
                              L"\u516d\u767e\u5c81\u4e3a\u4e00\u5143\u3002\r\n";

using DocPtr = std::unique_ptr<Document, void (*)(Document*)>;

// The bytes as a text file, read into a new document (null when the read
// fails).
DocPtr ImportedText(const ScratchFolder& scratch, const std::string& bytes) {
    // The deleter is given while the pointer is still empty and stays through each reset, so the
    // document is freed on every way out.
    DocPtr doc(nullptr, [](Document* d) { FreeDocument(d); });
    const std::wstring path = scratch.File(L"text.txt");
    // Binary mode matters: text mode would write a CR before each 0x0A byte, which doubles the
    // line ends and shifts the byte pairs of UTF-16.
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return doc;
    fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing writes out the buffered bytes, so it has to come before the import opens the same
    // path.
    fclose(f);
    doc.reset(NewDocument(nullptr, 0));
    // Any result but 1 drops the document, and the caller sees null.
    if (doc && ImportPlainText(doc.get(), path.c_str(), 7) != 1) doc.reset();
    return doc;
}

}  // namespace

TEST(UnmarkedText, EncodingComesFromTheBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        // A code page of 0 means that no particular page was recognised: the Unicode encodings,
        // plain ASCII and the Western text have it.
        uint32_t encoding, codePage;
    };
    // In the broken UTF-8 case C3 A9 is a valid pair, but 28 can't follow C3, as a continuation
    // byte lies in 80 to BF. One such fault is enough to make the whole text ANSI.
    const Case cases[] = {
        {"UTF-16 little-endian", Utf16(L"Sample text for encoding tests\r\n", false), kTextUtf16Le, 0},
        {"UTF-16 big-endian", Utf16(L"Sample text for encoding tests\r\n", true), kTextUtf16Be, 0},
        {"UTF-8", Encoded(L"Gr\u00fc\u00dfe aus K\u00f6ln, d\u00e9j\u00e0 vu\r\n", CP_UTF8), kTextUtf8, 0},
        {"plain ASCII", "Only plain letters here.\r\n", kTextAnsi, 0},
        {"Western", Encoded(L"Caf\u00e9 au lait, d\u00e9j\u00e0 vu, na\u00efve \u00e9l\u00e8ve\r\n", 1252), kTextAnsi, 0},
        {"broken UTF-8 stays ANSI", "Valid start \xC3\xA9 then invalid: \xC3\x28 end\r\n", kTextAnsi, 0},
        {"Windows Cyrillic", Encoded(kRussian, 1251), kTextAnsi, 1251},
        {"DOS Cyrillic", Encoded(kRussian, 866), kTextAnsi, 866},
        {"Shift-JIS", Encoded(kJapanese, 932), kTextAnsi, 932},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto* b = reinterpret_cast<const uint8_t*>(c.bytes.data());
        // The size goes along because UTF-16 text holds zero bytes, which would end a C string
        // after its first letter.
        const GuessedTextEncoding g = GuessUnmarkedTextEncoding(b, c.bytes.size());
        EXPECT_EQ(c.encoding, g.encoding);
        EXPECT_EQ(c.codePage, g.codePage);
    }
    // Chinese, in GB18030 or its two-byte part where that is what the
    // system has.
    const std::string gb = Encoded(kChinese, 936);
    const GuessedTextEncoding g = GuessUnmarkedTextEncoding(reinterpret_cast<const uint8_t*>(gb.data()), gb.size());
    EXPECT_EQ(kTextAnsi, g.encoding);
    // Both pages read these two-byte characters alike, so either answer gives the same text.
    EXPECT_TRUE(g.codePage == 54936 || g.codePage == 936) << g.codePage;
}

// The file's first line as a paragraph, with the import-format code.
TEST(UnmarkedText, FilesReadInTheirEncoding) {
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring firstLine;
        // The import is called with 7, and files in a byte encoding keep that code. The UTF-16
        // file must end with 9, so the code follows what was found in the bytes.
        int32_t format;
    };
    const Case cases[] = {
        {"UTF-16 without a mark", Utf16(L"Sample text\r\nSecond line\r\n", false), L"Sample text", 9},
        {"Windows Cyrillic", Encoded(kRussian, 1251), kRussian.substr(0, kRussian.size() - 2), 7},
        {"Shift-JIS", Encoded(kJapanese, 932), kJapanese.substr(0, kJapanese.size() - 2), 7},
    };
    ScratchFolder scratch;
    // Load messages go to an empty function while the files are read; the hook is cleared again
    // after the loop.
    SetLoadMessageHook([](uint32_t, const wchar_t*) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DocPtr doc = ImportedText(scratch, c.bytes);
        ASSERT_NE(nullptr, doc);
        const Paragraph* first = doc->body.first;
        ASSERT_NE(nullptr, first);
        // The paragraph's own length bounds the copy, so the comparison needs no terminator after
        // the text and also shows that the line end isn't part of it.
        EXPECT_EQ(c.firstLine, std::wstring(reinterpret_cast<const wchar_t*>(first->text), first->length));
        EXPECT_EQ(c.format, doc->detectedFormat);
    }
    SetLoadMessageHook(nullptr);
}

// U+FFFF is no character; a file holding one reads on past it (it shows as
// the replacement character) to its real end.
TEST(UnmarkedText, ANoncharacterDoesNotEndTheText) {
    const std::wstring text = L"before\uFFFFafter\r\nsecond\r\n";
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The same text by three routes: UTF-16 with and without its mark, and UTF-8, where U+FFFF is
    // the three bytes EF BF BF.
    const Case cases[] = {
        {"UTF-16 with its mark", "\xFF\xFE" + Utf16(text, false)},
        {"UTF-16 without a mark", Utf16(text, false)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + Encoded(text, CP_UTF8)},
    };
    ScratchFolder scratch;
    SetLoadMessageHook([](uint32_t, const wchar_t*) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DocPtr doc = ImportedText(scratch, c.bytes);
        ASSERT_NE(nullptr, doc);
        const Paragraph* first = doc->body.first;
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(L"before\uFFFDafter", std::wstring(reinterpret_cast<const wchar_t*>(first->text), first->length));
        // The second paragraph proves that reading went on past the line holding U+FFFF.
        ASSERT_NE(nullptr, first->next);
        EXPECT_EQ(L"second", std::wstring(reinterpret_cast<const wchar_t*>(first->next->text), first->next->length));
    }
    SetLoadMessageHook(nullptr);
}
