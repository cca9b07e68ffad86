// The look of pages that say nothing of it: block margins and how they
// collapse, indents, fixed-pitch text, preformatted lines, phrase looks,
// no hyphenation; and the page's own rules winning over all of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "tests/htmlodf/html_test_support.h"
#include "tests/support/paged_documents.h"

namespace {

class HtmlLook : public HtmlReaderTest {
protected:
    // The gap above each paragraph after the first: the space after of
    // the one above plus its own space before.
    std::vector<int> Gaps(Document* doc) {
        std::vector<int> gaps;
        const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
        for (size_t i = 1; i < paras.size(); ++i)
            gaps.push_back(HtmlParaFormatOf(doc, paras[i - 1]).spaceAfter + HtmlParaFormatOf(doc, paras[i]).spaceBefore);
        return gaps;
    }
};

constexpr int kTextSize = 167;                  // 10 points
constexpr int kBlockGap = kTextSize * 112 / 100;  // p, lists, quotations
constexpr int kIndent = 40 * 1200 / 95;         // 40 pixels

TEST_F(HtmlLook, BlocksStandApartByTheLargerOfTheirMargins) {
    HtmlDocPtr doc = Page(
        "<body><p>one<p>two<h2>head</h2><p>three</p><ul><li>a<li>b<ul><li>c</ul></ul>after lists"
        "<blockquote>quoted</blockquote><pre>code</pre><div>plain</div>text</body>");
    EXPECT_EQ(HtmlJoined(&doc->body), L"one|two|head|three|a|b|c|after lists|quoted|code|plain|text");
    const int h2 = 267 * 75 / 100;  // the second heading level is 16 points
    const std::vector<int> expected = {
        kBlockGap,  // p | p
        h2,         // p | h2: the heading's larger margin
        h2,         // h2 | p
        kBlockGap,  // p | list
        0, 0,       // items, the nested list too
        kBlockGap,  // list | text after it
        kBlockGap,  // text | quotation
        kBlockGap,  // quotation | pre (its own margin is smaller)
        kTextSize,  // pre | div
        0,          // div | text
    };
    EXPECT_EQ(Gaps(doc.get()), expected);
}

TEST_F(HtmlLook, PageRulesOverrideTheDefaultMargins) {
    HtmlDocPtr doc = Page("<style>p { margin-top: 0; margin-bottom: 0 } h2 { margin-top: 30pt }</style>"
                          "<body><p>one<p>two<h2>head</h2></body>");
    const std::vector<int> expected = {0, 500};  // 30 points
    EXPECT_EQ(Gaps(doc.get()), expected);
}

// A rule that sets one vertical margin keeps the default of the other, as
// a browser lays out such a page (the pages a word processor exports set
// only the bottom one): a line of space stays above every paragraph, an
// item's paragraph too.
TEST_F(HtmlLook, ARuleOfOneMarginKeepsTheOther) {
    HtmlDocPtr doc = Page("<style>p { margin-bottom: 0.1in }</style><body><p>one<p>two"
                          "<ul><li><p style='margin-bottom: 0in'>a</p><li><p style='margin-bottom: 0in'>b</p></ul>"
                          "<p style='margin-top: 0'>three<p>four<ol><li>c<li>d</ol><p>five</body>");
    const std::vector<int> expected = {kBlockGap, kBlockGap, kBlockGap, kBlockGap, kBlockGap, kBlockGap, 0, kBlockGap};
    EXPECT_EQ(Gaps(doc.get()), expected);
}

TEST_F(HtmlLook, QuotationsAndDefinitionsAreIndented) {
    HtmlDocPtr doc = Page("<body><blockquote><p>quoted<blockquote>deeper</blockquote></blockquote>"
                          "<dl><dt>term<dd>definition<dd><p>more</dl>out</body>");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 6u);
    const int left[6] = {kIndent, 2 * kIndent, 0, kIndent, kIndent, 0};
    const int right[6] = {kIndent, 2 * kIndent, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[size_t(i)]).leftIndent, left[i]) << i;
        EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[size_t(i)]).rightIndent, right[i]) << i;
    }
}

// A block's own margin stands from its container's edge, as boxes nest in
// a browser: margins of nested blocks add up, and a rule's margin: 0 keeps
// the container's indent; auto stays no indent of its own.
TEST_F(HtmlLook, MarginsOfNestedBlocksAddUp) {
    HtmlDocPtr doc = Page(
        "<head><style>div.in { margin-left: 1in } p.none { margin: 0 } p.half { margin-left: 0.5in }"
        " pre { margin: 0 } div.auto { margin: 0 auto }</style></head><body>"
        "<div class=in><div class=in><p>two divs</p></div></div>"
        "<div class=in><p class=none>none of its own</p><p class=half>half more</p><pre>code</pre>"
        "<div style=\"margin-left: 0.25in; margin-right: 0.5in\"><p>styled</p></div></div>"
        "<blockquote><p class=none>quoted</p></blockquote>"
        "<div class=auto><p>centred box</p></div></body>");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 7u);
    const int left[7] = {2400, 1200, 1800, 1200, 1500, kIndent, 0};
    const int right[7] = {0, 0, 0, 0, 600, kIndent, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[size_t(i)]).leftIndent, left[i]) << i;
        EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[size_t(i)]).rightIndent, right[i]) << i;
    }
}

// inherit takes the container's face and size over the tag's own.
TEST_F(HtmlLook, InheritTakesTheContainersFontOverTheTags) {
    HtmlDocPtr doc = Page(
        "<head><style>div.verse > pre { font-family: inherit; font-size: inherit } div.verse { font-size: 14pt }"
        "</style></head><body><p>text</p><pre>mono</pre><div class=verse><pre>as the text</pre></div></body>");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 3u);
    const int mono = FindOrAddFont(doc.get(), L"Courier New");
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[1], 0).westernFont, mono);
    const CharFormat verse = HtmlFormatAt(doc.get(), paras[2], 0);
    EXPECT_EQ(verse.westernFont, HtmlFormatAt(doc.get(), paras[0], 0).westernFont);
    EXPECT_EQ(verse.westernSize, 14 * 1200 / 72);
}

TEST_F(HtmlLook, PreformattedTextKeepsItsLinesBlanksAndTabs) {
    HtmlDocPtr doc = Page("<body><pre>\n  a\tb\n\n<b>c</b>  d</pre>after</body>");
    EXPECT_EQ(HtmlJoined(&doc->body), L"  a     b||c  d|after");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 4u);
    const int mono = FindOrAddFont(doc.get(), L"Courier New");
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[0], 0).westernFont, mono);
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[2], 0).attrFlags & 0xF, 7);  // bold inside pre
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[2], 0).westernFont, mono);
    EXPECT_NE(HtmlFormatAt(doc.get(), paras[3], 0).westernFont, mono);
    EXPECT_EQ(Gaps(doc.get()), (std::vector<int>{0, 0, kTextSize}));
}

TEST_F(HtmlLook, PhraseElementsAndHeaderCells) {
    HtmlDocPtr doc = Page("<body><p>x<code>c</code><var>v</var><del>d</del><ins>i</ins>"
                          "<table><tr><th>head<td>cell</table></body>");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_FALSE(paras.empty());
    const int mono = FindOrAddFont(doc.get(), L"Courier New");
    const CharFormat plain = HtmlFormatAt(doc.get(), paras[0], 0);
    EXPECT_NE(plain.westernFont, mono);
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[0], 1).westernFont, mono);
    EXPECT_NE(HtmlFormatAt(doc.get(), paras[0], 2).attrFlags & 0x80, 0);  // var: italic
    EXPECT_NE(HtmlFormatAt(doc.get(), paras[0], 3).attrFlags & 0x800, 0);  // del: struck through
    EXPECT_NE(HtmlFormatAt(doc.get(), paras[0], 4).attrFlags & 0x10, 0);  // ins: underlined
    std::vector<Table*> tables = HtmlTables(doc.get(), &doc->body);
    ASSERT_EQ(tables.size(), 1u);
    Story* head = tables[0]->rows[0].cells[0].story;
    Story* cell = tables[0]->rows[0].cells[1].story;
    EXPECT_EQ(HtmlFormatAt(doc.get(), head->first, 0).attrFlags & 0xF, 7);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), head->first).flags & 0x3, 2);
    EXPECT_EQ(HtmlFormatAt(doc.get(), cell->first, 0).attrFlags & 0xF, 4);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), cell->first).flags & 0x3, 0);
}

// h4 to h6 select no heading style unless the page has a rule for them,
// and still show as headings: bold, h5 and h6 smaller; the page's own
// weight holds.
TEST_F(HtmlLook, SmallHeadingsAreBoldWithoutAStyle) {
    HtmlDocPtr doc = Page("<body><h4>four</h4><h5>five</h5><h6>six</h6><p>body</p></body>");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 4u);
    const CharFormat body = HtmlFormatAt(doc.get(), paras[3], 0);
    const CharFormat four = HtmlFormatAt(doc.get(), paras[0], 0);
    const CharFormat five = HtmlFormatAt(doc.get(), paras[1], 0);
    const CharFormat six = HtmlFormatAt(doc.get(), paras[2], 0);
    EXPECT_EQ(body.attrFlags & 0xF, 4);
    for (const CharFormat* f : {&four, &five, &six}) EXPECT_EQ(f->attrFlags & 0xF, 7);
    EXPECT_EQ(four.westernSize, body.westernSize);
    EXPECT_LT(five.westernSize, body.westernSize);
    EXPECT_LT(six.westernSize, five.westernSize);
    HtmlDocPtr own = Page("<head><style>h4 { font-weight: normal }</style></head><body><h4>plain</h4></body>");
    EXPECT_EQ(HtmlFormatAt(own.get(), HtmlParagraphs(&own->body)[0], 0).attrFlags & 0xF, 4);
}

TEST_F(HtmlLook, NothingIsHyphenatedAndCaptionsStandAboveTheirTables) {
    HtmlDocPtr doc = Page("<body><h1>title</h1><p>text<table><caption>The caption</caption><tr><td>cell</table>"
                          "<ul><li>item</ul></body>");
    EXPECT_EQ(HtmlJoined(&doc->body), L"title|text|The caption|\xFFFC|item");
    for (Paragraph* p : HtmlParagraphs(&doc->body))
        EXPECT_EQ(HtmlParaFormatOf(doc.get(), p).flags & 0x000C, 0) << HtmlJoined(&doc->body);
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 5u);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[2]).flags & 0x3, 2);
}

}  // namespace

namespace {

// A table's width in percent scales its cells' shares.
TEST_F(HtmlLook, TablesTakeTheirOwnWidth) {
    struct Case {
        const char* table;
        int width;  // of each of the two cells
        bool fixed;
    } const cases[] = {
        {"<table>", 500, false},
        {"<table width=50%>", 250, false},
        {"<table width=100%>", 500, false},
        {"<table width=192>", 500, false},
    };
    for (const Case& c : cases) {
        HtmlDocPtr doc = Page(std::string("<body>") + c.table + "<tr><td>a<td>b</table></body>");
        std::vector<Table*> tables = HtmlTables(doc.get(), &doc->body);
        ASSERT_EQ(tables.size(), 1u) << c.table;
        for (int k = 0; k < 2; ++k) {
            const TableCell& cell = tables[0]->rows[0].cells[k];
            EXPECT_EQ(cell.preferredWidth, c.width) << c.table;
            EXPECT_EQ((cell.options & kCellWidthModeMask) == kCellWidthAbsolute, c.fixed) << c.table;
        }
    }
}

}  // namespace

namespace {

// Style sheets as pages write them: comments, groups, media, descendant
// rules, several classes, weights; rules the reader cannot match are left
// out without ending the sheet, and script text is no markup.
TEST_F(HtmlLook, StyleSheetsResolveAsPagesMeanThem) {
    HtmlDocPtr doc = Page(
        "<html><head><style><!--\n"
        "/* h3 { color: blue } */ h1, h2\n{ color: red }\n"
        "@media screen { p { color: blue } }\n"
        "@media print { p.note { font-style: italic } }\n"
        "@import url(x.css);\n"
        "div.box p { margin-left: 1in }\n"
        "ul > li { color: green } #id { color: green }\n"
        ".a { font-weight: bold } .b { text-decoration: underline }\n"
        "p.imp { color: #008000 !important }\n"
        "--></style>\n"
        "<script>if (a < b) document.write(\"<p>no</p>\");</script></head>"
        "<body><h1>T</h1><h2>U</h2><p>plain</p><p class=note>n</p><div class=box><p>boxed</p></div><p>out</p>"
        "<p class=\"a b\">ab</p><p class=imp>g</p><ul><li>li</ul></body></html>");
    EXPECT_EQ(HtmlJoined(&doc->body), L"T|U|plain|n|boxed|out|ab|g|li");
    const std::vector<Paragraph*> p = HtmlParagraphs(&doc->body);
    ASSERT_EQ(p.size(), 9u);
    Document* d = doc.get();
    EXPECT_EQ(HtmlFormatAt(d, p[0], 0).textColour, 5);  // red
    EXPECT_EQ(HtmlFormatAt(d, p[1], 0).textColour, 5);
    EXPECT_EQ(HtmlFormatAt(d, p[2], 0).textColour, 0);  // the screen's blue is not printed
    EXPECT_NE(HtmlFormatAt(d, p[3], 0).attrFlags & 0x80, 0);
    EXPECT_EQ(HtmlParaFormatOf(d, p[4]).leftIndent, 1200);
    EXPECT_EQ(HtmlParaFormatOf(d, p[5]).leftIndent, 0);
    EXPECT_EQ(HtmlFormatAt(d, p[6], 0).attrFlags & 0xF, 7);
    EXPECT_NE(HtmlFormatAt(d, p[6], 0).attrFlags & 0x10, 0);
    EXPECT_EQ(HtmlFormatAt(d, p[7], 0).textColour, 10);  // green
    EXPECT_EQ(HtmlFormatAt(d, p[8], 0).textColour, 10);  // ul > li read as ul li
}

}  // namespace

namespace {

// Sizes relative to the parent's font, margins in the font's size and in
// the shorthand property, numeric weights and the longhand background.
TEST_F(HtmlLook, RelativeSizesAndTheMarginShorthand) {
    HtmlDocPtr doc = Page("<style>h2 { font-size: 1.2em } .small { font-size: 80% } span.big { font-size: larger }"
                          " p.m { margin: 1em 0 2em 0.5in } p.w { font-weight: 600; background-color: red }</style>"
                          "<body><h2>head</h2><p class=small>s<span class=big>b</span></p><p class=m>m</p>"
                          "<p class=w>w</p></body>");
    const std::vector<Paragraph*> p = HtmlParagraphs(&doc->body);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(HtmlFormatAt(doc.get(), p[3], 0).attrFlags & 0xF, 7);
    EXPECT_NE(HtmlParaFormatOf(doc.get(), p[3]).borderFormat, HtmlParaFormatOf(doc.get(), p[2]).borderFormat);
    Document* d = doc.get();
    EXPECT_EQ(HtmlFormatAt(d, p[0], 0).westernSize, 200);  // 1.2 x 10 points
    EXPECT_EQ(HtmlFormatAt(d, p[1], 0).westernSize, 133);
    EXPECT_EQ(HtmlFormatAt(d, p[1], 1).westernSize, 199);  // larger than its parent
    const ParaFormat& m = HtmlParaFormatOf(d, p[2]);
    EXPECT_EQ(m.spaceAfter, 333);
    EXPECT_EQ(m.leftIndent, 600);
    EXPECT_EQ(m.rightIndent, 0);
}

}  // namespace

// Alignment is inherited: headings, p and the text after a table keep the
// alignment of the block around them unless their own rules say otherwise.
TEST_F(HtmlLook, BlocksInheritTheAlignmentAroundThem) {
    struct Case {
        const char* html;
        const wchar_t* text;
        int alignment;
    } cases[] = {
        {"<center><h1>T</h1></center>", L"T", 2},
        {"<div align=center><p>T</p></div>", L"T", 2},
        {"<div align=right><h3>T</h3></div>", L"T", 1},
        {"<div align=center><table><tr><td>a</td></tr></table>T</div>", L"T", 2},
        {"<center><p align=left>T</p></center>", L"T", 0},
        {"<style>h1 {text-align: right}</style><center><h1>T</h1></center>", L"T", 1},
        {"<center>x</center><p>T</p>", L"T", 0},
        {"<center><h1>x</h1></center>\n<div align=center>\n<p>T</p></div>", L"T", 2},
        {"<div align=center><table><tr><td>a</td></tr></table>x</div>T", L"T", 0},
    };
    for (const Case& c : cases) {
        HtmlDocPtr doc = Page(std::string("<body>") + c.html + "</body>");
        int found = -1;
        const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
        const std::vector<std::wstring> texts = HtmlTexts(&doc->body);
        for (size_t i = 0; i < paras.size() && i < texts.size(); ++i)
            if (texts[i] == c.text) found = HtmlParaFormatOf(doc.get(), paras[i]).flags & 3;
        EXPECT_EQ(found, c.alignment) << c.html;
    }
}

// white-space and display as a style sheet sets them: text kept as written
// outside pre, text that does not wrap, inline elements shown as blocks and
// display: none hiding its text.
TEST_F(HtmlLook, WhiteSpaceAndDisplayChangeHowTextStands) {
    struct Case {
        const char* html;
        const wchar_t* joined;  // paragraphs joined by "|", U+00A0 shown as "~"
    } cases[] = {
        {"<div style='white-space: pre'>a  b\nc</div>d  e", L"a  b|c|d e"},
        {"<p>one <span style='white-space:pre-wrap'>x  y\nz</span> two", L"one x  y|z two"},
        {"<style>pre { white-space: normal }</style><pre>a  b\nc</pre>", L"a b c"},
        {"<p style='white-space: nowrap'>no  wrap here</p>wrap here", L"no~wrap~here|wrap here"},
        {"<table><tr><td nowrap>a b</td></tr></table>", L"a~b"},
        {"<p>before <span style='display:block'>own line</span> after", L"before|own line|after"},
        {"<style>a.b { display: block }</style><p>x <a class=b href=u>link</a> y", L"x|link|y"},
        // One that floats cannot float as a box and stays in its line (an
        // XHTML export's list labels).
        {"<p><span style='display:block;float:left'>1.</span>One</p>", L"1.One"},
        {"<style>.l { display: block; float: right }</style><p>a <span class=l>b</span> c", L"a b c"},
        {"<p>shown <span style='display:none'>hidden</span>", L"shown hidden"},
        // pre-line: blanks collapse, line breaks stay (shown "/"), those
        // that end a paragraph make no empty line.
        {"<p style='white-space: pre-line'>one  two \n   three\n\n</p>after", L"one two/three|after"},
        {"<div style='white-space:pre-line'>\nx\n\ny</div>", L"/x//y"},
        {"<p><span style='white-space:pre-line'>a\n</span>b</p>", L"a/b"},
        // Blocks shown inline stand in the line.
        {"<p style='display:inline'>one</p> <p style='display:inline'>two</p><p>three", L"one two|three"},
        {"<style>div.n { display: inline }</style>before <div class=n>mid</div> after", L"before mid after"},
        {"<h2 style='display:inline'>Head</h2> text<h2>Own</h2>", L"Head text|Own"},
        {"<style>li.i { display: inline }</style><ul><li class=i>Home</li> <li class=i>Next</li></ul>after<ul><li>own",
         L"Home Next|after|own"},
    };
    for (const Case& c : cases) {
        HtmlDocPtr doc = Page(std::string("<body>") + c.html + "</body>");
        std::wstring joined;
        std::vector<Story*> stories = {&doc->body};
        for (Table* t : HtmlTables(doc.get(), &doc->body)) stories.push_back(t->rows[0].cells[0].story);
        for (Story* s : stories)
            for (const std::wstring& text : HtmlTexts(s)) {
                if (text == L"\xFFFC") continue;
                if (!joined.empty()) joined += L"|";
                joined += text;
            }
        for (wchar_t& ch : joined)
            if (ch == 0xA0) ch = L'~';
            else if (ch == L'\n') ch = L'/';
        EXPECT_EQ(joined, c.joined) << c.html;
    }
    // display: none hides the text it holds, and only that.
    HtmlDocPtr doc = Page("<body><p>shown <span style='display:none'>hidden</span> again</body>");
    const Paragraph* p = HtmlParagraphs(&doc->body)[0];
    EXPECT_EQ(HtmlFormatAt(doc.get(), p, 0).attrFlags & 0x2000, 0);
    EXPECT_NE(HtmlFormatAt(doc.get(), p, 7).attrFlags & 0x2000, 0);
    EXPECT_EQ(HtmlFormatAt(doc.get(), p, 14).attrFlags & 0x2000, 0);
}

// Padding is room inside the block: beside a left or right side without a
// border line or a background the text moves in by it, in em, px or any
// length, also from a rule of the form "td.entry p" (whose margins the
// default look keeps). A negative first-line indent then starts inside the
// cell, not before it.
TEST_F(HtmlLook, PaddingMovesTheTextInWhereNoBorderIsDrawn) {
    HtmlDocPtr doc = Page("<style>td.e p { margin-top: 0.1em; margin-bottom: 0.1em; padding-left: 4em }"
                          " td.e p.c { text-indent: -3.5em } p.two { padding-left: 2em; padding-right: 2em }"
                          " p.side { padding-right: 12px } p.boxed { padding-left: 1em; border-left: 1px solid black }"
                          "</style><body><p style=\"padding-left: 1in\">one</p><p class=two>two</p><p class=side>side</p>"
                          "<p class=boxed>boxed</p><table><tr><td class=e><p class=c>Column Type</p><p>Description</p>"
                          "</table></body>");
    ASSERT_TRUE(doc);
    Document* d = doc.get();
    const std::vector<Paragraph*> p = HtmlParagraphs(&d->body);
    ASSERT_GE(p.size(), 4u);
    const struct {
        int left, right;
    } body[] = {{1200, 0}, {2 * kTextSize, 2 * kTextSize}, {0, 12 * 1200 / 96}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(HtmlParaFormatOf(d, p[i]).leftIndent, body[i].left, 2);
        EXPECT_NEAR(HtmlParaFormatOf(d, p[i]).rightIndent, body[i].right, 2);
    }
    // A side with a line keeps its padding between the line and the text.
    const ParaFormat& boxed = HtmlParaFormatOf(d, p[3]);
    ASSERT_GE(boxed.borderFormat, 0);
    EXPECT_NEAR(d->borderFormats.items[boxed.borderFormat].distances[0], kTextSize, 2);
    const std::vector<Table*> tables = HtmlTables(d, &d->body);
    ASSERT_EQ(tables.size(), 1u);
    const std::vector<Paragraph*> cell = HtmlParagraphs(tables[0]->rows[0].cells[0].story);
    ASSERT_EQ(cell.size(), 2u);
    for (const Paragraph* q : cell) EXPECT_NEAR(HtmlParaFormatOf(d, q).leftIndent, 4 * kTextSize, 2);
    const ParaFormat& first = HtmlParaFormatOf(d, cell[0]);
    EXPECT_GT(first.leftIndent + first.firstLineIndent, 0) << "the first line starts inside the cell";
    EXPECT_NEAR(first.spaceAfter + HtmlParaFormatOf(d, cell[1]).spaceBefore, kTextSize / 10, 2)
        << "the rule's margins, not the default";
}
// A p keeps the weight, slant and colour of what it stands in, also where
// the page has a rule for p: the header cells of tables whose cells hold
// paragraphs stay bold.
TEST_F(HtmlLook, AParagraphKeepsTheWeightSlantAndColourAroundIt) {
    for (const char* sheet : {"", "<style>p { margin-top: 0.5em }</style>"}) {
        SCOPED_TRACE(sheet);
        HtmlDocPtr doc = Page(std::string(sheet) + "<body><table><tr><th><p>head</p></th><td><i><p>slanted</p></i></td>"
                              "</tr></table><div style=\"color: red\"><p>red</p></div><p>plain</p></body>");
        ASSERT_TRUE(doc);
        Document* d = doc.get();
        const std::vector<Table*> tables = HtmlTables(d, &d->body);
        ASSERT_EQ(tables.size(), 1u);
        const CharFormat head = HtmlFormatAt(d, HtmlParagraphs(tables[0]->rows[0].cells[0].story).front(), 0);
        const CharFormat slanted = HtmlFormatAt(d, HtmlParagraphs(tables[0]->rows[0].cells[1].story).front(), 0);
        EXPECT_EQ(head.attrFlags & 0xF, 7) << "bold";
        EXPECT_NE(slanted.attrFlags & ~0xF, 0) << "italic";
        std::vector<int> colours;
        for (const Paragraph* p : HtmlParagraphs(&d->body))
            if (!(p->flags & kParaObject)) colours.push_back(HtmlFormatAt(d, p, 0).textColour);
        ASSERT_EQ(colours.size(), 2u);
        EXPECT_NE(colours[0], colours[1]) << "the red paragraph keeps its colour";
    }
}

// Font size and face are inherited by every block inside the one that sets
// them, an em or percent size against the container's; the block's own
// rule wins.
TEST_F(HtmlLook, BlocksInheritTheFontSizeAndFaceAroundThem) {
    struct Case {
        const char* html;
        int size;          // of the text "x"
        bool monospace;    // its face is the fixed-pitch one of "tt"
    } cases[] = {
        {"<div style='font-size:14pt; font-family:monospace'><p>x</p></div>", 233, true},
        {"<style>td { font-family: monospace; font-size: 12pt }</style><table><tr><td><p>x</p></td></tr></table>", 200,
         true},
        {"<ul style='font-size:12pt'><li><p>x</p></li></ul>", 200, false},
        {"<blockquote style='font-size:12pt'><p>x</p></blockquote>", 200, false},
        {"<div style='font-size:12pt'><div style='font-size:1.5em'><p style='font-size:50%'>x</p></div></div>", 150,
         false},
        {"<style>.box { font-size: 12pt; font-family: monospace }</style><div class=box><p>x</p></div>", 200, true},
        {"<style>.box { font-size: 12pt; font-family: monospace } p { font-size: 8pt }</style>"
         "<div class=box><p>x</p></div>",
         133, true},
    };
    HtmlDocPtr fixed = Page("<body><tt>t</tt></body>");
    const int16_t fixedFont = HtmlFormatAt(fixed.get(), HtmlParagraphs(&fixed->body)[0], 0).westernFont;
    for (const Case& c : cases) {
        HtmlDocPtr doc = Page(std::string("<body>") + c.html + "</body>");
        const std::vector<Table*> tables = HtmlTables(doc.get(), &doc->body);
        const Story* story = tables.empty() ? &doc->body : tables[0]->rows[0].cells[0].story;
        const std::vector<Paragraph*> paras = HtmlParagraphs(story);
        ASSERT_FALSE(paras.empty()) << c.html;
        Paragraph* x = paras.back();
        const CharFormat f = HtmlFormatAt(doc.get(), x, 0);
        EXPECT_EQ(f.westernSize, c.size) << c.html;
        EXPECT_EQ(f.westernFont == fixedFont, c.monospace) << c.html;
    }
}

// The padding shorthand takes one to four lengths, em among them, the
// missing sides from the opposite ones; in a cell it sets the cell's margins.
// A block's top and bottom come from padding-top and padding-bottom only.
TEST_F(HtmlLook, ThePaddingShorthandSetsEverySide) {
    struct Case {
        const char* padding;
        int left, top, right, bottom;
    } cases[] = {
        {"1em", kTextSize, kTextSize, kTextSize, kTextSize},
        {"1em 2em", 2 * kTextSize, kTextSize, 2 * kTextSize, kTextSize},
        {"0 12px 1em", 150, 0, 150, kTextSize},
        {"1px 2px 3px 4px", 50, 13, 25, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.padding);
        HtmlDocPtr doc = Page(std::string("<style>p { border: 1px solid black; padding: ") + c.padding +
                              " } td { padding: " + c.padding + " }</style><body><p>boxed</p>"
                              "<table><tr><td>cell</td></tr></table></body>");
        Document* d = doc.get();
        const std::vector<Paragraph*> p = HtmlParagraphs(&d->body);
        ASSERT_FALSE(p.empty());
        const ParaFormat& boxed = HtmlParaFormatOf(d, p[0]);
        ASSERT_GE(boxed.borderFormat, 0);
        const int16_t* got = d->borderFormats.items[boxed.borderFormat].distances;
        const int want[4] = {c.left, c.top, c.right, c.bottom};
        // A block's shorthand sets its left and right only (README).
        EXPECT_NEAR(got[0], c.left, 2);
        EXPECT_NEAR(got[2], c.right, 2);
        const std::vector<Table*> tables = HtmlTables(d, &d->body);
        ASSERT_EQ(tables.size(), 1u);
        const int16_t* margins = tables[0]->rows[0].cells[0].margins;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(margins[k], want[k], 2) << "cell side " << k;
    }
}

// Text a page hides (display: none) is laid out neither on the printed
// page nor in the window.
TEST_F(HtmlLook, HiddenTextStaysHiddenInTheWindow) {
    HtmlDocPtr doc = Page("<body><p>shown<span style='display: none'>SECRET</span> words</p></body>");
    ASSERT_TRUE(doc);
    LayOutAllPages(doc.get());
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 1u);
    int laid = 0;
    for (int i = 0; i < paras[0]->runCount; ++i) laid += paras[0]->runs[i].length;
    EXPECT_EQ(laid, 11) << "\"shown words\" only";
}

// The page's style sheet names its paper: @page's size as a paper name, an
// orientation or both, or as lengths; the last rule that says one counts,
// in a style element, a print medium or a linked sheet. What is no size,
// a rule of some pages only and a screen's rule leave the default paper.
TEST_F(HtmlLook, APageRuleGivesThePaperItsSize) {
    const Section plain = Page("<p>x")->sections.items[0];
    const int w = plain.pageWidth, h = plain.pageHeight;
    ASSERT_LT(w, h);
    struct Case {
        const char* sheet;
        int width, height;
    };
    const Case cases[] = {
        {"@page { size: A4 }", 9922, 14032},
        {"@page { margin: 1cm; size: a5 landscape }", 9922, 6993},
        {"@page{size:portrait LEGAL}", 10200, 16800},
        {"@page { size: landscape }", h, w},
        {"@page { size: 8.5in 14in }", 10200, 16800},
        {"@page { size: 20cm }", 9449, 9449},
        {"@page { size: 420pt 297mm }", 7000, 14031},
        {"@page { size: A4 } @page { size: letter landscape }", 13200, 10200},
        {"@page { size: A4 } @page { size: auto }", w, h},
        {"@page { size: A4 } @page { size: A4 A5 } @page { size: 10 20 } @page { size: -5in 4in }", 9922, 14032},
        {"@page { @top-center { content: \"t\" } size: A5 }", 6993, 9922},
        {"@media print { @page { size: A5 } }", 6993, 9922},
        {"@media screen { @page { size: A5 } }", w, h},
        {"@page :first { size: A5 }", w, h},
        {"@page { size: 1mm 100in }", kSmallestPageSide, 32767},
    };
    for (const Case& c : cases) {
        const HtmlDocPtr doc = Page(std::string("<style>") + c.sheet + "</style><p>x");
        const Section& s = doc->sections.items[0];
        EXPECT_EQ(s.pageWidth, c.width) << c.sheet;
        EXPECT_EQ(s.pageHeight, c.height) << c.sheet;
        EXPECT_EQ((s.orientation & kOrientationLandscape) != 0, c.width > c.height) << c.sheet;
        EXPECT_GE(s.pageWidth - s.marginLeft - s.marginRight, kSmallestTextSide) << c.sheet;
    }
    Write(L"paper.css", "@page { size: A5 }");
    const HtmlDocPtr linked = Page("<head><link rel=stylesheet href=\"paper.css\"></head><p>x");
    EXPECT_EQ(linked->sections.items[0].pageWidth, 6993);
    EXPECT_EQ(linked->sections.items[0].pageHeight, 9922);
}
