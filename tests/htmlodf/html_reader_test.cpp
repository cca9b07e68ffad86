#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "base/int_math.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/hyperlink_table.h"
#include "docstruct/inline_object.h"
#include "htmlodf/html_vocabulary.h"
#include "nativefmt/load_dispatch.h"
#include "tests/htmlodf/html_test_support.h"

namespace {

class HtmlReader : public HtmlReaderTest {};

std::string Body(const std::string& inner) { return "<html><body>" + inner + "</body></html>"; }

// A PNG of one pixel.
std::string DotPng() {
    return std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
                       "\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\xf8"
                       "\xcf\x50\x0f\x00\x03\x86\x01\x80\x5a\x34\x7d\x6b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
                       "\x82",
                       70);
}

// The sizes of the pictures in the body, in order.
std::vector<std::pair<int32_t, int32_t>> PictureSizes(Document* doc) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (Paragraph* p : HtmlParagraphs(&doc->body))
        for (int i = 0; i + kObjectEscUnits <= p->length; i += EscapeUnitsAt(p->text, i) > 0 ? EscapeUnitsAt(p->text, i) : 1)
            if (p->text[i] == kEscObject)
                if (InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + i + 2)); o && o->type == kObjectDrawing)
                    out.push_back({o->width, o->height});
    return out;
}

}  // namespace

TEST_F(HtmlReader, NamesDecideWithoutTheKnownHtmlFlag) {
    HtmlDocPtr doc;
    EXPECT_EQ(Load(Write(L"page.HTM", Body("<p>upper")), 0, &doc), 1);
    EXPECT_EQ(HtmlJoined(&doc->body), L"upper");
    EXPECT_EQ(doc->detectedFormat, 12);
    // Not an HTML name: the fallback reads it as plain text.
    EXPECT_EQ(Load(Write(L"page.html.bak", Body("<p>x")), 0, &doc), 1);
    EXPECT_NE(doc->detectedFormat, 12);
    // Asked for as HTML any name is read.
    EXPECT_EQ(Load(Write(L"page.txt", Body("<p>typed")), kTypeHtml, &doc), 1);
    EXPECT_EQ(HtmlJoined(&doc->body), L"typed");
    EXPECT_EQ(doc->detectedFormat, 12);
}

TEST_F(HtmlReader, TextCountsOnlyInsideTheBody) {
    struct Case {
        const char* html;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"<html><head><title>T</title></head> <body>kept</body></html>", L"kept"},
        {"no markup at all", L""},
        // Without a body tag the body starts at its first content, as
        // browsers start it; a later body tag goes on with it.
        {"<html><head><title>T</title></head>shown<body> too</body></html>", L"shown too"},
        {"<html><head><title>T</title><meta name=a content=b></head>\n<div><span>in a div</span></div>",
         L"in a div"},
        {"<html><p>first<p>second</html>", L"first|second"},
        {"<pre>pre\r\nshows</pre>", L"pre|shows"},
        {"<body>a  b <b> c</b></body>", L"a b c"},
        {"<body>x&nbsp; y</body>", L"x\u00a0y"},
        {"<body>&lt;p&gt; &#65; &#233;</body>", L"<p> A \u00e9"},
        {"<body>&#60;b&#62;x</body>", L"<b>x"},
        // Control characters by reference are what their bytes are: no
        // character, a tab and a line end blanks (kept in pre), NUL the
        // replacement character.
        {"<body>a&#x1;b&#2;c &#x1F;d&#127;e&#3 f</body>", L"abc de f"},
        // The five of 0x80-0x9F that Windows-1252 has no character for.
        {"<body>a&#x81;b&#141;c&#x8F;d&#144;e&#x9D f&#150;</body>", L"abcde f\u2013"},
        {"<body>x&#10;y&#9;z&#13;w&#0;v</body>", L"x y z w\xfffdv"},
        {"<pre>p&#10;q&#13;</pre>", L"p|q"},
        {"<body>a&amp\nb</body>", L"a&b"},
        {"<body>%41 %0A 50% off</body>", L"A %0A 50% off"},
        {"<body>a<!-- <p>gone > still -->b</body>", L"ab"},
        {"<body><p>&nbsp;</p><p>x</p></body>", L"|x"},
        {"<body>one<br>two</body>", L"one\ntwo"},
        // A break that ends its block makes no line of its own; a second
        // one does.
        {"<body><p>a<br></p><p>b<br><br></p><p><b>c<br></b> </p><pre>d<br></pre></body>", L"a|b\n|c|d"},
        {"<body>a<script>if (a<b) document.write('<p>x')</script>b</body>", L"ab"},
        {"<body>unclosed <b tag", L"unclosed"},
        {"<body>ctl\x01\x02\x03 chars</body>", L"ctl chars"},
        // A page of frames has no body: its frames show as the notice and
        // a link to each page, before what noframes holds.
        {"<html><frameset cols=\"20%,80%\"><frame src=\"left.html\"><frame src=\"right.html\"></frameset></html>",
         L"This page uses frames|left.html|right.html"},
        {"<html><head><title>T</title></head><frameset><frame src=a.html><noframes><body><p>no frames</p></body>"
         "</noframes></frameset></html>",
         L"This page uses frames|a.html|no frames"},
    };
    for (const Case& c : cases) {
        HtmlDocPtr doc = Page(c.html);
        ASSERT_TRUE(doc);
        EXPECT_EQ(HtmlJoined(&doc->body), c.text) << c.html;
    }
}

TEST_F(HtmlReader, EveryStoryEndsWithItsClosingParagraph) {
    HtmlDocPtr doc = Page("nothing");
    // Forced: an empty body gets one empty paragraph and the closing one.
    ASSERT_TRUE(doc->body.first && doc->body.first->next);
    EXPECT_EQ(doc->body.first->length, 0);
    EXPECT_EQ(doc->body.first->next->next, nullptr);
}

TEST_F(HtmlReader, TagsKeepTheirFirstFifteenAttributes) {
    std::string attrs;
    for (int i = 0; i < 20; ++i) attrs += " a" + std::to_string(i) + "=x";
    // The sixteenth attribute would have made the text bold.
    HtmlDocPtr doc = Page(Body("<p" + attrs + " style=\"font-weight:bold\">t"));
    const CharFormat f = HtmlFormatAt(doc.get(), doc->body.first, 0);
    EXPECT_NE(f.attrFlags & 0xF, 7);
    HtmlDocPtr quoted = Page(Body("<p style='font-weight: bold' class=\"\" id=x>t"));
    EXPECT_EQ(HtmlFormatAt(quoted.get(), quoted->body.first, 0).attrFlags & 0xF, 7);
}

TEST_F(HtmlReader, EncodingFromMetaAndClipboardDump) {
    HtmlDocPtr doc = Page(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"
        "<body>\xc3\xa9\xe2\x82\xac</body></html>");
    EXPECT_EQ(HtmlJoined(&doc->body), L"\u00e9\u20ac");
    doc = Page("<meta content=\"text/html; charset=windows-1252\"><body>\x80</body>");
    EXPECT_EQ(HtmlJoined(&doc->body), L"\u20ac");
    doc = Page("<body>\xe9</body>");  // bytes as ISO 8859-1 by default
    EXPECT_EQ(HtmlJoined(&doc->body), L"\u00e9");
    // Unless they are all well-formed UTF-8, as pages without a charset
    // mostly are.
    doc = Page("<body>\xd0\x97\xd0\xb4 \xc3\xa9</body>");
    EXPECT_EQ(HtmlJoined(&doc->body), L"\u0417\u0434 \u00e9");
    doc = Page("<body>\xc3\xa9 \xe9</body>");
    EXPECT_EQ(HtmlJoined(&doc->body), L"\u00c3\u00a9 \u00e9");
    doc = Page("Version:0.9\r\nStartHTML:0000000105\r\n<body>\xc3\xa9</body>");
    EXPECT_EQ(HtmlJoined(&doc->body), L"\u00e9");
}

TEST_F(HtmlReader, TitleAndMetaTextsGoToTheSummary) {
    HtmlDocPtr doc = Page(
        "<head><title>The  page title</title><meta name=author content=\"Ann\">"
        "<meta name=AUTHOR content=\" and Bo\"><meta content=\"early\" name=keywords></head><body>x</body>");
    ASSERT_TRUE(doc && doc->summary);
    EXPECT_STREQ(doc->summary + kSummaryTitle, L"The page title");
    EXPECT_STREQ(doc->summary + kSummaryAuthor, L"Ann and Bo");
    // A content before its name counts only as a content type.
    EXPECT_STREQ(doc->summary + kSummaryKeywords, L"");
}

TEST_F(HtmlReader, ByteOrderMarksDecideTheEncoding) {
    HtmlDocPtr doc = Page("\xef\xbb\xbf<body>\xc3\xa9 \xf0\x9f\x98\x80</body>");
    EXPECT_EQ(HtmlJoined(&doc->body), L"\u00e9 \U0001F600");
    const std::u16string page = u"<body>\u00e9\U0001F600</body>";
    std::string le = "\xff\xfe", be = "\xfe\xff";
    for (char16_t c : page) {
        le += char(c & 0xFF);
        le += char(c >> 8);
        be += char(c >> 8);
        be += char(c & 0xFF);
    }
    for (const std::string& bytes : {le, be}) {
        doc = Page(bytes);
        EXPECT_EQ(HtmlJoined(&doc->body), L"\u00e9\U0001F600");
    }
}

// Without a picture that can be read (no src, a web address, a missing
// file, data that is no picture) the frame is 4725 units a side, or the
// size its width and height attributes give; a data: picture has its own.
TEST_F(HtmlReader, PicturesThatCannotBeReadTakeTheDefaultFrame) {
    const int32_t x = HtmlScreenDpi(LOGPIXELSX), y = HtmlScreenDpi(LOGPIXELSY);
    const std::pair<int32_t, int32_t> frame(4725, 4725);
    // A picture of one pixel in the page's own text.
    const char* dot = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
    HtmlDocPtr doc = Page(Body(std::string("<p><img> <img src=\"http://example.com/a.jpg\"> <img src=missing.png>"
                                           " <img src=missing.png width=30 height=20> <img src=missing.png width=100px>"
                                           " <img src=\"") + dot + "\"> <img src=\"data:image/png;base64,!!\">"
                                           " <img src=missing.png width=50%></p>"));
    ASSERT_TRUE(doc);
    const std::vector<std::pair<int32_t, int32_t>> sizes = PictureSizes(doc.get());
    ASSERT_EQ(sizes.size(), 8u);
    EXPECT_EQ(sizes[0], frame) << "no src";
    EXPECT_EQ(sizes[1], frame) << "a web address";
    EXPECT_EQ(sizes[2], frame) << "a missing file";
    EXPECT_EQ(sizes[3], std::make_pair(MulDiv(30, 1200, x), MulDiv(20, 1200, y)));
    EXPECT_EQ(sizes[4], frame) << "100px is no pixel count";
    EXPECT_EQ(sizes[5], std::make_pair(MulDiv(1, 1200, x), MulDiv(1, 1200, y))) << "a data: picture";
    EXPECT_EQ(sizes[6], frame) << "data that is no picture";
    EXPECT_EQ(sizes[7].first, MulDivRound(MulDivRound(4725, x, 1200) / 100 * 50, 1200, x)) << "half the frame's width";
}

// A base element's local folder is where its relative pictures are; a web
// address leaves them beside the page.
TEST_F(HtmlReader, ABaseFolderLeadsToThePictures) {
    ASSERT_TRUE(CreateDirectoryW(scratch.File(L"pics").c_str(), nullptr));
    Write(L"pics\\in.png", DotPng());
    Write(L"beside.png", DotPng());
    const std::pair<int32_t, int32_t> read(MulDiv(1, 1200, HtmlScreenDpi(LOGPIXELSX)), MulDiv(1, 1200, HtmlScreenDpi(LOGPIXELSY)));
    const std::pair<int32_t, int32_t> frame(4725, 4725);
    const struct {
        const char* base;
        const char* src;
        std::pair<int32_t, int32_t> size;
    } cases[] = {
        {"pics/", "in.png", read},
        {"pics/index.html", "in.png", read},
        {"pics/", "beside.png", frame},
        {"http://example.com/site/", "beside.png", read},
        {"pics/sub/../", "in.png", read},
        {"../", "beside.png", frame},  // the folder above, where it is not
        {"//server/share/", "beside.png", read},
        {"", "beside.png", read},
    };
    for (const auto& c : cases) {
        HtmlDocPtr doc = Page(std::string("<html><head><base href=\"") + c.base + "\"></head><body><p><img src=\"" + c.src +
                              "\"></p></body></html>");
        ASSERT_TRUE(doc);
        const std::vector<std::pair<int32_t, int32_t>> sizes = PictureSizes(doc.get());
        ASSERT_EQ(sizes.size(), 1u) << c.base;
        EXPECT_EQ(sizes[0], c.size) << c.base << " " << c.src;
    }
}

// A style's width and height size a picture before its attributes; given
// one alone, the picture keeps its proportions.
TEST_F(HtmlReader, AStylesWidthAndHeightSizeThePicture) {
    Write(L"wide.png", std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00"
                                   "\x00\x00\x02\x08\x02\x00\x00\x00\xf0\xca\xea\x34\x00\x00\x00\x12\x49\x44\x41\x54\x78"
                                   "\x9c\x63\x64\x60\xf8\xcf\x00\x03\x4c\x0c\x48\x00\x00\x17\x37\x01\x03\x82\xcc\x1a\x77"
                                   "\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                                   75));
    HtmlDocPtr doc = Page("<style>img.thumb { width: 20px }</style><body><p>"
                          "<img src=wide.png style='width: 40px; height: 30px'> <img src=wide.png style='width: 80px'>"
                          " <img src=wide.png class=thumb> <img src=wide.png width=100 height=10 style='width: 50px'>"
                          " <img src=wide.png style='height: 1in'> <img src=wide.png style='width: 50%'></p></body>");
    ASSERT_TRUE(doc);
    const std::vector<std::pair<int32_t, int32_t>> sizes = PictureSizes(doc.get());
    ASSERT_EQ(sizes.size(), 6u);
    const auto px = [](int n) { return MulDiv(n, 1200, 96); };
    EXPECT_EQ(sizes[0], std::make_pair(px(40), px(30))) << "both from the style";
    EXPECT_EQ(sizes[1].first, px(80));
    EXPECT_NEAR(sizes[1].second, px(40), 2) << "the proportions kept";
    EXPECT_EQ(sizes[2].first, px(20)) << "a rule of the picture's class";
    EXPECT_NEAR(sizes[2].second, px(10), 2);
    EXPECT_EQ(sizes[3].first, px(50)) << "the style before the attribute";
    EXPECT_EQ(sizes[3].second, MulDiv(10, 1200, HtmlScreenDpi(LOGPIXELSY))) << "the attribute's height stays";
    EXPECT_EQ(sizes[4].second, 1200);
    EXPECT_NEAR(sizes[4].first, 2400, 2);
    const Section& section = doc->sections.items[0];
    const int area = section.pageWidth - section.marginLeft - section.marginRight - section.gutter;
    EXPECT_NEAR(sizes[5].first, area / 2, 2) << "half the text area";
}

namespace {

// Pages as old and sloppy writers leave them read as browsers read them:
// the character set from an XML declaration or either kind of meta tag,
// references without their ";", tags in capitals without html, head or
// body and with p and li left open.
TEST_F(HtmlReader, CharacterSetsReferencesAndTagSoup) {
    const struct {
        std::string page;
        std::wstring text;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><html><body><p>caf\xe9</p></body></html>", L"caf\xe9"},
        {"<html><head><meta charset=\"windows-1251\"></head><body>\xc0\xe1</body></html>", L"\x0410\x0431"},
        {"<html><head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=koi8-r\"></head><body>\xe1</body></html>",
         L"\x0410"},
        // The double-byte code pages of East Asian pages, the Macintosh's,
        // and Windows-1252 for a page that names none.
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"><body>\x93\xfa\x96\x7b</body>", L"\u65e5\u672c"},
        {"<meta charset=gb2312><body>\xd6\xd0\xce\xc4</body>", L"\u4e2d\u6587"},
        {"<meta charset=big5><body>\xa4\xa4 a</body>", L"\u4e2d a"},
        {"<meta charset=EUC-KR><body>\xc7\xd1\xb1\xdb</body>", L"\ud55c\uae00"},
        {"<meta charset=x-mac-roman><body>\x8e</body>", L"\xe9"},
        // ISO-2022-JP shifts sets by escapes; a kanji's bytes may be "<".
        {"<meta http-equiv=Content-Type content='text/html; charset=ISO-2022-JP'><body>\x1b$B<!$N\x1b(B a &amp; "
         "\x1b(I6@\x1b(B <b>\x1b$BF|K\\\x1b(B</b></body>",
         L"\u6b21\u306e a & \uff76\uff80 \u65e5\u672c"},
        // Without a meta, its escapes tell such a page.
        {"<body>\x1b$BF|K\\\x1b(B a</body>", L"\u65e5\u672c a"},
        {"<body>\x93q\x94 \x80 caf\xe9</body>", L"\u201cq\u201d \u20ac caf\xe9"},
        {"<body>&copy 2004 &amp x &#233 y &eacute;</body>", L"\xa9 2004 & x \xe9 y \xe9"},
        // In text a Latin-1 name without its ";" counts where letters run on
        // from it, the longest that fits ("&notin;" is a name of its own).
        {"<body>&copy2024 &ampx &copy=1 &copyx; &notin; &notit &#233abc &hellipx &AMPx</body>",
         L"\xa9" L"2024 &x \xa9=1 \xa9x; \x2209 \xac" L"it \xe9" L"abc &hellipx &x"},
        // The whole HTML 4 set by its exact names, the longest too; without
        // the ";" only the Latin-1 names count, as browsers read them.
        {"<body>227&times;149 a&mdash;b&hellip; &rsquo;&ldquo;&ndash;&bull;&middot;&laquo;&thetasym;&Alpha;&alpha;</body>",
         L"227\xd7" L"149 a\x2014" L"b\x2026 \x2019\x201c\x2013\x2022\xb7\xab\x3d1\x391\x3b1"},
        {"<body>&hellip x &times 2 &ALPHA; &Mdash;</body>", L"&hellip x \xd7 2 &ALPHA; &Mdash;"},
        {"<P>one<P>two<UL><LI>a<LI>b</UL>after", L"one|two|a|b|after"},
        // A picture in the line is no blank: the blanks on both sides stay.
        {"<body>a <img> b <img>c <img> <b>d</b></body>", L"a \xfffc b \xfffc" L"c \xfffc d"},
        // References beyond 16 bits, with or without ";"; 0x80-0x9F as
        // Windows-1252 means them.
        {"<body>a &#128512; b &#x1F600 c &#150;&#146;</body>", L"a \U0001F600 b \U0001F600 c \u2013\u2019"},
    };
    for (const auto& c : cases) {
        HtmlDocPtr doc = Page(c.page);
        ASSERT_TRUE(doc) << c.page;
        EXPECT_EQ(HtmlJoined(&doc->body), c.text) << c.page;
    }
}

}  // namespace

namespace {

// XHTML's self-closing tags: the "/" is no part of the tag's name or of
// its last attribute's value, but stays in an unquoted address it ends.
TEST_F(HtmlReader, SelfClosingTagsReadAsTheirTag) {
    Write(L"dot.png", DotPng());
    HtmlDocPtr doc = Page("<body><p>one<br/>two<br />three</p><p><img src=\"dot.png\"/><img src=dot.png /></p>"
                          "<p>a <a href=http://example.org/>b</a> <hr/>c</p></body>");
    ASSERT_TRUE(doc);
    const std::vector<std::wstring> texts = HtmlTexts(&doc->body);
    ASSERT_GE(texts.size(), 4u);
    const std::wstring lines = texts[0];
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](wchar_t c) { return c < 32; }), 2) << "two line breaks";
    const int32_t x = HtmlScreenDpi(LOGPIXELSX), y = HtmlScreenDpi(LOGPIXELSY);
    const std::vector<std::pair<int32_t, int32_t>> sizes = PictureSizes(doc.get());
    ASSERT_EQ(sizes.size(), 2u);
    for (const auto& size : sizes) EXPECT_EQ(size, std::make_pair(MulDiv(1, 1200, x), MulDiv(1, 1200, y))) << "read";
    HtmlDocPtr plain = Page("<body><p>a <a href=http://example.org/>b</a> <hr>c</p></body>");
    EXPECT_EQ(texts.back(), HtmlTexts(&plain->body).back()) << "hr/ is a rule as hr is";
}

// In an XHTML page an element closed in its own tag ends there, as with
// its closing tag right after it: the text after <b/>, <a href="x"/> or
// <div style=".."/> takes nothing of it (read as open, a word processor's
// <a name="x"/> made the rest of the page its bookmark, <span style=".."/>
// gave it the span's look). An HTML page keeps them open, as browsers
// read HTML.
TEST_F(HtmlReader, AnXhtmlPagesSelfClosedElementsHoldNothing) {
    const std::string xhtml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>";
    struct Case {
        const char *open, *name;
        bool inLine;
    };
    const Case cases[] = {
        {"<b", "b", true},          {"<i", "i", true},
        {"<u", "u", true},          {"<sup", "sup", true},
        {"<font color=\"red\"", "font", true},   {"<span style=\"color: red\"", "span", true},
        {"<a href=\"x.html\"", "a", true},        {"<a name=\"mark\"", "a", true},
        {"<textarea", "textarea", true},          {"<select name=\"s\"", "select", true},
        {"<div style=\"margin-left: 1in; font-weight: bold\"", "div", false},
        {"<blockquote", "blockquote", false},     {"<center", "center", false},
        {"<p style=\"color: red\"", "p", false}, {"<ul", "ul", false},
        {"<h1", "h1", false},                     {"<pre", "pre", false},
        {"<table", "table", false},
    };
    auto read = [&](const std::string& element, bool inLine) {
        return Page(xhtml + (inLine ? "<p>before</p><p>" + element + "after</p>" : "<p>before</p>" + element + "<p>after</p>") +
                    "<p>last</p></body></html>");
    };
    for (const Case& c : cases) {
        const HtmlDocPtr closedInItself = read(std::string(c.open) + "/>", c.inLine);
        const HtmlDocPtr closed = read(std::string(c.open) + "></" + c.name + ">", c.inLine);
        ASSERT_TRUE(closedInItself && closed) << c.open;
        EXPECT_EQ(HtmlJoined(&closedInItself->body), HtmlJoined(&closed->body)) << c.open;
        const std::vector<Paragraph*> a = HtmlParagraphs(&closedInItself->body), b = HtmlParagraphs(&closed->body);
        ASSERT_EQ(a.size(), b.size()) << c.open;
        for (size_t k = 0; k < a.size(); ++k) {
            const CharFormat x = HtmlFormatAt(closedInItself.get(), a[k], a[k]->length > 1 ? a[k]->length - 2 : 0);
            const CharFormat y = HtmlFormatAt(closed.get(), b[k], b[k]->length > 1 ? b[k]->length - 2 : 0);
            EXPECT_EQ(x.attrFlags, y.attrFlags) << c.open << " paragraph " << k;
            EXPECT_EQ(x.textColour, y.textColour) << c.open << " paragraph " << k;
            EXPECT_EQ(x.hyperlink, y.hyperlink) << c.open << " paragraph " << k;
            EXPECT_EQ(x.westernSize, y.westernSize) << c.open << " paragraph " << k;
            const ParaFormat &f = HtmlParaFormatOf(closedInItself.get(), a[k]), &g = HtmlParaFormatOf(closed.get(), b[k]);
            EXPECT_EQ(f.leftIndent, g.leftIndent) << c.open << " paragraph " << k;
            EXPECT_EQ(f.flags & 3, g.flags & 3) << c.open << " paragraph " << k;
        }
    }
    HtmlDocPtr html = Page("<html><body><p>before <b/>after</p></body></html>");
    EXPECT_NE(HtmlFormatAt(html.get(), HtmlParagraphs(&html->body)[0], 7).attrFlags & 0xF,
              HtmlFormatAt(html.get(), HtmlParagraphs(&html->body)[0], 0).attrFlags & 0xF) << "HTML's <b/> opens bold";
}

TEST_F(HtmlReader, ReferencesWithoutTheirEndInAnAddressStayLetters) {
    // A query's "&copy=2" and "&ampx=3" are names and values of the query,
    // not references: only the ones that end stand for their character.
    HtmlDocPtr doc = Page("<body><a href=\"q.html?a=1&copy=2&ampx=3&amp;y=&copy;\">t</a></body>");
    ASSERT_TRUE(doc);
    std::vector<std::wstring> addresses;
    for (int i = 0; i < doc->hyperlinks.count; ++i) {
        const HyperlinkTableEntry& e = doc->hyperlinks.items[i];
        addresses.emplace_back(e.address, size_t(LinkFieldLength(e.address, kLinkAddressUnits)));
    }
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), L"q.html?a=1&copy=2&ampx=3&y=\xa9"), addresses.end())
        << (addresses.empty() ? L"" : addresses.back());
}

}  // namespace
