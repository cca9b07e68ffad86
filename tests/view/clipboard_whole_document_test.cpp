// Select All and Copy over whole documents: every part of the body reaches
// the text, RTF and HTML copies that other programs read.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "drawing/objects/drawing_page.h"
#include "nativefmt/load_dispatch.h"
#include "tests/support/document_loading.h"
#include "tests/support/scratch_files.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/view/clip_test_support.h"
#include "tests/view/view_window_fixture.h"
#include "view/clipboard_state.h"
#include "view/clipboard_text.h"
#include "view/view_commands.h"
#include "view/view_record.h"
#include "test_locations.h"

namespace {

std::string UpToZero(const std::vector<uint8_t>& v) {
    std::string s(v.begin(), v.end());
    return s.substr(0, s.find('\0'));
}

std::wstring WideUpToZero(const std::vector<uint8_t>& v) {
    std::wstring s;
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        const wchar_t u = wchar_t(v[i] | (v[i + 1] << 8));
        if (!u) break;
        s += u;
    }
    return s;
}

// A corpus file, or with a leading '/' any file, loaded as the program does.
Document* LoadNamed(const char* name) {
    std::wstring path = name[0] == '/' ? WindowsPathOf(name)
                                       : CorpusPath(std::wstring(name, name + std::strlen(name)).c_str());
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return LoadFileIntoNewDocument(path);
}

struct Copies {
    std::wstring text;
    std::string rtf, html;
};

// Select All and Copy in a document window; the three formats as the
// clipboard gives them. The window frees the document.
Copies SelectAllAndCopy(Document* doc) {
    Copies c;
    ViewWindowFixture f(doc, 800, 600);
    RunIdleLayout(f.view());
    SelectAll(f.view());
    if (CopyOrCutSelection(f.view(), kClipCopy) != 1) return c;
    c.text = WideUpToZero(ReadClipboardFormat(CF_UNICODETEXT));
    c.rtf = UpToZero(ReadClipboardFormat(RtfClipboardFormat()));
    c.html = UpToZero(ReadClipboardFormat(HtmlClipboardFormat()));
    return c;
}

}  // namespace

// A table of contents shows page numbers that are fields: the text copy
// holds them as the page shows them.
TEST(ClipboardWholeDocument, ContentsPageNumbersReachTheText) {
    ClipTestLock lock;
    ShippedTexts shipped;
    ASSERT_TRUE(shipped.Loaded());
    ScratchFolder scratch;
    ASSERT_TRUE(WriteBytes(scratch.File(L"contents.rtf"),
                           "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}{\\stylesheet{\\s0 Normal;}"
                           "{\\s1\\outlinelevel0 heading 1;}}"
                           "\\pard{\\field{\\*\\fldinst TOC \\\\o \"1-3\" \\\\h}{\\fldrslt \\pard\\tqr\\tx8000 Alpha\\tab "
                           "{\\field{\\*\\fldinst PAGEREF _Toc1 \\\\h}{\\fldrslt 1}}\\par\\pard\\tqr\\tx8000 Beta\\tab "
                           "{\\field{\\*\\fldinst PAGEREF _Toc2 \\\\h}{\\fldrslt 2}}\\par}}\\par"
                           "\\pard\\s1\\outlinelevel0 {\\*\\bkmkstart _Toc1}Alpha{\\*\\bkmkend _Toc1}\\par"
                           "\\pard Text one.\\page\\par"
                           "\\pard\\s1\\outlinelevel0 {\\*\\bkmkstart _Toc2}Beta{\\*\\bkmkend _Toc2}\\par"
                           "\\pard Text two.\\par}"));
    Document* doc = LoadFileIntoNewDocument(scratch.File(L"contents.rtf"));
    ASSERT_TRUE(doc);
    const Copies c = SelectAllAndCopy(doc);
    ReleaseClipboardData();
    EXPECT_EQ(c.text.substr(0, 16), L"Alpha\t1\r\nBeta\t2\r") << c.text;
}

// A copy that starts at a numbered paragraph keeps its number: the HTML
// labels are those the page shows.
TEST(ClipboardWholeDocument, TheFirstCopiedParagraphKeepsItsListNumber) {
    ClipTestLock lock;
    ShippedTexts shipped;
    ASSERT_TRUE(shipped.Loaded());
    ScratchFolder scratch;
    ASSERT_TRUE(WriteBytes(scratch.File(L"list.rtf"),
                           "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}{\\*\\listtable{\\list\\listtemplateid1"
                           "{\\listlevel\\levelnfc0\\levelstartat3{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
                           "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
                           "\\pard\\ls1 One\\par\\pard\\ls1 Two\\par\\pard Three\\par}"));
    Document* doc = LoadFileIntoNewDocument(scratch.File(L"list.rtf"));
    ASSERT_TRUE(doc);
    const Copies c = SelectAllAndCopy(doc);
    ReleaseClipboardData();
    EXPECT_NE(c.html.find("3. One"), std::string::npos) << c.html.substr(c.html.find("<body"));
    EXPECT_NE(c.html.find("4. Two"), std::string::npos);
}

// Floating drawings go with the text they are anchored in: a copy of
// their paragraph gives the RTF their shapes (the text box with its text)
// and the HTML pictures of them (the text box as a frame with its words), also once the clipboard holds a private
// copy of its source; a copy of the paragraph beside them gives neither.
TEST(ClipboardWholeDocument, DrawingsAnchoredInTheCopiedTextGoWithIt) {
    ClipTestLock lock;
    ShippedTexts shipped;
    ASSERT_TRUE(shipped.Loaded());
    ScratchFolder scratch;
    ASSERT_TRUE(WriteBytes(
        scratch.File(L"drawings.rtf"),
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}"
        "\\pard Before words\\par"
        "\\pard Anchor words"
        "{\\shp{\\*\\shpinst\\shpleft200\\shptop100\\shpright3000\\shpbottom1500\\shpbxcolumn\\shpbypara"
        "\\shpwr3\\shpz0{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard Boxed words\\par}}}"
        "{\\shp{\\*\\shpinst\\shpleft4000\\shptop100\\shpright6000\\shpbottom1500\\shpbxcolumn\\shpbypara"
        "\\shpwr3\\shpz1{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 255}}}}"
        "\\par\\pard After words\\par}"));
    const struct {
        int paragraph;  // the one copied whole
        bool detach;    // the source's copy moves into a private document first
        int shapes;     // shape groups in the RTF
        int pictures;   // img elements in the HTML (the text box goes with its words)
    } cases[] = {{1, false, 2, 1}, {1, true, 2, 1}, {0, false, 0, 0}, {2, false, 0, 0}};
    for (const auto& k : cases) {
        Document* doc = LoadFileIntoNewDocument(scratch.File(L"drawings.rtf"));
        ASSERT_TRUE(doc);
        ASSERT_TRUE(doc->objectLayer && doc->objectLayer->count == 2) << "the reader's drawings";
        ViewWindowFixture f(doc, 800, 600);
        RunIdleLayout(f.view());
        Paragraph* p = Nth(doc, k.paragraph);
        Select(f.view(), p, 0, p, p->length);
        ASSERT_EQ(CopyOrCutSelection(f.view(), kClipCopy), 1);
        if (k.detach) {
            ASSERT_EQ(DetachClipboardFromDocument(), 1);
        }
        const std::string rtf = UpToZero(ReadClipboardFormat(RtfClipboardFormat()));
        const std::string html = UpToZero(ReadClipboardFormat(HtmlClipboardFormat()));
        ReleaseClipboardData();
        auto count = [](const std::string& in, const char* what) {
            int n = 0;
            for (size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
            return n;
        };
        const std::string where = "paragraph " + std::to_string(k.paragraph) + (k.detach ? " detached" : "");
        EXPECT_EQ(count(rtf, "\\shpinst"), k.shapes) << where << "\n" << rtf;
        EXPECT_EQ(count(rtf, "Boxed words") > 0, k.shapes > 0) << where;
        EXPECT_EQ(count(html, "<img"), k.pictures) << where << "\n" << html;
        EXPECT_EQ(count(html, "Boxed words") > 0, k.shapes > 0) << where;
    }
}

// Documents whose copies came out empty or broke a writer: a lowered
// character anywhere, tables whose list numbers are looked up across
// cells. Every copy is there and holds the body's last words.
TEST(ClipboardWholeDocument, CorpusDocumentsGiveAllThreeCopies) {
    if (!CorpusAvailable()) GTEST_SKIP() << "corpus not present";
    ClipTestLock lock;
    ShippedTexts shipped;
    ASSERT_TRUE(shipped.Loaded());
    const struct {
        const char* file;
        const wchar_t* words;  // near the end of the body
        const char* rtfWords;  // the same, as the RTF spells them
    } cases[] = {
        {"rtf/tika_testRTFVarious.rtf", L"Row 2 column 2", "Row 2 column 2"},
        {"doc/poi_TestShiftJIS.doc", L"Information", "Information"},
        {"doc/tika_testWORD_various.doc", L"Row 2 column 2", "Row 2 column 2"},
    };
    for (const auto& k : cases) {
        Document* doc = LoadNamed(k.file);
        ASSERT_TRUE(doc) << k.file;
        const Copies c = SelectAllAndCopy(doc);
        ReleaseClipboardData();
        EXPECT_NE(c.text.find(k.words), std::wstring::npos) << k.file;
        EXPECT_EQ(c.rtf.substr(0, 5), "{\\rtf") << k.file;
        EXPECT_NE(c.rtf.find(k.rtfWords), std::string::npos) << k.file;
        EXPECT_NE(c.html.find("</html>"), std::string::npos) << k.file;
        // Each table keeps its width (Word's tables have no total of their own).
        for (size_t at = c.html.find("<table"); at != std::string::npos; at = c.html.find("<table", at + 1)) {
            const std::string tag = c.html.substr(at, c.html.find('>', at) - at);
            EXPECT_NE(tag.find("width=\""), std::string::npos) << k.file << ": " << tag;
        }
    }
}

// By hand, for the copies' evidence: the documents named (comma-separated)
// in QLV_COPY_DOCS are opened, selected whole and copied, and the text, RTF
// and HTML copies written as NAME.txt, NAME.rtf and NAME.html into the
// folder QLV_COPY_OUT (Unix paths).
TEST(ClipboardWholeDocument, DISABLED_WritesTheCopiesOfNamedDocuments) {
    const char* names = getenv("QLV_COPY_DOCS");
    const char* out = getenv("QLV_COPY_OUT");
    if (!names || !out) GTEST_SKIP() << "QLV_COPY_DOCS and QLV_COPY_OUT name the documents and the folder";
    ClipTestLock lock;
    ShippedTexts shipped;
    ASSERT_TRUE(shipped.Loaded());
    const std::wstring folder = WindowsPathOf(out);
    const std::string list = names;
    for (size_t from = 0; from < list.size();) {
        size_t to = list.find(',', from);
        if (to == std::string::npos) to = list.size();
        const std::string name = list.substr(from, to - from);
        from = to + 1;
        Document* doc = LoadNamed(name.c_str());
        if (!doc) {
            std::printf("%s: not opened\n", name.c_str());
            continue;
        }
        const Copies c = SelectAllAndCopy(doc);
        ReleaseClipboardData();
        const std::string base = name.substr(name.rfind('/') + 1);
        const std::wstring stem = folder + L"\\" + std::wstring(base.begin(), base.end());
        std::string wide(reinterpret_cast<const char*>(c.text.data()), c.text.size() * 2);
        WriteBytes(stem + L".txt", wide);
        WriteBytes(stem + L".rtf", c.rtf);
        WriteBytes(stem + L".html", c.html);
        std::printf("%s: text %zu units, rtf %zu bytes, html %zu bytes\n", name.c_str(), c.text.size(), c.rtf.size(),
                    c.html.size());
    }
}
