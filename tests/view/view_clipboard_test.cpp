// The clipboard through the real system clipboard under the test's frame
// window: copying announces the formats, the text formats are made when
// asked for (in this process, by a second process, after the document is
// closed and after the window is gone), large text asks before it stays,
// and what other programs put there is read safely.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/char_format.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "docstruct/view_selection.h"
#include "shapes/frame_object_shapes.h"
#include "drawing/objects/picture_frame.h"
#include "graphics/colours.h"
#include "nativefmt/load_dispatch.h"
#include "pictures/picture_record.h"
#include "tests/support/scratch_files.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "view/paste_text.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/document_loading.h"
#include "tests/view/clip_test_support.h"
#include "tests/view/view_window_fixture.h"
#include "view/clipboard_state.h"
#include "view/clipboard_text.h"
#include "view/view_cursor.h"
#include "view/view_record.h"

namespace {

// The tests of this file run as parallel processes and share the one
// clipboard: each holds this lock while it uses it.
class ClipboardLock {
public:
    ClipboardLock() : mutex_(CreateMutexW(nullptr, FALSE, L"qlvViewClipboardTests")) {
        if (mutex_) WaitForSingleObject(mutex_, 120000);
    }
    ~ClipboardLock() {
        if (mutex_) {
            ReleaseMutex(mutex_);
            CloseHandle(mutex_);
        }
    }
    ClipboardLock(const ClipboardLock&) = delete;
    ClipboardLock& operator=(const ClipboardLock&) = delete;

private:
    HANDLE mutex_;
};

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// The format's data as another reader sees it: 0 bytes when absent.
// Other test programs share the clipboard: a few tries to open it.
bool OpenShared() {
    for (int i = 0; i < 50; ++i) {
        if (OpenClipboard(nullptr)) return true;
        Sleep(20);
    }
    return false;
}

std::vector<uint8_t> ReadFormat(UINT format) { return ReadClipboardFormat(format); }

// The text up to its terminating 0 (the block may be rounded up).
std::string AnsiText(const std::vector<uint8_t>& v) {
    std::string s = Bytes(v);
    const size_t z = s.find('\0');
    return z == std::string::npos ? s + "<no 0>" : s.substr(0, z);
}
std::wstring WideText(const std::vector<uint8_t>& v) {
    std::wstring s;
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        const wchar_t u = wchar_t(v[i] | (v[i + 1] << 8));
        if (u == 0) return s;
        s += u;
    }
    return s + L"<no 0>";
}

std::vector<UINT> Announced() {
    std::vector<UINT> out;
    if (!OpenShared()) return out;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) out.push_back(f);
    CloseClipboard();
    return out;
}

// "Hello, café €5" and a second paragraph with a character outside the
// basic plane; the selection runs from "café" into the second paragraph.
Document* SampleDocument(Paragraph** first, Paragraph** second) {
    Document* doc = NewDocument(nullptr, 0);
    *first = AppendTestParagraph(doc, &doc->body, Units(L"Hello, caf\u00e9 \u20ac5"));
    *second = AppendTestParagraph(doc, &doc->body, Units(L"x\U0001F600y tail"));
    return doc;
}

void SelectText(View* view, Paragraph* a, int offsetA, Paragraph* b, int offsetB) {
    TextPosition from{a, uint16_t(offsetA), 0, 0}, to{b, uint16_t(offsetB), 0, 0};
    SetViewCursorSimple(view, view->story, &to, &from);
}

const char kExpectedAnsi[] = "caf\xe9 \x80" "5\r\nx??y";
const wchar_t kExpectedWide[] = L"caf\u00e9 \u20ac5\r\nx\U0001F600y";

}  // namespace

TEST(ViewClipboard, CopyAnnouncesFormatsAndRendersTextOnDemandAndAfterClose) {
    ClipboardLock lock;
    ShippedTexts shipped;  // the RTF writer's words
    ASSERT_TRUE(shipped.Loaded());
    ASSERT_NE(ProgramClipboardFormat(), 0u);
    Paragraph *first, *second;
    Document* doc = SampleDocument(&first, &second);
    {
        ViewWindowFixture f(doc, 600, 400);
        ASSERT_TRUE(f.view());
        // An empty selection copies nothing and leaves the clipboard alone.
        OpenShared();
        EmptyClipboard();
        CloseClipboard();
        SelectText(f.view(), first, 3, first, 3);
        EXPECT_EQ(CopyOrCutTextSelection(f.view(), kClipCopy), 1);
        EXPECT_TRUE(Announced().empty());

        SelectText(f.view(), first, 7, second, 4);
        ASSERT_EQ(CopyOrCutSelection(f.view(), kClipCopy), 1);
        // Announced in order, nothing rendered yet.
        const std::vector<UINT> formats = Announced();
        ASSERT_GE(formats.size(), 5u);
        EXPECT_EQ(formats[0], ProgramClipboardFormat());
        EXPECT_EQ(formats[1], UINT(CF_TEXT));
        EXPECT_EQ(formats[2], RtfClipboardFormat());
        EXPECT_EQ(formats[3], HtmlClipboardFormat());
        EXPECT_EQ(formats[4], UINT(CF_UNICODETEXT));
        EXPECT_EQ(OwnsClipboardFormat(CF_TEXT), 1);

        EXPECT_EQ(AnsiText(ReadFormat(CF_TEXT)), kExpectedAnsi);
        EXPECT_EQ(WideText(ReadFormat(CF_UNICODETEXT)), kExpectedWide);
        // The source is not changed by a copy.
        EXPECT_EQ(first->length, 14);
        EXPECT_EQ(GetClipboardState()->document, doc);
    }
    // The window freed the document: the clipboard moved into a private
    // copy, and the frame rendered every format as it went.
    EXPECT_EQ(GetClipboardState()->kind, kClipboardParagraphs);
    EXPECT_EQ(GetClipboardState()->ownsDocument, 1);
    EXPECT_EQ(AnsiText(ReadFormat(CF_TEXT)), kExpectedAnsi);
    EXPECT_EQ(WideText(ReadFormat(CF_UNICODETEXT)), kExpectedWide);
    ReleaseClipboardData();
    EXPECT_EQ(AnsiText(ReadFormat(CF_TEXT)), kExpectedAnsi) << "the rendered data outlives the program's copy";
}

namespace {

int gQuestions = 0;
int gAnswer = IDNO;
int CountQuestion(uint32_t textId) {
    if (textId == uint32_t(kTextClipboardTooBig)) ++gQuestions;
    return gAnswer;
}

}  // namespace

// CF_TEXT data of 150000 bytes (its 0 counted) stays unasked; one byte
// more asks, and No empties the clipboard.
TEST(ViewClipboard, LargeTextAsksBeforeItStaysAfterExit) {
    const struct {
        int lastParagraph;
        int answer;
        int questions;
        bool kept;
    } cases[] = {
        {49995, IDNO, 0, true},
        {49996, IDNO, 1, false},
        {49996, IDYES, 1, true},
    };
    ClipboardLock lock;
    SetMessageHook(CountQuestion);
    for (const auto& c : cases) {
        Document* doc = NewDocument(nullptr, 0);
        Paragraph* a = AppendTestParagraph(doc, &doc->body, std::vector<uint16_t>(50000, 'a'));
        AppendTestParagraph(doc, &doc->body, std::vector<uint16_t>(50000, 'b'));
        Paragraph* z = AppendTestParagraph(doc, &doc->body, std::vector<uint16_t>(size_t(c.lastParagraph), 'c'));
        gQuestions = 0;
        gAnswer = c.answer;
        {
            ViewWindowFixture f(doc, 300, 200);
            SelectText(f.view(), a, 0, z, c.lastParagraph);
            ASSERT_EQ(CopyOrCutSelection(f.view(), kClipCopy), 1);
            RenderClipboardFormats(0, 1);
            EXPECT_EQ(gQuestions, c.questions) << c.lastParagraph;
            EXPECT_EQ(IsClipboardFormatAvailable(CF_TEXT) != 0, c.kept) << c.lastParagraph;
            if (c.kept) {
                EXPECT_EQ(AnsiText(ReadFormat(CF_TEXT)).size(), size_t(100004 + c.lastParagraph));
            }
        }
        ReleaseClipboardData();
    }
    SetMessageHook(nullptr);
}

// The second process: a run of this test program that reads the formats
// and writes what it got to the file named in QLV_CLIPBOARD_OUT.
TEST(ViewClipboardReader, DISABLED_ReadsTheTextFormats) {
    const char* out = std::getenv("QLV_CLIPBOARD_OUT");
    ASSERT_TRUE(out);
    std::string record = AnsiText(ReadFormat(CF_TEXT));
    if (record == "<no 0>") {
        const BOOL opened = OpenClipboard(nullptr);
        SetLastError(0);
        HANDLE h = opened ? GetClipboardData(CF_TEXT) : nullptr;
        record += " open=" + std::to_string(opened) + " avail=" + std::to_string(IsClipboardFormatAvailable(CF_TEXT)) +
                  " handle=" + std::to_string(h != nullptr) + " err=" + std::to_string(GetLastError()) +
                  " owner=" + std::to_string(GetClipboardOwner() != nullptr);
        if (opened) CloseClipboard();
    }
    const std::vector<uint8_t> wide = ReadFormat(CF_UNICODETEXT);
    record += '|';
    record += std::string(wide.begin(), wide.end());
    FILE* f = std::fopen(out, "wb");
    ASSERT_TRUE(f);
    std::fwrite(record.data(), 1, record.size(), f);
    std::fclose(f);
}

// A format's data into the file named in QLV_CLIPBOARD_OUT.
void WriteFormatToOut(UINT format) {
    const char* out = std::getenv("QLV_CLIPBOARD_OUT");
    ASSERT_TRUE(out);
    const std::string record = Bytes(ReadFormat(format));
    FILE* f = std::fopen(out, "wb");
    ASSERT_TRUE(f);
    std::fwrite(record.data(), 1, record.size(), f);
    std::fclose(f);
}

// The second process for a format named in QLV_CLIPBOARD_FORMAT (a
// registered name, or a number for the system's formats).
TEST(ViewClipboardReader, DISABLED_ReadsTheNamedFormat) {
    const char* name = std::getenv("QLV_CLIPBOARD_FORMAT");
    ASSERT_TRUE(name);
    const UINT format = name[0] >= '0' && name[0] <= '9' ? UINT(std::atoi(name)) : RegisterClipboardFormatA(name);
    if (!IsClipboardFormatAvailable(format)) {
        // Said in the log of the test that waits for this reader: who
        // holds the clipboard, and how often it changed.
        HWND owner = GetClipboardOwner();
        char ownerClass[64] = "";
        DWORD ownerProcess = 0;
        if (owner) {
            GetClassNameA(owner, ownerClass, sizeof ownerClass);
            GetWindowThreadProcessId(owner, &ownerProcess);
        }
        std::fprintf(stderr, "reader: format %u is not on the clipboard (%d formats, change %lu, owner %s of process %lu)\n",
                     format, CountClipboardFormats(), static_cast<unsigned long>(GetClipboardSequenceNumber()),
                     owner ? ownerClass : "none", static_cast<unsigned long>(ownerProcess));
    }
    WriteFormatToOut(format);
}

// The second process for "HTML Format" and for "Rich Text Format".
TEST(ViewClipboardReader, DISABLED_ReadsTheHtmlFormat) { WriteFormatToOut(HtmlClipboardFormat()); }
TEST(ViewClipboardReader, DISABLED_ReadsTheRtfFormat) { WriteFormatToOut(RtfClipboardFormat()); }

namespace {

std::string WideBytes(const wchar_t* s) {
    std::string out;
    for (; *s; ++s) {
        out += char(*s & 0xFF);
        out += char(*s >> 8);
    }
    return out;
}

}  // namespace

TEST(ViewClipboard, ASecondProcessGetsTheTextRenderedAcrossProcesses) {
    ClipboardLock lock;
    Paragraph *first, *second;
    Document* doc = SampleDocument(&first, &second);
    ViewWindowFixture f(doc, 600, 400);
    SelectText(f.view(), first, 7, second, 4);
    ASSERT_EQ(CopyOrCutSelection(f.view(), kClipCopy), 1);
    const std::string got = ReadInSecondProcess();
    const std::string wide = WideBytes(kExpectedWide);
    EXPECT_EQ(got.substr(0, got.find('|')), kExpectedAnsi);
    ASSERT_NE(got.find('|'), std::string::npos);
    EXPECT_EQ(got.substr(got.find('|') + 1, wide.size() + 2), wide + std::string(2, '\0'));
    ReleaseClipboardData();
}

// Fragment numbers of CF_HTML come from another program: whatever they
// say, the fragment lies inside the data.
TEST(ViewClipboard, HtmlFragmentStaysInsideTheData) {
    const std::string page = "<html><body><!--StartFragment--><b>bold</b><!--EndFragment--></body></html>";
    auto n = [](uint32_t v) {
        char b[16];
        snprintf(b, sizeof b, "%010u", v);
        return std::string(b);
    };
    auto header = [](const std::string& start, const std::string& end) {
        return "Version:1.0\r\nStartHTML:0000000000\r\nEndHTML:0000000000\r\nStartFragment:" + start +
               "\r\nEndFragment:" + end + "\r\n";
    };
    const std::string plain = header("0000000000", "0000000000");
    const uint32_t h = uint32_t(plain.size());
    const uint32_t bold = h + uint32_t(page.find("<b>"));
    const uint32_t boldEnd = h + uint32_t(page.find("<!--EndF"));
    const struct {
        const char* what;
        std::string data;
        uint32_t start, end;
        int wrapped;
    } cases[] = {
        {"well formed", header(n(bold), n(boldEnd)) + page, bold, boldEnd, 1},
        {"start inside a tag goes back to its <", header(n(bold + 2), n(boldEnd)) + page,
         bold, boldEnd, 1},
        {"end past the data", header(n(bold), "9999999999") + page, bold, h + uint32_t(page.size()), 1},
        {"start past the data", header("4294967295", "4294967296") + page, h + uint32_t(page.size()),
         h + uint32_t(page.size()), 1},
        {"start after the end", header(n(boldEnd), n(bold)) + page, 0,
         h + uint32_t(page.size()), 1},
        {"no digits", header("x", "y") + page, 0, h + 2 + uint32_t(page.size()) - 20, 0},
        {"no page", "StartFragment:5\r\nEndFragment:9\r\n", 0, 32, 0},
        {"header cut off", "StartFragment:", 0, 14, 0},
        {"empty", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto* d = reinterpret_cast<const uint8_t*>(c.data.data());
        const HtmlFragment f = FindHtmlFragment(d, uint32_t(c.data.size()));
        EXPECT_LE(f.start, f.end) << c.what;
        EXPECT_LE(f.end, c.data.size()) << c.what;
        EXPECT_EQ(f.wrapped, c.wrapped) << c.what;
        if (std::string(c.what) != "no digits") {
            EXPECT_EQ(f.start, c.start) << c.what;
            EXPECT_EQ(f.end, c.end) << c.what;
        } else {
            EXPECT_EQ(f.start, 0u) << c.what;
            EXPECT_EQ(f.end, c.data.size()) << c.what;
        }
    }
}

namespace {

std::vector<std::wstring> ChainTexts(Paragraph* p) {
    std::vector<std::wstring> out;
    for (; p; p = p->next) out.emplace_back(p->text, p->text + p->length);
    return out;
}

}  // namespace

TEST(ViewClipboard, OutsideTextBecomesParagraphs) {
    Document* doc = NewDocument(nullptr, 0);
    const std::string longLine(70000, 'L');
    const struct {
        const char* what;
        std::string bytes;
        int unicode;
        std::vector<std::wstring> paragraphs;
    } cases[] = {
        {"mixed line ends", "a\r\nb\rc\nd\r\r\ne", 0, {L"a", L"b", L"c\nd", L"", L"e"}},
        {"NUL ends the text", std::string("ab\0cd", 5), 0, {L"ab"}},
        {"escape units dropped", "a\x01\x02" "b\x04", 0, {L"ab"}},
        {"code page 1252", "caf\xe9 \x80", 0, {L"caf\u00e9 \u20ac"}},
        {"odd last byte of 16-bit text", std::string("a\0b\0c", 5), 1, {L"ab"}},
        {"16-bit CR LF", std::string("a\0\r\0\n\0b\0", 8), 1, {L"a", L"b"}},
        {"a line longer than a paragraph", longLine, 0,
         {std::wstring(size_t(kMaxParagraphUnits), L'L'), std::wstring(70000 - size_t(kMaxParagraphUnits), L'L')}},
    };
    for (const auto& c : cases) {
        Paragraph* chain =
            ChainFromTextBytes(doc, reinterpret_cast<const uint8_t*>(c.bytes.data()), uint32_t(c.bytes.size()), c.unicode);
        ASSERT_TRUE(chain) << c.what;
        EXPECT_EQ(ChainTexts(chain), c.paragraphs) << c.what;
        FreeParagraphChain(doc, chain);
    }
    FreeDocument(doc);
}

namespace {

// A 24-bit BMP of 4 x 4 pixels.
std::string SmallBitmap() {
    std::string b(54 + 16 * 3, '\0');
    const uint32_t fields[][2] = {{2, uint32_t(b.size())}, {10, 54}, {14, 40}, {18, 4}, {22, 4}};
    for (const auto& f : fields)
        for (int k = 0; k < 4; ++k) b[f[0] + k] = char((f[1] >> (8 * k)) & 0xFF);
    b[0] = 'B';
    b[1] = 'M';
    b[26] = 1;
    b[28] = 24;
    return b;
}

Document* LoadPage(const std::wstring& path, int32_t type) {
    Document* doc = NewDocument(nullptr, 0);
    wchar_t buffer[261];
    wcsncpy(buffer, path.c_str(), 260);
    buffer[260] = 0;
    if (LoadDocumentByType(doc, buffer, type, 0) != 1) {
        FreeDocument(doc);
        return nullptr;
    }
    return doc;
}

// What the checks below look at: the texts, whether the text after "x"
// is bold, the numbered paragraphs, the tables and the pictures.
struct Content {
    std::vector<std::wstring> texts;
    bool boldAfterX = false;
    int listItems = 0, tables = 0, pictures = 0;
    std::vector<int> labelKinds;  // the numbering kind of each numbered paragraph
};

Content Inspect(Document* doc) {
    Content c;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) {
        std::wstring s;
        for (int i = 0; i < p->length;) {
            const uint16_t u = p->text[i];
            const int n = EscapeUnitsAt(p->text, i);
            if (u == kEscObject) {
                InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + i + 2));
                if (o && o->type == kObjectDrawing) {
                    DrawObject* d = static_cast<DrawingInlineObject*>(o)->drawObject;
                    auto* frame = d && d->GetTypeCode() == kShapePictureFrame ? AsPictureFrame(d) : nullptr;
                    if (frame && frame->picture && frame->picture->decoded) ++c.pictures;
                }
            }
            if (u == 'x' && !c.boldAfterX) {
                CharFormat f;
                c.boldAfterX = GetCharFormatAt(doc, p, i + 2, &f) >= 0 && (f.attrFlags & 0xF) == 7;
            }
            if (u > 4) s += wchar_t(u);
            i += n > 0 ? n : 1;
        }
        if (GetParagraphTable(doc, p)) ++c.tables;
        else c.texts.push_back(s);
        const ParaFormat* pf = GetParagraphFormat(doc, p);
        const NumberingDef* def = nullptr;
        if (const ListStyle* style = pf->listStyle > 0 ? GetUsableListStyle(doc, pf->listStyle) : nullptr) {
            const int level = ListLevelOf(style, pf);
            if (level >= 1 && level <= kListLevelCount) def = GetNumberingDef(doc, style->levels[level - 1].definition);
        } else if (pf->numberingDef > 0) {
            def = GetNumberingDef(doc, pf->numberingDef);
        }
        if (def) {
            ++c.listItems;
            c.labelKinds.push_back(def->type);
        }
    }
    return c;
}

}  // namespace

// A copy of formatted text, a list, a table and a picture, read as "HTML
// Format" and as "Rich Text Format" by a second process: the HTML header's offsets point at the page and its body,
// the project's readers read both back to the same text and structure, and
// pasting the HTML brings the picture back through its temporary file.
TEST(ViewClipboard, ASecondProcessGetsTheDocumentAsHtmlAndRtf) {
    ClipboardLock lock;
    ShippedTexts shipped;
    ASSERT_TRUE(shipped.Loaded());
    ASSERT_TRUE(LoadBuiltInColours());
    ScratchFolder scratch;
    ASSERT_TRUE(WriteBytes(scratch.File(L"dot.bmp"), SmallBitmap()));
    ASSERT_TRUE(WriteBytes(scratch.File(L"page.html"),
                   "<html><body><p>Plain x<b>bold</b> <i>it</i></p><ul><li>one</li><li>two</li></ul>"
                   "<table border=1><tr><td>c1</td><td>c2</td></tr></table><p>pic <img src=dot.bmp> end</p>"
                   "</body></html>"));
    Document* doc = LoadPage(scratch.File(L"page.html"), kTypeHtml);
    ASSERT_TRUE(doc);
    const Content source = Inspect(doc);
    ASSERT_EQ(source.pictures, 1);
    ASSERT_EQ(source.tables, 1);
    std::string got, rtf;
    {
        ViewWindowFixture f(doc, 600, 400);
        Paragraph* last = doc->body.first;
        while (last->next && last->next->next) last = last->next;
        SelectText(f.view(), doc->body.first, 0, last, last->length);
        ASSERT_EQ(CopyOrCutSelection(f.view(), kClipCopy), 1);
        ASSERT_TRUE(IsClipboardFormatAvailable(RtfClipboardFormat()));
        got = ReadInSecondProcess(L"ViewClipboardReader.DISABLED_ReadsTheHtmlFormat");
        rtf = ReadInSecondProcess(L"ViewClipboardReader.DISABLED_ReadsTheRtfFormat");
        rtf = rtf.substr(0, rtf.find('\0'));
    }
    const std::string html = got.substr(0, got.find('\0'));
    auto number = [&](const char* key) {
        const size_t at = html.find(key);
        return at == std::string::npos || at > 105 ? -1 : std::atoi(html.c_str() + at + std::strlen(key));
    };
    ASSERT_EQ(number("StartHTML:"), 105) << html;
    EXPECT_EQ(number("EndHTML:"), int(html.size()));
    const int start = number("StartFragment:"), end = number("EndFragment:");
    ASSERT_GT(start, 105);
    ASSERT_GT(end, start);
    EXPECT_EQ(html.substr(size_t(start), 7), "\r\n<body");
    EXPECT_EQ(html.substr(size_t(end) - 7, 7), "</body>");
    EXPECT_EQ(rtf.substr(0, 5), "{\\rtf");

    ASSERT_TRUE(WriteBytes(scratch.File(L"back.html"), html.substr(105)));
    ASSERT_TRUE(WriteBytes(scratch.File(L"back.rtf"), rtf));
    for (const wchar_t* name : {L"back.html", L"back.rtf"}) {
        Document* back = LoadPage(scratch.File(name), name[5] == 'h' ? kTypeHtml : 0);
        ASSERT_TRUE(back);
        const Content c = Inspect(back);
        EXPECT_EQ(c.texts.size() >= 3 ? std::vector<std::wstring>(c.texts.begin(), c.texts.begin() + 3)
                                      : c.texts,
                  (std::vector<std::wstring>{L"Plain xbold it", L"one", L"two"}))
            << name;
        EXPECT_TRUE(c.boldAfterX) << name;
        EXPECT_EQ(c.listItems, 2) << name;
        EXPECT_EQ(c.labelKinds, source.labelKinds) << name;  // the same bullets
        EXPECT_EQ(c.tables, 1) << name;
        if (name[5] == 'r') {
            EXPECT_EQ(c.pictures, 1) << name;  // the written page's pictures are not beside it here
        }
        FreeDocument(back);
    }
    // The page's own paste: the fragment goes through the reader, the
    // picture comes from the temporary folder the copy wrote it to.
    Document* target = DocumentOf({L"AB"});
    {
        ViewWindowFixture f(target, 600, 400);
        Caret(f.view(), target->body.first, 1);
        ASSERT_EQ(PasteHtmlFromClipboard(f.view(), HtmlClipboardFormat()), 1);
        const Content pasted = Inspect(target);
        ASSERT_FALSE(pasted.texts.empty());
        EXPECT_EQ(pasted.texts.front(), L"APlain xbold it");
        EXPECT_EQ(pasted.pictures, 1);
        EXPECT_EQ(pasted.tables, 1);
        EXPECT_TRUE(pasted.boldAfterX);
    }
    ReleaseClipboardData();
}

namespace {

// The texts of a table's cells, row by row; empty without a table.
std::vector<std::vector<std::wstring>> CellTexts(Document* doc) {
    std::vector<std::vector<std::wstring>> rows;
    Paragraph* p = doc->body.first;
    while (p && p->next && !GetParagraphTable(doc, p)) p = p->next;
    const Table* t = p ? GetParagraphTable(doc, p) : nullptr;
    for (int r = 0; t && r < t->rowCount; ++r) {
        rows.emplace_back();
        for (int c = 0; c < t->rows[r].cellCount; ++c) {
            const TableCell& cell = t->rows[r].cells[c];
            const bool text = (cell.flags & kCellKindMask) == kCellHoldsStory && cell.story;
            std::vector<std::wstring> lines = text ? StoryTexts(cell.story) : std::vector<std::wstring>{};
            rows.back().push_back(lines.empty() ? L"" : lines.front());
        }
    }
    return rows;
}

}  // namespace

// Cells copied from the middle of a table reach another program as text
// (cells by tabs, rows by lines), RTF and HTML tables of just those cells.
TEST(ViewClipboard, CopiedCellsReachASecondProcessAsTextRtfAndHtml) {
    ClipboardLock lock;
    ShippedTexts shipped;
    ASSERT_TRUE(shipped.Loaded());
    ScratchFolder scratch;
    ASSERT_TRUE(WriteBytes(scratch.File(L"cells.html"),
                           "<html><body><p>before</p><table border=1><tr><td>a1</td><td>b1</td><td>c1</td></tr>"
                           "<tr><td>a2</td><td>b2</td><td>c2</td></tr><tr><td>a3</td><td>b3</td><td>c3</td></tr>"
                           "</table><p>after</p></body></html>"));
    Document* doc = LoadPage(scratch.File(L"cells.html"), kTypeHtml);
    ASSERT_TRUE(doc);
    std::string text, html, rtf;
    {
        ViewWindowFixture f(doc, 600, 400);
        Paragraph* p = doc->body.first;
        while (p && p->next && !GetParagraphTable(doc, p)) p = p->next;
        Table* table = GetParagraphTable(doc, p);
        ASSERT_TRUE(table);
        const CellRange range{1, 0, 2, 1};  // b1:c2
        ASSERT_EQ(SelectTableCells(f.view(), table, &range), 1);
        ASSERT_EQ(CopyOrCutSelection(f.view(), kClipCopy), 1);
        ASSERT_EQ(GetClipboardState()->kind, kClipboardTableCells);
        const std::vector<UINT> formats = Announced();
        const std::vector<UINT> expected{ProgramClipboardFormat(), CF_TEXT, RtfClipboardFormat(), HtmlClipboardFormat(),
                                         CF_UNICODETEXT};
        ASSERT_GE(formats.size(), expected.size());
        EXPECT_EQ(std::vector<UINT>(formats.begin(), formats.begin() + 5), expected);
        text = ReadInSecondProcess();
        html = ReadInSecondProcess(L"ViewClipboardReader.DISABLED_ReadsTheHtmlFormat");
        rtf = ReadInSecondProcess(L"ViewClipboardReader.DISABLED_ReadsTheRtfFormat");
    }
    ReleaseClipboardData();
    // Each row ends its line, as the table's last row does in other programs.
    EXPECT_EQ(text.substr(0, text.find('|')), "b1\tc1\r\nb2\tc2\r\n");
    ASSERT_NE(text.find('|'), std::string::npos);
    EXPECT_EQ(text.substr(text.find('|') + 1, 30), WideBytes(L"b1\tc1\r\nb2\tc2\r\n") + std::string(2, '\0'));
    html = html.substr(0, html.find('\0'));
    rtf = rtf.substr(0, rtf.find('\0'));
    ASSERT_GT(html.size(), 105u);
    ASSERT_TRUE(WriteBytes(scratch.File(L"back.html"), html.substr(105)));
    ASSERT_TRUE(WriteBytes(scratch.File(L"back.rtf"), rtf));
    const std::vector<std::vector<std::wstring>> cells{{L"b1", L"c1"}, {L"b2", L"c2"}};
    for (const wchar_t* name : {L"back.html", L"back.rtf"}) {
        Document* back = LoadPage(scratch.File(name), name[5] == 'h' ? kTypeHtml : 0);
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(CellTexts(back), cells) << name;
        FreeDocument(back);
    }
}

// A range whose letters are all tracked as deleted leaves nothing to copy,
// wherever its ends stand among the codes that open and close the change
// (it failed as if memory had run out); one letter kept is copied.
TEST(ViewClipboard, ARangeOfDeletedTextExtractsNothing) {
    ShippedTexts texts;
    ScratchFolder folder;
    const std::wstring path = folder.File(L"deleted.rtf");
    ASSERT_TRUE(WriteBytes(path, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\*\\revtbl{Unknown;}{Ann;}}\\f0 "
                                 "Kept {\\deleted\\revauthdel1\\revdttmdel1722575493 gone }{\\revised\\revauth1"
                                 "\\revdttm1722575493 added }here.\\par}"));
    Document* doc = LoadFileIntoNewDocument(path);
    ASSERT_NE(doc, nullptr);
    Paragraph* p = doc->body.first;
    const std::u16string units(reinterpret_cast<const char16_t*>(p->text), p->length);
    const int kept = int(units.find(u"Kept ")) + 5;     // before the deletion's codes
    const int gone = int(units.find(u"gone "));
    const int added = int(units.find(u"added "));      // behind the insertion's codes
    ASSERT_TRUE(kept > 0 && gone > kept && added > gone);
    for (const auto& [from, to] : {std::pair{kept, added}, std::pair{gone, gone + 5}, std::pair{gone + 2, added}}) {
        TextPosition s{p, uint16_t(from), 0, 0}, e{p, uint16_t(to), 0, 0};
        EXPECT_EQ(ExtractRange(&doc->body, &s, &e, 0), 1) << from << " to " << to;
        EXPECT_EQ(s.paragraph, nullptr) << from << " to " << to;
    }
    TextPosition s{p, uint16_t(gone), 0, 0}, e{p, uint16_t(added + 1), 0, 0};
    ASSERT_EQ(ExtractRange(&doc->body, &s, &e, 0), 1);
    ASSERT_NE(s.paragraph, nullptr);
    std::wstring letters;
    for (int i = 0; i < s.paragraph->length;) {
        const uint16_t u = s.paragraph->text[i];
        i += u == kEscFormat ? kFormatEscUnits : 1;
        if (u >= 32) letters += wchar_t(u);
    }
    EXPECT_EQ(letters, L"a");
    FreeParagraphChain(doc, s.paragraph);
    FreeDocument(doc);
}
