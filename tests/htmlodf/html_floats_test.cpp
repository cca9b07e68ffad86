// Pictures that float (align=left or right, a style's float) leave their
// line for the body's drawing page and, in the view an HTML page shows in,
// stand at the column's edge from their paragraph's top with the text
// beside them; a picture in a table's cell floats beside the cell's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "htmlodf/html_vocabulary.h"
#include "htmlodf/html_writer.h"
#include "nativefmt/load_dispatch.h"
#include "layout/line_floats.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "tests/htmlodf/html_test_support.h"
#include "tests/support/paged_documents.h"

namespace {

class HtmlFloats : public HtmlReaderTest {
protected:
    // The page written as HTML and read back.
    HtmlDocPtr WrittenAndReadBack(Document* doc, const wchar_t* name) {
        const std::wstring path = scratch.File(name);
        HtmlDocPtr back;
        if (WriteHtml(doc, path.c_str(), 0) != 1 || Load(path, kTypeHtml, &back) != 1) back.reset();
        return back;
    }
};

const std::string kDot =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

std::string Words(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "words beside the picture ";
    return s;
}

}  // namespace

TEST_F(HtmlFloats, FloatingPicturesStandAtTheColumnsEdgeWithTheTextBeside) {
    // Whatever stands before it, a float anchors at the paragraph it stands in.
    const char* const before[] = {"", "<p>one</p><p>two</p>", "<table><tr><td>a<td>b</tr><tr><td>c</table>",
                                  "<ul><li>x<li>y</ul><h2>head</h2>", "<pre>kept\nlines</pre>"};
    for (const char* lead : before) {
        SCOPED_TRACE(lead);
        HtmlDocPtr d = Page(std::string("<body>") + lead + "<p><img src=\"" + kDot + "\" align=right>beside</p><p>after</p>");
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->objectLayer);
        ASSERT_EQ(d->objectLayer->count, 1);
        const std::vector<std::wstring> t = HtmlTexts(&d->body);
        int at = -1;
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i] == L"beside") at = int(i);
        EXPECT_EQ(d->objectLayer->objects[0]->hostItem->placementParagraph, at);
    }
    HtmlDocPtr doc = Page("<body><p>first</p><p><img src=\"" + kDot + "\" align=left width=100 height=100 hspace=5>" +
                          Words(40) + "</p><p>x <img src=\"" + kDot +
                          "\" style=\"float: right\" width=100 height=100> " + Words(40) + "</p>"
                          "<table><tr><td><img src=\"" + kDot + "\" align=left>cell</td></tr></table></body>");
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->objectLayer);
    ASSERT_EQ(doc->objectLayer->count, 2);
    // The floats left their lines; the cell's picture stayed in its own.
    const std::vector<std::wstring> texts = HtmlTexts(&doc->body);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], L"first");
    EXPECT_EQ(texts[1].find(L'\xFFFC'), std::wstring::npos);
    const std::vector<Table*> tables = HtmlTables(doc.get(), &doc->body);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(HtmlJoined(tables[0]->rows[0].cells[0].story), L"\xFFFC" L"cell");

    doc->viewMode = 2;  // as the program shows an HTML page
    ASSERT_TRUE(PageObjectsEnabled(doc.get()));
    LayOutAllPages(doc.get());
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    const Section& s = doc->sections.items[0];
    const int columnLeft = s.marginLeft, columnRight = s.pageWidth - s.marginRight;
    const struct {
        int paragraph;
        bool left;
    } expected[] = {{1, true}, {2, false}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const InlineObject* host = doc->objectLayer->objects[i]->hostItem;
        ASSERT_TRUE(host);
        EXPECT_EQ(host->placementFlags & kHostAllPending, 0u) << "placed";
        EXPECT_EQ(host->placementPage, 0);
        const Paragraph* p = paras[size_t(expected[i].paragraph)];
        ASSERT_GE(p->runCount, 2);
        EXPECT_EQ(host->y, p->runs[0].lineTop) << "at its first line's top " << p->runs[0].y;
        if (expected[i].left) {
            EXPECT_EQ(host->x, columnLeft + host->wrapDistances[0]) << "hspace from the edge";
            EXPECT_GE(p->runs[0].leftBound, host->x + host->width) << "the first line beside it";
        } else {
            EXPECT_EQ(host->x + host->width, columnRight);
            EXPECT_EQ(p->runs[0].leftBound, columnLeft);
        }
    }
    EXPECT_EQ(doc->objectLayer->objects[0]->hostItem->wrapDistances[0], MulDiv(5, 1200, HtmlScreenDpi(LOGPIXELSX)));
}

// The side comes from the cascade: the align attribute, then the sheet's
// rules for img and for its classes, then its own style attribute.
TEST_F(HtmlFloats, TheCascadeDecidesTheSide) {
    const struct {
        const char* sheet;
        const char* attributes;
        int side;  // 0 in the line, 1 left, 2 right
    } cases[] = {
        {"", "align=left", 1},
        {"", "align=middle", 0},
        {"img { float: right }", "", 2},
        {".pic { float: left }", "class=\"x pic\"", 1},
        {"img.pic { float: right } .pic { float: left }", "class=pic", 2},
        {".pic { float: left }", "class=pic style=\"float: none\"", 0},
        {"img { float: left }", "align=right", 1},
        {"div.side img { float: right }", "", 0},
        {"", "style=\"width: 10px; FLOAT: right\"", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " | " + c.attributes);
        HtmlDocPtr doc = Page(std::string("<html><head><style>") + c.sheet + "</style></head><body><p><img src=\"" + kDot +
                              "\" " + c.attributes + ">text</p></body></html>");
        ASSERT_TRUE(doc);
        const int floats = doc->objectLayer ? doc->objectLayer->count : 0;
        ASSERT_EQ(floats, c.side ? 1 : 0);
        if (c.side)
            EXPECT_EQ(doc->objectLayer->objects[0]->hostItem->horizontalSpec[0], c.side == 1 ? kAlignStart : kAlignEnd);
        else
            EXPECT_EQ(HtmlJoined(&doc->body), L"\xFFFCtext");
    }
}

namespace {

// The first line's top of the body paragraph whose text starts so.
const Paragraph* ParagraphStarting(Document* doc, const wchar_t* start) {
    const std::vector<Paragraph*> paras = HtmlParagraphs(&doc->body);
    const std::vector<std::wstring> texts = HtmlTexts(&doc->body);
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].rfind(start, 0) == 0) return paras[i];
    return nullptr;
}

}  // namespace

// A break or a block that clears a side starts below the floats anchored
// before it on that side, and beside those on the other; a block that
// clears keeps its own float beside its text.
TEST_F(HtmlFloats, ClearPutsTheTextBelowTheFloatsOnItsSides) {
    const std::string left = "<img src=\"" + kDot + "\" align=left width=120 height=120>";
    const std::string right = "<img src=\"" + kDot + "\" align=right width=120 height=120>";
    const struct {
        const char* what;
        std::string body;
        bool below;
    } cases[] = {
        {"br clear=all", "<p>" + left + "short</p><br clear=all><p>after</p>", true},
        {"br clear=left", "<p>" + left + "short</p><br clear=\"LEFT\"><p>after</p>", true},
        {"br clear=right beside a left float", "<p>" + left + "short</p><br clear=right><p>after</p>", false},
        {"br clear=right", "<p>" + right + "short</p><br clear=right><p>after</p>", true},
        {"br clear inside a paragraph", "<p>" + left + "short<br clear=all>after</p>", true},
        {"br style clear", "<p>" + left + "short</p><br style=\"clear: both\"><p>after</p>", true},
        {"block style clear", "<p>" + left + "short</p><h2 style=\"clear: left\">after</h2>", true},
        {"sheet rule clear", "<style>.next { clear: both }</style><p>" + left + "short</p><div class=next>after</div>", true},
        {"no clear", "<p>" + left + "short</p><p>after</p>", false},
        {"its own float", "<p>x</p><p style=\"clear: both\">" + left + "after</p>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HtmlDocPtr doc = Page("<body>" + c.body + "</body>");
        ASSERT_TRUE(doc);
        ASSERT_TRUE(doc->objectLayer);
        ASSERT_EQ(doc->objectLayer->count, 1);
        doc->viewMode = 2;
        LayOutAllPages(doc.get());
        const InlineObject* host = doc->objectLayer->objects[0]->hostItem;
        const Paragraph* after = ParagraphStarting(doc.get(), L"after");
        ASSERT_TRUE(after);
        ASSERT_GE(after->runCount, 1);
        if (c.below) {
            EXPECT_GE(after->runs[0].lineTop, host->y + host->height);
        } else {
            EXPECT_LT(after->runs[0].lineTop, host->y + host->height);
        }
    }
}

// hspace and vspace are margins around the picture; a copy written
// as HTML keeps the float, its side, its gap and the clear after it.
TEST_F(HtmlFloats, TheGapAndTheFloatSurviveWritingThePage) {
    HtmlDocPtr doc = Page("<body><p><img src=\"" + kDot + "\" align=left width=100 height=100 hspace=20 vspace=10>" + Words(30) +
                          "</p><br clear=all><p>after</p><p><img src=\"" + kDot +
                          "\" style=\"float: right\" width=50 height=50>right</p></body>");
    ASSERT_TRUE(doc);
    doc->viewMode = 2;
    LayOutAllPages(doc.get());
    ASSERT_TRUE(doc->objectLayer);
    ASSERT_EQ(doc->objectLayer->count, 2);
    const InlineObject* host = doc->objectLayer->objects[0]->hostItem;
    const int gap = MulDiv(20, 1200, HtmlScreenDpi(LOGPIXELSX));
    const Paragraph* beside = HtmlParagraphs(&doc->body)[0];
    ASSERT_GE(beside->runCount, 1);
    EXPECT_GE(beside->runs[0].leftBound, host->x + host->width + gap);
    // The margins move the picture off the edge and down from the top.
    const Section& s = doc->sections.items[0];
    EXPECT_EQ(host->x, s.marginLeft + gap);
    EXPECT_EQ(host->y, beside->runs[0].lineTop + MulDiv(10, 1200, HtmlScreenDpi(LOGPIXELSY)));

    HtmlDocPtr back = WrittenAndReadBack(doc.get(), L"floats_out.html");
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->objectLayer);
    ASSERT_EQ(back->objectLayer->count, 2);
    const int sides[2] = {kAlignStart, kAlignEnd};
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(back->objectLayer->objects[i]->hostItem->horizontalSpec[0], sides[i]) << i;
    EXPECT_EQ(back->objectLayer->objects[0]->hostItem->wrapDistances[0], host->wrapDistances[0]);
    const Paragraph* after = ParagraphStarting(back.get(), L"after");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->flags2 & (kParaClearLeft | kParaClearRight), kParaClearLeft | kParaClearRight);
}

// A table with align=left or right and a width narrower than the column
// floats there in a box as tall as the table, the text after it beside it;
// one without a width, nested in another, never closed, or too long for a
// box of its width (which cannot go on over a page) stays in the text.
TEST_F(HtmlFloats, TablesWithAlignFloatBesideTheText) {
    const std::string rows = "<caption>Facts</caption><tr><th>Name<td>Value</tr><tr><td>one<td>1</tr><tr><td>two<td>2</tr>";
    HtmlDocPtr doc = Page("<body><p>Before.</p><table align=right width=40% border=1>" + rows + "</table><p>" + Words(30) +
                          "</p><table align=left><tr><td>stays</table>"
                          "<table><tr><td><table align=right width=50><tr><td>inner</table></table>"
                          "<table align=left width=100><tr><td>" + Words(200) + "</table>"
                          "<table align=left width=2><tr><td>narrow</table>"
                          "<table align=right width=150><tr><td>" + Words(80) + "</table>"
                          "<table align=right width=100><tr><td>never closed</body>");
    // A floating table that opens the page takes its caption along.
    HtmlDocPtr first = Page("<body><table align=right width=200><caption>Top</caption><tr><td>x</table><p>after</p>");
    ASSERT_TRUE(first && first->objectLayer && first->objectLayer->count == 1);
    const InlineObject* opening = first->objectLayer->objects[0]->hostItem;
    EXPECT_EQ(HtmlTexts(static_cast<const FrameObject*>(opening)->story).front(), L"Top");
    EXPECT_EQ(HtmlTexts(&first->body), std::vector<std::wstring>{L"after"});
    EXPECT_EQ(opening->placementParagraph, 0);
    // CSS float does what align does, in the cascade's order.
    const struct {
        const char* sheet;
        const char* attributes;
        int side;  // 0 in the text
    } cases[] = {
        {"", "style=\"float: left; width: 30%\"", 1},
        {".box { float: right }", "class=box width=200", 2},
        {"table { float: right }", "align=left width=200", 2},
        {"", "style=\"float: right\"", 0},  // no width
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        HtmlDocPtr d = Page(std::string("<html><head><style>") + c.sheet + "</style></head><body><table " +
                            c.attributes + "><tr><td>cell</table><p>text</p></body></html>");
        ASSERT_TRUE(d);
        const int floats = d->objectLayer ? d->objectLayer->count : 0;
        ASSERT_EQ(floats, c.side ? 1 : 0);
        if (c.side) {
            EXPECT_EQ(d->objectLayer->objects[0]->hostItem->horizontalSpec[0], c.side == 1 ? kAlignStart : kAlignEnd);
        }
    }
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->objectLayer);
    ASSERT_EQ(doc->objectLayer->count, 1);
    EXPECT_EQ(HtmlTables(doc.get(), &doc->body).size(), 6u) << "the others stay in the body";
    InlineObject* host = doc->objectLayer->objects[0]->hostItem;
    ASSERT_TRUE(host && host->type == kObjectFrame);
    Story* box = static_cast<FrameObject*>(host)->story;
    ASSERT_TRUE(box);
    EXPECT_EQ(HtmlTexts(box).front(), L"Facts") << "the caption goes with its table";
    EXPECT_EQ(HtmlTexts(&doc->body)[1].substr(0, 5), L"words");
    ASSERT_EQ(HtmlTables(doc.get(), box).size(), 1u);
    EXPECT_EQ(HtmlJoined(HtmlTables(doc.get(), box)[0]->rows[2].cells[0].story), L"two");

    doc->viewMode = 2;
    LayOutAllPages(doc.get());
    const Section& s = doc->sections.items[0];
    EXPECT_EQ(host->x + host->width, s.pageWidth - s.marginRight) << "at the column's right edge";
    EXPECT_GT(host->height, 3 * 200) << "as tall as its caption and three rows";
    const Paragraph* beside = ParagraphStarting(doc.get(), L"words");
    ASSERT_TRUE(beside);
    ASSERT_GE(beside->runCount, 2);
    EXPECT_EQ(host->y, beside->runs[0].lineTop);
    EXPECT_LE(beside->runs[0].rightBound, host->x) << "its first line beside the table";
}

// Written as HTML, a floating table goes before the paragraph it floats
// beside with its side as align, and floats again when read back.
TEST_F(HtmlFloats, AFloatingTableIsWrittenBackFloating) {
    HtmlDocPtr doc = Page("<body><p>Before.</p><table align=left width=200 border=1><tr><td>a<td>b</tr><tr><td>c<td>d"
                          "</tr></table><p>beside</p></body>");
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->objectLayer);
    ASSERT_EQ(doc->objectLayer->count, 1);
    HtmlDocPtr back = WrittenAndReadBack(doc.get(), L"table_out.html");
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->objectLayer);
    ASSERT_EQ(back->objectLayer->count, 1);
    InlineObject* host = back->objectLayer->objects[0]->hostItem;
    EXPECT_EQ(host->horizontalSpec[0], kAlignStart);
    ASSERT_EQ(host->type, kObjectFrame);
    const std::vector<Table*> tables = HtmlTables(back.get(), static_cast<FrameObject*>(host)->story);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(HtmlJoined(tables[0]->rows[1].cells[1].story), L"d");
    EXPECT_EQ(HtmlTexts(&back->body), (std::vector<std::wstring>{L"Before.", L"beside"}));
    EXPECT_EQ(host->placementParagraph, 1);
}

// A box cannot go on over a page: a floating table that would be taller
// than the page's text stays in the text, where its rows go on over pages;
// what is reckoned counts its lines, its rows, its nested tables and their
// narrower cells, its pictures and its largest letters.
TEST_F(HtmlFloats, AFloatingTableTallerThanAPageStaysInTheText) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    std::string deep = std::string(120, 'w');
    for (int i = 0; i < 6; ++i) deep = "<table><tr><td>a<td>b<td>" + deep + "</table>";
    const struct {
        const char* what;
        std::string table;
        bool floats;
    } cases[] = {
        {"a few rows", "<table align=right width=200><tr><td>one<tr><td>two<tr><td>three</table>", true},
        {"lines broken in one cell", "<table align=right width=200><tr><td>" + repeat("x<br>", 300) + "</table>", false},
        {"many short rows", "<table align=left width=150>" + repeat("<tr><td>r", 90) + "</table>", false},
        {"a long word in deep narrow cells", "<table align=right width=300><tr><td>" + deep + "</table>", false},
        {"a tall picture", "<table align=right width=200><tr><td><img src=\"" + kDot + "\" width=100 height=1300></table>",
         false},
        {"large letters", "<table align=right width=300><tr><td style=\"font-size: 60pt\">" + Words(12) + "</table>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HtmlDocPtr doc = Page("<body><p>Before.</p>" + c.table + "<p>" + Words(20) + "</p></body>");
        ASSERT_TRUE(doc);
        const int floats = doc->objectLayer ? doc->objectLayer->count : 0;
        ASSERT_EQ(floats, c.floats ? 1 : 0);
        EXPECT_EQ(HtmlTables(doc.get(), &doc->body).size(), c.floats ? 0u : 1u);
        if (!c.floats) continue;
        doc->viewMode = 2;
        LayOutAllPages(doc.get());
        const Section& s = doc->sections.items[0];
        EXPECT_LT(doc->objectLayer->objects[0]->hostItem->height, s.pageHeight - s.marginTop - s.marginBottom);
    }
}

// In a table's cell a floating picture stays in the cell's text, at its
// paragraph's start, and floats there: it stands at the cell's left or
// right edge from the paragraph's top, the lines beside it run past it,
// those below it have the cell's whole width, and the cell is at least as
// tall as the picture.
TEST_F(HtmlFloats, APictureFloatsInsideItsCell) {
    const struct {
        const char* what;
        std::string cell;
        bool left;
        int height;      // the picture's, in pixels
        bool textBelow;  // the text runs on below the picture
    } cases[] = {
        {"align=left", "<img src=\"" + kDot + "\" align=left width=80 height=80>" + Words(30), true, 80, true},
        {"float right after text", Words(1) + "<img src=\"" + kDot + "\" style=\"float: right\" width=80 height=80>" +
                                       Words(29), false, 80, true},
        {"short text beside a tall picture", "<img src=\"" + kDot + "\" align=right width=80 height=160>short", false, 160,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HtmlDocPtr doc = Page("<body><table cellpadding=0 cellspacing=0><tr><td>" + c.cell +
                              "</td></tr></table><p>after</p></body>");
        ASSERT_TRUE(doc);
        EXPECT_TRUE(!doc->objectLayer || doc->objectLayer->count == 0) << "it stays in the cell";
        const std::vector<Table*> tables = HtmlTables(doc.get(), &doc->body);
        ASSERT_EQ(tables.size(), 1u);
        Story* cell = tables[0]->rows[0].cells[0].story;
        ASSERT_EQ(HtmlTexts(cell).front().front(), L'\xFFFC') << "at its paragraph's start";
        doc->viewMode = 2;
        LayOutAllPages(doc.get());
        const Paragraph* p = HtmlParagraphs(cell).front();
        ASSERT_GE(p->runCount, 2);
        const TextRun& picture = p->runs[0];
        const int w = MulDiv(80, 1200, HtmlScreenDpi(LOGPIXELSX));
        const int h = MulDiv(c.height, 1200, HtmlScreenDpi(LOGPIXELSY));
        if (c.left) EXPECT_EQ(picture.x, 0) << "at the cell's left edge";
        else EXPECT_EQ(picture.x + w, tables[0]->rows[0].cells[0].width) << "at the cell's right edge";
        EXPECT_EQ(picture.y, p->runs[1].y) << "from the paragraph's top";
        bool below = false;
        for (int i = 1; i < p->runCount; ++i) {
            const TextRun& t = p->runs[i];
            if (t.lineTop < picture.y + h) {
                if (c.left) EXPECT_GE(t.x, picture.x + w) << "beside it, run " << i;
                else EXPECT_LE(t.x + t.width, picture.x + 2) << "beside it, run " << i;
            } else {
                below = true;
                EXPECT_EQ(t.leftBound, 0) << "the whole width below it, run " << i;
            }
        }
        EXPECT_EQ(below, c.textBelow);
        EXPECT_GE(tables[0]->rows[0].height, h) << "the cell holds the picture";
        const Paragraph* table = HtmlParagraphs(&doc->body).front();
        const Paragraph* after = ParagraphStarting(doc.get(), L"after");
        ASSERT_TRUE(after && after->runCount > 0 && table->runCount > 0);
        EXPECT_GE(after->runs[0].lineTop - table->runs[0].lineTop, h) << "the page goes on below the cell";
        // Written as HTML, the picture floats to its side again.
        HtmlDocPtr back = WrittenAndReadBack(doc.get(), L"cell_float_out.html");
        ASSERT_TRUE(back);
        const std::vector<Table*> backTables = HtmlTables(back.get(), &back->body);
        ASSERT_EQ(backTables.size(), 1u);
        const Paragraph* first = HtmlParagraphs(backTables[0]->rows[0].cells[0].story).front();
        ASSERT_TRUE(first->length >= kObjectEscUnits && first->text[0] == kEscObject);
        const InlineObject* o = ObjectFromHandle(back.get(), HandleAt(first->text + 2));
        ASSERT_TRUE(o);
        EXPECT_EQ(o->placementFlags & kInlineFloatSides, c.left ? kInlineFloatStart : kInlineFloatEnd);
    }
}

// A break that clears, or a block's clear, inside a cell starts what
// follows below the cell's floats on those sides; the other side's float
// stays beside it, and a clearing paragraph keeps its own float beside it.
TEST_F(HtmlFloats, ClearInsideACellPutsTheTextBelowTheCellsFloats) {
    const std::string left = "<img src=\"" + kDot + "\" align=left width=80 height=80>";
    const std::string right = "<img src=\"" + kDot + "\" align=right width=80 height=80>";
    const struct {
        const char* what;
        std::string cell;
        bool below;
    } cases[] = {
        {"br clear=all", left + "short<br clear=all>after", true},
        {"br clear=left", left + "short<br clear=left>after", true},
        {"br clear=right beside a left float", left + "short<br clear=right>after", false},
        {"block clear", left + "short<p style=\"clear: both\">after</p>", true},
        {"no clear", left + "short<p>after</p>", false},
        {"its own float", "<p>x</p><p style=\"clear: both\">" + right + "after</p>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HtmlDocPtr doc = Page("<body><table cellpadding=0><tr><td>" + c.cell + "</td></tr></table><p>body</p></body>");
        ASSERT_TRUE(doc);
        doc->viewMode = 2;
        LayOutAllPages(doc.get());
        Story* cell = HtmlTables(doc.get(), &doc->body)[0]->rows[0].cells[0].story;
        const std::vector<Paragraph*> paras = HtmlParagraphs(cell);
        const std::vector<std::wstring> texts = HtmlTexts(cell);
        const Paragraph* after = nullptr;
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].find(L"after") != std::wstring::npos) after = paras[i];
        ASSERT_TRUE(after && after->runCount > 0);
        const int h = MulDiv(80, 1200, HtmlScreenDpi(LOGPIXELSY));
        const TextRun& last = after->runs[after->runCount - 1];
        if (c.below) EXPECT_GE(last.lineTop, h) << "below the picture";
        else EXPECT_LT(last.lineTop, h) << "beside the picture";
        EXPECT_EQ(ParagraphStarting(doc.get(), L"body")->flags2 & (kParaClearLeft | kParaClearRight), 0)
            << "the clear stays in the cell";
    }
}

// A block that floats (a sidebar: a div with CSS float and a width) stands
// in a box at the column's side with the text beside it, as a floating
// table does; one that cannot float (no width, too tall for a page) stays
// above the text. The blocks after it give up the part of a margin on its
// side that made room for it: the text beside the box starts at its side.
TEST_F(HtmlFloats, BlocksThatFloatStandBesideTheTextOrGiveUpTheirRoom) {
    std::string tall;
    for (int i = 0; i < 80; ++i) tall += "<p>Sidebar entry</p>";
    const std::string sheet =
        "<style>div.side { float: left; width: 200px } div.wide { float: right; width: 30% }"
        "div.loose { float: left } div.wrap { margin: 0 0 0 230px } div.near { margin-left: 20px }</style>";
    const auto px = [](int n) { return MulDivRound(n, 1200, 96); };
    const int32_t room = px(230);
    const struct {
        const char* what;
        std::string body;
        int side;          // the box's side, 0 none
        int32_t indent;    // of the paragraph after the float
    } cases[] = {
        {"a short sidebar", "<div class=side><p>Sidebar line.</p></div>", 1, room - px(200)},
        {"a share of the column, on the right", "<div class=wide><p>Sidebar line.</p></div>", 2, room},
        {"in its style attribute", "<div style='float: left; width: 2in'><p>Sidebar line.</p></div>", 1, room - 2400},
        {"no width", "<div class=loose><p>Sidebar line.</p></div>", 0, room},
        {"taller than a page", "<div class=side>" + tall + "</div>", 0, room - px(200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HtmlDocPtr doc = Page("<html><head>" + sheet + "</head><body>" + c.body + "<div class=wrap><p>" + Words(30) +
                              "</p></div></body></html>");
        ASSERT_TRUE(doc);
        const int floats = doc->objectLayer ? doc->objectLayer->count : 0;
        ASSERT_EQ(floats, c.side ? 1 : 0);
        const Paragraph* text = ParagraphStarting(doc.get(), L"words");
        ASSERT_TRUE(text);
        EXPECT_EQ(HtmlParaFormatOf(doc.get(), text).leftIndent, c.indent);
        if (!c.side) {
            EXPECT_EQ(HtmlTexts(&doc->body).front().substr(0, 7), L"Sidebar") << "it stays above the text";
            continue;
        }
        InlineObject* host = doc->objectLayer->objects[0]->hostItem;
        ASSERT_TRUE(host && host->type == kObjectFrame);
        EXPECT_EQ(HtmlTexts(static_cast<FrameObject*>(host)->story).front(), L"Sidebar line.");
        EXPECT_EQ(host->horizontalSpec[0], c.side == 1 ? kAlignStart : kAlignEnd);
        EXPECT_EQ(HtmlTexts(&doc->body).front().substr(0, 5), L"words");
        doc->viewMode = 2;
        LayOutAllPages(doc.get());
        const Section& s = doc->sections.items[0];
        ASSERT_GE(text->runCount, 1);
        EXPECT_EQ(host->y, text->runs[0].lineTop) << "beside the text's first line";
        if (c.side == 1) {
            EXPECT_EQ(host->x, s.marginLeft);
            EXPECT_GE(text->runs[0].x, host->x + host->width);
            EXPECT_LE(text->runs[0].x, s.marginLeft + room + 120) << "about where the wrapper's margin puts it";
        } else {
            EXPECT_EQ(host->x + host->width, s.pageWidth - s.marginRight);
            EXPECT_LE(text->runs[0].rightBound, host->x);
        }
    }
    // Blocks after the one around the float, and narrower margins, keep theirs.
    HtmlDocPtr doc = Page("<html><head>" + sheet + "</head><body><div><div class=side>" + tall +
                          "</div><div class=near><p>near words</p></div></div><div class=wrap><p>" + Words(3) +
                          "</p></div></body></html>");
    ASSERT_TRUE(doc);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), ParagraphStarting(doc.get(), L"near")).leftIndent, px(20));
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), ParagraphStarting(doc.get(), L"words")).leftIndent, room);
}
