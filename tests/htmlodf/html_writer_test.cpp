// The HTML export: pages read by the project's reader are written out and
// read back to the same paragraphs, formats, lists, tables and pictures;
// every written page passes an independent parse (Python's html.parser);
// document text never becomes markup; the clipboard form has a header
// whose offsets point at the page and its body.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "shapes/frame_object_shapes.h"
#include "drawing/objects/picture_frame.h"
#include "htmlodf/html_writer.h"
#include "nativefmt/load_dispatch.h"
#include "pictures/picture_record.h"
#include "tests/htmlodf/html_test_support.h"
#include "docstruct/hyperlink_table.h"
#include "tests/support/scratch_files.h"
#include "test_locations.h"

namespace {

// The pictures of a story: the picture records of its picture frames that
// show one (a frame whose file was not found has none and is not written).
std::vector<PictureRecord*> Pictures(Document* doc, const Story* story) {
    std::vector<PictureRecord*> out;
    for (Paragraph* p : HtmlParagraphs(story))
        for (int i = 0; i + kObjectEscUnits <= p->length; i += EscapeUnitsAt(p->text, i) > 0 ? EscapeUnitsAt(p->text, i) : 1)
            if (p->text[i] == kEscObject) {
                InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + i + 2));
                if (o && o->type == kObjectDrawing) {
                    DrawObject* d = static_cast<DrawingInlineObject*>(o)->drawObject;
                    PictureRecord* picture =
                        d && d->GetTypeCode() == kShapePictureFrame ? AsPictureFrame(d)->picture : nullptr;
                    if (picture && picture->decoded) out.push_back(picture);
                }
            }
    return out;
}

// What a round trip must keep, as one text: per paragraph its list kind
// and its characters with the format at each change (bold, italic,
// underline, raised or lowered, link address); then each table's cells
// with their widths.
std::wstring Describe(Document* doc, const Story* story) {
    std::wstring out;
    for (Paragraph* p : HtmlParagraphs(story)) {
        const ParaFormat& pf = HtmlParaFormatOf(doc, p);
        const NumberingDef* def = pf.numberingDef > 0 ? GetNumberingDef(doc, pf.numberingDef) : nullptr;
        const int kind = def ? def->type : 0;
        if (GetParagraphTable(doc, p)) continue;
        out += L"[" + std::to_wstring(kind == 10 ? 10 : kind > 1 ? 2 : 0) + L"]";
        std::wstring last;
        int ch = 0;
        for (int i = 0; i < p->length;) {
            const uint16_t u = p->text[i];
            if (u == kEscFormat) {
                i += kFormatEscUnits;
                continue;
            }
            const CharFormat f = HtmlFormatAt(doc, p, ch);
            std::wstring marks;
            if ((f.attrFlags & 0xF) >= 5) marks += L"b";
            if (f.attrFlags & kCharItalic) marks += L"i";
            if (f.attrFlags & 0x70) marks += L"u";
            if (f.baselineShift != kShiftNotSet && f.baselineShift > 0) marks += L"^";
            if (f.baselineShift != kShiftNotSet && f.baselineShift < 0) marks += L"_";
            if (f.hyperlink > 0 && f.hyperlink < doc->hyperlinks.count) {
                const HyperlinkTableEntry& e = doc->hyperlinks.items[f.hyperlink];
                marks += L"a=" + std::wstring(e.address, size_t(LinkFieldLength(e.address, kLinkAddressUnits)));
            }
            if (marks != last) out += L"{" + marks + L"}";
            last = marks;
            if (u == kEscObject) {
                const InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + i + 2));
                out += L"<object " + std::to_wstring(o ? o->type : 0) + L">";
            } else {
                out += wchar_t(u);
            }
            i += EscapeUnitsAt(p->text, i) > 0 ? EscapeUnitsAt(p->text, i) : 1;
            ++ch;
        }
        out += L"\n";
    }
    for (Table* t : HtmlTables(doc, story)) {
        out += L"<table " + std::to_wstring(t->rowCount) + L">";
        for (int r = 0; r < t->rowCount; ++r) {
            out += L"<tr>";
            for (int c = 0; c < t->rows[r].cellCount; ++c) {
                const TableCell& cell = t->rows[r].cells[c];
                out += (cell.flags & kCellMerged) ? L"<merged " : L"<td ";
                out += std::to_wstring(cell.preferredWidth) + L">";
                if ((cell.flags & kCellKindMask) == kCellHoldsStory && cell.story) out += HtmlJoined(cell.story);
            }
        }
        out += L"\n";
    }
    return out;
}

// A 24-bit BMP of w x h pixels.
std::string Bitmap(int w, int h) {
    const int stride = (w * 3 + 3) & ~3;
    const int size = 54 + stride * h;
    std::string b(size_t(size), '\0');
    auto put32 = [&](int at, uint32_t v) {
        for (int k = 0; k < 4; ++k) b[size_t(at + k)] = char((v >> (8 * k)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    for (int i = 54; i < size; i += 3) b[size_t(i)] = char(0x80);
    return b;
}

std::string UnixPath(const std::wstring& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return {};
    char* unix = convert(path.c_str());
    if (!unix) return {};
    std::string out(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return out;
}

class HtmlWriterTest : public HtmlReaderTest {
protected:
    // Writes the document and reads the page back.
    HtmlDocPtr RoundTrip(Document* doc, const wchar_t* name, int asClipboard = 0) {
        const std::wstring path = scratch.File(name);
        EXPECT_EQ(WriteHtml(doc, path.c_str(), asClipboard), 1) << "writing";
        written.push_back(path);
        HtmlDocPtr back;
        EXPECT_EQ(Load(path, kTypeHtml, &back), 1);
        return back;
    }
    std::vector<std::wstring> written;
};

TEST_F(HtmlWriterTest, PagesReadBackToTheSameTextFormatsListsAndTables) {
    const struct {
        const char* what;
        const char* body;
    } cases[] = {
        {"inline formats", "<p>plain <b>bold</b> <i>it</i> <u>under</u> x<sup>2</sup>y<sub>3</sub> <b><i>both</i></b></p>"},
        {"styles", "<h1>Title</h1><p>body text</p><h2>Part</h2><p>more</p>"},
        {"bullets", "<ul><li>one</li><li>two</li></ul><p>after</p>"},
        {"numbers and nesting", "<ol><li>first<ol><li>inner</li></ol></li><li>second</li></ol>"},
        {"characters", "<p>&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;q&quot; caf&eacute; \xe4\xb8\xad &#8364;</p>"},
        {"links", "<p>go <a href=\"http://example.org/a?b=1&amp;c=2\">there</a> now</p>"},
        {"table", "<table border=1><tr><td>a</td><td>b</td></tr><tr><td>c</td><td><b>d</b></td></tr></table><p>end</p>"},
        {"spans", "<table><tr><td rowspan=2>tall</td><td>r1</td></tr><tr><td>r2</td></tr>"
                  "<tr><td colspan=2>wide</td></tr></table>"},
        {"nested table", "<table><tr><td>out<table><tr><td>in</td></tr></table></td><td>x</td></tr></table>"},
        {"line breaks and blanks", "<p>one<br>two</p><p>&nbsp;lead</p><p></p><p>last</p>"},
        {"form controls and rules", "<p>pick <input type=checkbox name=c>sure <select name=s><option>one<option>two</select></p>"
                                    "<hr width=50%><p>after</p>"},
    };
    int n = 0;
    for (const auto& c : cases) {
        HtmlDocPtr doc = Page(std::string("<html><body>") + c.body + "</body></html>");
        ASSERT_TRUE(doc) << c.what;
        const std::wstring before = Describe(doc.get(), &doc->body);
        wchar_t name[32];
        std::swprintf(name, 32, L"trip%d.html", n++);
        HtmlDocPtr back = RoundTrip(doc.get(), name);
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(Describe(back.get(), &back->body), before) << c.what << "\n" << ReadBytes(written.back());
    }
}

TEST_F(HtmlWriterTest, DocumentTextNeverBecomesMarkup) {
    HtmlDocPtr doc = Page("<html><body><p>&lt;/p&gt;&lt;script&gt;x()&lt;/script&gt;&lt;b onclick=\"y\"&gt;</p>"
                          "<p><a href='a\"><script>z()</script>.htm'>link</a></p></body></html>");
    ASSERT_TRUE(doc);
    // A style whose name holds markup characters.
    ASSERT_GT(doc->paraStyles.count, 0);
    std::wcscpy(doc->paraStyles.items[0].name, L"x><script>q()</script");
    const std::wstring before = HtmlJoined(&doc->body);
    HtmlDocPtr back = RoundTrip(doc.get(), L"escape.html");
    ASSERT_TRUE(back);
    const std::string page = ReadBytes(written.back());
    EXPECT_EQ(page.find("<script"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b onclick"), std::string::npos) << page;
    EXPECT_EQ(HtmlJoined(&back->body), before);
}

TEST_F(HtmlWriterTest, APageOpensAgainOnItsPaper) {
    // Sides in 1/1200 inch: A4 and letter (one of them is not the paper a
    // new page gets), A5 turned, and sides no paper name gives.
    const struct {
        int16_t width, height;
    } papers[] = {{9922, 14032}, {10200, 13200}, {9921, 6992}, {4321, 30001}};
    int n = 0;
    for (const auto& p : papers) {
        HtmlDocPtr doc = Page("<html><body><p>text</p></body></html>");
        ASSERT_TRUE(doc);
        ASSERT_GT(doc->sections.count, 0);
        doc->sections.items[0].pageWidth = p.width;
        doc->sections.items[0].pageHeight = p.height;
        wchar_t name[32];
        std::swprintf(name, 32, L"paper%d.html", n++);
        HtmlDocPtr back = RoundTrip(doc.get(), name);
        ASSERT_TRUE(back);
        ASSERT_GT(back->sections.count, 0);
        const Section& s = back->sections.items[0];
        EXPECT_EQ(s.pageWidth, p.width) << ReadBytes(written.back());
        EXPECT_EQ(s.pageHeight, p.height) << p.width << " x " << p.height;
        EXPECT_EQ((s.orientation & kOrientationLandscape) != 0, p.width > p.height) << p.width << " x " << p.height;
    }
}

TEST_F(HtmlWriterTest, PicturesGoBesideThePageUnderTheWritersNames) {
    Write(L"photo.bmp", Bitmap(12, 8));
    HtmlDocPtr doc = Page("<html><body><p>see <img src=\"photo.bmp\" width=24 height=16> here</p></body></html>");
    ASSERT_TRUE(doc);
    ASSERT_EQ(Pictures(doc.get(), &doc->body).size(), 1u);
    CreateDirectoryW(scratch.File(L"out").c_str(), nullptr);
    const std::wstring path = scratch.File(L"out\\page.html");
    ASSERT_EQ(WriteHtml(doc.get(), path.c_str(), 0), 1);
    written.push_back(path);
    const std::string page = ReadBytes(path);
    // A 24-bit picture is written as JPEG, named by number in the folder
    // named after the page, referred to relatively.
    EXPECT_NE(page.find("src=\"page_pictures/img00001.JPG\""), std::string::npos) << page;
    EXPECT_NE(page.find("width=\"24\""), std::string::npos) << page;
    EXPECT_EQ(GetFileAttributesW(scratch.File(L"out\\page_pictures\\img00001.JPG").c_str()) != INVALID_FILE_ATTRIBUTES,
              true);
    HtmlDocPtr back;
    ASSERT_EQ(Load(path, kTypeHtml, &back), 1);
    const std::vector<PictureRecord*> pictures = Pictures(back.get(), &back->body);
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_TRUE(pictures[0]);
    EXPECT_EQ(pictures[0]->kind, kKindJpg);
    EXPECT_EQ(pictures[0]->width, 12);
    EXPECT_EQ(pictures[0]->height, 8);
    EXPECT_EQ(HtmlJoined(&back->body), HtmlJoined(&doc->body));
    // Written again, the folder holds only the new page's pictures.
    ASSERT_EQ(WriteHtml(doc.get(), path.c_str(), 0), 1);
    EXPECT_EQ(GetFileAttributesW(scratch.File(L"out\\page_pictures\\img00002.JPG").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(HtmlWriterTest, ClipboardFormHasItsHeaderAndAbsolutePictures) {
    Write(L"dot.bmp", Bitmap(3, 3));
    HtmlDocPtr doc = Page("<html><body><p>A <b>b</b></p><img src=dot.bmp></body></html>");
    ASSERT_TRUE(doc);
    const std::wstring path = scratch.File(L"clip.tmp");
    ASSERT_EQ(WriteHtml(doc.get(), path.c_str(), 1), 1);
    written.push_back(path);
    const std::string data = ReadBytes(path);
    ASSERT_GT(data.size(), 105u);
    auto number = [&](const char* key) {
        const size_t at = data.find(key);
        return at == std::string::npos || at > 105 ? -1 : std::atoi(data.c_str() + at + std::strlen(key));
    };
    EXPECT_EQ(data.substr(0, 13), "Version:1.0\r\n");
    EXPECT_EQ(number("StartHTML:"), 105);
    EXPECT_EQ(number("EndHTML:"), int(data.size()));
    const int start = number("StartFragment:"), end = number("EndFragment:");
    EXPECT_EQ(data.substr(size_t(start), 7), "\r\n<body");
    EXPECT_EQ(data.substr(size_t(end) - 7, 7), "</body>");
    EXPECT_EQ(data.substr(105, 5), "<html");
    const size_t src = data.find("src=\"file:///");
    ASSERT_NE(src, std::string::npos) << data;
    // The picture lies in a temporary folder that stays for the reader.
    const size_t close = data.find('"', src + 5);
    const std::string file = data.substr(src + 13, close - src - 13);
    EXPECT_NE(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES) << file;
    // A page that cannot be made says why and leaves nothing.
    uint32_t why = 0;
    EXPECT_EQ(WriteHtml(doc.get(), scratch.File(L"no\\such\\page.html").c_str(), 0, &why), 0);
    EXPECT_EQ(why, 16017u);
}

// What another program takes of the clipboard form stands on its own:
// the style sheet inside the fragment, bullets as the characters they look
// like rather than symbol-font codes, tables with their width and no cell
// spacing, and lines only where the document has them.
TEST_F(HtmlWriterTest, ClipboardFragmentStandsAlone) {
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}}"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u-3913 ?;}"
        "{\\levelnumbers;}\\f1\\fi-360\\li720}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
        "\\pard\\ls1\\ilvl0 item one\\par\\pard\\par"
        "\\trowd\\cellx2880\\cellx5760\\pard\\intbl plain a\\cell plain b\\cell\\row\\pard\\par"
        "\\trowd\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
        "\\cellx2880\\cellx5760\\pard\\intbl lined\\cell bare\\cell\\row\\pard last\\par}";
    HtmlDocPtr doc;
    ASSERT_EQ(Load(Write(L"source.rtf", rtf), 0, &doc), 1);
    const std::wstring path = scratch.File(L"fragment.tmp");
    ASSERT_EQ(WriteHtml(doc.get(), path.c_str(), 1), 1);
    written.push_back(path);
    const std::string data = ReadBytes(path);
    const size_t start = size_t(std::atoi(data.c_str() + data.find("StartFragment:") + 14));
    const size_t end = size_t(std::atoi(data.c_str() + data.find("EndFragment:") + 12));
    ASSERT_LT(start, end);
    ASSERT_LE(end, data.size());
    const std::string fragment = data.substr(start, end - start);
    const size_t style = fragment.find("<style");
    EXPECT_NE(style, std::string::npos) << fragment;
    EXPECT_LT(style, fragment.find("item one")) << fragment;
    EXPECT_EQ(data.substr(0, start).find("<style"), std::string::npos);
    const size_t item = fragment.find("item one");
    ASSERT_NE(item, std::string::npos);
    const size_t bullet = fragment.rfind("\xe2\x80\xa2", item);  // U+2022
    EXPECT_NE(bullet, std::string::npos) << fragment;
    EXPECT_EQ(fragment.find("Symbol"), std::string::npos) << fragment;
    EXPECT_EQ(fragment.find("\xef\x82\xb7"), std::string::npos) << fragment;  // U+F0B7
    // Two tables of 4 inches: 384 pixels at the screen's 96 per inch.
    size_t tables = 0;
    for (size_t at = fragment.find("<table"); at != std::string::npos; at = fragment.find("<table", at + 1)) {
        const std::string tag = fragment.substr(at, fragment.find('>', at) - at);
        EXPECT_NE(tag.find("width=\"384\""), std::string::npos) << tag;
        EXPECT_NE(tag.find("cellspacing=\"0\""), std::string::npos) << tag;
        ++tables;
    }
    EXPECT_EQ(tables, 2u);
    // The table without lines gets none; in the other, the cell without
    // lines says so against the table's border attribute.
    const size_t second = fragment.find("<table", fragment.find("<table") + 1);
    ASSERT_NE(second, std::string::npos);
    const std::string plain = fragment.substr(0, second), lined = fragment.substr(second);
    EXPECT_EQ(plain.find("border"), std::string::npos) << plain;
    EXPECT_NE(lined.find("border=\"1\""), std::string::npos) << lined;
    const size_t bare = lined.find("bare");
    const size_t bareCell = lined.rfind("<td", bare);
    ASSERT_NE(bareCell, std::string::npos);
    EXPECT_NE(lined.substr(bareCell, bare - bareCell).find("border:none"), std::string::npos) << lined;
}

// Python's html.parser, outside the program, on the files: "OK", or the
// faults it found; empty when python3 is not there.
std::string CheckIndependently(const ScratchFolder& scratch, const std::vector<std::wstring>& files) {
    const std::string python = "/usr/bin/python3";
    if (GetFileAttributesW(WindowsPathOf(python.c_str()).c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    const std::wstring result = scratch.File(L"check.txt");
    DeleteFileW(result.c_str());
    std::string script = QLV_TEST_DATA;
    script = script.substr(0, script.rfind('/')) + "/htmlodf/html_check.py";
    std::string arguments = python + " " + script + " " + UnixPath(result);
    for (const std::wstring& f : files) arguments += " " + UnixPath(f);
    std::wstring command = L"start.exe /wait /unix " + std::wstring(arguments.begin(), arguments.end());
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return "no start";
    WaitForSingleObject(pi.hProcess, 120000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // The Unix program's end is not the starter's: its answer is awaited.
    // The script renames its finished answer into place, so the folder's
    // change of names is the event to wait for, for a minute at most.
    const std::wstring folder = result.substr(0, result.find_last_of(L'\\'));
    HANDLE change = FindFirstChangeNotificationW(folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    const DWORD began = GetTickCount();
    while (change != INVALID_HANDLE_VALUE && !PathPresent(result)) {
        const DWORD waited = GetTickCount() - began;
        if (waited >= 60000 || WaitForSingleObject(change, 60000 - waited) != WAIT_OBJECT_0) break;
        FindNextChangeNotification(change);
    }
    if (change != INVALID_HANDLE_VALUE) FindCloseChangeNotification(change);
    return PathPresent(result) ? ReadBytes(result) : "no answer";
}

TEST_F(HtmlWriterTest, WrittenPagesPassAnIndependentParse) {
    const char* kPages[] = {
        "<h1>T</h1><p>a <b>b <i>c</i></b> <span style='color:red'>r</span></p><ul><li>x</li><li>y</li></ul><p>z</p>",
        "<ol type=A start=3><li>a</li><li>b<ul><li>c</li></ul></li></ol><div style='border:solid 1pt'><p>box</p></div>",
        "<table border=1><tr><th>h</th><td rowspan=2>r</td></tr><tr><td><table><tr><td>n</td></tr></table></td></tr>"
        "</table><hr width=50%><form><input type=checkbox name=c>check<select name=s><option>1<option>2</select></form>",
        "<p>&lt;script&gt; &amp; &quot; \xe4\xb8\xad <a href='x\"y.htm'>l</a></p><p>x<sup>2</sup></p>",
    };
    std::vector<std::wstring> files;
    int n = 0;
    for (const char* body : kPages) {
        HtmlDocPtr doc = Page(std::string("<html><body>") + body + "</body></html>");
        ASSERT_TRUE(doc);
        for (int clipboard = 0; clipboard < 2; ++clipboard) {
            wchar_t name[32];
            std::swprintf(name, 32, L"check%d.%ls", n++, clipboard ? L"clip" : L"html");
            const std::wstring path = scratch.File(name);
            ASSERT_EQ(WriteHtml(doc.get(), path.c_str(), clipboard), 1) << body;
            files.push_back(path);
        }
    }
    const std::string answer = CheckIndependently(scratch, files);
    if (answer.empty()) GTEST_SKIP() << "python3 is not there";
    EXPECT_EQ(answer, "OK");
}

// Every page of the corpus: written, parsed by html.parser, and read back
// to the same paragraphs, tables and pictures (the text compared without
// the objects, as frames of pictures that were not found are not written,
// and with no-break spaces as blanks).
TEST_F(HtmlWriterTest, CorpusPagesRoundTrip) {
    if (!CorpusAvailable()) GTEST_SKIP() << "corpus folder absent";
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(CorpusPath(L"html\\*.htm*").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<std::wstring> names, files;
    do names.push_back(fd.cFileName);
    while (FindNextFileW(h, &fd));
    FindClose(h);
    std::printf("%-40s %9s %7s %9s %5s %6s\n", "file", "paras", "tables", "pictures", "text", "ms");
    for (const std::wstring& name : names) {
        HtmlDocPtr doc;
        ASSERT_EQ(Load(CorpusPath((L"html\\" + name).c_str()), kTypeHtml, &doc), 1) << "reading";
        const DWORD start = GetTickCount();
        HtmlDocPtr back = RoundTrip(doc.get(), (name + L".out.html").c_str());
        const DWORD ms = GetTickCount() - start;
        ASSERT_TRUE(back);
        files.push_back(written.back());
        const size_t paras = HtmlParagraphs(&doc->body).size(), parasBack = HtmlParagraphs(&back->body).size();
        const size_t tables = HtmlTables(doc.get(), &doc->body).size(), tablesBack = HtmlTables(back.get(), &back->body).size();
        const size_t pictures = Pictures(doc.get(), &doc->body).size(), picturesBack = Pictures(back.get(), &back->body).size();
        // Blanks that HTML would collapse are written as no-break spaces.
        // A frame without a picture is not written, and the blanks on its
        // two sides then read as one (or as none at a line's start).
        auto withoutObjects = [](std::wstring text) {
            std::replace(text.begin(), text.end(), wchar_t(0xA0), wchar_t(' '));
            std::wstring out;
            for (size_t i = 0; i < text.size(); ++i) {
                if (text[i] == 0xFFFC) {
                    const bool lineStart = out.empty() || out.back() == L'|' || out.back() == L'\n';
                    if ((lineStart || out.back() == L' ') && i + 1 < text.size() && text[i + 1] == L' ') ++i;
                    continue;
                }
                out += text[i];
            }
            return out;
        };
        const bool sameText = withoutObjects(HtmlJoined(&doc->body)) == withoutObjects(HtmlJoined(&back->body));
        std::printf("%-40ls %4zu/%-4zu %3zu/%-3zu %4zu/%-4zu %5s %6lu\n", name.c_str(), paras, parasBack, tables, tablesBack,
                    pictures, picturesBack, sameText ? "same" : "DIFF", static_cast<unsigned long>(ms));
        EXPECT_EQ(parasBack, paras) << std::string(name.begin(), name.end());
        EXPECT_EQ(tablesBack, tables) << std::string(name.begin(), name.end());
        EXPECT_EQ(picturesBack, pictures) << std::string(name.begin(), name.end());
        if (!sameText) {
            const std::wstring a = withoutObjects(HtmlJoined(&doc->body)), b = withoutObjects(HtmlJoined(&back->body));
            size_t at = 0;
            while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
            auto show = [&](const std::wstring& t) {
                std::string out;
                for (size_t i = at > 10 ? at - 10 : 0; i < t.size() && i < at + 30; ++i) {
                    char code[16];
                    std::snprintf(code, sizeof code, t[i] >= 32 && t[i] < 127 ? "%c" : "<%x>", int(t[i]));
                    out += code;
                }
                return out;
            };
            ADD_FAILURE() << std::string(name.begin(), name.end()) << ": the text differs at " << at << ":\n"
                          << show(a) << "\n" << show(b);
        }
    }
    const std::string answer = CheckIndependently(scratch, files);
    if (!answer.empty()) {
        EXPECT_EQ(answer, "OK");
    }
}

}  // namespace

// Documents of the other formats in the corpus (Word, RTF, OpenDocument,
// OpenOffice.org, Pocket Word): each is written as a page and read back to
// as many paragraphs; hostile files only have to be survived.
TEST_F(HtmlWriterTest, CorpusDocumentsOfOtherFormatsExport) {
    if (!CorpusAvailable()) GTEST_SKIP() << "corpus folder absent";
    std::printf("%-50s %13s %8s\n", "file", "paragraphs", "write ms");
    int files = 0;
    for (const wchar_t* folder : {L"doc", L"doc95", L"rtf", L"odt", L"sxw", L"pwd"}) {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((CorpusPath(folder) + L"\\*.*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) continue;
        do {
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            const std::wstring name = std::wstring(folder) + L"/" + fd.cFileName;
            HtmlDocPtr doc;
            if (Load(CorpusPath(folder) + L"\\" + fd.cFileName, 0, &doc) != 1) continue;
            const std::wstring out = scratch.File(L"other.html");
            const DWORD start = GetTickCount();
            ASSERT_EQ(WriteHtml(doc.get(), out.c_str(), 0), 1) << std::string(name.begin(), name.end());
            const DWORD ms = GetTickCount() - start;
            HtmlDocPtr back;
            ASSERT_EQ(Load(out, kTypeHtml, &back), 1) << std::string(name.begin(), name.end());
            const size_t before = HtmlParagraphs(&doc->body).size(), after = HtmlParagraphs(&back->body).size();
            std::printf("%-50ls %6zu/%-6zu %8lu\n", name.c_str(), before, after, static_cast<unsigned long>(ms));
            if (name.find(L"hostile") == std::wstring::npos) {
                EXPECT_EQ(after, before) << std::string(name.begin(), name.end());
            }
            ++files;
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    EXPECT_GT(files, 0);
}
