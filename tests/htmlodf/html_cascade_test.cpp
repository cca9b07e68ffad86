// What a page's style sheet says reaches the text it names: colours in
// every form style sheets write them, rules of one selector adding up, the
// body's face, size and colour inherited, a class's background filling a
// block or a cell; and list labels numbered from where the list says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docstruct/table.h"
#include "tests/htmlodf/html_test_support.h"

namespace {

class HtmlCascade : public HtmlReaderTest {
protected:
    // The first paragraph of the page's body, or of its first table's
    // first cell.
    Paragraph* First(Document* doc, bool inCell = false) {
        const Story* story = &doc->body;
        if (inCell) {
            const std::vector<Table*> tables = HtmlTables(doc, &doc->body);
            if (tables.empty()) return nullptr;
            story = tables[0]->rows[0].cells[0].story;
        }
        const std::vector<Paragraph*> paras = HtmlParagraphs(story);
        return paras.empty() ? nullptr : paras.front();
    }
};

TEST_F(HtmlCascade, ColoursInEveryFormReachTheText) {
    const struct {
        const char* written;
        const char* hex;
    } cases[] = {{"#a00", "#aa0000"}, {"#ffc", "#ffffcc"}, {"#a00f", "#aa0000"}, {"darkslateblue", "#483d8b"}, {"rgb(50%, 0, 100%)", "#8000ff"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        HtmlDocPtr doc = Page(std::string("<style>.x { color: ") + c.written + " }</style><body><p class=x>x</p></body>");
        const int16_t got = HtmlFormatAt(doc.get(), First(doc.get()), 0).textColour;
        EXPECT_NE(got, 0) << "not black";
        // The same colour in the same page as six digits: one index.
        HtmlDocPtr both = Page(std::string("<body><p style='color: ") + c.written + "'>a</p><p style='color: " + c.hex +
                               "'>b</p></body>");
        const std::vector<Paragraph*> paras = HtmlParagraphs(&both->body);
        ASSERT_EQ(paras.size(), 2u);
        EXPECT_EQ(HtmlFormatAt(both.get(), paras[0], 0).textColour, HtmlFormatAt(both.get(), paras[1], 0).textColour);
    }
}

// Two rules of one selector both hold; where both set a property the
// later one's value counts.
TEST_F(HtmlCascade, RulesOfOneSelectorAddUp) {
    HtmlDocPtr doc = Page(
        "<style>table.data th, table.data td { border: 1px solid black }"
        "table.data th { background: #ddd } .x { color: red; font-size: 20pt } .x { font-weight: bold; font-size: 8pt }"
        "</style><body><p class=x>x</p><table class=data><tr><th>h</th></tr></table></body>");
    const CharFormat x = HtmlFormatAt(doc.get(), First(doc.get()), 0);
    EXPECT_EQ(x.attrFlags & 0xF, 7) << "bold from the second rule";
    EXPECT_EQ(x.textColour, 5) << "red from the first";
    EXPECT_EQ(x.westernSize, 133) << "8 points: the later size";
    const std::vector<Table*> tables = HtmlTables(doc.get(), &doc->body);
    ASSERT_EQ(tables.size(), 1u);
    const ObjectFormat& th = doc->objectFormats.items[tables[0]->rows[0].cells[0].format];
    EXPECT_NE(th.borders.top.type, 0) << "the border of the first rule";
    EXPECT_EQ(th.shading.pattern, 1) << "the background of the second";
}

// The body's face, size and colour reach every paragraph, cells and
// lists too; its margins stay the page's, whether a rule or its own style
// attribute gives them (an XHTML export writes them there: every
// paragraph, and the text of a floating block, stood indented by them).
TEST_F(HtmlCascade, TheBodysRulesReachItsText) {
    HtmlDocPtr plain = Page("<body><tt>t</tt></body>");
    const int16_t fixed = HtmlFormatAt(plain.get(), First(plain.get()), 0).westernFont;
    const struct {
        const char* sheet;
        const char* body;
    } cases[] = {{"body { font-family: monospace; font-size: 12pt; color: #00f; margin: 3em }", "<body>"},
                 {"html body { font-family: monospace; font-size: 120%; color: blue }", "<body>"},
                 {"", "<body style=\"font-family: monospace; font-size: 12pt; color: blue; margin-left: 1in; "
                      "margin-right: 1in; padding: 0.5in\">"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        SCOPED_TRACE(c.sheet);
        HtmlDocPtr doc = Page(std::string("<style>") + c.sheet + "</style>" + c.body +
                              "<p>p</p><table><tr><td>c</td></tr></table><ul><li>l</li></ul></body>");
        std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
        ASSERT_FALSE(paras.empty());
        for (Paragraph* p : {paras.front(), paras.back(), First(doc.get(), true)}) {
            ASSERT_TRUE(p);
            const CharFormat f = HtmlFormatAt(doc.get(), p, 0);
            EXPECT_EQ(f.westernFont, fixed);
            EXPECT_EQ(f.westernSize, 200);
            EXPECT_EQ(f.textColour, 1) << "blue";
        }
        EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras.front()).leftIndent, 0);
        EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras.front()).rightIndent, 0);
    }
}

// A plain number or a percentage is a multiple of the font's size (the
// single line being about 1.15 of it); a length is the line's height.
TEST_F(HtmlCascade, LineHeightsAreMultiplesOfTheFontSize) {
    const struct {
        const char* value;
        int16_t spacing;
    } cases[] = {{"1.3", 113}, {"150%", 130}, {"normal", 100}, {"18pt", int16_t(0x8000 | 300)}};  // 18pt: exactly 300 units
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        HtmlDocPtr doc = Page(std::string("<style>h2 { line-height: ") + c.value + " }</style><body><h2>x</h2></body>");
        EXPECT_EQ(HtmlParaFormatOf(doc.get(), First(doc.get())).lineSpacing, c.spacing);
    }
}

// A class's background fills the block or cell it meets; on text it
// stays behind the text.
TEST_F(HtmlCascade, AClassBackgroundFillsTheBlockItMeets) {
    HtmlDocPtr doc = Page("<style>.box { background-color: #ffc }</style><body><div class=box>d</div><pre class=box>p</pre>"
                          "<p>in <span class=box>s</span></p><table><tr><td class=box>c</td></tr></table></body>");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_GE(paras.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        const ParaFormat& pf = HtmlParaFormatOf(doc.get(), paras[size_t(i)]);
        ASSERT_GE(pf.borderFormat, 0) << i;
        EXPECT_EQ(doc->borderFormats.items[pf.borderFormat].shading.pattern, 1) << i;
        EXPECT_EQ(HtmlFormatAt(doc.get(), paras[size_t(i)], 0).backgroundColour, 0) << i;
    }
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[2], 0).backgroundColour, 0);
    EXPECT_NE(HtmlFormatAt(doc.get(), paras[2], 3).backgroundColour, 0) << "the span's text";
    const std::vector<Table*> tables = HtmlTables(doc.get(), &doc->body);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(doc->objectFormats.items[tables[0]->rows[0].cells[0].format].shading.pattern, 1);
}

// The first item's label: the list's start or the item's value, letters
// and roman numerals with their full stop.
TEST_F(HtmlCascade, ListLabelsStartWhereTheListSays) {
    const struct {
        const char* list;
        const wchar_t* label;
    } cases[] = {{"<ol start=5><li>x</ol>", L"5."},          {"<ol type=I start=3><li>x</ol>", L"III."},
                 {"<ol type=a><li value=10>x</ol>", L"j."},  {"<ol style='list-style-type: lower-roman' start=4><li>x</ol>", L"iv."},
                 {"<ol><li>x</ol>", L"1."},                  {"<ol type=A><li>x</ol>", L"A."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        HtmlDocPtr doc = Page(std::string("<body><p>before</p>") + c.list + "</body>");
        const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
        ASSERT_EQ(paras.size(), 2u);
        const ParaFormat& pf = HtmlParaFormatOf(doc.get(), paras[1]);
        const NumberingDef* def = GetNumberingDef(doc.get(), pf.numberingDef);
        ASSERT_EQ(def->type, kNumberingNumbered);
        wchar_t label[32];
        FormatNumberingText(def, def->start, label, 32);
        EXPECT_STREQ(label, c.label);
    }
}

}  // namespace

namespace {

// Only an item's first paragraph takes its label; the others (after a p of
// their own or a nested list) stand under its text unlabelled.
TEST_F(HtmlCascade, AnItemsLaterParagraphsTakeNoLabel) {
    HtmlDocPtr doc = Page("<body><ol><li><p>one</p><p>more</p></li><li>two<ul><li>in</li></ul>after</li></ol>"
                          "<ul><li><p>b</p><p>b more</p></li></ul></body>");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 7u);
    const int expected[7] = {kNumberingNumbered, kNumberingSwitchedOff, kNumberingNumbered, 2, kNumberingSwitchedOff, 2, 0};
    for (int i = 0; i < 7; ++i) {
        const ParaFormat& pf = HtmlParaFormatOf(doc.get(), paras[size_t(i)]);
        EXPECT_EQ(pf.numberingDef > 0 ? int(GetNumberingDef(doc.get(), pf.numberingDef)->type) : 0, expected[i]) << i;
    }
    // The bullet's second paragraph lines up with the item's text.
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[6]).leftIndent, HtmlParaFormatOf(doc.get(), paras[5]).leftIndent);
}

}  // namespace

namespace {

// Lists nested past the nineteenth level stand at it, and their ends give
// back only the levels they opened: the items after them stand at their
// own depth (they stood as many levels further out as the lists went past).
TEST_F(HtmlCascade, ListsNestedPastTheDeepestLevelStandAtIt) {
    std::string html = "<body>";
    for (int i = 0; i < 25; ++i) html += "<ul><li>level" + std::to_string(i);
    for (int i = 24; i > 0; --i) html += "</li></ul><li>back" + std::to_string(i - 1) + "</li>";
    html += "</ul><p>after</p></body>";
    HtmlDocPtr doc = Page(html);
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    const std::vector<std::wstring> texts = HtmlTexts(&doc->body);
    ASSERT_EQ(paras.size(), 25u + 24u + 1u);
    auto indent = [&](size_t i) { return HtmlParaFormatOf(doc.get(), paras[i]).leftIndent; };
    const int step = 945 / 4;
    EXPECT_EQ(indent(18), 19 * step) << "level18 at the deepest level";
    EXPECT_EQ(indent(24), 19 * step) << "level24 past it, at it";
    for (int depth = 0; depth < 24; ++depth) {
        const size_t i = 25 + size_t(23 - depth);
        EXPECT_EQ(texts[i], L"back" + std::to_wstring(depth));
        EXPECT_EQ(indent(i), std::min(depth + 1, 19) * step) << "back" << depth;
    }
    EXPECT_EQ(indent(paras.size() - 1), 0) << "after";
}

// A table in a list item stands in the item; its cells' text is outside
// the list (no label, no list indent), and the list goes on after it.
TEST_F(HtmlCascade, ATableInAListItemLeavesItsCellsOutOfTheList) {
    HtmlDocPtr doc = Page("<body><ol><li>x<table><tr><td>c<ul><li>in</li></ul></td></tr></table></li><li>y</li></ol></body>");
    const std::vector<Table*> tables = HtmlTables(doc.get(), &doc->body);
    ASSERT_EQ(tables.size(), 1u);
    const std::vector<Paragraph*> cell = HtmlParagraphs(tables[0]->rows[0].cells[0].story);
    ASSERT_EQ(cell.size(), 2u);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), cell[0]).numberingDef, 0);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), cell[0]).leftIndent, 0);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), cell[1]).leftIndent, 945 / 4) << "a list inside the cell starts at depth 1";
    const std::vector<Paragraph*> body = HtmlParagraphs(&doc->body);
    ASSERT_FALSE(body.empty());
    const ParaFormat& y = HtmlParaFormatOf(doc.get(), body.back());
    ASSERT_GT(y.numberingDef, 0);
    EXPECT_EQ(GetNumberingDef(doc.get(), y.numberingDef)->type, kNumberingNumbered);
    EXPECT_EQ(y.leftIndent, 945 / 4);
}

}  // namespace

namespace {

// The shorthands and longhands pages write for borders and fonts, and
// vertical-align on text and in cells.
TEST_F(HtmlCascade, ShorthandsAndLonghandsOfBordersAndFonts) {
    HtmlDocPtr doc = Page(
        "<body><p style='border: 1px dashed red'>a</p><p style='border-style: solid; border-width: 2px 0 0; "
        "border-bottom-style: dotted'>b</p><p style='font: italic bold 14pt/1.5 \"Courier New\", monospace'>c</p>"
        "<p>x<span style='vertical-align: super'>2</span><span style='vertical-align: sub'>3</span></p>"
        "<table><tr><td style='vertical-align: bottom'>t</td></tr></table></body>");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_GE(paras.size(), 4u);
    auto borders = [&](int i) { return doc->borderFormats.items[HtmlParaFormatOf(doc.get(), paras[size_t(i)]).borderFormat].borders; };
    EXPECT_EQ(borders(0).top.type, 1) << "dashed is drawn as a line";
    EXPECT_EQ(borders(0).left.colour, 5);
    EXPECT_EQ(borders(1).top.type, 1);
    EXPECT_EQ(borders(1).top.width, 2 * 1200 / 95);
    EXPECT_EQ(borders(1).bottom.type, 1) << "dotted";
    EXPECT_EQ(borders(1).bottom.width, 3 * 1200 / 95) << "a line without its own width is medium";
    const CharFormat c = HtmlFormatAt(doc.get(), paras[2], 0);
    EXPECT_EQ(c.attrFlags & 0xF, 7);
    EXPECT_NE(c.attrFlags & ~0xF, 0) << "italic";
    EXPECT_EQ(c.westernSize, 233);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[2]).lineSpacing, 130);
    EXPECT_GT(HtmlFormatAt(doc.get(), paras[3], 1).baselineShift, 0);
    EXPECT_LT(HtmlFormatAt(doc.get(), paras[3], 2).baselineShift, 0);
    const std::vector<Table*> tables = HtmlTables(doc.get(), &doc->body);
    ASSERT_EQ(tables.size(), 1u);
    HtmlDocPtr top = Page("<body><table><tr><td>t</td></tr></table></body>");
    EXPECT_NE(tables[0]->rows[0].cells[0].options, HtmlTables(top.get(), &top->body)[0]->rows[0].cells[0].options)
        << "the cell's text at its foot";
}

// A quotation stands between quotation marks (single ones inside); marked
// text on yellow.
TEST_F(HtmlCascade, QuotationsAndMarkedText) {
    HtmlDocPtr doc = Page("<body><p>a <q>b <q>c</q></q> <mark>m</mark></p></body>");
    const std::vector<std::wstring> texts = HtmlTexts(&doc->body);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], L"a \u201Cb \u2018c\u2019\u201D m");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    EXPECT_NE(HtmlFormatAt(doc.get(), paras[0], int(texts[0].size()) - 1).backgroundColour, 0);
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[0], 0).backgroundColour, 0);
}

}  // namespace

namespace {

// Rules of an id hold for the element of that id, beside its classes, and
// for what stands inside it.
TEST_F(HtmlCascade, RulesOfAnIdReachItsElement) {
    HtmlDocPtr doc = Page("<style>#main { color: red } div#side p { font-weight: bold } #x { font-size: 20pt }"
                          ".c { font-style: italic }</style><body><p id=main>a</p><div id=side><p>b</p></div>"
                          "<p class=c id=x>c</p><p id=x2>d</p></body>");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 4u);
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[0], 0).textColour, 5);
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[1], 0).attrFlags & 0xF, 7);
    const CharFormat c = HtmlFormatAt(doc.get(), paras[2], 0);
    EXPECT_EQ(c.westernSize, 333);
    EXPECT_NE(c.attrFlags & ~0xF, 0) << "its class holds too";
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[3], 0).westernSize, 167) << "another id";
    for (int i = 0; i < doc->paraStyles.count; ++i) EXPECT_NE(doc->paraStyles.items[i].name[0], L'#') << "no style of an id";
}

}  // namespace

namespace {

// A child selector holds as a descendant one; a:link for every link; a
// sibling selector not at all.
TEST_F(HtmlCascade, ChildSelectorsAndLinks) {
    HtmlDocPtr doc = Page("<style>ul > li { color: red } div.x>p { font-weight: bold } a:link { color: green }"
                          "a:visited { color: red } h2 + p { font-style: italic }</style><body><ul><li>a</li></ul>"
                          "<div class=x><p>b</p></div><h2>h</h2><p><a href='http://example.org/'>c</a></p></body>");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 4u);
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[0], 0).textColour, 5);
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[1], 0).attrFlags & 0xF, 7);
    const CharFormat link = HtmlFormatAt(doc.get(), paras[3], 0);
    EXPECT_EQ(link.textColour, 10) << "green, not the visited red";
    EXPECT_EQ(link.attrFlags & ~0xF & 0x80, 0) << "the sibling rule holds nowhere";
}

// A rule holds only where its whole selector matches: descendant
// selectors of any length, several classes, an id with a class; a rule
// with a part the reader cannot match is left out, not matched by its
// tag alone.
TEST_F(HtmlCascade, RulesHoldOnlyWhereTheirWholeSelectorMatches) {
    const std::string body =
        "<body><div class=menu><ul><li>in the menu</li></ul><p>menu text</p></div><ul><li>plain item</li></ul>"
        "<div id=main class=wide><p>main</p></div><p class='a b'>both</p><p class=b>only b</p></body>";
    const struct {
        const char* selector;
        unsigned red;  // the paragraphs, by bit, that turn red
    } cases[] = {
        {".menu ul li", 1},          {"body .menu ul li", 1},  {"html body div.menu ul li", 1},
        {"div ul li", 1},            {".menu li", 1},          {".menu ul p", 0},
        {"ul li", 1 | 4},            {"p.a.b", 16},            {".b", 16 | 32},
        {"div#main.wide p", 8},      {"#main.narrow p", 0},    {".wide#main > p", 8},
        {"li:first-child", 0},       {"ul li:hover", 0},       {"div[title] p", 0},
        {"* p", 0},                  {"ul ~ p", 0},            {"p::first-line", 0},
        {"a b c d e f g p", 0},
    };
    for (const auto& c : cases) {
        HtmlDocPtr doc = Page(std::string("<style>") + c.selector + " { color: red }</style>" + body);
        const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
        ASSERT_EQ(paras.size(), 6u) << c.selector;
        unsigned red = 0;
        for (size_t i = 0; i < paras.size(); ++i)
            if (HtmlFormatAt(doc.get(), paras[i], 0).textColour == 5) red |= 1u << i;
        EXPECT_EQ(red, c.red) << c.selector;
    }
}

// A declaration marked !important holds against later rules and the
// style attribute that do not mark theirs (a sheet's print rules giving a
// wrapper no margin, before the screen's rule of the same selector).
TEST_F(HtmlCascade, ImportantDeclarationsHoldAgainstLaterRules) {
    HtmlDocPtr doc = Page("<style>@media print { div.wrap { margin: 0 !important } }"
                          "div.wrap { margin: 0 0 0 230px } p.x { color: red ! important } .x { color: green }"
                          "p.y { color: red !important } p.y { color: green !important }</style><body>"
                          "<div class=wrap><p>wrapped</p></div><p class=x style='color: blue'>x</p><p class=y>y</p></body>");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 3u);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[0]).leftIndent, 0);
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[1], 0).textColour, 5) << "red";
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[2], 0).textColour, 10) << "green: both marked, the later";
}

}  // namespace

namespace {

// list-style-type and the list-style shorthand: none leaves the items
// without a label (their indent kept), a shape gives that bullet.
TEST_F(HtmlCascade, ListStylesNoneAndShapes) {
    HtmlDocPtr doc = Page("<style>ul.menu { list-style: none outside } ol.plain { list-style-type: none }</style><body>"
                          "<ul class=menu><li>a</li></ul><ol class=plain><li>b</li></ol>"
                          "<ul style='list-style-type: square'><li>c</li></ul><ul><li>d</li></ul>"
                          // A rule of the item's own holds for the p inside it
                          // too, which a rule of its class says nothing of.
                          "<style>li.x { list-style: none } p.y { margin-left: 0 }</style>"
                          "<ol><li class=x><p class=y>e</p></li></ol></body>");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 5u);
    auto type = [&](int i) {
        const ParaFormat& pf = HtmlParaFormatOf(doc.get(), paras[size_t(i)]);
        return pf.numberingDef > 0 ? int(GetNumberingDef(doc.get(), pf.numberingDef)->type) : 0;
    };
    EXPECT_TRUE(type(0) == 0 || type(0) == kNumberingNone) << type(0);
    EXPECT_TRUE(type(1) == 0 || type(1) == kNumberingNone) << type(1);
    EXPECT_EQ(type(2), 7) << "square";
    EXPECT_EQ(type(3), 2) << "disc";
    EXPECT_TRUE(type(4) == 0 || type(4) == kNumberingNone) << type(4);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[0]).leftIndent, 945 / 4) << "the item keeps its place";
}

TEST_F(HtmlCascade, TextTransformChangesTheLetters) {
    HtmlDocPtr doc = Page("<meta charset=utf-8><style>h2.quiet { text-transform: lowercase }</style><body>"
                          "<h2 class=quiet>QUIET \xc3\x89T\xc3\x89</h2>"
                          "<p style='text-transform: capitalize'>hello <b>w</b>orld, don't x-ray 2nd \xc3\xa9t\xc3\xa9</p>"
                          "<div style='text-transform: lowercase'>AB <span style='text-transform: none'>CD</span> "
                          "<span style='text-transform: uppercase'>ef</span> GH</div><p>After IT</p></body>");
    ASSERT_TRUE(doc);
    EXPECT_EQ(HtmlJoined(&doc->body), L"quiet \xe9t\xe9|Hello World, Don't X-Ray 2nd \xc9t\xe9|ab CD ef gh|After IT");
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 4u);
    EXPECT_TRUE(HtmlFormatAt(doc.get(), paras[2], 6).attrFlags & 0x200) << "uppercase stays a look of the letters";
}

TEST_F(HtmlCascade, TextDecorationTakesEveryLineItNames) {
    HtmlDocPtr doc = Page("<body><p style='text-decoration: underline line-through'>both</p></body>");
    ASSERT_TRUE(doc);
    Paragraph* p = First(doc.get());
    ASSERT_TRUE(p);
    const CharFormat f = HtmlFormatAt(doc.get(), p, 0);
    EXPECT_TRUE(f.attrFlags & 0x70) << "underlined";
    EXPECT_TRUE(f.attrFlags & 0x800) << "struck through";
}

}  // namespace
