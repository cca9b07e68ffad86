// Every RTF and Pocket Word file of the corpus loads through the load
// dispatch or is refused with its message, without crash and in bounded
// time; for some the content is checked against what the file holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "docmodel/section.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "docmodel/page_formats.h"
#include "docstruct/hyperlink_table.h"
#include "tests/rtf/rtf_test_support.h"

namespace {

// Fixture for the tests that read corpus files. A skip raised in SetUp keeps the test body from
// running, so the tests below need no check of their own. The base SetUp runs before the skip
// because googletest calls TearDown for skipped tests too.
class RtfCorpus : public RtfReaderTest {
protected:
    void SetUp() override {
        RtfReaderTest::SetUp();
        if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder is absent";
    }
    // Gives paths relative to the corpus root, such as "rtf\lo_hello.rtf", ready for CorpusPath.
    // Subfolders are left out and not searched, and a folder that can't be opened gives an empty
    // list.
    std::vector<std::wstring> FilesOf(const wchar_t* folder) {
        std::vector<std::wstring> out;
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((CorpusPath(folder) + L"\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return out;
        // FindFirstFileW has already filled fd with the first entry, so the body must run once
        // before FindNextFileW overwrites it.
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) out.push_back(std::wstring(folder) + L"\\" + fd.cFileName);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
        return out;
    }
};

// The floating objects of the body's and the sections' drawing pages, the
// members of groups counted too.
int CountFloatingObjects(Document* doc) {
    int n = 0;
    // The body or a section may have no drawing page; the null entries stay in the list and the
    // loop condition below passes over them.
    std::vector<DrawingPage*> pages = {doc->objectLayer};
    for (int i = 0; i < doc->sections.count; ++i) pages.push_back(doc->sections.items[i].objectLayer);
    for (DrawingPage* page : pages)
        for (int i = 0; page && i < page->count; ++i) {
            DrawObject* o = page->objects[i];
            ++n;
            // A group counts once for itself and again for its members: a group of two text boxes
            // gives 1 + 2 = 3, the figure expected of lo_groupshape.rtf.
            if (GroupObject* g = AsGroupObject(o)) n += g->MemberCount();
        }
    return n;
}

// Looks only at the paragraphs of the body itself, so a table nested in a cell is not counted.
int CountTables(Document* doc) {
    int n = 0;
    for (Paragraph* p : StoryParagraphs(&doc->body)) n += GetParagraphTable(doc, p) != nullptr;
    return n;
}

TEST_F(RtfCorpus, EveryFileLoadsOrIsRefused) {
    std::vector<std::wstring> files = FilesOf(L"rtf");
    for (const std::wstring& f : FilesOf(L"pwd")) files.push_back(f);
    // Without this check an empty or misplaced folder would let the test pass with no file loaded.
    ASSERT_GE(files.size(), 30u);
    std::printf("%-58s %6s %8s %6s %6s %7s %6s\n", "file", "result", "message", "paras", "tables", "objects", "ms");
    for (const std::wstring& name : files) {
        // Messages gather across loads, so they are cleared for each file; otherwise the check for
        // exactly one message would count those of earlier files.
        Messages().clear();
        RtfDocPtr doc;
        const DWORD start = GetTickCount();
        const int32_t result = Load(CorpusPath(name.c_str()), 0, &doc);
        // The unsigned difference stays right even if the tick counter wraps to 0 during a load.
        const DWORD ms = GetTickCount() - start;
        // The document is read before the result is looked at. A refused file must therefore still
        // leave a document behind, with at least one paragraph, as the last checks require.
        const size_t paras = StoryParagraphs(&doc->body).size();
        const int objects = CountFloatingObjects(doc.get());
        std::printf("%-58ls %6d %8u %6u %6d %7d %6lu\n", name.c_str(), int(result),
                    Messages().empty() ? 0u : unsigned(Messages()[0]), unsigned(paras), CountTables(doc.get()), objects,
                    static_cast<unsigned long>(ms));
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_LT(ms, 10000u);
        // Read, or refused with one message.
        if (result) EXPECT_TRUE(Messages().empty());
        else EXPECT_EQ(Messages().size(), 1u);
        EXPECT_GE(paras, 1u);
        // The files with shapes and drawing objects show them: a group of
        // two text boxes, the watermarks of two headers (the first page's
        // header carries its own), a text box.
        static const struct {
            const wchar_t* file;
            int objects;
        } kDrawn[] = {{L"lo_groupshape.rtf", 3}, {L"lo_watermark.rtf", 2}, {L"tika_testRTFVarious.rtf", 1}};
        // The names carry their folder, so only the end is compared. The length test comes first
        // because name.size() - n is unsigned and would wrap to a huge position for a name shorter
        // than the one sought.
        for (const auto& d : kDrawn) {
            const size_t n = wcslen(d.file);
            if (name.size() >= n && name.compare(name.size() - n, std::wstring::npos, d.file) == 0) {
                EXPECT_EQ(objects, d.objects);
            }
        }
    }
}

}  // namespace

namespace {

// The expected list is compared whole, so paragraphs without text have to be listed as empty
// strings, including one at the end.
struct ContentCase {
    const wchar_t* file;
    std::vector<std::wstring> paragraphs;  // the body, sentinel excluded
};

TEST_F(RtfCorpus, BodyTextOfKnownFiles) {
    // In these literals a hex escape takes in all the hex digits that follow it. L"\x15AL" works
    // because L is no hex digit; a letter from A to F in its place would be read as part of the
    // number, and the literal would have to be split there.
    const ContentCase cases[] = {
        {L"rtf\\lo_hello.rtf", {L"Hello world!"}},
        {L"pwd\\forum_hello_world.pwd", {L"Hello \tWorld"}},
        {L"rtf\\tika_testRTFWindowsCodepage1250.rtf",
         {L"za\x17C\xF3\x142\x107 g\x119\x15Bl\x105 ja\x17A\x144", L"ZA\x17B\xD3\x141\x106 G\x118\x15AL\x104 JA\x179\x143", L""}},
        {L"rtf\\unrtf_cp1251-russian-alphabet.rtf",
         {L"\x430\x431\x432\x433\x434\x435\x451\x436\x437\x438\x439\x43A\x43B\x43C\x43D\x43E\x43F\x440\x441\x442\x443"
          L"\x444\x445\x446\x447\x448\x449\x44A\x44B\x44C\x44D\x44E\x44F",
          L"\x410\x411\x412\x413\x414\x415\x401\x416\x417\x418\x419\x41A\x41B\x41C\x41D\x41E\x41F\x420\x421\x422\x423"
          L"\x424\x425\x426\x427\x428\x429\x42A\x42B\x42C\x42D\x42E\x42F",
          L"abcdefghigklmnopqrstuvwxyz", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ", L""}},
        // Surrogate pairs arrive as two Unicode escapes.
        {L"rtf\\tika_testRTFUnicodeGothic.rtf",
         {L"\xD800\xDF32\xD800\xDF3F\xD800\xDF44\xD800\xDF39\xD800\xDF43\xD800\xDF3A"}},
        {L"rtf\\tika_testRTFListMicrosoftWord.rtf",
         {L"A short ordered list:", L"one", L"two", L"three", L"", L"A short unordered list:", L"first", L"second",
          L"third", L"", L"A nested list:", L"a", L"aa", L"ab", L"b", L"c", L""}},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        RtfDocPtr doc;
        ASSERT_EQ(Load(CorpusPath(c.file), 0, &doc), 1);
        // wchar_t has 16 bits on Windows, so a character beyond U+FFFF counts as two units: the
        // six Gothic letters are twelve. The first pair, D800 DF32, stands for 0x10000 + 0x332 =
        // U+10332.
        EXPECT_EQ(StoryTexts(&doc->body), c.paragraphs);
    }
}

TEST_F(RtfCorpus, FontsCodePagesAndUnicode) {
    RtfDocPtr doc;
    ASSERT_EQ(Load(CorpusPath(L"rtf\\tika_testRTFWindowsCodepage1250.rtf"), 0, &doc), 1);
    // This pointer belongs to the first document, so it is used only before doc is loaded again.
    Paragraph* p = StoryParagraphs(&doc->body)[0];
    EXPECT_EQ(FontName(doc.get(), FormatAtChar(doc.get(), p, 0).westernFont), L"Arial CE");
    // Sizes are held in 1200ths of an inch: 10 points are 10 * 1200 / 72 = 166.7, rounded to 167.
    EXPECT_EQ(FormatAtChar(doc.get(), p, 0).westernSize, 167);  // 10 points

    ASSERT_EQ(Load(CorpusPath(L"rtf\\rtfparserkit_test950Encoding.rtf"), 0, &doc), 1);
    std::vector<std::wstring> t = StoryTexts(&doc->body);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], L"Test Text");
    EXPECT_EQ(t[1].substr(0, 9), L"Copyright");

    ASSERT_EQ(Load(CorpusPath(L"rtf\\rtfparserkit_testNegativeUnicode.rtf"), 0, &doc), 1);
    t = StoryTexts(&doc->body);
    ASSERT_GE(t.size(), 4u);
    // The first four characters are the plain letters "F700", the next two are decoded codes. A
    // negative parameter stands for itself plus 65536, so -2304 gives 63232, which is 0xF700.
    EXPECT_EQ(t[1].substr(0, 6), L"F700\xF700\xF701");  // negative parameters give private-use characters

    ASSERT_EQ(Load(CorpusPath(L"rtf\\tika_testRTFJapanese.rtf"), 0, &doc), 1);
    // The range runs from the start of hiragana to the end of the main block of CJK ideographs.
    // One such character is enough; bytes wrongly read as Western text would stay far below it.
    bool japanese = false;
    for (const std::wstring& s : StoryTexts(&doc->body))
        for (wchar_t c : s) japanese = japanese || (c >= 0x3040 && c <= 0x9FFF);
    EXPECT_TRUE(japanese);
}

TEST_F(RtfCorpus, NestedTableFile) {
    RtfDocPtr doc;
    ASSERT_EQ(Load(CorpusPath(L"rtf\\pandoc_table_nested.rtf"), 0, &doc), 1);
    Document* d = doc.get();
    std::vector<Paragraph*> body = StoryParagraphs(&d->body);
    // A paragraph that holds a table shows in its story's text as the single character U+FFFC. The
    // same mark is looked for at each level to find the paragraph from which the next table is
    // reached.
    ASSERT_EQ(StoryTexts(&d->body), (std::vector<std::wstring>{L"\xFFFC", L"Outside table"}));
    Table* outer = GetParagraphTable(d, body[0]);
    ASSERT_TRUE(outer);
    ASSERT_EQ(outer->rowCount, 1);
    ASSERT_EQ(outer->rows[0].cellCount, 1);
    Story* cell = outer->rows[0].cells[0].story;
    // The fallback text for readers without nested tables is not read.
    ASSERT_EQ(StoryTexts(cell), (std::vector<std::wstring>{L"\xFFFC", L"Outer after"}));
    Table* level2 = GetParagraphTable(d, StoryParagraphs(cell)[0]);
    ASSERT_TRUE(level2);
    ASSERT_EQ(level2->rowCount, 1);
    Story* inner = level2->rows[0].cells[0].story;
    ASSERT_EQ(StoryTexts(inner), (std::vector<std::wstring>{L"Level two before", L"\xFFFC", L"Level two after"}));
    // Index 1, not 0 as in the levels above, because "Level two before" precedes the table in this
    // cell.
    Table* level3 = GetParagraphTable(d, StoryParagraphs(inner)[1]);
    ASSERT_TRUE(level3);
    // The size is asserted before the last cell is read, since rows[1].cells[1] exists only in a
    // table of at least two rows with two cells in the second.
    ASSERT_EQ(level3->rowCount, 2);
    ASSERT_EQ(level3->rows[1].cellCount, 2);
    EXPECT_EQ(StoryTexts(level3->rows[1].cells[1].story), std::vector<std::wstring>{L"Deep D"});
}

TEST_F(RtfCorpus, TablesAndBoldOfWordFile) {
    RtfDocPtr doc;
    ASSERT_EQ(Load(CorpusPath(L"rtf\\tika_testRTFVarious.rtf"), 0, &doc), 1);
    Document* d = doc.get();
    int tables = 0, rows = 0, boldRuns = 0;
    for (Paragraph* p : StoryParagraphs(&d->body)) {
        if (Table* t = GetParagraphTable(d, p)) {
            ++tables;
            rows += t->rowCount;
        }
        // Runs of bold characters, whether the bold came as an instruction
        // or as the paragraph's base format.
        bool inBold = false;
        // FormatAtChar counts characters without the format instructions embedded in the text, so
        // the instructions are left out of the count here. The loop advances by EscapeUnitsAt
        // because an escape can take several units, and its inner units must not be mistaken for
        // characters.
        int chars = 0;
        for (int i = 0; i < p->length; i += EscapeUnitsAt(p->text, i))
            if (p->text[i] != kEscFormat) ++chars;
        for (int c = 0; c < chars; ++c) {
            // The low four bits hold the weight, and 7 is bold. A run is counted where bold
            // begins: plain, bold, bold, plain, bold gives 2. As inBold starts afresh in each
            // paragraph, bold that continues over a paragraph end counts again.
            const bool bold = (FormatAtChar(d, p, c).attrFlags & 0xF) == 7;
            if (bold && !inBold) ++boldRuns;
            inBold = bold;
        }
    }
    EXPECT_EQ(tables, 1);
    EXPECT_GE(rows, 2);
    EXPECT_GE(boldRuns, 1);
}

}  // namespace

namespace {

TEST_F(RtfCorpus, ListLevelsOfWordFile) {
    RtfDocPtr doc;
    ASSERT_EQ(Load(CorpusPath(L"rtf\\tika_testRTFListMicrosoftWord.rtf"), 0, &doc), 1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    std::vector<std::wstring> t = StoryTexts(&d->body);
    // The indices below are positions in this file's paragraph list, the same one that
    // BodyTextOfKnownFiles spells out. The count is asserted first so that none of them reaches
    // past the end.
    ASSERT_EQ(t.size(), 17u);
    auto level = [&](int i) { return GetParagraphFormat(d, p[size_t(i)])->listLevel; };
    auto style = [&](int i) { return GetParagraphFormat(d, p[size_t(i)])->listStyle; };
    EXPECT_EQ(style(0), 0);  // "A short ordered list:"
    // These are the items of the three lists; the headings and the empty paragraphs between them
    // are left out.
    for (int i : {1, 2, 3, 6, 7, 8, 11, 12, 13, 14, 15}) EXPECT_GT(style(i), 0) << i;
    // Paragraph levels count from 1, while the levels array of a list style, read further down,
    // starts at 0.
    EXPECT_EQ(level(1), 1);
    // The nested list: "a" and "b" at the second level of the first list,
    // "aa" and "ab" at the first level of a list of their own.
    EXPECT_EQ(level(11), 2);
    EXPECT_EQ(level(12), 1);
    EXPECT_NE(style(12), style(11));
    EXPECT_EQ(level(14), 2);
    // "b" goes on in the style of the first list although "aa" and "ab", in another style, stand
    // between it and "a".
    EXPECT_EQ(style(14), style(1));
    // The ordered and the unordered list are different list styles; the
    // ordered one numbers, the unordered one has bullets.
    ASSERT_NE(style(1), style(6));
    // A paragraph's list style number is used directly as the index into the document's table.
    // Both numbers were found to be above 0 earlier, so neither is the value for no list.
    const ListStyle* ordered = d->listStyles.items[style(1)];
    const ListStyle* bullets = d->listStyles.items[style(6)];
    EXPECT_EQ(GetNumberingDef(d, ordered->levels[0].definition)->type, kNumberingNumbered);
    EXPECT_EQ(GetNumberingDef(d, bullets->levels[0].definition)->type, kNumberingBulletChar);
}

}  // namespace


namespace {

// The hyperlink fields of two files: the target the instruction names
// and the result text that carries it.
TEST_F(RtfCorpus, HyperlinkFields) {
    struct Case {
        const wchar_t* file;
        const wchar_t* address;
        const wchar_t* resultText;  // carries the hyperlink
    };
    const Case cases[] = {
        {L"rtf\\tika_testRTFVarious.rtf", L"http://tika.apache.org", L"This is a hyperlink"},
        {L"rtf\\rtfparserkit_testNegativeUnicode.rtf", L"http://unicode-table.com/en/#private-use-area",
         L"http://unicode-table.com/en/#private-use-area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        RtfDocPtr doc;
        ASSERT_EQ(Load(CorpusPath(c.file), 0, &doc), 1);
        Document* d = doc.get();
        // Exactly one real entry is expected, so the field must not be entered a second time; that
        // is also why the character formats below must refer to index 1.
        ASSERT_EQ(d->hyperlinks.count, 2);  // entry 0 stands for none
        EXPECT_EQ(std::wstring(d->hyperlinks.items[1].address), c.address);
        bool found = false;
        const std::vector<std::wstring> texts = StoryTexts(&d->body);
        const std::vector<Paragraph*> paras = StoryParagraphs(&d->body);
        // Stops at the first paragraph that contains the result text; later occurrences are not
        // looked at.
        for (size_t i = 0; i < texts.size() && !found; ++i) {
            const size_t at = texts[i].find(c.resultText);
            if (at == std::wstring::npos) continue;
            found = true;
            const size_t end = at + wcslen(c.resultText);
            // The link must cover the result text exactly. With at = 0 and the 19 characters of
            // "This is a hyperlink", end is 19 and the last linked character is 18. The characters
            // just before and just after must have hyperlink 0, and they are checked only where
            // the paragraph has them.
            EXPECT_EQ(FormatAtChar(d, paras[i], int(at)).hyperlink, 1);
            EXPECT_EQ(FormatAtChar(d, paras[i], int(end) - 1).hyperlink, 1);
            if (at > 0) {
                EXPECT_EQ(FormatAtChar(d, paras[i], int(at) - 1).hyperlink, 0);
            }
            if (end < texts[i].size()) {
                EXPECT_EQ(FormatAtChar(d, paras[i], int(end)).hyperlink, 0);
            }
        }
        // The checks on the formats run only once the text is found, so without this line a
        // missing result text would pass unnoticed.
        EXPECT_TRUE(found);
    }
}

}  // namespace
